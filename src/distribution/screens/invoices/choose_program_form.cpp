// The choose-program dialog (see choose_program_form.h).
#include "distribution/screens/invoices/choose_program_form.h"

#include <QWidget>
#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/choice_codes.h"
#include "distribution/invoices/program_gifts.h"
#include "distribution/invoices/program_offer_list.h"
#include "distribution/screens/invoices/program_items_forms.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Lets a user choose, in a modal dialog, which programs, BP offers and activation offers an
// invoice takes, and turns the choice into gift items. Get_Program_Gift_Items collects the
// candidates, Choose_Program_Dialog builds and shows the form, Fill_Grids spreads the candidates
// over three grids by OFFER_TYPE, and Get_Chosen reads the accepted rows back into a table. While
// the dialog is open, the cell validations hold the entered times within the row limits and the BP
// allowances, which live in named controls of the form. INV_BP must be set before the grids are
// filled, and the candidate table must outlive the dialog.
extern const std::string_view distr_p_ds_choose_program_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
constexpr T_Control_Mode kEdited = CONTROL_IS_EDITED;
constexpr T_Control_Mode kHidden = CONTROL_IS_HIDDEN;
// A new-distributor choice's row.
constexpr T_Color kYellow = 0xFFFF;

// Text that does not convert counts as zero, so the sums and limit checks built on this need no
// error path of their own.
Decimal cell_dec(O_Grid& grid, const char* column, int row) {
  Decimal out;
  return Text2Dec(Trim_Text(grid.Get_astext(column, row)), out) == 0 ? out : Decimal();
}

// Goes through the decimal reader and divides by one, so a count cell gets the same trimming and
// zero fallback as a BP cell.
int cell_int(O_Grid& grid, const char* column, int row) {
  return static_cast<int>(Div_Int(cell_dec(grid, column, row), Decimal::Of_Int(1)));
}

// The product is kept at the full decimal scale; when Dec_Mul reports an error the result is zero.
// For example, 3 times at 50 BP give 150.
Decimal times_bp(int times, Decimal bp) {
  Decimal out;
  return Dec_Mul(Decimal::Of_Int(times), bp, Decimal::kScale, out) == 0 ? out : Decimal();
}

void set_dec(O_Grid& grid, const char* column, int row, Decimal value) {
  grid.Set_astext(column, row, Dec2Text(value));
}

// A name that is not on the form, or is not an O_Control, is passed over silently, so a control
// renamed in the definition stops being updated without any error.
void set_control_dec(QWidget* form, const char* name, Decimal value) {
  if (auto* control = dynamic_cast<O_Control*>(form->findChild<QWidget*>(name))) control->SetAsText(Dec2Text(value));
}

// A missing control and unreadable text both give zero. For an allowance control that means
// nothing may be chosen against it, because any positive BP is then above the limit.
Decimal control_dec(QWidget* form, const char* name) {
  auto* control = dynamic_cast<O_Control*>(form->findChild<QWidget*>(name));
  Decimal out;
  if (control == nullptr || Text2Dec(Trim_Text(control->GetAsText()), out) != 0) return Decimal();
  return out;
}

// The row of the grid whose key columns hold the values; 0 when none.
int find_row(O_Grid& grid, const char* column, const std::string& value, const char* column2 = nullptr,
             const std::string& value2 = "") {
  // Grid rows count from 1, which leaves 0 free to mean not found; callers test for a result above
  // 0.
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (grid.Get_astext(column, row) == value && (column2 == nullptr || grid.Get_astext(column2, row) == value2))
      return row;
  return 0;
}

// A grid on its panel of the definition (the form when the panel is
// missing), below the panel's caption.
O_Grid* make_grid(QWidget& form, const char* panel, const char* name, const std::vector<Editor_Column>& columns) {
  // Panels are looked up by name, so the form's own Create has to run first. Without the panel the
  // grid still gets a parent and the screen stays usable.
  QWidget* parent = form.findChild<QWidget*>(panel);
  auto* grid = new O_Grid(parent != nullptr ? parent : &form);
  grid->SetName(name);
  Add_Editor_Columns(grid, columns);
  return grid;
}

