// Two combos that fill themselves: `O_DB_ComboBox` lists the rows of a
// table, kept in an in-memory table so the screen can read other columns
// of the chosen row and narrow the list without another query;
// `O_Period_Combo` lists the working periods of the screen's module.
//
// Database combo, loading (`Load_Combo_Data`): the load event, then the
// empty settings taken from the bound dictionary (key field, name fields,
// table); nothing more unless table, key and both name fields are set. The
// condition is the load filter and the dictionary's filter, each part in
// parentheses, so a filter holding OR stays inside the dictionary's; values
// in the filter are neutral-SQL literals. The rows go into the data table,
// then into the items (`Fill_Items_From_Table`), keeping the chosen key
// when it is still listed.
//
// Row alignment: after a load without a filter item i is row i of the data
// table, or row i - 1 with `Load_Empty_Item` "1". The index accessors rely
// on it; the key accessors (`get_fld_by_key`) do not.
//
// Period combo: one item per period from the first open one (from 1 with
// `Open_Periods_Only` "0") to the last open one, key the period number in
// three digits, text key + "-" + year + " " + month name (two month names
// when the year does not start on day 1).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "controls/edits/combo_box.h"
#include "core/data_table.h"

namespace vdo {

class O_DB_ComboBox;

using T_DB_Combo_Load_Data_Event = std::function<void(O_PreComboBox* sender)>;
using T_Text_value_Event = std::function<void(std::string& text)>;

class O_DB_ComboBox : public O_PreComboBox {
 public:
  // The combo's own, then style csDropDown; Load_Flds "1".
  explicit O_DB_ComboBox(QWidget* parent = nullptr);
  ~O_DB_ComboBox() override;

  // The load settings and events after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Settings
  void SetLoad_Data_Event(T_DB_Combo_Load_Data_Event h) { F_Load_Data_Event = std::move(h); }
  const T_DB_Combo_Load_Data_Event& Load_Data_Event() const { return F_Load_Data_Event; }
  const std::string& Load_Table_Info_Name() const { return F_Load_Table_Info_Name; }
  void SetLoad_Table_Info_Name(const std::string& v) { F_Load_Table_Info_Name = v; }
  const std::string& Load_Fld_Name_Buffer() const { return F_Load_Fld_Name_Buffer; }
  void SetLoad_Fld_Name_Buffer(const std::string& v) { F_Load_Fld_Name_Buffer = v; }
  const std::string& Load_order() const { return F_Load_Order; }
  void SetLoad_order(const std::string& v) { F_Load_Order = v; }
  const std::string& Load_Fld_Name_Arabic() const { return F_Load_Fld_Name_Arabic; }
  void SetLoad_Fld_Name_Arabic(const std::string& v) { F_Load_Fld_Name_Arabic = v; }
  const std::string& Load_Fld_Name_Latin() const { return F_Load_Fld_Name_Latin; }
  void SetLoad_Fld_Name_Latin(const std::string& v) { F_Load_Fld_Name_Latin = v; }
  const std::string& Load_Fld_Names() const { return F_Load_Fld_Names; }
  void SetLoad_Fld_Names(const std::string& v) { F_Load_Fld_Names = v; }
  T_Logic Load_Empty_Item() const { return F_Load_Empty_Item; }
  void SetLoad_Empty_Item(T_Logic v) { F_Load_Empty_Item = v; }
  T_Logic Load_Disp_Key() const { return F_Load_Disp_Key; }
  void SetLoad_Disp_Key(T_Logic v) { F_Load_Disp_Key = v; }
  T_Logic Load_Flds() const { return F_Load_Flds; }
  void SetLoad_Flds(T_Logic v) {
    if (v != F_Load_Flds) F_Load_Flds = v;
  }
  const std::string& Load_Filter() const { return F_Load_Filter; }
  void SetLoad_Filter(const std::string& v) { F_Load_Filter = v; }
  void Setload_order_Event(T_Text_value_Event h) { F_load_order_Event = std::move(h); }
  void Setload_filter_Event(T_Text_value_Event h) { F_load_filter_Event = std::move(h); }
  T_Logic fill_manual() const { return f_fill_manual; }
  void Setfill_manual(T_Logic v) { f_fill_manual = v; }
  O_Data_Table& Data_Table() { return F_Data_Table; }

