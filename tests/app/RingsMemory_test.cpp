// Rings whose overlay cannot get its memory: the pilot is told once, the landouts' marks stay on
// the chart, the hint invites no rings, and an export or a print made without the rings says so;
// rings that gave way to a zoom or were refused come back at the recomposition their state lets
// try them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/PictureKit.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"

using namespace Global_vars;
using namespace doctest;

namespace {

// Each landout's mark is on the composition. At 50 %: on its circle and on its cross's arms
// outside it, the ring colour through the ring grey of the kind drawn last, over the chart; at
// other zooms, pixels of the chart changed where the mark lies.
void ExpectMarksOnComposition(const char* when) {
  const bool distance = SameName(LastDrawn, "dist");
  const QColor ring = distance ? dring_color : cring_color;
  const int grey = std::clamp(Numbers::CInt((distance ? dring_trans : cring_trans) * 256.0 / 100.0), 0, 255);
  const double sf = scale_factor;
  ASSERT_EQ(MapScaled.size(), MapBuffer.size());
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    const QPoint at(Numbers::CInt(landouts[i] * sf), Numbers::CInt(landouts[i + 1] * sf));
    int marked = 0;
    if (sf == 0.5) {
      const auto blend = [&](int r, int c) { return (r * (255 - grey) + c * grey) / 255; };
      for (const QPoint d : {QPoint(-12, 0), QPoint(12, 0), QPoint(0, -12), QPoint(0, 12), QPoint(-6, -6),
                             QPoint(6, -6), QPoint(-6, 6), QPoint(6, 6)}) {
        const QRgb chart = MapBuffer.pixel(at + d), shown = MapScaled.pixel(at + d);
        marked += std::abs(qRed(shown) - blend(ring.red(), qRed(chart))) <= 8 &&
                  std::abs(qGreen(shown) - blend(ring.green(), qGreen(chart))) <= 8 &&
                  std::abs(qBlue(shown) - blend(ring.blue(), qBlue(chart))) <= 8;
      }
      EXPECT_GE(marked, 6) << when << ": the mark of landout " << i / 3 << " at " << at.x() << ", " << at.y();
    } else {
      const int r = Numbers::CInt(30 * sf);
      for (int y = at.y() - r; y <= at.y() + r; ++y)
        for (int x = at.x() - r; x <= at.x() + r; ++x) marked += MapScaled.pixel(x, y) != MapBuffer.pixel(x, y);
      EXPECT_GE(marked, r * r) << when << ": the mark of landout " << i / 3 << " at " << at.x() << ", " << at.y();
    }
  }
}

const QString kHint =
    "There is not enough memory to draw the rings: a landout placed on the map shows only its mark.";

// The pilot raises the highest ring: the overlay grows to the whole demo chart, and no fresh
// memory is to be had for it (none is from now on). Told, with the marks on the chart.
void RefuseRings(const char* when) {
  PictureKit::PretendMemoryLimit(0);
  {
    ScriptedUi ui;
    ui.ExpectMessage(QString::fromUtf8("There is not enough memory to draw the rings: their picture would be "
                                       "2094 × 1961 pixels.  The landouts are shown without their rings."));
    RingAlt_Max = 12000;
    RebuildMap();
  }
  ExpectMarksOnComposition(when);
}

}  // namespace

TEST(RingsWithoutMemory, AreToldOnceWithTheMarksDrawnAndAnExportAndAPrintSaySo) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  ASSERT_EQ(mode, 1);
  ASSERT_EQ(scale_factor, 0.5);
  ASSERT_EQ(landouts.size(), 15u);
  ASSERT_FALSE(QMask.isNull());
  // The landouts alone: no turnpoint or waypoint covers their marks.
  turnpoints.Clear();
  Waypoints.Clear();

  const auto refuse = [](const char* when) { RefuseRings(when); };
  refuse("refused");
  // Switching layers draws the rings of the other kind, which cannot be had either, and back:
  // nothing more is said, the marks stay and the hint invites no rings.
  RingDist_max = 50;
  {
    ScriptedUi ui;
    mw.Distance_Button_Action();
    EXPECT_EQ(LastDrawn, "dist");
    ExpectMarksOnComposition("distance layer");
    EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
    mw.Alt_Button_Action();
    EXPECT_EQ(LastDrawn, "alt");
    ExpectMarksOnComposition("altitude layer");
    EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
    mw.add_Button_Action();
    EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
    mw.ImageView1->Refresh(false);
    mw.ScaleTo(0.33);  // a small picture: the kit's own memory is not asked for
    ExpectMarksOnComposition("at 33 %");
    mw.ScaleTo(0.5);
  }

  // The memory is there again, but the overlay stays as it was until the rings are drawn.
  PictureKit::PretendMemoryLimit(std::nullopt);
  QTemporaryDir dir;
  {
    ScriptedUi ui;
    ui.ExpectMessage()  // the zoom the export is made at
        .ExpectSaveFile(dir.filePath("Exported.jpg"))
        .ExpectMessage("There is not enough memory to draw the rings: the map was exported to \"Exported.jpg\" "
                       "without them, with the landouts' marks.");
    Tovrin::instance().FileExport();
  }
  EXPECT_TRUE(QFile::exists(dir.filePath("Exported.jpg")));
  {
    const PdfPrinters printers;
    auto p = Printers::NewPrinter();
    PickLetter18(*p);
    Settings = PageSetupData::fromPrinter(*p).toBytes();
    Printer_Set = true;
    Printers::PageSetupFromSettings();
    PageScale = 1.0;
    PrintAreaLeft = landouts[0] - 200;
    PrintAreaTop = landouts[1] - 200;
    PrintAreaWidth = 400;
    PrintAreaHeight = 400;
    ScriptedUi ui;
    ui.ExpectPrint(true, {1, 0, 0, dir.filePath("Printed.pdf")})
        .ExpectMessage("There is not enough memory to draw the rings: the pages were printed without them, with the "
                       "landouts' marks.");
    Tovrin::instance().FilePrint();
  }
  EXPECT_TRUE(QFile::exists(dir.filePath("Printed.pdf")));
  EXPECT_EQ(scale_factor, 0.5);
  ExpectMarksOnComposition("after the print");

  // Drawn again, the rings are back without a word; refused after that, it is told again.
  {
    ScriptedUi ui;
    RingAlt_Max = 8000;
    RebuildMap();
    mw.Alt_Button_Action();
    EXPECT_EQ(mw.Hint->text().toStdString(),
              "Click the cursor on the map to place a landout point that creates Altitude rings.");
  }
  PictureKit::GiveBackIdleMemory();
  refuse("refused again");
}

