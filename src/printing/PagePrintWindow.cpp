/*
 * The floating "Set Print Area" palette, kept as one instance behind a guarded pointer and made on
 * first request as a child of the canvas's window. Opening or activating it copies the plan's
 * print settings into the controls and into a Cancel copy, then turns the Define tool on. Each
 * control writes its setting straight into the shared globals and redraws the canvas preview.
 * Close and OK hand the print tool back, and Cancel first restores the globals from the copy.
 * PlanReplaced takes the copy again, so that Cancel never carries an old plan's settings into a
 * new one.
 */
#include "printing/PagePrintWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "canvas/CanvasHost.h"
#include "canvas/ImageView.h"
#include "platform/Commands.h"
#include "platform/PaletteFont.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;

namespace {
// A QPointer turns null when its widget is deleted, so after a close deletes the palette,
// instance() builds a new one.
QPointer<PagePrintWindow> g_palette;

ImageView* Canvas() { return CanvasHost::ExistingCanvas(); }

// GiveToolBack acts only while this holds, so closing the palette after another tool was picked
// leaves that tool in place.
bool PrintTool() { return G::SameName(G::CursorType, "print"); }
}  // namespace

// Open runs only at creation, so a new palette starts from the plan with Define on; later calls
// return the same widget without touching it.
PagePrintWindow& PagePrintWindow::instance() {
  if (!g_palette) {
    g_palette = new PagePrintWindow(CanvasHost::ExistingWindow());
    g_palette->Open();
  }
  return *g_palette;
}

PagePrintWindow* PagePrintWindow::existing() { return g_palette.data(); }

bool PagePrintWindow::Shown() { return g_palette && g_palette->isVisible(); }

PagePrintWindow::PagePrintWindow(QWidget* parent) : GuardedWidget(parent, Qt::Tool) {
  // A close deletes the widget, and the destructor and OnClose then clear g_palette.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("PagePrintWindow"));
  setWindowTitle(QStringLiteral("Set Print Area"));
  setFixedSize(186, 225);
  setWhatsThis(QStringLiteral("To print an area of the map, click the \"Define\" button then drag over the area on "
                              "the map you want to print.  "));
  CreateControls();
}

PagePrintWindow::~PagePrintWindow() {
  // Only this palette's own entry is cleared, so a pointer that already names another palette is
  // left alone.
  if (g_palette == this) g_palette = nullptr;
}

