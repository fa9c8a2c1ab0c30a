#include "support/FreshState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/CanvasLayers.h"
#include "platform/KeyState.h"
#include "platform/Commands.h"
#include "platform/OutOfMemory.h"
#include "platform/PictureKit.h"
#include "platform/SystemMemory.h"
#include "platform/Ui.h"
#include "printing/Printers.h"
#include "state/Global_vars.h"
#include "state/Services.h"

// The application object, which the program makes once and never deletes.
extern Tovrin* g_tovrin;

namespace {

// Every variable of Global_vars.h (a case of FreshState_test reads the header to keep this
// list whole).
#define TOVRIN_GLOBALS(X) \
  X(landouts) X(turnpoints) X(Waypoints) X(WaypointsErased) X(WPStyle) X(WPIcon) X(WPCatagoryList) \
  X(StylePopIndex) X(FrameStyleCount) X(SavedLines) X(SavedWaypoints) X(MarkedBeyondLines) X(DocFileName) \
  X(DocFolderItem) X(Doc_Version) \
  X(units) X(Bailout) X(doctext) X(Doc2) X(map) X(MapFileName) X(MapFilePath) X(MapRez) X(W) X(H) \
  X(InchesPerNM) X(Rearth) X(Std_par_1) X(Std_par_2) X(Ref_Lat) X(Ref_Long) X(Conic_n) X(Conic_F) \
  X(Conic_Po) X(World_X_Scale) X(World_y_Scale) X(World_Map_Left) X(World_Map_top) X(Map_Boundary_West) \
  X(Map_Boundary_East) X(Map_Boundary_North) X(Map_Boundary_South) X(Map_X) X(Map_Y) X(Latitude) \
  X(Longitude) X(glide_ratio) X(airspeed) X(CruiseSpeed) X(CircleRatio) X(arrival_alt) X(wind_vel) \
  X(wind_dir) X(mode) X(cring_color) X(text_color) X(cring_trans) X(cring_thick) X(label_trans) \
  X(RingAlt_Max) X(RingAlt_Min) X(dring_color) X(dtext_color) X(dring_trans) X(dring_thick) \
  X(dlabel_trans) X(RingDist_max) X(RingDist_Min) X(spectrum) X(TPColor) X(TPLine_color) \
  X(TPText_color) X(TPLine_thick) X(Use_BestGlide) X(Use_Circling) X(Use_Triangle) X(Show_Leg_label) \
  X(LegendOn) X(MapTitle) X(PilotName) X(PilotNotes) X(ModifiedDate) X(legendLeft) X(LegendTop) \
  X(LegendWidth) X(LegendHeight) X(disclaimer) X(L) X(Printer_Set) X(Settings) X(SettingsBase64) \
  X(PageSetup) X(page_w) X(page_h) X(page_hrez) X(page_vrez) X(TileHeader) X(TileArrows) X(TileOverlap) \
  X(PageScale) X(PrintAreaLeft) X(PrintAreaTop) X(PrintAreaWidth) X(PrintAreaHeight) X(PrintLeft) \
  X(PrintTop) X(Printing) X(scale_factor) X(ZoomLevel) X(dX) X(dY) X(ZoomLeft) X(ZoomTop) X(ZoomWidth) \
  X(ZoomHeight) X(DragScaleTool) X(DrawMode) X(CursorType) X(lastmode) X(LastCursor) X(KeyOn) X(lupeon) \
  X(tab) X(LFlag) X(TPFlag) X(WPFlag) X(LFlag2) X(TPFlag2) X(WPFlag2) X(CurrentWPID) X(Scale_Changed) \
  X(Graphics_Changed) X(supress) X(LastDrawn) X(q) X(QMask) X(MinX) X(MinY) X(RingsOnView) X(MapScaled) \
  X(MapBuffer) X(Lupe) X(Marker) X(MarkerHi) X(TaskMark) X(TaskMarkHi) X(WayMark) X(WayMarkHi) X(PWtop) \
  X(PWleft) X(TWTop) X(TWLeft) X(LWTop) X(LWLeft) X(WPtop) X(WPleft) X(PW_was_open) X(TW_was_open) \
  X(LW_was_open) X(WP_was_open) X(WPEditor_Expanded) X(newtask) X(TPRowIndex) X(LastTPX) X(LastTPY) \
  X(TPCount) X(xt) X(yt) X(xp) X(yp) X(TurnAlt) X(TPInsertPoint) X(XStart) X(YStart) X(lastdragx) \
  X(lastdragy) X(LastX) X(LastY) X(x2) X(y2) X(xn) X(yn) X(radius) X(landout_elev) X(T_active)

// Every window hook of Services.h (checked the same way).
#define TOVRIN_SERVICES(X) \
  X(DrawRing) X(DrawRing2) X(RefreshCanvas) X(ScaleTo) X(TaskWindowVisible) X(HideTaskWindow) \
  X(UpdateTaskList) X(TaskSummaryOpen) X(RefreshTaskWindow) X(ShowProgress) X(SetProgress) X(SetTitle) \
  X(GetTitle) X(InitializeApp) X(UpdatePallets) X(RefreshWPEditor) X(PlanReplaced) X(LetViewGo) \
  X(SetViewLabel) X(ResetScrollbars) X(ScrollValues) X(SetScrollValues) X(SetProgressText) \
  X(HideProgress) X(PageSetupFromSettings) X(PrintPaletteShown) X(ReleasePrintTools) X(SetCanvasCursor)

// The drawing hooks of the canvas's layer table (CanvasLayers.h).
#define TOVRIN_LAYER_HOOKS(X) X(ComposeWaypoints) X(WaypointHighlight) X(HideWaypointInfo) X(PrintAreaPreview)

// The modes whose gestures the layer table holds.
constexpr int kLayerModes[] = {4, 5, 6, 7};

// Between and around the scripted ones, no dialog may open: a case that meets one fails at
// once, naming it, where the real dialog would wait for an answer that never comes.
class NoDialogs : public Ui {
 public:
  void MsgBox(const QString& text) override { Unexpected("message box", text); }
  Button ThreeButton(Icon, const QString& message, const QString&, const QString&, const QString&,
                     const QString&) override {
    Unexpected("three-button dialog", message);
    return Button::Cancel;
  }
  QString OpenFile(const QString& title, const QString&, const QString&) override {
    Unexpected("open dialog", title);
    return {};
  }
  QString SaveFile(const QString& title, const QString&, const QString&) override {
    Unexpected("save dialog", title);
    return {};
  }
  std::optional<QColor> PickColor(const QColor&, const QString& prompt) override {
    Unexpected("colour picker", prompt);
    return std::nullopt;
  }
  bool PageSetupDialog(QPrinter&) override {
    Unexpected("page setup dialog", {});
    return false;
  }
  bool PrintDialog(QPrinter&, int) override {
    Unexpected("print dialog", {});
    return false;
  }
  void Beep() override {}
  void OpenURL(const QString& url) override { Unexpected("web page", url); }

