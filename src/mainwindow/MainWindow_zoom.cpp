#include <cmath>

#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/CustomScrollBar.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

using Numbers::CInt;

QString MainWindow::ZoomText(double scale) {
  // The percentage to one decimal, halves up, without trailing zeros.
  return QStringLiteral("View: ") + Numbers::Str(Numbers::Round(scale * 1000.0) / 10.0) +
         QStringLiteral("%");
}

void MainWindow::ScaleTo(double scale) {
  using namespace Global_vars;
  // A zoom of zero, below zero or not a number would make the chart vanish or the
  // scroll arithmetic meaningless: such a factor is ignored.
  if (!std::isfinite(scale) || scale <= 0.0) return;
  // What the canvas says while recomposing (a zoom whose memory cannot be had) shows once the
  // view is settled.
  Ui::MessageHold hold;
  ImageView* view = ImageView1;
  const double f0 = scale_factor;
  if (scale != f0) Scale_Changed = true;

  const double W = view ? view->width() : 0.0;
  const double H = view ? view->height() : 0.0;
  // Where the view's top-left corner goes at the zoom f, in chart pixels.
  const auto corner = [&](double f, int h0, int v0) {
    if (DragScaleTool)  // bring the zoom rectangle's centre to the middle
      return QPoint(CInt(ZoomLeft + ZoomWidth / 2.0 - (W / f) / 2.0), CInt(ZoomTop + ZoomHeight / 2.0 - (H / f) / 2.0));
    // keep the middle of the view in the middle
    return QPoint(CInt(h0 + (W / f0 - W / f) / 2.0), CInt(v0 + (H / f0 - H / f) / 2.0));
  };
  scale_factor = scale;

  if (view) {
    const bool wasDragging = view->dragging;
    view->dragging = true;  // the bar moves below scroll without repainting each time
    // The shift applies to the offsets the view had, not to what the new ranges leave of
    // them: zooming out near the chart's far edge then keeps that edge where it was
    // instead of pulling the view back past it.
    const int h0 = HorzScrollBar ? HorzScrollBar->value() : 0;
    const int v0 = VertScrollBar ? VertScrollBar->value() : 0;
    const auto moveTo = [&](QPoint at) {
      view->ResetScrollbars();
      // Plain value changes: each reaches the canvas as a scroll by the difference.
      if (HorzScrollBar) HorzScrollBar->setValue(at.x());
      if (VertScrollBar) VertScrollBar->setValue(at.y());
    };
    moveTo(corner(scale, h0, v0));
    if (!supress) view->Refresh(false);
    if (scale_factor != scale) {
      // The canvas could not get the memory for this zoom and shows another: the view goes
      // back where it was, or to that zoom as the zoom asked would have gone.
      moveTo(scale_factor == f0 ? QPoint(h0, v0) : corner(scale_factor, h0, v0));
      view->Refresh(false);
    }
    view->dragging = wasDragging;
  }
  ShowZoom();
}

void MainWindow::ShowZoom() {
  if (View) View->setText(ZoomText(Global_vars::scale_factor));
}
