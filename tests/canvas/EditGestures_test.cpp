// Placing, moving, inserting and deleting landouts and task points, and their drag
// feedback, on a recording canvas. The objects lie off the diagonal and the view is mostly
// zoomed and scrolled by different amounts on the two axes, so that an x read where a y
// belongs shows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "PlanRig.h"
#include "ReachCases.h"
#include "canvas/Gestures.h"
#include "canvas/PointerHover.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "support/ScriptedUi.h"
#include "waypoints/WaypointGestures.h"

namespace G = Global_vars;

namespace {

void AddWaypoint(int x, int y, const QString& elev = "500", const QString& shown = "1") {
  QStringList r(36);
  r[6] = elev;
  r[23] = "1";
  r[24] = QString::number(x);
  r[25] = QString::number(y);
  r[26] = shown;
  G::Waypoints.Append(r);
}

QStringList Row(int r) { return G::turnpoints.rows.at(size_t(r)); }

void ClearPlan() {
  G::landouts.clear();
  G::turnpoints.Clear();
  G::Waypoints.Clear();
  G::LFlag = G::LFlag2 = G::TPFlag = G::TPFlag2 = G::WPFlag = G::WPFlag2 = -1;
}

// The highlight pictures are wider than high, so that a width taken for a height shows.
struct EditTest : ::testing::Test {
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  PointerHover hover{canvas};
  void SetUp() override {
    RegisterWaypointLayer();  // the waypoint layer's move is dragged too
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::mode = 3;  // a redraw only marks the graphics
    G::MarkerHi = Picture(60, 44);
    G::TaskMark = G::TaskMarkHi = Picture(56, 40);
    G::FileUnchanged();  // the plan as saved
  }
  // The view at zoom `sf` scrolled to (dx, dy), as the canvas and the plan both see it.
  void View(double sf, int dx, int dy) {
    G::scale_factor = sf;
    canvas.xOffset = G::dX = dx;
    canvas.yOffset = G::dY = dy;
  }
  std::vector<QString> Whats() const {
    std::vector<QString> w;
    for (const auto& m : canvas.feedback) w.push_back(m.kind == FeedbackMark::Line ? "band" : m.what);
    return w;
  }
  // A whole gesture: hover at the press point, press, drags, release.
  void Gesture(QPoint from, std::initializer_list<QPoint> drags, QPoint to) {
    hover.MouseMove(from.x(), from.y());
    if (!gestures.MouseDown(from.x(), from.y())) return;
    for (QPoint d : drags) gestures.MouseDrag(d.x(), d.y());
    gestures.MouseUp(to.x(), to.y());
  }
};

}  // namespace

// ---- drag feedback ------------------------------------------------------------------------------

