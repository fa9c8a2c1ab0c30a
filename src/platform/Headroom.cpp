#include "platform/Headroom.h"

#include <atomic>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Headroom {
namespace {

std::atomic<void*> g_mapping{nullptr};

#if defined(Q_OS_UNIX)
using u64 = unsigned long long;

// The limit on the address space, or none.
bool Limit(u64* bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  *bytes = u64(limit.rlim_cur);
  return true;
}

// What the address space holds now, read without asking for memory: there may be none. False
// when it cannot be read.
bool AddressSpaceHeld(u64* bytes) {
  char text[64] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  *bytes = std::strtoull(text, nullptr, 10) * u64(sysconf(_SC_PAGESIZE));
  return true;
}
#endif

}  // namespace

bool Hold() {
#if defined(Q_OS_UNIX)
  if (g_mapping.load()) return true;
  u64 limit = 0, held = 0;
  if (Limit(&limit) && AddressSpaceHeld(&held) && held + 2 * u64(kBytes) > limit) return false;
  // Address space only: nothing is written to it, so it costs no memory, while a limit on the
  // address space counts it until it is unmapped.
  void* p = mmap(nullptr, size_t(kBytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  void* none = nullptr;
  if (!g_mapping.compare_exchange_strong(none, p)) munmap(p, size_t(kBytes));
  return true;
#else
  return false;
#endif
}

void LetGo() noexcept {
#if defined(Q_OS_UNIX)
  if (void* p = g_mapping.exchange(nullptr)) munmap(p, size_t(kBytes));
#endif
}

bool Held() { return g_mapping.load() != nullptr; }

bool LeavesRoom(qsizetype bytes) {
#if defined(Q_OS_UNIX)
  u64 limit = 0, held = 0;
  if (!Limit(&limit) || !AddressSpaceHeld(&held)) return true;
  const u64 mapped = Held() ? u64(kBytes) : 0;
  const u64 others = held > mapped ? held - mapped : 0;
  if (others + u64(bytes) + u64(kBytes) > limit) return false;
  if (held + u64(bytes) + u64(kBytes) > limit) LetGo();  // lent to the windows
  return true;
#else
  Q_UNUSED(bytes);
  return true;
#endif
}

bool Fits(qsizetype bytes) {
#if defined(Q_OS_UNIX)
  u64 limit = 0, held = 0;
  if (!Limit(&limit) || !AddressSpaceHeld(&held)) return true;
  return held + u64(bytes) <= limit;
#else
  Q_UNUSED(bytes);
  return true;
#endif
}

}  // namespace Headroom
