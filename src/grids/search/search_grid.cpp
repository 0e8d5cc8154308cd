// The search grid (see search_grid.h): its SQL, the window over the open
// result, marks, ordering, typing and the user's columns.
#include "grids/search/search_grid.h"

#include <QMouseEvent>
#include <algorithm>

#include "controls/base/form_base.h"
#include "controls/services/screen.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/sql_edit.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "grids/columns/column.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {
// Runs a search statement and shows its result as a sliding window of rows. Prepare joins the SQL
// parts into lines and gives the query its field values; Load_Data opens the query, and Move_Top
// fills the first window. From then on one query cursor is shared by scrolling, marking and
// searching, so a method that reads records first places it from a saved location. Each filled row
// keeps the location of its record, and the two boundary locations repeat those of the first and
// last filled rows. Choosing another order or filter means a new Load_Data, which drops the marks
// and every location.
constexpr const char* kUser_Table = "S_USER_TBL";
// The rows a search opens with: a few screens of the grid, read at once
// even where the engine would read the whole statement first; scrolling
// past them reads the rest.
constexpr int kFirst_Page_Rows = 200;
}  // namespace

std::string Site_Condition_Line(const T_Site_Condition& site) {
  // The line carries no leading WHERE or AND; the caller supplies it. The OBJ_TYPE test goes in
  // just with the USR_TBL form. A statement that brought its own alias gets the user and site
  // tests alone.
  if (site.user_alias.empty())
    return " A.USER_ID = USR_TBL.USER_ID And USR_TBL.OBJ_TYPE = \"U\" And USR_TBL.SITE_ID = " +
           Sql_Literal(site.site);
  const std::string p = site.user_alias + ".";
  return " A.USER_ID = " + p + "USER_ID And " + p + "SITE_ID = " + Sql_Literal(site.site);
}

O_Query_Search_Grid::O_Query_Search_Grid(QWidget* parent) : O_Custom_Grid(parent) {
  Init_Ctrl_Type();
  FHit_Top = kLogicTrue;
  FHit_Bottom = kLogicTrue;
  SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  SetID("QUERY_SEARCH_GRID");
  setObjectName("QUERY_SEARCH_GRID");
  SetEditable(kLogicFalse);
}

O_Query_Search_Grid::~O_Query_Search_Grid() {
  // Locations go first, while the query is still open, in the same order as Load_Data.
  Free_Locations();
  F_Query.Close();
}

O_Search_Grid_Host* O_Query_Search_Grid::Search_Screen() const {
  // The host is looked up through the Qt parents at each call instead of being stored, so a change
  // of parent is picked up. The nearest host wins. The interface is not a QObject, hence the
  // dynamic_cast.
  for (QObject* up = parent(); up != nullptr; up = up->parent())
    if (auto* screen = dynamic_cast<O_Search_Grid_Host*>(up)) return screen;
  return nullptr;
}

// ---- Columns ----------------------------------------------------------------------------

void O_Query_Search_Grid::SetSearch_Col(O_Column* column) {
  // Setting the same column again returns early and leaves the host's search edit alone. A null
  // column clears the choice without telling the host.
  if (column == F_Search_Col) return;
  F_Search_Col = column;
  if (column != nullptr)
    if (O_Search_Grid_Host* screen = Search_Screen()) screen->set_search_edit_dict(column->GetDict_ID());
  update();
}

O_Column* O_Query_Search_Grid::Row_Key_Col() const {
  return F_Row_Key_Col_Id.empty() ? nullptr : get_column_by_id(F_Row_Key_Col_Id);
}

void O_Query_Search_Grid::set_column_max_in_search(O_Column* key_column) {
  // A null key column sets the flag on every column. The key column's own flag is left as it was.
  for (O_Column* column : FCols)
    if (column != key_column) column->SetNo_Duplication(kLogicTrue);
}

void O_Query_Search_Grid::Set_Columns_Table_Info() {
  O_Table_Info* master = GetMaster_Table_Info();
  if (master == nullptr) return;
  // Binding forgets a master table the grid was given: it is kept.
  Load_From_Dict();
  SetMaster_Table_Info(master);
}

void O_Query_Search_Grid::Set_Column_Not_Searched(const std::string& col_id) {
  // Ids are kept trimmed and in upper case, and Column_Not_Searched treats the column's id the
  // same way, so " name" and "NAME" are one entry. A repeated id is not added twice.
  const std::string id = Trim_Upper_Text(col_id);
  if (std::find(f_not_searched.begin(), f_not_searched.end(), id) == f_not_searched.end())
    f_not_searched.push_back(id);
}

bool O_Query_Search_Grid::Column_Not_Searched(const O_Column* column) const {
  return column != nullptr && std::find(f_not_searched.begin(), f_not_searched.end(),
                                        Trim_Upper_Text(column->ID())) != f_not_searched.end();
}

// ---- The SQL ------------------------------------------------------------------------------

