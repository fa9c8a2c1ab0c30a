// The parameters palette: its controls as filled from the settings, the read-outs and
// checks of every control, staging per group, Apply, Reset and the pallets.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <functional>

#include "app/Tovrin.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "planning/parameters.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"
#include "support/Shots.h"

namespace G = Global_vars;

namespace {

// Exercises the parameters palette singleton through its public controls. The fixture replaces the
// Services hooks for ring drawing, canvas refresh and the task summary with counters, and a
// ScriptedUi records message boxes, beeps and colour prompts, each expected in advance. Each test
// starts from the presets of all four groups (flight, altitude rings, distance rings, task) with
// layer 1 drawn and the plan marked unchanged. An edit sets its group's apply flag and enables
// Apply but changes no setting; Apply copies the flagged groups into Global_vars, Reset restores
// the presets of the group on show, and tab clicks pick the visible pallet for the current layer.
// The constants are the exact texts of the range and digits-only messages.
const char* const kRange200 = "Value out of range.  Please enter a value between 0 and 200";
const char* const kRange100 = "Value out of range.  Please enter a value between 0 and 100";
const char* const kWhole = "Please enter whole numbers only.";

// Puts every group's settings back to their presets, so no test sees another test's edits.
void AllPresets() {
  G::FormatAltPresets();
  G::FormatDistPresets();
  G::FormatTaskPresets();
  G::FlightPresets();
}

// True while any of the four per-group staging flags is set, i.e. while Apply has something to
// copy.
bool AnyFlag(const parameters& p) { return p.apply_flight || p.apply_alt || p.Apply_dist || p.apply_task; }

class Palette : public ::testing::Test {
 protected:
  // Layer 1 and an unchanged plan, so Changed() and the counters only reflect what the test itself
  // does.
  void SetUp() override {
    AllPresets();
    G::mode = 1;
    G::DrawMode = 1;
    G::FileUnchanged();
    Services::DrawRing = [this] { ++rings; };
    Services::RefreshCanvas = [this] { ++refreshes; };
    Services::TaskSummaryOpen = [this] { return summaryOpen; };
    Services::UpdateTaskList = [this] { ++taskLists; };
  }
  // The hooks capture this fixture, so they are cleared before the fixture goes away; left set,
  // they would point into a destroyed object.
  void TearDown() override {
    Services::DrawRing = nullptr;
    Services::RefreshCanvas = nullptr;
    Services::TaskSummaryOpen = nullptr;
    Services::UpdateTaskList = nullptr;
  }
  parameters& P() { return parameters::instance(); }
  // Settings changed behind the palette's back, then shown in it with nothing staged.
  void Refill() { P().UpdatePallets(); }

  // Answers the palette's dialogs and records what it was asked.
  ScriptedUi ui;
  // Counts of calls to the ring-drawing, canvas-refresh and task-list hooks.
  int rings = 0, refreshes = 0, taskLists = 0;
  // The answer the task-summary-open hook gives; Apply and Reset only rebuild the task list while
  // it is true.
  bool summaryOpen = false;
};

}  // namespace

