#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/Tovrin.h"
#include "canvas/AltitudeSheets.h"
#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/progress.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "platform/CustomScrollBar.h"
#include "platform/JpegHeader.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "printing/PagePrintWindow.h"
#include "state/TvrTypes.h"
#include "state/ChartFile.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "state/Services.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/ViewWPData.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPWindow.h"

#include <QGroupBox>
#include <QLabel>

using namespace Global_vars;

namespace {

const QString kNotAValidMapFile = QStringLiteral("This is not a valid Map file.");

// A chart the user picked whose header and picture both read.
struct PickedChart {
  QString path;
  int dpi = 0;
  QImage picture;
};

// The chart picker and the header test; false when the command ends here.
bool PickChart(PickedChart* chart) {
  const QString path =
      Ui::Get().OpenFile(QStringLiteral("Select a Sectional Map"), MapsFolder(), TvrTypes::jpegMap().Filter());
  if (path.isEmpty()) return false;
  JpegHeader::Info header;
  QString tooBig;
  switch (CheckChart(path, &header, &tooBig)) {
    case ChartVerdict::Ok: break;
    case ChartVerdict::NotAChart: Ui::Get().MsgBox(kNotAValidMapFile); return false;
    case ChartVerdict::TooBig: Ui::Get().MsgBox(tooBig + QStringLiteral("  The map was not loaded.")); return false;
  }
  chart->path = QFileInfo(path).absoluteFilePath();
  chart->dpi = header.dpi;
  return true;
}

// What a chart command changes before it knows whether the new chart's world file reads,
// to put back when it does not: the chart, the document's name and the title, and the view of
// the chart, whose pictures made room for the new one's, composed again.
struct ChartUndo {
  ChartBefore chart;
  QString docFileName = DocFileName;
  QString title = Services::Get(Services::GetTitle, QString());
  // The command refused with why (none: said already): all put back, or, where the chart before
  // cannot be read again, said too and the start-up state taken.
  void operator()(const QString& why) const {
    QString lost;
    const bool back = chart.PutBack(&lost);
    if (back) {
      DocFileName = docFileName;
      Services::Call(Services::SetTitle, title);
      Scale_Changed = true;
      Services::Call(Services::RefreshCanvas);
      Services::Call(Services::HideProgress);
    }
    if (!why.isEmpty()) Ui::Get().MsgBox(why);
    if (back) return;
    Ui::Get().MsgBox(lost);
    Reinitialize();
  }
};

// Decodes the picked chart while the progress window shows, once the pictures of the view have
// made room for it (the chart before makes room too where it can be read again for the undo);
// false (with the view composed again, the window hidden and the user told) when the picture
// cannot be decoded.
bool DecodePicked(PickedChart* chart, ChartUndo& undo) {
  Services::Call(Services::LetViewGo);
  QString noMemory;
  chart->picture = DecodeChartReplacing(chart->path, undo.chart, &noMemory);
  if (chart->picture.isNull()) {
    undo(noMemory.isEmpty() ? kNotAValidMapFile : noMemory + QStringLiteral("  The map was not loaded."));
    return false;
  }
  return true;
}

// Puts the picked chart in place as an "Untitled" document and reads its world file;
// false when that fails (the caller undoes).
bool InstallChart(PickedChart* chart) {
  MapRez = chart->dpi;
  map = std::move(chart->picture);
  MapFileName = QFileInfo(chart->path).fileName();
  MapFilePath = chart->path;
  DocFileName = QStringLiteral("Untitled");
  UpdateTitle(MapFileName, DocFileName);
  W = map.width();
  H = map.height();
  Bailout = false;
  Load_Map_Projection(chart->path);
  return !Bailout;
}


// The whole chart in the canvas, the view at the top left corner.
void FitChart() {
  MainWindow& mw = MainWindow::instance();
  ImageView* iv = mw.ImageView1;
  Scale_Changed = true;
  if (iv && W > 0 && H > 0)
    mw.ScaleTo(std::min(double(iv->width()) / double(W), double(iv->height()) / double(H)));
  if (!iv) return;
  iv->mXOffset = 0;
  iv->mYOffset = 0;
  iv->HorzScrollbar = mw.HorzScrollBar;
  iv->VertScrollbar = mw.VertScrollBar;
  iv->ResetScrollbars();
}

}  // namespace

