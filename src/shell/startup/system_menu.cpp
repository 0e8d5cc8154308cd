// The system tools menu; see system_menu.h.
#include "shell/startup/system_menu.h"

#include <memory>

#include "core/codec.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "modules/main_menu.h"
#include "session/basic_session.h"
#include "session/captions.h"
#include "session/companies.h"
#include "core/session_info.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// One item of the tools menu. A caption id makes the two texts the
// defaults of that caption; a blank `form` opens nothing.
struct Tool_Item {
  const char* id;
  const char* father;
  // Handed on to the item as its order number. Several sons of one father share a number, so it
  // does not identify an item.
  int order;
  const char* form;
  const char* caption_id;
  // Turned into code page 1256 when the item is made; the Latin text is passed on as it stands.
  const char* acaption;  // UTF-8
  const char* lcaption;
  T_Access_Type access;
  // Blank unless a row names a dictionary, so that most rows can end at the access type.
  const char* dict = "";
};

// Makes the item with the menu's own factory, fills it and gives it up to `Add_Menu`. After the
// move `item` is empty, so the caption step works through `placed`, which the menu owns. Returns
// null when `Add_Menu` hands no placed item back.
O_Menu_Item* add_item(o_main_menu& menu, const Tool_Item& t) {
  std::unique_ptr<O_Menu_Item> item = menu.Create_Menu_Item();
  item->SetId(t.id);
  item->SetFather_Id(t.father);
  item->SetOrder(t.order);
  item->SetForm_id(t.form);
  item->SetCaption_Id(t.caption_id);
  item->SetACaption(Utf8_To_Cp1256(t.acaption));
  item->SetLCaption(t.lcaption);
  item->SetAccess_Type(t.access);
  // Only rows with a dictionary id get a dictionary, looked up for the menu's session. A row such
  // as "_APPROVE_GRP" has neither form nor texts and rests on this alone.
  if (*t.dict != '\0') {
    item->SetDict_Id(t.dict);
    item->SetDict(Get_Dict_By_Id(menu.session_id(), t.dict));
  }
  O_Menu_Item* placed = nullptr;
  menu.Add_Menu(std::move(item), &placed);
  if (placed != nullptr) placed->Assign_Caption();
  return placed;
}

