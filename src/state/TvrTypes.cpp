/*
 * Describes the three file kinds the dialogs offer. They are built once by Create, and each
 * accessor builds them on first use. Each kind's semicolon-separated extension list becomes a
 * dialog name filter or a file-name test.
 */
#include "state/TvrTypes.h"

QStringList FileType::ExtensionList() const {
  QStringList out;
  // Empty parts are skipped and blanks trimmed: ".jpg; .jpeg;" gives ".jpg" and ".jpeg".
  for (const QString& e : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << e.trimmed();
  return out;
}

QString FileType::Filter() const {
  // Dialogs here match patterns with case, so offer both cases of each extension.
  QStringList patterns;
  for (const QString& e : ExtensionList()) patterns << QLatin1Char('*') + e.toLower();
  for (const QString& e : ExtensionList()) patterns << QLatin1Char('*') + e.toUpper();
  // This drops repeats, for example when the list already holds both ".jpg" and ".JPG".
  patterns.removeDuplicates();
  return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::Matches(const QString& fileName) const {
  for (const QString& e : ExtensionList())
    if (fileName.endsWith(e, Qt::CaseInsensitive)) return true;
  return false;
}

namespace TvrTypes {
namespace {
FileType g_doc, g_jpeg, g_cup;
bool g_created = false;
}  // namespace

void Create() {
  // Once built, later calls leave the types unchanged.
  if (g_created) return;
  g_doc = {QStringLiteral("Tovrin Document"), QStringLiteral(".tvr"), QStringLiteral("TVRD"),
           QStringLiteral("TVRD")};
  g_jpeg = {QStringLiteral("Sectional Map"), QStringLiteral(".jpg;.jpeg"), QStringLiteral("JPEG"), QString()};
  g_cup = {QStringLiteral("SeeYou"), QStringLiteral(".cup"), QStringLiteral("TEXT"), QString()};
  g_created = true;
}

// Each accessor calls Create first, so a use before start-up still finds filled types.
const FileType& TovrinDoc() { Create(); return g_doc; }
const FileType& jpegMap() { Create(); return g_jpeg; }
const FileType& SeeYou() { Create(); return g_cup; }
}  // namespace TvrTypes
