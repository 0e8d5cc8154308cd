// The columns of a report table: their values, totals, captions and the
// elements they give for each kind of row.
#include "reports/engine/model/rep_columns.h"

#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/code_format.h"
#include "core/field.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/param_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/table_info_entry.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "session/captions.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Turns the fields, events and expressions behind a table column into page elements, and adds its
// numbers to page, report and group totals on the way. For a data row, Generate_Element picks the
// element class, tries a lookup through the master column, else calls Fill_Col_Value, and styles
// the result last. Single-value columns redefine Fill_Col_Value, and that is where numbers are
// rounded and handed to Add2Total. The footer methods print those totals later, so data rows have
// to be generated before the footers that sum them. The remembered current values link columns as
// well: a lookup reads its master's current value, and accumulated columns build on their own.
Decimal To_Dec(long double value) {
  Decimal d;
  Num2Dec(value, d);
  return d;
}

// a + b, a kept when the sum leaves the range.
Decimal Add_Dec(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}

// Acts on memo values that hold a CR LF pair; a lone line feed does not trigger the replacement,
// and other values are not rewritten.
void Replace_Memo_CRLF(O_Value& value) {
  if (value.Data_Type() != IS_MEMO) return;
  const std::string text = value.Text();
  if (text.find("\r\n") != std::string::npos) value.SetText(Replace_CRLF_Space(text));
}

// A parameter field ("S_PARAM", or named so from its third character).
bool Is_Param_Field(const std::string& name) {
  const std::string upper = Upper_Text(name);
  // "a_s_param" matches, because its text from index 2 is "S_PARAM" once upper-cased. The length
  // test comes first because substr(2) throws on a name shorter than two characters.
  return upper == "S_PARAM" || (upper.size() > 2 && upper.substr(2) == "S_PARAM");
}

}  // namespace

// ---- Making and placing -----------------------------------------------------------

O_Rep_Column::O_Rep_Column(O_Rep_Control* parent) : O_Rep_Item(nullptr), F_Header_Font(std::make_unique<t_font>()) {
  Item_Type = itColumn;
  // Passes the new font to its own setter so that the forced header look applies from the start.
  SetHeader_Font(*F_Header_Font);
  // The base was built without a parent, so the column is attached here, after the table check. A
  // parent that is not a table makes the constructor throw.
  O_Rep_Column::SetParent(parent);
}

// Generated here, after fonts.h is included, because unique_ptr needs the complete t_font to
// delete it.
O_Rep_Column::~O_Rep_Column() = default;

// Null is accepted and leaves the column without a table. A wrong parent throws before the base is
// called, so the old parent stays in place.
void O_Rep_Column::SetParent(O_Rep_Control* parent) {
  if (parent && !dynamic_cast<o_rep_table_abs*>(parent))
    throw std::invalid_argument("Item Must Be Created On Report Table ");
  O_Rep_Item::SetParent(parent);
}

// Null when the column has no parent, so each caller has to test the result.
o_rep_table_abs* O_Rep_Column::Table() const { return dynamic_cast<o_rep_table_abs*>(Parent()); }

// Overrides name, size and weight and keeps the other attributes of the given font. Working on a
// copy lets the constructor pass in the column's own header font.
void O_Rep_Column::SetHeader_Font(const t_font& font) {
  t_font forced = font;
  forced.Setname("MS Sans Serif");
  forced.setPointSize(10);
  forced.setBold(true);
  *F_Header_Font = forced;
}

// Zero-based place among the visible columns, or -1 for a hidden column or one without a table.
// With A visible, B hidden and C visible, C gets 1.
int O_Rep_Column::Order_Visible() const {
  const o_rep_table_abs* table = Table();
  if (!table || IS_Visible() != kLogicTrue) return -1;
  int order = 0;
  for (int i = 0; i < table->Column_Count(); ++i) {
    const O_Rep_Column* column = table->Get_Column(i);
    if (column == this) return order;
    if (column->IS_Visible() == kLogicTrue) ++order;
  }
  return -1;
}

// Adds up the visible columns that stand before this one. With the table at 10, a separator of 2
// and vertical lines on, visible columns of 50 and 30 put this one at 10 + 53 + 33 = 96.
int O_Rep_Column::GetActual_Left() const {
  const o_rep_table_abs* table = Table();
  if (!table) return Left();
  int x = table->Actual_Left();
  // A vertical line takes one unit on top of the separator.
  const int gap = table->Col_Separator() + (table->Ver_Lines() == kLogicTrue ? 1 : 0);
  for (int i = 0; i < table->Column_Count(); ++i) {
    const O_Rep_Column* column = table->Get_Column(i);
    if (column == this) break;
    if (column->IS_Visible() == kLogicTrue) x += column->Width() + gap;
  }
  return x;
}

// Inside a table the table's language wins over the column's own.
T_Language O_Rep_Column::GetLanguage() const {
  const o_rep_table_abs* table = Table();
  return table ? table->Language() : O_Rep_Item::GetLanguage();
}

