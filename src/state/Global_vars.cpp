#include "state/Global_vars.h"

#include <QPainter>
#include <algorithm>

#include "platform/Commands.h"
#include "platform/PictureKit.h"
#include "state/Documents.h"
#include "state/Services.h"

namespace Global_vars {

void T_Log(const QString& message) {
  if (T_active) qDebug("%s", qPrintable(message));
}

namespace {
// A task leg's figures follow from the task: a plan stored without them takes them as they are
// worked out, which changes nothing of it; a figure that differs from one stored does.
bool SameLine(const QString& now, const QString& saved) {
  if (now == saved) return true;
  const QLatin1String task("<turnpoint>\t");
  if (!now.startsWith(task) || !saved.startsWith(task)) return false;
  const QStringList a = now.split(QLatin1Char('\t')), b = saved.split(QLatin1Char('\t'));
  if (a.size() != b.size()) return false;
  constexpr int kFigures = 6;  // the tag, then the task point's fields: distance and time last
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(i >= kFigures && b[i].isEmpty())) return false;
  return true;
}
}  // namespace

bool Changed() {
  if (MarkedBeyondLines) return true;
  const QList<QStringList>& rows = Waypoints.rows;
  if (rows.size() != SavedWaypoints.size()) return true;
  const QStringList now = PlanLinesButWaypoints();
  if (now.size() != SavedLines.size()) return true;
  for (qsizetype i = 0; i < now.size(); ++i)
    if (!SameLine(now[i], SavedLines[i])) return true;
  // A waypoint row writes the line of its saved one where it holds the same cells (every row
  // holds the table's columns): no line is made, and a table no command wrote is still the list
  // saved. A table that holds the same rows apart is shared from now on, so that after a command
  // that wrote the rows over with the same cells the next look is as quick.
  if (rows.isSharedWith(SavedWaypoints)) return false;
  const QList<QStringList>& saved = SavedWaypoints;
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (rows[i] != saved[i]) return true;
  SavedWaypoints = rows;
  return false;
}

void FileUnchanged() {
  SavedLines = PlanLinesButWaypoints();
  SavedWaypoints = Waypoints.rows;
  MarkedBeyondLines = false;
}

void MarkUntilSaved() { MarkedBeyondLines = true; }

void RebuildMap() {
  switch (mode) {
    case 1: Services::Call(Services::DrawRing); break;
    case 2: Services::Call(Services::DrawRing2); break;
    case 3: Graphics_Changed = true; break;
    default: break;
  }
  Services::Call(Services::RefreshCanvas);
}

void EraseLandouts() {
  landouts.clear();
  LFlag = -1;
  LFlag2 = -1;
}

void EraseTurnpoints() {
  turnpoints.Clear();
  newtask = true;
  TPFlag = -1;
  TPFlag2 = -1;
  Services::Call(Services::HideTaskWindow);
}

void InsertTP(int n) {
  const int u = turnpoints.LastIndex();
  // Row 0 has no row before it to copy; no caller inserts there.
  if (n < 1 || n > u) return;
  turnpoints.rows.insert(turnpoints.rows.begin() + n, turnpoints.rows[size_t(n - 1)]);
}

void RemoveTP(int n) {
  const int u = turnpoints.LastIndex();
  if (n < 0 || n > u) return;
  turnpoints.RemoveRow(n);
  if (Services::Ask(Services::TaskWindowVisible)) Services::Call(Services::UpdateTaskList);
}

bool PlacementUnderWay() { return DrawMode >= 5 && DrawMode <= 7; }

namespace {

// The legend that Locate switched on is composed as soon as its placement ends. Its own release
// composes it at its new place; any other end leaves it where it stood, and shows it there.
void LeavingLegendPlacement() {
  if (DrawMode == 6) Graphics_Changed = true;
}

}  // namespace

void BeginPlacement(int drawMode) {
  // A placement already under way (print area or legend) keeps what it saved, so that the
  // end of this one returns to the layer and tool from before both.
  if (!PlacementUnderWay()) {
    lastmode = DrawMode;
    LastCursor = CursorType;
  } else if (drawMode != DrawMode) {
    LeavingLegendPlacement();
  }
  DrawMode = drawMode;
  CursorType = QStringLiteral("print");
}

void EndPlacement() {
  LeavingLegendPlacement();
  DrawMode = lastmode;
  CursorType = LastCursor;
}

void EndAnyPlacement() {
  if (!PlacementUnderWay()) return;
  EndPlacement();
  Services::Call(Services::ReleasePrintTools);
  // Nothing that the placement drew on the canvas (the legend outline, the print-area
  // preview) outlasts it.
  Services::Call(Services::RefreshCanvas);
}

int ShownLayer() { return PlacementUnderWay() ? lastmode : DrawMode; }
QString ShownTool() { return PlacementUnderWay() ? LastCursor : CursorType; }

