// The returned-sales stock receipt screen (see ret_receipt_form.h).
#include "distribution/screens/documents/ret_receipt_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_voucher.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
extern const std::string_view distr_t_ds_sales_receive_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Sales_RECEIVE";

// The error number of the session and of the operation.
void refuse(TT_DS_Stock_Voucher& form, int rc) {
  // The operation's error is replaced each time, but the session's is set only while it is still
  // 0, so the cause recorded first is kept.
  form.SetOp_error(rc);
  if (Get_Session_Error_No(form.Getsession_id()) == 0) Set_Session_Error_No(form.Getsession_id(), rc);
}

}  // namespace

TT_DS_Sales_RECEIVE::TT_DS_Sales_RECEIVE() = default;
TT_DS_Sales_RECEIVE::~TT_DS_Sales_RECEIVE() = default;

std::string TT_DS_Sales_RECEIVE::Trans_Type() const { return kSA_Ret_Receipt_Type; }

const O_Form_Handlers& TT_DS_Sales_RECEIVE::Form_Handlers() const {
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Sales_RECEIVE;
    // Starts from the parent screen's table, so only this screen's own handlers are added. The
    // qualified call is required: a plain Form_Handlers() would come back into this function while
    // its static table is still being built.
    O_Form_Handlers t(&this->TT_DS_Stock_Voucher::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

void TT_DS_Sales_RECEIVE::Create(QWidget* owner) {
  TT_DS_Stock_Voucher::Create(owner);
  // The return numbers of DOC_ID are checked against the return types'
  // dictionaries.
  Add_Invoice_Type_Dicts(Getsession_id());
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control("INV_TYPE"))) {
    type->Add_Item("RC", "RC", Utf8_To_Cp1256("مرتجع فاتورة نقدية"), "Ret. Cash Invoice");
    type->Add_Item("RD", "RD", Utf8_To_Cp1256("مرتجع فاتورة آجلة"), "Ret. Credit Invoice");
  }
  if (auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"))) {
    // The same dictionary INV_TYPEChangeValue picks for "RC", so a number can be checked before
    // the type has been changed. The id must be set before Load_From_Dict, which works from it.
    doc->SetDict_ID("AR_RET_CASH");
    doc->Load_From_Dict();
  }
}

void TT_DS_Sales_RECEIVE::Add_Line_Columns(O_Grid* grid) {
  // Lines come from the return only.
  Show_Filled_Lines(grid);
}

// ---------------------------------------------------------------------------
// Start, number, return

void TT_DS_Sales_RECEIVE::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (param("DS_NO_OP_ST_ISSUE") == "1") set_no_permission();
}

void TT_DS_Sales_RECEIVE::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  // The parent reads the voucher first; RecExist() and NO_MODIFY below are looked at after that.
  TT_DS_Stock_Voucher::Valid_Key(Sender, OK);
  // A refused number, a new one or a voucher without the mark leaves the buttons as the parent set
  // them.
  if (OK != kLogicTrue || RecExist() != kLogicTrue || ctrl_text("NO_MODIFY") != "1") return;
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
    Set_Button_Status(button, kLogicFalse);
  Set_Button_Status("SYS_BTN_CLEAR_FORM", kLogicTrue);
}

void TT_DS_Sales_RECEIVE::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  const std::string type = ctrl_text("INV_TYPE");
  if (auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"))) {
    // A type other than "RC" or "RD" gives null, and DOC_ID then keeps the dictionary it already
    // has.
    const char* dict = type == "RC" ? "AR_RET_CASH" : type == "RD" ? "AR_RET_CREDIT" : nullptr;
    if (dict != nullptr) doc->SetDict_ID(dict);
    doc->Load_From_Dict();
  }
}

void TT_DS_Sales_RECEIVE::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* doc = dynamic_cast<O_Control*>(Sender);
  // For a stored voucher nothing is filled, because that would replace its saved lines with those
  // of the return.
  if (doc == nullptr || RecExist() == kLogicTrue) return;
  O_Flds invoice;
  // The return found by the check lands in `invoice`, so the distributor below needs no second
  // read.
  OK = Execute_Error(Valid_Foreign_Id(doc, kLogicFalse, &invoice));
  const std::string doc_id = ctrl_text("DOC_ID");
  if (OK != kLogicTrue || doc_id.empty()) return;
  // An early answer for the user. Prepare_Stock_Save asks again under the lock, since another
  // station may save a receipt of the same return in between.
  OK = Execute_Error(Check_Ret_Inv_Voucher(Getsession_id(), ctrl_text("INV_TYPE"), doc_id));
  if (OK != kLogicTrue) return;
  set_ctrl_text("DISTR_ID", Trim_Text(invoice.AsText("DISTR_ID")));
  if (const int rc = Fill_From_Return_Invoice(); rc != 0) Execute_Error(rc);
}

// ---------------------------------------------------------------------------
// Lines

