// Bands: their items, the fields their calculated items read, and the page
// header and footer that print their items as one unit.
#include <algorithm>
#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/expression.h"
#include "core/field_list.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/query.h"
#include "core/data_table.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pages/pages.h"
#include "reports/engine/pages/rows.h"
#include "session/sys_params.h"

namespace vdo {

// ---- O_BLOCK ---------------------------------------------------------------------

O_BLOCK::O_BLOCK(O_Rep_Control* parent) : O_Rep_Control(nullptr) { O_BLOCK::SetParent(parent); }

// A null parent is allowed and detaches the band. Any other parent must be a report panel, and
// this is tested before anything changes, so a refused call leaves the band where it was.
void O_BLOCK::SetParent(O_Rep_Control* parent) {
  auto* panel = dynamic_cast<O_Report_Panel*>(parent);
  if (parent && !panel) throw std::invalid_argument("Parent Is Not A Report");
  O_Rep_Control::SetParent(parent);
  if (panel && panel->Report()) SetWidth(panel->Report()->ReportWidth() + 1);
}

T_Language O_BLOCK::Language() const { return F_Language == LANG_NONE ? Get_First_Language() : F_Language; }

void O_BLOCK::LanguageChanged() {
  for (O_Rep_Control* child : Children())
    if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(child)) item->LanguageChanged();
}

// Tests its own two modes, as IS_Visible does, so a false from one is no proof that the other is
// true.
T_Logic O_BLOCK::IS_Hidden() const {
  return Item_Mode == imHidden || Item_Mode == imAlwaysHidden ? kLogicTrue : kLogicFalse;
}

T_Logic O_BLOCK::IS_Visible() const {
  return Item_Mode == imVisible || Item_Mode == imAlwaysVisible ? kLogicTrue : kLogicFalse;
}

// Null for a band that is not in a report's panel. The methods below test for it before they use
// the report.
O_CustomReport* O_BLOCK::Parent_Report() const {
  auto* panel = dynamic_cast<O_Report_Panel*>(Parent());
  return panel ? panel->Report() : nullptr;
}

std::string O_BLOCK::session_id() const {
  const O_CustomReport* report = Parent_Report();
  return report ? report->session_id() : Default_Session_Id();
}

O_Rep_Custom_Item* O_BLOCK::get_rep_item(const std::string& item_name) const {
  const std::string name = Upper_Text(item_name);
  // The wanted name is in upper case by now. Name is raised to match it, but Id is compared as
  // stored, so an Id is found only if it is in upper case.
  for (O_Rep_Control* child : Children())
    if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(child))
      if (item->Id() == name || Upper_Text(item->Name()) == name) return item;
  return nullptr;
}

// Builds a new list on each call, so a change to an item's mode or order takes effect the next
// time the band prints.
std::unique_ptr<O_Items_List> O_BLOCK::sort_items_by_order() const {
  auto list = std::make_unique<O_Items_List>();
  for (O_Rep_Control* child : Children())
    if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(child))
      if (item->IS_Hidden() == kLogicFalse) list->Add(item);
  list->Sort_Items_by_order();
  return list;
}

namespace {

// A field per element of an item: the item's component name, its type, the
// element's first-language value. True when one was added.
bool Add_Element_Fld(const O_Element& element, O_Flds& flds) {
  // The field carries the item's component name, and this is the name by which a calculated
  // expression reaches the value.
  const auto* item = dynamic_cast<const O_Rep_Custom_Item*>(element.Parent_Item());
  if (!item) return false;
  O_Fld* fld = flds.Add_empty_Fld(item->Name(), item->Data_Type());
  if (!fld || !fld->Value()) return false;
  fld->Value()->Assign(&element.Arabic_Value());
  return true;
}

}  // namespace

int O_BLOCK::fill_Row_data_asflds(int page_no, int Row_No, O_Flds& flds) const {
  const O_CustomReport* report = Parent_Report();
  // The page number is checked before Get_Item uses it. A band outside a report has no pages to
  // look at.
  if (!report || report->valid_page_no(page_no) != kLogicTrue) return -1;
  const O_basic_rep_Row_Info* row = report->Pages().Get_Item(page_no)->Get_Row_Block(this, Row_No);
  if (!row) return -1;
  bool added = false;
  // Add_Element_Fld stands before the "||" so that it runs for each element. The other way round,
  // the first success would stop the rest from being added.
  for (const O_Element* element : row->Elements()) added = Add_Element_Fld(*element, flds) || added;
  return added ? 0 : -1;
}

