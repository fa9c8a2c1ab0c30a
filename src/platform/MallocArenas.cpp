/*
 * Reads the process's address-space limit and caps glibc's malloc arenas so that their reserved
 * space fits in an eighth of it; elsewhere nothing changes.
 */
#include "platform/MallocArenas.h"

#include <algorithm>
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace SystemMemory {

namespace {
constexpr std::uint64_t kArenaBytes = std::uint64_t(64) << 20;  // what the C library holds for one
}

int ArenasFor(std::uint64_t limitBytes) {
  if (limitBytes == 0) return 0;
  // A 4 GB limit gives 4096 MB / 8 / 64 MB = 8 arenas; a 256 MB limit gives 0, which the clamp
  // raises to 1.
  return int(std::clamp<std::uint64_t>(limitBytes / 8 / kArenaBytes, 1, 1024));
}

void FitArenasToAddressSpace() {
#if defined(__GLIBC__)
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (const int arenas = ArenasFor(limit.rlim_cur)) mallopt(M_ARENA_MAX, arenas);
#endif
}

}  // namespace SystemMemory
