// The demo plan with a page setup and a 2 x 2 print area shown through Set Print Area, in
// the real main window, then printed through Qt's print dialog. Set TOVRIN_SCREENSHOT to a folder to get the pictures for a look.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>
#include <QPainter>
#include <QPrinter>
#include <QTest>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "printing/PagePrintWindow.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// The real program on a copy of the demo plan, at 50 %, in a 1200 x 900 main window at 0, 0.
bool OpenDemoPlanAtHalf(const doctest::DemoPlanFolder& dir) {
  if (!dir.copied || !StartOnScreen()) return false;
  MainWindow& m = MainWindow::instance();
  m.move(0, 0);
  ScriptedUi ui;
  if (!G::OpenFile(dir.plan)) return false;
  m.ScaleTo(0.5);
  return true;
}

// A 2 x 2 area at 10 % overlap, with headers and arrows, and a print scale of 200 %.
void TwoByTwoArea() {
  G::PageScale = 2.0;
  G::TileOverlap = 10;
  G::TileHeader = G::TileArrows = true;
  G::PrintAreaLeft = 420;
  G::PrintAreaTop = 250;
  G::PrintAreaWidth = 1140;
  G::PrintAreaHeight = 1440;
}

}  // namespace

TEST(PrintAreaScreenshot, DemoPlanWithATwoByTwoArea) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(OpenDemoPlanAtHalf(dir));
  MainWindow& m = MainWindow::instance();
  ScriptedUi ui;

  // Page Setup: Letter with 18-point margins on the 72-dpi PDF printer.
  PdfPrinters printers;
  ui.ExpectPageSetup(true, [](QPrinter& p) {
    PickLetter18(p);
    QPageSetupDialog dialog(&p);
    dialog.show();
    if (QTest::qWaitForWindowExposed(&dialog)) ShotOf(dialog.grab().toImage(), "page-setup.png");
  });
  Tovrin::instance().FilePageSetup();
  EXPECT_EQ(m.Hint->text(), "Page width: 576  horiz rezolution: 72");

  // A 2 x 2 area at 10 % overlap and a print scale of 200 %: pages of 600 x 750 chart pixels.
  TwoByTwoArea();
  Tovrin::instance().FileSetPrintArea();
  PagePrintWindow* w = PagePrintWindow::existing();
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(w->EditFieldScale->text(), "200");

  // The screen as the pilot sees it: the main window with the palette over it at 100, 100.
  QImage screen(1300, 1000, QImage::Format_RGB32);
  screen.fill(QColor(90, 90, 100));
  {
    QPainter p(&screen);
    p.drawPixmap(m.frameGeometry().topLeft(), m.grab());
    p.drawPixmap(w->pos(), w->grab());
  }
  ShotOf(screen, "print-area.png");

  // The preview is there: the outline's top-left corner in the preview's blue.
  const QImage canvas = m.ImageView1->grab().toImage();
  const QPoint corner((420 - G::dX) / 2, (250 - G::dY) / 2);
  EXPECT_EQ(canvas.pixel(corner), qRgb(0, 0, 255));
}

// The demo plan printed through Qt's own print dialog to a PDF: a 2 x 2 grid with headers and
// arrows. With TOVRIN_SCREENSHOT set, the dialog and the first and last pages are kept for a look.
TEST(PrintAreaScreenshot, DemoPlanPrintedThroughThePrintDialog) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(OpenDemoPlanAtHalf(dir));
  const QString pdf = dir.Path("demo.pdf");
  // Letter with 18-point margins at 72 dpi, to a PDF file the dialog opens on.
  PdfPrinters printers(pdf);
  {
    ScriptedUi ui;
    ui.ExpectPageSetup(true, PickLetter18);
    Tovrin::instance().FilePageSetup();
  }
  TwoByTwoArea();

  // The real dialog: looked at, then accepted as it stands.
  Ui::Install(nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    ShotOf(d->grab().toImage(), "print-dialog.png");
    d->accept();
  });
  Tovrin::instance().FilePrint();
  EXPECT_TRUE(seen) << "the print dialog came up";
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_DOUBLE_EQ(G::scale_factor, 0.5);

  QProcess render;
  render.start("pdftoppm", {"-r", "72", "-png", pdf, dir.Path("print-page")});
  ASSERT_TRUE(render.waitForFinished(60000));
  for (int n : {1, 4}) {
    const QImage page(dir.Path(QStringLiteral("print-page-%1.png").arg(n)));
    ASSERT_EQ(page.size(), QSize(612, 792)) << n;
    ShotOf(page, QStringLiteral("print-page-%1.png").arg(n));
  }
  EXPECT_FALSE(QFile::exists(dir.Path("print-page-5.png")));
}
