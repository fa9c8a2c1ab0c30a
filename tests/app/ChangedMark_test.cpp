// The unsaved-changes mark on the demo plan with the real windows: looking at a plan (opening,
// zooming, scrolling, printing, exporting) leaves it unmarked and quitting asks nothing, while
// every edit of the task still marks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <functional>

#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// The canvas pixel that shows chart point (x, y).
QPointF OnCanvas(double x, double y) { return {(x - G::dX) * G::scale_factor, (y - G::dY) * G::scale_factor}; }
QPointF Turnpoint(int row) {
  return OnCanvas(Numbers::Val(G::turnpoints.Cell(row, 2)), Numbers::Val(G::turnpoints.Cell(row, 3)));
}

void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget& canvas = *MainWindow::instance().ImageView1;
  QMouseEvent e(type, at, canvas.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&canvas, &e);
}
// A gesture as the pilot makes it: the pointer comes to the press point, presses, drags to
// the release point and lets go.
void Gesture(QPointF from, QPointF to) {
  Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
void Click(QPointF at) { Gesture(at, at); }

// A chart point with nothing of the plan within snapping reach: right of the task's first point.
QPointF FreeSpot() { return Turnpoint(0) + QPointF(0, 70 * G::scale_factor); }

class ChangedMark : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copied);
    // As the program starts: no plan in memory, nothing to save.
    G::DeleteAllData();
    ASSERT_TRUE(StartOnScreen());
    G::changed = false;
    Open(folder.plan);
    ASSERT_GE(G::turnpoints.RowCount(), 4) << "the demo plan has a task";
  }
  void Open(const QString& path) {
    ScriptedUi ui;  // an unmarked plan is replaced without a question
    ui.ExpectOpenFile(path);
    Tovrin::instance().FileOpen();
    ASSERT_EQ(G::DocFolderItem, path);
    // The legs have been drawn: their figures are in the task.
    ASSERT_FALSE(G::turnpoints.Cell(1, 5).isEmpty());
  }
  MainWindow& Main() { return MainWindow::instance(); }
  doctest::DemoPlanFolder folder;
  PdfPrinters printers;
};

}  // namespace

TEST_F(ChangedMark, LookingAtAPlanLeavesItUnmarked) {
  EXPECT_FALSE(G::changed) << "the demo plan, stored without its legs' figures, just opened";

  // The plan with a page setup and a print area, saved and opened again.
  {
    ScriptedUi ui;
    ui.ExpectPageSetup(true, PickLetter18);
    Tovrin::instance().FilePageSetup();
  }
  G::PrintAreaLeft = 600;
  G::PrintAreaTop = 500;
  G::PrintAreaWidth = 900;
  G::PrintAreaHeight = 1200;
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("Looked at"));
    Tovrin::instance().FileSaveAs();
  }
  ASSERT_FALSE(G::changed);
  Open(folder.Path("Looked at.tvr"));
  EXPECT_FALSE(G::changed) << "a saved plan, just opened";

  struct Step {
    const char* what;
    std::function<void(ScriptedUi&)> run;
  };
  const Step steps[] = {
      {"zoom in", [](ScriptedUi&) { Tovrin::instance().ViewZoomIn(); }},
      {"zoom out", [](ScriptedUi&) { Tovrin::instance().ViewZoomOut(); }},
      {"fit to window", [](ScriptedUi&) { Tovrin::instance().ViewFittoWindow(); }},
      {"zoom to 50%", [](ScriptedUi&) { Tovrin::instance().View50(); }},
      {"scroll",
       [this](ScriptedUi&) {
         Main().HorzScrollBar->setValue(Main().HorzScrollBar->value() + 150);
         Main().VertScrollBar->setValue(Main().VertScrollBar->value() + 120);
       }},
      {"print to PDF",
       [this](ScriptedUi& ui) {
         ui.ExpectPrint(true, {1, 0, 0, folder.Path("looked.pdf")});
         Tovrin::instance().FilePrint();
         EXPECT_TRUE(QFile::exists(folder.Path("looked.pdf")));
       }},
      {"export",
       [this](ScriptedUi& ui) {
         ui.ExpectMessage().ExpectSaveFile(folder.Path("looked.jpg"));  // the message names the zoom
         Tovrin::instance().FileExport();
         EXPECT_TRUE(QFile::exists(folder.Path("looked.jpg")));
       }},
  };
  for (const Step& s : steps) {
    ScriptedUi ui;
    s.run(ui);
    // Whatever the step left to draw is drawn.
    G::Graphics_Changed = true;
    Main().ImageView1->Refresh(false);
    EXPECT_FALSE(G::changed) << s.what;
    EXPECT_TRUE(ui.AllUsed()) << s.what;
  }
}

