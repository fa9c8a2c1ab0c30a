#include "state/ChartFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/Commands.h"
#include "platform/PictureKit.h"
#include "platform/SystemMemory.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace Global_vars {

namespace {
// The ring overlay, its mask and the scaled chart buffers come to about 2.5 times the chart.
constexpr double kWithOverlays = 3.5;

// A size of memory as the pilot reads it: whole megabytes below a gigabyte, gigabytes with one
// decimal from there on.
QString MemorySize(double bytes) {
  const double megabytes = std::round(bytes / double(qint64(1) << 20));
  if (megabytes >= 1024) return QString::number(bytes / double(qint64(1) << 30), 'f', 1) + QStringLiteral(" GB");
  if (megabytes == 0 && bytes > 0) return QStringLiteral("under 1 MB");
  return QString::number(megabytes, 'f', 0) + QStringLiteral(" MB");
}
}  // namespace

ChartVerdict CheckChart(const QString& path, JpegHeader::Info* header, QString* message) {
  *header = JpegHeader::Read(path);
  if (!header->ok || header->width <= 0 || header->height <= 0) return ChartVerdict::NotAChart;

  const double picture = double(header->width) * double(header->height) * 4;
  const double needed = picture * kWithOverlays;
  const SystemMemory::Figures m = SystemMemory::Query();
  // The memory the pictures kit keeps idle goes back before the new picture is mapped; the
  // chart in use and its buffers are given back once the new one is in place.
  const double idle = double(PictureKit::IdleMemory());
  const double held = double(map.sizeInBytes()) + double(MapScaled.sizeInBytes()) + double(MapBuffer.sizeInBytes());
  bool fits = true;
  if (m.available > 0 && picture > double(m.available) + idle) fits = false;
  if (m.physical > 0 && needed > std::min(double(m.physical), double(m.available) + idle + held)) fits = false;
  // A file too short for the rows it promises would be filled out with grey.
  if (fits) return header->TooShort() ? ChartVerdict::NotAChart : ChartVerdict::Ok;
  *message = QStringLiteral("The map \u201C") + QFileInfo(path).fileName() +
             QStringLiteral("\u201D cannot be opened: a picture of %1 \u00D7 %2 pixels needs %3 of memory, and "
                            "%4 with the overlays drawn over it, more than this computer can give it (%5 "
                            "available of %6).")
                 .arg(header->width)
                 .arg(header->height)
                 .arg(MemorySize(picture), MemorySize(needed), MemorySize(double(m.available)),
                      MemorySize(double(m.physical)));
  return ChartVerdict::TooBig;
}

QImage DecodeChart(const QString& path, QString* noMemory) {
  bool refused = false;
  QImage picture = LoadPicture(path, nullptr, &refused);
  if (noMemory) noMemory->clear();
  if (picture.isNull() && refused && noMemory) {
    const JpegHeader::Info header = JpegHeader::Read(path);
    const double bytes = double(header.width) * double(header.height) * 4;
    *noMemory = QStringLiteral("The map \u201C") + QFileInfo(path).fileName() +
                QStringLiteral("\u201D cannot be opened: there is not enough memory for its picture of %1 \u00D7 %2 "
                               "pixels (%3).")
                    .arg(header.width)
                    .arg(header.height)
                    .arg(MemorySize(bytes));
  }
  return picture;
}

ChartBefore::ChartBefore() : chart_(ChartSnapshot::Take()), size_(map.size()) {}

bool ChartBefore::LetPictureGo() {
  if (readAgain_ || chart_.map.isNull() || chart_.MapFilePath.isEmpty()) return false;
  // A file changed since it was read would give another picture, or none.
  const JpegHeader::Info header = JpegHeader::Read(chart_.MapFilePath);
  if (!header.ok || QSize(header.width, header.height) != size_ || header.TooShort()) return false;
  chart_.map = QImage();
  // Held by anything else (the view is let go first), it would free nothing.
  if (!map.isDetached()) {
    chart_.map = map;
    return false;
  }
  PictureKit::ReleaseLater(map);
  readAgain_ = true;
  return true;
}

bool ChartBefore::PutBack(QString* lost) const {
  chart_.Restore();  // without its picture where that was let go: the new one's goes first
  if (!readAgain_) return true;
  QString noMemory;
  QImage picture = DecodeChart(chart_.MapFilePath, &noMemory);
  if (!picture.isNull() && picture.size() == size_) {
    map = std::move(picture);
    return true;
  }
  picture = QImage();
  *lost = QStringLiteral("The map \u201C") + chart_.MapFileName + QStringLiteral("\u201D that was open cannot be read again");
  if (!noMemory.isEmpty())
    *lost += QStringLiteral(": there is not enough memory for its picture of %1 \u00D7 %2 pixels")
                 .arg(size_.width())
                 .arg(size_.height());
  else
    *lost += QStringLiteral(" from its file");
  *lost += QStringLiteral(".  Tovrin must now re-initialize.");
  return false;
}

QImage DecodeChartReplacing(const QString& path, ChartBefore& before, QString* noMemory) {
  QImage picture = DecodeChart(path, noMemory);
  if (picture.isNull() && !noMemory->isEmpty() && before.LetPictureGo()) picture = DecodeChart(path, noMemory);
  return picture;
}

void Reinitialize() {
  Commands::LetKeptPlanGo();  // the plan before cannot come back
  DeleteAllData();
  scale_factor = 1.0;
  ChartSnapshot{}.Restore();
  DocFileName.clear();
  DocFolderItem.clear();
  UpdateTitle(MapFileName, DocFileName);
  Services::Call(Services::InitializeApp);
  FileUnchanged();
  Services::Call(Services::HideProgress);
}

}  // namespace Global_vars
