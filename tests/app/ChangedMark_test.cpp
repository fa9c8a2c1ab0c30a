// The unsaved-changes mark on the demo plan with the real windows: looking at a plan (opening,
// zooming, scrolling, printing, exporting) leaves it unmarked and quitting asks nothing, a
// command that changes nothing a save writes leaves it unmarked too, while every edit still
// marks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMultiHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <functional>
#include <optional>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "printing/PagePrintWindow.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "support/DemoWindow.h"
#include "support/PilotMouse.h"
#include "support/ScriptedUi.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/WPEditor.h"

namespace G = Global_vars;

namespace {

// The canvas pixel that shows chart point (x, y).
QPointF OnCanvas(double x, double y) { return {(x - G::dX) * G::scale_factor, (y - G::dY) * G::scale_factor}; }
QPointF Turnpoint(int row) {
  return OnCanvas(Numbers::Val(G::turnpoints.Cell(row, 2)), Numbers::Val(G::turnpoints.Cell(row, 3)));
}

// A chart point with nothing of the plan within snapping reach: right of the task's first point.
QPointF FreeSpot() { return Turnpoint(0) + QPointF(0, 70 * G::scale_factor); }

class ChangedMark : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copied);
    // As the program starts: no plan in memory, nothing to save.
    G::DeleteAllData();
    ASSERT_TRUE(StartOnScreen());
    G::FileUnchanged();
    Open(folder.plan);
    ASSERT_GE(G::turnpoints.RowCount(), 4) << "the demo plan has a task";
  }
  void Open(const QString& path) {
    ScriptedUi ui;  // an unmarked plan is replaced without a question
    ui.ExpectOpenFile(path);
    Tovrin::instance().FileOpen();
    ASSERT_EQ(G::DocFolderItem, path);
    // The legs have been drawn: their figures are in the task.
    if (G::turnpoints.RowCount() > 1) ASSERT_FALSE(G::turnpoints.Cell(1, 5).isEmpty());
  }
  MainWindow& Main() { return MainWindow::instance(); }
  doctest::DemoPlanFolder folder;
  PdfPrinters printers;
};

}  // namespace

TEST_F(ChangedMark, LookingAtAPlanLeavesItUnmarked) {
  EXPECT_FALSE(G::Changed()) << "the demo plan, stored without its legs' figures, just opened";

  // The plan with a page setup and a print area, saved and opened again.
  {
    ScriptedUi ui;
    ui.ExpectPageSetup(true, PickLetter18);
    Tovrin::instance().FilePageSetup();
  }
  G::PrintAreaLeft = 600;
  G::PrintAreaTop = 500;
  G::PrintAreaWidth = 900;
  G::PrintAreaHeight = 1200;
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(folder.Path("Looked at"));
    Tovrin::instance().FileSaveAs();
  }
  ASSERT_FALSE(G::Changed());
  Open(folder.Path("Looked at.tvr"));
  EXPECT_FALSE(G::Changed()) << "a saved plan, just opened";

  struct Step {
    const char* what;
    std::function<void(ScriptedUi&)> run;
  };
  const Step steps[] = {
      {"zoom in", [](ScriptedUi&) { Tovrin::instance().ViewZoomIn(); }},
      {"zoom out", [](ScriptedUi&) { Tovrin::instance().ViewZoomOut(); }},
      {"fit to window", [](ScriptedUi&) { Tovrin::instance().ViewFittoWindow(); }},
      {"zoom to 50%", [](ScriptedUi&) { Tovrin::instance().View50(); }},
      {"scroll",
       [this](ScriptedUi&) {
         Main().HorzScrollBar->setValue(Main().HorzScrollBar->value() + 150);
         Main().VertScrollBar->setValue(Main().VertScrollBar->value() + 120);
       }},
      {"print to PDF",
       [this](ScriptedUi& ui) {
         ui.ExpectPrint(true, {1, 0, 0, folder.Path("looked.pdf")});
         Tovrin::instance().FilePrint();
         EXPECT_TRUE(QFile::exists(folder.Path("looked.pdf")));
       }},
      {"export",
       [this](ScriptedUi& ui) {
         ui.ExpectMessage().ExpectSaveFile(folder.Path("looked.jpg"));  // the message names the zoom
         Tovrin::instance().FileExport();
         EXPECT_TRUE(QFile::exists(folder.Path("looked.jpg")));
       }},
  };
  for (const Step& s : steps) {
    ScriptedUi ui;
    s.run(ui);
    // Whatever the step left to draw is drawn.
    G::Graphics_Changed = true;
    Main().ImageView1->Refresh(false);
    EXPECT_FALSE(G::Changed()) << s.what;
    EXPECT_TRUE(ui.AllUsed()) << s.what;
  }
}

TEST_F(ChangedMark, QuittingAJustOpenedPlanAsksNothing) {
  ScriptedUi ui;  // any question fails the test
  // Quitting closes the main window, which asks about unsaved changes first.
  EXPECT_TRUE(Main().close()) << "the main window closed at once";
  // It goes, as when the program ends; a later start makes a new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(MainWindow::existing(), nullptr);
}

TEST_F(ChangedMark, EveryEditOfTheTaskStillMarksThePlan) {
  MainWindow& m = Main();
  const auto sheetOK = [] {
    // The altitude sheets open over the canvas; OK finishes the edit.
    if (Window_alt1* s = Window_alt1::existing(); s && s->isVisible()) s->PushButton1->click();
    else if (Window_alt* a = Window_alt::existing(); a && a->isVisible()) a->PushButton1->click();
    else ADD_FAILURE() << "no altitude sheet came up";
  };
  // What the edits change: the task (positions and altitudes), the landouts, the wind.
  const auto plan = [] {
    QStringList p;
    for (const QStringList& r : G::turnpoints.rows) p << r.mid(2, 3).join(',');
    for (int v : G::landouts) p << QString::number(v);
    return p << QString::number(G::wind_vel);
  };
  struct Edit {
    const char* what;
    int layer;                  // 1 altitude rings, 3 task
    void (MainWindow::*tool)();
    std::function<void()> run;
  };
  const Edit edits[] = {
      {"add a turnpoint (its altitude sheet)", 3, &MainWindow::SelectPointer,
       [&] {
         Click(FreeSpot());
         sheetOK();
       }},
      {"insert a turnpoint", 3, &MainWindow::SelectInsert,
       [&] {
         Gesture(Turnpoint(1), Turnpoint(1) + QPointF(60, 40));
         sheetOK();
       }},
      {"move a turnpoint", 3, &MainWindow::SelectMove, [] { Gesture(Turnpoint(2), Turnpoint(2) + QPointF(-50, 30)); }},
      {"delete a turnpoint", 3, &MainWindow::SelectErase, [] { Click(Turnpoint(2)); }},
      {"add a landout (its altitude sheet)", 1, &MainWindow::SelectPointer,
       [&] {
         Click(FreeSpot());
         sheetOK();
       }},
      {"apply a new wind", 3, &MainWindow::SelectPointer,
       [] {
         parameters& p = parameters::instance();
         p.wind->setValue(p.wind->value() + 10);
         p.Apply_button_Action();
       }},
      {"delete the last turnpoint", 3, &MainWindow::SelectPointer, [] { Tovrin::instance().EditDeleteLast(); }},
      {"delete every turnpoint", 3, &MainWindow::SelectPointer, [] { Tovrin::instance().EditEraseAll(); }},
  };
  for (const Edit& e : edits) {
    // Choosing a ring layer marks a plan by itself: layer and tool are chosen first.
    if (e.layer == 1) m.SelectContour();
    else m.SelectTask();
    (m.*e.tool)();
    m.ImageView1->Refresh(false);
    G::FileUnchanged();
    const QStringList before = plan();
    ScriptedUi ui;
    e.run();
    ASSERT_NE(plan(), before) << e.what << ": the edit was made";
    m.ImageView1->Refresh(false);
    EXPECT_TRUE(G::Changed()) << e.what;
  }
}

