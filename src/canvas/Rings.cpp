#include "canvas/Rings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace Rings {

int Grey(int transparencyPercent) {
  return std::clamp(Numbers::CInt(transparencyPercent * 256.0 / 100.0), 0, 255);
}

QString FormatAlt(int value) {
  QString text = QString::number(value);
  const int digits = value < 0 ? int(text.size()) - 1 : int(text.size());
  if (digits > 3) text.insert(text.size() - 3, QLatin1Char(','));
  return text;
}

double PixelsPerNM(int mapRez, double inchesPerNM) { return mapRez * inchesPerNM; }

double PixelsPerFoot(int glideRatio, double pixelsPerNM) { return (glideRatio / 6076.0) * pixelsPerNM; }

int AltRadius(int altitude, int elevation, int arrivalAlt, double pixelsPerFoot) {
  return Numbers::CInt((altitude - (double(elevation) + arrivalAlt)) * pixelsPerFoot);
}

int DistRadius(int distanceNM, double pixelsPerNM) { return Numbers::CInt(distanceNM * pixelsPerNM); }

QPoint WindShift(int radius, int windDir, int windVel, int airspeed) {
  if (airspeed == 0) return {0, 0};  // no airspeed to compare the wind with
  const double w = windDir / 57.295779513082;
  const double k = double(windVel) / airspeed;
  return {Numbers::CInt(std::sin(w) * (k * radius)), Numbers::CInt(-std::cos(w) * (k * radius))};
}

std::optional<int> AltitudeNeeded(int distanceNM, int elevation, int arrivalAlt, int glideRatio) {
  if (glideRatio == 0) return std::nullopt;
  return Numbers::CInt(distanceNM / (glideRatio / 6076.0) + (double(elevation) + arrivalAlt));
}

bool InChart(int x, int y, int chartWidth, int chartHeight) {
  return 0 < x && x <= chartWidth && 0 < y && y <= chartHeight;
}

namespace {

constexpr int kMarkSize = 60;
constexpr int kLabelWidth = 70;
constexpr int kLabelHeight = 18;
constexpr int kElevLabelWidth = 110;

// The ring values of one kind, from the settings.
struct Look {
  Kind kind;
  QColor ringColor, textColor;
  int ringGrey, labelGrey, thick;
  int highest, lowest, step;
  int labelFrom;  // labels tried when r + 2 > labelFrom
};

Look CurrentLook(Kind kind) {
  using namespace Global_vars;
  if (kind == Kind::Altitude)
    return {kind, cring_color, text_color, Grey(cring_trans), Grey(label_trans), cring_thick,
            RingAlt_Max, RingAlt_Min, 1000, 100};
  return {kind, dring_color, dtext_color, Grey(dring_trans), Grey(dlabel_trans), dring_thick,
          RingDist_max, RingDist_Min, 5, 35};
}

// One landout in one pass: its ring in overlay pixels.
struct Ring {
  int x = 0, y = 0, elev = 0;  // chart position and elevation
  int r = 0;                   // radius
  int cx = 0, cy = 0;          // centre in overlay pixels
  bool inChart = false;
  bool drawn = false;
  int index = 0;  // x entry of the landout in the table
};

// The landout whose x entry is i, as a ring still to be sized.
Ring LandoutAt(size_t i) {
  const std::vector<int>& l = Global_vars::landouts;
  Ring g;
  g.x = l[i];
  g.y = l[i + 1];
  g.elev = l[i + 2];
  g.index = int(i);
  return g;
}

std::vector<Ring> RingsOfPass(const Look& look, int value, int chartW, int chartH) {
  using namespace Global_vars;
  const double P = PixelsPerNM(MapRez, InchesPerNM);
  const double F = PixelsPerFoot(glide_ratio, P);
  std::vector<Ring> out;
  out.reserve(landouts.size() / 3);
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    Ring g = LandoutAt(i);
    QPoint shift;
    if (look.kind == Kind::Altitude) {
      g.r = AltRadius(value, g.elev, arrival_alt, F);
      shift = WindShift(g.r, wind_dir, wind_vel, airspeed);
    } else {
      g.r = DistRadius(value, P);
    }
    g.inChart = InChart(g.x, g.y, chartW, chartH);
    g.drawn = g.r > 35 && g.inChart;
    g.cx = Numbers::CInt(double(g.x) + shift.x() - MinX);
    g.cy = Numbers::CInt(double(g.y) + shift.y() - MinY);
    landout_elev = g.elev;
    radius = g.r;
    out.push_back(g);
  }
  return out;
}

