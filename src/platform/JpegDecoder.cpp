#include "platform/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include <jerror.h>

#include "platform/PictureMemory.h"

namespace JpegDecoder {
namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool dataEnded = false;  // the data stopped before the last row: libjpeg fills the rest grey
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}
// Warnings are not shown; the one that says the data ended early is remembered.
void JpegWarning(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) reinterpret_cast<JpegError*>(cinfo->err)->dataEnded = true;
}

}  // namespace

using namespace PictureMemory;

// Decodes straight into a 32-bit buffer. Only trivially destructible state lives in
// this frame (the page mapping beside the decoding is held by pointer), because libjpeg
// reports errors by jumping back to the one landing point here.
void DecodeJpeg(std::FILE* file, JpegResult* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegWarning;
  err.message[0] = 0;
  uchar* volatile buffer = nullptr;
  Background* volatile populate = nullptr;
  // The pages mapped ahead are a help, not a need: a helper that ran out of memory doing it
  // changes nothing here.
  const auto awaitPopulate = [&populate] {
    try {
      populate->Wait();
    } catch (const std::bad_alloc&) {
    }
    delete populate;
    populate = nullptr;
  };
  if (setjmp(err.jump)) {
    if (populate) awaitPopulate();
    if (buffer) FreeBuffer(buffer);
    out->buffer = nullptr;
    out->noMemory = err.mgr.msg_code == JERR_OUT_OF_MEMORY;
    std::memcpy(out->message, err.message, sizeof(err.message));
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    out->notJpegColour = true;
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  cinfo.out_color_space = JCS_EXT_BGRA;  // the byte order of QImage::Format_RGB32, alpha 0xFF
  jpeg_start_decompress(&cinfo);
  const qsizetype bpl = qsizetype(cinfo.output_width) * 4;
  const qsizetype bytes = bpl * qsizetype(cinfo.output_height);
  bool fresh = true;
  if (cinfo.output_width <= 0x7fff'ffffu / 4 && bytes > 0) buffer = AllocBuffer(bytes, &fresh);
  if (!buffer) {
    std::snprintf(out->message, sizeof(out->message), "not enough memory for %u x %u pixels",
                  cinfo.output_width, cinfo.output_height);
    out->noMemory = true;
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  // Map the pages on other cores while this one decodes from the top (first, on this one,
  // when no other can take it).
  if (fresh && bytes >= kBigPicture) {
    uchar* b = buffer;
    try {
      populate = new Background([b, bytes] { PopulateRange(b, bytes, std::max(1, Cores() - 1)); });
    } catch (const std::bad_alloc&) {
    }
  }
  JSAMPROW rows[16];
  while (cinfo.output_scanline < cinfo.output_height) {
    int n = 0;
    const JDIMENSION first = cinfo.output_scanline;
    for (; n < 16 && first + JDIMENSION(n) < cinfo.output_height; ++n)
      rows[n] = buffer + qsizetype(first + JDIMENSION(n)) * bpl;
    jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n));
  }
  jpeg_finish_decompress(&cinfo);
  if (populate) awaitPopulate();
  out->buffer = buffer;
  out->dataEnded = err.dataEnded;
  out->width = int(cinfo.output_width);
  out->height = int(cinfo.output_height);
  if (cinfo.saw_JFIF_marker) {
    out->densityUnit = cinfo.density_unit;
    out->xDensity = cinfo.X_density;
    out->yDensity = cinfo.Y_density;
  }
  jpeg_destroy_decompress(&cinfo);
}

bool LooksLikeJpeg(std::FILE* f) {
  unsigned char head[3] = {};
  const size_t n = std::fread(head, 1, 3, f);
  std::rewind(f);
  return n == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

}  // namespace JpegDecoder
