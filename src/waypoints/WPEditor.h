#pragma once
// The waypoint editor: the waypoint list and the form of one waypoint.
#include <QWidget>

class QGroupBox;

class WPEditor : public QWidget {
  Q_OBJECT
 public:
  static WPEditor& instance();  // creates it when closed
  static WPEditor* existing();  // never creates it

  QGroupBox* DataBox = nullptr;  // the record form

  bool Visible() const { return isVisible(); }
  void PopulateWPEditor();
  void Update_WPList();

 protected:
  void moveEvent(class QMoveEvent* e) override;
  void closeEvent(class QCloseEvent* e) override;

 private:
  WPEditor();
  void Open();
};
