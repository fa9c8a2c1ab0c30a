#pragma once
// The planning parameters palette: flight and format settings of the plan.
#include <QWidget>

class parameters : public QWidget {
  Q_OBJECT
 public:
  static parameters& instance();  // creates it when closed
  static parameters* existing();  // never creates it

  // Copies every planning setting into the controls and clears the pending applies.
  void UpdatePallets();
  // Show the Format page with the altitude-ring, distance-ring or task-line group.
  void set_alt_pallet();
  void set_dist_pallet();
  void set_task_pallet();

 protected:
  void moveEvent(class QMoveEvent* e) override;
  void closeEvent(class QCloseEvent* e) override;

 private:
  parameters();
  void Open();
};
