#pragma once
// A scroll bar whose change event carries the change since its last event.
#include <QScrollBar>

class CustomScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  // Starts as the main window's bars do: value 0, range 0 to 100, line step 10, page step 40.
  explicit CustomScrollBar(Qt::Orientation o, QWidget* parent = nullptr);

  int Value() const { return value(); }
  // Moves the bar (kept within its range) without raising ValueChanged.
  void SetValue(int v);
  int Maximum() const { return maximum(); }
  void SetMaximum(int m) { setMaximum(m); }

 signals:
  // Raised for every change of the value not made through SetValue (the user, a program
  // setting the value, the bar clamping it after its range changed), with the change
  // since the value last reported.
  void ValueChanged(int delta);

 private:
  int last_ = 0;
  bool setting_ = false;
};