TEST_F(ChangedMark, OpeningAPlanFromAnyLayerLeavesItUnmarked) {
  MainWindow& m = Main();
  using Press = void (MainWindow::*)();
  const std::pair<const char*, Press> layers[] = {{"altitude", &MainWindow::Alt_Button_Action},
                                                  {"distance", &MainWindow::Distance_Button_Action},
                                                  {"task", &MainWindow::task_Button_Action},
                                                  {"waypoint", &MainWindow::waypoint_Button_Action}};
  for (const auto& [name, press] : layers) {
    (m.*press)();
    G::FileUnchanged();  // a press on a ring layer marks the plan it was pressed on
    Open(folder.plan);
    EXPECT_FALSE(G::Changed()) << "opened from the " << name << " layer";
    EXPECT_EQ(G::DrawMode, 1) << "the plan's own layer";
    QAction* save = Tovrin::instance().menuBar()->Item("FileSave");
    ASSERT_NE(save, nullptr);
    Tovrin::instance().EnableMenuItems();
    EXPECT_FALSE(save->isEnabled()) << "opened from the " << name << " layer";
  }
  // The pilot's own press on the other ring layer is a change of the plan.
  m.Distance_Button_Action();
  EXPECT_TRUE(G::Changed());
}

TEST_F(ChangedMark, OpeningAPlanMarksItOnlyWhenThePilotPickedItsMovedChart) {
  // The demo plan naming its chart where it lies, and naming a chart that has moved.
  QStringList lines = doctest::ReadDoc(folder.plan);
  const int at = lines.indexOf(QRegularExpression("^<MapFilePath>\t.*"));
  ASSERT_GE(at, 0);
  lines[at] = "<MapFilePath>\t" + folder.chart;
  const QString found = folder.Path("Found.tvr");
  doctest::WriteDoc(found, lines);
  const QString gone = folder.Path("gone/Monterey_Bay.jpg");
  lines[at] = "<MapFilePath>\t" + gone;
  const QString moved = folder.Path("Moved.tvr");
  doctest::WriteDoc(moved, lines);

  for (const bool chartMoved : {false, true}) {
    SCOPED_TRACE(chartMoved ? "the chart moved, the pilot picked it" : "the chart where the plan says");
    G::FileUnchanged();
    {
      ScriptedUi ui;
      ui.ExpectOpenFile(chartMoved ? moved : found);
      if (chartMoved) ui.ExpectMessage().ExpectOpenFile(folder.chart).ExpectMessage();  // moved, picked, the caution
      Tovrin::instance().FileOpen();
      ASSERT_TRUE(ui.AllUsed());
    }
    ASSERT_EQ(G::MapFilePath, folder.chart);
    // The plan names the picked chart now: Quit asks, so that a save keeps it.
    EXPECT_EQ(G::Changed(), chartMoved);
    Tovrin::instance().FileSave();
    EXPECT_TRUE(doctest::ReadDoc(G::DocFolderItem).contains("<MapFilePath>\t" + folder.chart));
  }
}

TEST_F(ChangedMark, ReplaceMapMarksThePlanOnlyWhenItReplacedTheChart) {
  // The next edition of the same chart: same area, same world file, another name.
  const QString edition = folder.Path("Monterey_Bay_2027.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, edition));
  ASSERT_TRUE(QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path("Monterey_Bay_2027.tfw")));
  const QStringList task = [] {
    QStringList t;
    for (const QStringList& r : G::turnpoints.rows) t << r.join(',');
    return t;
  }();

  // Charts that cannot take the plan's place: a file that is no JPEG, and the chart without
  // its world file or with half of it.
  const QString broken = folder.Path("Broken.jpg");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
  }
  const QString alone = folder.Path("Alone.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, alone));
  const QString half = folder.Path("Half.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, half));
  {
    QStringList tfw = doctest::ReadDoc(folder.Path("Monterey_Bay.tfw"));
    doctest::WriteDoc(folder.Path("Half.tfw"), tfw.mid(0, 4));
  }
  struct Failure {
    const char* what;
    QString picked;        // empty: the picker cancelled
    QStringList messages;  // an empty text: a message of the world file's own
  };
  const Failure failures[] = {
      {"the chart picker cancelled", QString(), {}},
      {"a file that is no chart", broken, {"This is not a valid Map file."}},
      {"a chart without its world file", alone, {QString(), ".tfw file is FUBAR"}},
      {"a chart with half its world file", half, {".tfw file is FUBAR"}},
  };
  const QString chartBefore = G::MapFilePath;
  for (const Failure& f : failures) {
    for (const bool marked : {false, true}) {
      SCOPED_TRACE(std::string(f.what) + (marked ? ", on a marked plan" : ", on an unmarked plan"));
      if (marked) G::MarkUntilSaved();
      else G::FileUnchanged();
      ScriptedUi ui;
      if (marked) ui.ExpectThreeButton(Ui::Button::Alternate);  // Don't Save keeps the plan
      ui.ExpectOpenFile(f.picked);
      for (const QString& m : f.messages) ui.ExpectMessage(m);
      Tovrin::instance().FileReplaceMap();
      EXPECT_TRUE(ui.AllUsed());
      EXPECT_EQ(G::Changed(), marked) << "a Replace Map that replaced nothing leaves the mark as it was";
      EXPECT_EQ(G::MapFilePath, chartBefore);
    }
  }

  G::FileUnchanged();
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(edition);
    Tovrin::instance().FileReplaceMap();
    EXPECT_TRUE(ui.AllUsed());
  }
  ASSERT_EQ(G::MapFilePath, edition);
  Main().ImageView1->Refresh(false);
  EXPECT_TRUE(G::Changed()) << "the plan lies on another chart now";
  QStringList now;
  for (const QStringList& r : G::turnpoints.rows) now << r.join(',');
  EXPECT_EQ(now, task) << "the same chart: no leg figure changed";

  // Quitting asks before the new chart is lost.
  ScriptedUi ui;
  ui.ExpectThreeButton(Ui::Button::Cancel);
  EXPECT_FALSE(Main().close());
  EXPECT_TRUE(ui.AllUsed());
}

namespace {

// The figures of the task's legs by the place of their end point: a recomposition marks the
// plan when it writes a figure over a different stored one, which would hide an edit that
// fails to mark the plan by itself.
QMultiHash<QString, QString> LegFigures() {
  QMultiHash<QString, QString> f;
  for (const QStringList& r : G::turnpoints.rows) f.insert(r.value(2) + ',' + r.value(3), r.value(5) + '/' + r.value(6));
  return f;
}
// Every point still where it was holds a figure it held there, or none before.
bool NoStoredFigureChanged(const QMultiHash<QString, QString>& before, const QMultiHash<QString, QString>& after) {
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const QList<QString> held = before.values(it.key());
    if (!held.isEmpty() && !held.contains(it.value()) && !held.contains("/")) return false;
  }
  return true;
}
QString Shown(const QMultiHash<QString, QString>& f) {
  QStringList s;
  for (auto it = f.cbegin(); it != f.cend(); ++it) s << it.key() + '=' + it.value();
  s.sort();
  return s.join(' ');
}

// The waypoint line of the editor's list that shows waypoint row r.
int LineOf(WPEditor& e, int r) {
  for (int l = 0; l < e.ListCount(); ++l)
    if (e.ListCell(l, 5) == G::Waypoints.Cell(r, WPCol::ID)) return l;
  return -1;
}

QPointF WaypointAt(int r) {
  return OnCanvas(Numbers::Val(G::Waypoints.Cell(r, WPCol::MapX)), Numbers::Val(G::Waypoints.Cell(r, WPCol::MapY)));
}
QPointF LandoutAt(size_t k) { return OnCanvas(G::landouts[k], G::landouts[k + 1]); }

void SheetOK() {
  if (Window_alt1* s = Window_alt1::existing(); s && s->isVisible()) s->PushButton1->click();
  else if (Window_alt* a = Window_alt::existing(); a && a->isVisible()) a->PushButton1->click();
  else ADD_FAILURE() << "no altitude sheet came up";
}

// The edits below, in groups that each start from the plan just opened: an edit may need one
// before it in its group (the legend placed before its switch is cleared), none outside it.
struct EditGroup {
  int index;
  const char* name;
};
void PrintTo(const EditGroup& g, std::ostream* os) { *os << g.name; }
const EditGroup kEditGroups[] = {{0, "Landouts"}, {1, "Task"},      {2, "WaypointsAndStyles"}, {3, "Settings"},
                                 {4, "Legend"},   {5, "PrintArea"}, {6, "ListRepair"},         {7, "ReplaceChart"}};
class ChangedMarkByEdit : public ChangedMark, public ::testing::WithParamInterface<EditGroup> {};

}  // namespace

