#pragma once
// The waypoint layer's gestures on the chart (DrawMode 4): add, edit, erase and move a
// waypoint, each by driving the waypoint editor, its list and its record form. The canvas's
// frame keeps the view tools and hands these every other press, and the drag steps and the
// release of a move.
class CanvasPort;

namespace WaypointGestures {

// Answers whether the drag steps and the release follow.
bool MouseDown(CanvasPort& canvas, int x, int y);
void MouseDrag(CanvasPort& canvas, int x, int y);
void MouseUp(CanvasPort& canvas, int x, int y);

}  // namespace WaypointGestures

// Puts the waypoint layer into the canvas's layer table: these gestures, and the drawing,
// the highlight and the info window that the canvas asks of the layer.
void RegisterWaypointLayer();
