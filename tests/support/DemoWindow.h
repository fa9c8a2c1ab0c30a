#pragma once
// The real program on the demo chart: services installed, start-up run, the main window on
// screen at 1200 x 900 and the chart loaded through Load New Map. Shot() saves the window
// into the folder named by TOVRIN_SCREENSHOT, for a look.
#include <QDir>
#include <QTest>

#include "app/Tovrin.h"
#include "mainwindow/MainWindow.h"
#include "support/ScriptedUi.h"
#include "support/Shots.h"

inline void Shot(const QString& name) { ShotOf(MainWindow::instance(), name); }

// The program started with its main window on screen at 1200 x 900; false when the window
// never came on screen.
inline bool StartOnScreen() {
  Tovrin::InstallServices();
  Tovrin::instance().InitializeApp();
  MainWindow& m = MainWindow::instance();
  m.resize(1200, 900);
  return QTest::qWaitForWindowExposed(&m);  // on screen: a refresh paints at once
}

inline bool OpenDemoChart(const QString& chart) {
  if (!StartOnScreen()) return false;
  ScriptedUi ui;
  ui.ExpectOpenFile(chart);
  Tovrin::instance().FileNew();
  return true;
}

// The same with a plan opened through File Open instead of a chart.
inline bool OpenDemoPlan(const QString& document) {
  if (!StartOnScreen()) return false;
  ScriptedUi ui;
  ui.ExpectOpenFile(document);
  Tovrin::instance().FileOpen();
  return true;
}