// Each edit marks the plan by itself, on a plan whose stored leg figures it leaves as they
// are: a task of one turnpoint, extended and cut back only at its end.
TEST_P(ChangedMarkByEdit, EveryEditMarksThePlanByItself) {
  QStringList lines;
  bool first = true;
  for (const QString& l : doctest::ReadDoc(folder.plan)) {
    if (l.startsWith("<turnpoint>\t")) {
      if (!first) continue;
      first = false;
    }
    lines << l;
  }
  const QString plan = folder.Path("One turnpoint.tvr");
  doctest::WriteDoc(plan, lines);
  Open(plan);
  ASSERT_EQ(G::turnpoints.RowCount(), 1);
  ASSERT_FALSE(G::Changed());
  const QString edition = folder.Path("Monterey_Bay_2027.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, edition));
  ASSERT_TRUE(QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path("Monterey_Bay_2027.tfw")));
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;

  MainWindow& m = Main();
  WPEditor& e = WPEditor::instance();
  parameters& p = parameters::instance();
  const QPointF free = FreeSpot();
  const QPointF away(90 * G::scale_factor, 0);  // as far again to the right
  // The file as it stood at the last save; a row that saves on its way updates it.
  QString before;
  const auto saveNow = [&] {
    Tovrin::instance().FileSave();
    ASSERT_FALSE(G::Changed());
    before = doctest::ReadDoc(G::DocFolderItem).join('\n');
  };

  struct Edit {
    int group;                    // in kEditGroups
    const char* what;
    int layer;                    // 0: leave it
    void (MainWindow::*tool)();   // nullptr: leave it
    std::function<void()> run;
  };
  const Edit edits[] = {
      {0, "add a landout, its sheet's OK", 1, &MainWindow::SelectPointer,
       [&] {
         Click(free);
         SheetOK();
       }},
      {0, "move a landout", 1, &MainWindow::SelectMove, [&] { Gesture(LandoutAt(G::landouts.size() - 3), free + away); }},
      {0, "delete a landout", 1, &MainWindow::SelectErase, [&] { Click(LandoutAt(G::landouts.size() - 3)); }},
      {1, "move the only turnpoint", 3, &MainWindow::SelectMove, [] { Gesture(Turnpoint(0), Turnpoint(0) + QPointF(-45, -30)); }},
      {1, "insert a turnpoint after the last (its sheet still open)", 3, &MainWindow::SelectInsert,
       [&] { Gesture(Turnpoint(0), free); }},
      {1, "the insert's altitude sheet's OK", 0, nullptr, [] { SheetOK(); }},
      {1, "add a turnpoint, its sheet's OK", 3, &MainWindow::SelectPointer,
       [&] {
         Click(free + away);
         SheetOK();
       }},
      {1, "delete the last turnpoint", 3, &MainWindow::SelectErase, [] { Click(Turnpoint(G::turnpoints.LastIndex())); }},
      {2, "add a waypoint", 4, &MainWindow::SelectPointer, [&] { Click(free + away + away); }},
      {2, "move a waypoint", 4, &MainWindow::SelectMove,
       [&] { Gesture(WaypointAt(G::Waypoints.LastIndex()), WaypointAt(G::Waypoints.LastIndex()) + QPointF(0, 40)); }},
      {2, "delete a waypoint", 4, &MainWindow::SelectErase, [&] { Click(WaypointAt(G::Waypoints.LastIndex())); }},
      {2, "create a style", 0, nullptr,
       [&] {
         e.Update_WPRecord(0);
         e.BevelButton4->click();
         NewStyle* d = NewStyle::existing();
         ASSERT_NE(d, nullptr);
         d->StyleName->setText("Ridge");
         d->create->click();
         ASSERT_TRUE(QTest::qWaitFor([] { return NewStyle::existing() == nullptr; }, 3000));
       }},
      {2, "save a style", 0, nullptr,
       [&] {
         e.pts->setText("17");
         e.ShowWPChange();
         ASSERT_TRUE(e.SaveStyle->isEnabled());
         e.SaveStyle->click();
         UpdateStyle* d = UpdateStyle::existing();
         ASSERT_NE(d, nullptr);
         d->SaveStyleButton->click();
         ASSERT_TRUE(QTest::qWaitFor([] { return UpdateStyle::existing() == nullptr; }, 3000));
       }},
      {2, "hide a waypoint", 0, nullptr,
       [&] {
         e.WPList->clearSelection();
         e.SetListSelected(LineOf(e, 0), true);
         e.HideButton->click();
       }},
      {2, "show it again", 0, nullptr, [&] { e.ShowButton->click(); }},
      {3, "apply the flight settings", 0, nullptr,
       [&] {
         p.glide->setValue(p.glide->value() + 2);
         p.Apply_button_Action();
       }},
      {3, "apply the altitude rings' settings", 0, nullptr,
       [&] {
         p.Slider_thick->setValue(p.Slider_thick->value() == 1 ? 2 : 1);
         p.Apply_button_Action();
       }},
      {3, "apply the distance rings' settings", 0, nullptr,
       [&] {
         p.Dslider_thick->setValue(p.Dslider_thick->value() == 1 ? 2 : 1);
         p.Apply_button_Action();
       }},
      {3, "apply the task's settings", 0, nullptr,
       [&] {
         p.TSlider_thick->setValue(p.TSlider_thick->value() == 2 ? 3 : 2);
         p.Apply_button_Action();
       }},
      {4, "place the legend after a save", 3, &MainWindow::SelectPointer,
       [&] {
         LegendWindow::instance().PushButton1->click();
         Tovrin::instance().FileSave();
         ASSERT_FALSE(G::Changed());
         Gesture(free, free + QPointF(-60, -60));
       }},
      {5, "define the print area", 3, &MainWindow::SelectPointer,
       [&] {
         Tovrin::instance().FileSetPrintArea();
         ASSERT_EQ(G::DrawMode, 7);
         Gesture(free - away, free + QPointF(40, 50));
         PagePrintWindow::existing()->OK_Button->click();
       }},
      {5, "move the print area", 3, &MainWindow::SelectPointer,
       [&] {
         Tovrin::instance().FileSetPrintArea();
         PagePrintWindow::existing()->MoveButton->click();
         Gesture(free, free + QPointF(30, 20));
         PagePrintWindow::existing()->OK_Button->click();
       }},
      // The legend is on since it was placed.
      {4, "clear Show Legend", 0, nullptr,
       [&] {
         Tovrin::instance().WindowLegend();
         LegendWindow::instance().CheckBox1->click();
         ASSERT_FALSE(G::LegendOn);
       }},
      {4, "tick Show Legend", 0, nullptr,
       [&] {
         LegendWindow::instance().CheckBox1->click();
         ASSERT_TRUE(G::LegendOn);
       }},
      {4, "reset the legend's texts", 0, nullptr, [&] { LegendWindow::instance().PushButton2->click(); }},
      {5, "cancel the print-area palette after a save", 3, &MainWindow::SelectPointer,
       [&] {
         Tovrin::instance().FileSetPrintArea();
         Gesture(free, free + QPointF(-70, 35));
         saveNow();
         PagePrintWindow::existing()->Cancel_Button->click();
       }},
      {6, "the waypoint list repairs a waypoint of a style the plan does not have", 0, nullptr,
       [&] {
         e.hide();
         G::Waypoints.SetCell(0, WPCol::StyleID, QStringLiteral("977"));
         saveNow();
         Tovrin::instance().WindowWayPointEditor();
         ASSERT_EQ(G::Waypoints.Cell(0, WPCol::StyleID), "0");
       }},
      {7, "replace the chart by its next edition", 0, nullptr,
       [&] {
         ScriptedUi ui;
         ui.ExpectOpenFile(edition);
         Tovrin::instance().FileReplaceMap();
         EXPECT_TRUE(ui.AllUsed());
       }},
  };
  int run = 0;
  for (const Edit& edit : edits) {
    if (edit.group != GetParam().index) continue;
    SCOPED_TRACE(edit.what);
    if (edit.layer == 1) m.Alt_Button_Action();
    else if (edit.layer == 3) m.task_Button_Action();
    else if (edit.layer == 4) m.waypoint_Button_Action();
    if (edit.tool) (m.*edit.tool)();
    m.ImageView1->Refresh(false);
    // Saved just before: the file holds the plan as it stands, and nothing is marked.
    saveNow();
    const auto figures = LegFigures();
    {
      ScriptedUi ui;  // no edit here asks anything
      edit.run();
    }
    G::Graphics_Changed = true;
    m.ImageView1->Refresh(false);
    ASSERT_TRUE(NoStoredFigureChanged(figures, LegFigures()))
        << Shown(figures).toStdString() << " -> " << Shown(LegFigures()).toStdString();
    EXPECT_TRUE(G::Changed());
    if (G::DocFileName != "Untitled") {
      Tovrin::instance().FileSave();
      EXPECT_NE(doctest::ReadDoc(G::DocFolderItem).join('\n').toStdString(), before.toStdString())
          << "the edit changed the plan";
    }
    ++run;
  }
  EXPECT_GT(run, 0) << "the group names edits";
}

INSTANTIATE_TEST_SUITE_P(EachGroup, ChangedMarkByEdit, ::testing::ValuesIn(kEditGroups));

namespace {

// The plan's file as a save writes it now; the save leaves the plan unmarked.
QString SavedNow() {
  Tovrin::instance().FileSave();
  EXPECT_FALSE(G::Changed());
  return doctest::ReadDoc(G::DocFolderItem).join('\n');
}

int LinesOf(const QString& doc, const QString& tag) { return int(doc.count('\n' + tag + '\t')); }

// The legend palette closed by Locate goes, so that reaching it makes a new one.
void LegendClosedGoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool PrintToolsReleased() {
  const PagePrintWindow* p = PagePrintWindow::existing();
  return !p || (!p->DefineButton->isChecked() && !p->MoveButton->isChecked());
}

// The demo plan with only its first few waypoints on the chart, opened: the tables below
// save and redraw it many times.
QString FewWaypoints(const doctest::DemoPlanFolder& folder) {
  QStringList lines;
  int kept = 0;
  for (const QString& l : doctest::ReadDoc(folder.plan)) {
    if (l.startsWith("<waypoint>\t") && (l.split('\t').value(24) != "1" || ++kept > 3)) continue;
    lines << l;
  }
  const QString plan = folder.Path("Few waypoints.tvr");
  doctest::WriteDoc(plan, lines);
  return plan;
}

// A page setup, as the print area needs one.
void SetUpPage() {
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;
}

// At 100 %, chart pixel (x, y) in the middle of the canvas: a click there presses and lets go
// on that very pixel.
void ShowAtFullScale(int x, int y) {
  MainWindow& m = MainWindow::instance();
  Tovrin::instance().View100();
  m.HorzScrollBar->setValue(x - m.ImageView1->width() / 2);
  m.VertScrollBar->setValue(y - m.ImageView1->height() / 2);
}

}  // namespace

