// Hover tracking and the position read-out, on a recording canvas.
#include <gtest/gtest.h>

#include "PlanRig.h"
#include "canvas/PointerHover.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {

QString Fixture(const QString& name) { return QStringLiteral(TOVRIN_FIXTURES "/") + name; }

void AddWaypoint(int x, int y, const QString& onMap = "1", const QString& shown = "1") {
  QStringList r(36);
  r[23] = onMap;
  r[24] = QString::number(x);
  r[25] = QString::number(y);
  r[26] = shown;
  r[32] = "1";
  G::Waypoints.Append(r);
}

// The pictures that exist once rings and a task have been drawn.
struct HoverTest : ::testing::Test {
  RecordingCanvas canvas;
  PointerHover hover{canvas};
  void SetUp() override {
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::MarkerHi = Picture(60, 60);
    G::TaskMarkHi = Picture(56, 56);
  }
  void Move(int x, int y) { hover.MouseMove(x, y); }
};

}  // namespace

// ---- read-out ---------------------------------------------------------------------------

TEST_F(HoverTest, NoReadOutBeforeAWorldFile) {
  G::Ref_Lat = 0;
  Layer(1, "pointer");
  Move(100, 100);
  EXPECT_TRUE(canvas.hint.isEmpty());
}

TEST_F(HoverTest, ReadOutShowsTheTruncatedChartPixelOnceNothingIsHovered) {
  G::Bailout = false;
  G::MapRez = 150;
  G::Load_Map_Projection(Fixture("Monterey_Bay.jpg"));
  ASSERT_NE(G::Ref_Lat, 0.0);
  G::XY_To_LatLong(10, 40);
  const QString at10 =
      "Latitude: " + G::DMS(G::Latitude) + "   Longitude: " + G::DMS(G::Longitude);

  // Zoom 2: canvas x 20 and 21 both lie in chart pixel 10.
  G::scale_factor = 2.0;
  Layer(1, "move");
  for (int x : {20, 21}) {
    canvas.hint.clear();
    Move(x, 80);
    EXPECT_EQ(canvas.hint, at10) << x;
  }

  // Over a landout the hint keeps its text; the event leaving it still shows nothing,
  // the next one shows the position.
  AddLandout(300, 300);
  Move(600, 600);
  EXPECT_EQ(G::LFlag, 0);
  canvas.hint.clear();
  Move(20, 80);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_TRUE(canvas.hint.isEmpty());
  Move(20, 80);
  EXPECT_EQ(canvas.hint, at10);

  // A snap index left set keeps it off too; one naming no landout any more does not.
  canvas.hint.clear();
  AddWaypoint(900, 900);
  G::WPFlag2 = 0;
  Move(20, 80);
  EXPECT_TRUE(canvas.hint.isEmpty());
  G::WPFlag2 = -1;
  G::LFlag2 = 9;  // the table holds one landout
  Move(20, 80);
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(canvas.hint, at10);
}

// ---- reach ------------------------------------------------------------------------------

struct ReachCase {
  const char* what;
  double sf;
  int x, y;
  bool hovered;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }
class LandoutReach : public HoverTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(LandoutReach, IsStrictlyUnderThirtyChartPixels) {
  const ReachCase& c = GetParam();
  AddLandout(100, 100);
  Layer(2, "move");
  G::scale_factor = c.sf;
  Move(c.x, c.y);
  EXPECT_EQ(G::LFlag, c.hovered ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandoutReach,
    ::testing::Values(ReachCase{"29 right", 1.0, 129, 100, true}, ReachCase{"30 right", 1.0, 130, 100, false},
                      ReachCase{"30 below", 1.0, 100, 130, false}, ReachCase{"29 left, 29 up", 1.0, 71, 71, true},
                      ReachCase{"zoom 2: 129.5 is not truncated", 2.0, 259, 200, true},
                      ReachCase{"zoom 2: 130", 2.0, 260, 200, false}));

// ---- which object and when it is drawn --------------------------------------------------------

TEST_F(HoverTest, HighlightIsDrawnOnceOnEnteringAndWipedOnLeaving) {
  AddLandout(100, 100);
  Layer(1, "erase");
  Move(110, 105);
  ASSERT_EQ(G::LFlag, 0);
  EXPECT_EQ(canvas.refreshes, 1);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].what, "landout");
  EXPECT_EQ(canvas.feedback[0].rect, QRect(70, 70, 60, 60));

  Move(120, 90);  // within the square: nothing
  Move(101, 99);
  EXPECT_EQ(canvas.refreshes, 1);
  EXPECT_EQ(canvas.feedback.size(), 1u);

  Move(300, 300);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_EQ(canvas.refreshes, 2);
  EXPECT_TRUE(canvas.feedback.empty());
}

