// The frame and icon pickers over the waypoint editor: their layout, the samples and wells they
// draw, and what a press and "Close Window" do to the form.
#include <QScrollBar>
#include <QTest>

#include "WPEditorFixture.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/Numbers.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"

using namespace Global_vars;
using namespace wptest;

namespace {
// The editor with a waypoint in the form: red box, blue text, frame 4.
WPEditor& Editor() {
  // Loads the presets and label metrics the form and its previews draw with, then a one-row table
  // with box colour red (34) and text colour blue (28). Row 0 is then read into the form.
  FormatWPPresets();
  SetLabelMetrics();
  QStringList r = Row(1, "HOLLISTER");
  r[34] = "&hFF0000";
  r[28] = "&h0000FF";
  Reset({r});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(0);
  return e;
}

// The bounding box of the pixels of one colour.
QRect Extent(const QImage& img, QRgb colour) {
  // Grows a union of 1×1 rectangles, so the result is empty when no pixel matches. Alpha is
  // ignored.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

// Opens the picker through the editor's frame button. The non-fatal check lets each caller decide
// whether to stop on nullptr.
FrameWindow* OpenFrames(WPEditor& e) {
  e.BevelButton2->click();
  FrameWindow* f = FrameWindow::existing();
  EXPECT_NE(f, nullptr);
  return f;
}
}  // namespace

TEST(FrameWindow, ColumnOfSamplesAndItsScrollRange) {
  WPEditor& e = Editor();
  struct Case { int count; int height; int maximum; };
  // The scroll maximum is (count + 1) × 64 + 4 − (height − 32), and never below 0. For 10 types at
  // height 381: 704 − 349 + 4 = 359. At height 1000 all 640 pixels of 9 types fit, so it is 0.
  const Case cases[] = {{10, 381, 359}, {9, 381, 295}, {10, 481, 259}, {9, 1000, 0}};
  for (const Case& c : cases) {
    FrameStyleCount = c.count;
    FrameWindow* f = OpenFrames(e);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Waypoint Frame Styles");
    EXPECT_EQ(f->windowModality(), Qt::WindowModal);
    EXPECT_EQ(f->parentWidget(), &e);
    EXPECT_EQ(f->minimumSize(), QSize(298, 64));
    EXPECT_EQ(f->maximumSize(), QSize(298, 32000));
    f->resize(298, c.height);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->Canvas1->height() == c.height - 32; }, 3000))
        << f->Canvas1->height();
    EXPECT_EQ(f->Canvas1->width(), 282);
    EXPECT_EQ(f->ScrollBar1->geometry(), QRect(282, 0, 16, c.height - 32));
    EXPECT_EQ(f->BevelButton1->geometry(), QRect(102, c.height - 26, 95, 18));
    EXPECT_EQ(f->ScrollBar1->pageStep(), 20);
    EXPECT_EQ(f->ScrollBar1->maximum(), c.maximum) << c.count << " " << c.height;
    // samples[0] is hidden; samples[i + 1] shows frame type i, 64 pixels below the one before
    // while the scroll is at 0.
    ASSERT_EQ(int(f->samples.size()), c.count + 2);
    EXPECT_FALSE(f->samples[0]->isVisibleTo(f));
    for (int i = 0; i <= c.count; ++i)
      EXPECT_EQ(f->samples[size_t(i) + 1]->geometry(), QRect(4, i * 64 + 4, 274, 60)) << i;
    if (c.height == 381) {
      // Sample 6 shows its upper 25 pixels; at the maximum the last one ends 4 above the bottom.
      EXPECT_EQ(f->samples[6]->y(), 324);
      f->ScrollBar1->setValue(c.maximum);
      EXPECT_EQ(f->samples.back()->y(), 285);
      EXPECT_EQ(f->samples.back()->geometry().bottom() + 1, 345);
    }
    // Each case closes the picker and waits for it to go, so the next case opens a fresh one with
    // the new count.
    f->BevelButton1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));
  }
}

