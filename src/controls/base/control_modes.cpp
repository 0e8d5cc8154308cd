// Modes of the data-bound control and the user attributes.
//
// The modes (T_Control_Mode, core/enums.h): editable are EDITED, PASSWORD
// and ALWAYS_EDITED; no tab stop are DISPLAYED_NON_STOP, HIDDEN and
// ALWAYS_HIDDEN; hidden are HIDDEN and ALWAYS_HIDDEN. The three
// always-modes are final: `SetCtrl_Mode` leaves a control in one of them
// where it is; only a user attribute row moves it to another always-mode.
//
// SetCtrl_Mode(M):
//   1. without a dictionary, M equal to the current mode changes nothing;
//   2. in an always-mode nothing changes;
//   3. a forced mode: `Force_Mode`(M), `Apply_Defaults`, done;
//   4. the mode becomes M;
//   5. M not hidden and a dictionary bound: the screen's key control of a
//      segmented dictionary is displayed; else, with Force_Dict_Default, a
//      dictionary forcing its default on a data-entry screen of another
//      master table makes the control displayed; else a displayed or hidden
//      mode of the dictionary is taken;
//   6. `Apply_Defaults`, through which the controls show the mode.
//
// Set_User_Attributes(row), in order: Save2Dict_Trans; the forced
// captions; Prn_Order; the wanted mode of CTRL_MODE ("H" always hidden,
// "D" always displayed, any other text edited); CTRL_WIDTH (a control shown
// in the first language takes it as it would in the second, so it is
// mirrored by its own width); the mode, only for a non-empty CTRL_MODE,
// which then also becomes the base mode; DEFAULT_VALUE; FORCE_DEFAULT
// (which makes the control required); the change log switch of the row's
// S_PARAM; `Init_Data`.
#include "controls/base/custom_control.h"
#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "core/text.h"
#include "data/dict.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

bool is_always(T_Control_Mode mode) {
  return mode == CONTROL_IS_ALWAYS_EDITED || mode == CONTROL_IS_ALWAYS_DISPLAYED || mode == CONTROL_IS_ALWAYS_HIDDEN;
}

}  // namespace

T_Logic O_CustomControl::Is_Hidden() const { return Is_Ctrl_Mode_Hidden(F_Mode); }

T_Logic O_CustomControl::Is_Editable() const {
  return F_Mode == CONTROL_IS_EDITED || F_Mode == CONTROL_IS_PASSWORD || F_Mode == CONTROL_IS_ALWAYS_EDITED
             ? kLogicTrue
             : kLogicFalse;
}

T_Logic O_CustomControl::Is_tab_Stop() const {
  return F_Mode == CONTROL_IS_DISPLAYED_NON_STOP || Is_Ctrl_Mode_Hidden(F_Mode) == kLogicTrue ? kLogicFalse
                                                                                              : kLogicTrue;
}

T_Logic O_CustomControl::is_Form_Key() {
  O_Entry_Services* form = Get_Parent_O_Form(this);
  return form != nullptr ? form->Is_Key_Control(this) : kLogicFalse;
}

void O_CustomControl::SetCtrl_Mode_Loaded(T_Control_Mode mode) {
  F_Mode = mode;
  F_Initial_Mode = mode;
  F_Org_Ctrl_Mode = mode;
}

bool O_CustomControl::Set_Mode_Steps(T_Control_Mode mode) {
  if (F_Dict == nullptr && mode == F_Mode) return false;
  if (is_always(F_Mode)) return false;
  if (F_Mode_is_Forced == kLogicTrue) {
    Force_Mode(mode);
    return true;
  }
  F_Mode = mode;
  if (Is_Ctrl_Mode_Hidden(mode) == kLogicTrue || F_Dict == nullptr) return true;
  if (is_Form_Key() == kLogicTrue && F_Dict->Format_Type == ftSegmented) {
    F_Mode = CONTROL_IS_DISPLAYED;
    return true;
  }
  if (F_Force_Dict_Default == kLogicTrue) {
    if (F_Dict->Has_Default_Value() == kLogicTrue && F_Dict->Force_Default == kLogicTrue &&
        Get_Parent_O_Form(this) != nullptr) {
      O_Screen_Services* screen = Get_Parent_preForm(this);
      O_Table_Info* form_table = screen != nullptr ? screen->GetMaster_Table_Info() : nullptr;
      if (form_table != GetMaster_Table_Info()) {
        F_Mode = CONTROL_IS_DISPLAYED;
        return true;
      }
    }
    switch (const T_Control_Mode dict_mode = F_Dict->Ctrl_Mode()) {
      case CONTROL_IS_DISPLAYED:
      case CONTROL_IS_DISPLAYED_NON_STOP:
      case CONTROL_IS_HIDDEN:
      case CONTROL_IS_ALWAYS_DISPLAYED:
      case CONTROL_IS_ALWAYS_HIDDEN:
        F_Mode = dict_mode;
        break;
      default:
        break;
    }
  }
  return true;
}

