// The denominations, the counting dialog and the cashier hand-over (see
// cash_dlv_forms.h).
#include "distribution/screens/cash/cash_dlv_forms.h"

#include <QWidget>
#include <memory>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_rules.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/button_column.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo::embedded {
extern const std::string_view distr_b_ds_money_sets_json;
extern const std::string_view distr_p_ds_money_sets_json;
extern const std::string_view distr_t_ds_cashier_dlv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
constexpr T_Control_Mode kEdited = CONTROL_IS_EDITED;

// A cell read as an amount of three decimals; 0 for a blank cell, false
// for a text that is no number or negative.
bool cell_dec(O_Grid& grid, const char* column, int row, Decimal& out) {
  return Read_Cash_Cell(grid.Get_astext(column, row), out) == 0;
}
// For arithmetic on screen only: an unreadable or negative text counts as 0 here without a
// message. Where bad input must be refused, cell_dec is called directly, as in Counts and the
// validations.
Decimal cell_or_zero(O_Grid& grid, const char* column, int row) {
  Decimal d;
  return cell_dec(grid, column, row, d) ? d : Decimal();
}
// Amounts written by code pass through here, so each cell holds a value rounded to kCash_Decimals
// and later reads see the same figure that is shown.
void set_dec(O_Grid& grid, const char* column, int row, Decimal value) {
  grid.Set_astext(column, row, Dec2Text(Dec_Round(value, kCash_Decimals)));
}
void set_names(O_Grid& grid, const char* column, int row, const std::string& atext, const std::string& ltext) {
  grid.Set_atext(column, row, atext);
  grid.Set_ltext(column, row, ltext);
}
// The columns must already have been added to the grid: the pointer found by id is used without a
// check. With summed false only the decimals are set; with true the column and the grid both get
// their footer switched on.
void amounts(O_Grid* grid, std::initializer_list<const char*> ids, bool summed) {
  for (const char* id : ids) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetDecimals(kCash_Decimals);
    if (!summed) continue;
    // The total shown under the column.
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
    grid->SetFooter_Draw(kLogicTrue);
  }
}
// Rows with something in the key column.
std::vector<int> filled_rows(O_Grid& grid, const char* key) {
  std::vector<int> rows;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (!Trim_Text(grid.Get_astext(key, row)).empty()) rows.push_back(row);
  return rows;
}
// Finds a control anywhere below the form by its Ctrl_Name. Only the wanted name is put in upper
// case, so the stored names are expected in upper case already. Gives nullptr if there is none,
// which callers must handle.
QWidget* component(QWidget* form, const std::string& name) {
  const std::string wanted = Upper_Text(name);
  for (QWidget* child : form->findChildren<QWidget*>())
    if (auto* control = dynamic_cast<O_abs_Control*>(child); control != nullptr && control->Ctrl_Name() == wanted)
      return control;
  return nullptr;
}
// The Arabic caption is UTF-8 in the source and is converted to code page 1256, while the Latin
// one goes in unchanged. The button belongs to its Qt parent, so callers may drop the pointer. The
// click handler captures the form and is kept inside the button.
O_UserBtn* make_button(U_Abs_form& form, QWidget* parent, const char* name, const char* atext, const char* ltext,
                       int left, int top, int width, std::function<void(QObject*)> click) {
  auto* button = new O_UserBtn(parent);
  button->SetName(name);
  button->SetBtn_Id(name);
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, width, 28);
  button->SetOnClick(std::move(click));
  button->SetFlat(false);
  button->SetLanguage(form.GetLanguage());
  return button;
}

}  // namespace

// =============================================================================================
// Denominations

void TB_DS_MONEY_SETS::Create(QWidget* owner) {
  // The base builds the form first; the grid and the two buttons are then added on top of it. The
  // columns come before amounts() and the validation, since both look a column up by its id.
  O_PForm::Create(owner);
  // No key column: a grid with one reads its rows again when the focus
  // comes in, and this one has no table to read them from.
  auto* grid = new O_Grid(this);
  grid->SetName("MONEY_SETS_GRID");
  Add_Editor_Columns(grid, {
      {"DS_MONEY_SET", IS_NUM_EDIT, "", nullptr, "م", "No", false, kShown, 60},
      {"SET_NAME", IS_TEXT_EDIT, "", nullptr, "الفئة", "Money Set", false, kEdited, 220},
      {"SET_AMOUNT", IS_NUM_EDIT, "", nullptr, "القيمة", "Value", false, kEdited, 120},
      {"HELD", IS_CHECK, "", nullptr, "موقوف", "Held", false, kEdited, 70},
  });
  amounts(grid, {"SET_AMOUNT"}, false);
  grid->get_column_by_id("SET_AMOUNT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    SET_AMOUNT_Valid(c, r, ok);
  });
  Place_Editor_Grid(*this, grid, 12, 48, 500, 360);
  f_grid = grid;
  make_button(*this, this, "Up_Btn", "لأعلى", "Up", 524, 120, 80, [this](QObject* s) { Up_BtnClick(s); });
  make_button(*this, this, "Down_Btn", "لأسفل", "Down", 524, 160, 80, [this](QObject* s) { Down_BtnClick(s); });
}

