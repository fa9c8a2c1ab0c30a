// Another plan or chart takes the place of the one in use, by the real commands on the demo plan:
// what was under way on the chart ends, the layer and tool are taken as the pilot's presses take
// them, and every window left open shows the plan now in memory or has closed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QWheelEvent>
#include <QFile>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <optional>

#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ToolsFixture.h"
#include "planning/TaskAnalysis.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "platform/JpegHeader.h"
#include "printing/PagePrintWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "state/WPTables.h"
#include "support/DemoWindow.h"
#include "support/PilotMouse.h"
#include "support/ScriptedUi.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPListCommands.h"
#include "waypoints/WPWindow.h"

namespace G = Global_vars;

namespace {

const QString kReset = "Some values in the .tvr file are corrupted or missing.  Tovrin must now re-initialize.";

// The demo plan with some values of its own; a value of "" drops the tag's line.
QString PlanFrom(const doctest::DemoPlanFolder& folder, const QString& name,
                 const std::vector<std::pair<QString, QString>>& values, const QStringList& extra = {}) {
  QStringList lines = doctest::ReadDoc(folder.plan);
  for (const auto& [tag, value] : values) {
    for (int i = 0; i < lines.size(); ++i) {
      if (!lines[i].startsWith(tag + "\t")) continue;
      if (value.isEmpty()) lines.removeAt(i);
      else lines[i] = tag + "\t" + value;
      break;
    }
  }
  lines << extra;
  const QString path = folder.Path(name);
  doctest::WriteDoc(path, lines);
  return path;
}

// Another plan on the same chart: its own legend (on), settings, print settings, a task of three
// points, fifty waypoints and two styles of its own; `damaged` lacks its glide ratio.
QString OtherPlan(const doctest::DemoPlanFolder& folder, bool damaged = false) {
  std::vector<std::pair<QString, QString>> values = {
      {"<legendon>", "true"},        {"<maptitle>", "Pinnacles loop"}, {"<pilotname>", "A. Pilot"},
      {"<pilotnotes>", "Tow at ten"}, {"<glide_ratio>", "40"},          {"<airspeed>", "55"},
      {"<cruisespeed>", "80"},       {"<wind_vel>", "15"},             {"<wind_dir>", "270"},
      {"<cring_trans>", "20"},       {"<dring_trans>", "60"},          {"<tpline_thick>", "3"},
      {"<tileheader>", "true"},      {"<tilearrows>", "true"},         {"<tileoverlap>", "25"},
      {"<pagescale>", "0.5"},        {"<printarealeft>", "111"},       {"<printareatop>", "222"},
      {"<printareawidth>", "333"},   {"<printareaheight>", "444"}};
  if (damaged) values.push_back({"<glide_ratio>", ""});
  const QStringList styles = {
      "<wpstyle>\t101\tMine\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t&h000000\t12\t\t\t10\t4\t&h38B7CD",
      "<wpstyle>\t102\tTheirs\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t&hFF0000\t14\t\t\t10\t2\t&h38B7CD"};
  const QString path = PlanFrom(folder, damaged ? "OtherDamaged.tvr" : "Other.tvr", values, styles);
  QStringList kept;
  int waypoints = 0, turnpoints = 0;
  for (const QString& line : doctest::ReadDoc(path)) {
    if (line.startsWith("<waypoint>\t") && waypoints++ >= 50) continue;
    if (line.startsWith("<turnpoint>\t") && turnpoints++ >= 3) continue;
    kept << line;
  }
  doctest::WriteDoc(path, kept);
  return path;
}

// A copy of the chart named `name`, with its world file moved `east` chart pixels east: the
// chart shows the land that far east of the original, so what it still covers lies that much
// further left on it.
QString ShiftedChart(const doctest::DemoPlanFolder& folder, const QString& name, int east) {
  const QString chart = folder.Path(name + ".jpg");
  EXPECT_TRUE(QFile::copy(folder.chart, chart));
  const int dpi = JpegHeader::Read(chart).dpi;
  const double metres = 63.5 * 200 / (dpi > 0 ? dpi : 200);  // a chart pixel on the ground
  QStringList world = doctest::ReadDoc(folder.Path("Monterey_Bay.tfw"));
  for (QString& line : world) {
    if (!line.startsWith("<world_map_left>\t")) continue;
    const double left = line.section('\t', 1).toDouble();
    line = "<world_map_left>\t" + QString::number(left + east * metres, 'f', 3);
  }
  doctest::WriteDoc(folder.Path(name + ".tfw"), world);
  return chart;
}

// The value of a tag in a document file.
QString TagIn(const QString& path, const QString& tag) {
  for (const QString& line : doctest::ReadDoc(path))
    if (line.startsWith(tag + "\t")) return line.section('\t', 1);
  return "(none)";
}

// The print settings the palette edits.
struct PrintSettings {
  bool header, arrows;
  int overlap;
  double scale;
  int left, top, width, height;
  static PrintSettings Now() {
    return {G::TileHeader,    G::TileArrows,   G::TileOverlap,    G::PageScale,
            G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight};
  }
  bool operator==(const PrintSettings&) const = default;
};

// A letter page setup, and the print-area palette shown through Set Print Area; null when
// the palette is not on show.
PagePrintWindow* ShowPrintPalette() {
  G::Printer_Set = true;
  G::page_w = 576;
  G::page_h = 756;
  G::page_hrez = G::page_vrez = 72;
  Tovrin::instance().FileSetPrintArea();
  PagePrintWindow* w = PagePrintWindow::existing();
  return w && w->isVisible() ? w : nullptr;
}

class PlanReplaced : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copied);
    Start();
  }
  // The program as it starts, on the demo plan or on `plan`.
  void Start(const QString& plan = {}) {
    G::DeleteAllData();
    ASSERT_TRUE(StartOnScreen());
    G::FileUnchanged();
    ScriptedUi ui;
    ui.ExpectOpenFile(plan.isEmpty() ? folder.plan : plan);
    Tovrin::instance().FileOpen();
    ASSERT_EQ(G::DocFolderItem, plan.isEmpty() ? folder.plan : plan);
  }
  doctest::DemoPlanFolder folder;
};

