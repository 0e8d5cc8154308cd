// The cash (counter) shipment (see cash_ship_form.h).
#include "distribution/screens/shipments/cash_ship_form.h"

#include <QWidget>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/payment/pay_late_form.h"
#include "distribution/screens/shipments/ship_abs_form.h"
#include "distribution/screens/shipments/ship_deductions.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/med_form.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/button_column.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "modules/menu_rows.h"
#include "session/message_boxes.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::embedded {
// Definition texts of the counter screen and the search screen, used by Register_Cash_Ship_Screens
// at the end.
extern const std::string_view distr_t_ds_cash_ship_json;
extern const std::string_view distr_s_ds_cash_ship_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Dictionary from which Save_New_Cash_Ship draws the next shipment number.
constexpr const char* kDict = "DS_CASH_SHIP";
// Marks a shipment as a cash one. It is written to SHIP_FLAG on a new record and again before each
// save, and both filters on DETAILED compare with it, so all of these must use the same value.
constexpr const char* kCash_Flag = "A";

// Blank padding is trimmed first, and text that Text2Dec refuses counts as zero, so one unreadable
// cell can't stop a total.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
// When Dec_Add reports a failure the left operand is returned unchanged, so a running sum keeps
// what it had: add(100, x) stays 100 if x can't be added.
Decimal add(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}
// Same rule as add: a failed subtraction returns the left operand.
Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}
// The printer of that name when it is installed; "" otherwise.
std::string installed(const std::vector<std::string>& printers, const std::string& name) {
  // An unset printer parameter ends here, and print_shipment then skips that layout.
  if (name.empty()) return {};
  for (const std::string& p : printers)
    if (p == name) return p;
  return {};
}

}  // namespace

// ===========================================================================
// The document

TT_DS_Abs_Cash_Ship::TT_DS_Abs_Cash_Ship() = default;
TT_DS_Abs_Cash_Ship::~TT_DS_Abs_Cash_Ship() = default;

// Loads what depends on the session: dictionaries, parameters, the cashier shift and document
// numbering. DOC_DATEInitData and LOC_IDInitData read the results, so the session has to be set
// before a new record is initialised.
void TT_DS_Abs_Cash_Ship::Setsession_id(const std::string& id) {
  O_DEForm::Setsession_id(id);
  // Without a session there is nothing to look up, and the earlier parameters and shift stay as
  // they were.
  if (id.empty()) return;
  Add_Invoice_Type_Dicts(id);
  ds_Params = Create_SA_Params(id);
  if (ds_Params) ds_Params->Load_Parameters();
  // The user's open cashier shift; today without one.
  F_Shift_Id.clear();
  F_Shift_Date.clear();
  // A shift date counts only if it holds a digit from 1 to 9. A zero date such as 00/00/0000 has
  // none, so it is treated like a missing shift: the shift id is cleared and today's date is used.
  if (Get_Open_Shift(id, Get_Session_User_Id(id), F_Shift_Id, F_Shift_Date) != 0 ||
      F_Shift_Date.find_first_of("123456789") == std::string::npos) {
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  Setup_DS_Doc_Numbering(id);
}

void TT_DS_Abs_Cash_Ship::Create(QWidget* owner) {
  // The base form comes first, because Make_Pages measures the form and places its grids in it.
  O_DEForm::Create(owner);
  Make_Pages();
}

// Gives an empty text until Setsession_id has created the parameters, so callers need no null
// check.
std::string TT_DS_Abs_Cash_Ship::param(const char* name) {
  return ds_Params ? Trim_Text(ds_Params->Param_Text(name)) : std::string();
}

// Builds the three tabs and their seven grids in code. The grid names and column ids given here
// are the keys by which loading, totals, saving and printing find their cells, so renaming one
// means changing those methods too.
void TT_DS_Abs_Cash_Ship::Make_Pages() {
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("O_Page_Form1");
  const int top = 310;
  // With a form 700 high the tab control is 378 high, page_h is 350 and each grid gets 342.
  pages->setGeometry(12, top, width() - 24, height() - top - 12);
  const int page_h = height() - top - 40;
  std::vector<QWidget*> page;
  for (int i = 0; i < 3; ++i) {
    page.push_back(new QWidget(pages));
    pages->addTab(page.back(), QString());
    // Sized now: the grids are placed, and mirrored, within it.
    page.back()->resize(width() - 28, page_h);
  }
  // The Arabic tab captions are converted to Windows-1256 before they are handed over, unlike the
  // column titles below, which are passed as they are.
  pages->SetCaptions_A({Utf8_To_Cp1256("الفواتير"), Utf8_To_Cp1256("الأصناف-الخصومات"), Utf8_To_Cp1256("خصومات الأعضاء")});
  pages->SetCaptions_L({"Invoices", "Stock-doc and items", "Distr. Deductions"});
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN,
                       AH = CONTROL_IS_ALWAYS_HIDDEN;
  // Two grids share a page. With a form 1000 wide, w is 960: the left grid runs from 4 to 480, the
  // right one from 488 to 964, inside a page 972 wide.
  const int w = width() - 40, gh = page_h - 8;
  // Creates one grid with its columns, footer sums and position. Passing fixed_rows as true blocks
  // inserting and deleting rows; just the two deduction grids of the third page pass false.
  auto grid = [&](QWidget* parent, const char* name, const std::vector<Editor_Column>& columns, int left, int gw,
                  std::initializer_list<const char*> summed, bool fixed_rows) {
    auto* g = new O_Grid(parent);
    g->SetName(name);
    Add_Editor_Columns(g, columns);
    for (const char* id : summed) {
      // There is no null check, so each id in summed must also appear in columns.
      g->get_column_by_id(id)->SetSummed(kLogicTrue);
      g->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
      g->get_column_by_id(id)->SetDecimals(2);
    }
    g->SetFooter_Draw(kLogicTrue);
    if (fixed_rows) {
      // Rows come from the documents: the user inserts and deletes none.
      g->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
      g->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    }
    Place_Editor_Grid(*this, g, left, 4, gw, gh);
    return g;
  };
  // INV_TOTAL_BP is hidden here but is still filled by Load_Grids and Read_Doc_Row.
  grid(page[0], "INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"INV_DOC_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Inv. Id", false, D, 100},
        {"INV_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 80},
        {"TOTAL_INVOICE", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "قيمة الفاتورة", "Invoice Total", false, D, 95},
        {"INV_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 150},
        {"INV_TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", nullptr, "النقاط", "BP", false, H, 60}},
       4, w / 2 - 4, {"TOTAL_INVOICE", "INV_TOTAL_BP"}, true);
  grid(page[0], "RET_INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"RET_INV_ID", IS_EDIT, "DOC_ID", nullptr, "رقم المرتجع", "Ret. Doc. Id", false, D, 100},
        {"RET_INV_NET_VAL", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "القيمة", "Amount", false, D, 85},
        {"RET_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 75},
        {"RET_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 110},
        {"RET_ORG_INV_ID", IS_EDIT, "ORG_INV_ID", nullptr, "الفاتورة", "Invoice", false, D, 80}},
       8 + w / 2, w / 2 - 4, {"RET_INV_NET_VAL"}, true);
  // This grid is filled by Load_Items from the shipment's net items, not by Load_Grids like the
  // other six... see Load_Items for the order of its steps.
  grid(page[1], "ITEMS_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م.", "Ser.", false, D, 30},
        {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الوصف", "Item Name", false, D, 150},
        {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, D, 60},
        {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, D, 80},
        {"SHELF_NO", IS_EDIT, "SHELF_NO", nullptr, "رقم الرف", "Shelf No", false, D, 60},
        {"BIN_LOC", IS_EDIT, "BIN_LOC", nullptr, "الموقع", "Bin Loc", false, D, 60}},
       4, w / 2 - 4, {"QTY"}, true);
  grid(page[1], "ST_DOC_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم مستند المخزن", "ST. Doc. Id", false, D, 100},
        {"STOCK_WEIGHT", IS_NUM_EDIT, "LABOR", nullptr, "وزن السند المخزني", "Stock Doc. Weight", false, D, 90},
        {"ORG_VOU", IS_EDIT, "ORG_VOU", nullptr, "رقم الفاتورة", "Invoice No", false, D, 90},
        {"ST_DISTR_ID", IS_EDIT, "CUS_VEN_ID", nullptr, "رقم الموزع", "Distr Id", false, AH, 60},
        {"ST_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 110}},
       8 + w / 2, w / 2 - 4, {"STOCK_WEIGHT"}, true);
  // The user types the distributor, but the amount and the voucher are display only:
  // FILL_DESERVE_BTNClick brings them from the payment screen.
  grid(page[2], "DISTR_BONUS_DEDUCT_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"DISTR_BONUS_DEDUCT_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, E, 85},
        {"DEDUCT_DESERV_COMM", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "خصم عمولة مستحقة", "Deduct Desrve Comm", false, D,
         110},
        {"DISTR_BONUS_DEDUCT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 120},
        {"DS_PAY_FOR_DISTR", IS_EDIT, "DS_PAY_FOR_DISTR", nullptr, "سند الصرف", "Payment", false, D, 90}},
       4, w / 2 - 4, {"DEDUCT_DESERV_COMM"}, false);
  // Here the amount is typed by the user. DS_DISTR_DEDUCTION is display only and is written by
  // Save_Deductions once the row has a voucher.
  grid(page[2], "DISTR_DEDUCT_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"DISTR_DEDUCT_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, E, 85},
        {"DISTR_DEDUCT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 120},
        {"DEDUCT_CALC_COMM", IS_NUM_EDIT, "NET_VAL", nullptr, "خصم عمولة محسوبة", "Deduct Calc. Comm", false, E, 110},
        {"DS_DISTR_DEDUCTION", IS_EDIT, "DS_DISTR_DEDUCTION", nullptr, "سند الخصم", "Deduction", false, D, 90}},
       8 + w / 2, w / 2 - 4, {"DEDUCT_CALC_COMM"}, false);
  for (const auto& [g, c, dict] : {std::tuple{"DISTR_BONUS_DEDUCT_GRID", "DISTR_BONUS_DEDUCT_ID", "DS_DISTR"},
                                   std::tuple{"DISTR_DEDUCT_GRID", "DISTR_DEDUCT_ID", "DS_DISTR"}})
    if (O_Column* column = Grid(g)->get_column_by_id(c)) column->SetDict_ID(dict);
  // These handlers capture this. They live in grids that are placed inside this form.
  Grid("INV_GRID")->get_column_by_id("INV_DOC_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { INV_DOC_ID_Valid(c, r, ok); });
  Grid("RET_INV_GRID")->get_column_by_id("RET_INV_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { RET_INV_ID_Valid(c, r, ok); });
  O_Column* amount = Grid("DISTR_DEDUCT_GRID")->get_column_by_id("DEDUCT_CALC_COMM");
  // PreValid refuses an amount while the row has no distributor; Valid then refreshes the header
  // totals.
  amount->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { DEDUCT_CALC_COMM_PreValid(c, r, ok); });
  amount->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DEDUCT_CALC_COMM_Valid(c, r, ok); });
  // Comes last, when the captions in both languages are already set.
  pages->SetLanguage(GetLanguage());
}

