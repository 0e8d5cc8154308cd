// The compensation screen and its per-document sheet (see compensate_form.h).
#include "distribution/screens/documents/compensate_form.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/compensation.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Records goods missing or damaged against invoices and stock vouchers, applies them to stock and
// prints a sheet per document. Each grid row goes through a fixed order: document kind, document
// number, item, quantity; each step unlocks or limits the next. Hidden cells carry quantities from
// the item check to the quantity check. Saving applies the compensation before the rows are stored
// and then recalculates the weights of the shipments involved; deleting runs the same routine with
// another operation. The sheet is a second form, filled and printed once per document.
extern const std::string_view distr_t_ds_compensate_json;
extern const std::string_view distr_ds_compensate_inv_items_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Serves as the kind's value in the grid, as TRANS_TYPE in the voucher queries and as the search
// argument, so one value has to suit all three.
constexpr const char* kVoucher_Kind = "SL_IS_SLO_O";

// Distinct non-empty values in order of first appearance.
void add_distinct(std::vector<std::string>& list, const std::string& value) {
  // A linear search keeps the order: "7", "3", "7", "" leaves "7", "3".
  if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

TT_DS_COMPENSATE::TT_DS_COMPENSATE() = default;
TT_DS_COMPENSATE::~TT_DS_COMPENSATE() = default;

// ---------------------------------------------------------------------------
// Creation

void TT_DS_COMPENSATE::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // Loaded before the grid exists because the service centre and the store are read from these
  // parameters later; if none are created, `param` answers with empty text.
  ds_Params = Create_SA_Params(Getsession_id());
  if (ds_Params) ds_Params->Load_Parameters();

  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->SetTable_Info_Name("DS_COMPENSATE_DETAIL_TBL");
  // A row counts (is stored, is not reused as the new row) once it has an
  // item; its document comes first, so no cell waits for a key column.
  grid->Setempty_row_event([](int row, O_Custom_Grid* g, T_Logic& empty) {
    empty = Trim_Text(g->Get_astext("ITEM_ID", row)).empty() ? kLogicTrue : kLogicFalse;
  });
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode edited = CONTROL_IS_EDITED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // The hidden quantity cells are working storage: the item check fills INV_QTY, ST_QTY and
  // BALANCE_QTY, and the quantity check reads ST_QTY. INV_DS_SHIPMENT and SHIPMENT_DISTR_ID are
  // shown but not stored, so they have to be filled again whenever a document is loaded.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"REMARKS", IS_TEXT_EDIT, "ANAME", "LNAME", "الوصف", "Descr.", true, edited, 100},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, edited, 70},
      {"INV_ID", IS_EDIT, "INV_ID", nullptr, "رقم الفاتورة", "Invoice", true, edited, 100},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", true, edited, 80},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "وصف الصنف", "Item Name", false, shown, 130},
      {"INV_QTY", IS_NUM_EDIT, "INV_QTY", nullptr, "كمية المستند", "Doc Qty", true, hidden, 70},
      {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "الكمية المنصرفة", "Issued Qty", true, hidden, 70},
      {"GIFT_TYPE", IS_EDIT, "GIFT_TYPE", nullptr, "نوع الهدية", "Gift Type", true, hidden, 40},
      {"ST_DOC_ID", IS_EDIT, "ST_DOC_ID", nullptr, "رقم السند المخزني", "Stock Voucher", true, edited, 120},
      {"BALANCE_QTY", IS_NUM_EDIT, "BALANCE_QTY", nullptr, "كمية المخزن", "Stock Qty", true, hidden, 70},
      {"ITEM_DOC_TYPE", IS_COMBO, "ITEM_DOC_TYPE", nullptr, "نوع المستند", "Doc Kind", true, edited, 90},
      {"ITEM_ISSUE_TYPE", IS_COMBO, "ITEM_ISSUE_TYPE", nullptr, "نوع التعويض", "Kind", true, edited, 70},
      {"INV_DS_SHIPMENT", IS_EDIT, "INV_ID", nullptr, "رقم البوليصة", "Shipment", false, shown, 100},
      {"SHIPMENT_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "موزع البوليصة", "Shipment Distr", false, shown, 90},
  });
  // Points both language fields at the column's own id and uses the first text of each entry as
  // its value. An id that is not a combo column is passed over silently.
  auto combo = [&](const char* id, std::initializer_list<std::array<const char*, 3>> items) {
    auto* column = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id(id));
    if (column == nullptr) return;
    column->SetFld_Name_Arab(id);
    column->SetFld_Name_Latin(id);
    for (const auto& item : items) column->Add_Item(item[0], item[0], Utf8_To_Cp1256(item[1]), item[2]);
  };
  // The cell checks compare this value with `kCompensate_Invoice_Doc` and `kVoucher_Kind`, so the
  // entries have to equal those constants; otherwise the matching document column would never
  // open.
  combo("ITEM_DOC_TYPE", {{"CR", "فاتورة", "Invoice"}, {kVoucher_Kind, "سند مخزني", "Stock"}});
  // These values are turned into numbers with `Text2Int` when the compensation rows are built, so
  // they have to stay numeric.
  combo("ITEM_ISSUE_TYPE", {{"0", "نواقص", "Shortage"}, {"1", "هالك", "Damage"}});
  for (const char* id : {"QTY", "INV_QTY", "ST_QTY", "BALANCE_QTY"}) grid->get_column_by_id(id)->SetDecimals(3);
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  grid->get_column_by_id("INV_ID")->SetDict_ID("AR_CREDIT_INV");
  grid->get_column_by_id("ST_DOC_ID")->SetDict_ID("ST_OUT_SAL_VOU_ID");
  grid->get_column_by_id("INV_DS_SHIPMENT")->SetDict_ID("DS_SHIPMENT");
  grid->get_column_by_id("SHIPMENT_DISTR_ID")->SetDict_ID("DS_DISTR");
  // The distributor shown belongs to the shipment in the same row, not to the header's
  // distributor.
  grid->get_column_by_id("SHIPMENT_DISTR_ID")->SetMaster_Col_Id("INV_DS_SHIPMENT");

  // The two shipment columns get the same filters and entry check as the invoice number, so they
  // too open only on invoice rows.
  for (const char* id : {"INV_ID", "INV_DS_SHIPMENT", "SHIPMENT_DISTR_ID"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetSearch_Query_Filter_Event(
        [this](O_PreControl* s, O_Flds& f) { INV_IDSearch_Query_Filter_Event(s, f); });
    column->Setvalid_Filter_Event([this](O_PreControl* s) { INV_IDvalid_Filter_Event(s); });
    column->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { INV_ID_PreValid(c, r, ok); });
  }
  // Only the number itself has a check after entry; that check is what fills the two shipment
  // columns.
  grid->get_column_by_id("INV_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { INV_ID_Valid(c, r, ok); });
  O_Column* voucher = grid->get_column_by_id("ST_DOC_ID");
  voucher->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { ST_DOC_ID_PreValid(c, r, ok); });
  voucher->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& f) { ST_DOC_IDSearch_Query_Filter_Event(s, f); });
  voucher->Setvalid_Filter_Event([this](O_PreControl* s) { ST_DOC_IDvalid_Filter_Event(s); });
  voucher->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ST_DOC_ID_Valid(c, r, ok); });
  grid->get_column_by_id("ITEM_DOC_TYPE")
      ->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { ITEM_DOC_TYPE_PreValid(c, r, ok); });
  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_PreValid(c, r, ok); });
  item->SetSearch_Query_Filter_Event([this](O_PreControl* s, O_Flds& f) { ITEM_IDSearch_Query_Filter_Event(s, f); });
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  grid->get_column_by_id("QTY")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { QTY_Valid(c, r, ok); });
  // Adds the header's values to each row as it is stored, since the grid has no columns of its own
  // for them.
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { Items_GridSaved_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 196, 1096, 330);
  grid->get_column_by_id("ITEM_ID")->Load_From_Dict();
  // Set last. `cell` and most row handlers use `f_grid` without a null check, so nothing before
  // this point may depend on them.
  f_grid = grid;
}