void set_names(O_Grid& grid, const char* column, int row, const std::string& aname, const std::string& lname) {
  grid.Set_atext(column, row, aname);
  grid.Set_ltext(column, row, lname);
}

}  // namespace

// The base Create comes first because the panels the grids are placed on come from it. Hidden
// columns still matter: MAX_TIMES limits the entered times, and PROGRAM_PREV_BP and the activation
// name and BP are carried through to the chosen table.
void TP_DS_Choose_program::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_data_grid = make_grid(*this, "PROGRAM_PANEL", "DATA_GRID",
                          {
                              {"DS_PROGRAM_OFFER", IS_EDIT, "", nullptr, "الرقم", "Code", false, kShown, 70},
                              {"DS_PROGRAM_OFFER_NAME", IS_TEXT_EDIT, "", nullptr, "الوصف", "Descr.", false, kShown,
                               130},
                              {"PROGRAM_BP", IS_NUM_EDIT, "", nullptr, "نقاط البرنامج", "Program BP", false, kShown, 80},
                              {"CHOOSE_PROGRAM", IS_CHECK, "", nullptr, "إختيار", "Choose", false, kHidden, 50},
                              {"TIMES", IS_NUM_EDIT, "", nullptr, "عدد المرات", "Times", false, kEdited, 70},
                              {"CHOOSE_BP", IS_NUM_EDIT, "", nullptr, "نقاط الإختيار", "Choice BP", false, kShown, 80},
                              {"AVAILABLE_TIMES", IS_NUM_EDIT, "", nullptr, "المرات المتاحة", "Available Times", false,
                               kShown, 90},
                              {"PROGRAM_PREV_BP", IS_NUM_EDIT, "", nullptr, "النقاط السابقة", "Prev. BP", false, kHidden,
                               70},
                              {"PROGRAM_CHOICE", IS_EDIT, "", nullptr, "نوع البرنامج", "Program Kind", false, kShown, 80},
                              {"PROG_CHOICE_DESCR", IS_TEXT_EDIT, "", nullptr, "وصف نوع البرنامج", "Program Kind Descr",
                               false, kShown, 150},
                              {"MAX_TIMES", IS_NUM_EDIT, "", nullptr, "النقاط السابقة", "Prev. BP", false, kHidden, 70},
                          });
  for (const char* id : {"TIMES", "AVAILABLE_TIMES"})
    f_data_grid->get_column_by_id(id)->SetOn_PreValid(
        [this](O_Column* c, int r, T_Logic& ok) { TIMES_PreValid(c, r, ok); });
  // TIMES is the one program column a user edits, so the recalculation of CHOOSE_BP and both
  // allowance checks hang on it alone.
  f_data_grid->get_column_by_id("TIMES")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { TIMES_Valid(c, r, ok); });
  Place_Editor_Grid(*this, f_data_grid, 8, 26, 724, 170);

  f_offer_grid = make_grid(*this, "OFFERS_PANEL", "OFFER_GRID",
                           {
                               {"DS_OFFER_BP", IS_EDIT, "", nullptr, "الرقم", "Code", false, kShown, 70},
                               {"DS_OFFER_BP_NAME", IS_TEXT_EDIT, "", nullptr, "الوصف", "Descr.", false, kShown, 140},
                               {"OFFER_BP", IS_NUM_EDIT, "", nullptr, "نقاط العرض", "Offer BP", false, kShown, 90},
                               {"OFFER_TIMES", IS_NUM_EDIT, "", nullptr, "عدد المرات", "Times", false, kEdited, 80},
                               {"TOTAL_OFFER_CHOOSE_BP", IS_NUM_EDIT, "", nullptr, "مجموع نقاط الإختيار",
                                "Choice Total BP", false, kShown, 120},
                               {"OFFER_MAX_TIMES", IS_NUM_EDIT, "", nullptr, "", "", false, kHidden, 60},
                           });
  // The column is summed and drawn in the footer, and the grid's own footer is switched on as
  // well; OFFER_TIMES_Valid refreshes the sum after each change.
  O_Column* total = f_offer_grid->get_column_by_id("TOTAL_OFFER_CHOOSE_BP");
  total->SetSummed(kLogicTrue);
  total->SetFooter_Draw(kLogicTrue);
  f_offer_grid->SetFooter_Draw(kLogicTrue);
  f_offer_grid->get_column_by_id("OFFER_TIMES")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { OFFER_TIMES_Valid(c, r, ok); });
  Place_Editor_Grid(*this, f_offer_grid, 8, 26, 484, 120);

  f_activation_grid = make_grid(
      *this, "ACTIVATION_PANEL", "ACTIVATION_GRID",
      {
          {"ACTIVATION_DS_OFFER_BP", IS_EDIT, "", nullptr, "الرقم", "Code", false, kShown, 80},
          {"ACTIVATION_DS_OFFER_BP_NAME", IS_TEXT_EDIT, "", nullptr, "", "", false, kHidden, 150},
          {"ACTIVATION_OFFER_BP", IS_NUM_EDIT, "", nullptr, "", "", false, kHidden, 60},
          {"ACTIVATION_OFFER_TIMES", IS_NUM_EDIT, "", nullptr, "عدد المرات", "Times", false, kShown, 80},
          {"ACTIVATION_ITEM_ID", IS_EDIT, "", nullptr, "الصنف", "Item", false, kEdited, 110},
          {"ACTIVATION_ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الوصف", "Descr.", false, kShown, 200},
      });
  f_activation_grid->get_column_by_id("ACTIVATION_OFFER_TIMES")
      ->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { OFFER_TIMES_Valid(c, r, ok); });
  O_Column* item = f_activation_grid->get_column_by_id("ACTIVATION_ITEM_ID");
  // The item is limited twice by the same BP bounds: once in the search list and once when an id
  // is validated, so an id typed without searching meets the same condition.
  item->SetDict_ID("ST_ITEM");
  item->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { ACTIVATION_ITEM_IDSearch_Query_Filter_Event(s, flds); });
  item->Setvalid_Filter_Event([this](O_PreControl* s) { ACTIVATION_ITEM_IDvalid_Filter_Event(s); });
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ACTIVATION_ITEM_ID_Valid(c, r, ok); });
  Place_Editor_Grid(*this, f_activation_grid, 8, 26, 484, 100);
  // Made after the screen's controls read their dictionaries.
  f_activation_grid->Load_From_Dict();
}

