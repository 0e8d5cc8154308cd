// Validating the screen's key: whether the shown key is a new or an
// existing record, loading the existing one, and the rules that refuse a
// key.
//
// `Valid_Form_Id` (Sender, Filter), in order:
//   1. an empty key that is not auto-numbered: 0 at once;
//   2. a multi-level code: its father must exist as a summary (-1172, -1111);
//   3. the further tables of the screen are gathered again;
//   4. the master row is read by the key fields (completed by the table's
//      own key fields) and Filter, every value bound;
//   5. a row: the close level and the further tables' fields are taken;
//   6. an auto-numbered key holding a value without a row: -1106, the
//      record state and `Record_Key` as before;
//   7. an existing record's S_SERIAL becomes `Record_Key`;
//   8. has-transaction "0", no current record;
//   9. an existing record: -1110 for a secured code (state and key as
//      before), the
//      replicated posted flag, the prefix rule (-1163), the copy into the
//      controls (a failed copy clears what follows the key and disables the
//      data-entry buttons), delete off when the key is in use, the close
//      date, the audit fields into the form parameters;
//  10. a new record: the prefix rules (-1163); coming from an existing
//      record, slave controls and what follows the key are cleared;
//  11. main and client controls exchange their data;
//  12. an existing record: the close-level rule, the record-owner rule
//      (shown; -1164/-1167/-1161 disable the data-entry buttons), the open
//      period, the posted rule (-1125 refuses the key when posted records
//      are not navigated, else it is shown; both disable the buttons);
//  13. the result.
// Steps 9 to 12 skip their record rules when the record comes from a
// template.
#include <memory>
#include <string>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "forms/engine/data_form.h"
#include "forms/engine/dict_code_rules.h"

namespace vdo {

namespace {


}  // namespace

int O_Form::Valid_Id(O_CustomControl* Sender) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return 0;
  control->Do_Filter_Event();
  return Valid_Form_Id(control, control->Valid_Filter());
}

