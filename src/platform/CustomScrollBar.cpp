#include "platform/CustomScrollBar.h"

CustomScrollBar::CustomScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {
  setMinimum(0);
  connect(this, &QScrollBar::valueChanged, this, [this](int v) {
    const int delta = v - last_;
    last_ = v;
    if (delta != 0) emit ValueChanged(delta);
  });
}
