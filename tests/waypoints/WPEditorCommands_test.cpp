// The buttons above the waypoint list, as the pilot uses them: what the table, the list, the
// form, the chart and the unsaved-changes mark show afterwards.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

#include "WPEditorFixture.h"
#include "state/DocumentFixture.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace wptest;

namespace {

// Counts the chart's repaints.
struct Chart {
  // Zeroed by each test before the action it checks, so a count of 1 means that action asked for
  // exactly one chart repaint.
  int repaints = 0;
  Chart() {
    // Takes over the canvas refresh service for as long as this object lives; the destructor
    // clears it again so that no later refresh calls a lambda holding a dead `this`.
    Services::RefreshCanvas = [this] { ++repaints; };
  }
  ~Chart() { Services::RefreshCanvas = nullptr; }
};

// Same as Row() except column 23 is "0" and the chart point is blank. The status lines below count
// such a row under "Off map" and never list it.
QStringList OffMap(int id) {
  QStringList r = Row(id, QStringLiteral("Far %1").arg(id));
  r[23] = "0";
  r[24] = r[25] = "";
  return r;
}

// Marks the file unchanged last, so Changed() afterwards reflects only the command under test and
// not the populate.
WPEditor& Editor() {
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  e.UnselectAll();
  FileUnchanged();
  return e;
}

void Select(WPEditor& e, std::initializer_list<int> lines) {
  e.UnselectAll();
  for (int l : lines) e.SetListSelected(l, true);
}

// Waypoint IDs in table order, for comparing what each command left behind.
QStringList Ids() {
  QStringList out;
  for (const auto& r : Waypoints.rows) out << r[0];
  return out;
}

}  // namespace

TEST(WPEditorCommands, AddPutsANewWaypointAtTheChartsCentre) {
  FormatWPPresets();
  doctest::LoadChart(doctest::Maps("Monterey_Bay.jpg"));
  Reset({Row(1, "Alpha"), OffMap(4)});
  Chart chart;
  WPEditor& e = Editor();
  struct Case {
    int entry;  // in MultiStylePop
    const char* style;
    const char* box;
  };
  // The table already holds IDs 1 and 4, so the first added waypoint gets 5 and the second gets 6.
  int id = 5;
  // Each case picks a style entry above the list: the new row takes that entry's style ID (column
  // 27) and box colour (column 34).
  for (const Case& c : {Case{0, "0", "&h38B7CD"}, Case{5, "5", "&hF2F4EA"}}) {
    SCOPED_TRACE(c.style);
    e.MultiStylePop->setCurrentIndex(c.entry);
    // Reset per case, so the change mark and repaint count reflect this Add alone.
    FileUnchanged();
    chart.repaints = 0;
    e.AddButton_Action();
    const int row = Waypoints.LastIndex();
    EXPECT_EQ(Waypoints.Cell(row, 0), QString::number(id++));
    EXPECT_EQ(Waypoints.Cell(row, 27), c.style);
    EXPECT_EQ(Waypoints.Cell(row, 34), c.box);
    EXPECT_EQ(Waypoints.Cell(row, 30), "30");
    EXPECT_EQ(Waypoints.Cell(row, 31), "45");
    // Computes the map centre's chart point into the globals Map_X and Map_Y, from the midpoint of
    // the four map boundaries, as the expected place for the new row.
    LatLong_to_XY(Map_Boundary_South + (Map_Boundary_North - Map_Boundary_South) / 2.0,
                  Map_Boundary_East + (Map_Boundary_West - Map_Boundary_East) / 2.0);
    EXPECT_EQ(Waypoints.Cell(row, 24), QString::number(Map_X));
    EXPECT_EQ(Waypoints.Cell(row, 25), QString::number(Map_Y));
    // Listed last, selected alone and in the form.
    const int last = e.ListCount() - 1;
    EXPECT_EQ(e.ListCell(last, 1), "New WayPoint");
    EXPECT_EQ(e.SelectedLines(), std::vector<int>{last});
    EXPECT_EQ(e.WPName->text(), "New WayPoint");
    EXPECT_EQ(e.FormRow(), row);
    EXPECT_TRUE(e.DataBox->isEnabled());
    EXPECT_TRUE(Changed());
    EXPECT_EQ(chart.repaints, 1);
  }
  // Two adds over Alpha and one off-map row: 4 rows, of which Alpha and the two new ones are
  // listed.
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 4  Listed: 3  Off map: 1");
}

