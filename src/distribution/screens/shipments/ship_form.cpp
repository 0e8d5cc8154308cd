// The shipment screen (see ship_form.h).
#include "distribution/screens/shipments/ship_form.h"

#include <QWidget>
#include <map>
#include <utility>
#include <vector>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/shift_totals.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/network/pay_rules.h"
#include "distribution/screens/cash/deduction_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/payment/pay_late_form.h"
#include "distribution/screens/shipments/ship_deductions.h"
#include "distribution/screens/shipments/ship_expense_invoice.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_bonus.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/screen_definition.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/button_column.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_rows.h"
#include "session/message_boxes.h"
#include "session/perms.h"

namespace vdo::embedded {
// Runs the shipment screen: its header, its document and deduction grids, and the buttons that
// open invoices, returns, exchanges and stock issues for it. Create connects buttons and grid
// events, Form_Handlers the named control events. Loading goes through DS_ShipmentValidate, which
// sets the baselines that later checks compare with; saving goes through the Before_Save and
// After_Save handlers. `f_order_stamp_rec` is shared state: SO_IDValidate fills and locks it,
// Open_Invoice_Form passes it on, and saving, clearing or closing releases the lock. Transactions
// started here record an error in the session before they are ended.
extern const std::string_view distr_t_ds_shipment_form_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Shipment";
// The stamp is both checked and locked under this id in SO_IDValidate; with two different ids the
// check would not see the lock of another screen.
constexpr const char* kStamp_Dict = "ORDER_STAMP";
// A deserved commission deducted below last month's unpaid bonus answers
// the payment routines' "no bonus for this month"; a stock issue without a
// distributor the invoice checks' "no distributor".
constexpr int kDS_Deserve_Below_Unpaid = kDS_No_Month_Bonus;
constexpr int kDS_Stock_Issue_No_Distr = kErr_Inv_No_Distr;

// Empty or unreadable text counts as 0. Save_Calc_Deductions relies on this: a blanked amount
// takes the same path as a typed 0.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
std::string int_text(int n) { return Float2Text(static_cast<long double>(n)); }
// A distribution parameter of the process-wide object, as the invoice and
// expense-invoice routines read them.
std::string sa_param(const char* name) {
  // An absent parameter object reads as an empty text, so the test for "1" in
  // Check_Header_Complete comes out false.
  const TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Trim_Text(params->Param_Text(name)) : std::string();
}

}  // namespace

// Release_Order_Stamp and the sales order filters read this record without asking whether a
// shipment was loaded, so it is initialised at once.
TT_DS_Shipment::TT_DS_Shipment() { Init_Order_Stamp_Rec(f_order_stamp_rec); }

TT_DS_Shipment::~TT_DS_Shipment() = default;

// Null when the control is missing or is of another class. `set_text` then does nothing, so a
// control left out of the form definition does not stop the screen.
O_Control* TT_DS_Shipment::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }
void TT_DS_Shipment::set_text(const char* name, const std::string& text) {
  if (O_Control* c = ctrl(name)) c->SetAsText(text);
}

// ---------------------------------------------------------------------------
// Construction

void TT_DS_Shipment::Create(QWidget* owner) {
  // The base class goes first, because the grids and SO_PANEL looked up below must exist by then.
  // The buttons run left to right in pairs: n = 3 gives x = 668 + 162 = 830 and y = 512 + 30 =
  // 542.
  TT_DS_Abs_Shipment::Create(owner);
  // Two columns of buttons beside the last header column.
  Place_Ship_Buttons(
      *this,
      {{"Save_new_Btn", "حفظ جديد", "Save New", [this] { Save_new_BtnClick(); }},
       {"Search_Btn", "الإستعلام", "Search", [this] { Search_BtnClick(); }},
       {"Show_invoice_Btn", "&شاشة الفاتورة", "&Invoice Form", [this] { Show_invoice_BtnClick(); }},
       {"Show_Ret_invoice_Btn", "&مرتجع الفاتورة", "&Ret. Invoice", [this] { Show_Ret_invoice_BtnClick(); }},
       {"Show_Change_inv_Btn", "م&ستند إستبدال", "&Change Inv", [this] { Show_Change_inv_BtnClick(); }},
       {"Show_Change_gift_Btn", "م&ستند إستبدال الهدايا", "&Change Inv Gifts", [this] { Show_Change_gift_BtnClick(); }},
       {"stock_issue_Btn", "&شاشة فك الحجز", "&Stock Issue Form", [this] { stock_issue_BtnClick(); }}},
      [](int n) { return QRect(668 + (n % 2) * 162, 512 + (n / 2) * 30, 158, 26); });
  if (auto* panel = findChild<QWidget*>("SO_PANEL")) {
    // The panel is the Qt parent and frees the button, so no pointer is kept. If the panel is
    // missing, the button is simply left out.
    auto* so = new O_UserBtn(panel);
    so->SetName("SO_BTN");
    so->SetBtn_Id("SO_BTN");
    so->Caption().Assign(Utf8_To_Cp1256("عرض أوامر البيع"), "Sales Orders");
    so->setGeometry(8, 76, 150, 24);
    so->SetFlat(false);
    so->SetOnClick([this](void*) { SO_BTNClick(); });
    so->SetLanguage(GetLanguage());
  }
  // The deduction grids: rows the user deletes through the handlers; the
  // calculated deductions are also typed in.
  if (O_Grid* bonus = Grid("DISTR_BONUS_DEDUCT_GRID")) {
    // The empty handler leaves `ok` as it came, so the decision falls to the On_Delete_Row handler
    // set next.
    bonus->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic&) {});
    bonus->SetOn_Delete_Row([this](int row, O_Custom_Grid* g, T_Logic& ok) { DISTR_BONUS_DEDUCT_GRID_Delete_Row(row, g, ok); });
    if (O_Column* c = bonus->get_column_by_id("DEDUCT_DESERV_COMM"))
      c->SetOn_Valid([this](O_Column* col, int row, T_Logic& ok) { DEDUCT_DESERV_COMM_Valid(col, row, ok); });
    // The row's payment is made in the late-bonus payment screen.
    Add_Editor_Columns(bonus, {{"FILL_DESERVE_BTN", IS_BTN_COLUMN, "", nullptr, "ملئ", "Fill", false,
                                CONTROL_IS_EDITED, 50}});
    // The column can be found only after Add_Editor_Columns has added it.
    if (auto* fill = dynamic_cast<O_Btn_Column*>(bonus->get_column_by_id("FILL_DESERVE_BTN")))
      fill->SetOnClick([this](O_Column*, int row) { fILL_DESERVE_BTNClick(row); });
  }
  if (O_Grid* calc = Grid("DISTR_DEDUCT_GRID")) {
    calc->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic&) {});
    // New deductions are accepted only while Shipment_Status_Not_Counted agrees with the status,
    // the same test that guards the invoice and return buttons.
    calc->SetOn_Insert_Row([this](int, O_Custom_Grid*, T_Logic& ok) {
      ok = Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS")) ? kLogicTrue : kLogicFalse;
    });
    calc->SetOn_Delete_Row([this](int row, O_Custom_Grid* g, T_Logic& ok) { DISTR_DEDUCT_Grid_Delete_Row(row, g, ok); });
    if (O_Column* c = calc->get_column_by_id("DEDUCT_CALC_COMM"))
      c->SetOn_PreValid([this](O_Column* col, int row, T_Logic& ok) { DEDUCT_CALC_COMM_PreValid(col, row, ok); });
    if (O_Column* c = calc->get_column_by_id("DISTR_DEDUCT_ID"))
      c->SetOn_PreValid([this](O_Column* col, int row, T_Logic& ok) { DISTR_DEDUCT_ID_PreValid(col, row, ok); });
  }
  // The document cells open no screen of their own; a document is listed
  // once.
  for (const auto& [grid, column] : {std::pair{"INV_GRID", "INV_DOC_ID"}, std::pair{"RET_INV_GRID", "RET_INV_ID"},
                                     std::pair{"ST_DOC_GRID", "ST_DOC_ID"}})
    if (O_Grid* g = Grid(grid))
      if (O_Column* c = g->get_column_by_id(column)) {
        c->SetDont_Fire_Form(kLogicTrue);
        // INV_DOC_ID is left out of the no-duplication rule; for that grid, Count_SO_Invoices
        // calls Remove_Duplicate_Invoices before it counts.
        if (std::string_view(column) != "INV_DOC_ID") c->SetNo_Duplication(kLogicTrue);
      }
  // A screen closed without saving would otherwise keep its order stamp locked for the others.
  SetOnClose([this](QObject*, T_Close_Action&) { Release_On_Close(); });
}

void TT_DS_Shipment::Release_On_Close() {
  // The release must come before the reset: Release_Order_Stamp looks at the stamp in the record
  // and does nothing when it is empty, so the other order would leave the lock behind.
  Release_Order_Stamp();
  Init_Order_Stamp_Rec(f_order_stamp_rec);
}

