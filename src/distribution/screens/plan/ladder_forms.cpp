// The ladder screens of the bonus plan (see ladder_forms.h).
#include "distribution/screens/plan/ladder_forms.h"

#include <string_view>

#include "core/status.h"
#include "core/text.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Builds the two ladder screens, each a grid over one table, and keeps the rows of a ladder joined
// end to start. Create lists the columns, then Make_Ladder_Grid binds the shared cell handlers and
// reads the dictionaries, so the columns must exist first. While the user types, From_BP_PreValid
// and TO_BP_Valid look only at the row directly above. The process run instead collects the filled
// rows, has Check_Ladder judge them as a whole, writes the derived starts back and saves the grid.
// The screens share this state through f_grid, which the handlers test for null.
extern const std::string_view distr_b_ds_bonus_schedule_json;
extern const std::string_view distr_b_ds_bonus_gift_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kLadder_Edited = CONTROL_IS_EDITED;
constexpr T_Control_Mode kLadder_Shown = CONTROL_IS_DISPLAYED;
constexpr T_Control_Mode kLadder_Hidden = CONTROL_IS_HIDDEN;

// The columns every ladder starts with.
std::vector<Editor_Column> ladder_head_columns() {
  return {
      {"Level_Id", IS_COUNTER_COLUMN, "LEVEL_ID", nullptr, "المستوى", "Level", true, kLadder_Shown, 50},
      {"From_BP", IS_NUM_EDIT, "FROM_BP", nullptr, "من نقاط", "From BP", true, kLadder_Edited, 85},
      {"TO_BP", IS_NUM_EDIT, "TO_BP", nullptr, "إلى نقاط", "To BP", true, kLadder_Edited, 85},
  };
}

// ... and ends with.
std::vector<Editor_Column> ladder_tail_columns() {
  return {
      {"BONUS_GRP_ID", IS_EDIT, "BONUS_GRP_ID", nullptr, "مجموعة العمولة", "Bonus Group", true, kLadder_Hidden, 90},
      {"Remarks", IS_TEXT_EDIT, "AREMARKS", "LREMARKS", "ملاحظات", "Remarks", true, kLadder_Edited, 150},
  };
}

// The ladder's own columns go between the shared head and tail: the schedule gets 3 + 8 + 2 = 13
// columns, the gift ladder 3 + 3 + 2 = 8.
std::vector<Editor_Column> ladder_columns(std::vector<Editor_Column> own) {
  std::vector<Editor_Column> columns = ladder_head_columns();
  columns.insert(columns.end(), own.begin(), own.end());
  const std::vector<Editor_Column> tail = ladder_tail_columns();
  columns.insert(columns.end(), tail.begin(), tail.end());
  return columns;
}

}  // namespace

// Works on texts alone, without the grid. Ends 100 and 250 with a first start of 0 give the starts
// 0 and 101; ends 100 and 100 stop with bad = 1. The from_bp of later rows is never read, since
// their start is derived. No rows at all gives 0 and empty starts. After a failure starts holds
// only the rows before the bad one.
int Check_Ladder(const std::vector<T_Ladder_Row>& rows, std::vector<Decimal>& starts, int& bad) {
  starts.clear();
  bad = -1;
  Decimal previous_end;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    Decimal end;
    if (Text2Dec(rows[i].to_bp, end) != 0) {
      bad = i;
      return kErr_Invalid_Data;
    }
    Decimal start;
    if (i == 0) {
      if (Text2Dec(rows[i].from_bp, start) != 0 || start > end) {
        bad = i;
        return kErr_Invalid_Data;
      }
    } else if (end <= previous_end || Dec_Add(previous_end, Decimal::Of_Int(1), start) != 0) {
      // Reached when the end does not rise or when adding 1 fails; the comparison comes first, so
      // a start is derived only from rising ends.
      bad = i;
      return kErr_Invalid_Data;
    }
    starts.push_back(start);
    previous_end = end;
  }
  return 0;
}

// ---- The shared screen ---------------------------------------------------------------------