TEST(WPEditorCommands, AddBeforeAWorldFileAddsNothing) {
  FormatWPPresets();
  Reset({Row(1, "Alpha")});
  Chart chart;
  WPEditor& e = Editor();
  ScriptedUi ui;
  // The message is the only outcome: the table, list, change mark and chart all stay untouched.
  ui.ExpectMessage("Please open a Tovrin file or load a new map before adding a waypoint.");
  e.AddButton_Action();
  EXPECT_EQ(Waypoints.RowCount(), 1);
  EXPECT_EQ(e.ListCount(), 1);
  EXPECT_FALSE(Changed());
  EXPECT_EQ(chart.repaints, 0);
}

TEST(WPEditorCommands, DeleteRemovesTheSelectedLinesAndSelectsTheNext) {
  FormatWPPresets();
  struct Case {
    const char* name;
    std::vector<int> select;
    QStringList idsLeft;
    QStringList listLeft;
    std::vector<int> selectedAfter;
    QString form;
    bool marked;
    QString status;
  };
  const Case cases[] = {
      {"nothing selected", {}, {"1", "2", "9", "3"}, {"1", "2", "3"}, {0}, "Alpha", false,
       "Total Waypoints: 4  Listed: 3  Off map: 1"},
      {"the middle line", {1}, {"1", "9", "3"}, {"1", "3"}, {1}, "Gamma", true,
       "Total Waypoints: 3  Listed: 2  Off map: 1"},
      {"the last line", {2}, {"1", "2", "9"}, {"1", "2"}, {1}, "Beta", true,
       "Total Waypoints: 3  Listed: 2  Off map: 1"},
      {"every line", {0, 1, 2}, {"9"}, {}, {}, "", true, "Total Waypoints: 1  Listed: 0  Off map: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset({Row(1, "Alpha"), Row(2, "Beta"), OffMap(9), Row(3, "Gamma")});
    Chart chart;
    WPEditor& e = Editor();
    // Cleared first, so the check proves Delete rewrites the status itself.
    e.WPStatus->clear();
    for (int l : c.select) e.SetListSelected(l, true);
    e.DeleteButton_Action();
    EXPECT_EQ(Ids(), c.idsLeft);
    EXPECT_EQ(ListColumn(e, 5), c.listLeft);
    EXPECT_EQ(e.SelectedLines(), c.selectedAfter);
    EXPECT_EQ(e.DataBox->isEnabled(), !c.listLeft.isEmpty());
    if (!c.form.isEmpty()) EXPECT_EQ(e.WPName->text(), c.form);
    else EXPECT_EQ(e.FormRow(), -1);
    EXPECT_EQ(Changed(), c.marked);
    EXPECT_EQ(e.WPStatus->text(), c.status);
    // Every case repaints once and sets Graphics_Changed, even the one that deletes nothing.
    EXPECT_EQ(chart.repaints, 1);
    EXPECT_TRUE(Graphics_Changed);
  }
}

TEST(WPEditorCommands, DeleteUnderASortKeepsTheListsOrderAndUnmatchedSelections) {
  FormatWPPresets();
  Reset({Row(1, "Delta"), Row(2, "Alpha"), Row(3, "Charlie"), Row(4, "Bravo")});
  WPEditor& e = Editor();
  e.WPList->sortByColumn(1, Qt::AscendingOrder);
  ASSERT_EQ(ListColumn(e, 1), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
  // A line whose waypoint went from the table behind the list's back matches nothing.
  Waypoints.RemoveRow(2);  // Charlie
  Select(e, {0, 2, 3});
  e.DeleteSelected();
  EXPECT_EQ(ListColumn(e, 1), (QStringList{"Bravo", "Charlie"}));
  EXPECT_EQ(Ids(), (QStringList{"4"}));
  // Alpha's record comes after Delta's, so its line 0 went last: line 0 is selected, and
  // Charlie stays selected.
  EXPECT_EQ(e.SelectedLines(), (std::vector<int>{0, 1}));
  EXPECT_EQ(e.WPName->text(), "Bravo");
  // The list still sorts after the delete, stale Charlie line included.
  e.WPList->sortByColumn(1, Qt::DescendingOrder);
  EXPECT_EQ(ListColumn(e, 1), (QStringList{"Charlie", "Bravo"}));
}

TEST(WPEditorCommands, HideAndShowFollowTheSelection) {
  FormatWPPresets();
  Reset({Row(1, "Alpha"), Row(2, "Beta"), Row(3, "Gamma")});
  // Beta starts hidden, so its list box starts unchecked.
  Waypoints.rows[1][26] = "0";
  Chart chart;
  WPEditor& e = Editor();
  ASSERT_FALSE(e.ListChecked(1));

  Select(e, {1});
  // Hiding a line that is already hidden writes nothing, yet the chart still repaints.
  e.HideButton_Action();
  EXPECT_FALSE(Changed()) << "already hidden";
  EXPECT_EQ(chart.repaints, 1);

  Select(e, {0, 2});
  e.HideButton_Action();
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Waypoints.Cell(0, 26), "0");
  EXPECT_EQ(Waypoints.Cell(2, 26), "0");
  EXPECT_FALSE(e.ListChecked(0));
  EXPECT_FALSE(e.ListChecked(2));
  EXPECT_EQ(e.SelectedLines(), (std::vector<int>{0, 2}));

  FileUnchanged();
  // Selects every line, so Show sets column 26 to "1" on all three rows. This is the third repaint
  // counted since the Chart was made.
  e.BevelButton5_Action();
  e.ShowButton_Action();
  EXPECT_TRUE(Changed());
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Waypoints.Cell(r, 26), "1") << r;
  for (int l = 0; l < 3; ++l) EXPECT_TRUE(e.ListChecked(l)) << l;
  EXPECT_EQ(chart.repaints, 3);

  // A line whose ID is no longer in the table: its box follows, no cell is written.
  const QStringList before = Waypoints.rows[0];
  Waypoints.rows[0][0] = "77";
  Select(e, {0});
  FileUnchanged();
  e.HideButton_Action();
  EXPECT_FALSE(e.ListChecked(0));
  EXPECT_FALSE(Changed());
  // Once the ID is restored, the whole row equals its copy from before, which proves Hide wrote no
  // cell.
  Waypoints.rows[0][0] = "1";
  EXPECT_EQ(Waypoints.rows[0], before);
}

