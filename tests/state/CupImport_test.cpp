// Import_CUP on real SeeYou files and on damaged ones.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cmath>
#include <map>

#include "state/CupFile.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

// Joins the fixture folder fixed at build time by TOVRIN_FIXTURES with a name relative to it, such
// as "cup/hllstr22.cup".
QString Fixture(const QString& name) { return QStringLiteral(TOVRIN_FIXTURES "/") + name; }

// Reads a CUP fixture into the global doctext, the line list that Import_CUP reads. A failed read
// reports the reader's error text, and the fatal assertion ends only this helper, not the calling
// test.
void LoadDoc(const QString& cupName) {
  QString error;
  ASSERT_TRUE(CupFile::ReadLines(Fixture("cup/" + cupName), &doctext, &error)) << error.toStdString();
}

// Row 0 of the style table as the built-in "No Style".
void NoStyleRow() {
  // Clearing first makes this the row at index 0, which RowTakesStyleZeroAndNewIds compares cell
  // by cell against the imported waypoint.
  WPStyle.Clear();
  // Twenty-five cells. The import copies cells 2 to 12 into waypoint cells 12 to 22 and cells 14
  // to 20 into waypoint cells 28 to 34.
  WPStyle.Append({"0", "No Style", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "&h000000", "14",
                  "30", "45", "10", "4", "&h38B7CD", "", "", "", ""});
}

// Returns the first row whose column 1 (the name) matches exactly, or -1 when none does;
// CheckRow's ASSERT_GE turns -1 into a failure naming the waypoint.
int Find(const QString& name) {
  for (int r = 0; r < Waypoints.RowCount(); ++r)
    if (Waypoints.Cell(r, 1) == name) return r;
  return -1;
}

// One waypoint the import must produce: latitude and longitude in decimal degrees, elevation as
// whole feet, the other fields as the exact cell text expected.
struct Expect {
  const char* name;
  const char* code;
  double lat, lon;
  int feet;
  const char* style;
  const char* rwdir;
  const char* rwlen;
  const char* freq;
  const char* desc;
};

// Checks columns 2 and 4 to 11 of the named row; column 3 is not compared here. Coordinates are
// parsed back from their text and allowed a 1e-9 difference; elevation is compared as the text
// Numbers::Str gives for the integer.
void CheckRow(const Expect& e) {
  const int r = Find(QString::fromUtf8(e.name));
  ASSERT_GE(r, 0) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 2), e.code) << e.name;
  EXPECT_NEAR(Numbers::Val(Waypoints.Cell(r, 4)), e.lat, 1e-9) << e.name;
  EXPECT_NEAR(Numbers::Val(Waypoints.Cell(r, 5)), e.lon, 1e-9) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 6), Numbers::Str(e.feet)) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 7), e.style) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 8), e.rwdir) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 9), e.rwlen) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 10), QString::fromUtf8(e.freq)) << e.name;
  EXPECT_EQ(Waypoints.Cell(r, 11), QString::fromUtf8(e.desc)) << e.name;
}

// Degrees plus decimal minutes to decimal degrees, e.g. DM(36, 53.583) = 36 + 53.583 / 60 =
// 36.89305. South and west are written by negating the whole result, as in -DM(121, 15.8), so the
// minutes carry the sign too.
double DM(int d, double m) { return d + m / 60.0; }

}  // namespace

