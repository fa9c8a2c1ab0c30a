#pragma once
// Operations on the waypoint and style tables that change stored data, kept beside the
// tables so that every window uses the same rules. None of them touches a widget.
#include <QImage>
#include <QString>
#include <array>

namespace WPTables {

// Row of Global_vars::WPStyle whose ID (column 0) is styleID, the first such; -1 for none.
int StyleRow(int styleID);

// Copies the label attributes of style styleID into waypoint row `row`: style columns 2 to 12
// into 12 to 22, 0 into 27, 14 into 28, 15 into 29, 18 into 32, 19 into 33, 20 into 34.
// Nothing else. False (and nothing changed) when the row or the style does not exist.
bool ApplyStyle(int row, int styleID);

// The ID a new user style gets: 1 + the larger of 100 and the largest ID in the table.
int NextStyleID();

// The repairs the waypoint list makes to a row before listing it: a style ID that names no
// style becomes "0", a category code outside 1 to 17 becomes "1". True when it changed the row.
bool RepairWaypoint(int row);

// The category name of a code held as text; empty for a code outside the list.
QString CategoryName(const QString& code);

// The pictures of an icon number held as text (icon, mask, highlight, highlight mask);
// pictures that are null for a number outside the icon table.
const std::array<QImage, 4>& IconPictures(const QString& icon);

}  // namespace WPTables
