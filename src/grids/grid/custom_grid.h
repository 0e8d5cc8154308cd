// `O_Custom_Grid`: the editable grid control, a data control of the control
// chain whose data lives in its columns (grids/columns/column.h). The grid
// adds the rows: one row state per row (`Rows_Info`, row r at index r - 1),
// a swap copy of them and the states of deleted rows whose record exists;
// the current cell; emptiness tests; the events it fires to its screen.
// Layout and painting (grid_layout.cpp, grid_paint.cpp), the current cell
// and its windows (grid_window.cpp), the mouse (grid_mouse.cpp), sorting
// (grid_sort.cpp) and cell editing (grid_keys.cpp) come with their own
// files; the moves are hooks that the table-bound grid makes real.
//
// Rows count from 1; `Row_Count` is the first column's cell count (0
// without columns) and every column holds as many cells. A bad row is no
// error: readers answer a neutral value ("1" for the active, changed and
// empty tests, CONTROL_IS_UNKNOWN for the mode, null for the state) and
// writers do nothing. Unknown column ids give "", 0, "0000-00-00", "0" and
// the one shared `IS_UNKNOWN` value, and setters do nothing.
//
// Emptiness of a row: the screen's `empty_row_event` decides when bound;
// else the key columns (`Row_Key_Col_Id`) when they name an existing
// column: empty as soon as one key column is empty; else the row is empty
// unless one of the columns at positions 0 to 4 that is not a counter has a
// non-empty cell (a counter among them leaves fewer tested).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/row_state.h"
#include "grids/columns/column.h"
#include "grids/columns/column_list.h"
#include "grids/model/grid_geometry.h"

class QImage;
class QLabel;
class QScrollBar;

namespace vdo {

class O_PopupMenu;
class O_Data_Table;

using T_Row_Event = std::function<void(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok)>;
using T_Grid_Event = std::function<void(O_Custom_Grid* Grid, T_Logic& Ok)>;
using T_Change_Row_Event = std::function<void(int Current_row, int new_current_row, O_Custom_Grid* Grid)>;
using T_Change_Col_Event = std::function<void(std::string Old_No, std::string Current_No, O_Custom_Grid* Grid)>;
using T_Grid_row_Event = std::function<void(O_Custom_Grid* Grid, std::string col_id, int Row_No)>;
using T_Grid_Flds_Event = std::function<void(O_Flds* Flds)>;
using T_Row_Flds_Event = std::function<void(O_Flds* Flds, int Row_No)>;
using T_Notify_Grid_Event = std::function<void(O_Custom_Grid* Grid)>;

class O_Custom_Grid : public O_Control {
 public:
  // The defaults of its fields; left 10, top 10, 300 x 200; one pop-up menu;
  // control type IS_Custom_GRID.
  explicit O_Custom_Grid(QWidget* parent = nullptr);
  ~O_Custom_Grid() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_Custom_GRID; }
  bool Default_Tab_Stop() const override { return true; }

  // "Horizontal_Center", "Vertical_Center", "Max_Lines", "Height_In_Rows",
  // "Row_Height", "Header_Height", "Footer_Height", "show_title" and the
  // events "after_add_Row", "On_Row_DblClick", "On_Header_DblClick",
  // "OnStart", "onclick_event", "on_select_row_event", "On_Change_Row"
  // after the control's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Columns
  O_Columns& Cols() { return FCols; }
  O_Columns& Key_Cols() { return FKey_Cols; }
  O_Column* get_column(int index) const { return FCols.Get_Item(index); }
  int columncount() const { return FCols.Col_Count(); }
  O_Column* get_column_by_id(const std::string& id) const { return FCols.Get_Col(id); }
  O_Column* get_column_by_temp_buffer(const std::string& text) const { return FCols.Col_By_temp_buffer(text); }
  O_Column* get_column_by_fld_name(const std::string& name) const;
  int Col_Index_By_Id(const std::string& id) const;
  std::string Col_Id_By_Index(int index) const;
  std::string Current_Col_Id() const;
  // A column of the kind the type names (grids/columns/column_factory.h),
  // owned by the grid's owner (the grid when it has none), named and given
  // the id col_id, put on the grid.
  O_Column* Add_column(const std::string& col_id, T_Control_Type col_type);
  // Re-sorts the columns: counter first, then by line and order (the
  // layout comes with the painting).
  virtual void Sort_Columns();