O_Grid* TT_DS_Abs_Cash_Ship::Grid(const char* name) const {
  // The const_cast lets this const method call Get_Control. The result is null for an unknown name
  // and also for a control that is not an O_Grid.
  return dynamic_cast<O_Grid*>(const_cast<TT_DS_Abs_Cash_Ship*>(this)->Get_Control(name));
}
O_Control* TT_DS_Abs_Cash_Ship::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }
// A missing control reads as empty text, so callers can't tell it from an empty one.
std::string TT_DS_Abs_Cash_Ship::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
// Missing, empty or unreadable controls all give zero.
Decimal TT_DS_Abs_Cash_Ship::ctrl_dec(const char* name) { return text_dec(ctrl_text(name)); }
void TT_DS_Abs_Cash_Ship::set_ctrl_dec(const char* name, Decimal value) {
  // A control the screen definition doesn't have is skipped silently.
  if (O_Control* c = ctrl(name)) c->SetAsText(Dec2Text(value));
}
std::string TT_DS_Abs_Cash_Ship::Doc_Date() {
  // Read through GetAsDate rather than GetAsText, so callers get the control's date value.
  O_Control* c = ctrl("DOC_DATE");
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}

// Common way for the save and delete events to stop: the error is shown, OK turns false, and the
// session gets the error number. A number already set on the session is kept, so the first cause
// isn't replaced by a later one.
void TT_DS_Abs_Cash_Ship::Refuse(int rc, T_Logic& OK) {
  Execute_Error(rc);
  if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  OK = kLogicFalse;
}

// ---------------------------------------------------------------------------
// Header

void TT_DS_Abs_Cash_Ship::DOC_DATEInitData(O_PreControl* Sender) {
  // A new shipment takes the date of the cashier's open shift, or today's when Setsession_id found
  // none.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TT_DS_Abs_Cash_Ship::LOC_IDInitData(O_PreControl* Sender) {
  // The default location comes from the parameter DEF_SL_LOC and is empty when that isn't set.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
void TT_DS_Abs_Cash_Ship::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, nullptr));
}
void TT_DS_Abs_Cash_Ship::SHIP_FLAGInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kCash_Flag);
}

// Shows the distributor's points for the month. Both fields are zeroed first, so clearing the
// distributor, or a failed lookup, doesn't leave the previous one's points standing.
void TT_DS_Abs_Cash_Ship::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_CustomControl*>(Sender);
  if (id == nullptr) return;
  set_ctrl_dec("PERSONAL_BP", Decimal());
  set_ctrl_dec("TOTAL_DISTR_BP", Decimal());
  if (ctrl_text("DISTR_ID").empty()) return;
  Show_Distr_Month_BP(*this, id, OK);
}

// Limits the search to cash shipments that are not void. The ## names in the condition stand for
// the text fields added below it, so the names must match exactly.
void TT_DS_Abs_Cash_Ship::DS_CASH_ShipSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  control->SetSQL_Where("A.DETAILED = ##CASH_FLAG and ((A.VOID < ##CASH_VOID) OR (A.VOID IS NULL))");
  Flds.Add_Text_Fld("CASH_FLAG", kCash_Flag);
  Flds.Add_Text_Fld("CASH_VOID", "1");
}

// Keeps a typed number from matching a shipment of another kind. Unlike the search filter it has
// no void condition, so this filter doesn't exclude a void cash shipment entered by number.
void TT_DS_Abs_Cash_Ship::DS_CASH_ShipValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("DETAILED = " + Sql_Literal(kCash_Flag));
}

// Loads a shipment by its number and brings grids, totals, items and points in line with it. It
// serves both a number typed by the user and the reload after Save_New_Cash_Ship.
void TT_DS_Abs_Cash_Ship::DS_CASH_ShipValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  const std::string number = Trim_Text(id->GetAsText());
  // Validating the number already on screen again does nothing, so rows typed but not yet saved
  // survive. OK keeps the value it came with.
  if (number == f_shown_shipment && RecExist() == kLogicTrue) return;
  // The filter has to be on the control before Valid_Id runs the lookup.
  if (auto* custom = dynamic_cast<O_CustomControl*>(Sender)) DS_CASH_ShipValid_Filter_Event(custom);
  OK = Execute_Error(Valid_Id(id));
  if (OK != kLogicTrue) return;
  f_shown_shipment = number;
  // An accepted number without a stored record leaves the grids as they are.
  if (RecExist() != kLogicTrue) return;
  Load_Grids();
  // Must follow Load_Grids, because it sums the cells just loaded. The items don't enter the
  // totals, so Load_Items can come later.
  Calc_Totals();
  Load_Items();
  // Validating the distributor brings up its points for the shipment now shown. An empty
  // distributor is skipped.
  if (O_Control* distr = ctrl("DISTR_ID"); distr != nullptr && !ctrl_text("DISTR_ID").empty()) distr->DoValidate();
}

