#include "printing/PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <dirent.h>
#include <unistd.h>
#endif

#include "platform/Headroom.h"
#include "platform/PictureKit.h"
#include "printing/PageDecorations.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

using Numbers::CInt;

// ---- surfaces ------------------------------------------------------------------------------

PrinterSurface::PrinterSurface(QPrinter& printer, int hrez, int vrez) : printer_(printer), hrez_(hrez), vrez_(vrez) {}

void PrinterSurface::Scale() {
  const int res = printer_.resolution();
  if (hrez_ > 0 && vrez_ > 0 && (res != hrez_ || res != vrez_)) {
    painter_.resetTransform();
    painter_.scale(double(res) / hrez_, double(res) / vrez_);
  }
}

bool PrinterSurface::Begin() {
  if (!painter_.begin(&printer_)) return false;
  // The file the PDF writer holds open, by the name the system gives it, for Abandon.
  if (printer_.outputFormat() == QPrinter::PdfFormat)
    file_ = QFile::encodeName(QFileInfo(printer_.outputFileName()).canonicalFilePath());
  Scale();
  return true;
}

namespace {

// What the printer's writer takes to write out a page, at a new page and at the end: it
// compresses the page through two buffers of 16 MB, beside the compressor's own state. Memory
// that runs out in there is never given back (Qt's own code is built without exceptions, so the
// buffers it had are not freed as the failure passes), so under a limit on the address space
// the write is not begun where they do not fit: the failure comes from here, before Qt's code,
// and the job gives back all it took.
constexpr qsizetype kPageWrite = (qsizetype(32) << 20) + (qsizetype(320) << 10);

}  // namespace

// Picture memory kept idle for the next picture (such as a ring mask whose colours could not be
// had) holds address space the write can have: it goes back before the write is refused, and so
// does what the job was given to give (the ring overlay the composition was made from).
void PrinterSurface::ThrowUnlessPageWriteFits() {
  if (Headroom::Fits(kPageWrite)) return;
  PictureKit::GiveBackIdleMemory();
  while (!Headroom::Fits(kPageWrite)) {
    if (!roomToGive || !roomToGive()) throw std::bad_alloc();
    PictureKit::GiveBackIdleMemory();
  }
}

void PrinterSurface::NewPage() {
  ThrowUnlessPageWriteFits();
  printer_.newPage();
  Scale();
}

void PrinterSurface::End() {
  ThrowUnlessPageWriteFits();
  painter_.end();
}

namespace {

// Closes this process's descriptors of the file at path (as the system names it). For a file
// whose owner will never touch it again. Found by reading /proc/self/fd because nothing else
// reaches it: QPrinter opens the PDF file itself and shows neither the file nor its descriptor,
// and its engine closes them only at the end of its own end, the step that ran out. Qt's PDF
// writer over a device of ours (QPdfWriter) would leave the file to us, but it has no grey-scale
// mode, which the print dialog offers, so its PDF would not be the printer's.
void CloseDescriptorsOf(const QByteArray& path) noexcept {
#if defined(__linux__)
  if (path.isEmpty()) return;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return;
  const int own = dirfd(fds);
  while (const dirent* e = readdir(fds)) {
    char link[64], target[4096];
    const int fd = std::atoi(e->d_name);
    if (fd <= 2 || fd == own || std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd) <= 0) continue;
    const ssize_t n = readlink(link, target, sizeof target);
    if (n == ssize_t(path.size()) && std::memcmp(target, path.constData(), size_t(n)) == 0) ::close(fd);
  }
  closedir(fds);
#else
  Q_UNUSED(path);
#endif
}

}  // namespace

void PrinterSurface::Abandon() noexcept {
  if (!painter_.isActive()) return;
  // Ending the painter ends the printer's engine. The PDF writer then writes what it holds (its
  // last page and its tail) and closes its file, which the command removes; that needs memory
  // too (the page's write), and is not begun where it does not fit. A printer would be sent the
  // pages: a job cut short must not reach the paper, so it is not ended.
  if (!file_.isEmpty() && Headroom::Fits(kPageWrite)) {
    try {
      painter_.end();
      return;
    } catch (...) {
    }
  }
  // An engine that fails to end, or is not ended, stays active, and the painter with it, so
  // that the painter's destructor would end it again and fail once more. It is let go without
  // writing: inactive, its painter ends at once. Its file stays open in it, where Qt gives no way to it; the
  // engine is never used again, and the file is closed here.
  if (QPaintEngine* engine = painter_.paintEngine()) engine->setActive(false);
  try {
    painter_.end();
  } catch (...) {
  }
  CloseDescriptorsOf(file_);
}