const O_Form_Handlers& T_DS_Ladder_Form::Form_Handlers() const {
  // Built once, on the first call, and used by both ladders, as neither overrides it. The cell
  // handlers are not in it because they are bound straight to the grid's columns.
  static const O_Form_Handlers table = [] {
    using F = T_DS_Ladder_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

// Needs f_grid made and its columns added, because From_BP, BONUS_GRP_ID and each id in
// end_checked are used without a null test.
void T_DS_Ladder_Form::Make_Ladder_Grid(const char* table, const std::vector<const char*>& end_checked) {
  O_Grid* grid = f_grid;
  grid->SetName("Bonus_Grid");
  grid->SetTable_Info_Name(table);
  grid->get_column_by_id("From_BP")->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) {
    From_BP_PreValid(c, r, ok);
  });
  // TO_BP_Valid works from the row number, not the column, so leaving a ratio or a minimum checks
  // the same row's TO_BP again.
  for (const char* id : end_checked)
    grid->get_column_by_id(id)->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { TO_BP_Valid(c, r, ok); });
  grid->get_column_by_id("BONUS_GRP_ID")->SetDict_ID("DS_BONUS_GRP");
  grid->get_column_by_id("BONUS_GRP_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    BONUS_GRP_ID_Valid(c, r, ok);
  });
  // BP, percents and amounts in hundredths; the minima are whole numbers.
  for (const char* id : {"From_BP", "TO_BP", "Bonus_Ratio", "EXP_PERCENT", "FIXED_EXP", "TAX_PERCENT", "BONUS_AMOUNT",
                         "MIN_PERSONAL_BP", "MIN_NEW_DISTR", "MIN_NEW_DISTR_BP"})
    if (O_Column* column = grid->get_column_by_id(id))
      column->SetDecimals(std::string_view(id).starts_with("MIN_") ? 0 : 2);
  Place_Editor_Grid(*this, grid, 8, 48, width() - 16, height() - 60);
  // Comes last because each column's dictionary id must be set before it is loaded, including the
  // ids that Create sets before calling this method.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
}

// Empty rows are skipped but the grid's numbering is kept: with row 2 empty out of four, the
// result is 1, 3, 4. Callers need this list to get from a position among the filled rows back to a
// grid row.
std::vector<int> T_DS_Ladder_Form::Filled_Rows() {
  std::vector<int> rows;
  if (f_grid == nullptr) return rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Empty_Saved_Row(row) == kLogicFalse) rows.push_back(row);
  return rows;
}

void T_DS_Ladder_Form::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (f_grid != nullptr) Execute_Error(Fill_Grid(f_grid));
}

// A proposal, not a check: when the end above can't be read, the cell stays as it is, and OK is
// never changed.
void T_DS_Ladder_Form::From_BP_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col, (void)OK;
  if (f_grid == nullptr || Row_No <= 1) return;
  Decimal end;
  Decimal start;
  if (Text2Dec(f_grid->Get_astext("TO_BP", Row_No - 1), end) == 0 && Dec_Add(end, Decimal::Of_Int(1), start) == 0)
    f_grid->Set_asnum("From_BP", Row_No, Dec2Num(start));
}

// With 100 in the row above, an end of 250 sets From_BP to 101, while an end of 100 is refused.
// Row 1 has nothing above it and is left to Check_Ladder. On success OK keeps the value it came
// with.
void T_DS_Ladder_Form::TO_BP_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  if (f_grid == nullptr || Row_No <= 1) return;
  Decimal previous;
  Decimal end;
  Decimal start;
  if (Text2Dec(f_grid->Get_astext("TO_BP", Row_No - 1), previous) != 0 ||
      Text2Dec(f_grid->Get_astext("TO_BP", Row_No), end) != 0 || end <= previous ||
      Dec_Add(previous, Decimal::Of_Int(1), start) != 0) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  f_grid->Set_asnum("From_BP", Row_No, Dec2Num(start));
}

// An empty cell returns before the read and leaves OK alone. No row is asked for, as only the
// existence of the code matters here.
void T_DS_Ladder_Form::Check_Code_Cell(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Col == nullptr || Col->Empty_Cell(Row_No) == kLogicTrue) return;
  int rc = Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr);
  // Not finding the code is turned into the error for a code missing from its master; other
  // results pass through unchanged.
  if (rc == kErr_No_Data) rc = kErr_Code_Not_In_Master;
  OK = Execute_Error(rc);
}

void T_DS_Ladder_Form::Qual_Grp_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Code_Cell(Col, Row_No, OK); }
void T_DS_Ladder_Form::Qual_Unit_Grp_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  Check_Code_Cell(Col, Row_No, OK);
}
void T_DS_Ladder_Form::BONUS_GRP_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Code_Cell(Col, Row_No, OK); }

void T_DS_Ladder_Form::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  if (f_grid == nullptr) return;
  // Filled and rows run in parallel, so an index from Check_Ladder is valid in both. With filled
  // rows 1, 3, 4, bad = 1 means grid row 3.
  const std::vector<int> filled = Filled_Rows();
  std::vector<T_Ladder_Row> rows;
  for (int row : filled)
    rows.push_back({Trim_Text(f_grid->Get_astext("From_BP", row)), Trim_Text(f_grid->Get_astext("TO_BP", row))});
  std::vector<Decimal> starts;
  int bad = -1;
  if (const int rc = Check_Ladder(rows, starts, bad); rc != 0) {
    f_grid->Go_To("TO_BP", filled[bad]);
    SetOp_error(rc);
    return;
  }
  // Starts at 1 to leave the first filled row's typed start alone. This happens only after the
  // whole ladder has passed, so a refused ladder leaves the grid's starts untouched. It also
  // closes the gap an empty row leaves, since the previous filled row counts here, not the row
  // above.
  for (std::size_t i = 1; i < filled.size(); ++i) f_grid->Set_asnum("From_BP", filled[i], Dec2Num(starts[i]));
  SetOp_error(Save_Grids_Data());
}

