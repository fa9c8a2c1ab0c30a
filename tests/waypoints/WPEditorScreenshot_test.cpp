// The waypoint editor over the demo plan in the real program: collapsed, expanded with a
// waypoint and its preview, after a drag of the label and after Save.
// Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "WPEditorFixture.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

TEST(WPEditorScreenshot, TheDemoPlan) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ASSERT_TRUE(OpenDemoPlan(dir.plan));
  Tovrin& app = Tovrin::instance();
  MainWindow& m = MainWindow::instance();
  app.WindowWayPointEditor();
  WPEditor& e = *WPEditor::existing();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 407  Listed: 118  Off map: 289");
  EXPECT_EQ(e.height(), 194);
  ShotOf(e, "editor-collapsed.png");

  // Hollister, opened from the list.
  int line = -1;
  for (int l = 0; l < e.ListCount(); ++l)
    if (e.ListCell(l, 1).startsWith("HOLLISTER")) line = l;
  ASSERT_GE(line, 0);
  e.SetListSelected(line, true);
  e.ScrollToLine(line);
  e.EditButton->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 587; }, 3000)) << e.height();
  EXPECT_TRUE(e.WPName->text().startsWith("HOLLISTER"));
  ShotOf(e, "editor-expanded.png");

  // Drag the label to the right of the point and save.
  QTest::mousePress(e.WPCanvas, Qt::LeftButton, {}, QPoint(200, 57));
  QTest::mouseMove(e.WPCanvas, QPoint(230, 40));
  QTest::mouseRelease(e.WPCanvas, Qt::LeftButton, {}, QPoint(270, 30));
  EXPECT_TRUE(e.SaveButton->isEnabled());
  ShotOf(e, "editor-dragged.png");
  e.CElev->setChecked(true);
  e.SaveButton->click();
  EXPECT_FALSE(e.SaveButton->isEnabled());
  ShotOf(e, "editor-saved.png");
  ShotOf(m, "chart-saved.png");
}
