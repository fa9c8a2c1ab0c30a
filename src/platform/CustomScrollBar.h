#pragma once
// A scroll bar whose change event carries the change since its last event.
#include <QScrollBar>

class CustomScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit CustomScrollBar(Qt::Orientation o, QWidget* parent = nullptr);

  int Value() const { return value(); }
  void SetValue(int v) { setValue(v); }
  int Maximum() const { return maximum(); }
  void SetMaximum(int m) { setMaximum(m); }

 signals:
  // Raised for every change of the value, with the change since the last one.
  void ValueChanged(int delta);

 private:
  int last_ = 0;
};
