#pragma once
// Where the program gets its printers, and what the print grid reads of one.
#include <functional>
#include <memory>

#include "state/PageSetupData.h"

class QPrinter;

namespace Printers {

// Every printer the program uses comes from here: at the printer's full resolution in the
// program; tests put a PDF printer of their own in its place.
inline std::function<std::unique_ptr<QPrinter>()> MakePrinter;
std::unique_ptr<QPrinter> NewPrinter();

// The printable page and resolution of a printer as the print grid counts them.
struct PageNumbers {
  int width = 0, height = 0, hrez = 0, vrez = 0;
};
PageNumbers NumbersOf(const QPrinter& printer);
// The print grid's page numbers (Global_vars::page_w, page_h, page_hrez, page_vrez) from a printer.
void TakePageNumbers(const QPrinter& printer);

// A printer with the stored setup applied (when it is ours); the document reader's rebuild
// of the page setup and its four numbers from Global_vars::Settings.
std::unique_ptr<QPrinter> PrinterFromSettings();
void PageSetupFromSettings();

}  // namespace Printers
