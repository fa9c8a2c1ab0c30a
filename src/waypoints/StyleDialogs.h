#pragma once
// The two style dialogs of the waypoint editor, both titled "Create New Waypoint Style" and made
// anew at each opening: NewStyle adds a user style made from the form's look, UpdateStyle saves
// the form's look into the selected user style (renamed if wished) and restyles its waypoints.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class NewStyle : public QDialog {
  Q_OBJECT
 public:
  static NewStyle* Show();       // made and shown application-modal over the editor
  static NewStyle* existing();   // the open dialog, or nullptr

  QLabel* StaticText1 = nullptr;
  QLineEdit* StyleName = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* create = nullptr;

  void StyleName_TextChange();
  void create_Action();
  void cancel_Action();

 private:
  explicit NewStyle(QWidget* parent);
};

class UpdateStyle : public QDialog {
  Q_OBJECT
 public:
  static UpdateStyle* Show();
  static UpdateStyle* existing();

  QLabel* StaticText1 = nullptr;
  QLineEdit* StyleName = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* SaveStyleButton = nullptr;

  void Open();
  void StyleName_TextChange();
  void SaveStyleButton_Action();
  void cancel_Action();
  void SaveCurStyle(const QString& name);

 private:
  explicit UpdateStyle(QWidget* parent);
};
