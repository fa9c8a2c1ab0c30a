#pragma once
// The task summary's figures and the FAI badge rules, free of widgets: the list and
// its totals from the turnpoint table, the course classification, the badge tests and
// the two loss-of-height rules with their explanation texts. The task summary window
// fills a Task from what its list shows and asks these functions; tests do the same.
#include <QString>
#include <QStringList>
#include <vector>

struct TextTable;

namespace TaskAnalysis {

// One task point as the summary list shows it.
struct Point {
  QString lat, lon;  // degrees, minutes and seconds text
  QString alt;       // feet, as entered
  QString dist;      // nautical miles of the leg that ends here, as stored
};

// The task the analysis reads: the points in task order and the whole distance (nm).
// A row outside the table reads as an empty point, so it adds nothing.
struct Task {
  std::vector<Point> points;
  double distance = 0;

  int LastIndex() const { return int(points.size()) - 1; }
  // Turnpoints between start and finish: -2 empty, -1 one point, 0 start and finish.
  int TPCount() const { return LastIndex() - 1; }
  Point At(int row) const;
  double LegNM(int row) const;      // the leg that ends at this row; empty reads 0
  int Elevation(int row) const;     // whole feet; a text that is no number reads 0
};

// ---- Task list and totals ------------------------------------------------------------

inline const QString kNoDuration = QStringLiteral("--:--");

struct Summary {
  std::vector<QStringList> rows;  // seven cells each, as the list shows them
  Task task;
  double hours = 0;
  bool undatedLeg = false;  // a drawn leg that has no duration (no progress over ground)
  int tpCount = -2;
  QString tp, TD, ED, SPD;
};

// The list, the totals and the task model of the turnpoint table. Positions are
// projected through the chart's projection (whole pixels, fraction dropped).
Summary Summarise(const TextTable& turnpoints);

// ---- Course classification -------------------------------------------------------------

struct Course {
  int kind = 0;  // 0 none, 1 straight, 2 up to three TPs, 3 out and return, 4 closed triangle, 5 triangle of three TPs
  QString description;
};

Course CourseType(const Task& task);
// The two points show the same latitude and longitude to the second.
bool SameTP(const Task& task, int a, int b);
// Nautical miles flown from point a to point b; 0 when a is not below b.
double LegDistance(const Task& task, int a, int b);

// ---- Badges --------------------------------------------------------------------------------

// 1 Silver, 2 Gold, 3 Diamond, 4 Diamond Goal, 5 and up the Diplome of (n - 5) x 250 + 750 km.
QString BadgeName(int n);
int RequiredKm(int n);
// The highest badge number a search starts from: the 1000 km Diplome, or the largest
// Diplome the task reaches.
int TopBadgeNumber(double distanceNM);

// The outcome of one rule or test with its explanation.
struct Verdict {
  bool pass = false;
  QString text;
  int maxRelease = 0;    // highest tow release, ft MSL (the loss-of-height rules)
  int agl = 0;           // its height above the starting field, ft
  double allowance = 0;  // height allowed for distance beyond the requirement, ft
};

Verdict OnePercentRelease(const Task& task);
Verdict LossOfHeight(const Task& task, int badge, double dKm, int rKm);
// The effect of distance penalties (nm: at a ground-level release, at 1500 ft AGL) on the
// badge; a badge it has no words for keeps passBefore.
Verdict PenaltyImpact(const Task& task, int badge, double penaltyGround, double penalty1500, bool passBefore);

struct Analysis {
  bool pass = false;
  QString explanation;
  Course course;
};
Analysis BadgeAnalysis(const Task& task, int badge);

}  // namespace TaskAnalysis
