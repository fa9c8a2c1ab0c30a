/*
 * Converts between Mac OS Roman bytes and text through one 128-entry table for the upper half,
 * with bytes below 0x80 passing through unchanged. It also reads and writes files as lines:
 * ReadLines strips a UTF-8 mark, decodes the bytes and splits them with SplitLines, and Encode
 * writes each line with a trailing line end, which SplitLines drops again on reading.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace TextFile {
namespace {

// Unicode of the Mac OS Roman bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Byte for a character of the upper half, 0 when the set has none.
unsigned char UpperByte(char16_t u) {
  // A linear search of the table; 0 can stand for "none" because every byte found is 0x80 or
  // above.
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[size_t(i)] == u) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

}  // namespace

QString FromMacRoman(const QByteArray& bytes) {
  QString out;
  // Each byte gives exactly one character, so the text is sized once and filled in place.
  out.resize(bytes.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = b < 0x80 ? QChar(b) : QChar(kUpperHalf[b - 0x80]);
  }
  return out;
}

bool IsMacRoman(QChar c) { return c.unicode() < 0x80 || UpperByte(c.unicode()) != 0; }

QByteArray ToMacRoman(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    // ASCII such as 'A' goes out as the same byte 0x41; anything else is looked up in the table.
    if (u < 0x80) {
      out.append(char(u));
      continue;
    }
    const unsigned char b = UpperByte(u);
    out.append(b ? char(b) : '?');
    // A character outside the basic plane is one "?", not two.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return out;
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QChar('\r') || c == QChar('\n')) {
      lines << text.mid(start, i - start);
      if (c == QChar('\r') && i + 1 < n && text[i + 1] == QChar('\n')) ++i;
      start = i + 1;
    }
  }
  // For "a\nb" the loop leaves "b" behind and it is added here. For "a\r\nb\n" nothing is left,
  // giving ["a", "b"]. For "" the list is still empty and gets one empty line.
  if (start < n || lines.isEmpty()) lines << text.mid(start);
  return lines;
}

bool ReadLines(const QString& path, QStringList* lines) {
  // Cleared first, so a false return leaves no lines; the isFile check turns away folders and
  // missing paths before any open.
  lines->clear();
  if (!QFileInfo(path).isFile()) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  // A file saved by an editor that marks UTF-8: the mark would hide the first line's tag.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  *lines = SplitLines(FromMacRoman(bytes));
  return true;
}

QByteArray Encode(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += ToMacRoman(l);
    // Every line ends in the line end, the last one too; SplitLines adds no empty line after it
    // when the file is read back.
    out += kLineEnd;
  }
  return out;
}

}  // namespace TextFile
