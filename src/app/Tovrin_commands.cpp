#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace {

// Addresses of the Links and Feedback menus.
const char* const kWebsite = "https://tovrin.example/";
const char* const kTurnpointExchange = "https://tovrin.example/turnpoints/";
const char* const kSupportMail = "mailto:support@tovrin.example";

MainWindow& Main() { return MainWindow::instance(); }

void SetHint(const QString& text) {
  if (Main().Hint) Main().Hint->setText(text);
}

// Switches the tool, then writes the hint the current layer has for it; a layer without
// a hint keeps the hint line as it was.
void Tool(const char* name, std::initializer_list<std::pair<std::initializer_list<int>, const char*>> hints) {
  Main().SwitchToTool(QString::fromLatin1(name));
  for (const auto& [layers, text] : hints) {
    if (std::find(layers.begin(), layers.end(), Global_vars::DrawMode) != layers.end()) {
      SetHint(QString::fromUtf8(text));
      return;
    }
  }
}

void Scale(double zoom) { Main().ScaleTo(zoom); }

// Moves a palette to its remembered place and shows it; the position is read before the
// palette is reached, since reaching a closed one runs its Open.
void ShowPalette(int top, int left, const std::function<QWidget*()>& reach, bool populate = false) {
  QWidget* w = reach ? reach() : nullptr;
  if (!w) return;
  w->move(left, top);
  if (populate) Services::Call(Services::PopulateWPEditor);
  w->show();
}

}  // namespace

// ---- About ---------------------------------------------------------------------------

void Tovrin::FileAboutTovrin() {
  QWidget* w = Services::ReachAbout ? Services::ReachAbout() : nullptr;
  if (!w) return;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (!screens.isEmpty()) {
    const QRect s = screens.first()->geometry();
    const int top = Numbers::CInt(s.height() / 2.0 - w->height() / 2.0);
    const int left = Numbers::CInt(s.width() / 2.0 - w->width() / 2.0);
    w->move(s.x() + left, s.y() + top);
  }
  if (QWidget* ok = w->findChild<QWidget*>(QStringLiteral("OKbutton"))) ok->setVisible(true);
  w->show();
}

// ---- Tools ---------------------------------------------------------------------------

void Tovrin::EditAdd() {
  Tool("pointer", {{{1}, "Click the cursor on the map to place a landout point that creates Altitude rings."},
                   {{2}, "Click the cursor on the map to place a landout point that creates Distance rings."},
                   {{3}, "Click the cursor on the map to place a task turnpoint ."}});
}

void Tovrin::EditInsert() {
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

void Tovrin::EditEraseAll() {
  using namespace Global_vars;
  if (DrawMode == 1 || DrawMode == 2) {
    EraseLandouts();
    RebuildMap();
  } else if (DrawMode == 3) {
    EraseTurnpoints();
    RebuildMap();
  }
  FileChanged();
}

void Tovrin::EditDeleteLast() {
  using namespace Global_vars;
  if (DrawMode == 1 || DrawMode == 2) {
    const int u = int(landouts.size()) - 1;
    if (u > 0) {
      FileChanged();
      for (int k = 0; k < 3 && !landouts.empty(); ++k) landouts.pop_back();
      RebuildMap();
    }
  } else if (DrawMode == 3) {
    const int n = turnpoints.LastIndex();
    if (n >= 0) {
      FileChanged();
      RemoveTP(n);
      RebuildMap();
    }
  }
}

// ---- Zoom ----------------------------------------------------------------------------

void Tovrin::ViewZoomIn() { Global_vars::enlarge(); }
void Tovrin::ViewZoomOut() { Global_vars::reduce(); }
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
  const double fit = std::min(double(canvas->width()) / Global_vars::W, double(canvas->height()) / Global_vars::H);
  if (fit > 0) Scale(fit);
}

// ---- Toolbar size --------------------------------------------------------------------

void Tovrin::ViewLargeMenuBar() { Services::Call(Services::ChangeToolbarView, 0); }
void Tovrin::ViewMediumMenuBar() { Services::Call(Services::ChangeToolbarView, 1); }
void Tovrin::ViewSmallMenuBar() { Services::Call(Services::ChangeToolbarView, 2); }

// ---- Palettes ------------------------------------------------------------------------

void Tovrin::WindowParameters() {
  ShowPalette(Global_vars::PWtop, Global_vars::PWleft, Services::ReachParameters);
}
void Tovrin::WindowTaskSummary() {
  ShowPalette(Global_vars::TWTop, Global_vars::TWLeft, Services::ReachTaskWindow);
}
void Tovrin::WindowLegend() {
  ShowPalette(Global_vars::LWTop, Global_vars::LWLeft, Services::ReachLegendWindow);
}
void Tovrin::WindowWayPointEditor() {
  ShowPalette(Global_vars::WPtop, Global_vars::WPleft, Services::ReachWPEditor, true);
}

// The raw data views have no menu items; their windows come with the waypoint editor.
void Tovrin::Windowwaypointlist() {}
void Tovrin::WindowWaypointsraw() {}
void Tovrin::WindowWPStylesRaw() {}

// ---- Links ---------------------------------------------------------------------------

void Tovrin::LinksWWTurnpointExchange() { Ui::Get().OpenURL(QString::fromLatin1(kTurnpointExchange)); }
void Tovrin::FeedbackTovrinWebsite() { Ui::Get().OpenURL(QString::fromLatin1(kWebsite)); }
void Tovrin::FeedbackEmailBugReport() { Ui::Get().OpenURL(QString::fromLatin1(kSupportMail)); }