const O_Form_Handlers& TP_DS_Choose_program::Form_Handlers() const {
  // The table is built once, on the first call, and shared by every instance. That works because
  // it holds member function pointers and no object.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Choose_program;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Choose_program::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() != nullptr) Panel()->Hide_Button("SYS_BTN_CLEAR_FORM");
}

void TP_DS_Choose_program::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The only place that marks the dialog as accepted. Choose_Program_Dialog reads the flag after
  // the form is closed; if it was never set, the chosen table stays empty.
  f_ok = kLogicTrue;
}

void TP_DS_Choose_program::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Closing ends the modal display, and control goes back to Choose_Program_Dialog, which then
  // reads the grids.
  close();
}

// The cells stay enterable.
void TP_DS_Choose_program::TIMES_PreValid(O_Column* Col, int Row_No, T_Logic& OK) { (void)Col, (void)Row_No, (void)OK; }

// Returns 0 when the row's times fit, otherwise kDS_Times_Exceeded. A row with no times passes at
// once, and a MAX_TIMES of zero means that only AVAILABLE_TIMES limits the row.
int TP_DS_Choose_program::Check_Row_Times(int Row_No) {
  O_Grid& grid = *f_data_grid;
  int n = cell_int(grid, "TIMES", Row_No);
  if (n == 0) return 0;
  // A C2 row is measured by a shared count: the times of all rows that have a MAX_TIMES are added
  // up and compared with this row's limits. With AVAILABLE_TIMES 5 and MAX_TIMES 3, two such rows
  // at 2 times each make 4, and since 3 is less than 4 the entry is refused.
  if (Is_C2_Code(grid.Get_astext("PROGRAM_CHOICE", Row_No))) {
    n = 0;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (cell_int(grid, "MAX_TIMES", row) > 0) n += cell_int(grid, "TIMES", row);
  }
  const int max_times = cell_int(grid, "MAX_TIMES", Row_No);
  if (cell_int(grid, "AVAILABLE_TIMES", Row_No) < n || (max_times > 0 && max_times < n)) return kDS_Times_Exceeded;
  return 0;
}

