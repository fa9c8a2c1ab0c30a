#include "app/Tovrin.h"
// Placeholder body; the JPEG export command replaces it.
void Tovrin::FileExport() {}
