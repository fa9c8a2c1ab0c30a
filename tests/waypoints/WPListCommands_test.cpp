// The list commands' rules on the waypoint table: creation, removal by selected lines,
// hide and show by ID, and dropping the waypoints outside the chart.
#include <gtest/gtest.h>

#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPListCommands.h"

using namespace Global_vars;
namespace cmd = WPListCommands;

namespace {

// Column 0 is the ID, 1 the name, 23 the on-map flag and 26 the shown flag; the other cells come
// from BlankRow.
QStringList Row(const QString& id, const QString& onMap = "1", const QString& shown = "1") {
  QStringList r = Waypoints.BlankRow();
  r[0] = id;
  r[1] = "WP " + id;
  r[23] = onMap;
  r[26] = shown;
  return r;
}
void Table(std::initializer_list<const char*> ids) {
  Waypoints.Clear();
  for (const char* id : ids) Waypoints.Append(Row(QString::fromLatin1(id)));
}
QStringList Names() {
  QStringList out;
  for (const auto& r : Waypoints.rows) out << r[1];
  return out;
}
// A world file's worth of projection: the demo chart, coverage as given.
void Chart(double north, double south, double west, double east) {
  // The demo chart is loaded so a map counts as open, then its boundaries are overwritten with the
  // ones given.
  doctest::LoadChart(doctest::Maps("Monterey_Bay.jpg"));
  Map_Boundary_North = north;
  Map_Boundary_South = south;
  Map_Boundary_West = west;
  Map_Boundary_East = east;
}

}  // namespace

// Each style's look cells come from the style table, while the label distance and angle are always
// 30 and 45.
TEST(WPListCommands, AddTakesTheChosenLookAndNoStylesPlacement) {
  FormatWPPresets();
  struct Case {
    int style;
    const char* id;
    const char* textSize;
    const char* frame;
    const char* box;
  };
  for (const Case& c : {Case{0, "0", "14", "4", "&h38B7CD"}, Case{5, "5", "12", "3", "&hF2F4EA"}}) {
    SCOPED_TRACE(c.style);
    Waypoints.Clear();
    // The chart's centre, (40 + 38) / 2 = 39 and (-100 + -98) / 2 = -99, becomes the waypoint's
    // position.
    Chart(40, 38, -100, -98);
    // Clears the changed flag so the check at the end sees only the add.
    FileUnchanged();
    const int row = cmd::AddAtChartCentre(c.style);
    ASSERT_EQ(row, 0);
    const QStringList& r = Waypoints.rows[0];
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[1], "New WayPoint");
    EXPECT_EQ(r[2], "0");
    EXPECT_EQ(r[3], "US");
    EXPECT_EQ(r[4], "39");
    EXPECT_EQ(r[5], "-99");
    EXPECT_EQ(r[6], "0");
    EXPECT_EQ(r[7], "1");
    for (int col : {8, 9, 10, 11, 35}) EXPECT_EQ(r[col], "") << col;
    EXPECT_EQ(r[23], "1");
    EXPECT_EQ(r[26], "1");
    // LatLong_to_XY writes the chart point into Map_X and Map_Y; the row must hold the same point.
    LatLong_to_XY(39, -99);
    EXPECT_EQ(r[24], QString::number(Map_X));
    EXPECT_EQ(r[25], QString::number(Map_Y));
    EXPECT_EQ(r[27], c.id);
    EXPECT_EQ(r[29], c.textSize);
    EXPECT_EQ(r[33], c.frame);
    EXPECT_EQ(r[34], c.box);
    const int styleRow = c.style;  // the built-in styles stand in ID order
    // Row columns 12 to 22 copy the style row's columns 2 to 12.
    for (int col = 12; col <= 22; ++col) EXPECT_EQ(r[col], WPStyle.Cell(styleRow, col - 10)) << col;
    EXPECT_EQ(r[30], "30");
    EXPECT_EQ(r[31], "45");
    EXPECT_TRUE(Changed()) << "the waypoint added is what a save writes";
  }
}

// The next ID is the highest ID plus one (7 → 8, 9), not the row count.
TEST(WPListCommands, AddTwiceGivesConsecutiveIDs) {
  FormatWPPresets();
  Chart(37.5, 36.0, -122.5, -120.5);
  Table({"3", "7"});
  EXPECT_EQ(cmd::AddAtChartCentre(0), 2);
  EXPECT_EQ(cmd::AddAtChartCentre(0), 3);
  EXPECT_EQ(Waypoints.Cell(2, 0), "8");
  EXPECT_EQ(Waypoints.Cell(3, 0), "9");
  EXPECT_EQ(Waypoints.Cell(3, 1), "New WayPoint");
}