// A turnpoint dragged near a landout, another turnpoint or a waypoint snaps to it within its reach.
class SnapReach : public EditTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SnapReach, IsStrictlyUnderItsChartPixelsOnEachSideOfEachAxis) {
  const ReachCase& c = GetParam();
  AddNumberedTurnpoint("900", "700");  // dragged
  AddNumberedTurnpoint("1200", "50");
  if (c.kind == 'L') AddLandout(130, 410);
  else if (c.kind == 'T') AddNumberedTurnpoint("130", "410");
  else AddWaypoint(130, 410);
  Layer(3, "move");
  G::TPFlag = 0;
  G::lastdragx = G::lastdragy = -1;
  View(2.0, 40, 130);
  gestures.MouseDrag(c.x, c.y);
  const int target = c.kind == 'L' ? G::LFlag2 : c.kind == 'T' ? G::TPFlag2 : G::WPFlag2;
  EXPECT_EQ(target, c.within ? (c.kind == 'T' ? 2 : 0) : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapReach, ::testing::ValuesIn(ReachCases()));

TEST_F(EditTest, MovingALandoutDrawsItsBandAndSnapsToTheFirstTurnpoint) {
  AddLandout(130, 410);
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("465", "95");
  Layer(1, "move");
  G::LFlag = 0;
  G::lastdragx = G::lastdragy = 0;
  View(0.5, 40, 30);
  gestures.MouseDrag(210, 65);  // chart (460, 160): not yet in reach
  EXPECT_EQ(G::TPFlag2, -1);
  gestures.MouseDrag(210, 33);  // chart (460, 96), along y alone: both rows in reach, the first wins
  EXPECT_EQ(G::TPFlag2, 0);
  ASSERT_EQ(Whats(), (std::vector<QString>{"band", "landout", "turnpoint"}));
  // To the landout's place: (130 - 40) x 0.5, (410 - 30) x 0.5.
  EXPECT_EQ(canvas.feedback[0].line, QLine(210, 33, 45, 190));
  // 210 - 60 x 0.5 / 2, 33 - 44 x 0.5 / 2; 60 x 44 halved.
  EXPECT_EQ(canvas.feedback[1].rect, QRect(195, 22, 30, 22)) << "centred on the pointer";
  // ((455 - 40) - 28) x 0.5 = 193.5, ((95 - 30) - 20) x 0.5 = 22.5; 56 x 40 halved.
  EXPECT_EQ(canvas.feedback[2].rect, QRect(193, 22, 28, 20)) << "on the target";
}

TEST_F(EditTest, SnapTargetPassingEarlierNeedsNoRefreshLaterOne) {
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("520", "170");
  AddLandout(130, 410);
  Layer(2, "move");
  G::LFlag = 0;
  gestures.MouseDrag(520, 170);
  ASSERT_EQ(G::TPFlag2, 1);
  canvas.refreshes = 0;
  gestures.MouseDrag(455, 95);  // earlier: set at once
  EXPECT_EQ(G::TPFlag2, 0);
  EXPECT_EQ(canvas.refreshes, 1) << "only the event's own";
  canvas.refreshes = 0;
  gestures.MouseDrag(521, 170);  // later: the old target is left with a refresh
  EXPECT_EQ(G::TPFlag2, 1);
  EXPECT_EQ(canvas.refreshes, 2);
}

TEST_F(EditTest, ALandoutStopsAtACoincidentTurnpointAndPassesOverACoincidentWaypoint) {
  AddLandout(620, 240);  // dragged
  AddLandout(330, 340);  // lies on turnpoint 0 and on waypoint 0
  AddNumberedTurnpoint("330", "340");
  AddNumberedTurnpoint("335", "340");
  AddWaypoint(330, 340);
  AddWaypoint(334, 340);
  Layer(1, "move");
  G::LFlag = 0;
  G::TPFlag2 = 1;  // left on turnpoint B by an earlier event
  gestures.MouseDrag(332, 340);
  EXPECT_EQ(G::TPFlag2, -1) << "no target, and not the old one either";
  EXPECT_EQ(G::WPFlag2, 1);

  // One pixel below the landout is no coincidence.
  G::turnpoints.SetCell(0, 3, "341");
  G::Waypoints.SetCell(0, 25, "341");
  gestures.MouseDrag(332, 341);
  EXPECT_EQ(G::TPFlag2, 0);
  EXPECT_EQ(G::WPFlag2, 0);
}

TEST_F(EditTest, TurnpointBandsFollowItsNeighbours) {
  AddNumberedTurnpoint("100.5", "100");
  AddNumberedTurnpoint("300", "340");
  AddNumberedTurnpoint("500", "100");
  Layer(3, "move");
  G::scale_factor = 2.0;
  for (auto [t, bands] : {std::pair{0, 1}, {1, 2}, {2, 1}}) {
    G::TPFlag = t;
    gestures.MouseDrag(t + 1, 1);
    int n = 0;
    for (const auto& m : canvas.feedback) n += m.kind == FeedbackMark::Line;
    EXPECT_EQ(n, bands) << t;
  }
  G::TPFlag = 1;
  gestures.MouseDrag(9, 9);
  ASSERT_FALSE(canvas.feedback.empty());
  EXPECT_EQ(canvas.feedback[0].line.p2(), QPoint(201, 200)) << "the fraction counts: (100.5 - 0) x 2";
  G::turnpoints.rows.resize(1);
  G::TPFlag = 0;
  gestures.MouseDrag(10, 10);
  EXPECT_EQ(Whats(), (std::vector<QString>{"turnpoint"})) << "one row: no band";
}

TEST_F(EditTest, ALandoutTargetStopsTheOtherScansExceptTheInsertsWaypoints) {
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("130", "410");
  AddLandout(465, 100);
  AddWaypoint(460, 97, "500", "0");  // hidden: a target all the same
  G::TPFlag = 1;
  Layer(3, "move");
  gestures.MouseDrag(455, 95);
  EXPECT_EQ(G::LFlag2, 0);
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(G::WPFlag2, -1);
  Layer(3, "insert");
  G::TPFlag = 0;
  gestures.MouseDrag(456, 95);
  EXPECT_EQ(G::LFlag2, 0);
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(G::WPFlag2, 0);
  G::landouts.clear();
  G::LFlag2 = -1;
  gestures.MouseDrag(455, 96);
  EXPECT_EQ(G::TPFlag2, 0) << "rows t and t + 1 are candidates";
}

TEST_F(EditTest, MoveGateOpensOnAnyIndexButOnlyTheLayersOwnIndexDraws) {
  AddWaypoint(455, 95);
  AddLandout(130, 410);
  G::WPFlag = 0;
  Layer(1, "move");
  G::lastdragx = G::lastdragy = 0;
  gestures.MouseDrag(50, 70);
  EXPECT_EQ(canvas.refreshes, 0);
  EXPECT_TRUE(canvas.feedback.empty());
  EXPECT_EQ(G::lastdragx, 50);
  EXPECT_EQ(G::lastdragy, 70);
  gestures.MouseDrag(50, 70);  // not moved: auto-pan alone
  EXPECT_EQ(canvas.Count("autopan 50 70"), 2);

  G::WPFlag = -1;
  Layer(3, "insert");
  gestures.MouseDrag(60, 80);
  EXPECT_EQ(canvas.calls.back(), "autopan 60 80");
  EXPECT_EQ(G::lastdragx, 50);
}

// A drag step along one axis is a step: the move and the insert follow it.
TEST_F(EditTest, MoveAndInsertDragsFollowAStepAlongEitherAxis) {
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("620", "240");
  AddLandout(130, 410);
  for (const char* tool : {"move", "insert"}) {
    Layer(3, tool);
    G::TPFlag = 0;
    G::LFlag2 = -1;
    G::lastdragx = 130;  // the pointer left at (130, 470), out of reach
    G::lastdragy = 470;
    gestures.MouseDrag(130, 420);  // along y alone: onto the landout
    EXPECT_EQ(G::LFlag2, 0) << tool;
    gestures.MouseDrag(170, 420);  // along x alone: off it
    EXPECT_EQ(G::LFlag2, -1) << tool;
  }
}

// The insert drag: a band from the pointer to the hovered point and one to the point after it,
// each ending where the point's exact position lies on the canvas.
TEST_F(EditTest, InsertBandsRunToTheHoveredPointAndTheNext) {
  AddNumberedTurnpoint("100.5", "100");
  AddNumberedTurnpoint("300", "340");
  AddNumberedTurnpoint("500", "100");
  Layer(3, "insert");
  View(2.0, 50, 20);
  const QPoint end[] = {{101, 160}, {500, 640}, {900, 160}};  // ((x - 50) x 2, (y - 20) x 2)
  for (int t = 0; t < 3; ++t) {
    G::TPFlag = t;
    const QPoint at(5 + t, 5);  // far from every point: no target
    gestures.MouseDrag(at.x(), at.y());
    std::vector<QLine> bands;
    for (const auto& m : canvas.feedback)
      if (m.kind == FeedbackMark::Line) bands.push_back(m.line);
    std::vector<QLine> want{QLine(at, end[t])};
    if (t < 2) want.push_back(QLine(at, end[t + 1]));
    EXPECT_EQ(bands, want) << "after row " << t;
  }
}

// Leaving a landout or waypoint target repaints the canvas, which takes away what the event
// drew before; the waypoint move's landout scan alone forgets its target without a repaint.
struct LeavingCase {
  const char* scan;
  int layer;
  const char* tool;
  char target;  // 'L' a landout, 'W' a waypoint
  bool repaints;
};
void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.scan; }

