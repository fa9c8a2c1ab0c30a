#pragma once
// What the program's sources declare and name, read from the files as they stand in the
// checkout: for the checks that a list kept by hand covers every variable of a kind.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace SourceNames {

// The text of a file under src/, its path given from there.
inline QString SourceText(const QString& path) {
  QFile f(QStringLiteral(TOVRIN_FIXTURES "/../../src/") + path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The lines of a header's section: from the line "// ---- title" on to the next "// ----".
inline QString Section(const QString& text, const QString& title) {
  const qsizetype from = text.indexOf(QStringLiteral("// ---- ") + title);
  if (from < 0) return {};
  const qsizetype to = text.indexOf(QStringLiteral("\n// ----"), from + 1);
  return text.mid(from, to < 0 ? -1 : to - from);
}

// The names a header's text declares with "inline" at the start of a line, functions and
// constants left out: "inline double a = 0, b = 0;" declares a and b.
inline QStringList InlineVariables(const QString& text) {
  QStringList names;
  const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
  for (QString line : text.split('\n')) {
    if (!line.startsWith(QLatin1String("inline ")) || line.startsWith(QLatin1String("inline const"))) continue;
    line = line.section(QStringLiteral("//"), 0, 0).trimmed();
    if (line.endsWith(';')) line.chop(1);
    // Declarators split at the commas outside brackets; each ends at its initializer.
    QStringList declarators{QString()};
    int depth = 0;
    bool initializer = false, function = false;
    for (QChar c : line.mid(7)) {
      if (depth == 0 && c == ',') {
        declarators << QString();
        initializer = false;
        continue;
      }
      if (depth == 0 && (c == '=' || c == '{')) initializer = true;
      if (depth == 0 && c == '(' && !initializer) function = true;
      if (QStringLiteral("<({[").contains(c)) ++depth;
      if (QStringLiteral(">)}]").contains(c)) --depth;
      if (!initializer) declarators.last() += c;
    }
    if (function) continue;
    for (const QString& d : declarators) {
      QString last;
      for (auto m = identifier.globalMatch(d); m.hasNext();) last = m.next().captured();
      names << last;
    }
  }
  return names;
}

// Every identifier a source's code names, its comments and string and character literals left
// out.
inline QSet<QString> IdentifiersIn(QString text) {
  text.remove(QRegularExpression(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                 QRegularExpression::DotMatchesEverythingOption));
  text.remove(QRegularExpression(QStringLiteral(R"("([^"\\\n]|\\.)*"|'([^'\\\n]|\\.)*')")));
  QSet<QString> names;
  const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
  for (auto m = identifier.globalMatch(text); m.hasNext();) names.insert(m.next().captured());
  return names;
}

}  // namespace SourceNames
