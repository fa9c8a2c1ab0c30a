#include <QLabel>

#include "mainwindow/LegendPicture.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"

// The palette's labels first (reaching the palette creates it, hidden), then, while
// the legend is on, a new legend picture. Runs inside the canvas's recomposition, so it
// draws only off screen and never asks for a repaint.
void MainWindow::UpdateLegend() {
  LegendWindow& w = LegendWindow::instance();
  const LegendPicture::LabelTexts t = LegendPicture::Labels();
  w.mapname->setText(t.mapname);
  w.filename->setText(t.filename);
  w.ArrivalText->setText(t.ArrivalText);
  w.Wndspdtext->setText(t.Wndspdtext);
  w.windDirText->setText(t.windDirText);
  w.BestLDtext->setText(t.BestLDtext);
  w.CruiseSpdText->setText(t.CruiseSpdText);
  w.CirclingText->setText(t.CirclingText);
  w.datetext->setText(t.datetext);
  if (t.MapTypeText) w.MapTypeText->setText(*t.MapTypeText);
  w.DisclaimerText->setText(t.DisclaimerText);

  if (Global_vars::LegendOn) Global_vars::L = LegendPicture::Render();
}

void MainWindow::RefreshLegendPalette() {
  LegendWindow* legend = LegendWindow::existing();
  if (!legend || !legend->isVisible()) return;
  UpdateLegend();
  legend->update();
}
