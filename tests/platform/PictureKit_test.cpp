// The picture kit: loading, exact-size resampling, masked drawing and buffer reuse.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Headroom.h"
#include "platform/PictureKit.h"
#include "platform/PictureMemory.h"
#include "support/ChildProcess.h"
#include "support/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QImage Solid(int w, int h, QRgb c, QImage::Format f = QImage::Format_RGB32) {
  QImage img(w, h, f);
  img.fill(c);
  return img;
}

QImage Grey(int w, int h, int level) {
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(level);
  return img;
}

// A picture with smooth colour changes and fine noise, as a scanned chart has.
QImage Photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  unsigned seed = 7;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int n = int((seed >> 16) & 31) - 16;
      row[x] = qRgb(std::clamp(x * 255 / w + n, 0, 255), std::clamp(y * 255 / h + n, 0, 255),
                    std::clamp(128 + n, 0, 255));
    }
  }
  return img;
}

// A picture over memory of its own, not the kit's: notes on which thread that memory went back,
// and holds its going back while the gate is shut.
class OwnMemory {
 public:
  // Null when the memory cannot be had.
  QImage Picture(int w, int h) {
    data_ = static_cast<uchar*>(std::malloc(size_t(w) * size_t(h) * 4));
    if (!data_) return {};
    return QImage(data_, w, h, qsizetype(w) * 4, QImage::Format_RGB32, &OwnMemory::Free, this);
  }
  // A picture handed to another thread may still be on its way back: it is waited for (a while,
  // should it never come back), so that it never comes back to a case that has ended.
  ~OwnMemory() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (data_) changed_.wait_for(lock, std::chrono::seconds(10), [this] { return freed_; });
  }
  void Shut() { open_ = false; }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool Freed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return freed_;
  }
  std::optional<std::thread::id> FreedOn() {
    std::lock_guard<std::mutex> lock(mutex_);
    return freed_ ? std::optional(on_) : std::nullopt;
  }

 private:
  static void Free(void* info) {
    auto* self = static_cast<OwnMemory*>(info);
    std::unique_lock<std::mutex> lock(self->mutex_);
    self->changed_.wait(lock, [self] { return self->open_; });
    std::free(self->data_);
    self->on_ = std::this_thread::get_id();
    self->freed_ = true;
    self->changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  uchar* data_ = nullptr;
  bool open_ = true, freed_ = false;
  std::thread::id on_;
};

// The picture kit's helper threads, as the system lists them.
int Helpers() {
  int n = 0;
  for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(t));
    n += comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "PictureHelper";
  }
  return n;
}

// The threads that ran the slices of a job of 1000 items, an entry a slice, each item done once.
std::vector<std::thread::id> ThreadsOfSlices() {
  std::vector<int> runs(1000);
  std::vector<std::thread::id> threads;
  std::mutex mutex;
  PictureKit::ParallelFor(1000, 1, [&](int from, int to) {
    for (int i = from; i < to; ++i) ++runs[size_t(i)];
    const std::lock_guard<std::mutex> lock(mutex);
    threads.push_back(std::this_thread::get_id());
  });
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 1000) << "every item once";
  return threads;
}

// The threads that take part in a job whose every slice holds on until as many threads as there
// are cores have joined it (or ten seconds have passed): the caller and every helper the kit may
// have.
int ThreadsOfAJobThatNeedsThemAll() {
  std::mutex mutex;
  std::condition_variable joined;
  std::set<std::thread::id> threads;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  PictureKit::ParallelFor(256, 1, [&](int, int) {
    std::unique_lock<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
    joined.notify_all();
    joined.wait_until(lock, until, [&] { return int(threads.size()) >= PictureMemory::Cores(); });
  });
  return int(threads.size());
}

// Starts this case again in a child of its own, with no helper thread made yet (and the
// variables of extra set); true in the child itself, which goes on with the case.
bool InFreshChild(const char* var, const char* name, const QProcessEnvironment& extra = {},
                  bool underALimit = false) {
  if (qEnvironmentVariableIsSet(var)) return true;
  if (WholeRun()) {
    [] { GTEST_SKIP() << kRunsInItsChild; }();
    return false;
  }
  QProcess child;
  if (underALimit) StartUnderAddressSpaceLimit(child);
  EXPECT_TRUE(RunCaseAsChild(var, QString::fromLatin1(name), child, extra)) << "the child still runs after two minutes";
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  return false;
}

}  // namespace

TEST(ScalePicture, GivesExactlyTheAskedSize) {
  const QImage src = Photo(301, 199);
  for (QSize s : {QSize(150, 99), QSize(45, 29), QSize(1, 1), QSize(602, 398), QSize(300, 200)}) {
    const QImage out = ScalePicture(src, s.width(), s.height());
    EXPECT_EQ(out.size(), s);
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_EQ(ScalePicture(src, s.width(), s.height(), true).size(), s);
  }
  EXPECT_TRUE(ScalePicture(src, 0, 10).isNull());
  EXPECT_TRUE(ScalePicture(src, 10, -1).isNull());
  EXPECT_TRUE(ScalePicture(QImage(), 10, 10).isNull());
  // The same size is the picture itself, shared rather than copied.
  EXPECT_EQ(ScalePicture(src, 301, 199).constBits(), src.constBits());
}

TEST(ScalePicture, APictureWithAlphaKeepsIt) {
  // Clear on the left, opaque red on the right, as the legend's picture has clear corners.
  QImage pic(200, 100, QImage::Format_ARGB32_Premultiplied);
  pic.fill(Qt::transparent);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) pic.setPixel(x, y, qRgba(255, 0, 0, 255));
  for (const bool fast : {false, true}) {
    const QImage out = ScalePicture(pic, 80, 30, fast);
    ASSERT_EQ(out.size(), QSize(80, 30));
    EXPECT_TRUE(out.hasAlphaChannel()) << fast;
    EXPECT_EQ(qAlpha(out.pixel(5, 15)), 0) << fast;
    EXPECT_EQ(out.pixel(75, 15), qRgba(255, 0, 0, 255)) << fast;
  }
}

TEST(ScalePicture, SmoothAveragesTheAreaEachPixelCovers) {
  // Fine black and white stripes: a smooth half-size picture is grey, not striped.
  QImage stripes(200, 100, QImage::Format_RGB32);
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 100; ++y) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QImage half = ScalePicture(stripes, 100, 50);
  for (QPoint p : {QPoint(10, 10), QPoint(51, 25), QPoint(90, 40)})
    EXPECT_NEAR(qRed(half.pixel(p)), 128, 2) << p.x();
}