// ---------------------------------------------------------------------------
// Start and buttons

void TT_DS_Shipment::O_DEFrmProp1StartForm(QObject* Sender) {
  TT_DS_Abs_Shipment::O_DEFrmProp1StartForm(Sender);
  // Each document button is tied to the menu entry of the screen it opens and is shown only to
  // users who may add documents there.
  for (const auto& [button, menu] :
       {std::pair{"Show_invoice_Btn", "CRED_INV"}, std::pair{"Show_Ret_invoice_Btn", "RET_CRED_INV"},
        std::pair{"Show_Change_inv_Btn", "DS_CHANGE_INV"}, std::pair{"Show_Change_gift_Btn", "T_DS_CHANGE_INV_GIFT"},
        std::pair{"stock_issue_Btn", "DS_STOCK_ISSUE_MULTI"}})
    Show_Btn_By_Perm(dynamic_cast<O_UserBtn*>(Find_Form_Button(this, button)), menu);
  Clear_Prev_Addresses();
  // Repeated after the permissions have hidden or shown the buttons, because SetRecExist changes
  // the enabled state of visible document buttons only.
  SetRecExist(RecExist());
}

// Document buttons need a stored shipment, Save New needs the opposite, so the two groups are
// enabled in turn. Buttons hidden by permission are left alone.
void TT_DS_Shipment::SetRecExist(T_Logic v) {
  TT_DS_Abs_Shipment::SetRecExist(v);
  const bool exists = v == kLogicTrue;
  for (const char* id :
       {"Show_invoice_Btn", "Show_Ret_invoice_Btn", "Show_Change_inv_Btn", "Show_Change_gift_Btn", "stock_issue_Btn"})
    if (o_button* b = Find_Form_Button(this, id); b != nullptr && !b->isHidden()) b->setEnabled(exists);
  if (o_button* b = Find_Form_Button(this, "Save_new_Btn")) b->setEnabled(!exists);
}

void TT_DS_Shipment::Show_Btn_By_Perm(O_UserBtn* button, const std::string& menu_id) {
  if (button == nullptr) return;
  // Hidden first, so that a menu entry without permissions, or without the add permission, leaves
  // the button out of sight.
  button->hide();
  const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id);
  if (perms != nullptr && perms->Get_Logic(ptADD_PERM) == kLogicTrue) button->show();
}

void TT_DS_Shipment::Set_Form_Perms(o_preForm* form, const std::string& menu_id) {
  if (form == nullptr) return;
  // When the menu entry has no permissions to give, the form keeps those it has.
  if (const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id)) form->assign_perm(*perms);
}

void TT_DS_Shipment::Search_BtnClick() { Show_Form_By_Id("P_DS_Shipment_info", kLogicFalse, GetLanguage(), Getsession_id()); }

// ---------------------------------------------------------------------------
// Save New

void TT_DS_Shipment::Save_new_BtnClick() { Save_New_Shipment(); }

int TT_DS_Shipment::Save_New_Shipment() {
  // A stored shipment already has its number; a second call is a no-op that answers 0.
  if (RecExist() == kLogicTrue) return 0;
  const std::string session = Getsession_id();
  // Each step below runs only while `rc` is 0, but control still reaches End_Session_Trans, so the
  // transaction is not left open by a failing step.
  int rc = Start_Session_Trans(session);
  std::string number;
  if (rc == 0) {
    // The number is drawn inside the transaction that stores the header. A blank one stops the
    // save with its own status.
    number = New_Shipment_Number(session, Dict_ID());
    if (Trim_Text(number).empty()) rc = kDS_No_Shipment_No;
  }
  if (rc == 0) {
    // Save_Header_Data takes no arguments, so the number and the first preparing status must be on
    // the screen before it is called.
    set_text("DS_SHIPMENT", number);
    set_text("PREPARE_STATUS", "10");
    rc = Save_Header_Data();
  }
  // The status columns the header leaves to the status machine start at
  // "0": a new shipment is open, not void and not held.
  if (rc == 0) {
    O_Query query;
    rc = Exec_Bound_Lines(query, session,
                          {"Update &DS_SHIPMENT_TBL Set SHIPMENT_STATUS = :ZERO, VOID = :ZERO, HELD = :ZERO",
                           "Where DS_SHIPMENT = :SHIPMENT"},
                          {{"ZERO", "0"}, {"SHIPMENT", number}});
    // Exactly one row must change. With 0 rows the header just written is not there under this
    // number, and the whole save is given up.
    if (rc == 0 && query.Rows_Affected() != 1) rc = kErr_Rec_Changed;
  }
  if (rc == 0) rc = Write_Trans_Log(foSave);
  // The error goes into the session before the transaction is ended, since ending it is what
  // settles between keeping and undoing the work. The status of the end counts only when no step
  // failed before it.
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int ended = End_Session_Trans(session);
  if (rc == 0) rc = ended;
  if (rc == 0) {
    // Loaded by its number as a stored shipment.
    set_text("SHIPMENT_STATUS", "0");
    // Going through the validation of the number gives the new shipment the same load as one typed
    // by the user: grids, baselines, addresses and order stamp.
    if (O_Control* id = ctrl("DS_SHIPMENT")) {
      id->SetAsText(number);
      T_Logic ok = kLogicTrue;
      DS_ShipmentValidate(id, ok);
    }
  } else if (RecExist() != kLogicTrue) {
    // The number was put on the screen before the save; leaving it there would show a number that
    // belongs to no stored shipment.
    set_text("DS_SHIPMENT", "");
  }
  Execute_Error(rc);
  return rc;
}

// ---------------------------------------------------------------------------
// Kinds

std::string TT_DS_Shipment::Shipment_Kind() { return ctrl_text("SHIPMENT_CATEGORY"); }

// Kind "E" takes its header from the original shipment through ORG_SHIPMENTValidate, so the
// PreValidate handlers use this answer to close those fields to typing.
T_Logic TT_DS_Shipment::Not_Supplement_Kind() { return Shipment_Kind() != "E" ? kLogicTrue : kLogicFalse; }

// Not a pure count: duplicates are removed from the grid first. Grid rows count from 1, and a row
// counts only with both an invoice number and a sales order number, so plain invoices are left
// out.
int TT_DS_Shipment::Count_SO_Invoices() {
  Remove_Duplicate_Invoices();
  O_Grid* grid = Grid("INV_GRID");
  int n = 0;
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row)
    if (!Trim_Text(grid->Get_astext("INV_DOC_ID", row)).empty() && !Is_Zero_Text(grid->Get_astext("INV_SO_ID", row)))
      ++n;
  return n;
}

// Answers 0 or -1; the user has already seen the reason when it is -1. Kinds other than "E", "O"
// and "F" have no rule here.
int TT_DS_Shipment::Check_Shipment_Kind() {
  const std::string kind = Upper_Text(Shipment_Kind());
  if (kind == "E") {
    if (ctrl_text("ORG_SHIPMENT").empty()) {
      show_message(Utf8_To_Cp1256("البوليصة الأصلية خالية"), "Empty Org. Shipment");
      return -1;
    }
  } else if (kind == "O") {
    // The stamp says how many orders belong together. With `max_order` 5 and 3 invoiced orders the
    // save is refused and the second message shows 3 from 5. A stamp without a maximum sets no
    // condition.
    const int max_order = f_order_stamp_rec.max_order;
    const int count = Count_SO_Invoices();
    if (max_order > 0 && count < max_order) {
      show_message(Utf8_To_Cp1256("عدد فواتير أوامر البيع غير مكتمل"), "SO Invoices count are not completed ");
      show_message(Utf8_To_Cp1256("تم عمل عدد ") + int_text(count) + Utf8_To_Cp1256(" من ") + int_text(max_order),
                   "Used Orders : " + int_text(count) + " from " + int_text(max_order));
      return -1;
    }
  } else if (kind == "F") {
    // The limit is inclusive: with 4 allowed, 4 invoices may be saved and 5 may not. A limit of 0
    // switches the rule off.
    const int max = static_cast<int>(Text2Num(sa_param("DS_MAX_INV_IN_SHIPMENT")));
    if (max > 0 && max < Count_Invoices()) {
      show_message(Utf8_To_Cp1256("عدد الفواتير اصبح أقصى عدد مسموح به"), "Max Invoices Exceeded");
      return -1;
    }
  }
  return 0;
}

