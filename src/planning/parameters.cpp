/*
 * Builds a fixed-size tool window that edits the flight and drawing settings held in Global_vars.
 * It has a Flight page and a Format page, and the Format page shows one of three groups, altitude
 * rings, distance rings or task lines, chosen by the draw mode. Each control's change handler
 * updates its readout and raises its group's apply flag, which enables Apply. Apply copies only
 * the flagged groups into Global_vars, clears the flags and redraws. Filling the controls from
 * Global_vars fires those same handlers, so UpdatePallets clears the flags after filling. One
 * window at a time lives behind a guarded pointer that instance() fills on demand and OnClose
 * empties.
 */
#include "planning/parameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "canvas/CanvasHost.h"
#include "planning/ParameterRules.h"
#include "platform/Commands.h"
#include "platform/MaskedLineEdit.h"
#include "platform/PaletteFont.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace G = Global_vars;
namespace R = ParameterRules;
using Numbers::Str;

namespace {

// The guarded pointer empties itself when the window is deleted, and OnClose empties it at once.
// After a close, instance() builds a fresh window and existing() returns null.
QPointer<parameters> g_parameters;

// Where the Format groups and the sample strip are built, to the right of the window,
// before Open brings them in.
constexpr int kAltBuiltLeft = 197, kDistBuiltLeft = 381, kTaskBuiltLeft = 567;
// Left edge that Open moves every Format group and the sample strip to; fin and fat subtract it,
// together with kFormatTop, to turn window positions into group positions.
constexpr int kPalletLeft = 8;
// Top-left of the Flight group in the window; the in lambda subtracts it so child positions can be
// written in window coordinates, e.g. (17, 42) becomes (9, 15) inside the group.
constexpr QPoint kFlightOrigin(8, 27);
constexpr int kFormatTop = 72;

// A number field: digits only, up to three; text set by the program stays as set. Taking
// the focus selects the first three characters, after a click has placed the caret.
class MaskedField : public MaskedLineEdit {
 public:
  explicit MaskedField(QWidget* parent) : MaskedLineEdit(QStringLiteral("\\d{0,3}"), parent) {}

 protected:
  void OnFocusIn(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    // A mouse click puts the caret where it lands and would drop a selection made now, so the
    // selection waits for the press that follows; keyboard focus selects at once.
    if (e->reason() == Qt::MouseFocusReason) selectOnPress_ = true;
    else GotFocus();
  }
  void OnFocusOut(QFocusEvent* e) override {
    // Clearing the flag on leaving stops a later press from selecting again once focus has come
    // back by keyboard.
    selectOnPress_ = false;
    QLineEdit::focusOutEvent(e);
  }
  void OnMousePress(QMouseEvent* e) override {
    QLineEdit::mousePressEvent(e);
    if (selectOnPress_) {
      selectOnPress_ = false;
      GotFocus();
    }
  }

 private:
  // Selects up to the first three characters, as many as the mask lets the field hold.
  void GotFocus() { setSelection(0, 3); }
  bool selectOnPress_ = false;
};

// Only fields built by the field lambda may be passed, since the pointer is cast to MaskedField.
void SetText(QLineEdit* field, const QString& text) { static_cast<MaskedField*>(field)->setText(text); }
// Connects a key the field's mask refused to its handler.
template <typename F>
void OnRefused(QLineEdit* field, QObject* context, F handler) {
  Commands::On(field, &QLineEdit::inputRejected, context, handler);
}

// Loads a picture by name from the palette resource folder, e.g. "sample" becomes
// ":/palette/sample.png".
QPixmap Picture(const QString& name) { return QPixmap(QStringLiteral(":/palette/") + name + QStringLiteral(".png")); }

}  // namespace

// ---- the window ----------------------------------------------------------------------

parameters& parameters::instance() {
  // A window is built only on first use or after a close has emptied the pointer.
  if (!g_parameters) {
    g_parameters = new parameters;
    // As built the palette is visible; Open hid it when it counts as closed.
    if (G::PW_was_open) g_parameters->show();
  }
  return *g_parameters;
}
// Returns null while no window exists and never builds one.
parameters* parameters::existing() { return g_parameters.data(); }

