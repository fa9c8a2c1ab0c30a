#pragma once
// The floating palette "Set Print Area": page headers, page arrows, overlap and print scale,
// and the two print-area tools Define and Move, with the print area shown on the chart.
#include <QWidget>

#include "state/Global_vars.h"
#include "platform/Commands.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class PagePrintWindow : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static PagePrintWindow& instance();  // creates it, hidden, when closed
  static PagePrintWindow* existing();  // never creates it
  static bool Shown();                 // open and visible; never creates it

  // ---- controls ----
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* DefineButton = nullptr;
  QPushButton* MoveButton = nullptr;
  QCheckBox* PageHeader = nullptr;
  QCheckBox* PageArrows = nullptr;
  QLabel* OverlapText = nullptr;
  QSlider* PageOverlap = nullptr;
  QLineEdit* EditFieldScale = nullptr;
  QLabel* StaticText2 = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* OK_Button = nullptr;

  // ---- the Cancel copy ----
  bool Th = false;
  bool Ta = false;
  double PScale = 1.0;
  int tov = 0;
  int WP = 0, HP = 0, TP = 0, LP = 0;

  // ---- handlers ----
  void Open();
  // Each showing by Set Print Area: the controls from the plan, a fresh Cancel copy, Define on.
  void Activate();
  void InitPagePrint();
  // Another plan is in memory (a document opened, a new chart, a reset): the controls and the
  // Cancel copy are taken from it. Its tools ended with the plan before (the new plan's layer
  // and tool were chosen as a pilot's presses choose them).
  void PlanReplaced();
  void Close();
  void DefineButton_Action();
  void MoveButton_Action();
  void PageHeader_Action();
  void PageArrows_Action();
  void PageOverlap_ValueChanged();
  void EditFieldScale_TextChange();
  void OK_Button_Action();
  void Cancel_Button_Action();

  // Both tool buttons released (the end of a print-area drag).
  void ReleaseTools();
  // The scale field's text for a print scale: percent, without binary residue.
  static QString ScaleText(double pageScale);

 protected:
  void OnClose(class QCloseEvent* e) override;

 private:
  explicit PagePrintWindow(QWidget* parent);
  ~PagePrintWindow() override;
  void CreateControls();
  void TakePlan();  // the controls and the Cancel copy from the plan's print settings
  void SelectTool(int drawMode);
  void RedrawPreview();
  void GiveToolBack();

};
