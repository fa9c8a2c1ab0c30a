// A waypoint added on the demo plan's chart and moved onto a landout, in the real main window,
// through the canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "state/Services.h"
#include "state/WPTables.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;

// At 75 % scrolled to (300, 600), canvas (x, y) shows chart (x / 0.75 + 300, y / 0.75 + 600).
TEST_F(DemoPlanOnScreen, WaypointAddedOnTheChartAndMovedOntoALandout) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  m.ScaleTo(0.75);
  Services::SetScrollValues(300, 600);
  ASSERT_EQ(G::scale_factor, 0.75);
  ASSERT_EQ(G::dX, 300);
  ASSERT_EQ(G::dY, 600);
  // The demo plan's fifth landout: chart (1333, 1089), 380 ft.
  const int k = 12;
  ASSERT_GE(G::landouts.size(), size_t(k + 3));
  ASSERT_EQ(std::vector<int>(G::landouts.begin() + k, G::landouts.begin() + k + 3), (std::vector<int>{1333, 1089, 380}));
  const int before = G::Waypoints.RowCount();
  m.SelectWP();
  m.SelectPointer();

  // Canvas (681, 429) is chart (908 + 300, 572 + 600): free chart, nothing within reach.
  v.MouseMove(681, 429);
  ASSERT_EQ(G::LFlag, -1);
  ASSERT_EQ(G::TPFlag, -1);
  ASSERT_EQ(G::WPFlag, -1);
  EXPECT_FALSE(v.MouseDown(681, 429));
  ASSERT_EQ(G::Waypoints.RowCount(), before + 1);
  const int row = before;
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), "1208");
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapY), "1172");
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), "0");
  WPEditor* editor = WPEditor::existing();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  v.Refresh(false);
  ShotOf(m, "wp-add.png");
  ShotOf(*editor, "wp-add-editor.png");

  // Move it onto the landout, mid-drag over it: canvas (777, 369) is chart (1036 + 300,
  // 492 + 600), 3 right of and 3 below the landout.
  m.SelectMove();
  v.MouseMove(681, 429);
  ASSERT_EQ(G::WPFlag, row);
  ASSERT_TRUE(v.MouseDown(681, 429));
  v.MouseDrag(729, 399);
  EXPECT_EQ(G::LFlag2, -1) << "chart (1272, 1132): nothing within reach";
  v.MouseDrag(777, 369);
  EXPECT_EQ(G::LFlag2, k);
  ShotOf(m, "wp-move.png");
  v.MouseUp(777, 369);
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), "1333");
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapY), "1089");
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), "380");
  EXPECT_TRUE(G::Changed());
}
