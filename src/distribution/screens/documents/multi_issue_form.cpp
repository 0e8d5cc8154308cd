// The multi-invoice stock issue screen (see multi_issue_form.h).
#include "distribution/screens/documents/multi_issue_form.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/shift_totals.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/linked_screens.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/shipments/ship_opener.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/data_form.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo::embedded {
extern const std::string_view distr_t_ds_stock_issue_multi_json;
extern const std::string_view distr_s_ds_stock_issue_multi_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Stock_issue_multi";

// The one function slot shared by every instance of the screen. Being a local static, it is
// created on first use and so does not depend on the order of static initialisation. It starts
// empty, which is why O_deFrmProp1Before_Save tests it before calling.
std::function<void(const std::string&)>& save_seam() {
  static std::function<void(const std::string&)> seam;
  return seam;
}

// Text that does not parse counts as zero. A fresh Decimal is returned in that case rather than
// value, so nothing a failed conversion may have left in value gets out.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(text, value) == 0 ? value : Decimal();
}

// An invoice cell left empty: no text, or the zeros an emptied numbered
// cell shows.
bool empty_code(const std::string& text) {
  // The search finds nothing when the trimmed text is empty or all zeros, so "" and "000" are
  // empty while "0010" is a real number because of its 1.
  return Trim_Text(text).find_first_not_of('0') == std::string::npos;
}

// The grid of the screen that holds the column; null.
O_Grid* grid_with_column(O_Form& form, const char* column_id) {
  // Walks a copy of the control list and returns the first grid that has the column.
  // Add_To_Shipment uses it to find the voucher grid of another form without knowing that grid's
  // name.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(form.Get_Controls()))
    if (auto* grid = dynamic_cast<O_Grid*>(control); grid != nullptr && grid->get_column_by_id(column_id) != nullptr)
      return grid;
  return nullptr;
}

}  // namespace

TT_DS_Stock_issue_multi::TT_DS_Stock_issue_multi() = default;
TT_DS_Stock_issue_multi::~TT_DS_Stock_issue_multi() = default;

// Passing an empty function switches the hook off again. The slot is shared, so a function set
// here is called by the saves of all open instances until it is replaced.
void TT_DS_Stock_issue_multi::Set_Save_Seam(std::function<void(const std::string&)> seam) {
  save_seam() = std::move(seam);
}

// ---------------------------------------------------------------------------
// Creation

