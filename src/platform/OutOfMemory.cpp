#include "platform/OutOfMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <new>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace OutOfMemory {
namespace {
std::atomic<void*> g_room{nullptr};
}  // namespace

bool HoldReserve() {
#if defined(Q_OS_UNIX)
  if (g_room.load()) return true;
  // Address space only: nothing is written to it, so it costs no memory, while a limit on the
  // address space counts it until it is unmapped.
  void* p = mmap(nullptr, size_t(kReserve), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  void* none = nullptr;
  if (!g_room.compare_exchange_strong(none, p)) munmap(p, size_t(kReserve));
  return true;
#else
  return false;
#endif
}

void LetReserveGo() noexcept {
#if defined(Q_OS_UNIX)
  if (void* p = g_room.exchange(nullptr)) munmap(p, size_t(kReserve));
#endif
}

bool ReserveHeld() { return g_room.load() != nullptr; }

bool Guard(const QString& what, const std::function<void()>& command) {
  bool done = false;
  try {
    command();
    done = true;
  } catch (const std::bad_alloc&) {
    LetReserveGo();
    try {
      if (Recover) Recover(what);
    } catch (const std::bad_alloc&) {
    }
  }
  HoldReserve();
  return done;
}

void RecoverLater(const QString& what) noexcept {
  LetReserveGo();
  try {
    if (QCoreApplication* app = QCoreApplication::instance())
      QTimer::singleShot(0, app, [what] { Guard(what, [&] { if (Recover) Recover(what); }); });
  } catch (...) {
  }
}

}  // namespace OutOfMemory
