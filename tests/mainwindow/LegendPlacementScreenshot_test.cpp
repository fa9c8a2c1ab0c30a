// The legend placed through Locate on the demo plan, in the real main window, through the
// canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QTest>

#include "mainwindow/LegendWindow.h"
#include "state/Services.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;

// At 75 % scrolled to (300, 600), canvas (x, y) shows chart (x / 0.75 + 300, y / 0.75 + 600).
TEST_F(DemoPlanOnScreen, LegendOutlineFollowsThePointerAndTheLegendLandsAtTheRelease) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  m.ScaleTo(0.75);
  Services::SetScrollValues(300, 600);
  ASSERT_EQ(G::dX, 300);
  ASSERT_EQ(G::dY, 600);
  m.SelectTask();
  m.SelectInsert();
  LegendWindow::instance().PushButton1_Action();  // Locate
  ASSERT_EQ(G::DrawMode, 6);
  G::FileUnchanged();
  ASSERT_TRUE(v.MouseDown(201, 198));
  v.MouseDrag(300, 260);
  v.MouseDrag(342, 279);
  ShotOf(m, "legend-place.png");
  v.MouseUp(342, 279);
  // Canvas (342, 279) is chart (456 + 300, 372 + 600).
  EXPECT_EQ(G::legendLeft, 756);
  EXPECT_EQ(G::LegendTop, 972);
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(G::DrawMode, 3);
  EXPECT_EQ(G::CursorType, "insert");
  ShotOf(m, "legend-done.png");
}
