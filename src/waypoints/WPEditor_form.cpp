// The record form: loading a waypoint into it, the change check, Save Changes and Cancel,
// and the style menus.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

#include "platform/Ui.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"

namespace G = Global_vars;
using Numbers::CInt;
using Numbers::Val;

namespace {
// Menu entries 2 to 5 (codes 3 to 6) are the categories with a runway.
bool RunwayEntry(int entry) { return entry >= 2 && entry <= 5; }
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
// The columns the form's fields stand for one to one: Save Changes writes each the pilot edited,
// and the change check looks at every one of them, so that no edit is shown that Save cannot keep.
// The style (27) is apart: its save follows the pilot's answer.
constexpr int kFormColumns[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 21, 22, 28, 29, 30, 31, 32, 33, 34};
}  // namespace

// ---- the waypoint in the form ---------------------------------------------------------------

int WPEditor::FormRow() {
  if (!loaded_ || loadedTable_ != G::WaypointsErased) return -1;
  const TextTable& t = G::Waypoints;
  if (WP_row < 0 || WP_row >= t.RowCount() || Val(t.Cell(WP_row, 0)) != loadedID_) {
    WP_row = RowOfID(loadedID_);
    if (WP_row < 0) return -1;
  }
  G::CurrentWPID = WP_row;
  return WP_row;
}

void WPEditor::WaypointsRemoved() {
  if (loaded_ && FormRow() < 0) Unload();
}

void WPEditor::WaypointMoved(int row) {
  if (row < 0 || FormRow() != row) return;
  // The fields the move wrote show it; every other keeps what the pilot typed. A field counts
  // as written when the form would now load it otherwise than it did.
  const TextTable& t = G::Waypoints;
  SupressMMUpdate = true;
  const auto follow = [&](QLineEdit* field, int c, const QString& text, const QString& cell) {
    if (cell == loadedCells_.value(c)) return;
    field->setText(text);
    loadedCells_[c] = cell;
  };
  const QString lat = G::DMS(Val(t.Cell(row, 4))), lon = G::DMS(Val(t.Cell(row, 5)));
  follow(WPLat, 4, lat, Numbers::Str(G::Deg(lat)));
  follow(WPLong, 5, lon, Numbers::Str(G::Deg(lon)));
  follow(WPElev, 6, t.Cell(row, 6), t.Cell(row, 6));
  CurrentX = CInt(Val(t.Cell(row, 24)));
  CurrentY = CInt(Val(t.Cell(row, 25)));
  SupressMMUpdate = false;
  // Save as the form now stands against the waypoint as it lies; the preview shows the new place.
  ShowWPChange();
}

void WPEditor::PlanReplaced() {
  SyncStylePop();
  // A hidden editor is filled again before it is used.
  if (!Visible()) return;
  DataBox->setEnabled(true);
  Update_WPList();
  if (const int row = FormRow(); row >= 0) {
    if (G::BooleanOf(G::Waypoints.Cell(row, WPCol::OnMap))) LoadRow(row);
    else Unload();
  }
  update();
}

// The form holds no waypoint: empty fields, nothing to save.
void WPEditor::Unload() {
  loaded_ = false;
  SupressMMUpdate = true;
  const std::initializer_list<QLineEdit*> fields = {WPName, WPCode,   WPLat,   WPLong, WPElev,
                                                     RWHead, RWLen,    ARPTFreq, descrip, pts};
  for (QLineEdit* f : fields) f->clear();
  for (QCheckBox* c : {CName, CCode, CLat, CElev, CType, CFreq, CDescrip}) c->setChecked(false);
  PopupWPType->setCurrentIndex(PopupWPType->count() > 0 ? 0 : -1);
  SetRunwayVisible(false);
  TextSwatch->SetFillColor(Qt::white);
  BoxSwatch->SetFillColor(Qt::white);
  CurrentWPPad = CurrentAngle = CurrentIcon = CurrentFrame = CurrentX = CurrentY = 0;
  SupressMMUpdate = false;
  MiniMap = QImage();
  Patch = MaskedPicture();
  WPCanvas->update();
  SetSaveEnabled(false, false);
  SaveStyle->setEnabled(false);
}

void WPEditor::SetRunwayVisible(bool visible) {
  for (QWidget* w : {static_cast<QWidget*>(RWHead), static_cast<QWidget*>(RWLen),
                     static_cast<QWidget*>(StaticText9), static_cast<QWidget*>(StaticText10)})
    w->setVisible(visible);
}

