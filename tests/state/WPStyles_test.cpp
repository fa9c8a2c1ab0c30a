/*
 * Tests the waypoint style tables (WPStyle, WPIcon, WPCatagoryList) and the WPTables helpers that
 * read styles and write them into Waypoints rows. FormatWPPresets rebuilds all three tables with
 * seven preset styles and drops any user style, so most tests call it first. The helpers build a
 * waypoint row and a user style whose cells hold distinct values, so a test can tell which columns
 * an operation copies and which it leaves alone.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

using namespace Global_vars;

namespace {
// A 36-column row with only the ID, name, category (7), style (27) and cells 30 and 31 set; the
// rest stay empty.
QStringList Waypoint(const QString& style, const QString& category) {
  QStringList r;
  for (int c = 0; c < 36; ++c) r << QString();
  r[0] = "1";
  r[1] = "Hollister";
  r[7] = category;
  r[27] = style;
  r[30] = "12";
  r[31] = "200";
  return r;
}
// Style columns 2 to 12 alternate, so even columns get "0" and odd ones "1"; columns 14 to 20 get
// values that differ from every preset. Returns the new row's index.
int AddUserStyle(const QString& id) {
  QStringList r = WPStyle.BlankRow();
  r[0] = id;
  r[1] = "Mine";
  r[13] = "1";
  for (int c = 2; c <= 12; ++c) r[c] = c % 2 ? "1" : "0";
  r[14] = "&h112233";
  r[15] = "11";
  r[16] = "99";
  r[17] = "99";
  r[18] = "22";
  r[19] = "7";
  r[20] = "&h445566";
  return WPStyle.Append(r);
}
}  // namespace

TEST(WPStyles, PresetsBuildTheThreeTables) {
  // A blank row and nine user styles, then the file marked unchanged, so that Changed() afterwards
  // shows the presets replaced them.
  WPStyle.Append(WPStyle.BlankRow());
  for (int i = 0; i < 9; ++i) AddUserStyle(QString::number(101 + i));
  FileUnchanged();
  FormatWPPresets();
  EXPECT_TRUE(Changed()) << "the user styles a save wrote are gone";
  ASSERT_EQ(WPStyle.RowCount(), 7);
  ASSERT_EQ(WPIcon.size(), 25u);
  ASSERT_EQ(WPCatagoryList.size(), 17);
  EXPECT_EQ(WPCatagoryList[0], "Normal");
  EXPECT_EQ(WPCatagoryList[16], "Intersection");
  const QStringList row0 = {"0", "No Style", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                            "0", "&h000000", "14", "30", "45", "10", "4", "&h38B7CD", "", "", "", ""};
  EXPECT_EQ(WPStyle.rows[0], row0);
  EXPECT_EQ(WPStyle.Cell(6, 1), "Control Point Only");
  EXPECT_EQ(WPStyle.Cell(6, 2), "0");
  EXPECT_EQ(WPStyle.Cell(6, 15), "13.5");
  EXPECT_EQ(WPStyle.Cell(6, 14), "&hFFFFFF");
  EXPECT_EQ(WPStyle.Cell(5, 16), "30");
  for (int r : {1, 2, 3, 4, 6}) {
    EXPECT_EQ(WPStyle.Cell(r, 16), "");
    EXPECT_EQ(WPStyle.Cell(r, 17), "");
  }
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(WPStyle.Cell(r, 0), QString::number(r));
    EXPECT_EQ(WPStyle.Cell(r, 13), "0");
    EXPECT_EQ(WPStyle.Cell(r, 4), "0");
  }
  // Style column 18 per preset row: rows 1 to 5 take icons 0, 1, 2, 3 and 9, and row 6 takes
  // icons[5], which is "11".
  const QStringList icons = {"0", "1", "2", "3", "9", "11"};
  for (int r = 1; r < 7; ++r)
    EXPECT_EQ(WPStyle.Cell(r, 18), icons[r == 6 ? 5 : r - 1]) << r;
  // Every icon row holds four pictures, masks in grey levels.
  for (size_t r = 0; r < WPIcon.size(); ++r)
    for (int c = 0; c < 4; ++c) {
      ASSERT_FALSE(WPIcon[r][size_t(c)].isNull()) << r << "," << c;
      // Columns 1 and 3, the masks, are 8-bit grey.
      if (c % 2) EXPECT_EQ(WPIcon[r][size_t(c)].format(), QImage::Format_Grayscale8);
    }
  // Rows 5 to 8 show rows 0 to 3 through a translucent mask.
  EXPECT_EQ(WPIcon[5][0], WPIcon[0][0]);
  EXPECT_NE(WPIcon[5][1], WPIcon[0][1]);
  const QImage& trans = WPIcon[5][1];
  // A grey level between 40 and 220, six pixels right of the middle of row 5's mask, is neither
  // clear (255) nor opaque (0).
  const int mid = qGray(trans.pixel(trans.width() / 2 + 6, trans.height() / 2));
  EXPECT_GT(mid, 40);
  EXPECT_LT(mid, 220);
  EXPECT_EQ(qGray(WPIcon[0][1].pixel(0, 0)), 255) << "a mask is clear in its corner";
  EXPECT_EQ(qGray(WPIcon[0][1].pixel(12, 12)), 0) << "and opaque in its middle";
  // Row 20 shows nothing until highlighted.
  EXPECT_EQ(WPIcon[20][1].pixel(12, 12), qRgb(255, 255, 255));

  // Running the presets a second time gives the same rows.
  const auto before = WPStyle.rows;
  FormatWPPresets();
  EXPECT_EQ(WPStyle.rows, before);
}

// Both erase functions mark the file changed and keep the column counts: 36 for Waypoints, 25 for
// WPStyle. Erasing waypoints also sets both WPFlag and WPFlag2 to -1.
TEST(WPStyles, EraseMarksTheDocumentChanged) {
  Waypoints.Append(Waypoints.BlankRow());
  AddUserStyle(QStringLiteral("101"));
  FileUnchanged();
  WPFlag = 3;
  WPFlag2 = 4;
  EraseWaypoints();
  EXPECT_TRUE(Changed());
  EXPECT_EQ(WPFlag, -1);
  EXPECT_EQ(WPFlag2, -1);
  EXPECT_EQ(Waypoints.columns, 36);
  FileUnchanged();
  EraseWPStyle();
  EXPECT_TRUE(Changed());
  EXPECT_TRUE(WPStyle.Empty());
  EXPECT_EQ(WPStyle.columns, 25);
}

// The next ID is one above the largest ID and at least 101. For example, "250" gives 251, while
// "99", "7.0", "-300", "abc" and "" give 101.
TEST(WPStyles, NewStyleIDsStartAbove100) {
  FormatWPPresets();
  EXPECT_EQ(WPTables::NextStyleID(), 101);
  AddUserStyle(QString::number(WPTables::NextStyleID()));
  EXPECT_EQ(WPTables::NextStyleID(), 102);
  AddUserStyle("250");
  EXPECT_EQ(WPTables::NextStyleID(), 251);
  // The largest ID is read as a whole number; below 100 it counts as 100.
  struct Case { const char* id; int next; };
  const Case cases[] = {{"99", 101}, {"100", 101}, {"250", 251}, {"250.5", 251}, {"abc", 101}, {"", 101},
                        {"-300", 101}, {"7.0", 101}};
  for (const Case& c : cases) {
    FormatWPPresets();
    AddUserStyle(c.id);
    EXPECT_EQ(WPTables::NextStyleID(), c.next) << c.id;
  }
}

TEST(WPStyles, NewStyleIDIsFreeWhenTheLargestIsTheLargestInteger) {
  // Nothing is above 2147483647: the new ID is the first above 100 that no style holds, as
  // the menus read IDs (whole numbers).
  struct Case { QStringList ids; int next; };
  // After 2147483647 the next ID takes the first free number above 100. With 101 and 102 held,
  // that is 103. In the last case 2147483646 still has room, so one above it is used.
  const Case cases[] = {
      {{"2147483647"}, 101},
      {{"2147483647", "101", "102"}, 103},
      {{"101", "99999999999"}, 102},  // a huge cell counts as the largest Integer
      {{"2147483647", "101.5"}, 102},
      {{"2147483646"}, 2147483647},
  };
  for (const Case& c : cases) {
    FormatWPPresets();
    for (const QString& id : c.ids) AddUserStyle(id);
    const int next = WPTables::NextStyleID();
    EXPECT_EQ(next, c.next) << c.ids.join(' ').toStdString();
    // Each ID is read back as a whole number, and none may equal the one returned.
    for (int r = 0; r < WPStyle.RowCount(); ++r)
      EXPECT_NE(Numbers::CInt(Numbers::Val(WPStyle.Cell(r, 0))), next) << c.ids.join(' ').toStdString();
  }
}

// IDs match by number, so "7.0" matches 7. A duplicate "120" gives the first of its rows, and
// "250.5" does not match 250. 99 is absent and gives -1, while preset 5 sits in row 5.
TEST(WPStyles, StyleRowComparesNumbers) {
  FormatWPPresets();
  const int seven = AddUserStyle("7.0");
  const int first = AddUserStyle("120");
  AddUserStyle("120");
  AddUserStyle("250.5");
  EXPECT_EQ(WPTables::StyleRow(5), 5);
  EXPECT_EQ(WPTables::StyleRow(7), seven);
  EXPECT_EQ(WPTables::StyleRow(120), first);
  EXPECT_EQ(WPTables::StyleRow(250), -1);
  EXPECT_EQ(WPTables::StyleRow(99), -1);
}

// WriteStyle overwrites columns 2 to 15 and 18 to 20 from the form. The cells set to "1" and "0"
// beforehand in 4 and 13 come out as "0" and "1". Columns 16, 17 and 21 keep "99", "99" and "x".
// Colours are written as "&h" plus upper-case RGB hex, for example 12 AB 0F. A row index of -1 or
// RowCount is refused.
TEST(WPStyles, WriterStoresTheFormsLook) {
  FormatWPPresets();
  const int s = AddUserStyle("101");
  WPStyle.SetCell(s, 4, "1");
  WPStyle.SetCell(s, 13, "0");
  WPStyle.SetCell(s, 21, "x");
  WPTables::StyleForm f;
  f.name = true;
  f.coordinates = true;
  f.type = true;
  f.description = true;
  f.textColor = QColor(0x12, 0xab, 0x0f);
  f.boxColor = QColor(255, 255, 255);
  f.textSize = "13.5";
  f.icon = 24;
  f.frame = 9;
  ASSERT_TRUE(WPTables::WriteStyle(s, "Ridge\tlift", f));
  const QStringList want = {"101", "Ridge\tlift", "1", "0", "0", "1", "1", "0", "1", "1", "1", "0", "1", "1",
                            "&h12AB0F", "13.5", "99", "99", "24", "9", "&hFFFFFF", "x", "", "", ""};
  EXPECT_EQ(WPStyle.rows[size_t(s)], want);
  EXPECT_FALSE(WPTables::WriteStyle(WPStyle.RowCount(), "None", f));
  EXPECT_FALSE(WPTables::WriteStyle(-1, "None", f));

  // A created style: the next ID, the look, nothing in 16, 17 and 21 to 24.
  f.textSize = "";
  // A created style goes after s with the next ID, 102. Its empty name and text size are stored as
  // given, and column 13 is "1".
  const int c = WPTables::CreateStyle("", f);
  EXPECT_EQ(c, s + 1);
  const QStringList& row = WPStyle.rows[size_t(c)];
  EXPECT_EQ(row[0], "102");
  EXPECT_EQ(row[1], "");
  EXPECT_EQ(row[13], "1");
  EXPECT_EQ(row[15], "");
  for (int col : {16, 17, 21, 22, 23, 24}) EXPECT_EQ(row[col], "") << col;
  EXPECT_EQ(WPTables::CreateStyle("Ridge\tlift", f), c + 1);
  EXPECT_EQ(WPStyle.Cell(c + 1, 0), "103");
}

// Styles "101", "101.0" and the second "101" (rows 0, 2 and 5) match, so three rows are restyled.
// "101.5", "5" and "0" do not match. Column 29 takes the style's text size from column 15, and
// cells 30 and 31 keep their values. An ID held by no style restyles nothing.
TEST(WPStyles, ReapplyReachesEveryWaypointOfTheStyle) {
  FormatWPPresets();
  const int s = AddUserStyle("101");
  Waypoints.Clear();
  const char* styles[] = {"101", "5", "101.0", "0", "101.5", "101"};
  for (const char* st : styles) Waypoints.Append(Waypoint(st, "1"));
  Waypoints.SetCell(5, 23, "0");  // off the map, and still restyled
  WPStyle.SetCell(s, 15, "9.5");
  const auto before = Waypoints.rows;
  EXPECT_EQ(WPTables::ReapplyStyle(101), 3);
  for (int r : {0, 2, 5}) {
    EXPECT_EQ(Waypoints.Cell(r, 29), "9.5") << r;
    EXPECT_EQ(Waypoints.Cell(r, 27), "101") << r;
    EXPECT_EQ(Waypoints.Cell(r, 30), "12") << r;
    EXPECT_EQ(Waypoints.Cell(r, 31), "200") << r;
  }
  for (int r : {1, 3, 4}) EXPECT_EQ(Waypoints.rows[size_t(r)], before[size_t(r)]) << r;
  EXPECT_EQ(WPTables::ReapplyStyle(777), 0);
}

// Style columns 2 to 12 land ten columns on, in 12 to 22. Style columns 14, 15, 18, 19 and 20 land
// in 28, 29, 32, 33 and 34, and column 27 gets the ID. An unknown ID (77) or a row past the
// one-row table (5) returns false.
TEST(WPStyles, ApplyStyleCopiesOnlyTheLabelColumns) {
  FormatWPPresets();
  const int s = AddUserStyle("101");
  Waypoints.Append(Waypoint("0", "3"));
  const QStringList before = Waypoints.rows[0];
  ASSERT_TRUE(WPTables::ApplyStyle(0, 101));
  const QStringList& w = Waypoints.rows[0];
  for (int c = 2; c <= 12; ++c) EXPECT_EQ(w[c + 10], WPStyle.Cell(s, c)) << c;
  EXPECT_EQ(w[27], "101");
  EXPECT_EQ(w[28], "&h112233");
  EXPECT_EQ(w[29], "11");
  EXPECT_EQ(w[32], "22");
  EXPECT_EQ(w[33], "7");
  EXPECT_EQ(w[34], "&h445566");
  for (int c : {0, 1, 7, 23, 24, 25, 26, 30, 31, 35}) EXPECT_EQ(w[c], before[c]) << c;
  EXPECT_FALSE(WPTables::ApplyStyle(0, 77));
  EXPECT_FALSE(WPTables::ApplyStyle(5, 0));
}

// A style that names no style (102) becomes "0". A category outside 1 to 17, or an empty one,
// becomes "1". "abc" reads as 0, which is No Style, so it stays. RepairWaypoint returns whether
// any cell changed.
TEST(WPStyles, ListRepairsStyleAndCategory) {
  FormatWPPresets();
  AddUserStyle("101");
  struct Case { const char* style; const char* category; const char* wantStyle; const char* wantCategory; bool repaired; };
  const Case cases[] = {
      {"101", "17", "101", "17", false}, {"6", "1", "6", "1", false},  {"102", "5", "0", "5", true},
      {"", "0", "", "1", true},          {"abc", "18", "abc", "1", true}, {"3", "-2", "3", "1", true},
      // Cells are read as numbers: text without one reads 0, the style "No Style".
      {"6.0", "3.0", "6.0", "3.0", false}, {"101.9", "17.5", "101.9", "17.5", false},
      {"6.5abc", " 4", "6.5abc", " 4", false},
  };
  for (const Case& c : cases) {
    Waypoints.Clear();
    Waypoints.Append(Waypoint(c.style, c.category));
    EXPECT_EQ(WPTables::RepairWaypoint(0), c.repaired) << c.style << "/" << c.category;
    EXPECT_EQ(Waypoints.Cell(0, 27), c.wantStyle);
    EXPECT_EQ(Waypoints.Cell(0, 7), c.wantCategory);
  }
}

// Categories are numbered 1 to 17 and icons 0 to 24. A number outside those ranges gives an empty
// name or null pictures instead of an index past the end.
TEST(WPStyles, OutOfRangeNumbersNeverIndexPastTheTables) {
  FormatWPPresets();
  EXPECT_EQ(WPTables::CategoryName("1"), "Normal");
  EXPECT_EQ(WPTables::CategoryName("17"), "Intersection");
  EXPECT_EQ(WPTables::CategoryName("18"), "");
  EXPECT_EQ(WPTables::CategoryName("0"), "");
  EXPECT_EQ(WPTables::CategoryName("x"), "");
  EXPECT_EQ(WPTables::IconPictures("24")[0], WPIcon[24][0]);
  EXPECT_TRUE(WPTables::IconPictures("25")[0].isNull());
  EXPECT_TRUE(WPTables::IconPictures("-1")[0].isNull());
  EXPECT_EQ(WPTables::IconPictures("")[0], WPIcon[0][0]);  // empty text reads as 0
}
