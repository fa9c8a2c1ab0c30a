#pragma once
// Points of the chart and of the canvas, and where the plan's objects lie on the chart: the
// conversions between canvas and chart pixels at the zoom and scroll in use, the reach within
// which a press or the pointer finds a landout, turnpoint or waypoint, and the hover and snap
// indices kept pointing at rows that exist. Every layer's gestures place what they do by these.
#include <QPoint>
#include <QPointF>

namespace ChartPoints {

constexpr double kLandoutReach = 30.0;   // chart pixels, each way
constexpr double kTurnpointReach = 20.0;
constexpr double kWaypointReach = 14.0;

// The chart point under a canvas point, unrounded.
QPointF ChartPoint(int x, int y);
// The canvas point of a chart point, rounded.
QPoint CanvasPoint(double x, double y);

// The square hit test: strictly less than r chart pixels on both axes. The scans test x
// first and read y only when x passes.
inline bool Near(double o, double p, double r) { return o - p < r && p - o < r; }
inline bool Hit(double ox, double oy, const QPointF& p, double r) {
  return Near(ox, p.x(), r) && Near(oy, p.y(), r);
}

// Object positions as the scans read them: whole chart pixels.
int TurnpointX(int row);
int TurnpointY(int row);
int WaypointX(int row);
int WaypointY(int row);
// On the chart and shown (columns 23 and 26 both of value 1).
bool WaypointOffered(int row);
// Some landout lies exactly on the whole pixel (x, y).
bool LandoutAt(int x, int y);

// A hover or snap index that names no landout or no row any more becomes -1.
void ForgetStaleIndices();

}  // namespace ChartPoints
