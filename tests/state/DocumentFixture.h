/*
 * Support for the document reader and writer tests on the real demo chart. Hooks replaces the
 * Services callbacks with lambdas that capture the Hooks object, recording titles, calls and the
 * scroll position in its members, so each Hooks must outlive every call that fires them.
 * ChartFolder copies the chart and its world file into a temporary folder that is deleted with the
 * object, and DemoPlanFolder adds the shipped plan. LoadChart then sets the chart globals and
 * projection as the chart commands do, and FillPlan fills every part of the document. ReadBytes,
 * ReadDoc and WriteDoc move files through TextFile.
 */
#pragma once
// A plan on the real demo chart in a temporary folder, and hooks that record what the
// reader and writer ask of the windows.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/JpegHeader.h"
#include "platform/TextFile.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace doctest {

struct Hooks {
  QString title;
  QStringList calls;
  // Starts at 120,340, so a save records that position. RoundTripGivesTheSamePlan zeroes it and
  // expects the read to set it back through SetScrollValues.
  QPoint scroll{120, 340};
  Hooks() {
    using namespace Services;
    SetTitle = [this](const QString& t) { title = t; };
    GetTitle = [this] { return title; };
    // Used in place of a real start-up: a 50 x 40 chart at 150 dpi plus the waypoint presets.
    // Tests check for its name in calls to see whether a read reset the application.
    InitializeApp = [this] {
      calls << "InitializeApp";
      Global_vars::map = QImage(50, 40, QImage::Format_RGB32);
      Global_vars::MapRez = 150;
      Global_vars::InchesPerNM = 0.1435;
      Global_vars::FormatWPPresets();
    };
    UpdatePallets = [this] { calls << "UpdatePallets"; };
    RefreshWPEditor = [this] { calls << "RefreshWPEditor"; };
    // Records the layer and sets DrawMode, so the layer a read selected can be checked from calls.
    PlanReplaced = [this](int layer, const QString&) {
      calls << QStringLiteral("Layer %1").arg(layer);
      Global_vars::DrawMode = layer;
    };
    SetViewLabel = [this](const QString& t) { calls << t; };
    ResetScrollbars = [this] { calls << "ResetScrollbars"; };
    ScrollValues = [this] { return scroll; };
    SetScrollValues = [this](int h, int v) { scroll = QPoint(h, v); };
    SetProgressText = [this](const QString& t) { calls << t; };
    ShowProgress = [this](const QString& t, int, int) { calls << "ShowProgress" << t; };
    HideProgress = [this] { calls << "HideProgress"; };
    PageSetupFromSettings = [this] { calls << "PageSetupFromSettings"; };
  }
};

inline QString Maps(const QString& name) { return QStringLiteral(TOVRIN_MAPS "/") + name; }

// A folder holding a copy of the demo chart and its world file.
struct ChartFolder {
  QTemporaryDir dir;
  QString chart;
  bool copied = false;  // every copy made
  ChartFolder() {
    chart = dir.filePath("Monterey_Bay.jpg");
    // Uses a plain & rather than &&, so the world file is still copied, and its failure reported,
    // even when the chart copy fails.
    copied = Copy("Monterey_Bay.jpg") & Copy("Monterey_Bay.tfw");
  }
  QString Path(const QString& name) const { return dir.filePath(name); }

 protected:
  bool Copy(const QString& name) {
    // QFile::copy does not overwrite an existing file, so each name can be copied into a folder
    // only once.
    const bool ok = QFile::copy(Maps(name), Path(name));
    EXPECT_TRUE(ok) << name.toStdString();
    return ok;
  }
};

// A w x h chart at 200 dpi in the folder, placed by the demo chart's world file: colour bands,
// so that no row is like the next and every part of the file is real picture data.
inline QString BandedChart(const ChartFolder& folder, int w, int h) {
  // Channels are x / 7, y / 5 and (x + y) / 11, each masked to 0..255, so the bands wrap on wide
  // or tall images.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb((x / 7) & 255, (y / 5) & 255, ((x + y) / 11) & 255);
  }
  // 7874 dots per metre × 0.0254 m per inch ≈ 200 dots per inch.
  img.setDotsPerMeterX(7874);
  img.setDotsPerMeterY(7874);
  const QString path = folder.Path("Big.jpg");
  EXPECT_TRUE(img.save(path, "JPEG", 80));
  // A copy of the world file under the chart's own base name, so that Big.jpg is placed where the
  // demo chart is.
  EXPECT_TRUE(QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path("Big.tfw")));
  return path;
}

// The same with the demo plan beside the chart.
struct DemoPlanFolder : ChartFolder {
  // Initialised after the ChartFolder constructor has run, so the temporary folder already exists
  // when the path is built.
  QString plan = Path("Monterey_Bay_demo.tvr");
  // The copy is made before && is evaluated, so it runs even when the chart copies failed; copied
  // stays true only if all three copies succeeded.
  DemoPlanFolder() { copied = Copy("Monterey_Bay_demo.tvr") && copied; }
};

