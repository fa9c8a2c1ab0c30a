// Printing a 3 x 3 grid of a 10,000 x 8,000 chart to PDF, from a view at 100 % and from one at
// 50 % (two recompositions), beside libjpeg-turbo encoding the nine tiles at quality 94 (how
// Qt's PDF writer stores pictures), measured in the same run; and the peak memory beside the
// decoded chart.
//
//   print_bench [--quick]      --quick: one run each instead of the best of three
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>
#include <jpeglib.h>

#include "bench_util.h"
#include "canvas/ImageView.h"
#include "platform/CustomScrollBar.h"
#include "platform/PictureKit.h"
#include "printing/PageGrid.h"
#include "printing/PrintCommand.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

constexpr int kChartW = 10000, kChartH = 8000, kDpi = 300;

// Letter landscape, 18-point margins, 300 dpi: 3150 x 2400 dots.
std::unique_ptr<QPrinter> Printer(const QString& file) {
  // HighResolution mode is chosen first, and setResolution then fixes the printer at kDpi, which
  // PrintSettings also copies into MapRez.
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setResolution(kDpi);
  p->setPageSize(QPageSize(QPageSize::Letter));
  p->setPageOrientation(QPageLayout::Landscape);
  // Letter landscape is 792 x 612 points; minus 18 points on each side it is 756 x 576 points,
  // which is 10.5 x 8 inches, or 3150 x 2400 dots at 300 dpi.
  p->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
  p->setOutputFileName(file);
  return p;
}

void PrintSettings(const QPrinter& p) {
  // page_w and page_h come from the printer's width and height, so this must run after Printer()
  // has set page size, orientation, margins and resolution.
  page_w = p.width();
  page_h = p.height();
  page_hrez = page_vrez = p.resolution();
  MapRez = kDpi;
  PageScale = 1.0;
  TileOverlap = 10;
  TileHeader = TileArrows = true;
  // The print area runs from x 500 to 9,300 and y 900 to 7,000, inside the 10,000 x 8,000 chart;
  // ComputePageGrid reads it through PageGridInputs::FromGlobals.
  PrintAreaLeft = 500;
  PrintAreaTop = 900;
  PrintAreaWidth = 8800;
  PrintAreaHeight = 6100;
  MapFileName = QStringLiteral("Noise.jpg");
  DocFileName = QStringLiteral("Untitled");
}

// libjpeg-turbo, quality 94, into memory.
size_t EncodeJpeg(const QImage& rgb) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be attached before jpeg_create_compress.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest lets libjpeg allocate the output buffer; out and size are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(rgb.width());
  c.image_height = JDIMENSION(rgb.height());
  // The colour space and component count must be set before jpeg_set_defaults, which picks its
  // defaults from them.
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 94, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // This needs a packed three-byte RGB image, which is why Run converts each tile to
    // Format_RGB888; libjpeg only reads the row, so the const_cast does not lead to writes.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Only the encoded size is kept; the buffer is freed once it has been measured.
  free(out);
  return size;
}

void ComposeAt(ImageView& view, double sf) {
  PictureKit::WaitForReleases();
  scale_factor = sf;
  // Setting Scale_Changed before clip() makes the view compose again at the new scale_factor.
  Scale_Changed = true;
  view.clip();
}

// A fresh process: load the chart, compose at 50 %, print from there; prints the peak RSS.
bool RssProbe(const QStringList& probeArgs) {
  // The arguments arrive in the order Run passes to MemoryProbe: the chart first, then the PDF
  // path.
  const QString chart = probeArgs.value(0), pdf = probeArgs.value(1);
  map = LoadPicture(chart);
  if (map.isNull()) return false;
  W = map.width();
  H = map.height();
  BlankOverlay();
  ImageView view;
  ComposeAt(view, 0.5);
  auto printer = Printer(pdf);
  PrintSettings(*printer);
  const auto grid = ComputePageGrid(PageGridInputs::FromGlobals());
  if (!grid) return false;
  // This is the same print call that Run times, so the peak covers a full print from a 50 % view.
  Printers::PrintArea(view, *printer, *grid, 1, 1, grid->Pages());
  return true;
}

