#include "platform/Jpeg.h"

#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr size_t kBufferSize = 256 * 1024;

std::optional<JPEGExporter::Step> g_pretendOutOfMemory;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  void* (*allocSmall)(j_common_ptr, int, size_t);  // the memory manager's own, while a pretended failure waits
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}
void OnMessage(j_common_ptr, int) {}  // warnings stay quiet

// The encoder's next allocation fails as the memory manager's own does when the system has no
// memory for it; the manager is its own again from then on.
void* RunOutOnce(j_common_ptr cinfo, int, size_t) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  cinfo->mem->alloc_small = err->allocSmall;
  ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  return nullptr;
}

// Writes the compressed stream straight into the file, a buffer at a time.
struct Destination {
  jpeg_destination_mgr pub;
  QSaveFile* file;
  JOCTET* buffer;
  bool failed;
  bool noMemory;  // the file's write ran out of memory
  bool pretendOutOfMemory;  // the next write runs out, once
};

// Writes to the file; an exception must not pass through the encoder's frames (its memory would
// never be freed), so memory that runs out there is a failed write.
bool Write(Destination* d, const JOCTET* data, qint64 n) {
  try {
    if (std::exchange(d->pretendOutOfMemory, false)) throw std::bad_alloc();
    return d->file->write(reinterpret_cast<const char*>(data), n) == n;
  } catch (const std::bad_alloc&) {
    d->noMemory = true;
    return false;
  }
}

void InitDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kBufferSize;
}

boolean EmptyBuffer(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  if (!Write(d, d->buffer, qint64(kBufferSize))) {
    d->failed = true;
    cinfo->err->msg_code = JERR_FILE_WRITE;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = kBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  const qint64 n = qint64(kBufferSize - d->pub.free_in_buffer);
  if (n > 0 && !Write(d, d->buffer, n)) {
    d->failed = true;
    cinfo->err->msg_code = JERR_FILE_WRITE;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
}

// Encodes rows of a 32-bit picture; everything here is plain data, so the jump out of
// an error leaves nothing to destroy.
bool Encode(const QImage& image, int quality, int unit, int xDensity, int yDensity, Destination* dest,
            JSAMPLE* row, char* message, bool pretendOutOfMemory) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    if (err.pub.msg_code == JERR_OUT_OF_MEMORY)  // the encoder's own buffers
      std::snprintf(message, JMSG_LENGTH_MAX,
                    "There is not enough memory to encode the picture of %d \u00D7 %d pixels.", image.width(),
                    image.height());
    else
      std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  if (pretendOutOfMemory) {
    err.allocSmall = cinfo.mem->alloc_small;
    cinfo.mem->alloc_small = RunOutOnce;
  }
  cinfo.dest = &dest->pub;
  dest->pub.init_destination = InitDestination;
  dest->pub.empty_output_buffer = EmptyBuffer;
  dest->pub.term_destination = TermDestination;

  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = UINT8(unit);
  cinfo.X_density = UINT16(xDensity);
  cinfo.Y_density = UINT16(yDensity);

  jpeg_start_compress(&cinfo, TRUE);
  const int w = image.width();
  while (cinfo.next_scanline < cinfo.image_height) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(int(cinfo.next_scanline)));
    JSAMPLE* out = row;
    for (int x = 0; x < w; ++x) {
      *out++ = JSAMPLE(qRed(src[x]));
      *out++ = JSAMPLE(qGreen(src[x]));
      *out++ = JSAMPLE(qBlue(src[x]));
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

int Density(int v) { return std::clamp(v, 1, 65535); }

}  // namespace

void JPEGExporter::PretendOutOfMemory(std::optional<Step> step) { g_pretendOutOfMemory = step; }

bool JPEGExporter::Export() {
  const std::optional<Step> runOut = std::exchange(g_pretendOutOfMemory, std::nullopt);
  ErrorCode = 0;
  ErrorMessage.clear();
  auto fail = [this](int code, const QString& why) {
    ErrorCode = code;
    ErrorMessage = why;
    return false;
  };
  if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0)
    return fail(1, QStringLiteral("There is no picture to export."));
  if (Picture.width() > JPEG_MAX_DIMENSION || Picture.height() > JPEG_MAX_DIMENSION)
    return fail(1, QStringLiteral("The picture is too large for a JPEG file."));

  QImage image = Picture;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
      image.format() != QImage::Format_ARGB32_Premultiplied)
    image = runOut == Step::Conversion ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return fail(1, QStringLiteral("There is not enough memory to export the picture."));

  QSaveFile file(File);
  if (!file.open(QIODevice::WriteOnly)) return fail(2, file.errorString());

  std::vector<JOCTET> buffer(kBufferSize);
  std::vector<JSAMPLE> row(size_t(image.width()) * 3);
  Destination dest{};
  dest.file = &file;
  dest.buffer = buffer.data();
  dest.pretendOutOfMemory = runOut == Step::Writing;
  char message[JMSG_LENGTH_MAX] = {0};
  const int unit = std::clamp(ResolutionUnit, 0, 2);
  if (!Encode(image, std::clamp(Quality, 0, 100), unit, Density(HorizontalResolution), Density(VerticalResolution),
              &dest, row.data(), message, runOut == Step::Encoding)) {
    const QString why = dest.noMemory ? QStringLiteral("There is not enough memory to write the picture.")
                        : dest.failed  ? file.errorString()
                                       : QString::fromLocal8Bit(message);
    file.cancelWriting();
    return fail(dest.failed ? 2 : 1, why);
  }
  if (!file.commit()) return fail(2, file.errorString());
  return true;
}