TEST_F(Palette, OpensOnFlightShowingThePresetsWithNothingToApply) {
  parameters& p = P();
  EXPECT_EQ(p.size(), QSize(186, 362));
  EXPECT_TRUE(p.windowTitle().isEmpty());
  EXPECT_EQ(G::tab, "left");
  EXPECT_EQ(p.TabBackdrop(), "left_2_tab");
  // The glide slider holds twice the ratio: 70 for 35:1.
  EXPECT_EQ(p.glideText->text(), "Glide Ratio = 35:1");
  EXPECT_EQ(p.NMText->text(), "= 5.7 NM/1000 ft");
  EXPECT_EQ(p.glide->value(), 70);
  EXPECT_EQ(p.LDfield->text(), "50");
  EXPECT_EQ(p.CruiseField->text(), "70");
  EXPECT_EQ(p.circlefield->text(), "20");
  EXPECT_EQ(p.windbearing->text(), "0");
  EXPECT_EQ(p.arrivalMenu->currentText(), "1500");
  EXPECT_EQ(p.max->currentText(), "8000");
  EXPECT_EQ(p.min->currentText(), "3000");
  EXPECT_EQ(p.Dmax->currentText(), "35");
  EXPECT_EQ(p.Dmin->currentText(), "5");
  EXPECT_EQ(p.thick_text->text(), "Ring Thickness 6 Pixels");
  EXPECT_EQ(p.trans_text->text(), "Ring Transparancy 50%");
  EXPECT_EQ(p.Dtrans_text->text(), "Ring Transparancy 30%");
  EXPECT_EQ(p.Dthick_text->text(), "Ring Thickness 7 Pixels");
  EXPECT_EQ(p.TPThick_text->text(), "Line Thickness 6 Pixels");
  // The label sliders already hold the preset 0: their labels keep the text they were built with.
  EXPECT_EQ(p.label_text->text(), "Text Transparancy");
  EXPECT_EQ(p.Dlabel_text->text(), "Text Transparancy");
  EXPECT_EQ(p.windtext->text(), "Wind Velocity = 0 knots");
  EXPECT_EQ(p.color_swatch->FillColor(), QColor(200, 60, 60));
  EXPECT_EQ(p.TPColor_swatch->FillColor(), QColor(20, 20, 225));
  EXPECT_FALSE(p.spectrumbox->isChecked());
  EXPECT_TRUE(p.cruise->isChecked());
  EXPECT_FALSE(p.bestLD->isChecked());
  EXPECT_TRUE(p.Leg_label->isChecked());
  // Apply stays disabled with nothing staged, yet it is the default button, so Return reaches it
  // once a group is staged.
  EXPECT_FALSE(p.Apply_button->isEnabled());
  EXPECT_FALSE(AnyFlag(p));
  EXPECT_TRUE(p.Apply_button->isDefault());

  // Flight pallet; the Format groups and the sample brought in to the left edge, hidden.
  EXPECT_FALSE(p.flight_group->isHidden());
  // Every pallet but Flight starts hidden, placed at x 8 so that any of them can take the same
  // spot.
  for (QWidget* w : {static_cast<QWidget*>(p.format_group_alt), static_cast<QWidget*>(p.format_group_Dist),
                     static_cast<QWidget*>(p.format_group_task), static_cast<QWidget*>(p.live_feedback)}) {
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(w->x(), 8) << w->objectName().toStdString();
  }
  // Controls sit at their window places: the glide slider at 19,75, the ring swatch at 20,82.
  EXPECT_EQ(p.glide->mapTo(&p, QPoint(0, 0)), QPoint(19, 75));
  EXPECT_EQ(p.color_swatch->mapTo(&p, QPoint(0, 0)), QPoint(20, 82));
  EXPECT_EQ(p.triangle->mapTo(&p, QPoint(0, 0)), QPoint(20, 293));
  EXPECT_EQ(p.glide->pageStep(), 20);
  // Thickness runs from 2 to 25 pixels; a larger setting shows clamped at 25.
  EXPECT_EQ(p.Slider_thick->minimum(), 2);
  EXPECT_EQ(p.Slider_thick->maximum(), 25);
  EXPECT_EQ(p.arrivalMenu->count(), 11);
  // The label text is checked exactly as built, spelling included.
  EXPECT_EQ(p.findChild<QLabel*>("StaticText29")->text(), "Calculate duraton using:");
}

TEST_F(Palette, SlidersWriteTheirReadoutAndStageTheirGroupOnly) {
  parameters& p = P();
  // 71 means 35.5:1: the ratio read-out keeps its whole part while the NM figure moves.
  p.glide->setValue(71);
  EXPECT_EQ(p.glideText->text(), "Glide Ratio = 35:1");
  EXPECT_EQ(p.NMText->text(), "= 5.8 NM/1000 ft");
  EXPECT_TRUE(p.apply_flight);
  EXPECT_TRUE(p.Apply_button->isEnabled());
  EXPECT_EQ(G::glide_ratio, 35) << "no setting changes before Apply";
  p.wind->setValue(15);
  EXPECT_EQ(p.windtext->text(), "Wind Velocity = 15 knots");
  // A distance-ring control stages the distance group and leaves the altitude and task groups
  // alone.
  p.DSlider_label->setValue(40);
  EXPECT_EQ(p.Dlabel_text->text(), "Text Transparancy 40%");
  EXPECT_TRUE(p.Apply_dist);
  EXPECT_FALSE(p.apply_alt);
  EXPECT_FALSE(p.apply_task);
}

// Settings outside a slider's range show at its nearest end, and filling from settings stages
// nothing.
TEST_F(Palette, SlidersShowAnOutOfRangeSettingClamped) {
  // 100:1 would need 200 on the slider; it stops at 140, shown as 70:1.
  G::glide_ratio = 100;
  G::wind_vel = -4;
  G::cring_thick = 60;
  Refill();
  EXPECT_EQ(P().glide->value(), 140);
  EXPECT_EQ(P().glideText->text(), "Glide Ratio = 70:1");
  EXPECT_EQ(P().wind->value(), 0);
  EXPECT_EQ(P().Slider_thick->value(), 25);
  EXPECT_FALSE(AnyFlag(P()));
}