void TT_DS_Stock_issue_multi::Create(QWidget* owner) {
  // The base class goes first; the code after it looks header controls up by name. Each lookup is
  // tested for null, so a layout without one of them just goes without its list or setting.
  O_DEForm::Create(owner);
  const std::string session = Getsession_id();
  f_params = Create_SA_Params(session);
  if (f_params) f_params->Load_Parameters();
  // No open shift: the working date, no shift, no message.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0 ||
      Trim_Text(F_Shift_Date).empty()) {
    // Both fields are set together, so a shift number never stays beside a date that is not its
    // own. DOC_DATEInitData later puts F_Shift_Date into the document date.
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  Add_Invoice_Type_Dicts(session);
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control("INV_TYPE"))) {
    type->Add_Item("CA", "CA", Utf8_To_Cp1256("فاتورة نقدية"), "Cash Invoice");
    type->Add_Item("CR", "CR", Utf8_To_Cp1256("فاتورة آجلة"), "Credit Invoice");
  }
  // The item codes are the values Refresh_Ship_Status writes into this control from
  // Actual_Ship_Status, and Check_Ship_Paid reads the code back from here. Changing a code means
  // changing it in all of these places.
  if (auto* actual = dynamic_cast<O_PreComboBox*>(Get_Control("ACTUAL_STATUS"))) {
    actual->Add_Item("0", "0", Utf8_To_Cp1256("بدون عمليات"), "No Op.");
    actual->Add_Item("1", "1", Utf8_To_Cp1256("تم حساب الخصم"), "Calc Deduction");
    actual->Add_Item("2", "2", Utf8_To_Cp1256("تم عد الطرود"), "Count the packages");
    actual->Add_Item("3", "3", Utf8_To_Cp1256("تم التسليم"), "Deleived");
    actual->Add_Item("4", "4", Utf8_To_Cp1256("مسددة"), "Paid");
    actual->Add_Item("5", "5", Utf8_To_Cp1256("مسددة جزئيا"), "Partaily Paid");
  }
  // These fields may be saved empty. For DS_SHIPMENT this is only the starting state:
  // INV_TYPEChangeValue sets it again whenever the invoice type changes, and a credit invoice
  // makes the shipment required.
  for (const char* name : {"REMARKS", "DS_SHIPMENT", "LOC_ID", "DISTR_NAME_DISPLAY", "DISTR_ADDRESS", "DISTR_NOTES",
                           "LOC_NAME_DISPLAY", "ACTUAL_STATUS"})
    if (auto* c = dynamic_cast<O_CustomControl*>(Get_Control(name))) c->SetSave_Empty(true);

  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode non_stop = CONTROL_IS_DISPLAYED_NON_STOP;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // One row per invoice; rows come from the fill or the stored vouchers.
  auto* inv = new O_Grid(this);
  inv->SetName("INV_GRID");
  inv->SetRow_Key_Col_Id("INV_DOC_ID");
  // INV_SHIPMENT_ACTUAL_STATUS has no table field because Set_Inv_Actual_Status works it out from
  // the three shipment columns before it. INV_STOCK_ISSUE_ID carries the voucher of each invoice
  // and is read back by Screen_Doc, so it is needed although it is hidden.
  Add_Editor_Columns(inv, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, non_stop, 40},
      {"INV_DOC_ID", IS_EDIT, "ORG_VOU", nullptr, "رقم الفاتورة", "Invoice No", false, shown, 120},
      {"INV_DATE", IS_EDIT, "DOC_DATE", nullptr, "تاريخ الفاتورة", "Inv. Date", false, non_stop, 100},
      {"INV_DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "رقم البوليصة", "Shipment", false, shown, 100},
      {"INV_SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "حالة البوليصة", "Shipment Status", false,
       CONTROL_IS_ALWAYS_HIDDEN, 60},
      {"INV_SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة البوليصة", "Shipment Amount", false,
       hidden, 60},
      {"INV_SHIPMENT_PAID_AMOUNT", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "المسدد", "Paid", false, hidden, 60},
      {"INV_SHIPMENT_ACTUAL_STATUS", IS_EDIT, "", nullptr, "حالة الشحنة", "Shipment Status", false, non_stop, 110},
      {"INV_STOCK_ISSUE_ID", IS_EDIT, "VOU_ID", nullptr, "رقم المستند المخزني", "Stock Issue", false, hidden, 100},
      {"INV_ST_DOC_WEIGHT", IS_NUM_EDIT, "LABOR", nullptr, "الوزن", "Weight", false, hidden, 60},
  });
  O_Column* inv_doc = inv->get_column_by_id("INV_DOC_ID");
  // An invoice may stand on one row only. Item rows are tied to their invoice by number alone, so
  // two rows with the same number could not be told apart when one of them is deleted.
  inv_doc->SetNo_Duplication(kLogicTrue);
  inv_doc->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { INV_DOC_ID_PreValid(c, r, ok); });
  inv_doc->SetSearch_ID("S_DS_INV");
  inv_doc->SetSearch_Query_Filter_Event(
      [this](O_PreControl* sender, O_Flds& flds) { INV_DOC_IDSearch_Query_Filter_Event(sender, flds); });
  inv->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  inv->SetOn_Append_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  // Rows of a stored document cannot be deleted one by one. For a new document the invoice number
  // is kept in f_deleted_inv now, since the handler that runs after the deletion gets no row
  // number and the row is gone by then.
  inv->SetOn_Delete_Row([this](int row, O_Custom_Grid*, T_Logic& ok) {
    if (RecExist() == kLogicTrue) ok = kLogicFalse;
    else f_deleted_inv = Trim_Text(f_inv_grid->Get_astext("INV_DOC_ID", row));
  });
  inv->SetAfter_Delete_Row([this](O_Custom_Grid*) { Remove_Invoice_Items(f_deleted_inv); });
  inv->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
  Place_Editor_Grid(*this, inv, 12, 240, 876, 130);
  f_inv_grid = inv;

  // One row per invoice line to issue.
  auto* items = new O_Grid(this);
  items->SetName("ITEMS_GRID");
  items->SetRow_Key_Col_Id("ITEM_INV_ID");
  items->SetFooter_Draw(kLogicTrue);
  // ITEM_INV_ID links each line to its invoice row and has no table field; the code fills it. The
  // hidden cost, weight, packing and shelf columns are working data: Save_Multi_Issue fills the
  // costs, Screen_Doc reads unit cost, weight and packing, and Sort_Items reads shelf and bin.
  Add_Editor_Columns(items, {
      {"COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, non_stop, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", false, shown, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "إسم الصنف", "Item Name", false, non_stop, 290},
      {"QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Quantity", false, non_stop, 90},
      {"ITEM_INV_ID", IS_EDIT, "", nullptr, "رقم الفاتورة", "invoice Id", false, non_stop, 120},
      {"ITEM_STOCK_ISSUE_ID", IS_EDIT, "VOU_ID", nullptr, "رقم المستند المخزني", "Stock Issue", false, shown, 120},
      {"GIFT_TYPE", IS_NUM_EDIT, "RATIO", nullptr, "نوع الهدية", "Gift Type", false, hidden, 40},
      {"UNIT_COST_COL", IS_NUM_EDIT, "ITEM_COST", nullptr, "تكلفة الوحدة", "Unit Cost", false, hidden, 80},
      {"NEW_COST_COL", IS_NUM_EDIT, "NEW_COST", nullptr, "التكلفة", "Item Cost", false, hidden, 80},
      {"P_UNITS_COL", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", false, hidden, 60},
      {"TOTAL_COST_COL", IS_NUM_EDIT, "TOTAL_COST", nullptr, "إجمالي التكلفة", "Total Cost", false, hidden, 80},
      {"ITEM_WEIGHT", IS_NUM_EDIT, "ITEM_WEIGHT", nullptr, "الوزن", "Weight", false, hidden, 60},
      {"ITEM_BP", IS_NUM_EDIT, "VOLUM", nullptr, "العبوة", "Packing Qty", false, hidden, 60},
      {"SHELF_NO", IS_EDIT, "SHELF_NO", nullptr, "الرف", "Shelf", false, hidden, 60},
      {"BIN_LOC", IS_EDIT, "BIN_LOC", nullptr, "الموقع", "Bin", false, hidden, 60},
  });
  // Three decimals in the quantity, cost and weight columns. Save_Multi_Issue passes the decimals
  // of UNIT_COST_COL and TOTAL_COST_COL to Calc_Line_Costs, so a change here also changes what the
  // cost calculation is given.
  for (const char* id : {"QTY_COL", "UNIT_COST_COL", "NEW_COST_COL", "TOTAL_COST_COL", "ITEM_WEIGHT"})
    items->get_column_by_id(id)->SetDecimals(3);
  items->get_column_by_id("QTY_COL")->SetSummed(kLogicTrue);
  items->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  items->get_column_by_id("QTY_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { QTY_COL_Valid(c, r, ok); });
  items->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  items->SetOn_Append_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  items->SetBefore_Delete_Row([this](int, O_Custom_Grid*, T_Logic& ok) {
    if (RecExist() == kLogicTrue) ok = kLogicFalse;
  });
  // The number of bags depends on the lines that remain, so the bag line is worked out again after
  // a deletion.
  items->SetAfter_Delete_Row([this](O_Custom_Grid*) { Add_Bag_Line(); });
  items->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
  Place_Editor_Grid(*this, items, 12, 376, 876, 180);
  f_items_grid = items;

  struct Button {
    const char* name;
    const char* arabic;
    const char* latin;
    int left;
    void (TT_DS_Stock_issue_multi::*click)(QObject*);
  } const buttons[] = {
      {"Fill_Invoices", "م&لئ الفواتير", "&Fill invoices", 12, &TT_DS_Stock_issue_multi::Fill_InvoicesClick},
      {"Shipment_form_Btn", "&شاشة البوليصة", "Shipment Form", 174, &TT_DS_Stock_issue_multi::Shipment_form_BtnClick},
  };
  for (const Button& b : buttons) {
    auto* button = new O_UserBtn(this);
    button->SetName(b.name);
    button->SetBtn_Id(b.name);
    button->Caption().Assign(Utf8_To_Cp1256(b.arabic), b.latin);
    button->setGeometry(b.left, 562, 150, 28);
    button->SetFlat(false);
    button->SetLanguage(GetLanguage());
    // The member pointer is copied into a local for the lambda to capture by value. The buttons
    // array and b are gone when Create returns, and a click comes long after that.
    auto click = b.click;
    button->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
  }
}

// Maps event names to the methods of this class. The table is built once, on the first call, and
// shared by all instances, which works because it holds member pointers and no object. A new
// handler has to be added here under its exact name to be found through the table.
const O_Form_Handlers& TT_DS_Stock_issue_multi::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Stock_issue_multi;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("STORE_IDInitData", &F::STORE_IDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("BRANCH_IDInitData", &F::BRANCH_IDInitData);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("DS_STOCK_ISSUE_MULTIValidate", &F::DS_STOCK_ISSUE_MULTIValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("INV_TYPEPreValidate", &F::INV_TYPEPreValidate);
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DS_SHIPMENTPreValidate", &F::DS_SHIPMENTPreValidate);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("INV_DOC_IDSearch_Query_Filter_Event", &F::INV_DOC_IDSearch_Query_Filter_Event);
    t.Add("O_deFrmProp1Before_Save", &F::O_deFrmProp1Before_Save);
    t.Add("O_deFrmProp1Save", &F::O_deFrmProp1Save);
    t.Add("O_deFrmProp1After_Save", &F::O_deFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_deFrmProp1After_Rollback", &F::O_deFrmProp1After_Rollback);
    t.Add("O_deFrmProp1Delete", &F::O_deFrmProp1Delete);
    t.Add("O_deFrmProp1After_Delete", &F::O_deFrmProp1After_Delete);
    t.Add("O_deFrmProp1Clear", &F::O_deFrmProp1Clear);
    t.Add("O_deFrmProp1CloseForm", &F::O_deFrmProp1CloseForm);
    t.Add("O_deFrmProp1PrePrint", &F::O_deFrmProp1PrePrint);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_Stock_issue_multi::param(const char* name) const {
  return f_params ? Trim_Text(f_params->Param_Text(name)) : std::string();
}

// A control that is missing, is not an O_Control or holds no data gives empty text. Callers
// therefore cannot tell a missing field from one left blank, and treat both as not filled in.
std::string TT_DS_Stock_issue_multi::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_Stock_issue_multi::set_ctrl_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

Decimal TT_DS_Stock_issue_multi::cell_dec(O_Grid* grid, const char* column, int row) {
  return dec_of(Trim_Text(grid->Get_astext(column, row)));
}

// Every type other than "CR", an empty one included, counts as cash. The result serves both as the
// dictionary of the invoice column and as the record type under which Fill_Issue_Grids checks and
// locks invoices, so the two always agree. The const_cast is there only because ctrl_text is not
// const.
std::string TT_DS_Stock_issue_multi::inv_dict() const {
  auto* self = const_cast<TT_DS_Stock_issue_multi*>(this);
  return self->ctrl_text("INV_TYPE") == "CR" ? "AR_CREDIT_INV" : "AR_CASH_INV";
}

// Grid rows count from 1. Only rows with an item number are returned, so blank rows do not count
// as content in Empty_Doc_Error or INV_TYPEPreValidate.
std::vector<int> TT_DS_Stock_issue_multi::item_rows() {
  std::vector<int> rows;
  for (int row = 1; row <= f_items_grid->Row_Count(); ++row)
    if (!Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)).empty()) rows.push_back(row);
  return rows;
}

// Uses empty_code and not a plain test for blank text, so a cell showing only zeros does not count
// as an invoice.
std::vector<int> TT_DS_Stock_issue_multi::inv_rows() {
  std::vector<int> rows;
  for (int row = 1; row <= f_inv_grid->Row_Count(); ++row)
    if (!empty_code(f_inv_grid->Get_astext("INV_DOC_ID", row))) rows.push_back(row);
  return rows;
}

// Blank rows are removed as well as the data, because Screen_Doc copies every row of the items
// grid, blank or not.
void TT_DS_Stock_issue_multi::clear_grids() {
  for (O_Grid* grid : {f_inv_grid, f_items_grid}) {
    grid->Clear_grid_data(nullptr);
    grid->Remove_Empty_Rows();
  }
}

// Copies names, weight, packing, shelf and bin from the item record. It overwrites those cells, so
// callers with values of their own for the line must set them after this call. When the item
// cannot be read, the cells stay as they were and no error is raised.
void TT_DS_Stock_issue_multi::fill_item_cells(int row) {
  O_Flds keys, item;
  keys.Add_Text_Fld("ITEM_ID", Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)));
  if (Get_Table_Rec(Getsession_id(), "ST_ITEM_TBL", &keys, &item, "") != 0) return;
  f_items_grid->Set_atext("ITEM_NAME", row, item.AsText("ASHORT"));
  f_items_grid->Set_ltext("ITEM_NAME", row, item.AsText("LSHORT"));
  f_items_grid->Set_astext("ITEM_WEIGHT", row, item.AsText("ITEM_WEIGHT"));
  f_items_grid->Set_astext("ITEM_BP", row, item.AsText("VOLUM"));
  f_items_grid->Set_astext("SHELF_NO", row, Trim_Text(item.AsText("SHELF_NO")));
  f_items_grid->Set_astext("BIN_LOC", row, Trim_Text(item.AsText("BIN_LOC")));
}

