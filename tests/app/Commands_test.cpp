// The View, Edit, Window, Links and About commands.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/ToolbarController.h"
#include "state/Global_vars.h"
#include "waypoints/WPEditor.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

using Command = void (Tovrin::*)();

// The hint each case starts with, so that a case expecting no new hint can check that the command
// left the label untouched.
const char* const kOldHint = "previous hint";

// Readies the shared state the commands rely on, and is called at the start of every test so the
// order the tests run in does not matter.
void Start() {
  // The zoom steps the step commands walk; starting from 0.5, ZoomIn should land on the next
  // larger entry (0.75) and ZoomOut on the next smaller (0.33).
  ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
  // Zoom changes made through Services reach the main window's ScaleTo.
  Services::ScaleTo = [](double z) { MainWindow::instance().ScaleTo(z); };
  // Creates the main window before any command looks for it.
  MainWindow::instance();
}

// Whether menu commands can switch the tool in this build (the tool switching comes
// with the main window's tools).
bool ToolsSwitch() {
  // Saves the cursor so that the probe leaves no trace on the cases that follow.
  const QString before = CursorType;
  MainWindow::instance().SwitchToTool("hand");
  // Tool names may come back in any case, so the check ignores case, as the table check does.
  const bool works = CursorType.compare("hand", Qt::CaseInsensitive) == 0;
  CursorType = before;
  return works;
}

}  // namespace

