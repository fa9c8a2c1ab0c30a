// The memory of a big chart: given back once the demo plan replaces it; a plan or chart opened over
// the chart before wherever a fresh start opens it; and when the memory for a chart or a zoom step
// cannot be had, a message naming the picture's size, with the plan, the chart and the view kept as
// they were and shown at once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/mman.h>
#if defined(__GLIBC__)
#endif

#include "canvas/ImageView.h"
#include "support/ScriptedUi.h"
#include "mainwindow/MainWindow.h"
#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "platform/CustomScrollBar.h"
#include "platform/PictureKit.h"
#include "printing/PrintRig.h"
#include "printing/Printers.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"
#include "support/ProcessMemory.h"

using namespace Global_vars;
using namespace doctest;

namespace {

constexpr char kChildVar[] = "TOVRIN_CHART_MEMORY_CHILD";
constexpr qint64 kMiB = qint64(1) << 20;

// The demo plan naming another chart.
QString PlanNaming(const DemoPlanFolder& folder, const QString& chart) {
  QStringList lines = ReadDoc(folder.plan);
  for (QString& l : lines)
    if (l.startsWith("<MapFilePath>")) l = "<MapFilePath>\t" + chart;
  const QString path = folder.Path("Other.tvr");
  WriteDoc(path, lines);
  return path;
}

// What the user has and sees: the plan, the chart, the zoom and the view of it.
struct Seen {
  QString chart, document, title, label;
  std::vector<int> landouts;
  int turnpoints = 0, waypoints = 0;
  double zoom = 0;
  QSize composed;
  QPoint offsets, bars, barMaxima;
  bool operator==(const Seen&) const = default;
};
Seen Look() {
  MainWindow& mw = MainWindow::instance();
  ImageView& view = *mw.ImageView1;
  return {MapFilePath, DocFileName, mw.windowTitle(), mw.View->text(), landouts, turnpoints.RowCount(),
          Waypoints.RowCount(), scale_factor, MapScaled.size(), {view.mXOffset, view.mYOffset},
          {mw.HorzScrollBar->value(), mw.VertScrollBar->value()},
          {mw.HorzScrollBar->maximum(), mw.VertScrollBar->maximum()}};
}
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.chart.toStdString() << " " << s.document.toStdString() << " " << s.label.toStdString() << " "
            << s.landouts.size() / 3 << "/" << s.turnpoints << "/" << s.waypoints << " zoom " << s.zoom << " "
            << s.composed.width() << "x" << s.composed.height() << " at " << s.offsets.x() << "," << s.offsets.y()
            << " bars " << s.bars.x() << "," << s.bars.y() << " of " << s.barMaxima.x() << "," << s.barMaxima.y();
}

// The canvas on screen shows the composition at its offsets (not a white canvas).
void ExpectCanvasShowsComposition() {
  ImageView& view = *MainWindow::instance().ImageView1;
  const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int sx = Numbers::CInt(view.mXOffset * scale_factor), sy = Numbers::CInt(view.mYOffset * scale_factor);
  ASSERT_FALSE(MapScaled.isNull());
  int inside = 0, same = 0, white = 0;
  for (int i = 0; i < 20; ++i) {
    const QPoint p(20 + i * 37, 15 + i * 29);
    if (!MapScaled.rect().contains(p + QPoint(sx, sy))) continue;  // a small composition's white margin
    ++inside;
    same += shown.pixel(p) == MapScaled.pixel(p + QPoint(sx, sy));
    white += shown.pixel(p) == qRgb(255, 255, 255);
  }
  EXPECT_GE(inside, 8);
  EXPECT_EQ(same, inside);
  EXPECT_LT(white, inside);
}

// Runs the case under way again as a child with var set, started under a limit on its address
// space (which the case narrows) with the memory settings such a child needs, and expects it to
// end well, having printed done.
void RunThisCaseAsChild(const char* var, const char* done) {
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  StartUnderAddressSpaceLimit(child);
  ASSERT_TRUE(RunCaseAsChild(var, QStringLiteral("%1.%2").arg(info.test_suite_name(), info.name()), child,
                             UnderMemoryLimit()));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains(QString::fromLatin1(done))) << out.toStdString();
}

// Five landouts over a 4000 x 3000 chart, placed so that altitude rings of 14,000 feet cover all
// of it.
void SpreadLandouts() {
  for (const QPoint p : {QPoint(400, 350), QPoint(3650, 420), QPoint(2050, 1530), QPoint(520, 2610),
                         QPoint(3480, 2720)})
    landouts.insert(landouts.end(), {p.x(), p.y(), 120});
}

// Each landout's mark is on the composition where its rings are not: pixels around it differ
// from the chart's.
void ExpectLandoutsMarked() {
  const double sf = scale_factor;
  const int r = Numbers::CInt(20 * sf);
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    const int cx = Numbers::CInt(landouts[i] * sf), cy = Numbers::CInt(landouts[i + 1] * sf);
    int marked = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) marked += MapScaled.pixel(x, y) != MapBuffer.pixel(x, y);
    EXPECT_GE(marked, r * r) << "landout " << i / 3 << " at " << sf;
  }
}

// What the pilot is told when the rings over all of a 4000 x 3000 chart give way.
QString RingsGaveWay() {
  return QString::fromUtf8("There is not enough memory to draw the rings: their picture would be 4000 × 3000 pixels.  "
                           "The landouts are shown without their rings.");
}

// A zoom step refused, and the one shown instead.
QString StepRefused(int percent, QSize size, int shown) {
  return QString::fromUtf8("There is not enough memory to show the map at %1%: its picture would be %2 × %3 pixels.  "
                           "The map is shown at %4% instead.")
      .arg(percent)
      .arg(size.width())
      .arg(size.height())
      .arg(shown);
}

// A page setup (Letter, at 72 dots per inch) and a print area of 400 x 400 chart pixels about
// (2050, 1530), printed to pdf and that file removed again; the printers are PDF writers.
void PrintOnce(const QString& pdf) {
  auto p = Printers::NewPrinter();
  PickLetter18(*p);
  Settings = PageSetupData::fromPrinter(*p).toBytes();
  Printer_Set = true;
  Printers::PageSetupFromSettings();
  PageScale = 4.0;  // a page's tile of 400 x 500 chart pixels: a small job
  TileHeader = TileArrows = false;
  PrintAreaLeft = 1850;
  PrintAreaTop = 1330;
  PrintAreaWidth = 400;
  PrintAreaHeight = 400;
  {
    ScriptedUi ui;
    ui.ExpectPrint(true, {1, 0, 0, pdf});
    Tovrin::instance().FilePrint();
  }
  ASSERT_TRUE(QFile::exists(pdf));
  QFile::remove(pdf);
}

constexpr qint64 kChart = qint64(4000) * 3000 * 4;  // a 4000 x 3000 chart's picture

