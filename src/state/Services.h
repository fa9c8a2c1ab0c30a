#pragma once
// What the planner state calls in the windows and the canvas. The application
// installs the real ones at start-up; tests install their own or none. A call with
// nothing installed does nothing.
#include <QString>
#include <functional>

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
// The progress window: ShowProgress sets its message, bar maximum and value, places it
// over the canvas, shows it and redraws it; SetProgress sets the bar's value and redraws
// the window without showing it again when it has been hidden.
inline std::function<void(const QString& text, int value, int maximum)> ShowProgress;
inline std::function<void(int value)> SetProgress;

// For the canvas: a maximum of -1 in ShowProgress or StepProgress keeps the bar's maximum.
// StepProgress sets the message (empty keeps it), the value and the maximum without showing
// the window, and redraws it now only when redraw is true and it is shown. HideProgress
// hides it when it exists and never creates it. None of the three may enter the event
// loop (the canvas calls them while it recomposes and paints): a redraw is a synchronous
// repaint of the progress window alone.
inline std::function<void(const QString& text, int value, int maximum, bool redraw)> StepProgress;
inline std::function<void()> HideProgress;

template <typename F, typename... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
inline bool Ask(const std::function<bool()>& f) { return f ? f() : false; }

}  // namespace Services
