#pragma once
// What the drag steps of the editing gestures share, whichever layer owns them: the pointer
// of the last step, the rubber bands to a dragged point's neighbours, and the landout,
// turnpoint or waypoint under the pointer that the release would snap to (the snap indices
// Global_vars::LFlag2, TPFlag2 and WPFlag2).
#include <QPoint>
#include <QPointF>

class CanvasPort;

namespace DragSteps {

// Every press starts its drag afresh, whatever the layer and tool: the pointer of the last
// step (lastdragx, lastdragy; LastX, LastY, where the loupe or the legend outline was drawn)
// is the press point, so that a first step onto the pixel where an earlier gesture ended
// still counts as a move; and no snap target is held, so that a drag that finds none lands
// at the release point, never on the target of an earlier gesture.
void Start(int x, int y);
// Global_vars::lastdragx and lastdragy take the pointer.
void Seed(int x, int y);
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
