#pragma once
// The legend setup palette: title, pilot, notes and placement of the legend on the chart.
#include <QWidget>

class LegendWindow : public QWidget {
  Q_OBJECT
 public:
  static LegendWindow& instance();  // creates it (hidden) when closed
  static LegendWindow* existing();  // never creates it

  bool Visible() const { return isVisible(); }

 protected:
  bool event(QEvent* e) override;

 private:
  LegendWindow();
  void Open();
};
