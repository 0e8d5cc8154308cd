/*
 * Shows a main menu as a tree in which a double click or Enter clicks the menu item behind the
 * current node. Loading walks the menu's visible items and gives each node a data object, owned by
 * the tree, that leads back to its item; clicks and the attribute screen both find the item
 * through it. The panel wraps one tree and passes on its menu, language, font size, background,
 * size and enabled state.
 */
#include "shell/main_window/menu_tree.h"

#include <QKeyEvent>
#include <QResizeEvent>

#include "core/codec.h"
#include "forms/base/abs_form.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/tools/menu_attribute.h"
#include "forms/definitions/form_classes.h"
#include "modules/main_menu.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

const std::string& dashes() {
  static const std::string line(70, '-');
  return line;
}

}  // namespace

O_Menu_Item* Node_Menu_Item(const O_TreeNode* node) {
  if (node == nullptr) return nullptr;
  // The cast gives null both for a node without data and for data of another type, so callers test
  // a single result.
  auto* data = dynamic_cast<O_Menu_Node_Data*>(node->Data());
  return data != nullptr ? data->Item : nullptr;
}

// ---------------------------------------------------------------------------
// The tree

O_Custom_Panel_Menu_Tree::O_Custom_Panel_Menu_Tree(QWidget* parent) : O_CustomTree(parent) {
  SetBoldOnSelect(kLogicFalse);
  PopupMenu()->Add_Menu("MENU_ATTRIBUTE", Utf8_To_Cp1256("مواصفات القائمة"), "Menu Property",
                        [this](void*) { Menu_Attribute_Click(); });
}

void O_Custom_Panel_Menu_Tree::Clear() {
  O_CustomTree::Clear();
  // Freed after the base tree is cleared, because nodes hold raw pointers to these entries.
  f_data.clear();
}

std::unique_ptr<O_TreeNode> O_Custom_Panel_Menu_Tree::make_node(O_Menu_Item* item) {
  auto node = std::make_unique<O_TreeNode>(this);
  f_data.push_back(std::make_unique<O_Menu_Node_Data>(item));
  // The node borrows the data and f_data owns it; growing the vector moves only the unique_ptrs,
  // so the address stays valid.
  node->SetData(f_data.back().get());
  const std::string a = item->GetACaption();
  const std::string l = item->GetLCaption();
  // A "-" in either caption makes the node a separator in both languages.
  const bool line = a == "-" || l == "-";
  node->ATexts().push_back(line ? dashes() : a);
  node->LTexts().push_back(line ? dashes() : l);
  return node;
}

void O_Custom_Panel_Menu_Tree::Load_Menu(o_main_menu* menu) {
  F_Main_Menu = menu;
  Clear();
  // Returns before BeginUpdate, so the update pair stays balanced and the tree is left empty.
  if (menu == nullptr) return;
  BeginUpdate();
  for (int i = 0; i < menu->Count(); ++i) {
    O_Menu_Item* item = menu->Get_Item(i);
    // Skipping a hidden item skips its whole branch, as its sons are reached only through add_sons
    // below.
    if (!item->Visible()) continue;
    std::unique_ptr<O_TreeNode> node = make_node(item);
    // Taken before the move, since the unique_ptr is empty afterwards and the sons still need
    // their father.
    O_TreeNode* added = node.get();
    Add(nullptr, std::move(node));
    add_sons(added, item);
  }
  EndUpdate();
  Loaded();
  Tree_Repaint();
}

void O_Custom_Panel_Menu_Tree::add_sons(O_TreeNode* node, O_Menu_Item* item) {
  for (int i = 0; i < item->Count(); ++i) {
    O_Menu_Item* son = item->Get_Item(i);
    if (!son->Visible()) continue;
    std::unique_ptr<O_TreeNode> child = make_node(son);
    child->SetID(son->Id());
    O_TreeNode* added = child.get();
    Add(node, std::move(child));
    add_sons(added, son);
  }
}

void O_Custom_Panel_Menu_Tree::Click_Current_Item() {
  if (O_Menu_Item* item = Node_Menu_Item(Current_Node())) item->Click();
}

