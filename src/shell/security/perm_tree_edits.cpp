// The permission-tree edits (see perm_tree_edits.h).
#include "shell/security/perm_tree_edits.h"

#include <functional>
#include <memory>
#include <string>

#include "controls/edits/check_box.h"
#include "core/number.h"
#include "core/text.h"
#include "modules/main_menu.h"
#include "session/perms.h"
#include "shell/main_window/menu_tree.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/security/perm_check_boxes.h"
#include "shell/security/security_form.h"

namespace vdo {

namespace {

// Changes permission sets over a whole menu tree or one branch and gathers the result.
// for_each_item follows the tree's nodes and so reaches only items shown there, while put_down
// follows the menu items and also reaches those the tree leaves out. Edits land in the items' own
// sets; Collect_Tree_Perms later copies them into a list by item id.
void for_each_item(O_Custom_Menu_Tree& tree, const std::function<void(O_Menu_Item&)>& act) {
  std::function<void(O_TreeNode*)> walk = [&](O_TreeNode* node) {
    if (O_Menu_Item* item = Node_Menu_Item(node)) act(*item);
    for (int i = 0; i < node->Count(); ++i) walk(node->GetNode(i));
  };
  walk(tree.Root());
}

// The kind on the item and every item below it, with Access on each when
// `access`.
void put_down(O_Menu_Item& item, T_Perm_Type kind, T_Logic value, bool access) {
  item.Perm().Put(kind, value);
  if (access) item.Perm().Put(ptACCESS_PERM, kLogicTrue);
  for (int i = 0; i < item.Count(); ++i) put_down(*item.Get_Item(i), kind, value, access);
}

void collect_node(O_TreeNode* node, O_main_Menu_Perm& perms) {
  if (O_Menu_Item* item = Node_Menu_Item(node)) {
    for (int i = 0; i < node->Count(); ++i) {
      const O_Menu_Item* child = Node_Menu_Item(node->GetNode(i));
      // One direct child holding a permission is enough, hence the break. This is settled before
      // the copy below, so the entry includes the Access given here.
      if (child != nullptr && child->Perm().Has_One_True() == kLogicTrue) {
        item->Perm().Put(ptACCESS_PERM, kLogicTrue);
        break;
      }
    }
    O_Menu_Item_Perm* entry = perms.Get(item->Id());
    if (entry == nullptr) {
      auto made = std::make_unique<O_Menu_Item_Perm>(item->Access_Type());
      made->Setmenu_Id(item->Id());
      entry = perms.Add(std::move(made));
    }
    entry->Perm().Assign(item->Perm());
  }
  for (int i = 0; i < node->Count(); ++i) collect_node(node->GetNode(i), perms);
}

}  // namespace

void Put_Perm_Down(O_Menu_Item& item, T_Perm_Type kind, T_Logic value, T_Access_Reach reach) {
  // Ticking Print on an item with two items below it: arWhole_Branch gives all three Print and
  // Access, arTop_Item gives all three Print but Access only to the first. Clearing a kind touches
  // that kind alone.
  put_down(item, kind, value, value == kLogicTrue && reach == arWhole_Branch);
  if (value == kLogicTrue && reach == arTop_Item) item.Perm().Put(ptACCESS_PERM, kLogicTrue);
}

void Apply_Perm_Box(O_Security_PForm& form, O_CHECKBOX* box, O_Menu_Item& item, T_Access_Reach reach) {
  if (box == nullptr) return;
  const T_Logic value = Bool2Logic(Trim_Text(box->AsText()) == "1");
  Put_Perm_Down(item, Perm_Box_Kind(box->Ctrl_Name()), value, reach);
  // The set already has Access from Put_Perm_Down; this brings the box on the form in line with
  // it.
  if (value == kLogicTrue) form.Put("ACCESS_CHK", "1");
}

void Set_Tree_Full_Permission(O_Custom_Menu_Tree& tree) {
  for_each_item(tree, [](O_Menu_Item& item) {
    // With ALL_ACCESS, Perm_Box_State shows all seven boxes, so each granted kind can also be seen
    // and changed on the form.
    item.SetAccess_Type(ALL_ACCESS);
    item.Perm().Set_Full_Permission();
  });
}

void Set_Tree_No_Permission(O_Custom_Menu_Tree& tree) {
  for_each_item(tree, [](O_Menu_Item& item) { item.Perm().Set_no_Permission(); });
}

void Collect_Tree_Perms(O_Custom_Menu_Tree& tree, O_main_Menu_Perm& perms) {
  for (int i = 0; i < tree.ItemCount(); ++i) collect_node(tree.Get(i), perms);
}

}  // namespace vdo
