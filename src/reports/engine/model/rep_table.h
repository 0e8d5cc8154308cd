// The table band of a report: bound to one query (else an in-memory data
// table), it prints the query's rows through its columns (rep_columns.h)
// under a title row, with rule lines, a table footer of page totals and a
// report footer of report totals, breaking pages as its rows fill them.
//
// The table lays out in left-to-right coordinates; right-to-left output is
// the elements' mirroring (reports/engine/pages). Elements of a row are
// gathered first and go to the report's page together, or are freed
// together when the row is dropped: refused by an event, or holding a code
// the user may not see.
//
// Choices made here:
// - `Data_order_Row_No` starts at 0 with every run of the report and goes
//   on across the records of the report's query (the table prints once per
//   record).
// - Every table starts at the top it is given and breaks pages (the plain
//   table as the grouped one): before a row that with the footers would
//   pass the table bottom, the page's footer row prints, a new page begins
//   and the title row prints again.
// - Before its first row the table checks that a fresh page holds its
//   header, one row and its footers; when it does not, it notes
//   kErr_Report_Page_Too_Small with the sizes and prints no rows.
// - A column named on a field its query lacks prints empty cells, and
//   before the first row the table notes kErr_Report_Field_Not_In_Query
//   once per column; so does a `Master_Column_Id` or `Parent_Title_Item`
//   that names no column of the table (the column then prints as without
//   it).
// - The page-total footer of the table's last page prints unless the
//   table began on that page and has a report footer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/engine/model/rep_columns.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_group.h"
#include "reports/engine/pages/rows.h"

namespace vdo {

class O_Data_Table;
class O_Query;
class O_Rep_Label_Item;
class O_Rep_Row_Info;
class O_Line_Element;

// What a user-row event answers; only `rtpColumns` prints its row.
enum T_basic_rep_table_Print_type : std::uint8_t { rtpNone, rtpColumns, rtpRow };

// A notification without arguments.
using T_Table_Notify_Event = std::function<void()>;
using T_QueryEvent = std::function<void(O_Query* Query)>;
using T_QueryCheckEvent = std::function<void(O_Query* Q, T_Logic& Ok)>;
using T_Rep_Table_User_Print_Event =
    std::function<void(T_basic_rep_table_Print_type& Print_Status, O_Flds& APrinted_Flds, O_Flds& LPrinted_Flds)>;
using t_Flds_Event = std::function<void(O_Flds& Flds)>;

// Whether rows are left to print: the query's current row, else the data
// table's; neither gives none. Tables and groups without a scope event ask it.
T_Logic Rows_Left(const O_Query* query, const O_Data_Table* data_table);

class o_rep_table_abs : public O_BLOCK {
 public:
  explicit o_rep_table_abs(O_Rep_Control* parent = nullptr);
  ~o_rep_table_abs() override;

