#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "LabelledWaypoint.h"
#include "canvas/CanvasRig.h"
#include "canvas/ImageView.h"
#include "state/Global_vars.h"
#include "state/WPTables.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBox = qRgb(0x38, 0xB7, 0xCD);

QImage Filled(int w, int h, QRgb c, QImage::Format f = QImage::Format_RGB32) {
  QImage img(w, h, f);
  img.fill(c);
  return img;
}

// Icon row 0: a black 20 x 20 square, opaque; its highlight a red 10 x 10 square.
void SquareIcons() {
  FormatWPPresets();
  WPIcon[0] = {Filled(20, 20, qRgb(0, 0, 0)), Filled(20, 20, qRgb(0, 0, 0), QImage::Format_Grayscale8),
               Filled(10, 10, qRgb(255, 0, 0)), Filled(10, 10, qRgb(0, 0, 0), QImage::Format_Grayscale8)};
}

// A shown waypoint on the chart: "12. Castle" in a rounded box (frame 1), 30 px to the right.
int AddWaypoint(int x, int y, const QString& icon = "0") {
  return AddLabelledWaypoint(x, y, "Castle", "12", "90", icon, "1");
}

void WhiteChart(int w, int h, double zoom) {
  scale_factor = zoom;
  MapScaled = Filled(w, h, kWhite);
}

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != kWhite) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

TEST(WaypointLayer, EmptyTableDrawsNothingAndLeavesTheMetrics) {
  WhiteChart(100, 100, 1.0);
  ImageView view;
  view.DrawWaypoints();
  EXPECT_EQ(view.HBold, 0);
  EXPECT_EQ(view.WPTextPad, 0);
  EXPECT_TRUE(Inked(MapScaled).isNull());
  SquareIcons();
  AddWaypoint(50, 50);
  view.DrawWaypoints();
  EXPECT_EQ(view.TextMetrics().HBold, 0.59);
  EXPECT_EQ(view.HPlain, 0.47);
  EXPECT_EQ(view.SubTextscale, 0.9);
  EXPECT_EQ(view.Leading, 0.2);
  EXPECT_EQ(view.WPTextPad, 5);
}

