// The reading of SeeYou files on its own: encodings, fields, header, units.
#include <gtest/gtest.h>

#include <QFile>

#include "state/CupFile.h"

using namespace CupFile;

namespace {
// Reads a fixture from the cup folder under TOVRIN_FIXTURES; a file that will not open fails the
// test but still returns what readAll gives, so the calling test goes on with empty bytes.
QByteArray Bytes(const char* name) {
  QFile f(QStringLiteral(TOVRIN_FIXTURES "/cup/") + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}
// One Reader reads every line in order, so a header line changes how the lines after it are read;
// only lines read as waypoints are kept, and header and blank lines drop out.
std::vector<Waypoint> ReadAll(const QStringList& lines) {
  Reader r;
  std::vector<Waypoint> out;
  for (const QString& l : lines) {
    Waypoint w;
    const auto k = r.Read(l, &w);
    // Stopping at End means lines after the related-tasks marker, such as the "After" waypoint,
    // never reach the result.
    if (k == Reader::Kind::End) break;
    if (k == Reader::Kind::Waypoint) out.push_back(w);
  }
  return out;
}
}  // namespace

// Each case pairs a raw line with the fields SplitFields must give: quotes group commas, a doubled
// quote inside quotes is one quote, spaces outside quotes are trimmed, and an empty line is one
// empty field.
TEST(CupSplit, HonoursQuotesAndKeepsStrayQuotes) {
  struct Case {
    const char* line;
    QStringList fields;
  } cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}},
      {"\"Lesce\",\"LESCE\",SI", {"Lesce", "LESCE", "SI"}},
      {"\"Start Point, Finish Point\",x", {"Start Point, Finish Point", "x"}},
      // An unescaped quote inside a quoted description stays in the text.
      {"\"123.650\" , \"Rabbit holes, 20\" ditch south end of rwy\"",
       {"123.650", "Rabbit holes, 20\" ditch south end of rwy"}},
      {"5103.117N  ,00742.367E,  488.0m,  5  ", {"5103.117N", "00742.367E", "488.0m", "5"}},
      {"\"\",\"\"", {"", ""}},
      {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
      {"\"unclosed, still one field", {"unclosed, still one field"}},
      {"", {""}},
      {",", {"", ""}},
      {"\" padded \" ,x", {" padded ", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFields(QString::fromUtf8(c.line)), c.fields) << c.line;
}

// Coordinates are degrees then decimal minutes: "4621.379N" is 46 + 21.379 / 60, south and west
// are negative in either case of letter, and empty or unreadable text gives 0.
TEST(CupFields, CoordinatesElevationsAndCategories) {
  EXPECT_DOUBLE_EQ(Latitude("4621.379N"), 46 + 21.379 / 60);
  EXPECT_DOUBLE_EQ(Longitude("01410.467E"), 14 + 10.467 / 60);
  EXPECT_DOUBLE_EQ(Latitude("3345.000S"), -33.75);
  EXPECT_DOUBLE_EQ(Longitude("11830.000W"), -118.5);
  EXPECT_DOUBLE_EQ(Latitude("3345.000s"), -33.75);
  EXPECT_DOUBLE_EQ(Latitude("5103.117N  "), 51 + 3.117 / 60);
  EXPECT_DOUBLE_EQ(Latitude(""), 0);
  EXPECT_DOUBLE_EQ(Latitude("garbage"), 0);

  // Metres become feet with the fraction dropped: 504 m × 3.280839895 is 1653.5, read as 1653;
  // feet are kept as given less any fraction, and a value too large for an int is held at
  // 2147483647.
  struct Case {
    const char* text;
    int feet;
  } elev[] = {
      {"504.0m", 1653},  // 504 × 3.280839895 with the fraction dropped
      {"504m", 1653},     {"504", 1653},     // no unit: metres, every digit kept
      {"0m", 0},          {"1654ft", 1654},  {"1654.9ft", 1654}, {"1654.9FT", 1654},
      {"304.8m", 1000},   // exactly 1000 ft, not 999
      {"853.4m", 2799},   {"  488.0m", 1601}, {"", 0}, {"-400m", -1312},
      {"99999999999999999999m", 2147483647},
  };
  for (const Case& c : elev) EXPECT_EQ(ElevationFeet(c.text), c.feet) << c.text;

  // Only categories 1 to 17 are kept; 0, 18, words and empty text all become "1".
  EXPECT_EQ(Category("5"), "5");
  EXPECT_EQ(Category("17"), "17");
  EXPECT_EQ(Category("1"), "1");
  EXPECT_EQ(Category("0"), "1");
  EXPECT_EQ(Category("18"), "1");
  EXPECT_EQ(Category("abc"), "1");
  EXPECT_EQ(Category(""), "1");
}

TEST(CupReader, ClassicLineByPosition) {
  const auto w = ReadAll({"\"Lesce\",\"LESCE\",SI,4621.379N,01410.467E,504.0m,5,130,1140.0m,123.500,\"Home field\""});
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].name, "Lesce");
  EXPECT_EQ(w[0].code, "0");
  EXPECT_EQ(w[0].country, "SI");
  // 46 + 21.379 / 60 is 46.3563167, hence the tolerance of a millionth.
  EXPECT_NEAR(w[0].latitude, 46.356316, 1e-6);
  EXPECT_NEAR(w[0].longitude, 14.17445, 1e-9);
  EXPECT_EQ(w[0].elevationFt, 1653);
  EXPECT_EQ(w[0].style, "5");
  EXPECT_EQ(w[0].runwayDirection, "130");
  EXPECT_EQ(w[0].runwayLength, "1140.0m");
  EXPECT_EQ(w[0].frequency, "123.500");
  EXPECT_EQ(w[0].description, "Home field");
}

