// The data-entry engine's key fields, record navigation in key order, and
// whether the shown key is in use elsewhere.
//
// Navigation reads the neighbouring record with one select of the first
// row in key order (a row limit the query layer writes per product). Next
// and previous compare only the last key field with its current value,
// which is bound; the other key fields only order the rows.
#include <memory>
#include <string>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/engine/data_form.h"
#include "forms/engine/dict_code_rules.h"
#include "modules/fld_trans.h"

namespace vdo {

namespace {

// The two conditions joined by " And "; either alone when the other is
// blank.
std::string and_join(const std::string& first, const std::string& second) {
  // Neither side is bracketed here, so a condition containing Or has to bring its own brackets.
  if (Is_Empty_Text(first)) return second;
  if (Is_Empty_Text(second)) return first;
  return first + " And " + second;
}

}  // namespace

// ---------------------------------------------------------------------------
// Key fields

std::unique_ptr<O_Flds> O_Form::Form_Key_Flds() {
  // Each field goes in at its key order less one, so a control of key order 2 fills position 1
  // wherever it stands on the screen. Controls of order 0 or below are no part of the key.
  auto keys = std::make_unique<O_Flds>();
  O_Control* own_dict_key = nullptr;
  const std::string form_dict_id = Upper_Text(FDict_ID);
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    auto* data = dynamic_cast<O_Control*>(control);
    if (data == nullptr || data->Tbl_Key_Order() <= 0) continue;
    data->DoScreen2Buffer();
    if (const O_Value* value = data->GetasValue())
      keys->Insert_Fld(data->Tbl_Key_Order() - 1, data->GetFld_Name(), *value);
    if (!form_dict_id.empty() && Upper_Text(data->GetDict_ID()) == form_dict_id) own_dict_key = data;
  }
  keys->Optimize();
  // Two or more key fields are taken as the whole key. With one or none, the rest is asked of the
  // dictionary of the control that shows the screen's own dictionary, using the code in that
  // control.
  if (keys->count() <= 1 && !form_dict_id.empty() && own_dict_key != nullptr)
    Add_Missing_Key_Flds(own_dict_key->GetDictionary(), *keys, own_dict_key->GetAsText());
  return keys;
}

// One empty key control is enough for "1". Automatically numbered keys are passed over, as they
// may be empty, and a screen without key controls answers "0".
T_Logic O_Form::Empty_Key() {
  const std::unique_ptr<O_Controls> keys = Form_Key_Controls();
  for (int i = 0; i < keys->count(); ++i) {
    O_Control* key = keys->Get_Index(i);
    if (key->Auto_Number() == kLogicTrue) continue;
    key->DoScreen2Buffer();
    if (key->Empty_Data() == kLogicTrue) return kLogicTrue;
  }
  return kLogicFalse;
}

// ---------------------------------------------------------------------------
// Navigation

int O_Form::First_Record(const std::string& Extra_Condition) { return Move_Record(mdFirst, Extra_Condition); }

int O_Form::Last_Record(const std::string& Extra_Condition) { return Move_Record(mdLast, Extra_Condition); }

// Every failure of the move, a missing table included, comes back as kErr_End_Of_File; Prev_Record
// does the same with kErr_Begin_Of_File.
int O_Form::Next_Record(const std::string& Extra_Condition) {
  return Move_Record(mdNext, Extra_Condition) == 0 ? 0 : kErr_End_Of_File;
}

int O_Form::Prev_Record(const std::string& Extra_Condition) {
  return Move_Record(mdPrev, Extra_Condition) == 0 ? 0 : kErr_Begin_Of_File;
}

// 0 does not always mean that the record changed: it is also the answer when the user stays with
// changed data or the screen has no key control, so no message follows.
int O_Form::Move_Record(T_Move_Direction Direction, const std::string& Extra_Condition) {
  if (Confirm_Form_Data_Changed() != kLogicTrue) return 0;
  O_Control* key = Key_Control();
  if (key == nullptr) return 0;
  std::string condition = Extra_Condition;
  if (O_Dict* dict = key->GetDictionary()) condition = and_join(condition, Get_System_Prefix_Filter(dict, ""));
  // The shown key is the starting point of the move, so it is read before the clear below empties
  // the controls.
  const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
  O_Flds row;
  const int result = Move_Record_Query(key, Master_Table_Info(), *keys, row, Direction, condition);
  // Leaving before the clear keeps the shown record on the screen when there is no neighbour.
  if (result != 0) return result;
  // The user has agreed to leave changed data: the clear does not ask
  // again. The neighbour's whole key goes into the key controls (the
  // cleared form would otherwise look the record up under empty leading
  // keys).
  SetDataChanged(kLogicFalse);
  Do_Clear_Form(this);
  Copy_Disk2Key_Controls(row);
  // Validation comes last, when all the key controls already hold the neighbour's key.
  key->DoValidate();
  return 0;
}

