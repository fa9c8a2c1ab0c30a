#pragma once
// JPEG pictures decoded with libjpeg straight into the memory of a 32-bit picture, while other
// cores map its pages. The picture kit's LoadPicture reads charts through it.
#include <QtGlobal>
#include <cstdio>
#include <jpeglib.h>

namespace JpegDecoder {

struct JpegResult {
  uchar* buffer = nullptr;  // the pixels, QImage::Format_RGB32; PictureMemory::FreeBuffer takes it back
  int width = 0, height = 0;
  int densityUnit = 0, xDensity = 0, yDensity = 0;
  bool notJpegColour = false;  // CMYK and the like: left to Qt
  bool dataEnded = false;      // decoded, but the rows after the data's end are filler
  bool noMemory = false;       // not decoded: the memory for it could not be had
  char message[JMSG_LENGTH_MAX] = {};
};

// Whether the file starts as a JPEG file does; it is read again from its start afterwards.
bool LooksLikeJpeg(std::FILE* f);

// Decodes the whole file into a new buffer, or says in *out why not.
void DecodeJpeg(std::FILE* file, JpegResult* out);

}  // namespace JpegDecoder
