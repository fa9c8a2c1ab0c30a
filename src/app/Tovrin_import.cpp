#include "app/Tovrin.h"
#include <new>
#include <utility>
#include "state/TvrTypes.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Ui.h"
#include "state/CupFile.h"
#include "state/CupImport.h"
#include "state/Global_vars.h"
#include "state/Services.h"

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

  // The import is done whole or not at all: memory that runs out anywhere in it, the
  // composition with the new labels included, puts the waypoints back as they were (their
  // labels go with them) before the command is reported stopped.
  WaypointsKept before;
  bool imported = false;
  try {
    EraseDocText();
    doctext = std::move(lines);
    Import_CUP();
    imported = true;
    // The composition is made again, whatever the answer: waypoints drawn over the one on
    // screen would draw every label already there a second time.
    Graphics_Changed = true;
    if (MainWindow* w = MainWindow::existing(); w && w->ImageView1) w->ImageView1->Refresh(false);
  } catch (const std::bad_alloc&) {
    before.PutBack();
    // The labels made for them go too, and before anything else is made: left until the view is
    // composed again, they would keep the top of the heap they took, and its address space.
    if (MainWindow* w = MainWindow::existing(); w && w->ImageView1) w->ImageView1->LetWaypointLabelsGo();
    if (imported) Services::Call(Services::RefreshWPEditor);  // it listed the waypoints imported
    throw;
  }
  // The file's lines are waypoints now: they go.
  EraseDocText();
}