void O_Custom_Panel_Menu_Tree::DblClick() {
  O_CustomTree::DblClick();
  Click_Current_Item();
}

void O_Custom_Panel_Menu_Tree::keyPressEvent(QKeyEvent* event) {
  O_CustomTree::keyPressEvent(event);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Click_Current_Item();
}

void O_Custom_Panel_Menu_Tree::Menu_Attribute_Click() {
  O_Menu_Item* item = Node_Menu_Item(Current_Node());
  // Only items without sons can be edited; hidden sons count too.
  if (item == nullptr || item->Count() > 0) return;
  // The attribute screen edits the item and rebuilds the captions; the
  // program has it only when its class is registered.
  if (!Form_Class_Exists("TO_MENU_ATTRIBUTE")) return;
  if (o_preForm* screen = Create_Form_By_Id("O_MENU_ATTRIBUTE", session_id())) {
    Apply_Menu_Item_To_Form(screen, item);
    // A screen of another class is still shown, but without these three settings.
    if (auto* editor = dynamic_cast<TO_Menu_Attribute*>(screen)) {
      editor->SetOwner_Module_Id(item->Module_Id());
      editor->SetMenu(item);
      editor->Main_menu_Id = F_Main_Menu_Id;
    }
    screen->Set_Lang(Language());
    screen->Show_Form_Mode(kLogicTrue, kLogicTrue);
    // Deleted as soon as Show_Form_Mode returns, so nothing may keep a pointer to it.
    delete screen;
  }
}

// ---------------------------------------------------------------------------
// The panel

O_Panel_MenuTree::O_Panel_MenuTree(QWidget* parent) : O_PreControl(parent), F_Tree(new O_Panel_Menu_Tree(this)) {
  F_Tree->setGeometry(rect());
}

void O_Panel_MenuTree::Begin_Loading(o_main_menu* Main_Menu) {
  // The active menu may be null as well; Load_Menu then just empties the tree.
  F_Tree->Load_Menu(Main_Menu != nullptr ? Main_Menu : Active_Main_Menu());
}

void O_Panel_MenuTree::SetMain_Menu_Id(const std::string& id) {
  F_Main_Menu_Id = id;
  // The tree needs its own copy, which it hands to the attribute screen.
  F_Tree->SetMain_Menu_Id(id);
}

void O_Panel_MenuTree::SetFont_Size(int points) {
  // Works on a copy of the current font, so only the size changes; QFont requires points above 0.
  t_font font = F_Tree->font();
  font.setPointSize(points);
  F_Tree->Setfont(font);
}

void O_Panel_MenuTree::SetLanguage(T_Language language) {
  O_PreControl::SetLanguage(language);
  F_Tree->SetLanguage(language);
}

void O_Panel_MenuTree::Loaded() {
  O_PreControl::Loaded();
  F_Tree->SetLanguage(GetLanguage());
}

void O_Panel_MenuTree::on_activate_form() {
  U_Abs_form* screen = Get_Owner_U_Abs_Form(this);
  const QImage* picture = screen != nullptr ? screen->Background_Bitmap() : nullptr;
  // Without a screen or picture a null image is set, which removes an earlier background.
  f_background_bitmap = picture != nullptr ? *picture : QImage();
  F_Tree->background_bitmap() = f_background_bitmap;
  // Assigning through the reference triggers no repaint, and a scroll area paints on its viewport,
  // so that is what gets updated.
  F_Tree->viewport()->update();
}

void O_Panel_MenuTree::SetFocus() {
  if (F_Tree->isVisible() && F_Tree->isEnabled()) F_Tree->setFocus();
}

void O_Panel_MenuTree::resizeEvent(QResizeEvent* event) {
  O_PreControl::resizeEvent(event);
  // No layout manages the tree, so its geometry is set by hand.
  F_Tree->setGeometry(rect());
}

void O_Panel_MenuTree::changeEvent(QEvent* event) {
  O_PreControl::changeEvent(event);
  // Both directions must be passed on: once disabled explicitly, the tree would stay disabled in
  // Qt when the panel is enabled again.
  if (event->type() == QEvent::EnabledChange) F_Tree->setEnabled(isEnabled());
}

}  // namespace vdo
