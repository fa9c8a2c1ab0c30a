// What the ring drawings leave in the overlay: probes of the mask and the colours on a
// small chart with two landouts whose rings overlap.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>

#include "canvas/ImageView.h"
#include "canvas/Rings.h"
#include "state/Global_vars.h"
#include "state/Services.h"

using namespace Global_vars;

namespace {

// A (300, 300) and B (500, 300), both at 500 ft, on an 800 x 600 chart: at the start-up
// scale their 4000 ft rings (radius 247) overlap, their 3000 ft rings (123) do not.
constexpr int Ax = 300, Ay = 300, Bx = 500, By = 300;

void Fixture(int highest = 4000, int lowest = 3000) {
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  MapRez = 150;
  InchesPerNM = 0.1435;
  map = QImage(800, 600, QImage::Format_RGB32);
  map.fill(Qt::white);
  RingAlt_Max = highest;
  RingAlt_Min = lowest;
  landouts = {Ax, Ay, 500, Bx, By, 500};
}

// Mask grey under a chart pixel; -1 off the overlay.
int Mask(double x, double y) {
  const int u = int(std::floor(x)) - MinX, v = int(std::floor(y)) - MinY;
  if (u < 0 || v < 0 || u >= QMask.width() || v >= QMask.height()) return -1;
  return qGray(QMask.pixel(u, v));
}
// Overlay colour over a chart pixel; 0 off the overlay.
QRgb Colour(double x, double y) {
  const int u = int(std::floor(x)) - MinX, v = int(std::floor(y)) - MinY;
  if (u < 0 || v < 0 || u >= q.width() || v >= q.height()) return 0;
  return q.pixel(u, v);
}

// The chart point at a compass angle and distance from (x, y).
QPointF At(double x, double y, double angle, double dist) {
  const double a = angle * std::numbers::pi / 180;
  return {x + dist * std::sin(a), y - dist * std::cos(a)};
}
double Dist(QPointF p, double x, double y) { return std::hypot(p.x() - x, p.y() - y); }

// Mask greys at the corners and middle of a label box (70 x 18) centred at a distance
// from a centre, turned by the angle.
std::vector<int> LabelBox(double cx, double cy, int angle, int dist) {
  const QPointF c = At(cx, cy, angle, dist);
  const double a = angle * std::numbers::pi / 180;
  std::vector<int> out;
  for (auto [u, v] : {std::pair{-30.0, -6.0}, {30.0, -6.0}, {-30.0, 6.0}, {30.0, 6.0}, {0.0, 0.0}})
    out.push_back(Mask(c.x() + u * std::cos(a) - v * std::sin(a), c.y() + u * std::sin(a) + v * std::cos(a)));
  return out;
}
bool AllClear(const std::vector<int>& v) {
  return std::all_of(v.begin(), v.end(), [](int g) { return g == 255; });
}
bool NoneClear(const std::vector<int>& v) {
  return std::all_of(v.begin(), v.end(), [](int g) { return g >= 0 && g < 255; });
}

}  // namespace

TEST(RingOverlay, BandsMergeAndInteriorsStayClear) {
  Fixture();
  Rings::DrawAltitudeRings();
  EXPECT_EQ((std::array{MinX, MinY, q.width(), q.height()}), (std::array{53, 53, 694, 547}));
  EXPECT_EQ(QMask.size(), q.size());
  EXPECT_EQ(q.depth(), 32);
  // The 4000 ft band (241 to 247 from the landout) where no neighbour's disc covers it,
  // away from the labels.
  for (int angle : {180, 200, 270, 300, 330}) EXPECT_EQ(Mask(At(Ax, Ay, angle, 244).x(), At(Ax, Ay, angle, 244).y()), 128) << angle;
  for (int angle : {60, 90, 180}) EXPECT_EQ(Mask(At(Bx, By, angle, 244).x(), At(Bx, By, angle, 244).y()), 128) << angle;
  // The 3000 ft band (117 to 123).
  for (int angle : {180, 270, 300}) EXPECT_EQ(Mask(At(Ax, Ay, angle, 120).x(), At(Ax, Ay, angle, 120).y()), 128) << angle;
  // Clear between the bands, inside the smallest ring, and outside the outline.
  for (auto [angle, dist] : {std::pair{180, 180}, {270, 180}, {180, 60}, {270, 60}, {300, 251}, {180, 251}}) {
    const QPointF p = At(Ax, Ay, angle, dist);
    EXPECT_EQ(Mask(p.x(), p.y()), 255) << angle << " " << dist;
  }
  // No band inside the neighbour's disc: arcs of one altitude merge into one outline.
  for (int angle = 60; angle <= 110; angle += 10) {
    const QPointF p = At(Ax, Ay, angle, 244);
    ASSERT_LT(Dist(p, Bx, By), 240);
    EXPECT_EQ(Mask(p.x(), p.y()), 255) << angle;
  }
  EXPECT_EQ(Mask(At(Bx, By, 270, 244).x(), By), 255);
  EXPECT_EQ(Mask(At(Ax, Ay, 90, 120).x(), Ay), 255);  // the 3000 ft rings overlap too
  // The picture is the ring colour away from the text.
  EXPECT_EQ(Colour(Ax, Ay + 180), cring_color.rgb());
  EXPECT_EQ(Colour(Ax, Ay + 244), cring_color.rgb());
}

