// The label preview of the waypoint editor: lines from the form, the patch placed at half size
// about the preview's centre, and the drag that sets the label's angle and distance.
#include <QTest>

#include "WPEditorFixture.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"

using namespace Global_vars;
using namespace wptest;

namespace {
// The worked label: a bold title of six characters over a second line of seven, text size 14,
// distance 30; box 101 x 25. The chart canvas holds the label metrics, as after a drawing pass.
WPEditor& WorkedLabel(int angle, int frame) {
  FormatWPPresets();
  SetLabelMetrics();
  map = QImage();
  QStringList r = Row(1, "Abcdef");
  r[13] = "0";
  r[17] = "1";
  r[6] = "1234";
  r[30] = "30";
  r[31] = QString::number(angle);
  r[33] = QString::number(frame);
  r[34] = "&hFF0000";
  Reset({r});
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  return e;
}
}  // namespace

TEST(WPEditorPreview, PatchAtHalfSizeAboutTheCentre) {
  WPEditor& e = WorkedLabel(90, 1);
  EXPECT_EQ(e.line[1], "Abcdef");
  EXPECT_EQ(e.line[2], "1234 ft");
  EXPECT_EQ(e.WPBoxWidth, 101);
  EXPECT_EQ(e.WPBoxheight, 25);
  EXPECT_EQ(e.WPTextX, 80);
  EXPECT_EQ(e.WPTextY, 0);
  EXPECT_EQ(e.Patch.image.size(), QSize(130, 25));
  EXPECT_EQ(e.WPBoxLeft, 0);
  EXPECT_EQ(e.WPBoxTop, -12);
  ASSERT_EQ(e.MiniMap.size(), QSize(400, 115));
  // Drawn at (200, 51), 65 x 12: the red box's left end, clear of the text, lies at 200 + (Tx - 48) / 2.
  const int x = 200 + (e.Tx - 48) / 2, y = 51 + e.Ty / 2;
  EXPECT_EQ(QColor(e.MiniMap.pixel(x, y)), QColor(255, 0, 0)) << x << "," << y;
  EXPECT_EQ(QColor(e.MiniMap.pixel(200 + 66, y)), QColor(Qt::white));
  EXPECT_EQ(QColor(e.MiniMap.pixel(x, 51 - 2)), QColor(Qt::white));

  WPEditor& f = WorkedLabel(0, 4);
  EXPECT_EQ(f.Patch.image.size(), QSize(101, 54));
  EXPECT_EQ(f.WPBoxLeft, -50);
  EXPECT_EQ(f.WPBoxTop, -54);
  EXPECT_NE(QColor(f.MiniMap.pixel(175 + 2, 30 + 6)), QColor(Qt::white));  // the box's left edge
  EXPECT_EQ(QColor(f.MiniMap.pixel(175 - 2, 30 + 6)), QColor(Qt::white));
}

TEST(WPEditorPreview, DragSetsAngleAndDistance) {
  WPEditor& e = WorkedLabel(90, 1);
  struct Case { int x, y, angle, distance; };
  const Case cases[] = {{240, 57, 90, 29},   {200, 20, 0, 61},     {150, 57, 270, 49},
                        {260, 20, 59, 69},   {120, 100, 242, 109}, {205, 57, 90, -12}};
  for (const Case& c : cases) {
    e.WPBoxWidth = 101;
    e.WPBoxheight = 25;
    e.FindPolar(200, 57, c.x, c.y);
    EXPECT_EQ(e.CurrentAngle, c.angle) << c.x << "," << c.y;
    EXPECT_EQ(e.CurrentWPPad, c.distance) << c.x << "," << c.y;
  }
  // On the centre itself the label keeps its angle.
  e.CurrentAngle = 135;
  e.FindPolar(200, 57, 200, 57);
  EXPECT_EQ(e.CurrentAngle, 135);
  EXPECT_EQ(e.CurrentWPPad, -12);

  // The release enables Save, even where the press began.
  EXPECT_FALSE(e.SaveButton->isEnabled());
  QTest::mousePress(e.WPCanvas, Qt::LeftButton, {}, QPoint(240, 57));
  EXPECT_EQ(e.CurrentAngle, 90);
  EXPECT_FALSE(e.SaveButton->isEnabled());
  QTest::mouseRelease(e.WPCanvas, Qt::LeftButton, {}, QPoint(240, 57));
  EXPECT_TRUE(e.SaveButton->isEnabled());
  EXPECT_TRUE(e.SaveButton->isDefault());
}

TEST(WPEditorPreview, LinesFromTheForm) {
  WPEditor& e = WorkedLabel(45, 4);
  e.CLat->setChecked(true);
  e.WPLat->setText("38:12:34");
  e.WPLong->setText("118:05:07");
  EXPECT_EQ(e.line[3], "Lat: 38:12:34, Long: 118:05:07");
  e.WPLat->setText("38:5:0");
  EXPECT_EQ(e.line[3], "Lat: 38:05:00, Long: 118:05:07");
  e.CType->setChecked(true);
  e.RWHead->setText("12");
  e.RWLen->setText("3000");
  struct Case { int entry; const char* text; };
  for (const Case& c : {Case{2, "Outlanding, rw: 12, 3000"}, Case{6, "MtTop"}, Case{1, "AirfieldGrass"}}) {
    e.PopupWPType->setCurrentIndex(c.entry);
    EXPECT_EQ(e.line[4], c.text);
  }
  e.CElev->setChecked(true);
  e.WPElev->setText("");
  e.CFreq->setChecked(true);
  e.ARPTFreq->setText("123.5");
  EXPECT_EQ(e.line[2], "freq: 123.5");
  e.CDescrip->setChecked(true);
  e.descrip->setText(QString(46, 'd'));
  EXPECT_EQ(e.line[5], QString(42, 'd') + "...");
}

TEST(WPEditorPreview, AHiddenWaypointShowsTheChartAlone) {
  WPEditor& e = WorkedLabel(90, 1);
  map = QImage(2000, 1000, QImage::Format_RGB32);
  map.fill(QColor(10, 20, 30));
  Waypoints.SetCell(0, 26, "0");
  e.CurrentX = 1000;
  e.CurrentY = 500;
  e.UpdateMiniMap();
  for (int y = 0; y < e.MiniMap.height(); y += 7)
    for (int x = 0; x < e.MiniMap.width(); x += 7)
      ASSERT_EQ(QColor(e.MiniMap.pixel(x, y)), QColor(10, 20, 30)) << x << "," << y;
  // Shown: the icon over the chart at the centre.
  Waypoints.SetCell(0, 26, "1");
  e.UpdateMiniMap();
  int icon = 0;
  for (int y = 47; y < 68; ++y)
    for (int x = 190; x < 211; ++x) icon += QColor(e.MiniMap.pixel(x, y)) != QColor(10, 20, 30);
  EXPECT_GT(icon, 10);
  // Beyond the chart's corner the preview is white.
  e.CurrentX = 0;
  e.CurrentY = 0;
  Waypoints.SetCell(0, 26, "0");
  e.UpdateMiniMap();
  EXPECT_EQ(QColor(e.MiniMap.pixel(10, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(e.MiniMap.pixel(390, 110)), QColor(10, 20, 30));
}