const O_Form_Handlers& TT_DS_COMPENSATE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_COMPENSATE;
    O_Form_Handlers t;
    t.Add("DS_COMPENSATEValidate", &F::DS_COMPENSATEValidate);
    t.Add("DS_COMPENSATESearch_Query_Filter_Event", &F::DS_COMPENSATESearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTSearch_Query_Filter_Event", &F::DS_SHIPMENTSearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTValid_Filter_Event", &F::DS_SHIPMENTValid_Filter_Event);
    t.Add("VOIDInitData", &F::VOIDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("print_separate_invoices", &F::print_separate_invoices);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TT_DS_COMPENSATE::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// Missing and empty controls both give an empty string, which the callers read as "no value", for
// instance as "no shipment limit".
std::string TT_DS_COMPENSATE::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_COMPENSATE::set_ctrl_text(const char* name, const std::string& text) {
  if (O_Control* c = ctrl(name)) c->SetAsText(text);
}

// Cell text is trimmed here, so comparisons with kinds and document numbers are not upset by
// padding. Rows count from 1.
std::string TT_DS_COMPENSATE::cell(const char* column, int row) { return Trim_Text(f_grid->Get_astext(column, row)); }

std::string TT_DS_COMPENSATE::param(const char* name) const {
  return ds_Params ? Trim_Text(ds_Params->Param_Text(name)) : std::string();
}

// An empty header shipment gives an empty condition, that is, no limit. The alias is put in front
// as it stands, so a caller that passes one has to include its dot, as in "A.".
std::string TT_DS_COMPENSATE::Shipment_Condition(const char* alias) {
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  if (shipment.empty()) return "";
  return std::string(alias) + "DS_SHIPMENT = " + Sql_Literal(shipment);
}

// ---------------------------------------------------------------------------
// Header

void TT_DS_COMPENSATE::DS_COMPENSATEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_CustomControl*>(Sender);
  if (key == nullptr) return;
  OK = Execute_Error(Valid_Id(key));
  // A number without a stored record stops here: a new document has no service centre to compare
  // and no rows to complete.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // A stored document of another service centre is refused.
  if (ctrl_text("LOC_ID") != param("DEF_SL_LOC")) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  // The shipment columns are not stored (their field names hold the
  // document and the header's distributor): shown again from the documents.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // The invoice is tried first; the voucher counts only when the row has no invoice.
    if (!cell("INV_ID", row).empty()) Fill_Doc_Shipment(row, true);
    else if (!cell("ST_DOC_ID", row).empty()) Fill_Doc_Shipment(row, false);
    else f_grid->Set_astext("INV_DS_SHIPMENT", row, "");
  }
}