TEST(RingOverlay, LabelsOnlyWhereTheirTestPointLiesOnARing) {
  Fixture(4000, 4000);
  Rings::DrawAltitudeRings();
  // A's label at 120 and B's at 240 would sit inside the other's punched interior.
  ASSERT_LT(Dist(At(Ax, Ay, 120, 246), Bx, By), 240);
  ASSERT_LT(Dist(At(Bx, By, 240, 246), Ax, Ay), 240);
  EXPECT_TRUE(NoneClear(LabelBox(Ax, Ay, 0, 236)));
  EXPECT_TRUE(AllClear(LabelBox(Ax, Ay, 120, 236)));
  EXPECT_TRUE(NoneClear(LabelBox(Ax, Ay, 240, 236)));
  EXPECT_TRUE(NoneClear(LabelBox(Bx, By, 0, 236)));
  EXPECT_TRUE(NoneClear(LabelBox(Bx, By, 120, 236)));
  EXPECT_TRUE(AllClear(LabelBox(Bx, By, 240, 236)));
  // The label text is in the text colour in the picture: some of it within a shown box,
  // none where the label was left out.
  auto textPixels = [](QPointF c) {
    int n = 0;
    for (int dy = -12; dy <= 12; ++dy)
      for (int dx = -40; dx <= 40; ++dx)
        if (Colour(c.x() + dx, c.y() + dy) == text_color.rgb()) ++n;
    return n;
  };
  EXPECT_GT(textPixels(At(Ax, Ay, 0, 236)), 20);
  EXPECT_EQ(textPixels(At(Ax, Ay, 120, 236)), 0);
}

TEST(RingOverlay, SmallRingsTryNoLabels) {
  // At 3000 ft a landout at 705 ft has a ring of radius 98: drawn, but unlabelled; at
  // 695 ft the radius is 99 and the labels come.
  for (auto [elev, labelled] : {std::pair{705, false}, {695, true}}) {
    Fixture(3000, 3000);
    landouts = {Ax, Ay, elev};
    const double F = Rings::PixelsPerFoot(glide_ratio, Rings::PixelsPerNM(MapRez, InchesPerNM));
    const int r = Rings::AltRadius(3000, elev, arrival_alt, F);
    ASSERT_EQ(r, labelled ? 99 : 98);
    Rings::DrawAltitudeRings();
    EXPECT_EQ(Mask(Ax, Ay + r - 3), 128);
    EXPECT_EQ(NoneClear(LabelBox(Ax, Ay, 0, r - 11)), labelled) << elev;
  }
}

TEST(RingOverlay, MarksOnlyOnTheLastPass) {
  Fixture();
  std::vector<int> markBand;
  Services::SetProgress = [&](int) { markBand.push_back(Mask(Ax + 12, Ay - 12)); };
  Rings::DrawAltitudeRings();
  Services::SetProgress = nullptr;
  // After each of the two passes, then at the end.
  EXPECT_EQ(markBand, (std::vector<int>{255, 128, 128}));
  EXPECT_EQ(Mask(Ax - 28, Ay), 128);  // ticks
  EXPECT_EQ(Mask(Ax, Ay + 28), 128);
  EXPECT_EQ(Mask(Ax, Ay), 255);       // the hole
  // The elevation label's box, 110 wide, at 60 right and 30 up.
  for (int dx : {-50, 50}) EXPECT_EQ(Mask(Ax + 60 + dx, Ay - 30 - 7), 128) << dx;
  EXPECT_EQ(Mask(Ax + 60 + 60, Ay - 30), 255);
}

