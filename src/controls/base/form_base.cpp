// The screen base: construction steps, language, running operations, names.
#include "controls/base/form_base.h"

#include <QApplication>

#include "controls/base/qt_text.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "session/message_service.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Width of the std::uint32_t that holds the form state. Shifting by 32 or more is undefined in
// C++, so in_state_range must pass before state_bit is used.
constexpr int kState_Bits = 32;

// Ordinal 5, for example, gives 1 << 5 = 32. The ordinal is not checked here.
std::uint32_t state_bit(T_Form_Operation op) { return std::uint32_t{1} << static_cast<int>(op); }

bool in_state_range(T_Form_Operation op) {
  const int ordinal = static_cast<int>(op);
  return ordinal >= 0 && ordinal < kState_Bits;
}

// Compares a child before descending into it, and finishes its subtree before the next sibling.
// The name must arrive upper-cased, since only the object names are folded here.
QObject* find_below(const QObject* parent, const QString& name) {
  for (QObject* child : parent->children()) {
    if (child->objectName().toUpper() == name) return child;
    if (QObject* hit = find_below(child, name)) return hit;
  }
  return nullptr;
}

}  // namespace

void o_Abs_form::Create(QWidget* owner) {
  Set_Start_Time();
  // A session set before the creation stays (the screen is built in it);
  // else the default session.
  const std::string preset = form_data().session_id;
  Setsession_id(preset.empty() ? Default_Session_Id() : preset);
  Before_Create_Form();
  if (owner != nullptr) Set_Owner_Window(owner);
  F_no_popup_menu = false;
  // Set after Before_Create_Form, so a screen kind stored by that hook is overwritten here.
  form_data().Form_Type = ftAbs_Form;
  After_Create_Form();
}

void o_Abs_form::Set_Owner_Window(QWidget* owner) {
  // A dialog-type window is the one the window system ties to its owner;
  // its flags keep what the screen had, the window type aside.
  const Qt::WindowFlags kept = windowFlags() & ~Qt::WindowType_Mask;
  // Without a window type in the flags, setParent would embed the screen inside its owner. Qt also
  // hides a widget when its parent changes, so a visible screen must be shown again afterwards.
  setParent(owner, (owner != nullptr ? Qt::Dialog : Qt::Window) | kept);
}

void o_Abs_form::After_Create_Form() {
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  F_release_On_Close = true;
  // Any value but "1" is normalised to "0", which lets later code compare with either constant.
  if (F_System_Form != kLogicTrue) F_System_Form = kLogicFalse;
  F_Is_Master_Form = kLogicFalse;
}

o_form_data& o_Abs_form::form_data() {
  if (!f_form_data) f_form_data = std::make_unique<o_form_data>();
  return *f_form_data;
}

void o_Abs_form::SetLang_Mode(T_Language_Mode mode) {
  form_data().lang->SetMode(BILENGUAL);
  // A call with BILENGUAL matches neither test, so Set_Lang does not run and the current language
  // stays.
  if (mode == Arab) Set_Lang(Get_First_Language());
  if (mode == English) Set_Lang(Get_Second_Language());
  form_data().lang->SetMode(mode);
}

bool o_Abs_form::right2left() { return Get_Language_Direction(GetLanguage()) == 0; }

void o_Abs_form::Add_Form_State(T_Form_Operation op) {
  if (in_state_range(op)) form_data().form_state |= state_bit(op);
}

void o_Abs_form::Remove_Form_State(T_Form_Operation op) {
  if (in_state_range(op)) form_data().form_state &= ~state_bit(op);
}

void o_Abs_form::Add_Unique_Form_State(T_Form_Operation op) {
  if (Running_State(op) == kLogicFalse) Add_Form_State(op);
}

T_Logic o_Abs_form::Running_State(T_Form_Operation op) {
  if (!in_state_range(op)) return kLogicFalse;
  return (form_data().form_state & state_bit(op)) != 0 ? kLogicTrue : kLogicFalse;
}

void o_Abs_form::Set_Start_Time() {
  if (Is_Empty_Text(f_start_time)) f_start_time = Now_Time_Text();
}

void o_Abs_form::Set_End_Time() { f_end_time = Now_Time_Text(); }

std::string o_Abs_form::Form_Name() {
  const std::string name = Upper_Text(From_QString(objectName()));
  const std::string id = Upper_Text(F_Id);
  // Position 1 means the name starts with the id: id "ORDERS" with object name "ORDERS_2" gives
  // "ORDERS", while "MY_ORDERS" is returned whole.
  return Pos_Text(id, name) == 1 ? id : name;
}

void o_Abs_form::SetName(const std::string& name) {
  F_Id = Upper_Text(name);
  setObjectName(To_QString(F_Id));
}

QObject* o_Abs_form::Find_Component(const std::string& name) {
  return find_below(this, To_QString(name).toUpper());
}

const O_Form_Handlers& o_Abs_form::Form_Handlers() const {
  // One empty table shared by the screens that offer no handlers. Being static, it keeps the
  // returned reference valid after the call.
  static const O_Form_Handlers none;
  return none;
}

QWidget* Find_Owner_Form(QObject* control) {
  for (QObject* object = control; object != nullptr; object = object->parent()) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow()) return widget;
  }
  return nullptr;
}

// Only the nearest window is tested: if it is not an o_Abs_form the result is null, even when a
// screen stands further up the parent chain.
o_Abs_form* Find_Owner_Abs_Form(QObject* control) { return dynamic_cast<o_Abs_form*>(Find_Owner_Form(control)); }

void Show_Message_Centered(const std::string& text) {
  Message_Service().Show_Message_Form(Main_Data().Current_Language, text,
                                      From_QString(QApplication::applicationDisplayName()), kButtons_OK);
}

void Install_Message_Display() { Main_Data().show_massage_event = Show_Message_Centered; }

}  // namespace vdo