// The long tables run one way of replacing the plan per case, each case a process of its own
// that ctest runs beside the others; the ways are named in the order of each table.
struct Way {
  int index;
  const char* name;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }
const Way kWaysUnderWay[] = {{0, "OpenOnTheAltitudeLayer"}, {1, "OpenOnTheDistanceLayer"},
                             {2, "OpenOfADamagedPlan"},     {3, "NewMap"},
                             {4, "ReplaceMap"}};
const Way kWaysUnderWindows[] = {{0, "Open"},
                                 {1, "HandedOverByTheDesktop"},
                                 {2, "OpenOfADamagedPlan"},
                                 {3, "NewMapOverStylesOfItsOwn"},
                                 {4, "ReplaceMapByANewerScan"},
                                 {5, "ReplaceMapByAChartBeyondTheWaypoints"}};
class ReplacedWhileUnderWay : public PlanReplaced, public ::testing::WithParamInterface<Way> {};
class ReplacedUnderOpenWindows : public PlanReplaced, public ::testing::WithParamInterface<Way> {};

}  // namespace

TEST_F(PlanReplaced, ThePrintPalettesControlsAndCancelComeFromTheNewPlan) {
  const std::vector<std::pair<QString, QString>> other = {
      {"<tileheader>", "false"}, {"<tilearrows>", "true"},      {"<tileoverlap>", "25"},
      {"<pagescale>", "0.5"},    {"<printarealeft>", "111"},    {"<printareatop>", "222"},
      {"<printareawidth>", "-333"}, {"<printareaheight>", "444"}};
  const QString plan = PlanFrom(folder, "Other.tvr", other);
  auto damagedValues = other;
  damagedValues.push_back({"<glide_ratio>", ""});
  const QString damaged = PlanFrom(folder, "Damaged.tvr", damagedValues);

  struct Case {
    const char* what;
    std::function<void(ScriptedUi&)> replace;
  };
  const Case cases[] = {
      {"another plan opened",
       [&](ScriptedUi& ui) {
         ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(plan);
         Tovrin::instance().FileOpen();
       }},
      {"a new chart",
       [&](ScriptedUi& ui) {
         ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(folder.chart);
         Tovrin::instance().FileNew();
       }},
      {"a damaged plan, and the reset",
       [&](ScriptedUi& ui) {
         ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(damaged).ExpectMessage(kReset);
         Tovrin::instance().FileOpen();
       }},
  };
  for (const Case& c : cases) {
    if (&c != &cases[0]) Start();
    // The demo plan's print settings, a page setup, and the palette shown on them.
    G::TileHeader = true;
    G::TileArrows = false;
    G::TileOverlap = 10;
    G::PageScale = 0.75;
    G::PrintAreaLeft = 500;
    G::PrintAreaTop = 400;
    G::PrintAreaWidth = 800;
    G::PrintAreaHeight = 900;
    PagePrintWindow* w = ShowPrintPalette();
    ASSERT_TRUE(w) << c.what;
    w->PageOverlap->setValue(30);  // the pilot's change, not yet closed or cancelled
    ASSERT_TRUE(G::Changed());

    ScriptedUi ui;
    c.replace(ui);
    ASSERT_TRUE(ui.AllUsed()) << c.what;
    ASSERT_EQ(PagePrintWindow::existing(), w) << c.what << ": the palette stays";
    const PrintSettings now = PrintSettings::Now();

    EXPECT_EQ(w->PageHeader->isChecked(), now.header) << c.what;
    EXPECT_EQ(w->PageArrows->isChecked(), now.arrows) << c.what;
    EXPECT_EQ(w->PageOverlap->value(), now.overlap) << c.what;
    EXPECT_EQ(w->OverlapText->text(), QString("Page Overlap = %1%").arg(now.overlap)) << c.what;
    EXPECT_EQ(w->EditFieldScale->text(), PagePrintWindow::ScaleText(now.scale)) << c.what;
    // Opening a plan chose its layer: the buttons show no print tool unless one is in use.
    const bool printTool = G::SameName(G::CursorType, "print");
    EXPECT_EQ(w->DefineButton->isChecked(), printTool && G::DrawMode == 7) << c.what;
    EXPECT_EQ(w->MoveButton->isChecked(), printTool && G::DrawMode == 5) << c.what;

    w->Cancel_Button->click();
    EXPECT_TRUE(PrintSettings::Now() == now) << c.what << ": Cancel keeps the plan's own print settings";
    w->close();
  }
}

