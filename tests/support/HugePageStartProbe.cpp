// The program's start-up path alone, built without the sanitizers so that it runs under valgrind
// as well and shows what the C library's own allocator took: says each start, then what it runs
// on, whether a big allocation was given huge pages, and the name it runs under. TOVRIN_PROBE_HUGEPAGE_MODE stands in for
// the kernel's huge page mode, so that every path can be tried on any machine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/HugePageStart.h"

namespace {

const char* Shown(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "(unset)";
}

void Say(const char* what) {
  std::printf("%s %d GLIBC_TUNABLES=%s %s=%s", what, int(getpid()), Shown("GLIBC_TUNABLES"),
              HugePageStart::kStartedAgain, Shown(HugePageStart::kStartedAgain));
}

// Whether the mapping that holds p was marked for huge pages (VmFlags "hg").
bool MarkedHuge(const void* p) {
  std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
  if (!smaps) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  bool inside = false, huge = false;
  char line[4096 + 128];
  while (std::fgets(line, sizeof line, smaps)) {
    unsigned long lo = 0, hi = 0;
    char dash = 0;
    if (std::sscanf(line, "%lx%c%lx ", &lo, &dash, &hi) == 3 && dash == '-') inside = at >= lo && at < hi;
    else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
      huge = std::strstr(line, " hg") != nullptr;
      break;
    }
  }
  std::fclose(smaps);
  return huge;
}

}  // namespace

int main(int, char** argv) {
  Say("start");
  std::printf("\n");
  std::fflush(stdout);
  if (const char* mode = std::getenv("TOVRIN_PROBE_HUGEPAGE_MODE"))
    HugePageStart::Start(argv, mode);
  else
    HugePageStart::Start(argv);
  // Big enough for the allocator to map it apart, as it does a picture.
  const size_t size = size_t(16) << 20;
  char* big = static_cast<char*>(std::malloc(size));
  if (!big) return 1;
  std::memset(big, 1, size);
  Say("ran on");
  char name[16] = {};
  if (prctl(PR_GET_NAME, name) != 0) name[0] = '\0';
  std::printf(" huge=%s %s=%s name=%s\n", MarkedHuge(big) ? "yes" : "no", HugePageStart::kStartedAs,
              Shown(HugePageStart::kStartedAs), name);
  std::free(big);
  return 0;
}
