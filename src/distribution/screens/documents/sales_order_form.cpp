// The sales order screen (see sales_order_form.h).
#include "distribution/screens/documents/sales_order_form.h"

#include "distribution/screens/documents/sales_order_remove_form.h"

#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/date_combo.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/core/st_params.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/grid_order.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/report_services.h"
#include "forms/editors/editor_kit.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/companies.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Each of these texts is a screen definition that Register_Sales_Order_Screens hands over with its
// screen class and a file name.
extern const std::string_view distr_t_ds_sales_order_json;
extern const std::string_view distr_p_ds_remove_orders_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The start, the save and Restore_System_Prefix must all look up this same dictionary, or the flag
// would be changed on one and put back on another.
constexpr const char* kOrder_Dict = "SA_SA_ORDER";

// One seam serves every open order screen. A function-local static is built on first use, so it
// can be set before any screen exists; while it is empty the save calls nothing.
std::function<void()>& before_save_seam() {
  static std::function<void()> seam;
  return seam;
}

}  // namespace

// The seam stays in place until it is set again; an empty function removes it.
void TT_DS_Sales_Order::Set_Before_Save_Seam(std::function<void()> seam) { before_save_seam() = std::move(seam); }

TT_DS_Sales_Order::TT_DS_Sales_Order() = default;
TT_DS_Sales_Order::~TT_DS_Sales_Order() = default;

// ---------------------------------------------------------------------------
// Creation

void TT_DS_Sales_Order::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  const std::string session = Getsession_id();
  f_Sa_Params = Create_SA_Params(session);
  if (f_Sa_Params) f_Sa_Params->Load_Parameters();
  f_St_Params = Create_ST_Param(session);
  if (f_St_Params) f_St_Params->Load_Gen_Parameters();
  // No open shift: the working date, no shift, no message.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0 ||
      Trim_Text(F_Shift_Date).empty()) {
    // Both values are replaced together, also when a shift was found but has no date, so a shift
    // id is never kept beside a date that is not its own. DOC_DATEInitData later offers this date
    // for a new order.
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  if (auto* kind = dynamic_cast<O_PreComboBox*>(Get_Control("SO_INV_TYPE"))) {
    // The codes are what ctrl_text returns and what the reservation and the lines receive; only
    // the captions depend on the language. Show_Order_Invoice looks for the same two codes in
    // FLAG_TYPE.
    kind->Add_Item("CA", "CA", Utf8_To_Cp1256("نقدي"), "Cash");
    kind->Add_Item("CR", "CR", Utf8_To_Cp1256("شحن"), "Shipment");
  }

  auto* grid = new O_Grid(this);
  grid->SetName("Items_Grid");
  grid->SetTable_Info_Name(kSA_Order_Trans_Tbl);
  grid->SetRow_Key_Col_Id("ITEM_ID");
  grid->SetFooter_Draw(kLogicTrue);
  Add_Items_Grid_Columns(grid);
  Place_Editor_Grid(*this, grid, 12, 272, 936, 280);
  // Until this line f_grid is unset, which is why several methods below test it before they touch
  // a row.
  f_grid = grid;

  f_del_res_btn = new O_UserBtn(this);
  f_del_res_btn->SetName("del_res_btn");
  f_del_res_btn->SetBtn_Id("del_res_btn");
  f_del_res_btn->Caption().Assign(Utf8_To_Cp1256("مسح متند الحجز"), "Del. Reserve.");
  f_del_res_btn->setGeometry(12, 560, 150, 28);
  f_del_res_btn->SetFlat(false);
  f_del_res_btn->SetLanguage(GetLanguage());
  f_del_res_btn->SetOnClick([this](QObject*) { del_res_btnClick(); });
  // The button starts disabled and DOC_IDValidate enables it once a stored order has been
  // accepted.
  f_del_res_btn->setEnabled(false);
}

