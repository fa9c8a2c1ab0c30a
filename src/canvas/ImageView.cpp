#include "canvas/ImageView.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <new>

#include "canvas/CanvasHost.h"
#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/Gestures.h"
#include "canvas/PointerHover.h"
#include "platform/CustomScrollBar.h"
#include "platform/OutOfMemory.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "platform/Ui.h"
#include "state/Services.h"

using Numbers::CInt;

namespace {

// The canvas pixel under the pointer: the one it lies in, also left of and above the canvas.
QPoint PixelAt(const QPointF& p) { return {int(std::floor(p.x())), int(std::floor(p.y()))}; }

}  // namespace

ImageView::ImageView(QWidget* parent) : GuardedWidget(parent) {
  setMouseTracking(true);
  // Every paint covers the whole canvas itself, so nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
}
ImageView::~ImageView() = default;

// ---- scrolling ---------------------------------------------------------------------

void ImageView::ResetScrollbars() {
  using namespace Global_vars;
  if (map.isNull()) return;
  const double sf = scale_factor;
  const int maxX = std::max(0, CInt(map.width() - width() / sf));
  const int maxY = std::max(0, CInt(map.height() - height() / sf));
  // Setting a maximum below the value pulls the value back, which the bar reports as a
  // change: the view scrolls with it.
  for (auto [bar, max] : {std::pair{HorzScrollbar, maxX}, std::pair{VertScrollbar, maxY}}) {
    if (!bar) continue;
    bar->setMaximum(max);
    if (bar->value() > bar->maximum()) bar->setValue(bar->maximum());
    else if (bar->value() < bar->minimum()) bar->setValue(bar->minimum());
  }
}

namespace {
int ClampOffset(int offset, int delta, const CustomScrollBar* bar) {
  long long v = (long long)offset + delta;
  const long long max = bar ? bar->maximum() : INT_MAX;
  if (v > max) v = max;
  else if (v < 0) v = 0;
  return int(v);
}
}  // namespace

void ImageView::ScrollX(int delta) {
  mXOffset = ClampOffset(mXOffset, delta, HorzScrollbar);
  Global_vars::dX = mXOffset;
  if (!dragging && !Global_vars::supress) Refresh(false);
}

void ImageView::ScrollY(int delta) {
  mYOffset = ClampOffset(mYOffset, delta, VertScrollbar);
  Global_vars::dY = mYOffset;
  if (!dragging && !Global_vars::supress) Refresh(false);
}

bool ImageView::MouseWheel(int, int, int deltaX, int deltaY) {
  // Both axes move first and the canvas repaints once.
  const bool wasDragging = dragging;
  dragging = true;
  if (deltaX != 0 || deltaY != 0) {
    const int px = HorzScrollbar ? HorzScrollbar->pageStep() : 40;
    ScrollX(deltaX * px);
    if (HorzScrollbar) HorzScrollbar->SetValue(HorzScrollbar->value() + deltaX * px);
    const int py = VertScrollbar ? VertScrollbar->pageStep() : 40;
    ScrollY(deltaY * py);
    if (VertScrollbar) VertScrollbar->SetValue(VertScrollbar->value() + deltaY * py);
  }
  dragging = wasDragging;
  if (!dragging && !Global_vars::supress) Refresh(false);
  return false;
}

// ---- cursor --------------------------------------------------------------------------

// The zoom tool's cursor: a magnifying glass with a plus, drawn once.
const QCursor& ImageView::ZoomCursor() {
  static const QCursor cursor = [] {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.end();
    return QCursor(pm, 12, 12);
  }();
  return cursor;
}

void ImageView::SetCursor() {
  const QString tool = Global_vars::CursorType.toLower();
  if (tool == QLatin1String("pointer")) setCursor(Qt::SizeAllCursor);
  else if (tool == QLatin1String("erase")) setCursor(Qt::PointingHandCursor);
  else if (tool == QLatin1String("hand")) setCursor(Qt::OpenHandCursor);
  else if (tool == QLatin1String("dragscale")) setCursor(ZoomCursor());
  else if (tool == QLatin1String("lupe") || tool == QLatin1String("print")) setCursor(Qt::ArrowCursor);
  if (host_) host_->EnableCheckKeyDown(true);
}

