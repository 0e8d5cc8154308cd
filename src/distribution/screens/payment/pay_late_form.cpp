// The late bonus payment voucher (see pay_late_form.h).
#include "distribution/screens/payment/pay_late_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/network/row_stream.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo::embedded {
// Lets a user pay one distributor's outstanding months and keeps header, grid and stored voucher
// in step. Validating the distributor or the bonus type runs load_months, which reads the
// late-bonus table and hands it to the grid filler. On a save, Before_Save drops the months paying
// nothing and checks the codes, then Save numbers the voucher, takes a snapshot with
// Voucher_Of_Screen and gives it to the network library's writer. f_grid is the shared state of
// nearly all of this, while f_refusal carries the writer's explanation to Execute_Error. The grid
// must exist before events do anything useful, and f_from_what must be set before the months are
// loaded.
extern const std::string_view distr_t_ds_pay_for_distr_by_month_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// One key serves both the screen definition and the class registered for it, so the two
// registrations at the end must go on using the same text.
constexpr const char* kLate_Class = "TT_DS_PAY_FOR_DISTR_BY_MONTH";

// Reads a grid cell as an exact decimal. Blank or unreadable text counts as zero, so Before_Save
// treats such a month as one that pays nothing and removes it.
Decimal late_cell_dec(O_Grid& grid, const char* column, int row) {
  Decimal d;
  return Text2Dec(Trim_Text(grid.Get_astext(column, row)), d) == 0 ? d : Decimal();
}
// The same reading for a late-bonus table cell. Rows of the table count from 0, those of the grid
// from 1, so an index of one must not be used for the other.
Decimal table_dec(const O_Data_Table& table, const char* column, int row) {
  Decimal d;
  return Text2Dec(Trim_Text(table.Get_Cell_AsText(column, row)), d) == 0 ? d : Decimal();
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

void TT_DS_PAY_FOR_DISTR_BY_MONTH::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->SetTable_Info_Name("DS_PAY_FOR_DISTR_TBL");
  grid->SetRow_Key_Col_Id("PERIOD_DATE");
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // REMARKS and DS_OTP both name LNAME as a stored field, so they compete for one column of the
  // table; StartForm clears the field names of DS_OTP when codes are off. Columns with an empty
  // field name are filled from the late-bonus table for the screen's own use.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"PERIOD_DATE", IS_DATE_EDIT, "PERIOD_DATE", nullptr, "الشهر", "Month", true, shown, 100},
      {"PAID_AMOUNT", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "المبلغ المصروف", "Paid Amount", true, shown, 110},
      {"BONUS_BALANCE", IS_NUM_EDIT, "", nullptr, "صافي المكافأة", "Net Bonus", false, shown, 100},
      // First and second language: ANAME and LNAME (LNAME holds the payment
      // code instead while codes are on).
      {"REMARKS", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات", "Remarks", true, CONTROL_IS_EDITED, 150},
      {"MONTH_NET_BONUS", IS_NUM_EDIT, "MONTH_BONUS", nullptr, "مكافأة الشهر", "Month Bonus", true, hidden, 100},
      {"PREV_PAID", IS_NUM_EDIT, "PREV_PAID", nullptr, "مصروف سابقا", "Paid Before", true, hidden, 100},
      {"FROM_DATE", IS_DATE_EDIT, "", nullptr, "من", "From", false, hidden, 90},
      {"TO_DATE", IS_DATE_EDIT, "", nullptr, "إلى", "To", false, hidden, 90},
      {"PAID_SERVICE_CENTER", IS_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, hidden, 80},
      {"PAID_SERVICE_CENTER_NAME", IS_TEXT_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, shown, 140},
      {"PAID_DATE", IS_DATE_EDIT, "", nullptr, "تاريخ الصرف", "Paid Date", false, shown, 100},
      {"PAID_NOTES", IS_TEXT_EDIT, "", nullptr, "ملاحظات الصرف", "Paid Notes", false, shown, 160},
      {"HELD_AMOUNT", IS_NUM_EDIT, "", nullptr, "المبلغ الموقوف", "Held Amount", false, hidden, 100},
      {"DS_OTP", IS_EDIT, "LNAME", nullptr, "رقم الصرف", "Payment Code", true, CONTROL_IS_EDITED, 100},
  });
  // Each id here and below must match one in the list above, because the column found is used at
  // once without a test.
  for (const char* id : {"PAID_AMOUNT", "BONUS_BALANCE", "MONTH_NET_BONUS", "PREV_PAID", "HELD_AMOUNT"})
    grid->get_column_by_id(id)->SetDecimals(kAmount_Decimals);
  grid->get_column_by_id("PAID_AMOUNT")->SetSummed(kLogicTrue);
  grid->get_column_by_id("HELD_AMOUNT")->SetSummed(kLogicTrue);
  grid->get_column_by_id("DS_OTP")->SetDict_ID("DS_OTP");
  // The months come from the late-bonus table only.
  grid->SetAppend(kLogicFalse);
  // The column events are bound here by lambdas and not through Form_Handlers, which holds only
  // the events of the form and of the header controls.
  grid->get_column_by_id("REMARKS")->SetOn_PreValid(
      [this](O_Column* c, int r, T_Logic& ok) { REMARKS_PreValid(c, r, ok); });
  grid->get_column_by_id("DS_OTP")->SetOn_PreValid(
      [this](O_Column* c, int r, T_Logic& ok) { DS_OTP_PreValid(c, r, ok); });
  grid->get_column_by_id("DS_OTP")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_OTP_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 182, 876, 330);
  // Set last, when columns and events are complete. Until then the event methods that need the
  // grid find a null pointer and return early.
  f_grid = grid;
}

