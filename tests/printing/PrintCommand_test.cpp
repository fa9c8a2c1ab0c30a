// File > Print...: its refusals, the view it gives back, and the PDF it writes, read back with
// poppler's tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/progress.h"
#include "platform/PictureKit.h"
#include "printing/PageGrid.h"
#include "printing/PagePrintWindow.h"
#include "printing/PrintJob.h"
#include "printing/Printers.h"
#include "printing/PrintRig.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// Each page's tile in its own colour: columns of 1080 and rows of 1380 chart pixels from the
// grid's corner at (1000, 500), so the middle of every page's tile lies in its own band.
QColor Band(int column, int row) { return QColor(60 + 150 * column, 200 - 150 * row, 90 + 60 * (column + row)); }

QImage BandChart() {
  QImage img(3400, 3500, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.fillRect(1000 + 1080 * c, 500 + 1380 * r, 1080, 1380, Band(c, r));
  return img;
}

QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The fonts that page n of a PDF uses, as poppler lists them: name, type and encoding.
std::string FontsOfPage(const QString& pdf, int n) {
  QStringList fonts;
  const QStringList lines =
      Tool("pdffonts", {"-f", QString::number(n), "-l", QString::number(n), pdf}).split('\n', Qt::SkipEmptyParts);
  for (const QString& line : lines.mid(2)) {  // after the heading and its rule
    // The object number differs from page to page for the same font; the name and kind do not.
    const QStringList f = line.simplified().split(' ');
    if (f.size() >= 3) fonts << f.mid(0, 3).join(' ');
  }
  fonts.sort();
  return fonts.join(", ").toStdString();
}

// The words on page 1 of a PDF, each with its box in points from the paper's top left.
struct Word {
  QString text;
  double xMin, yMin, xMax, yMax;
};
std::vector<Word> WordsOfPage1(const QString& pdf) {
  std::vector<Word> words;
  const QString html = Tool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  static const QRegularExpression re(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble()});
  }
  return words;
}

// The dialogs of the script, noting each message shown with the progress window up behind it.
struct UiOverProgress : ScriptedUi {
  QStringList overProgress;
  void MsgBox(const QString& text) override {
    if (const progress* p = progress::existing(); p && p->isVisible()) overProgress << text;
    ScriptedUi::MsgBox(text);
  }
};

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    Tovrin::InstallServices();
    MainWindow& m = MainWindow::instance();
    m.resize(800, 600);
    G::map = BandChart();
    G::W = G::map.width();
    G::H = G::map.height();
    G::MapRez = 150;
    G::MapFileName = "Bands.jpg";
    G::DocFileName = "Untitled";
    G::LegendOn = false;
    G::landouts.clear();
    G::turnpoints.Clear();
    G::Waypoints.Clear();
    G::BlankOverlay();
    G::scale_factor = 0.5;
    G::Scale_Changed = true;
    m.ImageView1->clip();
    Services::Call(Services::HideProgress);  // as the paint after the composition does
    // Letter with 18-point margins at 72 dpi, kept with the plan.
    auto p = Printers::NewPrinter();
    PickLetter18(*p);
    G::Settings = PageSetupData::fromPrinter(*p).toBytes();
    G::Printer_Set = true;
    Printers::PageSetupFromSettings();
    G::TileHeader = G::TileArrows = true;
    G::TileOverlap = 10;
    G::PageScale = 1.0;
    G::PrintAreaLeft = 1000;
    G::PrintAreaTop = 500;
    G::PrintAreaWidth = 2280;
    G::PrintAreaHeight = 2880;
    G::FileUnchanged();
  }
  // Whatever the print came to, its message stands over no progress window.
  void TearDown() override { EXPECT_TRUE(ui.overProgress.isEmpty()) << ui.overProgress.join('\n').toStdString(); }
  QString Pdf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  PdfPrinters printers;
  QTemporaryDir dir;
  UiOverProgress ui;
};

}  // namespace