// The table is built once, on the first call, and shared by all forms of this class. That works
// because it holds member pointers and no particular form.
const O_Form_Handlers& TT_DS_Sales_Order::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Sales_Order;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("DOC_IDSearch_Query_Filter_Event", &F::DOC_IDSearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("STORE_IDInitData", &F::STORE_IDInitData);
    t.Add("Hold_FlagPreValidate", &F::Hold_FlagPreValidate);
    t.Add("DISTR_Name_DisplayPreValidate", &F::DISTR_Name_DisplayPreValidate);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("Gross_Disc_RatioValidate", &F::Gross_Disc_RatioValidate);
    t.Add("Gross_Discount_ValueValidate", &F::Gross_Discount_ValueValidate);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TT_DS_Sales_Order::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control, an empty one and one holding only blanks all give empty text, so a caller
// cannot tell them apart.
std::string TT_DS_Sales_Order::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_Sales_Order::set_ctrl_text(const char* name, const std::string& text) {
  if (O_Control* c = ctrl(name)) c->SetAsText(text);
}

// Without loaded parameters every name gives empty text, so a test such as param("SA_PRINT_ORDER")
// == "1" is simply false.
std::string TT_DS_Sales_Order::param(const char* name) const {
  return f_Sa_Params ? Trim_Text(f_Sa_Params->Param_Text(name)) : std::string();
}

// Text that is not a number counts as a default Decimal and raises no error. The caller must have
// checked f_grid first, as Rebuild_Reservation and Check_Row_Available_Qty do.
Decimal TT_DS_Sales_Order::Cell_Dec(const char* column, int row) {
  Decimal value;
  if (Text2Dec(f_grid->Get_astext(column, row), value) != 0) value = Decimal();
  return value;
}

// Rows count from 1. A blank item is never found, so an unset item parameter does not match an
// empty row.
bool TT_DS_Sales_Order::Grid_Has_Item(const std::string& item) {
  if (f_grid == nullptr || Trim_Text(item).empty()) return false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Trim_Text(f_grid->Get_astext("ITEM_ID", row)) == Trim_Text(item)) return true;
  return false;
}

// Adds the item that ran short, left here by Rebuild_Reservation, to the stock message. The item
// is cleared before the message is shown, so a later refusal with the same number cannot name an
// old item. A hidden form goes to the base handling.
T_Logic TT_DS_Sales_Order::Execute_Error(int Error_No) {
  if (Error_No == kStock_Not_Available && !f_short_item.empty() && !in_hidden_state()) {
    const std::string item = f_short_item;
    f_short_item.clear();
    return Show_Error_No_Extra(GetLanguage(), Error_No, " " + item, " " + item);
  }
  return O_DEForm::Execute_Error(Error_No);
}

// ---------------------------------------------------------------------------
// Form-property events

void TT_DS_Sales_Order::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  if (O_Company* company = Get_Active_Company(session)) f_system_prefix = company->System_Prefix();
  if (O_Dict* dict = Get_Dict_By_Id(session, kOrder_Dict)) f_use_system_prefix = dict->Use_System_Prefix;
  TC_SA_Params* general = Get_SA_Params();
  const std::string cash_credit =
      Trim_Text(general != nullptr ? general->Param_Text("DS_SO_CASH_CREDIT") : param("DS_SO_CASH_CREDIT"));
  // Any value but "1", an unset parameter included, takes the control out of use: no field name,
  // not saved and hidden.
  if (cash_credit != "1") {
    if (O_Control* kind = ctrl("SO_INV_TYPE")) {
      kind->SetFld_Name("");
      kind->SetSaved2Disk(false);
      kind->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
    }
  }
}

// Puts back the prefix and flag that O_DEFrmProp1Before_Save replaced. They belong to the
// session's company and dictionary, not to this form, so a change left behind would outlast the
// save. The flag makes a second call do nothing.
void TT_DS_Sales_Order::Restore_System_Prefix() {
  if (!f_prefix_changed) return;
  const std::string session = Getsession_id();
  if (O_Company* company = Get_Active_Company(session)) company->SetSystem_Prefix(f_system_prefix);
  if (O_Dict* dict = Get_Dict_By_Id(session, kOrder_Dict)) dict->Use_System_Prefix = f_use_system_prefix;
  f_prefix_changed = false;
}

