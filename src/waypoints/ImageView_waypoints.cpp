#include <QHash>
#include <QtGlobal>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "canvas/ImageView.h"
#include "platform/Headroom.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "waypoints/LabelPatch.h"
#include "waypoints/WPLabel.h"

using Numbers::CInt;

// A label as the chart composites it: premultiplied at zoom 1.0, and resampled for the zoom it
// was last drawn at.
struct WPLabelEntry {
  QImage full;    // null unless kept for the next zoom step
  QImage zoomed;
  double zoom = 0;
  bool made = false;  // zoomed is this pass's (null: no label, or no memory for one)
  bool used = false;  // drawn in this pass
  bool kept = false;  // zoomed stays for the next pass
  bool fresh = false;  // zoomed was made in this run
};

// What the waypoint layer keeps between passes: labels drawn in the last pass, by the cells
// and metrics that shape them (not by their place), and the icons at the last zoom. A pass
// after an edit or a save renders only the labels whose look changed, a zoom step only
// resamples them. Their memory has bounds all the same: the labels at the zoom shown take no
// more than the view they are drawn on (in table order, as many as fit), and those at zoom 1.0
// are kept only while all of them take no more than the chart. With thousands of waypoints on
// a small chart the rest are drawn afresh at each pass and let go, so that a waypoint holds its
// cells and not its picture. Under a limit on the address space what is kept, and what a run
// makes at once, fits within what the limit leaves beside the headroom (Headroom::Spare): half
// of it for the labels at zoom 1.0, and those at the zoom shown within what each run leaves.
struct WPLayerCache {
  std::unordered_map<QString, WPLabelEntry> labels;
  struct Icon {
    qint64 picture = 0, mask = 0;
    double zoom = 0;
    QImage zoomed;
  };
  QHash<int, Icon> icons;
};

namespace {

// The picture and mask cut or padded to size; padding is clear.
MaskedPicture Fit(const QImage& pic, const QImage& mask, QSize size) {
  if (pic.isNull() || size.isEmpty()) return {};
  MaskedPicture m;
  if (pic.size() == size && pic.format() == QImage::Format_RGB32) {
    m.image = pic;
  } else {
    m.image = QImage(size, QImage::Format_RGB32);
    m.image.fill(Qt::white);
    const QImage src = pic.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(size.height(), src.height()); ++y)
      std::memcpy(m.image.scanLine(y), src.constScanLine(y), size_t(std::min(size.width(), src.width())) * 4);
  }
  const QImage grey = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_Grayscale8);
  if (grey.size() == size) {
    m.mask = grey;
  } else {
    m.mask = QImage(size, QImage::Format_Grayscale8);
    m.mask.fill(255);
    for (int y = 0; y < std::min(size.height(), grey.height()); ++y)
      std::memcpy(m.mask.scanLine(y), grey.constScanLine(y), size_t(std::min(size.width(), grey.width())));
  }
  return m;
}

// The text that tells two labels' patches apart: everything the renderer reads but the place.
QString LabelKey(const LabelPatchInput& in) {
  const WPBoxLayout& b = in.layout;
  QString k;
  k.reserve(160);
  const QChar sep(0x1f);
  auto num = [&](double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    k += QString::number(bits, 36);
    k += sep;
  };
  for (int v : {in.F, b.WPTextWidth, b.WPTextHeight, b.WPBoxWidth, b.WPBoxHeight, b.WPTextX, b.WPTextY,
                int(b.Combine), int(in.boxColor.rgba()), int(in.textColor.rgba())}) {
    k += QString::number(v, 36);
    k += sep;
  }
  for (double v : {in.s, in.metrics.HBold, in.metrics.SubTextscale, in.metrics.Leading}) num(v);
  for (int i = 1; i <= 5; ++i) {
    k += in.line[size_t(i)];
    k += sep;
  }
  return k;
}

int Zoomed(double v, double zoom) { return CInt(v * zoom); }