// In the child: a 4000 x 3000 chart whose altitude rings cover all of it (48 MB of colours, 12 MB
// of mask), shown at 100 % with them after a first time through every zoom step and a print
// (what a first time makes: Qt's threads, the fonts); the picture kit's helpers made.
void ChartWithRingsOverAll(const ChartFolder& folder, const QString& pdf) {
  ASSERT_TRUE(OpenDemoChart(BandedChart(folder, 4000, 3000)));
  RingAlt_Max = 14000;
  SpreadLandouts();
  MainWindow& mw = MainWindow::instance();
  mw.ImageView1->DrawRing();
  ASSERT_EQ(q.size(), QSize(4000, 3000));
  for (const double zoom : {1.0, 0.75, 0.5, 1.0}) mw.ScaleTo(zoom);
  PrintOnce(pdf);
  ASSERT_EQ(MapScaled.size(), QSize(4000, 3000));
  ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
  MakeHelpersFirst();
  PictureKit::WaitForReleases();
}

// The address space limited to bytes past what it held with the chart shown at 100 % with its
// rings (at100), or to what it holds now where that is more. Below what a process holds, a limit
// refuses even a mapping put in the place of another, which AddressSanitizer makes of its shadow
// whenever a big block goes back, and which it cannot do without.
struct RoomPast100 : PictureRoom {
  RoomPast100(qint64 at100, qint64 bytes)
      : PictureRoom(std::max<qint64>(0, (PictureKit::WaitForReleases(), at100 + bytes - StatusBytes("VmSize")))) {}
};

// The tables of the children run one row per case, each case a child of its own that ctest runs
// beside the others; the rows are named in the order of each table.
struct Row {
  int index;
  const char* name;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
class RingsGiveWayToTheMap : public ::testing::TestWithParam<Row> {};
class RingsGiveWayToAZoomStep : public ::testing::TestWithParam<Row> {};
class RefusedRings : public ::testing::TestWithParam<Row> {};
class OverAPlanOnABigChart : public ::testing::TestWithParam<Row> {};
class InTheRoomOfAFreshStart : public ::testing::TestWithParam<Row> {};
class RefusedOverThePlan : public ::testing::TestWithParam<Row> {};
class ZoomStepsInTheRoomBefore : public ::testing::TestWithParam<Row> {};
const Row kFirstOrAfterAPrint[] = {{0, "TheFirstTime"}, {1, "AfterAPrint"}};
const Row kZoomTables[] = {{0, "NoSmallStepToFallBackTo"}, {1, "TheProgramsZoomSteps"}};
const Row kZoomWays[] = {{0, "ZoomOutFrom100"}, {1, "ZoomInFrom50"}};
const Row kRingsRefused[] = {{0, "TheMask"}, {1, "TheColours"}};
const Row kOverAPlan[] = {{0, "OpenThePlanAgain"}, {1, "ReplaceMapWithItsChart"}, {2, "LoadItsChartAsANewMap"}};
const Row kRefusals[] = {{0, "NewMapOfAChartWithADamagedWorldFile"},
                         {1, "ReplaceMapByAChartWithADamagedWorldFile"},
                         {2, "NewMapOfAChartTooBig"},
                         {3, "ReplaceMapByAChartTooBig"},
                         {4, "OpenOfAPlanOnAChartTooBig"},
                         {5, "NewMapOfAChartTooBigTheFileOfTheChartBeforeGone"},
                         {6, "NewMapOfAChartTooBigTheChartBeforeTooBigToReadAgain"}};

// The ring layer's hint, with the rings and without them.
constexpr char kAltitudeHint[] = "Click the cursor on the map to place a landout point that creates Altitude rings.";
constexpr char kNoRingsHint[] =
    "There is not enough memory to draw the rings: a landout placed on the map shows only its mark.";

}  // namespace

// A 6000 x 5000 chart seen at 100 % and at 50 %: once the demo plan replaces it, the memory its
// pictures took has gone back. The tolerance, 24 MB (a fifth of the chart's picture), leaves room
// for what the program keeps from the first time it did something (fonts, caches, the helper
// threads' stacks); one of the chart's pictures kept would pass it five times over.
TEST(MemoryGivenBack, ABigChartSeenAtTwoZoomsLeavesNothingIdleOnceTheDemoPlanIsOpen) {
  DemoPlanFolder folder;
  const QString big = BandedChart(folder, 6000, 5000);
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  ASSERT_EQ(MapFileName, "Monterey_Bay.jpg");
  MainWindow& mw = MainWindow::instance();
  const qint64 start = SettledResident();
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(big);
    Tovrin::instance().FileNew();
  }
  ASSERT_EQ(map.size(), QSize(6000, 5000));
  mw.ScaleTo(1.0);
  EXPECT_EQ(MapScaled.size(), QSize(6000, 5000));
  mw.ScaleTo(0.5);
  EXPECT_EQ(MapScaled.size(), QSize(3000, 2500));
  EXPECT_EQ(PictureKit::IdleMemory(), 0) << "a zoom step gives back what it did not reuse";
  const qint64 big50 = SettledResident();
  EXPECT_GT(big50 - start, 120 * kMiB) << "the big chart's picture is resident";
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.plan);
    Tovrin::instance().FileOpen();
  }
  ASSERT_EQ(MapFileName, "Monterey_Bay.jpg");
  EXPECT_EQ(PictureKit::IdleMemory(), 0);
  const qint64 end = SettledResident();
  EXPECT_LT(end - start, 24 * kMiB) << "from " << start / kMiB << " MB to " << big50 / kMiB << " MB and back to "
                                    << end / kMiB << " MB";
}

// The demo plan handed over at the start, its chart's picture refused (no fresh memory for big
// pictures): the refusal is the only message. The start-up picture stays in the chart's place,
// composed at the canvas's first paint, under the refusal, and at no zoom it fits: it is no map,
// and no zoom of it is told.
TEST(OutOfMemory, APlanRefusedAtTheStartIsTheOnlyMessage) {
  DemoPlanFolder folder;
  MainWindow::instance().resize(1400, 1000);  // a start-up picture big enough to be refused
  PictureKit::PretendMemoryLimit(0);
  ScriptedUi ui;
  ui.ExpectMessage(QString::fromUtf8("The map “Monterey_Bay.jpg” cannot be opened: there is not enough memory for its "
                                     "picture of 2094 × 1961 pixels (16 MB).  The document was not opened."));
  Tovrin::instance().Open();
  ASSERT_GE(qsizetype(W) * H * 4, qsizetype(4) << 20);
  Tovrin::instance().OpenDocument(folder.plan);
  EXPECT_TRUE(MapFileName.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([] { return !Scale_Changed; }, 30000)) << "the canvas was painted";
  Ui::ShowHeldMessages();
  EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join('\n').toStdString();
}