struct LeavingTarget : EditTest, ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingTarget, RepaintsAsItsScanSays) {
  const LeavingCase& c = GetParam();
  // What is dragged, far from the target at (130, 410).
  if (c.layer <= 2) {
    AddLandout(620, 240);
    G::LFlag = 0;
  } else if (c.layer == 3) {
    AddNumberedTurnpoint("620", "240");
    AddNumberedTurnpoint("700", "300");
    G::TPFlag = 0;
  } else {
    AddWaypoint(700, 300);
    G::WPFlag = 0;
  }
  int& index = c.target == 'L' ? G::LFlag2 : G::WPFlag2;
  if (c.target == 'L') AddLandout(130, 410);
  else AddWaypoint(130, 410);
  Layer(c.layer, c.tool);

  gestures.MouseDrag(132, 411);
  ASSERT_EQ(index, 0);  // the first of its table that is no dragged object
  canvas.refreshes = 0;
  gestures.MouseDrag(300, 150);  // out of reach of everything
  EXPECT_EQ(index, -1);
  EXPECT_EQ(canvas.refreshes, c.repaints ? 2 : 1);
  EXPECT_EQ(canvas.feedback.empty(), c.repaints) << "bands and the pointer's highlight";
}

INSTANTIATE_TEST_SUITE_P(Scans, LeavingTarget,
                         ::testing::Values(LeavingCase{"L3", 3, "move", 'L', true},
                                           LeavingCase{"LI", 3, "insert", 'L', true},
                                           LeavingCase{"W12", 1, "move", 'W', true},
                                           LeavingCase{"W3", 3, "move", 'W', true},
                                           LeavingCase{"WI", 3, "insert", 'W', true},
                                           LeavingCase{"L4", 4, "move", 'L', false}),
                         [](const auto& info) { return std::string(info.param.scan); });

