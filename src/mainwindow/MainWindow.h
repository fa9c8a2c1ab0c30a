#pragma once
// The one document window: toolbar, canvas, scroll bars and information bar. It is the host
// of its canvas: what the canvas asks of the window around it comes here.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "canvas/CanvasHost.h"
#include "platform/Commands.h"

class ImageView;
class CustomScrollBar;
class ToolbarController;
class ToolbarButton;
class ToolbarSeparator;
class QFrame;
class QToolButton;

class MainWindow : public Commands::GuardedWidget<QMainWindow>, public CanvasHost {
  Q_OBJECT
 public:
  static MainWindow& instance();   // creates it when closed
  static MainWindow* existing();   // never creates it

  // ---- controls ----
  ImageView* ImageView1 = nullptr;
  CustomScrollBar* HorzScrollBar = nullptr;
  CustomScrollBar* VertScrollBar = nullptr;
  QLabel* Hint = nullptr;
  QLabel* View = nullptr;
  ToolbarController* Toolbar1 = nullptr;
  QTimer* CheckKeyDown = nullptr;
  QWidget* InfoBar = nullptr;
  QFrame* Rectangle3 = nullptr;
  QFrame* ViewRect = nullptr;
  QToolButton* DisclosureTriangle1 = nullptr;  // checked = open

  // ---- window shell (MainWindow.cpp) ----
  void Open();
  bool CancelClose();  // true keeps the window open
  void Minimize();
  void Restore();
  void SetTitle(const QString& title);
  void Close();     // the window has closed: quit the application
  void BringToFront();  // the window, with its shown palettes above it
  void Resizing();  // the form changed size
  void HorzScrollBar_ValueChanged(int delta);
  void VertScrollBar_ValueChanged(int delta);
  void DisclosureTriangle1_Action();
  // Places the controls for the form's size: the canvas and the vertical bar under the toolbar.
  void LayoutForm();
  int FormWidth() const;   // the window's content below the menu bar
  int FormHeight() const;

  // ---- the canvas's host ----
  ImageView* Canvas() override { return ImageView1; }
  QWidget* Window() override { return this; }
  void ShowHint(const QString& text) override;  // the Hint line
  void RefreshLegendPalette() override;

  // ---- zoom (MainWindow_zoom.cpp) ----
  void ScaleTo(double scale) override;
  void ShowZoom() override;               // the read-out of scale_factor
  static QString ZoomText(double scale);  // "View: 45.7%"

  // ---- tools, layers and held keys (MainWindow_tools.cpp) ----
  void SelectPointer();
  void SelectDragScale();
  void SelectHand();
  void SelectErase();
  void SelectMove();
  void SelectInsert();
  void SelectLupe();
  void SelectEdit();
  void SelectContour();
  void SelectRing();
  void SelectTask();
  void SelectWP();
  void SwitchToTool(const QString& name);
  // The layer and then the tool, as the pilot's presses on their buttons would leave them
  // (pictures, Insert and Edit buttons, Edit menu, hint, cursor), without marking the plan
  // and without drawing rings: for a plan or chart that replaced the one in use.
  void TakeLayerAndTool(int layer, const QString& tool);
  // The Add tool's hint for the layer on show (the landout, turnpoint or waypoint it places).
  void ShowAddHint();
  void RingsShownChanged() override;  // a ring layer's hint follows
  void CheckKeyDown_Action();
  void Toolbar1_ViewChanged();
  void EnableInsert(bool on);  // MainWindow.insert_button's enable
  void EnableEdit(bool on);    // MainWindow.edit_Button's enable
  // Builds the sixteen items of Toolbar1 (their Open events) and wires their presses; makes
  // Toolbar1 too when the form has not. The form calls it after creating Toolbar1; Open then
  // makes the set-up call (Toolbar1->Setup(0)).
  void CreateToolbar();
  void EnableCheckKeyDown(bool on) override;  // the canvas: on while the pointer is over it
  void Toolbar1_ViewChanged(int height);
  void handButton_Action();
  void scale_button_Action();
  void magnify_button_Action();
  void reduce_button_Action();
  void LupeButton_Action();
  void add_Button_Action();
  void insert_button_Action();
  void Move_button_Action();
  void delete_button_Action();
  void edit_Button_Action();
  void Alt_Button_Action();
  void Distance_Button_Action();
  void task_Button_Action();
  void waypoint_Button_Action();
  ToolbarButton* handButton = nullptr;
  ToolbarButton* scale_button = nullptr;
  ToolbarButton* magnify_button = nullptr;
  ToolbarButton* reduce_button = nullptr;
  ToolbarButton* LupeButton = nullptr;
  ToolbarSeparator* Separator1 = nullptr;
  ToolbarButton* Alt_Button = nullptr;
  ToolbarButton* Distance_Button = nullptr;
  ToolbarButton* task_Button = nullptr;
  ToolbarButton* waypoint_Button = nullptr;
  ToolbarSeparator* Separator2 = nullptr;
  ToolbarButton* add_Button = nullptr;
  ToolbarButton* insert_button = nullptr;
  ToolbarButton* Move_button = nullptr;
  ToolbarButton* delete_button = nullptr;
  ToolbarButton* edit_Button = nullptr;
  QString tempcursor;  // the tool a held key gives back

  // ---- legend (MainWindow_legend.cpp) ----
  void UpdateLegend() override;

 protected:
  QString CommandName(const QEvent* e) const override;  // closing the main window quits
  void OnClose(class QCloseEvent* e) override;
  void OnChange(class QEvent* e) override;
  bool OnEventFilter(QObject* watched, QEvent* e) override;

 private:
  MainWindow();
  ~MainWindow() override;
  void CreateControls();
};
