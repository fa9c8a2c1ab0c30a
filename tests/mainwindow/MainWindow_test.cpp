/*
 * Tests the main window shell: where it opens and where it places its palettes, how the form lays
 * the toolbar, canvas and scroll bars out for each toolbar view and on resize, its part as the
 * canvas host, how minimise and restore hide and show palettes, every branch of the close request
 * with unsaved changes, and the progress window. All cases reach the same MainWindow::instance(),
 * so a size or toolbar view one case leaves behind is what the next one sees. The close cases
 * replace the document writer with a stub and clear it again before they return.
 */
#include <QGuiApplication>
#include <QProgressBar>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/progress.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "platform/ToolbarController.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"

using namespace Global_vars;

namespace {
// The available geometry of the first screen, which the window and palette positions are measured
// from.
QRect Avail() { return QGuiApplication::screens().first()->availableGeometry(); }
}  // namespace

TEST(MainWindowShell, OpenFitsTheScreenAndPlacesThePalettes) {
  MainWindow& w = MainWindow::instance();
  const QRect a = Avail();
  // The window is inset 6 px on each side, 22 at the top and 4 at the bottom: an available area of
  // 1920 x 1040 at (0, 0) gives (6, 22, 1908, 1014).
  EXPECT_EQ(w.geometry(), QRect(a.left() + 6, a.top() + 22, a.width() - 12, a.height() - 26));
  EXPECT_TRUE(w.isVisible());
  // The key-check timer is running from the opening, firing every 50 ms.
  EXPECT_TRUE(w.CheckKeyDown->isActive());
  EXPECT_EQ(w.CheckKeyDown->interval(), 50);
  EXPECT_EQ(LegendWidth, 670) << "legend presets ran";

  parameters* pw = parameters::existing();
  ASSERT_NE(pw, nullptr);
  EXPECT_TRUE(pw->isVisible());
  // The parameters palette sits 50 px in from the screen's right edge and 75 px below the window's
  // top.
  EXPECT_EQ(pw->pos(), QPoint(a.width() - (pw->width() + 50), w.geometry().top() + 75));
  TaskWindow* tw = TaskWindow::existing();
  ASSERT_NE(tw, nullptr);
  EXPECT_FALSE(tw->isVisible());
  // The task window stands below the parameters palette, 130 px plus that palette's height under
  // the window's top, and stays hidden.
  EXPECT_EQ(tw->pos(), QPoint(a.width() - 50 - tw->width(), w.geometry().top() + 130 + pw->height()));
  LegendWindow* lw = LegendWindow::existing();
  ASSERT_NE(lw, nullptr);
  EXPECT_FALSE(lw->isVisible());
  // The legend palette opens hidden, centred across the screen at y 150.
  EXPECT_EQ(lw->pos(), QPoint((a.width() - lw->width()) / 2, 150));
  EXPECT_EQ(WPtop, w.geometry().top() + 95);
  EXPECT_EQ(WPleft, 10);
  EXPECT_EQ(&MainWindow::instance(), &w) << "a second reach brings the same window";
}

// For views 0, 1 and 2 the canvas top is 75, 59 and 39; the canvas ends 15 px short of the form
// width and 16 px short of its height, where the scroll bars sit. With a form 700 high at view 1,
// the canvas is 700 - 16 - 59 = 625 high.
TEST(MainWindowShell, FormLaysTheCanvasUnderTheToolbar) {
  MainWindow& w = MainWindow::instance();
  EXPECT_EQ(w.View->text(), "View: 100%");
  EXPECT_EQ(w.Hint->text(), "Hint:");
  EXPECT_EQ(w.windowTitle(), "Tovrin");
  EXPECT_EQ(w.HorzScrollBar->minimum(), 0);
  EXPECT_EQ(w.HorzScrollBar->singleStep(), 10);
  EXPECT_EQ(w.VertScrollBar->pageStep(), 40);
  const int fw = w.FormWidth(), fh = w.FormHeight();
  struct Case { int view; int canvasTop; };
  // The last row returns to view 0 so later cases see the large toolbar again.
  for (Case c : {Case{0, 75}, Case{1, 59}, Case{2, 39}, Case{0, 75}}) {
    w.Toolbar1->ChangeView(c.view);
    SCOPED_TRACE(c.view);
    EXPECT_EQ(w.ImageView1->geometry(), QRect(0, c.canvasTop, fw - 15, fh - 16 - c.canvasTop));
    EXPECT_EQ(w.VertScrollBar->geometry(), QRect(fw - 15, c.canvasTop, 16, fh - 16 - c.canvasTop));
    EXPECT_EQ(w.HorzScrollBar->geometry(), QRect(0, fh - 16, fw - 15, 16));
  }
  // The locks hold when the window is resized.
  w.resize(900, 600);
  // The layout follows a resize through the event loop, so the case waits up to 30 s for the
  // canvas width to catch up.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.ImageView1->width() == w.FormWidth() - 15; }, 30000));
  EXPECT_EQ(w.ImageView1->width(), w.FormWidth() - 15);
  EXPECT_EQ(w.HorzScrollBar->y(), w.FormHeight() - 16);
  EXPECT_EQ(w.Hint->parentWidget()->width(), w.FormWidth() - 106);
}

