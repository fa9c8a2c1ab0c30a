#include "state/CupImport.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/Ui.h"
#include "state/CupFile.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "state/WPTables.h"

namespace Global_vars {

QString StripQuotes(const QString& text) {
  QString s = text;
  const bool lead = text.startsWith(u'"');
  const bool trail = text.endsWith(u'"');
  if (lead) s.remove(0, 1);
  if (trail && !s.isEmpty()) s.chop(1);
  return s;
}

namespace {

// Whether a position lies on the chart; when it does, Map_X and Map_Y hold its pixel.
// The coverage box spans the chart's corners, but a conic chart's top and side edges
// bow outward beyond it, so a position whose pixel falls on the picture is on the chart
// too.
bool OnChart(double lat, double lon) {
  if (World_X_Scale == 0) return false;  // no chart, no coverage
  if (InsideBoundaries(lat, lon)) {
    LatLong_to_XY(lat, lon);
    return true;
  }
  const bool plausible = std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) < 90 && std::fabs(lon) <= 180;
  if (!plausible || W <= 0 || H <= 0) return false;
  LatLong_to_XY(lat, lon);
  return Map_X >= 0 && Map_X < W && Map_Y >= 0 && Map_Y < H;
}

// Appends one imported waypoint with the look of style row 0, "No Style".
void AddWaypointRow(const CupFile::Waypoint& w, qint64 id) {
  const int r = Waypoints.Append(Waypoints.BlankRow());
  auto set = [r](int c, const QString& v) { Waypoints.SetCell(r, c, v); };
  set(0, QString::number(id));
  set(1, w.name);
  set(2, w.code);
  set(3, w.country);
  set(4, Numbers::Str(w.latitude));
  set(5, Numbers::Str(w.longitude));
  set(6, Numbers::Str(w.elevationFt));
  set(7, w.style);
  set(8, w.runwayDirection);
  set(9, w.runwayLength);
  set(10, w.frequency);
  set(11, w.description);
  for (int c = 12; c <= 22; ++c) set(c, WPStyle.Cell(0, c - 10));
  if (OnChart(w.latitude, w.longitude)) {
    set(23, QStringLiteral("1"));
    set(24, Numbers::Str(Map_X));
    set(25, Numbers::Str(Map_Y));
  } else {
    set(23, QStringLiteral("0"));
  }
  set(26, QStringLiteral("1"));
  set(27, WPStyle.Cell(0, 0));
  for (int c = 28; c <= 34; ++c) set(c, WPStyle.Cell(0, c - 14));
}

// The import proper: the question about the waypoints there are, then a row for each waypoint
// of the file.
void ImportRows() {
  if (!Waypoints.Empty()) {
    const Ui::Button b = Ui::Get().ThreeButton(
        Ui::Icon::Caution,
        QStringLiteral("This file already contains ") + Numbers::Str(Waypoints.RowCount()) +
            QStringLiteral(" waypoints. Would you like to delete the existing waypoints first, or  ") +
            QStringLiteral("Append the new ones to the end of the list?"),
        QString(), QStringLiteral("Append"), QStringLiteral("Delete"), QStringLiteral("Cancel"));
    if (b == Ui::Button::Cancel) return;
    if (b == Ui::Button::Alternate) {
      EraseWaypoints();
      Graphics_Changed = true;
    }
  }

  // New IDs follow the largest in use, in file order.
  qint64 id = WPTables::LargestWPID();

  const int last = int(doctext.size()) - 1;
  Services::Call(Services::ShowProgress, QStringLiteral("Importing Waypoints..."), 0, std::max(last, 0));

  CupFile::Reader reader;
  for (int i = 0; i <= last; ++i) {
    Services::Call(Services::SetProgress, i);
    Services::Call(Services::SetProgressText, QStringLiteral("Importing Waypoint ") + Numbers::Str(i));
    CupFile::Waypoint w;
    const CupFile::Reader::Kind kind = reader.Read(doctext[i], &w);
    if (kind == CupFile::Reader::Kind::End) break;
    if (kind == CupFile::Reader::Kind::Skip) continue;
    AddWaypointRow(w, ++id);
  }

  Services::Call(Services::HideProgress);
  Services::Call(Services::RefreshWPEditor);
}

}  // namespace

WaypointsKept::WaypointsKept()
    : waypoints_(Waypoints), erased_(WaypointsErased), graphicsChanged_(Graphics_Changed), doctext_(doctext) {}

void WaypointsKept::PutBack() noexcept {
  Waypoints = std::move(waypoints_);
  WaypointsErased = erased_;
  Graphics_Changed = graphicsChanged_;
  doctext = std::move(doctext_);
  WPFlag = WPFlag2 = -1;
}

void Import_CUP() {
  // Memory that runs out part way through (the table grows a row at a time) leaves the
  // waypoints as they were: the command is refused, not half done.
  WaypointsKept before;
  try {
    ImportRows();
  } catch (const std::bad_alloc&) {
    before.PutBack();
    Services::Call(Services::HideProgress);
    throw;
  }
}

}  // namespace Global_vars
