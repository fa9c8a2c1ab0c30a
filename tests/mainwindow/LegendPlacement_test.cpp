// Placing the legend on the chart.
#include <gtest/gtest.h>

#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "mainwindow/LegendPlacement.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

struct LegendOnTheChart : ::testing::Test {
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  void SetUp() override {
    RegisterLegendLayer();
    // The canvas the program refreshes is this one.
    Services::RefreshCanvas = [this] { canvas.Refresh(); };
    Services::ReleasePrintTools = [this] { canvas.calls.push_back("print tools released"); };
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::CursorType = QStringLiteral("print");
    G::FileUnchanged();
  }
};

}  // namespace

TEST_F(LegendOnTheChart, APointerAtRestOnlyAutoPans) {
  G::DrawMode = 6;
  G::LastX = 8;
  G::LastY = 9;
  canvas.calls.clear();
  gestures.MouseDrag(8, 9);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 8 9"}));
  gestures.MouseDrag(12, 9);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 8 9", "autopan 12 9", "refresh", "legendrect 12 9"}));
  EXPECT_EQ(G::LastX, 12);
  canvas.calls.clear();
  gestures.MouseDrag(12, 15);  // along y alone
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 12 15", "refresh", "legendrect 12 15"}));
  EXPECT_EQ(G::LastX, 12);
  EXPECT_EQ(G::LastY, 15);
}

TEST_F(LegendOnTheChart, LandsAtTheReleaseAndGivesBackLayerAndTool) {
  G::DrawMode = 6;
  G::lastmode = 3;
  G::LastCursor = QStringLiteral("insert");
  G::scale_factor = 0.5;
  G::dX = 100;
  G::dY = 10;
  G::legendLeft = 160;
  G::LegendTop = 70;
  G::Graphics_Changed = false;
  EXPECT_TRUE(gestures.MouseDown(20, 30));
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"refresh", "legendrect 20 30"})) << "at the pointer";
  gestures.MouseDrag(41, 61);
  gestures.MouseUp(45, 65);
  EXPECT_EQ(G::legendLeft, 190);
  EXPECT_EQ(G::LegendTop, 140);
  EXPECT_EQ(G::DrawMode, 3);
  EXPECT_EQ(G::CursorType, "insert");
  EXPECT_TRUE(G::Graphics_Changed);
  // The legend's place is kept with the plan, which may have been saved since Locate.
  EXPECT_TRUE(G::Changed());
  // Ended as every placement ends: the print-area palette's tools released, the canvas
  // repainted with the legend at its place, and the tool's cursor back.
  ASSERT_GE(canvas.calls.size(), 3u);
  EXPECT_EQ(std::vector<QString>(canvas.calls.end() - 3, canvas.calls.end()),
            (std::vector<QString>{"print tools released", "refresh", "tool cursor"}));

  // Put down where it was nothing changed; moved along either axis alone it has.
  struct Case {
    QPoint release;
    int left, top;
    bool changes;
  };
  for (const Case& c : {Case{{45, 65}, 190, 140, false}, Case{{45, 66}, 190, 142, true},
                        Case{{47, 66}, 194, 142, true}}) {
    G::DrawMode = 6;
    G::FileUnchanged();
    EXPECT_TRUE(gestures.MouseDown(200, 200));
    gestures.MouseDrag(c.release.x(), c.release.y());
    gestures.MouseUp(c.release.x(), c.release.y());
    EXPECT_EQ(G::legendLeft, c.left);
    EXPECT_EQ(G::LegendTop, c.top);
    EXPECT_EQ(G::Changed(), c.changes) << c.release.x() << ' ' << c.release.y();
  }
}

// Locate asks where the legend goes: a click away from it puts its corner at the click's chart
// point, but a click on its corner, or a hand's tremble off it, leaves it exactly where it lies at
// any zoom, its outline shown there.
TEST_F(LegendOnTheChart, AClickPutsItThereButOnItsOwnCorner) {
  struct Case {
    double zoom;
    QPoint click;
    int left, top;
    QString outline;
  };
  // The legend at chart (161, 71): at 50 % scrolled to (100, 10) its corner shows at (30, 30).
  for (const Case& c : {Case{0.5, {30, 30}, 161, 71, "legendrect 30 30"}, Case{0.5, {33, 30}, 161, 71, "legendrect 30 30"},
                        Case{0.5, {27, 32}, 161, 71, "legendrect 30 30"}, Case{0.5, {80, 90}, 260, 190, "legendrect 80 90"},
                        Case{1.0, {61, 60}, 161, 71, "legendrect 61 61"}, Case{1.0, {150, 20}, 250, 30, "legendrect 150 20"}}) {
    SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.click.x()) + " " + std::to_string(c.click.y()));
    G::scale_factor = c.zoom;
    G::dX = 100;
    G::dY = 10;
    G::legendLeft = 161;
    G::LegendTop = 71;
    G::DrawMode = 6;
    G::lastmode = 1;
    G::LastCursor = QStringLiteral("pointer");
    G::CursorType = QStringLiteral("print");
    G::FileUnchanged();
    canvas.calls.clear();
    EXPECT_TRUE(gestures.MouseDown(c.click.x(), c.click.y()));
    ASSERT_GE(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[1], c.outline);
    gestures.MouseUp(c.click.x(), c.click.y());
    EXPECT_EQ(G::legendLeft, c.left);
    EXPECT_EQ(G::LegendTop, c.top);
    EXPECT_EQ(G::Changed(), c.left != 161 || c.top != 71);
    EXPECT_EQ(G::DrawMode, 1) << "the placement ends either way";
  }
}
