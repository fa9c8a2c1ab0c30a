#pragma once
// The standard dialogs and message boxes go through Ui, so that tests can answer them
// from a script instead of blocking on them.
#include <QColor>
#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

class Ui {
 public:
  virtual ~Ui() = default;

  // The one Ui in use: the Qt one unless a test installed its own.
  static Ui& Get();

  // Marks a window that closes on its own, whatever is open over it (the splash): no dialog is
  // given it as its parent, since a dialog goes with its parent, in the middle of its question.
  static constexpr const char* kClosesOnItsOwn = "closesOnItsOwn";
  static void Install(Ui* ui);  // nullptr puts the Qt one back

  // A message box with one OK button.
  virtual void MsgBox(const QString& text) = 0;

  // A message box, unless a hold is on: then the text waits, each distinct text once, in
  // the order raised, until the outermost hold ends. Work that can run inside a paint (the
  // recomposition of the chart) reports through this, so that no modal box opens mid-paint.
  static void Message(const QString& text);
  class MessageHold {
   public:
    // Now: the held messages show when this hold ends. Later: they show from the event
    // loop, for a hold that ends inside a paint.
    enum class Show { Now, Later };
    explicit MessageHold(Show when = Show::Now);
    ~MessageHold();
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;

   private:
    Show when_;
  };
  // Shows the held messages now, unless a hold is still on.
  static void ShowHeldMessages();

  enum class Button { Default, Alternate, Cancel };
  enum class Icon { Note, Caution, Stop };
  // The three-button dialog; an empty caption leaves that button out.
  virtual Button ThreeButton(Icon icon, const QString& message, const QString& explanation,
                             const QString& defaultCaption, const QString& alternateCaption,
                             const QString& cancelCaption) = 0;

  // Open dialog: the picked file's absolute path, empty when cancelled.
  // filter is a Qt name filter such as "Charts (*.jpg *.jpeg)".
  virtual QString OpenFile(const QString& title, const QString& initialFolder, const QString& filter) = 0;
  // Save dialog: the chosen path, empty when cancelled. The dialog itself does not ask
  // about replacing a file; the caller does.
  virtual QString SaveFile(const QString& title, const QString& proposedPath, const QString& filter) = 0;

  // Colour picker: the picked colour, nothing when cancelled.
  virtual std::optional<QColor> PickColor(const QColor& initial, const QString& prompt) = 0;

  // Page setup and print dialogs: true when the user confirmed. The print dialog offers the
  // range 1 to pages and leaves copies, range and output on the printer.
  virtual bool PageSetupDialog(QPrinter& printer) = 0;
  virtual bool PrintDialog(QPrinter& printer, int pages) = 0;

  virtual void Beep() = 0;
  virtual void OpenURL(const QString& url) = 0;
};

// The real dialogs.
class QtUi : public Ui {
 public:
  void MsgBox(const QString& text) override;
  Button ThreeButton(Icon icon, const QString& message, const QString& explanation,
                     const QString& defaultCaption, const QString& alternateCaption,
                     const QString& cancelCaption) override;
  QString OpenFile(const QString& title, const QString& initialFolder, const QString& filter) override;
  QString SaveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
  std::optional<QColor> PickColor(const QColor& initial, const QString& prompt) override;
  bool PageSetupDialog(QPrinter& printer) override;
  bool PrintDialog(QPrinter& printer, int pages) override;
  void Beep() override;
  void OpenURL(const QString& url) override;
};
