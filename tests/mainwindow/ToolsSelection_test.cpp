// Tool and layer selection: the Select methods, SwitchToTool, the tool buttons' hints
// and the layer buttons.
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "mainwindow/ToolsFixture.h"
#include "state/Services.h"

using namespace tools_test;
namespace gv = Global_vars;

// Each pass first puts the window into a state no Select method produces: the Edit tool, a
// held-key lending, layer 3, Insert on and Edit off, a known hint and a cross cursor. Whatever
// still holds after the call shows what the Select method leaves alone. For the "edit" row,
// SelectEdit is called twice.
TEST_F(ToolsTest, EachToolSelectionShowsOnlyItsButtonAndLeavesTheRestAlone) {
  for (const ToolRow& t : kTools) {
    SCOPED_TRACE(t.what);
    w->SelectEdit();
    // KeyOn is set before every call so that keepsKeyOn can show which Select methods clear it;
    // only the hand and loupe rows expect it to stay true.
    gv::KeyOn = true;
    gv::DrawMode = 3;
    w->EnableInsert(true);
    w->EnableEdit(false);
    w->Hint->setText(QStringLiteral("before"));
    w->ImageView1->setCursor(Qt::CrossCursor);

    // std::invoke calls the member-function pointer on *w, the same as (w->*t.select)().
    std::invoke(t.select, *w);

    EXPECT_EQ(gv::CursorType, QString::fromLatin1(t.cursorType));
    EXPECT_EQ(gv::KeyOn, t.keepsKeyOn);
    // SelectedTools prefixes "?" to any button that shows neither of its pictures. A one-name list
    // therefore proves that this button shows its selected picture and the other seven show their
    // normal ones.
    EXPECT_EQ(SelectedTools(*w), QStringList{QString::fromLatin1(t.what)});
    // The layer, the enabled states, the hint and the canvas cursor stay.
    EXPECT_EQ(gv::DrawMode, 3);
    EXPECT_TRUE(w->insert_button->isEnabled());
    EXPECT_FALSE(w->edit_Button->isEnabled());
    EXPECT_EQ(w->Hint->text(), QStringLiteral("before"));
    EXPECT_EQ(w->ImageView1->cursor().shape(), Qt::CrossCursor);
  }
}

// The landout and turnpoint pairs are given distinct non-negative values so a reset to -1 is
// visible, while the waypoint pair checks that SelectMove leaves WPFlag and WPFlag2 untouched.
TEST_F(ToolsTest, SelectMoveForgetsHoveredLandoutsAndTurnpointsButNotWaypoints) {
  gv::LFlag = 3;
  gv::LFlag2 = 6;
  gv::TPFlag = 1;
  gv::TPFlag2 = 2;
  gv::WPFlag = 4;
  gv::WPFlag2 = 5;
  w->SelectMove();
  EXPECT_EQ(gv::LFlag, -1);
  EXPECT_EQ(gv::LFlag2, -1);
  EXPECT_EQ(gv::TPFlag, -1);
  EXPECT_EQ(gv::TPFlag2, -1);
  EXPECT_EQ(gv::WPFlag, 4);
  EXPECT_EQ(gv::WPFlag2, 5);
  // LFlag is set again so the check after SelectErase shows that only SelectMove resets it.
  gv::LFlag = 3;
  w->SelectErase();
  EXPECT_EQ(gv::LFlag, 3);
}

