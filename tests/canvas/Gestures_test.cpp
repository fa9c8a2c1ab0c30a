// The press-drag-release frame and the view tools, on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlanRig.h"
#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "mainwindow/LegendPlacement.h"
#include "printing/PrintAreaGestures.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WaypointGestures.h"

namespace G = Global_vars;

namespace {

// Fixture shared by every test below: a scripted UI, a canvas that records each call, and a
// Gestures driving that canvas. The canvas is declared before gestures on purpose, since members
// are built in declaration order and gestures{canvas} must bind to a canvas that already exists.
// SetUp resets zoom and scroll so a screen point equals a chart point unless a test changes them.
struct GestureTest : ::testing::Test {
  ScriptedUi ui;
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  void SetUp() override {
    // The frame's press table spans the layers of the windows above the canvas too.
    RegisterWaypointLayer();
    RegisterPrintAreaLayer();
    RegisterLegendLayer();
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    // Scale table for the zoom release. The ZoomRelease cases show a fitted scale is clamped
    // between its first entry (1.0) and its last (0.15), but is not rounded to the steps in
    // between.
    G::ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
    G::FormatWPPresets();  // a waypoint placed by a press wears a style
  }
};

}  // namespace

// ---- the press table ------------------------------------------------------------------------

struct AnswerCase {
  int layer;
  const char* tool;
  bool answer;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.layer << ' ' << c.tool; }
class PressAnswers : public GestureTest, public ::testing::WithParamInterface<AnswerCase> {};

// One press at (31, 42) for each layer and tool pair. Only the return value changes from row to
// row; the drag start and the cleared snap flags must be the same for every row.
TEST_P(PressAnswers, FollowTheLayerAndTool) {
  const AnswerCase& c = GetParam();
  Layer(c.layer, c.tool);
  // Sentinel -7 values, so the expectations below prove MouseDown wrote the press point and did
  // not just leave old values in place.
  G::lastdragx = G::lastdragy = G::LastX = G::LastY = -7;
  // Set to 0 so that the -1 checked afterwards can only come from the press clearing them.
  G::LFlag2 = G::TPFlag2 = G::WPFlag2 = 0;
  EXPECT_EQ(gestures.MouseDown(31, 42), c.answer);
  // Whatever the answer, a drag would start at the press, with no snap target.
  EXPECT_EQ(QPoint(G::lastdragx, G::lastdragy), QPoint(31, 42));
  EXPECT_EQ(QPoint(G::LastX, G::LastY), QPoint(31, 42));
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(G::WPFlag2, -1);
}

// The tool names match regardless of case ("LUPE", "Hand", "lupe"). Layers 0 and 8 answer false
// even for tools that answer true elsewhere, and "print" only answers on layers 5 to 7, not on
// layer 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PressAnswers,
    ::testing::Values(
        AnswerCase{1, "pointer", false}, AnswerCase{2, "erase", false}, AnswerCase{1, "move", true},
        AnswerCase{2, "insert", true}, AnswerCase{1, "edit", false}, AnswerCase{1, "hand", true},
        AnswerCase{2, "dragscale", true}, AnswerCase{1, "LUPE", true}, AnswerCase{3, "pointer", false},
        AnswerCase{3, "erase", false}, AnswerCase{3, "move", true}, AnswerCase{3, "insert", true},
        AnswerCase{3, "edit", false}, AnswerCase{3, "Hand", true}, AnswerCase{4, "pointer", false},
        AnswerCase{4, "erase", false}, AnswerCase{4, "edit", false}, AnswerCase{4, "move", false},
        AnswerCase{4, "insert", false}, AnswerCase{4, "lupe", true}, AnswerCase{5, "pointer", true},
        AnswerCase{6, "hand", true}, AnswerCase{7, "print", true}, AnswerCase{0, "hand", false},
        AnswerCase{8, "move", false}, AnswerCase{1, "print", false}));

// ---- every drag starts at its press ------------------------------------------------------------

