// Access filters and secured codes: the loaders of access, permission and
// site rows, the secured-code test, and the filters of dictionary tables.
#include "data/access_filter.h"

#include <memory>

#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/session_records.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// The query's parameters of bound lines.
void set_query_params(O_Query& query, const Sql_Params& params) {
  // The null test comes first, so a null parameter's `value` and type are never looked at. Types
  // other than image, numbers and dates included, are bound as their text.
  for (const Sql_Param& p : params) {
    if (p.is_null)
      query.Params().Set_Null(p.name);
    else if (p.data_type == IS_IMAGE)
      query.Params().Set_Blob(p.name, p.value);
    else
      query.Params().Set_Text(p.name, p.value);
  }
}

// Runs the lines as a select with the parameters in the caller's query.
int open_lines(const std::string& session_id, const TStringList& lines, const Sql_Params& params, O_Query& query) {
  // The caller owns the query because the rows are read from it after this returns; a status other
  // than 0 means there is nothing to read.
  query.SQL() = lines;
  set_query_params(query, params);
  return query.Open_Query(session_id);
}

// Adds the id to the application's list of dictionaries with secured codes.
void add_secured_dict(const std::string& dict_id) {
  // The list belongs to the application data, not to a session, so repeated loads meet ids already
  // there; the search ignoring case keeps each id in it once.
  TStringList& ids = Main_Data().User_Dict_Security;
  if (Index_Of_No_Case(dict_id, ids) < 0) ids.push_back(dict_id);
}


// The prefix when its filter applies to the entry: Use_System_Prefix "1", a
// prefix and the session's _ADD_SITE_FLD "0". "" otherwise.
std::string applying_prefix(const O_Dict& entry, const std::string& prefix) {
  // The session asked is the entry's own `session_id`, not one handed in by the caller.
  if (entry.Use_System_Prefix != kLogicTrue || prefix.empty()) return "";
  if (GetAdd_Site_Field(entry.session_id) != kLogicFalse) return "";
  return prefix;
}

// Whether the entry's code column may stand in SQL text (logged when not).
bool code_column_ok(const O_Dict& entry) {
  // A list of one field is built just to reuse the entry's check of column names; the empty value
  // plays no part in it.
  O_Flds code;
  code.Add_Text_Fld(entry.AFld_Name(), "");
  return entry.Check_Column_Names(code);
}

// The bound prefix condition for a prefix that applies; the caller checked
// the code column (`code_column_ok`).
std::string prefix_line(const O_Dict& entry, const std::string& alias, const std::string& prefix,
                        const std::string& param, Sql_Params& params) {
  // The pattern and the ESCAPE clause belong together: prefix "A_" is bound as "A!_%", and without
  // the clause the "!" would be matched as an ordinary character. A prefix such as "AB" is bound
  // as "AB%" and gets no clause.
  bool escaped = false;
  const std::string pattern = Like_Prefix_Pattern(prefix, &escaped);
  params.push_back({param, pattern, IS_TEXT, false});
  std::string line = Add_Dot_If_None(alias) + entry.AFld_Name() + " Like :" + param;
  if (escaped) line += " ESCAPE \"!\"";
  return line;
}

}  // namespace

// ---------------------------------------------------------------------------
// Secured codes

T_Logic Code_Is_Secured(O_Dict& entry, const std::string& Code_Id) {
  const int type = entry.User_Secured_Access_Type;
  if (type != 0 && type != 1) return kLogicFalse;
  const TStringList& codes = entry.User_Secured_Codes();
  bool covered = Index_Of_No_Case(Code_Id, codes) >= 0;
  // The walk over the listed codes is needed only when the direct search failed and the format has
  // levels; one listed ancestor is enough.
  if (!covered && entry.Format().Max_levels() > 1)
    for (const std::string& code : codes)
      if (entry.Format().Is_Ancestor(code, Code_Id) == kLogicTrue) {
        covered = true;
        break;
      }
  // Type 0 and type 1 read the same result in opposite ways. With "10" listed and an ancestor of
  // "1005", `covered` is true for "1005": type 0 gives "1" (barred), type 1 gives "0" (allowed).
  return Bool2Logic(type == 0 ? covered : !covered);
}

T_Logic Is_Dict_Code_Secured(const std::string& session_id, const std::string& Dict_Id,
                             const std::string& Dict_Id_Master, const std::string& Code) {
  const std::string id = Dict_Id.empty() ? Dict_Id_Master : Dict_Id;
  if (id.empty()) return kLogicFalse;
  O_Dict* entry = Get_Dict_By_Id(session_id, id);
  if (entry == nullptr) return kLogicFalse;
  // The super user test uses the entry's module, so the dictionary has to be found first; it comes
  // before the code test because an empty list of access type 1 would bar a super user too.
  if (Session_Records().Is_Super(session_id, entry->Module_Id) == kLogicTrue) return kLogicFalse;
  return Code_Is_Secured(*entry, Code);
}

