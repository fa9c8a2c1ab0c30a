// The print-area palette: opening, the two tools and their end, the settings, Cancel and
// Close, and the preview it draws on the canvas.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "printing/PagePrintWindow.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// A white chart at zoom 0.5, Letter at 72 dpi, and the pointer tool on the altitude layer.
void PlanWithPageSetup() {
  // The scaled image is the 4000-pixel chart at zoom 0.5, 2000 pixels a side, and the buffer
  // starts as a copy of it, so the canvas has a drawn chart to put the preview on.
  G::map = QImage(4000, 4000, QImage::Format_RGB32);
  G::map.fill(Qt::white);
  G::W = G::H = 4000;
  G::scale_factor = 0.5;
  G::MapScaled = QImage(2000, 2000, QImage::Format_RGB32);
  G::MapScaled.fill(Qt::white);
  G::MapBuffer = G::MapScaled;
  G::Scale_Changed = G::Graphics_Changed = false;
  // With zoom 0.5 these offsets put the print area's corner (1000, 500) at (100, 100) on the
  // canvas, as (1000 − 800) × 0.5 and (500 − 300) × 0.5.
  G::dX = 800;
  G::dY = 300;
  // A page setup is in place, so the Set Print Area command opens the palette instead of showing
  // the page-setup message; the page fields are Letter at 72 dpi with 18-point margins.
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;
  G::MapRez = 150;
  G::PageScale = 1.0;
  G::TileHeader = true;
  G::TileArrows = false;
  G::TileOverlap = 10;
  G::PrintAreaLeft = 1000;
  G::PrintAreaTop = 500;
  // Two pages each way: tiles of 1200 × 1500 chart pixels with a 120-pixel overlap give 1200 +
  // 1080 = 2280 and 1500 + 1380 = 2880.
  G::PrintAreaWidth = 2280;
  G::PrintAreaHeight = 2880;
  // The pointer tool on the altitude layer is what opening the palette saves in lastmode and
  // LastCursor, and what the tests expect back when the tool ends.
  G::DrawMode = 1;
  G::CursorType = "pointer";
  G::lastmode = 1;
  G::LastCursor.clear();
  // The change mark starts clear so each test can check whether its own steps set it.
  G::FileUnchanged();
}

class PrintPalette : public ::testing::Test {
 protected:
  void SetUp() override {
    // Print services and the main window come first; the palette tests open the palette through
    // the application's command and minimize the main window.
    Tovrin::InstallPrintServices();
    MainWindow::instance();
    PlanWithPageSetup();
  }
  // Opens through the menu command rather than building a window, so the checks on the mode, the
  // cursor and the saved tool go through the same path a user takes.
  PagePrintWindow& Open() {
    Tovrin::instance().FileSetPrintArea();
    PagePrintWindow* w = PagePrintWindow::existing();
    EXPECT_TRUE(w && w->isVisible());
    return *w;
  }
  // The scale field as the pilot types it: everything selected, then the keys.
  static void Type(QLineEdit* f, const QString& text) {
    // Selecting all first makes the typed keys replace the field's text; an empty text needs a
    // Backspace, since keyClicks with no characters sends no key.
    f->selectAll();
    if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Backspace);
    else QTest::keyClicks(f, text);
  }
  // A fixture member, so it lasts through the whole test and a test can script the message it
  // expects before running the command.
  ScriptedUi ui;
};

}  // namespace

