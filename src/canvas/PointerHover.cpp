/*
 * Follows the pointer over the chart while no button is held. MouseMove turns screen coordinates
 * into a chart point and updates the latitude and longitude hint. It then picks scans by draw
 * layer and cursor tool. Each scan walks its table in order, records the first hit in a hover
 * index (LFlag, TPFlag or WPFlag), refreshes the canvas and adds a highlight through PointerMarks.
 * A recorded index that no longer hits goes back to -1 with a refresh, and every visited object's
 * position is left in G::xn and G::yn.
 */
#include "canvas/PointerHover.h"

#include <array>

#include "canvas/ChartPoints.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

namespace PointerMarks {

// Keyed by the cache keys of both image and mask, so a changed picture or mask misses and is
// converted again; a null image gives a null QImage.
QImage Converted(const MaskedPicture& pic) {
  struct Entry {
    qint64 image = 0, mask = 0;
    QImage argb;
  };
  // The three highlights and the loupe: a handful of pictures in use at once.
  static std::array<Entry, 4> cache;
  // Slots are reused round-robin: the fifth distinct picture replaces the first.
  static size_t next = 0;
  if (pic.image.isNull()) return {};
  const qint64 ik = pic.image.cacheKey(), mk = pic.mask.cacheKey();
  for (const Entry& e : cache)
    if (e.image == ik && e.mask == mk && !e.argb.isNull()) return e.argb;
  QImage argb = pic.image.convertToFormat(QImage::Format_ARGB32);
  // A mask of another size is ignored, and the converted picture keeps whatever alpha the
  // conversion gave it.
  if (pic.mask.size() == argb.size()) {
    QImage alpha = pic.mask.convertToFormat(QImage::Format_Grayscale8);
    alpha.invertPixels();  // mask 0 is opaque
    argb.setAlphaChannel(alpha);
  }
  Entry& e = cache[next];
  next = (next + 1) % cache.size();
  e = {ik, mk, argb};
  return argb;
}

namespace {
void Draw(CanvasPort& canvas, const MaskedPicture& pic, int left, int top, const QString& what) {
  const double sf = G::scale_factor;
  FeedbackMark m;
  m.kind = FeedbackMark::Picture;
  // Only the size is scaled here; left and top are used as given, so callers pass positions
  // already in screen pixels.
  m.rect = QRect(left, top, CInt(pic.image.width() * sf), CInt(pic.image.height() * sf));
  m.picture = Converted(pic);
  m.what = what;
  canvas.AddFeedback(m);
}
}  // namespace

void DrawOnObject(CanvasPort& canvas, const MaskedPicture& pic, int ox, int oy, const QString& what) {
  if (pic.IsNull()) return;  // not made yet: the index is set, nothing shows
  const double sf = G::scale_factor;
  // Chart position less the canvas offsets, centred by half the unscaled picture, then scaled as a
  // whole: offset 0, ox 100, a 60-pixel picture and scale 1.5 give left (100 - 30) * 1.5 = 105.
  const int dx = ox - canvas.XOffset(), dy = oy - canvas.YOffset();
  Draw(canvas, pic, CInt((dx - pic.image.width() / 2.0) * sf), CInt((dy - pic.image.height() / 2.0) * sf),
       what);
}

void DrawOnPointer(CanvasPort& canvas, const MaskedPicture& pic, int x, int y, const QString& what) {
  if (pic.IsNull()) return;
  const double sf = G::scale_factor;
  // The pointer is already in screen pixels, so only half the scaled size is taken off: x 100,
  // width 60, scale 1.5 give left 100 - 45 = 55.
  Draw(canvas, pic, CInt(x - pic.image.width() * sf / 2.0), CInt(y - pic.image.height() * sf / 2.0), what);
}

}  // namespace PointerMarks

using namespace ChartPoints;
using namespace PointerMarks;

namespace {

// Some turnpoint's coordinate texts have exactly this value (a fraction never matches).
bool TurnpointExactlyAt(int x, int y) {
  const auto& t = G::turnpoints;
  for (int r = 0; r < t.RowCount(); ++r)
    if (Val(t.rows[size_t(r)][2]) == x && Val(t.rows[size_t(r)][3]) == y) return true;
  return false;
}

// Some waypoint, shown or not, has exactly this position.
bool WaypointExactlyAt(int x, int y) {
  const auto& t = G::Waypoints;
  // Columns 24 and 25 of a waypoint row hold its x and y.
  for (int r = 0; r < t.RowCount(); ++r)
    if (Val(t.rows[size_t(r)][24]) == x && Val(t.rows[size_t(r)][25]) == y) return true;
  return false;
}

}  // namespace

void PointerHover::ReadOut(const QPointF& p) {
  // With a reference latitude of 0 the hint is not updated.
  if (G::Ref_Lat == 0) return;
  // While anything is hovered or snapped the hint keeps what it shows.
  for (int i : {G::LFlag, G::LFlag2, G::TPFlag, G::TPFlag2, G::WPFlag, G::WPFlag2})
    if (i != -1) return;
  G::XY_To_LatLong(CInt(p.x()), CInt(p.y()));
  canvas_.Hint(QStringLiteral("Latitude: ") + G::DMS(G::Latitude) + QStringLiteral("   Longitude: ") +
               G::DMS(G::Longitude));
}

