#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "waypoints/LabelPatch.h"

namespace {

LabelPatchInput Input(int x, int y, int BW, int BH, int TX, int TY) {
  LabelPatchInput in;
  in.x = x;
  in.y = y;
  in.s = 14;
  in.metrics = WPTextMetrics::Label();
  in.layout.WPBoxWidth = BW;
  in.layout.WPBoxHeight = BH;
  in.layout.WPTextX = TX;
  in.layout.WPTextY = TY;
  return in;
}

// A box 60 x 40 whose centre lies 60 right of the waypoint, with a short title: the patch
// is 90 x 40, the waypoint at (0, 20), the box from x 30 to 90; the glyph sits near (60, 25).
LabelPatchInput Probe(int frame, PatchTarget target = PatchTarget::Map) {
  LabelPatchInput in = Input(500, 300, 60, 40, 60, 0);
  in.layout.WPTextWidth = 10;
  in.layout.WPTextHeight = 10;
  in.line[1] = "A";
  in.F = frame;
  in.target = target;
  in.boxColor = QColor(0x38, 0xB7, 0xCD);
  in.textColor = QColor(200, 0, 0);
  return in;
}

int MaskAt(const LabelPatch& p, int x, int y) { return qGray(p.Patch.mask.pixel(x, y)); }
QRgb PictureAt(const LabelPatch& p, int x, int y) { return p.Patch.image.pixel(x, y) | 0xff000000u; }

}  // namespace

TEST(LabelPatch, PatchReachesFromTheBoxToTheWaypoint) {
  struct Case {
    LabelPatchInput in;
    int left, top, w, h, Tx, Ty, px, py;
  };
  const Case cases[] = {
      {Input(100, 200, 60, 30, 50, 40), 100, 200, 80, 55, 50, 40, 0, 0},       // right of and below
      {Input(100, 200, 60, 30, -50, -40), 20, 145, 80, 55, 30, 15, 80, 55},    // left of and above
      {Input(100, 200, 60, 30, 5, -3), 75, 182, 60, 30, 30, 15, 25, 18},       // over the waypoint
      {Input(100, 200, 61, 30, -10, 0), 59, 185, 61, 30, 30, 15, 40, 15},      // half pixels truncate
      {Input(0, 0, 61, 30, -10, 0), -40, -15, 61, 30, 30, 15, 40, 15},         // the preview's offset
  };
  for (const Case& c : cases) {
    const LabelPatchGeometry g = LabelPatchLayout(c.in);
    EXPECT_EQ(g.WPBoxLeft, c.left);
    EXPECT_EQ(g.WPBoxTop, c.top);
    EXPECT_EQ(g.width, c.w);
    EXPECT_EQ(g.height, c.h);
    EXPECT_EQ(g.Tx, c.Tx);
    EXPECT_EQ(g.Ty, c.Ty);
    EXPECT_EQ(g.P, QPoint(c.px, c.py));
  }
}

TEST(LabelPatch, BaselinesStepByTheLineSize) {
  LabelPatchInput in = Input(0, 0, 100, 50, 0, 0);  // box over the waypoint: Ty 25
  in.s = 13.5;
  in.layout.WPTextWidth = 90;
  in.layout.WPTextHeight = 40;  // top of the text block: 25 - 20 = 5
  in.line[1] = "Castle";
  in.line[2] = "1234 ft";
  in.line[3] = "Lat";
  LabelPatchGeometry g = LabelPatchLayout(in);
  EXPECT_EQ(g.boldSize, 13);
  EXPECT_EQ(g.plainSize, 12);
  EXPECT_EQ(g.h, 6);
  ASSERT_EQ(g.runs.size(), 3u);
  EXPECT_EQ(g.runs[0].at, QPoint(5, 5 + 13));
  EXPECT_TRUE(g.runs[0].bold);
  EXPECT_EQ(g.runs[1].at.y(), 5 + 27);
  EXPECT_EQ(g.runs[2].at.y(), 5 + 41);

  // An empty first line: line 2's baseline is its size below the top, or its step when apart.
  in.s = 14;
  in.line = {QString(), QString(), "1234 ft", QString(), QString(), QString()};
  in.layout.Combine = true;
  g = LabelPatchLayout(in);
  ASSERT_EQ(g.runs.size(), 1u);
  EXPECT_EQ(g.runs[0].at, QPoint(5, 5 + 12));
  in.layout.Combine = false;
  EXPECT_EQ(LabelPatchLayout(in).runs[0].at.y(), 5 + 15);

  // Combined: line 2 behind line 1's estimated width, on its baseline.
  in.line[1] = "Castle";
  in.layout.Combine = true;
  g = LabelPatchLayout(in);
  ASSERT_EQ(g.runs.size(), 2u);
  EXPECT_EQ(g.runs[1].at, QPoint(int(5 + 14 * 0.59 * 6), g.runs[0].at.y()));
}

