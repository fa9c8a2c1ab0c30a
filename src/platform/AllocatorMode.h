#pragma once
// The mode of the C library's allocator, set here and nowhere else. No Qt and no Qt types: the
// start sets it first thing in main, before any thread starts.
//
// - AsStarted: the library's own ways. Once a big block has gone back it serves the next ones,
//   up to 32 MB, from its heap, whose pages the next zoom step finds faulted in already.
// - UnderALimit: under a limit on the address space (ulimit -v) what the heap frees stays in
//   the address space, and a zoom step would find no room where the step before had its
//   pictures. So each block from the size of a big picture on is mapped on its own and unmapped
//   when freed, and the heap gives back what it holds free at its end as soon as that passes
//   128 KB. The limit is read at the start and before each big picture Qt makes; from the first
//   time one is seen the mode holds for good (blocks the heap took before stay where they are).
//   At the start the library's arenas are held to an eighth of the limit too (ArenasFor).
// - WhilePrinting: blocks of up to 32 MB stay in the heap, and up to 64 MB of the heap once
//   they are freed, so that a print job's page buffers, made and freed one after another, are
//   written into memory already mapped. Entered for a stretch only, by a Scope, and not under a
//   limit, where UnderALimit stays in force: there the buffers are mapped apart too, so that
//   what a print takes is seen where it is asked for and goes back whole.
#include <cstdint>

namespace AllocatorMode {

enum class Mode { AsStarted, UnderALimit, WhilePrinting };

// The mode in force.
Mode Current();

// Call first thing in main, while the program has no other thread: under a limit on the
// address space, the arenas are held to ArenasFor of it, the threads made from then on have
// stacks of 1 MB and the mode is UnderALimit.
void Start();

// Whether the address space is limited now or was at any time before; the first time a limit
// is seen the mode becomes UnderALimit (after a Scope, where one is open).
bool Limited();

// A mode for the length of a stretch of work (WhilePrinting), and the one before it back at its
// end: without a limit the library's ways that the stretch set stand, as the library itself
// would have come to them once blocks of that size were freed.
class Scope {
 public:
  explicit Scope(Mode mode);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  int before_ = -1;
};

// The C library gives each thread that allocates an arena of its own, up to eight a core, and
// each arena holds 64 MB of address space, used or not: under a small limit the program's
// threads would take most of it before a single picture is made. The most arenas for a limit of
// limitBytes, so that what they hold stays within an eighth of it (one, the main thread's own,
// under 1 GB); 0 for no limit: the C library's own choice stands.
int ArenasFor(std::uint64_t limitBytes);

}  // namespace AllocatorMode
