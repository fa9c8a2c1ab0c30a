// The numbers behind the glide range rings.
#include <gtest/gtest.h>

#include "canvas/ImageView.h"
#include "canvas/Rings.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {
// Resets the shared Global_vars that every test here reads, because the cases run in one process
// and OverlayBox changes landouts, wind and RingDist_max.
void StartValues() {
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  MapRez = 150;
  InchesPerNM = 0.1435;
}
}  // namespace

TEST(RingNumbers, AltitudeRadiiOfThePresets) {
  StartValues();
  // F turns feet of height into pixels of range. Each ring from RingAlt_Max down to RingAlt_Min in
  // 1000 ft steps is measured for a landout at elevation 500, and the expected radii fall by 124
  // px per 1000 ft.
  const double F = Rings::PixelsPerFoot(glide_ratio, Rings::PixelsPerNM(MapRez, InchesPerNM));
  std::vector<int> radii;
  for (int A : Rings::Passes(RingAlt_Max, RingAlt_Min, 1000)) radii.push_back(Rings::AltRadius(A, 500, arrival_alt, F));
  EXPECT_EQ(radii, (std::vector<int>{743, 619, 495, 371, 247, 123}));
  // Elevation plus arrival height at or above the ring: no radius.
  EXPECT_LE(Rings::AltRadius(3000, 1500, 1500, F), 0);
}

TEST(RingNumbers, DistanceRadiiOfThePresets) {
  StartValues();
  // The expected radii match distance × 150 × 0.1435, truncated: 35 NM × 21.525 = 753.4 gives 753,
  // and 5 NM gives 107.6, which becomes 107.
  const double P = Rings::PixelsPerNM(MapRez, InchesPerNM);
  std::vector<int> radii;
  for (int D : Rings::Passes(RingDist_max, RingDist_Min, 5)) radii.push_back(Rings::DistRadius(D, P));
  EXPECT_EQ(radii, (std::vector<int>{753, 645, 538, 430, 322, 215, 107}));
}

