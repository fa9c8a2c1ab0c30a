// The demo chart with the legend placed through Locate, in the real main window.
// Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/CustomScrollBar.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;
using Numbers::CInt;

TEST(LegendScreenshot, DemoChartWithTheLegendPlacedThroughLocate) {
  doctest::ChartFolder folder;
  ASSERT_TRUE(OpenDemoChart(folder.chart));
  MainWindow& m = MainWindow::instance();
  m.ScaleTo(0.5);
  ImageView& v = *m.ImageView1;
  v.VertScrollbar->setValue(v.VertScrollbar->maximum());
  G::landouts = {1258, 1063, 230, 859, 1005, 160};
  G::RebuildMap();

  // Setting up the legend in its palette and pressing Locate.
  LegendWindow& lw = LegendWindow::instance();
  lw.show();
  lw.mapTitlefield->setText(QStringLiteral("Hollister Valley 300 km"));
  lw.authorfield->setText(QStringLiteral("A. Pilot"));
  const int layer = G::DrawMode;
  const QString tool = G::CursorType;
  lw.PushButton1->click();
  EXPECT_EQ(G::DrawMode, 6);
  EXPECT_EQ(G::CursorType, "print");
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(LegendWindow::existing(), nullptr);
  Shot(QStringLiteral("legend-1-locate.png"));

  // The placement on the canvas: press on the outline, drag it into the ocean, release.
  const double sf = G::scale_factor;
  G::LastX = CInt((G::legendLeft - G::dX) * sf);
  G::LastY = CInt((G::LegendTop - G::dY) * sf);
  v.Refresh(false);
  v.DrawLegendRect(G::LastX, G::LastY);
  const QPoint drop(CInt((80 - G::dX) * sf), CInt((1500 - G::dY) * sf));
  v.AutoPan(drop.x(), drop.y());
  v.Refresh(false);
  v.DrawLegendRect(drop.x(), drop.y());
  G::LastX = drop.x();
  G::LastY = drop.y();
  Shot(QStringLiteral("legend-2-placing.png"));

  G::legendLeft = CInt(drop.x() / sf + G::dX);
  G::LegendTop = CInt(drop.y() / sf + G::dY);
  G::DrawMode = G::lastmode;
  G::CursorType = G::LastCursor;
  m.UpdateLegend();
  G::Graphics_Changed = true;
  v.Refresh(false);
  Shot(QStringLiteral("legend-3-placed.png"));

  EXPECT_EQ(G::DrawMode, layer);
  EXPECT_EQ(G::CursorType, tool);
  EXPECT_NEAR(G::legendLeft, 80, 1);  // whole canvas pixels at zoom 0.5
  EXPECT_NEAR(G::LegendTop, 1500, 1);
  // The legend is composited: its fill in the left margin, its frame at its left edge.
  const QColor fill = G::MapScaled.pixelColor(CInt((G::legendLeft + 15) * sf), CInt((G::LegendTop + 200) * sf));
  EXPECT_NEAR(fill.red(), 250, 3);
  EXPECT_NEAR(fill.green(), 250, 3);
  EXPECT_NEAR(fill.blue(), 250, 3);
  EXPECT_LT(qGray(G::MapScaled.pixel(CInt(G::legendLeft * sf), CInt((G::LegendTop + 200) * sf))), 60);
  EXPECT_EQ(G::MapFileName, "Monterey_Bay.jpg");
}
