/*
 * Checks that Mac Roman conversion round-trips all 256 byte values and turns characters it cannot
 * encode into '?', that SplitLines ends a line at "\n", "\r\n" or a lone "\r" without a trailing
 * empty line, and that Encode followed by ReadLines gives back the same lines.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/TextFile.h"

TEST(TextFile, MacRomanBothWays) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = TextFile::FromMacRoman(all);
  EXPECT_EQ(TextFile::ToMacRoman(text), all);
  EXPECT_EQ(TextFile::FromMacRoman("\x80\x8E\xA5\xDB\xF0\xFF"), QString::fromUtf8("Äé•€\uF8FFˇ"));
  // The emoji is two UTF-16 units yet becomes a single '?', as does any other character outside
  // Mac Roman.
  EXPECT_EQ(TextFile::ToMacRoman(QString::fromUtf8("Zürich Ł 😀")), QByteArray("Z\x9Frich ? ?"));
}

TEST(TextFile, SplitsOnEveryLineEnd) {
  struct Case { const char* bytes; QStringList want; };
  // "\r\r\n" reads as a lone "\r" then a "\r\n", so it leaves one empty line; an empty input still
  // yields one empty line.
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},         {"a\r\nb\r\n", {"a", "b"}},       {"a\rb", {"a", "b"}},
      {"a\r\rb\n", {"a", "", "b"}},   {"", {""}},                        {"\n", {""}},
      {"Tovrin Document\r\r\n<x>\t1\n", {"Tovrin Document", "", "<x>\t1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFile::SplitLines(TextFile::FromMacRoman(c.bytes)), c.want) << c.bytes;
}

TEST(TextFile, ReadsWhatItWrote) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.txt");
  const QStringList lines = {"<maptitle>\tCôte d’Azur", "", " ", "π ≈ 3.14"};
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TextFile::Encode(lines));
  f.close();
  QStringList back;
  ASSERT_TRUE(TextFile::ReadLines(path, &back));
  EXPECT_EQ(back, lines);
  EXPECT_FALSE(TextFile::ReadLines(dir.filePath("missing.txt"), &back));
  EXPECT_FALSE(TextFile::ReadLines(dir.path(), &back)) << "a folder is no text file";
}