// Each text change is checked against the field's range: 0–200 for the speed fields, 0–100 for the
// circling share.
TEST_F(Palette, NumberFieldsCheckTheirRangeAtEveryChange) {
  parameters& p = P();
  p.LDfield->setText("200");
  EXPECT_TRUE(p.apply_flight) << "200 itself is accepted";
  EXPECT_TRUE(ui.messages.isEmpty());

  // Typing 2, 0, 1 into the emptied field: the message comes as the 1 lands.
  p.LDfield->clear();
  QTest::keyClicks(p.LDfield, "20");
  EXPECT_TRUE(ui.messages.isEmpty());
  // Cleared here so the assertion below sees the flag set by the pass that restores the stored
  // value, not by the earlier typing.
  p.apply_flight = false;
  ui.ExpectMessage(kRange200);
  // The text becomes 201 as the 1 lands, one above the limit.
  QTest::keyClick(p.LDfield, '1');
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(p.LDfield->text(), "50") << "the stored setting, not the last entry";
  EXPECT_TRUE(p.apply_flight) << "flagged by the pass that put the setting back";

  // A refused value is replaced by the stored setting: 20 for circling, 70 for cruise.
  ui.ExpectMessage(kRange100);
  p.circlefield->setText("101");
  EXPECT_EQ(p.circlefield->text(), "20");
  ui.ExpectMessage(kRange200);
  p.CruiseField->setText("250");
  EXPECT_EQ(p.CruiseField->text(), "70");
}

// Emptied fields apply as zero; a field left as it is keeps its setting, as the cruise speed of 70
// shows.
TEST_F(Palette, EmptiedFieldsApplyAsZero) {
  parameters& p = P();
  // Clearing is a text change, so it stages the Flight group just as typing would.
  p.circlefield->clear();
  EXPECT_TRUE(p.apply_flight);
  p.LDfield->clear();
  p.Apply_button->click();
  EXPECT_EQ(G::CircleRatio, 0);
  EXPECT_EQ(G::airspeed, 0);
  EXPECT_EQ(G::CruiseSpeed, 70);
}

TEST_F(Palette, TheMaskRefusesALetterOrAFourthDigitWithoutStaging) {
  G::airspeed = 100;
  Refill();
  parameters& p = P();
  // The caret goes to the end of "100", so the 1 would be a fourth digit.
  p.LDfield->setCursorPosition(3);
  // Two refused keys give two messages.
  ui.ExpectMessage(kWhole).ExpectMessage(kWhole);
  QTest::keyClick(p.LDfield, '1');
  QTest::keyClick(p.LDfield, 'a');
  EXPECT_EQ(p.LDfield->text(), "100");
  EXPECT_FALSE(p.apply_flight);
  ui.ExpectMessage("Please enter a number between 0 and 360 degrees.");
  // The bearing field has its own message for a refused key.
  QTest::keyClick(p.windbearing, 'x');
  EXPECT_EQ(p.windbearing->text(), "0");
}

// A key the mask refuses leaves the field's text exactly as it was and says so once, whatever
// text the program put there: a document's circling share of 0.125 shows "12.5", its speed of
// 1000 shows "1000"; a field the pilot emptied takes nothing but digits; Undo goes back to
// the program's text without a word.
TEST_F(Palette, ARefusedKeyLeavesWhateverTextTheProgramPutThere) {
  // Each case fills the palette from chosen settings, may type over a field, then sends one key at
  // its end and checks the text, the message and whether the Flight group got staged.
  const char* const kBearing = "Please enter a number between 0 and 360 degrees.";
  struct Case {
    const char* what;
    QLineEdit* parameters::*field;
    std::function<void()> settings;  // before the palette is filled from them
    const char* over;                // then the pilot types this over the whole text (none: null)
    QKeyCombination key;
    const char* after;
    const char* message;  // the one message of the key, or none
    bool staged;          // the Flight group afterwards
  };
  // These helpers build the per-case setting lambdas: a speed for LDfield or a share for the
  // circling field, which shows the share times 100.
  const auto speed = [](int v) { return [v] { G::airspeed = v; }; };
  const auto share = [](double v) { return [v] { G::CircleRatio = v; }; };
  const auto none = [] {};
  const Case cases[] = {
      {"valid", &parameters::LDfield, speed(50), nullptr, Qt::Key_A, "50", kWhole, false},
      {"valid, a fourth digit", &parameters::LDfield, speed(123), nullptr, Qt::Key_4, "123", kWhole, false},
      {"12.5", &parameters::circlefield, share(0.125), nullptr, Qt::Key_A, "12.5", kWhole, false},
      {"12.5, a digit", &parameters::circlefield, share(0.125), nullptr, Qt::Key_5, "12.5", kWhole, false},
      {"12.5, Backspace", &parameters::circlefield, share(0.125), nullptr, Qt::Key_Backspace, "12.", nullptr, true},
      {"12.5 typed over, Undo", &parameters::circlefield, share(0.125), "3", Qt::CTRL | Qt::Key_Z, "12.5", nullptr,
       true},
      {"1000", &parameters::LDfield, speed(1000), nullptr, Qt::Key_A, "1000", kWhole, false},
      {"1000, a digit", &parameters::LDfield, speed(1000), nullptr, Qt::Key_5, "1000", kWhole, false},
      {"empty", &parameters::CruiseField, none, "", Qt::Key_A, "", kWhole, false},
      {"empty, a digit", &parameters::CruiseField, none, "", Qt::Key_7, "7", nullptr, true},
      {"bearing", &parameters::windbearing, [] { G::wind_dir = 90; }, nullptr, Qt::Key_X, "90", kBearing, true},
  };
  // Presets and a refill clear any text the previous case left before this case's settings are
  // filled in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AllPresets();
    Refill();
    c.settings();
    // A speed above 200 raises the range message while the palette fills, so it is expected before
    // the refill that raises it.
    if (G::airspeed > 200) ui.ExpectMessage(kRange200);  // once, as the palette is filled
    Refill();
    parameters& p = P();
    QLineEdit* f = p.*c.field;
    // Typing over is set up first; the flag and Apply are then reset so only the final key can
    // stage the group.
    if (c.over) {
      f->selectAll();
      if (*c.over) QTest::keyClicks(f, c.over);
      else QTest::keyClick(f, Qt::Key_Backspace);
      ASSERT_EQ(f->text().toStdString(), c.over);
      p.apply_flight = false;
      p.Apply_button->setEnabled(false);
    }
    // Only messages raised by the key itself are compared.
    const qsizetype shown = ui.messages.size();
    f->setCursorPosition(int(f->text().size()));
    if (c.message) ui.ExpectMessage(c.message);
    // The combination is split into key and modifiers, so the Undo case sends Ctrl+Z.
    QTest::keyClick(f, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(f->text().toStdString(), c.after);
    EXPECT_EQ(ui.messages.mid(shown).join(" | ").toStdString(), c.message ? c.message : "");
    EXPECT_EQ(p.apply_flight, c.staged);
    EXPECT_EQ(p.Apply_button->isEnabled(), c.staged);
  }
}

