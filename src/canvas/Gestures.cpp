#include "canvas/Gestures.h"

#include <QComboBox>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "canvas/PointerHover.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPListCommands.h"
#include "platform/Ui.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

namespace {

void Seed(int x, int y) {
  G::lastdragx = x;
  G::lastdragy = y;
}

}  // namespace

// The editor's part in the waypoint gestures.
namespace WaypointEditorSteps {

constexpr int kIDColumn = 5;  // the list's hidden column with each line's waypoint ID

// The record form opens.
void Expand(WPEditor& editor) { editor.DataTriangle->setChecked(true); }

// The style chosen above the list, as the editor's Add takes it.
int ChosenStyle(WPEditor& editor) { return editor.NewWaypointStyleID(); }

// The list line of waypoint `id`, found by the ID in its hidden column: a list the pilot
// sorted shows it anywhere. -1 when no line lists it.
int LineOf(WPEditor& editor, const QString& id) {
  const double want = Numbers::Val(id);
  for (int i = 0; i < editor.ListCount(); ++i)
    if (Numbers::Val(editor.ListCell(i, kIDColumn)) == want) return i;
  return -1;
}

// Selects exactly the list line of waypoint `id`, scrolls to it, opens the form and loads it.
void SelectAndLoad(WPEditor& editor, const QString& id) {
  const int line = LineOf(editor, id);
  if (line < 0) return;
  editor.UnselectAll();
  editor.SetListSelected(line, true);
  editor.ScrollToLine(line);
  Expand(editor);
  editor.Update_WPRecord(line);
}

// Deletes the waypoint of the list line with `id`; false when no line lists it.
bool DeleteLine(WPEditor& editor, const QString& id) {
  const int line = LineOf(editor, id);
  if (line < 0) return false;
  editor.UnselectAll();
  editor.SetListSelected(line, true);
  editor.DeleteSelected();
  return true;
}

}  // namespace WaypointEditorSteps

QPoint AltitudeSheetPlacement(int x, int y, int canvasWidth, int windowLeft, int windowTop) {
  int px = std::max(x, 160);
  if (px > canvasWidth - 160) px = canvasWidth - 160;  // a narrow canvas: this bound wins
  const int py = std::max(y, 120);
  return {px - 150 + windowLeft, py - 60 + windowTop};
}

// ---- the frame ----------------------------------------------------------------------------

namespace {

// A move or insert starts with no snap target: a click without a drag lands at the
// release point, never on the target of an earlier gesture.
void ForgetSnapTargets() { G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1; }

}  // namespace

QPoint Gestures::SheetAt(int x, int y) const {
  const QPoint w = canvas_.WindowTopLeft();
  return AltitudeSheetPlacement(x, y, canvas_.Width(), w.x(), w.y());
}

void Gestures::DropHoverAwayFrom(int x, int y) {
  using namespace PointerMarks;
  const QPointF p = ChartPoint(x, y);
  if (G::LFlag != -1) {
    const size_t k = size_t(G::LFlag);
    if (!Hit(G::landouts[k], G::landouts[k + 1], p, kLandoutReach)) G::LFlag = -1;
  }
  if (G::TPFlag != -1 && !Hit(TurnpointX(G::TPFlag), TurnpointY(G::TPFlag), p, kTurnpointReach)) G::TPFlag = -1;
  // A waypoint hidden since the hover found it is not pressed either.
  if (G::WPFlag != -1 &&
      !(WaypointOffered(G::WPFlag) && Hit(WaypointX(G::WPFlag), WaypointY(G::WPFlag), p, kWaypointReach)))
    G::WPFlag = -1;
}