// Two gestures of one kind, both ending at the same pixel: the second is pressed elsewhere and
// its one step lands where the first ended. That step is a move like any other.
struct FreshDragCase {
  const char* what;
  int layer;
  const char* tool;
  QPoint firstPress, end, secondPress;
  // Runs once before the first press, for example to set the zoom or to place the object that gets
  // dragged.
  std::function<void(RecordingCanvas&)> plan;  // once, before the first press
  // Runs before each press and marks what lies under the pointer again, because the first
  // gesture's release may have cleared it.
  std::function<void()> hover;                 // before each press: what lies under the pointer
  // Called only after the second gesture's single drag step, before that gesture's release.
  std::function<void(const RecordingCanvas&)> afterStep;  // checks the second gesture's step
};
void PrintTo(const FreshDragCase& c, std::ostream* os) { *os << c.what; }
class FreshDrags : public GestureTest, public ::testing::WithParamInterface<FreshDragCase> {};

// The second drag ends on the same pixel where the first one ended. If a press did not reset the
// drag start, that step would look like zero travel and nothing would move or be drawn.
TEST_P(FreshDrags, TheFirstStepOntoWhereTheLastGestureEndedCounts) {
  const FreshDragCase& c = GetParam();
  G::mode = 3;  // a redraw only marks the graphics
  if (c.plan) c.plan(canvas);
  for (const QPoint press : {c.firstPress, c.secondPress}) {
    // Cleared on each pass so afterStep sees only the second gesture's calls and marks.
    canvas.calls.clear();
    canvas.feedback.clear();
    Layer(c.layer, c.tool);  // a placement's release may have given the layer back
    if (c.hover) c.hover();
    ASSERT_TRUE(gestures.MouseDown(press.x(), press.y()));
    gestures.MouseDrag(c.end.x(), c.end.y());
    // Checked before MouseUp, because the release may redraw or hand the layer back.
    if (press == c.secondPress) c.afterStep(canvas);
    gestures.MouseUp(c.end.x(), c.end.y());
  }
}