namespace {

// ---- what the toolbar and the Edit menu show -------------------------------------------------

struct ToolbarState {
  int drawMode;
  QString tool;
  int layerButton;
  QStringList toolButtons;
  QStringList editCaptions;
  QList<bool> editEnabled;
  bool insertButton, editButton;
  QString hint;
  bool operator==(const ToolbarState&) const = default;
  std::string Text() const {
    QStringList enabled;
    for (bool b : editEnabled) enabled << (b ? "on" : "off");
    return QStringLiteral("layer %1 tool %2 | button %3 tools %4 | %5 | %6 | insert %7 edit %8 | %9")
        .arg(drawMode).arg(tool).arg(layerButton).arg(toolButtons.join(','), editCaptions.join('/'),
             enabled.join(',')).arg(insertButton).arg(editButton).arg(hint)
        .toStdString();
  }
};

ToolbarState ShownNow(MainWindow& m) {
  ToolbarState s{G::DrawMode, G::CursorType.toLower(), tools_test::SelectedLayer(m), tools_test::SelectedTools(m),
                 {}, {}, m.insert_button->isEnabled(), m.edit_Button->isEnabled(), m.Hint->text()};
  for (const char* name : tools_test::kEditItems) {
    QAction* a = tools_test::EditItem(QString::fromLatin1(name));
    s.editCaptions << a->text();
    s.editEnabled << a->isEnabled();
  }
  return s;
}

const char* const kLayerNames[5] = {"", "altitude", "distance", "task", "waypoint"};
const char* const kAddCaptions[5] = {"", "Add Altitude Ring", "Add Distance Ring", "Add Task Turnpoint", "Add Waypoint"};
ToolbarButton* MainWindow::*const kLayerButtons[5] = {nullptr, &MainWindow::Alt_Button, &MainWindow::Distance_Button,
                                                       &MainWindow::task_Button, &MainWindow::waypoint_Button};

ToolbarButton* MainWindow::*ToolButton(const QString& tool) {
  for (const tools_test::ToolRow& t : tools_test::kTools)
    if (tool.compare(QLatin1String(t.what), Qt::CaseInsensitive) == 0) return t.button;
  return nullptr;
}

// The tools the pilot can press on a layer: Insert only on the task, Edit only on waypoints.
QStringList ToolsOf(int layer) {
  QStringList out;
  for (const tools_test::ToolRow& t : tools_test::kTools) {
    const QString tool = QString::fromLatin1(t.what);
    if ((tool == "insert" && layer != 3) || (tool == "edit" && layer != 4)) continue;
    out << tool;
  }
  return out;
}

// The canvas's cursor for each tool.
Qt::CursorShape CursorOf(const QString& tool) {
  if (tool == "pointer") return Qt::SizeAllCursor;
  if (tool == "erase") return Qt::PointingHandCursor;
  if (tool == "hand") return Qt::OpenHandCursor;
  if (tool == "dragscale") return Qt::BitmapCursor;
  return Qt::ArrowCursor;
}

// ---- what a press on the chart does -------------------------------------------------------------

struct Effects {
  bool zoomed = false, landoutSheet = false, turnpointSheet = false, waypointAdded = false, loupe = false,
       panned = false, printArea = false, legend = false;
  bool operator==(const Effects&) const = default;
  std::string Text() const {
    QStringList s;
    const std::pair<bool, const char*> all[] = {{zoomed, "zoomed"},          {landoutSheet, "landout sheet"},
                                                {turnpointSheet, "turnpoint sheet"}, {waypointAdded, "waypoint added"},
                                                {loupe, "loupe"},            {panned, "panned"},
                                                {printArea, "print area changed"}, {legend, "legend moved"}};
    for (const auto& [on, what] : all)
      if (on) s << what;
    return s.isEmpty() ? "nothing" : s.join(", ").toStdString();
  }
};

// Two canvas points, the second up and left of the first, with nothing of the plan near either.
std::pair<QPointF, QPointF> FreeDrag(const ImageView& v) {
  std::vector<QPointF> objects;
  const auto at = [](double x, double y) { return QPointF((x - G::dX) * G::scale_factor, (y - G::dY) * G::scale_factor); };
  for (size_t k = 0; k + 2 < G::landouts.size(); k += 3) objects.push_back(at(G::landouts[k], G::landouts[k + 1]));
  for (int r = 0; r < G::turnpoints.RowCount(); ++r)
    objects.push_back(at(Numbers::Val(G::turnpoints.Cell(r, 2)), Numbers::Val(G::turnpoints.Cell(r, 3))));
  for (int r = 0; r < G::Waypoints.RowCount(); ++r)
    objects.push_back(at(Numbers::Val(G::Waypoints.Cell(r, 24)), Numbers::Val(G::Waypoints.Cell(r, 25))));
  const auto free = [&](QPointF p) {
    if (p.x() < 30 || p.y() < 30 || p.x() > v.width() - 30 || p.y() > v.height() - 30) return false;
    for (const QPointF& o : objects)
      if (std::hypot(o.x() - p.x(), o.y() - p.y()) < 70) return false;
    return true;
  };
  for (int y = 60; y < v.height(); y += 37)
    for (int x = 60; x < v.width(); x += 41) {
      const QPointF to(x, y), from(x + 230, y + 160);
      if (free(from) && free(to)) return {from, to};
    }
  ADD_FAILURE() << "no free place on the canvas";
  return {};
}

// A drag on an empty part of the chart as the pilot makes it, and what came of it.
Effects Probe(MainWindow& m) {
  ImageView& v = *m.ImageView1;
  if (G::scale_factor > 0.6) m.ScaleTo(0.5);  // room to zoom in
  const auto [from, to] = FreeDrag(v);
  const double scale = G::scale_factor;
  const QPoint view(G::dX, G::dY);
  const int waypoints = G::Waypoints.RowCount();
  const QRect area(G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight);
  const QPoint legend(G::legendLeft, G::LegendTop);
  Effects e;
  v.LupePatchRect = QRect();
  PressAndDrag(from, to);
  e.loupe = !v.LupePatchRect.isNull();
  Release(to);
  e.zoomed = G::scale_factor != scale;
  e.panned = !e.zoomed && QPoint(G::dX, G::dY) != view;
  e.waypointAdded = G::Waypoints.RowCount() > waypoints;
  e.printArea = QRect(G::PrintAreaLeft, G::PrintAreaTop, G::PrintAreaWidth, G::PrintAreaHeight) != area;
  e.legend = QPoint(G::legendLeft, G::LegendTop) != legend;
  if (Window_alt* s = Window_alt::existing(); s && s->isVisible()) {
    e.landoutSheet = true;
    s->cancel_Button->click();
  }
  if (Window_alt1* s = Window_alt1::existing(); s && s->isVisible()) {
    e.turnpointSheet = true;
    s->PushButton2->click();
  }
  return e;
}

// Counts the paints of the widget it watches.
struct PaintCount : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A step of each scroll bar and a notch of the wheel move the view as usual, and the canvas shows
// each step at once.
void ExpectBarsAndWheelMoveTheView(MainWindow& m) {
  // Room to scroll both ways: the start-up chart is the canvas's size.
  if (G::scale_factor != 1.0) m.ScaleTo(1.0);
  if (m.HorzScrollBar->maximum() < 80 || m.VertScrollBar->maximum() < 80) m.ScaleTo(2.0);
  ImageView& v = *m.ImageView1;
  PaintCount painted;
  v.installEventFilter(&painted);
  for (auto [bar, offset] : {std::pair{m.HorzScrollBar, &v.mXOffset}, std::pair{m.VertScrollBar, &v.mYOffset}}) {
    ASSERT_GT(bar->maximum(), 80);
    const int to = bar->value() + (bar->value() + 40 <= bar->maximum() ? 40 : -40);
    const int paints = painted.paints;
    bar->setValue(to);
    EXPECT_EQ(*offset, to);
    EXPECT_GT(painted.paints, paints) << "the view moved is shown at once";
  }
  // A notch toward the pilot moves the view down a page, or up where it has no page below.
  const int from = v.mYOffset, page = m.VertScrollBar->pageStep();
  const bool down = from + page <= m.VertScrollBar->maximum();
  const QPointF at(v.width() / 2.0, v.height() / 2.0);
  QWheelEvent wheel(at, v.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  const int paints = painted.paints;
  QApplication::sendEvent(&v, &wheel);
  EXPECT_EQ(v.mYOffset, from + (down ? page : -page));
  EXPECT_EQ(m.VertScrollBar->value(), v.mYOffset);
  EXPECT_GT(painted.paints, paints) << "the view moved is shown at once";
  v.removeEventFilter(&painted);
}

// What the same drag does with `tool` on `layer`, worked out by hand.
Effects Expected(int layer, const QString& tool, bool pannable) {
  Effects e;
  if (tool == "dragscale") e.zoomed = true;
  else if (tool == "lupe") e.loupe = true;
  else if (tool == "hand") e.panned = pannable;
  else if (tool == "pointer") {
    e.landoutSheet = layer <= 2;
    e.turnpointSheet = layer == 3;
    e.waypointAdded = layer == 4;
  }
  return e;
}

}  // namespace

// Whatever was under way on the plan before, each command that puts another plan or chart in
// its place ends it, and leaves the layer and tool exactly as the pilot's own presses on their
// buttons would: the toolbar, the Edit menu, the hint and the cursor show the tool a press uses.
TEST_P(ReplacedWhileUnderWay, EndsWhatWasUnderWayAndAPressUsesTheToolShown) {
  const QString distancePlan = PlanFrom(folder, "Distance.tvr", {{"<mode>", "2"}});
  const QString damaged = PlanFrom(folder, "Damaged.tvr", {{"<glide_ratio>", ""}});
  const QString edition = folder.Path("Monterey_Bay_2027.jpg");
  ASSERT_TRUE(QFile::copy(folder.chart, edition));
  ASSERT_TRUE(QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path("Monterey_Bay_2027.tfw")));

