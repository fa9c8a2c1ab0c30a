#pragma once
// The reach of each kind of chart object, on each side of each axis: a landout, turnpoint or
// waypoint at chart (130, 410), seen at zoom 2 scrolled to (40, 130), stands at canvas (180, 560),
// a canvas pixel half a chart pixel. The hover and the snap of a dragged point share the reach.
#include <ostream>
#include <vector>

struct ReachCase {
  const char* what;
  char kind;  // 'L' landout (30), 'T' turnpoint (20), 'W' waypoint (14)
  int x, y;   // canvas
  bool within;
};
inline void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.kind << ' ' << c.what; }

inline std::vector<ReachCase> ReachCases() {
  return {
      {"29 right", 'L', 238, 560, true},     {"29.5 right: not truncated", 'L', 239, 560, true},
      {"30 right", 'L', 240, 560, false},    {"30 left", 'L', 120, 560, false},
      {"30 below", 'L', 180, 620, false},    {"30 above", 'L', 180, 500, false},
      {"29.5 above", 'L', 180, 501, true},   {"29 left, 29 up", 'L', 122, 502, true},
      {"19.5 right", 'T', 219, 560, true},   {"20 right", 'T', 220, 560, false},
      {"20 left", 'T', 140, 560, false},     {"20 below", 'T', 180, 600, false},
      {"20 above", 'T', 180, 520, false},    {"19.5 above", 'T', 180, 521, true},
      {"19.5 left, 19.5 down", 'T', 141, 599, true},
      {"13.5 right", 'W', 207, 560, true},   {"14 right", 'W', 208, 560, false},
      {"14 left", 'W', 152, 560, false},     {"14 below", 'W', 180, 588, false},
      {"14 above", 'W', 180, 532, false},    {"13.5 above", 'W', 180, 533, true},
      {"13.5 left, 13.5 down", 'W', 153, 587, true},
  };
}
