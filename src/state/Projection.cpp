#include "state/Projection.h"

#include <QFileInfo>
#include <cmath>

#include "platform/TextFile.h"
#include "platform/Ui.h"
#include "state/AppInfo.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace Global_vars {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kQ = 0.7853981633974483;  // pi / 4
constexpr double kDeg = 57.29577951308232;  // 180 / pi

// A value that has no meaning (a projection not set up yet) reads as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

double Radians(double degrees) { return degrees * kPi / 180; }

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

bool g_worldFileMessage = false;
}  // namespace

bool WorldFileMessageShown() { return g_worldFileMessage; }

ChartSnapshot ChartSnapshot::Take() {
  ChartSnapshot s;
  s.map = Global_vars::map;
  s.MapFileName = Global_vars::MapFileName;
  s.MapFilePath = Global_vars::MapFilePath;
  s.MapRez = Global_vars::MapRez;
  s.W = Global_vars::W;
  s.H = Global_vars::H;
  s.InchesPerNM = Global_vars::InchesPerNM;
  s.Rearth = Global_vars::Rearth;
  s.Std_par_1 = Global_vars::Std_par_1;
  s.Std_par_2 = Global_vars::Std_par_2;
  s.Ref_Lat = Global_vars::Ref_Lat;
  s.Ref_Long = Global_vars::Ref_Long;
  s.Conic_n = Global_vars::Conic_n;
  s.Conic_F = Global_vars::Conic_F;
  s.Conic_Po = Global_vars::Conic_Po;
  s.World_X_Scale = Global_vars::World_X_Scale;
  s.World_y_Scale = Global_vars::World_y_Scale;
  s.World_Map_Left = Global_vars::World_Map_Left;
  s.World_Map_top = Global_vars::World_Map_top;
  s.Map_Boundary_West = Global_vars::Map_Boundary_West;
  s.Map_Boundary_East = Global_vars::Map_Boundary_East;
  s.Map_Boundary_North = Global_vars::Map_Boundary_North;
  s.Map_Boundary_South = Global_vars::Map_Boundary_South;
  s.Doc2 = Global_vars::Doc2;
  return s;
}

void ChartSnapshot::Restore() const {
  Global_vars::map = map;
  Global_vars::MapFileName = MapFileName;
  Global_vars::MapFilePath = MapFilePath;
  Global_vars::MapRez = MapRez;
  Global_vars::W = W;
  Global_vars::H = H;
  Global_vars::InchesPerNM = InchesPerNM;
  Global_vars::Rearth = Rearth;
  Global_vars::Std_par_1 = Std_par_1;
  Global_vars::Std_par_2 = Std_par_2;
  Global_vars::Ref_Lat = Ref_Lat;
  Global_vars::Ref_Long = Ref_Long;
  Global_vars::Conic_n = Conic_n;
  Global_vars::Conic_F = Conic_F;
  Global_vars::Conic_Po = Conic_Po;
  Global_vars::World_X_Scale = World_X_Scale;
  Global_vars::World_y_Scale = World_y_Scale;
  Global_vars::World_Map_Left = World_Map_Left;
  Global_vars::World_Map_top = World_Map_top;
  Global_vars::Map_Boundary_West = Map_Boundary_West;
  Global_vars::Map_Boundary_East = Map_Boundary_East;
  Global_vars::Map_Boundary_North = Map_Boundary_North;
  Global_vars::Map_Boundary_South = Map_Boundary_South;
  Global_vars::Doc2 = Doc2;
}

bool ProjectionLoaded() { return World_X_Scale != 0; }

