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

TEST(HelperFailures, AJobThatRunsOutOnAHelperThrowsFromItsWait) {
  PictureMemory::Background job([] { throw std::bad_alloc(); });
  EXPECT_THROW(job.Wait(), std::bad_alloc);
}
