#pragma once
// The map canvas: shows the scaled chart with its overlays, scrolls, zooms, and
// hands mouse gestures to the tools. Its code is split by concern over several files.
#include <QCursor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "state/Global_vars.h"
#include "platform/Commands.h"

class CanvasHost;
class CustomScrollBar;
class CanvasPort;
class PointerHover;
class Gestures;
class QTimer;
struct WPTextMetrics;

class ImageView : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);
  ~ImageView() override;

  // The window around the canvas: the main window hands itself over; none in a bare canvas.
  void SetHost(CanvasHost* host) { host_ = host; }
  CanvasHost* Host() const { return host_; }

  // ---- view state and redraw pipeline (ImageView.cpp) ----
  CustomScrollBar* HorzScrollbar = nullptr;
  CustomScrollBar* VertScrollbar = nullptr;
  int mXOffset = 0;
  int mYOffset = 0;
  void ResetScrollbars();
  void ScrollX(int delta);
  void ScrollY(int delta);
  void Refresh(bool eraseBackground = false);  // recomposes when a redraw flag is set, then repaints
  void clip();                                  // recompose MapScaled from the chart and overlays
  void SetCursor();
  static const QCursor& ZoomCursor();  // the zoom-rectangle tool's cursor
  void MouseEnter();
  void MouseExit();
  bool MouseWheel(int x, int y, int deltaX, int deltaY);
  // Transient feedback drawn over the chart after it (highlights, rubber bands, loupe,
  // outlines); the next Refresh drops it.
  using FeedbackItem = std::function<void(class QPainter&)>;
  void AddFeedback(FeedbackItem item);
  void ClearFeedback();
  bool InPaint() const { return painting_; }  // true while paintEvent runs
  // Lets the pictures of the view go (the scaled chart, its composition, the resampled rings),
  // to make room for another chart; the chart and the ring overlay stay. Until Scale_Changed asks
  // for a view again, the canvas is white.
  void LetViewGo();

  // ---- glide range rings (ImageView_rings.cpp); their state is Global_vars::RingsOnView ----
  void DrawRing();
  void DrawRing2();
  static QString FormatAlt(int value);  // ring label numbers: "8,000"
  // The composition in MapScaled lacks the rings of its landouts: their memory could not be
  // had. It shows the landouts' marks instead.
  bool RingsLeftOut() const { return Global_vars::RingsOnView.ViewLacks(); }
  // A print has told the pilot that it went without the rings: the view does not tell it again
  // until it has them.
  void RingsLeftOutTold() { Global_vars::RingsOnView.Told(); }
  // A print's composition at full size is made: the ring overlay it was made from goes, for the
  // room the job's page write needs; false when it held nothing to give. The print keeps the
  // rings it was composed with; the view has them drawn again where they fit.
  bool RingsGiveWayToPrint() { return RingsGiveWay(); }

  // ---- task course (ImageView_task.cpp) ----
  void DrawTask();
  void DrawLeg(int x1, int y1, int x2, int y2);

  // ---- tool feedback (ImageView_feedback.cpp) ----
  void AutoPan(int x, int y);
  void DrawLupe(int x, int y);
  void DrawLegendRect(int x, int y);
  QImage Patch;         // scratch: the last loupe patch (shared with the waypoint labels)
  QRect LupePatchRect;  // where the last loupe patch was drawn, canvas pixels

 private:
  std::weak_ptr<void> lupeShown_;  // alive while the loupe's feedback item is in the list
  QImage lupeView_;                // the patch that item draws
  QPoint lupeAt_;

 public:

  // ---- waypoints: the waypoint layer's drawing, in waypoints/ (ImageView_waypoints.cpp,
  // ImageView_wpinfo.cpp); the canvas itself reaches it through the layer table ----
  // The label text metrics: 0 until the first pass over a table with waypoints sets them;
  // the waypoint editor's preview reads them from the main window's canvas.
  double HBold = 0, HPlain = 0, SubTextscale = 0, Leading = 0;
  int WPTextPad = 0;
  WPTextMetrics TextMetrics() const;  // the five as one value (waypoints/WPLabel.h)
  // The label of the last waypoint laid out: its lines (1 to 5; WPLines) and layout results.
  std::array<QString, 6> Line;
  int WPTextWidth = 0, WPTextHeight = 0, WPBoxWidth = 0, WPBoxHeight = 0;
  int WPTextX = 0, WPTextY = 0;
  bool Combine = false;
  // The last label patch MakeWPPatch made (apart from the loupe's Patch), and where its
  // top-left corner goes in chart pixels.
  MaskedPicture WPPatch;
  int WPBoxLeft = 0, WPBoxTop = 0;
  void MakeWPText(int row);   // Line from a row of the waypoint table
  void GetWPBoxSize(int row); // layout results from Line and the row
  void MakeWPPatch(int row);  // WPPatch from both, for the chart
  // Draws every shown waypoint on the chart, label and icon, into MapScaled at the zoom.
  void DrawWaypoints();
  // Lets go of every label picture kept between passes (the next pass makes them again).
  void LetWaypointLabelsGo();
  // Gives way to the room fits() asks for (the headroom an allocation of the windows took): the
  // labels kept between passes and the idle memory go, then the rings give way to the map at the
  // zoom shown, then the zoom steps down, until fits(); the pilot is told what is shown instead.
  // False where even the least step leaves no room.
  bool GiveWay(const std::function<bool()>& fits);
  // The bytes of the label pictures kept between passes: at the zoom shown, and at zoom 1.0.
  struct KeptLabels {
    qint64 zoomed = 0, full = 0;
  };
  KeptLabels KeptWaypointLabels() const;
  void UpdateWayMarkHi(int row);
  void ShowWPinfo(int row, int x, int y);  // the info window beside a chart point (WPWindow)
  void HideWPinfo();                       // hides it when it exists

  // ---- print area: the print-area layer's drawing, in printing/ (ImageView_print.cpp) ----
  void DrawTiledRect();

  // ---- mouse (ImageView_mouse.cpp) ----
  bool dragging = false;
  bool MouseDown(int x, int y);
  void MouseDrag(int x, int y);
  void MouseUp(int x, int y);
  void MouseMove(int x, int y);
  CanvasPort& Port();  // what the pointer tracking and the gestures see of the canvas
  // Forgets a gesture under way (its drags and release go nowhere) with its feedback.
  void DropGesture();

 protected:
  QString CommandName(const QEvent* e) const override;
  void OnPaint(class QPaintEvent* e) override;
  void OnEnter(class QEnterEvent* e) override;
  void OnLeave(class QEvent* e) override;
  void OnMousePress(class QMouseEvent* e) override;
  void OnMouseDoubleClick(class QMouseEvent* e) override;
  void OnMouseMove(class QMouseEvent* e) override;
  void OnMouseRelease(class QMouseEvent* e) override;
  void OnWheel(class QWheelEvent* e) override;

 private:
  CanvasHost* host_ = nullptr;
  std::vector<FeedbackItem> feedback_;
  // mouse (ImageView_mouse.cpp)
  std::unique_ptr<CanvasPort> port_;
  std::unique_ptr<PointerHover> hover_;
  std::unique_ptr<Gestures> gestures_;
  bool gestureOpen_ = false;  // a press answered true; drags and the release follow
  QPoint lastDrag_;           // the pointer at the last drag, canvas pixels
  QTimer* autoPan_ = nullptr; // repeats the last drag while the pointer is beyond the edge
  void DragAt(QPoint p);
  void RepeatDrag();
  // view and redraw pipeline (ImageView.cpp)
  bool painting_ = false;
  QPoint wheelRest_;      // wheel turns not yet worth a whole step
  double composedScale_ = 0;  // the zoom of the last composition that could be made, 0: none
  qint64 composedChart_ = 0;  // and the chart it was of (its cache key)
  // the rings in the view (ImageView_rings.cpp)
  QImage overlayScaled_;  // the ring overlay through its mask, resampled for the zoom
  qint64 overlayKeyQ_ = 0, overlayKeyMask_ = 0;
  QRect OverlayTarget() const;    // where the ring overlay goes in MapScaled; empty: nowhere
  // MapScaled from MapBuffer and the ring overlay; false when the memory for it could not be
  // had. Rings whose overlay (or its resampled form) could not be had are left out, their
  // landouts' marks drawn instead; RingsOnView keeps what it lacks.
  bool ComposeChartAndOverlay();
  // Tells the pilot, once, that the composition lacks the rings; told again after one that has
  // them.
  void TellRingsLeftOut();
  // Lets the ring overlay go, to make room for a view: false when it held nothing to give.
  bool RingsGiveWay();
  // The recomposition's one try to bring rings left out back (RingsOnView.MayComeBack): drawn
  // again for the view at scale_factor, once the room for their resampled picture is had too;
  // false when none may come back, there is no view, or they cannot be had.
  bool DrawRingsAgain();
  // Rings drawn again that the composition could not have after all give their memory back.
  void RingsNotShownGo();
  static QSize ScaledSize(double sf);  // the chart's size at the zoom sf
  // MapBuffer and MapScaled made again for scale_factor, in the memory of the ones before;
  // false when the memory for them could not be had.
  bool Rescale();
  // The pictures for the zoom asked (before: the zoom shown) could not be had: the canvas shows
  // the next zoom step on the way asked that can be had with the rings, else the rings give way
  // to the zoom asked (or the steps beyond it), else it goes back to the zoom shown before, or
  // to the least step; it says which.
  void KeepAnotherZoom(double before, double asked);
  // Tells the pilot of a zoom step refused: the step asked, and the one shown (0: none).
  static void TellZoomRefused(double asked, double shown, double before);
  double ZoomShown() const;  // the zoom this chart was last composed at; 0: not yet
  // The zoom steps past asked on the way from before to it, nearest first; none without a before.
  static std::vector<double> StepsOnward(double before, double asked);
  // Label patches kept between waypoint passes, by what shapes them (ImageView_waypoints.cpp).
  std::shared_ptr<struct WPLayerCache> wpCache_;
  void Progress(const QString& text, int value);
};
