/*
 * Exports the map as a JPEG at the current zoom. It warns when the zoom is not 100%, asks for a
 * path and confirms any overwrite, then brings MapScaled up to date through the canvas. That
 * picture goes to JPEGExporter with the map's resolution at quality 100. The user is told if the
 * export fails, or if it succeeded without the rings.
 */
#include <QFileInfo>
#include <cmath>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Jpeg.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace {

// The zoom as a percentage: whole percentages without decimals, others to four places.
QString Percent(double scale) { return Numbers::Str(std::round(scale * 100.0 * 1e4) / 1e4); }

// Brings MapScaled up to date with the chart and every overlay at the current zoom.
void Recompose() {
  using namespace Global_vars;
  // Nothing is redone when a composed picture exists and neither the zoom nor the graphics changed
  // since.
  if (!MapScaled.isNull() && !Scale_Changed && !Graphics_Changed) return;
  MainWindow* w = MainWindow::existing();
  // Without a canvas nothing can compose, and MapScaled stays as it is, possibly empty.
  if (!w || !w->ImageView1) return;
  // An empty picture is flagged as a scale change before the clip and refresh.
  if (MapScaled.isNull()) Scale_Changed = true;
  w->ImageView1->clip();
  w->ImageView1->Refresh(false);
}

}  // namespace

void Tovrin::FileExport() {
  using namespace Global_vars;
  // Percent turns 0.5 into "50" and 0.123456 into round(123456)/1e4 = "12.3456".
  if (scale_factor != 1.0) {
    Ui::Get().MsgBox(QStringLiteral("Export uses the current scale of the viewed map (") + Percent(scale_factor) +
                     QStringLiteral("%) to create the exported JPEG file.  Maximum resolution can be achieved by "
                                    "viewing the map at 100% before exporting."));
  }

  JPEGExporter writer;
  const QString path = Ui::Get().SaveFile(QStringLiteral("Export Map as jpeg"), QStringLiteral("ExportedMap.jpg"),
                                          QStringLiteral("JPEG pictures (*.jpg *.jpeg);;All files (*)"));
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path)) {
    const Ui::Button b = Ui::Get().ThreeButton(
        Ui::Icon::Caution, QStringLiteral("\"") + QFileInfo(path).fileName() + QStringLiteral("\" already exists. Do you want to replace it?"),
        QString(), QStringLiteral("Replace"), QString(), QStringLiteral("Cancel"));
    // Only Replace continues; Cancel or closing the box ends the command before anything is
    // composed.
    if (b != Ui::Button::Default) return;
  }

  // This runs before RingsLeftOut is read, so the answer describes the picture about to be
  // written.
  Recompose();
  const MainWindow* w = MainWindow::existing();
  const bool withoutRings = w && w->ImageView1 && w->ImageView1->RingsLeftOut();
  writer.HorizontalResolution = MapRez;
  writer.VerticalResolution = MapRez;
  writer.ResolutionUnit = 1;
  writer.File = path;
  // The picture is the composition at the current zoom, which is why the warning above is given.
  writer.Picture = MapScaled;
  writer.Quality = 100;
  if (!writer.Export())
    Ui::Get().MsgBox(QStringLiteral("The map could not be exported to \"") + QFileInfo(path).fileName() +
                     QStringLiteral("\": ") + writer.ErrorMessage);
  else if (withoutRings)
    Ui::Get().MsgBox(QStringLiteral("There is not enough memory to draw the rings: the map was exported to \"") +
                     QFileInfo(path).fileName() + QStringLiteral("\" without them, with the landouts' marks."));
}
