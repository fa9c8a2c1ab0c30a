// The canvas: scroll ranges, scrolling, the wheel, painting, the redraw pipeline with
// its two flags, the ring overlay and the legend, the progress messages and the cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "canvas/CanvasRig.h"
#include "mainwindow/MainWindow.h"

using namespace Global_vars;

namespace {

// An overlay of one colour, all of it at the mask's grey level.
void SetOverlay(int minX, int minY, int w, int h, QRgb colour, int grey) {
  // The pipeline blends q into the composition at (MinX, MinY) through QMask, where grey 0 is
  // fully opaque and 255 fully clear. A grey of 128 therefore keeps 127/255 of the overlay colour.
  q = QImage(w, h, QImage::Format_RGB32);
  q.fill(colour);
  QMask = QImage(w, h, QImage::Format_Grayscale8);
  QMask.fill(grey);
  MinX = minX;
  MinY = minY;
}

// The grab is converted to RGB32 so that each pixel reads back as an opaque value comparable with
// qRgb and ChartColour.
QImage Shot(ImageView& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

// The maxima are the chart size less the canvas size in chart pixels, truncated and floored at
// zero.
TEST(Scrolling, MaximaFollowChartCanvasAndZoom) {
  CanvasRig rig(800, 600);
  map = TestChart(2000, 1500);
  struct Case { double sf; int maxX, maxY; };
  // For zoom 1.0: 2000 - 800 = 1200 and 1500 - 600 = 900. For 0.5: 2000 - 1600 = 400. For 0.33:
  // 800 / 0.33 ≈ 2424.2, so the result is negative and floors to 0. For 2.0: 2000 - 400 = 1600.
  for (const Case c : {Case{1.0, 1200, 900}, Case{0.5, 400, 300}, Case{0.33, 2000 - 2424, 1500 - 1818},
                       Case{2.0, 1600, 1200}}) {
    scale_factor = c.sf;
    // ResetScrollbars reads the global scale_factor, so it must run after each change of zoom.
    rig.view.ResetScrollbars();
    EXPECT_EQ(rig.horz.maximum(), std::max(0, c.maxX)) << c.sf;
    EXPECT_EQ(rig.vert.maximum(), std::max(0, c.maxY)) << c.sf;
  }
  // int(W - cw / sf) drops the fraction: 2000 - 800 / 0.75 = 933.33.
  scale_factor = 0.75;
  rig.view.ResetScrollbars();
  EXPECT_EQ(rig.horz.maximum(), 933);
}

// ScrollX and ScrollY take a relative step, clamp the offset to [0, maximum] and copy it into the
// globals dX and dY.
TEST(Scrolling, OffsetsClampToTheBarsAndMirrorIntoDxDy) {
  CanvasRig rig(800, 600);
  map = TestChart(2000, 1500);
  rig.view.ResetScrollbars();
  // 5000 from 0 clamps to the maximum 2000 - 800 = 1200.
  rig.view.ScrollX(5000);
  EXPECT_EQ(rig.view.mXOffset, 1200);
  EXPECT_EQ(dX, 1200);
  // The step is relative: 1200 - 300 = 900.
  rig.view.ScrollX(-300);
  EXPECT_EQ(rig.view.mXOffset, 900);
  rig.view.ScrollX(-99999);
  EXPECT_EQ(rig.view.mXOffset, 0);
  rig.view.ScrollY(250);
  EXPECT_EQ(rig.view.mYOffset, 250);
  EXPECT_EQ(dY, 250);
  // Moving a bar scrolls by the difference; SetValue moves it alone.
  rig.horz.setValue(1200);
  EXPECT_EQ(rig.view.mXOffset, 1200);
  rig.horz.SetValue(100);
  EXPECT_EQ(rig.view.mXOffset, 1200);
  rig.horz.setValue(125);  // reported as +25 from where SetValue left it
  // 1200 + 25 exceeds the maximum, so the offset clamps back to 1200.
  EXPECT_EQ(rig.view.mXOffset, 1200);
}

// Shrinking the range makes the bar clamp its own value, and that bar change carries the view with
// it.
TEST(Scrolling, ZoomingOutPullsAFarRightViewBackThroughTheBar) {
  CanvasRig rig(800, 600);
  map = TestChart(2000, 1500);
  rig.view.ResetScrollbars();
  rig.horz.setValue(1200);
  rig.vert.setValue(900);
  ASSERT_EQ(rig.view.mXOffset, 1200);
  scale_factor = 0.5;
  // At zoom 0.5 the maxima become 2000 - 1600 = 400 and 1500 - 1200 = 300. The bar values 1200 and
  // 900 clamp to these.
  rig.view.ResetScrollbars();
  EXPECT_EQ(rig.horz.value(), 400);
  EXPECT_EQ(rig.view.mXOffset, 400);
  EXPECT_EQ(rig.view.mYOffset, 300);
  EXPECT_EQ(dX, 400);
}

// 300 - 800 is negative, so both ranges floor at zero and any scroll clamps to offset 0.
TEST(Scrolling, ChartSmallerThanCanvasHasNoRange) {
  CanvasRig rig(800, 600);
  map = TestChart(300, 200);
  rig.view.ResetScrollbars();
  EXPECT_EQ(rig.horz.maximum(), 0);
  EXPECT_EQ(rig.vert.maximum(), 0);
  rig.view.ScrollX(40);
  EXPECT_EQ(rig.view.mXOffset, 0);
}

// The step is counted in chart pixels, not canvas pixels, so zoom 0.5 moves the same 40 as zoom
// 1.0.
TEST(Wheel, OneStepIsFortyChartPixelsAtAnyZoom) {
  for (double sf : {1.0, 0.5}) {
    CanvasRig rig(400, 300);
    map = TestChart(3000, 3000);
    scale_factor = sf;
    rig.view.ResetScrollbars();
    QSignalSpy reported(&rig.vert, &CustomScrollBar::ValueChanged);
    // The third argument counts horizontal steps and the fourth vertical steps: (0, 1) moves down
    // by one step of 40.
    EXPECT_FALSE(rig.view.MouseWheel(10, 10, 0, 1));
    EXPECT_EQ(rig.view.mYOffset, 40) << sf;
    EXPECT_EQ(rig.vert.value(), 40) << "the bar follows";
    EXPECT_EQ(reported.count(), 0) << "without raising its event, so the view moves once";
    // Two steps right give 2 × 40 = 80. One step up takes y from 40 back to 0.
    rig.view.MouseWheel(10, 10, 2, -1);
    EXPECT_EQ(rig.view.mXOffset, 80);
    EXPECT_EQ(rig.horz.value(), 80);
    EXPECT_EQ(rig.view.mYOffset, 0);
  }
}

// The maximum is 1000 - 400 = 600, so a step past it clamps and leaves both view and bar
// unchanged.
TEST(Wheel, AtTheEndAFurtherStepLeavesTheView) {
  CanvasRig rig(400, 300);
  map = TestChart(1000, 1000);
  rig.view.ResetScrollbars();
  rig.horz.setValue(rig.horz.maximum());
  ASSERT_EQ(rig.view.mXOffset, 600);
  rig.view.MouseWheel(0, 0, 1, 0);
  EXPECT_EQ(rig.view.mXOffset, 600);
  EXPECT_EQ(rig.horz.value(), 600);
}

// A notch is 120 units of angle delta and gives one step of 40. Smaller turns accumulate until
// they reach 120.
TEST(Wheel, NotchesBecomeStepsAndFineTurnsAddUp) {
  CanvasRig rig(400, 300);
  map = TestChart(3000, 3000);
  rig.view.ResetScrollbars();
  auto turn = [&](QPoint angle) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&rig.view, &e);
  };
  turn(QPoint(0, -120));  // towards the user: the view moves down
  EXPECT_EQ(rig.view.mYOffset, 40);
  // -60 is only half a notch, so nothing moves yet.
  turn(QPoint(0, -60));
  EXPECT_EQ(rig.view.mYOffset, 40);
  // The second half completes the notch: 40 + 40 = 80.
  turn(QPoint(0, -60));
  EXPECT_EQ(rig.view.mYOffset, 80);
  // +240 is two notches back up: 80 - 80 = 0.
  turn(QPoint(0, 240));
  EXPECT_EQ(rig.view.mYOffset, 0);
}

