// The list buttons over the demo plan in the real program: Add, Hide and Show of a few,
// Delete, Delete Off-map Points. Set TOVRIN_SCREENSHOT to a folder to get the pictures.
#include <QTest>

#include "WPEditorFixture.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "state/Services.h"
#include "support/DemoWindow.h"

using namespace Global_vars;

namespace {
// Scrolls the chart so that chart point (x, y) is in the middle of the view.
void CentreOn(MainWindow& m, int x, int y) {
  ImageView* c = m.ImageView1;
  Services::SetScrollValues(x - int(c->width() / 2 / scale_factor), y - int(c->height() / 2 / scale_factor));
  c->Refresh(false);
}
int RowOfLine(const WPEditor& e, int line) {
  const QString id = e.ListCell(line, 5);
  for (int r = 0; r < Waypoints.RowCount(); ++r)
    if (Waypoints.Cell(r, 0) == id) return r;
  return -1;
}
}  // namespace

TEST(WPEditorCommandsScreenshot, TheDemoPlan) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ASSERT_TRUE(OpenDemoPlan(dir.plan));
  Tovrin& app = Tovrin::instance();
  MainWindow& m = MainWindow::instance();
  app.WindowWayPointEditor();
  WPEditor& e = *WPEditor::existing();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  e.DataTriangle->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 587; }, 3000)) << e.height();

  // Add with "Informational" chosen above the list.
  e.MultiStylePop->setCurrentIndex(5);
  e.AddButton->click();
  const int row = Waypoints.LastIndex();
  EXPECT_EQ(Waypoints.Cell(row, 1), "New WayPoint");
  EXPECT_EQ(e.WPName->text(), "New WayPoint");
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 408  Listed: 119  Off map: 289");
  CentreOn(m, Waypoints.Cell(row, 24).toInt(), Waypoints.Cell(row, 25).toInt());
  ShotOf(e, "editor-added.png");
  ShotOf(m, "chart-added.png");

  // Hide the first five lines, then show two of them again.
  e.UnselectAll();
  e.ScrollToLine(0);
  for (int l = 0; l < 5; ++l) e.SetListSelected(l, true);
  e.HideButton->click();
  for (int l = 0; l < 5; ++l) EXPECT_FALSE(e.ListChecked(l)) << l;
  e.UnselectAll();
  e.SetListSelected(1, true);
  e.SetListSelected(3, true);
  e.ShowButton->click();
  EXPECT_TRUE(e.ListChecked(1));
  EXPECT_FALSE(e.ListChecked(2));
  CentreOn(m, Waypoints.Cell(0, 24).toInt(), Waypoints.Cell(0, 25).toInt());
  ShotOf(e, "editor-hidden.png");
  ShotOf(m, "chart-hidden.png");

  // Delete lines 2 and 4.
  e.UnselectAll();
  e.SetListSelected(2, true);
  e.SetListSelected(4, true);
  e.DeleteButton->click();
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 406  Listed: 117  Off map: 289");
  EXPECT_EQ(e.SelectedLines(), std::vector<int>{3});
  ShotOf(e, "editor-deleted.png");

  e.BevelButton6->click();
  EXPECT_EQ(e.WPStatus->text(), "Total Waypoints: 117  Listed: 117  Off map: 0");
  EXPECT_EQ(e.FormRow(), RowOfLine(e, 3));
  EXPECT_TRUE(Changed());
  ShotOf(e, "editor-offmap-deleted.png");

  app.Windowwaypointlist();
  ShotOf(m, "chart-after.png");
}
