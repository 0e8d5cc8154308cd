// Bands and their items read from a report's definition: the report's
// "Bands" array holds band objects ("Class" "O_PageHeader", "O_PageFooter",
// "o_rep_table" or "o_rep_table_data_list"). A page band holds its items in
// an "Items" array ("Class" an item class: "O_Rep_Label_Item",
// "O_Rep_Value_Item", "O_Text_Item", "O_ID_Item", "O_Num_Item",
// "O_Date_Item", "O_Line_Item", "O_Picture_Item"); a table holds its
// columns in a "Columns" array ("Class" "O_Rep_Text_Column",
// "O_Rep_Single_Value_Column", "O_Rep_ID_Column", "O_Rep_Date_Column",
// "O_Rep_Num_Column", "O_Rep_Logic_Column", "O_Rep_Picture_Column") and its
// header labels in a "Labels" array ("O_Rep_Label_Item"). Every object's
// other keys are the published properties and events of its class
// (rep_published.h), read with the defaults of a band, item or column made
// in code, after the object's children (a header's label slots name them);
// an item or column ends with `Loaded`, and so does a table, collecting
// its columns and labels.
//
// A band on anything but the report, an item on anything but a page band,
// or a column on anything but a table fails the load at the object's
// "Class" with "Parent Is Not A Report", "Parent Is Not A BLOCK", "Item
// Must Be Created On Page Block" or "Item Must Be Created On Report Table ".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_published.h"

namespace vdo {

class O_CustomReport;
class o_Abs_form;

// The bands and items read, owned by whoever read them.
using O_Rep_Controls = std::vector<std::unique_ptr<O_Rep_Control>>;

// The table of what the control's class publishes (the most derived class
// this model knows).
const O_Rep_Published<O_Rep_Control>& Rep_Control_Published(const O_Rep_Control& control);

// Reads the "Bands" array of the report's object onto its panel; what is
// read goes to `owned`. Throws the definition's load error.
void Read_Report_Bands(O_CustomReport& report, Def_Object& object, o_Abs_form* screen, O_Rep_Controls& owned);

// The report with its bands and items read from a definition text of one
// object (the bands first, so the report's title may name an item): 0, or
// kDefinition_Load_Error with "<file>: <key>: <what>" in `error`.
int Load_Report_With_Bands(O_CustomReport& report, std::string_view file, std::string_view json_text,
                           o_Abs_form* screen, O_Rep_Controls& owned, std::string& error);

}  // namespace vdo