// ---------------------------------------------------------------------------
// Grids

int TT_DS_Abs_Cash_Ship::Load_Grids() {
  // Refills the grids listed in fills from the database. Each is emptied first, so rows typed but
  // not saved are lost. A query that fails leaves its grid empty while the others still load, and
  // the first failure is returned.
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_CASH_SHIP");
  // One grid's recipe: its name, the column that takes the Arabic and Latin names, the query with
  // its :SHIPMENT value, and the plain columns to copy.
  struct Fill {
    const char* grid;
    const char* name_col;
    TStringList sql;
    std::vector<std::pair<const char*, const char*>> columns;  // grid column, query column
  };
  // Invoices and returns come from the same table and differ by FLAG_TYPE: CA for invoices, RC for
  // returns. The left joins keep a document whose distributor has no record; its name is then
  // empty. Every query must select ANAME and LNAME, as the loop below reads them for each grid.
  const std::vector<Fill> fills = {
      {"INV_GRID", "INV_DISTR_NAME",
       {"Select A.DOC_ID, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'CA' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"INV_DOC_ID", "DOC_ID"}, {"INV_DISTR_ID", "DISTR_ID"}, {"TOTAL_INVOICE", "INV_NET_AFTER_TAX"},
        {"INV_TOTAL_BP", "TOTAL_BP"}}},
      {"RET_INV_GRID", "RET_DISTR_NAME",
       {"Select A.DOC_ID, A.INV_NET_AFTER_TAX, A.DISTR_ID, A.ORG_INV_ID, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'RC' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"RET_INV_ID", "DOC_ID"}, {"RET_INV_NET_VAL", "INV_NET_AFTER_TAX"}, {"RET_DISTR_ID", "DISTR_ID"},
        {"RET_ORG_INV_ID", "ORG_INV_ID"}}},
      {"ST_DOC_GRID", "ST_DISTR_NAME",
       {"Select A.VOU_ID, A.LABOR, A.ORG_VOU, A.CUS_VEN_ID, D.ANAME, D.LNAME",
        "From &ST_TRANS_HEADERS_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.CUS_VEN_ID",
        "Where A.TRANS_TYPE = 'SL_IS_SLO_O' And A.DS_SHIPMENT = :SHIPMENT", "Order By A.VOU_ID"},
       {{"ST_DOC_ID", "VOU_ID"}, {"STOCK_WEIGHT", "LABOR"}, {"ORG_VOU", "ORG_VOU"}, {"ST_DISTR_ID", "CUS_VEN_ID"}}},
      {"DISTR_BONUS_DEDUCT_GRID", "DISTR_BONUS_DEDUCT_NAME",
       {"Select A.DISTR_ID, A.PAID_AMOUNT, A.DS_PAY_FOR_DISTR, D.ANAME, D.LNAME",
        "From &DS_PAY_FOR_DISTR_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.DS_SHIPMENT = :SHIPMENT", "Order By A.DS_PAY_FOR_DISTR, A.COUNTER"},
       {{"DISTR_BONUS_DEDUCT_ID", "DISTR_ID"}, {"DEDUCT_DESERV_COMM", "PAID_AMOUNT"},
        {"DS_PAY_FOR_DISTR", "DS_PAY_FOR_DISTR"}}},
      {"DISTR_DEDUCT_GRID", "DISTR_DEDUCT_NAME",
       {"Select A.DISTR_ID, A.NET_VAL, A.DS_DISTR_DEDUCTION, D.ANAME, D.LNAME",
        "From &DS_DISTR_BONUS_DEDUCT_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DS_DISTR_DEDUCTION, A.COUNTER"},
       {{"DISTR_DEDUCT_ID", "DISTR_ID"}, {"DEDUCT_CALC_COMM", "NET_VAL"}, {"DS_DISTR_DEDUCTION", "DS_DISTR_DEDUCTION"}}},
  };
  int first_failure = 0;
  for (const Fill& fill : fills) {
    O_Grid* grid = Grid(fill.grid);
    if (grid == nullptr) continue;
    // Both calls run before the query, so neither old rows nor old deletions remain if it fails.
    grid->Init_Data();
    grid->Init_deleted_Data();
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, session, fill.sql, {{"SHIPMENT", shipment}}); rc != 0) {
      if (first_failure == 0) first_failure = rc;
      continue;
    }
    for (; !query.Eof(); query.Next()) {
      // Uses the grid's waiting new row when there is one (a number above zero) and adds a row
      // otherwise, so no blank row is left between the loaded ones.
      const int row = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
      for (const auto& [col, field] : fill.columns) grid->Set_astext(col, row, Trim_Text(query.AsText(field)));
      grid->Set_atext(fill.name_col, row, query.AsText("ANAME"));
      grid->Set_ltext(fill.name_col, row, query.AsText("LNAME"));
      // The row came from the database, so it is marked as stored and unchanged; it mustn't look
      // like the user's own entry.
      if (O_Row_Info* info = grid->Get_Row_Info(row)) info->SetExist(kLogicTrue);
      grid->Set_Row_Changed(row, kLogicFalse);
    }
    grid->Set_Grid_Data_Not_Changed();
  }
  return first_failure;
}

// Fills the items page with the shipment's net quantities. The grid is emptied before the read, so
// on failure it stays empty and the status is returned without being shown here.
int TT_DS_Abs_Cash_Ship::Load_Items() {
  O_Grid* grid = Grid("ITEMS_GRID");
  if (grid == nullptr) return 0;
  grid->Init_Data();
  grid->Init_deleted_Data();
  O_Data_Table table;
  if (const int rc = Get_Shipment_Net_Items(Getsession_id(), ctrl_text("DS_CASH_SHIP"), kLogicTrue, kLogicTrue, table);
      rc != 0)
    return rc;
  // Table rows count from 0, while grid rows count from 1.
  for (int t = 0; t < table.Rows_Count(); ++t) {
    const int row = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
    grid->Set_astext("ITEM_ID", row, Trim_Text(table.Get_Cell_AsText("ITEM_ID", t)));
    // Passing through text_dec and Dec2Text gives quantities one format; an unreadable one shows
    // as zero.
    grid->Set_astext("QTY", row, Dec2Text(text_dec(table.Get_Cell_AsText("QTY", t))));
    grid->Set_atext("ITEM_NAME", row, table.Get_Cell_AsText("aname", t));
    grid->Set_ltext("ITEM_NAME", row, table.Get_Cell_AsText("LNAME", t));
    grid->Set_astext("SHELF_NO", row, Trim_Text(table.Get_Cell_AsText("SHELF_NO", t)));
    grid->Set_astext("BIN_LOC", row, Trim_Text(table.Get_Cell_AsText("BIN_LOC", t)));
    grid->Set_Row_Changed(row, kLogicFalse);
  }
  grid->Set_Grid_Data_Not_Changed();
  return 0;
}

// Completes one grid row from the document whose number was typed. The type is bound into the
// query and also decides which columns are filled: CA means the invoice grid's columns, anything
// else the return grid's.
int TT_DS_Abs_Cash_Ship::Read_Doc_Row(O_Grid* grid, int row, const std::string& type, const std::string& id) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(
          query, Getsession_id(),
          {"Select A.DOC_ID, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, A.ORG_INV_ID, D.ANAME, D.LNAME",
           "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
           "Where A.FLAG_TYPE = :TYPE And A.DOC_ID = :ID And (A.VOID < '1' Or A.VOID Is Null)"},
          {{"TYPE", type}, {"ID", id}});
      rc != 0)
    return rc;
  // An unknown number, a void document and a document of the other type all end here, because the
  // query excludes each of them.
  if (query.Eof()) return kErr_Code_Not_In_Master;
  const bool sale = type == "CA";
  const auto set = [&](const char* col, const char* field) { grid->Set_astext(col, row, Trim_Text(query.AsText(field))); };
  set(sale ? "INV_DISTR_ID" : "RET_DISTR_ID", "DISTR_ID");
  set(sale ? "TOTAL_INVOICE" : "RET_INV_NET_VAL", "INV_NET_AFTER_TAX");
  // The two grids differ in one cell: an invoice row carries its points, a return row the invoice
  // it came from.
  if (sale) set("INV_TOTAL_BP", "TOTAL_BP");
  else set("RET_ORG_INV_ID", "ORG_INV_ID");
  const char* name = sale ? "INV_DISTR_NAME" : "RET_DISTR_NAME";
  grid->Set_atext(name, row, query.AsText("ANAME"));
  grid->Set_ltext(name, row, query.AsText("LNAME"));
  if (O_Row_Info* info = grid->Get_Row_Info(row)) info->SetExist(kLogicTrue);
  return 0;
}

