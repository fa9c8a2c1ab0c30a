#pragma once
// Plain windows that show the waypoint table and the style table cell by cell, as stored.
#include <QWidget>
#include "platform/Commands.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RawTableModel;

// Every waypoint row with its 36 cells, and the chart's coverage; filled when made and at
// each Refresh.
class ViewWPData : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static ViewWPData& instance();  // creates it when closed
  static ViewWPData* existing();  // never creates it

  QTableView* ListBox1 = nullptr;
  QPushButton* PushButton1 = nullptr;
  QLineEdit* north = nullptr;
  QLineEdit* south = nullptr;
  QLineEdit* west = nullptr;
  QLineEdit* east = nullptr;

  void PushButton1_Action();
  int RowCount() const;
  QString CellText(int row, int column) const;

 protected:
  void OnResize(QResizeEvent* e) override;

 private:
  ViewWPData();
  RawTableModel* model_ = nullptr;
};

// Every style row as a line of quoted cells, built when the window is made and again when
// another plan takes the place of the one shown.
class ViewWPStyles : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static ViewWPStyles& instance();  // creates it when closed
  static ViewWPStyles* existing();  // never creates it

  QPlainTextEdit* EditField1 = nullptr;
  const QString& Text() const { return text_; }  // as built: a carriage return ends each row
  void Fill();  // the text of the style table as it is now

  // The text of the style table: "cell","cell",... with a carriage return after each row.
  static QString StyleText();

 protected:
  void OnResize(QResizeEvent* e) override;

 private:
  ViewWPStyles();
  QString text_;
};
