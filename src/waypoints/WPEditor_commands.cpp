// The buttons above the waypoint list: Add, Delete, Hide, Show, Select All and Delete Off-map
// Points. The table rules are in WPListCommands; here the list, the form and the chart follow.
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

#include "state/Global_vars.h"
#include "state/Services.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WPEditorWidgets.h"
#include "waypoints/WPListCommands.h"

namespace G = Global_vars;

namespace {
constexpr int kIDColumn = 5;  // the list's hidden column

void RepaintChart() {
  G::Graphics_Changed = true;
  Services::Call(Services::RefreshCanvas);
}
}  // namespace

// The selected lines, in list order. Read from the selection's ranges: asking line by line
// costs a pass over every range for each line.
std::vector<int> WPEditor::SelectedLines() const {
  std::vector<int> lines;
  for (const QItemSelectionRange& range : WPList->selectionModel()->selection())
    for (int l = range.top(); l <= range.bottom(); ++l) lines.push_back(l);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

void WPEditor::SelectLines(const std::vector<int>& lines) {
  QItemSelection selection;
  const int last = sorter_->columnCount() - 1;
  for (size_t k = 0; k < lines.size();) {
    size_t e = k;
    while (e + 1 < lines.size() && lines[e + 1] == lines[e] + 1) ++e;
    selection.select(sorter_->index(lines[k], 0), sorter_->index(lines[e], last));
    k = e + 1;
  }
  WPList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void WPEditor::AddButton_Action() {
  if (WPListCommands::AddAtChartCentre(NewWaypointStyleID()) < 0) return;
  DataBox->setEnabled(true);
  Update_WPList();
  const int last = ListCount() - 1;
  SetListSelected(last, true);
  ScrollToLine(last);
  Update_WPRecord(last);
  RepaintChart();
}

void WPEditor::DeleteButton_Action() { DeleteSelected(); }

void WPEditor::DeleteSelected() {
  const int count = ListCount();
  QStringList ids;
  ids.reserve(count);
  for (int l = 0; l < count; ++l) ids << ListCell(l, kIDColumn);
  const std::vector<int> selected = SelectedLines();
  const WPListCommands::Removal r = WPListCommands::DeleteSelected(ids, selected);

  if (!r.removedLines.empty()) {
    // The remaining lines keep their order and contents; selected lines that matched
    // nothing stay selected.
    std::vector<WPListModel::Line> kept;
    std::vector<int> stillSelected;
    kept.reserve(size_t(count) - r.removedLines.size());
    auto gone = r.removedLines.begin();
    auto sel = selected.begin();
    for (int l = 0; l < count; ++l) {
      while (sel != selected.end() && *sel < l) ++sel;
      if (gone != r.removedLines.end() && *gone == l) {
        ++gone;
        continue;
      }
      if (sel != selected.end() && *sel == l) stillSelected.push_back(int(kept.size()));
      kept.push_back(model_->LineAt(SourceRow(l)));
    }
    // Kept in list order, the lines show as before under the list's sort.
    model_->SetLines(std::move(kept));
    SelectLines(stillSelected);
  }
  WaypointsRemoved();

  int p = r.p;
  const int lines = ListCount();
  if (p > lines - 1) p = lines - 1;
  if (lines > 0) SetListSelected(p, true);
  const std::vector<int> now = SelectedLines();
  if (!now.empty()) Update_WPRecord(now.front());
  else DataBox->setEnabled(false);
  WPStatus->setText(WPListCommands::StatusText(G::Waypoints.RowCount(), lines));
  RepaintChart();
}

void WPEditor::SetShownOfSelected(bool shown) {
  const std::vector<int> lines = SelectedLines();
  if (lines.empty()) return RepaintChart();
  QStringList ids;
  ids.reserve(int(lines.size()));
  std::vector<int> sourceRows;
  sourceRows.reserve(lines.size());
  for (int l : lines) {
    ids << ListCell(l, kIDColumn);
    sourceRows.push_back(SourceRow(l));
  }
  const int formRow = FormRow();
  const std::vector<int> rows = WPListCommands::SetShown(ids, shown);
  model_->SetChecked(sourceRows, shown);
  // The form shows the stored flag again, and loses what was not saved.
  if (formRow >= 0)
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k] == formRow) {
        Update_WPRecord(lines[k]);
        break;
      }
  RepaintChart();
}

void WPEditor::HideButton_Action() { SetShownOfSelected(false); }
void WPEditor::ShowButton_Action() { SetShownOfSelected(true); }

void WPEditor::BevelButton5_Action() {
  WPList->setFocus();
  WPList->selectAll();
}

void WPEditor::BevelButton6_Action() {
  WPListCommands::DeleteOffMap();
  WaypointsRemoved();
  WPStatus->setText(WPListCommands::StatusText(G::Waypoints.RowCount(), ListCount()));
}
