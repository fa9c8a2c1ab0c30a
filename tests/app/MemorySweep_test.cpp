// Out of memory at every step: a child under each limit of a table on its address space opens a
// plan on a big chart with its rings, takes every zoom step, prints to a PDF file and exports
// the map, each through its menu item as the pilot would. At every limit each command is done
// or refused with a message that says what did not fit, the plan stays as it was, no file is
// left cut short, and the child is still running at the end.
//
// What it costs, measured on 8 cores: a row is one child of about 1 s on a quiet machine (the
// twenty one at a time: 20 s; side by side under ctest -j8: 1.7 to 2.9 s each, 11 s in all), and
// 6 to 16 s each under ctest -j8 beside 16 busy loops, a parallel build and other work (load
// 50 to 60). The whole run passes every row over: each has run in its own child already.
//
// A throwing allocation that fails ends a process under AddressSanitizer whatever it is told,
// so this program is built without the sanitizers only.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/PictureKit.h"
#include "printing/Printers.h"
#include "state/DocumentFixture.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/PageSetupData.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"
#include "support/PlanForPrinting.h"
#include "support/ProcessMemory.h"

using namespace Global_vars;
using namespace doctest;

namespace {

constexpr char kChildVar[] = "TOVRIN_MEMORY_SWEEP_CHILD";
constexpr char kDone[] = "SWEEP DONE";
constexpr qint64 kMiB = qint64(1) << 20;
constexpr int kChartW = 4000, kChartH = 3000;

// Answers every dialog as the pilot would and keeps every message: which may come, and which
// not, is what each step checks.
class PilotUi : public Ui {
 public:
  PilotUi() : previous_(&Ui::Get()) { Ui::Install(this); }
  ~PilotUi() override { Ui::Install(previous_ == this ? nullptr : previous_); }
  QString openAnswer, saveAnswer, pdf;
  QStringList messages, others;

  void MsgBox(const QString& text) override { messages << text; }
  Button ThreeButton(Icon, const QString& m, const QString&, const QString&, const QString&, const QString&) override {
    others << m;
    return Button::Cancel;
  }
  QString OpenFile(const QString&, const QString&, const QString&) override { return openAnswer; }
  QString SaveFile(const QString&, const QString&, const QString&) override { return saveAnswer; }
  std::optional<QColor> PickColor(const QColor&, const QString& p) override {
    others << p;
    return std::nullopt;
  }
  bool PageSetupDialog(QPrinter&) override {
    others << QStringLiteral("page setup");
    return false;
  }
  bool PrintDialog(QPrinter& printer, int) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  }
  void Beep() override {}
  void OpenURL(const QString&) override {}

 private:
  Ui* previous_;
};

QAction& Item(const char* name) {
  QAction* a = Tovrin::instance().menuBar()->Item(QString::fromLatin1(name));
  EXPECT_NE(a, nullptr) << name;
  static QAction none;
  return a ? *a : none;
}

// The plan: ten landouts over the whole chart with rings far out (their overlay covers it),
// an A4 page setup printing to PDF and a print area of a few pages, saved beside the chart.
QString MakePlan(const ChartFolder& folder, const QString& chart) {
  {
    PilotUi ui;
    ui.openAnswer = chart;
    Item("FileNew").trigger();
  }
  LandoutsAndAnA4PrintArea({QPoint(400, 350), QPoint(2000, 300), QPoint(3650, 420), QPoint(1200, 1100),
                            QPoint(2900, 1200), QPoint(2050, 1530), QPoint(500, 1900), QPoint(3500, 1900),
                            QPoint(520, 2610), QPoint(3480, 2720)},
                           QRect(800, 500, 2400, 2000));
  Item("View100").trigger();  // the plan opens at 100 %, where it needs the most
  const QString plan = folder.Path("Big.tvr");
  {
    PilotUi ui;
    ui.saveAnswer = plan;
    Item("FileSaveAs").trigger();
  }
  EXPECT_TRUE(QFile::exists(plan));
  return plan;
}

// What must not change: the plan as a save writes it, its chart and its file.
struct Plan {
  QStringList lines;
  QString chart, document;
  QSize picture;
  bool changed = false;
  bool operator==(const Plan&) const = default;
};
Plan ThePlan() { return {PlanLines(), MapFilePath, DocFileName, map.size(), Changed()}; }

// Whether one of messages is wholly of pattern.
bool Matches(const QStringList& messages, const QString& pattern) {
  const QRegularExpression whole(QStringLiteral("^(") + pattern + QStringLiteral(")$"));
  for (const QString& m : messages)
    if (whole.match(m).hasMatch()) return true;
  return false;
}

// Every message a command showed is one of its own.
void ExpectOnlyMessages(const char* command, const QStringList& messages, const QStringList& patterns) {
  for (const QString& m : messages) {
    std::printf("%s: %s\n", command, qPrintable(m));
    bool known = false;
    for (const QString& p : patterns)
      known = known || QRegularExpression(QStringLiteral("^(") + p + QStringLiteral(")$")).match(m).hasMatch();
    EXPECT_TRUE(known) << command << ": " << m.toStdString();
  }
}