TEST(LabelPatch, FramesOnPictureAndMask) {
  const QColor box(0x38, 0xB7, 0xCD), text(200, 0, 0);
  // (40, 20) inside the box, (31, 10) on the inset box's border, (15, 20) between the box
  // and the waypoint, on the callouts and the leader.
  struct Case { int frame; PatchTarget target; int inside, border, outside; QRgb picInside; };
  const Case cases[] = {
      {0, PatchTarget::Map, 255, 255, 255, 0},
      {1, PatchTarget::Map, 0, 0, 255, box.rgb()},
      {2, PatchTarget::Map, 100, 100, 255, box.rgb()},
      {3, PatchTarget::Map, 0, 0, 0, box.rgb()},
      {4, PatchTarget::Map, 100, 100, 100, box.rgb()},
      {5, PatchTarget::Map, 0, 255, 0, box.rgb()},  // the mask holds the inset fill only
      {6, PatchTarget::Map, 100, 0, 0, box.rgb()},
      {6, PatchTarget::Preview, 100, 255, 0, box.rgb()},
      {7, PatchTarget::Map, 255, 0, 0, 0},
      {8, PatchTarget::Map, 255, 255, 0, 0},
      {9, PatchTarget::Map, 255, 255, 255, 0},
      {-1, PatchTarget::Map, 255, 255, 255, 0},
  };
  for (const Case& c : cases) {
    const LabelPatch p = MakeLabelPatch(Probe(c.frame, c.target));
    ASSERT_FALSE(p.Patch.IsNull());
    ASSERT_EQ(p.Patch.image.size(), QSize(90, 40));
    ASSERT_EQ(p.Patch.mask.size(), QSize(90, 40));
    EXPECT_EQ(MaskAt(p, 40, 20), c.inside) << c.frame;
    EXPECT_EQ(MaskAt(p, 31, 10), c.border) << c.frame;
    EXPECT_EQ(MaskAt(p, 15, 20), c.outside) << c.frame;
    if (c.picInside) EXPECT_EQ(PictureAt(p, 40, 20), c.picInside) << c.frame;
    // The bordered boxes' border in the text colour; the leader of type 8 in the box colour.
    if (c.frame >= 5 && c.frame <= 7) EXPECT_EQ(PictureAt(p, 31, 10), text.rgb()) << c.frame;
    if (c.frame == 8) EXPECT_EQ(PictureAt(p, 15, 20), box.rgb());
    // Beyond the box, above and below the callouts and the leader, all is clear.
    EXPECT_EQ(MaskAt(p, 15, 5), 255) << c.frame;
    EXPECT_EQ(MaskAt(p, 15, 35), 255) << c.frame;
    // The text is opaque in every type: some glyph pixel is black on the mask, red on the picture.
    bool glyph = false;
    for (int y = 15; y < 30 && !glyph; ++y)
      for (int x = 52; x < 70 && !glyph; ++x)
        glyph = MaskAt(p, x, y) == 0 && PictureAt(p, x, y) == text.rgb();
    EXPECT_TRUE(glyph) << c.frame;
  }
}

TEST(LabelPatch, CalloutTipReachesTheWaypoint) {
  for (int frame : {3, 4}) {
    const LabelPatch p = MakeLabelPatch(Probe(frame));
    const int ink = frame == 3 ? 0 : 100;
    EXPECT_LT(MaskAt(p, 2, 20), 255);         // by the tip
    EXPECT_EQ(MaskAt(p, 10, 20), ink);
    EXPECT_EQ(MaskAt(p, 10, 23), 255);        // the triangle narrows toward the tip
    EXPECT_EQ(MaskAt(p, 28, 22), ink);        // and widens toward the box
  }
}

TEST(LabelPatch, OnlyMapRendersSetTheFrameCount) {
  Global_vars::FrameStyleCount = 10;
  MakeLabelPatch(Probe(0, PatchTarget::Preview));
  EXPECT_EQ(Global_vars::FrameStyleCount, 10);
  MakeLabelPatch(Probe(0, PatchTarget::Map));
  EXPECT_EQ(Global_vars::FrameStyleCount, 9);
}

TEST(LabelPatch, EmptyOrOversizedPatchesAreSkipped) {
  // All layout results 0, as the frame picker may ask: nothing to draw, nothing fails.
  LabelPatchInput none;
  none.F = 3;
  none.line[1] = "A";
  const LabelPatch empty = MakeLabelPatch(none);
  EXPECT_TRUE(empty.Patch.IsNull());
  // A box bigger than any patch can be.
  LabelPatchInput huge = Probe(1);
  huge.layout.WPBoxWidth = 40000;
  huge.layout.WPBoxHeight = 12000;
  EXPECT_TRUE(MakeLabelPatch(huge).Patch.IsNull());
  // A type size that truncates to 0 draws the frame and no text.
  LabelPatchInput tiny = Probe(0);
  tiny.s = 0.5;
  const LabelPatch bare = MakeLabelPatch(tiny);
  ASSERT_FALSE(bare.Patch.IsNull());
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 90; ++x) ink += MaskAt(bare, x, y) != 255;
  EXPECT_EQ(ink, 0);
}
