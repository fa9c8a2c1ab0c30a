#pragma once
// Reads a chart's JPEG header without decoding the picture: whether it is a JPEG at all,
// its size and its horizontal resolution from the JFIF density (Qt cannot tell a missing
// resolution from its default).
#include <QString>

namespace JpegHeader {

struct Info {
  bool ok = false;     // the header was read
  int width = 0, height = 0;
  int dpi = 0;         // horizontal dots per inch; 0 when the header gives no resolution
};

Info Read(const QString& path);

}  // namespace JpegHeader
