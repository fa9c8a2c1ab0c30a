#pragma once
// The floating palette "WayPoint Editor": the list of the waypoints on the chart with its
// status line, and the record form of one waypoint with its label style panel and a half-scale
// preview of the label, in which the pilot drags the label into place.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "platform/ColorWell.h"
#include "platform/MaskedLineEdit.h"
#include "state/Global_vars.h"
#include "state/WPTables.h"
#include "platform/Commands.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class WPListModel;
class WPPaintBox;

class WPEditor : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static WPEditor& instance();  // creates it when closed
  static WPEditor* existing();  // never creates it

  bool Visible() const { return isVisible(); }

  // ---- list area ----
  QPushButton* HideButton = nullptr;
  QPushButton* ShowButton = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  WPPaintBox* Rectangle2 = nullptr;  // the status box
  QLabel* WPStatus = nullptr;
  QPushButton* BevelButton5 = nullptr;  // Select All
  QPushButton* EditButton = nullptr;
  QPushButton* BevelButton6 = nullptr;  // Delete Off-map Points
  QLabel* StaticText23 = nullptr;
  QComboBox* MultiStylePop = nullptr;
  QTableView* WPList = nullptr;

  // ---- disclosure row ----
  QToolButton* DataTriangle = nullptr;  // checked: the form is expanded
  QLabel* StaticText1 = nullptr;

  // ---- record form ----
  QGroupBox* DataBox = nullptr;
  QLabel* StaticText3 = nullptr;
  MaskedLineEdit* WPCode = nullptr;
  QLabel* StaticText8 = nullptr;
  QComboBox* PopupWPType = nullptr;
  QLabel* StaticText9 = nullptr;
  MaskedLineEdit* RWHead = nullptr;
  QLabel* StaticText4 = nullptr;
  QLineEdit* WPName = nullptr;
  QLabel* StaticText10 = nullptr;
  QLineEdit* RWLen = nullptr;
  QLabel* StaticText5 = nullptr;
  QLineEdit* WPLat = nullptr;
  QLabel* StaticText7 = nullptr;
  QLineEdit* WPElev = nullptr;
  QLabel* StaticText6 = nullptr;
  QLineEdit* WPLong = nullptr;
  QLabel* StaticText11 = nullptr;
  QLineEdit* ARPTFreq = nullptr;
  QLabel* StaticText12 = nullptr;
  QLineEdit* descrip = nullptr;
  QLabel* StaticText2 = nullptr;
  QFrame* Separator1 = nullptr;
  QLabel* StaticText13 = nullptr;
  QLabel* StaticText22 = nullptr;
  QComboBox* StylePop = nullptr;
  QCheckBox* CCode = nullptr;
  QCheckBox* CName = nullptr;
  QCheckBox* CLat = nullptr;
  QCheckBox* CElev = nullptr;
  QCheckBox* CFreq = nullptr;
  QCheckBox* CType = nullptr;
  QCheckBox* CDescrip = nullptr;
  WPPaintBox* Rectangle1 = nullptr;  // the preview's frame
  WPPaintBox* WPCanvas = nullptr;    // the label preview
  MaskedLineEdit* pts = nullptr;
  QWidget* UpDownArrows1 = nullptr;
  QToolButton* UpArrow = nullptr;    // the two halves of UpDownArrows1
  QToolButton* DownArrow = nullptr;
  QLabel* StaticText20 = nullptr;
  QPushButton* BevelButton1 = nullptr;  // Select WP Icon
  QPushButton* BevelButton2 = nullptr;  // Select Frame Type
  QPushButton* SaveStyle = nullptr;     // Save This Style
  QPushButton* BevelButton4 = nullptr;  // Create New Style
  ColorWell* TextSwatch = nullptr;
  QLabel* StaticText16 = nullptr;
  ColorWell* BoxSwatch = nullptr;
  QLabel* StaticText17 = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* SaveButton = nullptr;

  // ---- window properties ----
  QImage MiniMap;  // the preview picture
  int WP_row = 0;  // the row of Global_vars::Waypoints in the form
  std::array<QString, 6> line;  // the preview label's lines 1 to 5
  int WPTextWidth = 0, WPTextHeight = 0;
  int WPBoxWidth = 0, WPBoxheight = 0;
  int WPTextX = 0, WPTextY = 0;
  int CurrentWPPad = 0;
  int CurrentAngle = 0;
  int CurrentIcon = 0;
  int CurrentX = 0, CurrentY = 0;
  MaskedPicture Patch;  // the preview's label patch
  int CurrentFrame = 0;
  int WPBoxLeft = 0, WPBoxTop = 0;
  bool SupressMMUpdate = false;
  bool Combine = false;
  int Tx = 0, Ty = 0;
  bool SChanged = false;

  // ---- window events ----
  void Open();
  void Resized();
  void Close();
  void Moved();
  void Activate();
  void Setup_WPWindow();
  void DataTriangle_Action();

  // ---- the list ----
  void Update_WPList();
  bool WPList_CompareRows(int row1, int row2, int column, int& result) const;
  void WPList_DoubleClick();
  void EditButton_Action();
  void PopulateWPEditor();
  void UnselectAll();
  // Lines count in the order the list shows them; a line's waypoint is found by the ID in its
  // hidden column 5.
  int ListCount() const;
  QString ListCell(int line, int column) const;
  void SetListCell(int line, int column, const QString& text);
  bool ListChecked(int line) const;
  void SetListChecked(int line, bool checked);
  bool ListSelected(int line) const;
  void SetListSelected(int line, bool selected);
  int ListIndex() const;  // the first selected line, -1 when none
  void RemoveListLine(int line);
  void ScrollToLine(int line);

  // ---- list commands ----
  void HideButton_Action();
  void ShowButton_Action();
  void AddButton_Action();
  void DeleteButton_Action();
  void BevelButton5_Action();  // Select All
  void BevelButton6_Action();  // Delete Off-map Points
  void DeleteSelected();
  std::vector<int> SelectedLines() const;          // in list order
  void SelectLines(const std::vector<int>& lines);  // exactly these, in list order

  // ---- the record form ----
  void Update_WPRecord(int listRow);
  void WPName_TextChange();
  void WPCode_TextChange();
  void WPLat_TextChange();
  void WPLong_TextChange();
  void WPElev_TextChange();
  void RWHead_TextChange();
  void RWLen_TextChange();
  void ARPTFreq_TextChange();
  void descrip_TextChange();
  void pts_TextChange();
  void CName_Action();
  void CCode_Action();
  void CLat_Action();
  void CElev_Action();
  void CType_Action();
  void CFreq_Action();
  void CDescrip_Action();
  void PopupWPType_Change();
  void TextSwatch_MouseDown();
  void BoxSwatch_MouseDown();
  void UpDownArrows1_Up();
  void UpDownArrows1_Down();
  // Weighs the form against the waypoint as loaded and against its style, sets Save and Save
  // This Style, and redraws the preview; false (nothing done) with no waypoint loaded or
  // updates held.
  bool ShowWPChange();
  // SChanged and "Save This Style" from the form's look against the style chosen in StylePop.
  void CheckStyle();
  void SaveButton_Action();
  void CancelButton_Action();

  // The row of the waypoint in the form, found again by its ID (rows move when waypoints are
  // removed); -1 when no waypoint is loaded or it is gone. Keeps Global_vars::CurrentWPID in step.
  int FormRow();
  bool RecordLoaded() { return FormRow() >= 0; }
  // Waypoints were removed from the table: the form finds its waypoint again, or lets it go.
  void WaypointsRemoved();
  // The waypoint in table row `row` was moved on the chart: when it is the one shown, the form
  // shows what the move wrote (its place, and an elevation it took) and keeps every other field
  // as the pilot left it, so that a later Save keeps both the new place and the typing.
  void WaypointMoved(int row);
  // Another plan or chart has taken the place of the one shown: the style menus list its
  // styles, and a shown editor its waypoints; the form shows its waypoint as the plan now holds
  // it (edits not yet saved dropped), or nothing when it has gone or left the chart.
  void PlanReplaced();

  // Table operations (WPTables), reached through the editor as the list commands do.
  int RowOfID(double id) const;
  qint64 AddWPRow();
  void DeleteWPRow(int row);
  qint64 InsertWPRow(int row);

  // ---- styles ----
  void FillStylePop();
  int WPStyleRow(int styleID) const;
  void ApplyStyle(int row, int styleID);
  // Saves the form's look under `name` into StylePop's style and restyles its waypoints; false
  // (nothing changed) unless that style is a user style.
  bool SaveCurStyleAs(const QString& name);
  void StylePop_Change();
  void MultiStylePop_Change();
  void BevelButton1_Action();  // Select WP Icon
  void BevelButton2_Action();  // Select Frame Type
  void SaveStyle_Action();
  void BevelButton4_Action();  // Create New Style
  // The style ID MultiStylePop's entry names: 0 with no entry or one whose style is gone.
  int MultiStyleID() const;
  // The style new waypoints take (Add, and placing one on the chart): the ID the menus' index
  // holds for MultiStylePop's entry (the first entry's with none chosen), whether or not that
  // style still exists; 0 past the index.
  int NewWaypointStyleID() const;
  // The style row of StylePop's entry; -1 with no entry or one whose style is gone.
  int SelectedStyleRow() const;
  // The form's look as the style writer stores it.
  WPTables::StyleForm FormStyle() const;
  // Refills the menus when they no longer list the style table's styles (another plan was
  // opened); also while the editor is hidden.
  void SyncStylePop();

  // ---- the label preview ----
  void UpdateMiniMap();
  void MakePatch();
  void FindPolar(int cx, int cy, int x, int y);
  void WPCanvas_Paint(class QPainter& g);
  bool WPCanvas_MouseDown(int x, int y);
  void WPCanvas_MouseDrag(int x, int y);
  void WPCanvas_MouseUp(int x, int y);

 protected:
  bool OnEvent(QEvent* e) override;
  void OnMove(class QMoveEvent* e) override;
  void OnResize(class QResizeEvent* e) override;
  void OnClose(class QCloseEvent* e) override;

 private:
  WPEditor();
  ~WPEditor() override;
  void CreateControls();
  void CreateForm();
  void ConnectControls();
  void PlaceByHeight();
  void SetRunwayVisible(bool visible);
  void LoadRow(int row);
  void Unload();
  void SetSaveEnabled(bool enabled, bool makeDefault);
  int StylePopRow() const;     // the style row of StylePop's entry, -1 for none or "No Style"
  QString StylePopID() const;  // the style ID a save stores; "0" when the entry names no style
  // What a save writes from the form, by waypoint column; empty for the columns it leaves.
  QStringList FormCells() const;
  int SourceRow(int line) const;
  void SetShownOfSelected(bool shown);  // Hide and Show
  void RestoreTableOrder();

  WPListModel* model_ = nullptr;
  QSortFilterProxyModel* sorter_ = nullptr;
  bool sizing_ = false;        // Setup_WPWindow is sizing the window: controls stay put
  bool loaded_ = false;        // a waypoint is in the form
  double loadedID_ = 0;        // its ID
  int loadedTable_ = 0;        // the waypoint table it came from (Global_vars::WaypointTables)
  QStringList loadedCells_;    // FormCells() as loaded or last saved: a field is edited once it differs
};