int TT_DS_Shipment::Check_Can_Add_Invoice() {
  const std::string kind = Upper_Text(Shipment_Kind());
  if (kind == "O" && f_order_stamp_rec.max_order > 0) {
    // Below the maximum there is room and no question. From the maximum on the user may still go
    // ahead, so for kind "O" this is a warning and not a fixed limit.
    if (Count_SO_Invoices() < f_order_stamp_rec.max_order) return 0;
    if (confirm_msg(Utf8_To_Cp1256("عدد فواتير أوامر البيع مكتمل .. هل تريد عمل فاتورة جديدة ؟"),
                    "SO Invoices count are completed - Want New Invoice ?") != kLogicTrue)
      return -1;
  } else if (kind == "F") {
    const int max = static_cast<int>(Text2Num(sa_param("DS_MAX_INV_IN_SHIPMENT")));
    // Asked before one more invoice is made, hence `<=` here against `<` in Check_Shipment_Kind:
    // with 4 allowed and 4 present, the save passes but a fifth invoice is not opened.
    if (max > 0 && max <= Count_Invoices()) {
      show_message(Utf8_To_Cp1256("عدد الفواتير اصبح أقصى عدد مسموح به"), "Max Invoices ");
      return -1;
    }
  }
  return 0;
}

bool TT_DS_Shipment::Check_Header_Complete() {
  // With the parameter at "1" the distributor alone makes the header complete; otherwise the
  // shipping company and the place are required too.
  const bool place_in_invoice = sa_param("DS_SHIPMENT_PLACE_IN_INVOICE") == "1";
  bool complete = !ctrl_text("DISTR_ID").empty();
  if (!place_in_invoice)
    complete = complete && Ship_Comp_Ctrl() != nullptr && !Trim_Text(Ship_Comp_Ctrl()->GetAsText()).empty() &&
               !Get_Ship_Place().empty();
  if (!complete) Execute_Error(kErr_Data_Empty);
  return complete;
}

// ---------------------------------------------------------------------------
// Header rules

void TT_DS_Shipment::DISTR_IDPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::DS_SHIPMENT_PLACEPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::DS_SHIPMENT_PLACE_2PreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::DS_SHIPMENT_COMPPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::DS_SHIPMENT_COMP_2PreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::DS_STATEPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
void TT_DS_Shipment::OLD_DS_SHIPMENTPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Supplement_Kind(); }
// The opposite of the other header fields: the original shipment can be entered for kind "E"
// alone.
void TT_DS_Shipment::ORG_SHIPMENTPreValidate(O_PreControl*, T_Logic& OK) { OK = Not_Logic(Not_Supplement_Kind()); }

void TT_DS_Shipment::DS_SHIPMENT_TYPEPreValidate(O_PreControl*, T_Logic& OK) {
  // The kind is fixed once an invoice is in the shipment.
  O_Grid* grid = Grid("INV_GRID");
  // The loop stops at the first row with an invoice number. A missing grid or one with blank rows
  // counts as empty and leaves the type open.
  bool empty = true;
  for (int row = 1; grid != nullptr && row <= grid->Row_Count() && empty; ++row)
    empty = Trim_Text(grid->Get_astext("INV_DOC_ID", row)).empty();
  OK = empty ? kLogicTrue : kLogicFalse;
}

void TT_DS_Shipment::DS_SHIPMENT_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  TT_DS_Abs_Shipment::DS_SHIPMENT_TYPEValidate(Sender, OK);
  // The kind follows the type chosen now.
  if (auto* type = dynamic_cast<O_CustomControl*>(Sender); type != nullptr && OK == kLogicTrue) {
    O_Flds row;
    // The kind is the ID_LEVEL of the type's own record, read afresh by the validation. The later
    // checks read only SHIPMENT_CATEGORY, so it must be set here.
    if (Valid_Foreign_Id(type, kLogicTrue, &row) == 0) set_text("SHIPMENT_CATEGORY", Trim_Text(row.Name_AsText("ID_LEVEL")));
  }
  // An original shipment left over from kind "E" would otherwise stay on a shipment of another
  // kind, where the field is closed to typing.
  if (Shipment_Kind() != "E") set_text("ORG_SHIPMENT", "");
}

void TT_DS_Shipment::DS_SHIPMENT_COMPValidate(O_PreControl* Sender, T_Logic& OK) {
  TT_DS_Abs_Shipment::DS_SHIPMENT_COMPValidate(Sender, OK);
  // Waits for the verdict of the base class, so that a refused company is not stored.
  if (OK == kLogicTrue) save_shipment_changes();
}

void TT_DS_Shipment::DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK) {
  TT_DS_Abs_Shipment::DS_SHIPMENT_PLACEValidate(Sender, OK);
  if (OK == kLogicTrue) save_shipment_changes();
}

void TT_DS_Shipment::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  TT_DS_Abs_Shipment::DISTR_IDValidate(Sender, OK);
  // The address list belongs to the distributor and has to be read again when that changes.
  if (OK == kLogicTrue) Load_Prev_Addresses();
}

void TT_DS_Shipment::ORG_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The ## names are filled from the fields added below and must match them. The shipment itself
  // cannot be its own original, and one with a status above "2" is not offered.
  // ORG_SHIPMENTValid_Filter_Event has to keep the same rule for typed numbers.
  control->SetSQL_Where("A.DS_SHIPMENT <> ##ORG_SHOWN and A.SHIPMENT_STATUS <= ##ORG_STATUS");
  Flds.Add_Text_Fld("ORG_SHOWN", ctrl_text("DS_SHIPMENT"));
  Flds.Add_Text_Fld("ORG_STATUS", "2");
}

void TT_DS_Shipment::ORG_SHIPMENTValid_Filter_Event(O_PreControl* Sender) {
  // The same rule, with the values escaped for the dialect.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("(DS_SHIPMENT <> " + Sql_Literal(ctrl_text("DS_SHIPMENT")) +
                             ") and (SHIPMENT_STATUS <= " + Sql_Literal("2") + ")");
}

void TT_DS_Shipment::ORG_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_CustomControl*>(Sender);
  if (id == nullptr || ctrl_text("ORG_SHIPMENT").empty()) return;
  O_Flds org;
  OK = Execute_Error(Valid_Foreign_Id(id, kLogicTrue, &org));
  // A number can pass validation without a record coming back; then there is nothing to copy and
  // the header stays.
  if (OK != kLogicTrue || org.count() == 0) return;
  // Codes are validated after they are set, so that their dependent data follows. The address and
  // phone notes are free text and are just copied.
  const auto take = [&](O_Control* c, const char* field, bool validate) {
    if (c == nullptr) return;
    c->SetAsText(Trim_Text(org.Name_AsText(field)));
    if (validate) c->DoValidate();
  };
  take(ctrl("DISTR_ID"), "DISTR_ID", true);
  take(Ship_Place_Ctrl(), "DS_SHIPMENT_PLACE", true);
  take(Ship_Comp_Ctrl(), "DS_SHIPMENT_COMP", true);
  take(ctrl("DS_STATE"), "DS_STATE", true);
  take(ctrl("DS_SHIPMENT_ZONE"), "DS_SHIPMENT_ZONE", true);
  // The remarks hold an Arabic and a Latin text. Both buffers are filled, and Buffer2Screen then
  // shows the one of the current language.
  if (O_Control* remarks = ctrl("REMARKS")) {
    remarks->GetAValue()->SetAsText(org.Name_AsText("ANAME"));
    remarks->GetLValue()->SetAsText(org.Name_AsText("LNAME"));
    remarks->Buffer2Screen(remarks->GetLanguage());
  }
  take(ctrl("ADDRESS_NOTES"), "ADDRESS_NOTES", false);
  take(ctrl("PHONE_NOTES"), "PHONE_NOTES", false);
}

void TT_DS_Shipment::PREV_ADDRESSValidate(O_PreControl* Sender, T_Logic&) {
  auto* combo = dynamic_cast<O_PreComboBox*>(Sender);
  // An earlier address is taken over only into empty notes, so text already typed is not
  // overwritten. A negative index means that no entry is selected.
  if (combo == nullptr || !ctrl_text("ADDRESS_NOTES").empty()) return;
  const int item = combo->GetSelected_Item();
  if (item >= 0) set_text("ADDRESS_NOTES", Trim_Text(combo->buffer_atext(item)));
}

void TT_DS_Shipment::Fill_Ret_BtnClick() {
  if (Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS"))) TT_DS_Abs_Shipment::Fill_Ret_BtnClick();
}

// ---------------------------------------------------------------------------
// Loading and clearing

void TT_DS_Shipment::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  const std::string number = id != nullptr ? Trim_Text(id->GetAsText()) : std::string();
  // Must run before the base class loads the shipment: Clear_Prev_Addresses also blanks
  // ADDRESS_NOTES and would wipe the note just loaded. Validating the same number again keeps the
  // list.
  if (number != f_prev_shipment) Clear_Prev_Addresses();
  TT_DS_Abs_Shipment::DS_ShipmentValidate(Sender, OK);
  f_prev_shipment = number;
  Init_Order_Stamp_Rec(f_order_stamp_rec);
  // The status as loaded. The Before_Save handler compares with it to see whether this save is the
  // one that moves the shipment to "30".
  f_loaded_prepare = ctrl_text("PREPARE_STATUS");
  if (OK != kLogicTrue) return;
  // The deserved commissions as loaded: a change is measured from them.
  if (O_Grid* pay = Grid("DISTR_BONUS_DEDUCT_GRID")) pay->Init_Swap_Value();
  Load_Prev_Addresses();
  Load_Ready_User();
  if (Upper_Text(Shipment_Kind()) == "O") {
    // The order matters: Load_SO_Order_Refs fills INV_SO_ORDER_REF in the grid, and
    // Get_Invoices_Order_Stamp parses that column to find the stamp that is then shown.
    Load_SO_Order_Refs();
    Get_Invoices_Order_Stamp(f_order_stamp_rec);
    set_text("SO_SERIAL_NO", f_order_stamp_rec.full_stamp);
    set_extra_value("ORDER_REF_NO", ctrl_text("SO_SERIAL_NO"));
  }
}

