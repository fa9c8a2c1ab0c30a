#include "waypoints/WPListCommands.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

namespace gv = Global_vars;

namespace WPListCommands {

int CreateWaypoint(double latitude, double longitude, int mapX, int mapY, int elevation, int styleID) {
  // The appended row is the last: found by ID it could be an older one with the same ID.
  WPTables::AddWPRow();
  auto& t = gv::Waypoints;
  const int row = t.RowCount() - 1;
  const auto set = [&](int c, const QString& v) { t.SetCell(row, c, v); };
  set(WPCol::Name, QStringLiteral("New WayPoint"));
  set(WPCol::Code, QStringLiteral("0"));
  set(WPCol::Country, QStringLiteral("US"));
  set(WPCol::Lat, Numbers::Str(latitude));
  set(WPCol::Long, Numbers::Str(longitude));
  set(WPCol::Elevation, Numbers::Str(elevation));
  // The style ID is no category; a new waypoint starts as "Normal", as the import's default.
  set(WPCol::Category, QStringLiteral("1"));
  set(WPCol::OnMap, QStringLiteral("1"));
  set(WPCol::MapX, Numbers::Str(mapX));
  set(WPCol::MapY, Numbers::Str(mapY));
  set(WPCol::Shown, QStringLiteral("1"));
  // Label distance and angle come from "No Style" whatever style is chosen.
  set(WPCol::LabelDistance, gv::WPStyle.Cell(0, 16));
  set(WPCol::LabelAngle, gv::WPStyle.Cell(0, 17));
  WPTables::ApplyStyle(row, styleID);
  return row;
}

int AddAtChartCentre(int styleID) {
  using namespace gv;
  // Without a world file the coverage is all zeros and the projection has no scale.
  if (World_X_Scale == 0) {
    Ui::Get().MsgBox(QStringLiteral("Please open a Tovrin file or load a new map before adding a waypoint."));
    return -1;
  }
  const double latitude = Map_Boundary_South + (Map_Boundary_North - Map_Boundary_South) / 2.0;
  const double longitude = Map_Boundary_East + (Map_Boundary_West - Map_Boundary_East) / 2.0;
  LatLong_to_XY(latitude, longitude);
  return CreateWaypoint(latitude, longitude, Map_X, Map_Y, 0, styleID);
}

Removal DeleteSelected(const QStringList& lineIDs, const std::vector<int>& selected) {
  Removal out;
  // Selected lines by ID text, case folded, ascending: the back is the lowest line up from the end.
  QHash<QString, std::vector<int>> byID;
  std::vector<int> lines = selected;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (int i : lines)
    if (i >= 0 && i < lineIDs.size()) byID[lineIDs[i].toCaseFolded()].push_back(i);

  auto& rows = gv::Waypoints.rows;
  size_t n = 0;
  int last = -1;
  for (size_t j = 0; j < rows.size(); ++j) {
    if (!byID.isEmpty()) {
      auto it = byID.find(rows[j][WPCol::ID].toCaseFolded());
      if (it != byID.end() && !it->empty()) {
        last = it->back();
        it->pop_back();
        out.removedLines.push_back(last);
        continue;
      }
    }
    if (n != j) rows[n] = std::move(rows[j]);
    ++n;
  }
  out.removedRecords = int(rows.size() - n);
  gv::Waypoints.Resize(int(n));
  std::sort(out.removedLines.begin(), out.removedLines.end());
  if (last >= 0) {
    // Every other removed line went before it; those above it moved it up.
    out.p = last - int(std::lower_bound(out.removedLines.begin(), out.removedLines.end(), last) -
                       out.removedLines.begin());
  }
  return out;
}

std::vector<int> SetShown(const QStringList& lineIDs, bool shown) {
  auto& t = gv::Waypoints;
  // The first row of each ID number, as a lookup by ID finds it.
  QHash<double, int> rowOf;
  rowOf.reserve(t.RowCount());
  for (int r = t.RowCount() - 1; r >= 0; --r) rowOf.insert(Numbers::Val(t.rows[size_t(r)][WPCol::ID]), r);

  const QString v = Numbers::Flag(shown);
  std::vector<int> rows;
  rows.reserve(size_t(lineIDs.size()));
  for (const QString& id : lineIDs) {
    const int r = rowOf.value(Numbers::Val(id), -1);
    rows.push_back(r);
    if (r < 0) continue;
    t.SetCell(r, WPCol::Shown, v);
  }
  return rows;
}

int DeleteOffMap() {
  auto& rows = gv::Waypoints.rows;
  size_t n = 0;
  for (size_t j = 0; j < rows.size(); ++j) {
    if (!gv::BooleanOf(rows[j][WPCol::OnMap])) continue;
    if (n != j) rows[n] = std::move(rows[j]);
    ++n;
  }
  const int dropped = int(rows.size() - n);
  gv::Waypoints.Resize(int(n));
  return dropped;
}

QString StatusText(int n, int listed) {
  return QStringLiteral("Total Waypoints: %1  Listed: %2  Off map: %3").arg(n).arg(listed).arg(n - listed);
}

}  // namespace WPListCommands
