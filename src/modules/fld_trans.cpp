// Field transactions, the process-wide list and the two usage checks.
#include "modules/fld_trans.h"

#include "core/err_log.h"
#include "core/field.h"
#include "core/lines.h"
#include "core/predicates.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "modules/dict_items.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_Fld_Transaction

std::string O_Fld_Transaction::GetFld_Name() const {
  if (!F_Fld_Name.empty()) return F_Fld_Name;
  return Dictionary != nullptr ? Dictionary->AFld_Name() : std::string();
}

std::string O_Fld_Transaction::Getmaster_Table_Info_Name() {
  // Refreshes the stored name from the table info, so the name is still known if the pointer is
  // cleared later.
  if (Master_Table_Info != nullptr) F_Table_Info_Name = Master_Table_Info->Name();
  return F_Table_Info_Name;
}

void O_Fld_Transaction::Assign(const O_Fld_Transaction& other) {
  if (&other == this) return;
  Dict_Id = other.Dict_Id;
  Class_Id = other.Class_Id;
  Master_Table_Info = other.Master_Table_Info;
  F_Fld_Name = other.F_Fld_Name;
  Fld_Ctrl = other.Fld_Ctrl;
}

void O_Fld_Transaction::Assign_From_Fld_Item(O_Fld_Item& item) {
  Dict_Id = item.Dict_Id;
  Master_Table_Info = item.Table_Info();
  // The trace names the module from `Module_Id`, which this method does not set; it has to be
  // filled in before the call.
  if (Master_Table_Info == nullptr)
    Debug_Message("Table info in O_Trans_Fld_Item : " + item.ID + " is Nil in Module : " + Module_Id);
  // Taken even when the table info is null: `Get_Fld_Trans_Table_Info` can then find the table by
  // this name on first use.
  F_Table_Info_Name = item.master_table_Info_name();
  F_Fld_Name = item.Fld_Name;
  Fld_Ctrl = item.Fld_Ctrl;
}

void O_Fld_Transaction::Flds2Class(const O_Flds& flds) {
  // A column missing from the row reads as "", so the member it feeds is cleared and does not keep
  // its earlier value.
  const auto text = [&flds](const char* name) {
    const O_Fld* fld = flds.Fld_Is_Exist(name);
    return fld != nullptr ? fld->AsText() : std::string();
  };
  Dict_Id = text("DICT_ID");
  Class_Id = text("CLASS_ID");
  F_Fld_Name = text("FLD_NAME");
  Fld_Ctrl = text("CTRL_NAME");
  Table_Id = text("TABLE_ID");
  const O_Fld* db_type = flds.Fld_Is_Exist("DB_TYPE");
  const int type = db_type != nullptr ? db_type->AsInt() : 0;
  // The range is checked before the cast, so -1 or a number past the last enum value becomes
  // LOC_DB_TYPE. A missing column counts as 0.
  DB_Type = (type >= 0 && type < enum_count<T_DB_TYPE>()) ? static_cast<T_DB_TYPE>(type) : LOC_DB_TYPE;
}

// ---------------------------------------------------------------------------
// The list

O_List<O_Fld_Transaction>& Fld_Transactions() {
  static O_List<O_Fld_Transaction> list;
  return list;
}

int Get_Dict_Transactions(const std::string& dict_id, O_Trans_Tables& target) {
  const std::string id = Upper_Text(dict_id);
  O_List<O_Fld_Transaction>& list = Fld_Transactions();
  for (int i = 0; i < list.count(); ++i) {
    O_Fld_Transaction* trans = list.get_obj(i);
    if (trans != nullptr && Upper_Text(trans->Dict_Id) == id) target.add(trans);
  }
  // Counts the whole target, so one that already held entries answers 0 even when this id matched
  // nothing.
  return target.count() > 0 ? 0 : -1;
}

std::unique_ptr<O_Trans_Tables> New_Dict_Transactions_List(const std::string& dict_id) {
  auto list = std::make_unique<O_Trans_Tables>();
  // Without this test an empty id would match every transaction whose own dictionary id is empty.
  if (!dict_id.empty()) Get_Dict_Transactions(dict_id, *list);
  return list;
}

// ---------------------------------------------------------------------------
// Checks

O_Table_Info* Get_Fld_Trans_Table_Info(const std::string& session_id, O_Fld_Transaction& trans) {
  if (trans.Master_Table_Info == nullptr) {
    const std::string name = trans.Getmaster_Table_Info_Name();
    // A found entry is kept in the transaction for later checks; after a failed lookup the pointer
    // stays null and the next call tries again.
    if (!name.empty()) trans.Master_Table_Info = Get_Table_Info(session_id, name);
  }
  return trans.Master_Table_Info;
}