// Links event names to methods. A name is the control's or property's name followed by the event,
// such as "DISTR_ID" + "Validate"; it is plain text, so the compiler will not notice a misspelt
// one. The table is static, built on the first call and shared by every instance of the form.
const O_Form_Handlers& TT_DS_PAY_FOR_DISTR_BY_MONTH::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_PAY_FOR_DISTR_BY_MONTH;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("DS_PAY_FOR_DISTRValidate", &F::DS_PAY_FOR_DISTRValidate);
    t.Add("DS_PAY_FOR_DISTRSearch_Query_Filter_Event", &F::DS_PAY_FOR_DISTRSearch_Query_Filter_Event);
    t.Add("DS_PAY_FOR_DISTRValid_Filter_Event", &F::DS_PAY_FOR_DISTRValid_Filter_Event);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("BONUS_TYPEInitData", &F::BONUS_TYPEInitData);
    t.Add("BONUS_TYPEPreValidate", &F::BONUS_TYPEPreValidate);
    t.Add("BONUS_TYPEValidate", &F::BONUS_TYPEValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("ID_CARDValidate", &F::ID_CARDValidate);
    return t;
  }();
  return table;
}

// Adds the writer's details to an error message, but only when the number equals the status of the
// last refusal and that refusal has a text. With a refusal of status 20046 that names a voucher,
// error 20046 shows that name, while error 20083 goes to the base class as usual.
T_Logic TT_DS_PAY_FOR_DISTR_BY_MONTH::Execute_Error(int Error_No) {
  if (Error_No == 0 || Error_No != f_refusal.status || (f_refusal.amessage.empty() && f_refusal.lmessage.empty()))
    return O_DEForm::Execute_Error(Error_No);
  // A hidden form shows no box for a detailed refusal, yet still answers false, so a handler that
  // assigns the result to OK refuses all the same.
  if (in_hidden_state()) return kLogicFalse;
  return Show_Error_No_Extra(GetLanguage(), Error_No, "  " + f_refusal.amessage, "  " + f_refusal.lmessage);
}

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_PAY_FOR_DISTR_BY_MONTH::control_text(const char* name) {
  // A control that is absent, or is not an O_Control, reads as empty text, so callers cannot tell
  // it from a blank one.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
std::string TT_DS_PAY_FOR_DISTR_BY_MONTH::control_date(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
// Does nothing when the screen has no such control.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::set_control_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}
// The centre comes from the network library and not from the LOC_ID control, so editing that
// control cannot change the centre a voucher is written for.
std::string TT_DS_PAY_FOR_DISTR_BY_MONTH::def_sl_loc() const { return Pay_Voucher_Centre(); }
bool TT_DS_PAY_FOR_DISTR_BY_MONTH::use_otp() const { return Pay_Codes_Required(); }
bool TT_DS_PAY_FOR_DISTR_BY_MONTH::tax_returns() const { return DS_Globals().Tax_Return_Switch == kLogicTrue; }

// Grid row numbers, counted from 1, of the rows whose PERIOD_DATE is filled. Voucher_Of_Screen
// builds its months from this same list, so month i of the voucher is grid row month_rows()[i];
// Before_Save relies on that match.
std::vector<int> TT_DS_PAY_FOR_DISTR_BY_MONTH::month_rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_asdate("PERIOD_DATE", row)).empty()) rows.push_back(row);
  return rows;
}

