#pragma once
// Printers for tests: the PDF writer at 72 dots per inch in place of the system's printer,
// and the page a pilot picks in the page-setup dialog.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <memory>

#include "printing/Printers.h"

// Given a path, the printers write to that file, as a print dialog would leave them.
struct PdfPrinters {
  explicit PdfPrinters(const QString& pdf = QString()) {
    Printers::MakePrinter = [pdf] {
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      p->setResolution(72);
      if (!pdf.isEmpty()) p->setOutputFileName(pdf);
      return p;
    };
  }
  ~PdfPrinters() { Printers::MakePrinter = nullptr; }
};

// Letter with 18-point margins: 576 x 756 dots at 72 dpi.
inline void PickLetter18(QPrinter& p) {
  p.setPageSize(QPageSize(QPageSize::Letter));
  p.setPageOrientation(QPageLayout::Portrait);
  p.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}
