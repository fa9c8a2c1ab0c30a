#pragma once
// What the pointer tracking and the press-drag-release gestures need of the chart canvas,
// so that they run without a window: the canvas implements it, tests record it.
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

// One piece of transient feedback drawn over the chart until the next refresh.
struct FeedbackMark {
  enum Kind { Picture, Line, Outline };
  Kind kind = Picture;
  QRect rect;       // Picture: where it goes, scaled; Outline: corner and signed size
  QLine line;       // Line
  QImage picture;   // Picture: ARGB, the mask turned into alpha
  QColor colour;    // Outline, Line (invalid: the canvas's default pen)
  QString what;     // which picture: "landout", "turnpoint", "waypoint"
};

class CanvasPort {
 public:
  virtual ~CanvasPort() = default;

  // Repaints the canvas from the composed chart at once, dropping all feedback.
  virtual void Refresh() = 0;
  virtual void AddFeedback(const FeedbackMark& mark) = 0;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The canvas's own scroll offsets (mXOffset, mYOffset), chart pixels.
  virtual int XOffset() const = 0;
  virtual int YOffset() const = 0;

  // The scroll bars' values; setting one scrolls the view by the change before it returns.
  virtual int HorzValue() const = 0;
  virtual int VertValue() const = 0;
  virtual void SetHorzValue(int v) = 0;
  virtual void SetVertValue(int v) = 0;
  // While set, scrolling does not repaint the canvas.
  virtual void SetDragging(bool on) = 0;

  virtual void AutoPan(int x, int y) = 0;
  virtual void DrawLupe(int x, int y) = 0;
  virtual void DrawLegendRect(int x, int y) = 0;
  virtual void DrawTiledRect() = 0;
  virtual void UpdateWayMarkHi(int row) = 0;

  // Tool: the cursor of the tool in Global_vars::CursorType.
  enum class Cursor { ClosedHand, OpenHand, Tool };
  virtual void SetCursorShape(Cursor c) = 0;
  virtual void HidePointer() = 0;
  virtual void ShowPointer() = 0;

  // The main window's geometry() top-left, screen pixels: the altitude sheets sit beside it.
  virtual QPoint WindowTopLeft() const { return {}; }
  // The altitude sheets, their top-left at topLeft; the gesture returns at once and the
  // sheet's OK or Cancel finishes the edit. The turnpoint sheet records whether it finishes
  // an insert and which row that opened.
  virtual void OpenLandoutSheet(QPoint) {}
  virtual void OpenTurnpointSheet(QPoint, bool /*inserting*/, int /*row*/) {}
  // The legend, when its palette is shown, follows a change of the task.
  virtual void LegendFollowsTask() {}

  // The main window's hint line.
  virtual void Hint(const QString& text) = 0;
  virtual void ScaleTo(double scale) = 0;
};
