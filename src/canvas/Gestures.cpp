#include "canvas/Gestures.h"

#include <algorithm>
#include <limits>

#include "canvas/PointerHover.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;

namespace {

bool Is(const QString& tool, const char* name) {
  return tool.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void Seed(int x, int y) {
  G::lastdragx = x;
  G::lastdragy = y;
}

}  // namespace

QPoint AltitudeSheetPlacement(int x, int y, int canvasWidth, int windowLeft, int windowTop) {
  int px = std::max(x, 160);
  if (px > canvasWidth - 160) px = canvasWidth - 160;  // a narrow canvas: this bound wins
  const int py = std::max(y, 120);
  return {px - 150 + windowLeft, py - 60 + windowTop};
}

// ---- the frame ----------------------------------------------------------------------------

bool Gestures::MouseDown(int x, int y) {
  PointerMarks::ForgetStaleIndices();
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (Is(tool, "hand")) return PanPress(x, y);
    if (Is(tool, "dragscale")) return ZoomPress(x, y);
    if (Is(tool, "lupe")) return LupePress(x, y);
  }
  if (layer == 1 || layer == 2) {
    if (Is(tool, "pointer")) AddLandoutPress(x, y);
    else if (Is(tool, "erase")) DeleteLandoutPress(x, y);
    else if (Is(tool, "move") || Is(tool, "insert")) {
      Seed(x, y);
      return true;
    }
    return false;
  }
  if (layer == 3) {
    if (Is(tool, "pointer")) AddTurnpointPress(x, y);
    else if (Is(tool, "erase")) DeleteTurnpointPress(x, y);
    else if (Is(tool, "move") || Is(tool, "insert")) return true;
    return false;
  }
  if (layer == 4) {
    if (Is(tool, "pointer")) PlaceWaypointPress(x, y);
    else if (Is(tool, "erase")) DeleteWaypointPress(x, y);
    else if (Is(tool, "edit")) {
      const bool on = G::WPFlag >= 0;
      EditWaypointPress(x, y);
      return on;
    } else if (Is(tool, "move")) {
      if (G::WPFlag < 0) return false;
      Seed(x, y);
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
    if (Is(tool, "hand")) PanDrag(x, y);
    else if (Is(tool, "dragscale")) ZoomDrag(x, y);
    else if (Is(tool, "lupe")) LupeDrag(x, y);
    else if (Is(tool, "move")) {
      if (layer <= 2) MoveLandoutDrag(x, y);
      else if (layer == 3) MoveTurnpointDrag(x, y);
      else MoveWaypointDrag(x, y);
    } else if (Is(tool, "insert")) {
      InsertTurnpointDrag(x, y);
    }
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
    if (Is(tool, "hand")) PanRelease();
    else if (Is(tool, "lupe")) LupeRelease();
    else if (Is(tool, "dragscale")) ZoomRelease();
    else if (Is(tool, "move")) {
      // Each layer moves only an object of its own kind that was under the pointer.
      if (layer <= 2) {
        if (G::LFlag != -1) MoveLandoutRelease(x, y);
      } else if (layer == 3) {
        if (G::TPFlag != -1) MoveTurnpointRelease(x, y);
      } else if (G::WPFlag != -1) {
        MoveWaypointRelease(x, y);
      }
    } else if (Is(tool, "insert")) {
      if (G::TPFlag >= 0) InsertTurnpointRelease(x, y);
    }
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
  double s = std::min(sx, sy);
  if (!G::ZoomLevel.empty()) {
    if (s > G::ZoomLevel.front()) s = G::ZoomLevel.front();
    if (s < G::ZoomLevel.back()) s = G::ZoomLevel.back();
  }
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

// ---- landouts ------------------------------------------------------------------------------

void Gestures::AddLandoutPress(int, int) {}
void Gestures::DeleteLandoutPress(int, int) {}
void Gestures::MoveLandoutDrag(int, int) {}
void Gestures::MoveLandoutRelease(int, int) {}

// ---- task --------------------------------------------------------------------------------------

void Gestures::AddTurnpointPress(int, int) {}
void Gestures::DeleteTurnpointPress(int, int) {}
void Gestures::MoveTurnpointDrag(int, int) {}
void Gestures::MoveTurnpointRelease(int, int) {}
void Gestures::InsertTurnpointDrag(int, int) {}
void Gestures::InsertTurnpointRelease(int, int) {}

// ---- waypoints ---------------------------------------------------------------------------------

void Gestures::PlaceWaypointPress(int, int) {}
void Gestures::EditWaypointPress(int, int) {}
void Gestures::DeleteWaypointPress(int, int) {}
void Gestures::MoveWaypointDrag(int, int) {}
void Gestures::MoveWaypointRelease(int, int) {}

// ---- placement modes ------------------------------------------------------------------------

void Gestures::PrintAreaMovePress(int, int) {}
void Gestures::PrintAreaMoveDrag(int, int) {}
void Gestures::PrintAreaMoveRelease(int, int) {}
void Gestures::LegendPlacePress(int, int) {}
void Gestures::LegendPlaceDrag(int, int) {}
void Gestures::LegendPlaceRelease(int, int) {}
void Gestures::PrintAreaDefinePress(int, int) {}
void Gestures::PrintAreaDefineDrag(int, int) {}
void Gestures::PrintAreaDefineRelease(int, int) {}
