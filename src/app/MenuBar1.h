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
};