T_Rect O_Rep_Column::Get_Adjusted_Rect(const T_Rect& rect) const {
  // Takes only the vertical extent from the given rectangle. The right edge lies one past the
  // width: left 20 and width 50 give 71.
  return T_Rect{Left(), rect.Top, Left() + Width() + 1, rect.Bottom};
}

void O_Rep_Column::SetItem_Mode(T_Rep_Item_Mode mode) {
  // Read before the base call, since the width change below depends on the old mode as well as the
  // new one.
  const T_Rep_Item_Mode before = Item_Mode();
  O_Rep_Item::SetItem_Mode(mode);
  o_rep_table_abs* table = Table();
  if (!table) return;
  O_CustomReport* report = table->Report();
  // The report width changes at run time only, and only on a real switch between hidden and
  // visible, so setting the same mode twice does not count the width twice.
  if (report && !report->Designing && Width_Affect_Rep_Width == kLogicTrue) {
    const T_Rep_Item_Mode after = Item_Mode();
    // Showing a column of width 40 passes -40, which undoes the 40 subtracted when it was hidden.
    if (before == imHidden && after == imVisible) report->Subtract_Width(-Width());
    if (before == imVisible && after == imHidden) report->Subtract_Width(Width());
  }
  // Needed in design mode too, so it stands outside the width condition.
  table->Calculate_Ratio_Of_Columns();
}

void O_Rep_Column::Load_From_Dict() {
  O_Rep_Item::Load_From_Dict();
  Take_Dict_Caption();
  Set_Caption_Text();
}

// ---- Totals -------------------------------------------------------------------------

int O_Rep_Column::Decimals() const { return Format().Dec(); }

// Swaps in a new value for one level in both language lists and ignores a level out of range. The
// old value is released, so do not keep a pointer from Group_Value across this call.
void O_Rep_Column::Init_Group_Total(int Grp_No) {
  for (auto* list : {&F_Arabic_Group_Totals, &F_Latin_Group_Totals})
    if (Grp_No >= 0 && Grp_No < static_cast<int>(list->size())) (*list)[Grp_No] = O_Value::Create(Data_Type());
}

void O_Rep_Column::Init_Groups_Total() {
  for (int i = 0; i < Group_Count(); ++i) Init_Group_Total(i);
}

// Discards the running group totals and creates new ones. Set the data type first, because each
// value is created with the type the column has at this moment. A count of zero leaves no group
// levels to add to.
void O_Rep_Column::Set_Group_Count(int Count) {
  for (auto* list : {&F_Arabic_Group_Totals, &F_Latin_Group_Totals}) {
    list->clear();
    for (int i = 0; i < Count; ++i) list->push_back(O_Value::Create(Data_Type()));
  }
}

// The lists keep ownership of the returned value. A level out of range gives null, and any
// language other than LATIN reads the Arabic list.
O_Value* O_Rep_Column::Group_Value(T_Language L, int Group_No) const {
  const auto& list = L == LATIN ? F_Latin_Group_Totals : F_Arabic_Group_Totals;
  if (Group_No < 0 || Group_No >= static_cast<int>(list.size())) return nullptr;
  return list[Group_No].get();
}

// Reads the stored total without firing the print events, unlike get_Group_Value_asnum; a missing
// level counts as 0.
long double O_Rep_Column::Group_Value_asnum(T_Language L, int Group_No) const {
  const O_Value* value = Group_Value(L, Group_No);
  return value ? value->AsNum() : 0;
}

std::string O_Rep_Column::Group_Value_astext(T_Language L, int Group_No) const {
  const O_Value* value = Group_Value(L, Group_No);
  return value ? value->AsText() : std::string();
}

// Handlers receive the stored total itself, so what they change stays in it, and each further call
// fires the event again. The column's own event takes precedence, and then the plain one is not
// called.
O_Value* O_Rep_Column::Get_Group_Value(T_Language L, int Group_Level) {
  O_Value* value = Group_Value(L, Group_Level);
  if (!value) return nullptr;
  if (OnPrint_col_Group_Footer)
    OnPrint_col_Group_Footer(*this, L, *value, Group_Level);
  else if (OnPrint_Group_Footer)
    OnPrint_Group_Footer(L, *value, Group_Level);
  return value;
}

long double O_Rep_Column::get_Group_Value_asnum(T_Language L, int Group_Level) {
  const O_Value* value = Get_Group_Value(L, Group_Level);
  return value ? value->AsNum() : 0;
}

std::string O_Rep_Column::get_Group_Value_astext(T_Language L, int Group_Level) {
  const O_Value* value = Get_Group_Value(L, Group_Level);
  return value ? value->AsText() : std::string();
}

