#include "mainwindow/MainWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "canvas/ImageView.h"
#include "platform/CustomScrollBar.h"

// Placeholder shell; the main window form replaces it.
namespace {
QPointer<MainWindow> g_main;
}

MainWindow& MainWindow::instance() {
  if (!g_main) g_main = new MainWindow;
  return *g_main;
}
MainWindow* MainWindow::existing() { return g_main.data(); }

MainWindow::MainWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
}
MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  auto* central = new QWidget(this);
  ImageView1 = new ImageView(central);
  HorzScrollBar = new CustomScrollBar(Qt::Horizontal, central);
  VertScrollBar = new CustomScrollBar(Qt::Vertical, central);
  Hint = new QLabel(central);
  View = new QLabel(central);
  setCentralWidget(central);
}

void MainWindow::Open() {}
bool MainWindow::CancelClose() { return false; }
void MainWindow::Minimize() {}
void MainWindow::Restore() {}
void MainWindow::SetTitle(const QString& title) { setWindowTitle(title); }
void MainWindow::closeEvent(QCloseEvent* e) {
  if (CancelClose()) e->ignore();
  else e->accept();
}
void MainWindow::changeEvent(QEvent* e) { QMainWindow::changeEvent(e); }
void MainWindow::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }
