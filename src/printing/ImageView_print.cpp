#include "canvas/ImageView.h"
// The print area is not drawn yet.
void ImageView::DrawTiledRect() {}
