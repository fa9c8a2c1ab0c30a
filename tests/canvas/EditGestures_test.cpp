// Placing, moving, inserting and deleting landouts and task points, and their drag
// feedback, on a recording canvas.
#include <gtest/gtest.h>

#include "PlanRig.h"
#include "canvas/Gestures.h"
#include "canvas/PointerHover.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "support/ScriptedUi.h"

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

struct EditTest : ::testing::Test {
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  PointerHover hover{canvas};
  void SetUp() override {
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::mode = 3;  // a redraw only marks the graphics
    G::MarkerHi = Picture(60, 60);
    G::TaskMark = G::TaskMarkHi = Picture(56, 56);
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

TEST_F(EditTest, LandoutTargetIsStrictlyWithinThirtyChartPixelsAtAnyZoom) {
  AddNumberedTurnpoint("1000", "1000");
  AddNumberedTurnpoint("1400", "1000");
  Layer(3, "move");
  G::TPFlag = 0;
  G::lastdragx = G::lastdragy = -1;
  G::scale_factor = 0.5;
  AddLandout(229, 200);
  gestures.MouseDrag(100, 100);  // chart (200, 200): 29 from the landout
  EXPECT_EQ(G::LFlag2, 0);
  G::landouts[0] = 230;
  gestures.MouseDrag(100, 101);
  EXPECT_EQ(G::LFlag2, -1);
}

TEST_F(EditTest, MovingALandoutDrawsItsBandAndSnapsToTheFirstTurnpoint) {
  AddLandout(100, 100);
  AddNumberedTurnpoint("300", "300");
  AddNumberedTurnpoint("310", "300");
  Layer(1, "move");
  G::LFlag = 0;
  G::lastdragx = G::lastdragy = 0;
  canvas.xOffset = G::dX = 50;
  gestures.MouseDrag(255, 250);  // chart (305, 250): not yet in reach
  EXPECT_EQ(G::TPFlag2, -1);
  gestures.MouseDrag(255, 300);  // chart (305, 300): both rows in reach, the first wins
  EXPECT_EQ(G::TPFlag2, 0);
  EXPECT_EQ(Whats(), (std::vector<QString>{"band", "landout", "turnpoint"}));
  EXPECT_EQ(canvas.feedback[0].line, QLine(255, 300, 50, 100));
  EXPECT_EQ(canvas.feedback[1].rect, QRect(225, 270, 60, 60)) << "centred on the pointer";
  EXPECT_EQ(canvas.feedback[2].rect, QRect(222, 272, 56, 56)) << "on the target";
}

TEST_F(EditTest, SnapTargetPassingEarlierNeedsNoRefreshLaterOne) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("200", "100");
  AddLandout(500, 500);
  Layer(2, "move");
  G::LFlag = 0;
  gestures.MouseDrag(200, 100);
  ASSERT_EQ(G::TPFlag2, 1);
  canvas.refreshes = 0;
  gestures.MouseDrag(100, 100);  // earlier: set at once
  EXPECT_EQ(G::TPFlag2, 0);
  EXPECT_EQ(canvas.refreshes, 1) << "only the event's own";
  canvas.refreshes = 0;
  gestures.MouseDrag(200, 101);  // later: the old target is left with a refresh
  EXPECT_EQ(G::TPFlag2, 1);
  EXPECT_EQ(canvas.refreshes, 2);
}

TEST_F(EditTest, ALandoutStopsAtACoincidentTurnpointAndPassesOverACoincidentWaypoint) {
  AddLandout(500, 500);  // dragged
  AddLandout(100, 100);  // lies on turnpoint 0 and on waypoint 0
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("105", "100");
  AddWaypoint(100, 100);
  AddWaypoint(104, 100);
  Layer(1, "move");
  G::LFlag = 0;
  G::TPFlag2 = 1;  // left on turnpoint B by an earlier event
  gestures.MouseDrag(102, 100);
  EXPECT_EQ(G::TPFlag2, -1) << "no target, and not the old one either";
  EXPECT_EQ(G::WPFlag2, 1);
}

TEST_F(EditTest, TurnpointBandsFollowItsNeighbours) {
  AddNumberedTurnpoint("100.5", "100");
  AddNumberedTurnpoint("300", "300");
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
  EXPECT_EQ(canvas.feedback[0].line.p2(), QPoint(201, 200)) << "the fraction counts: (100.5 - 0) x 2";
  G::turnpoints.rows.resize(1);
  G::TPFlag = 0;
  gestures.MouseDrag(10, 10);
  EXPECT_EQ(Whats(), (std::vector<QString>{"turnpoint"})) << "one row: no band";
}

TEST_F(EditTest, ALandoutTargetStopsTheOtherScansExceptTheInsertsWaypoints) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("400", "400");
  AddLandout(110, 100);
  AddWaypoint(105, 100, "500", "0");  // hidden: a target all the same
  G::TPFlag = 1;
  Layer(3, "move");
  gestures.MouseDrag(100, 100);
  EXPECT_EQ(G::LFlag2, 0);
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(G::WPFlag2, -1);
  Layer(3, "insert");
  G::TPFlag = 0;
  gestures.MouseDrag(101, 100);
  EXPECT_EQ(G::LFlag2, 0);
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(G::WPFlag2, 0);
  G::landouts.clear();
  G::LFlag2 = -1;
  gestures.MouseDrag(100, 101);
  EXPECT_EQ(G::TPFlag2, 0) << "rows t and t + 1 are candidates";
}

