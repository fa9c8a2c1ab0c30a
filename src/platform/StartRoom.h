#pragma once
// The room in the address space that the start needs. Making the application object loads Qt's
// platform plugin and the libraries it brings (the window system's among them): those are mapped
// by the dynamic loader, not allocated by the C library, so the headroom cannot serve them, and
// where one cannot be mapped Qt ends the program at once by an abort, with its own advice to
// reinstall. The threads the start counts before (SystemThreads) take whatever room they find.
// So under a limit on the address space (ulimit -v) the start holds the platform's room from its
// first look until the application object is made, the threads counted beside it; where the
// limit leaves no room for it and for the fewest threads the start runs with, the program says
// so and does not start. Past that, what the start makes and cannot have is the C library's, and
// ends with the program's words where it runs out (Headroom).
// No Qt and no Qt types: it runs before the application object is made.
#include <cstdint>

namespace StartRoom {

// What making the application object maps beyond what the start holds before its threads, on the
// platform that maps the most (xcb: its plugin, the libraries it loads, the connection to the X
// server, Qt's own threads): under limits 1 MB apart on Xvfb, 7 MB was the least room with which
// no start ended by an abort. Twice that is held, for a window system or a Qt that maps more.
constexpr std::uint64_t kPlatformBytes = std::uint64_t(14) << 20;

// The platform's room, held from construction (address space only, never written: it costs no
// memory) until LetGo or destruction. Without a limit on the address space nothing is held and
// the start fits.
class Room {
 public:
  // leastThreads: the fewest threads the start runs with (SystemThreads::Least), whose stacks
  // must fit beside the room; tried at once and not held.
  explicit Room(int leastThreads);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // Whether the limit left the room and the threads beside it.
  bool Fits() const { return refusal_[0] == '\0'; }
  // Where it did not, the words the start ends with: the limit and what the start needs, in MB.
  const char* Refusal() const { return refusal_; }
  // Unmaps the room, for the application object to be made in. Allocates nothing.
  void LetGo() noexcept;

 private:
  void* mapping_ = nullptr;
  char refusal_[256] = {};
};

// An allocation failed before the program's own code ran, while the libraries it is built on
// start (Qt's among them), none of which copes: under a limit on the address space the start ends
// here, in the program's words and status 1, rather than by an abort or a library's words. Without
// a limit it returns, the allocation given back empty as the library asked for it. Allocates
// nothing.
void RefuseBeforeTheProgramRuns() noexcept;

}  // namespace StartRoom