// Loads a chart as the chart commands do.
inline void LoadChart(const QString& chart) {
  using namespace Global_vars;
  const JpegHeader::Info h = JpegHeader::Read(chart);
  ASSERT_TRUE(h.ok);
  // The resolution comes from the JPEG header, and it is set before the projection is loaded from
  // the chart's path.
  MapRez = h.dpi;
  map = QImageReader(chart).read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(map.isNull());
  W = map.width();
  H = map.height();
  MapFileName = QFileInfo(chart).fileName();
  MapFilePath = QFileInfo(chart).absoluteFilePath();
  // Cleared so that the final assertion reflects only this projection load.
  Bailout = false;
  Load_Map_Projection(MapFilePath);
  ASSERT_FALSE(Bailout);
}

inline QStringList Cells(int n, const QString& fill = QString()) {
  QStringList r;
  for (int i = 0; i < n; ++i) r << fill;
  return r;
}

// A plan with something in every part of the document.
inline void FillPlan() {
  using namespace Global_vars;
  // The presets come first, so that the values set below replace theirs.
  FormatAltPresets();
  FormatDistPresets();
  FormatTaskPresets();
  FlightPresets();
  LegendPresets();
  FormatWPPresets();
  glide_ratio = 38;
  CircleRatio = 0.25;
  wind_dir = 270;
  wind_vel = 12;
  cring_color = QColor(10, 20, 30);
  dtext_color = QColor(250, 128, 0);
  spectrum = true;
  Use_Triangle = true;
  Show_Leg_label = false;
  mode = 2;
  scale_factor = 0.5;
  LegendOn = true;
  legendLeft = 333;
  LegendTop = 444;
  MapTitle = "Hollister <pilotname> week";
  // TABs, CR/LF and newlines, backslashes and a literal backslash-n, so that a save and read must
  // carry each of them back unchanged.
  PilotName = "Zoë\tŁukasz";
  PilotNotes = "Line one\nLine two\r\nC:\\gliders\\notes \\n";
  ModifiedDate = QDateTime(QDate(2023, 7, 14), QTime(9, 30, 5));
  // Three landouts of three numbers each: x, y and elevation.
  landouts = {1650, 1140, 230, 1402, 1060, 1500, 900, 700, 0};
  turnpoints.Clear();
  turnpoints.Append({"1", "Hollister", "1650", "1140", "230", "", ""});
  // A fractional pixel position; the reader keeps whole pixels, which RoundTripGivesTheSamePlan
  // allows for.
  turnpoints.Append({"2", "3 Sisters", "1409.6", "1060.9", "1500", "12.5", "0:14"});
  turnpoints.Append({"3", "<landout> field", "900", "700", "0", "20.1", "0:22"});
  turnpoints.Append({"4", "Hollister", "1650", "1140", "230", "30", "0:35"});
  Waypoints.Clear();
  // Column 23 marks the waypoint as on the chart, 24 and 25 hold its pixels, and 27 refers to
  // style 101, which is appended below. The second waypoint row is left all empty.
  QStringList w = Cells(36);
  w[0] = "1";
  w[1] = "Hollister";
  w[4] = "36.893";
  w[5] = "-121.41";
  w[7] = "5";
  w[11] = "Tab\there, two\nlines";
  w[23] = "1";
  w[24] = "1650";
  w[25] = "1140";
  w[26] = "1";
  w[27] = "101";
  Waypoints.Append(w);
  Waypoints.Append(Cells(36));
  QStringList s = WPStyle.BlankRow();
  s[0] = "101";
  s[1] = "My airfields";
  s[13] = "1";
  s[14] = "&h102030";
  s[15] = "12.5";
  WPStyle.Append(s);
  // The same row reused for a second style, so the two differ only in ID and name.
  s[0] = "102";
  s[1] = "Mine too";
  WPStyle.Append(s);
  TileHeader = false;
  TileArrows = true;
  TileOverlap = 25;
  PageScale = 0.75;
  PrintAreaLeft = 10;
  PrintAreaTop = 20;
  PrintAreaWidth = 1000;
  PrintAreaHeight = 800;
  Printer_Set = true;
  Settings = QByteArray("opaque page setup \xc3\xa9\x01 bytes");
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // An empty array when the file cannot be opened, so a comparison against a missing file fails on
  // content rather than stopping the test.
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

inline QStringList ReadDoc(const QString& path) {
  QStringList l;
  // The reader's result is not checked, so the caller gets whatever lines were read.
  TextFile::ReadLines(path, &l);
  return l;
}

inline void WriteDoc(const QString& path, const QStringList& lines) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written through TextFile::Encode, the same encoding ReadDoc reads back, so edited lines reach
  // OpenFile as a saved document would.
  f.write(TextFile::Encode(lines));
}

}  // namespace doctest
