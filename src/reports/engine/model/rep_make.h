// Bands, their items and table columns made in code, by kind, with the
// defaults they have when read from a screen definition. The caller owns
// what is made and sets it up (bounds, field names, captions), then calls
// the item's or column's `Loaded`, and the table's `Loaded` once its
// columns are made.
#pragma once

#include <memory>
#include <string>

#include "reports/engine/model/rep_controls.h"

namespace vdo {

class O_CustomReport;

// A page header or footer on the report.
std::unique_ptr<O_PageHeader> Create_Page_Header(O_CustomReport& report);
std::unique_ptr<O_PageFooter> Create_Page_Footer(O_CustomReport& report);
// An item of a layout kind on the band: "ID", "TEXT", "NUM", "DATE",
// "IMAGE", "LINE" (any letter case); null for another kind.
std::unique_ptr<O_Rep_Item> Create_Band_Item(O_Page_Block& band, const std::string& kind);
// A table band on the report with that id.
std::unique_ptr<o_rep_table> Create_Table_Band(O_CustomReport& report, const std::string& id);
// A column of a layout kind on the table: "ID", "TEXT", "NUM", "DATE",
// "LOGIC", "IMAGE" (any letter case); null for another kind.
std::unique_ptr<O_Rep_Column> Create_Table_Column(o_rep_table_abs& table, const std::string& kind);
// A group on the grouped table breaking on those ";"-separated fields.
std::unique_ptr<O_Rep_Group> Create_Table_Group(o_rep_table& table, const std::string& skip_fld_names);

}  // namespace vdo
