#pragma once
// A canvas with its two scroll bars wired as the main window wires them, a chart whose
// every pixel tells where it came from, and a recorder for the progress window.
#include <QImage>
#include <QString>
#include <QTest>
#include <vector>

#include "canvas/ImageView.h"
#include "platform/CustomScrollBar.h"
#include "state/Global_vars.h"
#include "state/Services.h"

// Chart pixel (x, y) of the test chart: red = x mod 256, green = y mod 256, blue = 77.
inline QRgb ChartColour(int x, int y) { return qRgb(x & 255, y & 255, 77); }

inline QImage TestChart(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = ChartColour(x, y);
  }
  return img;
}

inline void WireBars(ImageView& view, CustomScrollBar& h, CustomScrollBar& v) {
  view.HorzScrollbar = &h;
  view.VertScrollbar = &v;
  QObject::disconnect(&h, &CustomScrollBar::ValueChanged, nullptr, nullptr);
  QObject::disconnect(&v, &CustomScrollBar::ValueChanged, nullptr, nullptr);
  QObject::connect(&h, &CustomScrollBar::ValueChanged, &view, [&view](int d) { view.ScrollX(d); });
  QObject::connect(&v, &CustomScrollBar::ValueChanged, &view, [&view](int d) { view.ScrollY(d); });
}

// On screen (offscreen platform), so that a refresh paints at once as in the program.
struct CanvasRig {
  ImageView view;
  CustomScrollBar horz{Qt::Horizontal};
  CustomScrollBar vert{Qt::Vertical};
  CanvasRig(int w, int h) {
    view.resize(w, h);
    WireBars(view, horz, vert);
    view.show();
    exposed = QTest::qWaitForWindowExposed(&view);
  }
  bool exposed = false;
};

struct ProgressCall {
  QString kind;  // "show", "text", "value", "hide"
  QString text;
  int value = 0;
  int maximum = 0;
};

struct ProgressRecorder {
  std::vector<ProgressCall> calls;
  ProgressRecorder() {
    Services::ShowProgress = [this](const QString& t, int v, int m) { calls.push_back({"show", t, v, m}); };
    Services::SetProgressText = [this](const QString& t) { calls.push_back({"text", t, 0, 0}); };
    Services::SetProgress = [this](int v) { calls.push_back({"value", {}, v, 0}); };
    Services::HideProgress = [this] { calls.push_back({"hide", {}, 0, 0}); };
  }
  ~ProgressRecorder() {
    Services::ShowProgress = nullptr;
    Services::SetProgressText = nullptr;
    Services::SetProgress = nullptr;
    Services::HideProgress = nullptr;
  }
  int Count(const QString& kind) const {
    int n = 0;
    for (const auto& c : calls) n += c.kind == kind;
    return n;
  }
  // "show:Scaling Sectional...:0", "text:Drawing task", "value:75", "hide"
  std::vector<QString> Script() const {
    std::vector<QString> out;
    for (const auto& c : calls) {
      if (c.kind == "show") out.push_back(QStringLiteral("show:%1:%2").arg(c.text).arg(c.value));
      else if (c.kind == "text") out.push_back("text:" + c.text);
      else if (c.kind == "value") out.push_back(QStringLiteral("value:%1").arg(c.value));
      else out.push_back(c.kind);
    }
    return out;
  }
};
