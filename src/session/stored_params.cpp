// Stored parameters: rows of S_PARAM_TBL written, deleted, read by
// precedence, and the system parameters loaded from them.
#include "session/stored_params.h"

#include <unordered_map>
#include <utility>

#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "session/basic_session.h"
#include "session/platform.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Stores parameters as rows keyed by company, user and parameter id, and reads them back by
// choosing among the machine's, the user's and the all-users rows. The single-value writers end in
// `Save_Param_List`, which moves long values to the memo column and leaves a marker in their
// place. The readers end in `Query_Params`, which puts the memo text back and, when several
// sources were asked for, has `Merge_Param_Rows` pick one value per id. Deletes and reads build
// their statements as lines with bound values. The company and user of a read come from the
// session or the caller, never from the rows.
constexpr const char* kTable = "S_PARAM_TBL";
// The form written inside statement text; the schema and `Save_Table_Rec` take the plain name.
constexpr const char* kTable_Macro = "&S_PARAM_TBL";
// Below every company and user number: catches blank ones.
constexpr const char* kTwenty_Zeros = "00000000000000000000";

// Lines of a statement and the values of its parameters.
struct Bound_Lines {
  // Lines and values travel together: a `:name` in the lines needs its value in `params`.
  TStringList lines;
  O_Query_Params params;
};

// "(" + first + ")", then "OR (" + each further + ")", one line each, with
// column = :prefix + number for every id, upper-cased and bound.
void add_id_lines(const std::string& column, const std::string& prefix, const TStringList& ids,
                  Bound_Lines& stmt) {
  // Two ids with column `A.PARAM_ID` and prefix `P_ID` give "(A.PARAM_ID=:P_ID1)" and "OR
  // (A.PARAM_ID=:P_ID2)". The caller must put brackets around the whole group, since AND binds
  // tighter than OR.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string name = prefix + std::to_string(i + 1);
    stmt.lines.push_back(std::string(i == 0 ? "" : "OR ") + "(" + column + "=:" + name + ")");
    stmt.params.Set_Text(name, Upper_Text(ids[i]));
  }
}

int exec(const std::string& session_id, Bound_Lines&& stmt) {
  O_Query query;
  query.SQL() = std::move(stmt.lines);
  query.SetParams(std::move(stmt.params));
  return query.Exec_Query(session_id);
}

// The list's ids under the condition lines (each side bracketed).
int delete_list_where(Bound_Lines&& condition, O_Param_Data_List& list) {
  const TStringList& ids = list.Param_Names();
  // Without ids there is nothing to delete: the answer is 0 and no statement is run.
  if (ids.empty()) return 0;
  list.Drop_Global_Params();
  Bound_Lines stmt;
  stmt.params = std::move(condition.params);
  stmt.lines.push_back(std::string("Delete From ") + kTable_Macro);
  if (condition.lines.empty()) {
    stmt.lines.push_back("where (");
  } else {
    // The result reads "where ( condition ) And ( ids )". The brackets keep an OR inside the
    // condition from reaching past the id test and deleting other parameters.
    stmt.lines.push_back("where (");
    for (std::string& line : condition.lines) stmt.lines.push_back(std::move(line));
    stmt.lines.push_back(") And (");
  }
  add_id_lines("PARAM_ID", "D_ID", ids, stmt);
  stmt.lines.push_back(")");
  return exec(list.session_id(), std::move(stmt));
}

// The value taken from the three sources of one id, and its type; false
// when all three are blank.
bool choose_value(const std::string& machine, const std::string& user, const std::string& all_users,
                  std::string& value, std::string& type) {
  // Machine comes before user, and user before all users, as long as `Not_Null_Value` accepts the
  // value. A machine or user value that it rejects but that is not empty gives way to a filled
  // all-users value, and is used only when that one is empty too; in this second round the user
  // comes before the machine. When nothing is chosen, `value` and `type` stay untouched.
  if (Not_Null_Value(machine)) {
    value = machine, type = "MACHINE";
  } else if (Not_Null_Value(user)) {
    value = user, type = "USER";
  } else if (Not_Empty_Text(all_users)) {
    value = all_users, type = "NO";
  } else if (Not_Empty_Text(user)) {
    value = user, type = "USER";
  } else if (Not_Empty_Text(machine)) {
    value = machine, type = "MACHINE";
  } else {
    return false;
  }
  return true;
}

}  // namespace

