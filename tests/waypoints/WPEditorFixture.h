#pragma once
// A waypoint table built row by row, and the editor over it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include "state/Global_vars.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"
#include "waypoints/WPLabel.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"

namespace wptest {

// A shown waypoint on the chart with the look a save of the unchanged form writes back.
inline QStringList Row(int id, const QString& name) {
  QStringList r;
  for (int i = 0; i < 36; ++i) r << QString();
  r[0] = QString::number(id);
  r[1] = name;
  r[2] = QString::number(id);
  r[3] = "US";
  r[4] = "36.5";
  r[5] = "-121.5";
  r[6] = "500";
  r[7] = "1";
  for (int c = 12; c <= 22; ++c) r[c] = "0";
  r[12] = "1";
  r[13] = "1";
  r[23] = "1";
  r[24] = "100";
  r[25] = "80";
  r[26] = "1";
  r[27] = "0";
  r[28] = "&h000000";
  r[29] = "14";
  r[30] = "30";
  r[31] = "45";
  r[32] = "10";
  r[33] = "4";
  r[34] = "&h38B7CD";
  return r;
}

// The chart canvas holds the label metrics, as after a drawing pass.
inline void SetLabelMetrics() {
  MainWindow& m = MainWindow::instance();
  const WPTextMetrics k = WPTextMetrics::Label();
  m.ImageView1->HBold = k.HBold;
  m.ImageView1->HPlain = k.HPlain;
  m.ImageView1->SubTextscale = k.SubTextscale;
  m.ImageView1->Leading = k.Leading;
  m.ImageView1->WPTextPad = k.WPTextPad;
}

inline void Reset(std::initializer_list<QStringList> rows) {
  Global_vars::Waypoints.Clear();
  for (const QStringList& r : rows) Global_vars::Waypoints.Append(r);
}

inline QStringList ListColumn(const WPEditor& e, int column) {
  QStringList out;
  for (int l = 0; l < e.ListCount(); ++l) out << e.ListCell(l, column);
  return out;
}

}  // namespace wptest
