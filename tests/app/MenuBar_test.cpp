/*
 * Tests the application's menu bar against a table of the six menus as the user meets them,
 * checking each menu's object name and title, and each item's name, text, separator status,
 * shortcut, auto-enable flag and bound handler. Other tests look items up by exact and
 * case-insensitive name. They also check how EnableMenuItems sets Save and four Edit items from
 * the changed mark and Global_vars::DrawMode, and that opening a menu recomputes its items. The
 * last test checks that Ctrl+Q with unsaved changes asks before closing. All tests share the
 * Tovrin singleton and Global_vars state, so enabling tests set the mark and DrawMode themselves
 * before checking.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMetaMethod>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"

namespace {

// One expected menu entry: an empty text means a separator, autoEnable is what
// MenuBar1::AutoEnable must report, and handled means the action's "handler" property holds its
// own name.
struct Item {
  const char* name;
  const char* text;
  QKeySequence shortcut;
  bool autoEnable;
  bool handled;
};
// One expected top-level menu; items are listed in on-screen order because the test compares them
// by index.
struct Menu {
  const char* name;
  const char* title;
  std::vector<Item> items;
};

// Empty key sequence, the shortcut of every item that has none.
const QKeySequence none;
// Ors modifier and key into one int, so Ctrl(Qt::Key_O) yields Ctrl+O.
QKeySequence Ctrl(int key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence CtrlShift(int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }

// The menu table as the user meets it: "Cmd" is Ctrl here.
const std::vector<Menu>& Table() {
  // Built once on first call; the returned reference stays valid for every test.
  static const std::vector<Menu> t = {
      {"FileMenu", "&File",
       {{"FileOpen", "Open", Ctrl(Qt::Key_O), true, true},
        {"FileNew", "Load New Map", Ctrl(Qt::Key_N), true, true},
        {"FileClose", "Close", Ctrl(Qt::Key_W), true, false},
        {"FileReplaceMap", "Replace Map", none, true, true},
        {"UntitledItem", "", none, true, false},
        {"FileSave", "Save", Ctrl(Qt::Key_S), false, true},
        {"FileSaveAs", "Save As...", CtrlShift(Qt::Key_S), true, true},
        {"UntitledItem", "", none, true, false},
        {"FileLoadTurnpointFile", "Import Waypoint File", none, true, true},
        {"FileExport", "Export Map as jpeg", Ctrl(Qt::Key_E), true, true},
        {"UntitledItem", "", none, true, false},
        {"FilePageSetup", "Page Setup", none, true, true},
        {"FileSetPrintArea", "Set Print Area", none, true, true},
        {"FilePrint", "Print...", Ctrl(Qt::Key_P), true, true},
        {"UntitledItem", "", none, true, false},
        {"FileAboutTovrin", "About Tovrin", Ctrl(Qt::Key_A), true, true},
        {"FileQuit", "Quit", Ctrl(Qt::Key_Q), true, false}}},
      {"EditMenu", "&Edit",
       {{"EditUndo", "&Undo", Ctrl(Qt::Key_Z), true, false},
        {"UntitledMenu1", "", none, true, false},
        {"EditCut", "Cu&t", Ctrl(Qt::Key_X), true, false},
        {"EditCopy", "&Copy", Ctrl(Qt::Key_C), true, false},
        {"EditPaste", "&Paste", Ctrl(Qt::Key_V), true, false},
        {"UntitledItem", "", none, true, false},
        {"EditAdd", "Add", CtrlShift(Qt::Key_A), true, true},
        {"EditInsert", "Insert", CtrlShift(Qt::Key_I), false, true},
        {"EditMove", "Move", CtrlShift(Qt::Key_M), true, true},
        {"EditDelete", "Delete", CtrlShift(Qt::Key_D), true, true},
        {"EditEdit", "Edit", CtrlShift(Qt::Key_E), false, true},
        {"UntitledItem", "", none, true, false},
        {"EditEraseAll", "Delete All", none, false, true},
        {"EditDeleteLast", "Delete Last", none, false, true}}},
      {"ViewMenu", "View",
       {{"ViewFullScale", "Zoom Full Scale", Ctrl(Qt::Key_9), true, true},
        {"ViewFittoWindow", "Fit to Window", Ctrl(Qt::Key_0), true, true},
        {"UntitledItem", "", none, true, false},
        {"ViewZoomIn", "Zoom In", Ctrl(Qt::Key_Equal), true, true},
        {"ViewZoomOut", "Zoom Out", Ctrl(Qt::Key_Minus), true, true},
        {"ViewDrag", "Drag", CtrlShift(Qt::Key_H), true, true},
        {"ViewLoupe", "Loupe", CtrlShift(Qt::Key_O), true, true},
        {"ViewZoom", "Zoom", CtrlShift(Qt::Key_Z), true, true},
        {"UntitledItem", "", none, true, false},
        {"View100", "Zoom to 100%", none, true, true},
        {"View75", "Zoom to 75%", none, true, true},
        {"View50", "Zoom to 50%", none, true, true},
        {"View33", "Zoom to 33%", none, true, true},
        {"View25", "Zoom to 25%", none, true, true},
        {"View15", "Zoom to 15%", none, true, true},
        {"UntitledSeparator", "", none, true, false},
        {"ViewLargeMenuBar", "Large Menu Bar", Ctrl(Qt::Key_1), true, true},
        {"ViewMediumMenuBar", "Medium Menu Bar", Ctrl(Qt::Key_2), true, true},
        {"ViewSmallMenuBar", "Small Menu Bar", Ctrl(Qt::Key_3), true, true}}},
      {"WindowMenu", "Window",
       {{"WindowParameters", "Parameters", CtrlShift(Qt::Key_P), true, true},
        {"WindowTaskSummary", "Task Summary", CtrlShift(Qt::Key_T), true, true},
        {"WindowLegend", "Legend Setup", CtrlShift(Qt::Key_L), true, true},
        {"WindowWayPointEditor", "WayPoint Editor", CtrlShift(Qt::Key_W), true, true}}},
      {"LinksMenu", "Links",
       {{"FeedbackTovrinWebsite", "Tovrin Website", none, true, true},
        {"LinksWWTurnpointExchange", "WW Turnpoint Exchange", none, true, true}}},
      {"FeedbackMenu", "Feedback", {{"FeedbackEmailBugReport", "Email Bug Report", none, true, true}}},
  };
  return t;
}

// The handler the item was bound to, empty for none.
QString Handler(QAction* a) { return a->property("handler").toString(); }

}  // namespace

// Menus and items are compared by position, so the bar's order must match Table() exactly.
TEST(MenuBar, HoldsTheSixMenusWithEveryItem) {
  MenuBar1* bar = Tovrin::instance().menuBar();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> menus = bar->actions();
  ASSERT_EQ(menus.size(), int(Table().size()));
  int handled = 0;
  for (size_t m = 0; m < Table().size(); ++m) {
    const Menu& want = Table()[m];
    QMenu* menu = menus[int(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menus[int(m)]->objectName(), want.name);
    EXPECT_EQ(menu->title(), want.title);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), int(want.items.size())) << want.name;
    for (size_t i = 0; i < want.items.size(); ++i) {
      const Item& w = want.items[i];
      QAction* a = items[int(i)];
      SCOPED_TRACE(w.name);
      EXPECT_EQ(a->objectName(), w.name);
      // An empty text expects a separator, so "UntitledMenu1" and "UntitledSeparator" must be
      // separators just like "UntitledItem".
      EXPECT_EQ(a->isSeparator(), QString(w.text).isEmpty());
      if (!a->isSeparator()) EXPECT_EQ(a->text(), w.text);
      EXPECT_EQ(a->shortcut(), w.shortcut) << a->shortcut().toString().toStdString();
      EXPECT_EQ(MenuBar1::AutoEnable(a), w.autoEnable);
      // Handled items run their handler; Quit quits; the rest do nothing.
      const QString want = w.handled ? QString(w.name) : QString(w.name) == "FileQuit" ? "Quit" : "";
      EXPECT_EQ(Handler(a), want);
      if (w.handled) ++handled;
    }
  }
  // The table marks 41 items handled: 11 in File, 7 in Edit, 16 in View, 4 in Window, 2 in Links,
  // 1 in Feedback; Tovrin's own list must have the same count.
  EXPECT_EQ(handled, 41);
  EXPECT_EQ(Tovrin::HandledItemNames().size(), 41);
}

// Every table name must resolve, including the repeated "UntitledItem", while an unknown name
// returns null rather than failing.
TEST(MenuBar, ItemsAreFoundByName) {
  MenuBar1* bar = Tovrin::instance().menuBar();
  for (const Menu& m : Table())
    for (const Item& i : m.items) EXPECT_NE(bar->Item(i.name), nullptr) << i.name;
  EXPECT_EQ(bar->Item("NoSuchItem"), nullptr);
  // The binding table names two items in lower case.
  EXPECT_EQ(bar->ItemNoCase("editeraseall"), bar->Item("EditEraseAll"));
  EXPECT_EQ(bar->ItemNoCase("editdeletelast"), bar->Item("EditDeleteLast"));
  // The lower-case spelling is what the handled list holds, yet the action's handler property
  // keeps the menu's own casing.
  EXPECT_TRUE(Tovrin::HandledItemNames().contains("editeraseall"));
  EXPECT_EQ(Handler(bar->Item("EditEraseAll")), "EditEraseAll");
}

// Each case gives a DrawMode and the expected state of four Edit items. For example, mode 3 turns
// Insert on and Edit off, while mode 4 turns on only Edit.
TEST(MenuBar, EnablingFollowsLayerAndChangedMark) {
  MenuBar1* bar = Tovrin::instance().menuBar();
  auto on = [bar](const char* n) { return bar->Item(n)->isEnabled(); };
  struct Case {
    int drawMode;
    bool insert, edit, deleteLast, eraseAll;
  };
  const Case cases[] = {
      {1, false, false, true, true},
      {2, false, false, true, true},
      {3, true, false, true, true},
      {4, false, true, false, false},
  };
  // Runs the four modes once with the file unchanged and once marked changed, so FileSave must
  // follow the mark whatever the mode.
  for (bool changed : {false, true}) {
    for (const Case& c : cases) {
      if (changed) Global_vars::MarkUntilSaved();
      else Global_vars::FileUnchanged();
      Global_vars::DrawMode = c.drawMode;
      Tovrin::instance().EnableMenuItems();
      SCOPED_TRACE(c.drawMode);
      EXPECT_EQ(on("FileSave"), changed);
      EXPECT_EQ(on("EditInsert"), c.insert);
      EXPECT_EQ(on("EditEdit"), c.edit);
      EXPECT_EQ(on("EditDeleteLast"), c.deleteLast);
      EXPECT_EQ(on("EditEraseAll"), c.eraseAll);
      // Automatically enabled items are never touched.
      EXPECT_TRUE(on("EditAdd"));
      EXPECT_TRUE(on("FileSaveAs"));
    }
  }
  // Placing the print area or the legend leaves the four Edit items as they were.
  for (int mode : {5, 6, 7}) {
    // Mode 4 with a recompute first puts the Edit items in a known state: Insert off, Edit on,
    // DeleteLast off.
    Global_vars::DrawMode = 4;
    Tovrin::instance().EnableMenuItems();
    Global_vars::DrawMode = mode;
    Global_vars::FileUnchanged();
    Tovrin::instance().EnableMenuItems();
    EXPECT_FALSE(on("FileSave"));
    EXPECT_FALSE(on("EditInsert"));
    EXPECT_TRUE(on("EditEdit"));
    EXPECT_FALSE(on("EditDeleteLast"));
  }
}

// setEnabled puts items into a stale state by hand, then emitting aboutToShow stands in for the
// user opening the menu.
TEST(MenuBar, OpeningAMenuRecomputesItsItems) {
  MenuBar1* bar = Tovrin::instance().menuBar();
  QAction* save = bar->Item("FileSave");
  QAction* saveAs = bar->Item("FileSaveAs");
  saveAs->setEnabled(false);
  Global_vars::MarkUntilSaved();
  save->setEnabled(false);
  // Opening File must turn Save on from the changed mark and bring the disabled SaveAs back on.
  emit bar->Item("FileMenu")->menu()->aboutToShow();
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(saveAs->isEnabled());
  Global_vars::FileUnchanged();
  Global_vars::DrawMode = 3;
  // Opening Edit must also turn Save off, so the recompute covers items outside the opened menu.
  emit bar->Item("EditMenu")->menu()->aboutToShow();
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(bar->Item("EditInsert")->isEnabled());
}

// With the file marked changed, Ctrl+Q must ask to save. The scripted Cancel keeps the window
// visible and still returned by existing(), and AllUsed proves the question was asked.
TEST(MenuBar, QuitClosesTheMainWindowWhichAsksFirst) {
  MainWindow& w = MainWindow::instance();
  Global_vars::MarkUntilSaved();
  ScriptedUi ui;
  ui.ExpectThreeButton(Ui::Button::Cancel, "Do you want to save the changes");
  // By its shortcut, with no menu open.
  w.activateWindow();
  // The key click triggers the shortcut only once the window is active, hence the wait before
  // pressing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(MainWindow::existing(), &w);
  EXPECT_TRUE(ui.AllUsed());
}