// Takes a snapshot of the screen, which the checks, the save and the delete work from. It does not
// follow later edits, so code that changes cells must do so before calling it or call it again.
Multi_Issue_Doc TT_DS_Stock_issue_multi::Screen_Doc() {
  Multi_Issue_Doc doc;
  doc.doc_no = ctrl_text("DS_STOCK_ISSUE_MULTI");
  doc.inv_type = ctrl_text("INV_TYPE");
  doc.distr_id = ctrl_text("DISTR_ID");
  doc.store_id = ctrl_text("STORE_ID");
  doc.branch_id = ctrl_text("BRANCH_ID");
  doc.ds_shipment = ctrl_text("DS_SHIPMENT");
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"))) doc.vou_date = date->GetAsDate();
  if (auto* remarks = dynamic_cast<O_Control*>(Get_Control("REMARKS"))) {
    doc.aremarks = remarks->GetAText();
    doc.lremarks = remarks->GetLText();
  }
  // The two lists run in parallel: vou_ids[i] is the voucher of invoices[i]. Blank invoice rows
  // are skipped, so an index here is a position in inv_rows() and not a grid row.
  for (int row : inv_rows()) {
    doc.invoices.push_back(Trim_Text(f_inv_grid->Get_astext("INV_DOC_ID", row)));
    doc.vou_ids.push_back(Trim_Text(f_inv_grid->Get_astext("INV_STOCK_ISSUE_ID", row)));
  }
  // Blank rows are kept here, unlike the invoices above, so that doc.rows[i] is always grid row i
  // + 1. Save_Multi_Issue relies on this when it writes voucher numbers back; skipping a blank row
  // would put the numbers after it on the wrong lines.
  for (int row = 1; row <= f_items_grid->Row_Count(); ++row) {
    Multi_Issue_Row r;
    r.inv_id = Trim_Text(f_items_grid->Get_astext("ITEM_INV_ID", row));
    r.item_id = Trim_Text(f_items_grid->Get_astext("ITEM_ID", row));
    // Converting to an integer and back gives each gift type a single spelling, so a cell holding
    // "02" and one holding "2" both become "2".
    r.gift_type = std::to_string(Text2Int(Trim_Text(f_items_grid->Get_astext("GIFT_TYPE", row))));
    r.qty = cell_dec(f_items_grid, "QTY_COL", row);
    r.cost = cell_dec(f_items_grid, "UNIT_COST_COL", row);
    r.weight = cell_dec(f_items_grid, "ITEM_WEIGHT", row);
    r.item_bp = cell_dec(f_items_grid, "ITEM_BP", row);
    r.vou_id = Trim_Text(f_items_grid->Get_astext("ITEM_STOCK_ISSUE_ID", row));
    doc.rows.push_back(std::move(r));
  }
  return doc;
}

// ---------------------------------------------------------------------------
// Start and defaults

void TT_DS_Stock_issue_multi::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*status);
  Setprint_on_change(false);
  if (auto* bar = Panel()) {
    bar->Hide_All_Buttons();
    for (const char* id : {"SYS_BTN_CLEAR_FORM", "SYS_BTN_SAVE", "SYS_BTN_DELETE", "SYS_BTN_PRINT"})
      bar->Show_Button(id);
  }
  // With this parameter at "1" the screen can be opened but not used for entry: the permissions
  // are taken away and the data entry buttons are switched off. It comes after the buttons are
  // shown, so that it has the last word.
  if (param("DS_NO_OP_ST_ISSUE") == "1") {
    Perm().Set_no_Permission();
    Set_Data_Entry_Buttons(kLogicFalse);
  }
  // Drops any records still registered to this screen in the session, so that a new start does not
  // inherit invoices held by earlier work.
  Unlock_Form_Recs(Getsession_id(), kDS_Multi_Issue_Screen);
}

void TT_DS_Stock_issue_multi::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TT_DS_Stock_issue_multi::STORE_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_ST"));
}
void TT_DS_Stock_issue_multi::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
void TT_DS_Stock_issue_multi::BRANCH_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("BRANCH_ID"));
}
void TT_DS_Stock_issue_multi::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kST_Sales_Issue_Trans_Type);
}

// ---------------------------------------------------------------------------
// The document number

void TT_DS_Stock_issue_multi::DS_STOCK_ISSUE_MULTIValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  if (const int rc = Load_Voucher_Items(); rc != 0) {
    Execute_Error(rc);
    return;
  }
  // This must come before Check_Ship_Paid, which looks only at the ACTUAL_STATUS control. Without
  // the refresh it would judge the status left there by the previous document.
  Refresh_Ship_Status();
  Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
  if (const int rc = Check_Ship_Paid(); rc != 0) {
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
      Set_Button_Status(button, kLogicFalse);
    // Shown only: the number stays accepted.
    Execute_Error(rc);
  }
}

