// Hover tracking and the position read-out, on a recording canvas.
#include <gtest/gtest.h>

#include "PlanRig.h"
#include "ReachCases.h"
#include "canvas/PointerHover.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {

QString Fixture(const QString& name) { return QStringLiteral(TOVRIN_FIXTURES "/") + name; }

void AddWaypoint(const QString& x, const QString& y, const QString& onMap = "1", const QString& shown = "1") {
  QStringList r(36);
  r[23] = onMap;
  r[24] = x;
  r[25] = y;
  r[26] = shown;
  r[32] = "1";
  G::Waypoints.Append(r);
}
void AddWaypoint(int x, int y, const QString& onMap = "1", const QString& shown = "1") {
  AddWaypoint(QString::number(x), QString::number(y), onMap, shown);
}

QString ReadOutAt(int x, int y) {
  G::XY_To_LatLong(x, y);
  return "Latitude: " + G::DMS(G::Latitude) + "   Longitude: " + G::DMS(G::Longitude);
}

void ClearPlan() {
  G::landouts.clear();
  G::turnpoints.Clear();
  G::Waypoints.Clear();
  G::LFlag = G::LFlag2 = G::TPFlag = G::TPFlag2 = G::WPFlag = G::WPFlag2 = -1;
}

// What the hover found: 'L', 'T' or 'W' for the one index set, '-' for none.
char Hovered() {
  const int set = (G::LFlag != -1) + (G::TPFlag != -1) + (G::WPFlag != -1);
  if (set > 1) return '?';
  return G::LFlag != -1 ? 'L' : G::TPFlag != -1 ? 'T' : G::WPFlag != -1 ? 'W' : '-';
}

// The pictures that exist once rings and a task have been drawn; wider than high, so that a
// width taken for a height shows.
struct HoverTest : ::testing::Test {
  RecordingCanvas canvas;
  PointerHover hover{canvas};
  void SetUp() override {
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::MarkerHi = Picture(60, 44);
    G::TaskMarkHi = Picture(56, 40);
  }
  void Move(int x, int y) { hover.MouseMove(x, y); }
  // The view at zoom `sf` scrolled to (dx, dy), as the canvas and the plan both see it.
  void View(double sf, int dx, int dy) {
    G::scale_factor = sf;
    canvas.xOffset = G::dX = dx;
    canvas.yOffset = G::dY = dy;
  }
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
  // Zoom 2 scrolled to (40, 130): canvas x 20 and 21 both lie in chart column 50
  // (20 / 2 + 40, 21 / 2 + 40 = 50.5), canvas y 81 in chart row 170 (81 / 2 + 130 = 170.5).
  View(2.0, 40, 130);
  const QString at = ReadOutAt(50, 170);
  Layer(1, "move");
  for (int x : {20, 21}) {
    canvas.hint.clear();
    Move(x, 81);
    EXPECT_EQ(canvas.hint, at) << x;
  }

  // Over a landout the hint keeps its text; the event leaving it still shows nothing,
  // the next one shows the position. Chart (330, 250) is canvas (580, 240).
  AddLandout(330, 250);
  Move(580, 240);
  EXPECT_EQ(G::LFlag, 0);
  canvas.hint.clear();
  Move(20, 81);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_TRUE(canvas.hint.isEmpty());
  Move(20, 81);
  EXPECT_EQ(canvas.hint, at);

  // Any hover or snap index left set keeps it off too; one naming nothing any more does not.
  AddTurnpoint("455", "95");
  AddWaypoint(620, 240);
  Layer(1, "hand");  // scans nothing: the index stays as set
  for (int* index : {&G::LFlag, &G::LFlag2, &G::TPFlag, &G::TPFlag2, &G::WPFlag, &G::WPFlag2}) {
    *index = 0;
    canvas.hint.clear();
    Move(20, 81);
    EXPECT_TRUE(canvas.hint.isEmpty()) << "index " << index - &G::LFlag;
    *index = -1;
  }
  G::LFlag2 = 9;  // the table holds one landout
  Move(20, 81);
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(canvas.hint, at);
}

