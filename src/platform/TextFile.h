#pragma once
// Text files in the Mac OS Roman character set, read and written line by line.
// Reading splits on CR, LF and CRLF alike, so files from any platform read the same.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextFile {

// Bytes in Mac OS Roman to text.
QString FromMacRoman(const QByteArray& bytes);
// Text to Mac OS Roman; a character the set does not hold becomes "?".
QByteArray ToMacRoman(const QString& text);
// True when every character of the text has a Mac OS Roman byte.
bool IsMacRoman(QChar c);

// Splits decoded text into lines at CR, LF and CRLF. Text that ends in a line end has no
// empty last line after it; an empty text gives one empty line (a read always gives a line).
QStringList SplitLines(const QString& text);

// Reads the whole file; false (and no lines) when it cannot be opened or read.
bool ReadLines(const QString& path, QStringList* lines);

// The line end written after every line.
inline constexpr char kLineEnd = '\n';

// Every line followed by the line end, in Mac OS Roman.
QByteArray Encode(const QStringList& lines);

}  // namespace TextFile