// In a child under a limit on its address space that leaves no room for a 6000 x 5000 picture,
// Load New Map and Open of a plan on that chart each say so, and the demo plan stays on screen.
TEST(OutOfMemory, AChartWhosePictureCannotBeHadIsRefusedAndThePlanKept) {
  if (!qEnvironmentVariableIsSet(kChildVar)) return RunThisCaseAsChild(kChildVar, "REFUSED BOTH, PLAN KEPT");
  DemoPlanFolder folder;
  const QString big = BandedChart(folder, 6000, 5000);
  const QString other = PlanNaming(folder, big);
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  ASSERT_FALSE(Changed());
  const Seen before = Look();
  QStringList messages;
  {
    MakeHelpersFirst();
    const PictureRoom limit(48 * kMiB);
    ASSERT_TRUE(limit.ok);
    void* probe = mmap(nullptr, size_t(128 * kMiB), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_EQ(probe, MAP_FAILED) << "the limit holds";
    {
      ScriptedUi ui;
      ui.ExpectOpenFile(big).ExpectMessage();
      Tovrin::instance().FileNew();
      messages << ui.messages;
    }
    {
      ScriptedUi ui;
      ui.ExpectOpenFile(other).ExpectMessage();
      Tovrin::instance().FileOpen();
      messages << ui.messages;
    }
  }
  ASSERT_EQ(messages.size(), 2);
  for (const QString& m : messages) {
    EXPECT_TRUE(m.startsWith(QString::fromUtf8("The map “Big.jpg” cannot be opened: there is not enough memory for its "
                                               "picture of 6000 × 5000 pixels (114 MB).")))
        << m.toStdString();
  }
  EXPECT_TRUE(messages[0].endsWith("  The map was not loaded.")) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].endsWith("  The document was not opened.")) << messages[1].toStdString();
  EXPECT_EQ(Look(), before);
  EXPECT_FALSE(Changed());
  ExpectCanvasShowsComposition();
  // And it goes on: the same chart opens once the memory is there.
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(big);
    Tovrin::instance().FileNew();
  }
  EXPECT_EQ(map.size(), QSize(6000, 5000));
  if (!HasFailure()) std::printf("REFUSED BOTH, PLAN KEPT\n");
  std::fflush(stdout);
}

// In a child under a limit on its address space that leaves room for the pictures of a zoom
// step only once the step before has given back its own (the composition at 100 % idle, the
// scaled chart of 50 % still being freed on a helper thread), every step out from 100 % and back
// reaches the zoom asked, without a word, time after time: the first time through, and after a
// print (whose job has the C library keep its blocks otherwise while it runs).
TEST_P(ZoomStepsInTheRoomBefore, AreMade) {
  constexpr char kZoomVar[] = "TOVRIN_ZOOM_MEMORY_CHILD";
  if (!qEnvironmentVariableIsSet(kZoomVar)) return RunThisCaseAsChild(kZoomVar, "EVERY STEP MADE");
  ChartFolder folder;
  const QString big = BandedChart(folder, 4000, 3000);  // 48 MB a picture at 100 %, 12 MB at 50 %
  ASSERT_TRUE(OpenDemoChart(big));
  ASSERT_EQ(map.size(), QSize(4000, 3000));
  MainWindow& mw = MainWindow::instance();
  const std::vector<std::pair<double, QSize>> steps = {
      {1.0, {4000, 3000}}, {0.75, {3000, 2250}}, {0.5, {2000, 1500}}, {1.0, {4000, 3000}}};
  for (const auto& [zoom, size] : steps) mw.ScaleTo(zoom);  // once without a limit: what a first time makes
  if (GetParam().index == 1) {
    const PdfPrinters printers;  // and a print, whose job leaves the memory as it found it
    PrintOnce(folder.Path("Printed.pdf"));
  }
  ASSERT_EQ(MapScaled.size(), QSize(4000, 3000));
  // Less room than the scaled chart of 50 %: each step fits only in what the one before held.
  MakeHelpersFirst();
  const PictureRoom limit(8 * kMiB);
  ASSERT_TRUE(limit.ok);
  QStringList messages;
  for (int round = 0; round < 6 && !HasFailure(); ++round) {
    for (const auto& [zoom, size] : steps) {
      ScriptedUi ui;
      mw.ScaleTo(zoom);
      messages << ui.messages;
      EXPECT_EQ(scale_factor, zoom) << "round " << round;
      EXPECT_EQ(MapScaled.size(), size) << "round " << round << " at " << zoom;
    }
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  if (!HasFailure()) std::printf("EVERY STEP MADE\n");
  std::fflush(stdout);
}

// In a child whose address space has room for a big chart with rings over all of it, but then
// for no view of it at the plan's own zoom, nor for one with the rings let go: opening the plan
// shows the map at its own zoom, the rings give way to it (said once, the landouts keeping their
// marks), and the zoom steps after it are made. So also where a small step would hold the view
// beside the rings: a plan just opened has no way in or out to look along.
TEST_P(RingsGiveWayToTheMap, ThatLeaveNoRoomForAnyView) {
  constexpr char kRingsVar[] = "TOVRIN_RINGS_GIVE_WAY_CHILD";
  if (!qEnvironmentVariableIsSet(kRingsVar)) return RunThisCaseAsChild(kRingsVar, "THE MAP CAME FIRST");
  ChartFolder folder;
  const QString big = BandedChart(folder, 4000, 3000);  // 48 MB a picture at 100 %
  ASSERT_TRUE(OpenDemoChart(big));
  const std::vector<double> programs = ZoomLevel;
  // Landouts over the whole chart, rings far out: the overlay covers the chart (48 MB, 12 MB of
  // mask).
  RingAlt_Max = 14000;
  SpreadLandouts();
  MainWindow& mw = MainWindow::instance();
  mw.ScaleTo(1.0);
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("Spread.tvr"));
    Tovrin::instance().FileSaveAs();
  }
  const QString plan = folder.Path("Spread.tvr");
  ASSERT_TRUE(QFile::exists(plan));
  const auto open = [&](const QString& path, int messages) {
    ScriptedUi ui;
    ui.ExpectOpenFile(path);
    for (int m = 0; m < messages; ++m) ui.ExpectMessage();
    Tovrin::instance().FileOpen();
    return ui.messages;
  };
  const auto newMap = [&] {
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.chart);
    Tovrin::instance().FileNew();
  };
  const struct {
    const char* what;
    std::vector<double> levels;
  } cases[] = {
      {"no small zoom step to fall back to", {1.0, 0.75}},
      {"the program's zoom steps, 15 % among them", programs},
  };
  ASSERT_EQ(std::size(cases), std::size(kZoomTables));
  {
    const auto& c = cases[GetParam().index];
    SCOPED_TRACE(c.what);
    ZoomLevel = c.levels;
    // Once without a limit, as a first time makes it: the rings and the view both fit.
    ASSERT_TRUE(open(plan, 0).isEmpty());
    ASSERT_EQ(q.size(), QSize(4000, 3000));
    ASSERT_EQ(MapScaled.size(), QSize(4000, 3000));
    newMap();
    PictureKit::GiveBackIdleMemory();

    // Room for the chart (48 MB) and its rings (60 MB) beside what the demo chart holds, but not
    // for a view as well (48 MB at 100 %, 81 MB at 75 %); without the rings the view fits. (Here,
    // from 110 MB to 140 MB the rings are drawn and then find no view beside them; below it they
    // are refused from the start, above it the view fits beside them.)
    QStringList said;
    {
      MakeHelpersFirst();
      const PictureRoom limit(125 * kMiB);
      ASSERT_TRUE(limit.ok);
      said = open(plan, 1);
      EXPECT_EQ(scale_factor, 1.0);
      EXPECT_EQ(MapScaled.size(), QSize(4000, 3000)) << "the map at the plan's own zoom";
      EXPECT_EQ(mw.View->text(), "View: 100%");
      EXPECT_EQ(RingsOnView.Missing(), QSize(4000, 3000)) << "the rings gave way";
      ExpectLandoutsMarked();
      ScriptedUi ui;
      mw.ScaleTo(0.75);
      EXPECT_EQ(MapScaled.size(), QSize(3000, 2250));
      said << ui.messages;
    }
    EXPECT_EQ(said.join('\n').toStdString(), RingsGaveWay().toStdString());
    newMap();
    PictureKit::GiveBackIdleMemory();
  }
  if (!HasFailure()) std::printf("THE MAP CAME FIRST\n");
  std::fflush(stdout);
}

