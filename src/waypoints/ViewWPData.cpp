/*
 * Shows the waypoint table and the style table as they are stored, each in its own window parented
 * to the chart window, freed on close and made again by instance(). RawTableModel holds a copy of
 * a table's rows and shows each cell as text under blank headings; the waypoint window fills it,
 * and its four boundary fields, on creation and on each Refresh. The style window turns the style
 * table into one text of quoted cells, keeps that text as built, and shows it with line feeds in a
 * read-only-looking edit field.
 */
#include "waypoints/ViewWPData.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "canvas/CanvasHost.h"
#include "platform/Commands.h"
#include "state/Global_vars.h"

// A copy of a table's cells, shown as they are, with empty headings.
class RawTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The rows are taken by value, so the model keeps its own copy. Later changes to the table show
  // only after another Reset. The begin/end pair makes attached views drop their cached rows and
  // columns.
  void Reset(QList<QStringList> rows, int columns) {
    beginResetModel();
    rows_ = std::move(rows);
    columns_ = columns;
    endResetModel();
  }
  // A flat table: no index has children.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  // The column count comes from the table, not from the rows, so short rows still span every
  // column.
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole || !i.isValid()) return {};
    return Cell(i.row(), i.column());
  }
  // Headings in every section and orientation are empty strings.
  QVariant headerData(int, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }
  QString Cell(int r, int c) const {
    // A cell past a row's end reads as empty. With 36 columns, a row of 30 cells shows blanks in
    // columns 30 to 35.
    if (r < 0 || r >= int(rows_.size()) || c < 0 || c >= rows_[size_t(r)].size()) return {};
    return rows_[size_t(r)][c];
  }

 private:
  QList<QStringList> rows_;
  // 36 is the count until the first Reset sets the table's own count.
  int columns_ = 36;
};

namespace {
// Cleared by QPointer when a window is deleted on close, so instance() then builds a new one.
QPointer<ViewWPData> g_data;
QPointer<ViewWPStyles> g_styles;

// A document window with close and minimise buttons and no zoom button.
constexpr Qt::WindowFlags kDocumentWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
}  // namespace

// ---- waypoint table ------------------------------------------------------------------------

ViewWPData& ViewWPData::instance() {
  if (!g_data) g_data = new ViewWPData;
  return *g_data;
}
ViewWPData* ViewWPData::existing() { return g_data.data(); }

ViewWPData::ViewWPData() : GuardedWidget(CanvasHost::ExistingWindow(), kDocumentWindow) {
  setObjectName(QStringLiteral("ViewWPData"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Raw waypoint Data"));
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);

  model_ = new RawTableModel(this);
  ListBox1 = new QTableView(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setModel(model_);
  ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->verticalHeader()->hide();
  ListBox1->verticalHeader()->setDefaultSectionSize(18);
  // 36 columns of one width across the list; the pilot may widen one to read it.
  ListBox1->horizontalHeader()->setDefaultSectionSize((1059 - 2) / 36);
  // Integer division gives (1059 − 2) / 36 = 29 pixels a column, 1044 in all. A section can be
  // narrowed down to 8.
  ListBox1->horizontalHeader()->setMinimumSectionSize(8);

  // The caption's first character (code 18) draws as an empty box in today's fonts.
  PushButton1 = new QPushButton(QStringLiteral("Refresh"), this);
  PushButton1->setObjectName(QStringLiteral("PushButton1"));
  Commands::On(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

  const auto field = [this](const char* name) {
    auto* f = new QLineEdit(this);
    f->setObjectName(QString::fromLatin1(name));
    return f;
  };
  north = field("north");
  south = field("south");
  west = field("west");
  east = field("east");

  // 1090 by 474 is the size at which OnResize's offsets dw and dh are zero, so the controls get
  // their designed places.
  resize(1090, 474);
  PushButton1_Action();  // filled when made
}

// Controls follow the window: the list on all sides, the button right and bottom, the
// fields the bottom edge.
void ViewWPData::OnResize(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // dw and dh are how far the window is from its designed size. At 1190 by 574 the list becomes
  // 1159 by 505 and the button moves to (1084, 533). At the 64 by 64 minimum the list's height 405
  // − 410 clamps to 0.
  const int dw = width() - 1090, dh = height() - 474;
  ListBox1->setGeometry(11, 15, std::max(0, 1059 + dw), std::max(0, 405 + dh));
  PushButton1->setGeometry(984 + dw, 433 + dh, 80, 20);
  north->setGeometry(355, 424 + dh, 155, 22);
  south->setGeometry(355, 451 + dh, 155, 22);
  west->setGeometry(208, 440 + dh, 135, 22);
  east->setGeometry(518, 435 + dh, 175, 22);
}

void ViewWPData::PushButton1_Action() {
  using namespace Global_vars;
  // The model copies the rows here; the fields show the chart's four bounds through DMS.
  model_->Reset(Waypoints.rows, Waypoints.columns);
  north->setText(DMS(Map_Boundary_North));
  south->setText(DMS(Map_Boundary_South));
  west->setText(DMS(Map_Boundary_West));
  east->setText(DMS(Map_Boundary_East));
}

// Both read the copy made at the last Refresh, not the live table.
int ViewWPData::RowCount() const { return model_->rowCount(); }
QString ViewWPData::CellText(int row, int column) const { return model_->Cell(row, column); }

// ---- style table ---------------------------------------------------------------------------

ViewWPStyles& ViewWPStyles::instance() {
  if (!g_styles) g_styles = new ViewWPStyles;
  return *g_styles;
}
ViewWPStyles* ViewWPStyles::existing() { return g_styles.data(); }

ViewWPStyles::ViewWPStyles() : GuardedWidget(CanvasHost::ExistingWindow(), kDocumentWindow) {
  setObjectName(QStringLiteral("ViewWPStyles"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Raw WPStyle data"));
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  EditField1 = new QPlainTextEdit(this);
  EditField1->setObjectName(QStringLiteral("EditField1"));
  EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EditField1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Fill();
  resize(952, 347);
}

void ViewWPStyles::Fill() {
  // text_ keeps the carriage returns, as StyleText builds it.
  text_ = StyleText();
  // The edit field breaks lines at line feeds only.
  QString shown = text_;
  shown.replace(QChar(13), QChar(10));
  EditField1->setPlainText(shown);
}

void ViewWPStyles::OnResize(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The designed size is 952 by 347, at which the field is 919 by 288 at (13, 8); both dimensions
  // shrink no further than zero.
  EditField1->setGeometry(13, 8, std::max(0, 919 + width() - 952), std::max(0, 288 + height() - 347));
}

// Every row gives exactly t.columns quoted cells, so columns past a short row's end come out as
// "". With three columns, the row {a, b} gives "a","b","" and a carriage return. An empty table
// gives an empty string.
QString ViewWPStyles::StyleText() {
  const TextTable& t = Global_vars::WPStyle;
  QString s;
  for (const QStringList& row : t.rows) {
    for (int c = 0; c < t.columns; ++c) {
      s += QLatin1Char('"') + (c < row.size() ? row[c] : QString()) + QLatin1Char('"');
      if (c < t.columns - 1) s += QLatin1Char(',');
    }
    s += QChar(13);
  }
  return s;
}
