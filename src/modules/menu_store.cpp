// Stored menu entries and permission sets.
#include "modules/menu_store.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "modules/menu_rows.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Stores menu entries and the permission sets of users and groups, and applies edited entries to
// the active main menu. The savers and deleters test their ids for control characters before
// touching a table, then hand values over as bound parameters or field lists. A permission save is
// a delete followed by inserts inside one session transaction. Both ways of saving a menu entry
// end in `save_menu_row`, so they share one key and one row layout. Status 0 means success, and
// loops stop at the first other value.
constexpr const char* kMenu_Tbl = "S_MENU_TBL";
// The two hand-written statements below spell this table's name out as `&S_User_Perm_Tbl`, so a
// change to the constant alone would not reach them.
constexpr const char* kUser_Perm_Tbl = "S_USER_PERM_TBL";
// Menu ids bound in one delete; a longer list takes several statements.
constexpr int kIds_Per_Delete = 100;

// Takes pointers so the strings are not copied into the list. Each one must outlive the call and
// must not be null, since it is dereferenced unchecked.
bool any_control_char(std::initializer_list<const std::string*> ids) {
  return std::any_of(ids.begin(), ids.end(), [](const std::string* id) { return Id_Has_Control_Char(*id); });
}

// Null entries are skipped here, so code that later walks the same list has to allow for them too.
bool perms_have_control_char(const O_main_Menu_Perm& perms) {
  for (int i = 0; i < perms.count(); ++i)
    if (const O_Menu_Item_Perm* entry = perms.get_item(i); entry != nullptr && Id_Has_Control_Char(entry->menu_Id()))
      return true;
  return false;
}

// The object's rows in the company, and of the menu ids from `first` up to
// `last` (exclusive) of the list when that range is not empty.
int delete_perm_rows(const std::string& session_id, const O_main_Menu_Perm& perms, int first, int last,
                     const std::string& comp_id, const std::string& obj_type, const std::string& user_id) {
  // The object and company conditions are in every statement, so even the form without menu ids
  // stays within one object's rows in one company.
  O_Query query;
  query.SQL() = {"delete From &S_User_Perm_Tbl", "where OBJ_TYPE=:MP_OBJ_TYPE", "and USER_ID=:MP_USER_ID",
                 "and COMP_ID=:MP_COMP_ID"};
  query.Params().Set_Text("MP_OBJ_TYPE", obj_type);
  query.Params().Set_Text("MP_USER_ID", user_id);
  query.Params().Set_Text("MP_COMP_ID", comp_id);
  // An empty range adds no menu condition at all, which widens the delete to all of the object's
  // rows in the company. The brackets keep the OR chain together; without them AND would bind
  // tighter, and the second and later ids would match rows of other objects.
  if (first < last) {
    query.SQL().push_back("and (");
    for (int i = first; i < last; ++i) {
      // Parameter numbers restart at 0 in each statement: for the range 100 to 150 the names run
      // from MP_MENU_0 to MP_MENU_49.
      const std::string name = "MP_MENU_" + std::to_string(i - first);
      query.SQL().push_back(std::string(i == first ? "" : " OR ") + "(MENU_ID=:" + name + ")");
      const O_Menu_Item_Perm* entry = perms.get_item(i);
      // A null entry still has its placeholder in the text, so it is bound to an empty string
      // rather than left without a value.
      query.Params().Set_Text(name, entry != nullptr ? entry->menu_Id() : std::string());
    }
    query.SQL().push_back(")");
  }
  return query.Exec_Query(session_id);
}

// A blank id stands for "no father" and gives null without a search of the menu.
O_Menu_Item* item_of_id(o_main_menu& menu, const std::string& id) {
  return Is_Empty_Text(id) ? nullptr : menu.Get_Menu_Item(id);
}

// Takes a top-level item out of the menu; null when it is not one.
std::unique_ptr<O_Menu_Item> take_top_level(o_main_menu& menu, const O_Menu_Item* item) {
  // Compares pointers, not ids, so only this very item is taken. The caller becomes its owner.
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Get_item(i) == item) return menu.delete_(i);
  return nullptr;
}