TEST_F(HoverTest, FirstInTableOrderWinsAndPassingOnFollowsTheTable) {
  AddLandout(100, 100);  // A
  AddLandout(140, 100);  // B, later
  Layer(1, "move");
  Move(115, 100);  // both in reach
  EXPECT_EQ(G::LFlag, 0);

  // To the later one: A is unhovered (a refresh), then B hovered (another).
  canvas.refreshes = 0;
  Move(160, 100);
  EXPECT_EQ(G::LFlag, 3);
  EXPECT_EQ(canvas.refreshes, 2);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].rect.x(), 110);

  // Back to the earlier one: hovered at once, B never visited.
  canvas.refreshes = 0;
  Move(80, 100);
  EXPECT_EQ(G::LFlag, 0);
  EXPECT_EQ(canvas.refreshes, 1);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].rect.x(), 70);
}

TEST_F(HoverTest, APictureNotMadeYetSetsTheIndexAndDrawsNothing) {
  G::MarkerHi = {};
  G::TaskMarkHi = {};
  AddLandout(100, 100);
  AddTurnpoint("300", "300");
  Layer(1, "move");
  Move(100, 100);
  EXPECT_EQ(G::LFlag, 0);
  Layer(3, "move");
  G::LFlag = -1;
  Move(300, 300);
  EXPECT_EQ(G::TPFlag, 0);
  EXPECT_EQ(canvas.refreshes, 2);
  EXPECT_TRUE(canvas.feedback.empty());
}

TEST_F(HoverTest, HighlightShiftsByHalfThePictureInRealNumbers) {
  // A 15-pixel waypoint picture is shifted by 7.5, not 7: at zoom 2 that is one pixel.
  AddWaypoint(100, 50);
  Layer(4, "edit");
  G::scale_factor = 2.0;
  canvas.xOffset = G::dX = 10;
  Move(180, 80);
  ASSERT_EQ(G::WPFlag, 0);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].what, "waypoint");
  // ((100 - 10) - 7.5) * 2 = 165; (50 - 7.5) * 2 = 85; 15 * 2 = 30.
  EXPECT_EQ(canvas.feedback[0].rect, QRect(165, 85, 30, 30));
  // The picture is rebuilt for the row after the refresh.
  EXPECT_EQ(canvas.calls.at(canvas.calls.size() - 2), "waymarkhi 0");
}

TEST_F(HoverTest, AWaypointWithoutAPictureIsHoveredAndDrawsNothing) {
  canvas.wayMarkSize = QSize();  // an icon number outside the icon table
  AddWaypoint(100, 100);
  Layer(4, "move");
  Move(100, 100);
  EXPECT_EQ(G::WPFlag, 0);
  EXPECT_TRUE(canvas.feedback.empty());
}

// ---- the waypoint filter ------------------------------------------------------------------------

struct FlagCase {
  const char* onMap;
  const char* shown;
  bool offered;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << '"' << c.onMap << "\" \"" << c.shown << '"'; }
