// The control with bilingual texts: captions, language switch, display
// defaults, parameters and running operations.
#include "controls/base/pre_control.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>

#include "controls/base/form_base.h"
#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/screen.h"
#include "core/session_info.h"
#include "core/text.h"
#include "session/captions.h"
#include "session/defaults.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Red goes in the low byte and blue in the third, the reverse of the usual RGB order: red 255,
// green 128, blue 0 gives 0x0080FF. Alpha is dropped.
T_Color color_of(const QColor& color) {
  return static_cast<T_Color>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Both range tests rely on the order of `T_Control_Type`: a new grid or column type must be
// declared between the bounds used here.
bool is_grid_type(T_Control_Type type) { return type >= IS_Custom_GRID && type <= IS_QUERY_GRID; }
bool is_column_type(T_Control_Type type) { return type >= IS_COLUMN && type <= IS_MAX_COLUMN; }

// One bit per state in the control's state byte; the three state methods ignore a state whose
// number is 8 or more.
constexpr int kState_Bits = 8;

}  // namespace

// Delivery is immediate: the root first, then its descendants at every depth. The list of
// descendants is taken once, so a handler must not delete a widget that is still waiting in it.
void Send_Defaults_Changed(QWidget* root) {
  if (root == nullptr) return;
  QEvent event(kDefaults_Changed_Event);
  QCoreApplication::sendEvent(root, &event);
  for (QWidget* child : root->findChildren<QWidget*>()) {
    QEvent each(kDefaults_Changed_Event);
    QCoreApplication::sendEvent(child, &each);
  }
}

O_PreControl::O_PreControl(QWidget* parent)
    : O_abs_Control(parent),
      F_Cap(std::make_unique<O_Text>()),
      F_Forced_Cap(std::make_unique<O_Text>()),
      F_Hint(std::make_unique<O_Text>()),
      F_Color(kClBtnFace) {
  setFocusPolicy(Default_Tab_Stop() ? Qt::StrongFocus : Qt::NoFocus);
  Setsession_id_external("");
  SetColor(kClBtnFace);
  // Code that writes the texts directly, as the published "Caption" and "Hint" pairs allow, thus
  // needs no refresh call of its own.
  F_Cap->OnChange = [this](O_Persistent*) { Refresh_Caption(); };
  F_Hint->OnChange = [this](O_Persistent*) { Refresh_Hint(); };
  F_Direction = 1;
  F_Old_Direction = 1;
}

O_PreControl::~O_PreControl() {
  // The callbacks hold `this`, and the texts are destroyed only after this body, so they are
  // unhooked before the control comes apart.
  F_Cap->OnChange = nullptr;
  F_Hint->OnChange = nullptr;
}

// Built once on the first call and chained to the base's table, so a derived class can chain to
// this one in turn.
const O_Published& O_PreControl::Class_Published() {
  static const O_Published table = [] {
    O_Published t(&O_abs_Control::Class_Published());
    t.Text_Pair("Caption", &O_PreControl::Caption);
    t.Text_Pair("Hint", &O_PreControl::Hint);
    t.Text("Caption_Id", &O_PreControl::SetCaption_Id);
    t.Boolean("UseDefaults", &O_PreControl::SetUseDefaults);
    t.Integer("Caption_Width", &O_PreControl::SetCaption_Width);
    t.Event("OnChange_Language", &O_PreControl::SetOnChange_Language);
    return t;
  }();
  return table;
}

// ---- Texts

std::string O_PreControl::Ctrl_Caption(T_Language L) {
  const bool first = L == Get_First_Language();
  const std::string& forced = first ? F_Forced_Cap->AText() : F_Forced_Cap->LText();
  // The forced caption wins for each language separately: one forced only in the first language
  // leaves the second showing its ordinary caption.
  if (!forced.empty()) return forced;
  return first ? F_Cap->AText() : F_Cap->LText();
}

void O_PreControl::Refresh_Caption() { Show_Caption(Ctrl_Caption(GetLanguage())); }

void O_PreControl::Refresh_Hint() {
  const bool first = GetLanguage() == Get_First_Language();
  setToolTip(To_QString(first ? F_Hint->AText() : F_Hint->LText()));
}

