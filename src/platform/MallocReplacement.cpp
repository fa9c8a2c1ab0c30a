// The replacement of the C library's allocation functions for the whole process: malloc, calloc,
// realloc, memalign, aligned_alloc and posix_memalign, defined here, stand in for the library's
// for the program and every library it loads, Qt's among them. Each calls the library's own
// (__libc_malloc and the rest) and, once the start has asked for it (ServeFailedAllocations), an
// allocation that fails is made again in the headroom's room (platform/Headroom.h): Qt's code,
// built without exceptions, does not survive an allocation that fails, so it must never meet one.
// Where even that room cannot serve it, the program ends with its words rather than let Qt's
// code go on without the memory it asked for; an allocation of a picture's size that does not
// fit comes back empty, for its maker to cope with. One that fails before the program's own code
// runs, while the libraries start, ends the start under a limit on the address space
// (StartRoom::RefuseBeforeTheProgramRuns): Qt's static objects would end it by an abort.
//
// Built on Linux with the GNU C library only, and not under the sanitizers, whose allocators
// replace these same functions themselves. Elsewhere ServeFailedAllocations does nothing.
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/Headroom.h"
#include "platform/SanitizerAllocator.h"
#include "platform/StartRoom.h"

#if defined(__linux__) && defined(__GLIBC__) && !defined(TOVRIN_OWN_ALLOCATOR)
#define TOVRIN_SERVES_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> g_served{false};
// Set as the program's own code begins, before any of its static objects is made and after every
// library it is built on has started: until then the libraries' start runs, which copes with no
// allocation that fails.
std::atomic<bool> g_programRuns{false};
__attribute__((constructor(101))) void ProgramRuns() { g_programRuns.store(true); }

#if defined(TOVRIN_SERVES_ALLOCATIONS)
// An allocation of n bytes made by make came back empty: made again in the headroom's room where
// it is served, else given back empty as the C library gave it.
template <typename Make>
void* Served(size_t n, Make make) noexcept {
  void* p = make();
  if (p || n == 0) return p;
  if (!g_programRuns.load(std::memory_order_relaxed)) StartRoom::RefuseBeforeTheProgramRuns();
  if (errno != ENOMEM || !g_served.load(std::memory_order_relaxed)) return p;
  if (n >= size_t(Headroom::kBytes)) return p;  // a picture the room could not hold: its maker copes
  Headroom::GiveRoomToAllocation();
  // Once more also where another thread has just let it go. A picture that still does not fit
  // comes back empty, for its maker to cope with.
  p = make();
  if (!p && n < size_t(Headroom::kServed)) Headroom::EndForWantOfMemory();
  return p;
}
#endif

}  // namespace

void Headroom::ServeFailedAllocations() { g_served.store(true); }

#if defined(TOVRIN_SERVES_ALLOCATIONS)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) noexcept {
  return Served(n, [n] { return __libc_malloc(n); });
}

void* calloc(size_t count, size_t size) noexcept {
  size_t n = 0;
  if (__builtin_mul_overflow(count, size, &n)) return __libc_calloc(count, size);
  return Served(n, [count, size] { return __libc_calloc(count, size); });
}

void* realloc(void* p, size_t n) noexcept {
  if (!p || n == 0) return p ? __libc_realloc(p, n) : malloc(n);
  return Served(n, [p, n] { return __libc_realloc(p, n); });
}

void* memalign(size_t alignment, size_t n) noexcept {
  return Served(n, [alignment, n] { return __libc_memalign(alignment, n); });
}

void* aligned_alloc(size_t alignment, size_t n) noexcept {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
    errno = EINVAL;
    return nullptr;
  }
  return memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
  const int before = errno;
  void* p = memalign(alignment, n);
  if (!p && n != 0) {
    errno = before;
    return ENOMEM;
  }
  *out = p;
  return 0;
}
}
#endif
