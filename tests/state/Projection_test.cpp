#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <utility>

#include "platform/TextFile.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {
constexpr double kPi = 3.141592653589793;
const QString kMissing =
    " the associated .tfw file cannot be found. Please insure it is located in the same folder as the map file.";
const QString kOutOfDate =
    "The .tfw file for this map is out of date.  Please download a current version of this map from "
    "https://tovrin.example/ and try again.";

QString Fixture(const QString& name) { return QStringLiteral(TOVRIN_FIXTURES "/") + name; }

// The real chart's world file, set up as the chart loaders do.
void LoadMonterey() {
  MapRez = 150;
  W = 2094;
  H = 1961;
  Bailout = false;
  Load_Map_Projection(Fixture("Monterey_Bay.jpg"));
  ASSERT_FALSE(Bailout);
}

// A chart path in dir whose world file holds the lines.
QString ChartWithWorldFile(const QTemporaryDir& dir, const QStringList& lines) {
  const QString chart = dir.filePath("Area.jpg");
  QFile f(dir.filePath("Area.tfw"));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TextFile::Encode(lines));
  return chart;
}

QStringList MontereyLines() {
  QStringList lines;
  EXPECT_TRUE(TextFile::ReadLines(Fixture("Monterey_Bay.tfw"), &lines));
  return lines;
}

// A chart south of the equator: the cone of the parallels 33 and 45 south, origin 23 south on
// the meridian 147 east, 3000 x 2500 pixels of 63.5 m from its top left corner at 34.6 S
// 147.8 E; its boundaries taken from its corners.
void LoadSouthern(const QTemporaryDir& dir) {
  const QStringList lines = {
      "<file_format>\t2.0",      "<std_par_1>\t-33",           "<std_par_2>\t-45",
      "<ref_long>\t147",         "<ref_lat>\t-23",             "<world_x_scale>\t63.5",
      "<world_y_scale>\t-63.5",  "<world_map_left>\t73121.472", "<world_map_top>\t-1306673.910",
      "<boundary_west>\t-1",     "<boundary_east>\t0",         "<boundary_north>\t0",
      "<boundary_south>\t0"};
  MapRez = 200;
  W = 3000;
  H = 2500;
  Bailout = false;
  Load_Map_Projection(ChartWithWorldFile(dir, lines));
  ASSERT_FALSE(Bailout);
}
}  // namespace

TEST(Projection, ConicConstantsOfTheSectionalCone) {
  Rearth = 6378137.0;
  Conic_Constants(33 * kPi / 180, 45 * kPi / 180, 23 * kPi / 180);
  EXPECT_NEAR(Conic_n, 0.6304776973154274, 1e-15);
  EXPECT_NEAR(Conic_F, 1.9550002015937928, 1e-15);
}

TEST(Projection, EqualParallelsMakeATangentCone) {
  Rearth = 6378137.0;
  Conic_Constants(40 * kPi / 180, 40 * kPi / 180, 30 * kPi / 180);
  EXPECT_NEAR(Conic_n, std::sin(40 * kPi / 180), 1e-15);
  EXPECT_TRUE(std::isfinite(Conic_F));
  EXPECT_TRUE(std::isfinite(Conic_Po));
  World_X_Scale = 100;
  World_y_Scale = -100;
  World_Map_Left = -50000;
  World_Map_top = Conic_Po + 50000;
  Ref_Long = -100 * kPi / 180;
  XY_To_LatLong(321, 654);
  LatLong_to_XY(Latitude, Longitude);
  EXPECT_EQ(Map_X, 321);
  EXPECT_EQ(Map_Y, 654);
}

TEST(Projection, ConversionsBeforeAnyWorldFileGiveZero) {
  ASSERT_FALSE(ProjectionLoaded());
  LatLong_to_XY(36.5, -121.5);
  EXPECT_EQ(Map_X, 0);
  EXPECT_EQ(Map_Y, 0);
  XY_To_LatLong(100, 200);
  EXPECT_EQ(Latitude, 0);
  EXPECT_EQ(Longitude, 0);
}

