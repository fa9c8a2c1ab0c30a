#pragma once
// The main window with its toolbar and an Edit menu, for the tool and layer tests.
#include <QAction>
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
    w = &MainWindow::instance();  // the form builds the toolbar and opens the window
    ASSERT_NE(w->handButton, nullptr);
    ASSERT_NE(EditItem(QStringLiteral("EditAdd")), nullptr);
  }
  MainWindow* w = nullptr;
};

}  // namespace tools_test