namespace {

enum class Check { key_exists, has_sons };

// A line in the session's error log: the check of the transaction could
// not run, so it answered "0" without looking.
void log_unchecked(const std::string& session_id, const O_Fld_Transaction& trans, const std::string& reason) {
  Write_Err_Log(session_id, "Field transaction " + trans.ID + " (dictionary " + trans.Dict_Id + ", module " +
                                trans.Module_Id + ") not checked: " + reason);
}

// Shared body of both checks. It resolves the table and the dictionary, pairs the caller's key
// texts with the transaction's field names, and only then branches on the mode.
T_Logic run_check(const std::string& session_id, O_Fld_Transaction& trans, O_Flds& keys, Check mode) {
  O_Table_Info* info = Get_Fld_Trans_Table_Info(session_id, trans);
  if (info == nullptr) {
    log_unchecked(session_id, trans, "no table info \"" + trans.Getmaster_Table_Info_Name() + "\"");
    return kLogicFalse;
  }
  // The entry of this session's company, looked up on every check: one kept
  // from an earlier session would outlive that session's dictionary lists.
  O_Dict* dictionary = !trans.Dict_Id.empty()
                           ? Get_Comp_Dict_With_Table(session_id, Get_Table_Comp_Id(session_id, info), trans.Dict_Id)
                           : nullptr;
  if (dictionary == nullptr) dictionary = trans.Dictionary;

  O_Flds flds;
  // Names are paired with keys by position: "COMP;CODE" makes two text fields, the first taking
  // key 0 and the second key 1, so the caller's order matters.
  for (const std::string& name : Split_By_Semicolon(trans.GetFld_Name())) flds.Add_Force(std::make_unique<O_Fld>(name, IS_TEXT));
  if (flds.count() == 0 || flds.count() != keys.count()) {
    log_unchecked(session_id, trans,
                  std::to_string(flds.count()) + " field names for " + std::to_string(keys.count()) + " key fields");
    return kLogicFalse;
  }
  for (int i = 0; i < keys.count(); ++i) {
    O_Fld* key = keys.Get(i);
    // Writes the trimmed text back into the caller's field, so both lists hold the same value.
    key->SetAsText(Trim_Text(key->AsText()));
    flds.Get(i)->SetAsText(key->AsText());
  }
  // The last field is the code itself; the ones before it only narrow the key.
  O_Fld* code = flds.Get(flds.count() - 1);
  const std::string given_code = code->AsText();

  O_Flds row;
  if (mode == Check::key_exists) {
    // Any nonzero status, a failed read as well as a missing row, answers "0".
    if (Get_Table_Info_Rec(session_id, info, &flds, &row, "") != 0) return kLogicFalse;
    const O_Fld* found = row.Fld_Is_Exist(code->Name());
    // The code read back must equal the given one exactly, so a row that the database matched more
    // loosely, for instance ignoring case, does not count as a use.
    return (found != nullptr && found->AsText() == given_code) ? kLogicTrue : kLogicFalse;
  }

  // Tested only here because the key check never needs the dictionary; the son check takes its
  // code format from it.
  if (dictionary == nullptr) {
    log_unchecked(session_id, trans, "no dictionary \"" + trans.Dict_Id + "\"");
    return kLogicFalse;
  }
  const O_Format& format = dictionary->Format();
  if (format.Max_levels() == 1) return kLogicFalse;
  // One read is enough because a son sorts directly after its father. With two-digit levels and
  // codes "10", "1001" and "11", the row after "10" is "1001", a son; without that row it is "11",
  // and the answer is "0".
  if (Get_Rec_By_Key_Compare(session_id, info, flds, &row, ">", "", "") != 0) return kLogicFalse;
  const O_Fld* next = row.Fld_Is_Exist(code->Name());
  if (next == nullptr) return kLogicFalse;
  return format.Is_Father(given_code, next->AsText());
}

}  // namespace

T_Logic Fld_Trans_Key_Is_Exist(const std::string& session_id, O_Fld_Transaction& trans, O_Flds& keys) {
  return run_check(session_id, trans, keys, Check::key_exists);
}

T_Logic Fld_Trans_Code_Has_Sons(const std::string& session_id, O_Fld_Transaction& trans, O_Flds& keys) {
  return run_check(session_id, trans, keys, Check::has_sons);
}

}  // namespace vdo
