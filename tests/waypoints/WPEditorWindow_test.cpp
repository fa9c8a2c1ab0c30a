// The waypoint editor's window and list: geometry when the form opens and closes, the list's
// lines, repairs, status line and sorting.
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "WPEditorFixture.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "support/ScriptedUi.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditorLayout.h"

using namespace Global_vars;
using namespace wptest;

// Each case feeds L::Setup the expanded flag, the list height, the window's top and the main
// window's height, and checks what it derives. Collapsed, the window is 38 + 128 + 28 = 194 tall,
// the triangle sits at 38 + 128 + 3 = 169, and the minimum is 38 + 68 + 28 = 134. Expanded, the
// window adds the form's 373 and a 20 margin, giving 587, and its minimum becomes 527.
TEST(WPEditorLayout, ListGivesWayToTheMainWindowButKeepsSixtyEight) {
  namespace L = WPEditorLayout;
  // list, top and main are the inputs; main is the main window's height, with -1 for none. The
  // remaining fields are the geometry expected back.
  struct Case { bool expanded; int list, top, main; int height, listHeight, triangle, form, minimum; };
  // Third case: the bottom may reach main + 38 = 838, so the height is 838 - 300 = 538 and the
  // list is 538 - 459 = 79. The triangle then sits at 38 + 79 + 3 = 120 and the form at 38 + 79 +
  // 28 = 145.
  const Case cases[] = {
      {false, 128, 100, 2000, 194, 128, 169, 194, 134},
      {true, 128, 100, 2000, 587, 128, 169, 194, 527},
      {true, 128, 300, 800, 538, 79, 120, 145, 527},     // top + height = main + 38
      {true, 128, 300, 700, 527, 68, 109, 134, 527},     // would be -21: held at 68
      {true, 128, 300, -1, 587, 128, 169, 194, 527},     // no main window
      {false, 128, 300, 100, 194, 128, 169, 194, 134},   // collapsing never shrinks
  };
  for (const Case& c : cases) {
    const L::Geometry g = L::Setup(c.expanded, c.list, c.top, c.main);
    EXPECT_EQ(g.windowHeight, c.height) << c.main;
    EXPECT_EQ(g.listHeight, c.listHeight) << c.main;
    EXPECT_EQ(g.triangleTop, c.triangle) << c.main;
    // formTop is only checked when the form is expanded.
    if (c.expanded) EXPECT_EQ(g.formTop, c.form) << c.main;
    EXPECT_EQ(g.minHeight, c.minimum) << c.main;
  }
  // Following the bottom edge: the list stretches, the rest moves with it.
  const L::Geometry f = L::Follow(true, 700);
  // The list takes whatever the fixed parts leave: 700 - 459 = 241.
  EXPECT_EQ(f.listHeight, 700 - 38 - 28 - 373 - 20);
  // The form starts below the stretched list: 38 + 241 + 28 = 307.
  EXPECT_EQ(f.formTop, 38 + f.listHeight + 28);
  // Collapsed, the triangle keeps 3 px below the list's bottom, which sits 28 above the window's
  // bottom edge: 300 - 28 + 3 = 275.
  EXPECT_EQ(L::Follow(false, 300).triangleTop, 300 - 28 + 3);
}