// Rings refused and told; then a zoom step with no view at all (neither the step nor the one
// before can be had, and no least step below them): the view's refusal is all that is said, and
// no composition claims to lack the rings. Once a view is had again without room for the rings,
// they are not told again; once there is room, the next step draws them again, without a word,
// and the layer's hint follows them both ways.
TEST(RingsWithoutMemory, AZoomStepWithNoViewAtAllLeavesThemToldOnce) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  turnpoints.Clear();
  Waypoints.Clear();
  ZoomLevel = {1.0, 0.75};
  mw.ScaleTo(0.75);
  RefuseRings("refused at 75 %");
  {
    ScriptedUi ui;
    ui.ExpectMessage(QString::fromUtf8(
        "There is not enough memory to show the map at 100%: its picture would be 2094 × 1961 pixels."));
    Global_vars::enlarge();
  }
  EXPECT_TRUE(MapScaled.isNull()) << "no view at all";
  EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
  mw.add_Button_Action();
  EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
  // Room for the chart (16 MB) and the view at 75 % (10 MB), not for the rings' resampled
  // picture (10 MB) beside them.
  PictureKit::PretendMemoryLimit(32 << 20);
  {
    ScriptedUi ui;
    mw.ScaleTo(0.75);
  }
  EXPECT_EQ(MapScaled.size(), QSize(1570, 1470));
  EXPECT_TRUE(mw.ImageView1->RingsLeftOut());
  ExpectMarksOnComposition("at 75 % again");
  EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
  PictureKit::PretendMemoryLimit(std::nullopt);
  {
    ScriptedUi ui;
    Global_vars::enlarge();
  }
  EXPECT_EQ(MapScaled.size(), QSize(2094, 1961));
  EXPECT_TRUE(RingsOnView.Missing().isEmpty());
  EXPECT_EQ(q.size(), QSize(2094, 1961)) << "the rings drawn again";
  EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
  EXPECT_EQ(mw.Hint->text().toStdString(),
            "Click the cursor on the map to place a landout point that creates Altitude rings.");
  // Given way to the next step, they are told again, and the hint says so again.
  PictureKit::PretendMemoryLimit(0);
  {
    ScriptedUi ui;
    ui.ExpectMessage(QString::fromUtf8("There is not enough memory to draw the rings: their picture would be "
                                       "2094 × 1961 pixels.  The landouts are shown without their rings."));
    mw.ScaleTo(0.75);
  }
  EXPECT_EQ(MapScaled.size(), QSize(1570, 1470));
  EXPECT_EQ(RingsOnView.Missing(), QSize(2094, 1961));
  EXPECT_EQ(mw.Hint->text().toStdString(), kHint.toStdString());
}

// Rings over part of the demo chart at 50 %; Zoom to 100 % finds no room for its view with them nor
// without them, and the view stays at 50 %: the rings, which gave way in vain, are drawn again
// beside it, and only the zoom's refusal is said.
TEST(RingsWithoutMemory, ThatGaveWayInVainToAZoomStepAreDrawnAgainBesideTheViewKept) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  ASSERT_EQ(scale_factor, 0.5);
  turnpoints.Clear();
  Waypoints.Clear();
  landouts = {1047, 980, 120};
  RingAlt_Max = 7000;
  RebuildMap();
  const QSize box = q.size();
  ASSERT_GT(q.sizeInBytes(), 4 << 20);
  ASSERT_LT(q.sizeInBytes(), 10 << 20);
  ASSERT_FALSE(mw.ImageView1->RingsLeftOut());
  // Big pictures may hold no more than the chart and the view at 100 % less 2 MB.
  PictureKit::GiveBackIdleMemory();
  PictureKit::PretendMemoryLimit(map.sizeInBytes() + qsizetype(2094) * 1961 * 4 - (2 << 20));
  {
    ScriptedUi ui;
    ui.ExpectMessage(QString::fromUtf8("There is not enough memory to show the map at 100%: its picture would be "
                                       "2094 × 1961 pixels.  The view stays at 50%."));
    mw.ScaleTo(1.0);
  }
  EXPECT_EQ(scale_factor, 0.5);
  EXPECT_EQ(MapScaled.size(), QSize(1047, 980));
  EXPECT_EQ(q.size(), box) << "the rings drawn again";
  EXPECT_TRUE(RingsOnView.Missing().isEmpty());
  EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
}