// 0.07 × 100 in doubles is not exactly 7, so the field must show the percentage rounded rather
// than the raw product.
TEST_F(PrintPalette, OpensOnDefineWithThePlansSettingsAndMarksNothing) {
  G::TileArrows = true;
  G::PageScale = 0.07;
  G::FileUnchanged();
  PagePrintWindow& w = Open();
  EXPECT_EQ(w.windowTitle(), "Set Print Area");
  EXPECT_EQ(w.size(), QSize(186, 225));
  EXPECT_EQ(w.objectName(), "PagePrintWindow");
  EXPECT_EQ(w.pos(), QPoint(100, 100));
  EXPECT_TRUE(w.windowFlags() & Qt::Tool);
  EXPECT_TRUE(w.PageHeader->isChecked());
  EXPECT_TRUE(w.PageArrows->isChecked());
  EXPECT_EQ(w.PageOverlap->value(), 10);
  EXPECT_EQ(w.OverlapText->text(), "Page Overlap = 10%");
  EXPECT_EQ(w.EditFieldScale->text(), "7") << "no binary residue";
  EXPECT_TRUE(w.DefineButton->isChecked());
  EXPECT_FALSE(w.MoveButton->isChecked());
  EXPECT_TRUE(w.OK_Button->isDefault());
  // Opening switches to mode 7 with the print cursor and saves the previous mode 1 and the pointer
  // cursor to be given back later.
  EXPECT_EQ(G::DrawMode, 7);
  EXPECT_EQ(G::CursorType, "print");
  EXPECT_EQ(G::lastmode, 1);
  EXPECT_EQ(G::LastCursor, "pointer");
  EXPECT_FALSE(G::Changed()) << "filling the controls runs no handler";
  EXPECT_DOUBLE_EQ(G::PageScale, 0.07);
}

// Without a page setup the command shows only the message; no palette is created and the drawing
// mode stays as it was.
TEST_F(PrintPalette, NoPageSetupNoPalette) {
  G::Printer_Set = false;
  ui.ExpectMessage(
      "Before using 'Print...' or 'Set Print Area', please go to Page Setup under the 'file' menu and configure "
      "your printer and paper size.");
  Tovrin::instance().FileSetPrintArea();
  EXPECT_EQ(PagePrintWindow::existing(), nullptr);
  EXPECT_EQ(G::DrawMode, 1);
}

// The saved tool is given back on the first release only; later calls leave whatever tool the user
// has picked.
TEST_F(PrintPalette, TheReleaseGivesTheLayerAndToolBackOnce) {
  PagePrintWindow& w = Open();
  G::DeactivateSetPrintArea();  // the canvas's release after a Define drag
  EXPECT_EQ(G::DrawMode, 1);
  EXPECT_EQ(G::CursorType, "pointer");
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.DefineButton->isChecked());
  EXPECT_FALSE(w.MoveButton->isChecked());

  // The pilot picks another tool; a later click on the parameters palette leaves it alone.
  G::DrawMode = 3;
  G::CursorType = "erase";
  G::DeactivateSetPrintArea();
  EXPECT_EQ(G::DrawMode, 3);
  EXPECT_EQ(G::CursorType, "erase");

  // Close after the tool has ended: nothing to give back.
  w.OK_Button->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(G::DrawMode, 3);
  EXPECT_EQ(G::CursorType, "erase");
  // Mode 7 is set by hand here so the check proves that the hidden palette, not the mode, decides
  // whether anything is ended.
  G::DrawMode = 7;
  G::DeactivateSetPrintArea();
  EXPECT_EQ(G::DrawMode, 7) << "a hidden palette ends nothing";
}

// Switching between Move (mode 5) and Define (mode 7) must not overwrite the saved tool with a
// print mode; it stays the tool in use before opening.
TEST_F(PrintPalette, DefineThenMoveKeepTheFirstSavedTool) {
  PagePrintWindow& w = Open();
  QTest::mouseClick(w.MoveButton, Qt::LeftButton);
  EXPECT_EQ(G::DrawMode, 5);
  EXPECT_TRUE(w.MoveButton->isChecked());
  EXPECT_FALSE(w.DefineButton->isChecked());
  QTest::mouseClick(w.DefineButton, Qt::LeftButton);
  QTest::mouseClick(w.DefineButton, Qt::LeftButton);  // a second click keeps Define on
  EXPECT_EQ(G::DrawMode, 7);
  EXPECT_TRUE(w.DefineButton->isChecked());
  QTest::mouseClick(w.MoveButton, Qt::LeftButton);
  EXPECT_EQ(G::lastmode, 1);
  EXPECT_EQ(G::LastCursor, "pointer");
  G::DeactivateSetPrintArea();
  EXPECT_EQ(G::DrawMode, 1);
  EXPECT_EQ(G::CursorType, "pointer");
  EXPECT_FALSE(G::Changed()) << "choosing a tool marks nothing";
}