// Drives the real window through the same geometry that L::Setup and L::Follow compute.
TEST(WPEditorWindow, OpensCollapsedExpandsAndFollowsTheBottomEdge) {
  FormatWPPresets();
  // The editor is built from a one-row table, so there is one line to list.
  Reset({Row(1, "Alpha")});
  WPEditor& e = WPEditor::instance();
  EXPECT_FALSE(e.isVisible());
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  // The window opens collapsed: 194 = 38 + 128 + 28.
  EXPECT_EQ(e.size(), QSize(600, 194));
  EXPECT_EQ(e.WPList->geometry(), QRect(0, 38, 600, 128));
  EXPECT_EQ(e.DataTriangle->y(), 169);
  EXPECT_EQ(e.StaticText1->y(), 169);
  EXPECT_FALSE(e.DataBox->isVisible());
  // The minimum and maximum widths are both 600, so only the height can be dragged.
  EXPECT_EQ(e.minimumHeight(), 134);
  EXPECT_EQ(e.minimumWidth(), 600);
  EXPECT_EQ(e.maximumWidth(), 600);

  e.DataTriangle->click();
  EXPECT_TRUE(WPEditor_Expanded);
  // Sizes are polled for up to three seconds instead of read at once, because the window system
  // may apply a resize later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 587; }, 3000)) << e.height();
  // The form is inset 12 on each side (600 - 2 × 12 = 576) and starts 28 below the list.
  EXPECT_EQ(e.DataBox->geometry(), QRect(12, 194, 576, 373));
  EXPECT_TRUE(e.DataBox->isVisible());
  EXPECT_EQ(e.WPList->height(), 128);
  EXPECT_EQ(e.minimumHeight(), 527);

  // The user drags the bottom edge down.
  e.resize(600, 700);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 700; }, 3000)) << e.height();
  // 459 is the fixed height of the expanded window without its list (38 + 28 + 373 + 20), so the
  // list grows to 241.
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.WPList->height() == 700 - 459; }, 3000)) << e.WPList->height();
  EXPECT_EQ(e.DataBox->y(), 38 + e.WPList->height() + 28);
  EXPECT_EQ(e.DataTriangle->y(), 38 + e.WPList->height() + 3);

  // Collapsing keeps the stretched list: the window shrinks to 38 + 241 + 28 = 307, not back to
  // 194.
  e.DataTriangle->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 38 + 241 + 28; }, 3000)) << e.height();
  EXPECT_FALSE(e.DataBox->isVisible());
  EXPECT_EQ(e.minimumHeight(), 134);
  // Only shrinking the window by hand brings the list back to 128.
  e.resize(600, 194);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.WPList->height() == 128; }, 3000)) << e.WPList->height();
  EXPECT_EQ(e.DataTriangle->y(), 169);
}

// The editor and both table windows are checked for the same title-bar flags.
TEST(WPEditorWindow, TitleBarHasCloseAndMinimiseOnly) {
  // Without the customised hint the window system adds a zoom button of its own.
  FormatWPPresets();
  struct Case { const char* what; QWidget* window; };
  const Case cases[] = {{"the editor", &WPEditor::instance()},
                        {"the waypoint table", &ViewWPData::instance()},
                        {"the style table", &ViewWPStyles::instance()}};
  for (const Case& c : cases) {
    const Qt::WindowFlags f = c.window->windowFlags();
    EXPECT_TRUE(f & Qt::CustomizeWindowHint) << c.what;
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint) << c.what;
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint) << c.what;
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint) << c.what;
  }
  // Being a Qt::Tool window keeps the editor floating above its parent.
  EXPECT_EQ(WPEditor::instance().windowType(), Qt::Tool) << "the editor floats over the main window";
}

TEST(WPEditorWindow, AZoomByTheWindowSystemIsUndone) {
  // A window manager may zoom the editor whatever its title bar asks for (a button of its own,
  // a double click on the title); it must not stay stretched over the main window's menus.
  FormatWPPresets();
  Reset({Row(1, "Alpha")});
  WPEditor& e = WPEditor::instance();
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  // The size before the zoom is what the window must return to.
  const QSize before = e.size();
  // Sets the maximised state directly, as a window manager would.
  e.setWindowState(e.windowState() | Qt::WindowMaximized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(e.windowState() & Qt::WindowMaximized); }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return e.size() == before; }, 2000))
      << e.width() << " x " << e.height() << ", not " << before.width() << " x " << before.height();
  e.hide();
}

// The main window's bottom, plus 38, limits how far down the expanded editor may reach.
TEST(WPEditorWindow, ExpandingNearTheMainWindowsBottomShrinksTheList) {
  FormatWPPresets();
  MainWindow& m = MainWindow::instance();
  m.show();
  // The main window is 800 tall, so the editor's bottom may reach 838.
  m.resize(900, 800);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.height() == 800; }, 3000)) << m.height();
  WPEditor& e = WPEditor::instance();
  e.show();
  // With the top at 300, the editor can be at most 538 tall.
  e.move(10, 300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.y() == 300; }, 3000)) << e.y();
  // setChecked expands the form, just as the click in the earlier test does.
  e.DataTriangle->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.y() + e.height() == m.height() + 38; }, 3000))
      << e.y() + e.height();
  // The list gets what is left: height 538 - 459 = 79, written here as 800 - 300 - 421 because 421
  // is 459 - 38.
  EXPECT_EQ(e.WPList->height(), m.height() - 300 - 421);
  EXPECT_EQ(e.DataTriangle->y(), 38 + e.WPList->height() + 3);
}