// A tool window owned by the canvas window; the fixed 186 by 362 size fits the controls, which are
// all placed at absolute positions.
parameters::parameters() : GuardedWidget(CanvasHost::ExistingWindow(), Qt::Tool) {
  setObjectName(QStringLiteral("parameters"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setFixedSize(186, 362);
  // The controls must exist before Open, which moves the Format groups and fills every control
  // from the settings.
  CreateControls();
  Open();
}

// Builds every control at a fixed position through helper lambdas that set the object name,
// geometry and palette font, then wires each change signal to its handler. The constructor runs it
// once.
void parameters::CreateControls() {
  const QFont small = PaletteFont();
  auto label = [&](QWidget* in, const char* name, const QString& text, QRect r,
                   Qt::Alignment align = Qt::AlignLeft) {
    auto* c = new QLabel(text, in);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    c->setFont(small);
    c->setAlignment(align | Qt::AlignVCenter);
    return c;
  };
  auto group = [&](const char* name, QRect r) {
    auto* g = new QGroupBox(this);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(r);
    return g;
  };
  auto slider = [&](QWidget* in, const char* name, QRect r, int lo, int hi, int value) {
    auto* s = new QSlider(Qt::Horizontal, in);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(r);
    s->setRange(lo, hi);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTracking(true);
    s->setValue(value);
    return s;
  };
  auto field = [&](QWidget* in, const char* name, const QString& text, QRect r) {
    auto* f = new MaskedField(in);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(r);
    f->setFont(small);
    f->setText(text);
    return static_cast<QLineEdit*>(f);
  };
  auto popup = [&](QWidget* in, const char* name, QRect r, const QStringList& items, int entry) {
    auto* m = new QComboBox(in);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(r);
    m->setFont(small);
    m->addItems(items);
    m->setCurrentIndex(entry);
    return m;
  };
  auto swatch = [&](QWidget* in, const char* name, QPoint at) {
    // Any button picks the colour here, and the press goes no further.
    auto* s = new ColorWell(in, ColorWell::Press::AnyButton);
    s->setObjectName(QString::fromLatin1(name));
    s->setFixedSize(16, 16);
    s->move(at);
    return s;
  };
  auto check = [&](QWidget* in, const char* name, const QString& text, QRect r, bool ticked) {
    auto* c = new QCheckBox(text, in);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    c->setFont(small);
    c->setChecked(ticked);
    return c;
  };
  auto radio = [&](QWidget* in, const char* name, const QString& text, QRect r, bool selected) {
    auto* c = new QRadioButton(text, in);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    c->setFont(small);
    c->setChecked(selected);
    return c;
  };

  // Tab strip: a picture with three clickable labels on it.
  tabs = new QLabel(this);
  tabs->setObjectName(QStringLiteral("tabs"));
  tabs->setGeometry(0, 0, 186, 18);  // its picture comes with the page Open shows
  const QFont tabFont = PaletteFont(10);
  auto tab = [&](const char* name, const QString& text, QRect r) {
    auto* t = new QLabel(text, tabs);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(r);
    t->setFont(tabFont);
    t->setAlignment(Qt::AlignCenter);
    // Clicks on a tab label reach OnEventFilter, which switches the page and swallows the click.
    t->installEventFilter(this);
    return t;
  };
  tab_left = tab("tab_left", QStringLiteral("Flight"), QRect(0, 3, 60, 14));
  tab_center = tab("tab_center", QStringLiteral("Format"), QRect(64, 2, 60, 14));
  tab_right = tab("tab_right", QString(), QRect(125, 2, 60, 14));

  live_feedback = new QLabel(this);
  live_feedback->setObjectName(QStringLiteral("live_feedback"));
  // The sample strip starts at the same off-window left edge as the altitude group until Open
  // moves it in.
  live_feedback->setGeometry(kAltBuiltLeft, 27, 169, 39);
  live_feedback->setPixmap(Picture(QStringLiteral("sample")));

  // ---- Flight pallet ----
  flight_group = group("flight_group", QRect(kFlightOrigin, QSize(169, 289)));
  QWidget* fg = flight_group;
  // Window positions, placed inside the group.
  auto in = [](int l, int t, int w, int h) { return QRect(l - kFlightOrigin.x(), t - kFlightOrigin.y(), w, h); };
  glideText = label(fg, "glideText", QStringLiteral("Glide Ratio = 30:1"), in(17, 42, 99, 15));
  NMText = label(fg, "NMText", QStringLiteral("= 4.9 NM/1000 ft"), in(73, 53, 104, 20));
  // Range 20 to 140, starting at 60. FillFlight sets the slider to twice the glide ratio, so 60
  // matches the starting 30:1 label.
  glide = slider(fg, "glide", in(19, 75, 146, 16), 20, 140, 60);
  label(fg, "StaticText1", QStringLiteral("Best L/D airspeed ="), in(21, 96, 100, 20), Qt::AlignRight);
  LDfield = field(fg, "LDfield", QStringLiteral("52"), in(125, 98, 23, 18));
  label(fg, "StaticText6", QStringLiteral("Kts"), in(152, 96, 21, 20));
  label(fg, "StaticText13", QStringLiteral("Cruising airspeed ="), in(21, 122, 100, 20), Qt::AlignRight);
  CruiseField = field(fg, "CruiseField", QStringLiteral("75"), in(125, 124, 23, 18));
  label(fg, "StaticText14", QStringLiteral("Kts"), in(152, 122, 21, 20));
  label(fg, "StaticText15", QStringLiteral("Circling percentage ="), in(8, 148, 113, 20), Qt::AlignRight);
  circlefield = field(fg, "circlefield", QStringLiteral("20"), in(125, 150, 23, 18));
  label(fg, "StaticText16", QStringLiteral("%"), in(152, 148, 21, 20));
  label(fg, "StaticText3", QStringLiteral("Arrival Alt. AGL"), in(14, 198, 79, 20), Qt::AlignRight);
  // Entry 7 is also the one FillFlight picks for the arrival preset.
  arrivalMenu = popup(fg, "arrivalMenu", in(98, 199, 69, 20), R::ArrivalItems(), 7);
  windtext = label(fg, "windtext", QStringLiteral("Wind Velocity = 0 knots"), in(17, 231, 143, 20));
  // Wind speed in whole knots, 0 to 60; Apply stores the slider value as it stands.
  wind = slider(fg, "wind", in(19, 252, 146, 16), 0, 60, 0);
  label(fg, "bearingText", QStringLiteral("Wind bearing:"), in(17, 278, 69, 20));
  // The bearing field has no text-change handler; its key presses reach windbearing_KeyDown
  // through the event filter instead.
  windbearing = field(fg, "windbearing", QStringLiteral("0"), in(92, 280, 43, 18));
  label(fg, "StaticText31", QStringLiteral("deg."), in(142, 278, 30, 20));

  // ---- Format groups: altitude rings and distance rings share one layout ----
  auto fin = [](int l, int t, int w, int h) { return QRect(l - kPalletLeft, t - kFormatTop, w, h); };
  auto fat = [](int l, int t) { return QPoint(l - kPalletLeft, t - kFormatTop); };
  format_group_alt = group("format_group_alt", QRect(kAltBuiltLeft, kFormatTop, 169, 244));
  format_group_Dist = group("format_group_Dist", QRect(kDistBuiltLeft, kFormatTop, 169, 244));
  // One row per ring group: the fourteen object names, in the order the loop below creates the
  // controls, plus the pop-up items, the starting max and min entries, the label texts, the
  // alignment and the label width.
  struct RingGroup {
    QGroupBox* box;
    const char* names[14];
    const QStringList items;
    int maxEntry, minEntry;
    const char* maxText;
    const char* minText;
    Qt::Alignment maxAlign;
    int textWidth;
  };
  const RingGroup rings[2] = {
      {format_group_alt,
       {"color_swatch", "StaticText7", "trans_text", "Slider_trans", "thick_text", "Slider_thick", "StaticText10",
        "max", "StaticText11", "min", "label_swatch", "StaticText12", "label_text", "Slider_label"},
       R::RingAltItems(), 7, 2, "Max Ring Alt.", "Min Ring Alt.", Qt::AlignRight, 65},
      {format_group_Dist,
       {"Dcolor_swatch", "StaticText17", "Dtrans_text", "DSlider_trans", "Dthick_text", "Dslider_thick",
        "StaticText20", "Dmax", "StaticText21", "Dmin", "Dlabel_swatch", "StaticText22", "Dlabel_text",
        "DSlider_label"},
       R::RingDistItems(), 5, 0, "Max Ring Dist.", "Min Ring Dist.", Qt::AlignLeft, 68},
  };
  // Collected per group so the loop can build both groups alike; they are copied to the named
  // members afterwards.
  ColorWell* ringSwatch[2][2];
  QLabel* ringLabel[2][3];
  QSlider* ringSlider[2][3];
  QComboBox* ringPopup[2][2];
  for (int i = 0; i < 2; ++i) {
    const RingGroup& r = rings[i];
    QWidget* g = r.box;
    ringSwatch[i][0] = swatch(g, r.names[0], fat(20, 82));
    label(g, r.names[1], QStringLiteral("Ring Color"), fin(43, 82, 58, 18));
    ringLabel[i][0] = label(g, r.names[2], QStringLiteral("Ring Transparancy 0%"), fin(20, 105, 144, 21));
    ringSlider[i][0] = slider(g, r.names[3], fin(20, 126, 146, 16), 0, 100, 0);
    ringLabel[i][1] = label(g, r.names[4], QStringLiteral("Ring Thickness 5 Pixels"), fin(20, 148, 144, 20));
    ringSlider[i][1] = slider(g, r.names[5], fin(20, 168, 146, 16), 2, 25, 5);
    // Wide enough for "Max Ring Dist." in our type, still short of the pop-up.
    label(g, r.names[6], QString::fromLatin1(r.maxText), fin(20, 195, i == 1 ? 76 : r.textWidth, 20), r.maxAlign);
    // Starting entries: altitude max 7 and min 2, distance max 5 and min 0.
    ringPopup[i][0] = popup(g, r.names[7], fin(97, 196, 69, 20), r.items, r.maxEntry);
    label(g, r.names[8], QString::fromLatin1(r.minText), fin(20, 218, r.textWidth, 20), Qt::AlignRight);
    ringPopup[i][1] = popup(g, r.names[9], fin(97, 219, 69, 20), r.items, r.minEntry);
    ringSwatch[i][1] = swatch(g, r.names[10], fat(20, 250));
    label(g, r.names[11], QStringLiteral("Text Color"), fin(43, 250, 100, 20));
    ringLabel[i][2] = label(g, r.names[12], QStringLiteral("Text Transparancy"), fin(20, 272, 144, 21));
    ringSlider[i][2] = slider(g, r.names[13], fin(20, 293, 146, 16), 0, 100, 0);
  }
  // Row 0 is the altitude group and row 1 the distance group; for sliders, column 0 is
  // transparency, column 1 thickness and column 2 text transparency.
  color_swatch = ringSwatch[0][0];
  label_swatch = ringSwatch[0][1];
  trans_text = ringLabel[0][0];
  thick_text = ringLabel[0][1];
  label_text = ringLabel[0][2];
  Slider_trans = ringSlider[0][0];
  Slider_thick = ringSlider[0][1];
  Slider_label = ringSlider[0][2];
  max = ringPopup[0][0];
  min = ringPopup[0][1];
  Dcolor_swatch = ringSwatch[1][0];
  Dlabel_swatch = ringSwatch[1][1];
  Dtrans_text = ringLabel[1][0];
  Dthick_text = ringLabel[1][1];
  Dlabel_text = ringLabel[1][2];
  DSlider_trans = ringSlider[1][0];
  Dslider_thick = ringSlider[1][1];
  DSlider_label = ringSlider[1][2];
  Dmax = ringPopup[1][0];
  Dmin = ringPopup[1][1];
  // Only the distance group has the Spectrum box, so it is added after the loop.
  spectrumbox = check(format_group_Dist, "spectrumbox", QStringLiteral("Spectrum"), fin(99, 82, 71, 20), true);

  // ---- Format group: task lines ----
  format_group_task = group("format_group_task", QRect(kTaskBuiltLeft, kFormatTop, 169, 244));
  QWidget* tg = format_group_task;
  TPColor_swatch = swatch(tg, "TPColor_swatch", fat(20, 82));
  label(tg, "StaticText23", QStringLiteral("Turnpoint Color"), fin(43, 82, 86, 18));
  TPLine_swatch = swatch(tg, "TPLine_swatch", fat(20, 99));
  label(tg, "StaticText28", QStringLiteral("Courseline Color"), fin(43, 99, 100, 20));
  TPText_swatch = swatch(tg, "TPText_swatch", fat(20, 116));
  label(tg, "StaticText30", QStringLiteral("Text Color"), fin(43, 116, 100, 20));
  TPThick_text = label(tg, "TPThick_text", QStringLiteral("Line Thickness 5 Pixels"), fin(20, 139, 144, 20));
  TSlider_thick = slider(tg, "TSlider_thick", fin(20, 159, 146, 15), 2, 25, 5);
  label(tg, "StaticText29", QStringLiteral("Calculate duraton using:"), fin(23, 188, 144, 16));
  bestLD = radio(tg, "bestLD", QStringLiteral("Best L/D airspeed"), fin(20, 206, 148, 17), false);
  // Cruising airspeed starts selected; FillTask later sets both buttons from Use_BestGlide.
  cruise = radio(tg, "cruise", QStringLiteral("Cruising airspeed"), fin(20, 224, 148, 17), true);
  Leg_label = check(tg, "Leg_label", QStringLiteral("Show task leg labels"), fin(20, 257, 148, 15), true);
  circling = check(tg, "circling", QStringLiteral("Add circling time"), fin(20, 275, 148, 15), false);
  triangle = check(tg, "triangle", QStringLiteral("Show wind effect"), fin(20, 293, 148, 15), false);

  // ---- buttons ----
  reset_button = new QPushButton(QStringLiteral("Reset"), this);
  reset_button->setObjectName(QStringLiteral("reset_button"));
  reset_button->setGeometry(34, 328, 63, 20);
  Apply_button = new QPushButton(QStringLiteral("Apply"), this);
  Apply_button->setObjectName(QStringLiteral("Apply_button"));
  Apply_button->setGeometry(107, 328, 70, 20);
  // Apply starts disabled and only a flag method enables it; OnKeyPress also routes Return to it.
  Apply_button->setDefault(true);
  Apply_button->setEnabled(false);

  // ---- events: every value change, by the user or the program ----
  auto onValue = [this](QSlider* s, void (parameters::*h)()) {
    // One lambda serves every slider through the pointer to member. valueChanged fires for program
    // changes too, so each fill flags its group until UpdatePallets clears the flags.
    Commands::On(s, &QSlider::valueChanged, this, [this, h] { (this->*h)(); });
  };
  onValue(glide, &parameters::glide_ValueChanged);
  onValue(wind, &parameters::wind_ValueChanged);
  onValue(Slider_trans, &parameters::Slider_trans_ValueChanged);
  onValue(Slider_thick, &parameters::Slider_thick_ValueChanged);
  onValue(Slider_label, &parameters::Slider_label_ValueChanged);
  onValue(DSlider_trans, &parameters::DSlider_trans_ValueChanged);
  onValue(Dslider_thick, &parameters::Dslider_thick_ValueChanged);
  onValue(DSlider_label, &parameters::DSlider_label_ValueChanged);
  onValue(TSlider_thick, &parameters::TSlider_thick_ValueChanged);

  auto onText = [this](QLineEdit* f, void (parameters::*h)()) {
    Commands::On(f, &QLineEdit::textChanged, this, [this, h] { (this->*h)(); });
    // A refused key brings the whole-numbers message; text the mask accepts goes on to the range
    // check in the text handler.
    OnRefused(f, this, [this] { NumberField_ValidationError(); });
  };
  onText(LDfield, &parameters::LDfield_TextChange);
  onText(CruiseField, &parameters::CruiseField_TextChange);
  onText(circlefield, &parameters::circlefield_TextChange);
  // The bearing field has its own refusal message, and it flags its group only on key presses,
  // through the event filter installed next.
  OnRefused(windbearing, this, [this] { windbearing_ValidationError(); });
  windbearing->installEventFilter(this);

  auto onIndex = [this](QComboBox* m, void (parameters::*h)()) {
    // The max and min pairs also go through RingRange_Change, which keeps the max entry at or
    // above the min.
    Commands::On(m, &QComboBox::currentIndexChanged, this, [this, h] { (this->*h)(); });
  };
  onIndex(arrivalMenu, &parameters::arrivalMenu_Change);
  onIndex(max, &parameters::max_Change);
  onIndex(min, &parameters::min_Change);
  onIndex(Dmax, &parameters::Dmax_Change);
  onIndex(Dmin, &parameters::Dmin_Change);

  auto onToggle = [this](QAbstractButton* b, void (parameters::*on)()) {
    Commands::On(b, &QAbstractButton::toggled, this, [this, on] { (this->*on)(); });
  };
  onToggle(spectrumbox, &parameters::ApplyDistOn);
  // Toggling any of these flags the task group. The radios fire toggled for the button turning off
  // and for the one turning on, so one click calls ApplyTaskOn twice, which only sets the same
  // flag again.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(triangle), static_cast<QAbstractButton*>(bestLD),
                             static_cast<QAbstractButton*>(cruise), static_cast<QAbstractButton*>(circling),
                             static_cast<QAbstractButton*>(Leg_label)})
    onToggle(b, &parameters::ApplyTaskOn);

  auto onPress = [this](ColorWell* s, void (parameters::*on)()) {
    // A press opens a colour chooser, and the group is flagged only if a colour is chosen.
    s->pressed = [this, s, on] { Swatch_MouseDown(s, on); };
  };
  onPress(color_swatch, &parameters::applyAltOn);
  onPress(label_swatch, &parameters::applyAltOn);
  onPress(Dcolor_swatch, &parameters::ApplyDistOn);
  onPress(Dlabel_swatch, &parameters::ApplyDistOn);
  onPress(TPColor_swatch, &parameters::ApplyTaskOn);
  onPress(TPLine_swatch, &parameters::ApplyTaskOn);
  onPress(TPText_swatch, &parameters::ApplyTaskOn);

  Commands::On(reset_button, &QPushButton::clicked, this, [this] { reset_button_Action(); });
  Commands::On(Apply_button, &QPushButton::clicked, this, [this] { Apply_button_Action(); });
}

