// The permission tree: a module's main menu shown as a tree for editing
// the permissions of its items. Each node carries its menu item (the node's
// data), the item id as node id and the item's two captions as its texts;
// an item whose visible flag is off is left out with everything below it
// (it keeps its permissions). The node-number text is the node's position
// among its siblings, from 1.
//
// A press of the right mouse button alone (no Shift, Ctrl or Alt held)
// gives the current node's permission set to its item and to the item of
// every node below it, each through the item's own rule for the tree's
// user type (`O_Menu_Item::Set_Menu_Perm`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/trees/tree_view.h"
#include "core/enums.h"

namespace vdo {

class O_Menu_Item;
class O_Menu_Node_Data;
class o_main_menu;

class O_Custom_Menu_Tree : public O_CustomTree {
 public:
  explicit O_Custom_Menu_Tree(QWidget* parent = nullptr);
  ~O_Custom_Menu_Tree() override;

  std::string Comp_Info;
  T_User_Type User_Type = utNORMAL_USER;
  o_main_menu* Main_Menu() const { return f_main_menu; }
  // The menu (not owned) switches to the security show mode.
  void SetMain_Menu(o_main_menu* menu);
  // The main menu's sub-menu id; "" without a menu.
  std::string sub_menu_id() const;
  void Setsub_menu_id(const std::string& id);

  // Fills the tree from the main menu; nothing without one. The first node
  // becomes current and OnChange fires.
  void Load_Menu();
  // Empties the tree; the main menu (kept, with its id) loses its items.
  void Clear() override;
  std::string Node_Level_Text(O_TreeNode* node) const override;

  // The right-button push-down from the node (nothing for the root).
  void Push_Down_Perm(O_TreeNode* node);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void add_node(O_TreeNode* parent, O_Menu_Item* item);

  o_main_menu* f_main_menu = nullptr;
  std::vector<std::unique_ptr<O_Menu_Node_Data>> f_data;
};

class O_Menu_Tree : public O_Custom_Menu_Tree {
 public:
  using O_Custom_Menu_Tree::O_Custom_Menu_Tree;
};

}  // namespace vdo
