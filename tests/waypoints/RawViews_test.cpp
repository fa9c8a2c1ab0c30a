// The raw views of the waypoint and style tables.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/Tovrin.h"
#include "state/Global_vars.h"
#include "waypoints/ViewWPData.h"

using namespace Global_vars;

namespace {
// Fills columns 0 to 35 with "id.column", so every cell is distinct: row "2" holds "2.5" in column
// 5. It then puts the ID in column 0 and the on-map flag in column 23. The blank row must have at
// least 36 cells.
QStringList Row(const QString& id, const QString& onMap) {
  QStringList r = Waypoints.BlankRow();
  for (int c = 0; c < 36; ++c) r[c] = QStringLiteral("%1.%2").arg(id).arg(c);
  r[0] = id;
  r[23] = onMap;
  return r;
}
// Compares the view against the table row by row and column by column. It stops at the first
// mismatch and prints its row and column.
void ExpectShows(const ViewWPData& v) {
  ASSERT_EQ(v.RowCount(), Waypoints.RowCount());
  for (int r = 0; r < Waypoints.RowCount(); ++r)
    for (int c = 0; c < 36; ++c) ASSERT_EQ(v.CellText(r, c), Waypoints.Cell(r, c)) << r << "," << c;
}
// Flushes the deferred deletes right after closing, so a window deleted on close is already gone
// when existing() is asked next.
void CloseNow(QWidget* w) {
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

// Run from the start values: no waypoints, no styles, and boundaries of 0, which show as
// "00:00:00".
TEST(RawViews, EmptyTablesGiveEmptyViews) {
  ViewWPData& v = ViewWPData::instance();
  EXPECT_EQ(v.RowCount(), 0);
  EXPECT_EQ(v.windowTitle(), "Raw waypoint Data");
  EXPECT_EQ(v.size(), QSize(1090, 474));
  EXPECT_EQ(v.north->text(), "00:00:00");
  EXPECT_EQ(v.PushButton1->text(), "Refresh");
  ViewWPStyles& s = ViewWPStyles::instance();
  EXPECT_EQ(s.Text(), "");
  EXPECT_EQ(s.EditField1->toPlainText(), "");
  EXPECT_EQ(s.windowTitle(), "Raw WPStyle data");
}

TEST(RawViews, RefreshShowsEveryRowAsStoredInTableOrder) {
  Waypoints.Append(Row("1", "1"));
  Waypoints.Append(Row("2", "0"));
  // Decimal degrees show as degrees, minutes and seconds: 37.5 gives 37:30:00, and -120.75 gives
  // -120:45:00, with the sign kept on the degrees.
  Map_Boundary_North = 37.5;
  Map_Boundary_South = 36.25;
  Map_Boundary_West = -122.5;
  Map_Boundary_East = -120.75;
  ViewWPData& v = ViewWPData::instance();
  ExpectShows(v);
  EXPECT_EQ(v.CellText(1, 23), "0");  // off the chart, listed all the same
  EXPECT_EQ(v.north->text(), "37:30:00");
  EXPECT_EQ(v.south->text(), "36:15:00");
  EXPECT_EQ(v.west->text(), "-122:30:00");
  EXPECT_EQ(v.east->text(), "-120:45:00");

  // Adding, removing and editing rows changes the table only; the view keeps its copy until
  // Refresh fills it again.
  Waypoints.Append(Row("3", "1"));
  Waypoints.RemoveRow(0);
  Waypoints.rows[0][11] = "edited, \"quoted\"";
  EXPECT_EQ(v.RowCount(), 2);  // as at the last fill
  EXPECT_EQ(v.CellText(0, 0), "1");
  QTest::mouseClick(v.PushButton1, Qt::LeftButton);
  ExpectShows(v);
  EXPECT_EQ(v.CellText(0, 11), "edited, \"quoted\"");

  // The Window handlers reach the one window and show it.
  Tovrin::instance().WindowWaypointsraw();
  EXPECT_EQ(ViewWPData::existing(), &v);
  EXPECT_TRUE(v.isVisible());
}

TEST(RawViews, StyleTextIsOneQuotedLinePerStyleBuiltWhenMade) {
  FormatWPPresets();
  Tovrin::instance().WindowWPStylesRaw();
  ViewWPStyles* s = ViewWPStyles::existing();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  const QString text = s->Text();
  ASSERT_TRUE(text.endsWith(QChar(13)));
  const QStringList lines = text.split(QChar(13));
  // Splitting on the trailing carriage return leaves one empty last piece after the seven style
  // lines.
  ASSERT_EQ(lines.size(), 8);  // seven styles and the empty end
  for (int i = 0; i < 7; ++i) {
    // 25 fields, each between two quotes and separated by 24 commas.
    EXPECT_EQ(lines[i].count('"'), 50) << i;
    EXPECT_EQ(lines[i].count(','), 24) << i;
  }
  EXPECT_TRUE(lines[0].startsWith(R"("0","No Style","1","1","0")"));
  EXPECT_TRUE(lines[0].endsWith(R"("&h38B7CD","","","","")"));
  EXPECT_EQ(s->EditField1->toPlainText().split('\n').size(), 8);

  // Kept until the window is made again.
  WPStyle.rows[1][1] = "Landable, approved";
  // A second open reuses the open window, so its text stays as built before the edit.
  Tovrin::instance().WindowWPStylesRaw();
  EXPECT_EQ(ViewWPStyles::existing()->Text(), text);
  CloseNow(s);
  EXPECT_EQ(ViewWPStyles::existing(), nullptr);
  const QStringList again = ViewWPStyles::instance().Text().split(QChar(13));
  // Once the window is made anew, the text is rebuilt. The comma inside the new quoted name raises
  // the count from 24 to 25.
  EXPECT_EQ(again[1].count(','), 25);
  EXPECT_TRUE(again[1].startsWith(R"("1","Landable, approved",)"));
}
