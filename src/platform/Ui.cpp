#include <cstdio>
#include "platform/Ui.h"

#include <algorithm>
#include <exception>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "platform/Commands.h"
#include "platform/Headroom.h"

namespace {
Ui* g_installed = nullptr;
int g_holds = 0;
QStringList g_held;
bool g_showQueued = false;
}  // namespace

Ui& Ui::Get() {
  static QtUi qtUi;
  return g_installed ? *g_installed : qtUi;
}

void Ui::Install(Ui* ui) { g_installed = ui; }

void Ui::Message(const QString& text) {
  if (g_holds == 0) {
    Get().MsgBox(text);
    return;
  }
  if (!g_held.contains(text)) g_held << text;
}

Ui::MessageHold::MessageHold(Show when) : when_(when) { ++g_holds; }

Ui::MessageHold::~MessageHold() {
  if (--g_holds > 0 || g_held.isEmpty()) return;
  // While a failure unwinds (memory that ran out) no box opens in its midst: the messages show
  // from the event loop. A destructor must not throw: a message that cannot be shown is dropped.
  try {
    if (when_ == Show::Now && std::uncaught_exceptions() == 0) {
      ShowHeldMessages();
    } else if (!g_showQueued && QCoreApplication::instance()) {
      g_showQueued = true;
      Commands::Later(QCoreApplication::instance(), "Message", [] {
        g_showQueued = false;
        ShowHeldMessages();
      });
    }
  } catch (...) {
    g_showQueued = false;
  }
}

void Ui::ShowHeldMessages() {
  if (g_holds > 0) return;  // the hold's end shows them
  const QStringList texts = std::exchange(g_held, {});
  for (const QString& t : texts) Get().MsgBox(t);
}

// Dialogs open over the active window, unless it closes on its own: then over none.
static QWidget* DialogParent() {
  QWidget* w = QApplication::activeWindow();
  return w && w->property(Ui::kClosesOnItsOwn).toBool() ? nullptr : w;
}

// A message box is built and shown in the headroom's room, let go for it: Qt's code does not
// survive memory it cannot have, and the message may be that memory ran out. Its words are kept
// for the end should not even that fit.
class RoomForMessage {
 public:
  explicit RoomForMessage(const QString& text) { Headroom::LastWords(text); }
  ~RoomForMessage() { Headroom::LastWords({}); }

 private:
  Headroom::Lend lend_;
};

void QtUi::MsgBox(const QString& text) {
  const RoomForMessage room(text);
  QMessageBox box(DialogParent());
  box.setWindowTitle(QStringLiteral("Tovrin"));
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

Ui::Button QtUi::ThreeButton(Icon icon, const QString& message, const QString& explanation,
                             const QString& defaultCaption, const QString& alternateCaption,
                             const QString& cancelCaption) {
  const RoomForMessage room(message + QLatin1Char(' ') + explanation);
  QMessageBox box(DialogParent());
  box.setWindowTitle(QStringLiteral("Tovrin"));
  box.setIcon(icon == Icon::Stop ? QMessageBox::Critical
              : icon == Icon::Caution ? QMessageBox::Warning
                                      : QMessageBox::Information);
  box.setText(message);
  box.setInformativeText(explanation);
  QPushButton* def = defaultCaption.isEmpty() ? nullptr : box.addButton(defaultCaption, QMessageBox::AcceptRole);
  QPushButton* alt = alternateCaption.isEmpty() ? nullptr : box.addButton(alternateCaption, QMessageBox::DestructiveRole);
  QPushButton* can = cancelCaption.isEmpty() ? nullptr : box.addButton(cancelCaption, QMessageBox::RejectRole);
  if (def) box.setDefaultButton(def);
  if (can) box.setEscapeButton(can);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == def) return Button::Default;
  if (clicked && clicked == alt) return Button::Alternate;
  return Button::Cancel;
}

QString QtUi::OpenFile(const QString& title, const QString& initialFolder, const QString& filter) {
  return QFileDialog::getOpenFileName(DialogParent(), title, initialFolder, filter);
}

QString QtUi::SaveFile(const QString& title, const QString& proposedPath, const QString& filter) {
  return QFileDialog::getSaveFileName(DialogParent(), title, proposedPath, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

std::optional<QColor> QtUi::PickColor(const QColor& initial, const QString& prompt) {
  const QColor c = QColorDialog::getColor(initial, DialogParent(), prompt);
  if (!c.isValid()) return std::nullopt;
  return c;
}

bool QtUi::PageSetupDialog(QPrinter& printer) {
  QPageSetupDialog d(&printer, DialogParent());
  return d.exec() == QDialog::Accepted;
}

bool QtUi::PrintDialog(QPrinter& printer, int pages) {
  // Modal to the application, attached to no window.
  QPrintDialog d(&printer, nullptr);
  d.setWindowModality(Qt::ApplicationModal);
  d.setOption(QAbstractPrintDialog::PrintPageRange, true);
  d.setMinMax(1, std::max(1, pages));
  d.setPrintRange(QAbstractPrintDialog::AllPages);
  return d.exec() == QDialog::Accepted;
}

void QtUi::Beep() { QApplication::beep(); }

void QtUi::OpenURL(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
