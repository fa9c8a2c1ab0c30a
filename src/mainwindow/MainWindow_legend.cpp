#include "mainwindow/MainWindow.h"
// Placeholder; the legend picture replaces it.
void MainWindow::UpdateLegend() {}
