#pragma once
// The tagged line format shared by documents and world files: "<tag>" TAB value, or a
// record: "<tag>" TAB field TAB field ... A line carries a tag only in its first field,
// so text inside a value that looks like a tag is never taken for one.
#include <QString>
#include <QStringList>

namespace TaggedText {

// True when the line's first TAB-separated field is the tag, compared without regard to case
// (blanks around the field are ignored).
bool IsTagLine(const QString& line, const QString& tag);

// Index of the first line at or after `from` that carries the tag; -1 when none does.
int FindTag(const QStringList& lines, const QString& tag, int from = 0);

// The line's TAB-separated fields; field 0 is the tag.
QStringList Fields(const QString& line);

// Field 2 of the first line that carries the tag (the text after its first TAB up to the
// next). Sets found to false when no line carries it.
QString Lookup(const QStringList& lines, const QString& tag, bool* found);

// A value as it stands in a file: backslash, TAB, CR and LF are written as \\, \t, \r and \n,
// and a character that Mac OS Roman lacks as \uXXXX (one per UTF-16 unit), so that no value
// splits a line or a field and every value reads back as it was.
QString Escape(const QString& value);
// The value back from its file form. A backslash that starts no known sequence stays as it is.
QString Unescape(const QString& text);

// The line that marks a file whose values are written escaped: "<escaped_values>" TAB "true".
// Readers that do not know it pass over it; a file without it holds its values as they are
// (a backslash in an older document is plain text).
QString EscapeMarkLine();
bool HasEscapeMark(const QStringList& lines);

}  // namespace TaggedText
