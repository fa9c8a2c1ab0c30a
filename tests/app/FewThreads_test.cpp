// Under a limit on the user's threads: the start gives Qt's own thread pool the threads it will
// ever use, so that Qt's smooth scaling and painting, which wait for every piece they hand that
// pool, never wait for a thread that could not be made; and a limit too tight to run at all ends
// the start with a message. Each child runs as a user of its own, so that the limit counts its
// threads alone, and a child still running after a minute waits for ever.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "platform/ThreadStart.h"
#include "state/Global_vars.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"

namespace {

constexpr char kChildVar[] = "TOVRIN_FEW_THREADS_CHILD";
const QString kDemoPlan = QStringLiteral(TOVRIN_MAPS "/Monterey_Bay_demo.tvr");

// A picture whose rows and columns all differ, big enough for Qt to spread its scaling.
QImage Bands(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb((x / 3) & 255, (y / 2) & 255, ((x + y) / 5) & 255);
  }
  return img;
}

// Whether the main thread of process pid waits in its event loop, and did a second before, having
// used less than a quarter of that second: its start is over, whatever it showed. (The held-key
// timer wakes it twenty times a second.) A thread that waits for a thread that was never made
// waits on a lock instead.
struct EventLoopSettled {
  qint64 pid = 0;
  QElapsedTimer since;
  qint64 ticksThen = 0;
  bool operator()() {
    const QString task = QStringLiteral("/proc/%1/task/%1/").arg(pid);
    QFile wchan(task + "wchan"), stat(task + "stat");
    if (!wchan.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) return false;
    if (!wchan.readAll().contains("poll")) return false;
    const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
    if (fields.size() <= 13) return false;
    const qint64 ticks = fields[12].toLongLong() + fields[13].toLongLong();  // user and system
    if (since.isValid() && since.elapsed() >= 1000) {
      if ((ticks - ticksThen) * 1000 / sysconf(_SC_CLK_TCK) * 4 < since.elapsed()) return true;
      since.invalidate();
    }
    if (!since.isValid()) {
      since.start();
      ticksThen = ticks;
    }
    return false;
  }
};

// The threads this process has, as the system counts them.
int ThreadsNow() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return -1;
}

// The threads the picture kit's work runs on: the caller and the helpers it can have. Each slice
// waits until most threads have joined, or three seconds, so that every helper there is joins.
int ThreadsOfKitWork(int most) {
  std::mutex mutex;
  std::condition_variable joined;
  std::set<std::thread::id> threads;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  PictureKit::ParallelFor(256, 1, [&](int, int) {
    std::unique_lock<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
    joined.notify_all();
    joined.wait_until(lock, until, [&] { return int(threads.size()) >= most; });
  });
  return int(threads.size());
}

}  // namespace