// The canvas is 500 × 400 and the chart 300 × 200, so columns from 300 and rows from 200 are
// painted white.
TEST(Paint, ShowsTheCompositionAtTheOffsetAndWhiteBeyondASmallChart) {
  CanvasRig rig(500, 400);
  map = TestChart(300, 200);
  rig.view.ResetScrollbars();
  QImage shot = Shot(rig.view);
  EXPECT_EQ(shot.pixel(10, 20), ChartColour(10, 20));
  EXPECT_EQ(shot.pixel(299, 199), ChartColour(299, 199));
  EXPECT_EQ(shot.pixel(300, 100), qRgb(255, 255, 255)) << "strip to the right";
  EXPECT_EQ(shot.pixel(499, 10), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(100, 200), qRgb(255, 255, 255)) << "strip below";
  EXPECT_EQ(shot.pixel(499, 399), qRgb(255, 255, 255));

  // A big chart scrolled at zoom 0.5: canvas pixel (x, y) shows MapScaled pixel
  // (x + int(offset x 0.5), ...), which is chart pixel 2 x that.
  map = TestChart(3000, 3000);
  scale_factor = 0.5;
  // A new chart at a new zoom needs the scale flag, otherwise MapScaled would still hold the old
  // chart.
  Scale_Changed = true;
  rig.view.ResetScrollbars();
  // Bar values 101 and 40 become offsets 101 and 40. At zoom 0.5 these give scaled origins
  // int(50.5) = 50 and 20.
  rig.horz.setValue(101);
  rig.vert.setValue(40);
  shot = Shot(rig.view);
  EXPECT_EQ(shot.pixel(0, 0), MapScaled.pixel(50, 20));
  EXPECT_EQ(shot.pixel(7, 3), MapScaled.pixel(57, 23));
  // The scaled chart is 1500 pixels wide, so even the far corner of the canvas lies inside it.
  EXPECT_NE(shot.pixel(499, 399), qRgb(255, 255, 255));
}

