#include <QImageReader>
#include <cstdio>
#include <cstdlib>

#include "app/TovrinApplication.h"
#include "platform/AllocatorMode.h"
#include "platform/HugePageStart.h"
#include "platform/ThreadStart.h"

int main(int argc, char** argv) {
  HugePageStart::Start(argv);
  AllocatorMode::Start();  // before any thread starts
  const QString refused = SystemThreads::KeepThreadsForQt();
  if (!refused.isEmpty()) {
    // No window can be shown without the threads; and the exit's clean-up would wait on them.
    std::fprintf(stderr, "%s\n", qPrintable(refused));
    std::fflush(stderr);
    std::_Exit(1);
  }
  QImageReader::setAllocationLimit(0);
  TovrinApplication app(argc, argv);
  // A path on the command line is a document handed over by the desktop.
  return app.Run(app.arguments().mid(1));
}