// An empty number skips the lookup and leaves OK alone. The totals are recalculated in either
// case, even after a refused number.
void TT_DS_Abs_Cash_Ship::INV_DOC_ID_Valid(O_Column*, int Row_No, T_Logic& OK) {
  O_Grid* grid = Grid("INV_GRID");
  const std::string id = Trim_Text(grid->Get_astext("INV_DOC_ID", Row_No));
  if (!id.empty()) OK = Execute_Error(Read_Doc_Row(grid, Row_No, "CA", id));
  Calc_Totals();
  grid->update();
}

// Works like INV_DOC_ID_Valid but looks for type RC, so an invoice number typed here isn't found.
void TT_DS_Abs_Cash_Ship::RET_INV_ID_Valid(O_Column*, int Row_No, T_Logic& OK) {
  O_Grid* grid = Grid("RET_INV_GRID");
  const std::string id = Trim_Text(grid->Get_astext("RET_INV_ID", Row_No));
  if (!id.empty()) OK = Execute_Error(Read_Doc_Row(grid, Row_No, "RC", id));
  Calc_Totals();
  grid->update();
}

void TT_DS_Abs_Cash_Ship::DEDUCT_CALC_COMM_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  // An amount needs a distributor in the same row, since Save_Deductions writes the deduction for
  // that distributor.
  OK = !Trim_Text(grid->Get_astext("DISTR_DEDUCT_ID", Row_No)).empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_Abs_Cash_Ship::DEDUCT_CALC_COMM_Valid(O_Column*, int, T_Logic&) { Calc_Totals(); }

// Adds up a column over rows 1 to Row_Count. Empty cells count as zero, and a missing grid gives
// zero.
Decimal TT_DS_Abs_Cash_Ship::Column_Sum(const char* grid_name, const char* column) {
  Decimal sum;
  O_Grid* grid = Grid(grid_name);
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row)
    sum = add(sum, text_dec(grid->Get_astext(column, row)));
  return sum;
}

// Puts the grid sums in the header. With invoices of 1000, returns of 150, bonus payments of 30
// and deductions of 20, DEDUCT_TOTAL is 50 and SHIPMENT_AMOUNT is 1000 - 150 - 50 = 800. It sums
// cells only, so the grids must be up to date before the call.
void TT_DS_Abs_Cash_Ship::Calc_Totals() {
  const Decimal invoices = Column_Sum("INV_GRID", "TOTAL_INVOICE");
  const Decimal returns = Column_Sum("RET_INV_GRID", "RET_INV_NET_VAL");
  const Decimal deducted =
      add(Column_Sum("DISTR_BONUS_DEDUCT_GRID", "DEDUCT_DESERV_COMM"), Column_Sum("DISTR_DEDUCT_GRID", "DEDUCT_CALC_COMM"));
  set_ctrl_dec("INVOICES_TOTAL", invoices);
  set_ctrl_dec("RETURN_TOTAL", returns);
  set_ctrl_dec("DEDUCT_TOTAL", deducted);
  set_ctrl_dec("SHIPMENT_AMOUNT", sub(sub(invoices, returns), deducted));
}

// ---------------------------------------------------------------------------
// Save and delete

void TT_DS_Abs_Cash_Ship::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // Set again before each save, whatever the control held.
  if (O_Control* flag = ctrl("SHIP_FLAG")) flag->SetAsText(kCash_Flag);
  // New cash shipments are made by Save New only.
  if (RecExist() != kLogicTrue) return Refuse(kErr_Code_Not_In_Master, OK);
  if (ctrl_text("DS_CASH_SHIP").empty()) return Refuse(kDS_No_Shipment_No, OK);
  // Recalculated at the last moment so the header is saved with the sums of the rows on screen.
  Calc_Totals();
}

// Ties the listed invoices to the shipment once the header is saved. A failure goes through
// Refuse, which records it on the session and turns OK false.
void TT_DS_Abs_Cash_Ship::O_DEFrmProp1After_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_CASH_SHIP");
  if (const int rc = Check_ICode_Prefix(shipment); rc != 0) return Refuse(rc, OK);
  // Empty invoice rows go; the listed cash invoices name this shipment.
  O_Grid* grid = Grid("INV_GRID");
  TStringList invoices;
  // Runs from the last row up because deleting moves the later rows. Going down, removing row 2 of
  // 3 would turn row 3 into row 2 and the loop would miss it.
  for (int row = grid->Row_Count(); row >= 1; --row) {
    const std::string id = Trim_Text(grid->Get_astext("INV_DOC_ID", row));
    if (id.empty()) grid->Force_Delete_Row(row);
    else invoices.push_back(id);
  }
  // The rows just removed named no document, so they are dropped from the grid's list of
  // deletions.
  grid->Init_deleted_Data();
  // Without numbers there is no list to build a condition from, and nothing to update.
  if (invoices.empty()) return;
  // The same set of bound values goes to In_List_Condition and then to the update, so it has to be
  // built before the condition.
  Bound_Values bind = {{"SHIPMENT", shipment}, {"FLAG", "CA"}};
  const std::string in = In_List_Condition("DOC_ID", "INV", invoices, bind);
  O_Query query;
  // The condition on FLAG keeps the update to cash invoices; a document of another type with the
  // same number is not touched.
  if (const int rc = Exec_Bound_Lines(query, session,
                                      {"Update &AR_INV_TBL Set DS_SHIPMENT = :SHIPMENT", "Where FLAG_TYPE = :FLAG And " + in},
                                      bind);
      rc != 0)
    return Refuse(rc, OK);
}

// Removes the deduction vouchers named in the grid, for each one its lines and then its links. The
// first failure ends the loop and is returned, so that the caller can refuse the delete.
int TT_DS_Abs_Cash_Ship::Delete_Deductions() {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    const std::string voucher = Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", row));
    // A row without a voucher was never written, so there is nothing to remove.
    if (voucher.empty()) continue;
    if (const int rc = Delete_Deduction_Lines(Getsession_id(), voucher); rc != 0) return rc;
    if (const int rc = Delete_Deduction_Links(Getsession_id(), voucher); rc != 0) return rc;
  }
  return 0;
}

// The voucher numbers are read from the grid, so its rows must still be there when this event
// runs.
void TT_DS_Abs_Cash_Ship::O_DEFrmProp1After_Delete(T_Logic& OK) {
  if (const int rc = Delete_Deductions(); rc != 0) Refuse(rc, OK);
}

const O_Form_Handlers& TT_DS_Abs_Cash_Ship::Form_Handlers() const {
  // Built once, on the first call, and shared afterwards; this is used just to reach the base
  // table during that call. The base table is passed in as the parent of this one.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Abs_Cash_Ship;
    O_Form_Handlers t(&O_DEForm::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("SHIP_FLAGInitData", &F::SHIP_FLAGInitData);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("DS_CASH_ShipValidate", &F::DS_CASH_ShipValidate);
    t.Add("DS_CASH_ShipSearch_Query_Filter_Event", &F::DS_CASH_ShipSearch_Query_Filter_Event);
    t.Add("DS_CASH_ShipValid_Filter_Event", &F::DS_CASH_ShipValid_Filter_Event);
    return t;
  }();
  return table;
}