  // ---- Loading
  // The load event, then the empty settings from the dictionary.
  void Prepare_Load_Settings();
  // The order text: Load_order, the order event, the dictionary's name
  // field of the control's language, the key field.
  std::string Load_Order_Text();
  // The condition: (dictionary filter) and (load filter); either alone.
  std::string Load_Condition_Text();
  // The self-load of the header; nothing with fill_manual "1". The load's
  // status (0 when nothing was to be loaded).
  int Load_Combo_Data();
  // The data table becomes a copy of the table, then the items; 0.
  int Load_Combo_Data_from_table(const O_Data_Table& table);
  // The items from the rows matching the ";"-separated names and values
  // (`O_Data_Table::Is_Row_Matched`); the chosen key kept when still
  // listed. The item count.
  int Fill_Items_From_Table(const std::string& names, const std::string& values);
  // With Load_Flds "0" nothing changes; else `Fill_Items_From_Table`. The
  // item count.
  int Filter_Combo_Lists(const std::string& names, const std::string& values);

  // ---- The rows behind the items
  // Row is an item index: lowered by one with Load_Empty_Item "1"; "" (0,
  // "0") outside the table.
  std::string get_fld_astext(const std::string& fld_name, int row);
  long double get_fld_asnum(const std::string& fld_name, int row);
  T_Logic get_fld_aslogic(const std::string& fld_name, int row);
  std::string get_fld_asdate(const std::string& fld_name, int row);
  std::string get_current_fld_astext(const std::string& fld_name);
  long double get_current_fld_asnum(const std::string& fld_name);
  T_Logic get_current_fld_aslogic(const std::string& fld_name);
  std::string get_current_fld_asdate(const std::string& fld_name);
  // The row whose key column holds the key; its cell, "" when none.
  std::string get_fld_by_key(const std::string& key_val, const std::string& key_fld_name,
                             const std::string& fld_name);
  void set_fld_by_key(const std::string& key_val, const std::string& key_fld_name, const std::string& fld_name,
                      const std::string& v);

 private:
  T_DB_Combo_Load_Data_Event F_Load_Data_Event;
  std::string F_Load_Table_Info_Name;
  std::string F_Load_Fld_Name_Buffer;
  std::string F_Load_Order;
  std::string F_Load_Fld_Name_Arabic;
  std::string F_Load_Fld_Name_Latin;
  std::string F_Load_Fld_Names;
  T_Logic F_Load_Empty_Item = kLogicFalse;
  T_Logic F_Load_Disp_Key = kLogicFalse;
  T_Logic F_Load_Flds = kLogicTrue;
  O_Data_Table F_Data_Table;
  std::string F_Load_Filter;
  T_Text_value_Event F_load_order_Event;
  T_Text_value_Event F_load_filter_Event;
  T_Logic f_fill_manual = kLogicFalse;
  // Text column sizes of the last load (names upper-cased), for padding.
  std::map<std::string, int> f_col_sizes;
};

class O_Period_Combo : public O_ComboBox {
 public:
  // Caption width 60, captions "الفترة" / "Period", open periods only.
  explicit O_Period_Combo(QWidget* parent = nullptr);

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  T_Logic Open_Periods_Only() const { return F_Open_Periods_Only; }
  void SetOpen_Periods_Only(T_Logic v) { F_Open_Periods_Only = v; }
  // The activation, then `Load_Periods`.
  void on_activate_form() override;
  // The base's, then the last period selected.
  void Init_Data() override;
  void Load_Periods();
  // First / last day of the period of the control's value.
  std::string Period_Start_Date();
  std::string Period_End_Date();

 private:
  T_Logic F_Open_Periods_Only = kLogicTrue;
};

}  // namespace vdo
