#include "platform/JpegHeader.h"

#include <QFile>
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
  return info;
}

}  // namespace JpegHeader
