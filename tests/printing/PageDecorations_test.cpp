// The printed page's header, neighbour arrows and page-number box: where everything goes,
// and what lands on the paper.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "printing/PageDecorations.h"

namespace {

// Letter at 72 dpi with 18-point margins and headers: W 576, P 756, V 72, H 36.
DecorationInputs Page72(int r, int c, int rows = 2, int columns = 2) {
  DecorationInputs in;
  in.W = 576;
  in.P = 756;
  in.V = 72;
  in.H = 36;
  in.s = 1.0;
  in.r = r;
  in.c = c;
  in.rows = rows;
  in.columns = columns;
  in.header = in.arrows = true;
  in.mapFileName = "Monterey_Bay.jpg";
  in.docFileName = "Hollister.tvr";
  in.dateText = "5/1/24";
  in.logoSize = QSize(256, 64);
  return in;
}

using Text = DecorationLayout::Text;
using Label = DecorationLayout::Label;

}  // namespace

TEST(PageHeader, LaidOutAtSeventyTwoDotsPerInch) {
  const DecorationLayout l = LayOutDecorations(Page72(0, 1));
  EXPECT_EQ(l.frame, QRect(0, 0, 576, 36));
  EXPECT_EQ(l.pen, 1);
  EXPECT_EQ(l.textSize, 10);
  EXPECT_EQ(l.logo, QRect(5, 2, 128, 32));
  ASSERT_EQ(l.texts.size(), 4u);
  EXPECT_EQ(l.texts[0], (Text{"Map: Monterey_Bay", 168, 14}));
  EXPECT_EQ(l.texts[1], (Text{"File: Hollister.tvr", 168, 28}));
  EXPECT_EQ(l.texts[2], (Text{"Date: 5/1/24", 440, 14}));
  EXPECT_EQ(l.texts[3], (Text{"Page 2 of 4", 440, 28}));
  EXPECT_EQ(l.boxRect, QRect(540, 0, 36, 36));
  EXPECT_EQ(l.number, (Label{"2", 558, 26, 20.0}));
}

TEST(PageHeader, NarrowPagesShortNamesAndNoLogo) {
  DecorationInputs narrow = Page72(0, 0);
  narrow.W = 439;  // below 440 points: no logo
  DecorationLayout l = LayOutDecorations(narrow);
  EXPECT_FALSE(l.logo);
  EXPECT_EQ(l.texts[0].x, 20);
  EXPECT_EQ(l.texts.size(), 4u);

  narrow.W = 300;  // 300 points or less: no date, no page line
  l = LayOutDecorations(narrow);
  ASSERT_EQ(l.texts.size(), 2u);

  DecorationInputs untitled = Page72(0, 0);
  untitled.docFileName = "Untitled";
  untitled.mapFileName = "abc";  // shorter than an extension
  untitled.logoSize = QSize();   // a logo that did not load
  l = LayOutDecorations(untitled);
  EXPECT_EQ(l.texts[0].text, "Map: ");
  EXPECT_EQ(l.texts[1].text, "File: Untitled");
  EXPECT_FALSE(l.logo);
  EXPECT_EQ(l.texts[0].x, 20);
}

