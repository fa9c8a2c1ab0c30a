// Every way from the pilot to the program's work is listed where it is made (Commands), and each
// ends a command that runs out of memory with the pilot told and the program running: with every
// window the pilot can open on screen, a failure is planted under each way in turn and the way is
// taken as the pilot would take it. A way that reaches its command without the guard lets the
// failure through, or never meets it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMetaType>
#include <QPushButton>
#include <QTest>
#include <new>
#include <vector>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/Commands.h"
#include "printing/PagePrintWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditor.h"

namespace G = Global_vars;

namespace {

const QString kStopped = QString::fromUtf8("There is not enough memory to finish “");

// Every window a pilot can have open, on the demo plan.
void OpenEveryWindow() {
  Tovrin& t = Tovrin::instance();
  t.WindowParameters();
  t.WindowTaskSummary();
  t.WindowLegend();
  t.WindowWaypointsraw();
  t.WindowWPStylesRaw();
  t.WindowWayPointEditor();
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;
  t.FileSetPrintArea();
  about::instance();
  Window_alt::instance();
  Window_alt1::instance();
  WPEditor& editor = WPEditor::instance();
  FrameWindow::Show(editor);
  IconWindow::Show(editor);
  NewStyle::Show();
  UpdateStyle::Show();
}

// The signal sent as its sender would send it, each argument its type's empty value.
void Send(QObject* sender, const QMetaMethod& signal) {
  std::vector<void*> values;
  QGenericArgument args[10];
  for (int i = 0; i < signal.parameterCount() && i < 10; ++i) {
    const QMetaType type = signal.parameterMetaType(i);
    values.push_back(type.create());
    args[i] = QGenericArgument(type.name(), values.back());
  }
  signal.invoke(sender, Qt::DirectConnection, args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                args[7], args[8], args[9]);
  for (size_t i = 0; i < values.size(); ++i) signal.parameterMetaType(int(i)).destroy(values[i]);
}

QString Describe(const Commands::WayIn& way) {
  QString what = QString::fromLatin1(way.object->metaObject()->className());
  if (!way.object->objectName().isEmpty()) what += QLatin1Char(' ') + way.object->objectName();
  return what + QLatin1Char(' ') +
         (way.signal.isValid() ? QString::fromLatin1(way.signal.methodSignature()) : QStringLiteral("events"));
}

}  // namespace

TEST(WaysIn, EachEndsACommandThatRunsOutWithThePilotToldAndThePlanAsItWas) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  OpenEveryWindow();
  const QStringList plan = G::PlanLines();

  const std::vector<Commands::WayIn> ways = Commands::WaysIn();
  // Ways of every kind are among them: menu items, buttons of the toolbar, palettes and sheets,
  // fields, timers, and the canvas's and the windows' own events.
  const auto listed = [&](auto match) {
    for (const Commands::WayIn& w : ways)
      if (match(w)) return true;
    return false;
  };
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object->objectName() == "FileQuit"; }));
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object->objectName() == "FilePrint"; }));
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object == parameters::instance().Apply_button; }));
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object == Window_alt::instance().PushButton1; }));
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object == MainWindow::instance().ImageView1; }));
  EXPECT_TRUE(listed([](const Commands::WayIn& w) { return w.object == &MainWindow::instance(); }));

  for (const Commands::WayIn& way : ways) {
    if (!way.object) continue;  // gone with a window an earlier way closed
    const QString what = Describe(way);
    SCOPED_TRACE(what.toStdString());
    bool met = false;
    Commands::AtStart = [&met, n = way.number](int taken, const QString&) {
      if (taken != n || met) return;
      met = true;
      throw std::bad_alloc();
    };
    ScriptedUi ui;
    ui.ExpectMessage();
    try {
      if (way.signal.isValid()) {
        Send(way.object, way.signal);
      } else {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(way.object, &e);
      }
    } catch (...) {
      ADD_FAILURE() << "the failure left the way's command";
    }
    Commands::AtStart = nullptr;
    EXPECT_TRUE(met) << "the way never reached its command's guard";
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.value(0).startsWith(kStopped)) << ui.messages.value(0).toStdString();
    EXPECT_EQ(G::PlanLines(), plan) << "the plan as it was";
  }
}