void ImageView::MouseEnter() { SetCursor(); }

void ImageView::MouseExit() {
  setCursor(Qt::ArrowCursor);
  if (host_) host_->EnableCheckKeyDown(false);
}

// ---- redraw pipeline -------------------------------------------------------------------

void ImageView::Progress(const QString& text, int value) {
  // Inside a paint the steps are left out: the window is hidden at the end of this very
  // paint, and redrawing another window in the middle of this one's paint is not wanted.
  if (painting_) return;
  if (!text.isEmpty()) Services::Call(Services::SetProgressText, text);
  Services::Call(Services::SetProgress, value);
}

void ImageView::Refresh(bool) {
  feedback_.clear();
  if (painting_) {  // a refresh asked for while painting: paint again afterwards
    update();
    return;
  }
  const QWindow* shown = isVisible() ? window()->windowHandle() : nullptr;
  if (shown && shown->isExposed()) {
    // Messages raised while recomposing (bad flags of the waypoints) show after the paint.
    Ui::MessageHold hold;
    // Recompose here rather than inside the paint, so that the progress window can redraw.
    if (!Global_vars::map.isNull() && (Global_vars::Scale_Changed || Global_vars::Graphics_Changed))
      clip();
    repaint();
  } else {
    // Not on screen (not shown yet, hidden, minimised): the paint that comes when it shows
    // recomposes. The work that asked for this refresh is over, so its progress goes.
    update();
    if (!Global_vars::map.isNull()) Services::Call(Services::HideProgress);
  }
}

void ImageView::LetViewGo() {
  using namespace Global_vars;
  PictureKit::ReleaseLater(MapScaled);
  PictureKit::ReleaseLater(MapBuffer);
  PictureKit::ReleaseLater(overlayScaled_);
  overlayKeyQ_ = overlayKeyMask_ = 0;
  RingsOnView.NotComposed();  // no composition, nothing it lacks
}

QSize ImageView::ScaledSize(double sf) {
  const QImage& map = Global_vars::map;
  return {std::max(1, CInt(map.width() * sf)), std::max(1, CInt(map.height() * sf))};
}

bool ImageView::Rescale() {
  using namespace Global_vars;
  const QSize size = ScaledSize(scale_factor);
  // The old buffers go first: the new ones are made in their memory, and a picture that
  // cannot be had at first is asked for again once they are all gone (the picture kit waits
  // for those freed on its helpers). A resampled overlay of another size goes too.
  PictureKit::ReleaseLater(MapScaled);
  PictureKit::ReleaseLater(MapBuffer);
  if (overlayScaled_.size() != OverlayTarget().size()) PictureKit::ReleaseLater(overlayScaled_);
  QImage scaled = ScalePicture(map, size.width(), size.height(), false);
  if (scaled.format() != QImage::Format_RGB32) scaled.convertTo(QImage::Format_RGB32);
  MapBuffer = scaled;  // at zoom 1.0 this shares the chart's memory: nothing draws on it
  scaled = QImage();
  Progress(QStringLiteral("Scaling Graphics..."), 40);
  // Rings that cannot be had are left out (and said so); the view itself is made. Without the
  // scaled chart there is no composition either.
  if (!ComposeChartAndOverlay()) return false;
  composedScale_ = scale_factor;
  composedChart_ = map.cacheKey();
  return true;
}

double ImageView::ZoomShown() const {
  return composedChart_ == Global_vars::map.cacheKey() ? composedScale_ : 0.0;
}

std::vector<double> ImageView::StepsOnward(double before, double asked) {
  // A chart not shown yet (a chart or a plan just opened) has no way in or out.
  std::vector<double> onward;
  if (before <= 0 || before == asked) return onward;
  for (double zoom : Global_vars::ZoomLevel)
    if (asked < before ? zoom < asked : zoom > asked) onward.push_back(zoom);
  std::sort(onward.begin(), onward.end());
  if (asked < before) std::reverse(onward.begin(), onward.end());
  return onward;
}

