#include "planning/parameters.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QPointer>

#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"

namespace {
QPointer<parameters> g_parameters;
}

parameters& parameters::instance() {
  if (!g_parameters) g_parameters = new parameters;
  return *g_parameters;
}
parameters* parameters::existing() { return g_parameters.data(); }

parameters::parameters() : QWidget(MainWindow::existing(), Qt::Tool) {
  setObjectName(QStringLiteral("parameters"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Parameters"));
  setFixedSize(262, 446);
  Open();
}

void parameters::Open() {
  if (!Global_vars::PW_was_open) {
    hide();
    move(Global_vars::PWleft, Global_vars::PWtop);
  }
  UpdatePallets();
}

// The palette's controls come with the palette itself.
void parameters::UpdatePallets() {}
void parameters::set_alt_pallet() { Global_vars::tab = QStringLiteral("middle"); }
void parameters::set_dist_pallet() { Global_vars::tab = QStringLiteral("middle"); }
void parameters::set_task_pallet() { Global_vars::tab = QStringLiteral("middle"); }

void parameters::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (isWindow()) {
    Global_vars::PWtop = pos().y();
    Global_vars::PWleft = pos().x();
  }
}

void parameters::closeEvent(QCloseEvent* e) {
  Global_vars::PW_was_open = false;
  QWidget::closeEvent(e);
}
