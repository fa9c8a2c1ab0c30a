// The task drawn onto the scaled chart buffer: legs, marks, point boxes, heading
// lines and labels, and the leg figures written into the task table.
#include <gtest/gtest.h>

#include "canvas/ImageView.h"
#include "canvas/LegFigures.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

using namespace Global_vars;

namespace {

const QColor kBackground(255, 255, 255);

struct TaskDraw : ::testing::Test {
  ImageView view;
  int summaryUpdates = 0, summaryRefreshes = 0;
  bool summaryOpen = false;

  void SetUp() override {
    // Each case runs in its own process; this also lets one process run them all.
    turnpoints.Clear();
    FileUnchanged();
    newtask = true;
    TaskMark = TaskMarkHi = MaskedPicture();
    FlightPresets();
    FormatTaskPresets();
    MapRez = 150;
    InchesPerNM = 0.1435;
    scale_factor = 1.0;
    MapScaled = QImage(1200, 1100, QImage::Format_RGB32);
    MapScaled.fill(kBackground);
    Services::TaskSummaryOpen = [this] { return summaryOpen; };
    Services::UpdateTaskList = [this] { ++summaryUpdates; };
    Services::RefreshTaskWindow = [this] { ++summaryRefreshes; };
    FileUnchanged();  // the plan as saved
  }

  static void AddPoint(const QString& x, const QString& y) {
    turnpoints.Append({"P", "", x, y, "1000", "9", "9"});
  }
  static QColor At(int x, int y) { return MapScaled.pixelColor(x, y); }

  // Pixels within the rectangle that are mostly the given colour's hue, for text
  // presence only (never its shape).
  static int CountNear(const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = MapScaled.pixelColor(x, y);
        if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 &&
            std::abs(p.blue() - c.blue()) < 40)
          ++n;
      }
    return n;
  }
};

TEST_F(TaskDraw, NoRowsDrawsAndChangesNothing) {
  newtask = false;
  LastTPX = 11;
  LastTPY = 22;
  TPRowIndex = 3;
  summaryOpen = true;
  const QImage before = MapScaled.copy();
  view.DrawTask();
  EXPECT_EQ(MapScaled, before);
  EXPECT_FALSE(newtask);
  EXPECT_EQ(LastTPX, 11);
  EXPECT_EQ(LastTPY, 22);
  EXPECT_EQ(TPRowIndex, 3);
  EXPECT_EQ(summaryUpdates, 0);
  EXPECT_EQ(summaryRefreshes, 0);
  EXPECT_FALSE(Changed());
  EXPECT_TRUE(TaskMark.IsNull());
}

TEST_F(TaskDraw, OneRowShowsTheStartMarkAndBoxOnly) {
  AddPoint("400", "300");
  view.DrawTask();

  EXPECT_EQ(turnpoints.Cell(0, 5), "0");
  EXPECT_EQ(turnpoints.Cell(0, 6), "0");
  EXPECT_FALSE(newtask);
  EXPECT_EQ(LastTPX, 400);
  EXPECT_EQ(LastTPY, 300);
  EXPECT_EQ(TPRowIndex, 0);
  EXPECT_TRUE(Changed());

  // The mark: a ring of radius 11 to 14 around the point, its centre clear (no line).
  EXPECT_EQ(At(412, 300), TPColor);
  EXPECT_EQ(At(387, 300), TPColor);
  EXPECT_EQ(At(400, 312), TPColor);
  EXPECT_EQ(At(400, 300), kBackground);
  EXPECT_EQ(At(400, 320), kBackground);
  // "Start": a 40 × 17 box centred 40 left of and 20 above the point.
  EXPECT_EQ(At(350, 272), TPColor);
  EXPECT_EQ(At(370, 272), TPColor);
  EXPECT_EQ(At(360, 270), kBackground);
  EXPECT_EQ(At(360, 290), kBackground);
  EXPECT_EQ(At(338, 280), kBackground);
  // Neither a Finish box (below left) nor a TP box (below right).
  EXPECT_EQ(At(360, 312), kBackground);
  EXPECT_EQ(At(433, 312), kBackground);
  // No leg line anywhere.
  EXPECT_EQ(CountNear(MapScaled.rect(), TPLine_color), 0);
}

