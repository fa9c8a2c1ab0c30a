// The headroom: the room kept for Qt's own code and for the message that memory ran out. Where an
// allocation fails once the program serves failed allocations, it is made in the headroom's
// room, and where none is left the program ends with its words, never by a signal; a message box
// is built in the room let go for it.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <vector>

#include "platform/Headroom.h"
#include "support/ChildProcess.h"
#include "support/ProcessMemory.h"

namespace {

constexpr char kChildVar[] = "TOVRIN_HEADROOM_CHILD";
constexpr size_t kSmall = size_t(256) << 10;  // past the heap's free room, short of a picture

// Takes every byte of address space the limit leaves, in mappings of its own: neither the heap
// nor a new mapping can grow after. What was taken stays taken: the child ends soon after.
void TakeTheRest() {
  for (size_t size = size_t(64) << 20; size >= 4096; size /= 2)
    while (mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) != MAP_FAILED) {
    }
}

// What the parent reads of a child that ran the case of filter.
struct Ended {
  bool normal = false;
  int status = -1;
  QString out, err;
};
Ended RunChild(const QString& filter) {
  QProcess child;
  EXPECT_TRUE(RunCaseAsChild(kChildVar, filter, child, UnderMemoryLimit()));
  return {child.exitStatus() == QProcess::NormalExit, child.exitCode(),
          QString::fromUtf8(child.readAllStandardOutput()), QString::fromUtf8(child.readAllStandardError())};
}

bool ServesHere() {
#if defined(__SANITIZE_ADDRESS__)
  return false;  // the sanitizer's allocator stands in for the C library's
#else
  return true;
#endif
}

}  // namespace

// A small allocation that fails once everything else is taken is made in the headroom's room
// (a message box's window, a glyph), and the program hears of it; one bigger than the room could
// hold comes back empty for its maker to cope with, the room kept.
TEST(Headroom, AnAllocationThatFailsIsMadeInItsRoom) {
  if (!ServesHere()) GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    const Ended e = RunChild(QStringLiteral("Headroom.AnAllocationThatFailsIsMadeInItsRoom"));
    EXPECT_TRUE(e.normal) << e.err.toStdString();
    EXPECT_EQ(e.status, 0) << e.out.toStdString() << e.err.toStdString();
    EXPECT_TRUE(e.out.contains("SERVED")) << e.out.toStdString();
    return;
  }
  ASSERT_TRUE(Headroom::Hold());
  Headroom::ServeFailedAllocations();
  Headroom::Taken();
  const AddressSpaceLimit limit(0);
  ASSERT_TRUE(limit.ok);
  TakeTheRest();
  void* picture = std::malloc(size_t(Headroom::kBytes) * 2);
  EXPECT_EQ(picture, nullptr);
  EXPECT_TRUE(Headroom::Held()) << "not spent on a picture it could not hold";
  EXPECT_FALSE(Headroom::Taken());
  void* p = std::malloc(kSmall);
  ASSERT_NE(p, nullptr);
  static_cast<char*>(p)[kSmall - 1] = 1;
  EXPECT_FALSE(Headroom::Held());
  EXPECT_TRUE(Headroom::Taken()) << "the program hears that its room was taken";
  EXPECT_FALSE(Headroom::Taken()) << "once";
  EXPECT_FALSE(Headroom::Hold()) << "no room for it again until some is made";
  std::free(p);
  if (!HasFailure()) std::printf("SERVED\n");
  std::fflush(stdout);
  std::_Exit(HasFailure() ? 1 : 0);  // what was taken is not given back: the end is here
}

// Where no room is held any more, a small allocation that fails ends the program at once with
// its words: the message it was showing, and that it has to close, and a status of its own.
TEST(Headroom, WithNoRoomLeftTheProgramEndsWithItsWords) {
  if (!ServesHere()) GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    const Ended e = RunChild(QStringLiteral("Headroom.WithNoRoomLeftTheProgramEndsWithItsWords"));
    EXPECT_TRUE(e.normal) << "by a signal: " << e.err.toStdString();
    EXPECT_EQ(e.status, Headroom::kEndedExitCode) << e.out.toStdString() << e.err.toStdString();
    EXPECT_TRUE(e.err.contains(QString::fromUtf8("There is not enough memory to finish “Zoom In”.\n"
                                                 "Tovrin has run out of memory and has to close.\n")))
        << e.err.toStdString();
    EXPECT_FALSE(e.out.contains("GOT")) << "the allocation came back: " << e.out.toStdString();
    return;
  }
  Headroom::LetGo();
  Headroom::ServeFailedAllocations();
  Headroom::LastWords(QString::fromUtf8("There is not enough memory to finish “Zoom In”."));
  const AddressSpaceLimit limit(0);
  ASSERT_TRUE(limit.ok);
  TakeTheRest();
  void* p = std::malloc(kSmall);
  std::printf("GOT %p\n", p);
  std::fflush(stdout);
  std::_Exit(0);
}

// A message box is built in the room let go for it: while it is lent no command takes it back,
// and it is held again once the outermost window built in it has gone.
TEST(Headroom, IsLentToAMessageUntilItCloses) {
  ASSERT_TRUE(Headroom::Hold());
  {
    const Headroom::Lend outer;
    EXPECT_FALSE(Headroom::Held());
    {
      const Headroom::Lend inner;
      EXPECT_FALSE(Headroom::Hold()) << "kept free for the window";
    }
    EXPECT_FALSE(Headroom::Held()) << "the outer window is still up";
    EXPECT_TRUE(Headroom::Lent());
  }
  EXPECT_FALSE(Headroom::Lent());
  EXPECT_TRUE(Headroom::Held());
  Headroom::LetGo();
}
