// The program itself, as a pilot starts it with the demo plan under a limit on its address space
// (ulimit -v), on the offscreen platform and on an X server of the test's own: from a limit under
// which it cannot start to where it runs, 4 MB apart, through the floor its start judges by
// (platform/StartRoom). At every limit it runs until the system asks it to end, refuses with its
// words and status 1, or runs out with its words and status 3; never does it end by a signal,
// nor with Qt's advice to reinstall it, which a platform plugin that could not be mapped brought.
//
// Under AddressSanitizer the program cannot start under a limit at all (the sanitizer reserves
// its shadow memory first): this program is built without the sanitizers only.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "state/DocumentFixture.h"
#include "support/ChildProcess.h"

using namespace doctest;

namespace {

constexpr char kCannotStart[] = "Tovrin cannot start";
constexpr char kRoomRefused[] = "Tovrin cannot start: the system limits its memory to";
constexpr char kEndedWords[] = "Tovrin has run out of memory and has to close.";

// The limits tried: from over what the program's own libraries take (under about 80 MB the
// system's loader cannot map them, or one of them cannot start, and says so before the program's
// first instruction), through the floor, to where the program runs.
constexpr int kFromMB = 88, kToMB = 160, kStepMB = 4;
// From here on the start is never refused: the program got past its start here before it judged
// its room (and EveryLimit_test's child, which maps less, runs on to its pilot's end).
constexpr int kNeverRefusedFromMB = 120;

// An X server of the test's own, on a display no other server has: Xvfb picks the number itself
// and writes it once it takes connections (-displayfd). Ends with the test.
class OwnXServer {
 public:
  // The display's name once its socket is there; empty where no server could be started.
  QString Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return {};
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });  // not left behind
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x1024x24")});
    if (!server_.waitForStarted(30000)) return {};
    QByteArray number;
    QElapsedTimer since;
    since.start();
    while (!number.endsWith('\n') && since.elapsed() < 60000 &&
           server_.waitForReadyRead(int(std::max<qint64>(1, 60000 - since.elapsed()))))
      number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty() || !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number)))
      return {};
    return QStringLiteral(":") + QString::fromLatin1(number);
  }
  ~OwnXServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(30000)) {
      server_.kill();
      server_.waitForFinished();
    }
  }

 private:
  QProcess server_;
};

