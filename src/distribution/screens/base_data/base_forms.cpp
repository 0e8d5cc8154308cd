// Banks, customer groups and sales areas (see base_forms.h).
#include "distribution/screens/base_data/base_forms.h"

#include <string>

#include "controls/base/control.h"
#include "core/code_format.h"
#include "core/text.h"
#include "distribution/screens/base_data/search_columns.h"
#include "grids/search/search_grid.h"

namespace vdo {
namespace {

// Handles the key and foreign-key events of the bank, group and area screens and lays out the
// columns of two searches. Events reach the methods through each class's handler table; a key
// handler validates first and only then derives LEVEL or DETAILED from the accepted code. For
// groups, DETAILED in turn decides whether area and salesman can be edited, so it has to be set
// before the modes. Controls are looked up by name with a cast that gives null when the control is
// absent or of another class, which callers must allow for.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// The engine's key validation of the sender, its refusal shown.
T_Logic valid_key(O_Form& form, O_PreControl* sender) {
  // `Execute_Error` turns the validation's status into the T_Logic that the handlers pass back
  // through `OK`.
  return form.Execute_Error(form.Valid_Id(dynamic_cast<O_CustomControl*>(sender)));
}

}  // namespace

// ---- Banks -----------------------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_BANK::Form_Handlers() const {
  // Built on the first call and shared by every instance of the class, so it may hold only names
  // and member pointers, nothing that belongs to one form.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("DS_BANKValidate", &TB_DS_BANK::DS_BANKValidate);
    return t;
  }();
  return table;
}

void TB_DS_BANK::DS_BANKValidate(O_PreControl* Sender, T_Logic& OK) { OK = valid_key(*this, Sender); }

// ---- Customer groups -------------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_GROUP::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("VALID_GRP_ID", &TB_DS_GROUP::VALID_GRP_ID);
    t.Add("VALID_AREA_ID", &TB_DS_GROUP::VALID_AREA_ID);
    t.Add("VALID_SM_ID", &TB_DS_GROUP::VALID_SM_ID);
    // Registered as a handler and also called directly by `VALID_GRP_ID`, so it must work from the
    // controls alone and not depend on its sender.
    t.Add("Set_Controls_Mode", &TB_DS_GROUP::Set_Controls_Mode);
    return t;
  }();
  return table;
}

void TB_DS_GROUP::VALID_GRP_ID(O_PreControl* Sender, T_Logic& OK) {
  O_Control* id = control_of(*this, "GROUP_ID");
  // A code padded with zeros and nothing typed is empty too.
  if (id == nullptr || id->Empty_Data() == kLogicTrue) {
    OK = kLogicFalse;
    return;
  }
  OK = valid_key(*this, Sender);
  // A refused code leaves LEVEL, DETAILED and the two modes as they were.
  if (OK != kLogicTrue) return;
  // The level is taken from the control's text after validation, through the control's own format,
  // so it describes the code that was accepted.
  if (O_Control* level = control_of(*this, "LEVEL"))
    level->SetAsText(std::to_string(id->GetFormat().Get_Level(id->GetAsText())));
  // This order matters: `Set_Controls_Mode` reads the DETAILED box that `Set_Detailed` has just
  // set. Exchanged, the modes would follow the previous group.
  Set_Detailed(id, control_of(*this, "DETAILED"));
  Set_Controls_Mode(Sender);
}

void TB_DS_GROUP::VALID_AREA_ID(O_PreControl* Sender, T_Logic& OK) {
  // Cleared before the check, so a refused code cannot leave the previous area's name beside it.
  if (O_Control* name = control_of(*this, "AREA_NAME")) name->Clear_Data();
  OK = Execute_Error(Valid_Foreign_Id(dynamic_cast<O_CustomControl*>(Sender), kLogicFalse, nullptr));
}

void TB_DS_GROUP::VALID_SM_ID(O_PreControl* Sender, T_Logic& OK) {
  if (O_Control* name = control_of(*this, "SM_NAME")) name->Clear_Data();
  OK = Execute_Error(Valid_Foreign_Id(dynamic_cast<O_CustomControl*>(Sender), kLogicFalse, nullptr));
}

void TB_DS_GROUP::Set_Controls_Mode(O_PreControl*) {
  O_Control* detailed = control_of(*this, "DETAILED");
  // A missing DETAILED control counts as not detailed, which keeps both fields display-only.
  const bool open = detailed != nullptr && detailed->GetAsLogic() == kLogicTrue;
  for (const char* name : {"AREA_ID", "SM_ID"})
    if (O_Control* c = control_of(*this, name)) c->SetCtrl_Mode(open ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP);
}

void TS_DS_GROUP::Build_Grid(O_Query_Search_Grid& grid) {
  Add_Search_Cols(grid, {
                            {"Group_Id", IS_EDIT, "GROUP_ID", "", "رقم المجموعة", "Group Id.", 110, "DS_GROUP"},
                            {"Group_Name", IS_TEXT_EDIT, "ANAME", "LNAME", "وصف المجموعة", "Group Description", 260,
                             "NAME"},
                        });
  // The row key names the grid column, "Group_Id", while the order below names the table's field,
  // GROUP_ID; the two are not interchangeable.
  grid.SetRow_Key_Col_Id("Group_Id");
  grid.SetSQL_Order("GROUP_ID");
}

// ---- Sales areas -----------------------------------------------------------------------------------

const O_Form_Handlers& TB_AR_SALESAREA::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("VALID_AREA_ID", &TB_AR_SALESAREA::VALID_AREA_ID);
    return t;
  }();
  return table;
}

void TB_AR_SALESAREA::VALID_AREA_ID(O_PreControl* Sender, T_Logic& OK) {
  OK = valid_key(*this, Sender);
  // DETAILED changes only for an accepted code; after a refusal it keeps its earlier value.
  if (OK == kLogicTrue) Set_Detailed(control_of(*this, "AREA_ID"), control_of(*this, "DETAILED"));
}

void TS_AR_SALESAREA::Build_Grid(O_Query_Search_Grid& grid) {
  Add_Search_Cols(grid, {
                            {"AREA_ID", IS_EDIT, "AREA_ID", "", "رقم المنطقة", "Sales Area Id", 110, "AR_SALESAREA"},
                            {"AREA_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "وصف المنطقة", "Sales Area Description", 260},
                        });
  grid.SetRow_Key_Col_Id("AREA_ID");
  grid.SetSQL_Order("AREA_ID");
}

}  // namespace vdo
