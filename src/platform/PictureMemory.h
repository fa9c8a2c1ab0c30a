#pragma once
// The memory of big pictures and the picture kit's helper threads, for the kit's own files.
// Big pictures take their memory from 2 MB blocks in huge pages that are kept for the next
// pictures and given back when they are not; work spread over the cores runs on helper threads
// that the kit makes as it needs them, and on the caller when none can be made. The kit's public
// calls on this memory (NewPicture, IdleMemory, ReleaseLater…) are declared in PictureKit.h.
#include <QtGlobal>
#include <functional>
#include <memory>

namespace PictureMemory {

// Below this many bytes a plain allocation is as fast.
constexpr qsizetype kBigPicture = qsizetype(4) << 20;

// The cores to spread work over.
int Cores();
// The stack a thread is made with, as std::thread makes it: the room a helper takes.
qsizetype StackBytes();

// Runs fn(begin, end) over [0, n) in slices on this thread and up to threads - 1 helpers. A
// slice that throws (memory that ran out) ends the work; the exception is thrown here, on the
// caller, once every helper has let go of fn.
void Spread(int n, int minPerSlice, int threads, const std::function<void(int, int)>& fn);

// A job started on a helper and waited for with Wait(), which throws what the job threw. When
// no helper can take it, it has run on the caller by the time the constructor returns.
class Background {
 public:
  explicit Background(std::function<void()> job);
  void Wait();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Maps the pages of [p, p + bytes) on up to threads threads. Content is left as it is, so
// this may run beside a writer.
void PopulateRange(uchar* p, qsizetype bytes, int threads);

// Memory for a picture of bytes, or null; big ones come from the kept blocks, *fresh telling
// whether they still have to be faulted in. When the memory cannot be had, room is made
// (MakeRoom) and it is asked for once more. FreeBuffer takes back either kind.
uchar* AllocBuffer(qsizetype bytes, bool* fresh);
void FreeBuffer(void* p);

// Called before Qt is asked for a big picture of its own memory (a scaled chart). Without a limit
// on the address space (ulimit -v) it does nothing: the C library keeps its ways, which serve the
// next big blocks from memory the ones before had faulted in. Under one, from the first time one
// is seen, the library maps each big block on its own and unmaps it when freed, and this waits for
// the pictures being freed on helper threads (unless on a helper itself, whose queue may hold
// them): a picture asked for while others are going back may be put in room the library keeps
// for itself when it is freed in turn.
void ReadyForQtPicture();
// Under a limit on the address space (ulimit -v), whether a picture of bytes mapped now leaves
// kRoomForWindows beside it. Qt's painting of the windows and the font library do not survive
// memory they cannot have, so a big picture is made only where it leaves them that room; without
// a limit, always.
constexpr qsizetype kRoomForWindows = qsizetype(16) << 20;
bool LeavesRoomForWindows(qsizetype bytes);

// Gives back what pictures let go of still hold: waits for those being freed on helper
// threads (not on a helper itself, whose queue may hold them) and unmaps the idle memory.
// Every request for a picture's memory that fails makes room and asks once more before it
// gives up, so that a picture that fits once the pictures before it are gone is not refused.
void MakeRoom();

}  // namespace PictureMemory
