// The monthly bonus payment voucher (see pay_voucher_form.h).
#include "distribution/screens/payment/pay_voucher_form.h"

#include <memory>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/record_reads.h"
#include "data/session_trans.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/row_stream.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/files.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo::embedded {
// Takes the payment of one month's bonuses to a list of distributors and stores it as a voucher.
// Typing a distributor reads its amounts for the header's month and type into the row, and the
// cell handlers then limit what may be changed. A save passes through Before_Save, which resets
// the state and checks the rows, Save, which calls the writer, After_Save, which prepares the log,
// and After_Commit, which writes it and checks the stored voucher. Failures travel as status
// numbers, with details kept in f_refusal for Execute_Error.
extern const std::string_view distr_t_ds_pay_for_distr_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_PAY_FOR_DISTR";

// One callback for the whole program, empty until Set_After_Commit_Seam fills it. As a local
// static it is created on first use and does not depend on the start order of other globals.
std::function<void()>& after_commit_seam() {
  static std::function<void()> seam;
  return seam;
}

// The message's extra text: the writer's text without the message's own
// words at its start.
std::string extra_text(const std::string& message, const std::string& own) {
  // Example: with the own text "Bonus is paid", the message "Bonus is paid - distributor 12" gives
  // " - distributor 12", so the words are not shown twice. A message with another beginning is
  // kept whole after two spaces, and an empty one stays empty.
  const std::string own_text = Trim_Text(own);
  if (!own_text.empty() && message.compare(0, own_text.size(), own_text) == 0) return message.substr(own_text.size());
  return message.empty() ? message : "  " + message;
}