int O_BLOCK::fill_block_data_asflds(int page_no, O_Flds& flds) const {
  const O_CustomReport* report = Parent_Report();
  if (!report || report->valid_page_no(page_no) != kLogicTrue) return -1;
  const O_Rep_Rows_Block* block = report->Pages().Get_Item(page_no)->Get_Rows_Block(this);
  if (!block || block->count() == 0) return -1;
  int result = -1;
  // Each pass overwrites result, so the value returned is that of the block's last row.
  for (int i = 0; i < block->count(); ++i) result = fill_Row_data_asflds(page_no, block->Get_Row_Info(i)->Row_No(), flds);
  return result;
}

// These are the elements of the band being printed, which are not on the page yet. Through them a
// calculated item can read items that come before it in the same band.
int O_BLOCK::fill_flds_from_element_list(O_Flds& flds) const {
  for (const auto& element : F_Generated) Add_Element_Fld(*element, flds);
  return 0;
}

int O_BLOCK::Get_Col_exp_Value(O_Rep_Custom_Item& rep_item, O_Value& Val) {
  auto* item = dynamic_cast<O_Rep_Item*>(&rep_item);
  if (!item) return -1;
  // Where the expression does not parse to an object, the whole of Calc_Exp is taken as the name
  // of a single field.
  std::unique_ptr<O_Parse_Exp> exp = Text2Parse_Exp(item->Calc_Exp);
  TStringList names;
  if (exp)
    names = exp->Operand_List();
  else
    names.push_back(Trim_Upper(item->Calc_Exp));
  O_Flds pool;
  // The query takes precedence over the data table, whose row is used only when its index is in
  // range. The band's rows on the current page, the page's value items and the elements in
  // progress are then added to the same pool.
  if (Query) {
    Query->Fill_Current_Flds(pool);
  } else if (Data_table && Data_table->Current_Row() >= 0 && Data_table->Current_Row() < Data_table->Rows_Count()) {
    Data_table->fill_Row_Flds(Data_table->Current_Row(), kLogicFalse, pool);
  }
  if (const O_CustomReport* report = Parent_Report()) {
    fill_block_data_asflds(report->Current_Page, pool);
    report->assign_Page_Items2Flds(pool);
  }
  fill_flds_from_element_list(pool);
  const bool numeric = item->Data_Type() == IS_NUMBER;
  for (const std::string& name : names) {
    const O_Fld* fld = pool.Fld_Is_Exist(name);
    // A name without a field is passed over, and its operand is not set.
    if (!fld) continue;
    // An expression only collects its operands here and is calculated after the loop. A single
    // numeric field is added to what Val already holds: 10 and a field of 5 give 15. Texts are
    // strung together in operand order with a blank after each, so "AB" and "CD" give "AB CD ".
    if (numeric && exp)
      exp->Set_Operand_Value(name, fld->AsNum());
    else if (numeric)
      Val.SetAsNum(Val.AsNum() + fld->AsNum());
    else
      Val.SetAsText(Val.AsText() + fld->AsText() + " ");
  }
  // The calculated value replaces the content of Val instead of being added to it.
  if (numeric && exp) Val.SetAsNum(exp->Calc_Exp_Value());
  return -1;
}

// ---- Page bands ----------------------------------------------------------------------

O_Page_Block::O_Page_Block(O_Rep_Control* parent) : O_BLOCK(parent) {
  SetWidth(300);
  SetHeight(120);
}

// Without a handler the band prints. A handler receives the result by reference and can refuse by
// setting it to false; Do_After_Print works the same way.
T_Logic O_Page_Block::Do_Before_Print() {
  T_Logic result = kLogicTrue;
  if (Before_Print) Before_Print(result);
  return result;
}

T_Logic O_Page_Block::Do_After_Print() {
  T_Logic result = kLogicTrue;
  if (After_Print) After_Print(result);
  return result;
}

void O_Page_Block::Do_On_Print() {
  if (On_Print) On_Print(*this);
}

T_Logic O_Page_Block::Can_Print_in_Page(int page_no) const {
  // Pages count from 0, so a band meant for one time only prints on the first page.
  return One_Time_Only == kLogicTrue && page_no > 0 ? kLogicFalse : kLogicTrue;
}