bool Gestures::MouseDown(int x, int y) {
  PointerMarks::ForgetStaleIndices();
  DropHoverAwayFrom(x, y);
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (G::SameName(tool, "hand")) return PanPress(x, y);
    if (G::SameName(tool, "dragscale")) return ZoomPress(x, y);
    if (G::SameName(tool, "lupe")) return LupePress(x, y);
  }
  if (layer == 1 || layer == 2) {
    if (G::SameName(tool, "pointer")) AddLandoutPress(x, y);
    else if (G::SameName(tool, "erase")) DeleteLandoutPress(x, y);
    else if (G::SameName(tool, "move") || G::SameName(tool, "insert")) {
      Seed(x, y);
      ForgetSnapTargets();
      return true;
    }
    return false;
  }
  if (layer == 3) {
    if (G::SameName(tool, "pointer")) AddTurnpointPress(x, y);
    else if (G::SameName(tool, "erase")) DeleteTurnpointPress(x, y);
    else if (G::SameName(tool, "move") || G::SameName(tool, "insert")) {
      ForgetSnapTargets();
      return true;
    }
    return false;
  }
  if (layer == 4) {
    if (G::SameName(tool, "pointer")) PlaceWaypointPress(x, y);
    else if (G::SameName(tool, "erase")) DeleteWaypointPress(x, y);
    else if (G::SameName(tool, "edit")) {
      const bool on = G::WPFlag >= 0;
      EditWaypointPress(x, y);
      return on;
    } else if (G::SameName(tool, "move")) {
      if (G::WPFlag < 0) return false;
      Seed(x, y);
      ForgetSnapTargets();
      return true;
    }
    return false;
  }
  switch (layer) {  // the placement modes take any tool
    case 5: PrintAreaMovePress(x, y); return true;
    case 6: LegendPlacePress(x, y); return true;
    case 7: PrintAreaDefinePress(x, y); return true;
    default: return false;
  }
}

void Gestures::MouseDrag(int x, int y) {
  G::T_Log(QStringLiteral("mouse drag triggered"));
  PointerMarks::ForgetStaleIndices();
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (G::SameName(tool, "hand")) PanDrag(x, y);
    else if (G::SameName(tool, "dragscale")) ZoomDrag(x, y);
    else if (G::SameName(tool, "lupe")) LupeDrag(x, y);
    else if (G::SameName(tool, "move")) MoveDrag(x, y);
    else if (G::SameName(tool, "insert")) InsertDrag(x, y);
  } else if (layer == 5) {
    PrintAreaMoveDrag(x, y);
  } else if (layer == 6) {
    LegendPlaceDrag(x, y);
  } else if (layer == 7) {
    PrintAreaDefineDrag(x, y);
  }
  G::T_Log(QStringLiteral("mouse drag ended"));
}

void Gestures::MouseUp(int x, int y) {
  canvas_.ShowPointer();  // the loupe hid it
  PointerMarks::ForgetStaleIndices();
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (G::SameName(tool, "hand")) PanRelease();
    else if (G::SameName(tool, "lupe")) LupeRelease();
    else if (G::SameName(tool, "dragscale")) ZoomRelease();
    else if (G::SameName(tool, "move")) {
      // Each layer moves only an object of its own kind that was under the pointer.
      if (layer <= 2) {
        if (G::LFlag != -1) MoveLandoutRelease(x, y);
      } else if (layer == 3) {
        if (G::TPFlag != -1) MoveTurnpointRelease(x, y);
      } else if (G::WPFlag != -1) {
        MoveWaypointRelease(x, y);
      }
    } else if (G::SameName(tool, "insert")) {
      if (G::TPFlag >= 0) InsertTurnpointRelease(x, y);
    }
    // A target the release did not take would hold the position read-out until some later
    // drag let it go.
    if (G::SameName(tool, "move") || G::SameName(tool, "insert")) ForgetSnapTargets();
  } else if (layer == 5) {
    PrintAreaMoveRelease(x, y);
  } else if (layer == 6) {
    LegendPlaceRelease(x, y);
  } else if (layer == 7) {
    PrintAreaDefineRelease(x, y);
  }
}

// ---- pan ------------------------------------------------------------------------------------

bool Gestures::PanPress(int x, int y) {
  canvas_.SetCursorShape(CanvasPort::Cursor::ClosedHand);
  Seed(x, y);
  return true;
}

void Gestures::PanDrag(int x, int y) {
  const double sf = G::scale_factor;
  // Scrolling repaints nothing until the release; each step repaints once itself.
  canvas_.SetDragging(true);
  canvas_.SetHorzValue(CInt(canvas_.HorzValue() + (G::lastdragx - x) / sf));
  G::lastdragx = x;
  canvas_.SetVertValue(CInt(canvas_.VertValue() + (G::lastdragy - y) / sf));
  G::lastdragy = y;
  canvas_.Refresh();
}

void Gestures::PanRelease() {
  canvas_.SetDragging(false);
  canvas_.SetCursorShape(CanvasPort::Cursor::OpenHand);
}

// ---- zoom rectangle -----------------------------------------------------------------------

