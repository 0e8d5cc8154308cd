// The shipment master screens and the zone process (see ship_master_forms.h).
#include "distribution/screens/shipments/ship_master_forms.h"

#include <string>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/screens/accounts/gl_checks.h"

namespace vdo {
namespace {

// Connects the shipment master screens and the zone process to their handlers through tables that
// map a control or event name to a method. A key is checked with Valid_Id when it changes, and the
// before-save handlers then write the derived fields again, so what is stored does not depend on
// what the user left on the screen. Levelled and flat screens build on their base class's table,
// while shipment types and the zone process start from empty ones. Controls are looked up by name,
// and the lookup gives null when the name is absent or is no O_Control, so callers test the
// result.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// The control leaves the screen and the record: hidden, bound to no field,
// not saved.
void drop_control(U_Abs_form& form, const char* name) {
  O_Control* control = control_of(form, name);
  if (control == nullptr) return;
  control->Force_Mode(CONTROL_IS_HIDDEN);
  control->SetFld_Name("");
  control->SetSaved2Disk(false);
}

// The key control of a data-entry screen (key order 1).
O_Control* key_of(O_Form& form) { return form.Get_Key_Control(1); }

}  // namespace

// Only the trimmed text "1" gives true; with no parameters object, or with other text, zones count
// as belonging to places. The place and company screens ask in their start handlers, so a screen
// already open keeps the zone control it started with.
bool Zone_Belongs_To_Company() {
  TC_SA_Params* params = Get_SA_Params();
  return params != nullptr && Trim_Text(params->Param_Text("DS_ZONE_FOR_COMP")) == "1";
}

// ---- Levelled masters ------------------------------------------------------------------------

const O_Form_Handlers& O_Ship_Level_Master_Form::Class_Handlers() {
  // Built on the first call and shared by all instances. The derived screens' tables are
  // constructed from this table's address, so it needs static storage.
  static const O_Form_Handlers table = [] {
    using F = O_Ship_Level_Master_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("DETAILEDChangeValue", &F::DETAILEDChangeValue);
    return t;
  }();
  return table;
}

// Works the level out from the code alone, through the key control's own format: a code the format
// puts at level 2 writes 2 to ID_LEVEL. Without a key control nothing changes; without ID_LEVEL
// only that step is skipped.
void O_Ship_Level_Master_Form::Set_Key_Level() {
  O_Control* key = key_of(*this);
  if (key == nullptr) return;
  if (O_Control* level = control_of(*this, "ID_LEVEL")) level->SetAsNum(key->GetFormat().Get_Level(key->GetAsText()));
  Set_Detailed(key, control_of(*this, "DETAILED"));
}

void O_Ship_Level_Master_Form::Key_Validate(O_PreControl* Sender, T_Logic& OK) {
  OK = Execute_Error(Valid_Id(dynamic_cast<O_CustomControl*>(Sender)));
  // Runs after Valid_Id because an existing code loads its record there: the level from the format
  // then replaces the loaded one. A refused code leaves level and flag as they were.
  if (OK == kLogicTrue) Set_Key_Level();
}

// Repeats the derivation because ID_LEVEL or DETAILED may have changed since the key was
// validated. OK is not touched, so this step does not refuse a save.
void O_Ship_Level_Master_Form::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  Set_Key_Level();
}

void O_Ship_Level_Master_Form::DETAILEDChangeValue(O_PreControl* Sender) { (void)Sender; }

// ---- Flat masters ----------------------------------------------------------------------------

