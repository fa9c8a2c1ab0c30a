// The page grid and its preview lines, away from any window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST(PageGrid, SnapsTheWidthToWholePagesWhenClose) {
  struct Case {
    int left, width;
    double gridLeft, gridWidth;
    int columns;
  } cases[] = {
      {1000, 2300, 1000, 2280, 2},  // just over two pages
      {1000, 2200, 1000, 2280, 2},  // just under: grows
      {1000, 2500, 1000, 2500, 3},  // not close: kept, a third column
      {1000, 1201, 1000, 1200, 1},
      {1000, 1200, 1000, 1200, 1},  // one tile exactly: the size test is strict
      {1000, 1000, 1000, 1000, 1},
      {5000, -2300, 2720, 2280, 2},  // dragged leftwards: the start stays the right edge
      {5000, -2500, 2500, 2500, 3},
  };
  for (const Case& c : cases) {
    PageGridInputs in = Letter72();
    in.PrintAreaLeft = c.left;
    in.PrintAreaWidth = c.width;
    const auto g = ComputePageGrid(in);
    ASSERT_TRUE(g) << c.width;
    EXPECT_DOUBLE_EQ(g->gridLeft, c.gridLeft) << c.width;
    EXPECT_DOUBLE_EQ(g->gridWidth, c.gridWidth) << c.width;
    EXPECT_EQ(g->columns, c.columns) << c.width;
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
