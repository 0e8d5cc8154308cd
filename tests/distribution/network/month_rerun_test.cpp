// A re-run of the monthly bonus run writes what one run writes, as a
// property over generated networks on each engine: networks of several
// seeds and sizes, dressed with titles already reached (the masters' highest
// level and ratio, months of higher types in their history), catalogue
// discounts, held distributors, taxes and activation amounts. Every table
// the run writes is read whole (audit columns aside) after a run, after a
// second and, with net rows held by hand between them, after a third; and a
// run, invoices added, a run again gives what one run gives on the final
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bonus_network.h"
#include "core/codec.h"
#include "distribution/network/month_bonus.h"
#include "month_trans_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// The tables the run writes (or deletes from).
const char* const kRun_Tables[] = {"DS_DISTR_TBL",
                                   "DS_DISTR_PERIOD_TBL",
                                   "DS_MONTH_CALC_DISTR_TBL",
                                   "DS_MONTH_DISTR_BONUS_TBL",
                                   "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                                   "DS_MONTH_DISTR_NET_BONUS_TBL"};

class Month_Rerun_Test : public testing_distr::Month_Trans_Db_Test {
 protected:
  using Month_Trans_Db_Test::exec;
  void exec(Sql_Statement statement) {
    ASSERT_TRUE(setup_->execute(statement)) << statement.sql() << ": " << setup_->last_error().message;
  }

  // The company with its parameters (taxes on) and a network of `count`
  // from the seed, dressed (see the file's comment) by the same seed.
  void make_network(int count, std::uint64_t seed) {
    bonus_network::Clear_Bonus_Network(*setup_, bonus_network::Session_Table_Names(kSession));
    exec(Sql_Statement("DELETE FROM " + physical("DS_CATALOG_DISCOUNT_TBL")));
    std::string error;
    ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, count, seed, nullptr, &error)) << error;
    bonus_network::Seeded random(seed * 7919 + 13);
    ASSERT_TRUE(setup_->begin());
    Sql_Statement dress("UPDATE " + physical("DS_DISTR_TBL") +
                        " SET MAX_TYPE_LEVEL = :L, MAX_BONUS_RATIO = :R, YEAR_DISTR_TYPE = :T, HELD = :H"
                        " WHERE DISTR_ID = :I");
    const char* const histories[] = {"D;D;D;D;D;D;;;;;;;", "G;G;G;G;S;G;;;;;;;", "S;S;S;S;S;S;;;;;;;",
                                     "D;G;D;G;G;D;;;;;;;", ";;;;;;S;;;;;;"};
    const char* const ratios[] = {"0", "6", "15", "18", "21"};
    for (int i = 1; i < count; ++i) {
      const bool titled = random.chance(30);
      dress.clear_bindings();
      dress.bind_text("L", titled ? std::to_string(random.below(4)) : "0");
      dress.bind_text("R", titled ? ratios[random.below(5)] : "0");
      dress.bind_text("T", histories[random.below(5)]);
      // The root is never held; about one in forty others is.
      dress.bind_text("H", random.chance(3) ? "1" : "0");
      dress.bind_text("I", bonus_network::distr_id(i));
      ASSERT_TRUE(setup_->execute(dress)) << setup_->last_error().message;
    }
    ASSERT_TRUE(setup_->commit());
    // Catalogues by the PD ratio and the bonus they come out of.
    Sql_Statement catalog("INSERT INTO " + physical("DS_CATALOG_DISCOUNT_TBL") +
                          " (S_SERIAL, COUNTER, BONUS_RATIO, FROM_AMOUNT, TO_AMOUNT, CATALOG_PRICE, CATALOG_COUNT)"
                          " VALUES (:S, :C, :R, :F, :T, :P, :N)");
    struct Catalog {
      const char *counter, *ratio, *from, *to, *price, *count;
    };
    for (const Catalog& c : {Catalog{"0001", "6", "0", "100", "5", "1"}, Catalog{"0002", "6", "100", "99999", "10", "2"},
                             Catalog{"0003", "15", "0", "99999", "20", "1"}, Catalog{"0004", "18", "0", "99999", "20", "2"},
                             Catalog{"0005", "21", "0", "99999999", "30", "2"}}) {
      catalog.clear_bindings();
      catalog.bind_text("S", std::string("C") + c.counter);
      catalog.bind_text("C", c.counter);
      catalog.bind_text("R", c.ratio);
      catalog.bind_text("F", c.from);
      catalog.bind_text("T", c.to);
      catalog.bind_text("P", c.price);
      catalog.bind_text("N", c.count);
      exec(catalog);
    }
  }

  // More July invoices for about one distributor in seven.
  void add_invoices(std::uint64_t seed, int count) {
    bonus_network::Seeded random(seed * 104729 + 7);
    Sql_Statement invoice("INSERT INTO " + physical("AR_INV_TBL") +
                          " (S_SERIAL, DISTR_ID, PERIOD_NO, FLAG_TYPE, DOC_DATE, TOTAL_BP, TOTAL_BV, VOU_SIGN,"
                          " CARD_AMNT, VOID) VALUES (:S, :I, '007', 'CA', '2024-07-30', :B, :V, 1, :A, '0')");
    for (int i = 0; i < count; ++i) {
      if (!random.chance(15)) continue;
      const int bp = 50 + random.below(random.chance(10) ? 20000 : 600);
      invoice.clear_bindings();
      invoice.bind_text("S", "X" + std::to_string(i));
      invoice.bind_text("I", bonus_network::distr_id(i));
      invoice.bind_text("B", std::to_string(bp));
      invoice.bind_text("V", std::to_string(bp * 3 / 4));
      invoice.bind_text("A", random.chance(30) ? std::to_string(20 + random.below(100)) : "0");
      exec(invoice);
    }
  }

  // Holds about one net row in ten by hand, with a reason and a payment code.
  void hold_by_hand() {
    const std::string reason = Utf8_To_Cp1256("موقوف بأمر الإدارة");
    Sql_Statement hold("UPDATE " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                       " SET TRANS_STATUS = '1', ANAME = :R, LNAME = 'PC-1', EXP_DATE = '2024-12-31'"
                       " WHERE DISTR_ID LIKE '%3' AND BONUS_TYPE = '1'");
    hold.bind_text("R", reason);
    exec(hold);
  }

  void run() {
    T_Month_Bonus_Result result;
    ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &result), 0) << result.lmessage;
    ASSERT_EQ(trans_.depth, 0);
  }

  // Every row of the tables the run writes, every column but the row's
  // serial and the audit columns, as the engine gives it, sorted.
  std::vector<std::string> snapshot() {
    static const std::set<std::string> skipped = {"S_SERIAL", "MODULE_ID", "COMP_ID", "LAST_DATE", "USER_ID",
                                                  "LAST_USER", "SENT",     "ADD_TIME", "ADD_DATE", "SITE_ID",
                                                  "S_ACC_ID"};
    std::vector<std::string> all;
    for (const char* table : kRun_Tables) {
      Db_Result rows = select("SELECT * FROM " + physical(table));
      for (rows.first(); !rows.eof(); rows.next()) {
        std::string row = table;
        for (int c = 0; c < static_cast<int>(rows.columns().size()); ++c) {
          std::string name = rows.columns()[static_cast<std::size_t>(c)].name;
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
          if (skipped.count(name) != 0) continue;
          const auto v = rows.value(c);
          row += "|" + name + "=" + (v.is_null ? "<null>" : v.text);
        }
        all.push_back(std::move(row));
      }
    }
    std::sort(all.begin(), all.end());
    return all;
  }

  // The first difference of two snapshots, for the failure message.
  static std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> only_a, only_b;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only_a));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(only_b));
    return std::to_string(only_a.size()) + " rows differ; first: " + (only_a.empty() ? "-" : only_a[0]) +
           "\nagainst: " + (only_b.empty() ? "-" : only_b[0]);
  }

};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Rerun_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

