/*
 * Builds the editor's two style dialogs, each made anew by Show over the WPEditor singleton and
 * freed when closed, with a guarded pointer so existing() returns the open one or nullptr. Lay
 * gives both the same frame, prompt and name field. NewStyle enables Create after an edit, then
 * stores the form's style under the typed name, refills the editor's style popup and applies the
 * last entry. UpdateStyle starts from the selected style's name and saves through
 * WPEditor::SaveCurStyleAs, redrawing the chart only when that succeeds.
 */
#include "waypoints/StyleDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Commands.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "waypoints/WPEditor.h"

namespace G = Global_vars;

namespace {
// Both become nullptr by themselves once their dialog is destroyed, which WA_DeleteOnClose makes
// happen on every close.
QPointer<NewStyle> g_newStyle;
QPointer<UpdateStyle> g_updateStyle;

// The common frame of both dialogs: title, size, prompt and name field.
void Lay(QDialog* d, QLabel*& prompt, QLineEdit*& name, const QString& text) {
  // Each dialog is deleted when closed, so every Show builds a fresh one.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowModality(Qt::ApplicationModal);
  d->setWindowTitle(QStringLiteral("Create New Waypoint Style"));
  // Fixed at 367 by 129; the prompt and field below are placed in these pixels.
  d->setFixedSize(367, 129);
  prompt = new QLabel(text, d);
  prompt->setObjectName(QStringLiteral("StaticText1"));
  prompt->setWordWrap(true);
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt->setGeometry(20, 13, 327, 33);
  name = new QLineEdit(d);
  name->setObjectName(QStringLiteral("StyleName"));
  name->setGeometry(20, 52, 327, 22);
}

QPushButton* Button(QDialog* d, const char* object, const QString& caption, const QRect& at) {
  auto* b = new QPushButton(caption, d);
  b->setObjectName(QString::fromLatin1(object));
  // Without auto-default, a button that takes focus does not become the Return key's target; only
  // a button given setDefault answers Return.
  b->setAutoDefault(false);
  b->setGeometry(at);
  return b;
}
}  // namespace

// ---- NewStyle -----------------------------------------------------------------------------------

NewStyle* NewStyle::existing() { return g_newStyle.data(); }

NewStyle* NewStyle::Show() {
  auto* d = new NewStyle(&WPEditor::instance());
  g_newStyle = d;
  d->show();  // application-modal; the handler returns at once
  return d;
}

NewStyle::NewStyle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewStyle"));
  Lay(this, StaticText1, StyleName,
      QStringLiteral("To create a new style based on the currently edited waypoint, enter the Style Name below."));
  cancel = Button(this, "cancel", QStringLiteral("Cancel"), QRect(162, 89, 80, 20));
  create = Button(this, "create", QStringLiteral("Create"), QRect(267, 89, 80, 20));
  // Disabled until the name field is first edited.
  create->setEnabled(false);
  Commands::On(StyleName, &QLineEdit::textChanged, this, [this] { StyleName_TextChange(); });
  Commands::On(cancel, &QPushButton::clicked, this, [this] { cancel_Action(); });
  Commands::On(create, &QPushButton::clicked, this, [this] { create_Action(); });
}

void NewStyle::StyleName_TextChange() {
  // Any edit enables Create and makes it the default, so Return presses it.
  create->setEnabled(true);
  create->setDefault(true);
}

void NewStyle::create_Action() {
  WPEditor& e = WPEditor::instance();
  WPTables::CreateStyle(StyleName->text(), e.FormStyle());
  e.FillStylePop();
  // setCurrentIndex does not emit activated, the signal StylePop listens to, so the style is
  // applied by the explicit StylePop_Change call that follows.
  e.StylePop->setCurrentIndex(e.StylePop->count() - 1);
  e.StylePop_Change();
  accept();
}

void NewStyle::cancel_Action() { reject(); }

// ---- UpdateStyle --------------------------------------------------------------------------------

UpdateStyle* UpdateStyle::existing() { return g_updateStyle.data(); }

UpdateStyle* UpdateStyle::Show() {
  auto* d = new UpdateStyle(&WPEditor::instance());
  g_updateStyle = d;
  d->show();
  return d;
}

UpdateStyle::UpdateStyle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UpdateStyle"));
  Lay(this, StaticText1, StyleName,
      QStringLiteral("Saving changes updates all waypoints with this style.  Style name can be changed below if "
                     "desired."));
  cancel = Button(this, "cancel", QStringLiteral("Cancel"), QRect(158, 89, 80, 20));
  SaveStyleButton = Button(this, "SaveStyleButton", QStringLiteral("Save Style"), QRect(250, 89, 97, 20));
  // Save Style is the default from the start, since the field already holds a name.
  SaveStyleButton->setDefault(true);
  // Filled before textChanged is connected, so filling the field does not run
  // StyleName_TextChange.
  Open();
  Commands::On(StyleName, &QLineEdit::textChanged, this, [this] { StyleName_TextChange(); });
  Commands::On(cancel, &QPushButton::clicked, this, [this] { cancel_Action(); });
  Commands::On(SaveStyleButton, &QPushButton::clicked, this, [this] { SaveStyleButton_Action(); });
}

void UpdateStyle::Open() {
  const int row = WPEditor::instance().SelectedStyleRow();
  // A negative row means no style is selected; the field then stays empty. Otherwise it takes
  // column 1 of that row of the style table.
  if (row >= 0) StyleName->setText(G::WPStyle.Cell(row, 1));
}

void UpdateStyle::StyleName_TextChange() {
  SaveStyleButton->setEnabled(true);
  SaveStyleButton->setDefault(true);
}

void UpdateStyle::SaveStyleButton_Action() { SaveCurStyle(StyleName->text()); }

void UpdateStyle::cancel_Action() { reject(); }

void UpdateStyle::SaveCurStyle(const QString& name) {
  // Only a user style is saved; a built-in one, or none, leaves everything as it was.
  if (!WPEditor::instance().SaveCurStyleAs(name)) {
    reject();
    return;
  }
  // The flag is set before the canvas refresh is requested.
  G::Graphics_Changed = true;
  Services::Call(Services::RefreshCanvas);
  accept();
}
