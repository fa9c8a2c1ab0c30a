// The program as a pilot starts it, under every limit on its address space: a child of this test
// program runs the program's own start (TovrinApplication::Main, with its real message boxes, not
// a scripted stand-in) under the limit from its first instruction, as under ulimit -v, opens a
// plan, takes the zoom steps, scrolls, drags, opens the palettes, prints to a PDF file, exports
// the map and saves the plan under another name through the real dialogs, and ends as a pilot ends it:
// Quit, the main window's close box or the system's SIGTERM. A pilot of its own in the child
// answers each message box once it has been on screen, and presses nothing else.
//
// From where the program no longer starts to where everything fits, 5 MB apart, across the band
// where its view, its rings and its zoom give way: at every limit the child runs on to its end,
// or refuses with its words and a status of its own; never does it end by a signal.
//
// An allocation that fails ends a process under AddressSanitizer, so this program is built
// without the sanitizers only.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "app/TovrinApplication.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Headroom.h"
#include "printing/Printers.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/PageSetupData.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"
#include "support/PlanForPrinting.h"
#include "support/ScriptedUi.h"

using namespace doctest;

namespace {

constexpr char kChildVar[] = "TOVRIN_EVERY_LIMIT_CHILD";  // the limit in KB, the plan, the end
constexpr char kEndedWords[] = "Tovrin has run out of memory and has to close.";
constexpr char kCannotStart[] = "Tovrin cannot start";

// ---- the child ---------------------------------------------------------------------------------

// Writes a line to standard output without asking for memory: the pilot must not be what runs
// out. Text longer than the buffer is cut.
void Say(const char* what, QStringView text = {}) {
  static char line[1024];
  size_t n = 0;
  const auto put = [&](char c) {
    if (n < sizeof line - 2) line[n++] = c;
  };
  for (const char* p = what; *p; ++p) put(*p);
  put('[');
  for (const QChar c : text) put(c.unicode() < 0x80 ? char(c.unicode()) : '?');
  put(']');
  line[n++] = '\n';
  [[maybe_unused]] const ssize_t w = ::write(STDOUT_FILENO, line, n);
}

// The pilot: every 40 ms it answers a message box that has been up for two looks, or takes the
// next step once the program has shown none for three. A step is what a pilot does: a menu item, the wheel, a
// drag, a window closed, the system's end.
class Pilot : public QObject {
 public:
  Pilot(QString end, QString folder) : end_(std::move(end)), folder_(std::move(folder)) {
    auto* timer = new QTimer(this);
    QObject::connect(timer, &QTimer::timeout, this, [this] {
      try {
        Look();
      } catch (...) {
        // The pilot's own look ran out: the next one tries again.
      }
    });
    timer->start(40);
  }

 private:
  void Look() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal != box_) {
        box_ = modal;
        looks_ = 0;
        auto* m = qobject_cast<QMessageBox*>(modal);
        Say(m ? "MESSAGE" : "WINDOW", m ? QStringView(m->text()) : QStringView(modal->windowTitle()));
      }
      if (++looks_ < 2) return;  // on screen first, painted
      Answer(modal);
      return;
    }
    box_ = nullptr;
    MainWindow* w = MainWindow::existing();
    if (!w || ++idle_ < 3) return;  // the start and the plan's opening come first
    idle_ = 0;
    Step(w);
  }

  // A message's OK; asked about unsaved changes, Don't Save. A file dialog is given the file of
  // the command asked, beside the plan; the print dialog prints to a PDF file there.
  void Answer(QWidget* modal) {
    if (auto* d = qobject_cast<QFileDialog*>(modal)) {
      if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QDir(folder_).filePath(file_));
      return static_cast<QDialog*>(d)->accept();  // as its Open or Print button does
    }
    if (auto* d = qobject_cast<QPrintDialog*>(modal)) {
      if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename")))
        name->setText(QDir(folder_).filePath(QStringLiteral("Pages.pdf")));
      return static_cast<QDialog*>(d)->accept();  // as its Open or Print button does
    }
    if (auto* m = qobject_cast<QMessageBox*>(modal)) {
      for (QAbstractButton* b : m->buttons())
        if (m->buttonRole(b) == QMessageBox::DestructiveRole) return b->click();
      if (QAbstractButton* b = m->defaultButton()) return b->click();
      if (!m->buttons().isEmpty()) return m->buttons().first()->click();
    }
    modal->close();
  }

  // Queued, as a key press would be: the pilot's look returns at once, and a message box the
  // item opens is answered by the next look.
  static void Item(const char* name) {
    if (QAction* a = Tovrin::instance().menuBar()->Item(QString::fromLatin1(name)))
      QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
  }

  void Step(MainWindow* w) {
    static const char* const kItems[] = {"View100", "ViewZoomOut", "ViewZoomIn", "View50", "ViewFittoWindow"};
    ImageView* canvas = w->ImageView1;
    const int step = step_++;
    Say("STEP", QString::number(step));
    if (step < int(std::size(kItems))) return Item(kItems[step]);
    const QPointF at(200, 200);
    switch (step - int(std::size(kItems))) {
      case 0:  // the wheel, down and back
        if (canvas) {
          QCoreApplication::postEvent(canvas, new QWheelEvent(at, canvas->mapToGlobal(at), {}, {0, -240},
                                                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
          QCoreApplication::postEvent(canvas, new QWheelEvent(at, canvas->mapToGlobal(at), {}, {0, 120},
                                                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        }
        return;
      case 1:  // a drag of the chart with the hand
        Item("ViewDrag");
        if (canvas) {
          const QPointF to(260, 240);
          QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at),
                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
          QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseMove, to, canvas->mapToGlobal(to),
                                                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
          QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseButtonRelease, to,
                                                              canvas->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                                              Qt::NoModifier));
        }
        return;
      case 2:
        return Item("WindowWayPointEditor");
      case 3:
        return Item("WindowTaskSummary");
      case 4:
        return Item("WindowLegend");
      case 5:
        return Item("FilePrint");
      case 6:
        file_ = QStringLiteral("Exported.jpg");
        return Item("FileExport");
      case 7:
        file_ = QStringLiteral("Saved.tvr");
        return Item("FileSaveAs");
      case 8:
        Say("END", end_);
        if (end_ == QLatin1String("term")) ::kill(::getpid(), SIGTERM);
        else if (end_ == QLatin1String("close")) QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        else Item("FileQuit");
        return;
      default:
        return;  // ending: a question may still come, and is answered
    }
  }

  QString end_, folder_, file_;
  QWidget* box_ = nullptr;
  int looks_ = 0, idle_ = 0, step_ = 0;
};

