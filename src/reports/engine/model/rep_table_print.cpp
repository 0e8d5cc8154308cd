// The table band's print: header, rows, footers, lines and page breaks.
#include <algorithm>
#include <string>

#include "core/err_log.h"
#include "core/field.h"
#include "core/field_list.h"
#include "core/data_table.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/users.h"

namespace vdo {

namespace {

// Lays out a table as elements on the report's pages. Print_Table opens the data, prints the
// header, runs the row loop and ends with the footers. Nearly all output passes through Print_Row,
// which picks the height, breaks the page if needed, collects one element per column and files
// them only once the row is accepted. F_Current_Top is the shared pen position: each part prints
// there and moves it down. A page break can happen inside Print_Row, and it prints filler, footer
// and header through Print_Row again, so the row state is set up anew afterwards.
std::unique_ptr<O_Line_Element> Vertical_Line(int x, int top, int height, T_Line_Type type) {
  std::unique_ptr<O_Line_Element> line = O_Line_Element::Create_Vertical(x, top, height);
  line->SetLine_Type(type);
  return line;
}

// Rows supplied by handlers count as data too, both for the room they need and for the running
// data row number.
bool Is_Data_Row(T_basic_Rep_Table_Row_Type type) { return type == rtTableData || type == rtUserTableData; }

// The name a column's value goes under in the row's fields.
std::string Column_Field_Name(const O_Rep_Column& column) {
  return column.Name().empty() ? column.Id() : column.Name();
}

}  // namespace

// ---- The table ------------------------------------------------------------------------------

T_Logic o_rep_table_abs::Can_Print_Table() {
  T_Logic ok = kLogicTrue;
  if (OnPrintTable) OnPrintTable(Query, ok);
  return ok;
}

// The handler starts from the table's own setting and may turn it either way. It is asked again
// for the header of every new page.
T_Logic o_rep_table_abs::Can_Print_Header() {
  T_Logic result = Header_Draw;
  if (OnPrintHeader) OnPrintHeader(result);
  return result;
}

// Check_Page_Full asks this too, so the handler runs far more often than footers are printed and
// should only answer the question.
T_Logic o_rep_table_abs::Can_Print_Footer() {
  T_Logic result = Footer_Draw;
  if (OnPrintFooter) OnPrintFooter(result);
  return result;
}

// Asked once, before the table starts: the page must still have room for the header and footer
// space.
T_Logic o_rep_table_abs::Needs_New_Page() {
  return Table_Bottom() < F_Current_Top + Header_Space() + Footer_Space() ? kLogicTrue : kLogicFalse;
}

int o_rep_table_abs::Print_Table(O_CustomReport& report, int Start_Top) {
  // Returning Start_Top unchanged tells the caller that nothing was printed.
  if (Item_Mode == imHidden || Item_Mode == imAlwaysHidden) return Start_Top;
  Loaded();
  Set_Current_Top(Start_Top);
  if (Can_Print_Table() == kLogicFalse) return Start_Top;
  F_Page_Rows.clear();
  F_Rows_Page = -1;
  // The data row number runs on through several prints of the table within one report run and
  // restarts only when the run changes.
  if (F_Run_Serial != report.Run_Serial()) {
    F_Run_Serial = report.Run_Serial();
    Data_order_Row_No = 0;
  }
  Row_No = 0;
  // Tested before a page is opened, so a table that can't fit doesn't cost a page.
  if (!Page_Holds_One_Row()) return Start_Top;
  if (Needs_New_Page() == kLogicTrue) {
    report.New_Page();
    Set_Current_Top(Table_Top());
  }
  // Taken after the possible page change; the end of the print compares it to see whether the
  // table went past one page.
  F_Start_Page = report.Current_Page;
  Init_Columns();
  Calc_Columns_left();
  adjust_last_col_width();
  // Closing first makes the query start over, so the rows begin at the first record even after an
  // earlier print.
  Close_Query();
  Open_Query();
  if (AfterOpenQuery) AfterOpenQuery(Query);
  // Has to follow the opening, since the query's field list is read only while it is active.
  Check_Columns();
  // Row_Has_Foreign_Prefix goes through this dictionary list for each row, so it is loaded before
  // the first one.
  if (disable_prefix != kLogicTrue && Current_User().Site_is_Prefix() != kLogicFalse)
    report.load_dict_list_has_prefix();
  Print_Header();
  // Data rows are numbered from here, whatever the header or its handlers have printed.
  Row_No = 0;
  Print_Table_Rows();
  if (After_Print_Table_Data) After_Print_Table_Data();
  // The last page keeps room for the report footer under its filling.
  Fill_Page(Rep_Footer_Draw == kLogicTrue ? Footer_Height() + 4 : 0);
  // Page totals end every page but the only one of a table with a report
  // footer.
  if (Rep_Footer_Draw == kLogicFalse || report.Current_Page != F_Start_Page) Print_Footer();
  Print_Rep_Footer();
  // The totals are cleared last, because the footers above still show them.
  Init_Page_Totals();
  Init_Groups_Totals();
  Init_Report_Totals();
  return F_Current_Top + 1;
}

// A fresh page must hold the header, one row of every line and the footers
// that row needs; otherwise every row would begin a page of its own.
bool o_rep_table_abs::Page_Holds_One_Row() {
  // Without a report, or in the designer, there is no page to fill, so the table passes.
  O_CustomReport* report = Report();
  if (!report || report->Designing) return true;
  int header = Header_Has_Top_Line == kLogicTrue ? 2 : 0;
  bool labels = false;
  for (const O_Rep_Label_Item* label : F_Header_Labels) labels = labels || label->IS_Hidden() == kLogicFalse;
  if (labels) header += Header_Height() + 1;
  header += Header_Space();
  const int footer = Footer_Draw == kLogicTrue ? Footer_Height() + 2 : 1;
  const int rep_footer = Rep_Footer_Draw == kLogicTrue ? Footer_Height() + 1 : 1;
  const int row = Row_Height() * Max_Lines();
  const int room = Table_Data_Bottom() - Table_Top();
  const int needed = header + row + footer + rep_footer;
  if (room >= needed) return true;
  report->Add_Note(kErr_Report_Page_Too_Small, "report " + report->Name() + ", table " + Name() + ": a page holds " +
                                                   std::to_string(room) + " pixels, the table needs " +
                                                   std::to_string(needed) + " (header " + std::to_string(header) +
                                                   ", row " + std::to_string(row) + ", footers " +
                                                   std::to_string(footer + rep_footer) + ")");
  return false;
}

// Only adds notes to the report; a column with a wrong reference doesn't stop the print.
void o_rep_table_abs::Check_Columns() {
  O_CustomReport* report = Report();
  if (!report) return;
  const std::string where = "report " + report->Name() + ", table " + Name() + ", column ";
  // The fields the rows hold, when they can be known.
  std::unique_ptr<O_Flds> fields;
  // If the fields can't be known, for instance because the query isn't active, the pointer stays
  // null and the field test below is skipped.
  if (Query && Query->Active()) {
    fields = std::make_unique<O_Flds>();
    for (const Column_Info& info : Query->FieldDefs()) fields->Add_empty_Fld(info.name, IS_TEXT);
  } else if (!Query && Data_table) {
    fields = Data_table->columns_as_flds();
  }
  for (O_Rep_Column* column : F_Columns) {
    if (column->IS_Hidden() == kLogicTrue) continue;
    const std::string name = column->Id().empty() ? column->Name() : column->Id();
    if (!Trim_Text(column->Master_Column_Id).empty() && !column->Master_Column())
      report->Add_Note(kErr_Report_Field_Not_In_Query,
                       where + name + ": master column " + column->Master_Column_Id + " is not in the table");
    if (!Trim_Text(column->Parent_Title_Item).empty()) {
      const std::string title = Trim_Upper(column->Parent_Title_Item);
      // A title may refer to another column or to one of the header labels.
      bool found = Column(title) != nullptr;
      for (const O_Rep_Label_Item* label : F_Header_Labels) found = found || Trim_Upper(label->Id()) == title;
      if (!found)
        report->Add_Note(kErr_Report_Field_Not_In_Query,
                         where + name + ": title " + column->Parent_Title_Item + " is not in the table");
    }
    // These columns don't take their value straight from a field, so a missing field says nothing
    // about them.
    if (!fields || column->Calculated == kLogicTrue || column->Master_Column() || column->Get_Data_Arab_Event) continue;
    std::vector<std::string> wanted = {column->Fld_Name_Arab};
    if (column->Single_Value == kLogicFalse) wanted.push_back(column->Fld_Name_Latin);
    for (const std::string& field : wanted) {
      if (Trim_Text(field).empty() || fields->Fld_Is_Exist(Trim_Text(field))) continue;
      report->Add_Note(kErr_Report_Field_Not_In_Query, where + name + ", field " + field);
      // One note per column is enough, even if both its fields are missing.
      break;
    }
  }
}

// ---- Header and footers ---------------------------------------------------------------------------

void o_rep_table_abs::Print_Header() {
  if (Item_Mode == imHidden || Item_Mode == imAlwaysHidden) return;
  if (Header_Has_Top_Line == kLogicTrue) Add_Table_Line();
  if (Can_Print_Header() == kLogicTrue) {
    O_CustomReport* report = Report();
    // Hidden labels are left out first, so that the first and last visible ones can be given the
    // table's edges.
    std::vector<O_Rep_Label_Item*> shown;
    for (O_Rep_Label_Item* label : F_Header_Labels)
      if (label->IS_Hidden() == kLogicFalse) shown.push_back(label);
    for (std::size_t i = 0; i < shown.size() && report; ++i) {
      O_Rep_Label_Item* label = shown[i];
      if (F_Ver_Lines == kLogicTrue) {
        // Three labels get a left edge, a plain line and a right edge. A single label gets the
        // left edge.
        auto line = Vertical_Line(label->Left() - 3, F_Current_Top - 1, Header_Height() + 1,
                                  i == 0 || shown.size() == 1 ? ltTableLeft : i + 1 == shown.size() ? ltTableRight : ltNone);
        line->SetParent_Table(this);
        report->Add_Element(std::move(line));
      }
      std::unique_ptr<O_Element> element =
          label->Generate_Element(label->Left(), F_Current_Top, label->Width(), Header_Height());
      if (!element) continue;
      element->SetParent_Table(this);
      report->Add_Element(std::move(element));
    }
    if (!shown.empty() && report) {
      Set_Current_Top(F_Current_Top + Header_Height() + 1);
      if (F_Hor_Lines == kLogicTrue) Add_Table_Line();
    }
    Print_Row(rtTableHeader);
    // With horizontal lines on, Print_Row has already ruled under the header, and a second line
    // would double it.
    if (F_Hor_Lines == kLogicFalse && Header_Has_Under_Line == kLogicTrue) Add_Table_Line();
  }
  if (After_Print_Header) After_Print_Header();
}

void o_rep_table_abs::Print_Footer() {
  // Runs even if the footer is then refused, so the handler can prepare what the footer decision
  // depends on.
  if (Before_Print_Footer) Before_Print_Footer();
  if (Can_Print_Footer() != kLogicTrue) return;
  if (F_Hor_Lines == kLogicFalse) Add_Table_Line();
  Print_Row(rtTableFooter);
}

void o_rep_table_abs::Print_Rep_Footer() {
  if (Rep_Footer_Draw == kLogicFalse) return;
  if (F_Hor_Lines == kLogicFalse) Add_Table_Line();
  if (Before_Print_Rep_Footer) Before_Print_Rep_Footer();
  // The closing line is drawn only under a footer that was really printed.
  const T_Logic printed = Print_Row(rtReportTableFooter);
  if (printed == kLogicTrue && F_Hor_Lines == kLogicFalse) Add_Table_Line();
  if (After_Print_Rep_Footer) After_Print_Rep_Footer();
}

// Pads the page with empty rows so that the footer stands at its end. With a data bottom of 1000,
// footer space 30 and reserve 24 the limit is 946; rows of 20 without rules, starting at 900, stop
// at 940 because 960 would pass it.
void o_rep_table_abs::Fill_Page(int reserve) {
  if (Footer_At_EndOfPage() != kLogicTrue) return;
  const int bottom = Table_Data_Bottom() - Footer_Space() - reserve;
  while (F_Current_Top + Row_Height() <= bottom && Check_Cancel_Rep() != kLogicFalse) {
    const int before = F_Current_Top;
    Print_Row(rtEmpty);
    if (F_Current_Top <= before) break;  // nothing visible to fill with
  }
}

// ---- Page breaks ------------------------------------------------------------------------------------

T_Logic o_rep_table_abs::Check_Page_Full(T_basic_Rep_Table_Row_Type row_type, int h) {
  const O_CustomReport* report = Report();
  // While a page break is printing its own rows, the page never counts as full; otherwise the
  // break would start another one.
  if (F_Printing_New_Page || !report || report->Designing) return kLogicFalse;
  const int footer = Can_Print_Footer() == kLogicTrue ? Footer_Height() + 2 : 1;
  const int rep_footer = Rep_Footer_Draw == kLogicTrue ? Footer_Height() + 1 : 1;
  int needed = h;
  // A data row reserves all its lines and both footers, so these always find room below it. With h
  // 20, two lines and footers of 22 and 1, it needs 63, a group footer 43 and an empty row 20. An
  // exact fit stays on the page.
  if (Is_Data_Row(row_type)) needed = h * Max_Lines() + footer + rep_footer;
  else if (row_type == rtGroupTableFooter) needed = h + footer + rep_footer;
  else if (row_type == rtTableFooter) needed = h + rep_footer;
  if (Table_Data_Bottom() >= F_Current_Top + needed) return kLogicFalse;
  New_Page();
  return kLogicTrue;
}

void o_rep_table_abs::Begin_Next_Page() {
  if (O_CustomReport* report = Report()) report->New_Page();
  Set_Current_Top(Table_Top());
}

void o_rep_table_abs::New_Page() {
  O_CustomReport* report = Report();
  if (F_Printing_New_Page || !report || report->Designing) return;
  F_Printing_New_Page = true;
  // The waiting row's info is set aside, or the filler and footer rows would take over its height
  // and use it up.
  O_Rep_Row_Info* saved = Current_Row_Info;
  Current_Row_Info = nullptr;
  Fill_Page();
  Print_Footer();
  Add_Table_Line();
  // Page totals are cleared between the footer that shows them and the first row of the next page.
  Init_Page_Totals();
  Begin_Next_Page();
  Print_Header();
  Current_Row_Info = saved;
  F_Printing_New_Page = false;
}

// ---- Rows --------------------------------------------------------------------------------------------

T_Logic o_rep_table_abs::Row_In_Scope() {
  // Cancelling comes first, so it ends the loop even when an OnScope handler would go on.
  if (Check_Cancel_Rep() == kLogicFalse) return kLogicFalse;
  // A scope handler replaces the test for rows left; it isn't an addition to it.
  if (OnScope) {
    T_Logic ok = kLogicTrue;
    OnScope(Query, ok);
    return ok;
  }
  return Rows_Left(Query, Data_table);
}

T_Logic o_rep_table_abs::Row_Passes_Filter() {
  T_Logic ok = kLogicTrue;
  if (OnFilter) OnFilter(Query, ok);
  return ok;
}

// OnSkip takes over the move completely. Otherwise Skip_Once holds the query on its row for one
// step, so that row is handled again, and the flag then clears itself.
void o_rep_table_abs::Skip_Row() {
  if (OnSkip) {
    OnSkip(Query);
  } else if (Query) {
    if (!Skip_Once && Query->Active()) Query->Next();
    Skip_Once = false;
  } else if (Data_table) {
    Data_table->Next();
  }
}

void o_rep_table_abs::Print_Rows() {
  while (Row_In_Scope() == kLogicTrue) {
    if (Row_Passes_Filter() == kLogicTrue) {
      Print_User_Before_Rows();
      Print_Row(rtTableData);
      // Zero or less means no limit. Row_No also counts handler rows and the filler and footers of
      // page breaks, so it can step past the limit, hence the comparison with at least. The source
      // stays on the last row printed.
      if (max_rows > 0 && Row_No >= max_rows) return;
      Print_User_After_Rows();
    }
    Skip_Row();
  }
}

void o_rep_table_abs::Print_User_Rows(const T_Rep_Table_User_Print_Event& event) {
  if (!event) return;
  O_Flds a_flds, l_flds;
  // The handler may change the status; with anything but rtpColumns the fields it filled are not
  // printed here.
  T_basic_rep_table_Print_type status = rtpColumns;
  event(status, a_flds, l_flds);
  if (status == rtpColumns) Print_Columns_Data(a_flds, l_flds);
}

void o_rep_table_abs::Print_User_Before_Rows() { Print_User_Rows(User_Before_Print_Event); }
void o_rep_table_abs::Print_User_After_Rows() { Print_User_Rows(User_After_Print_Event); }

void o_rep_table_abs::Print_Columns_Data(O_Flds& AFlds, O_Flds& LFlds) {
  // The two lists belong to the caller and are lent only for this one row. The pointers are reset
  // at once, so later rows can't read lists that are gone.
  F_User_AFlds = &AFlds;
  F_User_LFlds = &LFlds;
  Print_Row(rtUserTableData);
  F_User_AFlds = F_User_LFlds = nullptr;
}

std::unique_ptr<O_Element> o_rep_table_abs::Column_Element(O_Rep_Column& column, T_basic_Rep_Table_Row_Type type,
                                                           int top, int h, O_Flds* AFlds, O_Flds* LFlds,
                                                           O_Rep_Control* group) {
  const int left = column.Left(), width = column.Width();
  switch (type) {
    case rtEmpty:
      return column.Generate_Empty_Element(left, top, width, h);
    case rtTableData: {
      std::unique_ptr<O_Element> element = column.Generate_Element(nullptr, nullptr, Row_No, left, top, width, h);
      column.DoAfter_Print_Data(Row_No);
      // The value is filed by column name as soon as it exists, so later columns of the same row
      // and the row's handlers can find it.
      if (element) F_Row_Data_AsFlds->Add_Fld(Column_Field_Name(column), &element->Arabic_Value());
      return element;
    }
    case rtUserTableData: {
      const std::string id = Trim_Upper(column.Id());
      const O_Fld* a = AFlds && !id.empty() ? AFlds->Fld_Is_Exist(id) : nullptr;
      const O_Fld* l = LFlds && !id.empty() ? LFlds->Fld_Is_Exist(id) : nullptr;
      // A column that the handler gave no value for gets no element, and its place stays blank.
      if (!a && !l) return nullptr;
      // If only one of the two values was supplied, an empty value of the column's type stands in
      // for the other.
      const O_Value empty(column.Data_Type());
      const O_Value* a_value = a && a->Value() ? a->Value() : &empty;
      const O_Value* l_value = l && l->Value() ? l->Value() : &empty;
      std::unique_ptr<O_Element> element = column.Generate_Element(a_value, l_value, Row_No, left, top, width, h);
      F_Row_Data_AsFlds->Add_Fld(Column_Field_Name(column), a_value);
      return element;
    }
    case rtTableHeader:
      return column.Generate_Title_Element(left, top, width, h);
    case rtTableFooter:
      return column.Generate_Footer_Element(left, top, width, h);
    case rtReportTableFooter:
      return column.Generate_Report_Footer_Element(left, top, width, h);
    case rtGroupTableFooter:
      return column.Generate_Group_Footer_Element(left, top, width, h, Row_No, Group_Index(group));
    case rtGroupTableFooterLine:
      return column.Generate_Group_Footer_Line_Element(left, top, width, Group_Index(group));
  }
  return nullptr;
}

// Only text columns tied to a dictionary can be secured, and a column can opt out through
// disable_prefix.
bool o_rep_table_abs::Is_Secured_Value(const O_Rep_Column& column, const O_Element& element) const {
  if (Trim_Text(column.Dict_Id()).empty() || column.Data_Type() != IS_TEXT || column.disable_prefix == kLogicTrue)
    return false;
  return Check_Secured_Value(session_id(), column.Dict_Id(), column.Dict_Master_Id, element.Arabic_Value().AsText(),
                             nullptr) == kLogicTrue;
}

bool o_rep_table_abs::Row_Has_Foreign_Prefix() {
  const O_CustomReport* report = Report();
  const O_User& user = Current_User();
  if (!report || disable_prefix == kLogicTrue || user.Site_is_Prefix() == kLogicFalse) return false;
  const std::string session = session_id();
  Write_Err_Log(session, "User " + user.Id() + " has site prefix " + user.Site_Id());
  // The whole source row is tested, not only the printed columns, so one foreign value in a field
  // that isn't shown is enough to hold the row back.
  std::unique_ptr<O_Flds> row = Current_Query_Flds();
  if (!row) return false;
  const O_module_Dict_List& dicts = report->Dict_List_has_prefix();
  for (int i = 0; i < dicts.count(); ++i) {
    const O_Dict* dict = dicts.Get_Item(i);
    if (!dict) continue;
    const O_Fld* fld = row->Fld_Is_Exist(dict->AFld_Name());
    if (fld && Check_Foreign_Prefix(session, dict->Id(), fld->AsText()) != 0) return true;
  }
  return false;
}

T_Logic o_rep_table_abs::Print_Row(T_basic_Rep_Table_Row_Type row_type, O_Rep_Control* group) {
  F_Row_Data_AsFlds->clear_data();
  Current_Printed_Row_Type = row_type;
  Current_Column = nullptr;
  Is_Row_Printed = kLogicTrue;
  // Asked before the page check, so a refused row can't start a new page.
  if (row_type == rtTableData && Before_Print_Row) {
    T_Logic result = Is_Row_Printed;
    Before_Print_Row(result);
    Is_Row_Printed = result;
    if (result != kLogicTrue) {
      Current_Row_Info = nullptr;
      return kLogicFalse;
    }
  }
  int h = Row_Height();
  if (row_type == rtTableHeader) h = Header_Height();
  if (row_type == rtGroupTableFooterLine) h = 2;
  // A height in the row info overrides the height chosen by row type.
  if (Current_Row_Info && Current_Row_Info->Height() > 0) h = Current_Row_Info->Height();
  // The table footer is left out because the rows before it kept its room. Testing it here could
  // break the page between the last row and its footer.
  if (row_type != rtTableFooter && Check_Page_Full(row_type, h) == kLogicTrue) {
    // The page break printed rows of its own.
    F_Row_Data_AsFlds->clear_data();
    Current_Printed_Row_Type = row_type;
    Current_Column = nullptr;
    Is_Row_Printed = kLogicTrue;
  }
  O_CustomReport* report = Report();
  const int x0 = Left_Margin() + Actual_Left();
  if (Check_Cancel_Rep() == kLogicFalse || !report) {
    Current_Row_Info = nullptr;
    return kLogicFalse;
  }
  // Group headers may print in here and move the top down. The printing status of the columns is
  // reset on this early way out, as it is at the end.
  if (!Prepare_Row(row_type)) {
    Current_Row_Info = nullptr;
    for (O_Rep_Column* column : F_Columns) column->Init_Printing_Status();
    return kLogicFalse;
  }
  // Taken after Prepare_Row, so that dropping the row returns to just below any group headers and
  // not above them.
  const int row_top = F_Current_Top;
  bool counted = false;
  if (row_type != rtTableHeader && row_type != rtGroupTableFooterLine) {
    // Counted before the columns run, because they receive Row_No; the count is taken back if the
    // row is dropped.
    ++Row_No;
    if (Is_Data_Row(row_type)) Add_Data_Order_Row_No(1);
    counted = true;
  }
  const bool ver = F_Ver_Lines == kLogicTrue;
  std::vector<std::unique_ptr<O_Element>> elements;
  // The table's edges are placed by the table's geometry once they have a
  // column (reports/engine/pages).
  O_Rep_Column* first_column = F_Columns.empty() ? nullptr : F_Columns.front();
  if (ver) {
    elements.push_back(Vertical_Line(x0 - 3, F_Current_Top - 1, h + 1, ltTableLeft));
    elements.back()->SetParent_Item(first_column);
  }
  bool secured = false, visible = false;
  int line = 1;
  O_Rep_Column* last_visible = nullptr;
  O_Rep_Column* last_walked = nullptr;
  for (O_Rep_Column* column : F_Columns) {
    if (secured) break;
    // A cancelled column still gets an empty element, which keeps its place and its lines in the
    // row.
    const T_basic_Rep_Table_Row_Type type = column->Printing_Status == psCancel ? rtEmpty : row_type;
    Current_Column = column;
    last_walked = column;
    const bool shown = column->IS_Visible() == kLogicTrue;
    // The first visible column with a higher line number moves the whole row down once. With h 20,
    // top 100 and line numbers 1, 1, 2, the third column prints at 120 and the row ends at 140.
    // The columns must therefore come sorted by line.
    if (shown && column->Line_No > line) {
      Set_Current_Top(F_Current_Top + h);
      line = column->Line_No;
      if (ver) {
        elements.push_back(Vertical_Line(x0 - 3, F_Current_Top - 1, h, ltTableLeft));
        elements.back()->SetParent_Item(first_column);
      }
    }
    std::unique_ptr<O_Element> element =
        Column_Element(*column, type, F_Current_Top, h, F_User_AFlds, F_User_LFlds, group);
    if (element) {
      element->SetARect(column->Get_Adjusted_Rect(element->ARect()));
      // One secured value ends the walk and drops the whole row, not just its cell. Titles, empty
      // cells and lines are not tested.
      if (type != rtEmpty && type != rtTableHeader && type != rtGroupTableFooterLine &&
          Is_Secured_Value(*column, *element))
        secured = true;
      visible = visible || element->Is_Visible() == kLogicTrue;
      elements.push_back(std::move(element));
      if (ver && shown) {
        auto separator = Vertical_Line(column->Left() + column->Width() - 3, F_Current_Top - 1, h + 2, ltNone);
        separator->SetParent_Item(column);
        separator->SetARect(column->Get_Adjusted_Rect(separator->ARect()));
        elements.push_back(std::move(separator));
        last_visible = column;
      }
    }
    // A handler called from a column can refuse the row halfway through.
    if (Is_Row_Printed == kLogicFalse) break;
  }
  Current_Column = nullptr;
  if (ver)
    if (O_Rep_Column* edge = last_visible ? last_visible : last_walked) {
      elements.push_back(Vertical_Line(edge->Left() + edge->Width() - 3, F_Current_Top - 1, h + 2, ltTableRight));
      elements.back()->SetParent_Item(edge);
    }
  if (row_type == rtTableData && after_prepare_Row) {
    T_Logic result = Is_Row_Printed;
    after_prepare_Row(result);
    Is_Row_Printed = result;
  }
  // The test over the whole source row comes last and is spared for rows that are already refused.
  if (Is_Row_Printed == kLogicTrue && !secured && row_type == rtTableData) secured = Row_Has_Foreign_Prefix();
  if (Is_Row_Printed == kLogicTrue && !secured) {
    // F_Page_Rows keeps the elements of the current page only, by row number, so it starts empty
    // when the page changes.
    if (F_Rows_Page != report->Current_Page) {
      F_Page_Rows.clear();
      F_Rows_Page = report->Current_Page;
    }
    // Nothing reached the report until now, which is why a refused row leaves no trace. The report
    // takes ownership here, and only plain pointers are kept in F_Page_Rows.
    for (auto& element : elements) {
      if (Current_Row_Info) element->SetRow_Info(Current_Row_Info);
      element->SetParent_Table(this);
      element->SetRow_No(Row_No);
      // Read before the move, since the pointer is empty afterwards.
      const bool is_line = element->Element_Type() == etLine;
      O_Element* filed = report->Add_Element(std::move(element));
      if (filed && !is_line) F_Page_Rows[Row_No].push_back(filed);
    }
    // A row with nothing visible takes no height.
    if (visible) Set_Current_Top(F_Current_Top + h);
    if (row_type != rtGroupTableFooterLine && F_Hor_Lines == kLogicTrue) Add_Table_Line();
  } else {
    elements.clear();
    // Undoes the steps down made for columns on further lines, then the counts.
    Set_Current_Top(row_top);
    if (counted) {
      --Row_No;
      if (Is_Data_Row(row_type)) Add_Data_Order_Row_No(-1);
    }
  }
  if (Is_Row_Printed == kLogicTrue && row_type == rtTableData && After_Print_Row) After_Print_Row();
  Current_Row_Info = nullptr;
  for (O_Rep_Column* column : F_Columns) column->Init_Printing_Status();
  return Is_Row_Printed;
}

// ---- Lines ------------------------------------------------------------------------------------------------

void o_rep_table_abs::Add_Line_Element(std::unique_ptr<O_Line_Element> line, O_Rep_Control* parent_item) {
  O_CustomReport* report = Report();
  if (!report) return;
  line->SetParent_Table(this);
  if (parent_item) line->SetParent_Item(parent_item);
  // Visibility and height are read before the line is handed over to the report.
  const bool visible = line->Is_Visible() == kLogicTrue;
  const int height = line->ARect().Bottom - line->ARect().Top;
  report->Add_Element(std::move(line));
  // A horizontal line of height 0 moves the top by 1 + 1 = 2 and one of height 3 by 4; an
  // invisible line doesn't move it.
  if (visible) Set_Current_Top(F_Current_Top + std::max(height, 1) + 1);
}

void o_rep_table_abs::Add_Table_Line() {
  // Starts one pixel in and is one pixel shorter, so it still ends at the table's right edge. It
  // makes no page check, which lets New_Page use it while closing a page.
  std::unique_ptr<O_Line_Element> line =
      O_Line_Element::Create_Horizontal(Left_Margin() + Actual_Left() + 1, F_Current_Top, Table_Width() - 1);
  line->SetLine_Type(ltHorizontalFullWidth);
  Add_Line_Element(std::move(line), nullptr);
}

// The rule is one pixel whatever thickness is asked for.
void o_rep_table_abs::Add_Table_Line_Thik(int) { Add_Table_Line(); }

void o_rep_table_abs::Add_Hor_Line(int x, int width, O_Rep_Control* parent_item) {
  // If the line would have started a new page it is dropped, since it belongs under what is now on
  // the page before.
  if (Check_Page_Full(rtEmpty, 1) == kLogicTrue) return;
  Add_Line_Element(O_Line_Element::Create_Horizontal(x, F_Current_Top, width), parent_item);
}

}  // namespace vdo