const O_Form_Handlers& TB_DS_MONEY_SETS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_MONEY_SETS;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

// Replaces what the grid shows with the list, in list order. Init_Data may leave rows standing, so
// a row is added only when the list is longer than the grid. The list must be complete before the
// call, because the old cells are no longer there to read.
void TB_DS_MONEY_SETS::show_sets(const std::vector<T_Money_Set>& sets) {
  f_grid->Init_Data();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_MONEY_SET", row, std::to_string(sets[i].number));
    set_names(*f_grid, "SET_NAME", row, sets[i].aname, sets[i].lname);
    set_dec(*f_grid, "SET_AMOUNT", row, sets[i].set_amount);
    f_grid->Set_astext("HELD", row, sets[i].held ? "1" : "0");
  }
  f_grid->update();
}

// A failed read shows its error and leaves the grid untouched, so no partial list is put on the
// screen.
void TB_DS_MONEY_SETS::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() != nullptr) Panel()->Hide_Button("SYS_BTN_CLEAR_FORM");
  std::vector<T_Money_Set> sets;
  if (const int rc = Read_Money_Sets(Getsession_id(), false, sets); rc != 0) {
    Execute_Error(rc);
    return;
  }
  show_sets(sets);
}

// Turns the grid into the list that is saved or reordered. Numbers come from the position among
// the filled rows and not from the DS_MONEY_SET cell: with rows 1 and 3 filled and row 2 blank,
// the sets get 1 and 2. On false the error has been shown and the list may be partly filled, so
// callers must not use it.
bool TB_DS_MONEY_SETS::Grid_Sets(std::vector<T_Money_Set>& sets) {
  sets.clear();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string value = Trim_Text(f_grid->Get_astext("SET_AMOUNT", row));
    const std::string aname = f_grid->Get_atext("SET_NAME", row);
    const std::string lname = f_grid->Get_ltext("SET_NAME", row);
    // A row counts as blank when value and both names are empty; a tick in HELD alone does not
    // make it a denomination.
    if (value.empty() && Trim_Text(aname).empty() && Trim_Text(lname).empty()) continue;
    T_Money_Set set;
    // A row with a name but no value passes, with the amount 0, since a blank cell reads as zero.
    if (Read_Cash_Cell(value, set.set_amount) != 0) {
      Execute_Error(kErr_Invalid_Data);
      return false;
    }
    set.number = static_cast<int>(sets.size()) + 1;
    set.aname = aname;
    set.lname = lname;
    set.held = Trim_Text(f_grid->Get_astext("HELD", row)) == "1";
    sets.push_back(std::move(set));
  }
  return true;
}

// Works on a list read from the cells, so edits not yet saved survive the move. Nothing is stored
// here: the new order is written by the process. If the grid cannot be read or the move is
// refused, the grid is not redrawn.
void TB_DS_MONEY_SETS::move(int step) {
  std::vector<T_Money_Set> sets;
  if (!Grid_Sets(sets)) return;
  const int row = f_grid->Current_Row();
  // Grid rows count from 1 and the list from 0. In a grid without blank rows, Up on row 3 moves
  // index 2 by -1, and the cursor then follows the denomination to row 2.
  if (!Move_Money_Set(sets, row - 1, step)) return;
  show_sets(sets);
  f_grid->Go_To_Row(f_grid->Col_Index_By_Id("SET_NAME"), row + step);
}

void TB_DS_MONEY_SETS::Up_BtnClick(QObject* Sender) {
  (void)Sender;
  move(-1);
}

void TB_DS_MONEY_SETS::Down_BtnClick(QObject* Sender) {
  (void)Sender;
  move(1);
}

void TB_DS_MONEY_SETS::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  std::vector<T_Money_Set> sets;
  // Grid_Sets has already shown the message; the operation error is still needed so that the
  // process itself counts as failed. The list is rewritten as a whole, so it is not sent unless
  // every filled row could be read.
  if (!Grid_Sets(sets)) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  if (const int rc = Rewrite_Money_Sets(Getsession_id(), GetOwner_Module_Id(), sets); rc != 0) SetOp_error(rc);
}

void TB_DS_MONEY_SETS::SET_AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  Decimal value;
  // OK is changed only on a refusal. A blank value is accepted here and reads as 0.
  if (!cell_dec(*f_grid, "SET_AMOUNT", Row_No, value)) OK = Execute_Error(kErr_Invalid_Data);
}

// =============================================================================================
// The counting dialog