// Takes a snapshot: later changes to the grid or header do not reach the voucher returned.
// Inactive months are included with their flag off, and leaving them out is left to whoever uses
// the voucher.
T_Late_Voucher TT_DS_PAY_FOR_DISTR_BY_MONTH::Voucher_Of_Screen() {
  T_Late_Voucher v;
  v.voucher = control_text("DS_PAY_FOR_DISTR");
  v.distr_id = control_text("DISTR_ID");
  v.doc_date = control_date("DOC_DATE");
  v.sl_loc_id = def_sl_loc();
  v.bonus_type = control_text("BONUS_TYPE");
  v.id_card = control_text("ID_CARD");
  v.ds_shipment = control_text("DS_SHIPMENT");
  v.pay_type = control_text("PAY_TYPE");
  v.mode = f_from_what;
  v.driven = f_driven;
  v.use_codes = use_otp();
  v.tax_returns = tax_returns();
  for (int row : month_rows()) {
    T_Late_Voucher_Month m;
    m.period_date = f_grid->Get_asdate("PERIOD_DATE", row);
    m.paid_amount = late_cell_dec(*f_grid, "PAID_AMOUNT", row);
    m.month_bonus = late_cell_dec(*f_grid, "MONTH_NET_BONUS", row);
    m.prev_paid = late_cell_dec(*f_grid, "PREV_PAID", row);
    m.active = f_grid->Get_Active_Row(row) == kLogicTrue;
    m.remarks = f_grid->Get_atext("REMARKS", row);
    m.lremarks = f_grid->Get_ltext("REMARKS", row);
    m.code = Trim_Text(f_grid->Get_astext("DS_OTP", row));
    v.months.push_back(std::move(m));
  }
  return v;
}

// ---------------------------------------------------------------------------
// The grid from the late-bonus table