TEST(WaypointLayer, HiddenAndOffChartRowsAreSkippedWithoutReadingMore) {
  SquareIcons();
  ScriptedUi ui;  // any message fails
  const int off = AddWaypoint(50, 50);
  Waypoints.SetCell(off, WPCol::OnMap, "0");
  Waypoints.SetCell(off, WPCol::Shown, "perhaps");  // not read: the row is off the chart
  const int hidden = AddWaypoint(50, 50);
  Waypoints.SetCell(hidden, WPCol::Shown, "0");
  WhiteChart(200, 100, 1.0);
  ImageView view;
  view.DrawWaypoints();
  EXPECT_TRUE(Inked(MapScaled).isNull());
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(WaypointLayer, IconsAreCentredAndTruncatedAtTheZoom) {
  SquareIcons();
  const int row = AddWaypoint(101, 51);
  for (int c = WPCol::ShowName; c <= WPCol::ShowDescription; ++c) Waypoints.SetCell(row, c, "0");  // no characters
  WhiteChart(200, 100, 0.5);
  ImageView view;
  view.DrawWaypoints();
  EXPECT_EQ(Inked(MapScaled), QRect(45, 20, 10, 10));  // no label box, whatever the frame
  EXPECT_EQ(MapScaled.pixel(45, 20), qRgb(0, 0, 0));
  WhiteChart(300, 200, 1.0);
  view.DrawWaypoints();
  EXPECT_EQ(Inked(MapScaled), QRect(91, 41, 20, 20));
}

TEST(WaypointLayer, LabelThenIconAndLaterRowsOverEarlierOnes) {
  SquareIcons();
  AddWaypoint(100, 100);
  WhiteChart(300, 200, 1.0);
  ImageView view;
  view.DrawWaypoints();
  // "12. Castle": box 92 x 25 centred 76 right of the waypoint, from x 130 to 222; the icon
  // from 90 to 110.
  EXPECT_EQ(Inked(MapScaled), QRect(90, 87, 132, 25));
  EXPECT_EQ(MapScaled.pixel(100, 100), qRgb(0, 0, 0));
  EXPECT_EQ(MapScaled.pixel(178, 90), kBox);
  // A later waypoint whose box covers the first one's icon.
  AddWaypoint(60, 100);
  WhiteChart(300, 200, 1.0);
  view.DrawWaypoints();
  EXPECT_EQ(MapScaled.pixel(92, 97), kBox);
  EXPECT_EQ(MapScaled.pixel(60, 100), qRgb(0, 0, 0));
}

TEST(WaypointLayer, KeptLabelsDrawAsNewOnesAndFollowEdits) {
  SquareIcons();
  for (int i = 0; i < 6; ++i) AddWaypoint(60 + 20 * i, 40 + 30 * i);
  Waypoints.SetCell(2, WPCol::Frame, "4");
  Waypoints.SetCell(3, WPCol::LabelAngle, "200");
  for (double zoom : {1.0, 0.5}) {
    ImageView kept;
    WhiteChart(400, 300, zoom);
    kept.DrawWaypoints();
    WhiteChart(400, 300, zoom);
    kept.DrawWaypoints();  // every label from the last pass
    const QImage again = MapScaled;
    Waypoints.SetCell(4, WPCol::Name, "Hollister");
    WhiteChart(400, 300, zoom);
    kept.DrawWaypoints();
    const QImage edited = MapScaled;
    // A canvas that keeps nothing draws the same.
    ImageView fresh;
    WhiteChart(400, 300, zoom);
    fresh.DrawWaypoints();
    EXPECT_EQ(MapScaled, edited) << zoom;
    EXPECT_NE(again, edited) << zoom;
    Waypoints.SetCell(4, WPCol::Name, "Castle");
    WhiteChart(400, 300, zoom);
    kept.DrawWaypoints();
    EXPECT_EQ(MapScaled, again) << zoom;
  }
}

TEST(WaypointLayer, UnknownIconsDrawNoIcon) {
  SquareIcons();
  for (const char* icon : {"25", "-1"}) {
    Waypoints.Clear();
    const int row = AddWaypoint(100, 100, icon);
    WhiteChart(300, 200, 1.0);
    ImageView view;
    view.DrawWaypoints();
    EXPECT_EQ(MapScaled.pixel(100, 100), kWhite) << icon;  // no icon
    EXPECT_EQ(MapScaled.pixel(178, 90), kBox) << icon;      // the label all the same
    EXPECT_EQ(Waypoints.Cell(row, WPCol::Icon), icon);     // the cell stays
    EXPECT_TRUE(WayMark.IsNull());
  }
}

TEST(WaypointLayer, HighlightAtTheIconSizeAfterAPassAndItsOwnOnHover) {
  SquareIcons();
  AddWaypoint(100, 100);
  WhiteChart(300, 200, 1.0);
  ImageView view;
  view.DrawWaypoints();
  ASSERT_FALSE(WayMark.IsNull());
  EXPECT_EQ(WayMark.image.size(), QSize(20, 20));
  // The 10 x 10 highlight padded clear to the icon's 20 x 20.
  ASSERT_EQ(WayMarkHi.image.size(), QSize(20, 20));
  ASSERT_EQ(WayMarkHi.mask.size(), QSize(20, 20));
  EXPECT_EQ(WayMarkHi.image.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(qGray(WayMarkHi.mask.pixel(5, 5)), 0);
  EXPECT_EQ(qGray(WayMarkHi.mask.pixel(15, 15)), 255);
  view.UpdateWayMarkHi(0);
  EXPECT_EQ(WayMarkHi.image.size(), QSize(10, 10));
  // A highlight bigger than its icon is cut to it.
  WPIcon[0][2] = Filled(30, 30, qRgb(255, 0, 0));
  WPIcon[0][3] = Filled(30, 30, qRgb(0, 0, 0), QImage::Format_Grayscale8);
  view.DrawWaypoints();
  EXPECT_EQ(WayMarkHi.image.size(), QSize(20, 20));
  EXPECT_EQ(qGray(WayMarkHi.mask.pixel(19, 19)), 0);
  Waypoints.SetCell(0, WPCol::Icon, "25");
  view.UpdateWayMarkHi(0);
  EXPECT_TRUE(WayMarkHi.IsNull());
}

// A bad flag asks once per text, after the paint that met it: no box opens mid-paint.
TEST(WaypointLayer, BadFlagMessagesWaitForTheEndOfThePaint) {
  SquareIcons();
  CanvasRig rig(300, 200);
  ASSERT_TRUE(rig.exposed);
  ScriptedUi ui;
  ui.ExpectMessage("illegal boolean string: maybe  evaluated");
  for (int i = 0; i < 3; ++i) Waypoints.SetCell(AddWaypoint(50 + 40 * i, 100), WPCol::ShowName, "maybe");
  map = TestChart(300, 200);
  scale_factor = 1.0;
  Scale_Changed = true;
  rig.view.repaint();
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_FALSE(Scale_Changed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.messages.size() == 1; }, 3000)) << ui.messages.size();
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1);
}
