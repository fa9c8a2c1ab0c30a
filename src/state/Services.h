#pragma once
// What the lower floors call in the windows and the canvas above them. The application
// installs the real ones at start-up; tests install their own or none. A call with
// nothing installed does nothing.
#include <QPoint>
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
// the window without showing it again when it has been hidden. A maximum of -1 keeps the
// bar's maximum (the canvas's recomposition after a graphics change). None of the progress
// hooks enters the event loop: a redraw is a synchronous repaint of the progress window.
inline std::function<void(const QString& text, int value, int maximum)> ShowProgress;
inline std::function<void(int value)> SetProgress;

// ---- documents and charts (DocumentWriter.cpp, DocumentReader.cpp, Tovrin_file.cpp) ----
inline std::function<void(const QString&)> SetTitle;   // MainWindow's title
inline std::function<QString()> GetTitle;              // MainWindow's title as it stands
inline std::function<void()> InitializeApp;            // Tovrin.InitializeApp
inline std::function<void()> UpdatePallets;            // parameters.UpdatePallets, when the palette exists
inline std::function<void()> RefreshWPEditor;          // WPEditor shown: DataBox enabled, Update_WPList, refresh; never creates it
// Another plan or chart has taken the place of the one in use: what was under way ends, the layer
// and tool are taken as the pilot's presses on their buttons would, unmarked; open windows follow.
inline std::function<void(int layer, const QString& tool)> PlanReplaced;
// The canvas lets the pictures of its view go, keeping the chart and the rings: room for the next
// chart's picture. Scale_Changed asks for a view again.
inline std::function<void()> LetViewGo;
inline std::function<void(const QString&)> SetViewLabel;  // MainWindow.View's text
inline std::function<void()> ResetScrollbars;          // ImageView1.ResetScrollbars
inline std::function<QPoint()> ScrollValues;           // values of ImageView1's horizontal and vertical scroll bars
inline std::function<void(int, int)> SetScrollValues;  // sets both bars' values; the view follows their change
inline std::function<void(const QString&)> SetProgressText;  // progress window's message, redrawn when shown; never shows it
inline std::function<void()> HideProgress;             // progress window hidden, never creates it
inline std::function<void()> PageSetupFromSettings;    // printing: PageSetup, page_w/h, page_hrez/vrez from Settings

// ---- print-area tools (Global_vars::DeactivateSetPrintArea) ----
inline std::function<bool()> PrintPaletteShown;  // PagePrintWindow open and visible; never creates it
inline std::function<void()> ReleasePrintTools;  // PagePrintWindow's Define and Move released; never creates it
inline std::function<void()> SetCanvasCursor;    // ImageView1.SetCursor

template <typename F, typename... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
inline bool Ask(const std::function<bool()>& f) { return f ? f() : false; }
template <typename R>
R Get(const std::function<R()>& f, R fallback = R()) {
  return f ? f() : fallback;
}

}  // namespace Services