// The master id is passed as "", so there is no second dictionary to fall back on: an empty or
// unknown `Dict_Id` gives "1".
T_Logic Check_Dict_Code_Access(const std::string& session_id, const std::string& Code, const std::string& Dict_Id) {
  return Not_Logic(Is_Dict_Code_Secured(session_id, Dict_Id, "", Code));
}

// ---------------------------------------------------------------------------
// Loaders

int Load_User_Secured_Codes(O_Dict* entry, const std::string& session_id) {
  const std::string user = Get_Session_User_Id(session_id);
  const std::string comp = Get_Session_Comp_Id(session_id);
  if (entry != nullptr) {
    // Emptied before the read because a user without rows never reaches the loop, and codes of an
    // earlier load would otherwise stay.
    entry->clear_user_secured_codes();
    add_secured_dict(entry->Id());
  }
  // The user's own rows, then those stored under "G_" + each of his groups.
  const std::string dict_line = "And A.DICT_ID = :SC_DICT_ID";
  // The two selects are joined by Union, not Union All, so a code stored both for the user and for
  // one of his groups arrives as one row.
  TStringList lines = {"Select A.DICT_ID,A.ID_CODE", "From &S_User_Access_Tbl A", "Where A.COMP_ID = :SC_COMP_ID",
                       "And A.USER_ID = :SC_USER_ID"};
  // Each half of the union needs its own dictionary condition; the same line is added again after
  // the second half.
  if (entry != nullptr) lines.push_back(dict_line);
  // Group rows share the table with user rows and are told apart by the key alone: a member of
  // group "7" gets the rows whose USER_ID is "G_7".
  lines.insert(lines.end(), {"Union", "Select A.DICT_ID,A.ID_CODE", "From &S_User_Access_Tbl A",
                             ",&S_USER_GRP_TBL B", "Where B.USER_ID = :SC_USER_ID", "and A.COMP_ID = :SC_COMP_ID",
                             "and A.COMP_ID = B.COMP_ID", "And \"G_\" || B.GROUP_ID = A.USER_ID"});
  if (entry != nullptr) lines.push_back(dict_line);
  lines.push_back("Order By DICT_ID,ID_CODE");
  // Each name is bound once although it stands in both halves. SC_DICT_ID is bound only when its
  // condition was added above.
  Sql_Params params = {{"SC_COMP_ID", comp, IS_TEXT, false}, {"SC_USER_ID", user, IS_TEXT, false}};
  if (entry != nullptr) params.push_back({"SC_DICT_ID", entry->Id(), IS_TEXT, false});

  O_Query query;
  if (const int rc = open_lines(session_id, lines, params, query); rc != 0) return rc;
  O_Dict* current = entry;
  // Rows come sorted by dictionary: each id is looked up once.
  std::string current_id;
  // Tells "no row seen yet" from an empty id, so that a first row with a blank DICT_ID is still
  // looked up.
  bool looked_up = false;
  for (; !query.Eof(); query.Next()) {
    if (entry == nullptr) {
      const std::string dict_id = query.AsText_trim("DICT_ID");
      // Both sides are compared in upper case: neighbouring rows whose ids differ only in case
      // count as one dictionary, otherwise the second spelling would empty the list just filled by
      // the first.
      if (!looked_up || current_id != Identifier_Text(Upper_Text(dict_id))) {
        looked_up = true;
        current_id = Identifier_Text(Upper_Text(dict_id));
        current = Get_Dict_By_Id(session_id, dict_id);
        if (current != nullptr) {
          current->clear_user_secured_codes();
          add_secured_dict(current->Id());
        }
      }
    }
    // A failed lookup stays in `current` as null, so the remaining rows of that id are skipped
    // without asking again.
    if (current == nullptr) continue;
    const std::string code = query.AsText_trim("ID_CODE");
    current->add_user_secured_code(code);
    Dict_User_Data_List().add_secure_code(comp, current->Id(), user, code);
  }
  return 0;
}

int Load_All_User_Secured_Codes(const std::string& session_id) { return Load_User_Secured_Codes(nullptr, session_id); }