  // ---- Cells by column id and row
  std::string Get_astext(const std::string& col_id, int row);
  std::string Get_atext(const std::string& col_id, int row);
  std::string Get_ltext(const std::string& col_id, int row);
  long double Get_asnum(const std::string& col_id, int row);
  int Get_asint(const std::string& col_id, int row);
  std::string Get_asdate(const std::string& col_id, int row);
  T_Logic Get_aslogic(const std::string& col_id, int row);
  void Set_astext(const std::string& col_id, int row, const std::string& v);
  void Set_atext(const std::string& col_id, int row, const std::string& v);
  void Set_ltext(const std::string& col_id, int row, const std::string& v);
  void Set_asnum(const std::string& col_id, int row, long double v);
  void Set_asint(const std::string& col_id, int row, int v);
  void Set_asdate(const std::string& col_id, int row, const std::string& v);
  void Set_aslogic(const std::string& col_id, int row, T_Logic v);
  // The cell's value in the grid's language; for an unknown column the one
  // shared value of type IS_UNKNOWN (not the caller's to free or keep
  // writing: it is emptied on every such answer).
  O_Value& Get_Cell_Value(const std::string& col_id, int row);
  void Set_Cell_Value(const std::string& col_id, int row, const O_Value& value);
  O_Value& Get_Cell_Item(int col_index, int row);
  void Set_Cell_Item(int col_index, int row, const O_Value& value);
  // Need an existing column id.
  T_Logic Empty_Cell(const std::string& col_id, int row);
  double Column_Total(const std::string& col_id);
  void Init_Cell(const std::string& col_id, int row);
  virtual void Clear_Row_From_Col(int index, int row);
  virtual void Clear_Row(int row) { Clear_Row_From_Col(0, row); }
  void Clear_Deleted_Buffer();

  // ---- Rows
  int Row_Count() const;
  T_Logic Valid_row_Location(int row) const { return row >= 1 && row <= Row_Count() ? kLogicTrue : kLogicFalse; }
  T_Logic Valid_Cell_Location(const std::string& col_id, int row) const;
  // FCurrent_Row clamped into 1 .. Row_Count (stored); 1 without rows.
  int Current_Row();
  int Current_Col() const { return FCurrent_Col; }
  void SetCurrent_Col(int index) { FCurrent_Col = index; }
  // Appends a row unless Max_Entry_Lines (above 1) is reached; fires
  // after_add_Row; the new Row_Count.
  int Add_Empty_Row();
  // The last row when it is empty, else Add_Empty_Row; 0 without rows.
  int Get_New_Row();

  // ---- Row states
  O_Rows_Info& Rows_Info() { return FRows_Info; }
  O_Rows_Info& Swap_Rows_Info() { return FSwap_Rows_Info; }
  O_Rows_Info& Deleted_Rows_Info() { return FDeleted_Rows_Info; }
  int Row_Info_Count() const { return FRows_Info.count(); }
  int Deleted_Row_Count() const { return FDeleted_Rows_Info.count(); }
  O_Row_Info* Get_Row_Info(int row) const;
  // Replaces the state of a valid row; the old one is handed back.
  std::unique_ptr<O_Row_Info> Set_Row_Info(int row, std::unique_ptr<O_Row_Info> info);
  void Init_Row_Info(int row);
  void Init_Rows_Info();
  // Takes the state out: to the deleted states when Rec_Exist is "1".
  void Delete_Row_Info(int row, T_Logic Rec_Exist);
  O_Row_Info* Get_Deleted_Row_Info(int index) const;
  virtual void Init_deleted_Data() { FDeleted_Rows_Info.clear_data(); }
  virtual void Clear_Rows_Info();
  void Set_Row_Changed(int row, T_Logic on_off);
  T_Logic Get_Row_Changed(int row) const;
  void Set_Grid_Data_Not_Changed();
  T_Logic Grid_Data_Changed() const;
  void Set_Active_Row(int row, T_Logic on_off);
  T_Logic Get_Active_Row(int row) const;
  void set_Row_Mode(int row, T_Control_Mode mode);
  T_Control_Mode Get_Row_Mode(int row) const;
  T_Logic Row_Mode_Is_Stopped(int row) const;
  T_Logic Row_Mode_Is_Hidden(int row) const;
  T_Logic Row_Is_Hidden(int row) const { return Row_Mode_Is_Hidden(row); }
  void Hide_row(int row);
  void show_row(int row);
  T_Logic Row_Can_Stopped(int row) const;
  T_Logic Col_Cell_Can_Stopped(O_Column* column, int row) const;
  T_Logic Cell_Can_Stopped(int col_index, int row) const;
  // The first valid, active, shown row from row + step on; -1.
  int get_editable_row(int row, int step) const;
  T_Logic Has_Active_Row() const;

  // ---- Emptiness (header)
  T_Logic Empty_Row(int row);
  T_Logic Empty_Key_Row(int row);
  int Rebuild_Key_Cols();
  O_Column* key_col();
  T_Logic Col_In_Key_Row(const std::string& col_id) const;
  T_Logic Empty_Data() override;
  int non_empty_row_count();

