#include <QPointer>

#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "waypoints/WPWindow.h"

// Places, fills and shows the waypoint info window beside chart point (x, y).
void ImageView::ShowWPinfo(int row, int x, int y) {
  WPWindow& w = WPWindow::instance();
  // The content's top left on the screen: the main window's geometry, with the menu bar
  // that lies inside it here.
  const QPoint content = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
  if (const auto at = WPWindow::Placement(QPoint(x, y), QPoint(mXOffset, mYOffset), Global_vars::scale_factor,
                                          geometry(), content, w.size()))
    w.move(*at);
  w.Fill(row);
  w.show();
}

void ImageView::HideWPinfo() {
  if (WPWindow* w = WPWindow::existing()) w->hide();
}