  // ---- Published
  T_Language_Mode Language_Mode = BILENGUAL;
  const t_font& Font() const { return *F_Font; }
  void SetFont(const t_font& font);
  const t_font& Header_Font() const { return *F_Header_Font; }
  // Takes the font as "MS Sans Serif", 10, bold.
  void SetHeader_Font(const t_font& font);
  const t_font& Footer_Font() const { return *F_Footer_Font; }
  // Takes the font as "MS Sans Serif", 8, regular.
  void SetFooter_Font(const t_font& font);
  T_Logic Ver_Lines() const { return F_Ver_Lines; }
  void SetVer_Lines(T_Logic value) { F_Ver_Lines = value; }
  T_Logic Hor_Lines() const { return F_Hor_Lines; }
  void SetHor_Lines(T_Logic value) { F_Hor_Lines = value; }
  // 2 while `Hor_Lines` is "1".
  int Col_Separator() const { return F_Hor_Lines == kLogicTrue ? 2 : F_Col_Separator; }
  void SetCol_Separator(int value) { F_Col_Separator = value; }
  virtual int Left_Margin() const { return F_Left_Margin; }
  void SetLeft_Margin(int value) { F_Left_Margin = value; }
  T_Logic Header_Draw = kLogicTrue;
  T_Logic Header_Has_Top_Line = kLogicTrue;
  T_Logic Header_Has_Under_Line = kLogicTrue;
  T_Logic Footer_Draw = kLogicFalse;
  T_Logic Group_Footer_Draw = kLogicFalse;
  T_Logic Rep_Footer_Draw = kLogicTrue;
  T_Logic disable_prefix = kLogicFalse;
  // The configuration's column-header height when positive.
  int Header_Height() const;
  void SetHeader_Height(int value) { F_Header_Height = value; }
  // The configuration's row height when positive (not while designing).
  virtual int Row_Height() const;
  virtual void SetRow_Height(int value) { F_Row_Height = value; }
  // The row height, unless a height of its own was given.
  int Footer_Height() const { return F_Footer_Height > 0 ? F_Footer_Height : Row_Height(); }
  void SetFooter_Height(int value) { F_Footer_Height = value; }
  T_Color Color = 0xFFFF00;  // aqua
  virtual T_Logic Draw_Rows_Count() const { return F_Draw_Rows_Count; }
  void SetDraw_Rows_Count(T_Logic value) { F_Draw_Rows_Count = value; }
  int max_rows = 0;
  T_Logic ignore_extra_where = kLogicFalse;
  T_Table_Notify_Event After_Print_Header, Before_Print_Footer, Before_Print_Rep_Footer, After_Print_Rep_Footer,
      After_Print_Table_Data;
  T_QueryEvent AfterOpenQuery, OnSkip;
  T_QueryCheckEvent OnPrintTable, OnScope, OnFilter;
  T_Logic_Event OnPrintHeader, OnPrintFooter;
  T_Logic_Event Before_Print_Row, after_prepare_Row;
  T_Table_Notify_Event After_Print_Row;
  T_Rep_Table_User_Print_Event User_Before_Print_Event, User_After_Print_Event;
  t_Flds_Event On_open_Query_Flds;

  // ---- Columns and labels
  int Column_Count() const { return static_cast<int>(F_Columns.size()); }
  O_Rep_Column* Get_Column(int Index) const { return F_Columns.at(static_cast<std::size_t>(Index)); }
  void Set_Column(int Index, O_Rep_Column* Col) { F_Columns.at(static_cast<std::size_t>(Index)) = Col; }
  const std::vector<O_Rep_Label_Item*>& Header_Labels() const { return F_Header_Labels; }
  // The first column whose id is Col_Id (trimmed, upper-cased); null.
  O_Rep_Column* Column(const std::string& Col_Id) const;
  // The current value in language L of that column; null for none.
  O_Value* Get_Col_Value(T_Language L, const std::string& Col_Id) const;
  // Makes the table the column's parent and lists it (see rep_table.cpp).
  virtual void Add_Column(O_Rep_Column* Col);
  // Takes the column out of the list and off the table; a column the
  // table owns is freed, any other stays its owner's.
  void remove_Column(O_Rep_Column* Col);
  void remove_Column_by_index(int index);
  // Hands the column to the table, which owns it from then on, and adds it.
  void Own_Column(std::unique_ptr<O_Rep_Column> Col);

  // ---- Run-time state
  int Max_Lines() const { return F_Max_Lines; }
  void SetMax_Lines(int value) { F_Max_Lines = value; }
  int Current_Top() const { return F_Current_Top; }
  int Row_No = 0;
  int Data_order_Row_No = 0;
  int Start_Row_No() const { return F_Start_Row_No; }
  T_Logic Is_Row_Printed = kLogicTrue;
  O_Rep_Column* Current_Column = nullptr;
  T_basic_Rep_Table_Row_Type Current_Printed_Row_Type = rtEmpty;
  // Set by the caller for the next row (not owned): its height and the
  // row the elements join.
  O_Rep_Row_Info* Current_Row_Info = nullptr;
  // The data row being printed: a field per column (component name, its
  // first-language value).
  O_Flds& Row_Data_AsFlds() { return *F_Row_Data_AsFlds; }
  // "0": no column adds to its totals.
  T_Logic row_add2total = kLogicTrue;
  std::string Descr_Col_Id;
  T_Logic Org_Hor_Lines = kLogicFalse, Org_Ver_Lines = kLogicFalse;
  // The next skip leaves the query where it is (set by callers that have
  // positioned it).
  bool Skip_Once = false;

