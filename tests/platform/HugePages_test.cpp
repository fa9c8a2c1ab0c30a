// Starting again with the C library's huge-page setting: in place, once, keeping what the
// environment already says, and not at all where the system or the user says otherwise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/SystemMemory.h"

namespace {

constexpr char kChild[] = "TOVRIN_HUGEPAGES_CHILD";

// The child's side: says who it is and what it has, asks to start again, says it ran on.
void Child() {
  std::printf("start %d [%s]\n", int(getpid()), std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "");
  std::fflush(stdout);
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
  std::vector<std::string> args;
  for (const QByteArray& a : cmdline.readAll().split('\0'))
    if (!a.isEmpty()) args.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  SystemMemory::StartWithHugePageAllocations(argv.data());
  std::printf("ran on [%s]\n", std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "");
  std::fflush(stdout);
}

QStringList RunChild(const char* tunables) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
  env.remove(QStringLiteral("GLIBC_TUNABLES"));
  if (tunables) env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(tunables));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HugePageAllocations.*")});
  EXPECT_TRUE(child.waitForFinished(60000));
  QStringList lines;
  for (const QByteArray& l : child.readAllStandardOutput().split('\n'))
    if (l.startsWith("start ") || l.startsWith("ran on ")) lines << QString::fromLatin1(l);
  return lines;
}

}  // namespace

TEST(HugePageAllocations, StartsAgainInPlaceOnceKeepingTheEnvironment) {
  if (qEnvironmentVariableIsSet(kChild)) return Child();
  QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  const bool onRequest = mode.open(QIODevice::ReadOnly) && mode.readAll().contains("[madvise]");
  struct Case {
    const char* given;     // GLIBC_TUNABLES before; null: not set
    const char* after;     // what the program runs on
    bool again;            // started again
  };
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1", true},
      {"glibc.malloc.check=0", "glibc.malloc.check=0:glibc.malloc.hugetlb=1", true},
      {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0", false},  // the user's choice stays
  };
  for (const Case& c : cases) {
    const QStringList lines = RunChild(c.given);
    const bool again = c.again && onRequest;
    const QString given = QString::fromLatin1(c.given ? c.given : "");
    const QString after = again ? QString::fromLatin1(c.after) : given;
    ASSERT_EQ(lines.size(), again ? 3 : 2) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].endsWith("[" + given + "]")) << lines[0].toStdString();
    if (again) {
      // The same process: the same id, now with the setting.
      EXPECT_EQ(lines[1].section(' ', 1, 1), lines[0].section(' ', 1, 1));
      EXPECT_TRUE(lines[1].endsWith("[" + after + "]")) << lines[1].toStdString();
    }
    EXPECT_EQ(lines.last(), "ran on [" + after + "]");
  }
}
