// The user security record, its loading and the list of records.
#include "session/security.h"

#include <algorithm>

#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Loads what one session's user may do and answers questions about it from memory.
// Load_User_Security fills a record with the general type, the merged permission rows and one type
// per module; the query methods then scan those two tables without going back to the database.
// Super types have to be tested before a permission row is looked up, because a load reads no such
// rows for them. The records sit in one global list, where they are found by session, by user or
// by both.
constexpr int kId = 50;     // user, group and menu ids
// The module-table row that answers for every module without a row of its
// own.
constexpr const char* kAll_Modules = "NO";
constexpr int kName = 100;  // screen and dictionary names

// A permission text as letters, read in the ALL_ACCESS layout.
std::string perm_letters(const std::string& text) { return Perm_Set2Text(Text2Perm_Set(text, ALL_ACCESS)); }

// The index of the last row of the table whose cells match the test; -1.
template <class Match>
int last_row(const O_Data_Table& table, Match match) {
  // Scanning from the end makes the later row win when several match. An empty table starts at -1,
  // skips the loop and reports no match.
  for (int row = table.Rows_Count() - 1; row >= 0; --row)
    if (match(row)) return row;
  return -1;
}

// The columns are added again after the Clear because Load_User_Security and get_module_user_type
// address the cells by these two names.
void reset_module_table(O_Data_Table& table) {
  table.Clear();
  table.Add_text_Column("MODULE_ID");
  table.Add_text_Column("USER_TYPE");
}