  // ---- Lookups
  // The report of the table; null when on none.
  O_CustomReport* Report() const { return Parent_Report(); }
  // Arab: the first language; English: the second; else the report's.
  T_Language Language() const override;
  // A new field list of the current row of the query (else the data
  // table); null without either.
  std::unique_ptr<O_Flds> Current_Query_Flds() const;
  int Table_Data_Bottom();
  int Header_Space() const { return Header_Draw == kLogicTrue ? Header_Height() + 2 : 1; }
  int Footer_Space() const { return Footer_Draw == kLogicTrue ? Footer_Height() + 2 : 1; }

  // ---- The virtual operations
  virtual void Add_Hor_Line(int x, int width, O_Rep_Control* parent_item);
  virtual T_Logic Needs_New_Page();
  // "1" when the row of that type and height does not fit above the
  // table's data bottom with the footers it needs: the page was broken.
  virtual T_Logic Check_Page_Full(T_basic_Rep_Table_Row_Type row_type, int h);
  virtual void Print_User_Before_Rows();
  virtual void Print_User_After_Rows();
  virtual void Add_Data_Order_Row_No(int n) { Data_order_Row_No += n; }
  virtual void Set_Current_Top(int top);
  virtual void Print_Rows();
  virtual T_Logic Print_Row(T_basic_Rep_Table_Row_Type row_type, O_Rep_Control* group = nullptr);
  virtual T_Logic Can_Print_Table();
  virtual T_Logic Can_Print_Header();
  virtual T_Logic Can_Print_Footer();
  virtual void Skip_Row();
  virtual T_Logic Row_In_Scope();
  virtual T_Logic Row_Passes_Filter();
  virtual int Table_Top();
  virtual int Table_Bottom();
  virtual T_Logic Check_Cancel_Rep();
  // Prints the whole table from Start_Top, beginning pages as needed;
  // the last current top + 1 (Start_Top when it prints nothing).
  virtual int Print_Table(O_CustomReport& report, int Start_Top);
  virtual void DoAssign_Query_Flds();
  // A page break inside the table: the page's footer row, a rule, a new
  // page, the title row again.
  virtual void New_Page();
  virtual void Calculate_Ratio_Of_Columns() { F_Columns_Ratio = 1.0; }
  // The width its visible first-line columns span (a width given with
  // `SetTable_Width` stands instead).
  virtual int Table_Width() const;
  void SetTable_Width(int value) { F_Fixed_Width = value; }
  virtual int adjust_rep_width() { return 0; }
  virtual void Sort_Columns();
  // The report's left margin the columns are shifted by; 0 here.
  virtual int Report_Left_Margin() const { return 0; }
  virtual void Set_Row_Color(int Row, T_Color Row_Color);
  virtual void Set_Cell_Color(O_Rep_Column* Col, int Row, T_Color Row_Color);
  virtual void Create_Columns_From_Dict_Fields() {}
  virtual T_Logic has_active_group() const { return kLogicFalse; }
  T_Logic Has_Active_Group() const { return has_active_group(); }
  // "1": the page is filled with empty rows before its footer; "0" here.
  virtual T_Logic Footer_At_EndOfPage() const { return kLogicFalse; }

 protected:
  // The rows of the table between its header and its footers.
  virtual void Print_Table_Rows() { Print_Rows(); }
  // After a page break's footer: the next page and the top the table goes
  // on at.
  virtual void Begin_Next_Page();
  // After the columns are laid out for a print; nothing here.
  virtual void adjust_last_col_width() {}
  // The index of a group among the table's groups (a group footer's
  // level); -1 here.
  virtual int Group_Index(const O_Rep_Control*) const { return -1; }
  // Before a row's elements are made (after the page and cancel tests);
  // false drops the row.
  virtual bool Prepare_Row(T_basic_Rep_Table_Row_Type) { return true; }

 public:

  // ---- Layout
  virtual void Loaded();
  void Calc_Columns_left();
  void Fill_Header_Labels();
  double Get_Columns_Ratio() const { return F_Columns_Ratio; }
  void SetColumns_Ratio(double value) { F_Columns_Ratio = value; }
  void set_Columns_Visual_Order();
  // 1-based place among the visible columns; -1 for none.
  int Get_Column_Visual_Order(const std::string& Data_Name) const;
  int Get_Equivalent_Visual_Column_Order(const O_Element& Element) const;

