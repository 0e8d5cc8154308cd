// The monthly payment voucher on both engines, offscreen: each distributor
// entered is proposed or refused as its month's rows say (held with the
// reason, outside the windows, the cash-minimum box, paid before in
// yellow), the amount's bounds, the payment code in red; a save writes the
// rows through the one writer (read back with plain SQL), appends the log
// block only after its commit, and checks the stored rows in decimals; a
// refused save stores nothing, writes no block and keeps the grid; two
// screens paying the same month give one payment; deleting is allowed in
// the voucher's month only. Grabs in both languages.
#include "distribution/screens/payment/pay_voucher_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "pay_params.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Pay_Voucher_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    // The distribution module, as the program registers it at start (a
    // screen of an earlier test in the process may have registered it
    // already): its dictionary pads a voucher code to ten characters, so
    // the tests type codes of ten and find them stored as typed, and a
    // save tells the number it saved with.
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-01";
    saved_switch_ = DS_Globals().Tax_Return_Switch;
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    TT_DS_PAY_FOR_DISTR::Set_After_Commit_Seam(nullptr);
    if (ready_) {
      testing_distr::Free_Pay_Params();
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Tax_Return_Switch = saved_switch_;
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 980 + n : 990 + n); }

  // A company with its centre, distributors D01..D06 and their March rows.
  void make_company(const std::string& company) {
    make_pay_company(company);
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    // The parameters once the tables exist: the parameter object's first
    // load reads the database's table list.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "C1"},
                                      {"DS_MAX_BONUS_AS_ITEMS", "50"},
                                      {"DS_USE_OTP", "0"},
                                      {"DS_START_LATE_BONUS_MONTHS", "2"},
                                      {"DS_LATE_BONUS_MONTHS", "3"},
                                      {"DS_DAY_NO_FOR_LATE_BONUS", "20"}})
      testing_distr::Set_Pay_Param(name, value);
    // The object's first load finds no parameter table: its failure is not
    // this test's.
    session_.error_no = 0;
    // Loading the object switches tax returns on; the tests choose.
    DS_Globals().Tax_Return_Switch = '\0';
    add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    const char* const names[][3] = {{"D01", "أحمد علي", "Ahmed Ali"},   {"D02", "منى حسن", "Mona Hassan"},
                                    {"D03", "سامي فؤاد", "Sami Fouad"},  {"D04", "هالة محمود", "Hala Mahmoud"},
                                    {"D05", "كريم عادل", "Karim Adel"},  {"D06", "نادية سمير", "Nadia Samir"}};
    for (const auto& n : names) {
      add_distr(n[0], "", "C1", 1, 1, n[0]);
      Sql_Statement named("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = :A, LNAME = :L WHERE DISTR_ID = :V");
      named.bind_text("A", Utf8_To_Cp1256(n[1]));
      named.bind_text("L", n[2]);
      named.bind_text("V", n[0]);
      ASSERT_TRUE(setup_->execute(named)) << setup_->last_error().message;
    }
    add_net("D01", "2024-03-01", "1", 120.125L, "0", "2024-05-31");
    add_net("D02", "2024-03-01", "1", 80, "1", "2024-05-31", "Under review", "x");
    add_net("D03", "2024-03-01", "1", 80, "0", "2024-04-10");
    add_net("D04", "2024-03-01", "1", 50, "0", "2024-05-31");
    add_net("D05", "2024-03-01", "1", 90, "0", "2024-05-31");
    add_paid("P1", "D05", "2024-03-01", "1", 90, "C1", "2024-04-02", "ID-5");
    add_net("D06", "2024-03-01", "1", 75.5L, "0", "2024-05-31");
  }

  TT_DS_PAY_FOR_DISTR& open(T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_PAY_FOR_DISTR", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_PAY_FOR_DISTR*>(made.get());
    EXPECT_NE(form, nullptr);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TT_DS_PAY_FOR_DISTR& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // The month chosen as the cashier does: typed, then validated.
  static void choose_month(TT_DS_PAY_FOR_DISTR& form, const std::string& date) {
    O_Control* month = control(form, "MONTH_DATE");
    month->SetAsDate(date);
    EXPECT_EQ(month->DoValidate(), kLogicTrue);
  }
  // A distributor typed into the next row; the validation's answer.
  static T_Logic enter(TT_DS_PAY_FOR_DISTR& form, int row, const std::string& distr) {
    O_Grid& grid = *form.Distr_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("DISTR_ID", row, distr);
    return grid.Valid_Cell("DISTR_ID", row);
  }
  static T_Color row_color(TT_DS_PAY_FOR_DISTR& form, int row) {
    O_Column* column = form.Distr_Grid()->get_column_by_id("DISTR_NAME");
    O_Cell_Info* info = column->Get_Cell_Info(row);
    return info != nullptr ? info->Color() : kNoRowColor;
  }
  std::string file_text(const char* name) {
    std::ifstream in(folder_.path().string() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }

  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_pay_voucher"};

  std::vector<std::unique_ptr<TT_DS_PAY_FOR_DISTR>> forms_;
  Message_Recorder messages_;
  std::string saved_today_;
  T_Logic saved_switch_ = '\0';
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Pay_Voucher_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Pay_Voucher_Form_Test, EachDistributorIsProposedOrRefusedAsHisMonthSays) {
  make_company(comp(1));
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  choose_month(form, "2024-03-15");
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2024-03-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-03-31");
  EXPECT_EQ(control(form, "LOC_ID")->GetAsText(), "C1");
  EXPECT_EQ(control(form, "DOC_DATE")->GetAsDate(), "2024-05-01");
  EXPECT_EQ(control(form, "BONUS_TYPE")->GetAsText(), "1");
  O_Grid& grid = *form.Distr_Grid();
  struct Case {
    const char* distr;
    T_Logic accepted;
    const char* box;  // a part of the box shown; "" none
    const char* amount;
    bool kept;
  };
  // distributor -> accepted, box, amount proposed, row kept
  const Case cases[] = {
      {"D01", kLogicTrue, "", "120.125", true},
      {"D02", kLogicFalse, "20048", "", true},
      {"D03", kLogicFalse, "20049", "", true},  // expired 2024-04-10; the window opens 2024-05-20
      {"D04", kLogicFalse, "Bonus = 50  --  Min month bonus to be paid = 50", "", false},
      {"D05", kLogicTrue, "20050", "0", true},
      {"D07", kLogicFalse, "", "", true},  // no such distributor
  };
  for (const Case& c : cases) {
    messages_.clear();
    SCOPED_TRACE(c.distr);
    grid.Delete_grid_data();
    EXPECT_EQ(enter(form, 1, c.distr), c.accepted) << last_box();
    if (*c.box != 0) EXPECT_NE(last_box().find(c.box), std::string::npos) << last_box();
    else if (c.accepted == kLogicTrue) EXPECT_TRUE(messages_.boxes.empty()) << last_box();
    else EXPECT_FALSE(messages_.boxes.empty());
    if (c.accepted == kLogicTrue) EXPECT_EQ(grid.Get_astext("PAID_AMOUNT", 1), c.amount);
    EXPECT_EQ(grid.Get_astext("DISTR_ID", 1), c.kept ? c.distr : "");
  }
  // The held month tells why.
  grid.Delete_grid_data();
  messages_.clear();
  enter(form, 1, "D02");
  EXPECT_NE(last_box().find("Under review"), std::string::npos) << last_box();
  // The month paid before stays, yellow, with the earlier payment.
  grid.Delete_grid_data();
  ASSERT_EQ(enter(form, 1, "D05"), kLogicTrue);
  EXPECT_EQ(row_color(form, 1), TT_DS_PAY_FOR_DISTR::kPaid_Row_Color);
  EXPECT_EQ(grid.Get_astext("PAID_MONTH_NET_BONUS", 1), "90");
  EXPECT_EQ(grid.Get_asdate("PAID_DATE", 1), "2024-04-02");
  EXPECT_EQ(grid.Get_ltext("PAID_SERVICE_CENTER_NAME", 1), "First centre");
  EXPECT_EQ(grid.Get_ltext("DISTR_NAME", 1), "Karim Adel");
  EXPECT_EQ(grid.Get_astext("ID_CARD", 1), "ID-5");
  T_Logic ok = kLogicTrue;
  form.PAID_AMOUNT_PreValid(nullptr, 1, ok);
  EXPECT_EQ(ok, kLogicFalse) << "a month paid in full takes no amount";
  // Month and type change only while the grid is empty.
  ok = kLogicTrue;
  form.Month_DatePreValidate(nullptr, ok);
  EXPECT_EQ(ok, kLogicFalse);
  form.BONUS_TYPEPreValidate(nullptr, ok = kLogicTrue);
  EXPECT_EQ(ok, kLogicFalse);
  grid.Delete_grid_data();
  form.Month_DatePreValidate(nullptr, ok = kLogicTrue);
  EXPECT_EQ(ok, kLogicTrue);
  // A named bonus is never held to the cash minimum.
  add_net("D04", "2024-03-01", "2", 50, "0", "2024-05-31");
  control(form, "BONUS_TYPE")->SetAsText("2");
  EXPECT_EQ(control(form, "BONUS_TYPE")->DoValidate(), kLogicTrue);
  messages_.clear();
  EXPECT_EQ(enter(form, 1, "D04"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("PAID_AMOUNT", 1), "50");
}

TEST_P(Pay_Voucher_Form_Test, TheAmountIsTheWholeBalance) {
  make_company(comp(2));
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  choose_month(form, "2024-03-01");
  O_Grid& grid = *form.Distr_Grid();
  ASSERT_EQ(enter(form, 1, "D06"), kLogicTrue) << last_box();
  T_Logic ok = kLogicFalse;
  form.PAID_AMOUNT_PreValid(nullptr, 1, ok);
  EXPECT_EQ(ok, kLogicTrue);
  // amount typed -> accepted, message number
  const struct {
    const char* typed;
    T_Logic accepted;
    int message;
  } cases[] = {{"80", kLogicFalse, kDS_Bonus_Paid_Before}, {"70", kLogicFalse, kErr_Invalid_Data},
               {"75.501", kLogicFalse, kDS_Bonus_Paid_Before}, {"75.5", kLogicTrue, 0}};
  for (const auto& c : cases) {
    messages_.clear();
    grid.Set_astext("PAID_AMOUNT", 1, c.typed);
    ok = kLogicTrue;
    form.PAID_AMOUNT_Valid(nullptr, 1, ok);
    EXPECT_EQ(ok, c.accepted) << c.typed;
    EXPECT_EQ(grid.Get_astext("PAID_AMOUNT", 1), "75.5") << c.typed << ": the balance stays or is put back";
    if (c.message != 0) EXPECT_NE(last_box().find(std::to_string(c.message)), std::string::npos) << last_box();
    else EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }
}

TEST_P(Pay_Voucher_Form_Test, ASaveWritesItsRowsAndTheLogAfterTheCommit) {
  make_company(comp(3));
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  choose_month(form, "2024-03-20");
  O_Grid& grid = *form.Distr_Grid();
  ASSERT_EQ(enter(form, 1, "D01"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "D06"), kLogicTrue) << last_box();
  grid.Set_atext("REMARKS", 2, "cash");
  grid.Set_astext("ID_CARD", 2, "29001011234567");
  control(form, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER001");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // Three decimals pass the check after the commit: the one box tells the
  // saved number.
  ASSERT_EQ(messages_.boxes.size(), 1u) << last_box();
  EXPECT_EQ(messages_.boxes[0].text, "Saved With No :VOUCHER001");
  Db_Result r = select("SELECT DISTR_ID, PAID_AMOUNT, SL_LOC_ID, PERIOD_DATE, BONUS_TYPE, DETAILED, DOC_DATE, COUNTER, "
                       "ANAME, ID_CARD, MONTH_BONUS, PREV_PAID FROM " +
                       physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = 'VOUCHER001' ORDER BY DISTR_ID");
  std::vector<std::string> rows;
  for (r.first(); !r.eof(); r.next()) {
    std::string row;
    for (int i = 0; i < 12; ++i) {
      std::string text = r.value(i).is_null ? "<null>" : r.value(i).text;
      if (i == 1 || i == 10 || i == 11) {
        Decimal d;
        if (Text2Dec(text, d) == 0) text = Dec2Text(Dec_Round(d, 3));
      }
      if (i == 3 || i == 6) text = text.substr(0, 10);
      row += (i == 0 ? "" : "|") + text;
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"D01|120.125|C1|2024-03-01|1|N|2024-05-01|1|||120.125|0",
                                            "D06|75.5|C1|2024-03-01|1|N|2024-05-01|2|cash|29001011234567|75.5|0"}));
  EXPECT_EQ(file_text("PAY2DISTR.log"),
            "Pay to distr Doc id :VOUCHER001  - date 2024-05-01  - time 10:00:00\r\n"
            "    Distr id = D01  [120.125]\r\n    Distr id = D06  [75.5]\r\n" +
                std::string(100, '-') + "\r\n");
  EXPECT_EQ(file_text("Pay2distr_err.err"), "");

  // A row that goes between the commit and the check: the error line and
  // the box.
  TT_DS_PAY_FOR_DISTR& second = open(LATIN);
  choose_month(second, "2024-03-20");
  add_distr("D08", "", "C1", 1, 1, "D08");
  add_net("D08", "2024-03-01", "1", 100, "0", "2024-05-31");
  ASSERT_EQ(enter(second, 1, "D08"), kLogicTrue) << last_box();
  control(second, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER002");
  TT_DS_PAY_FOR_DISTR::Set_After_Commit_Seam([this] {
    ASSERT_TRUE(setup_->execute(Sql_Statement("DELETE FROM " + physical("DS_PAY_FOR_DISTR_TBL") +
                                              " WHERE DS_PAY_FOR_DISTR = 'VOUCHER002'")));
  });
  messages_.clear();
  EXPECT_EQ(second.do_Save_Form_Data(), 0);
  ASSERT_EQ(messages_.boxes.size(), 2u) << last_box();
  EXPECT_EQ(messages_.boxes[0].text, "Error in saving doc");
  EXPECT_EQ(messages_.boxes[1].text, "Saved With No :VOUCHER002");
  EXPECT_EQ(file_text("Pay2distr_err.err"),
            "Error in Pay late for distr VOUCHER002 - date 2024-05-01  - time 10:00:00\r\n");
}

TEST_P(Pay_Voucher_Form_Test, ARefusedSaveStoresNothingWritesNoBlockAndKeepsTheGrid) {
  make_company(comp(4));
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  choose_month(form, "2024-03-01");
  // An empty grid.
  control(form, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER001");
  messages_.clear();
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Data_Empty);
  EXPECT_NE(last_box().find("1235"), std::string::npos) << last_box();
  // The second row's write fails.
  ASSERT_EQ(enter(form, 1, "D01"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "D06"), kLogicTrue) << last_box();
  std::unique_ptr<Db_Fault_Plan> fault;
  Set_Pay_Once_Seam([&](const std::string& step) {
    if (step == "checked") fault = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 2);
  });
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  Set_Pay_Once_Seam(nullptr);
  fault.reset();
  EXPECT_EQ(payments(), std::vector<std::string>{"D05|2024-03-01|1|P1|90"});
  EXPECT_EQ(file_text("PAY2DISTR.log"), "") << "no block for a voucher that does not exist";
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(form.Distr_Grid()->Get_astext("DISTR_ID", 1), "D01");
  EXPECT_EQ(form.Distr_Grid()->Get_astext("DISTR_ID", 2), "D06");
  // Saved again once the fault is gone.
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(payments().size(), 3u);
}

TEST_P(Pay_Voucher_Form_Test, TwoScreensPayingOneMonthGiveOnePayment) {
  make_company(comp(5));
  TT_DS_PAY_FOR_DISTR& first = open(LATIN);
  TT_DS_PAY_FOR_DISTR& second = open(LATIN);
  for (TT_DS_PAY_FOR_DISTR* form : {&first, &second}) {
    choose_month(*form, "2024-03-01");
    ASSERT_EQ(enter(*form, 1, "D06"), kLogicTrue) << last_box();
    EXPECT_EQ(form->Distr_Grid()->Get_astext("PAID_AMOUNT", 1), "75.5") << "both show the month unpaid";
  }
  control(first, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER001");
  control(second, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER002");
  messages_.clear();
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  messages_.clear();
  EXPECT_EQ(second.do_Save_Form_Data(), kDS_Bonus_Is_Paid);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(last_box().find("20046"), std::string::npos) << last_box();
  EXPECT_NE(last_box().find("voucher VOUCHER001 of 2024-05-01, service centre C1"), std::string::npos) << last_box();
  EXPECT_EQ(payments("DISTR_ID = 'D06'"), std::vector<std::string>{"D06|2024-03-01|1|VOUCHER001|75.5"});
  EXPECT_EQ(second.Distr_Grid()->Get_astext("DISTR_ID", 1), "D06") << "the refused screen keeps its grid";
  // The code numbers automatically: a refused new voucher gives its number back.
  EXPECT_EQ(control(second, "DS_PAY_FOR_DISTR")->Empty_Data(), kLogicTrue)
      << control(second, "DS_PAY_FOR_DISTR")->GetAsText();
}

TEST_P(Pay_Voucher_Form_Test, AVoucherIsDeletedInItsMonthOnly) {
  make_company(comp(6));
  add_paid("VOUCHEROLD", "D01", "2024-03-01", "1", 120.125L, "C1", "2024-04-30");
  add_paid("VOUCHERNEW", "D06", "2024-03-01", "1", 75.5L, "C1", "2024-05-01");
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  for (const auto& [voucher, allowed] : {std::pair<const char*, bool>{"VOUCHEROLD", false}, {"VOUCHERNEW", true}}) {
    SCOPED_TRACE(voucher);
    form.Clear_Form();
    messages_.clear();
    O_Control* key = control(form, "DS_PAY_FOR_DISTR");
    key->SetAsText(voucher);
    ASSERT_EQ(key->DoValidate(), kLogicTrue) << last_box();
    ASSERT_EQ(form.RecExist(), kLogicTrue);
    EXPECT_EQ(form.Distr_Grid()->Get_astext("DISTR_ID", 1), allowed ? "D06" : "D01");
    T_Logic ok = kLogicTrue;
    form.O_DEFrmProp1Before_Delete(ok);
    EXPECT_EQ(ok, allowed ? kLogicTrue : kLogicFalse);
    if (!allowed) EXPECT_NE(last_box().find("1115"), std::string::npos) << last_box();
  }
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(payments(), (std::vector<std::string>{"D01|2024-03-01|1|VOUCHEROLD|120.125", "D05|2024-03-01|1|P1|90"}));
  // The month is payable again.
  TT_DS_PAY_FOR_DISTR& again = open(LATIN);
  choose_month(again, "2024-03-01");
  ASSERT_EQ(enter(again, 1, "D06"), kLogicTrue) << last_box();
  EXPECT_EQ(again.Distr_Grid()->Get_astext("PAID_AMOUNT", 1), "75.5");
}

TEST_P(Pay_Voucher_Form_Test, AWrongPaymentCodeTurnsItsRowRedAndRefusesTheSave) {
  make_company(comp(7));
  testing_distr::Set_Pay_Param("DS_USE_OTP", "1");
  ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                                            " SET LNAME = '001234' WHERE DISTR_ID IN ('D01', 'D06')")));
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  choose_month(form, "2024-03-01");
  O_Grid& grid = *form.Distr_Grid();
  ASSERT_EQ(enter(form, 1, "D01"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "D06"), kLogicTrue) << last_box();
  grid.Set_astext("DS_OTP", 1, "001234");
  T_Logic ok = kLogicTrue;
  form.DS_OTP_Valid(nullptr, 1, ok);
  EXPECT_EQ(ok, kLogicTrue);
  grid.Set_astext("DS_OTP", 2, "999999");
  messages_.clear();
  form.DS_OTP_Valid(nullptr, 2, ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_EQ(row_color(form, 2), TT_DS_PAY_FOR_DISTR::kBad_Code_Color);
  control(form, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER001");
  messages_.clear();
  EXPECT_EQ(form.do_Save_Form_Data(), kDS_Invalid_OTP);
  EXPECT_NE(last_box().find("20083"), std::string::npos) << last_box();
  EXPECT_EQ(payments(), std::vector<std::string>{"D05|2024-03-01|1|P1|90"});
  grid.Set_astext("DS_OTP", 2, "001234");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  Db_Result r =
      select("SELECT LNAME FROM " + physical("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = 'VOUCHER001'");
  for (r.first(); !r.eof(); r.next()) EXPECT_EQ(r.value(0).text, "001234");
}

TEST_P(Pay_Voucher_Form_Test, BadInputGetsItsNumberAndChangesNothing) {
  make_company(comp(10));
  add_paid("VOUCHERC2V", "D06", "2024-03-01", "1", 75.5L, "C2", "2024-05-01");
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  // A month that is no date.
  messages_.clear();
  O_Control* month = control(form, "MONTH_DATE");
  month->SetAsText("2024-02-30");
  EXPECT_EQ(month->DoValidate(), kLogicFalse);
  EXPECT_NE(last_box().find("1115"), std::string::npos) << last_box();
  // A distributor that does not exist; one without a row of the month.
  choose_month(form, "2024-03-01");
  add_distr("D09", "", "C1", 1, 1, "D09");
  for (const auto& [distr, number] : {std::pair<const char*, const char*>{"D77", "1106"}, {"D09", "20047"}}) {
    messages_.clear();
    EXPECT_EQ(enter(form, 1, distr), kLogicFalse) << distr;
    EXPECT_NE(last_box().find(number), std::string::npos) << distr << ": " << last_box();
  }
  // A voucher of another service centre.
  form.Distr_Grid()->Delete_grid_data();
  messages_.clear();
  O_Control* key = control(form, "DS_PAY_FOR_DISTR");
  key->SetAsText("VOUCHERC2V");
  EXPECT_EQ(key->DoValidate(), kLogicFalse);
  EXPECT_NE(last_box().find("20020"), std::string::npos) << last_box();
  EXPECT_EQ(payments(), (std::vector<std::string>{"D05|2024-03-01|1|P1|90", "D06|2024-03-01|1|VOUCHERC2V|75.5"}));
}

TEST_P(Pay_Voucher_Form_Test, WithTaxReturnsAMerchantGetsHisReturnedTax) {
  make_company(comp(9));
  ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                                            " SET TAX_RET_AMOUNT = 5 WHERE DISTR_ID IN ('D01', 'D06')")));
  O_Flds extra;
  extra.Add_Text_Fld("DISTR_ID", "D01");
  extra.Add_Text_Fld("TAX_STATUS", "MERCHANT");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_EXTRA_TBL", extra), 0);
  {
    TT_DS_PAY_FOR_DISTR& off = open(LATIN);
    EXPECT_EQ(off.Distr_Grid()->get_column_by_id("TAX_RET_AMOUNT")->GetCtrl_Mode(), CONTROL_IS_HIDDEN);
    EXPECT_FALSE(off.Get_Control("PAY_TYPE")->isVisibleTo(&off));
  }
  DS_Globals().Tax_Return_Switch = kLogicTrue;
  TT_DS_PAY_FOR_DISTR& form = open(LATIN);
  O_Grid& grid = *form.Distr_Grid();
  EXPECT_EQ(grid.get_column_by_id("TAX_RET_AMOUNT")->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_EQ(grid.get_column_by_id("TOTAL_AMOUNT")->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_TRUE(form.Get_Control("PAY_TYPE")->isVisibleTo(&form));
  choose_month(form, "2024-03-01");
  ASSERT_EQ(enter(form, 1, "D01"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 2, "D06"), kLogicTrue) << last_box();
  // distributor -> returned tax, amount, total
  EXPECT_EQ(grid.Get_astext("DISTR_TAX_STATUS", 1), "MERCHANT");
  EXPECT_EQ(grid.Get_astext("TAX_RET_AMOUNT", 1), "5");
  EXPECT_EQ(grid.Get_astext("PAID_AMOUNT", 1), "120.125");
  EXPECT_EQ(grid.Get_astext("TOTAL_AMOUNT", 1), "125.125");
  EXPECT_EQ(grid.Get_astext("TAX_RET_AMOUNT", 2), "0");
  control(form, "DS_PAY_FOR_DISTR")->SetAsText("VOUCHER001");
  // The shown first item is the value until another is chosen.
  EXPECT_EQ(control(form, "PAY_TYPE")->GetAsText(), "CASH");
  control(form, "PAY_TYPE")->SetAsText("BANK");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  Db_Result r = select("SELECT DISTR_ID, TAX_RET_AMOUNT, PAY_TYPE FROM " + physical("DS_PAY_FOR_DISTR_TBL") +
                       " WHERE DS_PAY_FOR_DISTR = 'VOUCHER001' ORDER BY DISTR_ID");
  std::vector<std::string> rows;
  for (r.first(); !r.eof(); r.next()) {
    Decimal d;
    EXPECT_EQ(Text2Dec(r.value(1).text, d), 0);
    rows.push_back(r.value(0).text + "|" + Dec2Text(Dec_Round(d, 3)) + "|" + r.value(2).text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"D01|5|BANK", "D06|0|BANK"}));
}

TEST_P(Pay_Voucher_Form_Test, GrabsInBothLanguagesWithAYellowAndARedRow) {
  make_company(comp(8));
  testing_distr::Set_Pay_Param("DS_USE_OTP", "1");
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_PAY_FOR_DISTR& form = open(language);
    choose_month(form, "2024-03-01");
    messages_.clear();
    ASSERT_EQ(enter(form, 1, "D01"), kLogicTrue) << messages_.boxes.size() << last_box();
    ASSERT_EQ(enter(form, 2, "D05"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 3, "D06"), kLogicTrue) << last_box();
    form.Distr_Grid()->Set_astext("DS_OTP", 3, "000000");
    T_Logic ok = kLogicTrue;
    form.DS_OTP_Valid(nullptr, 3, ok);
    EXPECT_EQ(row_color(form, 2), TT_DS_PAY_FOR_DISTR::kPaid_Row_Color);
    EXPECT_EQ(row_color(form, 3), TT_DS_PAY_FOR_DISTR::kBad_Code_Color);
    form.resize(900, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "pay_voucher_en" : "pay_voucher_ar");
    // The key control and the grid's first column stand on the reading
    // side: left in English, right in Arabic.
    const int key_x = form.Get_Control("DS_PAY_FOR_DISTR")->geometry().center().x();
    O_Grid& grid = *form.Distr_Grid();
    const Grid_Rect first = grid.Grid_Geometry().Header_Rect(grid.Col_Index_By_Id("COUNTER"));
    if (language == LATIN) {
      EXPECT_LT(key_x, form.width() / 2);
      EXPECT_LT((first.left + first.right) / 2, grid.width() / 2);
    } else {
      EXPECT_GT(key_x, form.width() / 2);
      EXPECT_GT((first.left + first.right) / 2, grid.width() / 2);
    }
  }
}

}  // namespace
}  // namespace vdo