const O_Form_Handlers& O_Ship_Flat_Master_Form::Class_Handlers() {
  static const O_Form_Handlers table = [] {
    using F = O_Ship_Flat_Master_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

// Sets no level, unlike the levelled version: a flat code has the fixed level 1, which the save
// writes.
void O_Ship_Flat_Master_Form::Key_Validate(O_PreControl* Sender, T_Logic& OK) {
  OK = Execute_Error(Valid_Id(dynamic_cast<O_CustomControl*>(Sender)));
}

void O_Ship_Flat_Master_Form::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  // Written at each save over whatever the record held; a screen lacking either control just skips
  // it.
  if (O_Control* level = control_of(*this, "ID_LEVEL")) level->SetAsNum(1);
  if (O_Control* detailed = control_of(*this, "DETAILED")) detailed->SetAsLogic(kLogicTrue);
}

// ---- Receivers -------------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_SHIPMENT_RECEIVER::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_SHIPMENT_RECEIVER;
    O_Form_Handlers t(&O_Ship_Level_Master_Form::Class_Handlers());
    // The entry's name is the key control's name plus the event, so it differs per screen. That is
    // why the shared Key_Validate is registered in each derived table and not in the base one.
    t.Add("RECEIVERValidate", &O_Ship_Level_Master_Form::Key_Validate);
    t.Add("GL_ID_IDSearch_Query_Filter_Event", &F::GL_ID_IDSearch_Query_Filter_Event);
    t.Add("GL_ID_IDValidate", &F::GL_ID_IDValidate);
    return t;
  }();
  return table;
}

void TB_DS_SHIPMENT_RECEIVER::GL_ID_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  auto* number = dynamic_cast<O_CustomControl*>(Sender);
  O_Control* account = control_of(*this, "GL_AC_ID");
  // The account is read when the search opens, so a changed GL_AC_ID takes effect at the next
  // search.
  if (number != nullptr && account != nullptr) number->SetSQL_Where(GL_Ac_Search_Filter(*account));
}

void TB_DS_SHIPMENT_RECEIVER::GL_ID_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* number = dynamic_cast<O_Control*>(Sender);
  O_Control* account = control_of(*this, "GL_AC_ID");
  if (number == nullptr || account == nullptr) return;
  // Checked against the account now on the screen, saved or not. If either control is missing, OK
  // keeps the value it came with.
  OK = Valid_GL_Id_Control(*number, account->GetAsText());
}

// ---- Places and companies --------------------------------------------------------------------

const O_Form_Handlers& TB_DS_SHIPMENT_PLACE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t(&O_Ship_Level_Master_Form::Class_Handlers());
    t.Add("DS_SHIPMENT_PLACEValidate", &O_Ship_Level_Master_Form::Key_Validate);
    t.Add("O_DEFrmProp1StartForm", &TB_DS_SHIPMENT_PLACE::O_DEFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TB_DS_SHIPMENT_PLACE::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (O_Control* store = control_of(*this, "STORE_ID")) store->Force_Mode(CONTROL_IS_EDITED);
  // The company screen makes the opposite test, so for a given parameter value just one of the two
  // screens drops its zone: with "1" this one does, otherwise the company's.
  if (Zone_Belongs_To_Company()) drop_control(*this, "DS_SHIPMENT_ZONE");
}

const O_Form_Handlers& TB_DS_SHIPMENT_COMP::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_SHIPMENT_COMP;
    O_Form_Handlers t(&O_Ship_Level_Master_Form::Class_Handlers());
    t.Add("DS_SHIPMENT_COMPValidate", &O_Ship_Level_Master_Form::Key_Validate);
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("DS_SHIPMENT_COMPSearch_Query_Filter_Event", &F::DS_SHIPMENT_COMPSearch_Query_Filter_Event);
    return t;
  }();
  return table;
}

void TB_DS_SHIPMENT_COMP::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (!Zone_Belongs_To_Company()) drop_control(*this, "DS_SHIPMENT_ZONE");
}

void TB_DS_SHIPMENT_COMP::DS_SHIPMENT_COMPSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  // Takes the column names as one text separated by semicolons.
  if (auto* key = dynamic_cast<O_CustomControl*>(Sender)) key->SetSearch_Hidden_Ctrls("FIX_CHARGE_COL;KG_CHARGE_COL");
}

// ---- States, salesmen, zones -----------------------------------------------------------------

const O_Form_Handlers& TB_DS_STATE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    // Starting from the flat table brings in its before-save step, so only the key's handler is
    // added here. The salesman and zone tables work the same way.
    O_Form_Handlers t(&O_Ship_Flat_Master_Form::Class_Handlers());
    t.Add("DS_STATEValidate", &O_Ship_Flat_Master_Form::Key_Validate);
    return t;
  }();
  return table;
}

