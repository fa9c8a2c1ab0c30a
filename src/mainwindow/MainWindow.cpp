/*
 * Builds and runs the single document window. CreateControls places an information bar (view and
 * hint labels), a toolbar, a canvas, two scroll bars, a disclosure triangle and a 50 ms key timer,
 * and LayoutForm places them again on every resize of the central form. Open fits the window to
 * the screen and positions the parameters, task and legend palettes against it. instance() holds
 * the window in a guarded pointer that the destructor clears. Minimizing hides the palettes that
 * are shown and records them in Global_vars; restoring shows those again, and closing quits unless
 * the save prompt is cancelled.
 */
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "platform/Commands.h"
#include "platform/CustomScrollBar.h"
#include "platform/ToolbarController.h"
#include "platform/Ui.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "state/Global_vars.h"
#include "waypoints/WPEditor.h"

namespace {
// A QPointer turns null once the window is deleted, so instance() makes a fresh window after a
// close.
QPointer<MainWindow> g_main;

// The form's fixed pieces: the information bar, and the scroll bars' thickness.
constexpr int kInfoBarHeight = 17;
// The toolbar starts at 18, just under the 17-pixel information bar.
constexpr int kToolbarTop = 18;
constexpr int kBar = 16;

// The style sheet selects by object name, so its border and fill reach this frame alone and not
// the labels placed inside it.
QFrame* SunkenBox(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  // White fill, 2 px border: dark top-left, light bottom-right.
  f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border-style: solid; border-width: 2px;"
                                  " border-top-color: rgb(75,75,75); border-left-color: rgb(75,75,75);"
                                  " border-bottom-color: rgb(151,151,151); border-right-color: rgb(151,151,151); }")
                       .arg(QString::fromLatin1(name)));
  return f;
}

QLabel* InfoText(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont f = l->font();
  f.setPixelSize(11);  // the form's 10 pt, measured in screen pixels
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: black; background: transparent; border: none;"));
  return l;
}

// Uses the first listed screen, or the primary one if the list is empty; a fixed 1024×768 area
// stands in only when there is no screen at all.
QRect AvailableArea() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* s = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

MainWindow& MainWindow::instance() {
  if (!g_main) {
    g_main = new MainWindow;
    // On screen before Open shows the parameters palette: a window manager takes a palette's
    // owner when the palette comes on screen, and one shown before its owner is kept above
    // nothing, so the first click on the chart would bury it.
    g_main->show();
    g_main->Open();
    // Open has shown the parameters palette, so raising after it keeps that palette above the
    // window.
    g_main->BringToFront();
  }
  return *g_main;
}
MainWindow* MainWindow::existing() { return g_main.data(); }

MainWindow::MainWindow() {
  setObjectName(QStringLiteral("MainWindow"));
  // Closing deletes the window, which empties g_main and lets the destructor detach the shared
  // menu bar.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tovrin"));
  resize(792, 498);
  setMinimumSize(395, 64);
  setMaximumSize(32000, 32000);
  // QMainWindow reparents the menu bar to this window, which is why the destructor hands it back
  // before the window's children are deleted.
  setMenuBar(Tovrin::instance().menuBar());
  CreateControls();
}

MainWindow::~MainWindow() {
  // Gone for the rest of the program from here on: what runs while its widgets go (a command
  // making room) finds no window to draw in.
  g_main = nullptr;
  // The menu bar belongs to the application object and outlives the window.
  if (QMenuBar* mb = Tovrin::existing() ? Tovrin::existing()->menuBar() : nullptr)
    if (mb->parent() == this) mb->setParent(nullptr);
}

