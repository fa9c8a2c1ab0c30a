// The waypoint editor window: its controls, their places, and expanding and collapsing the form.
#include "waypoints/WPEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

#include "canvas/CanvasHost.h"
#include "platform/Commands.h"
#include "waypoints/WPEditorLayout.h"
#include "waypoints/WPEditorWidgets.h"

namespace G = Global_vars;
namespace L = WPEditorLayout;

namespace {
// Set by instance(), and cleared by the destructor and by OnClose as well as by QPointer itself.
QPointer<WPEditor> g_wpeditor;

// The form's controls are laid out in window coordinates; inside the form they sit relative
// to its top-left corner.
constexpr int kFormLeft = 12;
// A control placed at window point (90, 204) sits at (78, 10) inside the form.
constexpr int kFormTop = 194;

// The list sorts numbers as numbers and coordinates as angles, the rest as text.
class WPListSort : public QSortFilterProxyModel {
 public:
  WPListSort(WPEditor* editor, QObject* parent) : QSortFilterProxyModel(parent), editor_(editor) {}

 protected:
  // The proxy passes source-model indexes, so the editor compares its own rows. When it declines
  // the column, the default text or number comparison decides.
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
    int result = 0;
    if (editor_->WPList_CompareRows(a.row(), b.row(), a.column(), result)) return result < 0;
    return QSortFilterProxyModel::lessThan(a, b);
  }

 private:
  WPEditor* editor_;
};
}  // namespace

// A new editor is shown only if it was open before; otherwise Open leaves it hidden at its saved
// place.
WPEditor& WPEditor::instance() {
  if (!g_wpeditor) {
    g_wpeditor = new WPEditor;
    if (G::WP_was_open) g_wpeditor->show();
  }
  return *g_wpeditor;
}
WPEditor* WPEditor::existing() { return g_wpeditor.data(); }

