#include "app/Tovrin.h"
#include "state/TvrTypes.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Ui.h"
#include "state/CupFile.h"
#include "state/Global_vars.h"

void Tovrin::FileLoadTurnpointFile() {
  using namespace Global_vars;
  // Waypoints are placed through the chart's projection, so a chart must be loaded.
  if (World_X_Scale == 0) {
    Ui::Get().MsgBox(QStringLiteral(
        "Please open a Tovrin file or load a new map before attempting to import a waypoint file."));
    return;
  }
  const QString path =
      Ui::Get().OpenFile(QStringLiteral("Import Waypoint File"), QString(), TvrTypes::SeeYou().Filter());
  if (path.isEmpty()) return;

  QStringList lines;
  QString why;
  if (!CupFile::ReadLines(path, &lines, &why)) {
    Ui::Get().MsgBox(QStringLiteral("The waypoint file could not be read: ") + why);
    return;
  }
  EraseDocText();
  doctext = lines;

  Import_CUP();

  // The composition is made again, whatever the answer: waypoints drawn over the one on
  // screen would draw every label already there a second time.
  Graphics_Changed = true;
  if (MainWindow* w = MainWindow::existing(); w && w->ImageView1) w->ImageView1->Refresh(false);
}
