/*
 * Handlers for the menu commands, found by name through the menu binding: they switch drawing
 * tools and write the hint for the current layer, set the zoom, resize the toolbar, show palettes
 * at their remembered places, delete landouts or turnpoints, and open links. Each hint and each
 * deletion depends on Global_vars::DrawMode, read at the moment of the call. Small helpers in the
 * anonymous namespace wrap the main window, and only ChangeView does nothing when there is no
 * window.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/ToolbarController.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditor.h"

namespace {

// Addresses of the Links and Feedback menus; the web site is the application's.
const char* const kTurnpointExchange = "https://tovrin.example/turnpoints/";
const char* const kSupportMail = "mailto:support@tovrin.example";

// Every helper except ChangeView goes through instance(); ChangeView uses existing() instead.
MainWindow& Main() { return MainWindow::instance(); }

void SetHint(const QString& text) {
  // Without a hint label the text is dropped.
  if (Main().Hint) Main().Hint->setText(text);
}

// Switches the tool, then writes the hint the current layer has for it; a layer without
// a hint keeps the hint line as it was.
void Tool(const char* name, std::initializer_list<std::pair<std::initializer_list<int>, const char*>> hints) {
  // The tool is switched even when no pair matches the layer.
  Main().SwitchToTool(QString::fromLatin1(name));
  // The first pair listing the current layer wins; for EditMove with DrawMode 3 the turnpoint text
  // is shown, and with DrawMode 4 the hint line is left unchanged.
  for (const auto& [layers, text] : hints) {
    if (std::find(layers.begin(), layers.end(), Global_vars::DrawMode) != layers.end()) {
      SetHint(QString::fromUtf8(text));
      return;
    }
  }
}

void Scale(double zoom) { Main().ScaleTo(zoom); }

// Moves a palette to its remembered place, shows it and brings it to the front. The
// caller reads the place before it reaches the palette, since reaching a closed one runs
// its Open.
void ShowAt(QWidget& w, int top, int left) {
  // The window is moved before it is shown.
  w.move(left, top);
  w.show();
  w.raise();
}

void ShowRaised(QWidget& w) {
  w.show();
  w.raise();
}

void ChangeView(int view) {
  if (MainWindow* w = MainWindow::existing(); w && w->Toolbar1) w->Toolbar1->ChangeView(view);
}

}  // namespace

// ---- About ---------------------------------------------------------------------------

void Tovrin::FileAboutTovrin() {
  about& w = about::instance();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (!screens.isEmpty()) {
    const QRect s = screens.first()->geometry();
    // Centres on the first screen: with a 1920x1080 screen and a 400x300 window, top is 390 and
    // left is 760, each offset by the screen's origin. With no screens the window stays where it
    // was.
    const int top = Numbers::CInt(s.height() / 2.0 - w.height() / 2.0);
    const int left = Numbers::CInt(s.width() / 2.0 - w.width() / 2.0);
    w.move(s.x() + left, s.y() + top);
  }
  if (w.OKbutton) w.OKbutton->setVisible(true);
  w.show();
}

// ---- Tools ---------------------------------------------------------------------------

void Tovrin::EditAdd() {
  Main().SwitchToTool(QStringLiteral("pointer"));
  Main().ShowAddHint();
}

void Tovrin::EditInsert() {
  // Outside layer 3 the command does nothing, even when reached by its shortcut.
  if (Global_vars::DrawMode != 3) return;
  Tool("insert", {{{3}, "Click the cursor on a turnpoint and drag it to insert a new turnpoint between it and "
                        "the next turnpoint."}});
}

void Tovrin::EditMove() {
  Tool("move", {{{1, 2}, "Click the cursor on a landout to drag it to a new location.  It will snap to other "
                         "turnpoints."},
                {{3}, "Click the cursor on a turnpoint to drag it to a new location.  It will snap to other "
                      "turnpoints and landouts."}});
}

void Tovrin::EditDelete() {
  Tool("erase", {{{1, 2}, "Click the cursor on a landout to delete it."},
                 {{3}, "Click the cursor on a turnpoint to delete it."}});
}

void Tovrin::EditEdit() {
  Tool("edit", {{{4}, "Click the cursor on a Waypoint to edit it's parameters in the  Waypoint Editor."}});
}

void Tovrin::ViewDrag() { Tool("hand", {{{1, 2, 3, 4, 5, 6, 7}, "Click and drag on the map to pan."}}); }
void Tovrin::ViewZoom() { Tool("dragscale", {{{1, 2, 3, 4, 5, 6, 7}, "Click and drag a rectangle over the map to zoom."}}); }
void Tovrin::ViewLoupe() { Tool("lupe", {{{1, 2, 3, 4, 5, 6, 7}, "Click and drag to magnify the area under the cursor."}}); }

// ---- Deleting ------------------------------------------------------------------------

namespace {

// Like every other Edit item, a deletion ends a placement first: the tool shown is chosen
// again, and the layer shown is the one it deletes from.
void EndPlacementFirst() {
  if (!Global_vars::PlacementUnderWay()) return;
  Main().SwitchToTool(Global_vars::ShownTool());
  Global_vars::EndAnyPlacement();  // a placement begun before any tool was chosen
}

}  // namespace

void Tovrin::EditEraseAll() {
  using namespace Global_vars;
  EndPlacementFirst();
  // Layers 1 and 2 hold landouts and layer 3 holds turnpoints; any other layer only has its
  // placement ended.
  if (DrawMode == 1 || DrawMode == 2) {
    EraseLandouts();
    RebuildMap();
  } else if (DrawMode == 3) {
    EraseTurnpoints();
    RebuildMap();
  }
}

void Tovrin::EditDeleteLast() {
  using namespace Global_vars;
  EndPlacementFirst();
  if (DrawMode == 1 || DrawMode == 2) {
    // u is the landout count minus one, so at least two landouts are needed. For example, five
    // landouts give u = 4 and up to three are popped, leaving two; with a single landout nothing
    // is removed.
    const int u = int(landouts.size()) - 1;
    if (u > 0) {
      for (int k = 0; k < 3 && !landouts.empty(); ++k) landouts.pop_back();
      RebuildMap();
    }
  } else if (DrawMode == 3) {
    const int n = turnpoints.LastIndex();
    // A negative last index means there is nothing to remove.
    if (n >= 0) {
      RemoveTP(n);
      RebuildMap();
    }
  }
}

// ---- Zoom ----------------------------------------------------------------------------

void Tovrin::ViewZoomIn() { Global_vars::enlarge(); }
void Tovrin::ViewZoomOut() { Global_vars::reduce(); }
// Full scale and View100 both set the zoom to 1.0.
void Tovrin::ViewFullScale() { Scale(1.0); }
void Tovrin::View100() { Scale(1.0); }
void Tovrin::View75() { Scale(0.75); }
void Tovrin::View50() { Scale(0.5); }
void Tovrin::View33() { Scale(0.33); }
void Tovrin::View25() { Scale(0.25); }
void Tovrin::View15() { Scale(0.15); }

void Tovrin::ViewFittoWindow() {
  ImageView* canvas = Main().ImageView1;
  if (!canvas || Global_vars::W <= 0 || Global_vars::H <= 0) return;
  // Uses the smaller of the width and height ratios so the whole map fits: a 800x600 canvas with W
  // 1600 and H 900 gives 0.5 and 0.667, so the zoom is 0.5.
  const double fit = std::min(double(canvas->width()) / Global_vars::W, double(canvas->height()) / Global_vars::H);
  if (fit > 0) Scale(fit);
}

// ---- Toolbar size --------------------------------------------------------------------

void Tovrin::ViewLargeMenuBar() { ChangeView(0); }
// The toolbar view numbers are 0 for large, 1 for medium and 2 for small.
void Tovrin::ViewMediumMenuBar() { ChangeView(1); }
void Tovrin::ViewSmallMenuBar() { ChangeView(2); }

// ---- Palettes ------------------------------------------------------------------------

void Tovrin::WindowParameters() {
  const int top = Global_vars::PWtop, left = Global_vars::PWleft;
  ShowAt(parameters::instance(), top, left);
}
void Tovrin::WindowTaskSummary() {
  const int top = Global_vars::TWTop, left = Global_vars::TWLeft;
  ShowAt(TaskWindow::instance(), top, left);
}
void Tovrin::WindowLegend() {
  const int top = Global_vars::LWTop, left = Global_vars::LWLeft;
  ShowAt(LegendWindow::instance(), top, left);
}
void Tovrin::WindowWayPointEditor() {
  const int top = Global_vars::WPtop, left = Global_vars::WPleft;
  WPEditor& e = WPEditor::instance();
  e.move(left, top);
  // The editor is filled after it is moved and before it is shown.
  e.PopulateWPEditor();
  e.show();
  e.raise();
}

// The raw table views answer these names, but the menu bar offers no items for them.
void Tovrin::Windowwaypointlist() { ShowRaised(ViewWPData::instance()); }
// This name opens the same ViewWPData window as Windowwaypointlist.
void Tovrin::WindowWaypointsraw() { ShowRaised(ViewWPData::instance()); }
void Tovrin::WindowWPStylesRaw() { ShowRaised(ViewWPStyles::instance()); }

// ---- Links ---------------------------------------------------------------------------

void Tovrin::LinksWWTurnpointExchange() { Ui::Get().OpenURL(QString::fromLatin1(kTurnpointExchange)); }
// The address comes from Global_vars through WebSite().
void Tovrin::FeedbackTovrinWebsite() { Ui::Get().OpenURL(Tovrin::WebSite()); }
void Tovrin::FeedbackEmailBugReport() { Ui::Get().OpenURL(QString::fromLatin1(kSupportMail)); }