TEST_F(EditTest, MoveGateOpensOnAnyIndexButOnlyTheLayersOwnIndexDraws) {
  AddWaypoint(100, 100);
  AddLandout(300, 300);
  G::WPFlag = 0;
  Layer(1, "move");
  G::lastdragx = G::lastdragy = 0;
  gestures.MouseDrag(50, 50);
  EXPECT_EQ(canvas.refreshes, 0);
  EXPECT_TRUE(canvas.feedback.empty());
  EXPECT_EQ(G::lastdragx, 50);
  gestures.MouseDrag(50, 50);  // not moved: auto-pan alone
  EXPECT_EQ(canvas.Count("autopan 50 50"), 2);

  G::WPFlag = -1;
  Layer(3, "insert");
  gestures.MouseDrag(60, 60);
  EXPECT_EQ(canvas.calls.back(), "autopan 60 60");
  EXPECT_EQ(G::lastdragx, 50);
}

// The insert drag: a band from the pointer to the hovered point and one to the point after it,
// each ending where the point's exact position lies on the canvas.
TEST_F(EditTest, InsertBandsRunToTheHoveredPointAndTheNext) {
  AddNumberedTurnpoint("100.5", "100");
  AddNumberedTurnpoint("300", "300");
  AddNumberedTurnpoint("500", "100");
  Layer(3, "insert");
  G::scale_factor = 2.0;
  canvas.xOffset = G::dX = 50;
  canvas.yOffset = G::dY = 20;
  const QPoint end[] = {{101, 160}, {500, 560}, {900, 160}};  // ((x - 50) x 2, (y - 20) x 2)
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
  // What is dragged, far from the target at (100, 100).
  if (c.layer <= 2) {
    AddLandout(500, 500);
    G::LFlag = 0;
  } else if (c.layer == 3) {
    AddNumberedTurnpoint("500", "500");
    AddNumberedTurnpoint("600", "600");
    G::TPFlag = 0;
  } else {
    AddWaypoint(600, 600);
    G::WPFlag = 0;
  }
  int& index = c.target == 'L' ? G::LFlag2 : G::WPFlag2;
  if (c.target == 'L') AddLandout(100, 100);
  else AddWaypoint(100, 100);
  Layer(c.layer, c.tool);

  gestures.MouseDrag(102, 101);
  ASSERT_EQ(index, 0);  // the first of its table that is no dragged object
  canvas.refreshes = 0;
  gestures.MouseDrag(200, 200);  // out of reach of everything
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

TEST_F(EditTest, AddLandoutIsRefusedWithinTheHitSquareOfAnother) {
  AddLandout(100, 100);
  Layer(1, "pointer");
  {
    ScriptedUi ui;
    ui.ExpectMessage("A Landout cannot be placed directly on top of another Landout");
    EXPECT_FALSE(gestures.MouseDown(129, 120));
  }
  EXPECT_TRUE(canvas.sheets.empty());
  EXPECT_FALSE(gestures.MouseDown(130, 120));
  ASSERT_EQ(canvas.sheets.size(), 1u);
  EXPECT_EQ(canvas.sheets[0].kind, "landout");
  EXPECT_EQ(canvas.sheets[0].topLeft, QPoint(160 - 150 + 200, 120 - 60 + 100));
  EXPECT_EQ(G::xt, 130);
  EXPECT_EQ(G::TurnAlt, 0);
  EXPECT_EQ(G::landouts.size(), 3u) << "nothing added before OK";
}

TEST_F(EditTest, AddLandoutOffersWhatIsUnderThePointer) {
  AddNumberedTurnpoint("300.7", "300", "3500");
  AddWaypoint(305, 302, "812");
  Layer(2, "pointer");
  G::TPFlag = 0;
  gestures.MouseDown(303, 301);
  EXPECT_EQ(std::tuple(G::xt, G::yt, G::TurnAlt), std::tuple(300, 300, 3500));
  G::WPFlag = 0;
  gestures.MouseDown(303, 301);
  EXPECT_EQ(std::tuple(G::xt, G::yt, G::TurnAlt), std::tuple(305, 302, 812)) << "the waypoint wins";
}

TEST_F(EditTest, DeleteLandout) {
  Layer(1, "erase");
  gestures.MouseDown(100, 100);
  EXPECT_FALSE(G::changed) << "empty chart";
  AddLandout(100, 100, 1);
  AddLandout(300, 100, 2);
  AddLandout(500, 100, 3);
  hover.MouseMove(100, 100);
  gestures.MouseDown(100, 100);
  EXPECT_EQ(G::landouts, (std::vector<int>{300, 100, 2, 500, 100, 3}));
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_TRUE(G::changed);
}

TEST_F(EditTest, AMoveClickLandsOnTheWholeChartPointOfTheRelease) {
  AddLandout(100, 100, 230);
  Layer(1, "move");
  hover.MouseMove(100, 100);
  ASSERT_TRUE(gestures.MouseDown(100, 100));
  G::scale_factor = 10.0;  // so that the release at (1127, 952) is chart (112.7, 95.2)
  gestures.MouseUp(1127, 952);
  EXPECT_EQ(G::landouts, (std::vector<int>{112, 95, 230}));
  EXPECT_EQ(G::LFlag, 0) << "kept on the moved landout";
}

TEST_F(EditTest, MoveLandoutOntoATurnpointAndOntoAWaypointNearOne) {
  AddLandout(100, 100, 230);
  AddNumberedTurnpoint("300.9", "300.2", "3500.7");
  AddWaypoint(315, 300, "812");
  Layer(1, "move");
  Gesture({100, 100}, {{150, 150}, {300, 300}}, {300, 300});
  EXPECT_EQ(G::landouts, (std::vector<int>{300, 300, 3500}));
  EXPECT_EQ(G::TPFlag, -1);
  EXPECT_EQ(G::TPFlag2, -1);

  // Near both: the turnpoint now carries the landout, so the waypoint is the target.
  Gesture({300, 300}, {{310, 310}, {309, 301}}, {309, 301});
  EXPECT_EQ(G::landouts, (std::vector<int>{315, 300, 812}));
  EXPECT_EQ(G::WPFlag2, -1);
}

// ---- task presses and releases -------------------------------------------------------------------

TEST_F(EditTest, AddTurnpointTakesTheLastMatchOfLandoutTurnpointWaypoint) {
  AddLandout(200, 200, 84);
  AddWaypoint(205, 205, "119.6");
  Layer(3, "pointer");
  hover.MouseMove(203, 203);
  ASSERT_EQ(G::LFlag, 0);
  ASSERT_EQ(G::WPFlag, 0);
  EXPECT_FALSE(gestures.MouseDown(203, 203));
  EXPECT_EQ(std::tuple(G::xp, G::yp, G::TurnAlt), std::tuple(205, 205, 119));
  ASSERT_EQ(canvas.sheets.size(), 1u);
  EXPECT_FALSE(canvas.sheets[0].inserting);
  EXPECT_TRUE(G::turnpoints.Empty()) << "the sheet's OK appends";
}

TEST_F(EditTest, EraseTheMiddleOfThree) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("200", "100");
  AddNumberedTurnpoint("300", "100");
  Layer(3, "erase");
  hover.MouseMove(200, 100);
  gestures.MouseDown(200, 100);
  ASSERT_EQ(G::turnpoints.RowCount(), 2);
  EXPECT_EQ(Row(1)[0], "3") << "not renumbered";
  EXPECT_EQ(G::TPFlag, -1);
}

