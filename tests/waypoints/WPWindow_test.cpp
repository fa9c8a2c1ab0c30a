// The waypoint info window: where it goes beside a chart point, and what it shows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>

#include "canvas/ImageView.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPWindow.h"

using namespace Global_vars;

// Each case gives the pressed chart point, the scroll offset and the zoom, and expects the
// window's top-left corner, or nullopt where the canvas cannot hold the window. In the scrolled
// case (1003 - 800) * 0.5 = 101.5 and (603 - 500) * 0.5 = 51.5 truncate to 101 and 51, one more
// than the (100, 50) case on each axis, so the corner is (221, 212) against (220, 211).
TEST(WPWindow, PlacementBesideThePoint) {
  const QSize size(175, 77);
  const QRect canvas(0, 75, 777, 409);
  const QPoint content(100, 50);
  struct Case {
    const char* name;
    QPoint point, offset;
    double zoom;
    QRect canvas;
    std::optional<QPoint> at;
  };
  // The smaller-toolbar case moves the canvas top from 75 to 39, and the expected y falls by the
  // same 36, from 211 to 175.
  const Case cases[] = {
      {"right and above", {100, 200}, {}, 1.0, canvas, QPoint(220, 228)},
      {"right and below", {100, 50}, {}, 1.0, canvas, QPoint(220, 211)},
      {"near the top right corner: left and below", {700, 10}, {}, 1.0, canvas, QPoint(605, 171)},
      {"near the bottom right corner: left and above", {700, 380}, {}, 1.0, canvas, QPoint(605, 408)},
      {"scrolled and zoomed, truncated", {1003, 603}, {800, 500}, 0.5, canvas, QPoint(221, 212)},
      {"a smaller toolbar moves the canvas up", {100, 50}, {}, 1.0, QRect(0, 39, 777, 445), QPoint(220, 175)},
      {"a canvas smaller than the window", {50, 20}, {}, 1.0, QRect(0, 75, 150, 80), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WPWindow::Placement(c.point, c.offset, c.zoom, c.canvas, content, size), c.at);
  }
}

TEST(WPWindow, ShowsTheDemosWaypoint) {
  doctest::Hooks hooks;
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(dir.plan));
  // Finds the row whose column 1 is 3Sisters and the first row with text in column 10, the text
  // the Freq label shows.
  int sisters = -1, withFreq = -1;
  for (int r = 0; r < Waypoints.RowCount(); ++r) {
    if (Waypoints.Cell(r, 1) == "3Sisters") sisters = r;
    if (withFreq < 0 && !Waypoints.Cell(r, 10).isEmpty()) withFreq = r;
  }
  ASSERT_GE(sisters, 0);
  ASSERT_GE(withFreq, 0);
  // 3Sisters has no frequency, so an empty Freq label after the second show proves the first
  // show's text was cleared rather than left behind.
  ASSERT_TRUE(Waypoints.Cell(sisters, 10).isEmpty());

  // The window is made by the first show.
  EXPECT_EQ(WPWindow::existing(), nullptr);
  QWidget form;
  form.resize(800, 500);
  auto* canvas = new ImageView(&form);
  canvas->setGeometry(0, 75, 777, 409);
  // Columns 24 and 25 are the row's chart coordinates, as the marks test fills them.
  canvas->ShowWPinfo(withFreq, Waypoints.Cell(withFreq, 24).toInt(), Waypoints.Cell(withFreq, 25).toInt());
  WPWindow* w = WPWindow::existing();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(175, 77));
  EXPECT_EQ(w->freq->text(), "Freq: " + Waypoints.Cell(withFreq, 10));

  canvas->mXOffset = 1000;
  canvas->mYOffset = 800;
  // The second show reuses the window w got from the first, now with the canvas scrolled, so each
  // label must be rewritten in place.
  canvas->ShowWPinfo(sisters, 1410, 1061);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "3Sisters");
  EXPECT_EQ(w->WPElevation->text(), "Elev: 2799 ft.");
  EXPECT_EQ(w->lat->text(), "Lat:36:53:34   Long:-121:15:48");
  EXPECT_EQ(w->freq->text(), "");
  EXPECT_EQ(w->info->text(), Waypoints.Cell(sisters, 11));
}

TEST(WPWindow, FitsNowhereKeepsItsPlaceButFillsAndShows) {
  Waypoints.Clear();
  QStringList r = Waypoints.BlankRow();
  r[1] = "Pinnacles";
  r[4] = "36.5";
  r[5] = "-121.2";
  r[6] = "1200";
  r[10] = "122.9";
  r[11] = "Rocky ridge";
  Waypoints.Append(r);
  WPWindow& w = WPWindow::instance();
  w.move(321, 234);
  const QPoint before = w.pos();
  QWidget form;
  auto* canvas = new ImageView(&form);
  canvas->setGeometry(0, 75, 150, 80);
  // The 150 x 80 canvas and the point (50, 20) are the table's no-fit case: the window stays where
  // it was put, yet its title and labels are filled and it is shown.
  canvas->ShowWPinfo(0, 50, 20);
  EXPECT_EQ(w.pos(), before);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Pinnacles");
  EXPECT_EQ(w.freq->text(), "Freq: 122.9");
  EXPECT_EQ(w.info->text(), "Rocky ridge");
  // Decimal degrees become degrees, minutes and seconds: 36.5 gives 36:30:00 and -121.2 gives
  // -121:12:00.
  EXPECT_EQ(w.lat->text(), "Lat:36:30:00   Long:-121:12:00");
}

// Every press on the chart hides the window, whatever the layer and tool; a press makes none.
TEST(WPWindow, EveryPressOnTheChartHidesIt) {
  ScriptedUi ui;
  // A window left by an earlier test is deleted so the first press can prove that pressing creates
  // none.
  delete WPWindow::existing();
  Waypoints.Clear();
  QStringList r = Waypoints.BlankRow();
  r[1] = "Pinnacles";
  r[6] = "1200";
  Waypoints.Append(r);
  turnpoints.Clear();
  landouts.clear();
  LFlag = TPFlag = WPFlag = -1;
  scale_factor = 1.0;
  dX = dY = 0;
  QWidget form;
  form.resize(800, 500);
  auto* canvas = new ImageView(&form);
  canvas->setGeometry(0, 75, 777, 409);

  DrawMode = 1;
  CursorType = "dragscale";
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(50, 60));
  EXPECT_EQ(WPWindow::existing(), nullptr);

  struct Case {
    int layer;
    const char* tool;
  };
  for (const Case& c : {Case{1, "dragscale"}, Case{3, "erase"}, Case{4, "move"}, Case{5, "pointer"}}) {
    SCOPED_TRACE(std::to_string(c.layer) + " " + c.tool);
    // Each case shows the window again, since the previous case's press hid it.
    canvas->ShowWPinfo(0, 100, 200);
    ASSERT_NE(WPWindow::existing(), nullptr);
    ASSERT_TRUE(WPWindow::existing()->isVisible());
    DrawMode = c.layer;
    CursorType = c.tool;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_FALSE(WPWindow::existing()->isVisible());
  }
  delete WPWindow::existing();
}
