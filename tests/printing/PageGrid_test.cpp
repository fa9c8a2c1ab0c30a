// The page grid and its preview lines, away from any window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "printing/PageGrid.h"

namespace {

// Letter at 72 dpi with 18-point margins, a 150-dpi chart, 10 % overlap, headers on.
PageGridInputs Letter72() {
  PageGridInputs in;
  in.page_w = 576;
  in.page_h = 756;
  in.page_hrez = in.page_vrez = 72;
  in.MapRez = 150;
  in.PageScale = 1.0;
  in.TileHeader = true;
  in.TileOverlap = 10;
  in.PrintAreaLeft = 1000;
  in.PrintAreaTop = 500;
  in.PrintAreaWidth = 1000;
  in.PrintAreaHeight = 1000;
  return in;
}

}  // namespace

TEST(PageGrid, FromThePageAndThePrintSettings) {
  const auto g = ComputePageGrid(Letter72());
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->dotsPerPoint, 1.0);
  EXPECT_EQ(g->headerHeight, 36);
  EXPECT_EQ(g->tileWidth, 1200);
  EXPECT_EQ(g->tileHeight, 1500);
  EXPECT_EQ(g->overlapFull, 120);
  EXPECT_DOUBLE_EQ(g->overlap, 120.0);

  PageGridInputs off = Letter72();
  off.TileHeader = false;
  EXPECT_EQ(ComputePageGrid(off)->headerHeight, 0);
  EXPECT_EQ(ComputePageGrid(off)->tileHeight, 1575);

  PageGridInputs half = Letter72();
  half.PageScale = 0.5;
  half.PrintAreaWidth = 2300;
  const auto h = ComputePageGrid(half);
  EXPECT_EQ(h->tileWidth, 2400);
  EXPECT_EQ(h->tileHeight, 3000);
  EXPECT_DOUBLE_EQ(h->overlap, 240.0);
  EXPECT_EQ(h->columns, 1) << "a snap tolerance of 0.04 leaves 2300 alone";
  EXPECT_DOUBLE_EQ(h->gridWidth, 2300);
}

// A printer whose dots are not square: the width goes by the horizontal resolution, the height,
// the header and the point by the vertical one.
TEST(PageGrid, EachAxisByItsOwnResolution) {
  PageGridInputs in = Letter72();
  in.page_vrez = 144;
  in.page_h = 1512;  // 10.5 inches
  const auto g = ComputePageGrid(in);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->dotsPerPoint, 2.0);
  EXPECT_EQ(g->headerHeight, 72) << "half an inch";
  EXPECT_EQ(g->tileWidth, 1200);
  EXPECT_EQ(g->tileHeight, 1500);
  EXPECT_EQ(g->overlapFull, 120) << "a tenth of the page's width";
}