void StartPilot() {
  const QStringList args = qEnvironmentVariable(kChildVar).split(QLatin1Char('|'));
  if (args.size() == 3 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    new Pilot(args[2], QFileInfo(args[1]).path());  // the application's child: it goes with it
}
Q_COREAPP_STARTUP_FUNCTION(StartPilot)

// The program under the limit, from before its start: what a user gets from ulimit -v.
[[noreturn]] void RunChild() {
  const QStringList args = qEnvironmentVariable(kChildVar).split(QLatin1Char('|'));
  if (args.size() != 3) std::_Exit(97);
  static QByteArray plan = QFile::encodeName(args[1]);
  const rlim_t bytes = rlim_t(args[0].toLongLong()) << 10;
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(96);
  static char name[] = "tovrin";
  static char* argv[] = {name, plan.data(), nullptr};
  std::exit(TovrinApplication::Main(2, argv));
}

const int kChild = qEnvironmentVariableIsSet(kChildVar) ? (RunChild(), 1) : 0;

// ---- the parent --------------------------------------------------------------------------------

struct Band {
  const char* chart;  // "demo" or "sectional"
  int fromMB, toMB;   // the limits tried, 5 MB apart, both ends among them
  int runsOnFromMB;   // from this limit on the program starts and runs to the pilot's end
};
void PrintTo(const Band& b, std::ostream* os) { *os << b.chart << "_" << b.fromMB << "_" << b.toMB << "MB"; }
class EveryLimit : public ::testing::TestWithParam<Band> {};

// A chart the size of a sectional, 10000 x 8000 pixels, with ten landouts over the whole of it
// and their rings far out, so that the rings' overlay covers it, and a print area of a few pages;
// saved as a plan beside it.
QString SectionalPlan(const ChartFolder& folder) {
  const QString chart = BandedChart(folder, 10000, 8000);
  if (!StartOnScreen()) return {};
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(chart);
    Tovrin::instance().FileNew();
  }
  using namespace Global_vars;
  LandoutsAndAnA4PrintArea({QPoint(1000, 900), QPoint(5000, 700), QPoint(9100, 1000), QPoint(3000, 2800),
                            QPoint(7200, 3000), QPoint(5100, 3800), QPoint(1200, 4700), QPoint(8700, 4700),
                            QPoint(1300, 6500), QPoint(8700, 6800)},
                           QRect(2000, 1200, 6000, 5000));
  const QString plan = folder.Path("Sectional.tvr");
  ScriptedUi ui;
  ui.ExpectSaveFile(plan);
  Tovrin::instance().FileSaveAs();
  return QFile::exists(plan) ? plan : QString();
}

// What a child did under one limit.
struct ChildRun {
  int kb = 0;
  bool finished = false, normalExit = false;
  int status = -1;
  QString out, err;
  bool ranToItsEnd() const { return out.contains(QLatin1String("END[")); }
  bool toldOfMemory() const { return out.contains(QLatin1String("not enough memory")); }
};

