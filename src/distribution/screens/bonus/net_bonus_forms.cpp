// The net-bonus upkeep screens (see net_bonus_forms.h).
#include "distribution/screens/bonus/net_bonus_forms.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/transactions.h"
#include "distribution/network/net_bonus_upkeep.h"
#include "distribution/network/pay_rules.h"
#include "distribution/screens/base_data/search_columns.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Definitions of the three screens, used by Register_Net_Bonus_Screens.
extern const std::string_view distr_p_ds_distr_net_bonus_json;
extern const std::string_view distr_p_ds_distr_month_bonus_json;
extern const std::string_view distr_s_ds_distr_month_bonus_json;
}  // namespace embedded

namespace {

// Null for a missing name or an item that is no O_Control; the callers test before they use it.
O_Control* upkeep_control(O_Form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// The trimmed date of a control, with the zero date "0000-00-00" and a missing control both turned
// into "".
std::string upkeep_date(O_Form& form, const char* name) {
  O_Control* control = upkeep_control(form, name);
  if (control == nullptr) return "";
  const std::string date = Trim_Text(control->GetAsDate());
  return date == "0000-00-00" ? std::string() : date;
}

std::string upkeep_text(O_Form& form, const char* name) { return Control_Text(upkeep_control(form, name)); }

// FROM_DATE and TO_DATE := the first and last day of the month control's
// month; kErr_Invalid_Date (both cleared) without one.
int set_month_bounds(O_Form& form, const char* month_control) {
  const std::string month = upkeep_date(form, month_control);
  O_Control* from = upkeep_control(form, "FROM_DATE");
  O_Control* to = upkeep_control(form, "TO_DATE");
  // Without both target controls nothing is written, and the caller gets the same status as for a
  // missing month.
  if (from == nullptr || to == nullptr) return kErr_Invalid_Date;
  // An empty result from Month_First_Date marks a text that is no date. Both bounds are cleared
  // then, so a later read cannot work on the month entered before.
  if (month.empty() || Month_First_Date(month).empty()) {
    from->SetAsDate("");
    to->SetAsDate("");
    return kErr_Invalid_Date;
  }
  from->SetAsDate(Month_First_Date(month));
  to->SetAsDate(Month_Last_Date(month));
  return 0;
}

// Text that cannot be read as a number, as in an empty cell, gives a default Decimal instead of an
// error, so a row can be saved with an amount left blank.
Decimal cell_amount(O_Grid& grid, const char* column, int row) {
  Decimal d;
  if (Text2Dec(Trim_Text(grid.Get_astext(column, row)), d) != 0) return Decimal();
  return d;
}

// The dictionary check of a distributor cell: an id without a distributor
// is -1106.
int check_distr_cell(O_Form& form, O_Column* column, int row) {
  // Only the "no data" status is exchanged for the clearer "code not in master"; other statuses of
  // the check pass through as they are.
  const int rc = form.Valid_Cell_Id(column, row, kLogicFalse, nullptr);
  return rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc;
}

void fill_status_items(O_Grid& grid, const char* column) {
  if (auto* status = dynamic_cast<O_Combo_Column*>(grid.get_column_by_id(column))) {
    // The item keys "0" and "1" are the values the handlers below write into the status cells.
    status->SetSingle_Value(kLogicTrue);
    // Emptied before filling, so a second start of the form does not list the items twice.
    status->SetItems_Count(0);
    status->Add_raw_Item("0", "0", Utf8_To_Cp1256("للصرف"), "To be Paid");
    status->Add_raw_Item("1", "1", Utf8_To_Cp1256("موقوف"), "Held");
    status->Refresh_Lists();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Net-bonus entry

void TP_DS_DISTR_NET_BONUS::Create(QWidget* owner) {
  // The base form is created first, as the grid becomes its child and is placed on it.
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("distr_Grid");
  grid->Setno_saved2table(kLogicTrue);
  // The distributor identifies a row; together with NO_Duplication on the same column this keeps
  // one row for each distributor.
  grid->SetRow_Key_Col_Id("DISTR_ID_COL");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN;
  // S_SERIAL is hidden and carries the serial of the stored row. An empty one marks a row that has
  // not been written, and both the entry check and the process rely on that. The name and the
  // description use fields of the same names, but the name is filled from the distributor, the
  // description from the bonus row.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"DISTR_ID_COL", IS_EDIT, "DISTR_ID", nullptr, "رقم العضو", "Distr Id", false, E, 100},
      {"DISTR_ID_COL_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم العضو", "Distr Name", false, D, 180},
      {"TRANS_AMOUNT", IS_NUM_EDIT, "TRANS_AMOUNT", nullptr, "الإجمالي", "Total Amount", false, E, 100},
      {"BONUS_AMOUNT", IS_NUM_EDIT, "BONUS_AMOUNT", nullptr, "العمولة", "Bonus Amount", false, E, 100},
      {"TRANS_STATUS", IS_COMBO, "TRANS_STATUS", nullptr, "الحالة", "Status", false, E, 100},
      {"DESCR_col", IS_TEXT_EDIT, "ANAME", "LNAME", "البيان", "Description", false, E, 220},
      {"S_SERIAL", IS_EDIT, "S_SERIAL", nullptr, "", "", false, H, 60},
  });
  O_Column* id = grid->get_column_by_id("DISTR_ID_COL");
  id->SetDict_ID("DS_DISTR");
  id->SetNo_Duplication(kLogicTrue);
  O_Column* name = grid->get_column_by_id("DISTR_ID_COL_NAME");
  // The name depends on the id column and is refreshed by Fill_Columns_By_Master_Column when an id
  // is validated.
  name->SetMaster_Col_Id("DISTR_ID_COL");
  name->SetExternal_Ctrl(true);
  for (const char* amount : {"TRANS_AMOUNT", "BONUS_AMOUNT"}) grid->get_column_by_id(amount)->SetDecimals(3);
  id->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DISTR_ID_COL_Valid(c, r, ok); });
  // Leaving a row saves it at once. A move within the same row, where `current` equals `next`,
  // does not count as leaving.
  grid->SetOn_Change_Row([this](int current, int next, O_Custom_Grid*) {
    if (current != next) Save_Row(current);
  });
  Place_Editor_Grid(*this, grid, 12, 148, 876, 396);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // Set last; the handlers use it without a test and so need a completed Create.
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_DISTR_NET_BONUS::Form_Handlers() const {
  // Shared by all instances and built on first use. The strings, "Month_Date" in mixed case
  // included, must match the definition's names.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_NET_BONUS;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("Month_DateValidate", &F::Month_DateValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// Fills the status list, presets the bonus type and derives the bounds. The status of the last
// call is ignored, so opening the screen without a month brings up no error.
void TP_DS_DISTR_NET_BONUS::O_PFrmProp1StartForm(QObject*) {
  fill_status_items(*f_grid, "TRANS_STATUS");
  if (O_Control* type = upkeep_control(*this, "BONUS_TYPE")) type->SetAsText("1");
  set_month_bounds(*this, "Month_Date");
}

int TP_DS_DISTR_NET_BONUS::Check_Month() { return set_month_bounds(*this, "Month_Date"); }

void TP_DS_DISTR_NET_BONUS::Month_DateValidate(O_PreControl*, T_Logic& OK) {
  // The message is shown by Execute_Error, whose answer becomes the validation's result.
  if (const int rc = Check_Month(); rc != 0) OK = Execute_Error(rc);
}

// Checks the month and the distributor, sets the row up as new, then looks for a stored row and
// takes its values over. The steps build on one another: the read needs FROM_DATE from Check_Month
// and a valid id.
void TP_DS_DISTR_NET_BONUS::DISTR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // A blank id is accepted, so the user can leave an unused row.
  if (f_grid->Empty_Cell("DISTR_ID_COL", Row_No) == kLogicTrue) return;
  if (const int rc = Check_Month(); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (const int rc = check_distr_cell(*this, Col, Row_No); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Fill_Columns_By_Master_Column(Col, Row_No);
  // A new row until the month's row of the distributor and type is found.
  for (const char* id : {"TRANS_AMOUNT", "BONUS_AMOUNT", "DESCR_col", "S_SERIAL"}) f_grid->Init_Cell(id, Row_No);
  // A new row starts as "to be paid".
  f_grid->Set_astext("TRANS_STATUS", Row_No, "0");
  // Marked as changed already here, so a new row is written on leaving even if nothing but the
  // distributor was entered.
  f_grid->Set_Row_Changed(Row_No, kLogicTrue);
  T_Net_Bonus_Row stored;
  const int rc = Read_Net_Bonus_Row(Getsession_id(), Trim_Text(f_grid->Get_astext("DISTR_ID_COL", Row_No)),
                                    upkeep_date(*this, "FROM_DATE"), upkeep_text(*this, "BONUS_TYPE"), stored);
  // No stored row is the normal case for a new entry: the cleared cells and the changed mark stay.
  if (rc == kErr_No_Data) return;
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Any stored status but "1" becomes "0", as the list has just these two items.
  f_grid->Set_astext("TRANS_STATUS", Row_No, stored.trans_status == "1" ? "1" : "0");
  f_grid->Set_atext("DESCR_col", Row_No, stored.aname);
  f_grid->Set_ltext("DESCR_col", Row_No, stored.lname);
  f_grid->Set_astext("TRANS_AMOUNT", Row_No, stored.trans_amount);
  f_grid->Set_astext("BONUS_AMOUNT", Row_No, stored.bonus_amount);
  f_grid->Set_astext("S_SERIAL", Row_No, stored.serial);
  // The cells now equal the stored row, so the mark set above is taken back; otherwise merely
  // passing through the row would write it again.
  f_grid->Set_Row_Changed(Row_No, kLogicFalse);
}

// Collects the row into an entry and writes it, without opening a transaction. Save_Row wraps it
// in one of its own, and the process calls it for row after row within its cycle. The caller also
// decides about the changed mark and the message.
int TP_DS_DISTR_NET_BONUS::save_row(int row) {
  T_Net_Bonus_Entry entry;
  entry.distr_id = Trim_Text(f_grid->Get_astext("DISTR_ID_COL", row));
  // FROM_DATE, the first day of the month, stands for the month; the day the user typed in
  // Month_Date is not used.
  entry.month = upkeep_date(*this, "FROM_DATE");
  entry.bonus_type = upkeep_text(*this, "BONUS_TYPE");
  entry.exp_date = upkeep_date(*this, "EXP_DATE");
  entry.trans_status = Trim_Text(f_grid->Get_astext("TRANS_STATUS", row));
  entry.aname = f_grid->Get_atext("DESCR_col", row);
  entry.lname = f_grid->Get_ltext("DESCR_col", row);
  entry.trans_amount = cell_amount(*f_grid, "TRANS_AMOUNT", row);
  entry.bonus_amount = cell_amount(*f_grid, "BONUS_AMOUNT", row);
  entry.serial = Trim_Text(f_grid->Get_astext("S_SERIAL", row));
  const int rc = Save_Net_Bonus_Entry(Getsession_id(), entry);
  // The serial is put back from the entry after the write, so the row counts as stored from then
  // on.
  if (rc == 0) f_grid->Set_astext("S_SERIAL", row, entry.serial);
  return rc;
}

// Saves a single row in a transaction of its own, when the user leaves it. Rows outside the grid,
// rows without a distributor and unchanged rows give 0 without touching the database.
int TP_DS_DISTR_NET_BONUS::Save_Row(int row) {
  if (f_grid->Valid_row_Location(row) != kLogicTrue || f_grid->Empty_Cell("DISTR_ID_COL", row) == kLogicTrue ||
      f_grid->Get_Row_Changed(row) != kLogicTrue)
    return 0;
  // Without a valid month the row is left as it is, still marked as changed, and the process will
  // report the month.
  if (Check_Month() != 0) return 0;
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  if (rc == 0) {
    rc = save_row(row);
    // End_Session_Trans is given the session alone, so the failure has to be in the session's
    // error number before the call. A number that is already there is kept.
    if (rc != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
    // Called after a failed write too, since the transaction was started and must be ended either
    // way.
    const int ended = End_Session_Trans(session);
    // A failure on ending counts only if the write itself succeeded; otherwise the first status
    // would be lost.
    if (rc == 0) rc = ended;
  }
  if (rc == 0) {
    // The mark is taken away only after the transaction has ended well, so a failed row remains
    // due for writing.
    f_grid->Set_Row_Changed(row, kLogicFalse);
  } else {
    // A row not written is written again by the process.
    if (rc != kErr_No_Data) f_grid->Init_Cell("S_SERIAL", row);
    Execute_Error(rc);
  }
  return rc;
}

// Writes whatever Save_Row has not yet stored. The month is checked first, because every row would
// need it.
void TP_DS_DISTR_NET_BONUS::O_PFrmProp1DoIt(QObject*) {
  if (const int rc = Check_Month(); rc != 0) {
    SetOp_error(rc);
    return;
  }
  f_grid->delete_empty_rows();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Cell("DISTR_ID_COL", row) == kLogicTrue) continue;
    // A row is skipped only if it is unchanged and has a serial. A changed row with serial 5 is
    // written, and so is an unchanged one with an empty serial.
    if (f_grid->Get_Row_Changed(row) != kLogicTrue && !Trim_Text(f_grid->Get_astext("S_SERIAL", row)).empty())
      continue;
    if (const int rc = save_row(row); rc != 0) {
      // The first failure ends the loop, and the operation error tells the cycle that the process
      // failed.
      SetOp_error(rc);
      return;
    }
  }
}

void TP_DS_DISTR_NET_BONUS::O_PFrmProp1After_Commit(QObject*) {
  // After a commit the grid is emptied for the next entries; after a rollback the rows stay so the
  // user can correct them.
  f_grid->Init_Data();
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void TP_DS_DISTR_NET_BONUS::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// ---------------------------------------------------------------------------
// Holding the month's bonus

void TP_DS_DISTR_MONTH_BONUS::Create(QWidget* owner) {
  // Built like the entry grid above, but here the user enters only the distributor.
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->Setno_saved2table(kLogicTrue);
  grid->SetRow_Key_Col_Id("DISTR_ID");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED;
  // Amount and status are displayed from the stored row. The status to be set comes from a control
  // on the form and not from this column.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم العضو", "Distr Id", false, E, 100},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم العضو", "Distr Name", false, D, 240},
      {"TRANS_AMOUNT", IS_NUM_EDIT, "TRANS_AMOUNT", nullptr, "المبلغ", "Amount", false, D, 110},
      {"TRANS_STATUS_COL", IS_COMBO, "TRANS_STATUS", nullptr, "الحالة", "Status", false, D, 100},
  });
  O_Column* id = grid->get_column_by_id("DISTR_ID");
  id->SetDict_ID("DS_DISTR");
  // A distributor listed twice would be passed twice to the status change.
  id->SetNo_Duplication(kLogicTrue);
  // The id column opens the search of the month's bonuses, so the user picks from distributors who
  // have one.
  id->SetSearch_ID("S_DS_DISTR_MONTH_BONUS");
  // The search runs for the month and type of this form, which the event adds as fields before the
  // query.
  id->SetSearch_Query_Filter_Event(
      [this](O_PreControl* sender, O_Flds& flds) { DISTR_IDSearch_Query_Filter_Event(sender, flds); });
  O_Column* name = grid->get_column_by_id("DISTR_NAME");
  name->SetMaster_Col_Id("DISTR_ID");
  name->SetExternal_Ctrl(true);
  grid->get_column_by_id("TRANS_AMOUNT")->SetDecimals(3);
  id->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DISTR_ID_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 148, 736, 376);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_DISTR_MONTH_BONUS::Form_Handlers() const {
  // One table for the class, looked up by these names; here the type has a change handler instead
  // of a validation.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_MONTH_BONUS;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("MONTH_DATEValidate", &F::MONTH_DATEValidate);
    t.Add("BONUS_TYPEChange", &F::BONUS_TYPEChange);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

void TP_DS_DISTR_MONTH_BONUS::O_PFrmProp1StartForm(QObject*) {
  fill_status_items(*f_grid, "TRANS_STATUS_COL");
  if (O_Control* type = upkeep_control(*this, "BONUS_TYPE")) type->SetAsText("1");
  // The result is ignored on purpose at the start, when a missing month is not yet an error.
  set_month_bounds(*this, "MONTH_DATE");
}

void TP_DS_DISTR_MONTH_BONUS::MONTH_DATEValidate(O_PreControl*, T_Logic& OK) {
  if (const int rc = set_month_bounds(*this, "MONTH_DATE"); rc != 0) OK = Execute_Error(rc);
}

// The listed amounts and statuses were read for the old type, so the grid is emptied.
void TP_DS_DISTR_MONTH_BONUS::BONUS_TYPEChange(O_PreControl*) { f_grid->Init_Data(); }

void TP_DS_DISTR_MONTH_BONUS::DISTR_IDSearch_Query_Filter_Event(O_PreControl*, O_Flds& Flds) {
  // The two field names must equal the binds :PERIOD_DATE and :BONUS_TYPE in the statement of
  // TS_DS_DISTR_MONTH_BONUS. FROM_DATE is used because it holds the first day of the month
  // whatever day was typed.
  Flds.Add_Date_Fld("PERIOD_DATE", upkeep_date(*this, "FROM_DATE"));
  Flds.Add_Text_Fld("BONUS_TYPE", upkeep_text(*this, "BONUS_TYPE"));
}

// Accepts a distributor only if he has a bonus row for the month and type, and then shows its
// amount and status. A blank id passes unchecked.
void TP_DS_DISTR_MONTH_BONUS::DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_grid->Empty_Cell("DISTR_ID", Row_No) == kLogicTrue) return;
  if (const int rc = set_month_bounds(*this, "MONTH_DATE"); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Taken after the bounds were renewed, so it belongs to the month now on the screen.
  const std::string month = upkeep_date(*this, "FROM_DATE");
  if (const int rc = check_distr_cell(*this, Col, Row_No); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Fill_Columns_By_Master_Column(Col, Row_No);
  T_Net_Bonus_Row stored;
  int rc = Read_Net_Bonus_Row(Getsession_id(), Trim_Text(f_grid->Get_astext("DISTR_ID", Row_No)), month,
                              upkeep_text(*this, "BONUS_TYPE"), stored);
  // Unlike on the entry screen, a missing row is an error here: there is no bonus whose status
  // could be changed.
  if (rc == kErr_No_Data) rc = kDS_No_Month_Bonus;
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Set_astext("TRANS_AMOUNT", Row_No, stored.trans_amount);
  f_grid->Set_astext("TRANS_STATUS_COL", Row_No, stored.trans_status == "1" ? "1" : "0");
}

// Gives all listed distributors the same status in a single call, so they succeed or fail with one
// status code.
void TP_DS_DISTR_MONTH_BONUS::O_PFrmProp1DoIt(QObject*) {
  std::vector<std::string> ids;
  // Blank rows are left out instead of being deleted from the grid.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Empty_Cell("DISTR_ID", row) != kLogicTrue) ids.push_back(Trim_Text(f_grid->Get_astext("DISTR_ID", row)));
  // An empty list ends the process without an error, even before the month is looked at.
  if (ids.empty()) return;
  if (const int rc = set_month_bounds(*this, "MONTH_DATE"); rc != 0) {
    SetOp_error(rc);
    return;
  }
  O_Control* held = upkeep_control(*this, "TRANS_STATUS");
  // The checked TRANS_STATUS control means "1", held. Unchecked, or without the control, it is
  // "0", which releases the listed bonuses for payment.
  const std::string status = held != nullptr && held->GetAsLogic() == kLogicTrue ? "1" : "0";
  if (const int rc = Set_Net_Bonus_Status(Getsession_id(), upkeep_date(*this, "FROM_DATE"),
                                          upkeep_text(*this, "BONUS_TYPE"), ids, status);
      rc != 0)
    SetOp_error(rc);
}

void TP_DS_DISTR_MONTH_BONUS::O_PFrmProp1After_Commit(QObject*) {
  // The statuses in the grid date from before the change, so the lines are removed after a commit.
  f_grid->Init_Data();
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void TP_DS_DISTR_MONTH_BONUS::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// ---------------------------------------------------------------------------
// Search of the month's bonuses

void TS_DS_DISTR_MONTH_BONUS::Build_Grid(O_Query_Search_Grid& grid) {
  // The last value of each column, "A" or "B", is the alias of the table in the statement below: A
  // for the distributor, B for his bonus row. HOLDED_COL shows B's TRANS_STATUS as a check mark.
  Add_Search_Cols(grid, {
                            {"DISTR_ID", IS_EDIT, "DISTR_ID", "", "رقم الموزع", "Distributor ID", 110, "", "A"},
                            {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الاسم", "NAME", 220, "", "A"},
                            {"SPONSOR_ID", IS_EDIT, "SPONSOR_ID", "", "رقم الراعي", "Sponsor ID", 110, "", "A"},
                            {"DISTR_IDENT", IS_EDIT, "DISTR_IDENT", "", "رقم الهوية", "Ident. ID", 110, "", "A"},
                            {"TELEPHONE", IS_EDIT, "TELEPHONE", "", "الهاتف", "Phone NO", 110, "", "A"},
                            {"HOLDED_COL", IS_CHECK, "TRANS_STATUS", "", "موقوف", "Held", 60, "", "B"},
                            {"TRANS_AMOUNT", IS_NUM_EDIT, "TRANS_AMOUNT", "", "المبلغ", "Amount", 110, "", "B"},
                        });
  grid.SetRow_Key_Col_Id("DISTR_ID");
  // The grid is not to build a statement from the columns, since the join of the two tables is
  // written out below.
  grid.SetBuild_SQL(kLogicFalse);
  // The screen's month and type come as the bound fields of the search.
  grid.SQL_Main() = {"Select A.*", ",B.TRANS_AMOUNT", ",B.TRANS_STATUS", "From &DS_DISTR_TBL A",
                     ",&DS_MONTH_DISTR_NET_BONUS_TBL B", "Where A.DISTR_ID = B.DISTR_ID",
                     "And B.PERIOD_DATE = :PERIOD_DATE", "And B.BONUS_TYPE = :BONUS_TYPE"};
  // The alias is required, as DISTR_ID exists in both joined tables.
  grid.SetSQL_Order("A.DISTR_ID");
}

// The entry and holding screens and the search are registered together; the holding screen's id
// column refers to the search by name.
void Register_Net_Bonus_Screens() {
  Register_Screen<TP_DS_DISTR_NET_BONUS>("TP_DS_DISTR_NET_BONUS", "p_ds_distr_net_bonus.json",
                                         embedded::distr_p_ds_distr_net_bonus_json);
  Register_Screen<TP_DS_DISTR_MONTH_BONUS>("TP_DS_DISTR_MONTH_BONUS", "p_ds_distr_month_bonus.json",
                                           embedded::distr_p_ds_distr_month_bonus_json);
  Register_Screen<TS_DS_DISTR_MONTH_BONUS>("TS_DS_DISTR_MONTH_BONUS", "s_ds_distr_month_bonus.json",
                                           embedded::distr_s_ds_distr_month_bonus_json);
}

}  // namespace vdo
