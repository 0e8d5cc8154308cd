// Saved grid contents, table transfers and the column builder.
#include "grids/tools/grid_values.h"

#include <memory>
#include <string>

#include "controls/base/form_base.h"
#include "controls/base/qt_text.h"
#include "controls/services/screen.h"
#include "core/data_table.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "grids/columns/column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Moves grid rows to and from a database table and in-memory tables, and builds a grid column from
// a description record. Saving deletes the stored cells under four keys and writes one record per
// cell; loading selects by the same keys and rebuilds rows from the row number in each record.
// Appending and copying table rows share one helper that fills a whole row at once, while the
// import writes cell by cell so that validation can turn a row away. Grid rows count from 1, table
// rows from 0.
constexpr const char* kValues_Table = "S_FORM_VALUES_TBL";

std::string component_name(const QObject* object) { return From_QString(object->objectName()); }

// The four values that name one grid's saved contents.
void owner_keys(const std::string& session_id, const std::string& form_name, const std::string& key,
                const O_Custom_Grid& grid, O_Flds& keys) {
  // The names here must match the ##COMP_NO, ##FORM_NAME, ##KEY_VAL and ##GRID_NAME marks in the
  // select of Load_Grid_Values. Save_Grid_Values deletes by the same four, so what a save replaces
  // is exactly what a load would read.
  keys.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("FORM_NAME", form_name);
  keys.Add_Text_Fld("KEY_VAL", key);
  keys.Add_Text_Fld("GRID_NAME", component_name(&grid));
}

// The inserts of the saved rows; the first failing status.
int insert_rows(const std::string& session_id, const std::string& form_name, const std::string& key,
                O_Custom_Grid& grid) {
  const std::string comp = Get_Session_Comp_Id(session_id);
  const std::string grid_name = component_name(&grid);
  const std::string module_id = grid.Owner_Module_Id();
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    // Skipping does not renumber: with row 2 empty, rows 1 and 3 are stored as 0001 and 0003.
    if (grid.Empty_Row(row) == kLogicTrue) continue;
    for (O_Column* column : grid.Cols()) {
      O_Flds rec;
      rec.Add_Text_Fld("COMP_NO", comp);
      rec.Add_Text_Fld("FORM_NAME", form_name);
      rec.Add_Text_Fld("Key_VAL", key);
      rec.Add_Text_Fld("GRID_NAME", grid_name);
      // The fixed width makes text order agree with number order, which the load's Order By needs:
      // 0002 sorts before 0010, while a plain 10 would sort before 2.
      rec.Add_Text_Fld("ROW_NO", Int2Text4(row));
      rec.Add_Text_Fld("CTRL_NAME", component_name(column));
      rec.Add_Text_Fld("CTRL_AVAL", column->Get_ACell_Val(row).AsText());
      rec.Add_Text_Fld("CTRL_LVAL", column->Get_LCell_Val(row).AsText());
      // Stops at the first failure and leaves the records already added; undoing them is left to
      // the caller's transaction.
      if (const int rc = Add_Table_Rec(session_id, module_id, kValues_Table, rec); rc != 0) return rc;
    }
  }
  return 0;
}

// A row to fill: the last row when it is empty, else a new one (also on a
// grid that has no row at all).
int new_row(O_Custom_Grid& grid) { return grid.Row_Count() == 0 ? grid.Add_Empty_Row() : grid.Get_New_Row(); }

// The table row at `at` as fields into a new grid row; the row's state
// starts afresh when `fresh`.
void table_row_to_grid(const O_Data_Table& table, int at, O_Custom_Grid& grid, bool fresh) {
  O_Flds flds;
  table.copy_Row2Flds(at, flds);
  const int row = new_row(grid);
  grid.Fill_Row_From_Flds(row, &flds, kLogicTrue);
  // Comes after the fill, so that the fresh state is set on a row that already holds its values.
  if (fresh) grid.Init_Row_Info(row);
}

}  // namespace

// ---- Saved contents ---------------------------------------------------------------