TEST_F(TaskDraw, TwoRowsShowStartAndFinishWithOneLeg) {
  AddPoint("100", "100");
  AddPoint("500", "400");
  summaryOpen = true;
  view.DrawTask();

  EXPECT_EQ(turnpoints.Cell(0, 5), "0");
  EXPECT_EQ(turnpoints.Cell(0, 6), "0");
  EXPECT_EQ(turnpoints.Cell(1, 5), "23.2");
  EXPECT_EQ(turnpoints.Cell(1, 6), Numbers::Str(23.2 / 70));
  EXPECT_EQ(LastTPX, 500);
  EXPECT_EQ(LastTPY, 400);
  EXPECT_EQ(TPRowIndex, 1);
  EXPECT_EQ(summaryUpdates, 1);
  EXPECT_EQ(summaryRefreshes, 1);

  // The leg line, shifted left by half its thickness: (97, 100) to (497, 400).
  EXPECT_EQ(At(297, 250), TPLine_color);
  EXPECT_EQ(At(197, 175), TPLine_color);
  // Start box above left of the first point, Finish box below left of the last.
  EXPECT_EQ(At(50, 73), TPColor);
  EXPECT_EQ(At(445, 412), TPColor);
  EXPECT_EQ(At(475, 412), TPColor);
  EXPECT_EQ(At(460, 430), kBackground);
  // No TP box.
  EXPECT_EQ(At(533, 412), kBackground);
}

TEST_F(TaskDraw, TurnpointsBetweenGetNumberedBoxes) {
  AddPoint("100", "100");
  AddPoint("500", "100");
  AddPoint("500", "500");
  view.DrawTask();
  // TP:1 box, 35 wide, centred 33 right of and 20 below the turnpoint.
  EXPECT_EQ(At(520, 112), TPColor);
  EXPECT_EQ(At(546, 112), TPColor);
  EXPECT_EQ(At(533, 130), kBackground);
  // Finish below left of the last point.
  EXPECT_EQ(At(445, 512), TPColor);
  EXPECT_EQ(turnpoints.Cell(2, 5), "18.6");
}

TEST_F(TaskDraw, SummaryIsLeftAloneWhileItsSectionsAreClosed) {
  AddPoint("100", "100");
  AddPoint("500", "400");
  summaryOpen = false;
  view.DrawTask();
  EXPECT_EQ(summaryUpdates, 0);
  EXPECT_EQ(summaryRefreshes, 0);
}

TEST_F(TaskDraw, FractionalCellsAreTruncated) {
  AddPoint("120.75", "80.5");
  AddPoint("421", "80");
  view.DrawTask();
  // From (120, 80): 301 px, 14.0 NM (rounding the start to 121 would give 13.9).
  EXPECT_EQ(turnpoints.Cell(1, 5), "14");
  EXPECT_EQ(LastTPX, 421);
  EXPECT_EQ(LastTPY, 80);
  // The start mark is centred on (120, 80).
  EXPECT_EQ(At(132, 80), TPColor);
  EXPECT_EQ(At(120, 92), TPColor);
  EXPECT_EQ(At(120, 67), TPColor);
}