  struct Replacement {
    const char* what;
    std::function<void(ScriptedUi&)> run;
    int layer;         // 0: the layer the toolbar showed stays
    const char* tool;  // nullptr: the tool the toolbar showed stays, where the layer lets it be pressed
    bool marks;
  };
  const Replacement replacements[] = {
      {"Open (a plan on the altitude layer)", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(folder.plan);
         Tovrin::instance().FileOpen();
       }, 1, nullptr, false},
      {"Open (a plan on the distance layer)", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(distancePlan);
         Tovrin::instance().FileOpen();
       }, 2, nullptr, false},
      {"Open of a damaged plan, and the reset", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
         Tovrin::instance().FileOpen();
       }, 1, "dragscale", false},
      {"New Map", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(folder.chart);
         Tovrin::instance().FileNew();
       }, 0, "dragscale", false},
      {"Replace Map", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(edition);
         Tovrin::instance().FileReplaceMap();
       }, 0, "dragscale", true},
  };

  // What is under way when the plan is replaced, over a layer and tool the toolbar shows.
  enum class Under { Nothing, Define, Move, Legend, ZoomDrag, PanDrag, LandoutMove };
  enum class Then { Nothing, Cancel, Close };  // the print-area palette's button after the replacement
  struct State {
    int layer;
    QString tool;
    Under under;
    Then then = Then::Nothing;
  };
  std::vector<State> states;
  for (int layer = 1; layer <= 4; ++layer)
    for (const QString& tool : ToolsOf(layer)) states.push_back({layer, tool, Under::Nothing});
  states.push_back({3, "pointer", Under::Define, Then::Cancel});
  states.push_back({4, "move", Under::Define, Then::Close});
  states.push_back({2, "hand", Under::Define});
  states.push_back({1, "erase", Under::Move, Then::Cancel});
  states.push_back({3, "insert", Under::Move, Then::Close});
  states.push_back({4, "edit", Under::Move});
  states.push_back({3, "pointer", Under::Legend});
  states.push_back({2, "lupe", Under::Legend});
  states.push_back({2, "dragscale", Under::ZoomDrag});
  states.push_back({4, "hand", Under::PanDrag});
  states.push_back({1, "move", Under::LandoutMove});

  MainWindow& m = MainWindow::instance();
  ASSERT_EQ(std::size(replacements), std::size(kWaysUnderWay));
  {
    const Replacement& r = replacements[GetParam().index];
    for (const State& st : states) {
      SCOPED_TRACE(std::string(r.what) + ", before it layer " + std::to_string(st.layer) + " tool " +
                   st.tool.toStdString() + " under way " + std::to_string(int(st.under)) + " then " +
                   std::to_string(int(st.then)));
      if (st.under == Under::LandoutMove) {
        G::FileUnchanged();
        ScriptedUi ui;
        ui.ExpectOpenFile(folder.plan);
        Tovrin::instance().FileOpen();
      }
      // The pilot's presses: the layer, the tool, then what is under way.
      (m.*kLayerButtons[st.layer])->click();
      (m.*ToolButton(st.tool))->click();
      ASSERT_EQ(G::DrawMode, st.layer);
      PagePrintWindow* palette = nullptr;
      std::optional<QPointF> heldAt;
      std::vector<int> landoutsHeld;
      switch (st.under) {
        case Under::Nothing: break;
        case Under::Define:
        case Under::Move:
          palette = ShowPrintPalette();
          ASSERT_TRUE(palette);
          if (st.under == Under::Move) palette->MoveButton->click();
          ASSERT_EQ(G::DrawMode, st.under == Under::Move ? 5 : 7);
          break;
        case Under::Legend:
          LegendWindow::instance().PushButton1->click();
          ASSERT_EQ(G::DrawMode, 6);
          break;
        case Under::ZoomDrag:
        case Under::PanDrag: {
          m.ScaleTo(0.5);
          const auto [from, to] = FreeDrag(*m.ImageView1);
          PressAndDrag(from, to);
          heldAt = to;
          break;
        }
        case Under::LandoutMove: {
          const QPointF landout((G::landouts[0] - G::dX) * G::scale_factor, (G::landouts[1] - G::dY) * G::scale_factor);
          PressAndDrag(landout, landout + QPointF(60, -40));
          heldAt = landout + QPointF(60, -40);
          landoutsHeld = G::landouts;
          break;
        }
      }
      const int shownLayer = st.layer;
      G::FileUnchanged();
      const QString chartBefore = G::MapFilePath;

      {
        ScriptedUi ui;
        r.run(ui);
        ASSERT_TRUE(ui.AllUsed());
      }
      // A chart replaced by itself again changes nothing a save writes.
      EXPECT_EQ(G::Changed(), r.marks && G::MapFilePath != chartBefore)
          << "the layer and tool are taken without marking the plan";
      // A release that comes after the replacement finishes nothing of the plan before.
      if (heldAt) {
        const double scale = G::scale_factor;
        const QPoint view(G::dX, G::dY);
        const std::vector<int> landouts = G::landouts;
        Release(*heldAt);
        EXPECT_EQ(G::scale_factor, scale);
        EXPECT_EQ(QPoint(G::dX, G::dY), view);
        EXPECT_EQ(G::landouts, landouts);
      }
      if (st.under == Under::PanDrag) ExpectBarsAndWheelMoveTheView(m);
      if (palette) {
        ASSERT_EQ(PagePrintWindow::existing(), palette) << "the palette stays";
        EXPECT_FALSE(palette->DefineButton->isChecked());
        EXPECT_FALSE(palette->MoveButton->isChecked());
        if (st.then == Then::Cancel) palette->Cancel_Button->click();
        if (st.then == Then::Close) palette->OK_Button->click();
      }

      // The layer and tool the command chose.
      const int layer = r.layer ? r.layer : shownLayer;
      QString tool = r.tool ? QString::fromLatin1(r.tool) : st.tool;
      if (!ToolsOf(layer).contains(tool)) tool = "pointer";
      const ToolbarState shown = ShownNow(m);
      EXPECT_EQ(shown.drawMode, layer);
      EXPECT_EQ(shown.tool.toStdString(), tool.toLower().toStdString());
      EXPECT_EQ(shown.layerButton, layer) << "the toolbar shows the layer in use, and only it";
      EXPECT_EQ(shown.toolButtons, QStringList{tool}) << "and the tool in use";
      EXPECT_EQ(shown.editCaptions.value(0).toStdString(), kAddCaptions[layer]) << kLayerNames[layer];
      EXPECT_EQ(shown.editEnabled.value(5), layer == 3) << "EditInsert";
      EXPECT_EQ(shown.editEnabled.value(6), layer == 4) << "EditEdit";
      EXPECT_EQ(shown.editEnabled.value(4), layer != 4) << "EditEraseAll";
      EXPECT_EQ(shown.insertButton, layer == 3);
      EXPECT_EQ(shown.editButton, layer == 4);
      if (tool == "dragscale") EXPECT_EQ(shown.hint, "Click and drag a rectangle over the map to zoom.");
      EXPECT_EQ(m.ImageView1->cursor().shape(), CursorOf(tool));

      // A press does what the tool shown does, and nothing else.
      const bool pannable = m.HorzScrollBar->value() < m.HorzScrollBar->maximum() ||
                            m.VertScrollBar->value() < m.VertScrollBar->maximum();
      {
        ScriptedUi ui;  // no press here asks anything
        const Effects got = Probe(m);
        EXPECT_EQ(got.Text(), Expected(layer, tool, pannable).Text());
      }

      // And the pilot's own presses on the layer's and the tool's buttons change nothing shown.
      (m.*kLayerButtons[layer])->click();
      (m.*ToolButton(tool))->click();
      EXPECT_EQ(ShownNow(m).Text(), shown.Text()) << "the state the pilot's presses give";
      if (palette) palette->close();
    }
  }
}