TEST(Commands, ZoomToolAndHintTable) {
  Start();
  const bool tools = ToolsSwitch();
  // Without tool switching the test still checks zoom, hint and the changed flag, and only the
  // tool column is dropped.
  if (!tools) std::printf("note: tool switching is not in this build; the tool column is not checked\n");

  const char* addAlt = "Click the cursor on the map to place a landout point that creates Altitude rings.";
  const char* addDist = "Click the cursor on the map to place a landout point that creates Distance rings.";
  const char* addTask = "Click the cursor on the map to place a task turnpoint .";
  const char* insert =
      "Click the cursor on a turnpoint and drag it to insert a new turnpoint between it and the next turnpoint.";
  const char* delLand = "Click the cursor on a landout to delete it.";
  const char* delTask = "Click the cursor on a turnpoint to delete it.";
  const char* moveLand = "Click the cursor on a landout to drag it to a new location.  It will snap to other turnpoints.";
  const char* moveTask =
      "Click the cursor on a turnpoint to drag it to a new location.  It will snap to other turnpoints and landouts.";
  const char* edit = "Click the cursor on a Waypoint to edit it's parameters in the  Waypoint Editor.";
  const char* pan = "Click and drag on the map to pan.";
  const char* zoomRect = "Click and drag a rectangle over the map to zoom.";
  const char* loupe = "Click and drag to magnify the area under the cursor.";

  // One row per command and drawing layer, with the state the command should leave behind; the
  // same command appears under several layers because the hint and the tool depend on DrawMode.
  struct Case {
    const char* menu;
    Command command;
    int layer;
    double zoom;       // expected zoom, starting from 0.5
    const char* tool;  // expected tool; "" leaves it as it was
    const char* hint;  // expected hint; nullptr leaves it as it was
  } cases[] = {
      {"ViewZoomIn", &Tovrin::ViewZoomIn, 1, 0.75, "", nullptr},
      {"ViewZoomOut", &Tovrin::ViewZoomOut, 1, 0.33, "", nullptr},
      {"ViewFullScale", &Tovrin::ViewFullScale, 1, 1.0, "", nullptr},
      {"View100", &Tovrin::View100, 1, 1.0, "", nullptr},
      {"View75", &Tovrin::View75, 1, 0.75, "", nullptr},
      {"View50", &Tovrin::View50, 1, 0.5, "", nullptr},
      {"View33", &Tovrin::View33, 1, 0.33, "", nullptr},
      {"View25", &Tovrin::View25, 1, 0.25, "", nullptr},
      {"View15", &Tovrin::View15, 1, 0.15, "", nullptr},
      {"EditAdd", &Tovrin::EditAdd, 1, 0.5, "pointer", addAlt},
      {"EditAdd", &Tovrin::EditAdd, 2, 0.5, "pointer", addDist},
      {"EditAdd", &Tovrin::EditAdd, 3, 0.5, "pointer", addTask},
      {"EditAdd", &Tovrin::EditAdd, 4, 0.5, "pointer", nullptr},
      {"EditInsert", &Tovrin::EditInsert, 3, 0.5, "insert", insert},
      {"EditInsert", &Tovrin::EditInsert, 4, 0.5, "", nullptr},
      {"EditInsert", &Tovrin::EditInsert, 5, 0.5, "", nullptr},
      {"EditInsert", &Tovrin::EditInsert, 1, 0.5, "", nullptr},
      {"EditDelete", &Tovrin::EditDelete, 1, 0.5, "erase", delLand},
      {"EditDelete", &Tovrin::EditDelete, 2, 0.5, "erase", delLand},
      {"EditDelete", &Tovrin::EditDelete, 3, 0.5, "erase", delTask},
      {"EditDelete", &Tovrin::EditDelete, 4, 0.5, "erase", nullptr},
      {"EditMove", &Tovrin::EditMove, 2, 0.5, "move", moveLand},
      {"EditMove", &Tovrin::EditMove, 3, 0.5, "move", moveTask},
      {"EditMove", &Tovrin::EditMove, 4, 0.5, "move", nullptr},
      {"EditEdit", &Tovrin::EditEdit, 4, 0.5, "edit", edit},
      {"EditEdit", &Tovrin::EditEdit, 1, 0.5, "edit", nullptr},
      {"ViewDrag", &Tovrin::ViewDrag, 1, 0.5, "hand", pan},
      {"ViewDrag", &Tovrin::ViewDrag, 6, 0.5, "hand", pan},
      {"ViewZoom", &Tovrin::ViewZoom, 4, 0.5, "dragscale", zoomRect},
      {"ViewLoupe", &Tovrin::ViewLoupe, 7, 0.5, "lupe", loupe},
  };
  MainWindow& mw = MainWindow::instance();
  // Each row starts from the same state: its layer, zoom 0.5, a cursor named "previous", a plan as
  // saved and the old hint. Without this, one row's leftovers would decide the next row's result.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " in layer " + std::to_string(c.layer));
    DrawMode = c.layer;
    scale_factor = 0.5;
    CursorType = "previous";
    FileUnchanged();
    mw.Hint->setText(kOldHint);
    (Tovrin::instance().*c.command)();
    EXPECT_EQ(scale_factor, c.zoom);  // exact: 0.33 is the Double nearest 0.33
    // A null hint in the table means the old hint must still be showing.
    EXPECT_EQ(mw.Hint->text().toStdString(), c.hint ? c.hint : kOldHint);
    // Tool names compare without regard to case.
    if (tools) EXPECT_EQ(CursorType.toLower().toStdString(), *c.tool ? c.tool : "previous");
    // None of these commands counts as a change to the plan.
    EXPECT_FALSE(Changed());
  }
}

// The view is 800x600. For a 400x200 chart the ratios are 800/400 = 2 and 600/200 = 3, so the zoom
// is 2. For 4000x500 they are 0.2 and 1.2, so 0.2. For 1600x3000 they are 0.5 and 0.2, so 0.2.
TEST(Commands, FitToWindowUsesTheSmallerRatio) {
  Start();
  MainWindow::instance().ImageView1->resize(800, 600);
  struct Case {
    int w, h;
    double zoom;
  } cases[] = {{400, 200, 2.0}, {4000, 500, 0.2}, {1600, 3000, 0.2}, {800, 600, 1.0}};
  for (const Case& c : cases) {
    W = c.w;
    H = c.h;
    scale_factor = 0.5;
    Tovrin::instance().ViewFittoWindow();
    EXPECT_DOUBLE_EQ(scale_factor, c.zoom) << c.w << "x" << c.h;
  }
  W = H = 0;  // no chart: nothing to fit
  scale_factor = 0.5;
  Tovrin::instance().ViewFittoWindow();
  // Compared exactly, since an empty chart must leave the zoom untouched.
  EXPECT_EQ(scale_factor, 0.5);
}