 private:
  static void Unexpected(const char* what, const QString& text) {
    ADD_FAILURE() << "unexpected " << what << " with no dialog expected: " << text.toStdString();
  }
};

struct StartValues {
#define KEEP(name) decltype(Global_vars::name) name = Global_vars::name;
  TOVRIN_GLOBALS(KEEP)
#undef KEEP
#define KEEP(name) decltype(Services::name) name = Services::name;
  struct {
    TOVRIN_SERVICES(KEEP)
  } hooks;
#undef KEEP
#define KEEP(name) decltype(CanvasLayers::name) name = CanvasLayers::name;
  struct {
    TOVRIN_LAYER_HOOKS(KEEP)
  } layerHooks;
#undef KEEP
  // A layer a case registered may hold on to that case's objects.
  std::vector<LayerGestures> layers = [] {
    std::vector<LayerGestures> kept;
    for (int mode : kLayerModes) {
      const LayerGestures* g = CanvasLayers::GesturesOf(mode);
      kept.push_back(g ? *g : LayerGestures{});
    }
    return kept;
  }();
  decltype(Printers::MakePrinter) makePrinter = Printers::MakePrinter;
  decltype(Tovrin::WriteDocument) writeDocument = Tovrin::WriteDocument;
  decltype(OutOfMemory::Recover) recover = OutOfMemory::Recover;
  decltype(Commands::AtStart) atStart = Commands::AtStart;
  decltype(Commands::AtEnd) atEnd = Commands::AtEnd;
  decltype(Commands::KeepPlan) keepPlan = Commands::KeepPlan;

