// A library whose start asks for memory, as Qt's static objects do, before the program's own code
// runs: as many bytes as TOVRIN_PROBE_BYTES says. Says whether it was given them or coped without.
#include <cstdio>
#include <cstdlib>

namespace {
__attribute__((constructor)) void AskAtLoad() {
  const char* bytes = std::getenv("TOVRIN_PROBE_BYTES");
  if (!bytes) return;
  void* (*volatile ask)(size_t) = std::malloc;  // asked as it is written, not folded away
  void* p = ask(size_t(std::strtoull(bytes, nullptr, 10)));
  std::printf("%s\n", p ? "given" : "coped");
  std::fflush(stdout);
  std::free(p);
}
}  // namespace

// What the probe calls, so that the library is one it needs and is loaded with it.
extern "C" int LibraryStartProbeLoaded() { return 1; }
