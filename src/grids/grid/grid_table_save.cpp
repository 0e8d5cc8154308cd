// The table-bound grid writes its rows (grids/grid/table_grid.h): the
// records of removed rows are deleted first, then the rows read from disk
// and changed are updated by their S_SERIAL, then the new rows are inserted;
// all through the statement builders, inside the screen's transaction, so
// the first failure (a status or the session's error number) stops the save
// and the transaction's end rolls it back. Also the deletes by the screen's
// key or by row keys, and the checks of rows against their records on disk.
//
// A row counts as empty for saving when every saved column but the counter
// is empty, so data in any column (not only the first ones, which decide
// for moving) make it a record.
#include <algorithm>
#include <memory>
#include <string>

#include "controls/base/qt_text.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "grids/grid/table_grid.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The field's text; "" when missing.
std::string Fld_Text(const O_Flds& flds, const std::string& name) {
  O_Fld* fld = flds.Fld_By_Name(name);
  return fld != nullptr && fld->Value() != nullptr ? fld->Value()->AsText() : "";
}

}  // namespace

T_Logic O_Grid::Empty_Saved_Row(int row) {
  if (Valid_row_Location(row) != kLogicTrue) return kLogicTrue;
  // An empty-row event or usable key columns decide here just as they do in Empty_Row.
  if (F_empty_row_event || (!F_Row_Key_Col_Id.empty() && Rebuild_Key_Cols() > 0)) return Empty_Row(row);
  bool any_saved = false;
  for (O_Column* column : FCols) {
    if (column->Saved() != kLogicTrue || column->Counter() == kLogicTrue) continue;
    any_saved = true;
    if (column->Empty_Cell(row) == kLogicFalse) return kLogicFalse;
  }
  // If no column but a counter is saved, there is nothing to judge by, and the general test
  // decides.
  return any_saved ? kLogicTrue : Empty_Row(row);
}

void O_Grid::Fill_Extra_Master_Tables_Info() {
  F_Extra_Master_Tables_Info.clear();
  O_Table_Info* own = GetTable_Info();
  for (O_Column* column : FCols) {
    if (column->Saved() != kLogicTrue || column->Other_Table() != kLogicTrue) continue;
    O_Table_Info* table = column->GetTable_Info();
    if (table == nullptr || table == own) continue;
    // Several columns may belong to the same other table; it is listed once, so Save_Row_To_Table
    // writes it once per row. The pointers are borrowed, not owned.
    if (std::find(F_Extra_Master_Tables_Info.begin(), F_Extra_Master_Tables_Info.end(), table) ==
        F_Extra_Master_Tables_Info.end())
      F_Extra_Master_Tables_Info.push_back(table);
  }
}

// ---------------------------------------------------------------------------
// Saving

int O_Grid::Save_Normal() {
  if (f_for_show == kLogicTrue) return 0;
  // A grid left with one empty row is saved all the same when a row of it
  // exists on disk: the user blanked it, and its record must go.
  bool any_existing = false;
  for (int row = 1; row <= Row_Count(); ++row)
    if (O_Row_Info* info = Get_Row_Info(row); info != nullptr && info->Exist() == kLogicTrue) any_existing = true;
  const bool empty_data = Row_Count() == 0 || (Row_Count() == 1 && Empty_Saved_Row(1) == kLogicTrue);
  if (empty_data && Deleted_Row_Count() == 0 && !any_existing) return 0;
  // The check comes before the first delete, so a rejected grid leaves both its rows and the disk
  // as they were.
  if (int answer = Check_Grid_saved_Data(); answer != 0) return answer;
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return 0;
  // Blanked rows are removed first, so that the delete step that follows can take their records
  // along with those of the rows the user removed.
  delete_empty_rows();
  Fill_Extra_Master_Tables_Info();
  if (int answer = Delete_Deleted_Rows(); answer != 0) return answer;
  std::unique_ptr<O_Flds> saved = Get_Saved_Flds();
  // The counter is adjusted after the removals and before the writes, so the numbers saved belong
  // to the rows that are left.
  if (O_Column* first = get_column(0); first != nullptr && first->Counter() == kLogicTrue) first->Adjust_Counter(1);
  // Updates must precede inserts: an inserted row is marked as existing, and if still flagged as
  // changed it would be written a second time by the update pass.
  if (int answer = Save_Existing_Rows(saved.get()); answer != 0) return answer;
  return Save_New_Rows(saved.get());
}

