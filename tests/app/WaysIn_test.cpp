// Every way from the pilot to the program's work is listed where it is made (Commands), and each
// ends a command that runs out of memory with the pilot told and the program running: with every
// window the pilot can open on screen, a failure is planted under each way in turn and the way is
// taken as the pilot would take it. A way that reaches its command without the guard lets the
// failure through, or never meets it.
#include <gtest/gtest.h>

#include <QtCore/private/qobject_p_p.h>
#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMetaType>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSlider>
#include <QTest>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "mainwindow/progress.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/Commands.h"
#include "platform/ToolbarController.h"
#include "printing/PagePrintWindow.h"
#include "state/DocumentFixture.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/DecliningUi.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPWindow.h"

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
  WPWindow::instance().show();
  progress::instance();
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

// ---- Qt's own record of what is connected ------------------------------------------------------
// Every connection an object's signals hold is read from Qt's private structures: for each, the
// code its slot runs. Code of the program's (a functor or member function compiled into this
// test program, where tovrin_core is linked, or a method one of the program's classes declares)
// must be reached through a connection that Commands::On made; Qt's own connections (their slot
// code in Qt's libraries) are Qt's.

// The module (this program, or one of the libraries) an address lies in.
const void* ModuleOf(const void* address) {
  Dl_info info;
  return dladdr(address, &info) ? info.dli_fbase : nullptr;
}
bool InTheProgram(const void* address) {
  static const void* const program = ModuleOf(reinterpret_cast<const void*>(&Commands::WaysIn));
  return address && ModuleOf(address) == program;
}

// The function a slot object runs: the one field after its reference count (QSlotObjectBase).
using SlotImpl = void (*)(int, QtPrivate::QSlotObjectBase*, QObject*, void**, bool*);
struct SlotObjectLayout {
  QAtomicInt ref;
  SlotImpl impl;
};
static_assert(sizeof(SlotObjectLayout) == sizeof(QtPrivate::QSlotObjectBase));

// Whether a connection runs the program's code, and which.
bool RunsTheProgram(const QObjectPrivate::Connection* c, QString* slot) {
  if (c->isSlotObject) {
    SlotImpl impl;
    std::memcpy(&impl, reinterpret_cast<const char*>(c->slotObj) + offsetof(SlotObjectLayout, impl), sizeof impl);
    Dl_info info;
    *slot = dladdr(reinterpret_cast<const void*>(impl), &info) && info.dli_sname ? QString::fromLatin1(info.dli_sname)
                                                                                 : QStringLiteral("a functor");
    return InTheProgram(reinterpret_cast<const void*>(impl));
  }
  // By name or index: the class that declares the method.
  const QObject* receiver = c->receiver.loadRelaxed();
  const QMetaObject* declaring = receiver->metaObject();
  const int method = c->method();
  while (declaring && method < declaring->methodOffset()) declaring = declaring->superClass();
  if (!declaring) return false;
  *slot = QString::fromLatin1(declaring->className()) + QStringLiteral("::") +
          QString::fromLatin1(receiver->metaObject()->method(method).methodSignature());
  return InTheProgram(declaring);
}

// The signal of an object's signal index (its signals counted in method order, the base
// classes' first).
QMetaMethod SignalAt(const QMetaObject* mo, int index) {
  for (int i = 0, n = 0; i < mo->methodCount(); ++i)
    if (mo->method(i).methodType() == QMetaMethod::Signal && n++ == index) return mo->method(i);
  return {};
}

// What a connection handle names: Qt's connection itself.
const void* Made(const QMetaObject::Connection& c) {
  static_assert(sizeof(QMetaObject::Connection) == sizeof(void*));
  const void* d = nullptr;
  std::memcpy(&d, &c, sizeof d);
  return d;
}

QString NameOf(const QObject* o) {
  QString what = QString::fromLatin1(o->metaObject()->className());
  if (!o->objectName().isEmpty()) what += QLatin1Char(' ') + o->objectName();
  if (const auto* a = qobject_cast<const QAction*>(o); a && !a->text().isEmpty()) what += QStringLiteral(" \"") + a->text() + QLatin1Char('"');
  if (const auto* b = qobject_cast<const QAbstractButton*>(o); b && !b->text().isEmpty())
    what += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
  for (const QObject* p = o; p; p = p->parent())
    if (const auto* w = qobject_cast<const QWidget*>(p); w && w->isWindow()) {
      if (w != o) what += QStringLiteral(" in ") + QString::fromLatin1(w->metaObject()->className());
      break;
    }
  return what;
}

