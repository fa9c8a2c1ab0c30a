#include "printing/PrintCommand.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

#include "canvas/ImageView.h"
#include "platform/AllocatorMode.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "printing/PrintJob.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

namespace {

// The composition at full size for the job, and the view's own back afterwards. Neither is left
// to a destructor: both may run out of memory, and a destructor that throws ends the program.
class FullSizeComposition {
 public:
  explicit FullSizeComposition(ImageView& canvas)
      : canvas_(canvas), kept_(G::scale_factor), ringsKept_(G::RingsOnView.Overlay() == G::RingState::Out::No) {}
  FullSizeComposition(const FullSizeComposition&) = delete;
  FullSizeComposition& operator=(const FullSizeComposition&) = delete;

  void Make() {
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

  // The view's zoom back, and its composition; where that runs out of memory, the zoom is back
  // all the same, its composition due, and the failure goes on to the command.
  void GiveViewBack() {
    if (kept_ != 1.0) {
      G::scale_factor = kept_;
      G::Scale_Changed = true;
      try {
        canvas_.clip();
      } catch (...) {
        G::Printing = false;
        throw;
      }
    }
    G::Printing = false;
    // Rings that gave way to the composition at full size come back to the view as it had them,
    // where they fit beside it, before an export or the next print finds the view without them.
    if (ringsKept_ && G::RingsOnView.Overlay() != G::RingState::Out::No) {
      G::Graphics_Changed = true;
      canvas_.clip();
    }
    // The view's composition was made in the memory of the one at full size; what it did
    // not take would otherwise stay idle until the next zoom step.
    PictureKit::GiveBackIdleMemory();
    // Composed outside a paint, the view leaves its progress up: the command's message, whatever
    // the print came to, must not stand behind it. (Where this runs out, the guard hides it.)
    Services::Call(Services::HideProgress);
  }

 private:
  ImageView& canvas_;
  double kept_;
  bool ringsKept_;  // the overlay held the rings before the print
};

// A PDF file is written under a name of its own beside the one asked for, and takes that name
// only once it is whole: a job cut short leaves no file, and a file it would have replaced
// stays as it was.
class OutputFile {
 public:
  explicit OutputFile(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    const QString chosen = printer.outputFileName();
    // A name no file has, in the same folder (the same file system, so that the rename is one
    // step); the writer makes the file anew, with the permissions any new file gets.
    QTemporaryFile name(chosen + QStringLiteral(".XXXXXX"));
    if (!name.open()) return;  // a folder that takes no new file: the writer finds out itself
    const QString part = name.fileName();
    name.close();
    name.remove();
    chosen_ = QFile::encodeName(chosen);
    part_ = QFile::encodeName(part);
    printer.setOutputFileName(part);
  }
  ~OutputFile() {
    if (!part_.isEmpty()) ::unlink(part_.constData());  // nothing here allocates
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The whole file in place of the one asked for; false when it cannot be put there.
  bool Commit() {
    if (part_.isEmpty()) return true;
    const bool moved = std::rename(part_.constData(), chosen_.constData()) == 0;
    if (moved) part_.clear();
    return moved;
  }

 private:
  QByteArray chosen_, part_;
};

Printers::PrintOutcome PrintComposed(ImageView& canvas, QPrinter& printer, const PageGrid& grid, int copies, int first,
                                     int last) {
  using Printers::PrintOutcome;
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
  OutputFile file(printer);
  // The PDF writer gathers every page's picture, as JPEG, in a buffer of a few megabytes: kept
  // mapped from page to page rather than faulted in afresh for each (on a busy machine that can
  // cost as much as encoding the page), and given back with the job.
  const AllocatorMode::Scope pageBuffers(AllocatorMode::Mode::WhilePrinting);
  PrinterSurface surface(printer, G::page_hrez, G::page_vrez);
  surface.roomToGive = [&canvas] { return canvas.RingsGiveWayToPrint(); };
  const PrintJobResult r = RunPrintJob(in, surface);
  if (r.outOfMemory) return PrintOutcome::OutOfMemory;
  if (r.failed) return PrintOutcome::CouldNotBegin;
  if (!r.begun) return PrintOutcome::NothingInRange;
  if (!file.Commit()) return PrintOutcome::CouldNotBegin;
  if (!withoutRings) return PrintOutcome::Printed;
  // The command says the pages went without them: the view, given back without them too, does
  // not say it again.
  canvas.RingsLeftOutTold();
  return PrintOutcome::PrintedWithoutRings;
}

}  // namespace

namespace Printers {

PrintOutcome PrintArea(ImageView& canvas, QPrinter& printer, const PageGrid& grid, int copies, int first, int last) {
  printer.setCopyCount(1);
  // What the view says of its compositions (a zoom it could not have) shows once they are made
  // and their progress is gone, before the command says how the print went.
  const Ui::MessageHold hold;
  FullSizeComposition composition(canvas);
  PrintOutcome outcome;
  try {
    composition.Make();
    outcome = PrintComposed(canvas, printer, grid, copies, first, last);
  } catch (...) {
    composition.GiveViewBack();
    throw;
  }
  composition.GiveViewBack();
  return outcome;
}

}  // namespace Printers