// The benchmark itself.
int Run(const QStringList& args) {
  const int reps = args.contains(QLatin1String("--quick")) ? 1 : 3;

  const QString chart = Bench::NoiseChart(kChartW, kChartH, kDpi);
  if (chart.isEmpty()) return 1;
  // 10,000 x 8,000 x 4 bytes is 320,000,000 bytes, the decoded chart that the peak memory is set
  // beside.
  const qint64 decoded = qint64(kChartW) * kChartH * 4;
  map = LoadPicture(chart);
  if (map.isNull()) return 1;
  W = map.width();
  H = map.height();
  BlankOverlay();
  const QString pdf = Bench::DataDir() + QStringLiteral("/print_bench.pdf");

  // This printer is used only to size the page for the grid; each timed print gets a fresh
  // printer.
  auto probePrinter = Printer(pdf);
  PrintSettings(*probePrinter);
  const auto grid = ComputePageGrid(PageGridInputs::FromGlobals());
  if (!grid) return 1;
  std::printf("chart %d x %d at %d dpi; page %d x %d dots; grid %g x %g at (%g, %g): %d x %d pages of %d x %d\n",
              kChartW, kChartH, kDpi, page_w, page_h, grid->gridWidth, grid->gridHeight, grid->gridLeft,
              grid->gridTop, grid->columns, grid->rows, grid->tileWidth, grid->tileHeight);

  // ---- reference: the nine tiles through libjpeg-turbo at quality 94 ----------------------------
  std::vector<QImage> tiles;
  for (int r = 0; r < grid->rows; ++r)
    for (int c = 0; c < grid->columns; ++c) {
      const QRect src(grid->PageLeft(c), grid->PageTop(r), grid->tileWidth, grid->tileHeight);
      // Tiles are cut at the grid's page positions and converted before timing, so the reference
      // measures encoding alone.
      tiles.push_back(map.copy(src).convertToFormat(QImage::Format_RGB888));
    }
  size_t bytes = 0;
  const double jpeg = Bench::BestMs(reps, [&] {
    // The byte count is reset on each repetition, so the total reported is for one pass over the
    // tiles.
    bytes = 0;
    for (const QImage& t : tiles) bytes += EncodeJpeg(t);
  });
  // Tiles are dropped before printing so that their memory is not held during it.
  tiles.clear();
  std::printf("reference: %zu tiles, %.1f MB of JPEG\n", size_t(grid->Pages()), bytes / 1e6);

  ImageView view;
  CustomScrollBar horz(Qt::Horizontal), vert(Qt::Vertical);
  view.HorzScrollbar = &horz;
  view.VertScrollbar = &vert;
  view.resize(1600, 1000);

  Bench::Header(QStringLiteral("Print a 3 x 3 grid to PDF (Letter landscape, 300 dpi, headers and arrows)"));
  for (double sf : {1.0, 0.5}) {
    // Starting at 1e300 ensures that the first repetition's time replaces it.
    double best = 1e300;
    for (int i = 0; i < reps; ++i) {
      // Composition happens outside the timed lambda, so only PrintArea is measured; each
      // repetition composes again.
      ComposeAt(view, sf);
      // The old PDF is removed so that the size printed below belongs to this print alone.
      QFile::remove(pdf);
      auto printer = Printer(pdf);
      best = std::min(best, Bench::BestMs(1, [&] { Printers::PrintArea(view, *printer, *grid, 1, 1, grid->Pages()); }));
    }
    std::printf("PDF: %.1f MB\n", QFileInfo(pdf).size() / 1e6);
    // The goal is 1.5x the JPEG time from a 100 % view and 2x from a 50 % view.
    Bench::Row(QStringLiteral("from a view at %1 %").arg(sf * 100), best,
               QStringLiteral("libjpeg-turbo q94, nine tiles"), jpeg, sf == 1.0 ? 1.5 : 2.0);
  }

  std::printf("\nPeak resident memory, printing from 50 %% (fresh process: load, compose, print)\n");
  Bench::MemoryProbe({chart, pdf}, decoded, 0);
  // The probe writes the same PDF path, so it is removed only after the probe has run.
  QFile::remove(pdf);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, RssProbe, Run); }
