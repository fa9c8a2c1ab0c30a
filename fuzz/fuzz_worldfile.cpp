// World files: the reader of the chart's projection, then the conversions between chart
// pixels and latitude/longitude on whatever projection it set up.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "state/Global_vars.h"
#include "state/Projection.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Global_vars;
  Fuzz::WriteFile(QStringLiteral("Chart.tfw"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  ChartSnapshot{}.Restore();
  Fuzz::UseSmallChart();
  Bailout = false;
  Load_Map_Projection(Fuzz::Folder() + QStringLiteral("/Chart.jpg"));
  // Corners, centre and beyond the edges, there and back.
  const int xs[] = {-5000, 0, 1, W / 2, W, 100000};
  for (int x : xs)
    for (int y : xs) {
      XY_To_LatLong(x, y);
      const double lat = Latitude, lon = Longitude;
      LatLong_to_XY(lat, lon);
      InsideBoundaries(lat, lon);
    }
  for (double lat : {-90.0, -45.0, 0.0, 36.9, 89.999, 90.0})
    for (double lon : {-180.0, -121.4, 0.0, 180.0}) LatLong_to_XY(lat, lon);
  return 0;
}
