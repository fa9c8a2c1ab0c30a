#include "canvas/ImageView.h"
// Placeholder bodies; the task drawing replaces them.
void ImageView::DrawTask() {}
void ImageView::DrawLeg(int, int, int, int) {}