TEST(DrawPictureMask, BlackOpaqueWhiteClearGreyInProportion) {
  QImage dest = Solid(10, 3, qRgb(0, 0, 200));
  const QImage pic = Solid(10, 3, qRgb(100, 250, 0));
  QImage mask(10, 3, QImage::Format_Grayscale8);
  const int levels[10] = {0, 255, 128, 1, 254, 64, 192, 0, 255, 100};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) mask.scanLine(y)[x] = uchar(levels[x]);
  ASSERT_TRUE(DrawPictureMask(dest, pic, mask, 0, 0, 10, 3, 0, 0, 10, 3));
  for (int x = 0; x < 10; ++x) {
    const int m = levels[x];
    const auto mix = [m](int p, int d) { return (p * (255 - m) + d * m + 127) / 255; };
    EXPECT_NEAR(qRed(dest.pixel(x, 1)), mix(100, 0), 1) << m;
    EXPECT_NEAR(qGreen(dest.pixel(x, 1)), mix(250, 0), 1) << m;
    EXPECT_NEAR(qBlue(dest.pixel(x, 1)), mix(0, 200), 1) << m;
    EXPECT_EQ(qAlpha(dest.pixel(x, 1)), 255);
  }
  EXPECT_EQ(dest.pixel(0, 0), qRgb(100, 250, 0));
  EXPECT_EQ(dest.pixel(1, 0), qRgb(0, 0, 200));
}

TEST(DrawPictureMask, CutsOffAtTheDestinationsEdgesAndDrawsTheSourceRectangle) {
  QImage dest = Solid(20, 20, qRgb(255, 255, 255));
  QImage pic(10, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) pic.setPixel(x, y, qRgb(x * 20, y * 20, 0));
  ASSERT_TRUE(DrawPictureMask(dest, pic, Grey(10, 10, 0), 2, 3, 5, 5, -1, 17, 5, 5));
  EXPECT_EQ(dest.pixel(0, 17), pic.pixel(3, 3));  // column -1 is cut off
  EXPECT_EQ(dest.pixel(3, 19), pic.pixel(6, 5));
  EXPECT_EQ(dest.pixel(4, 17), qRgb(255, 255, 255));
  EXPECT_EQ(dest.pixel(0, 16), qRgb(255, 255, 255));
  // Wholly outside: nothing drawn, no fault.
  EXPECT_TRUE(DrawPictureMask(dest, pic, Grey(10, 10, 0), 0, 0, 10, 10, 40, 40, 10, 10));
}

TEST(DrawPictureMask, ResamplesIntoTheDestinationRectangle) {
  QImage dest = Solid(100, 100, qRgb(255, 255, 255));
  ASSERT_TRUE(DrawPictureMask(dest, Solid(40, 20, qRgb(0, 0, 255)), Grey(40, 20, 0), 0, 0, 40, 20,
                              10, 30, 20, 10));
  EXPECT_EQ(dest.pixel(10, 30), qRgb(0, 0, 255));
  EXPECT_EQ(dest.pixel(29, 39), qRgb(0, 0, 255));
  EXPECT_EQ(dest.pixel(30, 35), qRgb(255, 255, 255));
  EXPECT_EQ(dest.pixel(20, 40), qRgb(255, 255, 255));
  EXPECT_EQ(dest.pixel(9, 35), qRgb(255, 255, 255));
}

TEST(DrawPictureMask, RefusesAMaskOfAnotherSizeOrAnEmptyRectangle) {
  QImage dest = Solid(50, 50, qRgb(1, 2, 3));
  const QImage before = dest.copy();
  EXPECT_FALSE(DrawPictureMask(dest, Solid(20, 20, 0), Grey(200, 100, 0), 0, 0, 20, 20, 0, 0, 20, 20));
  EXPECT_FALSE(DrawPictureMask(dest, Solid(20, 20, 0), QImage(), 0, 0, 20, 20, 0, 0, 20, 20));
  EXPECT_FALSE(DrawPictureMask(dest, Solid(20, 20, 0), Grey(20, 20, 0), 0, 0, 0, 20, 0, 0, 20, 20));
  EXPECT_FALSE(DrawPictureMask(dest, Solid(20, 20, 0), Grey(20, 20, 0), 0, 0, 20, 20, 0, 0, 20, 0));
  EXPECT_EQ(dest, before);
}

