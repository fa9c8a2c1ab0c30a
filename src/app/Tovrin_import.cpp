#include "app/Tovrin.h"
// Placeholder body; the waypoint import command replaces it.
void Tovrin::FileLoadTurnpointFile() {}
