// The radio group: the inner QGroupBox of radios and the data-bound control
// around it.
#include "controls/edits/radio_group.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/styles.h"
#include "core/number.h"
#include "core/obj_list.h"
#include "core/session_info.h"
#include "session/captions.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

// ---- O_Radiogroup_ctrl ---------------------------------------------------------

O_Radiogroup_ctrl::O_Radiogroup_ctrl(QWidget* parent) : QGroupBox(parent), f_group(new QButtonGroup(this)) {
  setFocusPolicy(Qt::TabFocus);
  // Constructed with this as its parent, the grid installs itself as the group's layout, which is
  // what Lay_Out casts back.
  new QGridLayout(this);
  // idClicked comes from a click, not from setChecked, so SetItemIndex never re-enters Radio_Click
  // through here. A parent of another type is ignored.
  QObject::connect(f_group, &QButtonGroup::idClicked, this, [this] {
    if (auto* box = dynamic_cast<o_radiogroupbox*>(parentWidget())) box->Radio_Click();
  });
}

void O_Radiogroup_ctrl::Set_Items(const TStringList& captions) {
  // The choice is kept by position across the rebuild. With radio 2 checked, going from three
  // captions to two leaves index 2 out of range, so nothing is checked; going to four keeps radio
  // 2.
  const int index = ItemIndex();
  for (QRadioButton* radio : f_radios) {
    f_group->removeButton(radio);
    delete radio;
  }
  f_radios.clear();
  for (const std::string& caption : captions) {
    auto* radio = new QRadioButton(To_QString(caption), this);
    // A child made after its group is shown stays hidden unless shown.
    radio->show();
    // The button id equals the radio's position in f_radios, which lets ItemIndex return checkedId
    // directly, with -1 for none.
    f_group->addButton(radio, static_cast<int>(f_radios.size()));
    f_radios.push_back(radio);
  }
  Lay_Out();
  SetItemIndex(index < Items_Count() ? index : -1);
}

QRadioButton* O_Radiogroup_ctrl::Radio(int index) const {
  // An index out of range gives null, and SetItemIndex relies on that to treat -1 as "check none".
  return index >= 0 && index < Items_Count() ? f_radios[static_cast<std::size_t>(index)] : nullptr;
}

int O_Radiogroup_ctrl::ItemIndex() const { return f_group->checkedId(); }

void O_Radiogroup_ctrl::SetItemIndex(int index) {
  if (QRadioButton* radio = Radio(index)) {
    radio->setChecked(true);
    return;
  }
  // No radio checked: an exclusive group cannot uncheck its last one.
  f_group->setExclusive(false);
  for (QRadioButton* radio : f_radios) radio->setChecked(false);
  f_group->setExclusive(true);
}

void O_Radiogroup_ctrl::SetColumns(int columns) {
  // At least one column, because Lay_Out divides by this number.
  f_columns = std::max(1, columns);
  Lay_Out();
}

void O_Radiogroup_ctrl::Lay_Out() {
  auto* grid = static_cast<QGridLayout*>(layout());
  // Radios already in the grid are taken out first, so that a change of columns does not leave
  // them registered in their old cells as well.
  for (QRadioButton* radio : f_radios) grid->removeWidget(radio);
  const int count = Items_Count();
  // Rows are rounded up and each column is filled before the next. Five radios in two columns give
  // (5 + 1) / 2 = 3 rows: 0 to 2 in the first column, 3 and 4 in the second. Four radios in three
  // columns give 2 rows, so the third column stays empty.
  const int rows = std::max(1, (count + f_columns - 1) / f_columns);
  for (int i = 0; i < count; ++i) grid->addWidget(f_radios[static_cast<std::size_t>(i)], i % rows, i / rows);
}

// ---- o_radiogroupbox -------------------------------------------------------------

o_radiogroupbox::o_radiogroupbox(QWidget* parent) : O_Basic_Control(parent), f_group(new O_Radiogroup_ctrl(this)) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicTrue;
  resize(185, 105);
  // Uses the size set just above; resizeEvent keeps the two in step afterwards.
  f_group->setGeometry(rect());
  SetEdit_Ctrl(f_group);
  setFocusProxy(f_group);
  SetTransparent(true);
  O_Basic_Control::SetSave_Empty(true);
}