void Register_Params_Schema() {
  // The last list holds the key columns, the same three that `Save_Param_List` uses to find a row.
  // The width of `PARAM_VAL` is the limit above which that method turns to the memo column.
  Add_Table_Schema_Columns(kTable,
                           {Text_Col("COMP_NO", 10), Text_Col("USER_NO", 100), Text_Col("PARAM_ID", 100),
                            Text_Col("PARAM_VAL", kParam_Val_Size), Memo_Col("S_PARAM"), Text_Col("MODULE_ID", 10)},
                           {"COMP_NO", "USER_NO", "PARAM_ID"});
}

// ---------------------------------------------------------------------------
// Writing and deleting

int Save_Param(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
               const std::string& user_no, const std::string& param_id, const std::string& value) {
  // With the kind `dkdata` the value itself decides whether it goes to the memo column.
  return Save_Param_Kind(session_id, module_id, comp_no, user_no, param_id, value, dkdata);
}

int Store_Param(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
                const std::string& user_no, const std::string& param_id, const std::string& value) {
  return Save_Param(session_id, module_id, comp_no, user_no, param_id, value);
}

int Save_Param_Kind(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
                    const std::string& user_no, const std::string& param_id, const std::string& value,
                    t_data_kind kind) {
  // A single value is saved as a list of one, so the id check and the memo choice stay in one
  // place.
  O_Param_Data_List list(session_id);
  list.Add_Param_kind(comp_no, user_no, param_id, value, kind);
  return Save_Param_List(module_id, list);
}

int Save_Param_List(const std::string& module_id, O_Param_Data_List& list) {
  // All ids are checked before the first row is written, so an id with a control character leaves
  // the table as it was.
  for (int i = 0; i < list.count(); ++i)
    if (const O_Param_Data* entry = list.Get_Item(i); entry != nullptr && Id_Has_Control_Char(entry->Param_Id()))
      return kErr_Invalid_Data;
  list.Drop_Global_Params();
  int result = 0;
  for (int i = 0; i < list.count(); ++i) {
    const O_Param_Data* entry = list.Get_Item(i);
    if (entry == nullptr || Is_Empty_Text(entry->Param_Id())) continue;
    O_Flds keys;
    keys.Add_Text_Fld("COMP_NO", entry->Comp_No());
    keys.Add_Text_Fld("USER_NO", entry->User_No());
    keys.Add_Text_Fld("PARAM_ID", entry->Param_Id());
    const std::string& value = entry->Param_Val();
    // Three cases go to the memo: the kind `dkparam`, a value longer than `kParam_Val_Size` bytes
    // (one of exactly that size still fits), and a value equal to the marker. Without the last
    // case, reading would take such a value for a reference to the memo column.
    const bool memo = entry->param_data_kind() == dkparam || value.size() > static_cast<std::size_t>(kParam_Val_Size) ||
                      value == kParam_Memo_Marker;
    O_Flds data;
    data.Add_Text_Fld("PARAM_VAL", memo ? std::string(kParam_Memo_Marker) : value);
    // A short value leaves `S_PARAM` out of the data; whatever that column holds does not matter
    // on reading, because `PARAM_VAL` is then not the marker.
    if (memo) data.Add_Text_Fld("S_PARAM", value);
    data.Add_Text_Fld("MODULE_ID", module_id);
    const int rc = Save_Table_Rec(list.session_id(), module_id, kTable, &keys, data);
    // A failed row does not stop the others, and the first error is the one reported: codes 0, 5,
    // 0, 7 give 5.
    if (rc != 0 && result == 0) result = rc;
  }
  return result;
}

