#include "waypoints/WaypointGestures.h"

#include <QToolButton>

#include "canvas/CanvasLayers.h"
#include "canvas/CanvasPort.h"
#include "canvas/DragSteps.h"
#include "canvas/ImageView.h"
#include "canvas/ChartPoints.h"
#include "canvas/PointerHover.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPListCommands.h"

namespace G = Global_vars;
using Numbers::CInt;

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

namespace {

double Cell(const TextTable& t, int row, int col) { return Numbers::Val(t.rows[size_t(row)][size_t(col)]); }

// Writes latitude and longitude of chart point (x, y) into a waypoint row.
void SetLatLong(int row, double x, double y) {
  G::XY_To_LatLong(x, y);
  G::Waypoints.SetCell(row, WPCol::Lat, Numbers::Str(G::Latitude));
  G::Waypoints.SetCell(row, WPCol::Long, Numbers::Str(G::Longitude));
}

// A moved waypoint's new chart point (x, y, as the row keeps them), with its latitude and
// longitude from the whole point (wx, wy). Left on the chart point it holds, it keeps the
// latitude and longitude it has, which are finer than a pixel: a move let go where it began
// changes nothing.
void PlaceMoved(int row, const QString& x, const QString& y, int wx, int wy) {
  auto& t = G::Waypoints;
  const bool stays = Numbers::Val(x) == Cell(t, row, WPCol::MapX) && Numbers::Val(y) == Cell(t, row, WPCol::MapY);
  t.SetCell(row, WPCol::MapX, x);
  t.SetCell(row, WPCol::MapY, y);
  if (!stays) SetLatLong(row, wx, wy);
}

void PlaceWaypointPress(int x, int y) {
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
    const QPointF p = ChartPoints::ChartPoint(x, y);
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
  G::Graphics_Changed = true;
  G::RebuildMap();
}

void EditWaypointPress() {
  if (G::WPFlag < 0) return;
  WPEditor& editor = WPEditor::instance();
  if (!editor.Visible()) {
    editor.PopulateWPEditor();
    editor.show();
  }
  WaypointEditorSteps::SelectAndLoad(editor, G::Waypoints.rows[size_t(G::WPFlag)][WPCol::ID]);
}

void DeleteWaypointPress() {
  if (G::WPFlag < 0) return;
  WPEditor& editor = WPEditor::instance();
  if (!editor.Visible()) editor.PopulateWPEditor();
  if (WaypointEditorSteps::DeleteLine(editor, G::Waypoints.rows[size_t(G::WPFlag)][WPCol::ID]))
    G::WPFlag = -1;
}

void MoveWaypointDrag(CanvasPort& canvas, int x, int y) {
  const int w = G::WPFlag;
  G::T_Log(QStringLiteral("move ring started"));
  canvas.Refresh();
  G::x2 = ChartPoints::WaypointX(w);
  G::y2 = ChartPoints::WaypointY(w);
  DragSteps::Band(canvas, x, y, ChartPoints::CanvasPoint(G::x2, G::y2));
  // The hover that found the waypoint built its highlight.
  PointerMarks::DrawOnPointer(canvas, G::WayMarkHi, x, y, QStringLiteral("waypoint"));

  const QPointF p = ChartPoints::ChartPoint(x, y);
  // Every landout missed lets the target go, without a repaint; turnpoints only without one.
  DragSteps::SnapLandouts(canvas, p, true);
  if (G::LFlag2 == -1) DragSteps::SnapTurnpoints(canvas, p, false);
}

void MoveWaypointRelease(int x, int y) {
  const int w = G::WPFlag;
  auto& t = G::Waypoints;
  if (G::LFlag2 != -1) {
    const size_t i = size_t(G::LFlag2);
    const int lx = G::landouts[i], ly = G::landouts[i + 1];
    PlaceMoved(w, Numbers::Str(lx), Numbers::Str(ly), lx, ly);
    t.SetCell(w, WPCol::Elevation, Numbers::Str(G::landouts[i + 2]));
    G::LFlag = G::LFlag2 = -1;
  } else if (G::TPFlag2 != -1) {
    const auto& tp = G::turnpoints.rows[size_t(G::TPFlag2)];
    PlaceMoved(w, tp[2], tp[3], CInt(Numbers::Val(tp[2])), CInt(Numbers::Val(tp[3])));
    t.SetCell(w, WPCol::Elevation, tp[4]);
    G::TPFlag = G::TPFlag2 = -1;
  } else {
    const QPointF p = ChartPoints::ChartPoint(x, y);
    PlaceMoved(w, Numbers::Str(p.x()), Numbers::Str(p.y()), CInt(p.x()), CInt(p.y()));
  }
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

}  // namespace

namespace WaypointGestures {

bool MouseDown(CanvasPort&, int x, int y) {
  const QString& tool = G::CursorType;
  if (G::SameName(tool, "pointer")) {
    PlaceWaypointPress(x, y);
  } else if (G::SameName(tool, "erase")) {
    DeleteWaypointPress();
  } else if (G::SameName(tool, "edit")) {
    const bool on = G::WPFlag >= 0;
    EditWaypointPress();
    return on;
  } else if (G::SameName(tool, "move")) {
    return G::WPFlag >= 0;
  }
  return false;
}

// A move's drag steps: only the waypoint that was under the pointer at the press moves.
void MouseDrag(CanvasPort& canvas, int x, int y) {
  if (G::WPFlag != -1) MoveWaypointDrag(canvas, x, y);
}

void MouseUp(CanvasPort&, int x, int y) {
  if (G::WPFlag != -1) MoveWaypointRelease(x, y);
}

}  // namespace WaypointGestures

void RegisterWaypointLayer() {
  CanvasLayers::SetGestures(4, {WaypointGestures::MouseDown, WaypointGestures::MouseDrag, WaypointGestures::MouseUp});
  CanvasLayers::ComposeWaypoints = [](ImageView& v) { v.DrawWaypoints(); };
  CanvasLayers::WaypointHighlight = [](ImageView& v, int row) { v.UpdateWayMarkHi(row); };
  CanvasLayers::HideWaypointInfo = [](ImageView& v) { v.HideWPinfo(); };
}