TEST(FrameWindow, SamplesShowTheFormsLabelInEachFrame) {
  WPEditor& e = Editor();
  FrameStyleCount = 10;
  FrameWindow* f = OpenFrames(e);
  ASSERT_NE(f, nullptr);
  // Drawing the samples changes the current frame; it must be 4 again once the picker is up.
  EXPECT_EQ(e.CurrentFrame, 4);  // given back after the build
  const QRgb red = qRgb(255, 0, 0);
  // Frame 1, a filled box: its centre at the sample's centre.
  const QRect box = Extent(f->samples[2]->picture, red);
  ASSERT_FALSE(box.isEmpty());
  const QPointF centre = QRectF(box).center();
  EXPECT_NEAR(centre.x(), 137, 1);
  EXPECT_NEAR(centre.y(), 30, 1);
  for (int type : {0, 9, 10}) EXPECT_TRUE(Extent(f->samples[size_t(type) + 1]->picture, red).isEmpty()) << type;
  for (int type : {1, 3})  // filled boxes; 2 and 4 are translucent
    EXPECT_FALSE(Extent(f->samples[size_t(type) + 1]->picture, red).isEmpty()) << type;
  // Behind the label, the checker at half size.
  EXPECT_NE(f->samples[1]->picture.pixel(1, 1), f->samples[1]->picture.pixel(9, 1));
  f->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));

  // The form's unsaved colour.
  e.BoxSwatch->SetFillColor(QColor(0, 200, 0));
  f = OpenFrames(e);
  EXPECT_TRUE(Extent(f->samples[2]->picture, red).isEmpty());
  EXPECT_FALSE(Extent(f->samples[2]->picture, qRgb(0, 200, 0)).isEmpty());
  f->reject();
}

TEST(FrameWindow, APressChoosesTheFrameAndCloseChangesNothing) {
  WPEditor& e = Editor();
  FrameStyleCount = 10;
  // The freshly loaded form has nothing to save; each step below compares against this and the
  // first preview.
  ASSERT_FALSE(e.SaveButton->isEnabled());
  const QImage preview = e.MiniMap;

  FrameWindow* f = OpenFrames(e);
  f->BevelButton1->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));
  EXPECT_EQ(e.CurrentFrame, 4);
  EXPECT_FALSE(e.SaveButton->isEnabled());
  EXPECT_EQ(e.MiniMap, preview);

  f = OpenFrames(e);
  f->ScrollBar1->setValue(f->ScrollBar1->maximum());
  // After scrolling to the maximum, samples[10] is type 9. The click closes the picker, sets the
  // frame, enables Save and redraws the preview.
  QTest::mouseClick(f->samples[10], Qt::LeftButton, {}, QPoint(20, 20));  // type 9: text only
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));
  EXPECT_EQ(e.CurrentFrame, 9);
  EXPECT_TRUE(e.SaveButton->isEnabled());  // the change check ran
  EXPECT_NE(e.MiniMap, preview);

  // The current frame pressed again still runs the check: back in step after a reload.
  e.Update_WPRecord(0);
  f = OpenFrames(e);
  // Index 5 is frame type 4, the one the reload restored. Save stays off because the check finds
  // the form equal to the record.
  f->WPFCanvas_MouseDown(5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameWindow::existing() == nullptr; }, 3000));
  EXPECT_EQ(e.CurrentFrame, 4);
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

// With an empty table and no record loaded, every visible sample is still a full 274×60 picture.
TEST(FrameWindow, AnEmptyFormBuildsPlainSamples) {
  FormatWPPresets();
  Reset({});
  WPEditor& e = WPEditor::instance();
  FrameWindow* f = FrameWindow::Show(e);
  ASSERT_EQ(int(f->samples.size()), FrameStyleCount + 2);
  for (size_t i = 1; i < f->samples.size(); ++i) EXPECT_EQ(f->samples[i]->picture.size(), QSize(274, 60));
  f->reject();
}

