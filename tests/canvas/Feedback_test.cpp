// Auto-pan, the loupe and the legend outline on the canvas.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPainter>

#include "canvas/ImageView.h"
#include "platform/CustomScrollBar.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {

// A bright chart whose every pixel tells where it is (within 150 pixels).
QImage Chart(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qRgb(100 + x % 150, 100 + y % 150, 200);
  }
  return img;
}

// The chart at zoom sf as the canvas composition would hold it, with no redraw due.
void View(const QImage& chart, double sf, int dX, int dY) {
  G::map = chart;
  G::W = chart.width();
  G::H = chart.height();
  G::scale_factor = sf;
  G::MapScaled = sf == 1.0 ? chart
                           : chart.scaled(int(chart.width() * sf), int(chart.height() * sf),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  G::MapBuffer = G::MapScaled;
  G::dX = dX;
  G::dY = dY;
  G::Scale_Changed = false;
  G::Graphics_Changed = false;
  G::BuildLupe(200);
}

// The first loupe of a gesture, as the loupe tool's press draws it.
void Press(ImageView& v, int x, int y) {
  G::LastX = x;
  G::LastY = y;
  G::lupeon = true;
  v.DrawLupe(x, y);
  G::lupeon = false;
}

bool Dark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }

}  // namespace

// ---- auto-pan -------------------------------------------------------------------------

struct PanCase {
  const char* what;
  int cw, ch;     // canvas
  int x, y;       // pointer
  int h0, v0;     // bar values before
  int h1, v1;     // after
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << c.what; }

class AutoPanTable : public ::testing::TestWithParam<PanCase> {};

TEST_P(AutoPanTable, MovesTheBarsAlongTheRayFromTheCentre) {
  const PanCase& c = GetParam();
  ImageView view;
  view.resize(c.cw, c.ch);
  CustomScrollBar h(Qt::Horizontal), v(Qt::Vertical);
  h.setRange(0, 5000);
  v.setRange(0, 5000);
  h.setValue(c.h0);
  v.setValue(c.v0);
  view.HorzScrollbar = &h;
  view.VertScrollbar = &v;
  view.AutoPan(c.x, c.y);
  EXPECT_EQ(h.value(), c.h1) << c.what;
  EXPECT_EQ(v.value(), c.v1) << c.what;
  EXPECT_FALSE(view.dragging);
}

// Canvas 400 x 300: hw = 200, hh = 150. Canvas 401 x 301 halves to the same.
INSTANTIATE_TEST_SUITE_P(
    Vectors, AutoPanTable,
    ::testing::Values(
        PanCase{"below, middle column", 400, 300, 200, 310, 1000, 1000, 1000, 1010},
        PanCase{"right, a little high: v - 10*20/220", 400, 300, 420, 140, 1000, 1000, 1020, 999},
        PanCase{"past a corner: the vertical overshoot decides", 400, 300, 450, 320, 1000, 1000,
                1029, 1020},
        PanCase{"above left", 400, 300, -50, -30, 1000, 1000, 958, 970},
        PanCase{"left, low", 400, 300, -20, 250, 1000, 1000, 980, 1009},
        PanCase{"on the right edge itself", 400, 300, 400, 150, 1000, 1000, 1000, 1000},
        PanCase{"on the bottom edge itself", 400, 300, 200, 300, 1000, 1000, 1000, 1000},
        PanCase{"inside", 400, 300, 10, 290, 1000, 1000, 1000, 1000},
        PanCase{"odd canvas: halves truncated", 401, 301, 200, 310, 1000, 1000, 1000, 1010},
        PanCase{"at the end of the range", 400, 300, 450, 150, 5000, 0, 5000, 0}));

// ---- loupe rectangles ---------------------------------------------------------------------

struct LupeCase {
  const char* what;
  int fromX, fromY;  // where the loupe was (the press point)
  int toX, toY;      // the pointer now
  QRect patch;       // the patch on the canvas
  QPoint lens;       // the new loupe square within the patch
};

void PrintTo(const LupeCase& c, std::ostream* os) { *os << c.what; }

class LupeTable : public ::testing::TestWithParam<LupeCase> {};