// Feedback callbacks paint over the chart on the next paint; Refresh(false) discards them.
TEST(Paint, FeedbackIsDrawnAfterTheChartAndARefreshDropsIt) {
  CanvasRig rig(200, 200);
  map = TestChart(400, 400);
  rig.view.AddFeedback([](QPainter& p) { p.fillRect(10, 10, 20, 20, Qt::magenta); });
  QImage shot = Shot(rig.view);
  EXPECT_EQ(shot.pixel(15, 15), QColor(Qt::magenta).rgb());
  rig.view.Refresh(false);
  shot = Shot(rig.view);
  EXPECT_EQ(shot.pixel(15, 15), ChartColour(15, 15));
}

TEST(Pipeline, AGraphicsChangeRestoresFromTheBufferWithoutRescaling) {
  CanvasRig rig(300, 300);
  map = TestChart(600, 400);
  scale_factor = 0.5;
  // 600 × 400 at zoom 0.5 gives a 300 × 200 composition. The refresh clears both flags.
  rig.view.Refresh(false);
  ASSERT_EQ(MapScaled.size(), QSize(300, 200));
  EXPECT_FALSE(Scale_Changed);
  EXPECT_FALSE(Graphics_Changed);
  const QRgb before = MapScaled.pixel(10, 10);
  // MapBuffer keeps the resampled chart, and MapScaled is a composition built from it. The cache
  // key and the bits pointer show whether each was rebuilt.
  const qint64 bufferKey = MapBuffer.cacheKey();
  const uchar* scaledMemory = MapScaled.constBits();

  // Something drew on the composition; the chart itself changes without a flag.
  QPainter(&MapScaled).fillRect(0, 0, 50, 50, Qt::black);
  map.fill(Qt::blue);
  // With only the graphics flag set, MapBuffer is copied back into MapScaled's existing memory
  // without resampling map. The blue fill therefore stays invisible.
  Graphics_Changed = true;
  rig.view.Refresh(false);
  EXPECT_FALSE(Graphics_Changed);
  EXPECT_EQ(MapBuffer.cacheKey(), bufferKey) << "not rescaled";
  EXPECT_EQ(MapScaled.pixel(10, 10), before) << "restored from the buffer, drawing gone";
  EXPECT_EQ(MapScaled.constBits(), scaledMemory) << "the composition's memory is reused";

  // The scale flag resamples map into a new MapBuffer, which brings in the blue chart.
  Scale_Changed = true;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(10, 10), QColor(Qt::blue).rgb()) << "a scale change resamples the chart";
  EXPECT_NE(MapBuffer.cacheKey(), bufferKey);
}

