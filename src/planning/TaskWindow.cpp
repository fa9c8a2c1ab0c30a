/*
 * Builds and runs the Task Summary palette as one instance held in a weak pointer: instance()
 * creates it under the canvas window and fills it, and existing() only looks it up. CreateControls
 * places the Summary and Analysis sections at fixed pixel positions. The two disclosure triangles
 * drive setup_task_window, which moves the Analysis section and sets the window height.
 * update_tasklist takes the list, totals and task model from TaskAnalysis::Summarise over the
 * global turnpoint table and keeps the task in task_. The badge methods wrap TaskAnalysis calls
 * and leave their verdict in pass, BadgeNumber and the text fields that the pass box and results
 * field show.
 */
#include "planning/TaskWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "canvas/CanvasHost.h"
#include "platform/Commands.h"
#include "platform/PaletteFont.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {
// A QPointer becomes null by itself once the window is destroyed, so instance() can tell a closed
// and deleted palette from a live one.
QPointer<TaskWindow> g_task;

// Task list cells: a solid line under each row, a dotted one between columns.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The default painting goes first so the grid lines land on top of the cell's background and
    // selection highlight.
    QStyledItemDelegate::paint(p, option, index);
    const QRect r = option.rect;
    // save and restore keep the grey pens from leaking into whatever the view paints after this
    // cell.
    p->save();
    p->setPen(QPen(QColor(200, 200, 200), 1, Qt::SolidLine));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    p->drawLine(r.topRight(), r.bottomRight());
    p->restore();
  }
};

// The list's columns: 25 px, a quarter of the width, the rest shared 1.6 : 1.6 : 1 : 1 : 1.
void SizeColumns(QTableWidget* list) {
  // The viewport width excludes the frame and any vertical scroll bar, so the columns fill only
  // the visible area. For example, w = 400 gives 25 and 100, then rest = 275: 70 for each of the
  // two 1.6 shares and 44 for each of the three 1 shares. Dropping fractions leaves the total a
  // few pixels short of w.
  const int w = list->viewport()->width();
  const double rest = w - 25 - w * 0.25;
  const double share[5] = {1.6, 1.6, 1, 1, 1};
  list->setColumnWidth(0, 25);
  list->setColumnWidth(1, int(w * 0.25));
  // 6.2 is the sum of the five shares, so each column gets its fraction of the remaining width.
  for (int c = 0; c < 5; ++c) list->setColumnWidth(c + 2, int(rest * share[c] / 6.2));
}

// Sizes the columns again whenever the list's visible width changes (the scroll bar
// comes and goes with the number of points).
class ColumnSizer : public Commands::Guarded<QObject> {
 public:
  explicit ColumnSizer(QTableWidget* list) : Guarded(list), list_(list) { list->viewport()->installEventFilter(this); }
  // Watching only Resize covers both window resizes and the scroll bar appearing or vanishing,
  // because both change the viewport's width.
  bool OnEventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) SizeColumns(list_);
    // Returning false lets the viewport handle the resize itself as well; the filter only reacts
    // to it.
    return false;
  }

 private:
  QTableWidget* list_;
};
}  // namespace

TaskWindow& TaskWindow::instance() {
  if (!g_task) {
    // Open() lays out the sections and fills the list but does not show the window, so callers
    // decide when it appears.
    g_task = new TaskWindow(CanvasHost::ExistingWindow());
    g_task->Open();
  }
  return *g_task;
}

TaskWindow* TaskWindow::existing() { return g_task.data(); }

// A palette with a close button and neither minimize nor maximize.
TaskWindow::TaskWindow(QWidget* parent)
    : GuardedWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TaskWindow"));
  // Closing deletes the window, and with it every control and the analysis state.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Task Summary"));
  // A provisional height; Open() then sets the real one from the triangles through
  // setup_task_window.
  setFixedSize(kWidth, kHeightBoth);
  CreateControls();
}