// The restore comes first, so the base step already runs with the original prefix.
int TT_DS_Sales_Order::DoAfter_db_trans() {
  Restore_System_Prefix();
  return O_DEForm::DoAfter_db_trans();
}

// Offers to add the handling fees item as a line of quantity 1. Needs_Handling_Fees decides from
// the limit, the net amount, the item and whether the grid already has it; the user then has to
// confirm.
void TT_DS_Sales_Order::Add_Handling_Fees_Item() {
  const std::string fees = param("DS_HANDEL_FEES_ITEM");
  Decimal limit, net;
  if (Text2Dec(param("DS_HANDEL_LIMIT"), limit) != 0) limit = Decimal();
  if (Text2Dec(ctrl_text("NET_AMOUNT"), net) != 0) net = Decimal();
  // The BP and BV totals are recomputed whatever the answer.
  struct Recompute {
    TT_DS_Sales_Order* form;
    // The destructor runs on every return below, after any change to the rows, so no exit can skip
    // the totals.
    ~Recompute() { form->Calc_BP_BV_Totals(); }
  } recompute{this};
  if (f_grid == nullptr || !Needs_Handling_Fees(limit, net, fees, Grid_Has_Item(fees))) return;
  if (Confirm_Error_No(GetLanguage(), kDS_Handling_Fees_Question) != kLogicTrue) return;
  // An empty last row is used before a new one is added: with three rows and the third empty, the
  // fees go into row 3; with the third filled, they go into the row Add_Empty_Row returns. The
  // test for 0 comes first so that Empty_Row is not asked about row 0.
  int row = f_grid->Row_Count();
  if (row == 0 || f_grid->Empty_Row(row) != kLogicTrue) row = f_grid->Add_Empty_Row();
  f_grid->Set_astext("ITEM_ID", row, fees);
  // The item must pass its check before a quantity is entered for it.
  if (f_grid->Valid_Cell("ITEM_ID", row) != kLogicTrue) return;
  f_grid->Set_astext("QTY_REQ", row, "1");
  f_grid->Valid_Cell("QTY_REQ", row);
}

void TT_DS_Sales_Order::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // The fees line has to be in the grid before Rebuild_Reservation reads the rows, or the
  // reservation would miss it.
  Add_Handling_Fees_Item();
  // The numbering of a new order takes the service centre as the system
  // prefix; put back once the transaction ended (DoAfter_db_trans).
  if (!f_prefix_changed) {
    // The originals are read only while no change is pending. With prefix "A" and centre "01", a
    // second pass before the restore would otherwise remember "01" as the original and "A" would
    // be lost.
    if (O_Company* company = Get_Active_Company(session)) f_system_prefix = company->System_Prefix();
    if (O_Dict* dict = Get_Dict_By_Id(session, kOrder_Dict)) f_use_system_prefix = dict->Use_System_Prefix;
  }
  f_prefix_changed = true;
  if (O_Company* company = Get_Active_Company(session)) company->SetSystem_Prefix(ctrl_text("LOC_ID"));
  if (O_Dict* dict = Get_Dict_By_Id(session, kOrder_Dict)) dict->Use_System_Prefix = kLogicTrue;
  // A refusal is the operation's and the session's error number, which the
  // save shows once and rolls back on.
  (void)OK;
  // The seam runs only after the reservation succeeded, with the new prefix already in place.
  if (Rebuild_Reservation("S") == kLogicTrue && before_save_seam()) before_save_seam()();
}

