#pragma once
// What the fuzz targets share: the application object, a Ui that answers every dialog at
// once, and a private folder holding a small chart with the demo chart's world file.
#include <QByteArray>
#include <QString>

namespace Fuzz {

// Once per process: a headless application, the answering Ui, the private folder, the
// zoom table and the waypoint presets.
void Start();

// The private folder, and the small chart in it ("Monterey_Bay.jpg" beside "Monterey_Bay.tfw").
QString Folder();
QString Chart();

// The small chart as the chart in use: its width, height and dots per inch (W, H, MapRez),
// as opening it would set them.
void UseSmallChart();

// Writes bytes to a file of the private folder and returns its path.
QString WriteFile(const QString& name, const QByteArray& bytes);

}  // namespace Fuzz
