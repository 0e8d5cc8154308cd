// The basic business object's checks on its code: validation before use,
// the code's place in its format's hierarchy, and whether transactions use
// the code.
#include <memory>

#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/record_reads.h"
#include "data/table_names.h"
#include "modules/basic_class.h"

namespace vdo {

// Loads the code's row and checks, in this order: it exists (-1174 for an
// empty code, else -1106), it has no son when a detailed code is asked
// (-1105), it is not held (-1109), the user may use it (-1110). A success
// leaves the object loaded with the code's row.
int O_Abs_Basic_Class::Valid_Class(T_Logic Class_Must_Detail, T_Logic Class_Must_Active,
                                   T_Logic Class_Must_Secured) {
  if (ID_Prop == nullptr) return kErr_Code_Not_In_Master;
  if (Disk2Class_By_Key() != kLogicTrue)
    return ID_Prop->Empty_Data() == kLogicTrue ? kErr_Empty_Key : kErr_Code_Not_In_Master;
  const std::string code = ID_Prop->AsText();
  O_Format& format = ID_Prop->Format();
  if (Class_Must_Detail == kLogicTrue && format.Max_levels() > 1) {
    const std::unique_ptr<O_Flds> keys = Key_Flds();
    O_Flds next;
    if (Get_Rec_By_Key_Compare(session_id(), Table_Info(), *keys, &next, ">", "", "") == 0) {
      const O_Fld* son = next.Fld_Is_Exist(ID_Prop->Fld_Name());
      if (son != nullptr && format.Is_Father(code, son->AsText()) == kLogicTrue) return kErr_Code_Summary;
    }
  }
  if (Class_Must_Active == kLogicTrue)
    if (const int rc = Is_Active(); rc != 0) return rc;
  if (Class_Must_Secured == kLogicTrue && Check_Dict_Code_Access(session_id(), code, ID_Prop->Dict_Id()) == kLogicFalse)
    return kErr_Code_Secured;
  return 0;
}

int O_Abs_Basic_Class::Is_Active() {
  const O_Value* held = Current_Fld_Value("HELD");
  return held != nullptr && held->AsText() == "1" ? kErr_Code_Marked_Held : 0;
}

T_Logic O_Abs_Basic_Class::Is_Father(std::string_view Id_Prop_text, const std::string& Id) {
  O_Abs_Property* prop = Get_Prop(Id_Prop_text);
  if (prop == nullptr) return kLogicFalse;
  return prop->Format().Is_Father(prop->AsText(), Id);
}

T_Logic O_Abs_Basic_Class::Is_Ancestor(std::string_view Id_Prop_text, const std::string& Id) {
  O_Abs_Property* prop = Get_Prop(Id_Prop_text);
  if (prop == nullptr) return kLogicFalse;
  const std::string code = prop->AsText();
  O_Format& format = prop->Format();
  return format.Level_Text(Id, format.Get_Level(code)) == code ? kLogicTrue : kLogicFalse;
}

int O_Abs_Basic_Class::Get_Level() {
  if (ID_Prop == nullptr) return 1;
  return ID_Prop->Format().Get_Level(ID_Prop->AsText());
}

T_Logic O_Abs_Basic_Class::Get_Father_From_Disk(O_Abs_Basic_Class& Father_Class) {
  const int level = Get_Level();
  if (level <= 1 || ID_Prop == nullptr) return kLogicFalse;
  O_Abs_Property* father_code = Father_Class.Get_Prop(ID_Prop->Name());
  if (father_code == nullptr) return kLogicFalse;
  father_code->Value().Assign(&ID_Prop->Value());
  father_code->SetAsText(ID_Prop->Format().Level_Text(ID_Prop->AsText(), level - 1));
  Father_Class.Rec_Exist = kLogicFalse;
  return Father_Class.Disk2Class_By_Key();
}

void O_Abs_Basic_Class::Load_Trans_Tables() {
  if (Trans_Tables.count() != 0) return;
  Get_Dict_Transactions(Get_Class_Dict_Id(), Trans_Tables);
  // The transactions are shared: the last object that loads them decides
  // their company.
  const std::string comp = Comp_Id();
  for (int i = 0; i < Trans_Tables.count(); ++i) Trans_Tables.get_obj(i)->Comp_Id = comp;
}

// "1" when a transaction table holds a row with the object's key, or, for
// the object's own table, when the code has a son.
T_Logic O_Abs_Basic_Class::Has_Transaction() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  if (keys->count() == 0) return kLogicFalse;
  const std::string own = Build_Absolute_Table_Name(session_id(), Table_Info());
  Load_Trans_Tables();
  T_Logic used = kLogicFalse;
  for (int i = 0; i < Trans_Tables.count() && used != kLogicTrue; ++i) {
    O_Fld_Transaction& trans = *Trans_Tables.get_obj(i);
    const std::string name = Build_Absolute_Table_Name(session_id(), Get_Fld_Trans_Table_Info(session_id(), trans));
    // The checks trim the keys they are given: each gets a copy.
    O_Flds trans_keys;
    trans_keys.Assign(*keys);
    used = compare_no_case(name, own) != 0 ? Fld_Trans_Key_Is_Exist(session_id(), trans, trans_keys)
                                           : Fld_Trans_Code_Has_Sons(session_id(), trans, trans_keys);
  }
  return used;
}

}  // namespace vdo
