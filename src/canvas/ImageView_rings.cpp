#include <QString>
#include <algorithm>

#include "canvas/ImageView.h"
#include "canvas/Rings.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

using Numbers::CInt;

// The ring overlay is drawn by the widget-free ring module; these are the canvas's entry points
// to it, and its composition into the view. Whether the view shows the rings, and why not, is
// Global_vars::RingsOnView: the drawing records what the overlay holds, the canvas what its
// composition lacks and the rings it let go for a view.
void ImageView::DrawRing() { Rings::DrawAltitudeRings(); }

void ImageView::DrawRing2() { Rings::DrawDistanceRings(); }

QString ImageView::FormatAlt(int value) { return Rings::FormatAlt(value); }

QRect ImageView::OverlayTarget() const {
  using namespace Global_vars;
  // No ring drawing yet, or an overlay whose mask belongs to another picture (the blank
  // overlay of a new chart over an older mask): nothing to composite.
  if (q.isNull() || QMask.isNull() || q.size() != QMask.size()) return {};
  const double sf = scale_factor;
  const QRect target(CInt(MinX * sf), CInt(MinY * sf), CInt(q.width() * sf), CInt(q.height() * sf));
  if (target.width() <= 0 || target.height() <= 0) return {};
  return target;
}

bool ImageView::ComposeChartAndOverlay() {
  using namespace Global_vars;
  // MapScaled = MapBuffer with the ring overlay over it, in one pass over the rows; into
  // MapScaled's own memory when the size is unchanged.
  const QRect target = OverlayTarget();
  QSize leftOut = RingsOnView.Missing();  // the rings whose picture could not be had
  if (MapBuffer.isNull() || target.isEmpty()) {
    PictureKit::CopyPicture(MapScaled, MapBuffer);
  } else {
    PictureKit::Layer layer;
    layer.x = target.x();
    layer.y = target.y();
    if (target.size() == q.size()) {
      layer.colours = &q;
      layer.mask = &QMask;
    } else {
      // Resampled overlays are kept until the overlay, its mask or the zoom changes, so that a
      // waypoint or task edit does not resample the rings again.
      if (overlayScaled_.size() != target.size() || overlayKeyQ_ != q.cacheKey() ||
          overlayKeyMask_ != QMask.cacheKey()) {
        PictureKit::ReleaseLater(overlayScaled_);
        overlayScaled_ =
            PictureKit::MaskedToPremultiplied(q, QMask, q.rect(), target.width(), target.height());
        // One that could not be made is tried again next time.
        overlayKeyQ_ = overlayScaled_.isNull() ? 0 : q.cacheKey();
        overlayKeyMask_ = overlayScaled_.isNull() ? 0 : QMask.cacheKey();
      }
      layer.premultiplied = &overlayScaled_;
      if (overlayScaled_.isNull()) leftOut = target.size();
    }
    PictureKit::CopyPicture(MapScaled, MapBuffer, layer);
  }
  // Without a composition nothing is shown, with or without the rings.
  if (MapScaled.isNull()) {
    RingsOnView.NotComposed();
    return false;
  }
  RingsOnView.Composed(leftOut);
  // Without their rings the landouts still show where they are.
  if (!leftOut.isEmpty()) {
    const double sf = scale_factor;
    for (const Rings::MarkPiece& p : Rings::LandoutMarks()) {
      const int w = p.colours.width(), h = p.colours.height();
      DrawPictureMask(MapScaled, p.colours, p.mask, 0, 0, w, h, CInt(p.x * sf), CInt(p.y * sf), CInt(w * sf),
                      CInt(h * sf));
    }
  }
  return true;
}

void ImageView::TellRingsLeftOut() {
  using namespace Global_vars;
  // The print says so itself, and the view's own composition follows; a view that could not
  // be composed at all has said so.
  if (Printing || !RingsOnView.ToTell()) return;
  const QSize rings = RingsOnView.Lacking();
  Ui::Message(QStringLiteral("There is not enough memory to draw the rings: their picture would be %1 \u00D7 %2 "
                             "pixels.  The landouts are shown without their rings.")
                  .arg(rings.width())
                  .arg(rings.height()));
}

bool ImageView::DrawRingsAgain() {
  using namespace Global_vars;
  if (!RingsOnView.MayComeBack(scale_factor, Printing) || MapScaled.isNull()) return false;  // or no view
  // The resampled overlay the composition will need is had first: rings that could not be shown
  // are not drawn.
  const QSize rings = RingsOnView.Missing();
  const double sf = scale_factor;
  QImage room;
  if (sf != 1.0) {
    room = PictureKit::NewPicture(std::max(1, CInt(rings.width() * sf)), std::max(1, CInt(rings.height() * sf)),
                                  QImage::Format_ARGB32_Premultiplied);
    if (room.isNull()) return false;
  }
  const bool drawn = Rings::DrawAgain();
  PictureKit::ReleaseLater(room);  // kept idle for the resampled overlay
  return drawn;
}

void ImageView::RingsNotShownGo() {
  if (RingsLeftOut()) RingsGiveWay();
}

bool ImageView::RingsGiveWay() {
  using namespace Global_vars;
  // The empty overlay (20 x 20) holds nothing worth giving.
  if (q.sizeInBytes() + QMask.sizeInBytes() < (qsizetype(1) << 20)) return false;
  const QSize rings = q.size();
  PictureKit::ReleaseLater(overlayScaled_);
  BlankOverlay();  // the overlay's own memory goes back as it is blanked
  RingsOnView.GaveWay(rings);
  return true;
}
