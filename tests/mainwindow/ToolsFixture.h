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

// The eight tool buttons and the four layer buttons, with their pictures.
struct ToolRow {
  const char* what;
  void (MainWindow::*select)();
  ToolbarButton* MainWindow::*button;
  const char* normal;
  const char* selected;
  const char* cursorType;
  bool keepsKeyOn;
};

inline const ToolRow kTools[] = {
    {"pointer", &MainWindow::SelectPointer, &MainWindow::add_Button, "add", "add_sel", "pointer", false},
    {"insert", &MainWindow::SelectInsert, &MainWindow::insert_button, "insert", "insert_sel", "insert", false},
    {"move", &MainWindow::SelectMove, &MainWindow::Move_button, "move", "move_sel", "move", false},
    {"erase", &MainWindow::SelectErase, &MainWindow::delete_button, "delete", "delete_sel", "erase", false},
    {"edit", &MainWindow::SelectEdit, &MainWindow::edit_Button, "edit", "edit_sel", "edit", false},
    {"hand", &MainWindow::SelectHand, &MainWindow::handButton, "hand2", "hand_sel", "hand", true},
    {"dragscale", &MainWindow::SelectDragScale, &MainWindow::scale_button, "scale", "scale_sel4", "dragscale", false},
    {"lupe", &MainWindow::SelectLupe, &MainWindow::LupeButton, "Loupe2", "Loupe2_sel", "Lupe", true},
};

// Which of the eight tool buttons show their selected picture.
inline QStringList SelectedTools(MainWindow& w) {
  QStringList out;
  for (const ToolRow& t : kTools) {
    ToolbarButton* b = w.*t.button;
    if (ShowsPicture(b, t.selected)) out << t.what;
    else if (!ShowsPicture(b, t.normal)) out << QStringLiteral("?") + t.what;
  }
  return out;
}

struct LayerRow {
  ToolbarButton* MainWindow::*button;
  const char* normal;
  const char* selected;
};
inline const LayerRow kLayers[4] = {{&MainWindow::Alt_Button, "altitude", "altitude_sel"},
                                    {&MainWindow::Distance_Button, "distance", "distance_sel"},
                                    {&MainWindow::task_Button, "task2", "task_sel"},
                                    {&MainWindow::waypoint_Button, "wp", "wp_sel"}};

// The layer whose button shows its selected picture (1..4), 0 for none, -1 for several.
inline int SelectedLayer(MainWindow& w) {
  int found = 0;
  for (int i = 0; i < 4; ++i) {
    ToolbarButton* b = w.*kLayers[i].button;
    if (ShowsPicture(b, kLayers[i].selected)) found = found ? -1 : i + 1;
    else if (!ShowsPicture(b, kLayers[i].normal)) return -1;
  }
  return found;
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