// Each real file gives a fixed waypoint count and a sample of rows checked in full. The samples
// mix airfields with runway, frequency and description cells and plain turnpoints whose runway
// cells stay empty.
TEST(CupImport, RealFilesGiveTheirWaypoints) {
  struct File {
    const char* name;
    int count;
    std::vector<Expect> rows;
  } files[] = {
      {"hllstr22.cup",
       407,
       {
           {"3Sisters", "0", DM(36, 53.583), -DM(121, 15.8), 2799, "1", "", "", "", ""},
           {"7R Ranch", "0", DM(34, 56.133), -DM(119, 27.1), 3175, "2", "0", "0.0m",
            "Land To SE fence accros SE end", "Land To SE fence accros SE end"},
           {"Watsonville", "0", DM(36, 56.133), -DM(121, 47.383), 160, "2", "0", "0.0m", "2/20 22.8", "2/20 22.8"},
           {"Wave1", "0", DM(37, 50.85), -DM(121, 54.433), 1000, "1", "", "", "", ""},
           {"Willett", "0", DM(36, 12.067), -DM(120, 5.183), 353, "1", "", "", "", "17/35 32A"},
           {"YsmtHddnLkRc", "0", DM(37, 7.083), -DM(119, 54.8), 500, "2", "0", "0.0m", "17/35 37D", "17/35 37D"},
       }},
      {"wsc_16.cup",
       120,
       {
           {"1WSC-R1", "0", DM(39, 9.8), -DM(122, 7.9), 68, "5", "160", "2500ft", "123.300",
            "Start Point, Finish Point, Turn Point, CN12, 25HX90;16/34, RW width: 40"},
           {"20-16xtn-U9", "2016", DM(39, 0.783), -DM(122, 21.517), 1100, "1", "", "", "", "Turn Point"},
           {"7MRanch-E2", "7", DM(38, 43.933), -DM(122, 33.833), 1127, "3", "", "", "",
            "Private, Turn Point, Landable, 38Sx90, RW width: 38"},
           {"YollaPk-U8", "0", DM(40, 2.333), -DM(122, 51.85), 8000, "1", "", "", "", "Turn Point"},
       }},
      {"xcsoar-waypoints.cup",
       5,
       {
           {"Aconcagua", "0", -DM(32, 39.2), -DM(70, 0.7), 22841, "7", "0", "0.0m", "",
            "Highest mountain in south-america"},
           {"Bergneustadt", "0", DM(51, 3.117), DM(7, 42.367), 1601, "5", "040", "590m", "123.650",
            "Rabbit holes, 20\" ditch south end of rwy"},
           {"Golden Gate Bridge", "0", DM(37, 49.05), -DM(122, 28.7), 744, "14", "0", "0.005NM", "", ""},
           {"Sydney Opera", "0", -DM(33, 51.417), DM(151, 12.916), 16, "1", "0", "0.0m", "", ""},
       }},
      {"xcsoar-waypoints3.cup",
       5,
       {
           {"Aconcagua", "0", -DM(32, 39.2), -DM(70, 0.7), 22841, "7", "0", "0.0m", "",
            "Highest mountain in south-america"},
           {"Bergneustadt", "0", DM(51, 3.117), DM(7, 42.367), 1601, "5", "040", "590m", "123.650",
            "Rabbit holes, 20\" ditch south end of rwy"},
           {"Red Square", "0", DM(55, 45.25), DM(37, 37.2), 403, "3", "90", "0.01ml", "", ""},
           {"Sydney Opera", "0", -DM(33, 51.417), DM(151, 12.916), 15, "1", "0", "0.0m", "", ""},
       }},
  };
  // Each file is imported into an emptied table, so the count is that file's alone and no
  // append-or-delete question is raised by waypoints already present.
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    Waypoints.Clear();
    LoadDoc(f.name);
    Import_CUP();
    EXPECT_EQ(Waypoints.RowCount(), f.count);
    for (const Expect& e : f.rows) CheckRow(e);
    // No header and no task line ever becomes a waypoint.
    for (const QStringList& row : Waypoints.rows) {
      // Compared in lower case, so a header whose first field is "Name" or "Title" in any case
      // fails the check.
      EXPECT_NE(row[1].toLower(), "name");
      EXPECT_NE(row[1].toLower(), "title");
      EXPECT_FALSE(row[1].startsWith("-----"));
    }
  }
}

