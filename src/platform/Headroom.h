#pragma once
// The headroom: room in the address space kept for the windows and for the message that tells
// the pilot memory ran out. Qt's painting of the windows (its style's pixmaps) and the font
// library do not survive memory they cannot have, and a message box needs its window and its
// fonts when nothing else fits. So under a limit on the address space (ulimit -v) nothing big
// is had where it would leave less than kBytes beside it: a big picture of either kind and a
// helper thread's stack ask LeavesRoom first.
//
// The room is held as a mapping of its own (address space only, never written) from the start
// while there is room for it beside the room it keeps free; a failure lets it go for the
// message, and a picture or a stack that needs it lends it to the windows. Guard holds it again
// after each command where it fits. Whether mapped or free, it is the same kBytes.
//
// The other memory rooms of this folder: PictureMemory (big pictures' blocks and the kit's
// helper threads), AllocatorMode (the C library's allocator: its mode and arenas),
// HugePageStart (the start that asks for huge pages), SystemMemory (the machine's memory),
// OutOfMemory (the guard commands run under).
#include <QtGlobal>

namespace Headroom {

constexpr qsizetype kBytes = qsizetype(16) << 20;

// Maps the headroom when it is not held and fits with kBytes free beside it (always, without a
// limit); false when it is not held afterwards.
bool Hold();
// Unmaps it. Allocates nothing and never throws: safe while a failure unwinds.
void LetGo() noexcept;
bool Held();

// Whether bytes had now leave the headroom beside them: always without a limit; under one,
// what the address space holds apart from the headroom's own mapping, bytes and kBytes fit in
// it. Where they fit only in the room the mapping holds, it is let go, so that the windows find
// it free. Reads the address space without asking for memory; safe on any thread.
bool LeavesRoom(qsizetype bytes);

// Whether bytes fit in the address space now, beside all it holds (the headroom's mapping
// among it): always without a limit. For work that cannot be stopped once begun.
bool Fits(qsizetype bytes);

}  // namespace Headroom