void MainWindow::CreateControls() {
  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("form"));
  form->setAutoFillBackground(true);
  QPalette pal = form->palette();
  pal.setColor(QPalette::Window, QColor(243, 243, 243));
  form->setPalette(pal);
  setCentralWidget(form);
  // The filter watches the form, not the window, so layout follows the area below the menu bar;
  // OnEventFilter handles its resizes.
  form->installEventFilter(this);

  InfoBar = new QWidget(form);
  InfoBar->setObjectName(QStringLiteral("InfoBar"));
  // These geometries fit the 792-pixel design width; LayoutForm at the end replaces them for the
  // form's real size.
  InfoBar->setGeometry(0, 0, 792, kInfoBarHeight);

  Rectangle3 = SunkenBox(InfoBar, "Rectangle3");
  Rectangle3->setGeometry(106, 0, 686, kInfoBarHeight);
  ViewRect = SunkenBox(InfoBar, "ViewRect");
  ViewRect->setGeometry(28, 0, 78, kInfoBarHeight);

  ImageView1 = new ImageView(form);
  ImageView1->setObjectName(QStringLiteral("ImageView1"));
  ImageView1->setGeometry(0, 73, 777, 409);
  ImageView1->setFocusPolicy(Qt::StrongFocus);
  ImageView1->SetHost(this);

  VertScrollBar = new CustomScrollBar(Qt::Vertical, form);
  VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
  VertScrollBar->setGeometry(777, 73, kBar, 410);
  HorzScrollBar = new CustomScrollBar(Qt::Horizontal, form);
  HorzScrollBar->setObjectName(QStringLiteral("HorzScrollBar"));
  HorzScrollBar->setGeometry(0, 482, 777, kBar);
  // Each bar's ValueChanged carries a delta, which the handlers below pass on as a scroll of the
  // canvas.
  for (CustomScrollBar* b : {VertScrollBar, HorzScrollBar}) {
    b->setMinimum(0);
    b->setMaximum(100);
    b->setSingleStep(10);
    b->setPageStep(40);
    b->setTracking(true);
    b->setValue(0);
  }
  Commands::On(HorzScrollBar, &CustomScrollBar::ValueChanged, this, "Scroll",
               [this](int delta) { HorzScrollBar_ValueChanged(delta); });
  Commands::On(VertScrollBar, &CustomScrollBar::ValueChanged, this, "Scroll",
               [this](int delta) { VertScrollBar_ValueChanged(delta); });

  View = InfoText(ViewRect, "View", QStringLiteral("View: 100%"));
  // Inside ViewRect the label starts at x 7 (35 on the bar) and is 78 − 2 − 7 = 69 wide, ending at
  // the box's 2-pixel right border.
  View->setGeometry(35 - 28, 0, 78 - 2 - (35 - 28), 16);  // up to the border: fonts here run wider

  Toolbar1 = new ToolbarController(form);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setGeometry(0, kToolbarTop, 792, 54);
  // The form is laid out again first, so the canvas and bars follow the toolbar's new height
  // before the toolbar's own handler runs.
  Commands::On(Toolbar1, &ToolbarController::ViewChanged, this, "Toolbar", [this] {
    LayoutForm();
    Toolbar1_ViewChanged();
  });
  // Toolbar1 already exists here, so CreateToolbar only adds its items instead of making a second
  // controller.
  CreateToolbar();

  DisclosureTriangle1 = new QToolButton(InfoBar);
  DisclosureTriangle1->setObjectName(QStringLiteral("DisclosureTriangle1"));
  DisclosureTriangle1->setGeometry(8, 0, 17, 17);
  DisclosureTriangle1->setCheckable(true);
  DisclosureTriangle1->setChecked(true);
  DisclosureTriangle1->setArrowType(Qt::DownArrow);
  DisclosureTriangle1->setAutoRaise(true);
  Commands::On(DisclosureTriangle1, &QToolButton::clicked, this, "Toolbar", [this] {
    // Checked means an open toolbar: a down arrow and view 0; unchecked gives a right arrow and
    // view 1.
    DisclosureTriangle1->setArrowType(DisclosureTriangle1->isChecked() ? Qt::DownArrow : Qt::RightArrow);
    DisclosureTriangle1_Action();
  });

  Hint = InfoText(Rectangle3, "Hint", QStringLiteral("Hint:"));
  Hint->setGeometry(118 - 106, 0, 658, 16);

  CheckKeyDown = new QTimer(this);
  CheckKeyDown->setObjectName(QStringLiteral("CheckKeyDown"));
  // Repeats every 50 ms; Open starts it, and EnableCheckKeyDown starts or stops it as the pointer
  // enters or leaves the canvas.
  CheckKeyDown->setInterval(50);
  CheckKeyDown->setSingleShot(false);
  Commands::On(CheckKeyDown, &QTimer::timeout, this, "Tool", [this] { CheckKeyDown_Action(); });

  LayoutForm();
}

void MainWindow::BringToFront() {
  // The window is raised first; raising the palettes after it keeps each of them above.
  raise();
  // The palettes float above the window they belong to.
  const QList<QWidget*> palettes = {parameters::existing(), TaskWindow::existing(), LegendWindow::existing(),
                                    WPEditor::existing()};
  for (QWidget* p : palettes)
    if (p && p->isVisible()) p->raise();
}

int MainWindow::FormWidth() const { return centralWidget() ? centralWidget()->width() : width(); }
int MainWindow::FormHeight() const { return centralWidget() ? centralWidget()->height() : height(); }

void MainWindow::LayoutForm() {
  // Nothing is placed until the canvas exists.
  if (!ImageView1) return;
  const int w = FormWidth();
  const int h = FormHeight();
  // Locks: the information bar and the toolbar stretch across; the canvas keeps all four
  // edges; the bars keep to the right and bottom edges.
  InfoBar->setGeometry(0, 0, w, kInfoBarHeight);
  Rectangle3->setGeometry(106, 0, qMax(0, w - 106), kInfoBarHeight);
  Hint->setGeometry(118 - 106, 0, qMax(0, w - 106 - 28), 16);
  Toolbar1->setGeometry(0, kToolbarTop, w, Toolbar1->height());
  // Worked case: a 792×480 form and a 54-pixel toolbar give top 72, a canvas of 777×392, the
  // vertical bar at x 777, and the horizontal bar at y 464; qMax keeps sizes at zero on very small
  // forms.
  const int top = kToolbarTop + Toolbar1->height();
  const int canvasW = qMax(0, w - (kBar - 1));
  const int canvasH = qMax(0, h - (top + kBar));
  ImageView1->setGeometry(0, top, canvasW, canvasH);
  VertScrollBar->setGeometry(canvasW, top, kBar, canvasH);
  HorzScrollBar->setGeometry(0, h - kBar, canvasW, kBar);
}

