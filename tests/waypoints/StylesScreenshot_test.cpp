// Waypoint styles over the demo plan in the real program: a style created from the form, applied
// to three waypoints from the list, and the frame and icon pickers.
// Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <QDir>
#include <QFile>
#include <QLineF>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "WPEditorFixture.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "state/DocumentFixture.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"

using namespace Global_vars;


TEST(StylesScreenshot, TheDemoPlan) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ASSERT_TRUE(OpenDemoPlan(dir.plan));
  Tovrin& app = Tovrin::instance();
  MainWindow& m = MainWindow::instance();
  app.WindowWayPointEditor();
  WPEditor& e = *WPEditor::existing();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));

  // Hollister and the two listed waypoints nearest to it.
  int hollister = -1;
  for (int l = 0; l < e.ListCount(); ++l)
    if (e.ListCell(l, 1).startsWith("HOLLISTER")) hollister = l;
  ASSERT_GE(hollister, 0);
  auto at = [&](int line) {
    const int r = e.RowOfID(Numbers::Val(e.ListCell(line, 5)));
    return QPointF(Numbers::Val(Waypoints.Cell(r, 24)), Numbers::Val(Waypoints.Cell(r, 25)));
  };
  const QPointF home = at(hollister);
  std::vector<int> lines(size_t(e.ListCount()));
  for (int l = 0; l < e.ListCount(); ++l) lines[size_t(l)] = l;
  std::sort(lines.begin(), lines.end(), [&](int a, int b) {
    return QLineF(at(a), home).length() < QLineF(at(b), home).length();
  });
  lines.resize(3);

  // A style made from Hollister's form: orange box, callout frame, big blue dot.
  e.SetListSelected(hollister, true);
  e.EditButton->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.height() == 587; }, 3000)) << e.height();
  e.BoxSwatch->SetFillColor(QColor(255, 170, 40));
  e.CElev->setChecked(true);
  e.CurrentFrame = 3;
  e.CurrentIcon = 21;
  e.ShowWPChange();
  e.BevelButton4->click();
  NewStyle* d = NewStyle::existing();
  ASSERT_NE(d, nullptr);
  QTest::keyClicks(d->StyleName, "Ridge turnpoints");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->StyleName->hasFocus(); }, 3000));  // shown with its cursor
  ShotOf(*d, "style-dialog.png");
  d->create->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  ASSERT_EQ(e.StylePop->currentText(), "Ridge turnpoints");
  ShotOf(e, "style-created.png");

  // The pickers over the form.
  e.BevelButton2->click();
  FrameWindow* f = FrameWindow::existing();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  f->ScrollBar1->setValue(f->ScrollBar1->maximum() / 2);
  ShotOf(*f, "frame-picker.png");
  f->BevelButton1->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));
  e.BevelButton1->click();
  IconWindow* w = IconWindow::existing();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  ShotOf(*w, "icon-picker.png");
  w->BevelButton1->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconWindow::existing() == nullptr; }, 3000));

  // Applied to the three from the list; the chart around them.
  e.UnselectAll();
  for (int l : lines) e.SetListSelected(l, true);
  const int entry = e.MultiStylePop->count() - 1;
  e.MultiStylePop->setCurrentIndex(entry);
  emit e.MultiStylePop->activated(entry);
  for (int l : lines) EXPECT_EQ(e.ListCell(l, 6), "Ridge turnpoints");
  m.ScaleTo(1.0);
  Services::Call(Services::SetScrollValues, std::max(0, int(home.x()) - 500), std::max(0, int(home.y()) - 350));
  m.ImageView1->Refresh(false);
  ShotOf(m, "style-applied.png");
  ShotOf(e, "style-applied-editor.png");
}