// Prints the band as a whole or not at all. Elements gather in F_Generated and move to the report
// only once every item has passed and the After_Print handler agrees. Otherwise they are dropped
// and the report's position is restored.
T_Logic O_Page_Block::Fire(O_CustomReport& report) {
  if (Do_Before_Print() == kLogicFalse) return kLogicFalse;
  const int b = report.Current_Top;
  F_Generated.clear();
  Current_Item = nullptr;
  // Runs before the items are listed, so a handler can still hide, show or reorder items for this
  // page.
  Do_On_Print();
  bool secured = false;
  const std::string session = report.session_id();
  std::unique_ptr<O_Items_List> items = sort_items_by_order();
  for (int i = 0; i < items->count() && !secured; ++i) {
    O_Rep_Custom_Item* item = items->Get_Item(i);
    // The list already leaves out hidden items; this test catches one that was hidden while
    // earlier items were being generated.
    if (item->IS_Hidden() == kLogicTrue) continue;
    Current_Item = item;
    // A position above 0 is where the report has got to. At 0 the band's own top is used, which
    // for a footer is near the bottom of the page.
    const int c = b > 0 ? b : Band_Top();
    // The band's left counts once, for every kind of item.
    std::unique_ptr<O_Element> element =
        item->Generate_Element(Actual_Left() + item->Left(), c + item->Top(), item->Width(), item->Height());
    if (!element) continue;
    const std::string code = element->Arabic_Value().AsText();
    // Either finding, a secured code or a nonzero prefix check, sets secured. That ends the loop
    // and keeps the whole band off the page, not just this item.
    if (Is_Dict_Code_Secured(session, item->Dict_Id(), item->Dict_Master_Id, code) == kLogicTrue) {
      Mask_Secured_Element(*element);
      secured = true;
    } else if (Check_Foreign_Prefix(session, item->Dict_Id(), code) != 0) {
      secured = true;
    }
    // Stored at once, because calculated items later in the order read it through
    // fill_flds_from_element_list.
    F_Generated.push_back(std::move(element));
  }
  // Moved on before the After_Print handler runs, so the handler sees the position below the band.
  // A refusal sets it back to b.
  report.Current_Top = b + Height();
  T_Logic result = Do_After_Print();
  if (!secured && result == kLogicTrue) {
    for (auto& element : F_Generated) report.Add_Element(std::move(element));
  } else {
    report.Current_Top = b;
    result = kLogicFalse;
  }
  // After a successful print the list holds only emptied pointers, which
  // fill_flds_from_element_list would dereference, so it must be cleared.
  F_Generated.clear();
  Current_Item = nullptr;
  return result;
}

O_PageHeader::O_PageHeader(O_Rep_Control* parent)
    : O_Page_Block(parent), F_System_Font(std::make_unique<t_font>()), F_Customer_Font(std::make_unique<t_font>()) {
  Cap_Text.Assign(Utf8_To_Cp1256("رأس الصفحة"), "Page Header Area");
  for (t_font* font : {F_System_Font.get(), F_Customer_Font.get()}) {
    font->Setcolor(0);
    font->setPointSize(10);
    font->setBold(true);
  }
}

O_PageHeader::~O_PageHeader() = default;

O_PageFooter::O_PageFooter(O_Rep_Control* parent) : O_Page_Block(parent) {
  Cap_Text.Assign(Utf8_To_Cp1256("ذيل الصفحة"), "Page Footer Area");
  // Replaces the 120 set by the O_Page_Block constructor.
  SetHeight(75);
}

int O_PageFooter::Band_Top() const {
  const O_CustomReport* report = Parent_Report();
  // Places the band against the bottom edge: a report height of 1000 and a band height of 75 give
  // 925.
  return (report ? report->ReportHeight() : 0) - Height();
}

T_Logic O_PageFooter::Can_Print_in_Page(int page_no) const {
  // For a footer, one time only means the last page, where the base class takes the first. Without
  // a report no page can be known as the last, so the answer is no.
  if (One_Time_Only != kLogicTrue) return kLogicTrue;
  const O_CustomReport* report = Parent_Report();
  return report && report->Is_Page_Last(page_no) == kLogicTrue ? kLogicTrue : kLogicFalse;
}

// ---- The report's width and value items ---------------------------------------------

void O_CustomReport::SetReportWidth(int width) {
  if (width == F_ReportWidth) return;
  // Set before the items are visited, so the alignment applied again below meets the new width.
  // Items with iaNone keep their place.
  F_ReportWidth = width;
  for (O_Rep_Control* band : F_Panel.Children())
    for (O_Rep_Control* child : band->Children())
      if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(child))
        if (item->Align() != iaNone) item->SetAlign(item->Align());
}

// ---- The report's value items as fields --------------------------------------------

int O_CustomReport::assign_Page_Items2Flds(O_Flds& flds) const {
  // A current page that is not valid is no error here; it just adds no fields.
  if (valid_page_no(Current_Page) != kLogicTrue) return 0;
  const O_Rep_Page* page = F_Pages.Get_Item(Current_Page);
  for (int i = 0; i < page->Element_Count(); ++i) {
    const O_Element* element = page->Get_Element(i);
    // Only elements made by value items become fields; those of other kinds of item are passed
    // over.
    if (dynamic_cast<const O_Rep_Value_Item*>(element->Parent_Item())) Add_Element_Fld(*element, flds);
  }
  return 0;
}

}  // namespace vdo
