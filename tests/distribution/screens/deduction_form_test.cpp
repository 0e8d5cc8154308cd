// The deduction voucher on both engines, offscreen: a save writes the rows
// with the header's fields, the bonus month ("2024-07") and the period
// numbers in three digits, then each distributor's month total, which the
// bonus run's own reading of the month agrees with; a second voucher adds
// to the total, a delete takes its share out, a changed voucher moves its
// amounts; the other deductions shown leave a stored voucher's own rows
// out; bad input gets its number and a refused save or delete leaves every
// total as it was; two stations saving at once, in opposite orders, keep
// the totals exact. Grabs in both languages.
#include "distribution/screens/cash/deduction_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Deduction_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-08-05";
    saved_switch_ = DS_Globals().Tax_Return_Switch;
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam(nullptr);
    if (ready_) {
      Free_Session_Periods(kSession);
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Tax_Return_Switch = saved_switch_;
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 960 + n : 970 + n); }

  // A company with monthly periods from January 2024, distributors D01 to
  // D03 with their July month rows (period 7) and D01's July invoices.
  void make_company(const std::string& company) {
    make_pay_company(company);
    session_.error_no = 0;
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    const char* const names[][3] = {
        {"D01", "أحمد علي", "Ahmed Ali"}, {"D02", "منى حسن", "Mona Hassan"}, {"D03", "سامي فؤاد", "Sami Fouad"}};
    for (const auto& n : names) {
      add_distr(n[0], "", "C1", 1, 1, n[0]);
      Sql_Statement named("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = :A, LNAME = :L WHERE DISTR_ID = :V");
      named.bind_text("A", Utf8_To_Cp1256(n[1]));
      named.bind_text("L", n[2]);
      named.bind_text("V", n[0]);
      ASSERT_TRUE(setup_->execute(named)) << setup_->last_error().message;
      O_Flds month;
      month.Add_Text_Fld("DISTR_ID", n[0]);
      month.Add_Text_Fld("PERIOD_NO", "007");
      month.Add_Num_Fld("DEDUCTIONS", 0);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", month), 0);
    }
    for (const auto& [date, bp] : {std::pair<const char*, long double>{"2024-07-03", 120}, {"2024-06-30", 55}}) {
      O_Flds inv;
      inv.Add_Text_Fld("DISTR_ID", "D01");
      inv.Add_Text_Fld("FLAG_TYPE", "CA");
      inv.Add_Date_Fld("DOC_DATE", date);
      inv.Add_Num_Fld("TOTAL_BP", bp);
      inv.Add_Num_Fld("TOTAL_BV", bp);
      inv.Add_Num_Fld("DISC_RATIO", 0);
      inv.Add_Num_Fld("VOU_SIGN", 1);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", inv), 0);
    }
  }

  TT_DS_DISTR_DEDUCTION& open(T_Language language = LATIN, const char* centre = "C1") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_DISTR_DEDUCTION", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_DISTR_DEDUCTION*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    // The screen's parameters are its own, made with it.
    form->Sa_Params()->Set_Param_Text("DEF_SL_LOC", centre);
    form->Sa_Params()->Set_Param_Text("BRANCH_ID", "B1");
    DS_Globals().Tax_Return_Switch = saved_switch_;
    session_.error_no = 0;
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TT_DS_DISTR_DEDUCTION& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void choose_month(TT_DS_DISTR_DEDUCTION& form, const std::string& date) {
    O_Control* month = control(form, "MONTH_DATE");
    month->SetAsDate(date);
    EXPECT_EQ(month->DoValidate(), kLogicTrue);
  }
  // A distributor typed into the row with his amount; the validation's answer.
  static T_Logic enter(TT_DS_DISTR_DEDUCTION& form, int row, const std::string& distr, const std::string& amount) {
    O_Grid& grid = *form.Distr_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("DISTR_ID", row, distr);
    const T_Logic ok = grid.Valid_Cell("DISTR_ID", row);
    if (ok == kLogicTrue && !amount.empty()) grid.Set_astext("NET_VAL", row, amount);
    return ok;
  }
  // A new voucher of July saved; the save's result.
  int save_voucher(TT_DS_DISTR_DEDUCTION& form, const std::string& number,
                   const std::vector<std::pair<std::string, std::string>>& rows) {
    form.Clear_Form();
    choose_month(form, "2024-07-15");
    int row = 0;
    for (const auto& [distr, amount] : rows) EXPECT_EQ(enter(form, ++row, distr, amount), kLogicTrue) << distr;
    control(form, "DS_DISTR_DEDUCTION")->SetAsText(number);
    return form.do_Save_Form_Data();
  }
  // Loads a stored voucher by its number; the key's validation.
  T_Logic load(TT_DS_DISTR_DEDUCTION& form, const std::string& number) {
    form.Clear_Form();
    O_Control* key = control(form, "DS_DISTR_DEDUCTION");
    key->SetAsText(number);
    return key->DoValidate();
  }
  static std::string money(const std::string& text) {
    Decimal d;
    return Text2Dec(text, d) == 0 ? Dec2Text(Dec_Round(d, 3)) : text;
  }
  // "D01=130.75 D02=20 D03=0": DEDUCTIONS of the July rows.
  std::string totals() {
    std::string out;
    Db_Result r = select("SELECT DISTR_ID, DEDUCTIONS FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                         " WHERE PERIOD_NO = '007' ORDER BY DISTR_ID");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text + "=" + money(r.value(1).text);
    return out;
  }
  // The same figures as the bonus run reads them: the rows of the bonus
  // month "2024-07" that are not void, summed by distributor.
  std::string run_totals() {
    std::string out;
    for (const char* distr : {"D01", "D02", "D03"}) {
      Db_Result r = select_bound("SELECT SUM(NET_VAL) FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
                                     " WHERE BONUS_DATE = '2024-07' AND VOID < '1' AND DISTR_ID = :V",
                                 distr);
      const std::string sum = r.is_empty() || r.value(0).is_null ? "0" : money(r.value(0).text);
      out += (out.empty() ? "" : " ") + std::string(distr) + "=" + sum;
    }
    return out;
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }

  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_deduction"};
  std::vector<std::unique_ptr<TT_DS_DISTR_DEDUCTION>> forms_;
  Message_Recorder messages_;
  std::string saved_today_;
  T_Logic saved_switch_ = '\0';
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Deduction_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Deduction_Form_Test, VouchersOfAMonthAddUpAndADeleteTakesItsShareOut) {
  make_company(comp(1));
  TT_DS_DISTR_DEDUCTION& form = open();
  // No open shift: an empty shift and the working date.
  EXPECT_EQ(control(form, "SHIFT_ID")->GetAsText(), "");
  EXPECT_EQ(control(form, "DOC_DATE")->GetAsDate(), "2024-08-05");
  choose_month(form, "2024-07-15");
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2024-07-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-07-31");
  ASSERT_EQ(enter(form, 1, "D01", "100.5"), kLogicTrue) << last_box();
  O_Grid& grid = *form.Distr_Grid();
  EXPECT_EQ(grid.Get_astext("PERSONAL_BP", 1), "120") << "July's invoices only";
  EXPECT_EQ(grid.Get_ltext("DISTR_NAME", 1), "Ahmed Ali");
  EXPECT_EQ(grid.Get_astext("PREV_DEDUCTION", 1), "0");
  ASSERT_EQ(enter(form, 2, "D02", "20"), kLogicTrue) << last_box();
  grid.Set_atext("REMARKS", 2, Utf8_To_Cp1256("سلفة"));
  grid.Set_ltext("REMARKS", 2, "Advance");
  control(form, "DS_DISTR_DEDUCTION")->SetAsText("V1");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(totals(), "D01=100.5 D02=20 D03=0");

  // The rows carry the header: bonus month, periods in three digits, the
  // working date, no shift, the centre and branch.
  Db_Result r = select("SELECT DISTR_ID, NET_VAL, BONUS_DATE, FROM_DATE, TO_DATE, PAID_PERIOD_NO, PERIOD_NO, "
                       "DOC_DATE, SHIFT_ID, SL_LOC_ID, BRANCH_ID, VOID, COUNTER, LNAME FROM " +
                       physical("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_DISTR_DEDUCTION = 'V1' ORDER BY DISTR_ID");
  std::vector<std::string> rows;
  for (r.first(); !r.eof(); r.next()) {
    std::string row;
    for (int i = 0; i < 14; ++i) {
      std::string text = r.value(i).is_null ? "<null>" : r.value(i).text;
      if (i == 1) text = money(text);
      row += (i == 0 ? "" : "|") + text;
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "D01|100.5|2024-07|2024-07-01|2024-07-31|007|008|2024-08-05||C1|B1|0|0001|",
                      "D02|20|2024-07|2024-07-01|2024-07-31|007|008|2024-08-05||C1|B1|0|0002|Advance"}));

  // A second voucher: the other deductions shown count all the month's
  // rows, and the totals add up.
  ASSERT_EQ(save_voucher(form, "V2", {{"D01", "30.25"}}), 0) << last_box();
  EXPECT_EQ(totals(), "D01=130.75 D02=20 D03=0");
  EXPECT_EQ(run_totals(), totals()) << "the bonus run deducts what the month rows hold";
  form.Clear_Form();
  choose_month(form, "2024-07-01");
  ASSERT_EQ(enter(form, 1, "D01", ""), kLogicTrue);
  EXPECT_EQ(grid.Get_astext("PREV_DEDUCTION", 1), "130.75");
  // A stored voucher's own rows are left out.
  ASSERT_EQ(load(form, "V1"), kLogicTrue) << last_box();
  ASSERT_EQ(form.RecExist(), kLogicTrue);
  EXPECT_EQ(control(form, "MONTH_DATE")->GetAsDate(), "2024-07-01");
  EXPECT_EQ(grid.Get_astext("DISTR_ID", 1), "D01");
  EXPECT_EQ(grid.Get_astext("PREV_DEDUCTION", 1), "30.25");
  EXPECT_EQ(grid.Get_astext("PREV_DEDUCTION", 2), "0");

  // A changed voucher moves its amounts: D02 taken out, D03 put in.
  grid.Set_astext("NET_VAL", 1, "50");
  grid.Delete_Row(2);
  ASSERT_EQ(enter(form, 2, "D03", "7"), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(totals(), "D01=80.25 D02=0 D03=7");
  EXPECT_EQ(run_totals(), totals());

  // Deleting V1 leaves V2's amount.
  ASSERT_EQ(load(form, "V1"), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(totals(), "D01=30.25 D02=0 D03=0");
  EXPECT_EQ(run_totals(), totals());
}

TEST_P(Deduction_Form_Test, TheOpenShiftDatesTheVoucher) {
  make_company(comp(2));
  O_Flds shift;
  shift.Add_Text_Fld("SHIFT_ID", "S7");
  shift.Add_Text_Fld("SHIFT_STATUS", "1");
  shift.Add_Date_Fld("LAST_OPEN_DATE", "2024-08-03");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIFT_TBL", shift), 0);
  TT_DS_DISTR_DEDUCTION& form = open();
  EXPECT_EQ(form.Shift_Id(), "S7");
  ASSERT_EQ(save_voucher(form, "V1", {{"D02", "5"}}), 0) << last_box();
  Db_Result r = select("SELECT SHIFT_ID, DOC_DATE FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL"));
  ASSERT_FALSE(r.is_empty());
  EXPECT_EQ(r.value(0).text, "S7");
  EXPECT_EQ(r.value(1).text, "2024-08-03");
}

TEST_P(Deduction_Form_Test, BadInputGetsItsNumberAndLeavesTheTotals) {
  make_company(comp(3));
  TT_DS_DISTR_DEDUCTION& form = open();
  ASSERT_EQ(save_voucher(form, "V1", {{"D01", "10"}}), 0) << last_box();
  // A voucher of another service centre.
  ASSERT_TRUE(setup_->execute(Sql_Statement("INSERT INTO " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
                                            " (DS_DISTR_DEDUCTION, DISTR_ID, NET_VAL, SL_LOC_ID, FROM_DATE, TO_DATE) "
                                            "VALUES ('C2V', 'D02', 4, 'C2', '2024-07-01', '2024-07-31')")));
  messages_.clear();
  EXPECT_EQ(load(form, "C2V"), kLogicFalse);
  EXPECT_NE(last_box().find("20020"), std::string::npos) << last_box();
  // An unknown distributor.
  form.Clear_Form();
  choose_month(form, "2024-07-01");
  messages_.clear();
  EXPECT_EQ(enter(form, 1, "D77", ""), kLogicFalse);
  EXPECT_NE(last_box().find("1106"), std::string::npos) << last_box();
  // Letters typed into the amount never reach the cell: the number edit
  // takes the digits only.
  ASSERT_EQ(enter(form, 1, "D01", ""), kLogicTrue) << last_box();
  {
    O_Grid& grid = *form.Distr_Grid();
    grid.Go_To("NET_VAL", 1);
    O_Column* column = grid.get_column_by_id("NET_VAL");
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    ASSERT_NE(edit, nullptr);
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), "1x2.5y");
    column->Copy_Value_From_Control2Cell();
    messages_.clear();
    EXPECT_EQ(grid.Valid_Cell("NET_VAL", 1), kLogicTrue) << last_box();
    EXPECT_EQ(grid.Get_astext("NET_VAL", 1), "12.5");
  }
  // What the save refuses: case -> status.
  struct Case {
    const char* name;
    const char* month;
    const char* distr;
    int status;
  };
  const Case cases[] = {{"no month", "", "D01", kErr_Invalid_Date}, {"no row", "2024-07-01", "", kErr_Grid_Empty}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.Clear_Form();
    if (*c.month != 0) choose_month(form, c.month);
    if (*c.distr != 0) ASSERT_EQ(enter(form, 1, c.distr, "3"), kLogicTrue);
    control(form, "DS_DISTR_DEDUCTION")->SetAsText("V9");
    messages_.clear();
    EXPECT_EQ(form.do_Save_Form_Data(), c.status);
    EXPECT_NE(last_box().find(std::to_string(-c.status)), std::string::npos) << last_box();
  }
  // A total that cannot be written: nothing of the voucher stays.
  for (int nth : {1, 2, 3, 4}) {
    SCOPED_TRACE(nth);
    std::unique_ptr<Db_Fault_Plan> fault;
    TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam([&] { fault = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, nth); });
    messages_.clear();
    EXPECT_NE(save_voucher(form, "V2", {{"D01", "5"}, {"D02", "6"}}), 0);
    TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam(nullptr);
    fault.reset();
    EXPECT_EQ(totals(), "D01=10 D02=0 D03=0");
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
                       " WHERE DS_DISTR_DEDUCTION = 'V2'"),
              0);
  }
  // A delete whose total cannot be written leaves the voucher and its total.
  ASSERT_EQ(load(form, "V1"), kLogicTrue) << last_box();
  std::unique_ptr<Db_Fault_Plan> fault;
  TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam([&] { fault = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 2); });
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam(nullptr);
  fault.reset();
  EXPECT_EQ(totals(), "D01=10 D02=0 D03=0");
  EXPECT_EQ(run_totals(), "D01=10 D02=0 D03=0");
}

