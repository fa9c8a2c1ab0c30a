#include "waypoints/WPLabel.h"

#include <algorithm>
#include <cmath>

#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

using Numbers::CInt;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLineHeight = 1.09;  // line height as a multiple of the type size

int Len(const QString& s) { return int(s.size()); }

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

WPTextMetrics WPTextMetrics::Label() { return {0.59, 0.47, 0.9, 0.2, 5}; }

QString CutDescription(const QString& text) {
  // A 50-character text keeps 42 characters plus "...", 45 in all. Text of exactly 45 characters
  // is kept whole.
  return text.size() > 45 ? text.left(42) + QStringLiteral("...") : text;
}

QString LabelCategory(const QString& code) {
  const QString name = WPTables::CategoryName(code);
  // An unknown code falls back to the first category, and gives empty only when the category list
  // is empty too.
  if (!name.isEmpty() || Global_vars::WPCatagoryList.isEmpty()) return name;
  return Global_vars::WPCatagoryList.first();
}

bool RunwayCategory(double code) {
  // Codes 3 to 6 count as runway categories: code 4 gives i = 3 and true, code 2 gives i = 1 and
  // false.
  const double i = code - 1;
  return 2 <= i && i <= 5;
}

WPLines MakeWPText(const QStringList& record) {
  using Global_vars::BooleanOf;
  auto cell = [&record](int c) { return record.value(c); };
  WPLines line;

  if (BooleanOf(cell(WPCol::ShowCode))) line[1] = cell(WPCol::Code) + QStringLiteral(". ");
  if (BooleanOf(cell(WPCol::ShowName))) line[1] += cell(WPCol::Name);

  bool elevation = false;
  if (BooleanOf(cell(WPCol::ShowElevation)) && !cell(WPCol::Elevation).isEmpty()) {
    line[2] = cell(WPCol::Elevation) + QStringLiteral(" ft");
    elevation = true;
  }
  if (BooleanOf(cell(WPCol::ShowFreq)) && !cell(WPCol::Freq).isEmpty()) {
    // The separator is added only when an elevation was written first.
    if (elevation) line[2] += QStringLiteral(",  ");
    line[2] += QStringLiteral("freq: ") + cell(WPCol::Freq);
  }

  bool latitude = false;
  if (BooleanOf(cell(WPCol::ShowLat))) {
    line[3] = QStringLiteral("Lat: ") + Global_vars::DMS(Numbers::Val(cell(WPCol::Lat)));
    latitude = true;
  }
  if (BooleanOf(cell(WPCol::ShowLong))) {
    if (latitude) line[3] += QStringLiteral(",  ");
    line[3] += QStringLiteral("Long: ") + Global_vars::DMS(Numbers::Val(cell(WPCol::Long)));
  }

  if (BooleanOf(cell(WPCol::ShowCategory))) {
    line[4] = LabelCategory(cell(WPCol::Category));
    const bool runway = RunwayCategory(Numbers::Val(cell(WPCol::Category)));
    if (runway && BooleanOf(cell(WPCol::ShowRunwayHeading)) && !cell(WPCol::RunwayHeading).isEmpty())
      line[4] += QStringLiteral(", rw: ") + cell(WPCol::RunwayHeading);
    if (runway && BooleanOf(cell(WPCol::ShowRunwayLength)) && !cell(WPCol::RunwayLength).isEmpty())
      line[4] += QStringLiteral(", ") + cell(WPCol::RunwayLength);
  }

  if (BooleanOf(cell(WPCol::ShowDescription))) line[5] = CutDescription(cell(WPCol::Description));
  return line;
}

WPBoxLayout GetWPBoxSize(const WPLines& line, double s, int d, double labelAngle,
                         const WPTextMetrics& m) {
  WPBoxLayout r;
  const double t = m.SubTextscale * s;
  // Every step is truncated where the estimate always truncated it: the placement of a
  // box depends on it to the pixel.
  int W = 0, H = 0;
  for (int i = 2; i <= 5; ++i) {
    W = CInt(std::max<double>(W, (t * m.HPlain) * Len(line[size_t(i)])));
    if (!line[size_t(i)].isEmpty()) H = CInt(H + (t * (1 + m.Leading)) * kLineHeight);
  }
  const int X = CInt((s * m.HBold) * Len(line[1]) + (t * m.HPlain) * Len(line[2]));
  const bool below = !line[3].isEmpty() || !line[4].isEmpty() || !line[5].isEmpty();
  const bool apart = (W < X || Len(line[1]) > 18 || line[2].isEmpty() || line[1].isEmpty()) && below;
  r.Combine = !apart;
  if (apart) {
    W = CInt(std::max<double>(W, (s * m.HBold) * Len(line[1])));
    if (!line[1].isEmpty()) H = CInt(H + s * kLineHeight);
  } else {
    const int h2 = line[2].isEmpty() ? 0 : CInt((t * (1 + m.Leading)) * kLineHeight);
    H = CInt((H + s * kLineHeight) - h2);
    W = CInt(std::max<double>(W, X));
  }
  r.WPTextWidth = W;
  r.WPTextHeight = H;

  // The box centre: where the ray at the label angle leaves the rectangle that reaches
  // d + half the box to each side of the waypoint. Sums in 64 bits: a huge distance or
  // box must not wrap around.
  const double a = (labelAngle * kPi) / 180;
  const int hw = CInt(m.WPTextPad + W / 2.0);
  const int hh = CInt(m.WPTextPad + H / 2.0);
  const qint64 dw = qint64(d) + hw;
  const qint64 dh = qint64(d) + hh;
  // p and q are the distances along the ray to the vertical and horizontal sides, and the smaller
  // one is hit first. At 0° the sine is 0, so q wins and the box sits straight above at Y = -dh.
  // At 90° p wins and the box sits to the right at X = dw.
  const double p = double(dw) / std::sin(a);
  const double q = double(dh) / std::cos(a);
  if (std::fabs(p) < std::fabs(q)) {
    r.WPTextX = CInt(double(dw * Sign(std::sin(a))));
    r.WPTextY = CInt((std::cos(a) * std::fabs(p)) * -1);
  } else {
    r.WPTextX = CInt(std::sin(a) * std::fabs(q));
    r.WPTextY = CInt(double(-(dh * Sign(std::cos(a)))));
  }
  // The pad is added on both sides of the text.
  r.WPBoxWidth = CInt(2.0 * m.WPTextPad + W);
  r.WPBoxHeight = CInt(2.0 * m.WPTextPad + H);
  return r;
}

WPBoxLayout GetWPBoxSize(const WPLines& line, const QStringList& record, const WPTextMetrics& m) {
  return GetWPBoxSize(line, Numbers::Val(record.value(WPCol::TextSize)),
                      CInt(Numbers::Val(record.value(WPCol::LabelDistance))),
                      Numbers::Val(record.value(WPCol::LabelAngle)), m);
}