// A zoom step whose pictures cannot get their memory, nor those of the steps past it on the way
// asked, on a plan whose rings hold none to give, says so and shows the zoom before (the factor,
// the read-out, the bars, the offsets and the composition on screen), or, where that cannot be
// had again either, the least zoom step. With the memory there again, the step is made.
TEST(OutOfMemory, AZoomStepWhosePicturesCannotBeHadKeepsTheZoomBefore) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  ASSERT_EQ(scale_factor, 0.5);
  BlankOverlay();  // no rings to give way
  Graphics_Changed = true;
  mw.ImageView1->Refresh(false);
  PictureKit::GiveBackIdleMemory();  // nor the memory they held
  // The demo chart is 2094 x 1961: at 50 % and below its pictures are small, above it they are
  // big and need fresh memory, which none is left for. (A step out from a big one is made in
  // the memory of the one before.)
  struct Case {
    const char* what;
    double from;
    std::function<void()> ask;
    double asked;
    const char* said;
    double shown;  // the zoom on show afterwards
  };
  const Case cases[] = {
      // Past 75 % the way in lies 100 %, which cannot be had either.
      {"Zoom In, from 50 %", 0.5, [] { Global_vars::enlarge(); }, 0.75,
       "There is not enough memory to show the map at 75%: its picture would be 1570 × 1470 pixels.  The view "
       "stays at 50%.",
       0.5},
      {"to 100 % from 50 %", 0.5, [&] { mw.ScaleTo(1.0); }, 1.0,
       "There is not enough memory to show the map at 100%: its picture would be 2094 × 1961 pixels.  The view "
       "stays at 50%.",
       0.5},
      // In from 75 %: its pictures were let go to make those of 100 %, and cannot be had again.
      {"Zoom In, from 75 %", 0.75, [] { Global_vars::enlarge(); }, 1.0,
       "There is not enough memory to show the map at 100%: its picture would be 2094 × 1961 pixels.  The map is "
       "shown at 15% instead.",
       0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mw.ScaleTo(c.from);
    mw.HorzScrollBar->setValue(300);
    mw.VertScrollBar->setValue(200);
    const Seen before = Look();
    ASSERT_EQ(before.zoom, c.from);
    ASSERT_NE(before.offsets, QPoint(0, 0)) << "a view away from the chart's corner";
    PictureKit::PretendMemoryLimit(0);  // no fresh memory for big pictures
    {
      ScriptedUi ui;
      ui.ExpectMessage(QString::fromUtf8(c.said));
      c.ask();
    }
    if (c.shown == c.from) {
      EXPECT_EQ(Look(), before);
    } else {
      const QSize size(Numbers::CInt(2094 * c.shown), Numbers::CInt(1961 * c.shown));
      EXPECT_EQ(scale_factor, c.shown);
      EXPECT_EQ(MapScaled.size(), size);
      EXPECT_EQ(mw.View->text().toStdString(), "View: " + std::to_string(Numbers::CInt(c.shown * 100)) + "%");
      // The bars span the chart at the zoom on show.
      EXPECT_EQ(mw.HorzScrollBar->maximum(), std::max(0, Numbers::CInt(2094 - mw.ImageView1->width() / c.shown)));
      EXPECT_EQ(mw.VertScrollBar->maximum(), std::max(0, Numbers::CInt(1961 - mw.ImageView1->height() / c.shown)));
    }
    EXPECT_FALSE(Scale_Changed);
    EXPECT_TRUE(RingsOnView.Missing().isEmpty());
    ExpectCanvasShowsComposition();
    PictureKit::PretendMemoryLimit(std::nullopt);
    mw.ScaleTo(c.asked);
    EXPECT_EQ(MapScaled.size(), QSize(Numbers::CInt(2094 * c.asked), Numbers::CInt(1961 * c.asked)));
    EXPECT_EQ(mw.View->text().toStdString(), "View: " + std::to_string(Numbers::CInt(c.asked * 100)) + "%");
  }
}

