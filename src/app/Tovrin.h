#pragma once
// The application object: start-up, the application events and every menu command.
#include <QObject>
#include <functional>
#include <QString>
#include <QStringList>

#include "state/AppInfo.h"

class MenuBar1;

class Tovrin : public QObject {
  Q_OBJECT
 public:
  static Tovrin& instance();
  static Tovrin* existing();

  // ---- start-up and application events (Tovrin.cpp) ----
  void Open();
  void InitializeApp();
  void OpenDocument(const QString& path);
  void UnhandledException(const QString& what);
  void EnableMenuItems();
  MenuBar1* menuBar() const { return menuBar_; }
  // Connects the planner state's window calls (Services) to the windows and the canvas, and
  // puts the layers of the windows above the canvas into its layer table.
  static void InstallServices();
  // The product's web site, named in messages and the Links menu.
  static QString WebSite() { return Global_vars::WebSite(); }
  // The exit status after an error that nothing caught.
  static constexpr int kUnhandledExitCode = 1;
  // The menu item names bound to handlers, as the binding table holds them.
  static const QStringList& HandledItemNames();
  // A command as the pilot asked for it, for a message: a menu item's or a button's text.
  static QString CommandName(QString text);
  // A command ran out of memory and was ended (OutOfMemory::Guard): the view is composed again
  // at a zoom that fits, and the pilot is told; where the plan was put back, it is shown again
  // afterwards (ShowPlanPutBack).
  void CommandOutOfMemory(const QString& what);
  // Where the headroom cannot be held again (OutOfMemory::MakeRoom).
  void MakeRoomForHeadroom();
  // The plan put back after a command ran out (Commands::Run): the windows, the layer and the
  // rings show it.
  void ShowPlanPutBack();

 public slots:
  // ---- File: documents and charts (Tovrin_file.cpp) ----
  void FileNew();
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void FileReplaceMap();

 public:
  // The unsaved-changes question of the commands that would drop the plan. A save that was
  // cancelled or failed answers Cancelled: the command stops and the plan stays.
  enum class SaveAnswer { Saved, NotSaved, Cancelled };
  SaveAnswer ConfirmSaveChanges();
  // Writes the document ("save" or "save as"); true when written. Tests may replace it.
  static inline std::function<bool(const QString& mode)> WriteDocument;
  // The progress window with a message, centred over the canvas, shown.
  void PlaceProgress(const QString& message);
  // Another plan or chart has taken the place of the one in use (a document opened, the reset
  // after a damaged one, a new or replaced chart): whatever was under way on the plan before
  // ends (a placement, a gesture on the chart, an altitude sheet, a style dialog or picker),
  // `layer` and `tool` are chosen as the pilot's presses on their buttons would choose them,
  // without marking the plan, and every window that stays open shows the new plan. Every
  // command that replaces the plan ends with it.
  void PlanReplaced(int layer, const QString& tool);
  // Connects the document reader's and writer's window calls (Services) to the windows.
  static void InstallDocumentServices();
  // Connects the page setup and the print-area tools' calls (Services) to the printing windows.
  static void InstallPrintServices();

 public slots:

  // ---- File: waypoint import and JPEG export (Tovrin_import.cpp, Tovrin_export.cpp) ----
  void FileLoadTurnpointFile();
  void FileExport();

  // ---- File: printing (Tovrin_print.cpp) ----
  void FilePageSetup();
  void FileSetPrintArea();
  void FilePrint();

  // ---- View, Edit, Window, Links, Feedback (Tovrin_commands.cpp) ----
  void FileAboutTovrin();
  void EditAdd();
  void EditInsert();
  void EditMove();
  void EditDelete();
  void EditEdit();
  void EditEraseAll();
  void EditDeleteLast();
  void ViewFullScale();
  void ViewFittoWindow();
  void ViewZoomIn();
  void ViewZoomOut();
  void ViewDrag();
  void ViewLoupe();
  void ViewZoom();
  void View100();
  void View75();
  void View50();
  void View33();
  void View25();
  void View15();
  void ViewLargeMenuBar();
  void ViewMediumMenuBar();
  void ViewSmallMenuBar();
  void WindowParameters();
  void WindowTaskSummary();
  void WindowLegend();
  void WindowWayPointEditor();
  void Windowwaypointlist();
  void WindowWaypointsraw();
  void WindowWPStylesRaw();
  void LinksWWTurnpointExchange();
  void FeedbackTovrinWebsite();
  void FeedbackEmailBugReport();

 // The Quit item, and the end the system asks for (SIGTERM): the main window closes as its
  // close box would, asking about unsaved changes, and the program ends with it.
  void QuitApp();

 private:
  Tovrin();
  void BindMenuHandlers();
  MenuBar1* menuBar_ = nullptr;
  bool reportedUnhandled_ = false;
};
