#pragma once
#include <functional>
// The tiled print job: every page of the grid in the dialog's range, copies collated, each its
// tile of the composition and its decorations. It runs over a page surface: the printer in the
// program, pictures in tests.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "printing/PageGrid.h"

class QPrinter;

class PageSurface {
 public:
  virtual ~PageSurface() = default;
  // Starts the job on its first page; false when it cannot (the file or the printer is gone).
  virtual bool Begin() = 0;
  virtual QPainter& Painter() = 0;
  virtual void NewPage() = 0;
  virtual void End() = 0;  // sends the pages
  // Ends a job that ran out of memory: the painter and what is under it are ended, whatever
  // that manages to write, and no end is left for a destructor to try again. Never throws.
  virtual void Abandon() noexcept = 0;
};

// The printer, drawn on in the stored setup's dots: when the printer's resolution differs
// from the stored one, the painter is scaled so the page dots and the print scale hold.
class PrinterSurface : public PageSurface {
 public:
  PrinterSurface(QPrinter& printer, int hrez, int vrez);
  bool Begin() override;
  QPainter& Painter() override { return painter_; }
  void NewPage() override;
  void End() override;
  void Abandon() noexcept override;

  // Gives room for a page's write that does not fit (the ring overlay behind the composition);
  // false when it has none left to give. Empty: none.
  std::function<bool()> roomToGive;

 private:
  void Scale();
  // Throws std::bad_alloc, before Qt's code, where a page's write does not fit even once what is
  // idle and what roomToGive gives have gone.
  void ThrowUnlessPageWriteFits();
  QPrinter& printer_;
  int hrez_, vrez_;
  QPainter painter_;
  QByteArray file_;  // the PDF file being written, as the system names it; empty for a printer
};

// Pages as white pictures, with what the job did to them.
class ImagePages : public PageSurface {
 public:
  ImagePages(int width, int height) : size_(width, height) {}
  bool Begin() override;
  QPainter& Painter() override { return painter_; }
  void NewPage() override;
  void End() override;
  void Abandon() noexcept override;

  std::deque<QImage> pages;
  QStringList events;  // "begin", "new page", "end", "abandon"
  bool failBegin = false;
  int failNewPage = 0;  // a new page after this many pages runs out of memory; 0: never

 private:
  void Start();
  QSize size_;
  QPainter painter_;
};

struct PrintJobInputs {
  PageGrid grid;
  int page_w = 0, page_h = 0, page_vrez = 0;
  bool header = false, arrows = false;
  int copies = 1, first = 1, last = 1;
  const QImage* composition = nullptr;  // the chart with its overlays at scale 1.0
  QString mapFileName, docFileName, dateText;
  QImage logo;  // null: no logo
};

struct PrintedPage {
  int n = 0;  // the page's number in the grid
  QRect source;  // chart pixels
  QRect target;  // page dots
};

struct PrintJobResult {
  bool begun = false;
  bool failed = false;  // the surface could not begin
  bool outOfMemory = false;  // memory ran out in the job: it was abandoned at pages.size() + 1
  std::vector<PrintedPage> pages;
};

// Writes Global_vars::PrintLeft and PrintTop for every cell it visits. A job that runs out of
// memory ends there, within this call: the surface is abandoned, the headroom (Headroom.h) is
// let go for telling the pilot, and the result says so; nothing is thrown.
PrintJobResult RunPrintJob(const PrintJobInputs& in, PageSurface& surface);