// The rings' state through the ways a pilot meets, on the demo plan with rings over the whole
// chart and room for big pictures (40 MB) that holds the chart, the rings and the view at 50 %,
// and at 75 % or 100 % the view without the rings only: Zoom to 100 % lets them give way, said once, the
// hint following; a redraw there tries them again without a word; Zoom Out to 75 % still finds
// no room for them, 50 % draws them again, without a word, and the hint follows back; Zoom to
// 100 % again lets them give way and says so again.
TEST(RingsWithoutMemory, GiveWayToAZoomComeBackAtTheZoomOutWhereTheyFitAndAreToldAgainOnlyAfter) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  turnpoints.Clear();
  Waypoints.Clear();
  RingAlt_Max = 12000;
  RebuildMap();
  ASSERT_EQ(q.size(), QSize(2094, 1961));
  ASSERT_EQ(scale_factor, 0.5);
  mw.add_Button_Action();
  const QString invite = "Click the cursor on the map to place a landout point that creates Altitude rings.";
  ASSERT_EQ(mw.Hint->text(), invite);
  const QString gaveWay = QString::fromUtf8(
      "There is not enough memory to draw the rings: their picture would be 2094 × 1961 pixels.  The landouts are "
      "shown without their rings.");
  PictureKit::GiveBackIdleMemory();
  PictureKit::PretendMemoryLimit(40 << 20);
  const struct {
    const char* what;
    std::function<void()> step;
    double zoom;
    bool rings;
    bool said;
  } steps[] = {
      {"Zoom to 100 %", [&] { mw.ScaleTo(1.0); }, 1.0, false, true},
      {"a redraw at 100 %",
       [&] {
         Graphics_Changed = true;
         mw.ImageView1->Refresh(false);
       },
       1.0, false, false},
      {"Zoom Out to 75 %", [] { Global_vars::reduce(); }, 0.75, false, false},
      {"Zoom Out to 50 %", [] { Global_vars::reduce(); }, 0.5, true, false},
      {"Zoom to 100 % again", [&] { mw.ScaleTo(1.0); }, 1.0, false, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    {
      ScriptedUi ui;
      if (s.said) ui.ExpectMessage(gaveWay);
      s.step();
    }
    EXPECT_EQ(scale_factor, s.zoom);
    EXPECT_EQ(MapScaled.size(), QSize(Numbers::CInt(2094 * s.zoom), Numbers::CInt(1961 * s.zoom)));
    EXPECT_EQ(q.size(), s.rings ? QSize(2094, 1961) : QSize(20, 20));
    EXPECT_EQ(RingsOnView.LeftOut(), !s.rings);
    EXPECT_EQ(mw.ImageView1->RingsLeftOut(), !s.rings);
    if (!s.rings) ExpectMarksOnComposition(s.what);
    EXPECT_EQ(mw.Hint->text(), s.rings ? invite : kHint);
  }
}

// A ring drawing refused is not tried again by the recomposition right after it, even where their
// memory is there by then (here the drawing's own refresh held back): that one shows the marks and
// says so once; the next draws them.
TEST(RingsWithoutMemory, ARefusedDrawingIsNotTriedAgainByTheRecompositionRightAfterIt) {
  DemoPlanFolder folder;
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  MainWindow& mw = MainWindow::instance();
  turnpoints.Clear();
  Waypoints.Clear();
  PictureKit::PretendMemoryLimit(0);
  supress = true;
  RingAlt_Max = 12000;
  mw.ImageView1->DrawRing();
  supress = false;
  ASSERT_EQ(RingsOnView.Overlay(), RingState::Out::Refused);
  PictureKit::PretendMemoryLimit(std::nullopt);
  {
    ScriptedUi ui;
    ui.ExpectMessage(QString::fromUtf8("There is not enough memory to draw the rings: their picture would be "
                                       "2094 × 1961 pixels.  The landouts are shown without their rings."));
    Graphics_Changed = true;
    mw.ImageView1->Refresh(false);
  }
  EXPECT_TRUE(mw.ImageView1->RingsLeftOut());
  ExpectMarksOnComposition("right after");
  {
    ScriptedUi ui;
    Graphics_Changed = true;
    mw.ImageView1->Refresh(false);
  }
  EXPECT_EQ(q.size(), QSize(2094, 1961)) << "drawn by the next recomposition";
  EXPECT_FALSE(mw.ImageView1->RingsLeftOut());
}