// Every Edit item, outside a placement and during each: the deletions act on the layer shown
// and mark the plan only when they removed something; the others mark nothing.
TEST_F(ChangedMark, EditItemsMarkThePlanOnlyWhenTheyRemoveSomething) {
  Open(FewWaypoints(folder));
  MainWindow& m = Main();
  SetUpPage();
  const std::vector<int> landouts = G::landouts;
  const TextTable task = G::turnpoints, waypoints = G::Waypoints;
  ASSERT_FALSE(landouts.empty());
  ASSERT_FALSE(waypoints.Empty());

  struct Item {
    const char* what;
    void (Tovrin::*run)();
    bool deletes;
  };
  const Item items[] = {
      {"Delete All", &Tovrin::EditEraseAll, true},  {"Delete Last", &Tovrin::EditDeleteLast, true},
      {"Add", &Tovrin::EditAdd, false},             {"Delete", &Tovrin::EditDelete, false},
      {"Move", &Tovrin::EditMove, false},           {"Insert", &Tovrin::EditInsert, false},
      {"Edit", &Tovrin::EditEdit, false},
  };
  struct Layer {
    const char* what;
    int mode;
    void (MainWindow::*press)();
  };
  const Layer layers[] = {{"altitude rings", 1, &MainWindow::Alt_Button_Action},
                          {"task", 3, &MainWindow::task_Button_Action},
                          {"waypoints", 4, &MainWindow::waypoint_Button_Action}};
  struct Placement {
    const char* what;
    int mode;  // 0: none
    std::function<void()> begin;
  };
  const Placement placements[] = {
      {"no placement", 0, [] {}},
      {"print area Define", 7, [] { Tovrin::instance().FileSetPrintArea(); }},
      {"print area Move",
       5,
       [] {
         Tovrin::instance().FileSetPrintArea();
         PagePrintWindow::existing()->MoveButton->click();
       }},
      {"legend Locate", 6,
       [] {
         LegendClosedGoes();
         LegendWindow::instance().PushButton1->click();
       }},
  };
  const auto size = [](int mode) {
    return mode == 1 ? int(G::landouts.size()) / 3 : mode == 3 ? G::turnpoints.RowCount() : G::Waypoints.RowCount();
  };

  for (const Item& item : items) {
    for (const Layer& layer : layers) {
      // The tools mark nothing whatever the layer holds: they are tried on the task alone.
      if (!item.deletes && layer.mode != 3) continue;
      for (const bool empty : {false, true}) {
        // Neither deletion touches the waypoints, however many there are.
        if (empty && (!item.deletes || layer.mode == 4)) continue;
        for (const Placement& placement : placements) {
          SCOPED_TRACE(std::string(item.what) + " on the " + (empty ? "empty " : "") + layer.what + " layer, " +
                       placement.what);
          G::landouts = landouts;
          G::turnpoints = task;
          G::Waypoints = waypoints;
          if (empty && layer.mode == 1) G::landouts.clear();
          else if (empty && layer.mode == 3) G::turnpoints.Clear();
          else if (empty) G::Waypoints.Clear();
          G::LFlag = G::LFlag2 = G::TPFlag = G::TPFlag2 = G::WPFlag = G::WPFlag2 = -1;
          (m.*layer.press)();
          placement.begin();
          ASSERT_EQ(G::DrawMode, placement.mode ? placement.mode : layer.mode);
          const int before = size(layer.mode);
          const QString saved = SavedNow();

          {
            ScriptedUi ui;  // no Edit item asks anything
            (Tovrin::instance().*item.run)();
          }
          m.ImageView1->Refresh(false);
          const bool removes = item.deletes && !empty && layer.mode != 4;
          EXPECT_EQ(G::Changed(), removes);
          // Insert does nothing at all during a placement; every other item ends it first.
          if (placement.mode == 0 || item.run != &Tovrin::EditInsert) {
            EXPECT_EQ(G::DrawMode, layer.mode);
            EXPECT_TRUE(PrintToolsReleased());
          } else {
            EXPECT_EQ(G::DrawMode, placement.mode);
          }
          const int after = size(layer.mode);
          if (!removes) EXPECT_EQ(after, before);
          else if (item.run == &Tovrin::EditEraseAll) EXPECT_EQ(after, 0);
          else EXPECT_EQ(after, before - 1);

          const QString now = SavedNow();
          if (!removes) {
            EXPECT_EQ(now.toStdString(), saved.toStdString());
          } else {
            EXPECT_EQ(LinesOf(now, layer.mode == 1 ? "<landout>" : "<turnpoint>"), after);
            EXPECT_EQ(LinesOf(saved, layer.mode == 1 ? "<landout>" : "<turnpoint>"), before);
          }
        }
      }
    }
  }
}

