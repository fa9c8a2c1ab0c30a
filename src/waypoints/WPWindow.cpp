/*
 * Keeps one floating waypoint-info window over the chart's host window and fills its four labels
 * from a waypoint table row. instance() builds it on demand, and existing() only looks. Placement
 * is a pure calculation that turns a chart point into a screen top-left for the window, or into
 * nothing when it fits nowhere.
 */
#include "waypoints/WPWindow.h"

#include <QLabel>
#include <QPointer>

#include "canvas/CanvasHost.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

namespace {
// QPointer clears itself when the window, deleted on close, goes away, so the next instance()
// builds a fresh one.
QPointer<WPWindow> g_wpwindow;
constexpr int kGap = 20;
}  // namespace

WPWindow& WPWindow::instance() {
  if (!g_wpwindow) g_wpwindow = new WPWindow;
  return *g_wpwindow;
}
WPWindow* WPWindow::existing() { return g_wpwindow.data(); }

WPWindow::WPWindow() : QWidget(CanvasHost::ExistingWindow(), Qt::Tool) {
  setObjectName(QStringLiteral("WPWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Untitled"));
  resize(175, 77);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  // The small system size, in screen pixels, in a face narrow enough for "Lat:" and "Long:"
  // to fit on one line.
  QFont small(QStringLiteral("Helvetica"));
  small.setPixelSize(10);
  const auto label = [&](const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(QStringLiteral("Untitled"), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(small);
    l->setGeometry(x, y, w, h);
    return l;
  };
  WPElevation = label("WPElevation", 8, 6, 68, 14);
  freq = label("freq", 88, 6, 78, 14);
  lat = label("lat", 8, 20, 158, 14);
  info = label("info", 8, 43, 158, 23);
  info->setWordWrap(true);
}

void WPWindow::Fill(int row) {
  // Every label reads the same row of Global_vars::Waypoints; Fill does not check that row.
  const auto cell = [row](int c) { return Global_vars::Waypoints.Cell(row, c); };
  setWindowTitle(cell(WPCol::Name));
  WPElevation->setText(QStringLiteral("Elev: ") + cell(WPCol::Elevation) + QStringLiteral(" ft."));
  lat->setText(QStringLiteral("Lat:") + Global_vars::DMS(Numbers::Val(cell(WPCol::Lat))) + QStringLiteral("   Long:") +
               Global_vars::DMS(Numbers::Val(cell(WPCol::Long))));
  info->setText(cell(WPCol::Description));
  // An empty frequency leaves the label blank rather than showing a bare "Freq: ".
  freq->setText(cell(WPCol::Freq).isEmpty() ? QString() : QStringLiteral("Freq: ") + cell(WPCol::Freq));
}

std::optional<QPoint> WPWindow::Placement(QPoint point, QPoint offset, double zoom, QRect canvas, QPoint content,
                                          QSize size) {
  const int w = size.width(), h = size.height();
  // Chart point minus scroll offset, scaled by zoom; sy also adds canvas.top(), which the room
  // tests subtract again.
  const int sx = Numbers::CInt((point.x() - offset.x()) * zoom);
  const int sy = Numbers::CInt((point.y() - offset.y()) * zoom + canvas.top());
  const bool right = sx + kGap + w < canvas.width();
  const bool left = sx - (kGap + w) > 0;
  const bool above = sy - canvas.top() - (h + kGap) > 0;
  const bool below = sy - canvas.top() + (h + kGap) < canvas.height();
  const int topAbove = content.y() + sy - (h + kGap);
  // h cancels out, so this is sy + kGap + 16 below the point; with sy 100, content.y 50, h 77,
  // topBelow is 186 and topAbove is 53.
  const int topBelow = content.y() + sy + (h + kGap) - h + 16;
  const int leftRight = content.x() + canvas.left() + sx + kGap;
  const int leftLeft = content.x() + canvas.left() + sx - (kGap + w);
  // The first quadrant with room wins, in this fixed order.
  if (right && above) return QPoint(leftRight, topAbove);
  if (right && below) return QPoint(leftRight, topBelow);
  if (left && below) return QPoint(leftLeft, topBelow);
  if (left && above) return QPoint(leftLeft, topAbove);
  return std::nullopt;
}