void TP_DS_MONEY_SETS::Create(QWidget* owner) {
  // Only SET_COUNT can be edited: number, name and value come from the denominations, and the
  // total is calculated. Row appending is off because each row must stand for a denomination put
  // there by fill_money_sets.
  O_PForm::Create(owner);
  // No key column, as the denominations' grid (a key column clears the
  // filled rows when the focus comes in).
  auto* grid = new O_Grid(this);
  grid->SetName("MONEY_SETS_GRID");
  Add_Editor_Columns(grid, {
      {"DS_MONEY_SET", IS_NUM_EDIT, "", nullptr, "م", "No", false, kShown, 40},
      {"SET_NAME", IS_TEXT_EDIT, "", nullptr, "الفئة", "Money Set", false, kShown, 150},
      {"SET_AMOUNT", IS_NUM_EDIT, "", nullptr, "القيمة", "Value", false, kShown, 90},
      {"SET_COUNT", IS_NUM_EDIT, "", nullptr, "العدد", "Count", false, kEdited, 90},
      {"TOTAL_AMOUNT", IS_NUM_EDIT, "", nullptr, "الإجمالي", "Total", false, kShown, 100},
  });
  amounts(grid, {"SET_AMOUNT", "SET_COUNT"}, false);
  amounts(grid, {"TOTAL_AMOUNT"}, true);
  grid->SetAppend(kLogicFalse);
  grid->get_column_by_id("SET_COUNT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    SET_COUNT_Valid(c, r, ok);
  });
  Place_Editor_Grid(*this, grid, 12, 48, 536, 330);
  f_grid = grid;
  // The process event is connected by hand because this dialog's handler table is empty; without
  // this line confirming the dialog would not reach O_PFrmProp1DoIt.
  SetOnDoIt([this](QObject* sender) { O_PFrmProp1DoIt(sender); });
}

const O_Form_Handlers& TP_DS_MONEY_SETS::Form_Handlers() const {
  static const O_Form_Handlers table;
  return table;
}

// Gives each denomination read a row with the count 0 and its total. It must run before Put_Count,
// which looks for existing rows and adds none.
void TP_DS_MONEY_SETS::fill_money_sets() {
  std::vector<T_Money_Set> sets;
  if (const int rc = Read_Money_Sets(Getsession_id(), true, sets); rc != 0) Execute_Error(rc);
  f_grid->Init_Data();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_MONEY_SET", row, std::to_string(sets[i].number));
    set_names(*f_grid, "SET_NAME", row, sets[i].aname, sets[i].lname);
    set_dec(*f_grid, "SET_AMOUNT", row, sets[i].set_amount);
    set_dec(*f_grid, "SET_COUNT", row, Decimal());
    show_total(row);
  }
  f_grid->update();
}

void TP_DS_MONEY_SETS::load_money_sets() {}

// Brings an earlier count back into the dialog. The value stored with that count replaces the
// current one, so the cashier's total is repeated as it was counted even if the denomination's
// value has since changed. A number without a row in the dialog is ignored.
void TP_DS_MONEY_SETS::Put_Count(int number, Decimal set_amount, Decimal set_count) {
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (Trim_Text(f_grid->Get_astext("DS_MONEY_SET", row)) != std::to_string(number)) continue;
    set_dec(*f_grid, "SET_AMOUNT", row, set_amount);
    set_dec(*f_grid, "SET_COUNT", row, set_count);
    show_total(row);
    return;
  }
}

// The total cell is written only when the calculation succeeds. It is called after each change of
// a count or a value, as nothing else keeps TOTAL_AMOUNT in step with them.
void TP_DS_MONEY_SETS::show_total(int row) {
  Decimal total;
  if (Money_Set_Total(cell_or_zero(*f_grid, "SET_COUNT", row), cell_or_zero(*f_grid, "SET_AMOUNT", row), total) == 0)
    set_dec(*f_grid, "TOTAL_AMOUNT", row, total);
}

void TP_DS_MONEY_SETS::SET_COUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  Decimal count;
  if (!cell_dec(*f_grid, "SET_COUNT", Row_No, count)) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  // The row's total is renewed only after the count has been accepted, so a refused text never
  // enters it.
  show_total(Row_No);
}

// Reads all rows, those with the count 0 included, so that a recount can bring an earlier count
// down to zero. Totals are calculated again from count and value and not read from the total
// column: 3 of 50 and 4 of 10 give 150 + 40 = 190. An unreadable cell or a failing sum gives
// false, and then neither output may be used.
bool TP_DS_MONEY_SETS::Counts(std::vector<Count>& counts, Decimal& total) {
  counts.clear();
  Dec_Sum sum;
  for (int row : filled_rows(*f_grid, "DS_MONEY_SET")) {
    Count c;
    // The conversion throws on a text that is no number; the cell is display-only and was written
    // by fill_money_sets from an integer.
    c.number = std::stoi(Trim_Text(f_grid->Get_astext("DS_MONEY_SET", row)));
    c.aname = f_grid->Get_atext("SET_NAME", row);
    c.lname = f_grid->Get_ltext("SET_NAME", row);
    if (!cell_dec(*f_grid, "SET_AMOUNT", row, c.set_amount) || !cell_dec(*f_grid, "SET_COUNT", row, c.set_count))
      return false;
    Decimal line;
    if (Money_Set_Total(c.set_count, c.set_amount, line) != 0) return false;
    sum.Add(line);
    counts.push_back(std::move(c));
  }
  total = sum.Total();
  return sum.Status() == 0;
}