// Commands that may leave the plan as it was mark it only when a save writes something else,
// and leave a plan that was marked before marked: whether they compare what a save writes or
// what they change by hand, none takes away an earlier change's mark.
TEST_F(ChangedMark, CommandsThatChangeNothingLeaveTheMarkAsItWas) {
  Open(FewWaypoints(folder));
  MainWindow& m = Main();
  {
    ScriptedUi ui;
    ui.ExpectPageSetup(true, PickLetter18);
    Tovrin::instance().FilePageSetup();
  }
  const QString noWaypoints = folder.Path("No waypoints.cup");
  doctest::WriteDoc(noWaypoints, {"name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc"});
  // A chart point with nothing of the plan within reach.
  const QPoint free(Numbers::CInt(Numbers::Val(G::turnpoints.Cell(0, 2))),
                    Numbers::CInt(Numbers::Val(G::turnpoints.Cell(0, 3))) + 70);
  WPEditor& e = WPEditor::instance();
  parameters& p = parameters::instance();
  LegendWindow* legend = nullptr;
  const auto showLegend = [&] {
    LegendClosedGoes();
    Tovrin::instance().WindowLegend();
    legend = &LegendWindow::instance();
  };

  struct Row {
    const char* what;
    int layer;                   // 0: leave it
    void (MainWindow::*tool)();  // nullptr: leave it
    std::function<void()> setUp;
    std::function<void(ScriptedUi&)> run;
    std::optional<bool> marks;  // none: exactly when the file a save writes differs
  };
  const Row rows[] = {
      {"apply a flight setting changed and changed back", 0, nullptr,
       [&] {
         p.glide->setValue(p.glide->value() + 2);
         p.glide->setValue(p.glide->value() - 2);
       },
       [&](ScriptedUi&) { p.Apply_button_Action(); }, false},
      {"apply the legend's title edited and edited back", 0, nullptr,
       [&] {
         showLegend();
         const QString title = legend->mapTitlefield->text();
         legend->mapTitlefield->setText(title + "!");
         legend->mapTitlefield->setText(title);
         ASSERT_TRUE(legend->UpdateButton->isEnabled());
       },
       [&](ScriptedUi&) { legend->UpdateButton->click(); }, false},
      {"Locate the legend that is on and let it go where it lies", 3, &MainWindow::SelectPointer,
       [&] {
         G::LegendOn = true;
         G::legendLeft = free.x();
         G::LegendTop = free.y();
         showLegend();
         ShowAtFullScale(free.x(), free.y());
       },
       [&](ScriptedUi&) {
         legend->PushButton1->click();
         ASSERT_EQ(G::DrawMode, 6);
         Click(OnCanvas(free.x(), free.y()));
         ASSERT_EQ(G::DrawMode, 3);
       },
       false},
      {"Show Legend clicked on a box that lags the plan", 0, nullptr,
       [&] {
         showLegend();
         G::LegendOn = !legend->CheckBox1->isChecked();
       },
       [&](ScriptedUi&) { legend->CheckBox1->click(); }, false},
      {"reset the legend whose texts are the presets: its date alone", 0, nullptr,
       [&] {
         showLegend();
         legend->PushButton2->click();
         G::ModifiedDate = G::ModifiedDate.addDays(-1);
       },
       [&](ScriptedUi&) { legend->PushButton2->click(); }, true},
      // The file keeps the date to the second: a Reset within the second of the last writes the
      // same file again, unless the second has passed on a busy machine.
      {"reset the legend again, whose texts and date are the presets", 0, nullptr,
       [&] {
         showLegend();
         ASSERT_TRUE(QTest::qWaitFor([] { return QTime::currentTime().msec() < 100; }, 3000));
         legend->PushButton2->click();
       },
       [&](ScriptedUi&) { legend->PushButton2->click(); }, std::nullopt},
      {"type a percent sign after the print scale", 0, nullptr, [] { Tovrin::instance().FileSetPrintArea(); },
       [](ScriptedUi&) {
         QLineEdit* field = PagePrintWindow::existing()->EditFieldScale;
         field->end(false);
         QTest::keyClick(field, '%');
         ASSERT_TRUE(field->text().endsWith('%'));
       },
       false},
      {"type a digit after the print scale", 0, nullptr, [] { Tovrin::instance().FileSetPrintArea(); },
       [](ScriptedUi&) {
         QLineEdit* field = PagePrintWindow::existing()->EditFieldScale;
         field->end(false);
         QTest::keyClick(field, '5');
       },
       true},
      // Each key stores the scale it makes ("1" is 1 %): the plan is marked by the scale the
      // field holds at the end.
      {"type the print scale's own value over it, key by key", 0, nullptr,
       [] { Tovrin::instance().FileSetPrintArea(); },
       [](ScriptedUi&) {
         QLineEdit* field = PagePrintWindow::existing()->EditFieldScale;
         const QString own = field->text();
         ASSERT_GT(own.size(), 1);
         field->selectAll();
         QTest::keyClicks(field, own);
         ASSERT_EQ(field->text(), own);
       },
       false},
      {"type another print scale over it, key by key", 0, nullptr, [] { Tovrin::instance().FileSetPrintArea(); },
       [](ScriptedUi&) {
         QLineEdit* field = PagePrintWindow::existing()->EditFieldScale;
         const QString other = field->text() == "50" ? "75" : "50";
         field->selectAll();
         QTest::keyClicks(field, other);
         ASSERT_EQ(field->text(), other);
       },
       true},
      {"accept the page setup as it was", 0, nullptr, [] {},
       [](ScriptedUi& ui) {
         ui.ExpectPageSetup(true);
         Tovrin::instance().FilePageSetup();
       },
       false},
      {"move a landout and let it go where it lies", 1, &MainWindow::SelectMove,
       [&] {
         G::landouts.insert(G::landouts.end(), {free.x(), free.y(), 300});
         ShowAtFullScale(free.x(), free.y());
       },
       [&](ScriptedUi&) { Click(OnCanvas(free.x(), free.y())); }, false},
      {"move a turnpoint and let it go where it lies", 3, &MainWindow::SelectMove,
       [] {
         ShowAtFullScale(Numbers::CInt(Numbers::Val(G::turnpoints.Cell(1, 2))),
                         Numbers::CInt(Numbers::Val(G::turnpoints.Cell(1, 3))));
       },
       [](ScriptedUi&) { Click(Turnpoint(1)); }, false},
      // Its latitude and longitude, as imported, are finer than its pixel.
      {"move a waypoint and let it go where it lies", 4, &MainWindow::SelectMove,
       [] {
         ASSERT_EQ(G::Waypoints.Cell(0, WPCol::Lat), "36.89305");
         ShowAtFullScale(Numbers::CInt(Numbers::Val(G::Waypoints.Cell(0, WPCol::MapX))),
                         Numbers::CInt(Numbers::Val(G::Waypoints.Cell(0, WPCol::MapY))));
       },
       [](ScriptedUi&) {
         Click(WaypointAt(0));
         EXPECT_EQ(G::Waypoints.Cell(0, WPCol::Lat), "36.89305");
         EXPECT_EQ(G::Waypoints.Cell(0, WPCol::Long), "-121.26333333333334");
       },
       false},
      {"give a waypoint the style it has", 0, nullptr,
       [&] {
         Tovrin::instance().WindowWayPointEditor();
         int r = 0;
         while (LineOf(e, r) < 0) ++r;
         e.WPList->clearSelection();
         e.SetListSelected(LineOf(e, r), true);
         const int style = Numbers::CInt(Numbers::Val(G::Waypoints.Cell(r, WPCol::StyleID)));
         int k = 0;
         for (e.MultiStylePop->setCurrentIndex(k); e.MultiStyleID() != style; e.MultiStylePop->setCurrentIndex(++k))
           ASSERT_LT(k, e.MultiStylePop->count());
       },
       [&](ScriptedUi&) { e.MultiStylePop_Change(); }, false},
      {"import a file of no waypoints, appended", 0, nullptr, [] {},
       [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(noWaypoints).ExpectThreeButton(Ui::Button::Default);
         Tovrin::instance().FileLoadTurnpointFile();
       },
       false},
      {"back from the task to the altitude rings", 3, nullptr, [] {},
       [&](ScriptedUi&) { m.Alt_Button_Action(); }, false},
      {"from the task to the distance rings", 0, nullptr,
       [&] {
         m.Alt_Button_Action();  // the rings the plan shows
         m.task_Button_Action();
       },
       [&](ScriptedUi&) { m.Distance_Button_Action(); }, true},
      {"move the print area and let it go where it began", 3, &MainWindow::SelectPointer,
       [] {
         Tovrin::instance().FileSetPrintArea();
         PagePrintWindow::existing()->MoveButton->click();
       },
       [](ScriptedUi&) {
         ASSERT_EQ(G::DrawMode, 5);
         Click(QPointF(200, 150));
         ASSERT_EQ(G::DrawMode, 3);
       },
       false},
      {"reset the flight settings that are the presets", 0, nullptr,
       [&] {
         G::tab = "left";  // the Flight tab on show
         p.reset_button->click();
       },
       [&](ScriptedUi&) { p.reset_button->click(); }, false},
      {"hide a hidden waypoint", 0, nullptr,
       [&] {
         Tovrin::instance().WindowWayPointEditor();
         e.WPList->clearSelection();
         e.SetListSelected(LineOf(e, 0), true);
         e.HideButton->click();
       },
       [&](ScriptedUi&) { e.HideButton->click(); }, false},
      {"delete all landouts where there are none", 1, nullptr, [] { G::landouts.clear(); },
       [](ScriptedUi&) { Tovrin::instance().EditEraseAll(); }, false},
  };
  for (const Row& row : rows) {
    for (const bool markedBefore : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (markedBefore ? ", on a plan marked before" : ""));
      if (row.layer == 1) m.Alt_Button_Action();
      else if (row.layer == 3) m.task_Button_Action();
      else if (row.layer == 4) m.waypoint_Button_Action();
      if (row.tool) (m.*row.tool)();
      {
        ScriptedUi ui;
        row.setUp();
      }
      G::Graphics_Changed = true;
      m.ImageView1->Refresh(false);
      const QString saved = SavedNow();
      if (markedBefore) G::MarkUntilSaved();  // as an edit not yet saved leaves it
      else G::FileUnchanged();
      {
        ScriptedUi ui;
        row.run(ui);
        EXPECT_TRUE(ui.AllUsed());
      }
      G::Graphics_Changed = true;
      m.ImageView1->Refresh(false);
      const bool marked = G::Changed();
      const QString now = SavedNow();
      const bool changes = row.marks.value_or(now != saved);
      EXPECT_EQ(marked, markedBefore || changes);
      if (changes) EXPECT_NE(now, saved);
      else EXPECT_EQ(now.toStdString(), saved.toStdString());
    }
  }
}