// An unreadable cell counts as zero. The value is not rounded here, so comparisons use what the
// cell's text holds.
Decimal cell_dec(O_Grid& grid, const char* column, int row) {
  Decimal d;
  if (Text2Dec(Trim_Text(grid.Get_astext(column, row)), d) != 0) return Decimal();
  return d;
}
void set_cell_dec(O_Grid& grid, const char* column, int row, Decimal value) {
  grid.Set_asnum(column, row, Dec2Num(value));
}
// Sets the Arabic and the Latin text together, so neither language keeps the text of an earlier
// distributor.
void set_cell_texts(O_Grid& grid, const char* column, int row, const std::string& atext, const std::string& ltext) {
  grid.Set_atext(column, row, atext);
  grid.Set_ltext(column, row, ltext);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

void TT_DS_PAY_FOR_DISTR::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->SetTable_Info_Name("DS_PAY_FOR_DISTR_TBL");
  // The distributor identifies a row, which fits the rule below that each distributor appears once
  // in a voucher.
  grid->SetRow_Key_Col_Id("DISTR_ID");
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // Some cells are stored under general field names: REMARKS goes to ANAME and DS_OTP to LNAME.
  // TAX_RET_AMOUNT has no field here; O_DEFrmProp1StartForm gives it one when tax returns are on.
  // Columns without a field, such as the balance and the address, only inform the user.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", true, CONTROL_IS_EDITED, 100},
      {"PAID_AMOUNT", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "المبلغ المصروف", "Paid Amount", true, CONTROL_IS_EDITED, 110},
      {"DISTR_NAME", IS_TEXT_EDIT, "", nullptr, "إسم الموزع", "Distr Name", false, shown, 200},
      {"REMARKS", IS_TEXT_EDIT, "ANAME", nullptr, "ملاحظات", "Remarks", true, CONTROL_IS_EDITED, 150},
      {"BONUS_BALANCE", IS_NUM_EDIT, "", nullptr, "الرصيد", "Balance", false, shown, 100},
      {"ID_CARD", IS_TEXT_EDIT, "ID_CARD", nullptr, "رقم البطاقة", "ID Card", true, CONTROL_IS_EDITED, 120},
      {"MONTH_NET_BONUS", IS_NUM_EDIT, "MONTH_BONUS", nullptr, "مكافأة الشهر", "Month Bonus", true, hidden, 100},
      {"PAID_MONTH_NET_BONUS", IS_NUM_EDIT, "PREV_PAID", nullptr, "مصروف سابقا", "Paid Before", true, shown, 100},
      {"PAID_SERVICE_CENTER", IS_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, hidden, 80},
      {"PAID_SERVICE_CENTER_NAME", IS_TEXT_EDIT, "", nullptr, "مركز الصرف", "Paid Center", false, shown, 150},
      {"PAID_DATE", IS_DATE_EDIT, "", nullptr, "تاريخ الصرف", "Paid Date", false, shown, 100},
      {"PAID_NOTES", IS_TEXT_EDIT, "", nullptr, "ملاحظات الصرف", "Paid Notes", false, shown, 150},
      {"DISTR_NOTES", IS_TEXT_EDIT, "", nullptr, "ملاحظات الموزع", "Distr Notes", false, shown, 150},
      {"DISTR_ADDRESS", IS_TEXT_EDIT, "", nullptr, "العنوان", "Address", false, shown, 150},
      {"TELEPHONE", IS_TEXT_EDIT, "", nullptr, "التليفون", "Telephone", false, shown, 100},
      {"E_MAIL", IS_TEXT_EDIT, "", nullptr, "البريد", "E-Mail", false, shown, 120},
      {"DISTR_IDENT", IS_TEXT_EDIT, "", nullptr, "الرقم القومي", "Ident.", false, shown, 120},
      {"DISTR_TAX_STATUS", IS_TEXT_EDIT, "", nullptr, "الحالة الضريبية", "Tax Status", false, hidden, 80},
      {"TAX_IDENT", IS_TEXT_EDIT, "", nullptr, "الرقم الضريبي", "Tax Ident.", false, hidden, 80},
      {"UNIQUE_IDENT", IS_TEXT_EDIT, "", nullptr, "الرقم الموحد", "Unique Ident.", false, hidden, 80},
      {"TAX_RET_AMOUNT", IS_NUM_EDIT, "", nullptr, "الضريبة المردودة", "Tax Return", false, hidden, 100},
      {"TOTAL_AMOUNT", IS_NUM_EDIT, "", nullptr, "الإجمالي", "Total", false, hidden, 100},
      {"DS_OTP", IS_EDIT, "LNAME", nullptr, "رقم الصرف", "Payment Code", true, CONTROL_IS_EDITED, 100},
  });
  for (const char* id : {"PAID_AMOUNT", "BONUS_BALANCE", "MONTH_NET_BONUS", "PAID_MONTH_NET_BONUS", "TAX_RET_AMOUNT",
                         "TOTAL_AMOUNT"})
    grid->get_column_by_id(id)->SetDecimals(kAmount_Decimals);
  grid->get_column_by_id("PAID_AMOUNT")->SetSummed(kLogicTrue);
  O_Column* distr = grid->get_column_by_id("DISTR_ID");
  distr->SetDict_ID("DS_DISTR");
  // A second row for the same distributor would pay the same month's balance twice, as each row
  // reads its amounts on its own.
  distr->SetNo_Duplication(kLogicTrue);
  distr->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DISTR_ID_Valid(c, r, ok); });
  grid->get_column_by_id("DS_OTP")->SetDict_ID("DS_OTP");
  // Takes the column's setter as a member pointer, so one helper serves both the PreValid and the
  // Valid events. The handler is moved into the call, as it is not needed here afterwards.
  const auto bind = [grid](const char* id, void (O_Column::*setter)(T_Valid_Cell_Event), T_Valid_Cell_Event handler) {
    (grid->get_column_by_id(id)->*setter)(std::move(handler));
  };
  bind("PAID_AMOUNT", &O_Column::SetOn_PreValid, [this](O_Column* c, int r, T_Logic& ok) { PAID_AMOUNT_PreValid(c, r, ok); });
  bind("PAID_AMOUNT", &O_Column::SetOn_Valid, [this](O_Column* c, int r, T_Logic& ok) { PAID_AMOUNT_Valid(c, r, ok); });
  bind("REMARKS", &O_Column::SetOn_PreValid, [this](O_Column* c, int r, T_Logic& ok) { REMARKS_PreValid(c, r, ok); });
  bind("ID_CARD", &O_Column::SetOn_PreValid, [this](O_Column* c, int r, T_Logic& ok) { ID_CARD_PreValid(c, r, ok); });
  bind("DS_OTP", &O_Column::SetOn_Valid, [this](O_Column* c, int r, T_Logic& ok) { DS_OTP_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 150, 876, 360);
  f_grid = grid;
  // Starts at today's month; Month_DateValidate replaces it with each month it accepts.
  f_current_month = Main_Data().Today_Date;
}

const O_Form_Handlers& TT_DS_PAY_FOR_DISTR::Form_Handlers() const {
  // The table is filled on the first call and reused. Its keys are plain text, so a handler
  // missing here is not reported by the compiler.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_PAY_FOR_DISTR;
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
    t.Add("Month_DateInitData", &F::Month_DateInitData);
    t.Add("Month_DatePreValidate", &F::Month_DatePreValidate);
    t.Add("Month_DateValidate", &F::Month_DateValidate);
    t.Add("Month_DateChangeValue", &F::Month_DateChangeValue);
    t.Add("Month_DateChangeBuffer", &F::Month_DateChangeBuffer);
    t.Add("FROM_DATEInitData", &F::FROM_DATEInitData);
    t.Add("TO_DATEInitData", &F::TO_DATEInitData);
    t.Add("BONUS_TYPEInitData", &F::BONUS_TYPEInitData);
    t.Add("BONUS_TYPEPreValidate", &F::BONUS_TYPEPreValidate);
    t.Add("BONUS_TYPEValidate", &F::BONUS_TYPEValidate);
    t.Add("PAY_TYPEInitData", &F::PAY_TYPEInitData);
    return t;
  }();
  return table;
}

