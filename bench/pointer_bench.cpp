// One pointer motion over empty chart, with a plan of 100 landouts, a 10-point task and
// 5,000 waypoints (every tenth hidden), beside a memcpy of a 1,600 x 1,000 canvas's bytes
// measured in the same run. Goal: at most 2x the copy.
//
//   pointer_bench
#include <cstdio>

#include "bench_util.h"
#include "canvas/CanvasPort.h"
#include "canvas/PointerHover.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

constexpr int kCanvasW = 1600, kCanvasH = 1000;

// A canvas that draws nothing: only the scans are timed.
struct NullCanvas : CanvasPort {
  void Refresh() override {}
  void AddFeedback(const FeedbackMark&) override {}
  int Width() const override { return kCanvasW; }
  int Height() const override { return kCanvasH; }
  int XOffset() const override { return 0; }
  int YOffset() const override { return 0; }
  int HorzValue() const override { return 0; }
  int VertValue() const override { return 0; }
  void SetHorzValue(int) override {}
  void SetVertValue(int) override {}
  void SetDragging(bool) override {}
  void AutoPan(int, int) override {}
  void DrawLupe(int, int) override {}
  void DrawLegendRect(int, int) override {}
  void DrawTiledRect() override {}
  void UpdateWayMarkHi(int) override {}
  void SetCursorShape(Cursor) override {}
  void HidePointer() override {}
  void ShowPointer() override {}
  void Hint(const QString&) override {}
  void ScaleTo(double) override {}
};

// Objects spread over a 10,000 x 8,000 chart, none near (5, 5).
void MakePlan() {
  Bench::Lcg next(4321);
  landouts.clear();
  for (int i = 0; i < 100; ++i)
    landouts.insert(landouts.end(), {100 + next(9800), 100 + next(7800), 100 + next(3000)});
  turnpoints.Clear();
  for (int i = 0; i < 10; ++i) {
    QStringList r(7);
    r[0] = QString::number(i + 1);
    r[2] = QString::number(100 + next(9800));
    r[3] = QString::number(100 + next(7800)) + ".5";
    r[4] = "2000";
    turnpoints.Append(r);
  }
  Waypoints.Clear();
  for (int i = 0; i < 5000; ++i) {
    QStringList r(36);
    r[0] = QString::number(i + 1);
    r[1] = QStringLiteral("Waypoint %1").arg(i);
    r[23] = "1";
    r[24] = QString::number(100 + next(9800));
    r[25] = QString::number(100 + next(7800));
    r[26] = i % 10 == 9 ? "0" : "1";
    r[32] = "3";
    Waypoints.Append(r);
  }
}

}  // namespace

int main() {
  MakePlan();
  scale_factor = 1.0;
  dX = dY = 0;
  Ref_Lat = 0;  // the read-out's projection is not part of the scans
  NullCanvas canvas;
  PointerHover hover(canvas);

  constexpr int kMoves = 200;
  const auto perMove = [&](int layer, const char* tool) {
    DrawMode = layer;
    CursorType = QString::fromLatin1(tool);
    return Bench::BestMs(15, [&] {
             for (int i = 0; i < kMoves; ++i) hover.MouseMove(5 + (i & 1), 5);
           }) /
           kMoves;
  };
  const double copy = Bench::MemcpyMs(qint64(kCanvasW) * kCanvasH * 4, 50);
  const double add = perMove(3, "pointer");
  const double edit = perMove(4, "edit");

  Bench::Header(QStringLiteral("One pointer motion over empty chart: 100 landouts, 10 turnpoints, 5,000 waypoints"));
  Bench::Row(QStringLiteral("MouseMove, Add tool, task layer"), add, QStringLiteral("memcpy 1600x1000 canvas"), copy, 2.0);
  Bench::Row(QStringLiteral("MouseMove, edit tool, waypoint layer"), edit, QStringLiteral("memcpy 1600x1000 canvas"), copy, 2.0);
  return 0;
}
