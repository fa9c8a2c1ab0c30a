#pragma once
// The planning parameters palette: the flight figures on the Flight tab and the look of
// the layer being edited on the Format tab. Edits wait in the controls, per group, until
// Apply copies them into the settings; Reset brings back the presets of the group shown.
#include <QWidget>

#include "planning/ParameterRules.h"
#include "platform/ColorWell.h"
#include "platform/Commands.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class parameters : public Commands::GuardedWidget<QWidget> {
  Q_OBJECT
 public:
  static parameters& instance();  // creates it when closed
  static parameters* existing();  // never creates it

  // Copies every planning setting into the controls and clears the pending applies.
  void UpdatePallets();
  // The pallets: the Flight page, or the Format page with the altitude-ring,
  // distance-ring or task-line group.
  void sel_flight_pallet();
  void set_alt_pallet();
  void set_dist_pallet();
  void set_task_pallet();
  void set_format_pallet(ParameterRules::Group g);  // the Format page of a ring or task group

  // ---- apply flags and their On methods ----
  bool apply_flight = false, apply_alt = false, Apply_dist = false, apply_task = false;
  void ApplyFlightOn();
  void applyAltOn();
  void ApplyDistOn();
  void ApplyTaskOn();

  void Apply_button_Action();
  void reset_button_Action();

  // ---- controls ----
  QLabel* tabs = nullptr;
  QLabel* tab_left = nullptr;
  QLabel* tab_center = nullptr;
  QLabel* tab_right = nullptr;
  QLabel* live_feedback = nullptr;
  QGroupBox* flight_group = nullptr;
  QGroupBox* format_group_alt = nullptr;
  QGroupBox* format_group_Dist = nullptr;
  QGroupBox* format_group_task = nullptr;
  QPushButton* reset_button = nullptr;
  QPushButton* Apply_button = nullptr;

  QLabel* glideText = nullptr;
  QLabel* NMText = nullptr;
  QSlider* glide = nullptr;
  QLineEdit* LDfield = nullptr;
  QLineEdit* CruiseField = nullptr;
  QLineEdit* circlefield = nullptr;
  QComboBox* arrivalMenu = nullptr;
  QLabel* windtext = nullptr;
  QSlider* wind = nullptr;
  QLineEdit* windbearing = nullptr;

  ColorWell* color_swatch = nullptr;
  QLabel* trans_text = nullptr;
  QSlider* Slider_trans = nullptr;
  QLabel* thick_text = nullptr;
  QSlider* Slider_thick = nullptr;
  QComboBox* max = nullptr;
  QComboBox* min = nullptr;
  ColorWell* label_swatch = nullptr;
  QLabel* label_text = nullptr;
  QSlider* Slider_label = nullptr;

  ColorWell* Dcolor_swatch = nullptr;
  QCheckBox* spectrumbox = nullptr;
  QLabel* Dtrans_text = nullptr;
  QSlider* DSlider_trans = nullptr;
  QLabel* Dthick_text = nullptr;
  QSlider* Dslider_thick = nullptr;
  QComboBox* Dmax = nullptr;
  QComboBox* Dmin = nullptr;
  ColorWell* Dlabel_swatch = nullptr;
  QLabel* Dlabel_text = nullptr;
  QSlider* DSlider_label = nullptr;

  ColorWell* TPColor_swatch = nullptr;
  ColorWell* TPLine_swatch = nullptr;
  ColorWell* TPText_swatch = nullptr;
  QLabel* TPThick_text = nullptr;
  QSlider* TSlider_thick = nullptr;
  QRadioButton* bestLD = nullptr;
  QRadioButton* cruise = nullptr;
  QCheckBox* Leg_label = nullptr;
  QCheckBox* circling = nullptr;
  QCheckBox* triangle = nullptr;

  // The picture behind the tab strip: "left_2_tab" or "middle_2_tab".
  QString TabBackdrop() const { return backdrop_; }

 protected:
  void OnMove(class QMoveEvent* e) override;
  void OnClose(class QCloseEvent* e) override;
  void OnMousePress(class QMouseEvent* e) override;
  void OnKeyPress(class QKeyEvent* e) override;
  bool OnEventFilter(QObject* watched, QEvent* e) override;

 private:
  parameters();
  void CreateControls();
  void Open();
  void ShowPallet(const char* backdrop, const char* tab, bool flight, bool alt, bool dist, bool task);

  // ---- tab labels ----
  void tab_left_MouseDown();
  void tab_center_MouseDown();
  void tab_right_MouseDown();

  // ---- control handlers ----
  void glide_ValueChanged();
  void wind_ValueChanged();
  void arrivalMenu_Change();
  void NumberField_TextChange(QLineEdit* field, int top, double stored);
  void LDfield_TextChange();
  void CruiseField_TextChange();
  void circlefield_TextChange();
  void NumberField_ValidationError();
  void windbearing_KeyDown();
  void windbearing_ValidationError();
  // A ring or line slider's read-out: prefix, value, suffix; then its group's On method.
  void SliderReadout(QLabel* label, const char* prefix, const QSlider* slider, const char* suffix,
                     void (parameters::*on)());
  void Slider_trans_ValueChanged();
  void Slider_thick_ValueChanged();
  void Slider_label_ValueChanged();
  void DSlider_trans_ValueChanged();
  void Dslider_thick_ValueChanged();
  void DSlider_label_ValueChanged();
  void TSlider_thick_ValueChanged();
  void RingRange_Change(QComboBox* changed, QComboBox* other, bool changedIsMax, void (parameters::*on)());
  void max_Change();
  void min_Change();
  void Dmax_Change();
  void Dmin_Change();
  void Swatch_MouseDown(ColorWell* swatch, void (parameters::*on)());

  // Apply's steps after the copies: task summary, legend, chart.
  void Redraw();
  // Sets a pop-up pair from code, min first or max first, past the ordering rule.
  void FillPair(QComboBox* first, int firstEntry, QComboBox* second, int secondEntry);
  void FillFlight(bool arrivalPreset);
  void FillAlt(bool maxFirst, bool presetEntries);
  void FillDist(bool maxFirst, bool presetEntries);
  void FillTask();

  QString backdrop_;
  bool filling_pair_ = false;  // the program is setting a ring pop-up pair
};
