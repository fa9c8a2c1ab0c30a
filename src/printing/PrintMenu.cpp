/*
 * The File menu's printing commands, with the wiring of Services to the print palette and the
 * canvas. Page setup runs the setup dialog on a printer built from the stored setup and stores an
 * accepted setup in the planner state. Setting the print area needs that setup first and shows the
 * palette. Printing checks the area and the setup, cuts the area into a page grid, asks the print
 * dialog for copies and a page range, and hands the job to Printers::PrintArea, turning each
 * failing outcome into a message.
 */
#include "printing/PrintMenu.h"

#include <QPrinter>

#include "canvas/CanvasHost.h"
#include "canvas/ImageView.h"
#include "platform/Ui.h"
#include "printing/PageGrid.h"
#include "printing/PagePrintWindow.h"
#include "printing/PrintCommand.h"
#include "printing/Printers.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

const QString kNoPageSetup = QStringLiteral(
    "Before using 'Print...' or 'Set Print Area', please go to Page Setup under the 'file' menu and configure "
    "your printer and paper size.");
const QString kEmptyArea = QStringLiteral(
    "Warning: The print area is empty.  To define a print area, select 'Set Print Area' from the 'File' menu.  "
    "Click 'Define' and drag an area out on the map for printing.");
const QString kCannotCut = QStringLiteral(
    "The print area cannot be cut into pages with this print scale and page setup.  Check the print scale in "
    "'Set Print Area' and the paper in 'Page Setup'.");
const QString kNoComposition = QStringLiteral(
    "There is not enough memory to compose the chart at full size for printing.  Nothing was printed.");
const QString kWithoutRings = QStringLiteral(
    "There is not enough memory to draw the rings: the pages were printed without them, with the landouts' marks.");
const QString kJobOutOfMemory = QStringLiteral(
    "There is not enough memory for the print job: the printer's pages did not fit beside the chart at full size.  "
    "Nothing was printed.");
const QString kCannotBegin = QStringLiteral(
    "Printing could not start: the printer is not available or the file cannot be written.  Nothing was printed.");

}  // namespace

namespace PrintMenu {

// Each service looks for the palette or canvas it needs and does nothing when there is none, so
// these calls are harmless before either exists.
void InstallServices() {
  Services::PageSetupFromSettings = [] { Printers::PageSetupFromSettings(); };
  Services::PrintPaletteShown = [] { return PagePrintWindow::Shown(); };
  Services::ReleasePrintTools = [] { if (PagePrintWindow* w = PagePrintWindow::existing()) w->ReleaseTools(); };
  Services::SetCanvasCursor = [] {
    if (ImageView* canvas = CanvasHost::ExistingCanvas()) canvas->SetCursor();
  };
}

void FilePageSetup() {
  // A new setup object each time, opened on the stored setup when there is one.
  std::unique_ptr<QPrinter> printer = Printers::PrinterFromSettings();
  // The setup is read back from the printer even when the dialog is cancelled; only an accepted
  // dialog stores it as Settings, clears SettingsBase64, marks the printer set and takes the
  // grid's page numbers.
  const bool accepted = Ui::Get().PageSetupDialog(*printer);
  G::PageSetup = PageSetupData::fromPrinter(*printer);
  if (accepted) {
    G::Settings = G::PageSetup.toBytes();
    G::SettingsBase64.clear();
    G::Printer_Set = true;
    Printers::TakePageNumbers(*printer);
  }
  // After a cancel, the hint shows the page numbers already held, from the last setup taken.
  if (CanvasHost* host = CanvasHost::existing())
    host->ShowHint(QStringLiteral("Page width: ") + QString::number(G::page_w) +
                   QStringLiteral("  horiz rezolution: ") + QString::number(G::page_hrez));
}

void FileSetPrintArea() {
  if (!G::Printer_Set) {
    Ui::Get().MsgBox(kNoPageSetup);
    return;
  }
  // A palette made now has just run its Open, which sets it up as Activate would.
  const bool fresh = !PagePrintWindow::existing();
  PagePrintWindow& w = PagePrintWindow::instance();
  w.move(100, 100);
  w.show();
  w.raise();
  w.activateWindow();
  if (!fresh) w.Activate();
}

void FilePrint() {
  if (PagePrintWindow::Shown()) PagePrintWindow::existing()->close();
  // The empty area is checked before the missing setup, so a document with neither gets the
  // empty-area message.
  if (G::PrintAreaWidth == 0 || G::PrintAreaHeight == 0) {
    Ui::Get().MsgBox(kEmptyArea);
    return;
  }
  if (!G::Printer_Set) {
    Ui::Get().MsgBox(kNoPageSetup);
    return;
  }
  // The palette keeps any scale typed, and a document can carry any overlap.
  const std::optional<PageGrid> grid = ComputePageGrid(PageGridInputs::FromGlobals());
  // No grid means this area, print scale and paper give no pages, and nothing is printed.
  if (!grid) {
    Ui::Get().MsgBox(kCannotCut);
    return;
  }
  const int pages = grid->Pages();

  std::unique_ptr<QPrinter> printer = Printers::PrinterFromSettings();
  // The dialog is given the grid's page count for its range; cancelling it ends the command with
  // no message.
  if (!Ui::Get().PrintDialog(*printer, pages)) return;
  const int copies = printer->copyCount();
  int first = 1, last = pages;
  // A zero bound keeps that end of the grid: with 12 pages, from 3 and to 0 prints pages 3 to 12.
  if (printer->printRange() == QPrinter::PageRange) {
    if (printer->fromPage() != 0) first = printer->fromPage();
    if (printer->toPage() != 0) last = printer->toPage();
  }

  ImageView* canvas = CanvasHost::ExistingCanvas();
  // Without a canvas there is nothing to compose, and the command ends silently.
  if (!canvas) return;
  // Outcomes not listed here pass without a message; printing without rings also calls
  // RingsLeftOutTold once its message has been shown.
  switch (Printers::PrintArea(*canvas, *printer, *grid, copies, first, last)) {
    case Printers::PrintOutcome::NoComposition: Ui::Get().MsgBox(kNoComposition); break;
    case Printers::PrintOutcome::CouldNotBegin: Ui::Get().MsgBox(kCannotBegin); break;
    case Printers::PrintOutcome::OutOfMemory: Ui::Get().MsgBox(kJobOutOfMemory); break;
    case Printers::PrintOutcome::PrintedWithoutRings:
      Ui::Get().MsgBox(kWithoutRings);
      canvas->RingsLeftOutTold();
      break;
    default: break;
  }
}

}  // namespace PrintMenu