// A document's out-of-range speed is shown as stored, with one message and nothing staged.
TEST_F(Palette, ADocumentsOutOfRangeSpeedShowsOnceAndStagesNothing) {
  parameters& p = P();
  G::airspeed = 250;
  ui.ExpectMessage(kRange200);
  Refill();
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(p.LDfield->text(), "250");
  EXPECT_FALSE(AnyFlag(p));
  EXPECT_FALSE(p.Apply_button->isEnabled());
  Refill();  // already shown: no change, no message
  EXPECT_EQ(ui.messages.size(), 1);
}

// 0.07 × 100 is not exactly 7 in binary floating point, yet the field shows 7, and 0.125 shows
// 12.5.
TEST_F(Palette, CirclingShareShowsRounded) {
  G::CircleRatio = 0.07;
  Refill();
  EXPECT_EQ(P().circlefield->text(), "7");
  // A digit typed over it is no false range message.
  P().circlefield->setCursorPosition(1);
  // The 5 goes after the 7, giving 75, which is within 0–100, so no message is raised.
  QTest::keyClick(P().circlefield, '5');
  EXPECT_EQ(P().circlefield->text(), "75");
  EXPECT_TRUE(ui.messages.isEmpty());
  G::CircleRatio = 0.125;
  Refill();
  EXPECT_EQ(P().circlefield->text(), "12.5");
}

TEST_F(Palette, FieldsSelectTheirValueOnFocus) {
  parameters& p = P();
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  // Focus by Tab selects the whole value.
  QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(p.CruiseField, &tab);
  EXPECT_EQ(p.CruiseField->selectionStart(), 0);
  EXPECT_EQ(p.CruiseField->selectedText(), "70");

  // A click places the caret first; the selection follows it.
  p.LDfield->deselect();
  // With mouse focus the click puts the caret in place first, and the whole value is selected
  // after it.
  QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(p.LDfield, &click);
  QTest::mouseClick(p.LDfield, Qt::LeftButton, {}, QPoint(p.LDfield->width() - 3, p.LDfield->height() / 2));
  EXPECT_EQ(p.LDfield->selectedText(), "50");
}

TEST_F(Palette, BearingFoldsAtTheNextKeyAndEveryKeyStages) {
  parameters& p = P();
  QLineEdit* f = p.windbearing;
  // Text set by the program raises no edit event, so nothing is staged yet.
  f->setText("360");
  EXPECT_FALSE(p.apply_flight) << "text set by the program flags nothing";
  f->setCursorPosition(3);
  QTest::keyClick(f, Qt::Key_Right);
  EXPECT_EQ(f->text(), "360") << "360 stays";
  EXPECT_TRUE(p.apply_flight) << "an arrow key flags the Flight group";

  f->clear();
  QTest::keyClicks(f, "365");
  EXPECT_EQ(f->text(), "365");
  QTest::keyClick(f, Qt::Key_Left);
  // Any key after 365 folds the bearing into 0–359: 365 becomes 5.
  EXPECT_EQ(f->text(), "5");
  // 720 folds to 0 and 999 to 279, i.e. the bearing modulo 360.
  for (auto [typed, folded] : {std::pair{"720", "0"}, std::pair{"999", "279"}}) {
    f->setText(typed);
    QTest::keyClick(f, Qt::Key_End);
    EXPECT_EQ(f->text(), folded);
  }

  // Apply folds a bearing that no further key has folded, and shows it.
  f->setText("365");
  p.Apply_button->click();
  EXPECT_EQ(G::wind_dir, 5);
  EXPECT_EQ(f->text(), "5");
}

