// The task summary of the demo plan in the real program: the drawn task reaches the list
// through the canvas, and the analysis of its 3-turnpoint course. Set TOVRIN_SCREENSHOT
// to a folder to get the pictures for a look.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "planning/TaskWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

TEST(TaskSummaryScreenshot, DemoPlanAnalysis) {
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);
  ASSERT_TRUE(StartOnScreen());
  Tovrin& app = Tovrin::instance();
  MainWindow& m = MainWindow::instance();
  ScriptedUi ui;
  G::FileUnchanged();
  app.OpenDocument(folder.plan);
  ASSERT_EQ(G::turnpoints.RowCount(), 5);

  app.WindowTaskSummary();
  TaskWindow& w = *TaskWindow::existing();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  m.ImageView1->Refresh(false);  // the task drawn: its legs' figures reach the list
  ASSERT_EQ(w.Tasklist->rowCount(), 5);
  EXPECT_EQ(w.tp->text(), "3");
  EXPECT_NE(w.ED->text(), "0:00");
  EXPECT_TRUE(w.SPD->text().endsWith(" kts"));

  w.sis_tri->setChecked(true);
  EXPECT_EQ(w.height(), 439);
  EXPECT_EQ(w.BadgeNumber, 1);  // the best the course earns is Silver
  EXPECT_EQ(w.PassText->text(), "PASS");
  EXPECT_TRUE(w.resultsfield->toPlainText().startsWith("Silver Distance Task:  \n"));
  ShotOf(w, "summary-best-possible.png");
  ShotOf(m, "main-with-summary.png");

  w.SelectedTask->setCurrentIndex(3);
  EXPECT_EQ(w.PassText->text(), "FAIL");
  EXPECT_TRUE(w.resultsfield->toPlainText().contains("requirment for Gold Distance."));
  ShotOf(w, "summary-gold.png");

  w.SelectedTask->setCurrentIndex(1);
  EXPECT_TRUE(w.passbox->isHidden());
  EXPECT_EQ(w.resultsfield->toPlainText(), "Passed: Silver Distance Badge\n");
  ShotOf(w, "summary-all-possible.png");

  w.sum_tri->setChecked(false);
  w.sis_tri->setChecked(false);
  EXPECT_EQ(w.height(), 35);
  ShotOf(w, "summary-closed.png");
}