void TP_DS_MONEY_SETS::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  std::vector<Count> counts;
  Decimal total;
  // Counts runs here just to check the input; its results are dropped, and the calling screen
  // reads them again after the dialog closes. On bad input neither f_ok nor the modal result is
  // set, so the dialog is not taken as confirmed.
  if (!Counts(counts, total)) {
    Execute_Error(kErr_Invalid_Data);
    return;
  }
  f_ok = true;
  Set_Modal_Result(1);
}

// =============================================================================================
// The hand-over document

void TT_DS_CASHIER_DLV::Create(QWidget* owner) {
  // The base must come first, as it makes the definition's controls and the two pages are searched
  // for among them. The pages then move into the tab control, cashiers at index 0 and money sets
  // at index 1, the indexes the other methods rely on.
  O_DEForm::Create(owner);
  auto* cashiers = component(this, "CASHIERS_PAGE");
  auto* counted = component(this, "MONEY_SETS_PAGE");
  f_pages = new O_Page_Form(this);
  f_pages->setObjectName("DLV_PAGES");
  f_pages->setGeometry(12, 116, 876, 430);
  if (cashiers != nullptr && counted != nullptr) {
    f_pages->addTab(cashiers, QString());
    f_pages->addTab(counted, QString());
  }
  f_pages->SetCaptions_A({Utf8_To_Cp1256("الصرافون"), Utf8_To_Cp1256("فئات النقود")});
  f_pages->SetCaptions_L({"Cashiers", "Money Sets"});
  f_pages->SetLanguage(GetLanguage());
  // If a page is missing, its grid is placed on the form itself, so f_data and f_money are set in
  // either case and later methods use them without a check.
  QWidget* data_parent = cashiers != nullptr ? cashiers : static_cast<QWidget*>(this);
  QWidget* money_parent = counted != nullptr ? counted : static_cast<QWidget*>(this);

  f_fill = make_button(*this, data_parent, "Fill_Btn", "تعبئة البيانات", "Fill Data", 8, 8, 160,
                       [this](QObject* s) { Fill_BtnClick(s); });

  auto* data = new O_Grid(data_parent);
  data->SetName("DATA_GRID");
  data->SetTable_Info_Name("DS_TRANS_DETAIL_TBL");
  // With the cashier as the row key and duplicates refused, a cashier has one row at most.
  // user_row and the link to the money grid rely on that.
  data->SetRow_Key_Col_Id("USER_NO");
  // Columns with an empty field name (USER_NAME, DIFF_AMOUNT) are not stored; DS_TRANSValidate has
  // to fill them again for a stored document. AMOUNT cannot be typed: it is set from the counting,
  // or to 0 where it is blank.
  Add_Editor_Columns(data, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, kShown, 40},
      {"USER_NO", IS_EDIT, "USER_NO", nullptr, "الصراف", "Cashier", true, kEdited, 90},
      {"USER_NAME", IS_TEXT_EDIT, "", nullptr, "الإسم", "Name", false, kShown, 150},
      {"AMOUNT", IS_NUM_EDIT, "AMOUNT", nullptr, "النقدية", "Cash", true, kShown, 100},
      {"PROCESS_BTN_COL", IS_BTN_COLUMN, "", nullptr, "عد", "Count", false, kEdited, 70},
      {"INV_AMOUNT", IS_NUM_EDIT, "INV_AMOUNT", nullptr, "الفواتير", "Invoices", true, kShown, 100},
      {"DIFF_AMOUNT", IS_NUM_EDIT, "", nullptr, "الفرق", "Difference", false, kShown, 90},
      {"PREV_INV_AMOUNT", IS_NUM_EDIT, "PREV_INV_AMOUNT", nullptr, "فواتير سابقة", "Prev. Invoices", true, kShown, 100},
      {"PREV_AMOUNT", IS_NUM_EDIT, "PREV_AMOUNT", nullptr, "نقدية سابقة", "Prev. Cash", true, kShown, 90},
  });
  amounts(data, {"AMOUNT", "INV_AMOUNT", "DIFF_AMOUNT"}, true);
  amounts(data, {"PREV_INV_AMOUNT", "PREV_AMOUNT"}, false);
  O_Column* user = data->get_column_by_id("USER_NO");
  user->SetDict_ID("S_USER");
  user->SetNo_Duplication(kLogicTrue);
  user->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { USER_NO_Valid(c, r, ok); });
  if (auto* process = dynamic_cast<O_Btn_Column*>(data->get_column_by_id("PROCESS_BTN_COL")))
    process->SetOnClick([this](O_Column* c, int r) { Process_btn_colClick(c, r); });
  data->SetOn_Delete_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { data_Grid_Delete_Row(r, g, ok); });
  data->SetSaved_Flds_Event([this](O_Flds* f) { data_GridSaved_Flds_Event(f); });
  Place_Editor_Grid(*this, data, 8, 44, 856, 340);
  f_data = data;

  // Shown only, filled by the counting: no key column (see the dialog).
  auto* money = new O_Grid(money_parent);
  money->SetName("MONEY_SETS_USER_GRID");
  money->SetTable_Info_Name("DS_MONEY_SET_TRANS_TBL");
  // The cashier column has an id of its own, MONEY_SETS_USER_NO, but is stored as USER_NO. Code
  // must use the column id for cells and the field name for records. Cashier number and
  // denomination number together identify a row here.
  Add_Editor_Columns(money, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, kShown, 40},
      {"MONEY_SETS_USER_NO", IS_EDIT, "USER_NO", nullptr, "الصراف", "Cashier", true, kShown, 90},
      {"USER_NAME", IS_TEXT_EDIT, "", nullptr, "الإسم", "Name", false, kShown, 170},
      {"DS_MONEY_SET", IS_NUM_EDIT, "DS_MONEY_SET", nullptr, "رقم الفئة", "Set No", true, kShown, 70},
      {"SET_NAME", IS_TEXT_EDIT, "", nullptr, "الفئة", "Money Set", false, kShown, 150},
      {"SET_AMOUNT", IS_NUM_EDIT, "SET_AMOUNT", nullptr, "القيمة", "Value", true, kShown, 90},
      {"SET_COUNT", IS_NUM_EDIT, "SET_COUNT", nullptr, "العدد", "Count", true, kShown, 90},
      {"TOTAL_AMOUNT", IS_NUM_EDIT, "", nullptr, "الإجمالي", "Total", false, kShown, 110},
  });
  amounts(money, {"SET_AMOUNT", "SET_COUNT"}, false);
  amounts(money, {"TOTAL_AMOUNT"}, true);
  // Rows come from Apply_Counts or from the stored document, so the user gets no empty row to type
  // in.
  money->SetAppend(kLogicFalse);
  money->SetSaved_Flds_Event([this](O_Flds* f) { Money_sets_user_GridSaved_Flds_Event(f); });
  Place_Editor_Grid(*this, money, 8, 8, 856, 376);
  f_money = money;
}