int Delete_Param(const std::string& session_id, const std::string& param_id, const std::string& condition) {
  Bound_Lines stmt;
  stmt.lines = {std::string("Delete From ") + kTable_Macro, " where (PARAM_ID=:P_ID)"};
  stmt.params.Set_Text("P_ID", Upper_Text(param_id));
  // The condition enters the statement as it stands, so it must be valid SQL and cannot bring
  // bound values of its own. When it is blank, the rows of this id go for all companies and users.
  if (Not_Empty_Text(condition)) stmt.lines.push_back("and (" + condition + ")");
  return exec(session_id, std::move(stmt));
}

int Delete_Param_Own_Rows(const std::string& session_id, const std::string& comp_no, const std::string& param_id) {
  // Both keys are required, so a blank one cannot turn into a delete of a different scope.
  if (Is_Empty_Text(comp_no) || Is_Empty_Text(param_id)) return kErr_Empty_Key;
  Bound_Lines stmt;
  // The test on `USER_NO` spares the company's all-users row; the rows of its users and machines
  // go.
  stmt.lines = {std::string("Delete From ") + kTable_Macro, " where (PARAM_ID=:P_ID)", "and (COMP_NO=:P_COMP)",
                "and (USER_NO<>:P_ALL)"};
  stmt.params.Set_Text("P_ID", Upper_Text(param_id));
  stmt.params.Set_Text("P_COMP", comp_no);
  stmt.params.Set_Text("P_ALL", "NO");
  return exec(session_id, std::move(stmt));
}

int Delete_Param_List_Where(const std::string& condition, O_Param_Data_List& list) {
  Bound_Lines where;
  // With a blank condition the ids alone decide, across all companies and users.
  if (Not_Empty_Text(condition)) where.lines.push_back(condition);
  return delete_list_where(std::move(where), list);
}

int Delete_Param_List(const std::string& comp_no, const std::string& user_no, O_Param_Data_List& list) {
  Bound_Lines where;
  where.params.Set_Text("D_ALL", kAll_Slot);
  where.params.Set_Text("D_ZEROS", kTwenty_Zeros);
  // A blank company stands for the list's own company, the all-companies slot and blank numbers.
  // The last are found by text comparison with twenty zeros: an empty number sorts below them,
  // while "001" does not, because its third character is above "0".
  if (Not_Empty_Text(comp_no)) {
    where.lines.push_back(" (COMP_NO=:D_COMP )");
    where.params.Set_Text("D_COMP", comp_no);
  } else {
    where.lines.push_back("(COMP_NO=:D_COMP OR COMP_NO=:D_ALL OR COMP_NO <:D_ZEROS)");
    where.params.Set_Text("D_COMP", list.comp_id());
  }
  // A blank user widens the delete in the same way, and also takes in the rows stored under this
  // computer's name.
  if (Not_Empty_Text(user_no)) {
    where.lines.push_back("And (USER_NO=:D_USER)");
    where.params.Set_Text("D_USER", user_no);
  } else {
    where.lines.push_back("And (USER_NO=:D_USER OR USER_NO=:D_ALL OR USER_NO <:D_ZEROS OR USER_NO=:D_MACHINE)");
    where.params.Set_Text("D_USER", list.user_no());
    where.params.Set_Text("D_MACHINE", Get_Computer_Name());
  }
  return delete_list_where(std::move(where), list);
}

// ---------------------------------------------------------------------------
// Reading

void Expand_Memo_Params(O_Data_Table& rows) {
  for (int row = 0; row < rows.Rows_Count(); ++row)
    if (Trim_Text(rows.Get_Cell_AsText("PARAM_VAL", row)) == kParam_Memo_Marker)
      rows.Set_Cell_AsText("PARAM_VAL", row, rows.Get_Cell_AsText("S_PARAM", row));
}