// ---- Discs as row spans ---------------------------------------------------------
// A disc fills the pixels whose centres lie strictly inside the circle inscribed in
// its square; it is drawn row by row, whole spans at a time, without antialiasing, so
// that every pixel gets exactly the grey of the disc.

struct Span {
  int a, b;  // pixels a .. b - 1
};

// floor and ceil of pixel coordinates (well within 64-bit integers), without a library
// call: the span of every disc in every row needs them.
inline double Floor(double v) {
  const double t = double(static_cast<long long>(v));
  return t > v ? t - 1 : t;
}
inline double Ceil(double v) {
  const double t = double(static_cast<long long>(v));
  return t < v ? t + 1 : t;
}

// The span of a disc (centre cx, cy; radius r) in row y, clipped to 0 .. width.
inline bool DiscSpan(double cx, double cy, double r, int y, int width, Span& s) {
  if (r <= 0) return false;
  const double dy = y + 0.5 - cy;
  const double h2 = r * r - dy * dy;
  if (h2 <= 0) return false;
  const double half = std::sqrt(h2);
  const double lo = Floor(cx - 0.5 - half) + 1;
  const double hi = Ceil(cx - 0.5 + half);
  s.a = int(std::max(lo, 0.0));
  s.b = int(std::min(hi, double(width)));
  return s.a < s.b;
}

void RowRange(double cy, double r, int height, int& y0, int& y1) {
  y0 = int(std::clamp(std::floor(cy - r), 0.0, double(height)));
  y1 = int(std::clamp(std::ceil(cy + r), 0.0, double(height)));
}

void FillDisc(QImage& img, double cx, double cy, double r, uchar value) {
  int y0, y1;
  RowRange(cy, r, img.height(), y0, y1);
  Span s;
  for (int y = y0; y < y1; ++y)
    if (DiscSpan(cx, cy, r, y, img.width(), s)) std::memset(img.scanLine(y) + s.a, value, size_t(s.b - s.a));
}

void FillRect(QImage& img, int left, int top, int w, int h, uchar value) {
  const int x0 = std::max(left, 0), x1 = std::min(left + w, img.width());
  const int y0 = std::max(top, 0), y1 = std::min(top + h, img.height());
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) std::memset(img.scanLine(y) + x0, value, size_t(x1 - x0));
}

void Merge(std::vector<Span>& v) {
  if (v.size() < 2) return;
  std::sort(v.begin(), v.end(), [](const Span& l, const Span& r) { return l.a < r.a; });
  size_t n = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    if (v[i].a <= v[n].b)
      v[n].b = std::max(v[n].b, v[i].b);
    else
      v[++n] = v[i];
  }
  v.resize(n + 1);
}

// Adds a span to a sorted list of disjoint spans.
void Insert(std::vector<Span>& v, Span s) {
  auto it = std::lower_bound(v.begin(), v.end(), s.a, [](const Span& x, int a) { return x.b < a; });
  auto end = it;
  for (; end != v.end() && end->a <= s.b; ++end) {
    s.a = std::min(s.a, end->a);
    s.b = std::max(s.b, end->b);
  }
  v.insert(v.erase(it, end), s);
}

void Fill32(QRgb* row, int a, int b, QRgb c) { std::fill(row + a, row + b, c); }

// A drawn ring's disc, with the rows it covers.
struct Disc {
  double cx, cy, r;
  int y0, y1;
  QRgb colour;
};

std::vector<Disc> DrawnDiscs(const std::vector<Ring>& rings, int height, bool spectrum) {
  std::vector<Disc> out;
  for (const Ring& g : rings) {
    if (!g.drawn) continue;
    Disc d{double(g.cx), double(g.cy), double(g.r), 0, 0, spectrum ? SpectrumColor(g.index).rgb() : 0u};
    RowRange(d.cy, d.r, height, d.y0, d.y1);
    out.push_back(d);
  }
  return out;
}

