// The Import Waypoint File command.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <new>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/CanvasLayers.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/OutOfMemory.h"
#include "platform/PictureKit.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "support/DemoWindow.h"
#include "support/ManyWaypoints.h"
#include "support/ProcessMemory.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"

using namespace Global_vars;

namespace {
QString WriteCup(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.filePath("points.cup");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return path;
}
// What the pilot is told of an import that did not finish.
const QString kStopped = QString::fromUtf8(
    "There is not enough memory to finish “Import Waypoint File”: what it needed did not fit, and it was stopped "
    "there.");

// The pilot opens the menu (its items enabled as the plan has it) and picks item.
void Trigger(const char* item) {
  Tovrin::instance().EnableMenuItems();
  Tovrin::instance().menuBar()->Item(QString::fromLatin1(item))->trigger();
}

const QByteArray kTwo =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
    "\"Hollister\",,,3653.600N,12126.900W,70.1m,5,130,914.0m,\"122.700\",\"Glider port\"\n"
    "\"Watsonville\",,,3656.133N,12147.383W,48.8m,2,0,0.0m,\"2/20 22.8\",\"2/20 22.8\"\n";
}  // namespace

TEST(ImportCommand, RefusesWithoutAChart) {
  MainWindow::instance();
  World_X_Scale = 0;
  ScriptedUi ui;
  ui.ExpectMessage("Please open a Tovrin file or load a new map before attempting to import a waypoint file.");
  Tovrin::instance().FileLoadTurnpointFile();
  EXPECT_TRUE(ui.openTitles.isEmpty());
  EXPECT_TRUE(Waypoints.Empty());
}

TEST(ImportCommand, ImportsCancelsAndAppends) {
  QTemporaryDir dir;
  MainWindow::instance();
  World_X_Scale = 84.67;  // a chart with its world file is loaded
  const QString path = WriteCup(dir, kTwo);

  // Cancelling the picker leaves everything as it was.
  doctext = QStringList{"kept"};
  FileUnchanged();
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(QString());
    Tovrin::instance().FileLoadTurnpointFile();
  }
  EXPECT_EQ(doctext, QStringList{"kept"});
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_FALSE(Changed());

  {
    ScriptedUi ui;
    ui.ExpectOpenFile(path);
    Tovrin::instance().FileLoadTurnpointFile();
  }
  ASSERT_EQ(Waypoints.RowCount(), 2);
  EXPECT_EQ(Waypoints.Cell(0, 1), "Hollister");
  EXPECT_EQ(Waypoints.Cell(0, 10), "122.700");
  EXPECT_EQ(Waypoints.Cell(1, 11), "2/20 22.8");
  EXPECT_TRUE(doctext.isEmpty()) << "the file's lines are waypoints now";
  EXPECT_TRUE(Changed());

  // The same file again, appended: every waypoint twice, with new IDs.
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(path).ExpectThreeButton(Ui::Button::Default, "already contains 2 waypoints");
    Tovrin::instance().FileLoadTurnpointFile();
  }
  ASSERT_EQ(Waypoints.RowCount(), 4);
  QStringList ids, names;
  for (const QStringList& r : Waypoints.rows) {
    ids << r[0];
    names << r[1];
  }
  EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(names, (QStringList{"Hollister", "Watsonville", "Hollister", "Watsonville"}));
}

TEST(ImportCommand, AFileThatCannotBeReadImportsNothing) {
  QTemporaryDir dir;
  MainWindow::instance();
  World_X_Scale = 84.67;
  doctext = QStringList{"kept"};
  FileUnchanged();
  ScriptedUi ui;
  ui.ExpectOpenFile(dir.filePath("gone.cup")).ExpectMessage();
  Tovrin::instance().FileLoadTurnpointFile();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].startsWith("The waypoint file could not be read: "));
  EXPECT_EQ(doctext, QStringList{"kept"});
  EXPECT_TRUE(Waypoints.Empty());
  EXPECT_FALSE(Changed());
}

TEST(ImportCommand, EachLabelIsDrawnOnceWhateverTheAnswer) {
  // The demo plan's waypoints are on the chart; an import over them answers each way.
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);
  QTemporaryDir dir;
  const QString path = WriteCup(dir, kTwo);
  DeleteAllData();
  FileUnchanged();
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  ASSERT_GT(Waypoints.RowCount(), 2);
  ImageView& canvas = *MainWindow::instance().ImageView1;

  struct Case { const char* what; Ui::Button answer; };
  const Case cases[] = {{"Append", Ui::Button::Default}, {"Cancel", Ui::Button::Cancel}, {"Delete", Ui::Button::Alternate}};
  for (const Case& c : cases) {
    {
      ScriptedUi ui;
      ui.ExpectOpenFile(path).ExpectThreeButton(c.answer, "already contains");
      Tovrin::instance().FileLoadTurnpointFile();
    }
    const QImage shown = MapScaled.copy();
    // The same plan composed afresh: every label once over the chart.
    Graphics_Changed = true;
    canvas.Refresh(false);
    ASSERT_FALSE(Graphics_Changed);
    EXPECT_TRUE(shown == MapScaled) << c.what;
  }
}