  // ---- Swap copy and change tests
  void Init_Swap_Value() override;
  void Swap() override;
  int Swap_Row_Count() const;
  T_Logic Is_row_Changed(int row);
  T_Logic Is_swap_row_Changed(int row);
  T_Logic Is_data_Changed();
  T_Logic Is_Value_Changed() override;
  void assign_Cells_Row_Old_Value(int row);

  // ---- Control-chain overrides
  void SetLanguage(T_Language language) override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void Init_Mode() override;
  void Load_From_Dict() override;
  void discard_ctrl() override;
  void Init_Data() override;
  T_Logic Is_Active_Control() override;
  std::vector<O_Table_Info*> Tables_Info_List() override;
  void Loaded() override;
  // Lays the grid out and takes its background picture.
  virtual void Activate_Grid();
  // The title's font and colours from the display defaults.
  void Apply_Defaults() override;
  // The inherited scaling, then the heights and column widths by M / D;
  // bounds scaled by hand when the inherited scaling left them.
  void ChangeScale(int m, int d) override;

  // ---- Background picture (grid_paint.cpp)
  // The screen's picture when it has one, else the program's grid
  // picture, else none; the grid does not own it.
  void Take_Background_Bitmap();
  // The picture when there is one that is not empty; null.
  const QImage* Usable_Background() const;

  // ---- Pop-up menu
  O_PopupMenu* APopUpMenu() const { return FPopUpMenu.get(); }
  T_Logic Popup_Item_Allowed(const std::string& name) const;
  void Add_Grid_Security_Menu();

  // ---- Hooks the descendants fill (nothing here)
  virtual int First_Row() { return 1; }
  // Space marks rows in the query search grid.
  virtual bool Space_Marks_Row() const { return false; }
  virtual void Do_After_Delete_Row() {}
  virtual void Fire_Form() {}
  virtual void Fire_Click_Button() override {}
  virtual void Mark_Row(int row) { (void)row; }
  virtual void unMark_Row(int row) { (void)row; }
  virtual int Is_Row_Marked(int row) { return (void)row, -1; }
  virtual void Search_In_Grid() {}
  virtual void Switch_Grid_Line_No() {}
  virtual int Save_Normal() { return 0; }
  virtual int Delete_Normal() { return 0; }
  virtual int Delete_Deleted_Rows() { return 0; }
  virtual int Retrieve_Normal() { return 0; }
  virtual bool Want_Toolbar() { return false; }
  virtual void Reset_Flag(T_Logic& flag) { flag = '\0'; }

  // ---- Moves (grid_window.cpp; the table-bound grid makes them real)
  virtual void Go_To_Location(int col, int row);
  virtual void Go_To_Row(int col, int row) { (void)col, (void)row; }
  void Go_To(const std::string& col_id, int row) { Go_To_Location(Col_Index_By_Id(col_id), row); }
  T_Logic Go_To_next_Location(int col, int row);
  T_Logic Go_To_prev_Location(int col, int row);
  virtual void After_Move() {}
  virtual T_Logic Move_Down() { return kLogicTrue; }
  virtual T_Logic Move_Up() { return kLogicTrue; }
  virtual T_Logic Move_Next() { return kLogicTrue; }
  virtual T_Logic Move_Prev() { return kLogicTrue; }
  virtual T_Logic Move_PgUp() { return kLogicTrue; }
  virtual T_Logic Move_PgDn() { return kLogicTrue; }
  virtual T_Logic Move_Top() { return kLogicTrue; }
  virtual T_Logic Move_Bottom() { return kLogicTrue; }
  virtual void Move_Home() {}
  virtual void Move_End() {}
  virtual void Scroll_Up() {}
  virtual void Scroll_Down() {}
  virtual void Scroll_Next() {}
  virtual void Scroll_Prev() {}
  void Do_Scroll_Up(O_PreControl* sender) { (void)sender, Scroll_Up(); }
  void Do_Scroll_Down(O_PreControl* sender) { (void)sender, Scroll_Down(); }
  void Do_Scroll_Next(O_PreControl* sender) { (void)sender, Scroll_Next(); }
  void Do_Scroll_Prev(O_PreControl* sender) { (void)sender, Scroll_Prev(); }
  void Do_PageUp(O_PreControl* sender) { (void)sender, PageUp(); }
  void Do_PageDown(O_PreControl* sender) { (void)sender, PageDown(); }
  // The first (last) column that is a tab stop; 0 (-1) when none.
  virtual int First_Tab_Col();
  virtual int Last_Tab_Col();
  // The next (previous) tab-stop column, wrapping; -1 when none.
  virtual int Next_Tab_Col(int col);
  virtual int Prev_Tab_Col(int col);