// In a child whose address space has room, beside a 4000 x 3000 chart and rings over all of it,
// for the view at 100 % and at 50 % but not at 75 % (its scaled chart, its composition and its
// resampled rings pass 100 %'s pictures by 37 MB): Zoom Out from 100 % passes 75 % for 50 %, and
// Zoom In from 50 % passes it for 100 %, each with the rings and saying so. With less room, a
// print from 33 % lets the rings give way to the composition at full size: printed without them
// and said so once, the view back at 33 % with its rings drawn again beside it (an export then
// has them), and the memory of the composition at full size given back.
TEST(OutOfMemory, AZoomStepThatDoesNotFitGoesOnToTheNextAndAPrintGoesWithoutTheRings) {
  constexpr char kVar[] = "TOVRIN_ZOOM_ONWARD_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "ON TO THE NEXT, PRINTED");
  ChartFolder folder;
  const QString pdf = folder.Path("Printed.pdf");
  const PdfPrinters printers;
  ChartWithRingsOverAll(folder, pdf);
  if (HasFatalFailure()) return;
  MainWindow& mw = MainWindow::instance();
  const qint64 at100 = (PictureKit::WaitForReleases(), StatusBytes("VmSize"));
  {
    const RoomPast100 limit(at100, kChart / 2);
    ASSERT_TRUE(limit.ok);
    const struct {
      const char* what;
      void (*ask)();
      double shown;
    } steps[] = {
        {"Zoom Out, from 100 %", &Global_vars::reduce, 0.5},
        {"Zoom In, from 50 %", &Global_vars::enlarge, 1.0},
        {"Zoom Out, from 100 % again", &Global_vars::reduce, 0.5},
    };
    // The chart point in the middle of the view, which a zoom keeps there.
    const auto middle = [&] {
      const ImageView& v = *mw.ImageView1;
      return QPointF(v.mXOffset + v.width() / 2.0 / scale_factor, v.mYOffset + v.height() / 2.0 / scale_factor);
    };
    mw.HorzScrollBar->setValue(1500);
    mw.VertScrollBar->setValue(1000);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      const QPointF was = middle();
      ScriptedUi ui;
      ui.ExpectMessage(StepRefused(75, {3000, 2250}, Numbers::CInt(step.shown * 100)));
      step.ask();
      EXPECT_EQ(scale_factor, step.shown);
      EXPECT_NEAR(middle().x(), was.x(), 2);
      EXPECT_NEAR(middle().y(), was.y(), 2);
      EXPECT_EQ(MapScaled.size(), QSize(Numbers::CInt(4000 * step.shown), Numbers::CInt(3000 * step.shown)));
      EXPECT_EQ(q.size(), QSize(4000, 3000)) << "the rings kept";
      EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
    }
  }
  ASSERT_EQ(scale_factor, 0.5);
  mw.ScaleTo(0.33);  // a view that holds less than the room left for the print
  ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
  {
    // Room for the composition at full size without the rings (60 MB less than with them) and a
    // print job (Qt's PDF writer compresses each page through buffers of 16 MB), not with them,
    // nor with the room their mask held kept idle.
    const RoomPast100 limit(at100, -kChart / 3);
    ASSERT_TRUE(limit.ok);
    {
      ScriptedUi ui;
      ui.ExpectPrint(true, {1, 0, 0, pdf})
          .ExpectMessage("There is not enough memory to draw the rings: the pages were printed without them, with "
                         "the landouts' marks.");
      Tovrin::instance().FilePrint();
    }
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(scale_factor, 0.33);
    EXPECT_FALSE(Printing);
    EXPECT_EQ(MapScaled.size(), QSize(1320, 990));
    EXPECT_EQ(q.size(), QSize(4000, 3000)) << "the rings drawn again for the view";
    EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
    EXPECT_EQ(PictureKit::IdleMemory(), 0) << "the composition at full size gave its memory back";
    ScriptedUi ui;
    ui.ExpectMessage()  // the zoom the export is made at
        .ExpectSaveFile(folder.Path("Exported.jpg"));
    Tovrin::instance().FileExport();
  }
  EXPECT_TRUE(QFile::exists(folder.Path("Exported.jpg"))) << "exported with the rings, without a word of them";
  if (!HasFailure()) std::printf("ON TO THE NEXT, PRINTED\n");
  std::fflush(stdout);
}

// In a child whose address space has the same room, a zoom step that cannot be had with the
// rings, and with no step past it on the way asked, lets the rings give way (said once, the
// landouts keeping their marks): Zoom Out from 100 % with the steps 100 % and 75 %, and Zoom In
// from 50 % with the steps 75 % and 50 %, each show 75 %.
TEST_P(RingsGiveWayToAZoomStep, WithNoStepPastIt) {
  constexpr char kVar[] = "TOVRIN_RINGS_GIVE_WAY_TO_A_STEP_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "THE ZOOM CAME FIRST");
  ChartFolder folder;
  const PdfPrinters printers;
  ChartWithRingsOverAll(folder, folder.Path("First.pdf"));
  if (HasFatalFailure()) return;
  MainWindow& mw = MainWindow::instance();
  const qint64 at100 = (PictureKit::WaitForReleases(), StatusBytes("VmSize"));
  const struct {
    const char* what;
    std::vector<double> levels;
    double from;
    void (*ask)();
  } cases[] = {
      {"Zoom Out, from 100 %", {1.0, 0.75}, 1.0, &Global_vars::reduce},
      {"Zoom In, from 50 %", {0.75, 0.5}, 0.5, &Global_vars::enlarge},
  };
  ASSERT_EQ(std::size(cases), std::size(kZoomWays));
  {
    const auto& c = cases[GetParam().index];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(q.size(), QSize(4000, 3000));
    ZoomLevel = c.levels;
    mw.ScaleTo(c.from);
    ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
    {
      const RoomPast100 limit(at100, kChart / 2);
      ASSERT_TRUE(limit.ok);
      ScriptedUi ui;
      ui.ExpectMessage(RingsGaveWay());
      c.ask();
    }
    EXPECT_EQ(scale_factor, 0.75);
    EXPECT_EQ(MapScaled.size(), QSize(3000, 2250));
    EXPECT_EQ(mw.View->text(), "View: 75%");
    EXPECT_EQ(RingsOnView.Missing(), QSize(4000, 3000));
    EXPECT_EQ(q.size(), QSize(20, 20)) << "their memory let go";
    ExpectLandoutsMarked();
  }
  if (!HasFailure()) std::printf("THE ZOOM CAME FIRST\n");
  std::fflush(stdout);
}

// In a child whose address space has room for the colours of rings over all of a 4000 x 3000
// chart (48 MB) but not for their mask as well (12 MB more), or room for the mask alone: the rings
// are refused and said so, with the landouts' marks, and hold none of the memory they had:
// where the mask alone fitted, a picture of its size still fits beside it.
TEST_P(RefusedRings, WhoseColoursOrMaskCannotBeHadHoldNoneOfTheirMemory) {
  constexpr char kVar[] = "TOVRIN_RINGS_REFUSED_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "NOTHING HELD");
  ChartFolder folder;
  ASSERT_TRUE(OpenDemoChart(BandedChart(folder, 4000, 3000)));
  RingAlt_Max = 14000;
  SpreadLandouts();
  MainWindow& mw = MainWindow::instance();
  mw.ScaleTo(0.5);
  mw.ImageView1->DrawRing();  // once without a limit: what a first time makes
  ASSERT_EQ(q.size(), QSize(4000, 3000));
  const struct {
    const char* what;
    qint64 room;  // mapped 2 MB apart: 48 MB for the colours, 14 MB for the mask
  } cases[] = {
      {"the mask refused", 54 * kMiB},
      {"the colours refused", 20 * kMiB},
  };
  ASSERT_EQ(std::size(cases), std::size(kRingsRefused));
  {
    const auto& c = cases[GetParam().index];
    SCOPED_TRACE(c.what);
    BlankOverlay();
    Graphics_Changed = true;
    mw.ImageView1->Refresh(false);
    PictureKit::GiveBackIdleMemory();
    MakeHelpersFirst();
    QImage again;
    {
      const PictureRoom limit(c.room);
      ASSERT_TRUE(limit.ok);
      {
        ScriptedUi ui;
        ui.ExpectMessage(RingsGaveWay());
        RebuildMap();
      }
      again = PictureKit::NewPicture(4000, 3000, QImage::Format_Grayscale8);
    }
    EXPECT_EQ(RingsOnView.Missing(), QSize(4000, 3000));
    EXPECT_EQ(q.size(), QSize(20, 20));
    ExpectLandoutsMarked();
    EXPECT_FALSE(again.isNull()) << "the memory the rings had is free again";
  }
  if (!HasFailure()) std::printf("NOTHING HELD\n");
  std::fflush(stdout);
}