const O_Form_Handlers& TT_DS_CASHIER_DLV::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_CASHIER_DLV;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_db_trans", &F::O_DEFrmProp1After_db_trans);
    t.Add("DS_TRANSValidate", &F::DS_TRANSValidate);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("SL_LOC_IDInitData", &F::SL_LOC_IDInitData);
    return t;
  }();
  return table;
}

// Adds the cashier's number to the message when a save was refused because of his earlier
// hand-over. Other errors, and the same error with no cashier noted, go to the base. In the hidden
// state nothing is shown and kLogicFalse is still returned, so the refusal stands.
T_Logic TT_DS_CASHIER_DLV::Execute_Error(int Error_No) {
  if (Error_No != kErr_Invalid_Data || f_changed_user.empty()) return O_DEForm::Execute_Error(Error_No);
  if (in_hidden_state()) return kLogicFalse;
  const std::string user = f_changed_user;
  return Show_Error_No_Extra(GetLanguage(), Error_No,
                             Utf8_To_Cp1256(" - تغير تسليم سابق للصراف ") + user +
                                 Utf8_To_Cp1256("، أعد تعبئة البيانات"),
                             " - an earlier hand-over of cashier " + user + " changed: Fill Data again");
}

std::string TT_DS_CASHIER_DLV::control_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
std::string TT_DS_CASHIER_DLV::trans_date() {
  auto* c = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
std::string TT_DS_CASHIER_DLV::sl_loc() { return control_text("SL_LOC_ID"); }

// Row numbers start at 1, so 0 can stand for "not found".
int TT_DS_CASHIER_DLV::user_row(const std::string& user) {
  for (int row : filled_rows(*f_data, "USER_NO"))
    if (Trim_Text(f_data->Get_astext("USER_NO", row)) == user) return row;
  return 0;
}

// Difference is invoices less cash: 200 to hand over and 190 counted give 10, and a negative
// figure means more cash than invoices. It must be called after each change of INV_AMOUNT or
// AMOUNT.
void TT_DS_CASHIER_DLV::show_diff(int row) {
  Decimal diff;
  if (Dec_Sub(cell_or_zero(*f_data, "INV_AMOUNT", row), cell_or_zero(*f_data, "AMOUNT", row), diff) == 0)
    set_dec(*f_data, "DIFF_AMOUNT", row, diff);
}

// Puts one cashier's figures for the day in his row. Names are written only if the record brings
// one, so that names already found in the user table are not wiped out.
void TT_DS_CASHIER_DLV::show_day(int row, const T_Cashier_Day& day) {
  if (!Trim_Text(day.aname).empty() || !Trim_Text(day.lname).empty())
    set_names(*f_data, "USER_NAME", row, day.aname, day.lname);
  set_dec(*f_data, "INV_AMOUNT", row, day.to_hand_over);
  set_dec(*f_data, "PREV_INV_AMOUNT", row, day.prev_inv_amount);
  set_dec(*f_data, "PREV_AMOUNT", row, day.prev_amount);
  // Cash becomes 0 only where the cell is blank; an amount already counted stays when the cashier
  // is validated again.
  if (Trim_Text(f_data->Get_astext("AMOUNT", row)).empty()) set_dec(*f_data, "AMOUNT", row, Decimal());
  show_diff(row);
}

void TT_DS_CASHIER_DLV::show_money_page() {
  // The count is tested because the tabs are added only when both pages were found.
  if (f_pages != nullptr && f_pages->count() > 1) f_pages->setTabVisible(1, true);
}

void TT_DS_CASHIER_DLV::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The counted denominations are shown once a cashier is counted.
  if (f_pages != nullptr && f_pages->count() > 1) {
    f_pages->setTabVisible(1, false);
    f_pages->setCurrentIndex(0);
  }
}