// Runs once, from the constructor, after CreateControls.
void parameters::Open() {
  if (!G::PW_was_open) {
    hide();
    // A hidden palette takes the saved position so it reappears where it was.
    move(G::PWleft, G::PWtop);
  }
  // Moves each Format group from its built position to the window's left edge and keeps its top,
  // so all three overlap and ShowPallet shows one at a time.
  for (QGroupBox* g : {format_group_alt, format_group_Dist, format_group_task}) g->move(kPalletLeft, g->y());
  live_feedback->move(kPalletLeft, live_feedback->y());
  // Always opens on the Flight page, then fills every control and clears the flags the filling
  // raised.
  sel_flight_pallet();
  UpdatePallets();
}

// ---- pallets -------------------------------------------------------------------------

void parameters::ShowPallet(const char* backdrop, const char* tab, bool flight, bool alt, bool dist, bool task) {
  // The backdrop name is also the tab strip's picture, e.g. "left_2_tab" loads
  // ":/palette/left_2_tab.png".
  backdrop_ = QString::fromLatin1(backdrop);
  tabs->setPixmap(Picture(backdrop_));
  // G::tab records the page as "left" or "middle"; reset_button_Action reads it to pick the group
  // to reset.
  G::tab = QString::fromLatin1(tab);
  flight_group->setVisible(flight);
  format_group_alt->setVisible(alt);
  format_group_Dist->setVisible(dist);
  format_group_task->setVisible(task);
  // The sample strip shows on every Format page and hides on Flight.
  live_feedback->setVisible(!flight);
}