// Close and minimise only: a zoom button would stretch the palette over the main window's menus.
WPEditor::WPEditor()
    : GuardedWidget(CanvasHost::ExistingWindow(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
  setObjectName(QStringLiteral("WPEditor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("WayPoint Editor"));
  QFont small = QApplication::font();
  // The smaller font becomes the editor's default, so every child made after this takes it unless
  // given another.
  small.setPixelSize(11);  // the palette's 10 pt, in screen pixels
  setFont(small);
  setMinimumSize(600, 100);
  setMaximumSize(600, 32000);
  resize(600, 587);
  CreateControls();
  CreateForm();
  ConnectControls();
  Open();
}

// Clears the global only when it still points here, so a newer editor is never forgotten.
WPEditor::~WPEditor() {
  if (g_wpeditor == this) g_wpeditor = nullptr;
}

void WPEditor::CreateControls() {
  auto bevel = [this](QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(l, t, w, h);
    // No focus, so clicking a toolbar button leaves the keyboard in the field being typed.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  HideButton = bevel(this, "HideButton", "Hide", 0, 0, 60, 18);
  ShowButton = bevel(this, "ShowButton", "Show", 61, 0, 60, 18);
  AddButton = bevel(this, "AddButton", "Add", 122, 0, 60, 18);
  DeleteButton = bevel(this, "DeleteButton", "Delete", 183, 0, 60, 18);
  Rectangle2 = new WPPaintBox(this);
  Rectangle2->setObjectName(QStringLiteral("Rectangle2"));
  Rectangle2->setGeometry(244, 0, 344, 18);
  // Grey on the bottom and right, dark on the top and left: a sunken frame around the status line.
  // The widget is captured rather than the editor.
  Rectangle2->paint = [w = Rectangle2](QPainter& g) {
    const QRect r = w->rect();
    g.fillRect(r, Qt::white);
    g.setPen(QColor(151, 151, 151));
    g.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    g.drawLine(r.right(), r.top(), r.right(), r.bottom());
    g.setPen(QColor(75, 75, 75));
    g.drawLine(r.left(), r.top(), r.right(), r.top());
    g.drawLine(r.left(), r.top(), r.left(), r.bottom());
  };
  WPStatus = new QLabel(Rectangle2);
  WPStatus->setObjectName(QStringLiteral("WPStatus"));
  // The label sits in Rectangle2's coordinates, at window x 255, which is 11 inside the box.
  WPStatus->setGeometry(255 - 244, 0, 325, 18);
  WPStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  BevelButton5 = bevel(this, "BevelButton5", "Select All", 0, 19, 60, 18);
  EditButton = bevel(this, "EditButton", "Edit", 61, 19, 60, 18);
  BevelButton6 = bevel(this, "BevelButton6", "Delete Off-map Points", 122, 19, 121, 18);
  StaticText23 = new QLabel(QStringLiteral("Select WP Style:"), this);
  StaticText23->setObjectName(QStringLiteral("StaticText23"));
  StaticText23->setGeometry(245, 17, 105, 20);  // wide enough for its text at this size
  StaticText23->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MultiStylePop = new QComboBox(this);
  MultiStylePop->setObjectName(QStringLiteral("MultiStylePop"));
  MultiStylePop->setGeometry(356, 19, 232, 18);
  // The first entry stands for no style.
  MultiStylePop->addItem(QStringLiteral("No Style Selected"));

  model_ = new WPListModel(this);
  sorter_ = new WPListSort(this, this);
  sorter_->setSourceModel(model_);
  WPList = new QTableView(this);
  WPList->setObjectName(QStringLiteral("WPList"));
  // The 128-pixel height lasts only until Setup_WPWindow or PlaceByHeight sets the list's height.
  WPList->setGeometry(0, L::kListTop, 600, 128);
  WPList->setModel(sorter_);
  WPList->setSelectionBehavior(QAbstractItemView::SelectRows);
  WPList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  WPList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WPList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  WPList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  WPList->setShowGrid(true);
  WPList->setWordWrap(false);
  WPList->verticalHeader()->hide();
  WPList->verticalHeader()->setDefaultSectionSize(17);
  WPList->horizontalHeader()->setHighlightSections(false);
  WPList->horizontalHeader()->setSectionsMovable(false);
  WPList->setSortingEnabled(true);
  // Index −1 sorts by no column, so the rows start in model order until a heading is clicked.
  WPList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Zero marks the columns given no width. Column 1 stretches over what the others' 420 pixels
  // leave, and column 5 is hidden.
  const int widths[8] = {40, 0, 80, 80, 60, 0, 80, 80};
  for (int c = 0; c < 8; ++c)
    if (c != 1) WPList->setColumnWidth(c, widths[c]);
  WPList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  WPList->setColumnHidden(5, true);

  DataTriangle = new QToolButton(this);
  DataTriangle->setObjectName(QStringLiteral("DataTriangle"));
  DataTriangle->setGeometry(12, 169, 18, 18);
  DataTriangle->setCheckable(true);
  // Checked means the form is open, matching the down arrow.
  DataTriangle->setChecked(true);
  DataTriangle->setArrowType(Qt::DownArrow);
  DataTriangle->setAutoRaise(true);
  DataTriangle->setFocusPolicy(Qt::NoFocus);
  StaticText1 = new QLabel(QStringLiteral("Waypoint Editor"), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setGeometry(32, 169, 113, 20);
  // The caption uses the application font, not the editor's 11-pixel one.
  StaticText1->setFont(QApplication::font());
}

void WPEditor::CreateForm() {
  DataBox = new QGroupBox(this);
  DataBox->setObjectName(QStringLiteral("DataBox"));
  DataBox->setGeometry(kFormLeft, kFormTop, 576, L::kFormHeight);
  DataBox->setFont(QApplication::font());
  // The editor's 11-pixel font, given to each form control the helpers below make.
  QFont small = font();

  // Places are given in window coordinates, as the whole layout is.
  auto at = [](QWidget* w, int l, int t, int width, int height) {
    w->setGeometry(l - kFormLeft, t - kFormTop, width, height);
  };
  // A right-aligned caption grows left, keeping its right edge by the control. For example, a
  // caption needing 80 pixels at l 20 and w 65 moves to l 5 with w 80, still ending at 85. A
  // left-aligned one grows right.
  auto label = [&](const char* name, const char* text, int l, int t, int w, int h, bool right) {
    auto* c = new QLabel(QString::fromLatin1(text), DataBox);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(small);
    c->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // A caption wider than its place grows away from the control it names.
    const int need = c->fontMetrics().horizontalAdvance(c->text()) + 2;
    if (need > w) {
      if (right) l -= need - w;
      w = need;
    }
    at(c, l, t, w, h);
    return c;
  };
  auto place = [&](auto* c, const char* name, int l, int t, int w, int h) {
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(small);
    at(c, l, t, w, h);
    return c;
  };
  auto field = [&](const char* name, int l, int t, int w, int h) {
    return place(new QLineEdit(DataBox), name, l, t, w, h);
  };
  // "999": at most three digits typed; the size also takes a half point.
  auto masked = [&](const char* name, const QString& pattern, int l, int t, int w, int h) {
    return place(new MaskedLineEdit(pattern, DataBox), name, l, t, w, h);
  };
  // Zero to three digits; an empty field matches.
  const QString digits = QStringLiteral("[0-9]{0,3}");
  auto check = [&](const char* name, const char* text, int l, int t, int w, int h) {
    auto* c = new QCheckBox(QString::fromLatin1(text), DataBox);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(small);
    at(c, l, t, w, h);
    return c;
  };
  auto bevel = [&](const char* name, const char* text, int l, int t, int w, int h) {
    auto* b = new QPushButton(QString::fromLatin1(text), DataBox);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(small);
    b->setFocusPolicy(Qt::NoFocus);
    at(b, l, t, w, h);
    return b;
  };
  auto popup = [&](const char* name, int l, int t, int w, int h) {
    auto* c = new QComboBox(DataBox);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(small);
    at(c, l, t, w, h);
    return c;
  };

  StaticText3 = label("StaticText3", "Waypoint No.", 20, 204, 65, 18, true);
  WPCode = masked("WPCode", digits, 90, 204, 38, 18);
  StaticText8 = label("StaticText8", "Catagory", 261, 204, 64, 18, true);
  PopupWPType = popup("PopupWPType", 333, 204, 111, 15);
  StaticText9 = label("StaticText9", "RW Heading", 452, 204, 66, 18, true);
  RWHead = masked("RWHead", digits, 522, 204, 47, 18);
  StaticText4 = label("StaticText4", "Name", 20, 223, 65, 18, true);
  WPName = field("WPName", 90, 223, 154, 18);
  StaticText10 = label("StaticText10", "Length", 478, 223, 40, 18, true);
  RWLen = field("RWLen", 522, 223, 47, 18);
  StaticText5 = label("StaticText5", "Latitude", 20, 242, 65, 18, true);
  WPLat = field("WPLat", 90, 242, 154, 18);
  StaticText7 = label("StaticText7", "Elevation (ft)", 344, 242, 65, 18, true);
  WPElev = field("WPElev", 415, 242, 154, 18);
  StaticText6 = label("StaticText6", "Longitude", 20, 261, 65, 18, true);
  WPLong = field("WPLong", 90, 261, 154, 18);
  StaticText11 = label("StaticText11", "Airport Freq.", 336, 260, 73, 18, true);
  ARPTFreq = field("ARPTFreq", 415, 261, 154, 18);
  StaticText12 = label("StaticText12", "Description", 24, 280, 59, 18, true);
  descrip = field("descrip", 90, 280, 479, 18);
  StaticText2 = label("StaticText2", "Waypoint Style", 24, 311, 100, 20, false);
  // The section heading takes the application font rather than the small one.
  StaticText2->setFont(QApplication::font());
  Separator1 = new QFrame(DataBox);
  Separator1->setObjectName(QStringLiteral("Separator1"));
  Separator1->setFrameShape(QFrame::HLine);
  Separator1->setFrameShadow(QFrame::Sunken);
  at(Separator1, 125, 318, 444, 7);
  StaticText13 = label("StaticText13", "Display These items:", 24, 337, 108, 18, false);
  StaticText22 = label("StaticText22", "Select WP Style:", 157, 344, 100, 20, true);
  StylePop = popup("StylePop", 267, 346, 300, 18);
  StylePop->addItem(QStringLiteral("No Style Selected"));
  CCode = check("CCode", "Waypoint No.", 28, 361, 100, 18);
  CName = check("CName", "Name", 28, 378, 100, 18);
  CLat = check("CLat", "Coordinates", 28, 395, 100, 18);
  CElev = check("CElev", "Elevation (ft)", 28, 412, 100, 18);
  CFreq = check("CFreq", "Airport Freq.", 28, 429, 103, 18);
  CType = check("CType", "WP Type", 28, 446, 100, 18);
  CDescrip = check("CDescrip", "Description", 28, 463, 100, 18);

  // A black one-pixel border; the preview canvas below sits one pixel inside it, 400 by 115.
  Rectangle1 = new WPPaintBox(DataBox);
  Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
  at(Rectangle1, 167, 369, 402, 117);
  Rectangle1->paint = [w = Rectangle1](QPainter& g) {
    g.fillRect(w->rect(), Qt::white);
    g.setPen(Qt::black);
    g.drawRect(w->rect().adjusted(0, 0, -1, -1));
  };
  WPCanvas = new WPPaintBox(Rectangle1);
  WPCanvas->setObjectName(QStringLiteral("WPCanvas"));
  WPCanvas->setGeometry(168 - 167, 370 - 369, 400, 115);
  // Click focus lets the preview take keys after a click, but tabbing skips it.
  WPCanvas->setFocusPolicy(Qt::ClickFocus);
  WPCanvas->paint = [this](QPainter& g) { WPCanvas_Paint(g); };
  WPCanvas->mouseDown = [this](int x, int y) { return WPCanvas_MouseDown(x, y); };
  WPCanvas->mouseDrag = [this](int x, int y) { WPCanvas_MouseDrag(x, y); };
  WPCanvas->mouseUp = [this](int x, int y) { WPCanvas_MouseUp(x, y); };

  // Up to three digits, optionally a point and then 0 or 5. So "12", "12." and "12.5" match, and
  // "12.3" does not.
  pts = masked("pts", QStringLiteral("[0-9]{0,3}(\\.[05]?)?"), 28, 487, 29, 18);
  UpDownArrows1 = new QWidget(DataBox);
  UpDownArrows1->setObjectName(QStringLiteral("UpDownArrows1"));
  at(UpDownArrows1, 60, 484, 13, 23);
  UpArrow = new QToolButton(UpDownArrows1);
  UpArrow->setArrowType(Qt::UpArrow);
  UpArrow->setGeometry(0, 0, 13, 11);
  DownArrow = new QToolButton(UpDownArrows1);
  DownArrow->setArrowType(Qt::DownArrow);
  DownArrow->setGeometry(0, 12, 13, 11);
  for (QToolButton* b : {UpArrow, DownArrow}) {
    b->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow repeats its clicked signal, so each repeat runs the step handler again.
    b->setAutoRepeat(true);
  }
  StaticText20 = label("StaticText20", "Text Size (Pts)", 77, 486, 80, 18, false);
  BevelButton1 = bevel("BevelButton1", "Select WP Icon", 167, 487, 99, 18);
  BevelButton2 = bevel("BevelButton2", "Select Frame Type", 267, 487, 100, 18);
  SaveStyle = bevel("SaveStyle", "Save This Style", 368, 487, 100, 18);
  SaveStyle->setEnabled(false);
  BevelButton4 = bevel("BevelButton4", "Create New Style", 469, 487, 100, 18);
  TextSwatch = new ColorWell(DataBox);
  TextSwatch->setObjectName(QStringLiteral("TextSwatch"));
  at(TextSwatch, 28, 510, 16, 16);
  StaticText16 = label("StaticText16", "Text Color", 49, 509, 56, 18, false);
  BoxSwatch = new ColorWell(DataBox);
  BoxSwatch->setObjectName(QStringLiteral("BoxSwatch"));
  at(BoxSwatch, 28, 529, 16, 16);
  StaticText17 = label("StaticText17", "Background Color", 48, 528, 97, 18, false);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), DataBox);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  at(CancelButton, 364, 530, 80, 20);
  SaveButton = new QPushButton(QStringLiteral("Save Changes"), DataBox);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  at(SaveButton, 456, 530, 113, 20);
  SaveButton->setEnabled(false);
  // Neither button answers Return when it takes focus.
  for (QPushButton* b : {CancelButton, SaveButton}) b->setAutoDefault(false);
}

void WPEditor::ConnectControls() {
  // Each handler is a member-function pointer, called on this editor when its button is clicked.
  auto onClick = [this](QPushButton* b, void (WPEditor::*h)()) {
    Commands::On(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
  };
  onClick(HideButton, &WPEditor::HideButton_Action);
  onClick(ShowButton, &WPEditor::ShowButton_Action);
  onClick(AddButton, &WPEditor::AddButton_Action);
  onClick(DeleteButton, &WPEditor::DeleteButton_Action);
  onClick(BevelButton5, &WPEditor::BevelButton5_Action);
  onClick(BevelButton6, &WPEditor::BevelButton6_Action);
  onClick(EditButton, &WPEditor::EditButton_Action);
  onClick(BevelButton1, &WPEditor::BevelButton1_Action);
  onClick(BevelButton2, &WPEditor::BevelButton2_Action);
  onClick(SaveStyle, &WPEditor::SaveStyle_Action);
  onClick(BevelButton4, &WPEditor::BevelButton4_Action);
  // A style is applied to the form or the list only on the pilot's choice, never when the program
  // selects an entry (a record load, a refill).
  Commands::On(StylePop, &QComboBox::activated, this, [this] { StylePop_Change(); });
  Commands::On(MultiStylePop, &QComboBox::activated, this, [this] { MultiStylePop_Change(); });
  onClick(SaveButton, &WPEditor::SaveButton_Action);
  onClick(CancelButton, &WPEditor::CancelButton_Action);
  Commands::On(WPList, &QTableView::doubleClicked, this, [this] { WPList_DoubleClick(); });
  // The arrow points right when collapsed, and the window is then resized to the new state.
  Commands::On(DataTriangle, &QToolButton::toggled, this, [this](bool open) {
    DataTriangle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    DataTriangle_Action();
  });

  auto onText = [this](QLineEdit* f, void (WPEditor::*h)()) {
    Commands::On(f, &QLineEdit::textChanged, this, [this, h] { (this->*h)(); });
  };
  onText(WPName, &WPEditor::WPName_TextChange);
  onText(WPCode, &WPEditor::WPCode_TextChange);
  onText(WPLat, &WPEditor::WPLat_TextChange);
  onText(WPLong, &WPEditor::WPLong_TextChange);
  onText(WPElev, &WPEditor::WPElev_TextChange);
  onText(RWHead, &WPEditor::RWHead_TextChange);
  onText(RWLen, &WPEditor::RWLen_TextChange);
  onText(ARPTFreq, &WPEditor::ARPTFreq_TextChange);
  onText(descrip, &WPEditor::descrip_TextChange);
  onText(pts, &WPEditor::pts_TextChange);

  auto onToggle = [this](QCheckBox* c, void (WPEditor::*h)()) {
    Commands::On(c, &QCheckBox::toggled, this, [this, h] { (this->*h)(); });
  };
  onToggle(CName, &WPEditor::CName_Action);
  onToggle(CCode, &WPEditor::CCode_Action);
  onToggle(CLat, &WPEditor::CLat_Action);
  onToggle(CElev, &WPEditor::CElev_Action);
  onToggle(CType, &WPEditor::CType_Action);
  onToggle(CFreq, &WPEditor::CFreq_Action);
  onToggle(CDescrip, &WPEditor::CDescrip_Action);
  // Unlike the style popups, this fires on programmatic changes too, such as a record load that
  // sets the category.
  Commands::On(PopupWPType, &QComboBox::currentIndexChanged, this, [this] { PopupWPType_Change(); });

  // The swatches call plain callback members rather than signals.
  TextSwatch->pressed = [this] { TextSwatch_MouseDown(); };
  BoxSwatch->pressed = [this] { BoxSwatch_MouseDown(); };
  Commands::On(UpArrow, &QToolButton::clicked, this, [this] { UpDownArrows1_Up(); });
  Commands::On(DownArrow, &QToolButton::clicked, this, [this] { UpDownArrows1_Down(); });
}

// ---- window events ----------------------------------------------------------------------

void WPEditor::Open() {
  // Only a closed editor is hidden and moved to its saved place; an open one keeps where it is.
  // Both are filled.
  if (!G::WP_was_open) {
    hide();
    move(G::WPleft, G::WPtop);
  }
  PopulateWPEditor();
}

void WPEditor::DataTriangle_Action() { Setup_WPWindow(); }

void WPEditor::Setup_WPWindow() {
  const bool expanded = DataTriangle->isChecked();
  const QWidget* m = CanvasHost::ExistingWindow();
  // The layout is computed from the list's current height, the window's top and the chart window's
  // height, or −1 when there is no chart window.
  const L::Geometry g = L::Setup(expanded, WPList->height(), y(), m ? m->height() : -1);
  // While sizing_ is set, OnResize skips Resized, so the resizes below do not re-place the
  // controls from the height alone.
  sizing_ = true;
  // The minimum first, so that a collapse is not held at the expanded minimum.
  setMinimumHeight(std::min(g.minHeight, g.windowHeight));
  resize(600, g.windowHeight);
  WPList->setGeometry(0, L::kListTop, 600, g.listHeight);
  StaticText1->move(StaticText1->x(), g.triangleTop);
  DataTriangle->move(DataTriangle->x(), g.triangleTop);
  if (expanded) {
    DataBox->move(kFormLeft, g.formTop);
    DataBox->setVisible(true);
  } else {
    DataBox->setVisible(false);
  }
  // The chosen state is kept in the global state.
  G::WPEditor_Expanded = expanded;
  sizing_ = false;
  // Now that the window has its height, the proper minimum for the state is restored.
  setMinimumHeight(g.minHeight);
}

// The list stretches with the window; the disclosure row and the form follow the bottom edge.
void WPEditor::PlaceByHeight() {
  // Follow derives every position from the window height alone, for the current open or closed
  // state.
  const L::Geometry g = L::Follow(DataTriangle->isChecked(), height());
  WPList->setGeometry(0, L::kListTop, 600, g.listHeight);
  StaticText1->move(StaticText1->x(), g.triangleTop);
  DataTriangle->move(DataTriangle->x(), g.triangleTop);
  DataBox->move(kFormLeft, g.formTop);
}

void WPEditor::Resized() {
  PlaceByHeight();
  // The minimum is recomputed each time, since it depends on whether the form is open.
  setMinimumHeight(L::Follow(DataTriangle->isChecked(), height()).minHeight);
}

void WPEditor::Activate() {}

void WPEditor::Moved() {
  G::WPtop = y();
  G::WPleft = x();
}

void WPEditor::Close() {
  hide();
  G::WP_was_open = false;
  G::WPtop = y();
  G::WPleft = x();
}

bool WPEditor::OnEvent(QEvent* e) {
  // Activate runs before the base class handles the activation.
  if (e->type() == QEvent::WindowActivate) Activate();
  const bool done = QWidget::event(e);
  // Some window managers offer a zoom button whatever the window asks for, or zoom on a double
  // click on the title: the editor is never maximised over the main window's menus.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
    setWindowState(windowState() & ~Qt::WindowMaximized);
  return done;
}

void WPEditor::OnMove(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Moves while hidden, or while embedded, are not recorded, so Open's own move of a hidden editor
  // leaves the saved place as it was.
  if (isWindow() && isVisible()) Moved();
}

void WPEditor::OnResize(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!sizing_) Resized();
}

// Close records the position and that the editor is closed. Accepting then lets WA_DeleteOnClose
// delete the window, and the global is cleared so instance() builds a new one.
void WPEditor::OnClose(QCloseEvent* e) {
  Close();
  e->accept();
  if (g_wpeditor == this) g_wpeditor = nullptr;
}
