// The print job over pages as pictures: which pages, in what order, cut from where, and
// when the job begins, turns the page and ends.
#include <gtest/gtest.h>
#include <functional>
#include <sys/mman.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/Headroom.h"
#include "platform/PictureKit.h"
#include "printing/PageGrid.h"
#include "printing/PrintJob.h"
#include "state/Global_vars.h"
#include "support/ChildProcess.h"
#include "support/ProcessMemory.h"

namespace G = Global_vars;

namespace {

// A chart in blocks of 100 pixels, each block its own colour.
QRgb Block(int x, int y) { return qRgb((x / 100) * 9 % 256, (y / 100) * 9 % 256, 77); }

QImage BlockChart(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = Block(x, y);
  }
  return img;
}

// Letter at 72 dpi, 10 % overlap, a 150-dpi chart: tiles of 1200 x 1500 with an overlap of 120.
PrintJobInputs Job(const QImage& chart, int width = 2280, bool decorations = true, int height = 2880) {
  PageGridInputs g;
  g.page_w = 576;
  g.page_h = 756;
  g.page_hrez = g.page_vrez = 72;
  g.MapRez = 150;
  g.TileHeader = decorations;
  g.TileOverlap = 10;
  g.PrintAreaLeft = 1000;
  g.PrintAreaTop = 500;
  g.PrintAreaWidth = width;
  g.PrintAreaHeight = height;
  PrintJobInputs in;
  in.grid = *ComputePageGrid(g);
  in.page_w = 576;
  in.page_h = 756;
  in.page_vrez = 72;
  in.header = in.arrows = decorations;
  in.copies = 1;
  in.first = 1;
  in.last = in.grid.Pages();
  in.composition = &chart;
  in.mapFileName = "Blocks.jpg";
  in.docFileName = "Untitled";
  in.dateText = "1/2/26";
  return in;
}

std::vector<int> Numbers(const PrintJobResult& r) {
  std::vector<int> n;
  for (const auto& p : r.pages) n.push_back(p.n);
  return n;
}

}  // namespace

TEST(PrintJob, EachPageItsTileBelowTheHeader) {
  const QImage chart = BlockChart(3600, 3600);
  ImagePages pages(576, 756);
  const PrintJobResult r = RunPrintJob(Job(chart), pages);
  ASSERT_EQ(r.pages.size(), 4u);
  const QPoint corners[] = {{1000, 500}, {2080, 500}, {1000, 1880}, {2080, 1880}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.pages[i].source, QRect(corners[i], QSize(1200, 1500))) << i;
    EXPECT_EQ(r.pages[i].target, QRect(0, 36, 576, 720)) << i;
    // The middle of the tile: chart (left + 600, top + 750) lands at page (288, 396).
    EXPECT_EQ(pages.pages[i].pixel(288, 396), Block(corners[i].x() + 600, corners[i].y() + 750)) << i;
  }
  EXPECT_EQ(pages.events, QStringList({"begin", "new page", "new page", "new page", "end"}));
  EXPECT_EQ(G::PrintLeft, 2080) << "the last cell visited";
  EXPECT_EQ(G::PrintTop, 1880);
}

TEST(PrintJob, TheLastColumnIsClippedAtTheGridAndPastTheChartIsWhite) {
  const QImage chart = BlockChart(3300, 3600);  // ends inside the third column's tile
  ImagePages pages(576, 756);
  const PrintJobResult r = RunPrintJob(Job(chart, 2500), pages);
  ASSERT_EQ(r.pages.size(), 6u);
  EXPECT_EQ(r.pages[2].source, QRect(3160, 500, 340, 1500));
  EXPECT_EQ(r.pages[2].target, QRect(0, 36, 163, 720));
  const QImage& third = pages.pages[2];
  // 140 chart pixels left of the chart's edge at 3300 print 67 dots wide, at the same scale.
  EXPECT_EQ(third.pixel(30, 400), Block(3250, 1250)) << "chart";
  EXPECT_EQ(third.pixel(100, 400), qRgb(255, 255, 255)) << "past the chart's edge";
  EXPECT_EQ(third.pixel(300, 400), qRgb(255, 255, 255)) << "past the grid";
}