// What the passes before left in the mask, so that a pass writes only what it changes.
// After a pass's discs, its interiors are clear: the next pass need not clear them again
// except where labels were drawn since (or where the previous pass had no interior).
struct MaskState {
  bool allClear = true;                   // nothing drawn into the mask yet
  std::vector<std::vector<Span>> punched;  // each row's interiors of the last pass
  std::vector<QRect> labelled;             // where the last pass's labels went into the mask
};

// One pass's discs and punched interiors, with the effect of filling every disc and
// then punching every interior: clear on the union of the interiors, the ring grey on
// the rest of the union of the discs, the rest untouched. With spectrum colours the
// discs also go into the overlay picture, later discs over earlier ones; where a disc of
// the next pass will paint over them anyway (later), they are left out. Rows are
// independent and are done on several cores.
void DrawPassDiscs(const std::vector<Ring>& rings, const std::vector<Ring>& later, int thick, uchar grey,
                   bool spectrum, MaskState& state) {
  using Global_vars::QMask;
  using Global_vars::q;
  const int W = QMask.width(), H = QMask.height();
  state.punched.resize(size_t(H));
  const std::vector<Disc> drawn = DrawnDiscs(rings, H, spectrum);
  const std::vector<Disc> covered = spectrum ? DrawnDiscs(later, H, false) : std::vector<Disc>();
  int top = H, bottom = 0;
  for (const Disc& d : drawn) {
    top = std::min(top, d.y0);
    bottom = std::max(bottom, d.y1);
  }
  // Rows this pass leaves alone have no interior of it.
  for (int y = 0; y < H; ++y)
    if (y < top || y >= bottom) state.punched[size_t(y)].clear();
  if (top >= bottom) {
    state.allClear = false;
    return;
  }
  const bool allClear = state.allClear;
  state.allClear = false;

  uchar* maskBits = QMask.bits();
  const qsizetype maskLine = QMask.bytesPerLine();
  uchar* qBits = spectrum ? q.bits() : nullptr;
  const qsizetype qLine = q.bytesPerLine();
  PictureKit::ParallelFor(bottom - top, 16, [&](int first, int end) {
    std::vector<Span> fills, punches, painted;
    std::vector<std::pair<Span, QRgb>> coloured;
    std::vector<QRect> labelled;  // those in these rows
    for (const QRect& r : state.labelled)
      if (r.bottom() >= top + first && r.top() < top + end) labelled.push_back(r);
    for (int y = top + first; y < top + end; ++y) {
      fills.clear();
      punches.clear();
      coloured.clear();
      Span s;
      for (const Disc& d : drawn) {
        if (y < d.y0 || y >= d.y1 || !DiscSpan(d.cx, d.cy, d.r, y, W, s)) continue;
        fills.push_back(s);
        if (spectrum) coloured.push_back({s, d.colour});
        if (DiscSpan(d.cx, d.cy, d.r - thick, y, W, s)) punches.push_back(s);
      }
      std::vector<Span>& before = state.punched[size_t(y)];
      if (fills.empty()) {
        before.clear();
        continue;
      }
      Merge(fills);
      Merge(punches);
      uchar* row = maskBits + y * maskLine;
      // The band: the discs less the interiors.
      size_t p = 0;
      for (const Span& f : fills) {
        int cur = f.a;
        while (p < punches.size() && punches[p].b <= cur) ++p;
        for (size_t k = p; k < punches.size() && punches[k].a < f.b; ++k) {
          if (punches[k].a > cur) std::memset(row + cur, grey, size_t(punches[k].a - cur));
          cur = std::max(cur, punches[k].b);
        }
        if (cur < f.b) std::memset(row + cur, grey, size_t(f.b - cur));
      }
      // The interiors: clear already where the last pass's interiors were, unless a label
      // went there since.
      for (const Span& u : punches) {
        int cur = u.a;
        if (allClear) {
          cur = u.b;
        } else {
          auto b = std::lower_bound(before.begin(), before.end(), cur, [](const Span& x, int a) { return x.b <= a; });
          for (; b != before.end() && b->a < u.b; ++b) {
            if (b->a > cur) std::memset(row + cur, 255, size_t(b->a - cur));
            cur = std::max(cur, b->b);
          }
        }
        if (cur < u.b) std::memset(row + cur, 255, size_t(u.b - cur));
        for (const QRect& r : labelled) {
          if (y < r.top() || y > r.bottom()) continue;
          const int a = std::max(u.a, r.left()), e = std::min(u.b, r.right() + 1);
          if (a < e) std::memset(row + a, 255, size_t(e - a));
        }
      }
      before.swap(punches);

      if (spectrum) {
        // The last disc over a pixel gives its colour: paint from the last back,
        // each only where no later disc has painted (or will).
        QRgb* qrow = reinterpret_cast<QRgb*>(qBits + y * qLine);
        painted.clear();
        for (const Disc& d : covered)
          if (y >= d.y0 && y < d.y1 && DiscSpan(d.cx, d.cy, d.r, y, W, s)) painted.push_back(s);
        Merge(painted);
        for (auto it = coloured.rbegin(); it != coloured.rend(); ++it) {
          const Span d = it->first;
          int cur = d.a;
          auto c = std::lower_bound(painted.begin(), painted.end(), cur, [](const Span& x, int a) { return x.b <= a; });
          for (; c != painted.end() && c->a < d.b; ++c) {
            if (c->a > cur) Fill32(qrow, cur, c->a, it->second);
            cur = std::max(cur, c->b);
          }
          if (cur < d.b) Fill32(qrow, cur, d.b, it->second);
          Insert(painted, d);
        }
      }
    }
  });
}

