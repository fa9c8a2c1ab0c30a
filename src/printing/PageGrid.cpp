/*
 * Turns the page setup, print scale and print area into a grid of overlapping pages, all in chart
 * pixels, and turns that grid into screen lines for the print-area preview. ComputePageGrid works
 * out the tile size, snaps the area to whole pages, sets the grid's origin and counts its rows and
 * columns. It returns nothing whenever a size, position or count would leave the int range or
 * pages would not advance. PreviewLines only reads a grid that ComputePageGrid has returned.
 */
#include "printing/PageGrid.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "state/Global_vars.h"
#include "state/Numbers.h"

using Numbers::CInt;

namespace {

constexpr double kIntMin = double(std::numeric_limits<int>::min());
constexpr double kIntMax = double(std::numeric_limits<int>::max());

// NaN and the infinities fail isfinite, so every derived double passes this before CInt turns it
// into an int.
bool InRange(double v) { return std::isfinite(v) && v >= kIntMin && v <= kIntMax; }

}  // namespace

PageGridInputs PageGridInputs::FromGlobals() {
  namespace G = Global_vars;
  PageGridInputs in;
  in.page_w = G::page_w;
  in.page_h = G::page_h;
  in.page_hrez = G::page_hrez;
  in.page_vrez = G::page_vrez;
  in.MapRez = G::MapRez;
  in.PageScale = G::PageScale;
  in.TileHeader = G::TileHeader;
  in.TileOverlap = G::TileOverlap;
  in.PrintAreaLeft = G::PrintAreaLeft;
  in.PrintAreaTop = G::PrintAreaTop;
  in.PrintAreaWidth = G::PrintAreaWidth;
  in.PrintAreaHeight = G::PrintAreaHeight;
  return in;
}

// Pages step by a tile less one overlap, so neighbouring pages share a band that is overlap wide.
int PageGrid::PageLeft(int column) const { return CInt(gridLeft + column * (tileWidth - overlap)); }
int PageGrid::PageTop(int row) const { return CInt(gridTop + row * (tileHeight - overlap)); }

std::optional<PageGrid> ComputePageGrid(const PageGridInputs& in) {
  if (!std::isfinite(in.PageScale) || in.PageScale <= 0) return std::nullopt;
  if (in.page_w <= 0 || in.page_h <= 0 || in.page_hrez <= 0 || in.page_vrez <= 0 || in.MapRez <= 0)
    return std::nullopt;

  PageGrid g;
  g.dotsPerPoint = in.page_vrez / 72.0;
  // With a header, half an inch of vertical dots is kept for the band, and the tile's height loses
  // that much.
  g.headerHeight = in.TileHeader ? CInt(in.page_vrez / 2.0) : 0;
  g.inverseScale = 1.0 / in.PageScale;
  // The page's inches times MapRez give chart pixels at scale 1, and dividing by PageScale gives
  // them at the print scale.
  const double tw = (double(in.page_w) / in.page_hrez) * in.MapRez * g.inverseScale;
  const double th = (double(in.page_h - g.headerHeight) / in.page_vrez) * in.MapRez * g.inverseScale;
  // The overlap is TileOverlap percent of the page width at scale 1, and overlap rescales it to
  // the print scale.
  const double of = (in.TileOverlap * (double(in.page_w) / in.page_hrez)) * in.MapRez / 100;
  if (!InRange(tw) || !InRange(th) || !InRange(of)) return std::nullopt;
  g.tileWidth = CInt(tw);
  g.tileHeight = CInt(th);
  g.overlapFull = CInt(of);
  g.overlap = g.overlapFull * g.inverseScale;
  // Pages must advance, or the grid never ends.
  if (!std::isfinite(g.overlap) || !(g.tileWidth > g.overlap) || !(g.tileHeight > g.overlap)) return std::nullopt;

  // Snapped to whole pages when within 0.08 x print scale of a whole number of advances.
  const auto snap = [&g](int area, int tile, int* snapped) {
    const double a = std::abs(double(area));
    // q counts page advances. With tile 1000, overlap 100, area 2750 and scale 1, q = 2650/900 ≈
    // 2.944, which is within 0.08 of 3, so the area snaps to 3·900+100 = 2800.
    const double q = (a - g.overlap) / (tile - g.overlap);
    const int n = Numbers::Round(q);
    if (std::abs(q - n) < 0.08 / g.inverseScale && tile < a) {
      const double v = n * (tile - g.overlap) + g.overlap;
      if (!InRange(v)) return false;
      *snapped = CInt(v);
    } else {
      *snapped = area;
    }
    return true;
  };
  if (!snap(in.PrintAreaWidth, g.tileWidth, &g.snappedWidth)) return std::nullopt;
  if (!snap(in.PrintAreaHeight, g.tileHeight, &g.snappedHeight)) return std::nullopt;

  // An area dragged leftwards or upwards keeps its starting corner as the far edge.
  const auto origin = [](int start, int stored, int snapped, double* lead, double* size) {
    // A negative stored width or height marks a drag towards the origin, so the start lies on the
    // far edge.
    if (stored < 0) {
      *size = std::abs(double(snapped));
      *lead = start - *size;
    } else {
      *lead = start;
      *size = snapped;
    }
  };
  origin(in.PrintAreaLeft, in.PrintAreaWidth, g.snappedWidth, &g.gridLeft, &g.gridWidth);
  origin(in.PrintAreaTop, in.PrintAreaHeight, g.snappedHeight, &g.gridTop, &g.gridHeight);
  if (!InRange(g.gridLeft) || !InRange(g.gridTop) || !InRange(g.gridLeft + g.gridWidth) ||
      !InRange(g.gridTop + g.gridHeight))
    return std::nullopt;

  const auto count = [&g](double size, int tile, int* n) {
    // An area smaller than one tile still prints on one page. Otherwise the area of 2800 gives c =
    // 2700/900 = 3, taken through RoundUp.
    if (size < tile) {
      *n = 1;
      return true;
    }
    const double c = (size - g.overlap) / (tile - g.overlap);
    if (!InRange(c) || c >= kIntMax) return false;
    *n = Global_vars::RoundUp(c);
    return true;
  };
  if (!count(g.gridWidth, g.tileWidth, &g.columns) || !count(g.gridHeight, g.tileHeight, &g.rows))
    return std::nullopt;
  // The product is taken in 64 bits, so a count that would overflow int is caught rather than
  // wrapped.
  if (std::int64_t(g.columns) * g.rows > std::numeric_limits<int>::max()) return std::nullopt;
  // The last page's corner, and its far edge, must be chart positions too.
  if (!InRange(g.gridLeft + double(g.columns) * (g.tileWidth - g.overlap) + g.tileWidth) ||
      !InRange(g.gridTop + double(g.rows) * (g.tileHeight - g.overlap) + g.tileHeight))
    return std::nullopt;
  return g;
}

