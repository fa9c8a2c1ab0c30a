/*
 * Hands out the program's printers, applies the stored page setup to them, and copies a printer's
 * page size and resolution into the planner state that the print grid reads.
 */
#include "printing/Printers.h"

#include <QPrinter>

#include "state/Global_vars.h"

namespace Printers {

std::unique_ptr<QPrinter> NewPrinter() {
  // When MakePrinter is set, it replaces the default high-resolution printer.
  if (MakePrinter) return MakePrinter();
  return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

PageNumbers NumbersOf(const QPrinter& printer) {
  // The printer's one resolution fills both hrez and vrez.
  return {printer.width(), printer.height(), printer.resolution(), printer.resolution()};
}

std::unique_ptr<QPrinter> PrinterFromSettings() {
  std::unique_ptr<QPrinter> printer = NewPrinter();
  // Only a set printer whose stored bytes parse gets the setup; otherwise the printer keeps its
  // defaults.
  if (Global_vars::Printer_Set)
    if (const auto setup = PageSetupData::fromBytes(Global_vars::Settings)) setup->apply(*printer);
  return printer;
}

void PageSetupFromSettings() {
  namespace G = Global_vars;
  const std::unique_ptr<QPrinter> printer = PrinterFromSettings();
  G::PageSetup = PageSetupData::fromPrinter(*printer);
  TakePageNumbers(*printer);
}

void TakePageNumbers(const QPrinter& printer) {
  const PageNumbers n = NumbersOf(printer);
  Global_vars::page_w = n.width;
  Global_vars::page_h = n.height;
  Global_vars::page_hrez = n.hrez;
  Global_vars::page_vrez = n.vrez;
}

}  // namespace Printers