int Load_Dict_Perms(const std::string& session_id, const std::string& Comp_Id, const std::string& User_Id) {
  if (Check_Table_Exist(session_id, "S_DICT_PERM_TBL") != 0) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Comp_Id);
  keys.Add_Text_Fld("USER_ID", User_Id);
  O_Query query;
  const int rc =
      Open_Table_Select_By_Key_Flds(session_id, "S_DICT_PERM_TBL", &keys, nullptr, kLogicFalse, "", &query);
  // Having no rows is a normal outcome here, so this status is turned into success before the
  // general test.
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // A fresh object for each row keeps the letters of one row from reaching the next dictionary.
    O_Dict_Perm perm;
    perm.Access_Perm().Init_Perm();
    perm.SetDict_Id(query.AsText_trim("DICT_ID"));
    perm.Access_Perm().SetComp_Id(query.AsText_trim("COMP_ID"));
    perm.Access_Perm().SetUser_Id(query.AsText_trim("USER_ID"));
    perm.Access_Perm().SetPermAsText(query.AsText_trim("ACCESSPERM"));
    // The entry is looked up for `Comp_Id`, which need not be the session's company.
    if (O_Dict* entry = Get_Comp_Dict_With_Table(session_id, Comp_Id, perm.Dict_Id()))
      entry->Dict_Perm().Assign(perm.Access_Perm());
  }
  return 0;
}

