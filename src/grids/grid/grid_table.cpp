// The table-bound grid reads its rows (grids/grid/table_grid.h): the
// SELECT it generates from its columns, joining the master table of every
// key column that external (display-only) columns show fields of, then the
// records filled into rows with the screen's row events.
//
// The table is alias A; each joined master table takes the next letter
// (B, C, ...) once, however many external columns show its fields. The join
// is written as the driver takes it: nested " Left Outer Join ... On (...) )"
// after "From (((", or, for a driver with "(+)" outer joins, a table list
// with the join conditions in WHERE. The constant key values of a join
// (the company of a dictionary key) and the screen's key values are bound
// parameters, never text of the statement.
#include <memory>
#include <string>

#include "controls/base/qt_text.h"
#include "core/dialect.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/table_info.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace {

// The position of the first line holding `name` (case ignored); -1.
int Line_Holding(const TStringList& lines, const std::string& name) {
  const std::string wanted = Upper_Text(name);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (Upper_Text(lines[i]).find(wanted) != std::string::npos) return static_cast<int>(i);
  return -1;
}

const Sql_Dialect& Session_Dialect(const std::string& session_id) {
  return Dialect_Of(Get_Session_Native_Driver(session_id));
}

}  // namespace

// ---------------------------------------------------------------------------
// The SQL

void O_Grid::Build_Columns_And_Joins(const Sql_Dialect& dialect) {
  // The lists are rebuilt from nothing on each call. F_Tables_SQL and F_master_ctrl_list then grow
  // in step, one entry each per join, so position i in either belongs to the letter of index i +
  // 1.
  const bool plus_join = dialect.plus_outer_join;
  F_Columns_SQL.clear();
  F_Tables_SQL.clear();
  F_Key_Columns_SQL.clear();
  F_master_ctrl_list.clear();
  F_Join_Params.Clear();
  // The first entry has no comma and the later ones bring their own in front. S_SERIAL must be
  // selected because Retrieve_Row takes the row key from it.
  F_Columns_SQL.push_back("A.S_SERIAL");
  for (O_Column* column : FCols) {
    const std::string arab = column->GetFld_Name_Arab();
    const std::string latin = column->GetFld_Name_Latin();
    if (!column->Is_External_Ctrl()) {
      if (!arab.empty()) F_Columns_SQL.push_back(",A." + arab);
      // A second field is read only when the column keeps two languages in two different fields; a
      // shared field would otherwise be selected twice.
      if (!column->Single() && latin != arab && !latin.empty()) F_Columns_SQL.push_back(",A." + latin);
      continue;
    }
    // An external column whose key column, master table or field names are missing is left out of
    // the statement altogether, so it causes no join.
    if (column->Master_Col_Id().empty()) continue;
    O_Column* key = get_column_by_id(column->Master_Col_Id());
    if (key == nullptr || key->GetMaster_Table_Info() == nullptr) continue;
    if (arab.empty() && latin.empty()) continue;
    const std::string key_fld = key->GetFld_Name();
    if (key_fld.empty()) continue;

    const std::string key_name = Upper_Text(From_QString(key->objectName()));
    std::string letter;
    // The key column was joined for an earlier external column, so its letter is used again: found
    // at position 0, it is the letter of index 1, which is B.
    if (const int at = Line_Holding(F_master_ctrl_list, key_name); at >= 0) {
      letter = Letter_Of_Index(at + 1);
    } else {
      letter = Letter_Of_Index(static_cast<int>(F_Tables_SQL.size()) + 1);
      std::string join = "&" + key->GetMaster_Table_Info()->Name() + " " + letter;
      F_master_ctrl_list.push_back(key_name);
      // The qualified call runs the O_CustomControl version even if O_Column overrides it. The
      // last field of the result is the one matched with the key column; those before it are
      // constants.
      std::unique_ptr<O_Flds> master = key->O_CustomControl::Master_Flds();
      const int count = master ? master->count() : 0;
      std::string cond;
      for (int i = 0; i + 1 < count; ++i) {
        O_Fld* fld = master->Get(i);
        // The letter in the name keeps apart equal fields of different joins: COMP_ID becomes
        // JB_COMP_ID in the first join and JC_COMP_ID in the second.
        const std::string param = "J" + letter + "_" + Upper_Text(fld->Name());
        F_Join_Params.Set_Text(param, fld->Value() != nullptr ? fld->Value()->AsText() : "");
        if (i > 0) cond += " AND ";
        cond += letter + "." + fld->Name() + " = :" + param;
      }
      if (count > 1) cond += " AND ";
      // The key field normally sits in the grid's own table. If the key column is itself external,
      // its field comes from the table joined for its own key, so that letter is used when the
      // join is already in the list.
      std::string alias = "A.";
      if (key->Is_External_Ctrl())
        if (O_Column* key_of_key = get_column_by_id(key->Master_Col_Id()))
          if (const int j = Line_Holding(F_master_ctrl_list, From_QString(key_of_key->objectName())); j >= 0)
            alias = Letter_Of_Index(j + 1) + ".";
      // Without master fields the key is taken to have the same name in both tables.
      const std::string master_key = count > 0 ? master->Get(count - 1)->Name() : key_fld;
      if (!plus_join) {
        cond += alias + key_fld + " = " + letter + "." + master_key;
        // The first bracket closes the On condition, the second closes one of those opened after
        // From, so each join must add exactly one such pair.
        join += " On (" + cond + ") )";
      } else {
        cond += " ( " + alias + key_fld + " =" + letter + "." + master_key + "(+) ) ";
        // Here the condition goes to WHERE, and from the second join on it starts with "And ".
        F_Key_Columns_SQL.push_back((F_Key_Columns_SQL.empty() ? "" : "And ") + cond);
      }
      F_Tables_SQL.push_back(join);
    }
    if (!arab.empty()) {
      column->SetTable_Letter(letter);
      // The alias, such as B_NAME, keeps equal field names of different tables apart in the
      // result.
      F_Columns_SQL.push_back("," + letter + "." + arab + " as " + letter + "_" + arab);
    }
    if (latin != arab) {
      column->SetTable_Letter(letter);
      if (!latin.empty()) F_Columns_SQL.push_back("," + letter + "." + latin + " as " + letter + "_" + latin);
    }
  }
  for (std::string& line : F_Tables_SQL) line = (plus_join ? ", " : " Left Outer Join ") + line;
}

