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

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"
#include "data/query.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

struct Sql_Dialect;
class O_Grid_ToolBar;
class O_Popup_Menu_View;

// The veto of a load from a file (Ok arrives "1").
using T_Load_File_Event = std::function<void(T_Logic& Ok)>;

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

  // ---- Pop-up menu, tool bar, activation and search (grid_popup.cpp).
  // The menu's items: "CLEAR_GRID", "_GRID_DELETE_ROW", "_GRID_INSERT_ROW",
  // "_GERID_SEARCH", "_GERID_EXCEL_EXPORT", "_GRID_IMPORT_EXPORT" and
  // "_GRID_CREATE_LOAD_INI" are secured (the user's control security may
  // hide or grey them), "GRID_SECURITY" is an administrator's. An item the
  // user is not allowed never becomes enabled or shown by the setters.
  //
  // A new menu in the grid's language; nothing while No_PopupMenu is "1".
  void Build_Popup_Menu();
  // Enables delete, clear and insert for the grid's rows, mode, Append and
  // Editable (run each time the menu opens).
  void Popup_Enable_Items();
  void Set_Popmenu_Grid(const std::string& menu_id, T_Logic enabled);
  void Set_Popmenu_Grid_show(const std::string& menu_id, T_Logic shown);
  void hide_Popmenu_Grid();
  void disable_Popmenu_Grid();
  void Set_Clear_Grid(T_Logic enabled) { Set_Popmenu_Grid("CLEAR_GRID", enabled); }
  void Set_Delete_Row(T_Logic enabled) { Set_Popmenu_Grid("_GRID_DELETE_ROW", enabled); }
  void Set_Insert_Row(T_Logic enabled) { Set_Popmenu_Grid("_GRID_INSERT_ROW", enabled); }
  // Enables "COLLAPS_GRID", when present, exactly when the columns are
  // wider than the grid's client by more than 30 pixels.
  void Set_Collaps_Grid();
  T_Logic No_PopupMenu() const { return F_No_PopupMenu; }
  // "1" empties the menu; back to "0" builds it again.
  void SetNo_PopupMenu(T_Logic v);
  // Opens the menu at the global point (enabling its items first).
  void Show_Popup(const QPoint& global);
  O_Popup_Menu_View* Popup_View() const;
  // The bar's button state and visibility, while the grid has its bar.
  void set_button_status(const std::string& button_id, T_Logic on_off);
  void set_button_visible(const std::string& button_id, T_Logic visible);
  O_Grid_ToolBar* Bar_Panel() const { return F_Bar_Panel; }
  void SetAppend(T_Logic v) override;
  void SetEditable(T_Logic v) override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  // "1" makes the tool bar along the top edge; "0" frees it.
  void SetHas_Panel(T_Logic v) override;
  void SetLanguage(T_Language language) override;
  // The inherited activation, then the user's control security.
  void Activate_Grid() override;
  // The find dialog on the current column; the focus comes back.
  void Search_In_Grid() override;

  // ---- Load file (grid_load_file.cpp)
  const std::string& Load_Ini_File_Name() const { return F_Load_Ini_File_Name; }
  void SetLoad_Ini_File_Name(const std::string& v) { F_Load_Ini_File_Name = v; }
  // Load_Ini_File_Name when set; else the data path + "ini/" + the
  // framework screen's name + "_" + the grid's name + ".ini" (without the
  // screen part outside a framework screen).
  std::string Get_Load_Ini_File_Name();
  T_Logic do_before_load_from_file();
  T_Logic do_after_load_from_file();
  // The pop-up's import: asks for a file and imports it through the load
  // file (".XL*" as a workbook, ".TXT" and ".CSV" as text with ","); a
  // missing load file is told and nothing is asked.
  void Load_From_File();
  void Setbefore_load_from_file(T_Load_File_Event h) { f_before_load_from_file = std::move(h); }
  void Setafter_load_from_file(T_Load_File_Event h) { f_after_load_from_file = std::move(h); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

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

  // ---- Tools
  T_Logic F_No_PopupMenu = kLogicFalse;
  O_Grid_ToolBar* F_Bar_Panel = nullptr;
  QPointer<O_Popup_Menu_View> f_popup_view;
  std::string F_Load_Ini_File_Name;
  T_Load_File_Event f_before_load_from_file;
  T_Load_File_Event f_after_load_from_file;
};

// Fills the grid from the open query's current record to its end (the
// query is neither opened nor closed); a table-bound grid takes each record
// through Retrieve_Row. With clear "1" the grid's data go first.
void Fill_Grid_From_Query(O_Custom_Grid* grid, O_Query& query, T_Logic clear);

}  // namespace vdo
