// The program's allocation layer over a library that asks for memory as it starts
// (LibraryStartProbeLib.cpp): says "main" once its own code runs.
#include <cstdio>

#include "platform/Headroom.h"

extern "C" int LibraryStartProbeLoaded();

int main() {
  if (LibraryStartProbeLoaded() != 1) return 2;
  Headroom::ServeFailedAllocations();
  std::printf("main\n");
  return 0;
}
