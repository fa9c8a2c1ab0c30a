#pragma once
// Starting with huge pages for the C library's big allocations. The C library maps big
// allocations 4 KB at a time unless it is told at start-up to ask for huge pages; Qt's pictures
// (the scaled chart among them) are such allocations, and on a virtual machine faulting 80 MB in
// 4 KB at a time takes a hundred milliseconds and more. The setting is read from GLIBC_TUNABLES
// before main, so the program puts it there and runs itself again in place, once.
// No Qt and no Qt types: it runs before anything else in main. (The allocator's mode, set next,
// is AllocatorMode's.)
#include <string>
#include <string_view>
#include <vector>

namespace HugePageStart {

// Marks the start that runs again: holds the user's GLIBC_TUNABLES entry to put back
// ("GLIBC_TUNABLES=value"), or "GLIBC_TUNABLES" alone when it was not set.
inline constexpr char kStartedAgain[] = "TOVRIN_STARTED_AGAIN";
// Beside the mark: the name the system gave the first start, which running /proc/self/exe
// again would change to "exe" (what ps, top, pidof and killall go by).
inline constexpr char kStartedAs[] = "TOVRIN_STARTED_AS";

struct Decision {
  bool again = false;                    // run /proc/self/exe again with environment
  std::vector<std::string> environment;  // "NAME=value" entries: the new start's, or those to run on
  std::string name;                      // the start that runs again: the name to take back
};

// What a start does, from what it sees: its environment ("NAME=value" entries), whether the
// system started it in secure mode (a setuid or file-capability copy, a security transition:
// the C library then drops the setting itself, so asking for it again would never end),
// whether /proc/self/exe is this program's own file (not the dynamic loader, valgrind or another
// wrapper, which would run something else), and the text of the kernel's transparent huge page
// mode. Runs again only when huge pages come on request ("[madvise]"), the setting is not given
// and no earlier start has marked the environment; name, the process's name now, goes along. The
// start that finds the mark runs on with the environment the user gave, so that what the program
// starts inherits neither, and under the name the first start had.
Decision Decide(const std::vector<std::string>& environment, bool secure, bool ownExecutable,
                std::string_view hugePageMode, std::string_view name = {});

// Whether /proc/self/exe is the file this code was loaded from: false when the program was
// started through the dynamic loader or runs under valgrind (which shows the client's file to
// readlink and open of /proc/self/exe, but not to stat).
bool RunningOwnExecutable();

// Call first thing in main with its argv: decides from this process's environment, secure flag,
// executable, name and the system's huge page mode, then runs the program again in place or
// returns. When running again fails it returns with the environment as it was.
void Start(char** argv);
// The same with this huge page mode instead of the system's, so that every path can be tried on
// any machine.
void Start(char** argv, std::string_view hugePageMode);

}  // namespace HugePageStart