void Merge_Param_Rows(const O_Data_Table& rows, O_Data_Table& result, bool want_computer, bool want_user,
                      bool want_all_users) {
  // Works in two passes: the first gathers the values of an id in one row, a column per source,
  // and the second chooses among them. An id with user value "5" and all-users value "7" and no
  // machine value ends with `PARAM_VAL` "5" and `PARAM_TYPE` "USER".
  result.Clear();
  for (const char* column : {"PARAM_ID", "MACHINE_VAL", "USER_VAL", "NO_USER_VAL", "PARAM_VAL", "PARAM_TYPE"})
    result.Add_text_Column(column);
  std::unordered_map<std::string, int> row_of_id;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string id = Upper_Text(rows.Get_Cell_AsText("PARAM_ID", row));
    const int order = Text2Int(rows.Get_Cell_AsText("USER_ORDER", row));
    // A row from a source that was not asked for gets no column. Its id still gets a result row,
    // which the second pass removes if no other source fills it.
    const char* column = order == 0 && want_computer ? "MACHINE_VAL"
                         : order == 1 && want_user   ? "USER_VAL"
                         : order == 2 && want_all_users ? "NO_USER_VAL"
                                                        : nullptr;
    // The row count before the insertion is the index the new row will have: with two ids present,
    // the third gets 2. An id seen before keeps its first index.
    auto [at, added] = row_of_id.try_emplace(id, result.Rows_Count());
    if (added) {
      result.Add_Empty_Row();
      result.Set_Cell_AsText("PARAM_ID", at->second, id);
    }
    // Rows come sorted by company: the last one of an id and source wins,
    // so an all-companies row ("NO") wins over the company's own.
    if (column != nullptr) result.Set_Cell_AsText(column, at->second, rows.Get_Cell_AsText("PARAM_VAL", row));
  }
  // Runs from last to first, so deleting a row does not shift those still to be visited. The
  // indexes in `row_of_id` no longer hold after this.
  for (int row = result.Rows_Count() - 1; row >= 0; --row) {
    std::string value, type;
    if (!choose_value(result.Get_Cell_AsText("MACHINE_VAL", row), result.Get_Cell_AsText("USER_VAL", row),
                      result.Get_Cell_AsText("NO_USER_VAL", row), value, type)) {
      result.Delete_Record(row);
      continue;
    }
    result.Set_Cell_AsText("PARAM_VAL", row, value);
    result.Set_Cell_AsText("PARAM_TYPE", row, type);
  }
  result.First();
}

