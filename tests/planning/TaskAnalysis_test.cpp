// The task summary's figures and the badge rules, without windows: the h:mm form, the
// list and its totals, the course classification, the badge explanations and the two
// loss-of-height rules. Expected texts are written out in full.
#include <gtest/gtest.h>

#include "canvas/LegFigures.h"
#include "planning/TaskAnalysis.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

using namespace TaskAnalysis;
namespace G = Global_vars;

namespace {

// Joins the folder given by the TOVRIN_FIXTURES build definition with a file name.
QString Fixture(const QString& name) { return QStringLiteral(TOVRIN_FIXTURES "/") + name; }

// Converts kilometres to nautical miles at 1.852 km each, so cases can be written in the
// kilometres the badge rules use; NM(300) is the 161.987… nm written out in the Gold case.
double NM(double km) { return km / 1.852; }

// A task of the given legs (nm); point i lies at 36:i:00 N, 121:00:00 W, so no two points
// coincide unless a test makes them.
Task Legs(const std::vector<double>& nm, const QString& startAlt = "0", const QString& finishAlt = "0") {
  Task t;
  // Builds one point more than there are legs, so an empty list still gives a single point, which
  // the classifier reports as needing a start and a finish.
  for (size_t i = 0; i <= nm.size(); ++i) {
    Point p;
    // The minute field is the point's index padded to two digits, so points lie one minute of
    // latitude apart, up to index 99.
    p.lat = QStringLiteral("36:%1:00").arg(int(i), 2, 10, QLatin1Char('0'));
    p.lon = QStringLiteral("-121:00:00");
    // Each point after the first stores the leg that ends at it; the start stores "0".
    p.dist = i == 0 ? QStringLiteral("0") : Numbers::Str(nm[i - 1]);
    // The total adds the value read back from the stored text, so it agrees with what the code
    // under test parses from the same points.
    t.distance += Numbers::Val(p.dist);
    t.points.push_back(p);
  }
  // Only the start and finish altitudes are set, and turnpoints keep the default. With no legs,
  // both lines reach the same point and finishAlt wins.
  t.points.front().alt = startAlt;
  t.points.back().alt = finishAlt;
  return t;
}

// Copies only the coordinates, so the two indices count as one place while keeping their own
// distances; closing a course is SamePlace(t, 0, last).
void SamePlace(Task& t, int a, int b) { t.points[size_t(b)].lat = t.points[size_t(a)].lat; t.points[size_t(b)].lon = t.points[size_t(a)].lon; }

// A turnpoint table of rows (x, y, altitude, distance, hours).
TextTable Table(const std::vector<QStringList>& rows) {
  // Each row gets "1" and an empty cell in front, so the five given values land in columns 2 to 6
  // of the seven.
  TextTable t(7);
  for (const QStringList& r : rows) t.Append(QStringList{"1", ""} + r);
  return t;
}

// The expected texts are kept exactly, including the double spaces after sentences and the
// trailing spaces, because the checks compare whole strings.
const QString kTextA =
    "This course option is either: Straight Distance to a Goal (1.4.4.a) if a declaration is made, or: Straight "
    "Distance (1.4.5).  ";
const QString kTextB = "This course option is: Straight Out and Return (1.4.6.a).  ";
const QString kTextC = "This course option is: Distance Using up to Three Turn Points (1.4.4.b).  ";
const QString kTextD = "This course option is: Closed Triangle (1.4.6.b ii).  ";
const QString kTextE =
    "This course option is: Distance Using up to Three Turn Points (1.4.4.b),  but one of the legs is shorter than "
    "the required 10 km, and so the course does not qualify for badge distance tasks.  ";
const QString kTextF = "This course option is: Triangle, with Three Independent Turnpoints (1.4.6.b i).  ";
const QString kTextG =
    "This course has more than three independent turnpoints,  and so the course does not qualify for badge distance "
    "tasks.  ";
const QString kTextH =
    "This course has more than three independent turnpoints,  or the Start point and Finish point are not the same, "
    "and so the course does not qualify for badge distance tasks.  ";
const QString kNeedsTwo =
    "This course needs a Start point and a Finish point, and so the course does not qualify for badge distance "
    "tasks.  ";
const QString kAdvice =
    "advisable to pick a slightly farther turnpoint to provide more buffer for errors in measurement, and/or the "
    "distance loss due to a cylindrical observation zone.  ";
const QString kOnePercent =
    "This flight is less than or equal to 100 km from release to landing, and so is subject to the 1% rule (sec. 3, "
    "p4.4.2b) for altitude loss.  ";
const QString kPenaltyRule =
    "This flight is longer than 100 km from release to landing, and so is subject to the Loss of Height Penalty rule "
    "(sec. 3, p4.4.2a) for altitude loss greater than 1000m (3281 ft).  ";

}  // namespace

