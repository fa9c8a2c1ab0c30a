#pragma once
// The main window with its toolbar and an Edit menu, for the tool and layer tests.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/ToolbarController.h"
#include "state/Global_vars.h"

namespace tools_test {

inline const char* const kEditItems[7] = {"EditAdd",      "EditDelete", "EditMove", "EditDeleteLast",
                                          "EditEraseAll", "EditInsert", "EditEdit"};

// The menu item the layer buttons write to, found the way the program finds it.
inline QAction* EditItem(const QString& name) {
  if (Tovrin* app = Tovrin::existing(); app && app->menuBar())
    if (QAction* a = app->menuBar()->Item(name)) return a;
  if (QWidget* bar = MainWindow::instance().menuWidget()) return bar->findChild<QAction*>(name);
  return nullptr;
}

inline bool ShowsPicture(ToolbarButton* b, const char* name) {
  return b->IconPicture() == ToolbarController::Picture(QString::fromLatin1(name));
}

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = &MainWindow::instance();
    if (!w->Toolbar1) w->CreateToolbar();
    if (!w->CheckKeyDown) w->CreateCheckKeyDown();
    w->Toolbar1->Setup(0);
    // Without the application's menu bar, a bare Edit menu of the seven items.
    if (!EditItem(QStringLiteral("EditAdd"))) {
      auto* bar = new MenuBar1;
      QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
      for (const char* n : kEditItems) edit->addAction(QString::fromLatin1(n))->setObjectName(QString::fromLatin1(n));
      w->setMenuBar(bar);
    }
  }
  MainWindow* w = nullptr;
};

}  // namespace tools_test
