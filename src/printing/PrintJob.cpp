#include "printing/PrintJob.h"

#include <QPrinter>
#include <algorithm>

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
  Scale();
  return true;
}

void PrinterSurface::NewPage() {
  printer_.newPage();
  Scale();
}

void PrinterSurface::End() { painter_.end(); }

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
  events << QStringLiteral("new page");
  painter_.end();
  Start();
}

void ImagePages::End() {
  events << QStringLiteral("end");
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
  return result;
}
