// Moving documents into and out of a shipment (see ship_docs_form.h).
#include "distribution/screens/shipments/ship_docs_form.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/ds_globals.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/ship_expense_invoice.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_doc_links.h"
#include "distribution/shipments/ship_price.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Moves invoices, returns and issue vouchers between shipments. Loading a shipment clears the
// grids, decides from its status whether it may be processed, and fills the grids, noting how many
// rows came from the database. The user then types more numbers or ticks Del, and the weight and
// price follow. Processing reprices the expense invoice, attaches and detaches documents by those
// ticks and the noted row counts, and finally refreshes each shipment involved. The access flag
// and the row counts are the shared state: a load resets both, and a commit clears them.
extern const std::string_view distr_p_ds_shipment_add_remove_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kInv_Grid = "INV_GRID";
constexpr const char* kSt_Grid = "ST_DOC_GRID";
constexpr const char* kRet_Grid = "RET_INV_GRID";
// Documents whose current shipment is counted or beyond are not offered.
constexpr const char* kDoc_Search_Filter = "(DS_SHIPMENT.SHIPMENT_STATUS <= \"2\")";

// Blank or unreadable text counts as zero, so an empty weight or amount cell does not disturb a
// total.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
// An addition that fails returns the first operand, so a running total loses that one addend and
// not what it has gathered so far.
Decimal add(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}
Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}

// A missing grid reads as an empty cell, which the callers treat as a row without a document.
std::string cell(O_Grid* grid, const char* column, int row) {
  return grid != nullptr ? Trim_Text(grid->Get_astext(column, row)) : std::string();
}
// Only the text 1 counts as ticked. A blank flag is the same as 0, so a row that never received a
// flag stays in the shipment.
bool ticked(O_Grid* grid, const char* column, int row) { return cell(grid, column, row) == "1"; }

