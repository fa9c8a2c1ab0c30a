// The legend placed through Locate on the demo plan, in the real main window, through the
// canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QTest>

#include "mainwindow/LegendWindow.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;
using Numbers::CInt;

TEST_F(DemoPlanOnScreen, LegendOutlineFollowsThePointerAndTheLegendLandsAtTheRelease) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  m.SelectTask();
  const int layer = G::DrawMode;
  const QString tool = G::CursorType;
  LegendWindow::instance().PushButton1_Action();  // Locate
  ASSERT_EQ(G::DrawMode, 6);
  ASSERT_TRUE(v.MouseDown(200, 200));
  v.MouseDrag(300, 260);
  v.MouseDrag(340, 280);
  ShotOf(m, "legend-place.png");
  v.MouseUp(340, 280);
  EXPECT_EQ(G::legendLeft, CInt(340 / G::scale_factor + G::dX));
  EXPECT_EQ(G::LegendTop, CInt(280 / G::scale_factor + G::dY));
  EXPECT_EQ(G::DrawMode, layer);
  EXPECT_EQ(G::CursorType, tool);
  ShotOf(m, "legend-done.png");
}
