#pragma once
// What the planner state calls in the windows and the canvas. The application
// installs the real ones at start-up; tests install their own or none. A call with
// nothing installed does nothing.
#include <QString>
#include <functional>

class QWidget;

namespace Services {

inline std::function<void()> DrawRing;           // ImageView1.DrawRing
inline std::function<void()> DrawRing2;          // ImageView1.DrawRing2
inline std::function<void()> RefreshCanvas;      // ImageView1.Refresh(false)
inline std::function<void(double)> ScaleTo;      // MainWindow.ScaleTo
inline std::function<bool()> TaskWindowVisible;  // TaskWindow shown, never creates it
inline std::function<void()> HideTaskWindow;     // TaskWindow.Hide, never creates it
inline std::function<void()> UpdateTaskList;     // TaskWindow.update_tasklist
inline std::function<bool()> TaskSummaryOpen;    // TaskWindow.sum_tri or sis_tri open, never creates it
inline std::function<void()> RefreshTaskWindow;  // TaskWindow.Refresh(false), never creates it

// The progress window for work reported per record: value 0 and the maximum, the
// message, placed over the main window and shown; then per record the value and
// message with a redraw of the window; then hidden.
inline std::function<void(const QString& message, int maximum)> ShowProgress;
inline std::function<void(int value, const QString& message)> UpdateProgress;
inline std::function<void()> HideProgress;
// After a waypoint import: when WPEditor is shown (never creates it), enable its
// DataBox, run Update_WPList and refresh it.
inline std::function<void()> WaypointsImported;

// The windows the View, Window and About commands reach: each returns the window,
// creating it when it is closed (its Open runs then).
inline std::function<QWidget*()> ReachParameters;    // parameters
inline std::function<QWidget*()> ReachTaskWindow;    // TaskWindow
inline std::function<QWidget*()> ReachLegendWindow;  // LegendWindow
inline std::function<QWidget*()> ReachWPEditor;      // WPEditor
inline std::function<QWidget*()> ReachAbout;         // about (its button is the child "OKbutton")
inline std::function<void()> PopulateWPEditor;       // WPEditor.PopulateWPEditor
inline std::function<void(int view)> ChangeToolbarView;  // MainWindow.Toolbar1.ChangeView

template <typename F, typename... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
inline bool Ask(const std::function<bool()>& f) { return f ? f() : false; }

}  // namespace Services