bool Gestures::ZoomPress(int x, int y) {
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::ZoomLeft = CInt(p.x());
  G::ZoomTop = CInt(p.y());
  // A click without a drag must not zoom to the rectangle of an earlier gesture.
  G::ZoomWidth = 0;
  G::ZoomHeight = 0;
  return true;
}

void Gestures::ZoomDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::ZoomWidth = CInt(p.x() - G::ZoomLeft);
  G::ZoomHeight = CInt(p.y() - G::ZoomTop);
  canvas_.Refresh();
  const double sf = G::scale_factor;
  FeedbackMark m;
  m.kind = FeedbackMark::Outline;
  m.colour = QColor(255, 0, 40);
  // Signed: dragged left or up the size is negative, and the outline is normalised when drawn.
  m.rect = QRect(CInt((G::ZoomLeft - G::dX) * sf), CInt((G::ZoomTop - G::dY) * sf), CInt(G::ZoomWidth * sf),
                 CInt(G::ZoomHeight * sf));
  canvas_.AddFeedback(m);
}

void Gestures::ZoomRelease() {
  canvas_.Refresh();
  if (G::ZoomWidth < 0) {
    G::ZoomLeft += G::ZoomWidth;
    G::ZoomWidth = -G::ZoomWidth;
  }
  if (G::ZoomHeight < 0) {
    G::ZoomTop += G::ZoomHeight;
    G::ZoomHeight = -G::ZoomHeight;
  }
  if (G::ZoomWidth < 10 && G::ZoomHeight < 10) return;
  constexpr double kNoBound = std::numeric_limits<double>::infinity();
  const double sx = G::ZoomWidth > 0 ? double(canvas_.Width()) / G::ZoomWidth : kNoBound;
  const double sy = G::ZoomHeight > 0 ? double(canvas_.Height()) / G::ZoomHeight : kNoBound;
  const double s = G::ClampToZoomSteps(std::min(sx, sy));
  // ScaleTo centres the view on the rectangle while this is set.
  G::DragScaleTool = true;
  canvas_.ScaleTo(s);
  G::DragScaleTool = false;
}

// ---- loupe ------------------------------------------------------------------------------------

bool Gestures::LupePress(int x, int y) {
  canvas_.HidePointer();
  G::LastX = x;
  G::LastY = y;
  G::lupeon = true;  // draw although the pointer has not moved
  canvas_.DrawLupe(x, y);
  G::lupeon = false;
  return true;
}

void Gestures::LupeDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  canvas_.DrawLupe(x, y);
}

void Gestures::LupeRelease() { canvas_.Refresh(); }

// ---- move and insert drags: rubber bands and snap targets ---------------------------------

namespace {

const QString& TPCell(int row, int col) { return G::turnpoints.rows[size_t(row)][col]; }

// A band's fixed end at a turnpoint row: the cell's fraction counts until the last truncation.
QPoint RowEnd(int row) { return PointerMarks::CanvasPoint(Val(TPCell(row, 2)), Val(TPCell(row, 3))); }

void Band(CanvasPort& canvas, int x, int y, QPoint end) {
  FeedbackMark m;
  m.kind = FeedbackMark::Line;
  m.line = QLine(x, y, end.x(), end.y());
  canvas.AddFeedback(m);
}

}  // namespace

void Gestures::MoveDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  if (G::LFlag == -1 && G::TPFlag == -1 && G::WPFlag == -1) return;
  if (x == G::lastdragx && y == G::lastdragy) return;
  G::lastdragx = x;
  G::lastdragy = y;
  // Each layer drags only an object of its own kind.
  const int layer = G::DrawMode;
  if (layer <= 2) {
    if (G::LFlag != -1) MoveLandoutDrag(x, y);
  } else if (layer == 3) {
    if (G::TPFlag != -1) MoveTurnpointDrag(x, y);
  } else if (G::WPFlag != -1) {
    MoveWaypointDrag(x, y);
  }
}

void Gestures::InsertDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  if (G::TPFlag == -1) return;
  if (x == G::lastdragx && y == G::lastdragy) return;
  G::lastdragx = x;
  G::lastdragy = y;
  InsertTurnpointDrag(x, y);
}