  // ---- The current cell and the windows (grid_window.cpp)
  // The one place where the current row changes (inactive rows give the
  // next active one; the window, the edit controls, the related screen
  // controls, the bar and the events follow).
  virtual void Set_Current_Row(int row);
  virtual void Set_Current_Col(int col);
  int Next_Active_Row(int row) const;
  T_Logic Col_Is_Shown(int col) const;
  int Visible_Row_Order(int row) const;
  int Data_Row_Of_Visible(int p) const;
  int Get_hidden_rows_count(int from, int to) const;
  int height_in_rows_with_hidden() const;
  int Visible_Row_After(int row, int n) const;
  int Visible_Row_Before(int row, int n) const;
  int Calc_Last_Visible_Row() const { return Visible_Row_After(FFirst_Visible_Row, FHeight_In_Rows - 1); }
  void SetFirst_Visible_Row(int v);
  void Set_Last_Visible_Row(int v);
  int First_Scroll_Col() const;
  void Set_First_Visible_Col(int index);
  void Set_Last_Visible_Col(int index);
  int First_Visible_Col() const { return FFirst_Visible_Col; }
  int Last_Visible_Col() const { return FLast_Visible_Col; }
  int Min_Last_Visible_Col() const { return FMin_Last_Visible_Col; }
  T_Logic Grid_Scroll_Horizontal() const { return F_Grid_Scroll_Horizontal; }
  void Set_Scroll_Ranges();
  virtual void Adjust_ScrollIng();
  void Adjust_Horizontal_ScrollBar();
  QScrollBar* Vertical_Bar() const { return f_vbar; }
  QScrollBar* Horizontal_Bar() const { return f_hbar; }

  // ---- Mouse (grid_mouse.cpp)
  O_Column* Header_Col_At(int x, int y) const;
  // "1" with the column and row (0 the header) under the point.
  T_Logic Cell_At(int x, int y, O_Column*& column, int& row) const;
  void Mouse_Click(int x, int y);
  void Resize_Column(O_Column* column, int x);
  void Show_Cell_Hint(int x, int y);
  T_Logic Mouse_is_Sizing() const { return F_Mouse_is_Sizing; }
  void Do_onClick(const std::string& col_id, int row);
  void Do_on_select_row(int row);
  void Do_Header_DblClick(O_Column* column);
  int Do_col_DblClick(O_Column* column, int row);

  // ---- Sorting (grid_sort.cpp)
  // Orders the rows by the column's cells (numbers as numbers, other
  // values by their text, byte by byte); whole cells and row states move.
  void Sort_Data_By_Column(O_Column* column, T_Sort_Order order);
  // Moves the rows as wholes (cells, old values, hints, states) so that row
  // k + 1 holds what row order[k] + 1 held (order: one entry per row, a
  // permutation of 0 .. Row_Count - 1; any other list changes nothing).
  void Put_Rows_In_Order(const std::vector<int>& order);

  // ---- Layout (grid_layout.cpp) and painting (grid_paint.cpp)
  virtual void Adjust_Grid();
  void Calc_Max_Lines();
  int Fixed_Col_Count() const;
  virtual void Check_Scroll_Horizontal();
  virtual void Adjust_Height();
  int Layout_Fixed_Columns();
  int Layout_Columns_Forward();
  int Layout_Columns_Backward();
  void Align_Line_Columns();
  // The client rectangle: the widget's inside less its scroll bars.
  QRect Actual_Rect() const;
  int Actual_Width() const { return Actual_Rect().width(); }
  int Actual_Height() const { return Actual_Rect().height(); }
  // The rows follow the height (the height is then cut to whole rows).
  void SetBounds(int left, int top, int width, int height);
  void Set_Grid_Dim_Ratio(double r);
  void set_grid_height_in_rows_by_height(int h);
  void Apply_Scroll_Bar_Side();
  QLabel* Title_Label() const { return f_title_label; }
  virtual void Paint_Cell(O_Column* column, int row);
  virtual void Paint_Col_Footer(O_Column* column);
  virtual void Paint_Row(int row);
  virtual void Paint_Data();
  virtual void Flush_Paint();
  void Force_Paint_Data();
  void Set_Cell_Color(O_Column* column, int row, T_Color colour);
  // The colour of the cell's text (kNoColor: the column's); repainted when
  // it changes.
  void Set_Cell_Font_Color(O_Column* column, int row, T_Color colour);
  void Set_row_Color(int row, T_Color colour);
  int Row_Paint_State(int row);
  // The footer's text: its caption, or its formatted total; a total wider
  // than the cell becomes as many asterisks as its pixel width.
  std::string Footer_Text(O_Column* column);
  T_Logic Paint_Grid_Flag() const { return FPaint_Grid_Flag; }
  T_Logic Paint_Data_Flag() const { return FPaint_Data_Flag; }

