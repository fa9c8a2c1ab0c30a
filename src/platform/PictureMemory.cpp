#include "platform/PictureMemory.h"

#include <QImage>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/AllocatorMode.h"
#include "platform/Headroom.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TOVRIN_ASAN 1
#else
#define TOVRIN_ASAN 0
#endif

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace PictureMemory {

qsizetype StackBytes() {
#if defined(__linux__)
  static const qsizetype bytes = [] {
    pthread_attr_t attr;
    size_t stack = 0;
    if (pthread_getattr_default_np(&attr) != 0) return qsizetype(8) << 20;
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    return qsizetype(stack);
  }();
  return bytes;
#else
  return 0;
#endif
}

namespace {

constexpr qsizetype kPageChunk = qsizetype(4) << 20;

// ---- Helper threads ----------------------------------------------------------------
// Threads for the work spread over the cores and for memory given back in the background,
// made as they are needed and ended once idle for a while, so that they leave the room they
// took for whatever else needs a thread. Where the system cannot make one (no memory left for
// its stack, a limit on threads), the work goes to the threads there are, down to the caller
// alone: nothing waits for a thread that never started. Qt's thread pool is no use here: when
// it cannot start a thread it takes the task all the same, and the task never runs.
class Helpers {
 public:
  static Helpers& Get() {
    static Helpers* helpers = new Helpers;  // idle threads may still wait on it at exit
    return *helpers;
  }

  // Queues task for a helper, making one when none is free; false, with task left as it
  // was, when there is none and none can be made.
  bool Post(std::function<void()>& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A helper's stack is room too: under a limit on the address space one is made only where
    // it leaves the headroom beside it.
    if (idle_ <= qsizetype(tasks_.size()) && threads_ < most_.value_or(Cores()) &&
        Headroom::LeavesRoom(StackBytes())) {
      try {
        std::thread helper([this] { Serve(); });
#if defined(__linux__)
        pthread_setname_np(helper.native_handle(), "PictureHelper");  // as ps and top show it
#endif
        helper.detach();
        ++threads_;
      } catch (const std::system_error&) {
      }
    }
    if (threads_ == 0) return false;
    try {
      tasks_.push_back(std::move(task));
    } catch (const std::bad_alloc&) {
      return false;
    }
    ready_.notify_one();
    return true;
  }

  void Limit(std::optional<int> most) {
    std::lock_guard<std::mutex> lock(mutex_);
    most_ = most;
  }

 private:
  // Idle this long, a helper ends. Made again, it costs a few microseconds.
  static constexpr std::chrono::seconds kIdleEnd{10};

  void Serve() {
    onHelper_ = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      const bool work = ready_.wait_for(lock, kIdleEnd, [this] { return !tasks_.empty(); });
      --idle_;
      if (!work) {
        --threads_;
        return;
      }
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // what it holds goes here, outside the lock
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  int threads_ = 0;
  qsizetype idle_ = 0;
  std::optional<int> most_;  // none: one a core

 public:
  static inline thread_local bool onHelper_ = false;  // this thread is one of the helpers
};

#if defined(__linux__)
// ---- Memory of big pictures -------------------------------------------------------
// Big pictures take their memory from the system in 2 MB aligned blocks marked for huge
// pages, so that fresh memory faults in 2 MB at a time rather than 4 KB. A freed block is
// kept and the next big picture is cut from it: a zoom step makes its pictures in the memory
// of the step before. What the next pictures do not take goes back to the system: before
// any fresh block is mapped, and when the caller says the pictures of the moment are made
// (GiveBack), so that idle memory outlives neither a zoom step nor a chart.
class BigMemory {
 public:
  static BigMemory& Get() {
    static BigMemory* memory = new BigMemory;  // outlives every picture, also at exit
    return *memory;
  }

  // Memory for bytes, or null; *fresh tells whether it was just mapped (and so not yet
  // faulted in).
  uchar* Take(qsizetype bytes, bool* fresh) {
    const size_t need = RoundUp(size_t(bytes));
    std::lock_guard<std::mutex> lock(mutex_);
    auto best = idle_.end();
    for (auto it = idle_.begin(); it != idle_.end(); ++it)
      if (it->second >= need && (best == idle_.end() || it->second < best->second)) best = it;
    if (best != idle_.end()) {
      const uintptr_t start = best->first;
      const size_t length = best->second;
      idle_.erase(best);
      if (length > need) idle_.emplace(start + need, length - need);
      live_.emplace(start, need);
      liveBytes_ += need;
      *fresh = false;
      Unpoison(start, need);
      return reinterpret_cast<uchar*>(start);
    }
    // What is idle cannot hold it: it goes back first, so that what is mapped never exceeds
    // the most that big pictures held at one time.
    GiveBackLocked();
    if (limit_ && liveBytes_ + need > *limit_) return nullptr;
    if (!Headroom::LeavesRoom(qsizetype(need))) return nullptr;
    uchar* p = Map(need);
    if (!p) return nullptr;
    live_.emplace(reinterpret_cast<uintptr_t>(p), need);
    liveBytes_ += need;
    *fresh = true;
    return p;
  }

  // Takes back memory from Take; false when p did not come from it.
  bool Give(void* p) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = live_.find(start);
    if (it == live_.end()) return false;
    size_t length = it->second;
    live_.erase(it);
    liveBytes_ -= length;
    Poison(start, length);
    uintptr_t from = start;
    // Joined with idle neighbours, so that two small pictures' memory makes one big one.
    auto next = idle_.lower_bound(start);
    if (next != idle_.end() && next->first == start + length) {
      length += next->second;
      next = idle_.erase(next);
    }
    if (next != idle_.begin()) {
      auto prev = std::prev(next);
      if (prev->first + prev->second == from) {
        from = prev->first;
        length += prev->second;
        idle_.erase(prev);
      }
    }
    idle_.emplace(from, length);
    return true;
  }

  // Unmaps every idle block.
  void GiveBack() {
    std::lock_guard<std::mutex> lock(mutex_);
    GiveBackLocked();
  }

  // Fresh memory is refused once what big pictures hold would pass bytes (none: no limit).
  void Limit(std::optional<qsizetype> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    limit_.reset();
    if (bytes) limit_ = size_t(std::max<qsizetype>(0, *bytes));
  }

  bool Owns(const void* p) {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.count(reinterpret_cast<uintptr_t>(p)) != 0;
  }

  qsizetype IdleBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& [start, length] : idle_) n += length;
    return qsizetype(n);
  }

 private:
  static constexpr size_t kBlock = size_t(2) << 20;
  static size_t RoundUp(size_t bytes) { return (bytes + kBlock - 1) / kBlock * kBlock; }

  static uchar* Map(size_t need) {
    // Room to cut a 2 MB aligned start from; the ends beyond it go back at once.
    void* raw = mmap(nullptr, need + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (r + kBlock - 1) / kBlock * kBlock;
    if (start > r) munmap(raw, start - r);
    const uintptr_t end = r + need + kBlock;
    if (end > start + need) munmap(reinterpret_cast<void*>(start + need), end - (start + need));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(start), need, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uchar*>(start);
  }
  void GiveBackLocked() {
    for (const auto& [start, length] : idle_) Unmap(start, length);
    idle_.clear();
  }
  static void Unmap(uintptr_t start, size_t length) {
    Unpoison(start, length);
    munmap(reinterpret_cast<void*>(start), length);
  }
  // Under AddressSanitizer idle memory is poisoned, so that a picture used after it was
  // freed is still caught.
  static void Poison(uintptr_t start, size_t length) {
#if TOVRIN_ASAN
    __asan_poison_memory_region(reinterpret_cast<void*>(start), length);
#else
    Q_UNUSED(start);
    Q_UNUSED(length);
#endif
  }
  static void Unpoison(uintptr_t start, size_t length) {
#if TOVRIN_ASAN
    __asan_unpoison_memory_region(reinterpret_cast<void*>(start), length);
#else
    Q_UNUSED(start);
    Q_UNUSED(length);
#endif
  }

  std::mutex mutex_;
  std::map<uintptr_t, size_t> idle_;  // start -> length; no two touch
  std::unordered_map<uintptr_t, size_t> live_;
  size_t liveBytes_ = 0;
  std::optional<size_t> limit_;
};

#endif  // __linux__

bool OwnedByBigMemory(const void* p) {
#if defined(__linux__)
  return BigMemory::Get().Owns(p);
#else
  Q_UNUSED(p);
  return false;
#endif
}

}  // namespace