namespace {
QString Percent(double scale) { return Numbers::Str(Numbers::Round(scale * 1000.0) / 10.0) + QStringLiteral("%"); }
}  // namespace

void ImageView::TellZoomRefused(double asked, double shown, double before) {
  // With no chart open the view shows the start-up picture, which is no map: its zoom is not
  // told, also where it is composed again under the refusal of a chart or plan.
  if (Global_vars::MapFileName.isEmpty()) return;
  const QSize size = ScaledSize(asked);
  QString text = QStringLiteral("There is not enough memory to show the map at %1: its picture would be %2 \u00D7 %3 "
                                "pixels.")
                     .arg(Percent(asked))
                     .arg(size.width())
                     .arg(size.height());
  if (shown > 0)
    text += (shown == before ? QStringLiteral("  The view stays at %1.")
                             : QStringLiteral("  The map is shown at %1 instead."))
                .arg(Percent(shown));
  Ui::Message(text);
}

bool ImageView::GiveWay(const std::function<bool()>& fits) {
  using namespace Global_vars;
  LetWaypointLabelsGo();
  PictureKit::GiveBackIdleMemory();
  if (fits()) return true;
  if (map.isNull()) return false;
  Ui::MessageHold hold;  // what gave way is said once it is done
  // The rings first, at the zoom shown; they come back where they leave the room.
  const QSize rings = q.size();
  if (RingsGiveWay()) {
    RingsOnView.GaveWay(rings, true);
    Graphics_Changed = true;
    Refresh(false);
    PictureKit::GiveBackIdleMemory();
    if (fits()) return true;
  }
  // Then the zoom, a step at a time, as a zoom out from it goes.
  const double asked = scale_factor;
  for (double zoom : StepsOnward(std::numeric_limits<double>::infinity(), asked)) {
    if (host_) {
      host_->ScaleTo(zoom);
    } else {
      scale_factor = zoom;
      Scale_Changed = true;
      Refresh(false);
    }
    PictureKit::GiveBackIdleMemory();
    if (fits()) {
      TellZoomRefused(asked, zoom, asked);
      return true;
    }
  }
  return false;
}

void ImageView::KeepAnotherZoom(double before, double asked) {
  using namespace Global_vars;
  // The zoom steps beyond the one asked, on the way asked: smaller ones for a zoom out, larger
  // ones for a zoom in, nearest first. A larger step may fit where a smaller one does not: at
  // 100 % the chart and the rings are drawn from without resampled copies of their own.
  const std::vector<double> onward = StepsOnward(before, asked);
  // (A step whose pictures can be had has its rings too: their resampled picture is no larger
  // than the composition, and asked for first.)
  const auto firstMade = [this](const std::vector<double>& zooms) {
    for (double zoom : zooms) {
      scale_factor = zoom;
      if (Rescale()) return zoom;
    }
    return 0.0;
  };
  // The pilot keeps the rings at any step on the way asked that holds them.
  double shown = firstMade(onward);
  // Else the rings give way before the pilot's zoom does: the asked step and those beyond it are
  // tried without them (the landouts keep their marks, and the pilot is told) until the rings
  // are drawn again.
  if (shown == 0 && RingsGiveWay()) {
    std::vector<double> again{asked};
    again.insert(again.end(), onward.begin(), onward.end());
    shown = firstMade(again);
    if (shown != 0) RingsOnView.MadeRoomFor(shown);
  }
  // Only then the zoom shown before, else the least zoom step.
  if (shown == 0) {
    std::vector<double> back;
    if (before > 0 && before != asked) back.push_back(before);
    if (!ZoomLevel.empty()) {
      const double least = *std::min_element(ZoomLevel.begin(), ZoomLevel.end());
      if (least < asked && least != before && std::find(onward.begin(), onward.end(), least) == onward.end())
        back.push_back(least);
    }
    shown = firstMade(back);
  }
  if (shown == asked) {
    if (host_) host_->ShowZoom();
    return;
  }
  if (shown <= 0) scale_factor = asked;
  TellZoomRefused(asked, shown, before);
  // The bars' ranges, and the read-out, for the zoom on show.
  const bool wasDragging = dragging;
  dragging = true;
  ResetScrollbars();
  dragging = wasDragging;
  if (host_) host_->ShowZoom();
}

