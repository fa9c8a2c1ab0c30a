// The parameters palette's rules without a window: read-outs, conversions, the bearing
// fold, the pop-up finder and the group snapshots that tell a reset's changes.
#include <gtest/gtest.h>

#include "planning/ParameterRules.h"
#include "state/Global_vars.h"

namespace R = ParameterRules;
namespace G = Global_vars;

// Each case pairs a slider value with its expected ratio and figure. The ratio is half the value
// with any half dropped, so 60 and 61 both read 30:1. The figure follows the value itself, so 61
// gives 5 where 60 gives 4.9, and a whole figure shows without decimals.
TEST(ParameterRules, GlideReadoutsCutTheFigureAndShowTheWholeRatio) {
  struct Case {
    int v;
    const char* ratio;
    const char* figure;
  } cases[] = {{20, "10", "1.6"}, {60, "30", "4.9"},  {61, "30", "5"},    {70, "35", "5.7"},
               {71, "35", "5.8"}, {122, "61", "10"}, {140, "70", "11.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(R::GlideText(c.v), QStringLiteral("Glide Ratio = %1:1").arg(c.ratio));
    EXPECT_EQ(R::NMText(c.v), QStringLiteral("= %1 NM/1000 ft").arg(c.figure));
    // The stored ratio must be the whole number on screen, so 61 stores 30.
    EXPECT_EQ(R::GlideRatio(c.v), QString::fromLatin1(c.ratio).toInt()) << "Apply stores the ratio shown";
  }
}

TEST(ParameterRules, SliderReadouts) {
  EXPECT_EQ(R::WindText(15), "Wind Velocity = 15 knots");
  // Readout adds no spacing of its own; the label and the unit carry any spaces they need.
  EXPECT_EQ(R::Readout("Ring Transparancy ", 30, "%"), "Ring Transparancy 30%");
  EXPECT_EQ(R::Readout("Line Thickness ", 6, " Pixels"), "Line Thickness 6 Pixels");
}

TEST(ParameterRules, FieldsReadTheirLeadingNumberAndEmptyIsZero) {
  EXPECT_EQ(R::FieldNumber("250"), 250);
  EXPECT_EQ(R::FieldNumber(""), 0);
  // The field holds a percent, so "7" becomes a share of 0.07.
  EXPECT_DOUBLE_EQ(R::CircleShare("7"), 0.07);
  EXPECT_DOUBLE_EQ(R::CircleShare(""), 0);
}

TEST(ParameterRules, CirclingShareShowsAsARoundedPercent) {
  EXPECT_EQ(R::PercentText(0.2), "20");
  EXPECT_EQ(R::PercentText(0.07), "7") << "not 7.000000000000001";
  EXPECT_EQ(R::PercentText(0.125), "12.5");
  EXPECT_EQ(R::PercentText(0), "0");
  // Shares too small for the printed precision read as "0", not in exponent form.
  EXPECT_EQ(R::PercentText(0.000000004), "0");
  EXPECT_EQ(R::PercentText(2.5), "250") << "a document's out-of-range share is shown as it is";
}

TEST(ParameterRules, BearingFoldsAbove360Only) {
  struct Case {
    int in, out;
  } cases[] = {{0, 0}, {359, 359}, {360, 360}, {361, 1}, {365, 5}, {720, 0}, {999, 279}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(R::FoldBearing(c.in), c.out);
    EXPECT_EQ(R::FoldBearingText(QString::number(c.in)), QString::number(c.out));
  }
  EXPECT_EQ(R::FoldBearingText(""), "") << "nothing to fold leaves the text alone";
  // A bearing that needs no fold comes back exactly as typed, leading zero included.
  EXPECT_EQ(R::FoldBearingText("045"), "045");
}

TEST(ParameterRules, FinderTakesTheLastEqualEntryElseTheCurrent) {
  const QStringList alt = R::RingAltItems();
  ASSERT_EQ(alt.size(), 18);
  EXPECT_EQ(alt.front(), "1000");
  EXPECT_EQ(alt.back(), "18000");
  // 8000 is found at index 7; the current index 2 only matters when nothing matches.
  EXPECT_EQ(R::FindEntry(alt, 2, 8000), 7);
  EXPECT_EQ(R::FindEntry(alt, 2, 8500), 2) << "no entry equals: the current one stays";
  EXPECT_EQ(R::FindEntry({"5", "5.0", "10"}, 0, 5), 1) << "a later equal entry wins";
  const QStringList dist = R::RingDistItems();
  ASSERT_EQ(dist.size(), 10);
  EXPECT_EQ(R::FindEntry(dist, 0, 35), 6);
  EXPECT_EQ(R::FindEntry(R::ArrivalItems(), 3, 1500), 7);
  EXPECT_EQ(R::FindEntry(R::ArrivalItems(), 3, 0), 0);
}

TEST(ParameterRules, GroupSnapshotsTellAChangedSetting) {
  // Presets are applied first, so the snapshot starts from known values and a later preset call
  // can bring it back.
  G::FormatAltPresets();
  const QVariantList alt = R::Settings(R::Group::Alt);
  G::cring_color = QColor(1, 2, 3);
  // Changing one colour of the group changes its snapshot, and reapplying the presets makes it
  // equal again.
  EXPECT_NE(R::Settings(R::Group::Alt), alt);
  G::FormatAltPresets();
  EXPECT_EQ(R::Settings(R::Group::Alt), alt);
  G::FlightPresets();
  const QVariantList flight = R::Settings(R::Group::Flight);
  G::wind_dir = 270;
  EXPECT_NE(R::Settings(R::Group::Flight), flight);
}
