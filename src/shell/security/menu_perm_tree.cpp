// The permission tree (see menu_perm_tree.h).
#include "shell/security/menu_perm_tree.h"

#include <QMouseEvent>
#include <functional>

#include "modules/main_menu.h"
#include "shell/main_window/menu_tree.h"

namespace vdo {

// Shows a main menu as a tree whose nodes point back at the live menu items, so an edit made
// through a node changes the menu itself. SetMain_Menu comes first, then Load_Menu builds the
// nodes recursively from the visible items. Each node holds a raw pointer to a record owned by
// f_data, so the records must last as long as the nodes.
O_Custom_Menu_Tree::O_Custom_Menu_Tree(QWidget* parent) : O_CustomTree(parent) {}

O_Custom_Menu_Tree::~O_Custom_Menu_Tree() = default;

void O_Custom_Menu_Tree::SetMain_Menu(o_main_menu* menu) {
  f_main_menu = menu;
  if (menu != nullptr) menu->SetMenu_Show_Mode(msmSecurity);
}

std::string O_Custom_Menu_Tree::sub_menu_id() const {
  return f_main_menu != nullptr ? f_main_menu->sub_menu_id() : std::string();
}

void O_Custom_Menu_Tree::Setsub_menu_id(const std::string& id) {
  if (f_main_menu != nullptr) f_main_menu->Setsub_menu_id(id);
}

void O_Custom_Menu_Tree::Clear() {
  // Nodes go before the records they point at, and the records before the menu items they refer
  // to.
  O_CustomTree::Clear();
  f_data.clear();
  if (f_main_menu != nullptr) f_main_menu->clear_menu();
}

std::string O_Custom_Menu_Tree::Node_Level_Text(O_TreeNode* node) const {
  return node == nullptr ? std::string() : std::to_string(node->GetNodeOrder() + 1);
}

void O_Custom_Menu_Tree::add_node(O_TreeNode* parent, O_Menu_Item* item) {
  if (item == nullptr || !item->Visible()) return;
  auto node = std::make_unique<O_TreeNode>(this);
  f_data.push_back(std::make_unique<O_Menu_Node_Data>(item));
  node->SetData(f_data.back().get());
  node->SetID(item->Id());
  node->ATexts().push_back(item->GetACaption());
  node->LTexts().push_back(item->GetLCaption());
  // Taken before the move empties `node`; the children need it as their parent.
  O_TreeNode* added = node.get();
  Add(parent, std::move(node));
  for (int i = 0; i < item->Count(); ++i) add_node(added, item->Get_Item(i));
}

void O_Custom_Menu_Tree::Load_Menu() {
  if (f_main_menu == nullptr) return;
  // The base Clear is called by name because this class's own would also empty the main menu that
  // is about to be read.
  O_CustomTree::Clear();
  f_data.clear();
  BeginUpdate();
  for (int i = 0; i < f_main_menu->Count(); ++i) add_node(nullptr, f_main_menu->Get_item(i));
  EndUpdate();
  Loaded();
  if (!Has_Nodes()) return;
  SetCurrent_Node(Get(0));
  if (OnChange) OnChange(Current_Node());
  Tree_Repaint();
}

void O_Custom_Menu_Tree::Push_Down_Perm(O_TreeNode* node) {
  O_Menu_Item* source = Node_Menu_Item(node);
  if (source == nullptr) return;
  // The set is copied first: the node's own item is assigned too.
  auto set = O_Perms::CreateNormal(source->Perm().Access_Type());
  set->Assign(source->Perm());
  // A node without a menu item is passed over, but its children are still visited.
  std::function<void(O_TreeNode*)> give = [&](O_TreeNode* at) {
    if (O_Menu_Item* item = Node_Menu_Item(at)) item->Set_Menu_Perm(User_Type, set.get());
    for (int i = 0; i < at->Count(); ++i) give(at->GetNode(i));
  };
  give(node);
}

void O_Custom_Menu_Tree::mousePressEvent(QMouseEvent* event) {
  // Only these three keys are looked at, and buttons() must show no other mouse button down. The
  // push comes before the base class handles the press, so it starts from the node that was
  // current until then.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton && held == Qt::NoModifier &&
      Has_Nodes())
    Push_Down_Perm(Current_Node());
  O_CustomTree::mousePressEvent(event);
}

}  // namespace vdo
