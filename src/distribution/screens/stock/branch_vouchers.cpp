// The stock vouchers between branches (see branch_vouchers.h).
#include "distribution/screens/stock/branch_vouchers.h"

#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/network/pay_rules.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// The definitions of the two screens as embedded JSON text, handed to Register_Screen at the end
// together with the matching file names.
extern const std::string_view distr_t_ds_st_issue_other_branch_json;
extern const std::string_view distr_t_ds_st_rcv_other_branch_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// One hook shared by every issuing form in the process. It is created on first use and starts
// empty, so Prepare_Stock_Save tests it before calling.
std::function<void()>& after_lock_seam() {
  static std::function<void()> seam;
  return seam;
}

// The error number of the session and of the operation.
void refuse(TT_DS_Stock_Voucher& form, int rc) {
  // The operation always takes the new number, while the session keeps the first one it got: with
  // 5 already in the session, an rc of 7 sets the operation to 7 and leaves the session at 5.
  form.SetOp_error(rc);
  if (Get_Session_Error_No(form.Getsession_id()) == 0) Set_Session_Error_No(form.Getsession_id(), rc);
}

}  // namespace

void TT_DS_ST_Issue_Other_branch::Set_After_Lock_Seam(std::function<void()> seam) {
  // Replaces the hook for all forms at once; an empty function switches it off again.
  after_lock_seam() = std::move(seam);
}

// The type tells the two vouchers apart and also goes into the availability query in Get_Item_Qty.
// The invoice handlers and stock checks below belong to the issuing screen alone.
std::string TT_DS_ST_Issue_Other_branch::Trans_Type() const { return kST_Branch_Issue_Type; }
std::string TT_DS_ST_Rcv_Other_branch::Trans_Type() const { return kST_Branch_Receipt_Type; }

const O_Form_Handlers& TT_DS_ST_Issue_Other_branch::Form_Handlers() const {
  // Built once, by the first form that asks, and then shared by all instances. That is sound
  // because the entries are member pointers and the captured this is used only while building.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_ST_Issue_Other_branch;
    // The qualified call reaches the base table directly; a virtual call would come back into this
    // function while its static is still being initialised.
    O_Form_Handlers t(&this->TT_DS_Stock_Voucher::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("INV_TYPEPreValidate", &F::INV_TYPEPreValidate);
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

void TT_DS_ST_Issue_Other_branch::Create(QWidget* owner) {
  TT_DS_Stock_Voucher::Create(owner);
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control("INV_TYPE"))) {
    type->Add_Item("CA", "CA", Utf8_To_Cp1256("فاتورة نقدية"), "Cash Invoice");
    type->Add_Item("CR", "CR", Utf8_To_Cp1256("فاتورة آجلة"), "Credit Invoice");
  }
  // DOC_ID starts on the cash invoice dictionary; INV_TYPEChangeValue switches it when the type
  // changes.
  if (auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"))) {
    doc->SetDict_ID("AR_CASH_INV");
    doc->Load_From_Dict();
  }
}

void TT_DS_ST_Issue_Other_branch::Add_Line_Columns(O_Grid* grid) {
  // The handler captures this form, so the form has to outlive the column's use of it.
  grid->get_column_by_id("QTY_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { QTY_COL_Valid(c, r, ok); });
}

// ---------------------------------------------------------------------------
// Header

void TT_DS_ST_Issue_Other_branch::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Setprint_on_change(false);
}

void TT_DS_ST_Issue_Other_branch::INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The type is frozen while an invoice number is entered, since the number is looked up under its
  // type: "15" entered as CA would otherwise become invoice 15 of CR.
  if (!ctrl_text("DOC_ID").empty()) OK = kLogicFalse;
}

void TT_DS_ST_Issue_Other_branch::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  const std::string type = ctrl_text("INV_TYPE");
  // Any other type, an empty one included, gives null and leaves the current dictionary in place.
  const char* dict = type == "CA" ? "AR_CASH_INV" : type == "CR" ? "AR_CREDIT_INV" : nullptr;
  auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"));
  if (doc == nullptr || dict == nullptr) return;
  doc->SetDict_ID(dict);
  doc->Load_From_Dict();
}

