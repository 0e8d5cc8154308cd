// `O_Column`: one typed column of the editable grid. It is bound like any
// data control (id, dictionary, field names, format, type, mode, caption)
// but shows nothing itself: it keeps one cell per grid row, in four lists
// (`Cells_data` the rows, `Swap_Cells_data` a copy taken after a load,
// `Deleted_Cells_data` the cells of deleted rows whose record exists, and
// `Swap_Deleted_Cells_data` a copy of those), and the grid paints them.
//
// Rows count from 1: row r is the cell at index r - 1 and is valid when
// 1 <= r <= Cells_Count. A bad row never fails: reads answer the stand-by
// value (the column's initial value of its type), empty text or 0, "1" for
// the changed and active flags, null for the cell state; writes are
// dropped. A single-valued column keeps its one value in the second-
// language buffer and answers it for both languages.
//
// A change of a cell value (every write through a cell's value, which
// fires the value's change event) runs, for the cell's row (kept with the
// cell, so no search):
//   1. the cell and the grid's row are marked changed;
//   2. a dictionary that forces its default puts it back (no event);
//   3. the grid repaints the cell; 4. the current row shows it in the
//   edit control; 5. a summed column's total is due again (computed when
//   read); 6. OnCellChange and the screen's calculated controls.
// `Assign_Value2cell_No_Event` and the column's own internal writes run
// with the handling detached.
//
// Putting a column on a grid (`SetParent`) throws `EInvalid_Grid_Operation`
// for a parent that is no grid ("Column Must Be Created on Grid") and for a
// second counter column ("Two Counter Columns Are Not Allowed"): programming
// errors, caught where the framework dispatches events
// (controls/base/event_guard.h). The column then stays off the grid.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <QPointer>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "core/field_list.h"
#include "core/grid_cell.h"
#include "core/lines.h"
#include "core/enums.h"
#include "core/types.h"
#include "core/value.h"
#include "grids/model/cell_text_index.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;

// The platform's invalid-grid-operation error.
class EInvalid_Grid_Operation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

using T_Valid_Cell_Event = std::function<void(O_Column* Col, int Row_No, T_Logic& OK)>;
using T_Column_Value_Event = std::function<void(O_Column* Col, int Row_No)>;
using T_Column_Display_Event = std::function<void(O_Column* Col, int Row_No, O_Value& Result_Value)>;
using T_OnInitCell = std::function<void(O_Value& Value)>;
using T_Number_Event = std::function<void(double Num)>;
using T_Column_Event = std::function<void(O_Column* Col)>;


