// SeeYou waypoint files: decoding, field splitting, the column header and the import into the
// waypoint table, against the demo chart's projection.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "state/CupFile.h"
#include "state/Global_vars.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Start();
  Fuzz::UseSmallChart();
  Global_vars::Load_Map_Projection(Fuzz::Chart());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Global_vars;
  Waypoints.Clear();  // an empty table asks nothing before the import
  doctext = CupFile::DecodeLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  Import_CUP();
  return 0;
}