o_radiogroupbox::~o_radiogroupbox() = default;

const O_Published& o_radiogroupbox::Class_Published() {
  static const O_Published table = [] {
    using C = o_radiogroupbox;
    O_Published t(&O_Basic_Control::Class_Published());
    // The lists below are cut to the current count when they are set, so Number has to be set
    // before them or their lines are lost.
    t.Integer("Number", &C::SetNumber);
    // Wraps a list setter as a property: the lines are read into a local list that the setter may
    // modify, as SetRadioCaptions_Id does. The setter is captured by value because the property
    // outlives this helper.
    auto list = [&t](const char* name, auto set) {
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList lines;
        o.text_list(key, lines);
        (static_cast<C&>(c).*set)(lines);
      });
    };
    list("RadioCaptionArabic", &C::SetRadioCaptionArabic);
    list("RadioCaptionLatin", &C::SetRadioCaptionLatin);
    list("RadioValues", &C::SetRadioValues);
    list("RadioCaptions_Id", &C::SetRadioCaptions_Id);
    t.Integer("Columns_Count", &C::SetColumns_Count);
    return t;
  }();
  return table;
}

// ---- Radios ------------------------------------------------------------------------

void o_radiogroupbox::add_radio(const std::string& value, const std::string& acaption,
                                const std::string& lcaption) {
  // Must come first: it raises F_Num and pads the lists, so that F_Num - 1 is a valid index in the
  // lines below.
  SetNumber(F_Num + 1);
  F_values[static_cast<std::size_t>(F_Num - 1)] = value;
  F_ACAP[static_cast<std::size_t>(F_Num - 1)] = acaption;
  F_LCAP[static_cast<std::size_t>(F_Num - 1)] = lcaption;
  // SetNumber built the new radio with a blank caption; this rebuild shows the real one.
  Refresh_Radios();
}

void o_radiogroupbox::SetNumber(int count) {
  if (count == F_Num || count < 0) return;
  F_Num = count;
  Refresh_Radios();
  // During loading the choice is left alone, so no Radio_Click runs from here.
  if (Is_Loading()) return;
  if (count > 0) {
    // Set_Items has already dropped a choice that no longer exists. Cutting three radios to two
    // with radio 2 chosen therefore arrives here with -1 and moves to radio 0.
    if (GetRadioChecked() < 0 || GetRadioChecked() >= count) SetRadioChecked(0);
  } else {
    // Screen2Buffer stores nothing when no radio is chosen, so the buffers keep their last value,
    // though the change handling still runs.
    SetRadioChecked(-1);
  }
}

QRadioButton* o_radiogroupbox::Get_Rad(int index) const { return f_group->Radio(index); }

std::string o_radiogroupbox::Get_id_value(int index) const {
  return index >= 0 && index < F_Num ? F_values[static_cast<std::size_t>(index)] : "";
}
void o_radiogroupbox::Set_id_value(int index, const std::string& value) {
  // Values are not displayed, so no radios need rebuilding. The buffers are not touched either.
  if (index >= 0 && index < F_Num) F_values[static_cast<std::size_t>(index)] = value;
}
std::string o_radiogroupbox::Get_AText(int index) const {
  return index >= 0 && index < F_Num ? F_ACAP[static_cast<std::size_t>(index)] : "";
}
void o_radiogroupbox::Set_AText(int index, const std::string& text) {
  if (index < 0 || index >= F_Num) return;
  F_ACAP[static_cast<std::size_t>(index)] = text;
  Refresh_Radios();
}
std::string o_radiogroupbox::Get_LText(int index) const {
  return index >= 0 && index < F_Num ? F_LCAP[static_cast<std::size_t>(index)] : "";
}
void o_radiogroupbox::Set_LText(int index, const std::string& text) {
  if (index < 0 || index >= F_Num) return;
  F_LCAP[static_cast<std::size_t>(index)] = text;
  Refresh_Radios();
}

int o_radiogroupbox::GetRadioChecked() const { return f_group->ItemIndex(); }