TEST(Projection, RealChartMatchesIndependentPositions) {
  LoadMonterey();
  QStringList lines;
  ASSERT_TRUE(TextFile::ReadLines(Fixture("Monterey_Bay.points.tsv"), &lines));
  const double groundPerPixel = World_X_Scale;  // metres
  int points = 0;
  for (const QString& line : lines) {
    if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
    const QStringList f = line.split('\t');
    ASSERT_EQ(f.size(), 5) << line.toStdString();
    const double lat = Numbers::Val(f[1]), lon = Numbers::Val(f[2]);
    const double x = Numbers::Val(f[3]), y = Numbers::Val(f[4]);
    LatLong_to_XY(lat, lon);
    EXPECT_LE(std::fabs(Map_X - x), 1.0) << f[0].toStdString();
    EXPECT_LE(std::fabs(Map_Y - y), 1.0) << f[0].toStdString();
    XY_To_LatLong(x, y);
    const double north = (Latitude - lat) * kPi / 180 * Rearth;
    const double east = (Longitude - lon) * kPi / 180 * Rearth * std::cos(lat * kPi / 180);
    EXPECT_LE(std::hypot(north, east), groundPerPixel) << f[0].toStdString();
    ++points;
  }
  EXPECT_EQ(points, 118);
}

TEST(Projection, PixelsComeBackThroughLatitudeAndLongitude) {
  LoadMonterey();
  QRandomGenerator rng(1234);
  for (int i = 0; i < 5000; ++i) {
    const int x = rng.bounded(-500, W + 500), y = rng.bounded(-500, H + 500);
    XY_To_LatLong(x, y);
    LatLong_to_XY(Latitude, Longitude);
    ASSERT_EQ(Map_X, x);
    ASSERT_EQ(Map_Y, y);
  }
}

// Positions worked out by hand from the cone's formulas (for the southern cone n, F and the
// radii are negative, and the signs reversed before the angle is taken).
TEST(Projection, SouthernChartPutsPlacesWhereTheyBelong) {
  QTemporaryDir dir;
  LoadSouthern(dir);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_NEAR(Conic_n, -0.6304776973154274, 1e-12);
  EXPECT_NEAR(Conic_F, -1.9550002015937933, 1e-12);
  const struct {
    const char* name;
    double lat, lon, x, y;
  } places[] = {
      {"Canberra", -35.2809, 149.1300, 1886.266, 1220.711},
      {"Yass", -34.8417, 148.9100, 1588.685, 446.322},
      {"Tumut", -35.3000, 148.2233, 592.797, 1230.221},
      {"the top left corner", -34.6, 147.8, 0, 0},
      {"the middle", -35.302512, 148.859663, 1500, 1250},
  };
  for (const auto& p : places) {
    LatLong_to_XY(p.lat, p.lon);
    EXPECT_EQ(Map_X, std::lround(p.x)) << p.name;
    EXPECT_EQ(Map_Y, std::lround(p.y)) << p.name;
    XY_To_LatLong(p.x, p.y);
    EXPECT_NEAR(Latitude, p.lat, 1e-6) << p.name;
    EXPECT_NEAR(Longitude, p.lon, 1e-6) << p.name;
  }
  // The corners give the boundaries: north and west at pixel (1, 1), south and east at (W, H).
  EXPECT_NEAR(Map_Boundary_North, -34.6005668, 1e-7);
  EXPECT_NEAR(Map_Boundary_West, 147.8007008, 1e-7);
  EXPECT_NEAR(Map_Boundary_South, -35.9952954, 1e-7);
  EXPECT_NEAR(Map_Boundary_East, 149.9394519, 1e-7);
  EXPECT_TRUE(InsideBoundaries(-35.2809, 149.13));
  EXPECT_FALSE(InsideBoundaries(35.2809, 149.13)) << "the same place north of the equator";
}