TEST_F(TaskDraw, StartBoxAtHalfZoom) {
  scale_factor = 0.5;
  AddPoint("400", "300");
  view.DrawTask();
  // A 20 × 8.5 box centred at (180, 140): x 170 to 190, y 135.75 to 144.25.
  for (const QPoint& in : {QPoint(172, 136), QPoint(188, 136), QPoint(172, 143), QPoint(188, 143)})
    EXPECT_EQ(At(in.x(), in.y()), TPColor) << in.x() << "," << in.y();
  for (const QPoint& out : {QPoint(168, 140), QPoint(192, 140), QPoint(180, 134), QPoint(180, 145)})
    EXPECT_EQ(At(out.x(), out.y()), kBackground) << out.x() << "," << out.y();
  // The mark at half size, resampled: ring of radius 5.5 to 7 around (200, 150).
  const QColor ring = At(206, 150);
  EXPECT_NEAR(ring.red(), TPColor.red(), 8);
  EXPECT_NEAR(ring.green(), TPColor.green(), 8);
  EXPECT_NEAR(ring.blue(), TPColor.blue(), 8);
  EXPECT_EQ(At(200, 150), kBackground);
}

TEST_F(TaskDraw, MarksFollowTheTaskLook) {
  AddPoint("400", "300");
  view.DrawTask();
  ASSERT_EQ(TaskMark.image.size(), QSize(56, 56));
  ASSERT_EQ(TaskMark.mask.size(), QSize(56, 56));
  EXPECT_EQ(TaskMark.image.pixelColor(0, 0), TPColor);
  EXPECT_EQ(qGray(TaskMark.mask.pixel(0, 0)), 255);
  EXPECT_EQ(qGray(TaskMark.mask.pixel(28, 28)), 255);
  EXPECT_EQ(qGray(TaskMark.mask.pixel(15, 28)), 0);
  EXPECT_EQ(qGray(TaskMark.mask.pixel(18, 28)), 255);  // inside the 3-px ring of t = 6
  EXPECT_EQ(TaskMarkHi.image.pixelColor(30, 30), QColor(40, 255, 255));
  EXPECT_EQ(TaskMarkHi.mask, TaskMark.mask);

  TPLine_thick = 10;
  TPColor = QColor(0, 120, 0);
  view.DrawTask();
  EXPECT_EQ(TaskMark.image.pixelColor(0, 0), QColor(0, 120, 0));
  EXPECT_EQ(qGray(TaskMark.mask.pixel(18, 28)), 0);  // a 5-px ring now
  EXPECT_EQ(qGray(TaskMark.mask.pixel(28, 28)), 255);
  EXPECT_EQ(TaskMarkHi.mask, TaskMark.mask);
}

// Black pixels near a point, for the 2-px heading line.
int DarkAround(int x, int y) {
  int n = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = MapScaled.pixelColor(x + dx, y + dy);
      if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++n;
    }
  return n;
}

TEST_F(TaskDraw, HeadingLineFollowsWindAndSwitch) {
  // Course 3 with 20 kt from 273: heading 346, line 280 px from (1000, 1000) to (932, 728).
  wind_vel = 20;
  wind_dir = 273;
  TPText_color = QColor(0, 160, 0);
  AddPoint("1000", "1000");
  AddPoint("1019", "637");

  view.DrawTask();
  EXPECT_EQ(DarkAround(966, 864), 0) << "no line without Use_Triangle";

  Use_Triangle = true;
  MapScaled.fill(kBackground);
  view.DrawTask();
  EXPECT_GT(DarkAround(966, 864), 0);
  EXPECT_GT(DarkAround(949, 796), 0);
  // Its text stands left of the line's far end.
  const QPoint tp = LegFigures::PointAt(932, 728, 256, 30);
  EXPECT_GT(CountNear(QRect(tp.x() - 60, tp.y() - 100, 120, 200), TPText_color), 0);

  // Without leg texts the line stays, its text goes.
  Show_Leg_label = false;
  MapScaled.fill(kBackground);
  view.DrawTask();
  EXPECT_GT(DarkAround(966, 864), 0);
  EXPECT_EQ(CountNear(MapScaled.rect(), TPText_color), 0);
  EXPECT_EQ(turnpoints.Cell(1, 5), "16.9");
  EXPECT_FALSE(turnpoints.Cell(1, 6).isEmpty());
}

