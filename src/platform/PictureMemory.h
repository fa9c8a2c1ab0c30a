#pragma once
// The memory of big pictures and the picture kit's helper threads. Big pictures take their
// memory from 2 MB blocks in huge pages that are kept for the next pictures and given back when
// they are not; work spread over the cores runs on helper threads that the kit makes as it needs
// them, and on the caller when none can be made. Under a limit on the address space a block or
// a helper's stack is had only where it leaves the headroom beside it (Headroom.h). The rest of
// the program reaches this through PictureKit.h, which names the calls it may make here (the
// idle memory, the releases, the helpers' number) as its own.
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace PictureMemory {

// Below this many bytes a plain allocation is as fast.
constexpr qsizetype kBigPicture = qsizetype(4) << 20;

// The cores to spread work over.
int Cores();
// The stack a thread is made with, as std::thread makes it: the room a helper takes.
qsizetype StackBytes();

// Runs fn(begin, end) over [0, n) in slices on this thread and up to threads - 1 helpers. A
// slice that throws (memory that ran out) ends the work: no slice is handed out after it, and
// the exception is thrown here, on the caller, once every helper has let go of fn.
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

// The kit's helper threads number no more than most from now on (nullopt: one a core), so that
// a start under a limit on threads leaves the room others need; those beyond end once idle.
void LimitHelpers(std::optional<int> most);

// Maps the pages of [p, p + bytes) on up to threads threads. Content is left as it is, so
// this may run beside a writer.
void PopulateRange(uchar* p, qsizetype bytes, int threads);

// Memory for a picture of bytes, or null; big ones come from the kept blocks, *fresh telling
// whether they still have to be faulted in. When the memory cannot be had, room is made
// (MakeRoom) and it is asked for once more. FreeBuffer takes back either kind.
uchar* AllocBuffer(qsizetype bytes, bool* fresh);
void FreeBuffer(void* p);

// Bytes of freed big pictures' memory kept for the next ones. It is given back to the
// system before any fresh memory is mapped, so the memory held never exceeds the most that
// big pictures held at one time, and by GiveBackIdleMemory.
qsizetype IdleMemory();

// Gives all idle memory back to the system. Called once the pictures of a composition are
// made (what they did not reuse stays idle otherwise) and when the chart or the plan is
// replaced.
void GiveBackIdleMemory();
// GiveBackIdleMemory as it goes out of scope. Made first in a command that replaces the
// chart or the plan, it gives back all the command held on to as well (the chart before,
// kept for an undo, goes last).
struct GiveBackIdleMemoryOnReturn {
  GiveBackIdleMemoryOnReturn() = default;
  GiveBackIdleMemoryOnReturn(const GiveBackIdleMemoryOnReturn&) = delete;
  GiveBackIdleMemoryOnReturn& operator=(const GiveBackIdleMemoryOnReturn&) = delete;
  ~GiveBackIdleMemoryOnReturn() { GiveBackIdleMemory(); }
};

// From now on big pictures get no fresh memory once what they hold would pass bytes
// (nullopt: only the system's limits), so that running out of memory can be tried on any
// machine. Memory already held or idle is not touched.
void PretendMemoryLimit(std::optional<qsizetype> bytes);

// Empties img at once. When img held the only reference to a big picture of other memory
// than the kept blocks', that memory goes back on another thread: unmapping hundreds of
// megabytes takes tens of milliseconds that the caller need not wait for.
void ReleaseLater(QImage& img);
// Waits until the memory ReleaseLater handed to other threads has gone back.
void WaitForReleases();

// Called before Qt is asked for a big picture of its own memory (a scaled chart). Under a limit
// on the address space (AllocatorMode::UnderALimit, from the first time one is seen) it waits
// for the pictures being freed on helper threads (unless on a helper itself, whose queue may
// hold them): a picture asked for while others are going back may be put in room the library
// keeps for itself when it is freed in turn. Without one it does nothing.
void ReadyForQtPicture();

// Gives back what pictures let go of still hold: waits for those being freed on helper
// threads (not on a helper itself, whose queue may hold them) and unmaps the idle memory.
// Every request for a picture's memory that fails makes room and asks once more before it
// gives up, so that a picture that fits once the pictures before it are gone is not refused.
void MakeRoom();

}  // namespace PictureMemory