TEST(Pipeline, BothFlagsGiveOneRescaleWithTheOverlayDrawnOnce) {
  CanvasRig rig(300, 300);
  map = QImage(400, 400, QImage::Format_RGB32);
  map.fill(qRgb(0, 0, 0));
  // A 100 × 100 overlay at grey 128 over black.
  SetOverlay(0, 0, 100, 100, qRgb(200, 200, 200), 128);  // half clear
  Scale_Changed = Graphics_Changed = true;
  // While supress is set, scrolling triggers no refresh, so the scale flag is still pending after
  // the two scrolls.
  supress = true;  // a document load: refreshes held back
  rig.view.ScrollX(10);
  rig.view.ScrollX(-10);
  EXPECT_TRUE(Scale_Changed);
  supress = false;
  rig.view.Refresh(false);
  const qint64 bufferKey = MapBuffer.cacheKey();
  // (200 x 127 + 0 x 128) / 255, once; twice would give about 150.
  EXPECT_EQ(qRed(MapScaled.pixel(50, 50)), 100);
  // Both flags were cleared by the previous refresh. Without a flag the overlay is not blended a
  // second time, and the 100 stays.
  rig.view.Refresh(false);
  EXPECT_EQ(MapBuffer.cacheKey(), bufferKey) << "no flag, no recomposition";
  EXPECT_EQ(qRed(MapScaled.pixel(50, 50)), 100);
}

// At zoom 0.5 the overlay lands at (int(150.5), 50) = (150, 50) with size 200 × 150. That covers x
// 150–349 and y 50–199, and the pixels checked are those bounds and their neighbours.
TEST(Pipeline, OverlayTargetAtHalfZoomTruncatesOriginAndSize) {
  CanvasRig rig(300, 300);
  map = QImage(1000, 800, QImage::Format_RGB32);
  map.fill(Qt::white);
  scale_factor = 0.5;
  SetOverlay(301, 100, 400, 300, qRgb(0, 160, 0), 0);
  rig.view.Refresh(false);
  const QRgb green = qRgb(0, 160, 0), white = qRgb(255, 255, 255);
  EXPECT_EQ(MapScaled.pixel(150, 50), green);
  EXPECT_EQ(MapScaled.pixel(349, 199), green);
  EXPECT_EQ(MapScaled.pixel(250, 120), green);
  EXPECT_EQ(MapScaled.pixel(149, 120), white);
  EXPECT_EQ(MapScaled.pixel(350, 120), white);
  EXPECT_EQ(MapScaled.pixel(250, 49), white);
  EXPECT_EQ(MapScaled.pixel(250, 200), white);
}

TEST(Pipeline, OverlayBlendsThroughItsMaskAtFullScale) {
  CanvasRig rig(300, 300);
  map = QImage(400, 400, QImage::Format_RGB32);
  map.fill(qRgb(0, 0, 255));
  q = QImage(30, 10, QImage::Format_RGB32);
  q.fill(qRgb(255, 0, 0));
  QMask = QImage(30, 10, QImage::Format_Grayscale8);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 10; ++y) QMask.scanLine(y)[x] = x < 10 ? 0 : x < 20 ? 255 : 64;
  MinX = 100;
  MinY = 50;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(105, 55), qRgb(255, 0, 0)) << "black mask: opaque";
  EXPECT_EQ(MapScaled.pixel(115, 55), qRgb(0, 0, 255)) << "white mask: clear";
  // Mask 64 keeps 191/255 of the red overlay and 64/255 of the blue chart, giving 191 and 64.
  EXPECT_EQ(MapScaled.pixel(125, 55), qRgb(191, 0, 64)) << "grey mask: in proportion";
  // Column 99 lies just left of MinX = 100, outside the overlay.
  EXPECT_EQ(MapScaled.pixel(99, 55), qRgb(0, 0, 255));
}