void TT_DS_PAY_FOR_DISTR_BY_MONTH::fill_bonus_grid_from_data_table(const O_Data_Table& table) {
  if (f_grid == nullptr) return;
  // Cleared before the cash minimum is tested, so a table that is not allowed leaves an empty grid
  // and not the months of the previous distributor.
  f_grid->Delete_grid_data();
  // The first row's ALLOWED decides for the whole table.
  if (table.Rows_Count() > 0 && table.Get_Cell_AsLogic("ALLOWED", 0) != kLogicTrue) {
    // Under the late cash minimum: nothing to pay in cash; the box tells
    // the late total.
    Dec_Sum late;
    // Adds up only the rows not marked as this month's. With late months of 40 and 25 and a
    // current month of 60, the box tells 65.
    for (int row = 0; row < table.Rows_Count(); ++row)
      if (table.Get_Cell_AsLogic("BONUS_FOR_THIS_MONTH", row) != kLogicTrue) late.Add(table_dec(table, "PAID_AMOUNT", row));
    Show_Min_Late_Bonus_Message(GetLanguage(), late.Total());
    // With no month in the grid, distributor and bonus type stay open for change and Before_Save
    // refuses a save.
    return;
  }
  for (int t = 0; t < table.Rows_Count(); ++t) {
    const int row = f_grid->Add_Empty_Row();
    f_grid->Set_asdate("PERIOD_DATE", row, table.Get_Cell_AsDate("PERIOD_DATE", t));
    // Called by hand to fill FROM_DATE and TO_DATE; it reads the month back from the cell, so
    // PERIOD_DATE has to be set first.
    PERIOD_DATECellChange(nullptr, row);
    const auto set_dec = [&](const char* column, const char* from) {
      // Amounts enter the cells as numbers and are read back from the cells' text by late_cell_dec
      // when the voucher is built.
      f_grid->Set_asnum(column, row, Dec2Num(table_dec(table, from, t)));
    };
    set_dec("BONUS_BALANCE", "Bonus_Balance");
    // Both columns take the same source value: BONUS_BALANCE is the one the user sees, and the
    // hidden MONTH_NET_BONUS is the one Voucher_Of_Screen reads as the month's bonus.
    set_dec("MONTH_NET_BONUS", "Bonus_Balance");
    set_dec("PAID_AMOUNT", "PAID_AMOUNT");
    set_dec("HELD_AMOUNT", "HELD_AMOUNT");
    set_dec("PREV_PAID", "PREV_PAID");
    f_grid->Set_Active_Row(row, table.Get_Cell_AsLogic("ACTIVE", t));
    // The test for empty text is needed because std::stoi throws on it. Zero means the table asks
    // for no colour.
    const int colour = table.Get_Cell_AsText("ROW_COLOR", t).empty() ? 0 : std::stoi(table.Get_Cell_AsText("ROW_COLOR", t));
    if (colour > 0) f_grid->Set_row_Color(row, static_cast<T_Color>(colour));
    // Comes after the table's own colour so that the held colour wins when a month has both.
    if (table_dec(table, "HELD_AMOUNT", t) > Decimal{}) f_grid->Set_row_Color(row, kHeld_Row_Color);
    const std::string paid_date = table.Get_Cell_AsDate("PAID_DATE", t);
    if (!Trim_Text(paid_date).empty()) f_grid->Set_asdate("PAID_DATE", row, paid_date);
    f_grid->Set_astext("PAID_SERVICE_CENTER", row, table.Get_Cell_AsText("PAID_SERVICE_CENTER", t));
    f_grid->Set_atext("PAID_SERVICE_CENTER_NAME", row, table.Get_Cell_AsText("PAID_SERVICE_CENTER_ANAME", t));
    f_grid->Set_ltext("PAID_SERVICE_CENTER_NAME", row, table.Get_Cell_AsText("PAID_SERVICE_CENTER_LNAME", t));
    f_grid->Set_atext("REMARKS", row, table.Get_Cell_AsText("AREMARKS", t));
    f_grid->Set_ltext("REMARKS", row, table.Get_Cell_AsText("LREMARKS", t));
    f_grid->Set_atext("PAID_NOTES", row, table.Get_Cell_AsText("PAID_ANOTES", t));
    f_grid->Set_ltext("PAID_NOTES", row, table.Get_Cell_AsText("PAID_LNOTES", t));
  }
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

// Reloads everything that depends on the distributor. The grid is emptied first, so a blank
// distributor gives 0 and no months, and a failed read leaves no months of the former distributor
// behind.
int TT_DS_PAY_FOR_DISTR_BY_MONTH::load_months() {
  const std::string distr = control_text("DISTR_ID");
  if (f_grid != nullptr) f_grid->Delete_grid_data();
  if (distr.empty()) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", distr);
  O_Flds rec;
  // Whatever the reason the record could not be read, the user is told that the code is not in the
  // master table.
  if (Get_Table_Rec(Getsession_id(), "DS_DISTR_TBL", &keys, &rec, "") != 0) return kErr_Code_Not_In_Master;
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("DISTR_NAME_DISPLAY"))) {
    // The second-language name is used only when the screen runs in Latin and that name is not
    // blank; otherwise ANAME is shown.
    name->SetAsText(GetLanguage() == LATIN && !Trim_Text(rec.AsText("LNAME")).empty() ? rec.AsText("LNAME")
                                                                                     : rec.AsText("ANAME"));
  }
  set_control_text("DISTR_NOTES", rec.AsText("NOTES"));
  O_Data_Table table;
  // Type, date and mode are read at this moment, so a calling screen has to set them before it
  // validates the distributor.
  const int rc = Load_Late_Bonus_Table(Getsession_id(), distr, control_text("BONUS_TYPE"), control_date("DOC_DATE"),
                                       f_from_what, table);
  if (rc != 0) return rc;
  fill_bonus_grid_from_data_table(table);
  return 0;
}

