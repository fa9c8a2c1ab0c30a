/*
 * Works out a task leg's figures from two chart points: its length in nautical miles, a speed
 * chosen from the glide and circling settings, the true course, the headwind or tailwind part, the
 * heading to fly, the duration, and the label texts with their positions and turns.
 * Settings::FromGlobals copies the globals once, so Compute reads only its arguments. Bearing and
 * PointAt share a screen convention where y grows downward and 0 degrees points up.
 */
#include "canvas/LegFigures.h"

#include <cmath>
#include <limits>

#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace LegFigures {

using Numbers::CInt;
using Numbers::Round;
using Numbers::Str;

Settings Settings::FromGlobals() {
  Settings s;
  s.pxPerNM = Global_vars::MapRez * Global_vars::InchesPerNM;
  s.useBestGlide = Global_vars::Use_BestGlide;
  s.useCircling = Global_vars::Use_Circling;
  s.airspeed = Global_vars::airspeed;
  s.cruiseSpeed = Global_vars::CruiseSpeed;
  s.circleRatio = Global_vars::CircleRatio;
  s.windVel = Global_vars::wind_vel;
  s.windDir = Global_vars::wind_dir;
  s.lineThick = Global_vars::TPLine_thick;
  return s;
}

// Example: dx 10, dy -10 (up and right) gives atan -45, v 135, and the result 45. dx -10, dy -10
// gives 360 - 45 = 315. With dx 0, straight up gives 0; down, or identical points, gives 180.
int Bearing(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (dx == 0) return dy < 0 ? 0 : 180;
  const double a = std::atan(double(dy) / double(dx)) * kDegPerRad;
  const int v = CInt(90 - a);
  return dx > 0 ? 180 - v : 360 - v;
}

// sin gives the x step and minus cos the y step, because y grows downward. Example: angle 90,
// length 10 gives (x + 10, y).
QPoint PointAt(int x, int y, int angle, int length) {
  const double r = angle * 3.141592653589793 / 180;
  return QPoint(CInt(std::sin(r) * length + x), CInt(-1.0 * std::cos(r) * length + y));
}

// The line's angle between -90 and 90, used as a text turn. A vertical line gives plus or minus
// 90, a zero-length one 0.
int SlopeDegrees(double dy, double dx) {
  double q;
  if (dx != 0) q = dy / dx;
  else if (dy > 0) q = std::numeric_limits<double>::infinity();
  else if (dy < 0) q = -std::numeric_limits<double>::infinity();
  else return 0;
  return CInt(std::atan(q) * kDegPerRad);
}

QString HoursMinutes(double hours) {
  int h = CInt(std::floor(hours));
  int mm = CInt(Round((hours - h) * 6000) / 100.0);
  // A fraction just short of the next hour rounds up to 60 minutes: carry it.
  if (mm >= 60) {
    ++h;
    mm -= 60;
  }
  // Example: 2.5 hours gives "2:30". right(2) pads a single digit, so 5 minutes shows as "05".
  return Str(h) + QLatin1Char(':') + (QStringLiteral("0") + Str(mm)).right(2);
}

Leg Compute(int x1, int y1, int x2, int y2, const Settings& s) {
  Leg g;
  g.mid = QPoint(CInt(x1 - (x1 - x2) / 2.0), CInt(y1 - (y1 - y2) / 2.0));

  const double dx = double(x1) - x2, dy = double(y1) - y2;
  g.lengthPx = std::sqrt(dx * dx + dy * dy);
  // Length in pixels over pixels per nautical mile, rounded to tenths.
  g.dist = Round(10 * g.lengthPx / s.pxPerNM) / 10.0;

  // Circling takes circleRatio of the time, so the chosen speed is scaled by (1 - circleRatio).
  if (s.useBestGlide && s.useCircling) g.speed = CInt(s.airspeed * (1 - s.circleRatio));
  else if (s.useBestGlide) g.speed = s.airspeed;
  else if (s.useCircling) g.speed = CInt(s.cruiseSpeed * (1 - s.circleRatio));
  else g.speed = s.cruiseSpeed;

  g.course = Bearing(x1, y1, x2, y2);

  if (s.windVel > 0) {
    g.windy = true;
    // The wind's direction plus 180, brought back below 360 when it passes it.
    g.windTo = s.windDir + 180;
    if (g.windTo > 360) g.windTo -= 360;
    // a is the angle between the course and the wind. along is negative when the wind blows along
    // the course, so ground = speed - along gains a tailwind. Example: windVel 10, a 0 gives along
    // -10 and "Tlwnd: 10 kts".
    g.a = std::abs(g.course - g.windTo);
    g.cross = s.windVel * std::sin(g.a / kDegPerRad);
    g.along = -s.windVel * std::cos(g.a / kDegPerRad);
    if (g.a <= 90 || g.a > 270) g.windText = QStringLiteral("Tlwnd: ") + Str(-CInt(g.along)) + QStringLiteral(" kts ");
    else g.windText = QStringLiteral("Hdwnd: ") + Str(CInt(g.along)) + QStringLiteral(" kts ");

    // A crosswind that reaches the speed leaves no heading that holds the course.
    if (std::abs(g.cross) < g.speed) {
      g.hasHeading = true;
      // Example: cross 10 at speed 20 gives asin(0.5), a 30 degree correction.
      g.corr = std::asin(g.cross / g.speed) * kDegPerRad;
      g.heading = g.course < g.windTo ? g.course - g.corr : g.course + g.corr;
      if (g.heading < 0) g.heading += 360;
      else if (g.heading >= 360) g.heading -= 360;
      // The heading line is drawn only past a 5 degree correction, and only for legs that are
      // neither vertical nor horizontal.
      g.headingLineDue = std::abs(g.corr) > 5 && x1 != x2 && y1 != y2;
      g.headingEnd = PointAt(x1, y1, CInt(g.heading), 280);
      g.headingTextRot = SlopeDegrees(double(y1) - g.headingEnd.y(), double(x1) - g.headingEnd.x());
      g.headingText = g.windText + QStringLiteral("-Fly: ") + Str(CInt(g.heading)) + QStringLiteral(" Deg");
      g.headingTextPoint =
          PointAt(g.headingEnd.x(), g.headingEnd.y(), CInt(g.heading - 90), g.heading < 180 ? 5 : 30);
    }
  }

  // Ground speed along the leg; at 0 or below the leg has no duration.
  const double ground = g.speed - g.along;
  g.distCell = Str(g.dist);
  if (ground > 0) {
    g.hasDuration = true;
    g.duration = g.dist / ground;
    g.durationCell = Str(g.duration);
    g.durationText = HoursMinutes(g.duration);
  } else {
    g.durationText = QStringLiteral("--:--");
  }

  // Labels only for legs over 14 nm. The distance label sits o to one side of the midpoint, the
  // course label o + 16 to the other. Example: lineThick 8 gives o = 8.
  g.labelsDue = g.dist > 14;
  g.labelRot = SlopeDegrees(dy, dx);
  const int o = CInt(6 + s.lineThick / 4.0);
  g.distLabelPoint = PointAt(g.mid.x(), g.mid.y(), g.labelRot, o);
  g.courseLabelPoint = PointAt(g.mid.x(), g.mid.y(), g.labelRot + 180, o + 16);
  g.distLabel = QStringLiteral("Dist: ") + Str(g.dist) + QStringLiteral(" nm   Dur: ") + g.durationText;
  g.courseLabel = QStringLiteral("True heading: ") + Str(g.course) + QStringLiteral(" Deg.");
  return g;
}

}  // namespace LegFigures
