#pragma once
// Every conversion between text and numbers goes through here, so that outside
// text never throws and every file reads back what was written.
#include <QColor>
#include <QString>
#include <optional>

namespace Numbers {

// The leading decimal number of the text (sign, digits, point, fraction), C locale,
// no exponent; text that does not start with a number gives 0. A number too big for a
// double gives the largest one, with its sign; a number too small for one gives 0.
double Val(const QString& text);

// The text as a number only when it is one wholly, as files write numbers: sign, digits, point,
// fraction, exponent, with blanks (a carriage return too) around it. Anything else, a number out
// of a double's range among it, gives none.
std::optional<double> WholeNumber(const QString& text);

// Double to Integer, toward zero, saturating at the Integer range; NaN gives 0.
int CInt(double v);

// Nearest whole number, halves away from zero, saturating; NaN gives 0.
int Round(double v);

// Shortest text that reads back to the same double; "." point, never an exponent.
QString Str(double v);
QString Str(int v);
inline QString Str(long long v) { return QString::number(v); }

// Colours as "&hRRGGBB" (upper case). Unreadable text gives black.
QString ColorText(const QColor& c);
QColor ColorOf(const QString& text);

// "1"/"0" in table cells, "true"/"false" in document value lines.
inline QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
inline QString BoolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace Numbers
