// The figures of a task leg: distance, speed, wind, correction, heading, duration
// and the texts and points of its labels.
#include <gtest/gtest.h>

#include <optional>

#include "canvas/LegFigures.h"
#include "state/Numbers.h"

using LegFigures::Compute;
using LegFigures::Leg;
using LegFigures::Settings;

namespace {

// The presets: 150 dpi at 0.1435 in/NM, cruise 70 kt, best glide 50 kt, circling 0.2.
Settings Presets() {
  Settings s;
  s.pxPerNM = 150 * 0.1435;
  s.airspeed = 50;
  s.cruiseSpeed = 70;
  s.circleRatio = 0.2;
  s.lineThick = 6;
  return s;
}

struct Case {
  const char* name;
  int x1, y1, x2, y2;
  int windVel, windDir;
  bool bestGlide, circling;
  int airspeed;
  // Expected.
  double dist;
  int speed;
  int course;
  const char* windText;         // nullptr: no wind
  std::optional<double> corr;   // nullopt: no heading
  // The expected heading is course minus corr: 90 − 16.60 = 73.40, and 10 − (−5.61) = 15.61.
  double heading;
  const char* headingText;
  // The rows expect the heading line on the sloped legs that have a heading, and not on the
  // horizontal ones.
  bool headingLine;
  const char* durText;          // "--:--": no duration
  bool labels;
};

// Wind 20 kt from 0 on course 90 is all crosswind, so along is 0 and the correction is asin(20 /
// 70) = 16.60°. From 270 it is 20 kt of tailwind, so ground speed is 90 and 23.2 / 90 h = 15.5 min
// shows 0:15. From 90 the ground speed is 50 and 27.8 min shows 0:27.
const Case kCases[] = {
    // The worked 500-pixel leg.
    {"worked leg", 1000, 800, 1500, 800, 0, 0, false, false, 50, 23.2, 70, 90, nullptr, std::nullopt, 0, "", false,
     "0:19", true},
    {"worked leg, 20 kt from 0", 1000, 800, 1500, 800, 20, 0, false, false, 50, 23.2, 70, 90, "Tlwnd: 0 kts ",
     16.60, 73.40, "Tlwnd: 0 kts -Fly: 73 Deg", false /* horizontal */, "0:19", true},
    {"worked leg, 20 kt from 270 (tail)", 1000, 800, 1500, 800, 20, 270, false, false, 50, 23.2, 70, 90,
     "Tlwnd: 20 kts ", 0.0, 90.0, "Tlwnd: 20 kts -Fly: 90 Deg", false, "0:15", true},
    {"worked leg, 20 kt from 90 (head)", 1000, 800, 1500, 800, 20, 90, false, false, 50, 23.2, 70, 90,
     "Hdwnd: 20 kts ", 0.0, 90.0, "Hdwnd: 20 kts -Fly: 90 Deg", false, "0:27", true},
    {"course 10, 20 kt from 170", 1000, 1000, 1053, 699, 20, 170, false, false, 50, 14.2, 70, 10, "Tlwnd: 18 kts ",
     -5.61, 15.61, "Tlwnd: 18 kts -Fly: 15 Deg", true, "0:09", true},
    {"course 3, 20 kt from 273", 1000, 1000, 1019, 637, 20, 273, false, false, 50, 16.9, 70, 3, "Tlwnd: 0 kts ",
     16.60, 346.40, "Tlwnd: 0 kts -Fly: 346 Deg", true, "0:14", true},
    // Label threshold: 301 px is 14.0 NM, 304 px 14.1 NM.
    {"14.0 NM", 0, 0, 301, 0, 0, 0, false, false, 50, 14.0, 70, 90, nullptr, std::nullopt, 0, "", false, "0:12",
     false},
    {"14.1 NM", 0, 0, 304, 0, 0, 0, false, false, 50, 14.1, 70, 90, nullptr, std::nullopt, 0, "", false, "0:12",
     true},
    // Speed switches.
    {"best glide and circling", 0, 0, 304, 0, 0, 0, true, true, 52, 14.1, 41, 90, nullptr, std::nullopt, 0, "",
     false, "0:20", true},
    {"best glide", 0, 0, 304, 0, 0, 0, true, false, 52, 14.1, 52, 90, nullptr, std::nullopt, 0, "", false, "0:16",
     true},
    {"circling at cruise", 0, 0, 304, 0, 0, 0, false, true, 50, 14.1, 56, 90, nullptr, std::nullopt, 0, "", false,
     "0:15", true},
    // The start row: a leg of length 0.
    {"start row", 400, 300, 400, 300, 20, 45, false, false, 50, 0.0, 70, 180, "Tlwnd: 14 kts ", 11.66, 168.34,
     "Tlwnd: 14 kts -Fly: 168 Deg", false, "0:00", false},
    // Mends: a headwind at or above the speed leaves no duration...
    {"headwind equals speed", 1000, 800, 1500, 800, 70, 90, false, false, 50, 23.2, 70, 90, "Hdwnd: 70 kts ", 0.0,
     90.0, "Hdwnd: 70 kts -Fly: 90 Deg", false, "--:--", true},
    {"headwind above speed", 1000, 800, 1500, 800, 45, 90, true, true, 50, 23.2, 40, 90, "Hdwnd: 45 kts ", 0.0,
     90.0, "Hdwnd: 45 kts -Fly: 90 Deg", false, "--:--", true},
    // ...and a crosswind that reaches the speed leaves no heading, keeping the rest.
    {"crosswind above speed", 1000, 1000, 1053, 699, 45, 280, true, true, 50, 14.2, 40, 10, "Tlwnd: 0 kts ",
     std::nullopt, 0, "", false, "0:21", true},
    {"speed 0", 1000, 1000, 1053, 699, 20, 280, true, false, 0, 14.2, 0, 10, "Tlwnd: 0 kts ", std::nullopt, 0, "",
     false, "--:--", true},
};

}  // namespace

