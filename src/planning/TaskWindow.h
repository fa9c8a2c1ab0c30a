#pragma once
// The task summary palette "Task Summary": the task list with its totals, and the
// analysis of the task against the FAI badge distances. The figures and the rules live
// in planning/TaskAnalysis; this window shows them and keeps the analysis state.
#include <QWidget>

#include "planning/TaskAnalysis.h"
#include "platform/Commands.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QTableWidget;
class QTextEdit;
class QToolButton;

class TaskWindow : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static TaskWindow& instance();  // creates it (hidden) when closed
  static TaskWindow* existing();  // never creates it

  // Heights of the four layouts: Summary only, both sections, Analysis only, neither.
  static constexpr int kWidth = 444;
  static constexpr int kHeightSummary = 188, kHeightBoth = 439, kHeightAnalysis = 292, kHeightClosed = 35;

  // ---- controls ----
  QToolButton* sum_tri = nullptr;  // disclosure triangles; checked = open
  QToolButton* sis_tri = nullptr;
  QLabel* StaticText7 = nullptr;  // "Summary"
  QLabel* StaticText8 = nullptr;  // "Analysis"
  QGroupBox* SumGroup = nullptr;
  QLabel* tp = nullptr;
  QLabel* ED = nullptr;
  QLabel* TD = nullptr;
  QLabel* SPD = nullptr;
  QTableWidget* Tasklist = nullptr;
  QFrame* Separator1 = nullptr;
  QGroupBox* SisGroup = nullptr;
  QComboBox* SelectedTask = nullptr;
  QWidget* passbox = nullptr;
  QLabel* PassText = nullptr;
  QTextEdit* resultsfield = nullptr;

  // ---- properties ----
  double distance = 0;  // nautical miles, the sum of the legs
  bool pass = true;
  int BadgeNumber = 0;
  QString BadgeExplaination;
  QString CourseDescript;

  bool Visible() const { return isVisible(); }
  void Hide() { hide(); }

  // Moves made by code count as moves of the palette: they are remembered like the user's.
  void move(int left, int top);
  void move(const QPoint& p) { move(p.x(), p.y()); }

  // ---- methods ----
  // Rebuilds the list, the totals, distance and TPCount, then the selected analysis when
  // the Analysis section is open. Safe inside the canvas's paint: it only sets contents.
  void update_tasklist();
  void ShowPassBox();
  QString OnePercentRelease();
  void setup_task_window();
  int CourseType();
  bool SameTP(int a, int b) const;
  double LegDistance(int a, int b) const;
  bool BadgeAnalysis(int badgeNumber);
  QString LossOfHeight(double d, int r);
  QString PenaltyImpact(double penaltyGround, double penalty1500);
  void AnalyseSelectedBadge();
  QString BadgeName(int n) const;

  // The task as the list shows it, which the analysis reads.
  const TaskAnalysis::Task& Task() const { return task_; }

  // ---- handlers ----
  void Open();
  void Activate();
  void Close();
  void Moved();
  void sum_tri_Action();
  void sis_tri_Action();
  void SelectedTask_Change();

 protected:
  void OnChange(QEvent* e) override;
  void OnMove(class QMoveEvent* e) override;
  void OnClose(class QCloseEvent* e) override;

 private:
  explicit TaskWindow(QWidget* parent);
  ~TaskWindow() override;
  void CreateControls();

  TaskAnalysis::Task task_;
};
