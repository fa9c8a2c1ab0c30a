#pragma once
// Operations on the waypoint and style tables that change stored data, kept beside the
// tables so that every window uses the same rules. None of them touches a widget.
#include <QColor>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <array>

// The columns of a waypoint record (one row of Global_vars::Waypoints), in stored order.
namespace WPCol {
enum Column : int {
  ID, Name, Code, Country, Lat, Long, Elevation, Category, RunwayHeading, RunwayLength, Freq,
  Description, ShowName, ShowCode, ShowCountry, ShowLat, ShowLong, ShowElevation, ShowCategory,
  ShowRunwayHeading, ShowRunwayLength, ShowFreq, ShowDescription, OnMap, MapX, MapY, Shown,
  StyleID, TextColor, TextSize, LabelDistance, LabelAngle, Icon, Frame, BoxColor, Spare,
  Count  // 36
};
}  // namespace WPCol

namespace WPTables {

// ---- waypoint rows -----------------------------------------------------------------

// The largest whole ID in the waypoint table, counted in 64 bits: 0 for an empty table,
// and empty, non-numeric or negative IDs count as 0.
qint64 LargestWPID();
// The ID a new waypoint gets: the largest in use plus one.
qint64 NewWPID();

// Appends a row of empty cells with a new ID in its first cell; returns the ID.
qint64 AddWPRow();
// The first row whose ID has the number value id; -1 for none.
int RowOfID(double id);
// Removes a row; later rows move up. A row outside the table changes nothing.
void DeleteWPRow(int row);
// Puts an empty row with a new ID at `row`, moving that row and the ones after it down;
// returns the ID. For a row outside the table nothing changes and the result is -1.
qint64 InsertWPRow(int row);

// ---- styles ----------------------------------------------------------------------

// Row of Global_vars::WPStyle whose ID (column 0) is styleID, the first such; -1 for none.
int StyleRow(int styleID);

// Copies the label attributes of style styleID into waypoint row `row`: style columns 2 to 12
// into 12 to 22, 0 into 27, 14 into 28, 15 into 29, 18 into 32, 19 into 33, 20 into 34.
// Nothing else. False (and nothing changed) when the row or the style does not exist.
bool ApplyStyle(int row, int styleID);

// The ID a new user style gets: 1 + the larger of 100 and the largest ID in the table, each
// ID read as a whole number ("250.5" counts 250, text that is no number 0).
int NextStyleID();

// The label look of the editor's form, as a style stores it.
struct StyleForm {
  bool name = false, code = false, coordinates = false, elevation = false, type = false;
  bool freq = false, description = false;
  QColor textColor, boxColor;
  QString textSize;  // the field's text, stored unchanged
  int icon = 0, frame = 0;
};

// Writes a name and the form's look into style row `row` as a user style: column 1 the name,
// 2 to 12 the show flags (4 always "0", one box each for 5 and 6 and for 8 to 10), 13 "1",
// 14 and 20 the colours as colour text, 15 the size text, 18 and 19 icon and frame. The ID,
// label distance and angle (16, 17) and 21 to 24 stay as they are. False for a missing row.
bool WriteStyle(int row, const QString& name, const StyleForm& form);

// Style row `row` is the user's (its flag reads "1" or "true"); read quietly.
bool UserStyle(int row);

// Appends a user style with the next style ID and the form's look; returns its row.
int CreateStyle(const QString& name, const StyleForm& form);

// Applies style styleID anew to every waypoint whose style ID has that number value, listed or
// not; returns how many. Nothing for an ID that names no style.
int ReapplyStyle(int styleID);

// The repairs the waypoint list makes to a row before listing it: a style ID that names no
// style becomes "0", a category code outside 1 to 17 becomes "1". True when it changed the row.
bool RepairWaypoint(int row);

// The category name of a code held as text (its number value less one, truncated, is the
// list index); empty for a code outside the list.
QString CategoryName(const QString& code);

// The pictures of icon row `icon` (icon, mask, highlight, highlight mask); pictures that are
// null for a row outside the table.
const std::array<QImage, 4>& IconPictures(int icon);
// The same for an icon number held as text, its number value truncated.
const std::array<QImage, 4>& IconPictures(const QString& icon);

}  // namespace WPTables
