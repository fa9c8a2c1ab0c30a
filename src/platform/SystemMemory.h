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

}  // namespace SystemMemory
