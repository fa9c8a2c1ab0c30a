#include "app/Tovrin.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/MenuBar1.h"
#include "state/TvrTypes.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendPlacement.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/Commands.h"
#include "platform/CustomScrollBar.h"
#include "platform/Headroom.h"
#include "platform/OutOfMemory.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "printing/PrintAreaGestures.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/PlanKept.h"
#include "state/Services.h"
#include "waypoints/WaypointGestures.h"

Tovrin* g_tovrin = nullptr;

namespace {
// The plan was put back since a recovery last showed it.
bool g_planPutBack = false;
// ShowPlanPutBack is under way, or ran out.
bool g_showingPlanPutBack = false;

// The plan kept around every command (Commands::KeepPlan): put back, it is shown again once the
// pilot has been told.
class PlanKeptAndShown : public Global_vars::PlanKept {
 public:
  bool PutBack() noexcept override {
    const bool changed = PlanKept::PutBack();
    if (changed) g_planPutBack = true;
    return changed;
  }
};
}  // namespace

Tovrin& Tovrin::instance() {
  if (!g_tovrin) g_tovrin = new Tovrin;
  return *g_tovrin;
}
Tovrin* Tovrin::existing() { return g_tovrin; }

Tovrin::Tovrin() {
  // The room for the windows and for telling the pilot that memory ran out, from the start on.
  Headroom::Hold();
  setObjectName(QStringLiteral("Tovrin"));
  menuBar_ = new MenuBar1;
  Commands::On(menuBar_, &MenuBar1::EnableMenuItemsRequested, this, "Menu", [this] { EnableMenuItems(); });
  BindMenuHandlers();
}

const QStringList& Tovrin::HandledItemNames() {
  static const QStringList names = {
      QStringLiteral("FileOpen"), QStringLiteral("FileNew"), QStringLiteral("FileReplaceMap"),
      QStringLiteral("FileSave"), QStringLiteral("FileSaveAs"), QStringLiteral("FileLoadTurnpointFile"),
      QStringLiteral("FileExport"), QStringLiteral("FilePageSetup"), QStringLiteral("FileSetPrintArea"),
      QStringLiteral("FilePrint"), QStringLiteral("FileAboutTovrin"),
      QStringLiteral("EditAdd"), QStringLiteral("EditInsert"), QStringLiteral("EditMove"),
      QStringLiteral("EditDelete"), QStringLiteral("EditEdit"), QStringLiteral("editeraseall"),
      QStringLiteral("editdeletelast"),
      QStringLiteral("ViewFullScale"), QStringLiteral("ViewFittoWindow"), QStringLiteral("ViewZoomIn"),
      QStringLiteral("ViewZoomOut"), QStringLiteral("ViewDrag"), QStringLiteral("ViewLoupe"),
      QStringLiteral("ViewZoom"), QStringLiteral("View100"), QStringLiteral("View75"), QStringLiteral("View50"),
      QStringLiteral("View33"), QStringLiteral("View25"), QStringLiteral("View15"),
      QStringLiteral("ViewLargeMenuBar"), QStringLiteral("ViewMediumMenuBar"), QStringLiteral("ViewSmallMenuBar"),
      QStringLiteral("WindowParameters"), QStringLiteral("WindowTaskSummary"), QStringLiteral("WindowLegend"),
      QStringLiteral("WindowWayPointEditor"),
      QStringLiteral("FeedbackTovrinWebsite"), QStringLiteral("LinksWWTurnpointExchange"),
      QStringLiteral("FeedbackEmailBugReport"),
  };
  return names;
}

void Tovrin::BindMenuHandlers() {
  // Each handled item runs the handler that bears its name; names match without case.
  const QMetaObject* mo = metaObject();
  for (const QString& name : HandledItemNames()) {
    QAction* item = menuBar_->ItemNoCase(name);
    QMetaMethod handler;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      if (m.parameterCount() == 0 && QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0) {
        handler = m;
        break;
      }
    }
    Q_ASSERT_X(item && handler.isValid(), "Tovrin", qPrintable(name));
    if (!item || !handler.isValid()) continue;
    item->setProperty("handler", QString::fromLatin1(handler.name()));
    // Named as the menu shows the item when it is chosen.
    Commands::On(item, &QAction::triggered, this, [item] { return CommandName(item->text()); },
                 [this, handler] { handler.invoke(this, Qt::DirectConnection); });
  }
  if (QAction* quit = menuBar_->Item(QStringLiteral("FileQuit"))) {
    quit->setProperty("handler", QStringLiteral("Quit"));
    Commands::On(quit, &QAction::triggered, this, "Quit", [this] { QuitApp(); });
  }
}