TEST_F(PrintCommand, RefusesWhatCannotBePrinted) {
  G::PrintAreaWidth = 0;
  ui.ExpectMessage(
      "Warning: The print area is empty.  To define a print area, select 'Set Print Area' from the 'File' menu.  "
      "Click 'Define' and drag an area out on the map for printing.");
  Tovrin::instance().FilePrint();

  G::PrintAreaWidth = 2280;
  G::Printer_Set = false;
  ui.ExpectMessage(
      "Before using 'Print...' or 'Set Print Area', please go to Page Setup under the 'file' menu and configure "
      "your printer and paper size.");
  Tovrin::instance().FilePrint();

  G::Printer_Set = true;
  for (double scale : {0.0, -0.5}) {
    G::PageScale = scale;
    ui.ExpectMessage(
        "The print area cannot be cut into pages with this print scale and page setup.  Check the print scale in "
        "'Set Print Area' and the paper in 'Page Setup'.");
    Tovrin::instance().FilePrint();
  }
  G::PageScale = 1.0;
  G::TileOverlap = 100;  // from a document: pages would never advance
  G::FileUnchanged();
  ui.ExpectMessage();
  Tovrin::instance().FilePrint();
  EXPECT_FALSE(G::Changed());
}

TEST_F(PrintCommand, CancelledDialogLeavesTheViewAlone) {
  const qint64 composition = G::MapScaled.cacheKey();
  Tovrin::instance().FileSetPrintArea();
  ASSERT_TRUE(PagePrintWindow::Shown());
  ui.ExpectPrint(false);
  Tovrin::instance().FilePrint();
  EXPECT_EQ(PagePrintWindow::existing(), nullptr) << "the palette closes first";
  EXPECT_EQ(ui.printPages, 4);
  EXPECT_EQ(G::MapScaled.cacheKey(), composition);
  EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);
}

TEST_F(PrintCommand, FourPagesToPdfWithHeadersArrowsAndEachTile) {
  ui.ExpectPrint(true, {1, 0, 0, Pdf("grid.pdf")});
  Tovrin::instance().FilePrint();
  EXPECT_DOUBLE_EQ(G::scale_factor, 0.5) << "the view keeps its zoom";
  EXPECT_FALSE(G::Printing);
  EXPECT_EQ(G::MapScaled.width(), 1700) << "composed again at the view's scale";
  EXPECT_EQ(PictureKit::IdleMemory(), 0) << "the memory of the composition at full size goes back";
  EXPECT_FALSE(G::Changed());
  ASSERT_TRUE(QFile::exists(Pdf("grid.pdf")));

  const QString info = Tool("pdfinfo", {Pdf("grid.pdf")});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts"))) << info.toStdString();

  const QString text = Tool("pdftotext", {"-layout", Pdf("grid.pdf"), "-"});
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 4").arg(n))) << n;
  EXPECT_TRUE(text.contains("Map: Bands")) << text.toStdString();
  EXPECT_TRUE(text.contains("File: Untitled"));

  Tool("pdftoppm", {"-r", "72", "-png", Pdf("grid.pdf"), dir.filePath("page")});
  for (int n = 1; n <= 4; ++n) {
    const QImage page(dir.filePath(QStringLiteral("page-%1.png").arg(n)));
    ASSERT_EQ(page.size(), QSize(612, 792)) << n;
    // The middle of the tile, 18 points in from the paper's edges and below the header.
    const QColor got = page.pixelColor(18 + 150, 18 + 36 + 360);
    const QColor want = Band((n - 1) % 2, (n - 1) / 2);
    EXPECT_NEAR(got.red(), want.red(), 12) << n;
    EXPECT_NEAR(got.green(), want.green(), 12) << n;
    EXPECT_NEAR(got.blue(), want.blue(), 12) << n;
    EXPECT_EQ(page.pixelColor(18 + 542, 18 + 3), QColor(0, 0, 0)) << "the number box, page " << n;
  }
}

