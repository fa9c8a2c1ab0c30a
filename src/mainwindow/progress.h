#pragma once
// The progress window: a message line and a bar over the main window while a long
// operation runs. It has no behaviour of its own: callers set it, show, refresh and hide it.
#include <QWidget>

class QLabel;
class QProgressBar;

class progress : public QWidget {
  Q_OBJECT
 public:
  static progress& instance();  // creates it, visible, when closed
  static progress* existing();  // never creates it

  QLabel* StaticText1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  void SetText(const QString& message);
  void SetMaximum(int maximum);  // 0 shows an indeterminate bar
  void SetValue(int value);
  int Maximum() const;
  int Value() const;
  void Refresh();  // redraw now, before the work goes on

  // The usual placement over the canvas: 200 below the main window's top, centred on width w.
  void PlaceOverCanvas(int mainTop, int mainLeft, int w);

 private:
  progress();
};