int O_Grid::Save_Existing_Rows(const O_Flds* saved) {
  O_Table_Info* table = GetTable_Info();
  const int count = Row_Count();
  // The direction matters where the counter must be unique on disk. After deleting row 1 of 3, the
  // others go from 2 and 3 to 1 and 2, so going forward writes each number after it became free.
  // If a row was inserted instead, numbers grow, and going from the bottom up frees them in time.
  const bool forward = F_Has_Deleted_Rows == kLogicTrue;
  for (int i = 0; i < count; ++i) {
    const int row = forward ? i + 1 : count - i;
    if (int answer = Save_Row_To_Table(table, saved, row, kLogicTrue); answer != 0) return answer;
  }
  return 0;
}

int O_Grid::Save_New_Rows(const O_Flds* saved) {
  O_Table_Info* table = GetTable_Info();
  for (int row = 1; row <= Row_Count(); ++row) {
    // Blank rows are passed over here; rows that already exist are turned away in
    // Build_Row_Save_Flds.
    if (Empty_Saved_Row(row) != kLogicFalse) continue;
    if (int answer = Save_Row_To_Table(table, saved, row, kLogicFalse); answer != 0) return answer;
  }
  return 0;
}

int O_Grid::Save_Grid_Row(int row) {
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return kErr_No_Grid_Table;
  O_Row_Info* info = Get_Row_Info(row);
  // The row's own state picks the pass: an existing record is updated, anything else inserted. A
  // missing table is an error here, while Save_Normal just returns 0.
  const T_Logic pass = info != nullptr ? info->Exist() : kLogicFalse;
  std::unique_ptr<O_Flds> saved = Get_Saved_Flds();
  return Save_Row_To_Table(table, saved.get(), row, pass);
}

int O_Grid::Save_Row_To_Table(O_Table_Info* table, const O_Flds* saved, int row, T_Logic pass) {
  int answer = 0;
  O_Flds list;
  // A refused row or an empty list writes nothing to this table and is no failure; the extra
  // tables below are still tried.
  if (Build_Row_Save_Flds(row, table, saved, list, pass) == kLogicTrue && list.count() > 0) {
    answer = Write_Row_Flds(table, list, row);
    // The session's error number outranks the returned status, so an error is caught even when the
    // write answered 0.
    if (int err = Get_Session_Error_No(session_id()); err != 0) answer = err;
  }
  if (answer != 0) return answer;
  for (O_Table_Info* other : F_Extra_Master_Tables_Info) {
    // The list is reused, so the previous table's fields have to go first. Its count, not the
    // returned answer, tells whether this table has anything to write.
    list.clear_data();
    Build_Row_Save_Flds(row, other, nullptr, list, pass);
    if (list.count() == 0) continue;
    // The screen's keys are added so that the record in the other table carries them too.
    if (std::unique_ptr<O_Flds> keys = Key_Flds()) list.Add_Flds(*keys);
    answer = Write_Row_Flds(other, list, row);
    if (int err = Get_Session_Error_No(session_id()); err != 0) answer = err;
    if (answer != 0) return answer;
  }
  return 0;
}

