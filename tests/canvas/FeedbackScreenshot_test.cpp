// The loupe over the demo chart at zoom 0.5, in the real main window.
// Set TOVRIN_SCREENSHOT to a folder to get the picture for a look.
#include <gtest/gtest.h>

#include <QTest>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/CustomScrollBar.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;
using Numbers::CInt;

TEST(FeedbackScreenshot, LoupeOverHollisterOnTheDemoChart) {
  doctest::ChartFolder folder;
  ASSERT_TRUE(OpenDemoChart(folder.chart));
  MainWindow& m = MainWindow::instance();
  m.ScaleTo(0.5);
  ImageView& v = *m.ImageView1;
  v.VertScrollbar->setValue(300);
  G::landouts = {1258, 1063, 230, 859, 1005, 160};
  G::RebuildMap();
  m.SwitchToTool(QStringLiteral("Lupe"));

  // The loupe tool's press at Hollister's landout, then a drag by (+30, -10).
  const double sf = G::scale_factor;
  const QPoint press(CInt((1258 - G::dX) * sf), CInt((1063 - G::dY) * sf));
  G::LastX = press.x();
  G::LastY = press.y();
  G::lupeon = true;
  v.DrawLupe(press.x(), press.y());
  G::lupeon = false;
  const QPoint to = press + QPoint(30, -10);
  v.AutoPan(to.x(), to.y());
  v.DrawLupe(to.x(), to.y());
  EXPECT_EQ(v.LupePatchRect, QRect(press.x() - 100, to.y() - 100, 230, 210));
  EXPECT_EQ(v.cursor().shape(), Qt::BlankCursor);

  const QImage shot = v.grab().toImage();
  // The bare chart at one screen pixel per chart pixel under the pointer; the rings stay outside.
  const int px = CInt(to.x() / sf + G::dX), py = CInt(to.y() / sf + G::dY);
  EXPECT_EQ(shot.pixel(to), G::map.pixel(px, py));
  EXPECT_EQ(shot.pixel(to + QPoint(40, 25)), G::map.pixel(px + 40, py + 25));
  EXPECT_LT(qGray(shot.pixel(to.x() - 99, to.y())), 80);  // the rim
  Shot("loupe.png");

  // The release's refresh paints the loupe away and gives the pointer back.
  v.Refresh(false);
  EXPECT_NE(v.cursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(v.grab().toImage().pixel(to), G::MapScaled.pixel(to + QPoint(CInt(G::dX * sf), CInt(G::dY * sf))));
}