// A label's picture as the chart composites it: rendered at zoom 1.0 and premultiplied. Null
// for a label with no patch, or none to be had.
QImage MakeLabel(const LabelPatchInput& in) {
  const LabelPatch p = RenderLabelPatch(in);
  if (p.Patch.IsNull()) return {};  // empty, or too big to be made: the icon still shows
  return PictureKit::MaskedToPremultiplied(p.Patch.image, p.Patch.mask, p.Patch.image.rect(), p.Patch.image.width(),
                                           p.Patch.image.height());
}

// The same resampled for zoom: truncate(size x zoom).
QImage AtZoom(const QImage& full, double zoom) {
  const int w = Zoomed(full.width(), zoom), h = Zoomed(full.height(), zoom);
  return w > 0 && h > 0 ? ScalePicture(full, w, h) : QImage();
}

// Labels made at once on several cores before they are blended: enough to keep every core
// busy, few enough that those not kept never hold much memory together.
constexpr int kLabelsAtOnce = 256;

}  // namespace

// ---- the label of one row ------------------------------------------------------------

WPTextMetrics ImageView::TextMetrics() const { return {HBold, HPlain, SubTextscale, Leading, WPTextPad}; }

void ImageView::MakeWPText(int row) {
  Line = ::MakeWPText(Global_vars::Waypoints.rows.at(size_t(row)));
}

void ImageView::GetWPBoxSize(int row) {
  const WPBoxLayout b = ::GetWPBoxSize(Line, Global_vars::Waypoints.rows.at(size_t(row)), TextMetrics());
  WPTextWidth = b.WPTextWidth;
  WPTextHeight = b.WPTextHeight;
  WPBoxWidth = b.WPBoxWidth;
  WPBoxHeight = b.WPBoxHeight;
  WPTextX = b.WPTextX;
  WPTextY = b.WPTextY;
  Combine = b.Combine;
}

namespace {
LabelPatchInput MapInput(const ImageView& v, int row) {
  const QStringList& r = Global_vars::Waypoints.rows.at(size_t(row));
  LabelPatchInput in;
  in.x = CInt(Numbers::Val(r.value(WPCol::MapX)));
  in.y = CInt(Numbers::Val(r.value(WPCol::MapY)));
  in.textColor = Numbers::ColorOf(r.value(WPCol::TextColor));
  in.boxColor = Numbers::ColorOf(r.value(WPCol::BoxColor));
  in.s = Numbers::Val(r.value(WPCol::TextSize));
  in.F = CInt(Numbers::Val(r.value(WPCol::Frame)));
  in.line = v.Line;
  in.layout = {v.WPTextWidth, v.WPTextHeight, v.WPBoxWidth, v.WPBoxHeight, v.WPTextX, v.WPTextY, v.Combine};
  in.metrics = v.TextMetrics();
  in.target = PatchTarget::Map;
  return in;
}
}  // namespace

void ImageView::MakeWPPatch(int row) {
  const LabelPatch p = MakeLabelPatch(MapInput(*this, row));
  WPPatch = p.Patch;
  WPBoxLeft = p.WPBoxLeft;
  WPBoxTop = p.WPBoxTop;
}

// ---- the waypoint layer ------------------------------------------------------------------