TEST(DrawPictureMask, KeepsTheDestinationsFormat) {
  for (QImage::Format f : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    QImage dest = Solid(8, 8, qRgb(255, 255, 255), f);
    ASSERT_TRUE(DrawPictureMask(dest, Solid(4, 4, qRgb(255, 0, 0)), Grey(4, 4, 0), 0, 0, 4, 4, 2, 2, 4, 4));
    EXPECT_EQ(dest.format(), f);
    EXPECT_EQ(dest.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(dest.pixel(1, 1), qRgb(255, 255, 255));
  }
}

TEST(CopyPicture, ReusesTheSameMemoryForTheSameSize) {
  const QImage a = Photo(300, 200);
  QImage dest;
  PictureKit::CopyPicture(dest, a);
  EXPECT_EQ(dest, a);
  EXPECT_NE(dest.constBits(), a.constBits());
  const uchar* memory = dest.constBits();
  const QImage b = Solid(300, 200, qRgb(9, 9, 9));
  PictureKit::CopyPicture(dest, b);
  EXPECT_EQ(dest.constBits(), memory);
  EXPECT_EQ(dest, b);
  // Shared with someone else: a copy of its own, the other holder keeps its pixels.
  QImage other = dest;
  PictureKit::CopyPicture(dest, a);
  EXPECT_EQ(dest, a);
  EXPECT_EQ(other, b);
  // Big pictures come from the pre-mapped allocation and copy on several cores.
  const QImage big = Photo(2100, 1300);
  QImage bigCopy;
  PictureKit::CopyPicture(bigCopy, big);
  EXPECT_EQ(bigCopy, big);
  QImage bigOther = Solid(2100, 1300, 0);
  const uchar* bigMemory = bigOther.constBits();
  PictureKit::CopyPicture(bigOther, big);
  EXPECT_EQ(bigOther.constBits(), bigMemory);
  EXPECT_EQ(bigOther, big);
}

TEST(SharedPart, IsTheCopyOfTheRectangleWithoutCopying) {
  QImage pic = Photo(300, 200);
  pic.setDotsPerMeterX(5906);
  pic.setDotsPerMeterY(2953);
  pic.setOffset(QPoint(3, 4));
  pic.setText("Chart", "Monterey");
  pic.setColorSpace(QColorSpace::SRgb);
  const QRect r(37, 11, 150, 120);
  QImage part = PictureKit::SharedPart(pic, r);
  const QImage copy = pic.copy(r);
  ASSERT_EQ(part.size(), r.size());
  EXPECT_EQ(part, copy);
  EXPECT_EQ(part.constBits(), pic.constBits() + 11 * pic.bytesPerLine() + 37 * 4) << "the picture's own memory";
  EXPECT_EQ(part.dotsPerMeterX(), copy.dotsPerMeterX());
  EXPECT_EQ(part.dotsPerMeterY(), copy.dotsPerMeterY());
  EXPECT_EQ(part.offset(), copy.offset());
  EXPECT_EQ(part.textKeys(), copy.textKeys());
  EXPECT_EQ(part.text("Chart"), "Monterey");
  EXPECT_EQ(part.colorSpace(), copy.colorSpace());
  // The part keeps the memory it reads; drawing on it leaves the picture alone.
  const QImage before = pic.copy();
  pic = QImage();
  EXPECT_EQ(part, copy);
  part.setPixel(0, 0, qRgb(1, 2, 3));
  pic = before;
  QImage again = PictureKit::SharedPart(pic, r);
  again.fill(Qt::red);
  EXPECT_EQ(pic, before);
}

TEST(SharedPart, NullOutsideThePictureOrForOtherFormats) {
  const QImage pic = Photo(300, 200);
  for (const QRect& r : {QRect(-1, 0, 10, 10), QRect(0, 0, 301, 10), QRect(290, 195, 11, 5), QRect(5, 5, 0, 5)})
    EXPECT_TRUE(PictureKit::SharedPart(pic, r).isNull()) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  EXPECT_FALSE(PictureKit::SharedPart(pic, pic.rect()).isNull());
  for (QImage::Format f : {QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_Indexed8})
    EXPECT_TRUE(PictureKit::SharedPart(pic.convertToFormat(f), QRect(0, 0, 10, 10)).isNull()) << int(f);
  EXPECT_FALSE(PictureKit::SharedPart(pic.convertToFormat(QImage::Format_ARGB32_Premultiplied), QRect(0, 0, 10, 10)).isNull());
  EXPECT_TRUE(PictureKit::SharedPart(QImage(), QRect(0, 0, 1, 1)).isNull());
}

TEST(LoadPicture, ReadsAJpegAsQtDoesWithItsResolution) {
  QTemporaryDir dir;
  const QString path = dir.filePath("chart.jpg");
  QImage src = Photo(640, 480);
  src.setDotsPerMeterX(11811);  // 300 dpi
  src.setDotsPerMeterY(11811);
  QImageWriter w(path);
  w.setQuality(90);
  ASSERT_TRUE(w.write(src));
  QString error;
  const QImage ours = LoadPicture(path, &error);
  ASSERT_FALSE(ours.isNull()) << error.toStdString();
  EXPECT_EQ(ours.format(), QImage::Format_RGB32);
  EXPECT_EQ(ours.size(), QSize(640, 480));
  EXPECT_EQ(qRound(ours.dotsPerMeterX() * 0.0254), 300);
  QImage qt(path);
  qt = qt.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(ours, qt) << "the same decoder, the same pixels";
}

TEST(LoadPicture, LargeAndGreyJpegsAndOtherFormats) {
  QTemporaryDir dir;
  // Large enough for the parallel page mapping.
  const QString big = dir.filePath("big.jpg");
  ASSERT_TRUE(Photo(2500, 1700).save(big, "JPEG", 85));
  const QImage b = LoadPicture(big);
  ASSERT_EQ(b.size(), QSize(2500, 1700));
  EXPECT_EQ(b, QImage(big).convertToFormat(QImage::Format_RGB32));

  const QString grey = dir.filePath("grey.jpg");
  ASSERT_TRUE(Photo(64, 48).convertToFormat(QImage::Format_Grayscale8).save(grey, "JPEG"));
  const QImage g = LoadPicture(grey);
  ASSERT_EQ(g.format(), QImage::Format_RGB32);
  EXPECT_EQ(qRed(g.pixel(5, 5)), qGreen(g.pixel(5, 5)));
  EXPECT_EQ(qAlpha(g.pixel(5, 5)), 255);

  const QString png = dir.filePath("chart.png");
  ASSERT_TRUE(Photo(30, 20).save(png, "PNG"));
  const QImage p = LoadPicture(png);
  EXPECT_EQ(p.format(), QImage::Format_RGB32);
  EXPECT_EQ(p, Photo(30, 20));
}

TEST(LoadPicture, BadFilesGiveANullPictureAndAReason) {
  QTemporaryDir dir;
  QString error;
  EXPECT_TRUE(LoadPicture(dir.filePath("missing.jpg"), &error).isNull());
  EXPECT_FALSE(error.isEmpty());

  // A JPEG signature followed by rubbish.
  const QString junk = dir.filePath("junk.jpg");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    for (int i = 0; i < 5000; ++i) bytes.append(char(i * 37));
    f.write(bytes);
  }
  error.clear();
  EXPECT_TRUE(LoadPicture(junk, &error).isNull());
  EXPECT_FALSE(error.isEmpty());

  // A cut-off JPEG is refused, not filled out with grey as Qt's reader does.
  const QString whole = dir.filePath("whole.jpg");
  ASSERT_TRUE(Photo(400, 300).save(whole, "JPEG", 90));
  QFile in(whole);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray data = in.readAll();
  const QString cut = dir.filePath("cut.jpg");
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(data.left(data.size() / 2));
  out.close();
  error.clear();
  EXPECT_TRUE(LoadPicture(cut, &error).isNull());
  EXPECT_TRUE(error.contains("end before its last row")) << error.toStdString();
  EXPECT_FALSE(QImage(cut).isNull()) << "Qt's reader would have given a picture";

  const QString text = dir.filePath("notes.jpg");
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("not a picture");
  t.close();
  EXPECT_TRUE(LoadPicture(text, &error).isNull());
}

namespace {
// Random colours under a mostly clear mask with scattered marks, as a ring overlay has.
std::pair<QImage, QImage> ScatteredMarks(int w, int h, unsigned seed) {
  QImage pic(w, h, QImage::Format_RGB32);
  QImage mask(w, h, QImage::Format_Grayscale8);
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      pic.setPixel(x, y, qRgb(next() & 255, next() & 255, next() & 255));
      const unsigned r = next() % 10;
      mask.scanLine(y)[x] = uchar(r < 6 ? 255 : r < 8 ? 0 : next() & 255);
    }
  return {pic, mask};
}
}  // namespace

TEST(MaskedToPremultiplied, ShrinksByAveragingTheAreaThroughTheMask) {
  const int sw = 97, sh = 61;
  const auto [pic, mask] = ScatteredMarks(sw, sh, 3u);
  for (QSize size : {QSize(40, 25), QSize(13, 9), QSize(96, 60), QSize(1, 1), QSize(48, 61)}) {
    const QImage out = PictureKit::MaskedToPremultiplied(pic, mask, pic.rect(), size.width(), size.height());
    ASSERT_EQ(out.size(), size);
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    const double fx = double(sw) / size.width(), fy = double(sh) / size.height();
    int worst = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        double acc[4] = {0, 0, 0, 0};
        for (int sy = int(y * fy); sy < std::min(sh, int(std::ceil((y + 1) * fy))); ++sy)
          for (int sx = int(x * fx); sx < std::min(sw, int(std::ceil((x + 1) * fx))); ++sx) {
            const double cover = (std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx)) *
                                 (std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy));
            const double a = (255 - mask.constScanLine(sy)[sx]) / 255.0;
            const QRgb p = pic.pixel(sx, sy);
            acc[0] += cover * a * 255;
            acc[1] += cover * a * qRed(p);
            acc[2] += cover * a * qGreen(p);
            acc[3] += cover * a * qBlue(p);
          }
        const quint32 raw = reinterpret_cast<const quint32*>(out.constScanLine(y))[x];
        const int channels[4] = {int(raw >> 24), int((raw >> 16) & 255), int((raw >> 8) & 255), int(raw & 255)};
        for (int k = 0; k < 4; ++k)
          worst = std::max(worst, std::abs(channels[k] - int(std::lround(acc[k] / (fx * fy)))));
      }
    EXPECT_LE(worst, 1) << size.width() << "x" << size.height();
  }
}