namespace {

// The move and insert steps show a rubber band to the dragged point.
void DrewABand(const RecordingCanvas& canvas) {
  // True for any rubber-band line mark. Other marks may sit beside it in the list.
  const auto band = [](const FeedbackMark& m) { return m.kind == FeedbackMark::Line; };
  EXPECT_TRUE(std::any_of(canvas.feedback.begin(), canvas.feedback.end(), band));
}

// Builds a 36-field waypoint row: fields 12 to 22 hold "0", fields 23 and 26 hold "1", fields 24
// and 25 hold x and y as text, and every other field is left empty.
QStringList ShownWaypoint(int x, int y) {
  QStringList r(36);
  for (int c = 12; c <= 22; ++c) r[c] = "0";
  r[23] = r[26] = "1";
  r[24] = QString::number(x);
  r[25] = QString::number(y);
  return r;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, FreshDrags,
    ::testing::Values(
        // At 50 %: (500, 300) to (800, 600) drags out 600 x 600, (600, 400) to (800, 600) 400 x 400.
        FreshDragCase{"print area, Define", 7, "print", {500, 300}, {800, 600}, {600, 400},
                      [](RecordingCanvas&) { G::scale_factor = 0.5; }, nullptr,
                      [](const RecordingCanvas&) {
                        // Measured from the second press, not the first: (800 - 600) / 0.5 = 400.
                        // Measuring from the first press would give 600.
                        EXPECT_EQ(G::PrintAreaWidth, 400);
                        EXPECT_EQ(G::PrintAreaHeight, 400);
                      }},
        FreshDragCase{"print area, Move", 5, "print", {100, 100}, {140, 130}, {120, 120},
                      [](RecordingCanvas&) {
                        G::PrintAreaLeft = G::PrintAreaTop = 1000;
                        G::PrintAreaWidth = G::PrintAreaHeight = 50;
                      },
                      nullptr,
                      [](const RecordingCanvas&) {
                        // The two moves add up: (+40, +30) from the first drag and (+20, +10) from
                        // the second, at zoom 1.
                        EXPECT_EQ(G::PrintAreaLeft, 1000 + 40 + 20);
                        EXPECT_EQ(G::PrintAreaTop, 1000 + 30 + 10);
                      }},
        FreshDragCase{"legend", 6, "print", {10, 10}, {40, 30}, {20, 20},
                      [](RecordingCanvas&) {
                        G::lastmode = 1;
                        G::LastCursor = QStringLiteral("pointer");
                      },
                      nullptr,
                      [](const RecordingCanvas& canvas) {
                        // The press shows the outline where the first gesture put the legend; the
                        // step draws it again.
                        ASSERT_FALSE(canvas.calls.empty());
                        // The step's outline is drawn at the drag end, (40, 30), and it is the
                        // last call the step makes.
                        EXPECT_EQ(canvas.calls.back(), "legendrect 40 30");
                      }},
        FreshDragCase{"pan", 1, "hand", {100, 100}, {140, 130}, {120, 120},
                      [](RecordingCanvas& canvas) { canvas.horz = canvas.vert = 1000; }, nullptr,
                      [](const RecordingCanvas& canvas) {
                        // The bars move against the pointer by the travel of both drags: 40 + 20
                        // across and 30 + 10 down.
                        EXPECT_EQ(canvas.horz, 1000 - 40 - 20);
                        EXPECT_EQ(canvas.vert, 1000 - 30 - 10);
                      }},
        // The first move puts the landout at the end; the second is pressed within its reach.
        FreshDragCase{"landout, Move", 1, "move", {100, 100}, {140, 130}, {130, 120},
                      [](RecordingCanvas&) { AddLandout(100, 100); }, [] { G::LFlag = 0; }, DrewABand},
        FreshDragCase{"turnpoint, Move", 3, "move", {100, 100}, {140, 130}, {130, 120},
                      [](RecordingCanvas&) {
                        AddNumberedTurnpoint("100", "100");
                        AddNumberedTurnpoint("400", "100");
                      },
                      [] { G::TPFlag = 0; }, DrewABand},
        FreshDragCase{"turnpoint, Insert", 3, "insert", {100, 100}, {140, 130}, {110, 110},
                      [](RecordingCanvas&) {
                        AddNumberedTurnpoint("100", "100");
                        AddNumberedTurnpoint("400", "100");
                      },
                      [] { G::TPFlag = 0; }, DrewABand},
        FreshDragCase{"waypoint, Move", 4, "move", {100, 100}, {140, 130}, {130, 120},
                      [](RecordingCanvas&) { G::Waypoints.Append(ShownWaypoint(100, 100)); },
                      [] { G::WPFlag = 0; }, DrewABand}));

// With WPFlag set to 0 the first waypoint counts as hovered. Edit and move then answer true,
// whereas the press table, with no waypoint hovered, gives false for both on layer 4.
TEST_F(GestureTest, WaypointEditAndMoveAnswerOnlyOnAHoveredWaypoint) {
  QStringList shown(36);
  for (int c = 12; c <= 22; ++c) shown[c] = "0";
  shown[23] = shown[26] = "1";
  G::Waypoints.Append(shown);
  G::WPFlag = 0;
  Layer(4, "edit");
  EXPECT_TRUE(gestures.MouseDown(5, 6));
  Layer(4, "move");
  EXPECT_TRUE(gestures.MouseDown(5, 6));
  EXPECT_EQ(G::lastdragx, 5);
  EXPECT_EQ(G::lastdragy, 6);
}

// Layer 0, which answers no press, still gets the pointer shown first on release.
TEST_F(GestureTest, ReleaseShowsThePointerFirstWhateverTheTool) {
  for (auto [layer, tool] : {std::pair{1, "pointer"}, {3, "move"}, {4, "edit"}, {6, "print"}, {0, "hand"}}) {
    canvas.calls.clear();
    Layer(layer, tool);
    gestures.MouseUp(1, 1);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front(), "show pointer");
  }
}

