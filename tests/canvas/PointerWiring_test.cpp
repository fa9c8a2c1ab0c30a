// The canvas's mouse events reach the pointer tracking and the gestures as they should,
// and what those draw shows on the canvas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "canvas/CanvasRig.h"

namespace G = Global_vars;

namespace {

void Send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}
void Press(QWidget& w, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonPress, at, b, b);
}
void Drag(QWidget& w, QPointF at) { Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
void Hover(QWidget& w, QPointF at) { Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
void Release(QWidget& w, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}

// A chart on the canvas at zoom 1, composed, nothing due.
struct Wiring : ::testing::Test {
  CanvasRig rig{400, 300};
  void SetUp() override {
    ASSERT_TRUE(rig.exposed);
    G::map = TestChart(2000, 1500);
    G::MapScaled = G::map.copy();
    G::MapBuffer = G::MapScaled;
    G::scale_factor = 1.0;
    G::Scale_Changed = G::Graphics_Changed = false;
    G::DrawMode = 1;
    rig.view.ResetScrollbars();
  }
};

}  // namespace

TEST_F(Wiring, TracksThePointerWithoutAButton) { EXPECT_TRUE(rig.view.hasMouseTracking()); }

TEST_F(Wiring, OnlyTheLeftButtonStartsAGestureAtThePixelUnderThePointer) {
  G::CursorType = "dragscale";
  G::ZoomLeft = G::ZoomTop = 77;
  Press(rig.view, {50, 60}, Qt::RightButton);
  Release(rig.view, {50, 60}, Qt::RightButton);
  EXPECT_EQ(G::ZoomLeft, 77);
  Press(rig.view, {10.7, -0.5});
  EXPECT_EQ(G::ZoomLeft, 10);
  EXPECT_EQ(G::ZoomTop, -1);
}

TEST_F(Wiring, APressAnsweringFalseGetsNoDragAndNoRelease) {
  G::CursorType = "pointer";  // answers false
  Press(rig.view, {100, 100});
  G::CursorType = "hand";  // a pan would now move the bars and clear dragging at the release
  rig.view.dragging = true;
  Drag(rig.view, {50, 50});
  Release(rig.view, {50, 50});
  EXPECT_EQ(rig.horz.value(), 0);
  EXPECT_TRUE(rig.view.dragging);
}

TEST_F(Wiring, ADoubleClickIsASecondPress) {
  G::CursorType = "dragscale";
  Press(rig.view, {10, 10});
  Release(rig.view, {10, 10});
  Send(rig.view, QEvent::MouseButtonDblClick, {20, 30}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(G::ZoomLeft, 20);
  EXPECT_EQ(G::ZoomTop, 30);
  G::ZoomWidth = -5;  // the release that follows belongs to the second press
  Release(rig.view, {20, 30});
  EXPECT_EQ(G::ZoomWidth, 5);
}

TEST_F(Wiring, PanDragsTheChartUnderThePointer) {
  G::CursorType = "hand";
  rig.horz.setValue(300);
  Press(rig.view, {200, 150});
  Drag(rig.view, {150, 120});
  EXPECT_EQ(rig.horz.value(), 350);
  EXPECT_EQ(rig.vert.value(), 30);
  EXPECT_EQ(G::dX, 350);
  EXPECT_TRUE(rig.view.dragging);
  Release(rig.view, {150, 120});
  EXPECT_FALSE(rig.view.dragging);
}

TEST_F(Wiring, ADragHeldBeyondTheEdgeKeepsScrolling) {
  G::CursorType = "dragscale";
  Press(rig.view, {200, 150});
  Drag(rig.view, {450, 150});  // 50 pixels past the right edge
  EXPECT_EQ(rig.horz.value(), 50);
  // No further events from the mouse: the canvas repeats the drag by itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.horz.value() >= 200; }, 5000));
  EXPECT_EQ(G::ZoomWidth, 450 + G::dX - 200);
  Release(rig.view, {450, 150});
}

TEST_F(Wiring, HoverHighlightAndZoomOutlineShowOnTheCanvas) {
  QImage hi(60, 60, QImage::Format_RGB32);
  hi.fill(Qt::cyan);
  QImage mask(60, 60, QImage::Format_Grayscale8);
  mask.fill(255);
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) mask.setPixel(x, y, 0);  // opaque only in the middle
  G::MarkerHi = {hi, mask};
  // Scrolled to (200, 60): the landout at chart (330, 250) shows at canvas (130, 190).
  rig.horz.setValue(200);
  rig.vert.setValue(60);
  ASSERT_EQ(G::dX, 200);
  ASSERT_EQ(G::dY, 60);
  G::landouts = {330, 250, 0};
  G::CursorType = "move";
  Hover(rig.view, {140, 200});
  ASSERT_EQ(G::LFlag, 0);
  QImage shot = rig.view.grab().toImage();
  EXPECT_EQ(shot.pixel(130, 190), QColor(Qt::cyan).rgb());
  EXPECT_EQ(shot.pixel(105, 165), ChartColour(305, 225)) << "the mask lets the chart through";

  // Leaving wipes it.
  Hover(rig.view, {350, 280});
  shot = rig.view.grab().toImage();
  EXPECT_EQ(shot.pixel(130, 190), ChartColour(330, 250));

  // A zoom outline dragged up and left is drawn w x h pixels from its far corner: pressed at
  // chart (450, 260), dragged to chart (350, 180).
  G::CursorType = "dragscale";
  Press(rig.view, {250, 200});
  Drag(rig.view, {150, 120});
  EXPECT_EQ(G::ZoomLeft, 450);
  EXPECT_EQ(G::ZoomTop, 260);
  shot = rig.view.grab().toImage();
  const QRgb red = qRgb(255, 0, 40);
  EXPECT_EQ(shot.pixel(150, 120), red);
  EXPECT_EQ(shot.pixel(249, 199), red);
  EXPECT_EQ(shot.pixel(200, 120), red);
  EXPECT_EQ(shot.pixel(150, 160), red);
  EXPECT_NE(shot.pixel(250, 200), red);
  EXPECT_NE(shot.pixel(200, 160), red);
  Release(rig.view, {150, 120});
}

TEST_F(Wiring, AWaypointWithAnIconOutsideTheTableIsHoveredWithoutAPicture) {
  QStringList r(36);
  r[23] = r[26] = "1";
  r[24] = "355";
  r[25] = "95";
  r[32] = "99";
  G::Waypoints.Append(r);
  G::DrawMode = 4;
  G::CursorType = "edit";
  Hover(rig.view, {355, 95});
  EXPECT_EQ(G::WPFlag, 0);
  EXPECT_TRUE(G::WayMarkHi.IsNull());
}