// The company always comes from the session, never from the item. Module id and main menu id are
// separate arguments because the callers differ: `Save_Menu_Item_Row` passes the module id for
// both, `Save_Menu_Row_From_Flds` the id of the active menu.
int save_menu_row(const std::string& session_id, const std::string& module_id, const std::string& main_menu_id,
                  O_Menu_Item& item) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("MENU_ID", item.Id());
  O_Flds data;
  item.Menu2Flds(data);
  data.Add_Text_Fld("MODULE_ID", module_id);
  data.Add_Text_Fld("MAIN_MENU", main_menu_id);
  return Save_Table_Rec(session_id, module_id, kMenu_Tbl, &keys, data);
}

}  // namespace

int Load_User_Menu_Perms(const std::string& session_id, O_main_Menu_Perm& perms, const std::string& obj_type,
                         const std::string& user_id, const TStringList& menu_ids, const std::string& comp_id) {
  // The ids in `menu_ids` are not tested, because they never enter the statement and are only
  // compared in memory.
  if (any_control_char({&obj_type, &user_id, &comp_id})) return kErr_Invalid_Data;
  // A missing table counts as "nothing stored": the list stays as it was and the caller sees
  // success.
  if (Check_Table_Exist(session_id, kUser_Perm_Tbl) != 0) return 0;
  // One read of the object's rows; the menu ids are picked here, so the
  // statement does not grow with the menu.
  O_Query query;
  query.SQL() = {"Select *", "From &S_User_Perm_Tbl A", "Where COMP_ID = :MP_COMP_ID",
                 "AND OBJ_TYPE = :MP_OBJ_TYPE And USER_ID = :MP_USER_ID", "Order By MENU_ID"};
  query.Params().Set_Text("MP_COMP_ID", comp_id.empty() ? Get_Session_Comp_Id(session_id) : comp_id);
  query.Params().Set_Text("MP_OBJ_TYPE", obj_type);
  query.Params().Set_Text("MP_USER_ID", user_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    std::unique_ptr<O_Flds> row = query.GetFlds();
    // The comparison is exact, so a stored id that differs in case or blanks from the wanted one
    // is passed over.
    if (!menu_ids.empty() &&
        std::find(menu_ids.begin(), menu_ids.end(), row->get_text("MENU_ID")) == menu_ids.end())
      continue;
    perms.Add_perm_from_flds(*row);
  }
  return 0;
}

int Delete_User_Menu_Perms(const std::string& session_id, const O_main_Menu_Perm& perms,
                           const std::string& comp_id, const std::string& obj_type, const std::string& user_id) {
  if (any_control_char({&comp_id, &obj_type, &user_id}) || perms_have_control_char(perms)) return kErr_Invalid_Data;
  // The range 0 to 0 is empty, so this call carries no menu condition.
  if (perms.count() == 0) return delete_perm_rows(session_id, perms, 0, 0, comp_id, obj_type, user_id);
  // With 250 entries the ranges are 0 to 100, 100 to 200 and 200 to 250, three statements in all.
  // A failure stops the loop, and statements already run are undone only if the caller holds a
  // transaction, as `Save_User_Menu_Perms` does.
  for (int first = 0; first < perms.count(); first += kIds_Per_Delete) {
    const int last = std::min(perms.count(), first + kIds_Per_Delete);
    if (const int rc = delete_perm_rows(session_id, perms, first, last, comp_id, obj_type, user_id); rc != 0)
      return rc;
  }
  return 0;
}