// Four columns and three rows, the last of each cut short by the grid (340 chart pixels wide,
// 260 high), and a chart that ends inside both (140 pixels into the last column, 100 into the
// last row): each page's tile from its own corner, as wide and as high as its column and row
// leave, white past the chart's edge and past the grid, and an arrow on each side that has a
// neighbour page.
TEST(PrintJob, EachPageOfAGridCutAtTheChartsEdges) {
  const QImage chart = BlockChart(4380, 3360);
  ImagePages pages(576, 756);
  const PrintJobResult r = RunPrintJob(Job(chart, 3580, true, 3020), pages);
  ASSERT_EQ(r.pages.size(), 12u);
  const int lefts[] = {1000, 2080, 3160, 4240}, tops[] = {500, 1880, 3260};
  const int widths[] = {1200, 1200, 1200, 340}, heights[] = {1500, 1500, 260};
  const int dotsWide[] = {576, 576, 576, 163}, dotsHigh[] = {720, 720, 124};  // cut, not rounded
  const QRgb white = qRgb(255, 255, 255), arrow = qRgb(220, 220, 255);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) {
      const int i = row * 4 + column;
      SCOPED_TRACE(testing::Message() << "page " << i + 1 << ", row " << row << ", column " << column);
      EXPECT_EQ(r.pages[size_t(i)].n, i + 1);
      EXPECT_EQ(r.pages[size_t(i)].source, QRect(lefts[column], tops[row], widths[column], heights[row]));
      EXPECT_EQ(r.pages[size_t(i)].target, QRect(0, 36, dotsWide[column], dotsHigh[row]));
      const QImage& page = pages.pages[size_t(i)];
      // 40 dots into the tile are 83 chart pixels from its corner, at every page's scale.
      EXPECT_EQ(page.pixel(40, 36 + 40), Block(lefts[column] + 83, tops[row] + 83));
      if (column == 3) {
        EXPECT_EQ(page.pixel(100, 36 + 40), white) << "past the chart's right edge";
        EXPECT_EQ(page.pixel(300, 36 + 40), white) << "past the grid's right edge";
      }
      if (row == 2) {
        EXPECT_EQ(page.pixel(40, 36 + 90), white) << "past the chart's bottom edge";
        EXPECT_EQ(page.pixel(40, 36 + 200), white) << "past the grid's bottom edge";
      }
      // Inside each arrow, clear of its outline and its label.
      EXPECT_EQ(page.pixel(306, 64) == arrow, row > 0) << "the arrow up";
      EXPECT_EQ(page.pixel(566, 424) == arrow, column < 3) << "the arrow right";
      EXPECT_EQ(page.pixel(260, 746) == arrow, row < 2) << "the arrow down";
      EXPECT_EQ(page.pixel(10, 368) == arrow, column > 0) << "the arrow left";
    }
  EXPECT_EQ(G::PrintLeft, 4240);
  EXPECT_EQ(G::PrintTop, 3260);
}

TEST(PrintJob, PageRangeAndCopies) {
  const QImage chart = BlockChart(3600, 3600);
  struct Case {
    const char* what;
    int copies, first, last;
    std::vector<int> printed;
    QStringList events;
  } cases[] = {
      {"range 2 to 3, two copies, collated", 2, 2, 3, {2, 3, 2, 3}, {"begin", "new page", "new page", "new page", "end"}},
      {"a last page past the grid", 1, 3, 9999, {3, 4}, {"begin", "new page", "end"}},
      {"first page past the grid", 1, 5, 9999, {}, {}},
      {"last below first", 1, 3, 2, {}, {}},
      {"no copies", 0, 1, 4, {}, {}},
  };
  for (const Case& c : cases) {
    PrintJobInputs in = Job(chart);
    in.copies = c.copies;
    in.first = c.first;
    in.last = c.last;
    ImagePages pages(576, 756);
    const PrintJobResult r = RunPrintJob(in, pages);
    EXPECT_EQ(Numbers(r), c.printed) << c.what;
    EXPECT_EQ(pages.events, c.events) << c.what;
    EXPECT_EQ(r.begun, !c.printed.empty()) << c.what;
  }
}