struct Network_Case {
  int count;
  std::uint64_t seed;
};

TEST_P(Month_Rerun_Test, ARerunWritesWhatTheFirstRunWrote) {
  make_month_company("811");
  put("811", "NO", "DS_INCOME_RATIO_TAX_FREE", "10");
  put("811", "NO", "DS_GEN_TAX_FREE", "120");
  put("811", "NO", "DS_FAMILY_TAX_FREE", "60");
  put("811", "NO", "DS_TAX_PERCENT", "20");
  for (const Network_Case c : {Network_Case{100, 11}, Network_Case{400, 12}, Network_Case{1500, 13}}) {
    SCOPED_TRACE(std::to_string(c.count) + " distributors, seed " + std::to_string(c.seed));
    make_network(c.count, c.seed);
    if (HasFatalFailure()) return;
    run();
    const std::vector<std::string> first = snapshot();
    ASSERT_GT(count_rows("DS_MONTH_CALC_DISTR_TBL", "FIXED_DIR_BONUS > 0"), 0) << "titles are paid";
    ASSERT_GT(count_rows("DS_MONTH_CALC_DISTR_TBL", "CATALOGS_DISCOUNT > 0"), 0) << "catalogues are taken";
    ASSERT_GT(count_rows("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL"), 0) << "activation is borne";
    run();
    const std::vector<std::string> second = snapshot();
    EXPECT_TRUE(second == first) << "the second run: " << first_difference(second, first);
    hold_by_hand();
    const std::vector<std::string> held = snapshot();
    run();
    const std::vector<std::string> third = snapshot();
    EXPECT_TRUE(third == held) << "the third run keeps the holds: " << first_difference(third, held);
  }
}

TEST_P(Month_Rerun_Test, RunInvoicesAddedRunAgainIsOneRunOnTheFinalRows) {
  make_month_company("812");
  put("812", "NO", "DS_TAX_PERCENT", "20");
  for (const Network_Case c : {Network_Case{150, 21}, Network_Case{600, 22}}) {
    SCOPED_TRACE(std::to_string(c.count) + " distributors, seed " + std::to_string(c.seed));
    make_network(c.count, c.seed);
    if (HasFatalFailure()) return;
    run();
    add_invoices(c.seed, c.count);
    run();
    const std::vector<std::string> twice = snapshot();

    make_network(c.count, c.seed);
    if (HasFatalFailure()) return;
    add_invoices(c.seed, c.count);
    run();
    const std::vector<std::string> once = snapshot();
    EXPECT_TRUE(twice == once) << first_difference(twice, once);
  }
}

}  // namespace
}  // namespace vdo
