// The month fixture of the bonus-run tests: a small network of sixteen
// distributors with their purchases in two months (June and July 2024,
// periods 6 and 7 of monthly "SA" periods from 2024-01-01), earlier month
// results, deductions and the run's parameters, written to the test's own
// company on either engine. The tests of the rules and of the saving extend
// the same network.
//
// The tree (stored DISTR_LEVEL in brackets):
//   D01 [1] sponsor "0"            D02 [1] sponsor blank
//     D03 [2]                        D11 [2]
//       D06 [3]                        D16 [3] HELD "0"
//         D09 [4]                    D12 [2] HELD "1" (not loaded)
//       D07 [3]                        D13 [3] (its sponsor a placeholder)
//     D04 [2]
//       D08 [3]                      D14 [5] sponsor "X99" (no row)
//         D10 [2] (stale level: it is at depth 4)
//     D05 [2]
//       D15 [3] HELD null
// Ids are written through `id_of`, so a test can rename every one of them.
//
// The month plan (`write_month_plan`) for the tests of the rules:
//   PD ladder    0-99 at 0 %; 100-249 at 5 %, expense 4 %, tax 1 %;
//                250 and up at 8 %, expense 10 %, tax 2 % (the top step,
//                separated); steps 2 and 3 qualify by group Q1
//   Q1           every unit of: U1, personal BP in 100-999,999, full at 200
//   types        D (level 1): director 5 %, fixed 30, held 1 of 1 month;
//                G (level 2): gold 2 %, fixed 70, held 2 of 3 months
//   catalogues   ratio 8, amounts 0-1,000: 10 x 2; ratio 5, 0-100: 5 x 1
//   tax          10 % of income free; a year's 120 general and 60 family
//                allowances; 20 %; a merchant's return 25 %
//   besides      D15 a merchant who returned 10 BP and 40 BV in July; D01
//                held G in June (its type history)
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "distribution/network/month_claim.h"
#include "session/platform.h"
#include "distribution/network/network_db_fixture.h"
#include "distribution/core/params_db_fixture.h"
#include "session/periods.h"

