#pragma once
// The process's address space as a limit on it (ulimit -v) counts it, read without asking for
// memory: there may be none, and the start reads it before any library may allocate. No Qt.
#include <cstdint>
#include <cstdlib>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace AddressSpace {

// The limit the system holds the process to (the soft one); false where there is none.
inline bool Limit(std::uint64_t* bytes) {
#if defined(__unix__)
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  *bytes = std::uint64_t(limit.rlim_cur);
  return true;
#else
  (void)bytes;
  return false;
#endif
}

// What the address space holds now; false where it cannot be read.
inline bool Held(std::uint64_t* bytes) {
#if defined(__unix__)
  char text[64] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  *bytes = std::strtoull(text, nullptr, 10) * std::uint64_t(sysconf(_SC_PAGESIZE));
  return true;
#else
  (void)bytes;
  return false;
#endif
}

}  // namespace AddressSpace