void Tovrin::InstallDocumentServices() {
  auto canvas = []() -> ImageView* {
    MainWindow* w = MainWindow::existing();
    return w ? w->ImageView1 : nullptr;
  };
  Services::SetTitle = [](const QString& t) { if (MainWindow* w = MainWindow::existing()) w->SetTitle(t); };
  Services::GetTitle = [] {
    MainWindow* w = MainWindow::existing();
    return w ? w->windowTitle() : QString();
  };
  Services::InitializeApp = [] { Tovrin::instance().InitializeApp(); };
  Services::UpdatePallets = [] { if (parameters* p = parameters::existing()) p->UpdatePallets(); };
  Services::RefreshWPEditor = [] {
    WPEditor* e = WPEditor::existing();
    if (!e) return;
    e->SyncStylePop();  // the style table may have been replaced, also while the editor is hidden
    if (!e->Visible()) return;
    if (e->DataBox) e->DataBox->setEnabled(true);
    e->Update_WPList();
    e->update();
  };
  Services::PlanReplaced = [](int layer, const QString& tool) { Tovrin::instance().PlanReplaced(layer, tool); };
  Services::LetViewGo = [canvas] { if (ImageView* v = canvas()) v->LetViewGo(); };
  Services::SetViewLabel = [](const QString& t) {
    if (MainWindow* w = MainWindow::existing(); w && w->View) w->View->setText(t);
  };
  Services::ResetScrollbars = [canvas] { if (ImageView* v = canvas()) v->ResetScrollbars(); };
  Services::ScrollValues = [] {
    MainWindow* w = MainWindow::existing();
    if (!w || !w->HorzScrollBar || !w->VertScrollBar) return QPoint();
    return QPoint(w->HorzScrollBar->Value(), w->VertScrollBar->Value());
  };
  Services::SetScrollValues = [](int h, int v) {
    MainWindow* w = MainWindow::existing();
    if (!w || !w->HorzScrollBar || !w->VertScrollBar) return;
    // A plain set, so the canvas follows the bars.
    w->HorzScrollBar->setValue(h);
    w->VertScrollBar->setValue(v);
  };
  if (!Services::ShowProgress) {
    Services::ShowProgress = [](const QString& text, int value, int maximum) {
      progress& p = progress::instance();
      p.SetText(text);
      if (maximum >= 0) p.SetMaximum(maximum);
      p.SetValue(value);
      if (MainWindow* w = MainWindow::existing()) {
        const QRect g = w->geometry();
        p.PlaceOverCanvas(g.top(), g.left(), w->ImageView1 ? w->ImageView1->width() : g.width());
      }
      p.show();
      p.Refresh();
    };
  }
  if (!Services::SetProgress) {
    Services::SetProgress = [](int value) {
      if (progress* p = progress::existing()) {
        p->SetValue(value);
        p->Refresh();
      }
    };
  }
  Services::SetProgressText = [](const QString& text) {
    if (progress* p = progress::existing()) {
      p->SetText(text);
      p->Refresh();
    }
  };
  Services::HideProgress = [] { if (progress* p = progress::existing()) p->hide(); };
}

