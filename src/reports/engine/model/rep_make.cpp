// Bands, items and table columns made in code.
#include "reports/engine/model/rep_make.h"

#include "core/text.h"
#include "reports/engine/model/rep_group.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"

namespace vdo {

// Makes bands, items, columns and groups in code, handing each to the caller as a `unique_ptr`
// while passing its parent to the constructor as a plain pointer. Headers, footers and tables go
// on the report's panel, items on a band, columns and groups on a table. The kind given as text
// selects the class of an item or column.
std::unique_ptr<O_PageHeader> Create_Page_Header(O_CustomReport& report) {
  return std::make_unique<O_PageHeader>(&report.Panel());
}

std::unique_ptr<O_PageFooter> Create_Page_Footer(O_CustomReport& report) {
  return std::make_unique<O_PageFooter>(&report.Panel());
}

std::unique_ptr<O_Rep_Item> Create_Band_Item(O_Page_Block& band, const std::string& kind) {
  // The kind is normalised once, so " num " and "NUM" both make an `O_Num_Item`.
  const std::string k = Trim_Upper(kind);
  if (k == "ID") return std::make_unique<O_ID_Item>(&band);
  if (k == "TEXT") return std::make_unique<O_Text_Item>(&band);
  if (k == "NUM") return std::make_unique<O_Num_Item>(&band);
  if (k == "DATE") return std::make_unique<O_Date_Item>(&band);
  if (k == "IMAGE") return std::make_unique<O_Picture_Item>(&band);
  if (k == "LINE") return std::make_unique<O_Line_Item>(&band);
  // An unknown kind is not an error here, so the caller has to test for null.
  return nullptr;
}

std::unique_ptr<o_rep_table> Create_Table_Band(O_CustomReport& report, const std::string& id) {
  auto table = std::make_unique<o_rep_table>(&report.Panel());
  table->Id = Trim_Upper(id);
  // Id and name are kept the same, both in the normalised form.
  table->SetName(table->Id);
  return table;
}

std::unique_ptr<O_Rep_Column> Create_Table_Column(o_rep_table_abs& table, const std::string& kind) {
  // The kinds differ from those of a band: "LOGIC" exists here and "LINE" does not.
  const std::string k = Trim_Upper(kind);
  if (k == "ID") return std::make_unique<O_Rep_ID_Column>(&table);
  if (k == "TEXT") return std::make_unique<O_Rep_Text_Column>(&table);
  if (k == "NUM") return std::make_unique<O_Rep_Num_Column>(&table);
  if (k == "DATE") return std::make_unique<O_Rep_Date_Column>(&table);
  if (k == "LOGIC") return std::make_unique<O_Rep_Logic_Column>(&table);
  if (k == "IMAGE") return std::make_unique<O_Rep_Picture_Column>(&table);
  return nullptr;
}

std::unique_ptr<O_Rep_Group> Create_Table_Group(o_rep_table& table, const std::string& skip_fld_names) {
  auto group = std::make_unique<O_Rep_Group>(&table);
  group->Setskip_fld_names(skip_fld_names);
  return group;
}

}  // namespace vdo