TEST(PageArrows, PointAtTheNeighboursWithTheirNumbers) {
  const DecorationLayout first = LayOutDecorations(Page72(0, 0));
  EXPECT_EQ(first.t, 16);
  EXPECT_EQ(first.d, 22);
  EXPECT_EQ(first.e, 28);
  EXPECT_DOUBLE_EQ(first.m, 396.0);
  ASSERT_EQ(first.arrows.size(), 2u);  // right, down
  EXPECT_EQ(first.arrows[0].points, QPolygon({{576, 424}, {544, 440}, {544, 408}, {576, 424}}));
  EXPECT_EQ(first.arrows[0].label, (Label{"2", 554, 430, 14.0}));
  EXPECT_EQ(first.arrows[1].points, QPolygon({{260, 756}, {244, 724}, {276, 724}, {260, 756}}));
  EXPECT_EQ(first.arrows[1].label, (Label{"3", 260, 740, 14.0}));

  const DecorationLayout fourth = LayOutDecorations(Page72(1, 1));
  ASSERT_EQ(fourth.arrows.size(), 2u);  // up, left
  EXPECT_EQ(fourth.arrows[0].points, QPolygon({{316, 36}, {332, 68}, {300, 68}, {316, 36}}));
  EXPECT_EQ(fourth.arrows[0].label, (Label{"2", 316, 63, 14.0}));
  EXPECT_EQ(fourth.arrows[1].points, QPolygon({{0, 368}, {32, 352}, {32, 384}, {0, 368}}));
  EXPECT_EQ(fourth.arrows[1].label, (Label{"3", 22, 374, 14.0}));
  EXPECT_EQ(fourth.texts[3].text, "Page 4 of 4");

  const DecorationLayout fifth = LayOutDecorations(Page72(1, 1, 2, 3));
  ASSERT_EQ(fifth.arrows.size(), 3u);
  EXPECT_EQ(fifth.arrows[0].label.text, "2");  // up
  EXPECT_EQ(fifth.arrows[1].label.text, "6");  // right
  EXPECT_EQ(fifth.arrows[2].label.text, "4");  // left

  const DecorationLayout single = LayOutDecorations(Page72(0, 0, 1, 1));
  EXPECT_TRUE(single.arrows.empty());
  EXPECT_EQ(single.number.text, "1");
  EXPECT_EQ(single.texts[3].text, "Page 1 of 1");

  DecorationInputs noHeader = Page72(1, 0);
  noHeader.header = false;
  noHeader.H = 0;
  const DecorationLayout bare = LayOutDecorations(noHeader);
  EXPECT_TRUE(bare.texts.empty());
  EXPECT_EQ(bare.arrows[0].points.first(), QPoint(316, 0)) << "the up arrow touches the page's top";

  // The number box comes with the header or the arrows, either of them.
  for (const bool header : {false, true})
    for (const bool arrows : {false, true}) {
      DecorationInputs in = Page72(1, 0);
      in.header = header;
      in.arrows = arrows;
      in.H = header ? 36 : 0;
      const DecorationLayout l = LayOutDecorations(in);
      EXPECT_EQ(l.box, header || arrows) << "header " << header << ", arrows " << arrows;
      EXPECT_EQ(l.arrows.size(), arrows ? 2u : 0u) << "header " << header << ", arrows " << arrows;
    }
}

namespace {
// The arrows of a layout as "up 2, right 6": the side each points to, known by its apex (the
// top below the header, the right edge, the bottom, the left edge), and the page it names.
std::string ArrowsOf(const DecorationLayout& l, const DecorationInputs& in) {
  std::string out;
  for (const DecorationLayout::Arrow& a : l.arrows) {
    const QPoint apex = a.points.first();
    const char* side = apex.y() == in.H ? "up" : apex.x() == in.W ? "right" : apex.y() == in.P ? "down"
                       : apex.x() == 0  ? "left" : "?";
    out += (out.empty() ? "" : ", ") + std::string(side) + " " + a.label.text.toStdString();
  }
  return out;
}
}  // namespace