// None of these records a single call, not even an autopan.
TEST_F(GestureTest, ToolsWithoutADragDoNothingWhileDragged) {
  for (auto [layer, tool] : {std::pair{1, "pointer"}, {2, "erase"}, {4, "edit"}, {0, "hand"}, {8, "dragscale"}}) {
    Layer(layer, tool);
    gestures.MouseDrag(300, 300);
  }
  EXPECT_TRUE(canvas.calls.empty());
}

// ---- chart point of a press ----------------------------------------------------------------------

TEST_F(GestureTest, PressPointBecomesAWholeChartPoint) {
  struct Case {
    double sf;
    int dX, dY;
    QPoint press;
    int left, top;
  };
  // The chart point is press / sf + offset, truncated and not rounded. For example, 20 / 0.33 =
  // 60.6 gives 60, and 95 / 2 + 70 = 117.5 gives 117.
  for (const Case& c : {Case{0.5, 40, 130, {210, 85}, 460, 300},      // 420 + 40, 170 + 130
                        Case{0.33, 0, 0, {10, 20}, 30, 60},            // 30.30..., 60.60...
                        Case{0.75, 300, 600, {100, 61}, 433, 681},     // 133.33... + 300, 81.33... + 600
                        Case{2.0, 15, 70, {455, 95}, 242, 117}}) {     // 227.5 + 15, 47.5 + 70
    Layer(1, "dragscale");
    G::scale_factor = c.sf;
    G::dX = c.dX;
    G::dY = c.dY;
    gestures.MouseDown(c.press.x(), c.press.y());
    EXPECT_EQ(G::ZoomLeft, c.left) << c.sf;
    EXPECT_EQ(G::ZoomTop, c.top) << c.sf;
  }
}

// ---- sheet placement ---------------------------------------------------------------------------------

TEST(AltitudeSheet, SitsBesideTheClickWithinTheCanvas) {
  EXPECT_EQ(AltitudeSheetPlacement(20, 30, 1000, 200, 100), QPoint(210, 160));
  EXPECT_EQ(AltitudeSheetPlacement(990, 500, 1000, 200, 100), QPoint(890, 540));
  EXPECT_EQ(AltitudeSheetPlacement(500, 5000, 1000, 0, 0), QPoint(350, 4940)) << "no lower bound";
  // On a 300-wide canvas a 200-wide sheet lands at x = 190 whatever the click's x, from 0 up to
  // the canvas width.
  for (int x : {0, 150, 290, 1000}) EXPECT_EQ(AltitudeSheetPlacement(x, 30, 300, 200, 100).x(), 190) << x;
}

// ---- pan ------------------------------------------------------------------------------------------------

TEST_F(GestureTest, PanMovesTheBarsByTheTravelOverTheZoomAndRepaintsOnce) {
  // At zoom 0.5 a drag of (-10, -4) moves the bars by (+20, +8) in chart pixels. The calls come in
  // a fixed order: dragging on, both bars, then one refresh.
  Layer(3, "hand");
  G::scale_factor = 0.5;
  canvas.horz = 500;
  canvas.vert = 300;
  ASSERT_TRUE(gestures.MouseDown(100, 100));
  EXPECT_EQ(canvas.calls.back(), "closed hand");
  canvas.calls.clear();
  gestures.MouseDrag(90, 96);
  EXPECT_EQ(canvas.horz, 520);
  EXPECT_EQ(canvas.vert, 308);
  EXPECT_EQ(G::lastdragx, 90);
  EXPECT_EQ(G::lastdragy, 96);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"dragging on", "horz 520", "vert 308", "refresh"}));

  // A zero-travel step still sets the bars and refreshes, so the refresh count reaches 2.
  gestures.MouseDrag(90, 96);  // the pointer held still: the same values, still a repaint
  EXPECT_EQ(canvas.horz, 520);
  EXPECT_EQ(canvas.refreshes, 2);
  EXPECT_TRUE(canvas.dragging) << "until the release";

  gestures.MouseUp(90, 96);
  EXPECT_FALSE(canvas.dragging);
  EXPECT_EQ(canvas.calls.back(), "open hand");
}

