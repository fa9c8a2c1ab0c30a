#pragma once
// A chart file as the chart commands and the document reader take it: judged by its header
// before any memory is set aside for its picture, then decoded whole or not at all.
#include <QImage>
#include <QString>

#include "platform/JpegHeader.h"
#include "state/Projection.h"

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

// The chart in use, as a command that replaces it keeps it for its undo until the new chart is
// in place: its picture, its projection and its names. The picture makes room for the new one
// where the memory for both cannot be had and its file gives it again; put back, it is then
// read again from that file.
class ChartBefore {
 public:
  ChartBefore();
  // Lets the picture go where its file still holds a chart of its size, the picture is held by
  // nothing else, and it is not let go already; false where it stays.
  bool LetPictureGo();
  // The chart back in place; false when its picture, let go, cannot be read again (its file
  // changed or gone since, or no memory for it): the chart is then gone, and *lost says so.
  bool PutBack(QString* lost) const;

 private:
  ChartSnapshot chart_;
  QSize size_;
  bool readAgain_ = false;
};

// DecodeChart for a command that replaces before: where the memory for the new picture cannot be
// had beside it, before lets its picture go and the new one is asked for once more.
QImage DecodeChartReplacing(const QString& path, ChartBefore& before, QString* noMemory);

// The start-up state, with no chart and no document, so that nothing can be saved over the file
// that failed or the previous one: after a plan with missing values, or the chart before lost.
void Reinitialize();

}  // namespace Global_vars