TEST(HoursMinutes, RoundsToTheHundredthThenCutsToWholeMinutes) {
  const struct {
    double hours;
    const char* text;
  } cases[] = {{0, "0:00"}, {1.5, "1:30"}, {0.2583, "0:15"}, {0.9999833, "1:00"}, {2.99995, "3:00"}};
  for (const auto& c : cases) EXPECT_EQ(LegFigures::HoursMinutes(c.hours), c.text) << c.hours;
}

TEST(TaskList, NamesCountsAndTotals) {
  struct Case {
    const char* what;
    std::vector<QStringList> rows;  // x, y, alt, dist, hours
    QStringList names;
    int tpCount;
    QString tp, TD, ED, SPD;
  };
  // The start row is all zeros; legA and legB each add 60 nm, taking 1.5 h and 0.75 h.
  const QStringList leg0{"10", "10", "100", "0", "0"};
  const QStringList legA{"20", "20", "200", "60", "1.5"};
  const QStringList legB{"30", "30", "300", "60", "0.75"};
  // tpCount is the row count less two, so it is -2 for no rows and -1 for one, while the tp text
  // never goes below "0". Speed is total distance over total hours: 60/1.5 gives 40 kts, 240/4.5
  // gives 53.3 shown to tenths, and 30.3 nm in 0.3 h gives 101 kts and 0:18.
  const Case cases[] = {
      {"empty", {}, {}, -2, "0", "0 nm", "0:00", "0"},
      {"one point", {leg0}, {"Finish Point"}, -1, "0", "0 nm", "0:00", "0"},
      {"start and finish", {leg0, legA}, {"Start Point", "Finish Point"}, 0, "0", "60 nm", "1:30", "40 kts"},
      {"five points", {leg0, legA, legB, legA, legB},
       {"Start Point", "turnpoint # 1", "turnpoint # 2", "turnpoint # 3", "Finish Point"}, 3, "3", "240 nm", "4:30",
       "53.3 kts"},
      {"1.5 h + 0.75 h over 120 nm", {leg0, legA, legB}, {"Start Point", "turnpoint # 1", "Finish Point"}, 1, "1",
       "120 nm", "2:15", "53.3 kts"},
      // A leg not drawn yet: nothing in either column reads 0:00 and adds nothing.
      {"undrawn leg", {leg0, legA, {"40", "40", "0", "", ""}}, {"Start Point", "turnpoint # 1", "Finish Point"}, 1,
       "1", "60 nm", "1:30", "40 kts"},
      // A drawn leg with no duration cannot be flown: no time, no average speed.
      {"leg without duration", {leg0, legA, {"40", "40", "0", "20.5", ""}},
       {"Start Point", "turnpoint # 1", "Finish Point"}, 1, "1", "80.5 nm", "--:--", "0"},
      {"distance residue", {leg0, {"1", "1", "0", "10.1", "0.1"}, {"2", "2", "0", "20.2", "0.2"}},
       {"Start Point", "turnpoint # 1", "Finish Point"}, 1, "1", "30.3 nm", "0:18", "101 kts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Summary s = Summarise(Table(c.rows));
    // There is one list row per table row, so an empty table yields no rows yet still totals "0
    // nm" and "0:00".
    ASSERT_EQ(s.rows.size(), size_t(c.names.size()));
    for (int i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(s.rows[size_t(i)].value(0), Numbers::Str(i));
      EXPECT_EQ(s.rows[size_t(i)].value(1), c.names[i]);
      EXPECT_EQ(s.rows[size_t(i)].value(4), c.rows[size_t(i)][2]);  // altitude as stored
      EXPECT_EQ(s.rows[size_t(i)].value(5), c.rows[size_t(i)][3]);  // distance as stored
    }
    EXPECT_EQ(s.tpCount, c.tpCount);
    // The task carried in the summary must agree with the summary's own turnpoint count.
    EXPECT_EQ(s.task.TPCount(), c.tpCount);
    EXPECT_EQ(s.tp, c.tp);
    EXPECT_EQ(s.TD, c.TD);
    EXPECT_EQ(s.ED, c.ED);
    EXPECT_EQ(s.SPD, c.SPD);
  }
  // The total keeps the full sum for the analysis; only the text is cut to tenths.
  const Summary residue = Summarise(Table({leg0, {"1", "1", "0", "10.1", ""}, {"2", "2", "0", "20.2", ""}}));
  // Compares against the sum exactly as doubles add it, so any rounding of the stored total would
  // fail here.
  EXPECT_EQ(residue.task.distance, 10.1 + 20.2);
  // A row with a distance but empty hours shows "--:--", while the start row, whose hours read
  // "0", shows 0:00.
  EXPECT_EQ(residue.rows[1].value(6), "--:--");
  EXPECT_EQ(residue.rows[0].value(6), "0:00");
}

TEST(TaskList, PositionsAreProjectedFromWholePixels) {
  // The projection comes from the fixture map at resolution 150; Bailout is cleared first so a
  // failed load shows as a set flag.
  G::MapRez = 150;
  G::Bailout = false;
  G::Load_Map_Projection(Fixture("Monterey_Bay.jpg"));
  ASSERT_FALSE(G::Bailout);
  // 100.7 and 200.9 must be cut to 100 and 200 before projecting, so the expected position is that
  // of pixel (100, 200), not the rounded (101, 201).
  const Summary s = Summarise(Table({{"100.7", "200.9", "0", "0", "0"}}));
  G::XY_To_LatLong(100, 200);
  const QString lat = G::DMS(G::Latitude), lon = G::DMS(G::Longitude);
  EXPECT_EQ(s.rows[0].value(2), lat);
  EXPECT_EQ(s.rows[0].value(3), lon);
  EXPECT_EQ(s.task.points[0].lat, lat);
  G::XY_To_LatLong(101, 201);
  // Confirms that the neighbouring pixel gives another longitude, so the comparison above would
  // catch rounding instead of cutting.
  EXPECT_NE(G::DMS(G::Longitude), lon);  // a pixel is more than a second here
}

TEST(Course, ClassifiesByTurnpointsPlacesAndMiddleLegs) {
  struct Case {
    const char* what;
    Task task;
    int kind;
    QString text;
  };
  // Takes the task by value, so each case gets its own closed copy and the Legs result passed in
  // stays as it was.
  auto closed = [](Task t, int a, int b) {
    SamePlace(t, a, b);
    return t;
  };
  Task oneSecondOff = closed(Legs({30, 30}), 0, 2);
  // Moving the finish one second of latitude away from the start makes the points distinct, so the
  // out-and-return (kind 3) becomes a kind 2 course.
  oneSecondOff.points[2].lat = "36:00:01";
  // The 10 km minimum decides the middle legs: 5.4 nm is 10.0008 km and passes, while 5.3 nm is
  // 9.8156 km and drops the course to kind 0 with text E. A closed two-turnpoint course stays kind
  // 4 even with a 1 nm leg. Four turnpoints make kind 5 only when the course is closed and
  // turnpoints 1 and 4 share a place.
  const Case cases[] = {
      {"one point", Legs({}), 0, kNeedsTwo},
      {"start and finish", Legs({1}), 1, kTextA},
      {"start and finish in one place", closed(Legs({0}), 0, 1), 1, kTextA},
      {"one TP closed", closed(Legs({30, 30}), 0, 2), 3, kTextB},
      {"one TP a second off", oneSecondOff, 2, kTextC},
      {"two TPs, middle 5.4 nm", Legs({30, 5.4, 30}), 2, kTextC},
      {"two TPs, middle 5.3 nm", Legs({30, 5.3, 30}), 0, kTextE},
      {"two TPs closed, short leg", closed(Legs({30, 1, 30}), 0, 3), 4, kTextD},
      {"three TPs closed", closed(Legs({30, 20, 20, 30}), 0, 4), 2, kTextC},
      {"three TPs, second middle short", closed(Legs({30, 20, 5.3, 30}), 0, 4), 0, kTextE},
      {"four TPs triangle", closed(closed(Legs({10, 50, 50, 50, 10}), 0, 5), 1, 4), 5, kTextF},
      {"four TPs, TP1 not TP4", closed(Legs({10, 50, 50, 50, 10}), 0, 5), 0, kTextH},
      {"four TPs, start not finish", closed(Legs({10, 50, 50, 50, 10}), 1, 4), 0, kTextH},
      {"five TPs", Legs({10, 10, 10, 10, 10, 10}), 0, kTextG},
  };
  for (const Case& c : cases) {
    // Both the kind and the wording must match, because the badge texts embed the description.
    const Course k = CourseType(c.task);
    EXPECT_EQ(k.kind, c.kind) << c.what;
    EXPECT_EQ(k.description, c.text) << c.what;
  }

  const Task t = Legs({10, 20.5, 30});
  // LegDistance sums the legs ending after the first index up to the second: from 1 to 3 that is
  // 20.5 + 30 = 50.5. A span that is empty or reversed gives 0.
  EXPECT_EQ(LegDistance(t, 2, 2), 0);
  EXPECT_EQ(LegDistance(t, 3, 1), 0);
  EXPECT_EQ(LegDistance(t, 0, 3), t.distance);
  EXPECT_EQ(LegDistance(t, 1, 3), 50.5);
  // Rows outside the task read as nothing, never past it.
  EXPECT_EQ(LegDistance(t, 0, 1000000000), t.distance);
  // Indices outside the task are clamped to it, so from -5 to 1 is just the first leg's 10.
  EXPECT_EQ(LegDistance(t, -5, 1), 10);
  EXPECT_FALSE(SameTP(t, 0, 7));
  // Two indices that are both past the end count as the same place; a real point against one past
  // the end does not.
  EXPECT_TRUE(SameTP(t, 7, 9));
  // An index past the end reads an elevation of 0.
  EXPECT_EQ(t.Elevation(9), 0);
}

TEST(Badges, SilverExplanations) {
  struct Case {
    const char* what;
    Task task;
    bool pass;
    QString text;
  };
  // Each explanation starts with the badge heading, then the course text, then paragraphs
  // separated by blank lines.
  const QString head = "Silver Distance Task:  \n";
  Task sevenPoints = Legs({10, 30, 10, 10, 10, 10});
  // 27 nm is 50.004 km, so leg 1 beats 50 km by 0 km and draws the advice. The 50 nm total is 92.6
  // km, within 100 km, so the 1% rule applies: 926 m is about 3038 ft, which above the 500 ft
  // finish allows 3538 MSL, or 3138 ft over the 400 ft start. A 2100 ft start leaves 1438 ft AGL
  // and changes the wording. At 135 km the penalty rule applies instead.
  const Case cases[] = {
      {"one percent rule", Legs({27.0, 23.0}, "400", "500"), true,
       head + kTextC + "\n\n" + "Leg #1 exceeds the 50 km requirement by 0 km.  " +
           "The leg is so close to the 50 km minimum, that it might be " + kAdvice + "\n\n" + kOnePercent +
           "This task conforms to this rule as long as the maximum tow release altitude above starting field "
           "elevation is no more than 3138 ft AGL  (3538 MSL),  and assuming the glider will be landing at the finish "
           "point.  "},
      {"one percent rule, high start", Legs({27.0, 23.0}, "2100", "500"), true,
       head + kTextC + "\n\n" + "Leg #1 exceeds the 50 km requirement by 0 km.  " +
           "The leg is so close to the 50 km minimum, that it might be " + kAdvice + "\n\n" + kOnePercent +
           "While it is technically possible for this task to conform to this rule,  the maximum tow release altitude "
           "above starting field elevation can be no more than 1438 ft AGL.  If possible a lower starting field "
           "elevation, a longer task, or a higher finish field elevation should be selected.  "},
      {"penalty rule from leg 2", Legs({NM(30), NM(60), NM(45)}, "500", "600"), true,
       head + kTextC + "\n\n" + "Leg #2 exceeds the 50 km requirement by 10 km.  \n\n" + kPenaltyRule +
           "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow release "
           "altitude above starting field elevation is no more than 5185 ft AGL  (5685 MSL),   assuming the glider "
           "will be landing at the finish point.  "},
      {"no leg long enough", Legs({20, 20}), false,
       head + kTextC + "\n\n" +
           "There are no legs in this task long enough to meet the 50 km requirment for Silver Distance.  "},
      {"course of kind 0", sevenPoints, false,
       head + kTextG + "\n\n" +
           "The task is not qualified for the Silver badge.\n\nTask geometry does not conform to FAI requirements.  "},
  };
  for (const Case& c : cases) {
    // Badge 1 is Silver, as BadgeName(1) names it.
    const Analysis a = BadgeAnalysis(c.task, 1);
    EXPECT_EQ(a.pass, c.pass) << c.what;
    EXPECT_EQ(a.explanation, c.text) << c.what;
  }
  // The penalty rule is worked on the distance from the first qualifying leg's start (105 km).
  const Verdict rule = LossOfHeight(Legs({NM(30), NM(60), NM(45)}, "500", "600"), 1, 105, 50);
  // The allowance is 32.81 ft per kilometre beyond the required 50. Here 55 km gives 1804.55 ft,
  // and 600 + 3281 + 1804.55 = 5685.55, cut to 5685.
  EXPECT_EQ(rule.maxRelease, 5685);
}

TEST(Badges, DistanceBadgeExplanations) {
  struct Case {
    const char* what;
    Task task;
    int badge;
    bool pass;
    QString text;
  };
  const QString gold = "Gold Distance Task:  \n";
  // The closeness advice appears at an excess of 0 or 2 km and not at 10 or 20 km.
  const QString goldAdvice = "But the leg is so close to the 300 km minimum, that it might be " + kAdvice;
  // Approach legs of 20 km surround a 100, 110, 100 km triangle. Closing point 0 with 5 and point
  // 1 with 4 makes a kind 5 course whose official distance is the 310 km triangle.
  Task triangle = Legs({NM(20), NM(100), NM(110), NM(100), NM(20)}, "800", "800");
  SamePlace(triangle, 0, 5);
  SamePlace(triangle, 1, 4);
  Task outAndReturn = Legs({NM(100), NM(100)});
  SamePlace(outAndReturn, 0, 2);
  const QString triangleParagraph =
      "The official Distance for this course is measured around the closed triangle only, for a total of 310 km.  "
      "The first and last legs, while not used in the total, are used in the calculation of any distance penalties "
      "for altitude loss.  ";
  const QString closedCourse =
      "The Diamond Goal task requires a closed course.  It can be an Out and Return (1.4.6.a) or a closed triangle "
      "with a single Start/Finish point and either; three turnpoints independent of the Start/Finish point (1.4.6.b "
      "(i)); or two turnpoints that form a triangle with the Start/Finish point (1.4.6.b (ii)).  This course does not "
      "qualify in either case.  ";
  // Release limits are the finish altitude + 3281 ft + 32.81 ft per km over the requirement, cut
  // to whole feet. For example, 172.8 nm is 320.0256 km, so 1000 + 3281 + 657.04 gives 4938 MSL,
  // or 4138 AGL over the 800 ft start. The 3400 ft field lies above the roughly 3281 ft limit of a
  // bare 300 km task, so that case fails. Short distances print as whole kilometres, so 400.04 km
  // reads 400.
  const Case cases[] = {
      {"Gold at exactly 300 km", Legs({161.98704103671705}), 2, true,
       gold + kTextA + "\n\n" + "The task distance exceeds the required 300 km distance by 0 km.  " + goldAdvice +
           "\n\n" + kPenaltyRule +
           "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow release "
           "altitude above starting field elevation is no more than 3281 ft AGL  (3281 MSL),   assuming the glider "
           "will be landing at the finish point.  "},
      {"Gold by 20 km", Legs({172.8}, "800", "1000"), 2, true,
       gold + kTextA + "\n\n" + "The task distance exceeds the required 300 km distance by 20 km.  \n\n" +
           kPenaltyRule +
           "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow release "
           "altitude above starting field elevation is no more than 4138 ft AGL  (4938 MSL),   assuming the glider "
           "will be landing at the finish point.  "},
      {"Gold from a high field", Legs({162.0}, "3400", "0"), 2, false,
       gold + kTextA + "\n\n" + "The task distance exceeds the required 300 km distance by 0 km.  " + goldAdvice +
           "\n\n" + kPenaltyRule +
           "The flight does not qualify for the Gold Distance Badge because the maximum tow release altitude that "
           "will yield an Official Distance of greater than or equal to 300 km is actualy below the starting field "
           "elevation.  A lower starting field elevation, a declared finish with an arrival above the finish field "
           "elevation, or a higher finish field elevation should be considered to avoid this penalty.  \n\n"},
      {"Gold too short", Legs({NM(250)}), 2, false,
       gold + kTextA + "\n\n" +
           "The task distance of 250 is not long enough to meet the 300 km requirment for Gold Distance.  "},
      {"Gold on a triangle", triangle, 2, true,
       gold + kTextF + "\n\n" + triangleParagraph +
           "The task distance exceeds the required 300 km distance by 10 km.  \n\n" + kPenaltyRule +
           "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow release "
           "altitude above starting field elevation is no more than 4921 ft AGL  (5721 MSL),   assuming the glider "
           "will be landing at the finish point.  "},
      {"750 Diplome on the triangle", triangle, 5, false,
       "750 km Diplome Task:  \n" + kTextF + "\n\n" +
           "The task distance of 310 is not long enough to meet the 750 km Diplome Distance requirement.  "},
      {"Diamond too short", Legs({NM(400.04)}), 3, false,
       "Diamond Distance Task:  \n" + kTextA + "\n\n" +
           "The task distance of 400 is not long enough to meet the 500 km requirment for Diamond Distance.  "},
      {"Diamond on kind 0", Legs({30, 5.3, 30}), 3, false,
       "Diamond Distance Task:  \n" + kTextE + "\n\n" +
           "The task is not qualified for the Diamond badge.\n\nTask geometry does not conform to FAI requirements.  "},
      {"Goal on a straight course", Legs({NM(400)}), 4, false,
       "Diamond Goal Task:  \n" + kTextA + "\n\n" +
           "The task is not qualified for the Diamond Goal Badge.  The task geometry does not conform to FAI "
           "requirements.  "},
      {"Goal on kind 0", Legs({10, 10, 10, 10, 10, 10}), 4, false,
       "Diamond Goal Task:  \n" + kTextG + "\n\n" + closedCourse},
      {"Goal too short", outAndReturn, 4, false,
       "Diamond Goal Task:  \n" + kTextB + "\n\n" +
           "The task distance of 200 is not long enough to meet the 300 km requirement for the Diamond Goal.  "},
      {"1000 km Diplome", Legs({NM(1002)}), 6, true,
       "1000 km Diplome Task:  \n" + kTextA + "\n\n" +
           "The task distance exceeds the required 1000 km distance by 2 km.  The leg is so close to the 1000 km "
           "minimum, that it might be " +
           kAdvice + "\n\n" + kPenaltyRule +
           "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow release "
           "altitude above starting field elevation is no more than 3346 ft AGL  (3346 MSL),   assuming the glider "
           "will be landing at the finish point.  "},
      {"1000 km Diplome on kind 0", Legs({10, 10, 10, 10, 10, 10}), 6, false,
       "1000 km Diplome Task:  \n" + kTextG + "\n\n" +
           "The task is not qualified for the 1000 km Diplome badge.\n\nTask geometry does not conform to FAI "
           "requirements.  "},
      {"no badge", Legs({NM(400)}), 0, false, ""},
  };
  // Badges 2 to 6 are Gold, Diamond, Diamond Goal, 750 km Diplome and 1000 km Diplome; badge 0
  // gives no explanation at all.
  for (const Case& c : cases) {
    const Analysis a = BadgeAnalysis(c.task, c.badge);
    EXPECT_EQ(a.pass, c.pass) << c.what;
    EXPECT_EQ(a.explanation, c.text) << c.what;
  }
  // The triangle's approach legs count for the penalty rule: 350 km, not 310.
  const Verdict rule = LossOfHeight(triangle, 2, triangle.distance * 1.852, 300);
  EXPECT_NEAR(rule.allowance, 50 * 32.81, 1e-6);
  // 800 + 3281 + 1640.5 = 5721.5, cut to 5721 MSL, which is the 4921 ft AGL of the Gold case.
  EXPECT_EQ(rule.maxRelease, 5721);
}

TEST(Badges, DiplomeTriangleParagraphFollowsAPass) {
  // Legs of 20, 260, 250, 260 and 20 km, closed, make a 770 km triangle. The penalty uses all 810
  // km, 60 km over 750, so 800 + 3281 + 1968.6 = 6049.6, cut to 6049 MSL.
  Task triangle = Legs({NM(20), NM(260), NM(250), NM(260), NM(20)}, "800", "800");
  SamePlace(triangle, 0, 5);
  SamePlace(triangle, 1, 4);
  const Analysis a = BadgeAnalysis(triangle, 5);
  EXPECT_TRUE(a.pass);
  // In the Gold triangle case the triangle paragraph precedes the excess sentence; after this
  // Diplome pass it follows it.
  EXPECT_EQ(a.explanation,
            "750 km Diplome Task:  \n" + kTextF + "\n\n" +
                "The task distance exceeds the required 750 km distance by 20 km.  \n\n" +
                "The official Distance for this course is measured around the closed triangle only, for a total of "
                "770 km.  The first and last legs, while not used in the total, are used in the calculation of any "
                "distance penalties for altitude loss.  " +
                kPenaltyRule +
                "The flight will not be disqualified by the distance penalty (if any) as long as the maximum tow "
                "release altitude above starting field elevation is no more than 5249 ft AGL  (6049 MSL),   assuming "
                "the glider will be landing at the finish point.  ");
}

TEST(Rules, ReleaseAltitudes) {
  struct Case {
    const char* what;
    Verdict v;
    bool pass;
    int maxRelease, agl;
  };
  Task sixty = Legs({60}, "400", "500");
  Task far = Legs({NM(320)}, "800", "1000");
  // The 1% rule allows 1% of the distance, in feet, above the finish: 60 nm is 111.12 km, so
  // 1111.2 m is about 3645.9 ft, giving 4145 MSL and 3745 AGL over the 400 ft start. A 10 nm task
  // allows 607 ft, equal to the start, so AGL 0 fails. Altitude text that is no number reads as 0
  // ft.
  const Case cases[] = {
      {"1 %: 60 nm", OnePercentRelease(sixty), true, 4145, 3745},
      {"penalty: 320 of 300 km", LossOfHeight(far, 2, 320, 300), true, 4937, 4137},
      {"penalty: AGL exactly 1500", LossOfHeight(Legs({NM(300)}, "1781", "0"), 2, 300, 300), true, 3281, 1500},
      {"penalty: maximum at the field", LossOfHeight(Legs({NM(300)}, "3281", "0"), 2, 300, 300), false, 3281, 0},
      {"1 %: maximum at the field", OnePercentRelease(Legs({10}, "607", "0")), false, 607, 0},
      {"altitudes that are no numbers", LossOfHeight(Legs({NM(300)}, "abc", "n/a"), 2, 300, 300), true, 3281, 3281},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.pass, c.pass) << c.what;
    EXPECT_EQ(c.v.maxRelease, c.maxRelease) << c.what;
    EXPECT_EQ(c.v.agl, c.agl) << c.what;
  }
  // The allowance is 20 km over at 32.81 ft each.
  EXPECT_NEAR(LossOfHeight(far, 2, 320, 300).allowance, 656.2, 1e-9);
  // A 1781 ft start under a 3281 ft limit leaves exactly 1500 ft AGL and keeps the plain wording;
  // one foot higher, at 1499 ft AGL, the text switches to the technically-possible wording.
  EXPECT_TRUE(LossOfHeight(Legs({NM(300)}, "1781", "0"), 2, 300, 300)
                  .text.endsWith("no more than 1500 ft AGL  (3281 MSL),   assuming the glider will be landing at the "
                                 "finish point.  "));
  EXPECT_EQ(LossOfHeight(Legs({NM(300)}, "1782", "0"), 2, 300, 300).text,
            kPenaltyRule +
                "While it is technically possible for this flight to qualify after the distance penalty (if any) is "
                "applied, the maximum tow release altitude above starting field elevation can be no more than 1499 ft "
                "AGL.  If possible a lower starting field elevation, a declared finish arriving above the finish field "
                "elevation, or a higher finish field elevation should be considered.  \n\n");
  EXPECT_EQ(OnePercentRelease(Legs({10}, "607", "0")).text,
            kOnePercent +
                "This task does not conform to this rule as the maximum tow release altitude is actualy below the "
                "starting field elevation.  A lower starting field elevation, a longer task, or a higher finish field "
                "elevation should be selected.  ");
  // An empty task reads as a field at 0 ft and a distance of nothing.
  EXPECT_EQ(OnePercentRelease(Task()).maxRelease, 0);
  // A limit of 0 ft over a 0 ft field leaves 0 AGL, which fails.
  EXPECT_FALSE(OnePercentRelease(Task()).pass);
}

