/*
 * Loads, makes, scales, copies and blends the program's 32-bit pictures. LoadPicture decodes JPEG
 * files itself into PictureMemory buffers and leaves other files and colour models to
 * QImageReader; NewPicture also takes big pictures from PictureMemory, and those pictures hand
 * their buffer back through FreeBuffer. The blending functions draw either a picture through a
 * grey-level mask (255 clear, 0 opaque) or a premultiplied picture source-over onto a destination.
 * They split the rows among the cores with ParallelFor, and each slice writes only its own rows.
 * Destinations in other formats than RGB32 or premultiplied ARGB32 are converted for the work and
 * converted back afterwards.
 */
#include "platform/PictureKit.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Headroom.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureMemory.h"

using namespace JpegDecoder;
using PictureMemory::FreeBuffer;

namespace {

// These are the formats with one quint32 per pixel, which the row loops below read and write
// directly.
bool Is32Bit(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied ||
         f == QImage::Format_ARGB32;
}

// (x * a + y * b) / 255 on each of the four 8-bit channels, rounded; a + b = 255.
inline quint32 Interpolate255(quint32 x, quint32 a, quint32 y, quint32 b) {
  // Red and blue sit in separate 16-bit lanes, so one multiply scales both. Each lane's sum is at
  // most 255 × 255 = 65025 because a + b = 255, so it fits in its lane.
  quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
  // Adding t/256 and 128 and then shifting right by 8 divides each lane by 255 with rounding; e.g.
  // 65025 gives (65025 + 254 + 128) >> 8 = 255.
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  // Keeps only each lane's result byte and drops the bits that shifted down from the lane above.
  t &= 0xff00ff;
  // Alpha and green take the same steps starting from bits 8 and 24. Their results stay in the
  // high byte of each lane, so a 0xff00ff00 mask replaces the shift.
  x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

// x * a / 255 on each channel, rounded.
inline quint32 ByteMul(quint32 x, quint32 a) {
  // This is the same lane arithmetic with a single term; e.g. a channel of 200 with a = 128 gives
  // 25600, then (25600 + 100 + 128) >> 8 = 100.
  quint32 t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

// One row of a picture drawn through its grey-level mask (255 clear, 0 opaque) onto d.
// Masks are mostly clear: clear stretches are passed over eight mask bytes at a time.
inline void MaskedRow(quint32* d, const quint32* s, const uchar* m, int n) {
  int i = 0;
  while (i < n) {
    quint64 v;
    while (i + 8 <= n && (std::memcpy(&v, m + i, 8), v == ~quint64(0))) i += 8;
    // The next pixels, up to eight, are handled one at a time. This also covers the last n % 8
    // pixels and the word that stopped the skip.
    for (const int end = std::min(n, i + 8); i < end; ++i) {
      const quint32 k = m[i];
      // A clear mask byte leaves d's pixel as it was.
      if (k == 255) continue;
      // Wherever the mask covers it, the picture counts as opaque, whatever alpha it carries.
      const quint32 p = s[i] | 0xff000000u;
      // A fully covered pixel takes the picture's colour. Otherwise the picture is weighted 255 −
      // k and d is weighted k; e.g. k = 64 mixes 191/255 of the picture with 64/255 of the old
      // pixel.
      d[i] = k == 0 ? p : Interpolate255(p, 255u - k, d[i], k);
    }
  }
}

// One row of a premultiplied picture drawn source-over onto d.
inline void PremultipliedRow(quint32* d, const quint32* s, int n) {
  for (int i = 0; i < n; ++i) {
    const quint32 a = s[i] >> 24;
    // A fully transparent source pixel leaves d as it is.
    if (a == 0) continue;
    // Premultiplied source-over computes s + d × (255 − a) / 255 on every channel, alpha included;
    // opaque source pixels are copied.
    d[i] = a == 255 ? s[i] : s[i] + ByteMul(d[i], 255u - a);
  }
}

// Masks are read one byte per pixel. A mask that is already Grayscale8 is returned as it is, with
// no conversion.
QImage GreyMask(const QImage& mask) {
  return mask.format() == QImage::Format_Grayscale8 ? mask
                                                    : mask.convertToFormat(QImage::Format_Grayscale8);
}

// Any of the three 32-bit formats is used as it is, because the masked loops OR in an opaque alpha
// anyway.
QImage Colour32(const QImage& pic) {
  return Is32Bit(pic.format()) ? pic : pic.convertToFormat(QImage::Format_RGB32);
}

// True when every one of the n mask bytes is 255 (clear).
bool AllClear(const uchar* m, int n) {
  int i = 0;
  // Whole eight-byte words are checked first, then the rest byte by byte; n = 20 reads two words
  // and four bytes.
  for (; i + 8 <= n; i += 8) {
    quint64 v;
    std::memcpy(&v, m + i, 8);
    if (v != ~quint64(0)) return false;
  }
  for (; i < n; ++i)
    if (m[i] != 255) return false;
  return true;
}

// The index of the first of the mask bytes [i, n) that is not 255 (clear), or n.
int NextNotClear(const uchar* m, int i, int n) {
  // Single bytes are checked until m + i reaches an eight-byte boundary, so the word loop below
  // reads aligned words.
  while (i < n && (reinterpret_cast<uintptr_t>(m + i) & 7) != 0) {
    if (m[i] != 255) return i;
    ++i;
  }
  for (; i + 8 <= n; i += 8) {
    quint64 v;
    std::memcpy(&v, m + i, 8);
    // The word holding the first non-clear byte is left to the byte loop, which finds its exact
    // index.
    if (v != ~quint64(0)) break;
  }
  for (; i < n; ++i)
    if (m[i] != 255) return i;
  return n;
}

// Asks for the colours under the mask's covered pixels ahead of their use: the covered
// pixels are few and scattered, and waiting for each of their cache lines in turn would
// cost more than all the rest. One check per 16 pixels (a 64-byte line of colours).
inline void PrefetchCovered(const quint32* colours, const uchar* m, int n) {
  int i = 0;
  // One 64-byte line of colours holds 16 pixels, so the mask is tested 16 bytes at a time.
  for (; i + 16 <= n; i += 16) {
    quint64 a, b;
    std::memcpy(&a, m + i, 8);
    std::memcpy(&b, m + i + 8, 8);
    // a & b has every bit set only when all sixteen mask bytes are 255. Otherwise the first and
    // the last of the 16 colours are requested, which covers the one or two cache lines they span.
    if ((a & b) != ~quint64(0)) {
      __builtin_prefetch(colours + i);
      __builtin_prefetch(colours + i + 15);
    }
  }
  // The last n % 16 colours are requested without checking their mask.
  if (i < n) {
    __builtin_prefetch(colours + i);
    __builtin_prefetch(colours + n - 1);
  }
}

// Shrinks the rectangle src of a picture seen through its mask to w x h premultiplied
// pixels, each the average of the source area it covers (partly covered source pixels
// count by the part covered). Reads each source pixel about once and keeps no
// full-size intermediate; clear rows and pixels cost next to nothing.
QImage MaskedAreaDownscale(const QImage& colours, const QImage& grey, const QRect& src, int w, int h) {
  // The result comes from NewPicture, so a big one is taken from PictureMemory; a null result
  // means no memory could be had.
  QImage out = PictureKit::NewPicture(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  const int sw = src.width(), sh = src.height();
  // fx and fy are source pixels per output pixel. The caller only comes here when shrinking, so
  // both are at least 1.
  const double fx = double(sw) / w, fy = double(sh) / h;
  // Each span lists the source columns one output column covers, and the covered fractions of its
  // first and last column.
  struct Span {
    int first, last;
    float wFirst, wLast;
  };
  std::vector<Span> spans(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    // Output column x covers [x·fx, (x+1)·fx), cut to the source width; e.g. fx = 2.5 and x = 1
    // give [2.5, 5), which is columns 2 to 4 with end weights 0.5 and 1.
    const double a = x * fx, b = std::min<double>(sw, (x + 1) * fx);
    Span sp;
    sp.first = std::min(sw - 1, int(a));
    sp.last = std::max(sp.first, std::min(sw - 1, int(std::ceil(b)) - 1));
    // When both ends fall in one column, that column's weight is the whole width b − a; wLast goes
    // unread because the summing loop tests first before last.
    if (sp.first == sp.last) {
      sp.wFirst = float(b - a);
      sp.wLast = 0.f;
    } else {
      sp.wFirst = float(sp.first + 1 - a);
      sp.wLast = float(b - sp.last);
    }
    spans[size_t(x)] = sp;
  }
  // Dividing by the area fx·fy turns the weighted sums into averages. The extra 255 in perArea255
  // removes the mask's 0–255 alpha scale from the colour sums.
  const float perArea = float(1.0 / (fx * fy));
  const float perArea255 = perArea / 255.f;
  // The lambda captures these pointers rather than the pictures themselves.
  const QImage* c = &colours;
  const QImage* g = &grey;
  QImage* o = &out;
  const Span* sp = spans.data();
  // Output rows are split among the cores, at least 8 rows to a slice. Each slice has its own
  // accumulators and writes only its own rows of out.
  PictureKit::ParallelFor(h, 8, [=](int y0, int y1) {
    // Each output column has alpha, red, green and blue sums. touched lists the columns that
    // received any, so only those become pixels and are zeroed again.
    std::vector<float> acc(size_t(w) * 4);  // zero except at the touched pixels of a row
    std::vector<int> touched;
    touched.reserve(size_t(w));
    int prefetched = -1;  // the colours are asked for a row ahead of their use
    auto prefetch = [&](int r) {
      // prefetched only grows, so a source row shared by two output rows is prefetched once, and
      // rows past the source's end are never requested.
      if (r <= prefetched || r >= sh) return;
      prefetched = r;
      PrefetchCovered(reinterpret_cast<const quint32*>(c->constScanLine(src.y() + r)) + src.x(),
                      g->constScanLine(src.y() + r) + src.x(), sw);
    };
    for (int y = y0; y < y1; ++y) {
      touched.clear();
      const double a = y * fy, b = std::min<double>(sh, (y + 1) * fy);
      // Output row y covers source rows r0 to r1, found by the same rule as the column spans.
      const int r0 = std::min(sh - 1, int(a));
      const int r1 = std::max(r0, std::min(sh - 1, int(std::ceil(b)) - 1));
      bool any = false;
      for (int r = r0; r <= r1; ++r) {
        // wy is the covered fraction of source row r: the partial weight at either end, and 1 in
        // between.
        const float wy = r0 == r1 ? float(b - a) : r == r0 ? float(r0 + 1 - a) : r == r1 ? float(b - r1) : 1.f;
        prefetch(r);
        prefetch(r + 1);
        const uchar* m = g->constScanLine(src.y() + r) + src.x();
        // A wholly clear source row adds nothing. If every row is clear, any stays false and the
        // output row stays zero.
        if (AllClear(m, sw)) continue;
        any = true;
        const quint32* px = reinterpret_cast<const quint32*>(c->constScanLine(src.y() + r)) + src.x();
        // Jump from one covered pixel to the next; the dest pixels of clear runs stay 0.
        int x = 0, i = 0;
        while (x < w) {
          // Finds the next covered source column at or after both the last one found and the
          // current output column's first column.
          i = NextNotClear(m, std::max(i, sp[x].first), sw);
          if (i >= sw) break;
          // The output column holding source column i is estimated from i / fx, then stepped until
          // its span really contains i. Neighbouring spans can share a source column, so the
          // estimate may need to move left.
          int xi = std::min(w - 1, int(i / fx));
          while (xi > 0 && sp[xi - 1].last >= i) --xi;
          while (xi < w - 1 && sp[xi].last < i) ++xi;
          // x never moves back, so each output column is summed at most once per source row.
          x = std::max(x, xi);
          const Span& s = sp[x];
          float sa = 0, sr = 0, sg = 0, sb = 0;
          // Adds up the span's pixels, each weighted by its covered fraction and its mask alpha;
          // clear pixels add nothing.
          for (int k = s.first; k <= s.last; ++k) {
            const int alpha = 255 - m[k];
            if (alpha == 0) continue;
            const float f = (k == s.first ? s.wFirst : k == s.last ? s.wLast : 1.f) * float(alpha);
            const quint32 p = px[k];
            sa += f;
            sr += f * float((p >> 16) & 0xff);
            sg += f * float((p >> 8) & 0xff);
            sb += f * float(p & 0xff);
          }
          // Only clear pixels lie under this span, so the column gets nothing from this row.
          if (sa == 0) {
            ++x;
            continue;
          }
          float* acc4 = acc.data() + size_t(x) * 4;
          // A column's alpha sum is zero until its first contribution in this output row, which is
          // when it is added to touched.
          if (acc4[0] == 0) touched.push_back(x);
          acc4[0] += wy * sa;
          acc4[1] += wy * sr;
          acc4[2] += wy * sg;
          acc4[3] += wy * sb;
          // The next search starts from the next output column's span.
          ++x;
        }
      }
      quint32* d = reinterpret_cast<quint32*>(o->scanLine(y));
      // The row starts transparent, so every column without contributions stays zero.
      std::memset(d, 0, size_t(w) * 4);
      if (!any) continue;
      for (int x : touched) {
        float* acc4 = acc.data() + size_t(x) * 4;
        // Alpha and colours are rounded averages, and each colour is capped at the alpha as
        // premultiplied pixels need. E.g. a source area half covered by opaque white gives al =
        // 128 and each colour 128.
        const int al = std::min(255, int(acc4[0] * perArea + 0.5f));
        const int r = std::min(al, int(acc4[1] * perArea255 + 0.5f));
        const int gg = std::min(al, int(acc4[2] * perArea255 + 0.5f));
        const int bb = std::min(al, int(acc4[3] * perArea255 + 0.5f));
        d[x] = (quint32(al) << 24) | (quint32(r) << 16) | (quint32(gg) << 8) | quint32(bb);
        // Zeroed for the next output row, so touched stays a true record.
        acc4[0] = acc4[1] = acc4[2] = acc4[3] = 0.f;
      }
    }
  });
  return out;
}

// Reads any format Qt can read and returns it as RGB32, the same format as the JPEG path; the
// reader's error text goes into error.
QImage LoadWithQt(const QString& path, QString* error) {
  QImageReader reader(path);
  QImage img = reader.read();
  if (img.isNull()) {
    if (error) *error = reader.errorString();
    return {};
  }
  if (img.format() != QImage::Format_RGB32) img.convertTo(QImage::Format_RGB32);
  return img;
}

}  // namespace

QImage LoadPicture(const QString& path, QString* error, bool* noMemory) {
  // Both outputs are cleared first, so a caller sees only this load's outcome.
  if (error) error->clear();
  if (noMemory) *noMemory = false;
  std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!f) {
    if (error) *error = QStringLiteral("cannot open the file");
    return {};
  }
  // Files that do not start like a JPEG go to Qt. The file is closed first, because Qt opens the
  // path again.
  if (!LooksLikeJpeg(f)) {
    std::fclose(f);
    return LoadWithQt(path, error);
  }
  JpegResult r;
  DecodeJpeg(f, &r);
  std::fclose(f);
  // Colour models the decoder leaves alone (CMYK and the like) are read again by Qt from the path.
  if (r.notJpegColour) return LoadWithQt(path, error);
  if (!r.buffer) {
    // With no buffer, the decoder's message becomes the error, and noMemory tells whether a lack
    // of memory was the cause.
    if (error) *error = QString::fromLocal8Bit(r.message);
    if (noMemory) *noMemory = r.noMemory;
    return {};
  }
  // The rows after the data's end are filler, so the picture is refused. Its buffer is given back
  // here because no QImage owns it yet.
  if (r.dataEnded) {
    FreeBuffer(r.buffer);
    if (error) *error = QStringLiteral("the picture's data end before its last row");
    return {};
  }
  // The QImage wraps the decoded buffer without copying, with rows of width × 4 bytes, and calls
  // FreeBuffer on it when the QImage goes.
  QImage img(r.buffer, r.width, r.height, qsizetype(r.width) * 4, QImage::Format_RGB32, FreeBuffer,
             r.buffer);
  // JFIF unit 1 is dots per inch and unit 2 is dots per centimetre; e.g. 300 dpi gives 300 × 100 /
  // 2.54 ≈ 11811 dots per metre. Other units or a zero density keep Qt's default.
  if (r.xDensity > 0 && r.yDensity > 0 && (r.densityUnit == 1 || r.densityUnit == 2)) {
    const double perMetre = r.densityUnit == 1 ? 100.0 / 2.54 : 100.0;
    img.setDotsPerMeterX(qRound(r.xDensity * perMetre));
    img.setDotsPerMeterY(qRound(r.yDensity * perMetre));
  }
  return img;
}

// Null for a null picture or a non-positive size; pic itself when the size already matches.
QImage ScalePicture(const QImage& pic, int w, int h, bool fast) {
  if (pic.isNull() || w <= 0 || h <= 0) return {};
  if (pic.width() == w && pic.height() == h) return pic;
  // Qt's own memory: under a limit on the address space, asked for once the pictures before it
  // have gone, and only where it leaves the headroom beside it.
  const qsizetype bytes = qsizetype(w) * h * 4;
  if (bytes >= PictureMemory::kBigPicture) {
    PictureMemory::ReadyForQtPicture();
    // Room is made once and the check is repeated. If the headroom would still be cut into, the
    // result is null.
    if (!Headroom::LeavesRoom(bytes)) {
      PictureMemory::MakeRoom();
      if (!Headroom::LeavesRoom(bytes)) return {};
    }
  }
  const auto scale = [&] {
    return pic.scaled(w, h, Qt::IgnoreAspectRatio, fast ? Qt::FastTransformation : Qt::SmoothTransformation);
  };
  QImage out = scale();
  if (out.isNull()) {  // Qt's own memory for it: asked once more, as the kit's is
    PictureMemory::MakeRoom();
    out = scale();
    if (out.isNull()) return {};
  }
  if (out.size() != QSize(w, h)) {
    // Never expected from Qt; keeps the exact-size promise all the same.
    QImage exact(w, h, pic.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
    if (exact.isNull()) return {};
    // The transparent fill leaves clear any part the painter does not cover.
    exact.fill(Qt::transparent);
    QPainter p(&exact);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !fast);
    p.drawImage(QRect(0, 0, w, h), pic);
    p.end();
    out = exact;
  }
  // A 32-bit picture without alpha comes back as RGB32, whatever format the scaling or the painter
  // produced.
  if (!pic.hasAlphaChannel() && out.format() != QImage::Format_RGB32 && Is32Bit(pic.format()))
    out.convertTo(QImage::Format_RGB32);
  return out;
}

namespace PictureKit {

void ParallelFor(int n, int minPerSlice, const std::function<void(int, int)>& fn) {
  // fn receives ranges [first, end) of the n items, which is how every caller here reads them. The
  // work is spread by PictureMemory::Spread using PictureMemory::Cores() as the core count.
  PictureMemory::Spread(n, minPerSlice, PictureMemory::Cores(), fn);
}

QImage NewPicture(int w, int h, QImage::Format format) {
  if (w <= 0 || h <= 0) return {};
  // A 1 × 1 probe gives the format's bits per pixel without a table of formats.
  QImage probe(1, 1, format);
  const int depth = probe.depth();
  // Rows are padded to a multiple of 32 bits; e.g. w = 101 at 24 bits gives (2424 + 31) / 32 × 4 =
  // 304 bytes.
  const qsizetype bpl = ((qsizetype(w) * depth + 31) / 32) * 4;
  const qsizetype bytes = bpl * h;
  // Small pictures, formats under 8 bits per pixel and indexed ones are left to Qt's own
  // allocation.
  if (bytes < PictureMemory::kBigPicture || depth < 8 || format == QImage::Format_Indexed8)
    return QImage(w, h, format);
  bool fresh = true;
  uchar* buffer = PictureMemory::AllocBuffer(bytes, &fresh);
  if (!buffer) return {};
  // Only a buffer reported fresh goes through PopulateRange across the cores; a reused one is
  // handed out as it is.
  if (fresh) PictureMemory::PopulateRange(buffer, bytes, PictureMemory::Cores());
  // The picture owns the buffer and gives it back through FreeBuffer.
  return QImage(buffer, w, h, bpl, format, FreeBuffer, buffer);
}

QImage SharedPart(const QImage& pic, const QRect& r) {
  // The result is null unless r lies wholly inside a 32-bit pic, and no pixels are copied.
  if (pic.isNull() || r.isEmpty() || !Is32Bit(pic.format()) || !pic.rect().contains(r)) return {};
  // This heap QImage keeps pic's pixels alive as long as the part; the part's cleanup function
  // deletes it.
  auto* held = new QImage(pic);  // a reference, not a copy
  // The part's first pixel is r.x() × 4 bytes into row r.y() of pic. The part keeps pic's row
  // stride, so its rows land on pic's rows.
  const uchar* first = held->constBits() + qsizetype(r.y()) * held->bytesPerLine() + qsizetype(r.x()) * 4;
  QImage part(
      first, r.width(), r.height(), held->bytesPerLine(), held->format(),
      [](void* h) { delete static_cast<QImage*>(h); }, held);
  // The metadata Qt keeps beside the pixels is carried over, so the part is measured and described
  // as pic is.
  part.setDotsPerMeterX(pic.dotsPerMeterX());
  part.setDotsPerMeterY(pic.dotsPerMeterY());
  part.setDevicePixelRatio(pic.devicePixelRatio());
  part.setOffset(pic.offset());
  part.setColorSpace(pic.colorSpace());
  for (const QString& key : pic.textKeys()) part.setText(key, pic.text(key));
  return part;
}

namespace {

// dest made an unshared picture of src's size and format, reusing its memory when it can;
// false when the copy was made some other way (and is done).
bool PrepareCopy(QImage& dest, const QImage& src) {
  // dest's memory is reused only when it has the same size, format and stride, is unshared, and is
  // not src's own pixels, since src's rows are copied over it.
  const bool reuse = dest.size() == src.size() && dest.format() == src.format() &&
                     dest.bytesPerLine() == src.bytesPerLine() && dest.isDetached() &&
                     dest.constBits() != src.constBits();
  if (!reuse) {
    // Indexed and sub-byte formats are copied whole by Qt, colour table included, and the copy is
    // done.
    if (src.format() == QImage::Format_Indexed8 || src.depth() < 8) {
      dest = src.copy();
      return false;
    }
    ReleaseLater(dest);
    dest = NewPicture(src.width(), src.height(), src.format());
    if (dest.isNull()) return false;
    if (dest.bytesPerLine() != src.bytesPerLine()) {  // plain allocation with other padding
      dest = src.copy();
      return false;
    }
  }
  // Only the resolution is set on a reused or new dest.
  dest.setDotsPerMeterX(src.dotsPerMeterX());
  dest.setDotsPerMeterY(src.dotsPerMeterY());
  return true;
}

}  // namespace

void CopyPicture(QImage& dest, const QImage& src) {
  // A null src makes dest null.
  if (src.isNull()) {
    dest = QImage();
    return;
  }
  if (!PrepareCopy(dest, src)) return;
  const qsizetype bpl = src.bytesPerLine();
  const uchar* from = src.constBits();
  uchar* to = dest.bits();
  // Rows are copied in slices of at least 64 across the cores. Each slice needs one memcpy,
  // because rows of the same stride are contiguous.
  ParallelFor(src.height(), 64, [=](int y0, int y1) {
    std::memcpy(to + qsizetype(y0) * bpl, from + qsizetype(y0) * bpl, size_t(y1 - y0) * size_t(bpl));
  });
}

void CopyPicture(QImage& dest, const QImage& src, const Layer& layer) {
  // A premultiplied layer takes precedence over colours drawn through a mask.
  const QImage* top = layer.premultiplied ? layer.premultiplied : layer.colours;
  const bool masked = !layer.premultiplied;
  // Where the copy cannot take the layer along, the layer is drawn over it afterwards.
  const auto drawOverCopy = [&] {
    if (dest.isNull() || !top || top->isNull()) return;
    if (!masked)
      BlendPremultiplied(dest, *top, layer.x, layer.y);
    else if (layer.mask)
      DrawPictureMask(dest, *top, *layer.mask, 0, 0, top->width(), top->height(), layer.x, layer.y,
                      top->width(), top->height());
  };
  const bool direct = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32_Premultiplied;
  // The single pass needs a src format the row loops write directly and, for a masked layer, a
  // mask of the layer's size. Anything else becomes a plain copy with the layer drawn over it.
  if (src.isNull() || !top || top->isNull() || !direct ||
      (masked && (!layer.mask || layer.mask->size() != top->size()))) {
    CopyPicture(dest, src);
    drawOverCopy();
    return;
  }
  if (!PrepareCopy(dest, src)) {  // copied some other way
    drawOverCopy();
    return;
  }
  // The layer in the forms its rows are drawn from.
  const QImage pm = masked ? QImage()
                    : top->format() == QImage::Format_ARGB32_Premultiplied
                        ? *top
                        : top->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage colours = masked ? Colour32(*top) : QImage();
  const QImage grey = masked ? GreyMask(*layer.mask) : QImage();
  // These are the dest rows and columns the layer covers; e.g. a 100-wide layer at x = −30 on a
  // 50-wide dest gives columns 0 to 49.
  const QRect target = QRect(layer.x, layer.y, top->width(), top->height()).intersected(dest.rect());
  const qsizetype bpl = src.bytesPerLine();
  const uchar* from = src.constBits();
  uchar* to = dest.bits();
  const QImage* lp = masked ? &colours : &pm;
  const QImage* gp = &grey;
  const int tx = target.x(), tw = target.width(), top0 = target.top(), top1 = target.bottom() + 1;
  // lx is the layer column under dest column tx (30 in that example), and ly turns a dest row into
  // a layer row.
  const int lx = tx - layer.x, ly = -layer.y;
  // Each slice copies its rows from src, and blends the layer into each covered row right after
  // copying it.
  ParallelFor(src.height(), 64, [=](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uchar* row = to + qsizetype(y) * bpl;
      std::memcpy(row, from + qsizetype(y) * bpl, size_t(bpl));
      if (y < top0 || y >= top1 || tw <= 0) continue;
      quint32* d = reinterpret_cast<quint32*>(row) + tx;
      const quint32* s = reinterpret_cast<const quint32*>(lp->constScanLine(y + ly)) + lx;
      if (masked) {
        // The colours under the mask are asked for a row ahead of their use.
        auto prefetch = [&](int r) {
          PrefetchCovered(reinterpret_cast<const quint32*>(lp->constScanLine(r + ly)) + lx,
                          gp->constScanLine(r + ly) + lx, tw);
        };
        // The first row of a slice, or of the layer, is prefetched itself. Each row then requests
        // the next one, up to the end of the slice and of the layer.
        if (y == y0 || y == top0) prefetch(y);
        if (y + 1 < std::min(y1, top1)) prefetch(y + 1);
        MaskedRow(d, s, gp->constScanLine(y + ly) + lx, tw);
      } else
        PremultipliedRow(d, s, tw);
    }
  });
}

QImage MaskedToPremultiplied(const QImage& pic, const QImage& mask, const QRect& source, int w,
                             int h) {
  // Null for null or differently sized pic and mask, or a non-positive target size.
  if (pic.isNull() || mask.isNull() || pic.size() != mask.size() || w <= 0 || h <= 0) return {};
  const QRect src = source.intersected(pic.rect());
  if (src.isEmpty()) return {};
  // Source rectangles that reach past pic keep their scale: the cut part is dropped.
  if (src != source) {
    // E.g. a source 200 wide scaled to w = 100, with only 150 columns inside pic, gives fx = 0.5
    // and w = 75.
    const double fx = double(w) / source.width(), fy = double(h) / source.height();
    w = std::max(1, int(src.width() * fx));
    h = std::max(1, int(src.height() * fy));
  }
  const QImage colours = Colour32(pic);
  const QImage grey = GreyMask(mask);
  // Shrinking in both directions uses the area average, which reads only the covered pixels.
  // Anything else is premultiplied at source size and then scaled by ScalePicture.
  if (w <= src.width() && h <= src.height() && QSize(w, h) != src.size())
    return MaskedAreaDownscale(colours, grey, src, w, h);
  QImage out = PictureKit::NewPicture(src.width(), src.height(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  const int x0 = src.x(), y0 = src.y(), sw = src.width();
  const QImage* c = &colours;
  const QImage* g = &grey;
  QImage* o = &out;
  ParallelFor(src.height(), 256, [=](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const quint32* s = reinterpret_cast<const quint32*>(c->constScanLine(y0 + r)) + x0;
      const uchar* m = g->constScanLine(y0 + r) + x0;
      quint32* d = reinterpret_cast<quint32*>(o->scanLine(r));
      for (int x = 0; x < sw; ++x) {
        // Mask byte 255 gives alpha 0 and a zero pixel. Otherwise the colour, made opaque, is
        // multiplied by a on every channel, which makes its alpha a.
        const quint32 a = 255u - m[x];
        d[x] = a == 0 ? 0u : ByteMul(s[x] | 0xff000000u, a);
      }
    }
  });
  // ScalePicture returns out itself when w × h is already the source size.
  return ScalePicture(out, w, h);
}

void BlendPremultiplied(QImage& dest, const QImage& src, int x, int y) {
  // Draws src source-over at (x, y) on dest, clipped to dest, and converts src to premultiplied
  // first if needed.
  if (dest.isNull() || src.isNull()) return;
  const QRect target = QRect(x, y, src.width(), src.height()).intersected(dest.rect());
  if (target.isEmpty()) return;
  const QImage s32 = src.format() == QImage::Format_ARGB32_Premultiplied
                         ? src
                         : src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage::Format original = dest.format();
  const bool direct = original == QImage::Format_RGB32 || original == QImage::Format_ARGB32_Premultiplied;
  // Other formats go through premultiplied ARGB32 and back, which costs two conversions of the
  // whole dest.
  if (!direct) dest.convertTo(QImage::Format_ARGB32_Premultiplied);
  const int sx0 = target.x() - x, sy0 = target.y() - y, tw = target.width();
  const int tx = target.x(), ty = target.y();
  const QImage* sp = &s32;
  uchar* base = dest.bits();
  const qsizetype bpl = dest.bytesPerLine();
  // Only the target rows are split, at least 256 to a slice; sx0 and sy0 skip the part of src
  // lying left of or above dest.
  ParallelFor(target.height(), 256, [=](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const quint32* s = reinterpret_cast<const quint32*>(sp->constScanLine(sy0 + r)) + sx0;
      quint32* d = reinterpret_cast<quint32*>(base + qsizetype(ty + r) * bpl) + tx;
      PremultipliedRow(d, s, tw);
    }
  });
  if (!direct) dest.convertTo(original);
}

void BlendInOrder(QImage& dest, const std::vector<Placed>& items) {
  // Items are drawn in vector order, so later items end up on top.
  if (dest.isNull() || items.empty()) return;
  const QImage::Format original = dest.format();
  const bool direct = original == QImage::Format_RGB32 || original == QImage::Format_ARGB32_Premultiplied;
  if (!direct) dest.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Every picture premultiplied, and its rectangle cut to dest.
  struct Part {
    const QImage* src;
    QRect target;  // in dest
    int sx, sy;    // target's top-left in src
  };
  // converted holds the premultiplied copies. It is reserved to items.size(), so push_back never
  // reallocates and the pointers kept in parts stay valid.
  std::vector<QImage> converted;
  converted.reserve(items.size());
  std::vector<Part> parts;
  parts.reserve(items.size());
  for (const Placed& it : items) {
    // Null items and items wholly outside dest are dropped.
    if (!it.image || it.image->isNull()) continue;
    const QImage* src = it.image;
    if (src->format() != QImage::Format_ARGB32_Premultiplied) {
      converted.push_back(src->convertToFormat(QImage::Format_ARGB32_Premultiplied));
      src = &converted.back();
    }
    const QRect target = QRect(it.x, it.y, src->width(), src->height()).intersected(dest.rect());
    if (target.isEmpty()) continue;
    parts.push_back({src, target, target.x() - it.x, target.y() - it.y});
  }
  uchar* base = dest.bits();
  const qsizetype bpl = dest.bytesPerLine();
  const int width = dest.width();
  const QImage::Format format = dest.format();
  const Part* ps = parts.data();
  const size_t n = parts.size();
  // Each band through a painter of its own over dest's rows: Qt's vectorised source-over,
  // which also skips clear runs quickly.
  ParallelFor(dest.height(), 64, [=](int y0, int y1) {
    // This QImage wraps dest's own rows y0 to y1 without copying, so each slice's painter draws
    // only into its own band.
    QImage band(base + qsizetype(y0) * bpl, width, y1 - y0, bpl, format);
    QPainter p(&band);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (size_t k = 0; k < n; ++k) {
      const Part& part = ps[k];
      // Each part's rows inside this band; e.g. band 64–127 and a part at rows 100–199 draw rows
      // 100 to 127, starting from the part's first row.
      const int r0 = std::max(y0, part.target.top()), r1 = std::min(y1, part.target.bottom() + 1);
      if (r0 >= r1) continue;
      // In band coordinates the first row is r0 − y0.
      p.drawImage(QPoint(part.target.x(), r0 - y0), *part.src,
                  QRect(part.sx, part.sy + r0 - part.target.y(), part.target.width(), r1 - r0));
    }
  });
  if (!direct) dest.convertTo(original);
}

}  // namespace PictureKit

bool DrawPictureMask(QImage& dest, const QImage& pic, const QImage& mask, int sx, int sy, int sw,
                     int sh, int dx, int dy, int dw, int dh) {
  // Returns false for null or mismatched pictures, a non-positive size, a source wholly outside
  // pic, or a scaled picture that could not be made. It returns true otherwise, including when
  // nothing falls inside dest.
  if (dest.isNull() || pic.isNull() || mask.isNull() || pic.size() != mask.size()) return false;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  const QRect source(sx, sy, sw, sh);
  if (!source.intersects(pic.rect())) return false;
  // For a scaled draw, the part is first premultiplied and scaled, then blended.
  if (sw != dw || sh != dh) {
    const QImage over = PictureKit::MaskedToPremultiplied(pic, mask, source, dw, dh);
    if (over.isNull()) return false;
    const QRect kept = source.intersected(pic.rect());
    // Source cut off at pic's edge shifts the drawing by its scaled width; e.g. sx = −10, sw = 100
    // and dw = 200 place it 20 pixels right of dx.
    const int ox = dx + int(double(kept.x() - sx) * dw / sw);
    const int oy = dy + int(double(kept.y() - sy) * dh / sh);
    PictureKit::BlendPremultiplied(dest, over, ox, oy);
    return true;
  }
  // Same size: blend straight from the picture and its mask, row by row.
  const QRect kept = source.intersected(pic.rect());
  // At the same size, the kept source maps one to one, offset by dx − sx and dy − sy, and is
  // clipped to dest.
  const QRect target =
      QRect(dx + kept.x() - sx, dy + kept.y() - sy, kept.width(), kept.height()).intersected(dest.rect());
  if (target.isEmpty()) return true;
  const QImage colours = Colour32(pic);
  const QImage grey = GreyMask(mask);
  const QImage::Format original = dest.format();
  const bool direct = original == QImage::Format_RGB32 || original == QImage::Format_ARGB32_Premultiplied;
  if (!direct) dest.convertTo(QImage::Format_ARGB32_Premultiplied);
  // px0 and py0 locate the pic pixel under target's top-left corner.
  const int px0 = target.x() - dx + sx, py0 = target.y() - dy + sy;
  const int tx = target.x(), ty = target.y(), tw = target.width();
  const QImage* c = &colours;
  const QImage* g = &grey;
  uchar* base = dest.bits();
  const qsizetype bpl = dest.bytesPerLine();
  PictureKit::ParallelFor(target.height(), 256, [=](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const quint32* s = reinterpret_cast<const quint32*>(c->constScanLine(py0 + r)) + px0;
      const uchar* m = g->constScanLine(py0 + r) + px0;
      quint32* d = reinterpret_cast<quint32*>(base + qsizetype(ty + r) * bpl) + tx;
      // Each slice prefetches its first row itself, then requests the next row before blending
      // each one.
      if (r == r0) PrefetchCovered(s, m, tw);
      if (r + 1 < r1)  // the next row's colours, ahead of their use
        PrefetchCovered(reinterpret_cast<const quint32*>(c->constScanLine(py0 + r + 1)) + px0,
                        g->constScanLine(py0 + r + 1) + px0, tw);
      MaskedRow(d, s, m, tw);
    }
  });
  if (!direct) dest.convertTo(original);
  return true;
}
