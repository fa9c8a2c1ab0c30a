#include "app/TovrinApplication.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImageReader>
#include <QTimer>
#include <exception>
#include <new>
#include <utility>

#include "app/Tovrin.h"
#include "platform/Commands.h"
#include "state/TvrTypes.h"

namespace {
bool g_opened = false;           // Tovrin.Open has run
QStringList g_pendingDocuments;  // handed over before Tovrin.Open finished

// A document the desktop hands over opens as File > Open would, memory that runs out included.
void OpenDocument(const QString& path) {
  Commands::Run("Open", [&] { Tovrin::instance().OpenDocument(path); });
}

void OpenWhenReady(const QString& path) {
  const QString abs = QFileInfo(path).absoluteFilePath();
  if (g_opened) OpenDocument(abs);
  else g_pendingDocuments << abs;
}
}  // namespace

TovrinApplication::TovrinApplication(int& argc, char** argv) : Guarded(argc, argv) {
  setApplicationName(QStringLiteral("Tovrin"));
  setApplicationVersion(QStringLiteral(TOVRIN_VERSION));
  // A sectional chart is several hundred megabytes decoded.
  QImageReader::setAllocationLimit(0);
}

int TovrinApplication::Run(const QStringList& documents) {
  TvrTypes::Create();
  Tovrin::instance();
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