TEST_F(EditTest, MoveTurnpointToFreeChartKeepsTheExactPointAndTheAltitude) {
  AddNumberedTurnpoint("100", "100", "230");
  Layer(3, "move");
  G::scale_factor = 0.75;
  hover.MouseMove(75, 75);
  ASSERT_TRUE(gestures.MouseDown(75, 75));
  gestures.MouseUp(100, 75);
  EXPECT_EQ(Numbers::Val(Row(0)[2]), 100 / 0.75);
  EXPECT_EQ(Row(0)[4], "230");
  EXPECT_EQ(canvas.Count("legend"), 1);
}

TEST_F(EditTest, MoveTurnpointOntoItselfStays) {
  AddNumberedTurnpoint("100.25", "100", "230");
  AddNumberedTurnpoint("500", "100");
  Layer(3, "move");
  Gesture({100, 100}, {{102, 101}}, {102, 101});
  EXPECT_EQ(Row(0)[2], "100.25");
  EXPECT_EQ(G::TPFlag, -1);
}

TEST_F(EditTest, InsertAfterTheLastRowGrowsTheTask) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("200", "100");
  Layer(3, "insert");
  Gesture({200, 100}, {{250, 150}}, {250, 150});
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  EXPECT_EQ(Row(2)[2], "250");
  EXPECT_EQ(G::TPInsertPoint, 2);
  ASSERT_EQ(canvas.sheets.size(), 1u);
  EXPECT_TRUE(canvas.sheets[0].inserting);
  EXPECT_EQ(canvas.sheets[0].row, 2);
  EXPECT_EQ(canvas.sheets[0].topLeft, QPoint(250 - 150 + 200, 150 - 60 + 100)) << "beside the release";
}

