/*
 * Stands in for the canvas behind CanvasPort, so the pointer tracking and the gestures can run
 * without a widget. Each request is appended to calls as a short string, and tests count those
 * strings with Count. The scroll setters clamp like real bars and also write Global_vars::dX and
 * dY, so chart-to-canvas conversions see the scroll. DrawLupe and UpdateWayMarkHi also set globals
 * that the code under test reads back.
 */
#pragma once
// A canvas for the pointer tracking and the gestures that records what they ask of it.
#include <QString>
#include <algorithm>
#include <vector>

#include "canvas/CanvasPort.h"
#include "state/Global_vars.h"

struct RecordingCanvas : CanvasPort {
  int width = 800, height = 600;
  int xOffset = 0, yOffset = 0;
  // Clamping only bites when a test lowers a maximum. For example, with horzMax 500,
  // SetHorzValue(650) leaves horz, xOffset and dX at 500 and records "horz 500".
  int horz = 0, vert = 0, horzMax = 100000, vertMax = 100000;
  bool dragging = false;
  int refreshes = 0;
  std::vector<FeedbackMark> feedback;  // since the last refresh
  std::vector<QString> calls;          // "refresh", "autopan 1 2", "lupe 3 4", "hint ...", ...
  QString hint;
  std::vector<double> scales;
  // Gets one entry per ScaleTo, parallel to scales, holding DragScaleTool as it stood at that
  // call, so a test can check that flag against the zoom order.
  std::vector<bool> dragScaleAtScale;

  void Refresh() override {
    ++refreshes;
    // Keeps feedback to only the marks added since the last refresh.
    feedback.clear();
    calls.push_back("refresh");
  }
  void AddFeedback(const FeedbackMark& m) override {
    feedback.push_back(m);
    calls.push_back("feedback " + m.what);
  }
  int Width() const override { return width; }
  int Height() const override { return height; }
  int XOffset() const override { return xOffset; }
  int YOffset() const override { return yOffset; }
  int HorzValue() const override { return horz; }
  int VertValue() const override { return vert; }
  // As the bars do: clamped to their range, and the view follows.
  void SetHorzValue(int v) override {
    horz = std::clamp(v, 0, horzMax);
    xOffset = Global_vars::dX = horz;
    calls.push_back(QStringLiteral("horz %1").arg(horz));
  }
  void SetVertValue(int v) override {
    vert = std::clamp(v, 0, vertMax);
    yOffset = Global_vars::dY = vert;
    calls.push_back(QStringLiteral("vert %1").arg(vert));
  }
  void SetDragging(bool on) override {
    dragging = on;
    calls.push_back(on ? "dragging on" : "dragging off");
  }
  void AutoPan(int x, int y) override { calls.push_back(QStringLiteral("autopan %1 %2").arg(x).arg(y)); }
  void DrawLupe(int x, int y) override {
    // Records only a change of position, or any call while lupeon is set. LastX and LastY are
    // updated either way, so each call is compared with the previous one.
    const bool draws = x != Global_vars::LastX || y != Global_vars::LastY || Global_vars::lupeon;
    if (draws) calls.push_back(QStringLiteral("lupe %1 %2").arg(x).arg(y));
    Global_vars::LastX = x;
    Global_vars::LastY = y;
  }
  void DrawLegendRect(int x, int y) override { calls.push_back(QStringLiteral("legendrect %1 %2").arg(x).arg(y)); }
  void DrawTiledRect() override { calls.push_back("tiledrect"); }
  // A waypoint highlight picture of wayMarkSize, made for the row asked.
  QSize wayMarkSize{15, 15};
  void UpdateWayMarkHi(int row) override {
    calls.push_back(QStringLiteral("waymarkhi %1").arg(row));
    // An empty size, with a zero in either dimension, clears WayMarkHi, so a row can be made to
    // yield no picture.
    if (wayMarkSize.isEmpty()) {
      Global_vars::WayMarkHi = {};
      return;
    }
    QImage img(wayMarkSize, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    QImage mask(wayMarkSize, QImage::Format_Grayscale8);
    mask.fill(0);
    Global_vars::WayMarkHi = {img, mask};
  }
  void SetCursorShape(Cursor c) override {
    calls.push_back(c == Cursor::ClosedHand ? "closed hand" : c == Cursor::OpenHand ? "open hand" : "tool cursor");
  }
  void HidePointer() override { calls.push_back("hide pointer"); }
  void ShowPointer() override { calls.push_back("show pointer"); }
  void Hint(const QString& text) override {
    hint = text;
    calls.push_back("hint " + text);
  }
  void ScaleTo(double s) override {
    scales.push_back(s);
    dragScaleAtScale.push_back(Global_vars::DragScaleTool);
    calls.push_back(QStringLiteral("scaleto %1").arg(s));
  }

  QPoint windowTopLeft{200, 100};
  QPoint WindowTopLeft() const override { return windowTopLeft; }
  struct Sheet {
    QString kind;  // "landout", "turnpoint"
    QPoint topLeft;
    bool inserting = false;
    int row = -1;
  };
  std::vector<Sheet> sheets;
  void OpenLandoutSheet(QPoint at) override {
    sheets.push_back({"landout", at});
    calls.push_back("sheet landout");
  }
  void OpenTurnpointSheet(QPoint at, bool inserting, int row) override {
    sheets.push_back({"turnpoint", at, inserting, row});
    calls.push_back("sheet turnpoint");
  }
  void LegendFollowsTask() override { calls.push_back("legend"); }

  // Counts exact matches only, so "lupe 3 4" is not counted as "lupe".
  int Count(const QString& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};