void TT_DS_CASHIER_DLV::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kCashier_Dlv_Type);
}

void TT_DS_CASHIER_DLV::SL_LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Trim_Text(DS_Globals().Sales_Location_Id));
}

// Runs for a document that was found and accepted; a new one leaves at once. Besides blocking
// changes it rebuilds the columns that are not stored: names, differences and totals.
void TT_DS_CASHIER_DLV::DS_TRANSValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // A stored hand-over is not changed: its save stays off.
  Set_Button_Status("SYS_BTN_SAVE", kLogicFalse);
  Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", "U");
  // The cashier rows have to be completed first, because the money rows below copy their names
  // from them and do not read the user table again.
  for (int row : filled_rows(*f_data, "USER_NO")) {
    keys.put_text("USER_ID", Trim_Text(f_data->Get_astext("USER_NO", row)));
    O_Flds rec;
    // A user who can no longer be read keeps an empty name, and the document still opens.
    if (Get_Table_Rec(Getsession_id(), "S_USER_TBL", &keys, &rec, "") == 0)
      set_names(*f_data, "USER_NAME", row, rec.AsText("ANAME"), rec.AsText("LNAME"));
    show_diff(row);
  }
  std::vector<T_Money_Set> sets;
  Read_Money_Sets(Getsession_id(), false, sets);
  for (int row : filled_rows(*f_money, "MONEY_SETS_USER_NO")) {
    const std::string user = Trim_Text(f_money->Get_astext("MONEY_SETS_USER_NO", row));
    if (const int at = user_row(user); at != 0)
      set_names(*f_money, "USER_NAME", row, f_data->Get_atext("USER_NAME", at), f_data->Get_ltext("USER_NAME", at));
    const std::string number = Trim_Text(f_money->Get_astext("DS_MONEY_SET", row));
    for (const T_Money_Set& set : sets)
      if (std::to_string(set.number) == number) set_names(*f_money, "SET_NAME", row, set.aname, set.lname);
    Decimal total;
    if (Money_Set_Total(cell_or_zero(*f_money, "SET_COUNT", row), cell_or_zero(*f_money, "SET_AMOUNT", row), total) ==
        0)
      set_dec(*f_money, "TOTAL_AMOUNT", row, total);
  }
  if (!filled_rows(*f_money, "MONEY_SETS_USER_NO").empty()) show_money_page();
}

// Adds the cashiers of the day who are not yet in the grid. Rows already there are left alone,
// with their counted cash, so the button can be pressed again. Date and read are checked before
// the first row is touched, so a failure changes nothing.
void TT_DS_CASHIER_DLV::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  const std::string date = trans_date();
  if (Check_Pay_Date(date) != 0) {
    Execute_Error(kErr_Invalid_Date);
    return;
  }
  std::vector<T_Cashier_Day> days;
  if (const int rc = Read_Cashier_Days(Getsession_id(), sl_loc(), date, "", days); rc != 0) {
    Execute_Error(rc);
    return;
  }
  // While this is set, USER_NO_Valid returns at once. The figures of all cashiers have just been
  // read together, so validating each number written below would only read them again one by one.
  f_filling = true;
  for (const T_Cashier_Day& day : days) {
    if (user_row(day.user_id) != 0) continue;
    int row = 0;
    // The first empty row is used before one is added, so that no blank rows are left between
    // cashiers.
    for (int r = 1; r <= f_data->Row_Count() && row == 0; ++r)
      if (f_data->Empty_Row(r) == kLogicTrue) row = r;
    if (row == 0) row = f_data->Add_Empty_Row();
    f_data->Set_astext("USER_NO", row, day.user_id);
    show_day(row, day);
  }
  f_filling = false;
  SetDataChanged(kLogicTrue);
  f_data->update();
}

