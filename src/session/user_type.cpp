// The effective user type and the reading of the rows that decide it.
#include "session/user_type.h"

#include <algorithm>

#include "core/lines.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"

namespace vdo {
namespace {

// Works out how strong a user is in a module from rows of three tables. Load_User_Type_Rows builds
// one object for the user and one for each group, and hangs the main type and the module rows on
// them; the Obj_ functions then judge one object, and the methods of User_Type_Rows take the
// largest result. The reads must run in their order, since each builds its SQL from the objects
// gathered so far. Taking the largest relies on the enum values rising with the rights.
constexpr const char* kAll = "NO";  // a key column value standing for every module or company

// The ":" names and their list "(:UT_G1,:UT_G2,...)" for the ids, bound in
// the query; empty for no ids.
std::string bind_id_list(O_Query& query, const std::vector<std::string>& ids) {
  std::string list;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string name = "UT_G" + std::to_string(i + 1);
    query.Params().Set_Text(name, ids[i]);
    // For two ids the text grows from "(:UT_G1" to "(:UT_G1,:UT_G2", and the return adds the
    // closing bracket.
    list += (i == 0 ? "(:" : ",:") + name;
  }
  return list.empty() ? list : list + ")";
}

// The pointer leads into the objects vector, so it holds only until the next object is added.
User_Type_Obj* find_obj(User_Type_Rows& rows, const std::string& obj_type, const std::string& id) {
  for (User_Type_Obj& obj : rows.objects)
    if (obj.obj_type == obj_type && obj.id == id) return &obj;
  return nullptr;
}

// The ids of the user's membership rows, each once, in id order.
int read_memberships(const std::string& session_id, const std::string& user_id, std::vector<std::string>& ids) {
  if (Check_Table_Exist(session_id, "S_USER_GRP_TBL") != 0) return 0;
  O_Query query;
  query.SQL() = {"Select A.GROUP_ID", "From &S_USER_GRP_TBL A", "Where A.USER_ID = :UT_USER",
                 "Order By A.GROUP_ID"};
  query.Params().Set_Text("UT_USER", user_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string id = query.AsText("GROUP_ID");
    // Only the blank test uses the trimmed text; the id is kept as stored, because later rows are
    // matched to it exactly. Repeated ids can come up because the query does not narrow the rows
    // to one company.
    if (Trim_Text(id).empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    ids.push_back(id);
  }
  return 0;
}

// The main rows of the user, of its membership groups and of the groups for
// all users (added to the objects).
int read_main_rows(const std::string& session_id, User_Type_Rows& rows) {
  if (Check_Table_Exist(session_id, "S_USER_TBL") != 0) return 0;
  O_Query query;
  query.Params().Set_Text("UT_USER", rows.user_id);
  // At this point the objects hold membership groups only; the groups for all users are found by
  // the query itself, through GROUPS.
  const std::string members = bind_id_list(query, rows.Group_Ids());
  query.SQL() = {"Select A.OBJ_TYPE,A.USER_ID,A.USER_TYPE", "From &S_USER_TBL A",
                 "Where (A.OBJ_TYPE = \"U\" And A.USER_ID = :UT_USER)",
                 members.empty() ? "Or (A.OBJ_TYPE = \"G\" And A.GROUPS = \"1\")"
                                 : "Or (A.OBJ_TYPE = \"G\" And (A.GROUPS = \"1\" Or A.USER_ID In " + members + "))",
                 "Order By A.OBJ_TYPE,A.USER_ID"};
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string obj_type = query.AsText_trim("OBJ_TYPE");
    const std::string id = query.AsText("USER_ID");
    if (obj_type == "G" && Trim_Text(id).empty()) continue;
    User_Type_Obj* obj = find_obj(rows, obj_type, id);
    if (obj == nullptr) {
      // The user's object exists before this read, so a user row that matches no object is passed
      // over; only groups may be added here.
      if (obj_type != "G") continue;
      rows.objects.push_back(User_Type_Obj{"G", id, utNORMAL_USER, {}});
      // Adding an object can move the whole vector, so the address is taken after the push_back.
      obj = &rows.objects.back();
    }
    obj->main_type = Letter2User_Type(query.AsText("USER_TYPE"));
  }
  return 0;
}

// The module rows of the company and of "NO" of every object.
int read_module_rows(const std::string& session_id, User_Type_Rows& rows) {
  if (Check_Table_Exist(session_id, "S_MODULE_USER_TBL") != 0) return 0;
  O_Query query;
  query.Params().Set_Text("UT_USER", rows.user_id);
  query.Params().Set_Text("UT_COMP", rows.comp_id);
  // This list now includes the groups for all users that read_main_rows added, which is why the
  // module rows are read last.
  const std::string groups = bind_id_list(query, rows.Group_Ids());
  TStringList lines = {"Select A.OBJ_TYPE,A.USER_ID,A.MODULE_ID,A.COMP_ID,A.USER_TYPE",
                       "From &S_MODULE_USER_TBL A", "Where (A.COMP_ID = :UT_COMP Or A.COMP_ID = \"NO\")"};
  if (groups.empty())
    lines.push_back("And A.OBJ_TYPE = \"U\" And A.USER_ID = :UT_USER");
  else
    lines.push_back("And ((A.OBJ_TYPE = \"U\" And A.USER_ID = :UT_USER) Or (A.OBJ_TYPE = \"G\" And A.USER_ID In " +
                    groups + "))");
  lines.push_back("Order By A.OBJ_TYPE,A.USER_ID,A.MODULE_ID,A.COMP_ID");
  query.SQL() = lines;
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    User_Type_Obj* obj = find_obj(rows, query.AsText_trim("OBJ_TYPE"), query.AsText("USER_ID"));
    // Rows are tied to objects by exact type and id; a row that matches none is dropped.
    if (obj == nullptr) continue;
    obj->module_rows.push_back(
        {query.AsText("MODULE_ID"), query.AsText("COMP_ID"), Letter2User_Type(query.AsText("USER_TYPE"))});
  }
  return 0;
}