// ---------------------------------------------------------------------------
// Start, header controls

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (f_grid == nullptr) return;
  // Sets the current and the start mode together so that they cannot disagree, and returns the
  // column for further settings.
  const auto mode = [this](const char* id, T_Control_Mode m) {
    O_Column* c = f_grid->get_column_by_id(id);
    c->SetCtrl_Mode(m);
    c->SetStart_Mode(m);
    return c;
  };
  // Without codes the column must be neither shown nor saved; clearing its field names leaves
  // LNAME to the second-language remarks.
  if (!use_otp()) {
    O_Column* otp = mode("DS_OTP", CONTROL_IS_HIDDEN);
    otp->SetSaved(kLogicFalse);
    otp->SetFld_Name_Arab("");
    otp->SetFld_Name_Latin("");
  }
  mode("PERIOD_DATE", CONTROL_IS_DISPLAYED);
  auto* pay_type = dynamic_cast<O_Control*>(Get_Control("PAY_TYPE"));
  if (pay_type != nullptr) {
    // PAY_TYPE is first switched off completely, then switched on again only for tax returns. The
    // saved flag and both field names change together, so that the control is either wholly stored
    // or not at all.
    pay_type->F_Saved2Disk = false;
    pay_type->SetFld_Name_Arab("");
    pay_type->SetFld_Name_Latin("");
    pay_type->Hide_Org_Ctrl();
    if (tax_returns()) {
      pay_type->F_Saved2Disk = true;
      pay_type->SetFld_Name_Arab("PAY_TYPE");
      pay_type->SetFld_Name_Latin("PAY_TYPE");
      pay_type->Enable_Org_Ctrl();
    }
  }
  f_grid->update();
}

// Acts only on a voucher that is already stored; a new number passes untouched. A voucher of
// another centre is refused.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::DS_PAY_FOR_DISTRValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  if (control_text("LOC_ID") != def_sl_loc()) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  // A voucher past the deletion rule still opens, only its delete button is switched off.
  // Before_Delete repeats the check.
  if (Check_Pay_Voucher_Delete_Date(control_date("DOC_DATE"), Today_Gregorian_Text()) != 0)
    Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DS_PAY_FOR_DISTRSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid: this centre's late vouchers.
  Flds.Add_Text_Fld("SL_LOC_ID", def_sl_loc());
  Flds.Add_Text_Fld("DETAILED", "L");
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DS_PAY_FOR_DISTRValid_Filter_Event(O_PreControl* Sender) {
  // No condition text: the centre is checked on the loaded voucher.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(def_sl_loc());
}

// Starts a voucher with the type last accepted on this form, "1" until another has been chosen.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::BONUS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_current_type);
}

