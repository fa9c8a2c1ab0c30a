/*
 * Google tests that start the application with Tovrin::instance().Open() and then read the shared
 * Global_vars state, the main window, the splash box, the menu bar and the Services hooks. They
 * cover the start values and presets, the placeholder chart, and how the splash closes by its
 * timer or by a key, including while a message is up. They also cover the reset by InitializeApp,
 * the unsaved-changes question when a document is handed over, the three file types, and the hooks
 * and canvas layers that InstallServices puts in place. Most tests call Open first, since the
 * windows and globals they check are set up there.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "state/TvrTypes.h"
#include "canvas/CanvasLayers.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

TEST(StartUp, GivesStartValuesAndPresets) {
  // What start-up must not touch keeps its start value.
  FileUnchanged();
  DrawMode = 1;
  Tovrin::instance().Open();
  MainWindow& w = *MainWindow::existing();

  struct Check {
    const char* what;
    bool ok;
  };
  // The table is evaluated once, right after Open, and each entry pairs a label with its
  // condition. Pixels per NM is derived as 150 × 0.1435 = 21.525 and compared within 1e-9, because
  // the floating-point product need not equal the literal exactly.
  const Check checks[] = {
      {"MapRez 150", MapRez == 150},
      {"InchesPerNM 0.1435", InchesPerNM == 0.1435},
      {"pixels per NM 21.525", std::abs(MapRez * InchesPerNM - 21.525) < 1e-9},
      {"ZoomLevel", ZoomLevel == std::vector<double>{1.0, 0.75, 0.5, 0.33, 0.25, 0.15}},
      {"TPFlag -1", TPFlag == -1},
      {"LFlag -1", LFlag == -1},
      {"PW_was_open", PW_was_open},
      {"TW_was_open", !TW_was_open},
      {"LW_was_open", !LW_was_open},
      {"WP_was_open", !WP_was_open},
      {"W canvas width", W == w.ImageView1->width() && W > 0},
      {"H canvas height", H == w.ImageView1->height() && H > 0},
      {"q 20x20", q.size() == QSize(20, 20) && q.depth() == 32},
      {"map W x H", map.size() == QSize(W, H) && map.depth() == 32},
      {"Scale_Changed", Scale_Changed},
      {"zoom 1.0", scale_factor == 1.0},
      {"layer altitude rings", DrawMode == 1 && mode == 1},
      {"document unchanged", !Changed()},
      {"glide_ratio 35", glide_ratio == 35},
      {"airspeed 50", airspeed == 50},
      {"CruiseSpeed 70", CruiseSpeed == 70},
      {"CircleRatio 0.2", CircleRatio == 0.2},
      {"arrival_alt 1500", arrival_alt == 1500},
      {"wind 0 from 0", wind_vel == 0 && wind_dir == 0},
      {"cring", cring_color == QColor(200, 60, 60) && cring_thick == 6 && cring_trans == 50},
      {"altitude range", RingAlt_Max == 8000 && RingAlt_Min == 3000},
      {"dring", dring_trans == 30 && dring_thick == 7 && RingDist_max == 35 && RingDist_Min == 5},
      {"task look", TPColor == QColor(20, 20, 225) && TPLine_thick == 6 && Show_Leg_label},
      {"legend presets", LegendWidth == 670 && LegendHeight == 396 && !LegendOn},
      {"loupe 200", Lupe.image.size() == QSize(200, 200)},
      {"nothing to scroll", w.HorzScrollBar->maximum() == 0 && w.VertScrollBar->maximum() == 0},
      {"zoom read-out", w.View->text() == "View: 100%"},
      {"scroll bars bound", w.ImageView1->HorzScrollbar == w.HorzScrollBar &&
                                w.ImageView1->VertScrollbar == w.VertScrollBar},
      {"hooks installed", Services::DrawRing && Services::DrawRing2 && Services::RefreshCanvas &&
                              Services::ScaleTo && Services::TaskWindowVisible && Services::HideTaskWindow &&
                              Services::UpdateTaskList && Services::TaskSummaryOpen &&
                              Services::RefreshTaskWindow},
  };
  // EXPECT rather than ASSERT, so every failing entry is reported by its label instead of stopping
  // at the first.
  for (const Check& c : checks) EXPECT_TRUE(c.ok) << c.what;

  MenuBar1* bar = Tovrin::instance().menuBar();
  const std::pair<const char*, const char*> texts[] = {
      {"EditAdd", "Add Altitude Ring"},           {"EditDelete", "Delete Altitude Ring"},
      {"EditMove", "Move Altitude Ring"},         {"EditDeleteLast", "Delete Last Altitude Ring"},
      {"EditEraseAll", "Delete All Altitude Rings"}, {"EditInsert", "Insert"},
      {"EditEdit", "Edit"},
  };
  // Each menu item is looked up by its name, and its text must match exactly.
  for (const auto& [name, text] : texts) EXPECT_EQ(bar->Item(name)->text(), text);

  // Save stays disabled: nothing has marked the plan changed.
  emit bar->Item("FileMenu")->menu()->aboutToShow();
  EXPECT_FALSE(bar->Item("FileSave")->isEnabled());
  // The parameters window must both exist and be visible after Open, in line with the PW_was_open
  // check above.
  EXPECT_TRUE(parameters::existing() && parameters::existing()->isVisible());
}

TEST(StartUp, PlaceholderChartIsTheLogoOnBlank) {
  Tovrin::instance().Open();
  const QImage logo(":/logo_20.png");
  ASSERT_FALSE(logo.isNull());
  ASSERT_GE(W, logo.width());
  ASSERT_GE(H, logo.height());
  // Centring truncates toward zero: with W = 800 and a logo 200 wide, x0 = int(400 − 100) = 300.
  const int x0 = int(W / 2.0 - logo.width() / 2.0);
  const int y0 = int(H / 2.0 - logo.height() / 2.0);
  // Opaque logo pixels land where the logo is centred; the rest is blank white.
  for (QPoint p : {QPoint(logo.width() / 2, 20), QPoint(20, logo.height() / 2), QPoint(logo.width() - 12, 90)}) {
    // Only fully opaque logo pixels are sampled, so no blending with the white ground can alter
    // the colour being compared.
    ASSERT_EQ(qAlpha(logo.pixel(p)), 255);
    // Masking with 0xffffff compares the RGB channels only and ignores alpha.
    EXPECT_EQ(map.pixel(p + QPoint(x0, y0)) & 0xffffff, logo.pixel(p) & 0xffffff);
  }
  // The two canvas corners and points two pixels left of and above the logo's box must stay pure
  // white.
  for (QPoint p : {QPoint(0, 0), QPoint(W - 1, H - 1), QPoint(x0 - 2, y0 + 20), QPoint(x0 + 20, y0 - 2)})
    EXPECT_EQ(map.pixel(p) & 0xffffff, 0xffffffu);
}

TEST(StartUp, SplashClosesByItsTimer) {
  QElapsedTimer since;  // started before the splash's timer, so never later than it
  since.start();
  Tovrin::instance().Open();
  about* splash = about::existing();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_TRUE(splash->OKbutton->isVisible());
  EXPECT_EQ(splash->y(), 150);
  EXPECT_TRUE(splash->closeabouttimer->isActive());
  EXPECT_TRUE(splash->closeabouttimer->isSingleShot());
  // A single-shot 6000 ms precise timer is the only thing expected to close the splash in this
  // test.
  EXPECT_EQ(splash->closeabouttimer->interval(), 6000);
  EXPECT_EQ(splash->closeabouttimer->timerType(), Qt::PreciseTimer);
  // Waits for the close itself, however busy the machine is, and measured from before opening:
  // a slow start-up cannot make it look early.
  ASSERT_TRUE(QTest::qWaitFor([] { return about::existing() == nullptr; }, 60000));
  // The wait above already ensured the splash closed, and this checks that it took at least the
  // timer's 6000 ms.
  EXPECT_GE(since.elapsed(), 6000) << "closed too early";
}

// A document handed over at launch that cannot be read: its message comes up over the splash,
// which is the active window then, and the splash closes on its own timer while the message is
// up. The message is no child of the splash, which deletes itself as it closes: a message box it
// owned would be freed under the message's own loop, and freed again as that loop returns.
TEST(StartUp, AMessageOverTheSplashStaysAsTheSplashClosesOnItsTimer) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Tovrin::instance().Open();
  // The QPointer turns null when the splash deletes itself, which is how the handler below detects
  // that the splash is gone.
  const QPointer<about> splash = about::existing();
  ASSERT_FALSE(splash.isNull());
  // Held until the message comes: a busy machine may take six seconds to get there.
  splash->closeabouttimer->stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == splash; }, 30000))
      << "a dialog opens over the active window: the splash";
  splash->closeabouttimer->start(300);  // its own timer, sooner than six seconds
  struct Seen {
    QString text;
    bool overNoWindow = false;
    bool splashGone = false;
  } seen;
  QTimer answer;
  QElapsedTimer up;
  // The handler polls every 20 ms for an active modal message box and records its text and parent
  // and whether the splash is gone. It accepts the box only after the splash has gone, or after 30
  // s as a fallback, so the box stays up while the splash's timer fires.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The 30 s fallback is counted from the first poll that sees the box.
    if (!up.isValid()) up.start();
    seen.text = box->text();
    seen.overNoWindow = box->parentWidget() == nullptr;
    seen.splashGone = splash.isNull();
    if (seen.splashGone || up.elapsed() > 30000) box->accept();
  });
  answer.start(20);
  Ui::Install(nullptr);  // the real message box
  // The expectations below read the values recorded by the handler after OpenDocument returns,
  // which happens once the box's loop has run the answer timer and the box has been accepted.
  Tovrin::instance().OpenDocument(folder.filePath("Missing.tvr"));
  EXPECT_EQ(seen.text, QStringLiteral("The document \u201CMissing.tvr\u201D cannot be read."));
  EXPECT_TRUE(seen.overNoWindow) << "the message is a child of a window";
  EXPECT_TRUE(seen.splashGone) << "the splash closed while the message was up";
  EXPECT_TRUE(splash.isNull());
}

TEST(StartUp, SplashOkClosesAtOnce) {
  Tovrin::instance().Open();
  ASSERT_NE(about::existing(), nullptr);
  about::existing()->closeabouttimer->stop();  // only the key can close it here
  // Pressing Return must close the splash within the wait below.
  QTest::keyClick(about::existing(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([] { return about::existing() == nullptr; }, 30000));
}

TEST(StartUp, AboutBoxShowsProductAndVersion) {
  about& a = about::instance();
  EXPECT_EQ(a.windowTitle(), "About Tovrin");
  EXPECT_EQ(a.size(), QSize(415, 200));
  // The product line is "Tovrin, " followed by the long version, which must not be empty.
  EXPECT_EQ(a.product->text(), "Tovrin, " + about::LongVersion());
  EXPECT_FALSE(about::LongVersion().isEmpty());
  EXPECT_EQ(a.OKbutton->text(), "Ok");
  EXPECT_FALSE(a.closeabouttimer->isActive()) << "the About box stays until Ok";
}

// The reader's reset after a damaged document: the program looks as after a fresh start.
TEST(StartUp, ResetLooksAsAFreshStart) {
  Tovrin::instance().Open();
  MainWindow& w = *MainWindow::existing();
  // A 50% zoom and a change of tool give the reset something to undo.
  w.ScaleTo(0.5);
  w.SelectTask();
  w.SelectHand();
  // The splash is closed first, so the later check that it shows again is meaningful.
  about::existing()->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return about::existing() == nullptr; }, 30000));
  ASSERT_EQ(w.View->text(), "View: 50%");

  DeleteAllData();
  // The test puts scale_factor back to 1.0 itself before calling InitializeApp.
  scale_factor = 1.0;
  Tovrin::instance().InitializeApp();
  EXPECT_EQ(w.View->text(), "View: 100%");
  EXPECT_EQ(CursorType, "dragscale");
  EXPECT_EQ(DrawMode, 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(map.size(), QSize(W, H));
  EXPECT_EQ(w.HorzScrollBar->maximum(), 0);
  EXPECT_EQ(w.VertScrollBar->maximum(), 0);
  // InitializeApp brings the splash back, with its closing timer running again.
  ASSERT_NE(about::existing(), nullptr) << "the splash shows again";
  EXPECT_TRUE(about::existing()->closeabouttimer->isActive());
}

TEST(StartUp, DocumentHandedOverAsksAboutUnsavedChanges) {
  Tovrin::instance().Open();
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Cancel, "Do you want to save the changes you made to ");
    // The plan is marked changed so that OpenDocument must ask before replacing it, and Cancel
    // leaves it changed.
    MarkUntilSaved();
    Tovrin::instance().OpenDocument("/nonexistent/plan.tvr");
    EXPECT_TRUE(Changed());
  }
  {
    // "Save" whose save fails keeps the plan: nothing is opened over it.
    ScriptedUi ui;
    QStringList modes;
    // The write hook records the mode it is called with and reports failure, so the save never
    // succeeds.
    Tovrin::WriteDocument = [&](const QString& m) { modes << m; return false; };
    ui.ExpectThreeButton(Ui::Button::Default);
    MarkUntilSaved();
    // With no file for the document, Save goes to "save as", which is what the recorded mode
    // shows.
    DocFolderItem.clear();
    Tovrin::instance().OpenDocument("/nonexistent/plan.tvr");
    EXPECT_EQ(modes, QStringList{"save as"});
    EXPECT_TRUE(Changed());
    // The hook is cleared so later tests use the normal write path.
    Tovrin::WriteDocument = nullptr;
  }
}

TEST(FileTypes, ThreeTypesWithTheirCodes) {
  // Create must run before any of the type accessors are read.
  TvrTypes::Create();
  EXPECT_EQ(TvrTypes::TovrinDoc().name, "Tovrin Document");
  EXPECT_EQ(TvrTypes::TovrinDoc().macType, "TVRD");
  EXPECT_EQ(TvrTypes::TovrinDoc().macCreator, "TVRD");
  EXPECT_EQ(TvrTypes::jpegMap().name, "Sectional Map");
  EXPECT_EQ(TvrTypes::jpegMap().macType, "JPEG");
  EXPECT_TRUE(TvrTypes::jpegMap().macCreator.isEmpty());
  EXPECT_EQ(TvrTypes::SeeYou().name, "SeeYou");
  EXPECT_EQ(TvrTypes::SeeYou().macType, "TEXT");
  struct Case { const FileType& type; const char* file; bool ok; };
  const Case cases[] = {
      {TvrTypes::jpegMap(), "a.jpg", true},  {TvrTypes::jpegMap(), "a.JPEG", true},
      {TvrTypes::jpegMap(), "a.png", false}, {TvrTypes::TovrinDoc(), "plan.TVR", true},
      {TvrTypes::TovrinDoc(), "plan.tvr.bak", false}, {TvrTypes::SeeYou(), "wp.cup", true},
  };
  // Matching ignores case and checks only the last suffix, so plan.TVR matches and plan.tvr.bak
  // does not.
  for (const Case& c : cases) EXPECT_EQ(c.type.Matches(c.file), c.ok) << c.file;
  // The filter lists both lower- and upper-case extensions after the type's name.
  EXPECT_EQ(TvrTypes::jpegMap().Filter(), "Sectional Map (*.jpg *.jpeg *.JPG *.JPEG)");
}

TEST(StartUp, HooksReachTheWindowsWithoutCreatingThem) {
  // The hooks are installed before any window exists, and each must answer false or do nothing
  // without creating a window.
  Tovrin::InstallServices();
  // No window yet: every hook is a quiet no.
  EXPECT_FALSE(Services::TaskWindowVisible());
  EXPECT_FALSE(Services::TaskSummaryOpen());
  Services::HideTaskWindow();
  Services::UpdateTaskList();
  Services::RefreshTaskWindow();
  Services::RefreshCanvas();
  EXPECT_EQ(TaskWindow::existing(), nullptr);
  EXPECT_EQ(MainWindow::existing(), nullptr);

  Tovrin::instance().Open();
  TaskWindow* t = TaskWindow::existing();
  ASSERT_NE(t, nullptr);
  // Open creates the task window but leaves it hidden.
  EXPECT_FALSE(Services::TaskWindowVisible());
  t->show();
  EXPECT_TRUE(Services::TaskWindowVisible());
  EXPECT_TRUE(Services::TaskSummaryOpen());  // the Summary section opens with the window
  // Unchecking sum_tri makes the summary count as closed, and checking sis_tri makes it count as
  // open again.
  t->sum_tri->setChecked(false);
  EXPECT_FALSE(Services::TaskSummaryOpen());
  t->sis_tri->setChecked(true);
  EXPECT_TRUE(Services::TaskSummaryOpen());
  // After turnpoints is resized to four rows, the task-list update is expected to leave TPCount at
  // 2.
  turnpoints.Resize(4);
  Services::UpdateTaskList();
  EXPECT_EQ(TPCount, 2);
  Services::HideTaskWindow();
  EXPECT_FALSE(t->isVisible());
}

TEST(StartUp, PutsTheLayersOfTheWindowsIntoTheCanvasTable) {
  // The gestures for modes 4 to 7 and the four callbacks are cleared first, so the checks below
  // can only pass if InstallServices fills them in.
  for (int mode : {4, 5, 6, 7}) CanvasLayers::SetGestures(mode, {});
  CanvasLayers::ComposeWaypoints = nullptr;
  CanvasLayers::WaypointHighlight = nullptr;
  CanvasLayers::HideWaypointInfo = nullptr;
  CanvasLayers::PrintAreaPreview = nullptr;
  Tovrin::InstallServices();
  for (int mode : {4, 5, 6, 7}) {
    const LayerGestures* g = CanvasLayers::GesturesOf(mode);
    ASSERT_NE(g, nullptr) << mode;
    EXPECT_TRUE(g->MouseDrag && g->MouseUp) << mode;
  }
  EXPECT_TRUE(CanvasLayers::ComposeWaypoints);
  EXPECT_TRUE(CanvasLayers::WaypointHighlight);
  EXPECT_TRUE(CanvasLayers::HideWaypointInfo);
  EXPECT_TRUE(CanvasLayers::PrintAreaPreview);
}
