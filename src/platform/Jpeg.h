#pragma once
// The picture kit's JPEG writer: one object per export. Set the resolution, the
// file, the picture and the quality, then Export.
#include <QImage>
#include <QString>
#include <optional>

class JPEGExporter {
 public:
  int HorizontalResolution = 72;
  int VerticalResolution = 72;
  int ResolutionUnit = 1;  // JFIF density unit: 0 none (aspect ratio only), 1 dots per inch, 2 per cm
  QString File;
  QImage Picture;
  int Quality = 75;  // 0 to 100

  // Encodes Picture and writes File completely before it returns; true when written.
  // A failed export leaves an existing file as it was and says why in ErrorMessage.
  bool Export();
  int ErrorCode = 0;  // 0 when the last export succeeded
  QString ErrorMessage;

  // Where an export needs memory of its own: the picture converted to 32 bits, the encoder's
  // buffers, the file's write.
  enum class Step { Conversion, Encoding, Writing };
  // Tests: the next export runs out of memory at step, once, as it would where that memory
  // cannot be had (nullopt: none). The next export takes it, whether it reaches step or not.
  static void PretendOutOfMemory(std::optional<Step> step);
};
