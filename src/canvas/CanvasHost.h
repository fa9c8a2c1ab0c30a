#pragma once
// What the chart canvas asks of the window around it. The main window implements it and
// hands itself to its canvas (ImageView::SetHost); the sheets and palettes that sit on that
// window find it through existing(). Tests give a recording one.
#include <QString>

class ImageView;
class QWidget;

class CanvasHost {
 public:
  // The newest host alive, nullptr while there is none; never creates one.
  static CanvasHost* existing();
  // Its window and its canvas, nullptr while there is none.
  static QWidget* ExistingWindow() { return existing() ? existing()->Window() : nullptr; }
  static ImageView* ExistingCanvas() { return existing() ? existing()->Canvas() : nullptr; }

  // The chart canvas it holds.
  virtual ImageView* Canvas() = 0;
  // The window the sheets and palettes sit on; the altitude sheets are placed from its geometry.
  virtual QWidget* Window() = 0;
  // The legend palette's labels and, while the legend is on, the legend picture.
  virtual void UpdateLegend() = 0;
  // While the legend palette is shown: UpdateLegend, and the palette redrawn.
  virtual void RefreshLegendPalette() = 0;
  // The held-key timer: on while the pointer is over the canvas.
  virtual void EnableCheckKeyDown(bool on) = 0;
  // The information bar's hint line.
  virtual void ShowHint(const QString& text) = 0;
  // Zooms to scale, keeping the view's centre (or, while a zoom rectangle ends, centring it).
  virtual void ScaleTo(double scale) = 0;
  // The zoom read-out shows scale_factor again: the canvas kept another zoom than the one
  // asked, whose pictures could not get their memory.
  virtual void ShowZoom() = 0;
  // The view has lost its rings (their memory could not be had) or has them again.
  virtual void RingsShownChanged() = 0;

 protected:
  CanvasHost();
  virtual ~CanvasHost();
  CanvasHost(const CanvasHost&) = delete;
  CanvasHost& operator=(const CanvasHost&) = delete;
};