ChildRun RunUnder(int kb, const QString& plan, const QString& end) {
  QProcess child;
  QProcessEnvironment extra;
  extra.insert(QString::fromLatin1(kChildVar), QStringLiteral("%1|%2|%3").arg(kb).arg(plan, end));
  ChildRun r;
  r.kb = kb;
  r.finished = RunCaseAsChild(kChildVar, QStringLiteral("None"), child, extra, 90000);
  if (!r.finished) {
    child.kill();
    child.waitForFinished();
  }
  r.normalExit = child.exitStatus() == QProcess::NormalExit;
  r.status = child.exitCode();
  r.out = QString::fromUtf8(child.readAllStandardOutput());
  r.err = QString::fromUtf8(child.readAllStandardError());
  return r;
}

}  // namespace

TEST_P(EveryLimit, RunsOnOrEndsWithItsWordsNeverBySignal) {
  ASSERT_EQ(kChild, 0);
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  const Band band = GetParam();
  DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);
  const QString plan = QLatin1String(band.chart) == QLatin1String("demo") ? folder.plan : SectionalPlan(folder);
  ASSERT_FALSE(plan.isEmpty());
  static const char* const kEnds[] = {"quit", "close", "term"};
  int i = 0;
  for (int mb = band.fromMB; mb <= band.toMB; mb += 5, ++i) {
    for (const char* made : {"Pages.pdf", "Exported.jpg", "Saved.tvr"}) QFile::remove(folder.Path(made));
    const ChildRun r = RunUnder(mb << 10, plan, QString::fromLatin1(kEnds[i % 3]));
    const std::string what = QStringLiteral("%1 MB, %2:\n%3\n%4").arg(mb).arg(kEnds[i % 3], r.out, r.err).toStdString();
    std::printf("%d MB %s: %s, status %d%s%s\n", mb, kEnds[i % 3], r.normalExit ? "exit" : "SIGNAL", r.status,
                r.ranToItsEnd() ? ", ran to its end" : "", r.toldOfMemory() ? ", told of memory" : "");
    ASSERT_TRUE(r.finished) << "still running: " << what;
    EXPECT_TRUE(r.normalExit) << "ended by a signal: " << what;
    if (!r.normalExit) continue;
    if (mb >= band.runsOnFromMB) {
      EXPECT_EQ(r.status, 0) << "where it starts, it runs on: " << what;
      EXPECT_TRUE(r.ranToItsEnd()) << what;
    }
    if (r.status == 0) {
      EXPECT_TRUE(r.ranToItsEnd()) << what;
    } else if (r.status == Headroom::kEndedExitCode) {
      EXPECT_TRUE(r.err.contains(QLatin1String(kEndedWords))) << "ended without its words: " << what;
    } else {
      EXPECT_EQ(r.status, 1) << what;
      EXPECT_TRUE(r.err.contains(QLatin1String(kCannotStart))) << "ended without its words: " << what;
    }
    EXPECT_FALSE(r.out.contains(QLatin1String("unhandled exception"))) << what;
    // What the commands made is whole, or not there.
    QStringList made;
    for (const char* name : {"Pages.pdf", "Exported.jpg", "Saved.tvr"}) {
      QFile f(folder.Path(QString::fromLatin1(name)));
      if (!f.open(QIODevice::ReadOnly)) continue;
      made << QString::fromLatin1(name);
      const QByteArray bytes = f.readAll();
      if (QByteArray(name).endsWith(".pdf")) EXPECT_TRUE(bytes.endsWith("%%EOF\n")) << name << " cut short: " << what;
      else if (QByteArray(name).endsWith(".jpg")) EXPECT_FALSE(QImage::fromData(bytes).isNull()) << name << ": " << what;
      else EXPECT_TRUE(bytes.endsWith("<pagesetup_end>\n")) << name << " cut short: " << what;
    }
    std::printf("  made: %s\n", qPrintable(made.join(QLatin1Char(' '))));
  }
}

// From where the program no longer starts to where the plan opens at 100 % with its rings and
// nothing is refused, measured offscreen on 8 cores (the program's threads take 1 MB each): on
// the demo plan, 110 MB starts nothing, to 150 MB its chart cannot be had, to 215 MB the zoom and
// the rings give way; from 120 MB it runs to the pilot's end (asked from 140 MB on). The
// sectional's program starts as the demo's does; from 300 MB its chart cannot be had, from 340 MB
// it opens, and to 1,450 MB the zoom and the rings give way.
std::vector<Band> Bands() {
  std::vector<Band> bands;
  for (int mb = 80; mb < 250; mb += 25) bands.push_back({"demo", mb, mb + 20, 140});
  for (int mb = 300; mb < 1500; mb += 25) bands.push_back({"sectional", mb, mb + 20, 300});
  return bands;
}
INSTANTIATE_TEST_SUITE_P(RealProgram, EveryLimit, ::testing::ValuesIn(Bands()));