// Every pixel, on the chart and around it, comes back; its latitude is south and falls as the
// row goes down, its longitude grows to the right.
TEST(Projection, SouthernPixelsComeBackThroughLatitudeAndLongitude) {
  QTemporaryDir dir;
  LoadSouthern(dir);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  QRandomGenerator rng(4321);
  for (int i = 0; i < 5000; ++i) {
    const int x = rng.bounded(-500, W + 500), y = rng.bounded(-500, H + 500);
    XY_To_LatLong(x, y + 1);
    const double below = Latitude;
    XY_To_LatLong(x + 1, y);
    const double right = Longitude;
    XY_To_LatLong(x, y);
    ASSERT_LT(Latitude, -34.0) << x << "," << y;
    ASSERT_GT(Latitude, -36.5) << x << "," << y;
    ASSERT_LT(below, Latitude) << x << "," << y;
    ASSERT_GT(right, Longitude) << x << "," << y;
    LatLong_to_XY(Latitude, Longitude);
    ASSERT_EQ(Map_X, x);
    ASSERT_EQ(Map_Y, y);
  }
}

TEST(Projection, BoundaryMinusOneTakesTheCorners) {
  LoadMonterey();
  const double west = Map_Boundary_West, north = Map_Boundary_North;
  const double east = Map_Boundary_East, south = Map_Boundary_South;
  XY_To_LatLong(1, 1);
  EXPECT_EQ(west, Longitude);
  EXPECT_EQ(north, Latitude);
  XY_To_LatLong(W, H);
  EXPECT_EQ(east, Longitude);
  EXPECT_EQ(south, Latitude);
  EXPECT_TRUE(InsideBoundaries(north, west)) << "a point on a boundary is inside";
  EXPECT_TRUE(InsideBoundaries(south, east));
  EXPECT_FALSE(InsideBoundaries(north + 1e-9, west));
  EXPECT_FALSE(InsideBoundaries(south, east + 1e-9));
}

TEST(Projection, WorldScalesFollowTheChartResolution) {
  QTemporaryDir dir;
  const QString chart = ChartWithWorldFile(dir, MontereyLines());
  MapRez = 200;
  Bailout = false;
  Load_Map_Projection(chart);
  EXPECT_FALSE(Bailout);
  EXPECT_DOUBLE_EQ(World_X_Scale, 63.5);
  EXPECT_DOUBLE_EQ(World_y_Scale, -63.5);
  EXPECT_DOUBLE_EQ(InchesPerNM, 0.1458267716535433);
  MapRez = 150;
  Load_Map_Projection(chart);
  EXPECT_NEAR(World_X_Scale, 84.66666666666667, 1e-12);
  // A chart without a resolution is taken as a 200 dots-per-inch scan.
  MapRez = 0;
  Load_Map_Projection(chart);
  EXPECT_FALSE(Bailout);
  EXPECT_EQ(MapRez, 200);
  EXPECT_DOUBLE_EQ(World_X_Scale, 63.5);
}

TEST(Projection, FormatNumberDecides) {
  struct Case { const char* line; bool accepted; };
  const Case cases[] = {{"<file_format>\t1.9", false}, {nullptr, false}, {"<file_format>\t2", true},
                        {"<file_format>\t2.5", true}, {"<FILE_FORMAT>\t2.0", true},
                        {"\u00D4\u00AA\u00F8<file_format>\t2.0", true}};  // bytes EF BB BF: an editor's UTF-8 mark
  for (const Case& c : cases) {
    QStringList lines = MontereyLines();
    lines.removeFirst();
    if (c.line) lines.prepend(QString::fromUtf8(c.line));
    QTemporaryDir dir;
    const QString chart = ChartWithWorldFile(dir, lines);
    ScriptedUi ui;
    if (!c.accepted) ui.ExpectMessage(kOutOfDate);
    World_X_Scale = 7;
    Bailout = false;
    MapRez = 150;
    W = 2094;
    H = 1961;
    Load_Map_Projection(chart);
    EXPECT_EQ(Bailout, !c.accepted) << (c.line ? c.line : "no format line");
    if (!c.accepted) EXPECT_EQ(World_X_Scale, 7) << "a refused file changes nothing";
  }
}

