#pragma once
// The one renderer of waypoint labels, for the chart and for the editor's preview: a
// picture with a grey-level mask holding the label box in its frame type, the callout or
// leader that ties it to the waypoint, and the text lines, cut to the smallest rectangle
// that holds both the box and the waypoint. The geometry is pure; drawing needs QtGui only.
#include <QColor>
#include <QPoint>
#include <array>
#include <vector>

#include "state/Global_vars.h"
#include "waypoints/WPLabel.h"

// Label frame types: 0 text only, 1 rounded box, 2 translucent rounded box, 3 rounded box
// with callout, 4 translucent box and callout, 5 leader and bordered box, 6 the same with a
// translucent fill, 7 the same with a hollow box, 8 leader only; any other value text only.
using WPFrameType = int;

enum class PatchTarget { Map, Preview };

// What one render takes.
struct LabelPatchInput {
  int x = 0, y = 0;  // the waypoint, chart pixels at zoom 1.0; (0, 0) for the preview
  WPFrameType F = 0;
  double s = 0;      // text size, chart pixels; may have a fraction
  QColor boxColor, textColor;
  WPLines line;      // lines 1 to 5
  WPBoxLayout layout;
  WPTextMetrics metrics;  // HBold, SubTextscale and Leading are used
  PatchTarget target = PatchTarget::Map;
};

// One string of the label, its baseline's left end in patch pixels.
struct LabelRun {
  int line = 0;  // 1 to 5
  QPoint at;
  bool bold = false;
};

// Where everything of one render goes, in patch pixels.
struct LabelPatchGeometry {
  int WPBoxLeft = 0, WPBoxTop = 0;  // the patch's top-left: chart pixels (Map) or offset from the waypoint (Preview)
  int width = 0, height = 0;        // the patch
  int Tx = 0, Ty = 0;               // the box centre
  QPoint P;                         // the waypoint
  int h = 0;                        // half-width of the callout triangles' base
  std::array<QPoint, 3> A, B;       // the callout triangles
  int boldSize = 0, plainSize = 0;  // type sizes of line 1 and of lines 2 to 5, pixels
  std::vector<LabelRun> runs;       // the non-empty lines in drawing order
};

LabelPatchGeometry LabelPatchLayout(const LabelPatchInput& in);

// The result of one render.
struct LabelPatch {
  MaskedPicture Patch;  // null when the patch is empty or cannot be made
  int WPBoxLeft = 0, WPBoxTop = 0;
  int Tx = 0, Ty = 0;
};

// Renders a label. Target Map sets Global_vars::FrameStyleCount to 9 (every render, any
// frame type). An empty patch, or one too big to be made, comes back null, and the caller
// draws no label; a type size that truncates to 0 draws no text.
LabelPatch MakeLabelPatch(const LabelPatchInput& in);
// The same render without touching the frame count, safe on any thread.
LabelPatch RenderLabelPatch(const LabelPatchInput& in);
