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
// Room kept for threads Qt makes when asked. A file dialog lists its folder on a reader of its
// own, and lists nothing when that reader cannot be made; the print dialog has such a reader for
// its file name, and opens a file dialog over itself to pick the file: two at once.
constexpr int kLater = 2;

int Cores() { return std::max(1, QThread::idealThreadCount()); }
// The most threads a start wants: Qt's, the kept ones, and a pool and helpers a core each.
int Most() { return kQtsOwn + kLater + 2 * Cores(); }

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
int CountRoom(int most) {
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

int Room() { return CountRoom(Most()); }

int Least() { return kQtsOwn + kLater + 1; }

QString KeepThreadsForQt(int room) {
  const QString refusal = QStringLiteral("Tovrin cannot start: the system lets it make too few threads.");
  int want = Cores();
  if (room < Most()) {
    // Under a limit, what Qt's threads and the kept ones leave is shared: half for the pool,
    // the rest for the picture kit's helpers. Without one thread for the pool nothing runs.
    const int left = room - kQtsOwn - kLater;
    if (left < 1) return refusal;
    want = std::min((left + 1) / 2, want);
    PictureKit::LimitHelpers(left - want);
  }
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);  // an idle thread that ended would have to be made again
  pool->setMaxThreadCount(want);  // never more: every piece waits for a thread that exists
  const auto gate = std::make_shared<Gate>();
  bool lost = false;
  for (int made = 0; made < want && !lost; ++made) {
    const int before = ThreadsNow();
    // Held at the gate, so that the next start makes a thread of its own.
    pool->start([gate] { gate->Pass(); });
    lost = before > 0 && ThreadsNow() != before + 1;  // another program took the room counted
  }
  gate->Open();
  // A thread the pool could not make keeps a piece that never runs, and the pool waits for it
  // from then on, at the latest when the program ends.
  return lost ? refusal : QString();
}

QString KeepThreadsForQt() { return KeepThreadsForQt(Room()); }

}  // namespace SystemThreads
