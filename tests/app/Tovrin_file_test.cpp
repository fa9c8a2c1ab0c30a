#include <gtest/gtest.h>

#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <string>
#include <utility>
#include <vector>

#include "app/Tovrin.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace doctest;

namespace {
const QString kNotAMap = "This is not a valid Map file.";

// A plan on the demo chart: three landouts, a task of three points, two waypoints (one near
// the western edge), and a planning setting of its own.
void PlanOnChart(const ChartFolder& folder) {
  LoadChart(folder.chart);
  FormatWPPresets();
  landouts = {1258, 1063, 230, 1050, 1361, 84, 300, 200, 10};
  turnpoints.Clear();
  turnpoints.Append({"1", "", "1258", "1063", "230", "", ""});
  turnpoints.Append({"2", "", "1821.7", "837.2", "119", "", ""});
  turnpoints.Append({"3", "", "1050", "1361", "84", "", ""});
  Waypoints.Clear();
  XY_To_LatLong(50, 1000);  // in the part of the chart that CutChart cuts off
  for (auto [lat, lon] : {std::pair{36.891666667, -121.408333333}, std::pair{Latitude, Longitude}}) {
    QStringList w = Cells(36);
    w[4] = Numbers::Str(lat);
    w[5] = Numbers::Str(lon);
    LatLong_to_XY(lat, lon);
    w[23] = "1";
    w[24] = Numbers::Str(Map_X);
    w[25] = Numbers::Str(Map_Y);
    Waypoints.Append(w);
  }
  glide_ratio = 41;
  DocFileName = "Plan";
  DocFolderItem = folder.Path("Plan.tvr");
  FileUnchanged();
}

// A copy of the demo chart cut by (dx, dy) pixels at its top left, with a world file that
// places it exactly: every point of the old chart lies (dx, dy) further up and left on it.
QString CutChart(const ChartFolder& folder, int dx, int dy) {
  QImage img = QImageReader(folder.chart).read();
  img = img.copy(dx, dy, img.width() - dx - 50, img.height() - dy - 50);
  img.setDotsPerMeterX(5906);
  img.setDotsPerMeterY(5906);
  const QString path = folder.Path("Cut.jpg");
  EXPECT_TRUE(img.save(path, "JPEG", 90));
  EXPECT_EQ(JpegHeader::Read(path).dpi, 150);
  QStringList w = ReadDoc(folder.Path("Monterey_Bay.tfw"));
  const double scale = 63.5 * 200 / 150;
  for (QString& l : w) {
    if (l.startsWith("<world_map_left>")) l = "<world_map_left>\t" + Numbers::Str(-98392.393 + dx * scale);
    if (l.startsWith("<world_map_top>")) l = "<world_map_top>\t" + Numbers::Str(1650480.0 - dy * scale);
  }
  WriteDoc(folder.Path("Cut.tfw"), w);
  return path;
}

void ExpectUnchanged(const ChartFolder& folder) {
  EXPECT_EQ(MapFilePath, folder.chart);
  EXPECT_EQ(W, 2094);
  EXPECT_EQ(landouts[0], 1258);
  EXPECT_EQ(turnpoints.Cell(1, 2), "1821.7");
  EXPECT_EQ(Waypoints.RowCount(), 2);
  EXPECT_EQ(DocFileName, "Plan");
  EXPECT_EQ(glide_ratio, 41);
  EXPECT_NEAR(World_X_Scale, 84.6667, 1e-4);
}
}  // namespace

TEST(ConfirmSaveChanges, Outcomes) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  Tovrin& app = Tovrin::instance();
  {
    ScriptedUi ui;  // nothing changed: nothing asked
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::NotSaved);
  }
  MarkUntilSaved();
  DocFileName = "";
  DocFolderItem = "";
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Cancel);
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::Cancelled);
    EXPECT_EQ(ui.threeButtons[0], "Do you want to save the changes you made to   before closing?");
  }
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Alternate);
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::NotSaved);
  }
  {
    ScriptedUi ui;  // a cancelled save dialog counts as Cancel
    ui.ExpectThreeButton(Ui::Button::Default).ExpectSaveFile("");
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::Cancelled);
    EXPECT_TRUE(Changed());
  }
  {
    ScriptedUi ui;  // so does a failed save
    WriteDoc(folder.Path("file"), {"x"});
    ui.ExpectThreeButton(Ui::Button::Default).ExpectSaveFile(folder.Path("file/Plan")).ExpectMessage();
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::Cancelled);
    EXPECT_TRUE(Changed());
  }
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Default).ExpectSaveFile(folder.Path("Saved"));
    EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::Saved);
    EXPECT_FALSE(Changed());
    EXPECT_EQ(DocFolderItem, folder.Path("Saved.tvr"));
  }
  MarkUntilSaved();
  ScriptedUi ui;  // a document with a file is saved there without a dialog
  ui.ExpectThreeButton(Ui::Button::Default, "Saved");
  EXPECT_EQ(app.ConfirmSaveChanges(), Tovrin::SaveAnswer::Saved);
}