void O_CustomControl::SetCtrl_Mode(T_Control_Mode mode) {
  if (Set_Mode_Steps(mode)) Apply_Defaults();
}

void O_CustomControl::Force_Mode(T_Control_Mode mode) {
  F_Mode_is_Forced = kLogicTrue;
  F_Mode = mode;
  F_Org_Ctrl_Mode = mode;
}

void O_CustomControl::Init_Mode() {
  if (F_Mode == F_Org_Ctrl_Mode) return;
  O_CustomControl* client = F_Client_Control;
  F_Client_Control = nullptr;
  SetCtrl_Mode(F_Org_Ctrl_Mode);
  F_Client_Control = client;
}

void O_CustomControl::Hide_Org_Ctrl() {
  F_Org_Ctrl_Mode = CONTROL_IS_HIDDEN;
  Init_Mode();
}

void O_CustomControl::Always_Hide_Org_Ctrl() {
  F_Org_Ctrl_Mode = CONTROL_IS_ALWAYS_HIDDEN;
  Init_Mode();
}

void O_CustomControl::Enable_Org_Ctrl() {
  F_Org_Ctrl_Mode = CONTROL_IS_EDITED;
  Init_Mode();
}

void O_CustomControl::Disable_Org_Ctrl() {
  F_Org_Ctrl_Mode = CONTROL_IS_DISPLAYED_NON_STOP;
  Init_Mode();
}

void O_CustomControl::Set_User_Attributes(const O_Flds& flds) {
  F_Save2Dict_Trans = flds.AsLogic("Save2Dict_Trans");

  const std::string first_caption = flds.AsText("CTRL_ACAPTION");
  if (!first_caption.empty()) {
    Forced_Caption().SetAText(first_caption);
    Refresh_Caption();
  }
  const std::string second_caption = flds.AsText("CTRL_LCAPTION");
  if (!second_caption.empty()) {
    Forced_Caption().SetLText(second_caption);
    Refresh_Caption();
  }

  FPrn_Order = flds.AsInt("PRN_ORDER");

  const std::string mode_text = Trim_Text(flds.AsText("CTRL_MODE"));
  const T_Control_Mode wanted = mode_text == "H"   ? CONTROL_IS_ALWAYS_HIDDEN
                                : mode_text == "D" ? CONTROL_IS_ALWAYS_DISPLAYED
                                                   : CONTROL_IS_EDITED;

  const int new_width = flds.AsInt("CTRL_WIDTH");
  if (new_width > 0) {
    const T_Language first = Get_First_Language();
    if (GetLanguage() == first) {
      SetLanguage(Get_Second_Language());
      resize(new_width, height());
      SetLanguage(first);
    } else {
      resize(new_width, height());
    }
  }

  if (!mode_text.empty()) {
    if (is_always(wanted) && is_always(F_Mode)) F_Mode = CONTROL_IS_EDITED;
    SetCtrl_Mode(wanted);
    F_Org_Ctrl_Mode = F_Mode;
    Init_Mode();
  }

  const std::string default_value = flds.AsText("DEFAULT_VALUE");
  if (F_Dict == nullptr || !Empty_text(default_value)) F_Default_Value = default_value;

  F_Force_Default = flds.AsLogic("FORCE_DEFAULT");
  if (F_Force_Default == kLogicTrue) SetSave_Empty(false);

  if (F_Save_changes == kLogicFalse && flds.get_logic_param("S_PARAM", "S_SAVE_TRANS_LOG") == kLogicTrue)
    F_Save_changes = kLogicTrue;

  Init_Data();
}

}  // namespace vdo