int Cores() { return std::max(1, QThread::idealThreadCount()); }

// Runs fn(begin, end) over [0, n) in slices on this thread and up to threads - 1 helpers.
// Helpers join as they start; this thread takes every slice left and then waits only for
// the helpers that joined, so every slice runs even when no helper ever does.
void Spread(int n, int minPerSlice, int threads, const std::function<void(int, int)>& fn) {
  if (n <= 0) return;
  // A few slices a thread, taken in turn: a core that falls behind (another program busy on
  // it) holds the others up by one small slice rather than by its whole share.
  const int slices = std::min(threads * 4, std::max(1, n / std::max(1, minPerSlice)));
  if (slices <= 1 || threads <= 1) {
    fn(0, n);
    return;
  }
  struct Shared {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable left;
    int working = 0;
    bool closed = false;
    std::exception_ptr failed;  // the first slice's failure (memory that ran out in Qt's painter)
  };
  const auto shared = std::make_shared<Shared>();
  // A slice that fails ends the work: no slice is handed out after it, and the failure goes to
  // the caller once every helper is done, where an exception on a helper thread would end the
  // program.
  const auto work = [&fn, n, slices](Shared& s) {
    try {
      for (int k = s.next.fetch_add(1); k < slices; k = s.next.fetch_add(1))
        fn(int(qint64(n) * k / slices), int(qint64(n) * (k + 1) / slices));
    } catch (...) {
      s.next = slices;
      std::lock_guard<std::mutex> lock(s.mutex);
      if (!s.failed) s.failed = std::current_exception();
    }
  };
  for (int h = 1; h < std::min(threads, slices); ++h) {
    // work and fn are the caller's: a helper touches them only once it has joined, and the
    // caller waits for every helper that joined.
    std::function<void()> helper = [shared, &work] {
      {
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->closed) return;
        ++shared->working;
      }
      work(*shared);
      std::lock_guard<std::mutex> lock(shared->mutex);
      if (--shared->working == 0) shared->left.notify_all();
    };
    if (!Helpers::Get().Post(helper)) break;
  }
  work(*shared);
  std::unique_lock<std::mutex> lock(shared->mutex);
  shared->closed = true;
  shared->left.wait(lock, [&] { return shared->working == 0; });
  if (shared->failed) std::rethrow_exception(shared->failed);
}