// ---- reach ------------------------------------------------------------------------------

// Each kind is hovered within its reach.
class Reach : public HoverTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, IsStrictlyUnderItsChartPixelsOnEachSideOfEachAxis) {
  const ReachCase& c = GetParam();
  AddLandout(130, 410);
  AddTurnpoint("130", "410");
  AddWaypoint(130, 410);
  View(2.0, 40, 130);
  Layer(c.kind == 'L' ? 2 : c.kind == 'T' ? 3 : 4, "move");
  Move(c.x, c.y);
  EXPECT_EQ(Hovered(), c.within ? c.kind : '-');
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach, ::testing::ValuesIn(ReachCases()));

// ---- which object and when it is drawn --------------------------------------------------------

TEST_F(HoverTest, HighlightIsDrawnOnceOnEnteringAndWipedOnLeaving) {
  AddLandout(330, 250);
  Layer(1, "erase");
  View(0.5, 40, 130);
  Move(150, 65);  // chart (340, 260)
  ASSERT_EQ(G::LFlag, 0);
  EXPECT_EQ(canvas.refreshes, 1);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].what, "landout");
  // Centred on the landout: ((330 - 40) - 30) x 0.5 = 130, ((250 - 130) - 22) x 0.5 = 49, 60 x 44 halved.
  EXPECT_EQ(canvas.feedback[0].rect, QRect(130, 49, 30, 22));

  Move(155, 50);  // chart (350, 230), within the square: nothing
  Move(146, 62);
  EXPECT_EQ(canvas.refreshes, 1);
  EXPECT_EQ(canvas.feedback.size(), 1u);

  Move(300, 300);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_EQ(canvas.refreshes, 2);
  EXPECT_TRUE(canvas.feedback.empty());
}

TEST_F(HoverTest, FirstInTableOrderWinsAndPassingOnFollowsTheTable) {
  AddLandout(330, 250);  // A
  AddLandout(370, 280);  // B, later
  Layer(1, "move");
  Move(350, 265);  // both in reach
  EXPECT_EQ(G::LFlag, 0);

  // To the later one: A is unhovered (a refresh), then B hovered (another).
  canvas.refreshes = 0;
  Move(385, 290);
  EXPECT_EQ(G::LFlag, 3);
  EXPECT_EQ(canvas.refreshes, 2);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].rect.topLeft(), QPoint(340, 258));

  // Back to the earlier one: hovered at once, B never visited.
  canvas.refreshes = 0;
  Move(315, 240);
  EXPECT_EQ(G::LFlag, 0);
  EXPECT_EQ(canvas.refreshes, 1);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].rect.topLeft(), QPoint(300, 228));
}

TEST_F(HoverTest, APictureNotMadeYetSetsTheIndexAndDrawsNothing) {
  G::MarkerHi = {};
  G::TaskMarkHi = {};
  AddLandout(330, 250);
  AddTurnpoint("455", "95");
  Layer(1, "move");
  Move(330, 250);
  EXPECT_EQ(G::LFlag, 0);
  Layer(3, "move");
  G::LFlag = -1;
  Move(455, 95);
  EXPECT_EQ(G::TPFlag, 0);
  EXPECT_EQ(canvas.refreshes, 2);
  EXPECT_TRUE(canvas.feedback.empty());
}

