// The canvas's mouse events, handed to the pointer tracking and the gestures through
// the canvas port below.
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "canvas/AltitudeSheets.h"
#include "canvas/CanvasHost.h"
#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/Gestures.h"
#include "canvas/ImageView.h"
#include "canvas/PointerHover.h"
#include "platform/Commands.h"
#include "platform/CustomScrollBar.h"
#include "state/Services.h"

namespace {

// Turns one feedback mark into painting. A Picture with no width or height draws nothing. A Line
// or Outline whose colour is invalid keeps the painter's current pen.
void PaintMark(QPainter& p, const FeedbackMark& m) {
  switch (m.kind) {
    case FeedbackMark::Picture:
      if (m.rect.width() > 0 && m.rect.height() > 0) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(m.rect, m.picture);
      }
      break;
    case FeedbackMark::Line:
      if (m.colour.isValid()) p.setPen(m.colour);
      p.drawLine(m.line);
      break;
    case FeedbackMark::Outline: {
      // A signed size: the rectangle runs left or up from its corner. Drawn w x h pixels.
      int l = m.rect.left(), t = m.rect.top(), w = m.rect.width(), h = m.rect.height();
      // Example: corner (100, 50) with width -30 becomes left 70, width 30, so the outline covers
      // x 70 to 99.
      if (w < 0) {
        l += w;
        w = -w;
      }
      if (h < 0) {
        t += h;
        h = -h;
      }
      if (m.colour.isValid()) p.setPen(m.colour);
      p.setBrush(Qt::NoBrush);
      // The size less one, clamped at 0, so a zero-sized mark still draws and never gets a
      // negative rectangle.
      p.drawRect(QRect(l, t, std::max(w - 1, 0), std::max(h - 1, 0)));
      break;
    }
  }
}

// Lets PointerHover and Gestures drive the canvas without knowing ImageView. It holds a reference
// to the view, and the view owns it through port_.
class ImageViewPort : public CanvasPort {
 public:
  explicit ImageViewPort(ImageView& v) : v_(v) {}
  void Refresh() override { v_.Refresh(false); }
  void AddFeedback(const FeedbackMark& mark) override {
    // The mark is captured by value, so the feedback item keeps its own copy after the caller's
    // mark is gone.
    v_.AddFeedback([mark](QPainter& p) { PaintMark(p, mark); });
  }
  int Width() const override { return v_.width(); }
  int Height() const override { return v_.height(); }
  int XOffset() const override { return v_.mXOffset; }
  int YOffset() const override { return v_.mYOffset; }
  // Without a scroll bar the value reads 0, and the setters below do nothing.
  int HorzValue() const override { return v_.HorzScrollbar ? v_.HorzScrollbar->value() : 0; }
  int VertValue() const override { return v_.VertScrollbar ? v_.VertScrollbar->value() : 0; }
  // Plain settings: the bars' change events scroll the view.
  void SetHorzValue(int v) override {
    if (v_.HorzScrollbar) v_.HorzScrollbar->setValue(v);
  }
  void SetVertValue(int v) override {
    if (v_.VertScrollbar) v_.VertScrollbar->setValue(v);
  }
  void SetDragging(bool on) override { v_.dragging = on; }
  void AutoPan(int x, int y) override { v_.AutoPan(x, y); }
  void DrawLupe(int x, int y) override { v_.DrawLupe(x, y); }
  void DrawLegendRect(int x, int y) override { v_.DrawLegendRect(x, y); }
  void DrawTiledRect() override { Services::Call(CanvasLayers::PrintAreaPreview, v_); }
  void UpdateWayMarkHi(int row) override { Services::Call(CanvasLayers::WaypointHighlight, v_, row); }
  // Tool hands the choice back to the view's own SetCursor. Every other value but ClosedHand gives
  // the open hand.
  void SetCursorShape(Cursor c) override {
    if (c == Cursor::Tool) v_.SetCursor();
    else v_.setCursor(c == Cursor::ClosedHand ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
  }
  // The loupe hides the pointer itself while it is drawn, and gives it back when a
  // refresh drops it.
  void HidePointer() override {}
  // Only a still-blank pointer is restored, so a cursor that a gesture set in the meantime is left
  // alone.
  void ShowPointer() override {
    if (v_.cursor().shape() == Qt::BlankCursor) v_.SetCursor();
  }
  void Hint(const QString& text) override {
    if (CanvasHost* h = v_.Host()) h->ShowHint(text);
  }
  QPoint WindowTopLeft() const override {
    CanvasHost* h = v_.Host();
    // Without a host or a window the top-left is (0, 0).
    const QWidget* w = h ? h->Window() : nullptr;
    return w ? w->geometry().topLeft() : QPoint();
  }
  void OpenLandoutSheet(QPoint topLeft) override { Window_alt::instance().ShowAt(topLeft); }
  void OpenTurnpointSheet(QPoint topLeft, bool inserting, int row) override {
    // The sheet is set to its row and insert mode before it is shown, so it opens already filled.
    Window_alt1& sheet = Window_alt1::instance();
    sheet.OpenFor(inserting, row);
    sheet.ShowAt(topLeft);
  }
  void LegendFollowsTask() override {
    if (CanvasHost* h = v_.Host()) h->RefreshLegendPalette();
  }
  // Without a host the scale goes through the service call instead.
  void ScaleTo(double scale) override {
    if (CanvasHost* h = v_.Host()) h->ScaleTo(scale);
    else Services::Call(Services::ScaleTo, scale);
  }

 private:
  ImageView& v_;
};

}  // namespace