int O_Form::Valid_Form_Id(O_Control* Sender, const std::string& Filter) {
  if (Sender == nullptr) return 0;
  int result = 0;
  Sender->DoScreen2Buffer();
  const std::string code = Sender->GetAsText();
  const bool auto_number = Sender->Auto_Number() == kLogicTrue;
  const bool has_value = Sender->Empty_Data() != kLogicTrue;
  if (!has_value && !auto_number) return 0;
  if (Sender->GetFormat().Max_levels() > 1)
    if (const int father = Check_Father_Code(Sender); father != 0) return father;

  const std::string session = Getsession_id();
  const T_Logic old = F_RecExist;
  const std::string old_key = F_Record_Key;
  // A refused key leaves the shown record as it was: its state and its key.
  const auto restore = [&] {
    SetRecExist(old);
    F_Record_Key = old_key;
  };
  const bool from_template = F_Load_From_Template == kLogicTrue;
  F_record_Close_Level = 0;
  Adjust_Extra_Master_Tables();
  O_Table_Info* master = Master_Table_Info();
  const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
  if (master != nullptr) Add_Table_Key_Flds(session, master, *keys);
  O_Flds row;
  const bool exists = master != nullptr && Get_Table_Info_Rec(session, master, keys.get(), &row, Filter) == 0;
  if (!exists) {
    SetRecExist(kLogicFalse);
  } else {
    if (!from_template) F_record_Close_Level = row.Name_AsInt("CLOSE_LEVEL");
    SetRecExist(kLogicTrue);
    for (O_Table_Info* extra : F_Extra_Master_Tables_Info) {
      O_Flds extra_row;
      if (Get_Table_Info_Rec(session, extra, keys.get(), &extra_row, Filter) == 0) row.Add_Flds(extra_row);
    }
  }
  if (!exists && auto_number && has_value && F_Not_Main_Dict_Form == kLogicFalse) {
    restore();
    return kErr_Code_Not_In_Master;
  }
  if (exists && !from_template) F_Record_Key = row.get_text("S_SERIAL");
  SetHas_Transaction(kLogicFalse);
  F_Current_Flds = std::make_unique<O_Flds>();

  O_Dict* dict = Sender->GetDictionary();
  const bool prefix_rules = Sender->F_Disable_Prefix != kLogicTrue;
  if (exists) {
    if (!from_template) {
      if (Check_Dict_Code_Access(session, code, Sender->GetDict_ID()) == kLogicFalse) {
        restore();
        return kErr_Code_Secured;
      }
      T_Logic posted = kLogicFalse;
      if (Get_Dict_Value_Posted(session, Sender->GetDict_ID(), code, posted) == 0 &&
          row.Fld_Is_Exist("POSTED") != nullptr)
        row.put_logic("POSTED", posted);
      if (has_value && prefix_rules)
        if (const int prefix = Check_Code_Prefix(code, dict); prefix != 0) return prefix;
    }
    Push_Silent(kLogicTrue);
    const int copied = Copy_Flds2Form(row);
    Pop_Silent();
    if (copied != 0) {
      Clear_From_Control(Tab_Order_Of(Sender) + 1, Sender->parentWidget());
      Set_Data_Entry_Buttons(kLogicFalse);
    }
    if (!from_template) {
      if (Key_Has_Transaction() == kLogicTrue) Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
      if (Check_Record_Close_Date() != 0) Set_Data_Entry_Buttons(kLogicFalse);
      Record_Info2Params(row);
    }
  } else {
    if ((!auto_number || has_value) && prefix_rules) {
      result = Check_Code_Prefix(code, dict);
      if (result == 0) result = Check_System_Prefix(Sender);
      if (result != 0) return result;
    }
    if (old == kLogicTrue) {
      Init_slave_controls();
      if (!from_template) Clear_From_Control(Tab_Order_Of(Sender) + 1, Sender->parentWidget());
    }
  }
  Copy_Main_Controls_Data();

  if (exists && !from_template) {
    if (Check_Record_Close_Level() != 0) return result;
    if (result == 0 && F_Check_System_Rec == kLogicTrue) {
      if (const int owner = row.Check_Rec_Owner(); owner != 0) {
        Execute_Error(owner);
        Set_Data_Entry_Buttons(kLogicFalse);
        return result;
      }
    }
    if (Check_Record_Open_Period() != 0) Set_Data_Entry_Buttons(kLogicFalse);
    if (result == 0 && row.Check_Posted_Rec() != 0 && F_edit_with_Posted != kLogicTrue) {
      if (F_Navigate_with_Posted != kLogicTrue) result = kErr_Record_Posted;
      else Execute_Error(kErr_Record_Posted);
      Set_Data_Entry_Buttons(kLogicFalse);
    } else if (result != 0) {
      Set_Data_Entry_Buttons(kLogicFalse);
    }
  }
  return result;
}

// The first master row of the keys (bound) and the condition decides the
// record state; an existing record is loaded.
int O_Form::Load_Form_Rec(const O_Flds* Keys, const std::string& Filter) {
  O_Table_Info* master = Master_Table_Info();
  if (master == nullptr) return kErr_No_Table;
  O_Flds row;
  const bool exists = Get_Table_Info_Rec(Getsession_id(), master, Keys, &row, Filter) == 0;
  SetRecExist(exists ? kLogicTrue : kLogicFalse);
  if (exists) F_Record_Key = row.get_text("S_SERIAL");
  SetHas_Transaction(kLogicFalse);
  F_Current_Flds = std::make_unique<O_Flds>();
  const int result = exists ? Copy_Flds2Form(row) : 0;
  Copy_Main_Controls_Data();
  return result;
}

int O_Form::Valid_Form_Key(const std::string& Filter) {
  const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
  return Load_Form_Rec(keys.get(), Filter);
}

int O_Form::Valid_Form_by_filter(const std::string& Filter) { return Load_Form_Rec(nullptr, Filter); }

}  // namespace vdo