// ===========================================================================
// The counter screen

TT_DS_Cash_Ship::TT_DS_Cash_Ship() = default;
TT_DS_Cash_Ship::~TT_DS_Cash_Ship() = default;

// The base Create must run first, because the grids adjusted below are made in its Make_Pages and
// found by name. Button n of the row stands at x = 12 + 160n and is 156 wide, so the sixth ends at
// 968. The row ends at y = 290, above the tabs that start at 310.
void TT_DS_Cash_Ship::Create(QWidget* owner) {
  TT_DS_Abs_Cash_Ship::Create(owner);
  // One row of buttons above the pages.
  Place_Ship_Buttons(
      *this,
      {{"Save_new_Btn", "حفظ جديد", "Save New", [this] { Save_new_BtnClick(); }},
       {"Show_invoice_Btn", "شاشة الفاتورة", "&Invoice Form", [this] { Show_invoice_BtnClick(); }},
       {"Show_Ret_invoice_Btn", "مرتجع الفاتورة", "&Ret. Invoice", [this] { Show_Ret_invoice_BtnClick(); }},
       {"stock_issue_Btn", "شاشة فك الحجز", "&Stock Issue Form", [this] { stock_issue_BtnClick(); }},
       {"Show_Change_inv_Btn", "مستند إستبدال", "&Change Inv", [this] { Show_Change_inv_BtnClick(); }},
       {"Show_Change_gift_Btn", "مستند إستبدال الهدايا", "&Change Inv Gifts", [this] { Show_Change_gift_BtnClick(); }}},
      [](int n) { return QRect(12 + n * 160, 262, 156, 28); });
  // The stock-document grid takes no appended rows and hides its weight.
  if (O_Grid* docs = Grid("ST_DOC_GRID")) {
    // Completes the insert and delete blocks that Make_Pages put on this grid.
    docs->SetOn_Append_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    if (O_Column* weight = docs->get_column_by_id("STOCK_WEIGHT")) weight->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  }
  // The payment rows are paid through the monthly payment screen.
  if (O_Grid* bonus = Grid("DISTR_BONUS_DEDUCT_GRID")) {
    // The Fill button is added here and not in the base class, because its click handler belongs
    // to this class.
    Add_Editor_Columns(bonus, {{"FILL_DESERVE_BTN", IS_BTN_COLUMN, "", nullptr, "ملئ", "Fill", false,
                                CONTROL_IS_EDITED, 50}});
    if (auto* fill = dynamic_cast<O_Btn_Column*>(bonus->get_column_by_id("FILL_DESERVE_BTN")))
      fill->SetOnClick([this](O_Column*, int row) { FILL_DESERVE_BTNClick(row); });
  }
  // The document cells open no screen of their own.
  for (const auto& [grid, column] : {std::pair{"INV_GRID", "INV_DOC_ID"}, std::pair{"RET_INV_GRID", "RET_INV_ID"}})
    if (O_Grid* g = Grid(grid))
      if (O_Column* c = g->get_column_by_id(column)) c->SetDont_Fire_Form(kLogicTrue);
}

// Decides which document buttons the user sees, prepares the printing screens and finally sets the
// button states. The order matters: SetRecExist passes over hidden document buttons, so
// permissions come first.
void TT_DS_Cash_Ship::O_DEFrmProp1StartForm(QObject* Sender) {
  TT_DS_Abs_Cash_Ship::O_DEFrmProp1StartForm(Sender);
  Show_Btn_By_Perm("Show_invoice_Btn", "CASH_INV");
  Show_Btn_By_Perm("Show_Ret_invoice_Btn", "RET_CASH_INV");
  // The two printing screens, kept for the screen's lifetime.
  const auto prepare = [this](const char* cls) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, Getsession_id());
    if (auto* screen = dynamic_cast<o_preForm*>(made.get())) {
      screen->SetOwner_Module_Id("SA");
      screen->Set_Lang(GetLanguage());
      screen->Start_Form(screen);
    }
    return made;
  };
  f_inv_print = prepare("TD_E_CA_INV");
  f_ret_print = prepare("TD_E_RC_INV");
  // Looks like a no-op, but it enables or disables the buttons for the current record state now
  // that their visibility is known.
  SetRecExist(RecExist());
}

// Save New is available just while no stored record is shown, and the invoice and return buttons
// just while one is. The remaining document buttons aren't switched here; Open_Doc_Screen checks
// the record itself.
void TT_DS_Cash_Ship::SetRecExist(T_Logic v) {
  TT_DS_Abs_Cash_Ship::SetRecExist(v);
  const bool exists = v == kLogicTrue;
  for (const char* id : {"Show_invoice_Btn", "Show_Ret_invoice_Btn"})
    if (o_button* b = Find_Form_Button(this, id); b != nullptr && !b->isHidden()) b->setEnabled(exists);
  // The lookup may give null, so a state change without this button on the form does no harm.
  if (o_button* b = Find_Form_Button(this, "Save_new_Btn")) b->setEnabled(!exists);
}

// The button shows only if the user has the add permission on the target's menu entry. No
// permission record at all counts as no permission.
void TT_DS_Cash_Ship::Show_Btn_By_Perm(const char* button, const std::string& menu_id) {
  auto* b = dynamic_cast<O_UserBtn*>(Find_Form_Button(this, button));
  if (b == nullptr) return;
  const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id);
  b->setVisible(perms != nullptr && perms->Get_Logic(ptADD_PERM) == kLogicTrue);
}

void TT_DS_Cash_Ship::DISTR_IDPreValidate(O_PreControl*, T_Logic& OK) {
  // The distributor can be entered only once the shipment has a number, which comes from Save New
  // or from loading one.
  OK = ctrl_text("DS_CASH_SHIP").empty() ? kLogicFalse : kLogicTrue;
}

// ---------------------------------------------------------------------------
// Save New

void TT_DS_Cash_Ship::Save_new_BtnClick() { Save_New_Cash_Ship(); }

// Creates the shipment in a single transaction: number, header, status fields, log. Each step runs
// only while rc is 0, and the transaction is ended on success and failure alike. Returns 0 or the
// first error, which has been shown.
int TT_DS_Cash_Ship::Save_New_Cash_Ship() {
  // A stored shipment is already on screen, so this call has nothing to do and reports success.
  if (RecExist() == kLogicTrue) return 0;
  const std::string session = Getsession_id();
  // If the start fails, rc carries the error past all the steps below.
  int rc = Start_Session_Trans(session);
  std::string number;
  if (rc == 0) {
    number = Get_SA_Dict_Next_Number(session, kDict);
    // A blank number is treated as an error, so no header is saved without a key.
    if (Trim_Text(number).empty()) rc = kDS_No_Shipment_No;
  }
  if (rc == 0) {
    // Key, flag and totals go into the controls before Save_Header_Data, which takes no arguments
    // and so works from the form.
    if (O_Control* key = ctrl("DS_CASH_SHIP")) key->SetAsText(number);
    if (O_Control* flag = ctrl("SHIP_FLAG")) flag->SetAsText(kCash_Flag);
    Calc_Totals();
    rc = Save_Header_Data();
  }
  // A new cash shipment is open, not void and not held.
  if (rc == 0) {
    O_Query query;
    rc = Exec_Bound_Lines(query, session,
                          {"Update &DS_SHIPMENT_TBL Set SHIPMENT_STATUS = :ZERO, VOID = :ZERO, HELD = :ZERO",
                           "Where DS_SHIPMENT = :SHIPMENT"},
                          {{"ZERO", "0"}, {"SHIPMENT", number}});
    // The update must hit exactly the header just saved. Zero rows, or more than one, fails the
    // whole save.
    if (rc == 0 && query.Rows_Affected() != 1) rc = kErr_Rec_Changed;
  }
  // Logged before the transaction ends, so the log entry belongs to the same unit of work as the
  // shipment.
  if (rc == 0) rc = Write_Trans_Log(foSave);
  // End_Session_Trans receives just the session, so the failure has to be recorded there before it
  // is called.
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int ended = End_Session_Trans(session);
  // An error while ending the transaction counts as a failed save too, but it doesn't replace an
  // earlier one.
  if (rc == 0) rc = ended;
  if (O_Control* key = ctrl("DS_CASH_SHIP")) {
    if (rc == 0) {
      // Loaded by its number as a stored cash shipment.
      T_Logic ok = kLogicTrue;
      // The new number differs from the one last shown, so this does a full load instead of
      // returning early. Its ok is not passed on: the shipment is stored by now, and rc stays 0.
      DS_CASH_ShipValidate(key, ok);
    } else {
      // The number was not stored, so it is taken off the screen; RecExist and an empty key then
      // allow another try.
      key->SetAsText("");
    }
  }
  Execute_Error(rc);
  return rc;
}