void PagePrintWindow::CreateControls() {
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  // The group sits at (8,8), which is why inGroup subtracts 8: the Define button, given as (18,18)
  // in the window, lands at (10,10) inside the group.
  GroupBox1->setGeometry(8, 8, 170, 171);
  // Positions are the window's; the group's controls are its children.
  const auto inGroup = [this](QWidget* c, const char* name, int l, int t, int w, int h) {
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(l - 8, t - 8, w, h);
    c->setFont(PaletteFont());
  };
  DefineButton = new QPushButton(QStringLiteral("Define"), GroupBox1);
  inGroup(DefineButton, "DefineButton", 18, 18, 70, 22);
  MoveButton = new QPushButton(QStringLiteral("Move"), GroupBox1);
  inGroup(MoveButton, "MoveButton", 96, 18, 70, 22);
  // Checkable, so the pressed button shows the active tool; SelectTool sets both states each time.
  for (QPushButton* b : {DefineButton, MoveButton}) {
    b->setCheckable(true);
    b->setAutoDefault(false);
  }
  DefineButton->setChecked(true);
  PageHeader = new QCheckBox(QStringLiteral("Page Headers"), GroupBox1);
  inGroup(PageHeader, "PageHeader", 28, 52, 93, 20);
  PageHeader->setChecked(true);
  PageArrows = new QCheckBox(QStringLiteral("Page arrows"), GroupBox1);
  inGroup(PageArrows, "PageArrows", 28, 72, 95, 20);
  PageArrows->setChecked(true);
  OverlapText = new QLabel(QStringLiteral("Page Overlap = 0%"), GroupBox1);
  inGroup(OverlapText, "OverlapText", 21, 101, 142, 20);
  PageOverlap = new QSlider(Qt::Horizontal, GroupBox1);
  inGroup(PageOverlap, "PageOverlap", 21, 122, 146, 16);
  // The 0 to 40 range is the overlap in percent of the page width, as stored in G::TileOverlap; a
  // page step moves it by 20.
  PageOverlap->setRange(0, 40);
  PageOverlap->setPageStep(20);
  EditFieldScale = new QLineEdit(GroupBox1);
  inGroup(EditFieldScale, "EditFieldScale", 28, 149, 45, 18);
  StaticText2 = new QLabel(QStringLiteral("%   Print Scale"), GroupBox1);
  inGroup(StaticText2, "StaticText2", 77, 148, 80, 20);

  Cancel_Button = new QPushButton(QStringLiteral("Cancel"), this);
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  Cancel_Button->setGeometry(28, 191, 70, 20);
  Cancel_Button->setAutoDefault(false);
  OK_Button = new QPushButton(QStringLiteral("Close"), this);
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  OK_Button->setGeometry(108, 191, 70, 20);
  OK_Button->setDefault(true);

  DefineButton->setToolTip(QStringLiteral(
      "Click \"Define\" then drag out an area on the map for printing.  Blue rectangles represent pages.  "
      "Double blue lines represent overlap between pages.  Once defined, click \"Move\" to drag the area to "
      "print on the map."));
  MoveButton->setToolTip(QStringLiteral(
      "Click \"Move\" then drag the print area (blue rectangle on map) to the desired position.  Blue "
      "rectangles represent pages.  Double blue lines represent overlap between pages. "));
  PageHeader->setToolTip(QStringLiteral(
      "Check \"Page Headers\" to print a header at the top of each page that contains the Map name, Tovrin "
      "File name, date, and page number."));
  PageArrows->setToolTip(QStringLiteral(
      "Click \"Page Arrows\" to add Atlas style arrows at the borders of the page that indicate the page "
      "number of the adjacent map area."));
  PageOverlap->setToolTip(QStringLiteral(
      "Slide \"Page Overlap\" to change the amount of map overlap between printed pages.  0% overlap means "
      "the edges of the printed pages will match up with no overlapping area.  40% overlap means 40% of the "
      "width of the printed page will appear on adjacent pages.  Overlap is used to avoid cutting off text "
      "that may span a page break."));
  EditFieldScale->setToolTip(QStringLiteral(
      "Enter the desired scale of the printed output.  100% is sectional scale and resulting maps can be used "
      "with a plotter.  50% scale means twice as much map area will appear on the page.  Use \"define\" to "
      "change the print area after changing the print scale if desired.  Changing Print Scale will not change "
      "the size of the page header or arrows.\n\nNOTE:  Do not use the scale factor in your printer driver.  "
      "This may produce unexpected results in the final printed pages."));

  // Only the pilot's own changes run the handlers; filling the controls runs none.
  Commands::On(DefineButton, &QPushButton::clicked, this, [this] { DefineButton_Action(); });
  Commands::On(MoveButton, &QPushButton::clicked, this, [this] { MoveButton_Action(); });
  Commands::On(PageHeader, &QCheckBox::clicked, this, [this] { PageHeader_Action(); });
  Commands::On(PageArrows, &QCheckBox::clicked, this, [this] { PageArrows_Action(); });
  // Unlike clicked and textEdited, valueChanged also fires on setValue, so TakePlan has to silence
  // the slider.
  Commands::On(PageOverlap, &QSlider::valueChanged, this, [this] { PageOverlap_ValueChanged(); });
  Commands::On(EditFieldScale, &QLineEdit::textEdited, this, [this] { EditFieldScale_TextChange(); });
  Commands::On(OK_Button, &QPushButton::clicked, this, [this] { OK_Button_Action(); });
  Commands::On(Cancel_Button, &QPushButton::clicked, this, [this] { Cancel_Button_Action(); });
}

// A scale of 1.0 gives "100", and 0.07 gives "7" after rounding to six decimals; percents that are
// not finite, or that reach 1e12, are formatted unrounded.
QString PagePrintWindow::ScaleText(double pageScale) {
  double percent = pageScale * 100;
  // 0.07 x 100 is 7.000000000000001: a millionth of a percent is more than anyone types.
  if (std::isfinite(percent) && std::abs(percent) < 1e12) percent = std::round(percent * 1e6) / 1e6;
  return Numbers::Str(percent);
}

// ---- opening -------------------------------------------------------------------------------

void PagePrintWindow::Open() { InitPagePrint(); }

void PagePrintWindow::Activate() { InitPagePrint(); }

// The plan comes first, so the Define placement and its preview start from the settings just
// taken.
void PagePrintWindow::InitPagePrint() {
  TakePlan();
  SelectTool(7);
}