// A maximum set below the minimum beeps and is raised to the minimum; a minimum set above the
// maximum beeps and is lowered to it.
TEST_F(Palette, RingPopupsKeepTheMaximumAtOrAboveTheMinimum) {
  parameters& p = P();
  // The menu's first entry, 1000 ft, lies below the 3000 minimum, so the maximum is raised to
  // 3000.
  p.max->setCurrentIndex(0);  // 1000 ft, below the minimum's 3000
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(p.max->currentText(), "3000");
  EXPECT_TRUE(p.apply_alt);

  // Entry 4 is 5000 in both altitude menus.
  p.max->setCurrentIndex(4);
  p.min->setCurrentIndex(4);  // equal is allowed
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(p.min->currentText(), "5000");

  p.Dmin->setCurrentIndex(9);  // 50 NM, above the maximum's 35
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(p.Dmin->currentText(), "35");
  EXPECT_TRUE(p.Apply_dist);
}

// Filling from settings or from Reset can cross the pair for a moment, but it must show the
// settings without the beep an edit would give.
TEST_F(Palette, FillsOfCrossedPairsShowTheSettingsWithoutABeep) {
  parameters& p = P();
  // UpdatePallets sets the minimum first: 10000 lies above the 8000 on show.
  G::RingAlt_Min = 10000;
  G::RingAlt_Max = 12000;
  G::RingDist_Min = 40;
  G::RingDist_max = 45;
  Refill();
  EXPECT_EQ(p.min->currentText(), "10000");
  EXPECT_EQ(p.max->currentText(), "12000");
  EXPECT_EQ(p.Dmin->currentText(), "40");
  EXPECT_EQ(p.Dmax->currentText(), "45");

  // Reset sets the maximum first: 8000 lies below the 10000 on show.
  G::tab = "middle";
  G::DrawMode = 1;
  p.reset_button->click();
  EXPECT_EQ(p.max->currentText(), "8000");
  EXPECT_EQ(p.min->currentText(), "3000");
  // Layer 2 shows the distance pallet, so this Reset restores the distance pair.
  G::DrawMode = 2;
  p.reset_button->click();
  EXPECT_EQ(p.Dmax->currentText(), "35");
  EXPECT_EQ(p.Dmin->currentText(), "5");
  EXPECT_EQ(ui.beeps, 0);

  // A setting no entry equals leaves the entry on show.
  G::RingAlt_Max = 8500;
  Refill();
  EXPECT_EQ(p.max->currentText(), "8000");
}

TEST_F(Palette, SwatchesPickAColourOrChangeNothing) {
  parameters& p = P();
  // A cancelled colour dialog leaves the swatch and stages nothing.
  ui.ExpectColor(std::nullopt);
  QTest::mouseClick(p.color_swatch, Qt::LeftButton);
  EXPECT_EQ(p.color_swatch->FillColor(), QColor(200, 60, 60));
  EXPECT_FALSE(p.Apply_button->isEnabled());
  ASSERT_EQ(ui.colorPrompts.size(), 1);
  EXPECT_EQ(ui.colorPrompts[0], "Choose a color");
  EXPECT_EQ(ui.colorStarts[0], QColor(200, 60, 60));

  ui.ExpectColor(QColor(20, 20, 225));
  QTest::mouseClick(p.TPColor_swatch, Qt::LeftButton);
  // Any colour picked stages, even the one already shown.
  EXPECT_TRUE(p.apply_task) << "the very same colour stages the group";

  ui.ExpectColor(QColor(0, 128, 255));
  QTest::mouseClick(p.Dlabel_swatch, Qt::LeftButton);
  EXPECT_EQ(p.Dlabel_swatch->FillColor(), QColor(0, 128, 255));
  EXPECT_TRUE(p.Apply_dist);
  EXPECT_FALSE(p.apply_alt);
}

// Edits in the flight, task and altitude-menu controls, then one Apply that copies them all and
// redraws once.
TEST_F(Palette, ApplyCopiesTheStagedGroupsAndRedrawsOnce) {
  parameters& p = P();
  G::cring_thick = 9;  // a setting the palette does not show: its group is not staged
  // 71 on the slider is applied as a glide ratio of 35.
  p.glide->setValue(71);
  p.wind->setValue(15);
  // Arrival menu entry 4 is 600 ft.
  p.arrivalMenu->setCurrentIndex(4);
  p.TSlider_thick->setValue(10);
  p.bestLD->setChecked(true);
  p.Apply_button->click();
  EXPECT_EQ(G::glide_ratio, 35);
  EXPECT_EQ(G::wind_vel, 15);
  EXPECT_EQ(G::arrival_alt, 600);
  EXPECT_EQ(G::TPLine_thick, 10);
  EXPECT_TRUE(G::Use_BestGlide);
  EXPECT_EQ(G::cring_thick, 9) << "the altitude-ring group was not staged";
  EXPECT_TRUE(G::Changed());
  EXPECT_FALSE(p.Apply_button->isEnabled());
  EXPECT_FALSE(AnyFlag(p));
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(taskLists, 0) << "both task summary sections closed";

  // With a summary section open, Apply also rebuilds the task list.
  summaryOpen = true;
  p.circling->setChecked(true);
  p.Apply_button->click();
  EXPECT_EQ(taskLists, 1);
  EXPECT_TRUE(G::Use_Circling);
}

