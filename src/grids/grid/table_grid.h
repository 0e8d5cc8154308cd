// `O_Grid`: the table-bound grid. Here it brings the cursor's movement
// that the editable grid leaves as hooks: the tab-stop columns judged per
// cell of the current row, the row steps down and up (appending at the
// end), the column steps with their wrapping to the next or previous row,
// paging, top and bottom, home and end, the full `Go_To_Location`, the
// switch between the multi-line and the one-line layout, row marks and
// the row deletes that first move the cursor off the last row. Its
// binding to a table comes with its own file.
//
// Moves answer "1" when the cursor moved and "0" when blocked; a blocked
// step at the bottom (top) sets FHit_Bottom (FHit_Top) and takes the
// cursor out of the grid (FIn_Grid "0"), which the move machine turns into
// leaving the grid forwards (backwards).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"
#include "data/query.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

struct Sql_Dialect;

class O_Grid : public O_Custom_Grid {
 public:
  explicit O_Grid(QWidget* parent = nullptr);

  void Init_Ctrl_Type() override { F_Control_Type = IS_GRID; }

  // ---- Tab stops at the current row
  int First_Tab_Col() override;
  int Last_Tab_Col() override;
  int Next_Tab_Col(int col) override;
  int Prev_Tab_Col(int col) override;
  // The first row the cursor may stop on that is not hidden; Row_Count + 1.
  int First_Row() override;

  // ---- Moves
  virtual T_Logic Move_Down_Step();
  virtual T_Logic Move_Up_Step();
  T_Logic Move_Down() override { return Move_Down_Step(); }
  T_Logic Move_Up() override { return Move_Up_Step(); }
  T_Logic Move_Next() override;
  T_Logic Move_Prev() override;
  T_Logic Move_PgUp() override;
  T_Logic Move_PgDn() override;
  T_Logic Move_Top() override;
  T_Logic Move_Bottom() override;
  void Move_Home() override;
  void Move_End() override;
  void Go_To_Location(int col, int row) override;
  void Go_To_Row(int col, int row) override;
  void After_Move() override;
  void Scroll_Up() override { Do_Key_Action(kaUP, false); }
  void Scroll_Down() override { Do_Key_Action(kaDOWN, false); }
  void Scroll_Next() override { Do_Key_Action(kaNEXT, false); }
  void Scroll_Prev() override { Do_Key_Action(kaPREV, false); }
  bool Want_Toolbar() override { return true; }

  // ---- Layout
  // A multi-line grid shows its columns on one line, or back on their
  // designed lines; its height in pixels stays.
  void Switch_Grid_Line_No() override;

  // ---- Marks and deletes
  void Mark_Row(int row) override;
  void unMark_Row(int row) override;
  int Is_Row_Marked(int row) override;
  void Delete_Row(int row) override;
  void Force_Delete_Row(int row) override;
  void Do_After_Delete_Row() override;
  void SetAfter_Delete_Row(T_Notify_Grid_Event h) { F_After_Delete_Row = std::move(h); }

  // ---- Binding to its table (grid_table.cpp: the retrieve; grid_table_save.cpp:
  // saving, deleting and the checks against the disk). Statuses are 0 or a
  // negative message number. Every value (key fields, the join conditions'
  // constant key values, row keys) is a bound parameter of the statement.
  //
  // The select list, the joined master tables of external columns and the
  // whole retrieve SQL for the key fields (or none) and a filter, in the
  // join form of the session's driver, or of the given dialect.
  void Build_Columns_And_Joins(const Sql_Dialect& dialect);
  void Build_Retrieve_Sql(const O_Flds* keys, const std::string& filter);
  void Build_Retrieve_Sql(const O_Flds* keys, const std::string& filter, const Sql_Dialect& dialect);
  // The last generated SQL and the values its join conditions bind.
  const TStringList& Retrieve_SQL() const { return F_Retrieve_SQL; }
  const O_Query_Params& Join_Params() const { return F_Join_Params; }
  int Retrieve_Rows(O_Flds* keys, const std::string& filter);
  T_Logic Retrieve_Row(int row, const O_Flds* flds);
  int Retrieve_By_Filter(const std::string& filter) { return Retrieve_Rows(nullptr, filter); }
  int Retrieve_By_Query(O_Flds* keys);
  // The screen's key fields (`Key_Flds`) through Retrieve_By_Query; 0
  // without a table.
  int Retrieve_Normal() override;
  int Save_Normal() override;
  int Save_Grid_Row(int row);
  int Save_Row_To_Table(O_Table_Info* table, const O_Flds* saved, int row, T_Logic pass);
  T_Logic Build_Row_Save_Flds(int row, O_Table_Info* table, const O_Flds* saved, O_Flds& list, T_Logic pass);
  int Write_Row_Flds(O_Table_Info* table, O_Flds& list, int row);
  int Delete_Deleted_Rows() override;
  int Delete_Normal() override;
  int Delete_Grid_By_Row_Key();
  int update_close_level(O_Flds& flds);
  void delete_empty_rows();
  // 0, or -1176 when the row's record on disk differs from the row.
  int Row_Data_Changed(int row);
  int Data_Table_Changed();
  // The first other row equal to `row` in every named column (";"-separated
  // ids; texts compared upper-cased with null values as empty); -1.
  int Columns_Values_Index(const std::string& names, int row);
  void set_grid_not_save();
  void Init_Data() override;
  void Loaded() override;
  // Emptiness for saving and deleting: every saved column but the counter
  // is empty (the screen's empty-row event or key columns decide when
  // given). Moving keeps `Empty_Row`.
  T_Logic Empty_Saved_Row(int row);
  // The tables, other than the grid's, that saved columns write to.
  void Fill_Extra_Master_Tables_Info();
  const std::vector<O_Table_Info*>& Extra_Master_Tables_Info() const { return F_Extra_Master_Tables_Info; }

