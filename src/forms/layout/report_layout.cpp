// Section roles of a report layout file and the hand-over to the report
// library's builder.
#include "forms/layout/report_layout.h"

#include "core/status.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

// Stands in while g_builder is null, so Report_Layout_Builder can return a reference in every
// case.
O_Report_Layout_Builder g_default_builder;
O_Report_Layout_Builder* g_builder = nullptr;

}  // namespace

// The order of the tests decides: a section named REP_HEADER is the page header even with SEC_TYPE
// "REP_TABLE". "REP_TABLE" as SEC_TYPE makes the table itself, as ITEM_PARENT a column of it.
T_Rep_Section_Role Report_Section_Role(const O_Ini_Section& section) {
  const std::string sec_type = section.ReadString("SEC_TYPE", "");
  if (section.Name == "MAIN") return rsMain;
  if (section.Name == "REP_HEADER" || sec_type == "REP_HEADER") return rsPage_Header;
  if (section.Name == "REP_FOOTER" || sec_type == "REP_FOOTER") return rsPage_Footer;
  if (sec_type == "REP_TABLE") return rsTable;
  if (sec_type == "TABLE_GRP") return rsGroup;
  const std::string parent = section.ReadString("ITEM_PARENT", "");
  if (parent == "REP_HEADER") return rsHeader_Item;
  if (parent == "REP_FOOTER") return rsFooter_Item;
  if (parent == "REP_TABLE") return rsColumn;
  return rsOther_Item;
}

std::string Report_Column_Table_Id(const O_Ini_Section& section) {
  const std::string table = section.ReadString("TABLE_NAME", "");
  return table.empty() ? section.ReadString("ITEM_PARENT", "") : table;
}

O_Report_Layout_Builder& Report_Layout_Builder() { return g_builder != nullptr ? *g_builder : g_default_builder; }

O_Report_Layout_Builder* Register_Report_Layout_Builder(O_Report_Layout_Builder* builder) {
  // Only the pointer is kept, so the builder must outlive its registration. Passing the returned
  // value back restores the earlier state, null included.
  O_Report_Layout_Builder* previous = g_builder;
  g_builder = builder;
  return previous;
}

int Build_Report_Layout(const std::string& file_name, o_preForm& form) {
  if (File_Is_Exist(Find_Path_No_Case(file_name)) != kLogicTrue) return kErr_No_File;
  const O_Ini_File ini(file_name);
  O_Report_Layout_Builder& builder = Report_Layout_Builder();
  // The builder is fetched once and gets all sections of the file. A file without sections calls
  // nothing and still returns 0.
  for (int i = 0; i < ini.Sections.count(); ++i) {
    const O_Ini_Section& section = *ini.Sections.Get_Item(i);
    builder.Apply_Section(form, section, Report_Section_Role(section));
  }
  return 0;
}

}  // namespace vdo
