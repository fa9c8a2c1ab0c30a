// The File menu's printing commands: the printing folder does them.
#include "app/Tovrin.h"
#include "printing/PrintMenu.h"

void Tovrin::InstallPrintServices() { PrintMenu::InstallServices(); }
void Tovrin::FilePageSetup() { PrintMenu::FilePageSetup(); }
void Tovrin::FileSetPrintArea() { PrintMenu::FileSetPrintArea(); }
void Tovrin::FilePrint() { PrintMenu::FilePrint(); }