// The refusals that have no message number.
T_Logic refuse_text(T_Language language, const char* atext, const char* ltext) {
  // The answer is always false, so a handler can show the message and assign the refusal to OK in
  // one statement.
  Show_Message(language, Utf8_To_Cp1256(atext), ltext);
  return kLogicFalse;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

O_Grid* TP_DS_Shipment_Add_Remove::make_grid(QWidget* page, const char* name,
                                             const std::vector<Editor_Column>& columns) {
  auto* grid = new O_Grid(page);
  grid->SetName(name);
  Add_Editor_Columns(grid, columns);
  for (int i = 0; i < grid->columncount(); ++i) {
    O_Column* column = grid->get_column(i);
    const std::string id = column->ID();
    // Decimals follow from the column's id, with weight tested first: INV_GUID_WEIGHT gets 3,
    // while TOTAL_INVOICE and RET_INV_NET_VAL get 2. A new numeric column whose id holds none of
    // these words keeps the grid's default.
    if (id.find("WEIGHT") != std::string::npos) column->SetDecimals(3);
    else if (id.find("TOTAL") != std::string::npos || id.find("VAL") != std::string::npos) column->SetDecimals(2);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // Rows are never deleted here: "Del" marks a document to take out.
  grid->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  return grid;
}

void TP_DS_Shipment_Add_Remove::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("O_Page_Form1");
  const int top = 300;
  // The area above pixel 300 is left to the header controls. A form 1000 wide and 700 high gives
  // pages of 976 by 388, and the grids inside are then sized from w = 960 and h = 350.
  pages->setGeometry(12, top, width() - 24, height() - top - 12);
  std::vector<QWidget*> page;
  for (int i = 0; i < 2; ++i) {
    page.push_back(new QWidget(pages));
    pages->addTab(page.back(), QString());
  }
  // The tabs were added without text. Both caption lists are given here, in the order the tabs
  // were added, and SetLanguage at the end of this method chooses between them.
  pages->SetCaptions_A({Utf8_To_Cp1256("المستندات المشحونة"), Utf8_To_Cp1256("بيانات أخرى")});
  pages->SetCaptions_L({"Shipped Documents", "Deduction Data"});
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN,
                       AH = CONTROL_IS_ALWAYS_HIDDEN;
  const int w = width() - 40, h = height() - top - 50;
  // INV_DS_SHIPMENT is hidden but needed: it holds the shipment an invoice is on now, which the
  // moves take as its origin and Touched_Shipments uses to find the other shipments to refresh.
  // The Del column has no field name because the tick lives on the screen alone.
  O_Grid* inv = make_grid(page[0], kInv_Grid,
                          {{"INV_DOC_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Inv. Id", false, E, 100},
                           {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
                           {"INV_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 80},
                           {"TOTAL_INVOICE", IS_NUM_EDIT, "NET_VAL", nullptr, "قيمة الفاتورة", "Invoice Total", false,
                            D, 90},
                           {"INV_DEL_FLAG", IS_CHECK, "", nullptr, "حذف", "Del", false, E, 40},
                           {"INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "وزن الفاتورة", "Inv Weight", false, D, 80},
                           {"INV_GUID_WEIGHT", IS_NUM_EDIT, "GUID_WEIGHT", nullptr, "وزن إرشادي", "Guid Weight", false,
                            E, 80},
                           {"INV_DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "البوليصة", "Shipment", false, H, 90},
                           {"INV_SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, AH,
                            40},
                           {"INV_SHIPMENT_SHIP_AMOUNT_INV_ID", IS_EDIT, "SHIP_AMOUNT_INV_ID", nullptr, "فاتورة الشحن",
                            "Ship Invoice", false, H, 90}});
  O_Grid* st = make_grid(page[0], kSt_Grid,
                         {{"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم مستند المخزني", "St. Doc. Id", false, E, 110},
                          {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
                          {"DISTR_ID", IS_EDIT, "CUS_VEN_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 80},
                          {"ST_DOC_DEL_FLAG", IS_CHECK, "", nullptr, "حذف", "Del", false, E, 40},
                          {"ST_DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "البوليصة", "Shipment", false, H, 90},
                          {"ST_SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, AH,
                           40}});
  O_Grid* ret = make_grid(page[1], kRet_Grid,
                          {{"RET_INV_ID", IS_EDIT, "DOC_ID", nullptr, "رقم المرتجع", "Ret. Doc. Id", false, E, 110},
                           {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
                           {"RET_INV_NET_VAL", IS_NUM_EDIT, "NET_VAL", nullptr, "القيمة", "Amount", false, D, 95},
                           {"RET_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 90},
                           {"RET_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الإسم", "Name", false, AH, 150},
                           {"RET_INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "الوزن", "Weight", false, D, 80},
                           {"RET_INV_DEL_FLAG", IS_CHECK, "", nullptr, "حذف", "Del", false, E, 40},
                           {"RET_DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "البوليصة", "Shipment", false, H, 90},
                           {"RET_SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, AH,
                            40}});
  for (const auto& [grid, summed] : {std::pair{inv, std::vector<const char*>{"TOTAL_INVOICE", "INV_WEIGHT",
                                                                              "INV_GUID_WEIGHT"}},
                                     std::pair{ret, std::vector<const char*>{"RET_INV_NET_VAL", "RET_INV_WEIGHT"}}})
    for (const char* id : summed) {
      // The footer sums are the grid's own and are separate from Docs_Weight, which leaves out
      // ticked rows.
      grid->get_column_by_id(id)->SetSummed(kLogicTrue);
      grid->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
    }
  for (const auto& [grid, key] : {std::pair{inv, "INV_DOC_ID"}, std::pair{st, "ST_DOC_ID"}, std::pair{ret, "RET_INV_ID"}}) {
    O_Column* column = grid->get_column_by_id(key);
    // One number may stand only once in a grid; twice, it would be weighed twice and handed twice
    // to the attach step.
    column->SetNo_Duplication(kLogicTrue);
    grid->SetRow_Key_Col_Id(key);
  }
  using Cell_Handler = void (TP_DS_Shipment_Add_Remove::*)(O_Column*, int, T_Logic&);
  using Filter_Handler = void (TP_DS_Shipment_Add_Remove::*)(O_PreControl*, O_Flds&);
  using Grid_Handler = void (TP_DS_Shipment_Add_Remove::*)(O_PreControl*, T_Logic&);
  // The inner handler copies this and the member pointer. These helpers end with Create, while the
  // columns go on calling the handlers for as long as the screen lives.
  auto on_valid = [this](O_Grid* g, const char* id, Cell_Handler h) {
    g->get_column_by_id(id)->SetOn_Valid([this, h](O_Column* c, int r, T_Logic& ok) { (this->*h)(c, r, ok); });
  };
  auto on_pre = [this](O_Grid* g, const char* id, Cell_Handler h) {
    g->get_column_by_id(id)->SetOn_PreValid([this, h](O_Column* c, int r, T_Logic& ok) { (this->*h)(c, r, ok); });
  };
  auto on_search = [this](O_Grid* g, const char* id, Filter_Handler h) {
    g->get_column_by_id(id)->SetSearch_Query_Filter_Event(
        [this, h](O_PreControl* s, O_Flds& f) { (this->*h)(s, f); });
  };
  auto on_grid = [this](O_Grid* g, Grid_Handler h) {
    g->SetOnPreValidate([this, h](O_PreControl* s, T_Logic& ok) { (this->*h)(s, ok); });
  };
  on_valid(inv, "INV_DOC_ID", &TP_DS_Shipment_Add_Remove::INV_DOC_ID_Valid);
  on_valid(st, "ST_DOC_ID", &TP_DS_Shipment_Add_Remove::ST_DOC_ID_Valid);
  on_valid(ret, "RET_INV_ID", &TP_DS_Shipment_Add_Remove::RET_INV_ID_Valid);
  // Invoices and returns recompute when Del is ticked. The voucher's flag has no such handler,
  // since vouchers carry neither weight nor value here and cannot change the price.
  on_valid(inv, "INV_DEL_FLAG", &TP_DS_Shipment_Add_Remove::INV_DEL_FLAG_Valid);
  on_valid(ret, "RET_INV_DEL_FLAG", &TP_DS_Shipment_Add_Remove::RET_INV_DEL_FLAG_Valid);
  // One check serves the number columns of all three grids; it learns which grid it is in from the
  // column it receives.
  on_pre(inv, "INV_DOC_ID", &TP_DS_Shipment_Add_Remove::INV_DOC_ID_PreValid);
  on_pre(st, "ST_DOC_ID", &TP_DS_Shipment_Add_Remove::INV_DOC_ID_PreValid);
  on_pre(ret, "RET_INV_ID", &TP_DS_Shipment_Add_Remove::INV_DOC_ID_PreValid);
  on_pre(inv, "INV_DEL_FLAG", &TP_DS_Shipment_Add_Remove::INV_DEL_FLAG_PreValid);
  on_pre(st, "ST_DOC_DEL_FLAG", &TP_DS_Shipment_Add_Remove::ST_DOC_DEL_FLAG_PreValid);
  on_search(inv, "INV_DOC_ID", &TP_DS_Shipment_Add_Remove::INV_DOC_IDSearch_Query_Filter_Event);
  on_search(st, "ST_DOC_ID", &TP_DS_Shipment_Add_Remove::ST_DOC_IDSearch_Query_Filter_Event);
  on_search(ret, "RET_INV_ID", &TP_DS_Shipment_Add_Remove::RET_INV_IDSearch_Query_Filter_Event);
  on_grid(inv, &TP_DS_Shipment_Add_Remove::INV_GRIDPreValidate);
  on_grid(st, &TP_DS_Shipment_Add_Remove::ST_DOC_GRIDPreValidate);
  on_grid(ret, &TP_DS_Shipment_Add_Remove::RET_INV_GRIDPreValidate);
  // With w = 960 the invoice grid takes 576 pixels from x = 4 and ends at 580; the voucher grid
  // starts at 584 and is 380 wide, so the two share the first page with a gap of 4. The return
  // grid has the second page to itself.
  Place_Editor_Grid(*this, inv, 4, 4, w * 3 / 5, h);
  Place_Editor_Grid(*this, st, 8 + w * 3 / 5, 4, w * 2 / 5 - 4, h);
  Place_Editor_Grid(*this, ret, 4, 4, w, h);
  pages->SetLanguage(GetLanguage());
}

const O_Form_Handlers& TP_DS_Shipment_Add_Remove::Form_Handlers() const {
  // Built at the first call and shared by all instances of the screen. That works because the
  // entries are member pointers and hold no object of their own.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Shipment_Add_Remove;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTValid_Filter_Event", &F::DS_SHIPMENTValid_Filter_Event);
    return t;
  }();
  return table;
}

O_Grid* TP_DS_Shipment_Add_Remove::Grid(const char* name) const {
  // Get_Control is not const, hence the cast. The answer is null when the name is unknown or
  // belongs to a control that is not a grid.
  return dynamic_cast<O_Grid*>(const_cast<TP_DS_Shipment_Add_Remove*>(this)->Get_Control(name));
}
std::string TP_DS_Shipment_Add_Remove::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
void TP_DS_Shipment_Add_Remove::set_ctrl(const char* name, const std::string& text) {
  // A name that is not on the form is skipped without an error, so a misspelt name shows up only
  // as a value that stays unchanged.
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}
Decimal TP_DS_Shipment_Add_Remove::ctrl_dec(const char* name) { return text_dec(ctrl_text(name)); }

std::string TP_DS_Shipment_Add_Remove::record_text(const char* name) {
  // Reads the loaded record and not the control, so an edit on the screen does not change what the
  // rules see. Without a record the answer is blank.
  return RecExist() == kLogicTrue ? Trim_Text(Current_Flds().Name_AsText(name)) : std::string();
}

std::string TP_DS_Shipment_Add_Remove::shown_status() { return record_text("SHIPMENT_STATUS"); }

bool TP_DS_Shipment_Add_Remove::loaded_row(const char* grid, int row) const {
  const auto found = f_loaded_rows.find(grid);
  // Loaded rows occupy 1 to the noted count and typed ones follow: with 3 loaded, row 3 is a
  // loaded row and row 4 is not. This holds only while rows are not deleted or inserted above,
  // which is one reason the grids refuse deletion.
  return found != f_loaded_rows.end() && row >= 1 && row <= found->second;
}

void TP_DS_Shipment_Add_Remove::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*combo);
  for (const char* name : {"DS_SHIPMENT_COMP", "DS_SHIPMENT_PLACE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(name))) Fill_Shipment_Lookup_Combo(*combo);
}

// ---------------------------------------------------------------------------
// Loading a shipment

void TP_DS_Shipment_Add_Remove::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(Ship_Not_Counted_Filter("A."));
}

void TP_DS_Shipment_Add_Remove::DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender) {
  // The same filter as the search applies, here without the table prefix, so a typed number is
  // held to the same rule as one picked from the list.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(Ship_Not_Counted_Filter(""));
}

void TP_DS_Shipment_Add_Remove::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  O_UserBtn* process = Panel() != nullptr ? Panel()->Button("SYS_BTN_PROCESS") : nullptr;
  // Enabled again first, because the shipment shown before may have disabled it.
  if (process != nullptr) process->setEnabled(true);
  // Access is withdrawn and the grids are emptied before anything can fail. A number that does not
  // load therefore leaves no rows of the previous shipment behind that could be processed under
  // the new one.
  f_can_access = false;
  Clear_Grids();
  if (Trim_Text(key->GetAsText()).empty()) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // Validation can pass without finding a record. Such a number is refused here, since the status
  // would otherwise read as blank and be judged as if it were a real one.
  if (RecExist() != kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  // The distributor's name follows its code.
  if (auto* distr = dynamic_cast<O_Control*>(Get_Control("DISTR_ID")); distr != nullptr && !ctrl_text("DISTR_ID").empty())
    distr->DoValidate();
  // A shipment past this status is still loaded and shown; it only cannot be processed. The flag
  // also closes the number cells and is tested again when processing starts.
  f_can_access = Ship_Status_Not_Delivered(shown_status());
  if (!f_can_access && process != nullptr) process->setEnabled(false);
  // This has to come before the grids: Load_Grids ends by computing the price, which reads
  // SHIPPING_AMOUNT and IS_SUPPLEMENT. In the other order the price would rest on the values of
  // the shipment shown before.
  if (const int rc = Load_Extras(); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  OK = Execute_Error(Load_Grids());
}

int TP_DS_Shipment_Add_Remove::Load_Extras() {
  O_Query query;
  // Both joins are outer joins, so a shipment without a type or an expense invoice still gives its
  // row. The invoice kind is tested in the On part for the same reason: in the Where it would drop
  // a shipment that has no expense invoice.
  if (const int rc = Open_Bound_Lines(
          query, Getsession_id(),
          {"Select T.SHIPPING_AMOUNT, T.IS_SUPPLEMENT, T.NO_SHIPPING_CHARGE, I.INV_NET_AFTER_TAX",
           "From &DS_SHIPMENT_TBL S",
           "Left Join &DS_SHIPMENT_TYPE_TBL T On T.DS_SHIPMENT_TYPE = S.DS_SHIPMENT_TYPE",
           "Left Join &AR_INV_TBL I On I.FLAG_TYPE = :CREDIT And I.DOC_ID = S.SHIP_AMOUNT_INV_ID",
           "Where S.DS_SHIPMENT = :SHIPMENT"},
          {{"CREDIT", "CR"}, {"SHIPMENT", ctrl_text("DS_SHIPMENT")}});
      rc != 0)
    return rc;
  // Each control is written even when no row is found, so no amount or flag of an earlier shipment
  // stays on the screen.
  const bool found = !query.Eof();
  set_ctrl("SHIPPING_AMOUNT", found ? Dec2Text(text_dec(query.AsText("SHIPPING_AMOUNT"))) : "0");
  set_ctrl("IS_SUPPLEMENT", found && Trim_Text(query.AsText("IS_SUPPLEMENT")) == "1" ? "1" : "0");
  set_ctrl("NO_SHIPPING_CHARGE", found && Trim_Text(query.AsText("NO_SHIPPING_CHARGE")) == "1" ? "1" : "0");
  set_ctrl("WEIGHT_INV_AMOUNT", found ? Dec2Text(text_dec(query.AsText("INV_NET_AFTER_TAX"))) : "0");
  return 0;
}

void TP_DS_Shipment_Add_Remove::Clear_Grids() {
  for (const char* name : {kInv_Grid, kSt_Grid, kRet_Grid})
    if (O_Grid* grid = Grid(name)) {
      grid->Init_Data();
      grid->Init_deleted_Data();
      grid->update();
    }
  // The counts have to go together with the rows. A leftover count of 3 would make the first three
  // numbers typed into an empty grid look loaded, and the attach steps for invoices and returns
  // would pass over them.
  f_loaded_rows.clear();
}

int TP_DS_Shipment_Add_Remove::Load_Grids() {
  struct Fill {
    const char* grid;
    TStringList sql;
    std::vector<std::pair<const char*, const char*>> columns;  // grid column, query column
  };
  // Each entry pairs a statement with the cells its columns fill, so one loop serves all three
  // grids. Invoices and returns come from the same table and differ by FLAG_TYPE, and both leave
  // out voided documents: VOID has to be below 1 or null. The voucher statement has no such
  // condition.
  const std::vector<Fill> fills = {
      {kInv_Grid,
       {"Select A.DOC_ID, A.DISTR_ID, A.NET_VAL, A.INV_WEIGHT, A.GUID_WEIGHT, A.DS_SHIPMENT, S.SHIPMENT_STATUS,",
        "       S.SHIP_AMOUNT_INV_ID",
        "From &AR_INV_TBL A Left Join &DS_SHIPMENT_TBL S On S.DS_SHIPMENT = A.DS_SHIPMENT",
        "Where A.FLAG_TYPE = :CREDIT And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < :ONE Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"INV_DOC_ID", "DOC_ID"}, {"INV_DISTR_ID", "DISTR_ID"}, {"TOTAL_INVOICE", "NET_VAL"},
        {"INV_WEIGHT", "INV_WEIGHT"}, {"INV_GUID_WEIGHT", "GUID_WEIGHT"}, {"INV_DS_SHIPMENT", "DS_SHIPMENT"},
        {"INV_SHIPMENT_STATUS", "SHIPMENT_STATUS"}, {"INV_SHIPMENT_SHIP_AMOUNT_INV_ID", "SHIP_AMOUNT_INV_ID"}}},
      {kRet_Grid,
       {"Select A.DOC_ID, A.DISTR_ID, A.NET_VAL, A.INV_WEIGHT, A.DS_SHIPMENT, S.SHIPMENT_STATUS, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_SHIPMENT_TBL S On S.DS_SHIPMENT = A.DS_SHIPMENT",
        "     Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = :RETURN And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < :ONE Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"RET_INV_ID", "DOC_ID"}, {"RET_DISTR_ID", "DISTR_ID"}, {"RET_INV_NET_VAL", "NET_VAL"},
        {"RET_INV_WEIGHT", "INV_WEIGHT"}, {"RET_DS_SHIPMENT", "DS_SHIPMENT"},
        {"RET_SHIPMENT_STATUS", "SHIPMENT_STATUS"}}},
      {kSt_Grid,
       {"Select A.VOU_ID, A.CUS_VEN_ID, A.DS_SHIPMENT, S.SHIPMENT_STATUS",
        "From &ST_TRANS_HEADERS_TBL A Left Join &DS_SHIPMENT_TBL S On S.DS_SHIPMENT = A.DS_SHIPMENT",
        "Where A.TRANS_TYPE = :ISSUE And A.DS_SHIPMENT = :SHIPMENT", "Order By A.VOU_ID"},
       {{"ST_DOC_ID", "VOU_ID"}, {"DISTR_ID", "CUS_VEN_ID"}, {"ST_DS_SHIPMENT", "DS_SHIPMENT"},
        {"ST_SHIPMENT_STATUS", "SHIPMENT_STATUS"}}},
  };
  const Bound_Values bind = {{"CREDIT", "CR"},
                             {"RETURN", "RD"},
                             {"ISSUE", "SL_IS_SLO_O"},
                             {"ONE", "1"},
                             {"SHIPMENT", ctrl_text("DS_SHIPMENT")}};
  for (const Fill& fill : fills) {
    O_Grid* grid = Grid(fill.grid);
    if (grid == nullptr) continue;
    O_Query query;
    Bound_Values used;
    // A statement is given only the values it names: the voucher one gets ISSUE and SHIPMENT, the
    // invoice one CREDIT, ONE and SHIPMENT. The break keeps a name found on two lines from being
    // bound twice. The test is a plain text search, so no bind name may be the beginning of
    // another.
    for (const auto& value : bind)
      for (const std::string& line : fill.sql)
        if (line.find(":" + value.first) != std::string::npos) {
          used.push_back(value);
          break;
        }
    // A failed read returns at once: grids filled earlier keep their rows, later ones stay empty,
    // and the price is not recomputed.
    if (const int rc = Open_Bound_Lines(query, Getsession_id(), fill.sql, used); rc != 0) return rc;
    int rows = 0;
    for (; !query.Eof(); query.Next()) {
      // A cleared grid keeps one empty row: the first document takes it.
      const int row = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
      for (const auto& [column, field] : fill.columns) grid->Set_astext(column, row, Trim_Text(query.AsText(field)));
      // The name column holds an Arabic and a Latin text, which the list of plain text pairs
      // cannot express. Both are therefore set apart from the others.
      if (std::string_view(fill.grid) == kRet_Grid) {
        grid->Set_atext("RET_DISTR_NAME", row, query.AsText("ANAME"));
        grid->Set_ltext("RET_DISTR_NAME", row, query.AsText("LNAME"));
      }
      // Each of the three grids has one of these columns, and the lookup skips the two that belong
      // to the others.
      for (const char* flag : {"INV_DEL_FLAG", "ST_DOC_DEL_FLAG", "RET_INV_DEL_FLAG"})
        if (grid->get_column_by_id(flag) != nullptr) grid->Set_astext(flag, row, "0");
      grid->Set_Row_Changed(row, kLogicFalse);
      rows = row;
    }
    // Stays 0 for a grid without documents, so each number typed there counts as new.
    f_loaded_rows[fill.grid] = rows;
    grid->update();
  }
  Recalc_Ship_Price();
  return 0;
}

// ---------------------------------------------------------------------------
// Searches and entry rules

void TP_DS_Shipment_Add_Remove::INV_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(kDoc_Search_Filter);
}
void TP_DS_Shipment_Add_Remove::ST_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  INV_DOC_IDSearch_Query_Filter_Event(Sender, Flds);
}
void TP_DS_Shipment_Add_Remove::RET_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  INV_DOC_IDSearch_Query_Filter_Event(Sender, Flds);
}

void TP_DS_Shipment_Add_Remove::INV_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // OK is overwritten whatever it was. The grids are therefore closed until a shipment is loaded,
  // and closed again for one whose status no longer allows changes.
  OK = RecExist() == kLogicTrue && Ship_Status_Not_Delivered(shown_status()) ? kLogicTrue : kLogicFalse;
}
void TP_DS_Shipment_Add_Remove::ST_DOC_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  INV_GRIDPreValidate(Sender, OK);
}
void TP_DS_Shipment_Add_Remove::RET_INV_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  INV_GRIDPreValidate(Sender, OK);
}

void TP_DS_Shipment_Add_Remove::INV_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Custom_Grid* grid = Col != nullptr ? Col->Parent_Grid() : nullptr;
  const std::string name = grid != nullptr ? grid->Ctrl_Name() : std::string();
  // The number of a loaded row cannot be retyped. The attach steps for invoices and returns skip
  // loaded rows, so a new number there would not be linked, and the old document could no longer
  // be marked for removal. A null column gives an empty grid name, which matches no noted count.
  OK = f_can_access && !loaded_row(name.c_str(), Row_No) ? kLogicTrue : kLogicFalse;
}

void TP_DS_Shipment_Add_Remove::INV_DEL_FLAG_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)Row_No;
  // Ticking Del is tested against the counted stage, while the number cells go by the access flag,
  // which tests for delivery. The return grid's Del column is not given this check, so returns can
  // still be ticked where invoices and vouchers cannot.
  OK = Ship_Status_Not_Counted(shown_status()) ? kLogicTrue : kLogicFalse;
}
void TP_DS_Shipment_Add_Remove::ST_DOC_DEL_FLAG_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  INV_DEL_FLAG_PreValid(Col, Row_No, OK);
}

