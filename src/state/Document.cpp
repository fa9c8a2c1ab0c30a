#include "state/Global_vars.h"
// Placeholder bodies; the document writer and reader replace them.
namespace Global_vars {
void UpdateTitle() {}
bool WriteFile(const QString&) { return false; }
bool OpenFile(const QString&) { return false; }
void Resolve_version_conflict() {}
}  // namespace Global_vars
