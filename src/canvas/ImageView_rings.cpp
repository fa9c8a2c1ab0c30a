#include "canvas/ImageView.h"
// Placeholder bodies; the ring drawing replaces them.
void ImageView::DrawRing() {}
void ImageView::DrawRing2() {}