TEST(FileNew, StartsAnEmptyPlanOnThePickedChart) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  ChartFolder other;
  LegendOn = true;
  MapTitle = "old title";
  QStringList style = WPStyle.BlankRow();
  style[0] = "101";
  style[13] = "1";
  WPStyle.Append(style);
  FileUnchanged();
  ScriptedUi ui;
  ui.ExpectOpenFile(other.chart);
  Tovrin::instance().FileNew();
  EXPECT_EQ(ui.openTitles, QStringList{"Select a Sectional Map"});
  EXPECT_TRUE(ui.openFolders[0].endsWith("/maps"));
  EXPECT_EQ(MapFilePath, other.chart);
  EXPECT_EQ(MapFileName, "Monterey_Bay.jpg");
  EXPECT_EQ(MapRez, 150);
  EXPECT_EQ(DocFileName, "Untitled");
  EXPECT_EQ(DocFolderItem, folder.Path("Plan.tvr")) << "the last document's file stays";
  EXPECT_EQ(hooks.title, "Sectional: Monterey_Bay     Document: Untitled");
  EXPECT_TRUE(landouts.empty());
  EXPECT_TRUE(turnpoints.Empty());
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_EQ(WPStyle.RowCount(), 7);
  EXPECT_FALSE(LegendOn);
  EXPECT_EQ(glide_ratio, 41) << "planning settings stay";
  EXPECT_FALSE(Changed());
  EXPECT_EQ(q.size(), QSize(20, 20));
  EXPECT_TRUE(Scale_Changed);
  EXPECT_TRUE(hooks.calls.contains("Loading New Sectional..."));
  EXPECT_EQ(hooks.calls.last(), "HideProgress");
}

// A copy of the demo chart whose world file gives its left edge as `value`.
static std::function<QString(const ChartFolder&)> ChartWithLeftEdge(const char* value) {
  return [value](const ChartFolder& f) {
    QFile::copy(f.chart, f.Path("Damaged.jpg"));
    QStringList lines = ReadDoc(f.Path("Monterey_Bay.tfw"));
    lines.replaceInStrings(QRegularExpression("^<world_map_left>\t.*"),
                           QStringLiteral("<world_map_left>\t") + QString::fromLatin1(value));
    WriteDoc(f.Path("Damaged.tfw"), lines);
    return f.Path("Damaged.jpg");
  };
}

