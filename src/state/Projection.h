#pragma once
// The chart and its projection as one unit, so that a command that fails to load a new
// chart can put the previous one back exactly as it was.
#include <QImage>
#include <QString>
#include <QStringList>

namespace Global_vars {

struct ChartSnapshot {
  QImage map;
  QString MapFileName, MapFilePath;
  int MapRez = 0, W = 0, H = 0;
  double InchesPerNM = 0;
  double Rearth = 0, Std_par_1 = 0, Std_par_2 = 0, Ref_Lat = 0, Ref_Long = 0;
  double Conic_n = 0, Conic_F = 0, Conic_Po = 0;
  double World_X_Scale = 0, World_y_Scale = 0, World_Map_Left = 0, World_Map_top = 0;
  double Map_Boundary_West = 0, Map_Boundary_East = 0, Map_Boundary_North = 0, Map_Boundary_South = 0;
  QStringList Doc2;

  static ChartSnapshot Take();
  void Restore() const;
};

// True once a world file has been read: before that every projection value is 0 and
// no conversion has a meaning.
bool ProjectionLoaded();

// Whether the last Load_Map_Projection that failed told the user why itself (a missing,
// unreadable or out-of-date world file); a missing entry fails without a word.
bool WorldFileMessageShown();

}  // namespace Global_vars
