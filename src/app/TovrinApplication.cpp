#include "app/TovrinApplication.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImageReader>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "app/Tovrin.h"
#include "platform/AllocatorMode.h"
#include "platform/Commands.h"
#include "platform/Headroom.h"
#include "platform/OutOfMemory.h"
#include "platform/StartRoom.h"
#include "platform/ThreadStart.h"
#include "state/TvrTypes.h"

namespace {
bool g_opened = false;           // Tovrin.Open has run
QStringList g_pendingDocuments;  // handed over before Tovrin.Open finished

// A document the desktop hands over opens as File > Open would, memory that runs out included.
void OpenDocument(const QString& path) {
  Commands::Run("Open", [&] { Tovrin::instance().OpenDocument(path); });
}

// The end the system asks for (SIGTERM, as at a log-out) is the pilot's Quit: the handler only
// writes a byte, which the event loop reads.
int g_endAsked[2] = {-1, -1};

void AskToEnd(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_endAsked[1], &byte, 1);
  errno = saved;
}

void QuitWhenAsked(QObject* app) {
  if (::pipe2(g_endAsked, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_endAsked[0], QSocketNotifier::Read, app);
  Commands::On(notifier, &QSocketNotifier::activated, app, "Quit", [] {
    char bytes[16];
    while (::read(g_endAsked[0], bytes, sizeof bytes) > 0) {
    }
    Tovrin::instance().QuitApp();
  });
  struct sigaction action {};
  action.sa_handler = AskToEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

void OpenWhenReady(const QString& path) {
  const QString abs = QFileInfo(path).absoluteFilePath();
  if (g_opened) OpenDocument(abs);
  else g_pendingDocuments << abs;
}

// The start refuses: no window can be shown, so its words go to standard error, and it ends at
// once (the exit's clean-up would wait on threads the pool could not make).
[[noreturn]] void CannotStart(const char* words) {
  std::fprintf(stderr, "%s\n", words);
  std::fflush(stderr);
  std::_Exit(1);
}
}  // namespace

int TovrinApplication::Main(int argc, char** argv) {
  AllocatorMode::Start();  // before any thread starts
  Headroom::ServeFailedAllocations();
  // Qt's platform plugin cannot be loaded in the headroom: its room is kept from the threads
  // counted next until the application object is made.
  StartRoom::Room room(SystemThreads::Least());
  if (!room.Fits()) CannotStart(room.Refusal());
  const QString refused = SystemThreads::KeepThreadsForQt();
  if (!refused.isEmpty()) CannotStart(qPrintable(refused));
  QImageReader::setAllocationLimit(0);
  room.LetGo();
  TovrinApplication app(argc, argv);
  // A path on the command line is a document handed over by the desktop.
  return app.Run(app.arguments().mid(1));
}

TovrinApplication::TovrinApplication(int& argc, char** argv) : Guarded(argc, argv) {
  setApplicationName(QStringLiteral("Tovrin"));
  setApplicationVersion(QStringLiteral(TOVRIN_VERSION));
  // A sectional chart is several hundred megabytes decoded.
  QImageReader::setAllocationLimit(0);
}

int TovrinApplication::Run(const QStringList& documents) {
  TvrTypes::Create();
  Tovrin::instance();
  QuitWhenAsked(this);
  for (const QString& d : documents) OpenWhenReady(d);
  Commands::Later(this, "Open", [] {
    Tovrin::instance().Open();
    g_opened = true;
    const QStringList docs = std::exchange(g_pendingDocuments, {});
    for (const QString& d : docs) OpenDocument(d);
  });
  return exec();
}

bool TovrinApplication::notify(QObject* receiver, QEvent* e) {
  // Room that Qt's own work (a paint) had to take is made again first.
  OutOfMemory::AfterQtWork();
  // Menu shortcuts act on the enabled state of the moment, as an open menu does.
  if (e->type() == QEvent::ShortcutOverride)
    if (Tovrin* t = Tovrin::existing()) Commands::Run("Menu", [t] { t->EnableMenuItems(); });
  // The last resort: what no command caught ends the program with a message.
  try {
    return QApplication::notify(receiver, e);
  } catch (...) {
    // Nothing of the error is kept: making a text of it may need memory there is none of.
    Tovrin::instance().UnhandledException(QString());
  }
  return false;
}

bool TovrinApplication::OnEvent(QEvent* e) {
  if (e->type() == QEvent::FileOpen) {
    OpenWhenReady(static_cast<QFileOpenEvent*>(e)->file());
    return true;
  }
  return QApplication::event(e);
}
