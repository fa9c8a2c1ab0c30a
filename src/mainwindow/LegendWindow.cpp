/*
 * A floating palette for setting up the map legend, with at most one open at a time, held in
 * g_legend and made on demand by instance(). Its title, author and notes fields are loaded from
 * Global_vars and written back to it. Any edit enables Apply, which commits the fields, refreshes
 * the legend through MainWindow::UpdateLegend and rebuilds the map. Activation, show and move
 * events reload the plan's values and record the palette's place in LWLeft and LWTop. Locate
 * commits the fields, switches the legend on, starts placement mode 6 and closes the palette while
 * the canvas shows the legend's outline.
 */
#include "mainwindow/LegendWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "canvas/ImageView.h"
#include "canvas/ChartPoints.h"
#include "mainwindow/MainWindow.h"
#include "platform/Commands.h"
#include "platform/PaletteFont.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;

namespace {
// A QPointer turns null by itself when its widget is deleted, so after WA_DeleteOnClose removes
// the palette, instance() builds a fresh one.
QPointer<LegendWindow> g_legend;
}  // namespace

// The palette is made lazily, parented to the main window if there is one, and opened at once so
// its labels hold plan values before it is first shown.
LegendWindow& LegendWindow::instance() {
  if (!g_legend) {
    g_legend = new LegendWindow(MainWindow::existing());
    g_legend->Open();
  }
  return *g_legend;
}

// Null when no palette exists; unlike instance(), this never creates one.
LegendWindow* LegendWindow::existing() { return g_legend.data(); }

// Qt::Tool keeps it a floating palette, and WA_DeleteOnClose deletes it when it closes, which is
// why g_legend must be cleared on close and on destruction.
LegendWindow::LegendWindow(QWidget* parent) : GuardedWidget(parent, Qt::Tool) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("LegendWindow"));
  setWindowTitle(QStringLiteral("Map Legend Setup"));
  setFixedSize(449, 438);
  CreateControls();
}

// The pointer is cleared only if it still names this palette, so a newer palette is kept.
LegendWindow::~LegendWindow() {
  if (g_legend == this) g_legend = nullptr;
}

