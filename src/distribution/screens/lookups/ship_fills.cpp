// The shipment status lists and look-up combos (see ship_fills.h).
#include "distribution/screens/lookups/ship_fills.h"

#include <string>

#include "controls/edits/combo_box.h"
#include "controls/edits/db_combo.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "distribution/core/ds_globals.h"
#include "grids/columns/combo_column.h"

namespace vdo {
namespace {

// Feeds shipment choices to several kinds of control. One constant table of statuses is walked by
// a shared template, and each status fill passes it a lambda that adds the item to its own
// control, so order and codes come from one place. The lists are refreshed once, after the last
// item. The look-up fill takes another path and loads a cached table chosen by the combo's
// dictionary.
struct Status_Item {
  const char* code;
  const char* atext;  // UTF-8
  const char* ltext;
};

// In list order; "705" carries the combo's Arabic text, `kBranch_To_Office`
// the column's and list box's.
constexpr Status_Item kStatus_Items[] = {
    {"0", "بدون", "Normal"},
    {"1", "تم حساب الخصم", "Calc Discount"},
    {"2", "تم عد الطرود", "Count the packages"},
    {"3", "تم التسليم", "Delievered"},
    {"4", "تم السداد", "Paid"},
    {"6", "تم إرجاع البوليصة", "Ret. Deleiver"},
    {"9", "تم إلغاء البوليصة", "Canceled"},
    {"701", "تم تسليم الفرع", "Branch Recieved"},
    {"702", "تم تسليم سائق الفرع", "Branch Receiver"},
    {"703", "تم السداد في الفرع", "Branch Paument"},
    {"704", "تم إرجاع إستلام سائق الفرع", "ret. Branch Receiver"},
    {"705", "تم تسليم سائق الفرع للمركز الرئيسي", "Branch Receiver To H. O."},
};
constexpr const char* kBranch_To_Office = "تسليم سائق الفرع للمركز الرئيسي";

// Each item as (key, key, Arabic text in cp1256, Latin text).
template <class Add>
void for_each_status(bool combo_texts, Add add) {
  for (const Status_Item& item : kStatus_Items) {
    // The column and the list box pass false and get kBranch_To_Office for "705"; the combo passes
    // true and keeps the table's text. The code is wrapped in std::string because == on two char
    // pointers would compare addresses.
    const bool own_705 = !combo_texts && std::string(item.code) == "705";
    add(item.code, Utf8_To_Cp1256(own_705 ? kBranch_To_Office : item.atext), item.ltext);
  }
}

}  // namespace

void Fill_Ship_Status_Combo(O_PreComboBox& combo) {
  combo.SetItems_Count(0);
  for_each_status(true, [&](const std::string& code, const std::string& atext, const std::string& ltext) {
    combo.Add_raw_Item(code, code, atext, ltext);
  });
  combo.Refresh_Lists();
}

void Fill_Ship_Status_Column(O_Combo_Column& column) {
  column.SetItems_Count(0);
  for_each_status(false, [&](const std::string& code, const std::string& atext, const std::string& ltext) {
    column.Add_raw_Item(code, code, atext, ltext);
  });
  column.Refresh_Lists();
}

void Fill_Ship_Status_ListBox(O_PreListBox& list) {
  list.SetItems_Count(0);
  for_each_status(false, [&](const std::string& code, const std::string& atext, const std::string& ltext) {
    list.Add_raw_element(code, code, atext, ltext);
  });
  list.Refresh_Lists();
}

int Fill_Shipment_Lookup_Combo(O_DB_ComboBox& combo) {
  const O_Data_Table* table = Get_Shipment_Lookup_Table(combo.GetDict_ID());
  // Returns before fill_manual is touched, so a combo without a look-up table keeps its own way of
  // filling.
  if (table == nullptr) return 0;
  combo.Setfill_manual(kLogicTrue);
  return combo.Load_Combo_Data_from_table(*table);
}

}  // namespace vdo
