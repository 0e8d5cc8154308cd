// Elements: their fields, what they resolve from their parents, their value
// texts and colours. Rectangles are in element_geometry.cpp, the HTML cell
// in element_html.cpp.
#include "reports/engine/pages/elements.h"

#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/date_text.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/number_format.h"
#include "reports/engine/pages/rows.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Serial numbers of elements, process-wide; the first element is 1.
int element_counter = 0;

// Not owned: whoever registers a format must keep it alive until another one, or null, takes its
// place.
O_Locale_Number_Format* registered_number_format = nullptr;

// Black, white and none do not count as real, so an element holding one of them still takes a row,
// column or item colour in `GetColor`.
bool real_color(T_Color color) { return Is_Color_Set(color) == kLogicTrue; }

bool shows(T_Rep_Item_Mode mode) { return mode == imVisible || mode == imAlwaysVisible; }

}  // namespace

O_Locale_Number_Format* Locale_Number_Format() { return registered_number_format; }

// Handing back the previous format lets a caller restore it later by registering it again.
O_Locale_Number_Format* Register_Locale_Number_Format(O_Locale_Number_Format* format) {
  O_Locale_Number_Format* before = registered_number_format;
  registered_number_format = format;
  return before;
}

// ---- O_Element ---------------------------------------------------------

O_Element::O_Element(int L, int T, int W, int H)
    : F_Arabic_Value(std::make_unique<O_Value>(IS_TEXT)),
      F_Latin_Value(std::make_unique<O_Value>(IS_TEXT)),
      F_No(++element_counter),
      F_R{L, T, L + W, T + H} {}

O_Element::~O_Element() = default;

// With a single value both accessors reach the same object, so writing through this one changes
// the first-language value and leaves `F_Latin_Value` untouched.
O_Value& O_Element::Latin_Value() { return F_Single_Value == kLogicTrue ? *F_Arabic_Value : *F_Latin_Value; }

const O_Value& O_Element::Latin_Value() const {
  return F_Single_Value == kLogicTrue ? *F_Arabic_Value : *F_Latin_Value;
}

// The font is made on first reading, which is why `F_Font` is mutable. The reference stays good
// for the life of the element, and `SetFont` assigns into the same object, so a reference taken
// earlier shows the new font.
const t_font& O_Element::Font() const {
  if (!F_Font) F_Font = std::make_unique<t_font>();
  return *F_Font;
}

void O_Element::SetFont(const t_font& font) {
  if (!F_Font) F_Font = std::make_unique<t_font>();
  *F_Font = font;
}

O_Rep_Custom_Item* O_Element::Report_Item() const { return dynamic_cast<O_Rep_Custom_Item*>(F_Parent_Item); }

T_Language O_Element::Language() const {
  if (F_Parent_Table) return F_Parent_Table->Language();
  if (F_Parent_Rep) return F_Parent_Rep->Language();
  return Get_First_Language();
}

// `Get_Language_Direction` answers 0 for a right-to-left language.
bool O_Element::right2left() const { return Get_Language_Direction(Language()) == 0; }

// The stored mode counts only without a report item. The second parent is asked only when the item
// shows, so it can hide an element but cannot bring back one that its item hides.
T_Rep_Item_Mode O_Element::Element_Mode() const {
  const O_Rep_Custom_Item* item = Report_Item();
  if (!item) return F_Element_Mode;
  T_Rep_Item_Mode mode = item->Item_Mode();
  if (shows(mode))
    if (const auto* second = dynamic_cast<const O_Rep_Custom_Item*>(F_Second_Parent)) mode = second->Item_Mode();
  return mode;
}