// Copies the header and all grid rows into an order and passes it to the free function of the same
// name, with op "S" from the save and "D" from the delete. The result is the reservation id in
// RSRV_ID or an error number on the form and session.
T_Logic TT_DS_Sales_Order::Rebuild_Reservation(const std::string& op) {
  Sales_Order_Reservation order;
  // A form without an owner module reserves under "SA".
  order.module_id = GetOwner_Module_Id().empty() ? "SA" : GetOwner_Module_Id();
  if (O_Control* date = ctrl("DOC_DATE")) order.doc_date = date->GetAsDate();
  order.store_id = ctrl_text("STORE_ID");
  order.distr_id = ctrl_text("DISTR_ID");
  order.so_inv_type = ctrl_text("SO_INV_TYPE");
  order.rsrv_id = ctrl_text("RSRV_ID");
  if (f_grid != nullptr)
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      order.lines.push_back({Trim_Text(f_grid->Get_astext("ITEM_ID", row)), Cell_Dec("QTY_REQ", row),
                             Trim_Text(f_grid->Get_astext("ITEM_TYPE", row))});
  std::string short_item;
  const int rc = vdo::Rebuild_Reservation(Getsession_id(), op, order, short_item);
  if (rc == 0) {
    // The operation may change rsrv_id, so the control takes it back; on a refusal the control
    // keeps its earlier id.
    set_ctrl_text("RSRV_ID", order.rsrv_id);
    return kLogicTrue;
  }
  // The engine shows the operation's error once, after the rollback.
  f_short_item = short_item;
  SetOp_error(rc);
  // An error number already in the session is kept, so the first cause is not overwritten by this
  // one.
  if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  return kLogicFalse;
}

void TT_DS_Sales_Order::O_DEFrmProp1After_Save(T_Logic& OK) {
  (void)OK;
  // A refused number is passed on as in Rebuild_Reservation, through the operation's and the
  // session's error number; OK stays untouched.
  const int rc = Check_ICode_Prefix(ctrl_text("DOC_ID"));
  if (rc != 0) {
    SetOp_error(rc);
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

void TT_DS_Sales_Order::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  (void)OK;
  // The result can be dropped because a failure has already set the error numbers.
  Rebuild_Reservation("D");
}

void TT_DS_Sales_Order::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Printing waits for the commit, so an order that was rolled back is never printed. A committed
  // delete prints nothing.
  if (Running_State(foDelete) != kLogicTrue) Print_Sales_Order();
}

// Prints up to two papers, the order and the stock layout, each with its own switch and printer.
// Both change the current and default printer, so the two are remembered first and put back at the
// end.
void TT_DS_Sales_Order::Print_Sales_Order() {
  O_Output_Services& output = Output_Services();
  const std::string remembered = output.Current_Printer();
  const std::string default_printer = Default_Printer();
  TC_SA_Params* user = Get_SA_User_Params();
  TC_SA_Params* general = Get_SA_Gen_Params();
  // When user parameters exist, their value counts even if it is empty: a user with a blank
  // SA_ORDER_PRINTER gets no order print, and the form's own parameters are not asked.
  const auto user_param = [&](const char* name) {
    return user != nullptr ? Trim_Text(user->Param_Text(name)) : param(name);
  };
  if (param("SA_PRINT_ORDER") == "1") {
    const std::string printer = user_param("SA_ORDER_PRINTER");
    // Without a printer name, or when the printer cannot be selected, this paper is skipped
    // without a message and the stock layout is still tried.
    if (!printer.empty() && output.Select_Printer(printer)) {
      SetDefault_Printer(printer);
      output.Print_Form_Preprint(*this, 0);
    }
  }
  const std::string print_stock =
      general != nullptr ? Trim_Text(general->Param_Text("SA_PRINT_STK")) : param("SA_PRINT_STK");
  if (print_stock == "1") {
    const std::string printer = user_param("SA_STK_PRINTER");
    if (!printer.empty() && output.Select_Printer(printer)) {
      // This sorts the screen's own grid, not a copy. The order paper above is printed before it
      // and so keeps the rows as they stood.
      if (f_grid != nullptr) Sort_Grid_By_Cols(*f_grid, "SHELF_NO", "BIN_LOC");
      SetDefault_Printer(printer);
      output.Print_Preprint_Layout(*this, "STK_ORDER", 0);
    }
  }
  // No path above returns early, so the printers are always put back. An empty remembered name is
  // not selected.
  SetDefault_Printer(default_printer);
  if (!remembered.empty()) output.Select_Printer(remembered);
}

// ---------------------------------------------------------------------------
// Header controls