PreviewDrawing PreviewLines(const PageGrid& g, double sf, int dX, int dY) {
  PreviewDrawing d;
  const auto cx = [&](double x) { return CInt((x - dX) * sf); };
  const auto cy = [&](double y) { return CInt((y - dY) * sf); };
  d.outline = {cx(g.gridLeft), cy(g.gridTop), CInt(g.gridWidth * sf), CInt(g.gridHeight * sf)};

  // No preview needs more seams than a screen has pixels; a damaged document's area may ask
  // for billions.
  constexpr int kMostSeams = 1 << 15;
  const int top = cy(g.gridTop), bottom = cy(g.gridTop + g.gridHeight);
  for (int i = 1; i <= kMostSeams; ++i) {
    // far is page i's far edge, i tiles less i−1 overlaps. x1 draws that edge and x2 draws page
    // i+1's start, so the two lines bound the shared band. With the grid above, the seams fall at
    // 1000/900 and 1900/1800, and the loop stops at i = 3 because 2800 is not below the width.
    const double far = double(i) * g.tileWidth - (double(i - 1) * g.overlapFull) * g.inverseScale;
    if (!(far < g.gridWidth)) break;
    const int x1 = cx(g.gridLeft + double(i) * g.tileWidth - (double(i - 1) * g.overlapFull) * g.inverseScale);
    const int x2 = cx(g.gridLeft + i * (g.tileWidth - g.overlap));
    d.lines.emplace_back(x1, top, x1, bottom);
    d.lines.emplace_back(x2, top, x2, bottom);
  }
  const int left = cx(g.gridLeft), right = cx(g.gridLeft + g.gridWidth);
  for (int j = 1; j <= kMostSeams; ++j) {
    const double far = double(j) * g.tileHeight - (double(j - 1) * g.overlapFull) * g.inverseScale;
    if (!(far < g.gridHeight)) break;
    const int y1 = cy(g.gridTop + double(j) * g.tileHeight - (double(j - 1) * g.overlapFull) * g.inverseScale);
    const int y2 = cy(g.gridTop + j * (g.tileHeight - g.overlap));
    d.lines.emplace_back(left, y1, right, y1);
    d.lines.emplace_back(left, y2, right, y2);
  }
  return d;
}
