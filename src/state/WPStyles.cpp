/*
 * Fills the preset tables and keeps the rules for waypoint styles. The preset tables are the
 * category names, the icon pictures and the seven built-in styles. A style is a row of WPStyle
 * found by the number value of its column 0. ApplyStyle copies a style's label cells into a
 * waypoint row, so a style changed by WriteStyle reaches waypoints only through ApplyStyle or
 * ReapplyStyle. Pictures come from Qt resources under ":/icons/" and are cached by name.
 */
#include <QHash>
#include <algorithm>
#include <limits>
#include <set>

#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"

namespace {

// The list index is the category code minus one; RepairWaypoint keeps codes in 1 to 17 to match
// these 17 names.
const char* const kCategories[17] = {
    "Normal", "AirfieldGrass", "Outlanding", "GliderSite", "AirfieldSolid", "MtPass",
    "MtTop",  "Sender",        "Vor",        "Ndb",        "CoolTower",     "Dam",
    "Tunnel", "Bridge",        "PowerPlant", "Castle",     "Intersection",
};

// Icon, mask, highlight and highlight mask of every icon row.
const char* const kIcons[25][4] = {
    {"target_green", "target_mask", "hilite", "target_mask"},
    {"target_yellow", "target_mask", "hilite", "target_mask"},
    {"target_red", "target_mask", "hilite", "target_mask"},
    {"target_blue", "target_mask", "hilite", "target_mask"},
    {"red_slash", "round_mask", "hilite", "round_mask"},
    {"target_green", "target_trans_mask", "hilite", "target_mask"},
    {"target_yellow", "target_trans_mask", "hilite", "target_mask"},
    {"target_red", "target_trans_mask", "hilite", "target_mask"},
    {"target_blue", "target_trans_mask", "hilite", "target_mask"},
    {"pin", "pin_mask", "hilite", "pin_mask"},
    {"blue_ring", "blue_ring_mask", "hilite", "blue_ring_mask"},
    {"blue_dot", "blue_dot_mask", "hilite", "blue_dot_mask"},
    {"wp2nm", "wp2nm_mask", "hilite", "round_mask"},
    {"wp5nm", "wp5nm_mask", "hilite", "round_mask"},
    {"wp10nm", "wp10nm_mask", "hilite", "round_mask"},
    {"wp15nm", "wp15nm_mask", "hilite", "round_mask"},
    {"wp20nm", "wp20nm_mask", "hilite", "round_mask"},
    {"wp25nm", "wp25nm_mask", "hilite", "round_mask"},
    {"wp30nm", "wp30nm_mask", "hilite", "round_mask"},
    {"wp5_30nm", "wp5_30nm_mask", "hilite", "round_mask"},
    {"hilite", "blank_mask", "hilite", "round_mask"},
    {"Big_blue_dot", "big_dot_mask", "hilite", "big_dot_mask"},
    {"big_orange_dot4", "big_dot_mask", "hilite", "big_dot_mask"},
    {"big_green_dot2", "big_dot_mask", "hilite", "big_dot_mask"},
    {"big_red_dot", "big_dot_mask", "hilite", "big_dot_mask"},
};

// The seven built-in styles, columns 0 to 20 (21 to 24 are empty).
const char* const kBuiltInStyles[7][21] = {
    {"0", "No Style", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
     "0", "&h000000", "14", "30", "45", "10", "4", "&h38B7CD"},
    {"1", "Approved Landing Site", "1", "1", "0", "0", "0", "1", "1", "1", "1", "1", "1",
     "0", "&h000000", "15", "", "", "0", "4", "&h1FFB45"},
    {"2", "Possible Landing Site", "1", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0",
     "0", "&h000000", "14", "", "", "1", "4", "&hFFF600"},
    {"3", "Unlandable", "1", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0",
     "0", "&h000000", "14", "", "", "2", "4", "&hDE3508"},
    {"4", "Turnpoint Only", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
     "0", "&h000000", "14", "", "", "3", "4", "&h2F74F4"},
    {"5", "Informational", "1", "1", "0", "1", "1", "1", "1", "1", "1", "1", "1",
     "0", "&h000000", "12", "30", "45", "9", "3", "&hF2F4EA"},
    {"6", "Control Point Only", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
     "0", "&hFFFFFF", "13.5", "", "", "11", "3", "&h2192C0"},
};

// Pictures are loaded once and shared; masks are grey levels (0 opaque, 255 clear).
QImage Picture(const char* name, bool mask) {
  // The key ignores the mask flag, so a name must always be loaded with the same flag; in kIcons
  // each name appears only in mask columns or only in picture columns.
  static QHash<QString, QImage> cache;
  const QString key = QString::fromLatin1(name);
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  // A missing resource gives a null image, which is cached like any other and not tried again.
  QImage img(QStringLiteral(":/icons/") + key + QStringLiteral(".png"));
  img = img.convertToFormat(mask ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  cache.insert(key, img);
  return img;
}

// The number value of a cell, truncated: "10.0" is 10.
int WholeOf(const QString& cell) { return Numbers::CInt(Numbers::Val(cell)); }

}  // namespace

namespace Global_vars {

void FormatWPPresets() {
  // Clearing first makes a second call rebuild the list rather than add to it.
  WPCatagoryList.clear();
  for (const char* name : kCategories) WPCatagoryList << QString::fromLatin1(name);

  // Columns 1 and 3 (c odd) are masks and become grey levels; columns 0 and 2 become RGB32.
  WPIcon.assign(25, {});
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 4; ++c) WPIcon[size_t(r)][size_t(c)] = Picture(kIcons[r][c], c % 2 == 1);