int Load_User_Sites(const std::string& session_id) {
  if (Check_Table_Exist(session_id, "S_USER_SITE_TBL") != 0) return 0;
  O_Main_Data& main = Main_Data();
  // Both lists are emptied before the _ADD_SITE_FLD test, so switching the setting off also drops
  // the sites of an earlier load.
  main.User_Site_Show.clear();
  main.User_Site_Hide.clear();
  if (GetAdd_Site_Field(session_id) == kLogicFalse) return 0;
  const TStringList lines = {"Select SITE_ID,VIEW_TYPE", "From &S_USER_SITE_TBL A", "Where USER_ID = :US_USER_ID",
                             "And COMP_ID = :US_COMP_ID", "And OBJ_TYPE = \"U\"", "Order By SITE_ID"};
  const Sql_Params params = {{"US_USER_ID", Get_Session_User_Id(session_id), IS_TEXT, false},
                             {"US_COMP_ID", Get_Session_Comp_Id(session_id), IS_TEXT, false}};
  O_Query query;
  if (const int rc = open_lines(session_id, lines, params, query); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    TStringList& sites = query.AsInt("VIEW_TYPE") != 0 ? main.User_Site_Hide : main.User_Site_Show;
    sites.push_back(query.AsText_trim("SITE_ID"));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Records and filters

int Set_Dict_Rec_Owner(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                       const std::string& Owner) {
  if (Is_Zero_Text(Code)) return 0;
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  if (entry == nullptr || entry->Table_Info() == nullptr) return 0;
  std::unique_ptr<O_Flds> keys = entry->Key_Flds(Code);
  O_Flds set;
  // REC_OWNER is the one column handed to the update; the key fields built from the code choose
  // the rows.
  set.Add_Text_Fld("REC_OWNER", Owner);
  return Update_Table_Info_Recs(session_id, entry->Table_Info(), keys.get(), set);
}

std::string Get_System_Prefix_Filter(const O_Dict* entry, const std::string& alias) {
  if (entry == nullptr) return "";
  const std::string prefix = applying_prefix(*entry, Get_Dict_System_Prefix(entry));
  if (prefix.empty()) return "";
  // An empty text would mean "no filter" to the caller and let every row through, so an unusable
  // column name gives a condition that matches nothing.
  if (!code_column_ok(*entry)) return kDict_No_Row_Condition;
  bool escaped = false;
  const std::string pattern = Like_Prefix_Pattern(prefix, &escaped);
  // The value goes into the text here, so it must pass through `dict_sql_literal`. Alias "T",
  // column "ID" and prefix "AB" give: T.ID Like "AB%".
  std::string condition = Add_Dot_If_None(alias) + entry->AFld_Name() + " Like " + dict_sql_literal(pattern);
  if (escaped) condition += " ESCAPE \"!\"";
  return condition;
}

Sql_Lines System_Prefix_Filter_Lines(const O_Dict* entry, const std::string& alias, const std::string& param) {
  Sql_Lines lines;
  if (entry == nullptr) return lines;
  const std::string prefix = applying_prefix(*entry, Get_Dict_System_Prefix(entry));
  if (prefix.empty()) return lines;
  if (!code_column_ok(*entry)) {
    // This line holds no parameter, so `params` stays empty to match it.
    lines.lines.push_back(kDict_No_Row_Condition);
    return lines;
  }
  lines.lines.push_back(prefix_line(*entry, alias, prefix, param, lines.params));
  return lines;
}

Sql_Lines Dict_Filter_Lines(const O_Dict& entry, const std::string& alias, T_Logic Disable_Prefix,
                            const std::string& param_stem) {
  Sql_Lines out;
  // The blank code is enough, since just the fixed key columns in front of the code column are
  // used below.
  std::unique_ptr<O_Flds> flds = entry.Key_Flds("");
  if (entry.Filter_Flds_Event) {
    O_Flds added;
    entry.Filter_Flds_Event(added);
    // Inserted at the front so that the code column stays last; the loop below leaves out the last
    // field by position.
    flds->Insert_Flds(0, added);
  }
  // A column that is not a name makes the filter match no row.
  auto no_row = [] {
    Sql_Lines none;
    none.lines.push_back(std::string("(") + kDict_No_Row_Condition + ")");
    return none;
  };
  // Column names cannot be bound and go into the text as they are, so all of them, the event's
  // included, are checked before the first is used.
  if (!entry.Check_Column_Names(*flds)) return no_row();
  const std::string dotted = Add_Dot_If_None(alias);
  std::string filter;
  int n = 0;
  // The fixed key columns that have values; the code column (last) is not.
  for (int i = 0; i + 1 < flds->count(); ++i) {
    const O_Fld* fld = flds->Get(i);
    if (fld == nullptr) continue;
    const std::string value = fld->AsText();
    if (value.empty()) continue;
    // The number grows only for columns that have a value. With stem "CR" and an empty second
    // column, the first and third become CR_1 and CR_2; the prefix uses CR_P, which cannot clash
    // with them.
    const std::string param = param_stem + "_" + std::to_string(++n);
    out.params.push_back({param, value, IS_TEXT, false});
    filter += (filter.empty() ? "" : " AND ") + dotted + fld->Name() + " = :" + param;
  }
  if (Disable_Prefix == kLogicFalse) {
    const std::string prefix = applying_prefix(entry, entry.Get_dict_System_Prefix());
    if (!prefix.empty()) {
      // Returning a new result drops the parameters already gathered in `out`, which would have no
      // place in the no-row text.
      if (!code_column_ok(entry)) return no_row();
      const std::string line = prefix_line(entry, alias, prefix, param_stem + "_P", out.params);
      filter = filter.empty() ? line : filter + " And " + line;
    }
  }
  // The entity's own condition holds also when nothing else applies.
  if (!entry.Extra_Filter.empty()) filter = filter.empty() ? entry.Extra_Filter : filter + " and " + entry.Extra_Filter;
  if (filter.empty()) return out;
  // The brackets let a caller join the filter to other conditions as one unit, for example
  // (A.COMP_ID = :CR_1 And A.ID Like :CR_P).
  out.lines.push_back("(" + filter + ")");
  return out;
}

int Count_Dict_Recs(const std::string& session_id, const O_Dict* entry) {
  if (entry == nullptr || entry->Table_Info() == nullptr) return 0;
  if (Check_Table_Info_Exist(session_id, entry->Table_Info()) != 0) return 0;
  // The alias must be the one given to the table in the select below. The filter has at most one
  // line, so `front()` takes all of it.
  const Sql_Lines filter = Dict_Filter_Lines(*entry, "A", kLogicFalse, "CR");
  TStringList lines = {" Select Count(*) as RECORDCOUNT From &" + entry->Table_Info()->Name() + " A"};
  if (!filter.lines.empty()) lines.push_back(" Where " + filter.lines.front());
  O_Query query;
  // A failed read also gives 0, so a caller cannot tell it from an empty table.
  if (open_lines(session_id, lines, filter.params, query) != 0) return 0;
  return query.AsInt("RECORDCOUNT");
}

int Add_Dict_Filter_Line(const std::string& session_id, const std::string& Dict_Id, const std::string& alias,
                         TStringList& lines) {
  if (Is_Empty_Text(Dict_Id)) return 0;
  const O_Dict* entry = Get_Dict_By_Id(session_id, Dict_Id);
  if (entry == nullptr) return 0;
  const std::string filter = entry->Dict_Filter(alias, kLogicFalse);
  if (filter.empty()) return 0;
  // Lines that are not empty must already end in a condition, since "And " is put in front without
  // looking at them; a list holding just the select part would give a broken statement.
  lines.push_back(lines.empty() ? filter : "And " + filter);
  return 0;
}

std::string Table_Dict_Filter(const std::string& session_id, const O_Table_Info* info, const std::string& alias,
                              T_Logic Disable_Prefix) {
  if (info == nullptr || Is_Empty_Text(info->Dict_Id())) return "";
  const O_Dict* entry = Get_Dict_By_Id(session_id, info->Dict_Id());
  // The caller decides about the prefix filter here, unlike in `Add_Dict_Filter_Line`, which keeps
  // it on.
  return entry != nullptr ? entry->Dict_Filter(alias, Disable_Prefix) : std::string();
}

}  // namespace vdo
