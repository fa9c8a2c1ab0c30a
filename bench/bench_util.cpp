/*
 * Shared benchmark helpers: a cached JPEG test chart, timing of functions and outside programs,
 * peak resident memory read from /proc, and the printed result table. Main routes each run. A
 * normal run goes to bench. A run whose first argument is the probe flag runs probe and prints
 * PeakRss on stdout, where ProbePeakRss in the parent run reads it. Row and MemoryRow both pass
 * their outcome to NoteGoal, which appends it to a file only when a goal is set.
 */
#include "bench_util.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/HugePageStart.h"
#include "platform/PictureKit.h"

#ifndef TOVRIN_BENCH_DATA
// A relative path, so QDir resolves it against the working directory.
#define TOVRIN_BENCH_DATA "bench/data"
#endif

namespace Bench {

QString DataDir() {
  const QString dir = QStringLiteral(TOVRIN_BENCH_DATA);
  // Creates the folder and its parents on every call; the result is ignored, so a failure shows
  // only when a file is written there.
  QDir().mkpath(dir);
  return dir;
}

QString NoiseChart(int w, int h, int dpi) {
  const QString path = DataDir() + QStringLiteral("/noise_%1x%2_%3dpi.jpg").arg(w).arg(h).arg(dpi);
  // Any existing file with the same size and dpi is reused unread.
  if (QFileInfo::exists(path)) return path;
  std::printf("generating %s ...\n", qPrintable(path));
  std::fflush(stdout);
  // Smooth colour fields: a small random picture blown up, then grain on every pixel.
  QImage field(std::max(2, w / 64), std::max(2, h / 64), QImage::Format_RGB32);
  // A fixed, nonzero seed for xorshift gives the same chart on every run; a zero seed would stay
  // zero.
  quint32 seed = 12345;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int y = 0; y < field.height(); ++y)
    for (int x = 0; x < field.width(); ++x) {
      const quint32 r = next();
      // Each channel takes one byte of r, reduced mod 200 and lifted by 40, so it lies in 40..239
      // and grain cannot clip much.
      field.setPixel(x, y, qRgb(40 + (r & 0xff) % 200, 40 + ((r >> 8) & 0xff) % 200, 40 + ((r >> 16) & 0xff) % 200));
    }
  QImage img = field.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32);
  PictureKit::ParallelFor(h, 64, [&img](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      // Each row seeds its own generator from its index, so the grain does not depend on how
      // ParallelFor splits the rows.
      quint32 s = 2166136261u ^ quint32(y) * 16777619u;
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // n in -16..15 shifts all three channels; m in -8..7 moves green and blue apart.
        const int n = int(s & 31) - 16, m = int((s >> 5) & 15) - 8;
        const QRgb c = row[x];
        row[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n + m, 0, 255),
                      std::clamp(qBlue(c) + n - m, 0, 255));
      }
    }
  });
  // dpi to dots per metre, rounded: 300 / 0.0254 = 11811.02 gives 11811.
  const int dpm = int(dpi / 0.0254 + 0.5);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  const QString tmp = path + QStringLiteral(".part");
  QImageWriter writer(tmp, "jpeg");
  writer.setQuality(90);
  if (!writer.write(img)) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(tmp), qPrintable(writer.errorString()));
    return {};
  }
  QFile::rename(tmp, path);
  return path;
}

double BestMs(int reps, const std::function<void()>& fn) {
  // With reps 0 the start value is returned.
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

double MedianMs(int reps, const std::function<void()>& fn) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    QElapsedTimer t;
    t.start();
    fn();
    times.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  // The upper median: 301 reps give index 150, and 4 reps give index 2.
  return times[times.size() / 2];
}

double CommandMs(int reps, const QString& program, const QStringList& args) {
  // -1 marks no result yet; it is also returned when reps is 0 or any run fails.
  double best = -1;
  for (int i = 0; i < reps; ++i) {
    QProcess p;
    // Stdout is discarded so that piping it does not skew the time; stderr is kept for the failure
    // message.
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // There is no timeout; a program that cannot start also fails here.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
      return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    best = best < 0 ? ms : std::min(best, ms);
  }
  return best;
}

double MemcpyMs(qint64 bytes, int reps) {
  // Both buffers are filled first so their pages are mapped, and only the copy is timed, not page
  // faults.
  std::vector<char> from(size_t(bytes), 1), to(size_t(bytes), 2);  // both mapped
  return BestMs(reps, [&] {
    std::memcpy(to.data(), from.data(), size_t(bytes));
    // The empty asm with a memory clobber keeps the compiler from dropping the copy as unused.
    asm volatile("" : : "r"(to.data()) : "memory");
  });
}