  // ---- Rows and lines
  void Print_Columns_Data(O_Flds& AFlds, O_Flds& LFlds);
  void Add_Table_Line();
  void Add_Table_Line_Thik(int Thikness);
  void Print_Empty_Row() { Set_Current_Top(F_Current_Top + Row_Height()); }
  void Init_Columns();
  void Init_Report_Totals();
  void Init_Groups_Totals();
  void Init_Page_Totals();
  void Open_Query();
  void Close_Query();
  // The current row, the row being printed and the page's value items.
  void fill_query_flds(O_Flds& flds) const;

 protected:
  void Print_Header();
  void Print_Footer();
  void Print_Rep_Footer();
  // Empty rows down to the page's footer, `reserve` above it kept free.
  void Fill_Page(int reserve = 0);
  // The fresh-page check before the first row; false (noted) when a page
  // cannot hold the header, one row and the footers.
  bool Page_Holds_One_Row();
  // Notes the columns whose fields, master column or title the table lacks.
  void Check_Columns();
  // A line element of the table at the current top, moving it down.
  void Add_Line_Element(std::unique_ptr<O_Line_Element> line, O_Rep_Control* parent_item);
  int Column_Gap() const { return Col_Separator() + (F_Ver_Lines == kLogicTrue ? 1 : 0); }

  int F_Current_Top = 0;

 private:
  // Appends the user rows of an event.
  void Print_User_Rows(const T_Rep_Table_User_Print_Event& event);
  // Whether the element's code must not be shown: a secured code of its
  // dictionary, or one without the dictionary's site prefix.
  bool Is_Secured_Value(const O_Rep_Column& column, const O_Element& element) const;
  // The site-prefix check of the current data row; true when refused.
  bool Row_Has_Foreign_Prefix();
  // Column values of a data or user row.
  std::unique_ptr<O_Element> Column_Element(O_Rep_Column& column, T_basic_Rep_Table_Row_Type type, int top, int h,
                                            O_Flds* AFlds, O_Flds* LFlds, O_Rep_Control* group);

  std::vector<O_Rep_Column*> F_Columns;
  std::vector<O_Rep_Label_Item*> F_Header_Labels;
  std::vector<std::unique_ptr<O_Rep_Column>> F_Owned_Columns;
  std::unique_ptr<t_font> F_Font, F_Header_Font, F_Footer_Font;
  std::unique_ptr<O_Flds> F_Row_Data_AsFlds;
  // The caller's field lists of the user row being printed.
  O_Flds* F_User_AFlds = nullptr;
  O_Flds* F_User_LFlds = nullptr;
  T_Logic F_Ver_Lines = kLogicFalse, F_Hor_Lines = kLogicFalse, F_Draw_Rows_Count = kLogicFalse;
  int F_Col_Separator = 5, F_Left_Margin = 5, F_Header_Height = 15, F_Row_Height = 15, F_Footer_Height = 0;
  int F_Max_Lines = 1, F_Fixed_Width = 0, F_Start_Row_No = 0;
  double F_Columns_Ratio = 1.0;
  // The elements filed for each row number on the page F_Rows_Page, for
  // the row colours.
  std::map<int, std::vector<O_Element*>> F_Page_Rows;
  int F_Rows_Page = -1;
  bool F_Printing_New_Page = false;
  int F_Start_Page = -1;        // the page the table began on
  int F_Run_Serial = -1;        // the report's run Data_order_Row_No counts in
};

// The grouped table band: rows print under the headers of its groups
// (rep_group.h, ordered by `Group_Level`); when a group's break values
// change between two rows, the footers of that group and of every group
// inside it print with their group totals before the next headers.
//
// A page break started inside a page break is ignored, and a row taller
// than a page prints after one break without asking again, so no row
// loops.
class o_rep_table : public o_rep_table_abs {
 public:
  explicit o_rep_table(O_Rep_Control* parent = nullptr);
  ~o_rep_table() override;