TEST(WPEditorCommands, HideReloadsTheFormsWaypoint) {
  FormatWPPresets();
  Reset({Row(1, "Alpha"), Row(2, "Beta")});
  WPEditor& e = Editor();
  // Puts Beta in the form; the edit typed next is thrown away by Hide, which reloads the stored
  // record and leaves the table's name alone.
  e.Update_WPRecord(1);
  e.WPName->setText("Beta edited");
  Select(e, {0, 1});
  e.HideButton_Action();
  EXPECT_EQ(e.WPName->text(), "Beta");
  EXPECT_EQ(Waypoints.Cell(1, 1), "Beta");
  EXPECT_EQ(e.FormRow(), 1);
}

TEST(WPEditorCommands, SelectAllSelectsEveryLine) {
  FormatWPPresets();
  Reset({});
  WPEditor& e = Editor();
  e.BevelButton5_Action();
  // With an empty table, Select All selects nothing and does not fail.
  EXPECT_TRUE(e.SelectedLines().empty());

  Reset({Row(1, "Alpha"), OffMap(2), Row(3, "Gamma"), Row(4, "Delta")});
  e.PopulateWPEditor();
  const int formRow = e.FormRow();
  FileUnchanged();
  e.BevelButton5_Action();
  // Only the three listed lines can be selected; the off-map row has no line. Selecting leaves the
  // form on its row and sets no change mark.
  EXPECT_EQ(e.SelectedLines(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(e.FormRow(), formRow);
  EXPECT_FALSE(Changed());
}

TEST(WPEditorCommands, DeleteOffMapPointsKeepsTheFormOnItsWaypoint) {
  FormatWPPresets();
  Reset({Row(1, "Alpha"), Row(2, "Beta")});
  Chart chart;
  WPEditor& e = Editor();
  // With no off-map rows, nothing is removed and no change mark is set.
  e.BevelButton6_Action();
  EXPECT_EQ(Waypoints.RowCount(), 2);
  EXPECT_FALSE(Changed());
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 2  Listed: 2  Off map: 0");

  Reset({OffMap(1), Row(2, "Beta"), OffMap(3), Row(4, "Delta")});
  e.PopulateWPEditor();
  e.Update_WPRecord(1);  // Delta, row 3
  ASSERT_EQ(e.FormRow(), 3);
  FileUnchanged();
  e.BevelButton6_Action();
  EXPECT_EQ(Ids(), (QStringList{"2", "4"}));
  EXPECT_TRUE(Changed());
  // Removing the two off-map rows before Delta moves Delta from row 3 to row 1. The form follows
  // it there, and CurrentWPID becomes 1 as well.
  EXPECT_EQ(e.FormRow(), 1);
  EXPECT_EQ(CurrentWPID, 1);
  EXPECT_EQ(e.WPName->text(), "Delta");
  EXPECT_EQ(ListColumn(e, 5), (QStringList{"2", "4"}));
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 2  Listed: 2  Off map: 0");
  EXPECT_EQ(chart.repaints, 0);

  // With every row off the map, the table ends up empty and the file is still marked changed.
  Reset({OffMap(1), OffMap(2)});
  e.PopulateWPEditor();
  FileUnchanged();
  e.BevelButton6_Action();
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_TRUE(Changed());
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 0  Listed: 0  Off map: 0");
}

TEST(WPEditorCommands, DemoPlanDropsItsOffMapPoints) {
  doctest::Hooks hooks;
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(dir.plan));
  WPEditor& e = Editor();
  e.BevelButton6_Action();
  // The demo plan keeps 118 waypoints after losing its off-map points.
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 118  Listed: 118  Off map: 0");
  EXPECT_TRUE(Changed());
}

TEST(WPEditorCommands, AddShowsTheWholeNewLine) {
  // A list longer than its box, on screen and scrolled to its top: Add brings the new last line
  // wholly into view, as the list shows it once it has painted.
  FormatWPPresets();
  doctest::LoadChart(doctest::Maps("Monterey_Bay.jpg"));
  Waypoints.Clear();
  // Sixty rows, more than the list's box can show at once.
  for (int id = 1; id <= 60; ++id) Waypoints.Append(Row(id, QStringLiteral("Point %1").arg(id)));
  WPEditor& e = Editor();
  // Shown on screen, so the viewport has real geometry for visualRect to be measured against.
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  e.WPList->scrollToTop();

  struct Paints : QObject {
    int n = 0;
    // Counts paint events on the viewport and returns false, so every paint still goes through.
    bool eventFilter(QObject*, QEvent* ev) override {
      if (ev->type() == QEvent::Paint) ++n;
      return false;
    }
  } paints;
  QWidget* viewport = e.WPList->viewport();
  viewport->installEventFilter(&paints);
  e.AddButton_Action();
  // Waits for at least one paint, because the test checks the scroll position as the list shows it
  // after painting.
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.n > 0; }, 5000));
  viewport->removeEventFilter(&paints);

  const QModelIndex last = e.WPList->model()->index(e.ListCount() - 1, 1);
  ASSERT_EQ(last.data().toString(), "New WayPoint");
  const QRect line = e.WPList->visualRect(last);
  // The whole line must fall inside the viewport; a partly visible line fails the check.
  EXPECT_TRUE(viewport->rect().contains(line))
      << "line " << line.top() << " to " << line.bottom() << " in a box " << viewport->height() << " high";
  e.hide();
}