void MainWindow::Open() {
  Toolbar1->Setup(0);

  const QRect avail = AvailableArea();
  // The window is inset 6 pixels at the left, 22 at the top, 6 at the right and 4 at the bottom of
  // the available area.
  setGeometry(avail.left() + 6, avail.top() + 22, avail.width() - 12, avail.height() - 26);

  CheckKeyDown->start();

  Global_vars::LegendPresets();

  const int mainTop = geometry().top();
  parameters& pw = parameters::instance();
  // Only the parameters palette is shown here; the task and legend palettes are just placed, and
  // the legend is centred 150 pixels from the top.
  pw.move(avail.width() - (pw.width() + 50), mainTop + 75);
  pw.show();

  TaskWindow& tw = TaskWindow::instance();
  tw.move(avail.width() - 50 - tw.width(), mainTop + 130 + pw.height());

  LegendWindow& lw = LegendWindow::instance();
  lw.move(int((avail.width() - lw.width()) / 2.0), 150);

  // The waypoint editor is not made here; only its top and left are recorded.
  Global_vars::WPtop = mainTop + 95;
  Global_vars::WPleft = 10;
}

void MainWindow::Resizing() {
  // The scroll bars are reset only while a map is loaded.
  if (!Global_vars::map.isNull()) ImageView1->ResetScrollbars();
}

void MainWindow::Minimize() {
  auto park = [](QWidget* w, bool& wasOpen) {
    // The flag is written even when false, so Restore shows again only the palettes that this
    // minimize hid.
    wasOpen = w && w->isVisible();
    if (wasOpen) w->hide();
  };
  park(parameters::existing(), Global_vars::PW_was_open);
  park(TaskWindow::existing(), Global_vars::TW_was_open);
  park(LegendWindow::existing(), Global_vars::LW_was_open);
  park(WPEditor::existing(), Global_vars::WP_was_open);
  // The print-area palette closes; its own close gives the canvas its tool back.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("PagePrintWindow") && w->isVisible()) w->close();
}

void MainWindow::Restore() {
  // instance() would make a palette again had it been deleted since the minimize.
  if (Global_vars::PW_was_open) parameters::instance().show();
  if (Global_vars::TW_was_open) TaskWindow::instance().show();
  if (Global_vars::LW_was_open) LegendWindow::instance().show();
  if (Global_vars::WP_was_open) WPEditor::instance().show();
}

bool MainWindow::CancelClose() {
  // Only a cancelled save prompt keeps the window; either saving or discarding lets it close.
  return Tovrin::instance().ConfirmSaveChanges() == Tovrin::SaveAnswer::Cancelled;
}

void MainWindow::Close() { QCoreApplication::exit(0); }

void MainWindow::SetTitle(const QString& title) { setWindowTitle(title); }

void MainWindow::ShowHint(const QString& text) {
  if (Hint) Hint->setText(text);
}

void MainWindow::HorzScrollBar_ValueChanged(int delta) { ImageView1->ScrollX(delta); }
void MainWindow::VertScrollBar_ValueChanged(int delta) { ImageView1->ScrollY(delta); }

void MainWindow::DisclosureTriangle1_Action() {
  Toolbar1->ChangeView(DisclosureTriangle1->isChecked() ? 0 : 1);
}

QString MainWindow::CommandName(const QEvent* e) const {
  // A close event runs under the name "Quit"; every other event runs under "Tovrin".
  return e && e->type() == QEvent::Close ? QStringLiteral("Quit") : QStringLiteral("Tovrin");
}

void MainWindow::OnClose(QCloseEvent* e) {
  if (CancelClose()) {
    // Ignoring the event keeps the window open.
    e->ignore();
    return;
  }
  e->accept();
  Close();
}

void MainWindow::OnChange(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const auto* sc = static_cast<QWindowStateChangeEvent*>(e);
  // Only a change into or out of the minimized state matters; maximizing or going full screen
  // calls neither Minimize nor Restore.
  const bool was = sc->oldState() & Qt::WindowMinimized;
  const bool is = windowState() & Qt::WindowMinimized;
  if (is && !was) Minimize();
  else if (was && !is) Restore();
}

bool MainWindow::OnEventFilter(QObject* watched, QEvent* e) {
  // A resize of the form lays the controls out again and then resets the scroll bars; the event
  // still passes on to the base filter.
  if (watched == centralWidget() && e->type() == QEvent::Resize) {
    LayoutForm();
    Resizing();
  }
  return QMainWindow::eventFilter(watched, e);
}
