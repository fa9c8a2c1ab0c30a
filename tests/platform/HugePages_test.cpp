// Starting again with the C library's huge-page setting: in place and once, only where this very
// program runs again (not the dynamic loader, not valgrind, not in secure mode), keeping the
// user's own choice, and running on with the environment the user gave.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <dlfcn.h>
#include <string>
#include <sys/auxv.h>
#include <vector>

#include "platform/HugePageStart.h"
#include "support/ChildProcess.h"

namespace {

using Environment = std::vector<std::string>;
using HugePageStart::kStartedAgain;

constexpr char kMadvise[] = "always [madvise] never\n";

Environment Sorted(Environment e) {
  std::sort(e.begin(), e.end());
  return e;
}

std::string Join(const Environment& e) {
  std::string s;
  for (const std::string& v : e) s += v + " | ";
  return s;
}

bool SystemGivesHugePagesOnRequest() {
  QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  return mode.open(QIODevice::ReadOnly) && mode.readAll().contains("[madvise]");
}

// valgrind running a program as it is, saying nothing, and without the debugger's pipes, which a
// run that is stopped would leave in the temporary folder.
QStringList ValgrindQuietly() {
  return {QStringLiteral("--tool=none"), QStringLiteral("-q"), QStringLiteral("--vgdb=no")};
}

// The dynamic loader that started this test, as a program can be started through it.
QString Loader() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(getauxval(AT_BASE)), &info) || !info.dli_fname) return {};
  return QString::fromLocal8Bit(info.dli_fname);
}

// The test's environment without the setting or the mark, with the given GLIBC_TUNABLES.
QProcessEnvironment ChildEnvironment(const char* tunables) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("GLIBC_TUNABLES"));
  env.remove(QString::fromLatin1(kStartedAgain));
  if (tunables) env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(tunables));
  return env;
}

struct ProbeRun {
  QStringList starts;  // one line for each start, in order
  QString ranOn;       // what it ran on after the start-up
  int exitCode = -1;
};

// Runs the start-up probe as `program args…` (the probe, the loader, valgrind) with the huge page
// mode pretended to be "madvise", so that every machine tries the running again.
ProbeRun RunProbe(const char* tunables, const QString& program, const QStringList& args = {}) {
  QProcessEnvironment env = ChildEnvironment(tunables);
  env.insert(QStringLiteral("TOVRIN_PROBE_HUGEPAGE_MODE"), QString::fromLatin1(kMadvise));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(program, args + QStringList{QStringLiteral(TOVRIN_PROBE)});
  EXPECT_TRUE(child.waitForFinished(60000)) << program.toStdString();
  ProbeRun run;
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  for (const QByteArray& l : child.readAllStandardOutput().split('\n')) {
    if (l.startsWith("start ")) run.starts << QString::fromLatin1(l);
    else if (l.startsWith("ran on ")) run.ranOn = QString::fromLatin1(l);
  }
  return run;
}

QString Pid(const QString& line, int word) { return line.section(' ', word, word); }

}  // namespace

