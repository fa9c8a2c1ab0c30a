/*
 * Draws one waypoint row at zoom 0.5 on a white 200 x 200 chart and counts inked pixels where its
 * icon lands, expecting ink only when the on-chart and shown cells are both "1".
 */
#include <gtest/gtest.h>

#include "canvas/ImageView.h"
#include "state/Global_vars.h"

using namespace Global_vars;

// Shown, on-chart waypoints leave their icon on the composition; hidden or off-chart ones do not.
TEST(WaypointMarks, OnlyShownWaypointsOnTheChartAreDrawn) {
  FormatWPPresets();
  struct Case { const char* onChart; const char* shown; bool drawn; };
  const Case cases[] = {{"1", "1", true}, {"0", "1", false}, {"1", "0", false}};
  for (const Case& c : cases) {
    Waypoints.Clear();
    QStringList row;
    for (int i = 0; i < 36; ++i) row << QString();
    // With every label cell "0" nothing but the icon can ink the sampled box.
    for (int i = 12; i <= 22; ++i) row[i] = "0";  // no label
    row[23] = c.onChart;
    row[26] = c.shown;
    row[24] = "100";
    row[25] = "60";
    row[32] = "0";
    Waypoints.Append(row);
    scale_factor = 0.5;
    MapScaled = QImage(200, 200, QImage::Format_RGB32);
    MapScaled.fill(Qt::white);
    ImageView view;
    view.DrawWaypoints();
    int marked = 0;
    // Chart point (100, 60) at zoom 0.5 lands at (50, 30), the centre of this 20 x 20 box.
    for (int y = 20; y < 40; ++y)
      for (int x = 40; x < 60; ++x) marked += MapScaled.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(marked > 0, c.drawn) << c.onChart << c.shown;
    EXPECT_EQ(MapScaled.pixel(150, 150), qRgb(255, 255, 255));
  }
}