// The program started with plan under a limit of mb, as ulimit -v sets it, with no core file
// should it end by a signal, and ended should the test end first.
void StartUnder(QProcess& child, int mb, const QString& plan, const QProcessEnvironment& env, const QString& folder) {
  const rlim_t bytes = rlim_t(mb) << 20;
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(folder);
  child.setChildProcessModifier([bytes] {
    const rlimit none{0, 0}, limit{bytes, bytes};
    if (setrlimit(RLIMIT_CORE, &none) != 0 || setrlimit(RLIMIT_AS, &limit) != 0 ||
        prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
      _exit(126);
  });
  child.start(QStringLiteral(TOVRIN_PROGRAM), {plan});
}

class StartUnderALimit : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(StartUnderALimit, RunsOrEndsWithItsWordsUnderEveryLimit) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const QString platform = QString::fromLatin1(GetParam());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  OwnXServer x;
  if (platform == QLatin1String("xcb")) {
    const QString display = x.Start();
    if (display.isEmpty()) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  }
  DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);

  // Side by side: each limit its own program.
  struct Run {
    int mb = 0;
    std::unique_ptr<QProcess> child = std::make_unique<QProcess>();
    EventLoopSettled settled;
    bool over = false;  // ended, or waited in its event loop
    bool ranWhenEnded = false;
  };
  std::vector<Run> runs;
  for (int mb = kFromMB; mb <= kToMB; mb += kStepMB) {
    runs.push_back({mb});
    StartUnder(*runs.back().child, mb, folder.plan, env, folder.dir.path());
    ASSERT_TRUE(runs.back().child->waitForStarted(30000)) << mb;
    runs.back().settled.pid = runs.back().child->processId();
  }
  // Until each has ended, or waits in its event loop: its start is over, whatever it showed.
  const auto overAll = [&] {
    bool all = true;
    for (Run& r : runs) all = (r.over = r.over || r.child->state() != QProcess::Running || r.settled()) && all;
    return all;
  };
  [[maybe_unused]] const bool allOver = QTest::qWaitFor(overAll, 120000);
  // Those that run end as at a log-out (the pilot's Quit).
  for (Run& r : runs) {
    r.ranWhenEnded = r.child->state() == QProcess::Running;
    if (r.ranWhenEnded) r.child->terminate();
  }
  for (Run& r : runs) {
    const bool finished = r.child->state() == QProcess::NotRunning || r.child->waitForFinished(60000);
    if (!finished) {
      r.child->kill();
      r.child->waitForFinished();
    }
    const bool normal = r.child->exitStatus() == QProcess::NormalExit;
    const int status = r.child->exitCode();
    const QString out = QString::fromUtf8(r.child->readAllStandardOutput());
    const QString err = QString::fromUtf8(r.child->readAllStandardError());
    std::printf("%s %d MB: %s, status %d%s\n", GetParam(), r.mb, normal ? "exit" : "SIGNAL", status,
                r.ranWhenEnded ? ", ran" : "");
    SCOPED_TRACE(QStringLiteral("%1 under %2 MB: %3").arg(platform).arg(r.mb).arg(err).toStdString());
    EXPECT_TRUE(r.over) << "its start never ended: it waits for ever";
    ASSERT_TRUE(finished) << "still running";
    EXPECT_TRUE(normal) << "ended by a signal";
    EXPECT_FALSE(out.contains(QLatin1String("einstall")) || err.contains(QLatin1String("einstall")));
    if (normal && status == 0) {
      EXPECT_TRUE(r.ranWhenEnded) << "ended by itself before it ran";
    } else if (normal && status == 1) {
      EXPECT_TRUE(err.contains(QLatin1String(kCannotStart))) << "ended without its words";
    } else if (normal) {
      EXPECT_EQ(status, 3);
      EXPECT_TRUE(err.contains(QLatin1String(kEndedWords))) << "ended without its words";
    }
    // The limits run through the floor: the first is under it, and where the program ran before
    // its start judged its room, the start is not refused.
    if (r.mb == kFromMB) EXPECT_TRUE(err.contains(QLatin1String(kRoomRefused))) << "not refused under the floor";
    if (r.mb >= kNeverRefusedFromMB) EXPECT_FALSE(err.contains(QLatin1String(kCannotStart))) << "refused";
  }
}

INSTANTIATE_TEST_SUITE_P(RealProgram, StartUnderALimit, ::testing::Values("offscreen", "xcb"),
                         [](const ::testing::TestParamInfo<const char*>& platform) { return std::string(platform.param); });

// Memory that cannot be had while the libraries the program is built on start, before its own
// code runs (Qt's static objects end the program by an abort where it cannot, another library
// with words of its own): under a limit on the address space the start ends there in the
// program's words and status 1; without a limit the library is given back what the C library
// gave it, and copes.
TEST(StartUnderALimit, MemoryThatCannotBeHadAsItsLibrariesStartEndsTheStartInItsWords) {
  constexpr rlim_t kGB = rlim_t(1) << 30;
  const struct {
    const char* what;
    rlim_t limit;          // 0: none
    unsigned long long asked;
    const char* out;       // what the library and the program say
    int status;
  } cases[] = {
      {"past the limit", 2 * kGB, 4ull << 30, "", 1},
      {"within the limit", 2 * kGB, 1ull << 20, "given\nmain\n", 0},
      {"more than there is, with no limit", 0, 1ull << 62, "coped\nmain\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOVRIN_PROBE_BYTES"), QString::number(c.asked));
    probe.setProcessEnvironment(env);
    probe.setChildProcessModifier([limit = c.limit] {
      const rlimit none{0, 0}, as{limit, limit};
      if (setrlimit(RLIMIT_CORE, &none) != 0 || (limit != 0 && setrlimit(RLIMIT_AS, &as) != 0)) _exit(126);
    });
    probe.start(QStringLiteral(TOVRIN_LIBRARY_START_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(probe.exitCode(), c.status) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).toStdString(), c.out);
    if (c.status == 1) {
      EXPECT_TRUE(err.startsWith(QLatin1String(kRoomRefused))) << err.toStdString();
      EXPECT_TRUE(err.contains(QLatin1String("2048 MB"))) << err.toStdString();
    }
  }
}