void o_radiogroupbox::SetRadioChecked(int index) {
  // Only the upper bound is tested: a negative index goes on and unchecks every radio.
  if (index >= f_group->Items_Count()) return;
  f_group->SetItemIndex(index);
  // Checking a radio from code emits no click, so the store and the change handling are started
  // here.
  Radio_Click();
}

void o_radiogroupbox::SetRadioCaptionArabic(const TStringList& captions) {
  // Taken whole, then padded or cut to Number by the refresh.
  F_ACAP = captions;
  Refresh_Radios();
}

void o_radiogroupbox::SetRadioCaptionLatin(const TStringList& captions) {
  F_LCAP = captions;
  Refresh_Radios();
}

void o_radiogroupbox::SetRadioValues(const TStringList& values) {
  F_values = values;
  Set_Lines_Count(F_values, F_Num);
}

void o_radiogroupbox::SetRadioCaptions_Id(TStringList& ids) {
  Set_Lines_Count(ids, F_Num);
  // The ids take effect only when Set_Caption_Text next runs; the captions shown do not change
  // here.
  F_RadioCaptions_Id = ids;
}

std::string o_radiogroupbox::selected_caption_text(T_Language language) const {
  const int index = GetRadioChecked();
  if (index < 0 || index >= F_Num) return "";
  return language == Get_First_Language() ? Get_AText(index) : Get_LText(index);
}

void o_radiogroupbox::SetColumns_Count(int count) {
  if (count == F_Columns || count <= 0) return;
  F_Columns = count;
  f_group->SetColumns(count);
  update();
}

void o_radiogroupbox::Radio_Click() {
  // The buffers are filled first, so that the change handling finds the new choice in them.
  DoScreen2Buffer();
  Do_Change();
}

void o_radiogroupbox::Refresh_Radios() {
  // Other methods index these three lists up to F_Num - 1 without checking their size, so any
  // change of F_Num or of a whole caption list must be followed by this call.
  Set_Lines_Count(F_ACAP, F_Num);
  Set_Lines_Count(F_LCAP, F_Num);
  Set_Lines_Count(F_values, F_Num);
  // Set_Items keeps the checked position, so a language switch changes the captions but not the
  // choice.
  f_group->Set_Items(GetLanguage() == Get_First_Language() ? F_ACAP : F_LCAP);
}

// ---- The control chain ---------------------------------------------------------

void o_radiogroupbox::Screen2Buffer() {
  const int index = GetRadioChecked();
  if (index < 0) return;
  std::string value = index < static_cast<int>(F_values.size()) ? F_values[static_cast<std::size_t>(index)] : "";
  // A radio without a value is stored by position: choosing the third one stores "2", which
  // Buffer2Screen can read back as an index.
  if (Is_Empty_Text(value)) value = Float2Text(index);
  // The stored value does not depend on the language, so both sides receive the same text.
  SetAText(value);
  SetLText(value);
}

void o_radiogroupbox::Buffer2Screen(T_Language L) {
  const std::string text = Get_Buffer(L)->AsText();
  int index = -1;
  // The first match wins. With values "M" and "F", the text "f" chooses radio 1.
  for (int i = 0; i < static_cast<int>(F_values.size()) && index < 0; ++i)
    if (compare_no_case(F_values[static_cast<std::size_t>(i)], text) == 0) index = i;
  // No value matched, so the number is taken as a position, which is how radios with blank values
  // are stored.
  if (index < 0) index = GetAsInt();
  // A negative number passes this test and unchecks all radios. SetRadioChecked also runs
  // Radio_Click, so showing a value starts the change handling too.
  if (index < F_Num && index < f_group->Items_Count()) SetRadioChecked(index);
}

void o_radiogroupbox::Loaded() {
  O_Basic_Control::Loaded();
  Refresh_Radios();
}

void o_radiogroupbox::SetLanguage(T_Language language) {
  // The base goes first, because Refresh_Radios and the title both read GetLanguage.
  O_Basic_Control::SetLanguage(language);
  Refresh_Radios();
  Set_Caption_Text();
  Set_Ctrl_Caption();
  update();
}

void o_radiogroupbox::Refresh_Caption() {
  O_Basic_Control::Refresh_Caption();
  Set_Ctrl_Caption();
}