  // ---- Geometry (grids/model/grid_geometry.h)
  // The geometry of the grid as it stands: its sizes, bands, direction and
  // its columns' lines, wanted widths, lefts and widths.
  O_Grid_Geometry Grid_Geometry() const;
  // Lays the columns out (max lines, fixed columns, the scrolling window)
  // and gives each column widget its left and width.
  void Layout_Columns();
  // The visible position of a row (1 the first visible row; hidden rows
  // take no place).
  int Visible_Position(int row) const { return Visible_Row_Order(row); }
  int Get_data_Cell_Top(O_Column* column, int row) const;

  // ---- Keys and moves (grid_keys.cpp: the move-and-validate machine)
  T_Key_Action Key_To_Action(int key, T_Shift_State shift);
  // True when the grid took the key (virtual-key code and shift state).
  bool Handle_The_Key(int key, T_Shift_State shift);
  static bool Action_Skips_Validation(T_Key_Action action);
  void Move(T_Key_Action action);
  virtual T_Logic Do_Key_Action(T_Key_Action action, bool skip);
  void PageUp();
  void PageDown();
  T_Logic Out() const;
  void Go_In();
  void Go_Out();
  T_Logic Stable() const { return FStable; }
  // The grid's own entry and exit (grid_focus.cpp).
  void Focus_Entry() override;
  bool Focus_Exit() override;
  // Hides an open cell editor and takes the grid out: a screen clearing,
  // saving or loading its rows does so first, or the editor would stay
  // drawn over rows it no longer belongs to.
  void Close_Cell_Editor();

  // ---- Validation
  T_Logic PreValid_Cell(const std::string& col_id, int row);
  T_Logic Valid_Cell(const std::string& col_id, int row);
  T_Logic Valid_Current_Cell();
  T_Logic Validate_row(int row);
  T_Logic DoPreValidate() override;
  T_Logic DoValidate() override;
  T_Logic force_valid_current_form_control();
  // -1130 when another row holds the row's values in every listed column
  // (";"-separated ids; unknown ones ignored), compared by Norm_Value_Text.
  int Duplicate_Columns_Values(const std::string& columns, int row);

  // ---- Row operations (grid_row_ops.cpp)
  int Insert_Empty_Row(int row);
  int force_Insert_Empty_Row(int row);
  T_Logic Can_Append_Row();
  void Insert_Current_Row(O_PreControl* sender);
  void Insert_Current_Row_By_Key();
  // "_GRID_DELETE_ROW" and a screen's "DELETE_ROW" both allowed.
  T_Logic Delete_Row_Allowed() const;
  void Delete_Current_Row(O_PreControl* sender);
  void Delete_Current_Row_By_Key();
  virtual void Delete_Row(int row);
  virtual void Force_Delete_Row(int row);
  void Delete_Rows_data();
  void Delete_grid_data();
  void Clear_grid_data(O_PreControl* sender);
  void Do_Clear_Grid(O_PreControl* sender);
  void Remove_Empty_Rows();