// Landouts: the first in reach is the target. everyMiss: every landout missed clears the
// target without a repaint; else only the target missed does, with one.
void Gestures::SnapLandouts(const QPointF& p, bool everyMiss) {
  const auto& l = G::landouts;
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    const int k = int(i), ox = G::x2 = l[i], oy = G::y2 = l[i + 1];
    if (PointerMarks::Hit(ox, oy, p, PointerMarks::kLandoutReach)) {
      G::LFlag2 = k;
      PointerMarks::DrawOnObject(canvas_, G::MarkerHi, ox, oy, QStringLiteral("landout"));
      return;
    }
    if (everyMiss) {
      G::LFlag2 = -1;
    } else if (G::LFlag2 == k) {
      G::LFlag2 = -1;
      canvas_.Refresh();  // wipes what this event drew so far
    }
  }
}

// Turnpoints. endAtLandout: the first turnpoint in reach ends the scan, and one with a
// landout exactly on it is no target (nor is an earlier target kept).
void Gestures::SnapTurnpoints(const QPointF& p, bool endAtLandout) {
  const int n = G::turnpoints.RowCount();
  for (int r = 0; r < n; ++r) {
    const int ox = G::x2 = PointerMarks::TurnpointX(r), oy = G::y2 = PointerMarks::TurnpointY(r);
    if (PointerMarks::Hit(ox, oy, p, PointerMarks::kTurnpointReach)) {
      if (endAtLandout && PointerMarks::LandoutAt(ox, oy)) {
        G::TPFlag2 = -1;
        return;
      }
      G::TPFlag2 = r;
      PointerMarks::DrawOnObject(canvas_, G::TaskMarkHi, ox, oy, QStringLiteral("turnpoint"));
      return;
    }
    if (G::TPFlag2 == r) {
      G::TPFlag2 = -1;
      canvas_.Refresh();
    }
  }
}

// Waypoints, hidden ones too. passOverLandout: one with a landout exactly on it is skipped.
void Gestures::SnapWaypoints(const QPointF& p, bool passOverLandout) {
  const int n = G::Waypoints.RowCount();
  for (int r = 0; r < n; ++r) {
    const int ox = G::x2 = PointerMarks::WaypointX(r), oy = G::y2 = PointerMarks::WaypointY(r);
    if (PointerMarks::Hit(ox, oy, p, PointerMarks::kWaypointReach)) {
      if (passOverLandout && PointerMarks::LandoutAt(ox, oy)) continue;
      G::WPFlag2 = r;
      canvas_.UpdateWayMarkHi(r);
      PointerMarks::DrawOnObject(canvas_, G::WayMarkHi, ox, oy, QStringLiteral("waypoint"));
      return;
    }
    if (G::WPFlag2 == r) {
      G::WPFlag2 = -1;
      canvas_.Refresh();
    }
  }
}

void Gestures::MoveLandoutDrag(int x, int y) {
  G::T_Log(QStringLiteral("move ring started"));
  canvas_.Refresh();
  const int lx = G::landouts[size_t(G::LFlag)], ly = G::landouts[size_t(G::LFlag) + 1];
  Band(canvas_, x, y, PointerMarks::CanvasPoint(lx, ly));
  PointerMarks::DrawOnPointer(canvas_, G::MarkerHi, x, y, QStringLiteral("landout"));
  const QPointF p = PointerMarks::ChartPoint(x, y);
  SnapTurnpoints(p, true);
  SnapWaypoints(p, true);
}

void Gestures::MoveTurnpointDrag(int x, int y) {
  canvas_.Refresh();
  const int t = G::TPFlag, last = G::turnpoints.LastIndex();
  if (t > 0) Band(canvas_, x, y, RowEnd(t - 1));
  if (t < last) Band(canvas_, x, y, RowEnd(t + 1));
  PointerMarks::DrawOnPointer(canvas_, G::TaskMarkHi, x, y, QStringLiteral("turnpoint"));
  const QPointF p = PointerMarks::ChartPoint(x, y);
  SnapLandouts(p, false);
  if (G::LFlag2 == -1) {
    SnapTurnpoints(p, false);  // the dragged row too, at its old place
    SnapWaypoints(p, false);
  }
}

void Gestures::InsertTurnpointDrag(int x, int y) {
  canvas_.Refresh();
  const int t = G::TPFlag, last = G::turnpoints.LastIndex();
  Band(canvas_, x, y, RowEnd(t));
  if (t < last) Band(canvas_, x, y, RowEnd(t + 1));
  PointerMarks::DrawOnPointer(canvas_, G::TaskMarkHi, x, y, QStringLiteral("turnpoint"));
  const QPointF p = PointerMarks::ChartPoint(x, y);
  SnapLandouts(p, false);
  if (G::LFlag2 == -1) SnapTurnpoints(p, false);
  SnapWaypoints(p, false);
}

