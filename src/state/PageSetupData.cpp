/*
 * Carries a printer setup between a QPrinter and a line-based text form. fromPrinter fills every
 * field, and apply sets only the fields that hold a value. toBytes writes a header line and then
 * one key=value line per set field, which fromBytes reads back. fromBytes leaves a field unset
 * when its key is absent or its value is not accepted, so apply keeps the printer's own value for
 * that field.
 */
#include "state/PageSetupData.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <cmath>

#include "state/Numbers.h"

namespace {

// fromBytes accepts a header with any version of 1 or more.
const QByteArray kFormat = QByteArrayLiteral("Tovrin page setup");
constexpr int kVersion = 1;

// One line per value: a line break inside a printer's name must not start a new key.
QString OneLine(QString v) {
  v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  v.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return v;
}

QString Num(double v) { return Numbers::Str(v); }

std::optional<QPageSize::PageSizeId> IdOfKey(const QString& key) {
  // Every named page size is checked except Custom, which apply handles through customSize; case
  // is ignored, so "a4" finds A4.
  for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
    const auto id = QPageSize::PageSizeId(i);
    if (id != QPageSize::Custom && QPageSize::key(id).compare(key, Qt::CaseInsensitive) == 0) return id;
  }
  return std::nullopt;
}

// "a b c d" of finite numbers, exactly n of them.
std::optional<QList<double>> NumbersIn(const QString& text, int n) {
  // Blanks may repeat, so " 72  36" is two parts. A count other than n, or an unreadable or
  // infinite part, rejects the whole value.
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != n) return std::nullopt;
  QList<double> out;
  for (const QString& p : parts) {
    bool ok = false;
    const double v = p.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    out << v;
  }
  return out;
}

}  // namespace