// Works by replacement: the rows of the listed menus are deleted first, then one row is added for
// each set that still grants something. Ids are tested before the transaction starts, so a refused
// call leaves the session's transaction state alone.
int Save_User_Menu_Perms(const std::string& session_id, const O_main_Menu_Perm& perms, const std::string& comp_id,
                         const std::string& obj_type, const std::string& user_id) {
  if (any_control_char({&comp_id, &obj_type, &user_id}) || perms_have_control_char(perms)) return kErr_Invalid_Data;
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // The end call is made even after a failed start, and the start's status is the one returned.
    End_Session_Trans(session_id);
    return rc;
  }
  int rc = Delete_User_Menu_Perms(session_id, perms, comp_id, obj_type, user_id);
  for (int i = 0; rc == 0 && i < perms.count(); ++i) {
    const O_Menu_Item_Perm* entry = perms.get_item(i);
    // A set without any permission gets no new row. Its old row went with the delete above, which
    // is how a withdrawn permission disappears from the table.
    if (entry == nullptr || entry->Perm().Has_One_True() != '1') continue;
    O_Flds row;
    row.Add_Text_Fld("MODULE_ID", perms.Module_Id());
    row.Add_Text_Fld("COMP_ID", comp_id);
    row.Add_Text_Fld("OBJ_TYPE", obj_type);
    row.Add_Text_Fld("USER_ID", user_id);
    row.Add_Text_Fld("MENU_ID", entry->menu_Id());
    row.Add_Text_Fld("ACCESSTYPE", Access_Type2Text(entry->Perm().Access_Type()));
    row.Add_Text_Fld("PERMISSION", entry->Perm().astext());
    row.Add_Text_Fld("MAIN_ID", "");
    rc = Add_Table_Rec(session_id, perms.Module_Id(), kUser_Perm_Tbl, row);
  }
  // A failed step rolls the whole replacement back, deleted rows included.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  // The first failing step explains more than the end call, so its status wins; a failed end is
  // reported only when all steps succeeded.
  return rc != 0 ? rc : ended;
}

int Save_Menu_Item_Row(const std::string& session_id, const std::string& module_id, O_Menu_Item& item) {
  if (any_control_char({&module_id, &item.Id()})) return kErr_Invalid_Data;
  return save_menu_row(session_id, module_id, module_id, item);
}

int Delete_Menu_Row(const std::string& session_id, const std::string& menu_id) {
  if (Id_Has_Control_Char(menu_id)) return kErr_Invalid_Data;
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("MENU_ID", menu_id);
  const int rc = Delete_Table_Recs(session_id, kMenu_Tbl, &keys, "");
  // Without an active main menu only the table changes.
  if (o_main_menu* active = Active_Main_Menu()) active->Delete_Menu(menu_id);
  return rc;
}