TEST(MainWindowShell, HostsItsCanvas) {
  MainWindow& w = MainWindow::instance();
  // The window hosts its own canvas, and the CanvasHost lookups all reach this window and its
  // ImageView1.
  EXPECT_EQ(w.ImageView1->Host(), &w);
  EXPECT_EQ(CanvasHost::existing(), &w);
  EXPECT_EQ(CanvasHost::ExistingCanvas(), w.ImageView1);
  EXPECT_EQ(CanvasHost::ExistingWindow(), &w);
  CanvasHost& host = w;
  host.ShowHint("Latitude: 36:36:00");
  EXPECT_EQ(w.Hint->text(), "Latitude: 36:36:00");
  // ScaleTo sets the global scale factor and updates the View label to the percentage.
  host.ScaleTo(0.5);
  EXPECT_EQ(Global_vars::scale_factor, 0.5);
  EXPECT_EQ(w.View->text(), "View: 50%");
}

// The checked triangle is the large toolbar, 57 px tall with the canvas at 75; unchecked it is the
// medium one, 41 px with the canvas at 59, 18 px lower than the toolbar's height in each state.
TEST(MainWindowShell, DisclosureTriangleSwitchesLargeAndMediumToolbar) {
  MainWindow& w = MainWindow::instance();
  EXPECT_TRUE(w.DisclosureTriangle1->isChecked());
  w.DisclosureTriangle1->click();
  EXPECT_EQ(w.Toolbar1->height(), 41);
  EXPECT_EQ(w.ImageView1->y(), 59);
  w.DisclosureTriangle1->click();
  EXPECT_EQ(w.Toolbar1->height(), 57);
  EXPECT_EQ(w.ImageView1->y(), 75);
}

// With no chart loaded, a resize leaves the scroll range and position exactly as they were set.
TEST(MainWindowShell, ResizingWithoutAChartLeavesTheScrollBars) {
  MainWindow& w = MainWindow::instance();
  ASSERT_TRUE(map.isNull());
  w.HorzScrollBar->setMaximum(77);
  w.HorzScrollBar->setValue(33);
  const int formWidth = w.FormWidth();
  w.resize(w.width() - 100, w.height() - 80);
  // The form has followed the new size (its resize handler has run).
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.FormWidth() != formWidth; }, 30000));
  EXPECT_EQ(w.HorzScrollBar->maximum(), 77);
  EXPECT_EQ(w.HorzScrollBar->value(), 33);
}

// Minimising records in the *_was_open flags which palettes were shown and hides them; restoring
// shows only those recorded. The print-area palette, found by its object name, is closed and not
// restored.
TEST(MainWindowShell, MinimiseHidesShownPalettesAndRestoreBringsThemBack) {
  MainWindow& w = MainWindow::instance();
  WP_was_open = true;
  WPEditor::instance().show();
  TaskWindow::instance().hide();
  ASSERT_TRUE(parameters::existing()->isVisible());
  QWidget print;
  print.setObjectName("PagePrintWindow");
  print.show();

  w.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(PW_was_open);
  EXPECT_FALSE(TW_was_open);
  EXPECT_FALSE(LW_was_open);
  EXPECT_TRUE(WP_was_open);
  EXPECT_FALSE(parameters::existing()->isVisible());
  EXPECT_FALSE(WPEditor::existing()->isVisible());
  EXPECT_FALSE(print.isVisible()) << "the print-area palette closes";

  w.setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(parameters::existing()->isVisible());
  EXPECT_TRUE(WPEditor::existing()->isVisible());
  EXPECT_FALSE(TaskWindow::existing()->isVisible());
  EXPECT_FALSE(LegendWindow::existing()->isVisible());
  EXPECT_FALSE(print.isVisible()) << "restoring does not bring it back";
}