Tovrin::SaveAnswer Tovrin::ConfirmSaveChanges() {
  if (!Changed()) return SaveAnswer::NotSaved;
  const Ui::Button b = Ui::Get().ThreeButton(
      Ui::Icon::Caution,
      QStringLiteral("Do you want to save the changes you made to ") + DocFileName +
          QStringLiteral("  before closing?"),
      QStringLiteral("If you don't save, your changes will be lost. "), QStringLiteral("Save"),
      QStringLiteral("Don't Save"), QStringLiteral("Cancel"));
  switch (b) {
    case Ui::Button::Default: {
      const QString mode = DocFolderItem.isEmpty() ? QStringLiteral("save as") : QStringLiteral("save");
      const bool saved = WriteDocument ? WriteDocument(mode) : WriteFile(mode);
      return saved ? SaveAnswer::Saved : SaveAnswer::Cancelled;
    }
    case Ui::Button::Alternate: return SaveAnswer::NotSaved;
    case Ui::Button::Cancel: break;
  }
  return SaveAnswer::Cancelled;
}

void Tovrin::PlanReplaced(int layer, const QString& tool) {
  MainWindow& w = MainWindow::instance();
  // What a window would finish on the plan before, it must not finish on this one: the
  // altitude sheets, the style dialogs and the pickers close unfinished. Only the desktop can
  // hand over a plan while one of them holds the main window or the editor.
  for (AltitudeSheet* sheet : std::initializer_list<AltitudeSheet*>{Window_alt::existing(), Window_alt1::existing()})
    if (sheet && sheet->isVisible()) sheet->Drop();
  for (QDialog* d : std::initializer_list<QDialog*>{NewStyle::existing(), UpdateStyle::existing(),
                                                    FrameWindow::existing(), IconWindow::existing()})
    if (d && d->isVisible()) d->reject();
  // So does the info window of a waypoint of the plan before.
  if (WPWindow* info = WPWindow::existing()) info->hide();
  if (w.ImageView1) w.ImageView1->DropGesture();
  w.TakeLayerAndTool(layer, tool);
  // The windows that stay show the plan now in memory, what was not yet applied dropped.
  if (parameters* p = parameters::existing()) p->UpdatePallets();
  if (TaskWindow* t = TaskWindow::existing()) t->update_tasklist();
  if (LegendWindow* l = LegendWindow::existing()) l->PlanReplaced();
  if (WPEditor* e = WPEditor::existing()) e->PlanReplaced();
  if (ViewWPData* d = ViewWPData::existing()) d->PushButton1_Action();
  if (ViewWPStyles* s = ViewWPStyles::existing()) s->Fill();
  if (PagePrintWindow* p = PagePrintWindow::existing()) p->PlanReplaced();
}

void Tovrin::PlaceProgress(const QString& message) {
  // The window shows no measurable progress; it sits centred over the canvas.
  Services::Call(Services::ShowProgress, message, 0, 0);
}

void Tovrin::FileNew() {
  const PictureKit::GiveBackIdleMemoryOnReturn giveBack;
  Bailout = false;
  if (ConfirmSaveChanges() == SaveAnswer::Cancelled) return;
  PickedChart chart;
  if (!PickChart(&chart)) return;
  PlaceProgress(QStringLiteral("Loading New Sectional..."));
  std::optional<ChartUndo> undo(std::in_place);
  if (!DecodePicked(&chart, *undo)) return;
  if (!InstallChart(&chart)) {
    // A missing entry has no message of its own.
    (*undo)(WorldFileMessageShown()
                ? QString()
                : QStringLiteral("Some Parameters in the .tfw file are missing or corrupted.  The map was not loaded."));
    return;
  }
  // The chart before and its rings go back to the system before the new view is made.
  undo.reset();
  BlankOverlayAndGiveBack();
  EraseLandouts();
  EraseTurnpoints();
  LegendPresets();
  EraseWaypoints();
  EraseWPStyle();
  FormatWPPresets();
  FitChart();
  FileUnchanged();
  if (MainWindow::instance().ImageView1) MainWindow::instance().ImageView1->Refresh(false);
  PlanReplaced(ShownLayer(), QStringLiteral("dragscale"));
  Services::Call(Services::HideProgress);
}