QString Tovrin::CommandName(QString text) {
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  return text.trimmed();
}

void Tovrin::CommandOutOfMemory(const QString& what) {
  using namespace Global_vars;
  // What the command let go of, or left idle, goes back first.
  PictureKit::GiveBackIdleMemory();
  // A view left half made is composed again, at a zoom that fits: the canvas finds one where the
  // pictures are what cannot be had; where even that runs out, the least zoom step, else the
  // view is left as it is rather than tried again at every paint.
  if (MainWindow* w = MainWindow::existing(); w && w->ImageView1) {
    const QSize shown(std::max(1, Numbers::CInt(map.width() * scale_factor)),
                      std::max(1, Numbers::CInt(map.height() * scale_factor)));
    if (!map.isNull() && MapScaled.size() != shown) Scale_Changed = true;
    Graphics_Changed = true;  // the command may have stopped half way through the overlays
    try {
      w->ImageView1->Refresh(false);
    } catch (const std::bad_alloc&) {
      try {
        if (!ZoomLevel.empty()) w->ScaleTo(*std::min_element(ZoomLevel.begin(), ZoomLevel.end()));
      } catch (const std::bad_alloc&) {
        Scale_Changed = Graphics_Changed = false;
      }
    }
    w->ShowZoom();
  }
  Services::Call(Services::HideProgress);
  Ui::Get().MsgBox(QStringLiteral("There is not enough memory to finish \u201C") + what +
                   QStringLiteral("\u201D: what it needed did not fit, and it was stopped there."));
  // What the command had changed of the plan was put back: once the pilot has read this, the
  // windows show the plan again, from the event loop, as a command of its own; but not once more
  // where that itself ran out, which would ask again and again while memory stays short.
  const bool showing = std::exchange(g_showingPlanPutBack, false);
  if (std::exchange(g_planPutBack, false) && !showing) Commands::Later(this, "Redraw", [this] { ShowPlanPutBack(); });
}

void Tovrin::ShowPlanPutBack() {
  using namespace Global_vars;
  // As a plan that replaced the one the command had made: whatever was under way on it ends,
  // every window shows the plan, the ring layer is the plan's ring mode, and its rings are
  // drawn again.
  g_showingPlanPutBack = true;
  const int layer = ShownLayer();
  PlanReplaced(layer == 1 || layer == 2 ? mode : layer, ShownTool());
  RebuildMap();
  g_showingPlanPutBack = false;
}

void Tovrin::MakeRoomForHeadroom() {
  // The view gives way where it holds the room: what is kept only to be quicker first, then the
  // rings, then the zoom; the pilot is told what is shown instead.
  MainWindow* w = MainWindow::existing();
  if (w && w->ImageView1) w->ImageView1->GiveWay([] { return Headroom::Hold(); });
  else PictureKit::GiveBackIdleMemory();
}

void Tovrin::QuitApp() {
  if (MainWindow* w = MainWindow::existing()) w->close();  // asks about unsaved changes
  else QCoreApplication::exit(0);
}

void Tovrin::InstallServices() {
  auto canvas = []() -> ImageView* {
    MainWindow* w = MainWindow::existing();
    return w ? w->ImageView1 : nullptr;
  };
  Services::DrawRing = [canvas] { if (ImageView* v = canvas()) v->DrawRing(); };
  Services::DrawRing2 = [canvas] { if (ImageView* v = canvas()) v->DrawRing2(); };
  Services::RefreshCanvas = [canvas] { if (ImageView* v = canvas()) v->Refresh(false); };
  Services::ScaleTo = [](double s) { if (MainWindow* w = MainWindow::existing()) w->ScaleTo(s); };
  OutOfMemory::Recover = [](const QString& what) { Tovrin::instance().CommandOutOfMemory(what); };
  OutOfMemory::MakeRoom = [] { Tovrin::instance().MakeRoomForHeadroom(); };
  Commands::KeepPlan = [] { return std::make_unique<PlanKeptAndShown>(); };
  Services::TaskWindowVisible = [] { TaskWindow* t = TaskWindow::existing(); return t && t->Visible(); };
  Services::HideTaskWindow = [] { if (TaskWindow* t = TaskWindow::existing()) t->Hide(); };
  Services::UpdateTaskList = [] { if (TaskWindow* t = TaskWindow::existing()) t->update_tasklist(); };
  Services::TaskSummaryOpen = [] {
    TaskWindow* t = TaskWindow::existing();
    return t && (t->sum_tri->isChecked() || t->sis_tri->isChecked());
  };
  Services::RefreshTaskWindow = [] { if (TaskWindow* t = TaskWindow::existing()) t->update(); };
  InstallDocumentServices();
  InstallPrintServices();
  // The canvas's layers that live with the windows above it.
  RegisterWaypointLayer();
  RegisterPrintAreaLayer();
  RegisterLegendLayer();
}

