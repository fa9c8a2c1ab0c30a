#pragma once
// A small floating window with one waypoint's elevation, frequency, position and
// description, placed beside a point of the chart.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>

class QLabel;

class WPWindow : public QWidget {
  Q_OBJECT
 public:
  static WPWindow& instance();  // creates it when closed
  static WPWindow* existing();  // never creates it

  QLabel* WPElevation = nullptr;
  QLabel* freq = nullptr;
  QLabel* lat = nullptr;
  QLabel* info = nullptr;

  // Fills the window from waypoint row `row`: title the name, info the description.
  void Fill(int row);

  // Where the window's top left goes for chart point (x, y): beside it, 20 pixels away,
  // to the right and above when there is room, else right and below, left and below,
  // left and above; nothing when it fits nowhere. canvas is the chart canvas in the main
  // window's content, whose top left on the screen is `content`.
  static std::optional<QPoint> Placement(QPoint point, QPoint offset, double zoom, QRect canvas,
                                         QPoint content, QSize size);

 private:
  WPWindow();
};
