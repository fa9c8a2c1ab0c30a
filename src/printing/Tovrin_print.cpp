// The three printing commands of the File menu.
#include <QPrinter>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Ui.h"
#include "printing/PagePrintWindow.h"
#include "printing/PageSetupData.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

const QString kNoPageSetup = QStringLiteral(
    "Before using 'Print...' or 'Set Print Area', please go to Page Setup under the 'file' menu and configure "
    "your printer and paper size.");

}  // namespace

// Each service does nothing when the palette, the main window or its canvas is not there.
void Tovrin::InstallPrintServices() {
  Services::PageSetupFromSettings = [] { Printers::PageSetupFromSettings(); };
  Services::PrintPaletteShown = [] { return PagePrintWindow::Shown(); };
  Services::ReleasePrintTools = [] { if (PagePrintWindow* w = PagePrintWindow::existing()) w->ReleaseTools(); };
  Services::SetCanvasCursor = [] {
    if (MainWindow* m = MainWindow::existing(); m && m->ImageView1) m->ImageView1->SetCursor();
  };
}

void Tovrin::FilePageSetup() {
  // A new setup object each time, opened on the stored setup when there is one.
  std::unique_ptr<QPrinter> printer = Printers::PrinterFromSettings();
  // The setup is read back even on a cancel; an accepted one is stored, its page numbers copied
  // into the grid's four fields, and the file marked changed.
  const bool accepted = Ui::Get().PageSetupDialog(*printer);
  G::PageSetup = PageSetupData::fromPrinter(*printer);
  if (accepted) {
    G::Settings = G::PageSetup.toBytes();
    G::SettingsBase64.clear();
    G::Printer_Set = true;
    const Printers::PageNumbers n = Printers::NumbersOf(*printer);
    G::page_w = n.width;
    G::page_h = n.height;
    G::page_hrez = n.hrez;
    G::page_vrez = n.vrez;
    G::FileChanged();
  }
  // The hint is written only when the main window and its Hint label both exist.
  if (MainWindow* m = MainWindow::existing(); m && m->Hint)
    m->Hint->setText(QStringLiteral("Page width: ") + QString::number(G::page_w) +
                     QStringLiteral("  horiz rezolution: ") + QString::number(G::page_hrez));
}

void Tovrin::FileSetPrintArea() {
  // The print area is cut from the page setup, so it cannot be set before one.
  if (!G::Printer_Set) {
    Ui::Get().MsgBox(kNoPageSetup);
    return;
  }
  PagePrintWindow& w = PagePrintWindow::instance();
  w.move(100, 100);
  w.show();
  w.raise();
  w.activateWindow();
  // Activate runs every time, also on a palette that was only just made.
  w.Activate();
}

void Tovrin::FilePrint() {}
