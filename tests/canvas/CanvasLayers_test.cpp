// The frame hands the layers of the windows above the canvas what is theirs through the
// layer table, and keeps the rest.
#include <gtest/gtest.h>

#include "canvas/CanvasLayers.h"
#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {

// A layer that records what the frame hands it.
struct RecordingLayer {
  std::vector<QString> calls;
  bool answer = true;
  LayerGestures Gestures() {
    return {[this](CanvasPort&, int x, int y) {
              calls.push_back(QStringLiteral("down %1 %2").arg(x).arg(y));
              return answer;
            },
            [this](CanvasPort&, int x, int y) { calls.push_back(QStringLiteral("drag %1 %2").arg(x).arg(y)); },
            [this](CanvasPort&, int x, int y) { calls.push_back(QStringLiteral("up %1 %2").arg(x).arg(y)); },
            [this](CanvasPort&, int x, int y) { calls.push_back(QStringLiteral("click %1 %2").arg(x).arg(y)); }};
  }
};

struct LayerTable : ::testing::Test {
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  RecordingLayer layer;
  void SetUp() override {
    for (int mode = 0; mode <= 8; ++mode) CanvasLayers::SetGestures(mode, {});
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::LFlag = G::TPFlag = G::WPFlag = -1;
    G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1;
    G::landouts.clear();
    G::turnpoints.Clear();
    G::Waypoints.Clear();
  }
};

}  // namespace

TEST_F(LayerTable, AModeWithNoLayerDoesNothingAndAnswersFalse) {
  for (int mode : {4, 5, 6, 7}) {
    G::DrawMode = mode;
    G::CursorType = "pointer";
    canvas.calls.clear();
    EXPECT_FALSE(gestures.MouseDown(10, 20)) << mode;
    gestures.MouseDrag(11, 20);
    gestures.MouseUp(12, 20);
    EXPECT_EQ(canvas.calls, (std::vector<QString>{"show pointer"})) << mode;
  }
  // Only the modes of the windows above take a layer: the task stays the frame's own.
  CanvasLayers::SetGestures(3, layer.Gestures());
  EXPECT_EQ(CanvasLayers::GesturesOf(3), nullptr);
  G::DrawMode = 3;
  G::CursorType = "erase";
  EXPECT_FALSE(gestures.MouseDown(10, 20));
  EXPECT_TRUE(layer.calls.empty());
}

TEST_F(LayerTable, APlacementModeTakesEveryPressDragAndReleaseWhateverTheTool) {
  for (int mode : {5, 6, 7}) {
    CanvasLayers::SetGestures(mode, layer.Gestures());
    G::DrawMode = mode;
    for (const char* tool : {"print", "hand", "dragscale", "move"}) {
      G::CursorType = QString::fromLatin1(tool);
      layer.calls.clear();
      canvas.calls.clear();
      EXPECT_TRUE(gestures.MouseDown(3, 4)) << mode << tool;
      gestures.MouseDrag(50, 6);
      gestures.MouseUp(7, 8);
      EXPECT_EQ(layer.calls, (std::vector<QString>{"down 3 4", "drag 50 6", "up 7 8"})) << mode << tool;
      EXPECT_EQ(canvas.calls, (std::vector<QString>{"show pointer"})) << "the frame adds only the pointer";
    }
    CanvasLayers::SetGestures(mode, {});
  }
}

