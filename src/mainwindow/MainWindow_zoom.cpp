#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
// Placeholder; the zoom replaces it.
void MainWindow::ScaleTo(double scale) { Global_vars::scale_factor = scale; }