// Each axis is snapped to whole pages when close, by its own tile, at the print scale's
// tolerance (0.08 of an advance at 1.0, 0.04 at 0.5, 0.16 at 2.0), and only when the area is
// wider than one tile; an area dragged leftwards or upwards keeps its start as its far edge.
TEST(PageGrid, SnapsEachAxisToWholePagesWhenClose) {
  struct Case {
    const char* what;
    double scale;
    int left, top, width, height;
    double gridLeft, gridTop, gridWidth, gridHeight;
    int columns, rows;
    int lastLeft, lastTop;  // the last column's and the last row's corner
  } cases[] = {
      {"just over two pages wide", 1, 1000, 500, 2300, 1000, 1000, 500, 2280, 1000, 2, 1, 2080, 500},
      {"just under: grows", 1, 1000, 500, 2200, 1000, 1000, 500, 2280, 1000, 2, 1, 2080, 500},
      {"not close: kept, a third column", 1, 1000, 500, 2500, 1000, 1000, 500, 2500, 1000, 3, 1, 3160, 500},
      {"a pixel over one tile", 1, 1000, 500, 1201, 1000, 1000, 500, 1200, 1000, 1, 1, 1000, 500},
      {"one tile exactly", 1, 1000, 500, 1200, 1000, 1000, 500, 1200, 1000, 1, 1, 1000, 500},
      {"narrower than a tile, far from one", 1, 1000, 500, 1000, 1000, 1000, 500, 1000, 1000, 1, 1, 1000, 500},
      {"narrower than a tile, close to one: kept", 1, 1000, 500, 1150, 1000, 1000, 500, 1150, 1000, 1, 1, 1000, 500},
      {"dragged leftwards", 1, 5000, 500, -2300, 1000, 2720, 500, 2280, 1000, 2, 1, 3800, 500},
      {"dragged leftwards, not close", 1, 5000, 500, -2500, 1000, 2500, 500, 2500, 1000, 3, 1, 4660, 500},
      {"just over two pages high", 1, 1000, 500, 1000, 2900, 1000, 500, 1000, 2880, 1, 2, 1000, 1880},
      {"just under two pages high: grows", 1, 1000, 500, 1000, 2800, 1000, 500, 1000, 2880, 1, 2, 1000, 1880},
      {"not close: kept, a third row", 1, 1000, 500, 1000, 3200, 1000, 500, 1000, 3200, 1, 3, 1000, 3260},
      {"lower than a tile, close to one: kept", 1, 1000, 500, 1000, 1450, 1000, 500, 1000, 1450, 1, 1, 1000, 500},
      {"dragged upwards", 1, 1000, 4000, 1000, -2900, 1000, 1120, 1000, 2880, 1, 2, 1000, 2500},
      {"dragged leftwards and upwards", 1, 5000, 4000, -2300, -2900, 2720, 1120, 2280, 2880, 2, 2, 3800, 2500},
      {"dragged rightwards and upwards", 1, 1000, 4000, 2500, -3200, 1000, 800, 2500, 3200, 3, 3, 3160, 3560},
      // At half scale tiles of 2400 x 3000 and an overlap of 240: 2.05 advances are not close.
      {"half scale, 2.05 pages wide", 0.5, 1000, 500, 4668, 1000, 1000, 500, 4668, 1000, 3, 1, 5320, 500},
      {"half scale, 2.05 pages high", 0.5, 1000, 500, 1000, 5898, 1000, 500, 1000, 5898, 1, 3, 1000, 6020},
      {"half scale, two pages each way", 0.5, 1000, 500, 4560, 5760, 1000, 500, 4560, 5760, 2, 2, 3160, 3260},
      // At double scale tiles of 600 x 750 and an overlap of 60: 2.1 advances are close.
      {"double scale, 2.1 pages wide", 2, 1000, 500, 1194, 1000, 1000, 500, 1140, 1000, 2, 2, 1540, 1190},
      {"double scale, 2.1 pages high", 2, 1000, 500, 500, 1509, 1000, 500, 500, 1440, 1, 2, 1000, 1190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageGridInputs in = Letter72();
    in.PageScale = c.scale;
    in.PrintAreaLeft = c.left;
    in.PrintAreaTop = c.top;
    in.PrintAreaWidth = c.width;
    in.PrintAreaHeight = c.height;
    const auto g = ComputePageGrid(in);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->gridLeft, c.gridLeft);
    EXPECT_DOUBLE_EQ(g->gridTop, c.gridTop);
    EXPECT_DOUBLE_EQ(g->gridWidth, c.gridWidth);
    EXPECT_DOUBLE_EQ(g->gridHeight, c.gridHeight);
    EXPECT_EQ(g->columns, c.columns);
    EXPECT_EQ(g->rows, c.rows);
    EXPECT_EQ(g->PageLeft(g->columns - 1), c.lastLeft);
    EXPECT_EQ(g->PageTop(g->rows - 1), c.lastTop);
  }
}

TEST(PageGrid, PagesAdvanceByTheTileLessTheOverlap) {
  PageGridInputs in = Letter72();
  in.PrintAreaWidth = 2500;
  in.PrintAreaHeight = 2880;
  const auto g = ComputePageGrid(in);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->columns, 3);
  EXPECT_EQ(g->rows, 2);
  EXPECT_EQ(g->PageLeft(0), 1000);
  EXPECT_EQ(g->PageLeft(1), 2080);
  EXPECT_EQ(g->PageLeft(2), 3160);
  EXPECT_EQ(g->PageTop(1), 1880);

  in.TileOverlap = 0;
  in.PrintAreaWidth = 2500;
  const auto z = ComputePageGrid(in);
  EXPECT_DOUBLE_EQ(z->overlap, 0);
  EXPECT_EQ(z->columns, 3) << "the smallest whole number not below 2500 / 1200";
}

TEST(PageGrid, NothingForInputsThatCannotBeCut) {
  struct Case {
    const char* what;
    void (*change)(PageGridInputs&);
  } cases[] = {
      {"scale 0", [](PageGridInputs& in) { in.PageScale = 0; }},
      {"scale -0.5", [](PageGridInputs& in) { in.PageScale = -0.5; }},
      {"scale NaN", [](PageGridInputs& in) { in.PageScale = std::numeric_limits<double>::quiet_NaN(); }},
      {"scale infinite", [](PageGridInputs& in) { in.PageScale = std::numeric_limits<double>::infinity(); }},
      {"tiny scale", [](PageGridInputs& in) { in.PageScale = 1e-300; }},
      {"page width 0", [](PageGridInputs& in) { in.page_w = 0; }},
      {"page height 0", [](PageGridInputs& in) { in.page_h = 0; }},
      {"resolution 0", [](PageGridInputs& in) { in.page_hrez = 0; }},
      {"chart resolution 0", [](PageGridInputs& in) { in.MapRez = 0; }},
      {"no page below the header", [](PageGridInputs& in) { in.page_h = 36; }},
      {"overlap 100 %", [](PageGridInputs& in) { in.TileOverlap = 100; }},
      {"more pages than an Integer counts",
       [](PageGridInputs& in) {
         in.PageScale = 1200;  // one chart pixel a tile
         in.TileOverlap = 0;
         in.PrintAreaLeft = -2000000000;
         in.PrintAreaWidth = 2000000000;
         in.PrintAreaHeight = 2000000000;
       }},
      {"an area past the Integer range",
       [](PageGridInputs& in) {
         in.PrintAreaLeft = 2147483000;
         in.PrintAreaWidth = 2147483000;
       }},
      {"the last column's far edge past the Integer range",
       [](PageGridInputs& in) { in.PrintAreaLeft = std::numeric_limits<int>::max() - 2000; }},
      {"the last row's far edge past the Integer range",
       [](PageGridInputs& in) { in.PrintAreaTop = std::numeric_limits<int>::max() - 2000; }},
  };
  for (const Case& c : cases) {
    PageGridInputs in = Letter72();
    c.change(in);
    EXPECT_FALSE(ComputePageGrid(in)) << c.what;
  }
}

