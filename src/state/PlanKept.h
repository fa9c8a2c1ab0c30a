#pragma once
// The plan as a command finds it, kept so that a command that runs out of memory part way
// leaves the plan as it was: Commands::Run keeps one for every command (through
// Commands::KeepPlan, filled at start-up) and puts it back before the pilot is told and the
// view is composed again.
//
// What the plan is, and so what is kept, is listed in state/Plan.h.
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
#include "state/Plan.h"

namespace Global_vars {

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
  TOVRIN_PLAN(TOVRIN_KEEP)
#undef TOVRIN_KEEP
};

}  // namespace Global_vars
