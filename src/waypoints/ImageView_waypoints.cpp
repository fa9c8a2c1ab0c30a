#include "canvas/ImageView.h"
// Waypoint symbols and labels are not drawn yet.
void ImageView::DrawWaypoints() {}
void ImageView::UpdateWayMarkHi(int) {}
