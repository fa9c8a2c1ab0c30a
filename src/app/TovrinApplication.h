#pragma once
// The framework's application: runs the start-up order and turns an error that no
// handler caught into Tovrin's UnhandledException.
#include <QApplication>
#include <QStringList>

#include "platform/Commands.h"

class TovrinApplication : public Commands::Guarded<QApplication> {
  Q_OBJECT
 public:
  TovrinApplication(int& argc, char** argv);

  // The program from its start to its end, as main runs it once the start with huge pages is
  // done: the allocator's mode, the failed allocations served from the headroom, Qt's threads,
  // then the application with the documents named on the command line. Returns the exit status.
  static int Main(int argc, char** argv);

  // Creates the file types and the application object with its menu bar, then runs the
  // event loop: Tovrin.Open first, then OpenDocument for each document. Returns the exit code.
  int Run(const QStringList& documents);

  bool notify(QObject* receiver, QEvent* e) override;

 protected:
  bool OnEvent(QEvent* e) override;  // a document handed over by the desktop
};