const User_Type_Obj::Module_Row* find_row(const User_Type_Obj& obj, const std::string& module,
                                          const std::string& comp) {
  for (const User_Type_Obj::Module_Row& row : obj.module_rows)
    if (row.module_id == module && row.comp_id == comp) return &row;
  return nullptr;
}

}  // namespace

T_User_Type Obj_Module_Type(const User_Type_Obj& obj, const std::string& module_id, const std::string& comp_id) {
  if (obj.main_type == utADMIN_USER) return utADMIN_USER;
  T_User_Type type = utNORMAL_USER;
  // The first row found decides, not the strongest. With module GL and company 01, a normal row
  // (GL, "NO") hides a module super user row (GL, 01), and the result is normal.
  const std::pair<std::string, std::string> order[] = {{module_id, kAll}, {kAll, comp_id}, {module_id, comp_id}};
  for (const auto& [module, comp] : order) {
    if (const User_Type_Obj::Module_Row* row = find_row(obj, module, comp)) {
      type = row->type;
      break;
    }
  }
  // Brings back a company super user row that the search stopped short of. If (GL, "NO") says
  // module super user and ("NO", 01) says company super user, the loop ends at the first and this
  // line raises the result to the second.
  return std::max(type, Obj_General_Type(obj, comp_id));
}

T_User_Type Obj_General_Type(const User_Type_Obj& obj, const std::string& comp_id) {
  if (obj.main_type == utADMIN_USER) return utADMIN_USER;
  const User_Type_Obj::Module_Row* row = find_row(obj, kAll, comp_id);
  // Only the company super user type reaches every module from this row; another type there does
  // not count as general.
  return row != nullptr && row->type == utCOMPANY_SUPER_USER ? utCOMPANY_SUPER_USER : utNORMAL_USER;
}