// A voucher of many distributors locks their month rows in chunks of a
// hundred keys (one statement each, not one per row) and writes one total
// per distributor: 20 and 200 rows differ only by the rows' own statements.
TEST_P(Deduction_Form_Test, ABigVoucherLocksInChunksAndWritesOneTotalPerDistributor) {
  make_company(comp(6));
  for (int n = 100; n < 300; ++n) {
    const std::string id = "D" + std::to_string(n);
    add_distr(id, "", "C1", 1, 1, id);
    O_Flds month;
    month.Add_Text_Fld("DISTR_ID", id);
    month.Add_Text_Fld("PERIOD_NO", "007");
    month.Add_Num_Fld("DEDUCTIONS", 0);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", month), 0);
  }
  TT_DS_DISTR_DEDUCTION& form = open();
  struct Counts {
    std::size_t all = 0, locks = 0, totals = 0;
  };
  const auto save = [&](const std::string& number, int first, int rows) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (int n = first; n < first + rows; ++n) lines.emplace_back("D" + std::to_string(n), "1.25");
    form.Clear_Form();
    choose_month(form, "2024-07-15");
    int row = 0;
    for (const auto& [distr, amount] : lines) EXPECT_EQ(enter(form, ++row, distr, amount), kLogicTrue) << distr;
    control(form, "DS_DISTR_DEDUCTION")->SetAsText(number);
    messages_.clear();
    Counts counts;
    Db_Statement_Trace trace;
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    for (const std::string& sql : trace.statements()) {
      ++counts.all;
      if (sql.find("DEDUCTIONS = DEDUCTIONS") != std::string::npos) ++counts.locks;
      else if (sql.find("`DEDUCTIONS` = :V_VALUE") != std::string::npos) ++counts.totals;
    }
    return counts;
  };
  const Counts twenty = save("V20", 100, 20);
  const Counts two_hundred = save("V200", 100, 200);
  EXPECT_EQ(twenty.locks, 1u);
  EXPECT_EQ(two_hundred.locks, 2u);
  EXPECT_EQ(twenty.totals, 20u);
  EXPECT_EQ(two_hundred.totals, 200u);
  // Per row the same statements: the 180 more rows add 180 times what one
  // row adds, plus the second lock.
  ASSERT_EQ((two_hundred.all - twenty.all - 1) % 180, 0u) << twenty.all << " / " << two_hundred.all;
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                     " WHERE PERIOD_NO = '007' AND DEDUCTIONS = 2.5"),
            20);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_CALC_DISTR_TBL") +
                     " WHERE PERIOD_NO = '007' AND DEDUCTIONS = 1.25"),
            180);
}


