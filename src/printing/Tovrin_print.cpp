#include "app/Tovrin.h"
// Printing is not built yet: the commands do nothing.
void Tovrin::FilePageSetup() {}
void Tovrin::FileSetPrintArea() {}
void Tovrin::FilePrint() {}