TEST(FileNew, FailuresLeaveEverything) {
  struct Case {
    const char* name;
    std::function<QString(const ChartFolder&)> pick;
    QStringList messages;
  };
  const Case cases[] = {
      {"cancelled picker", [](auto&) { return QString(); }, {}},
      {"not a JPEG",
       [](auto& f) {
         WriteDoc(f.Path("Fake.jpg"), {"text"});
         return f.Path("Fake.jpg");
       },
       {kNotAMap}},
      {"no world file",
       [](auto& f) {
         QFile::copy(f.chart, f.Path("Alone.jpg"));
         return f.Path("Alone.jpg");
       },
       {" the associated .tfw file cannot be found. Please insure it is located in the same folder as the map file."}},
      {"incomplete world file",
       [](auto& f) {
         QFile::copy(f.chart, f.Path("Half.jpg"));
         WriteDoc(f.Path("Half.tfw"), {"<file_format>\t2.0", "<std_par_1>\t33"});
         return f.Path("Half.jpg");
       },
       {"Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded."}},
      {"a letter inside a number of the world file", ChartWithLeftEdge("-98392x393"),
       {"Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded."}},
      {"an empty entry of the world file", ChartWithLeftEdge(""),
       {"Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hooks hooks;
    ChartFolder folder;
    PlanOnChart(folder);
    hooks.title = "previous";
    ScriptedUi ui;
    ui.ExpectOpenFile(c.pick(folder));
    for (const QString& m : c.messages) ui.ExpectMessage(m);
    Tovrin::instance().FileNew();
    ExpectUnchanged(folder);
    EXPECT_EQ(hooks.title, "previous");
    EXPECT_FALSE(Changed());
    if (hooks.calls.contains("ShowProgress")) EXPECT_EQ(hooks.calls.last(), "HideProgress");
  }
}

TEST(FileNew, CancelledQuestionOrSaveStopsTheCommand) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  MarkUntilSaved();
  DocFileName = "Untitled";
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Cancel);
    Tovrin::instance().FileNew();
  }
  {
    ScriptedUi ui;  // "Save", then the save dialog cancelled: no picker, the plan stays
    ui.ExpectThreeButton(Ui::Button::Default).ExpectSaveFile("");
    Tovrin::instance().FileNew();
  }
  EXPECT_TRUE(Changed());
  EXPECT_EQ(landouts.size(), 9u);
  ScriptedUi ui;  // "Don't Save" goes on to the picker
  ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile("");
  Tovrin::instance().FileNew();
  EXPECT_EQ(landouts.size(), 9u);
}

TEST(FileReplaceMap, CarriesThePlanThroughLatitudeAndLongitude) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  const QString cut = CutChart(folder, 200, 100);
  MarkUntilSaved();
  ScriptedUi ui;
  ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(cut);
  Tovrin::instance().FileReplaceMap();
  EXPECT_EQ(MapFilePath, cut);
  EXPECT_EQ(W, 2094 - 250);
  EXPECT_EQ(landouts, (std::vector<int>{1058, 963, 230, 850, 1261, 84, 100, 100, 10}));
  EXPECT_EQ(turnpoints.Cell(0, 2), "1058");
  EXPECT_EQ(turnpoints.Cell(0, 3), "963");
  EXPECT_EQ(turnpoints.Cell(1, 2), "1621") << "a fraction comes back as a whole pixel";
  EXPECT_EQ(turnpoints.Cell(1, 3), "737");
  EXPECT_EQ(turnpoints.Cell(1, 4), "119");
  // The first waypoint is on the new chart; the second lay in the part that was cut off.
  EXPECT_EQ(Waypoints.Cell(0, 23), "1");
  EXPECT_EQ(Waypoints.Cell(0, 24), "1058");
  EXPECT_EQ(Waypoints.Cell(1, 23), "0");
  EXPECT_EQ(Waypoints.Cell(1, 24), "");
  EXPECT_EQ(glide_ratio, 41);
  EXPECT_EQ(DocFileName, "Untitled");
  EXPECT_EQ(DocFolderItem, folder.Path("Plan.tvr"));
  EXPECT_TRUE(Changed()) << "replacing the chart neither sets nor clears the mark";
  EXPECT_EQ(hooks.title, "Sectional: Cut     Document: Untitled");

  // And back onto the first chart: every position where it was.
  ScriptedUi again;
  again.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(folder.chart);
  Tovrin::instance().FileReplaceMap();
  EXPECT_EQ(landouts, (std::vector<int>{1258, 1063, 230, 1050, 1361, 84, 300, 200, 10}));
  EXPECT_EQ(turnpoints.Cell(1, 2), "1821");
  EXPECT_EQ(Waypoints.Cell(1, 23), "1");
}

// A chart without its world file, and one whose world file has an empty entry.
TEST(FileReplaceMap, FailedWorldFileLeavesEverything) {
  for (const bool emptyEntry : {false, true}) {
    SCOPED_TRACE(emptyEntry ? "an empty entry" : "no world file");
    Hooks hooks;
    ChartFolder folder;
    PlanOnChart(folder);
    QFile::copy(folder.chart, folder.Path("Other.jpg"));
    if (emptyEntry) {
      QStringList lines = ReadDoc(folder.Path("Monterey_Bay.tfw"));
      lines.replaceInStrings(QRegularExpression("^<world_map_left>\t.*"), "<world_map_left>\t");
      WriteDoc(folder.Path("Other.tfw"), lines);
    }
    hooks.title = "previous";
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.Path("Other.jpg"));
    if (!emptyEntry) ui.ExpectMessage();  // the world file's own
    ui.ExpectMessage(".tfw file is FUBAR");
    Tovrin::instance().FileReplaceMap();
    EXPECT_TRUE(ui.AllUsed());
    ExpectUnchanged(folder);
    EXPECT_EQ(hooks.title, "previous");
    EXPECT_EQ(hooks.calls.last(), "HideProgress");
  }
}