// ---- landout presses and releases ------------------------------------------------------------

// The landout at chart (330, 340), seen at zoom 2 scrolled to (40, 130): canvas (580, 420).
TEST_F(EditTest, AddLandoutIsRefusedWithinTheHitSquareOfAnother) {
  AddLandout(330, 340);
  View(2.0, 40, 130);
  Layer(1, "pointer");
  struct Case {
    const char* what;
    QPoint press;
    bool refused;
    int xt, yt;
    QPoint sheet;  // beside the press: (x - 150 + 200, y - 60 + 100)
  };
  for (const Case& c : {Case{"29 right", {638, 420}, true}, Case{"30 right", {640, 420}, false, 360, 340, {690, 460}},
                        Case{"30 left", {520, 420}, false, 300, 340, {570, 460}},
                        Case{"29 left, 29 down", {522, 478}, true},
                        Case{"30 down", {580, 480}, false, 330, 370, {630, 520}},
                        Case{"30 up", {580, 360}, false, 330, 310, {630, 400}}, Case{"29 up", {580, 362}, true}}) {
    SCOPED_TRACE(c.what);
    canvas.sheets.clear();
    G::xt = G::yt = G::TurnAlt = -1;
    ScriptedUi ui;
    if (c.refused) ui.ExpectMessage("A Landout cannot be placed directly on top of another Landout");
    EXPECT_FALSE(gestures.MouseDown(c.press.x(), c.press.y()));
    if (c.refused) {
      EXPECT_TRUE(canvas.sheets.empty());
      continue;
    }
    ASSERT_EQ(canvas.sheets.size(), 1u);
    EXPECT_EQ(canvas.sheets[0].kind, "landout");
    EXPECT_EQ(canvas.sheets[0].topLeft, c.sheet);
    EXPECT_EQ(std::tuple(G::xt, G::yt, G::TurnAlt), std::tuple(c.xt, c.yt, 0));
  }
  EXPECT_EQ(G::landouts.size(), 3u) << "nothing added before OK";
}