void TT_DS_Shipment::O_DEFrmProp1Clear(QObject*) {
  Release_Order_Stamp();
  Init_Order_Stamp_Rec(f_order_stamp_rec);
  // Drops ORDER_STAMP and ORDER_REF_NO along with the other extra values, so the next shipment
  // does not start with those of the last one.
  extra_value_clear();
  Clear_Prev_Addresses();
  // With no previous number left, loading the same shipment after a clear counts as a change and
  // rebuilds the address list.
  f_prev_shipment.clear();
}

void TT_DS_Shipment::Load_Prev_Addresses() {
  auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control("PREV_ADDRESS"));
  const std::string distr = ctrl_text("DISTR_ID");
  // Without a distributor or after a failed read the list is left as it is.
  if (combo == nullptr || distr.empty()) return;
  TStringList addresses;
  if (Get_Distr_Ship_Addresses(Getsession_id(), distr, "", addresses) != 0) return;
  // The distributor's own address first.
  addresses.insert(addresses.begin(), ctrl_text("ADDRESS"));
  // Addresses have no translation, so the same list serves both languages, shown and buffered.
  // PREV_ADDRESSValidate reads the chosen entry back from the Arabic buffer.
  combo->SetItems_Count(static_cast<int>(addresses.size()));
  combo->SetItems_Arabic(addresses);
  combo->SetItems_Latin(addresses);
  combo->SetItems_Buffer_Arabic(addresses);
  combo->SetItems_Buffer_Latin(addresses);
  combo->Refresh_Lists();
}

void TT_DS_Shipment::Clear_Prev_Addresses() {
  if (auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control("PREV_ADDRESS"))) {
    // One blank entry stands for the empty list, in place of a count of 0.
    const TStringList one = {""};
    combo->SetItems_Count(1);
    combo->SetItems_Arabic(one);
    combo->SetItems_Latin(one);
    combo->SetItems_Buffer_Arabic(one);
    combo->SetItems_Buffer_Latin(one);
    combo->Refresh_Lists();
    combo->SetAsText("");
  }
  // Clears a header field as well as the list, so callers must run this before a load and not
  // after it.
  set_text("ADDRESS_NOTES", "");
}

void TT_DS_Shipment::Load_Ready_User() {
  // Blanked first: if no receiver is found, the one of the previous shipment must not remain on
  // the screen.
  set_text("READY_USER", "");
  std::string user;
  if (Get_Ship_Prepare_Receiver(Getsession_id(), ctrl_text("DS_SHIPMENT"), user) == 0) set_text("READY_USER", user);
}

int TT_DS_Shipment::Save_Ready_User() {
  // Records the user of the session, not the text in READY_USER; that control is filled by
  // Load_Ready_User on the next load.
  return Save_Ship_Prepare_Receiver(Getsession_id(), ctrl_text("DS_SHIPMENT"), Get_Session_User_Id(Getsession_id()));
}

// ---------------------------------------------------------------------------
// Save and delete

void TT_DS_Shipment::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  OK = Execute_Error(Check_Shipment_Kind());
  if (OK != kLogicTrue) {
    // The rule has shown its own message. The session error makes the surrounding save fail as
    // well.
    Set_Session_Error_No(session, -1);
    return;
  }
  TT_DS_Abs_Shipment::O_DEFrmProp1Before_Save(OK);
  if (OK != kLogicTrue) return;
  // Runs before the form saves, so that the voucher numbers Save_Deduction_Voucher puts into the
  // grid are in place by then.
  int rc = Save_Calc_Deductions();
  // Fires on the change alone: loaded with "20" and saved with "30" records the user, while a
  // shipment loaded with "30" keeps the one it has.
  if (rc == 0 && ctrl_text("PREPARE_STATUS") == "30" && f_loaded_prepare != "30") rc = Save_Ready_User();
  if (rc != 0) {
    // Execute_Error reports the status, and whatever it answers, the save is refused two lines
    // further down.
    OK = Execute_Error(rc);
    Set_Session_Error_No(session, rc);
    OK = kLogicFalse;
  }
}

void TT_DS_Shipment::O_DEFrmProp1After_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // Comes before the work of the base class, which is skipped when the stock lines cannot be
  // removed.
  if (const int rc = Delete_Shipment_Expense_Stock_Items(session, ctrl_text("DS_SHIPMENT")); rc != 0) {
    Execute_Error(rc);
    Set_Session_Error_No(session, rc);
    OK = kLogicFalse;
    return;
  }
  TT_DS_Abs_Shipment::O_DEFrmProp1After_Save(OK);
  if (OK != kLogicTrue) return;
  // Once the shipment is stored, the lock on the stamp has done its work. The record itself is
  // kept, so an invoice opened afterwards still gets the stamp.
  if (const int rc = Release_Order_Stamp(); rc != 0) {
    Set_Session_Error_No(session, rc);
    OK = kLogicFalse;
    return;
  }
  // The saved status becomes the new baseline; without this a second save at "30" would record the
  // user again.
  f_loaded_prepare = ctrl_text("PREPARE_STATUS");
}

void TT_DS_Shipment::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // The grid still holds the rows of the deleted shipment and is the source of the voucher
  // numbers. The voucher's lines go first, then the link, and the first failure ends the loop.
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    const std::string voucher = Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", row));
    if (!voucher.empty()) {
      OK = Execute_Error(Delete_Deduction_Lines(voucher));
      if (OK != kLogicTrue) break;
    }
    OK = Execute_Error(Delete_Deduct_Link(row));
    if (OK != kLogicTrue) break;
  }
  // A general error is set only when no step recorded one, so the first cause is kept.
  if (OK != kLogicTrue && Get_Session_Error_No(Getsession_id()) == 0)
    Set_Session_Error_No(Getsession_id(), kErr_Cannot_Delete_Rec);
}

// ---------------------------------------------------------------------------
// Document buttons

bool TT_DS_Shipment::Doc_Button_Ready(bool check_header) {
  // The opened documents refer to the shipment by number, so it must be stored first. The stock
  // issue button passes false and checks the distributor itself, because it needs no company or
  // place.
  if (RecExist() != kLogicTrue) {
    Execute_Error(kDS_Shipment_Not_Saved);
    return false;
  }
  return !check_header || Check_Header_Complete();
}

