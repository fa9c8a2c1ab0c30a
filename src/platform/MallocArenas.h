#pragma once
// The C library's allocator gives each thread that allocates an arena of its own, up to eight a
// core, and each arena holds 64 MB of address space, used or not. Under a limit on the address
// space (ulimit -v) the program's threads would take most of a small limit so before a single
// picture is made. No Qt and no Qt types: it runs first thing in main, before any thread starts.
#include <cstdint>

namespace SystemMemory {

// The most arenas for a limit on the address space of limitBytes, so that what they hold stays
// within an eighth of it (one, the main thread's own, under 1 GB); 0 for no limit: the C
// library's own choice stands.
int ArenasFor(std::uint64_t limitBytes);

// Under a limit on the address space, holds the arenas to ArenasFor of it; without one it
// changes nothing.
void FitArenasToAddressSpace();

}  // namespace SystemMemory