// Every test that holds overrides the one before: the press point, a turnpoint, a waypoint.
TEST_F(EditTest, AddLandoutOffersWhatIsUnderThePointer) {
  AddNumberedTurnpoint("455.7", "95.2", "3500");
  AddWaypoint(462, 101, "812");
  Layer(2, "pointer");
  View(0.5, 40, 30);
  struct Case {
    const char* what;
    int tp, wp;
    int xt, yt, alt;
  };
  for (const Case& c : {Case{"nothing", -1, -1, 460, 96, 0}, Case{"turnpoint", 0, -1, 455, 95, 3500},
                        Case{"waypoint", -1, 0, 462, 101, 812}, Case{"both: the waypoint wins", 0, 0, 462, 101, 812}}) {
    G::TPFlag = c.tp;
    G::WPFlag = c.wp;
    gestures.MouseDown(210, 33);  // chart (460, 96)
    EXPECT_EQ(std::tuple(G::xt, G::yt, G::TurnAlt), std::tuple(c.xt, c.yt, c.alt)) << c.what;
  }
}

TEST_F(EditTest, DeleteLandout) {
  Layer(1, "erase");
  gestures.MouseDown(330, 250);
  EXPECT_FALSE(G::Changed()) << "empty chart";
  AddLandout(330, 250, 1);
  AddLandout(455, 95, 2);
  AddLandout(620, 240, 3);
  hover.MouseMove(455, 95);
  gestures.MouseDown(455, 95);
  EXPECT_EQ(G::landouts, (std::vector<int>{330, 250, 1, 620, 240, 3}));
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_TRUE(G::Changed());
}

TEST_F(EditTest, AMovedLandoutLandsOnTheWholeChartPointOfTheRelease) {
  AddLandout(330, 250, 230);
  Layer(1, "move");
  hover.MouseMove(330, 250);
  ASSERT_TRUE(gestures.MouseDown(330, 250));
  View(10.0, 40, 130);  // so that the release at (1127, 952) is chart (112.7 + 40, 95.2 + 130)
  gestures.MouseDrag(1127, 952);
  gestures.MouseUp(1127, 952);
  EXPECT_EQ(G::landouts, (std::vector<int>{152, 225, 230}));
  EXPECT_EQ(G::LFlag, 0) << "kept on the moved landout";
}

TEST_F(EditTest, MoveLandoutOntoATurnpointAndOntoAWaypointNearOne) {
  AddLandout(130, 410, 230);
  AddNumberedTurnpoint("455.9", "95.2", "3500.7");
  AddWaypoint(470, 101, "812");
  Layer(1, "move");
  Gesture({130, 410}, {{300, 250}, {455, 95}}, {455, 95});
  EXPECT_EQ(G::landouts, (std::vector<int>{455, 95, 3500}));
  EXPECT_EQ(G::TPFlag, -1);
  EXPECT_EQ(G::TPFlag2, -1);

  // Near both: the turnpoint now carries the landout, so the waypoint is the target.
  Gesture({455, 95}, {{465, 105}, {464, 96}}, {464, 96});
  EXPECT_EQ(G::landouts, (std::vector<int>{470, 101, 812}));
  EXPECT_EQ(G::WPFlag2, -1);
}

// ---- task presses and releases -------------------------------------------------------------------