  O_Query& Grid_Query() { return *F_Grid_Query; }
  const std::string& SQL_Retrieve() const { return F_SQL_Retrieve; }
  void SetSQL_Retrieve(const std::string& v) { F_SQL_Retrieve = v; }
  const std::string& Retrieve_Filter() const { return F_Retrieve_Filter; }
  void SetRetrieve_Filter(const std::string& v) { F_Retrieve_Filter = v; }
  T_Logic Has_Deleted_Rows() const { return F_Has_Deleted_Rows; }
  void SetOn_Save_Row(T_Row_Event h) { F_On_Save_Row = std::move(h); }
  void SetOn_Retrieve_Row(T_Row_Event h) { F_On_Retrieve_Row = std::move(h); }
  void SetAfter_Retrieve_Row(T_Row_Event h) { F_After_Retrieve_Row = std::move(h); }
  void SetABefore_Delete_Deleted_Row(T_Row_Event h) { F_ABefore_Delete_Deleted_Row = std::move(h); }
  void SetOn_Disk_Delete_Row(T_Row_Event h) { F_On_Disk_Delete_Row = std::move(h); }
  void SetOnInitData(T_Notify_Grid_Event h) { F_OnInitData = std::move(h); }

 private:
  // The last row, or the one before it when the last is hidden.
  int Last_Step_Row() const;
  // The window's first row when the current row fell below it.
  void Follow_Current_Row_Down();
  T_Logic Cell_Is_Tab_Stop(int col);

  T_Notify_Grid_Event F_After_Delete_Row;

  // ---- Table binding
  // The key conditions, one bound parameter per key field.
  void Key_Flds_Conditions(const O_Flds& keys, TStringList& lines) const;
  int Save_Existing_Rows(const O_Flds* saved);
  int Save_New_Rows(const O_Flds* saved);
  T_Logic Fire_Row(const T_Row_Event& event, int row);

  T_Logic F_Has_Deleted_Rows = kLogicFalse;
  TStringList F_Retrieve_SQL;
  TStringList F_Key_Columns_SQL;
  TStringList F_Columns_SQL;
  TStringList F_Other_Where_SQL;
  TStringList F_Tables_SQL;
  TStringList F_master_ctrl_list;
  O_Query_Params F_Join_Params;
  std::unique_ptr<O_Query> F_Grid_Query = std::make_unique<O_Query>();
  std::string F_SQL_Retrieve;
  std::string F_Retrieve_Filter;
  std::vector<O_Table_Info*> F_Extra_Master_Tables_Info;
  T_Row_Event F_On_Save_Row;
  T_Row_Event F_On_Retrieve_Row;
  T_Row_Event F_After_Retrieve_Row;
  T_Row_Event F_ABefore_Delete_Deleted_Row;
  T_Row_Event F_On_Disk_Delete_Row;
  T_Notify_Grid_Event F_OnInitData;
};

// Fills the grid from the open query's current record to its end (the
// query is neither opened nor closed); a table-bound grid takes each record
// through Retrieve_Row. With clear "1" the grid's data go first.
void Fill_Grid_From_Query(O_Custom_Grid* grid, O_Query& query, T_Logic clear);

}  // namespace vdo
