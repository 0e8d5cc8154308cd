// The list of programs of an offer date on both engines: one load per
// session and date, the join-date windows, the BP still available to a mark
// and the times it pays for, the BP a distributor took as program gifts,
// the reads it sends (one per question, through the invoices' index by
// distributor and date), and two companies in one database, each counting
// only its own invoices whichever session is the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/faults.h"
#include "data/db/result.h"
#include "data/dict_list.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "distribution/invoices/program_db_fixture.h"
#include "distribution/invoices/two_company_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Gift;
using testing_invoices::Program_Db_Test;
using testing_invoices::Program_Def;

class Program_List_Test : public testing_invoices::Two_Company_Test<Program_Db_Test> {
 protected:
  void SetUp() override {
    Two_Company_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    distributor("D1");
  }
};

// The statements sent while `body` runs that read the table (by its
// catalogue name, upper-cased in the text).
template <class F>
std::vector<std::string> reads_of(const std::string& needle, F body) {
  const Db_Statement_Trace trace;
  body();
  std::vector<std::string> out;
  for (const std::string& sql : trace.statements())
    if (Upper_Text(sql).find(needle) != std::string::npos) out.push_back(sql);
  return out;
}

TEST_P(Program_List_Test, Loads_Once_Per_Session_And_Date) {
  program(Program_Def());
  Program_Def later;
  later.code = "0002";
  later.year_month = "2024-04";
  program(later);
  Program_Def held;
  held.code = "0003";
  held.held = "1";
  program(held);
  Program_Def null_held;
  null_held.code = "0004";
  null_held.held = "";
  program(null_held);

  C_DS_Program_Offer_List list;
  const std::string table = Upper_Text(physical("DS_PROGRAM_OFFER_TBL"));
  auto program_list_reads = [&](const std::string& date) {
    return reads_of(table, [&] {
             O_Data_Table rows;
             list.get_distr_all_programs(kSession, "D1", "2020-01-01", date, Decimal(), rows);
           }).size();
  };
  // The list's read, then per program its header and its three lists (the
  // item table's name begins with the header table's).
  EXPECT_EQ(program_list_reads("2024-02-10"), 5u);
  ASSERT_EQ(list.count(), 1) << "held programs, and those whose HELD is null, are not loaded";
  EXPECT_EQ(list.Get_Item(0)->Code(), "0001");
  EXPECT_EQ(list.last_load_date, "2024-02-10");
  EXPECT_EQ(program_list_reads("2024-02-10"), 0u) << "the same date reads nothing again";
  EXPECT_EQ(program_list_reads("2024-05-10"), 5u);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Item(0)->Code(), "0002");
  EXPECT_EQ(list.get_program_by_id("0001"), nullptr);
  EXPECT_EQ(Dec2Text(list.get_bp_by_choice("0001", "C1333")), "0") << "a program not in the list";
  EXPECT_EQ(Dec2Text(list.get_bp_by_choice("0002", "C1333")), "300");
  O_Data_Table items;
  list.add_items2table("0009", "C111", "C111", 1, items);
  EXPECT_EQ(items.Rows_Count(), 0);
}

TEST_P(Program_List_Test, Join_Windows) {
  // Every program is at month 1 with 100 BP; the distributors joined on
  // the date of their name's end.
  const struct {
    const char *code, *kind, *from, *to;
  } programs[] = {{"0001", "C1", "", ""},
                  {"0002", "C1", "2023-06-01", "2023-12-31"},
                  {"0003", "C2", "", ""},
                  {"0004", "C2", "2023-06-01", "2023-12-31"}};
  for (const auto& p : programs) {
    Program_Def def;
    def.code = p.code;
    def.kind = p.kind;
    def.new_from = p.from;
    def.new_to = p.to;
    program(def);
  }
  const struct {
    const char *join, *offered;
  } cases[] = {{"2023-06-01", "0001 0002 0004"}, {"2023-12-31", "0001 0002 0004"}, {"2024-01-01", "0001"},
               {"2023-05-31", "0001"}};
  C_DS_Program_Offer_List list;
  for (const auto& c : cases) {
    O_Data_Table rows;
    list.get_distr_all_programs(kSession, "D1", c.join, "2024-01-10", Decimal::Of_Int(100), rows);
    std::string offered;
    for (int row = 0; row < rows.Rows_Count(); ++row)
      offered += (offered.empty() ? "" : " ") + rows.Get_Cell_AsText("PROG_ID", row);
    EXPECT_EQ(offered, c.offered) << "joined " << c.join;
  }
}