TEST_F(PlanReplaced, TheWaypointEditorShowsTheTablesAfterAReset) {
  // A damaged plan with user styles of its own: the reader takes its waypoints and styles,
  // then finds a value missing and resets.
  QStringList styles;
  for (const char* s : {"<wpstyle>\t101\tMine\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t&h000000\t12\t\t\t10\t4\t&h38B7CD",
                        "<wpstyle>\t102\tTheirs\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t&hFF0000\t14\t\t\t10\t2\t&h38B7CD"})
    styles << QString::fromLatin1(s);
  const QString damaged = PlanFrom(folder, "Damaged.tvr", {{"<glide_ratio>", ""}}, styles);

  Tovrin::instance().WindowWayPointEditor();
  WPEditor& e = WPEditor::instance();
  ASSERT_TRUE(e.isVisible());
  ASSERT_GT(e.ListCount(), 0) << "the demo plan's waypoints";

  {
    ScriptedUi ui;
    ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
    Tovrin::instance().FileOpen();
  }
  ASSERT_EQ(WPEditor::existing(), &e);
  ASSERT_EQ(G::WPStyle.RowCount(), 7) << "the built-in styles only";
  ASSERT_EQ(G::Waypoints.RowCount(), 0);

  // Both menus list exactly the styles in memory, and the index table follows them.
  for (QComboBox* menu : {e.StylePop, e.MultiStylePop}) {
    QStringList entries;
    for (int k = 0; k < menu->count(); ++k) entries << menu->itemText(k);
    QStringList names;
    for (int r = 0; r < G::WPStyle.RowCount(); ++r) names << G::WPStyle.Cell(r, 1);
    EXPECT_EQ(entries.join('|').toStdString(), names.join('|').toStdString()) << menu->objectName().toStdString();
  }
  EXPECT_EQ(G::StylePopIndex, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // The list and its status line: the empty table, not the plan before.
  EXPECT_EQ(e.ListCount(), 0);
  EXPECT_EQ(e.WPStatus->text(), WPListCommands::StatusText(0, 0));
}

namespace {

// Where the demo plan's first waypoint lies on the canvas.
QPoint FirstWaypointOnCanvas() {
  return {int((Numbers::Val(G::Waypoints.Cell(0, 24)) - G::dX) * G::scale_factor),
          int((Numbers::Val(G::Waypoints.Cell(0, 25)) - G::dY) * G::scale_factor)};
}

// The fatal failures of the case so far.
int FatalFailures() {
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < result->total_part_count(); ++i) n += result->GetTestPartResult(i).fatally_failed();
  return n;
}

QStringList StyleNames() {
  QStringList names;
  for (int r = 0; r < G::WPStyle.RowCount(); ++r) names << G::WPStyle.Cell(r, 1);
  return names;
}

QStringList Entries(const QComboBox* menu) {
  QStringList entries;
  for (int k = 0; k < menu->count(); ++k) entries << menu->itemText(k);
  return entries;
}

}  // namespace

