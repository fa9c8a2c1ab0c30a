/*
 * Turns a table of turnpoints into a flight summary, and a Task into a badge assessment in plain
 * text. Summarise reads each row's chart position, altitude, leg distance and duration, converting
 * the position through shared globals. It returns both display rows and a Task with the points and
 * total distance. CourseType classifies the course by its turnpoint count and by which points
 * coincide. BadgeAnalysis builds on that kind: it checks legs or total distance against the
 * badge's kilometre requirement and appends the altitude-loss verdict. Distances stay in nautical
 * miles and become kilometres only for these checks.
 */
#include "planning/TaskAnalysis.h"

#include <algorithm>
#include <cmath>

#include "canvas/LegFigures.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/TextTable.h"

namespace TaskAnalysis {

using Numbers::CInt;
using Numbers::Str;
using Numbers::Val;

namespace {

// Every comparison with a badge requirement multiplies nautical miles by this.
constexpr double kKmPerNM = 1.852;
const QString kEol = QStringLiteral("\n");
const QString kBlankLine = QStringLiteral("\n\n");

// Kilometre figures in the texts show one decimal, through the same Trunc the summary's total
// uses.
QString Km(double km) { return Global_vars::Trunc(km, 1); }

// Each course text ends in two spaces, so the next sentence follows directly in the explanation.
const QString kNotQualified = QStringLiteral(
    "This course needs a Start point and a Finish point, and so the course does not qualify for badge "
    "distance tasks.  ");
const QString kTextA = QStringLiteral(
    "This course option is either: Straight Distance to a Goal (1.4.4.a) if a declaration is made, or: "
    "Straight Distance (1.4.5).  ");
const QString kTextB = QStringLiteral("This course option is: Straight Out and Return (1.4.6.a).  ");
const QString kTextC = QStringLiteral("This course option is: Distance Using up to Three Turn Points (1.4.4.b).  ");
const QString kTextD = QStringLiteral("This course option is: Closed Triangle (1.4.6.b ii).  ");
const QString kTextE = QStringLiteral(
    "This course option is: Distance Using up to Three Turn Points (1.4.4.b),  but one of the legs is shorter "
    "than the required 10 km, and so the course does not qualify for badge distance tasks.  ");
const QString kTextF =
    QStringLiteral("This course option is: Triangle, with Three Independent Turnpoints (1.4.6.b i).  ");
const QString kTextG = QStringLiteral(
    "This course has more than three independent turnpoints,  and so the course does not qualify for badge "
    "distance tasks.  ");
const QString kTextH = QStringLiteral(
    "This course has more than three independent turnpoints,  or the Start point and Finish point are not "
    "the same, and so the course does not qualify for badge distance tasks.  ");

const QString kAdvice = QStringLiteral(
    "advisable to pick a slightly farther turnpoint to provide more buffer for errors in measurement, and/or "
    "the distance loss due to a cylindrical observation zone.  ");
const QString kGeometry = QStringLiteral("Task geometry does not conform to FAI requirements.  ");

// What a distance badge (Gold and up) says of itself.
struct BadgeTexts {
  int r = 0;
  QString heading, exceed, advice, tooShort, wrongCourse;
  // Indexed by the course kind from CourseType (0..5). Kind 0, which qualifies for nothing, is
  // never accepted, and the Diamond Goal also turns down kinds 1 and 2.
  bool accepts[6] = {false, true, true, true, true, true};
  bool triangleFirst = true;  // the triangle paragraph before the distance, else after a pass
};

// Used for badge numbers 2 and up. Numbers 2 to 4 have their own wording, and every other number
// gets the Diplome wording with its required distance. Badge 4 leaves wrongCourse empty, because
// BadgeAnalysis sends that badge to GoalWrongCourse instead.
BadgeTexts TextsOf(int n) {
  BadgeTexts t;
  t.r = RequiredKm(n);
  const QString r = Str(t.r);
  switch (n) {
    case 2:
      t.heading = QStringLiteral("Gold Distance Task:  ");
      t.exceed = QStringLiteral("The task distance exceeds the required 300 km distance by ");
      t.advice = QStringLiteral("But the leg is so close to the 300 km minimum, that it might be ");
      t.tooShort = QStringLiteral(" is not long enough to meet the 300 km requirment for Gold Distance.  ");
      t.wrongCourse = QStringLiteral("The task is not qualified for the Gold badge.") + kBlankLine + kGeometry;
      break;
    case 3:
      t.heading = QStringLiteral("Diamond Distance Task:  ");
      t.exceed = QStringLiteral("The task distance exceeds the required 500 km distance by ");
      t.advice = QStringLiteral("The leg is so close to the 500 km minimum, that it might be ");
      t.tooShort = QStringLiteral(" is not long enough to meet the 500 km requirment for Diamond Distance.  ");
      t.wrongCourse = QStringLiteral("The task is not qualified for the Diamond badge.") + kBlankLine + kGeometry;
      break;
    case 4:
      t.heading = QStringLiteral("Diamond Goal Task:  ");
      t.exceed = QStringLiteral("The task distance exceeds the required 300 km distance by ");
      t.advice = QStringLiteral("The leg is so close to the 300 km minimum, that it might be ");
      t.tooShort = QStringLiteral(" is not long enough to meet the 300 km requirement for the Diamond Goal.  ");
      t.accepts[1] = t.accepts[2] = false;
      break;
    default:
      t.heading = r + QStringLiteral(" km Diplome Task:  ");
      t.exceed = QStringLiteral("The task distance exceeds the required ") + r + QStringLiteral(" km distance by ");
      t.advice = QStringLiteral("The leg is so close to the ") + r + QStringLiteral(" km minimum, that it might be ");
      t.tooShort = QStringLiteral(" is not long enough to meet the ") + r +
                   QStringLiteral(" km Diplome Distance requirement.  ");
      t.wrongCourse = QStringLiteral("The task is not qualified for the ") + r +
                      QStringLiteral(" km Diplome badge.") + kBlankLine + kGeometry;
      // Diplome explanations put the triangle paragraph after the pass line, not before the
      // distance.
      t.triangleFirst = false;
      break;
  }
  return t;
}

// The Diamond Goal asks for a closed course; straight and open courses get one sentence,
// a course that qualifies for nothing the whole explanation.
QString GoalWrongCourse(int kind) {
  if (kind == 1 || kind == 2)
    return QStringLiteral("The task is not qualified for the Diamond Goal Badge.  ") +
           QStringLiteral("The task geometry does not conform to FAI requirements.  ");
  return QStringLiteral("The Diamond Goal task requires a closed course.  It can be an Out and Return (1.4.6.a) or ") +
         QStringLiteral("a closed triangle with a single Start/Finish point and ") +
         QStringLiteral(
             "either; three turnpoints independent of the Start/Finish point (1.4.6.b (i)); or two turnpoints "
             "that form a triangle ") +
         QStringLiteral("with the Start/Finish point (1.4.6.b (ii)).  This course does not qualify in either case.  ");
}

QString TriangleParagraph(double km) {
  return QStringLiteral("The official Distance for this course is measured around the closed triangle only, ") +
         QStringLiteral("for a total of ") + Km(km) +
         QStringLiteral(" km.  The first and last legs, while not used in the total, are used in the calculation ") +
         QStringLiteral("of any distance penalties for altitude loss.  ");
}

// Both elevations come from the alt field of the first and last rows.
int StartElevation(const Task& t) { return t.Elevation(0); }
int FinishElevation(const Task& t) { return t.Elevation(t.LastIndex()); }

}  // namespace

// ---- Task --------------------------------------------------------------------------------

Point Task::At(int row) const {
  // An out-of-range row gives a default-constructed Point instead of reading past the vector.
  if (row < 0 || row >= int(points.size())) return Point();
  return points[size_t(row)];
}

// A row's dist is the leg that ends at that row, so row 0 carries no leg of its own.
double Task::LegNM(int row) const { return Val(At(row).dist); }

int Task::Elevation(int row) const { return CInt(Val(At(row).alt)); }

// ---- List and totals -------------------------------------------------------------------------

Summary Summarise(const TextTable& turnpoints) {
  Summary s;
  const int last = turnpoints.LastIndex();
  for (int i = 0; i <= last; ++i) {
    QString name = QStringLiteral("turnpoint # ") + Str(i);
    // With a single row, the finish name wins because it is assigned last.
    if (i == 0) name = QStringLiteral("Start Point");
    if (i == last) name = QStringLiteral("Finish Point");

    // The position comes back through the shared Latitude and Longitude, so the two reads must
    // directly follow this call.
    Global_vars::XY_To_LatLong(CInt(Val(turnpoints.Cell(i, 2))), CInt(Val(turnpoints.Cell(i, 3))));
    Point p;
    p.lat = Global_vars::DMS(Global_vars::Latitude);
    p.lon = Global_vars::DMS(Global_vars::Longitude);
    p.alt = turnpoints.Cell(i, 4);
    p.dist = turnpoints.Cell(i, 5);

    // A drawn leg with no duration cannot be flown in this wind: its chart label reads
    // "--:--", and so does the list, rather than a time of nothing.
    const QString hoursText = turnpoints.Cell(i, 6);
    QString duration;
    // Only a row with a positive distance counts as undated. A blank duration on any other row is
    // parsed and summed like a number.
    if (hoursText.trimmed().isEmpty() && Val(p.dist) > 0) {
      duration = kNoDuration;
      // One undated leg makes the estimated duration and the speed show no figure.
      s.undatedLeg = true;
    } else {
      const double x = Val(hoursText);
      duration = LegFigures::HoursMinutes(x);
      s.hours += x;
    }
    s.task.distance += Val(p.dist);
    s.rows.push_back({Str(i), name, p.lat, p.lon, p.alt, p.dist, duration});
    s.task.points.push_back(p);
  }
  // Start and finish are not turnpoints: 3 rows (last index 2) give 1. With fewer than two rows
  // the count goes negative, and only the shown text is clamped at 0.
  s.tpCount = last - 1;
  s.tp = Str(std::max(s.tpCount, 0));
  // Leg distances are tenths; the sum is shown so, without the residue of adding them.
  s.TD = Global_vars::Trunc(s.task.distance, 1) + QStringLiteral(" nm");
  s.ED = s.undatedLeg ? kNoDuration : LegFigures::HoursMinutes(s.hours);
  // The zero-hours case avoids dividing by nothing. Otherwise, for example, 120 nm over 2.5 h
  // gives 48 kts, rounded to one decimal.
  if (s.undatedLeg || s.hours == 0)
    s.SPD = QStringLiteral("0");
  else
    s.SPD = Str(std::round(s.task.distance / s.hours * 10) / 10) + QStringLiteral(" kts");
  return s;
}

// ---- Course ------------------------------------------------------------------------------------

bool SameTP(const Task& task, int a, int b) {
  const Point pa = task.At(a), pb = task.At(b);
  // Points match when the DMS values Summarise stored for them are equal, not by their chart
  // coordinates.
  return pa.lat == pb.lat && pa.lon == pb.lon;
}

double LegDistance(const Task& task, int a, int b) {
  // Sums the legs ending at rows a+1..b, which is the distance from point a to point b. b is
  // clamped to the last row and k starts no lower than 0. For example, legs of 10, 20 and 30 at
  // rows 1..3 give LegDistance(0, 2) = 30.
  if (b <= a) return 0;
  b = std::min(b, task.LastIndex());
  double sum = 0;
  for (int k = std::max(a + 1, 0); k <= b; ++k) sum += task.LegNM(k);
  return sum;
}

// Kinds are 0 not qualified, 1 straight, 2 distance via up to three turnpoints, 3 out and return,
// 4 triangle with two turnpoints, and 5 triangle with three independent turnpoints. n counts
// turnpoints, and n + 1 is the finish's row.
Course CourseType(const Task& task) {
  const int n = task.TPCount();
  // A stretch qualifies at 10 km: 5.4 nm × 1.852 = 10.0008 km passes, while 5.3 nm (9.8156 km)
  // does not.
  auto longEnough = [&](int a, int b) { return LegDistance(task, a, b) * kKmPerNM >= 10; };
  if (n < 0) return {0, kNotQualified};
  if (n >= 5) return {0, kTextG};
  switch (n) {
    case 0:
      return {1, kTextA};
    case 1:
      // With one turnpoint, a finish on the start makes an out and return.
      return SameTP(task, 0, n + 1) ? Course{3, kTextB} : Course{2, kTextC};
    case 2:
      if (SameTP(task, 0, n + 1)) return {4, kTextD};
      // On an open course with two turnpoints, only the leg between them (rows 1 to 2) is held to
      // 10 km. The first and last legs are not checked.
      return longEnough(1, 2) ? Course{2, kTextC} : Course{0, kTextE};
    case 3:
      // Three turnpoints: both legs between them, 1→2 and 2→3, must reach 10 km.
      return longEnough(1, 2) && longEnough(2, 3) ? Course{2, kTextC} : Course{0, kTextE};
    default:
      // Four turnpoints: start and finish coincide, and the course leaves and rejoins the triangle
      // at the same turnpoint. Rows 1 to 4 therefore close a triangle of three independent
      // turnpoints.
      return SameTP(task, 0, 5) && SameTP(task, 1, 4) ? Course{5, kTextF} : Course{0, kTextH};
  }
}

// ---- Badges --------------------------------------------------------------------------------------

int RequiredKm(int n) {
  // Above badge 5 each step adds 250 km: 5 → 750, 6 → 1000, 7 → 1250. Numbers below 1 give 0.
  switch (n) {
    case 1: return 50;
    case 2: return 300;
    case 3: return 500;
    case 4: return 300;
    default: return n >= 5 ? (n - 5) * 250 + 750 : 0;
  }
}

QString BadgeName(int n) {
  switch (n) {
    case 1: return QStringLiteral("Silver Distance Badge");
    case 2: return QStringLiteral("Gold Distance Badge");
    case 3: return QStringLiteral("Diamond Distance Badge");
    case 4: return QStringLiteral("Diamond Goal Badge");
    default: return n >= 5 ? Str(RequiredKm(n)) + QStringLiteral("  km Diplome Badge") : QString();
  }
}

int TopBadgeNumber(double distanceNM) {
  // Integer division counts whole 250 km steps above 750. For example, 1500 km gives (1500 − 750)
  // / 250 + 5 = 8, and 1100 km gives 6. Below 1000 km the answer is 6.
  const int km = CInt(distanceNM * kKmPerNM);
  if (km < 1000) return 6;
  return (km - 750) / 250 + 5;
}

Verdict OnePercentRelease(const Task& task) {
  Verdict v;
  v.pass = true;
  v.text = QStringLiteral(
      "This flight is less than or equal to 100 km from release to landing, and so is subject to the 1% rule "
      "(sec. 3, p4.4.2b) for altitude loss.  ");
  const int start = StartElevation(task);
  // The allowed loss is 1% of the distance in feet (6076.1 ft per nm), added to the finish
  // elevation. For example, 50 nm gives 3038 ft, so a 500 ft finish allows a release up to 3538 ft
  // MSL.
  v.maxRelease = CInt(task.distance * 6076.1 * 0.01 + FinishElevation(task));
  if (start < v.maxRelease) {
    v.agl = v.maxRelease - start;
    // The 1500 ft AGL threshold only picks the wording; the verdict passes either way. With a 1000
    // ft start in the example above, 2538 ft AGL gives the conforming text.
    if (v.agl >= 1500)
      v.text += QStringLiteral("This task conforms to this rule as long as the maximum tow release altitude") +
                QStringLiteral(" above starting field elevation is no more than ") + Str(v.agl) +
                QStringLiteral(" ft AGL  (") + Str(v.maxRelease) + QStringLiteral(" MSL),  ") +
                QStringLiteral("and assuming the glider will be landing at the finish point.  ");
    else
      v.text += QStringLiteral(
                    "While it is technically possible for this task to conform to this rule,  the maximum tow "
                    "release altitude") +
                QStringLiteral(" above starting field elevation can be no more than ") + Str(v.agl) +
                QStringLiteral(" ft AGL.  If possible a lower starting field elevation, a longer ") +
                QStringLiteral("task, or a higher finish field elevation should be selected.  ");
  } else {
    v.pass = false;
    v.text += QStringLiteral("This task does not conform to this rule as the maximum tow release altitude") +
              QStringLiteral(
                  " is actualy below the starting field elevation.  A lower starting field elevation, a longer ") +
              QStringLiteral("task, or a higher finish field elevation should be selected.  ");
  }
  return v;
}

Verdict LossOfHeight(const Task& task, int badge, double dKm, int rKm) {
  Verdict v;
  v.pass = true;
  v.text = QStringLiteral(
      "This flight is longer than 100 km from release to landing, and so is subject to the Loss of Height "
      "Penalty rule (sec. 3, p4.4.2a) for altitude loss greater than 1000m (3281 ft).  ");
  const int start = StartElevation(task);
  // Allows 3281 ft (1000 m) per 100 km flown beyond the required distance. For example, 400 km
  // against 300 km allows 3281 ft, so a 1000 ft finish gives a 7562 ft MSL ceiling. A distance
  // under the requirement makes the allowance negative.
  v.allowance = (dKm - rKm) * 3281 / 100;
  v.maxRelease = CInt((FinishElevation(task) + 3281) + v.allowance);
  if (start < v.maxRelease) {
    v.agl = v.maxRelease - start;
    if (v.agl >= 1500)
      v.text += QStringLiteral(
                    "The flight will not be disqualified by the distance penalty (if any) as long as the maximum "
                    "tow release altitude") +
                QStringLiteral(" above starting field elevation is no more than ") + Str(v.agl) +
                QStringLiteral(" ft AGL  (") + Str(v.maxRelease) + QStringLiteral(" MSL),  ") +
                QStringLiteral(" assuming the glider will be landing at the finish point.  ");
    else
      v.text += QStringLiteral(
                    "While it is technically possible for this flight to qualify after the distance penalty (if "
                    "any) is applied, the maximum tow release altitude") +
                QStringLiteral(" above starting field elevation can be no more than ") + Str(v.agl) +
                QStringLiteral(" ft AGL.  If possible a lower starting field elevation, ") +
                QStringLiteral(
                    "a declared finish arriving above the finish field elevation, or a higher finish field "
                    "elevation should be considered.  ") +
                kBlankLine;
  } else {
    v.pass = false;
    v.text += QStringLiteral("The flight does not qualify for the ") + BadgeName(badge) +
              QStringLiteral(" because the maximum tow release altitude") + QStringLiteral(" ") +
              QStringLiteral("that will yield an Official Distance of greater than or equal to ") + Str(rKm) +
              QStringLiteral(
                  " km is actualy below the starting field elevation.  A lower starting field elevation, ") +
              QStringLiteral(
                  "a declared finish with an arrival above the finish field elevation, or a higher finish field "
                  "elevation should be considered to avoid this penalty.  ") +
              kBlankLine;
  }
  return v;
}

Verdict PenaltyImpact(const Task& task, int badge, double penaltyGround, double penalty1500, bool passBefore) {
  Verdict v;
  // Badges other than 1 to 3 return passBefore unchanged, with empty text.
  v.pass = passBefore;
  if (badge == 1) {
    QString sentences;
    // One pass over the legs with the distance left after a penalty: the leg where the
    // shortened task ends is cut, the later ones go, the earlier ones stay.
    auto pass = [&](double penalty, bool second) {
      bool ok = false;
      // Penalties are in nautical miles and are subtracted from the task distance before the legs
      // are replayed.
      const double remaining = task.distance - penalty;
      double sum = 0;
      bool cut = false;
      for (int i = 1; i <= task.LastIndex(); ++i) {
        const double leg = task.LegNM(i);
        sum += leg;
        const QString legNo = QStringLiteral("Leg # ") + Str(i);
        if (cut) {
          sentences += legNo + (second ? QStringLiteral(" is completely eliminated.  ")
                                       : QStringLiteral(" would be completely eliminated.  "));
        } else if (sum > remaining) {
          cut = true;
          const double cutKm = (leg - (sum - remaining)) * kKmPerNM;
          sentences += legNo +
                       (second ? QStringLiteral(" is shortened to no more than")
                               : QStringLiteral(" would be shortened to ")) +
                       Km(cutKm) + QStringLiteral(" km, ");
          // The pass succeeds if the kept part of the cut leg, or any whole earlier leg, still
          // reaches 50 km.
          if (cutKm >= 50) {
            sentences += QStringLiteral("which is still longer than the 50 k required.  ");
            ok = true;
          } else if (leg * kKmPerNM >= 50) {
            sentences += QStringLiteral("which is now less than the 50 km required.  ");
          } else {
            sentences += QStringLiteral("with no impact to the task, as it was less than 50 km before. ");
          }
        } else if (leg * kKmPerNM >= 50) {
          sentences += legNo + (second ? QStringLiteral(" still qualifies.  ") : QStringLiteral(" would still qualify.  "));
          ok = true;
        }
      }
      return ok;
    };
    // The 1500 ft pass runs first. The ground-release pass runs only when the first one fails.
    if (pass(penalty1500, false)) {
      v.pass = true;
      v.text = QStringLiteral("However, even with the distance penalty incurred by a 1500 ft AGL release, ") +
               sentences + QStringLiteral(" the task still qualifies for Silver distance.  ");
    } else if (pass(penaltyGround, true)) {
      v.pass = true;
      v.text = QStringLiteral("A release altitude above 1500 ft AGL will disqualify the task for Silver Distance.  ") +
               sentences + QStringLiteral("So the release altitude is between ground level and 1500 ft AGL.  ");
    } else {
      v.pass = false;
      v.text = QStringLiteral("The distance penalty disqualifies the task for Silver Distance.  ") + sentences;
    }
    return v;
  }
  // Gold and Diamond compare the whole official distance, after each penalty, with the
  // requirement.
  if (badge == 2 || badge == 3) {
    const int r = RequiredKm(badge);
    const double at1500 = (task.distance - penalty1500) * kKmPerNM;
    const double atGround = (task.distance - penaltyGround) * kKmPerNM;
    if (at1500 >= r) {
      v.pass = true;
      v.text = QStringLiteral(
                   "However, even with the distance penalty incurred by a 1500 ft AGL release, the Official "
                   "Distance is still ") +
               Km(at1500) + QStringLiteral(" km, which is greater than the ") + Str(r) +
               QStringLiteral(" km required.  ");
    } else if (atGround >= r) {
      // This passes on the condition stated in the text that the release stays below 1500 ft AGL.
      v.pass = true;
      v.text = QStringLiteral(
                   "A release altitude above 1500 ft AGL will reduce the corrected Official Distance below the "
                   "required ") +
               Str(r) + QStringLiteral(" km, disqualifying the task.  ");
    } else {
      v.pass = false;
      v.text = QStringLiteral("The corrected Official Distance is ") + Km(atGround) +
               QStringLiteral(" km, which is less than the ") + Str(r) + QStringLiteral(" km required.  ");
    }
  }
  return v;
}

Analysis BadgeAnalysis(const Task& task, int badge) {
  Analysis a;
  a.course = CourseType(task);
  const int kind = a.course.kind;
  // A badge of 0 or less returns only the course classification, with no explanation.
  if (badge <= 0) return a;

  QString& e = a.explanation;
  if (badge == 1) {
    e = QStringLiteral("Silver Distance Task:  ") + kEol + a.course.description + kBlankLine;
    if (kind == 0) {
      e += QStringLiteral("The task is not qualified for the Silver badge.") + kBlankLine + kGeometry;
      return a;
    }
    // Row where the first qualifying leg starts (i − 1). The loss-of-height distance is measured
    // from there to the finish.
    int firstLeg = -1;
    for (int i = 1; i <= task.LastIndex(); ++i) {
      const double leg = task.LegNM(i) * kKmPerNM;
      if (leg < 50) continue;
      // Each leg of 50 km or more is listed. This pass is later replaced by the altitude rule's
      // verdict.
      a.pass = true;
      if (firstLeg < 0) firstLeg = i - 1;
      e += QStringLiteral("Leg #") + Str(i) + QStringLiteral(" exceeds the 50 km requirement by ") + Km(leg - 50) +
           QStringLiteral(" km.  ");
      // A leg within 2 km of the minimum draws the advice to pick a farther turnpoint.
      if (leg - 50 < 2) e += QStringLiteral("The leg is so close to the 50 km minimum, that it might be ") + kAdvice;
      e += kBlankLine;
    }
    if (firstLeg < 0) {
      e += QStringLiteral(
          "There are no legs in this task long enough to meet the 50 km requirment for Silver Distance.  ");
      return a;
    }
    // Tasks of 100 km or less (about 54 nm) fall under the 1% rule. Longer ones are measured from
    // the first qualifying leg against 50 km.
    const Verdict rule = task.distance * kKmPerNM <= 100
                             ? OnePercentRelease(task)
                             : LossOfHeight(task, badge, LegDistance(task, firstLeg, task.LastIndex()) * kKmPerNM, 50);
    e += rule.text;
    a.pass = rule.pass;
    return a;
  }

  const BadgeTexts t = TextsOf(badge);
  e = t.heading + kEol + a.course.description + kBlankLine;
  // Kind 0 is refused for every badge, and the Diamond Goal also refuses straight and open
  // courses.
  if (!t.accepts[kind]) {
    e += badge == 4 ? GoalWrongCourse(kind) : t.wrongCourse;
    return a;
  }
  double d = task.distance;
  if (kind == 5) {
    // For the independent triangle, the official distance is only the legs ending at rows 2, 3 and
    // 4. The legs to and from the triangle are left out.
    d = LegDistance(task, 1, 2) + LegDistance(task, 2, 3) + LegDistance(task, 3, 4);
    if (t.triangleFirst) e += TriangleParagraph(d * kKmPerNM);
  }
  const double km = d * kKmPerNM;
  // A distance under the requirement returns without any altitude verdict.
  if (km < t.r) {
    e += QStringLiteral("The task distance of ") + Km(km) + t.tooShort;
    return a;
  }
  const double excess = km - t.r;
  e += t.exceed + Km(excess) + QStringLiteral(" km.  ");
  // Less than 5 km of margin adds the same measurement advice as for Silver legs.
  if (excess < 5) e += t.advice + kAdvice;
  e += kBlankLine;
  if (kind == 5 && !t.triangleFirst) e += TriangleParagraph(km);
  // The altitude rule gets the full task distance, first and last legs included, as the triangle
  // paragraph states.
  const Verdict rule = LossOfHeight(task, badge, task.distance * kKmPerNM, t.r);
  e += rule.text;
  a.pass = rule.pass;
  return a;
}

}  // namespace TaskAnalysis