TEST_P(Program_List_Test, Available_BP_Of_A_Mark_Lowers_The_Times) {
  Program_Def a;
  a.code = "0001";
  Program_Def b = a;
  b.code = "0002";
  b.m1 = "150";
  for (const Program_Def& def : {a, b}) {
    program(def);
    program_item(def.code, "C11", "1", "I1", "1");
  }
  sale("D1", "2024-01-02", "400");
  gifts("D1", "0001", {{"2024-01-03", "C111", "I1", "1"}});
  gifts("D1", "0002", {{"2024-01-04", "C111", "I1", "1"}});

  C_DS_Program_Offer_List list;
  O_Data_Table rows;
  list.get_distr_all_programs(kSession, "D1", "2020-01-01", "2024-01-10", Decimal::Of_Int(100), rows);
  EXPECT_EQ(choices(rows), "C111:100x2 C111:150x1");
  EXPECT_EQ(Dec2Text(list.distr_program_available_BP), "0") << "the last call is the C2 one, which has no programs";
  const char* columns[] = {"PROG_ID", "ANAME", "LNAME", "CHOICE", "BP", "PROG_PREV_BP", "TOTAL_DISTR_BP",
                           "REST_DISTR_BP", "TIMES", "AVAILABLE_DISTR_BP", "MAX_TIMES", "OFFER_TYPE"};
  ASSERT_EQ(rows.Columns_Count(), 12);
  for (int c = 0; c < 12; ++c) EXPECT_EQ(rows.Get_Column_Item(c)->Id(), columns[c]);
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    EXPECT_EQ(rows.Get_Cell_AsNum("AVAILABLE_DISTR_BP", row), 250);
    EXPECT_EQ(rows.Get_Cell_AsNum("TOTAL_DISTR_BP", row), 500);
    EXPECT_EQ(rows.Get_Cell_AsText("OFFER_TYPE", row), "TYPE_1");
  }
  EXPECT_EQ(rows.Get_Cell_AsNum("PROG_PREV_BP", 0), 100);
  EXPECT_EQ(rows.Get_Cell_AsNum("PROG_PREV_BP", 1), 150);

  O_Data_Table c1;
  list.get_distr_programs("C1", "D1", "2024-01-10", Decimal::Of_Int(100), c1);
  EXPECT_EQ(Dec2Text(list.distr_program_available_BP), "250");
  EXPECT_EQ(Dec2Text(list.get_distr_prev_programs_bp(kSession, "D1", "2024-01-20")), "250");
  EXPECT_EQ(Dec2Text(list.get_distr_prev_programs_bp(kSession, "D1", "2024-02-20")), "0");
}

TEST_P(Program_List_Test, Earlier_Program_BP_Counts_A_Choice_Once_By_Its_Lowest_Item) {
  program(Program_Def());
  program_item("0001", "C11", "1", "I1", "1");
  program_item("0001", "C11", "2", "I2", "2");
  // One C111 choice given three times: I1 3 (3 times), I2 2 (once).
  inv("CA", "G1", "D1", "2024-01-05", "0");
  inv_line("CA", "G1", "I2", "2", "8", "0001-C111");
  inv_line("CA", "G1", "I1", "3", "8", "0001-C111");
  C_DS_Program_Offer_List list;
  EXPECT_EQ(Dec2Text(list.get_distr_prev_programs_bp(kSession, "D1", "2024-01-20")), "0") << "an empty list";
  ASSERT_EQ(Load_Program_Offers(kSession, "2024-01-20", list), 0);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(Dec2Text(list.get_distr_prev_programs_bp(kSession, "D1", "2024-01-20")), "300");
}