bool O_Query_Search_Grid::Site_Applies() {
  const std::string session = session_id();
  // Each early return turns the site condition off for the whole statement: the session's site
  // field setting, an empty site prefix, a search with no opening control, or a control that
  // disables the prefix.
  if (GetAdd_Site_Field(session) != kLogicFalse) return false;
  if (Get_Session_Site_Id_Prefix(session).empty()) return false;
  O_Search_Grid_Host* screen = Search_Screen();
  O_CustomControl* parent = screen != nullptr ? screen->Search_Parent_Control() : nullptr;
  if (parent == nullptr || parent->F_Disable_Prefix == kLogicTrue) return false;
  // When the opening control has a dictionary, it decides alone and the master table's is not
  // consulted. Otherwise the master table's dictionary decides, and a missing master, an empty
  // dictionary id or an id that finds nothing counts as yes.
  if (O_Dict* dict = parent->GetDictionary()) return dict->Use_System_Prefix == kLogicTrue;
  O_Table_Info* master = GetMaster_Table_Info();
  if (master == nullptr || master->Dict_Id().empty()) return true;
  O_Dict* dict = Get_Dict_By_Id(session, master->Dict_Id());
  return dict == nullptr || dict->Use_System_Prefix == kLogicTrue;
}

bool O_Query_Search_Grid::Grouped_Sql() const {
  if (F_Build_SQL == kLogicTrue) return false;
  // The search goes line by line in upper case, so "group by" is found when both words stand on
  // one line with a single space between them. Choose_Column uses the answer to leave table
  // letters out of the order.
  for (const std::string& line : F_SQL_Main)
    if (Upper_Text(line).find("GROUP BY") != std::string::npos) return true;
  return false;
}

TStringList O_Query_Search_Grid::Build_Lines(bool site) {
  const std::string site_id = site ? Get_Session_Site_Id_Prefix(session_id()) : std::string();
  O_Search_Grid_Host* screen = Search_Screen();
  O_CustomControl* parent = screen != nullptr ? screen->Search_Parent_Control() : nullptr;
  TStringList lines;
  // With F_Build_SQL off and a main text present, that text is a complete SELECT: conditions,
  // order and site are worked into it and the assembly further down is skipped.
  if (F_Build_SQL != kLogicTrue && !F_SQL_Main.empty()) {
    lines = F_SQL_Main;
    if (!F_SQL_Where.empty()) Add_Conds2Union_Sql(lines, F_SQL_Where);
    // The handler is given an empty list, so the statement becomes what it writes. The order and
    // the site condition are then added to its lines.
    if (parent != nullptr && F_Control_Sql_Event) {
      lines.clear();
      F_Control_Sql_Event(parent, lines);
    }
    if (!F_SQL_Order.empty()) lines.push_back("ORDER BY " + Upper_Text(F_SQL_Order));
    if (site) {
      int index = -1;
      std::string alias;
      // A result of 1 means the statement already names the user table, and its alias is used.
      // Otherwise the table is added as USR_TBL, and the alias is cleared so that
      // Site_Condition_Line picks its USR_TBL form.
      if (Find_Sql_Table_Alias(lines, kUser_Table, index, alias) != 1) {
        Add_Table2From_Sql(lines, std::string("&") + kUser_Table + " USR_TBL");
        alias.clear();
      }
      Add_Conds2Union_Sql(lines, {Site_Condition_Line({site_id, alias})});
    }
    return lines;
  }
  // The select list.
  if (F_SQL_Main.empty()) {
    // Both language fields of a column are read, one time when they are equal. Columns with the
    // names (NAME_A, NAME_L), (CODE, CODE) and (empty, QTY) give "Select
    // A.S_SERIAL,A.NAME_A,A.NAME_L,A.CODE,A.QTY". A column with neither name adds nothing.
    std::string text = "A.S_SERIAL";
    for (O_Column* column : FCols) {
      const std::string arab = Trim_Upper_Text(column->GetFld_Name_Arab());
      const std::string latin = Trim_Upper_Text(column->GetFld_Name_Latin());
      if (!arab.empty()) {
        text += ",A." + arab;
        if (!latin.empty() && latin != arab) text += ",A." + latin;
      } else if (!latin.empty()) {
        text += ",A." + latin;
      }
    }
    lines.push_back("Select " + text);
  } else {
    // Here F_SQL_Main is a select list, not a whole statement: the serial is appended with a
    // leading comma and the From lines follow it, so the list must end where another field can be
    // added.
    lines = F_SQL_Main;
    lines.push_back(",A.S_SERIAL");
  }
  // The tables.
  std::string user_alias;
  bool has_user_table = false;
  {
    int index = -1;
    has_user_table = Find_Sql_Table_Alias(lines, kUser_Table, index, user_alias) == 1;
  }
  if (O_Table_Info* master = GetMaster_Table_Info()) {
    lines.push_back("From");
    lines.push_back("&" + master->Name() + " A");
    F_Query.SetSite_Alias("A.");
    if (site && !has_user_table) lines.push_back(std::string(",&") + kUser_Table + " USR_TBL");
  }
  // A joined table gets its letter from its position in F_SQL_Join, so conditions written with
  // these letters depend on the order of that list.
  for (std::size_t i = 0; i < F_SQL_Join.size(); ++i)
    lines.push_back(", &" + F_SQL_Join[i] + " " + Letter_Of_Index(static_cast<int>(i) + 1));
  lines.insert(lines.end(), F_SQL_Main_Extra.begin(), F_SQL_Main_Extra.end());
  // The conditions.
  if (!F_SQL_Where.empty() || !F_SQL_Where_Extra.empty() || site) lines.push_back("WHERE");
  // The two condition lists go in as written, without brackets, and AND is put between the lists,
  // not between the lines of one list. Extra {"A.X = 1"} with where {"A.Y = 2", "And A.Z = 3"}
  // gives A.X = 1 AND A.Y = 2 And A.Z = 3, then AND and the site line when that applies.
  lines.insert(lines.end(), F_SQL_Where_Extra.begin(), F_SQL_Where_Extra.end());
  if (!F_SQL_Where_Extra.empty() && !F_SQL_Where.empty()) lines.push_back("AND");
  lines.insert(lines.end(), F_SQL_Where.begin(), F_SQL_Where.end());
  if (site) {
    if (!F_SQL_Where.empty() || !F_SQL_Where_Extra.empty()) lines.push_back("AND");
    lines.push_back(Site_Condition_Line({site_id, has_user_table ? user_alias : std::string()}));
  }
  // The order.
  if (!F_SQL_Order.empty()) {
    // A dot anywhere in the order means it already carries its letters. "name desc" becomes "ORDER
    // BY A.NAME DESC", while "b.name" becomes "ORDER BY B.NAME".
    const std::string order = Upper_Text(F_SQL_Order);
    lines.push_back(order.find('.') != std::string::npos ? "ORDER BY " + order : "ORDER BY A." + order);
  } else if (O_Column* first = get_column(0)) {
    lines.push_back("ORDER BY A." + Trim_Upper_Text(first->GetFld_Name()));
  }
  return lines;
}