// Draws a picture through its own mask (255 clear, 0 opaque) into a grey picture.
void DrawThroughMask(QImage& target, const MaskedPicture& pic, int left, int top) {
  const int w = pic.image.width(), h = pic.image.height();
  const int x0 = std::max(0, -left), x1 = std::min(w, target.width() - left);
  const int y0 = std::max(0, -top), y1 = std::min(h, target.height() - top);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(pic.image.constScanLine(y));
    const uchar* m = pic.mask.constScanLine(y);
    uchar* dst = target.scanLine(top + y) + left;
    for (int x = x0; x < x1; ++x) {
      const int clear = m[x];
      if (clear == 255) continue;
      dst[x] = uchar((qGray(src[x]) * (255 - clear) + dst[x] * clear + 127) / 255);
    }
  }
}

// ---- Labels ----------------------------------------------------------------------

// Makes a QImage for this call, reusing the old buffer when nobody else shares it.
void Prepare(QImage& img, int w, int h, QImage::Format format) {
  if (img.width() != w || img.height() != h || img.format() != format || !img.isDetached()) {
    img = QImage();  // its memory may make the new one
    img = PictureKit::NewPicture(w, h, format);
  }
}

struct LabelPainters {
  QPainter mask;
  QPainter colour;
  QFont font;
  bool boxBorder = false;
  uchar ringGrey = 0, labelGrey = 0;
  QColor textColor;

  // Labels into the overlay's mask and colours, or those of a landout's piece.
  LabelPainters(const Look& look, QImage& maskPicture, QImage& colourPicture) {
    font = QFont(QStringLiteral("Helvetica"));
    font.setPixelSize(16);
    font.setBold(true);
    boxBorder = look.kind == Kind::Distance;  // the distance labels keep a 1-pixel border
    ringGrey = uchar(look.ringGrey);
    labelGrey = uchar(look.labelGrey);
    textColor = look.textColor;
    mask.begin(&maskPicture);
    colour.begin(&colourPicture);
    for (QPainter* p : {&mask, &colour}) {
      p->setFont(font);
      p->setRenderHint(QPainter::Antialiasing, false);
      p->setRenderHint(QPainter::TextAntialiasing, true);
    }
  }

  static double Degrees(double a) { return a / 57.2958 * (180.0 / std::numbers::pi); }

  // Squares around everything drawn into the mask, whatever its rotation.
  std::vector<QRect> touched;
  void Touch(QPoint at, double reach) {
    const int r = int(std::ceil(reach)) + 2;
    touched.push_back(QRect(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1));
  }