void PagePrintWindow::TakePlan() {
  {
    // Only the slider needs blocking: its setValue would run PageOverlap_ValueChanged, while
    // setChecked and setText emit neither clicked nor textEdited.
    const QSignalBlocker quiet(PageOverlap);
    PageHeader->setChecked(G::TileHeader);
    PageArrows->setChecked(G::TileArrows);
    PageOverlap->setValue(G::TileOverlap);
    EditFieldScale->setText(ScaleText(G::PageScale));
  }
  // Set by hand because the blocked slider's handler does not update the label.
  OverlapText->setText(QStringLiteral("Page Overlap = ") + QString::number(G::TileOverlap) + QStringLiteral("%"));

  // The Cancel copy: exactly the eight values Cancel_Button_Action writes back.
  Th = G::TileHeader;
  Ta = G::TileArrows;
  tov = G::TileOverlap;
  PScale = G::PageScale;
  WP = G::PrintAreaWidth;
  HP = G::PrintAreaHeight;
  TP = G::PrintAreaTop;
  LP = G::PrintAreaLeft;
}

void PagePrintWindow::PlanReplaced() {
  // Cancel must never write the plan before into this one.
  TakePlan();
  // A hidden palette only refreshes its controls and copy; the canvas is left as it is.
  if (isVisible()) RedrawPreview();
}

// Define (7) or Move (5).
void PagePrintWindow::SelectTool(int drawMode) {
  // Exactly one button ends up checked, so clicking the one already on, which Qt unchecks, leaves
  // it checked again.
  DefineButton->setChecked(drawMode == 7);
  MoveButton->setChecked(drawMode == 5);
  G::BeginPlacement(drawMode);
  RedrawPreview();
}

void PagePrintWindow::RedrawPreview() {
  // Does nothing without a canvas; otherwise the canvas is refreshed and the tiled print-area
  // outline is drawn over it.
  if (ImageView* v = Canvas()) {
    v->Refresh(false);
    v->DrawTiledRect();
  }
}

// ---- tools and settings -----------------------------------------------------------------

void PagePrintWindow::DefineButton_Action() { SelectTool(7); }
void PagePrintWindow::MoveButton_Action() { SelectTool(5); }

void PagePrintWindow::ReleaseTools() {
  // Only the buttons' look changes here; the placement state in the globals is not touched.
  DefineButton->setChecked(false);
  MoveButton->setChecked(false);
}

// Each setting is stored at once, and the plan is marked by what a save would write: "100%"
// typed over 100 stores the same scale.
void PagePrintWindow::PageHeader_Action() {
  G::TileHeader = PageHeader->isChecked();
  RedrawPreview();
}

void PagePrintWindow::PageArrows_Action() {
  G::TileArrows = PageArrows->isChecked();
  RedrawPreview();
}

void PagePrintWindow::PageOverlap_ValueChanged() {
  G::TileOverlap = PageOverlap->value();
  OverlapText->setText(QStringLiteral("Page Overlap = ") + QString::number(G::TileOverlap) + QStringLiteral("%"));
  RedrawPreview();
}

void PagePrintWindow::EditFieldScale_TextChange() {
  // Any text is kept; a scale the grid cannot cut shows no preview and cannot be printed.
  G::PageScale = Numbers::Val(EditFieldScale->text()) / 100;
  RedrawPreview();
}

// ---- closing ---------------------------------------------------------------------------------

void PagePrintWindow::GiveToolBack() {
  if (!PrintTool()) return;
  // Ended as a tool button would end it: nothing it drew stays on the canvas.
  G::EndAnyPlacement();
  // The cursor is reset to match the ended placement.
  if (ImageView* v = Canvas()) v->SetCursor();
}

void PagePrintWindow::OK_Button_Action() {
  // Hidden rather than closed: the widget survives, and instance() returns it with its controls as
  // they were.
  hide();
  if (ImageView* v = Canvas()) v->Refresh(false);
  GiveToolBack();
}

void PagePrintWindow::Cancel_Button_Action() {
  // Every setting and the print area go back to what TakePlan saw, undoing Define and Move drags
  // as well as control changes.
  G::TileHeader = Th;
  G::TileArrows = Ta;
  G::TileOverlap = tov;
  G::PageScale = PScale;
  G::PrintAreaWidth = WP;
  G::PrintAreaHeight = HP;
  G::PrintAreaTop = TP;
  G::PrintAreaLeft = LP;
  // Ends as OK does, so the canvas refresh and the tool hand-back run on both paths.
  OK_Button_Action();
}

void PagePrintWindow::Close() { GiveToolBack(); }

void PagePrintWindow::OnClose(QCloseEvent* e) {
  // A window-manager close ends the tool the same way, and accepting the event lets Qt close and
  // delete the widget.
  Close();
  e->accept();
  // Reaching the palette after it closed makes a new one.
  if (g_palette == this) g_palette = nullptr;
}