class O_Column : public O_CustomControl {
 public:
  // Invisible; width 64, order 0, line 1, not summed, no counter, the
  // stand-by value a text; control type IS_COLUMN.
  explicit O_Column(QWidget* parent = nullptr);
  ~O_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_COLUMN; }

  // Column properties and the events "OnCellChange", "On_PreValid",
  // "On_Valid", "OnDblClick", "After_Select_Search", "On_General_Event"
  // after the data-bound control's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- The grid
  // Puts the column on the grid, or takes it off (null): the header's
  // algorithm. Throws EInvalid_Grid_Operation (header).
  void SetParent(QWidget* parent);
  O_Custom_Grid* Parent_Grid() const { return FParent_Grid; }
  // The grid is going away: the column forgets it.
  void Grid_Gone() { FParent_Grid = nullptr; }
  // The grid's current row; 1 without a grid.
  int Current_Cell() const;
  // The index of the column in its grid's list; -1 off a grid.
  int Col_Order() const;

  // ---- Cell values (header: bad rows)
  bool Valid_Row(int row) const { return row >= 1 && row <= Cells_Count(); }
  O_Value& Get_Cell_Value(T_Language L, int row);
  O_Value& Get_Old_Value_Cell_Value(T_Language L, int row);
  O_Value& Get_Cell_Val(int row) { return Get_Cell_Value(GetLanguage(), row); }
  O_Value& Get_ACell_Val(int row) { return Get_Cell_Value(ARABIC, row); }
  O_Value& Get_LCell_Val(int row) { return Get_Cell_Value(LATIN, row); }
  // The current row's value in the column's language.
  O_Value* GetasValue() override { return &Get_Cell_Val(Current_Cell()); }
  O_Value* Get_Buffer(T_Language L) { return &Get_Cell_Value(L, Current_Cell()); }

  std::string Get_AsText(int row) { return Get_Cell_Val(row).AsText(); }
  void Set_AsText(int row, const std::string& v) { Get_Cell_Val(row).SetAsText(v); }
  long double Get_AsNum(int row) { return Get_Cell_Val(row).AsNum(); }
  void Set_AsNum(int row, long double v) { Get_Cell_Val(row).SetAsNum(v); }
  int Get_AsInt(int row) { return Get_Cell_Val(row).AsInt(); }
  void Set_AsInt(int row, int v) { Get_Cell_Val(row).SetAsInt(v); }
  T_Logic Get_AsLogic(int row) { return Get_Cell_Val(row).AsLogic(); }
  void Set_AsLogic(int row, T_Logic v) { Get_Cell_Val(row).SetAsLogic(v); }
  bool Get_Asboolean(int row) { return Get_AsLogic(row) == kLogicTrue; }
  void Set_Asboolean(int row, bool v) { Set_AsLogic(row, v ? kLogicTrue : kLogicFalse); }
  virtual std::string Get_AsDate(int row) { return Get_Cell_Val(row).AsDate(); }
  virtual void Set_AsDate(int row, const std::string& v) { Get_Cell_Val(row).SetAsDate(v); }
  std::string Get_AText(int row) { return Get_ACell_Val(row).AsText(); }
  void Set_AText(int row, const std::string& v) { Get_ACell_Val(row).SetAsText(v); }
  std::string Get_LText(int row) { return Get_LCell_Val(row).AsText(); }
  void Set_LText(int row, const std::string& v) { Get_LCell_Val(row).SetAsText(v); }

  // The row's first- (second-) language value takes the value converted to
  // its type, then the column's type; `Assign_Value2cell` by the column's
  // language. Changes fire.
  void Assign_Value2acell(const O_Value& value, int row);
  void Assign_Value2lcell(const O_Value& value, int row);
  void Assign_Value2cell(const O_Value& value, int row);
  // The row's value in the column's language takes a copy, no change fired.
  void Assign_Value2cell_No_Event(const O_Value& value, int row);

  // ---- Cell state
  O_Cell_Info* Get_Cell_Info(int row) const;
  // The cell dictionary's format when the row has one, else the column's.
  O_Format& Get_Cell_format(int row);
  std::string Adjust_Format_text(int row, const std::string& text) {
    return Get_Cell_format(row).Adjust_Format_Text(text);
  }
  void Set_Cell_Changed(int row, T_Logic flag);
  T_Logic Get_Cell_Changed(int row) const;
  void Set_Active_Cell(int row, T_Logic flag);
  T_Logic Get_Active_Cell(int row) const;
  std::string Get_Cell_Hint(T_Language L, int row) const;
  void Set_Cell_Hint(T_Language L, int row, const std::string& text);

  // ---- Dictionaries and sessions per cell (Multi_Dict "1")
  std::string Get_cell_Dict_Id(int row) const;
  void Set_Cell_Dict_Id(int row, const std::string& id);
  O_Dict* Get_cell_Dict(int row);
  std::string Get_cell_session_Id(int row) const;
  void Set_Cell_session_Id(int row, const std::string& id);
  std::string session_id() const override;
  // Row 0 or less: the current row. The master control's dictionary (a
  // master column's for the row), else the dictionary of GetDict_Id_Master.
  O_Dict* Master_Dictionary(int row);
  // The own field name; on an external column without one, the field of
  // the row's master dictionary that its external type names.
  std::string Ctrl_Fld_Name_Arab(int row) override;
  std::string Ctrl_Fld_Name_Latin(int row) override;

  // The control's master field list whose last field takes a copy of the
  // row's value in the column's language; the caller owns the list.
  std::unique_ptr<O_Flds> Master_Flds(int row);
  // With a list and a cell dictionary naming name fields: the hints become
  // the texts of those fields in the list, joined by " ; "; without a list
  // both hints are cleared.
  void Assign_Hint_from_Flds(int row, const O_Flds* flds);
  // A single-valued, non-numeric column: the row's text without trailing
  // blanks, normalised by the format, written back when it differs.
  void Adjust_Cell_Text(int row);
  // The own table info; at run time, without one and saved, the grid's.
  O_Table_Info* GetTable_Info() override;
  std::string Get_Master_Module_Id() override;
  std::string GetMaster_Comp_Id() override;
  T_Logic Is_Active_Control() override;
  // On a grid of several display lines "CTRL_MODE" is left out; then the
  // control's attributes, and the grid lays its columns out again.
  void Set_User_Attributes(const O_Flds& flds) override;

  // ---- Old, swap and deleted values
  void assign_Old_Value_Cell(int row);
  // The cell back to its value when it was last entered or validated, the
  // open control following; false when it held that value already.
  bool Restore_Old_Value_Cell(int row);
  void Clear_Old_Value_Cell(int row);
  void set_Old_Value_astext(int row, const std::string& text);
  std::string Get_Old_Value_astext(int row);
  virtual void Swap();
  virtual void Init_Swap_Value();
  void clear_Swap_cell(int row);
  std::string Get_Swap_Cell_text(int row) const;
  std::string Get_Swap_Cell_atext(int row) const;
  std::string Get_Swap_Cell_ltext(int row) const;
  long double Get_Swap_Cell_num(int row) const;
  void set_Swap_Cell_num(int row, long double n);
  O_Value* Get_Deleted_Cell_Value(T_Language L, int index) const;
  void Clear_Deleted_Buffer() { FDeleted_Cells_data.Clear(); }
  int Cells_Count() const { return FCells_data.count(); }
  int Swap_Cells_Count() const { return FSwap_Cells_data.count(); }
  int Deleted_Cells_Count() const { return FDeleted_Cells_data.count(); }
  O_Cells_Data& Cells_data() { return FCells_data; }
  O_Cells_Data& Swap_Cells_data() { return FSwap_Cells_data; }
  O_Cells_Data& Deleted_Cells_data() { return FDeleted_Cells_data; }
  O_Cells_Data& Swap_Deleted_Cells_data() { return FSwap_Deleted_Cells_data; }

  // ---- Rows as a whole
  // Appends an empty cell: a counter's number, else the initial value
  // (or the dictionary's default), the format's decimals.
  virtual void Add_Empty_Cell();
  // Inserts an empty cell at row; a counter renumbers from there.
  virtual void Insert_Empty_Cell(int row);
  // Takes the row's cell out: to the deleted cells when Rec_Exist is "1",
  // else freed; the total and the counter follow; the swap row is cleared.
  virtual void Delete_Cell(int row, T_Logic Rec_Exist);
  // Row row + 1 (row + step) takes the row's values; row - 1 (row - step)
  // for the up moves; a target that does not exist receives nothing.
  void Shift_Cell_Down(int row) { Shift_Cell_Down_By_Step(row, 1); }
  void Shift_Cell_Down_By_Step(int row, int step);
  void Shift_Cell_Up(int row) { Shift_Cell_Up_By_Step(row, 1); }
  void Shift_Cell_Up_By_Step(int row, int step);
  // Rows Cells_Count - 1 down to 1 move down; rows 2 to Cells_Count move up.
  void Shift_Cells_Down();
  void Shift_Cells_Up();
  // Init_Cell for every row.
  void Init_Cells_Data();
  // Drops every cell of the four lists and the total.
  virtual void Init_Col_Data();
  // The row's cell takes the initial value, no change fired.
  virtual void Init_Cell(int row);
  // "1" when the row's text is empty by the format.
  virtual T_Logic Empty_Cell(int row);
  // "0" as soon as a row the grid counts as not empty has a non-empty cell.
  T_Logic Empty_Data() override;
  T_Logic Empty_Col() { return Empty_Data(); }
  void set_all_Cells_value(const std::string& text);
  TStringList asStringlist();

  // ---- Searches
  // The first row whose text equals the value's by the format; -1.
  int Get_Value_Refrence(const O_Value& value);
  int Get_Text_Index(const std::string& text);
  // 1 + the rows above whose text equals the row's exactly.
  int Text_Value_Order(int row);
  // The first other non-empty row with the same text by the format; -1.
  int Duplicate_Index_Value(int row);
  T_Logic Duplicate_value(int row) { return Duplicate_Index_Value(row) != -1 ? kLogicTrue : kLogicFalse; }

  // ---- Change tests
  T_Logic Is_Value_Changed(int row);
  T_Logic Is_Arabic_Value_Changed(int row);
  T_Logic Is_Latin_Value_Changed(int row);
  T_Logic Is_swap_Value_Changed(int row);
  T_Logic Is_Org_Value_Changed(int row);

  // ---- Totals
  virtual void Calc_Summed_Value();
  // Calc_Summed_Value, cut or padded to the decimals.
  virtual double Summed_Value();
  virtual double Summed_swap_Value();
  void Calc_Total();
  void add2Summed_Value(double n);
  void sub2Summed_Value(double n);
  void Clear_Summed_Value();
  void Do_Change_Total();
  // A counter column numbers rows row .. Cells_Count ("0001"...) and marks
  // them changed.
  void Adjust_Counter(int row);

  // ---- Field lists
  O_Fld* Get_Cell_value_From_Flds(int row, const O_Flds* flds, T_Language L);
  // Always 0 (header of the cpp: "S_PARAM" sub-parameters).
  int Fill_From_Flds(int row, const O_Flds* flds, int which = 0);

  // ---- Language and modes
  void SetLanguage(T_Language language) override;
  void SetData_Type(T_Data_Type type) override;

  // ---- Properties
  T_Control_Mode Start_Mode() const { return Ctrl_Org_Mode(); }
  void SetStart_Mode(T_Control_Mode mode);
  int Order() const { return F_Order; }
  void SetOrder(int order);
  int Org_Order() const { return F_Org_Order; }
  int Line_No() const { return F_Line_No; }
  void SetLine_No(int line);
  int Org_Line_No() const { return F_Org_Line_No; }
  int Tab_Order() const { return F_Tab_Order; }
  void Loaded() override;
  T_Logic Summed() const { return FSummed; }
  void SetSummed(T_Logic v);
  T_Logic Counter() const { return FCounter; }
  void SetCounter(T_Logic v) { FCounter = v; }
  T_Logic Multi_Dict() const { return FMulti_Dict; }
  void SetMulti_Dict(T_Logic v) { FMulti_Dict = v; }
  int Col_Width() const { return FCol_Width; }
  void SetCol_Width(int w);
  T_Logic Full_Displayed() const { return width() >= FCol_Width ? kLogicTrue : kLogicFalse; }
  T_Alignment Header_Alignment() const { return FHeader_Alignment; }
  void SetHeader_Alignment(T_Alignment a) { FHeader_Alignment = a; }
  T_Alignment Cell_Alignment() const { return FCell_Alignment; }
  void SetCell_Alignment(T_Alignment a) { FCell_Alignment = a; }
  T_Alignment Footer_Alignment() const { return FFooter_Alignment; }
  void SetFooter_Alignment(T_Alignment a) { FFooter_Alignment = a; }
  T_Logic Footer_Draw() const { return FFooter_Draw; }
  void SetFooter_Draw(T_Logic v) { FFooter_Draw = v; }
  T_Logic Header_Draw() const { return FHeader_Draw; }
  void SetHeader_Draw(T_Logic v) { FHeader_Draw = v; }
  T_Logic Head_3d() const { return FHead_3d; }
  void SetHead_3d(T_Logic v);
  T_Logic Cell_3d() const { return FCell_3d; }
  void SetCell_3d(T_Logic v);
  T_Logic Footer_3d() const { return FFooter_3d; }
  void SetFooter_3d(T_Logic v);
  T_Color Head_Color() const { return FHead_Color; }
  void SetHead_Color(T_Color c);
  T_Color Footer_Color() const { return FFooter_Color; }
  void SetFooter_Color(T_Color c);
  // Header and footer fonts: family and height ("MS Sans Serif", -11).
  const std::string& Head_Font_Name() const { return FHead_Font_Name; }
  int Head_Font_Height() const { return FHead_Font_Height; }
  void SetHead_Font(const std::string& name, int height);
  const std::string& Footer_Font_Name() const { return FFooter_Font_Name; }
  int Footer_Font_Height() const { return FFooter_Font_Height; }
  void SetFooter_Font(const std::string& name, int height);
  T_Sort_Order Sort_Order() const { return F_Sort_Order; }
  void SetSort_Order(T_Sort_Order v) { F_Sort_Order = v; }
  T_Logic Clear_Row_On_Change() const { return F_Clear_Row_On_Change; }
  void SetClear_Row_On_Change(T_Logic v) { F_Clear_Row_On_Change = v; }
  T_Logic Clear_Empty_Cell() const { return F_Clear_Empty_Cell; }
  void SetClear_Empty_Cell(T_Logic v) { F_Clear_Empty_Cell = v; }
  T_Logic No_Duplication() const { return F_No_Duplication; }
  void SetNo_Duplication(T_Logic v) { F_No_Duplication = v; }
  T_Logic Col_Is_Master() const { return F_Col_Is_Master; }
  void SetCol_Is_Master(T_Logic v) { F_Col_Is_Master = v; }
  T_Logic Col_Is_Focused() const { return F_Col_Is_Focused; }
  const std::string& Related_Control_Id() const { return FRelated_Control_Id; }
  void SetRelated_Control_Id(const std::string& id);
  const std::string& Actual_AFld_Name() const { return F_Actual_AFld_Name; }
  void SetActual_AFld_Name(const std::string& v) { F_Actual_AFld_Name = v; }
  const std::string& Actual_LFld_Name() const { return F_Actual_LFld_Name; }
  void SetActual_LFld_Name(const std::string& v) { F_Actual_LFld_Name = v; }
  const std::string& Master_Col_Id() const { return Master_Ctrl_ID(); }
  void SetMaster_Col_Id(const std::string& id) { SetMaster_Ctrl_ID(Upper_Text(id)); }
  O_Text& Footer_Caption() { return FFooter_Caption; }
  O_Text& Header_Caption() { return Caption(); }
  T_Logic Saved() const { return F_Saved2Disk ? kLogicTrue : kLogicFalse; }
  void SetSaved(T_Logic v) { SetSaved2Disk(v == kLogicTrue); }
  const std::string& Temp_Buffer() const { return F_Temp_Buffer; }
  void SetTemp_Buffer(const std::string& v) { F_Temp_Buffer = v; }
  bool Single() const { return F_Single_Value != kLogicFalse; }
  T_Logic Disable_Prefix() const { return F_Disable_Prefix; }
  // A combo column answers whether its list is dropped down.
  virtual bool List_Dropped() const { return false; }

  // ---- Events
  void SetOnCellChange(T_Column_Value_Event h) { F_Cell_Change_Event = std::move(h); }
  void SetOn_General_Event(T_Valid_Cell_Event h) { F_On_General_Event = std::move(h); }
  void SetOn_PreValid(T_Valid_Cell_Event h) { FOn_PreValid = std::move(h); }
  void SetOn_Valid(T_Valid_Cell_Event h) { FOn_Valid = std::move(h); }
  void SetOn_Display(T_Column_Display_Event h) { FOn_Display = std::move(h); }
  const T_Column_Display_Event& On_Display() const { return FOn_Display; }
  void SetInit_Event(T_OnInitCell h) { FInit_Event = std::move(h); }
  void SetOn_Change_Total(T_Number_Event h) { F_On_Change_Total = std::move(h); }
  void SetOnDblClick(T_Column_Value_Event h) { F_OnDblClick = std::move(h); }
  void SetAfter_Select_Search(T_Column_Value_Event h) { F_After_Select_Search = std::move(h); }
  void DoAfter_Select_Search(int row);
  T_Logic DoGeneral_Event(int row);
  // Steps 1 to 7 of the header for the row.
  void Cell_Value_Changed(int row);
  // OnCellChange, then the screen's calculated controls for the row.
  void Do_Cell_Change(int row);

  // ---- The edit control (grids/columns/column_edit.cpp)
  // The data control that edits the current cell: at most one, made by the
  // column kinds at run time, a child of the grid, lying over the current
  // cell while the column is focused and hidden otherwise. The column owns
  // it (it goes with the column).
  O_Control* Edit_Control() const { return F_Edit_Control; }
  // Takes a control made by a column kind; the column frees it.
  void Set_Edit_Control(O_Control* control);
  // Places the control over the current cell (collapsed unless the grid is
  // a table-bound grid, IS_GRID).
  virtual void Adjust_Edit_Control();
  // Focused, on a grid holding the focus: place, mode, value.
  virtual void Show_Edit_Control();
  virtual void Create_Edit_Control() {}
  // Links the control to the column: id, order, dictionary, parent,
  // language, size, change and double-click handlers, mode, tables, format.
  virtual void Setup_Edit_Control();
  void Edit_Control_Changed() { Copy_Value_From_Control2Cell(); }
  void Edit_Control_Value_Changed();
  void Init_Edit_Control();
  virtual void Fire_Button_Click() {}
  void Show_Fire_Button() { Fire_Button_Click(); }

  // ---- Focus
  // Run time, with an edit control, a tab stop whose current cell passes
  // PreValidate_Cell: shows the control over the cell and focuses it.
  void Set_Col_Focused();
  void Hide_Other_Columns_Controls();
  void Set_Col_Not_Focused();

  // ---- Copying between the control and the current cell
  virtual void Copy_Value_From_Control2Cell();
  virtual void Copy_Value_From_Cell2Control(int row);
  // Fires On_Display; the painter shows what it leaves in value.
  virtual void Do_Display_Data(int row, O_Value& value);

  // ---- Initial values
  void Init_Cell_Value(int row);
  void Init_row_Cell(int row);
  void Init_Current_Cell() { Init_Cell(Current_Cell()); }

  // ---- Tab stops and pre-validation
  T_Logic Is_Tab_Stop();
  T_Logic Is_Cell_Tab_Stop(int row);
  T_Logic Cell_Can_Be_Focused(int row);
  virtual T_Logic PreValidate_Cell(int row);
  T_Logic DoPreValidate() override { return PreValidate_Cell(Current_Cell()); }

  // ---- Validation (column_validation.cpp: its ten steps)
  virtual T_Logic Validate_Cell(int row);
  T_Logic force_Validate_Cell(int row);
  T_Logic Validate_all_Cells();
  T_Logic DoValidate() override { return Validate_Cell(Current_Cell()); }

  // ---- Double click
  virtual void do_DblClick(int row);
  void Edit_Control_DblClick();

  // ---- Modes
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void Force_Mode(T_Control_Mode mode) override;
  void Set_Edit_Control_Mode();

  // ---- Colours
  T_Color Get_Paint_Color(int row);
  T_Color Set_Forced_Paint_Color(int row, T_Color& colour);
  T_Color Cell_Color() const { return F_Cell_Color; }
  void SetCell_Color(T_Color c) { F_Cell_Color = c; }

  // ---- Normalised texts (rebuilt on demand, kept up to date per write)
  // The rows whose value in the column's language equals the row's by the
  // format, or by `Norm_Value_Text`; the row itself left out.
  std::vector<int> Rows_With_Same_Value(int row);
  std::vector<int> Rows_With_Same_Norm_Text(int row);

 protected:
  // Detaches the cell-change handling while it lives; nests.
  class No_Cell_Events {
   public:
    explicit No_Cell_Events(O_Column& c) : f_c(c) { ++f_c.f_detached; }
    ~No_Cell_Events() { --f_c.f_detached; }
    No_Cell_Events(const No_Cell_Events&) = delete;
    No_Cell_Events& operator=(const No_Cell_Events&) = delete;

   private:
    O_Column& f_c;
  };
  // The screen's OnCellChange handler (a kind may detach it for a while).
  T_Column_Value_Event& Cell_Change_Event() { return F_Cell_Change_Event; }
  // A new empty cell of the column's kind, its values bound to the change
  // handling.
  std::unique_ptr<O_Cell_Data> New_Cell();
  void Bind_Cell(O_Cell_Data& cell);
  O_Cell_Data* Cell(int row) const { return FCells_data.Get_Cell_Data(row - 1); }
  O_Value& Stand_By_Value();
  // The grid re-sorts its columns when it has a parent.
  void Resort();
  bool Is_Numeric() const { return F_Data_Type == IS_NUMBER; }
  T_Language First_Language() const;

 private:
  void Take_Off_Grid();
  // The text indexes follow the cells (made on first lookup).
  void Index_Added(const O_Cell_Data* cell) {
    if (f_same_value) f_same_value->Added(cell), f_same_norm->Added(cell);
  }
  void Index_Reset() {
    if (f_same_value) f_same_value->Reset(), f_same_norm->Reset();
  }
  void Make_Indexes();
  std::string Cell_Text_Of(const O_Cell_Data* cell) const;

  O_Text FFooter_Caption;
  O_Custom_Grid* FParent_Grid = nullptr;
  T_Logic F_Col_Is_Focused = kLogicFalse;
  int FCol_Width = 64;
  int F_Org_Order = 0;
  int F_Order = 0;
  int F_Tab_Order = 0;
  int F_Org_Line_No = 1;
  int F_Line_No = 1;
  T_Logic FSummed = kLogicFalse;
  T_Logic F_Col_Is_Master = ' ';
  O_Cells_Data FCells_data;
  O_Cells_Data FSwap_Cells_data;
  O_Cells_Data FDeleted_Cells_data;
  O_Cells_Data FSwap_Deleted_Cells_data;
  T_Column_Value_Event F_Cell_Change_Event;
  T_Valid_Cell_Event F_On_General_Event;
  T_Logic F_Clear_Row_On_Change = kLogicTrue;
  T_Logic F_Clear_Empty_Cell = kLogicTrue;
  std::string F_Actual_AFld_Name;
  std::string F_Actual_LFld_Name;
  std::string FRelated_Control_Id;
  T_Logic FHead_3d = kLogicTrue;
  T_Color FHead_Color = static_cast<T_Color>(0xFF00000F);
  std::string FHead_Font_Name = "MS Sans Serif";
  int FHead_Font_Height = -11;
  T_Logic FHeader_Draw = kLogicTrue;
  T_Alignment FHeader_Alignment = taLeftJustify;
  T_Logic FCell_3d = kLogicFalse;
  T_Alignment FCell_Alignment = taLeftJustify;
  T_Logic FFooter_Draw = kLogicFalse;
  T_Alignment FFooter_Alignment = taLeftJustify;
  T_Logic FFooter_3d = kLogicTrue;
  T_Color FFooter_Color = static_cast<T_Color>(0xFF00000F);
  std::string FFooter_Font_Name = "MS Sans Serif";
  int FFooter_Font_Height = -11;
  T_Sort_Order F_Sort_Order = soNone;
  T_Logic FCounter = kLogicFalse;
  T_Logic FMulti_Dict = kLogicFalse;
  T_Valid_Cell_Event FOn_PreValid;
  T_Valid_Cell_Event FOn_Valid;
  T_Column_Display_Event FOn_Display;
  T_OnInitCell FInit_Event;
  T_Number_Event F_On_Change_Total;
  T_Column_Value_Event F_OnDblClick;
  T_Column_Value_Event F_After_Select_Search;
  T_Logic F_No_Duplication = kLogicFalse;
  std::unique_ptr<O_Value> f_invalid_value;
  QPointer<O_Control> F_Edit_Control;
  T_Control_Event FOn_Change_Of_Edit_Control;
  T_Logic FOn_Change_Is_Assigned = kLogicFalse;
  T_Color F_Cell_Color = 0xFFFFFF;
  std::unique_ptr<Cell_Text_Index> f_same_value;
  std::unique_ptr<Cell_Text_Index> f_same_norm;
  double FSummed_Value = 0;
  // The total waits for its next reading after a cell change.
  bool f_total_due = false;
  int f_detached = 0;
};

}  // namespace vdo