// In a child whose address space has room past a plan on a 4000 x 3000 chart, shown at 100 % with
// rings over all of it, for half a chart's picture more: room for that plan opened afresh (it
// needs 4 MB), but not for a second chart's picture beside the first with its view and rings.
// Opened over itself, the plan shows at its own zoom with its rings; Replace Map with the same
// chart carries the plan onto it with its rings; Load New Map shows the chart. Each without a
// word.
TEST_P(OverAPlanOnABigChart, TheChartBeforeMakesRoomForTheNew) {
  constexpr char kVar[] = "TOVRIN_OVER_A_BIG_PLAN_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "THE CHART BEFORE MADE ROOM");
  ChartFolder folder;
  const PdfPrinters printers;
  ChartWithRingsOverAll(folder, folder.Path("First.pdf"));
  if (HasFatalFailure()) return;
  MainWindow& mw = MainWindow::instance();
  const QString plan = folder.Path("Spread.tvr"), chart = folder.Path("Big.jpg");
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(plan);
    Tovrin::instance().FileSaveAs();
  }
  const std::vector<int> spread = landouts;
  const auto open = [&] {
    ScriptedUi ui;
    if (Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);  // Don't Save
    ui.ExpectOpenFile(plan);
    Tovrin::instance().FileOpen();
  };
  const struct {
    const char* what;
    std::function<void()> command;
  } commands[] = {
      {"File Open of the plan", open},
      {"Replace Map with its chart",
       [&] {
         ScriptedUi ui;
         ui.ExpectOpenFile(chart);
         Tovrin::instance().FileReplaceMap();
       }},
      {"Load New Map of its chart",
       [&] {
         ScriptedUi ui;
         ui.ExpectOpenFile(chart);
         Tovrin::instance().FileNew();
       }},
  };
  ASSERT_EQ(std::size(commands), std::size(kOverAPlan));
  const auto& c = commands[GetParam().index];
  SCOPED_TRACE(c.what);
  // Once without a limit, as a first time makes it, and the plan again.
  c.command();
  open();
  ASSERT_EQ(MapScaled.size(), QSize(4000, 3000));
  ASSERT_EQ(q.size(), QSize(4000, 3000));
  ASSERT_FALSE(Changed());
  {
    MakeHelpersFirst();
    PictureKit::GiveBackIdleMemory();
    const PictureRoom limit(kChart / 2);
    ASSERT_TRUE(limit.ok);
    c.command();
  }
  const double fit = std::min(double(mw.ImageView1->width()) / 4000, double(mw.ImageView1->height()) / 3000);
  const bool sameZoom = GetParam().index == 0;
  EXPECT_EQ(map.size(), QSize(4000, 3000));
  EXPECT_EQ(scale_factor, sameZoom ? 1.0 : fit);
  EXPECT_EQ(MapScaled.size(),
            sameZoom ? QSize(4000, 3000) : QSize(Numbers::CInt(4000 * fit), Numbers::CInt(3000 * fit)));
  ExpectCanvasShowsComposition();
  if (GetParam().index == 2) {
    EXPECT_TRUE(landouts.empty());
  } else {
    EXPECT_EQ(landouts, spread);
    EXPECT_EQ(q.size(), QSize(4000, 3000)) << "the rings drawn";
    EXPECT_TRUE(RingsOnView.Missing().isEmpty());
    EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
  }
  if (!HasFailure()) std::printf("THE CHART BEFORE MADE ROOM\n");
  std::fflush(stdout);
}

// A chart command refused once the view has let its pictures go for the new chart shows the chart
// before again at once, composed with its rings at its zoom, with nothing refreshed from here:
// refused for the new chart's world file, the chart before kept; or for want of memory for the
// new chart's picture, the chart before having let its own go and read again from its file, or
// kept where its file has gone since. Where it cannot be read again either, that is said too, and
// the program starts afresh.
TEST_P(RefusedOverThePlan, ShowsTheChartBeforeAtOnce) {
  DemoPlanFolder folder;
  const QString big = BandedChart(folder, 4000, 3000), onBig = PlanNaming(folder, big);
  const QString damaged = folder.Path("Half.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, damaged));
  WriteDoc(folder.Path("Half.tfw"), {"<file_format>\t2.0", "<std_par_1>\t33"});
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  const Seen before = Look();
  const QSize rings = q.size();
  const qint64 chartBefore = map.cacheKey();
  ASSERT_GT(rings.width(), 20);
  ASSERT_FALSE(MainWindow::instance().ImageView1->RingsLeftOut());
  const QString tooBig = QString::fromUtf8(
      "The map “Big.jpg” cannot be opened: there is not enough memory for its picture of 4000 × 3000 pixels (46 MB).");
  enum class Kept { Stayed, ReadAgain, Lost };
  const struct {
    void (Tovrin::*command)();
    QString chart;
    QStringList said;
    Kept kept;
    std::function<void()> before;
  } cases[] = {
      {&Tovrin::FileNew, damaged,
       {"Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded."}, Kept::Stayed, {}},
      {&Tovrin::FileReplaceMap, damaged, {".tfw file is FUBAR"}, Kept::Stayed, {}},
      {&Tovrin::FileNew, big, {tooBig + "  The map was not loaded."}, Kept::ReadAgain,
       [] { PictureKit::PretendMemoryLimit(40 << 20); }},
      {&Tovrin::FileReplaceMap, big, {tooBig + "  The map was not loaded."}, Kept::ReadAgain,
       [] { PictureKit::PretendMemoryLimit(40 << 20); }},
      {&Tovrin::FileOpen, onBig, {tooBig + "  The document was not opened."}, Kept::ReadAgain,
       [] { PictureKit::PretendMemoryLimit(40 << 20); }},
      {&Tovrin::FileNew, big, {tooBig + "  The map was not loaded."}, Kept::Stayed,
       [&] {
         ASSERT_TRUE(QFile::remove(folder.chart));
         PictureKit::PretendMemoryLimit(40 << 20);
       }},
      {&Tovrin::FileNew, big,
       {tooBig + "  The map was not loaded.",
        QString::fromUtf8("The map “Monterey_Bay.jpg” that was open cannot be read again: there is not enough "
                          "memory for its picture of 2094 × 1961 pixels.  Tovrin must now re-initialize.")},
       Kept::Lost, [] { PictureKit::PretendMemoryLimit(8 << 20); }},
  };
  ASSERT_EQ(std::size(cases), std::size(kRefusals));
  const auto& c = cases[GetParam().index];
  PictureKit::GiveBackIdleMemory();
  if (c.before) c.before();
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(c.chart);
    for (const QString& m : c.said) ui.ExpectMessage(m);
    (Tovrin::instance().*c.command)();
  }
  PictureKit::PretendMemoryLimit(std::nullopt);
  if (c.kept == Kept::Lost) {
    EXPECT_TRUE(MapFilePath.isEmpty());
    EXPECT_TRUE(DocFileName.isEmpty());
    EXPECT_TRUE(landouts.empty());
    EXPECT_FALSE(Changed());
    return;
  }
  EXPECT_EQ(Look(), before);
  EXPECT_EQ(map.cacheKey() == chartBefore, c.kept == Kept::Stayed) << "read again from its file";
  EXPECT_FALSE(Scale_Changed || Graphics_Changed) << "composed, not only due";
  EXPECT_EQ(q.size(), rings);
  EXPECT_FALSE(MainWindow::instance().ImageView1->RingsLeftOut());
  EXPECT_FALSE(Changed());
  ExpectCanvasShowsComposition();
}

