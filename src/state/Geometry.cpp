#include <cmath>
#include <limits>

#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace Global_vars {

namespace {
constexpr double kPi = 3.141592653589793;

// Whole part, toward zero, as text without a fraction ("-0" never appears).
QString WholeText(double d) { return d == 0.0 ? QStringLiteral("0") : Numbers::Str(d); }

// The last two characters of "00" + the number: "7" gives "07", "123" gives "23".
QString TwoDigits(double v) {
  const QString t = QStringLiteral("00") + WholeText(v);
  return t.right(2);
}
}  // namespace

std::array<int, 2> vector(int x, int y, int angle, int length) {
  const double r = angle * kPi / 180;
  return {Numbers::CInt(std::sin(r) * length + x), Numbers::CInt(-1.0 * std::cos(r) * length + y)};
}

int LineAngle(int x1, int y1, int x2, int y2) {
  const double dx = double(x2) - double(x1);
  const double dy = double(y2) - double(y1);
  if (dx != 0) {
    const double q = dy / dx;
    const double a = std::atan(q) * 57.295779513082;
    const int v = Numbers::CInt(90 - a);
    return dx > 0 ? 180 - v : 360 - v;
  }
  return dy < 0 ? 0 : 180;
}

QString Trunc(double value, int places) {
  const double p = std::pow(10.0, places);
  return Numbers::Str(std::round(value * p) / p);
}

double Deg(const QString& text) {
  const int p1 = int(text.indexOf(QLatin1Char(':')));
  double D = 0, M = 0, S = 0;
  if (p1 < 0) {
    D = Numbers::Val(text);
  } else {
    D = Numbers::Val(text.left(p1));
    const int p2 = int(text.indexOf(QLatin1Char(':'), p1 + 1));
    if (p2 < 0) {
      M = Numbers::Val(text.mid(p1 + 1));
    } else {
      M = Numbers::Val(text.mid(p1 + 1, p2 - p1 - 1));
      S = Numbers::Val(text.mid(p2 + 1));
    }
  }
  const double r = std::fabs(D) + M / 60 + S / 60 / 60;
  // The sign belongs to the whole value: "-00:30:00" is half a degree south or west.
  const bool negative = D < 0 || text.trimmed().startsWith(QLatin1Char('-'));
  return negative ? -r : r;
}

QString DMS(double value) {
  if (!std::isfinite(value)) value = 0;
  const double d = std::trunc(value);
  QString degrees = WholeText(d);
  if (degrees.size() < 2) degrees.prepend(QLatin1Char('0'));
  // Between -1 and 0 the whole part carries no sign; write it so Deg reads it back.
  if (value < 0 && d == 0) degrees.prepend(QLatin1Char('-'));
  const double f = value - d;
  const double m = std::trunc(std::round(f * 600000000) / 10000000);
  const double g = f * 60 - m;
  const double s = std::trunc(std::fabs(std::round(g * 6000000) / 100000));
  return degrees + QLatin1Char(':') + TwoDigits(std::fabs(m)) + QLatin1Char(':') + TwoDigits(s);
}

bool BooleanOf(const QString& text) {
  if (text.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  if (text.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  // Held while the chart is recomposed: a table of bad flags asks once per text, after it.
  Ui::Message(QStringLiteral("illegal boolean string: ") + text + QStringLiteral("  evaluated"));
  return false;
}

int RoundUp(double x) {
  const int n = Numbers::CInt(x);
  if (n == std::numeric_limits<int>::max()) return n;
  return x - n > 0 ? n + 1 : n;
}

}  // namespace Global_vars