void O_PreControl::Set_Caption_Text() {
  // With caption texts switched off for the session, or no id, the captions from the definition
  // stay.
  if (GetUse_Caption_Text(session_id()) == kLogicFalse || F_Caption_Id.empty()) return;
  std::string first;
  std::string second;
  // Read without registering: a control's caption id need not be in the
  // table.
  Get_Caption_Texts(F_Caption_Id, first, second, "", "");
  // Each language is replaced on its own; an empty text counts as not found and leaves that
  // language's caption and forced caption alone.
  if (!first.empty()) {
    F_Cap->SetAText(first);
    F_Forced_Cap->SetAText("");
  }
  if (!second.empty()) {
    F_Cap->SetLText(second);
    F_Forced_Cap->SetLText("");
  }
}

// Upper-cased so that the lookup does not depend on how the definition spells the id. The texts
// are read later, by `Set_Caption_Text`.
void O_PreControl::SetCaption_Id(const std::string& id) { F_Caption_Id = Upper_Text(id); }

// ---- Language

void O_PreControl::SetLanguage(T_Language language) {
  // Worked out before the base call, which takes over the new language and would make the
  // comparison useless. Only a real change in bilingual mode reaches OnChange_Language.
  const bool switching = Lang() != nullptr && language != GetLanguage() && Lang()->Mode() == BILENGUAL;
  O_abs_Control::SetLanguage(language);
  if (switching) {
    Refresh_Hint();
    Do_Change_Language();
  }
  // Runs even when the language stays the same, so setting it again also reloads the caption texts
  // and the layout.
  Set_Caption_Text();
  Arrange();
}

void O_PreControl::Do_Change_Language() {
  // `update` only schedules the repaint, so what the handler changes is still included in it.
  update();
  if (F_On_Change_Language) F_On_Change_Language(this);
}

// ---- Display defaults

void O_PreControl::SetUseDefaults(bool use) {
  if (use == F_UseDefaults) return;
  F_UseDefaults = use;
  // While loading, nothing is applied; `on_activate_form` does it later. Switching the defaults
  // off keeps the colour and font last set.
  if (!Is_Loading()) Apply_Defaults();
  update();
}

void O_PreControl::SetColor(T_Color color) {
  F_Color = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  setPalette(palette);
}

void O_PreControl::SetFont(const t_font& font) {
  // The font proper and its colour are copied separately. Qt's font carries no colour, so the
  // colour reaches the screen through the palette below.
  static_cast<QFont&>(F_Font) = font;
  F_Font.Setcolor(font.Getcolor());
  setFont(F_Font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, To_QColor(F_Font.Getcolor()));
  setPalette(palette);
}

bool O_PreControl::In_Grid() const {
  // Only the direct parent counts: a control inside a panel that lies in a grid is not in the
  // grid.
  const auto* parent = dynamic_cast<const O_abs_Control*>(parentWidget());
  return parent != nullptr && is_grid_type(parent->Ctrl_Type());
}

void O_PreControl::Apply_Defaults() {
  // First, because the column test below reads the control type.
  Init_Ctrl_Type();
  // The program-wide defaults stand for the owner module's.
  const O_Defaults& defaults = Get_Global_Defaults();
  if (F_UseDefaults) {
    // A column keeps its own colour; other controls blend into whatever they lie on, a framework
    // parent being asked before a plain widget's palette.
    if (!is_column_type(Ctrl_Type())) {
      if (const auto* parent = dynamic_cast<const O_PreControl*>(parentWidget())) {
        SetColor(parent->GetColor());
      } else if (QWidget* parent = parentWidget()) {
        SetColor(color_of(parent->palette().color(parent->backgroundRole())));
      } else if (QWidget* form = Get_Parent_Form(this); form != nullptr && form != this) {
        SetColor(color_of(form->palette().color(form->backgroundRole())));
      }
    }
    t_font font = F_Font;
    // The edit font is applied over the caption font, so it prevails where both set the same
    // attribute.
    Text_To_Font(font, defaults.Caption_Font_astext());
    Text_To_Font(font, defaults.Edit_Font_astext());
    // Scaled only when set from the defaults: a kept font would grow at
    // every mode change.
    const double ratio = Screen_Scale_Ratio();
    // A font sized in pixels reports -1 points and is left unscaled. 10 points at a ratio of 1.25
    // give 12.5, rounded to 13.
    if (ratio != 1.0 && font.pointSize() > 0)
      font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
    SetFont(font);
  }
  // A control in a grid is flat whatever the defaults say; elsewhere, without defaults, the
  // setting stays as it was.
  if (In_Grid()) {
    F_Ctl3D = false;
  } else if (F_UseDefaults) {
    F_Ctl3D = defaults.Edit_Ctrl3D() == kLogicTrue;
  }
}

// ---- Layout and activation