// Two stations save vouchers of the same two distributors and month at
// once, in opposite row orders, twenty times: after every round each total
// is the sum of the stored rows. Then one station's last write fails while
// the other saves: the other's total stays exact.
TEST_P(Deduction_Form_Test, TwoStationsSavingAtOnceKeepTheTotalsExact) {
  make_company(comp(4));
  constexpr int kRounds = 20;
  testing_distr::Signal go[2], done[2];
  const auto station = [&](int n) {
    return start_station(n + 1, [&, n](std::ostream& out) {
      TT_DS_DISTR_DEDUCTION& form = open();
      for (int round = 0; round <= kRounds; ++round) {
        if (!go[n].receive()) break;
        std::unique_ptr<Db_Fault_Plan> fault;
        if (round == kRounds && n == 0)
          TT_DS_DISTR_DEDUCTION::Set_Before_Totals_Seam(
              [&] { fault = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 4); });
        const std::string number = "S" + std::to_string(n + 1) + "R" + std::to_string(round);
        const std::vector<std::pair<std::string, std::string>> rows =
            n == 0 ? std::vector<std::pair<std::string, std::string>>{{"D01", "1.5"}, {"D02", "2"}}
                   : std::vector<std::pair<std::string, std::string>>{{"D02", "3"}, {"D01", "0.25"}};
        out << round << ":" << save_voucher(form, number, rows) << "\n";
        done[n].send();
      }
    });
  };
  const Station first = station(0);
  const Station second = station(1);
  for (auto& s : done) s.close_writer();
  const auto sums = [&] {
    std::string out;
    for (const char* distr : {"D01", "D02"}) {
      Db_Result r = select_bound("SELECT SUM(NET_VAL) FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
                                     " WHERE DISTR_ID = :V",
                                 distr);
      out += (out.empty() ? "" : " ") + std::string(distr) + "=" + money(r.value(0).text);
    }
    return out + " D03=0";
  };
  for (int round = 0; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    go[0].send();
    go[1].send();
    ASSERT_TRUE(done[0].receive());
    ASSERT_TRUE(done[1].receive());
    EXPECT_EQ(totals(), sums());
  }
  std::string saved_rounds, expected_second;
  for (int round = 0; round <= kRounds; ++round) {
    if (round < kRounds) saved_rounds += std::to_string(round) + ":0\n";
    expected_second += std::to_string(round) + ":0\n";
  }
  const std::string out_first = finish_station(first);
  EXPECT_EQ(finish_station(second), expected_second);
  ASSERT_EQ(out_first.substr(0, saved_rounds.size()), saved_rounds);
  const std::string last = out_first.substr(saved_rounds.size());
  EXPECT_EQ(last.rfind(std::to_string(kRounds) + ":", 0), 0u) << last;
  EXPECT_NE(last, std::to_string(kRounds) + ":0\n") << "the last save was refused";
  // Twenty of the first station's vouchers, twenty-one of the second's.
  EXPECT_EQ(totals(), "D01=35.25 D02=103 D03=0");
}

TEST_P(Deduction_Form_Test, GrabsInBothLanguages) {
  make_company(comp(5));
  {
    TT_DS_DISTR_DEDUCTION& form = open();
    ASSERT_EQ(save_voucher(form, "V0", {{"D01", "12.5"}}), 0) << last_box();
  }
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_DISTR_DEDUCTION& form = open(language);
    choose_month(form, "2024-07-15");
    ASSERT_EQ(enter(form, 1, "D01", "100.5"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 2, "D02", "20"), kLogicTrue) << last_box();
    form.Distr_Grid()->Set_atext("REMARKS", 2, Utf8_To_Cp1256("سلفة"));
    form.Distr_Grid()->Set_ltext("REMARKS", 2, "Advance");
    form.resize(900, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "distr_deduction_en" : "distr_deduction_ar");
    const int key_x = form.Get_Control("DS_DISTR_DEDUCTION")->geometry().center().x();
    if (language == LATIN) EXPECT_LT(key_x, form.width() / 2);
    else EXPECT_GT(key_x, form.width() / 2);
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
