// The table band: its columns and labels, their layout, the query it
// opens, its page geometry and its row colours.
#include "reports/engine/model/rep_table.h"

#include <algorithm>

#include "controls/paint/fonts.h"
#include "core/code_format.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/query.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/sys_params.h"

namespace vdo {

// Holds a report table's columns and header labels, works out where they stand on the page, and
// opens and reads the rows behind them. Columns arrive through `Loaded`, which collects the
// table's children, or through `Add_Column`; both call `Sort_Columns`, which also sets the lefts.
// `Open_Query` starts the query or data table, and `fill_query_flds` gathers the current row, the
// row data and the page items. The lists hold plain pointers, while `F_Owned_Columns` keeps alive
// the columns handed over by `Own_Column`. Several methods act differently while the report is
// being designed.
o_rep_table_abs::o_rep_table_abs(O_Rep_Control* parent)
    : O_BLOCK(parent),
      F_Font(std::make_unique<t_font>()),
      F_Header_Font(std::make_unique<t_font>()),
      F_Footer_Font(std::make_unique<t_font>()),
      F_Row_Data_AsFlds(std::make_unique<O_Flds>()) {
  Cap_Text.Assign(Utf8_To_Cp1256("ذيل الجدول"), "Table Footer Area");
  // Passing the table's own font is fine, because the setter works on a copy; the call is there to
  // force the face and size.
  SetHeader_Font(*F_Header_Font);
  SetFooter_Font(*F_Footer_Font);
  SetWidth(500);
  SetHeight(500);
}

o_rep_table_abs::~o_rep_table_abs() {
  // Owned columns go first; the rest are their owners'.
  for (auto& column : F_Owned_Columns) column->SetParent(nullptr);
  F_Owned_Columns.clear();
}

o_rep_table_data_list::o_rep_table_data_list(O_Rep_Control* parent) : o_rep_table_abs(parent) {
  SetWidth(500);
  SetHeight(500);
}

// ---- Fonts and heights ----------------------------------------------------------

void o_rep_table_abs::SetFont(const t_font& font) { *F_Font = font; }

void o_rep_table_abs::SetHeader_Font(const t_font& font) {
  // Face, size and bold are forced, so a caller's choice of these is lost; the rest of the given
  // font, italic included, is kept.
  t_font forced = font;
  forced.Setname("MS Sans Serif");
  forced.setPointSize(10);
  forced.setBold(true);
  *F_Header_Font = forced;
}

void o_rep_table_abs::SetFooter_Font(const t_font& font) {
  // Works as `SetHeader_Font` does, but with a smaller size and with italic cleared as well.
  t_font forced = font;
  forced.Setname("MS Sans Serif");
  forced.setPointSize(8);
  forced.setBold(false);
  forced.setItalic(false);
  *F_Footer_Font = forced;
}

int o_rep_table_abs::Header_Height() const {
  const O_CustomReport* report = Report();
  if (report && report->Host()) {
    // A height set at the host wins over the table's own, also while designing. Zero or less means
    // not configured.
    const int configured = report->Host()->COL_HEAD_HEIGHT();
    if (configured > 0) return configured;
  }
  return F_Header_Height;
}

int o_rep_table_abs::Row_Height() const {
  const O_CustomReport* report = Report();
  // Unlike the header height, the host's setting is ignored while designing: with 25 at the host
  // and 18 on the table, a running report uses 25 and the designer 18.
  if (report && report->Host() && !report->Designing) {
    const int configured = report->Host()->ROW_HEIGHT();
    if (configured > 0) return configured;
  }
  return F_Row_Height;
}

T_Language o_rep_table_abs::Language() const {
  // `Arab` and `English` stand for the first and second language, whichever those are; another
  // mode leaves the choice to the band.
  if (Language_Mode == Arab) return Get_First_Language();
  if (Language_Mode == English) return Get_Second_Language();
  return O_BLOCK::Language();
}

// ---- Columns ------------------------------------------------------------------------

O_Rep_Column* o_rep_table_abs::Column(const std::string& Col_Id) const {
  // Both sides are normalised, so letter case and outer blanks do not matter. The first column
  // with the id wins.
  const std::string id = Trim_Upper(Col_Id);
  for (O_Rep_Column* column : F_Columns)
    if (Trim_Upper(column->Id()) == id) return column;
  return nullptr;
}

O_Value* o_rep_table_abs::Get_Col_Value(T_Language L, const std::string& Col_Id) const {
  O_Rep_Column* column = Column(Col_Id);
  // Points into the column itself, so it must not be used after the column is gone. Null means
  // that no column has the id.
  return column ? &column->Get_Current_Value(L) : nullptr;
}

void o_rep_table_abs::Add_Column(O_Rep_Column* Col) {
  if (!Col) return;
  Col->SetParent(this);
  // Adding the same column again does not list it twice, but the steps below are repeated for it.
  if (std::find(F_Columns.begin(), F_Columns.end(), Col) == F_Columns.end()) F_Columns.push_back(Col);
  Col->Init_Org_Data();
  Col->SetHeader_Font(*F_Header_Font);
  // The line count only grows here; `Loaded` is what starts it again from 1.
  if (Col->IS_Visible() == kLogicTrue) F_Max_Lines = std::max(F_Max_Lines, Col->Line_No);
  Col->Load_From_Dict();
  // Done last, when the column's line and dictionary settings are in place, because the lefts are
  // computed from order and width.
  Sort_Columns();
  adjust_rep_width();
}

void o_rep_table_abs::Own_Column(std::unique_ptr<O_Rep_Column> Col) {
  if (!Col) return;
  // The plain pointer is taken before the move, which leaves `Col` empty.
  O_Rep_Column* column = Col.get();
  F_Owned_Columns.push_back(std::move(Col));
  Add_Column(column);
}

void o_rep_table_abs::remove_Column(O_Rep_Column* Col) {
  // The list entry goes first, while the pointer is still valid. Erasing an owned column below
  // destroys it, so `Col` must not be used afterwards by the caller either.
  F_Columns.erase(std::remove(F_Columns.begin(), F_Columns.end(), Col), F_Columns.end());
  const auto owned = std::find_if(F_Owned_Columns.begin(), F_Owned_Columns.end(),
                                  [Col](const std::unique_ptr<O_Rep_Column>& c) { return c.get() == Col; });
  if (owned != F_Owned_Columns.end()) {
    F_Owned_Columns.erase(owned);
  } else if (Col && Col->Parent() == this) {
    // A column owned elsewhere is only detached, and only if this table is still its parent.
    Col->SetParent(nullptr);
  }
}

void o_rep_table_abs::remove_Column_by_index(int index) {
  if (index >= 0 && index < Column_Count()) remove_Column(F_Columns[static_cast<std::size_t>(index)]);
}

// ---- Loading and layout ---------------------------------------------------------------

void o_rep_table_abs::Loaded() {
  Org_Hor_Lines = F_Hor_Lines;
  Org_Ver_Lines = F_Ver_Lines;
  // The list is rebuilt from the children, so calling this again does not double the columns.
  F_Columns.clear();
  F_Max_Lines = 1;
  for (O_Rep_Control* child : Children())
    if (auto* column = dynamic_cast<O_Rep_Column*>(child)) {
      column->SetHeader_Font(*F_Header_Font);
      if (column->IS_Visible() == kLogicTrue) F_Max_Lines = std::max(F_Max_Lines, column->Line_No);
      F_Columns.push_back(column);
    }
  // Labels must be collected before the sort, since sorting goes on to place them over their
  // columns.
  Fill_Header_Labels();
  Sort_Columns();
}

void o_rep_table_abs::Fill_Header_Labels() {
  F_Header_Labels.clear();
  for (O_Rep_Control* child : Children())
    if (auto* label = dynamic_cast<O_Rep_Label_Item*>(child)) F_Header_Labels.push_back(label);
}

// By line, then by order; columns that tie keep their places.
void o_rep_table_abs::Sort_Columns() {
  std::stable_sort(F_Columns.begin(), F_Columns.end(), [](const O_Rep_Column* a, const O_Rep_Column* b) {
    return a->Line_No != b->Line_No ? a->Line_No < b->Line_No : a->order < b->order;
  });
  Calc_Columns_left();
}

void o_rep_table_abs::Calc_Columns_left() {
  const O_CustomReport* report = Report();
  // While designing, the columns stay where they were put.
  if (report && report->Designing) return;
  // With vertical lines on, one unit is kept free for the line at the left edge.
  const int start = Left_Margin() + Actual_Left() + (F_Ver_Lines == kLogicTrue ? 1 : 0);
  int x = start;
  int line = 1;
  for (std::size_t i = 0; i < F_Columns.size(); ++i) {
    O_Rep_Column* column = F_Columns[i];
    if (column->IS_Hidden() == kLogicTrue) continue;
    // The first column of a further line goes back to the table's left edge. Hidden columns were
    // skipped above, so they take no room.
    if (column->Line_No > line) {
      x = start;
      line = column->Line_No;
    }
    // The report's margin is added to the stored left and not to `x`, which keeps the running
    // position free of it.
    column->SetLeft(x + Report_Left_Margin());
    x += column->Width();
    if (i + 1 < F_Columns.size()) x += Column_Gap();
  }
  Calculate_Ratio_Of_Columns();

  // Header labels over their columns, or in a row of their own.
  x = start;
  for (std::size_t i = 0; i < F_Header_Labels.size(); ++i) {
    O_Rep_Label_Item* label = F_Header_Labels[i];
    if (label->IS_Hidden() == kLogicTrue) continue;
    const std::string id = Trim_Upper(label->Id());
    O_Rep_Column* first = nullptr;
    O_Rep_Column* last = nullptr;
    for (O_Rep_Column* column : F_Columns) {
      // A column names its label through `Parent_Title_Item`. A label with a blank id matches no
      // column, or it would claim those that name none.
      if (Trim_Upper(column->Parent_Title_Item) != id || id.empty()) continue;
      if (!first) first = column;
      if (column->IS_Hidden() == kLogicFalse) last = column;
    }
    // A label that no column names is laid out in sequence from the table's left edge, with the
    // column gap between.
    if (!first) {
      label->SetLeft(Report_Left_Margin() + x);
      x += label->Width();
      if (i + 1 < F_Header_Labels.size()) x += Column_Gap();
    } else {
      label->SetLeft(first->Left());
      // The label reaches to the right edge of its last column that is not hidden: from 50 to a
      // column at 150 with width 40 makes 140. If they are all hidden the width is 0.
      label->SetWidth(last ? last->Left() + last->Width() - first->Left() : 0);
    }
  }
  // Sub-columns take the left of the column they sit under.
  for (O_Rep_Column* column : F_Columns)
    if (!Trim_Text(column->Parent_Title_Item).empty())
      if (O_Rep_Column* over = Column(column->Parent_Title_Item); over && over != column) column->SetLeft(over->Left());
}

int o_rep_table_abs::Table_Width() const {
  // A fixed width overrides the sum, even when the table has no columns.
  if (F_Fixed_Width > 0) return F_Fixed_Width;
  if (F_Columns.empty()) return 0;
  const int gap = Col_Separator() + (F_Ver_Lines == kLogicTrue ? 1 : 0);
  int width = 0;
  for (const O_Rep_Column* column : F_Columns)
    if (column->Line_No == 1 && column->IS_Visible() == kLogicTrue) width += column->Width() + gap;
  // The separator after the last column is taken off and the left edge line added. Columns of 60
  // and 40 with separator 2 and vertical lines: 63 + 43 + 1 - 2 = 105.
  return width + (F_Ver_Lines == kLogicTrue ? 1 : 0) - Col_Separator();
}

void o_rep_table_abs::set_Columns_Visual_Order() {
  int order = 0;
  // Counts from 0 and gives hidden columns -1, while the two lookups below count from 1. For A,
  // hidden B and C the numbers are 0, -1 and 1, yet `Get_Column_Visual_Order` of C is 2.
  for (O_Rep_Column* column : F_Columns) column->visual_Order = column->IS_Visible() == kLogicTrue ? order++ : -1;
}

int o_rep_table_abs::Get_Column_Visual_Order(const std::string& Data_Name) const {
  const std::string name = Upper_Text(Data_Name);
  int order = 0;
  for (const O_Rep_Column* column : F_Columns) {
    if (column->IS_Visible() != kLogicTrue) continue;
    ++order;
    if (Upper_Text(column->Name()) == name) return order;
  }
  return -1;
}

int o_rep_table_abs::Get_Equivalent_Visual_Column_Order(const O_Element& Element) const {
  const int left = Element.ARect().Left;
  int order = 0;
  for (const O_Rep_Column* column : F_Columns) {
    if (column->IS_Visible() != kLogicTrue) continue;
    ++order;
    // A left within 5 units of the column's, or inside its span with both ends counted, is a
    // match, and the first match wins. With columns at 10 (width 50) and 62, an element at 60
    // belongs to the first.
    if (std::abs(column->Left() - left) <= 5 || (left >= column->Left() && left <= column->Left() + column->Width()))
      return order;
  }
  return -1;
}

// ---- Page geometry ------------------------------------------------------------------------

int o_rep_table_abs::Table_Top() {
  O_CustomReport* report = Report();
  // A running report sets the table's limits for the page; the band's own bounds count only in the
  // designer or without a report.
  if (report && !report->Designing) return report->Table_Top();
  return Top();
}

int o_rep_table_abs::Table_Bottom() {
  O_CustomReport* report = Report();
  if (report && !report->Designing) return report->Table_Bottom();
  // The bottom is the last unit inside the table: top 100 with height 50 gives 149.
  return Top() + Height() - 1;
}

int o_rep_table_abs::Table_Data_Bottom() {
  const int bottom = Table_Bottom();
  // Rows must stop above the footer: bottom 149 with a footer space of 20 leaves 128.
  return Footer_Draw == kLogicTrue ? bottom - (Footer_Space() + 1) : bottom;
}

void o_rep_table_abs::Set_Current_Top(int top) {
  F_Current_Top = top;
  O_CustomReport* report = Report();
  // The report's position is kept in step, except while designing.
  if (report && !report->Designing) report->Current_Top = top;
}

T_Logic o_rep_table_abs::Check_Cancel_Rep() { return kLogicTrue; }

T_Logic Rows_Left(const O_Query* query, const O_Data_Table* data_table) {
  // A query takes precedence over a data table. One that is not active, as after a failed opening,
  // counts as having no rows.
  if (query) return query->Active() && !query->Eof() ? kLogicTrue : kLogicFalse;
  if (data_table) return data_table->Eof() == kLogicTrue ? kLogicFalse : kLogicTrue;
  return kLogicFalse;
}

// ---- The query ----------------------------------------------------------------------------

std::unique_ptr<O_Flds> o_rep_table_abs::Current_Query_Flds() const {
  if (Query) {
    auto flds = std::make_unique<O_Flds>();
    // With a source but no current row the result is an empty set; null is kept for a table that
    // has neither source.
    if (Query->Active() && !Query->Eof()) Query->Fill_Current_Flds(*flds);
    return flds;
  }
  if (Data_table) {
    auto flds = std::make_unique<O_Flds>();
    // The row number is checked before the read, since the current row may lie outside the table.
    if (Data_table->valid_row(Data_table->Current_Row()))
      Data_table->fill_Row_Flds(Data_table->Current_Row(), kLogicFalse, *flds);
    return flds;
  }
  return nullptr;
}

void o_rep_table_abs::Close_Query() {
  if (Query) Query->Close();
}

void o_rep_table_abs::DoAssign_Query_Flds() {
  if (!Query) return;
  O_Flds flds;
  // An assigned event replaces the host's fields altogether. With neither an event nor a host, the
  // query's fields are left as they are.
  if (On_open_Query_Flds) {
    On_open_Query_Flds(flds);
  } else {
    O_CustomReport* report = Report();
    if (!report || !report->Host()) return;
    report->Host()->Get_Query_Flds(Language(), flds);
  }
  Query->SetQuery_Flds(flds);
}

void o_rep_table_abs::Open_Query() {
  if (!Query) {
    // A data table needs no opening, only a return to its first row.
    if (Data_table) Data_table->First();
    return;
  }
  O_CustomReport* report = Report();
  O_Report_Host* host = report ? report->Host() : nullptr;
  // The host's extra conditions can be switched off for a table by `ignore_extra_where`. They, the
  // fields and the host's SQL must all reach the query before it is opened.
  if (host && ignore_extra_where != kLogicTrue) {
    Query->SetExtra_Where(host->F_Extra_Where());
    Query->SetExtra_Rep_Filter(host->F_Extra_Rep_Filter());
  }
  DoAssign_Query_Flds();
  if (host) host->Pass_Obj_SQL(*Query);
  const int status = Query->Open_Query(session_id());
  // A failed opening is noted on the report under the table's name and does not stop the run; the
  // active test below then decides whether there is a row to go to.
  if (status != 0 && report) report->Add_Note(status, "table " + Name());
  if (Query->Active()) Query->First();
}

void o_rep_table_abs::fill_query_flds(O_Flds& flds) const {
  const O_CustomReport* report = Report();
  if (report && report->Designing) return;
  // The query row goes in first, then the row data, then the page items. A table without a source
  // gives null here and adds no row.
  if (std::unique_ptr<O_Flds> row = Current_Query_Flds()) flds.Add_Flds(*row);
  flds.Add_Flds(*F_Row_Data_AsFlds);
  if (report) report->assign_Page_Items2Flds(flds);
}

// ---- Columns' values and totals ------------------------------------------------------------

void o_rep_table_abs::Init_Columns() {
  F_Row_Data_AsFlds->clear_data();
  for (O_Rep_Column* column : F_Columns) {
    // The empty value carries the column's data type, so both languages start the row with a value
    // of the right type.
    const O_Value empty(column->Data_Type());
    column->Clear_Current_value();
    column->Init_Column_Value(Get_First_Language(), empty);
    column->Init_Column_Value(Get_Second_Language(), empty);
  }
}

void o_rep_table_abs::Init_Report_Totals() {
  // The totals go through the children and not `F_Columns`, so a column is reset even if it is not
  // in the list yet.
  for (O_Rep_Control* child : Children())
    if (auto* column = dynamic_cast<O_Rep_Column*>(child)) column->Init_Report_Total();
}

void o_rep_table_abs::Init_Groups_Totals() {
  for (O_Rep_Control* child : Children())
    if (auto* column = dynamic_cast<O_Rep_Column*>(child)) column->Init_Groups_Total();
}

void o_rep_table_abs::Init_Page_Totals() {
  for (O_Rep_Control* child : Children())
    if (auto* column = dynamic_cast<O_Rep_Column*>(child)) column->Init_Page_Total();
}

// ---- Colours ------------------------------------------------------------------------------------

void o_rep_table_abs::Set_Row_Color(int Row, T_Color Row_Color) { Set_Cell_Color(nullptr, Row, Row_Color); }

// The elements this table filed for the row on the report's current page.
void o_rep_table_abs::Set_Cell_Color(O_Rep_Column* Col, int Row, T_Color Row_Color) {
  const O_CustomReport* report = Report();
  // Only the page whose rows are on file can be recoloured; once the report has moved to another
  // page the call does nothing.
  if (!report || report->Designing || report->Current_Page != F_Rows_Page) return;
  const auto row = F_Page_Rows.find(Row);
  if (row == F_Page_Rows.end()) return;
  // A null `Col` takes in the whole row, which is how `Set_Row_Color` works. Invisible elements
  // are passed over.
  for (O_Element* element : row->second)
    if ((!Col || element->Parent_Item() == Col) && element->Is_Visible() == kLogicTrue) element->SetColor(Row_Color);
}

// ---- Columns from a data table -------------------------------------------------------------------

int Add_Sum_Columns_From_Data_Table(o_rep_table_abs& Table, const O_Data_Table& Data_Table, const std::string& Dict_Id) {
  const int count = Data_Table.Columns_Count();
  // The first three columns of the data table get no sum column; the rest get one each.
  for (int p = 3; p < count; ++p) {
    const O_Data_Column* data = Data_Table.Get_Column_Item(p);
    auto column = std::make_unique<O_Rep_Num_Column>(&Table);
    column->SetId(data->Id());
    column->SetFld_Name(data->Fld_Name());
    // Ids beginning with "SUM", in either letter case, are pushed to the right: at p = 3 such a
    // column gets 203, while a plain one at p = 4 gets 9.
    column->order = Upper_Text(data->Id()).rfind("SUM", 0) == 0 ? p + 200 : p + 5;
    column->Summed = column->Footer_Draw = column->Prn_Page_Sum = column->Prn_Rep_Sum = kLogicTrue;
    column->Format().SetDec(0);
    column->SetDict_Id(Dict_Id);
    column->SetWidth(60);
    column->Caption.Assign(data->Caption().AText(), data->Caption().LText());
    // Handed over after the settings are made, because adding the column loads its dictionary and
    // sorts and places it at once.
    Table.Own_Column(std::move(column));
  }
  // The number of columns added: 7 in the data table gives 4, and 3 or fewer give 0.
  return count > 3 ? count - 3 : 0;
}

}  // namespace vdo
