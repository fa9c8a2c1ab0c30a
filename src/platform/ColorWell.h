#pragma once
// A small box filled with the colour it edits, with a 1-pixel black border; a press on it
// runs `pressed` (the owner usually opens the colour picker there).
#include <QColor>
#include <QWidget>
#include <functional>
#include "platform/Commands.h"

class ColorWell : public Commands::GuardedWidget<QWidget> {
 public:
  // Which presses run `pressed`: the left button only, the others going on to the
  // parent; or any button, the press stopping at the well.
  enum class Press { LeftButton, AnyButton };
  explicit ColorWell(QWidget* parent, Press press = Press::LeftButton) : GuardedWidget(parent), press_(press) {}
  QColor FillColor() const { return fill_; }
  void SetFillColor(const QColor& c);  // raises no event
  std::function<void()> pressed;

 protected:
  void OnPaint(class QPaintEvent* e) override;
  void OnMousePress(class QMouseEvent* e) override;

 private:
  QColor fill_ = Qt::white;
  Press press_;
};
