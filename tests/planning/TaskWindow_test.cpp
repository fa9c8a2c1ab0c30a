// The task summary palette: its four layouts, the list it fills, the analysis it runs
// when its Analysis section is open and the PASS/FAIL box, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "planning/TaskAnalysis.h"
#include "planning/TaskWindow.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;

namespace {

// Drives the task summary window singleton offscreen against a chart loaded from a fixture image.
// The tests check its size and control positions for each pair of section toggles, the list and
// totals it builds from the turnpoint table, and the badge analysis that runs once its Analysis
// section opens. SetUp loads the projection and empties the table before each test, SetTask fills
// the table, and the tests then read the window's public widgets and fields directly. kGreen and
// kRed are the background colours the PASS and FAIL box is expected to take.
const QColor kGreen(50, 255, 50), kRed(255, 50, 50);

class TaskSummary : public ::testing::Test {
 protected:
  // The resolution and Bailout are set before the chart loads, so the assertion sees only this
  // load's result; the table is emptied so no task is left over from an earlier test.
  void SetUp() override {
    G::MapRez = 150;
    G::Bailout = false;
    G::Load_Map_Projection(QStringLiteral(TOVRIN_FIXTURES "/Monterey_Bay.jpg"));
    ASSERT_FALSE(G::Bailout);
    G::turnpoints.Clear();
  }
  // Points at chart pixels with the legs (km) that end at them and the field altitudes.
  static void SetTask(const std::vector<QPoint>& at, const std::vector<double>& km, const QString& startAlt = "0",
                      const QString& finishAlt = "0") {
    G::turnpoints.Clear();
    for (size_t i = 0; i < at.size(); ++i) {
      // The first point ends no leg, so it gets 0; later points turn their leg from km into
      // nautical miles, e.g. 60 km / 1.852 ≈ 32.4 nm, and the last column gets nm/50.
      const double nm = i == 0 ? 0 : km[i - 1] / 1.852;
      // Columns as filled here: a 1-based name, an empty second cell, the pixel x and y, altitude
      // "0" in column 4, then the leg in nm and nm/50.
      G::turnpoints.Append({Numbers::Str(int(i + 1)), "", Numbers::Str(at[i].x()), Numbers::Str(at[i].y()), "0",
                            Numbers::Str(nm), Numbers::Str(nm / 50)});
    }
    // Only the first and last rows get field altitudes; with a single point both calls hit row 0
    // and the finish altitude wins.
    G::turnpoints.SetCell(0, 4, startAlt);
    G::turnpoints.SetCell(G::turnpoints.LastIndex(), 4, finishAlt);
  }
  // The PASS/FAIL box's colour is read from the Window role of its palette.
  static QColor BoxColour(TaskWindow& w) { return w.passbox->palette().color(QPalette::Window); }
  // The entry is chosen before the section is checked, so the analysis that opening runs already
  // uses that entry.
  static void OpenAnalysis(TaskWindow& w, int entry) {
    w.SelectedTask->setCurrentIndex(entry);
    w.sis_tri->setChecked(true);
  }
};

}  // namespace

