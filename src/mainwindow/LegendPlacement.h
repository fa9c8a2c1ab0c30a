#pragma once
// Placing the legend on the chart (DrawMode 6): the legend palette's Locate button switches
// it on; dragged, the outline follows the pointer and the release puts the legend's top-left
// corner there; a click ends the placement with the legend where it was. The canvas's frame
// hands it every press, drag step and release, whatever the tool.
class CanvasPort;

namespace LegendPlacement {

bool MouseDown(CanvasPort& canvas, int x, int y);
void MouseDrag(CanvasPort& canvas, int x, int y);
void MouseUp(CanvasPort& canvas, int x, int y);
void Click(CanvasPort& canvas, int x, int y);

}  // namespace LegendPlacement

// Puts the legend placement into the canvas's layer table.
void RegisterLegendLayer();