namespace {

// A chart unlike the demo chart in all a chart command keeps of the chart in use for its undo
// (picture, size, resolution, names, every entry of its world file), whose world file lacks only
// its last entry: read, it has changed every one of them before the command is refused.
QString UnlikeChart(const ChartFolder& folder) {
  QImage img = QImageReader(folder.chart).read().scaled(1500, 1300).convertToFormat(QImage::Format_RGB32);
  img.setDotsPerMeterX(3937);  // 100 dpi
  img.setDotsPerMeterY(3937);
  const QString path = folder.Path("Unlike.jpg");
  EXPECT_TRUE(img.save(path, "JPEG", 90));
  WriteDoc(folder.Path("Unlike.tfw"),
           {"<file_format>\t2.0", "<std_par_1>\t29", "<std_par_2>\t41", "<ref_long>\t-119", "<ref_lat>\t31",
            "<world_x_scale>\t80", "<world_y_scale>\t-80", "<world_map_left>\t-50000", "<world_map_top>\t1500000",
            "<boundary_west>\t-123", "<boundary_east>\t-120", "<boundary_north>\t38", "<boundary_south>\t"});
  return path;
}

// All a chart command keeps of the chart in use for its undo but its picture, by name.
std::vector<std::pair<std::string, std::string>> KeptOfTheChart() {
  const ChartSnapshot c = ChartSnapshot::Take();
  const auto n = [](double v) { return QString::number(v, 'g', 17).toStdString(); };
  return {{"MapFileName", c.MapFileName.toStdString()},
          {"MapFilePath", c.MapFilePath.toStdString()},
          {"MapRez", n(c.MapRez)},
          {"W", n(c.W)},
          {"H", n(c.H)},
          {"InchesPerNM", n(c.InchesPerNM)},
          {"Rearth", n(c.Rearth)},
          {"Std_par_1", n(c.Std_par_1)},
          {"Std_par_2", n(c.Std_par_2)},
          {"Ref_Lat", n(c.Ref_Lat)},
          {"Ref_Long", n(c.Ref_Long)},
          {"Conic_n", n(c.Conic_n)},
          {"Conic_F", n(c.Conic_F)},
          {"Conic_Po", n(c.Conic_Po)},
          {"World_X_Scale", n(c.World_X_Scale)},
          {"World_y_Scale", n(c.World_y_Scale)},
          {"World_Map_Left", n(c.World_Map_Left)},
          {"World_Map_top", n(c.World_Map_top)},
          {"Map_Boundary_West", n(c.Map_Boundary_West)},
          {"Map_Boundary_East", n(c.Map_Boundary_East)},
          {"Map_Boundary_North", n(c.Map_Boundary_North)},
          {"Map_Boundary_South", n(c.Map_Boundary_South)},
          {"Doc2", c.Doc2.join(QLatin1Char('|')).toStdString()}};
}

// Load New Map, Replace Map and Open of a plan, each refused by the world file of a chart unlike
// the one in use: each puts back all it kept of the chart in use, and the plan and its title.
// Replace Map also on a plan without a chart, whose projection is all zeros: the earth's radius,
// which every world file sets alike, is kept too.
struct RefusedChartCommand {
  const char* name;
  bool chartInUse;
  void (*run)(ScriptedUi&, const ChartFolder&, const QString& unlike);
};

void PrintTo(const RefusedChartCommand& c, std::ostream* os) { *os << c.name; }

void ReplaceMapByUnlike(ScriptedUi& ui, const ChartFolder&, const QString& unlike) {
  ui.ExpectOpenFile(unlike).ExpectMessage(".tfw file is FUBAR");
  Tovrin::instance().FileReplaceMap();
}

const RefusedChartCommand kRefusedChartCommands[] = {
    {"LoadNewMap", true,
     [](ScriptedUi& ui, const ChartFolder&, const QString& unlike) {
       ui.ExpectOpenFile(unlike).ExpectMessage(
           "Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded.");
       Tovrin::instance().FileNew();
     }},
    {"ReplaceMap", true, ReplaceMapByUnlike},
    {"ReplaceMapWithoutAChart", false, ReplaceMapByUnlike},
    {"Open", true,
     [](ScriptedUi& ui, const ChartFolder& folder, const QString& unlike) {
       // The plan as saved, on the unlike chart.
       QStringList plan = PlanLines();
       plan.replaceInStrings(QRegularExpression("^<MapFilePath>\t.*"), "<MapFilePath>\t" + unlike);
       WriteDoc(folder.Path("Unlike.tvr"), plan);
       ui.ExpectOpenFile(folder.Path("Unlike.tvr"))
           .ExpectMessage("Some Parameters in the .tfw file are missing or corrupted.  The document was not opened.");
       Tovrin::instance().FileOpen();
     }},
};

}  // namespace