void parameters::sel_flight_pallet() { ShowPallet("left_2_tab", "left", true, false, false, false); }
void parameters::set_alt_pallet() { ShowPallet("middle_2_tab", "middle", false, true, false, false); }
void parameters::set_dist_pallet() { ShowPallet("middle_2_tab", "middle", false, false, true, false); }
void parameters::set_task_pallet() { ShowPallet("middle_2_tab", "middle", false, false, false, true); }

void parameters::set_format_pallet(R::Group g) {
  switch (g) {
    case R::Group::Alt: set_alt_pallet(); break;
    case R::Group::Dist: set_dist_pallet(); break;
    case R::Group::Task: set_task_pallet(); break;
    case R::Group::Flight: break;  // on the Flight tab, not here
  }
}

void parameters::tab_left_MouseDown() { sel_flight_pallet(); }

// Placing the print area or the legend has no Format page.
void parameters::tab_center_MouseDown() {
  // FormatGroupOf gives no group for some draw modes, and then the click leaves the page as it is.
  if (const auto g = R::FormatGroupOf(G::DrawMode)) set_format_pallet(*g);
}

// The third tab has no page.
void parameters::tab_right_MouseDown() {}

// ---- apply flags ---------------------------------------------------------------------

void parameters::ApplyFlightOn() {
  // Each flag method marks one group for the next Apply and enables the button; nothing reaches
  // the settings until Apply runs.
  apply_flight = true;
  Apply_button->setEnabled(true);
}
void parameters::applyAltOn() {
  apply_alt = true;
  Apply_button->setEnabled(true);
}
void parameters::ApplyDistOn() {
  Apply_dist = true;
  Apply_button->setEnabled(true);
}
void parameters::ApplyTaskOn() {
  apply_task = true;
  Apply_button->setEnabled(true);
}

