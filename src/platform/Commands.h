#pragma once
// The one way from what the pilot does to the program's work. A menu item, a button, a field, a
// key, a press, a drag, a release, the wheel, a window closed, a gesture's timer and a plan the
// desktop hands over each run their work as a command through Run, which ends a command that
// runs out of memory there (OutOfMemory::Guard) instead of letting the failure reach Qt's own
// code, which is built without exceptions, or end the program.
//
// The ways in are made here only: On connects a signal to a command, Later runs one from the
// event loop, and Guarded is the base of every class of the program's that handles Qt's events
// itself. A check of the sources (tests/WaysIn.cmake) refuses a connection or an event handler
// made any other way, and a test reads Qt's own record of what is connected, with every window
// open, for a connection to the program's code that On did not make (WaysIn_test), so that a new
// button or handler is guarded without anyone remembering to.
#include <QDialog>
#include <QEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Commands {

// What a command is called in a message: a fixed text, or one read when the pilot acts (a menu
// item's text as the menu shows it then).
class Name {
 public:
  Name(const char* text) : text_(QString::fromUtf8(text)) {}
  Name(QString text) : text_(std::move(text)) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<QString, F&>>>
  Name(F read) : read_(std::move(read)) {}
  QString operator()() const { return read_ ? read_() : text_; }

 private:
  QString text_;
  std::function<QString()> read_;
};

// Runs command as the pilot's command `name`, reached through the way in numbered `way` (0: none
// of the listed ones); false when memory ran out inside it and it was ended there, the pilot told.
// The name is read only then. What the command may change of the plan is kept at its start
// (KeepPlan) and, where it runs out, put back before the pilot is told: the plan is as it was.
// A command run inside another (a modal window's) keeps and puts back its own.
bool Run(const Name& name, const std::function<void()>& command, int way = 0);

// What a command may change, kept at its start.
class Kept {
 public:
  virtual ~Kept() = default;
  // Puts it back once the command ran out; true where that changed something. Runs before the
  // headroom is let go: it allocates nothing and throws nothing.
  virtual bool PutBack() noexcept = 0;
};
// Keeps the plan (state/PlanKept.h); filled at start-up. Empty, nothing is kept.
inline std::function<std::unique_ptr<Kept>()> KeepPlan;
// The plan the commands under way kept cannot come back: another replaces it, with its chart
// (the chart before has gone back to the system). What they kept goes at once, room for the new
// plan, and a command that runs out after this leaves the plan as far as it made it.
void LetKeptPlanGo() noexcept;

// Runs command from the event loop, as Run would (a plan handed over once the program is ready).
void Later(QObject* context, Name name, std::function<void()> command);

// A way in, listed as it is made, so that a test can plant a failure under each.
struct WayIn {
  int number = 0;
  QPointer<QObject> object;  // the sender, or the widget whose events it handles
  QMetaMethod signal;        // invalid for a widget's own events
  Name name;
  QMetaObject::Connection connection;  // what On made of it; none for a widget's own events
};
// The ways in whose object still lives.
std::vector<WayIn> WaysIn();

// Run first and last inside every command, with the way it came by and its name; empty in the
// program. A test plants a failure here: at the start, so that a way in that does not reach the
// guard shows; at the end, once the command has changed the plan, so that a change that is not
// put back shows.
inline std::function<void(int way, const QString& name)> AtStart;
inline std::function<void(int way, const QString& name)> AtEnd;

namespace Detail {
int List(QObject* object, QMetaMethod signal, Name name);
void Connected(int way, const QMetaObject::Connection& connection);

template <typename Fn, typename... Args>
void Call(Fn& fn, Args&&... args) {
  // A handler may take fewer of the signal's arguments than it sends: none, as Qt allows.
  if constexpr (std::is_invocable_v<Fn&, Args...>) std::invoke(fn, std::forward<Args>(args)...);
  else fn();
}

// What the pilot calls a command started by object: a button's or a menu item's text, else the
// title of the window it is in.
QString NameOf(const QObject* object);

// Guarded's handlers, outside the template.
QString EventName(const QWidget* widget, const QEvent* e);
void RunPaint(const std::function<void()>& paint);
}  // namespace Detail

// Connects sender's signal to fn, run as the command `name` whenever the signal comes.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection On(Sender* sender, Signal signal, const QObject* context, Name name, Fn fn) {
  const int way = Detail::List(sender, QMetaMethod::fromSignal(signal), name);
  QMetaObject::Connection made = QObject::connect(sender, signal, context, [way, name = std::move(name), fn = std::move(fn)](auto&&... args) mutable {
    Run(name, [&] { Detail::Call(fn, std::forward<decltype(args)>(args)...); }, way);
  });
  Detail::Connected(way, made);
  return made;
}

// The same, the command called by what the pilot sees of sender when it comes (NameOf).
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection On(Sender* sender, Signal signal, const QObject* context, Fn fn) {
  const QPointer<const QObject> from(sender);
  return On(sender, signal, context, Name([from] { return Detail::NameOf(from.data()); }), std::move(fn));
}

// The base of a class of the program's that handles Qt's events itself: it overrides the
// On… functions below instead of Qt's handlers, which run them as commands. A paint that runs
// out of memory is put right from the event loop, where a message may open.
template <class Base>
class Guarded : public Base {
 public:
  using Base::Base;
  // The way in of this object's own events.
  int WayNumber() const { return way_; }

