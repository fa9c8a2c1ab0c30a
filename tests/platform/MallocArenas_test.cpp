// Under a limit on the address space, hard or soft, the C library's allocator holds no more of it
// for the threads' arenas than an eighth of the limit; without a limit it is left as it is. And
// the allocator's mode in force is the one AllocatorMode names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/AllocatorMode.h"
#include "support/ChildProcess.h"

TEST(MallocArenas, AnEighthOfTheLimitAtMostAndNothingChangedWithoutOne) {
  constexpr std::uint64_t kMB = std::uint64_t(1) << 20;
  const struct {
    std::uint64_t limit;
    int arenas;
  } cases[] = {{0, 0},                              // no limit: the C library's own choice
               {256 * kMB, 1},                      // an eighth is less than an arena: one all the same
               {1000000 * std::uint64_t(1024), 1},  // ulimit -v 1000000: the main thread's alone
               {1024 * kMB, 2},
               {2097152 * std::uint64_t(1024), 4},  // ulimit -v 2097152
               {16384 * kMB, 32},
               {~std::uint64_t(0) - 1, 1024}};
  for (const auto& c : cases) EXPECT_EQ(AllocatorMode::ArenasFor(c.limit), c.arenas) << c.limit;
}

namespace {

constexpr std::uint64_t kGB = std::uint64_t(1) << 30;

struct ProbeRun {
  long grewMB = -1;  // the address space eight threads that allocate took
  int arenas = -1;   // the allocator's arenas then, the main one among them
};

// The probe under a limit of what it held and a gigabyte, on the hard and soft limit or on the
// soft limit alone; -1s when it did not say.
ProbeRun EightThreadsUnderAGigabyte(bool softAlone, bool asIs) {
  QStringList args{QStringLiteral("1024")};
  if (softAlone) args << QStringLiteral("soft");
  if (asIs) args << QStringLiteral("as-is");
  QProcess probe;
  probe.start(QStringLiteral(TOVRIN_ARENAS_PROBE), args);
  ProbeRun run;
  if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return run;
  const QStringList out = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(' ');
  // "grew N MB arenas K failed 0"
  if (out.size() == 7 && out[0] == "grew" && out[6] == "0") {
    run.grewMB = out[1].toLong();
    run.arenas = out[4].toInt();
  }
  return run;
}

// The heaps the C library has mapped in process pid for arenas other than the main one: each
// holds 64 MB of address space on a boundary of its size, the start of it usable, the rest
// reserved.
int ThreadArenasOf(qint64 pid) {
  constexpr quint64 kHeap = quint64(64) << 20;
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return -1;
  struct Mapping {
    quint64 begin, end;
    QByteArray perms;
    bool anonymous;
  };
  std::vector<Mapping> all;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 5) continue;
    const QList<QByteArray> range = f[0].split('-');
    all.push_back({range.value(0).toULongLong(nullptr, 16), range.value(1).toULongLong(nullptr, 16), f[1],
                   f[4] == "0" && f.size() == 5});
  }
  int heaps = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].anonymous || all[i].perms != "rw-p" || all[i].begin % kHeap != 0) continue;
    // Usable, then (once the usable part stops) reserved, up to 64 MB exactly.
    size_t j = i;
    bool reserved = false;
    while (j + 1 < all.size() && all[j + 1].begin == all[j].end && all[j + 1].anonymous &&
           all[j].end < all[i].begin + kHeap && (all[j + 1].perms == "---p" || (!reserved && all[j + 1].perms == "rw-p"))) {
      reserved = reserved || all[j + 1].perms == "---p";
      ++j;
    }
    heaps += all[j].end == all[i].begin + kHeap;
  }
  return heaps;
}

}  // namespace

// Eight threads that allocate under a 1 GB limit, on the hard limit or on the soft limit alone
// (ulimit -S -v) under an unlimited hard one: as the C library has it, each takes an arena of
// 64 MB of its own, half the limit; fitted, as the start does under either limit, the arenas
// number no more than ArenasFor of the limit, and they with the threads' stacks take a fraction.
// The probe is built without the sanitizers, so this holds in every build.
TEST(MallocArenas, ThreadsUnderALimitHoldLittleOfItForArenas) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  for (const bool softAlone : {false, true}) {
    SCOPED_TRACE(softAlone ? "soft limit alone" : "hard limit");
    const ProbeRun asIs = EightThreadsUnderAGigabyte(softAlone, true);
    const ProbeRun fitted = EightThreadsUnderAGigabyte(softAlone, false);
    ASSERT_GE(asIs.grewMB, 0);
    ASSERT_GE(fitted.grewMB, 0);
    // The premise: the threads' allocations made arenas of their own.
    EXPECT_EQ(asIs.arenas, 9) << "as it is, the main arena and one a thread";
    EXPECT_EQ(fitted.arenas, AllocatorMode::ArenasFor(kGB));
    EXPECT_GE(asIs.grewMB - fitted.grewMB, 256) << "as it is " << asIs.grewMB << " MB, fitted " << fitted.grewMB << " MB";
  }
}

