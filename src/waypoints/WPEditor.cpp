#include "waypoints/WPEditor.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMoveEvent>
#include <QPointer>

#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"

namespace {
QPointer<WPEditor> g_wpeditor;
}

WPEditor& WPEditor::instance() {
  if (!g_wpeditor) {
    g_wpeditor = new WPEditor;
    if (Global_vars::WP_was_open) g_wpeditor->show();
  }
  return *g_wpeditor;
}
WPEditor* WPEditor::existing() { return g_wpeditor.data(); }

WPEditor::WPEditor() : QWidget(MainWindow::existing(), Qt::Tool) {
  setObjectName(QStringLiteral("WPEditor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("WayPoint Editor"));
  setFixedSize(640, 480);
  DataBox = new QGroupBox(this);
  DataBox->setObjectName(QStringLiteral("DataBox"));
  DataBox->setGeometry(10, 200, 620, 270);
  Open();
}

void WPEditor::Open() {
  if (!Global_vars::WP_was_open) hide();
  move(Global_vars::WPleft, Global_vars::WPtop);
  PopulateWPEditor();
}

// The list and the record form come with the editor itself.
void WPEditor::PopulateWPEditor() {
  if (Global_vars::Waypoints.Empty()) DataBox->setEnabled(false);
  else Update_WPList();
}
void WPEditor::Update_WPList() {}

void WPEditor::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (isWindow() && isVisible()) {
    Global_vars::WPtop = pos().y();
    Global_vars::WPleft = pos().x();
  }
}

void WPEditor::closeEvent(QCloseEvent* e) {
  Global_vars::WPtop = pos().y();
  Global_vars::WPleft = pos().x();
  Global_vars::WP_was_open = false;
  QWidget::closeEvent(e);
}