T_Logic O_Grid::Build_Row_Save_Flds(int row, O_Table_Info* table, const O_Flds* saved, O_Flds& list,
                                    T_Logic pass) {
  if (table == nullptr || Empty_Saved_Row(row) == kLogicTrue || Empty_Key_Row(row) == kLogicTrue)
    return kLogicFalse;
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return kLogicFalse;
  O_Table_Info* own = GetTable_Info();
  const bool own_table = table == own;
  if (own_table) {
    // The update pass takes existing rows that are not marked unchanged, the insert pass those
    // without a record. An existing unchanged row is thus refused by both, and its save event does
    // not fire.
    if (pass == kLogicTrue && (info->Exist() != kLogicTrue || info->Changed() == kLogicFalse)) return kLogicFalse;
    if (pass == kLogicFalse && info->Exist() == kLogicTrue) return kLogicFalse;
    // Fired for the grid's own table alone, so the extra tables do not raise it again for the same
    // row.
    if (Fire_Row(F_On_Save_Row, row) == kLogicFalse) return kLogicFalse;
  }
  for (O_Column* column : FCols) {
    if (column->Saved() != kLogicTrue) continue;
    // For its own table the grid takes the columns not assigned to another one; for another table,
    // just the columns bound to exactly that table.
    if (own_table ? column->Other_Table() == kLogicTrue
                  : column->Other_Table() != kLogicTrue || column->GetTable_Info() != table)
      continue;
    const std::string arab = column->GetFld_Name_Arab();
    const std::string latin = column->GetFld_Name_Latin();
    const std::string master = column->GetMaster_FldName_Arab();
    const std::string master_l = column->GetMaster_FldName_Latin();
    if (Upper_Text(column->GetFld_Name()) == "S_PARAM" && (!master.empty() || !master_l.empty())) {
      // Columns of this kind share the single S_PARAM field, each text stored in it under its
      // master field name.
      if (!master.empty()) list.put_text_param("S_PARAM", master, column->Get_AsText(row));
      if (!column->Single() && !master_l.empty()) list.put_text_param("S_PARAM", master_l, column->Get_LText(row));
    } else if (arab == latin) {
      if (!arab.empty()) list.Add_Fld(arab, &column->Get_Cell_Val(row));
    } else {
      if (!arab.empty()) list.Add_Fld(arab, &column->Get_Cell_Value(Get_First_Language(), row));
      if (!latin.empty()) list.Add_Fld(latin, &column->Get_Cell_Value(Get_Second_Language(), row));
    }
  }
  // The handler sees the column values before the key and audit fields are added, so it can supply
  // its own S_SERIAL and override the defaults below.
  do_Saved_Row_Flds_Event(row, list);
  if (list.count() == 0) return kLogicTrue;
  const std::string sid = session_id();
  // The row key is used unless the list already has a serial. For a new row it is the id given by
  // Add_Empty_Row.
  if (!own_table || !info->Row_Key().empty()) {
    if (list.Fld_By_Name("S_SERIAL") == nullptr) list.Insert_text_Fld(0, "S_SERIAL", info->Row_Key());
  } else {
    // A key the screen set stays; an empty or missing one is a new id.
    if (O_Fld* serial = list.Fld_By_Name("S_SERIAL"); serial == nullptr) {
      list.Insert_text_Fld(0, "S_SERIAL", Get_Session_Unique_Id(sid));
    } else if (serial->Value() == nullptr || Is_Empty_Text(serial->Value()->AsText())) {
      list.Delete_Fld_By_name("S_SERIAL");
      list.Insert_text_Fld(0, "S_SERIAL", Get_Session_Unique_Id(sid));
    }
    // The row info must follow the serial in the list, because the extra tables are written
    // afterwards under Row_Key.
    info->SetRow_Key(Fld_Text(list, "S_SERIAL"));
  }
  // The screen's fields fill gaps only: a value from a column or from the event wins over one of
  // the same name.
  if (saved != nullptr)
    for (int i = 0; i < saved->count(); ++i)
      if (O_Fld* fld = saved->Get(i); fld != nullptr && list.Fld_By_Name(fld->Name()) == nullptr)
        list.Add_Fld(fld->Name(), fld->Value());
  O_Flds audit;
  Add_Std_Flds(sid, Module_Id(), audit);
  const char* names_update[] = {"LAST_DATE", "LAST_USER"};
  const char* names_insert[] = {"MODULE_ID", "COMP_ID", "USER_ID"};
  // Adds an audit field unless the list already has it. An update takes the two LAST_ fields; an
  // insert takes those and three more, and ADD_DATE follows in Write_Row_Flds.
  auto take = [&](const char* name) {
    if (list.Fld_By_Name(name) == nullptr)
      if (O_Fld* fld = audit.Fld_By_Name(name)) list.Add_Fld(name, fld->Value());
  };
  for (const char* name : names_update) take(name);
  if (pass == kLogicFalse)
    for (const char* name : names_insert) take(name);
  return kLogicTrue;
}

int O_Grid::Write_Row_Flds(O_Table_Info* table, O_Flds& list, int row) {
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return 0;
  const std::string sid = session_id();
  // Records in other tables share the row's key as their S_SERIAL.
  if (table != GetTable_Info()) {
    O_Flds key;
    key.Add_Text_Fld("S_SERIAL", info->Row_Key());
    return Save_Table_Info_Rec(sid, Module_Id(), table, &key, list);
  }
  if (info->Exist() != kLogicTrue) {
    if (list.Fld_By_Name("ADD_DATE") == nullptr) {
      O_Flds audit;
      Add_Std_Flds(sid, Module_Id(), audit);
      if (O_Fld* fld = audit.Fld_By_Name("ADD_DATE")) list.Add_Fld("ADD_DATE", fld->Value());
    }
    const int answer = Add_Table_Info_Rec(sid, Module_Id(), table, list);
    // The row counts as existing only after a successful insert, so a later save updates it, while
    // after a failure it is still new.
    if (answer == 0) {
      info->SetRow_Key(Fld_Text(list, "S_SERIAL"));
      info->SetExist(kLogicTrue);
    }
    return answer;
  }
  return Update_Table_Info_Rec_By_Serial(sid, table, list, info->Row_Key());
}

// ---------------------------------------------------------------------------
// Deleting