TEST_F(EditTest, InsertOnAPointItLiesOnIsRefusedOnePixelOffIsNot) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("200", "100");
  AddNumberedTurnpoint("300", "100");
  AddLandout(200, 100, 84);
  Layer(3, "insert");
  Gesture({100, 100}, {{150, 120}, {200, 100}}, {200, 100});
  EXPECT_EQ(G::turnpoints.RowCount(), 3) << "a landout on the successor";
  EXPECT_TRUE(canvas.sheets.empty());
  EXPECT_EQ(canvas.Count("legend"), 1);

  // A move click after the refused insert lands at its own release point.
  Layer(3, "move");
  Gesture({300, 100}, {}, {320, 130});
  EXPECT_EQ(Row(2)[2], "320");
  EXPECT_EQ(Row(2)[3], "130");

  G::landouts = {201, 100, 84};
  Layer(3, "insert");
  Gesture({100, 100}, {{150, 120}, {201, 100}}, {201, 100});
  ASSERT_EQ(G::turnpoints.RowCount(), 4);
  EXPECT_EQ(Row(1)[0], "2");
  EXPECT_EQ(Row(1)[2], "201");
  EXPECT_EQ(Row(1)[4], "84");
  EXPECT_EQ(G::LFlag2, -1);
}

TEST_F(EditTest, InsertOntoAWaypointOnTheHoveredPointIsAccepted) {
  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("300", "100");
  AddWaypoint(100, 100, "777");
  Layer(3, "insert");
  hover.MouseMove(100, 100);
  ASSERT_TRUE(gestures.MouseDown(100, 100));
  G::WPFlag2 = 0;
  gestures.MouseUp(101, 101);
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  EXPECT_EQ(Row(1)[2], "100");
  EXPECT_EQ(G::TurnAlt, 777);
}

TEST_F(EditTest, InsertSnappedToALaterPointTakesItsTextsBeforeTheRowsMove) {
  AddNumberedTurnpoint("100", "100", "1");
  AddNumberedTurnpoint("200", "100", "2");
  AddNumberedTurnpoint("300.5", "100", "3");
  AddNumberedTurnpoint("400", "100", "4");
  Layer(3, "insert");
  Gesture({100, 100}, {{250, 120}, {300, 100}}, {300, 100});
  ASSERT_EQ(G::turnpoints.RowCount(), 5);
  EXPECT_EQ(Row(1)[2], "300.5");
  EXPECT_EQ(Row(1)[4], "3");
  EXPECT_EQ(Row(4)[2], "400");
  EXPECT_EQ(G::TurnAlt, 3);
}

TEST_F(EditTest, APressUsesOnlyAHoverIndexUnderThePressPoint) {
  AddWaypoint(100, 100, "900", "0");  // since hidden: no scan clears WPFlag
  G::WPFlag = 0;
  Layer(1, "pointer");
  gestures.MouseDown(500, 500);
  EXPECT_EQ(std::tuple(G::xt, G::yt, G::TurnAlt), std::tuple(500, 500, 0));

  AddNumberedTurnpoint("100", "100");
  AddNumberedTurnpoint("300", "100");
  G::TPFlag = 0;
  Layer(3, "erase");
  gestures.MouseDown(300, 300);
  EXPECT_EQ(G::turnpoints.RowCount(), 2) << "nothing under the pointer";
}