  // ---- Rows as field lists and the protocols (grid_flds.cpp)
  std::unique_ptr<O_Flds> Columns2Flds(int row);
  std::unique_ptr<O_Flds> Row2Flds(int row, T_Logic Saved_Only);
  int set_row_exist_by_flds(int row, const O_Flds* flds);
  int Fill_Row_From_Flds(int row, const O_Flds* flds, T_Logic With_Non_Saved);
  void Fill_Columns_Direct(int row, const O_Flds* flds);
  void Fill_Related_Columns(O_Column* sender, int row, const O_Flds* flds);
  void Display_Related_Form_Control(O_Column* column, int row);
  void Display_Related_Form_Controls(int row);
  std::unique_ptr<O_Flds> Key_Flds();
  std::unique_ptr<O_Flds> Get_Saved_Flds();
  void do_Saved_Row_Flds_Event(int row, O_Flds& flds);
  int Retrieve_Grid();
  int Save_Grid();
  int Delete_Grid();
  int Do_Row_DblClick(int row);
  T_Logic Is_grid_Has_Saved_Columns();
  int Check_Grid_saved_Data();
  void copy_grid2data_table(O_Data_Table& table);
  void copy_data_table2grid(O_Data_Table& table);
  int Get_Columns_Index(const std::string& columns, const std::string& values);
  int search_for_row(const std::string& columns, const std::string& values) { return Get_Columns_Index(columns, values); }
  double get_column_sum(const std::string& col_id, const std::string& columns, const std::string& values);
  double get_column_sum_data(const std::string& col_id, const O_Flds* flds);
  // Dependent columns (grid_masters.cpp): the master column's record (read
  // by its master key fields, or by its code through its dictionary) fills
  // every column whose Master_Col_Id names it; saved ones only when
  // With_Saved is "1".
  void Fill_From_Master_Column(O_Column* master, int row, T_Logic With_Saved);
  void Fill_Non_Saved_Columns_By_Master_Column(O_Column* master, int row) {
    Fill_From_Master_Column(master, row, kLogicFalse);
  }
  void Fill_Columns_By_Master_Column(O_Column* master, int row) { Fill_From_Master_Column(master, row, kLogicTrue); }
  // The first record of the master column's master table by the master
  // cell's key fills the column; none found: the cell is initialised.
  void Fill_Slave_Column_By_Master_Column(O_Column* column, int row);
  // -1110 when the record holds a code of a secured dictionary the user may
  // not see; the walk is skipped for good once no column is secured.
  int Check_Secured_Codes(int row, const O_Flds* flds);
  // The stored record of an existing row, read by its key; null.
  std::unique_ptr<O_Flds> Old_Row_Data(const O_Row_Info* info);
  // The grid's own table (its name kept); at run time without one, the
  // catalogue's table of Table_Info_name; never the screen's master table.
  O_Table_Info* GetTable_Info() override;
  // A numeric column parses its formula; a calculated one's id and operands
  // are recorded with the data-entry screen, which recalculates it when an
  // operand changes. `Adjust_Main_Columns` does it for every column.
  void Set_Col_Parse_Exp(O_Column* column);
  void Adjust_Main_Columns();
  const std::string& Retrieve_SQL_Order() const { return F_Retrieve_SQL_Order; }
  void SetRetrieve_SQL_Order(const std::string& v) { F_Retrieve_SQL_Order = v; }

  // ---- Properties
  T_Logic Append() const { return FAppend; }
  virtual void SetAppend(T_Logic v) { FAppend = v; }
  T_Logic Editable() const { return FEditable; }
  virtual void SetEditable(T_Logic v) { FEditable = v; }
  T_Logic Footer_Draw() const { return FFooter_Draw; }
  void SetFooter_Draw(T_Logic v);
  const std::string& Row_Key_Col_Id() const { return F_Row_Key_Col_Id; }
  void SetRow_Key_Col_Id(const std::string& v) { F_Row_Key_Col_Id = v; }
  int Max_Entry_Lines() const { return F_Max_Entry_Lines; }
  void SetMax_Entry_Lines(int v) { F_Max_Entry_Lines = v; }
  int Max_Lines() const { return F_Max_Lines; }
  void SetMax_Lines(int v);
  int Org_Max_Lines() const { return F_Org_Max_Lines; }
  int Height_In_Rows() const { return FHeight_In_Rows; }
  void SetHeight_In_Rows(int v);
  int Header_Height() const { return FHeader_Height; }
  void SetHeader_Height(int v);
  int Row_Height() const { return FRow_Height; }
  void SetRow_Height(int v);
  int Footer_Height() const { return FFooter_Height; }
  void SetFooter_Height(int v);
  int Line_Width() const { return FLine_Width; }
  void SetLine_Width(int v);
  int Fixed_Columns() const { return FFixed; }
  void SetFixed_Columns(int v) { FFixed = v; }
  T_Logic Confirm_Exit() const { return F_Confirm_Exit; }
  void SetConfirm_Exit(T_Logic v) { F_Confirm_Exit = v; }
  T_Logic Edit_empty_row() const { return F_Edit_empty_row; }
  void SetEdit_empty_row(T_Logic v) { F_Edit_empty_row = v; }
  T_Logic Horizontal_Center() const { return F_Horizontal_Center; }
  void SetHorizontal_Center(T_Logic v);
  T_Logic Vertical_Center() const { return F_Vertical_Center; }
  void SetVertical_Center(T_Logic v);
  T_Logic show_title() const { return f_show_title; }
  virtual void Setshow_title(T_Logic v);
  T_Logic Has_Panel() const { return F_Has_Panel; }
  virtual void SetHas_Panel(T_Logic v);
  T_Logic for_show() const { return f_for_show; }
  void Setfor_show(T_Logic v) { f_for_show = v; }
  T_Logic no_saved2table() const { return f_no_saved2table; }
  void Setno_saved2table(T_Logic v) { f_no_saved2table = v; }
  T_Logic In_Grid() const { return FIn_Grid; }
  void Set_In_Grid(T_Logic v) { FIn_Grid = v; }
  T_Logic Hit_Top() const { return FHit_Top; }
  T_Logic Hit_Bottom() const { return FHit_Bottom; }
  T_Color Header_Color() const { return FHeader_Color; }
  T_Color Cells_Color() const { return FCells_Color; }
  T_Color Footer_Color() const { return FFooter_Color; }
  int First_Visible_Row() const { return FFirst_Visible_Row; }
  int Last_Visible_Row() const { return FLast_Visible_Row; }