void TT_DS_ST_Issue_Other_branch::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string doc_id = ctrl_text("DOC_ID");
  // With no number, or with the parameter not "1", the entry passes unread and neither the
  // distributor nor the branch is filled from an invoice.
  if (doc_id.empty() || param("DS_INV_IN_ISSUE_OTHER_BR") != "1") return;
  O_Flds keys, invoice;
  keys.Add_Text_Fld("FLAG_TYPE", ctrl_text("INV_TYPE"));
  keys.Add_Text_Fld("DOC_ID", doc_id);
  if (const int rc = Get_Table_Rec(Getsession_id(), "AR_INV_TBL", &keys, &invoice, ""); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  const std::string inv_distr = Trim_Text(invoice.AsText("DISTR_ID"));
  Silent_On();
  auto* distr = dynamic_cast<O_Control*>(Get_Control("DISTR_ID"));
  if (distr != nullptr) {
    // An empty distributor is taken from the invoice and validated like typed input; one already
    // entered must equal the invoice's, so "D2" against an invoice of "D1" is refused.
    if (ctrl_text("DISTR_ID").empty()) {
      distr->SetAsText(inv_distr);
      distr->DoValidate();
    } else if (ctrl_text("DISTR_ID") != inv_distr) {
      OK = Execute_Error(kDS_Invalid_Distr_Id);
    }
  }
  Silent_Off();
  // The branch is copied only from an accepted invoice; after a refusal INV_BRANCH_ID keeps its
  // value.
  if (OK == kLogicTrue) set_ctrl_text("INV_BRANCH_ID", Trim_Text(invoice.AsText("SL_LOC_ID")));
}

// ---------------------------------------------------------------------------
// Lines

Decimal TT_DS_ST_Issue_Other_branch::Get_Item_Qty(int Row_No) {
  O_Grid* grid = Items_Grid();
  const std::string item = Trim_Text(grid->Get_astext("ID_COL", Row_No));
  // The same item may stand on several rows, so the other rows' quantities are summed and passed
  // along. With item A on rows 1 and 3 for 4 and 6, checking row 3 passes 4.
  Dec_Sum others;
  for (int row : Item_Rows())
    if (row != Row_No && Trim_Text(grid->Get_astext("ID_COL", row)) == item) others.Add(Cell_Dec("QTY_COL", row));
  // A stored voucher passes its own number, a new one an empty string.
  return Issue_Item_Available(Getsession_id(), ctrl_text("STORE_ID"), item, Trans_Type(),
                              RecExist() == kLogicTrue ? ctrl_text("VOU_ID") : std::string(), others.Total());
}

void TT_DS_ST_Issue_Other_branch::QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  O_Grid* grid = Items_Grid();
  if (Trim_Text(grid->Get_astext("ID_COL", Row_No)).empty()) return;
  // Asking for exactly what is available passes: with 5 available, 5 is accepted and 6 refused.
  // Rows without an item are not checked.
  if (Get_Item_Qty(Row_No) < Cell_Dec("QTY_COL", Row_No)) OK = Execute_Error(kStock_Not_Available);
}

// ---------------------------------------------------------------------------
// The stock check inside the save

int TT_DS_ST_Issue_Other_branch::Prepare_Stock_Save() {
  // Cleared first so that an item named by an earlier failed save does not linger.
  f_short_item.clear();
  const int rc = Lock_Stock_Items(Getsession_id(), Line_Items());
  // The hook runs only once the items are locked, and it cannot change the result returned.
  if (rc == 0 && after_lock_seam()) after_lock_seam()();
  return rc;
}

int TT_DS_ST_Issue_Other_branch::Check_Saved_Stock() {
  // Checks the same Line_Items list that Prepare_Stock_Save locked, so the rows must not change
  // between the two calls.
  return Check_Voucher_Stock(Getsession_id(), ctrl_text("STORE_ID"), Line_Items(), f_short_item);
}

// ---------------------------------------------------------------------------
// After the commit and the delete

void TT_DS_ST_Issue_Other_branch::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Only a new voucher prints: a re-save has RecExist true, and a running delete is excluded by
  // its state.
  if (RecExist() != kLogicTrue && Running_State(foDelete) != kLogicTrue) Print_Stock_Voucher();
}

void TT_DS_ST_Issue_Other_branch::O_DEFrmProp1After_Delete(T_Logic& OK) {
  (void)OK;
  // A failure to log the deleted rows is reported through the error numbers; OK stays as it came
  // in.
  if (const int rc = Log_Deleted_Rows(); rc != 0) refuse(*this, rc);
}

// ---------------------------------------------------------------------------

void Register_Branch_Voucher_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_ST_Issue_Other_branch>("TT_DS_ST_Issue_Other_branch", "t_ds_st_issue_other_branch.json",
                                               embedded::distr_t_ds_st_issue_other_branch_json);
  Register_Screen<TT_DS_ST_Rcv_Other_branch>("TT_DS_ST_Rcv_Other_branch", "t_ds_st_rcv_other_branch.json",
                                             embedded::distr_t_ds_st_rcv_other_branch_json);
}

}  // namespace vdo