// Adds the details of the last refusal to the standard message. This happens only if the number is
// the one stored in f_refusal and a text is present; any other number takes the base class's path,
// so old details do not appear under a different error.
T_Logic TT_DS_PAY_FOR_DISTR::Execute_Error(int Error_No) {
  if (Error_No == 0 || Error_No != f_refusal.status || (f_refusal.amessage.empty() && f_refusal.lmessage.empty()))
    return O_DEForm::Execute_Error(Error_No);
  // A form in its hidden state shows no box, but still returns the refusal.
  if (in_hidden_state()) return kLogicFalse;
  return Show_Error_No_Extra(GetLanguage(), Error_No, extra_text(f_refusal.amessage, Get_Message_No_AText(Error_No)),
                             extra_text(f_refusal.lmessage, Get_Message_No_LText(Error_No)));
}

void TT_DS_PAY_FOR_DISTR::Set_After_Commit_Seam(std::function<void()> seam) { after_commit_seam() = std::move(seam); }

// ---------------------------------------------------------------------------
// Small helpers

std::string TT_DS_PAY_FOR_DISTR::control_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
std::string TT_DS_PAY_FOR_DISTR::control_date(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
std::string TT_DS_PAY_FOR_DISTR::def_sl_loc() const { return Pay_Voucher_Centre(); }
bool TT_DS_PAY_FOR_DISTR::use_otp() const { return Pay_Codes_Required(); }
bool TT_DS_PAY_FOR_DISTR::tax_returns() const { return DS_Globals().Tax_Return_Switch == kLogicTrue; }

// A row is filled once it has a distributor, even if its amount is zero. An empty result unlocks
// the month and the bonus type and makes Before_Save refuse the voucher.
std::vector<int> TT_DS_PAY_FOR_DISTR::filled_rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_astext("DISTR_ID", row)).empty()) rows.push_back(row);
  return rows;
}

// FROM_DATE and TO_DATE always follow MONTH_DATE. They matter beyond display: the bonus lookup,
// the payment code check and the stored PERIOD_DATE read them.
void TT_DS_PAY_FOR_DISTR::show_month_range() {
  const std::string month = control_date("MONTH_DATE");
  // For an invalid month both dates get the zero date, so the range of the previous month does not
  // stay behind.
  const bool valid = Check_Pay_Date(month) == 0;
  for (const auto& [name, date] : {std::pair<const char*, std::string>{"FROM_DATE", valid ? Month_First_Date(month) : ""},
                                   {"TO_DATE", valid ? Month_Last_Date(month) : ""}})
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsDate(date.empty() ? "0000-00-00" : date);
}

// Reads back the amounts that DISTR_ID_Valid stored in the row, so the later checks need no new
// query. The other fields of the result keep their defaults; false means that there is no grid.
bool TT_DS_PAY_FOR_DISTR::row_amounts(int row, T_Pay_Voucher_Row& out) {
  if (f_grid == nullptr) return false;
  out = T_Pay_Voucher_Row();
  out.month_net_bonus = cell_dec(*f_grid, "MONTH_NET_BONUS", row);
  out.paid_before = cell_dec(*f_grid, "PAID_MONTH_NET_BONUS", row);
  out.tax_ret = cell_dec(*f_grid, "TAX_RET_AMOUNT", row);
  out.balance = cell_dec(*f_grid, "BONUS_BALANCE", row);
  return true;
}

// Also resets the colour, since a yellow or bad-code mark would otherwise stay on the emptied row.
void TT_DS_PAY_FOR_DISTR::clear_row(int row) {
  if (f_grid == nullptr) return;
  f_grid->Clear_Row_From_Col(0, row);
  f_grid->Set_row_Color(row, kNoRowColor);
}

// The file name is added directly to the session's path, so each session writes its own log files.
int TT_DS_PAY_FOR_DISTR::append_file(const char* file, const TStringList& lines) {
  return Append_Lines_To_File(Get_Session_Path(Getsession_id()) + file, lines);
}