int TT_DS_Sales_RECEIVE::Fill_From_Return_Invoice() {
  O_Grid* grid = Items_Grid();
  // Its initial data, without the user's clearing question.
  grid->Init_Data();
  std::vector<Ret_Inv_Line> lines;
  if (const int rc = Read_Return_Inv_Lines(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"), lines);
      rc != 0)
    return rc;
  for (const Ret_Inv_Line& line : lines) {
    // The remarks come with each line, so those of the last line are what stays. A return without
    // lines leaves the control alone.
    if (auto* remarks = dynamic_cast<O_Control*>(Get_Control("REMARKS"))) {
      remarks->SetAText(line.aremarks);
      remarks->SetLText(line.lremarks);
    }
    // The grid keeps one empty row when emptied: it takes the first line.
    if (grid->Row_Count() == 0 || !Trim_Text(grid->Get_astext("ID_COL", grid->Row_Count())).empty())
      grid->Add_Empty_Row();
    // Always the last row. For three lines the first takes the kept empty row 1, and the next two
    // are added as rows 2 and 3.
    const int row = grid->Row_Count();
    grid->Set_astext("ID_COL", row, line.item_id);
    // One refused item also drops the lines already placed, so the grid never keeps part of a
    // return. The result is still 0, because this is not a failed read.
    if (grid->Valid_Cell("ID_COL", row) != kLogicTrue) {
      grid->Init_Data();
      return 0;
    }
    grid->Set_astext("QTY_COL", row, Dec2Text(line.qty));
    // Old and new value are made equal, so a filled quantity does not look like one changed by the
    // user.
    grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(line.qty));
    grid->Set_astext("GIFT_TYPE", row, std::to_string(line.gift_type));
  }
  return 0;
}

std::vector<Receipt_Line> TT_DS_Sales_RECEIVE::Receipt_Lines() {
  std::vector<Receipt_Line> lines;
  // The braces fill Receipt_Line by position: item, gift type, quantity. Changing the order of its
  // fields would mix up these values.
  for (const Issue_Row& row : Grid_Rows()) lines.push_back({row.item_id, row.gift_type, row.qty});
  return lines;
}

int TT_DS_Sales_RECEIVE::Update_Ret_Inv_Dlv_Qty(int flag) {
  return vdo::Update_Ret_Inv_Dlv_Qty(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"), Receipt_Lines(),
                                     flag);
}

// ---------------------------------------------------------------------------
// Save and delete

int TT_DS_Sales_RECEIVE::Prepare_Stock_Save() {
  const std::string session = Getsession_id();
  // From here another station saving a receipt of this return waits until
  // this save ends, and then finds this one.
  if (const int rc = Lock_Issue_Invoice(session, ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"), {}); rc != 0) return rc;
  // For a new receipt the check made in DOC_IDValidate is repeated, now that the lock keeps other
  // receipts of this return out.
  if (RecExist() != kLogicTrue) return Check_Ret_Inv_Voucher(session, ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"));
  // What the voucher took as it is stored, read inside the save's
  // transaction, goes back before the new lines take theirs.
  Stored_Voucher stored;
  // The stored lines are read rather than the grid's, since the grid already holds what is about
  // to be saved.
  if (const int rc = Read_Stored_Voucher(session, Trans_Type(), ctrl_text("VOU_ID"), stored); rc != 0) return rc;
  // Flag 0 raises DLV_QTY again, and O_DEFrmProp1After_Save lowers it by the new lines. With 6
  // left after a receipt of 4, a re-save with 3 goes from 6 to 10 and then to 7. Type and number
  // are also the stored ones, so the quantities return to where they were taken.
  return vdo::Update_Ret_Inv_Dlv_Qty(session, stored.inv_type, stored.doc_id, stored.lines, 0);
}

void TT_DS_Sales_RECEIVE::O_DEFrmProp1After_Save(T_Logic& OK) {
  (void)OK;
  // The return's own lines are lowered first; the sold invoice is refreshed after that, and only
  // if the first step succeeded.
  int rc = Update_Ret_Inv_Dlv_Qty(1);
  // What came back no longer counts as delivered on the sold invoice.
  if (rc == 0) rc = Refresh_Ret_Source_Dlv_Qty(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"));
  if (rc != 0) refuse(*this, rc);
}

void TT_DS_Sales_RECEIVE::O_DEFrmProp1After_Delete(T_Logic& OK) {
  (void)OK;
  // Flag 0 gives back what the save took, using the lines still in the grid after the delete.
  int rc = Update_Ret_Inv_Dlv_Qty(0);
  if (rc == 0) rc = Refresh_Ret_Source_Dlv_Qty(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"));
  if (rc != 0) refuse(*this, rc);
}

// ---------------------------------------------------------------------------

void Register_Sales_Receive_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_Sales_RECEIVE>(kClass, "t_ds_sales_receive.json", embedded::distr_t_ds_sales_receive_json);
}

}  // namespace vdo
