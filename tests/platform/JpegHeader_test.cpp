/*
 * Checks the JPEG header reader on a real chart and on small generated JPEGs whose JFIF density
 * fields are overwritten, and checks that non-JPEG, missing, directory and empty paths are refused
 * with ok false.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/JpegHeader.h"

namespace {
// A small JPEG whose JFIF density unit and horizontal density are patched in.
QString Jpeg(const QTemporaryDir& dir, const char* name, int unit, int density) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, "JPEG"));
  // The patch offsets rely on the JFIF segment following the start marker: identifier at 6–10,
  // version at 11–12, unit at 13, horizontal density at 14–15.
  EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
  bytes[13] = char(unit);
  // The density is big-endian: 300 becomes 0x01 then 0x2C.
  bytes[14] = char(density >> 8);
  bytes[15] = char(density & 0xFF);
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}
}  // namespace

TEST(JpegHeader, ResolutionFromTheJfifDensity) {
  const JpegHeader::Info chart = JpegHeader::Read(TOVRIN_MAPS "/Monterey_Bay.jpg");
  EXPECT_TRUE(chart.ok);
  EXPECT_EQ(chart.dpi, 150);
  EXPECT_EQ(chart.width, 2094);
  EXPECT_EQ(chart.height, 1961);

  QTemporaryDir dir;
  struct Case { int unit, density, dpi; };
  // Unit 1 is dots per inch, used as is; unit 2 is per centimetre, so 59 comes to 150; unit 0 or a
  // density of 0 gives no resolution.
  const Case cases[] = {{1, 300, 300}, {0, 1, 0}, {2, 59, 150}, {1, 0, 0}};
  for (const Case& c : cases) {
    const JpegHeader::Info info = JpegHeader::Read(Jpeg(dir, "t.jpg", c.unit, c.density));
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.dpi, c.dpi) << c.unit << " " << c.density;
  }
}

TEST(JpegHeader, ANonJpegIsRefused) {
  QTemporaryDir dir;
  QFile f(dir.filePath("x.jpg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is no picture at all");
  f.close();
  EXPECT_FALSE(JpegHeader::Read(dir.filePath("x.jpg")).ok);
  EXPECT_FALSE(JpegHeader::Read(dir.filePath("missing.jpg")).ok);
  EXPECT_FALSE(JpegHeader::Read(dir.path()).ok);
  QFile e(dir.filePath("empty.jpg"));
  ASSERT_TRUE(e.open(QIODevice::WriteOnly));
  e.close();
  EXPECT_FALSE(JpegHeader::Read(dir.filePath("empty.jpg")).ok);
}