// Every object of the program's: the application objects and every top-level window, with all
// their children (menus, actions, buttons, fields, shortcuts, timers).
QList<QObject*> EveryObject() {
  QList<QObject*> roots = {QCoreApplication::instance(), &Tovrin::instance()};
  for (QWidget* w : QApplication::topLevelWidgets()) roots << w;
  QSet<QObject*> seen;
  QList<QObject*> all;
  for (QObject* r : roots)
    for (QObject* o : QList<QObject*>{r} + r->findChildren<QObject*>())
      if (!seen.contains(o)) {
        seen.insert(o);
        all << o;
      }
  return all;
}

// What Qt's record holds of the connections to the program's code: those Commands::On did not
// make, each as "sender: signal -> slot", and how many of On's it met.
struct Connections {
  QStringList bypasses;
  int made = 0;
};
Connections Read() {
  QSet<const void*> made;
  for (const Commands::WayIn& w : Commands::WaysIn())
    if (w.connection) made.insert(Made(w.connection));
  Connections found;
  for (QObject* o : EveryObject()) {
    const QObjectPrivate::ConnectionData* cd = QObjectPrivate::get(o)->connections.loadAcquire();
    if (!cd) continue;
    const QObjectPrivate::SignalVector* signals_ = cd->signalVector.loadAcquire();
    if (!signals_) continue;
    for (int s = -1; s < signals_->count(); ++s)  // -1: connections to every signal
      for (const QObjectPrivate::Connection* c = signals_->at(s).first.loadAcquire(); c;
           c = c->nextConnectionList.loadAcquire()) {
        if (!c->receiver.loadAcquire()) continue;  // disconnected
        QString slot;
        if (!RunsTheProgram(c, &slot)) continue;
        if (made.contains(c)) {
          ++found.made;
          continue;
        }
        const QMetaMethod signal = s < 0 ? QMetaMethod() : SignalAt(o->metaObject(), s);
        found.bypasses << NameOf(o) + QStringLiteral(": ") +
                              (signal.isValid() ? QString::fromLatin1(signal.methodSignature()) : QStringLiteral("every signal")) +
                              QStringLiteral(" -> ") + slot;
      }
  }
  return found;
}

// A way taken as the pilot would take it: its signal sent, or an event for the widget's own.
void Take(const Commands::WayIn& way) {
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
}

// Answers every dialog Cancel and keeps every message.
class CancelEverything : public DecliningUi {
 public:
  CancelEverything() : previous_(&Ui::Get()) { Ui::Install(this); }
  ~CancelEverything() override { Ui::Install(previous_); }
  void MsgBox(const QString& text) override {
    messages << text;
    if (told) told(text);
  }

  QStringList messages;
  std::function<void(const QString&)> told;  // runs as each message opens

 private:
  Ui* previous_;
};

QString Describe(const Commands::WayIn& way) {
  return NameOf(way.object) + QLatin1Char(' ') +
         (way.signal.isValid() ? QString::fromLatin1(way.signal.methodSignature()) : QStringLiteral("events"));
}

// The plan as a save would write it, compared as the unsaved-changes mark compares it: its lines
// but the waypoints', and the waypoint rows, which a command that wrote none still shares. Made
// for every way taken, the waypoints' lines would cost more than the way itself.
struct Plan {
  QStringList lines = G::PlanLinesButWaypoints();
  QList<QStringList> waypoints = G::Waypoints.rows;
  bool operator==(const Plan&) const = default;
};

// The ways in are taken a share at a time, each share by a case of its own with every window
// open afresh, so that no case takes them all: under the sanitizers, on a busy machine, every way
// taken in one case would run for minutes.
constexpr int kShares = 4;
struct EachWayIn : ::testing::TestWithParam<int> {
  // The share of the ways listed that this case takes: every kShares-th, as listed.
  static std::vector<Commands::WayIn> Share(const std::vector<Commands::WayIn>& ways) {
    std::vector<Commands::WayIn> share;
    for (size_t i = size_t(GetParam()); i < ways.size(); i += kShares) share.push_back(ways[i]);
    return share;
  }
};

}  // namespace

TEST_P(EachWayIn, EndsACommandThatRunsOutWithThePilotToldAndThePlanAsItWas) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  OpenEveryWindow();
  const Plan plan;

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

  for (const Commands::WayIn& way : Share(ways)) {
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
    Take(way);
    Commands::AtStart = nullptr;
    EXPECT_TRUE(met) << "the way never reached its command's guard";
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.value(0).startsWith(kStopped)) << ui.messages.value(0).toStdString();
    EXPECT_TRUE(Plan() == plan) << "the plan as it was";
  }
}