// Each row starts from fresh Presets, so one row's wind or switches never reach the next.
TEST(TaskLegFigures, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Settings s = Presets();
    s.windVel = c.windVel;
    s.windDir = c.windDir;
    s.useBestGlide = c.bestGlide;
    s.useCircling = c.circling;
    s.airspeed = c.airspeed;
    const Leg g = Compute(c.x1, c.y1, c.x2, c.y2, s);

    // dist is compared exactly, so Compute rounds it to tenths. 301 px is 13.98 NM and must equal
    // 14.0, which is not above the label threshold, while 304 px gives 14.1 and gets labels.
    EXPECT_DOUBLE_EQ(g.dist, c.dist);
    EXPECT_EQ(g.distCell, Numbers::Str(c.dist));
    EXPECT_EQ(g.speed, c.speed);
    EXPECT_EQ(g.course, c.course);
    EXPECT_EQ(g.windy, c.windText != nullptr);
    if (c.windText) EXPECT_EQ(g.windText, c.windText);
    EXPECT_EQ(g.hasHeading, c.corr.has_value());
    if (c.corr) {
      EXPECT_NEAR(g.corr, *c.corr, 0.01);
      EXPECT_NEAR(g.heading, c.heading, 0.01);
      EXPECT_EQ(g.headingText, c.headingText);
    }
    EXPECT_EQ(g.headingLineDue, c.headingLine);
    EXPECT_EQ(g.durationText, c.durText);
    const bool hasDuration = QString(c.durText) != "--:--";
    EXPECT_EQ(g.hasDuration, hasDuration);
    if (hasDuration) {
      // along is the headwind component, so ground speed is speed minus along: on the tailwind row
      // along is −20 and ground speed is 90. The duration cell must read back through Numbers::Val
      // to the same double.
      const double ground = c.speed - g.along;
      EXPECT_DOUBLE_EQ(g.duration, c.dist / ground);
      EXPECT_EQ(g.durationCell, Numbers::Str(c.dist / ground));
      EXPECT_DOUBLE_EQ(Numbers::Val(g.durationCell), g.duration);
    } else {
      // Rows without a duration leave the cell empty rather than writing a number.
      EXPECT_TRUE(g.durationCell.isEmpty());
    }
    EXPECT_EQ(g.labelsDue, c.labels);
    // The label texts are built even when labelsDue is false, with "--:--" standing for a missing
    // duration.
    EXPECT_EQ(g.distLabel, "Dist: " + Numbers::Str(c.dist) + " nm   Dur: " + c.durText);
    EXPECT_EQ(g.courseLabel, "True heading: " + QString::number(c.course) + " Deg.");
  }
}

TEST(TaskLegFigures, WorkedLegLabelsStandAboveAndBelowTheMidPoint) {
  // The labels sit at the leg's midpoint (1250, 800). The distance text is int(6 + 6 / 4) = 7 px
  // above it and the course text is 23 px below it.
  const Leg g = Compute(1000, 800, 1500, 800, Presets());
  EXPECT_EQ(g.distLabel, "Dist: 23.2 nm   Dur: 0:19");
  EXPECT_EQ(g.courseLabel, "True heading: 90 Deg.");
  EXPECT_EQ(g.durationCell, Numbers::Str(23.2 / 70));
  EXPECT_EQ(g.mid, QPoint(1250, 800));
  EXPECT_EQ(g.labelRot, 0);
  EXPECT_EQ(g.distLabelPoint, QPoint(1250, 793));
  EXPECT_EQ(g.courseLabelPoint, QPoint(1250, 823));

  // Flown the other way the labels still read left to right, on the same sides.
  const Leg back = Compute(1500, 800, 1000, 800, Presets());
  EXPECT_EQ(back.labelRot, 0);
  EXPECT_EQ(back.course, 270);
  EXPECT_EQ(back.distLabelPoint, QPoint(1250, 793));

  // Thicker lines push the labels out: offset int(6 + t/4).
  Settings thick = Presets();
  // With lines of 25 the offset is int(6 + 6.25) = 12, so the label moves up to y = 800 − 12 =
  // 788.
  thick.lineThick = 25;
  EXPECT_EQ(Compute(1000, 800, 1500, 800, thick).distLabelPoint, QPoint(1250, 788));
}