// The files of the folder this process holds open: a file cut short and removed, but still
// open, is on the disk all the same.
QStringList OpenFilesIn(const QString& folder) {
  QStringList open;
  const QString dir = QDir(folder).canonicalPath() + QLatin1Char('/');
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
    const QString target = fd.symLinkTarget();
    if (target.startsWith(dir)) open << target;
  }
  return open;
}

// What a refusal of each says: a zoom step that did not fit, rings that gave way, a command
// that ran out part way (any command), an open refused.
const QString kZoomRefused = QString::fromUtf8(
    "There is not enough memory to show the map at [0-9.]+%: its picture would be [0-9]+ × [0-9]+ pixels\\."
    "(  The view stays at [0-9.]+%\\.|  The map is shown at [0-9.]+% instead\\.)?");
const QString kRingsRefused = QString::fromUtf8(
    "There is not enough memory to draw the rings: their picture would be [0-9]+ × [0-9]+ pixels\\.  The landouts "
    "are shown without their rings\\.");
const QString kStopped = QString::fromUtf8(
    "There is not enough memory to finish “[^”]+”: what it needed did not fit, and it was stopped there\\.");
const QString kOpenRefused = QString::fromUtf8(
    "The map “Big\\.jpg” cannot be opened: there is not enough memory for its picture of 4000 × 3000 pixels "
    "\\(46 MB\\)\\.  The document was not opened\\.");
const QString kPrintRefused =
    QStringLiteral("There is not enough memory to compose the chart at full size for printing\\.  Nothing was "
                   "printed\\.|There is not enough memory for the print job: the printer's pages did not fit beside "
                   "the chart at full size\\.  Nothing was printed\\.");
const QString kPrintedWithoutRings = QStringLiteral(
    "There is not enough memory to draw the rings: the pages were printed without them, with the landouts' marks\\.");
const QString kExportScale = QStringLiteral(
    "Export uses the current scale of the viewed map \\([0-9.]+%\\) to create the exported JPEG file\\.  Maximum "
    "resolution can be achieved by viewing the map at 100% before exporting\\.");
const QString kExportedWithoutRings = QStringLiteral(
    "There is not enough memory to draw the rings: the map was exported to \"Exported\\.jpg\" without them, with "
    "the landouts' marks\\.");
const QString kExportRefused = QString::fromUtf8(
    "The map could not be exported to \"Exported\\.jpg\": There is not enough memory to (export|encode|write) the "
    "picture.*");

// The zoom a step of the View menu asks for from the zoom shown: the step it names, or the next
// of the zoom steps in or out.
double Asked(const char* step, double shown) {
  const QString s = QString::fromLatin1(step);
  if (s == QLatin1String("ViewZoomIn") || s == QLatin1String("ViewZoomOut")) {
    std::vector<double> steps = ZoomLevel;
    std::sort(steps.begin(), steps.end());
    if (s == QLatin1String("ViewZoomIn")) {
      for (double z : steps)
        if (z > shown) return z;
      return steps.back();
    }
    for (auto z = steps.rbegin(); z != steps.rend(); ++z)
      if (*z < shown) return *z;
    return steps.front();
  }
  return s.mid(4).toDouble() / 100;
}

// One row of the table: the room past what the child holds once started.
struct Row {
  int megabytes;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.megabytes << "MB"; }
class UnderALimit : public ::testing::TestWithParam<Row> {};

