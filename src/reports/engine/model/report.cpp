// The report's pages, geometry and run state.
#include "reports/engine/model/report.h"

#include <algorithm>
#include <cmath>

#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "data/dict_list.h"
#include "reports/engine/model/rep_controls.h"
#include "session/sys_params.h"

namespace vdo {

// Gives the neutral answers of a host with no screen behind it, then the report code that asks its
// host for session, module, margins and printer page. Margins are fetched again on each geometry
// call, so a change in the host's configuration shows in the next answer. Elements enter through
// Add_Element, which shifts them, ties them to the report and to `Printed_Page`, and either prints
// them or files them in the page list. `Printed_Page` must therefore be set before an element is
// handed in. The lookups scan the filed elements by item, row or corner.
std::string O_Report_Host::Session_Id() { return {}; }
std::string O_Report_Host::Module_Id() { return {}; }
T_Language O_Report_Host::Screen_Language(T_Language report_language) { return report_language; }
std::string O_Report_Host::Title_Text(T_Language) { return {}; }
std::string O_Report_Host::Screen_Name() { return {}; }
std::string O_Report_Host::selected_columns_id() { return {}; }
TStringList* O_Report_Host::F_Extra_Where() { return nullptr; }
TStringList* O_Report_Host::F_Extra_Rep_Filter() { return nullptr; }
TStringList* O_Report_Host::Obj_Conditions() { return nullptr; }
void O_Report_Host::Pass_Obj_SQL(O_Query&) {}
void O_Report_Host::Get_Query_Flds(T_Language, O_Flds&) {}
void O_Report_Host::Assign_Query_Flds(O_Query&, T_Language) {}
// Emptied, not left alone, so names already in the caller's list cannot pass for a selection.
void O_Report_Host::Selected_Dict_Flds(TStringList& fields) { fields.clear(); }
O_abs_Control* O_Report_Host::Get_Control(const std::string&) { return nullptr; }
bool O_Report_Host::IS_CANCEL_NOW() { return false; }
void O_Report_Host::Process_Messages() {}
void O_Report_Host::Show_Progress(const std::string&, const std::string&, T_Language) {}
void O_Report_Host::End_Process() {}
void O_Report_Host::Set_Pages_Buttons() {}
void O_Report_Host::Update_Status_Bar() {}
bool O_Report_Host::Report_Margins(T_Report_Margins&) { return false; }
int O_Report_Host::ROW_HEIGHT() { return 0; }
int O_Report_Host::COL_HEAD_HEIGHT() { return 0; }
T_Logic O_Report_Host::Hor_Lines() { return kLogicTrue; }
T_Logic O_Report_Host::Ver_Lines() { return kLogicTrue; }
bool O_Report_Host::Set_Item(O_Rep_Custom_Item&) { return false; }
bool O_Report_Host::Get_Item_Font(const O_Rep_Custom_Item&, t_font&) { return false; }
T_Logic O_Report_Host::allow_sort_columns() { return kLogicFalse; }
T_Logic O_Report_Host::Print_Grp_Rows() { return kLogicFalse; }
T_Logic O_Report_Host::Count_Rep_Rows() { return kLogicFalse; }
// Equals the fallback in SetReportHeight, so a plain host and no host give the same page height.
double O_Report_Host::Printer_Page_Height_In_Inch() { return 11.0; }
int O_Report_Host::Client_Width() { return 0; }
void O_Report_Host::Print_Element(O_Element&) {}
void O_Report_Host::Printer_New_Page() {}
void O_Report_Host::Element_Added(O_Element&) {}
void O_Report_Host::Show_Drill_Down_Form(const T_Drill_Down_Request&) {}
void O_Report_Host::Invalidate_Element(O_Element&) {}

namespace {

// Halves round away from zero: 1000 pixels at 96 per inch are 10.41666..., which gives 10.417.
double round3(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace

// Stamps print in black, 10 points, bold.
O_CustomReport::O_CustomReport()
    : F_Query_Flds(std::make_unique<O_Flds>()),
      F_Dict_List_has_prefix(std::make_unique<O_module_Dict_List>()),
      F_System_Font(std::make_unique<t_font>()),
      F_Customer_Font(std::make_unique<t_font>()),
      F_Language(Get_First_Language()),
      F_Create_Language(Get_First_Language()) {
  for (t_font* font : {F_System_Font.get(), F_Customer_Font.get()}) {
    font->setPointSize(10);
    font->setBold(true);
    font->Setcolor(0);
  }
}

// Pages go first: their elements refer to this report.
O_CustomReport::~O_CustomReport() { F_Pages.Clear(); }

// An empty id from the host counts as no answer, so a host that leaves Session_Id alone ends at
// the default session just as a missing host does.
std::string O_CustomReport::session_id() const {
  if (F_Host) {
    std::string id = F_Host->Session_Id();
    if (!id.empty()) return id;
  }
  return Default_Session_Id();
}

std::string O_CustomReport::Module_Id() const {
  if (F_Host) {
    std::string id = F_Host->Module_Id();
    if (!id.empty()) return id;
  }
  return "00";
}

int O_CustomReport::load_dict_list_has_prefix() {
  // Cleared before the lookup, so a second load does not start from the entries of the first.
  F_Dict_List_has_prefix->clear_data();
  return Get_System_Prefix_Dicts(session_id(), *F_Dict_List_has_prefix);
}

void O_CustomReport::SetReportHeight(int height) {
  if (Designing) {
    F_ReportHeight = height;
    return;
  }
  const double inches = F_Host ? F_Host->Printer_Page_Height_In_Inch() : 11.0;
  // With 96 pixels per inch and the 11-inch fallback this stores 1056, whatever `height` was.
  F_ReportHeight = static_cast<int>(std::lround(inches * Screen_PPI_Y()));
}

double O_CustomReport::ReportWidthInInch() const {
  const int ppi = Screen_PPI_X();
  return ppi > 0 ? round3(static_cast<double>(F_ReportWidth) / ppi) : 0.0;
}

void O_CustomReport::SetReportWidthInInch(double inches) {
  // Compares with the rounded width, so writing back a value just read does not reach
  // SetReportWidth, which places aligned items again. A value with more decimals passes: 10.4166
  // at 96 per inch still ends at 1000 pixels.
  if (inches == ReportWidthInInch()) return;
  SetReportWidth(static_cast<int>(std::lround(inches * Screen_PPI_X())));
}

// At run time the page is the printer's: its height in inches is what the
// report was given the printer's page for.
double O_CustomReport::ReportHeightInInch() const {
  const int ppi = Screen_PPI_Y();
  return ppi > 0 ? round3(static_cast<double>(F_ReportHeight) / ppi) : 0.0;
}

// Goes through SetReportHeight, so outside design the inches given have no effect and the
// printer's page is read again.
void O_CustomReport::SetReportHeightInInch(double inches) {
  SetReportHeight(static_cast<int>(std::lround(inches * Screen_PPI_Y())));
}

T_Report_Margins O_CustomReport::Margins() const {
  T_Report_Margins margins;
  // A host may have written some fields before answering false; the reset makes all four margins 0
  // in that case.
  if (!F_Host || !F_Host->Report_Margins(margins)) margins = T_Report_Margins{};
  return margins;
}

int O_CustomReport::Left_Margin() const { return Margins().pxLeft_Margin; }
int O_CustomReport::Top_Margin() const { return Margins().pxTop_Margin; }

// The side margins are added because Add_Element moves elements right by the left margin. With
// width 800 and margins 20 and 30 the result is 850: a right edge at 800 moves to 820 and the
// right margin still fits.
int O_CustomReport::NetReportWidth() const {
  const T_Report_Margins m = Margins();
  return F_ReportWidth + m.pxLeft_Margin + m.pxRight_Margin;
}

int O_CustomReport::NetReportHeight() const {
  const T_Report_Margins m = Margins();
  return F_ReportHeight - m.pxTop_Margin - m.pxBottom_Margin;
}

// Measured from the top of the page, so the top margin is not taken off. Height 1056 with margins
// 40 and 50 gives 1006 here and 966 in NetReportHeight.
int O_CustomReport::ReportBottom() const { return F_ReportHeight - Margins().pxBottom_Margin; }

// A report 0 wide or high has nothing to scale: its ratio stays 1.
double O_CustomReport::Margin_Width_Ratio() const {
  const T_Report_Margins m = Margins();
  if (F_ReportWidth == 0) return 1.0;
  // The cast keeps the division out of integers: width 800 with margins 20 and 30 gives 0.9375,
  // not 0.
  return static_cast<double>(F_ReportWidth - m.pxLeft_Margin - m.pxRight_Margin) / F_ReportWidth;
}

double O_CustomReport::Margin_Height_Ratio() const {
  const T_Report_Margins m = Margins();
  if (F_ReportHeight == 0) return 1.0;
  return static_cast<double>(F_ReportHeight - m.pxTop_Margin - m.pxBottom_Margin) / F_ReportHeight;
}

T_Logic O_CustomReport::valid_page_no(int APageNo) const {
  // With no pages the upper bound is -1, so every number is refused, as is the -1 that
  // `Current_Page` holds before a run.
  return APageNo >= 0 && APageNo <= PageCount() - 1 ? kLogicTrue : kLogicFalse;
}

int O_CustomReport::Element_Count() const {
  int total = 0;
  for (int i = 0; i < F_Pages.count(); ++i) total += F_Pages.Get_Item(i)->Element_Count();
  return total;
}

int O_CustomReport::Max_Element_Repot_Width() const {
  int widest = 0;
  for (int p = 0; p < F_Pages.count(); ++p) {
    const O_Rep_Page* page = F_Pages.Get_Item(p);
    for (int i = 0; i < page->Element_Count(); ++i) {
      const O_Element* element = page->Get_Element(i);
      // Hidden elements do not widen the result, so a report whose elements are all hidden answers
      // 0.
      if (element->Is_Visible() == kLogicTrue) widest = std::max(widest, element->AdjustedRect(0, 0).Right);
    }
  }
  return widest;
}

namespace {

// The first element of the page made by an item with that id for that part
// (and on that row when row_no is not null).
O_Element* find_item_element(const O_Rep_Page_List& pages, int page_no, const std::string& id,
                             T_Element_Parent part, const int* row_no) {
  if (page_no < 0 || page_no >= pages.count()) return nullptr;
  const O_Rep_Page* page = pages.Get_Item(page_no);
  for (int i = 0; i < page->Element_Count(); ++i) {
    O_Element* element = page->Get_Element(i);
    if (element->Element_Parent() != part) continue;
    // The cast gives null for an element without a parent item or with a parent of another type;
    // such elements are passed over.
    const auto* item = dynamic_cast<const O_Rep_Custom_Item*>(element->Parent_Item());
    if (!item || item->Id() != id) continue;
    // The row comes by pointer so that row 0 can be asked for; null, not a number, means any row.
    if (row_no && element->Row_No() != *row_no) continue;
    return element;
  }
  return nullptr;
}

}  // namespace

O_Element* O_CustomReport::Get_Column_Element(int Page_No, const std::string& Col_Id, int Row_No) const {
  return find_item_element(F_Pages, Page_No, Col_Id, epColumnData, &Row_No);
}

O_Element* O_CustomReport::Get_Item_Element(int Page_No, const std::string& Id) const {
  return find_item_element(F_Pages, Page_No, Id, epItem, nullptr);
}

O_Element* O_CustomReport::GetElementFromPoint(int APage, int x, int y) const {
  if (valid_page_no(APage) != kLogicTrue) return nullptr;
  const O_Rep_Page* page = F_Pages.Get_Item(APage);
  for (int i = 0; i < page->Element_Count(); ++i) {
    O_Element* element = page->Get_Element(i);
    // An exact match of the stored corner, not a hit test: an element at (20, 40) is not found
    // from (21, 40). The stored left already includes the margin added when the element was filed.
    if (element->ARect().Left == x && element->ARect().Top == y) return element;
  }
  return nullptr;
}

// The report takes ownership whatever the outcome, so a caller that needs the element afterwards
// must use the returned pointer and be ready for null.
O_Element* O_CustomReport::Add_Element(std::unique_ptr<O_Element> Element) {
  if (!Element) return nullptr;
  Let_Messages_Through();
  T_Rect rect = Element->ARect();
  const int shift = Left_Margin();
  // Both edges move by the same amount, which keeps the width: with a left margin of 20, 100 to
  // 180 becomes 120 to 200. The top margin is not applied here.
  rect.Left += shift;
  rect.Right += shift;
  Element->SetARect(rect);
  Element->SetParent_Rep(this);
  Element->SetPage_No(Printed_Page);
  if (Print_Device == pdPrinter) {
    if (F_Host) F_Host->Print_Element(*Element);
    // The element is freed on this return, so a host must not keep the reference it got in
    // Print_Element.
    return nullptr;
  }
  O_Element* filed = F_Pages.Add_Element(Printed_Page, std::move(Element));
  // The host is told after filing, when the page list holds the element; a run to `pdExcel` files
  // without telling it.
  if (filed && F_Host && Print_Device != pdExcel) F_Host->Element_Added(*filed);
  return filed;
}

// Writes the fields directly: SetReportHeight would put the printer's height in place of the
// copied one outside design, and the width and language setters also act on items and bands. Pages
// are not copied, so PageCount still counts this report's own.
void O_CustomReport::Assign_Report(const O_CustomReport& ARep) {
  F_ReportWidth = ARep.F_ReportWidth;
  F_ReportHeight = ARep.F_ReportHeight;
  // Copies the pointer, not the item: both reports then refer to one title item, which must
  // outlive its use through either.
  Report_Title = ARep.Report_Title;
  F_Language = ARep.F_Language;
  F_Create_Language = ARep.F_Create_Language;
  Current_Page = ARep.Current_Page;
  Local_PageCount = ARep.Local_PageCount;
}

}  // namespace vdo
