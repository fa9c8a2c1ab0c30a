// The label preview of the record form: the chart around the waypoint at half scale, the label
// as the chart will draw it for the form's values, and the icon; a drag places the label.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "canvas/CanvasHost.h"
#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "state/Numbers.h"
#include "waypoints/LabelPatch.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"

namespace G = Global_vars;
using Numbers::CInt;

namespace {
constexpr double kPi = 3.141592653589793;

// The chart rectangle of 2w x 2h centred on (cx, cy), drawn at half size into the preview;
// what lies beyond the chart stays white.
void DrawBackdrop(QImage& preview, int cx, int cy) {
  const int w = preview.width(), h = preview.height();
  preview.fill(Qt::white);
  if (G::map.isNull()) return;
  const QRect want(cx - w, cy - h, 2 * w, 2 * h);
  const QRect src = want.intersected(G::map.rect());
  if (src.isEmpty()) return;
  const QRectF dst((src.x() - want.x()) / 2.0, (src.y() - want.y()) / 2.0, src.width() / 2.0, src.height() / 2.0);
  QPainter g(&preview);
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  g.drawImage(dst, G::map, src);
}

// The label metrics as the chart's waypoint layer last set them; 0 before it drew any.
WPTextMetrics ChartMetrics() {
  const ImageView* canvas = CanvasHost::ExistingCanvas();
  return canvas ? canvas->TextMetrics() : WPTextMetrics();
}
}  // namespace

// The label's lines from the form, as the chart will show them once saved. One box stands for
// both coordinates and one for the category with its runway.
static WPLines FormLines(const WPEditor& e) {
  WPLines l;
  if (e.CCode->isChecked()) l[1] = e.WPCode->text() + QStringLiteral(". ");
  if (e.CName->isChecked()) l[1] += e.WPName->text();
  const bool elevation = e.CElev->isChecked() && !e.WPElev->text().isEmpty();
  if (elevation) l[2] = e.WPElev->text() + QStringLiteral(" ft");
  if (e.CFreq->isChecked() && !e.ARPTFreq->text().isEmpty())
    l[2] += (elevation ? QStringLiteral(",  ") : QString()) + QStringLiteral("freq: ") + e.ARPTFreq->text();
  if (e.CLat->isChecked())
    l[3] = QStringLiteral("Lat: ") + G::DMS(G::Deg(e.WPLat->text())) + QStringLiteral(", Long: ") +
           G::DMS(G::Deg(e.WPLong->text()));
  if (e.CType->isChecked()) {
    const int entry = e.PopupWPType->currentIndex();
    l[4] = e.PopupWPType->currentText();
    if (entry >= 2 && entry <= 5) {
      if (!e.RWHead->text().isEmpty()) l[4] += QStringLiteral(", rw: ") + e.RWHead->text();
      if (!e.RWLen->text().isEmpty()) l[4] += QStringLiteral(", ") + e.RWLen->text();
    }
  }
  if (e.CDescrip->isChecked()) l[5] = CutDescription(e.descrip->text());
  return l;
}

void WPEditor::UpdateMiniMap() {
  const int w = WPCanvas->width(), h = WPCanvas->height();
  MiniMap = QImage(w, h, QImage::Format_RGB32);
  DrawBackdrop(MiniMap, CurrentX, CurrentY);

  line = FormLines(*this);
  const WPBoxLayout b = GetWPBoxSize(line, Numbers::Val(pts->text()), CurrentWPPad, CurrentAngle, ChartMetrics());
  WPTextWidth = b.WPTextWidth;
  WPTextHeight = b.WPTextHeight;
  Combine = b.Combine;
  WPTextX = b.WPTextX;
  WPTextY = b.WPTextY;
  WPBoxWidth = b.WPBoxWidth;
  WPBoxheight = b.WPBoxHeight;

  const int row = FormRow();
  if (row >= 0 && G::BooleanOf(G::Waypoints.Cell(row, 26))) {
    if (WPTextWidth != 0) {
      MakePatch();
      const QImage& p = Patch.image;
      if (!p.isNull())
        DrawPictureMask(MiniMap, p, Patch.mask, 0, 0, p.width(), p.height(), CInt(w / 2.0 + WPBoxLeft / 2.0),
                        CInt(h / 2.0 + WPBoxTop / 2.0), CInt(p.width() / 2.0), CInt(p.height() / 2.0));
    }
    if (CurrentIcon >= 0 && size_t(CurrentIcon) < G::WPIcon.size()) {
      const QImage& icon = G::WPIcon[size_t(CurrentIcon)][0];
      const QImage& mask = G::WPIcon[size_t(CurrentIcon)][1];
      const int iw = icon.width(), ih = icon.height();
      if (!icon.isNull() && mask.size() == icon.size())
        DrawPictureMask(MiniMap, icon, mask, 0, 0, iw, ih, CInt(w / 2.0 - iw / 4.0), CInt(h / 2.0 - ih / 4.0),
                        CInt(iw / 2.0), CInt(ih / 2.0));
    }
  }
  WPCanvas->update();
}

// Renders the label of the last redraw's lines and layout, relative to the waypoint.
void WPEditor::MakePatch() {
  LabelPatchInput in;
  in.F = CurrentFrame;
  in.s = Numbers::Val(pts->text());
  in.boxColor = BoxSwatch->FillColor();
  in.textColor = TextSwatch->FillColor();
  in.line = line;
  in.layout = {WPTextWidth, WPTextHeight, WPBoxWidth, WPBoxheight, WPTextX, WPTextY, Combine};
  in.metrics = ChartMetrics();
  in.target = PatchTarget::Preview;
  const LabelPatch r = MakeLabelPatch(in);
  Patch = r.Patch;
  WPBoxLeft = r.WPBoxLeft;
  WPBoxTop = r.WPBoxTop;
  Tx = r.Tx;
  Ty = r.Ty;
}

void WPEditor::FindPolar(int cx, int cy, int x, int y) {
  const int dx = x - cx, dy = y - cy;
  // On the centre itself there is no direction: the label keeps its angle.
  if (dx != 0 || dy != 0)
    CurrentAngle = CInt((std::atan(double(dy) / double(dx)) * 180.0) / kPi) + (dx >= 0 ? 90 : 270);
  CurrentWPPad = CInt(std::max(2.0 * (std::abs(dx) - WPBoxWidth / 4.0), 2.0 * (std::abs(dy) - WPBoxheight / 4.0)));
}

void WPEditor::WPCanvas_Paint(QPainter& g) {
  if (!MiniMap.isNull()) g.drawImage(0, 0, MiniMap);
}

bool WPEditor::WPCanvas_MouseDown(int x, int y) {
  FindPolar(CInt(WPCanvas->width() / 2.0), CInt(WPCanvas->height() / 2.0), x, y);
  UpdateMiniMap();
  return true;
}

void WPEditor::WPCanvas_MouseDrag(int x, int y) {
  FindPolar(CInt(WPCanvas->width() / 2.0), CInt(WPCanvas->height() / 2.0), x, y);
  UpdateMiniMap();
}

void WPEditor::WPCanvas_MouseUp(int, int) {
  SaveButton->setEnabled(true);
  SaveButton->setDefault(true);
}
