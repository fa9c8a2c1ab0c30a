/*
 * Tests the waypoint table helpers on the shared Waypoints global: where the columns sit, which ID
 * AddWPRow picks, how RowOfID looks up by number value, how whole rows are deleted and inserted
 * within range checks, and how icon and category cells read as truncated numbers. Most cases
 * rebuild the table with TableOfIDs first, so no case depends on rows an earlier case left behind.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "state/WPTables.h"

using namespace Global_vars;

namespace {
// A table whose rows carry the given IDs, each row's Name naming its place ("r0", "r1"...).
void TableOfIDs(const QStringList& ids) {
  // Cleared first so the table holds only the given rows.
  Waypoints.Clear();
  for (int i = 0; i < ids.size(); ++i) {
    QStringList row = Waypoints.BlankRow();
    row[WPCol::ID] = ids[i];
    row[WPCol::Name] = QStringLiteral("r%1").arg(i);
    // Each cell after Name gets its own "row.column" text, so a comparison of whole rows catches
    // any cell that moved or was mixed up.
    for (int c = WPCol::Name + 1; c < WPCol::Count; ++c) row[c] = QStringLiteral("%1.%2").arg(i).arg(c);
    Waypoints.Append(row);
  }
}
QStringList Names() {
  QStringList n;
  // Lets a case check row order by the "r<i>" labels alone.
  for (const QStringList& r : Waypoints.rows) n << r[WPCol::Name];
  return n;
}
}  // namespace

TEST(WPTables, ColumnsAreTheStoredOrder) {
  EXPECT_EQ(WPCol::Count, 36);
  EXPECT_EQ(WPCol::OnMap, 23);
  EXPECT_EQ(WPCol::Shown, 26);
  EXPECT_EQ(WPCol::TextSize, 29);
  EXPECT_EQ(WPCol::BoxColor, 34);
}

TEST(WPTables, NewIDsFollowTheLargestInUse) {
  Waypoints.Clear();
  EXPECT_EQ(WPTables::AddWPRow(), 1);
  ASSERT_EQ(Waypoints.RowCount(), 1);
  // On an empty table the first ID is 1, and the other 35 cells stay blank.
  EXPECT_EQ(Waypoints.rows[0][0], "1");
  for (int c = 1; c < 36; ++c) EXPECT_TRUE(Waypoints.rows[0][c].isEmpty()) << c;

  struct Case { QStringList ids; qint64 next; };
  // For example, with {"-5", "2.9"} the 2.9 truncates to 2, the largest, so the next ID is 3;
  // blank and non-numeric IDs are not counted.
  const Case cases[] = {
      {{"3", "7", ""}, 8},
      {{"3", "abc"}, 4},
      {{"-5", "2.9"}, 3},
      {{"3000000000"}, 3000000001},  // beyond the Integer range, still counted
  };
  for (const Case& c : cases) {
    TableOfIDs(c.ids);
    EXPECT_EQ(WPTables::AddWPRow(), c.next) << c.ids.join(',').toStdString();
    EXPECT_EQ(Waypoints.rows.back()[0].toLongLong(), c.next);
  }

  // The largest ID removed comes back to the next new waypoint.
  TableOfIDs({"3", "7"});
  EXPECT_EQ(WPTables::AddWPRow(), 8);
  WPTables::DeleteWPRow(WPTables::RowOfID(8));
  // With row 8 gone, 7 is the largest again, so 8 comes back.
  EXPECT_EQ(WPTables::AddWPRow(), 8);
}

TEST(WPTables, RowOfIDFindsTheFirstByNumberValue) {
  // Row 1's "5.0" matches 5 before row 2's "5" does.
  TableOfIDs({"2", "5.0", "5"});
  EXPECT_EQ(WPTables::RowOfID(5), 1);
  EXPECT_EQ(WPTables::RowOfID(2), 0);
  EXPECT_EQ(WPTables::RowOfID(6), -1);
  Waypoints.Clear();
  EXPECT_EQ(WPTables::RowOfID(5), -1);
}

TEST(WPTables, DeleteAndInsertMoveWholeRows) {
  TableOfIDs({"1", "2", "3"});
  const QStringList second = Waypoints.rows[1], third = Waypoints.rows[2];
  WPTables::DeleteWPRow(0);
  ASSERT_EQ(Waypoints.RowCount(), 2);
  EXPECT_EQ(Waypoints.rows[0], second);
  EXPECT_EQ(Waypoints.rows[1], third);
  WPTables::DeleteWPRow(1);  // the last row: the table only shrinks
  ASSERT_EQ(Waypoints.RowCount(), 1);
  EXPECT_EQ(Waypoints.rows[0], second);
  // Indexes outside the table leave it as it was.
  for (int outside : {-1, 1, 7}) WPTables::DeleteWPRow(outside);
  EXPECT_EQ(Waypoints.RowCount(), 1);

  TableOfIDs({"4", "9"});
  const QStringList a = Waypoints.rows[0], b = Waypoints.rows[1];
  // An index equal to the row count is refused with -1 rather than appending.
  EXPECT_EQ(WPTables::InsertWPRow(2), -1);
  EXPECT_EQ(WPTables::InsertWPRow(-1), -1);
  EXPECT_EQ(Waypoints.RowCount(), 2);
  // The new row takes 9 + 1 = 10 and goes before row 0.
  EXPECT_EQ(WPTables::InsertWPRow(0), 10);
  ASSERT_EQ(Waypoints.RowCount(), 3);
  EXPECT_EQ(Waypoints.rows[0][0], "10");
  for (int c = 1; c < 36; ++c) EXPECT_TRUE(Waypoints.rows[0][c].isEmpty()) << c;
  EXPECT_EQ(Waypoints.rows[1], a);
  EXPECT_EQ(Waypoints.rows[2], b);
  EXPECT_EQ(Names(), (QStringList{"", "r0", "r1"}));
}

// Icons and categories are read by their number value, truncated.
TEST(WPTables, IconAndCategoryCellsReadAsNumbers) {
  // Fills WPIcon and the category names that the lookups below read.
  FormatWPPresets();
  EXPECT_EQ(WPTables::IconPictures("10.0")[0], WPIcon[10][0]);
  EXPECT_EQ(WPTables::IconPictures("3.7")[0], WPIcon[3][0]);
  // An icon number past the table gives a null picture.
  EXPECT_TRUE(WPTables::IconPictures("25")[0].isNull());
  EXPECT_EQ(WPTables::CategoryName("3.0"), "Outlanding");
  EXPECT_EQ(WPTables::CategoryName("17.9"), "Intersection");
  EXPECT_EQ(WPTables::CategoryName("18"), "");
}