// The file holds a header, one waypoint, the task marker and a waypoint-like line after the
// marker. Only the first waypoint is expected, so everything from the marker on is left out.
TEST(CupImport, RowTakesStyleZeroAndNewIds) {
  NoStyleRow();
  doctext = QStringList{
      "Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description",
      "\"Lesce\",\"LESCE\",SI,4621.379N,01410.467E,504.0m,5,130,1140.0m,123.500,\"Home field\"",
      "-----Related Tasks-----", "\"Later\",,,4621.379N,01410.467E,504.0m,5,,,,"};
  // Kept to show that the import reads doctext without changing it; the malformed-file test below
  // relies on this when it imports the same lines a second time.
  const QStringList before = doctext;
  Import_CUP();
  ASSERT_EQ(Waypoints.RowCount(), 1);
  EXPECT_EQ(doctext, before);
  const QStringList& r = Waypoints.rows[0];
  // A waypoint row has 36 cells; the ones past the CUP fields come from style row 0, and cells 26
  // and 27 are set to "1" and "0".
  ASSERT_EQ(r.size(), 36);
  EXPECT_EQ(r[0], "1");
  EXPECT_EQ(r[1], "Lesce");
  // The text code "LESCE" is not kept: the code cell ends up as "0".
  EXPECT_EQ(r[2], "0");
  EXPECT_EQ(r[3], "SI");
  EXPECT_EQ(r[4], Numbers::Str(46 + 21.379 / 60));
  EXPECT_EQ(r[5], Numbers::Str(14 + 10.467 / 60));
  // 504.0 m in the file arrives as 1653 feet.
  EXPECT_EQ(r[6], "1653");
  EXPECT_EQ(r[7], "5");
  EXPECT_EQ(r[8], "130");
  EXPECT_EQ(r[9], "1140.0m");
  EXPECT_EQ(r[10], "123.500");
  EXPECT_EQ(r[11], "Home field");
  EXPECT_EQ(r.mid(12, 11), WPStyle.rows[0].mid(2, 11));
  EXPECT_EQ(r[26], "1");
  EXPECT_EQ(r[27], "0");
  EXPECT_EQ(r.mid(28, 7), WPStyle.rows[0].mid(14, 7));
  EXPECT_EQ(r[35], "");
  EXPECT_TRUE(Changed());
}

TEST(CupImport, AppendDeleteOrCancel) {
  // Pinned word for word, including the double space before "Append".
  const QString message =
      "This file already contains 3 waypoints. Would you like to delete the existing waypoints first, or  "
      "Append the new ones to the end of the list?";
  const QStringList file{"name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc",
                         "A,,,3600.000N,12100.000W,10m,1,,,,", "B,,,3600.000N,12100.000W,10m,1,,,,"};
  // IDs 4, 9, 2 are out of order, so appending after the largest ID (9 gives 10, 11) can be told
  // apart from appending after the last row (2) or after the row count (3).
  auto three = [] {
    Waypoints.Clear();
    for (const char* id : {"4", "9", "2"}) {
      QStringList row = Waypoints.BlankRow();
      row[0] = id;
      row[1] = QStringLiteral("old") + id;
      Waypoints.Append(row);
    }
  };
  struct Case {
    Ui::Button answer;
    QStringList ids;
    bool changedAfter;
  } cases[] = {
      {Ui::Button::Default, {"4", "9", "2", "10", "11"}, true},
      {Ui::Button::Alternate, {"1", "2"}, true},
      {Ui::Button::Cancel, {"4", "9", "2"}, false},
  };
  for (const Case& c : cases) {
    three();
    doctext = file;
    // Clears the change mark, so Changed() afterwards reflects this import alone; without it, the
    // Cancel case could not show that nothing was marked.
    FileUnchanged();
    {
      ScriptedUi ui;
      ui.ExpectThreeButton(c.answer);
      Import_CUP();
      // Exactly one three-button question per import.
      ASSERT_EQ(ui.threeButtons.size(), 1);
      EXPECT_EQ(ui.threeButtons[0], message);
    }
    QStringList ids;
    for (const QStringList& row : Waypoints.rows) ids << row[0];
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(Changed(), c.changedAfter);
  }

  // IDs past the integer range: a second append still gives new IDs.
  Waypoints.Clear();
  // 2147483647 is the largest 32-bit int. The first append gives 2147483648 and 2147483649; the
  // second starts after the new largest ID and gives 2147483650 and 2147483651.
  QStringList top = Waypoints.BlankRow();
  top[0] = "2147483647";
  Waypoints.Append(top);
  for (int round = 0; round < 2; ++round) {
    doctext = file;
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Default);
    Import_CUP();
  }
  QStringList ids;
  for (const QStringList& row : Waypoints.rows) ids << row[0];
  EXPECT_EQ(ids, (QStringList{"2147483647", "2147483648", "2147483649", "2147483650", "2147483651"}));
}

