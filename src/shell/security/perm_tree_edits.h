// The edits both menu-tree permission screens make on the tree of a
// module's menu (the editor of the user and group screens, TPermission_Form,
// and the module permission screens, TSec_Modules_Perm): a box pushed down
// a branch, full or no permission on every item, and the save walk that
// gives a parent Access and collects the sets.
#pragma once

#include "core/enums.h"

namespace vdo {

class O_CHECKBOX;
class O_Custom_Menu_Tree;
class O_Menu_Item;
class O_Security_PForm;
class O_main_Menu_Perm;

// The colour both screens draw the chosen node in (maroon).
inline constexpr T_Color kPerm_Tree_Chosen_Color = static_cast<T_Color>(128);

// Which items a ticked box also grants Access: the item the box was ticked
// on only, or that item and every item below it.
enum T_Access_Reach { arTop_Item, arWhole_Branch };

// Sets the kind to the value on the item and on every item below it; a
// value of "1" also grants Access as far as `reach` says.
void Put_Perm_Down(O_Menu_Item& item, T_Perm_Type kind, T_Logic value, T_Access_Reach reach);
// A validated box on the form's chosen item: its kind pushed down the
// item's branch (`Put_Perm_Down`), and ACCESS_CHK ticked when it was
// ticked. Nothing for a control that is not a box.
void Apply_Perm_Box(O_Security_PForm& form, O_CHECKBOX* box, O_Menu_Item& item, T_Access_Reach reach);
// Every item shown in the tree gets the full set (and ALL_ACCESS) / no
// permission.
void Set_Tree_Full_Permission(O_Custom_Menu_Tree& tree);
void Set_Tree_No_Permission(O_Custom_Menu_Tree& tree);
// Walks the tree parents before children: an item whose direct child
// items hold a permission gets Access; then its set is copied into
// `perms` under its id (added with its access type when missing).
void Collect_Tree_Perms(O_Custom_Menu_Tree& tree, O_main_Menu_Perm& perms);

}  // namespace vdo
