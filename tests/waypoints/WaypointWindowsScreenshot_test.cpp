// The info window beside a waypoint of the demo plan, and the two raw table views.
// Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QTest>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/DemoWindow.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPWindow.h"

using namespace Global_vars;

TEST(WaypointWindowsScreenshot, InfoWindowBesideAWaypointAndTheRawViews) {
  ASSERT_TRUE(OpenDemoPlan(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay_demo.tvr")));
  ASSERT_EQ(Waypoints.RowCount(), 407);
  MainWindow& m = MainWindow::instance();
  int row = -1;
  for (int r = 0; r < Waypoints.RowCount() && row < 0; ++r)
    if (Waypoints.Cell(r, 1) == "3Sisters") row = r;
  ASSERT_GE(row, 0);
  ImageView* canvas = m.ImageView1;
  const int x = Waypoints.Cell(row, 24).toInt(), y = Waypoints.Cell(row, 25).toInt();
  // Scroll the waypoint into the middle of the view.
  Services::SetScrollValues(x - int(canvas->width() / 2 / scale_factor), y - int(canvas->height() / 2 / scale_factor));
  canvas->Refresh(false);
  canvas->ShowWPinfo(row, x, y);
  WPWindow* w = WPWindow::existing();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->WPElevation->text(), "Elev: 2799 ft.");

  // The main window with the info window drawn where it stands on the screen.
  QImage shot = m.grab().toImage();
  const QPoint at = w->pos() - m.geometry().topLeft();
  EXPECT_TRUE(QRect(QPoint(), shot.size()).contains(QRect(at, w->size())));
  {
    QPainter p(&shot);
    p.drawImage(at, w->grab().toImage());
    p.setPen(Qt::red);
    p.drawRect(QRect(at, w->size()).adjusted(-1, -1, 0, 0));
    // The waypoint itself.
    const QPoint wp = canvas->mapTo(&m, QPoint(int((x - canvas->mXOffset) * scale_factor),
                                               int((y - canvas->mYOffset) * scale_factor)));
    p.setPen(QPen(Qt::red, 2));
    p.drawEllipse(wp, 9, 9);
  }
  ShotOf(shot, "info-window.png");

  Tovrin::instance().WindowWaypointsraw();
  ViewWPData* data = ViewWPData::existing();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->RowCount(), 407);
  ShotOf(data->grab().toImage(), "raw-waypoints.png");
  Tovrin::instance().WindowWPStylesRaw();
  ASSERT_NE(ViewWPStyles::existing(), nullptr);
  ShotOf(ViewWPStyles::existing()->grab().toImage(), "raw-styles.png");
}
