// A waypoint added on the demo plan's chart and moved onto a landout, in the real main window,
// through the canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QTest>

#include "canvas/ChartPoints.h"
#include "state/WPTables.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;
using Numbers::CInt;

TEST_F(DemoPlanOnScreen, WaypointAddedOnTheChartAndMovedOntoALandout) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  const int before = G::Waypoints.RowCount();
  m.SelectWP();
  m.SelectPointer();
  // A landout on the canvas to move the new waypoint onto. Each of the demo plan's landouts
  // has a waypoint already, so the Add goes to the free chart beside it.
  int k = -1;
  QPoint second;
  for (size_t i = 0; k < 0 && i + 2 < G::landouts.size(); i += 3) {
    second = OnCanvas(G::landouts[i], G::landouts[i + 1]);
    if (QRect(150, 150, v.width() - 300, v.height() - 300).contains(second)) k = int(i);
  }
  ASSERT_GE(k, 0);
  QPoint first;
  bool free = false;
  for (const QPoint d : {QPoint(-120, -90), QPoint(120, -90), QPoint(-120, 90), QPoint(120, 90)}) {
    first = second + d;
    v.MouseMove(first.x(), first.y());
    if ((free = G::LFlag == -1 && G::TPFlag == -1 && G::WPFlag == -1)) break;
  }
  ASSERT_TRUE(free);
  EXPECT_FALSE(v.MouseDown(first.x(), first.y()));
  ASSERT_EQ(G::Waypoints.RowCount(), before + 1);
  const int row = before;
  const QPointF at = ChartPoints::ChartPoint(first.x(), first.y());
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), QString::number(CInt(at.x())));
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), "0");
  WPEditor* editor = WPEditor::existing();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  v.Refresh(false);
  ShotOf(m, "wp-add.png");
  ShotOf(*editor, "wp-add-editor.png");

  // Move it onto the landout, mid-drag over it.
  m.SelectMove();
  v.MouseMove(first.x(), first.y());
  ASSERT_EQ(G::WPFlag, row);
  ASSERT_TRUE(v.MouseDown(first.x(), first.y()));
  const QPoint mid = (first + second) / 2;
  v.MouseDrag(mid.x(), mid.y());
  v.MouseDrag(second.x() + 4, second.y() + 3);
  EXPECT_EQ(G::LFlag2, k);
  ShotOf(m, "wp-move.png");
  v.MouseUp(second.x() + 4, second.y() + 3);
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), QString::number(G::landouts[size_t(k)]));
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), QString::number(G::landouts[size_t(k) + 2]));
  EXPECT_TRUE(G::changed);
}