// Each row gives the name passed to SwitchToTool, the CursorType it should produce, the kTools
// entry whose button should light, and the canvas cursor it sets. "POINTER" and "LUPE" become
// "pointer" and "Lupe", so the name matches without regard to case.
TEST_F(ToolsTest, SwitchToToolSetsTheCanvasCursorAtOnce) {
  struct Row {
    const char* name;
    const char* cursorType;
    const char* button;
    Qt::CursorShape cursor;
  };
  const Row rows[] = {
      {"hand", "hand", "hand", Qt::OpenHandCursor},
      {"POINTER", "pointer", "pointer", Qt::SizeAllCursor},
      {"erase", "erase", "erase", Qt::PointingHandCursor},
      {"Move", "move", "move", Qt::ArrowCursor},
      {"insert", "insert", "insert", Qt::ArrowCursor},
      {"LUPE", "Lupe", "lupe", Qt::ArrowCursor},
      {"dragscale", "dragscale", "dragscale", Qt::BitmapCursor},
      {"Edit", "edit", "edit", Qt::ArrowCursor},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The cross cursor is set again before each switch, so the expected shape must come from
    // SwitchToTool itself.
    w->ImageView1->setCursor(Qt::CrossCursor);
    gv::KeyOn = true;
    w->SwitchToTool(QString::fromLatin1(r.name));
    EXPECT_EQ(gv::CursorType, QString::fromLatin1(r.cursorType));
    EXPECT_EQ(SelectedTools(*w), QStringList{QString::fromLatin1(r.button)});
    EXPECT_EQ(w->ImageView1->cursor().shape(), r.cursor);
    // Only the lent tools keep a held key's lending.
    EXPECT_EQ(gv::KeyOn, QByteArray(r.button) == "hand" || QByteArray(r.button) == "lupe");
  }
}

// Every name here is outside the accepted list: "print" is a CursorType value rather than a tool
// name, and "lupe " has a trailing space. These show that nothing is trimmed and that unknown
// names change nothing at all.
TEST_F(ToolsTest, SwitchToToolIgnoresNamesOutsideItsList) {
  w->SelectErase();
  gv::KeyOn = true;
  // The CursorType, KeyOn and cursor preset here are values no valid switch would leave together,
  // so any partial change by SwitchToTool would show.
  gv::CursorType = QStringLiteral("print");
  w->ImageView1->setCursor(Qt::CrossCursor);
  for (const char* name : {"print", "", "zoom", "lupe "}) {
    SCOPED_TRACE(name);
    w->SwitchToTool(QString::fromLatin1(name));
    EXPECT_EQ(gv::CursorType, QStringLiteral("print"));
    EXPECT_TRUE(gv::KeyOn);
    EXPECT_EQ(SelectedTools(*w), QStringList{QStringLiteral("erase")});
    EXPECT_EQ(w->ImageView1->cursor().shape(), Qt::CrossCursor);
  }
}