void TT_DS_Shipment::Show_invoice_BtnClick() {
  if (!Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS"))) return;
  // The colour is a reminder that no sales order is chosen; it does not stop the invoice from
  // being opened.
  if (Upper_Text(Shipment_Kind()) == "O" && Is_Zero_Text(ctrl_text("SO_ID")))
    if (O_Control* so = ctrl("SO_ID")) so->SetEdit_Color(kSO_Missing_Color);
  if (Doc_Button_Ready(true)) Open_Invoice_Form();
}
void TT_DS_Shipment::Show_Ret_invoice_BtnClick() {
  if (Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS")) && Doc_Button_Ready(true)) Open_Ret_Invoice_Form();
}
void TT_DS_Shipment::Show_Change_inv_BtnClick() {
  if (Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS")) && Doc_Button_Ready(true)) Open_Change_Inv_Form();
}
void TT_DS_Shipment::Show_Change_gift_BtnClick() {
  // This button goes by the preparing status, while the other document buttons go by the shipment
  // status.
  if (Ship_Not_Prepared(ctrl_text("PREPARE_STATUS")) && Doc_Button_Ready(true)) Open_Change_Gift_Form();
}
void TT_DS_Shipment::stock_issue_BtnClick() {
  if (!Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS")) || !Doc_Button_Ready(false)) return;
  if (ctrl_text("DISTR_ID").empty()) {
    Execute_Error(kDS_Stock_Issue_No_Distr);
    return;
  }
  Open_Stock_Issue_Form();
}

o_preForm* TT_DS_Shipment::Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id,
                                            bool force_start) {
  // A screen that is already open is reused; it keeps its permissions and is not started a second
  // time. Only a newly made one gets the owner module, then the permissions, then the start.
  o_preForm* form = Find_Open_O_Form(form_id);
  const bool made = form == nullptr;
  if (made) form = Create_Form_By_Id(form_id, Getsession_id());
  if (form == nullptr) return nullptr;
  if (made) {
    form->SetOwner_Module_Id(GetOwner_Module_Id());
    Set_Form_Perms(form, menu_id);
    if (force_start) form->force_Start_Form();
    else form->Start_Form(form);
  }
  // Set for reused screens too, since the language may have changed after they were opened. Null
  // is answered when the screen cannot be made, and the callers then give up.
  form->Set_Lang(GetLanguage());
  return form;
}

void TT_DS_Shipment::Copy_Ctrl_To_Form(o_preForm* target, const std::string& name, O_Control* source,
                                       bool only_if_empty) {
  if (target == nullptr || source == nullptr) return;
  // A code of zeros counts as empty on both sides.
  const std::string text = Trim_Text(source->GetAsText());
  // An empty source leaves the target alone, so a reused screen may keep its earlier value.
  if (Is_Zero_Text(text)) return;
  auto* c = dynamic_cast<O_Control*>(target->Get_Control(name));
  if (c == nullptr) return;
  // With `only_if_empty`, a target holding 120 keeps it when the source says 55. The validation
  // runs either way, so that the data depending on the code is loaded.
  if (!only_if_empty || Is_Zero_Text(c->GetAsText())) c->SetAsText(text);
  c->DoValidate();
}

void TT_DS_Shipment::Open_Invoice_Form() {
  // Asked before the screen is made, so that a refused invoice does not leave an open form behind.
  if (Check_Can_Add_Invoice() != 0) return;
  if (ctrl_text("DISTR_ID").empty()) {
    show_message(Utf8_To_Cp1256("رقم العضو فارغ"), "Empty Distr Id");
    return;
  }
  o_preForm* form = Prepare_Doc_Form("D_E_CR_INV", "CRED_INV", true);
  if (form == nullptr) return;
  // Its committed number comes back to this screen, whatever other
  // shipment screen is open; existing invoices are not changed from here.
  if (auto* invoice = dynamic_cast<TD_E_ABS_INV*>(form)) {
    invoice->set_shipment(this);
    invoice->disable_modify_delete();
  }
  Copy_Ctrl_To_Form(form, "STORE_ID", ctrl("STORE_ID"), false);
  // The extra values go in before the distributor and the shipment are copied, because that
  // copying validates them and the invoice's handlers then find the values ready.
  form->set_extra_value("SHIPMENT_CATEGORY", Shipment_Kind());
  form->set_extra_value("MAX_ORDER", int_text(f_order_stamp_rec.max_order));
  form->set_extra_value("ORDER_STAMP", f_order_stamp_rec.order_stamp);
  form->set_extra_value("ORDER_REF_NO", f_order_stamp_rec.full_stamp);
  form->set_extra_value("DS_SHIPMENT", ctrl_text("DS_SHIPMENT"));
  Copy_Ctrl_To_Form(form, "DISTR_ID", ctrl("DISTR_ID"), true);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT", ctrl("DS_SHIPMENT"), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_COMP", Ship_Comp_Ctrl(), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_PLACE", Ship_Place_Ctrl(), false);
  // An empty text is passed on purpose when no order is chosen: a reused invoice screen would
  // otherwise keep the order of the previous invoice.
  form->set_extra_value("SALES_ORDER", Is_Zero_Text(ctrl_text("SO_ID")) ? std::string() : ctrl_text("SO_ID"));
  if (Upper_Text(Shipment_Kind()) == "O" && !Is_Zero_Text(ctrl_text("SO_ID"))) {
    Silent_On();
    if (auto* so = dynamic_cast<O_Control*>(form->Get_Control("SO_ID"))) {
      so->SetAsText(ctrl_text("SO_ID"));
      so->DoValidate();
    }
    // The order is handed over once and taken off the shipment, so the next invoice needs a new
    // choice. Get_Invoices_Order_Stamp also depends on it, as it looks at the grid only when SO_ID
    // is empty. Silent_On and Silent_Off must stay paired, with no return between them.
    set_text("SO_ID", "");
    Silent_Off();
  }
  form->Show_Form(kLogicFalse, kLogicFalse);
}

void TT_DS_Shipment::Open_Ret_Invoice_Form() {
  o_preForm* form = Prepare_Doc_Form("D_E_RT_INV", "RET_CRED_INV", false);
  if (form == nullptr) return;
  // disable_modify_delete is not called here, in contrast to the invoice screen.
  if (auto* ret = dynamic_cast<TD_E_ABS_INV*>(form)) ret->set_shipment(this);
  Copy_Ctrl_To_Form(form, "STORE_ID", ctrl("STORE_ID"), false);
  Copy_Ctrl_To_Form(form, "DISTR_ID", ctrl("DISTR_ID"), true);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT", ctrl("DS_SHIPMENT"), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_COMP", Ship_Comp_Ctrl(), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_PLACE", Ship_Place_Ctrl(), false);
  form->Show_Form(kLogicFalse, kLogicFalse);
}

namespace {
// The fixed control of an exchange or issue screen: set, disabled and
// validated.
void fix_control(o_preForm* form, const char* name, const std::string& value) {
  if (auto* c = dynamic_cast<O_Control*>(form->Get_Control(name))) {
    c->SetAsText(value);
    c->setEnabled(false);
    c->DoValidate();
  }
}
}  // namespace

// The item and gift exchange screens: the shipment's credit invoices, its
// store, distributor, company, place and centre.
void TT_DS_Shipment::open_exchange_form(const char* screen_id, const char* dict_id) {
  // `dict_id` is used as the menu id whose permissions the opened screen receives.
  o_preForm* form = Prepare_Doc_Form(screen_id, dict_id, false);
  if (form == nullptr) return;
  fix_control(form, "ORG_INV_TYPE", "CR");
  Copy_Ctrl_To_Form(form, "STORE_ID", ctrl("STORE_ID"), false);
  Copy_Ctrl_To_Form(form, "DISTR_ID", ctrl("DISTR_ID"), true);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT", ctrl("DS_SHIPMENT"), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_COMP", Ship_Comp_Ctrl(), false);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT_PLACE", Ship_Place_Ctrl(), false);
  Copy_Ctrl_To_Form(form, "LOC_ID", ctrl("LOC_ID"), false);
  form->Show_Form(kLogicFalse, kLogicFalse);
}

void TT_DS_Shipment::Open_Change_Inv_Form() { open_exchange_form("T_DS_CHANGE_INV", "DS_CHANGE_INV"); }

void TT_DS_Shipment::Open_Change_Gift_Form() { open_exchange_form("T_DS_CHANGE_INV_GIFT", "T_DS_CHANGE_INV_GIFT"); }

void TT_DS_Shipment::Open_Stock_Issue_Form() {
  o_preForm* form = Prepare_Doc_Form("T_DS_Stock_issue_multi", "DS_Stock_issue_multi", true);
  if (form == nullptr) return;
  fix_control(form, "INV_TYPE", "CR");
  Copy_Ctrl_To_Form(form, "STORE_ID", ctrl("STORE_ID"), false);
  Copy_Ctrl_To_Form(form, "DISTR_ID", ctrl("DISTR_ID"), true);
  Copy_Ctrl_To_Form(form, "DS_SHIPMENT", ctrl("DS_SHIPMENT"), false);
  form->Show_Form(kLogicFalse, kLogicFalse);
}

void TT_DS_Shipment::SO_BTNClick() { Show_Sales_Orders(); }

void TT_DS_Shipment::Show_Sales_Orders() {
  // Sales orders belong to kind "O" alone, the same rule SO_IDPreValidate applies to the field.
  if (Upper_Text(Shipment_Kind()) != "O") return;
  o_preForm* form = Get_Form_By_Id("Q_DS_SALES_ORDER_TRANS", Getsession_id());
  if (form == nullptr) return;
  form->Set_Lang(GetLanguage());
  form->Show_Form(kLogicTrue, kLogicFalse);
}

// ---------------------------------------------------------------------------
// Sales orders and the order stamp

void TT_DS_Shipment::SO_IDPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Upper_Text(Shipment_Kind()) == "O" ? kLogicTrue : kLogicFalse;
}

void TT_DS_Shipment::SO_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // Offers orders of the shipment's own location that are not closed. The NULL test is needed
  // because in SQL a comparison with NULL is not true, so orders without a flag would drop out.
  std::string where = "A.SL_LOC_ID = ##SO_LOC_ID and ((A.CLOSEDFLAG < ##SO_CLOSED) OR (A.CLOSEDFLAG IS NULL))";
  Flds.Add_Text_Fld("SO_LOC_ID", ctrl_text("LOC_ID"));
  Flds.Add_Text_Fld("SO_CLOSED", "1");
  t_ds_order_stamp_rec shown;
  // With a stamp in force, only orders whose ADELIVERY begins with it are offered. The escape
  // character lets wildcard signs inside the stamp stand for themselves.
  if (Upper_Text(Shipment_Kind()) == "O" && !Is_Empty_Text(f_order_stamp_rec.order_stamp) &&
      Parse_Order_Stamp(ctrl_text("SO_SERIAL_NO"), shown) == 0) {
    where += " and (A.ADELIVERY like ##SO_STAMP ESCAPE \"!\")";
    Flds.Add_Text_Fld("SO_STAMP", Like_Prefix_Pattern(shown.order_stamp));
  }
  control->SetSQL_Where(where);
}