// ---- landouts ------------------------------------------------------------------------------

void Gestures::AddLandoutPress(int x, int y) {
  const QPointF p = PointerMarks::ChartPoint(x, y);
  const auto& l = G::landouts;
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    if (PointerMarks::Hit(l[i], l[i + 1], p, PointerMarks::kLandoutReach)) {
      Ui::Get().MsgBox(QStringLiteral("A Landout cannot be placed directly on top of another Landout"));
      return;
    }
  }
  G::xt = CInt(p.x());
  G::yt = CInt(p.y());
  G::TurnAlt = 0;
  if (G::TPFlag >= 0) {
    G::xt = CInt(Val(TPCell(G::TPFlag, 2)));
    G::yt = CInt(Val(TPCell(G::TPFlag, 3)));
    G::TurnAlt = CInt(Val(TPCell(G::TPFlag, 4)));
  }
  if (G::WPFlag >= 0) {  // a waypoint wins over a turnpoint
    G::xt = CInt(Val(G::Waypoints.Cell(G::WPFlag, 24)));
    G::yt = CInt(Val(G::Waypoints.Cell(G::WPFlag, 25)));
    G::TurnAlt = CInt(Val(G::Waypoints.Cell(G::WPFlag, 6)));
  }
  canvas_.OpenLandoutSheet(SheetAt(x, y));
}

void Gestures::DeleteLandoutPress(int, int) {
  if (G::LFlag == -1) return;
  G::landouts.erase(G::landouts.begin() + G::LFlag, G::landouts.begin() + G::LFlag + 3);
  G::LFlag = -1;
  G::FileChanged();
  G::RebuildMap();
}

void Gestures::MoveLandoutRelease(int x, int y) {
  const QPointF p = PointerMarks::ChartPoint(x, y);
  auto& l = G::landouts;
  const size_t k = size_t(G::LFlag);
  l[k] = CInt(p.x());
  l[k + 1] = CInt(p.y());
  if (G::TPFlag2 >= 0) {
    l[k] = CInt(Val(TPCell(G::TPFlag2, 2)));
    l[k + 1] = CInt(Val(TPCell(G::TPFlag2, 3)));
    l[k + 2] = CInt(Val(TPCell(G::TPFlag2, 4)));
    G::TPFlag = G::TPFlag2 = -1;
  }
  if (G::WPFlag2 >= 0) {  // a waypoint target wins
    l[k] = CInt(Val(G::Waypoints.Cell(G::WPFlag2, 24)));
    l[k + 1] = CInt(Val(G::Waypoints.Cell(G::WPFlag2, 25)));
    l[k + 2] = CInt(Val(G::Waypoints.Cell(G::WPFlag2, 6)));
    G::WPFlag = G::WPFlag2 = -1;
  }
  G::FileChanged();
  G::RebuildMap();
}

// ---- task --------------------------------------------------------------------------------------

void Gestures::AddTurnpointPress(int x, int y) {
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::xp = CInt(p.x());
  G::yp = CInt(p.y());
  G::TurnAlt = 0;
  // Every test that holds overrides the ones before: a waypoint wins over a turnpoint, which
  // wins over a landout.
  if (G::LFlag >= 0) {
    const size_t k = size_t(G::LFlag);
    G::xp = G::landouts[k];
    G::yp = G::landouts[k + 1];
    G::TurnAlt = G::landouts[k + 2];
  }
  if (G::TPFlag >= 0) {
    G::xp = CInt(Val(TPCell(G::TPFlag, 2)));
    G::yp = CInt(Val(TPCell(G::TPFlag, 3)));
    G::TurnAlt = CInt(Val(TPCell(G::TPFlag, 4)));
  }
  if (G::WPFlag >= 0) {
    G::xp = CInt(Val(G::Waypoints.Cell(G::WPFlag, 24)));
    G::yp = CInt(Val(G::Waypoints.Cell(G::WPFlag, 25)));
    G::TurnAlt = CInt(Val(G::Waypoints.Cell(G::WPFlag, 6)));
  }
  canvas_.OpenTurnpointSheet(SheetAt(x, y), false, -1);
}

