#include "platform/JpegHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace JpegHeader {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg would end the process on an error; come back to Read instead.
void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
void OnMessage(j_common_ptr) {}

// Only plain C data lives in this frame, so leaving it through longjmp is safe.
bool ReadHeader(std::FILE* file, Info* info) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  info->width = int(cinfo.image_width);
  info->height = int(cinfo.image_height);
  info->leastDataBytes = 0;
  if (!cinfo.arith_code && cinfo.num_components > 0) {
    // The component with the fewest blocks (a subsampled colour) bounds every scan.
    qint64 fewest = -1;
    for (int c = 0; c < cinfo.num_components; ++c) {
      const jpeg_component_info& comp = cinfo.comp_info[c];
      const qint64 blocks = qint64(comp.width_in_blocks) * qint64(comp.height_in_blocks);
      if (fewest < 0 || blocks < fewest) fewest = blocks;
    }
    info->leastDataBytes = fewest / 8;
  }
  info->dpi = 0;
  if (cinfo.saw_JFIF_marker) {
    if (cinfo.density_unit == 1) info->dpi = cinfo.X_density;
    else if (cinfo.density_unit == 2) info->dpi = int(std::lround(cinfo.X_density * 2.54));
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Info Read(const QString& path) {
  Info info;
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return info;
  info.ok = ReadHeader(file, &info);
  std::fclose(file);
  info.fileBytes = QFileInfo(path).size();
  return info;
}

}  // namespace JpegHeader
