/*
 * Window-free helpers for the parameters palette: they turn slider and field values into read-out
 * strings and settings, and back. Number text goes both ways through the Numbers helpers. Settings
 * takes one group of globals as a list, which can be compared before and after a reset.
 * FormatGroupOf maps a draw mode to the group whose look it shows.
 */
#include "planning/ParameterRules.h"

#include <cmath>

#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Str;
using Numbers::Val;

namespace ParameterRules {

int GlideRatio(int sliderValue) { return CInt(sliderValue / 2.0); }

QString GlideText(int sliderValue) {
  // The slider's 20..140 range gives ratios of two digits, which .left(2) keeps whole.
  return QStringLiteral("Glide Ratio = ") + Str(GlideRatio(sliderValue)).left(2) + QStringLiteral(":1");
}

QString NMText(int sliderValue) {
  // Nautical miles per 1000 ft at the unrounded half value, cut (not rounded) to tenths.
  const int tenths = CInt(sliderValue * 1.64592 / 2);
  return QStringLiteral("= ") + Str(tenths / 10.0).left(4) + QStringLiteral(" NM/1000 ft");
}

QString WindText(int knots) { return QStringLiteral("Wind Velocity = ") + Str(knots) + QStringLiteral(" knots"); }

QString Readout(const char* prefix, int value, const char* suffix) {
  return QString::fromLatin1(prefix) + Str(value) + QString::fromLatin1(suffix);
}

int FieldNumber(const QString& text) { return CInt(Val(text)); }

// "7" becomes 0.07.
double CircleShare(const QString& percentText) { return Val(percentText) / 100; }

QString PercentText(double share) {
  const double percent = share * 100;
  // Past 1e12 the scaled value would exceed 2^53, where doubles keep no fractional digits, so the
  // value is shown unrounded. Below that, a product such as 7.000000000000001 shows as 7.
  if (!std::isfinite(percent) || std::fabs(percent) >= 1e12) return Str(percent);
  return Str(std::round(percent * 1e6) / 1e6);
}

// 370 folds to 10 and 720 to 0. Values of 360 or less, negatives included, pass unchanged.
int FoldBearing(int degrees) { return degrees > 360 ? degrees % 360 : degrees; }

QString FoldBearingText(const QString& text) {
  const double x = Val(text);
  // Text of 360 or less comes back untouched, keeping its own spelling.
  if (x > 360) return Str(FoldBearing(CInt(x)));
  return text;
}

int FindEntry(const QStringList& items, int current, double setting) {
  int found = current;
  for (int i = 0; i < items.size(); ++i)
    if (Val(items[i]) == setting) found = i;
  return found;
}

QStringList ArrivalItems() {
  return {"0", "200", "400", "500", "600", "800", "1000", "1500", "2000", "2500", "3000"};
}

QStringList RingAltItems() {
  QStringList items;
  for (int ft = 1000; ft <= 18000; ft += 1000) items << Str(ft);
  return items;
}

QStringList RingDistItems() {
  QStringList items;
  for (int nm = 5; nm <= 50; nm += 5) items << Str(nm);
  return items;
}

std::optional<Group> FormatGroupOf(int drawMode) {
  switch (drawMode) {
    case 1: return Group::Alt;
    case 2: return Group::Dist;
    case 3:
    case 4: return Group::Task;
    default: return std::nullopt;
  }
}

QVariantList Settings(Group g) {
  switch (g) {
    case Group::Flight:
      return {G::glide_ratio, G::airspeed, G::CruiseSpeed, G::CircleRatio, G::arrival_alt, G::wind_vel, G::wind_dir};
    case Group::Alt:
      return {G::cring_color, G::text_color, G::cring_trans, G::cring_thick, G::label_trans, G::RingAlt_Max,
              G::RingAlt_Min};
    case Group::Dist:
      return {G::dring_color, G::dtext_color, G::dring_trans, G::dring_thick, G::dlabel_trans, G::RingDist_max,
              G::RingDist_Min, G::spectrum};
    case Group::Task:
      return {G::TPColor, G::TPLine_color, G::TPText_color, G::TPLine_thick, G::Use_BestGlide, G::Use_Circling,
              G::Use_Triangle, G::Show_Leg_label};
  }
  // Reached only for a value outside the four named groups.
  return {};
}

}  // namespace ParameterRules