// A pilot imports 2,000 waypoints, and memory runs out part way: after the existing waypoints
// were deleted, while rows are added, once the layer has made every new label, in the
// composition after it. Each time the import is undone whole (the plan's lines, the chart's
// labels and the editor's list and waypoint as before, the lines read last gone, the composition
// owed as before, the memory given back, the plan's mark as it was) and the pilot is told once; Save then writes the plan with the pilot's edit. An import that
// finishes says nothing of being stopped.
TEST(ImportCommand, AnImportThatRunsOutIsUndoneWholeAndTheEditSavedAfterIt) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  ASSERT_FALSE(Changed());
  QTemporaryDir dir;
  const QString cup = dir.filePath("many.cup");
  constexpr int kMany = 2000;
  ASSERT_TRUE(ManyWaypoints::Write(cup, kMany, {Map_Boundary_South, Map_Boundary_North, Map_Boundary_West, Map_Boundary_East},
                                   QStringLiteral(TOVRIN_FIXTURES "/cup")));

  // Where memory runs out: each depth's hook runs out once, when the depth is armed.
  enum Depth { Deleted, Rows, Labels, Composition, None };
  Depth armed = None;
  auto runOut = [&armed](Depth here) {
    if (armed != here) return;
    armed = None;
    throw std::bad_alloc();
  };
  Services::ShowProgress = [&, kept = Services::ShowProgress](const QString& t, int v, int m) {
    runOut(Deleted);
    Services::Call(kept, t, v, m);
  };
  Services::SetProgress = [&, kept = Services::SetProgress](int v) {
    if (v == kMany / 2) runOut(Rows);
    Services::Call(kept, v);
  };
  CanvasLayers::ComposeWaypoints = [&, kept = CanvasLayers::ComposeWaypoints](ImageView& v) {
    Services::Call(kept, v);
    runOut(Labels);
  };
  Services::SetProgressText = [&, kept = Services::SetProgressText](const QString& t) {
    if (t == QLatin1String("Drawing Legend")) runOut(Composition);
    Services::Call(kept, t);
  };
  // What the program holds when the pilot is told, the undo done and the view not yet composed
  // again: the import's memory already given back, and whether a composition is owed as before.
  qint64 heapWhenTold = 0;
  bool graphicsWhenTold = false;
  OutOfMemory::Recover = [&, kept = OutOfMemory::Recover](const QString& what) {
    heapWhenTold = HeapInUse();
    graphicsWhenTold = Graphics_Changed;
    Services::Call(kept, what);
  };
  struct Case {
    const char* what;
    Depth depth;
    Ui::Button answer;
  };
  const Case depths[] = {
      {"the waypoints there were deleted", Deleted, Ui::Button::Alternate},
      {"rows being added", Rows, Ui::Button::Default},
      {"every new label made", Labels, Ui::Button::Default},
      {"the composition after the labels", Composition, Ui::Button::Default},
  };
  const int waypoints = Waypoints.RowCount();
  const QStringList read = doctext;  // the lines read last, the plan's
  // The labels are drawn here alone: a helper thread's first text fills font caches of its own,
  // which the heap counts, and which helpers draw first depends on the machine's load.
  PictureKit::LimitHelpers(0);
  // The first labels drawn fill the font engine's caches for good: once before anything is measured.
  armed = Composition;
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(cup).ExpectThreeButton(Ui::Button::Default).ExpectMessage(kStopped);
    Trigger("FileLoadTurnpointFile");
  }
  // Once as the plan was opened; then with an edit of the pilot's not saved yet (a glide ratio of
  // their own, stored as the parameters palette does) and the waypoint editor open on a
  // waypoint, which lists the waypoints imported and composes the chart with them before the
  // command does.
  const QAbstractItemModel* listed = nullptr;
  for (const bool edited : {false, true}) {
    if (edited) {
      glide_ratio = 31;
      Tovrin::instance().WindowWayPointEditor();
      WPEditor& editor = *WPEditor::existing();
      listed = editor.WPList->model();
      editor.UnselectAll();
      editor.SetListSelected(0, true);
      editor.EditButton->click();
      ASSERT_TRUE(editor.RecordLoaded());
    }
    for (const Case& d : depths) {
      SCOPED_TRACE(std::string(d.what) + (edited ? ", the plan edited" : ""));
      const QStringList plan = PlanLines();
      const QImage shown = MapScaled.copy();
      const int lines = listed ? listed->rowCount() : 0;
      const int erased = WaypointsErased;
      const bool graphicsChanged = Graphics_Changed;
      const qint64 heap = HeapInUse();
      armed = d.depth;
      {
        ScriptedUi ui;
        ui.ExpectOpenFile(cup).ExpectThreeButton(d.answer, "already contains").ExpectMessage(kStopped);
        Trigger("FileLoadTurnpointFile");
      }
      EXPECT_EQ(armed, None) << "it ran out";
      EXPECT_EQ(Waypoints.RowCount(), waypoints);
      EXPECT_TRUE(PlanLines() == plan) << "the plan as before";
      EXPECT_TRUE(doctext == read) << "none of the file's lines kept";
      EXPECT_EQ(Changed(), edited);
      EXPECT_TRUE(MapScaled == shown) << "the labels as before";
      if (listed) EXPECT_EQ(listed->rowCount(), lines);
      if (edited) EXPECT_TRUE(WPEditor::existing()->RecordLoaded()) << "the editor keeps its waypoint";
      EXPECT_EQ(WaypointsErased, erased) << "the table the editor's waypoint is of";
      EXPECT_EQ(graphicsWhenTold, graphicsChanged) << "the composition owed, as before";
      EXPECT_LT(heapWhenTold - heap, 256 * 1024) << "given back before the pilot is told";
      EXPECT_LT(HeapInUse() - heap, 256 * 1024) << "given back";
    }
  }

  // Save writes the plan, its edit with it.
  {
    ScriptedUi ui;
    Trigger("FileSave");
  }
  EXPECT_FALSE(Changed());
  QFile saved(folder.plan);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("<glide_ratio>\t31")) << "the edit saved";

  // An import that finishes says nothing of being stopped.
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(cup).ExpectThreeButton(Ui::Button::Default, "already contains");
    Trigger("FileLoadTurnpointFile");
  }
  EXPECT_EQ(Waypoints.RowCount(), waypoints + kMany);
  EXPECT_TRUE(Changed());
}
