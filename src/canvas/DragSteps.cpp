/*
 * Implements the drag-step state that every editing gesture shares. Start seeds the last-step
 * pointer and clears the snap indices. Each snap scan walks its objects in table order, and the
 * first object in reach becomes the target and gets a highlight mark. A target from an earlier
 * step that the pointer has now left is dropped. Its highlight goes with a Refresh, which also
 * drops all other feedback drawn so far.
 */
#include "canvas/DragSteps.h"

#include <QLine>

#include "canvas/CanvasPort.h"
#include "canvas/ChartPoints.h"
#include "canvas/PointerHover.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace DragSteps {

void Start(int x, int y) {
  Seed(x, y);
  G::LastX = x;
  G::LastY = y;
  ForgetSnapTargets();
}

void Seed(int x, int y) {
  G::lastdragx = x;
  G::lastdragy = y;
}

void ForgetSnapTargets() { G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1; }

void Band(CanvasPort& canvas, int x, int y, QPoint end) {
  FeedbackMark m;
  m.kind = FeedbackMark::Line;
  m.line = QLine(x, y, end.x(), end.y());
  canvas.AddFeedback(m);
}

void SnapLandouts(CanvasPort& canvas, const QPointF& p, bool everyMiss) {
  const auto& l = G::landouts;
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    // Landouts are stored as flat triples (x, y, altitude). k is the index of a triple's first
    // entry, and that index is what LFlag2 holds. G::x2 and G::y2 take every object read, so after
    // a scan they hold the hit or the last one checked.
    const int k = int(i), ox = G::x2 = l[i], oy = G::y2 = l[i + 1];
    if (ChartPoints::Hit(ox, oy, p, ChartPoints::kLandoutReach)) {
      G::LFlag2 = k;
      PointerMarks::DrawOnObject(canvas, G::MarkerHi, ox, oy, QStringLiteral("landout"));
      return;
    }
    if (everyMiss) {
      G::LFlag2 = -1;
    } else if (G::LFlag2 == k) {
      G::LFlag2 = -1;
      canvas.Refresh();  // wipes what this event drew so far
    }
  }
}

void SnapTurnpoints(CanvasPort& canvas, const QPointF& p, bool endAtLandout) {
  const int n = G::turnpoints.RowCount();
  for (int r = 0; r < n; ++r) {
    const int ox = G::x2 = ChartPoints::TurnpointX(r), oy = G::y2 = ChartPoints::TurnpointY(r);
    if (ChartPoints::Hit(ox, oy, p, ChartPoints::kTurnpointReach)) {
      // The scan stops here with no target, so later turnpoints in reach are never tried.
      if (endAtLandout && ChartPoints::LandoutAt(ox, oy)) {
        G::TPFlag2 = -1;
        return;
      }
      G::TPFlag2 = r;
      PointerMarks::DrawOnObject(canvas, G::TaskMarkHi, ox, oy, QStringLiteral("turnpoint"));
      return;
    }
    if (G::TPFlag2 == r) {
      G::TPFlag2 = -1;
      canvas.Refresh();
    }
  }
}

void SnapWaypoints(CanvasPort& canvas, const QPointF& p, bool passOverLandout) {
  const int n = G::Waypoints.RowCount();
  for (int r = 0; r < n; ++r) {
    const int ox = G::x2 = ChartPoints::WaypointX(r), oy = G::y2 = ChartPoints::WaypointY(r);
    if (ChartPoints::Hit(ox, oy, p, ChartPoints::kWaypointReach)) {
      // The scan continues instead of returning, so a later waypoint in reach can still become the
      // target.
      if (passOverLandout && ChartPoints::LandoutAt(ox, oy)) continue;
      G::WPFlag2 = r;
      canvas.UpdateWayMarkHi(r);
      PointerMarks::DrawOnObject(canvas, G::WayMarkHi, ox, oy, QStringLiteral("waypoint"));
      return;
    }
    if (G::WPFlag2 == r) {
      G::WPFlag2 = -1;
      canvas.Refresh();
    }
  }
}

}  // namespace DragSteps