// Rows pair a button with the layer it is pressed in. kKept means the hint line must still read
// "kept".
TEST_F(ToolsTest, ToolButtonsWriteTheirHintsByLayer) {
  const char* kKept = nullptr;
  struct Row {
    ToolbarButton* MainWindow::*button;
    int drawMode;
    const char* cursorType;
    const char* hint;  // nullptr: the hint line keeps its text
    int layerAfter = 0;  // 0: the layer stays
  };
  // A placement (5 to 7) that returns to `lastmode` ends at a tool choice: the hint is then the
  // layer's it returned to.
  const Row rows[] = {
      {&MainWindow::handButton, 4, "hand", "Click and drag on the map to pan."},
      {&MainWindow::scale_button, 6, "dragscale", "Click and drag a rectangle over the map to zoom.", 4},
      {&MainWindow::LupeButton, 1, "Lupe", "Click and drag to magnify the area under the cursor."},
      {&MainWindow::add_Button, 1, "pointer",
       "Click the cursor on the map to place a landout point that creates Altitude rings."},
      {&MainWindow::add_Button, 2, "pointer",
       "Click the cursor on the map to place a landout point that creates Distance rings."},
      {&MainWindow::add_Button, 3, "pointer", "Click the cursor on the map to place a task turnpoint ."},
      {&MainWindow::add_Button, 4, "pointer", kKept},
      {&MainWindow::add_Button, 7, "pointer", kKept, 4},
      {&MainWindow::insert_button, 3, "insert",
       "Click the cursor on a turnpoint and drag it to insert a new turnpoint between it and the next "
       "turnpoint."},
      {&MainWindow::Move_button, 1, "move",
       "Click the cursor on a landout to drag it to a new location.  It will snap to other turnpoints."},
      {&MainWindow::Move_button, 2, "move",
       "Click the cursor on a landout to drag it to a new location.  It will snap to other turnpoints."},
      {&MainWindow::Move_button, 3, "move",
       "Click the cursor on a turnpoint to drag it to a new location.  It will snap to other turnpoints "
       "and landouts."},
      {&MainWindow::Move_button, 4, "move", kKept},
      {&MainWindow::delete_button, 2, "erase", "Click the cursor on a landout to delete it."},
      {&MainWindow::delete_button, 3, "erase", "Click the cursor on a turnpoint to delete it."},
      {&MainWindow::delete_button, 5, "erase", kKept, 4},
      {&MainWindow::edit_Button, 4, "edit", kKept},
      {&MainWindow::edit_Button, 1, "edit", kKept},
  };
  // Both buttons are enabled first, because a disabled Insert or Edit button ignores the click, as
  // DisabledInsertAndEditButtonsDoNothing checks.
  w->EnableInsert(true);
  w->EnableEdit(true);
  for (const Row& r : rows) {
    ToolbarButton* b = w->*r.button;
    SCOPED_TRACE(b->objectName().toStdString() + " in layer " + std::to_string(r.drawMode));
    gv::DrawMode = r.drawMode;
    // lastmode is 4 for every row, so each row pressed during a placement layer (5, 6 or 7)
    // expects layerAfter 4. For example, scale_button in layer 6 ends in layer 4 with the zoom
    // hint.
    gv::lastmode = 4;
    // CursorType is emptied so the expected value must come from this click alone.
    gv::CursorType.clear();
    w->Hint->setText(QStringLiteral("kept"));
    b->click();
    EXPECT_EQ(gv::CursorType, QString::fromLatin1(r.cursorType));
    EXPECT_EQ(w->Hint->text(), r.hint ? QString::fromLatin1(r.hint) : QStringLiteral("kept"));
    // A layerAfter of 0 means the click must leave DrawMode where the row put it.
    EXPECT_EQ(gv::DrawMode, r.layerAfter ? r.layerAfter : r.drawMode);
  }
}

// Choosing a tool or a layer while the print area or the legend is being placed ends the
// placement: the press then uses what the toolbar shows, and the print-area palette's tool
// buttons let go. Going back to the layer the placement returns to is no change of the plan.
TEST_F(ToolsTest, AToolOrLayerChosenDuringAPlacementEndsIt) {
  int released = 0;
  // The release hook is replaced by a counter, so the test can see how many times a choice asks
  // the print-area palette to let go of its tools.
  Services::ReleasePrintTools = [&] { ++released; };
  struct Choice {
    const char* what;
    ToolbarButton* MainWindow::*button;
    int layer;         // the layer in use afterwards
    const char* tool;  // and the tool
    bool marks;
  };
  const Choice choices[] = {
      {"the zoom tool", &MainWindow::scale_button, 2, "dragscale", false},
      {"the Add tool", &MainWindow::add_Button, 2, "pointer", false},
      {"the layer it returns to", &MainWindow::Distance_Button, 2, "pointer", false},
      {"the altitude layer", &MainWindow::Alt_Button, 1, "pointer", true},
      {"the task layer", &MainWindow::task_Button, 3, "pointer", false},
  };
  for (const int placement : {5, 6, 7}) {
    for (const Choice& c : choices) {
      SCOPED_TRACE(std::string(c.what) + " during placement " + std::to_string(placement));
      // Each pass starts in the distance layer with the Move tool and then begins the placement.
      // The first three choices therefore all end in layer 2.
      w->Distance_Button->click();
      w->Move_button->click();
      gv::BeginPlacement(placement);
      // The changed flag is cleared after the placement begins, so Changed() afterwards reflects
      // only the click.
      gv::FileUnchanged();
      released = 0;
      (w->*c.button)->click();
      EXPECT_EQ(gv::DrawMode, c.layer);
      EXPECT_EQ(gv::CursorType, QString::fromLatin1(c.tool));
      EXPECT_EQ(SelectedLayer(*w), c.layer);
      EXPECT_EQ(SelectedTools(*w), QStringList{c.tool});
      // Exactly one release per choice is expected, whether the click picks a tool or a layer.
      EXPECT_EQ(released, 1) << "the palette's Define and Move let go";
      // Only the altitude choice expects the document marked changed, since it is the one choice
      // that leaves the distance layer for the other ring kind.
      EXPECT_EQ(gv::Changed(), c.marks);
    }
  }
}