void O_Query_Search_Grid::Prepare() {
  O_Search_Grid_Host* screen = Search_Screen();
  // Off a search screen nothing is prepared, and the query keeps the SQL it had.
  if (screen == nullptr) return;
  // The user's columns must exist before Build_Lines runs, because the select list is made from
  // the grid's columns.
  Add_User_Columns();
  O_CustomControl* parent = screen->Search_Parent_Control();
  if (parent != nullptr)
    if (O_Column* key = Row_Key_Col()) {
      // The key column takes the opening control's dictionary at every load, so it follows
      // whichever control opened the screen.
      key->SetDict_ID(parent->GetDict_ID());
      key->Load_From_Dict();
    }
  F_Query.SetSQL(Build_Lines(Site_Applies()));
  // The filter fields go in first. A handler, if set, then works on the query's own fields; with
  // no handler and no filter fields, the values come from the opening control's form.
  F_Query.SetQuery_Flds(F_Control_Filter_Flds);
  if (F_OnAssign_Query_Flds) {
    F_OnAssign_Query_Flds(F_Query, F_Query.Query_Flds());
  } else if (F_Control_Filter_Flds.count() == 0 && parent != nullptr) {
    if (std::unique_ptr<O_Flds> flds = screen->Parent_Form_Flds(GetLanguage())) F_Query.SetQuery_Flds(*flds);
  }
}

// ---- Loading --------------------------------------------------------------------------------

void O_Query_Search_Grid::Free_Locations() {
  // Marks are dropped here along with the locations, so Clear_Rows_Info clears them too.
  F_Start_Record_Location.init();
  F_Last_Record_Location.init();
  for (int row = 1; row <= Row_Info_Count(); ++row)
    if (O_Row_Info* info = Get_Row_Info(row)) info->Location().init();
  F_Selected_List.clear();
}

void O_Query_Search_Grid::Clear_Rows_Info() {
  // The row states are still needed to reset their locations, so this runs before the base class
  // clears them.
  Free_Locations();
  O_Custom_Grid::Clear_Rows_Info();
}

T_Logic O_Query_Search_Grid::Load_Data() {
  Free_Locations();
  F_Query.Close();
  Prepare();
  // The screen's filter is handed over after Prepare and before the open, apart from the lines
  // Build_Lines made.
  F_Query.Obj_Where() = F_Extra_Obj_SQL;
  F_Query.SetParams(F_Extra_Obj_Params);
  F_Query.set_read_on_demand(true);
  F_Query.set_first_page_rows(kFirst_Page_Rows);
  // After a refused statement the last filter, order and search column that ran are put back and
  // loaded again. f_restoring stops the nested call from entering this branch a second time if
  // that load is refused as well. With no earlier successful load there is nothing to go back to,
  // and Move_Top empties the grid.
  if (const int rc = F_Query.Open_Query(session_id()); rc != 0 && f_loaded != nullptr && !f_restoring) {
    Show_Error_No(GetLanguage(), rc);
    F_Extra_Obj_SQL = f_loaded->extra_sql;
    F_Extra_Obj_Params = f_loaded->extra_params;
    F_SQL_Order = f_loaded->order;
    F_Ascending = f_loaded->ascending;
    F_Search_Col = f_loaded->search_col;
    f_restoring = true;
    const T_Logic answer = Load_Data();
    f_restoring = false;
    return answer;
  }
  if (F_Query.Active()) {
    // The state is recorded after the query has opened, so f_loaded never holds a filter or order
    // that was refused.
    if (f_loaded == nullptr) f_loaded = std::make_unique<Loaded_State>();
    *f_loaded = Loaded_State{F_Extra_Obj_SQL, F_Extra_Obj_Params, F_SQL_Order, F_Ascending, F_Search_Col};
  }
  F_Last_Visible_Record = 0;
  const T_Logic answer = Move_Top();
  update();
  return answer;
}