TEST(RingOverlay, NothingForALandoutOffTheChart) {
  Fixture();
  landouts = {801, 300, 500};
  Rings::DrawAltitudeRings();
  // The mark's room still widens the box up to the chart's edge.
  EXPECT_EQ((std::array{MinX, MinY, q.width(), q.height()}), (std::array{0, 0, 800, 330}));
  QImage clear(QMask.size(), QImage::Format_Grayscale8);
  clear.fill(255u);
  EXPECT_EQ(QMask, clear);

  landouts = {0, 300, 500};
  Rings::DrawAltitudeRings();
  clear = QImage(QMask.size(), QImage::Format_Grayscale8);
  clear.fill(255u);
  EXPECT_EQ(QMask, clear);

  landouts = {800, 300, 500};  // on the last column: drawn
  Rings::DrawAltitudeRings();
  EXPECT_EQ(Mask(800 - 244, 300), 128);
}

TEST(RingOverlay, WindMovesTheRingsUpwind) {
  Fixture(4000, 4000);
  landouts = {Ax, Ay, 500};
  wind_dir = 90;
  wind_vel = 10;  // a fifth of the airspeed: the 247 ring moves 49 east
  Rings::DrawAltitudeRings();
  EXPECT_EQ(Mask(Ax + 49 + 244, Ay), 128);
  EXPECT_EQ(Mask(Ax + 49 - 244, Ay), 128);
  EXPECT_EQ(Mask(Ax + 244, Ay), 255);  // where the calm ring would be
  EXPECT_EQ(Mask(Ax + 49, Ay + 244), 128);
  EXPECT_TRUE(NoneClear(LabelBox(Ax + 49, Ay, 0, 236)));

  airspeed = 0;  // no airspeed: the rings stay on the landout
  Rings::DrawAltitudeRings();
  EXPECT_EQ(Mask(Ax - 244, Ay), 128);
  EXPECT_EQ(Mask(Ax + 244, Ay), 128);
}

