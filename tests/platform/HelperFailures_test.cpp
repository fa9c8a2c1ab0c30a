// Work of the picture kit's helper threads that runs out of memory (Qt's painter throws
// std::bad_alloc while drawing a waypoint's label) reaches the thread that asked for the work,
// where the command's own handling takes it: an exception on a helper would end the program.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "platform/PictureMemory.h"

namespace {

// Waits, up to ten seconds, until `flag` is set: long enough for a helper to start on a busy
// machine, and not forever where none can be made.
bool WaitFor(std::mutex& mutex, std::condition_variable& changed, const bool& flag) {
  std::unique_lock<std::mutex> lock(mutex);
  return changed.wait_for(lock, std::chrono::seconds(10), [&] { return flag; });
}

}  // namespace

TEST(HelperFailures, ASliceThatRunsOutOnAHelperEndsTheWorkAndThrowsOnTheCaller) {
  if (PictureMemory::Cores() < 2) GTEST_SKIP() << "one core: the caller does all the work";
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool helperFailed = false;
  bool thrown = false;
  try {
    PictureMemory::Spread(64, 1, 2, [&](int, int) {
      if (std::this_thread::get_id() != caller) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (helperFailed) return;
          helperFailed = true;
        }
        changed.notify_all();
        throw std::bad_alloc();
      }
      // The caller holds its first slice until the helper has failed in one of its own.
      WaitFor(mutex, changed, helperFailed);
    });
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  ASSERT_TRUE(helperFailed) << "a helper took a slice";
  EXPECT_TRUE(thrown) << "the failure reaches the caller";
}

// The failure ends the work: once a slice has thrown, no slice is handed out, so that a command
// that ran out of memory stops there rather than after every slice left has run out too. With
// one helper, the caller holds its first slice, if the helper's failure leaves it one, until
// the helper has failed in its own and gone back to wait for work: a job queued behind its
// slice runs only then.
TEST(HelperFailures, NoSliceIsHandedOutOnceOneThrew) {
  if (PictureMemory::Cores() < 2) GTEST_SKIP() << "one core: the caller does all the work";
  PictureMemory::LimitHelpers(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool helperFailed = false;
  int onCaller = 0, onHelper = 0;
  bool thrown = false;
  try {
    PictureMemory::Spread(64, 1, 2, [&](int, int) {
      if (std::this_thread::get_id() != caller) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          ++onHelper;
          helperFailed = true;
        }
        changed.notify_all();
        throw std::bad_alloc();
      }
      if (++onCaller > 1) return;
      if (!WaitFor(mutex, changed, helperFailed)) return;
      PictureMemory::Background behind([] {});
      behind.Wait();
    });
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  PictureMemory::LimitHelpers(std::nullopt);
  if (!helperFailed) GTEST_SKIP() << "no helper could be made";
  EXPECT_TRUE(thrown) << "the failure reaches the caller";
  EXPECT_EQ(onHelper, 1) << "the helper's work ended with its slice";
  EXPECT_LE(onCaller, 1) << "the caller took no slice after the failure";
}

TEST(HelperFailures, AJobThatRunsOutOnAHelperThrowsFromItsWait) {
  PictureMemory::Background job([] { throw std::bad_alloc(); });
  EXPECT_THROW(job.Wait(), std::bad_alloc);
}