TEST(Pipeline, MismatchedOrMissingMaskIsNotComposited) {
  CanvasRig rig(300, 300);
  map = QImage(400, 400, QImage::Format_RGB32);
  map.fill(Qt::white);
  // Rings drawn once, then a new chart's blank 20 x 20 overlay over the older mask.
  SetOverlay(0, 0, 200, 200, qRgb(255, 0, 0), 0);
  rig.view.Refresh(false);
  ASSERT_EQ(MapScaled.pixel(10, 10), qRgb(255, 0, 0));
  // q becomes 20 × 20 while QMask stays 200 × 200. With the sizes unequal the overlay is skipped
  // and the chart shows white.
  q = QImage(20, 20, QImage::Format_RGB32);
  q.fill(Qt::black);
  Graphics_Changed = true;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(10, 10), qRgb(255, 255, 255));
  // A null mask also skips the overlay.
  QMask = QImage();
  Graphics_Changed = true;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(Pipeline, AnOverlayRedrawnInPlaceShowsAtTheNextComposition) {
  CanvasRig rig(300, 300);
  map = QImage(400, 400, QImage::Format_RGB32);
  map.fill(Qt::white);
  scale_factor = 0.5;
  SetOverlay(0, 0, 200, 200, qRgb(255, 0, 0), 0);
  rig.view.Refresh(false);
  ASSERT_EQ(MapScaled.pixel(20, 20), qRgb(255, 0, 0));
  // q and QMask are repainted in place. With the graphics flag, the next composition reads their
  // new content.
  QPainter(&q).fillRect(q.rect(), Qt::green);
  Graphics_Changed = true;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(20, 20), qRgb(0, 255, 0));
  // An all-white mask makes the overlay fully clear, so the white chart shows through.
  QPainter(&QMask).fillRect(QMask.rect(), Qt::white);
  Graphics_Changed = true;
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(20, 20), qRgb(255, 255, 255));
}

TEST(Pipeline, LegendIsDrawnScaledOnlyWhileOn) {
  CanvasRig rig(300, 300);
  map = QImage(1000, 800, QImage::Format_RGB32);
  map.fill(Qt::white);
  L = QImage(100, 50, QImage::Format_RGB32);
  L.fill(qRgb(10, 20, 30));
  legendLeft = 201;
  LegendTop = 100;
  scale_factor = 0.5;
  // The first refresh runs with LegendOn false, so no legend is drawn.
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(110, 60), qRgb(255, 255, 255)) << "legend off";
  LegendOn = true;
  Graphics_Changed = true;
  // The legend lands at (int(100.5), 50) = (100, 50) with size 50 × 25, covering x 100–149 and y
  // 50–74.
  rig.view.Refresh(false);
  EXPECT_EQ(MapScaled.pixel(100, 50), qRgb(10, 20, 30));
  EXPECT_EQ(MapScaled.pixel(149, 74), qRgb(10, 20, 30));
  EXPECT_EQ(MapScaled.pixel(150, 60), qRgb(255, 255, 255));
  EXPECT_EQ(MapScaled.pixel(120, 75), qRgb(255, 255, 255));
  EXPECT_EQ(MapScaled.pixel(99, 60), qRgb(255, 255, 255));
}

TEST(Pipeline, OffScreenARefreshLeavesTheRecompositionToTheFirstPaint) {
  ProgressRecorder rec;
  ImageView view;
  view.resize(200, 200);
  map = TestChart(400, 400);  // the start-up placeholder
  // The view is not shown, so the refresh composes nothing and leaves the scale flag pending. It
  // still hides the progress window once.
  view.Refresh(false);
  EXPECT_TRUE(Scale_Changed);
  EXPECT_TRUE(MapScaled.isNull());
  EXPECT_EQ(rec.Count("hide"), 1);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The first paint after the window is exposed performs the recomposition the refresh skipped.
  EXPECT_FALSE(Scale_Changed);
  EXPECT_EQ(MapScaled.size(), QSize(400, 400));
}

// Without a chart, neither paint nor refresh touches progress, MapScaled or the scale flag.
TEST(Pipeline, NoChartPaintsNothingAndLeavesTheProgressAlone) {
  ProgressRecorder rec;
  CanvasRig rig(100, 100);
  ASSERT_TRUE(rig.exposed);
  rig.view.repaint();
  rig.view.Refresh(false);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(MapScaled.isNull());
  EXPECT_TRUE(Scale_Changed);
}

