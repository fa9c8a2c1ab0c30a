// Moving and dragging out the print area on the chart.
#include <gtest/gtest.h>

#include <array>

#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "printing/PrintAreaGestures.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

struct PrintAreaPlacement : ::testing::Test {
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  void SetUp() override {
    RegisterPrintAreaLayer();
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::CursorType = QStringLiteral("print");
    G::FileUnchanged();
  }
  void Area(int l, int t, int w, int h) {
    G::PrintAreaLeft = l;
    G::PrintAreaTop = t;
    G::PrintAreaWidth = w;
    G::PrintAreaHeight = h;
  }
  std::array<int, 4> Area() const { return {G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight}; }
};

}  // namespace

TEST_F(PrintAreaPlacement, MoveFollowsTheTravelOverTheZoomAndDropsTheFraction) {
  G::DrawMode = 5;
  G::scale_factor = 0.5;
  Area(1000, 800, 300, 200);
  G::lastdragx = 200;
  G::lastdragy = 150;
  gestures.MouseDrag(210, 145);
  EXPECT_EQ(Area(), (std::array{1020, 790, 300, 200}));
  EXPECT_EQ(G::lastdragx, 210);
  EXPECT_EQ(G::lastdragy, 145);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 210 145", "refresh", "tiledrect"}));

  // A step along one axis moves the area along that axis alone.
  gestures.MouseDrag(210, 160);  // 15 down: 30 chart pixels
  EXPECT_EQ(Area(), (std::array{1020, 820, 300, 200}));
  gestures.MouseDrag(190, 160);  // 20 left: 40 chart pixels
  EXPECT_EQ(Area(), (std::array{980, 820, 300, 200}));

  // One canvas pixel at a time at 0.75 moves one chart pixel each, not 1.33.
  G::scale_factor = 0.75;
  Area(1000, 800, 300, 200);
  G::lastdragx = 210;
  G::lastdragy = 160;
  for (int x = 211; x <= 213; ++x) gestures.MouseDrag(x, 160);
  for (int y = 161; y <= 162; ++y) gestures.MouseDrag(213, y);
  EXPECT_EQ(Area(), (std::array{1003, 802, 300, 200}));
}

TEST_F(PrintAreaPlacement, MoveGoesByTheTravelWhereverPressed) {
  G::DrawMode = 5;
  for (QPoint press : {QPoint(5, 5), QPoint(700, 500)}) {  // outside and inside the area
    Area(100, 100, 50, 50);
    EXPECT_TRUE(gestures.MouseDown(press.x(), press.y()));
    EXPECT_EQ(G::LastX, press.x());
    gestures.MouseDrag(press.x() + 30, press.y() - 20);
    gestures.MouseUp(press.x() + 30, press.y() - 20);
    EXPECT_EQ(Area(), (std::array{130, 80, 50, 50}));
  }
}

TEST_F(PrintAreaPlacement, DefineSizesFromTheCornerSignedAndAfterTheAutoPan) {
  G::DrawMode = 7;
  G::scale_factor = 0.5;
  G::dX = 40;
  G::dY = 130;
  Area(0, 0, 9, 9);
  gestures.MouseDown(50, 40);  // corner (100 + 40, 80 + 130), taken at the first step
  EXPECT_EQ(Area(), (std::array{0, 0, 9, 9}));
  gestures.MouseDrag(30, 10);  // chart (100, 150)
  EXPECT_EQ(Area(), (std::array{140, 210, -40, -60}));
  gestures.MouseDrag(30, 70);  // along y alone: chart (100, 270)
  EXPECT_EQ(Area(), (std::array{140, 210, -40, 60}));
  gestures.MouseDrag(90, 70);  // along x alone: chart (220, 270)
  EXPECT_EQ(Area(), (std::array{140, 210, 80, 60}));
  gestures.MouseUp(90, 70);
  EXPECT_EQ(Area(), (std::array{140, 210, 80, 60}));
  EXPECT_EQ(canvas.Count("refresh"), 3);  // the release does not repaint
  EXPECT_EQ(G::PrintLeft, 220);
  EXPECT_EQ(G::PrintTop, 270);
}

