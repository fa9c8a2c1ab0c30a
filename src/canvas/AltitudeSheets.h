#pragma once
// The two small sheets that ask an altitude beside a click: Window_alt for a new landout,
// Window_alt1 for a task point added or inserted. Each is one window, hidden and shown
// again, window-modal to the main window; the gesture that opens one returns at once and
// OK or Cancel finishes the edit.
#include <QDialog>
#include <QPoint>
#include "platform/Commands.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The common form: a label, the altitude field, Cancel and OK (the default button).
class AltitudeSheet : public Commands::GuardedDialog<QDialog> {
  Q_OBJECT
 public:
  QLabel* StaticText1 = nullptr;
  QLineEdit* EditField1 = nullptr;

  // Places the sheet with its top-left at topLeft (screen) and shows it.
  void ShowAt(QPoint topLeft);
  // Fills the field with the offered altitude, selected, and takes the offer; once a showing.
  void Activate();
  // The altitude typed: empty is 0, else the leading number, truncated and kept in range.
  int EnteredAltitude() const;
  // Closes the sheet without finishing its edit, OK's or Cancel's: the plan it was opened on
  // has gone.
  void Drop() { Hide(); }

 protected:
  AltitudeSheet(QWidget* parent, const QString& label, int cancelLeft);
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
  virtual void OK() = 0;
  virtual void Cancel() = 0;
  void Hide();  // hides without running Cancel
  void OnShow(QShowEvent* e) override;
  void OnKeyPress(QKeyEvent* e) override;
  void OnReject() override;  // the window manager's close: Cancel

 private:
  bool filled_ = false;
};

class Window_alt : public AltitudeSheet {
  Q_OBJECT
 public:
  static Window_alt& instance();  // created hidden, on the main window, on first use
  static Window_alt* existing();
  QPushButton* cancel_Button = nullptr;
  QPushButton* PushButton1 = nullptr;
  void PushButton1_Action() { OK(); }
  void cancel_Button_Action() { Cancel(); }

 protected:
  void OK() override;
  void Cancel() override;

 private:
  explicit Window_alt(QWidget* parent);
};

class Window_alt1 : public AltitudeSheet {
  Q_OBJECT
 public:
  static Window_alt1& instance();
  static Window_alt1* existing();
  QPushButton* PushButton2 = nullptr;  // Cancel
  QPushButton* PushButton1 = nullptr;  // OK
  // Records what the sheet finishes: an add at the end of the task, or the row an insert
  // opened. OK and Cancel follow this record, whatever tool is chosen meanwhile.
  void OpenFor(bool inserting, int row) {
    inserting_ = inserting;
    row_ = row;
  }
  bool Inserting() const { return inserting_; }
  void PushButton1_Action() { OK(); }
  void PushButton2_Action() { Cancel(); }

 protected:
  void OK() override;
  void Cancel() override;

 private:
  explicit Window_alt1(QWidget* parent);
  bool inserting_ = false;
  int row_ = -1;
};

// A sheet is shown: the held keys lend no tool meanwhile.
bool AltitudeSheetShown();
