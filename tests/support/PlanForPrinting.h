#pragma once
// A plan that needs what a pilot's does: landouts with rings up to 14,000 ft, and an A4 page
// setup with a print area of a few pages, printed to a PDF file.
#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <initializer_list>

#include "printing/Printers.h"
#include "state/Global_vars.h"
#include "state/PageSetupData.h"

inline void LandoutsAndAnA4PrintArea(std::initializer_list<QPoint> landoutsAt, const QRect& area) {
  using namespace Global_vars;
  RingAlt_Max = 14000;
  for (const QPoint p : landoutsAt) landouts.insert(landouts.end(), {p.x(), p.y(), 120});
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  Settings = PageSetupData::fromPrinter(printer).toBytes();
  Printer_Set = true;
  Printers::PageSetupFromSettings();
  PrintAreaLeft = area.left();
  PrintAreaTop = area.top();
  PrintAreaWidth = area.width();
  PrintAreaHeight = area.height();
}