int O_Query_Search_Grid::close_data() {
  F_Query.Force_Close_Query();
  return 0;
}

T_Logic O_Query_Search_Grid::Result_Empty() const {
  // A closed query counts as empty, so callers of this test need no separate check that the query
  // is active.
  return !F_Query.Active() || F_Query.IsEmpty() ? kLogicTrue : kLogicFalse;
}

bool O_Query_Search_Grid::Current_Record_Secured() {
  if (!F_Query.Active()) return false;
  std::unique_ptr<O_Flds> flds = F_Query.Get_Current_Flds();
  return Check_Secured_Codes(1, flds.get()) == kErr_Code_Secured;
}

// ---- The window ------------------------------------------------------------------------------

T_Logic O_Query_Search_Grid::Fetch_Record(bool backward) {
  if (!F_Query.Active()) return kLogicFalse;
  // The starting position is kept to tell a real move from a cursor that stayed where it was.
  O_Rec_Location before;
  F_Query.assign_Bookmark(before, kLogicFalse);
  // Secured records are stepped over until a visible one or an end is reached. A failed fetch may
  // leave the cursor on a skipped record, with the boundary unchanged, so callers go back to a
  // saved location before they read again.
  do {
    if (backward ? F_Query.Bof() : F_Query.Eof()) return kLogicFalse;
    if ((backward ? F_Query.Prior() : F_Query.Next()) != 0) return kLogicFalse;
    if (backward ? F_Query.Bof() : F_Query.Eof()) {
      // The cursor stayed on the first (last) row: nothing new was reached.
      O_Rec_Location now;
      F_Query.assign_Bookmark(now, kLogicFalse);
      // Reaching the end flag is not yet a failure: if the cursor stands on a different record
      // that the user may see, that record is accepted and the loop ends.
      if (F_Query.compareBookmarks(now, before) || Current_Record_Secured()) return kLogicFalse;
      break;
    }
  } while (Current_Record_Secured());
  // A successful fetch moves just the boundary on its own side. Once rows have shifted the
  // opposite one is out of date too, which is why the window methods finish with
  // Boundaries_From_Rows.
  O_Rec_Location& boundary = backward ? F_Start_Record_Location : F_Last_Record_Location;
  O_Rec_Location now;
  F_Query.assign_Bookmark(now, kLogicFalse);
  if (F_Query.compareBookmarks(now, before)) return kLogicFalse;
  F_Query.assign_Bookmark(boundary, kLogicFalse);
  return kLogicTrue;
}

T_Logic O_Query_Search_Grid::Go_First_Record() {
  if (Result_Empty() == kLogicTrue) return kLogicFalse;
  F_Query.First();
  // If the first record is secured, the next visible one is taken. When all records are secured
  // the answer is "0" and Move_Top shows an empty grid.
  if (Current_Record_Secured()) return Fetch_Record(false);
  return kLogicTrue;
}

T_Logic O_Query_Search_Grid::Go_Last_Record() {
  if (Result_Empty() == kLogicTrue) return kLogicFalse;
  F_Query.Last();
  if (Current_Record_Secured()) return Fetch_Record(true);
  return kLogicTrue;
}

void O_Query_Search_Grid::Fill_Row_From_Record(int row) {
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return;
  // The row takes whatever record the cursor is on, so the caller must position the query first.
  F_Query.assign_Bookmark(info->Location(), kLogicFalse);
  std::unique_ptr<O_Flds> flds = F_Query.Get_Current_Flds();
  Fill_Row_From_Flds(row, flds.get(), kLogicFalse);
  Paint_Row(row);
}

void O_Query_Search_Grid::Blank_Row(int row) {
  for (O_Column* column : FCols) column->Init_Cell(row);
  if (O_Row_Info* info = Get_Row_Info(row)) info->Location().init();
  Paint_Row(row);
}

void O_Query_Search_Grid::Boundaries_From_Rows() {
  // The last boundary is read from row F_Last_Visible_Record, so that count must be updated before
  // this call.
  if (O_Row_Info* first = Get_Row_Info(1)) F_Query.copy_Bookmark(first->Location(), F_Start_Record_Location);
  if (O_Row_Info* last = Get_Row_Info(F_Last_Visible_Record))
    F_Query.copy_Bookmark(last->Location(), F_Last_Record_Location);
}

