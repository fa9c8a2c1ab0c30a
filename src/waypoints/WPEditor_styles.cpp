// The editor's style menus: filling them, choosing a style for the form, applying one to the
// selected waypoints, saving the form's look into a user style, and the buttons that open the
// style dialogs and the frame and icon pickers.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "state/Numbers.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "waypoints/FrameWindow.h"
#include "waypoints/IconWindow.h"
#include "waypoints/StyleDialogs.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

namespace {
// The style ID of menu entry k; -1 when the entry is outside the index table.
int EntryID(int k) { return k >= 0 && size_t(k) < G::StylePopIndex.size() ? G::StylePopIndex[size_t(k)] : -1; }
}  // namespace

void WPEditor::FillStylePop() {
  // Filling selects entries; that must neither restyle the selected waypoints nor the form.
  const QSignalBlocker b1(MultiStylePop), b2(StylePop);
  MultiStylePop->clear();
  StylePop->clear();
  const TextTable& st = G::WPStyle;
  G::StylePopIndex.assign(size_t(st.RowCount()), 0);
  for (int k = 0; k < st.RowCount(); ++k) {
    G::StylePopIndex[size_t(k)] = CInt(Val(st.Cell(k, 0)));
    MultiStylePop->addItem(st.Cell(k, 1));
    StylePop->addItem(st.Cell(k, 1));
  }
  MultiStylePop->setCurrentIndex(0);
  StylePop->setCurrentIndex(0);
}

void WPEditor::SyncStylePop() {
  const TextTable& st = G::WPStyle;
  bool inStep = size_t(st.RowCount()) == G::StylePopIndex.size() && StylePop->count() == st.RowCount() &&
                MultiStylePop->count() == st.RowCount();
  for (int k = 0; inStep && k < st.RowCount(); ++k)
    inStep = G::StylePopIndex[size_t(k)] == CInt(Val(st.Cell(k, 0))) && StylePop->itemText(k) == st.Cell(k, 1) &&
             MultiStylePop->itemText(k) == st.Cell(k, 1);
  if (!inStep) FillStylePop();
}

int WPEditor::MultiStyleID() const {
  const int id = EntryID(MultiStylePop->currentIndex());
  return id >= 0 && WPStyleRow(id) >= 0 ? id : 0;
}

int WPEditor::NewWaypointStyleID() const {
  const size_t entry = size_t(std::max(0, MultiStylePop->currentIndex()));
  return entry < G::StylePopIndex.size() ? G::StylePopIndex[entry] : 0;
}

int WPEditor::SelectedStyleRow() const {
  const int id = EntryID(StylePop->currentIndex());
  return id < 0 ? -1 : WPStyleRow(id);
}

int WPEditor::StylePopRow() const {
  // The first entry ("No Style") counts as none here.
  return StylePop->currentIndex() <= 0 ? -1 : SelectedStyleRow();
}

QString WPEditor::StylePopID() const {
  const int id = EntryID(StylePop->currentIndex());
  return WPStyleRow(id) < 0 ? QStringLiteral("0") : Numbers::Str(id);
}

WPTables::StyleForm WPEditor::FormStyle() const {
  WPTables::StyleForm f;
  f.name = CName->isChecked();
  f.code = CCode->isChecked();
  f.coordinates = CLat->isChecked();
  f.elevation = CElev->isChecked();
  f.type = CType->isChecked();
  f.freq = CFreq->isChecked();
  f.description = CDescrip->isChecked();
  f.textColor = TextSwatch->FillColor();
  f.boxColor = BoxSwatch->FillColor();
  f.textSize = pts->text();
  f.icon = CurrentIcon;
  f.frame = CurrentFrame;
  return f;
}

void WPEditor::StylePop_Change() {
  if (StylePop->currentIndex() <= 0) return;  // "No Style" leaves the form as it is
  const int s = SelectedStyleRow();
  if (s < 0) return;  // the entry's style is gone
  const TextTable& st = G::WPStyle;
  SupressMMUpdate = true;
  CName->setChecked(G::BooleanOf(st.Cell(s, 2)));
  CCode->setChecked(G::BooleanOf(st.Cell(s, 3)));
  CLat->setChecked(G::BooleanOf(st.Cell(s, 5)));
  CElev->setChecked(G::BooleanOf(st.Cell(s, 7)));
  CType->setChecked(G::BooleanOf(st.Cell(s, 8)));
  CFreq->setChecked(G::BooleanOf(st.Cell(s, 11)));
  CDescrip->setChecked(G::BooleanOf(st.Cell(s, 12)));
  TextSwatch->SetFillColor(Numbers::ColorOf(st.Cell(s, 14)));
  pts->setText(st.Cell(s, 15));
  CurrentIcon = CInt(Val(st.Cell(s, 18)));
  CurrentFrame = CInt(Val(st.Cell(s, 19)));
  BoxSwatch->SetFillColor(Numbers::ColorOf(st.Cell(s, 20)));
  SupressMMUpdate = false;
  UpdateMiniMap();
  SaveStyle->setEnabled(false);
  SChanged = false;
  SaveButton->setEnabled(true);
  SaveButton->setDefault(true);
}

void WPEditor::MultiStylePop_Change() {
  const int id = EntryID(MultiStylePop->currentIndex());
  const int s = id < 0 ? -1 : WPStyleRow(id);
  if (s >= 0) {
    const QString name = G::WPStyle.Cell(s, 1);
    // The rows first: a list sorted by its Style column moves lines as their cells change.
    std::vector<int> rows;
    for (int l = 0; l < ListCount(); ++l)
      if (ListSelected(l)) rows.push_back(SourceRow(l));
    const int form = FormRow();
    bool reload = false;
    for (int r : rows) {
      const WPListModel::Line& line = model_->LineAt(r);
      const int w = RowOfID(Val(line.cells[5]));
      model_->SetCell(r, 6, name);
      if (w < 0) continue;
      ApplyStyle(w, id);
      reload = reload || (form >= 0 && w == form);
    }
    if (reload)
      for (int l = 0; l < ListCount(); ++l)
        if (RowOfID(Val(ListCell(l, 5))) == form) {
          Update_WPRecord(l);
          break;
        }
  }
  G::Graphics_Changed = true;
  Services::Call(Services::RefreshCanvas);
}

bool WPEditor::SaveCurStyleAs(const QString& name) {
  const int k = StylePop->currentIndex();
  const int r = SelectedStyleRow();
  if (r < 0 || !WPTables::UserStyle(r)) return false;  // only a user style is saved
  const int id = CInt(Val(G::WPStyle.Cell(r, 0)));
  WPTables::WriteStyle(r, name, FormStyle());
  FillStylePop();
  StylePop->setCurrentIndex(k);
  StylePop_Change();
  WPTables::ReapplyStyle(id);
  Update_WPList();
  return true;
}

void WPEditor::SaveStyle_Action() {
  const int r = SelectedStyleRow();
  if (r < 0 || !WPTables::UserStyle(r)) return;
  UpdateStyle::Show();
}

void WPEditor::BevelButton4_Action() { NewStyle::Show(); }
void WPEditor::BevelButton2_Action() { FrameWindow::Show(*this); }
void WPEditor::BevelButton1_Action() { IconWindow::Show(*this); }
