#include "platform/Headroom.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/AddressSpace.h"
#include "platform/SanitizerAllocator.h"

namespace Headroom {
namespace {

std::atomic<void*> g_mapping{nullptr};
std::atomic<int> g_lent{0};
std::atomic<bool> g_taken{false};

// The last words, as UTF-8, written out should the program end for want of memory.
char g_words[4096];
std::atomic<size_t> g_wordsLength{0};

#if defined(Q_OS_UNIX)
using u64 = std::uint64_t;

// The room to leave free beside the mapping: what the C library's heap holds free already serves
// Qt's small allocations as well (a command that ran out leaves its heap so, the address space
// still held).
u64 Beside() {
#if defined(__GLIBC__) && !defined(TOVRIN_OWN_ALLOCATOR)
  const struct mallinfo2 m = mallinfo2();
  return m.fordblks >= size_t(kBeside) ? 0 : u64(kBeside) - m.fordblks;
#else
  return u64(kBeside);
#endif
}

// What the address space holds apart from the headroom's own mapping.
u64 HeldApart(u64 held) {
  const u64 mapped = Held() ? u64(kBytes) : 0;
  return held > mapped ? held - mapped : 0;
}

void Write(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= size_t(n);
  }
}

// Memory ran out where no room was held for it: the program's words, then the end, before Qt's
// code can go on without the memory it asked for. Allocates nothing.
[[noreturn]] void End() noexcept {
  if (const size_t n = g_wordsLength.load()) {
    Write(g_words, n);
    Write("\n", 1);
  }
  static const char kClosing[] = "Tovrin has run out of memory and has to close.\n";
  Write(kClosing, sizeof kClosing - 1);
  ::_exit(kEndedExitCode);
}
#endif

}  // namespace

bool Hold() {
#if defined(Q_OS_UNIX)
  if (g_lent.load() > 0) return false;
  if (g_mapping.load()) return true;
  u64 limit = 0, held = 0;
  if (AddressSpace::Limit(&limit) && AddressSpace::Held(&held) && held + u64(kBytes) + Beside() > limit) return false;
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

qsizetype Spare() {
#if defined(Q_OS_UNIX)
  u64 limit = 0, held = 0;
  if (!AddressSpace::Limit(&limit) || !AddressSpace::Held(&held)) return -1;
  const u64 kept = HeldApart(held) + u64(kBytes) + u64(kBeside);
  return kept >= limit ? 0 : qsizetype(limit - kept);
#else
  return -1;
#endif
}

bool LeavesRoom(qsizetype bytes) {
  const qsizetype spare = Spare();
  return spare < 0 || bytes <= spare;
}

bool Fits(qsizetype bytes) {
#if defined(Q_OS_UNIX)
  u64 limit = 0, held = 0;
  if (!AddressSpace::Limit(&limit) || !AddressSpace::Held(&held)) return true;
  return held + u64(bytes) <= limit;
#else
  Q_UNUSED(bytes);
  return true;
#endif
}

bool Taken() noexcept { return g_taken.exchange(false); }

Lend::Lend() {
  ++g_lent;
  LetGo();
}

Lend::~Lend() {
  if (--g_lent == 0) Hold();
}

bool Lent() { return g_lent.load() > 0; }

void LastWords(QStringView text) noexcept {
  // UTF-8 by hand: converting would ask for memory.
  size_t n = 0;
  const auto put = [&n](unsigned c) {
    if (n < sizeof g_words) g_words[n++] = char(c);
  };
  for (qsizetype i = 0; i < text.size() && n + 4 <= sizeof g_words; ++i) {
    unsigned c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
      c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  g_wordsLength.store(n);
}

void GiveRoomToAllocation() noexcept {
#if defined(Q_OS_UNIX)
  if (void* room = g_mapping.exchange(nullptr)) {
    munmap(room, size_t(kBytes));
    g_taken.store(true);
  }
#endif
}

[[noreturn]] void EndForWantOfMemory() noexcept {
#if defined(Q_OS_UNIX)
  End();
#else
  std::_Exit(kEndedExitCode);
#endif
}

}  // namespace Headroom
