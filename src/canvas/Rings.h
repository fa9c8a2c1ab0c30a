#pragma once
// Glide range rings around the landouts: the numbers behind them and their drawing
// into the ring overlay (Global_vars::q, QMask, MinX, MinY) and the landout marks.
// Free of widgets, so that it runs without windows.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

namespace Rings {

enum class Kind { Altitude, Distance };

// Mask grey of a transparency in percent: 0 opaque ... 255 clear.
int Grey(int transparencyPercent);

// The number with one thousands comma at most ("1,000", "1234,567", "-1,500").
QString FormatAlt(int value);

// Chart pixels per nautical mile, and per foot of height at a glide ratio.
double PixelsPerNM(int mapRez, double inchesPerNM);
double PixelsPerFoot(int glideRatio, double pixelsPerNM);

// Radius of the ring of one altitude (feet) around a landout, or of one distance (NM).
int AltRadius(int altitude, int elevation, int arrivalAlt, double pixelsPerFoot);
int DistRadius(int distanceNM, double pixelsPerNM);

// Shift of an altitude ring's centre toward where the wind blows from; none at an
// airspeed of 0.
QPoint WindShift(int radius, int windDir, int windVel, int airspeed);

// Altitude needed at a distance to reach a landout with the arrival height to spare;
// nothing at a glide ratio of 0.
std::optional<int> AltitudeNeeded(int distanceNM, int elevation, int arrivalAlt, int glideRatio);

// On the chart: strict at 0, inclusive at the far edge.
bool InChart(int x, int y, int chartWidth, int chartHeight);

// The overlay's extent in chart pixels.
struct Box {
  int minX = 0, minY = 0, right = 1, bottom = 1;
  int Width() const { return right - minX; }
  int Height() const { return bottom - minY; }
  bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
};
// From the landouts and the ring settings, bounded by a chart of the given size.
Box OverlayBox(Kind kind, int chartWidth, int chartHeight);

// The ring values of the passes, highest first, down to one below the lowest.
std::vector<int> Passes(int highest, int lowest, int step);
// The progress bar's value after each pass (it may pass 100 on the last one).
std::vector<int> ProgressValues(int highest, int lowest, int step);

// Per-landout colour of distance rings; index is the landout's x entry in the table.
double SpectrumHue(int index);
QColor SpectrumColor(int index);

// Rebuilds Global_vars::Marker and MarkerHi for a ring band width and grey.
void BuildMarks(int thick, int grey);

// Rebuild the whole overlay: altitude rings (ImageView::DrawRing) or distance rings
// (ImageView::DrawRing2), with progress and the final canvas refresh through Services. An
// overlay whose memory cannot be had is left empty, refused in Global_vars::RingsOnView.
void DrawAltitudeRings();
void DrawDistanceRings();
// The rings of the kind drawn last, drawn again into the overlay without progress and without
// refreshing the canvas, which composes them itself; false when their memory cannot be had.
bool DrawAgain();

// One landout's mark and elevation label as the rings drawn last show them, in a small
// overlay of its own: what the canvas draws of the landouts when the rings' overlay cannot
// be had.
struct MarkPiece {
  QImage colours;    // 32-bit
  QImage mask;       // grey level, 255 clear, 0 opaque
  int x = 0, y = 0;  // the chart pixel under its top-left pixel
};
std::vector<MarkPiece> LandoutMarks();

}  // namespace Rings