void Sweep(qint64 room) {
  ChartFolder folder;
  const QString chart = BandedChart(folder, kChartW, kChartH);
  ASSERT_TRUE(StartOnScreen());
  const QString plan = MakePlan(folder, chart);
  const QString pdf = folder.Path("Pages.pdf"), jpeg = folder.Path("Exported.jpg");
  // Once without a limit, as a first time makes them: Qt's threads and fonts, the print engine.
  {
    PilotUi ui;
    ui.pdf = pdf;
    ui.saveAnswer = jpeg;
    Item("View50").trigger();
    Item("FilePrint").trigger();
    Item("FileExport").trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::exists(jpeg));
    QFile::remove(pdf);
    QFile::remove(jpeg);
  }
  // The demo chart in its place: the limit counts from a program that holds a small chart.
  {
    PilotUi ui;
    ui.openAnswer = folder.chart;
    Item("FileNew").trigger();
  }
  PictureKit::GiveBackIdleMemory();
  MakeHelpersFirst();
  const QStringList files = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);
  QSize exported;  // the view exported, read back once the limit is lifted
  {
    const AddressSpaceLimit limit((PictureKit::WaitForReleases(), room));
    ASSERT_TRUE(limit.ok);

    // After each command: the plan as it was, the view showing the zoom it names, no file new
    // but those the command made whole, and none held open.
    Plan before = ThePlan();
    const auto expectKept = [&](const char* command, const QStringList& made) {
      EXPECT_EQ(ThePlan(), before) << command;
      const QSize size(std::max(1, Numbers::CInt(map.width() * scale_factor)),
                       std::max(1, Numbers::CInt(map.height() * scale_factor)));
      EXPECT_EQ(MapScaled.size(), size) << command;
      EXPECT_EQ(MainWindow::instance().View->text(), MainWindow::ZoomText(scale_factor)) << command;
      EXPECT_FALSE(Printing) << command;
      QStringList now = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);
      for (const QString& f : files + made) now.removeAll(f);
      EXPECT_TRUE(now.isEmpty()) << command << " left " << now.join(' ').toStdString();
      EXPECT_TRUE(OpenFilesIn(folder.dir.path()).isEmpty()) << command << " holds "
                                                            << OpenFilesIn(folder.dir.path()).join(' ').toStdString();
    };

    // Open: done, at whatever zoom fits, or refused with the plan before kept.
    {
      PilotUi ui;
      ui.openAnswer = plan;
      Item("FileOpen").trigger();
      ExpectOnlyMessages("open", ui.messages, {kZoomRefused, kRingsRefused, kStopped, kOpenRefused});
      EXPECT_TRUE(ui.others.isEmpty()) << ui.others.join('\n').toStdString();
      if (MapFilePath == chart) {
        before = ThePlan();
        EXPECT_EQ(landouts.size(), 30u);
      } else {
        EXPECT_FALSE(ui.messages.isEmpty()) << "a refusal says so";
      }
      expectKept("open", {});
    }

    // Every zoom step, through the View menu.
    for (const char* step : {"View100", "View75", "View50", "View33", "View25", "View15", "ViewZoomIn", "ViewZoomIn",
                             "ViewZoomIn", "ViewZoomIn", "ViewZoomIn", "ViewZoomOut", "ViewZoomOut", "ViewZoomOut",
                             "ViewZoomOut", "ViewZoomOut", "View100"}) {
      PilotUi ui;
      const double asked = Asked(step, scale_factor);
      Item(step).trigger();
      ExpectOnlyMessages(step, ui.messages, {kZoomRefused, kRingsRefused, kStopped});
      EXPECT_TRUE(ui.others.isEmpty());
      // The step asked is the one shown, unless the pilot was told which is shown instead.
      if (!Matches(ui.messages, kZoomRefused + QStringLiteral("|") + kStopped))
        EXPECT_DOUBLE_EQ(scale_factor, asked) << step << ": shown at another zoom without a word";
      expectKept(step, {});
    }

    // Print to PDF: a whole file, or no file and a message.
    {
      PilotUi ui;
      ui.pdf = pdf;
      Item("FilePrint").trigger();
      ExpectOnlyMessages("print", ui.messages, {kPrintRefused, kPrintedWithoutRings, kRingsRefused, kZoomRefused, kStopped});
      if (QFile::exists(pdf)) {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.contains("trailer") && bytes.endsWith("%%EOF\n"))
            << "the PDF is whole";
        f.close();
        expectKept("print", {QStringLiteral("Pages.pdf")});
        QFile::remove(pdf);
      } else {
        EXPECT_TRUE(Matches(ui.messages, kPrintRefused)) << "refused, and said so";
        expectKept("print", {});
      }
    }

    // Export: a whole picture of the view, or no file and a message.
    {
      PilotUi ui;
      ui.saveAnswer = jpeg;
      Item("FileExport").trigger();
      ExpectOnlyMessages("export", ui.messages, {kExportScale, kExportedWithoutRings, kExportRefused, kRingsRefused, kStopped});
      if (QFile::exists(jpeg)) {
        exported = MapScaled.size();
        expectKept("export", {QStringLiteral("Exported.jpg")});
      } else {
        EXPECT_TRUE(Matches(ui.messages, kExportRefused + QStringLiteral("|") + kStopped)) << "refused, and said so";
        expectKept("export", {});
      }
    }
  }
  if (exported.isValid()) {
    const QImage picture(jpeg);
    EXPECT_EQ(picture.size(), exported) << "the picture exported is whole";
  }
}

}  // namespace

TEST_P(UnderALimit, EveryCommandIsDoneOrRefusedAndThePlanKept) {
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
    const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    // As the program runs under a user's ulimit -v: under a limit from its start, with the C
    // library's arenas held as the program holds them under such a limit.
    StartUnderAddressSpaceLimit(child);
    ASSERT_TRUE(RunCaseAsChild(kChildVar, QStringLiteral("%1.%2").arg(info.test_suite_name(), info.name()), child,
                               UnderMemoryLimit()));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(kDone)) << out.toStdString();
    return;
  }
  Sweep(GetParam().megabytes * kMiB);
  if (!HasFailure()) std::printf("%s\n", kDone);
  std::fflush(stdout);
}

// From where the plan first opens (below it, its chart's picture cannot be had) to where every
// command fits, 10 MB apart: between them the zoom steps, the rings, the composition at full
// size and the print job's pages each find or miss their room.
const Row kRooms[] = {{50}, {60}, {70}, {80}, {90}, {100}, {110}, {120}, {130}, {140},
                      {150}, {160}, {170}, {180}, {190}, {200}, {210}, {220}, {230}, {240}};
INSTANTIATE_TEST_SUITE_P(OutOfMemory, UnderALimit, ::testing::ValuesIn(kRooms));