namespace {
// The rectangle r of pic with the opacity 255 - mask, premultiplied by plain arithmetic.
QImage PremultipliedByHand(const QImage& pic, const QImage& mask, const QRect& r) {
  QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < r.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < r.width(); ++x) {
      const int a = 255 - mask.constScanLine(r.y() + y)[r.x() + x];
      const QRgb p = pic.pixel(r.x() + x, r.y() + y);
      const auto times = [a](int c) { return int(std::lround(c * a / 255.0)); };
      row[x] = qRgba(times(qRed(p)), times(qGreen(p)), times(qBlue(p)), a);
    }
  }
  return out;
}
}  // namespace

// Sizes that do not shrink the source both ways: premultiplied at the source's own size, then
// scaled smoothly; a source reaching past the picture keeps its scale on each axis.
TEST(MaskedToPremultiplied, OtherSizesArePremultipliedThenScaledSmoothly) {
  const int sw = 97, sh = 61;
  const auto [pic, mask] = ScatteredMarks(sw, sh, 5u);
  struct Case {
    const char* what;
    QRect source;
    QSize asked, made;
    QRect kept;  // of the picture
  } cases[] = {
      {"the same size", pic.rect(), {97, 61}, {97, 61}, pic.rect()},
      {"larger both ways", pic.rect(), {150, 90}, {150, 90}, pic.rect()},
      {"narrower and higher", pic.rect(), {40, 80}, {40, 80}, pic.rect()},
      {"wider and lower", pic.rect(), {150, 30}, {150, 30}, pic.rect()},
      {"a part, wider and lower", {10, 5, 50, 40}, {100, 20}, {100, 20}, {10, 5, 50, 40}},
      // Half of it off the picture's left edge and its lower half off the bottom: a half and
      // one and a half times the source, kept on what is left.
      {"reaching past the picture", {-97, 31, 194, 60}, {97, 90}, {48, 45}, {0, 31, 97, 30}},
  };
  for (const Case& c : cases) {
    const QImage out = PictureKit::MaskedToPremultiplied(pic, mask, c.source, c.asked.width(), c.asked.height());
    ASSERT_EQ(out.size(), c.made) << c.what;
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied) << c.what;
    const QImage want = PremultipliedByHand(pic, mask, c.kept)
                            .scaled(c.made, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplying rounds a channel a step either way.
    int worst = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        const QRgb a = reinterpret_cast<const QRgb*>(out.constScanLine(y))[x];
        const QRgb b = reinterpret_cast<const QRgb*>(want.constScanLine(y))[x];
        worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                          std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    EXPECT_LE(worst, 1) << c.what;
  }
  EXPECT_TRUE(PictureKit::MaskedToPremultiplied(pic, mask, pic.rect(), 0, 10).isNull());
  EXPECT_TRUE(PictureKit::MaskedToPremultiplied(pic, mask, pic.rect(), 10, -1).isNull());
  EXPECT_TRUE(PictureKit::MaskedToPremultiplied(pic, mask.copy(0, 0, 96, 61), pic.rect(), 10, 10).isNull());
  EXPECT_TRUE(PictureKit::MaskedToPremultiplied(pic, mask, QRect(100, 0, 10, 10), 10, 10).isNull()) << "off the picture";
}

namespace {

// Random colours and a mask with clear stretches of every length and alignment, opaque
// stretches and grey levels between, as ring bands and labels leave them.
void Noise(QImage& colours, QImage& mask, unsigned seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xffffff;
  };
  for (int y = 0; y < colours.height(); ++y) {
    auto* c = reinterpret_cast<QRgb*>(colours.scanLine(y));
    uchar* m = mask.scanLine(y);
    for (int x = 0; x < colours.width();) {
      const int run = 1 + int(next() % 23);
      const unsigned kind = next() % 4;
      for (int i = 0; i < run && x < colours.width(); ++i, ++x) {
        c[x] = next() | 0xff000000u;
        m[x] = uchar(kind < 2 ? 255 : kind == 2 ? 0 : next() & 255);
      }
    }
  }
}

// The largest difference of a channel between out and the base with the layer drawn over
// it by plain arithmetic: through the mask (255 clear), or premultiplied source over.
int WorstAgainstArithmetic(const QImage& out, const QImage& base, const QImage& layer, const QImage* mask, QPoint at) {
  int worst = 0;
  for (int y = 0; y < base.height(); ++y)
    for (int x = 0; x < base.width(); ++x) {
      const QRgb d = base.pixel(x, y);
      QRgb want = d;
      const int u = x - at.x(), v = y - at.y();
      if (u >= 0 && v >= 0 && u < layer.width() && v < layer.height()) {
        const QRgb s = reinterpret_cast<const QRgb*>(layer.constScanLine(v))[u];
        auto mix = [&](int sc, int dc) {
          if (mask) {
            const int k = mask->constScanLine(v)[u];
            return int(std::lround((sc * (255.0 - k) + dc * k) / 255));
          }
          return sc + int(std::lround(dc * (255.0 - qAlpha(s)) / 255));
        };
        want = qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
      }
      const QRgb got = out.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                        std::abs(qBlue(got) - qBlue(want))});
    }
  return worst;
}

}  // namespace