// ScaleTo records each requested scale and writes it back to scale_factor, so each step starts
// from where the previous step ended. From 0.4, which lies between 0.5 and 0.33, magnify goes up
// to 0.5, then reduce steps down to 0.33 and then 0.25.
TEST_F(ToolsTest, ZoomStepsLeaveToolIconsAndHintAlone) {
  std::vector<double> scales;
  Services::ScaleTo = [&](double s) { scales.push_back(s); gv::scale_factor = s; };
  gv::ZoomLevel = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
  gv::scale_factor = 0.4;  // between two steps, after a zoom rectangle
  w->SelectMove();
  w->Hint->setText(QStringLiteral("kept"));
  w->magnify_button->click();
  w->reduce_button->click();
  w->reduce_button->click();
  EXPECT_EQ(scales, (std::vector<double>{0.5, 0.33, 0.25}));
  EXPECT_EQ(gv::CursorType, QStringLiteral("move"));
  EXPECT_EQ(SelectedTools(*w), QStringList{QStringLiteral("move")});
  EXPECT_EQ(w->Hint->text(), QStringLiteral("kept"));
  // The hook captures the local vector by reference, so it is cleared before that vector goes out
  // of scope.
  Services::ScaleTo = nullptr;
}

TEST_F(ToolsTest, DisabledInsertAndEditButtonsDoNothing) {
  w->EnableInsert(false);
  w->EnableEdit(false);
  w->SelectHand();
  w->Hint->setText(QStringLiteral("kept"));
  // Insert is clicked through real mouse events and Edit through click(), so both paths into a
  // disabled button are covered.
  QTest::mouseClick(w->insert_button, Qt::LeftButton);
  w->edit_Button->click();
  EXPECT_EQ(gv::CursorType, QStringLiteral("hand"));
  EXPECT_EQ(w->Hint->text(), QStringLiteral("kept"));
}

// ---- layer buttons ---------------------------------------------------------------------

namespace {

// Rows are the layers 1 to 4 and columns follow kEditItems order. For example, the entry at layer
// 3, column 5 is the caption expected on EditInsert after the task layer is chosen.
const char* const kCaptions[4][7] = {
    {"Add Altitude Ring", "Delete Altitude Ring", "Move Altitude Ring", "Delete Last Altitude Ring",
     "Delete All Altitude Rings", "Insert", "Edit"},
    {"Add Distance Ring", "Delete Distance Ring", "Move Distance Ring", "Delete Last Distance Ring",
     "Delete All Distance Rings", "Insert", "Edit"},
    {"Add Task Turnpoint", "Delete Task Turnpoint", "Move Task Turnpoint", "Delete Last Task Turnpoint",
     "Delete All Task Turnpoints", "Insert Task Turnpoint", "Edit"},
    {"Add Waypoint", "Delete Waypoint", "Move Waypoint", "Delete", "Delete All", "Insert",
     "Edit Waypoint"},
};
// This is the hint each layer button writes, indexed by layer minus one.
const char* const kHints[4] = {
    "Click the cursor on the map to place a landout point that creates Altitude rings.",
    "Click the cursor on the map to place a landout point that creates Distance rings.",
    "Click the cursor on the map to place a task turnpoint .",
    "Click the cursor on the map to create a new waypoint.",
};

// Maps a layer number from 1 to 4 onto its button through kLayers; the layer argument must stay in
// that range.
ToolbarButton* LayerButtonOf(MainWindow& w, int layer) { return w.*kLayers[layer - 1].button; }

}  // namespace

