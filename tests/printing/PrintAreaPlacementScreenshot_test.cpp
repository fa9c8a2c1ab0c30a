// The print area dragged out through Set Print Area on the demo plan, in the real main window,
// through the canvas's mouse events. Set TOVRIN_SCREENSHOT to a folder for the pictures.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTest>

#include "printing/PagePrintWindow.h"
#include "printing/PrintRig.h"
#include "support/DemoPlanFixture.h"

namespace G = Global_vars;
using Numbers::CInt;

TEST_F(DemoPlanOnScreen, PrintAreaDraggedOutShowsItsPageGridAndMarksThePlan) {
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
  EXPECT_EQ(G::PrintAreaWidth, CInt(700 / sf + G::dX) - CInt(100 / sf + G::dX));
  ShotOf(m, "print-define.png");
  v.MouseUp(700, 600);
  EXPECT_TRUE(G::changed);
  EXPECT_NE(G::DrawMode, 7);  // the palette is shown: the tool served one gesture
  if (PagePrintWindow* w = PagePrintWindow::existing()) w->close();
}