void O_Grid::Key_Flds_Conditions(const O_Flds& keys, TStringList& lines) const {
  for (int i = 0; i < keys.count(); ++i) {
    O_Fld* fld = keys.Get(i);
    if (fld == nullptr || fld->Name().empty()) continue;
    // The separator depends on what has been written, not on i, so skipped fields leave no
    // dangling And. The parameter is the field name in upper case.
    if (!lines.empty()) lines.push_back(" And ");
    lines.push_back("  A." + fld->Name() + "= :" + Upper_Text(fld->Name()));
  }
}

void O_Grid::Build_Retrieve_Sql(const O_Flds* keys, const std::string& filter) {
  Build_Retrieve_Sql(keys, filter, Session_Dialect(session_id()));
}

void O_Grid::Build_Retrieve_Sql(const O_Flds* keys, const std::string& filter, const Sql_Dialect& dialect) {
  F_Tables_SQL.clear();
  F_Other_Where_SQL.clear();
  Build_Columns_And_Joins(dialect);
  TStringList sql{"Select "};
  sql.insert(sql.end(), F_Columns_SQL.begin(), F_Columns_SQL.end());
  O_Table_Info* table = GetTable_Info();
  const std::string name = table != nullptr ? table->Name() : F_Table_Info_name;
  if (dialect.plus_outer_join)
    sql.push_back("From &" + name + " A");
  else
    sql.push_back("From " + std::string(F_Tables_SQL.size(), '(') + "  &" + name + " A");
  sql.insert(sql.end(), F_Tables_SQL.begin(), F_Tables_SQL.end());
  bool where = false;
  if (!F_Key_Columns_SQL.empty()) {
    sql.push_back("Where ");
    sql.insert(sql.end(), F_Key_Columns_SQL.begin(), F_Key_Columns_SQL.end());
    where = true;
  }
  // A filter that is not blank replaces the key conditions; they are written only when it is
  // blank. F_Retrieve_Filter below is added in either case.
  if (!Trim_Text(filter).empty()) {
    sql.push_back((where ? "and " : "Where ") + filter);
    where = true;
  } else if (keys != nullptr) {
    TStringList conditions;
    Key_Flds_Conditions(*keys, conditions);
    // Keys without names yield no conditions, and then no Where is written.
    if (!conditions.empty()) {
      sql.push_back(where ? "and" : "Where ");
      sql.insert(sql.end(), conditions.begin(), conditions.end());
      where = true;
    }
  }
  if (!Trim_Text(F_Retrieve_Filter).empty()) {
    sql.push_back(where ? "and" : "Where ");
    sql.push_back(F_Retrieve_Filter);
  }
  // A saved counter in the first column orders the rows: with no order set and a field LINE_NO,
  // the order becomes A.LINE_NO.
  if (O_Column* first = get_column(0); first != nullptr && first->Counter() == kLogicTrue && first->Saved() == kLogicTrue) {
    const std::string term = "A." + Upper_Text(first->GetFld_Name());
    if (F_Retrieve_SQL_Order.empty())
      F_Retrieve_SQL_Order = term;
    else if (Upper_Text(F_Retrieve_SQL_Order) != term)
      F_Retrieve_SQL_Order += "," + term;
  }
  if (!F_Retrieve_SQL_Order.empty()) sql.push_back("Order By " + F_Retrieve_SQL_Order);
  F_Retrieve_SQL = std::move(sql);
}

