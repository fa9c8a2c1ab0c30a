#include "canvas/ChartPoints.h"

#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

namespace ChartPoints {

QPointF ChartPoint(int x, int y) {
  const double sf = G::scale_factor;
  return {x / sf + G::dX, y / sf + G::dY};
}

QPoint CanvasPoint(double x, double y) {
  const double sf = G::scale_factor;
  return {Numbers::CInt((x - G::dX) * sf), Numbers::CInt((y - G::dY) * sf)};
}

namespace {
// Cells read in place: a scan over thousands of rows copies no text.
inline const QString& Cell(const TextTable& t, int r, int c) { return t.rows[size_t(r)][c]; }
}  // namespace

int TurnpointX(int row) { return CInt(Val(Cell(G::turnpoints, row, 2))); }
int TurnpointY(int row) { return CInt(Val(Cell(G::turnpoints, row, 3))); }
int WaypointX(int row) { return CInt(Val(Cell(G::Waypoints, row, 24))); }
int WaypointY(int row) { return CInt(Val(Cell(G::Waypoints, row, 25))); }

namespace {
// By value, not by spelling: "1.0" is on, "true" and "" are not. The usual "1" and "0"
// are told at a glance: this runs for every waypoint on every pointer motion.
bool IsOne(const QString& t) {
  if (t.size() == 1) return t.at(0) == QLatin1Char('1');
  return Val(t) == 1.0;
}
}  // namespace

bool WaypointOffered(int row) {
  return IsOne(Cell(G::Waypoints, row, 23)) && IsOne(Cell(G::Waypoints, row, 26));
}

bool LandoutAt(int x, int y) {
  const auto& l = G::landouts;
  for (size_t k = 0; k + 2 < l.size(); k += 3)
    if (l[k] == x && l[k + 1] == y) return true;
  return false;
}

void ForgetStaleIndices() {
  const auto landout = [](int& k) {
    if (k != -1 && (k < 0 || k % 3 != 0 || size_t(k) + 2 >= G::landouts.size())) k = -1;
  };
  const auto row = [](int& r, const TextTable& t) {
    if (r != -1 && (r < 0 || r >= t.RowCount())) r = -1;
  };
  landout(G::LFlag);
  landout(G::LFlag2);
  row(G::TPFlag, G::turnpoints);
  row(G::TPFlag2, G::turnpoints);
  row(G::WPFlag, G::Waypoints);
  row(G::WPFlag2, G::Waypoints);
}

}  // namespace ChartPoints