 protected:
  // The command an event runs as, by name: by default the window's title ("Close" for a close).
  virtual QString CommandName(const QEvent* e) const {
    if constexpr (std::is_base_of_v<QWidget, Base>) return Detail::EventName(this, e);
    else return e && e->type() == QEvent::Close ? QStringLiteral("Close") : this->objectName();
  }
  virtual bool OnEvent(QEvent* e) { return Base::event(e); }
  virtual bool OnEventFilter(QObject* watched, QEvent* e) { return Base::eventFilter(watched, e); }

  bool event(QEvent* e) final {
    bool handled = false;
    Handle(e, [&] { handled = OnEvent(e); });
    return handled;
  }
  bool eventFilter(QObject* watched, QEvent* e) final {
    bool stop = false;
    Handle(e, [&] { stop = OnEventFilter(watched, e); });
    return stop;
  }
  bool Handle(QEvent* e, const std::function<void()>& handler) {
    return Run(Name([this, e] { return CommandName(e); }), handler, way_);
  }

 private:
  int way_ = Detail::List(this, QMetaMethod(), QStringLiteral("events"));
};

// A widget's handlers, each run as a command.
template <class Base>
class GuardedWidget : public Guarded<Base> {
 public:
  using Guarded<Base>::Guarded;

 protected:
  virtual void OnMousePress(QMouseEvent* e) { Base::mousePressEvent(e); }
  virtual void OnMouseRelease(QMouseEvent* e) { Base::mouseReleaseEvent(e); }
  virtual void OnMouseDoubleClick(QMouseEvent* e) { Base::mouseDoubleClickEvent(e); }
  virtual void OnMouseMove(QMouseEvent* e) { Base::mouseMoveEvent(e); }
  virtual void OnWheel(QWheelEvent* e) { Base::wheelEvent(e); }
  virtual void OnKeyPress(QKeyEvent* e) { Base::keyPressEvent(e); }
  virtual void OnKeyRelease(QKeyEvent* e) { Base::keyReleaseEvent(e); }
  virtual void OnClose(QCloseEvent* e) { Base::closeEvent(e); }
  virtual void OnMove(QMoveEvent* e) { Base::moveEvent(e); }
  virtual void OnResize(QResizeEvent* e) { Base::resizeEvent(e); }
  virtual void OnChange(QEvent* e) { Base::changeEvent(e); }
  virtual void OnShow(QShowEvent* e) { Base::showEvent(e); }
  virtual void OnFocusIn(QFocusEvent* e) { Base::focusInEvent(e); }
  virtual void OnFocusOut(QFocusEvent* e) { Base::focusOutEvent(e); }
  virtual void OnEnter(QEnterEvent* e) { Base::enterEvent(e); }
  virtual void OnLeave(QEvent* e) { Base::leaveEvent(e); }
  virtual void OnPaint(QPaintEvent* e) { Base::paintEvent(e); }

 private:
  void mousePressEvent(QMouseEvent* e) final { this->Handle(e, [&] { OnMousePress(e); }); }
  void mouseReleaseEvent(QMouseEvent* e) final { this->Handle(e, [&] { OnMouseRelease(e); }); }
  void mouseDoubleClickEvent(QMouseEvent* e) final { this->Handle(e, [&] { OnMouseDoubleClick(e); }); }
  void mouseMoveEvent(QMouseEvent* e) final { this->Handle(e, [&] { OnMouseMove(e); }); }
  void wheelEvent(QWheelEvent* e) final { this->Handle(e, [&] { OnWheel(e); }); }
  void keyPressEvent(QKeyEvent* e) final { this->Handle(e, [&] { OnKeyPress(e); }); }
  void keyReleaseEvent(QKeyEvent* e) final { this->Handle(e, [&] { OnKeyRelease(e); }); }
  void closeEvent(QCloseEvent* e) final {
    if (!this->Handle(e, [&] { OnClose(e); })) e->ignore();  // a close that ran out keeps the window
  }
  void moveEvent(QMoveEvent* e) final { this->Handle(e, [&] { OnMove(e); }); }
  void resizeEvent(QResizeEvent* e) final { this->Handle(e, [&] { OnResize(e); }); }
  void changeEvent(QEvent* e) final { this->Handle(e, [&] { OnChange(e); }); }
  void showEvent(QShowEvent* e) final { this->Handle(e, [&] { OnShow(e); }); }
  void focusInEvent(QFocusEvent* e) final { this->Handle(e, [&] { OnFocusIn(e); }); }
  void focusOutEvent(QFocusEvent* e) final { this->Handle(e, [&] { OnFocusOut(e); }); }
  void enterEvent(QEnterEvent* e) final { this->Handle(e, [&] { OnEnter(e); }); }
  void leaveEvent(QEvent* e) final { this->Handle(e, [&] { OnLeave(e); }); }
  void paintEvent(QPaintEvent* e) final { Detail::RunPaint([&] { OnPaint(e); }); }
};

// A dialog's handlers, and its Escape and window close (reject) and its accept.
template <class Base>
class GuardedDialog : public GuardedWidget<Base> {
  static_assert(std::is_base_of_v<QDialog, Base>);

 public:
  using GuardedWidget<Base>::GuardedWidget;

 protected:
  virtual void OnAccept() { Base::accept(); }
  virtual void OnReject() { Base::reject(); }

 private:
  void accept() final { Run(Name("OK"), [&] { OnAccept(); }, this->WayNumber()); }
  void reject() final { Run(Name("Cancel"), [&] { OnReject(); }, this->WayNumber()); }
};

}  // namespace Commands
