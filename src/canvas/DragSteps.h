#pragma once
// What the drag steps of the editing gestures share, whichever layer owns them: the pointer
// of the last step, the rubber bands to a dragged point's neighbours, and the landout,
// turnpoint or waypoint under the pointer that the release would snap to (the snap indices
// Global_vars::LFlag2, TPFlag2 and WPFlag2).
#include <QPoint>
#include <QPointF>

class CanvasPort;

namespace DragSteps {

// Global_vars::lastdragx and lastdragy take the pointer.
void Seed(int x, int y);
// A move or insert starts with no snap target: a click without a drag lands at the release
// point, never on the target of an earlier gesture.
void ForgetSnapTargets();

// A rubber band from the pointer (x, y) to a fixed end, canvas pixels.
void Band(CanvasPort& canvas, int x, int y, QPoint end);

// The snap scans at chart point p; each highlights the target it finds.
// Landouts: the first in reach is the target. everyMiss: every landout missed clears the
// target without a repaint; else only the target missed does, with one.
void SnapLandouts(CanvasPort& canvas, const QPointF& p, bool everyMiss);
// Turnpoints. endAtLandout: the first turnpoint in reach ends the scan, and one with a
// landout exactly on it is no target (nor is an earlier target kept).
void SnapTurnpoints(CanvasPort& canvas, const QPointF& p, bool endAtLandout);
// Waypoints, hidden ones too. passOverLandout: one with a landout exactly on it is skipped.
void SnapWaypoints(CanvasPort& canvas, const QPointF& p, bool passOverLandout);

}  // namespace DragSteps