// Adds up the BP chosen under one mark and compares it with that mark's allowance. With 100
// allowed and rows of 40 and 30, the rest control shows 30; raising the 30 to 70 makes 110 and is
// refused, leaving the rest control as it was. Using the allowance exactly is accepted, with a
// rest of 0.
int TP_DS_Choose_program::Check_Chosen_BP(const std::string& mark, int Row_No) {
  O_Grid& grid = *f_data_grid;
  const char* allowed_name = mark == kMark_C1 ? "MARK_1_ALLOWED_BP" : mark == "C2" ? "MARK_2_ALLOWED_BP" : nullptr;
  const char* rest_name = mark == kMark_C1 ? "MARK_1_REST_BP" : "MARK_2_REST_BP";
  const Decimal allowed = allowed_name != nullptr ? control_dec(this, allowed_name) : Decimal();
  const std::string code = grid.Get_astext("PROGRAM_CHOICE", Row_No);
  // When the row being validated has a C2 code containing C23, the sum is worked out from TIMES
  // and PROGRAM_BP over the rows that Is_C2_Code accepts. In the other cases the stored CHOOSE_BP
  // is added for rows whose code begins with the mark, in upper or lower case.
  const bool c2_month3 = mark == "C2" && Is_C2_Code(code) && Code_Contains("C23", code);
  Dec_Sum chosen;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    const std::string row_code = grid.Get_astext("PROGRAM_CHOICE", row);
    if (c2_month3) {
      if (Is_C2_Code(row_code))
        chosen.Add(times_bp(cell_int(grid, "TIMES", row), cell_dec(grid, "PROGRAM_BP", row)));
    } else if (Upper_Text(row_code).rfind(mark, 0) == 0) {
      chosen.Add(cell_dec(grid, "CHOOSE_BP", row));
    }
  }
  if (chosen.Total() > allowed) return kDS_Chosen_BP_Exceeded;
  Decimal rest;
  if (Dec_Sub(allowed, chosen.Total(), rest) != 0) rest = Decimal();
  if (allowed_name != nullptr) set_control_dec(this, rest_name, rest);
  return 0;
}

void TP_DS_Choose_program::TIMES_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // The count is checked before anything is written, so an entry over the row's limits leaves
  // CHOOSE_BP untouched.
  if (const int rc = Check_Row_Times(Row_No); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  O_Grid& grid = *f_data_grid;
  // Must be stored before the allowance checks, because they add up the CHOOSE_BP cells and would
  // otherwise judge the row by its previous value.
  set_dec(grid, "CHOOSE_BP", Row_No, times_bp(cell_int(grid, "TIMES", Row_No), cell_dec(grid, "PROGRAM_BP", Row_No)));
  // Both marks are checked whatever the row's own code is, which also brings both rest controls up
  // to date. The C2 check runs only when the first one passes, so at most one error is shown.
  int rc = Check_Chosen_BP(kMark_C1, Row_No);
  if (rc == 0) rc = Check_Chosen_BP("C2", Row_No);
  if (rc != 0) OK = Execute_Error(rc);
}

