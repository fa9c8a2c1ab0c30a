// Under a limit on the address space, the C library's allocator holds no more of it for the
// threads' arenas than an eighth of the limit; without a limit it is left as it is.
#include <gtest/gtest.h>

#include <QProcess>

#include "platform/MallocArenas.h"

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
  for (const auto& c : cases) EXPECT_EQ(SystemMemory::ArenasFor(c.limit), c.arenas) << c.limit;
}

namespace {
// How many megabytes of address space eight threads that allocate took in the probe, under a
// limit of what it held and a gigabyte; -1 when it did not say.
long GrowthOfEightThreads(const QStringList& extra) {
  QProcess probe;
  probe.start(QStringLiteral(TOVRIN_ARENAS_PROBE), QStringList{QStringLiteral("1024")} + extra);
  if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return -1;
  const QString out = QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
  return out.startsWith(QStringLiteral("grew ")) ? out.section(' ', 1, 1).toLong() : -1;
}
}  // namespace

// Eight threads that allocate under a 1 GB limit: as the C library has it, each takes an arena of
// 64 MB of its own, half the limit; fitted, one arena more at most besides their stacks.
TEST(MallocArenas, ThreadsUnderALimitHoldLittleOfItForArenas) {
  const long asIs = GrowthOfEightThreads({QStringLiteral("as-is")});
  const long fitted = GrowthOfEightThreads({});
  ASSERT_GE(asIs, 0);
  ASSERT_GE(fitted, 0);
  EXPECT_GE(asIs - fitted, 256) << "as it is " << asIs << " MB, fitted " << fitted << " MB";
}