TEST(Progress, RecompositionReportsItsStepsAndThePaintHides) {
  ProgressRecorder rec;
  CanvasRig rig(200, 200);
  ASSERT_TRUE(rig.exposed);
  map = TestChart(400, 400);
  // Only the scale flag, set by the rig, drives this refresh, which resamples the chart and then
  // runs the restore steps.
  Graphics_Changed = false;
  rig.view.Refresh(false);
  const std::vector<QString> rescale = {"show:Scaling Sectional...:0", "text:Scaling Graphics...", "value:40",
                                        "value:70", "text:Drawing task", "value:75",
                                        "text:Drawing Legend", "value:80", "hide"};
  EXPECT_EQ(rec.Script(), rescale);
  EXPECT_EQ(rec.calls.front().maximum, 100);

  rec.calls.clear();
  // With only the graphics flag, the run starts at "Scaling Graphics..." and skips the resampling
  // step.
  Graphics_Changed = true;
  rig.view.Refresh(false);
  const std::vector<QString> restore = {"show:Scaling Graphics...:0", "value:40", "value:70",
                                        "text:Drawing task", "value:75", "text:Drawing Legend",
                                        "value:80", "hide"};
  EXPECT_EQ(rec.Script(), restore);
  EXPECT_EQ(rec.calls.front().maximum, -1) << "the restore keeps the bar's maximum";
}

TEST(Progress, PrintingRescalesWithoutShowingTheWindow) {
  ProgressRecorder rec;
  CanvasRig rig(200, 200);
  map = TestChart(400, 400);
  // While Printing is set, clip() recomposes and reports text and values without showing the
  // progress window.
  Printing = true;
  rig.view.clip();
  EXPECT_EQ(rec.Count("show"), 0);
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.Script().front(), "text:Scaling Sectional...");
  EXPECT_FALSE(Scale_Changed);
  EXPECT_FALSE(Graphics_Changed);
  EXPECT_EQ(MapScaled.size(), QSize(400, 400));
}

TEST(Progress, APaintThatRecomposesOnlyHidesTheWindow) {
  ProgressRecorder rec;
  CanvasRig rig(200, 200);
  ASSERT_TRUE(rig.exposed);
  map = TestChart(400, 400);
  // A paint that recomposes reports nothing but the final hide.
  rig.view.repaint();  // a paint the system asked for, with both flags set
  EXPECT_FALSE(Scale_Changed);
  EXPECT_EQ(MapScaled.size(), QSize(400, 400));
  EXPECT_EQ(rec.Script(), std::vector<QString>{"hide"}) << "nothing shown or redrawn inside the paint";

  rec.calls.clear();
  rig.view.repaint();  // no flag: no recomposition, still the hide
  EXPECT_EQ(rec.Script(), std::vector<QString>{"hide"});
}

TEST(Cursor, FollowsTheToolAndTheKeyTimerFollowsThePointer) {
  MainWindow& mw = MainWindow::instance();
  // The key timer is created only when the main window has none, so MouseEnter and MouseExit have
  // a timer to start and stop.
  if (!mw.CheckKeyDown) {
    mw.CheckKeyDown = new QTimer(&mw);
    mw.CheckKeyDown->setInterval(50);
  }
  ImageView& view = *mw.ImageView1;
  struct Case { const char* tool; Qt::CursorShape shape; };
  for (const Case c : {Case{"pointer", Qt::SizeAllCursor}, Case{"erase", Qt::PointingHandCursor},
                       Case{"hand", Qt::OpenHandCursor}, Case{"dragscale", Qt::BitmapCursor},
                       Case{"Lupe", Qt::ArrowCursor}, Case{"print", Qt::ArrowCursor},
                       Case{"HAND", Qt::OpenHandCursor}}) {
    CursorType = c.tool;
    view.MouseEnter();
    EXPECT_EQ(view.cursor().shape(), c.shape) << c.tool;
    EXPECT_TRUE(mw.CheckKeyDown->isActive());
    // Leaving the canvas restores the arrow and stops the key timer for every tool.
    view.MouseExit();
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(mw.CheckKeyDown->isActive());
  }
  // Tools without a cursor of their own keep what the canvas shows.
  CursorType = "hand";
  view.SetCursor();
  CursorType = "insert";
  view.SetCursor();
  EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor);
  EXPECT_TRUE(mw.CheckKeyDown->isActive());
}