TEST(CopyPicture, WithALayerGivesTheCopyThenTheDrawing) {
  // Small and big (several cores, reused memory) pictures; layers inside, across every edge
  // and wholly outside.
  for (QSize size : {QSize(97, 61), QSize(2100, 1300)}) {
    const QImage base = Photo(size.width(), size.height());
    QImage colours(301, 203, QImage::Format_RGB32);
    QImage mask(301, 203, QImage::Format_Grayscale8);
    Noise(colours, mask, 11);
    QImage overlay(301, 203, QImage::Format_ARGB32_Premultiplied);
    QImage alphaMask(301, 203, QImage::Format_Grayscale8);
    Noise(overlay, alphaMask, 12);
    for (int y = 0; y < overlay.height(); ++y) {  // premultiplied: colour within alpha
      auto* p = reinterpret_cast<QRgb*>(overlay.scanLine(y));
      for (int x = 0; x < overlay.width(); ++x) {
        const int a = 255 - alphaMask.constScanLine(y)[x];
        p[x] = qRgba(qRed(p[x]) * a / 255, qGreen(p[x]) * a / 255, qBlue(p[x]) * a / 255, a);
      }
    }
    const int w = size.width(), h = size.height();
    for (QPoint at : {QPoint(20, 10), QPoint(-150, -100), QPoint(w - 200, h - 50), QPoint(w + 5, 0), QPoint(-3, h - 202)}) {
      QImage expectMasked = base.copy();
      DrawPictureMask(expectMasked, colours, mask, 0, 0, 301, 203, at.x(), at.y(), 301, 203);
      QImage expectBlended = base.copy();
      PictureKit::BlendPremultiplied(expectBlended, overlay, at.x(), at.y());

      PictureKit::Layer masked;
      masked.colours = &colours;
      masked.mask = &mask;
      masked.x = at.x();
      masked.y = at.y();
      QImage dest;
      PictureKit::CopyPicture(dest, base, masked);
      EXPECT_EQ(dest, expectMasked) << w << " at " << at.x() << "," << at.y();
      if (w < 1000) EXPECT_LE(WorstAgainstArithmetic(dest, base, colours, &mask, at), 1);
      PictureKit::Layer blended;
      blended.premultiplied = &overlay;
      blended.x = at.x();
      blended.y = at.y();
      PictureKit::CopyPicture(dest, base, blended);  // into the same memory
      EXPECT_EQ(dest, expectBlended) << w << " at " << at.x() << "," << at.y();
      if (w < 1000) EXPECT_LE(WorstAgainstArithmetic(dest, base, overlay, nullptr, at), 1);
    }
  }
}

TEST(NewPicture, BigPicturesReuseFreedMemoryAndGiveItBackBeforeMappingMore) {
  // Reused memory still holds what the last picture left there; fresh memory holds zeros.
  const int w = 3000, h = 2000;  // 24 MB, and a quarter of it 6 MB: big pictures
  const uchar* first;
  {
    QImage a = PictureKit::NewPicture(w, h);
    ASSERT_FALSE(a.isNull());
    first = a.constBits();
    a.fill(Qt::red);
  }
  EXPECT_GE(PictureKit::IdleMemory(), qsizetype(w) * h * 4);
  // The same size again: the same memory, nothing new mapped.
  QImage b = PictureKit::NewPicture(w, h);
  EXPECT_EQ(b.constBits(), first);
  EXPECT_EQ(b.pixel(w - 1, h - 1), QColor(Qt::red).rgb());
  EXPECT_EQ(PictureKit::IdleMemory(), 0);
  // Two quarter-size pictures are cut from one freed picture's memory.
  b = QImage();
  QImage c = PictureKit::NewPicture(w / 2, h / 2, QImage::Format_ARGB32_Premultiplied);
  QImage d = PictureKit::NewPicture(w / 2, h / 2);
  for (const QImage* piece : {&c, &d}) {
    EXPECT_GE(piece->constBits(), first);
    EXPECT_LT(piece->constBits(), first + qsizetype(w) * h * 4);
  }
  c.fill(Qt::blue);
  d.fill(Qt::green);
  // Freed again in either order, the pieces join: the whole picture fits once more.
  for (bool firstPieceFirst : {false, true}) {
    if (firstPieceFirst) {
      c = PictureKit::NewPicture(w / 2, h / 2, QImage::Format_ARGB32_Premultiplied);
      d = PictureKit::NewPicture(w / 2, h / 2);
      c = QImage();
      d = QImage();
    } else {
      d = QImage();
      c = QImage();
    }
    QImage e = PictureKit::NewPicture(w, h);
    EXPECT_EQ(e.constBits(), first);
    EXPECT_EQ(e.pixel(0, 0), QColor(Qt::blue).rgb()) << "the same memory, not mapped afresh";
    EXPECT_EQ(e.pixel(w - 1, h - 1), QColor(Qt::red).rgb());
  }
  // What is idle cannot hold a bigger picture: it goes back, and only the new one is held.
  QImage f = PictureKit::NewPicture(w * 2, h);
  ASSERT_FALSE(f.isNull());
  EXPECT_EQ(PictureKit::IdleMemory(), 0);
  f.fill(Qt::white);  // all of it is there
  EXPECT_EQ(f.pixel(w * 2 - 1, h - 1), qRgb(255, 255, 255));
}

TEST(NewPicture, IdleMemoryGoesBackOnRequestAndALimitRefusesOnlyFreshMemory) {
  const int w = 3000, h = 2000;  // 24 MB
  PictureKit::GiveBackIdleMemory();
  {
    QImage a = PictureKit::NewPicture(w, h);
    ASSERT_FALSE(a.isNull());
    a.fill(Qt::red);
  }
  EXPECT_GE(PictureKit::IdleMemory(), qsizetype(w) * h * 4);
  PictureKit::GiveBackIdleMemory();
  EXPECT_EQ(PictureKit::IdleMemory(), 0);
  QImage b = PictureKit::NewPicture(w, h);
  ASSERT_FALSE(b.isNull());
  EXPECT_EQ(b.pixel(w - 1, h - 1), qRgb(0, 0, 0)) << "mapped afresh, not the red picture's memory";
  // Room for one more 4 MB block: a second picture of the size is refused, not the reuse of
  // the first one's memory once it is idle.
  PictureKit::PretendMemoryLimit(qsizetype(w) * h * 4 + (qsizetype(4) << 20));
  EXPECT_TRUE(PictureKit::NewPicture(w, h).isNull());
  b = QImage();
  QImage c = PictureKit::NewPicture(w, h);
  EXPECT_FALSE(c.isNull());
  EXPECT_TRUE(PictureKit::NewPicture(w / 2, h).isNull());
  EXPECT_FALSE(PictureKit::NewPicture(1000, 1000).isNull()) << "4 MB: a small picture, from the allocator";
  PictureKit::PretendMemoryLimit(std::nullopt);
  EXPECT_FALSE(PictureKit::NewPicture(w / 2, h).isNull());
}

// Pictures of 8 bits a pixel and more from 4 MB on take their memory from the kept blocks, and
// leave it idle when freed; smaller ones, indexed ones (with their colour table) and ones of
// fewer bits come from the allocator.
TEST(NewPicture, WhichPicturesComeFromTheKeptMemory) {
  struct Case {
    const char* what;
    int w, h;
    QImage::Format format;
    bool kept;
  } cases[] = {
      {"32 bits, 24 MB", 3000, 2000, QImage::Format_RGB32, true},
      {"premultiplied, 24 MB", 3000, 2000, QImage::Format_ARGB32_Premultiplied, true},
      {"32 bits, 4 MB exactly", 1024, 1024, QImage::Format_RGB32, true},
      {"32 bits, just under 4 MB", 1000, 1000, QImage::Format_RGB32, false},
      {"grey, 5 MB", 5000, 1000, QImage::Format_Grayscale8, true},
      {"indexed, 5 MB", 5000, 1000, QImage::Format_Indexed8, false},
      {"one bit a pixel, 5 MB", 40000, 1000, QImage::Format_Mono, false},
  };
  for (const Case& c : cases) {
    PictureKit::GiveBackIdleMemory();
    {
      const QImage pic = PictureKit::NewPicture(c.w, c.h, c.format);
      ASSERT_EQ(pic.size(), QSize(c.w, c.h)) << c.what;
      EXPECT_EQ(pic.format(), c.format) << c.what;
    }
    EXPECT_EQ(PictureKit::IdleMemory() > 0, c.kept) << c.what;
  }
}

