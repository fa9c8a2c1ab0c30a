// A placement of the legend or the print area ended by a tool or layer button, a menu item, the
// print-area palette's own buttons, another plan or the legend's own release on the chart.
// Nothing that the placement drew stays on the canvas, the print-area palette's tools are
// released, and the legend that Locate switched on shows at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/ToolbarController.h"
#include "printing/PagePrintWindow.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/DemoWindow.h"
#include "support/PilotMouse.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// The canvas is grabbed and these exact colours counted to tell whether anything the placement
// drew is still on screen.
const QRgb kOutlineRed = qRgb(255, 0, 40);  // the legend outline
const QRgb kPreviewBlue = qRgb(0, 0, 255);  // the print-area preview

// LegendOverPalette is Locate pressed while the print-area palette opened by Set Print Area is
// still up.
enum class Placement { Legend, Define, Move, LegendOverPalette };
enum class End {
  ToolButton,
  LayerButton,
  MenuItem,
  PlanReplaced,
  SetPrintArea,
  PaletteClose,
  PaletteCancel,
  PaletteCloseBox,
  LegendRelease
};

// One row of the parameter table: which placement is started and what ends it.
struct EndCase {
  Placement placement;
  End end;
};

const char* Name(Placement p) {
  switch (p) {
    case Placement::Legend: return "legend";
    case Placement::Define: return "print area Define";
    case Placement::Move: return "print area Move";
    case Placement::LegendOverPalette: return "legend over the print-area palette";
  }
  return "?";
}
const char* Name(End e) {
  switch (e) {
    case End::ToolButton: return "the Zoom button";
    case End::LayerButton: return "the Task button";
    case End::MenuItem: return "View > Drag";
    case End::PlanReplaced: return "another plan";
    case End::SetPrintArea: return "File > Set Print Area";
    case End::PaletteClose: return "the palette's Close";
    case End::PaletteCancel: return "the palette's Cancel";
    case End::PaletteCloseBox: return "the palette's close box";
    case End::LegendRelease: return "the legend's release on the chart";
  }
  return "?";
}
// Googletest uses this PrintTo overload to name each row readably in failure messages.
void PrintTo(const EndCase& c, std::ostream* os) { *os << Name(c.placement) << " ended by " << Name(c.end); }

bool IsLegend(Placement p) { return p == Placement::Legend || p == Placement::LegendOverPalette; }

// Counts pixels that equal the colour exactly, visiting every pixel of the grab.
int Count(const QImage& shot, QRgb colour) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == colour;
  return n;
}

// A white chart at 50 % scrolled to its corner, a page setup, the print area right of and below
// the legend's place, and the legend off.
void WhiteChartWithPageSetup() {
  QImage white(3000, 2000, QImage::Format_RGB32);
  white.fill(Qt::white);
  G::map = white;
  G::W = white.width();
  G::H = white.height();
  // With a printer set and a print area defined, the print-area preview is drawn during each
  // placement.
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;
  G::MapRez = 150;
  G::PageScale = 1.0;
  G::TileOverlap = 10;
  G::PrintAreaLeft = 1000;
  G::PrintAreaTop = 500;
  G::PrintAreaWidth = 1200;
  G::PrintAreaHeight = 1000;
  G::LegendOn = false;
  G::legendLeft = G::LegendTop = 100;
  G::Scale_Changed = true;
  // At zoom 0.5 with the scroll at (0, 0), canvas coordinates are chart coordinates halved, which
  // SetUp checks through dX and dY.
  MainWindow::instance().ScaleTo(0.5);
  Services::SetScrollValues(0, 0);
}

class PlacementEnds : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartOnScreen());
    WhiteChartWithPageSetup();
    ASSERT_EQ(G::dX, 0);
    ASSERT_EQ(G::dY, 0);
  }
  ImageView& Canvas() { return *MainWindow::instance().ImageView1; }
  QImage Shot() { return Canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Pixels of the legend's picture at its place in the composition, the chart being white. Read
  // before any grab of the canvas, whose paint would compose what no refresh has.
  static int LegendPixels() {
    // The legend's place in MapScaled pixels: left 100 and width 670 at zoom 0.5 give columns 50
    // to 384.
    const double sf = G::scale_factor;
    const QRect place(int(G::legendLeft * sf), int(G::LegendTop * sf), int(G::LegendWidth * sf),
                      int(G::LegendHeight * sf));
    int n = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) n += G::MapScaled.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  }
  // Only valid while the print-area palette exists; it is used only in cases that opened it.
  PagePrintWindow& Palette() { return *PagePrintWindow::existing(); }
  ScriptedUi ui;
};

QAction* MenuItem(const char* name) { return Tovrin::instance().menuBar()->Item(QString::fromLatin1(name)); }

}  // namespace