int TP_DS_Shipment_Add_Remove::Read_Doc(const char* grid, int row, const std::string& kind, const std::string& id,
                                        O_Flds& found) {
  (void)grid, (void)row;
  const bool voucher = kind == "SL_IS_SLO_O";
  O_Query query;
  // The voucher statement renames VOU_ID and CUS_VEN_ID to DOC_ID and DISTR_ID, so both kinds
  // answer under the same names and Take_Doc can copy cells without knowing which table was read.
  const TStringList sql =
      voucher ? TStringList{"Select A.VOU_ID As DOC_ID, A.CUS_VEN_ID As DISTR_ID, A.DS_SHIPMENT, S.SHIPMENT_STATUS,",
                            "       S.SHIP_AMOUNT_INV_ID",
                            "From &ST_TRANS_HEADERS_TBL A Left Join &DS_SHIPMENT_TBL S On S.DS_SHIPMENT = A.DS_SHIPMENT",
                            "Where A.TRANS_TYPE = :KIND And A.VOU_ID = :ID"}
              : TStringList{"Select A.DOC_ID, A.DISTR_ID, A.NET_VAL, A.INV_WEIGHT, A.GUID_WEIGHT, A.DS_SHIPMENT,",
                            "       S.SHIPMENT_STATUS, S.SHIP_AMOUNT_INV_ID, D.ANAME, D.LNAME",
                            "From &AR_INV_TBL A Left Join &DS_SHIPMENT_TBL S On S.DS_SHIPMENT = A.DS_SHIPMENT",
                            "     Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
                            "Where A.FLAG_TYPE = :KIND And A.DOC_ID = :ID And (A.VOID < :ONE Or A.VOID Is Null)"};
  Bound_Values bind = {{"KIND", kind}, {"ID", id}};
  // Bound for invoices and returns only, as the voucher statement does not name it.
  if (!voucher) bind.emplace_back("ONE", "1");
  if (const int rc = Open_Bound_Lines(query, Getsession_id(), sql, bind); rc != 0) return rc;
  // A voided invoice or a number of another kind ends here too, because the conditions on VOID and
  // KIND leave no row.
  if (query.Eof()) return kErr_Code_Not_In_Master;
  found.clear_data();
  // Five of these fields are not selected by the voucher statement. For a voucher they are added
  // blank and not asked of the query, so each name exists whichever kind was read.
  for (const char* name : {"DOC_ID", "DISTR_ID", "NET_VAL", "INV_WEIGHT", "GUID_WEIGHT", "DS_SHIPMENT",
                           "SHIPMENT_STATUS", "SHIP_AMOUNT_INV_ID", "ANAME", "LNAME"})
    found.Add_Text_Fld(name, voucher && (std::string_view(name) == "NET_VAL" || std::string_view(name) == "INV_WEIGHT" ||
                                        std::string_view(name) == "GUID_WEIGHT" || std::string_view(name) == "ANAME" ||
                                        std::string_view(name) == "LNAME")
                                 ? std::string()
                                 : Trim_Text(query.AsText(name)));
  return 0;
}

