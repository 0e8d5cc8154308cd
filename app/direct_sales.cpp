// The distribution program's application object; see direct_sales.h.
#include "direct_sales.h"

#include "core/date_text.h"
#include "core/session_info.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/network/branch_data.h"
#include "ds_classes.h"
#include "password_check.h"
#include "modules/main_menu.h"
#include "modules/module_config.h"
#include "session/defaults.h"
#include "session/perms.h"
#include "session/sys_params.h"
#include "session/users.h"
#include "shell/menus/active_menu.h"

namespace vdo {
namespace {

// The function-local static is built on the first call, so a registration made during static
// initialisation already finds it. It starts as Setup_DS_Doc_Numbering and holds whatever was
// registered last.
T_DS_Doc_Numbering_Setup& doc_numbering_setup() {
  static T_DS_Doc_Numbering_Setup setup = Setup_DS_Doc_Numbering;
  return setup;
}

// Converts one item, then recurses into its children. The children are visited even when the
// item's own set is not in the old format, since each item carries its own mark.
void convert_item(O_Menu_Item& item) {
  O_Perms& perms = item.Perm();
  if (perms.old_format()) {
    const auto had = [&perms](T_Perm_Type kind) { return perms.Get_Logic(kind); };
    // All five old flags are read before the first Put, because the writes below rotate them among
    // themselves. Old update, print and access set, with add and delete clear, becomes add, delete
    // and print set, with update and access clear.
    const T_Logic add = had(ptADD_PERM), update = had(ptUPD_PERM), del = had(ptDEL_PERM), print = had(ptPRN_PERM),
                  access = had(ptACCESS_PERM);
    if (perms.Access_Type() == READ_WRITE_ACCESS) {
      perms.Put(ptADD_PERM, update);
      perms.Put(ptUPD_PERM, del);
      perms.Put(ptDEL_PERM, print);
      perms.Put(ptPRN_PERM, access);
      perms.Put(ptACCESS_PERM, add);
    } else if (perms.Access_Type() == PROCESS_ACCESS) {
      // Only the access flag is rewritten here: old access "0" with old print "1" gives access
      // "1", and the other four flags stay as they were.
      perms.Put(ptACCESS_PERM, access == kLogicTrue || print == kLogicTrue ? kLogicTrue : kLogicFalse);
    }
  }
  for (int i = 0; i < item.Count(); ++i)
    if (O_Menu_Item* son = item.Get_Item(i)) convert_item(*son);
}

}  // namespace

// The earlier step is moved out before the new one takes its place, so a caller can keep the
// result and register it again later. An empty function switches the numbering step of On_Start
// off.
T_DS_Doc_Numbering_Setup Register_DS_Doc_Numbering_Setup(T_DS_Doc_Numbering_Setup setup) {
  T_DS_Doc_Numbering_Setup before = std::move(doc_numbering_setup());
  doc_numbering_setup() = std::move(setup);
  return before;
}

void Convert_Old_Menu_Perms(o_main_menu& menu, bool super_user) {
  if (super_user) return;
  for (int i = 0; i < menu.Count(); ++i)
    if (O_Menu_Item* item = menu.Get_item(i)) convert_item(*item);
}

C_Direct_Sales::C_Direct_Sales() : O_Main(kDS_Module_Id) {
  Main_Data().old_password = true;
  o_main_sys_params& params = Main_Sys_Params();
  params.SetImages_to_Files(kLogicTrue);
  Register_DS_Classes();
  Register_Ship_Post_Classes();
  params.SetCheck_outlook(kLogicFalse);
  params.SetFast_Form_start(kLogicTrue);
  params.Setuse_Bareed(kLogicFalse);
  // Set here rather than in On_Start, so that whoever holds the object can put another screen in
  // its place before the start runs.
  Change_Password_Screen = Show_Change_Password_Screen;
}

T_Logic C_Direct_Sales::ProcessMenu(O_Menu_Item& menuitem) { return O_Main::ProcessMenu(menuitem); }

T_Logic C_Direct_Sales::On_Start() {
  const std::string sid = session_id();
  Main_Sys_Params().SetImages_to_Files(kLogicTrue);
  O_Main::On_Start();
  TStringList& borrowed = Borrowed_Dicts_List();
  // The search ignores case and guards the push, so a repeated start does not add the entry twice.
  if (Index_Of_No_Case("CB_BANK", borrowed) < 0) borrowed.push_back("CB_BANK");
  Load_Shipment_Lookups(sid);
  Upgrade_System_Tables(sid);
  Set_Module_Periods_Form(sid, kDS_Module_Id, "DS_Periods");
  Load_Session_Branch_Data(sid);
  if (O_Dict* items = Get_Dict_By_Id(sid, "ST_ITEM")) items->Use_System_Prefix = kLogicFalse;
  // An empty function would throw when called, hence the test first.
  if (doc_numbering_setup()) doc_numbering_setup()(sid);
  Get_Global_Defaults().Init_Defaults();

  TC_SA_Params* params = Get_SA_Params();
  o_main_menu* menu = Active_Main_Menu();
  if (menu != nullptr) {
    // Only the exact text "0" hides the two items; with no parameter object, or with any other
    // value, they are left alone.
    if (params != nullptr && params->Param_Text("DS_GENERATE_TAX_INV") == "0") {
      menu->Hide_Menu("P_DS_ITEM_TAX");
      menu->Hide_Menu("Q_DS_ITEMS_TAX_TRANS");
    }
    if (O_Menu_Item* payment = menu->Get_Menu_By_Form_ID("T_DS_SHIPMENT_PAYMENT")) payment->Setnew_from(kLogicTrue);
    Convert_Old_Menu_Perms(*menu, Current_User().Is_Super(kDS_Module_Id) == kLogicTrue);
  }

  T_DS_Globals& globals = DS_Globals();
  // Both fields are emptied before the lookup, so nothing of an earlier session's shift is left in
  // them when no open shift is found.
  globals.Open_Shift_Id.clear();
  globals.Open_Shift_Date.clear();
  Get_Open_Shift(sid, Get_Session_User_Id(sid), globals.Open_Shift_Id, globals.Open_Shift_Date);
  // A date of blanks counts as missing too, so later readers of the global find a date even
  // without an open shift.
  if (Trim_Text(globals.Open_Shift_Date).empty()) globals.Open_Shift_Date = Today_Gregorian_Text();

  // Without a parameter object no password change is forced and the start succeeds.
  if (params == nullptr || params->Param_Text("DS_CHANGE_PASSWORD") != "1") return kLogicTrue;
  return Check_Password_Changed(sid, Change_Password_Screen);
}

}  // namespace vdo