void Tovrin::FileOpen() {
  Bailout = false;
  const SaveAnswer answer = ConfirmSaveChanges();
  if (answer == SaveAnswer::Cancelled) return;
  const QString path = Ui::Get().OpenFile(QString(), QString(), TvrTypes::TovrinDoc().Filter());
  if (answer == SaveAnswer::NotSaved) {
    if (path.isEmpty()) return;
    PlaceProgress(QStringLiteral("Loading Tovrin Map..."));
  }
  OpenFile(path);
}

void Tovrin::FileSave() { WriteFile(DocFolderItem.isEmpty() ? QStringLiteral("save as") : QStringLiteral("save")); }

void Tovrin::FileSaveAs() { WriteFile(QStringLiteral("save as")); }

void Tovrin::FileReplaceMap() {
  const PictureKit::GiveBackIdleMemoryOnReturn giveBack;
  Bailout = false;
  if (ConfirmSaveChanges() == SaveAnswer::Cancelled) return;

  // The plan to latitude and longitude with the chart in use. Without a world file there
  // is no projection to carry the plan by: it keeps its pixel positions.
  const bool carry = ProjectionLoaded();
  std::vector<double> landoutPositions;
  TextTable taskPositions{7};
  if (carry) {
    for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
      XY_To_LatLong(landouts[i], landouts[i + 1]);
      landoutPositions.insert(landoutPositions.end(), {Latitude, Longitude, double(landouts[i + 2])});
    }
    for (const QStringList& r : turnpoints.rows) {
      QStringList row = r;
      XY_To_LatLong(Numbers::CInt(Numbers::Val(r.value(2))), Numbers::CInt(Numbers::Val(r.value(3))));
      row[2] = Numbers::Str(Latitude);
      row[3] = Numbers::Str(Longitude);
      taskPositions.Append(row);
    }
  }

  PickedChart chart;
  if (!PickChart(&chart)) return;
  PlaceProgress(QStringLiteral("Loading New Sectional..."));
  std::optional<ChartUndo> undo(std::in_place);
  if (!DecodePicked(&chart, *undo)) return;
  if (!InstallChart(&chart)) {
    (*undo)(QStringLiteral(".tfw file is FUBAR"));
    return;
  }
  // The chart before and its rings go back to the system before the new view and rings are made.
  undo.reset();
  BlankOverlayAndGiveBack();
  if (carry) {
    for (size_t i = 0; i + 2 < landoutPositions.size() && i + 2 < landouts.size(); i += 3) {
      LatLong_to_XY(landoutPositions[i], landoutPositions[i + 1]);
      landouts[i] = Map_X;
      landouts[i + 1] = Map_Y;
      landouts[i + 2] = Numbers::CInt(landoutPositions[i + 2]);
    }
    Graphics_Changed = true;
    for (int r = 0; r < taskPositions.RowCount() && r < turnpoints.RowCount(); ++r) {
      QStringList row = taskPositions.rows[size_t(r)];
      LatLong_to_XY(Numbers::Val(row[2]), Numbers::Val(row[3]));
      row[2] = Numbers::Str(Map_X);
      row[3] = Numbers::Str(Map_Y);
      turnpoints.rows[size_t(r)] = row;
    }
  }
  for (int r = 0; r < Waypoints.RowCount(); ++r) {
    const double lat = Numbers::Val(Waypoints.Cell(r, 4));
    const double lon = Numbers::Val(Waypoints.Cell(r, 5));
    if (InsideBoundaries(lat, lon)) {
      LatLong_to_XY(lat, lon);
      Waypoints.SetCell(r, 24, Numbers::Str(Map_X));
      Waypoints.SetCell(r, 25, Numbers::Str(Map_Y));
      Waypoints.SetCell(r, 23, QStringLiteral("1"));
    } else {
      Waypoints.SetCell(r, 24, QString());
      Waypoints.SetCell(r, 25, QString());
      Waypoints.SetCell(r, 23, QStringLiteral("0"));
    }
  }
  FitChart();
  RebuildMap();
  PlanReplaced(ShownLayer(), QStringLiteral("dragscale"));
  Services::Call(Services::HideProgress);
}