// In a child whose address space has room past the demo chart for a plan on a 4000 x 3000 chart
// opened afresh (the chart, 48 MB, rings over all of it, 60 MB, and the view at 25 %, 9 MB) with
// 17 MB to spare, but not for the new chart's picture beside the chart before and its rings:
// opened over itself, the plan shows with its rings; Replace Map with the same chart carries the
// plan onto it with its rings; Load New Map shows the chart. Each without a word: the chart before
// lets its picture go, to be read again from its file should the new one fail.
TEST_P(InTheRoomOfAFreshStart, APlanOrChartOpensOverTheChartBefore) {
  constexpr char kVar[] = "TOVRIN_IN_THE_ROOM_OF_A_FRESH_START_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "OPENED OVER THE CHART BEFORE");
  ChartFolder folder;
  const QString chart = BandedChart(folder, 4000, 3000), plan = folder.Path("Spread.tvr");
  ASSERT_TRUE(OpenDemoChart(chart));
  MainWindow& mw = MainWindow::instance();
  RingAlt_Max = 14000;
  SpreadLandouts();
  mw.ImageView1->DrawRing();
  mw.ScaleTo(0.25);
  ASSERT_EQ(q.size(), QSize(4000, 3000));
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(plan);
    Tovrin::instance().FileSaveAs();
  }
  const std::vector<int> spread = landouts;
  const auto open = [&] {
    ScriptedUi ui;
    if (Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);  // Don't Save
    ui.ExpectOpenFile(plan);
    Tovrin::instance().FileOpen();
  };
  const auto pick = [&](void (Tovrin::*command)()) {
    return [&chart, command] {
      ScriptedUi ui;
      if (Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);
      ui.ExpectOpenFile(chart);
      (Tovrin::instance().*command)();
    };
  };
  const struct {
    const char* what;
    std::function<void()> command;
  } commands[] = {
      {"File Open of the plan", open},
      {"Replace Map with its chart", pick(&Tovrin::FileReplaceMap)},
      {"Load New Map of its chart", pick(&Tovrin::FileNew)},
  };
  ASSERT_EQ(std::size(commands), std::size(kOverAPlan));
  const auto& c = commands[GetParam().index];
  SCOPED_TRACE(c.what);
  // Once without a limit, as a first time makes it; then the demo chart, as the program starts.
  open();
  c.command();
  {
    ScriptedUi ui;
    if (Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);
    ui.ExpectOpenFile(folder.chart);
    Tovrin::instance().FileNew();
  }
  ASSERT_EQ(MapFilePath, folder.chart);
  {
    MakeHelpersFirst();
    PictureKit::GiveBackIdleMemory();
    const PictureRoom limit(kChart + kChart * 5 / 4 + kChart * 3 / 16 + 17 * kMiB);
    ASSERT_TRUE(limit.ok);
    open();
    ASSERT_EQ(MapFilePath, chart) << "opened afresh";
    ASSERT_EQ(q.size(), QSize(4000, 3000)) << "with its rings";
    c.command();
  }
  const double fit = std::min(double(mw.ImageView1->width()) / 4000, double(mw.ImageView1->height()) / 3000);
  const double zoom = GetParam().index == 0 ? 0.25 : fit;
  EXPECT_EQ(MapFilePath, chart);
  EXPECT_EQ(map.size(), QSize(4000, 3000));
  EXPECT_EQ(scale_factor, zoom);
  EXPECT_EQ(MapScaled.size(), QSize(Numbers::CInt(4000 * zoom), Numbers::CInt(3000 * zoom)));
  ExpectCanvasShowsComposition();
  if (GetParam().index == 2) {
    EXPECT_TRUE(landouts.empty());
  } else {
    EXPECT_EQ(landouts, spread);
    EXPECT_EQ(q.size(), QSize(4000, 3000)) << "the rings drawn";
    EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
  }
  if (!HasFailure()) std::printf("OPENED OVER THE CHART BEFORE\n");
  std::fflush(stdout);
}