TEST_F(TaskDraw, LegLabelsOnlyAbove14NM) {
  TPText_color = QColor(0, 160, 0);
  AddPoint("100", "300");
  AddPoint("401", "300");  // 14.0 NM
  view.DrawTask();
  EXPECT_EQ(CountNear(MapScaled.rect(), TPText_color), 0);

  turnpoints.SetCell(1, 2, "404");  // 14.1 NM
  view.DrawTask();
  // Distance label above the leg's middle, course label below.
  EXPECT_GT(CountNear(QRect(152, 270, 200, 23), TPText_color), 0);
  EXPECT_GT(CountNear(QRect(152, 308, 200, 20), TPText_color), 0);
  EXPECT_EQ(CountNear(QRect(0, 0, 1200, 260), TPText_color), 0);
}

TEST_F(TaskDraw, LegWithoutGroundSpeedHasNoDuration) {
  // 20 kt of headwind against 40 kt (best glide less circling) on the worked leg,
  // then 45 kt: ground speed 0 and below.
  Use_BestGlide = true;
  Use_Circling = true;
  airspeed = 50;
  wind_dir = 90;
  AddPoint("1000", "800");
  AddPoint("1500", "800");
  TPRowIndex = 1;
  for (int wind : {40, 45}) {
    wind_vel = wind;
    turnpoints.SetCell(1, 6, "9");
    FileUnchanged();
    view.DrawLeg(1000, 800, 1500, 800);
    EXPECT_EQ(turnpoints.Cell(1, 5), "23.2") << wind;
    EXPECT_TRUE(turnpoints.Cell(1, 6).isEmpty()) << wind;
    EXPECT_TRUE(Changed());
  }
  // The summary's sum of durations stays finite.
  EXPECT_EQ(Numbers::Val(turnpoints.Cell(1, 6)), 0.0);
}

TEST_F(TaskDraw, OnlyFiguresThatDifferFromTheRowsMarkThePlan) {
  // The worked leg: 23.2 NM in 23.2 / 70 hours.
  const QString dist = "23.2", dur = Numbers::Str(23.2 / 70);
  struct Case { const char* what; QString dist, dur; bool marked; };
  const Case cases[] = {
      {"the same figures", dist, dur, false},
      {"no figures yet (a plan stored without them)", "", "", false},
      {"another distance", "23.1", dur, true},
      {"another duration", dist, Numbers::Str(23.2 / 60), true},
      {"a duration where the row held none", dist, "", false},
      {"a distance where the row held none", "", dur, false},
      {"another distance where the row held no duration", "23.1", "", true},
      {"another duration where the row held no distance", "", Numbers::Str(23.2 / 60), true},
      {"both other figures", "9", "1", true},
  };
  for (const Case& c : cases) {
    turnpoints.Clear();
    AddPoint("1000", "800");
    AddPoint("1500", "800");
    turnpoints.SetCell(1, 5, c.dist);
    turnpoints.SetCell(1, 6, c.dur);
    TPRowIndex = 1;
    FileUnchanged();
    view.DrawLeg(1000, 800, 1500, 800);
    EXPECT_EQ(turnpoints.Cell(1, 5), dist) << c.what;
    EXPECT_EQ(turnpoints.Cell(1, 6), dur) << c.what;
    EXPECT_EQ(Changed(), c.marked) << c.what;
  }
}

TEST_F(TaskDraw, LegWithoutBufferStillWritesItsFigures) {
  MapScaled = QImage();
  AddPoint("1000", "800");
  AddPoint("1500", "800");
  TPRowIndex = 1;
  view.DrawLeg(1000, 800, 1500, 800);
  EXPECT_EQ(turnpoints.Cell(1, 5), "23.2");
  EXPECT_EQ(turnpoints.Cell(1, 6), Numbers::Str(23.2 / 70));
  EXPECT_TRUE(Changed());
}

}  // namespace
