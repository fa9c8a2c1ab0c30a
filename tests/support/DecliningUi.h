#pragma once
// A stand-in for the dialogs that answers each as the pilot's Cancel would and shows nothing: a
// test's own stand-in overrides only the dialogs it watches.
#include "platform/Ui.h"

class DecliningUi : public Ui {
 public:
  void MsgBox(const QString&) override {}
  Button ThreeButton(Icon, const QString&, const QString&, const QString&, const QString&, const QString&) override {
    return Button::Cancel;
  }
  QString OpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> PickColor(const QColor&, const QString&) override { return std::nullopt; }
  bool PageSetupDialog(QPrinter&) override { return false; }
  bool PrintDialog(QPrinter&, int) override { return false; }
  void Beep() override {}
  void OpenURL(const QString&) override {}
};