// Rows are added from top to bottom, so a father stands before its sons: "_GEN_SECURITY" comes
// before "_SECURITY". Keep that order when adding a row. The fathers have a blank form and only
// group their sons.
const Tool_Item kAbout_Security[] = {
    {"_SYS_ABOUT", kTools_Menu_Id, 100, "ABOUT_FORM", "S_SM_ABOUT", "ماذا عن ", "About Vodedi Dizar Ovevar",
     ALL_ACCESS},
    {"_GEN_SYS_CONFIG", kTools_Menu_Id, 1, "", "", "المواصفات العامة ", "General Configuration", ALL_ACCESS},
    {"_SYS_CONFIG", "_GEN_SYS_CONFIG", 1, "SYS_CONFIG_FORM", "S_SM_GEN_CONF", "المواصفات العامة للنظام",
     "General System Configuration", ALL_ACCESS},
    {"_USER_CONFIG", "_GEN_SYS_CONFIG", 2, "CONFIG_FORM", "S_SM_USER_CONF", "المواصفات العامة للمستخدم",
     "General User Configuration", ALL_ACCESS},
    {"_GEN_SECURITY", kTools_Menu_Id, 3, "", "", "سرية النظام", "System Security", READ_WRITE_ACCESS},
    {"_SECURITY", "_GEN_SECURITY", 1, "SECURITY_FORM", "S_SM_USER_SEC", "سرية النظام للمستخدمين",
     "Users System Security", READ_WRITE_ACCESS},
    {"_USER_MODULES_SECURITY", "_GEN_SECURITY", 2, "User_Modules_Perm", "S_SM_USER_MODULES_SEC",
     "سماحيات المستخدم", "User Permission", PROCESS_ACCESS},
    {"_GROUP_SECURITY", "_GEN_SECURITY", 3, "GROUP_SECURITY_FORM", "S_SM_GRP_SEC", "سرية النظام للمجموعات",
     "Groups System Security", READ_WRITE_ACCESS},
    {"_GROUP_MODULES_SECURITY", "_GEN_SECURITY", 4, "Group_Modules_Perm", "S_SM_GRP_MODULES_SEC",
     "سماحيات المجموعات", "Groups Permission", PROCESS_ACCESS},
    {"_USER_PASSWORD", "_GEN_SECURITY", 5, "CHANGE_PASSWORD_FORM", "S_SM_CHANGE_PASS", "تغيير كلمة السر",
     "Change User Password", PROCESS_ACCESS},
    {"_DICT_DATA_SECURITY", "_GEN_SECURITY", 6, "Dict_Data_Security_Form", "S_SM_DICT_SEC",
     "سرية البيانات للعناصر", "Dict. Data Security", PROCESS_ACCESS},
    {"_DICT_DATA_USER_SECURITY", "_GEN_SECURITY", 7, "Dict_Data_User_Security_Form", "",
     "سرية عناصر البيانات للمستخدم", "Objects Data Security For User", PROCESS_ACCESS},
    {"_LOC_PASSWORD", "_GEN_SECURITY", 7, "CHANGE_LOC_PASSWORD_FORM", "S_SM_LOC_SEC", "تغيير كلمة سر الموقع",
     "Change Loc. Password", PROCESS_ACCESS},
    {"_Q_USER_PERM", "_GEN_SECURITY", 8, "Q_SYS_USER_PERM", "S_SM_USER_PERM_REP", "تقرير صلاحيات المستخدم",
     "User Permissions Report", REPORT_ACCESS},
};
// Kept out of the table above because `Build_System_Menu` adds it only when the session's main
// parameters have the site field switched on.
const Tool_Item kUser_Sites = {"_USER_SITES",          "_GEN_SECURITY",   8, "O_USER_SITES", "S_SM_USER_SITE",
                               "مواقع المستخدمين", "User Sites", PROCESS_ACCESS};

// "_DICT_VAL" has to be in this part, since `Add_Dict_Type_Menus` looks it up as its parent
// directly after these rows are added.
const Tool_Item kDict_Settings[] = {
    {"_GEN_FORMAT", kTools_Menu_Id, 5, "", "S_SM_DICT_STTING", "عناصر النظام", "Dictionary Settings",
     PROCESS_ACCESS},
    {"_ID_FORMAT", "_GEN_FORMAT", 6, "Abs_ID_DEF_FORM", "S_SM_ID_FORMAT", "مستويات الأكواد", "Id Format",
     PROCESS_ACCESS},
    {"_VOUCHERS_FORMAT", "_GEN_FORMAT", 7, "Abs_ID_Vouchers", "S_SM_VOU_FORMAT", "أشكال أرقام المستندات",
     "Vouchers Format", PROCESS_ACCESS},
    {"_DICT_PROP", "_GEN_FORMAT", 8, "O_DICT_PROP_FORM", "S_SM_DICT_ATTR", "مواصفات العناصر", "Dictionary Properties",
     PROCESS_ACCESS},
    {"_DICT_TYPE", "_GEN_FORMAT", 9, "O_DICT_TYPE_FORM", "S_SM_DICT_DEF", "تعريف العناصر ", "Dictionary Definition",
     READ_WRITE_ACCESS},
    {"_DICT_VAL", "_GEN_FORMAT", 10, "O_DICT_VAL_FORM", "S_SM_DICT_CODES", "تعريف أرقام العناصر ",
     "Dictionary Codes Definition", READ_WRITE_ACCESS},
};
// The rows that follow the dictionary type items. Their father "_GEN_FORMAT" comes from the table
// before, so this table cannot be added first.
const Tool_Item kDict_Settings_After[] = {
    {"_EXTRA_DATA_DEF", "_GEN_FORMAT", 11, "Extra_Def_Form", "S_SM_ADD_DATA", "تعريف البيانات الإضافية",
     "Additional Data Defination", PROCESS_ACCESS},
    {"_DICT_OBJ_GRP", "_GEN_FORMAT", 10, "", "", "", "", READ_WRITE_ACCESS, "S_DICT_OBJ_GRP"},
};