void WPEditor::SetSaveEnabled(bool enabled, bool makeDefault) {
  SaveButton->setEnabled(enabled);
  SaveButton->setDefault(makeDefault);
}

// ---- loading ---------------------------------------------------------------------------------

void WPEditor::Update_WPRecord(int listRow) {
  if (listRow < 0 || listRow >= ListCount()) return;
  const int row = RowOfID(Val(ListCell(listRow, 5)));
  if (row >= 0) LoadRow(row);
}

void WPEditor::LoadRow(int row) {
  const TextTable& t = G::Waypoints;
  if (row < 0 || row >= t.RowCount()) return;
  SupressMMUpdate = true;
  DataBox->setEnabled(true);
  WP_row = row;
  G::CurrentWPID = row;
  loaded_ = true;
  loadedID_ = Val(t.Cell(row, 0));
  loadedTable_ = G::WaypointsErased;

  WPName->setText(t.Cell(row, 1));
  WPLat->setText(G::DMS(Val(t.Cell(row, 4))));
  WPLong->setText(G::DMS(Val(t.Cell(row, 5))));
  WPElev->setText(t.Cell(row, 6));
  WPCode->setText(t.Cell(row, 2));
  ARPTFreq->setText(t.Cell(row, 10));
  int c = CInt(Val(t.Cell(row, 7)));
  if (c < 1 || c > 17) c = 1;
  PopupWPType->setCurrentIndex(c - 1);
  BoxSwatch->SetFillColor(Numbers::ColorOf(t.Cell(row, 34)));
  TextSwatch->SetFillColor(Numbers::ColorOf(t.Cell(row, 28)));
  pts->setText(t.Cell(row, 29));
  // The runway texts are always this waypoint's own, shown or not, so that neither a later
  // category change nor a save brings back another waypoint's.
  SetRunwayVisible(RunwayEntry(PopupWPType->currentIndex()));
  RWHead->setText(t.Cell(row, 8));
  RWLen->setText(t.Cell(row, 9));
  descrip->setText(t.Cell(row, 11));
  CName->setChecked(G::BooleanOf(t.Cell(row, 12)));
  CCode->setChecked(G::BooleanOf(t.Cell(row, 13)));
  // One box for both coordinates' flags, ticked when either is set. Loading writes nothing:
  // the flags stay as stored until the pilot saves the box.
  CLat->setChecked(G::BooleanOf(t.Cell(row, 15)) || G::BooleanOf(t.Cell(row, 16)));
  CElev->setChecked(G::BooleanOf(t.Cell(row, 17)));
  CType->setChecked(G::BooleanOf(t.Cell(row, 18)));
  CFreq->setChecked(G::BooleanOf(t.Cell(row, 21)));
  CDescrip->setChecked(G::BooleanOf(t.Cell(row, 22)));
  const double style = Val(t.Cell(row, 27));
  for (size_t i = 0; i < G::StylePopIndex.size(); ++i)
    if (G::StylePopIndex[i] == style && int(i) < StylePop->count()) StylePop->setCurrentIndex(int(i));
  CurrentWPPad = CInt(Val(t.Cell(row, 30)));
  CurrentAngle = CInt(Val(t.Cell(row, 31)));
  CurrentIcon = CInt(Val(t.Cell(row, 32)));
  CurrentX = CInt(Val(t.Cell(row, 24)));
  CurrentY = CInt(Val(t.Cell(row, 25)));
  CurrentFrame = CInt(Val(t.Cell(row, 33)));
  SupressMMUpdate = false;
  // "Save This Style" and SChanged follow the waypoint just loaded, not the one before it: a
  // waypoint may carry a look that differs from its style.
  CheckStyle();
  UpdateMiniMap();
  loadedCells_ = FormCells();
  SaveButton->setEnabled(false);
}