void O_Query_Search_Grid::Fill_Window_From_Start() {
  if (Result_Empty() == kLogicTrue) return;
  // A valid start location decides where the window begins, wherever the cursor is. Without one,
  // the current record becomes the start.
  if (F_Query.Bookmarkvalid(F_Start_Record_Location))
    F_Query.GoToBookMark(F_Start_Record_Location);
  else
    F_Query.assign_Bookmark(F_Start_Record_Location, kLogicFalse);
  F_Last_Visible_Record = 0;
  for (int row = 1; row <= FHeight_In_Rows; ++row) {
    // Rows are added as records need them; if the grid cannot grow to this row, filling stops.
    if (row > Row_Count() && Add_Empty_Row() < row) break;
    Fill_Row_From_Record(row);
    F_Last_Visible_Record = row;
    // No record is fetched after the last row of the window, which leaves the cursor on the last
    // record shown. With a height of 5 and 3 records, the fetch after row 3 fails,
    // F_Last_Visible_Record stays 3 and the existing rows below are blanked.
    if (row == FHeight_In_Rows || Fetch_Record(false) != kLogicTrue) break;
  }
  for (int row = F_Last_Visible_Record + 1; row <= Row_Count(); ++row) Blank_Row(row);
  Boundaries_From_Rows();
  FCurrent_Row = 1;
  Set_Current_Row(1);
  Clear_Deleted_Buffer();
}

void O_Query_Search_Grid::Fill_Window_From_End() {
  if (Result_Empty() == kLogicTrue) return;
  if (F_Query.Bookmarkvalid(F_Last_Record_Location)) F_Query.GoToBookMark(F_Last_Record_Location);
  // Filling runs from the bottom upwards, so all the rows must exist first. The loop gives up when
  // adding a row does not raise the count.
  while (Row_Count() < FHeight_In_Rows) {
    const int before = Row_Count();
    if (Add_Empty_Row() <= before) break;
  }
  const int last = std::min(FHeight_In_Rows, Row_Count());
  int top = last;
  for (int row = last; row >= 1; --row) {
    Fill_Row_From_Record(row);
    top = row;
    if (row == 1 || Fetch_Record(true) != kLogicTrue) break;
  }
  // Fewer records than rows (skipped ones): the filled rows move to the top.
  if (top > 1) {
    // With 5 rows and 3 visible records, rows 5, 4 and 3 are filled and top is 3. A shift by 2
    // brings them to rows 1 to 3, rows 4 and 5 are blanked, and the last visible record becomes 5
    // - 3 + 1 = 3.
    Shift_Rows_Up(top - 1);
    for (int row = last - top + 2; row <= last; ++row) Blank_Row(row);
  }
  F_Last_Visible_Record = last - top + 1;
  Boundaries_From_Rows();
  update();
}

T_Logic O_Query_Search_Grid::Fetch_From(const O_Rec_Location& location, bool backward) {
  // An invalid location is passed over and the fetch starts from wherever the cursor is.
  if (F_Query.Bookmarkvalid(location)) F_Query.GoToBookMark(location);
  const T_Logic moved = Fetch_Record(backward);
  if (moved == kLogicTrue) update();
  return moved;
}

void O_Query_Search_Grid::Shift_Rows_Up(int n) {
  const int count = Row_Count();
  // The state of the row that leaves at the top comes back at the bottom with its old location, so
  // the caller must refill or blank the rows that come in. A grid of one row is not shifted; its
  // row is simply overwritten.
  for (int k = 0; k < n && count > 1; ++k) {
    for (O_Column* column : FCols) column->Shift_Cells_Up();
    // The row states (with their locations) move with the cells.
    std::unique_ptr<O_Row_Info> first = FRows_Info.Delete(0);
    FRows_Info.add(std::move(first));
  }
  update();
}

void O_Query_Search_Grid::Shift_Rows_Down(int n) {
  const int count = Row_Count();
  for (int k = 0; k < n && count > 1; ++k) {
    for (O_Column* column : FCols) column->Shift_Cells_Down();
    std::unique_ptr<O_Row_Info> last = FRows_Info.Delete(FRows_Info.count() - 1);
    FRows_Info.insert(0, std::move(last));
  }
  update();
}

T_Logic O_Query_Search_Grid::Move_Top() {
  const T_Logic answer = Go_First_Record();
  if (answer != kLogicTrue) {
    Init_Data();
    F_Last_Visible_Record = 0;
    return answer;
  }
  // The start location must be set before filling, since Fill_Window_From_Start prefers a valid
  // one and would otherwise go back to the old window.
  F_Query.assign_Bookmark(F_Start_Record_Location, kLogicFalse);
  Fill_Window_From_Start();
  return answer;
}

T_Logic O_Query_Search_Grid::Move_Bottom() {
  // A window that is not full already shows the end of the result, so the jump to the last record,
  // which reads everything, is avoided.
  if (F_Last_Visible_Record < FHeight_In_Rows) return kLogicTrue;
  if (Go_Last_Record() != kLogicTrue) return kLogicTrue;
  F_Query.assign_Bookmark(F_Last_Record_Location, kLogicFalse);
  Fill_Window_From_End();
  Set_Current_Row(F_Last_Visible_Record);
  return kLogicTrue;
}

T_Logic O_Query_Search_Grid::Move_Down() {
  const int row = Current_Row();
  if (row == FHeight_In_Rows && row <= F_Last_Visible_Record) {
    O_Row_Info* last = Get_Row_Info(row);
    if (last == nullptr) return kLogicFalse;
    // The fetch starts from the row's own location because marking or searching may have left the
    // cursor elsewhere. Rows shift after a successful fetch, so at the end of the result the
    // window stays as it is.
    const T_Logic moved = Fetch_From(last->Location(), false);
    if (moved == kLogicTrue) {
      Shift_Rows_Up(1);
      Fill_Row_From_Record(row);
      Boundaries_From_Rows();
    }
    return moved;
  }
  if (row < F_Last_Visible_Record) {
    Set_Current_Row(row + 1);
    Paint_Row(row);
    Paint_Row(row + 1);
    return kLogicTrue;
  }
  return kLogicFalse;
}

