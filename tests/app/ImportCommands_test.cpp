// The Import Waypoint File command.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {
QString WriteCup(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.filePath("points.cup");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return path;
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
  EXPECT_EQ(doctext.size(), 3);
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