TEST(Badges, NamesAndTheTopNumber) {
  const struct {
    int km, top;
  } tops[] = {{0, 6}, {999, 6}, {1000, 6}, {1249, 6}, {1250, 7}, {1500, 8}};
  // Each km figure gets half a kilometre added before conversion to nm, keeping it clear of the
  // boundary below. Up to 1249 km the top is 6, from 1250 it is 7, and at 1500 it is 8.
  for (const auto& c : tops) EXPECT_EQ(TopBadgeNumber(NM(c.km + 0.5)), c.top) << c.km;
  const struct {
    int n;
    const char* name;
  } names[] = {{-1, ""},
               {0, ""},
               {1, "Silver Distance Badge"},
               {2, "Gold Distance Badge"},
               {3, "Diamond Distance Badge"},
               {4, "Diamond Goal Badge"},
               {5, "750  km Diplome Badge"},
               {6, "1000  km Diplome Badge"},
               {7, "1250  km Diplome Badge"}};
  // -1 and 0 name nothing, and each Diplome name has two spaces before "km".
  for (const auto& c : names) EXPECT_EQ(BadgeName(c.n), c.name) << c.n;
}

TEST(Rules, PenaltyImpactWording) {
  // Gold and Diamond: the corrected distance against the requirement.
  const Task gold = Legs({NM(320)});
  // The Gold task is 320 km; the "still" text shows 320 less 10 = 310, above the 300 required.
  const Verdict still = PenaltyImpact(gold, 2, NM(15), NM(10), false);
  EXPECT_TRUE(still.pass);
  EXPECT_EQ(still.text,
            "However, even with the distance penalty incurred by a 1500 ft AGL release, the Official Distance is still "
            "310 km, which is greater than the 300 km required.  ");
  // 320 less 30 is 290, under 300, so the wording says a release above 1500 ft AGL disqualifies,
  // while pass stays true.
  const Verdict between = PenaltyImpact(gold, 2, NM(15), NM(30), false);
  EXPECT_TRUE(between.pass);
  EXPECT_EQ(between.text,
            "A release altitude above 1500 ft AGL will reduce the corrected Official Distance below the required 300 "
            "km, disqualifying the task.  ");
  // For Diamond, the figure shown, 305, is 320 less 15, short of 500, so the result fails.
  const Verdict short_ = PenaltyImpact(gold, 3, NM(15), NM(30), true);
  EXPECT_FALSE(short_.pass);
  EXPECT_EQ(short_.text, "The corrected Official Distance is 305 km, which is less than the 500 km required.  ");
  // Diamond Goal (badge 4) gets no wording and passes whatever the distances.
  EXPECT_TRUE(PenaltyImpact(gold, 4, 1, 2, true).pass);
  EXPECT_EQ(PenaltyImpact(gold, 4, 1, 2, true).text, "");

  // Silver: the legs are cut from the end.
  const Task silver = Legs({NM(30), NM(60), NM(45)});
  // Silver cuts come off the last legs first: a 40 km cut leaves the 45 km third leg at 5 km, and
  // the 60 km second leg still qualifies.
  const Verdict kept = PenaltyImpact(silver, 1, NM(5), NM(40), false);
  EXPECT_TRUE(kept.pass);
  EXPECT_EQ(kept.text,
            "However, even with the distance penalty incurred by a 1500 ft AGL release, Leg # 2 would still qualify.  "
            "Leg # 3 would be shortened to 5 km, with no impact to the task, as it was less than 50 km before.  the "
            "task still qualifies for Silver distance.  ");
  // A 90 km cut removes leg 3 (45 km) and leaves leg 2 at 60 - 45 = 15 km, which fails. A 50 km
  // cut removes leg 3 and leaves leg 2 at 55 km, which passes, so the allowed release lies between
  // ground level and 1500 ft AGL.
  const Verdict ground = PenaltyImpact(silver, 1, NM(50), NM(90), false);
  EXPECT_TRUE(ground.pass);
  EXPECT_EQ(ground.text,
            "A release altitude above 1500 ft AGL will disqualify the task for Silver Distance.  Leg # 2 would be "
            "shortened to 15 km, which is now less than the 50 km required.  Leg # 3 would be completely eliminated.  "
            "Leg # 2 is shortened to no more than55 km, which is still longer than the 50 k required.  Leg # 3 is "
            "completely eliminated.  So the release altitude is between ground level and 1500 ft AGL.  ");
  // A 120 km cut takes all 45 + 60 km of legs 3 and 2 plus 15 km more, leaving leg 1 at 15 km, so
  // the task fails.
  const Verdict lost = PenaltyImpact(silver, 1, NM(100), NM(120), true);
  EXPECT_FALSE(lost.pass);
  EXPECT_TRUE(lost.text.startsWith("The distance penalty disqualifies the task for Silver Distance.  Leg # 1 would "
                                   "be shortened to 15 km, "));
}
