/*
 * Tests how a waypoint's label text is built from its record's show flags, and how GetWPBoxSize
 * sizes and places the label box around the waypoint. Record and Showing build a full record with
 * chosen flags set to "1". Lines builds the expected WPLines, whose first entry stays empty while
 * entries 1 to 5 are the label rows. Box sizes follow a given WPTextMetrics, and the default
 * metrics are all zero. MakeWPText must never alter the record it reads.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "state/WPTables.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPLabel.h"

using namespace Global_vars;

namespace {
// A record with every show flag off.
QStringList Record() {
  // Every column starts empty; the show flags from ShowName to ShowDescription are set to "0".
  QStringList r;
  for (int c = 0; c < WPCol::Count; ++c) r << QString();
  for (int c = WPCol::ShowName; c <= WPCol::ShowDescription; ++c) r[c] = "0";
  r[WPCol::ID] = "1";
  r[WPCol::Name] = "Castle";
  r[WPCol::Code] = "12";
  r[WPCol::Lat] = "36.5";
  r[WPCol::Long] = "-121.25";
  r[WPCol::Elevation] = "1234";
  r[WPCol::Category] = "3";
  r[WPCol::RunwayHeading] = "12";
  r[WPCol::RunwayLength] = "3000";
  r[WPCol::Freq] = "122.9";
  // A text size of 14, a distance of 30 and an angle of 45 are read by the overload that takes the
  // record.
  r[WPCol::TextSize] = "14";
  r[WPCol::LabelDistance] = "30";
  r[WPCol::LabelAngle] = "45";
  return r;
}
QStringList Showing(std::initializer_list<int> flags) {
  QStringList r = Record();
  for (int c : flags) r[c] = "1";
  return r;
}
WPLines Lines(const QString& l1, const QString& l2, const QString& l3 = {}, const QString& l4 = {},
              const QString& l5 = {}) {
  // Entry 0 is left empty; the label rows are entries 1 to 5.
  return {QString(), l1, l2, l3, l4, l5};
}
}  // namespace

// The box is the text plus 10 each way (91 → 101, 15 → 25). At the cardinal angles it sits the
// distance plus half the box from the waypoint, truncated: 30 + 50.5 → 80, and 30 + 12.5 → 42.
TEST(WPLabel, WorkedExamplePlacesTheBoxAroundTheWaypoint) {
  const WPLines line = Lines("Castle", "1234 ft");
  struct Case { double angle; int x, y; };
  const Case cases[] = {{0, 0, -42},   {90, 80, 0},   {180, 0, 42},    {270, -80, 0},
                        {45, 41, -42}, {135, 42, 42}, {225, -41, 42},  {315, -42, -42}};
  for (const Case& c : cases) {
    const WPBoxLayout b = GetWPBoxSize(line, 14, 30, c.angle, WPTextMetrics::Label());
    EXPECT_TRUE(b.Combine);
    EXPECT_EQ(b.WPTextWidth, 91);
    EXPECT_EQ(b.WPTextHeight, 15);
    EXPECT_EQ(b.WPBoxWidth, 101);
    EXPECT_EQ(b.WPBoxHeight, 25);
    EXPECT_EQ(b.WPTextX, c.x) << c.angle;
    EXPECT_EQ(b.WPTextY, c.y) << c.angle;
  }
  // Separate rows: the loop's W 41 and H 16 stand, the title row is added to them.
  const WPBoxLayout apart = GetWPBoxSize(Lines("Castle", "1234 ft", "x"), 14, 30, 0, WPTextMetrics::Label());
  EXPECT_FALSE(apart.Combine);
  EXPECT_EQ(apart.WPTextWidth, 49);  // the title's 49.56
  EXPECT_EQ(apart.WPTextHeight, 16 + 16 + 15);
  // The same record read from its cells.
  QStringList r = Showing({WPCol::ShowName, WPCol::ShowElevation});
  r[WPCol::Elevation] = "1234";
  // This overload reads the size, distance and angle from the record (14, 30 and 45), so it
  // matches the 45° case: (41, -42).
  const WPBoxLayout fromRow = GetWPBoxSize(MakeWPText(r), r, WPTextMetrics::Label());
  EXPECT_EQ(fromRow.WPTextX, 41);
  EXPECT_EQ(fromRow.WPTextY, -42);
}

TEST(WPLabel, RowRuleAndEmptyLabels) {
  const WPTextMetrics m = WPTextMetrics::Label();
  // All flags off: no width, the title row's height alone, combined.
  const WPBoxLayout none = GetWPBoxSize(MakeWPText(Record()), 14, 30, 0, m);
  EXPECT_EQ(none.WPTextWidth, 0);
  EXPECT_EQ(none.WPTextHeight, 15);
  EXPECT_TRUE(none.Combine);
  // A 19-character title never shares its row while a lower line shows.
  EXPECT_FALSE(GetWPBoxSize(Lines(QString(19, 'A'), "1 ft", "Lat"), 14, 30, 0, m).Combine);
  EXPECT_TRUE(GetWPBoxSize(Lines(QString(19, 'A'), "1 ft"), 14, 30, 0, m).Combine);
  // Metrics still zero: nothing has a size.
  const WPBoxLayout zero = GetWPBoxSize(Lines("Castle", "1234 ft"), 14, 30, 0, WPTextMetrics());
  EXPECT_EQ(zero.WPTextWidth, 0);
  EXPECT_EQ(zero.WPBoxWidth, 0);
  // Huge sizes and distances saturate instead of wrapping.
  const WPBoxLayout huge = GetWPBoxSize(Lines("Castle", "x", "y"), 1e12, 2147483647, 90, m);
  EXPECT_EQ(huge.WPTextX, 2147483647);
  EXPECT_EQ(huge.WPBoxWidth, 2147483647);
}

TEST(WPLabel, LinesFollowTheShowFlags) {
  FormatWPPresets();
  // No expectation is set, so any message box fails the test.
  ScriptedUi ui;  // no flag here is bad: any message fails
  using C = WPCol::Column;
  struct Case {
    std::initializer_list<int> flags;
    std::vector<std::pair<int, QString>> changes;
    WPLines expect;
  };
  // 45 characters fit; at 46 the description is cut to 42 characters plus "...", which is 45
  // again.
  const QString d45(45, 'd'), d46 = QString(45, 'd') + "e";
  const Case cases[] = {
      {{C::ShowName, C::ShowCode}, {}, Lines("12. Castle", "")},
      {{C::ShowCode}, {{C::Code, ""}}, Lines(". ", "")},
      {{C::ShowFreq}, {}, Lines("", "freq: 122.9")},
      {{C::ShowFreq, C::ShowElevation}, {}, Lines("", "1234 ft,  freq: 122.9")},
      {{C::ShowFreq, C::ShowElevation}, {{C::Elevation, ""}}, Lines("", "freq: 122.9")},
      {{C::ShowLat, C::ShowLong}, {}, Lines("", "", "Lat: 36:30:00,  Long: -121:15:00")},
      {{C::ShowLong}, {}, Lines("", "", "Long: -121:15:00")},
      {{C::ShowDescription}, {{C::Description, d45}}, Lines("", "", "", "", d45)},
      {{C::ShowDescription}, {{C::Description, d46}}, Lines("", "", "", "", QString(42, 'd') + "...")},
      {{C::ShowCategory, C::ShowRunwayHeading, C::ShowRunwayLength}, {}, Lines("", "", "", "Outlanding, rw: 12, 3000")},
      {{C::ShowCategory, C::ShowRunwayLength}, {{C::Category, "6"}}, Lines("", "", "", "MtPass, 3000")},
      {{C::ShowCategory, C::ShowRunwayHeading, C::ShowRunwayLength}, {{C::Category, "2"}}, Lines("", "", "", "AirfieldGrass")},
      {{C::ShowCategory, C::ShowRunwayHeading, C::ShowRunwayLength}, {{C::Category, "7"}}, Lines("", "", "", "MtTop")},
      {{C::ShowRunwayHeading, C::ShowRunwayLength}, {}, Lines("", "")},
      // Outside the category list: "Normal", the cell left as it is.
      {{C::ShowCategory}, {{C::Category, "18"}}, Lines("", "", "", "Normal")},
      {{C::ShowCategory}, {{C::Category, ""}}, Lines("", "", "", "Normal")},
      {{C::ShowCountry}, {{C::Country, "US"}}, Lines("", "")},
  };
  for (const Case& c : cases) {
    QStringList r = Showing(c.flags);
    for (const auto& [col, v] : c.changes) r[col] = v;
    // The copy proves that MakeWPText leaves the record untouched, even the out-of-range category.
    const QStringList before = r;
    EXPECT_EQ(MakeWPText(r), c.expect) << c.expect[1].toStdString() << "|" << c.expect[2].toStdString()
                                       << "|" << c.expect[3].toStdString() << "|" << c.expect[4].toStdString();
    EXPECT_EQ(r, before);
  }
}

// "yes" is no boolean: the reader reports it, and the flag then counts as off.
TEST(WPLabel, ABadFlagCountsAsOffAfterItsMessage) {
  FormatWPPresets();
  ScriptedUi ui;
  ui.ExpectMessage("illegal boolean string: yes  evaluated");
  QStringList r = Showing({WPCol::ShowCode});
  r[WPCol::ShowName] = "yes";
  // The name flag counts as off, so the line has the code and separator but no name.
  EXPECT_EQ(MakeWPText(r)[1], "12. ");
}