T_User_Type Obj_Other_Module_Type(const User_Type_Obj& obj, const std::string& comp_id) {
  if (obj.main_type == utADMIN_USER) return utADMIN_USER;
  const User_Type_Obj::Module_Row* row = find_row(obj, kAll, comp_id);
  // Unlike the general type, this takes whatever type the row holds, since it is the only row that
  // can apply to a module without rows of its own.
  return row != nullptr ? row->type : utNORMAL_USER;
}

T_User_Type User_Type_Rows::Module_Type(const std::string& module_id) const {
  // Starting from normal gives a defined answer even when there are no objects.
  T_User_Type type = utNORMAL_USER;
  for (const User_Type_Obj& obj : objects) type = std::max(type, Obj_Module_Type(obj, module_id, comp_id));
  return type;
}

T_User_Type User_Type_Rows::General_Type() const {
  T_User_Type type = utNORMAL_USER;
  for (const User_Type_Obj& obj : objects) type = std::max(type, Obj_General_Type(obj, comp_id));
  return type;
}

T_User_Type User_Type_Rows::Other_Module_Type() const {
  T_User_Type type = utNORMAL_USER;
  for (const User_Type_Obj& obj : objects) type = std::max(type, Obj_Other_Module_Type(obj, comp_id));
  return type;
}

std::vector<std::string> User_Type_Rows::Group_Ids() const {
  std::vector<std::string> ids;
  for (const User_Type_Obj& obj : objects)
    if (obj.obj_type == "G") ids.push_back(obj.id);
  return ids;
}

std::vector<std::string> User_Type_Rows::Modules() const {
  std::vector<std::string> modules;
  for (const User_Type_Obj& obj : objects)
    for (const User_Type_Obj::Module_Row& row : obj.module_rows)
      if (row.module_id != kAll) modules.push_back(row.module_id);
  // std::unique drops only neighbours that are equal, so the sort has to come first.
  std::sort(modules.begin(), modules.end());
  modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
  return modules;
}

bool Id_Has_Control_Char(const std::string& id) {
  return std::any_of(id.begin(), id.end(), [](char c) {
    // Where char is signed, bytes from 128 up are negative and would pass the test for below 32;
    // the cast keeps letters of the upper half, such as Arabic ones, from counting as control
    // characters.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
}

int Load_User_Type_Rows(const std::string& session_id, const std::string& user_id, const std::string& comp_id,
                        User_Type_Rows& rows) {
  // Earlier contents are replaced before the ids are checked, so a refused id leaves the ids set
  // and no objects.
  rows = User_Type_Rows{user_id, comp_id, {}};
  if (Id_Has_Control_Char(user_id)) return kErr_User_Id_Not_Exist;
  if (Id_Has_Control_Char(comp_id)) return kErr_Company_Not_Exist;
  // Added before any read, so a user without a main row still has an object that can collect
  // module rows.
  rows.objects.push_back(User_Type_Obj{"U", user_id, utNORMAL_USER, {}});
  std::vector<std::string> members;
  if (const int rc = read_memberships(session_id, user_id, members); rc != 0) return rc;
  for (const std::string& id : members) rows.objects.push_back(User_Type_Obj{"G", id, utNORMAL_USER, {}});
  if (const int rc = read_main_rows(session_id, rows); rc != 0) return rc;
  return read_module_rows(session_id, rows);
}

int Read_User_Module_Type(const std::string& session_id, const std::string& user_id, const std::string& module_id,
                          const std::string& comp_id, T_User_Type& type) {
  // Set before the load, so that each failing return leaves the caller with the weakest type.
  type = utNORMAL_USER;
  User_Type_Rows rows;
  if (const int rc = Load_User_Type_Rows(session_id, user_id, comp_id, rows); rc != 0) return rc;
  type = rows.Module_Type(module_id);
  return 0;
}

}  // namespace vdo
