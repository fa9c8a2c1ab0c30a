#include "state/Global_vars.h"
// Placeholder bodies; the chart projection replaces them.
namespace Global_vars {
void Load_Map_Projection(const QString&) {}
void Conic_Constants(double, double, double) {}
void LatLong_to_XY(double, double) {}
void XY_To_LatLong(double, double) {}
bool InsideBoundaries(double, double) { return false; }
}  // namespace Global_vars