// Walks the four combinations of the Summary and Analysis toggles and checks the window's size and
// where the Analysis section and its header land.
TEST_F(TaskSummary, FourLayoutsMoveTheAnalysisSection) {
  TaskWindow& w = TaskWindow::instance();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Task Summary");
  // Moving the window is expected to record its corner in the globals even before it is first
  // shown.
  w.move(300, 200);
  EXPECT_EQ(G::TWLeft, 300);
  EXPECT_EQ(G::TWTop, 200);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // The corner is taken once the window is on screen, so each resize below can be checked to keep
  // the top-left fixed.
  const QPoint corner = w.pos();

  struct Layout {
    bool summary, analysis;
    int height;
    bool sumShown, sisShown;
    int separator, sisGroupTop;
  };
  // In the order a pilot might click through them; the last one reopens Summary alone.
  const Layout layouts[] = {
      {true, false, 188, true, false, 169, 194}, {true, true, 439, true, true, 169, 194},
      {false, true, 292, false, true, 16, 41},   {false, false, 35, false, false, 16, 41},
      {true, false, 188, true, false, 169, 194},
  };
  // Closing Summary lifts the separator by 153 (169 to 16), the same as the drop in height from
  // 188 to 35; the section's top always sits 25 below the separator.
  for (const Layout& l : layouts) {
    SCOPED_TRACE(testing::Message() << l.summary << l.analysis);
    w.sum_tri->setChecked(l.summary);
    w.sis_tri->setChecked(l.analysis);
    EXPECT_EQ(w.size(), QSize(444, l.height));
    EXPECT_EQ(!w.SumGroup->isHidden(), l.sumShown);
    EXPECT_EQ(!w.SisGroup->isHidden(), l.sisShown);
    EXPECT_EQ(w.Separator1->y(), l.separator);
    EXPECT_EQ(w.sis_tri->y(), l.separator);
    EXPECT_EQ(w.StaticText8->y(), l.separator + 2);
    EXPECT_EQ(w.SisGroup->y(), l.sisGroupTop);
    // The section's controls keep their places in it.
    EXPECT_EQ(w.SelectedTask->mapTo(&w, QPoint(0, 0)), QPoint(203, l.sisGroupTop + 9));
    EXPECT_EQ(w.resultsfield->mapTo(&w, QPoint(0, 0)), QPoint(23, l.sisGroupTop + 69));
    EXPECT_EQ(w.sum_tri->geometry(), QRect(5, -1, 18, 18));
    EXPECT_EQ(w.SumGroup->geometry(), QRect(8, 24, 428, 133));
    EXPECT_EQ(w.pos(), corner);
  }
}

// Two legs of 60 and 90 km make 150 km ≈ 81 nm, and 81 nm at 50 knots is 1.62 h, shown as 1:37;
// the one point between start and finish is counted as one turnpoint.
TEST_F(TaskSummary, ListAndTotalsFollowTheTask) {
  SetTask({{200, 300}, {900, 400}, {1500, 1200}}, {60, 90});
  TaskWindow& w = TaskWindow::instance();
  ASSERT_EQ(w.Tasklist->rowCount(), 3);
  EXPECT_EQ(G::TPCount, 1);
  EXPECT_EQ(w.tp->text(), "1");
  EXPECT_EQ(w.TD->text(), "81 nm");  // 150 km
  EXPECT_EQ(w.ED->text(), "1:37");
  EXPECT_EQ(w.SPD->text(), "50 kts");
  EXPECT_EQ(w.Tasklist->item(1, 1)->text(), "turnpoint # 1");
  EXPECT_EQ(w.Tasklist->item(2, 1)->text(), "Finish Point");
  // Converting the same pixel gives the latitude and longitude the row is expected to show.
  G::XY_To_LatLong(900, 400);
  EXPECT_EQ(w.Tasklist->item(1, 2)->text(), G::DMS(G::Latitude));
  EXPECT_EQ(w.Tasklist->item(1, 3)->text(), G::DMS(G::Longitude));
  // The header text includes its trailing space.
  EXPECT_EQ(w.Tasklist->horizontalHeaderItem(3)->text(), "Long. ");

  // Dropping the finish leaves the 60 km leg alone, 32.4 nm, and the former turnpoint becomes the
  // finish.
  G::turnpoints.RemoveRow(2);
  w.update_tasklist();
  EXPECT_EQ(w.Tasklist->rowCount(), 2);
  EXPECT_EQ(G::TPCount, 0);
  EXPECT_EQ(w.TD->text(), "32.4 nm");
  EXPECT_EQ(w.Tasklist->item(1, 1)->text(), "Finish Point");
}

TEST_F(TaskSummary, BestPossibleStopsAtTheFirstBadgeThatPasses) {
  // A single 620 km leg between two points.
  SetTask({{200, 300}, {1500, 1200}}, {620});
  TaskWindow& w = TaskWindow::instance();
  OpenAnalysis(w, 0);  // opening the section runs the analysis, though the window is hidden
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.BadgeNumber, 3);  // 6, 5 and 4 fail, Diamond passes; the search goes no lower
  EXPECT_TRUE(w.pass);
  // The text shown equals what the analysis builds for entry 3 on the window's own task.
  EXPECT_EQ(w.resultsfield->toPlainText(), TaskAnalysis::BadgeAnalysis(w.Task(), 3).explanation);
  EXPECT_TRUE(w.resultsfield->toPlainText().startsWith("Diamond Distance Task:  \n"));
  EXPECT_FALSE(w.passbox->isHidden());
  EXPECT_EQ(BoxColour(w), kGreen);
  EXPECT_EQ(w.PassText->text(), "PASS");

  // A task that earns nothing: the box turns red instead of keeping the last PASS.
  SetTask({{200, 300}, {300, 300}}, {20});
  // The Analysis section is still open, so refreshing the list runs the analysis again on the 20
  // km task.
  w.update_tasklist();
  EXPECT_FALSE(w.pass);
  EXPECT_EQ(w.resultsfield->toPlainText(), "");
  EXPECT_FALSE(w.passbox->isHidden());
  EXPECT_EQ(BoxColour(w), kRed);
  EXPECT_EQ(w.PassText->text(), "FAIL");
}

