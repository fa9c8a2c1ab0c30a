#pragma once
// Memory that runs out inside a command of the pilot's. A picture whose memory cannot be had
// comes back null and each command copes with that itself; but Qt's containers, its painter and
// its PDF writer throw std::bad_alloc, and a throw that reaches Qt's own code again (built
// without exceptions) or a destructor ends the program. So every place where a press, a menu
// item or the desktop starts a command runs it through Guard, which ends the command there:
// the room held for the message goes, the application's Recover puts the view right and tells
// the pilot what did not fit, and the room is held again.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace OutOfMemory {

// The room: address space mapped on its own, never written, held from the start so that the
// message box that tells of a failure (its window, its fonts) can be made when nothing else can.
constexpr qsizetype kReserve = qsizetype(16) << 20;
// Maps the room when it is not held; false when it cannot be had now.
bool HoldReserve();
// Unmaps the room. Allocates nothing and never throws: safe while a failure unwinds.
void LetReserveGo() noexcept;
bool ReserveHeld();

// What the application does once a command ran out of memory and was ended: `what` names the
// command as the pilot asked for it. Filled at start-up; empty, Guard only lets the room go and
// takes it again.
inline std::function<void(const QString& what)> Recover;

// Runs command; false when memory ran out inside it and it was ended there (see above).
// Nothing escapes: a failure of Recover itself is dropped.
bool Guard(const QString& what, const std::function<void()>& command);

// For work that ran out of memory where no message may open (inside a paint): the room goes at
// once, and Recover runs from the event loop, guarded. Never throws.
void RecoverLater(const QString& what) noexcept;

}  // namespace OutOfMemory