int Save_Menu_Row_From_Flds(const std::string& session_id, const O_Flds& flds) {
  const std::string menu_id = flds.get_text("MENU_ID");
  if (Is_Empty_Text(menu_id)) return 0;
  const std::string father_id = flds.get_text("FATHER_ID");
  const std::string module_id = flds.get_text("Module_Id");
  if (any_control_char({&menu_id, &father_id, &module_id})) return kErr_Invalid_Data;

  // From here the item is either owned by the menu, with `held` empty, or owned by `held`. The
  // code below tests `held` to tell the two cases apart.
  o_main_menu* menu = Active_Main_Menu();
  // The item found in the menu, or a new one held here until it is placed.
  std::unique_ptr<O_Menu_Item> held;
  O_Menu_Item* item = menu != nullptr ? menu->Get_Menu_Item(menu_id) : nullptr;
  if (item == nullptr) {
    // Without a menu the new item only carries the field values to the row writer and is freed on
    // return.
    held = menu != nullptr ? menu->Create_Menu_Item() : o_main_menu::Create_popup_Menu_Item();
    item = held.get();
  }
  // The check below climbs from the new father to the top. If A holds B and B holds C, moving A
  // under C visits C, B, then A, and is refused. It has to come before the setters, so that a
  // refused move leaves the item unchanged.
  O_Menu_Item* new_father = menu != nullptr ? item_of_id(*menu, father_id) : nullptr;
  O_Menu_Item* old_father = held ? nullptr : item->Father_Menu();
  // An item cannot move under itself or one of its own sons.
  for (const O_Menu_Item* above = new_father; above != nullptr && !held; above = above->Father_Menu())
    if (above == item) return kErr_Invalid_Data;

  item->SetId(menu_id);
  item->SetFather_Id(father_id);
  item->SetACaption(flds.get_text("ACAPTION"));
  item->SetLCaption(flds.get_text("LCAPTION"));
  item->SetForm_id(flds.get_text("FORM_ID"));
  item->SetForm_Param(flds.get_text("FORM_PARAM"));
  item->SetAccess_Type(Text2Access_Type(flds.get_text("ACCESS_TYPE")));
  item->SetDict_Id(flds.get_text("DICT_ID"));
  item->SetEnabled(true);

  // Two null fathers compare equal, so a top-level entry that stays at the top level is not taken
  // out.
  const bool moves = !held && old_father != new_father;
  if (moves) {
    // Out of its old place: under its old father, or the top level.
    held = old_father != nullptr ? old_father->Remove_menu_from_list(item->Id()) : take_top_level(*menu, item);
  }
  // Runs also for an item that stays under the same father, so it picks up the father's current
  // settings on each save.
  if (new_father != nullptr) {
    if (Not_Empty_Text(item->Stored_Form_id())) item->SetFather_Id(new_father->Id());
    item->SetIn_Bar(new_father->In_Bar());
    item->SetHas_Icon(new_father->Has_Icon());
    item->SetGroup_Id(new_father->Group_Id());
    if (new_father->HelpContext > 0) item->HelpContext = new_father->HelpContext;
    if (Not_Empty_Text(item->Dict_Id())) item->SetDict(Get_Dict_By_Id(session_id, item->Dict_Id()));
    // Ownership passes to the father, which leaves `held` empty, and `item` is taken again from
    // the returned pointer. Skipping this would free the item on return.
    if (held) item = new_father->Insert_Menu(std::move(held));
    item->Perm().Assign(new_father->Perm());
    item->Set_Dict_Prop();
    new_father->Adjust_Order_List();
  }
  // An item left without a place (`held`) is freed after its row is written.
  return save_menu_row(session_id, module_id, menu != nullptr ? menu->Id() : std::string(), *item);
}

int Resolve_Menu_Dicts(const std::string& session_id, o_main_menu& menu) {
  // Items that already have an entry are passed over, so repeated calls look up only what is still
  // unresolved.
  menu.for_each([&](O_Menu_Item& item) {
    if (Not_Empty_Text(item.Dict_Id()) && item.Dict() == nullptr)
      item.SetDict(Get_Dict_By_Id(session_id, item.Dict_Id()));
  });
  return 0;
}

void Register_Menu_Store_Schema() {
  constexpr int kId = 50;
  constexpr int kName = 100;
  // The closing list names COMP_ID and MENU_ID, the same pair `save_menu_row` and
  // `Delete_Menu_Row` use to find a row; these need to change together.
  Add_Table_Schema_Columns(
      kMenu_Tbl,
      {Text_Col("COMP_ID", 10), Text_Col("MENU_ID", kId), Num_Col("MENU_ORDER"), Text_Col("FATHER_ID", kId),
       Logic_Col("IN_BAR"), Logic_Col("HAS_ICON"), Text_Col("ACCESSTYPE", 20), Text_Col("ACAPTION", kName),
       Text_Col("LCAPTION", kName), Text_Col("GROUP_ID", kId), Text_Col("FORM_ID", kName),
       Text_Col("FORM_PARAM", kName), Text_Col("EXE_NAME", kName), Text_Col("DICT_ID", kId),
       Text_Col("CAPTION_ID", kId), Num_Col("HELP_ID"), Logic_Col("ACTIVATE"), Logic_Col("VISIBLE"),
       Text_Col("MODULE_ID", 10), Text_Col("MAIN_MENU", kId)},
      {"COMP_ID", "MENU_ID"});
  Add_Table_Schema_Columns(kUser_Perm_Tbl,
                           {Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10), Text_Col("OBJ_TYPE", 2),
                            Text_Col("USER_ID", kId), Text_Col("MENU_ID", kName), Text_Col("ACCESSTYPE", 20),
                            Text_Col("PERMISSION", 20), Text_Col("MAIN_ID", kId)},
                           {"OBJ_TYPE", "USER_ID", "COMP_ID", "MODULE_ID"});
}

}  // namespace vdo