void TT_DS_COMPENSATE::DS_COMPENSATESearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  (void)Flds;
}

void TT_DS_COMPENSATE::DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The search takes a placeholder whose value travels in `Flds`, while the check of a typed
  // number below takes finished text. The same limit is therefore written twice, and both have to
  // change together.
  control->SetSQL_Where("A.SHIPMENT_STATUS >= ##MIN_STATUS");
  Flds.Add_Text_Fld("MIN_STATUS", "1");
}

void TT_DS_COMPENSATE::DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("SHIPMENT_STATUS >= " + Sql_Literal("1"));
}

void TT_DS_COMPENSATE::VOIDInitData(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_Control*>(Sender)) control->SetAsText("0");
}

void TT_DS_COMPENSATE::LOC_IDInitData(O_PreControl* Sender) {
  // A new document gets the same parameter that `DS_COMPENSATEValidate` later compares, so it can
  // be opened again under the same setting.
  if (auto* control = dynamic_cast<O_Control*>(Sender)) control->SetAsText(param("DEF_SL_LOC"));
}

// ---------------------------------------------------------------------------
// Grid: the documents

void TT_DS_COMPENSATE::INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  // An empty condition is set on purpose when the header has no shipment: it replaces the one left
  // on the control by an earlier search.
  control->SetSQL_Where(shipment.empty() ? "" : "A.DS_SHIPMENT = ##HEAD_SHIPMENT");
  if (!shipment.empty()) Flds.Add_Text_Fld("HEAD_SHIPMENT", shipment);
}

void TT_DS_COMPENSATE::INV_IDvalid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(Shipment_Condition(""));
}

void TT_DS_COMPENSATE::INV_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // An invoice number can be entered only on an invoice row; a row whose kind is still empty is
  // closed as well.
  OK = cell("ITEM_DOC_TYPE", Row_No) == kCompensate_Invoice_Doc ? kLogicTrue : kLogicFalse;
}