// Every test that holds overrides the ones before: the press point, a landout, a turnpoint, a
// waypoint. The press at chart (456, 96), within reach of all three.
TEST_F(EditTest, AddTurnpointTakesTheLastMatchOfLandoutTurnpointWaypoint) {
  AddLandout(455, 95, 84);
  AddNumberedTurnpoint("462.6", "101.4", "1200.8");
  AddWaypoint(450, 90, "119.6");
  Layer(3, "pointer");
  View(0.5, 40, 30);
  hover.MouseMove(208, 33);
  ASSERT_EQ(G::LFlag, 0);
  ASSERT_EQ(G::WPFlag, 0);
  ASSERT_EQ(G::TPFlag, -1) << "the finish is not offered";
  EXPECT_FALSE(gestures.MouseDown(208, 33));
  EXPECT_EQ(std::tuple(G::xp, G::yp, G::TurnAlt), std::tuple(450, 90, 119));
  ASSERT_EQ(canvas.sheets.size(), 1u);
  EXPECT_FALSE(canvas.sheets[0].inserting);

  struct Case {
    const char* what;
    bool l, t, w;
    int xp, yp, alt;
  };
  for (const Case& c : {Case{"nothing", false, false, false, 456, 96, 0},
                        Case{"landout", true, false, false, 455, 95, 84},
                        Case{"turnpoint", false, true, false, 462, 101, 1200},
                        Case{"waypoint", false, false, true, 450, 90, 119},
                        Case{"landout and turnpoint", true, true, false, 462, 101, 1200},
                        Case{"landout and waypoint", true, false, true, 450, 90, 119},
                        Case{"turnpoint and waypoint", false, true, true, 450, 90, 119}}) {
    G::LFlag = c.l ? 0 : -1;
    G::TPFlag = c.t ? 0 : -1;
    G::WPFlag = c.w ? 0 : -1;
    EXPECT_FALSE(gestures.MouseDown(208, 33));
    EXPECT_EQ(std::tuple(G::xp, G::yp, G::TurnAlt), std::tuple(c.xp, c.yp, c.alt)) << c.what;
  }
  EXPECT_EQ(G::turnpoints.RowCount(), 1) << "the sheet's OK appends";
}

TEST_F(EditTest, EraseTheMiddleOfThree) {
  AddNumberedTurnpoint("130", "410");
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("620", "240");
  Layer(3, "erase");
  hover.MouseMove(455, 95);
  gestures.MouseDown(455, 95);
  ASSERT_EQ(G::turnpoints.RowCount(), 2);
  EXPECT_EQ(Row(1)[0], "3") << "not renumbered";
  EXPECT_EQ(G::TPFlag, -1);
}

TEST_F(EditTest, MoveTurnpointToFreeChartKeepsTheExactPointAndTheAltitude) {
  AddNumberedTurnpoint("400", "675", "230");
  Layer(3, "move");
  View(0.75, 300, 600);
  hover.MouseMove(75, 56);  // chart (400, 674.66...)
  ASSERT_TRUE(gestures.MouseDown(75, 56));
  gestures.MouseDrag(100, 61);
  gestures.MouseUp(100, 61);
  EXPECT_EQ(Numbers::Val(Row(0)[2]), 100 / 0.75 + 300);
  EXPECT_EQ(Numbers::Val(Row(0)[3]), 61 / 0.75 + 600);
  EXPECT_EQ(Row(0)[4], "230");
  EXPECT_EQ(canvas.Count("legend"), 1);
}

TEST_F(EditTest, MoveTurnpointOntoItselfStays) {
  AddNumberedTurnpoint("455.25", "95", "230");
  AddNumberedTurnpoint("130", "410");
  Layer(3, "move");
  Gesture({455, 95}, {{300, 250}, {457, 96}}, {457, 96});  // away and back onto itself
  EXPECT_EQ(Row(0)[2], "455.25");
  EXPECT_EQ(Row(0)[3], "95");
  EXPECT_EQ(G::TPFlag, -1);
}

// A moved turnpoint takes the texts of what it was dropped on: a landout's numbers, another
// turnpoint's or a waypoint's cells as they stand; on the free chart it keeps its altitude.
TEST_F(EditTest, MoveTurnpointTakesTheTextsOfItsTarget) {
  struct Case {
    char target;
    QPoint to;
    const char *x, *y, *alt;
  };
  for (const Case& c : {Case{'L', {455, 95}, "455", "95", "84"}, Case{'T', {620, 240}, "620.5", "240.25", "1500.5"},
                        Case{'W', {300, 520}, "300", "520", "812.5"}, Case{'-', {700, 160}, "700", "160", "230"}}) {
    SCOPED_TRACE(c.target);
    ClearPlan();
    AddNumberedTurnpoint("130", "410", "230");
    AddNumberedTurnpoint("900", "700", "1000");
    if (c.target == 'L') AddLandout(455, 95, 84);
    if (c.target == 'T') AddNumberedTurnpoint("620.5", "240.25", "1500.5");
    if (c.target == 'W') AddWaypoint(300, 520, "812.5");
    Layer(3, "move");
    Gesture({130, 410}, {c.to}, c.to);
    EXPECT_EQ(Row(0)[2], c.x);
    EXPECT_EQ(Row(0)[3], c.y);
    EXPECT_EQ(Row(0)[4], c.alt);
  }
}