TEST(CupImport, ShowsProgressPerLineAndMarksNothingForAHeaderOnly) {
  QStringList log;
  // Each progress hook writes one line to the log, so the expected list fixes both the calls and
  // their order.
  Services::ShowProgress = [&](const QString& m, int v, int max) { log << QString("show %1 %2/%3").arg(m).arg(v).arg(max); };
  Services::SetProgress = [&](int v) { log << QString("value %1").arg(v); };
  Services::SetProgressText = [&](const QString& m) { log << m; };
  Services::HideProgress = [&] { log << "hide"; };
  int editor = 0;
  Services::RefreshWPEditor = [&] { ++editor; };

  // A header alone: progress runs from 0 of 0 with one step and hides again. Nothing is imported
  // and nothing is marked changed, but the waypoint editor is still refreshed once.
  doctext = QStringList{"Title,Code,Country"};
  Import_CUP();
  EXPECT_EQ(log, (QStringList{"show Importing Waypoints... 0/0", "value 0", "Importing Waypoint 0", "hide"}));
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_FALSE(Changed()) << "nothing imported";
  EXPECT_EQ(editor, 1);

  log.clear();
  // Four lines follow the header: a blank line, A, the task marker and B. There are four progress
  // steps, 0 to 3, one for each line, yet only A becomes a waypoint.
  doctext = QStringList{"name,lat,lon", "", "A,3600.000N,12100.000W", "-----", "B"};
  Import_CUP();
  EXPECT_EQ(log, (QStringList{"show Importing Waypoints... 0/4", "value 0", "Importing Waypoint 0", "value 1",
                              "Importing Waypoint 1", "value 2", "Importing Waypoint 2", "value 3",
                              "Importing Waypoint 3", "hide"}));
  EXPECT_EQ(Waypoints.RowCount(), 1);
  EXPECT_TRUE(Changed()) << "one imported";
}