// ---------------------------------------------------------------------------
// Document buttons

void TT_DS_Cash_Ship::Give_Perms(o_preForm* form, const std::string& menu_id) {
  // Without a permission record for the menu entry, the form keeps the permissions it has.
  if (const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id)) form->assign_perm(*perms);
  // Puts the form in the state for a new document, also when an already open form is reused.
  if (auto* data = dynamic_cast<O_Form*>(form)) data->SetRecExist(kLogicFalse);
  if (form->Panel() != nullptr) form->Panel()->Hide_Button("SYS_BTN_CLEAR_FORM");
}

// Copies one value from this screen into another form's control and validates it there. Empty or
// zero values are skipped, so they don't wipe what the target holds, and a control the target
// lacks is ignored.
void TT_DS_Cash_Ship::Preset(o_preForm* form, const char* target, const char* source) {
  const std::string text = ctrl_text(source);
  if (Is_Zero_Text(text)) return;
  auto* c = dynamic_cast<O_Control*>(form->Get_Control(target));
  if (c == nullptr) return;
  // A distributor the target already shows is kept.
  if (std::string_view(target) != "DISTR_ID" || Is_Zero_Text(Trim_Text(c->GetAsText()))) c->SetAsText(text);
  // Runs even when the target's own distributor was kept, so what depends on it is checked again.
  c->DoValidate();
}

// The values go over one at a time, each validated before the next is set. The location is passed
// only to the two exchange screens.
void TT_DS_Cash_Ship::Preset_All(o_preForm* form, bool with_loc) {
  Preset(form, "STORE_ID", "STORE_ID");
  Preset(form, "DISTR_ID", "DISTR_ID");
  Preset(form, "DS_SHIPMENT", "DS_CASH_SHIP");
  if (with_loc) Preset(form, "LOC_ID", "LOC_ID");
}

// For values the user mustn't change in the opened form: the control is filled, locked and then
// validated.
void TT_DS_Cash_Ship::Fix_Control(o_preForm* form, const char* name, const std::string& value) {
  if (auto* c = dynamic_cast<O_Control*>(form->Get_Control(name))) {
    c->SetAsText(value);
    c->setEnabled(false);
    c->DoValidate();
  }
}

// Gives back the form with this id, reusing one that is already open. Session, owner module and
// Start_Form apply to a newly created form only. Returns null if the form can't be created.
o_preForm* TT_DS_Cash_Ship::Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id,
                                             bool set_session, bool force_load_perms) {
  o_preForm* form = Find_Open_O_Form(form_id);
  const bool made = form == nullptr;
  if (made) form = Create_Form_By_Id(form_id, Getsession_id());
  if (form == nullptr) return nullptr;
  if (made) {
    form->SetOwner_Module_Id(GetOwner_Module_Id());
    if (set_session) form->Setsession_id(Getsession_id());
    if (force_load_perms)
      if (auto* med = dynamic_cast<O_MedForm*>(form)) med->Setforce_load_perm(true);
    // A new form gets its permissions both before Start_Form and after it, so they hold during the
    // start and whatever the start did to them. A reused form gets just the second call.
    Give_Perms(form, menu_id);
    form->Start_Form(form);
  }
  Give_Perms(form, menu_id);
  return form;
}

// Common path of the five document buttons: check the shipment, prepare the form, preset its
// fields, show it. The button name selects the form. Returns the shown form, or null if nothing
// was opened.
o_preForm* TT_DS_Cash_Ship::Open_Doc_Screen(const char* button) {
  const std::string_view which(button);
  // The documents are preset with this shipment's number, so it must be stored first.
  if (RecExist() != kLogicTrue) {
    Execute_Error(kDS_Shipment_Not_Saved);
    return nullptr;
  }
  o_preForm* form = nullptr;
  if (which == "Show_invoice_Btn") {
    form = Prepare_Doc_Form("D_E_CA_INV", "CASH_INV", true, false);
    if (form == nullptr) return nullptr;
    // Its committed numbers come back to this screen; a user other than an
    // administrator changes no stored invoice from here.
    if (auto* invoice = dynamic_cast<TD_E_ABS_INV*>(form)) {
      invoice->set_shipment(this);
      invoice->disable_modify_delete();
    }
    // The language is set before the fields are preset and validated, here and in the other
    // branches.
    form->Set_Lang(GetLanguage());
    Preset_All(form, false);
  } else if (which == "Show_Ret_invoice_Btn") {
    form = Prepare_Doc_Form("D_E_RC_INV", "RET_CASH_INV", false, false);
    if (form == nullptr) return nullptr;
    // Like the invoice form it is linked to this screen, but changing and deleting are left
    // enabled.
    if (auto* ret = dynamic_cast<TD_E_ABS_INV*>(form)) ret->set_shipment(this);
    form->Set_Lang(GetLanguage());
    Preset_All(form, false);
  } else if (which == "stock_issue_Btn") {
    // The code control shows an empty code as zeros.
    if (Is_Zero_Text(ctrl_text("DISTR_ID"))) {
      // Stock issue needs a distributor, and the check comes before any form is created.
      Execute_Error(kErr_Inv_No_Distr);
      return nullptr;
    }
    form = Prepare_Doc_Form("T_DS_Stock_issue_multi", "DS_Stock_issue_multi", true, true);
    if (form == nullptr) return nullptr;
    // Grants the add permission whatever the menu entry says. It has to follow Prepare_Doc_Form,
    // whose Give_Perms assigns the menu's permissions.
    form->set_perm_item(ptADD_PERM, kLogicTrue);
    form->Set_Lang(GetLanguage());
    Preset_All(form, false);
    Fix_Control(form, "INV_TYPE", "CA");
  } else {
    // Handles both exchange buttons. Any name not matched above ends up here as well and opens the
    // plain exchange form.
    const bool gifts = which == "Show_Change_gift_Btn";
    form = Prepare_Doc_Form(gifts ? "T_DS_CHANGE_INV_GIFT" : "T_DS_CHANGE_INV",
                            gifts ? "T_DS_CHANGE_INV_GIFT" : "DS_CHANGE_INV", false, false);
    if (form == nullptr) return nullptr;
    form->Set_Lang(GetLanguage());
    Preset_All(form, true);
    Fix_Control(form, "ORG_INV_TYPE", "CA");
  }
  // The second flag is off, unlike in FILL_DESERVE_BTNClick, where the screen is modal and its
  // result is read right after the call.
  form->Show_Form(kLogicFalse, kLogicFalse);
  return form;
}

void TT_DS_Cash_Ship::Show_invoice_BtnClick() { Open_Doc_Screen("Show_invoice_Btn"); }
void TT_DS_Cash_Ship::Show_Ret_invoice_BtnClick() { Open_Doc_Screen("Show_Ret_invoice_Btn"); }
void TT_DS_Cash_Ship::stock_issue_BtnClick() { Open_Doc_Screen("stock_issue_Btn"); }
void TT_DS_Cash_Ship::Show_Change_inv_BtnClick() { Open_Doc_Screen("Show_Change_inv_Btn"); }
void TT_DS_Cash_Ship::Show_Change_gift_BtnClick() { Open_Doc_Screen("Show_Change_gift_Btn"); }