TEST(TaskLegFigures, LabelsStayUprightOnEverySlope) {
  struct {
    int x2, y2, rot;
  } const legs[] = {{500, 500, 44}, {-500, 500, -44}, {500, -500, -44}, {-500, -500, 44},
                    {0, 500, -89},  {0, -500, 89},    {30, 500, 86}};
  // A leg and its reverse share a rotation: (500, 500) and (−500, −500) both give 44, and
  // near-vertical legs reach −89 or 89 but never ±90.
  for (const auto& l : legs) {
    const Leg g = Compute(0, 0, l.x2, l.y2, Presets());
    EXPECT_EQ(g.labelRot, l.rot) << l.x2 << "," << l.y2;
    EXPECT_GT(g.labelRot, -90);
    EXPECT_LT(g.labelRot, 90);
  }
}

TEST(TaskLegFigures, HeadingLineEndAndTextPoint) {
  Settings s = Presets();
  s.windVel = 20;
  s.windDir = 273;
  // PointAt(1000, 1000, 346, 280) moves x by 280 × sin 346° = −67.7 and moves 271.7 upward, which
  // truncates to (932, 728).
  const Leg g = Compute(1000, 1000, 1019, 637, s);
  // 280 px at bearing 346 from the leg's start.
  EXPECT_EQ(g.headingEnd, QPoint(932, 728));
  // Heading 180 or more: the text stands 30 px to the left of the flying direction.
  EXPECT_EQ(g.headingTextPoint, LegFigures::PointAt(932, 728, 256, 30));
  EXPECT_EQ(g.headingTextRot, 75);

  // Wind from 170 gives heading 15.61, which is below 180. The line takes bearing 15, and the text
  // sits 5 px off at int(15.61 − 90) = −74, against 30 px at int(346.4 − 90) = 256 in the case
  // above.
  s.windDir = 170;
  const Leg h = Compute(1000, 1000, 1053, 699, s);
  EXPECT_EQ(h.headingEnd, LegFigures::PointAt(1000, 1000, 15, 280));
  EXPECT_EQ(h.headingTextPoint, LegFigures::PointAt(h.headingEnd.x(), h.headingEnd.y(), -74, 5));
}

TEST(TaskLegFigures, HoursAndMinutes) {
  const struct {
    double h;
    const char* text;
  } cases[] = {{0, "0:00"},       {0.33143, "0:19"}, {1.0833, "1:05"}, {2.0, "2:00"},
               {0.99999, "1:00"}, {1.999999, "2:00"}, {0.25, "0:15"}, {12.5, "12:30"}};
  // 0.33143 h is 19.9 min and shows 0:19, yet 0.99999 h and 1.999999 h show whole hours rather
  // than :59.
  for (const auto& c : cases) EXPECT_EQ(LegFigures::HoursMinutes(c.h), c.text) << c.h;
}

TEST(TaskLegFigures, BearingAndPointAt) {
  const struct {
    int x2, y2, bearing;
  } bearings[] = {{10, 0, 90},     {0, -10, 0},     {0, 10, 180},  {0, 0, 180},   {-10, 0, 270},
                  {10, 10, 135},   {-10, -10, 315}, {3, -4, 37},   {100, 1, 91},  {100, -1, 90},
                  {10, -10, 46},   {-1, -100, 360}, {1, -100, 1}};
  // Bearings run clockwise from the −y direction in whole degrees. A zero-length leg reads 180,
  // and 359.4° reads 360 rather than 0.
  for (const auto& b : bearings) EXPECT_EQ(LegFigures::Bearing(0, 0, b.x2, b.y2), b.bearing) << b.x2 << "," << b.y2;

  // PointAt walks the distance along a bearing with y growing downward, so 0 points up and 90
  // points right. At 45° the 7.07 offsets truncate to 7.
  EXPECT_EQ(LegFigures::PointAt(100, 100, 0, 50), QPoint(100, 50));
  EXPECT_EQ(LegFigures::PointAt(100, 100, 90, 50), QPoint(150, 100));
  EXPECT_EQ(LegFigures::PointAt(100, 100, 180, 50), QPoint(100, 150));
  EXPECT_EQ(LegFigures::PointAt(100, 100, 270, 50), QPoint(50, 100));
  EXPECT_EQ(LegFigures::PointAt(0, 0, 45, 10), QPoint(7, -7));
  EXPECT_EQ(LegFigures::PointAt(0, 0, 225, 10), QPoint(-7, 7));
}
