/*
 * Tests the tag lookups over the shared tables doctext and Doc2. TheStringOf finds the first
 * doctext line that starts with the tag, in any case, and returns the text after its first tab up
 * to the next tab, or "" when the line has no tab. A tag found on no line gives "" and sets
 * Bailout, which no later lookup clears, so each test resets the flag first. StringOfDoc2 does the
 * same over Doc2 only.
 */
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "state/TaggedText.h"

using namespace Global_vars;

TEST(TaggedText, LookupIgnoresCaseAndTakesFieldTwo) {
  doctext = {"Tovrin Document", "", "<RingAlt_Max>\t8000", "<pagesetup_start>", "<pilotnotes>\tone\ttwo",
             "<empty>\t", "<landout>\t36.5\t-121.5\t120", "<landout>\t37\t-122\t0"};
  Bailout = false;
  EXPECT_EQ(TheStringOf("<ringalt_max>"), "8000");
  EXPECT_EQ(TheStringOf("<pagesetup_start>"), "");
  EXPECT_EQ(TheStringOf("<pilotnotes>"), "one");
  EXPECT_EQ(TheStringOf("<empty>"), "");
  // Two lines start with <landout>, and the first one's value wins.
  EXPECT_EQ(TheStringOf("<landout>"), "36.5");
  EXPECT_FALSE(Bailout);
  EXPECT_EQ(TheStringOf("<glide_ratio>"), "");
  EXPECT_TRUE(Bailout);
  EXPECT_EQ(TheStringOf("<ringalt_max>"), "8000");
  EXPECT_TRUE(Bailout) << "a later lookup never clears the flag";
}

TEST(TaggedText, TagInsideAValueIsNoTag) {
  // The first line holds both tags only inside its value, so <landout> counts as missing and
  // <pilotname> comes from the second line.
  doctext = {"<maptitle>\tMy <pilotname> and <landout>\t1\t2", "<pilotname>\tAnna"};
  Bailout = false;
  EXPECT_EQ(TheStringOf("<pilotname>"), "Anna");
  EXPECT_EQ(TheStringOf("<landout>"), "");
  EXPECT_TRUE(Bailout);
  EXPECT_EQ(TaggedText::FindTag(doctext, "<landout>"), -1);
  EXPECT_FALSE(TaggedText::IsTagLine("x<landout>\t1", "<landout>"));
  EXPECT_TRUE(TaggedText::IsTagLine("<LANDOUT>\t1", "<landout>"));
  EXPECT_TRUE(TaggedText::IsTagLine("<pagesetup_end>", "<pagesetup_end>"));
}

TEST(TaggedText, WorldFileLinesUseTheirOwnTable) {
  doctext.clear();
  Doc2 = {"<file_format>\t2.0", "<std_par_1>\t33"};
  Bailout = false;
  EXPECT_EQ(StringOfDoc2("<STD_PAR_1>"), "33");
  EXPECT_FALSE(Bailout);
  EXPECT_EQ(TheStringOf("<std_par_1>"), "");
  EXPECT_TRUE(Bailout);
}

TEST(TaggedText, EraseDocTextEmptiesTheTable) {
  doctext.clear();
  EraseDocText();
  EXPECT_TRUE(doctext.isEmpty());
  for (int i = 0; i < 1000; ++i) doctext << QString::number(i);
  EraseDocText();
  EXPECT_TRUE(doctext.isEmpty());
}