// ---------------------------------------------------------------------------
// Bonus payment of a payment row

void TT_DS_Cash_Ship::FILL_DESERVE_BTNClick(int Row_No) {
  O_Grid* grid = Grid("DISTR_BONUS_DEDUCT_GRID");
  // Grid rows count from 1, so 0 and anything past the last row are ignored.
  if (grid == nullptr || Row_No < 1 || Row_No > grid->Row_Count()) return;
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_CASH_SHIP");
  // made owns the payment screen until this method returns, so its results are read after the
  // modal show and before the end.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAY_FOR_DISTR_BY_MONTH", nullptr, session);
  auto* pay = dynamic_cast<TT_DS_PAY_FOR_DISTR_BY_MONTH*>(made.get());
  if (pay == nullptr) return;
  pay->SetOwner_Module_Id(GetOwner_Module_Id());
  pay->SetFire_Mode(ffmSlave);
  pay->set_perm_item(ptADD_PERM, kLogicTrue);
  // Set before Start_Form, so the screen already knows during its start that it is driven from
  // here.
  pay->f_driven = true;
  pay->Start_Form(pay);
  // The add permission is granted again, so it holds whatever Start_Form did to it.
  pay->set_perm_item(ptADD_PERM, kLogicTrue);
  pay->Set_Lang(GetLanguage());
  // All buttons are hidden first, then save and modify are shown again, which leaves the user just
  // these two.
  pay->Hide_All_Buttons();
  pay->Show_Button("SYS_BTN_SAVE");
  pay->Show_Button("SYS_BTN_MODIFY");
  const auto control = [&](const char* name) { return dynamic_cast<O_Control*>(pay->Get_Control(name)); };
  // The voucher is chosen by the row, so the user can't switch to another one.
  if (O_Control* key = control("DS_PAY_FOR_DISTR")) key->setEnabled(false);
  if (O_Control* date = control("DOC_DATE")) date->SetAsDate(Today_Text());
  pay->f_from_what = fw_from_shipment;
  // A row that already has a voucher opens it for change; a row without one starts a new payment.
  if (const std::string voucher = Trim_Text(grid->Get_astext("DS_PAY_FOR_DISTR", Row_No)); !voucher.empty()) {
    Set_Dict_Rec_Owner(session, "DS_PAY_FOR_DISTR", voucher, "");
    if (O_Control* key = control("DS_PAY_FOR_DISTR")) {
      key->SetAsText(voucher);
      key->DoValidate();
    }
  }
  if (O_Control* type = control("PAY_TYPE")) {
    type->SetAsText("OTHER");
    type->setEnabled(false);
  }
  O_Control* distr = control("DISTR_ID");
  if (distr == nullptr) return;
  // The distributor comes from the clicked row. It is set after the voucher is loaded, so the row
  // decides, and it is locked once accepted.
  distr->SetAsText(Trim_Text(grid->Get_astext("DISTR_BONUS_DEDUCT_ID", Row_No)));
  // A distributor the payment screen refuses opens nothing.
  if (distr->DoValidate() != kLogicTrue) return;
  distr->setEnabled(false);
  // Rows with a positive paid amount get a remark that names this shipment as the source of the
  // payment. Rows with nothing paid keep their own remark.
  if (O_Grid* rows = pay->Distr_Grid())
    for (int r = 1; r <= rows->Row_Count(); ++r)
      if (text_dec(rows->Get_astext("PAID_AMOUNT", r)) > Decimal())
        rows->Set_atext("REMARKS", r, Utf8_To_Cp1256("سداد من بوليصة رقم : ") + shipment);
  if (O_Control* ship = control("DS_SHIPMENT")) ship->SetAsText(shipment);
  pay->Show_Form(kLogicFalse, kLogicTrue);
  // A save of the driven screen leaves its voucher behind; a delete keeps
  // its state.
  const bool saved = pay->Running_State(foSave) == kLogicTrue || !pay->Saved_Voucher().empty();
  // Save wins: a delete counts only when no voucher was left behind by a save.
  const bool deleted = !saved && pay->Running_State(foDelete) == kLogicTrue;
  if (saved || deleted) {
    if (saved) {
      grid->Set_astext("DS_PAY_FOR_DISTR", Row_No, pay->Saved_Voucher());
      grid->Set_astext("DEDUCT_DESERV_COMM", Row_No, Dec2Text(pay->Saved_Total()));
    } else {
      grid->Set_astext("DEDUCT_DESERV_COMM", Row_No, "0");
      grid->Set_astext("DS_PAY_FOR_DISTR", Row_No, "");
    }
    // Reads the committed rows back so that Calc_Totals sums what is stored. All grids filled by
    // Load_Grids are replaced, including rows typed but not saved.
    Load_Grids();
    // The payment is committed already; the header follows it at once.
    int rc = Start_Session_Trans(session);
    // The payment has its own transaction, which is over by now, so the shipment's amount and
    // header are updated in this second one.
    if (rc == 0) rc = Update_Shipment_Amount(session, shipment, nullptr);
    Calc_Totals();
    // Follows Calc_Totals, so the header is saved with the new deduction and amount.
    if (rc == 0) rc = Save_Header_Data();
    // As in Save_New_Cash_Ship, the error is put on the session before the transaction is ended.
    if (rc != 0) Set_Session_Error_No(session, rc);
    const int ended = End_Session_Trans(session);
    Execute_Error(rc != 0 ? rc : ended);
  }
  // Runs also when the payment screen was closed without a save or delete, so the grids show the
  // stored state in each case.
  Load_Grids();
  Calc_Totals();
}

// ---------------------------------------------------------------------------
// Save, commit and printing

int TT_DS_Cash_Ship::Save_Deductions() {
  // Brings the stored deductions in line with the grid, row by row. For example, a row with 50 and
  // no voucher is written and gets its voucher number; if the user later sets it to 0, its links
  // are deleted. The first failure ends the loop.
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_CASH_SHIP");
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    const std::string distr = Trim_Text(grid->Get_astext("DISTR_DEDUCT_ID", row));
    std::string voucher = Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", row));
    // A row with neither distributor nor voucher is blank and is passed over.
    if (distr.empty() && voucher.empty()) continue;
    const Decimal amount = text_dec(grid->Get_astext("DEDUCT_CALC_COMM", row));
    int rc = 0;
    if (amount > Decimal()) {
      rc = Write_Ship_Deduction(session, GetOwner_Module_Id(), shipment, Doc_Date(), distr, amount, voucher);
      // Writes the number back to the row, so that the next save passes the same voucher instead
      // of an empty one.
      if (rc == 0) grid->Set_astext("DS_DISTR_DEDUCTION", row, voucher);
    } else {
      rc = Delete_Deduction_Links(session, voucher);
    }
    if (rc != 0) return rc;
  }
  return 0;
}

// The base checks come first: they make sure the shipment is stored and has a number, which
// Save_Deductions then puts on each deduction.
void TT_DS_Cash_Ship::O_DEFrmProp1Before_Save(T_Logic& OK) {
  TT_DS_Abs_Cash_Ship::O_DEFrmProp1Before_Save(OK);
  if (OK != kLogicTrue) return;
  if (const int rc = Save_Deductions(); rc != 0) return Refuse(rc, OK);
  // The items page is read again on each accepted save, so it shows the current net quantities.
  Load_Items();
}

// Printing waits for the commit, so the papers show data that is really stored.
void TT_DS_Cash_Ship::O_DEFrmProp1After_Commit(QObject*) {
  // A committed delete prints nothing: the shipment is gone.
  if (Running_State(foDelete) == kLogicTrue) return;
  print_shipment();
}

void TT_DS_Cash_Ship::O_DEFrmProp1Print(QObject*) { print_shipment(); }

