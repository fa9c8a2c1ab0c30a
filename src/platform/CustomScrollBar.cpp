#include "platform/CustomScrollBar.h"

#include "platform/Commands.h"

CustomScrollBar::CustomScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {
  setRange(0, 100);
  setValue(0);
  setSingleStep(10);
  setPageStep(40);
  setTracking(true);  // live scrolling
  Commands::On(this, &QScrollBar::valueChanged, this, [this](int v) {
    const int delta = v - last_;
    last_ = v;
    if (!setting_ && delta != 0) emit ValueChanged(delta);
  });
}

void CustomScrollBar::SetValue(int v) {
  // Qt reports a change synchronously and only when the value really changes, so a flag
  // held across the call swallows exactly this call's report.
  setting_ = true;
  setValue(v);
  setting_ = false;
  last_ = value();
}
