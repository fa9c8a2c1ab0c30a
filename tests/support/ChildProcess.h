#pragma once
// Some paths end the process (an unhandled error) or need the real application object;
// their tests start this test executable again as a child with a marker variable set.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The test program's whole run (Whole.<program>: all its cases in one process, in an order of its
// own) is there to show a case that leans on what another left behind in the process. A case
// whose work is all in a child adds nothing to it: the child runs the case alone, whatever ran
// before it, and the case's own run has run that child already. Such a case starts with
//   if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
// tests/CMakeLists.txt sets the variable for the whole runs alone, and registers a whole run only
// for a program with two cases or more that run in it. The test main reads the variable as the
// program starts and takes it out of the environment, so that no child takes itself for a whole
// run, and fails a whole run in which no case ran.
bool WholeRun();
inline constexpr char kRunsInItsChild[] = "its work runs in a child, which the case's own run has run";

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
  // A child LimitThreadsOfChild made runs the copy of this executable it set.
  child.start(child.program().isEmpty() ? QCoreApplication::applicationFilePath() : child.program(),
              {QStringLiteral("--gtest_filter=") + filter});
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
// of a gigabyte or so (AllocatorMode::Start): a thread's first allocation would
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

// The user ids LimitThreadsOfChild gives its children begin here.
inline constexpr uid_t kFirstChildUser = 2000000000u;

// Whether every user may enter the folder path and each folder above it.
inline bool EveryUserEnters(const QString& path) {
  QString folder = QFileInfo(path).canonicalFilePath();
  if (folder.isEmpty()) return false;
  for (;;) {
    struct stat st{};
    if (stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    if (QDir(folder).isRoot()) return true;
    folder = QFileInfo(folder).path();
  }
}

// A folder for what a child run as a user of its own (LimitThreadsOfChild) starts and reads: the
// checkout and its build may lie inside a folder that only their owner enters, as root's home
// does. Every user may enter it, but not list or change it. Made under the temporary folder, or
// under /tmp where that is private to its owner, at the first call; removed as the process ends.
inline QString FolderForEveryUser() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    const QString under = EveryUserEnters(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
    auto made = std::make_unique<QTemporaryDir>(QDir(under).filePath(QStringLiteral("tovrin-child-XXXXXX")));
    if (made->isValid()) chmod(QFile::encodeName(made->path()).constData(), 0711);
    return made;
  }();
  return folder->isValid() ? folder->path() : QString();
}

// A copy of from (a file, or a folder with all it holds) in FolderForEveryUser() under name, made
// once per process: every user may read it, and run a file its owner may run. The copy's path;
// empty when it could not be made.
inline QString CopyForEveryUser(const QString& from, const QString& name) {
  static std::map<QString, QString> made;
  if (const auto it = made.find(name); it != made.end()) return it->second;
  const QString folder = FolderForEveryUser();
  if (folder.isEmpty()) return {};
  const QString to = QDir(folder).filePath(name);
  const auto copy = [](const QString& file, const QString& as) {
    const bool runs = QFileInfo(file).permissions() & QFile::ExeOwner;
    return QFile::copy(file, as) && chmod(QFile::encodeName(as).constData(), runs ? 0755 : 0644) == 0;
  };
  bool copied = true;
  if (QFileInfo(from).isDir()) {
    copied = QDir().mkpath(to) && chmod(QFile::encodeName(to).constData(), 0755) == 0;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (copied && it.hasNext()) {
      const QString file = it.next();
      const QString as = QDir(to).filePath(QDir(from).relativeFilePath(file));
      copied = it.fileInfo().isDir() ? QDir().mkpath(as) && chmod(QFile::encodeName(as).constData(), 0755) == 0
                                     : copy(file, as);
    }
  } else {
    copied = copy(from, to);
  }
  if (!copied) qWarning("could not copy %s to %s for every user", qPrintable(from), qPrintable(to));
  return made[name] = copied ? to : QString();
}

// The maps folder where a child run as a user of its own reaches it: the copy beside the copy of
// the test executable it runs from; in that child, the same.
inline QString MapsForEveryUser() {
  if (geteuid() >= kFirstChildUser) return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("maps"));
  return CopyForEveryUser(QStringLiteral(TOVRIN_MAPS), QStringLiteral("maps"));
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
// gets a user id that nothing else runs as. That user may not reach the build or the checkout:
// started by StartCaseAsChild, the child runs a copy of this executable with the maps folder
// beside it (MapsForEveryUser), in the folder of the copies. False, with child left as it was,
// unless the tests run as root (as they do here and in CI).
inline bool LimitThreadsOfChild(QProcess& child, int tasks) {
  if (geteuid() != 0) return false;
  static std::atomic<unsigned> children{0};
  const uid_t id = uid_t(kFirstChildUser + (unsigned(getpid()) << 4) + (children++ & 15u));
  child.setProgram(CopyForEveryUser(QCoreApplication::applicationFilePath(),
                                    QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
  MapsForEveryUser();
  child.setWorkingDirectory(FolderForEveryUser());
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