void ImageView::DrawWaypoints() {
  using namespace Global_vars;
  if (Waypoints.Empty()) return;
  const WPTextMetrics metrics = WPTextMetrics::Label();
  HBold = metrics.HBold;
  HPlain = metrics.HPlain;
  SubTextscale = metrics.SubTextscale;
  Leading = metrics.Leading;
  WPTextPad = metrics.WPTextPad;
  if (MapScaled.isNull()) return;

  // Bad flag cells ask once per text, after the pass (after the paint when inside one).
  Ui::MessageHold hold(InPaint() ? Ui::MessageHold::Show::Later : Ui::MessageHold::Show::Now);
  if (!wpCache_) wpCache_ = std::make_shared<WPLayerCache>();
  WPLayerCache& cache = *wpCache_;
  for (auto& [key, e] : cache.labels) e.used = e.made = e.kept = false;
  const double zoom = scale_factor;

  // First the rows in table order, as the flags and cells say: which are drawn, their
  // label's look and place. Table cells are read here only, on this thread.
  struct Draw {
    WPLabelEntry* label = nullptr;
    int left = 0, top = 0;  // the patch's top-left, chart pixels
    int icon = -1;
    int x = 0, y = 0;
    LabelPatchInput in;  // what makes the label
  };
  std::vector<Draw> draws;
  draws.reserve(size_t(Waypoints.RowCount()));
  qint64 fullBytes = 0;   // every label at zoom 1.0
  qint64 freshFull = 0;   // those of them not held yet
  int last = -1;
  for (int row = 0; row < Waypoints.RowCount(); ++row) {
    // The shown flag is read only for a waypoint on the chart.
    if (!BooleanOf(Waypoints.Cell(row, WPCol::OnMap)) || !BooleanOf(Waypoints.Cell(row, WPCol::Shown))) continue;
    last = row;
    Draw d;
    d.icon = CInt(Numbers::Val(Waypoints.Cell(row, WPCol::Icon)));
    d.x = CInt(Numbers::Val(Waypoints.Cell(row, WPCol::MapX)));
    d.y = CInt(Numbers::Val(Waypoints.Cell(row, WPCol::MapY)));
    MakeWPText(row);
    GetWPBoxSize(row);
    if (WPTextWidth != 0) {  // a label with no character gets no box at all
      LabelPatchInput in = MapInput(*this, row);
      const LabelPatchGeometry g = LabelPatchLayout(in);
      WPBoxLeft = g.WPBoxLeft;
      WPBoxTop = g.WPBoxTop;
      d.left = g.WPBoxLeft;
      d.top = g.WPBoxTop;
      FrameStyleCount = 9;  // as every render for the chart does
      auto [it, added] = cache.labels.try_emplace(LabelKey(in));
      d.label = &it->second;
      if (!d.label->used && g.width > 0 && g.height > 0) {
        fullBytes += qint64(g.width) * g.height * 4;
        if (d.label->full.isNull()) freshFull += qint64(g.width) * g.height * 4;
      }
      d.label->used = true;
      d.in = std::move(in);
    }
    draws.push_back(std::move(d));
  }
  // The labels this pass does not draw, those made for another zoom and those at zoom 1.0 that
  // are not to be kept go before any label is made: theirs is the room the new ones take.
  const qsizetype spare = Headroom::Spare();  // -1: no limit
  const bool keepFull = fullBytes <= map.sizeInBytes() && (spare < 0 || freshFull <= spare / 2);
  for (auto it = cache.labels.begin(); it != cache.labels.end();) {
    WPLabelEntry& l = it->second;
    if (!l.used) {
      it = cache.labels.erase(it);
      continue;
    }
    if (!keepFull) l.full = QImage();
    if (l.zoom != zoom) l.zoomed = QImage();
    ++it;
  }

  // The icons, each row's icon picture through its mask at its own size, resampled once per zoom.
  auto iconAt = [&cache, zoom](int icon, const std::array<QImage, 4>& pics) -> const QImage* {
    if (pics[0].isNull()) return nullptr;  // no such icon row: no icon
    WPLayerCache::Icon& c = cache.icons[icon];
    if (c.picture != pics[0].cacheKey() || c.mask != pics[1].cacheKey() || c.zoom != zoom) {
      const MaskedPicture m = Fit(pics[0], pics[1], pics[0].size());
      const int w = Zoomed(m.image.width(), zoom), h = Zoomed(m.image.height(), zoom);
      c.zoomed = w > 0 && h > 0 ? PictureKit::MaskedToPremultiplied(m.image, m.mask, m.image.rect(), w, h) : QImage();
      c.picture = pics[0].cacheKey();
      c.mask = pics[1].cacheKey();
      c.zoom = zoom;
    }
    return c.zoomed.isNull() ? nullptr : &c.zoomed;
  };

  // Then in table order, each label and then its icon, later rows over earlier ones, in runs
  // of up to kLabelsAtOnce labels to make: made on several cores, then blended. A label at the
  // zoom shown is kept while it and those kept before it take no more memory than the view; the
  // others go once their run is blended.
  const qint64 room = MapScaled.sizeInBytes();
  qint64 keptBytes = 0;
  std::vector<PictureKit::Placed> placed;
  std::vector<WPLabelEntry*> run;  // the labels of the run, each once
  std::vector<std::pair<WPLabelEntry*, const LabelPatchInput*>> toMake;
  for (size_t begin = 0, end = 0; begin < draws.size(); begin = end) {
    run.clear();
    toMake.clear();
    // Under a limit a run makes no more at once than the room left: a label's patch, its
    // picture at zoom 1.0 and at the zoom shown, at most; one label at least.
    const qsizetype runRoom = Headroom::Spare();
    qint64 runBytes = 0;
    for (end = begin; end < draws.size() && int(toMake.size()) < kLabelsAtOnce; ++end) {
      WPLabelEntry* l = draws[end].label;
      if (!l || l->made) continue;
      const bool make = l->zoom != zoom || l->zoomed.isNull();
      if (make && runRoom >= 0) {
        const qint64 bytes = qint64(draws[end].in.layout.WPBoxWidth + 8) * (draws[end].in.layout.WPBoxHeight + 8) * 12;
        if (!toMake.empty() && runBytes + bytes > runRoom) break;
        runBytes += bytes;
      }
      l->made = true;
      run.push_back(l);
      l->fresh = make;
      if (make) toMake.emplace_back(l, &draws[end].in);
    }
    PictureKit::ParallelFor(int(toMake.size()), 8, [&toMake, zoom, keepFull](int b, int e) {
      for (int i = b; i < e; ++i) {
        auto& [entry, in] = toMake[size_t(i)];
        const QImage full = entry->full.isNull() ? MakeLabel(*in) : entry->full;
        entry->zoomed = AtZoom(full, zoom);
        entry->zoom = zoom;
        if (keepFull) entry->full = full;
      }
    });
    // What the run made is kept within what it leaves (read with all it made still held).
    const qsizetype left = toMake.empty() ? -1 : Headroom::Spare();
    qint64 keptNow = 0;
    for (WPLabelEntry* l : run) {
      const qint64 bytes = l->zoomed.sizeInBytes();
      l->kept = keptBytes + bytes <= room && (!l->fresh || left < 0 || keptNow + bytes <= left);
      if (!l->kept) continue;
      keptBytes += bytes;
      if (l->fresh) keptNow += bytes;
    }

    placed.clear();
    for (size_t i = begin; i < end; ++i) {
      const Draw& d = draws[i];
      if (d.label && !d.label->zoomed.isNull())
        placed.push_back({&d.label->zoomed, Zoomed(d.left, zoom), Zoomed(d.top, zoom)});
      const auto& pics = WPTables::IconPictures(d.icon);
      if (const QImage* icon = iconAt(d.icon, pics)) {
        const QSize size = pics[0].size();
        placed.push_back({icon, Zoomed(d.x - size.width() / 2.0, zoom), Zoomed(d.y - size.height() / 2.0, zoom)});
      }
    }
    PictureKit::BlendInOrder(MapScaled, placed);
    for (WPLabelEntry* l : run) {
      if (l->kept) continue;
      l->zoomed = QImage();
      l->made = false;
    }
  }
  for (auto it = cache.labels.begin(); it != cache.labels.end();) {
    if (it->second.kept || !it->second.full.isNull()) ++it;
    else it = cache.labels.erase(it);
  }

  // The last waypoint drawn leaves its icon and its highlight, the highlight at the icon's size.
  if (last >= 0) {
    const auto& pics = WPTables::IconPictures(Waypoints.Cell(last, WPCol::Icon));
    WayMark = Fit(pics[0], pics[1], pics[0].size());
    WayMarkHi = Fit(pics[2], pics[3], pics[0].size());
  }
}

void ImageView::LetWaypointLabelsGo() { wpCache_.reset(); }

ImageView::KeptLabels ImageView::KeptWaypointLabels() const {
  KeptLabels k;
  if (wpCache_)
    for (const auto& [key, e] : wpCache_->labels) {
      k.zoomed += e.zoomed.sizeInBytes();
      k.full += e.full.sizeInBytes();
    }
  return k;
}

void ImageView::UpdateWayMarkHi(int row) {
  using namespace Global_vars;
  const auto& pics = WPTables::IconPictures(Waypoints.Cell(row, WPCol::Icon));
  Global_vars::WayMarkHi = Fit(pics[2], pics[3], pics[2].size());
}
