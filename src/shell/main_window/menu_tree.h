// The menu tree side panel: the whole main menu (system tools menu
// included) as an expandable tree of bilingual nodes. Double click or Enter
// on a node clicks its menu item, which opens it through the menu
// activation; the tree's pop-up menu gains "MENU_ATTRIBUTE" ("Menu
// Property") to edit a leaf item's captions.
//
// Loading (`Begin_Loading`): the tree is cleared; every visible top-level
// item becomes a node whose data is the item, with the item's two captions
// as texts (a line of 70 "-" in both languages when either caption is
// "-"); below it, every visible son in order, with the son's menu id as the
// node id, at any depth.
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/pre_control.h"
#include "controls/trees/tree_view.h"

namespace vdo {

class O_Menu_Item;
class o_main_menu;

// A node's payload: the menu item it shows.
class O_Menu_Node_Data : public O_Tree_Data {
 public:
  explicit O_Menu_Node_Data(O_Menu_Item* item) : Item(item) {}
  O_Menu_Item* Item;
};

// The menu item of a node; null for the root or a node of another tree.
O_Menu_Item* Node_Menu_Item(const O_TreeNode* node);

class O_Custom_Panel_Menu_Tree : public O_CustomTree {
 public:
  // No bold on select; "MENU_ATTRIBUTE" after the tree's own pop-up items.
  explicit O_Custom_Panel_Menu_Tree(QWidget* parent = nullptr);

  o_main_menu* Main_Menu() const { return F_Main_Menu; }
  void SetMain_Menu(o_main_menu* menu) { F_Main_Menu = menu; }
  const std::string& Main_Menu_Id() const { return F_Main_Menu_Id; }
  void SetMain_Menu_Id(const std::string& id) { F_Main_Menu_Id = id; }

  // Clears the tree and fills it from the menu.
  void Load_Menu(o_main_menu* menu);
  void Clear() override;
  // Clicks the current node's menu item (nothing for the root).
  void Click_Current_Item();
  // The "MENU_ATTRIBUTE" command: nothing for an item with sons; on a leaf
  // the menu-item attribute screen when the program has one.
  void Menu_Attribute_Click();

 protected:
  void DblClick() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void add_sons(O_TreeNode* node, O_Menu_Item* item);
  std::unique_ptr<O_TreeNode> make_node(O_Menu_Item* item);

  o_main_menu* F_Main_Menu = nullptr;
  std::string F_Main_Menu_Id;
  std::vector<std::unique_ptr<O_Menu_Node_Data>> f_data;
};

class O_Panel_Menu_Tree : public O_Custom_Panel_Menu_Tree {
 public:
  using O_Custom_Panel_Menu_Tree::O_Custom_Panel_Menu_Tree;
};

class O_Panel_MenuTree : public O_PreControl {
 public:
  explicit O_Panel_MenuTree(QWidget* parent = nullptr);

  O_Panel_Menu_Tree* Tree() const { return F_Tree; }
  // Fills the tree from the menu; without one, from the active main menu.
  void Begin_Loading(o_main_menu* Main_Menu);

  const std::string& Main_Menu_Id() const { return F_Main_Menu_Id; }
  void SetMain_Menu_Id(const std::string& id);
  T_Logic BoldOnSelect() const { return F_Tree->BoldOnSelect(); }
  void SetBoldOnSelect(T_Logic on) { F_Tree->SetBoldOnSelect(on); }
  T_Color Selected_Node_Color() const { return F_Tree->Selected_Node_Color(); }
  void SetSelected_Node_Color(T_Color color) { F_Tree->SetSelected_Node_Color(color); }
  t_node_image_shape image_shape() const { return F_Tree->image_shape(); }
  void Setimage_shape(t_node_image_shape shape) { F_Tree->Setimage_shape(shape); }
  // The font size of the tree, in points.
  void SetFont_Size(int points);

  // The tree takes the panel's language.
  void SetLanguage(T_Language language) override;
  void Loaded() override;
  // The panel and the tree take the background picture of the screen that
  // holds the panel, or none.
  void on_activate_form();
  // Focuses the tree when it can take the focus.
  void SetFocus();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  O_Panel_Menu_Tree* F_Tree;
  std::string F_Main_Menu_Id;
  QImage f_background_bitmap;
};

}  // namespace vdo
