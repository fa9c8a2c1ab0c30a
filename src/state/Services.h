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

// The progress window. text: the message, empty keeps it; value: the bar's value;
// maximum: the bar's maximum, -1 keeps it, 0 an indeterminate bar. None of them may
// enter the event loop (the canvas calls them while it recomposes and paints): a redraw
// is a synchronous repaint of the progress window alone.
inline std::function<void(const QString& text, int value, int maximum)> ShowProgress;  // set, place 200 px below the main window's top centred on the canvas, show, redraw
inline std::function<void(const QString& text, int value, int maximum, bool redraw)> SetProgress;  // set without showing; redraw it now when asked and shown
inline std::function<void()> HideProgress;       // hide it when it exists; never creates it

template <typename F, typename... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
inline bool Ask(const std::function<bool()>& f) { return f ? f() : false; }

}  // namespace Services
