#pragma once
// The process's memory as the system counts it, and a limit on its address space for a stretch
// of a case (run in a child process: the limit is the whole process's).
#include <QFile>
#include <QThreadPool>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <thread>

#include "platform/Headroom.h"
#include "platform/PictureKit.h"
#include "platform/PictureMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
extern "C" void __sanitizer_purge_allocator();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

// A "Vm..." line of /proc/self/status in bytes (VmRSS: resident, VmSize: address space).
inline qint64 StatusBytes(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field) && line.at(qsizetype(qstrlen(field))) == ':')
      return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// Resident bytes of the program. Under AddressSanitizer its shadow is left out: an eighth of
// every byte the program ever used, kept when the memory itself has gone back.
inline qint64 ProgramResident() {
#if defined(__SANITIZE_ADDRESS__)
  size_t scale = 0, offset = 0;
  __asan_get_shadow_mapping(&scale, &offset);
  const quint64 shadowBegin = offset, shadowEnd = offset + ((quint64(1) << 47) >> scale);
  QFile f(QStringLiteral("/proc/self/smaps"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  qint64 kb = 0;
  bool shadow = false;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype dash = line.indexOf('-'), space = line.indexOf(' ');
    bool ok = false;
    const quint64 begin = dash > 0 && dash < space ? line.left(dash).toULongLong(&ok, 16) : 0;
    if (ok) shadow = begin >= shadowBegin && begin < shadowEnd;
    else if (line.startsWith("Rss:") && !shadow) kb += line.mid(4).trimmed().split(' ').value(0).toLongLong();
  }
  return kb * 1024;
#else
  return StatusBytes("VmRSS");
#endif
}

// ProgramResident once what the program gave up has gone: the pictures handed to other threads
// to free, and what the allocator under the program keeps for itself (AddressSanitizer's
// quarantine of freed blocks, the C library's free lists).
inline qint64 SettledResident() {
  PictureKit::WaitForReleases();
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
  malloc_trim(0);
#endif
  return ProgramResident();
}

// Bytes the allocator has handed out and not had back, once the pictures given up have gone.
inline qint64 HeapInUse() {
  PictureKit::WaitForReleases();
#if defined(__SANITIZE_ADDRESS__)
  return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return qint64(m.uordblks + m.hblkhd);
#else
  return 0;
#endif
}

// While it lives, the address space may grow by room bytes at most; it is lifted again after.
// Set after start-up, it also holds where AddressSanitizer reserved its terabytes first.
struct AddressSpaceLimit {
  rlimit before{};
  bool ok = false;
  explicit AddressSpaceLimit(qint64 room) {
    if (getrlimit(RLIMIT_AS, &before) != 0) return;
    rlimit l = before;
    l.rlim_cur = rlim_t(StatusBytes("VmSize") + room);
    ok = setrlimit(RLIMIT_AS, &l) == 0;
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
};

// A limit that leaves room bytes for pictures: a big picture is made only where it leaves the
// headroom (Headroom::kBytes, on top unless its mapping holds it already) and the room beside it
// (Headroom::kBeside).
struct PictureRoom : AddressSpaceLimit {
  explicit PictureRoom(qint64 room)
      : AddressSpaceLimit(room + Headroom::kBeside + (Headroom::Held() ? 0 : Headroom::kBytes)) {}
};

// The calling thread's first allocation: the C library's allocator gives a thread its arena
// then, which holds 64 MB of address space whether used or not.
inline void AllocateOnce() {
  void* (*volatile allocate)(size_t) = std::malloc;  // not to be left out as unused
  std::free(allocate(64));
}

// Makes every thread that may work on pictures before a limit on the address space is set, each
// with its arena of the C library's allocator, so that none takes its stack or its arena out of
// the room the limit leaves for pictures halfway through a step, as a busy machine's timing would
// have it (which thread first allocates is the scheduler's choice): the picture kit's helpers and
// the threads of Qt's pool, which smooth scaling and picture conversions spread over.
inline void MakeHelpersFirst() {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::thread::id> joined;
  bool handedOver = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const std::thread::id caller = std::this_thread::get_id();
  // A job of the caller and every helper but one; while they all hold on, a job of its own in
  // the background makes the last helper.
  PictureKit::ParallelFor(256, 1, [&](int, int) {
    AllocateOnce();
    std::unique_lock<std::mutex> lock(mutex);
    joined.insert(std::this_thread::get_id());
    changed.notify_all();
    changed.wait_until(lock, until, [&] { return int(joined.size()) >= PictureMemory::Cores(); });
    if (std::this_thread::get_id() == caller && !handedOver) {
      lock.unlock();
      PictureMemory::Background last([] { AllocateOnce(); });
      last.Wait();
      lock.lock();
      handedOver = true;
      changed.notify_all();
    }
    changed.wait_until(lock, until, [&] { return handedOver; });
  });

  // Qt's pool: as many pieces as it may have threads, each held until all have started, so that
  // each runs on a thread of its own.
  QThreadPool* pool = QThreadPool::globalInstance();
  const int threads = pool->maxThreadCount();
  const auto poolUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int started = 0, finished = 0;
  for (int i = 0; i < threads; ++i)
    pool->start([&] {
      AllocateOnce();
      std::unique_lock<std::mutex> lock(mutex);
      ++started;
      changed.notify_all();
      changed.wait_until(lock, poolUntil, [&] { return started >= threads; });
      ++finished;
      changed.notify_all();
    });
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return finished >= threads; });
}