void O_Grid::delete_empty_rows() {
  // Goes from the bottom up, since removing a row renumbers those below it: going forward, after
  // row 2 is removed the old row 3 would be skipped. Blank rows without a record stay.
  for (int row = Row_Count(); row >= 1; --row) {
    O_Row_Info* info = Get_Row_Info(row);
    if (info != nullptr && info->Exist() == kLogicTrue && Empty_Saved_Row(row) == kLogicTrue) Force_Delete_Row(row);
  }
}

int O_Grid::Delete_Deleted_Rows() {
  // Reset for each run, as Save_Existing_Rows takes its direction from it.
  F_Has_Deleted_Rows = kLogicFalse;
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return 0;
  for (int index = 0; index < Deleted_Row_Count(); ++index) {
    O_Row_Info* info = Get_Deleted_Row_Info(index);
    if (info == nullptr || info->Exist() != kLogicTrue) continue;
    // The handler gets the index in the deleted list, counted from 0, not a row number. If it
    // refuses, that record stays on disk.
    if (Fire_Row(F_ABefore_Delete_Deleted_Row, index) == kLogicFalse) continue;
    F_Has_Deleted_Rows = kLogicTrue;
    if (int answer = Delete_Rec_By_Serial(session_id(), table, info->Row_Key()); answer != 0) return answer;
  }
  return 0;
}

int O_Grid::Delete_Normal() {
  if (f_for_show == kLogicTrue) return 0;
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return 0;
  if (int answer = Delete_Deleted_Rows(); answer != 0) return answer;
  for (int row = 1; row <= Row_Count(); ++row) {
    O_Row_Info* info = Get_Row_Info(row);
    // The event tells the screen of each filled row with a record before the single statement
    // below deletes them together.
    if (info != nullptr && info->Exist() == kLogicTrue && Empty_Saved_Row(row) == kLogicFalse)
      Fire_Row(F_On_Disk_Delete_Row, row);
  }
  std::unique_ptr<O_Flds> keys = Key_Flds();
  // Without keys the delete would have no condition to limit it to this screen's records, so
  // nothing is deleted.
  if (!keys || keys->count() == 0) return 0;
  return Delete_Table_Info_Recs(session_id(), table, keys.get(), "");
}

int O_Grid::Delete_Grid_By_Row_Key() {
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return 0;
  O_Query query;
  TStringList conditions;
  int n = 0;
  for (int row = 1; row <= Row_Count(); ++row) {
    O_Row_Info* info = Get_Row_Info(row);
    if (info == nullptr || info->Row_Key().empty()) continue;
    // Each key gets its own numbered parameter, so two rows give "(S_SERIAL= :GRK1)", "OR",
    // "(S_SERIAL= :GRK2)". New rows have a key too and are included.
    const std::string param = "GRK" + std::to_string(++n);
    query.Params().Set_Text(param, info->Row_Key());
    if (!conditions.empty()) conditions.push_back("OR");
    conditions.push_back("(S_SERIAL= :" + param + ")");
  }
  // With no keys the statement would end in a bare Where, so it is not run.
  if (conditions.empty()) return 0;
  query.SQL() = {"Delete From &" + table->Name(), "Where "};
  query.SQL().insert(query.SQL().end(), conditions.begin(), conditions.end());
  return query.Exec_Query(session_id());
}

int O_Grid::update_close_level(O_Flds& flds) {
  GetTable_Info();
  if (F_Table_Info_name.empty()) return 0;
  std::unique_ptr<O_Flds> keys = Key_Flds();
  return Update_Table_Recs(session_id(), F_Table_Info_name, keys.get(), flds, "");
}

// ---------------------------------------------------------------------------
// Changed on disk

int O_Grid::Row_Data_Changed(int row) {
  O_Row_Info* info = Get_Row_Info(row);
  O_Table_Info* table = GetTable_Info();
  // A row without a record cannot have been changed on disk and answers 0.
  if (info == nullptr || info->Exist() != kLogicTrue || table == nullptr) return 0;
  O_Flds record;
  // A failed read, such as for a record deleted in the meantime, is reported as changed.
  if (Get_Rec_By_Serial(session_id(), table, info->Row_Key(), &record) != 0) return kErr_Rec_Changed;
  // The row's saved columns: the shown-only ones (names of master tables)
  // are no fields of the record.
  std::unique_ptr<O_Flds> fields = Row2Flds(row, kLogicTrue);
  return fields && record.Flds_Matched(*fields) != kLogicTrue ? kErr_Rec_Changed : 0;
}

int O_Grid::Data_Table_Changed() {
  // Stops at the first row that differs. Each existing row costs one read of its record.
  for (int row = 1; row <= Row_Count(); ++row)
    if (int answer = Row_Data_Changed(row); answer != 0) return answer;
  return 0;
}

}  // namespace vdo