  // ---- Events
  void Setempty_row_event(T_Row_Event h) { F_empty_row_event = std::move(h); }
  void Setafter_add_Row(T_Row_Event h) { F_after_add_Row = std::move(h); }
  void SetOn_Row_DblClick(T_Row_Event h) { F_On_Row_DblClick = std::move(h); }
  void SetOn_Header_DblClick(T_Column_Event h) { F_On_Header_DblClick = std::move(h); }
  void SetOnStart(T_Notify_Grid_Event h) { F_OnStart = std::move(h); }
  void Setonclick_event(T_Grid_row_Event h) { f_onclick_event = std::move(h); }
  void Seton_select_row_event(T_Grid_row_Event h) { f_on_select_row_event = std::move(h); }
  void SetOn_Change_Row(T_Change_Row_Event h) { F_On_Change_Row = std::move(h); }
  void SetOn_Change_Col(T_Change_Col_Event h) { F_On_Change_Col = std::move(h); }
  void SetOn_Delete_Row(T_Row_Event h) { F_On_Delete_Row = std::move(h); }
  void SetBefore_Delete_Row(T_Row_Event h) { F_Before_Delete_Row = std::move(h); }
  void SetOn_Insert_Row(T_Row_Event h) { F_On_Insert_Row = std::move(h); }
  void SetOn_Append_Row(T_Row_Event h) { F_On_Append_Row = std::move(h); }
  void SetKey_Flds_Event(T_Grid_Flds_Event h) { F_Key_Flds_Event = std::move(h); }
  bool Has_Key_Flds_Event() const { return static_cast<bool>(F_Key_Flds_Event); }
  void SetSaved_Flds_Event(T_Grid_Flds_Event h) { F_Saved_Flds_Event = std::move(h); }
  void SetSaved_Row_Flds_Event(T_Row_Flds_Event h) { F_Saved_Row_Flds_Event = std::move(h); }
  void SetBefore_Retrieve(T_Grid_Event h) { F_Before_Retrieve = std::move(h); }
  void SetOn_Retrieve(T_Grid_Event h) { F_On_Retrieve = std::move(h); }
  void SetAfter_Retrieve(T_Grid_Event h) { F_After_Retrieve = std::move(h); }
  void SetBefore_Save(T_Grid_Event h) { F_Before_Save = std::move(h); }
  void SetOn_Save(T_Grid_Event h) { F_On_Save = std::move(h); }
  void SetAfter_Save(T_Grid_Event h) { F_After_Save = std::move(h); }
  void SetBefore_Delete(T_Grid_Event h) { F_Before_Delete = std::move(h); }
  void SetOn_Delete(T_Grid_Event h) { F_On_Delete = std::move(h); }
  void SetAfter_Delete(T_Grid_Event h) { F_After_Delete = std::move(h); }
  void SetBefore_Clear_Data(T_Grid_Event h) { F_Before_Clear_Data = std::move(h); }

 protected:
  bool Combo_Dropped() const;
  T_Logic Confirm_Leaving();
  // The row state of a valid row; null otherwise.
  // (A column's counter may mark rows while the states are being inserted.)
  O_Row_Info* Row(int row) const { return Valid_row_Location(row) == kLogicTrue ? Get_Row_Info(row) : nullptr; }
  void Refit() { Adjust_Grid(), update(); }

