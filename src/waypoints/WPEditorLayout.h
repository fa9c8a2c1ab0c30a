#pragma once
// The waypoint editor's vertical layout as numbers: where the list, the disclosure row and the
// record form go for a given state, and how tall the window is. No widget is touched here.

namespace WPEditorLayout {

constexpr int kListTop = 38;       // the list starts below the two toolbar rows
constexpr int kFormGap = 28;       // list bottom to form top
constexpr int kFormMargin = 20;    // below the form
constexpr int kTriangleGap = 3;    // list bottom to the disclosure row
constexpr int kFormHeight = 373;   // the record form
constexpr int kMinListHeight = 68;

struct Geometry {
  int windowHeight;
  int listHeight;
  int triangleTop;
  int formTop;
  int minHeight;  // the smallest height the user may drag the window to
};

// Sizing for an expand or collapse: the list keeps its height, unless an expanded window would
// reach below the main window's bottom (mainHeight; negative when there is none), in which case
// the list gives way, but never below kMinListHeight.
Geometry Setup(bool expanded, int listHeight, int editorTop, int mainHeight);

// The layout that follows the window's bottom edge when it is resized to windowHeight: the list
// stretches, the disclosure row and the form move with the bottom.
Geometry Follow(bool expanded, int windowHeight);

}  // namespace WPEditorLayout