int Save_Grid_Values(const std::string& form_name, const std::string& key, O_Custom_Grid* grid) {
  if (grid == nullptr) return 0;
  const std::string session_id = grid->session_id();
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session_id);
    return rc;
  }
  O_Flds keys;
  owner_keys(session_id, form_name, key, *grid, keys);
  // The delete must come first, because insert_rows only adds records and the old cells would
  // otherwise remain beside the new ones. A grid with only empty rows therefore ends with nothing
  // stored.
  int rc = Delete_Table_Recs(session_id, kValues_Table, &keys, "");
  if (rc == 0) rc = insert_rows(session_id, form_name, key, *grid);
  // A failed step fails the whole transaction: the old rows stay.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  // The status of the transaction's end counts only when the steps succeeded, so the caller sees
  // the first failure and not a later one that follows from it.
  if (rc == 0) rc = ended;
  // Recorded only after everything ended with 0; Load_Grid_Values_If_Any consults this record
  // before it runs a select.
  if (rc == 0) Add_Extra_Data_Obj(form_name);
  return rc;
}

int Load_Grid_Values(const std::string& form_name, const std::string& key, O_Custom_Grid* grid) {
  if (grid == nullptr) return 0;
  const std::string session_id = grid->session_id();
  // Runs before the select, so a failing query leaves the grid emptied and not with its former
  // rows.
  grid->Init_Data();
  O_Query query;
  owner_keys(session_id, form_name, key, *grid, query.Query_Flds());
  query.SetSQL({"Select A.*", std::string("From &") + kValues_Table + " A", "Where A.COMP_NO = ##COMP_NO",
                "And A.FORM_NAME = ##FORM_NAME", "And A.KEY_VAL = ##KEY_VAL", "And A.GRID_NAME = ##GRID_NAME",
                "Order By A.ROW_NO"});
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  const T_Language second = Get_Second_Language();
  int row = 1;
  int previous = 1;
  for (; !query.Eof(); query.Next()) {
    const int row_no = Text2Int(query.AsText_trim("ROW_NO"));
    // Records of one row arrive together, so a changed number means a new row. Stored rows 0001
    // and 0003 show it: 1 equals the starting value and fills grid row 1, then 3 differs and
    // new_row supplies the next row, so the cells of 0003 land in row 2.
    if (row_no != previous) {
      row = new_row(*grid);
      previous = row_no;
    }
    const std::string ctrl_name = query.AsText_trim("CTRL_NAME");
    O_Column* column = grid->Cols().Get_Col(ctrl_name);
    if (column == nullptr) continue;
    if (!column->Single()) column->Get_ACell_Val(row).SetAsText(query.Stored_Text("CTRL_AVAL"));
    column->Get_Cell_Value(second, row).SetAsText(query.Stored_Text("CTRL_LVAL"));
    // Validation waits until the cell's texts are in place.
    if (compare_no_case(ctrl_name, grid->Row_Key_Col_Id()) == 0) column->Validate_Cell(row);
  }
  // Tells a read that broke off from one that reached the end; rows filled until then stay in the
  // grid.
  return query.Read_Status();
}

int Load_Grid_Values_If_Any(const std::string& form_name, const std::string& key, O_Custom_Grid* grid) {
  if (Has_Extra_Data(form_name) == kLogicFalse) return 0;
  return Load_Grid_Values(form_name, key, grid);
}

// ---- Tables -----------------------------------------------------------------------

int Query_Table2Grid(const std::string& table, const std::string& columns, const std::string& where,
                     const std::string& order, O_Custom_Grid* grid) {
  // The null key column turns the duplicate test off, so every selected row is appended.
  return Query_Table2Grid_By_Key(nullptr, "", table, columns, where, order, grid);
}

int Query_Table2Grid_By_Key(O_Column* key_col, const std::string& key_fld, const std::string& table,
                            const std::string& columns, const std::string& where, const std::string& order,
                            O_Custom_Grid* grid) {
  if (grid == nullptr) return 0;
  auto rows = std::make_unique<O_Data_Table>();
  const int rc = Load_Table_Cols2Data_Table(grid->session_id(), table, columns, order, where, *rows);
  if (rc == 0) Append_Data_Table2Grid(key_col, key_fld, *rows, grid);
  return rc;
}

