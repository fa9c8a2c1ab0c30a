#pragma once
// The headroom: room in the address space kept for Qt's own code, the windows and the message
// that tells the pilot memory ran out. Qt's painting of the windows, its message boxes, icons and
// the font library are built without exceptions and do not survive an allocation that fails; so
// Qt's own code must never meet one. Three things keep it so:
//
// - The room is held as a mapping of its own (address space only, never written) from the start
//   wherever it fits with kBeside free beside it, and again after each command. Nothing the
//   program keeps is had where it would not leave both free: a big picture of either kind, a
//   helper thread's stack and the pictures kept between passes ask LeavesRoom or Spare first.
// - Once the program serves failed allocations (ServeFailedAllocations, at its start), an
//   allocation of the C library's that fails, in Qt's code or in ours, on any thread, is made
//   again in the room the mapping held (a window's picture among them): the mapping goes, and
//   Taken() says so, so that the program makes room for it again from the event loop. Where
//   that is no room enough for one smaller than kServed, the program ends at once with its words
//   on standard error and kEndedExitCode, rather than let Qt's code go on without the memory it
//   asked for; a bigger one is a picture, whose maker copes with none.
// - A message box is built in the room let go for it (Lend): while one is open the room stays
//   free for it, whatever runs meanwhile.
//
// The other memory rooms of this folder: PictureMemory (big pictures' blocks and the kit's
// helper threads), AllocatorMode (the C library's allocator: its mode and arenas),
// HugePageStart (the start that asks for huge pages), StartRoom (the room the start holds for
// Qt's platform plugin), SystemMemory (the machine's memory),
// OutOfMemory (the guard commands run under).
#include <QStringView>
#include <QtGlobal>

namespace Headroom {

constexpr qsizetype kBytes = qsizetype(16) << 20;
// Left free beside the held room for what Qt's own code makes as it goes (the main window's
// picture, made again at each change of its size and copied out in pieces of 8 MB where the
// window system shares no memory; a font's glyphs), so that the room is seldom taken while the
// program works within its means.
constexpr qsizetype kBeside = qsizetype(16) << 20;
// Allocations from this size on are pictures, whose makers cope with none.
constexpr qsizetype kServed = qsizetype(4) << 20;
// The status the program ends with where memory ran out and no room was left to say so.
constexpr int kEndedExitCode = 3;

// Maps the headroom when it is not held and fits with kBeside free beside it, in the address
// space or in what the C library's heap holds free (always, without a limit); false when it is
// not held afterwards. Does nothing while it is lent.
bool Hold();
// Unmaps it. Allocates nothing and never throws: safe while a failure unwinds.
void LetGo() noexcept;
bool Held();

// Whether bytes had now leave the headroom's room and kBeside beside them, whether the headroom
// is held now or not: always without a limit. Reads the address space without asking for
// memory; safe on any thread.
bool LeavesRoom(qsizetype bytes);
// What may still be had that way now: the address space the limit leaves beside all it holds,
// the headroom's room and kBeside; -1 without a limit. For what is kept as it is made.
qsizetype Spare();

// Whether bytes fit in the address space now, beside all it holds (the headroom's mapping
// among it): always without a limit. For work that cannot be stopped once begun.
bool Fits(qsizetype bytes);

// From now on a small allocation that fails is served from the headroom's room, and where none
// is held the program ends with its words (above). For the program's start; once for good.
// Defined with the replacement of the C library's allocation functions that serves them
// (platform/MallocReplacement.cpp).
void ServeFailedAllocations();
// Whether an allocation took the headroom's room since the last call.
bool Taken() noexcept;

// For that replacement: an allocation that failed takes the room held (Taken() then says so);
// and the end where even that was not enough, the program's words written (LastWords) and
// kEndedExitCode. Neither allocates.
void GiveRoomToAllocation() noexcept;
[[noreturn]] void EndForWantOfMemory() noexcept;

// The headroom let go for a window built in its room (a message box), from construction to
// destruction; held again at the end of the outermost where it fits. Until then Hold does
// nothing, so that a command run meanwhile leaves the room to the window.
class Lend {
 public:
  Lend();
  ~Lend();
  Lend(const Lend&) = delete;
  Lend& operator=(const Lend&) = delete;
};
bool Lent();

// The words the program ends with should no room be left to show them (the message being
// shown), kept without asking for memory; an empty text forgets them.
void LastWords(QStringView text) noexcept;

}  // namespace Headroom