int Query_Params(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                 const TStringList& ids, O_Data_Table& result, bool want_computer, bool want_user,
                 bool want_all_users, const std::string& extra_condition) {
  // Without ids the answer is -1 and `result` is not touched.
  if (ids.empty()) return -1;
  Bound_Lines stmt;
  stmt.params.Set_Text("P_COMP", Get_Session_Comp_Id(session_id));
  stmt.params.Set_Text("P_ALL", kAll_Slot);
  // Brackets hold the two company tests together, because this text follows other conditions
  // joined by "and". The extra condition is added to each block as plain text.
  std::string company = "and (A.COMP_NO=:P_COMP OR A.COMP_NO=:P_ALL)";
  if (Not_Empty_Text(extra_condition)) company += " and (" + extra_condition + ")";
  Bound_Lines id_lines;
  add_id_lines("A.PARAM_ID", "P_ID", ids, id_lines);
  // The id values are bound once, although their lines are repeated in each block under the same
  // names.
  for (const auto& [name, value] : id_lines.params.Items()) stmt.params.Set(name, value);

  int blocks = 0;
  auto add_block = [&](const char* order, const std::string& user_param, const std::string& user) {
    if (blocks++ > 0) stmt.lines.push_back("UNION ALL");
    // `USER_ORDER` records the source a row came from, 0 machine, 1 user, 2 all users, and
    // `Merge_Param_Rows` relies on these numbers. `PARAM` and `COMP` give the sort below names
    // that hold for the whole union.
    stmt.lines.push_back(std::string("Select \"") + order +
                         "\" as USER_ORDER,A.PARAM_ID as PARAM , A.COMP_NO as COMP ,A.*");
    stmt.lines.push_back(std::string("From ") + kTable_Macro + " A");
    stmt.lines.push_back("where ");
    stmt.lines.push_back("(");
    stmt.lines.insert(stmt.lines.end(), id_lines.lines.begin(), id_lines.lines.end());
    stmt.lines.push_back(")");
    stmt.lines.push_back("and A.USER_NO =:" + user_param);
    stmt.params.Set_Text(user_param, user);
    stmt.lines.push_back(company);
  };
  if (want_computer && computer_name != kAll_Slot) add_block("0", "P_MACHINE", computer_name);
  if (want_user) add_block("1", "P_USER", user_no);
  // For the user `kAll_Slot` this block is left out; when the user's rows are wanted, the block
  // above already reads the same ones. `P_ALL` is bound again here, with the value the company
  // test uses.
  if (want_all_users && user_no != kAll_Slot) add_block("2", "P_ALL", kAll_Slot);
  if (blocks == 0) {
    // Nothing asked: an empty result of the copied shape.
    result.Clear();
    return 0;
  }
  // `COMP` must stay in the sort: the merge lets the last row of an id and source win, so the
  // order of companies decides the value.
  if (blocks > 1) stmt.lines.push_back("Order By PARAM,USER_ORDER,COMP");

  O_Query query;
  query.SQL() = std::move(stmt.lines);
  query.SetParams(std::move(stmt.params));
  // If the query fails to open, its code is returned and `result` keeps what it had.
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  O_Data_Table work;
  Query2Data_Table(query, work);
  // A memo read as a field comes back as lines each ended by CR LF: the
  // value is taken as it was stored.
  for (int row = 0; !query.Eof(); query.Next(), ++row)
    work.Set_Cell_AsText("S_PARAM", row, query.Stored_Text("S_PARAM"));
  // Must come before the merge, which copies `PARAM_VAL` and never looks at `S_PARAM`.
  Expand_Memo_Params(work);
  // With a single source the rows are copied as read, with the table's own columns and no
  // `PARAM_TYPE`. An id stored both for the company and for all companies then appears twice.
  if (blocks == 1) {
    result.Clear();
    result.copy_from_table(work);
    result.First();
  } else {
    Merge_Param_Rows(work, result, want_computer, want_user, want_all_users);
  }
  return 0;
}

int Read_Params_Table(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                      const TStringList& ids, O_Data_Table& result, bool want_computer, bool want_user,
                      bool want_all_users) {
  return Query_Params(session_id, computer_name, user_no, ids, result, want_computer, want_user, want_all_users,
                      "");
}

int Load_Params_List(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                     const TStringList& ids, O_Param_Data_List& list, bool want_computer, bool want_user,
                     bool want_all_users) {
  if (ids.empty()) return -1;
  // The ids may be the list's own: they are copied before it is cleared.
  const TStringList wanted = ids;
  list.Clear();
  list.Clear_Params_id();
  O_Data_Table rows;
  const int rc = Read_Params_Table(session_id, computer_name, user_no, wanted, rows, want_computer, want_user,
                                   want_all_users);
  // The list has been cleared by now, so after a failed read it is empty.
  if (rc != 0) return rc;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    auto entry = std::make_unique<O_Param_Data>();
    entry->SetParam_Id(rows.Get_Cell_AsText("PARAM_ID", row));
    entry->SetParam_Val(rows.Get_Cell_AsText("PARAM_VAL", row));
    entry->SetParam_Found(kLogicTrue);
    // The ids are rebuilt from the rows read, so an id without a stored value is no longer in the
    // list afterwards. This line must precede the next, which gives the entry away.
    list.Add_Param_Id(entry->Param_Id());
    list.add(std::move(entry));
  }
  return 0;
}

