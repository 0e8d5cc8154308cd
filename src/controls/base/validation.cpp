// Entry, initial data and the validation chain: pre-validation of the
// data-bound control and of `O_Control`, focus entry and exit of the value
// buffers (the states are drawn in controls/base/med_control.h), the
// validation chain of `O_Control` and `Init_Data`.
//
// `O_Control::DoValidate`, in order:
//    1. the control is validating (csvalidate); the key control marks its
//       data-entry screen validating (foValidate);
//    2. ok = "1";  3. `Adjust_Value`;
//    4. changed = the value differs from Old_Value by the format;
//    5. the last validated text becomes `AsText`;
//    6. changed: a saved, editable control that is not the key marks the
//       screen's data changed; unchanged with Validate_On_Change_Only: the
//       marks go and the answer is "1" at once;
//    7. the dictionary's validation (a named control, mode not forced);
//    8. on a data-entry screen, while ok: the foreign check
//       (Validate_Foreign or cvtforiegn; it fills the record fields), the
//       range checks (cvtfirst, cvtfirstexist, cvtlast), the key check
//       (Validate_key); each refusal shows its message once
//       (`execute_error`);
//    9. OnValidate, while ok;  10. the answer is ok;
//   11. ok: the format's level texts, the buffer-changed notice when the
//       value changed, Old_Value, the segment texts of a segmented code;
//   12. Dont_Adjust_Ctrl_Value "0";  13. the marks go.
//
// `O_Control::Init_Data`, in order: OnGetData; the empty value; the control
// is cleared unless it has a master control that is not empty (or not on
// the screen); OnInitData; a dictionary default, then Default_Value, unless
// the control is the key; Old_Value (emptied after a default, so the
// default counts as a change); hints cleared and Has_Default; a default
// that is not empty is validated silently; OnChangeValue when the value
// differs from the empty value.
#include <QWidget>

#include "controls/base/control.h"
#include "controls/base/form_base.h"
#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/dict.h"