  void Restore() const {
#define PUT(name) Global_vars::name = name;
    TOVRIN_GLOBALS(PUT)
#undef PUT
#define PUT(name) Services::name = hooks.name;
    TOVRIN_SERVICES(PUT)
#undef PUT
#define PUT(name) CanvasLayers::name = layerHooks.name;
    TOVRIN_LAYER_HOOKS(PUT)
#undef PUT
    for (size_t i = 0; i < layers.size(); ++i) CanvasLayers::SetGestures(kLayerModes[i], layers[i]);
    Printers::MakePrinter = makePrinter;
    Tovrin::WriteDocument = writeDocument;
    OutOfMemory::Recover = recover;
    Commands::AtStart = atStart;
    Commands::AtEnd = atEnd;
    Commands::KeepPlan = keepPlan;
    KeyState::Install(nullptr);
    SystemMemory::Pretend(std::nullopt);
    PictureKit::PretendMemoryLimit(std::nullopt);
    PictureKit::LimitHelpers(std::nullopt);
    PictureKit::GiveBackIdleMemory();  // what the case before left idle
    Global_vars::FileUnchanged();  // a plan as the program makes it at its start
  }
};

// Every window is deleted, and the application object with its menu bar, so that the next
// case makes its own as the program does at start-up. Only windows of their own are deleted
// here: one with a parent (a palette over the main window, the list a combo box pops up) goes
// with it. Deleted first on its own, it would leave its owner holding a freed pointer, which a
// combo box reads when its window closes and it hides its list.
void CloseEverything() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parentWidget() && (!g_tovrin || w != g_tovrin->menuBar())) windows << w;
  for (const QPointer<QWidget>& w : windows) delete w.data();
  if (g_tovrin) {
    delete g_tovrin->menuBar();
    delete g_tovrin;
    g_tovrin = nullptr;
  }
}

class Fresh : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { Start(); }
  void Start() {
    start_.Restore();
    Ui::Install(&noDialogs_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Ui::Install(&noDialogs_);
    CloseEverything();
  }

 private:
  const StartValues start_;  // taken before the first case
  NoDialogs noDialogs_;
};

Fresh* g_fresh = nullptr;

}  // namespace

namespace FreshState {

void Install() {
  g_fresh = new Fresh;
  ::testing::UnitTest::GetInstance()->listeners().Append(g_fresh);
}

void BeforeEachCase() {
  if (g_fresh) g_fresh->Start();
}

void AfterEachCase() { CloseEverything(); }

QStringList KeptGlobals() {
  QStringList names;
#define NAME(name) names << QStringLiteral(#name);
  TOVRIN_GLOBALS(NAME)
#undef NAME
  return names;
}

QStringList KeptHooks() {
  QStringList names;
#define NAME(name) names << QStringLiteral(#name);
  TOVRIN_SERVICES(NAME)
#undef NAME
  return names;
}

QStringList KeptLayerHooks() {
  QStringList names;
#define NAME(name) names << QStringLiteral(#name);
  TOVRIN_LAYER_HOOKS(NAME)
#undef NAME
  return names;
}

}  // namespace FreshState
