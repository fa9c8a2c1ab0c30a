#include "state/Global_vars.h"
// Placeholder bodies; the waypoint style tables replace them.
namespace Global_vars {
void FormatWPPresets() {}
void EraseWaypoints() { Waypoints.Clear(); WPFlag = -1; WPFlag2 = -1; FileChanged(); }
void EraseWPStyle() { WPStyle.Clear(); }
}  // namespace Global_vars