TEST_P(Program_List_Test, One_Read_Per_Question_Through_The_Distributor_Index) {
  for (const char* code : {"0001", "0002", "0003"}) {
    Program_Def def;
    def.code = code;
    program(def);
    program_item(code, "C11", "1", "I1", "1");
    program_item(code, "C12", "1", "I2", "1");
    gifts("D1", code, {{"2024-01-05", "C111", "I1", "1"}, {"2024-01-06", "C111", "I1", "1"}});
  }
  sale("D1", "2024-02-02", "400");
  C_DS_Program_Offer_List list;
  ASSERT_EQ(Load_Program_Offers(kSession, "2024-02-10", list), 0);
  const std::string invoices = Upper_Text(physical("AR_INV_TBL"));
  std::vector<std::string> sent = reads_of(invoices, [&] {
    O_Data_Table rows;
    list.get_distr_all_programs(kSession, "D1", "2020-01-01", "2024-02-10", Decimal::Of_Int(100), rows);
    EXPECT_EQ(choices(rows), "C1221:100x2 C1222:200x2 C1221:100x2 C1222:200x2 C1221:100x2 C1222:200x2");
  });
  // Per program: its month BP and its earlier gifts, whatever the choices.
  EXPECT_EQ(sent.size(), 6u);
  const std::vector<std::string> prev = reads_of(invoices, [&] { list.get_distr_prev_programs_bp(kSession, "D1", "2024-01-10"); });
  ASSERT_EQ(prev.size(), 1u);
  sent.push_back(prev.front());

  if (mariadb()) {
    run_setup("ANALYZE TABLE " + physical("AR_INV_TBL"));
  } else {
    run_setup("ANALYZE");
  }
  const std::string index =
      Upper_Text(Schema_Index_Name(physical("AR_INV_TBL"), Schema_Index{{"DISTR_ID", "DOC_DATE"}, false}));
  for (const std::string& sql : sent) {
    if (sql.find("DS_PRIZE_ROW_ID") == std::string::npos) continue;
    SCOPED_TRACE(sql);
    Sql_Statement explain((mariadb() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql);
    for (const std::string& name : explain.param_names()) explain.bind_text(name, "D1");
    Db_Result plan;
    ASSERT_TRUE(setup_->select(explain, plan)) << setup_->last_error().message;
    // SQLite names the index it searches by; MariaDB, choosing on a few
    // rows, lists it among the keys it may use.
    bool by_distributor = false;
    for (plan.first(); !plan.eof(); plan.next()) {
      const std::string line = mariadb() ? plan.value("table").text + " " + plan.value("possible_keys").text
                                         : plan.value("detail").text;
      if (line.find(" A ") != std::string::npos || line.rfind("A ", 0) == 0)
        by_distributor = by_distributor || Upper_Text(line).find(index) != std::string::npos;
    }
    EXPECT_TRUE(by_distributor) << "the invoices are found through their index by distributor";
  }
}

TEST_P(Program_List_Test, A_Company_Counts_Only_Its_Own_Invoices) {
  open_other_company();
  ASSERT_FALSE(HasFatalFailure());
  // Both companies have program 0001 with the same items; only company 01
  // (the test's own, the default session's) has a C111 gift and month BP.
  program(Program_Def());
  program_item("0001", "C11", "1", "I1", "1");
  gifts("D1", "0001", {{"2024-01-05", "C111", "I1", "2"}});
  sale("D1", "2024-02-02", "400");
  Program_Def other_def;
  other_def.m2 = "50";
  program(other_def, kOther);
  program_item("0001", "C11", "1", "I1", "1", "", kOther);
  O_Flds distr;
  distr.Add_Text_Fld("DISTR_ID", "D1");
  distr.Add_Text_Fld("ICODE", "00001");
  ASSERT_EQ(Insert_Table_Rec(kOther, "SA", "DS_DISTR_TBL", distr), 0);
  ASSERT_FALSE(HasFatalFailure());

  // Company 01 at month 2: month BP 400 + 100, C111 taken twice. Company
  // 02: the invoice's 100 alone and no C111, so C1221 has no rest and
  // C1222 (150) is out of reach.
  const struct {
    const char *session, *expected;
  } order[] = {{kSession, "C1221:100x2 C1222:200x2"}, {kOther, ""}, {kSession, "C1221:100x2 C1222:200x2"}};
  C_DS_Program_Offer_List list;
  for (const auto& step : order) {
    O_Data_Table rows;
    list.get_distr_all_programs(step.session, "D1", "2020-01-01", "2024-02-10", Decimal::Of_Int(100), rows);
    EXPECT_EQ(choices(rows), step.expected) << step.session;
    EXPECT_EQ(list.Session_Id(), step.session);
    for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.Get_Item(i)->session_id(), step.session);
  }
  // The other company's program computed alone, the default session being
  // the test's.
  ASSERT_EQ(Default_Session_Id(), kSession);
  auto other = load_program("0001", kOther);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Dec2Text(other->Month2_BP()), "50");
  O_Data_Table rows;
  other->get_distr_choices("D1", "2024-02-10", Decimal::Of_Int(150), rows);
  EXPECT_EQ(choices(rows), "C1222:150x1");
  EXPECT_EQ(Dec2Text(other->f_distr_total_bp), "150");
  EXPECT_EQ(other->f_prev_times_table.Rows_Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Program_List_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
