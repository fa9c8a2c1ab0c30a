#include "canvas/ImageView.h"
// Pointer tracking and editing gestures are not built yet.
bool ImageView::MouseDown(int, int) { return false; }
void ImageView::MouseDrag(int, int) {}
void ImageView::MouseUp(int, int) {}
void ImageView::MouseMove(int, int) {}