// Each row gives the starting layer and ring mode, the layer pressed, the ring mode expected, and
// whether the document gets marked changed. Pressing 1 or 2 sets the ring mode to that number,
// while 3 and 4 keep it. Only an actual change of mode marks the document, as in rows {1,1,2} and
// {3,2,1}.
TEST_F(ToolsTest, LayerButtonsChooseLayerToolEnablingCaptionsAndHint) {
  struct Row {
    int from, fromMode, press;
    int mode;
    bool marksChanged;
  };
  const Row rows[] = {
      {1, 1, 1, 1, false},  // the current layer again
      {1, 1, 2, 2, true},   {1, 1, 3, 1, false}, {1, 1, 4, 1, false},
      {3, 1, 1, 1, false},  // back from the task to the rings shown: the ring mode stayed 1
      {2, 2, 2, 2, false},  {2, 2, 3, 2, false}, {4, 2, 2, 2, false},
      {4, 1, 1, 1, false},  {3, 2, 1, 1, true},  {3, 2, 4, 2, false},
  };
  // With LastDrawn empty, no layer button triggers a ring redraw, so the final check can expect it
  // still empty.
  gv::LastDrawn.clear();  // no rings drawn yet: no layer button draws any
  for (const Row& r : rows) {
    SCOPED_TRACE("from " + std::to_string(r.from) + " press " + std::to_string(r.press));
    gv::DrawMode = r.from;
    gv::mode = r.fromMode;
    gv::FileUnchanged();
    gv::KeyOn = true;
    // SelectLupe keeps KeyOn true, so the check after the click shows that the layer button itself
    // ends the lending.
    w->SelectLupe();
    // The buttons' enabled states are set to the opposite of what the pressed layer should leave,
    // so the expectations below can only pass if the click sets them.
    w->EnableInsert(r.press != 3);
    w->EnableEdit(r.press != 4);
    for (const char* n : kEditItems) {
      // Every caption is overwritten with "stale", so each expected caption must be rewritten by
      // the click.
      EditItem(QString::fromLatin1(n))->setText(QStringLiteral("stale"));
      EditItem(QString::fromLatin1(n))->setEnabled(r.press == 4);  // the opposite of most rows
    }

    LayerButtonOf(*w, r.press)->click();

    EXPECT_EQ(gv::DrawMode, r.press);
    EXPECT_EQ(gv::mode, r.mode);
    EXPECT_EQ(gv::Changed(), r.marksChanged);
    EXPECT_EQ(gv::CursorType, QStringLiteral("pointer"));
    EXPECT_FALSE(gv::KeyOn);  // choosing a layer ends a held-key tool
    EXPECT_EQ(SelectedTools(*w), QStringList{QStringLiteral("pointer")});
    EXPECT_EQ(SelectedLayer(*w), r.press);
    EXPECT_EQ(w->insert_button->isEnabled(), r.press == 3);
    EXPECT_EQ(w->edit_Button->isEnabled(), r.press == 4);
    EXPECT_EQ(w->Hint->text(), QString::fromLatin1(kHints[r.press - 1]));
    // For example, pressing layer 4 expects "Delete" on EditDeleteLast and "Edit Waypoint" on
    // EditEdit.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(EditItem(QString::fromLatin1(kEditItems[i]))->text(),
                QString::fromLatin1(kCaptions[r.press - 1][i]))
          << kEditItems[i];
    // The menus were recomputed for the new layer.
    EXPECT_EQ(EditItem("EditInsert")->isEnabled(), r.press == 3);
    EXPECT_EQ(EditItem("EditEdit")->isEnabled(), r.press == 4);
    // DeleteLast and EraseAll are enabled in every layer except the waypoint layer.
    EXPECT_EQ(EditItem("EditDeleteLast")->isEnabled(), r.press != 4);
    EXPECT_EQ(EditItem("EditEraseAll")->isEnabled(), r.press != 4);
    EXPECT_EQ(gv::LastDrawn, QString());
  }
}

