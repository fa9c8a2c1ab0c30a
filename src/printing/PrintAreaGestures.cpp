#include "printing/PrintAreaGestures.h"

#include <array>

#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/DragSteps.h"
#include "canvas/ImageView.h"
#include "canvas/ChartPoints.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;

namespace {

// The print area as the press found it, to tell whether the gesture changed it.
std::array<int, 4> g_pressArea{};
// The chart point of a Define press: the new area's corner, taken at the first drag step so
// that a click leaves the area as it is.
QPoint g_corner;

void RememberPrintArea() {
  g_pressArea = {G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight};
}

}  // namespace

namespace PrintAreaGestures {

bool MoveMouseDown(CanvasPort&, int, int) {
  RememberPrintArea();
  return true;
}

void MoveMouseDrag(CanvasPort& canvas, int x, int y) {
  canvas.AutoPan(x, y);
  if (x != G::lastdragx || y != G::lastdragy) {
    const double sf = G::scale_factor;
    G::PrintAreaLeft = CInt(G::PrintAreaLeft - (G::lastdragx - x) / sf);
    G::PrintAreaTop = CInt(G::PrintAreaTop - (G::lastdragy - y) / sf);
    canvas.Refresh();
    canvas.DrawTiledRect();
  }
  DragSteps::Seed(x, y);
}

bool DefineMouseDown(CanvasPort&, int x, int y) {
  RememberPrintArea();
  const QPointF p = ChartPoints::ChartPoint(x, y);
  g_corner = {CInt(p.x()), CInt(p.y())};
  return true;
}

void DefineMouseDrag(CanvasPort& canvas, int x, int y) {
  canvas.AutoPan(x, y);
  if (x != G::lastdragx || y != G::lastdragy) {
    const double sf = G::scale_factor;
    G::PrintAreaLeft = g_corner.x();
    G::PrintAreaTop = g_corner.y();
    G::PrintAreaWidth = CInt(x / sf + G::dX - G::PrintAreaLeft);
    G::PrintAreaHeight = CInt(y / sf + G::dY - G::PrintAreaTop);
    canvas.Refresh();
    canvas.DrawTiledRect();
  }
  DragSteps::Seed(x, y);
}

void MouseUp(CanvasPort&, int x, int y) {
  const QPointF p = ChartPoints::ChartPoint(x, y);
  G::PrintLeft = CInt(p.x());
  G::PrintTop = CInt(p.y());
  G::DeactivateSetPrintArea();
}

void Click(CanvasPort&, int, int) { G::DeactivateSetPrintArea(); }

}  // namespace PrintAreaGestures

void RegisterPrintAreaLayer() {
  using namespace PrintAreaGestures;
  CanvasLayers::SetGestures(5, {MoveMouseDown, MoveMouseDrag, MouseUp, Click});
  CanvasLayers::SetGestures(7, {DefineMouseDown, DefineMouseDrag, MouseUp, Click});
  CanvasLayers::PrintAreaPreview = [](ImageView& v) { v.DrawTiledRect(); };
}
