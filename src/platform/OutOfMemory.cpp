#include <cstdio>
#include "platform/OutOfMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <new>
#include <utility>

#include "platform/Headroom.h"

namespace OutOfMemory {
namespace {

// The view is being put right (Recover, MakeRoom): a command run meanwhile (a repaint's) that
// runs out too is ended without putting it right again from inside.
bool g_puttingRight = false;

class PuttingRight {
 public:
  PuttingRight() : was_(std::exchange(g_puttingRight, true)) {}
  ~PuttingRight() { g_puttingRight = was_; }

 private:
  bool was_;
};

// Room was made and the headroom still did not fit: not made again until something takes room
// anew, so that every command after does not compose the view again for nothing.
bool g_madeInVain = false;
// An allocation took the room in Qt's own work, and room is to be made for it from the event loop.
bool g_takenAnew = false;

// The headroom held again after a command, with room made for it where it does not fit. Not
// while a window is built in its room, nor from inside the putting right.
void HoldAgain() noexcept {
  if (Headroom::Taken() || std::exchange(g_takenAnew, false)) g_madeInVain = false;  // taken anew
  if (Headroom::Lent() || g_puttingRight) return;
  if (Headroom::Hold()) {
    g_madeInVain = false;
    return;
  }
  if (g_madeInVain || !MakeRoom) return;
  {
    const PuttingRight right;
    try {
      MakeRoom();
    } catch (...) {
    }
  }
  g_madeInVain = !Headroom::Hold();
}

}  // namespace

bool Guard(const QString& what, const std::function<void()>& command) {
  return Guard([&] { return what; }, command);
}

bool Guard(const std::function<QString()>& what, const std::function<void()>& command) {
  bool done = false;
  try {
    command();
    done = true;
  } catch (const std::bad_alloc&) {
    Headroom::LetGo();
    if (!g_puttingRight) {
      const PuttingRight right;
      try {
        if (Recover) Recover(what());
      } catch (const std::bad_alloc&) {
      }
    }
  }
  HoldAgain();
  return done;
}

void AfterQtWork() noexcept {
  if (!Headroom::Taken() || std::exchange(g_takenAnew, true)) return;  // once until it is made
  try {
    if (QCoreApplication* app = QCoreApplication::instance())
      QTimer::singleShot(0, app, [] { Guard(QString(), [] {}); });
  } catch (...) {
    g_takenAnew = false;
  }
}

void RecoverLater(const QString& what) noexcept {
  Headroom::LetGo();
  try {
    if (QCoreApplication* app = QCoreApplication::instance())
      QTimer::singleShot(0, app, [what] { Guard(what, [&] { if (Recover) Recover(what); }); });
  } catch (...) {
  }
}

}  // namespace OutOfMemory