// ---- The two ladders -----------------------------------------------------------------------

void TB_DS_BONUS_SCHEDULE::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_grid = new O_Grid(this);
  Add_Editor_Columns(f_grid, ladder_columns({
      {"Bonus_Ratio", IS_NUM_EDIT, "BONUS_RATIO", nullptr, "النسبة", "Ratio", true, kLadder_Edited, 70},
      {"EXP_PERCENT", IS_NUM_EDIT, "EXP_PERCENT", nullptr, "نسبة المصاريف", "Exp. %", true, kLadder_Edited, 90},
      {"FIXED_EXP", IS_NUM_EDIT, "FIXED_EXP", nullptr, "مصاريف ثابتة", "Fixed Exp.", true, kLadder_Edited, 80},
      {"TAX_PERCENT", IS_NUM_EDIT, "TAX_PERCENT", nullptr, "نسبة الضريبة", "Tax %", true, kLadder_Edited, 90},
      {"MIN_PERSONAL_BP", IS_NUM_EDIT, "MIN_PERSONAL_BP", nullptr, "أقل نقاط شخصية", "Min Personal BP", true,
       kLadder_Edited, 120},
      {"MIN_NEW_DISTR", IS_NUM_EDIT, "MIN_NEW_DISTR", nullptr, "أقل عدد جدد", "Min New Distr.", true, kLadder_Edited, 90},
      {"MIN_NEW_DISTR_BP", IS_NUM_EDIT, "MIN_NEW_DISTR_BP", nullptr, "نقاط الجديد", "New Distr. BP", true, kLadder_Edited,
       90},
      {"Qual_Grp_ID", IS_EDIT, "QUAL_GRP_ID", nullptr, "مجموعة التأهيل", "Qualification Grp", true, kLadder_Edited, 110},
  }));
  // Set before Make_Ladder_Grid, which loads every column from its dictionary.
  f_grid->get_column_by_id("Qual_Grp_ID")->SetDict_ID("DS_Qual_Grp");
  f_grid->get_column_by_id("Qual_Grp_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    Qual_Grp_ID_Valid(c, r, ok);
  });
  Make_Ladder_Grid("DS_BP_BONUS_TBL", {"TO_BP", "Bonus_Ratio", "EXP_PERCENT", "FIXED_EXP", "TAX_PERCENT",
                                       "MIN_PERSONAL_BP", "MIN_NEW_DISTR", "MIN_NEW_DISTR_BP"});
}

void TB_DS_BONUS_Gift::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_grid = new O_Grid(this);
  // Only TO_BP triggers the end check in this ladder; the gift and unit cells are checked as
  // codes, and BONUS_AMOUNT gets no handler here.
  Add_Editor_Columns(f_grid, ladder_columns({
      {"BONUS_AMOUNT", IS_NUM_EDIT, "BONUS_AMOUNT", nullptr, "القيمة", "Amount", true, kLadder_Edited, 90},
      {"PACKAGE_UNIT_ID", IS_EDIT, "PACKAGE_UNIT_ID", nullptr, "الهدية", "Gift", true, kLadder_Edited, 110},
      {"Qual_Unit_Grp", IS_EDIT, "QUAL_GRP_ID", nullptr, "مجموعة التأهيل", "Qualification Grp", true, kLadder_Edited, 120},
  }));
  O_Column* gift = f_grid->get_column_by_id("PACKAGE_UNIT_ID");
  gift->SetDict_ID("DS_PACKAGE_UNIT");
  gift->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Check_Code_Cell(c, r, ok); });
  O_Column* unit = f_grid->get_column_by_id("Qual_Unit_Grp");
  unit->SetDict_ID("DS_Qual_Unit");
  unit->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Qual_Unit_Grp_Valid(c, r, ok); });
  Make_Ladder_Grid("DS_RETAIL_BONUS_TBL", {"TO_BP"});
}

void Register_Ladder_Screens() {
  Register_Screen<TB_DS_BONUS_SCHEDULE>("TB_DS_BONUS_SCHEDULE", "b_ds_bonus_schedule.json",
                                        embedded::distr_b_ds_bonus_schedule_json);
  Register_Screen<TB_DS_BONUS_Gift>("TB_DS_BONUS_Gift", "b_ds_bonus_gift.json", embedded::distr_b_ds_bonus_gift_json);
}

}  // namespace vdo