class WaypointFlags : public HoverTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(WaypointFlags, AreReadByValue) {
  const FlagCase& c = GetParam();
  AddWaypoint(100, 100, c.onMap, c.shown);
  Layer(4, "move");
  Move(100, 100);
  EXPECT_EQ(G::WPFlag, c.offered ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaypointFlags,
                         ::testing::Values(FlagCase{"1", "1", true}, FlagCase{"1.0", "1", true},
                                           FlagCase{"1", "0", false}, FlagCase{"0", "1", false},
                                           FlagCase{"", "1", false}, FlagCase{"true", "1", false},
                                           FlagCase{"1", "true", false}));

TEST_F(HoverTest, AHiddenWaypointIsNeverVisitedSoItsIndexStays) {
  AddWaypoint(100, 100, "1", "0");
  G::WPFlag = 0;
  Layer(4, "move");
  Move(500, 500);
  EXPECT_EQ(G::WPFlag, 0);
  EXPECT_EQ(canvas.refreshes, 0);
}

// ---- the Add tool's coincidence rules -----------------------------------------------------------

TEST_F(HoverTest, AddOnLandoutLayersPassesOverPointsLyingOnALandout) {
  AddLandout(100, 100);
  AddTurnpoint("100.5", "100");  // its whole pixel is the landout's
  AddTurnpoint("101", "100");    // one pixel off
  AddWaypoint(100, 100);
  for (int layer : {1, 2}) {
    G::TPFlag = G::WPFlag = -1;
    Layer(layer, "pointer");
    Move(100, 100);
    EXPECT_EQ(G::TPFlag, 1) << layer;
    EXPECT_EQ(G::WPFlag, -1) << layer;
    EXPECT_EQ(G::LFlag, -1) << "the Add tool here seeks no landout";
  }
}

TEST_F(HoverTest, AddOnTheTaskLayerHidesOnlyALandoutExactlyUnderATurnpoint) {
  AddLandout(100, 100);
  AddTurnpoint("100.5", "100");  // no exact match: the landout still shows
  AddTurnpoint("500", "500");
  Layer(3, "pointer");
  Move(100, 100);
  EXPECT_EQ(G::LFlag, 0);

  G::LFlag = -1;
  G::turnpoints.SetCell(0, 2, "100");
  Move(100, 100);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_EQ(G::TPFlag, 0);
}

TEST_F(HoverTest, AddOnTheTaskLayerNeverOffersTheFinish) {
  AddTurnpoint("100", "100");
  Layer(3, "pointer");
  Move(100, 100);
  EXPECT_EQ(G::TPFlag, -1) << "a task of one row";

  AddTurnpoint("200", "100");
  AddTurnpoint("300", "100");
  for (int r : {0, 1}) {
    Move(100 + 100 * r, 100);
    EXPECT_EQ(G::TPFlag, r);
  }
  G::TPFlag = 2;  // held from another tool: unhovered although the pointer is on it
  canvas.refreshes = 0;
  Move(300, 100);
  EXPECT_EQ(G::TPFlag, -1);
  EXPECT_EQ(canvas.refreshes, 1);
}

TEST_F(HoverTest, AddOnTheWaypointLayerHidesALandoutOnAnyWaypoint) {
  AddLandout(100, 100);
  AddWaypoint(100, 100, "0", "0");  // off the chart and hidden, still counts
  AddTurnpoint("100", "100");        // a turnpoint on a waypoint is still offered
  Layer(4, "pointer");
  Move(100, 100);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_EQ(G::TPFlag, -1) << "but it lies on the landout";
  G::landouts.clear();
  Move(100, 100);
  EXPECT_EQ(G::TPFlag, 0);
  EXPECT_EQ(G::WPFlag, -1) << "the Add tool here seeks no waypoint";
}

// ---- gates and stale indices ----------------------------------------------------------------------

TEST_F(HoverTest, TaskToolsWaitWhileALandoutIsHovered) {
  AddLandout(500, 500);
  AddTurnpoint("100", "100");
  for (const char* tool : {"move", "erase", "insert"}) {
    G::LFlag = 0;
    G::TPFlag = -1;
    Layer(3, tool);
    Move(100, 100);
    EXPECT_EQ(G::TPFlag, -1) << tool;
    G::LFlag = -1;
    Move(100, 100);
    EXPECT_EQ(G::TPFlag, 0) << tool;
  }
  EXPECT_EQ(G::TPFlag, 0);
}

TEST_F(HoverTest, IndicesNamingNothingAreForgotten) {
  AddLandout(100, 100);
  AddTurnpoint("100", "100");
  AddWaypoint(100, 100);
  G::LFlag = 3;    // past the table
  G::LFlag2 = 1;   // not the start of a landout
  G::TPFlag = 1;   // a row the last delete removed
  G::TPFlag2 = -5;
  G::WPFlag = 7;
  G::WPFlag2 = 1;
  Layer(1, "hand");  // a tool that scans nothing
  Move(600, 600);
  for (int i : {G::LFlag, G::LFlag2, G::TPFlag, G::TPFlag2, G::WPFlag, G::WPFlag2}) EXPECT_EQ(i, -1);
}

TEST_F(HoverTest, ToolsAndLayersWithoutAScanTouchNothing) {
  AddLandout(100, 100);
  AddTurnpoint("100", "100");
  AddWaypoint(100, 100);
  const std::pair<int, const char*> idle[] = {{1, "insert"}, {2, "edit"}, {3, "edit"}, {4, "insert"},
                                              {1, "hand"},   {3, "dragscale"}, {4, "Lupe"}, {5, "move"},
                                              {7, "pointer"}};
  for (auto [layer, tool] : idle) {
    Layer(layer, tool);
    Move(100, 100);
    EXPECT_EQ(G::LFlag, -1) << layer << tool;
    EXPECT_EQ(G::TPFlag, -1) << layer << tool;
    EXPECT_EQ(G::WPFlag, -1) << layer << tool;
  }
  EXPECT_EQ(canvas.refreshes, 0);
}