TEST(PrintJob, ASurfaceThatCannotBeginPrintsNothing) {
  const QImage chart = BlockChart(3600, 3600);
  ImagePages pages(576, 756);
  pages.failBegin = true;
  const PrintJobResult r = RunPrintJob(Job(chart), pages);
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(r.pages.empty());
  EXPECT_TRUE(pages.pages.empty());
}

// The printer's writer that runs out of memory (Qt's PDF writer throws when a page's buffers
// cannot grow) ends the job there, inside it: the surface is abandoned rather than ended by a
// destructor while the failure unwinds, the headroom is let go for the message, and the result
// says so.
TEST(PrintJob, ASurfaceThatRunsOutOfMemoryIsAbandonedWithinTheJob) {
  const QImage chart = BlockChart(3600, 3600);
  ImagePages pages(576, 756);
  pages.failNewPage = 2;
  Headroom::Hold();
  PrintJobResult r;
  EXPECT_NO_THROW(r = RunPrintJob(Job(chart), pages));
  EXPECT_TRUE(r.outOfMemory);
  EXPECT_EQ(Numbers(r), (std::vector<int>{1, 2}));
  EXPECT_EQ(pages.events, (QStringList{"begin", "new page", "abandon"}));
  EXPECT_FALSE(Headroom::Held()) << "let go for the engine's end and the message";
  Headroom::Hold();
}

TEST(PrintJob, WithoutHeadersOrArrowsTheTileFillsThePage) {
  const QImage chart = BlockChart(3600, 3600);
  ImagePages pages(576, 756);
  const PrintJobResult r = RunPrintJob(Job(chart, 2280, false), pages);
  ASSERT_FALSE(r.pages.empty());
  EXPECT_EQ(r.pages[0].source.height(), 1575);
  EXPECT_EQ(r.pages[0].target, QRect(0, 0, 576, 756));
  EXPECT_EQ(pages.pages[0].pixel(570, 5), Block(1000 + 570 * 1200 / 576, 500 + 5 * 1575 / 756)) << "no box";
}

TEST(PrintJob, DecorationsOnThePage) {
  const QImage chart = BlockChart(3600, 3600);
  ImagePages pages(576, 756);
  RunPrintJob(Job(chart), pages);
  const QImage& first = pages.pages[0];
  EXPECT_EQ(first.pixel(565, 12), qRgb(0, 0, 0)) << "the number box";
  EXPECT_EQ(first.pixel(566, 424), qRgb(220, 220, 255)) << "the arrow to page 2";
  EXPECT_EQ(first.pixel(200, 0), qRgb(0, 0, 0)) << "the header frame";
  EXPECT_EQ(first.pixel(300, 20), qRgb(255, 255, 255)) << "the header band is blank paper";
}

// Runs the current case again in a child under a limit on its address space, as a user's
// ulimit -v would have it, and expects it to pass there.
void RunUnderALimitInAChild(const char* childVar) {
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  StartUnderAddressSpaceLimit(child);
  ASSERT_TRUE(RunCaseAsChild(childVar, QStringLiteral("%1.%2").arg(info.test_suite_name(), info.name()), child,
                             UnderMemoryLimit()));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

// Under a limit on the address space, a PDF job that runs out of memory at a page's write gives
// back all it took, so that the next print has the room the first had: Qt's writer never frees
// what it held when a failure passes through it, so the job stops before it (run in a child,
// the limit being the whole process's).
TEST(PrintJob, AJobThatRunsOutAtAPageGivesBackWhatItTook) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in builds without the sanitizers: under AddressSanitizer an allocation that fails ends "
                  "the process";
#endif
  constexpr char kChildVar[] = "TOVRIN_PRINT_GIVES_BACK_CHILD";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    RunUnderALimitInAChild(kChildVar);
    return;
  }
  const QImage chart = BlockChart(3600, 3600);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto print = [&](const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    PrinterSurface surface(printer, 72, 72);
    return RunPrintJob(Job(chart), surface);
  };
  ASSERT_EQ(print("Whole.pdf").pages.size(), 4u) << "without a limit";  // Qt's first-time room
  // Room for a page's tile, not for the writer's buffers that write it out.
  const AddressSpaceLimit limit(24 << 20);
  ASSERT_TRUE(limit.ok);
  for (int round = 0; round < 2; ++round) {
    const qint64 before = StatusBytes("VmSize");
    const PrintJobResult r = print(QStringLiteral("Cut%1.pdf").arg(round));
    EXPECT_TRUE(r.outOfMemory) << "round " << round;
    EXPECT_EQ(Numbers(r), std::vector<int>{1}) << "round " << round;
    EXPECT_LE(StatusBytes("VmSize") - before, qint64(1) << 20) << "round " << round << ": what it took stays held";
  }
}

