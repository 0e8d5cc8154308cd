// The grouped table: its groups, the break test between rows, group
// headers and footers.
#include <algorithm>
#include <string>

#include "controls/paint/screen_metrics.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "reports/engine/model/rep_group.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"

namespace vdo {

// Prints a table's rows in groups, with headers before them and footers after. The base
// Print_Table drives the run and calls the overrides here: Loaded gathers the groups by level, and
// Print_Table_Rows descends through them to the row loop. Groups whose header is due wait in
// F_Group_Stack until a row is about to print. Skip_Row tests the groups after each move, closes
// those that changed and stacks them again. Header_Printed is set by the header and cleared by the
// footer, so a group that was not opened gets no footer.
o_rep_table::o_rep_table(O_Rep_Control* parent) : o_rep_table_abs(parent) {}

// Walks a copy of the list, so the loop stays valid if detaching a group changes F_Group_List.
o_rep_table::~o_rep_table() {
  // The groups stay their owners'; they only forget the table.
  for (O_Rep_Group* group : std::vector<O_Rep_Group*>(F_Group_List)) group->SetParent(nullptr);
}

// ---- Groups --------------------------------------------------------------------------------------

O_Rep_Group* o_rep_table::Get_Group(int Index) const {
  // An index outside the list gives nullptr, which is how Print_Group_Level notices that there is
  // no such level.
  return Index >= 0 && Index < Group_Count() ? F_Group_List[static_cast<std::size_t>(Index)] : nullptr;
}

O_Rep_Group* o_rep_table::Get_Group_By_Id(const std::string& Grp_Id) const {
  const int i = Get_Group_Order_By_Id(Grp_Id);
  return i < 0 ? nullptr : F_Group_List[static_cast<std::size_t>(i)];
}

// Ids are compared trimmed and in upper case, and the first match wins. The result is a position
// in the sorted list, not a Group_Level.
int o_rep_table::Get_Group_Order_By_Id(const std::string& Grp_Id) const {
  const std::string id = Trim_Upper(Grp_Id);
  for (std::size_t i = 0; i < F_Group_List.size(); ++i)
    if (Trim_Upper(F_Group_List[i]->Id()) == id) return static_cast<int>(i);
  return -1;
}

// Gives the position in the sorted list, or -1 for null or a group of another table. Column totals
// are addressed by this position.
int o_rep_table::Get_Group_Order(const O_Rep_Group* Grp) const {
  const auto it = std::find(F_Group_List.begin(), F_Group_List.end(), Grp);
  return Grp && it != F_Group_List.end() ? static_cast<int>(it - F_Group_List.begin()) : -1;
}

// A group waits at most once, so several breaks before the next printed row still produce one
// header.
void o_rep_table::Push_Group(O_Rep_Group* Grp) {
  if (std::find(F_Group_Stack.begin(), F_Group_Stack.end(), Grp) == F_Group_Stack.end()) F_Group_Stack.push_back(Grp);
}

// Orders the groups from outermost to innermost, which the rest of the printing takes for granted.
// Groups of equal level may change places: levels 2a, 2b, 1 become 1, 2b, 2a, because the first
// and third are swapped.
void o_rep_table::Sort_Groups() {
  for (std::size_t i = 0; i < F_Group_List.size(); ++i)
    for (std::size_t j = i + 1; j < F_Group_List.size(); ++j)
      if (F_Group_List[j]->Group_Level() < F_Group_List[i]->Group_Level()) std::swap(F_Group_List[i], F_Group_List[j]);
}

T_Logic o_rep_table::has_active_group() const {
  for (const O_Rep_Group* group : F_Group_List)
    if (group->IS_Hidden() == kLogicFalse) return kLogicTrue;
  return kLogicFalse;
}

void o_rep_table::Add_Group(O_Rep_Group* Grp) {
  if (Get_Group_Order(Grp) >= 0) return;
  F_Group_List.push_back(Grp);
  Sort_Groups();
}

// Both lists hold plain pointers, so a departing group has to leave both, or a pending header
// could still reach it.
void o_rep_table::Forget_Group(O_Rep_Group* Grp) {
  F_Group_List.erase(std::remove(F_Group_List.begin(), F_Group_List.end(), Grp), F_Group_List.end());
  F_Group_Stack.erase(std::remove(F_Group_Stack.begin(), F_Group_Stack.end(), Grp), F_Group_Stack.end());
}

// ---- Overrides -------------------------------------------------------------------------------------

int o_rep_table::Print_Table(O_CustomReport& report, int Start_Top) {
  const int next_top = o_rep_table_abs::Print_Table(report, Start_Top);
  if (next_top != Start_Top) report.Init_Local_PageCount();
  return next_top;
}

// Rebuilds the group list from the children at the start of a print, so earlier contents don't
// matter. The list is complete before the base class does its own loading.
void o_rep_table::Loaded() {
  F_Group_List.clear();
  for (O_Rep_Control* child : Children())
    if (auto* group = dynamic_cast<O_Rep_Group*>(child)) F_Group_List.push_back(group);
  Sort_Groups();
  o_rep_table_abs::Loaded();
}

// Columns learn the number of groups here, because Print_Group_Footer later resets their totals by
// group position.
void o_rep_table::Sort_Columns() {
  o_rep_table_abs::Sort_Columns();
  for (int i = 0; i < Column_Count(); ++i) Get_Column(i)->Set_Group_Count(Group_Count());
  Calc_Columns_left();
}

// The table's own yes wins. Otherwise the report's setting decides, except in the designer, where
// the table's answer stands.
T_Logic o_rep_table::Draw_Rows_Count() const {
  const T_Logic own = o_rep_table_abs::Draw_Rows_Count();
  const O_CustomReport* report = Report();
  if (own == kLogicTrue || !report || report->Designing) return own;
  return report->Count_Rep_Rows();
}

// The argument is a change, not a total: Print_Row passes 1 when it counts a row and -1 when it
// takes that row back.
void o_rep_table::Add_Data_Order_Row_No(int n) {
  o_rep_table_abs::Add_Data_Order_Row_No(n);
  for (O_Rep_Group* group : F_Group_List) group->Set_Grp_Row_Count(n);
}

// The answer reads the other way round from the name: kLogicTrue means carry on, kLogicFalse means
// the user has cancelled. In the designer or without a host there is nothing to cancel.
T_Logic o_rep_table::Check_Cancel_Rep() {
  const O_CustomReport* report = Report();
  if (!report || report->Designing || !report->Host()) return kLogicTrue;
  return report->Host()->IS_CANCEL_NOW() ? kLogicFalse : kLogicTrue;
}

// In_New_Page forces a page only when something already stands above the table, so a table at the
// top of a page doesn't leave a blank one behind.
T_Logic o_rep_table::Needs_New_Page() {
  if (In_New_Page == kLogicTrue && F_Current_Top > Table_Top()) return kLogicTrue;
  return o_rep_table_abs::Needs_New_Page();
}

// A continuing table takes its next page through AddPage and restarts at 10 instead of at
// Table_Top.
void o_rep_table::Begin_Next_Page() {
  O_CustomReport* report = Report();
  if (Continues != kLogicTrue || !report) {
    o_rep_table_abs::Begin_Next_Page();
    return;
  }
  report->AddPage();
  Set_Current_Top(10);
}

int o_rep_table::Report_Left_Margin() const {
  const O_CustomReport* report = Report();
  return !report || report->Designing ? 0 : report->Left_Margin();
}

// The ratio goes back to 1 first, so the width is not measured under an earlier ratio. A report
// width of 810 and a table width of 1000 give (810 - 10) / 1000 = 0.8. The cast keeps the division
// from truncating to zero.
void o_rep_table::Calculate_Ratio_Of_Columns() {
  SetColumns_Ratio(1.0);
  const O_CustomReport* report = Report();
  if (!report || report->Designing) return;
  const int width = Table_Width();
  if (width > 0) SetColumns_Ratio(static_cast<double>(report->ReportWidth() - 10) / width);
}

// Widens the report to the table only while the report is narrower than both the table and the
// screen. With report 700, table 900 and screen 1280 it becomes 900; a report of 1300 on that
// screen stays as it is.
int o_rep_table::adjust_rep_width() {
  O_CustomReport* report = Report();
  if (!report || report->Designing) return 0;
  const int width = Table_Width();
  if (report->ReportWidth() < width && report->ReportWidth() < Screen_Width()) report->SetReportWidth(width);
  return report->ReportWidth();
}

// Gives the unused width to the last visible column of the first line. With report 800, table 740
// and a column of 60, the column becomes 800 + 60 - 740 = 120. The left edges are recalculated
// because a width has changed.
void o_rep_table::adjust_last_col_width() {
  const O_CustomReport* report = Report();
  if (!report || report->Designing || fill_rep_width != kLogicTrue) return;
  const int width = Table_Width();
  if (width >= report->ReportWidth()) return;
  for (int i = Column_Count() - 1; i >= 0; --i) {
    O_Rep_Column* column = Get_Column(i);
    if (column->Line_No != 1 || column->IS_Visible() != kLogicTrue) continue;
    column->SetWidth(report->ReportWidth() + column->Width() - width);
    Calc_Columns_left();
    return;
  }
}

// ---- Printing ----------------------------------------------------------------------------------------

void o_rep_table::Print_Table_Rows() {
  F_Group_Stack.clear();
  if (F_Group_List.empty()) {
    Print_Rows();
    return;
  }
  // A break field the rows lack never changes: the group never breaks.
  // The fields the rows hold: the query's (else the data table's), the
  // columns' and the page's items.
  O_Flds known;
  if (Query && Query->Active())
    for (const Column_Info& info : Query->FieldDefs()) known.Add_empty_Fld(info.name, IS_TEXT);
  else if (std::unique_ptr<O_Flds> row = Current_Query_Flds())
    known.Add_Flds(*row);
  for (int c = 0; c < Column_Count(); ++c) {
    const O_Rep_Column* column = Get_Column(c);
    known.Add_empty_Fld(column->Name().empty() ? column->Id() : column->Name(), IS_TEXT);
  }
  if (const O_CustomReport* report = Report()) report->assign_Page_Items2Flds(known);
  // A query that is set but not active tells nothing about its fields, so no field is reported
  // missing in that case.
  const bool rows_known = (Query && Query->Active()) || (!Query && Data_table);
  if (O_CustomReport* report = Report())
    for (O_Rep_Group* group : F_Group_List) {
      // Group state outlives a print, so it is cleared for hidden groups too before the first row.
      group->Header_Printed = kLogicFalse;
      group->Secured_data = kLogicFalse;
      group->Last_Element = nullptr;
      group->Grp_Row_Count = 0;
      if (group->IS_Hidden() == kLogicTrue) continue;
      const std::string missing = rows_known ? group->Missing_Field(known) : std::string();
      if (!missing.empty())
        report->Add_Note(kErr_Report_Group_Field_Missing, "report " + report->Name() + ", table " + Name() +
                                                              ", group " + group->Name() + ", field " + missing);
    }
  Print_Group_Level(0);
  // Closes the groups still open after the last row. Those already closed by their own query loop
  // have Header_Printed cleared and are passed over.
  Print_Groups_Footers(0);
}

// Each level runs the next one inside itself, and the innermost runs the row loop. A visible group
// with its own query repeats everything below it for each record that passes its filter; other
// groups run it once.
void o_rep_table::Print_Group_Level(int i) {
  O_Rep_Group* group = Get_Group(i);
  if (!group) return;
  const bool last = i + 1 >= Group_Count();
  auto inner = [&] {
    if (last)
      Print_Rows();
    else
      Print_Group_Level(i + 1);
  };
  const bool visible = group->IS_Hidden() == kLogicFalse;
  if (group->Query && visible) {
    group->Close_Query();
    group->Open_Query();
    while (group->DoScope() == kLogicTrue && Check_Cancel_Rep() == kLogicTrue) {
      if (group->DoFilter() == kLogicTrue) {
        Push_Group(group);
        inner();
        Print_Group_Footer(*group);
        // If the group is still waiting here, no row printed its header. It is dropped so that the
        // header doesn't turn up later, before rows of something else.
        F_Group_Stack.erase(std::remove(F_Group_Stack.begin(), F_Group_Stack.end(), group), F_Group_Stack.end());
      }
      group->DoSkip();
    }
    return;
  }
  if (visible) Push_Group(group);
  inner();
  if (visible) F_Group_Stack.erase(std::remove(F_Group_Stack.begin(), F_Group_Stack.end(), group), F_Group_Stack.end());
}

void o_rep_table::Print_Rows() {
  while (Row_In_Scope() == kLogicTrue) {
    if (Row_Passes_Filter() == kLogicTrue) {
      // With Print_Empty_Groups the headers come out before the row is tried, so they stay even if
      // Before_Print_Row refuses it. Otherwise Prepare_Row prints them once the row has been
      // accepted.
      if (Print_Empty_Groups == kLogicTrue) Print_Pending_Group_Headers();
      Print_User_Before_Rows();
      Print_Row(rtTableData);
      Print_User_After_Rows();
    }
    Skip_Row();
  }
}

// The groups are told before and after the move so that they can compare the two rows. The footers
// therefore print while the source already stands on the next row.
void o_rep_table::Skip_Row() {
  for (O_Rep_Group* group : F_Group_List) group->Do_Before_Valid_Skip();
  o_rep_table_abs::Skip_Row();
  for (O_Rep_Group* group : F_Group_List) group->Do_After_Valid_Skip();
  for (int i = 0; i < Group_Count(); ++i) {
    O_Rep_Group* group = F_Group_List[static_cast<std::size_t>(i)];
    if (group->IS_Hidden() == kLogicTrue || group->Group_Changed() != kLogicTrue) continue;
    // A break closes all inner groups too. If the middle one of groups 0, 1, 2 changes, footers 2
    // and 1 print, then 1 and 2 wait for new headers while 0 stays open.
    Print_Groups_Footers(i);
    Push_Group(group);
    if (On_Change_Group_Event) On_Change_Group_Event(*group);
    group->DoSkip();
    for (int j = i + 1; j < Group_Count(); ++j) Push_Group(F_Group_List[static_cast<std::size_t>(j)]);
  }
}

// Print_Row calls this after its page check and before it counts the row. A false answer drops the
// row, as happens while a visible group is marked secured.
bool o_rep_table::Prepare_Row(T_basic_Rep_Table_Row_Type row_type) {
  if (row_type != rtTableData && row_type != rtUserTableData) return true;
  if (Print_Empty_Groups == kLogicFalse && row_type == rtTableData) Print_Pending_Group_Headers();
  for (const O_Rep_Group* group : F_Group_List)
    if (group->IS_Hidden() == kLogicFalse && group->Secured_data == kLogicTrue) return false;
  return true;
}

void o_rep_table::Print_Pending_Group_Headers() {
  if (F_Group_Stack.empty()) return;
  // The current row's fields are put aside so that headers don't print with them in place, and
  // they are added back afterwards.
  O_Flds saved;
  saved.Add_Flds(Row_Data_AsFlds());
  Row_Data_AsFlds().clear_data();
  std::vector<O_Rep_Group*> stack;
  // The stack is emptied before printing, so a group pushed meanwhile waits for the next row
  // instead of disturbing this loop.
  stack.swap(F_Group_Stack);
  // Push order need not follow the levels; outer headers have to come before inner ones.
  std::stable_sort(stack.begin(), stack.end(),
                   [](const O_Rep_Group* a, const O_Rep_Group* b) { return a->Group_Level() < b->Group_Level(); });
  for (O_Rep_Group* group : stack) Print_Group_Header(*group);
  Row_Data_AsFlds().Add_Flds(saved);
}

void o_rep_table::Print_Group_Header(O_Rep_Group& G) {
  if (G.IS_Hidden() == kLogicTrue) return;
  O_CustomReport* report = Report();
  // The larger height is stored back in the group, so its height can grow here but not shrink.
  const int h = std::max(Row_Height(), G.Height());
  G.SetHeight(h);
  const bool drawn = G.Header_Draw == kLogicTrue;
  const bool ver = Ver_Lines() == kLogicTrue;
  int x = 0;
  if (drawn) {
    // Asks for room as for a data row, which includes the footers, so the header isn't placed
    // where only a bare line would fit.
    Check_Page_Full(rtTableData, h);
    x = Left_Margin() + Actual_Left();
    if (ver && report) {
      auto line = O_Line_Element::Create_Vertical(x - 3, F_Current_Top - 1, h + 1);
      line->SetLine_Type(ltTableLeft);
      line->SetParent_Table(this);
      line->SetParent_Item(&G);
      report->Add_Element(std::move(line));
      x += 1;
    }
    x += G.Level_Margin == kLogicTrue ? G.Group_Level() * 8 : G.Left_Margin;
  }
  G.DoBefore_Print_Header();
  bool secured = false;
  if (drawn) {
    if (Hor_Lines() == kLogicFalse && G.Header_Has_Top_Line == kLogicTrue) Add_Hor_Line(x, G.Width(), &G);
    // The indent is taken off the width so that the header still ends at the table's right edge.
    // With no margins, vertical lines on and level 2, x is 1 + 16 = 17, and a table of 600 leaves
    // 583.
    const int indent = x - Left_Margin() - Actual_Left();
    std::unique_ptr<O_Element> element = G.Generate_Element(x, F_Current_Top, Table_Width() - indent, h);
    secured = G.Secured_data == kLogicTrue;
    if (secured) {
      G.Last_Element = nullptr;
    } else if (element && report) {
      ++Row_No;
      element->SetParent_Table(this);
      element->SetRow_No(Row_No);
      G.Last_Element = report->Add_Element(std::move(element));
    }
  }
  // A header that isn't drawn still counts as printed, so its footer can follow. A secured one
  // does not, so the group gets no footer.
  G.Header_Printed = secured ? kLogicFalse : kLogicTrue;
  if (!secured && drawn) {
    if (ver && report) {
      const int right = Left_Margin() + Actual_Left() + Table_Width();
      auto line = O_Line_Element::Create_Vertical(right, F_Current_Top - 1, h + 1);
      line->SetLine_Type(ltTableRight);
      line->SetParent_Table(this);
      line->SetParent_Item(&G);
      report->Add_Element(std::move(line));
    }
    Set_Current_Top(F_Current_Top + h);
    if (Hor_Lines() == kLogicTrue)
      Add_Table_Line();
    else if (G.Header_Has_Under_Line == kLogicTrue)
      Add_Hor_Line(x, G.Width(), &G);
  }
  G.DoAfter_Print_Header();
}

// Closes groups from the innermost outwards down to position i, so inner footers stand above outer
// ones.
void o_rep_table::Print_Groups_Footers(int i) {
  for (int j = Group_Count() - 1; j >= i && j >= 0; --j) {
    O_Rep_Group* group = F_Group_List[static_cast<std::size_t>(j)];
    if (group->IS_Hidden() == kLogicFalse && group->Header_Printed == kLogicTrue) Print_Group_Footer(*group);
  }
}

void o_rep_table::Print_Group_Footer(O_Rep_Group& G) {
  if (G.IS_Hidden() == kLogicTrue || G.Header_Printed != kLogicTrue) return;
  // Cleared before anything prints, so a second call for the same group, such as the final sweep,
  // does nothing.
  G.Header_Printed = kLogicFalse;
  const int level = Get_Group_Order(&G);
  if (Group_Footer_Draw == kLogicTrue && G.Footer_Draw == kLogicTrue) {
    G.DoBefore_Print_Footer();
    if (Hor_Lines() != kLogicTrue && G.Footer_Has_Top_Line == kLogicTrue) Print_Row(rtGroupTableFooterLine, &G);
    Print_Row(rtGroupTableFooter, &G);
    // The totals are reset only after the footer row has shown them.
    for (int c = 0; c < Column_Count(); ++c) Get_Column(c)->Init_Group_Total(level);
    if (Hor_Lines() != kLogicTrue && Line_After_Group == kLogicTrue) Print_Row(rtGroupTableFooterLine, &G);
  } else if (Line_After_Group == kLogicTrue) {
    Add_Hor_Line(Actual_Left(), Width(), &G);
  }
  G.Do_After_Print_group();
}

// Draws a footer line under the columns named in a list separated by semicolons. For "QTY;SUM" the
// pieces start at 0 and 4, and the next start, 8, passes the length 7 and ends the loop. The top
// moves down 2 once, however many lines were made.
void o_rep_table::Print_Columns_Lines(const std::string& Col_Names, O_Rep_Group* Grp) {
  O_CustomReport* report = Report();
  if (!report) return;
  const int level = Get_Group_Order(Grp);
  std::size_t start = 0;
  while (start <= Col_Names.size()) {
    std::size_t end = Col_Names.find(';', start);
    if (end == std::string::npos) end = Col_Names.size();
    if (O_Rep_Column* column = Column(Col_Names.substr(start, end - start)))
      if (std::unique_ptr<O_Element> line =
              column->Generate_Group_Footer_Line(column->Left(), F_Current_Top, column->Width(), level)) {
        line->SetARect(column->Get_Adjusted_Rect(line->ARect()));
        line->SetParent_Table(this);
        report->Add_Element(std::move(line));
      }
    start = end + 1;
  }
  Set_Current_Top(F_Current_Top + 2);
}

}  // namespace vdo
