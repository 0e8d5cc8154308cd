// Moving a grid's rows to and from places outside it: the saved screen
// contents (S_FORM_VALUES_TBL), in-memory tables (`O_Data_Table`), table
// selects, and a description record that builds a new column.
//
// Saved contents: one row per non-empty grid row and column, under the
// session's company (COMP_NO), the screen (FORM_NAME), the key the contents
// are saved under (KEY_VAL) and the grid's component name (GRID_NAME), with
// ROW_NO the grid row as four digits ("0001"; empty rows are skipped and
// keep their number), CTRL_NAME the column's component name and CTRL_AVAL /
// CTRL_LVAL the cell's first- and second-language texts. The four names
// travel as bound parameters, so quotes and Arabic texts round-trip.
//
// `Save_Grid_Values` replaces the stored rows inside one session transaction
// (nested in the caller's when one is open): a failed delete or insert sets
// the session's error number, so the transaction rolls back and the rows
// saved before stay.
#pragma once

#include <string>

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Data_Table;
class O_Flds;

// Replaces the grid's saved contents under the form name and key, then
// records the form name as having saved values. 0, or the status of the
// failed step (the session's error number then holds it; the transaction's
// end rolls back). A null grid: 0, nothing done.
int Save_Grid_Values(const std::string& form_name, const std::string& key, O_Custom_Grid* grid);
// Empties the grid and fills it from the saved contents in ROW_NO order:
// each new ROW_NO takes a new grid row (the last row when it is empty), so
// gaps close up; a CTRL_NAME the grid has no column for is skipped; a
// column that keeps two values takes CTRL_AVAL in its first-language cell,
// every column CTRL_LVAL in its second-language cell; the row-key column's
// cell is validated, which brings in what its key carries. The select's
// status (0 when nothing was saved).
int Load_Grid_Values(const std::string& form_name, const std::string& key, O_Custom_Grid* grid);
// `Load_Grid_Values` only when the form name is recorded as having saved
// values; otherwise nothing runs and 0.
int Load_Grid_Values_If_Any(const std::string& form_name, const std::string& key, O_Custom_Grid* grid);

// The rows of a select of the columns ("*" when empty) from the table (its
// catalogue name) under the caller's neutral condition and order, appended
// to the grid with `Append_Data_Table2Grid`. The select's status.
int Query_Table2Grid(const std::string& table, const std::string& columns, const std::string& where,
                     const std::string& order, O_Custom_Grid* grid);
int Query_Table2Grid_By_Key(O_Column* key_col, const std::string& key_fld, const std::string& table,
                            const std::string& columns, const std::string& where, const std::string& order,
                            O_Custom_Grid* grid);
// Every table row into a new grid row, its cells as fields filling the row
// (with the columns not saved); with a key column and a non-blank key
// field, a row whose key text the key column holds already is skipped. The
// new rows' states start afresh. The table's current row goes back to 0.
void Append_Data_Table2Grid(O_Column* key_col, const std::string& key_fld, O_Data_Table& table,
                            O_Custom_Grid* grid);
// Every table row into a new grid row, as above without the key test.
void Copy_Data_Table2Grid(O_Data_Table& table, O_Custom_Grid* grid);
// The validating import, silent throughout: each table row goes into a new
// grid row, cell by cell in table column order into the grid column of the
// same id (external columns and unknown ids skipped), each cell forced
// through validation; the first refused cell removes the row.
void Import_Data_Table2Grid(O_Data_Table& table, O_Custom_Grid* grid);
// One table column per grid column, in grid order: the column's component
// name as id and field name, its data type.
void Add_Grid_Columns2Data_Table(O_Custom_Grid* grid, O_Data_Table& table);
// `Add_Grid_Columns2Data_Table`, then one table row per non-empty grid row
// holding each column's text.
void Copy_Grid2Data_Table(O_Custom_Grid* grid, O_Data_Table& table);
// The grid's component name; on a framework screen, the screen's component
// name, "_" and the grid's name.
std::string Get_Grid_Full_Name(O_Custom_Grid* grid);
// A new column on the grid from a description (CTRL_NAME, CTRL_TYPE,
// DATA_TYPE, AFLD_NAME, LFLD_NAME, ANAME, LNAME, DICT_ID, EXTERNAL,
// MASTER_CTRL, CTRL_MODE, WIDTH, SAVED); the name, when empty, is
// CTRL_NAME. Null when the grid has a column of that name already. The
// kind follows CTRL_TYPE's first letter, else DATA_TYPE (text: ID column,
// number, memo, date, logic: check, anything else: ID column); WIDTH 0
// gives 80.
O_Column* Add_Grid_Column_From_Flds(O_Custom_Grid* grid, const std::string& name, const O_Flds& description);

}  // namespace vdo