// ---------------------------------------------------------------------------
// Loading

T_Logic O_Grid::Fire_Row(const T_Row_Event& event, int row) {
  // Without a handler, or with one that leaves ok alone, the row is accepted.
  T_Logic ok = kLogicTrue;
  if (event) event(row, this, ok);
  return ok;
}

T_Logic O_Grid::Retrieve_Row(int row, const O_Flds* flds) {
  T_Logic ok = Fire_Row(F_On_Retrieve_Row, row);
  // Refused before filling: the cells and the row info stay as they were.
  if (ok == kLogicFalse) return ok;
  Fill_Row_From_Flds(row, flds, kLogicFalse);
  ok = Fire_Row(F_After_Retrieve_Row, row);
  O_Row_Info* info = Get_Row_Info(row);
  if (info == nullptr) return ok;
  // The flags are set after the fill and the second event, so values set by either do not count as
  // changes. Exist together with the S_SERIAL key makes a later save update the record instead of
  // inserting it.
  if (ok == kLogicTrue) {
    info->SetChanged(kLogicFalse);
    info->SetExist(kLogicTrue);
    O_Fld* serial = flds != nullptr ? flds->Fld_By_Name("S_SERIAL") : nullptr;
    info->SetRow_Key(serial != nullptr && serial->Value() != nullptr ? serial->Value()->AsText() : "");
  } else {
    // A refused row must not look like a record, or a save could update or delete one by its key.
    info->SetExist(kLogicFalse);
    info->SetRow_Key("");
  }
  return ok;
}

int O_Grid::Retrieve_Rows(O_Flds* keys, const std::string& filter) {
  std::string used_filter = filter;
  if (f_for_show == kLogicTrue) {
    // A show-only grid reads the whole table each time into an empty grid
    // (its Init_Data keeps the rows, so a second load must start afresh).
    used_filter.clear();
    if (keys != nullptr) keys->clear_data();
    // The flag is lowered just for this call, since with it set the rows would be kept. The
    // qualified call passes over O_Grid::Init_Data, which would also fire F_OnInitData.
    f_for_show = kLogicFalse;
    O_Custom_Grid::Init_Data();
    f_for_show = kLogicTrue;
  }
  Build_Retrieve_Sql(keys != nullptr && keys->count() > 0 ? keys : nullptr, used_filter);
  O_Query& query = *F_Grid_Query;
  query.SQL() = F_Retrieve_SQL;
  // The query object is a member reused by each load, so without keys the fields of the previous
  // load must be dropped.
  if (keys != nullptr)
    query.SetQuery_Flds(*keys);
  else
    query.Query_Flds().clear_data();
  query.SetParams(F_Join_Params);
  if (query.Open_Query(session_id()) != 0) return 0;
  int answer = 0;
  int n = 0;
  for (; !query.Eof(); query.Next()) {
    ++n;
    // n counts the accepted records. The first one takes over an existing blank row, and a refused
    // one gives its row to the next: with three records and the second refused, the third lands in
    // row 2. As the last row is the one filled, the grid should start with at most one row.
    if (Row_Count() < n) Add_Empty_Row();
    std::unique_ptr<O_Flds> flds = query.GetFlds();
    const int row = Row_Count();
    if (Retrieve_Row(row, flds.get()) == kLogicFalse) {
      Clear_Row(row);
      --n;
      continue;
    }
    // The row stays visible but inactive and loading goes on; the code is returned at the end.
    if (Check_Secured_Codes(row, flds.get()) != 0) {
      Set_Active_Row(row, kLogicFalse);
      answer = kErr_Code_Secured;
    }
  }
  if (FAppend == kLogicTrue && n > 0) Add_Empty_Row();
  query.Close();
  // Every loaded row is drawn, whatever the cells asked for on their own.
  FPaint_Data_Flag = kLogicTrue;
  Flush_Paint();
  return answer;
}

