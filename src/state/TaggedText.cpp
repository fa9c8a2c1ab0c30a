#include "state/TaggedText.h"

#include "state/Global_vars.h"

namespace TaggedText {

bool IsTagLine(const QString& line, const QString& tag) {
  QStringView first(line);
  const qsizetype tab = first.indexOf(QLatin1Char('\t'));
  if (tab >= 0) first = first.left(tab);
  return first.trimmed().compare(QStringView(tag).trimmed(), Qt::CaseInsensitive) == 0;
}

int FindTag(const QStringList& lines, const QString& tag, int from) {
  for (int i = from < 0 ? 0 : from; i < lines.size(); ++i)
    if (IsTagLine(lines[i], tag)) return i;
  return -1;
}

QStringList Fields(const QString& line) { return line.split(QLatin1Char('\t')); }

QString Lookup(const QStringList& lines, const QString& tag, bool* found) {
  const int i = FindTag(lines, tag);
  *found = i >= 0;
  if (i < 0) return QString();
  const QString& line = lines[i];
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  if (tab < 0) return QString();
  const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
  return next < 0 ? line.mid(tab + 1) : line.mid(tab + 1, next - tab - 1);
}

}  // namespace TaggedText

namespace Global_vars {

QString TheStringOf(const QString& tag) {
  bool found = false;
  QString v = TaggedText::Lookup(doctext, tag, &found);
  if (!found) Bailout = true;
  return v;
}

QString StringOfDoc2(const QString& tag) {
  bool found = false;
  QString v = TaggedText::Lookup(Doc2, tag, &found);
  if (!found) Bailout = true;
  return v;
}

void EraseDocText() { doctext.clear(); }

}  // namespace Global_vars