// The start shares out the threads the system lets the program make beyond those it has (the
// room): two for the threads Qt makes itself and two kept for those it makes when asked, the rest
// half to Qt's pool (one at the least) and half to the picture kit's helpers; with room for every
// core twice over and those four, the pool has a thread a core and the helpers are not limited.
// Each child takes the room of its row, and then does Qt's smooth scaling, a smooth painting and
// the start with the demo plan.
TEST(FewThreads, SmoothScalingPaintingAndTheDemoPlanFinishUnderALimit) {
  constexpr char kRoomVar[] = "TOVRIN_FEW_THREADS_ROOM";
  const int cores = std::max(1, QThread::idealThreadCount());
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    struct Case {
      int room;
      int pool;     // 0: the start refused
      int helpers;  // beside the caller
    };
    std::vector<Case> cases = {{2, 0, 0}, {3, 1, 0}, {7, 2, 1}};
    if (cores >= 5) cases.push_back({13, 5, 4});  // below the room of no limit, 4 + 2 x cores
    cases.push_back({4 + 2 * cores, cores, cores - 1});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.room);
      QProcess child;
      if (!LimitThreadsOfChild(child, 4096)) GTEST_SKIP() << "a user of its own for the child needs root";
      QProcessEnvironment extra;
      extra.insert(kRoomVar, QString::number(c.room));
      if (!RunCaseAsChild(kChildVar, "FewThreads.SmoothScalingPaintingAndTheDemoPlanFinishUnderALimit", child, extra,
                          60000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "still running after a minute";
      }
      const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
      EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
      const QString said = c.pool == 0 ? QStringLiteral("REFUSED")
                                       : QStringLiteral("POOL %1 HELPERS %2 FINISHED").arg(c.pool).arg(c.helpers);
      EXPECT_TRUE(out.contains(said)) << "expected " << said.toStdString() << ":\n" << out.toStdString();
    }
    return;
  }
  // The room of the row, counted from the threads the child has.
  const int room = qEnvironmentVariableIntValue(kRoomVar);
  const int now = ThreadsNow();
  ASSERT_GT(now, 0);
  const rlimit limit{rlim_t(now + room), rlim_t(now + room)};
  ASSERT_EQ(setrlimit(RLIMIT_NPROC, &limit), 0);
  // As the program starts.
  const QString refused = SystemThreads::KeepThreadsForQt();
  if (!refused.isEmpty()) {
    EXPECT_EQ(refused.toStdString(), "Tovrin cannot start: the system lets it make too few threads.");
    if (!HasFailure()) std::printf("REFUSED\n");
    std::fflush(stdout);
    return;
  }
  const int pool = QThreadPool::globalInstance()->maxThreadCount();
  const int helpers = ThreadsOfKitWork(cores) - 1;
  std::printf("POOL %d HELPERS %d ", pool, helpers);
  std::fflush(stdout);
  // A picture handed over to be freed later is freed, by the caller where no helper can be had:
  // a zoom step whose memory is refused waits for it.
  QImage handed(2048, 1024, QImage::Format_RGB32);
  handed.fill(Qt::white);
  PictureKit::ReleaseLater(handed);
  PictureKit::WaitForReleases();
  const QImage big = Bands(4000, 3000);
  const QImage scaled = ScalePicture(big, 1000, 750);
  ASSERT_EQ(scaled.size(), QSize(1000, 750));
  QImage painted(2500, 1800, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::white);
  {
    QPainter p(&painted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(painted.rect(), big);
  }
  EXPECT_NE(painted.pixel(2499, 1799), qRgb(255, 255, 255));
  ASSERT_TRUE(OpenDemoPlan(kDemoPlan));
  EXPECT_EQ(Global_vars::MapFileName, "Monterey_Bay.jpg");
  ImageView& view = *MainWindow::instance().ImageView1;
  const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int white = 0;
  for (int i = 0; i < 20; ++i) white += shown.pixel(20 + i * 37, 15 + i * 29) == qRgb(255, 255, 255);
  EXPECT_LT(white, 20) << "the chart is on the canvas";
  // The picture kit's helpers, still there after their work, have left room for a thread that Qt
  // makes when asked (the file dialog's reader of folders).
  EXPECT_NO_THROW(std::thread([] {}).join());
  if (!HasFailure()) std::printf("FINISHED\n");
  std::fflush(stdout);
}

// The program itself, offscreen with the demo plan: allowed 12 threads it shows the plan and
// waits in its event loop; allowed 2 (room for one thread beside its first) it cannot run, and
// says so and ends.
TEST(FewThreads, TheProgramShowsTheDemoPlanOrSaysWhyNot) {
  struct Case {
    int tasks;
    bool runs;
  };
  for (const Case c : {Case{12, true}, Case{2, false}}) {
    SCOPED_TRACE(c.tasks);
    QProcess child;
    if (!LimitThreadsOfChild(child, c.tasks)) GTEST_SKIP() << "a user of its own for the child needs root";
    child.setWorkingDirectory(QDir::rootPath());
    child.start(QStringLiteral(TOVRIN_PROGRAM), {kDemoPlan});
    ASSERT_TRUE(child.waitForStarted(30000));
    if (c.runs) {
      EventLoopSettled settled{child.processId(), {}, 0};
      const bool up = QTest::qWaitFor([&] { return child.state() != QProcess::Running || settled(); }, 60000);
      const bool running = child.state() == QProcess::Running;
      child.kill();
      child.waitForFinished(30000);
      EXPECT_TRUE(up && running) << (up ? "ended: " : "waits for ever: ")
                                 << child.readAllStandardError().toStdString();
    } else {
      if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(30000);
        ADD_FAILURE() << "still running after a minute";
        continue;
      }
      EXPECT_EQ(child.exitCode(), 1);
      EXPECT_TRUE(child.readAllStandardError().contains("Tovrin cannot start: the system lets it make too few threads."));
    }
  }
}