namespace vdo::testing_distr {

struct Month_Distr {
  const char* id;
  const char* sponsor;
  int level;
  const char* icode;
  const char* held;  // null leaves HELD null
  const char* join_date;
  const char* last_inv_date;
  const char* year_status;
};

// The network. Year statuses hold the letters of months 1 to 6.
inline const std::vector<Month_Distr>& Month_Distrs() {
  static const std::vector<Month_Distr> distrs = {
      {"D01", "0", 1, "01001", "0", "2020-01-10", "2024-07-05", "AAAAAA999999"},
      {"D02", " ", 1, "01002", "0", "2020-01-10", "2024-06-20", "AAAAAA999999"},
      {"D03", "D01", 2, "0100101001", "0", "2021-03-01", "2024-07-02", "AAAAAA999999"},
      {"D04", "D01", 2, "0100101002", "0", "2021-03-01", "2024-02-10", "AAAAAA999999"},
      {"D05", "D01", 2, "0100101003", "0", "2021-03-01", "2023-06-01", "IIIIII999999"},
      {"D06", "D03", 3, "010010100101001", "0", "2022-05-01", "2024-07-10", "IIIIII999999"},
      {"D07", "D03", 3, "010010100101002", "0", "2024-07-03", "0000-00-00", "999999999999"},
      {"D08", "D04", 3, "010010100201001", "0", "2022-05-01", "2024-03-15", "AAAAAA999999"},
      {"D09", "D06", 4, "01001010010100101001", "0", "2023-01-01", "2024-07-12", "NCAAAA999999"},
      {"D10", "D08", 2, "01001010020100101001", "0", "2023-01-01", "2024-07-01", "AAAAAA999999"},
      {"D11", "D02", 2, "0100201001", "0", "2021-03-01", "2024-07-15", "AAAAAA999999"},
      {"D12", "D02", 2, "0100201002", "1", "2021-03-01", "2024-07-15", "AAAAAA999999"},
      {"D13", "D12", 3, "010020100201001", "0", "2022-05-01", "2024-07-15", "AAAAAA999999"},
      {"D14", "X99", 5, "0109901001", "0", "2022-05-01", "2024-05-15", "AAAAAA999999"},
      {"D15", "D05", 3, "010010100301001", nullptr, "2022-05-01", "2024-07-20", "AAAAAA999999"},
      {"D16", "D11", 3, "010020100101001", "0", "2022-05-01", "2024-07-22", "AAAAAA999999"},
  };
  return distrs;
}

struct Month_Invoice {
  const char* distr;
  const char* period;
  const char* date;
  long double bp;
  long double bv;
  long double card;
  const char* void_flag;
};

// Purchases of June (period 6) and July (period 7).
inline const std::vector<Month_Invoice>& Month_Invoices() {
  static const std::vector<Month_Invoice> invoices = {
      {"D01", "006", "2024-06-05", 300, 200, 10, "0"},  {"D01", "007", "2024-07-05", 250, 150, 20, "0"},
      {"D02", "006", "2024-06-20", 120, 100, 0, "0"},   {"D03", "007", "2024-07-02", 80, 60, 5, "0"},
      {"D03", "007", "2024-07-09", 40, 30, 5, nullptr}, {"D04", "007", "2024-07-03", 500, 400, 50, "1"},
      {"D05", "007", "2024-07-04", 150, 100, 0, "0"},   {"D06", "007", "2024-07-10", 200, 120, 7, "0"},
      {"D07", "007", "2024-07-11", 110, 90, 0, "0"},    {"D09", "006", "2024-06-12", 60, 40, 0, "0"},
      {"D09", "007", "2024-07-12", 90, 70, 3, "0"},     {"D10", "007", "2024-07-01", 130, 110, 0, "0"},
      {"D11", "007", "2024-07-15", 100, 80, 0, "0"},    {"D12", "007", "2024-07-15", 400, 300, 0, "0"},
      {"D13", "007", "2024-07-15", 70, 50, 0, "0"},     {"D15", "007", "2024-07-20", 210, 160, 4, "0"},
      {"D16", "007", "2024-07-22", 100, 90, 0, "0"},
  };
  return invoices;
}

// Month results of earlier periods (and one of July, which a run of July
// replaces): distributor, period, PD bonus actual, director bonus.
struct Month_Result {
  const char* distr;
  const char* period;
  long double pd_actual;
  long double dir_bonus;
};
inline const std::vector<Month_Result>& Month_Results() {
  static const std::vector<Month_Result> results = {
      {"D01", "005", 40, 10}, {"D01", "006", 30, 5}, {"D03", "006", 12, 0},
      {"D01", "007", 99, 99}, {"D03", "007", 99, 0},
  };
  return results;
}

// Deductions: distributor, bonus month, amount, VOID.
struct Month_Deduction {
  const char* distr;
  const char* month;
  long double amount;
  const char* void_flag;
};
inline const std::vector<Month_Deduction>& Month_Deductions() {
  static const std::vector<Month_Deduction> deductions = {
      {"D01", "2024-07", 15, "0"}, {"D01", "2024-07", 5, "0"}, {"D01", "2024-06", 100, "0"},
      {"D06", "2024-07", 8, "0"},  {"D06", "2024-07", 50, "1"},
  };
  return deductions;
}

// The error log's entries, each its lines joined by "\n".
class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    entries.push_back(text);
    return 0;
  }
  std::vector<std::string> entries;
};

class Month_Bonus_Db_Test : public Params_Db_Test {
 protected:
  // The run's parameters: a recruit is active from 100 BP; inactive after
  // 3 months without purchase, terminated 6 months later.
  static constexpr const char* kMin_Recruit_BP = "100";
  static constexpr const char* kInactive_Months = "3";
  static constexpr const char* kTerminated_Months = "6";