// The type is locked while the grid holds months, because they were loaded for that type and would
// no longer belong to a new one.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = month_rows().empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string type = control_text("BONUS_TYPE");
  if (Check_Pay_Bonus_Type(type) != 0) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // Remembered only after the type has passed its check, but before the months are loaded, so it
  // is kept even when the load fails.
  f_current_type = type;
  if (const int rc = load_months(); rc != 0) OK = Execute_Error(rc);
}

// Locked like the bonus type: the months in the grid belong to the distributor they were loaded
// for.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = month_rows().empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue) return;
  if (const int rc = load_months(); rc != 0) OK = Execute_Error(rc);
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::ID_CARDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  (void)OK;
}

// ---------------------------------------------------------------------------
// Grid columns

void TT_DS_PAY_FOR_DISTR_BY_MONTH::PERIOD_DATECellChange(O_Column* Col, int Row_No) {
  (void)Col;
  if (f_grid == nullptr) return;
  const std::string month = f_grid->Get_asdate("PERIOD_DATE", Row_No);
  // For an invalid month the two dates stay as they were.
  if (Check_Pay_Date(month) != 0) return;
  f_grid->Set_asdate("FROM_DATE", Row_No, Month_First_Date(month));
  f_grid->Set_asdate("TO_DATE", Row_No, Month_Last_Date(month));
}

// Only active rows can be edited, so the remarks of a month paid earlier stay as loaded. The
// payment code column follows the same rule.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::REMARKS_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  OK = f_grid != nullptr ? f_grid->Get_Active_Row(Row_No) : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DS_OTP_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  REMARKS_PreValid(Col, Row_No, OK);
}

// Checks a typed code against the distributor and the row's month. Nothing is checked while codes
// are off, for an inactive row or for an amount of zero, since such a row needs no code.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::DS_OTP_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  if (!use_otp() || f_grid == nullptr) return;
  if (f_grid->Get_Active_Row(Row_No) != kLogicTrue || late_cell_dec(*f_grid, "PAID_AMOUNT", Row_No) == Decimal{})
    return;
  const int rc = Check_Bonus_Pay_Code(Getsession_id(), control_text("DISTR_ID"),
                                      Trim_Text(f_grid->Get_astext("DS_OTP", Row_No)),
                                      f_grid->Get_asdate("PERIOD_DATE", Row_No));
  if (rc != 0) {
    f_grid->Set_row_Color(Row_No, kBad_Code_Color);
    OK = Execute_Error(rc);
    return;
  }
  // Takes away the red left by an earlier wrong code.
  f_grid->Set_row_Color(Row_No, kNoRowColor);
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  (void)Row_No;
  (void)OK;
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::DISTR_GridSaved_Flds_Event(O_Flds& Flds) {
  // The rows are made by the late voucher routine (Late_Voucher_Rows); the
  // fields it adds to every row are these.
  T_Late_Voucher v = Voucher_Of_Screen();
  // The months are replaced by a single blank one, so that a row is made and rows.front() can be
  // read even when the grid is empty. Only the fields common to all rows are copied below, so the
  // blank month's own values do not matter.
  v.months.assign(1, T_Late_Voucher_Month{});
  const auto rows = Late_Voucher_Rows(v);
  for (const char* name : {"SL_LOC_ID", "ID_CARD", "DISTR_ID", "DOC_DATE", "BONUS_TYPE", "DS_SHIPMENT", "PAY_TYPE",
                           "SENT", "DETAILED", "REC_OWNER"})
    if (const O_Fld* f = rows.front()->Fld_Is_Exist(name)) Flds.Add_Text_Fld(name, f->AsText());
}

