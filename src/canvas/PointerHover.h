#pragma once
// Following the pointer over the chart with no button held: the latitude and longitude
// read-out, and the landout, turnpoint or waypoint that the layer and tool would act on,
// recorded in the hover indices and highlighted on the canvas.
#include <QImage>
#include <QPointF>

#include "canvas/CanvasPort.h"

struct MaskedPicture;

namespace PointerMarks {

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

// The picture with its grey mask as alpha, converted once for as long as the picture
// stays the same.
QImage Converted(const MaskedPicture& pic);

// The highlight of an object at chart (ox, oy), placed by the canvas's own offsets.
void DrawOnObject(CanvasPort& canvas, const MaskedPicture& pic, int ox, int oy, const QString& what);
// The highlight centred on the pointer.
void DrawOnPointer(CanvasPort& canvas, const MaskedPicture& pic, int x, int y, const QString& what);

}  // namespace PointerMarks

class PointerHover {
 public:
  explicit PointerHover(CanvasPort& canvas) : canvas_(canvas) {}
  void MouseMove(int x, int y);

 private:
  CanvasPort& canvas_;
  void ReadOut(const QPointF& p);
  // The scans; each returns after the first hit it keeps.
  void ScanLandouts(const QPointF& p, int skipWhen);
  void ScanTurnpoints(const QPointF& p, bool skipOnLandout, bool lastRowMisses);
  void ScanWaypoints(const QPointF& p, bool skipOnLandout);
};