TEST(Projection, MissingOrUnreadableWorldFileChangesNothing) {
  QTemporaryDir dir;
  World_X_Scale = 7;
  Conic_n = 0.5;
  {
    ScriptedUi ui;
    ui.ExpectMessage(kMissing);
    Bailout = false;
    Load_Map_Projection(dir.filePath("Nowhere.jpg"));
    EXPECT_TRUE(Bailout);
  }
  // The world file's name is the chart's less its last four characters, plus ".tfw".
  ASSERT_TRUE(QDir(dir.path()).mkdir("Locked..tfw"));
  {
    ScriptedUi ui;
    ui.ExpectMessage();
    Bailout = false;
    Load_Map_Projection(dir.filePath("Locked.jpeg"));
    EXPECT_TRUE(Bailout);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains("cannot be read"));
  }
  EXPECT_EQ(World_X_Scale, 7);
  EXPECT_EQ(Conic_n, 0.5);
}

TEST(Projection, MissingEntrySetsTheRestSilently) {
  QStringList lines = MontereyLines();
  lines.removeIf([](const QString& l) { return l.startsWith("<ref_lat>"); });
  QTemporaryDir dir;
  const QString chart = ChartWithWorldFile(dir, lines);
  ScriptedUi ui;  // no message expected
  MapRez = 150;
  W = 2094;
  H = 1961;
  Bailout = false;
  Load_Map_Projection(chart);
  EXPECT_TRUE(Bailout);
  EXPECT_EQ(Ref_Lat, 0);
  EXPECT_DOUBLE_EQ(Std_par_1, 33 * kPi / 180);
  EXPECT_DOUBLE_EQ(Ref_Long, -121.5 * kPi / 180);
  EXPECT_DOUBLE_EQ(World_Map_top, 1650480.0);
  EXPECT_NEAR(Conic_n, 0.6304776973154274, 1e-15);
}