// Checks a cashier typed by hand and loads his day. A blank cell is accepted. The order matters:
// the user must exist before the names are shown, and the date must be valid before the day's
// figures are read for it.
void TT_DS_CASHIER_DLV::USER_NO_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  if (f_filling) return;
  const std::string user = Trim_Text(f_data->Get_astext("USER_NO", Row_No));
  if (user.empty()) return;
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", "U");
  keys.Add_Text_Fld("USER_ID", user);
  O_Flds rec;
  if (const int rc = Get_Table_Rec(Getsession_id(), "S_USER_TBL", &keys, &rec, ""); rc != 0) {
    // "No data" from the user table means that the number is unknown, so it is shown as a code not
    // in the master; other statuses keep their own message.
    OK = Execute_Error(rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc);
    return;
  }
  set_names(*f_data, "USER_NAME", Row_No, rec.AsText("ANAME"), rec.AsText("LNAME"));
  const std::string date = trans_date();
  if (Check_Pay_Date(date) != 0) {
    OK = Execute_Error(kErr_Invalid_Date);
    return;
  }
  T_Cashier_Day day;
  if (const int rc = Read_Cashier_Day(Getsession_id(), sl_loc(), date, user, day); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  show_day(Row_No, day);
}

// Opens the counting dialog for one cashier, shows his earlier count in it and takes the new one
// over. Until the dialog is confirmed neither grid is changed, so leaving it otherwise keeps the
// former count.
void TT_DS_CASHIER_DLV::Process_btn_colClick(O_Column* Col, int Row_No) {
  (void)Col;
  const std::string user = Trim_Text(f_data->Get_astext("USER_NO", Row_No));
  if (user.empty()) return;
  // The dialog belongs to this screen alone: made here, never from a menu.
  auto made = std::make_unique<TP_DS_MONEY_SETS>();
  made->Set_Definition_Name("TP_DS_MONEY_SETS");
  made->Create(this);
  made->Setsession_id(Getsession_id());
  // The load status is checked before the grid is used or the dialog started; a dialog whose
  // definition failed is logged and not shown.
  if (made->Load_Status() != 0) {
    Write_Err_Log(Getsession_id(), "Screen TP_DS_MONEY_SETS not made: " + made->Load_Error());
    return;
  }
  TP_DS_MONEY_SETS* dialog = made.get();
  dialog->SetOwner_Module_Id(GetOwner_Module_Id());
  dialog->Start_Form(dialog);
  dialog->Set_Lang(GetLanguage());
  dialog->fill_money_sets();
  for (int row : filled_rows(*f_money, "MONEY_SETS_USER_NO")) {
    if (Trim_Text(f_money->Get_astext("MONEY_SETS_USER_NO", row)) != user) continue;
    const std::string number = Trim_Text(f_money->Get_astext("DS_MONEY_SET", row));
    Decimal amount, count;
    // Rows that cannot be read are passed over, which also keeps std::stoi below from getting an
    // empty text.
    if (number.empty() || !cell_dec(*f_money, "SET_AMOUNT", row, amount) ||
        !cell_dec(*f_money, "SET_COUNT", row, count))
      continue;
    dialog->Put_Count(std::stoi(number), amount, count);
  }
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // The flag is read right after Show_Form, so the call has to wait until the dialog closes; f_ok
  // is set only by a confirmed, readable count.
  if (!dialog->ok()) return;
  std::vector<TP_DS_MONEY_SETS::Count> counts;
  Decimal total;
  if (!dialog->Counts(counts, total)) return;
  Apply_Counts(Row_No, counts, total);
}

// Merges a count into the money grid by cashier and denomination. An existing pair is overwritten,
// so counting the same cashier twice does not double his rows. Denominations he had before that
// are missing from the new counts keep their rows.
void TT_DS_CASHIER_DLV::Apply_Counts(int row, const std::vector<TP_DS_MONEY_SETS::Count>& counts, Decimal total) {
  const std::string user = Trim_Text(f_data->Get_astext("USER_NO", row));
  for (const TP_DS_MONEY_SETS::Count& c : counts) {
    const std::string number = std::to_string(c.number);
    int at = 0;
    for (int r : filled_rows(*f_money, "MONEY_SETS_USER_NO"))
      if (Trim_Text(f_money->Get_astext("MONEY_SETS_USER_NO", r)) == user &&
          Trim_Text(f_money->Get_astext("DS_MONEY_SET", r)) == number)
        at = r;
    // No row for this pair yet: the first empty row is taken or a new one added, and the two keys
    // are written at once so that the next search finds it.
    if (at == 0) {
      for (int r = 1; r <= f_money->Row_Count() && at == 0; ++r)
        if (f_money->Empty_Row(r) == kLogicTrue) at = r;
      if (at == 0) at = f_money->Add_Empty_Row();
      f_money->Set_astext("MONEY_SETS_USER_NO", at, user);
      f_money->Set_astext("DS_MONEY_SET", at, number);
    }
    set_names(*f_money, "USER_NAME", at, f_data->Get_atext("USER_NAME", row), f_data->Get_ltext("USER_NAME", row));
    set_names(*f_money, "SET_NAME", at, c.aname, c.lname);
    set_dec(*f_money, "SET_AMOUNT", at, c.set_amount);
    set_dec(*f_money, "SET_COUNT", at, c.set_count);
    Decimal line;
    if (Money_Set_Total(c.set_count, c.set_amount, line) == 0) set_dec(*f_money, "TOTAL_AMOUNT", at, line);
  }
  // The cash of the cashier is the total of this count and replaces the former amount; it is not
  // added to it. The difference depends on it and so comes after.
  set_dec(*f_data, "AMOUNT", row, total);
  show_diff(row);
  show_money_page();
  SetDataChanged(kLogicTrue);
  f_data->update();
  f_money->update();
}

