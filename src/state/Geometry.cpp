#include "state/Global_vars.h"
// Placeholder bodies; the geometry helpers replace them.
namespace Global_vars {
std::array<int, 2> vector(int x, int y, int, int) { return {x, y}; }
int LineAngle(int, int, int, int) { return 0; }
QString Trunc(double value, int) { return QString::number(value); }
double Deg(const QString&) { return 0; }
QString DMS(double) { return QString(); }
bool BooleanOf(const QString& text) { return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
int RoundUp(double x) { int n = int(x); return x - n > 0 ? n + 1 : n; }
}  // namespace Global_vars
