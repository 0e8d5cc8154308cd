// Columns that show a master column's record (their Master_Col_Id names
// it), secured codes in loaded records, and the stored record of a row.
// Missing master columns, tables, dictionaries or records leave the
// dependent cells as they are (initialised, when a slave column finds no
// record); no message is shown.
#include "core/predicates.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

// Pushes the record behind the master's code in this row into the columns that name it as their
// master, and into their related screen controls. Unless With_Saved is "1", columns that are
// themselves saved keep their values.
void O_Custom_Grid::Fill_From_Master_Column(O_Column* master, int row, T_Logic With_Saved) {
  if (master == nullptr || master->Data_Type() != IS_TEXT || Valid_row_Location(row) != kLogicTrue) return;
  O_Flds record;
  int rc = 0;
  O_Dict* dict = master->Get_cell_Dict(row);
  if (dict == nullptr) {
    std::unique_ptr<O_Flds> keys = master->Master_Flds(row);
    const std::string table = master->GetMaster_Table_Info_name();
    bool keyed = keys && keys->count() > 0;
    // Each part of the key must be filled in: a key of "12" and an empty text is not looked up.
    for (int i = 0; keyed && i < keys->count(); ++i)
      keyed = keys->Get(i)->Value() != nullptr && !Is_Empty_Text(keys->Get(i)->Value()->AsText());
    if (keyed && !table.empty()) rc = Get_Table_Rec(master->session_id(), table, keys.get(), &record, "");
  } else if (dict->Master_Table_Info() != nullptr) {
    rc = Get_Dict_Code_Rec_Filtered(dict, master->Get_AsText(row), "", record, master->Disable_Prefix());
  }
  // Only a failed read stops here. When no read was tried, rc is still 0 and the steps below run
  // with the empty record.
  if (rc != 0) return;
  master->Assign_Hint_from_Flds(row, &record);
  const std::string id = Upper_Text(master->ID());
  for (O_Column* column : FCols) {
    if (Upper_Text(column->Master_Col_Id()) != id) continue;
    if (With_Saved != kLogicTrue && column->Saved() == kLogicTrue) continue;
    column->Fill_From_Flds(row, &record, 1);
    Display_Related_Form_Control(column, row);
  }
}

// The opposite direction to Fill_From_Master_Column: one column fetches its own value through its
// master, whether or not it is saved.
void O_Custom_Grid::Fill_Slave_Column_By_Master_Column(O_Column* column, int row) {
  if (column == nullptr || column->Master_Col_Id().empty()) return;
  O_Column* master = get_column_by_id(column->Master_Col_Id());
  if (master == nullptr) {
    Debug_Message("Master_Col_Id Property of Column : " + column->ID());
    return;
  }
  O_Table_Info* table = master->GetMaster_Table_Info();
  const std::string master_fld = master->GetMaster_FldName_Arab();
  if (table == nullptr || master_fld.empty()) {
    Debug_Message("Error .. Try to fill slave column from master column <" + master->ID() +
                  (table == nullptr ? "> which has no master_Table_Info" : "> which has no master_Fld_Name"));
    return;
  }
  std::unique_ptr<O_Flds> keys;
  // With a dictionary the key fields are built from the code's text; without one the master's cell
  // value is the single key, under the master field's name.
  if (O_Dict* dict = master->GetDictionary()) {
    keys = dict->Key_Flds(master->Get_AsText(row));
  } else {
    keys = std::make_unique<O_Flds>();
    keys->Add_Fld(master_fld, &master->Get_Cell_Val(row));
  }
  O_Flds record;
  // When the read fails the cell is initialised, so that it does not go on showing a value from an
  // earlier master code.
  if (Get_Table_Info_Rec(master->session_id(), table, keys.get(), &record, "") == 0)
    column->Fill_From_Flds(row, &record, 1);
  else
    column->Init_Cell(row);
}

// F_Has_Secured_Dict also serves as a memory: a pass that finds no column with a secured
// dictionary sets it to 0, and later calls then return at once. It must be made nonzero again if
// the columns' dictionaries change.
int O_Custom_Grid::Check_Secured_Codes(int row, const O_Flds* flds) {
  (void)row;
  if (F_Has_Secured_Dict == 0 || flds == nullptr) return 0;
  bool any = false;
  for (O_Column* column : FCols) {
    if (column->Is_External_Ctrl() && column->Master_Col_Id().empty()) continue;
    if (Main_Data().Dict_is_Secured(column->GetDict_ID(), column->GetDict_Id_Master()) != kLogicTrue) continue;
    any = true;
    F_Has_Secured_Dict = kErr_Code_Secured;
    O_Fld* fld = flds->Fld_By_Name(column->GetFld_Name_Arab());
    // A field that is absent from the record or has no value cannot hold a secured code, so the
    // search goes on.
    if (fld == nullptr || fld->Value() == nullptr) continue;
    if (Is_Dict_Code_Secured(column->session_id(), column->GetDict_ID(), column->GetDict_Id_Master(),
                             fld->Value()->AsText()) == kLogicTrue)
      return kErr_Code_Secured;
  }
  if (!any) F_Has_Secured_Dict = 0;
  return 0;
}

// Reads the record from the table by the row's key, so it holds the stored values and not what has
// been typed since. The caller owns the result and must expect null: for a row not yet stored, a
// grid without a table, or a failed read.
std::unique_ptr<O_Flds> O_Custom_Grid::Old_Row_Data(const O_Row_Info* info) {
  if (info == nullptr || info->Exist() == kLogicFalse) return nullptr;
  O_Table_Info* table = GetTable_Info();
  if (table == nullptr) return nullptr;
  auto record = std::make_unique<O_Flds>();
  if (Get_Rec_By_Serial(session_id(), table, info->Row_Key(), record.get()) != 0) return nullptr;
  return record;
}

}  // namespace vdo