// The legend's wind text follows Apply only while the legend is shown.
TEST_F(Palette, ApplyRefreshesTheLegendOnlyWhileItsPaletteIsShown) {
  MainWindow::instance();
  parameters& p = P();
  LegendWindow& lw = LegendWindow::instance();
  lw.hide();
  p.wind->setValue(15);
  p.Apply_button->click();
  EXPECT_FALSE(lw.Wndspdtext->text().contains("15"));
  lw.show();
  p.wind->setValue(20);
  p.Apply_button->click();
  EXPECT_TRUE(lw.Wndspdtext->text().contains("20")) << lw.Wndspdtext->text().toStdString();
}

TEST_F(Palette, ReturnPressesApplyWhileItIsEnabled) {
  parameters& p = P();
  // Apply is disabled, so Return changes nothing.
  QTest::keyClick(p.glide, Qt::Key_Return);
  EXPECT_FALSE(G::Changed());
  // Slider 60 is a 30:1 ratio, applied by the Return pressed in another field.
  p.glide->setValue(60);
  QTest::keyClick(p.LDfield, Qt::Key_Return);
  EXPECT_EQ(G::glide_ratio, 30);
  EXPECT_TRUE(G::Changed());
  EXPECT_FALSE(p.Apply_button->isEnabled());
}

// Reset on each tab and layer: the group on show gets its presets; the plan is marked
// changed and redrawn exactly when a setting changed.
TEST_F(Palette, ResetPutsThePresetsOfTheGroupOnShow) {
  // The left tab always resets Flight; the middle tab resets altitude on layer 1, distance on 2
  // and task on 3 and 4, and nothing on 5 to 7.
  parameters& p = P();
  struct Case {
    const char* tab;
    int layer;
    const char* group;  // nullptr: Reset does nothing
  } cases[] = {{"left", 1, "flight"},   {"left", 5, "flight"},  {"middle", 1, "alt"}, {"middle", 2, "dist"},
               {"middle", 3, "task"},   {"middle", 4, "task"},  {"middle", 5, nullptr},
               {"middle", 6, nullptr},  {"middle", 7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + std::to_string(c.layer));
    // Every group away from its presets, shown in the palette with nothing staged.
    G::airspeed = 60;
    G::wind_dir = 90;
    G::RingAlt_Max = 12000;
    G::RingAlt_Min = 1000;
    G::cring_thick = 3;
    G::RingDist_max = 20;
    G::RingDist_Min = 10;
    G::dring_color = Qt::green;
    G::TPLine_thick = 12;
    G::Use_BestGlide = true;
    Refill();
    G::tab = c.tab;
    G::DrawMode = c.layer;
    // The mark and the counters are cleared after the refill, so only the Reset counts.
    G::FileUnchanged();
    rings = refreshes = 0;
    p.reset_button->click();
    const std::string g = c.group ? c.group : "";
    EXPECT_EQ(G::airspeed, g == "flight" ? 50 : 60);
    EXPECT_EQ(G::wind_dir, g == "flight" ? 0 : 90);
    EXPECT_EQ(G::RingAlt_Max, g == "alt" ? 8000 : 12000);
    EXPECT_EQ(G::cring_thick, g == "alt" ? 6 : 3);
    EXPECT_EQ(G::RingDist_max, g == "dist" ? 35 : 20);
    EXPECT_EQ(G::dring_color, g == "dist" ? QColor(200, 60, 60) : QColor(Qt::green));
    EXPECT_EQ(G::TPLine_thick, g == "task" ? 6 : 12);
    EXPECT_EQ(G::Use_BestGlide, g != "task");
    EXPECT_EQ(G::Changed(), c.group != nullptr);
    EXPECT_EQ(rings, c.group ? 1 : 0);
    EXPECT_EQ(p.Apply_button->isEnabled(), c.group != nullptr) << "the changed controls stage the group";
    if (g == "flight") {
      EXPECT_EQ(p.LDfield->text(), "50");
      // Arrival menu entry 7 is the preset, 1500.
      EXPECT_EQ(p.arrivalMenu->currentIndex(), 7);
      EXPECT_TRUE(p.apply_flight);
    }
    if (g == "alt") {
      EXPECT_EQ(p.max->currentIndex(), 7);
      EXPECT_EQ(p.min->currentIndex(), 2);
      EXPECT_EQ(p.thick_text->text(), "Ring Thickness 6 Pixels");
      EXPECT_TRUE(p.apply_alt);
    }
    if (g == "dist") {
      EXPECT_EQ(p.Dmax->currentIndex(), 6);
      EXPECT_EQ(p.Dmin->currentIndex(), 0);
      EXPECT_EQ(p.Dcolor_swatch->FillColor(), QColor(200, 60, 60));
    }
    if (g == "task") EXPECT_TRUE(p.cruise->isChecked());
  }
}