// Returns 0 with the shipment cells filled, `kErr_No_Data` when no document qualifies, or the
// query's error. Both the check after entry and the loading of a stored document use it.
int TT_DS_COMPENSATE::Fill_Doc_Shipment(int Row_No, bool invoice) {
  const std::string doc = cell(invoice ? "INV_ID" : "ST_DOC_ID", Row_No);
  // The live credit invoice, or the sales issue voucher, of that number;
  // with a header shipment, only one of that shipment.
  TStringList sql = invoice ? TStringList{"Select DS_SHIPMENT From &AR_INV_TBL",
                                          "Where FLAG_TYPE = :KIND And DOC_ID = :DOC",
                                          "And (VOID < :VOID Or VOID Is Null)"}
                            : TStringList{"Select DS_SHIPMENT From &ST_TRANS_HEADERS_TBL",
                                          "Where TRANS_TYPE = :KIND And VOU_ID = :DOC"};
  Bound_Values bind = {{"KIND", invoice ? kCompensate_Invoice_Doc : kVoucher_Kind}, {"DOC", doc}};
  // Bound only for the invoice statement, because the voucher's text has no :VOID.
  if (invoice) bind.emplace_back("VOID", "1");
  if (const std::string shipment = ctrl_text("DS_SHIPMENT"); !shipment.empty()) {
    // The condition and its value are added together, so the statement never names a parameter
    // that has no value.
    sql.push_back("And DS_SHIPMENT = :HEAD_SHIPMENT");
    bind.emplace_back("HEAD_SHIPMENT", shipment);
  }
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, Getsession_id(), std::move(sql), bind); rc != 0) return rc;
  // Returns before any cell is touched, so a refused document leaves the row's shipment cells as
  // they were.
  if (query.Eof()) return kErr_No_Data;
  const std::string shipment = Trim_Text(query.Stored_Text("DS_SHIPMENT"));
  f_grid->Set_astext("INV_DS_SHIPMENT", Row_No, shipment);
  // Blanked before the second query, so a document without a shipment, or whose shipment has no
  // row, does not keep the previous document's distributor.
  f_grid->Set_astext("SHIPMENT_DISTR_ID", Row_No, "");
  O_Query ship;
  // A document without a shipment is accepted; the row then simply has no shipment to show.
  if (shipment.empty()) return 0;
  if (const int rc = Open_Bound_Lines(ship, Getsession_id(),
                                      {"Select DISTR_ID From &DS_SHIPMENT_TBL", "Where DS_SHIPMENT = :SHIP"},
                                      {{"SHIP", shipment}});
      rc != 0)
    return rc;
  if (!ship.Eof()) f_grid->Set_astext("SHIPMENT_DISTR_ID", Row_No, Trim_Text(ship.Stored_Text("DISTR_ID")));
  return 0;
}

T_Logic TT_DS_COMPENSATE::Valid_Doc_Cell(O_Column* Col, int Row_No) {
  // Emptying the cell is allowed and needs no lookup.
  if (Trim_Text(Col->Get_AsText(Row_No)).empty()) return kLogicTrue;
  // The column itself tells which table to read: INV_ID means the invoices, any other column the
  // vouchers.
  return Execute_Error(Fill_Doc_Shipment(Row_No, Col == f_grid->get_column_by_id("INV_ID")));
}

void TT_DS_COMPENSATE::INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { OK = Valid_Doc_Cell(Col, Row_No); }

void TT_DS_COMPENSATE::ST_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Counterpart of the invoice check. As the kind can change only while both numbers are empty,
  // entry through these checks gives a row either an invoice or a voucher, not both.
  OK = cell("ITEM_DOC_TYPE", Row_No) == kVoucher_Kind ? kLogicTrue : kLogicFalse;
}

void TT_DS_COMPENSATE::ST_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  if (!shipment.empty()) {
    control->SetSQL_Where("A.DS_SHIPMENT = ##HEAD_SHIPMENT");
    Flds.Add_Text_Fld("HEAD_SHIPMENT", shipment);
  } else {
    // Only vouchers that belong to a shipment.
    control->SetSQL_Where("A.DS_SHIPMENT > ##NO_SHIPMENT");
    // The shipment is compared with a text of twenty zeros. A null shipment fails any SQL
    // comparison, so such vouchers drop out together with those whose shipment is exactly that
    // text.
    Flds.Add_Text_Fld("NO_SHIPMENT", std::string(20, '0'));
  }
}

