#pragma once
// What the planner state calls in the windows and the canvas. The application
// installs the real ones at start-up; tests install their own or none. A call with
// nothing installed does nothing.
#include <functional>

namespace Services {

inline std::function<void()> DrawRing;           // ImageView1.DrawRing
inline std::function<void()> DrawRing2;          // ImageView1.DrawRing2
inline std::function<void()> RefreshCanvas;      // ImageView1.Refresh(false)
inline std::function<void(double)> ScaleTo;      // MainWindow.ScaleTo
inline std::function<bool()> TaskWindowVisible;  // TaskWindow shown, never creates it
inline std::function<void()> HideTaskWindow;     // TaskWindow.Hide, never creates it
inline std::function<void()> UpdateTaskList;     // TaskWindow.update_tasklist
inline std::function<void()> SetAltPallet;       // parameters.set_alt_pallet
inline std::function<void()> SetDistPallet;      // parameters.set_dist_pallet
inline std::function<void()> SetTaskPallet;      // parameters.set_task_pallet
inline std::function<void()> RefreshParameters;  // parameters.Refresh(true)

template <typename F, typename... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
inline bool Ask(const std::function<bool()>& f) { return f ? f() : false; }

}  // namespace Services