void o_radiogroupbox::Set_Ctrl_Caption() {
  O_Basic_Control::Set_Ctrl_Caption();
  // The caption is shown as the title of the inner group box.
  f_group->setTitle(To_QString(Ctrl_Caption(GetLanguage())));
}

void o_radiogroupbox::Set_Caption_Text() {
  // With caption texts switched off, the base's step is skipped as well and the captions already
  // set stay.
  if (GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  O_Basic_Control::Set_Caption_Text();
  bool changed = false;
  // Bounded by both sizes, because the id list is sized only when it is set and does not follow
  // later changes of Number.
  for (int i = 0; i < F_Num && i < static_cast<int>(F_RadioCaptions_Id.size()); ++i) {
    const std::string& id = F_RadioCaptions_Id[static_cast<std::size_t>(i)];
    // A radio without an id keeps its own captions.
    if (id.empty()) continue;
    F_ACAP[static_cast<std::size_t>(i)] = Get_Caption_AText(id, F_ACAP[static_cast<std::size_t>(i)]);
    F_LCAP[static_cast<std::size_t>(i)] = Get_Caption_LText(id, F_LCAP[static_cast<std::size_t>(i)]);
    changed = true;
  }
  // One rebuild after the loop serves all replaced captions.
  if (changed) Refresh_Radios();
}

void o_radiogroupbox::Apply_Defaults() {
  O_Basic_Control::Apply_Defaults();
  const O_Defaults& defaults = Get_Global_Defaults();
  // Both fonts are local copies. The scaling below starts from unscaled sizes at each call and
  // does not build up over repeated calls.
  t_font group_font = Font();
  t_font radio_font = F_Radios_Font;
  if (UseDefaults()) {
    Text_To_Font(group_font, defaults.Title_Font_astext());
    // Radios start from the control's font and then take the caption font of the defaults, while
    // the group title takes the title font.
    radio_font = Font();
    Text_To_Font(radio_font, defaults.Caption_Font_astext());
  }
  const double ratio = Screen_Scale_Ratio();
  for (t_font* font : {&group_font, &radio_font})
    if (ratio != 1.0 && font->pointSize() > 0)
      font->setPointSize(static_cast<int>(std::lround(font->pointSize() * ratio)));
  // The group's font passes down to its child radios, so theirs is set after it.
  f_group->setFont(group_font);
  for (int i = 0; i < f_group->Items_Count(); ++i) f_group->Radio(i)->setFont(radio_font);
}

void o_radiogroupbox::SetCtrl_Mode(T_Control_Mode mode) {
  // An unchanged mode is skipped only without a dictionary; with one, the mode is applied again.
  if (mode == GetCtrl_Mode() && GetDictionary() == nullptr) return;
  O_Basic_Control::SetCtrl_Mode(mode);
  // Reads the mode back after the base call instead of using the argument, so the inner group
  // follows what the control actually holds.
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
    case CONTROL_IS_ALWAYS_EDITED:
      f_group->setEnabled(true);
      f_group->setVisible(true);
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      f_group->setVisible(true);
      f_group->setEnabled(false);
      break;
    case CONTROL_IS_HIDDEN:
    case CONTROL_IS_ALWAYS_HIDDEN:
      // The enabled state is left as it is; each of the visible modes above sets both.
      f_group->setVisible(false);
      break;
    default:
      break;
  }
}

void o_radiogroupbox::SetTransparent(bool value) {
  // The adjusted value goes to both the inner group and the base, so they agree.
  if (Style_Is_Active()) value = false;
  f_group->setAutoFillBackground(!value);
  O_Basic_Control::SetTransparent(value);
}

void o_radiogroupbox::SetSave_Empty(bool save_empty) {
  (void)save_empty;
  O_Basic_Control::SetSave_Empty(true);
}

void o_radiogroupbox::resizeEvent(QResizeEvent* event) {
  O_Basic_Control::resizeEvent(event);
  // The inner group always fills the whole control.
  f_group->setGeometry(rect());
}

void o_radiogroupbox::changeEvent(QEvent* event) {
  O_Basic_Control::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    f_group->setEnabled(isEnabled());
    update();
  }
}

}  // namespace vdo