// ---- Apply, Reset, UpdatePallets -------------------------------------------------------

void parameters::Apply_button_Action() {
  // A group is copied only when its flag is set, so Apply never overwrites a group whose controls
  // were left untouched.
  if (apply_flight) {
    G::glide_ratio = R::GlideRatio(glide->value());
    G::airspeed = R::FieldNumber(LDfield->text());
    G::CruiseSpeed = R::FieldNumber(CruiseField->text());
    G::CircleRatio = R::CircleShare(circlefield->text());
    // The arrival, max and min pop-ups are read by passing the item text through FieldNumber.
    G::arrival_alt = R::FieldNumber(arrivalMenu->currentText());
    G::wind_vel = wind->value();
    // A bearing typed past 360 and not yet folded by a further key folds here, so the
    // plan never says the wind blows from 365 degrees.
    const int typed = R::FieldNumber(windbearing->text());
    G::wind_dir = R::FoldBearing(typed);
    // Because the bearing field has no text-change handler, putting the folded value back raises
    // no flag.
    if (G::wind_dir != typed) SetText(windbearing, Str(G::wind_dir));
    apply_flight = false;
  }
  if (apply_alt) {
    G::cring_color = color_swatch->FillColor();
    G::text_color = label_swatch->FillColor();
    G::cring_trans = Slider_trans->value();
    G::cring_thick = Slider_thick->value();
    G::label_trans = Slider_label->value();
    G::RingAlt_Max = R::FieldNumber(max->currentText());
    G::RingAlt_Min = R::FieldNumber(min->currentText());
    apply_alt = false;
  }
  if (Apply_dist) {
    G::dring_color = Dcolor_swatch->FillColor();
    G::dtext_color = Dlabel_swatch->FillColor();
    G::dring_trans = DSlider_trans->value();
    G::dring_thick = Dslider_thick->value();
    G::dlabel_trans = DSlider_label->value();
    G::RingDist_max = R::FieldNumber(Dmax->currentText());
    G::RingDist_Min = R::FieldNumber(Dmin->currentText());
    G::spectrum = spectrumbox->isChecked();
    Apply_dist = false;
  }
  if (apply_task) {
    G::TPColor = TPColor_swatch->FillColor();
    G::TPLine_color = TPLine_swatch->FillColor();
    G::TPText_color = TPText_swatch->FillColor();
    G::TPLine_thick = TSlider_thick->value();
    G::Use_BestGlide = bestLD->isChecked();
    G::Use_Circling = circling->isChecked();
    G::Use_Triangle = triangle->isChecked();
    G::Show_Leg_label = Leg_label->isChecked();
    apply_task = false;
  }
  // The button goes off and Redraw runs even when no group was flagged.
  Apply_button->setEnabled(false);
  Redraw();
}