void Gestures::DeleteTurnpointPress(int, int) {
  if (G::TPFlag < 0) return;
  G::RemoveTP(G::TPFlag);
  G::TPFlag = -1;
  G::FileChanged();
  G::RebuildMap();
}

void Gestures::MoveTurnpointRelease(int x, int y) {
  const int t = G::TPFlag;
  auto set = [t](const QString& cx, const QString& cy, const QString& alt) {
    G::turnpoints.SetCell(t, 2, cx);
    G::turnpoints.SetCell(t, 3, cy);
    G::turnpoints.SetCell(t, 4, alt);
  };
  if (G::LFlag2 != -1) {
    const size_t k = size_t(G::LFlag2);
    const auto& l = G::landouts;
    set(QString::number(l[k]), QString::number(l[k + 1]), QString::number(l[k + 2]));
    G::LFlag = G::LFlag2 = -1;
  } else if (G::TPFlag2 != -1) {
    const QStringList from = G::turnpoints.rows[size_t(G::TPFlag2)];  // may be row t itself
    set(from[2], from[3], from[4]);
    G::TPFlag = G::TPFlag2 = -1;
  } else if (G::WPFlag2 != -1) {
    set(G::Waypoints.Cell(G::WPFlag2, 24), G::Waypoints.Cell(G::WPFlag2, 25), G::Waypoints.Cell(G::WPFlag2, 6));
    G::WPFlag = G::WPFlag2 = -1;
  } else {
    // Free chart: the exact point, fraction and all; the altitude stays.
    const QPointF p = PointerMarks::ChartPoint(x, y);
    G::turnpoints.SetCell(t, 2, Numbers::Str(p.x()));
    G::turnpoints.SetCell(t, 3, Numbers::Str(p.y()));
  }
  canvas_.LegendFollowsTask();
  G::FileChanged();
  G::RebuildMap();
}

void Gestures::InsertTurnpointRelease(int x, int y) {
  const int t = G::TPFlag, r = t + 1, last = G::turnpoints.LastIndex();
  enum class Source { Landout, Turnpoint, Waypoint, Free } source = Source::Free;
  if (G::LFlag2 != -1) source = Source::Landout;
  else if (G::TPFlag2 != -1) source = Source::Turnpoint;
  else if (G::WPFlag2 != -1) source = Source::Waypoint;

  // The new point's texts, read before a row is opened and the rows below move down.
  QString cx, cy, alt;
  int turnAlt = 0;
  if (source == Source::Landout) {
    const size_t k = size_t(G::LFlag2);
    cx = QString::number(G::landouts[k]);
    cy = QString::number(G::landouts[k + 1]);
    alt = QString::number(G::landouts[k + 2]);
    turnAlt = G::landouts[k + 2];
  } else if (source == Source::Turnpoint) {
    cx = TPCell(G::TPFlag2, 2);
    cy = TPCell(G::TPFlag2, 3);
    alt = TPCell(G::TPFlag2, 4);
    turnAlt = CInt(Val(alt));
  } else if (source == Source::Waypoint) {
    cx = G::Waypoints.Cell(G::WPFlag2, 24);
    cy = G::Waypoints.Cell(G::WPFlag2, 25);
    alt = G::Waypoints.Cell(G::WPFlag2, 6);
    turnAlt = CInt(Val(alt));
  } else {
    const QPointF p = PointerMarks::ChartPoint(x, y);
    cx = Numbers::Str(p.x());
    cy = Numbers::Str(p.y());
  }

  // A landout or turnpoint exactly on the hovered point or its successor adds nothing.
  if (source == Source::Landout || source == Source::Turnpoint) {
    const double px = Val(cx), py = Val(cy);
    const auto on = [px, py](int row) { return Val(TPCell(row, 2)) == px && Val(TPCell(row, 3)) == py; };
    if (on(t) || (t < last && on(t + 1))) {
      canvas_.LegendFollowsTask();
      return;
    }
  }

  if (t == last) G::turnpoints.Resize(last + 2);
  else G::InsertTP(r);
  if (source == Source::Landout) G::turnpoints.SetCell(r, 0, QString::number(r + 1));
  G::turnpoints.SetCell(r, 2, cx);
  G::turnpoints.SetCell(r, 3, cy);
  if (source != Source::Free) G::turnpoints.SetCell(r, 4, alt);
  G::TurnAlt = turnAlt;

  G::TPInsertPoint = r;
  canvas_.OpenTurnpointSheet(SheetAt(x, y), true, r);
  switch (source) {
    case Source::Landout: G::LFlag = G::LFlag2 = -1; break;
    case Source::Turnpoint: G::TPFlag = G::TPFlag2 = -1; break;
    case Source::Waypoint: G::WPFlag = G::WPFlag2 = -1; break;
    case Source::Free: break;
  }
  G::FileChanged();
  canvas_.LegendFollowsTask();
}

