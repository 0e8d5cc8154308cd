// The control the screens talk to: typed access, the value to display, the
// dictionary record of the code, the data hooks and the mode shown.
#include "controls/base/control.h"

#include <cfenv>
#include <cmath>

#include "controls/base/published.h"
#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "session/sys_params.h"

namespace vdo {

O_Control::O_Control(QWidget* parent) : O_MedControl(parent) { f_edit_color_forced = kNoColor; }

O_Control::~O_Control() = default;

const O_Published& O_Control::Class_Published() {
  static const O_Published table = [] {
    using C = O_Control;
    O_Published t(&O_MedControl::Class_Published());
    t.Event("OnInitData", &C::SetOnInitData);
    t.Event("OnGetData", &C::SetOnGetData);
    t.Event("OnPutData", &C::SetOnPutData);
    t.Event("After_Select_Search", &C::SetAfter_Select_Search);
    t.Event("OnChangeValue", &C::SetOnChangeValue);
    return t;
  }();
  return table;
}

// ---- Typed access

void O_Control::Normalise(O_Value& buffer) {
  // With the flag set, the buffer keeps its text exactly as entered. GetAsText makes the same
  // test.
  if (GetDont_Adjust_Ctrl_Value() != kLogicFalse) return;
  const std::string text = buffer.AsText();
  const std::string adjusted = GetFormat().Adjust_Format_Text(text);
  if (adjusted != text) buffer.SetAsText(adjusted);
}

// Reading can write: when the format changes the text, the adjusted form is stored back through
// SetAsText, so the buffer and the returned text agree afterwards.
std::string O_Control::GetAsText() {
  O_Value* buffer = Value_Buffer();
  const std::string text = buffer->AsText();
  if (GetDont_Adjust_Ctrl_Value() != kLogicFalse) return text;
  const std::string adjusted = GetFormat().Adjust_Format_Text(text);
  if (adjusted != text) SetAsText(adjusted);
  return adjusted;
}

// Stores the text as given; the format is applied later, when GetAsText reads it.
void O_Control::SetAsText(const std::string& text) { Value_Buffer()->SetAsText(text); }

std::string O_Control::GetAText() { return GetAValue()->AsText(); }

void O_Control::SetAText(const std::string& text) {
  GetAValue()->SetAsText(text);
  Normalise(*Value_Buffer());
}

std::string O_Control::GetLText() { return GetLValue()->AsText(); }

void O_Control::SetLText(const std::string& text) { GetLValue()->SetAsText(text); }

void O_Control::SetAsMemo(const TStringList& lines) { Value_Buffer()->SetAsMemo(lines); }

// Rounding happens on reading as well as on writing, because a value can reach the buffer by other
// ways, such as SetAsText, with more decimals than the control has.
long double O_Control::GetAsNum() { return Round_Num(Value_Buffer()->AsNum(), GetDecimals()); }
void O_Control::SetAsNum(long double value) { Value_Buffer()->SetAsNum(Round_Num(value, GetDecimals())); }
long double O_Control::GetANum() { return Round_Num(GetAValue()->AsNum(), GetDecimals()); }
void O_Control::SetANum(long double value) { GetAValue()->SetAsNum(Round_Num(value, GetDecimals())); }
long double O_Control::GetLNum() { return Round_Num(GetLValue()->AsNum(), GetDecimals()); }
void O_Control::SetLNum(long double value) { GetLValue()->SetAsNum(Round_Num(value, GetDecimals())); }

// The value is rounded twice, first to the control's decimals and then to a whole number. With one
// decimal, 3.46 becomes 3.5 and then 4, though 3.46 itself is nearer to 3.
int O_Control::GetAsInt() {
  // The platform's rounding: halves to even.
  return static_cast<int>(std::nearbyint(GetAsNum()));
}
void O_Control::SetAsInt(int value) { SetAsNum(value); }

T_Logic O_Control::GetAsLogic() { return Value_Buffer()->AsLogic(); }
void O_Control::SetAsLogic(T_Logic value) { Value_Buffer()->SetAsLogic(value); }
T_Logic O_Control::GetALogic() { return GetAValue()->AsLogic(); }
void O_Control::SetALogic(T_Logic value) { GetAValue()->SetAsLogic(value); }
T_Logic O_Control::GetLLogic() { return GetLValue()->AsLogic(); }
void O_Control::SetLLogic(T_Logic value) { GetLValue()->SetAsLogic(value); }
// Only kLogicTrue counts as true; every other logic value reads as false.
bool O_Control::GetAsboolean() { return GetAsLogic() == kLogicTrue; }
void O_Control::SetAsboolean(bool value) { SetAsLogic(value ? kLogicTrue : kLogicFalse); }
std::string O_Control::GetAsDate() { return Value_Buffer()->AsDate(); }
void O_Control::SetAsDate(const std::string& date) { Value_Buffer()->SetAsDate(date); }

// ---- Value to display, record of the code, dates

std::unique_ptr<O_Value> O_Control::Get_Displayed_Data(T_Language L) {
  // The caller owns this new value. An F_OnDisplay handler has to fill it, since the buffer is
  // copied into it only when there is no handler.
  auto result = std::make_unique<O_Value>(F_Data_Type);
  O_Value* buffer = Get_Buffer(L);
  if (F_OnDisplay) {
    F_OnDisplay(this, *buffer, *result);
  } else {
    result->Assign(buffer);
  }
  return result;
}

int O_Control::get_ctrl_flds(O_Flds& flds) {
  // Returns 0 without touching flds, so a result of 0 does not prove that a record was found.
  if (F_Dict == nullptr || GetMaster_Comp_Id().empty()) return 0;
  // While the validated text is unchanged, or the key order is not 0, the record kept from the
  // last successful lookup is handed out and the dictionary is not asked.
  if (!last_validate_text_changed() || F_Key_Order != 0) {
    flds.Assign(f_ctrl_flds);
    return 0;
  }
  const int rc = Get_Dict_Code_Rec(F_Dict, GetAsText(), "", flds, F_Disable_Prefix);
  // Only a successful lookup replaces the kept record; after a failure f_ctrl_flds still holds the
  // earlier one.
  if (rc == 0) f_ctrl_flds.Assign(flds);
  return rc;
}

void O_Control::init_date(t_init_date_type kind) {
  const std::string date = get_init_date(kind);
  // A date that the format regards as empty leaves the present value alone.
  if (GetFormat().not_empty_text(date)) SetAsDate(date);
}

// ---- Data hooks

T_Logic O_Control::Do_Put_Data() {
  if (!F_OnPutData) return kLogicFalse;
  // This must be a named local: it lives until the return and so spans the handler call, where a
  // temporary would be gone before it. The result tells whether a handler ran, not how it fared.
  Events_Detached detached(*this);
  F_OnPutData(this);
  return kLogicTrue;
}

T_Logic O_Control::Do_Get_Data() {
  if (!F_OnGetData) return kLogicFalse;
  Events_Detached detached(*this);
  F_OnGetData(this);
  return kLogicTrue;
}

// The type of the incoming value picks the route, not the type of the control. Numbers ignore L
// and go through SetAsNum, which rounds them. Types not listed change nothing, and the result is
// always 0.
int O_Control::assign_value2ctrl(T_Language L, const O_Value& value) {
  switch (value.Data_Type()) {
    case IS_NUMBER:
      SetAsNum(value.AsNum());
      break;
    case IS_TEXT:
    case IS_MEMO:
    case IS_DATE:
    case IS_TIME:
    case IS_LOGIC:
      // The two branches differ in more than the target: SetAText normalises the control's buffer
      // afterwards, while SetLText stores the text as it comes.
      if (L == Get_First_Language()) {
        SetAText(value.AsText());
      } else {
        SetLText(value.AsText());
      }
      break;
    case IS_IMAGE:
    case IS_FLDS:
    case IS_TABLE:
    case IS_OBJECT:
      Get_Buffer(L)->Assign_Value(&value);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Modes

void O_Control::SetCtrl_Mode(T_Control_Mode mode) {
  // With a dictionary, even an unchanged mode goes through to the base and is shown again.
  if (mode == F_Mode && F_Dict == nullptr) return;
  O_MedControl::SetCtrl_Mode(mode);
  Show_Mode();
}

void O_Control::Show_Mode() {
  switch (F_Mode) {
    case CONTROL_IS_UNKNOWN:
      // An unknown mode leaves visibility and the enabled state as they are.
      return;
    case CONTROL_IS_HIDDEN:
    case CONTROL_IS_ALWAYS_HIDDEN:
      setVisible(false);
      return;
    default:
      // A control without a parent would open as a window of its own.
      if (!isWindow()) setVisible(true);
      // Set in both directions, so a control leaving CONTROL_IS_DISPLAYED_NON_STOP for another
      // shown mode is enabled again. The hidden modes do not touch this state.
      setEnabled(F_Mode != CONTROL_IS_DISPLAYED_NON_STOP);
      return;
  }
}

void O_Control::Loaded() {
  O_MedControl::Loaded();
  // SetCtrl_Mode skips Show_Mode() for an unchanged mode without a dictionary, so a control still
  // in its starting mode gets that mode shown here.
  Show_Mode();
}

}  // namespace vdo