void ImageView::clip() {
  using namespace Global_vars;
  if (map.isNull()) return;
  RingsOnView.Recomposing();
  const bool rescale = Scale_Changed;
  if (Scale_Changed) {
    if (!Printing && !painting_) Services::Call(Services::ShowProgress, QStringLiteral("Scaling Sectional..."), 0, 100);
    else Progress(QStringLiteral("Scaling Sectional..."), 0);  // printing: set, never shown
    // A zoom whose pictures cannot be had leaves the view at another. A print's composition at
    // full size goes without the rings rather than not at all (the print says so itself), and
    // what the rings held beyond it goes back for the print job's own room.
    const double before = ZoomShown(), asked = scale_factor;
    bool made = Rescale();
    if (!made && Printing && RingsGiveWay()) {
      made = Rescale();
      PictureKit::GiveBackIdleMemory();
    }
    if (!made && !Printing) KeepAnotherZoom(before, asked);
  } else if (Graphics_Changed) {
    if (!painting_) Services::Call(Services::ShowProgress, QStringLiteral("Scaling Graphics..."), 0, -1);
  }
  if (rescale || Graphics_Changed) {
    // Rings left out get one try to come back, in the room the view leaves: the zoom comes
    // first. The chart and the overlay are then composed in one pass (a zoom step composed
    // its own already), the restore and the overlay both steps after it.
    const bool back = DrawRingsAgain();
    if (!rescale || back) ComposeChartAndOverlay();
    if (back) RingsNotShownGo();
    // What the new pictures of a zoom did not reuse of the old ones' memory goes back.
    // Printing keeps it for the view's own composition that follows.
    if (rescale && !Printing) PictureKit::GiveBackIdleMemory();
    TellRingsLeftOut();
    if (!rescale) Progress(QString(), 40);
    Progress(QString(), 70);
    Scale_Changed = false;
    Graphics_Changed = false;
  }
  // A ring layer's hint says whether the view lacks the rings.
  if (RingsOnView.HintDue() && host_) host_->RingsShownChanged();
  const double sf = scale_factor;
  Progress(QStringLiteral("Drawing task"), 75);
  DrawTask();
  Services::Call(CanvasLayers::ComposeWaypoints, *this);
  Progress(QStringLiteral("Drawing Legend"), 80);
  if (LegendOn) {
    if (host_) host_->UpdateLegend();
    if (!L.isNull() && !MapScaled.isNull()) {
      const QRect dest(CInt(legendLeft * sf), CInt(LegendTop * sf), CInt(L.width() * sf),
                       CInt(L.height() * sf));
      if (dest.width() > 0 && dest.height() > 0) {
        QPainter p(&MapScaled);
        p.drawImage(dest.topLeft(), ScalePicture(L, dest.width(), dest.height()));
      }
    }
  }
}

