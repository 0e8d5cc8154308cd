// The net-bonus entry and the hold screen on both engines, offscreen: a
// distributor without a row of the month gets one with the header's month,
// type and expiry date; one with a row has it corrected and keeps its
// payment code; the month and distributor checks; holding and releasing
// the listed distributors' bonus of the month and type only, after which
// the cash desk refuses the month. Read back with plain SQL; grabs in both
// languages.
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
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_rules.h"
#include "distribution/screens/bonus/net_bonus_forms.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

class Net_Bonus_Forms_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-03-20";
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    if (ready_) Main_Data().Today_Date = saved_today_;
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "W" : "Y") + std::to_string(n); }

  // Four distributors; 000001 holds both types of March (his monthly row
  // with a payment code), 000002 and 000003 the monthly one, 000001 April's.
  void make_company(const std::string& company) {
    make_pay_company(company);
    for (const char* id : {"000001", "000002", "000003", "000004"}) add_distr(id, "", "C1", 1, 1, id);
    add_net("000001", "2024-03-01", "1", 100, "0", "2024-04-30", "old", "001153");
    add_net("000001", "2024-03-01", "2", 10);
    add_net("000002", "2024-03-01", "1", 200);
    add_net("000003", "2024-03-01", "1", 300);
    add_net("000001", "2024-04-01", "1", 400);
    session_.error_no = 0;
  }

  static T_Logic set_date(U_Abs_form& form, const char* name, const std::string& date) {
    O_Control* c = control(form, name);
    c->SetAsDate(date);
    return c->DoValidate();
  }
  // "distributor|month|type|status|amount|bonus|aname|lname|exp" of the rows.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, TRANS_STATUS, TRANS_AMOUNT, BONUS_AMOUNT, ANAME, "
                         "LNAME, EXP_DATE FROM " +
                         physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE");
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < 9; ++c) {
        std::string v = r.value(c).text;
        if (c == 1 || c == 8) v = v.substr(0, 10);
        if (c == 4 || c == 5) {
          Decimal d;
          if (Text2Dec(v, d) == 0) v = Dec2Text(d);
        }
        row += (c > 0 ? "|" : "") + v;
      }
      out.push_back(row);
    }
    return out;
  }
  bool told(int number) { return last_box().find(Get_Message_LText(number)) != std::string::npos; }

  Temp_Dir folder_{"vdo_net_bonus"};
  std::string saved_today_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Net_Bonus_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// A stored row is loaded and corrected on leaving it, its payment code
