#include <gtest/gtest.h>

#include <QImageWriter>
#include <QRegularExpression>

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