struct Background::State {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr failed;  // the job's failure, for Wait to pass on
};

Background::Background(std::function<void()> job) : state_(std::make_shared<State>()) {
  std::function<void()> task = [state = state_, job = std::move(job)] {
    std::exception_ptr failed;
    try {
      job();
    } catch (...) {
      failed = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    state->failed = failed;
    state->done = true;
    state->finished.notify_all();
  };
  if (!Helpers::Get().Post(task)) task();
}

void Background::Wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->finished.wait(lock, [this] { return state_->done; });
  if (state_->failed) std::rethrow_exception(std::exchange(state_->failed, nullptr));
}

// Maps the pages of [p, p + bytes) on up to threads threads. A fresh big allocation
// otherwise faults page by page on the one thread that first writes it, which costs more
// than the write itself. Content is left as it is, so this may run beside a writer.
void PopulateRange(uchar* p, qsizetype bytes, int threads) {
#if defined(__linux__)
  const qsizetype chunks = (bytes + kPageChunk - 1) / kPageChunk;
  Spread(int(chunks), 1, threads, [=](int c0, int c1) {
    for (qsizetype c = c0; c < c1; ++c) {
      uchar* b = p + c * kPageChunk;
      const qsizetype len = std::min(kPageChunk, bytes - c * kPageChunk);
      // Align down to the page the chunk starts in; madvise wants page-aligned starts.
      const uintptr_t page = 4096;
      uintptr_t start = reinterpret_cast<uintptr_t>(b) & ~(page - 1);
      uintptr_t end = reinterpret_cast<uintptr_t>(b) + uintptr_t(len);
      if (madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0) return;
    }
  });
#else
  Q_UNUSED(p);
  Q_UNUSED(bytes);
  Q_UNUSED(threads);
#endif
}

