#pragma once
// Reads a chart's JPEG header without decoding the picture: whether it is a JPEG at all,
// its size and its horizontal resolution from the JFIF density (Qt cannot tell a missing
// resolution from its default).
#include <QString>
#include <QtGlobal>

namespace JpegHeader {

struct Info {
  bool ok = false;     // the header was read
  int width = 0, height = 0;
  int dpi = 0;         // horizontal dots per inch; 0 when the header gives no resolution
  // The least number of bytes that can hold every row the header promises: a Huffman code is
  // at least one bit, and every 8 x 8 block of a colour component takes at least one. 0 for
  // arithmetic coding, which can pack blocks tighter.
  qint64 leastDataBytes = 0;
  qint64 fileBytes = 0;  // the whole file's size
  // Whether the file is too short for the picture its header promises.
  bool TooShort() const { return leastDataBytes > fileBytes; }
};

Info Read(const QString& path);

}  // namespace JpegHeader