// The printer picked in the dialog prints at 300 dots per inch, the stored setup at 72: the
// pages come out as the setup's dots place them, each tile filling its page below the header.
TEST_F(PrintCommand, APrinterAtAnotherResolutionThanTheSetupPrintsTheSamePages) {
  ASSERT_EQ(G::page_hrez, 72);
  ui.ExpectPrint(true, {1, 0, 0, Pdf("fine.pdf"), 300});
  Tovrin::instance().FilePrint();
  EXPECT_TRUE(Tool("pdfinfo", {Pdf("fine.pdf")}).contains(QRegularExpression("Pages:\\s+4\\n")));
  Tool("pdftoppm", {"-r", "72", "-png", Pdf("fine.pdf"), dir.filePath("fine")});
  for (int n = 1; n <= 4; ++n) {
    const QImage page(dir.filePath(QStringLiteral("fine-%1.png").arg(n)));
    ASSERT_EQ(page.size(), QSize(612, 792)) << n;
    const QColor want = Band((n - 1) % 2, (n - 1) / 2);
    // Near the corners of the page's own band: 1080 x 1380 chart pixels of the tile's
    // 1200 x 1500 fill 518 x 662 of the 576 x 720 points below the header.
    for (QPoint at : {QPoint(18 + 10, 18 + 36 + 10), QPoint(18 + 505, 18 + 36 + 650)}) {
      const QColor got = page.pixelColor(at);
      EXPECT_NEAR(got.red(), want.red(), 12) << n << " at " << at.x() << "," << at.y();
      EXPECT_NEAR(got.green(), want.green(), 12) << n << " at " << at.x() << "," << at.y();
      EXPECT_NEAR(got.blue(), want.blue(), 12) << n << " at " << at.x() << "," << at.y();
    }
    EXPECT_EQ(page.pixelColor(18 + 542, 18 + 3), QColor(0, 0, 0)) << "the number box, page " << n;
  }
}

// No composition at full size can be made: the chart's picture is gone, or its memory cannot be
// had (room for the view's composition at 50 %, 12 MB, not for the one at 100 %, 48 MB). The
// print's own message alone, not the view's refusal of a zoom; no page; the view back at its
// scale, composed again where its memory is there. A view at 100 % not composed yet that cannot
// be has said so itself and shows 50 % again: that composition is not printed as the chart at
// full size.
TEST_F(PrintCommand, ACompositionThatCannotBeMadePrintsNothingAndSaysSo) {
  struct Case {
    const char* what;
    void (*change)();
    QSize view;
    const char* viewSaid;  // what the view says first; null: nothing
  } cases[] = {
      {"no memory for it",
       [] { PictureKit::PretendMemoryLimit(qsizetype(30) << 20); }, QSize(1700, 1750), nullptr},
      {"at 100 % unseen, no memory for it",
       [] {
         PictureKit::PretendMemoryLimit(qsizetype(30) << 20);
         G::scale_factor = 1.0;
         G::Scale_Changed = true;
       },
       QSize(1700, 1750),
       "There is not enough memory to show the map at 100%: its picture would be 3400 × 3500 pixels.  The view "
       "stays at 50%."},
      {"the chart's picture gone",
       [] {
         G::map = QImage();
         G::MapScaled = QImage();
         G::MapBuffer = QImage();
       },
       QSize(0, 0), nullptr},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QString pdf = Pdf("none") + QString::number(++k) + ".pdf";
    ui.ExpectPrint(true, {1, 0, 0, pdf});
    if (c.viewSaid) ui.ExpectMessage(QString::fromUtf8(c.viewSaid));
    ui.ExpectMessage(
        "There is not enough memory to compose the chart at full size for printing.  Nothing was printed.");
    Tovrin::instance().FilePrint();
    EXPECT_TRUE(ui.AllUsed());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);
    EXPECT_EQ(G::MapScaled.size(), c.view);
    EXPECT_EQ(PictureKit::IdleMemory(), 0) << "what the attempt took goes back";
    EXPECT_FALSE(G::Printing);
    EXPECT_FALSE(G::Changed());
  }
}

