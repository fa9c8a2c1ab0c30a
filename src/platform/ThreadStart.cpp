#include "platform/ThreadStart.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/PictureKit.h"

namespace SystemThreads {
namespace {

// The threads Qt makes itself once the application object is there: the window system's event
// reader and the session bus's. Qt waits for each of them to answer.
constexpr int kQtsOwn = 2;
// Room kept for threads Qt makes when asked, such as the file dialog's reader of folders.
constexpr int kLater = 2;

// The threads of this process as the system counts them, or -1 where it does not say.
int ThreadsNow() {
#if defined(__linux__)
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return -1;
  int threads = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "Threads: %d", &threads) == 1) break;
  std::fclose(status);
  return threads;
#else
  return -1;
#endif
}

// Threads held until it opens.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex);
    opened.wait(lock, [this] { return open; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
};

// How many more threads the system gives this process now, counted up to most: each is made
// and held until the count is done, the way a failed one says so (unlike the pool's). All are
// gone again, from the system's count as well, when this returns.
int Room(int most) {
  const int before = ThreadsNow();
  Gate gate;
  std::vector<std::thread> held;
  held.reserve(size_t(most));
  for (int i = 0; i < most; ++i) {
    try {
      held.emplace_back([&gate] { gate.Pass(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  gate.Open();
  for (std::thread& t : held) t.join();
  // A thread is joined a moment before the system takes it off the count that its limit
  // is checked against; the pool's threads are to find the room free.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (before > 0 && ThreadsNow() > before && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  return int(held.size());
}

}  // namespace

QString KeepThreadsForQt() {
  const QString refusal = QStringLiteral("Tovrin cannot start: the system lets it make too few threads.");
  const int cores = std::max(1, QThread::idealThreadCount());
  const int most = kQtsOwn + kLater + 2 * cores;
  const int room = Room(most);
  if (room < kQtsOwn + 1) return refusal;
  int want = cores;
  if (room < most) {
    // Under a limit, what Qt's threads leave is shared: half for the pool (one thread at the
    // least), the rest for the picture kit's helpers.
    const int left = room - kQtsOwn - kLater;
    want = std::clamp((left + 1) / 2, 1, cores);
    PictureKit::LimitHelpers(std::max(0, left - want));
  }
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);  // an idle thread that ended would have to be made again
  pool->setMaxThreadCount(want);
  const auto gate = std::make_shared<Gate>();
  int made = 0;
  bool lost = false;
  while (made < want) {
    const int before = ThreadsNow();
    // Held at the gate, so that the next start makes a thread of its own.
    pool->start([gate] { gate->Pass(); });
    if (before > 0 && ThreadsNow() != before + 1) {
      lost = true;  // another program took the room counted a moment ago
      break;
    }
    ++made;
  }
  gate->Open();
  // A thread the pool could not make keeps a piece that never runs, and the pool waits for it
  // from then on, at the latest when the program ends.
  if (lost || made == 0) return refusal;
  pool->setMaxThreadCount(made);  // never more: every piece waits for a thread that exists
  return {};
}

}  // namespace SystemThreads