  // Rows past the seventh are cut, and each built-in row is rebuilt from a blank row, so columns
  // past 20 are empty.
  WPStyle.Resize(7);
  for (int r = 0; r < 7; ++r) {
    QStringList row = WPStyle.BlankRow();
    for (int c = 0; c < 21; ++c) row[c] = QString::fromLatin1(kBuiltInStyles[r][c]);
    WPStyle.rows[size_t(r)] = row;
  }
}

void EraseWaypoints() {
  Waypoints.Clear();
  ++WaypointsErased;
  WPFlag = -1;
  WPFlag2 = -1;
}

void EraseWPStyle() { WPStyle.Clear(); }

}  // namespace Global_vars

namespace WPTables {

using Global_vars::Waypoints;
using Global_vars::WPStyle;

int StyleRow(int styleID) {
  // A negative ID never names a style.
  if (styleID < 0) return -1;
  // Number values are compared, so a cell "3.0" matches ID 3; the first matching row wins.
  for (int r = 0; r < WPStyle.RowCount(); ++r)
    if (Numbers::Val(WPStyle.Cell(r, 0)) == styleID) return r;
  return -1;
}

bool ApplyStyle(int row, int styleID) {
  const int s = StyleRow(styleID);
  // Both checks come before any write, so a failure leaves the row untouched.
  if (s < 0 || row < 0 || row >= Waypoints.RowCount()) return false;
  // Here the offset is 10: style column 2 goes to waypoint column 12 (ShowName), and column 12
  // goes to 22 (ShowDescription).
  for (int c = 2; c <= 12; ++c) Waypoints.SetCell(row, c + 10, WPStyle.Cell(s, c));
  Waypoints.SetCell(row, 27, WPStyle.Cell(s, 0));
  Waypoints.SetCell(row, 28, WPStyle.Cell(s, 14));
  Waypoints.SetCell(row, 29, WPStyle.Cell(s, 15));
  Waypoints.SetCell(row, 32, WPStyle.Cell(s, 18));
  Waypoints.SetCell(row, 33, WPStyle.Cell(s, 19));
  Waypoints.SetCell(row, 34, WPStyle.Cell(s, 20));
  return true;
}

int NextStyleID() {
  // Starting from 100 keeps user IDs above 100: with only the built-in IDs 0 to 6 the result is
  // 101, and with "250.5" present it is 251.
  int largest = 100;
  for (int r = 0; r < WPStyle.RowCount(); ++r) largest = std::max(largest, WholeOf(WPStyle.Cell(r, 0)));
  // At the largest int, adding 1 would overflow, so the lowest free ID from 101 upward is searched
  // instead.
  if (largest < std::numeric_limits<int>::max()) return largest + 1;
  // Nothing is above the largest Integer: the first ID above 100 that no style holds. The
  // menus know a style by its ID as a whole number, so that is what must be free.
  std::set<int> taken;
  for (int r = 0; r < WPStyle.RowCount(); ++r) taken.insert(WholeOf(WPStyle.Cell(r, 0)));
  int id = 101;
  while (taken.count(id)) ++id;
  return id;
}

bool WriteStyle(int row, const QString& name, const StyleForm& form) {
  if (row < 0 || row >= WPStyle.RowCount()) return false;
  // Writes go through SetCell: a column outside the table is dropped, and a value equal to the
  // stored one leaves the row shared.
  auto put = [row](int c, const QString& v) { WPStyle.SetCell(row, c, v); };
  auto flag = [&put](int c, bool on) { put(c, Numbers::Flag(on)); };
  put(1, name);
  flag(2, form.name);
  flag(3, form.code);
  // Column 4 is written "0" whatever the form holds.
  put(4, QStringLiteral("0"));
  flag(5, form.coordinates);
  flag(6, form.coordinates);
  flag(7, form.elevation);
  // One form box sets all three of columns 8, 9 and 10.
  for (int c : {8, 9, 10}) flag(c, form.type);
  flag(11, form.freq);
  flag(12, form.description);
  // The "1" in column 13 is what UserStyle reads; the built-in rows hold "0" there.
  put(13, QStringLiteral("1"));
  put(14, Numbers::ColorText(form.textColor));
  put(15, form.textSize);
  put(18, Numbers::Str(form.icon));
  put(19, Numbers::Str(form.frame));
  put(20, Numbers::ColorText(form.boxColor));
  return true;
}

bool UserStyle(int row) {
  if (row < 0 || row >= WPStyle.RowCount()) return false;
  // " 1 " and "TRUE" both count after trimming; anything else is not a user style.
  const QString f = WPStyle.Cell(row, 13).trimmed();
  return f == QLatin1String("1") || f.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int CreateStyle(const QString& name, const StyleForm& form) {
  QStringList blank = WPStyle.BlankRow();
  // The ID is placed before the row is appended, since WriteStyle leaves column 0 alone.
  blank[0] = Numbers::Str(NextStyleID());
  const int row = WPStyle.Append(blank);
  WriteStyle(row, name, form);
  return row;
}

int ReapplyStyle(int styleID) {
  // An ID naming no style returns 0 without scanning the waypoints.
  if (StyleRow(styleID) < 0) return 0;
  int n = 0;
  for (int r = 0; r < Waypoints.RowCount(); ++r)
    if (Numbers::Val(Waypoints.Cell(r, 27)) == styleID && ApplyStyle(r, styleID)) ++n;
  return n;
}

bool RepairWaypoint(int row) {
  if (row < 0 || row >= Waypoints.RowCount()) return false;
  bool repaired = false;
  // The ID is truncated before the lookup, so "3.7" finds style 3 and is kept as it is; text that
  // is no number reads as 0.
  if (StyleRow(WholeOf(Waypoints.Cell(row, 27))) < 0) {
    Waypoints.SetCell(row, 27, QStringLiteral("0"));
    repaired = true;
  }
  const int code = WholeOf(Waypoints.Cell(row, 7));
  // The code is truncated first, so "17.9" passes as 17.
  if (code < 1 || code > 17) {
    Waypoints.SetCell(row, 7, QStringLiteral("1"));
    repaired = true;
  }
  return repaired;
}

QString CategoryName(const QString& code) {
  // Example: code "3" gives index 2, "Outlanding".
  const int i = Numbers::CInt(Numbers::Val(code) - 1);
  if (i < 0 || i >= Global_vars::WPCatagoryList.size()) return QString();
  return Global_vars::WPCatagoryList[i];
}

const std::array<QImage, 4>& IconPictures(int icon) {
  // A static empty array is returned so that the reference stays valid after the call; its images
  // are null.
  static const std::array<QImage, 4> none;
  if (icon < 0 || icon >= int(Global_vars::WPIcon.size())) return none;
  return Global_vars::WPIcon[size_t(icon)];
}

const std::array<QImage, 4>& IconPictures(const QString& icon) { return IconPictures(WholeOf(icon)); }

}  // namespace WPTables