// The composition at full size cannot be had with the rings: they give way to it, and the view
// gets them back as it had them. Rings about one landout, with no room for the composition even
// without them: the print is refused, the rings are drawn again beside the view, and the export
// after it has them. Rings over the whole chart, with room for the composition without them but
// not for the view's rings again: printed without them, said once by the print, the view keeping
// the landouts' marks, and the export after it says so.
TEST_F(PrintCommand, RingsThatGaveWayToTheCompositionAtFullSizeGoBackToTheView) {
  const QString exportScale =
      "Export uses the current scale of the viewed map (50%) to create the exported JPEG file.  Maximum resolution "
      "can be achieved by viewing the map at 100% before exporting.";
  const struct {
    const char* what;
    int highestRing;  // feet
    int roomMB;       // for big pictures, past what the view and its rings hold
    const char* printSaid;
    bool printed, ringsBack;
    const char* exportSaid;  // null: nothing of the rings
  } cases[] = {
      {"refused, rings about one landout", 6000, 30,
       "There is not enough memory to compose the chart at full size for printing.  Nothing was printed.", false,
       true, nullptr},
      {"printed without the rings over the whole chart", 14000, 50,
       "There is not enough memory to draw the rings: the pages were printed without them, with the landouts' marks.",
       true, false,
       "There is not enough memory to draw the rings: the map was exported to \"Exported.jpg\" without them, with the "
       "landouts' marks."},
  };
  ImageView& view = *MainWindow::instance().ImageView1;
  G::FlightPresets();
  G::FormatAltPresets();
  G::InchesPerNM = 0.1435;
  G::landouts = {1700, 1750, 120};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PictureKit::PretendMemoryLimit(std::nullopt);
    G::RingAlt_Max = c.highestRing;
    view.DrawRing();
    view.clip();
    ASSERT_GT(G::q.sizeInBytes(), qsizetype(4) << 20);
    ASSERT_FALSE(view.RingsLeftOut());
    const QSize rings = G::q.size();
    PictureKit::GiveBackIdleMemory();
    PictureKit::PretendMemoryLimit(qsizetype(c.roomMB) << 20);
    const QString pdf = Pdf("rings") + QString::number(++k) + ".pdf";
    ui.ExpectPrint(true, {1, 0, 0, pdf}).ExpectMessage(QString::fromUtf8(c.printSaid));
    Tovrin::instance().FilePrint();
    EXPECT_TRUE(ui.AllUsed());
    EXPECT_EQ(QFile::exists(pdf), c.printed);
    EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);
    EXPECT_EQ(G::MapScaled.size(), QSize(1700, 1750));
    EXPECT_EQ(G::q.size(), c.ringsBack ? rings : QSize(20, 20));
    EXPECT_EQ(view.RingsLeftOut(), !c.ringsBack);
    EXPECT_EQ(G::RingsOnView.LeftOut(), !c.ringsBack);
    const QString jpeg = dir.filePath("Exported.jpg");
    QFile::remove(jpeg);
    ui.ExpectMessage(exportScale).ExpectSaveFile(jpeg);
    if (c.exportSaid) ui.ExpectMessage(QString::fromUtf8(c.exportSaid));
    Tovrin::instance().FileExport();
    EXPECT_TRUE(ui.AllUsed());
    EXPECT_TRUE(QFile::exists(jpeg));
  }
}

TEST_F(PrintCommand, RangeAndCopiesAndARangePastTheGrid) {
  ui.ExpectPrint(true, {2, 2, 3, Pdf("range.pdf")});
  Tovrin::instance().FilePrint();
  const QString text = Tool("pdftotext", {"-layout", Pdf("range.pdf"), "-"});
  EXPECT_TRUE(Tool("pdfinfo", {Pdf("range.pdf")}).contains(QRegularExpression("Pages:\\s+4\\n")));
  EXPECT_EQ(text.count("Page 2 of 4"), 2);
  EXPECT_EQ(text.count("Page 3 of 4"), 2);
  EXPECT_EQ(text.count("Page 1 of 4"), 0);

  ui.ExpectPrint(true, {1, 5, 9, Pdf("none.pdf")});
  Tovrin::instance().FilePrint();
  EXPECT_FALSE(QFile::exists(Pdf("none.pdf"))) << "nothing printed, not even a blank page";
  EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);
  EXPECT_FALSE(G::Printing);
}