// Every page of a row of three, a column of three, and first, middle and last rows and columns
// of a grid three rows high and four columns wide: an arrow on each side that has a neighbour,
// naming it, and the page's own number in the header and the box.
TEST(PageArrows, EachPageOfAGridAlongOneAxisAndBoth) {
  struct Case {
    int rows, columns, r, c;
    const char* arrows;
    int n;
  } cases[] = {
      {1, 3, 0, 0, "right 2", 1},
      {1, 3, 0, 1, "right 3, left 1", 2},
      {1, 3, 0, 2, "left 2", 3},
      {3, 1, 0, 0, "down 2", 1},
      {3, 1, 1, 0, "up 1, down 3", 2},
      {3, 1, 2, 0, "up 2", 3},
      {3, 4, 0, 0, "right 2, down 5", 1},
      {3, 4, 0, 2, "right 4, down 7, left 2", 3},
      {3, 4, 0, 3, "down 8, left 3", 4},
      {3, 4, 1, 0, "up 1, right 6, down 9", 5},
      {3, 4, 1, 2, "up 3, right 8, down 11, left 6", 7},
      {3, 4, 1, 3, "up 4, down 12, left 7", 8},
      {3, 4, 2, 0, "up 5, right 10", 9},
      {3, 4, 2, 1, "up 6, right 11, left 9", 10},
      {3, 4, 2, 3, "up 8, left 11", 12},
  };
  for (const Case& c : cases) {
    const DecorationInputs in = Page72(c.r, c.c, c.rows, c.columns);
    const DecorationLayout l = LayOutDecorations(in);
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << ", row " << c.r << ", column " << c.c);
    EXPECT_EQ(ArrowsOf(l, in), c.arrows);
    EXPECT_EQ(l.n, c.n);
    EXPECT_EQ(l.number.text, QString::number(c.n));
    ASSERT_EQ(l.texts.size(), 4u);
    EXPECT_EQ(l.texts[3].text, QStringLiteral("Page %1 of %2").arg(c.n).arg(c.rows * c.columns));
  }
}

// The logo needs a page 440 points wide and the date and page lines one wider than 300 points,
// counted in points at every resolution.
TEST(PageHeader, TheLogoAndTheRightLinesGoByPointsAtThreeHundredDotsPerInch) {
  struct Case {
    int W;
    bool logo;
    size_t texts;
  } cases[] = {{2400, true, 4}, {1800, false, 4}, {1200, false, 2}};  // 576, 432 and 288 points
  for (const Case& c : cases) {
    DecorationInputs in = Page72(0, 0);
    in.W = c.W;
    in.P = 3150;
    in.V = 300;
    in.s = 300 / 72.0;
    in.H = 150;
    const DecorationLayout l = LayOutDecorations(in);
    EXPECT_EQ(l.logo.has_value(), c.logo) << c.W;
    EXPECT_EQ(l.texts.size(), c.texts) << c.W;
  }
}

TEST(PageArrows, ThreeHundredDotsPerInch) {
  DecorationInputs in = Page72(0, 0);
  in.W = 2400;
  in.P = 3150;
  in.V = 300;
  in.s = 300 / 72.0;
  in.H = 150;
  const DecorationLayout l = LayOutDecorations(in);
  EXPECT_EQ(l.pen, 4);
  EXPECT_EQ(l.textSize, 41);
  EXPECT_EQ(l.t, 66);
  EXPECT_EQ(l.d, 91);
  EXPECT_EQ(l.e, 28) << "W / (20 s), not W / 20";
  EXPECT_EQ(l.boxRect, QRect(2250, 0, 150, 150));
}

TEST(PageDecorationsDrawn, FrameArrowFillAndBoxOnThePaper) {
  QImage page(576, 756, QImage::Format_RGB32);
  page.fill(Qt::white);
  QImage logo(256, 64, QImage::Format_RGB32);
  logo.fill(QColor(0, 200, 0));
  {
    QPainter p(&page);
    DrawDecorations(p, LayOutDecorations(Page72(0, 0)), logo);
  }
  EXPECT_EQ(page.pixel(200, 0), qRgb(0, 0, 0)) << "the header frame";
  EXPECT_EQ(page.pixel(100, 35), qRgb(0, 0, 0));
  EXPECT_EQ(page.pixel(60, 20), qRgb(0, 200, 0)) << "the logo";
  EXPECT_EQ(page.pixel(565, 12), qRgb(0, 0, 0)) << "the box, away from its number";
  EXPECT_EQ(page.pixel(570, 424), qRgb(220, 220, 255)) << "the right arrow's fill";
  EXPECT_EQ(page.pixel(566, 424), qRgb(220, 220, 255));
  EXPECT_EQ(page.pixel(300, 100), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(316, 50), qRgb(255, 255, 255)) << "no up arrow on the first row";
}
