/*
 * Reads and writes the tagged line format, and reads named values from the loaded document lines.
 * IsTagLine compares only a line's first TAB field. FindTag and Lookup build on it to find a tag
 * and take the field after it. Escape and Unescape turn a value into its file form and back, and
 * the escape-mark line tells a reader which form a file uses. TheStringOf and StringOfDoc2 look
 * values up in doctext and Doc2 and record a missing tag in Bailout.
 */
#include "state/TaggedText.h"

#include <cctype>

#include "platform/TextFile.h"
#include "state/Global_vars.h"

namespace TaggedText {

bool IsTagLine(const QString& line, const QString& tag) {
  QStringView first(line);
  const qsizetype tab = first.indexOf(QLatin1Char('\t'));
  // Only the text before the first TAB is compared, so "<name>\tfoo" is tested as "<name>"; a line
  // with no TAB is compared whole.
  if (tab >= 0) first = first.left(tab);
  // Both sides are trimmed and case is ignored, so " <Name> " matches "<name>".
  return first.trimmed().compare(QStringView(tag).trimmed(), Qt::CaseInsensitive) == 0;
}

// A negative start is read as 0.
int FindTag(const QStringList& lines, const QString& tag, int from) {
  for (int i = from < 0 ? 0 : from; i < lines.size(); ++i)
    if (IsTagLine(lines[i], tag)) return i;
  return -1;
}

QStringList Fields(const QString& line) { return line.split(QLatin1Char('\t')); }

QString Lookup(const QStringList& lines, const QString& tag, bool* found) {
  // found is written on every call, before any early return, so it must point at a bool.
  const int i = FindTag(lines, tag);
  *found = i >= 0;
  if (i < 0) return QString();
  const QString& line = lines[i];
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  // A tag line with no TAB gives empty text while found stays true.
  if (tab < 0) return QString();
  const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
  // Only the first field after the tag is returned: "<a>\tx\ty" and "<a>\tx" both give "x".
  return next < 0 ? line.mid(tab + 1) : line.mid(tab + 1, next - tab - 1);
}

QString Escape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\n': out += QLatin1String("\\n"); break;
      default:
        if (TextFile::IsMacRoman(c)) out += c;
        else out += QLatin1String("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
  }
  return out;
}

QString Unescape(const QString& text) {
  // Text with no backslash has nothing to undo and is returned as it stands.
  if (!text.contains(QLatin1Char('\\'))) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    // A backslash in the last position has nothing after it and is copied as is.
    if (c != QLatin1Char('\\') || i + 1 >= n) {
      out += c;
      continue;
    }
    const QChar e = text[i + 1];
    if (e == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; }
    else if (e == QLatin1Char('t')) { out += QLatin1Char('\t'); ++i; }
    else if (e == QLatin1Char('r')) { out += QLatin1Char('\r'); ++i; }
    else if (e == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; }
    else if (e == QLatin1Char('u') && i + 5 < n) {
      bool ok = true;
      // A unit above 127 is tested as 'x' so that it fails the test; isxdigit is only given ASCII
      // values.
      for (qsizetype k = i + 2; k < i + 6; ++k) ok = ok && isxdigit(text[k].unicode() < 128 ? text[k].unicode() : 'x');
      const ushort u = ok ? text.mid(i + 2, 4).toUShort(&ok, 16) : 0;
      if (ok) {
        out += QChar(u);
        // The skip jumps to the last hex digit; the loop's ++i then moves past the whole
        // six-character escape.
        i += 5;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

namespace {
const QLatin1String kEscapeMark("<escaped_values>");
}

QString EscapeMarkLine() { return kEscapeMark + QLatin1Char('\t') + QLatin1String("true"); }

bool HasEscapeMark(const QStringList& lines) {
  bool found = false;
  const QString v = Lookup(lines, kEscapeMark, &found);
  // The mark counts only when its value reads "true", in any case and with blanks trimmed.
  return found && v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace TaggedText

namespace Global_vars {

QString TheStringOf(const QString& tag) {
  bool found = false;
  QString v = TaggedText::Lookup(doctext, tag, &found);
  // Bailout is set but never cleared here, so a caller can run a series of lookups and test it
  // once; a missing tag gives empty text.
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
