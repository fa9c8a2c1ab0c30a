#pragma once
// A chart file as the chart commands and the document reader take it: judged by its header
// before any memory is set aside for its picture, then decoded whole or not at all.
#include <QImage>
#include <QString>

#include "platform/JpegHeader.h"

namespace Global_vars {

enum class ChartVerdict {
  Ok,
  NotAChart,  // no JPEG header, or a file too short for the picture its header promises
  TooBig,     // the machine lacks the memory for the picture and the overlays drawn over it
};

// Reads the chart's header into *header and judges it. For TooBig, *message says why, naming
// the picture's size and the memory it needs.
ChartVerdict CheckChart(const QString& path, JpegHeader::Info* header, QString* message);

// The chart's picture in 32 bits; null when it cannot be decoded, also when its data end
// before its last row. When it was the memory for the picture that could not be had,
// *noMemory says so, naming the picture's size (empty otherwise).
QImage DecodeChart(const QString& path, QString* noMemory = nullptr);

}  // namespace Global_vars
