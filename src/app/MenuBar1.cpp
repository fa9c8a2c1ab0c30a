/*
 * Builds the application's menu bar from a fixed table of menus and rows, turning each row into a
 * QAction (or separator) that carries the row's object name, shortcut and an autoEnable property.
 * Whenever a menu is about to open, its auto-enabled items are switched on and
 * EnableMenuItemsRequested is emitted, so a listener can then switch off what does not apply.
 * Other code reaches items only by object name, through Item or ItemNoCase.
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <vector>

#include "platform/Commands.h"

namespace {

struct Row {
  const char* name;
  const char* text;      // "-" for a separator
  const char* shortcut;  // "Cmd" is the platform's command key
  // When false, opening the menu leaves the item's enabled state as it was, so whoever answers
  // EnableMenuItemsRequested decides it; the table marks FileSave, EditInsert, EditEdit,
  // EditEraseAll and EditDeleteLast this way.
  bool autoEnable;
};

struct Menu {
  const char* name;
  const char* title;
  std::vector<Row> items;
};

// A function-local table, ready whenever the first menu bar is built.
const std::vector<Menu>& Menus() {
  // A function-local static is built once, on the first call, and C++ makes that first
  // initialisation thread-safe.
  static const std::vector<Menu> table = {
    {"FileMenu", "&File",
     {
         {"FileOpen", "Open", "Cmd+O", true},
         {"FileNew", "Load New Map", "Cmd+N", true},
         {"FileClose", "Close", "Cmd+W", true},
         {"FileReplaceMap", "Replace Map", "", true},
         {"UntitledItem", "-", "", true},
         {"FileSave", "Save", "Cmd+S", false},
         {"FileSaveAs", "Save As...", "Cmd+Shift+S", true},
         {"UntitledItem", "-", "", true},
         {"FileLoadTurnpointFile", "Import Waypoint File", "", true},
         {"FileExport", "Export Map as jpeg", "Cmd+E", true},
         {"UntitledItem", "-", "", true},
         {"FilePageSetup", "Page Setup", "", true},
         {"FileSetPrintArea", "Set Print Area", "", true},
         {"FilePrint", "Print...", "Cmd+P", true},
         {"UntitledItem", "-", "", true},
         {"FileAboutTovrin", "About Tovrin", "Cmd+A", true},
         {"FileQuit", "Quit", "Cmd+Q", true},
     }},
    {"EditMenu", "&Edit",
     {
         {"EditUndo", "&Undo", "Cmd+Z", true},
         {"UntitledMenu1", "-", "", true},
         {"EditCut", "Cu&t", "Cmd+X", true},
         {"EditCopy", "&Copy", "Cmd+C", true},
         {"EditPaste", "&Paste", "Cmd+V", true},
         {"UntitledItem", "-", "", true},
         {"EditAdd", "Add", "Cmd+Shift+A", true},
         {"EditInsert", "Insert", "Cmd+Shift+I", false},
         {"EditMove", "Move", "Cmd+Shift+M", true},
         {"EditDelete", "Delete", "Cmd+Shift+D", true},
         {"EditEdit", "Edit", "Cmd+Shift+E", false},
         {"UntitledItem", "-", "", true},
         {"EditEraseAll", "Delete All", "", false},
         {"EditDeleteLast", "Delete Last", "", false},
     }},
    {"ViewMenu", "View",
     {
         {"ViewFullScale", "Zoom Full Scale", "Cmd+9", true},
         {"ViewFittoWindow", "Fit to Window", "Cmd+0", true},
         {"UntitledItem", "-", "", true},
         {"ViewZoomIn", "Zoom In", "Cmd+=", true},
         {"ViewZoomOut", "Zoom Out", "Cmd+-", true},
         {"ViewDrag", "Drag", "Cmd+Shift+H", true},
         {"ViewLoupe", "Loupe", "Cmd+Shift+O", true},
         {"ViewZoom", "Zoom", "Cmd+Shift+Z", true},
         {"UntitledItem", "-", "", true},
         {"View100", "Zoom to 100%", "", true},
         {"View75", "Zoom to 75%", "", true},
         {"View50", "Zoom to 50%", "", true},
         {"View33", "Zoom to 33%", "", true},
         {"View25", "Zoom to 25%", "", true},
         {"View15", "Zoom to 15%", "", true},
         {"UntitledSeparator", "-", "", true},
         {"ViewLargeMenuBar", "Large Menu Bar", "Cmd+1", true},
         {"ViewMediumMenuBar", "Medium Menu Bar", "Cmd+2", true},
         {"ViewSmallMenuBar", "Small Menu Bar", "Cmd+3", true},
     }},
    {"WindowMenu", "Window",
     {
         {"WindowParameters", "Parameters", "Cmd+Shift+P", true},
         {"WindowTaskSummary", "Task Summary", "Cmd+Shift+T", true},
         {"WindowLegend", "Legend Setup", "Cmd+Shift+L", true},
         {"WindowWayPointEditor", "WayPoint Editor", "Cmd+Shift+W", true},
     }},
    {"LinksMenu", "Links",
     {
         {"FeedbackTovrinWebsite", "Tovrin Website", "", true},
         {"LinksWWTurnpointExchange", "WW Turnpoint Exchange", "", true},
     }},
    {"FeedbackMenu", "Feedback",
     {
         {"FeedbackEmailBugReport", "Email Bug Report", "", true},
     }},
  };
  return table;
}

// The property key is written by the constructor and read by AutoEnable, so both must use this one
// name.
const char* const kAutoEnable = "autoEnable";

// Turns a table shortcut into a key sequence; for example "Cmd+Shift+S" becomes "Ctrl+Shift+S",
// which Qt's portable text maps to the Command key on macOS.
QKeySequence ShortcutOf(const char* text) {
  QString s = QString::fromLatin1(text);
  // An empty string gives an empty sequence, so setShortcut leaves rows without a shortcut
  // unbound.
  if (s.isEmpty()) return {};
  s.replace(QStringLiteral("Cmd"), QStringLiteral("Ctrl"));
  return QKeySequence(s, QKeySequence::PortableText);
}

}  // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
  setObjectName(QStringLiteral("MenuBar1"));
  for (const Menu& m : Menus()) {
    auto* menu = addMenu(QString::fromLatin1(m.title));
    menu->setObjectName(QString::fromLatin1(m.name));
    // The title action gets the same name and flag, so EnableAutomaticItems, which walks every
    // QAction below the bar, re-enables the menu titles as well.
    menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
    menu->menuAction()->setProperty(kAutoEnable, true);
    for (const Row& r : m.items) {
      QAction* a = nullptr;
      // Separators also go through the naming below, so several actions share names such as
      // "UntitledItem".
      if (QString::fromLatin1(r.text) == QLatin1String("-")) {
        a = menu->addSeparator();
      } else {
        a = menu->addAction(QString::fromLatin1(r.text));
        a->setShortcut(ShortcutOf(r.shortcut));
        // The menu bar serves every window, the palettes too.
        a->setShortcutContext(Qt::ApplicationShortcut);
      }
      a->setObjectName(QString::fromLatin1(r.name));
      a->setProperty(kAutoEnable, r.autoEnable);
    }
    // Registered under the title with '&' removed, so "&File" becomes "File". The order inside
    // matters: this menu's auto items are enabled first, and only then is the listener asked to
    // disable the ones that do not apply.
    Commands::On(menu, &QMenu::aboutToShow, this, menu->title().remove(QLatin1Char('&')), [this, menu] {
      for (QAction* a : menu->actions())
        if (AutoEnable(a)) a->setEnabled(true);
      emit EnableMenuItemsRequested();
    });
  }
  // With these roles Qt may move the items into the application menu on macOS; they keep their
  // object names, so lookups by name still find them.
  if (QAction* a = Item(QStringLiteral("FileAboutTovrin"))) a->setMenuRole(QAction::PreferencesRole);
  if (QAction* a = Item(QStringLiteral("FileQuit"))) a->setMenuRole(QAction::QuitRole);
}

// Matches the name exactly and with case; for a name that several actions share, only one of them
// comes back.
QAction* MenuBar1::Item(const QString& name) const {
  return findChild<QAction*>(name);
}

// A linear scan that returns the first case-insensitive match, so "editeraseall" finds
// EditEraseAll.
QAction* MenuBar1::ItemNoCase(const QString& name) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName().compare(name, Qt::CaseInsensitive) == 0) return a;
  return nullptr;
}

// A null item, or an action without the property, reads as false.
bool MenuBar1::AutoEnable(const QAction* item) {
  return item && item->property(kAutoEnable).toBool();
}

// Enables separators and menu title actions too, since they carry the flag.
void MenuBar1::EnableAutomaticItems() {
  for (QAction* a : findChildren<QAction*>())
    if (AutoEnable(a)) a->setEnabled(true);
}
