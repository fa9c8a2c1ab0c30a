// The choice of tool and layer: toolbar items and their presses, the Select methods,
// SwitchToTool, the layer buttons, and the held L and space keys.
#include <QAction>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "planning/parameters.h"
#include "mainwindow/MainWindow.h"
#include "platform/CustomScrollBar.h"
#include "platform/KeyState.h"
#include "platform/Commands.h"
#include "platform/ToolbarController.h"
#include "state/Global_vars.h"

namespace gv = Global_vars;

namespace {

void SetHint(MainWindow& w, const char* text) { w.ShowHint(QString::fromLatin1(text)); }

// ---- toolbar items ------------------------------------------------------------------

struct ButtonRow {
  ToolbarButton* MainWindow::*button;
  const char* objectName;
  int order;
  const char* caption;
  const char* help;
  const char* icon;
  const char* mask;
  const char* selected;  // nullptr for the zoom steps
  void (MainWindow::*action)();
};

const ButtonRow kButtons[] = {
    {&MainWindow::handButton, "handButton", 1, "Drag", "Click and drag the Map around", "hand2",
     "hand2_mask", "hand_sel", &MainWindow::handButton_Action},
    {&MainWindow::scale_button, "scale_button", 2, "Zoom",
     "Click and drag on the map to zoom to that area", "scale", "scale_mask", "scale_sel4",
     &MainWindow::scale_button_Action},
    {&MainWindow::magnify_button, "magnify_button", 3, "Enlarge", "Zoom in on Map", "magnify2",
     "magnify2_mask", nullptr, &MainWindow::magnify_button_Action},
    // Reduce has no mask of its own: it is drawn through the Enlarge mask.
    {&MainWindow::reduce_button, "reduce_button", 4, "Reduce", "Zoom out from Map", "reduce2",
     "magnify2_mask", nullptr, &MainWindow::reduce_button_Action},
    {&MainWindow::LupeButton, "LupeButton", 5, "Loupe",
     "Click and Drag to magnify the area under the cursor", "Loupe2", "Loupe2_mask", "Loupe2_sel",
     &MainWindow::LupeButton_Action},
    {&MainWindow::Alt_Button, "Alt_Button", 7, "Altitude",
     "Click on the map to place or edit Altitude Rings", "altitude", "altitude_mask",
     "altitude_sel", &MainWindow::Alt_Button_Action},
    {&MainWindow::Distance_Button, "Distance_Button", 8, "Distance",
     "Click on the map to place or edit Distance Rings", "distance", "distance_mask",
     "distance_sel", &MainWindow::Distance_Button_Action},
    {&MainWindow::task_Button, "task_Button", 9, "Task", "Place or edit Turnpoints", "task2",
     "task2_mask", "task_sel", &MainWindow::task_Button_Action},
    {&MainWindow::waypoint_Button, "waypoint_Button", 10, "Waypoint", "Place or edit Waypoints",
     "wp", "wp_mask", "wp_sel", &MainWindow::waypoint_Button_Action},
    {&MainWindow::add_Button, "add_Button", 12, "   Add   ",
     "Add a Landout or Turnpoint by clicking on the map", "add", "add_mask", "add_sel",
     &MainWindow::add_Button_Action},
    {&MainWindow::insert_button, "insert_button", 13, "Insert",
     "Click on a Turnpoint and drag to Insert a new Turnpoint after it", "insert", "insert_mask",
     "insert_sel", &MainWindow::insert_button_Action},
    {&MainWindow::Move_button, "Move_button", 14, "Move",
     "Click a Landout or Turnpoint and drag to move it", "move", "move_mask", "move_sel",
     &MainWindow::Move_button_Action},
    {&MainWindow::delete_button, "delete_button", 15, "Delete",
     "Delete Landout, Waypoint, or Turnpoint", "delete", "delete_mask", "delete_sel",
     &MainWindow::delete_button_Action},
    {&MainWindow::edit_Button, "edit_Button", 16, "Edit", "Edit Waypoint", "edit", "edit_mask",
     "edit_sel", &MainWindow::edit_Button_Action},
};

const ButtonRow* RowOf(ToolbarButton* MainWindow::*button) {
  for (const ButtonRow& r : kButtons)
    if (r.button == button) return &r;
  return nullptr;
}

// Gives each of `buttons` its normal picture, the chosen one its selected picture.
template <size_t N>
void ShowChosen(MainWindow& w, ToolbarButton* MainWindow::*const (&buttons)[N],
                ToolbarButton* MainWindow::*chosen) {
  for (auto b : buttons) {
    ToolbarButton* button = w.*b;
    const ButtonRow* row = RowOf(b);
    if (!button || !row) continue;
    button->SetIconPicture(ToolbarController::Picture(
        QString::fromLatin1(b == chosen ? row->selected : row->icon)));
  }
}

ToolbarButton* MainWindow::*const kToolButtons[] = {
    &MainWindow::add_Button,  &MainWindow::insert_button, &MainWindow::Move_button,
    &MainWindow::delete_button, &MainWindow::edit_Button, &MainWindow::handButton,
    &MainWindow::scale_button, &MainWindow::LupeButton};

ToolbarButton* MainWindow::*const kLayerButtons[] = {
    &MainWindow::Alt_Button, &MainWindow::Distance_Button, &MainWindow::task_Button,
    &MainWindow::waypoint_Button};

// ---- tools ---------------------------------------------------------------------------

void SelectTool(MainWindow& w, ToolbarButton* MainWindow::*button, const char* name,
                bool endsHeldKey) {
  // A placement acts by its layer alone: choosing a tool ends it, so the press uses the tool shown.
  gv::EndAnyPlacement();
  ShowChosen(w, kToolButtons, button);
  if (endsHeldKey) gv::KeyOn = false;
  if (w.Toolbar1) w.Toolbar1->Refresh(true);
  gv::CursorType = QString::fromLatin1(name);
}

struct ToolByName {
  const char* name;
  void (MainWindow::*select)();
  int cursor;  // a Qt::CursorShape, or -1 for the zoom-rectangle cursor
  ToolbarButton* MainWindow::*button;
  void (MainWindow::*press)();  // the button's own press: the selection and its hint
};

// In the order SwitchToTool compares the names.
const ToolByName kToolNames[] = {
    {"hand", &MainWindow::SelectHand, Qt::OpenHandCursor, &MainWindow::handButton, &MainWindow::handButton_Action},
    {"pointer", &MainWindow::SelectPointer, Qt::SizeAllCursor, &MainWindow::add_Button, &MainWindow::add_Button_Action},
    {"erase", &MainWindow::SelectErase, Qt::PointingHandCursor, &MainWindow::delete_button,
     &MainWindow::delete_button_Action},
    {"move", &MainWindow::SelectMove, Qt::ArrowCursor, &MainWindow::Move_button, &MainWindow::Move_button_Action},
    {"insert", &MainWindow::SelectInsert, Qt::ArrowCursor, &MainWindow::insert_button,
     &MainWindow::insert_button_Action},
    {"lupe", &MainWindow::SelectLupe, Qt::ArrowCursor, &MainWindow::LupeButton, &MainWindow::LupeButton_Action},
    {"dragscale", &MainWindow::SelectDragScale, -1, &MainWindow::scale_button, &MainWindow::scale_button_Action},
    {"edit", &MainWindow::SelectEdit, Qt::ArrowCursor, &MainWindow::edit_Button, &MainWindow::edit_Button_Action},
};

const ToolByName* ToolNamed(const QString& name) {
  for (const ToolByName& t : kToolNames)
    if (gv::SameName(name, t.name)) return &t;
  return nullptr;
}

void SetToolCursor(MainWindow& w, const ToolByName& t) {
  if (w.ImageView1)
    w.ImageView1->setCursor(t.cursor < 0 ? ImageView::ZoomCursor() : QCursor(static_cast<Qt::CursorShape>(t.cursor)));
}

// ---- layers --------------------------------------------------------------------------

// `byPilot`: the pilot's own choice of a ring layer marks the plan; a new plan taking its
// layer does not.
void SelectLayer(MainWindow& w, int layer, bool byPilot = true) {
  gv::EndAnyPlacement();
  ShowChosen(w, kLayerButtons, kLayerButtons[layer - 1]);
  const bool ringLayer = layer <= 2;
  if (ringLayer) w.EnableInsert(false);
  if ((!ringLayer || !gv::supress) && w.Toolbar1) w.Toolbar1->Refresh(true);
  if (gv::DrawMode == layer) return;
  if (gv::tab.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0) {
    if (const auto g = ParameterRules::FormatGroupOf(layer)) parameters::instance().set_format_pallet(*g);
  }
  if (parameters* p = parameters::existing()) p->update();
  gv::DrawMode = layer;
  if (ringLayer) gv::mode = layer;
}

// Captions of EditAdd, EditDelete, EditMove, EditDeleteLast, EditEraseAll, EditInsert, EditEdit.
const char* const kEditItems[7] = {"EditAdd",      "EditDelete", "EditMove", "EditDeleteLast",
                                   "EditEraseAll", "EditInsert", "EditEdit"};
const char* const kEditCaptions[4][7] = {
    {"Add Altitude Ring", "Delete Altitude Ring", "Move Altitude Ring", "Delete Last Altitude Ring",
     "Delete All Altitude Rings", "Insert", "Edit"},
    {"Add Distance Ring", "Delete Distance Ring", "Move Distance Ring", "Delete Last Distance Ring",
     "Delete All Distance Rings", "Insert", "Edit"},
    {"Add Task Turnpoint", "Delete Task Turnpoint", "Move Task Turnpoint",
     "Delete Last Task Turnpoint", "Delete All Task Turnpoints", "Insert Task Turnpoint", "Edit"},
    {"Add Waypoint", "Delete Waypoint", "Move Waypoint", "Delete", "Delete All", "Insert",
     "Edit Waypoint"},
};

// A menu item by name, through the application's menu bar (or the window's own).
QAction* MenuItem(MainWindow& w, const char* name) {
  const QString n = QString::fromLatin1(name);
  if (Tovrin* app = Tovrin::existing(); app && app->menuBar()) {
    if (QAction* a = app->menuBar()->Item(n)) return a;
  }
  if (QWidget* bar = w.menuWidget()) return bar->findChild<QAction*>(n);
  return nullptr;
}

const char* const kLayerHints[4] = {
    "Click the cursor on the map to place a landout point that creates Altitude rings.",
    "Click the cursor on the map to place a landout point that creates Distance rings.",
    "Click the cursor on the map to place a task turnpoint .",
    "Click the cursor on the map to create a new waypoint.",
};

const char kRingsLeftOutHint[] =
    "There is not enough memory to draw the rings: a landout placed on the map shows only its mark.";

// A ring layer's hint invites a landout that makes rings; while the rings cannot be drawn, it
// says what a landout placed then shows.
void LayerHint(MainWindow& w, int layer) {
  if ((layer == 1 || layer == 2) && gv::RingsOnView.LeftOut())
    SetHint(w, kRingsLeftOutHint);
  else
    SetHint(w, kLayerHints[layer - 1]);
}

void LayerButton(MainWindow& w, int layer, bool byPilot = true) {
  w.EnableInsert(layer == 3);
  w.EnableEdit(layer == 4);
  if (layer == 1) {
    w.SelectPointer();
    SelectLayer(w, 1, byPilot);
  } else {
    SelectLayer(w, layer, byPilot);
    w.SelectPointer();
  }
  for (int i = 0; i < 7; ++i) {
    if (QAction* item = MenuItem(w, kEditItems[i]))
      item->setText(QString::fromLatin1(kEditCaptions[layer - 1][i]));
  }
  Tovrin::instance().EnableMenuItems();
  // The overlay shows the rings drawn last; a ring layer shows its own kind. A new plan
  // draws its own rings.
  if (byPilot && w.ImageView1 && layer == 1 && gv::SameName(gv::LastDrawn, "dist")) {
    w.ImageView1->DrawRing();
    w.ImageView1->Refresh(false);
  } else if (byPilot && w.ImageView1 && layer == 2 && gv::SameName(gv::LastDrawn, "alt")) {
    w.ImageView1->DrawRing2();
    w.ImageView1->Refresh(false);
  }
  LayerHint(w, layer);  // after the rings, which may not have been drawn
}

}  // namespace