void TT_DS_COMPENSATE::ST_DOC_IDvalid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(Shipment_Condition(""));
}

void TT_DS_COMPENSATE::ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { OK = Valid_Doc_Cell(Col, Row_No); }

void TT_DS_COMPENSATE::ITEM_DOC_TYPE_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // The kind is locked once a document is entered; to change it, the user has to empty the number
  // first. Otherwise an invoice number could remain on a row that is now read as a voucher.
  OK = cell("INV_ID", Row_No).empty() && cell("ST_DOC_ID", Row_No).empty() ? kLogicTrue : kLogicFalse;
}

// ---------------------------------------------------------------------------
// Grid: the item and its quantity

void TT_DS_COMPENSATE::ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  // An item needs its document first, because both the item search and the quantities are read
  // from that document.
  if (cell("INV_ID", Row_No).empty() && cell("ST_DOC_ID", Row_No).empty()) {
    OK = kLogicFalse;
    return;
  }
  // Which search opens depends on the row, so it is set on every entry into the cell and not once
  // at creation.
  Col->SetSearch_ID(cell("ITEM_DOC_TYPE", Row_No) == kCompensate_Invoice_Doc ? "S_ST_ITEM_INV" : "S_ST_ITEM_ST_VOU");
}

void TT_DS_COMPENSATE::ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr || f_grid == nullptr) return;
  // The event does not pass a row, so the grid's current row supplies the document.
  const int row = f_grid->Current_Row();
  if (cell("ITEM_DOC_TYPE", row) == kCompensate_Invoice_Doc) {
    control->SetSearch_ID("S_ST_ITEM_INV");
    control->SetSQL_Where("B.DOC_ID = ##ROW_DOC");
    Flds.Add_Text_Fld("ROW_DOC", cell("INV_ID", row));
  } else {
    control->SetSearch_ID("S_ST_ITEM_ST_VOU");
    // The voucher number is matched together with its transaction type, the same pair that the
    // quantity query uses.
    control->SetSQL_Where("B.VOU_ID = ##ROW_DOC and B.TRANS_TYPE = ##ROW_TRANS");
    Flds.Add_Text_Fld("ROW_DOC", cell("ST_DOC_ID", row));
    Flds.Add_Text_Fld("ROW_TRANS", kVoucher_Kind);
  }
}

void TT_DS_COMPENSATE::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // An empty item returns at once and leaves the row's hidden quantities unchanged.
  if (cell("ITEM_ID", Row_No).empty()) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
  if (OK != kLogicTrue) return;
  const bool invoice = cell("ITEM_DOC_TYPE", Row_No) == kCompensate_Invoice_Doc;
  // An invoice line's goods still out are its issued quantity less what the
  // receipts of its returns brought back (DLV_QTY, made true first): the
  // compensation takes back no more than that.
  if (invoice) {
    if (const int rc = Update_Inv_Dlv_Qty(Getsession_id(), kCompensate_Invoice_Doc, cell("INV_ID", Row_No)); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
  }
  O_Query query;
  // For an invoice the smaller of DLV_QTY and ST_QTY is taken per line and then summed, with null
  // counted as 0. Two lines of the item with ST_QTY 10 and 5 and DLV_QTY 8 and 6 give 8 + 5 = 13.
  // For a voucher both figures are the plain total of its lines for the item.
  const int rc =
      invoice ? Open_Bound_Lines(query, Getsession_id(),
                                 {"Select SUM(QTY) As INV_QTY,",
                                  "SUM(Case When COALESCE(DLV_QTY, 0) < COALESCE(ST_QTY, 0) Then COALESCE(DLV_QTY, 0)",
                                  "  Else COALESCE(ST_QTY, 0) End) As ST_QTY",
                                  "From &SA_Invoices_Items_Tbl",
                                  "Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID And ITEM_ID = :ITEM_ID"},
                                 {{"DOC_TYPE", kCompensate_Invoice_Doc},
                                  {"DOC_ID", cell("INV_ID", Row_No)},
                                  {"ITEM_ID", cell("ITEM_ID", Row_No)}})
              : Open_Bound_Lines(query, Getsession_id(),
                                 {"Select SUM(QTY) As INV_QTY, SUM(QTY) As ST_QTY From &ST_Trans_Details_Tbl",
                                  "Where TRANS_TYPE = :TRANS_TYPE And VOU_ID = :VOU_ID And ITEM_ID = :ITEM_ID"},
                                 {{"TRANS_TYPE", kVoucher_Kind},
                                  {"VOU_ID", cell("ST_DOC_ID", Row_No)},
                                  {"ITEM_ID", cell("ITEM_ID", Row_No)}});
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // A sum over no lines is null in SQL, so no row, or text that cannot be converted, becomes "0"
  // and the hidden cells always hold a number.
  const auto qty_text = [&](const char* column) {
    Decimal d;
    return Text2Dec(query.Eof() ? "" : query.Stored_Text(column), d) == 0 ? Dec2Text(d) : std::string("0");
  };
  f_grid->Set_astext("INV_QTY", Row_No, qty_text("INV_QTY"));
  f_grid->Set_astext("ST_QTY", Row_No, qty_text("ST_QTY"));
  // The stock is that of the store in parameter DEF_ST, the same store the compensation is run
  // against.
  f_grid->Set_astext("BALANCE_QTY", Row_No,
                     Dec2Text(Get_Item_Store_Qty(Getsession_id(), param("DEF_ST"), cell("ITEM_ID", Row_No))));
}

