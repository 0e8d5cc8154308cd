// `O_Query_Search_Grid`: the result grid of a search screen. It never
// saves. It builds one SELECT from the parts its screen sets (or runs a
// complete SELECT it is given), adds the opening control's conditions, the
// user's site condition and the chosen order, opens it once, read on
// demand, and shows a window of `Height_In_Rows` rows over the open result:
// moving past the window reads the neighbouring records through their row
// locations and shifts the rows; the SQL is never paged, and only End reads
// the whole result.
//
// The window:
//   row 1 holds the record at `Start_Record_Location`, the last filled row
//   (`Last_Visible_Record`) the one at `Last_Record_Location`; every row's
//   state keeps its record's location. Records the user may not see (a
//   code of a secured dictionary) are skipped by every fetch.
//   Load_Data --> Move_Top: the first window (empty result: no rows filled);
//   Move_Down on the last row --> one record read after it, rows shift up;
//   Move_Up on row 1 --> one record read before it, rows shift down;
//   Move_PgDn / Move_PgUp --> up to a window of records, rows shift;
//   Move_Bottom --> the last record, the window filled from the end;
//   Load_Data again (order, filter) --> marks and locations dropped.
//
// Marks: `Selected_List` holds a location with the fields of every marked
// record, in marking order; the screen returns them.
//
// What the grid asks of its screen (whether it sits on one, the opening
// control and its screen's fields, the search edit, the search boxes,
// choosing) goes through `O_Search_Grid_Host`, which the search screen of
// the forms implements; the controls open that screen through their
// search-screen interface (controls/services/search_screen.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/services/search_screen.h"
#include "core/lines.h"
#include "core/row_state.h"
#include "data/query.h"
#include "grids/grid/custom_grid.h"
#include "grids/search/user_cols.h"

namespace vdo {

class O_CustomControl;

// The search screen as its grid sees it.
class O_Search_Grid_Host {
 public:
  virtual ~O_Search_Grid_Host() = default;
  // The control or column that opened the screen; null for a free search.
  virtual O_CustomControl* Search_Parent_Control() const = 0;
  // The fields of every control of the opening control's screen, in the
  // language; null when it has no screen.
  virtual std::unique_ptr<O_Flds> Parent_Form_Flds(T_Language language) = 0;
  // The search edit takes the dictionary of the ordering column.
  virtual void set_search_edit_dict(const std::string& dict_id) = 0;
  // The per-column search boxes follow the grid.
  virtual void adjust_Search_grid_ctrls() = 0;
  // Returns the marked records (or the current one) and closes.
  virtual void Choose_Element() = 0;
};

// Supplies the query's field values before it opens.
using T_Query_Flds_Event = std::function<void(O_Query& query, O_Flds& flds)>;

// What decides the site condition and how it is written.
struct T_Site_Condition {
  // The session's site prefix; no condition when empty.
  std::string site;
  // The alias the SQL already gave "&S_USER_TBL"; empty when the grid adds
  // the table as USR_TBL.
  std::string user_alias;
};
// The condition that keeps a search to records entered by users of the
// site: " A.USER_ID = USR_TBL.USER_ID And USR_TBL.OBJ_TYPE = "U" And
// USR_TBL.SITE_ID = " + the site as one literal; with the table's own
// alias T: " A.USER_ID = T.USER_ID And T.SITE_ID = " + the literal.
std::string Site_Condition_Line(const T_Site_Condition& site);

class O_Query_Search_Grid : public O_Custom_Grid {
 public:
  explicit O_Query_Search_Grid(QWidget* parent = nullptr);
  ~O_Query_Search_Grid() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_SEARCH_GRID; }
  bool Space_Marks_Row() const override { return true; }

  // ---- The SQL parts
  TStringList& SQL_Main() { return F_SQL_Main; }
  TStringList& SQL_Join() { return F_SQL_Join; }
  TStringList& SQL_Main_Extra() { return F_SQL_Main_Extra; }
  TStringList& SQL_Where() { return F_SQL_Where; }
  TStringList& SQL_Where_Extra() { return F_SQL_Where_Extra; }
  // The screen's filter conditions for the next load, and the values their
  // parameters (":" names) take.
  TStringList& Extra_Obj_SQL() { return F_Extra_Obj_SQL; }
  O_Query_Params& Extra_Obj_Params() { return F_Extra_Obj_Params; }
  const std::string& SQL_Order() const { return F_SQL_Order; }
  void SetSQL_Order(const std::string& v) { F_SQL_Order = v; }
  T_Logic Build_SQL() const { return F_Build_SQL; }
  void SetBuild_SQL(T_Logic v) { F_Build_SQL = v; }
  T_Logic Freez_Choice() const { return F_Freez_Choice; }
  void SetFreez_Choice(T_Logic v) { F_Freez_Choice = v; }
  T_Logic Ascending() const { return F_Ascending; }
  const std::string& Retrieve_Ctrls() const { return f_Retrieve_Ctrls; }
  void SetRetrieve_Ctrls(const std::string& v) { f_Retrieve_Ctrls = v; }
  O_Flds& Control_Filter_Flds() { return F_Control_Filter_Flds; }
  void SetControl_Filter_Event(T_Flds_Logic_Event h) { F_Control_Filter_Event = std::move(h); }
  void SetControl_Sql_Event(T_Control_SQL_Event h) { F_Control_Sql_Event = std::move(h); }
  void SetOnAssign_Query_Flds(T_Query_Flds_Event h) { F_OnAssign_Query_Flds = std::move(h); }
  O_Search_User_Col_List& User_Col_List() { return F_User_Col_List; }
  O_Query& Query() { return F_Query; }

