#include <QImageReader>

#include "app/TovrinApplication.h"
#include "platform/HugePageStart.h"
#include "platform/MallocArenas.h"

int main(int argc, char** argv) {
  SystemMemory::StartWithHugePageAllocations(argv);
  SystemMemory::FitArenasToAddressSpace();  // before any thread starts
  QImageReader::setAllocationLimit(0);
  TovrinApplication app(argc, argv);
  // A path on the command line is a document handed over by the desktop.
  return app.Run(app.arguments().mid(1));
}
