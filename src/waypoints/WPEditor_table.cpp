/*
 * Finds the first row of the waypoint table whose column 0 parses to the given ID, or -1 if none
 * does.
 */
#include "state/Numbers.h"
#include "waypoints/WPEditor.h"

int WPEditor::RowOfID(int id) const {
  for (int r = 0; r < Global_vars::Waypoints.RowCount(); ++r)
    if (Numbers::Val(Global_vars::Waypoints.Cell(r, 0)) == id) return r;
  return -1;
}
