#include "platform/MaskedLineEdit.h"

#include <QScopedValueRollback>
#include <QValidator>

#include "platform/Commands.h"

// Qt judges an edit with the field's text already changed, and puts the old text back only
// when the text before the edit was judged valid itself: so the mask keeps its own record of
// the text before the edit, and never judges the program's text invalid.
class MaskedLineEdit::Mask : public QValidator {
 public:
  explicit Mask(MaskedLineEdit* field) : QValidator(field), field_(field) {}
  State validate(QString& input, int&) const override { return field_->Takes(input) ? Acceptable : Invalid; }

 private:
  MaskedLineEdit* field_;
};

namespace {

// `after` is `before` with one stretch of characters taken out (Backspace, Delete, a cut).
bool OnlyTakesAway(const QString& before, const QString& after) {
  if (after.size() >= before.size()) return false;
  qsizetype same = 0;
  while (same < after.size() && after[same] == before[same]) ++same;
  return before.endsWith(QStringView(after).mid(same));
}

}  // namespace

MaskedLineEdit::MaskedLineEdit(const QString& pattern, QWidget* parent)
    : GuardedWidget(parent), pattern_(QRegularExpression::anchoredPattern(pattern)) {
  shown_.insert(QString());
  // Connected first, so that it has run before the owner's handlers see a change.
  Commands::On(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    held_ = t;
    shown_.insert(t);
  });
  setValidator(new Mask(this));
}

void MaskedLineEdit::setText(const QString& text) {
  {
    QScopedValueRollback<bool> program(programSets_, true);
    QLineEdit::setText(text);
  }
  held_ = QLineEdit::text();
  shown_ = {held_};
}

bool MaskedLineEdit::Takes(const QString& input) const {
  return programSets_ || shown_.contains(input) || pattern_.match(input).hasMatch() ||
         OnlyTakesAway(held_, input);
}
