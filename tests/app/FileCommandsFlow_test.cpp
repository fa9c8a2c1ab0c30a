// New chart, Save As, a fresh start and Open, with the real windows: the plan comes back.
// Set TOVRIN_SCREENSHOT to a folder to get the main window's pictures for a look.
#include <gtest/gtest.h>

#include <QDir>

#include "app/Tovrin.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

TEST(FileCommandsFlow, NewChartSaveAsRestartOpen) {
  doctest::ChartFolder folder;
  Tovrin::InstallServices();
  Tovrin& app = Tovrin::instance();
  app.InitializeApp();
  MainWindow::instance().resize(1200, 900);

  {
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.chart);
    app.FileNew();
  }
  ASSERT_EQ(MapFilePath, folder.chart);
  EXPECT_EQ(MainWindow::instance().windowTitle(), "Sectional: Monterey_Bay     Document: Untitled");
  // The pilot's work: landouts and a task.
  landouts = {1258, 1063, 230, 1199, 982, 151, 859, 1005, 160};
  for (auto [x, y] : {std::pair{1258, 1063}, std::pair{1821, 837}, std::pair{1493, 1799}, std::pair{1258, 1063}})
    turnpoints.Append({QString::number(turnpoints.RowCount() + 1), "", Numbers::Str(x), Numbers::Str(y), "230", "", ""});
  glide_ratio = 42;
  RebuildMap();
  Shot("flow-1-new.png");
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("Flight"));
    app.FileSaveAs();
  }
  EXPECT_FALSE(Changed());
  EXPECT_EQ(MainWindow::instance().windowTitle(), "Sectional: Monterey_Bay     Document: Flight");
  const auto savedLandouts = landouts;
  const auto savedTask = turnpoints.rows;

  // As after quitting and starting again.
  DeleteAllData();
  FileUnchanged();
  app.InitializeApp();
  glide_ratio = 35;
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.Path("Flight.tvr"));
    app.FileOpen();
  }
  EXPECT_EQ(landouts, savedLandouts);
  EXPECT_EQ(turnpoints.rows.size(), savedTask.size());
  for (size_t r = 0; r < savedTask.size(); ++r) {
    EXPECT_EQ(turnpoints.rows[r][2], savedTask[r][2]);
    EXPECT_EQ(turnpoints.rows[r][3], savedTask[r][3]);
  }
  EXPECT_EQ(glide_ratio, 42);
  EXPECT_EQ(MainWindow::instance().windowTitle(), "Sectional: Monterey_Bay     Document: Flight");
  Shot("flow-2-opened.png");
}
