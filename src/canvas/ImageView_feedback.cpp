#include "canvas/ImageView.h"
// Placeholder bodies; the tool feedback replaces them.
void ImageView::AutoPan(int, int) {}
void ImageView::DrawLupe(int, int) {}
void ImageView::DrawLegendRect(int, int) {}
