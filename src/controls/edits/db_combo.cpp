// The database combo (loading, filtering, the rows behind the items) and
// the period combo.
#include "controls/edits/db_combo.h"

#include <QComboBox>

#include "controls/base/published.h"
#include "core/codec.h"
#include "core/column.h"
#include "core/date_parts.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/table_info_entry.h"
#include "session/periods.h"
#include "session/sys_params.h"

namespace vdo {

O_DB_ComboBox::O_DB_ComboBox(QWidget* parent) : O_PreComboBox(parent) { SetStyle(csDropDown); }

O_DB_ComboBox::~O_DB_ComboBox() = default;

const O_Published& O_DB_ComboBox::Class_Published() {
  static const O_Published table = [] {
    using C = O_DB_ComboBox;
    O_Published t(&O_PreComboBox::Class_Published());
    t.Event("Load_Data_Event", &C::SetLoad_Data_Event);
    t.Text("Load_Table_Info_Name", &C::SetLoad_Table_Info_Name);
    t.Text("Load_Fld_Name_Buffer", &C::SetLoad_Fld_Name_Buffer);
    t.Text("Load_order", &C::SetLoad_order);
    t.Text("Load_Fld_Name_Arabic", &C::SetLoad_Fld_Name_Arabic);
    t.Text("Load_Fld_Name_Latin", &C::SetLoad_Fld_Name_Latin);
    t.Text("Load_Fld_Names", &C::SetLoad_Fld_Names);
    t.Logic("Load_Empty_Item", &C::SetLoad_Empty_Item);
    t.Logic("Load_Disp_Key", &C::SetLoad_Disp_Key);
    t.Logic("Load_Flds", &C::SetLoad_Flds);
    t.Text("Load_Filter", &C::SetLoad_Filter);
    t.Event("load_order_Event", &C::Setload_order_Event);
    t.Event("load_filter_Event", &C::Setload_filter_Event);
    t.Logic("fill_manual", &C::Setfill_manual);
    return t;
  }();
  return table;
}

// ---- Loading ------------------------------------------------------------------

void O_DB_ComboBox::Prepare_Load_Settings() {
  // The event comes first so that its handler can fill in settings; the dictionary then supplies
  // only those still empty. Values taken from the dictionary stay in the fields, so later loads
  // find them set and do not ask the dictionary again.
  if (F_Load_Data_Event) F_Load_Data_Event(this);
  O_Dict* dict = GetDictionary();
  if (dict == nullptr) return;
  if (F_Load_Fld_Name_Buffer.empty()) F_Load_Fld_Name_Buffer = dict->AFld_Name();
  if (F_Load_Fld_Name_Arabic.empty()) F_Load_Fld_Name_Arabic = dict->Name_AFld_Name;
  if (F_Load_Fld_Name_Latin.empty()) F_Load_Fld_Name_Latin = dict->Name_LFld_Name;
  if (F_Load_Table_Info_Name.empty() && dict->Table_Info() != nullptr)
    F_Load_Table_Info_Name = dict->Table_Info()->Name();
}

std::string O_DB_ComboBox::Load_Order_Text() {
  std::string order = F_Load_Order;
  // The event works on a copy and may replace or clear the text without changing Load_order. If it
  // clears it, the fallbacks below apply.
  if (F_load_order_Event) F_load_order_Event(order);
  if (order.empty())
    if (O_Dict* dict = GetDictionary())
      order = GetLanguage() == Get_First_Language() ? dict->Name_AFld_Name : dict->Name_LFld_Name;
  if (order.empty()) order = F_Load_Fld_Name_Buffer;
  return order;
}

std::string O_DB_ComboBox::Load_Condition_Text() {
  std::string load = F_Load_Filter;
  if (F_load_filter_Event) F_load_filter_Event(load);
  std::string dict_filter;
  if (O_Dict* dict = GetDictionary()) dict_filter = dict->Dict_Filter("", F_Disable_Prefix);
  // Each part in parentheses: an OR in one part cannot escape the other.
  const bool has_load = !Is_Empty_Text(load);
  const bool has_dict = !Is_Empty_Text(dict_filter);
  // With the dictionary filter "C=3" and the load filter "A=1 or B=2" the result is "(C=3) and
  // (A=1 or B=2)". Without the parentheses AND would bind first, and rows with B=2 would come in
  // whatever their C.
  if (has_load && has_dict) return "(" + dict_filter + ") and (" + load + ")";
  if (has_dict) return "(" + dict_filter + ")";
  if (has_load) return "(" + load + ")";
  return "";
}

int O_DB_ComboBox::Load_Combo_Data() {
  // This test stands before Prepare_Load_Settings, so a manually filled combo does not even fire
  // its load event.
  if (f_fill_manual == kLogicTrue) return 0;
  Prepare_Load_Settings();
  if (F_Load_Table_Info_Name.empty() || F_Load_Fld_Name_Buffer.empty() || F_Load_Fld_Name_Arabic.empty() ||
      F_Load_Fld_Name_Latin.empty())
    return 0;
  const std::string condition = Load_Condition_Text();
  std::string columns;
  // All columns are fetched so that the field accessors and filters can use any of them. The
  // narrower list below holds only the key and the name columns, and other columns are then not in
  // the data table.
  if (F_Load_Flds == kLogicTrue || Trim_Text(F_Load_Fld_Names) == "*") {
    columns = "*";
  } else {
    columns = F_Load_Fld_Name_Buffer + "," + F_Load_Fld_Name_Arabic;
    // When both languages use the same column it is selected only once.
    if (!F_Load_Fld_Name_Latin.empty() && F_Load_Fld_Name_Latin != F_Load_Fld_Name_Arabic)
      columns += "," + F_Load_Fld_Name_Latin;
  }
  const std::string order = Load_Order_Text();
  O_Query query;
  query.SQL().push_back("select " + columns);
  query.SQL().push_back("from &" + F_Load_Table_Info_Name + " ");
  if (!condition.empty()) query.SQL().push_back("where " + condition);
  if (!Is_Empty_Text(order)) query.SQL().push_back("order by " + order);
  const int rc = query.Open_Query(session_id());
  // A failed query returns before anything is replaced, so the previous rows, column sizes and
  // items stay in place.
  if (rc != 0) return rc;
  // Sizes and rows must both be in place before Fill_Items_From_Table, which reads them to build
  // the item texts. The names are upper-cased here and at the lookup, so the case of the
  // configured field names does not matter.
  f_col_sizes.clear();
  for (const Column_Info& column : query.FieldDefs()) f_col_sizes[Upper_Text(column.name)] = column.size;
  Query2Data_Table(query, F_Data_Table);
  Fill_Items_From_Table("", "");
  Init_Data();
  return 0;
}

int O_DB_ComboBox::Load_Combo_Data_from_table(const O_Data_Table& table) {
  // The rows are copied before the load event fires, so a handler that reads Data_Table() sees the
  // new ones. Clearing the sizes keeps widths of an earlier query from being applied to this
  // table.
  F_Data_Table.copy_from_table(table);
  f_col_sizes.clear();
  std::string order = F_Load_Order;
  if (F_load_order_Event) F_load_order_Event(order);
  Prepare_Load_Settings();
  Fill_Items_From_Table("", "");
  return 0;
}

int O_DB_ComboBox::Fill_Items_From_Table(const std::string& names, const std::string& values) {
  // The choice is remembered as its key text, not as an index, since the same row can land at
  // another index after filtering. A list that was empty has nothing to keep and starts with no
  // selection.
  std::string remembered;
  const bool had_items = F_Num > 0;
  if (had_items)
    remembered = GetAsText();
  else
    SetSelected_Item(-1);
  SetItems_Count(0);
  const TStringList arabic = Split_By_Semicolon(F_Load_Fld_Name_Arabic);
  const TStringList latin = Split_By_Semicolon(F_Load_Fld_Name_Latin);
  auto text_of = [this](int row, const std::string& key, const TStringList& fields) {
    // With Load_Disp_Key "1", key "07" and a cell "Cash" in a column of size 6, the text is "07-",
    // then "Cash" padded to six characters, then two spaces. Padding to the column size lines up
    // the parts when several name fields are given.
    std::string text = F_Load_Disp_Key == kLogicTrue ? key + "-" : "";
    for (const std::string& field : fields) {
      // A name field that the table does not have is left out of the text, and the row is still
      // listed.
      if (F_Data_Table.Column(field) == nullptr) continue;
      const auto size = f_col_sizes.find(Upper_Text(field));
      text += Pad_Right(F_Data_Table.Get_Cell_AsText(field, row), ' ',
                        size != f_col_sizes.end() ? size->second : 0) +
              "  ";
    }
    return text;
  };
  for (int row = 0; row < F_Data_Table.Rows_Count(); ++row) {
    // Skipped rows get no item, so after a filter the item index is no longer the table row. If
    // only row 3 matches, it becomes item 0, while get_fld_astext for item 0 still reads row 0.
    // Use get_fld_by_key on a filtered list.
    if (F_Data_Table.Is_Row_Matched(row, names, values) != kLogicTrue) continue;
    const std::string key = F_Data_Table.Get_Cell_AsText(F_Load_Fld_Name_Buffer, row);
    Add_raw_Item(key, key, text_of(row, key, arabic), text_of(row, key, latin));
  }
  Refresh_Lists();
  if (F_Load_Empty_Item == kLogicTrue) {
    // The empty item goes in front after the rows are added and moves each of them down by one.
    // get_fld_astext takes that one off again, so the position here and the subtraction there must
    // change together.
    const std::string empty = Adjust_Dict_Code_Text(session_id(), GetDict_ID());
    Insert_Item(0, empty, empty, "", "");
  }
  Refresh_Lists();
  // The remembered key is set again only now, when the list is complete, including the empty item,
  // which may itself have been the choice.
  if (had_items) SetAsText(remembered);
  return F_Num;
}

int O_DB_ComboBox::Filter_Combo_Lists(const std::string& names, const std::string& values) {
  if (F_Load_Flds == kLogicFalse) return F_Num;
  // Each call starts from all rows in the data table, not from the result of the last filter, so
  // filters do not add up and no query is run.
  return Fill_Items_From_Table(names, values);
}

// ---- The rows behind the items ------------------------------------------------------

std::string O_DB_ComboBox::get_fld_astext(const std::string& fld_name, int row) {
  // With the empty item, item 3 is table row 2, and item 0 becomes -1, which the range check
  // answers with "". No selection, index -1, ends there too.
  if (F_Load_Empty_Item == kLogicTrue) --row;
  if (row < 0 || row >= F_Data_Table.Rows_Count()) return "";
  return F_Data_Table.Get_Cell_AsText(fld_name, row);
}
long double O_DB_ComboBox::get_fld_asnum(const std::string& fld_name, int row) {
  return Text2Num(get_fld_astext(fld_name, row));
}
T_Logic O_DB_ComboBox::get_fld_aslogic(const std::string& fld_name, int row) {
  return Text2Logic(get_fld_astext(fld_name, row));
}
std::string O_DB_ComboBox::get_fld_asdate(const std::string& fld_name, int row) {
  return Stored_Text2Date(get_fld_astext(fld_name, row));
}
std::string O_DB_ComboBox::get_current_fld_astext(const std::string& fld_name) {
  return get_fld_astext(fld_name, GetSelected_Item());
}
long double O_DB_ComboBox::get_current_fld_asnum(const std::string& fld_name) {
  return get_fld_asnum(fld_name, GetSelected_Item());
}
T_Logic O_DB_ComboBox::get_current_fld_aslogic(const std::string& fld_name) {
  return get_fld_aslogic(fld_name, GetSelected_Item());
}
std::string O_DB_ComboBox::get_current_fld_asdate(const std::string& fld_name) {
  return get_fld_asdate(fld_name, GetSelected_Item());
}

std::string O_DB_ComboBox::get_fld_by_key(const std::string& key_val, const std::string& key_fld_name,
                                          const std::string& fld_name) {
  // The search goes over the data table by key, so it also finds rows that a filter has taken out
  // of the list, and the empty item does not shift it.
  const int row = F_Data_Table.Search_Single(key_fld_name, key_val);
  return row >= 0 ? F_Data_Table.Get_Cell_AsText(fld_name, row) : "";
}

void O_DB_ComboBox::set_fld_by_key(const std::string& key_val, const std::string& key_fld_name,
                                   const std::string& fld_name, const std::string& v) {
  const int row = F_Data_Table.Search_Single(key_fld_name, key_val);
  // Only the copy in memory changes: the database is not written, and an item already listed keeps
  // its text until the items are filled again. The next successful Load_Combo_Data replaces the
  // table and the change with it. An unknown key changes nothing.
  if (row >= 0) F_Data_Table.Set_Cell_AsText(fld_name, row, v);
}

// ---- O_Period_Combo -----------------------------------------------------------------

O_Period_Combo::O_Period_Combo(QWidget* parent) : O_ComboBox(parent) {
  SetCaption_Width(60);
  Caption().Assign(Utf8_To_Cp1256("الفترة"), "Period");
  Set_Ctrl_Caption();
}

const O_Published& O_Period_Combo::Class_Published() {
  static const O_Published table = [] {
    using C = O_Period_Combo;
    O_Published t(&O_ComboBox::Class_Published());
    t.Logic("Open_Periods_Only", &C::SetOpen_Periods_Only);
    return t;
  }();
  return table;
}

void O_Period_Combo::on_activate_form() {
  O_ComboBox::on_activate_form();
  // The list is built anew at each activation, after the base has done its part.
  Load_Periods();
}

void O_Period_Combo::Init_Data() {
  O_ComboBox::Init_Data();
  // Load_Periods adds the periods in rising order, so the last item is the last open period. An
  // empty list keeps its selection untouched.
  if (F_Num > 0) SetSelected_Item(F_Num - 1);
}

void O_Period_Combo::Load_Periods() {
  // Clearing comes before the check for periods, so a module without any shows an empty list
  // rather than the old one.
  clear_Lists();
  TO_Periods* periods = Get_Session_Periods(session_id(), Owner_Module_Id());
  if (periods == nullptr) return;
  const T_Date_Record start = Split_Date_Text(periods->Year_Start());
  const int first = F_Open_Periods_Only == kLogicTrue ? periods->First_Open() : 1;
  const int last = periods->Last_Open();
  const int per_year = periods->Periods_per_Year();
  // p counts from 0 while period numbers count from 1. A first open period of 0 would start at -1,
  // which is skipped; a last period below the first gives no items.
  for (int p = first - 1; p <= last - 1; ++p) {
    if (p < 0) continue;
    // For a year starting in month 4 of 2024 with 12 periods, p = 0 gives 3 / 12 = 0 and remainder
    // 3: month 4 of 2024. p = 9 gives 12 / 12 = 1 and remainder 0: month 1 of 2025.
    const int year = start.Year + (start.Month + p - 1) / per_year;
    const int m = (start.Month + p - 1) % per_year;
    // The names of months m and the next (0-based; the first after the last).
    const int next = m + 2 > per_year ? 0 : m + 1;
    std::string atext = std::to_string(year) + " " + Month_Arabic_Name(m + 1);
    std::string ltext = std::to_string(year) + " " + Month_Latin_Name(m + 1);
    // A period that starts in mid-month runs into the next month, so both names are shown. With m
    // = 11 of 12, m + 2 is 13 and next wraps to 0, which pairs month 12 with month 1; the year
    // shown is that of the first month.
    if (start.Day != 1) {
      atext += " / " + Month_Arabic_Name(next + 1);
      ltext += " / " + Month_Latin_Name(next + 1);
    }
    // The key is the period number, not the item index: p = 9 gives "010". Period_Start_Date and
    // Period_End_Date read it back as a number, so they stay right when the list does not begin at
    // period 1.
    const std::string key = Num2Text3(p + 1);
    Add_raw_Item(key, key, key + "-" + atext, key + "-" + ltext);
  }
  Refresh_Lists();
}

std::string O_Period_Combo::Period_Start_Date() {
  return Get_Periods(session_id(), Owner_Module_Id(), Get_Session_Comp_Id(session_id()))
      ->Start_Date_Of_Period(GetAsInt());
}

std::string O_Period_Combo::Period_End_Date() {
  return Get_Periods(session_id(), Owner_Module_Id(), Get_Session_Comp_Id(session_id()))
      ->End_Date_Of_Period(GetAsInt());
}

}  // namespace vdo
