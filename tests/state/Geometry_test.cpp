/*
 * Table-driven tests of the coordinate and angle helpers in Global_vars: screen vectors and
 * bearings, rounding numbers to text, conversion between decimal degrees and colon-separated
 * degree text, and reading booleans. Each table row pairs one input with its exact result, and the
 * failure output names that input.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

TEST(Geometry, VectorDropsFractionsTowardZero) {
  struct Case { int x, y, angle, length, wx, wy; };
  const Case cases[] = {
      {100, 100, 0, 50, 100, 50},  {100, 100, 90, 50, 150, 100}, {100, 100, 180, 50, 100, 150},
      {100, 100, 270, 50, 50, 100}, {0, 0, 45, 10, 7, -7},        {0, 0, 225, 10, -7, 7},
  };
  for (const Case& c : cases) {
    // Angles run clockwise from straight up, with y growing downward; at 45° a length of 10 gives
    // 7.07 on each axis, truncated to 7 and -7, and at 225° it gives -7 and 7.
    const auto v = vector(c.x, c.y, c.angle, c.length);
    EXPECT_EQ(v[0], c.wx) << c.angle;
    EXPECT_EQ(v[1], c.wy) << c.angle;
  }
}

TEST(Geometry, LineAngleRoundsUp) {
  struct Case { int x2, y2, want; };
  const Case cases[] = {
      {10, 0, 90},   {0, -10, 0},   {0, 10, 180},    {0, 0, 180},  {-10, 0, 270},   {10, 10, 135},
      {-10, -10, 315}, {3, -4, 37}, {100, 1, 91},    {100, -1, 90}, {10, -10, 46},  {-1, -100, 360},
      {1, -100, 1},
  };
  // Bearings round up to a whole degree: (3,-4) is 36.87° and gives 37, (1,-100) gives 1, and
  // (-1,-100) gives 360 rather than 0. A zero-length line gives 180.
  for (const Case& c : cases) EXPECT_EQ(LineAngle(0, 0, c.x2, c.y2), c.want) << c.x2 << "," << c.y2;
}

TEST(Geometry, TruncRoundsToTheNearest) {
  struct Case { double v; int places; const char* want; };
  const Case cases[] = {{2.36, 1, "2.4"}, {2.345, 1, "2.3"}, {7.5, 0, "8"}, {-7.5, 0, "-8"}, {12.3456, 2, "12.35"}};
  // Despite its name, Trunc rounds to the given number of places: 12.3456 to two places is 12.35,
  // and -7.5 to none is -8.
  for (const Case& c : cases) EXPECT_EQ(Trunc(c.v, c.places).toStdString(), c.want) << c.v;
}

TEST(Geometry, DMSWritesCoordinateText) {
  struct Case { double v; const char* want; };
  const Case cases[] = {
      {45.5, "45:30:00"},      {7.25, "07:15:00"},     {-122.5, "-122:30:00"}, {-5.1, "-5:06:00"},
      {0.5, "00:30:00"},       {10, "10:00:00"},       {45.99999, "45:59:59"}, {33.6958333333, "33:41:45"},
      {37.9999999999, "37:60:00"},
      // Between -1 and 0 the sign stays.
      {-0.5, "-00:30:00"},     {-0.25, "-00:15:00"},   {0, "00:00:00"},
  };
  // 33.6958333333 is 33° plus 41.75 minutes, so it gives 33:41:45. Whole degrees below 10 are
  // padded to two digits, except a negative value of at least one degree, as -5:06:00 shows.
  for (const Case& c : cases) EXPECT_EQ(DMS(c.v).toStdString(), c.want) << c.v;
}

TEST(Geometry, DegReadsCoordinateText) {
  struct Case { const char* text; double want; };
  const Case cases[] = {
      {"45:30:00", 45.5},   {"-122:30:00", -122.5}, {"12:34:56.7", 12.582416666666667},
      {"-5:06:00", -5.1},   {"37:60:00", 38.0},     {"-00:30:00", -0.5}, {"-0:15:00", -0.25},
      {"00:30:00", 0.5},    {"51:07.830:0", 51 + 7.830 / 60},
      // Fewer separators still give a value.
      {"45", 45},           {"45:30", 45.5},        {"", 0},             {"abc", 0},
  };
  // 12:34:56.7 is 12 + 34/60 + 56.7/3600 = 12.5824166…; a leading minus applies to the whole
  // value, even when the degrees are zero.
  for (const Case& c : cases) EXPECT_NEAR(Deg(c.text), c.want, 1e-12) << c.text;
}

TEST(Geometry, DMSAndDegAgreeOnSmallNegatives) {
  for (double v : {-0.999, -0.5, -0.0166666666667, 0.0166666666667, -0.9}) {
    const double back = Deg(DMS(v));
    // A value must survive DMS then Deg to within one second of arc and keep its sign.
    EXPECT_NEAR(back, v, 1.0 / 3600) << v << " " << DMS(v).toStdString();
    EXPECT_EQ(back < 0, v < 0) << v;
  }
}

TEST(Geometry, BooleanOfReportsIllegalText) {
  ScriptedUi ui;
  EXPECT_TRUE(BooleanOf("TRUE"));
  EXPECT_TRUE(BooleanOf("1"));
  EXPECT_FALSE(BooleanOf("False"));
  EXPECT_FALSE(BooleanOf("0"));
  // Any text other than true, false, 1 or 0 in any letter case reads as false and raises one
  // message quoting the text.
  ui.ExpectMessage("illegal boolean string:   evaluated").ExpectMessage("illegal boolean string: yes  evaluated");
  EXPECT_FALSE(BooleanOf(""));
  EXPECT_FALSE(BooleanOf("yes"));
}