// Header lines are recognised by their whole first field, so Titleton and a quoted Title are still
// read as waypoints.
TEST(CupReader, HeadersBlankLinesAndTheEnd) {
  // Both header forms are skipped; a name that only starts with Title is a waypoint.
  auto w = ReadAll({"Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description",
                    "Titleton,,,4621.379N,01410.467E,504.0m,5,,,,", "", "   ",
                    "\"Title\",,,4621.379N,01410.467E,504.0m,5,,,,", "-----Related Tasks-----",
                    "\"After\",,,4621.379N,01410.467E,504.0m,5,,,,"});
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].name, "Titleton");
  EXPECT_EQ(w[1].name, "Title");

  // A header naming its columns: values are taken by name, whatever the order.
  w = ReadAll({"name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics",
               "\"A\",12,,3600.000N,12100.000W,100m,3,90,800m,15m,\"122.9\",\"d, e\",\"user\",\"p.jpg\"",
               "NAME,LAT,LON,DESC,ELEV", "B,3700.000N,12200.000W,free text,50ft"});
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].code, "12");
  EXPECT_EQ(w[0].runwayLength, "800m");
  EXPECT_EQ(w[0].frequency, "122.9");
  EXPECT_EQ(w[0].description, "d, e");
  EXPECT_EQ(w[1].name, "B");
  EXPECT_DOUBLE_EQ(w[1].latitude, 37);
  EXPECT_DOUBLE_EQ(w[1].longitude, -122);
  EXPECT_EQ(w[1].description, "free text");
  EXPECT_EQ(w[1].elevationFt, 50);
  EXPECT_EQ(w[1].style, "1");

  // Without a header, an unquoted description keeps its commas.
  w = ReadAll({"X,,,3600.000N,12100.000W,10m,1,,,,Turn Point, Landable, 38Sx90"});
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].description, "Turn Point, Landable, 38Sx90");
}

// CRLF, CR and LF each end a line; a final line end adds no empty line, yet empty input gives one
// empty line.
TEST(CupDecode, Utf8BomMacRomanAndLineEnds) {
  EXPECT_EQ(DecodeLines(""), QStringList{""});
  EXPECT_EQ(DecodeLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(DecodeLines("a\n\nb\n"), (QStringList{"a", "", "b"}));

  QStringList l = DecodeLines(Bytes("utf8bom.cup"));
  ASSERT_EQ(l.size(), 2);
  EXPECT_TRUE(l[0].startsWith("name,"));
  EXPECT_TRUE(l[1].startsWith(QString::fromUtf8("\"Zürich-Kloten\"")));

  // A file that is not UTF-8 is read as Mac OS Roman, which brings back the accented names.
  l = DecodeLines(Bytes("macroman.cup"));
  ASSERT_EQ(l.size(), 5);
  EXPECT_TRUE(l[1].startsWith(QString::fromUtf8("\"Zürich-Kloten\"")));
  EXPECT_TRUE(l[2].startsWith(QString::fromUtf8("\"Château-d'Œx\"")));
  EXPECT_TRUE(l[3].contains(QString::fromUtf8("\"Höri\"")));

  // Windows-1252 is not UTF-8, so it reads as Mac OS Roman: every line is there.
  l = DecodeLines(Bytes("cp1252.cup"));
  ASSERT_EQ(l.size(), 3);
  EXPECT_TRUE(l[1].startsWith("\"Z"));
  EXPECT_TRUE(l[1].endsWith("\"Flughafen\""));
}
