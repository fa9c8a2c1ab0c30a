#pragma once
// The press, drag and release of a gesture on the chart: the choice by layer and tool, the
// view tools (pan, zoom rectangle, loupe), and the gestures of the canvas's own layers
// (landouts and task). The waypoint layer and the placement modes are handed on to the
// folders that own them, through the layer table (CanvasLayers.h).
#include <QPoint>

#include "canvas/CanvasPort.h"

// Where an altitude sheet (300 x 90) goes for a click at canvas (x, y): beside the click,
// kept off the left and right ends of the canvas and below the top.
QPoint AltitudeSheetPlacement(int x, int y, int canvasWidth, int windowLeft, int windowTop);

class Gestures {
 public:
  explicit Gestures(CanvasPort& canvas) : canvas_(canvas) {}

  // Answers whether the gesture goes on: only then come drags and the release. Every press,
  // whoever owns it, starts its drag afresh at the press point (DragSteps::Start).
  bool MouseDown(int x, int y);
  void MouseDrag(int x, int y);
  void MouseUp(int x, int y);

  // How far, in canvas pixels along x and y together, the pointer goes from the press before
  // a gesture that moves something takes its first drag step: the desktop's drag distance.
  static int DragDistance();

 private:
  CanvasPort& canvas_;
  // A press that moves what it drags (the Move tool, a placement) holds the drag back until
  // the pointer leaves the drag distance: a hand that trembles in a click moves nothing, and
  // a release while it is held is a click.
  bool held_ = false;
  QPoint pressAt_;
  QPoint pressScroll_;  // the view's scroll offsets at the press

  // A move dragged away and let go on the pixel where it began: the one pressed, or the one its
  // object is shown on. Like a click, it leaves the object with every stored value, which may be
  // finer than a pixel.
  bool BackWhereItBegan(int x, int y) const;

  bool Press(int x, int y);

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

  // ---- move and insert drags: the gates, then the layer's drag ----
  void MoveDrag(int x, int y);
  void InsertDrag(int x, int y);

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
};
