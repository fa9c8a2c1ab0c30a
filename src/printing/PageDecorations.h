#pragma once
// What a printed page carries besides its tile: the header band (logo, chart, plan, date,
// "Page n of N"), the arrows naming the neighbour pages, and the page-number box. The layout
// is worked out in printer dots without drawing; drawing only carries it out.
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

struct DecorationInputs {
  int W = 0, P = 0, V = 0;  // page width and height in dots, dots per inch
  int H = 0;                // header height in dots (0 without headers)
  double s = 1.0;           // dots per point
  int r = 0, c = 0;         // the page's row and column, from 0
  int rows = 1, columns = 1;
  bool header = false, arrows = false;
  QString mapFileName;   // the chart's file name, extension included
  QString docFileName;
  QString dateText;      // the job's short date
  QSize logoSize;        // empty when there is no logo to draw
};

struct DecorationLayout {
  struct Text {
    QString text;
    int x = 0, y = 0;  // start of the baseline
    bool operator==(const Text&) const = default;
  };
  struct Label {
    QString text;
    int x = 0, y = 0;  // centre of the baseline
    double size = 0;   // the label's text size in dots
    bool operator==(const Label&) const = default;
  };
  struct Arrow {
    QPolygon points;  // apex, second, third, apex
    Label label;
  };

  int n = 1;  // the page's number in the grid
  // Header.
  bool header = false;
  QRect frame;
  int pen = 0;
  int textSize = 0;
  std::optional<QRect> logo;
  std::vector<Text> texts;  // "Map: ", "File: ", then "Date: " and "Page n of N"
  int rightRoom = 0;        // dots the date and page lines may take before the number box
  // Arrows, in the order up, right, down, left; only those with a neighbour.
  std::vector<Arrow> arrows;
  int t = 0, d = 0, e = 0;
  double m = 0;
  // Page-number box.
  bool box = false;
  QRect boxRect;
  Label number;
};

DecorationLayout LayOutDecorations(const DecorationInputs& in);

// Carries the layout out on a page. The label shape is "Helvetica" bold; the header's text is
// the painter's own font, bold, the date and page lines made smaller (or cut short) to end
// before the number box. Arrows are outlined with the painter's pen of the moment, which only
// the header sets.
void DrawDecorations(QPainter& p, const DecorationLayout& layout, const QImage& logo);