T_Logic O_Query_Search_Grid::Move_Up() {
  const int row = Current_Row();
  if (row == 1 && F_Last_Visible_Record > 0) {
    O_Row_Info* first = Get_Row_Info(1);
    if (first == nullptr) return kLogicFalse;
    const T_Logic moved = Fetch_From(first->Location(), true);
    if (moved == kLogicTrue) {
      Shift_Rows_Down(1);
      Fill_Row_From_Record(1);
      // A partly filled window gains a row: with 3 of 5 rows filled, the count becomes 4. In a
      // full window the count stays and the bottom record drops out.
      if (F_Last_Visible_Record < Row_Count()) ++F_Last_Visible_Record;
      Boundaries_From_Rows();
    }
    return moved;
  }
  if (row > 1) {
    Set_Current_Row(row - 1);
    Paint_Row(row);
    Paint_Row(row - 1);
    return kLogicTrue;
  }
  return kLogicFalse;
}

T_Logic O_Query_Search_Grid::Move_PgDn() {
  if (F_Last_Visible_Record < FHeight_In_Rows) return kLogicFalse;
  if (F_Query.Bookmarkvalid(F_Last_Record_Location)) F_Query.GoToBookMark(F_Last_Record_Location);
  std::vector<std::unique_ptr<O_Rec_Location>> read;
  // The records are read before any row moves, because the shift needs their number. At most one
  // window's worth is collected.
  while (static_cast<int>(read.size()) < FHeight_In_Rows && Fetch_Record(false) == kLogicTrue) {
    auto location = std::make_unique<O_Rec_Location>();
    F_Query.assign_Bookmark(*location, kLogicFalse);
    read.push_back(std::move(location));
  }
  const int n = static_cast<int>(read.size());
  if (n == 0) return kLogicTrue;
  Shift_Rows_Up(n);
  for (int i = 0; i < n; ++i) {
    F_Query.GoToBookMark(*read[static_cast<std::size_t>(i)]);
    // The new records take the bottom n rows in reading order. With a height of 5 and 2 records
    // read, the old rows move up by 2 and rows 4 and 5 are filled.
    Fill_Row_From_Record(FHeight_In_Rows - n + 1 + i);
  }
  Boundaries_From_Rows();
  return kLogicTrue;
}

T_Logic O_Query_Search_Grid::Move_PgUp() {
  if (F_Last_Visible_Record < FHeight_In_Rows && F_Last_Visible_Record <= 1) return kLogicTrue;
  if (F_Query.Bookmarkvalid(F_Start_Record_Location)) F_Query.GoToBookMark(F_Start_Record_Location);
  std::vector<std::unique_ptr<O_Rec_Location>> read;
  while (static_cast<int>(read.size()) < FHeight_In_Rows && Fetch_Record(true) == kLogicTrue) {
    auto location = std::make_unique<O_Rec_Location>();
    F_Query.assign_Bookmark(*location, kLogicFalse);
    read.push_back(std::move(location));
  }
  const int n = static_cast<int>(read.size());
  if (n == 0) return kLogicTrue;
  Shift_Rows_Down(n);
  // The nearest record ends next to the old first row.
  for (int i = 0; i < n; ++i) {
    F_Query.GoToBookMark(*read[static_cast<std::size_t>(i)]);
    // Records were read backwards, so with n = 3 the first one read goes to row 3, the second to
    // row 2 and the farthest to row 1.
    Fill_Row_From_Record(n - i);
  }
  // The count cannot pass the number of rows: 3 filled rows plus 4 new ones in a grid of 5 gives
  // 5.
  F_Last_Visible_Record = std::min(Row_Count(), F_Last_Visible_Record + n);
  Boundaries_From_Rows();
  return kLogicTrue;
}

void O_Query_Search_Grid::Go_To_Location(int col, int row) {
  (void)col;
  const int current = Current_Row();
  // Blank rows below the last record cannot become current.
  if (row < 1 || row > F_Last_Visible_Record || row == current) return;
  Set_Current_Row(row);
  Paint_Row(current);
  Paint_Row(row);
}

T_Logic O_Query_Search_Grid::Do_Key_Action(T_Key_Action action, bool skip) {
  (void)skip;
  if (action == kaNon) return kLogicFalse;
  // The old position is saved when the grid is stable, so an action started inside another keeps
  // the position from before the outer one. The answer is "1" for any action but kaNon, whether or
  // not the move succeeded.
  if (FStable == kLogicTrue) FOld_Col = FCurrent_Col, FOld_Row = FCurrent_Row;
  FStable = kLogicFalse;
  switch (action) {
    case kaUP: Move_Up(); break;
    case kaDOWN: Move_Down(); break;
    case kaNEXT: Move_Next(); break;
    case kaPREV: Move_Prev(); break;
    case kaPGUP: Move_PgUp(); break;
    case kaPGDN: Move_PgDn(); break;
    case kaHOME: Move_Home(); break;
    case kaEND: Move_End(); break;
    case kaTOP: Move_Top(); break;
    case kaBottom: Move_Bottom(); break;
    case kaMarkRow: Mark_Row(Current_Row()); break;
    default: break;
  }
  FStable = kLogicTrue;
  return kLogicTrue;
}