// ---------------------------------------------------------------------------
// Typed documents and "Del" flags

int TP_DS_Shipment_Add_Remove::Take_Doc(const Typed_Doc& doc_type, int Row_No, T_Logic& OK,
                                        const std::function<bool(const O_Flds&, const std::string&)>& refuse) {
  O_Grid* grid = Grid(doc_type.grid);
  const std::string id = cell(grid, doc_type.id_col, Row_No);
  // This also covers a missing grid, because cell answers blank for a null one. Below this line
  // the grid pointer can be used without another test.
  if (id.empty()) return 0;
  O_Flds doc;
  if (const int rc = Read_Doc(doc_type.grid, Row_No, doc_type.kind, id, doc); rc != 0) {
    OK = Execute_Error(rc);
    return rc;
  }
  // The status tested is that of the shipment the document is on now, not the one shown; it is
  // blank when the document is on none. All refusals come before the first cell is written, so a
  // refused number leaves the rest of its row as it was.
  if (!doc_type.status_ok(doc.Name_AsText("SHIPMENT_STATUS"))) {
    OK = Execute_Error(doc_type.refusal);
    return doc_type.refusal;
  }
  // The callback has already shown its message and set OK through its capture. The -1 only tells
  // the caller that the document was not taken.
  if (refuse && refuse(doc, id)) return -1;
  for (const Doc_Cell& one : doc_type.cells) {
    const std::string text = doc.Name_AsText(one.field);
    switch (one.how) {
      case Doc_Cell::kText: grid->Set_astext(one.column, Row_No, text); break;
      case Doc_Cell::kArabic: grid->Set_atext(one.column, Row_No, text); break;
      case Doc_Cell::kLatin: grid->Set_ltext(one.column, Row_No, text); break;
    }
  }
  // Only a blank flag becomes 0, so a number entered again on a ticked row keeps its tick.
  if (cell(grid, doc_type.del_col, Row_No).empty()) grid->Set_astext(doc_type.del_col, Row_No, "0");
  Recalc_Ship_Price();
  return 0;
}