int TT_DS_Stock_issue_multi::Load_Voucher_Items() {
  Multi_Issue_Doc doc;
  // Everything is read into doc before the screen is touched, so a failed read leaves the grids
  // and header as they were.
  if (const int rc = vdo::Load_Voucher_Items(Getsession_id(), ctrl_text("DS_STOCK_ISSUE_MULTI"), doc); rc != 0)
    return rc;
  clear_grids();
  // The header of the document from its first voucher.
  set_ctrl_text("INV_TYPE", doc.inv_type);
  // Called directly once the type is set, so that the invoice column has the dictionary of that
  // type, and DS_SHIPMENT its empty rule, before any row is written.
  INV_TYPEChangeValue(Get_Control("INV_TYPE"));
  set_ctrl_text("DISTR_ID", doc.distr_id);
  set_ctrl_text("STORE_ID", doc.store_id);
  set_ctrl_text("DS_SHIPMENT", doc.ds_shipment);
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"))) date->SetAsDate(doc.vou_date);
  if (auto* remarks = dynamic_cast<O_Control*>(Get_Control("REMARKS"))) {
    remarks->SetAText(doc.aremarks);
    remarks->SetLText(doc.lremarks);
  }
  for (std::size_t i = 0; i < doc.invoices.size(); ++i) {
    const int row = f_inv_grid->Get_New_Row() > 0 ? f_inv_grid->Get_New_Row() : f_inv_grid->Add_Empty_Row();
    f_inv_grid->Set_astext("INV_DOC_ID", row, doc.invoices[i]);
    f_inv_grid->Set_astext("INV_STOCK_ISSUE_ID", row, doc.vou_ids[i]);
    O_Flds keys, invoice;
    keys.Add_Text_Fld("FLAG_TYPE", doc.inv_type);
    keys.Add_Text_Fld("DOC_ID", doc.invoices[i]);
    // An invoice that cannot be read still gets its row with number and voucher; only its date and
    // shipment stay blank. Set_Inv_Actual_Status then runs for it all the same.
    if (Get_Table_Rec(Getsession_id(), "AR_INV_TBL", &keys, &invoice, "") == 0) {
      f_inv_grid->Set_astext("INV_DATE", row, invoice.AsText("DOC_DATE"));
      f_inv_grid->Set_astext("INV_DS_SHIPMENT", row, Trim_Text(invoice.AsText("DS_SHIPMENT")));
    }
    Set_Inv_Actual_Status(row);
  }
  for (const Multi_Issue_Row& r : doc.rows) {
    const int row = f_items_grid->Get_New_Row() > 0 ? f_items_grid->Get_New_Row() : f_items_grid->Add_Empty_Row();
    f_items_grid->Set_astext("ITEM_INV_ID", row, r.inv_id);
    f_items_grid->Set_astext("ITEM_ID", row, r.item_id);
    // Runs as soon as the item number is in place, since it reads the number from the cell. The
    // stored values of the line are written after it.
    fill_item_cells(row);
    f_items_grid->Set_astext("GIFT_TYPE", row, r.gift_type);
    f_items_grid->Set_astext("QTY_COL", row, Dec2Text(r.qty));
    f_items_grid->Set_astext("UNIT_COST_COL", row, Dec2Text(r.cost));
    f_items_grid->Set_astext("ITEM_STOCK_ISSUE_ID", row, r.vou_id);
    f_items_grid->Add_Empty_Row();
  }
  f_inv_grid->update();
  f_items_grid->update();
  return 0;
}

// ---------------------------------------------------------------------------
// Header fields

void TT_DS_Stock_issue_multi::DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The open invoices were filled for one DISTR_ID, so it cannot change while any invoice row
  // remains. Deleting the invoices or clearing the screen frees the field again.
  if (!inv_rows().empty()) OK = kLogicFalse;
}

void TT_DS_Stock_issue_multi::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr) return;
  O_Flds row;
  // With an empty number there is no lookup and row stays empty, so the lines below replace the
  // name, address and notes of the previous entry instead of leaving them on view.
  if (!ctrl_text("DISTR_ID").empty()) OK = Execute_Error(Valid_Foreign_Id(distr, kLogicTrue, &row));
  auto* name = dynamic_cast<O_Control*>(Get_Control("DISTR_NAME_DISPLAY"));
  if (name != nullptr) {
    name->SetAText(row.AsText("ANAME"));
    name->SetLText(row.AsText("LNAME"));
  }
  set_ctrl_text("DISTR_ADDRESS", row.AsText("ADDRESS"));
  set_ctrl_text("DISTR_NOTES", row.AsText("NOTES"));
}

void TT_DS_Stock_issue_multi::INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The type decides which invoices are loaded and which dictionary they are locked under, so it
  // stays fixed while there are item lines.
  if (!item_rows().empty()) OK = kLogicFalse;
}

void TT_DS_Stock_issue_multi::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  // The null test covers a change of type that arrives before Create has stored the grid pointer.
  if (O_Column* column = f_inv_grid != nullptr ? f_inv_grid->get_column_by_id("INV_DOC_ID") : nullptr) {
    column->SetDict_ID(inv_dict());
    column->Load_From_Dict();
  }
  if (auto* shipment = dynamic_cast<O_CustomControl*>(Get_Control("DS_SHIPMENT")))
    shipment->SetSave_Empty(ctrl_text("INV_TYPE") != "CR");
}

void TT_DS_Stock_issue_multi::DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // Only a credit document takes a shipment number; for any other type the field refuses entry.
  if (ctrl_text("INV_TYPE") != "CR") OK = kLogicFalse;
}

void TT_DS_Stock_issue_multi::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  // An unknown shipment is reported but does not hold the user in the field, because OK is left
  // alone. The refresh after it then shows whatever that number gives.
  if (auto* shipment = dynamic_cast<O_Control*>(Sender); shipment != nullptr && !ctrl_text("DS_SHIPMENT").empty())
    if (const int rc = Valid_Foreign_Id(shipment, kLogicFalse, nullptr); rc != 0) Execute_Error(rc);
  Refresh_Ship_Status();
}

void TT_DS_Stock_issue_multi::Refresh_Ship_Status() {
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  O_Flds keys, row, none;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  // An empty number is not looked up at all. After a failed read the empty record none is used in
  // place of row, so all four fields are reset and cannot keep the figures of the shipment shown
  // before.
  const bool read = !shipment.empty() && Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &keys, &row, "") == 0;
  const O_Flds& rec = read ? row : none;
  set_ctrl_text("SHIPMENT_STATUS", Trim_Text(rec.AsText("SHIPMENT_STATUS")));
  set_ctrl_text("SHIPMENT_AMOUNT", rec.AsText("SHIPMENT_AMOUNT"));
  set_ctrl_text("PAID_AMOUNT", rec.AsText("PAID_AMOUNT"));
  set_ctrl_text("ACTUAL_STATUS", Actual_Ship_Status(Trim_Text(rec.AsText("SHIPMENT_STATUS")),
                                                    dec_of(rec.AsText("SHIPMENT_AMOUNT")),
                                                    dec_of(rec.AsText("PAID_AMOUNT"))));
}

void TT_DS_Stock_issue_multi::Set_Inv_Actual_Status(int Row_No) {
  // The invoice's shipment as stored, then its status as shown.
  O_Flds keys, ship;
  keys.Add_Text_Fld("DS_SHIPMENT", Trim_Text(f_inv_grid->Get_astext("INV_DS_SHIPMENT", Row_No)));
  // Without a shipment, or when it cannot be read, the three cells keep what they hold. A status
  // that Fill_Issue_Grids wrote from the invoice line just before the call is then the one used to
  // work out the shown status.
  if (!Trim_Text(keys.AsText("DS_SHIPMENT")).empty() &&
      Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &keys, &ship, "") == 0) {
    f_inv_grid->Set_astext("INV_SHIPMENT_STATUS", Row_No, Trim_Text(ship.AsText("SHIPMENT_STATUS")));
    f_inv_grid->Set_astext("INV_SHIPMENT_AMOUNT", Row_No, ship.AsText("SHIPMENT_AMOUNT"));
    f_inv_grid->Set_astext("INV_SHIPMENT_PAID_AMOUNT", Row_No, ship.AsText("PAID_AMOUNT"));
  }
  f_inv_grid->Set_astext(
      "INV_SHIPMENT_ACTUAL_STATUS", Row_No,
      Actual_Ship_Status(Trim_Text(f_inv_grid->Get_astext("INV_SHIPMENT_STATUS", Row_No)),
                         cell_dec(f_inv_grid, "INV_SHIPMENT_AMOUNT", Row_No),
                         cell_dec(f_inv_grid, "INV_SHIPMENT_PAID_AMOUNT", Row_No)));
}