// The bearing field and the swatches raise no change event, so a Reset of them alone redraws and
// marks the plan without enabling Apply.
TEST_F(Palette, ResetOfAColourOrBearingAloneStagesNothingButRedraws) {
  parameters& p = P();
  G::wind_dir = 270;
  Refill();
  G::FileUnchanged();  // a plan saved with that wind
  G::tab = "left";
  p.reset_button->click();
  EXPECT_EQ(G::wind_dir, 0);
  EXPECT_EQ(p.windbearing->text(), "0");
  EXPECT_FALSE(p.Apply_button->isEnabled()) << "the bearing field has no change event";
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(rings, 1);

  // Everything already at its presets: nothing at all.
  G::FileUnchanged();
  rings = 0;
  p.reset_button->click();
  EXPECT_FALSE(G::Changed());
  EXPECT_EQ(rings, 0);
  EXPECT_FALSE(p.Apply_button->isEnabled());

  G::cring_color = Qt::blue;
  Refill();
  G::FileUnchanged();
  G::tab = "middle";
  p.reset_button->click();
  EXPECT_EQ(p.color_swatch->FillColor(), QColor(200, 60, 60));
  EXPECT_FALSE(p.Apply_button->isEnabled());
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(rings, 1);
}

// Apply, and a Reset that changed a setting, rebuild the task list and then redraw the task
// summary window, while one of its sections is open.
TEST_F(Palette, ApplyAndAResetThatChangedASettingRedrawTheTaskSummary) {
  parameters& p = P();
  std::vector<std::string> calls;
  // Both hooks log into one list, so the order of the two calls is checked too.
  Services::UpdateTaskList = [&] { calls.push_back("task list"); };
  Services::RefreshTaskWindow = [&] { calls.push_back("redraw"); };
  struct Case {
    const char* what;
    std::function<void()> act;
    bool redraws;  // with a section open
  } cases[] = {
      {"apply", [&] { p.wind->setValue(p.wind->value() + 5); p.Apply_button->click(); }, true},
      {"reset that changed a speed", [&] { G::airspeed = 60; Refill(); G::tab = "left"; p.reset_button->click(); },
       true},
      {"reset with the presets on show", [&] { Refill(); G::tab = "left"; p.reset_button->click(); }, false},
  };
  for (const Case& c : cases) {
    for (bool open : {true, false}) {
      // Flight presets before each pass, so the "presets on show" case really changes nothing and
      // the speed case really changes one setting.
      G::FlightPresets();
      summaryOpen = open;
      calls.clear();
      c.act();
      const std::vector<std::string> want =
          open && c.redraws ? std::vector<std::string>{"task list", "redraw"} : std::vector<std::string>{};
      EXPECT_EQ(calls, want) << c.what << (open ? ", a section open" : ", both sections closed");
    }
  }
}

// A press on the palette's background ends the print-area tool (Define or Move) while the
// print-area palette is shown; with that palette hidden the tool stays.
TEST_F(Palette, APressOnTheBackgroundEndsThePrintAreaTool) {
  parameters& p = P();
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  QPoint background(-1, -1);
  for (int y = 0; y < p.height() && background.x() < 0; y += 4)
    for (int x = 0; x < p.width() && background.x() < 0; x += 4)
      if (!p.childAt(x, y)) background = QPoint(x, y);
  ASSERT_GE(background.x(), 0);

  bool paletteShown = false;
  int released = 0, cursors = 0;
  Services::PrintPaletteShown = [&] { return paletteShown; };
  Services::ReleasePrintTools = [&] { ++released; };
  Services::SetCanvasCursor = [&] { ++cursors; };
  // For both print-area tools: with the print palette shown, the press puts the layer back to 3
  // and the cursor back to "insert", and calls each release hook once; with it hidden, both stay.
  for (int tool : {7, 5}) {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(std::to_string(tool) + (shown ? " shown" : " hidden"));
      paletteShown = shown;
      released = cursors = 0;
      G::DrawMode = 3;
      G::CursorType = "insert";
      // Starting the tool sets the layer to the tool's number and the cursor to "print".
      G::BeginPlacement(tool);
      QTest::mouseClick(&p, Qt::LeftButton, {}, background);
      EXPECT_EQ(G::DrawMode, shown ? 3 : tool);
      EXPECT_EQ(G::CursorType, shown ? "insert" : "print");
      EXPECT_EQ(released, shown ? 1 : 0);
      EXPECT_EQ(cursors, shown ? 1 : 0);
    }
  }
}

