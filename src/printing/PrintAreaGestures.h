#pragma once
// The print area placed on the chart: DrawMode 5 drags it to a new place, 7 drags out a new
// one from its corner. The print-area palette's Move and Define buttons switch them on; the
// canvas's frame hands them every press, drag step and release, whatever the tool.
class CanvasPort;

namespace PrintAreaGestures {

bool MoveMouseDown(CanvasPort& canvas, int x, int y);
void MoveMouseDrag(CanvasPort& canvas, int x, int y);
bool DefineMouseDown(CanvasPort& canvas, int x, int y);
void DefineMouseDrag(CanvasPort& canvas, int x, int y);
// Both end alike: the print-area tool is given back while the palette is shown. A click,
// released before any drag step, ends so too and changes nothing.
void MouseUp(CanvasPort& canvas, int x, int y);
void Click(CanvasPort& canvas, int x, int y);

}  // namespace PrintAreaGestures

// Puts the print area into the canvas's layer table: these gestures, and its outline with
// the page seams that the canvas draws under the legend outline.
void RegisterPrintAreaLayer();
