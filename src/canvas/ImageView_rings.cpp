#include "canvas/ImageView.h"

#include "canvas/Rings.h"

// The ring overlay is drawn by the widget-free ring module; these are the canvas's
// entry points to it.
void ImageView::DrawRing() {
  ringsJustDrawn_ = true;
  Rings::DrawAltitudeRings();
}

void ImageView::DrawRing2() {
  ringsJustDrawn_ = true;
  Rings::DrawDistanceRings();
}

QString ImageView::FormatAlt(int value) { return Rings::FormatAlt(value); }
