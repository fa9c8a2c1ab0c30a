#include "state/Global_vars.h"
// Placeholder bodies; the SeeYou import replaces them.
namespace Global_vars {
QString StripQuotes(const QString& text) { return text; }
void Import_CUP() {}
}  // namespace Global_vars