const O_Form_Handlers& TB_DS_SM::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t(&O_Ship_Flat_Master_Form::Class_Handlers());
    t.Add("DS_SMValidate", &O_Ship_Flat_Master_Form::Key_Validate);
    return t;
  }();
  return table;
}

const O_Form_Handlers& TB_DS_SHIPMENT_ZONE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t(&O_Ship_Flat_Master_Form::Class_Handlers());
    t.Add("DS_SHIPMENT_ZONEValidate", &O_Ship_Flat_Master_Form::Key_Validate);
    return t;
  }();
  return table;
}

// ---- Shipment types --------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_SHIPMENT_TYPE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_SHIPMENT_TYPE;
    // Starts empty because this class derives straight from O_DEForm. Its own before-save must
    // therefore set DETAILED, and it leaves ID_LEVEL alone, which holds the category here and not
    // a level.
    O_Form_Handlers t;
    t.Add("DS_SHIPMENT_TYPEValidate", &F::DS_SHIPMENT_TYPEValidate);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("SHIPPING_AMOUNTPreValidate", &F::SHIPPING_AMOUNTPreValidate);
    return t;
  }();
  return table;
}

void TB_DS_SHIPMENT_TYPE::DS_SHIPMENT_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  OK = Execute_Error(Valid_Id(dynamic_cast<O_CustomControl*>(Sender)));
}

void TB_DS_SHIPMENT_TYPE::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  if (O_Control* detailed = control_of(*this, "DETAILED")) detailed->SetAsLogic(kLogicTrue);
  O_Control* supplement = control_of(*this, "IS_SUPPLEMENT");
  // Covers an amount typed before the supplement box was ticked, which the entry check cannot
  // catch: 25 entered first and IS_SUPPLEMENT ticked afterwards is saved as 0.
  if (supplement != nullptr && supplement->GetAsLogic() == kLogicTrue)
    if (O_Control* amount = control_of(*this, "SHIPPING_AMOUNT")) amount->SetAsNum(0);
}

void TB_DS_SHIPMENT_TYPE::SHIPPING_AMOUNTPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  O_Control* supplement = control_of(*this, "IS_SUPPLEMENT");
  // A ticked supplement gives false and closes the field; without the IS_SUPPLEMENT control the
  // amount stays open for entry.
  OK = supplement != nullptr ? Not_Logic(supplement->GetAsLogic()) : kLogicTrue;
}

// ---- Zone of a place -------------------------------------------------------------------------

const O_Form_Handlers& TP_DS_SHIPMENT_PLACE_ZONE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_PLACE_ZONE;
    O_Form_Handlers t;
    t.Add("DS_SHIPMENT_PLACEValidate", &F::DS_SHIPMENT_PLACEValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_SHIPMENT_PLACE_ZONE::DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  OK = Execute_Error(Valid_Id(key));
  // The existence test runs only on a code Valid_Id has accepted, so one entry is not refused
  // twice. An empty code passes, which lets the user leave the field blank.
  if (OK == kLogicTrue && key->Empty_Data() != kLogicTrue && RecExist() != kLogicTrue)
    OK = Execute_Error(kErr_Code_Not_In_Master);
}

void TP_DS_SHIPMENT_PLACE_ZONE::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // Tested again without the exception for an empty code, and before anything is written, so the
  // process cannot create a place.
  if (RecExist() != kLogicTrue) {
    SetOp_error(kErr_Code_Not_In_Master);
    return;
  }
  // Zero means success; another status goes to SetOp_error as the result of the process.
  if (const int rc = Save_Header_Data(); rc != 0) SetOp_error(rc);
}

// Clearing waits for the commit, so the place and zone are still on the screen while DoIt saves
// them.
void TP_DS_SHIPMENT_PLACE_ZONE::O_PFrmProp1After_Commit(QObject* Sender) { Do_Clear_Form(Sender); }

}  // namespace vdo
