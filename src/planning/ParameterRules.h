#pragma once
// The parameters palette's rules that need no window: its read-out texts, the conversions
// between settings and control values, the wind-bearing fold and the pop-up entry finder.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ParameterRules {

// The glide slider holds twice the glide ratio (20..140).
int GlideRatio(int sliderValue);                 // whole part of the half value: 71 gives 35
QString GlideText(int sliderValue);              // "Glide Ratio = 35:1"
QString NMText(int sliderValue);                 // "= 5.8 NM/1000 ft": miles per 1000 ft, cut to tenths
QString WindText(int knots);                     // "Wind Velocity = 15 knots"
// A slider's read-out: prefix, value, suffix ("Ring Thickness " 6 " Pixels").
QString Readout(const char* prefix, int value, const char* suffix);

// A number field's text as the setting it stands for: the leading number, made whole.
int FieldNumber(const QString& text);
// The circling field (percent) as the circling share, and the share as the field shows
// it: rounded to six decimals so that 0.07 shows "7", not a binary remainder.
double CircleShare(const QString& percentText);
QString PercentText(double share);

// A wind bearing above 360 folds to its whole part modulo 360; 360 itself stays.
int FoldBearing(int degrees);
// The bearing field's text folded, or the text itself when nothing folds.
QString FoldBearingText(const QString& text);

// The pop-up entry whose number equals the setting, the last such when several do;
// current when none does.
int FindEntry(const QStringList& items, int current, double setting);

// The pop-up items as built.
QStringList ArrivalItems();    // "0" .. "3000" feet
QStringList RingAltItems();    // "1000" .. "18000" feet
QStringList RingDistItems();   // "5" .. "50" nautical miles

// The settings of one group as they stand, to tell whether a reset changed any.
enum class Group { Flight, Alt, Dist, Task };
QVariantList Settings(Group g);

// The Format group that shows a layer's look: altitude rings (1), distance rings (2), task
// lines for the task (3) and for the waypoints (4), which have no look of their own there;
// none while the print area or the legend is placed (5 to 7).
std::optional<Group> FormatGroupOf(int drawMode);

}  // namespace ParameterRules