// ---- building the toolbar and the timer -------------------------------------------------

void MainWindow::CreateToolbar() {
  KeyState::Get();  // start watching the keys before any is pressed
  if (!Toolbar1) {
    Toolbar1 = new ToolbarController(centralWidget() ? centralWidget() : this);
    Commands::On(Toolbar1, &ToolbarController::ViewChanged, this, "Toolbar",
                 [this](int view) { Toolbar1_ViewChanged(view); });
  }
  if (handButton) return;
  // The items' Open events: each takes its order number, pictures, caption and help tag.
  for (const ButtonRow& r : kButtons) {
    auto* b = new ToolbarButton(Toolbar1);
    b->setObjectName(QString::fromLatin1(r.objectName));
    b->SetupButton(r.order, ToolbarController::Picture(QString::fromLatin1(r.icon)),
                   ToolbarController::Picture(QString::fromLatin1(r.mask)),
                   QString::fromLatin1(r.caption), QString::fromLatin1(r.help), false);
    this->*r.button = b;
    // A press's command goes by the button's caption.
    Commands::On(b, &ToolbarButton::Action, this, QString::fromLatin1(r.caption).trimmed(),
                 [this, action = r.action] { (this->*action)(); });
  }
  Separator1 = new ToolbarSeparator(Toolbar1);
  Separator1->setObjectName(QStringLiteral("Separator1"));
  Separator1->itemIndex = 6;
  Separator2 = new ToolbarSeparator(Toolbar1);
  Separator2->setObjectName(QStringLiteral("Separator2"));
  Separator2->itemIndex = 11;
  Toolbar1->Endcap()->setObjectName(QStringLiteral("endcap"));
}

