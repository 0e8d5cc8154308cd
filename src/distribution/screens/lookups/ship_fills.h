// The shipment status lists and the look-up combos that the invoice,
// shipment, search and report screens share; they sit apart from every
// screen area so that any of them may call them.
//
// Status lists: the twelve shipment statuses in a fixed order, each item
// keyed by its status code under both languages' keys ("9" is the key of
// "Canceled" whatever the language shown). Each fill empties the control
// first, so a second fill leaves twelve items. The texts are the lists' own:
// "Normal" and "Calc Discount" here, where the distribution's status names
// (ds_globals.h) say "none" and "Calc. Discount"; and the combo's Arabic text
// of "705" differs from the column's and the list box's.
//
// Look-up combos: a dictionary combo of a shipping company, place, state or
// zone takes its items from the look-up table loaded once when the
// distribution module starts (`Get_Shipment_Lookup_Table`). Those tables are
// read-only caches for the run: a code added afterwards shows in these
// combos only after the program restarts.
#pragma once

namespace vdo {

class O_Combo_Column;
class O_DB_ComboBox;
class O_PreComboBox;
class O_PreListBox;

void Fill_Ship_Status_Combo(O_PreComboBox& combo);
void Fill_Ship_Status_Column(O_Combo_Column& column);
void Fill_Ship_Status_ListBox(O_PreListBox& list);

// The combo's items from the look-up table of its dictionary, with
// fill_manual "1" so that it does not read its table again; a combo of any
// other dictionary (or whose table was not loaded) is left as it is. 0.
int Fill_Shipment_Lookup_Combo(O_DB_ComboBox& combo);

}  // namespace vdo
