#pragma once
// A window around the canvas that records what the canvas asks of it.
#include <QString>
#include <QWidget>
#include <vector>

#include "canvas/CanvasHost.h"

struct RecordingHost : CanvasHost {
  ImageView* canvas = nullptr;
  QWidget window;                // the sheets' parent; a test places it
  std::vector<QString> calls;    // "legend", "legend palette", "keys on", "hint ...", "scaleto 0.5", "show zoom",
                                 // "rings shown changed"

  ImageView* Canvas() override { return canvas; }
  QWidget* Window() override { return &window; }
  void UpdateLegend() override { calls.push_back("legend"); }
  void RefreshLegendPalette() override { calls.push_back("legend palette"); }
  void EnableCheckKeyDown(bool on) override { calls.push_back(on ? "keys on" : "keys off"); }
  void ShowHint(const QString& text) override { calls.push_back("hint " + text); }
  void ScaleTo(double scale) override { calls.push_back(QStringLiteral("scaleto %1").arg(scale)); }
  void ShowZoom() override { calls.push_back("show zoom"); }
  void RingsShownChanged() override { calls.push_back("rings shown changed"); }

  int Count(const QString& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};
