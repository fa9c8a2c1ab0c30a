// Every frame type and a five-line label on a piece of the demo chart.
// Set TOVRIN_SCREENSHOT to a folder to get the picture for a look.
#include <gtest/gtest.h>

#include "LabelledWaypoint.h"
#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/WPTables.h"
#include "support/Shots.h"

using namespace Global_vars;

namespace {
int AddLabel(int x, int y, int frame) {
  return AddLabelledWaypoint(x, y, QStringLiteral("Frame %1").arg(frame), QString::number(frame), "45", "10",
                             QString::number(frame));
}
}  // namespace

TEST(LabelShot, FramesAndAFiveLineLabelOnTheChart) {
  const QImage chart = LoadPicture(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  ASSERT_FALSE(chart.isNull());
  map = chart.copy(1000, 500, 900, 420);
  FormatWPPresets();
  for (int f = 0; f <= 8; ++f) AddLabel(40 + (f % 5) * 170, 110 + (f / 5) * 140, f);
  const int five = AddLabel(560, 340, 3);
  auto set = [five](int c, const QString& v) { Waypoints.SetCell(five, c, v); };
  for (int c : {WPCol::ShowElevation, WPCol::ShowFreq, WPCol::ShowLat, WPCol::ShowLong, WPCol::ShowCategory,
                WPCol::ShowRunwayHeading, WPCol::ShowRunwayLength, WPCol::ShowDescription})
    set(c, "1");
  set(WPCol::Name, "Hollister");
  set(WPCol::Code, "3");
  set(WPCol::Elevation, "230");
  set(WPCol::Freq, "123.0");
  set(WPCol::Lat, "36.8933");
  set(WPCol::Long, "-121.41");
  set(WPCol::Category, "5");
  set(WPCol::RunwayHeading, "13");
  set(WPCol::RunwayLength, "6350");
  set(WPCol::Description, "Gliderport, tow from 31, fuel at the FBO");
  set(WPCol::LabelAngle, "300");
  set(WPCol::Frame, "4");

  scale_factor = 1.0;
  MapScaled = map.copy();
  ImageView view;
  view.DrawWaypoints();
  // Inside each box, by its right edge beside the text: the chart shows through where there is
  // no box (0, 8) or a hollow one (7), and is covered or tinted where there is one.
  for (int f = 0; f <= 8; ++f) {
    view.MakeWPText(f);
    view.GetWPBoxSize(f);
    const int cx = 40 + (f % 5) * 170 + view.WPTextX, cy = 110 + (f / 5) * 140 + view.WPTextY;
    const QPoint probe(cx + view.WPBoxWidth / 2 - 7, cy);
    EXPECT_EQ(MapScaled.pixel(probe) == map.pixel(probe), f == 0 || f == 7 || f == 8) << f;
  }
  ShotOf(MapScaled, "label-frames.png");
}