TaskWindow::~TaskWindow() {
  // A window replaced as the instance must not clear the pointer to its successor.
  if (g_task == this) g_task = nullptr;
}

void TaskWindow::CreateControls() {
  auto triangle = [this](const char* name, int top) {
    auto* t = new QToolButton(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setCheckable(true);
    t->setAutoRaise(true);
    t->setArrowType(Qt::RightArrow);
    t->setGeometry(5, top, 18, 18);
    return t;
  };
  auto label = [](QWidget* parent, const char* name, const QString& text, QRect r, bool bold,
                  Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setFont(PaletteFont(11, bold));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
  };
  auto group = [this](const char* name, QRect r) {
    auto* g = new QGroupBox(this);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(r);
    return g;
  };

  sum_tri = triangle("sum_tri", -1);
  StaticText7 = new QLabel(QStringLiteral("Summary"), this);
  StaticText7->setObjectName(QStringLiteral("StaticText7"));
  StaticText7->setGeometry(22, 0, 71, 16);

  // The Summary section; child positions are relative to the group at (8, 24).
  SumGroup = group("SumGroup", QRect(8, 24, 428, 133));
  const Qt::Alignment right = Qt::AlignRight, left = Qt::AlignLeft;
  label(SumGroup, "StaticText1", QStringLiteral("Total number of Turnpoints:"), {9, 8, 144, 17}, false, right);
  // The figures get a little more room than their captions' gaps, so "1234.5 nm" shows whole.
  tp = label(SumGroup, "tp", QString(), {159, 8, 55, 17}, true, left);
  label(SumGroup, "StaticText3", QStringLiteral("Total Estimated duration:"), {216, 8, 144, 17}, false, right);
  ED = label(SumGroup, "ED", QString(), {366, 8, 58, 17}, true, left);
  label(SumGroup, "StaticText2", QStringLiteral("Total Task Distance:"), {9, 25, 144, 17}, false, right);
  TD = label(SumGroup, "TD", QString(), {159, 25, 55, 17}, true, left);
  label(SumGroup, "StaticText4", QStringLiteral("Average Speed:"), {216, 25, 144, 17}, false, right);
  SPD = label(SumGroup, "SPD", QString(), {366, 25, 58, 17}, true, left);

  Tasklist = new QTableWidget(0, 7, SumGroup);
  Tasklist->setObjectName(QStringLiteral("Tasklist"));
  // The 78 px height less the 16 px header leaves room for about four 15 px rows before the
  // vertical scroll bar appears.
  Tasklist->setGeometry(7, 48, 415, 78);
  Tasklist->setFont(PaletteFont());
  Tasklist->setHorizontalHeaderLabels({QStringLiteral("leg"), QStringLiteral("Name"), QStringLiteral("Lat."),
                                       QStringLiteral("Long. "), QStringLiteral("Alt:ft"), QStringLiteral("Dist:nm"),
                                       QStringLiteral("Dur:min")});
  Tasklist->horizontalHeader()->setFont(PaletteFont());
  Tasklist->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Tasklist->horizontalHeader()->setMinimumSectionSize(10);
  Tasklist->horizontalHeader()->setFixedHeight(16);
  Tasklist->verticalHeader()->hide();
  Tasklist->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Tasklist->verticalHeader()->setDefaultSectionSize(15);
  Tasklist->setSelectionMode(QAbstractItemView::SingleSelection);
  Tasklist->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The cells are display only; update_tasklist replaces them all on each refresh.
  Tasklist->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tasklist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tasklist->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Tasklist->setShowGrid(false);
  Tasklist->setWordWrap(false);
  Tasklist->setItemDelegate(new GridDelegate(Tasklist));
  new ColumnSizer(Tasklist);
  // Sizes the columns once now, since the filter only reacts to later resizes.
  SizeColumns(Tasklist);

  Separator1 = new QFrame(this);
  Separator1->setObjectName(QStringLiteral("Separator1"));
  Separator1->setFrameShape(QFrame::HLine);
  Separator1->setFrameShadow(QFrame::Sunken);
  Separator1->setGeometry(0, 169, kWidth, 3);

  sis_tri = triangle("sis_tri", 169);
  StaticText8 = new QLabel(QStringLiteral("Analysis"), this);
  StaticText8->setObjectName(QStringLiteral("StaticText8"));
  StaticText8->setGeometry(22, 171, 71, 16);

  // The Analysis section; child positions are relative to the group at (7, 194).
  SisGroup = group("SisGroup", QRect(7, 194, 428, 224));
  // Reaches a little further left than its designed 179 px, so the whole prompt shows.
  label(SisGroup, "StaticText5", QStringLiteral("Select FAI Distance Task for analysis"), {2, 9, 187, 17}, false,
        right);
  SelectedTask = new QComboBox(SisGroup);
  SelectedTask->setObjectName(QStringLiteral("SelectedTask"));
  SelectedTask->setGeometry(196, 9, 215, 20);
  SelectedTask->setFont(PaletteFont());
  SelectedTask->addItems({QStringLiteral("Best Possible"), QStringLiteral("All Possible"),
                          QStringLiteral("Silver Distance"), QStringLiteral("Gold Distance"),
                          QStringLiteral("Diamond Distance"), QStringLiteral("Diamond Goal"),
                          QStringLiteral("750 km Diplome"), QStringLiteral("1000 km Diplome")});
  // Index 0 is Best Possible and 1 is All Possible. Indexes 2 to 7 map to badge numbers 1 to 6 in
  // AnalyseSelectedBadge, so "750 km Diplome" at index 6 is badge 5.
  SelectedTask->setCurrentIndex(0);

  // The PASS/FAIL box: a filled rectangle with a 2-pixel black border and its word.
  auto* box = new QFrame(SisGroup);
  box->setObjectName(QStringLiteral("passbox"));
  box->setGeometry(16, 38, 79, 21);
  box->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The 2 px border takes the WindowText colour set below; autoFillBackground lets ShowPassBox
  // fill the box with the Window colour.
  box->setLineWidth(2);
  box->setAutoFillBackground(true);
  QPalette boxPalette = box->palette();
  boxPalette.setColor(QPalette::WindowText, Qt::black);
  box->setPalette(boxPalette);
  // Hidden until ShowPassBox gives a verdict; All Possible hides it again.
  box->hide();
  passbox = box;
  PassText = new QLabel(QStringLiteral("PASS"), passbox);
  PassText->setObjectName(QStringLiteral("PassText"));
  PassText->setGeometry(2, 2, 75, 17);
  PassText->setAlignment(Qt::AlignCenter);
  QFont passFont = PassText->font();
  passFont.setBold(true);
  passFont.setItalic(true);
  PassText->setFont(passFont);

  resultsfield = new QTextEdit(SisGroup);
  resultsfield->setObjectName(QStringLiteral("resultsfield"));
  resultsfield->setGeometry(16, 69, 395, 149);
  resultsfield->setReadOnly(true);
  resultsfield->setFont(PaletteFont());
  resultsfield->setFocusPolicy(Qt::NoFocus);
  resultsfield->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette text = resultsfield->palette();
  text.setColor(QPalette::Base, Qt::white);
  text.setColor(QPalette::Text, Qt::black);
  resultsfield->setPalette(text);

  // Designed state: Summary open, Analysis closed.
  sum_tri->setChecked(true);
  SisGroup->hide();
  // The signals are wired only after setChecked(true), so building the window does not run
  // sum_tri_Action before the window is fully built.
  Commands::On(sum_tri, &QToolButton::toggled, this, [this] { sum_tri_Action(); });
  Commands::On(sis_tri, &QToolButton::toggled, this, [this] { sis_tri_Action(); });
  Commands::On(SelectedTask, &QComboBox::currentIndexChanged, this, [this] { SelectedTask_Change(); });
}

void TaskWindow::move(int left, int top) {
  // QWidget::move is not virtual, so this hides it: moves made through a TaskWindow pointer reach
  // Moved() and land in the global position.
  QWidget::move(left, top);
  Moved();
}

// ---- layout ------------------------------------------------------------------------------

void TaskWindow::setup_task_window() {
  const bool summary = sum_tri->isChecked(), analysis = sis_tri->isChecked();
  sum_tri->setArrowType(summary ? Qt::DownArrow : Qt::RightArrow);
  sis_tri->setArrowType(analysis ? Qt::DownArrow : Qt::RightArrow);
  // The Analysis header sits below the Summary group at 169 when Summary is open, or right under
  // the Summary header at 16. For example, both sections open gives a separator at 169, SisGroup
  // at 194 and height 439; Analysis alone gives SisGroup at 41 and height 292.
  const int separatorTop = summary ? 169 : 16;
  const int height = summary ? (analysis ? kHeightBoth : kHeightSummary) : (analysis ? kHeightAnalysis : kHeightClosed);
  SumGroup->setVisible(summary);
  SisGroup->setVisible(analysis);
  Separator1->move(0, separatorTop);
  sis_tri->move(5, separatorTop);
  StaticText8->move(22, separatorTop + 2);
  if (summary || analysis) SisGroup->move(7, separatorTop + 25);
  // Only the height changes; the window keeps its top and left.
  setFixedSize(kWidth, height);
}

// ---- list and totals ------------------------------------------------------------------------

void TaskWindow::update_tasklist() {
  const TaskAnalysis::Summary s = TaskAnalysis::Summarise(G::turnpoints);
  task_ = s.task;
  distance = s.task.distance;

  // Dropping every row first means no item from the previous task survives into the new list.
  Tasklist->setRowCount(0);
  Tasklist->setRowCount(int(s.rows.size()));
  for (int r = 0; r < int(s.rows.size()); ++r)
    for (int c = 0; c < 7; ++c) Tasklist->setItem(r, c, new QTableWidgetItem(s.rows[size_t(r)].value(c)));

  // Publishes the turnpoint count to shared global state; per TaskAnalysis, -2 means no points and
  // -1 means one.
  G::TPCount = s.tpCount;
  tp->setText(s.tp);
  TD->setText(s.TD);
  ED->setText(s.ED);
  SPD->setText(s.SPD);

  // The section is open even while the window is hidden.
  if (!SisGroup->isHidden()) AnalyseSelectedBadge();
}

// ---- course and badges --------------------------------------------------------------------------

int TaskWindow::CourseType() {
  const TaskAnalysis::Course c = TaskAnalysis::CourseType(task_);
  // Keeps the description for the window; the return value is the kind code from 0 to 5.
  CourseDescript = c.description;
  return c.kind;
}

bool TaskWindow::SameTP(int a, int b) const { return TaskAnalysis::SameTP(task_, a, b); }

double TaskWindow::LegDistance(int a, int b) const { return TaskAnalysis::LegDistance(task_, a, b); }

QString TaskWindow::BadgeName(int n) const { return TaskAnalysis::BadgeName(n); }

bool TaskWindow::BadgeAnalysis(int badgeNumber) {
  const TaskAnalysis::Analysis a = TaskAnalysis::BadgeAnalysis(task_, badgeNumber);
  // LossOfHeight and PenaltyImpact read BadgeNumber and pass, so they give meaningful results only
  // after this method has run for the badge in question.
  CourseDescript = a.course.description;
  BadgeNumber = badgeNumber;
  BadgeExplaination = a.explanation;
  pass = a.pass;
  return pass;
}

QString TaskWindow::OnePercentRelease() {
  const TaskAnalysis::Verdict v = TaskAnalysis::OnePercentRelease(task_);
  pass = v.pass;
  return v.text;
}

QString TaskWindow::LossOfHeight(double d, int r) {
  const TaskAnalysis::Verdict v = TaskAnalysis::LossOfHeight(task_, BadgeNumber, d, r);
  pass = v.pass;
  return v.text;
}

QString TaskWindow::PenaltyImpact(double penaltyGround, double penalty1500) {
  // The current pass goes in as the verdict before penalties, and the result replaces it.
  const TaskAnalysis::Verdict v = TaskAnalysis::PenaltyImpact(task_, BadgeNumber, penaltyGround, penalty1500, pass);
  pass = v.pass;
  return v.text;
}

void TaskWindow::ShowPassBox() {
  passbox->show();
  QPalette p = passbox->palette();
  // The colour and the word follow whatever pass holds, so pass must be set before this call.
  p.setColor(QPalette::Window, pass ? QColor(50, 255, 50) : QColor(255, 50, 50));
  passbox->setPalette(p);
  PassText->setText(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
}

void TaskWindow::AnalyseSelectedBadge() {
  resultsfield->clear();
  const int i = SelectedTask->currentIndex();
  // TopBadgeNumber starts the search at the 1000 km Diplome (6) or at a larger Diplome the
  // distance reaches; searching downwards finds the highest badge first.
  const int top = TaskAnalysis::TopBadgeNumber(distance);
  if (i == 0) {
    for (int n = top; n >= 0; --n) {
      // The first passing badge in the downward search is shown with its explanation, and the
      // search stops there.
      pass = BadgeAnalysis(n);
      if (pass) {
        ShowPassBox();
        resultsfield->setPlainText(BadgeExplaination);
        return;
      }
    }
    // Nothing passes: the box says so rather than keeping an earlier verdict.
    ShowPassBox();
  } else if (i == 1) {
    // No single verdict applies to a list of badges, so the box is hidden. The text collects every
    // passing badge from highest to lowest and stays empty if none passes.
    passbox->hide();
    QString text;
    for (int n = top; n >= 0; --n)
      if ((pass = BadgeAnalysis(n))) text += QStringLiteral("Passed: ") + BadgeName(n) + QStringLiteral("\n");
    resultsfield->setPlainText(text);
  } else if (i >= 2 && i <= 7) {
    // Index 2 "Silver Distance" becomes badge 1, and so on up to index 7, the 1000 km Diplome as
    // badge 6.
    pass = BadgeAnalysis(i - 1);
    ShowPassBox();
    resultsfield->setPlainText(BadgeExplaination);
  }
}

// ---- events ---------------------------------------------------------------------------------------

void TaskWindow::Open() {
  // The layout comes first so that update_tasklist sees whether the Analysis section is open.
  setup_task_window();
  update_tasklist();
}

// Each time the palette becomes active it rebuilds from the turnpoint table, picking up edits made
// elsewhere.
void TaskWindow::Activate() { update_tasklist(); }

void TaskWindow::Close() {}

void TaskWindow::Moved() {
  G::TWTop = y();
  G::TWLeft = x();
}

// Opening or closing a section can change whether update_tasklist runs the analysis, so both steps
// follow each toggle.
void TaskWindow::sum_tri_Action() {
  setup_task_window();
  update_tasklist();
}

void TaskWindow::sis_tri_Action() {
  setup_task_window();
  update_tasklist();
}

void TaskWindow::SelectedTask_Change() { AnalyseSelectedBadge(); }

void TaskWindow::OnChange(QEvent* e) {
  QWidget::changeEvent(e);
  // ActivationChange arrives on both gaining and losing focus; only gaining it refreshes.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
}

void TaskWindow::OnMove(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Only a top-level window's x() and y() are screen positions worth storing.
  if (isWindow()) Moved();
}

void TaskWindow::OnClose(QCloseEvent* e) {
  Close();
  // Accepting lets the close go ahead, and WA_DeleteOnClose then deletes the window later.
  // Clearing g_task now keeps instance() from handing out the window during that gap.
  e->accept();
  // Reaching the window after it closed builds a new one in its designed state.
  if (g_task == this) g_task = nullptr;
}