void DeactivateSetPrintArea() {
  // Only a print-area tool ends here: once a drag has given the layer and tool back, a later
  // click must not take away the tool the pilot has chosen since.
  if (DrawMode != 5 && DrawMode != 7) return;
  if (!Services::Ask(Services::PrintPaletteShown)) return;
  EndPlacement();
  Services::Call(Services::SetCanvasCursor);
  Services::Call(Services::ReleasePrintTools);
}

void DeleteAllData() {
  EraseTurnpoints();
  EraseLandouts();
  EraseWaypoints();
}

void BlankOverlayAndGiveBack() {
  // The plan before lay on the chart before: what the commands under way kept of it goes too.
  Commands::LetKeptPlanGo();
  BlankOverlay();
  PictureKit::WaitForReleases();
  PictureKit::GiveBackIdleMemory();
}

void BlankOverlay() {
  // The rings' memory goes back on the picture kit's helpers.
  PictureKit::ReleaseLater(q);
  PictureKit::ReleaseLater(QMask);
  q = QImage(20, 20, QImage::Format_RGB32);
  q.fill(Qt::white);
  QMask = QImage(20, 20, QImage::Format_Grayscale8);
  QMask.fill(255);
  MinX = 0;
  MinY = 0;
  RingsOnView.Blank();
}

void FlightPresets() {
  glide_ratio = 35;
  airspeed = 50;
  CruiseSpeed = 70;
  CircleRatio = 0.2;
  arrival_alt = 1500;
  wind_vel = 0;
  wind_dir = 0;
}

void FormatAltPresets() {
  cring_thick = 6;
  cring_color = QColor(200, 60, 60);
  text_color = QColor(255, 255, 255);
  cring_trans = 50;
  label_trans = 0;
  RingAlt_Max = 8000;
  RingAlt_Min = 3000;
}

void FormatDistPresets() {
  dring_color = QColor(200, 60, 60);
  dtext_color = QColor(255, 255, 255);
  dring_trans = 30;
  dring_thick = 7;
  dlabel_trans = 0;
  RingDist_max = 35;
  RingDist_Min = 5;
  spectrum = false;
}

void FormatTaskPresets() {
  TPColor = QColor(20, 20, 225);
  TPLine_color = QColor(200, 0, 0);
  TPText_color = QColor(70, 70, 70);
  TPLine_thick = 6;
  Use_BestGlide = false;
  Use_Circling = false;
  Use_Triangle = false;
  Show_Leg_label = true;
}

void LegendPresets() {
  LegendOn = false;
  MapTitle = QStringLiteral("Tovrin X-Country Planner");
  PilotName = QStringLiteral("Your Name Here");
  PilotNotes = QStringLiteral("Pilot Notes: ");
  LegendWidth = 670;
  LegendHeight = 396;
  legendLeft = 100;
  LegendTop = 100;
  ModifiedDate = QDateTime::currentDateTime();
  disclaimer = QStringLiteral(
      "This map has been modified from its original form.  Tovrin makes no claims about the "
      "currency or accuracy of any information it contains.  Any person using this information, "
      "whether onscreen, printed, or exported, for flight planning or navigation, does so at thier "
      "own risk.");
}

void enlarge() {
  if (ZoomLevel.empty()) return;
  if (scale_factor >= ZoomLevel.front()) {
    Services::Call(Services::ScaleTo, ZoomLevel.front());
    return;
  }
  for (int i = int(ZoomLevel.size()) - 1; i >= 0; --i) {
    if (ZoomLevel[size_t(i)] > scale_factor) {
      Services::Call(Services::ScaleTo, ZoomLevel[size_t(i)]);
      return;
    }
  }
}

void reduce() {
  if (ZoomLevel.empty()) return;
  if (ZoomLevel.back() >= scale_factor) {
    Services::Call(Services::ScaleTo, ZoomLevel.back());
    return;
  }
  for (double z : ZoomLevel) {
    if (z < scale_factor) {
      Services::Call(Services::ScaleTo, z);
      return;
    }
  }
}

double ClampToZoomSteps(double zoom) {
  if (ZoomLevel.empty()) return zoom;
  const auto [least, most] = std::minmax_element(ZoomLevel.begin(), ZoomLevel.end());
  return std::clamp(zoom, *least, *most);
}

void BuildLupe(int size) {
  if (size < 1) size = 1;
  Lupe.image = QImage(size, size, QImage::Format_RGB32);
  Lupe.image.fill(Qt::white);
  Lupe.mask = QImage(size, size, QImage::Format_Grayscale8);
  Lupe.mask.fill(255);
  QPainter p(&Lupe.mask);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(0, 0, size, size);
}

}  // namespace Global_vars
