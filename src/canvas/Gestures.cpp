#include "canvas/Gestures.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <limits>
#include <utility>

#include "canvas/CanvasLayers.h"
#include "canvas/DragSteps.h"
#include "canvas/ChartPoints.h"
#include "canvas/PointerHover.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

using DragSteps::ForgetSnapTargets;

namespace {

// The layers of the windows above the canvas: what a mode's owner does with a drag step or
// a release, when it registered one.
void LayerDrag(CanvasPort& canvas, int layer, int x, int y) {
  if (const LayerGestures* owner = CanvasLayers::GesturesOf(layer); owner && owner->MouseDrag)
    owner->MouseDrag(canvas, x, y);
}
// A release before any drag step goes to the layer's click, which moves nothing.
void LayerRelease(CanvasPort& canvas, int layer, int x, int y, bool click) {
  const LayerGestures* owner = CanvasLayers::GesturesOf(layer);
  if (!owner) return;
  if (!click && owner->MouseUp) owner->MouseUp(canvas, x, y);
  if (click && owner->Click) owner->Click(canvas, x, y);
}

// The gestures that put what they drag where the pointer is let go.
bool MovesWhatItDrags(int layer, const QString& tool) {
  return layer >= 5 || (layer >= 1 && G::SameName(tool, "move"));
}

}  // namespace

QPoint AltitudeSheetPlacement(int x, int y, int canvasWidth, int windowLeft, int windowTop) {
  int px = std::max(x, 160);
  if (px > canvasWidth - 160) px = canvasWidth - 160;  // a narrow canvas: this bound wins
  const int py = std::max(y, 120);
  return {px - 150 + windowLeft, py - 60 + windowTop};
}

// ---- the frame ----------------------------------------------------------------------------

QPoint Gestures::SheetAt(int x, int y) const {
  const QPoint w = canvas_.WindowTopLeft();
  return AltitudeSheetPlacement(x, y, canvas_.Width(), w.x(), w.y());
}

void Gestures::DropHoverAwayFrom(int x, int y) {
  using namespace ChartPoints;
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

int Gestures::DragDistance() { return std::max(QGuiApplication::styleHints()->startDragDistance(), 1); }

bool Gestures::MouseDown(int x, int y) {
  ChartPoints::ForgetStaleIndices();
  DropHoverAwayFrom(x, y);
  DragSteps::Start(x, y);
  pressAt_ = {x, y};
  pressScroll_ = {G::dX, G::dY};
  const bool moves = MovesWhatItDrags(G::DrawMode, G::CursorType);
  const bool goesOn = Press(x, y);
  held_ = goesOn && moves;
  return goesOn;
}

bool Gestures::Press(int x, int y) {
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
    else if (G::SameName(tool, "move") || G::SameName(tool, "insert")) return true;
    return false;
  }
  if (layer == 3) {
    if (G::SameName(tool, "pointer")) AddTurnpointPress(x, y);
    else if (G::SameName(tool, "erase")) DeleteTurnpointPress(x, y);
    else if (G::SameName(tool, "move") || G::SameName(tool, "insert")) return true;
    return false;
  }
  // The waypoint layer and the placement modes belong to the folders above.
  const LayerGestures* owner = CanvasLayers::GesturesOf(layer);
  return owner ? owner->MouseDown(canvas_, x, y) : false;
}

void Gestures::MouseDrag(int x, int y) {
  if (held_) {
    if ((QPoint(x, y) - pressAt_).manhattanLength() < DragDistance()) return;  // a trembling hand
    held_ = false;
  }
  G::T_Log(QStringLiteral("mouse drag triggered"));
  ChartPoints::ForgetStaleIndices();
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (G::SameName(tool, "hand")) PanDrag(x, y);
    else if (G::SameName(tool, "dragscale")) ZoomDrag(x, y);
    else if (G::SameName(tool, "lupe")) LupeDrag(x, y);
    else if (G::SameName(tool, "move")) MoveDrag(x, y);
    else if (G::SameName(tool, "insert")) InsertDrag(x, y);
  } else {
    LayerDrag(canvas_, layer, x, y);  // a placement mode
  }
  G::T_Log(QStringLiteral("mouse drag ended"));
}

void Gestures::MouseUp(int x, int y) {
  canvas_.ShowPointer();  // the loupe hid it
  ChartPoints::ForgetStaleIndices();
  const bool click = std::exchange(held_, false);
  const int layer = G::DrawMode;
  const QString& tool = G::CursorType;
  if (layer >= 1 && layer <= 4) {
    if (G::SameName(tool, "hand")) PanRelease();
    else if (G::SameName(tool, "lupe")) LupeRelease();
    else if (G::SameName(tool, "dragscale")) ZoomRelease();
    else if (G::SameName(tool, "move")) {
      // Each layer moves only an object of its own kind that was under the pointer, and only
      // after a drag step: a click moves nothing, and neither does a drag let go where it began.
      if (click) {
        LayerRelease(canvas_, layer, x, y, true);
      } else if (BackWhereItBegan(x, y)) {
        canvas_.Refresh();  // the drag's band and marks go
        LayerRelease(canvas_, layer, x, y, true);
      } else if (layer <= 2) {
        if (G::LFlag != -1) MoveLandoutRelease(x, y);
      } else if (layer == 3) {
        if (G::TPFlag != -1) MoveTurnpointRelease(x, y);
      } else {
        LayerRelease(canvas_, layer, x, y, false);
      }
    } else if (G::SameName(tool, "insert")) {
      if (G::TPFlag >= 0) InsertTurnpointRelease(x, y);
    }
    // A target the release did not take would hold the position read-out until some later
    // drag let it go.
    if (G::SameName(tool, "move") || G::SameName(tool, "insert")) ForgetSnapTargets();
  } else {
    LayerRelease(canvas_, layer, x, y, click);  // a placement mode
  }
}

