#include "printing/PrintCommand.h"

#include <QDate>
#include <QLocale>
#include <QPrinter>

#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "printing/PrintJob.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

// The composition at full size for the job, and the view's own back afterwards.
class FullSizeComposition {
 public:
  explicit FullSizeComposition(ImageView& canvas) : canvas_(canvas), kept_(G::scale_factor) {
    if (kept_ != 1.0) {
      G::Printing = true;
      G::scale_factor = 1.0;
      G::Scale_Changed = true;
      canvas_.clip();
    } else if (G::Scale_Changed || G::Graphics_Changed || G::MapScaled.isNull()) {
      // A change not composed yet: a refresh only schedules a paint while the canvas is not
      // on screen. Otherwise the view's composition is the one to print, as it is.
      G::Graphics_Changed = true;
      canvas_.clip();
      Services::Call(Services::HideProgress);
    }
  }
  ~FullSizeComposition() {
    if (kept_ == 1.0) return;
    G::scale_factor = kept_;
    G::Scale_Changed = true;
    canvas_.clip();
    G::Printing = false;
    // The view's composition was made in the memory of the one at full size; what it did
    // not take would otherwise stay idle until the next zoom step.
    PictureKit::GiveBackIdleMemory();
  }
  FullSizeComposition(const FullSizeComposition&) = delete;
  FullSizeComposition& operator=(const FullSizeComposition&) = delete;

 private:
  ImageView& canvas_;
  double kept_;
};

}  // namespace

namespace Printers {

PrintOutcome PrintArea(ImageView& canvas, QPrinter& printer, const PageGrid& grid, int copies, int first, int last) {
  printer.setCopyCount(1);
  const FullSizeComposition composition(canvas);
  // A view at 100 % composed for the job may have had to show another zoom instead.
  if (G::MapScaled.isNull() || G::MapScaled.size() != G::map.size()) return PrintOutcome::NoComposition;
  const bool withoutRings = canvas.RingsLeftOut();

  PrintJobInputs in;
  in.grid = grid;
  in.page_w = G::page_w;
  in.page_h = G::page_h;
  in.page_vrez = G::page_vrez;
  in.header = G::TileHeader;
  in.arrows = G::TileArrows;
  in.copies = copies;
  in.first = first;
  in.last = last;
  in.composition = &G::MapScaled;
  in.mapFileName = G::MapFileName;
  in.docFileName = G::DocFileName;
  in.dateText = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  in.logo = QImage(QStringLiteral(":/tovrin_logo_thin.png"));
  // The PDF writer gathers every page's picture, as JPEG, in a buffer of a few megabytes: kept
  // mapped from page to page rather than faulted in afresh for each (on a busy machine that can
  // cost as much as encoding the page), and given back with the job.
  const PictureKit::KeepBlocksInHeap pageBuffers;
  PrinterSurface surface(printer, G::page_hrez, G::page_vrez);
  const PrintJobResult r = RunPrintJob(in, surface);
  if (r.failed) return PrintOutcome::CouldNotBegin;
  if (!r.begun) return PrintOutcome::NothingInRange;
  return withoutRings ? PrintOutcome::PrintedWithoutRings : PrintOutcome::Printed;
}

}  // namespace Printers