// One screen pixel at zoom 0.75 is 1.333 chart pixels, and 100 - 1.333 truncates to 98. Because
// each step drops its fraction, many small steps add up differently from one long step of the same
// travel.
TEST_F(GestureTest, PanLosesTheFractionOnEveryStep) {
  Layer(1, "hand");
  G::scale_factor = 0.75;
  canvas.horz = 100;
  gestures.MouseDown(50, 50);
  gestures.MouseDrag(51, 50);
  EXPECT_EQ(canvas.horz, 98);  // Int(100 - 1.333...)
}

// ---- zoom rectangle ---------------------------------------------------------------------------------------

TEST_F(GestureTest, ZoomDragRecordsASignedSizeAndOutlinesIt) {
  // No press here: the corner is set directly at chart (500, 310), with offset (400, 200) and zoom
  // 0.5.
  Layer(2, "dragscale");
  G::ZoomLeft = 500;
  G::ZoomTop = 310;
  G::dX = 400;
  G::dY = 200;
  G::scale_factor = 0.5;
  // Size = chart point minus corner: 700 - 500 = 200 and 450 - 310 = 140. The outline is drawn at
  // screen scale, so 100 x 70 at (50, 55).
  gestures.MouseDrag(150, 125);  // chart (700, 450)
  EXPECT_EQ(G::ZoomWidth, 200);
  EXPECT_EQ(G::ZoomHeight, 140);
  EXPECT_EQ(canvas.calls.front(), "autopan 150 125");
  ASSERT_EQ(canvas.feedback.size(), 1u);
  const FeedbackMark& m = canvas.feedback[0];
  EXPECT_EQ(m.kind, FeedbackMark::Outline);
  EXPECT_EQ(m.colour, QColor(255, 0, 40));
  EXPECT_EQ(m.rect.topLeft(), QPoint(50, 55));  // (500 - 400) x 0.5, (310 - 200) x 0.5
  EXPECT_EQ(m.rect.size(), QSize(100, 70));

  // Width and height keep their sign, both in the globals and in the outline. Nothing swaps the
  // corner to make them positive.
  gestures.MouseDrag(20, 30);  // chart (440, 260): left of and above the corner
  EXPECT_EQ(G::ZoomWidth, -60);
  EXPECT_EQ(G::ZoomHeight, -50);
  ASSERT_EQ(canvas.feedback.size(), 1u);
  EXPECT_EQ(canvas.feedback[0].rect.width(), -30);
  EXPECT_EQ(canvas.feedback[0].rect.height(), -25);

  // y is 90 / 0.5 + 200 = 380, so the height becomes 380 - 310 = 70 while the width keeps its
  // sign.
  gestures.MouseDrag(20, 90);  // chart (440, 380): along y alone
  EXPECT_EQ(G::ZoomWidth, -60);
  EXPECT_EQ(G::ZoomHeight, 70);
}

struct ZoomCase {
  const char* what;
  int left, top, width, height;  // as the drag left them
  bool zooms;
  double scale;
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.what; }
class ZoomRelease : public GestureTest, public ::testing::WithParamInterface<ZoomCase> {};