// Picture memory kept idle for the next picture (a ring mask made for rings whose colours could not
// be had leaves such a block) is address space a page's write can have: the job prints where it
// would fit with that memory given back, rather than stop at its first page (run in a child).
TEST(PrintJob, AJobHasTheRoomOfIdlePictureMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in builds without the sanitizers: under AddressSanitizer an allocation that fails ends "
                  "the process";
#endif
  constexpr char kChildVar[] = "TOVRIN_PRINT_IDLE_ROOM_CHILD";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    RunUnderALimitInAChild(kChildVar);
    return;
  }
  const QImage chart = BlockChart(3600, 3600);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto print = [&](const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    PrinterSurface surface(printer, 72, 72);
    return RunPrintJob(Job(chart), surface);
  };
  ASSERT_EQ(print("Whole.pdf").pages.size(), 4u) << "without a limit";  // Qt's first-time room
  MakeHelpersFirst();
  { const QImage gone = PictureKit::NewPicture(4096, 4096); }
  ASSERT_GE(PictureKit::IdleMemory(), qsizetype(64) << 20);
  // Room for a page's tile, not for the writer's buffers, but for the idle memory.
  const AddressSpaceLimit limit(24 << 20);
  ASSERT_TRUE(limit.ok);
  const PrintJobResult r = print("Idle.pdf");
  EXPECT_FALSE(r.outOfMemory);
  EXPECT_EQ(Numbers(r), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(QFile::exists(dir.filePath("Idle.pdf")));
}

// Where a page's write does not fit, the job asks for the room it was given to give (the ring
// overlay behind the composition) before it refuses, and prints; with nothing to give it stops
// at its first page and gives back all it took (run in a child).
TEST(PrintJob, AJobAsksForTheRoomItWasGivenBeforeItRefuses) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in builds without the sanitizers: under AddressSanitizer an allocation that fails ends "
                  "the process";
#endif
  constexpr char kChildVar[] = "TOVRIN_PRINT_ROOM_GIVEN_CHILD";
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    RunUnderALimitInAChild(kChildVar);
    return;
  }
  const QImage chart = BlockChart(3600, 3600);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto print = [&](const QString& name, std::function<bool()> give) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    PrinterSurface surface(printer, 72, 72);
    surface.roomToGive = std::move(give);
    return RunPrintJob(Job(chart), surface);
  };
  ASSERT_EQ(print("Whole.pdf", {}).pages.size(), 4u) << "without a limit";  // Qt's first-time room
  MakeHelpersFirst();
  for (const bool gives : {true, false}) {
    SCOPED_TRACE(gives ? "room to give" : "none");
    // What the job may give: a block of memory of its own, like the ring overlay.
    void* overlay = mmap(nullptr, size_t(64) << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(overlay, MAP_FAILED);
    int asked = 0;
    const auto give = [&] {
      ++asked;
      if (!gives || !overlay) return false;
      munmap(overlay, size_t(64) << 20);
      overlay = nullptr;
      return true;
    };
    PrintJobResult r;
    {
      // Room for a page's tile, not for the writer's buffers, but for what may be given.
      const AddressSpaceLimit limit(24 << 20);
      ASSERT_TRUE(limit.ok);
      r = print(gives ? "Given.pdf" : "Refused.pdf", give);
    }
    EXPECT_GE(asked, 1) << "asked before it refused";
    EXPECT_EQ(r.outOfMemory, !gives);
    if (gives) EXPECT_EQ(Numbers(r), (std::vector<int>{1, 2, 3, 4}));
    if (overlay) munmap(overlay, size_t(64) << 20);
  }
}