TEST_F(LayerTable, TheWaypointLayerLeavesTheViewToolsToTheFrameAndGetsOnlyTheMovesDragsAndRelease) {
  CanvasLayers::SetGestures(4, layer.Gestures());
  G::DrawMode = 4;

  G::CursorType = "hand";
  EXPECT_TRUE(gestures.MouseDown(3, 4));
  gestures.MouseDrag(5, 6);
  gestures.MouseUp(5, 6);
  EXPECT_TRUE(layer.calls.empty());
  EXPECT_EQ(canvas.Count("closed hand"), 1);

  // Edit: the layer answers the press; nothing of the drag or release is its.
  G::CursorType = "edit";
  EXPECT_TRUE(gestures.MouseDown(3, 4));
  gestures.MouseDrag(5, 6);
  gestures.MouseUp(5, 6);
  EXPECT_EQ(layer.calls, (std::vector<QString>{"down 3 4"}));

  // Move: the drag steps come once the pointer has moved with an object under it.
  layer.calls.clear();
  G::CursorType = "move";
  G::Waypoints.Resize(1);
  for (auto [col, text] : {std::pair{23, "1"}, {26, "1"}, {24, "3"}, {25, "4"}})  // shown, at (3, 4)
    G::Waypoints.SetCell(0, col, QString::fromLatin1(text));
  G::WPFlag = 0;
  G::lastdragx = 3;
  G::lastdragy = 4;
  EXPECT_TRUE(gestures.MouseDown(3, 4));
  G::LFlag2 = 0;  // a snap target the release does not take
  G::landouts = {40, 40, 0};
  gestures.MouseDrag(3, 4);
  gestures.MouseDrag(49, 4);
  gestures.MouseUp(49, 4);
  EXPECT_EQ(layer.calls, (std::vector<QString>{"down 3 4", "drag 49 4", "up 49 4"}));
  EXPECT_EQ(G::LFlag2, -1) << "the frame lets a snap target go after a move";

  layer.answer = false;
  layer.calls.clear();
  G::CursorType = "pointer";
  EXPECT_FALSE(gestures.MouseDown(3, 4));
}

// A move or a placement takes its first drag step once the pointer has gone the drag distance
// from the press, along x and y together; from then on every step is a drag, back near the
// press too. Released before that, the gesture is a click: the layer's release is not called,
// so that whatever it would put at the pointer stays where it is. The view tools and the
// insert follow the pointer from the first pixel.
TEST_F(LayerTable, AMoveOrAPlacementDragsOnlyOnceThePointerLeavesTheDragDistance) {
  const int d = Gestures::DragDistance();
  G::Waypoints.Resize(1);
  for (auto [col, text] : {std::pair{23, "1"}, {26, "1"}, {24, "100"}, {25, "100"}})  // shown, at (100, 100)
    G::Waypoints.SetCell(0, col, QString::fromLatin1(text));
  for (auto [mode, tool] : {std::pair{4, "move"}, {5, "print"}, {6, "hand"}, {7, "print"}}) {
    SCOPED_TRACE(mode);
    CanvasLayers::SetGestures(mode, layer.Gestures());
    G::DrawMode = mode;
    G::CursorType = QString::fromLatin1(tool);
    const auto step = [&](int x, int y) {
      G::WPFlag = 0;  // the hover keeps the waypoint under the pointer
      gestures.MouseDrag(x, y);
    };
    // Within the distance on one axis and on both, then out and back.
    layer.calls.clear();
    G::WPFlag = 0;
    ASSERT_TRUE(gestures.MouseDown(100, 100));
    step(100 + d - 1, 100);
    step(100 - d / 2, 100 + (d - 1) - d / 2);
    step(100, 100 - d);
    step(101, 100);
    gestures.MouseUp(101, 100);
    EXPECT_EQ(layer.calls, (std::vector<QString>{"down 100 100", QStringLiteral("drag 100 %1").arg(100 - d),
                                                 "drag 101 100", "up 101 100"}));
    // Never out: a click, wherever the release.
    layer.calls.clear();
    G::WPFlag = 0;
    ASSERT_TRUE(gestures.MouseDown(100, 100));
    step(99, 101);
    gestures.MouseUp(130, 100);
    EXPECT_EQ(layer.calls, (std::vector<QString>{"down 100 100", "click 130 100"}));
    CanvasLayers::SetGestures(mode, {});
  }
  // The pan follows the first pixel.
  G::DrawMode = 4;
  G::CursorType = "hand";
  canvas.horz = 500;
  ASSERT_TRUE(gestures.MouseDown(100, 100));
  gestures.MouseDrag(101, 100);
  EXPECT_EQ(canvas.horz, 499);
}
