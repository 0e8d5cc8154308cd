// The general ledger's account and analytical-number records on both
// engines, over the small chart of gl_chart.h: every accessor, the two name
// pairs and the save that writes each column once, the detailed accounts of
// a result type under an account, account codes holding LIKE wildcards or
// quotes, and the voucher-type dictionary id.
#include "distribution/core/gl_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/codec.h"
#include "data/db/result.h"
#include "distr_db_fixture.h"
#include "gl_chart.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Fixture that gives each test a company holding only the chart's two tables, filled anew in
// SetUp, so a test may save changes without upsetting the next one.
class GL_Classes_Test : public testing_distr::Distr_Db_Test {
 protected:
  void SetUp() override {
    Distr_Db_Test::SetUp();
    // A fatal failure or skip inside the base SetUp only returns from that call, so it has to be
    // tested here before setup_ and prefix_ are used.
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
    // Takes the last six characters of prefix_, which must hold at least six: with fewer, the
    // subtraction wraps round and substr throws.
    use_company(prefix_.substr(prefix_.size() - 6));
    for (const Physical_Table_Schema& t : distr_tables()) {
      if (t.name != physical("ACC_TABLE") && t.name != physical("WHEEL_NO_TBL")) continue;
      ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
          << t.name << ": " << setup_->last_error().message;
    }
    testing_distr::Fill_GL_Chart(
        [this](const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts) {
          // The ASSERT below leaves only this lambda, so after a refused insert the remaining rows
          // are still tried; the fatal failure then keeps the test body from running.
          Sql_Statement statement(sql);
          for (const auto& [name, value] : texts) statement.bind_text(name, value);
          ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
        },
        physical("ACC_TABLE"), physical("WHEEL_NO_TBL"));
  }

