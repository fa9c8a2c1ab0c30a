#pragma once
// The small controls of the waypoint editor that Qt has no ready form of: a painted box with
// mouse handlers (status box, preview frame, preview) and the list's table model.
#include <QAbstractTableModel>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>
#include "platform/Commands.h"

class WPPaintBox : public Commands::GuardedWidget<QWidget> {
 public:
  explicit WPPaintBox(QWidget* parent) : GuardedWidget(parent) {}
  std::function<void(class QPainter&)> paint;
  std::function<bool(int, int)> mouseDown;  // true: drags and the release follow
  std::function<void(int, int)> mouseDrag;
  std::function<void(int, int)> mouseUp;

 protected:
  void OnPaint(class QPaintEvent*) override;
  void OnMousePress(class QMouseEvent* e) override;
  void OnMouseMove(class QMouseEvent* e) override;
  void OnMouseRelease(class QMouseEvent* e) override;

 private:
  bool tracking_ = false;
};

// The waypoint list's lines: eight text cells each and the check box of column 1.
class WPListModel : public QAbstractTableModel {
 public:
  struct Line {
    std::array<QString, 8> cells;
    bool checked = false;
  };
  using QAbstractTableModel::QAbstractTableModel;

  void SetLines(std::vector<Line> lines);
  void SetCell(int row, int column, const QString& text);
  void SetChecked(int row, bool checked);
  void SetChecked(const std::vector<int>& rows, bool checked);  // one change notice for all
  void RemoveLine(int row);
  const Line& LineAt(int row) const { return lines_[size_t(row)]; }
  void SetCheckColumn(bool on) { checkColumn_ = on; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<Line> lines_;
  bool checkColumn_ = false;
};