void O_PreControl::SetCaption_Width(int width) {
  if (width == F_Caption_Width) return;
  // A negative width is stored as 0.
  F_Caption_Width = width < 0 ? 0 : width;
  update();
}

void O_PreControl::Clear_Area() {
  setAutoFillBackground(true);
  update();
}

void O_PreControl::on_activate_form() {
  // The defaults come before `Arrange`, so the layout works with the final font.
  Apply_Defaults();
  Arrange();
}

T_Logic O_PreControl::Is_Active_Control() {
  O_Screen_Services* screen = Get_Parent_preForm(this);
  // A control that is on no screen is never the active one.
  if (screen == nullptr) return kLogicFalse;
  return screen->Active_Framework_Control() == this ? kLogicTrue : kLogicFalse;
}

T_Logic O_PreControl::execute_error(int err) { return Show_Error_No(GetLanguage(), err); }

// ---- Parameters

void O_PreControl::set_param_text(const std::string& id, const std::string& value) {
  // The list is created by the first parameter set, so the getters must cope with having none.
  if (!f_value_list) f_value_list = std::make_unique<o_param_list>();
  f_value_list->add_param_text(id, value);
}
void O_PreControl::set_param_num(const std::string& id, long double value) {
  if (!f_value_list) f_value_list = std::make_unique<o_param_list>();
  f_value_list->add_param_num(id, value);
}
void O_PreControl::set_param_int(const std::string& id, int value) {
  if (!f_value_list) f_value_list = std::make_unique<o_param_list>();
  f_value_list->add_param_int(id, value);
}
void O_PreControl::set_param_date(const std::string& id, const std::string& value) {
  if (!f_value_list) f_value_list = std::make_unique<o_param_list>();
  f_value_list->add_param_date(id, value);
}
void O_PreControl::set_param_logic(const std::string& id, T_Logic value) {
  if (!f_value_list) f_value_list = std::make_unique<o_param_list>();
  f_value_list->add_param_logic(id, value);
}
bool O_PreControl::is_param_exist(const std::string& id) const { return f_value_list && f_value_list->is_exist(id); }
std::string O_PreControl::get_param_text(const std::string& id) const {
  return f_value_list ? f_value_list->get_param_text(id) : std::string();
}
long double O_PreControl::get_param_num(const std::string& id) const {
  // -1 means that no parameter was ever set, 0 that this one is missing. Both can also be real
  // values, so ask `is_param_exist` to tell them apart.
  if (!f_value_list) return -1;
  return f_value_list->is_exist(id) ? f_value_list->get_param_num(id) : 0;
}
// Cuts towards zero, 2.9 to 2 and -2.9 to -2, and passes on the -1 of a control without
// parameters. The value must fit an int.
int O_PreControl::get_param_int(const std::string& id) const { return static_cast<int>(std::trunc(get_param_num(id))); }
std::string O_PreControl::get_param_date(const std::string& id) const {
  return f_value_list ? f_value_list->get_param_date(id) : std::string();
}
T_Logic O_PreControl::get_param_logic(const std::string& id) const {
  return f_value_list ? f_value_list->get_param_logic(id) : kLogicFalse;
}

// ---- Running operations

bool O_PreControl::control_state_is_exist(t_control_state state) const {
  // The state's number is its bit: state 3 is tested with the mask 8.
  const int bit = static_cast<int>(state);
  return bit >= 0 && bit < kState_Bits && (f_control_state & (1u << bit)) != 0;
}
void O_PreControl::Add_Control_State(t_control_state state) {
  const int bit = static_cast<int>(state);
  // States are not counted: adding one twice sets the same bit, and a single removal clears it.
  if (bit >= 0 && bit < kState_Bits) f_control_state |= static_cast<std::uint8_t>(1u << bit);
}
void O_PreControl::Remove_Control_State(t_control_state state) {
  const int bit = static_cast<int>(state);
  if (bit >= 0 && bit < kState_Bits) f_control_state &= static_cast<std::uint8_t>(~(1u << bit));
}

// ---- Events

bool O_PreControl::event(QEvent* event) {
  // Sent by `Send_Defaults_Changed`, which reaches each widget itself, so nothing is passed on to
  // children here.
  if (event->type() == kDefaults_Changed_Event) {
    On_Defaults_Changed();
    return true;
  }
  return O_abs_Control::event(event);
}

void O_PreControl::mousePressEvent(QMouseEvent* event) {
  O_abs_Control::mousePressEvent(event);
  // `setFocus` works whatever the focus policy, so a control that takes no focus must be excluded
  // here.
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
}

}  // namespace vdo