qint64 PeakRss() {
  // VmHWM, not getrusage: after fork and exec, ru_maxrss keeps the parent's peak.
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

namespace {

const QString kRssProbe = QStringLiteral("--rss-probe");

// 0 or less when the probe failed.
qint64 ProbePeakRss(const QStringList& args) {
  QProcess probe;
  // Runs this executable again with the probe flag first; Main in that run sends args to probe.
  probe.start(QCoreApplication::applicationFilePath(), QStringList{kRssProbe} + args);
  probe.waitForFinished(-1);
  // If nothing or no number is printed, this yields 0; a probe printing -1 gives a negative value.
  // Both are read as failure.
  return probe.readAllStandardOutput().trimmed().toLongLong();
}

void MemoryRow(qint64 peak, qint64 decoded, double goal) {
  if (peak <= 0) {
    std::printf("peak RSS: the probe failed\n");
    // A ratio of -1 is noted as MISSED whenever a goal is set.
    NoteGoal(QStringLiteral("peak RSS (the probe failed)"), -1, goal);
    return;
  }
  // For example, a 1.1 GB peak against a 320 MB decoded chart gives 3.44.
  const double ratio = double(peak) / double(decoded);
  std::printf("%-44s %8.1f MB   decoded chart %8.1f MB   ratio %.2f", "peak RSS", peak / 1e6, decoded / 1e6, ratio);
  if (goal > 0) std::printf("  goal <=%g  %s", goal, ratio <= goal ? "ok" : "MISSED");
  else std::printf("  (information)");
  std::printf("\n");
  std::fflush(stdout);
  NoteGoal(QStringLiteral("peak RSS"), ratio, goal);
}

}  // namespace

void MemoryProbe(const QStringList& args, qint64 decoded, double goal) { MemoryRow(ProbePeakRss(args), decoded, goal); }

int Main(int argc, char** argv, const std::function<bool(const QStringList& probeArgs)>& probe,
         const std::function<int(const QStringList& args)>& bench) {
  HugePageStart::Start(argv);
  // Offscreen only when QT_QPA_PLATFORM is unset or empty.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // 0 lifts QImageReader's allocation limit so large charts decode.
  QImageReader::setAllocationLimit(0);
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Checked after the application object exists, so probe runs get the same setup as bench runs.
  if (args.size() < 2 || args[1] != kRssProbe) return bench(args);
  if (!probe(args.mid(2))) return 1;
  // Printed only after probe returns, so the peak covers its whole path.
  std::printf("%lld\n", static_cast<long long>(PeakRss()));
  return 0;
}

void NoteGoal(const QString& path, double ratio, double goal) {
  const QByteArray file = qgetenv("TOVRIN_BENCH_GOALS");
  // Nothing is written without a target file or without a positive goal.
  if (file.isEmpty() || goal <= 0) return;
  QFile f(QString::fromLocal8Bit(file));
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  // A GNU extension from errno.h.
  const QString name = QString::fromLocal8Bit(program_invocation_short_name);
  f.write(QStringLiteral("%1\t%2: %3\t%4\t<=%5\n")
              .arg(ratio >= 0 && ratio <= goal ? QStringLiteral("ok") : QStringLiteral("MISSED"), name,
                   path.trimmed(), QString::number(ratio, 'f', 2), QString::number(goal))
              .toUtf8());
}

void Header(const QString& title) {
  std::printf("\n%s\n", qPrintable(title));
  std::printf("%-44s %10s   %-34s %10s %7s %6s  %s\n", "path", "ours ms", "reference", "ref ms", "ratio",
              "goal", "");
  std::fflush(stdout);
}

void Row(const QString& path, double oursMs, const QString& reference, double refMs, double goal) {
  // A failed reference gives a ratio of -1, which shows as MISSED when there is a goal.
  const double ratio = refMs > 0 ? oursMs / refMs : -1;
  const char* verdict = goal <= 0 ? "" : ratio >= 0 && ratio <= goal ? "ok" : "MISSED";
  // Short times keep three decimals.
  const int decimals = std::max(oursMs, refMs) < 10 ? 3 : 1;
  std::printf("%-44s %10.*f   %-34s %10.*f %7.2f %6s  %s\n", qPrintable(path), decimals, oursMs,
              qPrintable(reference), decimals, refMs, ratio,
              goal > 0 ? qPrintable(QStringLiteral("<=%1").arg(goal)) : "info", verdict);
  std::fflush(stdout);
  NoteGoal(path, ratio, goal);
}

}  // namespace Bench
