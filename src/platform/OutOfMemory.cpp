#include "platform/OutOfMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <new>

#include "platform/Headroom.h"

namespace OutOfMemory {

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
    try {
      if (Recover) Recover(what());
    } catch (const std::bad_alloc&) {
    }
  }
  Headroom::Hold();
  return done;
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
