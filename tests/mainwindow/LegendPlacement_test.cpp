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
  EXPECT_TRUE(gestures.MouseDown(20, 35));
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"refresh", "legendrect 30 30"})) << "where it is, until the drag";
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