// A click, or a hand that trembles in it, changes nothing, and with the palette shown gives back
// the layer and tool all the same.
TEST_F(PrintAreaPlacement, AClickLeavesTheAreaAsItIs) {
  Services::PrintPaletteShown = [] { return true; };
  for (int mode : {5, 7}) {
    G::DrawMode = mode;
    G::lastmode = 3;
    G::LastCursor = QStringLiteral("insert");
    Area(10, 10, 400, 300);
    G::FileUnchanged();
    EXPECT_TRUE(gestures.MouseDown(77, 77));
    gestures.MouseDrag(77, 77);
    gestures.MouseDrag(78, 76);
    gestures.MouseUp(78, 76);
    EXPECT_EQ(Area(), (std::array{10, 10, 400, 300})) << mode;
    EXPECT_EQ(canvas.Count("tiledrect"), 0) << mode;
    EXPECT_FALSE(G::Changed()) << mode;
    EXPECT_EQ(G::DrawMode, 3) << mode;
    EXPECT_EQ(G::CursorType, "insert") << mode;
  }
}

TEST_F(PrintAreaPlacement, APointerAtRestOnlyAutoPans) {
  for (int mode : {5, 7}) {
    G::DrawMode = mode;
    canvas.calls.clear();
    Area(1, 2, 3, 4);
    G::lastdragx = 40;
    G::lastdragy = 50;
    gestures.MouseDrag(40, 50);
    EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 40 50"}));
    EXPECT_EQ(Area(), (std::array{1, 2, 3, 4}));
  }
}

TEST_F(PrintAreaPlacement, AnyToolPlacesTheSame) {
  for (int mode : {5, 7}) {
    for (const char* tool : {"print", "hand", "move", "erase"}) {
      G::CursorType = QString::fromLatin1(tool);
      G::DrawMode = mode;
      Area(20, 30, 10, 10);
      G::lastdragx = G::lastdragy = -1;  // the last gesture ended elsewhere
      EXPECT_TRUE(gestures.MouseDown(20, 30));
      gestures.MouseDrag(45, 56);
      EXPECT_EQ(Area(), mode == 5 ? (std::array{45, 56, 10, 10}) : (std::array{20, 30, 25, 26})) << mode << tool;
    }
  }
}

// The print area is kept with the plan: changing it on the chart is an unsaved change;
// with no print-area palette showing, the tool stays on after the release.
TEST_F(PrintAreaPlacement, AChangedAreaMarksThePlanAndTheModeStaysWithoutThePalette) {
  struct Case {
    int mode;
    QPoint press, release;
    bool changes;
  };
  for (const Case& c : {Case{5, {10, 10}, {10, 10}, false}, Case{5, {10, 10}, {40, 10}, true},
                        Case{5, {10, 10}, {10, 40}, true},      // the top alone
                        Case{7, {100, 100}, {250, 150}, true},  // the width alone
                        Case{7, {100, 100}, {200, 180}, true},  // the height alone
                        Case{7, {130, 100}, {130, 100}, false},  // a click, off the corner
                        Case{7, {100, 100}, {100, 100}, false}}) {
    G::DrawMode = c.mode;
    Area(100, 100, 100, 50);
    G::FileUnchanged();
    // A click: the pointer where the last gesture left it.
    G::lastdragx = c.press == c.release ? c.release.x() : -1;
    G::lastdragy = c.press == c.release ? c.release.y() : -1;
    gestures.MouseDown(c.press.x(), c.press.y());
    gestures.MouseDrag(c.release.x(), c.release.y());
    gestures.MouseUp(c.release.x(), c.release.y());
    EXPECT_EQ(G::Changed(), c.changes) << c.mode << ' ' << c.press.x() << ' ' << c.press.y() << ' ' << c.release.x()
                                     << ' ' << c.release.y();
    EXPECT_EQ(G::DrawMode, c.mode);
  }
}

// With the print-area palette showing, each of its tools serves one gesture: the release gives
// back the layer and tool from before it and lets the palette's buttons go.
TEST_F(PrintAreaPlacement, WithThePaletteShownTheReleaseGivesBackLayerAndToolForEitherTool) {
  int released = 0, cursors = 0;
  Services::PrintPaletteShown = [] { return true; };
  Services::ReleasePrintTools = [&released] { ++released; };
  Services::SetCanvasCursor = [&cursors] { ++cursors; };
  for (int mode : {5, 7}) {
    G::DrawMode = mode;
    G::lastmode = 3;
    G::LastCursor = QStringLiteral("insert");
    Area(100, 100, 100, 50);
    ASSERT_TRUE(gestures.MouseDown(120, 110));
    gestures.MouseDrag(150, 140);
    gestures.MouseUp(150, 140);
    EXPECT_EQ(G::DrawMode, 3) << mode;
    EXPECT_EQ(G::CursorType, "insert") << mode;
    EXPECT_EQ(released, mode == 5 ? 1 : 2);
    EXPECT_EQ(cursors, mode == 5 ? 1 : 2);
  }
}
