#pragma once
// The floating palette "Map Legend Setup": the legend's title, author and notes,
// Show Legend, Reset, Locate and Apply, and read-only labels of what the legend prints.
#include <QWidget>
#include "platform/Commands.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class LegendWindow : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static LegendWindow& instance();  // creates it, hidden, when closed
  static LegendWindow* existing();  // never creates it

  bool Visible() const { return isVisible(); }

  // Moves made by code count as moves of the palette: they are remembered like the user's.
  void move(int left, int top);
  void move(const QPoint& p) { move(p.x(), p.y()); }

  // ---- controls ----
  QLabel* StaticText1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* mapTitlefield = nullptr;
  QLineEdit* authorfield = nullptr;
  QLabel* filename = nullptr;
  QLabel* datetext = nullptr;
  QLabel* mapname = nullptr;
  QLabel* MapTypeText = nullptr;
  QLabel* ArrivalText = nullptr;
  QLabel* Wndspdtext = nullptr;
  QLabel* windDirText = nullptr;
  QLabel* BestLDtext = nullptr;
  QLabel* CruiseSpdText = nullptr;
  QLabel* CirclingText = nullptr;
  QPlainTextEdit* NotesField = nullptr;
  QLabel* DisclaimerText = nullptr;
  QPushButton* PushButton2 = nullptr;   // Reset
  QPushButton* PushButton1 = nullptr;   // Locate
  QPushButton* UpdateButton = nullptr;  // Apply

  // ---- handlers ----
  void mapTitlefield_TextChange();
  void authorfield_TextChange();
  void NotesField_TextChange();
  void CheckBox1_Action();
  void PushButton1_Action();  // Locate
  void PushButton2_Action();  // Reset
  void UpdateButton_Action();  // Apply
  void Open();
  void Activate();
  void Shown();  // Activate but the move: the values of the plan as it is now
  void Moved();
  void Deactivate();
  void Close();

  void LoadFields();
  void CommitFields();
  void ShowPlanValues();  // Show Legend, the labels, Apply disabled
  // Another plan has taken the place of the one shown: its texts and Show Legend, edits not
  // yet applied dropped.
  void PlanReplaced();

 protected:
  bool OnEvent(QEvent* e) override;
  void OnMove(class QMoveEvent* e) override;
  void OnClose(class QCloseEvent* e) override;

 private:
  explicit LegendWindow(QWidget* parent);
  ~LegendWindow() override;
  void CreateControls();
};
