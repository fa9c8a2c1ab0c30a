// Under a limit on the user's threads: the start gives Qt's own thread pool the threads it will
// ever use, so that Qt's smooth scaling and painting, which wait for every piece they hand that
// pool, never wait for a thread that could not be made; and a limit too tight to run at all ends
// the start with a message. Each child runs as a user of its own, so that the limit counts its
// threads alone, and a child still running after a minute or more waits for ever. That user may
// not reach the build or the checkout (a clone in root's home): the children run from copies of
// the test executable, the program and the maps folder that every user may enter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "platform/ThreadStart.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"

namespace {

constexpr char kChildVar[] = "TOVRIN_FEW_THREADS_CHILD";
// The demo plan where a child run as a user of its own reaches it.
QString DemoPlan() { return QDir(MapsForEveryUser()).filePath(QStringLiteral("Monterey_Bay_demo.tvr")); }

// A picture whose rows and columns all differ, big enough for Qt to spread its scaling.
QImage Bands(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb((x / 3) & 255, (y / 2) & 255, ((x + y) / 5) & 255);
  }
  return img;
}

// The threads this process has, as the system counts them.
int ThreadsNow() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return -1;
}

// Lets the child make room more threads beside those it has, as a limit on the user's threads
// does for the program.
bool LimitRoom(int room) {
  const int now = ThreadsNow();
  const rlimit limit{rlim_t(now + room), rlim_t(now + room)};
  return now > 0 && setrlimit(RLIMIT_NPROC, &limit) == 0;
}

// The threads of this process that Qt's pool made.
int PooledThreads() {
  int pooled = 0;
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    pooled += comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)";
  }
  return pooled;
}

// Threads that take room the way other threads of the user's would (Qt's own, another
// program's), held until this goes.
class TakenRoom {
 public:
  // Makes up to most threads, as many as the system gives; how many it made.
  int Take(int most) {
    int made = 0;
    for (; made < most; ++made) {
      try {
        held_.emplace_back([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          released_.wait(lock, [this] { return release_; });
        });
      } catch (const std::system_error&) {
        break;
      }
    }
    return made;
  }
  ~TakenRoom() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    for (std::thread& t : held_) t.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::vector<std::thread> held_;
};

// Whether child has ended, or does within msecs (a child of a table that ran side by side may
// have ended while another was waited for).
bool Ended(QProcess& child, int msecs) {
  return child.state() == QProcess::NotRunning || child.waitForFinished(msecs);
}

struct ChildRun {
  bool finished = false;
  int exitCode = -1;
  QString out, err;
};

