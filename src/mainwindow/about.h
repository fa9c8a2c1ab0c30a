#pragma once
// The about window: the product name and version. It doubles as the start-up splash,
// which its single-shot timer closes after six seconds.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class about : public QDialog {
  Q_OBJECT
 public:
  static about& instance();  // creates it (visible) when closed
  static about* existing();  // never creates it

  QLabel* product = nullptr;
  QPushButton* OKbutton = nullptr;
  QTimer* closeabouttimer = nullptr;  // period 6000 ms, off until a caller starts it

  // The long version text shown after "Tovrin, ".
  static QString LongVersion();

  void OKbutton_Action();
  void closeabouttimer_Action();

 private:
  about();
  void Open();
};