// The waypoint layer button sets up the Edit-enabled, Insert-disabled state and the waypoint
// captions and hint. The bare SelectContour that follows must leave all of these as the waypoint
// button set them.
TEST_F(ToolsTest, BareLayerSelectionsChangeOnlyLayerPicturesAndInsert) {
  // A document of ring mode 1 read while the waypoint layer is chosen.
  w->waypoint_Button->click();
  gv::FileUnchanged();
  // supress is turned on only around the call and turned off right after, so later steps run with
  // it off.
  gv::supress = true;
  w->SelectContour();
  gv::supress = false;
  EXPECT_EQ(gv::DrawMode, 1);
  EXPECT_EQ(gv::mode, 1);
  // Clicking the waypoint button kept the ring mode at 1, and SelectContour sets 1, so nothing
  // changed.
  EXPECT_FALSE(gv::Changed()) << "the ring mode stayed 1";
  EXPECT_EQ(SelectedLayer(*w), 1);
  EXPECT_FALSE(w->insert_button->isEnabled());
  EXPECT_TRUE(w->edit_Button->isEnabled());
  EXPECT_EQ(EditItem(QStringLiteral("EditEdit"))->text(), QStringLiteral("Edit Waypoint"));
  EXPECT_EQ(w->Hint->text(), QString::fromLatin1(kHints[3]));

  // Task and waypoint layers leave every enabled state and the ring mode.
  w->EnableInsert(false);
  gv::FileUnchanged();
  w->SelectTask();
  EXPECT_EQ(gv::DrawMode, 3);
  EXPECT_FALSE(w->insert_button->isEnabled());
  EXPECT_FALSE(gv::Changed());
  EXPECT_EQ(gv::mode, 1);
  // SelectRing changes the ring mode to 2, while the tool stays the pointer set by the earlier
  // waypoint click.
  w->SelectRing();
  EXPECT_EQ(gv::mode, 2);
  EXPECT_EQ(gv::CursorType, QStringLiteral("pointer"));
}

// The tab is set to "left" before the loop, and each layer click in turn must leave it unchanged.
TEST_F(ToolsTest, LayerChangeLeavesTheParametersPageWhenFormatIsNotShown) {
  Global_vars::tab = QStringLiteral("left");
  gv::DrawMode = 1;
  for (ToolbarButton* b : {w->Distance_Button, w->task_Button, w->waypoint_Button, w->Alt_Button}) {
    b->click();
    EXPECT_EQ(gv::tab, QStringLiteral("left"));
  }
}

// The first part checks that DrawRing, starting from the marker "none", records "alt". The rows
// then check that Alt redraws only when distance rings are shown and Distance only when altitude
// rings are shown. Task and waypoint never redraw, and an empty LastDrawn stays empty.
TEST_F(ToolsTest, RingLayerButtonsRedrawRingsOnlyWhenTheOtherKindIsShown) {
  // The ring drawing marks which kind it drew.
  gv::LastDrawn = QStringLiteral("none");
  w->ImageView1->DrawRing();
  ASSERT_EQ(gv::LastDrawn, QStringLiteral("alt"));

  struct Row {
    const char* lastDrawn;
    ToolbarButton* MainWindow::*button;
    const char* after;
  };
  const Row rows[] = {
      {"dist", &MainWindow::Alt_Button, "alt"},       {"alt", &MainWindow::Alt_Button, "alt"},
      {"alt", &MainWindow::Distance_Button, "dist"},  {"dist", &MainWindow::Distance_Button, "dist"},
      {"dist", &MainWindow::task_Button, "dist"},     {"alt", &MainWindow::waypoint_Button, "alt"},
      {"", &MainWindow::Alt_Button, ""},              {"", &MainWindow::Distance_Button, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.lastDrawn) + " " + (w->*r.button)->objectName().toStdString());
    gv::LastDrawn = QString::fromLatin1(r.lastDrawn);
    (w->*r.button)->click();
    EXPECT_EQ(gv::LastDrawn, QString::fromLatin1(r.after));
  }
}