// Flight is shown on any layer; Format shows the layer's group plus the sample for layers 1 to 4
// and changes nothing on 5 to 7.
TEST_F(Palette, TabClicksShowThePalletOfTheLayer) {
  parameters& p = P();
  struct Case {
    int layer;
    const char* group;  // the Format group shown by a click on Format; nullptr: nothing changes
  } cases[] = {{1, "format_group_alt"}, {2, "format_group_Dist"}, {3, "format_group_task"},
               {4, "format_group_task"}, {5, nullptr},           {6, nullptr},
               {7, nullptr}};
  const QList<QWidget*> containers = {p.flight_group, p.format_group_alt, p.format_group_Dist, p.format_group_task,
                                      p.live_feedback};
  auto shown = [&] {
    QStringList names;
    for (QWidget* w : containers)
      if (!w->isHidden()) names << w->objectName();
    return names.join(' ').toStdString();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    G::DrawMode = c.layer;
    QTest::mouseClick(p.tab_left, Qt::LeftButton);
    EXPECT_EQ(shown(), "flight_group");
    EXPECT_EQ(G::tab, "left");
    QTest::mouseClick(p.tab_center, Qt::LeftButton);
    if (c.group) {
      EXPECT_EQ(shown(), std::string(c.group) + " live_feedback");
      EXPECT_EQ(G::tab, "middle");
      EXPECT_EQ(p.TabBackdrop(), "middle_2_tab");
    } else {
      EXPECT_EQ(shown(), "flight_group");
      EXPECT_EQ(G::tab, "left");
      EXPECT_EQ(p.TabBackdrop(), "left_2_tab");
    }
    // The right tab leaves the tab that was shown.
    QTest::mouseClick(p.tab_right, Qt::LeftButton);  // the third tab has no page
    EXPECT_EQ(G::tab, c.group ? "middle" : "left");
  }
  EXPECT_FALSE(AnyFlag(p)) << "pallets touch no control";
}

// Closing drops staged edits and destroys the palette; changing layer builds it again hidden on
// the new layer's Format group, and the Window command shows it at the closed position, refilled.
TEST_F(Palette, ClosedOnFormatItComesBackOnTheNewLayersGroup) {
  MainWindow& w = MainWindow::instance();
  parameters* p = parameters::existing();
  ASSERT_NE(p, nullptr);
  w.SelectContour();
  QTest::mouseClick(p->tab_center, Qt::LeftButton);
  ASSERT_FALSE(p->format_group_alt->isHidden());
  p->move(300, 200);
  p->Dslider_thick->setValue(20);  // an edit that closing drops
  p->close();
  EXPECT_FALSE(G::PW_was_open);
  EXPECT_EQ(parameters::existing(), nullptr);
  // The position recorded at close, used to check where it reappears.
  const QPoint closedAt(G::PWleft, G::PWtop);

  w.SelectRing();
  p = parameters::existing();
  ASSERT_NE(p, nullptr) << "a change of layer builds it again";
  EXPECT_FALSE(p->isVisible());
  EXPECT_FALSE(p->format_group_Dist->isHidden());
  EXPECT_TRUE(p->flight_group->isHidden());
  EXPECT_EQ(G::tab, "middle");

  Tovrin::instance().WindowParameters();
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(p->pos(), closedAt);
  EXPECT_EQ(p->Dslider_thick->value(), 7) << "refilled from the settings";
  EXPECT_FALSE(p->Apply_button->isEnabled());
  EXPECT_FALSE(G::PW_was_open) << "the Window command leaves the mark";
}

// On Flight a layer change keeps Flight; on Format it switches to the new layer's Format group.
TEST_F(Palette, LayerChangeOnFlightOnlyRedrawsThePalette) {
  MainWindow& w = MainWindow::instance();
  parameters& p = *parameters::existing();
  QTest::mouseClick(p.tab_left, Qt::LeftButton);
  w.SelectTask();
  EXPECT_FALSE(p.flight_group->isHidden());
  EXPECT_EQ(G::tab, "left");
  QTest::mouseClick(p.tab_center, Qt::LeftButton);
  EXPECT_FALSE(p.format_group_task->isHidden());
  w.SelectWP();
  EXPECT_FALSE(p.format_group_task->isHidden());
  w.SelectContour();
  EXPECT_FALSE(p.format_group_alt->isHidden());
  EXPECT_EQ(G::tab, "middle");
}

// For a look: TOVRIN_SCREENSHOT=dir saves the Flight tab and the Format tab of each layer.
TEST_F(Palette, Screenshots) {
  // Skipped unless the variable names an output directory.
  if (qEnvironmentVariable("TOVRIN_SCREENSHOT").isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENSHOT not set";
  parameters& p = P();
  ShotOf(p, "palette_flight.png");
  for (int layer : {1, 2, 3}) {
    G::DrawMode = layer;
    QTest::mouseClick(p.tab_center, Qt::LeftButton);
    ShotOf(p, QStringLiteral("palette_format_%1.png").arg(layer));
  }
}