TEST_P(LupeTable, PatchCoversThePreviousAndTheNewSquare) {
  const LupeCase& c = GetParam();
  View(Chart(1500, 1200), 1.0, 0, 0);
  ImageView view;
  view.resize(800, 600);
  Press(view, c.fromX, c.fromY);
  view.DrawLupe(c.toX, c.toY);
  EXPECT_EQ(view.LupePatchRect, c.patch) << c.what;
  EXPECT_EQ(view.Patch.size(), c.patch.size()) << c.what;
  EXPECT_EQ(G::LastX, c.toX);
  EXPECT_EQ(G::LastY, c.toY);
  // The loupe shows the chart point under the pointer at its centre.
  const QPoint centre = c.lens + QPoint(100, 100);
  EXPECT_EQ(view.Patch.pixel(centre), G::map.pixel(c.toX, c.toY)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, LupeTable,
    ::testing::Values(
        LupeCase{"press", 300, 200, 300, 200, QRect(200, 100, 200, 200), QPoint(0, 0)},
        LupeCase{"drag by (+30, -10)", 300, 200, 330, 190, QRect(200, 90, 230, 210), QPoint(30, 0)},
        LupeCase{"drag by (-15, +25)", 300, 200, 285, 225, QRect(185, 100, 215, 225), QPoint(0, 25)},
        LupeCase{"press near the canvas corner", 40, 30, 40, 30, QRect(-60, -70, 200, 200),
                 QPoint(0, 0)}));

TEST(Lupe, PressDrawsAtOnceAndTheSamePointAgainDrawsNothing) {
  View(Chart(1500, 1200), 1.0, 0, 0);
  ImageView view;
  view.resize(800, 600);
  Press(view, 300, 200);
  ASSERT_FALSE(view.Patch.isNull());
  view.Patch = QImage();
  view.DrawLupe(300, 200);  // the pointer has not moved
  EXPECT_TRUE(view.Patch.isNull());
}

TEST(Lupe, ShowsTheBareChartAtFullResolutionAndTheViewAroundIt) {
  // Zoom 0.5, scrolled: the loupe shows the chart twice as large as the view.
  const QImage chart = Chart(1000, 800);
  View(chart, 0.5, 100, 50);
  ImageView view;
  view.resize(400, 300);
  Press(view, 150, 120);  // chart point (400, 290)
  const QImage& lens = G::Lupe.image;
  EXPECT_EQ(lens.pixel(100, 100), chart.pixel(400, 290));
  EXPECT_EQ(lens.pixel(150, 100), chart.pixel(450, 290));  // 50 screen px = 50 chart px
  EXPECT_EQ(lens.pixel(100, 60), chart.pixel(400, 250));
  EXPECT_TRUE(Dark(lens.pixel(1, 100)));   // the grey rim
  EXPECT_TRUE(Dark(lens.pixel(100, 198)));
  EXPECT_EQ(G::Lupe.mask.pixelColor(100, 100).red(), 0);  // the mask is never touched
  EXPECT_EQ(G::Lupe.mask.pixelColor(0, 0).red(), 255);
  // Outside the circle the patch is the view itself: MapScaled at the scroll offset.
  const QPoint corner = view.LupePatchRect.topLeft() + QPoint(3, 3);
  EXPECT_EQ(view.Patch.pixel(3, 3), G::MapScaled.pixel(corner + QPoint(50, 25)));
}

TEST(Lupe, WhiteWhereThereIsNoChart) {
  const QImage chart = Chart(1000, 800);
  View(chart, 1.0, 0, 0);
  ImageView view;
  view.resize(1300, 1000);

  // Past the right edge: a white loupe with its rim.
  Press(view, 1100, 300);
  EXPECT_EQ(G::Lupe.image.pixel(100, 100), qRgb(255, 255, 255));
  EXPECT_TRUE(Dark(G::Lupe.image.pixel(1, 100)));
  // Beside the canvas's patch too: the strip beyond MapScaled is white, as the canvas shows it.
  EXPECT_EQ(view.Patch.pixel(3, 3), qRgb(255, 255, 255));

  // Below the bottom edge.
  Press(view, 300, 850);
  EXPECT_EQ(G::Lupe.image.pixel(100, 100), qRgb(255, 255, 255));

  // Left of the chart (a drag past the canvas's left edge).
  Press(view, -20, 300);
  EXPECT_EQ(G::Lupe.image.pixel(100, 100), qRgb(255, 255, 255));

  // On the chart near its edge: the chart where it is, white beyond it.
  Press(view, 990, 790);
  EXPECT_EQ(G::Lupe.image.pixel(100, 100), chart.pixel(990, 790));
  EXPECT_EQ(G::Lupe.image.pixel(80, 80), chart.pixel(970, 770));
  EXPECT_EQ(G::Lupe.image.pixel(130, 100), qRgb(255, 255, 255));
  EXPECT_EQ(G::Lupe.image.pixel(100, 130), qRgb(255, 255, 255));
}

TEST(Lupe, DrawnOverTheCanvasWithThePointerHiddenUntilARefreshDropsIt) {
  const QImage chart = Chart(1000, 800);
  View(chart, 0.5, 0, 0);
  ImageView view;
  view.resize(400, 300);
  view.setCursor(Qt::CrossCursor);

  Press(view, 100, 100);  // chart point (200, 200)
  view.DrawLupe(120, 110);
  EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
  QImage shot = view.grab().toImage();
  EXPECT_EQ(shot.pixel(120, 110), chart.pixel(240, 220));
  EXPECT_TRUE(Dark(shot.pixel(21, 110)));  // rim at the square's left edge

  view.Refresh(false);
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
  shot = view.grab().toImage();
  EXPECT_FALSE(Dark(shot.pixel(21, 110)));

  // A tool chosen while the loupe showed keeps its cursor when the loupe goes.
  Press(view, 100, 100);
  view.setCursor(Qt::PointingHandCursor);
  view.ClearFeedback();
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
}

// ---- legend outline --------------------------------------------------------------------------

TEST(LegendRect, OutlinesTheLegendAtItsCompositedSize) {
  QImage white(2000, 1500, QImage::Format_RGB32);
  white.fill(Qt::white);
  View(white, 0.5, 0, 0);
  G::LegendPresets();
  ImageView view;
  view.resize(500, 400);
  view.DrawLegendRect(20, 30);
  const QImage shot = view.grab().toImage();
  const QRgb red = qRgb(255, 0, 40);
  // 335 x 198 canvas pixels at zoom 0.5.
  EXPECT_EQ(shot.pixel(20, 30), red);
  EXPECT_EQ(shot.pixel(20 + 334, 30), red);
  EXPECT_EQ(shot.pixel(20, 30 + 197), red);
  EXPECT_EQ(shot.pixel(20 + 334, 30 + 197), red);
  EXPECT_NE(shot.pixel(20 + 335, 30 + 100), red);
  EXPECT_NE(shot.pixel(20 + 100, 30 + 198), red);
  EXPECT_NE(shot.pixel(21, 31), red);
  EXPECT_NE(shot.pixel(19, 29), red);
}
