// After a move or insert release no snap target is left over, whichever one the release took,
// so the position read-out follows the pointer again.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "PlanRig.h"
#include "canvas/Gestures.h"
#include "canvas/PointerHover.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WaypointGestures.h"

namespace G = Global_vars;

namespace {

void AddWaypoint(int x, int y) {
  QStringList r = G::Waypoints.BlankRow();
  r[0] = QString::number(G::Waypoints.RowCount() + 1);
  r[6] = "500";
  r[23] = "1";
  r[24] = QString::number(x);
  r[25] = QString::number(y);
  r[26] = "1";
  G::Waypoints.Append(r);
}

QString ReadOutAt(int x, int y) {
  G::XY_To_LatLong(x, y);
  return "Latitude: " + G::DMS(G::Latitude) + "   Longitude: " + G::DMS(G::Longitude);
}

// A chart with its projection at zoom 1, the highlight pictures made, and nothing on it.
struct ReleaseTest : ::testing::Test {
  ScriptedUi ui;
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  PointerHover hover{canvas};
  void SetUp() override {
    RegisterWaypointLayer();
    G::Bailout = false;
    G::MapRez = 150;
    G::Load_Map_Projection(QStringLiteral(TOVRIN_FIXTURES "/Monterey_Bay.jpg"));
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::mode = 3;  // a redraw only marks the graphics
    G::MarkerHi = Picture(60, 60);
    G::TaskMark = G::TaskMarkHi = Picture(56, 56);
    G::WayMarkHi = Picture(15, 15);
    G::landouts.clear();
    G::turnpoints.Clear();
    G::Waypoints.Clear();
    G::LFlag = G::TPFlag = G::WPFlag = -1;
    G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1;
    G::lastdragx = G::lastdragy = 0;
    G::FileUnchanged();
  }
};

}  // namespace

TEST_F(ReleaseTest, LeavesNoSnapTargetAndTheReadOutFollowsThePointerAgain) {
  struct Case {
    const char* what;
    int layer;
    const char* tool;
    std::function<void()> plan;
    QPoint from;
    std::initializer_list<QPoint> drags;
  };
  const Case cases[] = {
      // The turnpoint itself is the target, and the waypoint beside it a second one.
      {"a turnpoint moved onto itself with a waypoint near", 3, "move",
       [] {
         AddNumberedTurnpoint("455", "95");
         AddNumberedTurnpoint("130", "410");
         AddWaypoint(465, 100);
       },
       {455, 95},
       {{300, 250}, {457, 96}}},
      // The landout is taken, the waypoint on it is left.
      {"an insert onto a landout that carries a waypoint", 3, "insert",
       [] {
         AddNumberedTurnpoint("130", "410");
         AddNumberedTurnpoint("455", "95");
         AddLandout(330, 250, 84);
         AddWaypoint(330, 250);
       },
       {130, 410},
       {{330, 250}}},
      // The turnpoint passed stays a target: the landout stops the turnpoint scan.
      {"a waypoint dragged past a turnpoint onto a landout", 4, "move",
       [] {
         AddWaypoint(130, 410);
         AddNumberedTurnpoint("455", "95");
         AddLandout(620, 240, 84);
       },
       {130, 410},
       {{455, 95}, {620, 240}}},
      // Refused: the landout lies on the hovered point's successor.
      {"an insert refused", 3, "insert",
       [] {
         AddNumberedTurnpoint("130", "410");
         AddNumberedTurnpoint("455", "95");
         AddNumberedTurnpoint("620", "240");
         AddLandout(455, 95, 84);
       },
       {130, 410},
       {{300, 250}, {455, 95}}},
      {"a landout moved onto a turnpoint with a waypoint near", 1, "move",
       [] {
         AddLandout(130, 410, 84);
         AddNumberedTurnpoint("455", "95");
         AddWaypoint(460, 100);
       },
       {130, 410},
       {{455, 95}}},
      {"a turnpoint moved onto the free chart", 3, "move",
       [] {
         AddNumberedTurnpoint("455", "95");
         AddNumberedTurnpoint("130", "410");
       },
       {455, 95},
       {{500, 160}, {700, 160}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.plan();
    Layer(c.layer, c.tool);
    hover.MouseMove(c.from.x(), c.from.y());
    ASSERT_TRUE(gestures.MouseDown(c.from.x(), c.from.y()));
    for (QPoint d : c.drags) gestures.MouseDrag(d.x(), d.y());
    const QPoint to = *(c.drags.end() - 1);  // released where the last drag left it
    gestures.MouseUp(to.x(), to.y());

    EXPECT_EQ(G::LFlag2, -1);
    EXPECT_EQ(G::TPFlag2, -1);
    EXPECT_EQ(G::WPFlag2, -1);
    // Away from everything: the move that leaves the object still under the pointer lets
    // it go, the next one shows where the pointer is. Zoomed to 0.5 and scrolled to (40, 130),
    // canvas (701, 502) is chart (1442, 1134).
    G::scale_factor = 0.5;
    G::dX = 40;
    G::dY = 130;
    hover.MouseMove(700, 500);
    hover.MouseMove(701, 502);
    EXPECT_EQ(canvas.hint.toStdString(), ReadOutAt(1442, 1134).toStdString());
  }
}
