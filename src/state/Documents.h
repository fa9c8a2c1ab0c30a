#pragma once
// What the document commands share with the document writer and reader: the dialog
// filters of the two file types, the chart folder and the document's file name.
#include <QString>

namespace Global_vars {

// Open and save dialog filters of the document and chart file types.
inline QString TovrinDocFilter() { return QStringLiteral("Tovrin Document (*.tvr)"); }
inline QString JpegMapFilter() { return QStringLiteral("Sectional Map (*.jpg *.jpeg)"); }

// The "maps" folder beside the program, created when missing.
QString MapsFolder();

// The file name a document name is saved under: "Plan", "Plan.txt" and "Plan.TVR" all
// give "Plan.tvr".
QString TvrFileName(const QString& docName);

// The window title for a chart and a document name.
QString TitleText(const QString& chartName, const QString& docName);

// Sets the window title for the given names.
void UpdateTitle(const QString& chartName, const QString& docName);

// Messages the chart commands and the reader share.
inline QString NotAValidMapFile() { return QStringLiteral("This is not a valid Map File"); }

}  // namespace Global_vars