// With key fields COMP_ID and CODE, CODE showing 20, mdNext orders by "COMP_ID,CODE" and compares
// "CODE > :K_MOVE_KEY" with 20 bound; the filter follows after " And ".
int O_Form::Move_Record_Query(O_Control* Key_Ctrl, O_Table_Info* Table_Info, const O_Flds& Key_Flds,
                              O_Flds& Result_Flds, T_Move_Direction Direction, const std::string& Condition) {
  if (Table_Info == nullptr) return kErr_No_Table;
  std::string condition = Condition;
  if (Key_Ctrl != nullptr) {
    condition = and_join(condition, Key_Ctrl->Dict_Filter(""));
    // The filter event runs before Valid_Filter is read, so that a filter set by its handler can
    // take part in this select.
    Key_Ctrl->Do_Filter_Event();
    condition = and_join(condition, Key_Ctrl->Valid_Filter());
  }
  std::string order;
  for (int i = 0; i < Key_Flds.count(); ++i) {
    const O_Fld* fld = Key_Flds.Get(i);
    if (fld == nullptr || fld->Name().empty()) continue;
    // The name is written into the statement's text, where it cannot be bound like a value; one
    // that is no column name ends the move before anything is read.
    if (!Is_Dict_Column_Name(fld->Name())) return kErr_No_Data;
    order += (order.empty() ? "" : ",") + Upper_Text(fld->Name());
  }
  Sql_Lines lines;
  if ((Direction == mdNext || Direction == mdPrev) && Key_Flds.count() > 0) {
    const O_Fld* last = Key_Flds.Get(Key_Flds.count() - 1);
    lines.lines.push_back(Upper_Text(last->Name()) + (Direction == mdNext ? " > " : " < ") + ":K_MOVE_KEY");
    lines.params.push_back({"K_MOVE_KEY", last->AsText(), IS_TEXT, false});
  }
  if (!Is_Empty_Text(condition)) {
    // For mdFirst and mdLast there is no comparison line, so the filter stands alone without a
    // leading " And ".
    if (!lines.lines.empty()) lines.lines.push_back(" And ");
    lines.lines.push_back(enclosed_condition(condition));
  }
  // Only one row is read, so previous must read downwards. With codes 10, 20 and 30 and 30 shown,
  // "< 30" descending gives 20, while ascending would give 10.
  const T_Logic descending = Direction == mdPrev || Direction == mdLast ? kLogicTrue : kLogicFalse;
  return Get_Table_Rec_By_Lines(Getsession_id(), Table_Info->Name(), "", order, descending, &lines, &Result_Flds);
}

// ---------------------------------------------------------------------------
// Key in use elsewhere

T_Logic O_Form::Key_Has_Transaction() {
  // The last key control is taken as the code whose use is looked for; a screen without key
  // controls answers "0".
  const std::unique_ptr<O_Controls> key_controls = Form_Key_Controls();
  if (key_controls->count() == 0) return kLogicFalse;
  O_Control* key = key_controls->Get_Index(key_controls->count() - 1);
  const std::unique_ptr<O_Flds> keys = key_controls->Get_As_Flds(GetLanguage());
  key->DoScreen2Buffer();
  const std::string session = Getsession_id();
  if (!FTrans_Tables) FTrans_Tables = std::make_unique<O_Trans_Tables>();
  // The list is read once and kept for later calls; an empty one is read again each time. Comp_Id
  // is set only at that reading.
  if (FTrans_Tables->count() == 0) {
    Get_Dict_Transactions(key->GetDict_ID(), *FTrans_Tables);
    for (int i = 0; i < FTrans_Tables->count(); ++i) FTrans_Tables->get_obj(i)->Comp_Id = Comp_Id();
  }
  O_Table_Info* own = key->GetMaster_Table_Info() != nullptr ? key->GetMaster_Table_Info() : key->GetTable_Info();
  const std::string own_table = own != nullptr ? Absolute_Table_Name(session, own) : std::string();
  // Sub-codes of the dictionary are tried first, and the loop runs only while the answer is "0",
  // so the first hit ends the search. If the flag was "1" from an earlier key, a "0" here puts the
  // controls back to their initial modes until a later table raises it again.
  SetHas_Transaction(Has_Sub_Codes(session, key->GetAsText(), key->GetDictionary()));
  for (int i = 0; i < FTrans_Tables->count() && F_Has_Transaction == kLogicFalse; ++i) {
    O_Fld_Transaction& trans = *FTrans_Tables->get_obj(i);
    std::unique_ptr<O_Flds> trans_keys;
    // An entry that names no controls is tested with the screen's own key, copied for each entry;
    // otherwise the named controls supply the values.
    if (trans.Fld_Ctrl.empty()) {
      trans_keys = std::make_unique<O_Flds>();
      trans_keys->Assign(*keys);
    } else {
      trans_keys = Get_Controls_as_Flds(trans.Fld_Ctrl);
    }
    O_Table_Info* info = Get_Fld_Trans_Table_Info(session, trans);
    const std::string table = info != nullptr ? Absolute_Table_Name(session, info) : std::string();
    // In the record's own table a plain existence test would find the shown record itself, so
    // there only codes below it count.
    if (table != own_table) SetHas_Transaction(Fld_Trans_Key_Is_Exist(session, trans, *trans_keys));
    else SetHas_Transaction(Fld_Trans_Code_Has_Sons(session, trans, *trans_keys));
  }
  return F_Has_Transaction;
}

void O_Form::SetHas_Transaction(T_Logic v) {
  // The control modes are touched only when the answer changes, so repeated checks with the same
  // result leave them alone.
  if (v == F_Has_Transaction) return;
  F_Has_Transaction = v;
  Set_Controls_Has_Trans(v);
}

void O_Form::Set_Controls_Has_Trans(T_Logic v) {
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    // CONTROL_IS_UNKNOWN means the control has no special mode for a key in use. For the others,
    // "0" brings back the initial mode, not the one in force just before.
    if (control->Has_Trans_Mode() == CONTROL_IS_UNKNOWN) continue;
    if (v == kLogicTrue) control->SetCtrl_Mode(control->Has_Trans_Mode());
    else control->Init_Mode();
  }
}

}  // namespace vdo