TEST_F(TaskSummary, AllPossibleListsThePassesAndHidesTheBox) {
  // One 320 km leg with a start altitude of 800 and a finish altitude of 1000.
  SetTask({{200, 300}, {1500, 1200}}, {320}, "800", "1000");
  TaskWindow& w = TaskWindow::instance();
  OpenAnalysis(w, 3);  // Gold first: the box shows
  ASSERT_FALSE(w.passbox->isHidden());
  // Entry 1 lists every badge the task passes instead of searching for the best, and the box is
  // hidden with no badge number and no pass.
  w.SelectedTask->setCurrentIndex(1);
  EXPECT_EQ(w.resultsfield->toPlainText(), "Passed: Gold Distance Badge\nPassed: Silver Distance Badge\n");
  EXPECT_TRUE(w.passbox->isHidden());
  EXPECT_EQ(w.BadgeNumber, 0);
  EXPECT_FALSE(w.pass);
}

TEST_F(TaskSummary, FailingDiamondGoalShowsTheRedBoxAndWhy) {
  // Out to one point and back to the start, 100 km each way: 200 km against the 300 km that the
  // Diamond Goal needs.
  SetTask({{200, 300}, {900, 900}, {200, 300}}, {100, 100});
  TaskWindow& w = TaskWindow::instance();
  OpenAnalysis(w, 5);
  EXPECT_FALSE(w.pass);
  EXPECT_FALSE(w.passbox->isHidden());
  EXPECT_EQ(BoxColour(w), kRed);
  EXPECT_EQ(w.PassText->text(), "FAIL");
  EXPECT_EQ(w.resultsfield->toPlainText(),
            "Diamond Goal Task:  \nThis course option is: Straight Out and Return (1.4.6.a).  \n\nThe task distance of "
            "200 is not long enough to meet the 300 km requirement for the Diamond Goal.  ");
  // The course of a task too small to have one is said so, not kept from the last task.
  G::turnpoints.Resize(1);
  w.update_tasklist();
  EXPECT_EQ(w.CourseDescript,
            "This course needs a Start point and a Finish point, and so the course does not qualify for badge distance "
            "tasks.  ");
}

// Closing destroys the singleton, so the next instance() builds a fresh window with its default
// toggles, entry and size.
TEST_F(TaskSummary, ClosingDiscardsTheSectionsAndSelection) {
  TaskWindow* first = &TaskWindow::instance();
  OpenAnalysis(*first, 3);
  // Summary is closed and Analysis opened before closing, so the defaults checked below differ
  // from the state that closing discards.
  first->sum_tri->setChecked(false);
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
  first->close();
  EXPECT_EQ(TaskWindow::existing(), nullptr);

  TaskWindow& w = TaskWindow::instance();
  EXPECT_TRUE(w.sum_tri->isChecked());
  EXPECT_FALSE(w.sis_tri->isChecked());
  EXPECT_EQ(w.SelectedTask->currentIndex(), 0);
  EXPECT_EQ(w.SelectedTask->currentText(), "Best Possible");
  EXPECT_TRUE(w.passbox->isHidden());
  EXPECT_TRUE(w.SisGroup->isHidden());
  EXPECT_EQ(w.size(), QSize(444, 188));
  EXPECT_EQ(w.resultsfield->toPlainText(), "");
}

// The task is set after the window exists, so the two rows can only come from the refresh that
// activating the window runs.
TEST_F(TaskSummary, ActivationRefreshesTheList) {
  TaskWindow& w = TaskWindow::instance();
  EXPECT_EQ(w.Tasklist->rowCount(), 0);
  SetTask({{200, 300}, {900, 400}}, {60});
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.Tasklist->rowCount(), 2);
}