// Both the offer and the activation times work on the offer grid's row of
// the same number: an activation offer's BP is not taken from the invoice.
void TP_DS_Choose_program::OFFER_TIMES_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  O_Grid& grid = *f_offer_grid;
  // The row number may come from the activation grid, which can have more rows than the offer
  // grid; without this test the cells below would be addressed on a row that does not exist.
  if (grid.Valid_row_Location(Row_No) != kLogicTrue) return;
  set_dec(grid, "TOTAL_OFFER_CHOOSE_BP", Row_No,
          times_bp(cell_int(grid, "OFFER_TIMES", Row_No), cell_dec(grid, "OFFER_BP", Row_No)));
  Dec_Sum total;
  for (int row = 1; row <= grid.Row_Count(); ++row) total.Add(cell_dec(grid, "TOTAL_OFFER_CHOOSE_BP", row));
  grid.get_column_by_id("TOTAL_OFFER_CHOOSE_BP")->Calc_Summed_Value();
  // All offers together share the invoice's BP. With INV_BP 1000 and an offer of 300 BP, 3 times
  // make 900 and leave a rest of 100, while 4 times make 1200 and are refused before OFFER_REST_BP
  // is written.
  const Decimal inv_bp = control_dec(this, "INV_BP");
  if (total.Total() > inv_bp) {
    OK = Execute_Error(kDS_Chosen_BP_Exceeded);
    return;
  }
  Decimal rest;
  if (Dec_Sub(inv_bp, total.Total(), rest) != 0) rest = Decimal();
  set_control_dec(this, "OFFER_REST_BP", rest);
}

std::string TP_DS_Choose_program::Activation_Bounds_Param(const char* name) const {
  // The parameters given to the dialog win over the global ones. A missing or non-numeric
  // parameter becomes zero, so with neither bound set the filters accept only items whose BP is
  // exactly 0.
  const TC_SA_Params* params = f_params != nullptr ? f_params : Get_SA_Params();
  Decimal value;
  if (params == nullptr || Text2Dec(Trim_Text(params->Param_Text(name)), value) != 0) value = Decimal();
  return Dec2Text(value);
}

// The bounds are read as numbers and bound into the search.
void TP_DS_Choose_program::ACTIVATION_ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The two field names must match the ## names in the condition below, since that is how the
  // values reach the query. A sender that is not an O_CustomControl gets no filter at all.
  Flds.Add_Num_Fld("MIN_ACTIVATION_ITEM_BP", Text2Num(Activation_Bounds_Param("DS_MIN_ACTIVATION_ITEM_BP")));
  Flds.Add_Num_Fld("MAX_ACTIVATION_ITEM_BP", Text2Num(Activation_Bounds_Param("DS_MAX_ACTIVATION_ITEM_BP")));
  control->SetSQL_Where("A.ITEM_BP >= ##MIN_ACTIVATION_ITEM_BP AND A.ITEM_BP <= ##MAX_ACTIVATION_ITEM_BP");
}

// The validation's condition is text: the bounds go in as numbers read
// back from the parameters, never as the parameter's own text.
void TP_DS_Choose_program::ACTIVATION_ITEM_IDvalid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  control->SetValid_Filter("ITEM_BP >= " + Activation_Bounds_Param("DS_MIN_ACTIVATION_ITEM_BP") +
                           " AND ITEM_BP <= " + Activation_Bounds_Param("DS_MAX_ACTIVATION_ITEM_BP"));
}

void TP_DS_Choose_program::ACTIVATION_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Flds record;
  // Valid_Cell_Id both checks the id and fills the record, and Execute_Error turns its code into
  // the result. The names are copied only on success, in both languages.
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, &record));
  if (OK != kLogicTrue) return;
  set_names(*f_activation_grid, "ACTIVATION_ITEM_NAME", Row_No, record.AsText("ANAME"), record.AsText("LNAME"));
}