void MainWindow::EnableCheckKeyDown(bool on) {
  if (!CheckKeyDown) return;
  if (on && !CheckKeyDown->isActive()) CheckKeyDown->start();
  if (!on) CheckKeyDown->stop();
}

void MainWindow::EnableInsert(bool on) {
  if (insert_button) insert_button->enable(on);
}
void MainWindow::EnableEdit(bool on) {
  if (edit_Button) edit_Button->enable(on);
}

// ---- tool selections --------------------------------------------------------------------

void MainWindow::SelectPointer() { SelectTool(*this, &MainWindow::add_Button, "pointer", true); }
void MainWindow::SelectInsert() { SelectTool(*this, &MainWindow::insert_button, "insert", true); }
void MainWindow::SelectErase() { SelectTool(*this, &MainWindow::delete_button, "erase", true); }
void MainWindow::SelectEdit() { SelectTool(*this, &MainWindow::edit_Button, "edit", true); }
void MainWindow::SelectDragScale() {
  SelectTool(*this, &MainWindow::scale_button, "dragscale", true);
}
// The two tools the held keys lend leave KeyOn as it is.
void MainWindow::SelectHand() { SelectTool(*this, &MainWindow::handButton, "hand", false); }
void MainWindow::SelectLupe() { SelectTool(*this, &MainWindow::LupeButton, "Lupe", false); }