  O_Columns FCols;
  O_Columns FKey_Cols;
  T_Logic FAppend = kLogicFalse;
  T_Logic FFooter_Draw = kLogicFalse;
  T_Logic FEditable = kLogicTrue;
  O_Rows_Info FRows_Info;
  O_Rows_Info FSwap_Rows_Info;
  O_Rows_Info FDeleted_Rows_Info;
  std::string F_Row_Key_Col_Id;
  T_Color FHeader_Color = static_cast<T_Color>(0xFF00000F);
  T_Color FCells_Color = 0xFFFFFF;
  T_Color FFooter_Color = static_cast<T_Color>(0xFF00000F);
  T_Logic FHeader_Color_Forced = kLogicTrue;
  T_Logic FCells_Color_Forced = kLogicTrue;
  T_Logic FFooter_Color_Forced = kLogicTrue;
  int F_Max_Entry_Lines = 0;
  int F_Max_Lines = 1;
  int F_Org_Max_Lines = 1;
  int F_Design_Width = 0;
  int FHeight_In_Rows = 5;
  int FHeader_Height = 17;
  int FRow_Height = 17;
  int FFooter_Height = 17;
  int FLine_Width = 1;
  int FFirst_Visible_Col = 0;
  int FLast_Visible_Col = 0;
  int FCurrent_Col = 0;
  int FFixed = 0;
  T_Logic F_Cell_Has_Frame = kLogicFalse;
  T_Logic FHit_Top = kLogicTrue;
  T_Logic FHit_Bottom = kLogicFalse;
  T_Logic FIn_Grid = kLogicFalse;
  T_Logic F_Confirm_Exit = kLogicFalse;
  T_Logic F_Horizontal_Center = kLogicFalse;
  T_Logic F_Vertical_Center = kLogicFalse;
  T_Logic F_Edit_empty_row = kLogicFalse;
  T_Logic f_show_title = kLogicFalse;
  T_Logic FPaint_Grid_Flag = kLogicFalse;
  T_Logic FPaint_Data_Flag = kLogicFalse;
  int FFirst_Visible_Row = 1;
  int FLast_Visible_Row = 1;
  int FOld_Col = 0;
  int FCurrent_Row = 1;
  int FOld_Row = 1;
  T_Logic FStable = kLogicTrue;
  int F_Has_Secured_Dict = -1;
  T_Logic F_Has_Panel = kLogicFalse;
  T_Logic f_for_show = kLogicFalse;
  T_Logic f_no_saved2table = kLogicFalse;
  std::unique_ptr<O_PopupMenu> FPopUpMenu;

  T_Row_Event F_empty_row_event;
  T_Row_Event F_after_add_Row;
  T_Row_Event F_On_Row_DblClick;
  T_Column_Event F_On_Header_DblClick;
  T_Notify_Grid_Event F_OnStart;
  T_Grid_row_Event f_onclick_event;
  T_Grid_row_Event f_on_select_row_event;
  T_Change_Row_Event F_On_Change_Row;
  T_Change_Col_Event F_On_Change_Col;
  T_Row_Event F_On_Delete_Row;
  T_Row_Event F_Before_Delete_Row;
  T_Row_Event F_On_Insert_Row;
  T_Row_Event F_On_Append_Row;
  T_Grid_Flds_Event F_Key_Flds_Event;
  T_Grid_Flds_Event F_Saved_Flds_Event;
  T_Row_Flds_Event F_Saved_Row_Flds_Event;
  T_Grid_Event F_Before_Retrieve;
  T_Grid_Event F_On_Retrieve;
  T_Grid_Event F_After_Retrieve;
  T_Grid_Event F_Before_Save;
  T_Grid_Event F_On_Save;
  T_Grid_Event F_After_Save;
  T_Grid_Event F_Before_Delete;
  T_Grid_Event F_On_Delete;
  T_Grid_Event F_After_Delete;
  T_Grid_Event F_Before_Clear_Data;
  std::string F_Retrieve_SQL_Order;
  T_Logic FMoveing_Flag = kLogicFalse;
  int f_follow_depth = 0;
  T_Logic f_auto_adjust_multi_line = kLogicFalse;
  int FMin_Last_Visible_Col = 0;
  int FFixed_Width = 0;
  T_Logic F_Grid_Scroll_Horizontal = kLogicFalse;
  T_Logic F_Mouse_is_Sizing = kLogicFalse;
  O_Column* F_Accessed_Col = nullptr;
  QScrollBar* f_vbar = nullptr;
  QScrollBar* f_hbar = nullptr;
  QLabel* f_title_label = nullptr;
  const QImage* f_background_bitmap = nullptr;
  // The hint shown by the last Show_Cell_Hint.
  std::string f_hint;

  // Qt's side (grid_paint.cpp, grid_mouse.cpp, grid_window.cpp).
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void Make_Scroll_Bars();
  void Place_Scroll_Bars();
  void Scroll_Bar_Action(bool vertical, int action);
  bool Take_Focus();
  bool Holds_Focus() const;
  void Place_Title();
  void Apply_Title_Defaults();
  // The columns' lefts and widths back into their widgets.
  void Apply_Col_Geometry(const O_Grid_Geometry& g);
  QRect Data_Rect() const;
  QRect Row_Rect(int p) const;
  // Painting of one cell, header or footer (grid_paint.cpp).
  void Paint_Cell_Data(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index, int p, int row);
  void Paint_Col_Header(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index);
  void Paint_Footer(QPainter& painter, O_Column* column, const O_Grid_Geometry& g, int index);
  // Fills the rectangle and draws over it the part of the picture that
  // lies behind it, the picture stretched over the whole screen, so the
  // grid looks transparent.
  void Paint_Background_Rect(QPainter& painter, const QRect& rect);
};

}  // namespace vdo
