// Threads that allocate under a limit on the address space, built without the sanitizers so that
// the C library's own allocator serves them: limits the address space to what it holds and the
// megabytes given, fits the allocator's arenas to the limit unless told "as-is", starts eight
// threads that each allocate, and says by how many megabytes its address space grew.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "platform/MallocArenas.h"

namespace {
long AddressSpaceMB() {
  std::FILE* f = std::fopen("/proc/self/status", "re");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmSize:", 7) == 0) kb = std::atol(line + 7);
  std::fclose(f);
  return kb / 1024;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t(AddressSpaceMB() + std::atol(argv[1])) << 20;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  if (argc < 3 || std::strcmp(argv[2], "as-is") != 0) SystemMemory::FitArenasToAddressSpace();
  const long before = AddressSpaceMB();
  constexpr int kThreads = 8;
  std::atomic<int> started{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      void* p = std::malloc(1000);
      ++started;
      while (!done) std::this_thread::yield();
      std::free(p);
    });
  while (started < kThreads) std::this_thread::yield();
  std::printf("grew %ld MB\n", AddressSpaceMB() - before);
  done = true;
  for (std::thread& t : threads) t.join();
  return 0;
}
