#pragma once
// Placeholder toolbar controller: three views of 57, 41 and 21 pixels and the
// view-changed signal. The toolbar kit replaces it with the real buttons.
#include <QToolBar>

class ToolbarController : public QToolBar {
  Q_OBJECT
 public:
  explicit ToolbarController(QWidget* parent = nullptr) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setFixedHeight(HeightOf(0));
  }

  static int HeightOf(int view) { return view == 2 ? 21 : view == 1 ? 41 : 57; }
  int CurrentView() const { return view_; }

  // The kit's set-up call: place the items and show the given view.
  void Setup(int view) { ChangeView(view); }
  // Takes the height of that view and reports it.
  void ChangeView(int view) {
    view_ = (view < 0 || view > 2) ? 0 : view;
    setFixedHeight(HeightOf(view_));
    emit ViewChanged(height());
  }

 signals:
  void ViewChanged(int height);

 private:
  int view_ = 0;
};
