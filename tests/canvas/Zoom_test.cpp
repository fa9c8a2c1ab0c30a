// MainWindow.ScaleTo: the new factor, the centring of the view or of the zoom rectangle,
// the bars and offsets, the repaint and the "View: ...%" read-out; zoom steps through it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/CanvasRig.h"
#include "mainwindow/MainWindow.h"

using namespace Global_vars;

namespace {

// The skeleton's main window with its canvas wired to the bars as the form wires them.
MainWindow& Window(int cw, int ch, int chartW, int chartH) {
  // The one main window is shared by every test, so each call adjusts it in place: it shows the
  // window only if hidden, resizes the canvas, rewires the bars and swaps in a fresh white chart.
  MainWindow& mw = MainWindow::instance();
  if (!mw.isVisible()) mw.show();
  // This is an EXPECT, not an ASSERT: a window that never becomes exposed is reported, but the
  // setup still runs.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&mw));
  mw.ImageView1->resize(cw, ch);
  WireBars(*mw.ImageView1, *mw.HorzScrollBar, *mw.VertScrollBar);
  map = QImage(chartW, chartH, QImage::Format_RGB32);
  map.fill(Qt::white);
  // W and H are set alongside map so that code reading the chart size from them agrees with the
  // new image.
  W = chartW;
  H = chartH;
  // The bars are reset last, once the canvas size and W and H are in place, so their ranges follow
  // the new chart.
  mw.ImageView1->ResetScrollbars();
  return mw;
}

}  // namespace

TEST(ZoomText, PercentToOneDecimalWithoutTrailingZeros) {
  struct Case { double f; const char* text; };
  // The cases pin the rounding: 0.4567 gives 45.67 %, shown as 45.7; 0.0125 gives 1.25 %, shown as
  // 1.3; 0.00051 gives 0.051 %, rounded up to 0.1 rather than shown as 0; whole percents drop the
  // decimal.
  for (const Case c : {Case{1.0, "View: 100%"}, Case{0.75, "View: 75%"}, Case{0.5, "View: 50%"},
                       Case{0.33, "View: 33%"}, Case{0.15, "View: 15%"}, Case{0.4567, "View: 45.7%"},
                       Case{0.125, "View: 12.5%"}, Case{0.12345, "View: 12.3%"},
                       Case{0.00051, "View: 0.1%"}, Case{1.6, "View: 160%"},
                       Case{0.0125, "View: 1.3%"}}) {
    EXPECT_EQ(MainWindow::ZoomText(c.f), c.text) << c.f;
  }
}

TEST(ScaleTo, KeepsTheMiddleOfTheViewInTheMiddle) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ImageView& view = *mw.ImageView1;
  // At factor 1, scrolled to (1000, 500), the view's middle is chart (1400, 700); after the zoom,
  // 600 + 1600 / 2 and 300 + 800 / 2 put the same point in the middle.
  mw.HorzScrollBar->setValue(1000);
  mw.VertScrollBar->setValue(500);
  mw.ScaleTo(0.5);
  // dx = (800 / 1 - 800 / 0.5) / 2 = -400; dy = (400 - 800) / 2 = -200.
  EXPECT_EQ(view.mXOffset, 600);
  EXPECT_EQ(view.mYOffset, 300);
  EXPECT_EQ(mw.HorzScrollBar->value(), 600);
  EXPECT_EQ(dX, 600);
  EXPECT_EQ(scale_factor, 0.5);
  EXPECT_EQ(mw.View->text(), "View: 50%");
  // The range counts chart pixels: 4000 - 800 / 0.5 = 2400.
  EXPECT_EQ(mw.HorzScrollBar->maximum(), 2400);
  // Back in: the same middle again.
  mw.ScaleTo(1.0);
  EXPECT_EQ(view.mXOffset, 1000);
  EXPECT_EQ(view.mYOffset, 500);
}

TEST(ScaleTo, StopsAtTheChartsEdgesAndFitsASmallChart) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ImageView& view = *mw.ImageView1;
  mw.HorzScrollBar->setValue(100);
  // 100 - 400 would be -300, so the offset is clamped to 0.
  mw.ScaleTo(0.5);
  EXPECT_EQ(view.mXOffset, 0) << "the chart's left edge stops at the canvas's left edge";
  mw.HorzScrollBar->setValue(2400);
  mw.VertScrollBar->setValue(1200);
  // At 0.15 the chart is 600 x 300, smaller than the 800 x 400 canvas, so both offsets and the
  // range drop to 0.
  mw.ScaleTo(0.15);  // the whole chart fits: 600 x 300
  EXPECT_EQ(view.mXOffset, 0);
  EXPECT_EQ(view.mYOffset, 0);
  EXPECT_EQ(mw.HorzScrollBar->maximum(), 0);
}

TEST(ScaleTo, ZoomingOutNearTheFarEdgeKeepsTheMiddleOrTheEdge) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ImageView& view = *mw.ImageView1;
  // Near the bottom: the shift goes from the old offset, 1500 - 200 = 1300, and the new
  // range (2000 - 800 = 1200) stops it there; shifting what the range left (1200 - 200)
  // would pull the view 200 rows past the chart's bottom edge.
  mw.VertScrollBar->setValue(1500);
  mw.HorzScrollBar->setValue(3200);  // at the right edge
  // Horizontally, 3200 - 400 = 2800 exceeds the new range 4000 - 1600 = 2400 and is clamped to it.
  mw.ScaleTo(0.5);
  EXPECT_EQ(view.mYOffset, 1200);
  EXPECT_EQ(view.mXOffset, 2400) << "the right edge stays at the canvas's right edge";
  // Within the range the middle stays: 1100 + (400 - 533.33) / 2.
  mw.ScaleTo(1.0);
  mw.VertScrollBar->setValue(1100);
  mw.ScaleTo(0.75);
  // 1100 - 66.67 = 1033.33 is truncated; the range is 2000 - 400 / 0.75 = 1466.67, also truncated.
  EXPECT_EQ(view.mYOffset, 1033);
  EXPECT_EQ(mw.VertScrollBar->maximum(), 1466);
}

