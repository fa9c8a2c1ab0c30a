/*
 * Tests of the shared plan state in Global_vars: built-in presets, editing and erasing the
 * turnpoint table, erasing landouts, rebuilding the map, stepping through the zoom table and
 * building the magnifier mask. Services hooks are replaced with lambdas that count calls or set
 * flags, so the tests observe refreshes and window actions without a UI. FileUnchanged before an
 * edit and Changed after it show which operations mark the plan as modified. The state is global,
 * so each test sets the values it reads.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "state/Services.h"

using namespace Global_vars;

namespace {
QStringList Row(const QString& tag) {
  // Each row is the tag plus six derived cells, giving the seven columns of a turnpoint row.
  return {tag, tag + "1", tag + "2", tag + "3", tag + "4", tag + "5", tag + "6"};
}
void SetTask(std::initializer_list<const char*> tags) {
  turnpoints.Clear();
  // SetTask clears the table first so that cases do not carry rows over into one another.
  for (const char* t : tags) turnpoints.Append(Row(t));
}
QStringList Column0() {
  QStringList out;
  for (const auto& r : turnpoints.rows) out << r[0];
  return out;
}
}  // namespace

TEST(Presets, GiveTheBuiltInSettings) {
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  FormatTaskPresets();
  LegendPresets();
  EXPECT_EQ(glide_ratio, 35);
  EXPECT_EQ(airspeed, 50);
  EXPECT_EQ(CruiseSpeed, 70);
  EXPECT_DOUBLE_EQ(CircleRatio, 0.2);
  EXPECT_EQ(arrival_alt, 1500);
  EXPECT_EQ(cring_color, QColor(200, 60, 60));
  EXPECT_EQ(cring_trans, 50);
  EXPECT_EQ(cring_thick, 6);
  EXPECT_EQ(RingAlt_Max, 8000);
  EXPECT_EQ(RingAlt_Min, 3000);
  EXPECT_EQ(dring_trans, 30);
  EXPECT_EQ(dring_thick, 7);
  EXPECT_EQ(RingDist_max, 35);
  EXPECT_EQ(RingDist_Min, 5);
  EXPECT_FALSE(spectrum);
  EXPECT_EQ(TPColor, QColor(20, 20, 225));
  EXPECT_EQ(TPLine_thick, 6);
  EXPECT_TRUE(Show_Leg_label);
  EXPECT_EQ(PilotNotes, "Pilot Notes: ");
  EXPECT_EQ(LegendWidth, 670);
  EXPECT_EQ(LegendHeight, 396);
  // The disclaimer is checked against its stored text, spelling included.
  EXPECT_TRUE(disclaimer.contains("at thier own risk."));
}

TEST(Turnpoints, InsertCopiesThePreviousRow) {
  struct Case { int n; QStringList want; bool marks; };
  const Case cases[] = {
      {1, {"A", "A", "B", "C"}, true},
      {2, {"A", "B", "B", "C"}, true},
      {3, {"A", "B", "C"}, false},
      {0, {"A", "B", "C"}, false},
      {-1, {"A", "B", "C"}, false},
  };
  for (const Case& c : cases) {
    SetTask({"A", "B", "C"});
    FileUnchanged();
    // InsertTP(n) duplicates row n-1 at position n only for n from 1 to the row count minus one;
    // 0, -1 and the row count 3 leave both the table and the changed flag alone.
    InsertTP(c.n);
    EXPECT_EQ(Column0(), c.want) << "n=" << c.n;
    EXPECT_EQ(Changed(), c.marks) << "n=" << c.n;
  }
}

TEST(Turnpoints, RemoveDeletesOneRow) {
  struct Case { int n; QStringList want; bool marks; };
  const Case cases[] = {
      {0, {"B", "C"}, true},
      {2, {"A", "B"}, true},
      {3, {"A", "B", "C"}, false},
      {-1, {"A", "B", "C"}, false},
  };
  for (const Case& c : cases) {
    SetTask({"A", "B", "C"});
    FileUnchanged();
    // Only an index inside the table removes a row and marks the plan; 3 and -1 are ignored.
    RemoveTP(c.n);
    EXPECT_EQ(Column0(), c.want) << "n=" << c.n;
    EXPECT_EQ(Changed(), c.marks) << "n=" << c.n;
  }
  SetTask({"A"});
  RemoveTP(0);
  // Removing the last row empties the table but keeps its seven columns.
  EXPECT_TRUE(turnpoints.Empty());
  EXPECT_EQ(turnpoints.columns, 7);
}

TEST(Turnpoints, RemoveRefreshesTheTaskListOnlyWhileShown) {
  int updates = 0;
  bool shown = false;
  Services::TaskWindowVisible = [&] { return shown; };
  Services::UpdateTaskList = [&] { ++updates; };
  SetTask({"A", "B"});
  RemoveTP(1);
  EXPECT_EQ(updates, 0);
  shown = true;
  RemoveTP(0);
  // After a removal the task list is refreshed only while the window reports itself shown, and
  // InsertTP does not refresh it at all.
  EXPECT_EQ(updates, 1);
  SetTask({"A", "B"});
  InsertTP(1);
  EXPECT_EQ(updates, 1);
}

// An erase resets the flags whatever it finds; the plan is marked by what it took away, and an
// empty table erased is the plan as saved.
TEST(Erase, ResetsFlagsAndMarksWhatWentAway) {
  bool hidden = false;
  Services::HideTaskWindow = [&] { hidden = true; };
  LFlag = LFlag2 = 3;
  // Both landout flags become -1 even when there are no landouts to erase.
  EraseLandouts();
  EXPECT_TRUE(landouts.empty());
  EXPECT_EQ(LFlag, -1);
  EXPECT_EQ(LFlag2, -1);
  EXPECT_FALSE(Changed()) << "nothing to erase";
  landouts = {10, 20, 30};
  FileUnchanged();
  EraseLandouts();
  EXPECT_TRUE(Changed());

  SetTask({"A"});
  FileUnchanged();
  newtask = false;
  TPFlag = TPFlag2 = 0;
  // Erasing turnpoints also sets newtask, resets both flags to -1 and hides the task window
  // through its hook.
  EraseTurnpoints();
  EXPECT_TRUE(turnpoints.Empty());
  EXPECT_EQ(turnpoints.columns, 7);
  EXPECT_TRUE(newtask);
  EXPECT_EQ(TPFlag, -1);
  EXPECT_EQ(TPFlag2, -1);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(Changed());
}

TEST(RebuildMap, DrawsTheRingsOfTheModeAndAlwaysRefreshes) {
  struct Case { int mode; int alt, dist; bool graphics; };
  const Case cases[] = {{1, 1, 0, false}, {2, 0, 1, false}, {3, 0, 0, true}, {7, 0, 0, false}};
  for (const Case& c : cases) {
    int alt = 0, dist = 0, refresh = 0;
    Services::DrawRing = [&] { ++alt; };
    Services::DrawRing2 = [&] { ++dist; };
    Services::RefreshCanvas = [&] { ++refresh; };
    Graphics_Changed = false;
    supress = true;
    mode = c.mode;
    // Mode 1 calls DrawRing, mode 2 calls DrawRing2, mode 3 only sets Graphics_Changed, and mode 7
    // does none of these; the canvas is refreshed once in every case.
    RebuildMap();
    EXPECT_EQ(alt, c.alt);
    EXPECT_EQ(dist, c.dist);
    EXPECT_EQ(refresh, 1);
    EXPECT_EQ(Graphics_Changed, c.graphics);
  }
}

TEST(Zoom, StepsThroughTheTable) {
  ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
  Services::ScaleTo = [](double z) { scale_factor = z; };
  struct Case { double from; double in, out; };
  const Case cases[] = {
      {1.0, 1.0, 0.75}, {0.75, 1.0, 0.5}, {0.15, 0.25, 0.15}, {0.4, 0.5, 0.33},
      {0.1, 0.15, 0.15}, {1.6, 1.0, 1.0}, {0.33, 0.5, 0.25},
  };
  for (const Case& c : cases) {
    scale_factor = c.from;
    // enlarge moves to the nearest larger table entry and reduce to the nearest smaller one,
    // clamping at the ends: from 0.4 they give 0.5 and 0.33, from 1.6 both give 1.0, and from 0.1
    // both give 0.15.
    enlarge();
    EXPECT_DOUBLE_EQ(scale_factor, c.in) << "in from " << c.from;
    scale_factor = c.from;
    reduce();
    EXPECT_DOUBLE_EQ(scale_factor, c.out) << "out from " << c.from;
  }
  scale_factor = 1.0;
  std::vector<double> seen;
  // Repeated reductions walk the table in order and then stay at its smallest entry.
  for (int i = 0; i < 6; ++i) { reduce(); seen.push_back(scale_factor); }
  EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.33, 0.25, 0.15, 0.15}));
}

TEST(Lupe, IsRound) {
  BuildLupe(200);
  ASSERT_EQ(Lupe.image.size(), QSize(200, 200));
  ASSERT_EQ(Lupe.mask.size(), QSize(200, 200));
  // The mask is black at the centre and white at all four corners, marking a round area of the
  // square image.
  EXPECT_EQ(qGray(Lupe.mask.pixel(100, 100)), 0);
  for (QPoint p : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
    EXPECT_EQ(qGray(Lupe.mask.pixel(p)), 255);
}