int Load_User_Params(const std::string& session_id, const std::string&, const std::string& who,
                     O_Param_Data_List& list) {
  TStringList ids;
  list.get_params_as_stringlist(ids);
  // `who` serves as both machine and user name. A real one reads the machine and user rows without
  // falling back to the all-users rows; a blank one reads the all-users rows instead of the
  // user's.
  const bool real = Not_Null_Value(who);
  return Load_Params_List(session_id, who, who, ids, list, true, real, !real);
}

std::string Get_Param_Text(const std::string& session_id, const std::string& user_no, const std::string& param_id) {
  O_Data_Table rows;
  const bool real = Not_Null_Value(user_no);
  // A failed read gives the same empty text as a parameter that is not stored, so callers cannot
  // tell them apart.
  if (Read_Params_Table(session_id, user_no, user_no, {param_id}, rows, true, real, !real) != 0) return "";
  return rows.Rows_Count() > 0 ? rows.Get_Cell_AsText("PARAM_VAL", 0) : std::string();
}

std::string Read_Param_Text(const std::string& session_id, const std::string& user_no, const std::string& param_id) {
  return Get_Param_Text(session_id, user_no, param_id);
}

int Get_User_Param_Int(const std::string& session_id, const std::string& user_no, const std::string& param_id) {
  // A missing parameter arrives as empty text, so the answer is then whatever `Text2Int` makes of
  // that.
  return Text2Int(Get_Param_Text(session_id, user_no, param_id));
}

T_Logic Get_Param_Logic(const std::string& session_id, const std::string& user_no, const std::string& param_id) {
  return Text2Logic(Get_Param_Text(session_id, user_no, param_id));
}

std::string Get_Param_Text_Without_User(const std::string& session_id, const std::string& param_id) {
  // The blank user is what makes the read turn to the all-users rows.
  return Get_Param_Text(session_id, "", param_id);
}

int Get_Param_Int(const std::string& session_id, const std::string& param_id) {
  return Get_User_Param_Int(session_id, "", param_id);
}

bool Get_Param_Bool(const std::string& session_id, const std::string& param_id) {
  // Anything other than `kLogicTrue` counts as false, including a value that is neither true nor
  // false.
  return Get_Param_Logic(session_id, "", param_id) == kLogicTrue;
}

std::string Get_Session_Param_Text(const std::string& session_id, const std::string& param_id) {
  std::string text = Read_Param_Text(session_id, "", param_id);
  // The session's copy is replaced even when the text is empty, so a failed read also clears it.
  Set_Session_Data_Text(session_id, param_id, text);
  return text;
}

T_Logic Get_Session_Param_Logic(const std::string& session_id, const std::string& param_id) {
  const T_Logic value = Get_Param_Logic(session_id, "", param_id);
  // As with the text version, the session data takes the value whether or not a row was found.
  Set_Session_Data_Logic(session_id, param_id, value);
  return value;
}

int Load_Main_Params(const std::string& session_id, o_main_sys_params& params) {
  TStringList ids;
  for (int i = 0; i < params.Count(); ++i) {
    // The names already in `params` decide what is read, so a parameter without a line there is
    // not loaded. Lines without a name are skipped, and if no name is left the read answers -1.
    const std::string name = Param_Line_Name(params.Strings(i));
    if (!name.empty()) ids.push_back(name);
  }
  O_Data_Table rows;
  const int rc = Read_Params_Table(session_id, Get_Computer_Name(), Get_Session_User_Id(session_id), ids, rows,
                                   true, true, true);
  if (rc != 0) return rc;
  // Parameters with no stored value are not among the rows and keep the value they had in
  // `params`.
  for (int row = 0; row < rows.Rows_Count(); ++row)
    params.set_param(rows.Get_Cell_AsText("PARAM_ID", row), rows.Get_Cell_AsText("PARAM_VAL", row));
  return 0;
}

}  // namespace vdo
