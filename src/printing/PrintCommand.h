#pragma once
// The print area printed on a printer whose dialog has been answered: the composition at full
// size for the job, every page in range, and the view's own composition back on every path.
class ImageView;
class QPrinter;
struct PageGrid;

namespace Printers {

// PrintedWithoutRings: printed, but the memory for the rings could not be had. OutOfMemory: the
// job ran out of memory and was abandoned, its file (for a PDF) removed.
enum class PrintOutcome { Printed, PrintedWithoutRings, NothingInRange, NoComposition, CouldNotBegin, OutOfMemory };

// Copies are printed here, collated: the printer's own copy count is set to 1.
PrintOutcome PrintArea(ImageView& canvas, QPrinter& printer, const PageGrid& grid, int copies, int first, int last);

}  // namespace Printers
