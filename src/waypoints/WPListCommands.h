#pragma once
// What the waypoint editor's list buttons do to the waypoint table, apart from the list
// and the form: creating a waypoint, removing the selected ones, hiding and showing them,
// and dropping those outside the chart. Nothing here touches a widget, so the chart's
// gestures reuse the same rules.
#include <QString>
#include <QStringList>
#include <vector>

namespace WPListCommands {

// Appends a waypoint named "New WayPoint" at the given position and chart pixel, with
// style styleID's look and style 0's label distance and angle; category "1" (Normal).
// Returns its table row.
int CreateWaypoint(double latitude, double longitude, int mapX, int mapY, int elevation, int styleID);

// The editor's Add: a new waypoint at the centre of the chart's coverage. Before a world
// file has been read there is no coverage: says so and returns -1, adding nothing.
int AddAtChartCentre(int styleID);

// Removing the waypoints of the selected list lines. lineIDs holds the ID text of every
// list line in list order, selected the indices of the selected lines. Each record whose
// ID matches a selected line (text, case ignored) goes with one such line, the lowest
// matching line taking the last record. Marks the plan changed when a record went.
struct Removal {
  std::vector<int> removedLines;  // ascending, as indices before any removal
  int p = 0;                      // the index the line removed last had when it went; 0 for none
  int removedRecords = 0;
};
Removal DeleteSelected(const QStringList& lineIDs, const std::vector<int>& selected);

// Hide (shown false) or Show (true) the waypoints of the given list lines, by the ID
// number of each line. rows gets each line's table row, -1 for an ID not in the table
// (nothing written for it). Marks the plan changed when a cell changed.
std::vector<int> SetShown(const QStringList& lineIDs, bool shown);

// Drops every waypoint whose on-map flag is not set, keeping the others in order. Marks the
// plan changed when one went; returns how many went.
int DeleteOffMap();

// The editor's status line for n waypoints of which `listed` are listed.
QString StatusText(int n, int listed);

}  // namespace WPListCommands