TEST_F(PrintCommand, AtFullSizeTheViewIsNotRescaled) {
  G::scale_factor = 1.0;
  G::Scale_Changed = true;
  MainWindow::instance().ImageView1->clip();
  const qint64 composition = G::MapScaled.cacheKey();
  ui.ExpectPrint(true, {1, 1, 1, Pdf("one.pdf")});
  Tovrin::instance().FilePrint();
  EXPECT_DOUBLE_EQ(G::scale_factor, 1.0);
  EXPECT_FALSE(G::Printing);
  EXPECT_FALSE(G::Graphics_Changed);
  EXPECT_EQ(G::MapScaled.cacheKey(), composition) << "printed from the view's composition, not composed again";
  EXPECT_TRUE(Tool("pdfinfo", {Pdf("one.pdf")}).contains(QRegularExpression("Pages:\\s+1\\n")));
}

// At full size, a change the canvas has not composed yet (it was not on screen) is composed
// for the job: a leg added then is on the page.
TEST_F(PrintCommand, AtFullSizeAChangeNotComposedYetIsPrinted) {
  G::scale_factor = 1.0;
  G::Scale_Changed = true;
  MainWindow::instance().ImageView1->clip();
  G::FlightPresets();
  G::FormatTaskPresets();
  G::InchesPerNM = 0.1435;
  G::mode = 3;
  G::turnpoints.Append({"P", "", "1300", "1200", "1000", "9", "9"});
  G::turnpoints.Append({"P", "", "2000", "1200", "1000", "9", "9"});
  G::RebuildMap();
  ASSERT_TRUE(G::Graphics_Changed) << "the hidden canvas composed nothing";
  ui.ExpectPrint(true, {1, 1, 1, Pdf("leg.pdf")});
  Tovrin::instance().FilePrint();
  EXPECT_FALSE(G::Graphics_Changed);

  Tool("pdftoppm", {"-r", "144", "-png", Pdf("leg.pdf"), dir.filePath("leg")});
  const QImage page(dir.filePath("leg-1.png"));
  ASSERT_EQ(page.size(), QSize(1224, 1584));
  // Chart (1475, 1200), a quarter along the leg, and 40 chart pixels below it: 0.48 points
  // a chart pixel from the tile's corner at (1000, 500), 18 + 36 points in, 2 dots a point.
  const auto at = [&](int x, int y) { return page.pixelColor(QPoint(2 * (18 + (x - 1000) * 48 / 100), 2 * (54 + (y - 500) * 48 / 100))); };
  const QColor leg = at(1475, 1200), beside = at(1475, 1240);
  EXPECT_NEAR(leg.red(), 200, 40);
  EXPECT_NEAR(leg.green(), 0, 40);
  EXPECT_NEAR(leg.blue(), 0, 40);
  EXPECT_NEAR(beside.red(), Band(0, 0).red(), 12);
  EXPECT_NEAR(beside.green(), Band(0, 0).green(), 12);
  EXPECT_NEAR(beside.blue(), Band(0, 0).blue(), 12);
}

// At full size, a view the canvas has not composed yet is composed for the job: a zoom to 100 %
// made while the canvas was not on screen (its composition is still the one at 50 %), or no
// composition at all. Page 1's tile shows its own band.
TEST_F(PrintCommand, AtFullSizeAViewNotComposedYetIsComposedForTheJob) {
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"zoomed to 100 % unseen",
       [] {
         G::scale_factor = 1.0;
         G::Scale_Changed = true;
       }},
      {"no composition",
       [] {
         G::scale_factor = 1.0;
         G::Scale_Changed = true;
         MainWindow::instance().ImageView1->clip();
         G::MapScaled = QImage();
       }},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QString pdf = Pdf("unseen") + QString::number(++k) + ".pdf";
    ui.ExpectPrint(true, {1, 1, 1, pdf});
    Tovrin::instance().FilePrint();
    EXPECT_EQ(G::MapScaled.size(), QSize(3400, 3500));
    EXPECT_FALSE(G::Scale_Changed);
    EXPECT_DOUBLE_EQ(G::scale_factor, 1.0);
    Tool("pdftoppm", {"-r", "72", "-png", pdf, dir.filePath("unseen")});
    const QImage page(dir.filePath("unseen-1.png"));
    ASSERT_EQ(page.size(), QSize(612, 792));
    const QColor got = page.pixelColor(18 + 150, 18 + 36 + 360), want = Band(0, 0);
    EXPECT_NEAR(got.red(), want.red(), 12);
    EXPECT_NEAR(got.green(), want.green(), 12);
    EXPECT_NEAR(got.blue(), want.blue(), 12);
  }
}

