#pragma once
// The canvas's layers that live with the windows above it: the waypoint layer (DrawMode 4),
// the print-area placement (modes 5 and 7) and the legend placement (mode 6). The frame of
// the gestures hands them their presses, drag steps and releases through this table, and the
// canvas reaches their drawing through the hooks below. Each folder fills its part at
// start-up with its own Register function, which Tovrin::InstallServices calls; a test that
// drives a layer registers it through the same function. An empty entry does nothing: a
// press there answers false, as in a mode that does not exist.
#include <functional>

class CanvasPort;
class ImageView;

struct LayerGestures {
  // The press. In the waypoint layer every tool but the view tools, which the frame keeps;
  // in a placement mode every press. The frame has started the drag at the press point
  // (DragSteps::Start). Answers whether drag steps and the release follow.
  std::function<bool(CanvasPort&, int x, int y)> MouseDown;
  // A drag step. In the waypoint layer those of a move, once the pointer has moved with an
  // object under it; in a placement mode every step. A move's or a placement's steps begin
  // once the pointer has left the drag distance of the press (Gestures::DragDistance).
  std::function<void(CanvasPort&, int x, int y)> MouseDrag;
  // The release after a drag step. In the waypoint layer that of a move; in a placement mode
  // every one.
  std::function<void(CanvasPort&, int x, int y)> MouseUp;
  // The release of a move or a placement that took no drag step, in place of MouseUp: a
  // click, which moves nothing of what lies under it. Empty: the click does nothing.
  std::function<void(CanvasPort&, int x, int y)> Click;
};

namespace CanvasLayers {

void SetGestures(int drawMode, LayerGestures gestures);
// The gestures registered for a mode; nullptr when none are.
const LayerGestures* GesturesOf(int drawMode);

// ---- the drawing of those layers that the canvas asks for ----
// The waypoints, composed into MapScaled after the task (ImageView::DrawWaypoints).
inline std::function<void(ImageView&)> ComposeWaypoints;
// The highlight picture of a waypoint row, before the pointer marks it (ImageView::UpdateWayMarkHi).
inline std::function<void(ImageView&, int row)> WaypointHighlight;
// The waypoint info window goes at every press on the chart (ImageView::HideWPinfo).
inline std::function<void(ImageView&)> HideWaypointInfo;
// The print area's outline and page seams, as feedback (ImageView::DrawTiledRect).
inline std::function<void(ImageView&)> PrintAreaPreview;

}  // namespace CanvasLayers
