#pragma once
// The sheet "Waypoint Icons" over the waypoint editor: every icon of Global_vars::WPIcon in a
// well, four to a row, each over its piece of a scrap of chart. The focus marks the form's
// icon; a press on a well makes its icon the form's icon.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <vector>
#include "platform/Commands.h"

class QPushButton;
class WPEditor;

class IconWindow : public QDialog {
  Q_OBJECT
 public:
  // One well: shows its ready picture, takes the focus and shows it with a ring.
  class iconwell : public Commands::GuardedWidget<QWidget> {
   public:
    iconwell(IconWindow* window, int number);
    int number;
    QImage picture;

   protected:
    void OnPaint(class QPaintEvent*) override;
    void OnMousePress(class QMouseEvent* e) override;
    void OnFocusIn(class QFocusEvent* e) override;
    void OnFocusOut(class QFocusEvent* e) override;

   private:
    IconWindow* window_;
  };

  static IconWindow* Show(WPEditor& editor);
  static IconWindow* existing();  // the open sheet, or nullptr

  std::vector<iconwell*> wells;  // numbers 0 (the template, beyond the right edge) to the icon count
  QPushButton* BevelButton1 = nullptr;  // Close Window
  QImage bak;                           // the last well's picture

  void Open();
  bool iconwell_MouseDown(int number);
  void BevelButton1_Action();

 private:
  explicit IconWindow(WPEditor& editor);
  WPEditor& editor_;
};