// With no chart loaded, the add is refused with a message, returns -1 and leaves the table and its
// changed flag alone.
TEST(WPListCommands, AddBeforeAWorldFileIsRefused) {
  FormatWPPresets();
  Table({"1"});
  FileUnchanged();
  ScriptedUi ui;
  ui.ExpectMessage("Please open a Tovrin file or load a new map before adding a waypoint.");
  EXPECT_EQ(cmd::AddAtChartCentre(0), -1);
  EXPECT_EQ(Waypoints.RowCount(), 1);
  EXPECT_FALSE(Changed());
}

TEST(WPListCommands, ChartCreationTakesThePointAndElevation) {
  FormatWPPresets();
  Waypoints.Clear();
  // Arguments are latitude, longitude, chart x and y, elevation and style.
  const int row = cmd::CreateWaypoint(36.5, -121.25, 1410, 1061, 2799, 2);
  EXPECT_EQ(Waypoints.Cell(row, 4), "36.5");
  EXPECT_EQ(Waypoints.Cell(row, 5), "-121.25");
  EXPECT_EQ(Waypoints.Cell(row, 6), "2799");
  EXPECT_EQ(Waypoints.Cell(row, 24), "1410");
  EXPECT_EQ(Waypoints.Cell(row, 25), "1061");
  EXPECT_EQ(Waypoints.Cell(row, 27), "2");
  EXPECT_EQ(Waypoints.Cell(row, 30), "30");  // style 2 has no distance of its own
}

// IDs above 9e15 count as 9e15, so the new ID, 9e15 + 1, equals the first row's ID. The existing
// rows are left as they were.
TEST(WPListCommands, CreationWritesTheAppendedRowWhateverIDsTheTableHolds) {
  FormatWPPresets();
  // IDs past 9e15 are counted as 9e15, so the new ID repeats this one.
  Table({"9000000000000001", "4"});
  const auto before = Waypoints.rows;
  const int row = cmd::CreateWaypoint(36.5, -121.25, 1410, 1061, 0, 0);
  EXPECT_EQ(row, 2);
  ASSERT_EQ(Waypoints.RowCount(), 3);
  EXPECT_EQ(Waypoints.rows[0], before[0]);
  EXPECT_EQ(Waypoints.rows[1], before[1]);
  EXPECT_EQ(Waypoints.Cell(2, 1), "New WayPoint");
  EXPECT_EQ(Waypoints.Cell(2, 0), "9000000000000001");
}

// Each selected line names a record by its ID text. Records are removed in table order, and p is
// the line of the last record removed, less the removed lines above it.
TEST(WPListCommands, DeleteMatchesSelectedLinesByIDText) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> table;
    QStringList lines;
    std::vector<int> selected;
    QStringList namesLeft;
    std::vector<int> removedLines;
    int p;
  };
  const Case cases[] = {
      {"nothing selected", {"1", "2", "3"}, {"1", "2", "3"}, {}, {"WP 1", "WP 2", "WP 3"}, {}, 0},
      {"middle line", {"1", "2", "3"}, {"1", "2", "3"}, {1}, {"WP 1", "WP 3"}, {1}, 1},
      {"last line", {"1", "2", "3"}, {"1", "2", "3"}, {2}, {"WP 1", "WP 2"}, {2}, 2},
      // Sorted list: the record removed last is 3, on line 0, with nothing above it.
      {"sorted list", {"1", "2", "3"}, {"3", "1", "2"}, {0, 2}, {"WP 1"}, {0, 2}, 0},
      // Record 2 goes last, on line 2, with line 0 removed above it.
      {"lines above", {"1", "2", "3", "4"}, {"1", "3", "2", "4"}, {0, 2}, {"WP 3", "WP 4"}, {0, 2}, 1},
      {"a line that matches nothing stays", {"1", "2"}, {"1", "9", "2"}, {1, 2}, {"WP 1"}, {2}, 2},
      {"off-map rows are kept", {"1", "2", "3"}, {"1", "3"}, {0, 1}, {"WP 2"}, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table(c.table);
    FileUnchanged();
    // lines holds the ID text of each list line, and selected holds line indexes into it.
    const cmd::Removal r = cmd::DeleteSelected(c.lines, c.selected);
    EXPECT_EQ(Names(), c.namesLeft);
    EXPECT_EQ(r.removedLines, c.removedLines);
    EXPECT_EQ(r.p, c.p);
    // One record goes per removed line.
    EXPECT_EQ(r.removedRecords, int(c.removedLines.size()));
    // The file is marked changed only when something was removed.
    EXPECT_EQ(Changed(), !c.removedLines.empty());
  }
}

