/*
 * Answers the program's dialogs through the Ui interface from a queue of expected steps, taken
 * strictly in order. The Expect methods append steps and return the same object, so a test can
 * chain them. Each dialog method first records what it was shown, then asks Take for the front
 * step; a dialog of the wrong kind, or one with nothing queued, fails the case and gets a refusing
 * answer (Cancel, an empty path, false or no colour). Construction installs this object as the Ui,
 * and destruction puts the previous one back.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QPrinter>

// The final return covers a value outside the enum's listed cases, which the switch alone would
// leave without a result.
static const char* KindName(ScriptedUi::Kind k) {
  switch (k) {
    case ScriptedUi::Kind::Message: return "message box";
    case ScriptedUi::Kind::ThreeButton: return "three-button dialog";
    case ScriptedUi::Kind::OpenFile: return "open dialog";
    case ScriptedUi::Kind::SaveFile: return "save dialog";
    case ScriptedUi::Kind::Color: return "colour picker";
    case ScriptedUi::Kind::PageSetup: return "page setup dialog";
    case ScriptedUi::Kind::Print: return "print dialog";
  }
  return "dialog";
}

// The current Ui is captured before Install replaces it, so nested scripts restore one another in
// reverse order.
ScriptedUi::ScriptedUi() : previous_(&Ui::Get()) { Ui::Install(this); }

ScriptedUi::~ScriptedUi() {
  Ui::Install(previous_);
  for (const Step& s : script_)
    ADD_FAILURE() << "expected " << KindName(s.kind) << " never appeared " << s.text.toStdString();
}

// A mismatched dialog does not skip ahead; the front step stays queued. For example, with
// [Message, OpenFile] queued and an open dialog coming first, the case fails with "(expected
// message box)", false is returned and both steps remain.
bool ScriptedUi::Take(Kind kind, const QString& what, Step* out) {
  if (script_.empty() || script_.front().kind != kind) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << ": " << what.toStdString()
                  << (script_.empty() ? "" : std::string(" (expected ") + KindName(script_.front().kind) + ")");
    return false;
  }
  *out = script_.front();
  script_.pop_front();
  return true;
}

ScriptedUi& ScriptedUi::ExpectMessage(const QString& text) {
  script_.push_back({Kind::Message, text});
  return *this;
}
ScriptedUi& ScriptedUi::ExpectThreeButton(Button answer, const QString& messageContains) {
  Step s{Kind::ThreeButton, messageContains};
  s.button = answer;
  script_.push_back(s);
  return *this;
}
ScriptedUi& ScriptedUi::ExpectOpenFile(const QString& answer) {
  script_.push_back({Kind::OpenFile, answer});
  return *this;
}
ScriptedUi& ScriptedUi::ExpectSaveFile(const QString& answer) {
  script_.push_back({Kind::SaveFile, answer});
  return *this;
}
ScriptedUi& ScriptedUi::ExpectColor(std::optional<QColor> answer) {
  Step s{Kind::Color, QString()};
  s.color = answer;
  script_.push_back(s);
  return *this;
}
ScriptedUi& ScriptedUi::ExpectPageSetup(bool answer, std::function<void(QPrinter&)> change) {
  Step s{Kind::PageSetup, QString()};
  s.yes = answer;
  s.change = std::move(change);
  script_.push_back(s);
  return *this;
}
ScriptedUi& ScriptedUi::ExpectPrint(bool answer) { return ExpectPrint(answer, PrintAnswer()); }
ScriptedUi& ScriptedUi::ExpectPrint(bool answer, PrintAnswer printed) {
  Step s{Kind::Print, QString()};
  s.yes = answer;
  s.printed = std::move(printed);
  script_.push_back(s);
  return *this;
}

void ScriptedUi::MsgBox(const QString& text) {
  // Recorded before Take, so the list includes unexpected messages too.
  messages << text;
  Step s;
  if (!Take(Kind::Message, text, &s)) return;
  // An empty expected text accepts any message; otherwise the text must match exactly.
  if (!s.text.isEmpty()) EXPECT_EQ(text.toStdString(), s.text.toStdString());
}

Ui::Button ScriptedUi::ThreeButton(Icon, const QString& message, const QString&, const QString&,
                                   const QString&, const QString&) {
  threeButtons << message;
  Step s;
  if (!Take(Kind::ThreeButton, message, &s)) return Button::Cancel;
  // Only containment is checked, not equality.
  if (!s.text.isEmpty()) EXPECT_TRUE(message.contains(s.text)) << message.toStdString();
  return s.button;
}

QString ScriptedUi::OpenFile(const QString& title, const QString& initialFolder, const QString&) {
  openTitles << title;
  openFolders << initialFolder;
  Step s;
  // An empty queued answer is returned as is, which the caller sees as a cancel.
  if (!Take(Kind::OpenFile, title, &s)) return QString();
  return s.text;
}

QString ScriptedUi::SaveFile(const QString& title, const QString& proposedPath, const QString&) {
  saveProposals << proposedPath;
  Step s;
  if (!Take(Kind::SaveFile, title + " " + proposedPath, &s)) return QString();
  return s.text;
}

std::optional<QColor> ScriptedUi::PickColor(const QColor& initial, const QString& prompt) {
  colorPrompts << prompt;
  colorStarts << initial;
  Step s;
  if (!Take(Kind::Color, prompt, &s)) return std::nullopt;
  return s.color;
}

bool ScriptedUi::PageSetupDialog(QPrinter& printer) {
  Step s;
  if (!Take(Kind::PageSetup, QString(), &s)) return false;
  // The change runs before the answer is given, even when the answer is false.
  if (s.change) s.change(printer);
  return s.yes;
}

bool ScriptedUi::PrintDialog(QPrinter& printer, int pages) {
  printPages = pages;
  Step s;
  if (!Take(Kind::Print, QString(), &s)) return false;
  // A refusal leaves the printer as the caller passed it.
  if (!s.yes) return false;
  if (!s.printed.pdf.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.printed.pdf);
  }
  if (s.printed.resolution > 0) printer.setResolution(s.printed.resolution);
  printer.setCopyCount(s.printed.copies);
  // With from and to both 0, the print range is left alone; the copy count is always set, to 1 by
  // default.
  if (s.printed.from != 0 || s.printed.to != 0) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(s.printed.from, s.printed.to);
  }
  return true;
}
