#pragma once
// Each case starts as the program does, also when an executable runs all its cases in one
// process, in any order: the planner state at its start values, no window hook, canvas
// layer, printer, Ui or key state of a test left installed, and no window left over from the case before.
// Outside a ScriptedUi every dialog fails the case instead of waiting for an answer.
#include <QStringList>

namespace FreshState {

// Call once, after gtest is initialised and before the cases run.
void Install();

// What the listener does before and after each case; a case may run them to see what they do.
void BeforeEachCase();
void AfterEachCase();

// The Global_vars names whose start values are put back before each case, the Services
// hooks emptied, and the drawing hooks of the canvas's layer table emptied (its gestures too).
QStringList KeptGlobals();
QStringList KeptHooks();
QStringList KeptLayerHooks();

}  // namespace FreshState