QStringList WPEditor::FormCells() const {
  QStringList c(36);
  const int entry = PopupWPType->currentIndex();
  c[1] = WPName->text();
  c[2] = WPCode->text();
  c[4] = Numbers::Str(G::Deg(WPLat->text()));
  c[5] = Numbers::Str(G::Deg(WPLong->text()));
  c[6] = WPElev->text();
  c[7] = Numbers::Str(entry + 1);
  c[8] = RunwayEntry(entry) ? RWHead->text() : QString();
  c[9] = RunwayEntry(entry) ? RWLen->text() : QString();
  c[10] = ARPTFreq->text();
  c[11] = descrip->text();
  c[12] = Numbers::Flag(CName->isChecked());
  c[13] = Numbers::Flag(CCode->isChecked());
  c[15] = Numbers::Flag(CLat->isChecked());
  c[17] = Numbers::Flag(CElev->isChecked());
  c[18] = Numbers::Flag(CType->isChecked());
  c[21] = Numbers::Flag(CFreq->isChecked());
  c[22] = Numbers::Flag(CDescrip->isChecked());
  c[27] = StylePopID();
  c[28] = Numbers::ColorText(TextSwatch->FillColor());
  c[29] = pts->text();
  c[30] = Numbers::Str(CurrentWPPad);
  c[31] = Numbers::Str(CurrentAngle);
  c[32] = Numbers::Str(CurrentIcon);
  c[33] = Numbers::Str(CurrentFrame);
  c[34] = Numbers::ColorText(BoxSwatch->FillColor());
  return c;
}

// ---- form events -----------------------------------------------------------------------------

void WPEditor::WPName_TextChange() { ShowWPChange(); }
void WPEditor::WPCode_TextChange() { ShowWPChange(); }
void WPEditor::WPLat_TextChange() { ShowWPChange(); }
void WPEditor::WPLong_TextChange() { ShowWPChange(); }
void WPEditor::WPElev_TextChange() { ShowWPChange(); }
void WPEditor::RWHead_TextChange() { ShowWPChange(); }
void WPEditor::RWLen_TextChange() { ShowWPChange(); }
void WPEditor::ARPTFreq_TextChange() { ShowWPChange(); }
void WPEditor::descrip_TextChange() { ShowWPChange(); }
void WPEditor::pts_TextChange() { ShowWPChange(); }
void WPEditor::CName_Action() { ShowWPChange(); }
void WPEditor::CCode_Action() { ShowWPChange(); }
void WPEditor::CLat_Action() { ShowWPChange(); }
void WPEditor::CElev_Action() { ShowWPChange(); }
void WPEditor::CType_Action() { ShowWPChange(); }
void WPEditor::CFreq_Action() { ShowWPChange(); }
void WPEditor::CDescrip_Action() { ShowWPChange(); }

void WPEditor::PopupWPType_Change() {
  SetRunwayVisible(RunwayEntry(PopupWPType->currentIndex()));
  ShowWPChange();
}

namespace {
void PickInto(ColorWell* well, QPushButton* save) {
  if (const auto c = Ui::Get().PickColor(well->FillColor(), QStringLiteral("Choose a color"))) {
    save->setEnabled(true);
    save->setDefault(true);
    well->SetFillColor(*c);
  }
}
}  // namespace

void WPEditor::TextSwatch_MouseDown() {
  PickInto(TextSwatch, SaveButton);
  ShowWPChange();
}

void WPEditor::BoxSwatch_MouseDown() {
  PickInto(BoxSwatch, SaveButton);
  ShowWPChange();
}

void WPEditor::UpDownArrows1_Up() { pts->setText(Numbers::Str(Val(pts->text()) + 0.5)); }

void WPEditor::UpDownArrows1_Down() {
  pts->setText(Numbers::Str(Val(pts->text()) - 0.5));
  if (Val(pts->text()) < 5) pts->setText(QStringLiteral("5"));
}

// ---- change check, save, cancel ---------------------------------------------------------------

bool WPEditor::ShowWPChange() {
  if (SupressMMUpdate) return false;
  const int row = FormRow();
  if (row < 0) return false;
  // The form against itself as loaded, not against the stored cells: a field that shows a
  // stored value rounded (a latitude to the second) is no edit. Every field the save writes
  // counts, the runway's too, and so does letter case (3Sisters made 3SISTERS): an edit Save
  // cannot keep would be lost.
  const QStringList form = FormCells();
  const auto edited = [&](int c) { return form[c] != loadedCells_.value(c); };
  bool changed = edited(27);
  for (int c : kFormColumns) changed = changed || edited(c);

  CheckStyle();
  SetSaveEnabled(changed, changed);
  UpdateMiniMap();
  return true;
}