void MainWindow::SelectMove() {
  SelectTool(*this, &MainWindow::Move_button, "move", true);
  // Nothing counts as hovered or as a snap target when the move starts; waypoints keep theirs.
  gv::LFlag = gv::LFlag2 = gv::TPFlag = gv::TPFlag2 = -1;
}

void MainWindow::SwitchToTool(const QString& name) {
  const ToolByName* t = ToolNamed(name);
  if (!t) return;
  SetToolCursor(*this, *t);
  (this->*t->select)();
}

void MainWindow::TakeLayerAndTool(int layer, const QString& tool) {
  if (layer < 1 || layer > 4) layer = 1;
  LayerButton(*this, layer, false);
  // A tool whose button the layer disables cannot be had on it: the layer's Add tool stays.
  const ToolByName* t = ToolNamed(tool);
  if (t && this->*t->button && (this->*t->button)->isEnabled()) (this->*t->press)();
  if (const ToolByName* now = ToolNamed(gv::CursorType)) SetToolCursor(*this, *now);
}

// ---- layer selections -------------------------------------------------------------------

void MainWindow::SelectContour() { SelectLayer(*this, 1); }
void MainWindow::SelectRing() { SelectLayer(*this, 2); }
void MainWindow::SelectTask() { SelectLayer(*this, 3); }
void MainWindow::SelectWP() { SelectLayer(*this, 4); }

void MainWindow::Alt_Button_Action() { LayerButton(*this, 1); }
void MainWindow::Distance_Button_Action() { LayerButton(*this, 2); }
void MainWindow::task_Button_Action() { LayerButton(*this, 3); }
void MainWindow::waypoint_Button_Action() { LayerButton(*this, 4); }

// ---- tool and zoom buttons ----------------------------------------------------------------

void MainWindow::handButton_Action() {
  SelectHand();
  SetHint(*this, "Click and drag on the map to pan.");
}

void MainWindow::scale_button_Action() {
  SelectDragScale();
  SetHint(*this, "Click and drag a rectangle over the map to zoom.");
}

void MainWindow::magnify_button_Action() { gv::enlarge(); }
void MainWindow::reduce_button_Action() { gv::reduce(); }