// Every window the pilot may have open, each with something typed or set and not yet applied,
// while another plan or chart takes the place of the one it shows: afterwards each shows the plan
// now in memory, what was not applied dropped, or it has closed. The legend's Show Legend box,
// clicked as the pilot clicks it, switches what it showed, and the save writes what it shows.
TEST_P(ReplacedUnderOpenWindows, EachWindowShowsTheNewPlanOrCloses) {
  const QString other = OtherPlan(folder);
  const QString damaged = OtherPlan(folder, true);
  const QString scan = ShiftedChart(folder, "Monterey_Bay_2027", -150);
  const QString neighbour = ShiftedChart(folder, "Nevada", 3000);

  struct Replacement {
    const char* what;
    std::function<void(ScriptedUi&)> run;
    bool legendBefore;  // the legend as the plan before has it: unlike the plan after, where they differ
    bool keepsPlan = false;  // the plan is carried onto another chart
    QString before = {};     // the plan before, when not the demo plan
  };
  const Replacement replacements[] = {
      {"Open", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(other);
         Tovrin::instance().FileOpen();
       }, false},
      {"a plan the desktop hands over", [&](ScriptedUi&) { Tovrin::instance().OpenDocument(other); }, false},
      {"Open of a damaged plan, and the reset", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
         Tovrin::instance().FileOpen();
       }, false},
      {"New Map, over a plan with styles of its own", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(folder.chart);
         Tovrin::instance().FileNew();
       }, true, false, other},
      {"Replace Map by a newer scan", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(scan);
         Tovrin::instance().FileReplaceMap();
       }, false, true},
      {"Replace Map by a chart that no longer covers the waypoints", [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(neighbour);
         Tovrin::instance().FileReplaceMap();
       }, false, true},
  };

  MainWindow& m = MainWindow::instance();
  struct Window {
    const char* what;
    std::function<void(const Replacement&)> open;  // on the plan before, with an edit not applied
    std::function<void(const Replacement&)> check;  // after the replacement
  };
  double formID = 0;  // the waypoint in the editor's form before
  const Window windows[] = {
      {"the parameters palette",
       [&](const Replacement&) {
         parameters& p = parameters::instance();
         ASSERT_TRUE(p.isVisible());
         p.glide->setValue(p.glide->value() + 4);
         p.Slider_trans->setValue(p.Slider_trans->value() + 10);
         ASSERT_TRUE(p.Apply_button->isEnabled());
       },
       [&](const Replacement&) {
         parameters* p = parameters::existing();
         ASSERT_TRUE(p && p->isVisible());
         EXPECT_EQ(p->glide->value(), 2 * G::glide_ratio);
         EXPECT_EQ(p->LDfield->text().toStdString(), std::to_string(G::airspeed));
         EXPECT_EQ(p->CruiseField->text().toStdString(), std::to_string(G::CruiseSpeed));
         EXPECT_EQ(p->wind->value(), G::wind_vel);
         EXPECT_EQ(p->windbearing->text().toStdString(), std::to_string(G::wind_dir));
         EXPECT_EQ(p->Slider_trans->value(), G::cring_trans);
         EXPECT_EQ(p->DSlider_trans->value(), G::dring_trans);
         EXPECT_EQ(p->TSlider_thick->value(), G::TPLine_thick);
         EXPECT_FALSE(p->Apply_button->isEnabled()) << "nothing left to apply";
       }},
      {"the task summary",
       [&](const Replacement&) {
         Tovrin::instance().WindowTaskSummary();
         ASSERT_EQ(TaskWindow::instance().Tasklist->rowCount(), G::turnpoints.RowCount());
       },
       [&](const Replacement&) {
         // Opening a plan or a chart hides it; shown or not, it lists the plan's task.
         TaskWindow* t = TaskWindow::existing();
         ASSERT_TRUE(t);
         const TaskAnalysis::Summary s = TaskAnalysis::Summarise(G::turnpoints);
         ASSERT_EQ(t->Tasklist->rowCount(), int(s.rows.size()));
         for (int r = 0; r < t->Tasklist->rowCount(); ++r)
           for (int c = 0; c < 7; ++c) {
             const QTableWidgetItem* item = t->Tasklist->item(r, c);
             EXPECT_EQ((item ? item->text() : "(none)").toStdString(), s.rows[size_t(r)].value(c).toStdString()) << r << ", " << c;
           }
         EXPECT_EQ(t->TD->text().toStdString(), s.TD.toStdString());
         EXPECT_EQ(t->tp->text().toStdString(), s.tp.toStdString());
       }},
      {"the waypoint editor",
       [&](const Replacement&) {
         Tovrin::instance().WindowWayPointEditor();
         WPEditor& e = WPEditor::instance();
         ASSERT_TRUE(e.RecordLoaded());
         formID = Numbers::Val(G::Waypoints.Cell(e.FormRow(), 0));
         e.WPName->setText("Not saved");
         ASSERT_TRUE(e.SaveButton->isEnabled());
       },
       [&](const Replacement& r) {
         WPEditor* e = WPEditor::existing();
         ASSERT_TRUE(e && e->isVisible());
         if (r.keepsPlan) {
           const int row = WPTables::RowOfID(formID);
           const bool listed = row >= 0 && G::BooleanOf(G::Waypoints.Cell(row, 23));
           EXPECT_EQ(e->FormRow(), listed ? row : -1) << "the form keeps its waypoint while the list lists it";
         }
         EXPECT_EQ(Entries(e->StylePop).join('|').toStdString(), StyleNames().join('|').toStdString());
         EXPECT_EQ(Entries(e->MultiStylePop).join('|').toStdString(), StyleNames().join('|').toStdString());
         int listed = 0;
         for (int r = 0; r < G::Waypoints.RowCount(); ++r) listed += G::BooleanOf(G::Waypoints.Cell(r, 23));
         EXPECT_EQ(e->ListCount(), listed);
         EXPECT_EQ(e->WPStatus->text().toStdString(), WPListCommands::StatusText(G::Waypoints.RowCount(), listed).toStdString());
         if (const int row = e->FormRow(); row >= 0) {
           EXPECT_TRUE(G::BooleanOf(G::Waypoints.Cell(row, 23))) << "the form shows a waypoint the list lists";
           EXPECT_EQ(e->WPName->text().toStdString(), G::Waypoints.Cell(row, 1).toStdString());
           EXPECT_EQ(QPoint(e->CurrentX, e->CurrentY),
                     QPoint(Numbers::Val(G::Waypoints.Cell(row, 24)), Numbers::Val(G::Waypoints.Cell(row, 25))))
               << "the preview's place on the chart now in use";
           EXPECT_FALSE(e->SaveButton->isEnabled());
         } else {
           EXPECT_EQ(e->WPName->text().toStdString(), "");
           EXPECT_FALSE(e->SaveButton->isEnabled());
         }
       }},
      {"the waypoint info window",
       [&](const Replacement&) {
         const QPoint at = FirstWaypointOnCanvas();
         m.ImageView1->ShowWPinfo(0, at.x(), at.y());
         ASSERT_TRUE(WPWindow::existing() && WPWindow::existing()->isVisible());
       },
       [&](const Replacement&) {
         const WPWindow* w = WPWindow::existing();
         EXPECT_FALSE(w && w->isVisible()) << "it told of a waypoint of the plan before";
       }},
      {"the raw waypoint and style views",
       [&](const Replacement&) {
         // Each as the pilot opens it on the plan before: refreshed, or made anew.
         Tovrin::instance().WindowWaypointsraw();
         ViewWPData::instance().PushButton1->click();
         delete ViewWPStyles::existing();
         Tovrin::instance().WindowWPStylesRaw();
       },
       [&](const Replacement&) {
         ViewWPData* d = ViewWPData::existing();
         ASSERT_TRUE(d && d->isVisible());
         ASSERT_EQ(d->RowCount(), G::Waypoints.RowCount());
         int unlike = 0;
         for (int r = 0; r < d->RowCount(); ++r)
           for (int c : {1, 23, 24, 25}) unlike += d->CellText(r, c) != G::Waypoints.Cell(r, c);
         EXPECT_EQ(unlike, 0) << "cells unlike the waypoint table's";
         EXPECT_EQ(d->north->text().toStdString(), G::DMS(G::Map_Boundary_North).toStdString());
         EXPECT_EQ(d->east->text().toStdString(), G::DMS(G::Map_Boundary_East).toStdString());
         ViewWPStyles* s = ViewWPStyles::existing();
         ASSERT_TRUE(s && s->isVisible());
         EXPECT_EQ(s->Text().toStdString(), ViewWPStyles::StyleText().toStdString());
       }},
      {"the print-area palette",
       [&](const Replacement&) {
         PagePrintWindow* w = ShowPrintPalette();
         ASSERT_TRUE(w);
         w->PageOverlap->setValue(w->PageOverlap->value() + 5);
       },
       [&](const Replacement&) {
         PagePrintWindow* w = PagePrintWindow::existing();
         ASSERT_TRUE(w && w->isVisible());
         const PrintSettings now = PrintSettings::Now();
         EXPECT_EQ(w->PageHeader->isChecked(), now.header);
         EXPECT_EQ(w->PageArrows->isChecked(), now.arrows);
         EXPECT_EQ(w->PageOverlap->value(), now.overlap);
         EXPECT_EQ(w->EditFieldScale->text().toStdString(), PagePrintWindow::ScaleText(now.scale).toStdString());
         EXPECT_FALSE(w->DefineButton->isChecked());
         EXPECT_FALSE(w->MoveButton->isChecked());
         w->Cancel_Button->click();
         EXPECT_TRUE(PrintSettings::Now() == now) << "Cancel keeps the plan's own print settings";
       }},
      // Last: the pilot's click activates the palette.
      {"the legend palette",
       [&](const Replacement& r) {
         Tovrin::instance().WindowLegend();
         LegendWindow& l = LegendWindow::instance();
         if (l.CheckBox1->isChecked() != r.legendBefore) QTest::mouseClick(l.CheckBox1, Qt::LeftButton);
         ASSERT_EQ(G::LegendOn, r.legendBefore);
         l.mapTitlefield->setText("Not applied");
         ASSERT_TRUE(l.UpdateButton->isEnabled());
       },
       [&](const Replacement&) {
         LegendWindow* l = LegendWindow::existing();
         ASSERT_TRUE(l && l->isVisible());
         EXPECT_EQ(l->CheckBox1->isChecked(), G::LegendOn);
         EXPECT_EQ(l->mapTitlefield->text().toStdString(), G::MapTitle.toStdString());
         EXPECT_EQ(l->authorfield->text().toStdString(), G::PilotName.toStdString());
         EXPECT_EQ(l->NotesField->toPlainText().toStdString(), G::PilotNotes.toStdString());
         EXPECT_FALSE(l->UpdateButton->isEnabled()) << "nothing left to apply";
         // The pilot clicks the box: the window manager makes the palette active, the box turns.
         const bool seen = l->CheckBox1->isChecked();
         l->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(l));
         QTest::mouseClick(l->CheckBox1, Qt::LeftButton);
         EXPECT_EQ(l->CheckBox1->isChecked(), !seen) << "the click turns what the pilot saw";
         EXPECT_EQ(G::LegendOn, l->CheckBox1->isChecked());
         if (!G::ProjectionLoaded()) return;  // the start-up chart: nothing can be saved
         const QString saved = folder.Path("Saved.tvr");
         QFile::remove(saved);
         ScriptedUi ui;
         ui.ExpectSaveFile(saved);
         Tovrin::instance().FileSaveAs();
         ASSERT_TRUE(ui.AllUsed());
         EXPECT_EQ(TagIn(saved, "<legendon>").toStdString(), l->CheckBox1->isChecked() ? "true" : "false");
       }},
  };

  ASSERT_EQ(std::size(replacements), std::size(kWaysUnderWindows));
  {
    const Replacement& r = replacements[GetParam().index];
    SCOPED_TRACE(r.what);
    if (!r.before.isEmpty()) Start(r.before);
    G::Printer_Set = true;
    G::PrintAreaLeft = 500;
    G::PrintAreaTop = 400;
    G::PrintAreaWidth = 800;
    G::PrintAreaHeight = 900;
    for (const Window& w : windows) {
      SCOPED_TRACE(std::string("before, ") + w.what);
      const int fatal = FatalFailures();
      w.open(r);
      ASSERT_EQ(FatalFailures(), fatal) << "the window is not as the pilot left it";
    }
    {
      ScriptedUi ui;
      if (G::Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);
      r.run(ui);
      ASSERT_TRUE(ui.AllUsed());
    }
    for (const Window& w : windows) {
      SCOPED_TRACE(w.what);
      w.check(r);
    }
  }
}

