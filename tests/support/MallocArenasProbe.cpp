// Threads that allocate under a limit on the address space, built without the sanitizers so that
// the C library's own allocator serves them: limits the address space to what it holds and the
// megabytes given (the hard limit as well, or with "soft" the soft limit alone under an unlimited
// hard one), fits the allocator's arenas to the limit as the program's start does unless told
// "as-is", starts eight threads that each allocate and keep what they allocated until all have,
// and says by how many megabytes its address space grew and how many arenas the allocator has.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "platform/AllocatorMode.h"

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

// The allocator's arenas, the main one among them, as malloc_info lists them.
int Arenas() {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  if (!f) return -1;
  const int ok = malloc_info(0, f);
  std::fclose(f);
  int arenas = 0;
  for (const char* at = text; ok == 0 && (at = std::strstr(at, "<heap nr=")); ++at) ++arenas;
  std::free(text);
  return ok == 0 ? arenas : -1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bool asIs = false, soft = false;
  for (int i = 2; i < argc; ++i) {
    asIs = asIs || std::strcmp(argv[i], "as-is") == 0;
    soft = soft || std::strcmp(argv[i], "soft") == 0;
  }
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t(AddressSpaceMB() + std::atol(argv[1])) << 20;
  if (soft) limit.rlim_max = RLIM_INFINITY;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  if (!asIs) AllocatorMode::Start();
  const long before = AddressSpaceMB();
  constexpr int kThreads = 8;
  // Each thread's block is kept where main frees it: an allocation whose block nothing reads
  // could be left out by the compiler altogether.
  std::vector<void*> blocks(kThreads, nullptr);
  std::atomic<int> allocated{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      blocks[size_t(i)] = std::malloc(1000);
      ++allocated;
      while (!done) std::this_thread::yield();
    });
  while (allocated < kThreads) std::this_thread::yield();
  const long grown = AddressSpaceMB() - before;
  const int arenas = Arenas();
  done = true;
  for (std::thread& t : threads) t.join();
  int failed = 0;
  for (void* b : blocks) {
    failed += b == nullptr;
    std::free(b);
  }
  std::printf("grew %ld MB arenas %d failed %d\n", grown, arenas, failed);
  return 0;
}