// Refreshes the views that show the settings: the task list and task window only while the task
// summary is open, the legend palette if a canvas host exists, and then the map.
void parameters::Redraw() {
  if (Services::Ask(Services::TaskSummaryOpen)) {
    Services::Call(Services::UpdateTaskList);
    Services::Call(Services::RefreshTaskWindow);
  }
  if (CanvasHost* host = CanvasHost::existing()) host->RefreshLegendPalette();
  G::RebuildMap();
}

namespace {
// A slider shows a setting outside its range at the nearer end.
int InRange(const QSlider* s, long long v) { return int(std::clamp<long long>(v, s->minimum(), s->maximum())); }
// Reset's pop-up entry from the preset, where it names one; else the entry on show.
int PresetEntry(const QComboBox* m, double entry) {
  // An entry outside the pop-up's list, including a negative one, keeps the entry already shown.
  const int e = Numbers::CInt(entry);
  return e >= 0 && e < m->count() ? e : m->currentIndex();
}
QStringList Items(const QComboBox* m) {
  QStringList items;
  for (int i = 0; i < m->count(); ++i) items << m->itemText(i);
  return items;
}
int SettingEntry(const QComboBox* m, int setting) { return R::FindEntry(Items(m), m->currentIndex(), setting); }
// A ring pop-up's entry: Reset counts it from the preset in steps of 1000 ft or 5 NM,
// UpdatePallets looks for the item equal to the setting.
int RingEntry(const QComboBox* m, int setting, double step, bool preset) {
  // E.g. an altitude preset of 8000 ft gives 8000 / 1000 - 1 = 7, and a distance preset of 30 NM
  // gives 30 / 5 - 1 = 5; a preset of 0 gives -1, so PresetEntry keeps the shown entry.
  return preset ? PresetEntry(m, setting / step - 1) : SettingEntry(m, setting);
}
}  // namespace

void parameters::FillPair(QComboBox* first, int firstEntry, QComboBox* second, int secondEntry) {
  // The pair is set to what the settings or presets hold, even where the first value
  // lies past the entry the other pop-up still shows.
  filling_pair_ = true;
  first->setCurrentIndex(firstEntry);
  second->setCurrentIndex(secondEntry);
  filling_pair_ = false;
}

void parameters::FillFlight(bool arrivalPreset) {
  // The slider holds twice the ratio, clamped to 20..140; e.g. a ratio of 80 shows as 140.
  glide->setValue(InRange(glide, 2LL * G::glide_ratio));
  SetText(LDfield, Str(G::airspeed));
  SetText(CruiseField, Str(G::CruiseSpeed));
  SetText(circlefield, R::PercentText(G::CircleRatio));
  // The preset case takes entry 7, the built default, rather than searching for the arrival
  // altitude.
  arrivalMenu->setCurrentIndex(arrivalPreset ? 7 : SettingEntry(arrivalMenu, G::arrival_alt));
  wind->setValue(InRange(wind, G::wind_vel));
  // The bearing is shown as stored; only a key press or Apply folds it.
  SetText(windbearing, Str(G::wind_dir));
}

// Reset passes true for both arguments and UpdatePallets passes false for both.
void parameters::FillAlt(bool maxFirst, bool presetEntries) {
  color_swatch->SetFillColor(G::cring_color);
  label_swatch->SetFillColor(G::text_color);
  Slider_thick->setValue(InRange(Slider_thick, G::cring_thick));
  Slider_trans->setValue(InRange(Slider_trans, G::cring_trans));
  Slider_label->setValue(InRange(Slider_label, G::label_trans));
  const int maxEntry = RingEntry(max, G::RingAlt_Max, 1000, presetEntries);
  const int minEntry = RingEntry(min, G::RingAlt_Min, 1000, presetEntries);
  // Reset sets max before min and UpdatePallets sets min before max; filling_pair_ makes either
  // order leave both entries as computed.
  if (maxFirst) FillPair(max, maxEntry, min, minEntry);
  else FillPair(min, minEntry, max, maxEntry);
}

