// Windows that stay open while another plan takes the place of the one they were showing: the
// print-area palette and the waypoint editor show the plan now in memory, with the real
// commands on the demo plan.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <functional>

#include "app/Tovrin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ToolsFixture.h"
#include "printing/PagePrintWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPListCommands.h"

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
  // The program as it starts, on the demo plan.
  void Start() {
    G::DeleteAllData();
    ASSERT_TRUE(StartOnScreen());
    G::changed = false;
    ScriptedUi ui;
    ui.ExpectOpenFile(folder.plan);
    Tovrin::instance().FileOpen();
    ASSERT_EQ(G::DocFolderItem, folder.plan);
  }
  doctest::DemoPlanFolder folder;
};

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
    ASSERT_TRUE(G::changed);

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

TEST_F(PlanReplaced, CancelAndCloseGiveBackTheLayerAndToolTheNewPlanPutOnTheToolbar) {
  const QString damaged = PlanFrom(folder, "Damaged.tvr", {{"<glide_ratio>", ""}});
  struct Case {
    const char* what;
    std::function<void(ScriptedUi&)> replace;
    int layer;          // the layer in use afterwards
    const char* tool;   // and the tool
  };
  const Case cases[] = {
      // The demo plan asks for the altitude layer; the tool stays.
      {"another plan opened",
       [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(folder.plan);
         Tovrin::instance().FileOpen();
       },
       1, "pointer"},
      // A new chart keeps the layer and takes the zoom tool.
      {"a new chart",
       [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(folder.chart);
         Tovrin::instance().FileNew();
       },
       3, "dragscale"},
      {"a damaged plan, and the reset",
       [&](ScriptedUi& ui) {
         ui.ExpectOpenFile(damaged).ExpectMessage(kReset);
         Tovrin::instance().FileOpen();
       },
       1, "dragscale"},
  };
  MainWindow& m = MainWindow::instance();
  for (const Case& c : cases) {
    for (const bool cancel : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (cancel ? ", then Cancel" : ", then Close"));
      Start();
      // The pilot works on the task with the Add tool, and shows the palette over it.
      m.task_Button_Action();
      m.add_Button_Action();
      ASSERT_EQ(G::DrawMode, 3);
      PagePrintWindow* w = ShowPrintPalette();
      ASSERT_TRUE(w);
      ASSERT_EQ(G::DrawMode, 7) << "the Define tool";
      G::changed = false;

      {
        ScriptedUi ui;
        c.replace(ui);
        ASSERT_TRUE(ui.AllUsed());
      }
      ASSERT_EQ(PagePrintWindow::existing(), w);
      (cancel ? w->Cancel_Button : w->OK_Button)->click();

      EXPECT_EQ(G::DrawMode, c.layer);
      EXPECT_EQ(G::CursorType.toStdString(), c.tool);
      // What the toolbar shows is what a click does.
      EXPECT_EQ(tools_test::SelectedLayer(m), G::DrawMode);
      EXPECT_EQ(tools_test::SelectedTools(m), QStringList{QString::fromLatin1(c.tool)});
      w->close();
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