void TT_DS_Shipment::SO_IDValid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // Must stay the same rule as the search filter, or the list would offer orders that the
  // validation refuses. Values are written as escaped literals here, as there is no field list to
  // bind them.
  std::string where = "(SL_LOC_ID = " + Sql_Literal(ctrl_text("LOC_ID")) + ") and ((CLOSEDFLAG < " + Sql_Literal("1") +
                      ") OR (CLOSEDFLAG IS NULL))";
  t_ds_order_stamp_rec shown;
  if (Upper_Text(Shipment_Kind()) == "O" && !Is_Empty_Text(f_order_stamp_rec.order_stamp) &&
      Parse_Order_Stamp(ctrl_text("SO_SERIAL_NO"), shown) == 0)
    where += " and (ADELIVERY like " + Sql_Literal(Like_Prefix_Pattern(shown.order_stamp)) + " ESCAPE \"!\")";
  control->SetValid_Filter(where);
}

void TT_DS_Shipment::SO_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_CustomControl*>(Sender);
  if (id == nullptr || Is_Zero_Text(ctrl_text("SO_ID"))) return;
  O_Flds order;
  OK = Execute_Error(Valid_Foreign_Id(id, kLogicTrue, &order));
  if (OK != kLogicTrue) return;
  const std::string adelivery = Trim_Text(order.Name_AsText("ADELIVERY"));
  t_ds_order_stamp_rec stamp;
  // The status is not tested because an order without a stamp is allowed; the code below asks
  // whether `stamp.order_stamp` is empty.
  Parse_Order_Stamp(adelivery, stamp);
  const std::string session = Getsession_id();
  if (Is_Zero_Text(f_order_stamp_rec.order_stamp)) {
    if (!Is_Zero_Text(stamp.order_stamp)) {
      // Only asks whether another screen holds the stamp; the lock itself is taken at the end,
      // when the order has passed the other rules.
      const int rc = vdo::Check_Rec_In_Use(session, kStamp_Dict, stamp.order_stamp, kLogicTrue);
      // A database error is told apart from a stamp in use: it is logged and refused without the
      // message that someone else has the stamp.
      if (rc == kErr_Database) {
        OK = kLogicFalse;
        Write_Err_Log(session, "DB Error in check order serial in use for order serial " + stamp.order_stamp);
        return;
      }
      if (rc != 0) {
        OK = show_message(Utf8_To_Cp1256("مسلسل أمر البيع ") + stamp.order_stamp + Utf8_To_Cp1256(" مستخدم الأن"),
                          "Order serial " + stamp.order_stamp + " is used now");
        return;
      }
    }
    const int count = Count_SO_Invoices();
    if (f_order_stamp_rec.max_order < 1) {
      // Orders with a stamp cannot join invoices made without one: with 2 order invoices present
      // and no maximum in force, an order with `max_order` 5 is refused.
      if (count > 0 && stamp.max_order > 0)
        OK = show_message(Utf8_To_Cp1256("امر البيع له رقم مسلسل لايمكن إستخدامه "), "can not user Order with  bulk ");
    } else if (ctrl_text("SO_SERIAL_NO").size() < 6) {
      OK = show_message(Utf8_To_Cp1256("امر البيع ليس له رقم مسلسل لايمكن إستخدامه "), "can not use Order without  bulk ");
    } else if (stamp.order_stamp != f_order_stamp_rec.order_stamp) {
      OK = show_message(Utf8_To_Cp1256("رقم مسلسل المرجعي غير مطابق"), "Order Max Ref not matched");
    }
  }
  if (OK != kLogicTrue) return;
  // A distributor already entered wins over the one of the order. CUST_ID is tried first, DISTR_ID
  // only when that is blank, and the validation then loads what depends on it.
  if (ctrl_text("DISTR_ID").empty()) {
    std::string distr = Trim_Text(order.Name_AsText("CUST_ID"));
    if (distr.empty()) distr = Trim_Text(order.Name_AsText("DISTR_ID"));
    if (O_Control* c = ctrl("DISTR_ID"); c != nullptr && !distr.empty()) {
      c->SetAsText(distr);
      c->DoValidate();
    }
  }
  // Each language is filled on its own and only when blank, so remarks typed in one of them
  // survive.
  if (O_Control* remarks = ctrl("REMARKS")) {
    if (Trim_Text(remarks->GetAValue()->AsText()).empty()) remarks->GetAValue()->SetAsText(order.Name_AsText("AREMARKS"));
    if (Trim_Text(remarks->GetLValue()->AsText()).empty()) remarks->GetLValue()->SetAsText(order.Name_AsText("LREMARKS"));
    remarks->Buffer2Screen(remarks->GetLanguage());
  }
  // The order sets the stamp only while no order is invoiced; after that the stamp of the shipment
  // stays in force.
  if (Count_SO_Invoices() < 1) f_order_stamp_rec = stamp;
  set_text("SO_SERIAL_NO", adelivery);
  if (!Is_Zero_Text(f_order_stamp_rec.order_stamp)) {
    // Another session can take the stamp between the check above and this call, so the answer of
    // the lock is the one that counts. The lock is held under this form's Id(), by which
    // Release_Order_Stamp gives it back.
    const int rc = Lock_Rec(session, "SA", kStamp_Dict, Id(), f_order_stamp_rec.order_stamp);
    if (rc == kErr_Rec_In_Use) {
      OK = show_message(Utf8_To_Cp1256("مسلسل أمر البيع ") + f_order_stamp_rec.order_stamp +
                            Utf8_To_Cp1256(" مستخدم الأن"),
                        "Order serial " + f_order_stamp_rec.order_stamp + " is used now");
      // The stamp belongs to someone else, so the record is emptied; otherwise the invoice screen
      // would receive it and a release would be tried for it.
      Init_Order_Stamp_Rec(f_order_stamp_rec);
      return;
    }
    set_extra_value("ORDER_STAMP", f_order_stamp_rec.order_stamp);
  }
}

int TT_DS_Shipment::Release_Order_Stamp() {
  // No stamp means no lock was taken here. Otherwise the release goes by session and form id and
  // not by the stamp's value.
  if (Is_Zero_Text(f_order_stamp_rec.order_stamp)) return 0;
  return Unlock_Form_Recs(Getsession_id(), Id());
}

int TT_DS_Shipment::Load_SO_Order_Refs() {
  O_Grid* grid = Grid("INV_GRID");
  if (grid == nullptr) return 0;
  TStringList orders;
  // Gathers the order numbers so that one query serves the whole grid. Without a single order the
  // function leaves before an empty list could reach the query.
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (const std::string so = Trim_Text(grid->Get_astext("INV_SO_ID", row)); !so.empty()) orders.push_back(so);
  if (orders.empty()) return 0;
  Bound_Values bind;
  const std::string in = In_List_Condition("A.DOC_ID", "SO", orders, bind);
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, Getsession_id(),
                                      {"Select A.DOC_ID, A.ADELIVERY From &SA_SALES_ORDER_HEADER_TBL A", "Where " + in},
                                      bind);
      rc != 0)
    return rc;
  std::map<std::string, std::string> refs;
  // Both sides are trimmed, so padded column values still match the grid. Orders 7, 7 and 9 give
  // two entries and fill three rows.
  for (; !query.Eof(); query.Next()) refs[Trim_Text(query.AsText("DOC_ID"))] = Trim_Text(query.AsText("ADELIVERY"));
  // A row whose order was not found keeps the reference it had.
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (const auto found = refs.find(Trim_Text(grid->Get_astext("INV_SO_ID", row))); found != refs.end())
      grid->Set_astext("INV_SO_ORDER_REF", row, found->second);
  return 0;
}

