#include "canvas/CanvasLayers.h"

#include <array>

namespace {
// DrawMode 4 to 7; the canvas's own layers (1 to 3) are the frame's.
constexpr int kFirst = 4;
std::array<LayerGestures, 4> g_gestures;
bool InTable(int drawMode) { return drawMode >= kFirst && drawMode < kFirst + int(g_gestures.size()); }
}  // namespace

namespace CanvasLayers {

void SetGestures(int drawMode, LayerGestures gestures) {
  if (InTable(drawMode)) g_gestures[size_t(drawMode - kFirst)] = std::move(gestures);
}

const LayerGestures* GesturesOf(int drawMode) {
  if (!InTable(drawMode)) return nullptr;
  const LayerGestures& g = g_gestures[size_t(drawMode - kFirst)];
  return g.MouseDown ? &g : nullptr;
}

}  // namespace CanvasLayers