// Cancel puts the print settings back as the palette found them: the plan is marked when one of
// them differs from what was saved since, whichever it is.
TEST_F(ChangedMark, PrintAreaCancelMarksThePlanWhenItPutsBackAnotherValue) {
  Open(FewWaypoints(folder));
  SetUpPage();
  G::PrintAreaLeft = 600;
  G::PrintAreaTop = 500;
  G::PrintAreaWidth = 900;
  G::PrintAreaHeight = 1200;
  struct Value {
    const char* what;
    const char* tag;
    std::function<void()> change;
  };
  const Value values[] = {
      {"nothing", nullptr, [] {}},
      {"page headers", "<tileheader>", [] { G::TileHeader = !G::TileHeader; }},
      {"page arrows", "<tilearrows>", [] { G::TileArrows = !G::TileArrows; }},
      {"overlap", "<tileoverlap>", [] { G::TileOverlap = 25; }},
      {"print scale", "<pagescale>", [] { G::PageScale = 0.5; }},
      {"left", "<printarealeft>", [] { G::PrintAreaLeft += 40; }},
      {"top", "<printareatop>", [] { G::PrintAreaTop -= 40; }},
      {"width", "<printareawidth>", [] { G::PrintAreaWidth = -G::PrintAreaWidth; }},
      {"height", "<printareaheight>", [] { G::PrintAreaHeight += 1; }},
  };
  const auto line = [](const QString& doc, const char* tag) {
    for (const QString& l : doc.split('\n'))
      if (l.startsWith(QLatin1String(tag) + '\t')) return l;
    return QString();
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.what);
    Tovrin::instance().FileSetPrintArea();  // the palette takes its copy
    PagePrintWindow* p = PagePrintWindow::existing();
    ASSERT_NE(p, nullptr);
    const QString copy = SavedNow();
    v.change();  // and saved since
    const QString withChange = SavedNow();
    p->Cancel_Button->click();
    EXPECT_EQ(G::Changed(), v.tag != nullptr);
    const QString after = SavedNow();
    EXPECT_EQ(after.toStdString(), copy.toStdString()) << "the copy is back";
    if (v.tag) EXPECT_NE(line(withChange, v.tag), line(after, v.tag));
  }
}