void Append_Data_Table2Grid(O_Column* key_col, const std::string& key_fld, O_Data_Table& table,
                            O_Custom_Grid* grid) {
  if (grid == nullptr) return;
  // Both parts are needed: the column to search in and the table field that supplies the text to
  // search for.
  const bool key_test = key_col != nullptr && !Trim_Text(key_fld).empty();
  for (int at = 0; at < table.Rows_Count(); ++at) {
    table.SetCurrent_Row(at);
    // Grid rows start at 1, so a result above 0 means the text was found. The search is made anew
    // for each table row, after the earlier ones have been appended.
    if (key_test && key_col->Get_Text_Index(table.Get_Cell_AsText(key_fld, at)) > 0) continue;
    table_row_to_grid(table, at, *grid, true);
  }
  if (table.Rows_Count() > 0) table.SetCurrent_Row(0);
}

void Copy_Data_Table2Grid(O_Data_Table& table, O_Custom_Grid* grid) {
  if (grid == nullptr) return;
  for (int at = 0; at < table.Rows_Count(); ++at) {
    table.SetCurrent_Row(at);
    table_row_to_grid(table, at, *grid, false);
  }
  if (table.Rows_Count() > 0) table.SetCurrent_Row(0);
}

void Import_Data_Table2Grid(O_Data_Table& table, O_Custom_Grid* grid) {
  // Leaves before Silent_On, which keeps the on and off calls paired; a new early return further
  // down would have to call Silent_Off itself.
  if (grid == nullptr) return;
  Silent_On();
  for (int at = 0; at < table.Rows_Count(); ++at) {
    table.SetCurrent_Row(at);
    const int row = new_row(*grid);
    for (int c = 0; c < table.Columns_Count(); ++c) {
      const O_Data_Column* source = table.Get_Column_Item(c);
      O_Column* column = source != nullptr ? grid->get_column_by_id(source->Id()) : nullptr;
      // Matching goes by column id, whereas Add_Grid_Columns2Data_Table labels table columns with
      // component names. A table made there finds its columns again here when name and id agree,
      // as Add_Grid_Column_From_Flds sets them.
      if (column == nullptr || column->Is_External_Ctrl()) continue;
      column->Set_AsText(row, table.Get_Cell_AsText(source->Id(), at));
      if (column->force_Validate_Cell(row) == kLogicFalse) {
        grid->Force_Delete_Row(row);
        // The row number no longer stands for this record once the row is deleted, so the
        // remaining cells must not be written. If the third of five cells is refused, the fourth
        // and fifth are never tried and the loop goes on with the next table row.
        break;
      }
    }
  }
  if (table.Rows_Count() > 0) table.SetCurrent_Row(0);
  Silent_Off();
}

void Add_Grid_Columns2Data_Table(O_Custom_Grid* grid, O_Data_Table& table) {
  if (grid == nullptr) return;
  for (O_Column* column : grid->Cols()) {
    const std::string name = component_name(column);
    table.Add_Column(name, column->Data_Type(), name);
  }
}

void Copy_Grid2Data_Table(O_Custom_Grid* grid, O_Data_Table& table) {
  if (grid == nullptr) return;
  Add_Grid_Columns2Data_Table(grid, table);
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    // Only a definite kLogicFalse lets a row through, whereas insert_rows leaves out only a
    // definite kLogicTrue.
    if (grid->Empty_Row(row) != kLogicFalse) continue;
    // Add_Empty_Row's result is used as a position counted from 1, while cells are addressed from
    // 0: a result of 1 gives index 0. Taking the index from the result also keeps rows already in
    // the table untouched.
    const int at = table.Add_Empty_Row() - 1;
    for (O_Column* column : grid->Cols()) table.Set_Cell_AsText(component_name(column), at, column->Get_AsText(row));
  }
}

// ---- Names and columns --------------------------------------------------------------