// ---- waypoints ---------------------------------------------------------------------------------

namespace {

double Cell(const TextTable& t, int row, int col) { return Numbers::Val(t.rows[size_t(row)][size_t(col)]); }

// Writes latitude and longitude of chart point (x, y) into a waypoint row.
void SetLatLong(int row, double x, double y) {
  G::XY_To_LatLong(x, y);
  G::Waypoints.SetCell(row, WPCol::Lat, Numbers::Str(G::Latitude));
  G::Waypoints.SetCell(row, WPCol::Long, Numbers::Str(G::Longitude));
}

}  // namespace

void Gestures::PlaceWaypointPress(int x, int y) {
  int px = 0, py = 0, elevation = 0;
  if (G::LFlag >= 0) {
    px = G::landouts[size_t(G::LFlag)];
    py = G::landouts[size_t(G::LFlag) + 1];
    elevation = G::landouts[size_t(G::LFlag) + 2];
  } else if (G::TPFlag >= 0) {
    px = CInt(Cell(G::turnpoints, G::TPFlag, 2));
    py = CInt(Cell(G::turnpoints, G::TPFlag, 3));
    elevation = CInt(Cell(G::turnpoints, G::TPFlag, 4));
  } else {
    const QPointF p = PointerMarks::ChartPoint(x, y);
    px = CInt(p.x());
    py = CInt(p.y());
  }
  WPEditor& editor = WPEditor::instance();
  WaypointEditorSteps::Expand(editor);
  editor.show();
  G::XY_To_LatLong(px, py);
  const int row = WPListCommands::CreateWaypoint(G::Latitude, G::Longitude, px, py, elevation,
                                                 WaypointEditorSteps::ChosenStyle(editor));
  editor.Update_WPList();
  WaypointEditorSteps::SelectAndLoad(editor, G::Waypoints.rows[size_t(row)][WPCol::ID]);
  G::FileChanged();
  G::Graphics_Changed = true;
  G::RebuildMap();
}

void Gestures::EditWaypointPress(int, int) {
  if (G::WPFlag < 0) return;
  WPEditor& editor = WPEditor::instance();
  if (!editor.Visible()) {
    editor.PopulateWPEditor();
    editor.show();
  }
  WaypointEditorSteps::SelectAndLoad(editor, G::Waypoints.rows[size_t(G::WPFlag)][WPCol::ID]);
}

void Gestures::DeleteWaypointPress(int, int) {
  if (G::WPFlag < 0) return;
  WPEditor& editor = WPEditor::instance();
  if (!editor.Visible()) editor.PopulateWPEditor();
  if (WaypointEditorSteps::DeleteLine(editor, G::Waypoints.rows[size_t(G::WPFlag)][WPCol::ID]))
    G::WPFlag = -1;
}

void Gestures::MoveWaypointDrag(int x, int y) {
  const int w = G::WPFlag;
  G::T_Log(QStringLiteral("move ring started"));
  canvas_.Refresh();
  G::x2 = PointerMarks::WaypointX(w);
  G::y2 = PointerMarks::WaypointY(w);
  Band(canvas_, x, y, PointerMarks::CanvasPoint(G::x2, G::y2));
  // The hover that found the waypoint built its highlight.
  PointerMarks::DrawOnPointer(canvas_, G::WayMarkHi, x, y, QStringLiteral("waypoint"));

  const QPointF p = PointerMarks::ChartPoint(x, y);
  // Every landout missed lets the target go, without a repaint; turnpoints only without one.
  SnapLandouts(p, true);
  if (G::LFlag2 == -1) SnapTurnpoints(p, false);
}