// The waypoint list repairs a waypoint of a style the plan does not have: the plan just
// opened is marked, whether the editor was open during the open or is opened after it.
TEST_F(ChangedMark, TheListsRepairOfAnOpenedPlanMarksIt) {
  QStringList lines = doctest::ReadDoc(folder.plan);
  int at = 0;
  while (at < lines.size() && !(lines[at].startsWith("<waypoint>\t") && lines[at].split('\t').value(24) == "1")) ++at;
  ASSERT_LT(at, lines.size()) << "a waypoint on the chart";
  QStringList fields = lines[at].split('\t');
  const QString id = fields[1];
  fields[28] = "977";
  lines[at] = fields.join('\t');
  const QString broken = folder.Path("Style gone.tvr");
  const auto styleOf = [&id](const QString& path) {
    for (const QString& l : doctest::ReadDoc(path))
      if (l.startsWith("<waypoint>\t" + id + '\t')) return l.split('\t').value(28);
    return QString();
  };

  struct Case {
    const char* what;
    bool editorOpen;
    QString plan;
    bool repairs;
  };
  const Case cases[] = {
      {"editor open, a waypoint to repair", true, broken, true},
      {"editor open, nothing to repair", true, folder.plan, false},
      {"editor closed, a waypoint to repair", false, broken, true},
      {"editor closed, nothing to repair", false, folder.plan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doctest::WriteDoc(broken, lines);  // as a case before saved it repaired
    if (c.editorOpen) Tovrin::instance().WindowWayPointEditor();
    else if (WPEditor* e = WPEditor::existing()) e->hide();
    G::FileUnchanged();
    Open(c.plan);
    EXPECT_EQ(G::Changed(), c.repairs && c.editorOpen);
    // Closed, the editor repairs when it opens.
    Tovrin::instance().WindowWayPointEditor();
    EXPECT_EQ(G::Changed(), c.repairs);
    if (c.repairs) {
      Tovrin::instance().FileSave();
      EXPECT_EQ(styleOf(G::DocFolderItem), "0");
    }
  }
}

// A document this program did not write: ring mode 3 or 0 (each stands for the distance rings),
// or a waypoint whose latitude and longitude show flags differ. Opened and looked at (zoomed in
// and out, panned, the waypoint opened in the editor with the Edit tool and from the list, another
// opened between), it is unmarked: Quit closes at once and the file stays byte for byte.
TEST_F(ChangedMark, ADocumentFromElsewhereOpenedAndLookedAtQuitsAtOnce) {
  const auto bytesOf = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  struct Case {
    const char* what;
    const char* mode;
    bool flagsDiffer;
  };
  const Case cases[] = {{"ring mode 3", "3", false},
                        {"ring mode 0", "0", false},
                        {"a waypoint's coordinate flags differing", "1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList lines = doctest::ReadDoc(folder.plan);
    for (QString& line : lines) {
      if (line.startsWith("<mode>\t")) line = QString("<mode>\t") + c.mode;
      QStringList f = line.split('\t');
      if (c.flagsDiffer && f.value(0) == "<waypoint>" && f.value(1 + WPCol::Name) == "3Sisters") {
        f[1 + WPCol::ShowLat] = "1";
        f[1 + WPCol::ShowLong] = "0";
        line = f.join('\t');
      }
    }
    const QString path = folder.Path(QString("Elsewhere ") + c.mode + ".tvr");
    doctest::WriteDoc(path, lines);
    const QByteArray bytes = bytesOf(path);
    if (!MainWindow::existing()) {  // the program started again after the Quit before
      G::DeleteAllData();
      ASSERT_TRUE(StartOnScreen());
      G::FileUnchanged();
    }
    Open(path);
    EXPECT_FALSE(G::Changed()) << "just opened";
    {
      ScriptedUi ui;  // nothing asks
      MainWindow& m = Main();
      Tovrin::instance().ViewZoomIn();
      Tovrin::instance().ViewZoomOut();
      m.HorzScrollBar->setValue(m.HorzScrollBar->value() + 150);
      m.VertScrollBar->setValue(m.VertScrollBar->value() + 120);
      if (c.flagsDiffer) {
        int r = 0;
        while (r < G::Waypoints.RowCount() && G::Waypoints.Cell(r, WPCol::Name) != "3Sisters") ++r;
        ASSERT_LT(r, G::Waypoints.RowCount());
        ShowAtFullScale(Numbers::CInt(Numbers::Val(G::Waypoints.Cell(r, WPCol::MapX))),
                        Numbers::CInt(Numbers::Val(G::Waypoints.Cell(r, WPCol::MapY))));
        m.SelectWP();
        m.SelectEdit();
        const QPointF at = WaypointAt(r);
        Send(QEvent::MouseMove, at + QPointF(250, 250), Qt::NoButton, Qt::NoButton);
        Click(at);
        WPEditor* e = WPEditor::existing();
        ASSERT_TRUE(e && e->isVisible());
        EXPECT_EQ(e->WPName->text(), "3Sisters");
        EXPECT_TRUE(e->CLat->isChecked());
        for (const int line : {LineOf(*e, r) == 0 ? 1 : 0, LineOf(*e, r)}) {
          e->UnselectAll();
          e->SetListSelected(line, true);
          e->EditButton->click();
        }
        EXPECT_EQ(e->WPName->text(), "3Sisters");
        EXPECT_EQ(G::Waypoints.Cell(r, WPCol::ShowLong), "0");
      }
      G::Graphics_Changed = true;
      m.ImageView1->Refresh(false);
      EXPECT_FALSE(G::Changed());
      EXPECT_TRUE(m.close()) << "Quit closed the main window at once";
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(ui.AllUsed());
    }
    EXPECT_TRUE(bytesOf(path) == bytes) << "the file as it was";
  }
}

// The mark says whether a save would write something else than the file: a change undone by
// hand, a Cancel and an option clicked twice leave the plan unmarked, whatever marked it on the
// way, and Quit then asks nothing.
TEST_F(ChangedMark, AChangeUndoneACancelAndAToggleClickedTwiceLeaveThePlanUnmarked) {
  MainWindow& m = Main();
  SetUpPage();
  const auto typeInto = [](QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  };
  // At 100 %, where the pointer can be let go on the landout's own chart pixel again: the
  // third landout, on a waypoint of its own altitude (the first two lie on a turnpoint and a
  // waypoint of other altitudes, which a landout let go there takes).
  ShowAtFullScale(G::landouts[6], G::landouts[7]);
  const QPointF landout = OnCanvas(G::landouts[6], G::landouts[7]);
  struct Row {
    const char* what;
    std::function<void()> change, undo;
  };
  const Row rows[] = {
      {"a glide ratio applied, then the one before applied",
       [] {
         parameters& p = parameters::instance();
         p.glide->setValue(p.glide->value() + 5);
         p.Apply_button->click();
       },
       [] {
         parameters& p = parameters::instance();
         p.glide->setValue(p.glide->value() - 5);
         p.Apply_button->click();
       }},
      {"a landout moved and moved back",
       [&] {
         m.Alt_Button_Action();
         m.SelectMove();
         Gesture(landout, landout + QPointF(40, 30));
       },
       [&] { Gesture(landout + QPointF(40, 30), landout); }},
      {"the print scale typed, then Cancel",
       [&] {
         Tovrin::instance().FileSetPrintArea();
         typeInto(PagePrintWindow::existing()->EditFieldScale, "50");
       },
       [] { PagePrintWindow::existing()->Cancel_Button->click(); }},
      {"page headers clicked twice",
       [] {
         Tovrin::instance().FileSetPrintArea();
         QTest::mouseClick(PagePrintWindow::existing()->PageHeader, Qt::LeftButton);
       },
       [] { QTest::mouseClick(PagePrintWindow::existing()->PageHeader, Qt::LeftButton); }},
      {"the legend's switch clicked twice",
       [] {
         Tovrin::instance().WindowLegend();
         QTest::mouseClick(LegendWindow::instance().CheckBox1, Qt::LeftButton);
       },
       [] { QTest::mouseClick(LegendWindow::instance().CheckBox1, Qt::LeftButton); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString saved = SavedNow();
    row.change();
    EXPECT_TRUE(G::Changed()) << "the change marks the plan";
    row.undo();
    EXPECT_FALSE(G::Changed());
    EXPECT_TRUE(SavedNow() == saved) << "a save writes the file as it was";
  }
}