// ---------------------------------------------------------------------------
// Start, header controls

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (f_grid == nullptr) return;
  // Both the current and the start mode are set, so the column keeps its state when the form is
  // started afresh. The column is returned for further settings.
  const auto mode = [this](const char* id, T_Control_Mode m) {
    O_Column* c = f_grid->get_column_by_id(id);
    c->SetCtrl_Mode(m);
    c->SetStart_Mode(m);
    return c;
  };
  // Without payment codes the column is hidden and also loses its field, so that nothing is
  // written to LNAME from it.
  if (!use_otp()) {
    O_Column* otp = mode("DS_OTP", CONTROL_IS_HIDDEN);
    otp->SetSaved(kLogicFalse);
    otp->SetFld_Name_Arab("");
    otp->SetFld_Name_Latin("");
  }
  // The tax parts are switched off first and on again below if tax returns are in use. Each start
  // thus gives the same state, whatever the previous one left.
  O_Column* tax = mode("TAX_RET_AMOUNT", CONTROL_IS_HIDDEN);
  tax->SetSaved(kLogicFalse);
  mode("TOTAL_AMOUNT", CONTROL_IS_HIDDEN);
  auto* pay_type = dynamic_cast<O_Control*>(Get_Control("PAY_TYPE"));
  // PAY_TYPE may be missing from the screen, so it is tested both here and below.
  if (pay_type != nullptr) {
    pay_type->F_Saved2Disk = false;
    pay_type->SetFld_Name_Arab("");
    pay_type->SetFld_Name_Latin("");
    pay_type->Hide_Org_Ctrl();
  }
  if (tax_returns()) {
    // The hidden column had no field name until now; saving it needs both the flag and the names.
    tax->SetSaved(kLogicTrue);
    tax->SetFld_Name_Arab("TAX_RET_AMOUNT");
    tax->SetFld_Name_Latin("TAX_RET_AMOUNT");
    mode("TAX_RET_AMOUNT", CONTROL_IS_DISPLAYED);
    mode("TOTAL_AMOUNT", CONTROL_IS_DISPLAYED);
    if (pay_type != nullptr) {
      pay_type->F_Saved2Disk = true;
      pay_type->SetFld_Name_Arab("PAY_TYPE");
      pay_type->SetFld_Name_Latin("PAY_TYPE");
      pay_type->Enable_Org_Ctrl();
    }
  }
  f_grid->update();
}

void TT_DS_PAY_FOR_DISTR::DS_PAY_FOR_DISTRValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // These checks are for a stored voucher only; a new number passes.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // A voucher of another centre, or a late voucher, is not this screen's.
  if (control_text("LOC_ID") != def_sl_loc()) {
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  // The kind is kept on the rows, not in the header, so a single row marked "L" makes the whole
  // voucher a late one.
  bool late = false;
  Pay_Each_Row(Getsession_id(),
               {"select A.DETAILED from &DS_PAY_FOR_DISTR_TBL A", "where A.DS_PAY_FOR_DISTR = :DS_PAY_FOR_DISTR"},
               {{"DS_PAY_FOR_DISTR", control_text("DS_PAY_FOR_DISTR")}},
               [&](const O_Stream_Row& q) { late = late || Trim_Text(q.Stored_Text("DETAILED")) == "L"; });
  // Reported as a code that does not exist, because for this screen a late voucher is not a valid
  // choice.
  if (late) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  // The voucher can still be opened, only the delete button is disabled. O_DEFrmProp1Before_Delete
  // repeats the check when a deletion is really started.
  if (Check_Pay_Voucher_Delete_Date(control_date("DOC_DATE"), Today_Gregorian_Text()) != 0)
    Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
}

void TT_DS_PAY_FOR_DISTR::DS_PAY_FOR_DISTRSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid: this centre's monthly vouchers.
  Flds.Add_Text_Fld("SL_LOC_ID", def_sl_loc());
  // The value "N" is the same one that DISTR_GridSaved_Flds_Event writes, so the search finds the
  // vouchers saved by this screen.
  Flds.Add_Text_Fld("DETAILED", "N");
}

void TT_DS_PAY_FOR_DISTR::DS_PAY_FOR_DISTRValid_Filter_Event(O_PreControl* Sender) {
  // No condition text: the centre and the kind are checked on the loaded
  // voucher (`DS_PAY_FOR_DISTRValidate`), with bound values.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

void TT_DS_PAY_FOR_DISTR::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(def_sl_loc());
}

void TT_DS_PAY_FOR_DISTR::Month_DateInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_current_month);
}

// The month is locked while distributors are listed: their amounts were read for it and would be
// stored under another month.
void TT_DS_PAY_FOR_DISTR::Month_DatePreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = filled_rows().empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR::Month_DateValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string month = control_date("MONTH_DATE");
  if (Check_Pay_Date(month) != 0) {
    OK = Execute_Error(kErr_Invalid_Date);
    return;
  }
  // Remembered only when valid, since FROM_DATEInitData and TO_DATEInitData derive their dates
  // from it without a check.
  f_current_month = month;
  show_month_range();
}

// The range is refreshed on each change, not just on validation, so it also goes to the zero date
// while the month is incomplete.
void TT_DS_PAY_FOR_DISTR::Month_DateChangeValue(O_PreControl* Sender) {
  (void)Sender;
  show_month_range();
}

void TT_DS_PAY_FOR_DISTR::Month_DateChangeBuffer(O_PreControl* Sender) {
  (void)Sender;
  show_month_range();
}