namespace vdo {

namespace {

// The control's last visible inner window control that takes the focus by
// Tab, and the same inside it as long as it has one; the control itself
// when it has none. The focus moves on from there.
QWidget* last_inner_control(QWidget* control) {
  QWidget* at = control;
  for (;;) {
    QWidget* last = nullptr;
    for (QWidget* child : at->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isWindow() && child->isVisible() && (child->focusPolicy() & Qt::TabFocus) != 0) last = child;
    if (last == nullptr) return at;
    at = last;
  }
}

bool screen_leaves_values(o_Abs_form* form) {
  if (form == nullptr) return false;
  return form->Running_State(foClear) == kLogicTrue || form->Running_State(foClose) == kLogicTrue ||
         form->Running_State(foHidden) == kLogicTrue || form->Running_State(foFocus) == kLogicTrue;
}

}  // namespace

// ---- The data-bound control

T_Logic O_CustomControl::DoPreValidate() {
  if (F_Disable_On_Has_Trans != kLogicTrue) return kLogicTrue;
  O_Entry_Services* form = Get_Parent_O_Form(this);
  if (form != nullptr && form->GetRecExist() == kLogicTrue && form->Has_Transaction() == kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_CustomControl::Force_DoValidate() {
  Old_Value().Clear();
  return DoValidate();
}

// ---- Focus entry and exit

void O_MedControl::Focus_Entry() {
  if (F_Exit_Flag == cmsFailExit) return;
  F_Enter_Flag = cmsTryEnter;
  O_Screen_Services* screen = Get_Parent_preForm(this);
  if (screen == nullptr) {
    if (F_On_Enter) F_On_Enter(this);
    return;
  }
  if (screen->Controled_Not_Entered() == this) {
    // The focus came back to the control whose entry failed: it is taken
    // as entered, so a screen of refusing controls stops moving.
    screen->Clear_Controled_Not_Entered();
    F_Enter_Flag = cmsEnter;
    return;
  }
  o_Abs_form* form = Get_Owner_Abs_Form(this);
  if (form != nullptr && form->in_hidden_state()) return;
  if (DoPreValidate() == kLogicTrue) {
    F_Enter_Flag = cmsEnter;
    assign_Old_Value();
    screen->Clear_Controled_Not_Entered();
    if (F_On_Enter) F_On_Enter(this);
    Clear2Empty_String();
    // What the control shows on entry is not typed: a loaded record's text
    // counts as typed only once the clerk changes it.
    f_last_value = GetasValue()->AsText();
    return;
  }
  F_Enter_Flag = cmsFailEnter;
  if (screen->Controled_Not_Entered() == nullptr) screen->Set_Controled_Not_Entered(this);
  screen->GoNextControlOf(last_inner_control(this), screen->Last_Focus_Forward());
}

bool O_MedControl::Focus_Exit() {
  if (Text_Changed() == kLogicTrue || F_Exit_Flag == cmsFailExit) F_Exit_Flag = cmsTryExit;
  Adjust_Value();
  if (screen_leaves_values(Get_Owner_Abs_Form(this))) {
    F_Exit_Flag = cmsExit;
    return true;
  }
  if (F_Enter_Flag != cmsEnter) return true;
  if (DoValidate() == kLogicTrue) {
    F_Exit_Flag = cmsExit;
    if (F_On_Exit) F_On_Exit(this);
    return true;
  }
  F_Exit_Flag = cmsFailExit;
  return false;
}

// ---- O_Control

T_Logic O_Control::DoPreValidate() {
  if (O_MedControl::DoPreValidate() == kLogicFalse) return kLogicFalse;
  T_Logic ok = kLogicTrue;
  if (F_Dict != nullptr && F_Mode_is_Forced == kLogicFalse) ok = F_Dict->DoPreValidate(GetasValue()->AsText());
  if (ok == kLogicTrue && F_PreValidate) F_PreValidate(this, ok);
  return ok;
}

bool O_Control::last_validate_text_changed() {
  if (f_ctrl_flds.count() == 0) return true;
  return GetAsText() != f_ctrl_flds.AsText(GetFld_Name());
}

T_Logic O_Control::DoValidate() {
  Add_Control_State(csvalidate);
  O_Entry_Services* form = Get_Parent_O_Form(this);
  o_Abs_form* screen_form = Get_Owner_Abs_Form(this);
  const bool key = is_Form_Key() == kLogicTrue;
  const auto set_validating = [&](bool on) {
    if (!key || screen_form == nullptr) return;
    if (on) {
      screen_form->Add_Form_State(foValidate);
    } else {
      screen_form->Remove_Form_State(foValidate);
    }
  };
  set_validating(true);

  T_Logic ok = kLogicTrue;
  Adjust_Value();
  const bool changed = Is_Value_Changed() == kLogicTrue;
  f_last_value = GetAsText();
  if (changed) {
    if (F_Saved2Disk && Is_Editable() == kLogicTrue && !key)
      if (O_Screen_Services* screen = Get_Parent_preForm(this)) screen->SetDataChanged(kLogicTrue);
  } else if (F_Validate_On_Change_Only == kLogicTrue) {
    set_validating(false);
    Remove_Control_State(csvalidate);
    return kLogicTrue;
  }

  if (F_Dict != nullptr && !objectName().isEmpty() && F_Mode_is_Forced == kLogicFalse)
    ok = F_Dict->DoValidate(GetasValue()->AsText());

  if (ok == kLogicTrue && form != nullptr) {
    if (F_Validate_Foreign == kLogicTrue || f_valid_type == cvtforiegn)
      ok = execute_error(form->Valid_Foreign_Id(this, kLogicFalse, &f_ctrl_flds));
    if (ok == kLogicTrue) {
      switch (f_valid_type) {
        case cvtfirst:
          ok = execute_error(form->Valid_first_Id(this, kLogicFalse));
          break;
        case cvtfirstexist:
          ok = execute_error(form->Valid_first_Id(this, kLogicTrue));
          break;
        case cvtlast:
          ok = execute_error(form->Valid_last_Id(this, kLogicTrue));
          break;
        default:
          break;
      }
    }
    if (ok == kLogicTrue && F_Validate_key == kLogicTrue) ok = execute_error(form->Valid_Id(this));
  }

  if (ok == kLogicTrue && F_Validate) F_Validate(this, ok);

  if (ok == kLogicTrue) {
    const std::string text = GetAsText();
    GetFormat().Assign_Level_Text(text);
    if (Is_Value_Changed() == kLogicTrue) Buffer_Changed_Notice();
    assign_Old_Value();
    if (F_Dict != nullptr && F_Dict->Format_Type == ftSegmented) {
      O_Segments& segments = F_Dict->Format().Segments();
      const bool separated = F_Dict->Format().Has_Separator() == kLogicTrue;
      std::string rest = text;
      for (int i = 0; i < segments.Count(); ++i) {
        O_Segment* segment = segments.Get_Segment(i);
        if (text.empty()) {
          segment->SetSegment_Text("");
          continue;
        }
        const std::size_t size = static_cast<std::size_t>(std::max(0, segment->Size()));
        segment->SetSegment_Text(rest.substr(0, size));
        rest.erase(0, std::min(size + (separated ? 1 : 0), rest.size()));
      }
    }
  }
  F_Dont_Adjust_Ctrl_Value = kLogicFalse;
  set_validating(false);
  Remove_Control_State(csvalidate);
  return ok;
}

void O_Control::Init_Data() {
  Do_Get_Data();
  const std::string empty_text = Make_Init_Value().AsText();
  if (F_Master_ControlID.empty()) {
    Clear_Data();
  } else {
    O_Screen_Services* screen = Get_Parent_preForm(this);
    O_CustomControl* master = screen != nullptr ? screen->Get_CustomControl(F_Master_ControlID) : nullptr;
    if (master != nullptr && master->Empty_Data() == kLogicTrue) Clear_Data();
  }
  if (F_OnInitData) F_OnInitData(this);

  const bool key = is_Form_Key() == kLogicTrue;
  bool had_default = false;
  if (F_Dict != nullptr && F_Dict->Has_Default_Value() == kLogicTrue && !key) {
    GetasValue()->Assign_Value(&F_Dict->Dict_Default_Value());
    had_default = true;
  }
  if (!key && !F_Default_Value.empty()) {
    if (F_Data_Type == IS_LOGIC) {
      const std::string trimmed = Trim_Text(F_Default_Value);
      if (!trimmed.empty()) {
        SetAsLogic(trimmed[0] == kLogicTrue ? kLogicTrue : kLogicFalse);
        had_default = true;
      }
    } else if (GetFormat().not_empty_text(F_Default_Value)) {
      SetAsText(F_Default_Value);
      had_default = true;
    }
  }
  assign_Old_Value();
  if (had_default) Clear_Old_Value();
  Hint().Assign("", "");
  F_Has_Default = had_default ? kLogicTrue : kLogicFalse;
  if (had_default && GetFormat().not_empty_text(GetAsText())) {
    Push_Silent(kLogicTrue);
    DoValidate();
    Pop_Silent();
  }
  // Compared as held: reading through GetAsText would write the format's
  // empty code ("000") back into a key that stands empty.
  if (GetFormat().is_not_equal(empty_text, Value_Buffer()->AsText())) Do_Change();
}

}  // namespace vdo