void TP_DS_Shipment_Add_Remove::INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Invoices move only while their present shipment is not counted. The description is static, so
  // it is built once and must hold nothing that belongs to one screen instance.
  static const Typed_Doc invoice = {kInv_Grid,
                                    "INV_DOC_ID",
                                    "INV_DEL_FLAG",
                                    "CR",
                                    Ship_Status_Not_Counted,
                                    kDS_Shipment_Counted,
                                    {{"INV_DISTR_ID", "DISTR_ID"},
                                     {"TOTAL_INVOICE", "NET_VAL"},
                                     {"INV_WEIGHT", "INV_WEIGHT"},
                                     {"INV_GUID_WEIGHT", "GUID_WEIGHT"},
                                     {"INV_DS_SHIPMENT", "DS_SHIPMENT"},
                                     {"INV_SHIPMENT_STATUS", "SHIPMENT_STATUS"},
                                     {"INV_SHIPMENT_SHIP_AMOUNT_INV_ID", "SHIP_AMOUNT_INV_ID"}}};
  // Another shipment's expense invoice never moves.
  Take_Doc(invoice, Row_No, OK, [&](const O_Flds& doc, const std::string& id) {
    // An invoice is its shipment's expense invoice when that shipment names it in
    // SHIP_AMOUNT_INV_ID. An invoice on no shipment cannot be one and passes.
    if (doc.Name_AsText("DS_SHIPMENT").empty() || doc.Name_AsText("SHIP_AMOUNT_INV_ID") != id) return false;
    OK = refuse_text(GetLanguage(), "لا يمكن إختيار فاتورة مصروفات الشحن", "Can not Choose exp. invoice");
    return true;
  });
}