// The smallest idle block that holds a picture is cut for it, not a larger one, whichever of them
// lies first in memory: the two are made in both orders.
TEST(NewPicture, TheSmallestIdleBlockThatHoldsItIsTaken) {
  for (const bool largeFirst : {true, false}) {
    PictureKit::GiveBackIdleMemory();
    // Two idle blocks of 24 and 6 MB, kept apart by pictures still held.
    const QSize sizes[] = {{3000, 2000}, {1500, 1000}};
    QImage first = PictureKit::NewPicture(sizes[!largeFirst].width(), sizes[!largeFirst].height());
    const QImage spacer1 = PictureKit::NewPicture(1500, 1000);
    QImage second = PictureKit::NewPicture(sizes[largeFirst].width(), sizes[largeFirst].height());
    const QImage spacer2 = PictureKit::NewPicture(1500, 1000);
    QImage& large = largeFirst ? first : second;
    QImage& small = largeFirst ? second : first;
    ASSERT_FALSE(large.isNull() || small.isNull() || spacer1.isNull() || spacer2.isNull());
    ASSERT_EQ(large.size(), QSize(3000, 2000));
    const uchar* smallMemory = small.constBits();
    large = QImage();
    small = QImage();
    const QImage again = PictureKit::NewPicture(1500, 1000);
    EXPECT_EQ(again.constBits(), smallMemory) << (largeFirst ? "the larger made first" : "the smaller made first");
  }
}

// ReleaseLater empties the picture at once. Memory of its own of a big picture goes back on a
// helper thread, and WaitForReleases waits for it; a small picture's, a picture still shared and
// the kit's own memory (kept idle, nothing unmapped) go back here and now, or with the last holder.
TEST(ReleaseLater, ABigPictureOfItsOwnMemoryGoesBackOnAHelperAndIsWaitedFor) {
  const std::thread::id caller = std::this_thread::get_id();
  {
    OwnMemory own;
    own.Shut();
    QImage big = own.Picture(1100, 1000);  // 4.4 MB
    ASSERT_FALSE(big.isNull());
    // The gate opens a moment later, so that a wait that returns early returns before it.
    std::thread opener([&own] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      own.Open();
    });
    PictureKit::ReleaseLater(big);
    EXPECT_TRUE(big.isNull());
    PictureKit::WaitForReleases();
    EXPECT_TRUE(own.Freed()) << "WaitForReleases returned before the memory went back";
    EXPECT_NE(own.FreedOn(), caller) << "a helper's work";
    opener.join();
  }
  {
    OwnMemory own;
    QImage small = own.Picture(1000, 1000);  // just under 4 MB
    PictureKit::ReleaseLater(small);
    EXPECT_TRUE(small.isNull());
    EXPECT_EQ(own.FreedOn(), caller) << "gone before ReleaseLater returned";
  }
  {
    OwnMemory own;
    QImage shared = own.Picture(1100, 1000);
    std::optional<QImage> other = shared;
    PictureKit::ReleaseLater(shared);
    EXPECT_TRUE(shared.isNull());
    PictureKit::WaitForReleases();
    EXPECT_FALSE(own.Freed()) << "the other holder still has it";
    EXPECT_EQ(other->pixel(0, 0), other->pixel(0, 0));
    other.reset();
    EXPECT_EQ(own.FreedOn(), caller) << "with the last holder";
  }
  PictureKit::GiveBackIdleMemory();
  QImage kits = PictureKit::NewPicture(3000, 2000);
  PictureKit::ReleaseLater(kits);
  EXPECT_TRUE(kits.isNull());
  EXPECT_GE(PictureKit::IdleMemory(), qsizetype(3000) * 2000 * 4) << "idle before ReleaseLater returned";
}