int O_Grid::Retrieve_By_Query(O_Flds* keys) {
  // If F_SQL_Retrieve is not blank, it takes the place of the key conditions in the statement.
  const int answer = Retrieve_Rows(keys, F_SQL_Retrieve);
  return answer;
}

int O_Grid::Retrieve_Normal() {
  if (GetTable_Info() == nullptr) return 0;
  std::unique_ptr<O_Flds> keys = Key_Flds();
  return Retrieve_By_Query(keys.get());
}

void Fill_Grid_From_Query(O_Custom_Grid* grid, O_Query& query, T_Logic clear) {
  if (grid == nullptr) return;
  if (clear == kLogicTrue) grid->Delete_grid_data();
  auto* table_grid = dynamic_cast<O_Grid*>(grid);
  for (; !query.Eof(); query.Next()) {
    // The query must already be open, and it is left open at the end. Get_New_Row answers 0 for a
    // grid without rows, hence the separate first case.
    const int row = grid->Row_Count() == 0 ? grid->Add_Empty_Row() : grid->Get_New_Row();
    std::unique_ptr<O_Flds> flds = query.GetFlds();
    // A table grid goes through Retrieve_Row, so its events fire and the row gets its record key;
    // other grids just receive the values.
    if (table_grid != nullptr)
      table_grid->Retrieve_Row(row, flds.get());
    else
      grid->Fill_Row_From_Flds(row, flds.get(), kLogicTrue);
  }
}

// ---------------------------------------------------------------------------
// Life and settings

void O_Grid::Init_Data() {
  O_Custom_Grid::Init_Data();
  // The load comes before the event, so the handler finds the rows of a show-only grid already
  // there.
  if (f_for_show == kLogicTrue) Retrieve_By_Filter("");
  if (F_OnInitData) F_OnInitData(this);
}

void O_Grid::Loaded() {
  O_Custom_Grid::Loaded();
  if (Row_Count() == 0) Add_Empty_Row();
}

void O_Grid::set_grid_not_save() {
  // The name is cleared along with the info because Build_Retrieve_Sql falls back on it. With no
  // table, Save_Normal and Delete_Normal do nothing.
  SetTable_Info(nullptr);
  SetTable_Info_Name("");
  SetSaved2Disk(false);
  for (O_Column* column : FCols) {
    column->SetFld_Name_Arab("");
    column->SetFld_Name_Latin("");
    column->SetSaved(kLogicFalse);
    column->SetSave_Empty(true);
  }
}

int O_Grid::Columns_Values_Index(const std::string& names, int row) {
  std::unique_ptr<O_Flds> flds = Fld_Names2Flds(names);
  std::vector<O_Column*> columns;
  if (flds)
    for (int i = 0; i < flds->count(); ++i)
      if (O_Column* column = get_column_by_id(flds->Get(i)->Name())) columns.push_back(column);
  // Values are compared normalized and in upper case: with A1, B2 and a1 in three rows, asking for
  // row 3 answers 1.
  auto text = [](O_Column* column, int r) { return Upper_Text(Norm_Value_Text(column->Get_AsText(r))); };
  for (int other = 1; other <= Row_Count(); ++other) {
    if (other == row) continue;
    bool all = true;
    for (O_Column* column : columns)
      if (text(column, other) != text(column, row)) {
        all = false;
        break;
      }
    if (all) return other;
  }
  return -1;
}

}  // namespace vdo