  void Box(QPoint at, int angle, int width) {
    Touch(at, std::hypot(width / 2.0, kLabelHeight / 2.0) + 1);  // the border's pen
    mask.save();
    mask.translate(at);
    mask.rotate(Degrees(angle));
    const QColor g(ringGrey, ringGrey, ringGrey);
    if (boxBorder)
      mask.setPen(QPen(g, 1));
    else
      mask.setPen(Qt::NoPen);
    mask.setBrush(g);
    mask.drawRoundedRect(QRectF(-width / 2.0, -kLabelHeight / 2.0, width, kLabelHeight), 3, 3);
    mask.restore();
  }

  void Text(QPoint at, int angle, const QString& text) {
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    // Glyphs may reach a little past the advance and the ascent.
    Touch(at, std::hypot(w / 2 + 4, std::max(metrics.ascent(), metrics.descent()) + 4));
    const QColor g(labelGrey, labelGrey, labelGrey);
    for (auto [p, c] : {std::pair{&mask, g}, std::pair{&colour, textColor}}) {
      p->save();
      p->translate(at);
      p->rotate(Degrees(angle));
      p->setPen(c);
      p->drawText(QPointF(-w / 2, 0), text);
      p->restore();
    }
  }
};

bool MaskClearAt(const std::array<int, 2>& p) {
  const QImage& m = Global_vars::QMask;
  if (p[0] < 0 || p[0] >= m.width() || p[1] < 0 || p[1] >= m.height()) return true;
  return m.constScanLine(p[1])[p[0]] == 255;
}

// The three labels of one ring, where the ring shows under their test points.
void DrawRingLabels(LabelPainters& lp, const Look& look, const Ring& g, int value) {
  for (int a = 0; a <= 359; a += 120) {
    const bool below = 90 < a && a < 270;
    QString text;
    if (look.kind == Kind::Altitude) {
      text = FormatAlt(value) + QStringLiteral(" ft");
    } else if (!below) {
      text = QString::number(value) + QStringLiteral(" nm");
    } else {
      const auto needed = AltitudeNeeded(value, g.elev, Global_vars::arrival_alt, Global_vars::glide_ratio);
      if (!needed) continue;  // no altitude without a glide ratio
      text = FormatAlt(*needed) + QStringLiteral(" ft");
    }
    if (MaskClearAt(Global_vars::vector(g.cx, g.cy, a, g.r - 1))) continue;
    const auto box = Global_vars::vector(g.cx, g.cy, a, g.r - 11);
    lp.Box({box[0], box[1]}, a, kLabelWidth);
    const auto t = Global_vars::vector(g.cx, g.cy, a, below ? g.r - 5 : g.r - 15);
    lp.Text({t[0], t[1]}, below ? a + 180 : a, text);
  }
}

// The landout mark and the elevation label of the last pass, into a mask (that of lp) whose
// top-left pixel lies over the chart pixel origin.
void DrawMarkAndElevation(LabelPainters& lp, QImage& mask, QPoint origin, const Ring& g) {
  using Global_vars::Marker;
  const int lx = g.x - origin.x(), ly = g.y - origin.y();
  const double half = Marker.image.width() / 2.0;
  DrawThroughMask(mask, Marker, Numbers::CInt(lx - half), Numbers::CInt(ly - half));
  lp.Box({lx + 60, ly - 30}, 0, kElevLabelWidth);
  lp.Text({lx + 60, ly - 24}, 0, QStringLiteral("Elev. ") + FormatAlt(g.elev) + QStringLiteral(" ft"));
}

void EmptyOverlay() {
  Global_vars::q = QImage(20, 20, QImage::Format_RGB32);
  Global_vars::q.fill(Qt::white);
  Global_vars::RingsOnView.Drawn();  // none to draw
  Global_vars::Graphics_Changed = true;
}

Kind KindDrawnLast() {
  return Global_vars::SameName(Global_vars::LastDrawn, "dist") ? Kind::Distance : Kind::Altitude;
}