// Mode 6 is legend placement with the altitude tool already saved; the palette keeps that saved
// tool instead of saving mode 6, so ending returns to mode 1.
TEST_F(PrintPalette, OpenedDuringLegendPlacementReturnsToTheLayerBeforeIt) {
  // Locate saved the altitude layer's add tool and put the canvas into legend placement.
  G::DrawMode = 6;
  G::CursorType = "print";
  G::lastmode = 1;
  G::LastCursor = "pointer";
  PagePrintWindow& w = Open();
  QTest::mouseClick(w.MoveButton, Qt::LeftButton);
  EXPECT_EQ(G::lastmode, 1);
  EXPECT_EQ(G::LastCursor, "pointer");
  G::DeactivateSetPrintArea();
  EXPECT_EQ(G::DrawMode, 1) << "not back into legend placement";
  EXPECT_EQ(G::CursorType, "pointer");
}

TEST_F(PrintPalette, SettingsAreStoredAndMarkThePlan) {
  PagePrintWindow& w = Open();
  // setValue emits the same valueChanged signal a slider drag does, so the handler stores the
  // overlap and updates the label.
  w.PageOverlap->setValue(25);  // as the slider moves
  EXPECT_EQ(G::TileOverlap, 25);
  EXPECT_EQ(w.OverlapText->text(), "Page Overlap = 25%");
  EXPECT_TRUE(G::Changed());

  G::FileUnchanged();
  QTest::mouseClick(w.PageHeader, Qt::LeftButton);
  EXPECT_FALSE(G::TileHeader);
  EXPECT_TRUE(G::Changed());
  QTest::mouseClick(w.PageArrows, Qt::LeftButton);
  EXPECT_TRUE(G::TileArrows);

  // The plan is marked by the scale the field holds at the end, not by those typed on the way.
  const std::pair<QString, double> typed[] = {{"75", 0.75}, {"75%", 0.75}, {"", 0.0}, {"-50", -0.5}, {"x", 0.0}};
  for (const auto& [text, scale] : typed) {
    G::FileUnchanged();
    const double before = G::PageScale;
    Type(w.EditFieldScale, text);
    EXPECT_DOUBLE_EQ(G::PageScale, scale) << text.toStdString();
    EXPECT_EQ(w.EditFieldScale->text(), text) << "the field keeps what was typed";
    EXPECT_EQ(G::Changed(), scale != before) << text.toStdString();
  }
}

// Cancel restores the overlap, the scale, the area and the change mark to what they were at
// opening, and gives back the saved tool.
TEST_F(PrintPalette, CancelPutsBackWhatChangedSinceOpening) {
  PagePrintWindow& w = Open();
  w.PageOverlap->setValue(30);
  // A Define drag on the canvas: a new area, then the release.
  G::PrintAreaLeft = 10;
  G::PrintAreaTop = 20;
  // A negative width is a leftward drag; Cancel must still restore the area's original corner and
  // size.
  G::PrintAreaWidth = -300;
  G::PrintAreaHeight = 400;
  G::DeactivateSetPrintArea();
  Type(w.EditFieldScale, "50");
  QTest::mouseClick(w.MoveButton, Qt::LeftButton);

  w.Cancel_Button->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(G::TileOverlap, 10);
  EXPECT_DOUBLE_EQ(G::PageScale, 1.0);
  EXPECT_EQ(G::PrintAreaLeft, 1000);
  EXPECT_EQ(G::PrintAreaTop, 500);
  EXPECT_EQ(G::PrintAreaWidth, 2280);
  EXPECT_EQ(G::PrintAreaHeight, 2880);
  EXPECT_FALSE(G::Changed()) << "all put back as the plan held it";
  EXPECT_EQ(G::DrawMode, 1);
  EXPECT_EQ(G::CursorType, "pointer");

  // Shown again: the controls show the restored plan.
  Open();
  // The same palette object is shown again, refilled from the restored settings, and the scale
  // reads as 100 for 1.0.
  EXPECT_EQ(&w, PagePrintWindow::existing());
  EXPECT_EQ(w.PageOverlap->value(), 10);
  EXPECT_EQ(w.EditFieldScale->text(), "100");
}

