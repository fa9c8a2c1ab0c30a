#pragma once
// The sheet "Waypoint Frame Styles" over the waypoint editor: a scrolling column of samples of
// the form's label, one for each frame type from 0 to Global_vars::FrameStyleCount, each drawn
// once when the sheet opens. A press on a sample makes its type the form's frame.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <vector>
#include "platform/Commands.h"

class QPushButton;
class QScrollBar;
class WPEditor;

class FrameWindow : public Commands::GuardedWidget<QDialog> {
  Q_OBJECT
 public:
  // One sample: a canvas on the panel that shows its ready picture.
  class WPFCanvas : public Commands::GuardedWidget<QWidget> {
   public:
    WPFCanvas(QWidget* panel, FrameWindow* window, int number);
    int number;
    QImage picture;

   protected:
    void OnPaint(class QPaintEvent*) override;
    void OnMousePress(class QMouseEvent* e) override;

   private:
    FrameWindow* window_;
  };

  // Makes the sheet over the editor, builds its samples and shows it window-modal.
  static FrameWindow* Show(WPEditor& editor);
  static FrameWindow* existing();  // the open sheet, or nullptr

  QWidget* Canvas1 = nullptr;       // the panel that clips the samples
  QScrollBar* ScrollBar1 = nullptr;
  QPushButton* BevelButton1 = nullptr;  // Close Window
  std::vector<WPFCanvas*> samples;      // WPFCanvas numbers 0 (the template) to FrameStyleCount + 1
  int border = 0;

  void Canvas1_Open();
  void ScrollBar1_ValueChanged();
  void Resizing();
  bool WPFCanvas_MouseDown(int number);
  void BevelButton1_Action();

 protected:
  void OnResize(class QResizeEvent* e) override;

 private:
  FrameWindow(WPEditor& editor);
  void SetScrollMaximum();
  WPEditor& editor_;
};