void TT_DS_PAY_FOR_DISTR::FROM_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(Month_First_Date(f_current_month));
}

void TT_DS_PAY_FOR_DISTR::TO_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(Month_Last_Date(f_current_month));
}

void TT_DS_PAY_FOR_DISTR::BONUS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_current_type);
}

// Locked for the same reason as the month: the listed amounts belong to the current bonus type.
void TT_DS_PAY_FOR_DISTR::BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = filled_rows().empty() ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR::BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string type = control_text("BONUS_TYPE");
  if (Check_Pay_Bonus_Type(type) != 0) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // Offered again for the next voucher by BONUS_TYPEInitData; a refused type does not get this
  // far.
  f_current_type = type;
}

void TT_DS_PAY_FOR_DISTR::PAY_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("CASH");
}

// ---------------------------------------------------------------------------
// The grid

void TT_DS_PAY_FOR_DISTR::DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Looks the distributor up and fills the whole row from one read. A held bonus or a failed read
  // stops before any amount is written; a cash amount below the minimum is found after filling, so
  // the row is cleared again.
  if (f_grid == nullptr) return;
  const std::string distr = Trim_Text(f_grid->Get_astext("DISTR_ID", Row_No));
  // The distributors of a stored voucher cannot be changed here.
  if (RecExist() == kLogicTrue) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // Removing the distributor is allowed and empties the row, so no amounts remain without an
  // owner.
  if (distr.empty()) {
    clear_row(Row_No);
    return;
  }
  const std::string session = Getsession_id();
  bool merchant = false;
  // Read before the bonus, because the merchant mark is an input of that lookup. It stays false
  // when tax returns are off or the extra data cannot be read.
  if (tax_returns()) {
    O_Flds extra;
    if (Get_Distr_Extra_Flds(session, distr, &extra) == 0) {
      const std::string status = Trim_Text(extra.AsText("TAX_STATUS"));
      merchant = status == "MERCHANT";
      f_grid->Set_astext("DISTR_TAX_STATUS", Row_No, status);
      f_grid->Set_astext("TAX_IDENT", Row_No, extra.AsText("TAX_IDENT"));
      f_grid->Set_astext("UNIQUE_IDENT", Row_No, extra.AsText("UNIQUE_IDENT"));
    }
  }
  T_Pay_Voucher_Row row;
  const int rc = Read_Pay_Voucher_Row(Current_Pay_Rules(), session, distr, control_text("BONUS_TYPE"),
                                      control_date("FROM_DATE"), control_date("TO_DATE"), control_date("DOC_DATE"),
                                      merchant, row);
  // A held bonus is handled apart from other errors so that the reason for the hold can be shown
  // after the message.
  if (rc == kDS_Bonus_Is_Held) {
    OK = Show_Error_No_Extra(GetLanguage(), rc, "  " + row.hold_reason, "  " + row.hold_reason);
    return;
  }
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The distributor may have been replaced in a row marked yellow earlier, so the mark is removed
  // before the new result is known.
  f_grid->Set_row_Color(Row_No, kNoRowColor);
  set_cell_texts(*f_grid, "DISTR_NAME", Row_No, row.distr_aname, row.distr_lname);
  set_cell_dec(*f_grid, "MONTH_NET_BONUS", Row_No, row.month_net_bonus);
  set_cell_dec(*f_grid, "TAX_RET_AMOUNT", Row_No, row.tax_ret);
  set_cell_dec(*f_grid, "PAID_MONTH_NET_BONUS", Row_No, row.paid_before);
  set_cell_dec(*f_grid, "BONUS_BALANCE", Row_No, row.balance);
  // The whole balance is proposed as the payment; PAID_AMOUNT_Valid puts this same balance back if
  // the user enters a refused amount.
  set_cell_dec(*f_grid, "PAID_AMOUNT", Row_No, row.balance);
  // The total is the balance plus the tax return: a balance of 300 and a tax return of 30 show
  // 330, while the amount to pay stays 300.
  Decimal total;
  if (Dec_Add(row.balance, row.tax_ret, total) == 0) set_cell_dec(*f_grid, "TOTAL_AMOUNT", Row_No, total);
  // Details of an earlier payment are shown only if there was one. O_DEFrmProp1Before_Save later
  // takes the date and the centre from these cells for its message.
  if (!row.paid_date.empty()) {
    f_grid->Set_asdate("PAID_DATE", Row_No, row.paid_date);
    f_grid->Set_astext("PAID_SERVICE_CENTER", Row_No, row.paid_centre);
    set_cell_texts(*f_grid, "PAID_NOTES", Row_No, row.paid_aname, row.paid_lname);
    f_grid->Set_astext("ID_CARD", Row_No, row.id_card);
    O_Flds keys;
    keys.Add_Text_Fld("SL_LOC_ID", row.paid_centre);
    O_Flds centre;
    // The centre's name is only for display, so a centre that cannot be read leaves the name out
    // and raises no error.
    if (!row.paid_centre.empty() && Get_Table_Rec(session, "SA_SALES_LOCATIONS_TBL", &keys, &centre, "") == 0)
      set_cell_texts(*f_grid, "PAID_SERVICE_CENTER_NAME", Row_No, centre.AsText("ANAME"), centre.AsText("LNAME"));
  }
  // The message is shown while the amount is still at hand; then the row is emptied and the cell
  // refused, so the distributor cannot be saved with this voucher.
  if (row.below_cash_minimum) {
    Show_Min_Month_Bonus_Message(GetLanguage(), row.cash_amount);
    clear_row(Row_No);
    OK = kLogicFalse;
    return;
  }
  if (row.paid_in_full) {
    // A warning: the row stays, yellow, and its save is refused.
    f_grid->Set_row_Color(Row_No, kPaid_Row_Color);
    Execute_Error(kDS_Bonus_Paid_Before);
  }
}

