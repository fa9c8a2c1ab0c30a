#pragma once
// A shown waypoint on the chart with its name and code in a label: black 14-point text in a
// box of the label colour, 30 px from the icon at the given angle.
#include <QString>

#include "state/Global_vars.h"
#include "state/WPTables.h"

inline int AddLabelledWaypoint(int x, int y, const QString& name, const QString& code, const QString& angle,
                               const QString& icon, const QString& frame) {
  using Global_vars::Waypoints;
  const int row = WPTables::RowOfID(double(WPTables::AddWPRow()));
  auto set = [row](int c, const QString& v) { Waypoints.SetCell(row, c, v); };
  for (int c = WPCol::ShowName; c <= WPCol::ShowDescription; ++c) set(c, "0");
  set(WPCol::Name, name);
  set(WPCol::Code, code);
  set(WPCol::ShowName, "1");
  set(WPCol::ShowCode, "1");
  set(WPCol::OnMap, "1");
  set(WPCol::Shown, "1");
  set(WPCol::MapX, QString::number(x));
  set(WPCol::MapY, QString::number(y));
  set(WPCol::TextColor, "&h000000");
  set(WPCol::TextSize, "14");
  set(WPCol::LabelDistance, "30");
  set(WPCol::LabelAngle, angle);
  set(WPCol::Icon, icon);
  set(WPCol::Frame, frame);
  set(WPCol::BoxColor, "&h38B7CD");
  return row;
}
