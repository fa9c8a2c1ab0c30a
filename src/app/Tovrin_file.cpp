#include "app/Tovrin.h"
// Placeholder bodies; the document commands replace them.
void Tovrin::FileNew() {}
void Tovrin::FileOpen() {}
void Tovrin::FileSave() {}
void Tovrin::FileSaveAs() {}
void Tovrin::FileReplaceMap() {}