struct ChartCommandRefused : ::testing::TestWithParam<RefusedChartCommand> {};

TEST_P(ChartCommandRefused, PutsBackAllItKeptOfTheChartInUse) {
  const RefusedChartCommand& c = GetParam();
  Hooks hooks;
  ChartFolder folder;
  if (c.chartInUse) PlanOnChart(folder);
  else landouts = {10, 20, 30};
  FileUnchanged();
  const QString unlike = UnlikeChart(folder);
  hooks.title = "previous";
  const auto kept = KeptOfTheChart();
  const QImage picture = map;
  ScriptedUi ui;
  c.run(ui, folder, unlike);
  EXPECT_TRUE(ui.AllUsed());
  EXPECT_EQ(KeptOfTheChart(), kept);
  EXPECT_TRUE(map == picture) << "the picture";
  if (c.chartInUse) ExpectUnchanged(folder);
  else EXPECT_EQ(landouts, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(hooks.title, "previous");
  EXPECT_FALSE(Changed());
}

INSTANTIATE_TEST_SUITE_P(ByTheWorldFile, ChartCommandRefused, ::testing::ValuesIn(kRefusedChartCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplaceMap, WithoutAWorldFileThePixelsStay) {
  Hooks hooks;
  ChartFolder folder;
  landouts = {10, 20, 30};
  turnpoints.Append({"1", "", "40.5", "50", "0", "", ""});
  ASSERT_FALSE(ProjectionLoaded());
  FileUnchanged();
  ScriptedUi ui;
  ui.ExpectOpenFile(folder.chart);
  Tovrin::instance().FileReplaceMap();
  EXPECT_TRUE(ProjectionLoaded());
  EXPECT_EQ(landouts, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(turnpoints.Cell(0, 2), "40.5");
}

TEST(FileOpen, PicksAndReads) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  ASSERT_TRUE(WriteFile("save"));
  landouts.clear();
  FileUnchanged();
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.Path("Plan.tvr"));
    Tovrin::instance().FileOpen();
  }
  EXPECT_EQ(landouts.size(), 9u);
  EXPECT_TRUE(hooks.calls.contains("Loading Tovrin Map..."));
  // After "Save" no progress message before the reader's own.
  hooks.calls.clear();
  MarkUntilSaved();
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Default).ExpectOpenFile(folder.Path("Plan.tvr"));
    Tovrin::instance().FileOpen();
  }
  EXPECT_FALSE(hooks.calls.contains("Loading Tovrin Map..."));
  ScriptedUi ui;  // nothing picked: nothing happens
  ui.ExpectOpenFile("");
  Tovrin::instance().FileOpen();
  EXPECT_EQ(landouts.size(), 9u);
}

TEST(FileSave, AsksForAFileOnlyWhenThereIsNone) {
  Hooks hooks;
  ChartFolder folder;
  PlanOnChart(folder);
  MarkUntilSaved();
  {
    ScriptedUi ui;
    Tovrin::instance().FileSave();
    EXPECT_FALSE(Changed());
  }
  DocFolderItem.clear();
  MarkUntilSaved();
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("New"));
    Tovrin::instance().FileSave();
  }
  EXPECT_EQ(DocFolderItem, folder.Path("New.tvr"));
  ScriptedUi ui;
  ui.ExpectSaveFile("");
  Tovrin::instance().FileSaveAs();
}
