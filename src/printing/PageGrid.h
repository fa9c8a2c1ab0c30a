#pragma once
// The print area cut into overlapping pages at the print scale: the tile a page covers,
// the overlap, the area snapped to whole pages, the grid's origin, columns and rows, and
// each page's place on the chart. Shared by the print job and the preview on the canvas.
#include <QLine>
#include <optional>
#include <vector>

struct PageGridInputs {
  int page_w = 0, page_h = 0;        // printable page, printer dots
  int page_hrez = 0, page_vrez = 0;  // dots per inch
  int MapRez = 0;                    // chart pixels per inch of the paper chart
  double PageScale = 1.0;
  bool TileHeader = false;
  int TileOverlap = 0;  // percent of the page width
  int PrintAreaLeft = 0, PrintAreaTop = 0;
  int PrintAreaWidth = 0, PrintAreaHeight = 0;  // signed
  static PageGridInputs FromGlobals();
};

struct PageGrid {
  double dotsPerPoint = 0;
  int headerHeight = 0;  // printer dots
  double inverseScale = 0;
  int tileWidth = 0, tileHeight = 0;  // chart pixels
  int overlapFull = 0;                // chart pixels at print scale 1.0
  double overlap = 0;                 // chart pixels at the print scale
  int snappedWidth = 0, snappedHeight = 0;
  double gridLeft = 0, gridTop = 0, gridWidth = 0, gridHeight = 0;
  int columns = 1, rows = 1;

  int PageLeft(int column) const;
  int PageTop(int row) const;
  int Pages() const { return columns * rows; }
};

// Nothing when the inputs cannot be cut into pages: a print scale that is not a positive
// number, a page size, resolution or chart resolution of 0 or below, a tile no larger than
// the overlap, or values past the Integer range.
std::optional<PageGrid> ComputePageGrid(const PageGridInputs& in);

// The preview of a grid on the canvas at a zoom and scroll offset: the outline (w x h pixels
// covered) and, for every seam between pages, the pair of lines bounding the overlap band.
struct PreviewDrawing {
  struct Outline {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Outline&) const = default;
  } outline;
  std::vector<QLine> lines;  // column seams first, then row seams
};
PreviewDrawing PreviewLines(const PageGrid& grid, double scale_factor, int dX, int dY);
