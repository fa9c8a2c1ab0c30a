// Documents: the whole reader, from the version test through the chart it names (found
// beside the document, or picked again when it has moved), the world file, the settings and
// every record, with every dialog answered at once.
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
  // Each read starts from the same state, so that a finding reads the same on its own.
  DeleteAllData();
  ChartSnapshot{}.Restore();
  scale_factor = 1.0;
  mode = 1;
  Doc_Version.clear();
  const QString doc =
      Fuzz::WriteFile(QStringLiteral("Plan.tvr"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  OpenFile(doc);
  return 0;
}