TEST(RingNumbers, WindShift) {
  struct Case {
    int r, dir, vel, airspeed;
    QPoint shift;
  };
  const Case cases[] = {
      {743, 0, 10, 50, {0, -148}},   // from the north: moved up
      {743, 90, 10, 50, {148, 0}},   // from the east: the tiny y part drops to 0
      {743, 180, 10, 50, {0, 148}},
      {743, 270, 10, 50, {-148, 0}},
      {743, 45, 0, 50, {0, 0}},      // calm
      {743, 45, 15, 0, {0, 0}},      // no airspeed: no shift instead of a division by zero
      {100, 360, 25, 50, {0, -50}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rings::WindShift(c.r, c.dir, c.vel, c.airspeed), c.shift) << c.r << " " << c.dir << " " << c.vel << " " << c.airspeed;
}

TEST(RingNumbers, Greys) {
  // Grey maps a transparency percentage onto 0 to 255, with 0 and 100 at the ends. The middle
  // cases pin its rounding, for example 50 gives 128.
  const std::pair<int, int> cases[] = {{0, 0}, {30, 76}, {33, 84}, {50, 128}, {99, 253}, {100, 255}};
  for (auto [trans, grey] : cases) EXPECT_EQ(Rings::Grey(trans), grey) << trans;
}

TEST(RingNumbers, FormatAlt) {
  // Rings and ImageView must format alike. Only the last three digits are split off, so 1234567
  // reads "1234,567", and the minus sign stays ahead of the grouping, so -1500 reads "-1,500".
  const std::pair<int, const char*> cases[] = {{0, "0"},          {999, "999"},   {1000, "1,000"},
                                               {18000, "18,000"}, {1234567, "1234,567"}, {-100, "-100"},
                                               {-1500, "-1,500"}, {-999, "-999"}};
  for (auto [value, text] : cases) {
    EXPECT_EQ(Rings::FormatAlt(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(ImageView::FormatAlt(value), QString::fromLatin1(text));
  }
}

TEST(RingNumbers, AltitudeNeeded) {
  // The expected heights fit distance × 6076 / glide ratio plus 500 and 1500. For 35 NM at 35 that
  // is 6076 + 2000 = 8076, and for 5 NM at 30 it is 1012.7 + 2000, truncated to 3012. A ratio of 0
  // yields no value.
  EXPECT_EQ(Rings::AltitudeNeeded(35, 500, 1500, 35), 8076);
  EXPECT_EQ(Rings::AltitudeNeeded(5, 500, 1500, 35), 2868);
  EXPECT_EQ(Rings::AltitudeNeeded(5, 500, 1500, 30), 3012);  // 3012 2/3, truncated
  EXPECT_EQ(Rings::AltitudeNeeded(5, 500, 1500, 0), std::nullopt);
}

TEST(RingNumbers, SpectrumHues) {
  // The hue advances 0.1 per index and wraps at 1, so index 3i gives 0.3i modulo 1, and index 30
  // comes back to the colour of index 0.
  const double hues[] = {0.0, 0.3, 0.6, 0.9, 0.2, 0.5, 0.8, 0.1, 0.4, 0.7, 0.0, 0.3};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(Rings::SpectrumHue(3 * i), hues[i], 1e-9) << i;
  const QColor c = Rings::SpectrumColor(9);  // hue 0.9, saturation 0.6, value 0.8
  EXPECT_NEAR(c.hueF(), 0.9, 0.003);
  EXPECT_NEAR(c.saturationF(), 0.6, 0.003);
  EXPECT_NEAR(c.valueF(), 0.8, 0.003);
  EXPECT_EQ(Rings::SpectrumColor(30), Rings::SpectrumColor(0));
}

// Passes count down by step and end at the first value at or below lowest, so lowest 3001 still
// yields 3000. Progress rises by 100 / (passes − 1), truncated: 7 passes step by 16 and end at
// 112, and a single pass reads 100.
TEST(RingNumbers, PassesAndProgress) {
  struct Case {
    int highest, lowest, step;
    std::vector<int> passes, progress;
  };
  const Case cases[] = {
      {8000, 3000, 1000, {8000, 7000, 6000, 5000, 4000, 3000}, {20, 40, 60, 80, 100, 120}},
      {3000, 3000, 1000, {3000}, {100}},              // one ring: straight to 100
      {8000, 3001, 1000, {8000, 7000, 6000, 5000, 4000, 3000}, {20, 40, 60, 80, 100, 120}},
      {2000, 3000, 1000, {}, {}},                     // highest below lowest: no pass
      {35, 5, 5, {35, 30, 25, 20, 15, 10, 5}, {16, 32, 48, 64, 80, 96, 112}},
      {50, 6, 5, {50, 45, 40, 35, 30, 25, 20, 15, 10, 5}, {11, 22, 33, 44, 55, 66, 77, 88, 99, 110}},
      {5, 5, 5, {5}, {100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rings::Passes(c.highest, c.lowest, c.step), c.passes) << c.highest << " " << c.lowest;
    EXPECT_EQ(Rings::ProgressValues(c.highest, c.lowest, c.step), c.progress) << c.highest << " " << c.lowest;
  }
}

TEST(RingNumbers, InChartTest) {
  // InChart counts from 1, so a point is inside when 1 ≤ x ≤ width and 1 ≤ y ≤ height.
  EXPECT_FALSE(Rings::InChart(0, 10, 100, 100));
  EXPECT_TRUE(Rings::InChart(1, 1, 100, 100));
  EXPECT_TRUE(Rings::InChart(100, 100, 100, 100));
  EXPECT_FALSE(Rings::InChart(101, 10, 100, 100));
  EXPECT_FALSE(Rings::InChart(10, 0, 100, 100));
}

// Landouts come as triples of x, y and elevation. One altitude ring of radius 743 at (1000, 1000)
// gives minX 257 and right 1743. A 10 kt wind from 0 lifts minY and bottom by 148, and a distance
// ring of 753 gives 247.
TEST(RingNumbers, OverlayBox) {
  struct Case {
    const char* name;
    Rings::Kind kind;
    std::vector<int> landouts;
    int windDir, windVel;
    int distMax;
    int minX, minY, right, bottom;
  };
  using K = Rings::Kind;
  const Case cases[] = {
      {"one ring", K::Altitude, {1000, 1000, 500}, 0, 0, 35, 257, 257, 1743, 1843},
      {"moved up by the wind", K::Altitude, {1000, 1000, 500}, 0, 10, 35, 257, 109, 1743, 1695},
      {"clamped to the chart", K::Altitude, {100, 100, 500}, 0, 0, 35, 0, 0, 843, 943},
      {"clamped at the far edges", K::Altitude, {2900, 2900, 500}, 0, 0, 35, 2157, 2157, 3000, 3000},
      // The first landout off the chart seeds nothing: the box starts at the origin.
      {"first off the chart", K::Altitude, {0, 500, 500, 1000, 1000, 500}, 0, 0, 35, 0, 0, 1743, 1843},
      // Only marks: they reach 30 to the left, 80 up, 30 down and 115 to the right.
      {"mark only", K::Altitude, {1000, 1000, 7000}, 0, 0, 35, 0, 0, 1115, 1030},
      {"two rings", K::Altitude, {1000, 1000, 500, 2000, 1500, 500}, 0, 0, 35, 257, 257, 2743, 2343},
      {"distance ring", K::Distance, {1000, 1000, 500}, 0, 0, 35, 247, 247, 1753, 1753},
      {"distance mark only", K::Distance, {1000, 1000, 500}, 0, 0, 1, 0, 0, 1115, 1030},
      {"distance ignores the wind", K::Distance, {1000, 1000, 500}, 0, 30, 35, 247, 247, 1753, 1753},
  };
  for (const Case& c : cases) {
    StartValues();
    landouts = c.landouts;
    wind_dir = c.windDir;
    wind_vel = c.windVel;
    RingDist_max = c.distMax;
    const Rings::Box b = Rings::OverlayBox(c.kind, 3000, 3000);
    EXPECT_EQ((std::array{b.minX, b.minY, b.right, b.bottom}), (std::array{c.minX, c.minY, c.right, c.bottom})) << c.name;
  }
}

// A landout on the last column, pushed right by 50 kt from 90, clamps to a box of width 0 that
// reports itself empty.
TEST(RingNumbers, OverlayBoxOfZeroWidthIsEmpty) {
  StartValues();
  // On the last column, blown to the right by at least its radius.
  landouts = {3000, 1000, 500};
  wind_dir = 90;
  wind_vel = 50;
  const Rings::Box b = Rings::OverlayBox(Rings::Kind::Altitude, 3000, 3000);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(RingNumbers, LandoutMarks) {
  // BuildMarks(6, 128) draws a 60 × 60 mark whose mask is 255 where clear and 0 where opaque. The
  // 128 sets the grey of Marker.image, while MarkerHi keeps its own colour over the same mask.
  Rings::BuildMarks(6, 128);
  const QImage& m = Marker.mask;
  ASSERT_EQ(m.size(), QSize(60, 60));
  auto at = [&](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)); };
  EXPECT_EQ(at(m, 30, 30), 255);  // the hole
  EXPECT_EQ(at(m, 42, 18), 0);    // the band, 14 to 20 from the centre
  EXPECT_EQ(at(m, 46, 14), 255);  // outside the ring, off the ticks
  EXPECT_EQ(at(m, 2, 30), 0);     // a tick to the edge
  EXPECT_EQ(at(m, 30, 58), 0);
  EXPECT_EQ(at(m, 2, 2), 255);
  EXPECT_EQ(Marker.image.pixel(5, 5), qRgb(128, 128, 128));
  EXPECT_EQ(MarkerHi.image.pixel(5, 5), qRgb(40, 255, 255));
  EXPECT_EQ(MarkerHi.mask, Marker.mask);
  // A band of 20 or more leaves no hole, and nothing of negative size is drawn.
  for (int t : {20, 25}) {
    Rings::BuildMarks(t, 128);
    EXPECT_EQ(at(Marker.mask, 30, 30), 0) << t;
    EXPECT_EQ(at(Marker.mask, 2, 2), 255) << t;
  }
}
