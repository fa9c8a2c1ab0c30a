#pragma once
// Memory that runs out inside a command of the pilot's. A picture whose memory cannot be had
// comes back null and each command copes with that itself; but Qt's containers, its painter and
// its PDF writer throw std::bad_alloc, and a throw that reaches Qt's own code again (built
// without exceptions) or a destructor ends the program. So every place where a press, a menu
// item or the desktop starts a command runs it through Guard, which ends the command there:
// the headroom goes (Headroom.h), the application's Recover puts the view right and tells the
// pilot what did not fit, and the headroom is held again; where it cannot be, the application
// makes room for it first (MakeRoom).
#include <QString>
#include <functional>

namespace OutOfMemory {

// What the application does once a command ran out of memory and was ended: `what` names the
// command as the pilot asked for it. Filled at start-up; empty, Guard only lets the headroom go
// and holds it again.
inline std::function<void(const QString& what)> Recover;

// What the application does where the headroom cannot be held again after a command, or an
// allocation took its room: what is idle goes back and the view is composed again where it leaves
// the room. Filled at start-up; empty, the headroom is only tried again.
inline std::function<void()> MakeRoom;

// Runs command; false when memory ran out inside it and it was ended there (see above).
// Nothing escapes: a failure of Recover itself is dropped.
bool Guard(const QString& what, const std::function<void()>& command);
// The same, with the command's name made only when it ran out.
bool Guard(const std::function<QString()>& what, const std::function<void()>& command);

// For the application's handling of every event: where an allocation took the headroom's room
// in Qt's own work (a paint) since, room is made for it again from the event loop. Costs nothing
// otherwise; never throws.
void AfterQtWork() noexcept;

// For work that ran out of memory where no message may open (inside a paint): the headroom goes
// at once, and Recover runs from the event loop, guarded. Never throws.
void RecoverLater(const QString& what) noexcept;

}  // namespace OutOfMemory
