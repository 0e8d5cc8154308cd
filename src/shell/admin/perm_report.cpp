// The permission report's queries and texts (see perm_report.h).
#include "shell/admin/perm_report.h"

#include <memory>

#include "core/codec.h"
#include "core/enums.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/module_config.h"
#include "modules/module_menus.h"
#include "session/companies.h"
#include "session/perms.h"

namespace vdo {

// Builds the SQL and the display texts of a report on the permissions of users and groups.
// Set_User_Perm_Filters puts ready-made conditions into the request, and the "~" lines of
// Rep_Query and Data_Query name those fields, so it has to run before either query is used.
// Rep_Query picks the users or groups in a range, and Data_Query reads the permission rows of one
// of them. The other functions turn ids, type letters and permission texts into wording in both
// languages, with the Arabic literals converted to code page 1256.
const char* const kPerm_Columns[7] = {"ADD_PERM",    "MOD_PERM",  "DEL_PERM",      "PRN_PERM",
                                      "ACCESS_PERM", "DISP_PERM", "CUSTOMIZE_PERM"};

namespace {

// Runs parallel to kPerm_Columns: entry i here is the permission shown in column i there, so both
// lists must be changed together. MOD_PERM, for instance, pairs with ptUPD_PERM.
constexpr T_Perm_Type kColumn_Kinds[7] = {ptADD_PERM,    ptUPD_PERM,  ptDEL_PERM,             ptPRN_PERM,
                                          ptACCESS_PERM, ptDISP_PERM, ptCustomize_Report_Perm};

}  // namespace

void Set_User_Perm_Filters(O_Flds& request, const std::string& comp_id, const std::string& owner_module) {
  // The condition is spliced in as SQL text, hence the quoting by Sql_Literal. It names alias A,
  // which is the user table in Rep_Query and the permission table in Data_Query, so both must keep
  // that alias.
  request.put_text("COMP_FILTER", "AND A.COMP_ID = " + Sql_Literal(comp_id));
  // Only an ALL_MODULES field holding "0" limits the report to the owner module; a missing field
  // or another value means all modules, and the filter is then empty.
  const bool all = request.Fld_Is_Exist("ALL_MODULES") == nullptr || Trim_Text(request.AsText("ALL_MODULES")) != "0";
  request.put_text("MODULE_FILTER", all ? std::string() : "AND A.MODULE_ID = " + Sql_Literal(owner_module));
  // "1" selects groups; anything else, an empty choice included, selects users.
  request.put_text("USER_TYPE", Trim_Text(request.AsText("User_type_Choice")) == "1" ? "G" : "U");
}

// Both ends of the id range are included. USER_TYPE is the letter Set_User_Perm_Filters stored, so
// one run lists either users or groups.
TStringList Rep_Query() {
  return {"Select A.*",          "from &S_User_Tbl A", "WHERE  A.USER_ID >= :FROM_USER", "AND A.USER_ID <= :TO_USER",
          "AND A.OBJ_TYPE =:USER_TYPE", "~COMP_FILTER", "Order By A.USER_ID"};
}

// The tables are inner-joined: a permission row whose module is not in the configuration table, or
// whose owner is not in the user table, does not appear. Matching OBJ_TYPE as well as USER_ID
// keeps a user and a group with the same id apart.
TStringList Data_Query() {
  return {"Select A.* ,B.MODU_ANAME,B.MODU_LNAME",
          ",C.ANAME As USER_ANAME,C.LNAME As USER_LNAME",
          "from &S_User_Tbl C",
          ",&S_User_Perm_Tbl A",
          ",&S_Config_Tbl B",
          "WHERE  A.USER_ID = :USER_ID",
          "AND A.OBJ_TYPE =:OBJ_TYPE",
          "AND A.MODULE_ID = B.MODULE_ID",
          "And  A.USER_ID = C.USER_ID",
          "AND A.OBJ_TYPE = C.OBJ_TYPE",
          "~COMP_FILTER",
          "~MODULE_FILTER",
          "Order By A.USER_ID,A.MODULE_ID,A.ADD_DATE,A.ADD_TIME"};
}

void Perm_Header_Type_Texts(const std::string& user_type, std::string& atext, std::string& ltext) {
  const T_User_Type type = Letter2User_Type(Trim_Text(user_type));
  atext = User_Type_Name(ARABIC, type);
  ltext = User_Type_Name(LATIN, type);
}

void Perm_Header_Held_Texts(const std::string& held, std::string& atext, std::string& ltext) {
  // Only "1" counts as held; an empty value reads as active.
  const bool is_held = Trim_Text(held) == "1";
  atext = Utf8_To_Cp1256(is_held ? "موقوف" : "يعمل");
  ltext = is_held ? "Held" : "Active";
}

// Appends to `lines` without clearing them. Two members give seven lines: a title, two entries, a
// rule, then the menu title and two rules. With no members only the last three are added, and a
// failed query adds none.
int Perm_Section_Lines(const std::string& session_id, const std::string& obj_type, const std::string& id,
                       std::vector<T_Perm_Section_Line>& lines) {
  using L = T_Perm_Section_Line;
  const bool group = obj_type == "G";
  O_Query query;
  if (group) {
    // The group's members: membership rows whose GROUP_ID is the group. The
    // member's columns take names of their own: A.* holds the group's
    // USER_TYPE, ANAME and LNAME.
    query.SetSQL({"Select A.*", ",C.USER_TYPE As MEMBER_TYPE,C.ANAME As MEMBER_ANAME,C.LNAME As MEMBER_LNAME",
                  ",C.USER_ID As SELECTED_USER", "From &S_USER_GRP_TBL B", ",&S_USER_TBL A", ",&S_USER_TBL C",
                  "Where A.OBJ_TYPE = \"G\"", "And A.USER_ID = :SECTION_ID", "And B.GROUP_ID = A.USER_ID",
                  "And C.USER_ID = B.USER_ID", "And C.OBJ_TYPE = \"U\"", "Order By B.USER_ID"});
  } else {
    // The mirror case: A is the user and C each group it belongs to, so the membership row is
    // joined the other way round.
    query.SetSQL({"Select A.*", ",C.USER_TYPE As GROUP_TYPE,C.ANAME As GROUP_ANAME,C.LNAME As GROUP_LNAME",
                  ",C.USER_ID As SELECTED_GROUP", "From &S_USER_GRP_TBL B", ",&S_USER_TBL A", ",&S_USER_TBL C",
                  "Where A.OBJ_TYPE = \"U\"", "And A.USER_ID = :SECTION_ID", "And A.USER_ID = B.USER_ID",
                  "And C.USER_ID = B.GROUP_ID", "And C.OBJ_TYPE = \"G\"", "Order By B.GROUP_ID"});
  }
  query.Query_Flds().put_text("SECTION_ID", id);
  const int rc = query.Open_Query(session_id);
  if (rc != 0) return rc;
  // Must match the column aliases of the query chosen above, since the names are put together from
  // it, as in "MEMBER" + "_TYPE".
  const char* const prefix = group ? "MEMBER" : "GROUP";
  const std::string selected = group ? "SELECTED_USER" : "SELECTED_GROUP";
  bool any = false;
  for (; !query.Eof(); query.Next()) {
    // The title waits for the first row, so a section without entries gets no heading.
    if (!any) {
      lines.push_back({L::lkTitle, Utf8_To_Cp1256(group ? " مستخدمو المجموعة  " : " مجموعات المستخدم  "),
                       group ? " Users of Group  " : " User Groups  "});
      any = true;
    }
    std::string type_a, type_l;
    Perm_Header_Type_Texts(query.AsText(std::string(prefix) + "_TYPE"), type_a, type_l);
    const std::string member = Trim_Text(query.AsText(selected));
    lines.push_back({L::lkEntry,
                     Utf8_To_Cp1256(group ? "المستخدم :" : "المجموعة :") + member + " " +
                         Trim_Text(query.AsText(std::string(prefix) + "_ANAME")) + " " + type_a,
                     std::string(group ? "User :" : "Group :") + member + " " +
                         Trim_Text(query.AsText(std::string(prefix) + "_LNAME")) + " " + type_l});
  }
  if (any) lines.push_back({L::lkRule, "", ""});
  lines.push_back({L::lkTitle, Utf8_To_Cp1256(" صلاحيات القوائم  "), " Menu Permissions  "});
  lines.push_back({L::lkRule, "", ""});
  lines.push_back({L::lkRule, "", ""});
  return 0;
}

// Tries the active menu first and loads the module's menu for the session's company only when the
// item is not found there. The result may be null.
O_Menu_Item* Perm_Menu_Item(const std::string& session_id, const std::string& module_id,
                            const std::string& menu_id) {
  o_main_menu* active = Active_Main_Menu();
  if (active != nullptr)
    if (O_Menu_Item* item = active->Get_Menu_Item(menu_id)) return item;
  const std::string comp = Get_Session_Comp_Id(session_id);
  const std::string sub_menu = active != nullptr ? active->sub_menu_id() : std::string();
  Load_Module_Comp_Menu(session_id, module_id, comp, sub_menu);
  // Looks up under the same module, company and submenu that were just loaded; a different key
  // would miss that menu.
  return Main_Menus().Get_Menu_Item(module_id, comp, sub_menu, menu_id);
}

T_Perm_Row_Texts Perm_Row_Texts(const std::string& session_id, const O_Flds& row) {
  T_Perm_Row_Texts texts;
  const std::string menu_id = Trim_Text(row.AsText("MENU_ID"));
  if (O_Menu_Item* item = Perm_Menu_Item(session_id, Trim_Text(row.AsText("MODULE_ID")), menu_id)) {
    texts.menu_aname = item->ACaption();
    texts.menu_lname = item->LCaption();
  } else {
    // Without a menu item the row still shows its id, in both languages.
    texts.menu_aname = texts.menu_lname = menu_id;
  }
  const std::unique_ptr<O_Perms> perm = O_Perms::CreateNormal(ALL_ACCESS);
  perm->Setastext(row.AsText("PERMISSION"));
  // Only kLogicTrue prints "X"; any other state leaves the column blank.
  for (int i = 0; i < 7; ++i) texts.flags[i] = perm->Get_Logic(kColumn_Kinds[i]) == kLogicTrue ? "X" : "";
  return texts;
}

void Perm_Module_Title(const std::string& session_id, const std::string& module_id, std::string& atext,
                       std::string& ltext) {
  const O_Module* module = Get_Or_Load_Module(session_id, module_id);
  // Each language falls back on its own: a module with only an Arabic name shows its id as the
  // Latin title.
  atext = module != nullptr && !Trim_Text(module->Module_Name().AText()).empty() ? module->Module_Name().AText()
                                                                                   : module_id;
  ltext = module != nullptr && !Trim_Text(module->Module_Name().LText()).empty() ? module->Module_Name().LText()
                                                                                   : module_id;
}

}  // namespace vdo