int TT_DS_Stock_issue_multi::Check_Ship_Paid() { return vdo::Check_Ship_Paid(ctrl_text("ACTUAL_STATUS")); }

// ---------------------------------------------------------------------------
// The fill

void TT_DS_Stock_issue_multi::Fill_InvoicesClick(QObject* Sender) {
  (void)Sender;
  if (RecExist() == kLogicTrue) return;
  // A busy invoice has already been announced by Fill_Issue_Grids at the moment it was found, so
  // that error is not shown a second time here.
  if (const int rc = Fill_From_Open_Invoices(); rc != 0 && rc != kErr_Rec_In_Use) Execute_Error(rc);
}

// Rebuilds both grids from the invoices still open for the header values. The records held for the
// previous fill are released first, because its rows are about to go. Each step runs only if the
// one before succeeded, and there is no early return, so every path reaches Pop_Silent and
// restores the message state.
int TT_DS_Stock_issue_multi::Fill_From_Open_Invoices() {
  const std::string session = Getsession_id();
  Push_Silent(kLogicTrue);
  Unlock_Form_Recs(session, kDS_Multi_Issue_Screen);
  clear_grids();
  std::vector<Open_Issue_Line> lines;
  int rc = vdo::Load_Open_Items(session, kDS_Multi_Issue_Screen, ctrl_text("DISTR_ID"), ctrl_text("LOC_ID"),
                                ctrl_text("INV_TYPE"), bag_item(), lines);
  if (rc == 0)
    rc = Remove_Short_Items(session, ctrl_text("DISTR_ID"), ctrl_text("STORE_ID"),
                            param("DS_SHOW_ORDER_IN_INVOICE") == "1", lines);
  if (rc == 0) rc = Fill_Issue_Grids(lines);
  if (rc == 0) Add_Bag_Line();
  Pop_Silent();
  f_inv_grid->update();
  f_items_grid->update();
  return rc;
}

// Relies on INV_TYPE not changing during the fill, as the dictionary name is taken once and used
// for every lock. The result is all or nothing: one invoice that cannot be taken empties both
// grids.
int TT_DS_Stock_issue_multi::Fill_Issue_Grids(const std::vector<Open_Issue_Line>& lines) {
  // An items row per line, an invoice row per invoice met (once the
  // registry let this screen take it).
  const std::string session = Getsession_id();
  int rc = 0;
  std::set<std::string> taken;
  const std::string dict = inv_dict();
  for (const Open_Issue_Line& line : lines) {
    // insert reports true only the first time a number is met. Lines for invoices 5, 5 and 7
    // therefore make two invoice rows, each locked once, and three item rows. The lines of one
    // invoice need not stand together.
    if (taken.insert(line.doc_id).second) {
      // The caller has silenced messages for the whole fill. They are let through just for this
      // check, so the user learns which refusal stopped the fill, and Pop_Silent then returns to
      // the caller's state.
      Push_Silent(kLogicFalse);
      rc = vdo::Check_Rec_In_Use(session, dict, line.doc_id, kLogicFalse);
      if (rc == kErr_Rec_In_Use) Execute_Error(rc);
      Pop_Silent();
      if (rc == 0) rc = vdo::Lock_Rec(session, GetOwner_Module_Id(), dict, kDS_Multi_Issue_Screen, line.doc_id);
      if (rc != 0) {
        // The invoices locked earlier in this loop are released together with the rows, so no
        // invoice stays held by a screen that does not show it.
        clear_grids();
        Unlock_Form_Recs(session, kDS_Multi_Issue_Screen);
        return rc;
      }
      const int row = f_inv_grid->Get_New_Row() > 0 ? f_inv_grid->Get_New_Row() : f_inv_grid->Add_Empty_Row();
      f_inv_grid->Set_astext("INV_DOC_ID", row, line.doc_id);
      // The old value is set equal to the new one, so the cell does not look as if the user had
      // edited it.
      f_inv_grid->get_column_by_id("INV_DOC_ID")->set_Old_Value_astext(row, line.doc_id);
      f_inv_grid->Set_astext("INV_DATE", row, line.doc_date);
      f_inv_grid->Set_astext("INV_DS_SHIPMENT", row, line.ds_shipment);
      f_inv_grid->Set_astext("INV_SHIPMENT_STATUS", row, line.shipment_status);
      Set_Inv_Actual_Status(row);
      f_inv_grid->Add_Empty_Row();
    }
    const int row = f_items_grid->Get_New_Row() > 0 ? f_items_grid->Get_New_Row() : f_items_grid->Add_Empty_Row();
    f_items_grid->Set_astext("ITEM_INV_ID", row, line.doc_id);
    f_items_grid->Set_astext("ITEM_ID", row, line.item_id);
    fill_item_cells(row);
    // The line's item names where it has them, else the item's short ones.
    if (!line.aname.empty()) f_items_grid->Set_atext("ITEM_NAME", row, line.aname);
    if (!line.lname.empty()) f_items_grid->Set_ltext("ITEM_NAME", row, line.lname);
    // Packing and weight come from the open line and replace those fill_item_cells has just copied
    // from the item record, so these lines must stay below that call.
    f_items_grid->Set_astext("ITEM_BP", row, Dec2Text(line.item_bp));
    f_items_grid->Set_astext("ITEM_WEIGHT", row, Dec2Text(line.item_weight));
    f_items_grid->Set_astext("GIFT_TYPE", row, std::to_string(Text2Int(line.gift_type)));
    f_items_grid->Set_astext("QTY_COL", row, Dec2Text(line.rest));
    // QTY_COL_Valid compares the cell with this old value and skips the stock check when they
    // match, so a quantity that came from the fill is checked only once the user changes it.
    f_items_grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(line.rest));
    f_items_grid->Add_Empty_Row();
  }
  return 0;
}