  // ---- Columns
  O_Column* Search_Col() const { return F_Search_Col; }
  // At run time, a change tells the screen's search edit the column's
  // dictionary.
  void SetSearch_Col(O_Column* column);
  // The key column: the one with id `Row_Key_Col_Id`; null.
  O_Column* Row_Key_Col() const;
  // Every other column gets No_Duplication "1".
  void set_column_max_in_search(O_Column* key_column);
  // With a master table the columns reload from their dictionaries.
  virtual void Set_Columns_Table_Info();
  // A column whose field no table of the statement holds (it stays empty):
  // choosing it orders nothing and no filter is built on it, since either
  // would make the database refuse the statement.
  void Set_Column_Not_Searched(const std::string& col_id);
  bool Column_Not_Searched(const O_Column* column) const;

  // ---- The SQL and the result
  // Builds the query's SQL and fields (only on a search screen).
  void Prepare();
  // Drops locations and marks, closes, prepares, adds the screen's filter
  // lines, opens (read on demand) and shows the first window: Move_Top's
  // answer. When the database refuses a filter or an order after a load
  // that ran, its number is shown and the filter and order of that load
  // come back, so the grid keeps its rows.
  virtual T_Logic Load_Data();
  virtual int close_data();
  // "1" when the result holds no record.
  T_Logic Result_Empty() const;
  // The query's current record holds a code the user may not see.
  bool Current_Record_Secured();

  // ---- The window
  virtual T_Logic Go_First_Record();
  virtual T_Logic Go_Last_Record();
  // The next (previous) record the user may see from the current one: "1"
  // when the position moved past the window's boundary.
  virtual T_Logic Fetch_Record(bool backward);
  void Fill_Window_From_Start();
  void Fill_Window_From_End();
  int Last_Visible_Record() const { return F_Last_Visible_Record; }
  const O_Rec_Location& Start_Record_Location() const { return F_Start_Record_Location; }
  const O_Rec_Location& Last_Record_Location() const { return F_Last_Record_Location; }
  // Resizes the window to n rows (Algorithm of the screen's height).
  void Extend_Grid_From_Bottom(int n);

  T_Logic Move_Down() override;
  T_Logic Move_Up() override;
  T_Logic Move_PgDn() override;
  T_Logic Move_PgUp() override;
  T_Logic Move_Top() override;
  T_Logic Move_Bottom() override;
  void Move_Home() override { Move_Top(); }
  void Move_End() override { Move_Bottom(); }
  void Go_To_Location(int col, int row) override;
  T_Logic Do_Key_Action(T_Key_Action action, bool skip) override;
  void Clear_Rows_Info() override;
  void Adjust_Grid() override;

  // ---- Marks
  // The index of the row's record in Selected_List; -1.
  int Is_Row_Marked(int row) override;
  // Toggles the row's mark.
  void Mark_Row(int row) override;
  void unMark_Row(int row) override { Mark_Row(row); }
  // Marks or unmarks the current row, then Move_Down.
  void Mark_Current_Row();
  int Selected_Count() const { return static_cast<int>(F_Selected_List.size()); }
  O_Rec_Location* Selected(int i) const;
  void Clear_Marks() { F_Selected_List.clear(); }

  // ---- Ordering and typing
  // The column orders the result (again: descending, then ascending);
  // nothing with Freez_Choice "1".
  void Choose_Column(O_Column* column);
  // The window starts at the first record whose field of the column starts
  // with the text. "1".
  T_Logic Move2Search_Flds(O_Column* column, const std::string& text);

  // ---- The user's columns
  void Add_User_Columns();

  // The search screen holding the grid; null.
  O_Search_Grid_Host* Search_Screen() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The select lines (Prepare's steps 4 and 5).
  TStringList Build_Lines(bool site);
  bool Site_Applies();
  void Free_Locations();
  // Fills the row from the query's current record and keeps its location.
  void Fill_Row_From_Record(int row);
  // Moves to the location when valid, then Fetch_Record.
  T_Logic Fetch_From(const O_Rec_Location& location, bool backward);
  void Shift_Rows_Up(int n);
  void Shift_Rows_Down(int n);
  void Blank_Row(int row);
  void Boundaries_From_Rows();
  bool Grouped_Sql() const;

  int F_Last_Visible_Record = 0;
  O_Rec_Location F_Start_Record_Location;
  O_Rec_Location F_Last_Record_Location;
  TStringList F_SQL_Where;
  TStringList F_SQL_Where_Extra;
  O_Flds F_Control_Filter_Flds;
  T_Flds_Logic_Event F_Control_Filter_Event;
  T_Control_SQL_Event F_Control_Sql_Event;
  std::vector<std::unique_ptr<O_Rec_Location>> F_Selected_List;
  O_Query F_Query;
  T_Query_Flds_Event F_OnAssign_Query_Flds;
  O_Column* F_Search_Col = nullptr;
  TStringList F_SQL_Main;
  TStringList F_SQL_Join;
  TStringList F_SQL_Main_Extra;
  std::string F_SQL_Order;
  T_Logic F_Ascending = kLogicTrue;
  TStringList F_Extra_Obj_SQL;
  O_Query_Params F_Extra_Obj_Params;
  T_Logic F_Build_SQL = kLogicTrue;
  T_Logic F_Freez_Choice = kLogicFalse;
  O_Search_User_Col_List F_User_Col_List;
  std::string f_Retrieve_Ctrls;
  std::vector<std::string> f_not_searched;
  // The filter and order of the last load the database ran.
  struct Loaded_State {
    TStringList extra_sql;
    O_Query_Params extra_params;
    std::string order;
    T_Logic ascending = kLogicTrue;
    O_Column* search_col = nullptr;
  };
  std::unique_ptr<Loaded_State> f_loaded;
  bool f_restoring = false;
};

}  // namespace vdo