// Decides from the row's stored amounts whether the cell may be entered at all, so a row without a
// grid or without an editable amount is skipped.
void TT_DS_PAY_FOR_DISTR::PAID_AMOUNT_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  T_Pay_Voucher_Row row;
  OK = row_amounts(Row_No, row) && Pay_Amount_Editable(row) ? kLogicTrue : kLogicFalse;
}

void TT_DS_PAY_FOR_DISTR::PAID_AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  T_Pay_Voucher_Row row;
  // Only the stored balance and its related figures are used here; the typed amount is read
  // separately below.
  if (!row_amounts(Row_No, row)) return;
  Decimal amount;
  // Unreadable text must be refused and not taken as zero, so this line does not use cell_dec,
  // which would hide the difference.
  int rc = Text2Dec(Trim_Text(f_grid->Get_astext("PAID_AMOUNT", Row_No)), amount) == 0 ? 0 : kErr_Invalid_Data;
  if (rc == 0) rc = Check_Pay_Voucher_Amount(row, amount);
  if (rc == 0) return;
  // The message comes first and the cell is corrected after it; OK is then false, so the user
  // stays on the amount.
  Execute_Error(rc);
  // A payment closes the month: the whole balance is put back.
  set_cell_dec(*f_grid, "PAID_AMOUNT", Row_No, row.balance);
  OK = kLogicFalse;
}

// Remarks belong to a payment, so they can be entered only once the row pays more than zero.
void TT_DS_PAY_FOR_DISTR::REMARKS_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  OK = f_grid != nullptr && cell_dec(*f_grid, "PAID_AMOUNT", Row_No) > Decimal() ? kLogicTrue : kLogicFalse;
}

// The identity card follows the same rule as the remarks, by calling the same check.
void TT_DS_PAY_FOR_DISTR::ID_CARD_PreValid(O_Column* Col, int Row_No, T_Logic& OK) { REMARKS_PreValid(Col, Row_No, OK); }

void TT_DS_PAY_FOR_DISTR::DS_OTP_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // With payment codes off, or before a distributor is chosen, there is nothing to check the code
  // against.
  if (!use_otp() || f_grid == nullptr) return;
  const std::string distr = Trim_Text(f_grid->Get_astext("DISTR_ID", Row_No));
  if (distr.empty()) return;
  const int rc = Check_Bonus_Pay_Code(Getsession_id(), distr, Trim_Text(f_grid->Get_astext("DS_OTP", Row_No)),
                                      control_date("FROM_DATE"));
  if (rc != 0) {
    // The colour stays on the row after the message is closed, so the bad code can be found in a
    // long list. A correct code removes it below.
    f_grid->Set_row_Color(Row_No, kBad_Code_Color);
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Set_row_Color(Row_No, kNoRowColor);
}

// Adds the header's values to a row's record. O_DEFrmProp1Save calls it for each row before
// handing the rows to the writer, so a field needed in each stored row belongs here.
void TT_DS_PAY_FOR_DISTR::DISTR_GridSaved_Flds_Event(O_Flds& Flds) {
  Flds.Add_Text_Fld("SL_LOC_ID", def_sl_loc());
  Flds.Add_Date_Fld("DOC_DATE", control_date("DOC_DATE"));
  Flds.Add_Date_Fld("PERIOD_DATE", control_date("FROM_DATE"));
  Flds.Add_Text_Fld("BONUS_TYPE", control_text("BONUS_TYPE"));
  // Without tax returns PAY_TYPE is not stored, in line with O_DEFrmProp1StartForm, which takes
  // away the control's field.
  if (tax_returns()) Flds.Add_Text_Fld("PAY_TYPE", control_text("PAY_TYPE"));
  Flds.Add_Text_Fld("DETAILED", "N");
}