// A command that runs out once it has done its work, the plan changed, leaves the plan as it
// was: under every way in, the failure is planted at the command's end, with every window open
// and every dialog the command opens answered Cancel.
TEST_P(EachWayIn, PutsThePlanBackWhenItsCommandRunsOutAtItsEnd) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  OpenEveryWindow();
  const Plan plan;
  const bool marked = G::Changed();
  const std::vector<Commands::WayIn> ways = Commands::WaysIn();
  QStringList all, taken;  // the ways listed, and those this case took
  for (const Commands::WayIn& way : ways) all << Describe(way);
  QStringList changedBy;  // the ways whose command had changed the plan when it ran out
  for (const Commands::WayIn& way : Share(ways)) {
    if (!way.object) continue;  // gone with a window an earlier way closed
    const QString what = Describe(way);
    SCOPED_TRACE(what.toStdString());
    bool met = false;
    Commands::AtEnd = [&, n = way.number](int taken, const QString&) {
      if (taken != n || met) return;
      met = true;
      if (!(Plan() == plan)) changedBy << what;
      throw std::bad_alloc();
    };
    CancelEverything ui;
    bool backWhenTold = false;  // before the view is composed again and the pilot told
    ui.told = [&](const QString& text) {
      if (text.startsWith(kStopped)) backWhenTold = Plan() == plan;
    };
    Take(way);
    taken << what;
    Commands::AtEnd = nullptr;
    if (!met) continue;  // ended before its end (a dialog cancelled), or by another way
    EXPECT_TRUE(backWhenTold);
    QCoreApplication::processEvents();  // the plan put back shown again
    EXPECT_TRUE(ui.messages.value(ui.messages.size() - 1).startsWith(kStopped))
        << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Plan() == plan) << "the plan as it was";
    EXPECT_EQ(G::Changed(), marked) << "the mark as it was";
  }
  // The ways whose command had changed the plan when it ran out are of every kind: a menu item,
  // a button of the toolbar, of a palette, of the waypoint editor and of an altitude sheet. Each
  // is listed, and the case whose share holds it sees it change the plan.
  for (const char* way : {"QAction EditEraseAll", "ToolbarButton Distance_Button", "QPushButton PushButton1 \"Locate\"",
                          "QPushButton AddButton", "QPushButton PushButton1 \"OK\" in Window_alt "}) {
    const QString kind = QString::fromLatin1(way);
    EXPECT_FALSE(all.filter(kind).isEmpty()) << way;
    if (!taken.filter(kind).isEmpty()) EXPECT_FALSE(changedBy.filter(kind).isEmpty()) << way;
  }
}

INSTANTIATE_TEST_SUITE_P(Share, EachWayIn, ::testing::Range(0, kShares));