TEST(ScaleTo, CentresTheZoomRectangle) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ImageView& view = *mw.ImageView1;
  mw.ScaleTo(0.5);
  ZoomLeft = 1000;
  ZoomWidth = 200;
  ZoomTop = 500;
  ZoomHeight = 101;
  DragScaleTool = true;
  mw.ScaleTo(1.0);
  DragScaleTool = false;
  // The rectangle's centre is (1100, 550.5); half the canvas at factor 1.0 is (400, 200).
  EXPECT_EQ(view.mXOffset, 700);  // 1100 - 400
  EXPECT_EQ(view.mYOffset, 350);  // int(550.5 - 200)
  EXPECT_EQ(scale_factor, 1.0);
}

TEST(ScaleTo, SameFactorKeepsTheFlagAndOffsetsButRepaintsAndRewritesTheText) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ImageView& view = *mw.ImageView1;
  mw.ScaleTo(0.5);
  // The first ScaleTo repaints, and that repaint clears the flag, so later checks start from
  // false.
  ASSERT_FALSE(Scale_Changed) << "the refresh recomposed";
  mw.HorzScrollBar->setValue(300);
  mw.View->setText("x");
  Graphics_Changed = true;
  mw.ScaleTo(0.5);
  EXPECT_FALSE(Scale_Changed);
  EXPECT_FALSE(Graphics_Changed) << "repainted (and so recomposed)";
  EXPECT_EQ(view.mXOffset, 300);
  EXPECT_EQ(mw.View->text(), "View: 50%");
}

TEST(ScaleTo, RescalesOnceAndOnlyWhenRefreshesAreNotHeldBack) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  mw.ImageView1->Refresh(false);
  ASSERT_EQ(MapScaled.size(), QSize(4000, 2000));
  // While supress is set, both zooms update the factor, text and range, but the chart is not
  // rescaled.
  supress = true;  // a document load
  mw.ScaleTo(0.5);
  mw.ScaleTo(0.25);
  EXPECT_TRUE(Scale_Changed);
  EXPECT_EQ(MapScaled.size(), QSize(4000, 2000)) << "no repaint while held back";
  EXPECT_EQ(mw.View->text(), "View: 25%");
  EXPECT_EQ(mw.HorzScrollBar->maximum(), 800);
  supress = false;
  // Once released, one refresh rescales straight to the last factor: 4000 x 0.25 by 2000 x 0.25.
  mw.ImageView1->Refresh(false);
  EXPECT_EQ(MapScaled.size(), QSize(1000, 500));
  EXPECT_FALSE(Scale_Changed);
}

TEST(ScaleTo, LeavesTheDraggingFlagAsItFoundIt) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  mw.ImageView1->dragging = true;
  mw.ScaleTo(0.5);
  EXPECT_TRUE(mw.ImageView1->dragging);
  mw.ImageView1->dragging = false;
  mw.ScaleTo(0.75);
  EXPECT_FALSE(mw.ImageView1->dragging);
}

TEST(ScaleTo, IgnoresAFactorOfZeroOrBelowOrNotFinite) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  mw.ScaleTo(0.5);
  mw.HorzScrollBar->setValue(300);
  for (double f : {0.0, -0.5, std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    // The flag is cleared on each pass so that each bad factor is judged on its own.
    Scale_Changed = false;
    mw.ScaleTo(f);
    EXPECT_EQ(scale_factor, 0.5) << f;
    EXPECT_FALSE(Scale_Changed) << f;
    EXPECT_EQ(mw.ImageView1->mXOffset, 300) << f;
    EXPECT_EQ(mw.View->text(), "View: 50%") << f;
  }
}

TEST(ZoomSteps, EnlargeAndReduceFromBetweenStepsThroughScaleTo) {
  MainWindow& mw = Window(800, 400, 4000, 2000);
  ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
  // enlarge and reduce reach the window only through this hook; it captures mw by reference and is
  // cleared at the end so later tests do not call into it.
  Services::ScaleTo = [&mw](double f) { mw.ScaleTo(f); };
  struct Case { double from, in, out; };
  // Each case covers one situation. 0.4 lies between steps and moves to 0.5 or 0.33. 0.1 is below
  // the table and 1.6 above it, so both directions clamp to the end entry. 0.5 is on a step and
  // moves to its neighbours.
  for (const Case c : {Case{0.4, 0.5, 0.33}, Case{0.1, 0.15, 0.15}, Case{1.6, 1.0, 1.0},
                       Case{0.5, 0.75, 0.33}, Case{0.2, 0.25, 0.15}}) {
    mw.ScaleTo(c.from);
    Global_vars::enlarge();
    EXPECT_EQ(scale_factor, c.in) << c.from;
    EXPECT_EQ(mw.View->text(), MainWindow::ZoomText(c.in));
    mw.ScaleTo(c.from);
    Global_vars::reduce();
    EXPECT_EQ(scale_factor, c.out) << c.from;
    EXPECT_EQ(mw.View->text(), MainWindow::ZoomText(c.out));
  }
  // At the smallest entry a further step out keeps the zoom and does not rescale.
  mw.ScaleTo(0.15);
  ASSERT_FALSE(Scale_Changed);
  Global_vars::reduce();
  EXPECT_EQ(scale_factor, 0.15);
  EXPECT_FALSE(Scale_Changed);
  Services::ScaleTo = nullptr;
}
