#pragma once
// The press, drag and release of a gesture on the chart: the choice by layer and tool,
// the view tools (pan, zoom rectangle, loupe), and the editing gestures of the layers.
#include <QPoint>
#include <array>
#include <QPointF>

#include "canvas/CanvasPort.h"

// Where an altitude sheet (300 x 90) goes for a click at canvas (x, y): beside the click,
// kept off the left and right ends of the canvas and below the top.
QPoint AltitudeSheetPlacement(int x, int y, int canvasWidth, int windowLeft, int windowTop);

class Gestures {
 public:
  explicit Gestures(CanvasPort& canvas) : canvas_(canvas) {}

  // Answers whether the gesture goes on: only then come drags and the release.
  bool MouseDown(int x, int y);
  void MouseDrag(int x, int y);
  void MouseUp(int x, int y);

 private:
  CanvasPort& canvas_;

  // ---- view tools ----
  bool PanPress(int x, int y);
  void PanDrag(int x, int y);
  void PanRelease();
  bool ZoomPress(int x, int y);
  void ZoomDrag(int x, int y);
  void ZoomRelease();
  bool LupePress(int x, int y);
  void LupeDrag(int x, int y);
  void LupeRelease();

  // The sheet's top-left for a click at canvas (x, y).
  QPoint SheetAt(int x, int y) const;
  // A hover index is used by a press only while its object is under the press point.
  void DropHoverAwayFrom(int x, int y);

  // ---- move and insert drags: the gates, then rubber bands and snap targets ----
  void MoveDrag(int x, int y);
  void InsertDrag(int x, int y);
  void SnapLandouts(const QPointF& p, bool everyMiss);
  void SnapTurnpoints(const QPointF& p, bool endAtLandout);
  void SnapWaypoints(const QPointF& p, bool passOverLandout);

  // ---- landouts (layers 1 and 2) ----
  void AddLandoutPress(int x, int y);
  void DeleteLandoutPress(int x, int y);
  void MoveLandoutDrag(int x, int y);
  void MoveLandoutRelease(int x, int y);

  // ---- task (layer 3) ----
  void AddTurnpointPress(int x, int y);
  void DeleteTurnpointPress(int x, int y);
  void MoveTurnpointDrag(int x, int y);
  void MoveTurnpointRelease(int x, int y);
  void InsertTurnpointDrag(int x, int y);
  void InsertTurnpointRelease(int x, int y);

  // ---- waypoints (layer 4) ----
  void PlaceWaypointPress(int x, int y);
  void EditWaypointPress(int x, int y);
  void DeleteWaypointPress(int x, int y);
  void MoveWaypointDrag(int x, int y);
  void MoveWaypointRelease(int x, int y);

  // ---- placement modes: 5 moves the print area, 6 places the legend, 7 drags out a new
  // print area ----
  void PrintAreaMovePress(int x, int y);
  void PrintAreaMoveDrag(int x, int y);
  void PrintAreaMoveRelease(int x, int y);
  void LegendPlacePress(int x, int y);
  void LegendPlaceDrag(int x, int y);
  void LegendPlaceRelease(int x, int y);
  void PrintAreaDefinePress(int x, int y);
  void PrintAreaDefineDrag(int x, int y);
  void PrintAreaDefineRelease(int x, int y);

  // The print area as the press found it, to tell whether the gesture changed it.
  std::array<int, 4> pressArea_{};
  void RememberPrintArea();
  void EndPrintAreaGesture(int x, int y);
};
