/*
 * Builds the two altitude sheets. AltitudeSheet lays out the label, field and buttons, and sends
 * OK, Cancel and the window manager's close to each subclass's OK or Cancel. Activate moves
 * G::TurnAlt into the field once per showing and then zeroes it. Window_alt appends a landout at
 * the pressed point. Window_alt1 either sets the altitude of the row an insert opened or appends a
 * turnpoint and draws its leg. Each sheet is a single instance held in a QPointer, and both
 * rebuild the map when they finish.
 */
#include "canvas/AltitudeSheets.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "canvas/CanvasHost.h"
#include "canvas/ImageView.h"
#include "platform/Commands.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace G = Global_vars;

// ---- the common form ------------------------------------------------------------------------

AltitudeSheet::AltitudeSheet(QWidget* parent, const QString& label, int cancelLeft)
    : GuardedDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  // Window-modal blocks only the main window, and the call that opens the sheet returns at once.
  setWindowModality(Qt::WindowModal);
  setFixedSize(300, 90);
  StaticText1 = new QLabel(label, this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setGeometry(11, 19, 187, 20);
  // The caption starts at 10 points. One 200 pixels wide shrinks a point at a time until it fits
  // in 185 pixels or reaches 6 points.
  QFont small = StaticText1->font();
  small.setPointSize(10);
  // Faces here run wider than the one the form was laid out for: a smaller size keeps the
  // whole caption within its place.
  while (small.pointSize() > 6 && QFontMetrics(small).horizontalAdvance(label) > 185)
    small.setPointSize(small.pointSize() - 1);
  StaticText1->setFont(small);
  StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EditField1 = new QLineEdit(QStringLiteral("0"), this);
  EditField1->setObjectName(QStringLiteral("EditField1"));
  EditField1->setGeometry(210, 19, 67, 22);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setGeometry(cancelLeft, 50, 80, 20);
  // Without auto-default, Return presses OK even while Cancel has the focus.
  cancel_->setAutoDefault(false);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(200, 50, 80, 20);
  ok_->setDefault(true);
  // The clicks go to the virtual OK and Cancel, so each subclass decides what finishing means.
  Commands::On(ok_, &QPushButton::clicked, this, [this] { OK(); });
  Commands::On(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
}

void AltitudeSheet::ShowAt(QPoint topLeft) {
  move(topLeft);
  // Clearing the flag lets the Activate below, or OnShow's, fill the field once for this showing.
  // Whichever call comes second finds it filled.
  filled_ = false;
  open();
  Activate();  // also when the window system shows it later
}

void AltitudeSheet::Activate() {
  if (filled_) return;  // a reactivation keeps what was typed
  filled_ = true;
  EditField1->setText(QString::number(G::TurnAlt));
  EditField1->setFocus();
  EditField1->selectAll();
  // The offer is taken: a second Activate in the same showing leaves the typed text alone.
  G::TurnAlt = 0;
}

void AltitudeSheet::OnShow(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

int AltitudeSheet::EnteredAltitude() const {
  const QString t = EditField1->text();
  // An empty field gives 0 without parsing.
  return t.isEmpty() ? 0 : Numbers::CInt(Numbers::Val(t));
}

// done(Accepted) closes without going through reject, so Cancel is not run.
void AltitudeSheet::Hide() { QDialog::done(QDialog::Accepted); }

void AltitudeSheet::OnKeyPress(QKeyEvent* e) {
  // Swallowing Escape keeps QDialog from rejecting, which would run Cancel.
  if (e->key() == Qt::Key_Escape) return;  // neither button is bound to it
  QDialog::keyPressEvent(e);
}

void AltitudeSheet::OnReject() { Cancel(); }

// A sheet that was never created counts as not shown.
bool AltitudeSheetShown() {
  const Window_alt* a = Window_alt::existing();
  const Window_alt1* b = Window_alt1::existing();
  return (a && a->isVisible()) || (b && b->isVisible());
}

// ---- Window_alt: a new landout ----------------------------------------------------------------

namespace {
// A QPointer goes null when its sheet is destroyed, so existing() returns null and instance()
// makes a new one.
QPointer<Window_alt> gWindowAlt;
QPointer<Window_alt1> gWindowAlt1;
}  // namespace

Window_alt::Window_alt(QWidget* parent)
    : AltitudeSheet(parent, QStringLiteral("Enter altitude (MSL) of Landout"), 108) {
  setObjectName(QStringLiteral("Window_alt"));
  cancel_Button = cancel_;
  cancel_Button->setObjectName(QStringLiteral("cancel_Button"));
  PushButton1 = ok_;
  PushButton1->setObjectName(QStringLiteral("PushButton1"));
}

Window_alt& Window_alt::instance() {
  if (!gWindowAlt) gWindowAlt = new Window_alt(CanvasHost::ExistingWindow());
  return *gWindowAlt;
}
Window_alt* Window_alt::existing() { return gWindowAlt.data(); }

void Window_alt::OK() {
  // The landout goes where the press put it: onto the turnpoint or waypoint it snapped to,
  // or the free point.
  G::landouts.insert(G::landouts.end(), {G::xt, G::yt, EnteredAltitude()});
  Hide();
  G::RebuildMap();
}

void Window_alt::Cancel() { Hide(); }

// ---- Window_alt1: a task point ---------------------------------------------------------------

Window_alt1::Window_alt1(QWidget* parent)
    : AltitudeSheet(parent, QStringLiteral("Enter altitude (MSL) of Turnpoint"), 102) {
  setObjectName(QStringLiteral("Window_alt1"));
  PushButton2 = cancel_;
  PushButton2->setObjectName(QStringLiteral("PushButton2"));
  PushButton1 = ok_;
  PushButton1->setObjectName(QStringLiteral("PushButton1"));
}

Window_alt1& Window_alt1::instance() {
  if (!gWindowAlt1) gWindowAlt1 = new Window_alt1(CanvasHost::ExistingWindow());
  return *gWindowAlt1;
}
Window_alt1* Window_alt1::existing() { return gWindowAlt1.data(); }

void Window_alt1::OK() {
  G::TurnAlt = EnteredAltitude();
  // An insert has already opened its row, so only the altitude column is set and the four point
  // flags return to -1.
  if (inserting_) {
    G::turnpoints.SetCell(row_, 4, QString::number(G::TurnAlt));
    G::TPFlag = G::TPFlag2 = G::LFlag = G::LFlag2 = -1;
  } else {
    // With 3 rows the new row has index 3, is numbered "4", and holds xp and yp in columns 2 and
    // 3.
    const int n = G::turnpoints.RowCount();
    G::turnpoints.Resize(n + 1);
    G::turnpoints.SetCell(n, 0, QString::number(n + 1));
    G::turnpoints.SetCell(n, 2, QString::number(G::xp));
    G::turnpoints.SetCell(n, 3, QString::number(G::yp));
    G::turnpoints.SetCell(n, 4, QString::number(G::TurnAlt));
    G::TPRowIndex = n;
    ImageView* canvas = CanvasHost::ExistingCanvas();
    // A later point gets a leg from the last point. The first point of a new task gets a
    // zero-length leg that draws only its mark.
    if (!G::newtask) {
      if (canvas) canvas->DrawLeg(G::LastTPX, G::LastTPY, G::xp, G::yp);
    } else {
      if (canvas) canvas->DrawLeg(G::xp, G::yp, G::xp, G::yp);  // the start: its mark, no leg
      G::newtask = false;
    }
    // This point becomes the start of the next leg.
    G::LastTPX = G::xp;
    G::LastTPY = G::yp;
  }
  Hide();
  // The task list is refreshed only when its window is visible.
  if (Services::Ask(Services::TaskWindowVisible)) Services::Call(Services::UpdateTaskList);
  G::RebuildMap();
}

void Window_alt1::Cancel() {
  // A cancelled insert removes the row it opened. A cancelled add has nothing to remove, since
  // only OK appends.
  if (inserting_) G::RemoveTP(row_);
  G::RebuildMap();
  Hide();
}
