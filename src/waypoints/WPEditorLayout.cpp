/*
 * Turns the expanded flag into window height, list height, disclosure row top, form top and drag
 * minimum. Setup keeps a given list height and Follow derives it from the window height.
 */
#include "waypoints/WPEditorLayout.h"

#include <algorithm>

namespace WPEditorLayout {

namespace {
// Space under the list: 28 collapsed, 28 + 373 + 20 = 421 expanded.
int Below(bool expanded) { return kFormGap + (expanded ? kFormHeight + kFormMargin : 0); }
int MinHeight(bool expanded) { return kListTop + kMinListHeight + Below(expanded); }

Geometry For(bool expanded, int listHeight) {
  const int listBottom = kListTop + listHeight;
  return {listBottom + Below(expanded), listHeight, listBottom + kTriangleGap, listBottom + kFormGap,
          MinHeight(expanded)};
}
}  // namespace

Geometry Setup(bool expanded, int listHeight, int editorTop, int mainHeight) {
  Geometry g = For(expanded, listHeight);
  if (expanded && mainHeight >= 0 && mainHeight < editorTop + g.windowHeight)
    g = For(true, std::max(kMinListHeight, mainHeight - editorTop - (kFormHeight + kFormGap + kFormMargin)));
  return g;
}

Geometry Follow(bool expanded, int windowHeight) {
  // Example: expanded at height 600 gives a list of 600 - 38 - 421 = 141. A window shorter than
  // the fixed parts gets a list of 0.
  return For(expanded, std::max(0, windowHeight - kListTop - Below(expanded)));
}

}  // namespace WPEditorLayout
