// Moving and copying items between the framework's bilingual list boxes,
// and filling a list box with the distributed dictionaries. Pure routines
// on `O_PreListBox` (controls/edits/list_box.h) that screens, the two-list
// chooser and the forms engine's utilities call.
//
// An item travels whole: its two texts, its two keys, its caption id and
// its attached object move together. Items are told apart by their
// first-language (Arabic) key, compared exactly. Indexes out of range and
// missing lists do nothing.
#pragma once

#include "core/types.h"

namespace vdo {

class O_PreListBox;

// When the source has items: the source item at the index (a negative
// index means 0) goes to the end of the target, unless the target holds an
// item with the same first-language key already. The target's line limit
// does not apply. The target is refreshed when the item went in.
void Copy_ListBox_Item(int index, O_PreListBox* source, O_PreListBox* target);
// Empties the target, then copies every source item in order with
// `Copy_ListBox_Item` (repeated keys go in once).
void Copy_ListBox_Items(O_PreListBox* source, O_PreListBox* target);
// Moves the selected item one place down (direction "0") or up (any other
// value): it exchanges places with its neighbour and stays selected.
// Nothing without a selection, or for the last item down or the first up.
void Move_ListBox_Item(O_PreListBox* list, T_Logic direction);
// When the source has a selection: that item is appended to the target and
// deleted from the source. Each list then keeps the selected index it had
// when it is still within 0..count-1, else selects its last item (none
// when it is empty).
void Move_Selected_ListBox_Item(O_PreListBox* source, O_PreListBox* target);
// Adds every distributed dictionary (data/dict_list.h, `Distr_Dict_List`):
// first-language key its id, second-language key its distribution field
// name, texts its two object names, object the dictionary; refreshes.
void Fill_ListBox_Dicts_Distr_Flds(O_PreListBox* list);

}  // namespace vdo
