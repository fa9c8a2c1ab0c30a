#include "mainwindow/LegendPlacement.h"

#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/ChartPoints.h"
#include "canvas/Gestures.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;

namespace {

// Ended as every placement ends: the layer and tool back, the legend composed at its place
// and the canvas repainted.
void EndPlacement(CanvasPort& canvas) {
  G::EndAnyPlacement();
  canvas.SetCursorShape(CanvasPort::Cursor::Tool);
}

// Whether canvas point (x, y) is the legend's corner where it lies, within the trembling of a
// hand that clicks (the drag distance): a click there leaves the legend where it is, as a
// click on anything else that can be moved does.
bool OnItsCorner(int x, int y) {
  const QPoint at = ChartPoints::CanvasPoint(G::legendLeft, G::LegendTop);
  return (QPoint(x, y) - at).manhattanLength() < Gestures::DragDistance();
}

}  // namespace

namespace LegendPlacement {

// The outline at the pointer, where a click puts the legend; pressed on the legend's corner, where
// it lies.
bool MouseDown(CanvasPort& canvas, int x, int y) {
  G::LastX = x;
  G::LastY = y;
  canvas.Refresh();
  const QPoint at = OnItsCorner(x, y) ? ChartPoints::CanvasPoint(G::legendLeft, G::LegendTop) : QPoint(x, y);
  canvas.DrawLegendRect(at.x(), at.y());
  return true;
}

void MouseDrag(CanvasPort& canvas, int x, int y) {
  canvas.AutoPan(x, y);
  if (x != G::LastX || y != G::LastY) {
    canvas.Refresh();
    canvas.DrawLegendRect(x, y);
  }
  G::LastX = x;
  G::LastY = y;
}

void MouseUp(CanvasPort& canvas, int x, int y) {
  const QPointF p = ChartPoints::ChartPoint(x, y);
  // The legend's place is kept with the plan.
  G::legendLeft = CInt(p.x());
  G::LegendTop = CInt(p.y());
  if (MainWindow* mw = MainWindow::existing()) mw->UpdateLegend();
  EndPlacement(canvas);
}

// Locate asked where the legend goes: a click puts it there, but on its own corner.
void Click(CanvasPort& canvas, int x, int y) {
  if (OnItsCorner(x, y)) EndPlacement(canvas);
  else MouseUp(canvas, x, y);
}

}  // namespace LegendPlacement

void RegisterLegendLayer() {
  CanvasLayers::SetGestures(6, {LegendPlacement::MouseDown, LegendPlacement::MouseDrag, LegendPlacement::MouseUp,
                                LegendPlacement::Click});
}