TEST(RingOverlay, ProgressAndRefresh) {
  Fixture(8000, 3000);
  QStringList shown;
  std::vector<int> steps;
  int refreshes = 0;
  Services::ShowProgress = [&](const QString& text, int value, int maximum) {
    shown << QStringLiteral("%1 %2 %3").arg(text).arg(value).arg(maximum);
  };
  Services::SetProgress = [&](int value) { steps.push_back(value); };
  Services::RefreshCanvas = [&] { ++refreshes; };
  Graphics_Changed = false;
  Rings::DrawAltitudeRings();
  EXPECT_EQ(shown, QStringList{"Building Graphics... 0 100"});
  EXPECT_EQ(steps, (std::vector<int>{20, 40, 60, 80, 100, 100, 100}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(Graphics_Changed);
  EXPECT_EQ(LastDrawn, "alt");

  // One ring: 100 at once; held-back refresh.
  RingAlt_Max = RingAlt_Min = 3000;
  steps.clear();
  supress = true;
  Rings::DrawAltitudeRings();
  EXPECT_EQ(steps, (std::vector<int>{100, 100}));
  EXPECT_EQ(refreshes, 1);
  Services::ShowProgress = nullptr;
  Services::SetProgress = nullptr;
  Services::RefreshCanvas = nullptr;
}

TEST(RingOverlay, EmptyOverlay) {
  Fixture();
  Rings::DrawAltitudeRings();
  const QImage mask = QMask;
  const int minX = MinX;
  int calls = 0;
  Services::ShowProgress = [&](const QString&, int, int) { ++calls; };
  Services::RefreshCanvas = [&] { ++calls; };

  landouts.clear();
  Graphics_Changed = false;
  Rings::DrawDistanceRings();
  EXPECT_EQ(q.size(), QSize(20, 20));
  EXPECT_EQ(QMask, mask);
  EXPECT_EQ(MinX, minX);
  EXPECT_TRUE(Graphics_Changed);
  EXPECT_EQ(LastDrawn, "dist");
  EXPECT_EQ(calls, 0);

  // A box of no width (the only landout on the last column, blown right by at least its
  // radius) is the empty overlay too.
  landouts = {800, 300, 500};
  wind_dir = 90;
  wind_vel = 60;
  Rings::DrawAltitudeRings();
  EXPECT_EQ(q.size(), QSize(20, 20));
  EXPECT_EQ(LastDrawn, "alt");
  Services::ShowProgress = nullptr;
  Services::RefreshCanvas = nullptr;
}

TEST(RingOverlay, NoPassLeavesAClearOverlay) {
  Fixture(2000, 3000);  // highest below the lowest
  Rings::DrawAltitudeRings();
  QImage clear(QMask.size(), QImage::Format_Grayscale8);
  clear.fill(255u);
  EXPECT_EQ(QMask, clear);
}

namespace {
void DistanceFixture(int smallest = 5) {
  Fixture();
  RingDist_max = 10;  // radii 215 and 107: the 10 NM rings overlap
  RingDist_Min = smallest;
}
}  // namespace

TEST(DistanceOverlay, BandsLabelsAndNoWind) {
  DistanceFixture();
  Rings::DrawDistanceRings();
  EXPECT_EQ(LastDrawn, "dist");
  EXPECT_EQ((std::array{MinX, MinY, q.width(), q.height()}), (std::array{85, 85, 630, 430}));
  const int grey = Rings::Grey(dring_trans);
  EXPECT_EQ(Mask(Ax - 212, Ay), grey);
  EXPECT_EQ(Mask(Ax, Ay + 104), grey);
  EXPECT_EQ(Mask(Ax + 212, Ay), 255);  // inside B's disc
  EXPECT_EQ(Mask(Ax, Ay + 150), 255);
  EXPECT_EQ(Colour(Ax, Ay + 150), dring_color.rgb());
  const QImage calm = QMask;

  wind_dir = 45;
  wind_vel = 30;
  Rings::DrawDistanceRings();
  EXPECT_EQ(QMask, calm);
}

TEST(DistanceOverlay, Labels) {
  DistanceFixture(10);
  Rings::DrawDistanceRings();
  // Distance at the top, altitude needed at 240; at 120 A's test point lies in B's disc.
  EXPECT_TRUE(NoneClear(LabelBox(Ax, Ay, 0, 204)));
  EXPECT_TRUE(NoneClear(LabelBox(Ax, Ay, 240, 204)));
  EXPECT_TRUE(AllClear(LabelBox(Ax, Ay, 120, 204)));
  EXPECT_TRUE(NoneClear(LabelBox(Bx, By, 120, 204)));
}

TEST(DistanceOverlay, NoAltitudeLabelsWithoutAGlideRatio) {
  DistanceFixture(10);
  glide_ratio = 0;
  Rings::DrawDistanceRings();
  EXPECT_TRUE(NoneClear(LabelBox(Ax, Ay, 0, 204)));
  // Neither box nor text: the inner half of the box's place, off the band, stays clear.
  for (auto [x, y, angle] : {std::tuple{Ax, Ay, 240}, {Bx, By, 120}}) {
    const std::vector<int> box = LabelBox(x, y, angle, 204);
    EXPECT_TRUE(AllClear({box[2], box[3], box[4]})) << x << " " << angle;
  }
}

TEST(DistanceOverlay, SpectrumColours) {
  DistanceFixture();
  spectrum = true;
  Rings::DrawDistanceRings();
  const QRgb a = Rings::SpectrumColor(0).rgb(), b = Rings::SpectrumColor(3).rgb();
  ASSERT_NE(a, b);
  EXPECT_EQ(Colour(Ax - 212, Ay), a);
  EXPECT_EQ(Colour(Bx + 212, By), b);
  EXPECT_EQ(Colour(Ax, Ay + 150), a);  // only A's 10 NM disc
  EXPECT_EQ(Colour(380, 300), a);      // B's 10 NM disc over A's, then A's 5 NM disc
  EXPECT_EQ(Colour(420, 300), b);
  EXPECT_EQ(Colour(MinX + 1, MinY + 1), dring_color.rgb());  // no disc
}