void O_Rep_Column::Add2Total(long double Num) {
  const o_rep_table_abs* table = Table();
  // Both the row and the column can keep a number out of the totals; without a table only the
  // column's Summed flag counts.
  if ((table && table->row_add2total == kLogicFalse) || Summed != kLogicTrue) return;
  const int dec = Decimals();
  // Rounding before adding makes a total agree with the rounded figures. With two decimals, three
  // times 1.004 gives 3.00, while the raw sum 3.012 would round to 3.01.
  const Decimal n = Dec_Round(To_Dec(Num), dec);
  F_Rep_Total = Add_Dec(Dec_Round(F_Rep_Total, dec), n);
  F_Page_Total = Add_Dec(Dec_Round(F_Page_Total, dec), n);
  // Each group level in both lists gets the amount at once, so resetting an inner level with
  // Init_Group_Total leaves the outer levels running.
  for (auto* list : {&F_Arabic_Group_Totals, &F_Latin_Group_Totals})
    for (auto& value : *list) {
      const Decimal total = Add_Dec(Dec_Round(To_Dec(value->AsNum()), dec), n);
      value->SetAsNum(Dec2Num(total));
    }
}

long double O_Rep_Column::sum_groups_total() const {
  Decimal sum;
  // Reads one list only: Add2Total puts the same amounts into both, and taking both would count
  // them twice.
  for (const auto& value : F_Latin_Group_Totals) sum = Add_Dec(sum, To_Dec(value->AsNum()));
  return Dec2Num(sum);
}

// Summed lets Add2Total collect numbers, while the other four flags decide where the totals are
// printed; switching them together keeps the two sides in step.
void O_Rep_Column::make_column_summed() {
  Summed = Footer_Draw = Group_Footer_Draw = Prn_Page_Sum = Prn_Rep_Sum = kLogicTrue;
}

void O_Rep_Column::make_column_not_summed() {
  Summed = Footer_Draw = Group_Footer_Draw = Prn_Page_Sum = Prn_Rep_Sum = kLogicFalse;
}

// ---- Captions -------------------------------------------------------------------------

O_Text& O_Rep_Column::Get_Header_Caption() {
  // A dictionary entry with forced text ends the search here, so neither the event nor the caption
  // text is consulted.
  if (const O_Dict* dict = Dict(); dict && dict->Force_Text == kLogicTrue) {
    Caption.Assign(dict->Caption().AText(), dict->Caption().LText());
    return Caption;
  }
  // The event writes into the stored Caption, so its change outlasts this call, and
  // Set_Caption_Text then works on the result.
  if (HeadCaption_Event) HeadCaption_Event(Caption);
  Set_Caption_Text();
  return Caption;
}

// The event runs first, so a text found through Footer_Caption_ID can still replace what it set.
// The returned reference is the stored caption, not a copy.
O_Text& O_Rep_Column::Get_Footer_Caption() {
  if (FootCaption_Event) FootCaption_Event(F_Footer_Caption);
  Set_Footer_Caption_Text();
  return F_Footer_Caption;
}