void Load_Map_Projection(const QString& chartPath) {
  const QString tfw = chartPath.left(chartPath.size() - 4) + QStringLiteral(".tfw");
  g_worldFileMessage = true;
  if (!QFileInfo::exists(tfw)) {
    Ui::Get().MsgBox(QStringLiteral(
        " the associated .tfw file cannot be found. Please insure it is located in the same folder "
        "as the map file."));
    Bailout = true;
    return;
  }
  QStringList lines;
  if (!TextFile::ReadLines(tfw, &lines)) {
    Ui::Get().MsgBox(QStringLiteral("The associated .tfw file (") + tfw +
                     QStringLiteral(") cannot be read. Please check that it is a readable file."));
    Bailout = true;
    return;
  }
  Doc2 = lines;

  // Each entry is wholly a number. One with anything else in it, a letter inside the digits,
  // would be read by its leading digits, and an empty one as 0: either would put the chart
  // elsewhere without a word, so it counts as missing.
  auto value = [](const char* tag) {
    const QString text = StringOfDoc2(QString::fromLatin1(tag));
    if (const std::optional<double> v = Numbers::WholeNumber(text)) return *v;
    Bailout = true;
    return 0.0;
  };

  // A missing or damaged format line reads as 0 and is refused like an old one.
  const double format = value("<file_format>");
  if (format < 2.0) {
    Ui::Get().MsgBox(QStringLiteral(
                         "The .tfw file for this map is out of date.  Please download a current version "
                         "of this map from ") +
                     WebSite() + QStringLiteral(" and try again."));
    Bailout = true;
    return;
  }

  // A chart without a resolution in its header: the world scales are given per pixel of a
  // 200 dots-per-inch scan, so take the chart as one.
  if (MapRez <= 0) MapRez = 200;
  g_worldFileMessage = false;

  Std_par_2 = Radians(value("<std_par_2>"));
  Std_par_1 = Radians(value("<std_par_1>"));
  Ref_Long = Radians(value("<ref_long>"));
  Ref_Lat = Radians(value("<ref_lat>"));
  const double xScale = value("<world_x_scale>");
  InchesPerNM = Finite(9.26 / xScale);
  World_X_Scale = xScale * 200 / MapRez;
  World_y_Scale = value("<world_y_scale>") * 200 / MapRez;
  World_Map_Left = value("<world_map_left>");
  World_Map_top = value("<world_map_top>");
  Map_Boundary_West = value("<boundary_west>");
  Map_Boundary_East = value("<boundary_east>");
  Map_Boundary_North = value("<boundary_north>");
  Map_Boundary_South = value("<boundary_south>");

  Rearth = 6378137.0;
  Conic_Constants(Std_par_1, Std_par_2, Ref_Lat);
  // A zero scale or cone places every position on one pixel: a plan carried onto such a
  // chart would be lost, so the file counts as incomplete.
  auto usable = [](double v) { return std::isfinite(v) && v != 0; };
  if (!usable(World_X_Scale) || !usable(World_y_Scale) || !usable(Conic_n) || !usable(Conic_F)) Bailout = true;

  if (Map_Boundary_West == -1) {
    XY_To_LatLong(1, 1);
    Map_Boundary_West = Longitude;
    Map_Boundary_North = Latitude;
    XY_To_LatLong(W, H);
    Map_Boundary_East = Longitude;
    Map_Boundary_South = Latitude;
  }
}

void Conic_Constants(double phi1, double phi2, double phi0) {
  double n;
  if (phi1 == phi2) {
    // One standard parallel: the cone touches the sphere there.
    n = std::sin(phi1);
  } else {
    n = std::log(std::cos(phi1) * (1 / std::cos(phi2))) /
        std::log(std::tan(phi2 / 2 + kQ) / std::tan(phi1 / 2 + kQ));
  }
  const double F = std::pow(std::tan(phi1 / 2 + kQ), n) * std::cos(phi1) / n;
  const double Po = std::pow(1 / std::tan(phi0 / 2 + kQ), n) * (Rearth * F);
  Conic_n = Finite(n);
  Conic_F = Finite(F);
  Conic_Po = Finite(Po);
}

void LatLong_to_XY(double latitude, double longitude) {
  const double phi = latitude * kPi / 180;
  const double lambda = longitude * kPi / 180;
  const double rho = (Conic_F * Rearth) / std::pow(std::tan(phi / 2 + kQ), Conic_n);
  const double theta = Conic_n * (lambda - Ref_Long);
  const double x = rho * std::sin(theta);
  const double y = Conic_Po - rho * std::cos(theta);
  // Round gives 0 for a value without meaning and saturates a huge one.
  Map_X = Numbers::Round((x - World_Map_Left) / World_X_Scale);
  Map_Y = Numbers::Round((y - World_Map_top) / World_y_Scale);
}

void XY_To_LatLong(double x, double y) {
  const double X = World_Map_Left + World_X_Scale * x;
  const double Y = World_Map_top + World_y_Scale * y;
  const double theta = std::atan(X / (Conic_Po - Y));
  const double rho = Sign(Conic_n) * std::sqrt((Conic_Po - Y) * (Conic_Po - Y) + X * X);
  const double t = std::pow(Rearth * Conic_F / rho, 1 / Conic_n);
  Latitude = Finite((2 * std::atan(t) - 1.5707963267948966) * kDeg);
  Longitude = Finite((theta / Conic_n + Ref_Long) * kDeg);
}

bool InsideBoundaries(double latitude, double longitude) {
  return Map_Boundary_South <= latitude && latitude <= Map_Boundary_North && Map_Boundary_West <= longitude &&
         longitude <= Map_Boundary_East;
}

}  // namespace Global_vars
