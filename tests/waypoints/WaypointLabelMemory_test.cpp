// What the waypoint layer keeps of its labels between passes: the labels at the zoom shown take no
// more memory than the view they are drawn on, and those at zoom 1.0, kept for the next zoom
// step, are kept only while all of them take no more than the chart; and what it draws is the
// same as a layer that keeps every label draws.
#include <gtest/gtest.h>

#include "LabelledWaypoint.h"
#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/WPTables.h"

using namespace Global_vars;

namespace {

void WhiteChart(int w, int h, double zoom) {
  scale_factor = zoom;
  MapScaled = QImage(w, h, QImage::Format_RGB32);
  MapScaled.fill(Qt::white);
}

// What a layer that keeps nothing draws on a white chart of w x h at zoom.
QImage Fresh(int w, int h, double zoom) {
  WhiteChart(w, h, zoom);
  ImageView fresh;
  fresh.DrawWaypoints();
  return MapScaled;
}

}  // namespace

// 700 labelled waypoints over 400 x 300 chart pixels: their labels (some 12 KB each at 100 %) take
// some twenty times the view. The last hundred look like rows 300 to 399, whose labels went with
// their run of labels before: they are made again.
TEST(WaypointLabelMemory, KeepsNoMoreThanTheViewAndDrawsAsIfItKeptEveryLabel) {
  FormatWPPresets();
  map = QImage(400, 300, QImage::Format_RGB32);
  for (int i = 0; i < 700; ++i) {
    const int like = i < 600 ? i : i - 300;
    AddLabelledWaypoint(10 + (like * 37) % 380, 10 + (like * 53) % 280, QStringLiteral("Field %1").arg(like),
                        QString::number(like), QString::number((like * 29) % 360), QString::number(like % 12),
                        QString::number(1 + like % 8));
  }
  for (const double zoom : {1.0, 0.5}) {
    SCOPED_TRACE(zoom);
    const int w = int(400 * zoom), h = int(300 * zoom);
    // A view ten times as wide and high keeps every label: the one to compare with.
    WhiteChart(w * 10, h * 10, zoom);
    {
      ImageView all;
      all.DrawWaypoints();
    }
    const QImage expected = MapScaled.copy(0, 0, w, h);

    ImageView view;
    WhiteChart(w, h, zoom);
    view.DrawWaypoints();
    EXPECT_TRUE(MapScaled == expected);
    // What the layer keeps: labels at the zoom shown up to the view's bytes, in table order as
    // many as fit; none at zoom 1.0, which all together take more than the chart.
    const ImageView::KeptLabels kept = view.KeptWaypointLabels();
    EXPECT_LE(kept.zoomed, MapScaled.sizeInBytes());
    EXPECT_GT(kept.zoomed, MapScaled.sizeInBytes() / 2);
    EXPECT_EQ(kept.full, 0);
    // The next pass: the labels kept and those made again draw the same.
    WhiteChart(w, h, zoom);
    view.DrawWaypoints();
    EXPECT_TRUE(MapScaled == expected);
  }
}

// A few labels, which take less memory than the chart: kept at zoom 1.0 too, so that a zoom step
// only resamples them, and drawn as a layer that keeps nothing draws them, step after step.
TEST(WaypointLabelMemory, AFewLabelsAreKeptForTheZoomStepsAndDrawTheSame) {
  FormatWPPresets();
  map = QImage(2000, 1500, QImage::Format_RGB32);
  for (int i = 0; i < 20; ++i)
    AddLabelledWaypoint(100 + i * 90, 100 + (i * 311) % 1300, QStringLiteral("Field %1").arg(i), QString::number(i),
                        QString::number(i * 40), QString::number(i % 12), QString::number(1 + i % 8));
  ImageView view;
  for (const double zoom : {1.0, 0.5, 0.75, 1.0}) {
    SCOPED_TRACE(zoom);
    const int w = int(2000 * zoom), h = int(1500 * zoom);
    const QImage expected = Fresh(w, h, zoom);
    WhiteChart(w, h, zoom);
    view.DrawWaypoints();
    EXPECT_TRUE(MapScaled == expected);
    EXPECT_GT(view.KeptWaypointLabels().full, 0) << "kept for the next step";
  }
}
