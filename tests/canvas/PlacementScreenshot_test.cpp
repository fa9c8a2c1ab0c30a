// The waypoint and placement gestures on the demo plan in the real main window, driven
// through the canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTest>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "canvas/PointerHover.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/CustomScrollBar.h"
#include "printing/PagePrintWindow.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"

namespace G = Global_vars;
using Numbers::CInt;

namespace {

// Maps a chart point to the canvas by subtracting the scroll offset and multiplying by the zoom,
// converting each axis with CInt.
QPoint OnCanvas(double x, double y) {
  const double sf = G::scale_factor;
  return {CInt((x - G::dX) * sf), CInt((y - G::dY) * sf)};
}

// Each test opens a copy of the demo plan on screen at zoom 0.5. It requires at least two
// landouts, stored as triples of x, y and elevation.
struct DemoPlan : ::testing::Test {
  doctest::DemoPlanFolder folder;
  ScriptedUi ui;
  void SetUp() override {
    ASSERT_TRUE(folder.copied);
    ASSERT_TRUE(StartOnScreen());
    Tovrin::instance().OpenDocument(folder.plan);
    ASSERT_GE(G::landouts.size(), 6u);
    MainWindow::instance().ScaleTo(0.5);
  }
  void TearDown() override {
    // Closing a leftover editor keeps it from carrying into the next test.
    if (WPEditor* e = WPEditor::existing()) e->close();
  }
  ImageView& View() { return *MainWindow::instance().ImageView1; }
};

}  // namespace

TEST_F(DemoPlan, WaypointAddedOnTheChartAndMovedOntoALandout) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  const int before = G::Waypoints.RowCount();
  m.SelectWP();
  m.SelectPointer();
  // A landout on the canvas to move the new waypoint onto. Each of the demo plan's landouts
  // has a waypoint already, so the Add goes to the free chart beside it.
  int k = -1;
  QPoint second;
  // The landout table is walked in steps of three. The first landout whose canvas point lies at
  // least 150 pixels inside every edge is taken, so the offsets tried below stay on the canvas.
  for (size_t i = 0; k < 0 && i + 2 < G::landouts.size(); i += 3) {
    second = OnCanvas(G::landouts[i], G::landouts[i + 1]);
    if (QRect(150, 150, v.width() - 300, v.height() - 300).contains(second)) k = int(i);
  }
  ASSERT_GE(k, 0);
  QPoint first;
  bool free = false;
  for (const QPoint d : {QPoint(-120, -90), QPoint(120, -90), QPoint(-120, 90), QPoint(120, 90)}) {
    first = second + d;
    v.MouseMove(first.x(), first.y());
    // A spot counts as free only when hovering there sets no landout, turnpoint or waypoint index.
    // The Add then goes to empty chart.
    if ((free = G::LFlag == -1 && G::TPFlag == -1 && G::WPFlag == -1)) break;
  }
  ASSERT_TRUE(free);
  EXPECT_FALSE(v.MouseDown(first.x(), first.y()));
  ASSERT_EQ(G::Waypoints.RowCount(), before + 1);
  const int row = before;
  // The new row's MapX must equal the chart point under the click after CInt, and its elevation
  // starts at "0".
  const QPointF at = PointerMarks::ChartPoint(first.x(), first.y());
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), QString::number(CInt(at.x())));
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), "0");
  WPEditor* editor = WPEditor::existing();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  v.Refresh(false);
  ShotOf(m, "wp-add.png");
  ShotOf(*editor, "wp-add-editor.png");

  // Move it onto the landout, mid-drag over it.
  m.SelectMove();
  v.MouseMove(first.x(), first.y());
  // Hovering with the move tool sets WPFlag to the new row, which MouseDown needs in order to
  // start the drag.
  ASSERT_EQ(G::WPFlag, row);
  ASSERT_TRUE(v.MouseDown(first.x(), first.y()));
  const QPoint mid = (first + second) / 2;
  v.MouseDrag(mid.x(), mid.y());
  v.MouseDrag(second.x() + 4, second.y() + 3);
  // Passing over the landout mid-drag sets the snap index LFlag2 to it. The release then copies
  // that landout's x and elevation into the row.
  EXPECT_EQ(G::LFlag2, k);
  ShotOf(m, "wp-move.png");
  v.MouseUp(second.x() + 4, second.y() + 3);
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::MapX), QString::number(G::landouts[size_t(k)]));
  EXPECT_EQ(G::Waypoints.Cell(row, WPCol::Elevation), QString::number(G::landouts[size_t(k) + 2]));
  EXPECT_TRUE(G::changed);
}

TEST_F(DemoPlan, LegendOutlineFollowsThePointerAndTheLegendLandsAtTheRelease) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  m.SelectTask();
  const int layer = G::DrawMode;
  const QString tool = G::CursorType;
  LegendWindow::instance().PushButton1_Action();  // Locate
  ASSERT_EQ(G::DrawMode, 6);
  ASSERT_TRUE(v.MouseDown(200, 200));
  v.MouseDrag(300, 260);
  v.MouseDrag(340, 280);
  ShotOf(m, "legend-place.png");
  v.MouseUp(340, 280);
  // The release point is converted back to chart pixels: canvas / zoom + offset.
  EXPECT_EQ(G::legendLeft, CInt(340 / G::scale_factor + G::dX));
  EXPECT_EQ(G::LegendTop, CInt(280 / G::scale_factor + G::dY));
  // Placing the legend restores the layer and tool that were active before Locate.
  EXPECT_EQ(G::DrawMode, layer);
  EXPECT_EQ(G::CursorType, tool);
  ShotOf(m, "legend-done.png");
}

TEST_F(DemoPlan, PrintAreaDraggedOutShowsItsPageGridAndMarksThePlan) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  PdfPrinters printers;
  ui.ExpectPageSetup(true, [](QPrinter& p) { PickLetter18(p); });
  Tovrin::instance().FilePageSetup();
  G::PageScale = 2.0;
  G::TileOverlap = 10;
  Tovrin::instance().FileSetPrintArea();
  ASSERT_TRUE(PagePrintWindow::Shown());
  ASSERT_EQ(G::DrawMode, 7);
  G::changed = false;
  ASSERT_TRUE(v.MouseDown(100, 80));
  v.MouseDrag(400, 300);
  v.MouseDrag(700, 600);
  const double sf = G::scale_factor;
  // The width is already set during the drag. It is the difference of the two ends, each converted
  // to chart pixels with CInt.
  EXPECT_EQ(G::PrintAreaWidth, CInt(700 / sf + G::dX) - CInt(100 / sf + G::dX));
  ShotOf(m, "print-define.png");
  v.MouseUp(700, 600);
  EXPECT_TRUE(G::changed);
  // After the release DrawMode has left 7, so one drag defines the print area.
  EXPECT_NE(G::DrawMode, 7);  // the palette is shown: the tool served one gesture
  if (PagePrintWindow* w = PagePrintWindow::existing()) w->close();
}