// Quiet: no progress window and no refresh of the canvas, for the canvas that composes the rings
// itself (its try to bring them back, tried again at the next recomposition when refused).
void Draw(Kind kind, bool quiet = false) {
  using namespace Global_vars;
  LastDrawn = kind == Kind::Altitude ? QStringLiteral("alt") : QStringLiteral("dist");
  if (landouts.size() < 3) {
    EmptyOverlay();
    return;
  }
  const Look look = CurrentLook(kind);
  radius = kMarkSize / 2;
  BuildMarks(look.thick, look.ringGrey);

  const int chartW = map.width(), chartH = map.height();
  const Box box = OverlayBox(kind, chartW, chartH);
  if (box.IsEmpty()) {  // nothing of the chart to cover
    EmptyOverlay();
    return;
  }
  MinX = box.minX;
  MinY = box.minY;

  if (!quiet) Services::Call(Services::ShowProgress, QStringLiteral("Building Graphics..."), 0, 100);

  Prepare(q, box.Width(), box.Height(), QImage::Format_RGB32);
  Prepare(QMask, box.Width(), box.Height(), QImage::Format_Grayscale8);
  if (q.isNull() || QMask.isNull()) {  // no memory for so large an overlay
    QMask = QImage();
    EmptyOverlay();
    RingsOnView.Refused(QSize(box.Width(), box.Height()), quiet);  // the canvas shows the marks and says so
    return;
  }
  RingsOnView.Drawn();
  {
    // The ring colour and a clear mask everywhere, on several cores.
    const QRgb ring = look.ringColor.rgb();
    const int w = q.width();
    uchar* colours = q.bits();
    uchar* mask = QMask.bits();
    const qsizetype colourLine = q.bytesPerLine(), maskLine = QMask.bytesPerLine();
    PictureKit::ParallelFor(q.height(), 64, [=](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(colours + y * colourLine);
        std::fill(row, row + w, ring);
        std::memset(mask + y * maskLine, 255, size_t(w));
      }
    });
  }

  const std::vector<int> passes = Passes(look.highest, look.lowest, look.step);
  const std::vector<int> progress = ProgressValues(look.highest, look.lowest, look.step);
  std::vector<std::vector<Ring>> ringsOfPasses;
  for (const int value : passes) ringsOfPasses.push_back(RingsOfPass(look, value, chartW, chartH));
  MaskState maskState;
  for (size_t n = 0; n < passes.size(); ++n) {
    const int value = passes[n];
    const bool last = n + 1 == passes.size();
    const std::vector<Ring>& rings = ringsOfPasses[n];
    static const std::vector<Ring> none;
    DrawPassDiscs(rings, last ? none : ringsOfPasses[n + 1], look.thick, uchar(look.ringGrey),
                  kind == Kind::Distance && spectrum, maskState);
    {
      LabelPainters lp(look, QMask, q);
      for (const Ring& g : rings) {
        radius = g.r;
        landout_elev = g.elev;
        if (g.inChart && g.r > look.labelFrom - 2) DrawRingLabels(lp, look, g, value);
        if (last && g.inChart) DrawMarkAndElevation(lp, QMask, {MinX, MinY}, g);
      }
      maskState.labelled.swap(lp.touched);
    }
    if (!quiet) Services::Call(Services::SetProgress, std::clamp(progress[n], 0, 100));
  }

  if (quiet) return;
  Graphics_Changed = true;
  if (!supress) Services::Call(Services::RefreshCanvas);
  Services::Call(Services::SetProgress, 100);
}

}  // namespace

Box OverlayBox(Kind kind, int chartWidth, int chartHeight) {
  using namespace Global_vars;
  const double P = PixelsPerNM(MapRez, InchesPerNM);
  const double F = PixelsPerFoot(glide_ratio, P);
  long long minX = 0, minY = 0, right = 1, bottom = 1;
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    const long long x = landouts[i], y = landouts[i + 1];
    const int e = landouts[i + 2];
    landout_elev = e;
    const int r = kind == Kind::Altitude ? AltRadius(RingAlt_Max, e, arrival_alt, F) : DistRadius(RingDist_max, P);
    radius = r;
    long long left, rt, top, bt;
    if (r > 35 && InChart(int(x), int(y), chartWidth, chartHeight)) {
      if (kind == Kind::Altitude) {
        const QPoint s = WindShift(r, wind_dir, wind_vel, airspeed);
        left = x - r + s.x();
        rt = std::max(left + 2LL * r, x + 115);
        top = std::min(y - r + s.y(), y - 100);
        bt = top + 2LL * r + 100;
      } else {
        left = x - r;
        rt = std::max(x + r, x + 115);
        top = y - r;
        bt = y + r;
      }
      if (i == 0) {
        minX = x;
        minY = y;
        right = x;
        bottom = y;
      }
    } else {
      const long long h = kMarkSize / 2;
      left = x - h;
      rt = x + 115;
      top = kind == Kind::Altitude ? y - (h + 50) : y - h;
      bt = y + h;
    }
    minX = std::max(std::min(left, minX), 0LL);
    minY = std::max(std::min(top, minY), 0LL);
    right = std::min(std::max(rt, right), (long long)chartWidth);
    bottom = std::min(std::max(bt, bottom), (long long)chartHeight);
  }
  return {int(minX), int(minY), int(right), int(bottom)};
}