void TP_DS_Choose_program::Fill_Grids(const O_Data_Table& candidates) {
  // Only the address is kept, and Get_Chosen goes through this table again later, so the caller
  // must keep it alive and unchanged until then.
  f_data_table = &candidates;
  f_data_grid->Delete_grid_data();
  f_offer_grid->Delete_grid_data();
  f_activation_grid->Delete_grid_data();
  bool activation = false;
  // Takes over a trailing empty row when the grid has one and adds a row otherwise, so the first
  // candidate lands on row 1. The row == 1 cases below depend on that.
  const auto new_row = [](O_Grid& grid) {
    const int last = grid.Row_Count();
    return last > 0 && grid.Empty_Row(last) == kLogicTrue ? last : grid.Add_Empty_Row();
  };
  for (int at = 0; at < candidates.Rows_Count(); ++at) {
    const std::string type = Trim_Text(candidates.Get_Cell_AsText("OFFER_TYPE", at));
    const std::string id = candidates.Get_Cell_AsText("PROG_ID", at);
    const std::string aname = candidates.Get_Cell_AsText("ANAME", at);
    const std::string lname = candidates.Get_Cell_AsText("LNAME", at);
    Decimal bp;
    if (Num2Dec(candidates.Get_Cell_AsNum("BP", at), bp) != 0) bp = Decimal();
    const int times = candidates.Get_Cell_AsInt("TIMES", at);
    if (type == kOffer_Type_Program) {
      const std::string choice = candidates.Get_Cell_AsText("CHOICE", at);
      // Candidates with no times left are dropped. The duplicate test uses id and choice together,
      // so one program offered under two choices gets two rows, while a repeat of the same pair is
      // skipped.
      if (times <= 0 || find_row(*f_data_grid, "DS_PROGRAM_OFFER", id, "PROGRAM_CHOICE", choice) > 0) continue;
      const std::string mark = Code_Mark(choice);
      Decimal available;
      if (Num2Dec(candidates.Get_Cell_AsNum("AVAILABLE_DISTR_BP", at), available) != 0) available = Decimal();
      // The allowance belongs to the mark, not to the row: each listed candidate of a mark writes
      // it again, so the last one decides. The rest starts equal to the allowance because nothing
      // is chosen yet.
      if (mark == kMark_C1) {
        set_control_dec(this, "MARK_1_ALLOWED_BP", available);
        set_control_dec(this, "MARK_1_REST_BP", available);
      } else if (mark == "C2") {
        set_control_dec(this, "MARK_2_ALLOWED_BP", available);
        set_control_dec(this, "MARK_2_REST_BP", available);
      }
      O_Grid& grid = *f_data_grid;
      const int row = new_row(grid);
      grid.Set_astext("DS_PROGRAM_OFFER", row, id);
      set_names(grid, "DS_PROGRAM_OFFER_NAME", row, aname, lname);
      grid.Set_astext("PROGRAM_CHOICE", row, choice);
      set_names(grid, "PROG_CHOICE_DESCR", row, Mark_AName(mark), Mark_LName(mark));
      grid.Set_astext("AVAILABLE_TIMES", row, std::to_string(times));
      set_dec(grid, "PROGRAM_BP", row, bp);
      grid.Set_astext("PROGRAM_PREV_BP", row, Num2Text(candidates.Get_Cell_AsNum("PROG_PREV_BP", at)));
      grid.Set_astext("MAX_TIMES", row, std::to_string(candidates.Get_Cell_AsInt("MAX_TIMES", at)));
      if (Is_C2_Code(choice)) grid.Set_row_Color(row, kYellow);
      f_has_data = true;
    } else if (type == kOffer_Type_BP) {
      O_Grid& grid = *f_offer_grid;
      if (find_row(grid, "DS_OFFER_BP", id) > 0) continue;
      const int row = new_row(grid);
      grid.Set_astext("DS_OFFER_BP", row, id);
      set_names(grid, "DS_OFFER_BP_NAME", row, aname, lname);
      set_dec(grid, "OFFER_BP", row, bp);
      // Only the first offer is proposed, at the highest count the invoice covers: INV_BP 1000
      // with an offer of 300 BP gives 3. Validating the cell then fills the total and the rest as
      // if the count had been typed. Later offers start without times.
      if (row == 1) {
        grid.Set_astext("OFFER_TIMES", row, std::to_string(Div_Int(control_dec(this, "INV_BP"), bp)));
        grid.Valid_Cell("OFFER_TIMES", row);
      }
      f_has_data = true;
    } else if (type == kOffer_Type_Activation) {
      // Activation rows are not tested for duplicates, so each candidate keeps its own row and its
      // own item. Only the first row receives its times.
      O_Grid& grid = *f_activation_grid;
      const int row = new_row(grid);
      grid.Set_astext("ACTIVATION_DS_OFFER_BP", row, id);
      set_names(grid, "ACTIVATION_DS_OFFER_BP_NAME", row, aname, lname);
      set_dec(grid, "ACTIVATION_OFFER_BP", row, bp);
      if (row == 1) grid.Set_astext("ACTIVATION_OFFER_TIMES", row, std::to_string(times));
      activation = true;
      f_has_data = true;
    }
  }
  f_data_grid->Remove_Empty_Rows();
  f_offer_grid->Remove_Empty_Rows();
  // The panel is shown only when at least one activation offer was listed; otherwise its empty
  // grid stays out of sight.
  if (QWidget* panel = findChild<QWidget*>("ACTIVATION_PANEL")) panel->setVisible(activation);
  for (O_Grid* grid : {f_data_grid, f_offer_grid, f_activation_grid}) grid->update();
}

