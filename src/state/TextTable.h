#pragma once
// A growable table of text cells with a fixed column count; an empty table keeps
// its columns. Every plan table (turnpoints, waypoints, styles) is one of these.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

struct TextTable {
  explicit TextTable(int columns = 0) : columns(columns) {}

  int columns;
  // Shared, as Qt's containers are, until written: every command keeps the plan's tables at its
  // start (state/PlanKept.h), which costs nothing until it writes one. A row read through a
  // table that is not const (rows[i], a loop over rows) is a write of the whole list: reading
  // code takes the table const (Cell, at, std::as_const).
  QList<QStringList> rows;

  int LastIndex() const { return int(rows.size()) - 1; }
  int RowCount() const { return int(rows.size()); }
  bool Empty() const { return rows.empty(); }
  void Clear() { rows.clear(); }

  // Grows or cuts to n rows; new rows hold empty cells.
  void Resize(int n) {
    if (n < 0) n = 0;
    while (int(rows.size()) > n) rows.pop_back();
    while (int(rows.size()) < n) rows.push_back(BlankRow());
  }
  // Made at its size: a row grown a cell at a time would hold room for more cells all its life.
  // Reserved, then filled: a list made at its size in one step writes into memory that could not
  // be had rather than throwing.
  QStringList BlankRow() const {
    QStringList r;
    r.reserve(columns);
    for (int c = 0; c < columns; ++c) r << QString();
    return r;
  }
  // Appends a row, padded or cut to the column count; returns its index.
  int Append(QStringList r) {
    while (r.size() < columns) r << QString();
    while (r.size() > columns) r.removeLast();
    rows.push_back(std::move(r));
    return LastIndex();
  }
  void RemoveRow(int r) {
    if (r >= 0 && r < RowCount()) rows.erase(rows.begin() + r);
  }

  // Cell access that never reaches outside the table: a read out of range is empty,
  // a write out of range is dropped.
  QString Cell(int r, int c) const {
    if (r < 0 || r >= RowCount() || c < 0 || c >= columns) return QString();
    return rows[size_t(r)][c];
  }
  void SetCell(int r, int c, const QString& v) {
    if (r < 0 || r >= RowCount() || c < 0 || c >= columns) return;
    // A value stored again leaves the row as it was, shared with whoever holds it (the lines of
    // the plan made before), so that it is not taken for a change.
    if (std::as_const(rows)[r].at(c) == v) return;
    rows[size_t(r)][c] = v;
  }
};