// Once the plan is put back, the windows, the layer and the rings on the chart show it, not what
// the command had made: a command stopped at its end with each.
TEST(WaysIn, ThePlanPutBackIsWhatTheWindowsShow) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  OpenEveryWindow();
  MainWindow& mw = MainWindow::instance();
  LegendWindow& legend = LegendWindow::instance();
  parameters& palette = parameters::instance();
  mw.Alt_Button->click();
  ASSERT_EQ(G::mode, 1);
  const QStringList plan = G::PlanLines();
  const bool legendOn = G::LegendOn;
  const int glideRatio = G::glide_ratio;
  const int glide = palette.glide->value();

  struct Case {
    const char* what;
    QObject* sender;
    std::function<void()> act;    // the pilot's action
    std::function<bool()> shows;  // the window shows the plan put back
  } cases[] = {
      {"the distance layer's button", mw.Distance_Button, [&] { mw.Distance_Button->click(); },
       [] {
         return G::DrawMode == 1 && G::mode == 1 && G::SameName(G::LastDrawn, "alt") &&
                Tovrin::instance().menuBar()->Item(QStringLiteral("EditAdd"))->text() == "Add Altitude Ring";
       }},
      {"the legend's Show Legend box", legend.CheckBox1, [&] { legend.CheckBox1->click(); },
       [&] { return legend.CheckBox1->isChecked() == legendOn && G::LegendOn == legendOn; }},
      {"the parameters palette's Apply", palette.Apply_button,
       [&] {
         palette.glide->setValue(glide + 5);
         palette.Apply_button->click();
       },
       [&] { return palette.glide->value() == glide && G::glide_ratio == glideRatio; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int number = 0;
    for (const Commands::WayIn& w : Commands::WaysIn())
      if (w.object == c.sender && w.signal.isValid()) number = w.number;
    ASSERT_NE(number, 0);
    bool met = false, changed = false;
    Commands::AtEnd = [&, number](int taken, const QString&) {
      if (taken != number || met) return;
      met = true;
      changed = G::PlanLines() != plan;
      throw std::bad_alloc();
    };
    {
      ScriptedUi ui;
      ui.ExpectMessage();
      c.act();
      Commands::AtEnd = nullptr;
      EXPECT_TRUE(changed) << "the command had changed the plan";
      EXPECT_TRUE(QTest::qWaitFor(c.shows, 5000));
    }
    EXPECT_EQ(G::PlanLines(), plan);
    // The rings on the chart are the plan's: those drawn again now are the same.
    const QImage rings = G::q.copy();
    mw.ImageView1->DrawRing();
    EXPECT_TRUE(G::q == rings) << "the rings drawn for the plan put back";
  }
}

// A command run inside another, as one a modal window's loop runs inside the command that opened
// it, puts back its own change only; the command around it, running out after, puts back its own.
TEST(WaysIn, ACommandInsideAnotherPutsBackItsOwnChange) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  const QStringList plan = G::PlanLines();
  const bool legendOn = G::LegendOn;
  const int glideRatio = G::glide_ratio;
  ScriptedUi ui;
  ui.ExpectMessage(kStopped + QStringLiteral("Inner\u201D: what it needed did not fit, and it was stopped there."));
  ui.ExpectMessage(kStopped + QStringLiteral("Outer\u201D: what it needed did not fit, and it was stopped there."));
  const bool outerDone = Commands::Run("Outer", [&] {
    G::LegendOn = !legendOn;
    const bool innerDone = Commands::Run("Inner", [] {
      G::glide_ratio += 5;
      throw std::bad_alloc();
    });
    EXPECT_FALSE(innerDone);
    EXPECT_EQ(G::glide_ratio, glideRatio) << "the inner command's change put back";
    EXPECT_EQ(G::LegendOn, !legendOn) << "the outer command's change left to it";
    throw std::bad_alloc();
  });
  EXPECT_FALSE(outerDone);
  EXPECT_EQ(G::LegendOn, legendOn);
  EXPECT_EQ(G::PlanLines(), plan);
}

// Showing the plan put back is a command of its own, which may run out too: it is then not
// tried again, which would ask the pilot again and again while memory stays short.
TEST(WaysIn, ThePlanPutBackIsShownOnceWhereShowingItRunsOut) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  const QStringList plan = G::PlanLines();
  // Its rings' drawing runs out, once the plan has changed (as the leg figures a drawing writes
  // may change it).
  int shows = 0;
  Services::DrawRing = Services::DrawRing2 = [&] {
    ++shows;
    G::glide_ratio += 1;
    throw std::bad_alloc();
  };
  ScriptedUi ui;
  ui.ExpectMessage(kStopped + QStringLiteral("Legend\u201D: what it needed did not fit, and it was stopped there."));
  ui.ExpectMessage(kStopped + QStringLiteral("Redraw\u201D: what it needed did not fit, and it was stopped there."));
  Commands::Run("Legend", [] {
    G::LegendOn = !G::LegendOn;
    throw std::bad_alloc();
  });
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();  // every call queued runs
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(G::PlanLines(), plan);
}