void TT_DS_CASHIER_DLV::data_Grid_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok) {
  (void)Grid;
  (void)Ok;
  const std::string user = Trim_Text(f_data->Get_astext("USER_NO", Row_No));
  if (user.empty()) return;
  // The cashier's counted denominations go with his row; otherwise they would be saved for a
  // cashier no longer in the document. The loop runs from the last row up, because deleting a row
  // moves those below it: going down, the row after a deleted one would be missed.
  for (int row = f_money->Row_Count(); row >= 1; --row)
    if (Trim_Text(f_money->Get_astext("MONEY_SETS_USER_NO", row)) == user) f_money->Force_Delete_Row(row);
}

// The location and date stand in the header and have no column in the grids, so they are added to
// the fields of a row being saved. The money grid uses the same handler, which keeps both tables
// on the same location and date.
void TT_DS_CASHIER_DLV::data_GridSaved_Flds_Event(O_Flds* Flds) {
  Flds->put_text("SL_LOC_ID", sl_loc());
  Flds->put_date("TRANS_DATE", trans_date());
}

void TT_DS_CASHIER_DLV::Money_sets_user_GridSaved_Flds_Event(O_Flds* Flds) { data_GridSaved_Flds_Event(Flds); }

void TT_DS_CASHIER_DLV::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // Refusals go through the session's error number, which the save shows.
  (void)OK;
  const std::string session = Getsession_id();
  // Cleared on every save attempt, so that a cashier named by an earlier refusal is not shown with
  // a new error.
  f_changed_user.clear();
  if (RecExist() == kLogicTrue) {
    // A stored hand-over cannot be changed.
    Set_Session_Error_No(session, kErr_Invalid_Data);
    return;
  }
  const std::string date = trans_date();
  if (Check_Pay_Date(date) != 0) {
    Set_Session_Error_No(session, kErr_Invalid_Date);
    return;
  }
  if (filled_rows(*f_data, "USER_NO").empty()) {
    Set_Session_Error_No(session, kErr_Data_Empty);
    return;
  }
  // Held to the end of the transaction: no other hand-over is saved
  // between this check and this commit.
  f_turn = std::make_unique<Auto_Number_Turn>(session, Master_Table_Info());
  // Collects the previous amounts as they stand in the grid, that is, as read when the cashier was
  // filled in. They are compared with the present state, so a hand-over changed in the meantime is
  // noticed.
  std::vector<T_Handover_Seen> seen;
  for (int row : filled_rows(*f_data, "USER_NO")) {
    T_Handover_Seen cashier;
    cashier.user_id = Trim_Text(f_data->Get_astext("USER_NO", row));
    cashier.prev_inv_amount = cell_or_zero(*f_data, "PREV_INV_AMOUNT", row);
    cashier.prev_amount = cell_or_zero(*f_data, "PREV_AMOUNT", row);
    seen.push_back(std::move(cashier));
  }
  std::string changed;
  if (const int rc = Check_Earlier_Handovers(session, sl_loc(), date, seen, changed); rc != 0) {
    // Has to be set together with the session error: Execute_Error uses it to tell the user which
    // cashier to fill in again.
    f_changed_user = changed;
    Set_Session_Error_No(session, rc);
  }
}

void TT_DS_CASHIER_DLV::O_DEFrmProp1After_db_trans(QObject* Sender) {
  (void)Sender;
  // Ends the turn taken in O_DEFrmProp1Before_Save, so that other hand-overs can be saved. A save
  // refused before the turn was taken has nothing to release, and resetting an empty pointer does
  // nothing.
  f_turn.reset();
}

// Three definitions but two classes are registered: the counting dialog is created directly in
// Process_btn_colClick, which needs its definition by name but no class entry.
void Register_Cash_Dlv_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TB_DS_MONEY_SETS", "b_ds_money_sets.json", embedded::distr_b_ds_money_sets_json);
  Register_Screen_Definition("TP_DS_MONEY_SETS", "p_ds_money_sets.json", embedded::distr_p_ds_money_sets_json);
  Register_Screen_Definition("TT_DS_CASHIER_DLV", "t_ds_cashier_dlv.json", embedded::distr_t_ds_cashier_dlv_json);
  Register_Screen_Class<TB_DS_MONEY_SETS>("TB_DS_MONEY_SETS");
  Register_Screen_Class<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV");
}

}  // namespace vdo