void PageSetupData::apply(QPrinter& printer) const {
  // The output first: choosing a printer resets the paper to the printer's own.
  if (toPdf && *toPdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else if (toPdf && !*toPdf) {
    // An empty or missing name means the system default printer; if there is no default printer
    // either, nothing is set here.
    const QString name = printerName.value_or(QString());
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (!info.isNull()) {
      printer.setOutputFormat(QPrinter::NativeFormat);
      printer.setPrinterName(info.printerName());
    }
  }

  if (pageKey) {
    // Custom needs a positive width and height in points; a key naming no known size is ignored.
    if (pageKey->compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
      if (customSize && customSize->width() > 0 && customSize->height() > 0)
        printer.setPageSize(QPageSize(*customSize, QPageSize::Point));
    } else if (const auto id = IdOfKey(*pageKey)) {
      printer.setPageSize(QPageSize(*id));
    }
  }
  if (landscape) printer.setPageOrientation(*landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (margins) printer.setPageMargins(*margins, QPageLayout::Point);
  if (resolution && *resolution > 0) printer.setResolution(*resolution);
  if (colour) printer.setColorMode(*colour ? QPrinter::Color : QPrinter::GrayScale);
  // The range check keeps a stored number outside the DuplexMode values from being cast, so a
  // stored 7 is ignored.
  if (duplex && *duplex >= int(QPrinter::DuplexNone) && *duplex <= int(QPrinter::DuplexShortSide))
    printer.setDuplex(QPrinter::DuplexMode(*duplex));
}

PageSetupData PageSetupData::fromPrinter(const QPrinter& printer) {
  PageSetupData s;
  // Every field is set here, so a setup taken from a printer writes every key.
  s.toPdf = printer.outputFormat() == QPrinter::PdfFormat;
  s.printerName = *s.toPdf ? QString() : printer.printerName();
  const QPageLayout layout = printer.pageLayout();
  const QPageSize size = layout.pageSize();
  if (size.id() == QPageSize::Custom) {
    s.pageKey = QStringLiteral("Custom");
    s.customSize = size.size(QPageSize::Point);
  } else {
    s.pageKey = QPageSize::key(size.id());
  }
  s.landscape = layout.orientation() == QPageLayout::Landscape;
  s.margins = layout.margins(QPageLayout::Point);
  s.resolution = printer.resolution();
  s.colour = printer.colorMode() == QPrinter::Color;
  s.duplex = int(printer.duplex());
  return s;
}

QByteArray PageSetupData::toBytes() const {
  QStringList lines;
  // Only set fields follow the header, for example "orientation=landscape" or "margins=72 72 72
  // 72".
  lines << QString::fromLatin1(kFormat) + QLatin1Char(' ') + QString::number(kVersion);
  if (toPdf) lines << QStringLiteral("output=") + (*toPdf ? QStringLiteral("pdf") : QStringLiteral("printer"));
  if (printerName) lines << QStringLiteral("printer=") + OneLine(*printerName);
  if (pageKey) lines << QStringLiteral("page=") + OneLine(*pageKey);
  if (customSize) lines << QStringLiteral("size=") + Num(customSize->width()) + ' ' + Num(customSize->height());
  if (landscape) lines << QStringLiteral("orientation=") + (*landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  if (margins)
    lines << QStringLiteral("margins=") + Num(margins->left()) + ' ' + Num(margins->top()) + ' ' +
                 Num(margins->right()) + ' ' + Num(margins->bottom());
  if (resolution) lines << QStringLiteral("resolution=") + QString::number(*resolution);
  if (colour) lines << QStringLiteral("colour=") + (*colour ? QStringLiteral("colour") : QStringLiteral("grey"));
  if (duplex) lines << QStringLiteral("duplex=") + QString::number(*duplex);
  // The text ends with a line break after the last line.
  return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

std::optional<PageSetupData> PageSetupData::fromBytes(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.isEmpty()) return std::nullopt;
  // The first line: the format's name and a version number of 1 or more.
  const QString first = lines.takeFirst().trimmed();
  const QString head = QString::fromLatin1(kFormat) + QLatin1Char(' ');
  if (!first.startsWith(head)) return std::nullopt;
  bool ok = false;
  // A missing or non-numeric version, or one below 1, rejects the bytes.
  if (first.mid(head.size()).toInt(&ok) < 1 || !ok) return std::nullopt;

  PageSetupData s;
  for (QString line : lines) {
    // Lines written with carriage returns read like lines without them.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const int eq = line.indexOf(QLatin1Char('='));
    // Lines with no '=', or with '=' as the first character, are passed over.
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    // The value is not trimmed: output, orientation and colour must match exactly, and a printer
    // name keeps its blanks. A repeated key keeps its last accepted value.
    const QString v = line.mid(eq + 1);
    if (key == QLatin1String("output")) {
      if (v == QLatin1String("pdf")) s.toPdf = true;
      else if (v == QLatin1String("printer")) s.toPdf = false;
    } else if (key == QLatin1String("printer")) {
      s.printerName = v;
    } else if (key == QLatin1String("page")) {
      if (!v.trimmed().isEmpty()) s.pageKey = v.trimmed();
    } else if (key == QLatin1String("size")) {
      if (const auto n = NumbersIn(v, 2)) s.customSize = QSizeF((*n)[0], (*n)[1]);
    } else if (key == QLatin1String("orientation")) {
      if (v == QLatin1String("landscape")) s.landscape = true;
      else if (v == QLatin1String("portrait")) s.landscape = false;
    } else if (key == QLatin1String("margins")) {
      if (const auto n = NumbersIn(v, 4)) s.margins = QMarginsF((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
    } else if (key == QLatin1String("resolution")) {
      // A zero, negative or unreadable resolution leaves the field unset.
      const int r = v.trimmed().toInt(&ok);
      if (ok && r > 0) s.resolution = r;
    } else if (key == QLatin1String("colour")) {
      if (v == QLatin1String("colour")) s.colour = true;
      else if (v == QLatin1String("grey")) s.colour = false;
    } else if (key == QLatin1String("duplex")) {
      const int d = v.trimmed().toInt(&ok);
      // Any integer is kept here; apply checks it against the duplex modes.
      if (ok) s.duplex = d;
    }
    // Keys of a later version are passed over.
  }
  return s;
}