TEST_F(HoverTest, HighlightShiftsByHalfThePictureInRealNumbers) {
  // A 15 x 11 waypoint picture is shifted by 7.5 and 5.5, not 7 and 5: at zoom 2 that is one pixel.
  canvas.wayMarkSize = QSize(15, 11);
  AddWaypoint(100, 50);
  Layer(4, "edit");
  View(2.0, 10, 20);
  Move(180, 80);  // chart (100, 60)
  ASSERT_EQ(G::WPFlag, 0);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].what, "waypoint");
  // ((100 - 10) - 7.5) * 2 = 165; ((50 - 20) - 5.5) * 2 = 49; 15 * 2 = 30, 11 * 2 = 22.
  EXPECT_EQ(canvas.feedback[0].rect, QRect(165, 49, 30, 22));
  // The picture is rebuilt for the row after the refresh.
  EXPECT_EQ(canvas.calls.at(canvas.calls.size() - 2), "waymarkhi 0");
}

TEST_F(HoverTest, AWaypointWithoutAPictureIsHoveredAndDrawsNothing) {
  canvas.wayMarkSize = QSize();  // an icon number outside the icon table
  AddWaypoint(455, 95);
  Layer(4, "move");
  Move(455, 95);
  EXPECT_EQ(G::WPFlag, 0);
  EXPECT_TRUE(canvas.feedback.empty());
}

// ---- which tool on which layer seeks what -------------------------------------------------------