void TP_DS_Choose_program::Get_Chosen(O_Data_Table& chosen) {
  Init_Chosen_Table(chosen);
  const auto add = [&chosen](const std::string& id, const std::string& aname, const std::string& lname,
                             const std::string& choice, int times, const std::string& bp, const std::string& prev_bp,
                             const char* type, const std::string& item) {
    // Add_Empty_Row gives a number counted from 1 while the table's cells count from 0, hence the
    // minus one.
    const int row = chosen.Add_Empty_Row() - 1;
    chosen.Set_Cell_AsText("PROG_ID", row, id);
    chosen.Set_Cell_AsText("ANAME", row, aname);
    chosen.Set_Cell_AsText("LNAME", row, lname);
    chosen.Set_Cell_AsText("CHOICE", row, choice);
    chosen.Set_Cell_AsInt("TIMES", row, times);
    chosen.Set_Cell_AsNum("BP", row, Text2Num(bp));
    chosen.Set_Cell_AsNum("PROG_PREV_BP", row, Text2Num(prev_bp));
    chosen.Set_Cell_AsText("OFFER_TYPE", row, type);
    chosen.Set_Cell_AsText("ITEM_ID", row, item);
  };
  O_Grid& data = *f_data_grid;
  for (int row = 1; row <= data.Row_Count(); ++row) {
    const int times = cell_int(data, "TIMES", row);
    if (data.Empty_Row(row) == kLogicTrue || times <= 0 || f_data_table == nullptr) continue;
    const std::string id = data.Get_astext("DS_PROGRAM_OFFER", row);
    const std::string choice = data.Get_astext("PROGRAM_CHOICE", row);
    // A program row goes out only when the candidates hold a program line with the same id and
    // choice. The times, names and BP are taken from the grid, so the entered count is what
    // counts.
    for (int at = 0; at < f_data_table->Rows_Count(); ++at)
      if (f_data_table->Get_Cell_AsText("PROG_ID", at) == id && f_data_table->Get_Cell_AsText("CHOICE", at) == choice &&
          Trim_Text(f_data_table->Get_Cell_AsText("OFFER_TYPE", at)) == kOffer_Type_Program)
        add(id, data.Get_atext("DS_PROGRAM_OFFER_NAME", row), data.Get_ltext("DS_PROGRAM_OFFER_NAME", row), choice,
            times, data.Get_astext("PROGRAM_BP", row), data.Get_astext("PROGRAM_PREV_BP", row), kOffer_Type_Program,
            "");
  }
  O_Grid& offers = *f_offer_grid;
  for (int row = 1; row <= offers.Row_Count(); ++row) {
    const int times = cell_int(offers, "OFFER_TIMES", row);
    if (offers.Empty_Row(row) == kLogicTrue || times <= 0) continue;
    add(offers.Get_astext("DS_OFFER_BP", row), offers.Get_atext("DS_OFFER_BP_NAME", row),
        offers.Get_ltext("DS_OFFER_BP_NAME", row), "", times, offers.Get_astext("OFFER_BP", row), "", kOffer_Type_BP,
        "");
  }
  O_Grid& activation = *f_activation_grid;
  for (int row = 1; row <= activation.Row_Count(); ++row) {
    // Unlike the two grids above, times are not tested here: every activation row that is not
    // empty is passed on with the item entered for it.
    if (activation.Empty_Row(row) == kLogicTrue) continue;
    add(activation.Get_astext("ACTIVATION_DS_OFFER_BP", row), activation.Get_atext("ACTIVATION_DS_OFFER_BP_NAME", row),
        activation.Get_ltext("ACTIVATION_DS_OFFER_BP_NAME", row), "", cell_int(activation, "ACTIVATION_OFFER_TIMES", row),
        activation.Get_astext("ACTIVATION_OFFER_BP", row), "", kOffer_Type_Activation,
        activation.Get_astext("ACTIVATION_ITEM_ID", row));
  }
}

