#include <QtGlobal>
#include <cmath>

#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

// Waypoints show as their icons, centred on their chart positions; labels come with the
// waypoint layer.
void ImageView::DrawWaypoints() {
  using namespace Global_vars;
  if (MapScaled.isNull() || Waypoints.Empty()) return;
  const WPTextMetrics m = WPTextMetrics::Label();
  HBold = m.HBold;
  HPlain = m.HPlain;
  SubTextscale = m.SubTextscale;
  Leading = m.Leading;
  WPTextPad = m.WPTextPad;
  const double s = scale_factor;
  for (int row = 0; row < Waypoints.RowCount(); ++row) {
    if (!BooleanOf(Waypoints.Cell(row, 23)) || !BooleanOf(Waypoints.Cell(row, 26))) continue;
    const auto& icon = WPTables::IconPictures(Waypoints.Cell(row, 32));
    if (icon[0].isNull() || icon[1].size() != icon[0].size()) continue;
    WayMark = {icon[0], icon[1]};
    WayMarkHi = {icon[2], icon[3]};
    const int w = std::max(1, Numbers::Round(icon[0].width() * s));
    const int h = std::max(1, Numbers::Round(icon[0].height() * s));
    const double x = Numbers::Val(Waypoints.Cell(row, 24)) * s;
    const double y = Numbers::Val(Waypoints.Cell(row, 25)) * s;
    DrawPictureMask(MapScaled, icon[0], icon[1], 0, 0, icon[0].width(), icon[0].height(),
                    Numbers::Round(x - w / 2.0), Numbers::Round(y - h / 2.0), w, h);
  }
}

void ImageView::UpdateWayMarkHi(int row) {
  using namespace Global_vars;
  const auto& icon = WPTables::IconPictures(Waypoints.Cell(row, 32));
  WayMarkHi = {icon[2], icon[3]};
}