// A modal window holds the main window and its menus, but not the desktop, which may hand over a
// plan while one is open: the window closes unfinished, so that nothing begun on the plan before
// is finished on the one handed over, and the held keys and the canvas are free again.
TEST_F(PlanReplaced, APlanHandedOverClosesTheModalWindowsUnfinished) {
  const QString other = OtherPlan(folder);
  MainWindow& m = MainWindow::instance();
  const auto press = [&](int layer) {
    (m.*kLayerButtons[layer])->click();
    m.add_Button->click();
    Click(FreeDrag(*m.ImageView1).first);
  };
  const auto editor = [] {
    Tovrin::instance().WindowWayPointEditor();
    EXPECT_TRUE(WPEditor::instance().RecordLoaded());
    return &WPEditor::instance();
  };
  struct Modal {
    const char* what;
    std::function<QDialog*()> open;
  };
  const Modal modals[] = {
      {"the altitude sheet of a new landout", [&]() -> QDialog* { press(1); return Window_alt::existing(); }},
      {"the altitude sheet of a new task point", [&]() -> QDialog* { press(3); return Window_alt1::existing(); }},
      {"the new style dialog", [&]() -> QDialog* { editor()->BevelButton4->click(); return NewStyle::existing(); }},
      {"the style update dialog", [&]() -> QDialog* { editor(); return UpdateStyle::Show(); }},
      {"the frame picker", [&]() -> QDialog* { editor()->BevelButton2->click(); return FrameWindow::existing(); }},
      {"the icon picker", [&]() -> QDialog* { editor()->BevelButton1->click(); return IconWindow::existing(); }},
  };
  // Each plan handed over is the one the next window opens on.
  QString handed = other;
  for (const Modal& modal : modals) {
    SCOPED_TRACE(modal.what);
    const QPointer<QDialog> w = modal.open();
    ASSERT_TRUE(w && w->isVisible());
    {
      ScriptedUi ui;
      if (G::Changed()) ui.ExpectThreeButton(Ui::Button::Alternate);
      Tovrin::instance().OpenDocument(handed);
      ASSERT_TRUE(ui.AllUsed());
    }
    ASSERT_EQ(G::DocFolderItem, handed);
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_FALSE(AltitudeSheetShown());
    EXPECT_FALSE(G::Changed()) << "the plan as it was handed over";
    if (w && w->isVisible()) w->reject();  // so that the next window opens on its own
    handed = handed == other ? folder.plan : other;
  }
}