  void SetUp() override {
    Params_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    DS_Module_Start();
    previous_progress_ = Register_Network_Progress(&progress_);
    previous_log_ = Register_Err_Log_Writer(&log_);
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 8, 1, 10, 0, 0, 0}; });
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      Set_Clock_Source(previous_clock_);
      Register_Err_Log_Writer(previous_log_);
      Register_Network_Progress(previous_progress_);
      Free_Session_Periods(kSession);
      DS_Module_End();
    }
    Params_Db_Test::TearDown();
  }

  // The company's tables, its parameters and its "SA" periods (monthly from
  // 2024-01-01, open up to `last_open`; none when 0).
  void make_month_company(const std::string& comp, int last_open = 12) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
    put(comp, "NO", "SA_MIN_RECRUIT_BP", kMin_Recruit_BP);
    put(comp, "NO", "SA_INACTIVE_MONTHES", kInactive_Months);
    put(comp, "NO", "DS_TERMINATED_MONTHES", kTerminated_Months);
    if (last_open > 0) {
      TO_Periods* periods = Get_Session_Periods(kSession, "SA");
      periods->SetYear_Start("2024-01-01");
      periods->SetStart_Open(1);
      periods->SetFirst_Open(1);
      periods->SetLast_Open(last_open);
    }
  }

  // Writes the month fixture, every id through `id_of`.
  void write_month_fixture(const std::function<std::string(const std::string&)>& id_of = nullptr) {
    const auto id = [&](const char* text) { return id_of ? id_of(text) : std::string(text); };
    for (const Month_Distr& d : Month_Distrs()) {
      const std::string sponsor = d.sponsor[0] == 'D' || d.sponsor[0] == 'X' ? id(d.sponsor) : d.sponsor;
      add_month_distr(id(d.id), sponsor, d.level, d.icode, d.held, d.join_date, d.last_inv_date, d.year_status);
    }
    for (const Month_Invoice& inv : Month_Invoices()) {
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", id(inv.distr));
      rec.Add_Text_Fld("PERIOD_NO", inv.period);
      rec.Add_Text_Fld("FLAG_TYPE", "CA");
      rec.Add_Date_Fld("DOC_DATE", inv.date);
      rec.Add_Num_Fld("TOTAL_BP", inv.bp);
      rec.Add_Num_Fld("TOTAL_BV", inv.bv);
      rec.Add_Num_Fld("VOU_SIGN", 1);
      rec.Add_Num_Fld("CARD_AMNT", inv.card);
      if (inv.void_flag != nullptr) rec.Add_Text_Fld("VOID", inv.void_flag);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
    }
    for (const Month_Result& r : Month_Results()) add_month_result(id(r.distr), r.period, r.pd_actual, r.dir_bonus);
    for (const Month_Deduction& d : Month_Deductions()) {
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", id(d.distr));
      rec.Add_Text_Fld("BONUS_DATE", d.month);
      rec.Add_Num_Fld("NET_VAL", d.amount);
      rec.Add_Text_Fld("VOID", d.void_flag);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_BONUS_DEDUCT_TBL", rec), 0);
    }
  }

  void add_month_distr(const std::string& id, const std::string& sponsor, int level, const std::string& icode,
                       const char* held, const std::string& join_date, const std::string& last_inv_date,
                       const std::string& year_status) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Text_Fld("SPONSOR_ID", sponsor);
    rec.Add_Text_Fld("SERVICE_CENTER", "01");
    rec.Add_Num_Fld("DISTR_LEVEL", level);
    rec.Add_Text_Fld("ICODE", icode);
    if (held != nullptr) rec.Add_Text_Fld("HELD", held);
    rec.Add_Date_Fld("JOIN_DATE", join_date);
    rec.Add_Date_Fld("LAST_INV_DATE", last_inv_date);
    rec.Add_Text_Fld("YEAR_STATUS", year_status);
    rec.Add_Text_Fld("DISTR_STATUS", year_status.substr(0, 1));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0) << id;
  }

  void add_month_result(const std::string& distr, const std::string& period, long double pd_actual,
                        long double dir_bonus) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("PERIOD_NO", period);
    for (const char* zero : {"GOLD_BONUS", "SAPHIRE_BONUS", "DIAMOND_BONUS", "FIXED_DIR_BONUS"}) rec.Add_Num_Fld(zero, 0);
    rec.Add_Num_Fld("PD_BONUS_ACTUAL", pd_actual);
    rec.Add_Num_Fld("DIR_BONUS", dir_bonus);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0) << distr;
  }

  // The month plan of the header comment, on the company of the fixture
  // (ids through `id_of` as in `write_month_fixture`).
  void write_month_plan(const std::string& comp,
                        const std::function<std::string(const std::string&)>& id_of = nullptr) {
    const auto id = [&](const char* text) { return id_of ? id_of(text) : std::string(text); };
    const auto insert = [&](const char* table, O_Flds& rec) {
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
    };
    struct Step {
      long double from, to, ratio, expense, tax;
      const char* qual;
    };
    const Step steps[] = {{0, 99, 0, 0, 0, ""}, {100, 249, 5, 4, 1, "Q1"}, {250, 99999999, 8, 10, 2, "Q1"}};
    int level = 0;
    for (const Step& step : steps) {
      O_Flds rec;
      rec.Add_Num_Fld("LEVEL_ID", ++level);
      rec.Add_Num_Fld("FROM_BP", step.from);
      rec.Add_Num_Fld("TO_BP", step.to);
      rec.Add_Num_Fld("BONUS_RATIO", step.ratio);
      rec.Add_Text_Fld("QUAL_GRP_ID", step.qual);
      rec.Add_Num_Fld("EXP_PERCENT", step.expense);
      rec.Add_Num_Fld("FIXED_EXP", 0);
      rec.Add_Num_Fld("TAX_PERCENT", step.tax);
      insert("DS_BP_BONUS_TBL", rec);
    }
    O_Flds unit;
    unit.Add_Text_Fld("QUAL_UNIT_ID", "U1");
    unit.Add_Text_Fld("HELD", "0");
    unit.Add_Text_Fld("QUAL_CAT", "0");
    unit.Add_Num_Fld("AMOUNT", 200);
    unit.Add_Num_Fld("MIN_BP", 100);
    unit.Add_Num_Fld("MAX_BP", 999999);
    unit.Add_Num_Fld("GRP_COUNT", 0);
    insert("DS_QUAL_UNIT_TBL", unit);
    O_Flds group;
    group.Add_Text_Fld("QUAL_GRP_ID", "Q1");
    group.Add_Text_Fld("HELD", "0");
    group.Add_Text_Fld("QUAL_CAT", "0");
    insert("DS_QUAL_GRP_TBL", group);
    O_Flds member;
    member.Add_Text_Fld("QUAL_GRP_ID", "Q1");
    member.Add_Text_Fld("COUNTER", "0001");
    member.Add_Text_Fld("QUAL_UNIT_ID", "U1");
    insert("DS_QUAL_GRP_UNITS_TBL", member);
    struct Type {
      const char* id;
      int level;
      const char* ratio_column;
      long double ratio, fixed;
      int for_monthes, from_monthes;
    };
    for (const Type& t : {Type{"D", 1, "DIR_RATIO", 5, 30, 1, 1}, Type{"G", 2, "GOLD_RATIO", 2, 70, 2, 3}}) {
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_TYPE_ID", t.id);
      rec.Add_Text_Fld("HELD", "0");
      rec.Add_Num_Fld("DISTR_LEVEL", t.level);
      rec.Add_Text_Fld("QUAL_GRP_ID", "Q1");
      rec.Add_Num_Fld(t.ratio_column, t.ratio);
      rec.Add_Num_Fld("FIXED_BONUS_AMOUNT", t.fixed);
      insert("DS_DISTR_TYPE_TBL", rec);
      O_Flds row;
      row.Add_Text_Fld("DISTR_TYPE_ID", t.id);
      row.Add_Text_Fld("COUNTER", "0001");
      row.Add_Num_Fld("FOR_MONTHES", t.for_monthes);
      row.Add_Num_Fld("FROM_MONTHES", t.from_monthes);
      insert("DS_DISTR_TYPE_DETAIL_TBL", row);
    }
    struct Catalog {
      const char* counter;
      long double ratio, from, to, price, count;
    };
    for (const Catalog& c : {Catalog{"0001", 8, 0, 1000, 10, 2}, Catalog{"0002", 5, 0, 100, 5, 1}}) {
      O_Flds rec;
      rec.Add_Text_Fld("COUNTER", c.counter);
      rec.Add_Num_Fld("BONUS_RATIO", c.ratio);
      rec.Add_Num_Fld("FROM_AMOUNT", c.from);
      rec.Add_Num_Fld("TO_AMOUNT", c.to);
      rec.Add_Num_Fld("CATALOG_PRICE", c.price);
      rec.Add_Num_Fld("CATALOG_COUNT", c.count);
      insert("DS_CATALOG_DISCOUNT_TBL", rec);
    }
    put(comp, "NO", "DS_INCOME_RATIO_TAX_FREE", "10");
    put(comp, "NO", "DS_GEN_TAX_FREE", "120");
    put(comp, "NO", "DS_FAMILY_TAX_FREE", "60");
    put(comp, "NO", "DS_TAX_PERCENT", "20");
    put(comp, "NO", "DS_RET_TAX_PERCENT", "25");

    O_Flds merchant;
    merchant.Add_Text_Fld("DISTR_ID", id("D15"));
    merchant.Add_Text_Fld("TAX_STATUS", "MERCHANT");
    insert("DS_DISTR_EXTRA_TBL", merchant);
    O_Flds refund;
    refund.Add_Text_Fld("DISTR_ID", id("D15"));
    refund.Add_Text_Fld("PERIOD_NO", "007");
    refund.Add_Text_Fld("FLAG_TYPE", "RC");
    refund.Add_Date_Fld("DOC_DATE", "2024-07-25");
    refund.Add_Num_Fld("TOTAL_BP", 10);
    refund.Add_Num_Fld("TOTAL_BV", 40);
    refund.Add_Num_Fld("VOU_SIGN", -1);
    refund.Add_Num_Fld("CARD_AMNT", 0);
    refund.Add_Text_Fld("VOID", "0");
    insert("AR_INV_TBL", refund);
    Sql_Statement history("UPDATE " + physical("DS_DISTR_TBL") + " SET YEAR_DISTR_TYPE = :T WHERE DISTR_ID = :I");
    history.bind_text("T", "D;D;D;D;D;G;D;D;D;D;D;D;");
    history.bind_text("I", id("D01"));
    EXPECT_TRUE(setup_->execute(history)) << setup_->last_error().message;
  }

  int count_rows(const std::string& table, const std::string& where = "") {
    return count_of("SELECT COUNT(*) FROM " + physical(table) + (where.empty() ? "" : " WHERE " + where));
  }

  // Another station's run holding the company's period, as its claim
  // stands (distribution/network/month_claim.h): a row naming a live
  // process of this computer (a child that only waits) and, on a server,
  // the period's named lock on the test's own connection. The child's id;
  // `end_claim_elsewhere` ends it.
  pid_t hold_claim_elsewhere(const std::string& period, const std::string& user) {
    const pid_t child = fork();
    if (child == 0)
      for (;;) pause();
    EXPECT_GT(child, 0);
    Sql_Statement insert("INSERT INTO " + physical("DS_MONTH_RUN_CLAIM_TBL") +
                         " (COMP_ID, PERIOD_NO, HOLDER, STATION, PROCESS_ID, PROCESS_START, CLAIM_NO)"
                         " VALUES (:C, :P, :H, :S, :I, :T, '1')");
    insert.bind_text("C", session_.comp);
    insert.bind_text("P", period);
    insert.bind_text("H", "user " + user + ", station " + Get_Computer_Name() + ", since 2024-08-01 09:30:00");
    insert.bind_text("S", Get_Computer_Name());
    insert.bind_text("I", std::to_string(child));
    insert.bind_text("T", Month_Claim_Process_Start(child));
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    if (setup_->params().driver == "MYSQL") {
      Sql_Statement get("SELECT GET_LOCK(" + Month_Claim_Lock_Sql() + ", 0)");
      get.bind_text("CLAIM_KEY", Month_Claim_Key(session_.comp, period));
      Db_Result got;
      EXPECT_TRUE(setup_->select(get, got)) << setup_->last_error().message;
      EXPECT_EQ(got.value(0).text, "1");
    }
    return child;
  }
  // The holding station's process ends (its row stays, stale) and, on a
  // server, its lock goes.
  void end_claim_elsewhere(pid_t child, const std::string& period) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (setup_->params().driver == "MYSQL") {
      Sql_Statement release("SELECT RELEASE_LOCK(" + Month_Claim_Lock_Sql() + ")");
      release.bind_text("CLAIM_KEY", Month_Claim_Key(session_.comp, period));
      Db_Result released;
      EXPECT_TRUE(setup_->select(release, released)) << setup_->last_error().message;
    }
  }

  Progress_Recorder progress_;
  Err_Log_Recorder log_;
  O_Network_Progress* previous_progress_ = nullptr;
  O_Err_Log_Writer* previous_log_ = nullptr;
  T_Clock_Source previous_clock_;
  bool started_ = false;
};

}  // namespace vdo::testing_distr