// Closing destroys the editor; its place and expanded state survive in globals.
TEST(WPEditorWindow, ReopeningKeepsPlaceAndState) {
  FormatWPPresets();
  WPEditor* e = &WPEditor::instance();
  e->show();
  e->DataTriangle->setChecked(true);
  e->move(140, 210);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e->pos() == QPoint(140, 210); }, 3000))
      << e->pos().x() << "," << e->pos().y();
  // After close, existing() gives null, so the editor has been destroyed and not just hidden.
  e->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return WPEditor::existing() == nullptr; }, 3000));
  // The last position is kept in WPtop and WPleft for the next instance.
  EXPECT_EQ(WPtop, 210);
  EXPECT_EQ(WPleft, 140);
  EXPECT_FALSE(WP_was_open);
  // instance() builds a new editor from those globals, still hidden.
  e = &WPEditor::instance();
  EXPECT_FALSE(e->isVisible());
  // The new editor is moved to the saved place before it is shown.
  EXPECT_EQ(e->pos(), QPoint(140, 210));
  EXPECT_TRUE(e->DataTriangle->isChecked());
  e->show();
  // Showing the new editor brings the expanded height back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return e->height() == 587; }, 3000)) << e->height();
  EXPECT_TRUE(e->DataBox->isVisible());
}

