/*
 * Tests for saving a flight plan. Each test sets the global plan state through the fixture, calls
 * WriteFile with "save" or "save as", and checks three things: the file on disk, the document name
 * and path globals, and the title hook. ScriptedUi scripts each dialog and message a save may
 * raise, so every test states the prompts it expects. MarkUntilSaved sets the changed flag, so a
 * test can check whether the save cleared it. The helpers in the anonymous namespace pull the tag
 * column from read-back lines and prepare an empty plan with its target file.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <unistd.h>

#include "DocumentFixture.h"
#include "state/AppInfo.h"
#include "state/Numbers.h"
#include "state/TaggedText.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace doctest;

namespace {
// The first field of every line: the tags in their order.
QStringList Tags(const QStringList& lines) {
  QStringList t;
  // section with start and end 0 returns the text before the first tab, or the whole line when it
  // has none, so separator lines yield their own text.
  for (const QString& l : lines) t << l.section('\t', 0, 0);
  return t;
}

// An empty plan on the chart, ready for a plain save into the folder.
void EmptyPlan(const ChartFolder& folder) {
  LoadChart(folder.chart);
  FormatWPPresets();
  // A name other than an untitled one lets a plain "save" write straight to DocFolderItem without
  // opening a file dialog.
  DocFileName = "Plan";
  DocFolderItem = folder.Path("Plan.tvr");
}
}  // namespace

// The 61 lines of the format and the line that marks its values as escaped.
TEST(DocumentWriter, EmptyPlanIs62Lines) {
  Hooks hooks;
  ChartFolder folder;
  EmptyPlan(folder);
  ASSERT_TRUE(WriteFile("save"));
  const QByteArray bytes = ReadBytes(folder.Path("Plan.tvr"));
  // The header line ends in \r\r\n, and the tag list below holds an empty entry right after the
  // header.
  EXPECT_EQ(bytes.count('\n'), 62);
  EXPECT_TRUE(bytes.startsWith("Tovrin Document\r\r\n<version>\t"));
  const QStringList tags = Tags(ReadDoc(folder.Path("Plan.tvr")));
  // The single-space entries are the separator lines that close a group of settings.
  const QStringList want = {
      "Tovrin Document", "", "<version>", "<escaped_values>", "<MapFileName>", "<MapFilePath>", "<scale_factor>",
      "<horz_offset>", "<vert_offset>", "<mode>", "<units>", "<maptitle>", "<pilotname>", "<pilotnotes>",
      "<modifieddate>", "<legendleft>", "<legendtop>", "<legendon>", "<glide_ratio>", "<airspeed>",
      "<arrival_alt>", "<wind_vel>", "<wind_dir>", "<cruisespeed>", "<circleratio>", "<cring_color>",
      "<text_color>", "<cring_trans>", "<cring_thick>", "<label_trans>", "<RingAlt_Max>", "<RingAlt_Min>", " ",
      "<dring_color>", "<dtext_color>", "<dring_trans>", "<dring_thick>", "<dlabel_trans>", "<ringdist_max>",
      "<ringdist_Min>", "<spectrum>", " ", "<tpcolor>", "<tpline_color>", "<tptext_color>", "<tpline_thick>",
      "<use_bestglide>", "<use_circling>", "<use_triangle>", "<show_leg_label>", " ", " ", "<tileheader>",
      "<tilearrows>", "<tileoverlap>", "<pagescale>", "<printarealeft>", "<printareatop>", "<printareawidth>",
      "<printareaheight>", "<printer_set>", "<pagesetup_start>", "<pagesetup_end>"};
  EXPECT_EQ(tags, want);

  // With printer settings present the file gains one line: the second-to-last line, just before
  // <pagesetup_end>, holds the settings in encoded form.
  Printer_Set = true;
  Settings = "setup";
  ASSERT_TRUE(WriteFile("save"));
  const QStringList lines = ReadDoc(folder.Path("Plan.tvr"));
  EXPECT_EQ(ReadBytes(folder.Path("Plan.tvr")).count('\n'), 63);
  EXPECT_EQ(lines[lines.size() - 2], "c2V0dXA=");
}

TEST(DocumentWriter, RecordsAndValues) {
  Hooks hooks;
  ChartFolder folder;
  EmptyPlan(folder);
  FillPlan();
  ASSERT_TRUE(WriteFile("save"));
  const QStringList lines = ReadDoc(folder.Path("Plan.tvr"));
  // TheStringOf looks values up in doctext, so assigning the read-back lines makes it read the
  // file just written.
  doctext = lines;
  EXPECT_EQ(TheStringOf("<version>"), LongVersion());
  EXPECT_EQ(TheStringOf("<horz_offset>"), "120");
  EXPECT_EQ(TheStringOf("<vert_offset>"), "340");
  // Colours are written as &h followed by six hex digits, booleans as the word true, and fractions
  // in the plain decimal form of Numbers::Str.
  EXPECT_EQ(TheStringOf("<cring_color>"), "&h0A141E");
  EXPECT_EQ(TheStringOf("<legendon>"), "true");
  EXPECT_EQ(TheStringOf("<circleratio>"), "0.25");

  const int showLeg = TaggedText::FindTag(lines, "<show_leg_label>");
  const int firstLandout = TaggedText::FindTag(lines, "<landout>");
  // Landout records start directly after <show_leg_label>, and their block ends in a separator
  // line three lines below the first landout.
  EXPECT_EQ(firstLandout, showLeg + 1);
  EXPECT_EQ(lines[firstLandout + 3], " ");
  // Fractions of a turnpoint's pixel are dropped before it is converted.
  const QStringList tp2 = lines[TaggedText::FindTag(lines, "<turnpoint>") + 1].split('\t');
  ASSERT_EQ(tp2.size(), 8);
  // XY_To_LatLong sets the Latitude and Longitude globals from a whole pixel position, and the
  // written fields must match them as text.
  XY_To_LatLong(1409, 1060);
  EXPECT_EQ(tp2[3], Numbers::Str(Latitude));
  EXPECT_EQ(tp2[4], Numbers::Str(Longitude));
  EXPECT_EQ(tp2[1], "2");
  EXPECT_EQ(tp2[7], "0:14");
  // A waypoint of empty cells still has all 36 fields.
  const int wp = TaggedText::FindTag(lines, "<waypoint>");
  EXPECT_EQ(lines[wp + 1], "<waypoint>" + QString(36, '\t'));
  // Only the user styles are written.
  const int style = TaggedText::FindTag(lines, "<wpstyle>");
  // Styles follow the single empty waypoint line directly: the two user styles 101 and 102, each
  // line with 25 tabs, then a separator.
  EXPECT_EQ(style, wp + 2);
  EXPECT_TRUE(lines[style].startsWith("<wpstyle>\t101\tMy airfields\t"));
  EXPECT_EQ(lines[style].count('\t'), 25);
  EXPECT_TRUE(lines[style + 1].startsWith("<wpstyle>\t102\t"));
  EXPECT_EQ(lines[style + 2], " ");
  // No value splits a line or a field.
  for (const QString& l : lines) {
    if (l.startsWith("<waypoint>")) EXPECT_EQ(l.count('\t'), 36) << l.toStdString();
    if (l.startsWith("<turnpoint>")) EXPECT_EQ(l.count('\t'), 7) << l.toStdString();
  }
  // Unescaping the stored text must give back the globals exactly, so the escaping loses nothing.
  EXPECT_EQ(TaggedText::Unescape(TheStringOf("<pilotnotes>")), PilotNotes);
  EXPECT_EQ(TaggedText::Unescape(TheStringOf("<pilotname>")), PilotName);
}

TEST(DocumentWriter, IllegalUserFlagSkipsTheStyle) {
  Hooks hooks;
  ChartFolder folder;
  EmptyPlan(folder);
  // A blank style row with id 101 and the text maybe in column 13 makes BooleanOf report the text;
  // the writer then leaves that style out, and no <wpstyle> line is written at all.
  QStringList s = WPStyle.BlankRow();
  s[0] = "101";
  s[13] = "maybe";
  WPStyle.Append(s);
  ScriptedUi ui;
  ui.ExpectMessage("illegal boolean string: maybe  evaluated");
  ASSERT_TRUE(WriteFile("save"));
  EXPECT_EQ(TaggedText::FindTag(ReadDoc(folder.Path("Plan.tvr")), "<wpstyle>"), -1);
}

TEST(DocumentWriter, SaveAsNamesTheFileAfterItIsWritten) {
  Hooks hooks;
  ChartFolder folder;
  LoadChart(folder.chart);
  FormatWPPresets();
  DocFileName = "untitled";
  MarkUntilSaved();
  struct Case { const char* typed; const char* file; const char* title; };
  // Each case is the name typed in the dialog, the file expected on disk and the document part of
  // the title: .tvr in any case and .txt become .tvr, while another extension such as .b is kept
  // and .tvr is added.
  const Case cases[] = {{"Plan", "Plan.tvr", "Plan"}, {"Plan.txt", "Plan.tvr", "Plan"},
                        {"Trip.TVR", "Trip.tvr", "Trip"}, {"a.b", "a.b.tvr", "a.b"}};
  for (const Case& c : cases) {
    // Removing the target first keeps the replace prompt from appearing, since only the save
    // dialog is scripted.
    QFile::remove(folder.Path(c.file));
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path(c.typed));
    ASSERT_TRUE(WriteFile("save as")) << c.typed;
    EXPECT_TRUE(QFileInfo::exists(folder.Path(c.file))) << c.file;
    EXPECT_FALSE(QFileInfo::exists(folder.Path(c.typed)) && QString(c.typed) != c.file);
    // DocFileName keeps the name as typed, while DocFolderItem holds the normalized path.
    EXPECT_EQ(DocFileName, c.typed);
    EXPECT_EQ(DocFolderItem, folder.Path(c.file));
    EXPECT_EQ(hooks.title, QString("Sectional: Monterey_Bay     Document: ") + c.title);
    EXPECT_FALSE(Changed());
    // The plan is marked as changed again, so the next case must clear the flag itself.
    MarkUntilSaved();
  }
}

TEST(DocumentWriter, UntitledInAnyCaseAsksForAFile) {
  Hooks hooks;
  ChartFolder folder;
  LoadChart(folder.chart);
  DocFolderItem = folder.Path("Old.tvr");
  // The untitled check ignores letter case, so even a plain save opens the file dialog.
  DocFileName = "UNTITLED";
  MarkUntilSaved();
  ScriptedUi ui;
  ui.ExpectSaveFile("");  // cancelled: nothing changes
  EXPECT_FALSE(WriteFile("save"));
  EXPECT_EQ(DocFileName, "UNTITLED");
  EXPECT_EQ(DocFolderItem, folder.Path("Old.tvr"));
  EXPECT_TRUE(Changed());
  // A cancelled save writes nothing to the old path and never calls the title hook.
  EXPECT_FALSE(QFileInfo::exists(folder.Path("Old.tvr")));
  EXPECT_TRUE(hooks.title.isEmpty());
}

TEST(DocumentWriter, AsksBeforeReplacingAnotherFile) {
  Hooks hooks;
  ChartFolder folder;
  LoadChart(folder.chart);
  DocFileName = "Untitled";
  WriteDoc(folder.Path("Plan.tvr"), {"precious"});
  MarkUntilSaved();
  {
    ScriptedUi ui;
    // Plan.txt maps to Plan.tvr, which already exists, so a three-button prompt naming it appears;
    // Cancel aborts the save and leaves the old content in place.
    ui.ExpectSaveFile(folder.Path("Plan.txt")).ExpectThreeButton(Ui::Button::Cancel, "Plan.tvr");
    EXPECT_FALSE(WriteFile("save as"));
  }
  EXPECT_EQ(ReadDoc(folder.Path("Plan.tvr")), QStringList{"precious"});
  EXPECT_EQ(DocFileName, "Untitled");
  EXPECT_TRUE(Changed());
  {
    ScriptedUi ui;
    // The Default button confirms the replacement, after which the file starts with the document
    // header.
    ui.ExpectSaveFile(folder.Path("Plan")).ExpectThreeButton(Ui::Button::Default, "already exists");
    EXPECT_TRUE(WriteFile("save as"));
  }
  EXPECT_EQ(ReadDoc(folder.Path("Plan.tvr"))[0], "Tovrin Document");
  // Saving again into the document's own file asks nothing.
  MarkUntilSaved();
  // This ScriptedUi scripts no dialog, so the save into the document's own file must proceed
  // without asking.
  ScriptedUi ui;
  EXPECT_TRUE(WriteFile("save"));
  EXPECT_FALSE(Changed());
}

TEST(DocumentWriter, UnwritableFolderKeepsThePlanChanged) {
  Hooks hooks;
  ChartFolder folder;
  LoadChart(folder.chart);
  DocFileName = "Old";
  DocFolderItem = folder.Path("Old.tvr");
  hooks.title = "before";
  MarkUntilSaved();
  // A folder that cannot be written: one below a plain file (permissions do not stop root).
  WriteDoc(folder.Path("file"), {"x"});
  {
    ScriptedUi ui;
    // Creating a file below a plain file fails, so one message is shown and the save returns
    // false; the earlier name, path, title and changed flag all stay.
    ui.ExpectSaveFile(folder.Path("file/Plan")).ExpectMessage();
    EXPECT_FALSE(WriteFile("save as"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("The document could not be saved")) << ui.messages[0].toStdString();
  }
  EXPECT_TRUE(Changed());
  EXPECT_EQ(DocFileName, "Old");
  EXPECT_EQ(DocFolderItem, folder.Path("Old.tvr"));
  EXPECT_EQ(hooks.title, "before");
  // A folder with only read and execute permission blocks writing for non-root users only, so this
  // part is skipped when running as root.
  if (geteuid() != 0) {
    QDir().mkpath(folder.Path("locked"));
    QFile::setPermissions(folder.Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("locked/Plan")).ExpectMessage();
    EXPECT_FALSE(WriteFile("save as"));
    EXPECT_TRUE(Changed());
    // Write permission is restored so that the folder is left writable after the test.
    QFile::setPermissions(folder.Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

TEST(DocumentWriter, NoChartNoSave) {
  Hooks hooks;
  DocFileName = "Untitled";
  MarkUntilSaved();
  ScriptedUi ui;
  // Without a loaded chart the save stops with this message before any file dialog, and the plan
  // stays changed.
  ui.ExpectMessage("This plan cannot be saved because no map is loaded.  Please load a map first with Load New Map.");
  EXPECT_FALSE(WriteFile("save as"));
  EXPECT_TRUE(Changed());
}

TEST(DocumentWriter, TitleNamesChartAndDocument) {
  // TitleText drops a .jpg extension in any letter case but keeps .jpeg, strips .tvr or .txt from
  // the document name, and joins the two parts with five spaces.
  EXPECT_EQ(TitleText("KLAX.JPG", "Plan.tvr"), "Sectional: KLAX     Document: Plan");
  EXPECT_EQ(TitleText("KLAX.jpeg", "Untitled"), "Sectional: KLAX.jpeg     Document: Untitled");
  EXPECT_EQ(TitleText("a.jpg", "b.TXT"), "Sectional: a     Document: b");
  EXPECT_EQ(TvrFileName("Plan"), "Plan.tvr");
  EXPECT_EQ(TvrFileName("Plan.TVR"), "Plan.tvr");
  EXPECT_EQ(TvrFileName("Plan.txt"), "Plan.tvr");
}
