#pragma once
// What the document commands share with the document writer and reader: the chart
// folder, the document's file name and the window title.
#include <QString>
#include <QStringList>

namespace Global_vars {

// What a save writes of the plan: the document's lines but the view's (the zoom and the
// scroll position, which looking at the plan changes).
QStringList PlanLines();
// The same with one line, which names their count, in place of the waypoints' lines: the
// unsaved-changes mark compares the waypoint rows themselves.
QStringList PlanLinesButWaypoints();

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