void parameters::FillDist(bool maxFirst, bool presetEntries) {
  Dcolor_swatch->SetFillColor(G::dring_color);
  Dlabel_swatch->SetFillColor(G::dtext_color);
  Dslider_thick->setValue(InRange(Dslider_thick, G::dring_thick));
  DSlider_trans->setValue(InRange(DSlider_trans, G::dring_trans));
  DSlider_label->setValue(InRange(DSlider_label, G::dlabel_trans));
  // UpdatePallets ticks the box before the pair, Reset after it.
  if (!maxFirst) spectrumbox->setChecked(G::spectrum);
  const int maxEntry = RingEntry(Dmax, G::RingDist_max, 5, presetEntries);
  const int minEntry = RingEntry(Dmin, G::RingDist_Min, 5, presetEntries);
  if (maxFirst) FillPair(Dmax, maxEntry, Dmin, minEntry);
  else FillPair(Dmin, minEntry, Dmax, maxEntry);
  // Ticking the box fires ApplyDistOn like any user toggle.
  if (maxFirst) spectrumbox->setChecked(G::spectrum);
}

void parameters::FillTask() {
  TPColor_swatch->SetFillColor(G::TPColor);
  TPLine_swatch->SetFillColor(G::TPLine_color);
  TPText_swatch->SetFillColor(G::TPText_color);
  TSlider_thick->setValue(InRange(TSlider_thick, G::TPLine_thick));
  bestLD->setChecked(G::Use_BestGlide);
  // Setting both buttons keeps the pair consistent whatever was checked before.
  cruise->setChecked(!G::Use_BestGlide);
  circling->setChecked(G::Use_Circling);
  triangle->setChecked(G::Use_Triangle);
  Leg_label->setChecked(G::Show_Leg_label);
}

// Also runs from Open. It fills Alt, Flight, Dist and then Task, and each fill fires change
// handlers.
void parameters::UpdatePallets() {
  FillAlt(false, false);
  FillFlight(false);
  FillDist(false, false);
  FillTask();
  Apply_button->setEnabled(false);
  // The fills above raised these flags; without clearing them, Apply would be enabled with nothing
  // edited.
  apply_flight = apply_alt = Apply_dist = apply_task = false;
  update();
}

// Resets only the group on the shown page. It loads that group's presets into Global_vars, fills
// its controls from them and redraws when the settings changed.
void parameters::reset_button_Action() {
  // The group on show: the waypoint layer's Format tab shows the task lines, so Reset
  // resets those.
  std::optional<R::Group> shown;
  if (G::tab.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0) shown = R::Group::Flight;
  else if (G::tab.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0) shown = R::FormatGroupOf(G::DrawMode);
  // Any other tab value resets nothing, and so does a Format page whose draw mode has no group.
  if (!shown) return;
  const R::Group group = *shown;
  // Snapshot of the group's settings, compared after the presets to decide whether to redraw.
  const QVariantList before = R::Settings(group);
  switch (group) {
    // Presets go into Global_vars directly, not through Apply. Any control the fill changes still
    // flags its group and enables Apply.
    case R::Group::Flight: G::FlightPresets(); FillFlight(true); break;
    case R::Group::Alt: G::FormatAltPresets(); FillAlt(true, true); break;
    case R::Group::Dist: G::FormatDistPresets(); FillDist(true, true); break;
    case R::Group::Task: G::FormatTaskPresets(); FillTask(); break;
  }
  // The presets are in the plan now: show them, even when no control changed (a colour or
  // the bearing alone stages nothing).
  if (R::Settings(group) != before) Redraw();
}

// ---- control handlers ------------------------------------------------------------------

void parameters::glide_ValueChanged() {
  // Both readouts come from the slider position, so they show an edit before it is applied.
  glideText->setText(R::GlideText(glide->value()));
  NMText->setText(R::NMText(glide->value()));
  ApplyFlightOn();
}

void parameters::wind_ValueChanged() {
  windtext->setText(R::WindText(wind->value()));
  ApplyFlightOn();
}

void parameters::arrivalMenu_Change() { ApplyFlightOn(); }

// Text that parses below 0 or above top brings a message and puts the stored setting back; e.g.
// 250 in LDfield against a top of 200 restores Str(G::airspeed). A value in range flags the Flight
// group.
void parameters::NumberField_TextChange(QLineEdit* field, int top, double stored) {
  const double x = Numbers::Val(field->text());
  if (x < 0 || x > top) {
    Ui::Get().MsgBox(QStringLiteral("Value out of range.  Please enter a value between 0 and ") + Str(top));
    // Putting the stored setting back runs this handler again, which flags the group.
    SetText(field, field == circlefield ? R::PercentText(stored) : Str(Numbers::CInt(stored)));
    return;
  }
  ApplyFlightOn();
}

// The speeds top out at 200, matching the Kts labels, and the circling share tops out at 100
// percent.
void parameters::LDfield_TextChange() { NumberField_TextChange(LDfield, 200, G::airspeed); }
void parameters::CruiseField_TextChange() { NumberField_TextChange(CruiseField, 200, G::CruiseSpeed); }
void parameters::circlefield_TextChange() { NumberField_TextChange(circlefield, 100, G::CircleRatio); }

void parameters::NumberField_ValidationError() { Ui::Get().MsgBox(QStringLiteral("Please enter whole numbers only.")); }

// Runs from the event filter before the key reaches the field, so it folds the text as it stood
// before this key. The new digit is folded by the next key or by Apply.
void parameters::windbearing_KeyDown() {
  const QString text = windbearing->text();
  const QString folded = R::FoldBearingText(text);
  if (folded != text) SetText(windbearing, folded);
  ApplyFlightOn();
}