void TP_DS_Shipment_Add_Remove::ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  static const Typed_Doc voucher = {kSt_Grid,
                                    "ST_DOC_ID",
                                    "ST_DOC_DEL_FLAG",
                                    "SL_IS_SLO_O",
                                    Ship_Status_Not_Counted,
                                    kDS_Shipment_Counted,
                                    {{"DISTR_ID", "DISTR_ID"},
                                     {"ST_DS_SHIPMENT", "DS_SHIPMENT"},
                                     {"ST_SHIPMENT_STATUS", "SHIPMENT_STATUS"}}};
  // No extra refusal is passed: for a voucher, finding the row and the status of its shipment
  // decide alone.
  Take_Doc(voucher, Row_No, OK);
}

void TP_DS_Shipment_Add_Remove::RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Returns stay movable longer than invoices and vouchers: they are refused at delivery and not
  // already at counting. The distributor's name is listed twice, because one column takes both its
  // Arabic and its Latin text.
  static const Typed_Doc ret = {kRet_Grid,
                                "RET_INV_ID",
                                "RET_INV_DEL_FLAG",
                                "RD",
                                Ship_Status_Not_Delivered,
                                kDS_Shipment_Delivered,
                                {{"RET_INV_NET_VAL", "NET_VAL"},
                                 {"RET_DISTR_ID", "DISTR_ID"},
                                 {"RET_DISTR_NAME", "ANAME", Doc_Cell::kArabic},
                                 {"RET_DISTR_NAME", "LNAME", Doc_Cell::kLatin},
                                 {"RET_INV_WEIGHT", "INV_WEIGHT"},
                                 {"RET_DS_SHIPMENT", "DS_SHIPMENT"},
                                 {"RET_SHIPMENT_STATUS", "SHIPMENT_STATUS"}}};
  Take_Doc(ret, Row_No, OK);
}

void TP_DS_Shipment_Add_Remove::INV_DEL_FLAG_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  const std::string own = ctrl_text("SHIP_AMOUNT_INV_ID");
  // The blank test matters when the shipment has no expense invoice yet: without it an empty row
  // would match the blank number and be refused. Removing the real one would leave the shipment
  // naming an invoice that is no longer on it.
  if (!own.empty() && cell(Grid(kInv_Grid), "INV_DOC_ID", Row_No) == own) {
    OK = refuse_text(GetLanguage(), "لا يمكن مسح فاتورة مصروفات الشحن", "Can not delete exp. invoice");
    return;
  }
  Recalc_Ship_Price();
}

void TP_DS_Shipment_Add_Remove::RET_INV_DEL_FLAG_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)Row_No, (void)OK;
  Recalc_Ship_Price();
}

