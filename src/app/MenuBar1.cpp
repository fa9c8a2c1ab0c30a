#include "app/MenuBar1.h"

#include <QAction>

// Placeholder; the menu table replaces it.
MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {}

QAction* MenuBar1::Item(const QString& name) const {
  return findChild<QAction*>(name);
}