// kept; a distributor without a row of the month gets a new one from the
// header; an unknown distributor and an empty month are refused.
TEST_P(Net_Bonus_Forms_Test, Rows_Entered_And_Corrected) {
  make_company(comp(70));
  auto& form = open<TP_DS_DISTR_NET_BONUS>("TP_DS_DISTR_NET_BONUS");
  O_Grid& grid = *form.Grid();
  ASSERT_EQ(set_date(form, "Month_Date", "2024-03-17"), kLogicTrue);
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2024-03-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-03-31");
  control(form, "EXP_DATE")->SetAsDate("2024-06-30");

  messages_.clear();
  EXPECT_EQ(type_cell(grid, "DISTR_ID_COL", 1, "999999"), kLogicFalse);
  EXPECT_TRUE(told(kErr_Code_Not_In_Master)) << last_box();

  ASSERT_EQ(type_cell(grid, "DISTR_ID_COL", 1, "000001"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("TRANS_AMOUNT", 1), "100");
  EXPECT_EQ(grid.Get_ltext("DESCR_col", 1), "001153");
  grid.Set_astext("TRANS_AMOUNT", 1, "120.5");
  grid.Set_astext("BONUS_AMOUNT", 1, "110");
  grid.Set_astext("TRANS_STATUS", 1, "1");
  grid.Set_atext("DESCR_col", 1, "corrected");
  grid.Set_ltext("DESCR_col", 1, "corrected");
  grid.Set_Row_Changed(1, kLogicTrue);
  messages_.clear();
  ASSERT_EQ(form.Save_Row(1), 0) << last_box();

  ASSERT_EQ(type_cell(grid, "DISTR_ID_COL", 2, "000004"), kLogicTrue) << last_box();
  grid.Set_astext("TRANS_AMOUNT", 2, "40");
  grid.Set_astext("BONUS_AMOUNT", 2, "35");
  grid.Set_atext("DESCR_col", 2, "added");
  grid.Set_ltext("DESCR_col", 2, "added");
  ASSERT_EQ(form.Save_Row(2), 0) << last_box();
  // Saved once: leaving the row again writes nothing more.
  ASSERT_EQ(form.Save_Row(2), 0);

  const std::vector<std::string> expected = {
      "000001|2024-03-01|1|1|120.5|110|corrected|001153|2024-06-30",
      "000001|2024-03-01|2|0|10|10|||",
      "000001|2024-04-01|1|0|400|400|||",
      "000002|2024-03-01|1|0|200|200|||",
      "000003|2024-03-01|1|0|300|300|||",
      "000004|2024-03-01|1|0|40|35|added|added|2024-06-30",
  };
  EXPECT_EQ(rows(), expected);

  // The process writes a changed row and empties the grid.
  ASSERT_EQ(type_cell(grid, "DISTR_ID_COL", 3, "000003"), kLogicTrue) << last_box();
  grid.Set_astext("BONUS_AMOUNT", 3, "250");
  grid.Set_Row_Changed(3, kLogicTrue);
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  std::vector<std::string> after = expected;
  after[4] = "000003|2024-03-01|1|0|300|250|||2024-06-30";
  EXPECT_EQ(rows(), after);
  EXPECT_EQ(grid.non_empty_row_count(), 0);

  // No month: refused, nothing read.
  messages_.clear();
  EXPECT_EQ(set_date(form, "Month_Date", ""), kLogicFalse);
  EXPECT_TRUE(told(kErr_Invalid_Date)) << last_box();
  EXPECT_EQ(form.Check_Month(), kErr_Invalid_Date);
}

// Holding three listed distributors sets "1" on their monthly rows of
// March only; releasing sets "0"; a distributor without a row is refused;
// an empty grid changes nothing; a held month is refused at the cash desk.
TEST_P(Net_Bonus_Forms_Test, Holding_And_Releasing_The_Month) {
  make_company(comp(71));
  auto& form = open<TP_DS_DISTR_MONTH_BONUS>("TP_DS_DISTR_MONTH_BONUS");
  O_Grid& grid = *form.Grid();
  ASSERT_EQ(set_date(form, "MONTH_DATE", "2024-03-05"), kLogicTrue);
  control(form, "BONUS_TYPE")->SetAsText("1");
  const std::vector<std::string> before = rows();

  messages_.clear();
  form.Do_Process(&form);
  EXPECT_EQ(rows(), before);

  messages_.clear();
  EXPECT_EQ(type_cell(grid, "DISTR_ID", 1, "000004"), kLogicFalse);
  EXPECT_TRUE(told(kDS_No_Month_Bonus)) << last_box();
  int row = 1;
  for (const char* id : {"000001", "000002", "000003"}) {
    ASSERT_EQ(type_cell(grid, "DISTR_ID", row, id), kLogicTrue) << id << " " << last_box();
    ++row;
  }
  EXPECT_EQ(grid.Get_astext("TRANS_AMOUNT", 2), "200");
  control(form, "TRANS_STATUS")->SetAsText("1");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  const auto held = [&] {
    return count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " WHERE TRANS_STATUS = '1'");
  };
  EXPECT_EQ(held(), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                     " WHERE TRANS_STATUS = '1' AND PERIOD_DATE = '2024-03-01' AND BONUS_TYPE = '1'"),
            3);
  // The cash desk refuses the held month.
  EXPECT_EQ(pay("V1", "000002", "2024-03-01", "1", "200"), kDS_Bonus_Is_Held);
  EXPECT_TRUE(payments().empty());

  // Released again (the grid was emptied by the commit).
  EXPECT_EQ(grid.non_empty_row_count(), 0);
  ASSERT_EQ(type_cell(grid, "DISTR_ID", 1, "000002"), kLogicTrue) << last_box();
  control(form, "TRANS_STATUS")->SetAsText("0");
  form.Do_Process(&form);
  EXPECT_EQ(held(), 2);
}

// Both screens in both languages.
TEST_P(Net_Bonus_Forms_Test, Screens_Grabbed_In_Both_Languages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "grabbed once, on SQLite";
  make_company(comp(72));
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == LATIN ? "_en" : "_ar";
    auto& entry = open<TP_DS_DISTR_NET_BONUS>("TP_DS_DISTR_NET_BONUS", language);
    set_date(entry, "Month_Date", "2024-03-17");
    type_cell(*entry.Grid(), "DISTR_ID_COL", 1, "000001");
    type_cell(*entry.Grid(), "DISTR_ID_COL", 2, "000004");
    entry.resize(920, 580);
    grab(entry, "p_ds_distr_net_bonus" + suffix);
    auto& hold = open<TP_DS_DISTR_MONTH_BONUS>("TP_DS_DISTR_MONTH_BONUS", language);
    set_date(hold, "MONTH_DATE", "2024-03-05");
    type_cell(*hold.Grid(), "DISTR_ID", 1, "000002");
    hold.resize(780, 560);
    grab(hold, "p_ds_distr_month_bonus" + suffix);
  }
}

}  // namespace
}  // namespace vdo