// Replaces the bag line with one that fits the present rows, and can be called any number of times
// without piling lines up. It does nothing when no bag item is set.
void TT_DS_Stock_issue_multi::Add_Bag_Line() {
  const std::string bag = bag_item();
  if (bag.empty()) return;
  // Old bag lines go first, so that Screen_Doc below does not pass them on as goods. Both the item
  // and the gift type must match: the bag item sold as an ordinary line, with another gift type,
  // stays. Rows are visited from the bottom because a deletion moves up the rows below it.
  for (int row = f_items_grid->Row_Count(); row >= 1; --row)
    if (Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)) == bag &&
        Text2Int(Trim_Text(f_items_grid->Get_astext("GIFT_TYPE", row))) == kBag_Gift_Type)
      f_items_grid->Force_Delete_Row(row);
  const Decimal bags = Multi_Bag_Qty(Screen_Doc().rows, bag, dec_of(param("DS_BAG_BP")), ctrl_text("INV_TYPE"),
                                     param("DS_NO_BAG_WITH_SHIPMENT"));
  f_inv_grid->Remove_Empty_Rows();
  const std::vector<int> invoices = inv_rows();
  // No bags are needed, or there is no invoice to carry them. The old bag line is already gone at
  // this point, so the document simply has none.
  if (bags.Is_Zero() || invoices.empty()) return;
  // A blank last row is used again; a new row is added only when the grid is empty or its last row
  // is taken. This avoids leaving a gap above the bag line.
  int row = f_items_grid->Row_Count();
  if (row == 0 || !Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)).empty()) row = f_items_grid->Add_Empty_Row();
  // The bag line covers the whole document but needs one invoice to belong to, and the last one is
  // taken. If that invoice is later deleted, Remove_Invoice_Items drops this line with it and
  // Add_Bag_Line ties a new one to the invoice that is then last.
  f_items_grid->Set_astext("ITEM_INV_ID", row, Trim_Text(f_inv_grid->Get_astext("INV_DOC_ID", invoices.back())));
  f_items_grid->Set_astext("ITEM_ID", row, bag);
  fill_item_cells(row);
  f_items_grid->Set_astext("GIFT_TYPE", row, std::to_string(kBag_Gift_Type));
  f_items_grid->Set_astext("QTY_COL", row, Dec2Text(bags));
  f_items_grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(bags));
}

// Runs after an invoice row is deleted. An empty number is refused at once, since it would match
// blank item rows.
void TT_DS_Stock_issue_multi::Remove_Invoice_Items(const std::string& inv_id) {
  if (inv_id.empty()) return;
  // Goes from the last row to the first. If rows 2 and 3 both belong to the invoice, deleting 3
  // leaves 2 in place; going the other way, row 3 would move to 2 and be passed over.
  for (int row = f_items_grid->Row_Count(); row >= 1; --row)
    if (Trim_Text(f_items_grid->Get_astext("ITEM_INV_ID", row)) == inv_id) f_items_grid->Force_Delete_Row(row);
  Add_Bag_Line();
}

void TT_DS_Stock_issue_multi::INV_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)Row_No;
  if (RecExist() == kLogicTrue) OK = kLogicFalse;
}

void TT_DS_Stock_issue_multi::INV_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid.
  Flds.Add_Text_Fld("DISTR_ID", ctrl_text("DISTR_ID"));
}

Decimal TT_DS_Stock_issue_multi::Get_Item_Qty(int Row_No) {
  return Get_Item_Store_Qty(Getsession_id(), ctrl_text("STORE_ID"),
                            Trim_Text(f_items_grid->Get_astext("ITEM_ID", Row_No)));
}

Decimal TT_DS_Stock_issue_multi::Item_Total_Qty(const std::string& item_id) {
  Dec_Sum sum;
  for (int row : item_rows())
    if (Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)) == Trim_Text(item_id))
      sum.Add(cell_dec(f_items_grid, "QTY_COL", row));
  return sum.Total();
}

// Checks a typed quantity against the stock of the item in the chosen store: with 10 in stock, 10
// is accepted and 12 refused. Only this row is compared, so two lines of the same item are not
// added together here. Blank rows and unchanged quantities pass without reading the stock.
void TT_DS_Stock_issue_multi::QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Trim_Text(f_items_grid->Get_astext("ITEM_ID", Row_No)).empty()) return;
  if (Col != nullptr && Col->Get_Old_Value_astext(Row_No) == f_items_grid->Get_astext("QTY_COL", Row_No)) return;
  // Refused without a message.
  if (cell_dec(f_items_grid, "QTY_COL", Row_No) > Get_Item_Qty(Row_No)) OK = kLogicFalse;
}

// ---------------------------------------------------------------------------
// The save

int TT_DS_Stock_issue_multi::Check_Rest_Qty() {
  std::vector<Open_Issue_Line> fresh;
  const std::string session = Getsession_id();
  int rc = vdo::Load_Open_Items(session, kDS_Multi_Issue_Screen, ctrl_text("DISTR_ID"), ctrl_text("LOC_ID"),
                                ctrl_text("INV_TYPE"), bag_item(), fresh);
  if (rc == 0)
    rc = Remove_Short_Items(session, ctrl_text("DISTR_ID"), ctrl_text("STORE_ID"),
                            param("DS_SHOW_ORDER_IN_INVOICE") == "1", fresh);
  return rc != 0 ? rc : vdo::Check_Rest_Qty(fresh, Screen_Doc().rows, bag_item());
}

int TT_DS_Stock_issue_multi::Check_Issued_Qty() {
  return vdo::Check_Issued_Qty(Getsession_id(), Screen_Doc(), bag_item(), f_short_item);
}

// Runs the checks in a fixed order, each only if the one before passed: required content, locks,
// open quantities, stock. The result is passed on through the error numbers and not through OK.
void TT_DS_Stock_issue_multi::O_deFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  f_short_item.clear();
  const Multi_Issue_Doc doc = Screen_Doc();
  // The refusals of the save itself come first, before any lock or read
  // (and before the engine's list of empty fields).
  int rc = Empty_Doc_Error();
  // Another station saving for these invoices or items waits from here
  // until this save ends; the checks then read what it wrote.
  std::vector<std::string> items;
  for (const Multi_Issue_Row& r : doc.rows) items.push_back(r.item_id);
  // The locks come before the two checks on purpose. Checking first would leave a gap in which
  // another station could issue the same quantities after they had been approved here.
  if (rc == 0) rc = Lock_Issue_Invoices(Getsession_id(), doc.inv_type, doc.invoices, items);
  if (rc == 0) rc = Check_Rest_Qty();
  if (rc == 0) rc = Check_Issued_Qty();
  // The hook is called with the locks held and all checks passed, but before anything is written.
  if (rc == 0 && save_seam()) save_seam()("checked");
  // A refusal is the operation's and the session's error number, which the
  // save shows and rolls back on.
  if (rc != 0) {
    SetOp_error(rc);
    // An error already recorded in the session is kept, because it came first and is closer to the
    // cause. rc is stored only when the session has none.
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

// Credit documents need a shipment, and every document needs at least one line with an item. The
// missing shipment is reported first when both are lacking. Before_Save and Save_Multi_Issue both
// call this, so the rule lives in one place.
int TT_DS_Stock_issue_multi::Empty_Doc_Error() {
  const bool no_shipment = ctrl_text("INV_TYPE") == "CR" && ctrl_text("DS_SHIPMENT").empty();
  if (no_shipment) return kDS_No_Shipment_No;
  return item_rows().empty() ? kST_Items_Grid_Empty : 0;
}

void TT_DS_Stock_issue_multi::O_deFrmProp1Save(QObject* Sender) {
  (void)Sender;
  SetOp_error(Save_Multi_Issue());
}

int TT_DS_Stock_issue_multi::Save_Multi_Issue() {
  if (const int rc = Empty_Doc_Error(); rc != 0) return rc;
  // Update_Items_Cost: the item's cost on every row.
  const std::string session = Getsession_id();
  // Costs are read at the time of saving, not of filling, so the voucher gets the item's present
  // cost even if the screen stood open for a while.
  for (int row : item_rows()) {
    const Decimal cost = vdo::Get_Item_Cost(session, Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)));
    const Line_Costs costs = Calc_Line_Costs(cost, cell_dec(f_items_grid, "QTY_COL", row),
                                             f_items_grid->get_column_by_id("UNIT_COST_COL")->GetDecimals(),
                                             f_items_grid->get_column_by_id("TOTAL_COST_COL")->GetDecimals());
    f_items_grid->Set_asnum("P_UNITS_COL", row, 1);
    f_items_grid->Set_astext("UNIT_COST_COL", row, Dec2Text(costs.item_cost));
    f_items_grid->Set_astext("NEW_COST_COL", row, Dec2Text(costs.new_cost));
    f_items_grid->Set_astext("TOTAL_COST_COL", row, Dec2Text(costs.total_cost));
  }
  // This has to follow the cost loop: Screen_Doc takes each row's cost from UNIT_COST_COL, and an
  // earlier snapshot would carry the old costs into the vouchers.
  Multi_Issue_Doc doc = Screen_Doc();
  // The numbering is passed in as a callback, so the writer can ask for the document number at the
  // moment it needs one without knowing about the screen's controls.
  const int rc = vdo::Write_Multi_Issue(
      session, doc,
      [this](std::string& doc_no) { return Assign_Doc_Number(doc_no); },
      bag_item(), f_short_item);
  if (rc != 0) return rc;
  // The new voucher numbers on the rows.
  const std::vector<int> invoices = inv_rows();
  // inv_rows() gives the invoices in the order Screen_Doc listed them, so index i means the same
  // invoice in both. Add_To_Shipment later reads the voucher numbers from these cells.
  for (std::size_t i = 0; i < invoices.size() && i < doc.vou_ids.size(); ++i)
    f_inv_grid->Set_astext("INV_STOCK_ISSUE_ID", invoices[i], doc.vou_ids[i]);
  // Grid rows count from 1 and doc.rows from 0, hence row - 1: grid row 3 takes the voucher of
  // doc.rows[2].
  for (int row = 1; row <= f_items_grid->Row_Count() && row <= static_cast<int>(doc.rows.size()); ++row)
    f_items_grid->Set_astext("ITEM_STOCK_ISSUE_ID", row, doc.rows[row - 1].vou_id);
  return 0;
}

