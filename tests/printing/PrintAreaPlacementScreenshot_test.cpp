// The print area dragged out through Set Print Area on the demo plan and moved with the
// palette's Move, in the real main window, through the canvas's mouse events. Set
// TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <array>

#include "printing/PagePrintWindow.h"
#include "printing/PrintRig.h"
#include "state/Services.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;

namespace {
std::array<int, 4> Area() { return {G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight}; }
}  // namespace

// At 75 % scrolled to (300, 600), canvas (x, y) shows chart (x / 0.75 + 300, y / 0.75 + 600).
// Each tool of the palette serves one gesture and gives back the layer and tool from before.
TEST_F(DemoPlanOnScreen, PrintAreaDraggedOutAndMovedShowsItsPageGridAndMarksThePlan) {
  MainWindow& m = MainWindow::instance();
  ImageView& v = View();
  m.ScaleTo(0.75);
  Services::SetScrollValues(300, 600);
  ASSERT_EQ(G::dX, 300);
  ASSERT_EQ(G::dY, 600);
  m.SelectWP();
  m.SelectMove();
  PdfPrinters printers;
  ui.ExpectPageSetup(true, [](QPrinter& p) { PickLetter18(p); });
  Tovrin::instance().FilePageSetup();
  G::PageScale = 2.0;
  G::TileOverlap = 10;
  Tovrin::instance().FileSetPrintArea();
  ASSERT_TRUE(PagePrintWindow::Shown());
  PagePrintWindow& palette = *PagePrintWindow::existing();

  // Define: pressed at chart (132 + 300, 108 + 600), dragged to (936 + 300, 800 + 600).
  ASSERT_EQ(G::DrawMode, 7);
  G::FileUnchanged();
  ASSERT_TRUE(v.MouseDown(99, 81));
  v.MouseDrag(402, 303);
  v.MouseDrag(702, 600);
  EXPECT_EQ(Area(), (std::array{432, 708, 804, 692}));
  ShotOf(m, "print-define.png");
  v.MouseUp(702, 600);
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(G::DrawMode, 4);
  EXPECT_EQ(G::CursorType, "move");
  EXPECT_FALSE(palette.DefineButton->isChecked());

  // Move: 45 right (60 chart pixels), then 30 up alone (40 chart pixels).
  palette.MoveButton->click();
  ASSERT_EQ(G::DrawMode, 5);
  G::FileUnchanged();
  ASSERT_TRUE(v.MouseDown(400, 300));
  v.MouseDrag(445, 300);
  EXPECT_EQ(Area(), (std::array{492, 708, 804, 692}));
  v.MouseDrag(445, 270);
  EXPECT_EQ(Area(), (std::array{492, 668, 804, 692}));
  ShotOf(m, "print-move.png");
  v.MouseUp(445, 270);
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(G::DrawMode, 4);
  EXPECT_EQ(G::CursorType, "move");
  EXPECT_FALSE(palette.MoveButton->isChecked());
  palette.close();
}