// A landout, the task's first and last points and a waypoint, each hovered alone: what each
// tool of each layer finds, in that order; '-' for nothing.
struct SeekCase {
  int layer;
  const char* tool;
  const char* finds;  // over landout, first turnpoint, last turnpoint, waypoint
};
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.layer << ' ' << c.tool; }
class Seeks : public HoverTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(Seeks, FollowTheLayerAndTool) {
  const SeekCase& c = GetParam();
  AddLandout(330, 250);
  AddTurnpoint("455", "95");
  AddTurnpoint("620", "240");
  AddWaypoint(130, 410);
  Layer(c.layer, c.tool);
  std::string found;
  for (QPoint at : {QPoint(330, 250), QPoint(455, 95), QPoint(620, 240), QPoint(130, 410)}) {
    G::LFlag = G::TPFlag = G::WPFlag = -1;
    Move(at.x(), at.y());
    found += Hovered();
  }
  EXPECT_EQ(found, c.finds);
  if (std::string(c.finds) == "----") EXPECT_EQ(canvas.refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Seeks,
    ::testing::Values(
        SeekCase{1, "pointer", "-TTW"}, SeekCase{2, "pointer", "-TTW"},
        SeekCase{3, "pointer", "LT-W"},  // the finish is no point to add after
        SeekCase{4, "pointer", "LTT-"},
        SeekCase{1, "move", "L---"}, SeekCase{2, "erase", "L---"}, SeekCase{1, "Erase", "L---"},
        SeekCase{3, "move", "-TT-"}, SeekCase{3, "erase", "-TT-"}, SeekCase{3, "insert", "-TT-"},
        SeekCase{4, "move", "---W"}, SeekCase{4, "erase", "---W"}, SeekCase{4, "edit", "---W"},
        SeekCase{1, "insert", "----"}, SeekCase{2, "edit", "----"}, SeekCase{3, "edit", "----"},
        SeekCase{4, "insert", "----"}, SeekCase{1, "hand", "----"}, SeekCase{3, "dragscale", "----"},
        SeekCase{4, "Lupe", "----"}, SeekCase{0, "move", "----"}, SeekCase{5, "move", "----"},
        SeekCase{6, "pointer", "----"}, SeekCase{7, "pointer", "----"}));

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
  AddWaypoint(455, 95, c.onMap, c.shown);
  Layer(4, "move");
  Move(455, 95);
  EXPECT_EQ(G::WPFlag, c.offered ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaypointFlags,
                         ::testing::Values(FlagCase{"1", "1", true}, FlagCase{"1.0", "1", true},
                                           FlagCase{"1", "1.0", true}, FlagCase{"1", "0", false},
                                           FlagCase{"0", "1", false}, FlagCase{"2", "1", false},
                                           FlagCase{"1", "2", false}, FlagCase{"", "1", false},
                                           FlagCase{"true", "1", false}, FlagCase{"1", "true", false}));

TEST_F(HoverTest, AHiddenWaypointIsNeverVisitedSoItsIndexStays) {
  AddWaypoint(455, 95, "1", "0");
  G::WPFlag = 0;
  Layer(4, "move");
  Move(620, 240);
  EXPECT_EQ(G::WPFlag, 0);
  EXPECT_EQ(canvas.refreshes, 0);
}

// ---- the Add tool's coincidence rules -----------------------------------------------------------

// The Add tool of the landout layers, and of the waypoint layer for turnpoints, passes over a
// point whose whole pixel is a landout's: here the landout at (330, 340), the pointer on it.
TEST_F(HoverTest, AddPassesOverPointsLyingOnALandout) {
  struct Case {
    const char *x, *y;
    bool onLandout;
  };
  const Case cases[] = {{"330", "340", true},   {"330.5", "340.9", true}, {"331", "340", false},
                        {"330", "341", false},  {"340", "330", false}};  // the last: x and y swapped
  for (const Case& c : cases) {
    for (auto [layer, kind] : {std::pair{1, 'T'}, {2, 'T'}, {4, 'T'}, {1, 'W'}, {2, 'W'}}) {
      SCOPED_TRACE(std::string(c.x) + ", " + c.y + " layer " + std::to_string(layer) + ' ' + kind);
      ClearPlan();
      AddLandout(330, 340);
      if (kind == 'T') AddTurnpoint(c.x, c.y);
      else AddWaypoint(c.x, c.y);
      Layer(layer, "pointer");
      Move(330, 340);
      EXPECT_EQ(kind == 'T' ? G::TPFlag : G::WPFlag, c.onLandout ? -1 : 0);
      if (layer <= 2) EXPECT_EQ(G::LFlag, -1) << "the Add tool here seeks no landout";
    }
  }
}

// The Add tool's landout is hidden by a point lying exactly on it, by value: on the task layer
// a turnpoint, on the waypoint layer a waypoint, shown or not. Here the landout at (330, 340).
struct HiddenCase {
  const char* what;
  int layer;
  char kind;
  const char *x, *y, *onMap;
  bool hidden;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.layer << ' ' << c.what; }
class LandoutUnderAPoint : public HoverTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(LandoutUnderAPoint, IsHiddenFromTheAddTool) {
  const HiddenCase& c = GetParam();
  AddLandout(330, 340);
  if (c.kind == 'T') AddTurnpoint(c.x, c.y);
  else AddWaypoint(c.x, c.y, c.onMap, c.onMap);
  Layer(c.layer, "pointer");
  Move(330, 340);
  EXPECT_EQ(G::LFlag, c.hidden ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandoutUnderAPoint,
    ::testing::Values(HiddenCase{"turnpoint on it", 3, 'T', "330", "340", "1", true},
                      HiddenCase{"turnpoint half a pixel right", 3, 'T', "330.5", "340", "1", false},
                      HiddenCase{"turnpoint half a pixel down", 3, 'T', "330", "340.5", "1", false},
                      HiddenCase{"turnpoint at y, x", 3, 'T', "340", "330", "1", false},
                      HiddenCase{"waypoint on it", 3, 'W', "330", "340", "1", false},
                      HiddenCase{"waypoint on it", 4, 'W', "330", "340", "1", true},
                      HiddenCase{"waypoint off the chart and hidden on it", 4, 'W', "330", "340", "0", true},
                      HiddenCase{"waypoint half a pixel right", 4, 'W', "330.5", "340", "1", false},
                      HiddenCase{"waypoint half a pixel down", 4, 'W', "330", "340.5", "1", false},
                      HiddenCase{"waypoint at y, x", 4, 'W', "340", "330", "1", false},
                      HiddenCase{"turnpoint on it", 4, 'T', "330", "340", "1", false}));

TEST_F(HoverTest, AddOnTheTaskLayerOffersTheTurnpointOverTheLandoutItHides) {
  AddLandout(330, 340);
  AddTurnpoint("330", "340");
  AddTurnpoint("620", "240");
  Layer(3, "pointer");
  Move(335, 345);
  EXPECT_EQ(G::LFlag, -1);
  EXPECT_EQ(G::TPFlag, 0);
}

TEST_F(HoverTest, AddOnTheTaskLayerNeverOffersTheFinish) {
  AddTurnpoint("130", "410");
  Layer(3, "pointer");
  Move(130, 410);
  EXPECT_EQ(G::TPFlag, -1) << "a task of one row";

  AddTurnpoint("455", "95");
  AddTurnpoint("620", "240");
  Move(130, 410);
  EXPECT_EQ(G::TPFlag, 0);
  Move(455, 95);
  EXPECT_EQ(G::TPFlag, 1);
  G::TPFlag = 2;  // held from another tool: unhovered although the pointer is on it
  canvas.refreshes = 0;
  Move(620, 240);
  EXPECT_EQ(G::TPFlag, -1);
  EXPECT_EQ(canvas.refreshes, 1);
}

// ---- gates and stale indices ----------------------------------------------------------------------

TEST_F(HoverTest, TaskToolsWaitWhileALandoutIsHovered) {
  AddLandout(620, 240);
  AddTurnpoint("455", "95");
  for (const char* tool : {"move", "erase", "insert"}) {
    G::LFlag = 0;
    G::TPFlag = -1;
    Layer(3, tool);
    Move(455, 95);
    EXPECT_EQ(G::TPFlag, -1) << tool;
    G::LFlag = -1;
    Move(455, 95);
    EXPECT_EQ(G::TPFlag, 0) << tool;
  }
  EXPECT_EQ(G::TPFlag, 0);
}

// Two landouts, three turnpoints and five waypoints: an index read against another table
// than its own keeps or loses what it should not.
TEST_F(HoverTest, IndicesNamingNothingAreForgottenEachByItsOwnTable) {
  AddLandout(330, 250);
  AddLandout(455, 95);
  for (int i = 0; i < 3; ++i) AddTurnpoint(QString::number(100 + 40 * i), "520");
  for (int i = 0; i < 5; ++i) AddWaypoint(700, 100 + 30 * i);
  struct Case {
    const char* name;
    int* index;
    int value;
    bool kept;
  };
  const Case cases[] = {
      {"LFlag", &G::LFlag, 3, true},       {"LFlag", &G::LFlag, 6, false},       {"LFlag", &G::LFlag, 4, false},
      {"LFlag2", &G::LFlag2, 3, true},     {"LFlag2", &G::LFlag2, 6, false},     {"LFlag2", &G::LFlag2, 1, false},
      {"TPFlag", &G::TPFlag, 2, true},     {"TPFlag", &G::TPFlag, 3, false},     {"TPFlag", &G::TPFlag, -5, false},
      {"TPFlag2", &G::TPFlag2, 2, true},   {"TPFlag2", &G::TPFlag2, 3, false},   {"TPFlag2", &G::TPFlag2, -5, false},
      {"WPFlag", &G::WPFlag, 4, true},     {"WPFlag", &G::WPFlag, 5, false},     {"WPFlag", &G::WPFlag, -2, false},
      {"WPFlag2", &G::WPFlag2, 4, true},   {"WPFlag2", &G::WPFlag2, 5, false},   {"WPFlag2", &G::WPFlag2, -2, false},
  };
  Layer(1, "hand");  // a tool that scans nothing
  for (const Case& c : cases) {
    G::LFlag = G::LFlag2 = G::TPFlag = G::TPFlag2 = G::WPFlag = G::WPFlag2 = -1;
    *c.index = c.value;
    Move(600, 600);
    EXPECT_EQ(*c.index, c.kept ? c.value : -1) << c.name << ' ' << c.value;
  }
}
