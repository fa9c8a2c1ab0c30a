#include "mainwindow/MainWindow.h"
// Placeholder bodies; the tools and layers replace them.
void MainWindow::SelectPointer() {}
void MainWindow::SelectDragScale() {}
void MainWindow::SelectHand() {}
void MainWindow::SelectErase() {}
void MainWindow::SelectMove() {}
void MainWindow::SelectInsert() {}
void MainWindow::SelectLupe() {}
void MainWindow::SelectEdit() {}
void MainWindow::SelectContour() {}
void MainWindow::SelectRing() {}
void MainWindow::SelectTask() {}
void MainWindow::SelectWP() {}
void MainWindow::CheckKeyDown_Action() {}
void MainWindow::Toolbar1_ViewChanged() {}
void MainWindow::SwitchToTool(const QString&) {}
void MainWindow::EnableInsert(bool) {}
void MainWindow::EnableEdit(bool) {}