TEST(WPListCommands, DeleteOfDuplicateIDsTakesOneLinePerRecordLowestLineLast) {
  // Three records share "7"; two lines name it. The first two
  // records go, each with one line, the later line first; the third stays.
  Waypoints.Clear();
  // Three records share ID 7: rows 0, 2 and 3.
  for (const char* id : {"7", "1", "7", "7"}) Waypoints.Append(Row(QString::fromLatin1(id)));
  Waypoints.rows[2][1] = "second";
  Waypoints.rows[3][0] = "7";
  const cmd::Removal r = cmd::DeleteSelected({"1", "7", "x", "7"}, {1, 3});
  ASSERT_EQ(Waypoints.RowCount(), 2);
  EXPECT_EQ(Waypoints.Cell(0, 0), "1");
  EXPECT_EQ(Waypoints.Cell(1, 0), "7");
  EXPECT_EQ(r.removedLines, (std::vector<int>{1, 3}));
  EXPECT_EQ(r.p, 1);  // line 1 went last, nothing removed above it

  Waypoints.Clear();
  Waypoints.Append(Row("ab"));
  // IDs match without regard to case: "AB" removes "ab".
  EXPECT_EQ(cmd::DeleteSelected({"AB"}, {0}).removedRecords, 1);
}

// SetShown returns, for each ID, the row it found or -1 when none matches, and marks the file
// changed only when a flag actually changes.
TEST(WPListCommands, HideAndShowWriteTheFlagByIDAndMarkOnlyChanges) {
  Table({"1", "2", "3"});
  Waypoints.rows[1][26] = "0";
  FileUnchanged();
  EXPECT_EQ(cmd::SetShown({"2"}, false), (std::vector<int>{1}));
  EXPECT_FALSE(Changed());  // already hidden
  // "1.0" finds ID "1", so the IDs are compared as numbers here.
  EXPECT_EQ(cmd::SetShown({"1.0", "3"}, false), (std::vector<int>{0, 2}));
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Waypoints.Cell(0, 26), "0");
  EXPECT_EQ(Waypoints.Cell(2, 26), "0");

  FileUnchanged();
  // ID 9 matches no row, so its entry is -1.
  const std::vector<int> rows = cmd::SetShown({"9", "2"}, true);
  EXPECT_EQ(rows, (std::vector<int>{-1, 1}));
  EXPECT_EQ(Waypoints.Cell(1, 26), "1");
  EXPECT_EQ(Waypoints.Cell(0, 26), "0");
  EXPECT_TRUE(Changed());

  // Two rows with one ID: the first is the one found.
  Table({"5", "5"});
  cmd::SetShown({"5"}, false);
  EXPECT_EQ(Waypoints.Cell(0, 26), "0");
  EXPECT_EQ(Waypoints.Cell(1, 26), "1");
}

// DeleteOffMap returns how many rows it removed.
TEST(WPListCommands, DeleteOffMapCompactsOnTheOnMapFlag) {
  Table({"1", "2", "3", "4"});
  FileUnchanged();
  EXPECT_EQ(cmd::DeleteOffMap(), 0);
  EXPECT_FALSE(Changed());
  EXPECT_EQ(Waypoints.RowCount(), 4);

  Waypoints.rows[1][23] = "0";
  // "false" is read as off, just like "0".
  Waypoints.rows[3][23] = "false";
  EXPECT_EQ(cmd::DeleteOffMap(), 2);
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Names(), (QStringList{"WP 1", "WP 3"}));

  // A flag that is no flag counts as off the map, with the reader's message.
  Waypoints.rows[0][23] = "yes";
  ScriptedUi ui;
  ui.ExpectMessage("illegal boolean string: yes  evaluated");
  EXPECT_EQ(cmd::DeleteOffMap(), 1);
  EXPECT_EQ(Names(), (QStringList{"WP 3"}));

  // Even with every row off the map, the last row is removed and the table ends empty.
  for (auto& r : Waypoints.rows) r[23] = "0";
  FileUnchanged();
  EXPECT_EQ(cmd::DeleteOffMap(), 1);
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_TRUE(Changed());
  // StatusText gets the total and the listed count; off map is their difference.
  EXPECT_EQ(cmd::StatusText(0, 0), "Total Waypoints: 0  Listed: 0  Off map: 0");
}

TEST(WPListCommands, DemoPlanKeepsItsWaypointsOnTheChart) {
  doctest::Hooks hooks;
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(dir.plan));
  ASSERT_EQ(Waypoints.RowCount(), 407);
  // Removing the 289 off-map rows leaves the 118 that the editor lists.
  EXPECT_EQ(cmd::DeleteOffMap(), 289);
  EXPECT_EQ(cmd::StatusText(Waypoints.RowCount(), 118), "Total Waypoints: 118  Listed: 118  Off map: 0");
  for (const auto& r : Waypoints.rows) EXPECT_EQ(r[23], "1");
}
