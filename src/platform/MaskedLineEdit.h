#pragma once
// An edit field with an entry mask. What the user types, pastes or drops is taken only when
// the field's text then fits the mask's pattern, or when the edit only took characters away;
// anything else is refused: the text stays exactly as it was and inputRejected is emitted
// once. A text the program sets is taken as it is, even one the user could not type (a
// document's "1000" in a three-digit field), and the mask goes on judging the user's keys
// against it.
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include "platform/Commands.h"

class MaskedLineEdit : public Commands::GuardedWidget<QLineEdit> {
 public:
  MaskedLineEdit(const QString& pattern, QWidget* parent);

  // The program's text. Hides QLineEdit::setText so that every setting through this class is
  // the program's.
  void setText(const QString& text);

 private:
  class Mask;
  friend class Mask;
  bool Takes(const QString& input) const;

  QRegularExpression pattern_;
  bool programSets_ = false;
  QString held_;          // the text before the edit being judged
  QSet<QString> shown_;   // the texts held since the program's last setting: undo and redo
                          // go back to them
};