void TT_DS_Sales_Order::Show_Order_Invoice() {
  // Shows the first cash or credit invoice made from this order. With invoices dated the 3rd and
  // the 5th, the one of the 3rd is shown; on the same date the lower DOC_ID wins. Without an
  // invoice both controls stay as they are.
  O_Flds bind, row;
  bind.Add_Text_Fld("SO_ID", ctrl_text("DOC_ID"));
  bind.Add_Text_Fld("CA", "CA");
  bind.Add_Text_Fld("CR", "CR");
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select DOC_ID, DOC_DATE From &AR_INV_TBL", "Where SO_ID = :SO_ID",
                         "And (FLAG_TYPE = :CA Or FLAG_TYPE = :CR)", "Order By DOC_DATE, DOC_ID"},
                        &bind, &row) != 0)
    return;
  if (O_Control* date = ctrl("INV_DATE")) date->SetAsDate(row.Name_AsDate("DOC_DATE"));
  set_ctrl_text("AR_INV", Trim_Text(row.Name_AsText("DOC_ID")));
}

void TT_DS_Sales_Order::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // An unchanged number is not read again, but an empty one always goes on to Valid_Id.
  if (key->Is_Value_Changed() != kLogicTrue && !Trim_Text(key->GetAsText()).empty()) return;
  // The button and the transaction mark are reset before the checks, so a refused number cannot
  // leave them as the previous order set them.
  if (f_del_res_btn != nullptr) f_del_res_btn->setEnabled(false);
  F_Has_Transaction = kLogicFalse;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  const bool stored = RecExist() == kLogicTrue;
  if (stored) {
    // A stored order of another service centre is refused here, before its invoice and totals are
    // worked out, and the button stays disabled.
    if (ctrl_text("LOC_ID") != param("DEF_SL_LOC")) {
      OK = Execute_Error(kDS_Wrong_Service_Center);
      return;
    }
    if (ctrl_text("CLOSEDFLAG") == "1") {
      F_Has_Transaction = kLogicTrue;
      Set_Data_Entry_Buttons(kLogicFalse);
    }
    // This must come before the test of AR_INV, because it is what fills that control. An invoice
    // marks the order as having a transaction, just as the closed flag does.
    Show_Order_Invoice();
    if (!ctrl_text("AR_INV").empty()) F_Has_Transaction = kLogicTrue;
    Calc_BP_BV_Totals();
  }
  if (f_del_res_btn != nullptr) f_del_res_btn->setEnabled(stored);
  Calc_Order_Totals(1);
}

void TT_DS_Sales_Order::DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid: a distributor's orders at every centre, else
  // this centre's.
  const std::string distr = ctrl_text("DISTR_ID");
  if (!distr.empty()) Flds.Add_Text_Fld("DISTR_ID", distr);
  else Flds.Add_Text_Fld("SL_LOC_ID", param("DEF_SL_LOC"));
}

void TT_DS_Sales_Order::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* shipment = dynamic_cast<O_Control*>(Sender);
  if (shipment == nullptr) return;
  const std::string id = Trim_Text(shipment->GetAsText());
  // An empty shipment is accepted, and SHIPMENT_DATE keeps what it shows.
  if (id.empty()) return;
  O_Flds keys, rec;
  keys.Add_Text_Fld("DS_SHIPMENT", id);
  if (Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &keys, &rec, "") != 0) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  const std::string ship_date = rec.Name_AsDate("DOC_DATE");
  if (O_Control* date = ctrl("SHIPMENT_DATE")) date->SetAsDate(ship_date);
  O_Control* doc_date = ctrl("DOC_DATE");
  // The answer to the date comparison becomes the result of the check. Without a DOC_DATE control
  // the shift date from Create stands in for the order date.
  OK = Confirm_Inv_Date_Vs_Shipment(doc_date != nullptr ? doc_date->GetAsDate() : F_Shift_Date, ship_date);
}

void TT_DS_Sales_Order::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* loc = dynamic_cast<O_Control*>(Sender);
  if (loc == nullptr) return;
  OK = Execute_Error(Valid_Foreign_Id(loc, kLogicTrue, nullptr));
}

void TT_DS_Sales_Order::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  // The framework's own foreign-key check is all.
  (void)Sender, (void)OK;
}

