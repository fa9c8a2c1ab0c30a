// A five-point task on the demo chart with a 20-knot wind and the heading lines on.
// Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <gtest/gtest.h>

#include "canvas/ImageView.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "support/Shots.h"

using namespace Global_vars;

TEST(TaskScreenshot, FivePointTaskOnTheDemoChart) {
  ASSERT_TRUE(map.load(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg")));
  FlightPresets();
  FormatTaskPresets();
  MapRez = 150;
  InchesPerNM = 9.26 / 63.5;
  wind_vel = 20;
  wind_dir = 250;
  Use_Triangle = true;
  const int pts[5][2] = {{420, 520}, {1350, 380}, {1750, 1150}, {1050, 1560}, {470, 1230}};
  for (const auto& p : pts) turnpoints.Append({"P", "", Numbers::Str(p[0]), Numbers::Str(p[1]), "0", "", ""});

  ImageView view;
  for (double zoom : {1.0, 0.5}) {
    scale_factor = zoom;
    MapScaled = map.scaled(int(map.width() * zoom), int(map.height() * zoom), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    view.DrawTask();
    for (int r = 1; r < 5; ++r) {
      EXPECT_GT(Numbers::Val(turnpoints.Cell(r, 5)), 14) << r;
      EXPECT_GT(Numbers::Val(turnpoints.Cell(r, 6)), 0) << r;
    }
    ShotOf(MapScaled, QStringLiteral("task-%1.png").arg(int(zoom * 100)));
  }
}