TEST(HugePageStart, DecidesFromEnvironmentSecureFlagExecutableAndMode) {
  const Environment base = {"HOME=/home/pilot", "PATH=/usr/bin"};
  const auto with = [&](std::initializer_list<std::string> more) {
    Environment e = base;
    e.insert(e.end(), more);
    return e;
  };
  const std::string mark = std::string(kStartedAgain) + '=';
  const std::string as = std::string(HugePageStart::kStartedAs) + '=';
  struct Case {
    const char* what;
    Environment given;
    bool secure;
    bool own;
    const char* mode;
    bool again;
    Environment after;  // the new start's environment, or the one to run on
    std::string name;   // the name the start that runs again takes back
    const char* startName = nullptr;  // the process's name now; null: as the system names it
  };
  // Each start is named "tovrin" by the system, as the program is (or "exe", as the start that
  // ran /proc/self/exe again is).
  const Case cases[] = {
      {"first start", base, false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "tovrin"}), ""},
      {"first start, other tunables", with({"GLIBC_TUNABLES=glibc.malloc.check=0"}), false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES=glibc.malloc.check=0",
             "GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=1", as + "tovrin"}),
       ""},
      {"first start, empty tunables", with({"GLIBC_TUNABLES="}), false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES=", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "tovrin"}), ""},
      {"first start, a name given before", with({as + "other"}), false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "tovrin"}), ""},
      {"first start of a process that has no name", base, false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}), "", ""},
      {"first start under another name", base, false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "planner"}), "", "planner"},
      {"first start, a setting whose name only begins like ours", with({"GLIBC_TUNABLES=glibc.malloc.hugetlbx=0"}),
       false, true, kMadvise, true,
       with({mark + "GLIBC_TUNABLES=glibc.malloc.hugetlbx=0",
             "GLIBC_TUNABLES=glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1", as + "tovrin"}),
       ""},
      {"started again", with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "tovrin"}),
       false, true, kMadvise, false, base, "tovrin"},
      {"started again, other tunables",
       with({mark + "GLIBC_TUNABLES=glibc.malloc.check=0",
             "GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=1", as + "tovrin"}),
       false, true, kMadvise, false, with({"GLIBC_TUNABLES=glibc.malloc.check=0"}), "tovrin"},
      {"started again, empty tunables",
       with({mark + "GLIBC_TUNABLES=", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1", as + "tovrin"}), false, true,
       kMadvise, false, with({"GLIBC_TUNABLES="}), "tovrin"},
      {"started again by a start without a name", with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}),
       false, true, kMadvise, false, base, ""},
      {"mark of unknown form", with({mark + "1", "GLIBC_TUNABLES=glibc.malloc.check=0", as + "other"}), false, true,
       kMadvise, false, with({"GLIBC_TUNABLES=glibc.malloc.check=0"}), ""},
      // The C library has removed the setting from a secure start: it must not ask again.
      {"secure start", base, true, true, kMadvise, false, base, ""},
      {"secure start with a mark",
       with({mark + "GLIBC_TUNABLES", "GLIBC_TUNABLES=glibc.rtld.nns=2", as + "other"}), true, true, kMadvise,
       false, with({"GLIBC_TUNABLES=glibc.rtld.nns=2"}), ""},
      {"setting given off", with({"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}), false, true, kMadvise, false,
       with({"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}), ""},
      {"setting given among others", with({"GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=2"}), false,
       true, kMadvise, false, with({"GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=2"}), ""},
      {"setting given first of others", with({"GLIBC_TUNABLES=glibc.malloc.hugetlb=0:glibc.malloc.check=0"}), false,
       true, kMadvise, false, with({"GLIBC_TUNABLES=glibc.malloc.hugetlb=0:glibc.malloc.check=0"}), ""},
      {"loader or valgrind as the executable", base, false, false, kMadvise, false, base, ""},
      {"huge pages always", base, false, true, "[always] madvise never\n", false, base, ""},
      {"huge pages never", base, false, true, "always madvise [never]\n", false, base, ""},
      {"no huge pages at all", base, false, true, "", false, base, ""},
  };
  for (const Case& c : cases) {
    const bool marked = std::any_of(c.given.begin(), c.given.end(),
                                    [&](const std::string& e) { return e.starts_with(mark); });
    const HugePageStart::Decision start = HugePageStart::Decide(c.given, c.secure, c.own, c.mode,
                                                                c.startName ? c.startName : marked ? "exe" : "tovrin");
    EXPECT_EQ(start.again, c.again) << c.what;
    EXPECT_EQ(Sorted(start.environment), Sorted(c.after)) << c.what << ": " << Join(start.environment);
    EXPECT_EQ(start.name, c.name) << c.what;
  }
}

// The probe runs again in place once, the C library takes the setting, and the program then has
// (and so hands on) the environment the user gave.
TEST(HugePageStart, RunsAgainInPlaceOnceAndRunsOnWithTheUsersEnvironment) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const QString huge = SystemGivesHugePagesOnRequest() ? "yes" : "no";
  const QString mark = QString::fromLatin1(kStartedAgain);
  const QString kStartedAs = QString::fromLatin1(HugePageStart::kStartedAs);
  const QString probeName = QFileInfo(QStringLiteral(TOVRIN_PROBE)).fileName().left(15);  // the system's limit
  struct Case {
    const char* given;  // GLIBC_TUNABLES; null: not set
    const char* again;  // GLIBC_TUNABLES of the second start; null: no second start
    QString huge;       // whether big allocations come in huge pages
  };
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1", huge},
      {"glibc.malloc.check=0", "glibc.malloc.check=0:glibc.malloc.hugetlb=1", huge},
      {"glibc.malloc.hugetlb=0", nullptr, "no"},  // the user's choice stays
      {"glibc.malloc.hugetlb=1", nullptr, huge},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunProbe(c.given, QStringLiteral(TOVRIN_PROBE));
    const QString given = c.given ? QString::fromLatin1(c.given) : "(unset)";
    const QString unmarked = "GLIBC_TUNABLES=" + given + " " + mark + "=(unset)";
    SCOPED_TRACE(given.toStdString() + ": " + run.starts.join(" | ").toStdString());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.starts.size(), c.again ? 2 : 1);
    EXPECT_TRUE(run.starts[0].endsWith(unmarked)) << run.starts[0].toStdString();
    if (c.again) {
      // The same process, with the setting and the mark.
      EXPECT_EQ(Pid(run.starts[1], 1).toStdString(), Pid(run.starts[0], 1).toStdString());
      EXPECT_TRUE(run.starts[1].endsWith(QStringLiteral("GLIBC_TUNABLES=%1 %2=GLIBC_TUNABLES%3")
                                             .arg(QString::fromLatin1(c.again), mark,
                                                  c.given ? "=" + given : QString())))
          << run.starts[1].toStdString();
    }
    // Under the name it was started with, and without the name's mark.
    EXPECT_EQ(run.ranOn.toStdString(), ("ran on " + Pid(run.starts[0], 1) + " " + unmarked + " huge=" + c.huge + " " +
                                        kStartedAs + "=(unset) name=" + probeName)
                                           .toStdString());
  }
}

