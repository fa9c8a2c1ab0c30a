/*
 * Converts between text, numbers and colours without throwing. Val reads a leading decimal prefix,
 * WholeNumber takes only text that is wholly a number, CInt and Round clamp doubles into int, and
 * Str writes exponent-free text. Unreadable text gives 0, none or black.
 */
#include "state/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <QRegularExpression>

namespace Numbers {

double Val(const QString& text) {
  const QString t = text.trimmed();
  std::string s;
  int i = 0;
  const int n = t.size();
  if (i < n && (t[i] == '-' || t[i] == '+')) s += char(t[i++].unicode());
  bool digits = false;
  // QChar::isDigit also accepts digits of other scripts; the < 128 test keeps only ASCII 0-9, the
  // only digits from_chars reads.
  while (i < n && t[i].isDigit() && t[i].unicode() < 128) { s += char(t[i++].unicode()); digits = true; }
  if (i < n && t[i] == '.') {
    s += '.';
    ++i;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) { s += char(t[i++].unicode()); digits = true; }
  }
  if (!digits) return 0.0;
  // from_chars rejects a leading plus, so it is dropped: " +12.5x" becomes "12.5" and gives 12.5.
  if (s[0] == '+') s.erase(0, 1);
  double v = 0.0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (res.ec == std::errc::result_out_of_range) {
    // Out of range both ways: a number with no non-zero whole digit is too small, not too big.
    const size_t point = std::min(s.find('.'), s.size());
    // A fraction with hundreds of zeros before its first non-zero digit has that digit after the
    // point, so it gives 0; a 400-digit whole number gives the largest double.
    if (s.find_first_of("123456789") >= point) return 0.0;
    return s[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  }
  if (res.ec != std::errc()) return 0.0;
  return v;
}

std::optional<double> WholeNumber(const QString& text) {
  static const QRegularExpression kNumber(QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
  const QString t = text.trimmed();
  if (!kNumber.match(t).hasMatch()) return std::nullopt;
  std::string s = t.toStdString();
  if (s[0] == '+') s.erase(0, 1);
  double v = 0.0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // The ptr test rejects text that from_chars stops short of; a value out of range arrives as an
  // error code.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

int CInt(double v) {
  if (std::isnan(v)) return 0;
  // Both bounds are exact doubles, so they clamp themselves; inside them the cast truncates, and
  // -2.7 gives -2.
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int Round(double v) {
  if (std::isnan(v)) return 0;
  // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return CInt(std::round(v));
}

QString Str(double v) {
  if (std::isnan(v) || std::isinf(v)) return QStringLiteral("0");
  // -0.0 compares equal to 0.0, so this also keeps to_chars from writing "-0".
  if (v == 0.0) return QStringLiteral("0");
  char buf[400];
  // Shortest round-trip digits; fixed notation keeps the text free of exponents.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) return QStringLiteral("0");
  return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString Str(int v) { return QString::number(v); }

QString ColorText(const QColor& c) {
  // Each channel is two zero-filled hex digits. toUpper also turns the prefix into "&H", which the
  // replace undoes, so (255, 8, 0) gives "&hFF0800".
  return QStringLiteral("&h%1%2%3")
      .arg(c.red(), 2, 16, QChar('0'))
      .arg(c.green(), 2, 16, QChar('0'))
      .arg(c.blue(), 2, 16, QChar('0'))
      .toUpper()
      .replace(QStringLiteral("&H"), QStringLiteral("&h"));
}

QColor ColorOf(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(QStringLiteral("&h"), Qt::CaseInsensitive)) t = t.mid(2);
  else if (t.startsWith('#')) t = t.mid(1);
  bool ok = false;
  // Only the first six hex digits count, and fewer read as a smaller value: "#abc" is 0x000ABC,
  // giving (0, 10, 188). Empty or non-hex text fails and gives black.
  const uint v = t.left(6).toUInt(&ok, 16);
  if (!ok) return QColor(0, 0, 0);
  return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace Numbers
