/*
 * Keeps at most one about dialog alive through a guarded pointer: instance() builds and shows one
 * only when none is alive, and existing() only looks. The constructor lays out a fixed-size modal
 * dialog with a title label and an Ok button, wires the button and the timer to close it, and then
 * fills the label. Because the dialog deletes itself on close, the pointer then reads null and the
 * next instance() call builds a fresh dialog.
 */
#include "mainwindow/about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/Commands.h"
#include "platform/Ui.h"

namespace {
// Turns null when the dialog is deleted on close, which is how instance() tells a closed dialog
// from a live one.
QPointer<about> g_about;
}

about& about::instance() {
  if (!g_about) {
    g_about = new about;
    g_about->show();
  }
  return *g_about;
}
about* about::existing() { return g_about.data(); }

QString about::LongVersion() {
  const QString v = QCoreApplication::applicationVersion();
  // An empty application version falls back to the version string compiled into the build.
  return v.isEmpty() ? QStringLiteral(TOVRIN_VERSION) : v;
}

about::about() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("about"));
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty(Ui::kClosesOnItsOwn, true);  // its timer closes it, a message over it or not
  setWindowTitle(QStringLiteral("About Tovrin"));
  setModal(true);
  setFixedSize(415, 200);

  // Created stopped: the interval only matters once a caller starts it, and a timeout closes the
  // dialog, which also deletes the timer as its child.
  closeabouttimer = new QTimer(this);
  closeabouttimer->setObjectName(QStringLiteral("closeabouttimer"));
  closeabouttimer->setInterval(6000);
  // A coarse timer may fire up to 5% early; the splash stays its full six seconds.
  closeabouttimer->setTimerType(Qt::PreciseTimer);
  Commands::On(closeabouttimer, &QTimer::timeout, this, [this] { closeabouttimer_Action(); });

  product = new QLabel(QStringLiteral("Untitled"), this);
  product->setObjectName(QStringLiteral("product"));
  product->setGeometry(26, 14, 363, 20);
  product->setAlignment(Qt::AlignCenter);
  QFont f = product->font();
  f.setPixelSize(16);
  f.setBold(true);
  product->setFont(f);
  product->setStyleSheet(QStringLiteral("color: black;"));

  OKbutton = new QPushButton(QStringLiteral("Ok"), this);
  OKbutton->setObjectName(QStringLiteral("OKbutton"));
  OKbutton->setGeometry(315, 161, 80, 20);
  // As the default button, Enter closes the dialog.
  OKbutton->setDefault(true);
  OKbutton->setAutoDefault(true);
  Commands::On(OKbutton, &QPushButton::clicked, this, [this] { OKbutton_Action(); });

  // Must follow the label's creation, since Open writes into product.
  Open();
}

void about::Open() { product->setText(QStringLiteral("Tovrin, ") + LongVersion()); }

void about::OKbutton_Action() { close(); }
void about::closeabouttimer_Action() { close(); }