std::vector<int> Passes(int highest, int lowest, int step) {
  std::vector<int> out;
  if (step <= 0) return out;
  for (long long v = highest; v >= (long long)lowest - 1; v -= step) out.push_back(int(v));
  return out;
}

std::vector<int> ProgressValues(int highest, int lowest, int step) {
  std::vector<int> out;
  const size_t n = Passes(highest, lowest, step).size();
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (highest == lowest)
      value = 100;  // one ring, no interval between rings
    else
      value = Numbers::CInt(value + 100.0 / ((double(highest) - lowest) / step));
    out.push_back(value);
  }
  return out;
}

double SpectrumHue(int index) {
  const double h = index / 10.0;
  return index <= 10 ? h : h - std::trunc(h);
}

QColor SpectrumColor(int index) { return QColor::fromHsvF(float(SpectrumHue(index)), 0.6f, 0.8f); }

void BuildMarks(int thick, int grey) {
  QImage mask(kMarkSize, kMarkSize, QImage::Format_Grayscale8);
  mask.fill(255u);
  FillDisc(mask, 30, 30, 20, 0);
  const int bar = Numbers::CInt(30 - thick / 2.0);
  FillRect(mask, 0, bar, kMarkSize, thick, 0);
  FillRect(mask, bar, 0, thick, kMarkSize, 0);
  const int inner = 40 - 2 * thick;  // no inner disc once the band fills the ring
  if (inner > 0) FillDisc(mask, 10 + thick + inner / 2.0, 10 + thick + inner / 2.0, inner / 2.0, 255);

  QImage mark(kMarkSize, kMarkSize, QImage::Format_RGB32);
  mark.fill(QColor(grey, grey, grey));
  QImage hi(kMarkSize, kMarkSize, QImage::Format_RGB32);
  hi.fill(QColor(40, 255, 255));
  Global_vars::Marker = {mark, mask};
  Global_vars::MarkerHi = {hi, mask};
}

std::vector<MarkPiece> LandoutMarks() {
  using namespace Global_vars;
  std::vector<MarkPiece> pieces;
  if (Marker.image.isNull() || Marker.mask.isNull()) return pieces;
  const Look look = CurrentLook(KindDrawnLast());
  // Room for the mark (30 pixels each way) and the elevation label beside it, up and right.
  constexpr int kLeft = 32, kTop = 46, kWidth = 156, kHeight = 78;
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    const Ring g = LandoutAt(i);
    if (!InChart(g.x, g.y, map.width(), map.height())) continue;
    MarkPiece p;
    p.x = g.x - kLeft;
    p.y = g.y - kTop;
    p.colours = QImage(kWidth, kHeight, QImage::Format_RGB32);
    p.mask = QImage(kWidth, kHeight, QImage::Format_Grayscale8);
    if (p.colours.isNull() || p.mask.isNull()) continue;
    const bool ownColour = look.kind == Kind::Distance && spectrum;
    p.colours.fill(ownColour ? SpectrumColor(g.index) : look.ringColor);
    p.mask.fill(255u);
    {
      LabelPainters lp(look, p.mask, p.colours);
      DrawMarkAndElevation(lp, p.mask, {p.x, p.y}, g);
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

void DrawAltitudeRings() { Draw(Kind::Altitude); }
void DrawDistanceRings() { Draw(Kind::Distance); }

bool DrawAgain() {
  Draw(KindDrawnLast(), true);
  return Global_vars::RingsOnView.Overlay() == Global_vars::RingState::Out::No;
}

}  // namespace Rings