// Prints each document of one grid through a single hidden screen: set the number, validate it to
// load the document, print. A null or unsuitable screen, or a missing grid, prints nothing.
void TT_DS_Cash_Ship::Print_Docs(U_Abs_form* screen, const char* grid_name, const char* column) {
  auto* invoice = dynamic_cast<TD_E_ABS_INV*>(screen);
  O_Grid* grid = Grid(grid_name);
  if (invoice == nullptr || grid == nullptr) return;
  // The printing screen prints what it loads, shipment or not.
  invoice->Setcash_inv_id_col(nullptr);
  invoice->force_print = true;
  auto* doc_id = dynamic_cast<O_Control*>(invoice->Get_Control("DOC_ID"));
  if (doc_id == nullptr) return;
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string id = Trim_Text(grid->Get_astext(column, row));
    if (id.empty()) continue;
    doc_id->SetAsText(id);
    // A document that can't be loaded is skipped, and the rest are still printed.
    if (doc_id->DoValidate() != kLogicTrue) continue;
    invoice->Print_Invoice();
  }
}

// Prints the invoices, then the returns, then the shipment's own two layouts. Called after each
// commit that isn't a delete, and by the print event.
void TT_DS_Cash_Ship::print_shipment() {
  if (ctrl_text("DS_CASH_SHIP").empty()) return;
  // Silent mode covers just the document printing and must be paired with Silent_Off. Nothing
  // between the two returns from this method.
  Silent_On();
  Print_Docs(f_inv_print.get(), "INV_GRID", "INV_DOC_ID");
  Print_Docs(f_ret_print.get(), "RET_INV_GRID", "RET_INV_ID");
  Silent_Off();
  O_Output_Services& output = Output_Services();
  // Read before any printer is selected, so the last step can restore the user's choice.
  const std::string remembered = output.Current_Printer();
  const std::vector<std::string> printers = output.Printer_Names();
  const TC_SA_Params* user = Get_SA_User_Params();
  const auto user_param = [&](const char* name) {
    // Without user parameters each printer name is empty, and neither layout is printed.
    return user != nullptr ? Trim_Text(user->Param_Text(name)) : std::string();
  };
  // Each layout has its own printer parameter. If only SA_INV_PRINTER names an installed printer,
  // DS_CASH_SHIP is printed and DS_CASH_SHIP_ITEMS is left out.
  for (const auto& [printer_param, layout] : {std::pair{"SA_INV_PRINTER", "DS_CASH_SHIP"},
                                              std::pair{"SA_STK_PRINTER", "DS_CASH_SHIP_ITEMS"}}) {
    const std::string printer = installed(printers, user_param(printer_param));
    if (printer.empty()) continue;
    output.Select_Printer(printer);
    output.Print_Preprint_Layout(*this, layout, 0);
  }
  // An empty name means there was no current printer to go back to.
  if (!remembered.empty()) output.Select_Printer(remembered);
}

const O_Form_Handlers& TT_DS_Cash_Ship::Form_Handlers() const {
  // The base class table is the parent, so its events need no second entry. StartForm and
  // Before_Save are entered again with this class's methods, which call the base versions
  // themselves.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Cash_Ship;
    O_Form_Handlers t(&TT_DS_Abs_Cash_Ship::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Print", &F::O_DEFrmProp1Print);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    return t;
  }();
  return table;
}

// ===========================================================================
// The search screen

TStringList Cash_Ship_Search_Sql() {
  // The last condition is true for each row with a number; it gives the statement a where clause
  // that further conditions can join. The letters A and B must match the table letters set on the
  // search columns, and the left join keeps shipments without a distributor.
  return {"Select A.DS_SHIPMENT,A.DOC_DATE,A.DISTR_ID,A.SHIPMENT_AMOUNT",
          ",A.ANAME,A.LNAME,A.REF_NO,A.S_SERIAL",
          ",B.ANAME As DISTR_ANAME,B.LNAME As DISTR_LNAME",
          "From &DS_SHIPMENT_TBL A",
          "left outer join &DS_DISTR_TBL B",
          "on A.DISTR_ID = B.DISTR_ID",
          "where A.DS_SHIPMENT = A.DS_SHIPMENT"};
}

// Sets up the result grid and ties each column to a field of Cash_Ship_Search_Sql. A field renamed
// in one place has to be renamed in the other.
void TS_DS_CASH_SHIP::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  grid->SetName("DATA_GRID");
  O_Column* number = Add_Search_Column("DS_CASH_SHIP", IS_EDIT, "رقم البوليصة", "Shipment No", 120);
  // The column id differs from the field: the screen calls the number DS_CASH_SHIP, the table
  // DS_SHIPMENT.
  number->SetFld_Name("DS_SHIPMENT");
  number->SetTable_Letter("A");
  O_Column* date = Add_Search_Column("DOC_DATE", IS_DATE_EDIT, "التاريخ", "Date", 100);
  date->SetFld_Name("DOC_DATE");
  date->SetTable_Letter("A");
  if (auto* d = dynamic_cast<O_Date_Column*>(date)) {
    d->SetDate_Type(GREGORIAN);
    d->SetDate_Type_Original(kLogicTrue);
  }
  O_Column* distr = Add_Search_Column("DISTR_ID", IS_EDIT, "رقم الموزع", "Distr ID", 100);
  distr->SetFld_Name("DISTR_ID");
  distr->SetTable_Letter("A");
  O_Column* name = Add_Search_Column("DISTR_NAME", IS_TEXT_EDIT, "إسم الموزع", "Distr Name", 180);
  // Both tables have ANAME and LNAME, so the distributor's are selected under the aliases
  // DISTR_ANAME and DISTR_LNAME. The actual names set below are the real columns of table B.
  name->SetFld_Name_Arab("DISTR_ANAME");
  name->SetFld_Name_Latin("DISTR_LNAME");
  name->SetTable_Letter("B");
  name->SetActual_AFld_Name("ANAME");
  name->SetActual_LFld_Name("LNAME");
  O_Column* amount = Add_Search_Column("SHIPMENT_AMOUNT", IS_NUM_EDIT, "قيمة الشحنة", "Shipment Amount", 110);
  amount->SetFld_Name("SHIPMENT_AMOUNT");
  amount->SetTable_Letter("A");
  amount->SetDecimals(2);
  amount->SetSummed(kLogicTrue);
  amount->SetFooter_Draw(kLogicTrue);
  grid->SetFooter_Draw(kLogicTrue);
  O_Column* remarks = Add_Search_Column("REMARKS", IS_TEXT_EDIT, "الملاحظات", "Remarks", 180);
  // The remarks are the shipment's own ANAME and LNAME from table A, which are selected without an
  // alias.
  remarks->SetFld_Name_Arab("ANAME");
  remarks->SetFld_Name_Latin("LNAME");
  remarks->SetTable_Letter("A");
  // Makes the whole grid read-only, so it must come after the last column is added. Columns count
  // from 0 here.
  for (int i = 0; i < grid->columncount(); ++i) {
    grid->get_column(i)->SetStart_Mode(CONTROL_IS_DISPLAYED);
    grid->get_column(i)->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  }
  grid->SetRow_Key_Col_Id("DS_CASH_SHIP");
  // The statement is supplied by hand on the next line, so the grid mustn't build its own from the
  // columns.
  grid->SetBuild_SQL(kLogicFalse);
  grid->SQL_Main() = Cash_Ship_Search_Sql();
  grid->SetSQL_Order("A.DS_SHIPMENT");
  // Called last, when all columns and their widths are known.
  Fit_Search_Grid();
}

// The definition's table is taken over before the base class activates the form.
int TS_DS_CASH_SHIP::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

void Register_Cash_Ship_Screens() {
  // The class names given here are the keys by which the screens are created, so they must stay as
  // the callers spell them.
  Register_Screen<TT_DS_Cash_Ship>("TT_DS_Cash_Ship", "t_ds_cash_ship.json", embedded::distr_t_ds_cash_ship_json);
  Register_Screen<TS_DS_CASH_SHIP>("TS_DS_CASH_SHIP", "s_ds_cash_ship.json", embedded::distr_s_ds_cash_ship_json);
}

}  // namespace vdo
