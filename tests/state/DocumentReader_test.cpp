/*
 * Tests for OpenFile on plan documents written by WriteFile: the full round trip, the ring layer
 * chosen from the mode, damaged documents, moved and relative chart paths, documents that predate
 * escaping, and clamping of the stored zoom. Most tests save FillPlan's plan into a fresh
 * ChartFolder with SavedPlan and edit the saved lines by tag with Without or Replaced. They write
 * the lines back and load OtherPlan, so a failed read can be told from a partial one. They then
 * open the file under a ScriptedUi that scripts the expected messages and file pickers, while
 * Hooks records the window calls.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "DocumentFixture.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "state/TaggedText.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace doctest;

namespace {
const QString kCorrupted = "Some values in the .tvr file are corrupted or missing.  Tovrin must now re-initialize.";
const QString kTfwFailed = "Some Parameters in the .tfw file are missing or corrupted.  The document was not opened.";
const QString kNotAMap = "This is not a valid Map File";

// Saves the full plan into folder/Plan.tvr and returns its lines.
QStringList SavedPlan(const ChartFolder& folder) {
  LoadChart(folder.chart);
  FillPlan();
  DocFileName = "Plan";
  DocFolderItem = folder.Path("Plan.tvr");
  EXPECT_TRUE(WriteFile("save"));
  return ReadDoc(folder.Path("Plan.tvr"));
}

// A different plan in memory, to tell what a read changed.
void OtherPlan() {
  landouts = {5, 6, 7};
  turnpoints.Clear();
  turnpoints.Append({"1", "x", "5", "6", "7", "", ""});
  Waypoints.Clear();
  glide_ratio = 11;
  PilotName = "Other";
  DocFileName = "Other.tvr";
  DocFolderItem = "/nowhere/Other.tvr";
  MapFileName = "Other.jpg";
  MapFilePath = "/nowhere/Other.jpg";
  map = QImage(10, 10, QImage::Format_RGB32);
  World_X_Scale = 5;
  MarkUntilSaved();
}

void ExpectOtherPlan() {
  EXPECT_EQ(landouts, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(turnpoints.RowCount(), 1);
  EXPECT_EQ(glide_ratio, 11);
  EXPECT_EQ(PilotName, "Other");
  EXPECT_EQ(DocFileName, "Other.tvr");
  EXPECT_EQ(DocFolderItem, "/nowhere/Other.tvr");
  EXPECT_EQ(MapFileName, "Other.jpg");
  EXPECT_EQ(map.width(), 10);
  EXPECT_EQ(World_X_Scale, 5);
  EXPECT_TRUE(Changed());
  EXPECT_FALSE(supress);
}

QStringList Without(QStringList lines, const QString& tag) {
  // Removes every line carrying the tag, not just the first.
  lines.removeIf([&](const QString& l) { return TaggedText::IsTagLine(l, tag); });
  return lines;
}
QStringList Replaced(QStringList lines, const QString& tag, const QString& line) {
  // Replaces each whole line carrying the tag, so a replacement with fewer fields shortens every
  // such record.
  for (QString& l : lines)
    if (TaggedText::IsTagLine(l, tag)) l = line;
  return lines;
}
}  // namespace

TEST(DocumentReader, RoundTripGivesTheSamePlan) {
  Hooks hooks;
  ChartFolder folder;
  SavedPlan(folder);
  // Copies of the saved plan, taken before the presets and OtherPlan below overwrite the globals,
  // so the read can be compared with what was written.
  const auto landoutsBefore = landouts;
  const auto turnpointsBefore = turnpoints.rows;
  const auto waypointsBefore = Waypoints.rows;
  const auto stylesBefore = WPStyle.rows;
  const QString notes = PilotNotes, name = PilotName, title = MapTitle;
  const QByteArray settings = Settings;
  const QDateTime date = ModifiedDate;

  // Everything else, then read it back.
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  FormatTaskPresets();
  LegendPresets();
  OtherPlan();
  Printer_Set = false;
  TileOverlap = 0;
  mode = 1;
  scale_factor = 1;
  hooks.scroll = QPoint(0, 0);
  // A large ring overlay left from before; the read must start again from a 20 x 20 one.
  q = QImage(500, 500, QImage::Format_RGB32);
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(folder.Path("Plan.tvr")));

  EXPECT_EQ(landouts, landoutsBefore);
  ASSERT_EQ(turnpoints.RowCount(), 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 7; ++c) {
      if (c == 2 || c == 3) {
        // Whole pixels: a fraction is dropped before the position is stored.
        EXPECT_EQ(turnpoints.Cell(r, c).toInt(), Numbers::CInt(Numbers::Val(turnpointsBefore[size_t(r)][c])));
      } else {
        EXPECT_EQ(turnpoints.Cell(r, c), turnpointsBefore[size_t(r)][c]) << r << "," << c;
      }
    }
  EXPECT_EQ(Waypoints.rows, waypointsBefore);
  EXPECT_EQ(WPStyle.rows, stylesBefore);
  EXPECT_EQ(PilotNotes, notes);
  EXPECT_EQ(PilotName, name);
  EXPECT_EQ(MapTitle, title);
  EXPECT_EQ(ModifiedDate, date);
  EXPECT_EQ(glide_ratio, 38);
  EXPECT_DOUBLE_EQ(CircleRatio, 0.25);
  EXPECT_EQ(wind_dir, 270);
  EXPECT_EQ(wind_vel, 12);
  EXPECT_EQ(cring_color, QColor(10, 20, 30));
  EXPECT_EQ(dtext_color, QColor(250, 128, 0));
  EXPECT_TRUE(spectrum);
  EXPECT_TRUE(Use_Triangle);
  EXPECT_FALSE(Show_Leg_label);
  EXPECT_TRUE(LegendOn);
  EXPECT_EQ(legendLeft, 333);
  EXPECT_EQ(LegendTop, 444);
  EXPECT_EQ(mode, 2);
  EXPECT_DOUBLE_EQ(scale_factor, 0.5);
  EXPECT_EQ(hooks.scroll, QPoint(120, 340));
  EXPECT_FALSE(TileHeader);
  EXPECT_EQ(TileOverlap, 25);
  EXPECT_DOUBLE_EQ(PageScale, 0.75);
  EXPECT_EQ(PrintAreaWidth, 1000);
  EXPECT_TRUE(Printer_Set);
  EXPECT_EQ(Settings, settings);
  // Saved under the name "Plan", the document is read back as "Plan.tvr", with its extension.
  EXPECT_EQ(DocFileName, "Plan.tvr");
  EXPECT_EQ(DocFolderItem, folder.Path("Plan.tvr"));
  EXPECT_EQ(MapFilePath, folder.chart);
  EXPECT_EQ(MapRez, 150);
  EXPECT_EQ(W, 2094);
  EXPECT_EQ(hooks.title, "Sectional: Monterey_Bay     Document: Plan");
  EXPECT_EQ(q.size(), QSize(20, 20)) << "a read starts from an empty ring overlay";
  EXPECT_FALSE(Changed());
  EXPECT_FALSE(supress);
  EXPECT_TRUE(Scale_Changed);
  EXPECT_TRUE(hooks.calls.contains("Layer 2"));
  EXPECT_TRUE(hooks.calls.contains("UpdatePallets"));
  EXPECT_TRUE(hooks.calls.contains("PageSetupFromSettings"));
  // scale_factor 0.5 is shown as "View: 50%".
  EXPECT_TRUE(hooks.calls.contains("View: 50%"));
  EXPECT_TRUE(hooks.calls.contains("Loading Waypoint 1"));
  // A good read does not reset the application, unlike the damaged "missing glide ratio" case.
  EXPECT_FALSE(hooks.calls.contains("InitializeApp"));

  // And written again, the same file.
  const QByteArray first = ReadBytes(folder.Path("Plan.tvr"));
  DocFolderItem = folder.Path("Again.tvr");
  DocFileName = "Again";
  // Writing the plan that was read must give the same bytes as the first save.
  ASSERT_TRUE(WriteFile("save"));
  EXPECT_EQ(ReadBytes(folder.Path("Again.tvr")), first);
}

TEST(DocumentReader, ModeOneSelectsTheAltitudeLayer) {
  Hooks hooks;
  ChartFolder folder;
  const QStringList lines = SavedPlan(folder);
  WriteDoc(folder.Path("m.tvr"), Replaced(lines, "<mode>", "<mode>\t1"));
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(folder.Path("m.tvr")));
  EXPECT_TRUE(hooks.calls.contains("Layer 1"));
  EXPECT_FALSE(hooks.calls.contains("Layer 2"));
}

// Any ring mode but 1 stands for the distance rings: the plan opens on their layer, with them
// drawn, whatever layer was in use, and unmarked: the reader's choice is no change of the plan.
TEST(DocumentReader, AnyOtherModeSelectsTheDistanceLayerWithItsRings) {
  Hooks hooks;
  ChartFolder folder;
  const QStringList lines = SavedPlan(folder);
  int distanceRings = 0;
  // Counts the distance rings drawn, so the test can show the reader drew them and did not only
  // select their layer.
  Services::DrawRing2 = [&] { ++distanceRings; };
  for (const char* stored : {"0", "3", "2"}) {
    SCOPED_TRACE(stored);
    hooks.calls.clear();
    distanceRings = 0;
    // Set to 1 before each read, so finding 2 afterwards can only come from the read.
    mode = 1;
    WriteDoc(folder.Path("m.tvr"), Replaced(lines, "<mode>", QString("<mode>\t") + stored));
    ScriptedUi ui;
    ASSERT_TRUE(OpenFile(folder.Path("m.tvr")));
    EXPECT_TRUE(hooks.calls.contains("Layer 2")) << hooks.calls.join(", ").toStdString();
    EXPECT_EQ(mode, 2);
    EXPECT_GT(distanceRings, 0);
    EXPECT_FALSE(Changed());
  }
}

// An edit that leaves the plan as it is and gives the chart's world file the left edge `value`.
static std::function<QStringList(const QStringList&, const ChartFolder&)> LeftEdgeOfTheChart(
    const char* value) {
  // The plan lines pass through unchanged; only the folder's copy of the world file is edited,
  // with its whole <world_map_left> line replaced.
  return [value](const QStringList& plan, const ChartFolder& f) {
    QStringList w = ReadDoc(f.Path("Monterey_Bay.tfw"));
    w.replaceInStrings(QRegularExpression("^<world_map_left>\t.*"),
                       QStringLiteral("<world_map_left>\t") + QString::fromLatin1(value));
    WriteDoc(f.Path("Monterey_Bay.tfw"), w);
    return plan;
  };
}

// Damaged documents: each ends in its message or a sound default, never in a crash.
TEST(DocumentReader, DamagedDocuments) {
  struct Case {
    const char* name;
    std::function<QStringList(const QStringList&, const ChartFolder&)> edit;
    QStringList messages;  // empty text: any message
    bool result;
    std::function<void()> check;
  };
  // Each case gives its edit, the messages expected in order, OpenFile's result and a check of the
  // globals afterwards. The refusals expect the previous plan intact; a missing glide ratio
  // instead re-initialises to an empty plan without a file name or chart.
  const Case cases[] = {
      {"missing glide ratio", [](auto l, auto&) { return Without(l, "<glide_ratio>"); }, {kCorrupted}, false,
       [] {
         EXPECT_TRUE(landouts.empty());
         EXPECT_TRUE(Waypoints.Empty());
         EXPECT_EQ(DocFileName, "") << "no name of a file that failed";
         EXPECT_EQ(MapFilePath, "");
         EXPECT_FALSE(Changed());
         EXPECT_EQ(scale_factor, 1.0);
       }},
      {"tolerated tags missing",
       [](auto l, auto&) {
         for (const char* t : {"<show_leg_label>", "<tileheader>", "<tilearrows>", "<tileoverlap>", "<pagescale>"})
           l = Without(l, t);
         return l;
       },
       {}, true,
       [] {
         EXPECT_TRUE(Show_Leg_label);
         EXPECT_TRUE(TileHeader);
         EXPECT_EQ(TileOverlap, 0);
         EXPECT_EQ(PageScale, 1.0);
       }},
      {"short records",
       [](auto l, auto&) {
         // Every landout line keeps only one number. There are still nine values, and the missing
         // ones read as 0.
         l = Replaced(l, "<landout>", "<landout>\t36.9");
         // Both waypoint lines shrink to an ID and a name, and both are padded back out to 36
         // cells.
         return Replaced(l, "<waypoint>", "<waypoint>\t7\tShort");
       },
       {}, true,
       [] {
         EXPECT_EQ(landouts.size(), 9u);
         EXPECT_EQ(landouts[2], 0);
         ASSERT_EQ(Waypoints.RowCount(), 2);
         EXPECT_EQ(Waypoints.rows[0].size(), 36);
         EXPECT_EQ(Waypoints.Cell(0, 1), "Short");
       }},
      {"unknown version", [](auto l, auto&) { return Replaced(l, "<version>", "<version>\tVersion 9.9"); }, {},
       true, [] {}},
      {"refused version", [](auto l, auto&) { return Replaced(l, "<version>", "<version>\tversion 1.1R"); },
       {"This is an older file format and cannot be opened by this version of Tovrin."}, false, ExpectOtherPlan},
      {"no version", [](auto l, auto&) { return Without(l, "<version>"); },
       {"This document has no version and cannot be opened by this version of Tovrin."}, false, ExpectOtherPlan},
      {"empty file", [](auto, auto&) { return QStringList{}; },
       {"This document has no version and cannot be opened by this version of Tovrin."}, false, ExpectOtherPlan},
      {"bad numbers",
       [](auto l, auto&) {
         // "abc" reads as 0, "55.9" as 55, a negative zoom as 1.0, an unknown flag word leaves the
         // flag unchanged, "FALSE" reads as false, and an unreadable colour as black.
         l = Replaced(l, "<glide_ratio>", "<glide_ratio>\tabc");
         l = Replaced(l, "<airspeed>", "<airspeed>\t55.9");
         l = Replaced(l, "<scale_factor>", "<scale_factor>\t-2");
         l = Replaced(l, "<spectrum>", "<spectrum>\tyes");
         l = Replaced(l, "<legendon>", "<legendon>\tFALSE");
         return Replaced(l, "<cring_color>", "<cring_color>\tnonsense");
       },
       {}, true,
       [] {
         EXPECT_EQ(glide_ratio, 0);
         EXPECT_EQ(airspeed, 55);
         EXPECT_EQ(scale_factor, 1.0);
         EXPECT_TRUE(spectrum) << "a flag that is not true or false stays";
         EXPECT_FALSE(LegendOn);
         EXPECT_EQ(cring_color, QColor(0, 0, 0));
       }},
      {"no chart path", [](auto l, auto&) { return Without(l, "<MapFilePath>"); },
       {"No Map File was found in this document"}, false, ExpectOtherPlan},
      {"chart is no JPEG",
       [](auto l, auto& f) {
         WriteDoc(f.Path("Fake.jpg"), {"not a picture"});
         return Replaced(l, "<MapFilePath>", "<MapFilePath>\t" + f.Path("Fake.jpg"));
       },
       {kNotAMap}, false, ExpectOtherPlan},
      {"chart header only",
       [](auto l, auto& f) {
         QFile::copy(f.chart, f.Path("Cut.jpg"));
         // Only the first 400 bytes of a real chart are kept, which is still not accepted as a
         // map.
         QFile::resize(f.Path("Cut.jpg"), 400);
         return Replaced(l, "<MapFilePath>", "<MapFilePath>\t" + f.Path("Cut.jpg"));
       },
       {kNotAMap}, false, ExpectOtherPlan},
      {"world file missing",
       [](auto l, auto& f) {
         QFile::remove(f.Path("Monterey_Bay.tfw"));
         return l;
       },
       {" the associated .tfw file cannot be found. Please insure it is located in the same folder as the map file.",
        kTfwFailed},
       false, ExpectOtherPlan},
      {"world file incomplete",
       [](auto l, auto& f) {
         QStringList w = ReadDoc(f.Path("Monterey_Bay.tfw"));
         WriteDoc(f.Path("Monterey_Bay.tfw"), Without(w, "<world_map_top>"));
         return l;
       },
       {kTfwFailed}, false, ExpectOtherPlan},
      {"a letter inside a number of the world file", LeftEdgeOfTheChart("-98392x393"), {kTfwFailed}, false,
       ExpectOtherPlan},
      {"an empty entry of the world file", LeftEdgeOfTheChart(""), {kTfwFailed}, false, ExpectOtherPlan},
      {"page setup without its end",
       [](auto l, auto&) {
         // Without its end marker, the page-setup block runs on to the end of the file, so the
         // appended line still reaches Settings.
         l = Without(l, "<pagesetup_end>");
         l << "QUJD";
         return l;
       },
       {}, true, [] { EXPECT_TRUE(Settings.endsWith("ABC")) << Settings.toStdString(); }},
      {"legend texts emptied by the pilot",
       [](auto l, auto&) {
         l = Replaced(l, "<maptitle>", "<maptitle>\t");
         return Replaced(l, "<pilotname>", "<pilotname>\t");
       },
       {}, true,
       [] {
         EXPECT_EQ(PilotName, "") << "an empty text is the document's, not the previous plan's";
         EXPECT_EQ(MapTitle, "");
       }},
      {"huge ring ranges",
       [](auto l, auto&) {
         // An altitude far above the palette is held at 18000, and a distance minimum far below
         // range becomes 5.
         l = Replaced(l, "<RingAlt_Max>", "<RingAlt_Max>\t2000000000");
         l = Replaced(l, "<ringdist_Min>", "<ringdist_Min>\t-2000000000");
         return Replaced(l, "<ringdist_max>", "<ringdist_max>\t7");
       },
       {}, true,
       [] {
         EXPECT_EQ(RingAlt_Max, 18000) << "as high as the palette goes";
         EXPECT_EQ(RingDist_Min, 5);
         EXPECT_EQ(RingDist_max, 7) << "an odd value within the range stays";
       }},
      {"raw TAB in an old file's notes",
       [](auto l, auto&) { return Replaced(l, "<pilotnotes>", "<pilotnotes>\tbefore\tafter"); }, {}, true,
       [] { EXPECT_EQ(PilotNotes, "before"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hooks hooks;
    ChartFolder folder;
    const QStringList lines = SavedPlan(folder);
    WriteDoc(folder.Path("Damaged.tvr"), c.edit(lines, folder));
    // Loaded after SavedPlan, so whatever the read leaves behind can be told apart from the saved
    // plan.
    OtherPlan();
    hooks.title = "previous title";
    ScriptedUi ui;
    for (const QString& m : c.messages) ui.ExpectMessage(m);
    EXPECT_EQ(OpenFile(folder.Path("Damaged.tvr")), c.result);
    c.check();
    // Every failed read hides the progress it showed.
    if (!c.result) EXPECT_TRUE(hooks.calls.contains("HideProgress"));
    // The title is checked only when the previous plan survived; the re-initialising case clears
    // the file name and is excluded.
    if (!c.result && DocFileName == "Other.tvr") EXPECT_EQ(hooks.title, "previous title");
    EXPECT_FALSE(supress);
  }
}

TEST(DocumentReader, MovedChartIsPickedAgain) {
  Hooks hooks;
  ChartFolder folder;
  SavedPlan(folder);
  ChartFolder elsewhere;
  // The chart is removed from beside the plan, while a second folder holds a copy to pick instead.
  QFile::remove(folder.chart);
  OtherPlan();
  {
    ScriptedUi ui;
    // The caution naming the lost path comes first, then a picker that returns the other copy,
    // then one more message with any text.
    ui.ExpectMessage("The associated map file:  (" + folder.chart +
                     ")  to this document may have been moved, renamed, or deleted.  Please locate and select the "
                     "appropriate map file.")
        .ExpectOpenFile(elsewhere.chart)
        .ExpectMessage();
    ASSERT_TRUE(OpenFile(folder.Path("Plan.tvr")));
    EXPECT_EQ(ui.openTitles, QStringList{"Select a Sectional Map"});
    EXPECT_TRUE(ui.openFolders[0].endsWith("/maps"));
    EXPECT_FALSE(ui.messages[1].contains("Edit")) << "the caution names no command that does not exist";
  }
  EXPECT_EQ(MapFilePath, elsewhere.chart);
  EXPECT_EQ(landouts.size(), 9u);
  // A cancelled picker leaves the plan.
  OtherPlan();
  ScriptedUi ui;
  // A picker that returns an empty path ends in the not-a-map message and a refused read.
  ui.ExpectMessage().ExpectOpenFile("").ExpectMessage(kNotAMap);
  EXPECT_FALSE(OpenFile(folder.Path("Plan.tvr")));
  ExpectOtherPlan();
}

TEST(DocumentReader, RelativeChartPathIsTakenFromTheDocumentsFolder) {
  Hooks hooks;
  ChartFolder folder;
  const QStringList lines = SavedPlan(folder);
  // A bare file name as the chart path is resolved against the document's own folder.
  WriteDoc(folder.Path("Rel.tvr"), Replaced(lines, "<MapFilePath>", "<MapFilePath>\tMonterey_Bay.jpg"));
  OtherPlan();
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(folder.Path("Rel.tvr")));
  EXPECT_EQ(MapFilePath, folder.chart);
}

TEST(DocumentReader, NoFileChangesNothing) {
  Hooks hooks;
  OtherPlan();
  // Set beforehand to show that a read of no file clears it.
  Bailout = true;
  ScriptedUi ui;
  EXPECT_FALSE(OpenFile(QString()));
  EXPECT_FALSE(Bailout);
  ExpectOtherPlan();
  // Only the read of a path that does not exist is scripted to show a message.
  ui.ExpectMessage();
  EXPECT_FALSE(OpenFile("/nowhere/at/all.tvr"));
  ExpectOtherPlan();
}

// Documents written before values were escaped hold backslashes as plain text: without the
// escape mark every value reads as it stands; with it, escapes read back as what they stand for.
TEST(DocumentReader, OlderDocumentsReadAsWritten) {
  Hooks hooks;
  ChartFolder folder;
  QStringList lines = SavedPlan(folder);
  ASSERT_EQ(TaggedText::FindTag(lines, "<escaped_values>"), TaggedText::FindTag(lines, "<version>") + 1)
      << "the mark follows the version";
  // A Windows-style folder name with "\t" in it, which an escaping reader would turn into a TAB.
  const QString charts = folder.Path("C:\\temp\\new");
  ASSERT_TRUE(QDir().mkpath(charts));
  ASSERT_TRUE(QFile::copy(folder.chart, charts + "/Monterey_Bay.jpg"));
  ASSERT_TRUE(QFile::copy(folder.Path("Monterey_Bay.tfw"), charts + "/Monterey_Bay.tfw"));
  lines = Replaced(lines, "<MapFilePath>", "<MapFilePath>\t" + charts + "/Monterey_Bay.jpg");
  lines = Replaced(lines, "<pilotnotes>", "<pilotnotes>\tFiles in C:\\new\\temp");
  QStringList wp = Cells(36);
  wp[1] = "Tower\\north";
  wp[11] = "Gate code 12\\34 \\u0041";
  lines = Without(lines, "<waypoint>");
  // The edited waypoint goes just before the first <wpstyle> line, where the writer puts its
  // waypoints.
  lines.insert(TaggedText::FindTag(lines, "<wpstyle>"), "<waypoint>\t" + wp.join('\t'));

  struct Case { const char* name; bool marked; QString notes, path, wpName, wpDesc; };
  const Case cases[] = {
      {"older document", false, "Files in C:\\new\\temp", charts + "/Monterey_Bay.jpg", "Tower\\north",
       "Gate code 12\\34 \\u0041"},
      {"marked document", true, "Files in C:\new\temp", "", "Tower\north", "Gate code 12\\34 A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList doc = c.marked ? lines : Without(lines, "<escaped_values>");
    // Only the marked document has its chart path swapped.
    if (c.marked) doc = Replaced(doc, "<MapFilePath>", "<MapFilePath>\t" + folder.chart);
    WriteDoc(folder.Path("Old.tvr"), doc);
    OtherPlan();
    ScriptedUi ui;  // no dialog: the chart is where the document says
    ASSERT_TRUE(OpenFile(folder.Path("Old.tvr")));
    EXPECT_EQ(PilotNotes, c.notes);
    EXPECT_EQ(MapFilePath, c.marked ? folder.chart : c.path);
    ASSERT_EQ(Waypoints.RowCount(), 1);
    EXPECT_EQ(Waypoints.Cell(0, 1), c.wpName);
    EXPECT_EQ(Waypoints.Cell(0, 11), c.wpDesc);
  }

  // Written again, the older document's values are escaped and marked, and read back the same.
  WriteDoc(folder.Path("Old.tvr"), Without(lines, "<escaped_values>"));
  ScriptedUi ui;
  ASSERT_TRUE(OpenFile(folder.Path("Old.tvr")));
  // The save writes the values of the older document escaped and adds the mark, so the reopened
  // plan must match the unmarked read.
  ASSERT_TRUE(WriteFile("save"));
  const QByteArray again = ReadBytes(folder.Path("Old.tvr"));
  ASSERT_TRUE(OpenFile(folder.Path("Old.tvr")));
  EXPECT_EQ(PilotNotes, "Files in C:\\new\\temp");
  EXPECT_EQ(MapFilePath, charts + "/Monterey_Bay.jpg");
  EXPECT_EQ(Waypoints.Cell(0, 11), "Gate code 12\\34 \\u0041");
  ASSERT_TRUE(WriteFile("save"));
  EXPECT_EQ(ReadBytes(folder.Path("Old.tvr")), again) << "byte-exact from the second save on";
}

// The stored zoom is brought within the zoom table, and the label shows it as the number it is.
TEST(DocumentReader, StoredZoomWithinTheZoomSteps) {
  // Steps from 1.0 down to 0.15, against which the stored zoom is clamped.
  ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
  struct Case { QString stored; double zoom; const char* label; };
  // 0.3333 lies between two steps and is kept. Values above 1.0 or not positive become 1.0, and
  // 0.01 rises to the lowest step, 0.15. A value too small for a double ends as 1.0, and 400
  // nines, too large for one, also give 1.0.
  const Case cases[] = {
      {"0.3333", 0.3333, "View: 33.33%"},
      {"0.75", 0.75, "View: 75%"},
      {"0." + QString(400, '0') + "1", 1.0, "View: 100%"},
      {QString(400, '9'), 1.0, "View: 100%"},
      {"2.5", 1.0, "View: 100%"},
      {"0.01", 0.15, "View: 15%"},
      {"-0.5", 1.0, "View: 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.left(20).toStdString());
    Hooks hooks;
    ChartFolder folder;
    const QStringList lines = SavedPlan(folder);
    // Each case starts from a fresh folder and plan with only the zoom line replaced.
    WriteDoc(folder.Path("Zoom.tvr"), Replaced(lines, "<scale_factor>", "<scale_factor>\t" + c.stored));
    ScriptedUi ui;
    ASSERT_TRUE(OpenFile(folder.Path("Zoom.tvr")));
    EXPECT_DOUBLE_EQ(scale_factor, c.zoom);
    EXPECT_TRUE(hooks.calls.contains(c.label)) << hooks.calls.join(" | ").toStdString();
  }
}