void O_Query_Search_Grid::Extend_Grid_From_Bottom(int n) {
  if (n <= 0 || Result_Empty() == kLogicTrue) {
    // With no result to show, the new height is just remembered for the next load.
    if (n > 0) FHeight_In_Rows = n;
    return;
  }
  const int old = FHeight_In_Rows;
  FHeight_In_Rows = n;
  // A window of one row or less is loaded afresh instead of being extended, which also drops the
  // marks.
  if (old <= 1) {
    Load_Data();
    return;
  }
  if (F_Query.Bookmarkvalid(F_Last_Record_Location)) F_Query.GoToBookMark(F_Last_Record_Location);
  if (n > old) {
    // More records can follow only if the old window was full. Growing from 5 to 8 rows over 6
    // records fills row 6 and blanks rows 7 and 8; after the first failed fetch no other is tried.
    bool more = F_Last_Visible_Record >= old;
    for (int row = old + 1; row <= n; ++row) {
      if (row > Row_Count() && Add_Empty_Row() < row) break;
      if (more && Fetch_Record(false) == kLogicTrue) {
        Fill_Row_From_Record(row);
        F_Last_Visible_Record = row;
      } else {
        more = false;
        Blank_Row(row);
      }
    }
  } else {
    // Rows are removed from the bottom up, so the numbers of those still to be removed do not
    // change.
    for (int row = Row_Count(); row > n; --row) Force_Delete_Row(row);
    F_Last_Visible_Record = std::min(F_Last_Visible_Record, n);
    if (Current_Row() > n) Set_Current_Row(std::max(1, n));
  }
  Clear_Deleted_Buffer();
  Boundaries_From_Rows();
  update();
}

void O_Query_Search_Grid::Adjust_Grid() {
  O_Custom_Grid::Adjust_Grid();
  if (Search_Screen() != nullptr)
    if (QWidget* form = parentWidget()) {
      // The grid is centred in its parent after the base class has adjusted it: a parent 800 wide
      // and a grid 600 wide give 100, and a wider grid starts at 0. The search boxes are told when
      // the grid actually moves.
      const int left = std::max(0, (form->width() - width()) / 2);
      if (left != x()) {
        move(left, y());
        if (O_Search_Grid_Host* screen = Search_Screen()) screen->adjust_Search_grid_ctrls();
      }
    }
}

// ---- Marks ---------------------------------------------------------------------------------

O_Rec_Location* O_Query_Search_Grid::Selected(int i) const {
  return i >= 0 && i < Selected_Count() ? F_Selected_List[static_cast<std::size_t>(i)].get() : nullptr;
}

int O_Query_Search_Grid::Is_Row_Marked(int row) {
  if (row < 1 || row > F_Last_Visible_Record || !F_Query.Active()) return -1;
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return -1;
  // Marks are compared by record location, not by row number, so a mark stays with its record
  // while the window scrolls.
  for (std::size_t i = 0; i < F_Selected_List.size(); ++i)
    if (F_Query.compareBookmarks(*F_Selected_List[i], info->Location())) return static_cast<int>(i);
  return -1;
}

void O_Query_Search_Grid::Mark_Row(int row) {
  const int index = Is_Row_Marked(row);
  if (index >= 0) {
    F_Selected_List.erase(F_Selected_List.begin() + index);
  } else {
    O_Row_Info* info = row >= 1 && row <= F_Last_Visible_Record ? Get_Row_Info(row) : nullptr;
    if (info == nullptr || !F_Query.Bookmarkvalid(info->Location())) return;
    // A bookmark is taken from the current record, so the cursor must go to the row's record
    // first. It stays there afterwards.
    F_Query.GoToBookMark(info->Location());
    auto location = std::make_unique<O_Rec_Location>();
    // This is the one place that passes kLogicTrue: a mark keeps the record's fields as well,
    // because its row may have scrolled away by the time the screen returns it.
    F_Query.assign_Bookmark(*location, kLogicTrue);
    F_Selected_List.push_back(std::move(location));
  }
  Paint_Row(row);
  update();
}

void O_Query_Search_Grid::Mark_Current_Row() {
  Mark_Row(Current_Row());
  Move_Down();
}

// ---- Ordering and typing ---------------------------------------------------------------------

