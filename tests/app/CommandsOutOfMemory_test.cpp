// Memory that runs out inside a command (Qt's containers throw std::bad_alloc) ends the command,
// not the program, wherever the pilot started it: a menu item, a toolbar button, or the paint
// that composes what a command changed. The pilot is told which command did not fit, the plan
// and the view are as they were, and the room for the next such message is held again.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <memory>
#include <new>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/CanvasLayers.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Headroom.h"
#include "platform/ToolbarController.h"
#include "printing/Printers.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/PilotMouse.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

QString Stopped(const char* command) {
  return QString::fromUtf8("There is not enough memory to finish “%1”: what it needed did not fit, and it was stopped "
                           "there.")
      .arg(QString::fromUtf8(command));
}

struct Case {
  const char* what;
  const char* command;  // as the message names it
  std::function<void()> plant;  // makes the command run out of memory, once
  std::function<void()> start;  // the pilot's press
};

}  // namespace

TEST(CommandsOutOfMemory, EndTheCommandAndSaySoWhereverThePilotStartedIt) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  ASSERT_TRUE(Headroom::Held()) << "held from the start";
  // Each hook runs out of memory once, then is what it was.
  const Case cases[] = {
      {"a menu item", "Page Setup",
       [] {
         Printers::MakePrinter = []() -> std::unique_ptr<QPrinter> {
           Printers::MakePrinter = nullptr;
           throw std::bad_alloc();
         };
       },
       [] { Tovrin::instance().menuBar()->Item(QStringLiteral("FilePageSetup"))->trigger(); }},
      {"a toolbar button", "Enlarge",
       [] {
         Services::ScaleTo = [kept = Services::ScaleTo](double) {
           Services::ScaleTo = kept;
           throw std::bad_alloc();
         };
       },
       [&] { mw.magnify_button->click(); }},
      {"a gesture on the chart", "Zoom",
       [] {
         CanvasLayers::ComposeWaypoints = [kept = CanvasLayers::ComposeWaypoints](ImageView&) {
           CanvasLayers::ComposeWaypoints = kept;
           throw std::bad_alloc();
         };
       },
       [] { Gesture(QPointF(100, 100), QPointF(400, 300)); }},
      {"the paint after a change", "Redraw",
       [] {
         CanvasLayers::ComposeWaypoints = [kept = CanvasLayers::ComposeWaypoints](ImageView&) {
           CanvasLayers::ComposeWaypoints = kept;
           throw std::bad_alloc();
         };
       },
       [&] {
         Graphics_Changed = true;
         mw.ImageView1->update();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList plan = PlanLines();
    c.plant();
    {
      ScriptedUi ui;
      ui.ExpectMessage(Stopped(c.command));
      c.start();
      EXPECT_TRUE(QTest::qWaitFor([&] { return ui.AllUsed(); }, 5000)) << "the pilot is told";
    }
    EXPECT_EQ(PlanLines(), plan);
    // The recovery composes the view again by itself: nothing is left for the next paint to do.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Scale_Changed && !Graphics_Changed; }, 5000))
        << "the view composed again";
    // The view shows the zoom it names, whole: the zoom asked where the command had got so far,
    // with every overlay, as a composition made now from the plan draws it.
    EXPECT_EQ(MapScaled.size(), QSize(std::max(1, Numbers::CInt(map.width() * scale_factor)),
                                      std::max(1, Numbers::CInt(map.height() * scale_factor))));
    EXPECT_EQ(mw.View->text(), MainWindow::ZoomText(scale_factor));
    const QImage shown = MapScaled.copy();
    Graphics_Changed = true;
    mw.ImageView1->Refresh(false);
    EXPECT_TRUE(MapScaled == shown) << "the composition has all its overlays";
    EXPECT_TRUE(Headroom::Held()) << "held again for the next one";
  }
  // And the commands work again.
  Tovrin::instance().menuBar()->Item(QStringLiteral("View50"))->trigger();
  mw.magnify_button->click();
  EXPECT_EQ(scale_factor, 0.75);
}

// The pilot closes the main window over a plan not saved, answers Save, and the save runs out of
// memory: the close ran out, so the window stays, and the plan in it, still marked, to be saved
// once memory allows.
TEST(CommandsOutOfMemory, ACloseThatRunsOutKeepsTheWindowAndThePlan) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  glide_ratio = 31;  // the pilot's edit, stored as the parameters palette does
  ASSERT_TRUE(Changed());
  const QStringList plan = PlanLines();
  Tovrin::WriteDocument = [](const QString&) -> bool { throw std::bad_alloc(); };
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Default, "save the changes").ExpectMessage(Stopped("Quit"));
    EXPECT_FALSE(mw.close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.AllUsed(); }, 5000)) << "the pilot is told";
  }
  ASSERT_EQ(MainWindow::existing(), &mw) << "the window stays";
  EXPECT_TRUE(mw.isVisible());
  EXPECT_EQ(PlanLines(), plan);
  EXPECT_TRUE(Changed());
}
