#pragma once
// The figures of one task leg: distance, speed, wind components, wind correction,
// heading, duration and the texts and label positions drawn along the leg. Pure:
// the leg drawing and the tests share it; it reads no global state itself.
#include <QPoint>
#include <QString>

namespace LegFigures {

// The planning settings a leg depends on.
struct Settings {
  double pxPerNM = 0;  // chart pixels per nautical mile (MapRez × InchesPerNM)
  bool useBestGlide = false;
  bool useCircling = false;
  int airspeed = 0;     // knots, best glide
  int cruiseSpeed = 0;  // knots
  double circleRatio = 0;
  int windVel = 0;  // knots
  int windDir = 0;  // degrees, where the wind blows from
  int lineThick = 0;  // leg line thickness, chart px

  // The current settings of the plan.
  static Settings FromGlobals();
};

struct Leg {
  // Geometry and distance.
  double lengthPx = 0;
  double dist = 0;  // nautical miles, one decimal
  int speed = 0;    // knots through the air
  int course = 0;   // true course, whole degrees
  QPoint mid;

  // Wind (windy only when the wind speed is above 0).
  bool windy = false;
  int windTo = 0;  // where the wind blows to
  double a = 0;    // angle between course and wind, degrees
  double cross = 0;
  double along = 0;  // positive: headwind, negative: tailwind
  QString windText;  // "Tlwnd: 18 kts " or "Hdwnd: 20 kts "

  // Wind correction; absent when the crosswind reaches the speed.
  bool hasHeading = false;
  double corr = 0;
  double heading = 0;  // 0 <= heading < 360
  // The heading line is due (correction above 5 degrees on a leg that is neither
  // horizontal nor vertical); whether it is drawn is also up to Use_Triangle.
  bool headingLineDue = false;
  QPoint headingEnd;
  int headingTextRot = 0;  // whole degrees, clockwise on screen
  QPoint headingTextPoint;
  QString headingText;  // "Tlwnd: 0 kts -Fly: 73 Deg"

  // Duration; absent when the ground speed is 0 or less.
  bool hasDuration = false;
  double duration = 0;   // hours
  QString durationText;  // "0:19", or "--:--" without a duration
  QString distCell;      // column 5 of the turnpoint row
  QString durationCell;  // column 6; empty without a duration

  // Leg labels (legs above 14 NM).
  bool labelsDue = false;
  int labelRot = 0;  // whole degrees, clockwise on screen, -90..90
  QPoint distLabelPoint;
  QPoint courseLabelPoint;
  QString distLabel;    // "Dist: 23.2 nm   Dur: 0:19"
  QString courseLabel;  // "True heading: 90 Deg."
};

// Degrees per radian as the leg drawing counts them.
inline constexpr double kDegPerRad = 57.295779513082;

// The figures of the leg from (x1, y1) to (x2, y2), chart pixels.
Leg Compute(int x1, int y1, int x2, int y2, const Settings& s);

// Hours as "h:mm"; the minutes never read 60.
QString HoursMinutes(double hours);

// Compass bearing in whole degrees (0 up, clockwise) from one chart point to another.
int Bearing(int x1, int y1, int x2, int y2);

// The chart point at a compass angle and distance from (x, y), truncated.
QPoint PointAt(int x, int y, int angle, int length);

// Whole degrees of the slope dy/dx, -90 < result < 90; a vertical slope gives ±89.
int SlopeDegrees(double dy, double dx);

}  // namespace LegFigures