// Limits the increase over the cell's old value, not the whole quantity. With ST_QTY 10 and an old
// value of 4, entering 12 adds 8 and passes, while 15 adds 11 and is refused. On a new row the old
// value counts as 0, so 10 passes and 11 does not.
void TT_DS_COMPENSATE::QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  Decimal qty, stored, issued, added;
  if (Text2Dec(cell("QTY", Row_No), qty) != 0) qty = Decimal();
  if (Text2Dec(Trim_Text(Col->Get_Old_Value_Cell_Value(Col->GetLanguage(), Row_No).AsText()), stored) != 0)
    stored = Decimal();
  // Without a readable issued quantity the limit is 0, so any increase is refused.
  if (Text2Dec(cell("ST_QTY", Row_No), issued) != 0) issued = Decimal();
  Dec_Sub(qty, stored, added);
  if (added > issued) OK = Execute_Error(kST_Item_Qty_Above_Invoice);
}

void TT_DS_COMPENSATE::Items_GridSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  // Empty header values are left out, so they do not overwrite what the row's fields already hold.
  if (const std::string distr = ctrl_text("DISTR_ID"); !distr.empty()) Flds->put_text("DISTR_ID", distr);
  if (const std::string shipment = ctrl_text("DS_SHIPMENT"); !shipment.empty()) Flds->put_text("DS_SHIPMENT", shipment);
  // Takes the date through `GetAsDate` and not as the text shown on the screen.
  if (O_Control* date = ctrl("DOC_DATE")) Flds->put_text("DOC_DATE", date->GetAsDate());
}

// ---------------------------------------------------------------------------
// The compensation

int TT_DS_COMPENSATE::Run_Compensation(T_Form_Operation operation) {
  // Turns the grid into a table of compensation rows and picks one of three routes: saving a
  // stored document again replaces its old rows by the new ones, other saves and deletes with rows
  // apply them under the given operation, and a delete without rows only removes the damage
  // voucher. A new document without rows does nothing and returns 0.
  O_Data_Table rows;
  Init_Compensation_Rows(rows);
  const std::string number = ctrl_text("DS_COMPENSATE");
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (cell("ITEM_ID", row).empty()) continue;
    Decimal qty;
    // A quantity that cannot be read counts as zero; the row is still passed on.
    if (Text2Dec(cell("QTY", row), qty) != 0) qty = Decimal();
    Add_Compensation_Row(rows, cell("ITEM_DOC_TYPE", row), cell("INV_ID", row), cell("ST_DOC_ID", row),
                         cell("ITEM_ID", row), qty, Text2Int(cell("ITEM_ISSUE_TYPE", row)), number);
  }
  // Passed by reference: the routines receive the present voucher number and may change it.
  std::string damage = ctrl_text("ST_DAMAGE_DOC");
  int rc = 0;
  if (operation == foSave && RecExist() == kLogicTrue) {
    // A stored document saved again: what it applied is undone first.
    O_Data_Table stored;
    // The old rows come from the database, which is why this has to run before the grid is stored
    // over them. If 4 were stored and the grid now says 6, applying 6 without undoing 4 would
    // count 10.
    rc = Load_Compensation_Rows(Getsession_id(), number, stored);
    if (rc == 0) rc = Recompensate_Shipment_Items(Getsession_id(), param("DEF_ST"), stored, rows, damage);
  } else if (rows.Rows_Count() > 0) {
    rc = Compensate_Shipment_Items(Getsession_id(), param("DEF_ST"), rows, operation, damage);
  } else if (operation != foSave) {
    rc = Delete_Damage_Voucher(Getsession_id(), damage);
  }
  // Written back only on success, so after a failure the control still shows the former voucher
  // number. In a save this happens before the header is stored, so the new number is stored with
  // it.
  if (rc == 0) set_ctrl_text("ST_DAMAGE_DOC", damage);
  return rc;
}