void MainWindow::LupeButton_Action() {
  SelectLupe();
  SetHint(*this, "Click and drag to magnify the area under the cursor.");
}

void MainWindow::add_Button_Action() {
  SelectPointer();
  ShowAddHint();
}

void MainWindow::ShowAddHint() {
  if (gv::DrawMode >= 1 && gv::DrawMode <= 3) LayerHint(*this, gv::DrawMode);
}

void MainWindow::RingsShownChanged() {
  // Only a ring layer's own hint speaks of the rings: the hint of a tool chosen since stays.
  const int layer = gv::DrawMode;
  if ((layer != 1 && layer != 2) || !Hint) return;
  const QString shown = Hint->text();
  if (shown == QLatin1String(kLayerHints[layer - 1]) || shown == QLatin1String(kRingsLeftOutHint))
    LayerHint(*this, layer);
}

void MainWindow::insert_button_Action() {
  SelectInsert();
  SetHint(*this,
          "Click the cursor on a turnpoint and drag it to insert a new turnpoint between it and "
          "the next turnpoint.");
}

void MainWindow::Move_button_Action() {
  SelectMove();
  if (gv::DrawMode == 1 || gv::DrawMode == 2)
    SetHint(*this,
            "Click the cursor on a landout to drag it to a new location.  It will snap to other "
            "turnpoints.");
  else if (gv::DrawMode == 3)
    SetHint(*this,
            "Click the cursor on a turnpoint to drag it to a new location.  It will snap to other "
            "turnpoints and landouts.");
}

void MainWindow::delete_button_Action() {
  SelectErase();
  if (gv::DrawMode == 1 || gv::DrawMode == 2)
    SetHint(*this, "Click the cursor on a landout to delete it.");
  else if (gv::DrawMode == 3)
    SetHint(*this, "Click the cursor on a turnpoint to delete it.");
}

void MainWindow::edit_Button_Action() { SelectEdit(); }

// ---- toolbar views ------------------------------------------------------------------------

void MainWindow::Toolbar1_ViewChanged() {
  if (Toolbar1) Toolbar1_ViewChanged(ToolbarController::HeightOf(Toolbar1->CurrentView()));
}

// The canvas and the vertical bar begin right under the toolbar (whose top is 18, under
// the information bar) and end above the horizontal bar, 16 pixels from the bottom.
void MainWindow::Toolbar1_ViewChanged(int height) {
  if (!ImageView1) return;
  QWidget* form = ImageView1->parentWidget() ? ImageView1->parentWidget() : this;
  const int top = height + 18;
  const int h = std::max(0, form->height() - (height + 34));
  ImageView1->setGeometry(ImageView1->x(), top, ImageView1->width(), h);
  if (VertScrollBar) VertScrollBar->setGeometry(VertScrollBar->x(), top, VertScrollBar->width(), h);
  if (!gv::map.isNull()) ImageView1->ResetScrollbars();
}

// ---- held keys ----------------------------------------------------------------------------

void MainWindow::CheckKeyDown_Action() {
  // An altitude sheet finishes its gesture by the tool it was opened for; a placement
  // ignores the tool.
  if (AltitudeSheetShown() || gv::PlacementUnderWay()) return;
  const KeyState& keys = KeyState::Get();
  if (keys.KeyDown(KeyState::kLKey)) {
    if (gv::SameName(gv::CursorType, "lupe") || keys.MouseDown()) return;
    if (!gv::KeyOn) {
      tempcursor = gv::CursorType;
      gv::KeyOn = true;
    }
    gv::CursorType = QStringLiteral("Lupe");
    SwitchToTool(QStringLiteral("lupe"));
    SetHint(*this, "Hold the 'L' key down to temporarily invoke the 'loupe' tool");
  } else if (keys.KeyDown(KeyState::kSpaceBar)) {
    if (gv::SameName(gv::CursorType, "hand") || keys.MouseDown()) return;
    if (!gv::KeyOn) {
      tempcursor = gv::CursorType;
      gv::KeyOn = true;
    }
    gv::CursorType = QStringLiteral("hand");
    SwitchToTool(QStringLiteral("hand"));
    SetHint(*this,
            "Hold the SpaceBar down to temporarily invoke the 'Hand' tool for dragging the map.");
  } else if (gv::KeyOn && !keys.MouseDown()) {
    gv::KeyOn = false;
    gv::CursorType = tempcursor;
    SwitchToTool(tempcursor);
  }
}