// A plan replaced with its chart cannot come back: what the commands under way kept of it goes
// as the chart before goes back to the system, room for the new plan, and a failure after that
// puts nothing back onto the new chart; nor where the chart was replaced without a word.
TEST(WaysIn, ThePlanKeptGoesWithTheChartItLayOn) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  const auto programs = Commands::KeepPlan;
  // Kept plans that count themselves.
  struct Counted : Commands::Kept {
    int& live;
    int& putBack;
    Counted(int& live, int& putBack) : live(live), putBack(putBack) { ++live; }
    ~Counted() override { --live; }
    bool PutBack() noexcept override {
      ++putBack;
      return true;
    }
  };
  int live = 0, putBack = 0;
  Commands::KeepPlan = [&] { return std::make_unique<Counted>(live, putBack); };
  ScriptedUi ui;
  ui.ExpectOpenFile(folder.chart);
  ui.ExpectMessage(kStopped + QStringLiteral("Load New Map\u201D: what it needed did not fit, and it was stopped there."));
  Commands::Run("Load New Map", [&] {
    Commands::Run("Inside", [&] {  // as a modal window's loop would run it
      ASSERT_EQ(live, 2);
      Tovrin::instance().FileNew();
      EXPECT_EQ(live, 0) << "gone with the chart before";
    });
    throw std::bad_alloc();
  });
  Commands::KeepPlan = programs;  // the counts go with this case
  EXPECT_EQ(putBack, 0);
  EXPECT_TRUE(G::Waypoints.Empty()) << "the new plan as far as it was made";

  // The program's kept plan, the chart taken away from under it: the landouts made on it stay.
  G::landouts = {10, 20, 300};
  ui.ExpectMessage(kStopped + QStringLiteral("Replace\u201D: what it needed did not fit, and it was stopped there."));
  Commands::Run("Replace", [] {
    G::MapFilePath = QStringLiteral("Elsewhere.jpg");
    G::landouts.clear();
    throw std::bad_alloc();
  });
  EXPECT_TRUE(G::landouts.empty());
}

// Qt's record of what is connected, read with every window open: no signal of any object of the
// program's reaches its code but through a way in that Commands::On made. The check is kept
// honest by bypasses planted on real windows, each of which it must name.
TEST(WaysIn, EveryConnectionToTheProgramIsAWayIn) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  OpenEveryWindow();
  const Connections clean = Read();
  EXPECT_TRUE(clean.bypasses.isEmpty()) << "made outside Commands:\n"
                                        << clean.bypasses.join(QLatin1Char('\n')).toStdString();
  // The record is read whole: every connection On made of an object in it is met there.
  const QList<QObject*> every = EveryObject();
  int live = 0;
  for (const Commands::WayIn& w : Commands::WaysIn())
    if (w.connection && every.contains(w.object.data())) ++live;
  EXPECT_GT(live, 100);
  EXPECT_EQ(clean.made, live);

  struct Planted {
    const char* what;
    const char* signal;
    // Makes the bypass and how to take it out again; returns its sender.
    std::function<QObject*(std::function<void()>& takeOut)> plant;
  };
  const Planted planted[] = {
      {"a plain connect on the legend window's Update button", "clicked(bool)",
       [](std::function<void()>& takeOut) -> QObject* {
         LegendWindow& legend = LegendWindow::instance();
         const QMetaObject::Connection c = QObject::connect(legend.UpdateButton, &QPushButton::clicked, &legend, [] {});
         takeOut = [c] { QObject::disconnect(c); };
         return legend.UpdateButton;
       }},
      {"a menu item added with a receiver and a functor", "triggered(bool)",
       [](std::function<void()>& takeOut) -> QObject* {
         QMenu* file = Tovrin::instance().menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
         if (!file) return nullptr;
         QAction* item = file->addAction(QStringLiteral("Planted"), file, [] {});
         takeOut = [item] { delete item; };
         return item;
       }},
      {"an action added to the parameters palette with a functor", "triggered(bool)",
       [](std::function<void()>& takeOut) -> QObject* {
         QAction* action = parameters::instance().addAction(QStringLiteral("Planted"), [] {});
         takeOut = [action] { delete action; };
         return action;
       }},
      {"a shortcut on the task summary with a functor", "activated()",
       [](std::function<void()>& takeOut) -> QObject* {
         auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F12")), &TaskWindow::instance(), [] {});
         takeOut = [shortcut] { delete shortcut; };
         return shortcut;
       }},
      {"a connection by name to a slot of the program's", "clicked(bool)",
       [](std::function<void()>& takeOut) -> QObject* {
         QPushButton* button = WPEditor::instance().findChild<QPushButton*>();
         if (!button) return nullptr;
         const QMetaObject::Connection c =
             QObject::connect(button, SIGNAL(clicked()), &Tovrin::instance(), SLOT(FileSave()));
         takeOut = [c] { QObject::disconnect(c); };
         return button;
       }},
  };
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.what);
    std::function<void()> takeOut;
    QObject* sender = p.plant(takeOut);
    ASSERT_TRUE(sender);
    const QString expected = NameOf(sender) + QStringLiteral(": ") + QString::fromLatin1(p.signal) + QStringLiteral(" -> ");
    const QStringList found = Read().bypasses;
    takeOut();
    ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found[0].startsWith(expected)) << found[0].toStdString();
  }
  EXPECT_TRUE(Read().bypasses.isEmpty()) << "each taken out again";
}
