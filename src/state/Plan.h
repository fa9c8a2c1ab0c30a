#pragma once
// What the plan is: the one list of the variables of Global_vars.h that make it up.
//
// The plan is what a save writes (the tables, the flight settings, the looks of the rings and
// the task, the legend, the print settings), what goes with it (the styles' icons and lists, the
// legend's picture, the page setup the print settings stand for, the document's names and its
// lines as last saved, which the unsaved-changes mark compares) and the indices that point into
// its tables (the landout, turnpoint or waypoint under the pointer or being edited, where the
// task is being drawn). The view, the tools and the windows are not the plan.
//
// Where else the plan is spoken of, each reading this same plan:
// - the lines a save writes (PlanLines, state/DocumentWriter.cpp): the plan's document less the
//   zoom and scroll, which the unsaved-changes mark compares;
// - the plan taken as its file's (FileUnchanged, state/Global_vars.h): those lines and the
//   waypoint rows, after an open, a save, a new plan;
// - the chart the plan lies on is the chart commands' own (ChartBefore, state/ChartFile.h): they
//   keep it for their undo, and the plan kept around a command (PlanKept) holds only its name
//   and size, to tell whether it is the chart in place.
//
// PlanKept keeps and puts back each variable listed here; a check reads the document writer and
// Global_vars.h so that a variable the writer writes, or an index into the tables, cannot be
// added without being listed.
#define TOVRIN_PLAN(X)                                                                                 \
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