void O_Query_Search_Grid::Choose_Column(O_Column* column) {
  if (column == nullptr || F_Freez_Choice == kLogicTrue || Column_Not_Searched(column)) return;
  // The direction must be worked out before SetSearch_Col, which replaces the column it is
  // compared with. A new column starts ascending, whatever the previous direction was.
  F_Ascending = column == F_Search_Col && F_Ascending == kLogicTrue ? kLogicFalse : kLogicTrue;
  SetSearch_Col(column);
  const bool first = GetLanguage() == Get_First_Language();
  const bool grouped = Grouped_Sql();
  // In a grouped statement the field name is used alone, without the table letter and without
  // trying the actual field name.
  const std::string prefix = grouped || column->F_Table_Letter.empty() ? "" : column->F_Table_Letter + ".";
  std::string term;
  if (!grouped) {
    const std::string actual = first ? column->Actual_AFld_Name() : column->Actual_LFld_Name();
    if (!actual.empty()) term = prefix + actual;
  }
  if (term.empty()) {
    const std::string name = first ? column->GetFld_Name_Arab() : column->GetFld_Name_Latin();
    if (!name.empty()) term = prefix + name;
  }
  // Letter B and field NAME give "B.NAME", or "B.NAME DESC" when descending. An empty term clears
  // the order, and a statement built by the grid then falls back to its first column.
  F_SQL_Order = term.empty() || F_Ascending == kLogicTrue ? term : term + " DESC";
  Load_Data();
}

T_Logic O_Query_Search_Grid::Move2Search_Flds(O_Column* column, const std::string& text) {
  if (column == nullptr || !F_Query.Active()) return kLogicTrue;
  // In the first language the Arab name is tried and then the Latin one; in any other language
  // just the Latin name is used.
  std::string field = GetLanguage() == Get_First_Language() ? column->GetFld_Name_Arab() : std::string();
  if (field.empty()) field = column->GetFld_Name_Latin();
  if (field.empty()) return kLogicTrue;
  O_Rec_Location before;
  F_Query.assign_Bookmark(before, kLogicFalse);
  if (!F_Query.search_fld(field, text, kLogicTrue)) {
    // When nothing matches, the cursor returns to where it was and the rows stay unchanged.
    if (F_Query.Bookmarkvalid(before)) F_Query.GoToBookMark(before);
    return kLogicTrue;
  }
  // If the match is secured, the window starts at the next record the user may see; if there is
  // none, the rows stay as they are.
  if (Current_Record_Secured() && Fetch_Record(false) != kLogicTrue) return kLogicTrue;
  F_Query.assign_Bookmark(F_Start_Record_Location, kLogicFalse);
  if (F_Query.Bookmarkvalid(F_Start_Record_Location)) Fill_Window_From_Start();
  update();
  return kLogicTrue;
}

// ---- The user's columns ------------------------------------------------------------------------

void O_Query_Search_Grid::Add_User_Columns() {
  // The screen's component name: the framework form holding the grid, else
  // the search screen the grid sits on.
  QObject* form = Get_Owner_Abs_Form(this);
  if (form == nullptr) form = dynamic_cast<QObject*>(Search_Screen());
  F_User_Col_List.Form_Name = form != nullptr ? Upper_Text(form->objectName().toStdString()) : std::string();
  F_User_Col_List.Load(session_id(), Get_Table_Comp_Id(session_id(), GetMaster_Table_Info()));
  bool added = false;
  for (int i = 0; i < F_User_Col_List.Count(); ++i) {
    O_Search_User_Col* user = F_User_Col_List.Get_Index(i);
    // Prepare calls this at every load, so columns added earlier are recognised by id or field
    // name and skipped.
    if (get_column_by_id(user->Col_Name) != nullptr || get_column_by_fld_name(user->fld_aname()) != nullptr) continue;
    // Number, date and logic types get their own controls; any other type is shown as text.
    T_Control_Type kind = IS_TEXT_EDIT;
    if (user->Data_Type == IS_NUMBER) kind = IS_NUM_EDIT;
    else if (user->Data_Type == IS_DATE) kind = IS_DATE_EDIT;
    else if (user->Data_Type == IS_LOGIC) kind = IS_CHECK;
    O_Column* column = Add_column(user->Col_Name, kind);
    if (column == nullptr) continue;
    column->SetOrder(user->Order);
    column->Caption().Assign(user->ACaption, user->LCaption);
    column->SetFld_Name_Arab(user->fld_aname());
    column->SetFld_Name_Latin(user->fld_lname());
    column->SetTable_Letter(user->Table_Alias());
    // A width of zero or less leaves the column with the width it was created with.
    if (user->Width > 0) column->SetCol_Width(user->Width);
    column->SetDecimals(user->Dec);
    if (user->Data_Type == IS_NUMBER) {
      column->SetSummed(kLogicTrue);
      column->SetFooter_Draw(kLogicTrue);
    }
    column->SetLanguage(GetLanguage());
    added = true;
  }
  if (added) Adjust_Grid();
}

// ---- The mouse ----------------------------------------------------------------------------------

void O_Query_Search_Grid::mousePressEvent(QMouseEvent* event) {
  // The base class handles the press first. A left press on row 0, above the data rows, then
  // orders the result by the column under the mouse.
  O_Custom_Grid::mousePressEvent(event);
  O_Column* column = nullptr;
  int row = -1;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && Cell_At(at.x(), at.y(), column, row) == kLogicTrue && row == 0)
    Choose_Column(column);
}

void O_Query_Search_Grid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (O_Search_Grid_Host* screen = Search_Screen()) {
      // Choosing closes the screen, so the handler returns at once and does not go on to the base
      // class.
      screen->Choose_Element();
      return;
    }
  O_Custom_Grid::mouseDoubleClickEvent(event);
}

}  // namespace vdo