TEST_F(EditTest, InsertAfterTheLastRowGrowsTheTask) {
  AddNumberedTurnpoint("130", "410");
  AddNumberedTurnpoint("455", "95");
  Layer(3, "insert");
  Gesture({455, 95}, {{505, 160}}, {505, 160});
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  EXPECT_EQ(Row(2)[2], "505");
  EXPECT_EQ(Row(2)[3], "160");
  EXPECT_EQ(G::TPInsertPoint, 2);
  ASSERT_EQ(canvas.sheets.size(), 1u);
  EXPECT_TRUE(canvas.sheets[0].inserting);
  EXPECT_EQ(canvas.sheets[0].row, 2);
  EXPECT_EQ(canvas.sheets[0].topLeft, QPoint(505 - 150 + 200, 160 - 60 + 100)) << "beside the release";
}

// An insert adds nothing when the landout or turnpoint it snapped to lies exactly on the hovered
// point or on the one after it; one pixel off on either axis it adds, and a waypoint it takes.
// The task: (130, 410), (455, 95), (620, 240).
TEST_F(EditTest, InsertOntoThePointsItLiesBetweenIsRefused) {
  struct Case {
    const char* what;
    int from;
    char target;  // 'L' a landout, 'T' a turnpoint of the task, 'W' a waypoint
    QPoint at;
    bool refused;
    const char *x, *y, *alt;  // the new row's texts
  };
  const Case cases[] = {
      {"landout on the next point", 0, 'L', {455, 95}, true},
      {"landout on the hovered point", 0, 'L', {130, 410}, true},
      {"landout one pixel right of the next point", 0, 'L', {456, 95}, false, "456", "95", "84"},
      {"landout one pixel below the next point", 0, 'L', {455, 96}, false, "455", "96", "84"},
      {"landout at the next point's y, x", 0, 'L', {95, 455}, false, "95", "455", "84"},
      {"the next point", 0, 'T', {455, 95}, true},
      {"the hovered point", 0, 'T', {130, 410}, true},
      {"the point after next", 0, 'T', {620, 240}, false, "620", "240", "3"},
      {"waypoint", 0, 'W', {300, 520}, false, "300", "520", "777"},
      {"landout after the last point", 2, 'L', {700, 300}, false, "700", "300", "84"},
  };
  const QPoint task[] = {{130, 410}, {455, 95}, {620, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPlan();
    canvas.sheets.clear();
    canvas.calls.clear();
    for (int i = 0; i < 3; ++i)
      AddNumberedTurnpoint(QString::number(task[i].x()), QString::number(task[i].y()), QString::number(i + 1));
    if (c.target == 'L') AddLandout(c.at.x(), c.at.y(), 84);
    if (c.target == 'W') AddWaypoint(c.at.x(), c.at.y(), "777");
    Layer(3, "insert");
    // Out into the open and onto the target: a step onto the press point alone is no motion.
    Gesture(task[c.from], {{300, 250}, c.at}, c.at);
    if (c.refused) {
      EXPECT_EQ(G::turnpoints.RowCount(), 3);
      EXPECT_TRUE(canvas.sheets.empty());
      EXPECT_EQ(canvas.Count("legend"), 1);
      continue;
    }
    ASSERT_EQ(G::turnpoints.RowCount(), 4);
    const int r = c.from + 1;
    EXPECT_EQ(Row(r)[2], c.x);
    EXPECT_EQ(Row(r)[3], c.y);
    EXPECT_EQ(Row(r)[4], c.alt);
    if (c.target == 'L') EXPECT_EQ(Row(r)[0], QString::number(r + 1)) << "numbered in task order";
    EXPECT_EQ(G::LFlag2, -1);
    EXPECT_EQ(G::TPFlag2, -1);
    EXPECT_EQ(G::WPFlag2, -1);
  }
}

// A move after a refused insert lands at its own release point.
TEST_F(EditTest, AMoveAfterARefusedInsertLandsAtItsRelease) {
  AddNumberedTurnpoint("130", "410");
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("620", "240");
  AddLandout(455, 95, 84);
  Layer(3, "insert");
  Gesture({130, 410}, {{300, 250}, {455, 95}}, {455, 95});
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  Layer(3, "move");
  Gesture({620, 240}, {{640, 270}}, {640, 270});
  EXPECT_EQ(Row(2)[2], "640");
  EXPECT_EQ(Row(2)[3], "270");
}

TEST_F(EditTest, InsertOntoAWaypointOnTheHoveredPointIsAccepted) {
  AddNumberedTurnpoint("455", "95");
  AddNumberedTurnpoint("130", "410");
  AddWaypoint(455, 95, "777");
  Layer(3, "insert");
  hover.MouseMove(455, 95);
  ASSERT_TRUE(gestures.MouseDown(455, 95));
  G::WPFlag2 = 0;
  gestures.MouseUp(456, 96);
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  EXPECT_EQ(Row(1)[2], "455");
  EXPECT_EQ(Row(1)[3], "95");
  EXPECT_EQ(G::TurnAlt, 777);
}

TEST_F(EditTest, InsertSnappedToALaterPointTakesItsTextsBeforeTheRowsMove) {
  AddNumberedTurnpoint("130", "410", "1");
  AddNumberedTurnpoint("455", "95", "2");
  AddNumberedTurnpoint("300.5", "140", "3");
  AddNumberedTurnpoint("620", "240", "4");
  Layer(3, "insert");
  Gesture({130, 410}, {{250, 200}, {300, 140}}, {300, 140});
  ASSERT_EQ(G::turnpoints.RowCount(), 5);
  EXPECT_EQ(Row(1)[2], "300.5");
  EXPECT_EQ(Row(1)[3], "140");
  EXPECT_EQ(Row(1)[4], "3");
  EXPECT_EQ(Row(4)[2], "620");
  EXPECT_EQ(G::TurnAlt, 3);
}

// A press takes a hover index only while its object is within reach of the press point, on
// each side of each axis: the task layer's Add, which reads all three, at zoom 2 scrolled to
// (40, 30).
TEST_F(EditTest, APressUsesOnlyAHoverIndexUnderThePressPoint) {
  AddLandout(130, 410, 84);
  AddNumberedTurnpoint("455", "95", "1200");
  AddWaypoint(300, 520, "812");
  Layer(3, "pointer");
  View(2.0, 40, 30);
  struct Kind {
    char kind;
    int* index;
    int x, y, alt, reach;
  };
  for (const Kind& k : {Kind{'L', &G::LFlag, 130, 410, 84, 30}, Kind{'T', &G::TPFlag, 455, 95, 1200, 20},
                        Kind{'W', &G::WPFlag, 300, 520, 812, 14}}) {
    const int r = k.reach;
    struct Off {
      int dx, dy;
      bool kept;
    };
    for (const Off& o : {Off{r - 1, 0, true}, Off{r, 0, false}, Off{-r, 0, false}, Off{0, r, false},
                         Off{0, -r, false}, Off{0, 1 - r, true}, Off{1 - r, r - 1, true}}) {
      SCOPED_TRACE(std::string(1, k.kind) + " " + std::to_string(o.dx) + ", " + std::to_string(o.dy));
      G::LFlag = G::TPFlag = G::WPFlag = -1;
      *k.index = 0;
      const int px = k.x + o.dx, py = k.y + o.dy;  // the press in chart pixels
      gestures.MouseDown((px - 40) * 2, (py - 30) * 2);
      EXPECT_EQ(std::tuple(G::xp, G::yp, G::TurnAlt), o.kept ? std::tuple(k.x, k.y, k.alt) : std::tuple(px, py, 0));
    }
  }
  // A waypoint hidden since the hover found it is not pressed, even right on it.
  G::Waypoints.SetCell(0, 26, "0");
  G::LFlag = G::TPFlag = -1;
  G::WPFlag = 0;
  gestures.MouseDown((300 - 40) * 2, (520 - 30) * 2);
  EXPECT_EQ(std::tuple(G::xp, G::yp, G::TurnAlt), std::tuple(300, 520, 0));
}
