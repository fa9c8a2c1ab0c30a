#pragma once
// The page setup kept with a plan: what a setup sets on a printer (printer or PDF, paper,
// orientation, margins, resolution, colour, duplex), and its text as the document stores it.
// Free of widgets: the printer itself is only named here.
#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPrinter;

struct PageSetupData {
  // Every value is optional: one that a stored setup lacks keeps the printer's default.
  std::optional<QString> printerName;  // empty for the system's default printer
  std::optional<bool> toPdf;           // true: the PDF writer; false: a printer
  std::optional<QString> pageKey;      // QPageSize key ("Letter", "A4"), or "Custom"
  std::optional<QSizeF> customSize;    // points, for a custom paper
  std::optional<bool> landscape;
  std::optional<QMarginsF> margins;    // points: left, top, right, bottom
  std::optional<int> resolution;       // dots per inch
  std::optional<bool> colour;
  std::optional<int> duplex;           // QPrinter::DuplexMode

  // Sets on the printer what this setup holds. A printer that is no longer installed leaves
  // the printer Qt chose, with the stored paper and margins.
  void apply(QPrinter& printer) const;
  static PageSetupData fromPrinter(const QPrinter& printer);

  // The stored text: a first line naming the format and its version, then key=value lines.
  QByteArray toBytes() const;
  // Nothing when the bytes are not a setup of ours (another program's, or damaged).
  static std::optional<PageSetupData> fromBytes(const QByteArray& bytes);

  bool operator==(const PageSetupData&) const = default;
};