void Gestures::MoveWaypointRelease(int x, int y) {
  const int w = G::WPFlag;
  auto& t = G::Waypoints;
  if (G::LFlag2 != -1) {
    const size_t i = size_t(G::LFlag2);
    const int lx = G::landouts[i], ly = G::landouts[i + 1];
    t.SetCell(w, WPCol::MapX, Numbers::Str(lx));
    t.SetCell(w, WPCol::MapY, Numbers::Str(ly));
    t.SetCell(w, WPCol::Elevation, Numbers::Str(G::landouts[i + 2]));
    SetLatLong(w, lx, ly);
    G::LFlag = G::LFlag2 = -1;
  } else if (G::TPFlag2 != -1) {
    const auto& tp = G::turnpoints.rows[size_t(G::TPFlag2)];
    t.SetCell(w, WPCol::MapX, tp[2]);
    t.SetCell(w, WPCol::MapY, tp[3]);
    t.SetCell(w, WPCol::Elevation, tp[4]);
    SetLatLong(w, CInt(Numbers::Val(tp[2])), CInt(Numbers::Val(tp[3])));
    G::TPFlag = G::TPFlag2 = -1;
  } else {
    const QPointF p = PointerMarks::ChartPoint(x, y);
    t.SetCell(w, WPCol::MapX, Numbers::Str(p.x()));
    t.SetCell(w, WPCol::MapY, Numbers::Str(p.y()));
    SetLatLong(w, CInt(p.x()), CInt(p.y()));
  }
  G::FileChanged();
  G::RebuildMap();
  if (WPEditor* editor = WPEditor::existing()) {
    // A form still holding the old place would put the waypoint back on its next Save.
    editor->WaypointMoved(w);
    if (editor->Visible()) {
      editor->Update_WPList();
      editor->update();
    }
  }
}

// ---- placement modes ------------------------------------------------------------------------

void Gestures::RememberPrintArea() {
  pressArea_ = {G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight};
}

// The print area is kept with the plan: a changed one is an unsaved change.
void Gestures::EndPrintAreaGesture(int x, int y) {
  const std::array<int, 4> now{G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight};
  if (now != pressArea_) G::FileChanged();
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::PrintLeft = CInt(p.x());
  G::PrintTop = CInt(p.y());
  G::DeactivateSetPrintArea();
}

void Gestures::PrintAreaMovePress(int x, int y) {
  RememberPrintArea();
  G::LastX = x;
  G::LastY = y;
  Seed(x, y);
}

void Gestures::PrintAreaMoveDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  if (x != G::lastdragx || y != G::lastdragy) {
    const double sf = G::scale_factor;
    G::PrintAreaLeft = CInt(G::PrintAreaLeft - (G::lastdragx - x) / sf);
    G::PrintAreaTop = CInt(G::PrintAreaTop - (G::lastdragy - y) / sf);
    canvas_.Refresh();
    canvas_.DrawTiledRect();
  }
  Seed(x, y);
}

void Gestures::PrintAreaMoveRelease(int x, int y) { EndPrintAreaGesture(x, y); }

void Gestures::LegendPlacePress(int x, int y) {
  G::LastX = x;
  G::LastY = y;
  canvas_.Refresh();
  canvas_.DrawLegendRect(x, y);
}

void Gestures::LegendPlaceDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  if (x != G::LastX || y != G::LastY) {
    canvas_.Refresh();
    canvas_.DrawLegendRect(x, y);
  }
  G::LastX = x;
  G::LastY = y;
}

void Gestures::LegendPlaceRelease(int x, int y) {
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::legendLeft = CInt(p.x());
  G::LegendTop = CInt(p.y());
  G::DrawMode = G::lastmode;
  if (MainWindow* mw = MainWindow::existing()) mw->UpdateLegend();
  G::Graphics_Changed = true;
  G::CursorType = G::LastCursor;
  canvas_.SetCursorShape(CanvasPort::Cursor::Tool);
  canvas_.Refresh();
}

void Gestures::PrintAreaDefinePress(int x, int y) {
  RememberPrintArea();
  const QPointF p = PointerMarks::ChartPoint(x, y);
  G::PrintAreaLeft = CInt(p.x());
  G::PrintAreaTop = CInt(p.y());
}

void Gestures::PrintAreaDefineDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  if (x != G::lastdragx || y != G::lastdragy) {
    const double sf = G::scale_factor;
    G::PrintAreaWidth = CInt(x / sf + G::dX - G::PrintAreaLeft);
    G::PrintAreaHeight = CInt(y / sf + G::dY - G::PrintAreaTop);
    canvas_.Refresh();
    canvas_.DrawTiledRect();
  }
  Seed(x, y);
}

void Gestures::PrintAreaDefineRelease(int x, int y) { EndPrintAreaGesture(x, y); }