// ---------------------------------------------------------------------------
// Weight and price

Decimal TP_DS_Shipment_Add_Remove::Docs_Weight() {
  Decimal weight;
  // Invoices add and returns subtract. Invoices of 5.000 and 2.500 with a return of 1.250 give
  // 6.250; ticking Del on the second invoice gives 3.750. The sign travels with the column names,
  // so one loop serves both grids, and vouchers have no part in the weight.
  for (const auto& [name, id_col, weight_col, del_col, sign] :
       {std::tuple{kInv_Grid, "INV_DOC_ID", "INV_WEIGHT", "INV_DEL_FLAG", 1},
        std::tuple{kRet_Grid, "RET_INV_ID", "RET_INV_WEIGHT", "RET_INV_DEL_FLAG", -1}}) {
    O_Grid* grid = Grid(name);
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
      // A document marked to leave is out of the weight at once, so the price already shows the
      // shipment as it will stand after processing.
      if (cell(grid, id_col, row).empty() || ticked(grid, del_col, row)) continue;
      const Decimal one = text_dec(grid->Get_astext(weight_col, row));
      weight = sign > 0 ? add(weight, one) : sub(weight, one);
    }
  }
  return weight;
}

void TP_DS_Shipment_Add_Remove::Recalc_Ship_Price() {
  const Decimal weight = Docs_Weight();
  set_ctrl("SHIP_TOTAL_WEIGHT", Dec2Text(weight));
  const Decimal fixed = ctrl_dec("SHIPPING_AMOUNT");
  // A fixed amount from the shipment type wins whenever it is above zero, and the weight then has
  // no effect on the price. Otherwise the price is looked up by location, place, company and
  // weight. Place and company come from the stored record, not from the controls.
  const Decimal price =
      fixed > Decimal()
          ? fixed
          : Get_Shipping_Price(Getsession_id(), ctrl_text("LOC_ID"), record_text("DS_SHIPMENT_PLACE"),
                               record_text("DS_SHIPMENT_COMP"), weight,
                               ctrl_text("IS_SUPPLEMENT") == "1" ? kLogicTrue : kLogicFalse);
  set_ctrl("WEIGHT_PRICE", Dec2Text(price));
}

// ---------------------------------------------------------------------------
// Processing

int TP_DS_Shipment_Add_Remove::Refresh_Expense_Invoice() {
  if (ctrl_text("NO_SHIPPING_CHARGE") == "1") return 0;
  const Decimal price = ctrl_dec("WEIGHT_PRICE");
  // The invoice is left alone when the price is zero or below, or equals the amount it already
  // carries: with 40 on the invoice a price of 40 changes nothing, while 45 saves it again.
  if (!(price > Decimal()) || price == ctrl_dec("WEIGHT_INV_AMOUNT")) return 0;
  // The number goes in and comes out of the save: blank when the shipment has no expense invoice
  // yet.
  std::string inv_id = ctrl_text("SHIP_AMOUNT_INV_ID");
  std::string date;
  if (auto* c = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"))) date = Trim_Text(c->GetAsDate());
  const int rc = Save_Ship_Expense_Invoice(*this, ctrl_text("DISTR_ID"), "", "", ctrl_text("LOC_ID"),
                                           ctrl_text("DS_SHIPMENT"), date, price, inv_id);
  // Kept in the control because Process_Documents reads it from there in its next step, to write
  // it on the shipment.
  if (rc == 0) set_ctrl("SHIP_AMOUNT_INV_ID", inv_id);
  return rc;
}

namespace {

// The rows of a grid as documents to move: those with a number, ticked
// "Del" (`del`) or not, and of those loaded (`loaded_too`) or typed only.
template <class Loaded>
std::vector<Ship_Doc_Move> grid_docs(O_Grid* grid, const char* id_col, const char* del_col, const char* from_col,
                                     const char* guid_col, bool del, bool loaded_too, Loaded loaded) {
  std::vector<Ship_Doc_Move> docs;
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    const std::string id = cell(grid, id_col, row);
    // Attaching passes del false and detaching passes del true, so a row goes to one of the two
    // and not to both. With rows 1 to 3 loaded, row 4 typed and nothing ticked, a call that
    // excludes loaded rows returns row 4 alone.
    if (id.empty() || ticked(grid, del_col, row) != del || (!loaded_too && loaded(row))) continue;
    // Each document carries the shipment noted in its row as its origin. The guide weight stays
    // blank for callers that give no column for it.
    docs.push_back({id, cell(grid, from_col, row), guid_col != nullptr ? cell(grid, guid_col, row) : std::string()});
  }
  return docs;
}

}  // namespace

int TP_DS_Shipment_Add_Remove::Attach_Invoices() {
  // Loaded invoices already name this shipment, so only typed ones are attached. The guide weight
  // goes along from the grid, where the user may have changed it.
  const Ship_Doc_Target target{ctrl_text("DS_SHIPMENT"), record_text("DS_SHIPMENT_COMP"), record_text("DS_SHIPMENT_PLACE"),
                               ctrl_text("DISTR_ID")};
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kInv_Grid), "INV_DOC_ID", "INV_DEL_FLAG", "INV_DS_SHIPMENT",
                                            "INV_GUID_WEIGHT", false, false,
                                            [this](int row) { return loaded_row(kInv_Grid, row); }))
    if (const int rc = Attach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::invoice, target, doc); rc != 0) return rc;
  return 0;
}

int TP_DS_Shipment_Add_Remove::Detach_Invoices() {
  // Ticked rows are taken whether loaded or typed, which is why the loaded test passed here simply
  // answers true.
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kInv_Grid), "INV_DOC_ID", "INV_DEL_FLAG", "INV_DS_SHIPMENT", nullptr,
                                            true, true, [](int) { return true; }))
    if (const int rc = Detach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::invoice, doc); rc != 0) return rc;
  return 0;
}

