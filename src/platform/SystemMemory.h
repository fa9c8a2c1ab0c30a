#pragma once
// How much memory the machine has: physical, and available now without swapping.
#include <QtGlobal>
#include <optional>

namespace SystemMemory {

struct Figures {
  qint64 physical = 0;   // bytes; 0 when the system does not say
  qint64 available = 0;  // bytes; 0 when the system does not say
};

// The system's figures, or those given to Pretend.
Figures Query();

// Answers Query with these figures instead of the system's (nullopt: the system's again),
// so that what depends on the machine's memory can be tried on any machine.
void Pretend(std::optional<Figures> figures);

// The C library maps big allocations 4 KB at a time unless it is told at start-up to ask for
// huge pages. Qt's pictures (the scaled chart among them) are such allocations, and on a
// virtual machine faulting 80 MB in 4 KB at a time takes a hundred milliseconds and more.
// When the system gives huge pages on request and that setting is not in the environment,
// this puts it there and runs the program again in place (same process, same arguments);
// otherwise, or when that fails, it returns. Call it first thing in main.
void StartWithHugePageAllocations(char** argv);

}  // namespace SystemMemory
