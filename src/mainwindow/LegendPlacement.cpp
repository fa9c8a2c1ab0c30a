#include "mainwindow/LegendPlacement.h"

#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/ChartPoints.h"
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

}  // namespace

namespace LegendPlacement {

// The outline stays where the legend is until the drag begins: a click leaves it there.
bool MouseDown(CanvasPort& canvas, int, int) {
  canvas.Refresh();
  const QPoint at = ChartPoints::CanvasPoint(G::legendLeft, G::LegendTop);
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

void Click(CanvasPort& canvas) { EndPlacement(canvas); }

}  // namespace LegendPlacement

void RegisterLegendLayer() {
  CanvasLayers::SetGestures(6, {LegendPlacement::MouseDown, LegendPlacement::MouseDrag, LegendPlacement::MouseUp,
                                LegendPlacement::Click});
}