// Builds five rows with odd cells and checks which rows are listed, how they read, and which cells
// the list rewrites.
TEST(WPEditorList, ListsTheWaypointsOnTheChartAndRepairsThem) {
  FormatWPPresets();
  QStringList a = Row(1, "Alpha"), b = Row(2, "Bravo"), c = Row(3, "Charlie"), d = Row(4, "Delta"),
              f = Row(5, "Echo");
  // Column 23 is the on-map flag; Bravo and Delta are off the chart.
  b[23] = "0";
  d[23] = "0";
  // Column 26 is the shown flag; a hidden waypoint is still listed, only unticked.
  c[26] = "0";      // hidden
  a[27] = "12";     // no such style
  a[7] = "0";       // no such category
  c[7] = "18";
  b[27] = "12";     // off the map: left alone
  b[7] = "18";
  // Style and category cells are read as numbers, so "5.0" and "3.0" name style 5 and category 3.
  f[27] = "5.0";    // a number with a fraction is still style 5
  f[7] = "3.0";
  Reset({a, b, c, d, f});
  WPEditor& e = WPEditor::instance();
  // Listed counts only the on-map rows; off map is the rest, 5 - 3 = 2.
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 5  Listed: 3  Off map: 2");
  EXPECT_EQ(ListColumn(e, 1), QStringList({"Alpha", "Charlie", "Echo"}));
  EXPECT_EQ(ListColumn(e, 5), QStringList({"1", "3", "5"}));
  EXPECT_EQ(ListColumn(e, 6), QStringList({"No Style", "No Style", "Informational"}));
  EXPECT_EQ(ListColumn(e, 7), QStringList({"Normal", "Normal", "Outlanding"}));
  // Latitude and longitude are listed as degrees:minutes:seconds.
  EXPECT_EQ(ListColumn(e, 2)[0], "36:30:00");
  EXPECT_EQ(ListColumn(e, 3)[0], "-121:30:00");
  // Listing writes the repairs back into the table: the unknown style becomes 0 and the unknown
  // categories become 1.
  EXPECT_EQ(Waypoints.Cell(0, 27), "0");
  EXPECT_EQ(Waypoints.Cell(0, 7), "1");
  EXPECT_EQ(Waypoints.Cell(2, 7), "1");
  // The off-map row keeps its bad cells, because it is never listed.
  EXPECT_EQ(Waypoints.Cell(1, 27), "12");
  EXPECT_EQ(Waypoints.Cell(1, 7), "18");
  // The fractional cells read as valid numbers and are left as written.
  EXPECT_EQ(Waypoints.Cell(4, 27), "5.0");
  EXPECT_EQ(Waypoints.Cell(4, 7), "3.0");
  EXPECT_TRUE(e.ListChecked(0));
  EXPECT_FALSE(e.ListChecked(1));
  // The check box only shows the flag: the user cannot tick it.
  const QModelIndex cell = e.WPList->model()->index(1, 1);
  EXPECT_FALSE(cell.flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // Column 5 holds the row's table index, which the list keeps hidden.
  EXPECT_TRUE(e.WPList->isColumnHidden(5));
  QStringList headings;
  for (int col = 0; col < 8; ++col) headings << e.WPList->model()->headerData(col, Qt::Horizontal).toString();
  EXPECT_EQ(headings, QStringList({"WP#", "WP Name", "Lat", "Long", "Elevation", "Internalindex", "Style", "Catagory"}));
}

// With a cleared table and no Reset, the editor opens with its placeholder status and a disabled
// form.
TEST(WPEditorList, EmptyTable) {
  FormatWPPresets();
  Waypoints.Clear();
  WPEditor& e = WPEditor::instance();
  EXPECT_EQ(e.WPStatus->text(), "No waypoints loaded");
  EXPECT_FALSE(e.DataBox->isEnabled());
  EXPECT_EQ(e.ListCount(), 0);
  // The style popup still holds its seven entries and shows the no-style entry.
  EXPECT_EQ(e.StylePop->count(), 7);
  EXPECT_EQ(e.StylePop->currentText(), "No Style");
  // Refilling replaces the placeholder with the counts, all zero.
  e.Update_WPList();
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 0  Listed: 0  Off map: 0");
}

// Column 4 is elevation (cell 6) and column 2 is latitude (cell 4); both sort by value.
TEST(WPEditorList, SortsNumbersAndCoordinatesByValueAndRefillsInTableOrder) {
  FormatWPPresets();
  QStringList a = Row(1, "A"), b = Row(2, "B"), c = Row(3, "C");
  a[6] = "1200";
  b[6] = "900";
  c[6] = "900";
  a[4] = "36.1";
  b[4] = "35.5";
  c[4] = "-0.5";
  Reset({a, b, c});
  WPEditor& e = WPEditor::instance();
  e.WPList->sortByColumn(4, Qt::AscendingOrder);
  // As text, "1200" would sort before "900".
  EXPECT_EQ(ListColumn(e, 4), QStringList({"900", "900", "1200"}));
  e.WPList->sortByColumn(2, Qt::AscendingOrder);
  EXPECT_EQ(ListColumn(e, 1), QStringList({"C", "B", "A"}));
  e.WPList->sortByColumn(2, Qt::DescendingOrder);
  EXPECT_EQ(ListColumn(e, 1), QStringList({"A", "B", "C"}));
  // result starts at 7, so the test can see that the compare overwrites it.
  int result = 7;
  EXPECT_TRUE(e.WPList_CompareRows(1, 2, 4, result));
  EXPECT_EQ(result, 0);  // equal values are equal, not less
  // For the name column the compare gives false, leaving the order to the default text sort.
  EXPECT_FALSE(e.WPList_CompareRows(0, 1, 1, result));

  e.SetListSelected(1, true);
  // Refilling restores table order, drops the selection and clears the sort indicator.
  e.Update_WPList();
  EXPECT_EQ(ListColumn(e, 1), QStringList({"A", "B", "C"}));
  EXPECT_EQ(e.ListIndex(), -1);
  EXPECT_EQ(e.WPList->horizontalHeader()->sortIndicatorSection(), -1);
}

// Edit with nothing selected expands the form but leaves its fields as they are.
TEST(WPEditorList, EditWithNoSelectionOnlyOpensTheForm) {
  FormatWPPresets();
  Reset({Row(1, "A"), Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.WPName->setText("edited");
  e.EditButton_Action();
  EXPECT_TRUE(e.DataTriangle->isChecked());
  EXPECT_EQ(e.WPName->text(), "edited");
  e.SetListSelected(1, true);
  // A double-click loads the selected line's record into the form.
  e.WPList_DoubleClick();
  EXPECT_EQ(e.WPName->text(), "B");
  EXPECT_EQ(CurrentWPID, 1);
}

TEST(WPEditorList, TheDemoPlan) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  {
    // The scripted UI lives only while the file opens, so any prompts it raises are handled there.
    ScriptedUi ui;
    ASSERT_TRUE(OpenFile(dir.plan));
  }
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  // Of the demo plan's 407 waypoints, 118 lie on its chart.
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 407  Listed: 118  Off map: 289");
  EXPECT_EQ(e.ListCount(), 118);
  EXPECT_TRUE(e.DataBox->isEnabled());
  // After populating, the form shows the first listed line.
  EXPECT_EQ(e.WPName->text(), e.ListCell(0, 1));
}