// ---------------------------------------------------------------------------
// Saving

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // Reset at the start of each save: an old refusal would add its details to a new error of the
  // same number, and a calling screen could take the previous voucher and total for the result of
  // a save that failed.
  f_refusal = T_Pay_Refusal();
  f_saved_voucher.clear();
  f_saved_total = Decimal{};
  if (f_grid == nullptr) return;
  // The months paying nothing leave, from the last one up.
  for (int row = f_grid->Row_Count(); row >= 1; --row)
    if (late_cell_dec(*f_grid, "PAID_AMOUNT", row) == Decimal{}) f_grid->Force_Delete_Row(row);
  f_grid->Remove_Empty_Rows();
  f_grid->update();
  if (month_rows().empty()) {
    OK = kLogicFalse;
    return;
  }
  int bad = -1;
  // Taken after the empty months are gone, so the row numbers are current. `bad` is a position in
  // the voucher's months, not a grid row: with months in rows 1, 2 and 3, a bad of 1 colours row
  // 2. It stays -1 when no particular month is at fault.
  const std::vector<int> rows = month_rows();
  if (const int rc = Check_Late_Voucher_Codes(Getsession_id(), Voucher_Of_Screen(), bad); rc != 0) {
    if (bad >= 0 && bad < static_cast<int>(rows.size())) f_grid->Set_row_Color(rows[bad], kBad_Code_Color);
    // The refusal is passed on through the session's error number; OK is left as it came.
    Set_Session_Error_No(Getsession_id(), rc);
  }
}

// Numbers the voucher, sets the centre, then writes. The order matters because Voucher_Of_Screen
// reads the number from the control, so a number assigned after the snapshot would be missing from
// the rows.
void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1Save(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  int rc = 0;
  auto* key = dynamic_cast<O_Control*>(Get_Control("DS_PAY_FOR_DISTR"));
  // Only a blank key gets a number; a loaded voucher keeps its own and is saved again under it.
  if (key != nullptr && key->Empty_Data() == kLogicTrue) rc = Fill_Auto_Number_Controls();
  set_control_text("LOC_ID", def_sl_loc());
  T_Late_Voucher voucher = Voucher_Of_Screen();
  if (rc == 0) {
    const T_Language language = GetLanguage();
    // The language is copied into the callback, which may run only after the commit, when this
    // method has long returned; it therefore uses neither the form nor any local variable.
    rc = Write_Late_Voucher(session, voucher, &f_refusal, [language](const T_Late_Voucher&) {
      Show_Message(language, Utf8_To_Cp1256("خطأ في حفظ المستند -- يجب حذف المستند وإعادة إدخاله"),
                   "Error in saving doc");
    });
  }
  // Reached by a failed numbering as well as by a refused write. The saved voucher and total keep
  // the empty values set by Before_Save.
  if (rc != 0) {
    SetOp_error(rc);
    Set_Session_Error_No(session, rc);
    return;
  }
  f_saved_voucher = voucher.voucher;
  f_saved_total = Late_Voucher_Total(voucher);
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1After_Save(T_Logic& OK) {
  // The block is appended by the voucher routine once the save commits.
  (void)OK;
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1After_Commit(QObject* Sender) {
  // The stored rows are checked by the voucher routine after the commit.
  (void)Sender;
}

// ---------------------------------------------------------------------------
// Deleting

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // The date of today is read afresh, so a voucher left open past midnight is judged by the new
  // day even if its delete button was still enabled.
  if (const int rc = Check_Pay_Voucher_Delete_Date(control_date("DOC_DATE"), Today_Gregorian_Text()); rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
  }
}

void TT_DS_PAY_FOR_DISTR_BY_MONTH::O_DEFrmProp1Delete(QObject* Sender) {
  (void)Sender;
  // A failure is reported both to the form and to the session, as in Save.
  if (const int rc = Delete_Grids_Data(); rc != 0) {
    SetOp_error(rc);
    Set_Session_Error_No(Getsession_id(), rc);
  }
}

// Has to run before the screen is first opened by its class name.
void Register_Pay_Late_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kLate_Class, "t_ds_pay_for_distr_by_month.json",
                             embedded::distr_t_ds_pay_for_distr_by_month_json);
  Register_Screen_Class<TT_DS_PAY_FOR_DISTR_BY_MONTH>(kLate_Class);
}

}  // namespace vdo
