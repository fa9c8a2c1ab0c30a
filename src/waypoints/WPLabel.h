#pragma once
// The label model of one waypoint: which text lines its label shows, how big the text
// block and box are estimated to be (from character counts, no font is measured), whether
// the first two lines share one row, and where the box centre sits relative to the
// waypoint. Pure: the chart's waypoint layer and the editor's preview both use it.
#include <QString>
#include <QStringList>
#include <array>

// The text metrics of the size estimate, each a fraction of the text size, and the margin
// around the text block in pixels. All zero until the waypoint layer sets them.
struct WPTextMetrics {
  double HBold = 0;         // width of a bold character
  double HPlain = 0;        // width of a plain character
  double SubTextscale = 0;  // size of lines 2 to 5 against the text size
  double Leading = 0;       // extra height of each of lines 2 to 5
  int WPTextPad = 0;        // margin between text block and box edge, pixels

  // The values the waypoint layer sets: 0.59, 0.47, 0.9, 0.2 and 5.
  static WPTextMetrics Label();
};

// Label lines: elements 1 to 5 hold lines 1 to 5 (line 1 is the bold title); 0 is unused.
using WPLines = std::array<QString, 6>;

// The estimate and placement of a label, in chart pixels at zoom 1.0.
struct WPBoxLayout {
  int WPTextWidth = 0;   // 0: the waypoint gets no label box
  int WPTextHeight = 0;
  int WPBoxWidth = 0;    // text block plus the margin on both sides
  int WPBoxHeight = 0;
  int WPTextX = 0;       // box centre from the waypoint, right positive
  int WPTextY = 0;       // down positive
  bool Combine = false;  // lines 1 and 2 share one row
};

// The label lines of a waypoint record (its 36 cells; missing cells read empty). Show
// flags are read with Global_vars::BooleanOf, in line order, each only when it matters.
WPLines MakeWPText(const QStringList& record);

// A description longer than 45 characters: its first 42 and "...".
QString CutDescription(const QString& text);
// The category part of line 4 for a category code held as text; a code outside the
// category list shows the first category, "Normal".
QString LabelCategory(const QString& code);
// Whether a category code shows its runway parts: codes 3 to 6.
bool RunwayCategory(double code);

// Size estimate, row rule and placement: textSize in chart pixels at zoom 1.0 (a fraction
// allowed), labelDistance in chart pixels, labelAngle in degrees (0 up, clockwise).
WPBoxLayout GetWPBoxSize(const WPLines& line, double textSize, int labelDistance,
                         double labelAngle, const WPTextMetrics& m);
// The same for a waypoint record: its text size, label distance (truncated) and angle.
WPBoxLayout GetWPBoxSize(const WPLines& line, const QStringList& record, const WPTextMetrics& m);