TEST(IconWindow, GridOfWellsForEveryIcon) {
  WPEditor& e = Editor();
  // Kept whole so each case can cut the table to its first n icons and the end can restore it.
  const auto all = WPIcon;
  struct Case { int n; int height; };
  // The window's height is rows × 52 + 40, with four wells to a row. 25 icons need 7 rows, giving
  // 404; a single icon gives 92.
  const Case cases[] = {{25, 404}, {24, 352}, {5, 144}, {1, 92}};
  for (const Case& c : cases) {
    WPIcon.assign(all.begin(), all.begin() + c.n);
    e.BevelButton1->click();
    IconWindow* w = IconWindow::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Waypoint Icons");
    EXPECT_EQ(w->windowModality(), Qt::WindowModal);
    EXPECT_EQ(w->size(), QSize(227, c.height)) << c.n;
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->BevelButton1->geometry(), QRect(67, c.height - 25, 92, 18));
    ASSERT_EQ(int(w->wells.size()), c.n + 1);
    const int k = c.n - 1;
    // wells[k + 1] holds icon k at column k % 4 and row k / 4, each cell 52 pixels wide.
    EXPECT_EQ(w->wells.back()->geometry(), QRect((k % 4) * 52 + 2, (k / 4) * 52 + 2, 50, 50));
    w->BevelButton1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IconWindow::existing() == nullptr; }, 3000));
  }
  WPIcon = all;
  e.BevelButton1->click();
  IconWindow* w = IconWindow::existing();
  // Icon 24 starts row 6 at column 0: x 2, y 6 × 52 + 2 = 314.
  EXPECT_EQ(w->wells[25]->geometry(), QRect(2, 314, 50, 50));
  w->reject();
}

TEST(IconWindow, WellsShowTheIconCentredOverTheirPieceOfChart) {
  WPEditor& e = Editor();
  auto icon = [](int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::red);
    if (width > 18 && height > 18) img.setPixel(18, 18, qRgb(0, 0, 255));
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    return std::array<QImage, 4>{img, mask, img, mask};
  };
  // A 21×15 icon is centred in the 50-pixel well at (15, 18). An 86×86 one starts at (50 − 86) / 2
  // = −18, so its blue pixel at (18, 18) lands on the well's corner.
  WPIcon = {icon(21, 15), icon(86, 86), WPIcon[0]};
  e.BevelButton1->click();
  IconWindow* w = IconWindow::existing();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Extent(w->wells[1]->picture, qRgb(255, 0, 0)) | Extent(w->wells[1]->picture, qRgb(0, 0, 255)),
            QRect(15, 18, 21, 15));
  const QImage& big = w->wells[2]->picture;
  EXPECT_EQ(big.size(), QSize(50, 50));
  EXPECT_EQ(big.pixel(0, 0), qRgb(0, 0, 255));  // drawn at (-18, -18): only its middle shows
  EXPECT_EQ(Extent(big, qRgb(255, 0, 0)), QRect(0, 0, 50, 50));
  // Away from the icon, the chart scrap under the well.
  const QImage scrap = QImage(":/pickers/MapScrap.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_GE(scrap.width(), 208);
  ASSERT_GE(scrap.height(), 364);
  // Each well shows the scrap at its own grid place. Well 3 (icon 2) lies at x 2 × 52 + 2 = 106, y
  // 2.
  EXPECT_EQ(w->wells[1]->picture.pixel(3, 3), scrap.pixel(2 + 3, 2 + 3));
  EXPECT_EQ(w->wells[3]->picture.pixel(2, 45), scrap.pixel(104 + 2, 2 + 45));
  w->reject();
}

TEST(IconWindow, FocusMarksTheCurrentIconAndAPressChoosesOne) {
  WPEditor& e = Editor();
  // Icon 10 is in wells[11], since wells[0] holds no icon.
  ASSERT_EQ(e.CurrentIcon, 10);
  e.BevelButton1->click();
  IconWindow* w = IconWindow::existing();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->focusWidget(), w->wells[11]);
  w->BevelButton1->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconWindow::existing() == nullptr; }, 3000));
  EXPECT_EQ(e.CurrentIcon, 10);
  EXPECT_FALSE(e.SaveButton->isEnabled());

  // A number outside the table marks no well.
  for (int current : {-1, 25, 30}) {
    e.CurrentIcon = current;
    e.BevelButton1->click();
    w = IconWindow::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->wells.size(), 26u);
    for (auto* well : w->wells) EXPECT_NE(w->focusWidget(), well) << current;
    w->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return IconWindow::existing() == nullptr; }, 3000));
  }

  e.CurrentIcon = 10;
  e.BevelButton1->click();
  w = IconWindow::existing();
  const QImage preview = e.MiniMap;
  // wells[25] is icon 24, a change from 10, so Save turns on and the preview is redrawn.
  QTest::mouseClick(w->wells[25], Qt::LeftButton, {}, QPoint(25, 25));
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconWindow::existing() == nullptr; }, 3000));
  EXPECT_EQ(e.CurrentIcon, 24);
  EXPECT_TRUE(e.SaveButton->isEnabled());
  EXPECT_NE(e.MiniMap, preview);
}