// An entry is read only when it is wholly a number as world files write them; one damaged
// character anywhere in it makes it count as missing: no message, the file refused.
TEST(Projection, AnEntryIsWhollyANumberOrMissing) {
  struct Case { const char* value; bool accepted; double left; };
  const Case cases[] = {
      {"-98392.393", true, -98392.393},
      {"-98392.393   ", true, -98392.393},
      {"  -98392.393\r", true, -98392.393},
      {"+98392.393", true, 98392.393},
      {"-9.8392393e4", true, -98392.393},
      {"-9.8392393E+04", true, -98392.393},
      {"-983923930e-4", true, -98392.393},
      {"-98392.", true, -98392},
      {"-.5", true, -0.5},
      {"x-98392.393", false, 0},
      {"-9839x2.393", false, 0},
      {"-98392.3x93", false, 0},
      {"-98392.393x", false, 0},
      {"-98392,393", false, 0},
      {"-98392.39.3", false, 0},
      {"-98 392.393", false, 0},
      {"--98392.393", false, 0},
      {"-98392.393e", false, 0},
      {"-98392.393e+", false, 0},
      {"1e999", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
  };
  for (const Case& c : cases) {
    QStringList lines = MontereyLines();
    lines.removeIf([](const QString& l) { return l.startsWith("<world_map_left>"); });
    lines.append(QStringLiteral("<world_map_left>\t") + QString::fromLatin1(c.value));
    QTemporaryDir dir;
    const QString chart = ChartWithWorldFile(dir, lines);
    ScriptedUi ui;  // no message of its own, as for a missing entry
    MapRez = 150;
    W = 2094;
    H = 1961;
    Bailout = false;
    Load_Map_Projection(chart);
    EXPECT_EQ(Bailout, !c.accepted) << c.value;
    EXPECT_DOUBLE_EQ(World_Map_Left, c.left) << c.value;
  }
}

// Every entry the reader takes, damaged in front, inside and at its end, or left empty, is
// refused; the real chart's own values, written in other ways, load.
TEST(Projection, ADamagedCharacterInAnyEntryRefusesTheFile) {
  const QStringList monterey = MontereyLines();
  const QString tags[] = {"<std_par_2>",      "<std_par_1>",     "<ref_long>",     "<ref_lat>",
                          "<world_x_scale>",  "<world_y_scale>", "<world_map_left>", "<world_map_top>",
                          "<boundary_west>",  "<boundary_east>", "<boundary_north>", "<boundary_south>"};
  for (const QString& tag : tags) {
    int at = 0;
    while (at < monterey.size() && !monterey[at].startsWith(tag)) ++at;
    ASSERT_LT(at, monterey.size()) << tag.toStdString();
    const QString value = monterey[at].section('\t', 1);
    // A letter in front, inside or at the end is refused, and so is an empty value (nothing
    // after the tab, or blanks alone); spaces, a carriage return and an exponent, as files
    // write them, are not.
    const std::pair<QString, bool> values[] = {
        {"x" + value, true},     {value.left(1) + "x" + value.mid(1), true}, {value + "x", true},
        {"", true},              {"  \r", true},
        {value + "  ", false},   {" " + value + "\r", false},               {value + "e0", false}};
    for (const auto& [v, refused] : values) {
      QStringList lines = monterey;
      lines[at] = tag + "\t" + v;
      QTemporaryDir dir;
      ScriptedUi ui;
      MapRez = 150;
      Bailout = false;
      Load_Map_Projection(ChartWithWorldFile(dir, lines));
      EXPECT_EQ(Bailout, refused) << (tag + " " + v).toStdString();
    }
  }
  // A damaged or empty format number is no format number: the file is out of date.
  for (const QString format : {"2.x0", ""}) {
    QStringList lines = monterey;
    lines[0] = "<file_format>\t" + format;
    QTemporaryDir dir;
    ScriptedUi ui;
    ui.ExpectMessage(kOutOfDate);
    Bailout = false;
    Load_Map_Projection(ChartWithWorldFile(dir, lines));
    EXPECT_TRUE(Bailout) << format.toStdString();
    EXPECT_TRUE(ui.AllUsed()) << format.toStdString();
  }
}

TEST(Projection, ZeroScaleOrConeCountsAsIncomplete) {
  for (const char* line : {"<world_x_scale>\t0", "<world_y_scale>\tabc", "<std_par_1>\t0"}) {
    QStringList lines = MontereyLines();
    const QString tag = QString(line).section('\t', 0, 0);
    const bool equator = tag == "<std_par_1>";  // both parallels on the equator
    lines.removeIf([&](const QString& l) { return l.startsWith(equator ? "<std_par_" : tag); });
    lines.append(line);
    if (equator) lines.append("<std_par_2>\t0");
    QTemporaryDir dir;
    const QString chart = ChartWithWorldFile(dir, lines);
    ScriptedUi ui;  // no message of its own, as for a missing entry
    MapRez = 150;
    Bailout = false;
    Load_Map_Projection(chart);
    EXPECT_TRUE(Bailout) << line;
  }
}

TEST(Projection, ASnapshotPutsTheChartBack) {
  LoadMonterey();
  map = QImage(10, 10, QImage::Format_RGB32);
  MapFileName = "Monterey_Bay.jpg";
  const ChartSnapshot before = ChartSnapshot::Take();
  World_X_Scale = 1;
  Conic_n = 2;
  MapFileName = "Other.jpg";
  map = QImage();
  Doc2.clear();
  before.Restore();
  EXPECT_NEAR(World_X_Scale, 84.66666666666667, 1e-12);
  EXPECT_NEAR(Conic_n, 0.6304776973154274, 1e-15);
  EXPECT_EQ(MapFileName, "Monterey_Bay.jpg");
  EXPECT_EQ(map.width(), 10);
  EXPECT_FALSE(Doc2.isEmpty());
}
