/*
 * Tests for the Numbers conversions between text and numbers: reading a leading number, converting
 * to whole numbers, writing doubles as text that reads back exactly, and the &h colour format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/Numbers.h"

using namespace Numbers;

TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case { const char* text; double want; };
  const Case cases[] = {
      {"12", 12}, {" -3.5abc", -3.5}, {"+7", 7}, {"", 0}, {"abc", 0}, {".5", 0.5},
      {"1e5", 1}, {"-", 0}, {"12.", 12}, {"3,5", 3}, {"0x1F", 0},
  };
  // Val reads only a leading decimal number: it takes no exponent (1e5 gives 1), stops at a comma
  // and reads only the 0 of 0x1F, and returns 0 for text with no number.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text;
  EXPECT_GT(Val(QString(400, '9')), 1e300);
  EXPECT_LT(Val("-" + QString(400, '9')), -1e300);
}

// Too small for a double is 0, not the largest double: from_chars reports both as out of range.
TEST(Numbers, ValOfANumberTooSmallIsZero) {
  const QString zeros(400, '0');
  EXPECT_EQ(Val("0." + zeros + "1"), 0.0);
  EXPECT_EQ(Val("-0." + zeros + "1"), 0.0);
  EXPECT_EQ(Val("." + zeros + "7xyz"), 0.0);
  EXPECT_EQ(Val(zeros + "." + zeros + "1"), 0.0);
  // Leading zeros before a non-zero whole part still read as that number.
  EXPECT_DOUBLE_EQ(Val(zeros + "2.5"), 2.5);
  EXPECT_GT(Val("1" + zeros + ".0"), 1e300);
}

TEST(Numbers, WholeNumbers) {
  EXPECT_EQ(CInt(2.7), 2);
  EXPECT_EQ(CInt(-2.7), -2);
  EXPECT_EQ(CInt(std::nan("")), 0);
  // CInt drops the fraction toward zero, maps NaN to 0 and clamps to the int range, while Round
  // sends halves away from zero.
  EXPECT_EQ(CInt(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(CInt(-1e20), std::numeric_limits<int>::min());
  EXPECT_EQ(Round(2.5), 3);
  EXPECT_EQ(Round(-2.5), -3);
  EXPECT_EQ(Round(2.4), 2);
}

TEST(Numbers, TextReadsBackExactly) {
  for (double v : {0.1, 1.0 / 3, -122.5, 36.123456789012, 1e-7, 123456789.125, 0.0}) {
    const QString t = Str(v);
    EXPECT_FALSE(t.contains('e')) << t.toStdString();
    EXPECT_DOUBLE_EQ(Val(t), v) << t.toStdString();
  }
  // Str writes no exponent and no trailing zeros, so 35.0 becomes 35.
  EXPECT_EQ(Str(0.2), "0.2");
  EXPECT_EQ(Str(35.0), "35");
}

TEST(Numbers, Colours) {
  EXPECT_EQ(ColorText(QColor(200, 60, 60)), "&hC83C3C");
  EXPECT_EQ(ColorOf("&hC83C3C"), QColor(200, 60, 60));
  EXPECT_EQ(ColorOf("&h0a0B0c"), QColor(10, 11, 12));
  // Colours are &h followed by RRGGBB in hex and are read in any letter case; unreadable text
  // gives black.
  EXPECT_EQ(ColorOf("junk"), QColor(0, 0, 0));
}
