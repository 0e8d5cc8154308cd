// The report's published properties and events, read from its definition.
#include <string>
#include <string_view>

#include "core/obj_list.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"

namespace vdo {
namespace {

// The first item under the control, depth first in child order, whose
// component name is `name` (case aside); null when none.
O_Rep_Custom_Item* find_item(const O_Rep_Control& control, const std::string& name) {
  // The item test comes before the descent, so a parent wins over its own descendants, and an
  // earlier branch is searched to its end before the next sibling. Children that are not custom
  // items are never matched but still searched, which is how items inside bands are reached.
  for (O_Rep_Control* child : control.Children()) {
    auto* item = dynamic_cast<O_Rep_Custom_Item*>(child);
    if (item && compare_no_case(item->Name(), name) == 0) return item;
    if (O_Rep_Custom_Item* found = find_item(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// The table is built once, on the first call, and shared by every report; its entries hold member
// pointers and no report's data.
const O_Rep_Published<O_CustomReport>& O_CustomReport::Class_Published() {
  static const O_Rep_Published<O_CustomReport> table = [] {
    O_Rep_Published<O_CustomReport> t;
    // Name, width and height go through setters, so the report can react to the new value. The
    // entries from Color on bind the member itself.
    t.Text("Name", &O_CustomReport::SetName);
    t.Integer("ReportWidth", &O_CustomReport::SetReportWidth);
    t.Integer("ReportHeight", &O_CustomReport::SetReportHeight);
    t.Integer("Color", &O_CustomReport::Color);
    t.Logic("Separate_Pages", &O_CustomReport::Separate_Pages);
    t.Logic("Print_Date", &O_CustomReport::Print_Date);
    t.Logic("Print_Time", &O_CustomReport::Print_Time);
    t.Logic("Print_User", &O_CustomReport::Print_User);
    t.Logic("Print_PageNo", &O_CustomReport::Print_PageNo);
    t.Logic("Print_System", &O_CustomReport::Print_System);
    t.Logic("Print_Customer", &O_CustomReport::Print_Customer);
    t.Logic("Print_comp_logo", &O_CustomReport::Print_comp_logo);
    t.Logic("ignore_extra_where", &O_CustomReport::ignore_extra_where);
    t.Event("OnScope", &O_CustomReport::OnScope);
    t.Event("OnSkip", &O_CustomReport::OnSkip);
    t.Event("OnFilter", &O_CustomReport::OnFilter);
    t.Event("Before_Event", &O_CustomReport::Before_Event);
    t.Event("After_Event", &O_CustomReport::After_Event);
    t.Event("Before_New_Page", &O_CustomReport::Before_New_Page);
    t.Event("OnAssign_Query_Flds", &O_CustomReport::OnAssign_Query_Flds);
    // Last: the title names an item the bands under the panel hold.
    t.Property("Report_Title", [](O_CustomReport& report, Def_Object& object, std::string_view key) {
      std::string name;
      object.text(key, name);
      // An empty name is a valid way to say "no title" and is not reported as a failure.
      if (name.empty()) {
        report.Report_Title = nullptr;
        return;
      }
      // The search starts at the panel's children. A name that matches nothing leaves the title
      // null and fails the key, so an old title never survives a bad name.
      report.Report_Title = find_item(report.Panel(), name);
      if (!report.Report_Title) object.fail(key, "unknown item \"" + name + "\"");
    });
    return t;
  }();
  return table;
}

void Read_Report(O_CustomReport& report, Def_Object& object, o_Abs_form* screen) {
  Read_Rep_Published(report, report.Published(), object, screen);
}

int Load_Report_Definition(O_CustomReport& report, std::string_view file, std::string_view json_text,
                           o_Abs_form* screen, std::string& error) {
  return Load_Rep_Definition(report, report.Published(), file, json_text, screen, error);
}

}  // namespace vdo
