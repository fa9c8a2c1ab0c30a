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
#include <QCoreApplication>
#include <QMenu>
#include <QMetaType>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTest>
#include <cstddef>
#include <cstring>
#include <functional>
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
