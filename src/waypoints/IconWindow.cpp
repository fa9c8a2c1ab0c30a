/*
 * Builds a window-modal dialog over the waypoint editor with one 50-pixel well for each waypoint
 * icon, four to a row on a 52-pixel pitch. Each well's picture is the matching piece of a chart
 * scrap, with the icon drawn over it through its mask and centred on the well. Open sizes the
 * dialog from the number of rows, builds the wells and gives the focus to the well of the editor's
 * current icon, and a focused well draws a highlight ring. Pressing well n sets the editor's icon
 * to n - 1, refreshes the preview and accepts. wells[0] is a hidden template that cannot take the
 * focus.
 */
#include "waypoints/IconWindow.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/Commands.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "waypoints/WPEditor.h"

namespace {
// The pitch is the well plus a 2-pixel gap.
constexpr int kWidth = 227, kWell = 50, kPitch = 52;
QPointer<IconWindow> g_open;

const QImage& MapScrap() {
  static const QImage img = QImage(QStringLiteral(":/pickers/MapScrap.png")).convertToFormat(QImage::Format_RGB32);
  return img;
}
}  // namespace

IconWindow::iconwell::iconwell(IconWindow* window, int n) : GuardedWidget(window), number(n), window_(window) {
  // StrongFocus lets a well take the focus by click and by tab.
  setFocusPolicy(Qt::StrongFocus);
}

void IconWindow::iconwell::OnPaint(QPaintEvent*) {
  QPainter p(this);
  if (!picture.isNull()) p.drawImage(0, 0, picture);
  if (hasFocus()) {
    QColor ring = palette().color(QPalette::Highlight);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by one pixel so that the 2-pixel pen stays inside the well.
    p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
  }
}

void IconWindow::iconwell::OnMousePress(QMouseEvent* e) {
  e->accept();
  window_->iconwell_MouseDown(number);
}

void IconWindow::iconwell::OnFocusIn(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Repaints so the ring appears or disappears with the focus.
  update();
}

void IconWindow::iconwell::OnFocusOut(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

IconWindow* IconWindow::existing() { return g_open.data(); }

IconWindow* IconWindow::Show(WPEditor& editor) {
  auto* w = new IconWindow(editor);
  g_open = w;
  w->open();
  return w;
}

IconWindow::IconWindow(WPEditor& editor) : QDialog(&editor), editor_(editor) {
  setObjectName(QStringLiteral("IconWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Waypoint Icons"));
  setSizeGripEnabled(false);
  wells.push_back(new iconwell(this, 0));
  wells[0]->setGeometry(239, 14, kWell, kWell);  // the template, beyond the right edge
  wells[0]->setFocusPolicy(Qt::NoFocus);
  wells[0]->hide();
  BevelButton1 = new QPushButton(QStringLiteral("Close Window"), this);
  BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
  BevelButton1->setAutoDefault(false);
  QFont f = BevelButton1->font();
  f.setPointSize(10);
  BevelButton1->setFont(f);
  Commands::On(BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });
  Open();
}

void IconWindow::Open() {
  const int n = int(Global_vars::WPIcon.size());
  int rows = n / 4;
  // Rounds the row count up: 10 icons give 10 / 4 = 2, and since 2 < 2.5 that becomes 3 rows, a
  // height of 3 * 52 + 40 = 196.
  if (rows < n / 4.0) ++rows;
  setFixedSize(kWidth, rows * kPitch + 40);
  BevelButton1->setGeometry(67, rows * kPitch + 15, 92, 18);

  const QImage& scrap = MapScrap();
  for (int k = 0; k < n; ++k) {
    // Icon 5 lands at column 1, row 1, so left = top = 54; the scrap piece comes from the same
    // place, so the wells tile the scrap.
    const int left = (k % 4) * kPitch + 2, top = (k / 4) * kPitch + 2;
    // A new image for each well, so each well keeps its own picture.
    bak = QImage(kWell, kWell, QImage::Format_RGB32);
    bak.fill(Qt::white);
    {
      QPainter p(&bak);
      p.drawImage(QPoint(0, 0), scrap, QRect(left, top, kWell, kWell));
    }
    const QImage& icon = Global_vars::WPIcon[size_t(k)][0];
    const QImage& mask = Global_vars::WPIcon[size_t(k)][1];
    const int w = icon.width(), h = icon.height();
    DrawPictureMask(bak, icon, mask, 0, 0, w, h, 25 - Numbers::CInt(w / 2.0), 25 - Numbers::CInt(h / 2.0), w, h);
    // Numbered k + 1, because slot 0 holds the template.
    auto* well = new iconwell(this, k + 1);
    well->picture = bak;
    well->setGeometry(left, top, kWell, kWell);
    wells.push_back(well);
  }
  // An icon number outside the table marks no well.
  const int current = editor_.CurrentIcon;
  if (current >= 0 && current < n) wells[size_t(current) + 1]->setFocus();
}

bool IconWindow::iconwell_MouseDown(int number) {
  if (number < 1) return false;
  editor_.CurrentIcon = number - 1;
  // The preview shows the new icon even when no change is weighed.
  if (!editor_.ShowWPChange()) editor_.UpdateMiniMap();
  wells[size_t(number)]->setFocus();
  accept();
  return false;
}

void IconWindow::BevelButton1_Action() { reject(); }
