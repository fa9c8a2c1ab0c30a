#pragma once
// A Ui that answers every dialog from a script. A dialog the script did not expect
// fails the test (and is answered with Cancel), so no test ever blocks on a dialog.
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

#include "platform/Ui.h"

class ScriptedUi : public Ui {
 public:
  ScriptedUi();   // installs itself
  ~ScriptedUi() override;  // puts back the Ui it replaced, and fails when expected dialogs never came

  enum class Kind { Message, ThreeButton, OpenFile, SaveFile, Color, PageSetup, Print };

  // Expect a message box; with text, its text must be that.
  ScriptedUi& ExpectMessage(const QString& text = QString());
  ScriptedUi& ExpectThreeButton(Button answer, const QString& messageContains = QString());
  ScriptedUi& ExpectOpenFile(const QString& answer);   // empty = cancel
  ScriptedUi& ExpectSaveFile(const QString& answer);   // empty = cancel
  ScriptedUi& ExpectColor(std::optional<QColor> answer);
  // The page-setup dialog; change acts on the printer as the pilot would before answering.
  ScriptedUi& ExpectPageSetup(bool answer, std::function<void(QPrinter&)> change = {});
  // The print dialog; accepted, it leaves these on the printer (a PDF file when pdf is set).
  struct PrintAnswer {
    int copies = 1;
    int from = 0, to = 0;  // 0, 0: all pages
    QString pdf;
    int resolution = 0;  // dots per inch of the printer picked; 0: as the page setup left it
  };
  ScriptedUi& ExpectPrint(bool answer);
  ScriptedUi& ExpectPrint(bool answer, PrintAnswer printed);

  // What was shown, in order.
  QStringList messages;      // every message box's text
  QStringList threeButtons;  // every three-button dialog's message
  QStringList openTitles;    // every open dialog's title
  QStringList openFolders;   // every open dialog's initial folder
  QStringList saveProposals; // every save dialog's proposed path
  QStringList urls;
  QStringList colorPrompts;  // every colour picker's prompt
  QList<QColor> colorStarts; // and the colour it opened on
  int printPages = -1;       // the page count the last print dialog offered
  int beeps = 0;

  bool AllUsed() const { return script_.empty(); }

  void MsgBox(const QString& text) override;
  Button ThreeButton(Icon icon, const QString& message, const QString& explanation,
                     const QString& defaultCaption, const QString& alternateCaption,
                     const QString& cancelCaption) override;
  QString OpenFile(const QString& title, const QString& initialFolder, const QString& filter) override;
  QString SaveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
  std::optional<QColor> PickColor(const QColor& initial, const QString& prompt) override;
  bool PageSetupDialog(QPrinter& printer) override;
  bool PrintDialog(QPrinter& printer, int pages) override;
  void Beep() override { ++beeps; }
  void OpenURL(const QString& url) override { urls << url; }

 private:
  struct Step {
    Kind kind;
    QString text;  // expected message text / answer path
    Button button = Button::Cancel;
    std::optional<QColor> color;
    bool yes = false;
    std::function<void(QPrinter&)> change;
    PrintAnswer printed;
  };
  Ui* previous_;
  std::deque<Step> script_;
  bool Take(Kind kind, const QString& what, Step* out);
};