void ImageView::OnPaint(QPaintEvent* e) {
  using namespace Global_vars;
  QPainter p(this);
  if (map.isNull()) {
    p.fillRect(e->rect(), palette().window());
    return;
  }
  painting_ = true;
  if (Scale_Changed || Graphics_Changed) {
    Ui::MessageHold hold(Ui::MessageHold::Show::Later);  // no message box in the middle of a paint
    // Memory that runs out here must not reach Qt's painting: the view is put right afterwards.
    try {
      clip();
    } catch (const std::bad_alloc&) {
      OutOfMemory::RecoverLater(QStringLiteral("Redraw"));
    }
  }
  const double sf = scale_factor;
  const int sx = CInt(mXOffset * sf), sy = CInt(mYOffset * sf);
  // The part of the canvas the composition covers; everything else is white.
  const QRect shown = QRect(0, 0, MapScaled.width() - sx, MapScaled.height() - sy)
                          .intersected(rect());
  const QRegion white = QRegion(e->rect()) - QRegion(shown);
  for (const QRect& r : white) p.fillRect(r, Qt::white);
  const QRect part = shown.intersected(e->rect());
  if (!part.isEmpty()) p.drawImage(part.topLeft(), MapScaled, part.translated(sx, sy));
  for (auto& f : feedback_) {
    p.save();
    f(p);
    p.restore();
  }
  // Every paint ends the progress of the work before it. ("Rendering Image..." with 90 and
  // 100 would be hidden at once: only the hide is left.)
  Services::Call(Services::HideProgress);
  painting_ = false;
}

void ImageView::AddFeedback(FeedbackItem item) {
  feedback_.push_back(std::move(item));
  update();
}
void ImageView::ClearFeedback() { feedback_.clear(); }

// ---- events --------------------------------------------------------------------------------

void ImageView::OnEnter(QEnterEvent*) { MouseEnter(); }
void ImageView::OnLeave(QEvent*) { MouseExit(); }
// A press, drag or release is the command of the tool, named as the toolbar shows it (a zoom to
// the rectangle dragged, the rings of a landout placed); the wheel scrolls.
QString ImageView::CommandName(const QEvent* e) const {
  if (e && e->type() == QEvent::Wheel) return QStringLiteral("Scroll");
  static const std::pair<const char*, const char*> kTools[] = {
      {"dragscale", "Zoom"}, {"pointer", "Add"},  {"insert", "Insert"}, {"move", "Move"},  {"erase", "Delete"},
      {"edit", "Edit"},      {"hand", "Drag"},    {"lupe", "Loupe"},    {"print", "Set Print Area"}};
  for (const auto& [tool, caption] : kTools)
    if (Global_vars::CursorType.compare(QLatin1String(tool), Qt::CaseInsensitive) == 0) return QString::fromLatin1(caption);
  return Global_vars::CursorType;
}

void ImageView::OnMousePress(QMouseEvent* e) {
  // Only the left button starts a gesture.
  if (e->button() != Qt::LeftButton) return;
  lastDrag_ = PixelAt(e->position());
  gestureOpen_ = false;
  gestureOpen_ = MouseDown(lastDrag_.x(), lastDrag_.y());
}
// Qt sends a double click as press, release, double click, release: the double click is the
// second press, except with the Add tool on the waypoint layer, where it would place a second
// waypoint on the first.
void ImageView::OnMouseDoubleClick(QMouseEvent* e) {
  if (Global_vars::DrawMode == 4 && Global_vars::SameName(Global_vars::CursorType, "pointer")) return;
  OnMousePress(e);
}
void ImageView::OnMouseMove(QMouseEvent* e) {
  const QPoint p = PixelAt(e->position());
  if (gestureOpen_ && (e->buttons() & Qt::LeftButton)) DragAt(p);
  else if (e->buttons() == Qt::NoButton) MouseMove(p.x(), p.y());
}
void ImageView::OnMouseRelease(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !gestureOpen_) return;
  gestureOpen_ = false;
  if (autoPan_) autoPan_->stop();
  const QPoint p = PixelAt(e->position());
  MouseUp(p.x(), p.y());
}
void ImageView::OnWheel(QWheelEvent* e) {
  // One notch (120 eighths of a degree) is one step; finer wheels and touchpads add up
  // until they make a whole step. Turning the wheel away from the user moves the view up.
  wheelRest_ += e->angleDelta();
  const int stepsX = wheelRest_.x() / 120, stepsY = wheelRest_.y() / 120;
  wheelRest_ -= QPoint(stepsX * 120, stepsY * 120);
  const QPoint p = e->position().toPoint();
  if (stepsX != 0 || stepsY != 0) MouseWheel(p.x(), p.y(), -stepsX, -stepsY);
  e->accept();
}
