#include "platform/AllocatorMode.h"

#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TOVRIN_ASAN 1  // the sanitizer's allocator: no mode of the C library's to set
#else
#define TOVRIN_ASAN 0
#endif

namespace AllocatorMode {
namespace {

constexpr std::uint64_t kArenaBytes = std::uint64_t(64) << 20;  // what the C library holds for one
constexpr int kBigBlock = 4 << 20;  // a big picture's size
// A thread's stack under a limit: the program's threads use some tens of kilobytes of theirs, and
// the library's own choice (8 MB) would have a score of them hold a third of a small limit.
constexpr size_t kThreadStack = size_t(1) << 20;

std::atomic<bool> g_limited{false};
std::atomic<int> g_scoped{-1};  // the mode of the open Scope, or none

// The library set for mode; the only place that sets it.
void Apply(Mode mode) {
#if defined(__GLIBC__) && !TOVRIN_ASAN
  switch (mode) {
    case Mode::AsStarted:
      break;  // the library's own, or what a stretch before left, which it would come to itself
    case Mode::UnderALimit:
      mallopt(M_MMAP_THRESHOLD, kBigBlock);
      mallopt(M_TRIM_THRESHOLD, 128 << 10);
      malloc_trim(0);
      break;
    case Mode::WhilePrinting:
      mallopt(M_MMAP_THRESHOLD, 32 << 20);
      mallopt(M_TRIM_THRESHOLD, 64 << 20);
      break;
  }
#else
  (void)mode;
  (void)kBigBlock;
#endif
}

Mode Unscoped() { return g_limited.load() ? Mode::UnderALimit : Mode::AsStarted; }

bool LimitNow(rlim_t* bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  *bytes = limit.rlim_cur;
  return true;
}

}  // namespace

Mode Current() {
  const int scoped = g_scoped.load();
  // Under a limit a print's page buffers are mapped apart as well: freed into the heap, they
  // would hold room that the next page's write reuses, and that the job's look at what fits
  // (PrintJob) cannot tell from memory in use.
  if (scoped < 0 || (Mode(scoped) == Mode::WhilePrinting && g_limited.load())) return Unscoped();
  return Mode(scoped);
}

void Start() {
  rlim_t limit = 0;
  if (!LimitNow(&limit)) return;
#if defined(__GLIBC__)
  if (const int arenas = ArenasFor(limit)) mallopt(M_ARENA_MAX, arenas);
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) == 0) {
    size_t stack = 0;
    if (pthread_attr_getstacksize(&attr, &stack) == 0 && stack > kThreadStack &&
        pthread_attr_setstacksize(&attr, kThreadStack) == 0)
      pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
  }
#endif
  Limited();
}

bool Limited() {
  if (g_limited.load(std::memory_order_relaxed)) return true;
  rlim_t limit = 0;
  if (!LimitNow(&limit)) return false;
  if (!g_limited.exchange(true) && g_scoped.load() < 0) Apply(Mode::UnderALimit);
  return true;
}

namespace {
// Whether a limit was first seen just now (and the mode applied there).
bool SeenFirstNow() { return !g_limited.load() && Limited(); }
}  // namespace

Scope::Scope(Mode mode) {
  Limited();  // a limit set since is seen before the stretch
  before_ = g_scoped.exchange(int(mode));
  if (Current() == mode) Apply(mode);
}

Scope::~Scope() {
  g_scoped = before_;
  if (before_ >= 0 || !SeenFirstNow()) Apply(Current());
}

int ArenasFor(std::uint64_t limitBytes) {
  if (limitBytes == 0) return 0;
  return int(std::clamp<std::uint64_t>(limitBytes / 8 / kArenaBytes, 1, 1024));
}

}  // namespace AllocatorMode