// Minimizing destroys the palette, so existing() returns null and the saved tool is given back
// first.
TEST_F(PrintPalette, MinimizingTheMainWindowClosesItAndEndsTheTool) {
  Open();
  MainWindow::instance().Minimize();
  EXPECT_EQ(PagePrintWindow::existing(), nullptr);
  EXPECT_EQ(G::DrawMode, 1);
  EXPECT_EQ(G::CursorType, "pointer");
  G::DrawMode = 7;
  G::DeactivateSetPrintArea();
  EXPECT_EQ(G::DrawMode, 7) << "asking after a closed palette does not make one";
  EXPECT_EQ(PagePrintWindow::existing(), nullptr);
}

// ---- the preview on the canvas ------------------------------------------------------------------

TEST(PrintAreaPreview, BlueOutlineAndSeamPairsUntilTheNextRefresh) {
  // At zoom 0.25: outline corner (1000 − 800) × 0.25 = 50, size 2280 × 0.25 = 570 by 2880 × 0.25 =
  // 720; column 0 ends at (200 + 1200) × 0.25 = 350 and column 1 begins at (200 + 1080) × 0.25 =
  // 320; the row seams are (200 + 1500) × 0.25 = 425 and (200 + 1380) × 0.25 = 395.
  PlanWithPageSetup();
  G::scale_factor = 0.25;  // outline (50, 50) 570 x 720; seams x 350 / 320, y 425 / 395
  G::MapScaled = QImage(1000, 1000, QImage::Format_RGB32);
  G::MapScaled.fill(Qt::white);
  G::MapBuffer = G::MapScaled;
  ImageView view;
  view.resize(700, 850);
  view.DrawTiledRect();
  const QImage shot = view.grab().toImage();
  const QRgb blue = qRgb(0, 0, 255);
  EXPECT_EQ(shot.pixel(50, 50), blue);
  // The outline covers exactly w × h pixels, so its far corner is at 50 + 569, 50 + 719, and the
  // pixel one past it is not blue.
  EXPECT_EQ(shot.pixel(50 + 569, 50 + 719), blue);
  EXPECT_NE(shot.pixel(50 + 570, 300), blue) << "w x h pixels, no more";
  // Only the border is drawn; inside the outline the chart shows through.
  EXPECT_NE(shot.pixel(51, 51), blue);
  EXPECT_EQ(shot.pixel(350, 200), blue);
  EXPECT_EQ(shot.pixel(320, 200), blue);
  EXPECT_NE(shot.pixel(335, 200), blue) << "the overlap band between the pair";
  EXPECT_EQ(shot.pixel(200, 425), blue);
  EXPECT_EQ(shot.pixel(200, 395), blue);

  // A refresh repaints the canvas without the preview, so the seam at x 350 is gone.
  view.Refresh(false);
  EXPECT_NE(view.grab().toImage().pixel(350, 200), blue);

  // With a zero page there is no grid to draw, so the preview draws nothing, not even the outline.
  G::page_w = G::page_h = G::page_hrez = G::page_vrez = 0;  // no page setup: nothing drawn
  view.DrawTiledRect();
  EXPECT_NE(view.grab().toImage().pixel(50, 50), blue);
}