// Ends with the log report, so that the summary item comes next and the rows of `kLog_After`
// behind it. "_TRANS_LOG" made here is the father of all of them.
const Tool_Item kReports_Log[] = {
    {"_REPORTS", kTools_Menu_Id, 10, "", "S_SM_REP", "التقارير", "Reports", PROCESS_ACCESS},
    {"_Saved_Report", "_REPORTS", 10, "Saved_Report_Form", "S_SM_PRN_SAVE_REP", "طباعة التقارير المحفوظة",
     "Printing Saved Reports", PROCESS_ACCESS, "S_SAVED_REP"},
    {"_TRANS_LOG", kTools_Menu_Id, 8, "", "", "حركة المستخدمين", "Transaction Log ", PROCESS_ACCESS},
    {"_TRANS_LOG_REP", "_TRANS_LOG", 8, "Q_SYS_TRANS_LOG", "", "طباعة حركة المستخدمين", "Printing Transaction Log ",
     PROCESS_ACCESS},
};
// Stands alone because `Add_Trans_Log_Summary_Menu` adds it as a step of its own, which callers
// outside this file can use too.
const Tool_Item kTrans_Log_Summary = {"_TRANS_LOG_SUMMARY_REP",      "_TRANS_LOG", 8, "Q_TRANS_Log_SUMMARY", "",
                                      "تقرير ملخص حركة المستخدمين", "Trans Log Summary Rep.", REPORT_ACCESS};
const Tool_Item kLog_After[] = {
    {"_TRANS_LOG_REMOVE", "_TRANS_LOG", 8, "P_SYS_TRANS_LOG_REMOVE", "", "حذف حركة المستخدمين",
     "Delete Transaction Log ", PROCESS_ACCESS},
    {"_DICT_TRANS_REP", "_TRANS_LOG", 8, "O_Q_DICT_TRANS", "", "طباعة حركة العناصر", "Obj. Transaction Report",
     REPORT_ACCESS},
};

// The last row is not part of the approval group: its father is the tools menu itself, so it
// becomes a direct son beside "_REC_APPROVAL".
const Tool_Item kApproval_Groups[] = {
    {"_REC_APPROVAL", kTools_Menu_Id, 10, "", "", "إعتماد البيانات", "Data Approval", ALL_ACCESS},
    {"_APPROVE_GRP", "_REC_APPROVAL", 10, "", "", "", "", READ_WRITE_ACCESS, "S_APPROVE_GRP"},
    {"_DICT_USERS_LEVEL", "_REC_APPROVAL", 10, "DICT_USERS_LEVEL_FORM", "", "تعريف مستويات الإعتماد",
     "Dict Users Approve Levels", PROCESS_ACCESS},
    {"_DICT_GRP_LEVEL", "_REC_APPROVAL", 11, "O_DICT_GRP_LEVEL_FORM", "", "مستويات إعتماد المجموعات",
     "Dict Grp Approve Levels", PROCESS_ACCESS},
    {"_CLOSE_REC", "_REC_APPROVAL", 10, "O_POST_DICT_DATA", "", "إعتماد المستندات", "Approve Documents",
     PROCESS_ACCESS},
    {"_REC_APPROVAL_LEVEL_REP", "_REC_APPROVAL", 12, "O_Q_REC_APPROVAL_LEVEL", "", "تقرير مستويات إعتماد المستندات",
     "Documents Approve Levels Report", REPORT_ACCESS},
    {"_REC_APPROVAL_USER_LEVEL_REP", "_REC_APPROVAL", 13, "O_Q_REC_APPROVAL_USER_LEVEL", "",
     "تقرير مستويات إعتماد المستخدمين", "Doc. Approve Users Levels Report", REPORT_ACCESS},
    {"_MENU_GRP_DEF", kTools_Menu_Id, 20, "Menu_Group_DEF_Form", "", "مجموعات القوائم", "Def. Menu Groups",
     PROCESS_ACCESS},
};

