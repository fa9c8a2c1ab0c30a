#pragma once
// The map legend without windows: the texts of the legend palette's read-only labels
// and the legend picture drawn onto the chart, both from the planner state.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

namespace LegendPicture {

// The chart's file name less a ".jpg" ending (any case).
QString ChartName(const QString& mapFileName);
// The document's file name less a ".tvr" or ".txt" ending (any case).
QString DocumentName(const QString& docFileName);
// The circling share as a percentage in general number form: 0.2 gives "20", 0.125 "12.5".
QString CirclingShare(double circleRatio);
// The legend's date in the short date form; empty when there is no date.
QString DateText(const QDateTime& date);

// What UpdateLegend writes into the palette's labels, by label name.
struct LabelTexts {
  QString mapname, filename, ArrivalText, Wndspdtext, windDirText, BestLDtext, CruiseSpdText,
      CirclingText, datetext;
  std::optional<QString> MapTypeText;  // none for ring modes other than 1 and 2: keep the old text
  QString DisclaimerText;
};
LabelTexts Labels();

// A newly made legend picture of LegendWidth x LegendHeight from the current settings.
QImage Render();

}  // namespace LegendPicture
