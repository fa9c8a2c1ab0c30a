#pragma once
// Some paths end the process (an unhandled error) or need the real application object;
// their tests start this test executable again as a child with a marker variable set.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

// Starts the child with `var` set and waits for it; false when it did not finish in time.
inline bool RunSelfAsChild(const char* var, QProcess& child) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(var), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  return child.waitForFinished(60000);
}

// Starts this test executable again running only the cases of filter, with var set and the
// variables of extra added, and returns at once: children of a table may run side by side.
inline void StartCaseAsChild(const char* var, const QString& filter, QProcess& child,
                             const QProcessEnvironment& extra = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(var), QStringLiteral("1"));
  for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
}

// StartCaseAsChild, then waits for the child; false when it did not finish in time. The case
// tells by var that it is the child.
inline bool RunCaseAsChild(const char* var, const QString& filter, QProcess& child,
                           const QProcessEnvironment& extra = {}, int msecs = 120000) {
  StartCaseAsChild(var, filter, child, extra);
  return child.waitForFinished(msecs);
}

// The variables a child run under a limit on its address space needs beside its parent's: under
// AddressSanitizer an allocation that fails returns null, as the C library's does, instead of
// ending the process, and freed memory goes back at once rather than into the sanitizer's
// quarantine. The C library keeps one arena for all threads, as the program has it under a limit
// of a gigabyte or so (SystemMemory::FitArenasToAddressSpace): a thread's first allocation would
// otherwise reserve an arena of 64 MB out of the room a case leaves, when the timing has it so.
inline QProcessEnvironment UnderMemoryLimit() {
  QProcessEnvironment extra;
  const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
  extra.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                                   QStringLiteral("allocator_may_return_null=1:quarantine_size_mb=0"));
  const QString tunables = qEnvironmentVariable("GLIBC_TUNABLES");
  extra.insert(QStringLiteral("GLIBC_TUNABLES"), (tunables.isEmpty() ? QString() : tunables + QLatin1Char(':')) +
                                                     QStringLiteral("glibc.malloc.arena_max=1"));
  return extra;
}

// Makes child start under a limit on its address space, as under a user's ulimit -v, but one that
// nothing reaches: the program keeps to its ways under a limit from its start, and each case
// narrows the limit where it needs to (AddressSpaceLimit). AddressSanitizer cannot start under a
// limit (it reserves its shadow memory first): there the child starts without one.
inline void StartUnderAddressSpaceLimit(QProcess& child) {
#if defined(__SANITIZE_ADDRESS__)
  Q_UNUSED(child);
#else
  child.setChildProcessModifier([] {
    const rlimit limit{rlim_t(1) << 46, RLIM_INFINITY};  // 64 TB
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  });
#endif
}

// Makes child run as a user of its own that may have at most tasks threads in all, the child's
// first among them. The system counts a user's threads over all its processes, so each child
// gets a user id that nothing else runs as. False, with child left as it was, unless the tests
// run as root (as they do here and in CI).
inline bool LimitThreadsOfChild(QProcess& child, int tasks) {
  if (geteuid() != 0) return false;
  static std::atomic<unsigned> children{0};
  const uid_t id = uid_t(2000000000u + (unsigned(getpid()) << 4) + (children++ & 15u));
  child.setChildProcessModifier([id, tasks] {
    const rlimit limit{rlim_t(tasks), rlim_t(tasks)};
    if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setrlimit(RLIMIT_NPROC, &limit) != 0 || setuid(id) != 0)
      _exit(126);
  });
  return true;
}

// Whether the main thread of the program run as process pid waits in its event loop, and did a second before, having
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
