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
  double x = 0, y = 0, dx = 0, dy = 0;
  if (DragScaleTool) {  // bring the zoom rectangle's centre to the middle
    x = ZoomLeft + ZoomWidth / 2.0 - (W / scale) / 2.0;
    y = ZoomTop + ZoomHeight / 2.0 - (H / scale) / 2.0;
  } else {  // keep the middle of the view in the middle
    dx = (W / f0 - W / scale) / 2.0;
    dy = (H / f0 - H / scale) / 2.0;
  }
  scale_factor = scale;

  if (view) {
    const bool wasDragging = view->dragging;
    view->dragging = true;  // the bar moves below scroll without repainting each time
    // The shift applies to the offsets the view had, not to what the new ranges leave of
    // them: zooming out near the chart's far edge then keeps that edge where it was
    // instead of pulling the view back past it.
    const int h0 = HorzScrollBar ? HorzScrollBar->value() : 0;
    const int v0 = VertScrollBar ? VertScrollBar->value() : 0;
    view->ResetScrollbars();
    // Plain value changes: each reaches the canvas as a scroll by the difference.
    if (HorzScrollBar) HorzScrollBar->setValue(DragScaleTool ? CInt(x) : CInt(h0 + dx));
    if (VertScrollBar) VertScrollBar->setValue(DragScaleTool ? CInt(y) : CInt(v0 + dy));
    if (!supress) view->Refresh(false);
    if (scale_factor != scale) {
      // The canvas could not get the memory for this zoom and kept another: the view goes
      // back where it was.
      view->ResetScrollbars();
      if (HorzScrollBar) HorzScrollBar->setValue(h0);
      if (VertScrollBar) VertScrollBar->setValue(v0);
      view->Refresh(false);
    }
    view->dragging = wasDragging;
  }
  ShowZoom();
}

void MainWindow::ShowZoom() {
  if (View) View->setText(ZoomText(Global_vars::scale_factor));
}
