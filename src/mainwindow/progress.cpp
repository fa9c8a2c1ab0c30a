/*
 * Holds one progress window at a time behind a guarded pointer, as a tool window over the main
 * window when one exists. instance() creates and shows it when none is alive. Because it deletes
 * itself on close, the next call makes a new one with the default message and an empty 0..100 bar.
 * Callers drive it through the setters, and Refresh forces a repaint so changes show while long
 * work keeps events from running.
 */
#include "mainwindow/progress.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "mainwindow/MainWindow.h"

namespace {
// Turns null once the window is deleted on close, so instance() then builds a new one.
QPointer<progress> g_progress;
}

progress& progress::instance() {
  if (!g_progress) {
    g_progress = new progress;
    g_progress->show();
  }
  return *g_progress;
}
progress* progress::existing() { return g_progress.data(); }

progress::progress() : QWidget(MainWindow::existing(), Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                                                          Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("progress"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Updating"));
  setFixedSize(300, 69);

  StaticText1 = new QLabel(QStringLiteral("Building Map..."), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setGeometry(21, 6, 259, 20);
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont f = StaticText1->font();
  f.setPixelSize(11);
  StaticText1->setFont(f);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(20, 29, 260, 20);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
}

void progress::SetText(const QString& message) { StaticText1->setText(message); }

void progress::SetMaximum(int maximum) {
  // A range of 0..0 is Qt's indeterminate bar.
  ProgressBar1->setRange(0, maximum < 0 ? 0 : maximum);
}

void progress::SetValue(int value) { ProgressBar1->setValue(value); }
int progress::Maximum() const { return ProgressBar1->maximum(); }
int progress::Value() const { return ProgressBar1->value(); }

void progress::Refresh() {
  // A hidden window skips the paint. repaint draws at once, so the bar moves even inside a
  // caller's busy loop.
  if (isVisible()) repaint();
}

void progress::PlaceOverCanvas(int mainTop, int mainLeft, int w) {
  // Centres the 300-wide window on width w. For example, w = 800 and mainLeft = 10 give x = 10 +
  // 250 = 260.
  move(mainLeft + int(w / 2.0 - 150.0), mainTop + 200);
}
