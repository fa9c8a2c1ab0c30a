// Moving and dragging out the print area on the chart.
#include <gtest/gtest.h>

#include <array>

#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "printing/PrintAreaGestures.h"
#include "state/Global_vars.h"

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
    G::changed = false;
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

  // One canvas pixel at a time at 0.75 moves one chart pixel each, not 1.33.
  G::scale_factor = 0.75;
  Area(1000, 800, 300, 200);
  for (int x = 211; x <= 213; ++x) gestures.MouseDrag(x, 145);
  EXPECT_EQ(G::PrintAreaLeft, 1003);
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
  Area(0, 0, 9, 9);
  gestures.MouseDown(50, 40);  // corner (100, 80)
  EXPECT_EQ(Area(), (std::array{100, 80, 9, 9}));
  gestures.MouseDrag(30, 20);
  EXPECT_EQ(Area(), (std::array{100, 80, -40, -40}));
  gestures.MouseUp(30, 20);
  EXPECT_EQ(Area(), (std::array{100, 80, -40, -40}));
  EXPECT_EQ(canvas.Count("refresh"), 1);  // the release does not repaint
  EXPECT_EQ(G::PrintLeft, 60);
  EXPECT_EQ(G::PrintTop, 40);
}

TEST_F(PrintAreaPlacement, AClickDefinesTheCornerAndKeepsTheSize) {
  G::DrawMode = 7;
  Area(10, 10, 400, 300);
  G::lastdragx = G::lastdragy = 77;
  EXPECT_TRUE(gestures.MouseDown(77, 77));
  gestures.MouseDrag(77, 77);  // where an earlier gesture left the pointer: no change
  gestures.MouseUp(77, 77);
  EXPECT_EQ(Area(), (std::array{77, 77, 400, 300}));
  EXPECT_EQ(canvas.Count("tiledrect"), 0);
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
  for (const char* tool : {"print", "hand", "move", "erase"}) {
    G::CursorType = QString::fromLatin1(tool);
    G::DrawMode = 5;
    Area(0, 0, 10, 10);
    EXPECT_TRUE(gestures.MouseDown(0, 0));
    gestures.MouseDrag(5, 6);
    EXPECT_EQ(Area(), (std::array{5, 6, 10, 10})) << tool;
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
  for (const Case& c : {Case{5, {10, 10}, {10, 10}, false}, Case{5, {10, 10}, {11, 10}, true},
                        Case{7, {100, 100}, {250, 150}, true}, Case{7, {100, 100}, {100, 100}, false}}) {
    G::DrawMode = c.mode;
    G::changed = false;
    Area(100, 100, 100, 50);
    // A click: the pointer where the last gesture left it.
    G::lastdragx = c.press == c.release ? c.release.x() : -1;
    G::lastdragy = c.press == c.release ? c.release.y() : -1;
    gestures.MouseDown(c.press.x(), c.press.y());
    gestures.MouseDrag(c.release.x(), c.release.y());
    gestures.MouseUp(c.release.x(), c.release.y());
    EXPECT_EQ(G::changed, c.changes) << c.mode << ' ' << c.release.x();
    EXPECT_EQ(G::DrawMode, c.mode);
  }
}
