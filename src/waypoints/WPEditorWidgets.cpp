/*
 * Paints a box and passes its mouse events to assigned callbacks, and serves the waypoint list's
 * lines to Qt views. A left press that the mouseDown callback accepts starts tracking, so moves
 * and the left release reach mouseDrag and mouseUp. Other events go to QWidget. The model replaces
 * all lines with a reset, edits single cells and check flags with change notices, and reports
 * column 1's check state only while the check column is on.
 */
#include "waypoints/WPEditorWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

void WPPaintBox::OnPaint(QPaintEvent*) {
  if (!paint) return;
  QPainter g(this);
  paint(g);
}

void WPPaintBox::OnMousePress(QMouseEvent* e) {
  // With no mouseDown callback, or for another button, the press goes to QWidget and tracking
  // keeps its current state.
  if (e->button() != Qt::LeftButton || !mouseDown) return QWidget::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  tracking_ = mouseDown(p.x(), p.y());
}

void WPPaintBox::OnMouseMove(QMouseEvent* e) {
  if (!tracking_) return QWidget::mouseMoveEvent(e);
  const QPoint p = e->position().toPoint();
  if (mouseDrag) mouseDrag(p.x(), p.y());
}

void WPPaintBox::OnMouseRelease(QMouseEvent* e) {
  if (!tracking_ || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  tracking_ = false;
  const QPoint p = e->position().toPoint();
  if (mouseUp) mouseUp(p.x(), p.y());
}

// ---- list model ------------------------------------------------------------------------

namespace {
const char* const kHeadings[8] = {"WP#",           "WP Name", "Lat",   "Long", "Elevation",
                                  "Internalindex", "Style",   "Catagory"};
}

void WPListModel::SetLines(std::vector<Line> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void WPListModel::SetCell(int row, int column, const QString& text) {
  // Out-of-range rows or columns are ignored and send no notice.
  if (row < 0 || row >= rowCount() || column < 0 || column >= 8) return;
  lines_[size_t(row)].cells[size_t(column)] = text;
  emit dataChanged(index(row, column), index(row, column));
}

void WPListModel::SetChecked(int row, bool checked) {
  if (row < 0 || row >= rowCount()) return;
  lines_[size_t(row)].checked = checked;
  emit dataChanged(index(row, 1), index(row, 1));
}

// Out-of-range rows are skipped. One notice covers the lowest to highest changed row: rows 7 and 2
// notify rows 2 to 7, and no valid row sends nothing.
void WPListModel::SetChecked(const std::vector<int>& rows, bool checked) {
  int lo = rowCount(), hi = -1;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    lines_[size_t(row)].checked = checked;
    lo = std::min(lo, row);
    hi = std::max(hi, row);
  }
  if (hi >= 0) emit dataChanged(index(lo, 1), index(hi, 1));
}

void WPListModel::RemoveLine(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows(QModelIndex(), row, row);
  lines_.erase(lines_.begin() + row);
  endRemoveRows();
}

int WPListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(lines_.size());
}
int WPListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant WPListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Line& l = lines_[size_t(index.row())];
  // Every column, the hidden ID column too, gives its text for display and edit.
  if (role == Qt::DisplayRole || role == Qt::EditRole) return l.cells[size_t(index.column())];
  if (role == Qt::CheckStateRole && index.column() == 1 && checkColumn_)
    return l.checked ? Qt::Checked : Qt::Unchecked;
  return {};
}

QVariant WPListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 8)
    return QString::fromLatin1(kHeadings[section]);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// The check box shows the waypoint's shown flag; Hide and Show change it, a click does not.
Qt::ItemFlags WPListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
