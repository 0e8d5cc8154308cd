// Detail objects in the database: loading the rows of the master's key,
// writing each row as an update by its key or an insert that gives it one,
// deleting the rows marked for deletion and every row of the master.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/date_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/insert_rows.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

// Whether the description's counter column is one of the detail's saved
// columns: only then is it renumbered, written and ordered by.
O_Detail_Property* saved_counter(const O_Abs_Detail_Class& detail) {
  if (detail.Detail_Attr == nullptr || detail.Detail_Attr->Counter_Col == nullptr) return nullptr;
  O_Detail_Property* counter = detail.Detail_Attr->Counter_Col;
  if (detail.Get_Col(counter->Name()) != counter) return nullptr;
  return counter;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading

T_Logic O_Abs_Detail_Class::Disk2Class_By_Key() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  return Disk2Class_By_Flds(keys.get());
}

T_Logic O_Abs_Detail_Class::Disk2Class_By_Flds(const O_Flds* Key_Flds) {
  Clear_Rows();
  const O_Table_Info* table = Table_Info();
  if (table == nullptr) return kLogicTrue;

  std::string columns = "S_SERIAL";
  for (int i = 0; i < Prop_Count(); ++i) {
    const std::string& name = Col(i)->Fld_Name();
    if (!name.empty() && name != "S_SERIAL") columns += "," + name;
  }
  // The retrieve condition replaces the key condition whole.
  std::string condition;
  Sql_Lines key_lines;
  if (Detail_Attr != nullptr && Not_Empty_Text(Detail_Attr->Sql_Retrieve_Filter))
    condition = Detail_Attr->Sql_Retrieve_Filter;
  else
    key_lines = statement_key_lines(Key_Flds);
  // Counters are renumbered at every save, so they give the document's line
  // order; S_SERIAL (a growing id) breaks ties and orders rows without one.
  const O_Detail_Property* counter = saved_counter(*this);
  const std::string order = counter != nullptr && !counter->Fld_Name().empty() && counter->Fld_Name() != "S_SERIAL"
                                ? counter->Fld_Name() + ",S_SERIAL"
                                : std::string("S_SERIAL");

  const int rc = Open_Table_Select(session_id(), table->Name(), condition, &key_lines, columns, order, kLogicFalse,
                                   kLogicFalse, Detail_Query);
  if (rc != 0 && rc != kErr_No_Data) {
    Detail_Query.Close();
    return kLogicFalse;
  }
  for (; rc == 0 && !Detail_Query.Eof(); Detail_Query.Next()) {
    const std::unique_ptr<O_Flds> row = Detail_Query.GetFlds();
    O_Row_Info info;
    info.SetExist(kLogicTrue);
    info.SetChanged(kLogicFalse);
    info.SetDeleted(kLogicFalse);
    info.SetRow_Key(row->AsText("S_SERIAL"));
    Append_Row(*row, info);
  }
  Init_Swap_Data();
  Detail_Query.Close();
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Saving

std::unique_ptr<O_Abs_Detail_Class::Save_State> O_Abs_Detail_Class::Keep_Save_State() const {
  auto state = std::make_unique<Save_State>();
  for (int row = 0; row < Rows_Count(); ++row) state->row_keys.push_back(Get_Row_Info(row)->Row_Key());
  return state;
}

void O_Abs_Detail_Class::Restore_Save_State(const Save_State& state) {
  const int rows = std::min(Rows_Count(), static_cast<int>(state.row_keys.size()));
  for (int row = 0; row < rows; ++row) Get_Row_Info(row)->SetRow_Key(state.row_keys[static_cast<std::size_t>(row)]);
}

int O_Abs_Detail_Class::Save2Disk() {
  if (O_Detail_Property* counter = saved_counter(*this)) Fill_Counter_Col(*counter);
  if (Do_Before_Save() != kLogicTrue) return kErr_Rollback;
  const std::unique_ptr<Save_State> before = Keep_Save_State();
  // What every row adds to its own columns is the same for all rows of one
  // save: made once, not once per row.
  O_Flds common;
  Common_Saved_Flds(common);
  int rc = 0;
  if (insert_in_batches())
    rc = save_rows_batched(common);
  else
    for (int row = 0; row < Rows_Count() && rc == 0; ++row) rc = Save_One_Detail(row, common);
  if (rc == 0 && Do_After_Save() == kLogicFalse) rc = kErr_Rollback;
  Saved_Flds.clear_data();
  if (rc != 0) Restore_Save_State(*before);
  return rc;
}

bool O_Abs_Detail_Class::insert_in_batches() const {
  // A handler that sees each row as it is written keeps the row-by-row save.
  if (Table_Info() == nullptr || On_Save_Row) return false;
  int new_rows = 0;
  for (int row = 0; row < Rows_Count(); ++row) {
    const O_Row_Info* info = Get_Row_Info(row);
    if (info->Deleted() != kLogicTrue && info->Row_Key().empty()) ++new_rows;
  }
  return new_rows >= kInsert_Batch_Rows;
}

int O_Abs_Detail_Class::save_rows_batched(const O_Flds& common) {
  O_Insert_Rows inserts(session_id(), Owner_Module_Id(), Table_Info()->Name(), kInsert_Batch_Rows);
  // Rows queued for an insert and the keys they will have once it ran.
  std::vector<std::pair<int, std::string>> waiting;
  const auto written = [&]() {
    for (const auto& [row, key] : waiting) Get_Row_Info(row)->SetRow_Key(key);
    waiting.clear();
  };
  int rc = 0;
  for (int row = 0; row < Rows_Count() && rc == 0; ++row) {
    const O_Row_Info* info = Get_Row_Info(row);
    if (info->Deleted() == kLogicTrue || !info->Row_Key().empty()) {
      // Deletes and updates run in row order, after the inserts before them.
      rc = inserts.Flush();
      if (rc == 0) written();
      if (rc == 0) rc = Save_One_Detail(row, common);
      continue;
    }
    std::unique_ptr<O_Flds> flds = Get_Saved_Row(row);
    flds->Add_Flds(common);
    if (flds->Fld_Is_Exist("ADD_DATE") == nullptr) flds->Add_Date_Fld("ADD_DATE", Today_Gregorian_Text());
    waiting.emplace_back(row, std::string());
    rc = inserts.Add(std::move(flds), &waiting.back().second);
    if (rc == 0 && inserts.Waiting() == 0) written();
  }
  if (rc == 0) rc = inserts.Flush();
  if (rc == 0) written();
  return rc;
}

void O_Abs_Detail_Class::Common_Saved_Flds(O_Flds& common) {
  if (const std::unique_ptr<O_Flds> keys = Key_Flds()) common.Add_Flds(*keys);
  O_Flds extra;
  Add_Extra_Saved_Flds(extra);
  common.Add_Flds(extra);
  common.Add_Flds(Saved_Flds);
}

int O_Abs_Detail_Class::Save_One_Detail(int Row_No) {
  O_Flds common;
  Common_Saved_Flds(common);
  return Save_One_Detail(Row_No, common);
}

int O_Abs_Detail_Class::Save_One_Detail(int Row_No, const O_Flds& common) {
  if (Table_Info() == nullptr) return kErr_Cannot_Open;
  if (Get_Row_Info(Row_No)->Deleted() == kLogicTrue) return Delete_Row_From_Disk(Row_No);
  const std::unique_ptr<O_Flds> flds = Get_Saved_Row(Row_No);
  flds->Add_Flds(common);
  return Save_Row(*flds, Row_No);
}

int O_Abs_Detail_Class::Save_Row(O_Flds& Flds, int Row_No) {
  O_Row_Info* info = Get_Row_Info(Row_No);
  if (On_Save_Row) On_Save_Row(*info, Flds);
  const O_Table_Info* table = Table_Info();
  if (!info->Row_Key().empty()) {
    const int rc = Update_Table_Info_Rec_By_Serial(session_id(), table, Flds, info->Row_Key());
    // The row this one was loaded from is gone.
    return rc == kErr_No_Data ? kErr_Rec_Changed : rc;
  }
  if (Flds.Fld_Is_Exist("ADD_DATE") == nullptr) Flds.Add_Date_Fld("ADD_DATE", Today_Gregorian_Text());
  const int rc = Add_Table_Info_Rec(session_id(), Owner_Module_Id(), table, Flds);
  if (rc == 0) info->SetRow_Key(Flds.AsText("S_SERIAL"));
  return rc;
}

// ---------------------------------------------------------------------------
// Deleting

int O_Abs_Detail_Class::Delete_Row_From_Disk(int Row_No) {
  Do_Delete_Row_Event(Row_No);
  // A row never written has no database row: deleting by the master's key
  // and counter instead could hit another line after renumbering.
  const std::string& key = Get_Row_Info(Row_No)->Row_Key();
  if (key.empty()) return 0;
  return Delete_Rec_By_Serial(session_id(), Table_Info(), key);
}

int O_Abs_Detail_Class::Delete_Rows_From_Disk() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  return Delete_Table_Info_Recs(session_id(), Table_Info(), keys.get(), "");
}

int O_Abs_Detail_Class::Del_From_Disk() {
  if (Do_Before_Delete() != kLogicTrue) return kErr_Rollback;
  for (int row = 0; row < Rows_Count(); ++row) Do_Delete_Row_Event(row);
  if (const int rc = Delete_Rows_From_Disk(); rc != 0) return rc;
  return Do_After_Delete() == kLogicFalse ? kErr_Rollback : 0;
}

void O_Abs_Detail_Class::Do_Delete_Row_Event(int Row_No) {
  if (!On_Delete_Row) return;
  const std::unique_ptr<O_Flds> row = Get_Row(Row_No);
  On_Delete_Row(*Get_Row_Info(Row_No), *row);
}

}  // namespace vdo