// With no helper allowed, the kit's work and what ReleaseLater hands over run on the caller; a
// picture refused for memory makes room and gives up rather than wait for a release that no
// thread will do. With one allowed, one helper is made, and room made on it does not wait for a
// release queued behind the very work that makes it.
TEST(HelperThreads, NoMoreThanTheLimitAndNoWaitForWorkQueuedBehind) {
  if (!InFreshChild("TOVRIN_HELPER_LIMIT_CHILD", "HelperThreads.NoMoreThanTheLimitAndNoWaitForWorkQueuedBehind"))
    return;
  const std::thread::id caller = std::this_thread::get_id();
  const auto spread = [] {  // each thread once, in the order they came
    std::vector<std::thread::id> threads;
    for (const std::thread::id t : ThreadsOfSlices())
      if (std::find(threads.begin(), threads.end(), t) == threads.end()) threads.push_back(t);
    return threads;
  };
  ASSERT_EQ(Helpers(), 0);

  PictureKit::LimitHelpers(0);
  EXPECT_EQ(spread(), std::vector<std::thread::id>{caller});
  EXPECT_EQ(Helpers(), 0);
  {
    OwnMemory own;
    QImage big = own.Picture(1100, 1000);
    PictureKit::ReleaseLater(big);
    ASSERT_EQ(own.FreedOn(), caller) << "no helper: gone on the caller before ReleaseLater returned";
    PictureKit::PretendMemoryLimit(0);
    EXPECT_TRUE(PictureKit::NewPicture(3000, 2000).isNull());
    PictureKit::PretendMemoryLimit(std::nullopt);
  }
  {
    // A chart decoded while its pages are mapped: the mapping too on the caller.
    QTemporaryDir dir;
    const QString chart = dir.filePath("chart.jpg");
    ASSERT_TRUE(Photo(1100, 1000).save(chart, "JPEG", 85));
    EXPECT_EQ(LoadPicture(chart), QImage(chart).convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_EQ(Helpers(), 0);

  PictureKit::LimitHelpers(1);
  const int most = std::min(1, PictureMemory::Cores() - 1);
  EXPECT_LE(spread().size(), size_t(1 + most));
  EXPECT_EQ(Helpers(), most);
  if (most == 1) {
    OwnMemory own;
    QImage big = own.Picture(1100, 1000);
    std::atomic<bool> madeRoom{false};
    PictureMemory::Background job([&] {
      PictureKit::ReleaseLater(big);  // queued behind this job: the one helper is busy with it
      PictureMemory::MakeRoom();
      madeRoom = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeRoom.load(); }, 10000))
        << "room made on the helper waits for the release queued behind it";
    job.Wait();
    PictureKit::WaitForReleases();
    EXPECT_TRUE(own.Freed());
    EXPECT_NE(own.FreedOn(), caller);
  }
}

// In a child whose address space has no room left for a thread's stack, the picture kit's work
// runs on the caller: every slice of a spread job, the page mapping of a fresh big picture and
// of a chart being decoded. And the child ends as usual, waiting for no thread.
TEST(HelperThreads, WhenNoneCanBeMadeTheCallerDoesTheWork) {
  constexpr char kChildVar[] = "TOVRIN_NO_THREADS_CHILD";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    QProcess child;
    ASSERT_TRUE(RunCaseAsChild(kChildVar, "HelperThreads.WhenNoneCanBeMadeTheCallerDoesTheWork", child,
                               UnderMemoryLimit()))
        << "the child still runs after two minutes";
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("ALL ON THE CALLER")) << out.toStdString();
    return;
  }
  QTemporaryDir dir;
  const QString chart = dir.filePath("chart.jpg");
  ASSERT_TRUE(Photo(3000, 2000).save(chart, "JPEG", 85));
  const size_t stack = size_t(PictureMemory::StackBytes());
  ASSERT_GE(stack, size_t(2) << 20);
  const qint64 picture = qint64(3000) * 2000 * 4;
  QImage loaded;
  {
    // Room for one picture (and the 2 MB its mapping is aligned in) with the windows' room beside
    // it, and half a stack beside them once the picture is there and the windows' room is taken.
    const PictureRoom limit(picture + (qint64(4) << 20) + qint64(stack / 2));
    ASSERT_TRUE(limit.ok);
    QImage fresh = PictureKit::NewPicture(3000, 2000);
    ASSERT_FALSE(fresh.isNull());
    void* windows = mmap(nullptr, size_t(Headroom::kBytes + Headroom::kBeside), PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(windows, MAP_FAILED);
    EXPECT_THROW(std::thread([] {}).join(), std::system_error) << "no room for a thread";
    fresh.fill(Qt::blue);
    EXPECT_EQ(fresh.pixel(2999, 1999), QColor(Qt::blue).rgb());
    const std::vector<std::thread::id> threads = ThreadsOfSlices();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), qsizetype(threads.size()));
    // A big picture of memory of its own handed over to be freed later goes back here and now,
    // so that the next picture refused for memory does not wait for it for ever.
    {
      OwnMemory own;
      QImage mine = own.Picture(1100, 1000);
      ASSERT_FALSE(mine.isNull());
      PictureKit::ReleaseLater(mine);
      ASSERT_EQ(own.FreedOn(), std::this_thread::get_id());
      PictureKit::PretendMemoryLimit(0);
      EXPECT_TRUE(PictureKit::NewPicture(3000, 2000).isNull());
      PictureKit::PretendMemoryLimit(std::nullopt);
    }
    // The chart's picture in the same room, mapped afresh.
    munmap(windows, size_t(Headroom::kBytes + Headroom::kBeside));
    fresh = QImage();
    PictureKit::GiveBackIdleMemory();
    loaded = LoadPicture(chart);
  }
  EXPECT_EQ(loaded, QImage(chart).convertToFormat(QImage::Format_RGB32));
  if (!HasFailure()) std::printf("ALL ON THE CALLER\n");
  std::fflush(stdout);
}

// Helpers that have had nothing to do for a while end, and leave their room to whatever else
// needs a thread; the next spread job makes them again.
TEST(HelperThreads, IdleHelpersEndAfterAWhile) {
  if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "one core: the caller does all the work";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ThreadsOfAJobThatNeedsThemAll(), PictureMemory::Cores()) << "round " << round;
    if (round == 0)
      ASSERT_TRUE(QTest::qWaitFor([] { return Helpers() == 0; }, 60000)) << Helpers() << " still there";
  }
}

// Under a limit on the address space, a big picture, in the kit's memory or in Qt's, and a
// helper's stack are had only where they leave the headroom beside them, whether free or held as
// a mapping: Qt's painting and the font library do not survive memory they cannot have.
TEST(OutOfMemory, PicturesAndHelpersLeaveTheWindowsTheirRoom) {
  if (!InFreshChild("TOVRIN_WINDOWS_ROOM_CHILD", "OutOfMemory.PicturesAndHelpersLeaveTheWindowsTheirRoom",
                    UnderMemoryLimit(), true))
    return;
  ASSERT_EQ(Helpers(), 0);
  {
    // Room for a helper's stack and half the windows' room: the caller does the work alone.
    const AddressSpaceLimit limit(PictureMemory::StackBytes() + Headroom::kBytes / 2);
    ASSERT_TRUE(limit.ok);
    const std::vector<std::thread::id> threads = ThreadsOfSlices();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), qsizetype(threads.size()));
    EXPECT_EQ(Helpers(), 0) << "no helper's stack in the windows' room";
  }
  const QImage small = Photo(300, 200);
  const qint64 picture = qint64(3000) * 2000 * 4;
  {
    // Room for the picture (and the 2 MB its mapping is aligned in) and half the windows' room.
    const AddressSpaceLimit limit(picture + (qint64(4) << 20) + Headroom::kBytes / 2);
    ASSERT_TRUE(limit.ok);
    EXPECT_TRUE(PictureKit::NewPicture(3000, 2000).isNull());
    EXPECT_TRUE(ScalePicture(small, 3000, 2000).isNull());
    // What the windows ask for meanwhile is there.
    std::vector<char> windows(size_t(Headroom::kBytes / 2));
    EXPECT_EQ(windows.size(), size_t(Headroom::kBytes / 2));
  }
  {
    const PictureRoom limit(picture + (qint64(4) << 20));
    ASSERT_TRUE(limit.ok);
    EXPECT_FALSE(PictureKit::NewPicture(3000, 2000).isNull());
  }
  {
    const PictureRoom limit(picture + (qint64(4) << 20));
    ASSERT_TRUE(limit.ok);
    EXPECT_FALSE(ScalePicture(small, 3000, 2000).isNull());
  }
  // The headroom held as a mapping stays beside a big picture: the picture is had only where it
  // leaves the mapping, and the room beside it that the windows take as they go, both in place.
  PictureKit::GiveBackIdleMemory();
  PictureKit::LimitHelpers(0);  // no helper's stack in the room left
  for (const bool qts : {false, true}) {
    ASSERT_TRUE(Headroom::Hold());
    for (const bool beside : {false, true}) {
      // Room for the picture and half, or all, of the room beside the mapping.
      const AddressSpaceLimit limit(picture + (qint64(4) << 20) + (beside ? Headroom::kBeside : Headroom::kBeside / 2));
      ASSERT_TRUE(limit.ok);
      const QImage big = qts ? ScalePicture(small, 3000, 2000) : PictureKit::NewPicture(3000, 2000);
      EXPECT_EQ(big.isNull(), !beside) << "Qt's: " << qts;
      EXPECT_TRUE(Headroom::Held()) << "kept for the windows; Qt's: " << qts;
    }
    PictureKit::GiveBackIdleMemory();
  }
  EXPECT_TRUE(Headroom::Hold()) << "held again once there is room";
  Headroom::LetGo();
  PictureKit::LimitHelpers(std::nullopt);
}

