#pragma once
// The plan as a command finds it, kept so that a command that runs out of memory part way
// leaves the plan as it was: Commands::Run keeps one for every command (through
// Commands::KeepPlan, filled at start-up) and puts it back before the pilot is told and the
// view is composed again.
//
// The plan is what a save writes (the tables, the flight settings, the looks of the rings and
// the task, the legend, the print settings), what goes with it (the styles' icons and lists, the
// legend's picture, the document's names and its lines as last saved, which the unsaved-changes
// mark compares) and the indices that point into its tables (the landout, turnpoint or waypoint
// under the pointer or being edited). The view, the tools and the windows are not the plan.
//
// The chart is the chart commands' own: they keep it themselves (ChartBefore) and give it back
// to the system once the new one is in place, and a kept plan never holds its picture, which
// would keep that memory. A plan kept on another chart than the one in place when the command
// ran out is not put back: its landouts and task are pixels of its own chart.
//
// Keeping copies nothing but the few small vectors: the tables' lists of rows, Qt's strings and
// pictures are shared until the command writes them, and a command that writes a table copies
// its list of rows (not the rows) once.
#include <QString>

#include "platform/Commands.h"
#include "state/Global_vars.h"

namespace Global_vars {

// What is kept of the plan, each a variable of Global_vars.h.
#define TOVRIN_PLAN_KEPT(X)                                                                            \
  /* the tables and what goes with them */                                                             \
  X(landouts) X(turnpoints) X(Waypoints) X(WaypointsErased) X(WPStyle) X(WPIcon) X(WPCatagoryList)      \
  X(StylePopIndex) X(FrameStyleCount)                                                                  \
  /* the document */                                                                                   \
  X(SavedLines) X(SavedWaypoints) X(MarkedBeyondLines) X(DocFileName) X(DocFolderItem) X(Doc_Version)  \
  X(units)                                                                                             \
  /* the flight settings, the rings' and the task's looks */                                           \
  X(glide_ratio) X(airspeed) X(CruiseSpeed) X(CircleRatio) X(arrival_alt) X(wind_vel) X(wind_dir)       \
  X(mode) X(cring_color) X(text_color) X(cring_trans) X(cring_thick) X(label_trans) X(RingAlt_Max)      \
  X(RingAlt_Min) X(dring_color) X(dtext_color) X(dring_trans) X(dring_thick) X(dlabel_trans)            \
  X(RingDist_max) X(RingDist_Min) X(spectrum) X(TPColor) X(TPLine_color) X(TPText_color)                \
  X(TPLine_thick) X(Use_BestGlide) X(Use_Circling) X(Use_Triangle) X(Show_Leg_label)                    \
  /* the legend */                                                                                     \
  X(LegendOn) X(MapTitle) X(PilotName) X(PilotNotes) X(ModifiedDate) X(legendLeft) X(LegendTop)         \
  X(LegendWidth) X(LegendHeight) X(disclaimer) X(L)                                                    \
  /* the print settings */                                                                             \
  X(Printer_Set) X(Settings) X(SettingsBase64) X(PageSetup) X(page_w) X(page_h) X(page_hrez)            \
  X(page_vrez) X(TileHeader) X(TileArrows) X(TileOverlap) X(PageScale) X(PrintAreaLeft)                 \
  X(PrintAreaTop) X(PrintAreaWidth) X(PrintAreaHeight) X(PrintLeft) X(PrintTop)                        \
  /* what points into the tables */                                                                    \
  X(LFlag) X(TPFlag) X(WPFlag) X(LFlag2) X(TPFlag2) X(WPFlag2) X(CurrentWPID) X(TPRowIndex)            \
  X(TPInsertPoint) X(TPCount) X(newtask)

class PlanKept : public Commands::Kept {
 public:
  PlanKept();  // may run out of memory itself: before the command has changed anything
  // Puts back what differs, where the chart is the one the plan was kept on; true where
  // something was. Allocates nothing and throws nothing: memory has run out.
  bool PutBack() noexcept override;

 private:
  // The chart the plan lies on: its file, size and world file.
  QString chartPath_ = MapFilePath;
  int chartW_ = W, chartH_ = H;
  double worldX_ = World_X_Scale, worldY_ = World_y_Scale, worldLeft_ = World_Map_Left, worldTop_ = World_Map_top;
#define TOVRIN_KEEP(name) decltype(Global_vars::name) name##_ = Global_vars::name;
  TOVRIN_PLAN_KEPT(TOVRIN_KEEP)
#undef TOVRIN_KEEP
};

}  // namespace Global_vars