// Success is judged by the control itself: if it is still empty after the numbering, the save
// stops with an error and no voucher is written under a blank number.
int TT_DS_Stock_issue_multi::Assign_Doc_Number(std::string& doc_no) {
  // The key control draws its next number.
  Fill_Auto_Number_Controls();
  doc_no = ctrl_text("DS_STOCK_ISSUE_MULTI");
  return doc_no.empty() ? kErr_Empty_Key_Control : 0;
}

// Checks the number that was given and then brings the delivered quantities of the invoices up to
// date. As in Before_Save, a failure is recorded as the operation's error, and in the session only
// if no earlier error stands there.
void TT_DS_Stock_issue_multi::O_deFrmProp1After_Save(T_Logic& OK) {
  int rc = Check_ICode_Prefix(ctrl_text("DS_STOCK_ISSUE_MULTI"));
  if (rc == 0) rc = Refresh_Invoices_Dlv_Qty();
  (void)OK;
  if (rc != 0) {
    SetOp_error(rc);
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

int TT_DS_Stock_issue_multi::Refresh_Invoices_Dlv_Qty() {
  const Multi_Issue_Doc doc = Screen_Doc();
  return vdo::Refresh_Invoices_Dlv_Qty(Getsession_id(), doc.inv_type, doc.invoices);
}

// ---------------------------------------------------------------------------
// After the commit, delete, clear

void TT_DS_Stock_issue_multi::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  if (Running_State(foDelete) == kLogicTrue) {
    Clear_Open_Form_By_Id(kDS_Multi_Issue_Screen);
    return;
  }
  if (Running_State(foSave) == kLogicTrue) Add_To_Shipment();
  // Only documents without a shipment are printed here. Credit documents cannot be saved without
  // one, so they are not printed at this point.
  if (ctrl_text("DS_SHIPMENT").empty()) Print_Issue(this);
  Clear_Open_Form_By_Id(kDS_Multi_Issue_Screen);
}

void TT_DS_Stock_issue_multi::O_deFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  // A refused save holds nothing: the invoices go back to the registry.
  if (Running_State(foSave) == kLogicTrue) Unlock_Form_Recs(Getsession_id(), kDS_Multi_Issue_Screen);
}

// Finds the open shipment screen that goes with the invoice type and remembers it. The search is
// repeated only while the remembered pointer is null. The result is null when no such screen is
// open, so callers must test it.
O_Form* TT_DS_Stock_issue_multi::Get_Shipment_Form() {
  if (f_shipment_form.isNull())
    f_shipment_form =
        Find_Open_O_Form(ctrl_text("INV_TYPE") == "CA" ? kCash_Shipment_Screen_Id : kShipment_Screen_Id);
  return f_shipment_form.data();
}

// Hands the new vouchers to the open shipment screen, if there is one, and then gives way to it by
// hiding this form. Without a shipment screen it does nothing and this form stays visible.
void TT_DS_Stock_issue_multi::Add_To_Shipment() {
  O_Form* shipment = Get_Shipment_Form();
  if (shipment == nullptr || shipment == this) return;
  if (O_Grid* grid = grid_with_column(*shipment, kShip_Stock_Doc_Col)) {
    for (int row : inv_rows()) {
      const std::string vou = Trim_Text(f_inv_grid->Get_astext("INV_STOCK_ISSUE_ID", row));
      if (vou.empty()) continue;
      // A voucher already listed in the shipment is skipped, so running this again for the same
      // document does not enter it twice.
      bool present = false;
      for (int r = 1; r <= grid->Row_Count() && !present; ++r)
        present = Trim_Text(grid->Get_astext(kShip_Stock_Doc_Col, r)) == vou;
      if (present) continue;
      int at = grid->Row_Count();
      if (at == 0 || grid->Empty_Row(at) != kLogicTrue) at = grid->Add_Empty_Row();
      grid->Set_astext(kShip_Stock_Doc_Col, at, vou);
      // Writing the cell only places the text. Validating it afterwards runs the shipment grid's
      // own checks on the number, as for one typed by the user.
      grid->Valid_Cell(kShip_Stock_Doc_Col, at);
    }
    grid->update();
  }
  Save_And_Show_Shipment();
  hide();
}

void TT_DS_Stock_issue_multi::Save_And_Show_Shipment() {
  O_Form* shipment = Get_Shipment_Form();
  if (shipment == nullptr || shipment == this) return;
  // The transaction and error number belong to the shipment form's session, which need not be the
  // session of this form.
  const std::string session = shipment->Getsession_id();
  Silent_On();
  // The shipment's header in a transaction of its own; its failure is not
  // reported here (the shipment screen still shows the new rows).
  if (Start_Session_Trans(session) == 0) {
    // The error is recorded before End_Session_Trans, so that the end of the transaction can take
    // it into account, and reset to 0 afterwards so that it does not disturb the next operation of
    // that session.
    if (const int rc = shipment->Save_Header_Data(); rc != 0) Set_Session_Error_No(session, rc);
    End_Session_Trans(session);
    Set_Session_Error_No(session, 0);
  }
  Silent_Off();
  if (!in_hidden_state()) shipment->show();
}

void TT_DS_Stock_issue_multi::Shipment_form_BtnClick(QObject* Sender) {
  (void)Sender;
  Save_And_Show_Shipment();
}

// Puts the lines in picking order for the print: by shelf, then by bin, with blank rows last.
// Shelves and bins compare as text, so "10" comes before "9".
void TT_DS_Stock_issue_multi::Sort_Items() {
  struct Key {
    bool empty;
    std::string shelf, bin;
    int index;
  };
  std::vector<Key> keys;
  for (int row = 1; row <= f_items_grid->Row_Count(); ++row)
    keys.push_back(Key{Trim_Text(f_items_grid->Get_astext("ITEM_ID", row)).empty(),
                       Trim_Text(f_items_grid->Get_astext("SHELF_NO", row)),
                       Trim_Text(f_items_grid->Get_astext("BIN_LOC", row)), row - 1});
  // false sorts before true, which sends rows without an item to the end. The sort is stable, so
  // lines with the same shelf and bin keep the order they had.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return std::tie(a.empty, a.shelf, a.bin) < std::tie(b.empty, b.shelf, b.bin);
  });
  std::vector<int> order;
  for (const Key& k : keys) order.push_back(k.index);
  // The order lists old positions counted from 0. With shelf B on row 1, shelf A on row 2 and a
  // blank row 3, it is 1, 0, 2.
  f_items_grid->Put_Rows_In_Order(order);
  f_items_grid->update();
}