TEST_F(ChangedMark, QuittingAJustOpenedPlanAsksNothing) {
  ScriptedUi ui;  // any question fails the test
  // Quitting closes the main window, which asks about unsaved changes first.
  EXPECT_TRUE(Main().close()) << "the main window closed at once";
  // It goes, as when the program ends; a later start makes a new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(MainWindow::existing(), nullptr);
}

TEST_F(ChangedMark, EveryEditOfTheTaskStillMarksThePlan) {
  MainWindow& m = Main();
  const auto sheetOK = [] {
    // The altitude sheets open over the canvas; OK finishes the edit.
    if (Window_alt1* s = Window_alt1::existing(); s && s->isVisible()) s->PushButton1->click();
    else if (Window_alt* a = Window_alt::existing(); a && a->isVisible()) a->PushButton1->click();
    else ADD_FAILURE() << "no altitude sheet came up";
  };
  // What the edits change: the task (positions and altitudes), the landouts, the wind.
  const auto plan = [] {
    QStringList p;
    for (const QStringList& r : G::turnpoints.rows) p << r.mid(2, 3).join(',');
    for (int v : G::landouts) p << QString::number(v);
    return p << QString::number(G::wind_vel);
  };
  struct Edit {
    const char* what;
    int layer;                  // 1 altitude rings, 3 task
    void (MainWindow::*tool)();
    std::function<void()> run;
  };
  const Edit edits[] = {
      {"add a turnpoint (its altitude sheet)", 3, &MainWindow::SelectPointer,
       [&] {
         Click(FreeSpot());
         sheetOK();
       }},
      {"insert a turnpoint", 3, &MainWindow::SelectInsert,
       [&] {
         Gesture(Turnpoint(1), Turnpoint(1) + QPointF(60, 40));
         sheetOK();
       }},
      {"move a turnpoint", 3, &MainWindow::SelectMove, [] { Gesture(Turnpoint(2), Turnpoint(2) + QPointF(-50, 30)); }},
      {"delete a turnpoint", 3, &MainWindow::SelectErase, [] { Click(Turnpoint(2)); }},
      {"add a landout (its altitude sheet)", 1, &MainWindow::SelectPointer,
       [&] {
         Click(FreeSpot());
         sheetOK();
       }},
      {"apply a new wind", 3, &MainWindow::SelectPointer,
       [] {
         parameters& p = parameters::instance();
         p.wind->setValue(p.wind->value() + 10);
         p.Apply_button_Action();
       }},
      {"delete the last turnpoint", 3, &MainWindow::SelectPointer, [] { Tovrin::instance().EditDeleteLast(); }},
      {"delete every turnpoint", 3, &MainWindow::SelectPointer, [] { Tovrin::instance().EditEraseAll(); }},
  };
  for (const Edit& e : edits) {
    // Choosing a ring layer marks a plan by itself: layer and tool are chosen first.
    if (e.layer == 1) m.SelectContour();
    else m.SelectTask();
    (m.*e.tool)();
    m.ImageView1->Refresh(false);
    G::changed = false;
    const QStringList before = plan();
    ScriptedUi ui;
    e.run();
    ASSERT_NE(plan(), before) << e.what << ": the edit was made";
    m.ImageView1->Refresh(false);
    EXPECT_TRUE(G::changed) << e.what;
  }
}