void TT_DS_COMPENSATE::O_DEFrmProp1Before_Save(T_Logic& OK) {
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (cell("ITEM_ID", row).empty()) continue;
    // Rows whose document gave no shipment take the header's, and likewise its distributor. This
    // has to come first, since the list of shipments to recalculate is read from these cells.
    if (cell("INV_DS_SHIPMENT", row).empty()) f_grid->Set_astext("INV_DS_SHIPMENT", row, ctrl_text("DS_SHIPMENT"));
    if (cell("SHIPMENT_DISTR_ID", row).empty()) f_grid->Set_astext("SHIPMENT_DISTR_ID", row, ctrl_text("DISTR_ID"));
  }
  // The number first, so the damage voucher can name the document.
  if (RecExist() != kLogicTrue && ctrl_text("DS_COMPENSATE").empty()) {
    // Only a new document without a typed number gets one here; a number entered by the user is
    // kept.
    if (const int rc = Fill_Auto_Number_Controls(); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
  }
  // Precedes the weights, so that they are recalculated from the quantities as just compensated.
  if (const int rc = Run_Compensation(foSave); rc != 0) {
    Execute_Error(rc);
    // The error has been reported by the line above; `OK` is cleared separately so that the save
    // is refused whatever that call returns.
    OK = kLogicFalse;
    return;
  }
  // Each shipment is listed once: rows of shipments 7, 7 and 9 lead to two recalculations.
  std::vector<std::string> shipments;
  // The two flags describe the whole document, not one shipment: a single invoice row makes
  // `invoices` true for every shipment in the list.
  bool invoices = false, vouchers = false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (cell("ITEM_ID", row).empty()) continue;
    add_distinct(shipments, cell("INV_DS_SHIPMENT", row));
    invoices = invoices || !cell("INV_ID", row).empty();
    vouchers = vouchers || !cell("ST_DOC_ID", row).empty();
  }
  // A failure refuses the save but does not end the loop, so the remaining shipments are still
  // recalculated and each error is reported.
  for (const std::string& shipment : shipments)
    if (const int rc = Recalc_Shipment_Weights(Getsession_id(), shipment, invoices, vouchers); rc != 0) {
      Execute_Error(rc);
      OK = kLogicFalse;
    }
}

void TT_DS_COMPENSATE::O_DEFrmProp1After_Save(T_Logic& OK) { (void)OK; }

void TT_DS_COMPENSATE::O_DEFrmProp1StartForm(QObject* Sender) { (void)Sender; }

void TT_DS_COMPENSATE::O_DEFrmProp1After_Commit(QObject* Sender) {
  // The commit of a deletion comes through here as well and must not print the document just
  // removed.
  if (F_release_On_Close && Running_State(foDelete) != kLogicTrue) Do_Print_Form(Sender);
}

void TT_DS_COMPENSATE::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // Reads the document from the header and the grid, so both still have to hold it when this runs.
  // A failure refuses the deletion.
  if (const int rc = Run_Compensation(foDelete); rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
  }
}

// ---------------------------------------------------------------------------
// One sheet per document