TEST_P(PlacementEnds, LeaveNothingDrawnAndShowTheLegend) {
  const EndCase& c = GetParam();
  MainWindow& w = MainWindow::instance();
  // Contour layer and pointer tool first, so the mode every end except Set Print Area and the Task
  // button returns to is 1.
  w.SelectContour();
  w.SelectPointer();

  switch (c.placement) {
    case Placement::Legend: LegendWindow::instance().PushButton1->click(); break;
    case Placement::Define: Tovrin::instance().FileSetPrintArea(); break;
    case Placement::Move:
      Tovrin::instance().FileSetPrintArea();
      Palette().MoveButton->click();
      break;
    case Placement::LegendOverPalette:
      Tovrin::instance().FileSetPrintArea();
      LegendWindow::instance().PushButton1->click();
      break;
  }
  // A placement must be under way, and the outline and preview on screen, before the end is tried.
  ASSERT_TRUE(G::PlacementUnderWay());
  {
    const QImage shot = Shot();
    if (IsLegend(c.placement)) ASSERT_GT(Count(shot, kOutlineRed), 0) << "the outline at Locate";
    ASSERT_GT(Count(shot, kPreviewBlue), 0) << "the print-area preview";
  }

  switch (c.end) {
    case End::ToolButton: w.scale_button->click(); break;
    case End::LayerButton: w.task_Button->click(); break;
    case End::MenuItem:
      ASSERT_TRUE(MenuItem("ViewDrag") && MenuItem("ViewDrag")->isEnabled());
      MenuItem("ViewDrag")->trigger();
      break;
    // The service called when another plan replaces the open one.
    case End::PlanReplaced: Services::PlanReplaced(1, QStringLiteral("dragscale")); break;
    case End::SetPrintArea: Tovrin::instance().FileSetPrintArea(); break;
    case End::PaletteClose: Palette().OK_Button->click(); break;
    case End::PaletteCancel: Palette().Cancel_Button->click(); break;
    case End::PaletteCloseBox: Palette().close(); break;
    // A click at (100, 120) on the canvas releases the legend there; this end appears only in the
    // legend rows.
    case End::LegendRelease: Click(QPointF(100, 120)); break;
  }
  // Set Print Area ends the legend's placement by starting the print area's.
  ASSERT_EQ(G::DrawMode, c.end == End::SetPrintArea ? 7 : (c.end == End::LayerButton ? 3 : 1));

  // After every end but Set Print Area, which begins a new placement, neither of the palette's
  // placement toggles stays checked.
  if (const PagePrintWindow* p = PagePrintWindow::existing(); p && c.end != End::SetPrintArea) {
    EXPECT_FALSE(p->DefineButton->isChecked());
    EXPECT_FALSE(p->MoveButton->isChecked());
  }
  if (IsLegend(c.placement)) {
    EXPECT_TRUE(G::LegendOn);
    // The legend switched on by Locate must already be composed into MapScaled at its place, with
    // no further action needed.
    EXPECT_GT(LegendPixels(), 0) << "the legend Locate switched on, composed at once";
  }
  const QImage shot = Shot();
  EXPECT_EQ(Count(shot, kOutlineRed), 0);
  // Only after Set Print Area may the preview remain, since it belongs to the placement that end
  // begins.
  if (c.end != End::SetPrintArea) EXPECT_EQ(Count(shot, kPreviewBlue), 0);
}

// Eighteen rows: the legend with six ends, Define and Move with four each, and the legend over the
// palette with four.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacementEnds,
    ::testing::Values(EndCase{Placement::Legend, End::ToolButton}, EndCase{Placement::Legend, End::LayerButton},
                      EndCase{Placement::Legend, End::MenuItem}, EndCase{Placement::Legend, End::PlanReplaced},
                      EndCase{Placement::Legend, End::SetPrintArea}, EndCase{Placement::Legend, End::LegendRelease},
                      EndCase{Placement::Define, End::ToolButton},
                      EndCase{Placement::Define, End::LayerButton}, EndCase{Placement::Define, End::MenuItem},
                      EndCase{Placement::Define, End::PaletteCloseBox}, EndCase{Placement::Move, End::ToolButton},
                      EndCase{Placement::Move, End::LayerButton}, EndCase{Placement::Move, End::MenuItem},
                      EndCase{Placement::Move, End::PaletteCloseBox},
                      EndCase{Placement::LegendOverPalette, End::PaletteClose},
                      EndCase{Placement::LegendOverPalette, End::PaletteCancel},
                      EndCase{Placement::LegendOverPalette, End::PaletteCloseBox},
                      EndCase{Placement::LegendOverPalette, End::LegendRelease}));