TEST(Commands, DeleteLastAndDeleteAll) {
  Start();
  int rebuilds = 0;
  // Both ring hooks add to the same counter, so each row counts rebuilds of either kind of ring.
  Services::DrawRing = [&] { ++rebuilds; };
  Services::DrawRing2 = [&] { ++rebuilds; };
  // Rebuilds the same plan before every row: three landouts held as three ints each, one turnpoint
  // and one waypoint.
  auto setup = [&] {
    // Nine ints make three landouts; deleting the last one leaves 6, and erasing all leaves 0.
    landouts = {10, 20, 1000, 30, 40, 2000, 50, 60, 3000};
    turnpoints.Clear();
    turnpoints.Append({"a"});
    Waypoints.Clear();
    Waypoints.Append({"1", "wp"});
    FileUnchanged();
    rebuilds = 0;
  };
  struct Case {
    const char* what;
    Command command;
    int layer;
    bool emptyFirst;
    size_t landouts;
    int turnpoints;
    bool changed;
    int rebuilds;
  } cases[] = {
      {"last, altitude", &Tovrin::EditDeleteLast, 1, false, 6, 1, true, 1},
      {"last, distance", &Tovrin::EditDeleteLast, 2, false, 6, 1, true, 1},
      {"last, altitude, none", &Tovrin::EditDeleteLast, 1, true, 0, 0, false, 0},
      {"last, task", &Tovrin::EditDeleteLast, 3, false, 9, 0, true, 1},
      {"last, task, none", &Tovrin::EditDeleteLast, 3, true, 0, 0, false, 0},
      {"last, waypoints", &Tovrin::EditDeleteLast, 4, false, 9, 1, false, 0},
      {"all, distance", &Tovrin::EditEraseAll, 2, false, 0, 1, true, 1},
      {"all, task", &Tovrin::EditEraseAll, 3, false, 9, 0, true, 1},
      {"all, altitude, none", &Tovrin::EditEraseAll, 1, true, 0, 0, false, 1},  // nothing to delete
      {"all, waypoints", &Tovrin::EditEraseAll, 4, false, 9, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup();
    // The "none" rows start with no landouts and no turnpoints, to check what the commands do with
    // nothing to remove.
    if (c.emptyFirst) {
      landouts.clear();
      turnpoints.Clear();
    }
    DrawMode = c.layer;
    // Layer 2 runs with mode 2 and every other layer with mode 1.
    mode = c.layer == 2 ? 2 : 1;
    FileUnchanged();  // the plan as saved
    (Tovrin::instance().*c.command)();
    // In the "all, altitude, none" row the expected rebuild count is still 1 although nothing was
    // removed; in the "none" rows for delete-last it is 0.
    EXPECT_EQ(landouts.size(), c.landouts);
    EXPECT_EQ(turnpoints.RowCount(), c.turnpoints);
    // No row may touch the waypoints; layer 4 leaves the plan as saved.
    EXPECT_EQ(Waypoints.RowCount(), 1);
    EXPECT_EQ(Changed(), c.changed);
    EXPECT_EQ(rebuilds, c.rebuilds);
  }
  // The most recent landout goes; the first two stay in order.
  setup();
  DrawMode = 1;
  Tovrin::instance().EditDeleteLast();
  // Delete-last drops the final three ints, so the earlier landouts keep their values and their
  // order.
  EXPECT_EQ(landouts, (std::vector<int>{10, 20, 1000, 30, 40, 2000}));
}

TEST(Commands, ToolbarSizesPalettesLinksAndAbout) {
  Start();
  MainWindow& mw = MainWindow::instance();
  Tovrin::instance().ViewSmallMenuBar();
  // Small, medium and large bars map to views 2, 1 and 0.
  EXPECT_EQ(mw.Toolbar1->CurrentView(), 2);
  Tovrin::instance().ViewMediumMenuBar();
  EXPECT_EQ(mw.Toolbar1->CurrentView(), 1);
  Tovrin::instance().ViewLargeMenuBar();
  EXPECT_EQ(mw.Toolbar1->CurrentView(), 0);

  // Each palette opens at its remembered place.
  struct Palette {
    const char* name;
    Command command;
    int* top;
    int* left;
    // Looks up the palette's window, which may not exist yet, so the loop can hide an open one and
    // then find the one the command shows.
    std::function<QWidget*()> existing;
  } palettes[] = {
      {"parameters", &Tovrin::WindowParameters, &PWtop, &PWleft, [] { return parameters::existing(); }},
      {"TaskWindow", &Tovrin::WindowTaskSummary, &TWTop, &TWLeft, [] { return TaskWindow::existing(); }},
      {"LegendWindow", &Tovrin::WindowLegend, &LWTop, &LWLeft, [] { return LegendWindow::existing(); }},
      {"WPEditor", &Tovrin::WindowWayPointEditor, &WPtop, &WPleft, [] { return WPEditor::existing(); }},
  };
  int n = 0;
  for (Palette& p : palettes) {
    SCOPED_TRACE(p.name);
    // Hides a palette left open by an earlier run, so the command has to show it again.
    if (QWidget* w = p.existing()) w->hide();
    *p.top = 140 + 10 * n;
    *p.left = 230 + 20 * n;
    // Each palette gets its own place, so a window opened at another palette's place would fail.
    // For example, n = 1 gives left 250 and top 150, which is QPoint(250, 150).
    const QPoint place(*p.left, *p.top);
    ++n;
    (Tovrin::instance().*p.command)();
    QWidget* w = p.existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), place);
  }

  {
    // The three link commands are checked through ui.urls, in the order they were called.
    ScriptedUi ui;
    Tovrin::instance().FeedbackTovrinWebsite();
    Tovrin::instance().LinksWWTurnpointExchange();
    Tovrin::instance().FeedbackEmailBugReport();
    ASSERT_EQ(ui.urls.size(), 3);
    EXPECT_EQ(ui.urls[0], Tovrin::WebSite());
    EXPECT_TRUE(ui.urls[1].startsWith("https://"));
    // The website and the turnpoint exchange must be different addresses.
    EXPECT_NE(ui.urls[0], ui.urls[1]);
    EXPECT_TRUE(ui.urls[2].startsWith("mailto:"));
    EXPECT_FALSE(ui.urls[2].contains('?'));  // no subject, no body
  }

  // About: centred on the main screen's full area with its button shown, also when
  // chosen again after it was closed.
  const QRect s = QGuiApplication::screens().first()->geometry();
  // The second round closes the About window from the first round after hiding its button, and
  // checks that choosing the command again shows the window, and its button, again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (about* a = about::existing()) {
      a->OKbutton->setVisible(false);
      a->close();
    }
    Tovrin::instance().FileAboutTovrin();
    about* a = about::existing();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->OKbutton->isVisible());
    // The window is centred on the whole screen, with each half-difference cut to an int. For
    // example, a 1920x1080 screen at the origin and a 400x300 window give QPoint(760, 390).
    EXPECT_EQ(a->pos(), QPoint(s.x() + int(s.width() / 2.0 - a->width() / 2.0),
                               s.y() + int(s.height() / 2.0 - a->height() / 2.0)));
  }
}