TEST(PreviewLines, OutlineAndSeamPairsOnTheCanvas) {
  PageGridInputs in = Letter72();
  in.PrintAreaWidth = 2280;
  in.PrintAreaHeight = 2880;
  const auto g = ComputePageGrid(in);
  ASSERT_TRUE(g);
  const PreviewDrawing d = PreviewLines(*g, 0.5, 800, 300);
  EXPECT_EQ(d.outline, (PreviewDrawing::Outline{100, 100, 1140, 1440}));
  ASSERT_EQ(d.lines.size(), 4u);
  EXPECT_EQ(d.lines[0], QLine(700, 100, 700, 1540));  // right edge of column 0
  EXPECT_EQ(d.lines[1], QLine(640, 100, 640, 1540));  // left edge of column 1
  EXPECT_EQ(d.lines[2], QLine(100, 850, 1240, 850));
  EXPECT_EQ(d.lines[3], QLine(100, 790, 1240, 790));

  in.PrintAreaWidth = 2500;
  const PreviewDrawing wide = PreviewLines(*ComputePageGrid(in), 0.5, 800, 300);
  EXPECT_EQ(wide.outline.w, 1250);
  ASSERT_EQ(wide.lines.size(), 6u);
  EXPECT_EQ(wide.lines[2].x1(), 1240);
  EXPECT_EQ(wide.lines[3].x1(), 1180);
}

// At half scale the seam pairs lie an overlap of the scale apart (240 chart pixels, its full-size
// 120 doubled): three pages each way, the second seam of each axis as far from the first as a
// page advances.
TEST(PreviewLines, AtHalfScaleTheOverlapIsTheScales) {
  PageGridInputs in = Letter72();
  in.PageScale = 0.5;
  in.PrintAreaWidth = 6720;
  in.PrintAreaHeight = 8520;
  const auto g = ComputePageGrid(in);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->columns, 3);
  ASSERT_EQ(g->rows, 3);
  const PreviewDrawing d = PreviewLines(*g, 0.25, 200, 100);
  EXPECT_EQ(d.outline, (PreviewDrawing::Outline{200, 100, 1680, 2130}));
  const std::vector<QLine> want = {
      QLine(800, 100, 800, 2230),   QLine(740, 100, 740, 2230),   // column 0 ends, column 1 begins
      QLine(1340, 100, 1340, 2230), QLine(1280, 100, 1280, 2230), // column 1 ends, column 2 begins
      QLine(200, 850, 1880, 850),   QLine(200, 790, 1880, 790),   // row 0 ends, row 1 begins
      QLine(200, 1540, 1880, 1540), QLine(200, 1480, 1880, 1480), // row 1 ends, row 2 begins
  };
  EXPECT_EQ(d.lines, want);
}

TEST(PreviewLines, SeamsOnlyBetweenPages) {
  struct Case {
    const char* what;
    int overlap, width, height;
    size_t lines;
  } cases[] = {
      {"no overlap: the pair coincides", 0, 2400, 1000, 2},
      {"narrower than a tile", 10, 1000, 1000, 0},
      {"one tile exactly", 10, 1200, 1500, 0},
      {"empty area", 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PageGridInputs in = Letter72();
    in.TileOverlap = c.overlap;
    in.PrintAreaWidth = c.width;
    in.PrintAreaHeight = c.height;
    const auto g = ComputePageGrid(in);
    ASSERT_TRUE(g) << c.what;
    const PreviewDrawing d = PreviewLines(*g, 1.0, 0, 0);
    ASSERT_EQ(d.lines.size(), c.lines) << c.what;
    if (c.lines == 2) EXPECT_EQ(d.lines[0], d.lines[1]) << c.what;
  }
  PageGridInputs empty = Letter72();
  empty.PrintAreaWidth = empty.PrintAreaHeight = 0;
  EXPECT_EQ(PreviewLines(*ComputePageGrid(empty), 1.0, 0, 0).outline,
            (PreviewDrawing::Outline{1000, 500, 0, 0}));
}