// The reset after a damaged plan gives the altitude layer its own rings, also where the damaged
// plan asked for the distance rings and the altitude layer was in use already.
TEST_F(PlanReplaced, TheResetDrawsTheAltitudeLayersOwnRings) {
  const QString damaged = PlanFrom(folder, "Damaged.tvr", {{"<mode>", "2"}, {"<glide_ratio>", ""}});
  ASSERT_EQ(G::DrawMode, 1);
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
    Tovrin::instance().FileOpen();
    ASSERT_TRUE(ui.AllUsed());
  }
  ASSERT_EQ(G::DrawMode, 1);
  // A landout placed now brings the rings of the layer shown.
  G::landouts = {900, 900, 500};
  G::RebuildMap();
  EXPECT_EQ(G::mode, 1);
  EXPECT_EQ(G::LastDrawn.toStdString(), "alt");
}

// The legend on the chart after the reset names the altitude rings, as the layer and the legend
// palette do, also where the damaged plan asked for the distance rings: the chart as the reset
// composed it is the chart as the next composition draws it.
TEST_F(PlanReplaced, AfterTheResetTheChartsLegendNamesTheAltitudeRings) {
  const QString damaged = PlanFrom(folder, "Damaged.tvr",
                                   {{"<mode>", "2"},
                                    {"<legendon>", "true"},
                                    {"<legendleft>", "0"},
                                    {"<legendtop>", "0"},
                                    {"<glide_ratio>", ""}});
  {
    ScriptedUi ui;
    ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
    Tovrin::instance().FileOpen();
    ASSERT_TRUE(ui.AllUsed());
  }
  ASSERT_EQ(G::mode, 1);
  ASSERT_TRUE(G::LegendOn);
  ASSERT_EQ(G::scale_factor, 1.0);
  const QImage composed = G::MapScaled.copy();
  ASSERT_FALSE(composed.isNull());
  EXPECT_NE(composed.pixel(5, 5), qRgb(255, 255, 255)) << "the legend is drawn in the chart's corner";
  G::Graphics_Changed = true;
  MainWindow::instance().ImageView1->Refresh(false);
  ASSERT_FALSE(G::Graphics_Changed) << "composed again";
  EXPECT_TRUE(G::MapScaled == composed) << "the legend the reset drew names the rings of the layer shown";
  EXPECT_TRUE(LegendWindow::instance().MapTypeText->text().startsWith("Altitude Contours Mapping"));
}

INSTANTIATE_TEST_SUITE_P(EachWay, ReplacedWhileUnderWay, ::testing::ValuesIn(kWaysUnderWay));
INSTANTIATE_TEST_SUITE_P(EachWay, ReplacedUnderOpenWindows, ::testing::ValuesIn(kWaysUnderWindows));