// The program itself with the demo plan, offscreen, under a 1 GB limit on its address space, on
// the hard limit or on the soft limit alone: it comes up, and its threads (Qt's pool, the picture
// kit's helpers) hold no more arenas beside the main one than ArenasFor allows; without a limit
// they hold more. Only where the program runs on the C library's allocator: the sanitizers' own
// has no arenas, and its reserve of address space alone passes any such limit.
TEST(MallocArenas, TheProgramUnderALimitHoldsItsArenasToIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in the build without the sanitizers, which scripts/test.sh makes beside this one";
#else
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  struct Case {
    const char* what;
    rlim_t soft, hard;
  };
  const rlim_t gb = rlim_t(kGB);
  const Case cases[] = {{"hard limit", gb, gb}, {"soft limit alone", gb, RLIM_INFINITY},
                        {"no limit", RLIM_INFINITY, RLIM_INFINITY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess child;
    child.setChildProcessModifier([c] {
      const rlimit limit{c.soft, c.hard};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    });
    child.setWorkingDirectory(QDir::rootPath());
    child.start(QStringLiteral(TOVRIN_PROGRAM), {QStringLiteral(TOVRIN_MAPS "/Monterey_Bay_demo.tvr")});
    ASSERT_TRUE(child.waitForStarted(30000));
    EventLoopSettled settled{child.processId(), {}, 0};
    const bool up = QTest::qWaitFor([&] { return child.state() != QProcess::Running || settled(); }, 60000);
    const int arenas = child.state() == QProcess::Running ? ThreadArenasOf(child.processId()) : -1;
    child.kill();
    child.waitForFinished(30000);
    ASSERT_TRUE(up && arenas >= 0) << (up ? "ended: " : "did not settle: ") << child.readAllStandardError().toStdString();
    if (c.soft == RLIM_INFINITY) EXPECT_GT(arenas, AllocatorMode::ArenasFor(kGB) - 1) << "its threads allocate";
    else EXPECT_LE(arenas, AllocatorMode::ArenasFor(kGB) - 1);
  }
#endif
}

namespace {
// Whether a block of 8 MB comes from the heap, rather than mapped on its own.
bool BigBlockInHeap() {
  void* block = std::malloc(size_t(8) << 20);
  const bool inHeap = static_cast<char*>(block) < static_cast<char*>(sbrk(0));
  std::free(block);
  return inHeap;
}
}  // namespace

// The allocator's mode is named and set in one place: as started, within a print's stretch and
// back after it; under a limit, for good, with a print's buffers mapped apart as well (run in a
// child: a limit once seen stays seen).
TEST(AllocatorMode, NamesTheModeInForceAndRestoresItAfterAStretch) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in the build without the sanitizers, which scripts/test.sh makes beside this one";
#endif
  using AllocatorMode::Mode;
  constexpr char kChildVar[] = "TOVRIN_ALLOCATOR_MODE_CHILD";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    QProcess child;
    ASSERT_TRUE(RunCaseAsChild(kChildVar, "AllocatorMode.NamesTheModeInForceAndRestoresItAfterAStretch", child));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }
  ASSERT_EQ(AllocatorMode::Current(), Mode::AsStarted);
  {
    const AllocatorMode::Scope printing(Mode::WhilePrinting);
    EXPECT_EQ(AllocatorMode::Current(), Mode::WhilePrinting);
    EXPECT_TRUE(BigBlockInHeap()) << "a page's buffer kept in the heap";
  }
  EXPECT_EQ(AllocatorMode::Current(), Mode::AsStarted);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit limit = before;
  limit.rlim_cur = rlim_t(1) << 46;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  EXPECT_TRUE(AllocatorMode::Limited());
  EXPECT_EQ(AllocatorMode::Current(), Mode::UnderALimit);
  EXPECT_FALSE(BigBlockInHeap()) << "mapped apart under a limit";
  {
    const AllocatorMode::Scope printing(Mode::WhilePrinting);
    EXPECT_EQ(AllocatorMode::Current(), Mode::UnderALimit);
    EXPECT_FALSE(BigBlockInHeap()) << "a print's buffers mapped apart under a limit";
  }
  EXPECT_EQ(AllocatorMode::Current(), Mode::UnderALimit);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  EXPECT_TRUE(AllocatorMode::Limited()) << "once seen, for good";
  EXPECT_FALSE(BigBlockInHeap());
}