// The close request with unsaved changes, through every answer.
TEST(MainWindowShell, CancelCloseBranches) {
  MainWindow& w = MainWindow::instance();
  struct Case {
    const char* what;
    bool changed;
    QString docFolder;
    // The prompt's buttons are Save as Default, Don't Save as Alternate, and Cancel.
    Ui::Button answer;  // Default = "Save", Alternate = "Don't Save"
    bool written;       // what the writer reports
    bool keepOpen;
    QStringList modes;  // what the writer was asked
    bool changedAfter;
  };
  const Case cases[] = {
      {"no changes: closes without asking", false, "", Ui::Button::Cancel, true, false, {}, false},
      {"Save with a file", true, "/tmp/plan.tvr", Ui::Button::Default, true, false, {"save"}, false},
      {"Save without a file asks where", true, "", Ui::Button::Default, true, false, {"save as"}, false},
      {"Save cancelled or failed keeps the window", true, "", Ui::Button::Default, false, true, {"save as"}, true},
      {"Save failing on a file keeps the window", true, "/tmp/plan.tvr", Ui::Button::Default, false, true, {"save"},
       true},
      {"Don't Save closes", true, "", Ui::Button::Alternate, true, false, {}, true},
      {"Cancel keeps everything", true, "", Ui::Button::Cancel, true, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList modes;
    // The stub records each mode it is asked for and, when it reports success, marks the file
    // unchanged, so Changed() after the close shows whether a write succeeded.
    Tovrin::WriteDocument = [&](const QString& m) {
      modes << m;
      if (c.written) FileUnchanged();
      return c.written;
    };
    // A changed document gets the three-button prompt; an unchanged one closes without asking.
    if (c.changed) MarkUntilSaved();
    else FileUnchanged();
    DocFolderItem = c.docFolder;
    DocFileName = "Soaring Day";
    ScriptedUi ui;
    // The expected prompt text has two spaces before "before".
    if (c.changed) ui.ExpectThreeButton(c.answer, "Do you want to save the changes you made to Soaring Day  before closing?");
    // CancelClose returns true when the window must stay open.
    EXPECT_EQ(w.CancelClose(), c.keepOpen);
    EXPECT_EQ(modes, c.modes);
    EXPECT_EQ(Changed(), c.changedAfter);
  }
  // Clears the stub, whose captures die with this case, so later code cannot call it.
  Tovrin::WriteDocument = nullptr;
}

TEST(MainWindowShell, CancelledCloseKeepsTheWindow) {
  MainWindow& w = MainWindow::instance();
  MarkUntilSaved();
  ScriptedUi ui;
  ui.ExpectThreeButton(Ui::Button::Cancel);
  // close() goes through the same request; Cancel makes it return false, and the window stays
  // shown and still reachable.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(MainWindow::existing(), &w);
  EXPECT_TRUE(Changed());
}

TEST(ProgressWindow, FormAndProtocol) {
  MainWindow& w = MainWindow::instance();
  progress& p = progress::instance();
  // The progress window is visible as soon as instance() creates it.
  EXPECT_TRUE(p.isVisible()) << "created visible";
  EXPECT_EQ(p.windowTitle(), "Updating");
  EXPECT_EQ(p.size(), QSize(300, 69));
  EXPECT_EQ(p.StaticText1->text(), "Building Map...");
  EXPECT_EQ(p.Maximum(), 100);
  EXPECT_EQ(p.Value(), 0);

  p.SetText("Loading New Sectional...");
  // With both minimum and maximum at 0, Qt's bar runs as a busy indicator without a value.
  p.SetMaximum(0);
  EXPECT_EQ(p.ProgressBar1->minimum(), 0);
  EXPECT_EQ(p.ProgressBar1->maximum(), 0) << "indeterminate";
  p.PlaceOverCanvas(w.geometry().top(), w.geometry().left(), w.ImageView1->width());
  // It is centred over the canvas and 200 px below the window's top: with a canvas 1200 wide it
  // sits at left + 600 - 150 = left + 450, half of its 300 px width taken off.
  EXPECT_EQ(p.pos(), QPoint(w.geometry().left() + int(w.ImageView1->width() / 2.0 - 150), w.geometry().top() + 200));
  p.SetMaximum(100);
  p.SetValue(90);
  p.Refresh();
  EXPECT_EQ(p.Value(), 90);
  p.hide();
  // Hiding keeps the instance alive, while close destroys it through the event loop, so the case
  // waits for existing() to turn null before instance() builds a new one from the form.
  EXPECT_EQ(progress::existing(), &p) << "hidden, not closed";
  p.close();
  EXPECT_TRUE(QTest::qWaitFor([] { return progress::existing() == nullptr; }, 30000));
  EXPECT_EQ(progress::instance().StaticText1->text(), "Building Map...") << "a new one from the form";
}
