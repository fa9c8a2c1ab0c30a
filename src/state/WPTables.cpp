#include "state/WPTables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace WPTables {

using Global_vars::Waypoints;

qint64 LargestWPID() {
  // Whole parts in 64 bits: an ID beyond the integer range still counts as itself, so new
  // IDs never repeat one in use. Values past 9e15 (where doubles stop being whole) are held
  // there.
  qint64 m = 0;
  for (const QStringList& row : std::as_const(Waypoints.rows)) {
    const double v = std::trunc(Numbers::Val(row.value(WPCol::ID)));
    if (std::isfinite(v) && v > double(m)) m = qint64(std::min(v, 9.0e15));
  }
  return m;
}

qint64 NewWPID() { return LargestWPID() + 1; }

qint64 AddWPRow() {
  const int r = Waypoints.Append(Waypoints.BlankRow());
  const qint64 id = NewWPID();
  Waypoints.SetCell(r, WPCol::ID, Numbers::Str(id));
  return id;
}

int RowOfID(double id) {
  for (int r = 0; r < Waypoints.RowCount(); ++r)
    if (Numbers::Val(Waypoints.Cell(r, WPCol::ID)) == id) return r;
  return -1;
}

void DeleteWPRow(int row) { Waypoints.RemoveRow(row); }

qint64 InsertWPRow(int row) {
  if (row < 0 || row >= Waypoints.RowCount()) return -1;
  Waypoints.rows.insert(Waypoints.rows.begin() + row, Waypoints.BlankRow());
  const qint64 id = NewWPID();
  Waypoints.SetCell(row, WPCol::ID, Numbers::Str(id));
  return id;
}

}  // namespace WPTables
