// Field transactions: where the codes of a dictionary are stored. Each says
// that one table refers to one dictionary's entries through named fields.
// Registration of a module appends one `O_Fld_Transaction` per declared
// field item to the process-wide list, which owns them until the program
// ends; business objects and data-entry screens take the transactions of
// their dictionary from it (in an `O_Trans_Tables`, which does not own its
// entries) to check, before a code is changed or deleted, whether another
// record still uses it or whether it still has sons.
//
// The two checks answer "1" or "0". A check that cannot run (no table
// info, no dictionary for a son check, field counts that differ) answers
// "0", which lets the delete go on; it writes a line naming the transaction
// to the session's error log, so that a delete that went through unchecked
// can be seen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

class O_Dict;
class O_Fld_Item;
class O_Table_Info;

class O_Fld_Transaction {
 public:
  O_Fld_Transaction() = default;
  O_Fld_Transaction(const O_Fld_Transaction&) = delete;
  O_Fld_Transaction& operator=(const O_Fld_Transaction&) = delete;
  virtual ~O_Fld_Transaction() = default;

  std::string ID;
  std::string Dict_Id;
  // Set by the business object that uses the transaction.
  std::string Comp_Id;
  // The module that registered it.
  std::string Module_Id;
  // The dictionary entry when no session's lists hold Dict_Id (the
  // session's own entry is looked up on every use); not owned.
  O_Dict* Dictionary = nullptr;
  std::string Class_Id;
  // The table holding the field, resolved on use; not owned.
  O_Table_Info* Master_Table_Info = nullptr;
  std::string Fld_Ctrl;
  std::string Table_Id;
  T_DB_TYPE DB_Type = LOC_DB_TYPE;

  // The stored field names; when empty, the first-language code field of
  // the dictionary when one is attached, else "".
  std::string GetFld_Name() const;
  void SetFld_Name(const std::string& v) { F_Fld_Name = v; }
  // The table info's name when one is held, else the stored name; the
  // answer becomes the stored name.
  std::string Getmaster_Table_Info_Name();
  void Setmaster_Table_Info_Name(const std::string& v) { F_Table_Info_Name = v; }

  // Copies the dictionary id, class id, table info, field names and bound
  // control; id, company, module, table id and database type stay.
  void Assign(const O_Fld_Transaction& other);
  // Takes the item's dictionary id, table info, table name, field names and
  // bound control. An item without table info is traced as a diagnostic.
  void Assign_From_Fld_Item(O_Fld_Item& item);
  // Reads DICT_ID, CLASS_ID, FLD_NAME, CTRL_NAME, TABLE_ID (texts) and
  // DB_TYPE (integer) of a row.
  void Flds2Class(const O_Flds& flds);

 private:
  std::string F_Table_Info_Name;
  std::string F_Fld_Name;
};

// The transactions of one dictionary; the entries belong to the
// process-wide list and are not freed with this list.
class O_Trans_Tables {
 public:
  int count() const { return static_cast<int>(f_items.size()); }
  O_Fld_Transaction* get_obj(int index) const { return f_items.at(index); }
  void add(O_Fld_Transaction* item) { f_items.push_back(item); }
  void clear() { f_items.clear(); }

 private:
  std::vector<O_Fld_Transaction*> f_items;
};

// The process-wide list of registered transactions; owns them.
O_List<O_Fld_Transaction>& Fld_Transactions();

// Appends to the target every transaction of the process-wide list whose
// dictionary id equals the id, both upper-cased, in list order. 0 when the
// target then holds at least one entry, -1 otherwise.
int Get_Dict_Transactions(const std::string& dict_id, O_Trans_Tables& target);
// A new list filled by `Get_Dict_Transactions`; empty for an empty id.
std::unique_ptr<O_Trans_Tables> New_Dict_Transactions_List(const std::string& dict_id);

// ---- Checks

// The transaction's table info; when it has none and its table name is not
// empty, the catalogue entry of that name, kept in the transaction. Null
// when the name is empty or unknown.
O_Table_Info* Get_Fld_Trans_Table_Info(const std::string& session_id, O_Fld_Transaction& trans);
// "1" when the transaction's table holds a row with the key values. The
// key fields are matched by position with the transaction's field names
// (";"-separated), the last being the code; their texts are trimmed in the
// caller's list.
T_Logic Fld_Trans_Key_Is_Exist(const std::string& session_id, O_Fld_Transaction& trans, O_Flds& keys);
// "1" when the row that follows the key in key order holds a code exactly
// one level below the given code. A one-level code format reads nothing
// and answers "0".
T_Logic Fld_Trans_Code_Has_Sons(const std::string& session_id, O_Fld_Transaction& trans, O_Flds& keys);

}  // namespace vdo