void parameters::windbearing_ValidationError() {
  Ui::Get().MsgBox(QStringLiteral("Please enter a number between 0 and 360 degrees."));
}

// Shared by the seven slider handlers: it rewrites the readout through ParameterRules::Readout,
// then calls the group's flag method.
void parameters::SliderReadout(QLabel* label, const char* prefix, const QSlider* slider, const char* suffix,
                               void (parameters::*on)()) {
  label->setText(R::Readout(prefix, slider->value(), suffix));
  (this->*on)();
}

void parameters::Slider_trans_ValueChanged() {
  SliderReadout(trans_text, "Ring Transparancy ", Slider_trans, "%", &parameters::applyAltOn);
}
void parameters::Slider_thick_ValueChanged() {
  SliderReadout(thick_text, "Ring Thickness ", Slider_thick, " Pixels", &parameters::applyAltOn);
}
void parameters::Slider_label_ValueChanged() {
  SliderReadout(label_text, "Text Transparancy ", Slider_label, "%", &parameters::applyAltOn);
}
void parameters::DSlider_trans_ValueChanged() {
  SliderReadout(Dtrans_text, "Ring Transparancy ", DSlider_trans, "%", &parameters::ApplyDistOn);
}
void parameters::Dslider_thick_ValueChanged() {
  SliderReadout(Dthick_text, "Ring Thickness ", Dslider_thick, " Pixels", &parameters::ApplyDistOn);
}
void parameters::DSlider_label_ValueChanged() {
  SliderReadout(Dlabel_text, "Text Transparancy ", DSlider_label, "%", &parameters::ApplyDistOn);
}
void parameters::TSlider_thick_ValueChanged() {
  SliderReadout(TPThick_text, "Line Thickness ", TSlider_thick, " Pixels", &parameters::ApplyTaskOn);
}

// Flags the group first, so fills flag it too. Outside FillPair, a max entry below the min entry
// beeps and moves the changed pop-up to the other's entry; e.g. min at 3 with max picked as 1 sets
// max to 3. That re-enters this handler with equal entries and stops there. Entries are compared
// by list position, not item value.
void parameters::RingRange_Change(QComboBox* changed, QComboBox* other, bool changedIsMax,
                                  void (parameters::*on)()) {
  (this->*on)();
  if (filling_pair_) return;
  const int maxEntry = changedIsMax ? changed->currentIndex() : other->currentIndex();
  const int minEntry = changedIsMax ? other->currentIndex() : changed->currentIndex();
  if (maxEntry < minEntry) {
    Ui::Get().Beep();
    changed->setCurrentIndex(other->currentIndex());
    update();
  }
}

void parameters::max_Change() { RingRange_Change(max, min, true, &parameters::applyAltOn); }
void parameters::min_Change() { RingRange_Change(min, max, false, &parameters::applyAltOn); }
void parameters::Dmax_Change() { RingRange_Change(Dmax, Dmin, true, &parameters::ApplyDistOn); }
void parameters::Dmin_Change() { RingRange_Change(Dmin, Dmax, false, &parameters::ApplyDistOn); }

// A cancelled chooser leaves both the colour and the flags as they were; on a choice the flag is
// raised and the swatch takes the colour that Apply later reads.
void parameters::Swatch_MouseDown(ColorWell* swatch, void (parameters::*on)()) {
  const std::optional<QColor> chosen = Ui::Get().PickColor(swatch->FillColor(), QStringLiteral("Choose a color"));
  if (!chosen) return;
  (this->*on)();
  swatch->SetFillColor(*chosen);
}

// ---- window events -----------------------------------------------------------------------

void parameters::OnMove(QMoveEvent* e) {
  // Only a top-level window records its position, which Open restores when the palette was closed.
  QWidget::moveEvent(e);
  if (isWindow()) {
    G::PWtop = pos().y();
    G::PWleft = pos().x();
  }
}

// Hides the window and records its position and closed state for the next build; accepting lets
// WA_DeleteOnClose delete it, and any edits not yet applied go with it.
void parameters::OnClose(QCloseEvent* e) {
  hide();
  G::PW_was_open = false;
  G::PWtop = pos().y();
  G::PWleft = pos().x();
  e->accept();
  // Reaching the palette after it closed builds a new one; this one goes with its edits.
  if (g_parameters == this) g_parameters = nullptr;
}

void parameters::OnMousePress(QMouseEvent* e) {
  // A click on the window's own background calls DeactivateSetPrintArea and then accepts the
  // press.
  G::DeactivateSetPrintArea();
  e->accept();
}

void parameters::OnKeyPress(QKeyEvent* e) {
  // Return presses the default button while it is enabled.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (Apply_button->isEnabled()) Apply_button->click();
    // The key is consumed even while Apply is disabled, so it goes no further.
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// A press on a tab label switches the page and is swallowed; presses on other watched objects pass
// on.
bool parameters::OnEventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    if (watched == tab_left) tab_left_MouseDown();
    else if (watched == tab_center) tab_center_MouseDown();
    else if (watched == tab_right) tab_right_MouseDown();
    else return QWidget::eventFilter(watched, e);
    return true;
  }
  // Every key in the bearing field folds it and flags the Flight group before it lands.
  if (watched == windbearing && e->type() == QEvent::KeyPress) windbearing_KeyDown();
  // The key press still goes on to the field after the handler has run.
  return QWidget::eventFilter(watched, e);
}
