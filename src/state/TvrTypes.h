#pragma once
// The kinds of file the open and save dialogs offer: documents, charts and SeeYou files.
#include <QString>
#include <QStringList>

struct FileType {
  QString name;        // display name
  QString extensions;  // ".jpg;.jpeg"
  QString macType;     // four characters, empty when not set
  QString macCreator;

  QStringList ExtensionList() const;  // ".jpg", ".jpeg"
  // A Qt dialog name filter, e.g. "Sectional Map (*.jpg *.jpeg *.JPG *.JPEG)".
  QString Filter() const;
  // Whether a file name has one of the extensions, without regard to case.
  bool Matches(const QString& fileName) const;
};

namespace TvrTypes {
void Create();  // at start-up, before the application object; safe to call again
const FileType& TovrinDoc();
const FileType& jpegMap();
const FileType& SeeYou();
}  // namespace TvrTypes