void O_Rep_Column::Set_Footer_Caption_Text() {
  // Without an id, or with caption texts switched off for the session, the caption stays as it is.
  if (Footer_Caption_ID.empty() || GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  F_Footer_Caption.Assign(Get_Caption_AText(Footer_Caption_ID, F_Footer_Caption.AText()),
                          Get_Caption_LText(Footer_Caption_ID, F_Footer_Caption.LText()));
}

// ---- Master column and group footers ------------------------------------------------------

O_Rep_Column* O_Rep_Column::Master_Column() const {
  const o_rep_table_abs* table = Table();
  // A blank id means that there is no master.
  if (!table || Trim_Text(Master_Column_Id).empty()) return nullptr;
  O_Rep_Column* master = table->Column(Master_Column_Id);
  // A column naming itself is treated as having no master, so it does not look up a record by its
  // own value.
  return master == this ? nullptr : master;
}

// The event can veto a footer that the flag allows but cannot turn on one that the flag forbids,
// because it is not asked then. It runs on each call, so several calls for one footer ask it
// several times.
T_Logic O_Rep_Column::Is_Group_Footer_Draw(int Grp_Level) {
  T_Logic result = Group_Footer_Draw;
  if (result != kLogicFalse && Print_Group) Print_Group(result, Grp_Level);
  return result;
}

T_Logic O_Rep_Column::Print_Group_Line(int Grp_Level) {
  // The line is drawn unless the event says otherwise.
  T_Logic print_line = kLogicTrue;
  if (OnPrint_Group_Footer_Line) OnPrint_Group_Footer_Line(print_line, Grp_Level);
  return print_line;
}

// Null means no line; both the line event and the group footer check have to agree before one is
// made.
std::unique_ptr<O_Element> O_Rep_Column::Generate_Group_Footer_Line(int L, int T, int W, int Grp_Level) {
  if (Print_Group_Line(Grp_Level) == kLogicFalse || Is_Group_Footer_Draw(Grp_Level) == kLogicFalse) return nullptr;
  std::unique_ptr<O_Element> line = O_Line_Element::Create_Horizontal(L, T, W);
  line->SetParent_Item(this);
  return line;
}

std::unique_ptr<O_Element> O_Rep_Column::Generate_Group_Footer_Line_Element(int L, int T, int W, int Grp_Level) {
  return Generate_Group_Footer_Line(L, T, W, Grp_Level);
}

// ---- Current values ---------------------------------------------------------------------------

void O_Rep_Column::Init_Column_Value(T_Language L, const O_Value& Value) {
  // A single value goes to both sides so that a reader gets the same result in either language.
  if (Single_Value == kLogicTrue) {
    Current_Arabic_Value().Assign(&Value);
    Current_Latin_Value().Assign(&Value);
  } else {
    (L == Get_First_Language() ? Current_Arabic_Value() : Current_Latin_Value()).Assign(&Value);
  }
}

// ---- Data elements ---------------------------------------------------------------------------------

void O_Rep_Column::Apply_Element_Style(O_Element& Element) {
  Element.SetSingle_Value(Single_Value);
  // Marks the element as column data, so methods that build other kinds of row have to set their
  // own part after calling this.
  Element.SetElement_Parent(epColumnData);
  Element.SetColor(Color);
  Element.SetFont(Font());
  Element.SetBorder(Border);
  Element.SetAlignment(Alignment());
  Element.SetParent_Item(this);
}

void O_Rep_Column::Copy_Element_Attributes(O_Element& Element) {
  Element.SetClear_On_Empty(Clear_On_Empty);
  Element.SetLine_No(Line_No);
  Element.SetData_Type(Data_Type());
  // The value types are set before filling, so an element that receives no value still has the
  // column's type.
  Element.Arabic_Value().SetData_Type(Data_Type());
  if (Single_Value == kLogicFalse) Element.Latin_Value().SetData_Type(Data_Type());
  Element.SetSingle_Value(Single_Value);
  Element.SetDict_Id(Dict_Id());
  Element.Setform_param(form_param());
  // These are the defaults for dates; O_Rep_Date_Column sets its own type and format over them
  // afterwards.
  if (Data_Type() == IS_DATE) {
    Element.SetDate_Type(Main_Data().Date_Type);
    Element.SetDate_Format(DD_MM_YY);
  }
  // Data_Type() alone does not prove the element's class, so the cast decides whether size and
  // decimals can be set.
  if (auto* number = dynamic_cast<O_Num_Element*>(&Element)) {
    number->SetSize(Format().GetLength());
    number->SetDec(Decimals());
  }
}

// Reads the record that the master column points to, and returns false when there is no master,
// table info, key or matching record. The master's element has to be filled earlier in the same
// row, because its current value serves as the key.
bool O_Rep_Column::Lookup_Record(O_Flds& record) {
  O_Rep_Column* master = Master_Column();
  if (!master || !master->Master_table_Info) return false;
  std::unique_ptr<O_Flds> keys = master->Master_table_Info->Get_Key_Flds();
  if (!keys || keys->count() == 0) return false;
  // The master's value goes into the last key field; the fields before it stay as Get_Key_Flds
  // delivered them.
  O_Fld* last = keys->Get(keys->count() - 1);
  if (!last || !last->Value()) return false;
  last->Value()->Assign(&master->Get_Current_Value(GetLanguage()));
  // The key is bound by the record read, never written into the text.
  return Get_Table_Info_Rec(session_id(), master->Master_table_Info, keys.get(), &record, "") == 0;
}

// The current value is remembered after the event, so it includes the handler's change, and before
// memo line breaks are replaced, so it keeps them while the element's text does not.
void O_Rep_Column::Fill_Col_Value(const O_Value* Forced_Value, T_Language L, O_Value& Value, int Row_No) {
  Fill_Item_Value(Forced_Value, L, Value);
  Do_Col_Value_Event(L, Value, Row_No);
  (L == LATIN ? Current_Latin_Value() : Current_Arabic_Value()).Assign(&Value);
  Replace_Memo_CRLF(Value);
}

void O_Rep_Column::Do_Col_Value_Event(T_Language L, O_Value& Value, int Row_No) {
  // The choice follows the first language of the column, not LATIN itself, so the Arabic event
  // serves whichever language comes first.
  const T_Rep_Col_Value_Event& event = L == Get_First_Language() ? Col_Value_Arabic_Event : Col_Value_Latin_Event;
  if (event) event(*this, Row_No, Value);
}

std::unique_ptr<O_Element> O_Rep_Column::Generate_Element(const O_Value* AForced_Value, const O_Value* LForced_Value,
                                                          int Row_No, int L, int T, int W, int H) {
  std::unique_ptr<O_Element> element;
  // O_Rep_Num_Column casts the result to O_Num_Element without a check, so numbers have to keep
  // getting that class.
  if (Data_Type() == IS_NUMBER)
    element = std::make_unique<O_Num_Element>(L, T, W, H);
  else if (Data_Type() == IS_DATE)
    element = std::make_unique<O_Date_Element>(L, T, W, H);
  else
    element = std::make_unique<O_Element>(L, T, W, H);
  Copy_Element_Attributes(*element);
  const T_Language first = Get_First_Language(), second = Get_Second_Language();
  O_Flds record;
  if (Lookup_Record(record)) {
    const O_Fld* a = record.Fld_Is_Exist(Fld_Name_Arab);
    // A forced value wins over the looked-up field, and a missing field falls back to the usual
    // filling. A value taken straight from the record does not pass through Fill_Col_Value, so it
    // fires no column event and adds nothing to the totals.
    if (a && a->Value() && !AForced_Value)
      element->Arabic_Value().Assign(a->Value());
    else
      Fill_Col_Value(AForced_Value, first, element->Arabic_Value(), Row_No);
    if (Single_Value == kLogicFalse) {
      const O_Fld* l = record.Fld_Is_Exist(Fld_Name_Latin);
      if (l && l->Value() && !LForced_Value)
        element->Latin_Value().Assign(l->Value());
      else
        Fill_Col_Value(LForced_Value, second, element->Latin_Value(), Row_No);
    }
  } else {
    Fill_Col_Value(AForced_Value, first, element->Arabic_Value(), Row_No);
    // Single-value columns skip the second side, so Fill_Col_Value runs once for the element and
    // its number is added to the totals once.
    if (Single_Value == kLogicFalse) Fill_Col_Value(LForced_Value, second, element->Latin_Value(), Row_No);
  }
  element->SetRow_No(Row_No);
  Apply_Element_Style(*element);
  return element;
}

// Uses the table's current row number, or 0 without a table, and forces no values.
std::unique_ptr<O_Element> O_Rep_Column::Generate_Element(int L, int T, int W, int H) {
  const o_rep_table_abs* table = Table();
  return Generate_Element(nullptr, nullptr, table ? table->Row_No : 0, L, T, W, H);
}

void O_Rep_Column::DoAfter_Print_Data(int Row_No) {
  if (After_Print_data) After_Print_data(*this, Row_No);
}

// ---- Other rows -----------------------------------------------------------------------------------------

std::unique_ptr<O_Element> O_Rep_Column::Generate_Empty_Element(int, int T, int, int) {
  // Only the top comes from the caller; left and width are worked out from the column itself, and
  // the height is 0.
  auto element = std::make_unique<O_Element>(GetActual_Left(), T, Width(), 0);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetLine_No(Line_No);
  Apply_Element_Style(*element);
  // The table's font, whatever the style gave.
  if (const o_rep_table_abs* table = Table()) element->SetFont(table->Font());
  return element;
}

namespace {

// An empty stand-in of a header or footer cell.
std::unique_ptr<O_Element> Empty_Cell(O_Rep_Column& column, int T, T_Element_Parent part) {
  // The zeros are placeholders, since Generate_Empty_Element ignores everything but T. The part is
  // set afterwards because the shared style marks the element as column data.
  std::unique_ptr<O_Element> element = column.Generate_Empty_Element(0, T, 0, 0);
  element->SetElement_Parent(part);
  return element;
}

}  // namespace

std::unique_ptr<O_Element> O_Rep_Column::Generate_Title_Element(int L, int T, int W, int H) {
  const o_rep_table_abs* table = Table();
  // When the table does draw a header, a column without one still yields an empty cell, so its
  // place in the row is kept. Null is returned only if the table's header is off as well.
  if (Header_Draw == kLogicFalse) {
    if (table && table->Header_Draw != kLogicTrue) return nullptr;
    return Empty_Cell(*this, T, epColumnHeader);
  }
  auto element = std::make_unique<O_Text_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetColor(Color);
  element->SetBorder(Border);
  // A title carries a text for each language, even in a single-value column.
  element->SetSingle_Value(kLogicFalse);
  element->SetFont(table ? table->Header_Font() : Header_Font());
  element->SetAlignment(Header_Alignment());
  // Caption is taken as it stands, so a change made by HeadCaption_Event shows only if
  // Get_Header_Caption ran before this.
  element->Arabic_Value().SetAsText(Caption.AText());
  element->Latin_Value().SetAsText(Caption.LText());
  element->SetParent_Item(this);
  element->SetElement_Parent(epColumnHeader);
  return element;
}

// Shared by the page and report footers, which differ in the total they pass in. The total is
// shown only for a summed number column; any other column shows its footer caption.
std::unique_ptr<O_Element> O_Rep_Column::Footer_Cell(int L, int T, int W, int H, Decimal total) {
  const o_rep_table_abs* table = Table();
  auto element = std::make_unique<O_Element>(L, T, W, H);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetLine_No(Line_No);
  element->SetColor(Color);
  element->SetBorder(Border);
  element->SetSingle_Value(kLogicFalse);
  if (table) element->SetFont(table->Font());
  element->SetAlignment(Footer_Alignment());
  if (Summed == kLogicTrue && Data_Type() == IS_NUMBER) {
    const long double value = Dec2Num(Dec_Round(total, Decimals()));
    element->Arabic_Value().SetAsNum(value);
    element->Latin_Value().SetAsNum(value);
  } else {
    const O_Text& caption = Get_Footer_Caption();
    element->Arabic_Value().SetAsText(caption.AText());
    element->Latin_Value().SetAsText(caption.LText());
  }
  element->SetParent_Item(this);
  element->SetElement_Parent(epColumnFooter);
  return element;
}

std::unique_ptr<O_Element> O_Rep_Column::Generate_Footer_Element(int L, int T, int W, int H) {
  const o_rep_table_abs* table = Table();
  // Follows the same rule as the title: null if the table draws no footer either, otherwise an
  // empty cell that holds the place.
  if (Footer_Draw == kLogicFalse) {
    if (table && table->Footer_Draw != kLogicTrue) return nullptr;
    return Empty_Cell(*this, T, epColumnFooter);
  }
  return Footer_Cell(L, T, W, H, F_Page_Total);
}

std::unique_ptr<O_Element> O_Rep_Column::Generate_Report_Footer_Element(int L, int T, int W, int H) {
  const o_rep_table_abs* table = Table();
  if (table && table->Rep_Footer_Draw == kLogicFalse) return Empty_Cell(*this, T, epColumnFooter);
  std::unique_ptr<O_Element> element = Footer_Cell(L, T, W, H, F_Rep_Total);
  // The events run on the finished cell, so they can replace the total or caption already put
  // there.
  if (Rep_Footer_Arabic_Data_Event) Rep_Footer_Arabic_Data_Event(element->Arabic_Value());
  if (Rep_Footer_Latin_Data_Event) Rep_Footer_Latin_Data_Event(element->Latin_Value());
  return element;
}

std::unique_ptr<O_Element> O_Rep_Column::Generate_Group_Footer_Element(int L, int T, int W, int H, int row_no,
                                                                       int Grp_Level) {
  if (Is_Group_Footer_Draw(Grp_Level) == kLogicFalse) return Empty_Cell(*this, T, epGroupFooter);
  // Both totals are fetched up front, so the print event fires for both languages even when a
  // single-value column shows just the first.
  O_Value* a = Get_Group_Value(Get_First_Language(), Grp_Level);
  O_Value* b = Get_Group_Value(Get_Second_Language(), Grp_Level);
  std::unique_ptr<O_Element> element;
  // O_Rep_Num_Column casts this element to O_Num_Element, so the number case must keep that class.
  if (Data_Type() == IS_NUMBER)
    element = std::make_unique<O_Num_Element>(L, T, W, H);
  else
    element = std::make_unique<O_Text_Element>(L, T, W, H);
  element->SetLine_No(Line_No);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetColor(Color);
  element->SetRow_No(row_no);
  element->SetBorder(Border);
  if (const o_rep_table_abs* table = Table()) element->SetFont(table->Font());
  element->SetAlignment(Footer_Alignment());
  element->SetSingle_Value(Single_Value);
  // Typed before the assignment, so a level without a total still gives a value of the column's
  // type.
  element->Arabic_Value().SetData_Type(Data_Type());
  if (a) element->Arabic_Value().Assign(a);
  if (Single_Value == kLogicFalse) {
    element->Latin_Value().SetData_Type(Data_Type());
    if (b) element->Latin_Value().Assign(b);
  }
  element->SetParent_Item(this);
  element->SetElement_Parent(epGroupFooter);
  return element;
}

// ---- Text and single-value columns ------------------------------------------------------------------

O_Rep_Text_Column::O_Rep_Text_Column(O_Rep_Control* parent) : O_Value_Column(parent) { Single_Value = kLogicFalse; }

O_Rep_Single_Value_Column::O_Rep_Single_Value_Column(O_Rep_Control* parent) : O_Value_Column(parent) {
  // Makes Generate_Element fill one side only, which this class relies on to count each number
  // once.
  Single_Value = kLogicTrue;
}

void O_Rep_Single_Value_Column::Fill_Col_Value(const O_Value* Forced_Value, T_Language L, O_Value& Value,
                                               int Row_No) {
  Value.SetData_Type(Data_Type());
  if (Forced_Value) {
    Value.Assign(Forced_Value);
    // Set again because the forced value may have brought its own type along.
    Value.SetData_Type(Data_Type());
  } else if (!Trim_Text(Fld_Name_Arab).empty()) {
    if (std::unique_ptr<O_Fld> fld = Band_Field(Fld_Name_Arab)) {
      const std::string sub = Trim_Text(F_actual_Fld_Name_Arab);
      // A parameter field holds several named values in one text. When a sub-name is given, that
      // one parameter is taken instead of the whole field.
      if (Is_Param_Field(fld->Name()) && !sub.empty()) {
        o_param_list params;
        const std::string text = fld->AsText();
        // Text with line breaks and text on a single line are loaded through different calls.
        if (text.find_first_of("\r\n") != std::string::npos)
          params.set_Text(text);
        else
          params.text2param(text);
        Value.SetAsText(params.get_param_text(sub));
      } else if (fld->Value()) {
        Value.Assign(fld->Value());
      }
    }
    // Runs even when no field was found, so an event alone can supply the value, but not when a
    // value was forced.
    Do_Col_Value_Event(L, Value, Row_No);
  }
  // Comes after the field and event, so the expression has the last word on the raw value, even on
  // a forced one.
  if (Calculated == kLogicTrue)
    if (o_rep_table_abs* table = Table()) table->Get_Col_exp_Value(*this, Value);
  if (Data_Type() == IS_NUMBER) {
    const int dec = Decimals();
    const Decimal value = Dec_Round(To_Dec(Value.AsNum()), dec);
    Value.SetAsNum(Dec2Num(value));
    // Adds the row's own amount, before it is turned into a running sum. Filling the same row
    // twice would add it twice.
    Add2Total(Dec2Num(value));
    // Shows a running sum: rows of 10 and 5 print 10 and 15, while the totals receive 10 and 5.
    // The sum lives in the current values, so resetting those restarts it.
    if (Accumlated == kLogicTrue) {
      for (O_Value* current : {&Current_Arabic_Value(), &Current_Latin_Value()}) {
        const Decimal running = Add_Dec(Dec_Round(To_Dec(current->AsNum()), dec), value);
        current->SetData_Type(IS_NUMBER);
        current->SetAsNum(Dec2Num(running));
      }
      Value.SetAsNum(Current_Arabic_Value().AsNum());
    }
  }
  // Done before the value is remembered, so here the current value has its memo line breaks
  // replaced too, unlike in O_Rep_Column.
  Replace_Memo_CRLF(Value);
  (L == LATIN ? Current_Latin_Value() : Current_Arabic_Value()).Assign(&Value);
}

void O_Rep_Single_Value_Column::Do_Col_Value_Event(T_Language L, O_Value& Value, int Row_No) {
  // This event replaces the ones chosen by language and gets no row number.
  if (Get_Data_Arab_Event) {
    Get_Data_Arab_Event(Value);
    return;
  }
  O_Rep_Column::Do_Col_Value_Event(L, Value, Row_No);
}

O_Rep_ID_Column::O_Rep_ID_Column(O_Rep_Control* parent) : O_Rep_Single_Value_Column(parent) {
  SetData_Type(IS_TEXT);
}

O_Rep_Logic_Column::O_Rep_Logic_Column(O_Rep_Control* parent) : O_Rep_Single_Value_Column(parent) {
  SetData_Type(IS_LOGIC);
}

// ---- Dates ---------------------------------------------------------------------------------------------

O_Rep_Date_Column::O_Rep_Date_Column(O_Rep_Control* parent) : O_Rep_Single_Value_Column(parent) {
  SetData_Type(IS_DATE);
  SetDate_Type_Original(kLogicTrue);
}

void O_Rep_Date_Column::SetDate_Type_Original(T_Logic value) {
  F_Date_Type_Original = value;
  // Copies the date type at this moment; later changes in Main_Data are not followed. Switching
  // the flag off leaves Date_Type as it was.
  if (value == kLogicTrue) Date_Type = Main_Data().Date_Type;
}

std::unique_ptr<O_Element> O_Rep_Date_Column::Generate_Element(const O_Value* AForced_Value,
                                                               const O_Value* LForced_Value, int Row_No, int L,
                                                               int T, int W, int H) {
  std::unique_ptr<O_Element> element =
      O_Rep_Column::Generate_Element(AForced_Value, LForced_Value, Row_No, L, T, W, H);
  // Has to follow the base call, which sets the general date type and format first.
  element->SetDate_Type(Date_Type);
  element->SetDate_Format(Date_Format);
  return element;
}

// ---- Numbers ---------------------------------------------------------------------------------------------

O_Rep_Num_Column::O_Rep_Num_Column(O_Rep_Control* parent) : O_Rep_Single_Value_Column(parent) {
  SetData_Type(IS_NUMBER);
  SetAlignment(taRightJustify);
  SetPrintingFormat(nfDefined);
}

std::unique_ptr<O_Element> O_Rep_Num_Column::Generate_Element(const O_Value* AForced_Value,
                                                              const O_Value* LForced_Value, int Row_No, int L, int T,
                                                              int W, int H) {
  std::unique_ptr<O_Element> element =
      O_Rep_Column::Generate_Element(AForced_Value, LForced_Value, Row_No, L, T, W, H);
  // Valid as long as the data type stays IS_NUMBER, since that is what made the base create an
  // O_Num_Element.
  auto* number = static_cast<O_Num_Element*>(element.get());
  number->SetNegative_Format(Negative_Format);
  const long double value = number->Arabic_Value().AsNum();
  // Covers values that came from a lookup and so missed the rounding in Fill_Col_Value. A value
  // that reads as 0 is not written back.
  if (value != 0) number->Arabic_Value().SetAsNum(Dec2Num(Dec_Round(To_Dec(value), Decimals())));
  number->SetPrintingFormat(PrintingFormat());
  return element;
}

std::unique_ptr<O_Element> O_Rep_Num_Column::Number_Cell(int L, int T, int W, int H, Decimal total) {
  auto element = std::make_unique<O_Num_Element>(L, T, W, H);
  element->SetSingle_Value(kLogicTrue);
  element->SetClear_On_Empty(Clear_On_Empty);
  element->SetLine_No(Line_No);
  element->SetData_Type(Data_Type());
  element->Arabic_Value().SetData_Type(IS_NUMBER);
  // Uses the alignment of the data rather than that of the footer, so a total lines up under its
  // figures.
  element->SetAlignment(Alignment());
  element->SetNegative_Format(Negative_Format);
  element->SetSize(Format().GetLength());
  element->SetDec(Decimals());
  element->Arabic_Value().SetAsNum(Dec2Num(Dec_Round(total, Decimals())));
  element->SetPrintingFormat(PrintingFormat());
  element->SetColor(Color);
  element->SetBorder(Border);
  if (const o_rep_table_abs* table = Table()) element->SetFont(table->Font());
  element->SetParent_Item(this);
  element->SetElement_Parent(epColumnFooter);
  return element;
}

std::unique_ptr<O_Element> O_Rep_Num_Column::Generate_Footer_Element(int L, int T, int W, int H) {
  if (Footer_Draw == kLogicFalse) return Empty_Cell(*this, T, epColumnFooter);
  if (Summed == kLogicTrue) {
    // A summed column whose page sum is off gives null rather than an empty cell, so callers have
    // to allow for it.
    if (Prn_Page_Sum == kLogicFalse) return nullptr;
    return Number_Cell(L, T, W, H, Page_Total_Dec());
  }
  const o_rep_table_abs* table = Table();
  auto element = std::make_unique<O_Text_Element>(L, T, W, H);
  element->SetAlignment(Footer_Alignment());
  // A column that is not summed prints its stored footer caption here, without firing
  // FootCaption_Event.
  element->Arabic_Value().SetAsText(Footer_Caption().AText());
  element->Latin_Value().SetAsText(Footer_Caption().LText());
  element->SetColor(Color);
  element->SetBorder(Border);
  if (table) element->SetFont(table->Font());
  element->SetParent_Item(this);
  element->SetElement_Parent(epColumnFooter);
  return element;
}

std::unique_ptr<O_Element> O_Rep_Num_Column::Generate_Report_Footer_Element(int L, int T, int W, int H) {
  // Prn_Rep_Sum decides here; the table's Rep_Footer_Draw flag is not consulted.
  if (Prn_Rep_Sum == kLogicFalse) return Empty_Cell(*this, T, epColumnFooter);
  std::unique_ptr<O_Element> element = Number_Cell(L, T, W, H, Rep_Total_Dec());
  // The cell is single-valued, so only the Arabic event applies.
  if (Rep_Footer_Arabic_Data_Event) Rep_Footer_Arabic_Data_Event(element->Arabic_Value());
  return element;
}

std::unique_ptr<O_Element> O_Rep_Num_Column::Generate_Group_Footer_Element(int L, int T, int W, int H, int row_no,
                                                                           int Grp_Level) {
  // Checked before calling the base, which would answer with a plain empty cell that must not be
  // cast to O_Num_Element. The base asks Print_Group again, so its answer for a level has to be
  // the same both times.
  if (Is_Group_Footer_Draw(Grp_Level) == kLogicFalse) return Empty_Cell(*this, T, epGroupFooter);
  std::unique_ptr<O_Element> element = O_Rep_Column::Generate_Group_Footer_Element(L, T, W, H, row_no, Grp_Level);
  auto* number = static_cast<O_Num_Element*>(element.get());
  number->SetNegative_Format(Negative_Format);
  number->SetSize(Format().GetLength());
  number->SetDec(Decimals());
  number->SetAlignment(Alignment());
  number->SetPrintingFormat(PrintingFormat());
  // The reset comes last because the element takes its figure from this total. Without Accumlated
  // the total is left running here.
  if (Accumlated == kLogicTrue) Init_Group_Total(Grp_Level);
  return element;
}

// ---- Pictures ---------------------------------------------------------------------------------------------

O_Rep_Picture_Column::O_Rep_Picture_Column(O_Rep_Control* parent) : O_Rep_Single_Value_Column(parent) {
  SetData_Type(IS_IMAGE);
}

std::unique_ptr<O_Element> O_Rep_Picture_Column::Generate_Element(const O_Value* AForced_Value, const O_Value*,
                                                                  int Row_No, int L, int T, int W, int H) {
  auto element = std::make_unique<O_Picture_Element>(L, T, W, H);
  // Pictures skip the master lookup and ignore the second forced value; the picture comes straight
  // from the filling step.
  Fill_Col_Value(AForced_Value, Get_First_Language(), element->Arabic_Value(), Row_No);
  element->SetRow_No(Row_No);
  element->SetLine_No(Line_No);
  Apply_Element_Style(*element);
  // Set after the shared style, which copies the column's flag, so a picture stays single-valued
  // whatever that flag holds.
  element->SetSingle_Value(kLogicTrue);
  return element;
}

}  // namespace vdo
