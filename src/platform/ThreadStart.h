#pragma once
// The threads a start needs. Qt spreads its own heavy work (smooth scaling, picture conversions,
// the fills of big paintings) over its shared thread pool and waits for every piece; when the
// pool cannot make a thread (a limit on the user's threads, no room for a stack), it takes the
// piece all the same and the piece never runs, so the caller waits for ever. So the pool gets
// its threads once, at the start, and keeps them: from then on it never makes another, and
// every piece runs on a thread that exists. Under a limit the start shares out the room there
// is: the threads Qt makes itself (the window system's event reader, the session bus, and later
// the file dialog's), the pool, and the picture kit's helpers, which do without the ones they
// cannot have. (Qt 6.4, which the program is built with, does this work on its global pool;
// should a later Qt use a pool of its own for it, that pool is out of this start's reach.)
#include <QString>

namespace SystemThreads {

// Call in main before the application object is made, while the program has no other thread.
// An empty text when the pool has its threads; otherwise why the program cannot run, to be
// said before it ends at once (without the exit's clean-up, which would wait on the pool).
QString KeepThreadsForQt();

// The two steps of KeepThreadsForQt: how many more threads the system gives the program now,
// up to the most the start wants, and the start with a room so counted, which may since have
// been taken by another program of the user's.
int Room();
QString KeepThreadsForQt(int room);

// The fewest threads a start runs with: Qt's own, the kept ones and one for the pool. With room
// for fewer, KeepThreadsForQt refuses.
int Least();

}  // namespace SystemThreads