// The start that runs again takes back the name the system gave the first: the name of the file
// it was started by (a link of another name among them), not the name of the file the link leads
// to, and not the first word of its command line.
TEST(HugePageStart, RunsAgainUnderTheNameItWasStartedBy) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString link = folder.filePath(QStringLiteral("soaring"));
  ASSERT_TRUE(QFile::link(QStringLiteral(TOVRIN_PROBE), link));
  const QString probeName = QFileInfo(QStringLiteral(TOVRIN_PROBE)).fileName().left(15);  // the system's limit
  const struct {
    const char* what;
    QString program;
    QStringList args;  // the probe's path follows them
    QString name;
  } ways[] = {
      {"through a link of another name", link, {}, QStringLiteral("soaring")},
      {"with another first word", QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("exec -a glider \"$0\"")},
       probeName},
  };
  for (const auto& way : ways) {
    const ProbeRun run = RunProbe(nullptr, way.program, way.args);
    SCOPED_TRACE(std::string(way.what) + ": " + run.starts.join(" | ").toStdString());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.starts.size(), 2) << "ran again";
    EXPECT_TRUE(run.ranOn.endsWith(" name=" + way.name)) << run.ranOn.toStdString();
  }
}

// Through the loader /proc/self/exe is the loader, under valgrind the tool: running it again
// would start something else. The probe runs once, without the setting.
TEST(HugePageStart, ThroughTheLoaderOrUnderValgrindRunsOnceWithoutTheSetting) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const QString loader = Loader();
  ASSERT_FALSE(loader.isEmpty());
  const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
  ASSERT_FALSE(valgrind.isEmpty()) << "valgrind is not installed (scripts/deps.sh installs it)";
  const std::pair<QString, QStringList> ways[] = {
      {loader, {}},
      {valgrind, ValgrindQuietly()},
  };
  for (const auto& [program, args] : ways) {
    const ProbeRun run = RunProbe(nullptr, program, args);
    SCOPED_TRACE(program.toStdString() + ": " + run.starts.join(" | ").toStdString());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.starts.size(), 1);
    // Under the loader's or the tool's name.
    EXPECT_EQ(run.ranOn.section(QStringLiteral(" name="), 0, 0).toStdString(),
              ("ran on " + Pid(run.starts[0], 1) + " GLIBC_TUNABLES=(unset) " + QString::fromLatin1(kStartedAgain) +
               "=(unset) huge=no " + QString::fromLatin1(HugePageStart::kStartedAs) + "=(unset)")
                  .toStdString());
  }
}

// The program itself, with the demo plan: started directly it runs again once (where the system
// gives huge pages on request) and keeps its name, through the loader or under valgrind it comes
// up as it is.
TEST(ProgramStart, ComesUpOnceDirectlyThroughTheLoaderAndUnderValgrind) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const QString program = QStringLiteral(TOVRIN_PROGRAM);
  const QString plan = QStringLiteral(TOVRIN_MAPS "/Monterey_Bay_demo.tvr");
  const QString loader = Loader();
  ASSERT_FALSE(loader.isEmpty());
  struct Way {
    const char* what;
    QString program;
    QStringList args;
  };
  std::vector<Way> ways = {{"directly", program, {plan}}, {"through the loader", loader, {program, plan}}};
#if defined(__SANITIZE_ADDRESS__)
  std::printf("Under valgrind: not with this build, whose sanitizers valgrind cannot run; the build without "
              "them, which scripts/test.sh makes beside this one, runs the program under valgrind\n");
#else
  const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
  ASSERT_FALSE(valgrind.isEmpty()) << "valgrind is not installed (scripts/deps.sh installs it)";
  ways.push_back({"under valgrind", valgrind, ValgrindQuietly() << program << plan});
#endif
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    QProcess child;
    child.setProcessEnvironment(ChildEnvironment(nullptr));
    child.start(way.program, way.args);
    ASSERT_TRUE(child.waitForStarted(30000));
    const QString proc = QStringLiteral("/proc/%1/").arg(child.processId());
    // Up: the application object has made its platform, past the start-up decision.
    const auto up = [&] {
      QFile maps(proc + "maps");
      return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libqoffscreen.so");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() != QProcess::Running || up(); }, 90000));
    QFile started(proc + "environ");  // as the running program was last started
    const QList<QByteArray> env = started.open(QIODevice::ReadOnly) ? started.readAll().split('\0') : QList<QByteArray>{};
    const bool marked = std::any_of(env.begin(), env.end(),
                                    [](const QByteArray& e) { return e.startsWith(QByteArray(kStartedAgain) + '='); });
    if (child.state() != QProcess::Running) {
      ADD_FAILURE() << "ended with " << child.exitCode() << ": " << child.readAllStandardError().toStdString();
      continue;
    }
    // Started directly it keeps its own name, run again or not: ps, top, pidof and killall go by it.
    QFile comm(proc + "comm");
    const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    child.kill();
    child.waitForFinished(30000);
    EXPECT_EQ(marked, way.what == std::string("directly") && SystemGivesHugePagesOnRequest());
    if (way.what == std::string("directly")) EXPECT_EQ(name.toStdString(), "tovrin");
  }
}
