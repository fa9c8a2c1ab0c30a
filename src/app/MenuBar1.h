#pragma once
// The menu bar: File, Edit, View, Window, Links and Feedback, each item found by its name.
#include <QMenuBar>
#include <QString>

class QAction;

class MenuBar1 : public QMenuBar {
  Q_OBJECT
 public:
  explicit MenuBar1(QWidget* parent = nullptr);

  // The item of that name (a QAction whose objectName is the name), nullptr when none.
  QAction* Item(const QString& name) const;
  // The item whose name equals name without regard to case, nullptr when none.
  QAction* ItemNoCase(const QString& name) const;

  // Whether the item is enabled whenever its menu is shown.
  static bool AutoEnable(const QAction* item);
  // Enables every automatically enabled item.
  void EnableAutomaticItems();

 signals:
  // A menu is about to show, or the program asked: recompute the enabled items.
  void EnableMenuItemsRequested();
};
