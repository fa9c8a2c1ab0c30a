#include "platform/StartRoom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__)
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/AddressSpace.h"

namespace StartRoom {
namespace {

using u64 = std::uint64_t;
constexpr u64 kMB = u64(1) << 20;

#if defined(__unix__)
// The address space a thread made from now on takes: its stack and the guard below it, as the
// start set them (AllocatorMode::Start).
u64 ThreadBytes() {
  u64 bytes = 8 * kMB;
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) == 0) {
    size_t stack = 0, guard = 0;
    if (pthread_attr_getstacksize(&attr, &stack) == 0 && pthread_attr_getguardsize(&attr, &guard) == 0)
      bytes = u64(stack) + u64(guard);
    pthread_attr_destroy(&attr);
  }
  return bytes;
}

// Address space only: under a limit it counts as the plugin's libraries will, and costs nothing.
void* Map(u64 bytes) {
  void* p = mmap(nullptr, size_t(bytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}
#endif

}  // namespace

Room::Room(int leastThreads) {
#if defined(__unix__)
  u64 limit = 0;
  if (!AddressSpace::Limit(&limit)) return;
  const u64 threads = u64(leastThreads > 0 ? leastThreads : 0) * ThreadBytes();
  mapping_ = Map(kPlatformBytes);
  void* beside = mapping_ && threads > 0 ? Map(threads) : nullptr;
  if (beside) munmap(beside, size_t(threads));
  if (mapping_ && (beside || threads == 0)) return;
  LetGo();
  // What the address space held before, the room and the threads: the least limit it starts under.
  u64 held = 0;
  AddressSpace::Held(&held);
  const u64 needed = held + kPlatformBytes + threads;
  std::snprintf(refusal_, sizeof refusal_,
                "Tovrin cannot start: the system limits its memory to %llu MB (ulimit -v), and it needs at "
                "least %llu MB to start.",
                static_cast<unsigned long long>(limit / kMB), static_cast<unsigned long long>((needed + kMB - 1) / kMB));
#else
  (void)leastThreads;
#endif
}

void RefuseBeforeTheProgramRuns() noexcept {
#if defined(__unix__)
  u64 limit = 0;
  if (!AddressSpace::Limit(&limit)) return;
  char words[200];
  const int n = std::snprintf(words, sizeof words,
                              "Tovrin cannot start: the system limits its memory to %llu MB (ulimit -v), too little "
                              "to load the libraries it is built on.\n",
                              static_cast<unsigned long long>(limit / kMB));
  if (n > 0) {
    [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, words, std::min(size_t(n), sizeof words - 1));
  }
  ::_exit(1);
#endif
}

Room::~Room() { LetGo(); }

void Room::LetGo() noexcept {
#if defined(__unix__)
  if (mapping_) munmap(mapping_, size_t(kPlatformBytes));
#endif
  mapping_ = nullptr;
}

}  // namespace StartRoom
