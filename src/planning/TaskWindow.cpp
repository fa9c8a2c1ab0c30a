#include "planning/TaskWindow.h"

#include <QMoveEvent>
#include <QPointer>
#include <QToolButton>

#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"

namespace {
QPointer<TaskWindow> g_task;
}

TaskWindow& TaskWindow::instance() {
  if (!g_task) g_task = new TaskWindow;
  return *g_task;
}
TaskWindow* TaskWindow::existing() { return g_task.data(); }

TaskWindow::TaskWindow() : QWidget(MainWindow::existing(), Qt::Tool) {
  setObjectName(QStringLiteral("TaskWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Task Summary"));
  setFixedSize(262, 300);
  for (QToolButton** t : {&sum_tri, &sis_tri}) {
    *t = new QToolButton(this);
    (*t)->setCheckable(true);
    (*t)->setArrowType(Qt::RightArrow);
    (*t)->setAutoRaise(true);
  }
  sum_tri->setObjectName(QStringLiteral("sum_tri"));
  sis_tri->setObjectName(QStringLiteral("sis_tri"));
  sum_tri->setGeometry(8, 8, 17, 17);
  sis_tri->setGeometry(8, 150, 17, 17);
  update_tasklist();
}

void TaskWindow::update_tasklist() {
  Global_vars::TPCount = Global_vars::turnpoints.LastIndex() - 1;
}

void TaskWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (isWindow()) {
    Global_vars::TWTop = pos().y();
    Global_vars::TWLeft = pos().x();
  }
}