void Tovrin::Open() {
  InstallServices();
  InitializeApp();
}

void Tovrin::InitializeApp() {
  using namespace Global_vars;
  MainWindow& w = MainWindow::instance();
  w.show();
  w.BringToFront();

  // The splash: closed by its own timer six seconds later, start-up goes on beneath it.
  about& splash = about::instance();
  QScreen* screen0 = QGuiApplication::screens().value(0, QGuiApplication::primaryScreen());
  const int screenW = screen0 ? screen0->geometry().width() : 1024;
  splash.move(int(screenW / 2.0 - splash.width() / 2.0), 150);
  splash.closeabouttimer->setSingleShot(true);
  splash.closeabouttimer->start();
  splash.OKbutton->setVisible(true);
  splash.show();

  FormatAltPresets();
  FormatDistPresets();
  FormatTaskPresets();
  FlightPresets();
  FormatWPPresets();
  BuildLupe(200);
  MapRez = 150;
  InchesPerNM = 0.1435;
  ZoomLevel = kStandardZoomSteps;
  parameters::instance().UpdatePallets();
  TPFlag = -1;
  LFlag = -1;
  PW_was_open = true;
  TW_was_open = false;
  LW_was_open = false;
  WP_was_open = false;

  W = w.ImageView1->width();
  H = w.ImageView1->height();
  q = QImage(20, 20, QImage::Format_RGB32);
  q.fill(Qt::white);
  map = QImage(qMax(1, W), qMax(1, H), QImage::Format_RGB32);
  map.fill(Qt::white);
  const QImage logo(QStringLiteral(":/logo_20.png"));
  if (!logo.isNull()) {
    QPainter p(&map);
    p.drawImage(int(W / 2.0 - logo.width() / 2.0), int(H / 2.0 - logo.height() / 2.0), logo);
  }
  // The altitude layer with the zoom-rectangle tool, also after a reset from any other, and its
  // rings also where the layer was in use and the damaged plan asked for the distance rings.
  // The kind of rings is set before the chart is composed: the legend drawn on it names it.
  mode = 1;
  Scale_Changed = true;
  // After a reset the zoom is back at 1.0: the read-out must not keep the zoom of the plan before.
  w.ShowZoom();
  w.ImageView1->Refresh(false);
  w.ImageView1->HorzScrollbar = w.HorzScrollBar;
  w.ImageView1->VertScrollbar = w.VertScrollBar;
  w.ImageView1->ResetScrollbars();
  FileUnchanged();  // the plan as it was made
  PlanReplaced(1, QStringLiteral("dragscale"));
}

void Tovrin::OpenDocument(const QString& path) {
  // Opening over unsaved changes asks first, as the Open command does.
  if (MainWindow::existing()) {
    if (ConfirmSaveChanges() == SaveAnswer::Cancelled) return;
  } else if (Global_vars::Changed()) {
    return;
  }
  Global_vars::OpenFile(path);
}

void Tovrin::UnhandledException(const QString&) {
  // The error may be memory that ran out: the headroom goes first, and the message is shown in
  // it. One message, once; the error itself is neither shown nor kept.
  Headroom::LetGo();
  if (reportedUnhandled_) return;
  reportedUnhandled_ = true;
  try {
    Ui::Get().MsgBox(QStringLiteral("Tovrin has encountered an unhandled exception, and needs to shut down.  "
                                    "Please report this error and the activity that produced it, at ") +
                     WebSite() + QStringLiteral("."));
  } catch (...) {
    // Not even that fitted: the program ends all the same, with the same status.
  }
  QCoreApplication::exit(kUnhandledExitCode);
}

void Tovrin::EnableMenuItems() {
  if (!menuBar_) return;
  auto set = [this](const char* name, bool on) {
    if (QAction* a = menuBar_->Item(QString::fromLatin1(name))) a->setEnabled(on);
  };
  set("FileSave", Global_vars::Changed());
  struct Row { bool insert, edit, deleteLast, eraseAll; };
  Row r;
  switch (Global_vars::DrawMode) {
    case 1:
    case 2: r = {false, false, true, true}; break;
    case 3: r = {true, false, true, true}; break;
    case 4: r = {false, true, false, false}; break;
    default: return;  // placing the print area or the legend: left as they are
  }
  set("EditInsert", r.insert);
  set("EditEdit", r.edit);
  set("EditDeleteLast", r.deleteLast);
  set("EditEraseAll", r.eraseAll);
}