void FreeBuffer(void* p) {
#if defined(__linux__)
  if (BigMemory::Get().Give(p)) return;
#endif
  std::free(p);
}

namespace {
// Memory for a picture; big ones come from BigMemory, *fresh telling whether they still
// have to be faulted in.
uchar* TryAlloc(qsizetype bytes, bool* fresh) {
  *fresh = true;
#if defined(__linux__)
  if (bytes >= kBigPicture) return BigMemory::Get().Take(bytes, fresh);
#endif
  const size_t align = 64;
  const size_t size = (size_t(bytes) + align - 1) / align * align;
  return static_cast<uchar*>(std::aligned_alloc(align, size));
}
}  // namespace

uchar* AllocBuffer(qsizetype bytes, bool* fresh) {
  uchar* p = TryAlloc(bytes, fresh);
  if (p) return p;
  MakeRoom();
  return TryAlloc(bytes, fresh);
}

qsizetype IdleMemory() {
#if defined(__linux__)
  return BigMemory::Get().IdleBytes();
#else
  return 0;
#endif
}

void GiveBackIdleMemory() {
#if defined(__linux__)
  BigMemory::Get().GiveBack();
#endif
}

void LimitHelpers(std::optional<int> most) { Helpers::Get().Limit(most); }

void PretendMemoryLimit(std::optional<qsizetype> bytes) {
#if defined(__linux__)
  BigMemory::Get().Limit(bytes);
#else
  Q_UNUSED(bytes);
#endif
}

namespace {
// Pictures ReleaseLater handed to helpers and not yet gone.
struct Releases {
  std::mutex mutex;
  std::condition_variable gone;
  int pending = 0;
};
Releases& PendingReleases() {
  static Releases* releases = new Releases;  // helpers may still use it at exit
  return *releases;
}
}  // namespace

void ReleaseLater(QImage& img) {
  // Memory kept for reuse goes back at once: nothing is unmapped.
  if (img.isNull() || !img.isDetached() || img.sizeInBytes() < kBigPicture || OwnedByBigMemory(img.constBits())) {
    img = QImage();
    return;
  }
  Releases& releases = PendingReleases();
  auto* held = new QImage(std::move(img));
  img = QImage();
  {
    std::lock_guard<std::mutex> lock(releases.mutex);
    ++releases.pending;
  }
  std::function<void()> release = [held, &releases] {
    delete held;
    std::lock_guard<std::mutex> lock(releases.mutex);
    if (--releases.pending == 0) releases.gone.notify_all();
  };
  if (!Helpers::Get().Post(release)) release();  // no helper: here and now
}

void WaitForReleases() {
  Releases& releases = PendingReleases();
  std::unique_lock<std::mutex> lock(releases.mutex);
  releases.gone.wait(lock, [&] { return releases.pending == 0; });
}

void ReadyForQtPicture() {
  if (AllocatorMode::Limited() && !Helpers::onHelper_) WaitForReleases();
}

void MakeRoom() {
  if (!Helpers::onHelper_) WaitForReleases();
  GiveBackIdleMemory();
}

}  // namespace PictureMemory
