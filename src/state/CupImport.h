#pragma once
// What a waypoint import changes, kept from its start, so that an import that runs out of
// memory at any point (its rows, their labels, the composition after it) is undone whole:
// Import_CUP keeps its own, the Import Waypoint File command one around all it does.
#include <QStringList>

#include "state/TextTable.h"

namespace Global_vars {

class WaypointsKept {
 public:
  // Keeps the waypoint table (its rows shared, not copied), the count of its erasures, whether
  // the chart is to be composed again, and the lines read last.
  WaypointsKept();
  // Puts them back: the rows made since go, and their memory with them. Allocates nothing, so
  // that it is safe while a failure unwinds.
  void PutBack() noexcept;

 private:
  TextTable waypoints_;
  int erased_;
  bool graphicsChanged_;
  QStringList doctext_;
};

}  // namespace Global_vars