void TT_DS_COMPENSATE::print_separate_invoices(QObject* Sender) {
  (void)Sender;
  // Created by its registered name and owned by `made`, so the sheet lives until all documents are
  // printed.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_Compensate_inv_items", nullptr, Getsession_id());
  auto* sheet = dynamic_cast<TDS_Compensate_inv_items*>(made.get());
  if (sheet == nullptr || f_grid == nullptr) return;
  sheet->SetOwner_Module_Id(GetOwner_Module_Id());
  sheet->Start_Form(sheet);
  sheet->Set_Lang(GetLanguage());
  const auto set = [&](const char* name, const std::string& text) {
    if (auto* c = dynamic_cast<O_Control*>(sheet->Get_Control(name))) c->SetAsText(text);
  };
  set("DS_SHIPMENT", ctrl_text("DS_SHIPMENT"));
  set("DISTR_ID", ctrl_text("DISTR_ID"));
  if (auto* distr = dynamic_cast<O_Control*>(sheet->Get_Control("DISTR_ID"))) distr->DoValidate();
  std::vector<std::string> invoices, vouchers;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // A row with an invoice is counted there only. Rows with neither number add nothing, because
    // `add_distinct` drops empty text.
    if (!cell("INV_ID", row).empty()) add_distinct(invoices, cell("INV_ID", row));
    else add_distinct(vouchers, cell("ST_DOC_ID", row));
  }
  O_Grid* lines = sheet->Items_Grid();
  // Fills and prints one sheet. Rows are matched in the given column, so an invoice and a voucher
  // with the same number stay apart. Rows 101/A, 101/B and voucher 55/C give two sheets, the first
  // with two lines and the second with one. The sheet's INV_ID control shows the voucher number
  // too.
  const auto print_doc = [&](const char* column, const std::string& doc) {
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      if (cell(column, row) != doc) continue;
      // Uses the grid's waiting new row if there is one and adds a row only otherwise, so no blank
      // line is left between the items.
      const int at = lines->Get_New_Row() > 0 ? lines->Get_New_Row() : lines->Add_Empty_Row();
      lines->Set_astext("ITEM_ID", at, cell("ITEM_ID", row));
      // Setting the text alone is not enough: the cell is validated so that the name column, which
      // follows ITEM_ID, can be filled.
      lines->Valid_Cell("ITEM_ID", at);
      lines->Set_astext("QTY", at, cell("QTY", row));
    }
    set("INV_ID", doc);
    sheet->Do_Print_Form(sheet);
    // Emptied after each print; otherwise the next document's sheet would repeat these lines.
    lines->Init_Data();
  };
  // All invoices come first, then all vouchers, each in the order in which they first appear in
  // the grid.
  for (const std::string& doc : invoices) print_doc("INV_ID", doc);
  for (const std::string& doc : vouchers) print_doc("ST_DOC_ID", doc);
}

// ---------------------------------------------------------------------------
// The sheet

void TDS_Compensate_inv_items::Create(QWidget* owner) {
  // The sheet's grid names no table and its columns are not stored: its lines exist only for
  // printing and are written by `print_separate_invoices`.
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->SetRow_Key_Col_Id("ITEM_ID");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م.", "Ser.", false, CONTROL_IS_DISPLAYED, 40},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الوصف", "Item Name", false, CONTROL_IS_DISPLAYED, 260},
      {"QTY", IS_NUM_EDIT, "", nullptr, "الكمية ", "Qty", false, CONTROL_IS_DISPLAYED, 90},
      {"ITEM_ID", IS_EDIT, "", nullptr, "رقم الصنف", "Item Id", false, CONTROL_IS_DISPLAYED, 120},
  });
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  // Stops the grid from offering new rows itself; the printing code adds its lines explicitly.
  grid->SetAppend(kLogicFalse);
  Place_Editor_Grid(*this, grid, 12, 120, 560, 300);
  grid->get_column_by_id("ITEM_ID")->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TDS_Compensate_inv_items::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TDS_Compensate_inv_items::O_PFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TDS_Compensate_inv_items::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The sheet is filled and printed by code, so it offers neither a process to run nor a form to
  // clear.
  Hide_Button("SYS_BTN_PROCESS");
  Hide_Button("SYS_BTN_CLEAR_FORM");
}

void Register_Compensate_Screens() {
  Register_Screen<TT_DS_COMPENSATE>("TT_DS_COMPENSATE", "t_ds_compensate.json", embedded::distr_t_ds_compensate_json);
  // `print_separate_invoices` asks for this exact name; without the registration it would return
  // without printing.
  Register_Screen<TDS_Compensate_inv_items>("TDS_Compensate_inv_items", "ds_compensate_inv_items.json",
                                            embedded::distr_ds_compensate_inv_items_json);
}

}  // namespace vdo
