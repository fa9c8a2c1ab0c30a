// The waypoint list: one line per waypoint on the chart, the status line, sorting, and the
// reload of the whole editor.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

#include "state/Numbers.h"
#include "state/WPTables.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"
#include "waypoints/WPListCommands.h"

namespace G = Global_vars;
using Numbers::Val;

// Lists only the waypoint rows whose column 23 is true. Every other row is just counted in offMap,
// so the status line can report both the table size and how many rows are shown.
void WPEditor::Update_WPList() {
  const TextTable& t = G::Waypoints;
  std::vector<WPListModel::Line> lines;
  int offMap = 0;
  bool repaired = false;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!G::BooleanOf(t.Cell(r, 23))) {
      ++offMap;
      continue;
    }
    WPListModel::Line l;
    l.checked = G::BooleanOf(t.Cell(r, 26));
    l.cells[0] = t.Cell(r, 2);
    l.cells[1] = t.Cell(r, 1);
    l.cells[2] = G::DMS(Val(t.Cell(r, 4)));
    l.cells[3] = G::DMS(Val(t.Cell(r, 5)));
    l.cells[4] = t.Cell(r, 6);
    l.cells[5] = t.Cell(r, 0);
    // The repair runs before column 27 is read on the next line, so the Style cell shows the
    // repaired value. Calling it on the left of || means it runs for every listed row rather than
    // being skipped once repaired is true.
    repaired = WPTables::RepairWaypoint(r) || repaired;
    // A negative style row is clamped to 0, so a waypoint whose style ID has no row shows the
    // first style's name.
    l.cells[6] = G::WPStyle.Cell(std::max(0, WPStyleRow(Numbers::CInt(Val(t.Cell(r, 27))))), 1);
    l.cells[7] = WPTables::CategoryName(t.Cell(r, 7));
    lines.push_back(std::move(l));
  }
  model_->SetLines(std::move(lines));
  // SetLines replaces every line, so the refill is shown in table order with no stale selection.
  RestoreTableOrder();
  const int n = t.RowCount();
  // For example, 10 rows with 3 off the chart gives StatusText(10, 7).
  WPStatus->setText(WPListCommands::StatusText(n, n - offMap));
  // A form whose waypoint went with a replaced table lets it go.
  if (loaded_ && FormRow() < 0) Unload();
}

// New lines are expected last: a refill shows table order, whatever the user sorted by.
void WPEditor::RestoreTableOrder() {
  WPList->clearSelection();
  // Sort column -1 clears the header arrow and makes the proxy fall back to source order.
  // Selection is cleared both before and after the sort, so no line stays selected across the
  // reordering.
  WPList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  sorter_->sort(-1);
  WPList->clearSelection();
}

// Columns 0 and 4 compare as numbers and columns 2 and 3 compare as degrees parsed from their DMS
// text. As numbers, "9" sorts before "10", where text order would put "10" first. Any other column
// returns false and leaves result untouched.
bool WPEditor::WPList_CompareRows(int row1, int row2, int column, int& result) const {
  const QString a = model_->LineAt(row1).cells[size_t(column)];
  const QString b = model_->LineAt(row2).cells[size_t(column)];
  double x = 0, y = 0;
  switch (column) {
    case 0:
    case 4:
      x = Val(a);
      y = Val(b);
      break;
    case 2:
    case 3:
      x = G::Deg(a);
      y = G::Deg(b);
      break;
    default:
      return false;
  }
  result = x > y ? 1 : (x < y ? -1 : 0);
  return true;
}

void WPEditor::WPList_DoubleClick() { EditButton_Action(); }

void WPEditor::EditButton_Action() {
  // The data pane is opened before the first selected line is loaded into it.
  DataTriangle->setChecked(true);
  const int l = ListIndex();
  if (l >= 0) Update_WPRecord(l);
}

void WPEditor::PopulateWPEditor() {
  DataTriangle->setChecked(G::WPEditor_Expanded);
  const bool wasSupressed = SupressMMUpdate;
  SupressMMUpdate = true;  // refilling the menu is no edit of the form
  PopupWPType->clear();
  PopupWPType->addItems(G::WPCatagoryList);
  SupressMMUpdate = wasSupressed;
  // Only a non-empty table fills the list and loads its first line into the form. An empty one
  // disables the form and releases any loaded waypoint.
  model_->SetCheckColumn(true);
  if (!G::Waypoints.Empty()) {
    Update_WPList();
    // The style menus are refilled in both branches, so they follow the style table even when
    // there are no waypoints.
    FillStylePop();
    if (ListCount() > 0) Update_WPRecord(0);
  } else {
    FillStylePop();
    WPStatus->setText(QStringLiteral("No waypoints loaded"));
    DataBox->setEnabled(false);
    if (loaded_) Unload();
  }
}

void WPEditor::UnselectAll() { WPList->clearSelection(); }

// ---- lines -------------------------------------------------------------------------------

int WPEditor::SourceRow(int line) const {
  // A line is a position in the sorted view. Out-of-range lines give -1.
  if (line < 0 || line >= ListCount()) return -1;
  // The view line is mapped through the proxy to its row in model_, which is the order the lines
  // were added in.
  return sorter_->mapToSource(sorter_->index(line, 0)).row();
}

int WPEditor::ListCount() const { return sorter_->rowCount(); }

QString WPEditor::ListCell(int line, int column) const {
  const int r = SourceRow(line);
  // An unknown line or a column outside the eight cells gives an empty string.
  if (r < 0 || column < 0 || column >= 8) return QString();
  return model_->LineAt(r).cells[size_t(column)];
}

void WPEditor::SetListCell(int line, int column, const QString& text) {
  model_->SetCell(SourceRow(line), column, text);
}

bool WPEditor::ListChecked(int line) const {
  const int r = SourceRow(line);
  return r >= 0 && model_->LineAt(r).checked;
}

void WPEditor::SetListChecked(int line, bool checked) { model_->SetChecked(SourceRow(line), checked); }

bool WPEditor::ListSelected(int line) const {
  if (line < 0 || line >= ListCount()) return false;
  // Selection lives on the view's indices, so it is tested with the view line, not the model row.
  return WPList->selectionModel()->isRowSelected(line, QModelIndex());
}

void WPEditor::SetListSelected(int line, bool selected) {
  if (line < 0 || line >= ListCount()) return;
  WPList->selectionModel()->select(sorter_->index(line, 0),
                                   (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                       QItemSelectionModel::Rows);
}

// Returns the first selected line in display order, or -1 when nothing is selected.
int WPEditor::ListIndex() const {
  for (int l = 0; l < ListCount(); ++l)
    if (ListSelected(l)) return l;
  return -1;
}

void WPEditor::RemoveListLine(int line) { model_->RemoveLine(SourceRow(line)); }

void WPEditor::ScrollToLine(int line) {
  if (line < 0 || line >= ListCount()) return;
  // Lines just listed are laid out first: the scroll range grows with them, and a scroll made
  // before that stops at the old end of the list, the new last line half shown.
  WPList->doItemsLayout();
  WPList->scrollTo(sorter_->index(line, 0));
}
