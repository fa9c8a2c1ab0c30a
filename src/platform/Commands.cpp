#include "platform/Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <deque>
#include <new>

#include "platform/OutOfMemory.h"

namespace Commands {
namespace {
// Every way in made so far; those whose object has gone are passed over when listed.
std::deque<WayIn>& Listed() {
  static std::deque<WayIn>* ways = new std::deque<WayIn>;  // ways may be made until the very end
  return *ways;
}

// What a command under way kept, and the one around it (a modal window's loop runs commands
// inside another).
struct Keeping {
  std::unique_ptr<Kept> kept;
  Keeping* around;
  explicit Keeping(Keeping*& innermost) : kept(KeepPlan ? KeepPlan() : nullptr), around(innermost), innermost_(innermost) {
    innermost_ = this;
  }
  ~Keeping() { innermost_ = around; }
  Keeping(const Keeping&) = delete;
  Keeping& operator=(const Keeping&) = delete;

 private:
  Keeping*& innermost_;
};
Keeping* g_keeping = nullptr;  // the innermost command's
}  // namespace

bool Run(const Name& name, const std::function<void()>& command, int way) {
  // The name is made only for the message, inside the guard: making it could run out too.
  return OutOfMemory::Guard([&] { return name(); }, [&] {
    // Kept inside the guard: a keep that runs out is a command that changed nothing.
    Keeping keeping(g_keeping);
    try {
      if (AtStart) AtStart(way, name());
      command();
      if (AtEnd) AtEnd(way, name());
    } catch (const std::bad_alloc&) {
      // Before the guard lets the headroom go and the view is composed again from the plan.
      if (keeping.kept) keeping.kept->PutBack();
      throw;
    }
  });
}

void LetKeptPlanGo() noexcept {
  for (Keeping* k = g_keeping; k; k = k->around) k->kept.reset();
}

void Later(QObject* context, Name name, std::function<void()> command) {
  QTimer::singleShot(0, context, [name = std::move(name), command = std::move(command)] { Run(name, command); });
}

std::vector<WayIn> WaysIn() {
  std::vector<WayIn> live;
  for (const WayIn& w : Listed())
    if (w.object) live.push_back(w);
  return live;
}

namespace Detail {

int List(QObject* object, QMetaMethod signal, Name name) {
  std::deque<WayIn>& ways = Listed();
  // Ways of objects that have gone make room for new ones: a window made and closed a thousand
  // times lists its own ways once.
  while (!ways.empty() && !ways.front().object) ways.pop_front();
  const int number = ways.empty() ? 1 : ways.back().number + 1;
  ways.push_back({number, object, signal, std::move(name)});
  return number;
}

void Connected(int way, const QMetaObject::Connection& connection) {
  std::deque<WayIn>& ways = Listed();
  for (auto w = ways.rbegin(); w != ways.rend(); ++w)
    if (w->number == way) {
      w->connection = connection;
      return;
    }
}

namespace {
QString Shown(QString text) {
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  return text;
}
}  // namespace

QString NameOf(const QObject* object) {
  if (!object) return QString();
  if (const auto* b = qobject_cast<const QAbstractButton*>(object); b && !b->text().trimmed().isEmpty())
    return Shown(b->text());
  if (const auto* a = qobject_cast<const QAction*>(object); a && !a->text().trimmed().isEmpty())
    return Shown(a->text());
  for (const QObject* o = object; o; o = o->parent())
    if (const auto* w = qobject_cast<const QWidget*>(o)) return EventName(w, nullptr);
  return object->objectName();
}

QString EventName(const QWidget* widget, const QEvent* e) {
  if (e && e->type() == QEvent::Close) return QStringLiteral("Close");
  const QWidget* window = widget->window();
  const QString title = window ? Shown(window->windowTitle()) : QString();
  return title.isEmpty() ? widget->objectName() : title;
}

void RunPaint(const std::function<void()>& paint) {
  // No message box may open inside a paint: the view is put right from the event loop.
  try {
    paint();
  } catch (const std::bad_alloc&) {
    OutOfMemory::RecoverLater(QStringLiteral("Redraw"));
  }
}

}  // namespace Detail
}  // namespace Commands