void ImagePages::Start() {
  pages.emplace_back(size_, QImage::Format_RGB32);
  pages.back().fill(Qt::white);
  painter_.begin(&pages.back());
}

bool ImagePages::Begin() {
  if (failBegin) return false;
  events << QStringLiteral("begin");
  Start();
  return true;
}

void ImagePages::NewPage() {
  if (failNewPage > 0 && int(pages.size()) >= failNewPage) throw std::bad_alloc();
  events << QStringLiteral("new page");
  painter_.end();
  Start();
}

void ImagePages::End() {
  events << QStringLiteral("end");
  painter_.end();
}

void ImagePages::Abandon() noexcept {
  try {
    events << QStringLiteral("abandon");
  } catch (...) {
  }
  painter_.end();
}

// ---- the job ---------------------------------------------------------------------------------

namespace {

// The PDF writer copies the part of a picture it is given before storing it: a tile inside
// the composition goes in as a picture of its own over the composition's rows, uncopied.
// One that reaches past the chart is cut by the painter.
void DrawTile(QPainter& p, const QRect& target, const QImage& composition, const QRect& source) {
  const QImage tile = PictureKit::SharedPart(composition, source);
  if (tile.isNull()) p.drawImage(target, composition, source);
  else p.drawImage(target, tile, tile.rect());
}

PrintedPage PrintOnePage(const PrintJobInputs& in, QPainter& p, int n, int row, int column, int pageLeft,
                         int pageTop) {
  const PageGrid& g = in.grid;
  const int H = g.headerHeight;
  // A tile is at most a tile and stops at the grid's right and bottom edges.
  const int sw = CInt(std::min(double(g.tileWidth), (g.gridLeft + g.gridWidth) - pageLeft));
  const int sh = CInt(std::min(double(g.tileHeight), (g.gridTop + g.gridHeight) - pageTop));
  const int pw = CInt(in.page_w * (double(sw) / g.tileWidth));
  const int ph = CInt((in.page_h - H) * (double(sh) / g.tileHeight));
  PrintedPage printed{n, QRect(pageLeft, pageTop, sw, sh), QRect(0, H, pw, ph)};
  // A source of width or height 0 would read as "to the edge"; past the chart the paper stays white.
  if (sw > 0 && sh > 0 && pw > 0 && ph > 0 && in.composition)
    DrawTile(p, printed.target, *in.composition, printed.source);

  DecorationInputs d;
  d.W = in.page_w;
  d.P = in.page_h;
  d.V = in.page_vrez;
  d.H = H;
  d.s = g.dotsPerPoint;
  d.r = row;
  d.c = column;
  d.rows = g.rows;
  d.columns = g.columns;
  d.header = in.header;
  d.arrows = in.arrows;
  d.mapFileName = in.mapFileName;
  d.docFileName = in.docFileName;
  d.dateText = in.dateText;
  d.logoSize = in.logo.size();
  DrawDecorations(p, LayOutDecorations(d), in.logo);
  return printed;
}

}  // namespace

PrintJobResult RunPrintJob(const PrintJobInputs& in, PageSurface& surface) {
  namespace G = Global_vars;
  PrintJobResult result;
  const PageGrid& g = in.grid;
  const int last = std::min(g.Pages(), in.last);
  try {
    for (int copy = 1; copy <= in.copies; ++copy) {
      int page = 0;
      for (int row = 0; row < g.rows; ++row) {
        G::PrintTop = g.PageTop(row);
        for (int column = 0; column < g.columns; ++column) {
          G::PrintLeft = g.PageLeft(column);
          ++page;
          if (page < in.first || page > last) continue;
          // Begun at the first page in range: a job begun and ended with nothing drawn still
          // sends a blank sheet.
          if (!result.begun) {
            if (!surface.Begin()) {
              result.failed = true;
              return result;
            }
            result.begun = true;
          }
          result.pages.push_back(PrintOnePage(in, surface.Painter(), page, row, column, G::PrintLeft, G::PrintTop));
          if (page == last && copy == in.copies) {
            surface.End();
            return result;
          }
          surface.NewPage();
        }
      }
    }
    if (result.begun) surface.End();
  } catch (const std::bad_alloc&) {
    // The printer's writer (Qt's PDF writer among them) throws when its buffers cannot grow.
    // The job ends here, not while the failure unwinds through the painter's destructor: the
    // headroom goes first, so that the engine may still finish and close its file.
    Headroom::LetGo();
    surface.Abandon();
    result.outOfMemory = true;
  }
  return result;
}