TEST_F(PrintCommand, AFileThatCannotBeWrittenSaysSo) {
  ui.ExpectPrint(true, {1, 0, 0, dir.filePath("no such folder/grid.pdf")});
  ui.ExpectMessage(
      "Printing could not start: the printer is not available or the file cannot be written.  Nothing was printed.");
  Tovrin::instance().FilePrint();
  EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);
  EXPECT_FALSE(G::Printing);
}

TEST_F(PrintCommand, EveryPagesHeaderIsInTheSameFont) {
  // The painter lives from page to page: a label must not leave its face for the next header.
  ui.ExpectPrint(true, {1, 0, 0, Pdf("fonts.pdf")});
  Tovrin::instance().FilePrint();
  const std::string first = FontsOfPage(Pdf("fonts.pdf"), 1);
  ASSERT_NE(first.find(", "), std::string::npos) << "the header's own face and the labels': " << first;
  for (int n = 2; n <= 4; ++n)
    EXPECT_EQ(FontsOfPage(Pdf("fonts.pdf"), n), first) << "page " << n;
}

TEST_F(PrintCommand, TheDateEndsBeforeTheNumberBox) {
  // Letter at 72 dpi with 18-point margins: the box covers the header's last 36 points, from
  // 558 points on the paper. Short dates of several locales, and one no size can fit.
  constexpr double kBoxLeft = 18 + 576 - 36;
  const QDate day(2026, 12, 13);
  struct Case { QString date; bool whole; };
  const Case cases[] = {
      {QLocale::c().toString(day, QLocale::ShortFormat), true},
      {QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QLocale::ShortFormat), true},
      {QLocale(QLocale::Hungarian).toString(day, QLocale::ShortFormat), true},
      {QLocale(QLocale::Bulgarian).toString(day, QLocale::ShortFormat), true},
      {"13 December 2026", true},
      {"Wednesday, 13 December 2026 (Gregorian)", false},
  };
  const std::optional<PageGrid> grid = ComputePageGrid(PageGridInputs::FromGlobals());
  ASSERT_TRUE(grid);
  int k = 0;
  for (const Case& c : cases) {
    const QString pdf = Pdf("date") + QString::number(++k) + ".pdf";
    std::unique_ptr<QPrinter> printer = Printers::PrinterFromSettings();
    printer->setOutputFileName(pdf);
    PrintJobInputs in;
    in.grid = *grid;
    in.page_w = G::page_w;
    in.page_h = G::page_h;
    in.page_vrez = G::page_vrez;
    in.header = in.arrows = true;
    in.composition = &G::map;
    in.mapFileName = "Bands.jpg";
    in.docFileName = "Untitled";
    in.dateText = c.date;
    PrinterSurface surface(*printer, G::page_hrez, G::page_vrez);
    ASSERT_TRUE(RunPrintJob(in, surface).begun) << c.date.toStdString();

    const std::vector<Word> words = WordsOfPage1(pdf);
    // The date's line: the words from "Date:" on, on its baseline in the band's upper half.
    double yMax = -1;
    QStringList line;
    for (const Word& w : words) {
      if (w.text == "Date:") yMax = w.yMax;
      if (yMax >= 0 && std::abs(w.yMax - yMax) < 2 && w.xMin < kBoxLeft) {
        line << w.text;
        EXPECT_LE(w.xMax, kBoxLeft) << c.date.toStdString() << ": \"" << w.text.toStdString() << "\" runs under the box";
      }
      if (w.text == "Page" || w.text == "of") EXPECT_LE(w.xMax, kBoxLeft) << c.date.toStdString();
    }
    ASSERT_GE(yMax, 0) << c.date.toStdString() << ": no date line";
    const QString shown = line.join(' ');
    if (c.whole) EXPECT_EQ(shown.toStdString(), ("Date: " + c.date).toStdString()) << "made smaller, never cut";
    else EXPECT_TRUE(shown.startsWith("Date: Wednesday") && shown.endsWith(QChar(0x2026))) << shown.toStdString();
  }
}
