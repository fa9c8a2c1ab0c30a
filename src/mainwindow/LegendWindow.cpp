#include "mainwindow/LegendWindow.h"

#include <QEvent>
#include <QPointer>

#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"

namespace {
QPointer<LegendWindow> g_legend;
}

LegendWindow& LegendWindow::instance() {
  if (!g_legend) g_legend = new LegendWindow;
  return *g_legend;
}
LegendWindow* LegendWindow::existing() { return g_legend.data(); }

LegendWindow::LegendWindow() : QWidget(MainWindow::existing(), Qt::Tool) {
  setObjectName(QStringLiteral("LegendWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Legend Setup"));
  setFixedSize(300, 360);
  Open();
}

// The fields and the legend picture come with the palette itself.
void LegendWindow::Open() {}

bool LegendWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) move(Global_vars::LWLeft, Global_vars::LWTop);
  return QWidget::event(e);
}