std::string Get_Grid_Full_Name(O_Custom_Grid* grid) {
  if (grid == nullptr) return "";
  const std::string name = component_name(grid);
  if (Get_Parent_preForm(grid) == nullptr) return name;
  o_Abs_form* form = Get_Owner_Abs_Form(grid);
  // A form named INV with a grid named LINES gives INV_LINES; without an owning form the grid's
  // name stands alone.
  return form != nullptr ? component_name(form) + "_" + name : name;
}

O_Column* Add_Grid_Column_From_Flds(O_Custom_Grid* grid, const std::string& name, const O_Flds& description) {
  if (grid == nullptr) return nullptr;
  const std::string col_name = name.empty() ? description.get_text("CTRL_NAME") : name;
  // Tested before anything is created, so a duplicate name leaves the grid unchanged. Null thus
  // means either no grid or a name already taken.
  if (grid->Cols().Get_Col(col_name) != nullptr) return nullptr;

  T_Control_Type type = IS_NONE;
  const std::string ctrl_type = description.get_text("CTRL_TYPE");
  if (!ctrl_type.empty()) {
    // A non-empty CTRL_TYPE decides alone; DATA_TYPE is then not looked at.
    type = Letter2Control_Type(ctrl_type.substr(0, 1));
  } else {
    switch (Letter2Data_Type(description.get_text("DATA_TYPE"))) {
      case IS_TEXT: type = IS_EDIT; break;
      case IS_NUMBER: type = IS_NUM_EDIT; break;
      case IS_MEMO: type = IS_MEMO_CTRL; break;
      case IS_DATE: type = IS_DATE_EDIT; break;
      // This choice does not last: the next switch has no case for IS_PICTURE and turns it into
      // IS_EDIT, as it does with an IS_NONE left by an unmatched data type.
      case IS_IMAGE: type = IS_PICTURE; break;
      case IS_LOGIC: type = IS_CHECK; break;
      default: break;
    }
  }
  // Pictures and every type without a column of its own get the ID column.
  switch (type) {
    case IS_TEXT_EDIT:
    case IS_DATE_EDIT:
    case IS_NUM_EDIT:
    case IS_CHECK:
    case IS_MEMO_CTRL: break;
    default: type = IS_EDIT; break;
  }
  QWidget* owner = grid->parentWidget() != nullptr ? grid->parentWidget() : grid;
  O_Column* column = Make_Column(type, owner);
  if (auto* date = dynamic_cast<O_Date_Column*>(column)) date->SetDate_Type(Main_Data().Date_Type);

  column->SetParent(grid);
  column->SetName(col_name);
  column->SetID(col_name);
  const std::string afld = description.get_text("AFLD_NAME");
  const std::string lfld = description.get_text("LFLD_NAME");
  column->SetFld_Name_Arab(afld);
  // A description with one field name serves both languages: AFLD_NAME CITY and an empty LFLD_NAME
  // give CITY twice.
  column->SetFld_Name_Latin(lfld.empty() ? afld : lfld);
  column->Header_Caption().Assign(description.get_text("ANAME"), description.get_text("LNAME"));
  column->SetDict_ID(description.get_text("DICT_ID"));
  // Needs the dictionary id set just before. The external flag, master column, mode, width and
  // saved flag are applied afterwards, so the description has the last word on them.
  column->Load_From_Dict();
  column->SetExternal_Ctrl(description.get_logic("EXTERNAL") == kLogicTrue);
  column->SetMaster_Col_Id(description.get_text("MASTER_CTRL"));
  column->SetCtrl_Org_Mode(Text2Ctrl_Mode(description.get_text("CTRL_MODE")));
  column->Init_Mode();
  int width = Text2Int(description.get_text("WIDTH"));
  if (width == 0) width = 80;
  column->SetWidth(width);
  column->SetCol_Width(width);
  column->SetSaved(description.get_logic("SAVED"));
  column->Init_Mode();
  column->SetLanguage(grid->GetLanguage());
  return column;
}

}  // namespace vdo