  template <class Class>
  std::unique_ptr<Class> make(const char* name) {
    std::string error;
    std::unique_ptr<O_Abs_Class> made = Create_Class(name, kSession, error);
    // EXPECT rather than ASSERT, because an ASSERT cannot stand in a function that returns a
    // value. A null from Create_Class casts to null and is reported with the error text.
    EXPECT_NE(dynamic_cast<Class*>(made.get()), nullptr) << error;
    return std::unique_ptr<Class>(dynamic_cast<Class*>(made.release()));
  }
  // The code must be set before the read, which looks the record up by it. The read's result is
  // not checked here; Rec_Exist tells a caller whether a row was found.
  std::unique_ptr<TC_GL_AC> account(const std::string& code) {
    auto ac = make<TC_GL_AC>("TC_GL_AC");
    ac->SetAC_ID(code);
    ac->Disk2Class_By_Key();
    return ac;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, GL_Classes_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(GL_Classes_Test, EveryAccessorOfAnAccount) {
  struct Case {
    const char* code;
    const char* cc;
    const char* prj;
    const char* curr;
    const char* result;
    const char* group;
    // Has_Default_CC, Has_Default_PRJ, Has_Currency, Link_2_Whl, Has_Budget,
    // AC_Result_Status, AC_Type_Summary
    const char* flags;
  };
  // Accounts 1101 and 2101 share result type 1 but differ in the sixth flag, as their groups are 1
  // and 2. For 2102 the fourth flag stays 0 although its HAS_SUB is "1". Reading 2101's "1011110":
  // cost centre, no project, currency, linked, budget, result status, not summary.
  const Case cases[] = {
      {"11", "", "", "", "", "0", "0000001"},      {"1101", "", "", "", "1", "1", "0000000"},
      {"2101", "C1", "", "EGP", "1", "2", "1011110"}, {"2102", "", "P1", "", "2", "3", "0100010"},
  };
  for (const Case& c : cases) {
    auto ac = account(c.code);
    EXPECT_EQ(ac->Rec_Exist, kLogicTrue) << c.code;
    EXPECT_EQ(ac->AC_ID(), c.code);
    EXPECT_EQ(ac->CC_Id(), c.cc) << c.code;
    EXPECT_EQ(ac->PRJ_Id(), c.prj) << c.code;
    EXPECT_EQ(ac->Ac_Currency(), c.curr) << c.code;
    EXPECT_EQ(ac->Get_Result_Type(), c.result) << c.code;
    EXPECT_EQ(ac->Get_Account_Group(), c.group) << c.code;
    // The braces build the string from single characters, one per accessor, so their order here
    // must match the order of the flags in the cases.
    const std::string flags{ac->Has_Default_CC(),   ac->Has_Default_PRJ(),  ac->Has_Currency(), ac->Link_2_Whl(),
                            ac->Has_Budget(),       ac->AC_Result_Status(), ac->AC_Type_Summary()};
    EXPECT_EQ(flags, c.flags) << c.code;
  }
  auto vendors = account("2102");
  EXPECT_EQ(vendors->get_prop_astext("HAS_SUB"), "1");
  EXPECT_EQ(vendors->get_prop_astext("B_S_AC_TYPE"), "B");
  EXPECT_EQ(vendors->get_prop_astext("SECURED"), "0");

  // An analytical number: detailed, and whether it belongs to an account.
  for (const auto& [code, related] : {std::pair{"W1", kLogicTrue}, std::pair{"W9", kLogicFalse}}) {
    auto id = make<TC_GL_ID>("TC_GL_ID");
    id->set_prop_astext("ID_ID", code);
    // W9 must load as well, so that its "false" below comes from an empty account column and not
    // from a missing row.
    ASSERT_EQ(id->Disk2Class_By_Key(), kLogicTrue) << code;
    EXPECT_EQ(id->Is_Detailed(), kLogicTrue) << code;
    EXPECT_EQ(id->Has_Related_Gl_Acc(), related) << code;
  }
  auto w1 = make<TC_GL_ID>("TC_GL_ID");
  w1->set_prop_astext("ID_ID", "W1");
  w1->Disk2Class_By_Key();
  EXPECT_EQ(w1->get_prop_astext("GL_Account_Id"), "2101");
  EXPECT_EQ(w1->get_prop_astext("LSHORT"), "Cairo Branch");
  EXPECT_EQ(w1->get_prop_astext("ANAME"), Utf8_To_Cp1256("فرع القاهرة"));
}

TEST_P(GL_Classes_Test, TwoNamePairsReadOneColumnAndASaveWritesItOnce) {
  auto ac = account("2101");
  EXPECT_EQ(ac->get_prop_astext("AName"), Utf8_To_Cp1256("العملاء"));
  EXPECT_EQ(ac->get_prop_astext("ADESCR"), ac->get_prop_astext("AName"));
  EXPECT_EQ(ac->get_prop_astext("LDESCR"), "Customers");
  EXPECT_EQ(ac->get_prop_astext("LNAME"), "Customers");
  ac->set_prop_astext("LNAME", "Clients");
  // Set last, yet the saved value is the one given to LNAME: both properties stand on the same
  // column, and the first pair wins.
  ac->set_prop_astext("LDESCR", "ignored");
  ASSERT_EQ(ac->Save2Disk(), 0);
  EXPECT_EQ(value_of("SELECT LNAME FROM " + physical("ACC_TABLE") + " WHERE GL_AC_ID = '2101'"), "Clients");
  // Still one row, so the save updated the record instead of inserting a second.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ACC_TABLE") + " WHERE GL_AC_ID = '2101'"), 1);
  // A new object is loaded, so the value comes from the table and not from the memory of the saved
  // one.
  EXPECT_EQ(account("2101")->get_prop_astext("LDESCR"), "Clients");
}

TEST_P(GL_Classes_Test, DetailedAccountsOfAResultTypeUnderAnAccount) {
  struct Case {
    const char* code;
    const char* types;  // answers for result types 1, 2 and 3
  };
  // Under "1" lie 1101 of type 1 and 1102 of type 2, and no account has type 3, hence "110". A
  // detailed account counts itself: 1101 alone gives "100".
  const Case cases[] = {
      {"1", "110"},  {"11", "110"}, {"1101", "100"}, {"1102", "010"}, {"2102", "010"},
      // Codes holding LIKE wildcards or quotes match only themselves: no
      // account begins with them, so nothing answers.
      {"1%", "000"}, {"1_", "000"}, {"%", "000"},  {"1\"", "000"}, {"1'", "000"}, {"11\" OR \"1\"=\"1", "000"},
      {"9", "000"},
  };
  for (const Case& c : cases) {
    // Only the code is set and no record is read, since most of these codes have no row; the
    // answers must come from the code alone.
    auto ac = make<TC_GL_AC>("TC_GL_AC");
    ac->SetAC_ID(c.code);
    const std::string answers{ac->IS_Has_Result_Detial_Accounts("1"), ac->IS_Has_Result_Detial_Accounts("2"),
                              ac->IS_Has_Result_Detial_Accounts("3")};
    EXPECT_EQ(answers, c.types) << c.code;
  }
}

TEST(GL_Classes, TheVoucherTypesDictionary) {
  EXPECT_EQ(Make_JVR_Id("01"), "JVR_01");
  EXPECT_EQ(Make_JVR_Id(""), "JVR_");
}

}  // namespace
}  // namespace vdo
