#pragma once
// Following the pointer over the chart with no button held: the latitude and longitude
// read-out, and the landout, turnpoint or waypoint that the layer and tool would act on,
// recorded in the hover indices and highlighted on the canvas.
#include <QImage>
#include <QPointF>

#include "canvas/CanvasPort.h"

struct MaskedPicture;

// The highlights drawn on the canvas at an object or at the pointer.
namespace PointerMarks {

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