// Both tests must pass: a visible mode does not help in a hidden row, and a visible row does not
// help a hidden item.
T_Logic O_Element::Is_Visible() const {
  if (!shows(Element_Mode())) return kLogicFalse;
  if (F_Row_Info && F_Row_Info->Hidden() == kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

// The item's alignment wins whenever there is a report item; `F_ALign` is read only without one. A
// header cell takes its column's header alignment, which may differ from that of the cells below
// it.
T_Alignment O_Element::Alignment() const {
  const O_Rep_Custom_Item* item = Report_Item();
  if (!item) return F_ALign;
  if (F_Element_Parent == epColumnHeader)
    if (const auto* column = dynamic_cast<const O_Rep_Column*>(item)) return column->Header_Alignment();
  return item->Alignment();
}

// While the element belongs to a row, the row's numbers are used here and in `Row_No`, and those
// stored by `SetPage_No` and `SetRow_No` are not read.
int O_Element::Page_No() const { return F_Row_Info ? F_Row_Info->Page_No() : F_Page_No; }

int O_Element::Row_No() const { return F_Row_Info ? F_Row_Info->Row_No() : F_Row_No; }

std::string O_Element::Dict_Id() const {
  if (!F_Dict_Id.empty()) return F_Dict_Id;
  const O_Rep_Custom_Item* item = Report_Item();
  return item ? item->Dict_Id() : std::string();
}

// A parameter of blanks only counts as missing and gives way to the item's, while one with text is
// returned untrimmed. `Dict_Id` is stricter: there only a truly empty string gives way.
std::string O_Element::form_param() const {
  if (!Trim_Text(f_form_param).empty()) return f_form_param;
  const O_Rep_Custom_Item* item = Report_Item();
  return item ? item->form_param() : std::string();
}

// This follows the dictionary id of the item, not one set on the element itself, and is empty when
// the item has none.
std::string O_Element::Module_Id() const {
  const auto* item = dynamic_cast<const O_Rep_Item*>(F_Parent_Item);
  if (!item || item->Dict_Id().empty()) return {};
  return item->Dict_Module_Id();
}

std::string O_Element::Form_Id() const {
  const auto* item = dynamic_cast<const O_Rep_Item*>(F_Parent_Item);
  return item ? item->Form_ID() : std::string();
}

std::string O_Element::Parent_Id() const {
  const O_Rep_Custom_Item* item = Report_Item();
  return item ? item->Id() : std::string("-1-");
}

std::string O_Element::session_id() const {
  if (F_Parent_Rep) return F_Parent_Rep->session_id();
  if (const O_Rep_Custom_Item* item = Report_Item()) return item->session_id();
  return {};
}

const O_Value& O_Element::Element_Value(T_Language L) const {
  if (F_Single_Value == kLogicTrue || L == Get_First_Language()) return *F_Arabic_Value;
  return Latin_Value();
}

// Dates and numbers override this, so callers in this class such as export, search and drill-down
// get the formatted text through the virtual call.
std::string O_Element::Get_Value_Text() const {
  if (F_Single_Value == kLogicFalse && Language() != Get_First_Language()) return F_Latin_Value->AsText();
  return F_Arabic_Value->AsText();
}

// The separator needs both parts to be more than blanks: "Total" with "12" gives "Total : 12",
// while "Total" with an empty value stays "Total".
std::string O_Element::Get_Exported_Text() const {
  if (Is_Visible() != kLogicTrue) return {};
  std::string caption = F_Cap.Get(Language());
  const std::string value = Get_Value_Text();
  if (!Trim_Text(caption).empty() && !Trim_Text(value).empty()) caption += " : ";
  return caption + value;
}

// The value is searched as printed in the element's own language; Lang only picks the caption. An
// empty Text is found in every element, because searching for an empty string succeeds at position
// 0.
T_Logic O_Element::Text_Exist_In_Element(T_Language Lang, const std::string& Text) const {
  const std::string wanted = Upper_Text(Text);
  std::string value = Get_Value_Text();
  // Thousands separators go before the search, so "1234" finds a number printed as "1,234".
  if (dynamic_cast<const O_Num_Element*>(this)) std::erase(value, ',');
  if (Upper_Text(value).find(wanted) != std::string::npos) return kLogicTrue;
  const std::string& caption = Lang == Get_First_Language() ? F_Cap.AText() : F_Cap.LText();
  return Upper_Text(caption).find(wanted) != std::string::npos ? kLogicTrue : kLogicFalse;
}

// The division drops the remainder: a left edge of 150 gives column 2, while 0 to 71 gives 0,
// which is raised to 1.
int O_Element::Get_Excel_Cell_X() const {
  int x;
  if (const auto* column = dynamic_cast<const O_Rep_Column*>(F_Parent_Item))
    x = column->Order_Visible();
  else
    x = AdjustedRect(0, 0).Left / 72;
  return x == 0 ? 1 : x;
}

T_Color O_Element::GetColor() const {
  if (real_color(F_Clr)) return F_Clr;
  if (F_Row_Info && real_color(F_Row_Info->Color())) return F_Row_Info->Color();
  T_Color color = F_Clr;
  if (const auto* column = dynamic_cast<const O_Rep_Column*>(F_Parent_Item)) {
    if (real_color(column->User_Color())) {
      color = column->User_Color();
    } else {
      if (F_Line_No > 1) color = 0xCBFEFC;
      if (F_Element_Parent == epColumnHeader) color = 0xC0C0C0;
    }
  }
  if (const O_Rep_Custom_Item* item = Report_Item())
    if (real_color(item->User_Color())) color = item->User_Color();
  return color;
}

// A handler set on the item replaces the item's own double-click action; the two do not both run.
void O_Element::Do_Double_Click() {
  O_Rep_Custom_Item* item = Report_Item();
  if (!item) return;
  if (item->OnDouble_Click)
    item->OnDouble_Click(this);
  else
    item->Do_Double_Click(this);
}

// Does nothing without a report or a host. The session id is filled in first because the company
// lookup below reads it from the request.
void O_Element::Fire_Form() {
  if (!F_Parent_Rep || !F_Parent_Rep->Host()) return;
  T_Drill_Down_Request request;
  request.session_id = session_id();
  request.language = Language();
  request.module_id = Module_Id();
  request.comp_id = Get_Session_Comp_Id(request.session_id);
  request.form_id = Form_Id();
  request.dict_id = Dict_Id();
  request.form_param = form_param();
  request.value_text = Get_Value_Text();
  F_Parent_Rep->Host()->Show_Drill_Down_Form(request);
}

// The page is compared through `Page_No()`, so an element in a row is judged by the page of its
// row.
void O_Element::Invalidate() {
  if (Is_Visible() != kLogicTrue || !F_Parent_Rep || !F_Parent_Rep->Host()) return;
  if (Page_No() != F_Parent_Rep->Current_Page) return;
  F_Parent_Rep->Host()->Invalidate_Element(*this);
}

// ---- Subclasses --------------------------------------------------------

O_Text_Element::O_Text_Element(int L, int T, int W, int H) : O_Element(L, T, W, H) {
  F_Element_Type = etText;
  F_Single_Value = kLogicFalse;
  F_Data_Type = IS_TEXT;
}

O_Date_Element::O_Date_Element(int L, int T, int W, int H) : O_Text_Element(L, T, W, H) {
  // Overrides the two-value default set by the text constructor: one date serves both languages,
  // and only its formatting depends on the language.
  F_Single_Value = kLogicTrue;
  F_Data_Type = IS_DATE;
}

// An empty date is blanked only when `Clear_On_Empty` asks for it; otherwise it goes through the
// formatter like any other.
std::string O_Date_Element::Get_Value_Text() const {
  const std::string date = F_Arabic_Value->AsDate();
  const bool empty = date.empty() || date == "0000-00-00";
  if (empty && Clear_On_Empty() == kLogicTrue) return {};
  return Format_Date_Text(Date_Type(), date, Date_Format(), Language());
}

O_Num_Element::O_Num_Element(int L, int T, int W, int H) : O_Text_Element(L, T, W, H) {
  F_Data_Type = IS_NUMBER;
  // The base constructor makes both values as text, so each has to be retyped here.
  F_Arabic_Value->SetData_Type(IS_NUMBER);
  F_Latin_Value->SetData_Type(IS_NUMBER);
}

T_Numeric_Format O_Num_Element::PrintingFormat() const {
  if (const auto* item = dynamic_cast<const O_Rep_Item*>(Parent_Item()))
    if (item->Has_Printing_Format()) return item->PrintingFormat();
  return F_Numeric_Format;
}

// The zero test uses the rounded value, so what counts as empty depends on `F_Dec`. Only the
// first-language value is read, whatever the language.
std::string O_Num_Element::Get_Value_Text() const {
  const long double x = Round_Nonzero_Num(F_Arabic_Value->AsNum(), F_Dec);
  if (x == 0 && Clear_On_Empty() == kLogicTrue) return {};
  const std::string defined = Format_Num_Thousands(x, F_Dec, F_Negative_Format != nfSigned);
  // The locale writer gets the stored value's text rather than the rounded `x`, so `F_Dec` and
  // `F_Negative_Format` do not shape its result. With no format registered, or when it returns
  // false, the element's own format below is used.
  if (PrintingFormat() == nfWindows) {
    std::string text;
    if (O_Locale_Number_Format* format = Locale_Number_Format();
        format && format->Format_Number(F_Arabic_Value->AsText(), text))
      return text;
  }
  return defined;
}

O_Line_Element::O_Line_Element(T_Line_Direction Line_Dirction, int L, int T, int W, int H)
    : O_Element(L, T, W, H), F_Line_Align(Line_Dirction) {
  F_Element_Type = etLine;
  // Black holds for lines because their `GetColor` returns `F_Clr` directly, without the
  // real-colour test of the base class.
  F_Clr = 0x000000;
}

std::unique_ptr<O_Line_Element> O_Line_Element::Create_Horizontal_Thik(int L, int T, int W, int H) {
  return std::make_unique<O_Line_Element>(ldHorizontal, L, T, W, H);
}

std::unique_ptr<O_Line_Element> O_Line_Element::Create_Horizontal(int L, int T, int W) {
  return Create_Horizontal_Thik(L, T, W, 1);
}

std::unique_ptr<O_Line_Element> O_Line_Element::Create_Vertical(int L, int T, int H) {
  return std::make_unique<O_Line_Element>(ldVertical, L, T, 1, H);
}

O_Picture_Element::O_Picture_Element(int L, int T, int W, int H) : O_Element(L, T, W, H) {
  F_Element_Type = etPicture;
  // Only the first-language value is retyped; pictures keep the single-value default, so
  // `Latin_Value` leads to this one too.
  F_Arabic_Value->SetData_Type(IS_IMAGE);
}

// ---- O_Element_List ----------------------------------------------------

O_Element* O_Element_List::GetElement(int Index) const {
  if (Index < 0 || Index >= count()) throw std::out_of_range("Argument out of range");
  return F_Items[Index].get();
}

// Only the slot changes hands. The filed page of both elements and any row that refers to the old
// one stay as they were, so the caller has to keep them in step.
std::unique_ptr<O_Element> O_Element_List::PutElement(int Index, std::unique_ptr<O_Element> Element) {
  if (Index < 0 || Index >= count()) throw std::out_of_range("Argument out of range");
  std::swap(F_Items[Index], Element);
  return Element;
}

// The returned pointer survives later growth of the list, since the vector moves the owning
// pointers and not the elements.
O_Element* O_Element_List::Add(std::unique_ptr<O_Element> Element) {
  F_Items.push_back(std::move(Element));
  return F_Items.back().get();
}

// The swap leaves the list empty and ready for refilling, and the caller now owns the elements.
std::vector<std::unique_ptr<O_Element>> O_Element_List::Take_All() {
  std::vector<std::unique_ptr<O_Element>> items;
  items.swap(F_Items);
  return items;
}

}  // namespace vdo
