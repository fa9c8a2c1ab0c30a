#pragma once
// Helpers shared by the benchmarks: the generated test chart, timing, reference tools
// run in the same process session, and the table every benchmark prints.
#include <QString>
#include <QStringList>
#include <functional>

namespace Bench {

// The main of a benchmark that measures memory: it starts as the program does (huge pages
// for big allocations, no limit on picture sizes), offscreen unless a platform is named,
// makes the application object and runs bench with the arguments. A fresh run that
// MemoryProbe starts runs probe instead, with the arguments MemoryProbe was given; probe
// answers whether it could do its path, and the run hands its peak resident memory back.
int Main(int argc, char** argv, const std::function<bool(const QStringList& probeArgs)>& probe,
         const std::function<int(const QStringList& args)>& bench);

// Folder for generated data, kept out of the repository (bench/data is ignored).
QString DataDir();

// A w x h JPEG of photographic noise (smooth colour fields with fine grain) at dpi,
// made once under DataDir() and reused by later runs.
QString NoiseChart(int w, int h, int dpi);

// The fastest of reps runs of fn, in milliseconds.
double BestMs(int reps, const std::function<void()>& fn);
// The median of reps runs of fn, in milliseconds.
double MedianMs(int reps, const std::function<void()>& fn);

// The fastest of reps runs of an outside program, in milliseconds; negative when it
// cannot run.
double CommandMs(int reps, const QString& program, const QStringList& args);

// memcpy of bytes into a buffer already mapped: the fastest of reps copies.
double MemcpyMs(qint64 bytes, int reps);

// Peak resident memory of this process so far, in bytes.
qint64 PeakRss();

// Peak memory is measured in a fresh run, so that nothing done before the path counts: the
// benchmark runs itself again (see Main) with args and prints the row of that run's peak
// against the decoded chart (goal <= 0: no goal).
void MemoryProbe(const QStringList& args, qint64 decoded, double goal);

// A small seeded generator, so that every run builds the same data: next(n) is in [0, n).
struct Lcg {
  unsigned seed;
  explicit Lcg(unsigned s) : seed(s) {}
  int operator()(int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  }
};

// One table row: path, our time, the reference's time, the ratio and whether it meets
// the goal (goal <= 0: no goal, the row is for information).
void Row(const QString& path, double oursMs, const QString& reference, double refMs, double goal);
void Header(const QString& title);

// Notes a goal's outcome for scripts/bench.sh: a line "ok" or "MISSED", the path, the ratio
// and the goal, appended to the file named by TOVRIN_BENCH_GOALS (nothing when it is not
// set). Row and MemoryRow note theirs.
void NoteGoal(const QString& path, double ratio, double goal);

}  // namespace Bench