// The scale is the smaller of 800 / |width| and 600 / |height|, clamped to the table. For example,
// 1000 x 100 gives min(0.8, 6) = 0.8, and 20000 x 100 gives 0.04, which is clamped to 0.15. A zero
// side does not limit the scale.
TEST_P(ZoomRelease, ZoomsToFitWithinTheTable) {
  const ZoomCase& c = GetParam();
  canvas.width = 800;
  canvas.height = 600;
  Layer(1, "dragscale");
  G::ZoomLeft = c.left;
  G::ZoomTop = c.top;
  G::ZoomWidth = c.width;
  G::ZoomHeight = c.height;
  gestures.MouseUp(0, 0);
  // Exactly one refresh, whether the release zooms or counts as a click.
  EXPECT_EQ(canvas.refreshes, 1);
  if (!c.zooms) {
    EXPECT_TRUE(canvas.scales.empty());
    return;
  }
  ASSERT_EQ(canvas.scales.size(), 1u);
  EXPECT_DOUBLE_EQ(canvas.scales[0], c.scale);
  // DragScaleTool is still set at the moment of the scale call and is cleared only afterwards.
  EXPECT_TRUE(canvas.dragScaleAtScale[0]);
  EXPECT_FALSE(G::DragScaleTool);
  // Each direction ends with the corner at (1000, 1000) and non-negative sizes. For "up left",
  // 3000 - 2000 = 1000 and 2000 - 1000 = 1000.
  EXPECT_EQ(G::ZoomLeft, 1000);
  EXPECT_EQ(G::ZoomTop, 1000);
  EXPECT_GE(G::ZoomWidth, 0);
  EXPECT_GE(G::ZoomHeight, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomRelease,
    ::testing::Values(ZoomCase{"9 x 9 is a click", 1000, 1000, 9, 9, false, 0},
                      ZoomCase{"10 x 2 zooms", 1000, 1000, 10, 2, true, 1.0},
                      ZoomCase{"0 x 50: the height decides", 1000, 1000, 0, 50, true, 1.0},
                      ZoomCase{"0 x 2000", 1000, 1000, 0, 2000, true, 0.3},
                      ZoomCase{"not rounded to a step", 1000, 1000, 1000, 100, true, 0.8},
                      ZoomCase{"huge: the last entry", 1000, 1000, 20000, 100, true, 0.15},
                      ZoomCase{"down right", 1000, 1000, 2000, 1000, true, 0.4},
                      ZoomCase{"up left", 3000, 2000, -2000, -1000, true, 0.4},
                      ZoomCase{"up right", 1000, 2000, 2000, -1000, true, 0.4},
                      ZoomCase{"down left", 3000, 1000, -2000, 1000, true, 0.4}));

// The first drag leaves its zoom size behind. The second gesture, which has no drag, must not zoom
// again with that leftover size.
TEST_F(GestureTest, AClickAfterAZoomNeverZoomsAgain) {
  Layer(1, "dragscale");
  ASSERT_TRUE(gestures.MouseDown(100, 100));
  gestures.MouseDrag(700, 500);
  gestures.MouseUp(700, 500);
  ASSERT_EQ(canvas.scales.size(), 1u);
  ASSERT_TRUE(gestures.MouseDown(300, 300));
  gestures.MouseUp(300, 300);
  EXPECT_EQ(canvas.scales.size(), 1u);
}

// ---- loupe ----------------------------------------------------------------------------------------------

TEST_F(GestureTest, LoupeIsDrawnAtThePressAndFollowsTheDrag) {
  // The press hides the pointer before drawing the loupe and leaves lupeon false afterwards.
  Layer(4, "Lupe");
  ASSERT_TRUE(gestures.MouseDown(200, 150));
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"hide pointer", "lupe 200 150"}));
  EXPECT_FALSE(G::lupeon);
  canvas.calls.clear();
  // Autopan runs on every step, but the loupe is only drawn once the pointer has moved.
  gestures.MouseDrag(200, 150);  // not moved: no drawing
  gestures.MouseDrag(210, 150);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 200 150", "autopan 210 150", "lupe 210 150"}));
  canvas.calls.clear();
  // The release shows the pointer, then one refresh paints the loupe away.
  gestures.MouseUp(210, 150);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"show pointer", "refresh"}));
}