// In a child whose address space has room for a picture of 24 MB only once what holds the room
// has gone: an idle block of the kit's memory, or a big picture of memory of its own still being
// freed on a helper (for a moment: the helper is held up). Each way of making a picture, in the
// kit's memory or in Qt's, gets its memory all the same: refused at first, room is made (the
// idle memory given back, the pictures being freed waited for) and the picture asked for once
// more. A picture of Qt's memory waits for the one being freed also with room to spare.
TEST(OutOfMemory, APictureRefusedItsMemoryGetsItOnceRoomIsMade) {
  if (!InFreshChild("TOVRIN_MAKE_ROOM_CHILD", "OutOfMemory.APictureRefusedItsMemoryGetsItOnceRoomIsMade",
                    UnderMemoryLimit(), true))
    return;
  const int w = 3000, h = 2000;  // 24 MB at 4 bytes a pixel
  const QImage small = Photo(w / 2, h / 2), smallMask = Grey(w / 2, h / 2, 100);
  const QImage large = Solid(w + 200, h + 200, qRgb(10, 200, 30)), largeMask = Grey(w + 200, h + 200, 100);
  const struct {
    const char* what;
    std::function<QImage()> make;
  } makers[] = {
      {"NewPicture", [&] { return PictureKit::NewPicture(w, h); }},
      {"ScalePicture", [&] { return ScalePicture(small, w, h); }},  // Qt's own memory
      {"MaskedToPremultiplied, enlarging", [&] {
         return PictureKit::MaskedToPremultiplied(small, smallMask, small.rect(), w, h);
       }},
      {"MaskedToPremultiplied, shrinking", [&] {
         return PictureKit::MaskedToPremultiplied(large, largeMask, large.rect(), w, h);
       }},
  };
  for (const auto& maker : makers) maker.make();  // once without a limit: Qt's threads made
  MakeHelpersFirst();
  for (const bool idle : {true, false}) {
    for (const auto& maker : makers) {
      SCOPED_TRACE(std::string(maker.what) + (idle ? ", an idle block" : ", a picture being freed"));
      PictureKit::GiveBackIdleMemory();
      OwnMemory own;
      std::optional<std::thread> opener;
      if (idle) {
        QImage held = PictureKit::NewPicture(w, h);
        ASSERT_FALSE(held.isNull());
      } else {
        own.Shut();
        QImage held = own.Picture(w, h);
        ASSERT_FALSE(held.isNull());
        // The thread that lets the helper go on is made before the limit, and waits a moment:
        // the first request for the memory comes while the picture is still there.
        opener.emplace([&own] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          own.Open();
        });
        PictureKit::ReleaseLater(held);
      }
      QImage made;
      {
        const PictureRoom limit(12 << 20);
        ASSERT_TRUE(limit.ok);
        made = maker.make();
      }
      if (opener) opener->join();
      EXPECT_EQ(made.size(), QSize(w, h));
      // A picture is made once the one being freed has gone, not beside it: the C library would
      // take room of its own for it that it keeps once the picture is freed in turn.
      if (!idle) EXPECT_TRUE(own.Freed());
    }
  }
  // With room to spare too, a picture of Qt's memory is asked for once the one being freed has
  // gone: while it is held, no picture comes, though one made beside it would come at once (a
  // picture of 4.8 MB from one of 1.2 MB, a few milliseconds).
  {
    OwnMemory own;
    own.Shut();
    QImage held = own.Picture(w, h);
    ASSERT_FALSE(held.isNull());
    PictureKit::ReleaseLater(held);
    const QImage from = Photo(600, 500);
    std::atomic<bool> scaled{false};
    QImage made;
    std::thread scaler([&] {
      made = ScalePicture(from, 1200, 1000);
      scaled = true;
    });
    EXPECT_FALSE(QTest::qWaitFor([&] { return scaled.load(); }, 3000)) << "made beside the picture being freed";
    own.Open();
    scaler.join();
    EXPECT_EQ(made.size(), QSize(1200, 1000));
    EXPECT_TRUE(own.Freed());
  }
  if (!HasFailure()) std::printf("ROOM MADE\n");
  std::fflush(stdout);
}

// A big picture Qt makes (a scaled chart of 7 MB) gets its memory from the C library as the
// library would have it by itself where the address space is not limited: from its heap, where
// one of its size went back before, with nothing fresh to fault in, and beside a picture still
// being freed on a helper. Under a limit, from the program's start or set while it runs, the
// library maps it on its own, so that its room goes back with it.
struct LimitRow {
  int index;
  const char* name;
};
void PrintTo(const LimitRow& r, std::ostream* os) { *os << r.name; }
class QtPictureMemory : public ::testing::TestWithParam<LimitRow> {};
const LimitRow kLimits[] = {{0, "WithoutALimit"}, {1, "UnderALimitFromTheStart"}, {2, "UnderALimitSetWhileRunning"}};

TEST_P(QtPictureMemory, FollowsTheLimitOnTheAddressSpace) {
  const int row = GetParam().index;
#if defined(__SANITIZE_ADDRESS__)
  if (row == 1) GTEST_SKIP() << "AddressSanitizer cannot start under a limit";
#endif
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info.test_suite_name()) + "." + info.name();
  if (!InFreshChild("TOVRIN_QT_MEMORY_CHILD", name.c_str(), {}, row == 1)) return;
  const int w = 1500, h = 1200;  // less than the 32 MB the C library keeps in its heap at most
  const QImage from = Photo(2 * w, 2 * h);
  ScalePicture(from, w, h);  // one of its size has gone back
  std::optional<AddressSpaceLimit> limit;
  if (row == 2) {
    limit.emplace(qint64(1) << 40);
    ASSERT_TRUE(limit->ok);
  }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  {
    const qint64 mappedBefore = qint64(mallinfo2().hblkhd);
    const QImage made = ScalePicture(from, w, h);
    ASSERT_EQ(made.size(), QSize(w, h));
    const qint64 mapped = qint64(mallinfo2().hblkhd) - mappedBefore;
    if (row == 0)
      EXPECT_LT(mapped, made.sizeInBytes()) << "from the heap";
    else
      EXPECT_GE(mapped, made.sizeInBytes()) << "mapped on its own";
  }
#endif
  if (row == 0) {
    OwnMemory own;
    own.Shut();
    QImage held = own.Picture(w, h);
    ASSERT_FALSE(held.isNull());
    PictureKit::ReleaseLater(held);
    std::atomic<bool> scaled{false};
    QImage made;
    std::thread scaler([&] {
      made = ScalePicture(from, w, h);
      scaled = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return scaled.load(); }, 30000)) << "made beside the picture being freed";
    EXPECT_FALSE(own.Freed());
    own.Open();
    scaler.join();
    EXPECT_EQ(made.size(), QSize(w, h));
  }
}
INSTANTIATE_TEST_SUITE_P(Memory, QtPictureMemory, ::testing::ValuesIn(kLimits));