bool Gestures::BackWhereItBegan(int x, int y) const {
  using namespace ChartPoints;
  const QPoint at(x, y);
  // The pixel pressed, in a view that has not panned on the way.
  if (at == pressAt_ && QPoint(G::dX, G::dY) == pressScroll_) return true;
  // The pixel the object is shown on, its whole chart pixel as the scans read it.
  const int layer = G::DrawMode;
  if (layer <= 2) {
    const size_t k = size_t(G::LFlag);
    return G::LFlag != -1 && at == CanvasPoint(G::landouts[k], G::landouts[k + 1]);
  }
  if (layer == 3) return G::TPFlag != -1 && at == CanvasPoint(TurnpointX(G::TPFlag), TurnpointY(G::TPFlag));
  return layer == 4 && G::WPFlag != -1 && at == CanvasPoint(WaypointX(G::WPFlag), WaypointY(G::WPFlag));
}

// ---- pan ------------------------------------------------------------------------------------

bool Gestures::PanPress(int, int) {
  canvas_.SetCursorShape(CanvasPort::Cursor::ClosedHand);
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
  const QPointF p = ChartPoints::ChartPoint(x, y);
  G::ZoomLeft = CInt(p.x());
  G::ZoomTop = CInt(p.y());
  // A click without a drag must not zoom to the rectangle of an earlier gesture.
  G::ZoomWidth = 0;
  G::ZoomHeight = 0;
  return true;
}

void Gestures::ZoomDrag(int x, int y) {
  canvas_.AutoPan(x, y);
  const QPointF p = ChartPoints::ChartPoint(x, y);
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

// ---- move and insert drags -------------------------------------------------------------------

namespace {

const QString& TPCell(int row, int col) { return G::turnpoints.rows[size_t(row)][col]; }

// A band's fixed end at a turnpoint row: the cell's fraction counts until the last truncation.
QPoint RowEnd(int row) { return ChartPoints::CanvasPoint(Val(TPCell(row, 2)), Val(TPCell(row, 3))); }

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
  } else {
    LayerDrag(canvas_, layer, x, y);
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

void Gestures::MoveLandoutDrag(int x, int y) {
  G::T_Log(QStringLiteral("move ring started"));
  canvas_.Refresh();
  const int lx = G::landouts[size_t(G::LFlag)], ly = G::landouts[size_t(G::LFlag) + 1];
  DragSteps::Band(canvas_, x, y, ChartPoints::CanvasPoint(lx, ly));
  PointerMarks::DrawOnPointer(canvas_, G::MarkerHi, x, y, QStringLiteral("landout"));
  const QPointF p = ChartPoints::ChartPoint(x, y);
  DragSteps::SnapTurnpoints(canvas_, p, true);
  DragSteps::SnapWaypoints(canvas_, p, true);
}

void Gestures::MoveTurnpointDrag(int x, int y) {
  canvas_.Refresh();
  const int t = G::TPFlag, last = G::turnpoints.LastIndex();
  if (t > 0) DragSteps::Band(canvas_, x, y, RowEnd(t - 1));
  if (t < last) DragSteps::Band(canvas_, x, y, RowEnd(t + 1));
  PointerMarks::DrawOnPointer(canvas_, G::TaskMarkHi, x, y, QStringLiteral("turnpoint"));
  const QPointF p = ChartPoints::ChartPoint(x, y);
  DragSteps::SnapLandouts(canvas_, p, false);
  if (G::LFlag2 == -1) {
    DragSteps::SnapTurnpoints(canvas_, p, false);  // the dragged row too, at its old place
    DragSteps::SnapWaypoints(canvas_, p, false);
  }
}

void Gestures::InsertTurnpointDrag(int x, int y) {
  canvas_.Refresh();
  const int t = G::TPFlag, last = G::turnpoints.LastIndex();
  DragSteps::Band(canvas_, x, y, RowEnd(t));
  if (t < last) DragSteps::Band(canvas_, x, y, RowEnd(t + 1));
  PointerMarks::DrawOnPointer(canvas_, G::TaskMarkHi, x, y, QStringLiteral("turnpoint"));
  const QPointF p = ChartPoints::ChartPoint(x, y);
  DragSteps::SnapLandouts(canvas_, p, false);
  if (G::LFlag2 == -1) DragSteps::SnapTurnpoints(canvas_, p, false);
  DragSteps::SnapWaypoints(canvas_, p, false);
}

// ---- landouts ------------------------------------------------------------------------------

void Gestures::AddLandoutPress(int x, int y) {
  const QPointF p = ChartPoints::ChartPoint(x, y);
  const auto& l = G::landouts;
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    if (ChartPoints::Hit(l[i], l[i + 1], p, ChartPoints::kLandoutReach)) {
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
  G::RebuildMap();
}

void Gestures::MoveLandoutRelease(int x, int y) {
  const QPointF p = ChartPoints::ChartPoint(x, y);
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
  G::RebuildMap();
}

// ---- task --------------------------------------------------------------------------------------

void Gestures::AddTurnpointPress(int x, int y) {
  const QPointF p = ChartPoints::ChartPoint(x, y);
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
    const QPointF p = ChartPoints::ChartPoint(x, y);
    G::turnpoints.SetCell(t, 2, Numbers::Str(p.x()));
    G::turnpoints.SetCell(t, 3, Numbers::Str(p.y()));
  }
  canvas_.LegendFollowsTask();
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
    const QPointF p = ChartPoints::ChartPoint(x, y);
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
  canvas_.LegendFollowsTask();
}