void WPEditor::CheckStyle() {
  SChanged = false;
  const int s = StylePopRow();
  if (s >= 0) {
    const TextTable& st = G::WPStyle;
    auto sflag = [&](int c, const QCheckBox* box) { return G::BooleanOf(st.Cell(s, c)) != box->isChecked(); };
    auto scolor = [&](int c, const ColorWell* w) {
      return Numbers::ColorOf(st.Cell(s, c)).rgb() != w->FillColor().rgb();
    };
    const bool sdiffers[] = {
        sflag(2, CName), sflag(3, CCode), sflag(5, CLat), sflag(7, CElev), sflag(8, CType), sflag(11, CFreq),
        sflag(12, CDescrip), scolor(14, TextSwatch), !SameText(st.Cell(s, 15), pts->text()),
        Val(st.Cell(s, 18)) != CurrentIcon, Val(st.Cell(s, 19)) != CurrentFrame, scolor(20, BoxSwatch),
    };
    for (bool d : sdiffers) SChanged = SChanged || d;
  }
  SaveStyle->setEnabled(SChanged && G::BooleanOf(G::WPStyle.Cell(s, 13)));
}

void WPEditor::SaveButton_Action() {
  if (FormRow() < 0) return;
  bool pointOnly = false;
  if (SChanged && !SaveStyle->isEnabled()) {
    Ui::Get().MsgBox(QStringLiteral(
        "The style of this waypoint will be changed to 'No Style' because built-in styles cannot be edited."));
    StylePop->setCurrentIndex(0);
  } else if (SaveStyle->isEnabled()) {
    const Ui::Button answer = Ui::Get().ThreeButton(
        Ui::Icon::Caution,
        QStringLiteral("The style of this waypoint has been changed.  Do you want to update just this waypoint, "
                       "or update all waypoints with this style'?"),
        QString(), QStringLiteral("Update All"), QStringLiteral("Cancel"), QStringLiteral("Update this point Only"));
    if (answer == Ui::Button::Alternate) return;
    if (answer == Ui::Button::Default) SaveCurStyleAs(G::WPStyle.Cell(StylePopRow(), 1));
    else pointOnly = true;
  }
  const int row = FormRow();
  if (row < 0) return;

  // Only the fields the pilot edited are written: the others keep their cells as stored, a
  // latitude to its last digit, an empty country empty, the chart point of an unmoved place.
  TextTable& t = G::Waypoints;
  const QStringList form = FormCells();
  const auto edited = [&](int c) { return form[c] != loadedCells_.value(c); };
  const auto put = [&](int c, int from) {
    if (edited(from)) t.SetCell(row, c, form[from]);
  };
  for (int c : kFormColumns) put(c, c);
  put(16, 15);
  put(19, 18);
  put(20, 18);
  if (edited(4) || edited(5)) {
    G::LatLong_to_XY(Val(t.Cell(row, 4)), Val(t.Cell(row, 5)));
    t.SetCell(row, 24, Numbers::Str(G::Map_X));
    t.SetCell(row, 25, Numbers::Str(G::Map_Y));
  }
  if (pointOnly) {
    t.SetCell(row, 27, QStringLiteral("0"));
    StylePop->setCurrentIndex(0);
    SaveStyle->setEnabled(false);
  } else {
    put(27, 27);
  }
  loadedCells_ = FormCells();

  Update_WPList();
  UpdateMiniMap();
  SetSaveEnabled(false, false);
  G::Graphics_Changed = true;
  Services::Call(Services::RefreshCanvas);
}

void WPEditor::CancelButton_Action() {
  const int row = FormRow();
  if (row < 0) return;
  SaveButton->setEnabled(false);
  for (int l = 0; l < ListCount(); ++l)
    if (RowOfID(Val(ListCell(l, 5))) == row) Update_WPRecord(l);
}

// ---- styles -----------------------------------------------------------------------------------

int WPEditor::WPStyleRow(int styleID) const { return WPTables::StyleRow(styleID); }
int WPEditor::RowOfID(double id) const { return WPTables::RowOfID(id); }
qint64 WPEditor::AddWPRow() { return WPTables::AddWPRow(); }
void WPEditor::DeleteWPRow(int row) { WPTables::DeleteWPRow(row); }
qint64 WPEditor::InsertWPRow(int row) { return WPTables::InsertWPRow(row); }
void WPEditor::ApplyStyle(int row, int styleID) { WPTables::ApplyStyle(row, styleID); }

