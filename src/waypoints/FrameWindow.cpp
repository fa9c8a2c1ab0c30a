/*
 * Builds a window-modal dialog over the waypoint editor that shows one sample picture for each
 * frame style, in a column that scrolls vertically, and a press on a sample sets the editor's
 * current frame. Every sample is rendered once, at construction, by Canvas1_Open. It sets
 * editor_.CurrentFrame to each style in turn, asks the editor for its patch, and then restores the
 * saved frame. samples[0] is a hidden template, so sample n stands for frame n - 1. The scrollbar
 * range is the column height minus the panel height, recomputed on every resize, and scrolling
 * moves each sample rather than the panel.
 */
#include "waypoints/FrameWindow.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/Commands.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "waypoints/WPEditor.h"

namespace {
// The width is fixed; the constructor lets the height range from 64 to 32000, and kBelowPanel is
// the strip left under the panel for the close button.
constexpr int kWidth = 298, kHeight = 381;
constexpr int kPanelWidth = 282, kBelowPanel = 32;
constexpr int kSampleHeight = 60;
// Cleared by QPointer itself when the dialog is deleted on close, so existing() then returns
// nullptr.
QPointer<FrameWindow> g_open;

const QImage& Checker4() {
  static const QImage img = QImage(QStringLiteral(":/pickers/checker4.png")).convertToFormat(QImage::Format_RGB32);
  return img;
}
}  // namespace

FrameWindow::WPFCanvas::WPFCanvas(QWidget* panel, FrameWindow* window, int n)
    : GuardedWidget(panel), number(n), window_(window) {
  setFocusPolicy(Qt::ClickFocus);
}

void FrameWindow::WPFCanvas::OnPaint(QPaintEvent*) {
  if (picture.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, picture);
}

void FrameWindow::WPFCanvas::OnMousePress(QMouseEvent* e) {
  e->accept();
  window_->WPFCanvas_MouseDown(number);
}

FrameWindow* FrameWindow::existing() { return g_open.data(); }

FrameWindow* FrameWindow::Show(WPEditor& editor) {
  auto* w = new FrameWindow(editor);
  g_open = w;
  // open() shows the dialog window-modal and returns at once, so the caller does not wait for a
  // choice.
  w->open();
  return w;
}

FrameWindow::FrameWindow(WPEditor& editor) : GuardedWidget(&editor), editor_(editor) {
  setObjectName(QStringLiteral("FrameWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Waypoint Frame Styles"));
  setSizeGripEnabled(false);
  setMinimumSize(kWidth, 64);
  setMaximumSize(kWidth, 32000);
  resize(kWidth, kHeight);

  Canvas1 = new QWidget(this);
  Canvas1->setObjectName(QStringLiteral("Canvas1"));
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setRange(0, 0);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(20);
  BevelButton1 = new QPushButton(QStringLiteral("Close Window"), this);
  BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
  BevelButton1->setAutoDefault(false);
  QFont f = BevelButton1->font();
  f.setPointSize(10);
  BevelButton1->setFont(f);
  // The template of the samples: it never shows one.
  samples.push_back(new WPFCanvas(Canvas1, this, 0));
  samples[0]->setGeometry(228, 30, 30, 24);

  // The signals are connected only after the range is set, so clamping the scrollbar value during
  // construction runs no handler.
  Canvas1_Open();
  Resizing();
  Commands::On(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1_ValueChanged(); });
  Commands::On(BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });
}

void FrameWindow::Canvas1_Open() {
  border = 4;
  // With border 4 each sample is 282 - 8 = 274 pixels wide.
  const int w = kPanelWidth - 2 * border;
  const int saved = editor_.CurrentFrame;
  const QImage& checker = Checker4();
  for (int i = 0; i <= Global_vars::FrameStyleCount; ++i) {
    auto* s = new WPFCanvas(Canvas1, this, int(samples.size()));
    samples.push_back(s);
    // Sample i sits at top i * 64 + 4, so the third sample (i = 2) starts at 132.
    s->setGeometry(border, i * (kSampleHeight + border) + border, w, kSampleHeight);
    QImage pic(w, kSampleHeight, QImage::Format_RGB32);
    pic.fill(Qt::white);
    {
      QPainter p(&pic);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      // The source rectangle is twice the sample's size, so the checker is drawn at half its
      // scale.
      p.drawImage(QRect(0, 0, w, kSampleHeight), checker, QRect(0, 0, 2 * w, 2 * kSampleHeight));
    }
    // The patch follows the editor's CurrentFrame, so the loop switches it for each style and puts
    // the saved value back afterwards.
    editor_.CurrentFrame = i;
    editor_.MakePatch();
    const MaskedPicture& patch = editor_.Patch;
    const int pw = patch.image.width(), ph = patch.image.height();
    // The label box is centred; what falls outside the sample is cut off. An empty patch draws nothing.
    if (pw > 0 && ph > 0) {
      const int x = Numbers::CInt(w / 2.0 - editor_.Tx / 2.0);
      const int y = Numbers::CInt(kSampleHeight / 2.0 - editor_.Ty / 2.0);
      DrawPictureMask(pic, patch.image, patch.mask, 0, 0, pw, ph, x, y, Numbers::CInt(pw / 2.0),
                      Numbers::CInt(ph / 2.0));
    }
    s->picture = pic;
    s->show();
  }
  samples[0]->hide();
  editor_.CurrentFrame = saved;
  SetScrollMaximum();
}

void FrameWindow::SetScrollMaximum() {
  // With FrameStyleCount 9 the column is 10 * 64 + 4 = 644; at the default height the panel is
  // 349, so the maximum is 295.
  const int column = (Global_vars::FrameStyleCount + 1) * (kSampleHeight + border) + border;
  ScrollBar1->setMaximum(std::max(0, column - Canvas1->height()));
}

void FrameWindow::ScrollBar1_ValueChanged() {
  const int v = ScrollBar1->value();
  for (size_t n = 1; n < samples.size(); ++n) {
    WPFCanvas* s = samples[n];
    // This is the same layout as Canvas1_Open with i = n - 1, shifted up by the scroll value: n =
    // 3 at value 20 gives 2 * 64 + 4 - 20 = 112.
    s->move(s->x(), int(n - 1) * (s->height() + border) + border - v);
  }
}

void FrameWindow::Resizing() {
  // Clamped at zero so that a very short dialog gives the panel no negative height.
  const int panel = std::max(0, height() - kBelowPanel);
  Canvas1->setGeometry(0, 0, kPanelWidth, panel);
  ScrollBar1->setGeometry(kPanelWidth, 0, 16, panel);
  BevelButton1->setGeometry(102, height() - 26, 95, 18);
  SetScrollMaximum();
}

void FrameWindow::OnResize(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Resizing();
}

bool FrameWindow::WPFCanvas_MouseDown(int number) {
  // Number 0 is the template, which is hidden and stands for no frame.
  if (number < 1) return false;
  editor_.CurrentFrame = number - 1;
  // The preview shows the new frame even when no change is weighed.
  if (!editor_.ShowWPChange()) editor_.UpdateMiniMap();
  if (size_t(number) < samples.size()) samples[size_t(number)]->setFocus();
  accept();
  return false;
}

// Ends the dialog without accepting; the editor's frame is left as it was.
void FrameWindow::BevelButton1_Action() { reject(); }