// The array's length is taken from its type, so a table can grow without a count to keep in step.
template <std::size_t N>
void add_items(o_main_menu& menu, const Tool_Item (&items)[N]) {
  for (const Tool_Item& t : items) add_item(menu, t);
}

// "_PERIODS" with the main menu module's periods screen, then one item per
// registered module (not "00", not a consolidation module) with its own.
void add_period_items(o_main_menu& menu) {
  // The menu may have no module that is known to the session. "_PERIODS" is then still made, with
  // a blank form, because the module items below need it as their father.
  const O_Module* main_module = Get_Module(menu.session_id(), menu.Module_Id());
  // Held in a local string so that the `c_str()` put into the `Tool_Item` stays valid while
  // `add_item` reads it.
  const std::string periods_form = main_module != nullptr ? main_module->Periods_Form_Name() : std::string();
  add_item(menu, {"_PERIODS", kTools_Menu_Id, 5, periods_form.c_str(), "S_SM_PERIODS", "الفترات", "Working Periods",
                  PROCESS_ACCESS});
  for (const std::string& module_id : Registered_Module_Ids()) {
    if (module_id == "00") continue;
    const O_Module* module = Get_Module(menu.session_id(), module_id);
    // An id can be listed without a module for this session; such an id is passed over just like a
    // consolidation module.
    if (module == nullptr || module->Consolid_Module() == kLogicTrue) continue;
    std::unique_ptr<O_Menu_Item> item = menu.Create_Menu_Item();
    // The module id keeps the item ids apart: module "05" gives "_PERIODS_05". The module is also
    // set as the item's running module, since every one of these items hangs under the same
    // father.
    item->SetId("_PERIODS_" + module_id);
    item->SetFather_Id("_PERIODS");
    item->SetRunning_Module_Id(module_id);
    item->SetOrder(5);
    item->SetForm_id(module->Periods_Form_Name());
    item->SetAccess_Type(PROCESS_ACCESS);
    // The caption is put together from the texts of "S_SM_PERIODS" and the module's name. With the
    // default text and a module named "Sales" in Latin, the item reads "Working Periods Sales". No
    // caption id is set on the item, as the joined text belongs to this module alone.
    item->SetACaption(Get_Caption_AText("S_SM_PERIODS", Utf8_To_Cp1256("الفترات")) + " " +
                      module->Module_Name().AText());
    item->SetLCaption(Get_Caption_LText("S_SM_PERIODS", "Working Periods") + " " + module->Module_Name().LText());
    O_Menu_Item* placed = nullptr;
    menu.Add_Menu(std::move(item), &placed);
    if (placed != nullptr) placed->Assign_Caption();
  }
}

}  // namespace