  // ---- Published
  // "1": pending group headers print before every row that passes the
  // filter, even one `Before_Print_Row` then refuses.
  T_Logic Print_Empty_Groups = kLogicFalse;
  T_Logic Line_After_Group = kLogicTrue;
  T_Rep_Grp_Event On_Change_Group_Event;
  T_Logic In_New_Page = kLogicFalse;
  T_Logic Footer_At_EndOfPage() const override { return F_Footer_At_EndOfPage; }
  void SetFooter_At_EndOfPage(T_Logic value) { F_Footer_At_EndOfPage = value; }
  T_Logic fill_rep_width = kLogicFalse;

  // ---- Run-time state
  // "1": a page break adds a plain page and goes on at top 10.
  T_Logic Continues = kLogicFalse;

  // ---- Groups (ordered by `Group_Level`; the table does not own them)
  O_Rep_Group* Get_Group(int Index) const;
  int Group_Count() const { return static_cast<int>(F_Group_List.size()); }
  O_Rep_Group* Get_Group_By_Id(const std::string& Grp_Id) const;
  int Get_Group_Order_By_Id(const std::string& Grp_Id) const;
  int Get_Group_Order(const O_Rep_Group* Grp) const;
  void Push_Group(O_Rep_Group* Grp);
  // By `Group_Level`, a later group with a smaller level swapped forward.
  void Sort_Groups();
  T_Logic has_active_group() const override;
  // Called by the groups as they attach and leave.
  void Add_Group(O_Rep_Group* Grp);
  void Forget_Group(O_Rep_Group* Grp);

  // ---- Overrides
  // The table, then the report's page count of the table restarts.
  int Print_Table(O_CustomReport& report, int Start_Top) override;
  void Loaded() override;
  void Sort_Columns() override;
  T_Logic Draw_Rows_Count() const override;
  void Add_Data_Order_Row_No(int n) override;
  // The rows in scope; with `Print_Empty_Groups` the pending headers
  // print before every row that passes the filter. No `max_rows` here.
  void Print_Rows() override;
  void Skip_Row() override;
  // "0" when the output screen asks to cancel the run.
  T_Logic Check_Cancel_Rep() override;
  // "1" also when `In_New_Page` asks for a fresh page and the table is
  // below the table top.
  T_Logic Needs_New_Page() override;
  // Columns span the report width less 10, shrinking or stretching.
  void Calculate_Ratio_Of_Columns() override;
  // A report narrower than the table and the screen widens to the table.
  int adjust_rep_width() override;
  // With `fill_rep_width`, the last visible first-line column takes the
  // width the table lacks of the report's.
  void adjust_last_col_width() override;
  // The report's left margin (0 while designing).
  int Report_Left_Margin() const override;

  // ---- Printing
  // The group at level i: its own query's values each with the levels
  // inside it (or the rows), else the levels inside it once.
  void Print_Group_Level(int i);
  // The headers of the stacked groups, outermost first.
  void Print_Pending_Group_Headers();
  void Print_Group_Header(O_Rep_Group& G);
  // The footers of the groups from the last level down to level i whose
  // headers printed.
  void Print_Groups_Footers(int i);
  // The group's totals row (or a rule), its totals restarted.
  void Print_Group_Footer(O_Rep_Group& G);
  // The group-footer rule of each named column (";"-separated ids).
  void Print_Columns_Lines(const std::string& Col_Names, O_Rep_Group* Grp);

 protected:
  void Print_Table_Rows() override;
  int Group_Index(const O_Rep_Control* group) const override {
    return Get_Group_Order(dynamic_cast<const O_Rep_Group*>(group));
  }
  bool Prepare_Row(T_basic_Rep_Table_Row_Type row_type) override;
  void Begin_Next_Page() override;

 private:
  std::vector<O_Rep_Group*> F_Group_List;
  std::vector<O_Rep_Group*> F_Group_Stack;
  T_Logic F_Footer_At_EndOfPage = kLogicFalse;
};

// A table band over an in-memory list; 500 by 500 when made.
class o_rep_table_data_list : public o_rep_table_abs {
 public:
  explicit o_rep_table_data_list(O_Rep_Control* parent = nullptr);
};

// Adds a summed number column per column of the data table after its
// first three; the number of columns added.
int Add_Sum_Columns_From_Data_Table(o_rep_table_abs& Table, const O_Data_Table& Data_Table,
                                    const std::string& Dict_Id);

}  // namespace vdo
