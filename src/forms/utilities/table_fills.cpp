// List boxes and combos filled from table rows.
#include "forms/utilities/table_fills.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"

namespace vdo {
namespace {

// Splits a ";"-separated list into plain names through `Names_Text2Flds`, keeping the list's
// order. The name check and the fill both split this way, so what is checked is what later enters
// the SQL text.
std::vector<std::string> field_names(const std::string& names) {
  std::vector<std::string> out;
  const std::unique_ptr<O_Flds> flds = Names_Text2Flds(names);
  for (int i = 0; i < flds->count(); ++i) out.push_back(flds->Get(i)->Name());
  return out;
}

// An empty value still adds its two blanks, and the last value keeps them too: "A1" and "Red" give
// "A1  Red  ". No names give an empty text.
std::string joined_values(const O_Query& query, const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += query.AsText(name) + "  ";
  return text;
}

// The table's catalogue name without its "&" form; "" when it is no name.
std::string catalogue_name(const std::string& name) {
  // Only one leading "&" is dropped: "&ITEMS" gives "ITEMS", while "&&ITEMS" leaves "&ITEMS",
  // which is no plain name and answers "".
  const std::string bare = !name.empty() && name[0] == '&' ? name.substr(1) : name;
  return Is_Fill_Field_Name(bare) ? bare : std::string();
}

}  // namespace

// The empty test comes first, so an empty name is refused whatever `Is_Identifier_Text` answers
// for one.
bool Is_Fill_Field_Name(const std::string& name) { return !name.empty() && Is_Identifier_Text(name); }

bool Are_Fill_Field_Names(const std::string& names) {
  for (const std::string& name : field_names(names))
    if (!Is_Fill_Field_Name(name)) return false;
  return true;
}

int Fill_ListBox_From_Table_Info(O_PreListBox* list, const O_Table_Info* table, const std::string& key_field,
                                 const std::string& arabic_fields, const std::string& latin_fields,
                                 const std::string& filter, const O_Query_Params* params) {
  // Without a list there is nothing to fill, which counts as success and comes before the table
  // and field checks.
  if (list == nullptr) return 0;
  if (table == nullptr || catalogue_name(table->Name()).empty()) return kErr_No_Table;
  // Names are joined into the statement as text and cannot be bound like values, so each is
  // checked here, before `Clear_list`; a refusal leaves the old items in place.
  if (!Is_Fill_Field_Name(key_field) || !Are_Fill_Field_Names(arabic_fields) || !Are_Fill_Field_Names(latin_fields))
    return kErr_Sql_Exec;

  // The value columns: both languages' fields, first-language ones first,
  // each once.
  const std::vector<std::string> anames = field_names(arabic_fields);
  const std::vector<std::string> lnames = field_names(latin_fields);
  TStringList columns;
  // The key is left out because the SELECT already begins with it, and names are compared without
  // case. Key CODE with "NAME_A;CODE" and "name_a;NAME_L" gives the columns NAME_A and NAME_L.
  for (const auto* names : {&anames, &lnames})
    for (const std::string& name : *names)
      if (Upper_Text(name) != Upper_Text(key_field) && Index_Of_No_Case(name, columns) < 0) columns.push_back(name);

  list->Clear_list();
  TStringList lines{"SELECT " + key_field};
  // Grouping by the key needs an aggregate for every other column. The alias repeats the column's
  // own name so that `AsText(name)` finds it in the result.
  for (const std::string& column : columns) lines.push_back(",MAX(" + column + ") As " + column);
  lines.push_back("From &" + table->Name() + " A");
  if (!Is_Empty_Text(filter)) lines.push_back("Where (" + filter + ")");
  lines.push_back("GROUP BY " + key_field);
  lines.push_back("ORDER BY " + key_field);
  O_Query query;
  const int rc = Run_Sql_Lines(list->session_id(), lines, nullptr, params, false, &query, nullptr);
  if (rc == 0 && query.Active())
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string key = query.AsText(key_field);
      // The texts are joined from the full name lists, not from `columns`, so a key field that is
      // also listed as a name still shows in the text.
      list->Add_raw_element(key, key, joined_values(query, anames), joined_values(query, lnames));
    }
  // Also reached when the query failed, so the list box shows that it has been emptied.
  list->Refresh_Lists();
  return rc;
}

int Fill_ListBox_From_Table(O_PreListBox* list, const std::string& table_name, const std::string& key_field,
                            const std::string& arabic_fields, const std::string& latin_fields,
                            const std::string& filter, const O_Query_Params* params) {
  if (list == nullptr) return 0;
  const std::string name = catalogue_name(table_name);
  // An unusable name skips the lookup and ends in the same refusal as a table the session does not
  // know.
  O_Table_Info* table = name.empty() ? nullptr : Get_Table_Info(list->session_id(), name);
  if (table == nullptr) return kErr_No_Table;
  return Fill_ListBox_From_Table_Info(list, table, key_field, arabic_fields, latin_fields, filter, params);
}

int Fill_Combo_From_Table(O_PreComboBox* combo, const std::string& table_name, const std::string& key_field,
                          const std::string& arabic_fields, const std::string& latin_fields,
                          const std::string& filter) {
  if (combo == nullptr) return 0;
  const std::string name = catalogue_name(table_name);
  O_Table_Info* table = name.empty() ? nullptr : Get_Table_Info(combo->session_id(), name);
  if (table == nullptr) return kErr_No_Table;
  // Only the table name is checked here; the field names and the filter are passed on as given.
  return Fill_Combo_From_Table_Info(*combo, table, key_field, arabic_fields, latin_fields, filter);
}

int Check_Table_Info(const O_Table_Info* table, const void*) { return table != nullptr ? 0 : kErr_No_Table; }

}  // namespace vdo