int TP_DS_Shipment_Add_Remove::Attach_Returns() {
  const Ship_Doc_Target target{ctrl_text("DS_SHIPMENT"), record_text("DS_SHIPMENT_COMP"), record_text("DS_SHIPMENT_PLACE"),
                               ctrl_text("DISTR_ID")};
  // Unlike invoices, returns have no guide weight column, so none is passed on.
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kRet_Grid), "RET_INV_ID", "RET_INV_DEL_FLAG", "RET_DS_SHIPMENT",
                                            nullptr, false, false,
                                            [this](int row) { return loaded_row(kRet_Grid, row); }))
    if (const int rc = Attach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::ret, target, doc); rc != 0) return rc;
  return 0;
}

int TP_DS_Shipment_Add_Remove::Detach_Returns() {
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kRet_Grid), "RET_INV_ID", "RET_INV_DEL_FLAG", "RET_DS_SHIPMENT",
                                            nullptr, true, true, [](int) { return true; }))
    if (const int rc = Detach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::ret, doc); rc != 0) return rc;
  return 0;
}

int TP_DS_Shipment_Add_Remove::Attach_Vouchers() {
  // Vouchers take the shipment number alone; company, place and distributor are passed blank.
  // Loaded vouchers are included here, so those already on the shipment are written again with the
  // same number.
  const Ship_Doc_Target target{ctrl_text("DS_SHIPMENT"), "", "", ""};
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kSt_Grid), "ST_DOC_ID", "ST_DOC_DEL_FLAG", "ST_DS_SHIPMENT", nullptr,
                                            false, true, [](int) { return true; }))
    if (const int rc = Attach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::voucher, target, doc); rc != 0) return rc;
  return 0;
}

int TP_DS_Shipment_Add_Remove::Detach_Vouchers() {
  for (const Ship_Doc_Move& doc : grid_docs(Grid(kSt_Grid), "ST_DOC_ID", "ST_DOC_DEL_FLAG", "ST_DS_SHIPMENT", nullptr,
                                            true, true, [](int) { return true; }))
    if (const int rc = Detach_Ship_Doc(Getsession_id(), Ship_Doc_Kind::voucher, doc); rc != 0) return rc;
  return 0;
}

std::vector<std::string> TP_DS_Shipment_Add_Remove::Touched_Shipments() {
  // The shown shipment has to stay first, because Refresh_Touched_Shipments treats position 0
  // differently.
  std::vector<std::string> touched = {ctrl_text("DS_SHIPMENT")};
  for (const auto& [name, column] : {std::pair{kInv_Grid, "INV_DS_SHIPMENT"}, std::pair{kRet_Grid, "RET_DS_SHIPMENT"},
                                     std::pair{kSt_Grid, "ST_DS_SHIPMENT"}}) {
    O_Grid* grid = Grid(name);
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
      const std::string shipment = cell(grid, column, row);
      // A shipment is listed once however many documents came from it: with shipment 10 shown and
      // rows from 10, 12 and 12, the list is 10, 12. Blank origins are skipped, since a document
      // that was on no shipment leaves none to refresh.
      if (!shipment.empty() && std::find(touched.begin(), touched.end(), shipment) == touched.end())
        touched.push_back(shipment);
    }
  }
  return touched;
}

int TP_DS_Shipment_Add_Remove::Refresh_Touched_Shipments() {
  const std::string session = Getsession_id();
  const std::vector<std::string> touched = Touched_Shipments();
  for (std::size_t i = 0; i < touched.size(); ++i) {
    // This shipment's expense invoice was repriced by step 2 from the
    // documents as they now stand; repricing it again from the price
    // stored before this process would undo that.
    if (i > 0)
      if (const int rc = Update_Ship_Expense_Invoice(*this, touched[i]); rc != 0) return rc;
    // Comes after the expense invoice, so that the totals are taken with that invoice as it now
    // stands.
    if (const int rc = Update_Shipment_Totals(session, touched[i]); rc != 0) return rc;
    Remove_Ship_Expense_Stock_Items(session, touched[i]);
  }
  return 0;
}

int TP_DS_Shipment_Add_Remove::Process_Documents() {
  // Both conditions are tested again here and do not rely on the process button having been
  // disabled.
  if (RecExist() != kLogicTrue) return kErr_Code_Not_In_Master;
  if (!f_can_access) return kDS_Shipment_Delivered;
  // Computed once more from the rows as they stand, so the expense invoice is priced with the
  // final ticks and typed documents.
  Recalc_Ship_Price();
  int rc = Refresh_Expense_Invoice();
  // From here each step runs only if those before it succeeded, and the first failing status is
  // what the caller gets. The number has to be written now, because the refresh at the end works
  // from the stored shipments.
  if (rc == 0) rc = Set_Shipment_Expense_Inv_Id(Getsession_id(), ctrl_text("DS_SHIPMENT"), ctrl_text("SHIP_AMOUNT_INV_ID"));
  if (rc == 0) rc = Attach_Invoices();
  if (rc == 0) rc = Detach_Invoices();
  if (rc == 0) rc = Attach_Returns();
  if (rc == 0) rc = Detach_Returns();
  if (rc == 0) rc = Attach_Vouchers();
  if (rc == 0) rc = Detach_Vouchers();
  // Has to come last: it recomputes the shipments that lost documents as well as this one, and it
  // needs the links the steps above have written.
  if (rc == 0) rc = Refresh_Touched_Shipments();
  return rc;
}

void TP_DS_Shipment_Add_Remove::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The process shows the number once as it rolls back.
  SetOp_error(Process_Documents());
}

void TP_DS_Shipment_Add_Remove::O_PFrmProp1After_Commit(QObject* Sender) {
  // The screen is emptied only after the commit. When a step fails the rows stay, so the user can
  // correct them and process again.
  Do_Clear_Form(Sender);
  Clear_Grids();
  // Bars another run until a shipment number has been loaded again.
  f_can_access = false;
}

void Register_Ship_Docs_Screen() {
  Register_Screen<TP_DS_Shipment_Add_Remove>("TP_DS_Shipment_Add_Remove", "p_ds_shipment_add_remove.json",
                                             embedded::distr_p_ds_shipment_add_remove_json);
}

}  // namespace vdo