// Built once, on first use. The port comes first because hover_ and gestures_ both keep it. Each
// mouse handler calls this first so both exist before they are used.
CanvasPort& ImageView::Port() {
  if (!port_) {
    port_ = std::make_unique<ImageViewPort>(*this);
    hover_ = std::make_unique<PointerHover>(*port_);
    gestures_ = std::make_unique<Gestures>(*port_);
  }
  return *port_;
}

bool ImageView::MouseDown(int x, int y) {
  Port();
  // The press result is whatever the gestures report.
  Services::Call(CanvasLayers::HideWaypointInfo, *this);  // every press on the chart
  return gestures_->MouseDown(x, y);
}
void ImageView::MouseDrag(int x, int y) {
  Port();
  gestures_->MouseDrag(x, y);
}
void ImageView::MouseUp(int x, int y) {
  Port();
  gestures_->MouseUp(x, y);
}
void ImageView::MouseMove(int x, int y) {
  Port();
  hover_->MouseMove(x, y);
}

// Stops the repeat timer, clears dragging and the feedback, and repaints the whole view, so no
// loupe or outline survives.
void ImageView::DropGesture() {
  gestureOpen_ = false;
  if (autoPan_) autoPan_->stop();
  dragging = false;
  ClearFeedback();
  update();
}

// Qt reports no motion while the pointer is still, but a drag held beyond the edge keeps
// scrolling: the last drag repeats until the pointer comes back or the button goes up.
void ImageView::DragAt(QPoint p) {
  // Stored before the drag runs, so a later repeat uses the newest point.
  lastDrag_ = p;
  MouseDrag(p.x(), p.y());
  if (!gestureOpen_) return;
  if (rect().contains(lastDrag_)) {
    if (autoPan_) autoPan_->stop();
    return;
  }
  // The timer is made once, owned by the view, and fires every 50 ms. Later drags reuse it.
  if (!autoPan_) {
    autoPan_ = new QTimer(this);
    autoPan_->setInterval(50);
    Commands::On(autoPan_, &QTimer::timeout, this, [this] { return CommandName(nullptr); }, [this] { RepeatDrag(); });
  }
  // Starting it only when idle keeps a steady 50 ms rhythm instead of restarting on each motion
  // event.
  if (!autoPan_->isActive()) autoPan_->start();
}

// Each tick repeats the last drag. The timer stops itself once the gesture closes or the point is
// back inside the view.
void ImageView::RepeatDrag() {
  if (!gestureOpen_ || rect().contains(lastDrag_)) {
    autoPan_->stop();
    return;
  }
  MouseDrag(lastDrag_.x(), lastDrag_.y());
}
