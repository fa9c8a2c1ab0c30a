#include "state/Global_vars.h"
// Placeholder bodies; the tagged-text lookup replaces them.
namespace Global_vars {
QString TheStringOf(const QString&) { return QString(); }
QString StringOfDoc2(const QString&) { return QString(); }
void EraseDocText() { doctext.clear(); }
}  // namespace Global_vars
