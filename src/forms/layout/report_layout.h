// The report of an output screen from its layout file. The report model
// and the output screen live in the report library, above the forms engine:
// this unit reads the file, gives every section its role and hands the
// sections, in file order, to the builder that library registers. Until it
// registers one, the default builder does nothing.
//
// Roles, decided in this order:
//   1. section name "MAIN"                               rsMain
//   2. name "REP_HEADER", or SEC_TYPE "REP_HEADER"        rsPage_Header
//   3. name "REP_FOOTER", or SEC_TYPE "REP_FOOTER"        rsPage_Footer
//   4. SEC_TYPE "REP_TABLE"                               rsTable
//   5. SEC_TYPE "TABLE_GRP"                               rsGroup
//   6. anything else, an item placed by ITEM_PARENT: "REP_HEADER"
//      rsHeader_Item, "REP_FOOTER" rsFooter_Item, "REP_TABLE" rsColumn,
//      any other value or none rsOther_Item.
// Section names and keys are upper case (the ini reader's rule); values
// are compared as they stand.
//
// The status is 0, or kErr_No_File when the file is missing (the file then
// hands nothing to the builder); the output screen ignores it.
#pragma once

#include <cstdint>
#include <string>

#include "core/lines.h"
#include "core/status.h"

namespace vdo {

class O_Ini_Section;
class o_preForm;

enum T_Rep_Section_Role : std::uint8_t {
  rsMain,
  rsPage_Header,
  rsPage_Footer,
  rsTable,
  rsGroup,
  rsHeader_Item,
  rsFooter_Item,
  rsColumn,
  rsOther_Item
};

T_Rep_Section_Role Report_Section_Role(const O_Ini_Section& section);
// The table band a column section belongs to: TABLE_NAME, or ITEM_PARENT
// when TABLE_NAME is empty.
std::string Report_Column_Table_Id(const O_Ini_Section& section);

// What the report library does with the sections of an output screen's
// layout file, and with the advanced-filter list of a request screen.
class O_Report_Layout_Builder {
 public:
  O_Report_Layout_Builder() = default;
  O_Report_Layout_Builder(const O_Report_Layout_Builder&) = delete;
  O_Report_Layout_Builder& operator=(const O_Report_Layout_Builder&) = delete;
  virtual ~O_Report_Layout_Builder() = default;

  // One section of the output screen's file, with its role.
  virtual void Apply_Section(o_preForm& form, const O_Ini_Section& section, T_Rep_Section_Role role) {
    (void)form, (void)section, (void)role;
  }
  // The dictionary ids of a request screen's advanced filter.
  virtual void Fill_Advanced_Filter_List(o_preForm& form, const TStringList& dict_ids) { (void)form, (void)dict_ids; }
};

// The registered builder (the default when none is).
O_Report_Layout_Builder& Report_Layout_Builder();
// Registers (null: the default) and returns the one registered before.
O_Report_Layout_Builder* Register_Report_Layout_Builder(O_Report_Layout_Builder* builder);

// Hands every section of the file, in file order, to the builder: 0, or
// kErr_No_File when the file does not exist.
int Build_Report_Layout(const std::string& file_name, o_preForm& form);

}  // namespace vdo