int Choose_Program_Dialog(const std::string& session_id, T_Language language, T_Logic internal_process,
                          Decimal invoice_bp, const O_Data_Table& candidates, O_Data_Table& chosen,
                          const TC_SA_Params* params) {
  // Prepared before anything can return early, so the caller gets a valid empty table when the
  // form cannot be made, has no data or is not confirmed. The return value is 0 in all those
  // cases, so callers must look at the rows.
  Init_Chosen_Table(chosen);
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_Choose_program", nullptr, session_id);
  auto* dialog = dynamic_cast<TP_DS_Choose_program*>(made.get());
  if (dialog == nullptr) return 0;
  dialog->Set_Params(params);
  Keep_Dialog_Session(*dialog);
  dialog->Set_Lang(language);
  dialog->Setinternal_process(internal_process);
  dialog->Start_Form(dialog);
  // The order matters: the form is started first so its controls are ready, then INV_BP is set,
  // because Fill_Grids divides it by the first offer's BP to propose a count.
  set_control_dec(dialog, "INV_BP", invoice_bp);
  dialog->Fill_Grids(candidates);
  // With nothing listed the dialog is never shown, and the user is not stopped by an empty form.
  if (!dialog->f_has_data) return 0;
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  if (dialog->f_ok == kLogicTrue) dialog->Get_Chosen(chosen);
  return 0;
}

int Get_Program_Gift_Items(const std::string& session_id, C_DS_Program_Offer_List& programs,
                           const C_DS_Offer_BP_List* offers, T_Language language, const std::string& LOC_ID,
                           const std::string& DISTR_ID, const std::string& join_date, const std::string& offer_date,
                           Decimal invoice_bp, T_Logic internal_process, O_Data_Table& gift_items,
                           const TC_SA_Params* params) {
  Init_Gift_Item_Table(gift_items);
  const TC_SA_Params* read = params != nullptr ? params : Get_SA_Params();
  Program_Gift_Request request;
  request.session_id = session_id;
  request.loc_id = LOC_ID;
  request.distr_id = DISTR_ID;
  request.join_date = join_date;
  request.offer_date = offer_date;
  request.invoice_bp = invoice_bp;
  // Item choice for activation offers is on only when the parameter reads exactly 1 after
  // trimming; missing parameters or any other text turn it off.
  request.activation_choose_item =
      read != nullptr && Trim_Text(read->Param_Text("DS_ACTIVATION_PROG_CHOOSE_ITEM")) == "1";
  O_Data_Table candidates, chosen;
  Program_Candidates(programs, offers, request, candidates);
  if (candidates.Rows_Count() == 0) return 0;
  // The dialog's result is not tested: when the user does not confirm, the chosen table is empty
  // and goes on to Chosen_To_Gift_Items like that. Both tables are locals here, which keeps the
  // candidates alive for as long as the dialog refers to them.
  Choose_Program_Dialog(session_id, language, internal_process, invoice_bp, candidates, chosen, params);
  Chosen_To_Gift_Items(programs, offers, chosen, gift_items);
  return 0;
}

void Register_Choose_Program_Screen() {
  // The name must stay the same as the one Choose_Program_Dialog asks for; if they differ, no form
  // is made and the choice comes back empty without an error.
  Register_Screen<TP_DS_Choose_program>("TP_DS_Choose_program", "p_ds_choose_program.json",
                                        embedded::distr_p_ds_choose_program_json);
}

}  // namespace vdo