// Prints up to two copies, one on the invoice printer and one on the stock printer, each with its
// own switch. A copy is left out when its printer is not named or cannot be selected, and the
// other is still tried.
void TT_DS_Stock_issue_multi::Print_Issue(QObject* O) {
  (void)O;
  if (Running_State(foDelete) == kLogicTrue) return;
  Sort_Items();
  O_Output_Services& output = Output_Services();
  const std::string remembered = output.Current_Printer();
  if (param("SA_PRINT_INV") == "1")
    if (const std::string printer = param("SA_INV_PRINTER"); !printer.empty() && output.Select_Printer(printer))
      output.Print_Form_Preprint(*this, 0);
  if (param("SA_PRINT_STK") == "1")
    if (const std::string printer = param("SA_STK_PRINTER"); !printer.empty() && output.Select_Printer(printer)) {
      // The stock copy also needs the form's default printer changed while it prints. The old one
      // is put back straight after, so later prints from this form are not sent to the stock
      // printer.
      const std::string default_printer = Default_Printer();
      SetDefault_Printer(printer);
      output.Print_Form_Preprint(*this, 0);
      SetDefault_Printer(default_printer);
    }
  // The printer selection belongs to the shared output services and not to this form, so the one
  // in use before is selected again.
  if (!remembered.empty()) output.Select_Printer(remembered);
}

void TT_DS_Stock_issue_multi::O_deFrmProp1PrePrint(QObject* Sender) {
  (void)Sender;
  Output_Services().Print_Preprint_Layout(*this, "STK_ISSUE_MULTI", 0);
}

// The session error is set even when rc is 0, so a successful delete also wipes an older error.
// The save handlers differ: they write only a failure, and only when no error stands yet.
void TT_DS_Stock_issue_multi::O_deFrmProp1Delete(QObject* Sender) {
  (void)Sender;
  const int rc = Delete_Multi_Issue();
  SetOp_error(rc);
  Set_Session_Error_No(Getsession_id(), rc);
}

int TT_DS_Stock_issue_multi::Delete_Multi_Issue() { return vdo::Delete_Multi_Issue(Getsession_id(), Screen_Doc()); }

// Depends on the grids still holding the deleted document, because the invoices to update are read
// from the screen. They are cleared only after the commit. Here a failure also sets OK to false.
void TT_DS_Stock_issue_multi::O_deFrmProp1After_Delete(T_Logic& OK) {
  if (const int rc = Refresh_Invoices_Dlv_Qty(); rc != 0) {
    Execute_Error(rc);
    SetOp_error(rc);
    OK = kLogicFalse;
  }
}

void TT_DS_Stock_issue_multi::Clear_Form() {
  O_DEForm::Clear_Form();
  Unlock_Form_Recs(Getsession_id(), kDS_Multi_Issue_Screen);
  // The grids exist only once Create has built them, so the test lets the form be cleared before
  // that. The locks are released in either case.
  if (f_inv_grid != nullptr) clear_grids();
}

void TT_DS_Stock_issue_multi::O_deFrmProp1Clear(QObject* Sender) {
  (void)Sender;
  Unlock_Form_Recs(Getsession_id(), kDS_Multi_Issue_Screen);
  if (f_inv_grid != nullptr) clear_grids();
}

void TT_DS_Stock_issue_multi::O_deFrmProp1CloseForm(QObject* Sender) {
  (void)Sender;
  // Closing without saving must also give the invoices back, or they would stay registered to a
  // screen that is gone.
  Unlock_Form_Recs(Getsession_id(), kDS_Multi_Issue_Screen);
}

// ---------------------------------------------------------------------------
// The search of the document numbers

TStringList Multi_Issue_Search_Sql() {
  // The voucher type is a constant of the statement, not a value typed by
  // the user.
  return {"Select A.TO_PRJ_ID,MAX(A.VOU_DATE) As VOU_DATE,MAX(A.DS_SHIPMENT) As DS_SHIPMENT",
          ",MAX(A.S_SERIAL) As S_SERIAL,MAX(A.CUS_VEN_ID) As CUS_VEN_ID",
          ",MAX(B.ANAME) As ANAME,MAX(B.LNAME) As LNAME",
          "From &ST_TRANS_HEADERS_TBL A",
          "left outer join &DS_DISTR_TBL B on A.CUS_VEN_ID = B.DISTR_ID",
          std::string("Where A.TRANS_TYPE = \"") + kST_Sales_Issue_Trans_Type + "\"",
          "Group By A.TO_PRJ_ID"};
}

void TS_DS_STOCK_ISSUE_MULTI::Build_Grid(O_Query_Search_Grid& grid) {
  struct Col {
    const char* id;
    T_Control_Type kind;
    const char* afld;
    const char* lfld;
    const char* letter;
    const char* atext;  // UTF-8
    const char* ltext;
    int width;
  };
  // The letter of each column is the table alias in Multi_Issue_Search_Sql, and the field names
  // are the names its select list gives. A column added here must also be selected there, inside
  // MAX unless it is the group key.
  const Col columns[] = {
      {"DS_STOCK_ISSUE_MULTI", IS_EDIT, "TO_PRJ_ID", "TO_PRJ_ID", "A", "رقم المستند", "Voucher No", 110},
      {"DOC_DATE", IS_DATE_EDIT, "VOU_DATE", "VOU_DATE", "A", "تاريخ المسـتند", "Document Date", 100},
      {"DISTR_ID", IS_EDIT, "CUS_VEN_ID", "CUS_VEN_ID", "A", "رقم الموزع", "Distr ID", 100},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "B", "إسم الموزع", "Distr Name", 220},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", "DS_SHIPMENT", "A", "رقم البوليصة", "Bill Of Leading", 110},
  };
  for (const Col& c : columns) {
    O_Column* column = grid.Add_column(c.id, c.kind);
    column->SetFld_Name_Arab(c.afld);
    column->SetFld_Name_Latin(c.lfld);
    column->SetTable_Letter(c.letter);
    column->Caption().Assign(Utf8_To_Cp1256(c.atext), c.ltext);
    column->SetCol_Width(c.width);
  }
  grid.SetRow_Key_Col_Id("DS_STOCK_ISSUE_MULTI");
  // The grid is told not to build a statement from its columns, as one made that way would lack
  // the grouping; the text set on the next line is used. Its order is the grouped column, so it is
  // valid in the grouped query.
  grid.SetBuild_SQL(kLogicFalse);
  grid.SQL_Main() = Multi_Issue_Search_Sql();
  grid.SetSQL_Order("A.TO_PRJ_ID");
}

// ---------------------------------------------------------------------------

void Register_Multi_Issue_Screen() {
  // The control classes are registered before the two screens whose layouts are made up of such
  // controls. Each screen is registered with its class name, its layout file name and the layout
  // text compiled into the program.
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_Stock_issue_multi>(kClass, "t_ds_stock_issue_multi.json",
                                           embedded::distr_t_ds_stock_issue_multi_json);
  Register_Screen<TS_DS_STOCK_ISSUE_MULTI>("TS_DS_STOCK_ISSUE_MULTI", "s_ds_stock_issue_multi.json",
                                           embedded::distr_s_ds_stock_issue_multi_json);
}

}  // namespace vdo
