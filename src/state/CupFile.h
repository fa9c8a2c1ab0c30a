#pragma once
// Reading SeeYou ".cup" waypoint files as they really are: the text encoding, the
// field split that honours double quotes, the column header, and the conversion of
// one waypoint line into the values of a waypoint row. Free of windows and of the
// planner state, so that it is tested on its own.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace CupFile {

// The file's text split into lines on CR, LF and CRLF: UTF-8 when the bytes are valid
// UTF-8 (a byte-order mark is dropped), Mac OS Roman otherwise. An empty file gives one
// empty line.
QStringList DecodeLines(const QByteArray& bytes);

// Reads the file at path into lines as DecodeLines does; false with the reason when
// it cannot be read.
bool ReadLines(const QString& path, QStringList* lines, QString* error);

// The fields of one line. Commas separate fields outside double quotes. A field that
// starts with a quote runs to the quote that is followed by a comma or the end of the
// line; a doubled quote inside stands for one quote and any other quote is kept as it
// is. Blanks around a field are dropped; blanks inside quotes are kept.
QStringList SplitFields(const QString& line);

// Coordinates in the file's DDMM.MMM[NS] and DDDMM.MMM[EW] forms to decimal degrees,
// north and east positive; unreadable text gives 0.
double Latitude(const QString& field);
double Longitude(const QString& field);

// Elevation in whole feet: "ft" is feet; "m" and a number without a unit are metres.
int ElevationFeet(const QString& field);

// The waypoint category: the field when its number value lies from 1 to 17, else "1".
QString Category(const QString& field);

// One waypoint as the import writes it.
struct Waypoint {
  QString name;
  QString code;     // the code's number value, whole part, as text
  QString country;
  double latitude = 0;
  double longitude = 0;
  int elevationFt = 0;
  QString style;
  QString runwayDirection;
  QString runwayLength;
  QString frequency;
  QString description;
};

// Reads a file line by line. A header line (first field name or Title) is never a
// waypoint; when it names the columns, later lines are read by column name, otherwise
// by the classic positions. Blank lines are skipped; a line beginning "-----" (the
// "-----Related Tasks-----" section) ends the waypoints.
class Reader {
 public:
  enum class Kind { Waypoint, Skip, End };
  Reader();
  Kind Read(const QString& line, Waypoint* out);

  enum Column { Name, Code, Country, Lat, Lon, Elev, Style, RwDir, RwLen, Freq, Desc, ColumnCount };

 private:
  bool TakeHeader(const QStringList& fields);
  std::array<int, ColumnCount> column_{};
  bool descLast_ = true;  // the description column is the last column: surplus fields belong to it
};

}  // namespace CupFile