// In a child whose address space has room, beside a 4000 x 3000 chart and rings over all of it,
// for the view at 33 % (10 MB to spare) but not at 50 % (9 MB short) nor at 100 %, and for the
// view at 100 % without the rings: Zoom to 100 % lets the rings give way, said, and the ring layer's hint says
// so. Zoom Out then draws them again where they fit beside the view, at 33 % and not before,
// without a word, and the hint invites rings again; Zoom In from there lets them give way to
// the zoom once more, said again.
TEST(OutOfMemory, RingsThatGaveWayComeBackAtTheFirstZoomOutWhereTheyFit) {
  constexpr char kVar[] = "TOVRIN_RINGS_COME_BACK_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "THE RINGS CAME BACK");
  ChartFolder folder;
  const PdfPrinters printers;
  ChartWithRingsOverAll(folder, folder.Path("First.pdf"));
  if (HasFatalFailure()) return;
  MainWindow& mw = MainWindow::instance();
  mw.ScaleTo(0.33);
  ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
  ASSERT_EQ(DrawMode, 1);
  mw.add_Button_Action();
  ASSERT_EQ(mw.Hint->text(), kAltitudeHint);
  const auto rings = [&](bool shown) {
    EXPECT_EQ(q.size(), shown ? QSize(4000, 3000) : QSize(20, 20));
    EXPECT_EQ(RingsOnView.Missing(), shown ? QSize() : QSize(4000, 3000));
    EXPECT_EQ(mw.ImageView1->RingsLeftOut(), !shown);
    if (!shown) ExpectLandoutsMarked();
    EXPECT_EQ(mw.Hint->text(), shown ? kAltitudeHint : kNoRingsHint);
  };
  {
    // The view at 50 % with the rings takes 19 MB more than at 33 %, at 100 % 29 MB more; without
    // them, at 100 % 29 MB less.
    MakeHelpersFirst();
    PictureKit::GiveBackIdleMemory();
    const PictureRoom limit(kChart / 5);
    ASSERT_TRUE(limit.ok);
    {
      ScriptedUi ui;
      ui.ExpectMessage(RingsGaveWay());
      mw.ScaleTo(1.0);
    }
    EXPECT_EQ(scale_factor, 1.0);
    EXPECT_EQ(MapScaled.size(), QSize(4000, 3000));
    rings(false);
    const struct {
      double zoom;
      bool rings;
    } out[] = {{0.75, false}, {0.5, false}, {0.33, true}};
    for (const auto& step : out) {
      SCOPED_TRACE(step.zoom);
      {
        ScriptedUi ui;
        Global_vars::reduce();
      }
      EXPECT_EQ(scale_factor, step.zoom);
      EXPECT_EQ(MapScaled.size(), QSize(Numbers::CInt(4000 * step.zoom), Numbers::CInt(3000 * step.zoom)));
      rings(step.rings);
    }
    {
      ScriptedUi ui;
      ui.ExpectMessage(RingsGaveWay());
      Global_vars::enlarge();
    }
    EXPECT_EQ(scale_factor, 0.5);
    rings(false);
  }
  if (!HasFailure()) std::printf("THE RINGS CAME BACK\n");
  std::fflush(stdout);
}

// In a child whose address space has room, beside an 8000 x 6000 chart shown at 50 % with rings
// of 32 MB about a landout, for the view at 100 % without the rings (12 MB to spare), but neither
// for the view at 100 % with them nor for the view at 75 % without them (11 MB short). Zoom In
// from 50 % finds no step with the rings; they give way, 75 % is still refused, and 100 %, the
// step past it, is shown: both said.
TEST(OutOfMemory, AZoomStepRefusedWithoutTheRingsGoesOnToTheStepPastIt) {
  constexpr char kVar[] = "TOVRIN_PAST_THE_STEP_WITHOUT_RINGS_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "THE STEP PAST IT");
  ChartFolder folder;
  ASSERT_TRUE(OpenDemoChart(BandedChart(folder, 8000, 6000)));  // 192 MB a picture at 100 %
  ASSERT_EQ(map.size(), QSize(8000, 6000));
  MainWindow& mw = MainWindow::instance();
  RingAlt_Max = 9000;
  landouts = {4000, 3000, 120};
  mw.ImageView1->DrawRing();
  const QSize box = q.size();
  ASSERT_GT(q.sizeInBytes() + QMask.sizeInBytes(), 24 * kMiB);
  for (const double zoom : {1.0, 0.75, 0.5, 1.0, 0.5}) mw.ScaleTo(zoom);  // what a first time makes
  ASSERT_EQ(q.size(), box);
  ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
  {
    // The view at 100 % without the rings takes 50 MB more than at 50 % with them, at 75 %
    // without them 73 MB more, at 100 % with them 84 MB more.
    MakeHelpersFirst();
    PictureKit::GiveBackIdleMemory();
    const PictureRoom limit(62 * kMiB);
    ASSERT_TRUE(limit.ok);
    ScriptedUi ui;
    ui.ExpectMessage(StepRefused(75, {6000, 4500}, 100))
        .ExpectMessage(QString::fromUtf8("There is not enough memory to draw the rings: their picture would be "
                                         "%1 × %2 pixels.  The landouts are shown without their rings.")
                           .arg(box.width())
                           .arg(box.height()));
    Global_vars::enlarge();
  }
  EXPECT_EQ(scale_factor, 1.0);
  EXPECT_EQ(MapScaled.size(), QSize(8000, 6000));
  EXPECT_EQ(mw.View->text(), "View: 100%");
  EXPECT_EQ(RingsOnView.Missing(), box) << "the rings gave way";
  EXPECT_TRUE(mw.ImageView1->RingsLeftOut());
  ExpectLandoutsMarked();
  if (!HasFailure()) std::printf("THE STEP PAST IT\n");
  std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(OutOfMemory, OverAPlanOnABigChart, ::testing::ValuesIn(kOverAPlan));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, InTheRoomOfAFreshStart, ::testing::ValuesIn(kOverAPlan));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, RefusedOverThePlan, ::testing::ValuesIn(kRefusals));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, ZoomStepsInTheRoomBefore, ::testing::ValuesIn(kFirstOrAfterAPrint));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, RingsGiveWayToTheMap, ::testing::ValuesIn(kZoomTables));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, RingsGiveWayToAZoomStep, ::testing::ValuesIn(kZoomWays));
INSTANTIATE_TEST_SUITE_P(OutOfMemory, RefusedRings, ::testing::ValuesIn(kRingsRefused));

// An allocation took the headroom's room (a window's picture, in Qt's own work) and no room is
// left to hold it again: the command after it makes room, the labels kept and the idle memory
// first, then the view composed again where it leaves the room, the rings giving way to the map
// at the zoom shown, and the pilot told. The headroom is held again.
TEST(HeadroomTaken, IsMadeRoomForAgainTheRingsGivingWay) {
  constexpr char kVar[] = "TOVRIN_HEADROOM_TAKEN_CHILD";
  if (!qEnvironmentVariableIsSet(kVar)) return RunThisCaseAsChild(kVar, "ROOM MADE");
  ChartFolder folder;
  ChartWithRingsOverAll(folder, folder.Path("Pages.pdf"));
  MainWindow& mw = MainWindow::instance();
  ASSERT_TRUE(Headroom::Held());
  Headroom::LetGo();  // taken
  {
    // Room for the view as it is, not for the headroom beside it.
    const AddressSpaceLimit limit(Headroom::kBytes + Headroom::kBeside / 2);
    ASSERT_TRUE(limit.ok);
    ScriptedUi ui;
    ui.ExpectMessage(RingsGaveWay());
    Tovrin::instance().menuBar()->Item(QStringLiteral("WindowParameters"))->trigger();
    EXPECT_TRUE(Headroom::Held()) << "room made for it";
    EXPECT_EQ(scale_factor, 1.0) << "the zoom stays";
    EXPECT_TRUE(mw.ImageView1->RingsLeftOut());
    ExpectLandoutsMarked();
  }
  if (!HasFailure()) std::printf("ROOM MADE\n");
  std::fflush(stdout);
}