// Reads the types row by row and inserts each one directly into the parent item, not through
// `Add_Menu`. The parent must therefore be in the menu before the call.
int Add_Dict_Type_Menus(o_main_menu& menu, const std::string& parent_id, const std::string& condition) {
  const std::string session_id = menu.session_id();
  if (Check_Table_Exist(session_id, "S_DICT_TYPE_TBL") != 0) return 0;
  O_Menu_Item* parent = menu.Get_Menu_Item(parent_id);
  O_Query query;
  query.SQL() = {"Select *", "From &S_DICT_TYPE_TBL A", "Where COMP_ID = :MP_COMP_ID",
                 "And DATA_TYPE = :MP_DATA_TYPE"};
  // The condition goes in before the "Order By" line, as SQL requires. It becomes part of the
  // statement as it stands, so it may hold no values; blank text adds no "And".
  if (!Trim_Text(condition).empty()) query.SQL().push_back("And " + condition);
  query.SQL().push_back("Order By ADD_DATE,ADD_TIME");
  query.Params().Set_Text("MP_COMP_ID", Get_Session_Comp_Id(session_id));
  query.Params().Set_Text("MP_DATA_TYPE", "C");
  const int rc = query.Open_Query(session_id);
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    std::unique_ptr<O_Flds> row = query.GetFlds();
    const std::string type_id = Trim_Text(row->get_text("DICT_TYPE_ID"));
    // A blank type id would give the bare id "DICT_", so the row is passed over. Without the
    // parent item the rows are read but none is added, and the result is still 0.
    if (type_id.empty() || parent == nullptr) continue;
    // Type "12" gives the item and dictionary id "DICT_12" and the form parameter
    // "DICT_TYPE_ID;12".
    const std::string dict_id = "DICT_" + type_id;
    std::unique_ptr<O_Menu_Item> item = menu.Create_Menu_Item();
    item->SetId(dict_id);
    item->SetAccess_Type(READ_WRITE_ACCESS);
    item->SetDict_Id(dict_id);
    item->SetFather_Id(parent->Id());
    item->SetForm_Param("DICT_TYPE_ID;" + type_id);
    item->SetDict(Get_Dict_By_Id(session_id, dict_id));
    // Ownership goes to the parent here. The dictionary is set on the item beforehand, because the
    // dictionary step and then the caption step run on the placed item, and this function gives it
    // no texts of its own.
    O_Menu_Item* placed = parent->Insert_Menu(std::move(item));
    if (placed != nullptr) {
      placed->Set_Dict_Prop();
      placed->Assign_Caption();
    }
  }
  return 0;
}

void Add_Trans_Log_Summary_Menu(o_main_menu& menu) { add_item(menu, kTrans_Log_Summary); }

// The top item goes in first because everything else hangs below it. The tables follow in the
// order in which the items are to appear, with the conditional and computed items added between
// them.
void Build_System_Menu(o_main_menu& menu) {
  std::unique_ptr<O_Menu_Item> top = menu.Create_Menu_Item();
  top->SetId(kTools_Menu_Id);
  top->SetOrder(9000);
  top->SetCaption_Id("S_SM_TOOLS");
  top->SetACaption(Utf8_To_Cp1256("وسائل النظام"));
  top->SetLCaption("System Tools");
  top->SetAccess_Type(ALL_ACCESS);
  // Counted before the top item is added, so the count is the zero-based place behind the existing
  // entries: with 6 entries the tools menu takes list order 6.
  const int before = menu.Count();
  O_Menu_Item* tools = nullptr;
  menu.Add_Menu(std::move(top), &tools);
  if (tools != nullptr) tools->SetList_order(before);

  add_items(menu, kAbout_Security);
  if (Get_Session_Main_Params(menu.session_id()).Add_Site_Field() == kLogicTrue) add_item(menu, kUser_Sites);
  // The separator has no access type and no dictionary.
  {
    // Added without asking for the placed item, since a separator has no caption id and needs no
    // caption step.
    std::unique_ptr<O_Menu_Item> line = menu.Create_Menu_Item();
    line->SetId("_SEP_LINE_1");
    line->SetFather_Id(kTools_Menu_Id);
    line->SetOrder(4);
    line->SetACaption("-");
    line->SetLCaption("-");
    menu.Add_Menu(std::move(line));
  }
  add_period_items(menu);
  add_items(menu, kDict_Settings);
  // Has to follow `kDict_Settings`, which makes "_DICT_VAL". The returned status does not steer
  // the build: the remaining items are added whether or not types were read.
  Add_Dict_Type_Menus(menu, "_DICT_VAL", "");
  add_items(menu, kDict_Settings_After);
  add_items(menu, kReports_Log);
  Add_Trans_Log_Summary_Menu(menu);
  add_items(menu, kLog_After);
  add_items(menu, kApproval_Groups);

  // Renumbering waits until the last son is in place; an item added after it would not be counted.
  // The sons of the tools menu are done first, then the top level.
  if (O_Menu_Item* built = menu.Get_Menu_Item(kTools_Menu_Id)) built->Adjust_Order_List();
  menu.Adjust_menus_Order_List();
}

}  // namespace vdo