int TT_DS_Shipment::Get_Invoices_Order_Stamp(t_ds_order_stamp_rec& rec) {
  // A chosen order or a stamp already in the record takes precedence; the grid is only the source
  // for a shipment that was just loaded.
  if (!Is_Zero_Text(ctrl_text("SO_ID")) || !Is_Empty_Text(rec.order_stamp)) return 0;
  if (Upper_Text(Shipment_Kind()) != "O") return 0;
  O_Grid* grid = Grid("INV_GRID");
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    t_ds_order_stamp_rec found;
    // The first row whose reference parses decides, and later rows are not compared with it. If
    // row 1 has no readable reference and row 2 has one, row 2 sets the stamp.
    if (Parse_Order_Stamp(Trim_Text(grid->Get_astext("INV_SO_ORDER_REF", row)), found) == 0) {
      rec = found;
      break;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Deductions and bonus payments

Decimal TT_DS_Shipment::Get_Prev_Month_Unpaid_Bonus() {
  const std::string date = Doc_Date();
  // Year and month take seven characters; a shorter date gives 0, and so does a failed read
  // further down.
  if (date.size() < 7) return Decimal();
  // The step back starts from day 01, which exists in each month. A document of 31 March thus asks
  // for the whole of February and not for a 31 February.
  const std::string first = Add_Months_To_Date(date.substr(0, 7) + "-01", -1);
  const std::string last = Month_Last_Date(first);
  O_Flds summary;
  if (Get_Month_Bonus_Summary(Getsession_id(), ctrl_text("DISTR_ID"), "1", first, last, summary) != 0)
    return Decimal();
  Decimal net, paid, out;
  Num2Dec(summary.Name_AsNum("Month_net_Bonus"), net);
  Num2Dec(summary.Name_AsNum("Paid_Month_net_Bonus"), paid);
  // A net bonus of 500 with 200 paid leaves 300.
  return Dec_Sub(net, paid, out) == 0 ? out : Decimal();
}

int TT_DS_Shipment::Check_Deserve_Deduct(int Row_No) {
  O_Grid* grid = Grid("DISTR_BONUS_DEDUCT_GRID");
  O_Column* column = grid != nullptr ? grid->get_column_by_id("DEDUCT_DESERV_COMM") : nullptr;
  if (column == nullptr) return 0;
  Decimal loaded, change;
  // The value stored by Init_Swap_Value when the shipment was loaded. The rule looks at the change
  // and not at the whole deduction, because the loaded part was accepted earlier.
  Num2Dec(column->Get_Swap_Cell_num(Row_No), loaded);
  if (Dec_Sub(text_dec(grid->Get_astext("DEDUCT_DESERV_COMM", Row_No)), loaded, change) != 0) return 0;
  // With 200 unpaid and 100 loaded, typing 250 is a change of 150 and is refused; typing 300 is a
  // change of 200 and passes.
  return Get_Prev_Month_Unpaid_Bonus() > change ? kDS_Deserve_Below_Unpaid : 0;
}

void TT_DS_Shipment::DEDUCT_DESERV_COMM_Valid(O_Column*, int Row_No, T_Logic& OK) {
  OK = Execute_Error(Check_Deserve_Deduct(Row_No));
  if (OK == kLogicTrue) save_shipment_changes();
}

void TT_DS_Shipment::DEDUCT_CALC_COMM_PreValid(O_Column*, int, T_Logic& OK) {
  const std::string status = ctrl_text("SHIPMENT_STATUS");
  // A comparison of texts: "0" and "1" pass, and so does an empty status, which sorts before them.
  OK = status <= "1" ? kLogicTrue : kLogicFalse;
}

void TT_DS_Shipment::DISTR_DEDUCT_ID_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  // Once a voucher exists it was written for this deduction, so the deduction can no longer be
  // exchanged. Rows without a voucher stay open up to status "2".
  const bool has_voucher = grid != nullptr && !Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", Row_No)).empty();
  OK = !has_voucher && ctrl_text("SHIPMENT_STATUS") <= "2" ? kLogicTrue : kLogicFalse;
}

void TT_DS_Shipment::DISTR_BONUS_DEDUCT_GRID_Delete_Row(int Row_No, O_Custom_Grid*, T_Logic& OK) {
  Delete_Deduct_Row("DISTR_BONUS_DEDUCT_GRID", "DS_PAY_FOR_DISTR", "DS_PAY_FOR_DISTR_TBL", "DS_PAY_FOR_DISTR", Row_No,
                    OK);
}

void TT_DS_Shipment::DISTR_DEDUCT_Grid_Delete_Row(int Row_No, O_Custom_Grid*, T_Logic& OK) {
  Delete_Deduct_Row("DISTR_DEDUCT_GRID", "DS_DISTR_DEDUCTION", "DS_DISTR_BONUS_DEDUCT_TBL", "DS_DISTR_DEDUCTION", Row_No,
                    OK);
}

// Serves both deduction grids. `OK` coming back false does not always mean failure: after a
// successful delete of a row with a voucher the row is already gone, and a true answer would let
// the grid remove the row that moved into its place. With rows 1 to 3 and row 2 deleted, the old
// row 3 is now row 2.
void TT_DS_Shipment::Delete_Deduct_Row(const char* grid_name, const char* voucher_col, const char* table,
                                       const char* key, int Row_No, T_Logic& OK) {
  if (ctrl_text("SHIPMENT_STATUS") > "1") {
    OK = kLogicFalse;
    return;
  }
  const std::string session = Getsession_id();
  O_Grid* grid = Grid(grid_name);
  // A row without a voucher has nothing stored. `OK` then stays as it came, and the grid takes the
  // row out itself.
  const std::string voucher = grid != nullptr ? Trim_Text(grid->Get_astext(voucher_col, Row_No)) : std::string();
  int rc = Start_Session_Trans(session);
  if (rc != 0) OK = kLogicFalse;
  if (OK == kLogicTrue && !voucher.empty()) {
    // A deduction voucher is removed through its own routine, a bonus payment by a plain delete on
    // its key. Table and key are constants of the two callers; only the voucher number is bound.
    if (std::string_view(table) == "DS_DISTR_BONUS_DEDUCT_TBL") {
      rc = Delete_Deduction_Lines(voucher);
    } else {
      O_Query query;
      rc = Exec_Bound_Lines(query, session,
                            {std::string("Delete From &") + table, std::string("Where ") + key + " = :VOU"},
                            {{"VOU", voucher}});
    }
    OK = Execute_Error(rc);
    if (OK == kLogicTrue) {
      // The row leaves the totals before the header is stored.
      grid->Force_Delete_Row(Row_No);
      grid->Init_deleted_Data();
      Recalc_Shipment();
      OK = Execute_Error(Save_Header_Data());
    }
  }
  // Must come before the end of the transaction, which is undone because of it.
  if (OK != kLogicTrue) Set_Session_Error_No(session, kErr_Cannot_Delete_Rec);
  const int ended = End_Session_Trans(session);
  // A failing end also counts as a failed delete, so the grids are reloaded below in that case
  // too.
  if (OK == kLogicTrue && ended != 0) OK = Execute_Error(ended);
  // Rolled back after the row left the grid: the grids show what is stored.
  if (OK != kLogicTrue && !voucher.empty()) {
    Load_Grids();
    Recalc_Shipment();
  }
  // The row was taken out here already.
  if (OK == kLogicTrue && !voucher.empty()) OK = kLogicFalse;
}

int TT_DS_Shipment::Save_Calc_Deductions() {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    // Rows with neither a deduction nor a voucher are blank lines of the grid. A row with one of
    // the two still has something to write or to remove.
    if (Trim_Text(grid->Get_astext("DISTR_DEDUCT_ID", row)).empty() &&
        Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", row)).empty())
      continue;
    // An amount of 50 writes the voucher; the same row changed to 0 or blank loses its link
    // instead. The first error ends the loop and makes the Before_Save handler refuse the save.
    const int rc = text_dec(grid->Get_astext("DEDUCT_CALC_COMM", row)) > Decimal() ? Save_Deduction_Voucher(row)
                                                                                 : Delete_Deduct_Link(row);
    if (rc != 0) return rc;
  }
  return 0;
}

int TT_DS_Shipment::Save_Deduction_Voucher(int Row_No) {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  if (grid == nullptr) return 0;
  // Passed in with the number known so far, empty for a new deduction, and put back into the grid
  // only when the write succeeded. The next save then finds the same voucher.
  std::string voucher = Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", Row_No));
  const int rc = Write_Ship_Deduction(Getsession_id(), GetOwner_Module_Id(), ctrl_text("DS_SHIPMENT"), Doc_Date(),
                                      Trim_Text(grid->Get_astext("DISTR_DEDUCT_ID", Row_No)),
                                      text_dec(grid->Get_astext("DEDUCT_CALC_COMM", Row_No)), voucher);
  if (rc == 0) grid->Set_astext("DS_DISTR_DEDUCTION", Row_No, voucher);
  return rc;
}

int TT_DS_Shipment::Delete_Deduction_Lines(const std::string& voucher) {
  // The qualifier is needed: without it the name finds this member function, which hides the free
  // one.
  return vdo::Delete_Deduction_Lines(Getsession_id(), voucher);
}

int TT_DS_Shipment::Delete_Deduct_Link(int Row_No) {
  O_Grid* grid = Grid("DISTR_DEDUCT_GRID");
  const std::string voucher = grid != nullptr ? Trim_Text(grid->Get_astext("DS_DISTR_DEDUCTION", Row_No)) : "";
  return Delete_Deduction_Links(Getsession_id(), voucher);
}

void TT_DS_Shipment::fILL_DESERVE_BTNClick(int Row_No) { Edit_Bonus_Payment(Row_No); }

// Answers 0 on each path; errors are shown by Execute_Error at the end and not returned.
int TT_DS_Shipment::Edit_Bonus_Payment(int Row_No) {
  if (!Shipment_Status_Not_Counted(ctrl_text("SHIPMENT_STATUS"))) return 0;
  O_Grid* grid = Grid("DISTR_BONUS_DEDUCT_GRID");
  if (grid == nullptr) return 0;
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  // `made` owns the payment screen and destroys it on return, so its results must be read before
  // this function ends. `pay` only borrows it.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAY_FOR_DISTR_BY_MONTH", nullptr, session);
  auto* pay = dynamic_cast<TT_DS_PAY_FOR_DISTR_BY_MONTH*>(made.get());
  if (pay == nullptr) return 0;
  pay->SetOwner_Module_Id(GetOwner_Module_Id());
  pay->SetFire_Mode(ffmSlave);
  // Mode, driven flag and add permission are set before the start, so that the screen starts in
  // the role of a helper.
  pay->f_driven = true;
  pay->set_perm_item(ptADD_PERM, kLogicTrue);
  pay->Start_Form(pay);
  // Given again after the start, so that the permission holds whatever Start_Form did with it.
  pay->set_perm_item(ptADD_PERM, kLogicTrue);
  pay->Set_Lang(GetLanguage());
  // Everything is hidden first, then save and modify are brought back. Delete follows further
  // down, once it is known that a stored payment was loaded.
  pay->Hide_All_Buttons();
  pay->Show_Button("SYS_BTN_SAVE");
  pay->Show_Button("SYS_BTN_MODIFY");
  const auto control = [&](const char* name) { return dynamic_cast<O_Control*>(pay->Get_Control(name)); };
  if (O_Control* key = control("DS_PAY_FOR_DISTR")) key->setEnabled(false);
  // Today is the starting value for a new payment; it is set before a stored voucher is loaded, so
  // that the loading comes last.
  if (O_Control* date = control("DOC_DATE")) date->SetAsDate(Today_Text());
  pay->f_from_what = fw_from_shipment;
  if (const std::string voucher = Trim_Text(grid->Get_astext("DS_PAY_FOR_DISTR", Row_No)); !voucher.empty()) {
    Set_Dict_Rec_Owner(session, "DS_PAY_FOR_DISTR", voucher, "");
    // Validating the key loads the stored payment. The control is disabled for the user but can
    // still be set from code.
    if (O_Control* key = control("DS_PAY_FOR_DISTR")) {
      key->SetAsText(voucher);
      key->DoValidate();
    }
  }
  if (pay->RecExist() == kLogicTrue && ctrl_text("SHIPMENT_STATUS") <= "2") pay->Show_Button("SYS_BTN_DELETE");
  if (O_Control* type = control("PAY_TYPE")) {
    type->SetAsText("OTHER");
    type->setEnabled(false);
  }
  O_Control* distr = control("DISTR_ID");
  if (distr == nullptr) return 0;
  // The distributor of this row is put in and then closed, so the payment cannot go to someone
  // else. If it fails validation, the screen is not shown at all.
  distr->SetAsText(Trim_Text(grid->Get_astext("DISTR_BONUS_DEDUCT_ID", Row_No)));
  if (distr->DoValidate() == kLogicTrue) {
    distr->setEnabled(false);
    // Runs after the distributor's validation and before the screen is shown. Only rows with a
    // paid amount above 0 get the remark naming this shipment.
    if (O_Grid* rows = pay->Distr_Grid())
      for (int r = 1; r <= rows->Row_Count(); ++r)
        if (text_dec(rows->Get_astext("PAID_AMOUNT", r)) > Decimal())
          rows->Set_astext("REMARKS", r, Utf8_To_Cp1256("سداد من بوليصة رقم : ") + shipment);
    if (O_Control* ship = control("DS_SHIPMENT")) ship->SetAsText(shipment);
    // The lines below read the outcome, so the call must not return before the screen is closed.
    // The second argument is true here, unlike in the other Show_Form calls of this screen.
    pay->Show_Form(kLogicFalse, kLogicTrue);
  }
  // A save of the driven screen leaves its voucher behind (its save state
  // ends with the save); a delete keeps its state.
  const bool saved = pay->Running_State(foSave) == kLogicTrue || !pay->Saved_Voucher().empty();
  // A save takes precedence, so a run with both marks is handled as saved. With neither mark, the
  // user left without a change and the shipment stays as it is.
  const bool deleted = !saved && pay->Running_State(foDelete) == kLogicTrue;
  if (saved || deleted) {
    if (saved) {
      grid->Set_astext("DS_PAY_FOR_DISTR", Row_No, pay->Saved_Voucher());
      grid->Set_astext("DEDUCT_DESERV_COMM", Row_No, Dec2Text(pay->Saved_Total()));
      pay->Remove_Form_State(foSave);
    } else {
      grid->Set_astext("DEDUCT_DESERV_COMM", Row_No, "0");
      grid->Set_astext("DS_PAY_FOR_DISTR", Row_No, "");
      pay->Remove_Form_State(foDelete);
    }
    Load_Grids();
    // The amounts now in the grid become the new baseline, so Check_Deserve_Deduct does not count
    // this payment as a change typed by the user.
    grid->Init_Swap_Value();
    // The payment is committed already; the header follows it at once.
    int rc = Start_Session_Trans(session);
    // The stored amounts are worked out first, then the figures on the screen, and the header is
    // saved last with both in agreement.
    if (rc == 0) rc = Recalc_Shipment_Amount(session, shipment, nullptr);
    Recalc_Shipment();
    if (rc == 0) rc = Save_Header_Data();
    if (rc != 0) Set_Session_Error_No(session, rc);
    const int ended = End_Session_Trans(session);
    // An error of a step is shown in preference to that of the end, since it came first.
    Execute_Error(rc != 0 ? rc : ended);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Registration

const O_Form_Handlers& TT_DS_Shipment::Form_Handlers() const {
  // Built once, on the first call, and shared by the instances of this class; it must therefore
  // hold nothing that belongs to a single screen.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Shipment;
    // The parent's table is handed over, so names not added here can still be found there. The
    // call has to be qualified, or it would come back to this function while its static is being
    // set up.
    O_Form_Handlers t(&TT_DS_Abs_Shipment::Form_Handlers());
    // The texts are looked up by event name, so a changed spelling leaves an event without its
    // handler. Grid cell and button handlers are connected in Create instead.
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("DS_SHIPMENT_PLACEPreValidate", &F::DS_SHIPMENT_PLACEPreValidate);
    t.Add("DS_SHIPMENT_PLACE_2PreValidate", &F::DS_SHIPMENT_PLACE_2PreValidate);
    t.Add("DS_SHIPMENT_COMPPreValidate", &F::DS_SHIPMENT_COMPPreValidate);
    t.Add("DS_SHIPMENT_COMP_2PreValidate", &F::DS_SHIPMENT_COMP_2PreValidate);
    t.Add("DS_STATEPreValidate", &F::DS_STATEPreValidate);
    t.Add("OLD_DS_SHIPMENTPreValidate", &F::OLD_DS_SHIPMENTPreValidate);
    t.Add("DS_SHIPMENT_TYPEPreValidate", &F::DS_SHIPMENT_TYPEPreValidate);
    t.Add("DS_SHIPMENT_COMPValidate", &F::DS_SHIPMENT_COMPValidate);
    t.Add("DS_SHIPMENT_PLACEValidate", &F::DS_SHIPMENT_PLACEValidate);
    t.Add("DS_SHIPMENT_TYPEValidate", &F::DS_SHIPMENT_TYPEValidate);
    t.Add("ORG_SHIPMENTPreValidate", &F::ORG_SHIPMENTPreValidate);
    t.Add("ORG_SHIPMENTValidate", &F::ORG_SHIPMENTValidate);
    t.Add("ORG_SHIPMENTSearch_Query_Filter_Event", &F::ORG_SHIPMENTSearch_Query_Filter_Event);
    t.Add("ORG_SHIPMENTValid_Filter_Event", &F::ORG_SHIPMENTValid_Filter_Event);
    t.Add("PREV_ADDRESSValidate", &F::PREV_ADDRESSValidate);
    t.Add("SO_IDPreValidate", &F::SO_IDPreValidate);
    t.Add("SO_IDValidate", &F::SO_IDValidate);
    t.Add("SO_IDSearch_Query_Filter_Event", &F::SO_IDSearch_Query_Filter_Event);
    t.Add("SO_IDValid_Filter_Event", &F::SO_IDValid_Filter_Event);
    return t;
  }();
  return table;
}

void Register_Ship_Form_Screen() {
  // Ties the class name to its screen definition, given by file name and as embedded text. It has
  // to run before a shipment screen is first created by that name.
  Register_Screen<TT_DS_Shipment>(kClass, "t_ds_shipment_form.json", embedded::distr_t_ds_shipment_form_json);
}

}  // namespace vdo