// The user's own permission rows of the company, then the rows of its groups
// merged in. The table is left empty when there is no permission table.
int load_permissions(const std::string& session_id, const std::string& user_id, const std::string& comp_id,
                     const std::vector<std::string>& group_ids, O_Data_Table& table) {
  // Any non-zero answer counts as no table and is returned as success, so the load goes on and a
  // normal user ends up with no rows instead of an error.
  if (Check_Table_Exist(session_id, "S_USER_PERM_TBL") != 0) return 0;
  {
    O_Query query;
    query.SQL() = {"Select *", "From &S_USER_PERM_TBL A",
                   "Where A.COMP_ID = :SP_COMP And A.USER_ID = :SP_USER And A.OBJ_TYPE = \"U\"",
                   "Order By A.MODULE_ID,A.MENU_ID"};
    query.Params().Set_Text("SP_COMP", comp_id);
    query.Params().Set_Text("SP_USER", user_id);
    if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
    Query2Data_Table(query, table);
  }
  // The user's own texts are turned into letters before the merge, so every row ends in the same
  // form and get_form_dict_security_astext can hand out a cell as it stands.
  for (int row = 0; row < table.Rows_Count(); ++row)
    table.Set_Cell_AsText("PERMISSION", row, perm_letters(table.Get_Cell_AsText("PERMISSION", row)));
  // The merge needs at least one id: with none, the list built below would stay empty and the
  // condition would read "In )".
  if (group_ids.empty()) return 0;

  O_Query query;
  query.Params().Set_Text("SP_COMP", comp_id);
  std::string list;
  // Each id is bound as a parameter and only its name enters the SQL. Two groups give
  // "(:SP_G1,:SP_G2"; the closing bracket is added where the Where line is put together.
  for (std::size_t i = 0; i < group_ids.size(); ++i) {
    const std::string name = "SP_G" + std::to_string(i + 1);
    query.Params().Set_Text(name, group_ids[i]);
    list += (i == 0 ? "(:" : ",:") + name;
  }
  query.SQL() = {"Select A.USER_ID,A.MODULE_ID,A.MENU_ID,A.ACCESSTYPE,A.PERMISSION", "From &S_USER_PERM_TBL A",
                 "Where A.OBJ_TYPE = \"G\" And A.COMP_ID = :SP_COMP And A.USER_ID In " + list + ")",
                 "Order By A.MENU_ID,A.USER_ID"};
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string menu_id = query.AsText("MENU_ID");
    const std::string group_perm = perm_letters(query.AsText("PERMISSION"));
    // Rows are matched by menu id alone, as in get_menu_security; the module id plays no part. The
    // search also finds rows appended earlier in this loop, so a menu held by two groups ends as
    // one row with both sets joined.
    int row = last_row(table, [&](int r) { return table.Get_Cell_AsText("MENU_ID", r) == menu_id; });
    if (row < 0) {
      row = table.Add_Empty_Row() - 1;
      // The new row carries the user's id, not the group's, because the lookups compare USER_ID
      // with the record's user and would pass over a row under a group id.
      table.Set_Cell_AsText("USER_ID", row, user_id);
      table.Set_Cell_AsText("MODULE_ID", row, query.AsText("MODULE_ID"));
      table.Set_Cell_AsText("MENU_ID", row, menu_id);
      table.Set_Cell_AsText("ACCESSTYPE", row, query.AsText("ACCESSTYPE"));
      table.Set_Cell_AsText("PERMISSION", row, group_perm);
      continue;
    }
    // A union can only add: one group is enough to grant a permission the user's own row lacks,
    // and no group can take one away. The row keeps its own module and access type.
    const t_perm_type_set both =
        Text2Perm_Set(table.Get_Cell_AsText("PERMISSION", row), ALL_ACCESS) | Text2Perm_Set(group_perm, ALL_ACCESS);
    table.Set_Cell_AsText("PERMISSION", row, Perm_Set2Text(both));
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// o_security

o_security::o_security() { reset_module_table(f_module_table); }

// Looks at permission rows only and makes no test for a super type. After a load for an
// administrator or a company super user there are no such rows, so the answer is false and
// Is_Super has to be asked separately.
bool o_security::module_has_perm(const std::string& module_id) const {
  return last_row(f_data_table, [&](int r) {
           return f_data_table.Get_Cell_AsText("MODULE_ID", r) == module_id &&
                  !Trim_Text(f_data_table.Get_Cell_AsText("PERMISSION", r)).empty();
         }) >= 0;
}

T_User_Type o_security::get_module_user_type(const std::string& module_id) const {
  // This has to come before the table is read: loading stops early for an administrator and leaves
  // the module table empty.
  if (f_user_type == utADMIN_USER) return utADMIN_USER;
  // The module's own rows; without any, the row for every other module.
  auto strongest = [this](const std::string& id, bool& found) {
    T_User_Type type = utNORMAL_USER;
    for (int r = 0; r < f_module_table.Rows_Count(); ++r)
      if (f_module_table.Get_Cell_AsText("MODULE_ID", r) == id) {
        // Any row of the module counts as found, even one of the normal type. If the module has a
        // normal row and "NO" has a stronger one, the "NO" row is not consulted.
        found = true;
        type = std::max(type, Letter2User_Type(f_module_table.Get_Cell_AsText("USER_TYPE", r)));
      }
    return type;
  };
  bool found = false;
  T_User_Type type = strongest(module_id, found);
  if (!found) type = strongest(kAll_Modules, found);
  // The general type is the floor: a module row can raise the user above it but not lower the user
  // below it.
  return std::max(type, f_user_type);
}

T_Logic o_security::Is_Super(const std::string& module_id) const {
  // The first test spares the table scan; the second covers a user who is super in this module but
  // not in general.
  return Is_Super_User_Type(f_user_type) || Is_Super_User_Type(get_module_user_type(module_id)) ? kLogicTrue
                                                                                                : kLogicFalse;
}

t_perm_type_set o_security::get_menu_security(const std::string& module_id, const std::string& menu_id) const {
  // Without this test a company super user, who has no permission rows, would get the empty set.
  // The module id matters only here; the row below is found by user and menu.
  if (Is_Super(module_id) == kLogicTrue) return t_perm_type_set::full();
  const int row = last_row(f_data_table, [&](int r) {
    return f_data_table.Get_Cell_AsText("USER_ID", r) == f_user_id &&
           f_data_table.Get_Cell_AsText("MENU_ID", r) == menu_id;
  });
  if (row < 0) return {};
  return Text2Perm_Set(f_data_table.Get_Cell_AsText("PERMISSION", row), ALL_ACCESS);
}

std::string o_security::get_menu_security_astext(const std::string& module_id, const std::string& menu_id) const {
  return Perm_Set2Text(get_menu_security(module_id, menu_id));
}

std::string o_security::get_form_dict_security_astext(const std::string& form_id, const std::string& dict_id) const {
  // No module is given, so only the general type can be tested. A user who is super in a single
  // module is judged by the rows here.
  if (Is_Super_User_Type(f_user_type)) return Perm_Set2Text(t_perm_type_set::full());
  // Either id is enough and neither takes precedence: if row 3 matches the dictionary and row 7
  // the form, row 7 answers.
  const int row = last_row(f_data_table, [&](int r) {
    if (f_data_table.Get_Cell_AsText("USER_ID", r) != f_user_id) return false;
    return (!dict_id.empty() && f_data_table.Get_Cell_AsText("DICT_ID", r) == dict_id) ||
           (!form_id.empty() && f_data_table.Get_Cell_AsText("FORM_ID", r) == form_id);
  });
  return row < 0 ? "" : f_data_table.Get_Cell_AsText("PERMISSION", row);
}

t_perm_type_set o_security::get_form_dict_security(const std::string& form_id, const std::string& dict_id) const {
  return Text2Perm_Set(get_form_dict_security_astext(form_id, dict_id), ALL_ACCESS);
}

void o_security::assign_from(const o_security& sec) {
  if (&sec == this) return;
  f_user_id = sec.f_user_id;
  f_user_type = sec.f_user_type;
  f_session_id = sec.f_session_id;
  f_data_table.copy_from_table(sec.f_data_table);
}

// ---------------------------------------------------------------------------
// The list

o_security* O_security_list::get_user(const std::string& session_id, const std::string& user_id) const {
  for (int i = 0; i < count(); ++i)
    if (o_security* sec = get_obj(i); sec != nullptr && sec->session_id() == session_id && sec->user_id() == user_id)
      return sec;
  return nullptr;
}

o_security* O_security_list::get_user_by_session(const std::string& session_id) const {
  for (int i = 0; i < count(); ++i)
    if (o_security* sec = get_obj(i); sec != nullptr && sec->session_id() == session_id) return sec;
  return nullptr;
}

o_security* O_security_list::get_user_by_id(const std::string& user_id) const {
  // A record has an empty user id until its first load, so an empty argument would match a record
  // that is not loaded yet.
  for (int i = 0; i < count(); ++i)
    if (o_security* sec = get_obj(i); sec != nullptr && sec->user_id() == user_id) return sec;
  return nullptr;
}

O_security_list& Security_List() {
  // Built on the first call, so code that runs early can use the list whatever the order in which
  // global objects are set up.
  static O_security_list list;
  return list;
}

// ---------------------------------------------------------------------------
// Loading

int Load_User_Security(const std::string& session_id, o_security& sec) {
  const std::string user_id = Get_Session_User_Id(session_id);
  const std::string comp_id = Get_Session_Comp_Id(session_id);
  // The ids are stored before anything can fail. After a failed load the record still names its
  // user and company, but with a normal type and no rows it grants nothing.
  sec.Setsession_id(session_id);
  sec.Setuser_id(user_id);
  sec.Setcomp_id(comp_id);
  // The true type is written only on the two successful ways out, so each early return below
  // leaves a normal user.
  sec.Setuser_type(utNORMAL_USER);
  sec.data_table().Clear();
  reset_module_table(sec.module_table());

  User_Type_Rows rows;
  if (const int rc = Load_User_Type_Rows(session_id, user_id, comp_id, rows); rc != 0) return rc;
  const T_User_Type general = rows.General_Type();
  if (general == utADMIN_USER) {
    sec.Setuser_type(general);
    return 0;
  }
  // A company super user holds every permission, but a module row of the
  // user or a group may still make it administrator there.
  if (!Is_Super_User_Type(general)) {
    // The own rows may already be in the table when the group query fails. They are dropped, so a
    // failed load does not leave half of the permissions in force.
    if (const int rc = load_permissions(session_id, user_id, comp_id, rows.Group_Ids(), sec.data_table());
        rc != 0) {
      sec.data_table().Clear();
      return rc;
    }
  }
  O_Data_Table& modules = sec.module_table();
  auto add_module = [&modules](const std::string& module_id, T_User_Type type) {
    const int row = modules.Add_Empty_Row() - 1;
    modules.Set_Cell_AsText("MODULE_ID", row, module_id);
    modules.Set_Cell_AsText("USER_TYPE", row, User_Type2Letter(type));
  };
  for (const std::string& module_id : rows.Modules()) add_module(module_id, rows.Module_Type(module_id));
  // This row is added even when no module has rows of its own, because get_module_user_type falls
  // back on it for a module it does not find.
  add_module(kAll_Modules, rows.Other_Module_Type());
  sec.Setuser_type(general);
  return 0;
}

void Register_Security_Schema() {
  // Users and groups share one table, told apart by OBJ_TYPE; so do their
  // module rows and their permission rows.
  Add_Table_Schema_Columns(
      "S_USER_TBL",
      {Text_Col("OBJ_TYPE", 2), Text_Col("USER_ID", kId), Text_Col("USER_TYPE", 2), Logic_Col("GROUPS")},
      {"OBJ_TYPE", "USER_ID"});
  // Unlike S_USER_TBL, these rows carry a company, so the type of one user or group can differ by
  // company as well as by module.
  Add_Table_Schema_Columns("S_MODULE_USER_TBL",
                           {Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10), Text_Col("OBJ_TYPE", 2),
                            Text_Col("USER_ID", kId), Text_Col("USER_TYPE", 2)},
                           {"MODULE_ID", "COMP_ID", "OBJ_TYPE", "USER_ID"});
  // load_permissions uses these names in its SQL and in its cell writes, so a renamed column has
  // to be changed there too.
  Add_Table_Schema_Columns("S_USER_PERM_TBL",
                           {Text_Col("OBJ_TYPE", 2), Text_Col("USER_ID", kId), Text_Col("COMP_ID", 10),
                            Text_Col("MODULE_ID", 10), Text_Col("MENU_ID", kName), Text_Col("ACCESSTYPE", 20),
                            Text_Col("PERMISSION", 20), Text_Col("MAIN_ID", kId)},
                           {"OBJ_TYPE", "USER_ID", "COMP_ID", "MODULE_ID"});
}

}  // namespace vdo