// Runs the case named in a child as a user of its own, with the variables of extra; nullopt when
// no such user can be had.
std::optional<ChildRun> RunLimitedChild(const char* test, const QProcessEnvironment& extra = {}) {
  QProcess child;
  if (!LimitThreadsOfChild(child, 4096)) return std::nullopt;
  ChildRun run;
  run.finished = RunCaseAsChild(kChildVar, QStringLiteral("FewThreads.") + test, child, extra, 60000);
  if (!run.finished) {
    child.kill();
    child.waitForFinished();
  }
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(child.readAllStandardError());
  return run;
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
// half to Qt's pool and half to the picture kit's helpers; with room for every core twice over
// and those four, the pool has a thread a core and the helpers are not limited. A room that
// leaves the pool no thread is refused.
// Each child takes the room of its row, and then does Qt's smooth scaling, a smooth painting and
// the start with the demo plan.
TEST(FewThreads, SmoothScalingPaintingAndTheDemoPlanFinishUnderALimit) {
  constexpr char kRoomVar[] = "TOVRIN_FEW_THREADS_ROOM";
  const int cores = std::max(1, QThread::idealThreadCount());
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    struct Case {
      int room;
      int pool;     // 0: the start refused
      int helpers;  // beside the caller
    };
    std::vector<Case> cases = {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 1, 0}, {7, 2, 1}};
    if (cores >= 5) cases.push_back({13, 5, 4});  // below the room of no limit, 4 + 2 x cores
    cases.push_back({4 + 2 * cores, cores, cores - 1});
    // Side by side, each as a user of its own.
    std::vector<std::unique_ptr<QProcess>> children;
    for (const Case& c : cases) {
      children.push_back(std::make_unique<QProcess>());
      if (!LimitThreadsOfChild(*children.back(), 4096)) GTEST_SKIP() << "a user of its own for the child needs root";
      QProcessEnvironment extra;
      extra.insert(kRoomVar, QString::number(c.room));
      StartCaseAsChild(kChildVar, "FewThreads.SmoothScalingPaintingAndTheDemoPlanFinishUnderALimit", *children.back(),
                       extra);
    }
    QElapsedTimer since;
    since.start();
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      QProcess& child = *children[i];
      SCOPED_TRACE(c.room);
      if (!Ended(child, int(std::max<qint64>(1, 100000 - since.elapsed())))) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "still running after a hundred seconds";
        continue;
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
  ASSERT_TRUE(LimitRoom(qEnvironmentVariableIntValue(kRoomVar)));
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
  ASSERT_TRUE(OpenDemoPlan(DemoPlan()));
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

// The program itself, offscreen with the demo plan: allowed 12 threads, or 6 (room for five beside
// its first: the least it runs with), it shows the plan and waits in its event loop; allowed 5 or
// 2 it cannot run, and says so and ends.
TEST(FewThreads, TheProgramShowsTheDemoPlanOrSaysWhyNot) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  struct Case {
    int tasks;
    bool runs;
  };
  const Case cases[] = {{12, true}, {6, true}, {5, false}, {2, false}};
  // Side by side, each as a user of its own.
  std::vector<std::unique_ptr<QProcess>> children;
  for (const Case& c : cases) {
    children.push_back(std::make_unique<QProcess>());
    QProcess& child = *children.back();
    if (!LimitThreadsOfChild(child, c.tasks)) GTEST_SKIP() << "a user of its own for the child needs root";
    child.setWorkingDirectory(QDir::rootPath());
    const QString program = CopyForEveryUser(QStringLiteral(TOVRIN_PROGRAM), QStringLiteral("tovrin"));
    ASSERT_FALSE(program.isEmpty()) << "no copy of the program that every user may run";
    child.start(program, {DemoPlan()});
    ASSERT_TRUE(child.waitForStarted(30000)) << c.tasks;
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    QProcess& child = *children[i];
    SCOPED_TRACE(c.tasks);
    if (c.runs) {
      EventLoopSettled settled{child.processId(), {}, 0};
      const bool up = QTest::qWaitFor([&] { return child.state() != QProcess::Running || settled(); }, 60000);
      const bool running = child.state() == QProcess::Running;
      child.kill();
      child.waitForFinished(30000);
      EXPECT_TRUE(up && running) << (up ? "ended: " : "waits for ever: ")
                                 << child.readAllStandardError().toStdString();
    } else {
      if (!Ended(child, 60000)) {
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

namespace {

// The names the file dialog lists in its folder, once its reader of folders has read them.
QStringList Listed(const QFileDialog& dialog) {
  const auto* model = dialog.findChild<QFileSystemModel*>();
  if (!model) return {};
  const QModelIndex folder = model->index(dialog.directory().absolutePath());
  QStringList names;
  for (int row = 0; row < model->rowCount(folder); ++row) names << model->index(row, 0, folder).data().toString();
  return names;
}

// The window of type T on the screen, shown last.
template <typename T>
T* Shown() {
  T* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
  return found;
}

// Waits for the file dialog on the screen to list its folder, then cancels it; what it listed.
QStringList ListedThenCancelled() {
  QFileDialog* dialog = Shown<QFileDialog>();
  if (!dialog) return {QStringLiteral("(no file dialog)")};
  QStringList names;
  // What it listed is looked at by the caller, whether or not it came in time.
  (void)QTest::qWaitFor([&] { return (names = Listed(*dialog)).contains(QStringLiteral("Monterey_Bay_demo.tvr")); },
                        20000);
  dialog->reject();
  return names;
}

}  // namespace

// At the least room the start takes, with Qt's own two threads made (a desktop has them, the
// offscreen platform does not) and the picture kit's helpers at work: File > Open's dialog lists
// the maps folder, and so does the file dialog the print dialog opens over itself to pick its
// file, while the print dialog's own reader of folders is there too. A folder whose reader
// cannot be made is listed empty. The children try each room from two up until one starts.
TEST(FewThreads, TheFileDialogsListTheirFolderAtTheLeastRoom) {
  constexpr char kRoomVar[] = "TOVRIN_FEW_THREADS_ROOM";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    for (int room = 2; room <= 4 + 2 * std::max(1, QThread::idealThreadCount()); ++room) {
      SCOPED_TRACE(room);
      QProcessEnvironment extra;
      extra.insert(kRoomVar, QString::number(room));
      const std::optional<ChildRun> run = RunLimitedChild("TheFileDialogsListTheirFolderAtTheLeastRoom", extra);
      if (!run) GTEST_SKIP() << "a user of its own for the child needs root";
      ASSERT_TRUE(run->finished) << "still running after a minute:\n" << run->out.toStdString();
      EXPECT_EQ(run->exitCode, 0) << run->out.toStdString() << run->err.toStdString();
      if (run->out.contains("REFUSED")) continue;
      EXPECT_TRUE(run->out.contains("OPEN LISTED PRINT LISTED")) << run->out.toStdString();
      return;
    }
    FAIL() << "no room started";
  }
  ASSERT_TRUE(LimitRoom(qEnvironmentVariableIntValue(kRoomVar)));
  if (!SystemThreads::KeepThreadsForQt().isEmpty()) {
    std::printf("REFUSED\n");
    std::fflush(stdout);
    return;
  }
  TakenRoom qtsOwn;  // the window system's event reader and the session bus's
  ASSERT_EQ(qtsOwn.Take(2), 2);
  ASSERT_TRUE(QDir::setCurrent(MapsForEveryUser()));  // where File > Open starts
  Tovrin::instance().Open();
  ThreadsOfKitWork(std::max(1, QThread::idealThreadCount()));
  Ui::Install(nullptr);  // the real dialogs

  QStringList listed;
  QTimer::singleShot(0, [&] { listed = ListedThenCancelled(); });
  Tovrin::instance().menuBar()->Item(QStringLiteral("FileOpen"))->trigger();
  EXPECT_TRUE(listed.contains(QStringLiteral("Monterey_Bay_demo.tvr"))) << listed.join(' ').toStdString();
  if (!HasFailure()) std::printf("OPEN LISTED ");
  std::fflush(stdout);

  QPrinter printer;
  printer.setOutputFileName(QDir(MapsForEveryUser()).filePath(QStringLiteral("plan.pdf")));
  listed.clear();
  bool printerRead = false;
  QTimer::singleShot(0, [&] {
    QPrintDialog* print = Shown<QPrintDialog>();
    if (!print) return;
    printerRead = print->findChild<QFileSystemModel*>() != nullptr;
    if (auto* browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser")); browse && browse->isEnabled()) {
      QTimer::singleShot(0, [&] { listed = ListedThenCancelled(); });
      browse->click();
    }
    print->reject();
  });
  Ui::Get().PrintDialog(printer, 1);
  EXPECT_TRUE(printerRead) << "the print dialog reads folders for its file name";
  EXPECT_TRUE(listed.contains(QStringLiteral("Monterey_Bay.jpg")) && listed.contains(QStringLiteral("Monterey_Bay_demo.tvr")))
      << listed.join(' ').toStdString();
  if (!HasFailure()) std::printf("PRINT LISTED\n");
  std::fflush(stdout);
}

// Qt's pool threads, made at the start, never end, however long they sit idle: one that ended
// would have to be made again, and under a limit whose room others have taken since, the piece
// of work handed to it would never run. The pool's expiry, thirty seconds unless set, is made
// short before the start so that what the start leaves of it shows at once.
TEST(FewThreads, PoolThreadsOutliveAnIdleStretch) {
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    const std::optional<ChildRun> run = RunLimitedChild("PoolThreadsOutliveAnIdleStretch");
    if (!run) GTEST_SKIP() << "a user of its own for the child needs root";
    ASSERT_TRUE(run->finished) << "still running after a minute:\n" << run->out.toStdString();
    EXPECT_EQ(run->exitCode, 0) << run->out.toStdString() << run->err.toStdString();
    EXPECT_TRUE(run->out.contains("POOL 2 STAYED SCALED")) << run->out.toStdString();
    return;
  }
  ASSERT_TRUE(LimitRoom(7));
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(100);
  ASSERT_EQ(SystemThreads::KeepThreadsForQt().toStdString(), "");
  EXPECT_EQ(pool->expiryTimeout(), -1) << "Qt's pool threads end once idle";
  const int threads = pool->maxThreadCount();
  // A new thread takes its name a moment after it is made.
  EXPECT_TRUE(QTest::qWaitFor([&] { return PooledThreads() == threads; }, 10000)) << PooledThreads();
  std::printf("POOL %d ", threads);
  std::fflush(stdout);
  // Idle ten times the expiry set before.
  EXPECT_FALSE(QTest::qWaitFor([&] { return PooledThreads() < threads; }, 1000)) << "a pool thread ended";
  if (!HasFailure()) std::printf("STAYED ");
  std::fflush(stdout);
  // Every other thread the limit allows is taken: the pool's work runs on the threads it has.
  TakenRoom others;
  others.Take(4096);
  EXPECT_EQ(ScalePicture(Bands(4000, 3000), 1000, 750).size(), QSize(1000, 750));
  if (!HasFailure()) std::printf("SCALED\n");
  std::fflush(stdout);
}

// Another program of the user's takes the room between the count and the start of the pool's
// threads, all of it or all but one thread: the pool cannot have what it was given, and the
// start refuses at once with its message rather than leave a piece of Qt's work to wait for ever.
// The child then ends as the program does, without the exit's clean-up, which would wait for it.
TEST(FewThreads, RoomTakenBetweenTheCountAndThePoolRefusesTheStart) {
  constexpr char kLeftVar[] = "TOVRIN_FEW_THREADS_LEFT";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    for (const int left : {0, 1}) {
      SCOPED_TRACE(left);
      QProcessEnvironment extra;
      extra.insert(kLeftVar, QString::number(left));
      const std::optional<ChildRun> run = RunLimitedChild("RoomTakenBetweenTheCountAndThePoolRefusesTheStart", extra);
      if (!run) GTEST_SKIP() << "a user of its own for the child needs root";
      ASSERT_TRUE(run->finished) << "still running after a minute:\n" << run->out.toStdString();
      EXPECT_EQ(run->exitCode, 0) << run->out.toStdString() << run->err.toStdString();
      EXPECT_TRUE(run->out.contains("COUNTED 7 REFUSED")) << run->out.toStdString();
    }
    return;
  }
  ASSERT_TRUE(LimitRoom(7));
  const int room = SystemThreads::Room();
  std::printf("COUNTED %d ", room);
  std::fflush(stdout);
  TakenRoom other;
  other.Take(room - qEnvironmentVariableIntValue(kLeftVar));
  const QString refused = SystemThreads::KeepThreadsForQt(room);
  if (refused == "Tovrin cannot start: the system lets it make too few threads.") std::printf("REFUSED\n");
  else std::printf("STARTED: %s\n", qPrintable(refused));
  std::fflush(stdout);
  std::_Exit(0);
}