void LegendWindow::CreateControls() {
  // Children sit at fixed pixel positions that fit the fixed 449 by 438 window.
  auto label = [this](const char* name, const QString& text, int l, int t, int w, int h,
                      bool wrap = false) {
    auto* c = new QLabel(text, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(l, t, w, h);
    c->setFont(PaletteFont());
    c->setWordWrap(wrap);
    c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return c;
  };
  auto field = [this](const char* name, const QString& text, int l, int t, int w, int h) {
    auto* c = new QLineEdit(text, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(l, t, w, h);
    return c;
  };
  auto button = [this](const char* name, const QString& text, int l, int t, int w, int h) {
    auto* c = new QPushButton(text, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(l, t, w, h);
    return c;
  };

  StaticText1 = label("StaticText1",
                      QStringLiteral("Fill in the blanks below to create the Map Legend.  Hit the "
                                     "\"Locate\" button to place the legend on the map."),
                      22, 8, 262, 28, true);
  CheckBox1 = new QCheckBox(QStringLiteral("Show Legend"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(321, 8, 100, 20);
  CheckBox1->setFont(PaletteFont());
  mapTitlefield = field("mapTitlefield", QStringLiteral("Map Title"), 22, 44, 399, 20);
  authorfield = field("authorfield", QStringLiteral("Author (Your Name)"), 22, 72, 399, 20);
  // Label object names match the LabelTexts fields, which UpdateLegend writes by label name;
  // renaming a label breaks that link.
  filename = label("filename", QStringLiteral("File name"), 21, 105, 263, 14);
  datetext = label("datetext", QStringLiteral("Modified date"), 315, 105, 106, 14);
  mapname = label("mapname", QStringLiteral("Map name"), 22, 123, 281, 14);
  MapTypeText = label("MapTypeText", QStringLiteral("Map type and description"), 22, 152, 399, 30, true);
  ArrivalText = label("ArrivalText", QStringLiteral("Arrival altitude"), 22, 184, 126, 14);
  Wndspdtext = label("Wndspdtext", QStringLiteral("wind speed"), 177, 184, 107, 14);
  // Wide enough for "Wind Direction: 360 True", still inside the window.
  windDirText = label("windDirText", QStringLiteral("wind Direction"), 309, 184, 126, 14);
  BestLDtext = label("BestLDtext", QStringLiteral("Best L/D (in nm/1000 also)"), 22, 202, 143, 14);
  // Wide enough for "Cruising Airspeed: 100 kts", still short of the next column.
  CruiseSpdText = label("CruiseSpdText", QStringLiteral("Cruising speed"), 177, 202, 130, 14);
  CirclingText = label("CirclingText", QStringLiteral("Circling percentage"), 309, 202, 112, 14);
  NotesField = new QPlainTextEdit(QStringLiteral("pilot notes"), this);
  NotesField->setObjectName(QStringLiteral("NotesField"));
  NotesField->setGeometry(22, 228, 399, 65);
  DisclaimerText = label("DisclaimerText", QStringLiteral("Navigation Disclaimer"), 22, 298, 399, 88, true);
  // This replaces the palette font that label() set, so the disclaimer is shown in a bold default
  // face.
  QFont bold;
  bold.setBold(true);
  DisclaimerText->setFont(bold);
  PushButton2 = button("PushButton2", QStringLiteral("Reset"), 136, 398, 80, 20);
  PushButton1 = button("PushButton1", QStringLiteral("Locate"), 239, 398, 80, 20);
  UpdateButton = button("UpdateButton", QStringLiteral("Apply"), 341, 398, 80, 20);
  UpdateButton->setDefault(true);
  // Apply stays off until something changes, and Apply, Open and ShowPlanValues turn it off again.
  UpdateButton->setEnabled(false);

  Commands::On(mapTitlefield, &QLineEdit::textChanged, this, [this] { mapTitlefield_TextChange(); });
  Commands::On(authorfield, &QLineEdit::textChanged, this, [this] { authorfield_TextChange(); });
  Commands::On(NotesField, &QPlainTextEdit::textChanged, this, [this] { NotesField_TextChange(); });
  Commands::On(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1_Action(); });
  Commands::On(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
  Commands::On(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
  Commands::On(UpdateButton, &QPushButton::clicked, this, [this] { UpdateButton_Action(); });
  // Return in a one-line field presses the default button.
  for (QLineEdit* f : {mapTitlefield, authorfield})
    Commands::On(f, &QLineEdit::returnPressed, this, [this] {
      // Return does nothing when there is nothing to apply, so an unchanged form never triggers a
      // map rebuild.
      if (UpdateButton->isEnabled()) UpdateButton->click();
    });
}

// A move made in code records the new place in the plan, just as a move made by the window manager
// does.
void LegendWindow::move(int left, int top) {
  QWidget::move(left, top);
  Moved();
}

// ---- fields ------------------------------------------------------------------------

void LegendWindow::LoadFields() {
  // setText fires the textChanged handlers, which enable Apply, so callers disable it again after
  // loading.
  mapTitlefield->setText(G::MapTitle);
  authorfield->setText(G::PilotName);
  NotesField->setPlainText(G::PilotNotes);
}

// This only writes to the plan; callers follow it with UpdateLegend to show the change.
void LegendWindow::CommitFields() {
  G::MapTitle = mapTitlefield->text();
  G::PilotName = authorfield->text();
  G::PilotNotes = NotesField->toPlainText();
}

// ---- handlers ------------------------------------------------------------------------

void LegendWindow::mapTitlefield_TextChange() { UpdateButton->setEnabled(true); }
void LegendWindow::authorfield_TextChange() { UpdateButton->setEnabled(true); }
void LegendWindow::NotesField_TextChange() { UpdateButton->setEnabled(true); }

void LegendWindow::CheckBox1_Action() {
  // The legend's switch is kept with the plan at once.
  G::LegendOn = CheckBox1->isChecked();
  UpdateButton->setEnabled(true);
}

// The fields are committed before UpdateLegend and RebuildMap, so both calls see the new title,
// author and notes.
void LegendWindow::UpdateButton_Action() {
  UpdateButton->setEnabled(false);
  CommitFields();
  MainWindow::instance().UpdateLegend();
  G::RebuildMap();
}

// LegendPresets may reset the switch and position too; saving and restoring them means Reset
// changes only the texts and the date.
void LegendWindow::PushButton2_Action() {
  // The preset texts and today's date are in the plan now, applied or not.
  const bool on = G::LegendOn;
  const int top = G::LegendTop, left = G::legendLeft;
  G::LegendPresets();
  G::LegendOn = on;
  G::LegendTop = top;
  G::legendLeft = left;
  LoadFields();
  UpdateButton->setEnabled(true);
}

// BeginPlacement(6) selects the legend layer registered by RegisterLegendLayer. The outline is
// drawn at the legend's current corner in canvas coordinates, as a press on that corner does.
void LegendWindow::PushButton1_Action() {
  G::LegendOn = true;
  CheckBox1->setChecked(true);
  G::BeginPlacement(6);
  CommitFields();
  UpdateButton->setEnabled(false);
  MainWindow::instance().UpdateLegend();
  close();
  if (MainWindow* m = MainWindow::existing(); m && m->ImageView1) {
    const QPoint at = ChartPoints::CanvasPoint(G::legendLeft, G::LegendTop);
    m->ImageView1->DrawLegendRect(at.x(), at.y());
  }
}

// Called only by instance(), once, right after construction.
void LegendWindow::Open() {
  LoadFields();
  MainWindow::instance().UpdateLegend();
  UpdateButton->setEnabled(false);
}

// The palette moves back to its saved place; move() then writes the same values back through
// Moved().
void LegendWindow::Activate() {
  LoadFields();
  move(G::LWLeft, G::LWTop);
  ShowPlanValues();
}

// Activate but the move, for a palette being shown: whoever shows it has placed it.
void LegendWindow::Shown() {
  LoadFields();
  ShowPlanValues();
}

void LegendWindow::PlanReplaced() {
  LoadFields();
  ShowPlanValues();
}

// The checkbox is set from the plan, and Apply is disabled after UpdateLegend because LoadFields
// has just enabled it.
void LegendWindow::ShowPlanValues() {
  CheckBox1->setChecked(G::LegendOn);
  MainWindow::instance().UpdateLegend();
  UpdateButton->setEnabled(false);
}

void LegendWindow::Moved() {
  G::LWTop = y();
  G::LWLeft = x();
}

// Saves the same place as Moved(), so it survives even if no move event arrived.
void LegendWindow::Deactivate() {
  G::LWTop = y();
  G::LWLeft = x();
}

void LegendWindow::Close() {}

// ---- Qt events -------------------------------------------------------------------------

bool LegendWindow::OnEvent(QEvent* e) {
  // Shown counts as activated: a palette shown from the Window menu, which the window manager
  // need not activate, still shows the plan's values.
  if (e->type() == QEvent::WindowActivate) Activate();
  else if (e->type() == QEvent::Show) Shown();
  else if (e->type() == QEvent::WindowDeactivate) Deactivate();
  // Every event still goes to QWidget, so the calls above only add to the default handling.
  return QWidget::event(e);
}

void LegendWindow::OnMove(QMoveEvent* e) {
  QWidget::moveEvent(e);
  Moved();
}

// Accepting the event lets the close go ahead, and WA_DeleteOnClose then deletes the palette.
void LegendWindow::OnClose(QCloseEvent* e) {
  Close();
  e->accept();
  // Reaching the palette after it closed makes a new one.
  if (g_legend == this) g_legend = nullptr;
}