TEST(CupImport, AccentedAndDamagedFilesImportWithoutHarm) {
  // The accented names and descriptions must come out as the same Unicode text from a Mac Roman
  // file, from a UTF-8 file with a byte-order mark and from a CP1252 file.
  LoadDoc("macroman.cup");
  Import_CUP();
  ASSERT_EQ(Waypoints.RowCount(), 3);
  EXPECT_EQ(Waypoints.Cell(0, 1), QString::fromUtf8("Zürich-Kloten"));
  EXPECT_EQ(Waypoints.Cell(0, 6), "1417");
  EXPECT_EQ(Waypoints.Cell(0, 11), "Flughafen, Piste 14/32");
  EXPECT_EQ(Waypoints.Cell(1, 1), QString::fromUtf8("Château-d'Œx"));
  EXPECT_EQ(Waypoints.Cell(2, 11), QString::fromUtf8("Höri"));

  Waypoints.Clear();
  LoadDoc("utf8bom.cup");
  Import_CUP();
  ASSERT_EQ(Waypoints.RowCount(), 1);
  EXPECT_EQ(Waypoints.Cell(0, 1), QString::fromUtf8("Zürich-Kloten"));

  Waypoints.Clear();
  LoadDoc("cp1252.cup");
  Import_CUP();
  ASSERT_EQ(Waypoints.RowCount(), 2);
  // For the CP1252 file only the name's length is compared with the accented name, together with
  // the country and elevation cells.
  EXPECT_EQ(Waypoints.Cell(0, 1).size(), QString::fromUtf8("Zürich-Kloten").size());
  EXPECT_EQ(Waypoints.Cell(0, 3), "CH");
  EXPECT_EQ(Waypoints.Cell(0, 6), "1417");

  Waypoints.Clear();
  LoadDoc("malformed.cup");
  Import_CUP();
  QStringList names;
  // Names are cut to 12 characters for the comparison. Rows with a missing name, an unclosed
  // quote, a bare pair of quotes, a TAB inside the name or a very long name are all kept, in file
  // order.
  for (const QStringList& row : Waypoints.rows) names << row[1].left(12);
  EXPECT_EQ(names, (QStringList{"Short", "NoCoords", "BadLat", "Huge", "Neg", "", "Unclosed quo", "\"\"",
                                "Tab\tName", "x" + QString(11, 'y')}));
  const int huge = Find("Huge");
  // An oversized code and elevation are held at 2147483647, and the style falls back to "1".
  EXPECT_EQ(Waypoints.Cell(huge, 2), "2147483647");
  EXPECT_EQ(Waypoints.Cell(huge, 6), "2147483647");
  EXPECT_EQ(Waypoints.Cell(huge, 7), "1");
  EXPECT_EQ(Waypoints.Cell(huge, 23), "0");
  const int neg = Find("Neg");
  // Negative numbers are kept with their sign, e.g. code -5 and elevation -1312.
  EXPECT_EQ(Waypoints.Cell(neg, 2), "-5");
  EXPECT_EQ(Waypoints.Cell(neg, 6), "-1312");
  const int bad = Find("BadLat");
  // A latitude that cannot be read leaves both coordinates at 0.
  EXPECT_EQ(Waypoints.Cell(bad, 4), "0");
  EXPECT_EQ(Waypoints.Cell(bad, 5), "0");
  EXPECT_EQ(Waypoints.Cell(Find("Tab\tName"), 7), "17");
  for (const QStringList& row : Waypoints.rows) {
    EXPECT_EQ(row.size(), 36);
    EXPECT_EQ(row[23], "0");  // no chart loaded: nothing is on it
  }

  // The same table onto the demo chart: nothing absurd lands on it.
  map = QImage(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  W = map.width();
  H = map.height();
  MapRez = 150;
  Load_Map_Projection(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  ASSERT_NE(World_X_Scale, 0);
  Waypoints.Clear();
  Import_CUP();
  ASSERT_EQ(Waypoints.RowCount(), 10);
  for (const QStringList& row : Waypoints.rows) {
    EXPECT_EQ(row[23], "0") << row[1].left(20).toStdString();
    EXPECT_EQ(row[24], "");
  }
}

// Needs the chart projection: the waypoints of hllstr22 that lie on the demo chart land
// within one pixel of their independently computed positions.
TEST(CupImport, DemoChartWaypointsLandOnTheirPixels) {
  // Sets the chart, its size and 150 dpi before loading the projection; Bailout is cleared first
  // so the check after the load sees only this load's outcome.
  map = QImage(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  ASSERT_FALSE(map.isNull());
  W = map.width();
  H = map.height();
  MapRez = 150;
  Bailout = false;
  Load_Map_Projection(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  ASSERT_NE(World_X_Scale, 0);
  ASSERT_FALSE(Bailout);

  struct Point {
    double lat, x, y;
  };
  // A multimap because a name can appear more than once in the reference list; same-named entries
  // are told apart by latitude further down.
  std::multimap<QString, Point> truth;
  QFile tsv(Fixture("Monterey_Bay.points.tsv"));
  ASSERT_TRUE(tsv.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&tsv);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split('\t');
    // Lines starting with '#' and lines with fewer than five TAB-separated fields are skipped.
    // Field 2 is read by no check.
    if (f.size() < 5 || f[0].startsWith('#')) continue;
    truth.insert({f[0], {Numbers::Val(f[1]), Numbers::Val(f[3]), Numbers::Val(f[4])}});
  }
  ASSERT_EQ(truth.size(), 118u);

  LoadDoc("hllstr22.cup");
  Import_CUP();
  int onChart = 0, checked = 0;
  for (const QStringList& row : Waypoints.rows) {
    // Column 23 is "1" only for rows the import placed on the chart; columns 24 and 25 then hold
    // that row's pixel x and y.
    if (row[23] != "1") continue;
    ++onChart;
    const Point* p = nullptr;
    // Among the reference entries with this name, the one whose latitude is within 1e-6 degrees is
    // taken; if several match, the last one found wins.
    for (auto [it, end] = truth.equal_range(row[1]); it != end; ++it)
      if (std::abs(it->second.lat - Numbers::Val(row[4])) < 1e-6) p = &it->second;
    if (!p) continue;
    ++checked;
    EXPECT_LE(std::abs(Numbers::Val(row[24]) - p->x), 1.0) << row[1].toStdString();
    EXPECT_LE(std::abs(Numbers::Val(row[25]) - p->y), 1.0) << row[1].toStdString();
  }
  // Coverage is a latitude/longitude box around the chart, so it takes in every
  // waypoint on the chart.
  EXPECT_EQ(checked, 118);
  // onChart also counts on-chart rows that have no reference entry, so it can only equal or exceed
  // checked.
  EXPECT_GE(onChart, checked);
}
