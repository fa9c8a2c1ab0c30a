#pragma once
// The task summary palette: the task list with its totals and the badge analysis.
#include <QWidget>

class QToolButton;

class TaskWindow : public QWidget {
  Q_OBJECT
 public:
  static TaskWindow& instance();  // creates it (hidden) when closed
  static TaskWindow* existing();  // never creates it

  // Disclosure triangles of the Summary and Analysis sections; checked = open.
  QToolButton* sum_tri = nullptr;
  QToolButton* sis_tri = nullptr;

  bool Visible() const { return isVisible(); }
  void Hide() { hide(); }
  // Rebuilds the task list and totals from the turnpoints.
  void update_tasklist();

 protected:
  void moveEvent(class QMoveEvent* e) override;

 private:
  TaskWindow();
};