// ---------------------------------------------------------------------------
// Saving

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  // What an earlier save left is dropped first. Otherwise its refusal text could appear under a
  // new error, or its log block could be written after a later commit.
  f_refusal = T_Pay_Refusal();
  f_log_block.clear();
  f_saved_rows.clear();
  const std::string session = Getsession_id();
  // Taken once and used by both loops below. The first failing row ends the check, so the user
  // sees one problem at a time.
  const std::vector<int> rows = filled_rows();
  if (rows.empty()) {
    // The refusal goes through the session's error number; OK is not used in this method.
    Set_Session_Error_No(session, kErr_Data_Empty);
    return;
  }
  for (int row : rows) {
    // A month paid in full already: refused, naming the payment.
    T_Pay_Voucher_Row amounts;
    // Example: a bonus of 100 and a tax return of 10 make 110 due. With 110 paid before, the row
    // is refused; with 60 paid before it passes. A stored voucher skips this test, because its own
    // payment is already counted.
    row_amounts(row, amounts);
    Decimal due;
    if (RecExist() != kLogicTrue && Dec_Add(amounts.month_net_bonus, amounts.tax_ret, due) == 0 &&
        amounts.paid_before >= due) {
      const std::string distr = Trim_Text(f_grid->Get_astext("DISTR_ID", row));
      const std::string paid_date = f_grid->Get_asdate("PAID_DATE", row);
      const std::string centre = f_grid->Get_astext("PAID_SERVICE_CENTER", row);
      // The status here must equal the session error set below: Execute_Error compares the two
      // before it adds these texts.
      f_refusal.status = kDS_Bonus_Is_Paid;
      f_refusal.distr_id = distr;
      // The Arabic literals are UTF-8 in the source, while the message text is kept in code page
      // 1256, so they are converted before being joined with the cell texts.
      f_refusal.amessage = Utf8_To_Cp1256("تم سداد المكافأة - الموزع ") + distr + Utf8_To_Cp1256(" بتاريخ ") +
                           paid_date + Utf8_To_Cp1256("، مركز الخدمة ") + centre;
      f_refusal.lmessage = "Bonus is paid - distributor " + distr + ": paid on " + paid_date + ", service centre " + centre;
      f_grid->Set_row_Color(row, kPaid_Row_Color);
      Set_Session_Error_No(session, kDS_Bonus_Is_Paid);
      return;
    }
  }
  if (!use_otp()) return;
  // The codes are checked again although DS_OTP_Valid did so on entry, because a code may have
  // been left empty or used since then.
  for (int row : rows) {
    const int rc = Check_Bonus_Pay_Code(session, Trim_Text(f_grid->Get_astext("DISTR_ID", row)),
                                        Trim_Text(f_grid->Get_astext("DS_OTP", row)), control_date("FROM_DATE"));
    if (rc != 0) {
      f_grid->Set_row_Color(row, kBad_Code_Color);
      Set_Session_Error_No(session, rc);
      return;
    }
  }
}

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1Save(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  // Carries the first failure through the whole method: each later step runs only while it is 0,
  // so a failed number or deletion stops the writing.
  int rc = 0;
  // An empty key may show its format's zeros: its emptiness is the control's.
  auto* key = dynamic_cast<O_Control*>(Get_Control("DS_PAY_FOR_DISTR"));
  // The voucher number must exist before the rows are built, since each of them carries it.
  if (key != nullptr && key->Empty_Data() == kLogicTrue) rc = Fill_Auto_Number_Controls();
  // Set again right before saving, so the header has the same centre that
  // DISTR_GridSaved_Flds_Event puts in the rows.
  if (auto* loc = dynamic_cast<O_Control*>(Get_Control("LOC_ID"))) loc->SetAsText(def_sl_loc());
  // A voucher saved again is written anew: its rows go first, so that the
  // writer sees its months unpaid.
  if (rc == 0 && RecExist() == kLogicTrue) rc = Delete_Grids_Data();
  const std::string voucher = control_text("DS_PAY_FOR_DISTR");
  // This list owns the records and the second one only points to them for the writer, so both must
  // live until Write_Pay_Voucher returns. The records sit on the heap, so growing the list does
  // not move them.
  std::vector<std::unique_ptr<O_Flds>> rows;
  std::vector<O_Flds*> pointers;
  for (int row : filled_rows()) {
    if (rc != 0) break;
    auto rec = std::make_unique<O_Flds>();
    rec->Add_Text_Fld("DS_PAY_FOR_DISTR", voucher);
    rec->Add_Text_Fld("DISTR_ID", Trim_Text(f_grid->Get_astext("DISTR_ID", row)));
    rec->Add_Text_Fld("PAID_AMOUNT", Dec2Text(cell_dec(*f_grid, "PAID_AMOUNT", row)));
    // The grid's row number is stored, so blank rows in between leave gaps in the counter.
    rec->Add_Text_Fld("COUNTER", std::to_string(row));
    // Stored under the fields the grid columns are bound to: the remarks in ANAME and, when codes
    // are in use, the payment code in LNAME.
    rec->Add_Text_Fld("ANAME", f_grid->Get_atext("REMARKS", row));
    rec->Add_Text_Fld("ID_CARD", f_grid->Get_astext("ID_CARD", row));
    rec->Add_Num_Fld("MONTH_BONUS", Dec2Num(cell_dec(*f_grid, "MONTH_NET_BONUS", row)));
    rec->Add_Num_Fld("PREV_PAID", Dec2Num(cell_dec(*f_grid, "PAID_MONTH_NET_BONUS", row)));
    if (tax_returns()) rec->Add_Num_Fld("TAX_RET_AMOUNT", Dec2Num(cell_dec(*f_grid, "TAX_RET_AMOUNT", row)));
    if (use_otp()) rec->Add_Text_Fld("LNAME", Trim_Text(f_grid->Get_astext("DS_OTP", row)));
    DISTR_GridSaved_Flds_Event(*rec);
    pointers.push_back(rec.get());
    rows.push_back(std::move(rec));
  }
  // The writer makes its own refusal; its details go into f_refusal, from which Execute_Error
  // completes the message.
  if (rc == 0) rc = Write_Pay_Voucher(session, pointers, &f_refusal);
  if (rc != 0) {
    // The failure is set on the form and on the session, so both report the same status.
    SetOp_error(rc);
    Set_Session_Error_No(session, rc);
  }
}

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1After_Save(T_Logic& OK) {
  (void)OK;
  // Made ready here; written only once the voucher is committed.
  std::vector<std::pair<std::string, std::string>> shown;
  // Filled from the grid while it still shows the saved voucher. O_DEFrmProp1After_Commit uses
  // these copies and does not need the screen to be unchanged.
  f_saved_rows.clear();
  for (int row : filled_rows()) {
    const std::string distr = Trim_Text(f_grid->Get_astext("DISTR_ID", row));
    shown.emplace_back(distr, Trim_Text(f_grid->Get_astext("PAID_AMOUNT", row)));
    // Kept as a Decimal for the comparison with the stored rows, while the log gets the amount as
    // it is shown in the cell.
    f_saved_rows.emplace_back(distr, cell_dec(*f_grid, "PAID_AMOUNT", row));
  }
  f_saved_voucher = control_text("DS_PAY_FOR_DISTR");
  f_log_block = Pay_Voucher_Log_Block(f_saved_voucher, Main_Data().Today_Date, Now_Time_Text(), shown);
}

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Deleting commits too, but must not be logged as a payment. An empty block means that no save
  // has prepared anything.
  if (Running_State(foDelete) == kLogicTrue || f_log_block.empty()) return;
  append_file(kPay_Voucher_Log, f_log_block);
  // Called between the log and the check below, so whatever the callback changes in the stored
  // voucher is seen by that check. Nothing happens when no callback is set.
  if (after_commit_seam()) after_commit_seam()();
  // Reads the committed voucher back and compares it with the saved rows at 3 decimals. A result
  // of 0 means that they agree and the work is done.
  if (Check_Stored_Pay_Voucher(Getsession_id(), f_saved_voucher, f_saved_rows, kAmount_Decimals) == 0) return;
  // The commit can no longer be undone here, so a mismatch is written to the error file and the
  // user is told to delete the voucher and enter it again.
  append_file(kPay_Voucher_Err, {Pay_Voucher_Error_Line(f_saved_voucher, Main_Data().Today_Date, Now_Time_Text())});
  Show_Message(GetLanguage(), Utf8_To_Cp1256("خطأ في حفظ المستند -- يجب حذف المستند وإعادة إدخاله"),
               "Error in saving doc");
}

// ---------------------------------------------------------------------------
// Deleting

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // Checked here even though the delete button may already be disabled, since that was decided
  // when the voucher was loaded and the day can change while it is open.
  if (const int rc = Check_Pay_Voucher_Delete_Date(control_date("DOC_DATE"), Today_Gregorian_Text()); rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
  }
}

void TT_DS_PAY_FOR_DISTR::O_DEFrmProp1Delete(QObject* Sender) {
  (void)Sender;
  // Removes the voucher's grid rows. A failure is set on the form's operation, so that the
  // deletion does not count as successful.
  if (const int rc = Delete_Grids_Data(); rc != 0) SetOp_error(rc);
}

// The name in kClass joins the definition to the class, so both calls must use the same one.
void Register_Pay_Voucher_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "t_ds_pay_for_distr.json", embedded::distr_t_ds_pay_for_distr_json);
  Register_Screen_Class<TT_DS_PAY_FOR_DISTR>(kClass);
}

}  // namespace vdo