void TT_DS_Sales_Order::DOC_DATEInitData(O_PreControl* Sender) {
  // The date is the open shift's, or the working date when Create found no usable shift.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TT_DS_Sales_Order::LOC_IDInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  c->SetAsText(param("DEF_SL_LOC"));
  // The centre's name shown; an unknown centre is refused at the save.
  if (!param("DEF_SL_LOC").empty()) (void)Valid_Foreign_Id(c, kLogicFalse, nullptr);
}
void TT_DS_Sales_Order::STORE_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_ST"));
}

void TT_DS_Sales_Order::Hold_FlagPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The hold flag can be entered only on a stored order that is neither closed nor invoiced;
  // DOC_IDValidate sets that mark. A new order gives false.
  OK = RecExist() == kLogicTrue && F_Has_Transaction != kLogicTrue ? kLogicTrue : kLogicFalse;
}

void TT_DS_Sales_Order::DISTR_Name_DisplayPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The name can be typed only while no distributor is chosen.
  OK = ctrl_text("DISTR_ID").empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_Sales_Order::del_res_btnClick() {
  const std::string doc_id = ctrl_text("DOC_ID");
  // Only a stored order can have its reservation closed, so a new or empty number does nothing.
  if (doc_id.empty() || RecExist() != kLogicTrue) return;
  const int rc = Close_Order_Reservation(Getsession_id(), doc_id, ctrl_text("RSRV_ID"));
  if (rc != 0) {
    Execute_Error(rc);
    return;
  }
  // Shown again as stored: closed, without a reservation.
  if (O_Control* key = ctrl("DOC_ID")) {
    // Clearing first matters: DOC_IDValidate returns at once for a number that has not changed,
    // and the order would not be read again. doc_id was copied above because the clear empties the
    // control.
    Clear_Form();
    key->SetAsText(doc_id);
    key->DoValidate();
  }
}

// ---------------------------------------------------------------------------
// The grid

Decimal TT_DS_Sales_Order::Get_Item_Available_Qty(const std::string& item) {
  // The vdo:: is needed: inside the class the plain name finds this method, which hides the free
  // function.
  return vdo::Get_Item_Available_Qty(Getsession_id(), ctrl_text("STORE_ID"), ctrl_text("DISTR_ID"), item);
}

int TT_DS_Sales_Order::Check_Row_Available_Qty(int Row_No) {
  // While the form is being cleared a row is not checked against the stock; 0 means no error.
  if (f_grid == nullptr || Running_State(foClear) == kLogicTrue) return 0;
  const Sales_Order_Line line{Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)), Cell_Dec("QTY_REQ", Row_No),
                              Trim_Text(f_grid->Get_astext("ITEM_TYPE", Row_No))};
  return vdo::Check_Row_Available_Qty(Getsession_id(), ctrl_text("STORE_ID"), ctrl_text("DISTR_ID"), line);
}

// Adds the header's store and invoice type to the fields saved with the grid's lines.
void TT_DS_Sales_Order::Items_GridSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("STORE_ID", ctrl_text("STORE_ID"));
  Flds->Add_Text_Fld("SO_INV_TYPE", ctrl_text("SO_INV_TYPE"));
}

// ---------------------------------------------------------------------------

void Register_Sales_Order_Screens() {
  // The two date controls are registered only when their names are still free, so an earlier
  // registration is kept.
  if (!Control_Class_Exists("O_Date_Combo"))
    Register_Control_Class("O_Date_Combo", [](QWidget* parent) { return new O_Date_Combo(parent); });
  if (!Control_Class_Exists("O_Date_Range_Edit"))
    Register_Control_Class("O_Date_Range_Edit", [](QWidget* parent) { return new O_Date_Range_Edit(parent); });
  Register_Screen<TT_DS_Sales_Order>("TT_DS_Sales_Order", "t_ds_sales_order.json", embedded::distr_t_ds_sales_order_json);
  Register_Screen<TP_DS_Remove_orders>("TP_DS_Remove_orders", "p_ds_remove_orders.json",
                                       embedded::distr_p_ds_remove_orders_json);
}

}  // namespace vdo
