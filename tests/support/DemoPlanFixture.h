#pragma once
// The real program on a copy of the demo plan, its main window on screen at 1200 x 900 and the
// chart at 50 %, for cases that drive the canvas through its mouse events.
#include <gtest/gtest.h>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"

struct DemoPlanOnScreen : ::testing::Test {
  doctest::DemoPlanFolder folder;
  ScriptedUi ui;
  void SetUp() override {
    ASSERT_TRUE(folder.copied);
    ASSERT_TRUE(StartOnScreen());
    Tovrin::instance().OpenDocument(folder.plan);
    ASSERT_GE(Global_vars::landouts.size(), 6u);
    MainWindow::instance().ScaleTo(0.5);
  }
  void TearDown() override {
    if (WPEditor* e = WPEditor::existing()) e->close();
  }
  ImageView& View() { return *MainWindow::instance().ImageView1; }
  // The canvas point that shows chart point (x, y).
  static QPoint OnCanvas(double x, double y) {
    const double sf = Global_vars::scale_factor;
    return {Numbers::CInt((x - Global_vars::dX) * sf), Numbers::CInt((y - Global_vars::dY) * sf)};
  }
};