// skipWhen: 0 never; 1 a turnpoint lies exactly on it; 2 a waypoint lies exactly on it.
void PointerHover::ScanLandouts(const QPointF& p, int skipWhen) {
  const auto& l = G::landouts;
  // Landouts are x, y, elevation triples; the index kept in LFlag is that of the x entry (0, 3, 6
  // …), and a trailing partial triple is never read.
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    const int k = int(i), ox = l[i], oy = l[i + 1];
    G::xn = ox;
    G::yn = oy;
    if (Hit(ox, oy, p, kLandoutReach)) {
      // A skipped hit moves on to the next landout instead of ending the scan.
      if (skipWhen == 1 && TurnpointExactlyAt(ox, oy)) continue;
      if (skipWhen == 2 && WaypointExactlyAt(ox, oy)) continue;
      // The landout already hovered: nothing is refreshed or redrawn, so moving within its reach
      // costs no repaint.
      if (G::LFlag == k) return;
      G::LFlag = k;
      canvas_.Refresh();
      DrawOnObject(canvas_, G::MarkerHi, ox, oy, QStringLiteral("landout"));
      return;
    }
    if (G::LFlag == k) {
      G::LFlag = -1;
      canvas_.Refresh();
    }
  }
}

void PointerHover::ScanTurnpoints(const QPointF& p, bool skipOnLandout, bool lastRowMisses) {
  const int last = G::turnpoints.LastIndex();
  for (int r = 0; r <= last; ++r) {
    const int ox = G::xn = TurnpointX(r);
    // The y coordinate is read only once x is near, and with lastRowMisses the last row can never
    // hit.
    const bool nearX = !(lastRowMisses && r == last) && Near(ox, p.x(), kTurnpointReach);
    const int oy = nearX ? (G::yn = TurnpointY(r)) : 0;
    if (nearX && Near(oy, p.y(), kTurnpointReach)) {
      if (skipOnLandout && LandoutAt(ox, oy)) continue;
      if (G::TPFlag == r) return;
      G::TPFlag = r;
      canvas_.Refresh();
      DrawOnObject(canvas_, G::TaskMarkHi, ox, oy, QStringLiteral("turnpoint"));
      return;
    }
    if (G::TPFlag == r) {
      G::TPFlag = -1;
      canvas_.Refresh();
    }
  }
}

void PointerHover::ScanWaypoints(const QPointF& p, bool skipOnLandout) {
  const int n = G::Waypoints.RowCount();
  for (int r = 0; r < n; ++r) {
    if (!WaypointOffered(r)) continue;  // not visited: a WPFlag it holds stays
    const int ox = G::xn = WaypointX(r);
    const bool nearX = Near(ox, p.x(), kWaypointReach);
    const int oy = nearX ? (G::yn = WaypointY(r)) : 0;
    if (nearX && Near(oy, p.y(), kWaypointReach)) {
      if (skipOnLandout && LandoutAt(ox, oy)) continue;
      if (G::WPFlag == r) return;
      G::WPFlag = r;
      canvas_.Refresh();
      canvas_.UpdateWayMarkHi(r);
      DrawOnObject(canvas_, G::WayMarkHi, ox, oy, QStringLiteral("waypoint"));
      return;
    }
    if (G::WPFlag == r) {
      G::WPFlag = -1;
      canvas_.Refresh();
    }
  }
}

void PointerHover::MouseMove(int x, int y) {
  ForgetStaleIndices();
  const QPointF p = ChartPoint(x, y);
  ReadOut(p);
  const int layer = G::DrawMode;
  // Only layers 1 to 4 have hover targets; on any other layer only the read-out is updated.
  if (layer < 1 || layer > 4) return;
  const QString& tool = G::CursorType;
  if (G::SameName(tool, "pointer")) {
    if (layer <= 2) {
      ScanTurnpoints(p, true, false);
      ScanWaypoints(p, true);
    } else if (layer == 3) {
      ScanLandouts(p, 1);
      ScanWaypoints(p, true);
      ScanTurnpoints(p, false, true);  // the finish is no point to add after
    } else {
      ScanTurnpoints(p, true, false);
      ScanLandouts(p, 2);
    }
  } else if (G::SameName(tool, "move") || G::SameName(tool, "erase")) {
    if (layer <= 2) ScanLandouts(p, 0);
    else if (layer == 3) {
      // Turnpoints are scanned only while no landout is hovered; LFlag is not rescanned on this
      // layer, so it keeps the value it already had.
      if (G::LFlag == -1) ScanTurnpoints(p, false, false);
    } else {
      ScanWaypoints(p, false);
    }
  } else if (G::SameName(tool, "insert")) {
    if (layer == 3 && G::LFlag == -1) ScanTurnpoints(p, false, false);
  } else if (G::SameName(tool, "edit")) {
    if (layer == 4) ScanWaypoints(p, false);
  }
}
