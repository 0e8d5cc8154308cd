// The journal voucher on both engines, read back with the test's own SQL:
// the balance rule as a table of cases (absorbed, refused with nothing
// written and no number taken, exact where binary sums are not); preview
// vouchers; merging equal lines; debit lines first; the type's rules; the
// income-analysis rule; posting and unposting.
#include "distribution/documents/gl_jvr.h"

#include <gtest/gtest.h>

#include "core/err_log.h"
#include "core/globals.h"
#include "gl_db_fixture.h"

namespace vdo {
namespace {

using testing_gl::Engine;
using testing_gl::Line;

// What the layers write to the error log, kept.
struct Kept_Err_Log : O_Err_Log_Writer {
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) text += line + "\n";
    return 0;
  }
  std::string text;
};

class GL_JVR_Test : public testing_gl::GL_Db_Test {
 protected:
  void SetUp() override {
    GL_Db_Test::SetUp();
    previous_log_ = Register_Err_Log_Writer(&log_);
  }
  void TearDown() override {
    Register_Err_Log_Writer(previous_log_);
    GL_Db_Test::TearDown();
  }
  // The amount texts of one column of the voucher's lines in memory.
  static std::vector<std::string> column(TC_GL_JVR& v, const char* name) {
    std::vector<std::string> out;
    for (int row = 0; row < v.Lines().Rows_Count(); ++row) out.push_back(v.Lines().Get_Col(name)->Get_AsText(row));
    return out;
  }
  Kept_Err_Log log_;
  O_Err_Log_Writer* previous_log_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, GL_JVR_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(GL_JVR_Test, BalancedToTheCentOrRefusedWithNothingWritten) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    int status;
    const char* first_debit;  // the first line's stored debit when saved
  };
  std::vector<Line> pennies(1000, Line{"1101", "0.01"});
  pennies.push_back(Line{"1102", "0", "10.00"});
  const std::vector<Case> cases = {
      {"one cent absorbed", {{"1101", "100.00"}, {"1102", "0", "99.99"}}, 0, "99.99"},
      {"two cents absorbed", {{"1101", "100.00"}, {"1102", "0", "99.98"}}, 0, "99.98"},
      {"three cents refused", {{"1101", "100.00"}, {"1102", "0", "99.97"}}, kErr_Rollback, nullptr},
      {"a first line of nothing absorbs nothing",
       {{"2104", "0", "0"}, {"1101", "100.00"}, {"1102", "0", "99.99"}}, kErr_Rollback, nullptr},
      {"ten cents three times", {{"1101", "0.10"}, {"1101", "0.10"}, {"1101", "0.10"}, {"1102", "0", "0.30"}}, 0,
       "0.1"},
      {"a thousand cents", pennies, 0, "0.01"},
      {"a credit first line takes it", {{"1102", "0", "50.01"}, {"1101", "50.00"}}, 0, "50"},
  };
  int numbered = 0;
  for (const Case& c : cases) {
    const int headers = rows_of("JVR_HEADER_TBL"), lines = rows_of("TRANSACTION_TBL");
    auto v = voucher(c.lines);
    log_.text.clear();
    EXPECT_EQ(save(*v), c.status) << c.name << log_.text;
    if (c.status != 0) {
      EXPECT_EQ(v->Last_Error, c.status) << c.name;
      EXPECT_EQ(rows_of("JVR_HEADER_TBL"), headers) << c.name;
      EXPECT_EQ(rows_of("TRANSACTION_TBL"), lines) << c.name;
      EXPECT_NE(log_.text.find("difference"), std::string::npos) << c.name << ": " << log_.text;
      continue;
    }
    // Numbers follow one another: a refused voucher took none.
    const std::string no = v->get_prop_astext("TRANS_NO");
    EXPECT_EQ(no, Pad_Left(std::to_string(++numbered), '0', 6)) << c.name;
    EXPECT_EQ(rows_of("TRANSACTION_TBL"), lines + static_cast<int>(c.lines.size())) << c.name;
    // Debit lines come first: the first stored debit is the first debit line.
    EXPECT_EQ(num(lines_of(no, "DEBIT").front()), c.first_debit) << c.name;
    Decimal debit, credit;
    for (const std::string& d : lines_of(no, "DEBIT")) Dec_Add(debit, testing_gl::dec(d), debit);
    for (const std::string& k : lines_of(no, "CREDIT")) Dec_Add(credit, testing_gl::dec(k), credit);
    EXPECT_EQ(debit, credit) << c.name;
  }
  EXPECT_EQ(header("000001", "PERIOD"), "003") << "2024-03-15 in GL periods from 2024-01-01";
  EXPECT_EQ(lines_of("000001", "TRANS_DATE || ' ' || PERIOD || ' ' || POSTED").front(), "2024-03-15 003 0");
}

TEST_P(GL_JVR_Test, APreviewIsSavedUnbalancedMarkedAndNeverPosted) {
  Set_Instance_Id("T$GL07.EXE");
  auto v = voucher({{"1101", "100"}, {"1102", "0", "90"}});
  v->SetPreview(kLogicTrue);
  EXPECT_EQ(save(*v), 0);
  const std::string no = v->get_prop_astext("TRANS_NO");
  EXPECT_EQ(header(no, "LNAME", "JVR_HEADER_PREVIEW_TBL"), "*Not Balanced*JV");
  EXPECT_EQ(header(no, "ANAME", "JVR_HEADER_PREVIEW_TBL"), Utf8_To_Cp1256("*غير موزون* JV"));
  EXPECT_EQ(header(no, "JVR_SOURCE", "JVR_HEADER_PREVIEW_TBL"), Instance_Id());
  EXPECT_FALSE(Instance_Id().empty());
  EXPECT_EQ(lines_of(no, "GL_AC_ID", "TRANSACTION_PREVIEW_TBL").size(), 2u);
  EXPECT_EQ(rows_of("JVR_HEADER_TBL"), 0);
  EXPECT_EQ(rows_of("TRANSACTION_TBL"), 0);
  in_transaction([&] { EXPECT_EQ(v->Post(), 0); });
  EXPECT_EQ(v->Is_Posted_before(), kLogicFalse);
  EXPECT_EQ(header(no, "POSTED", "JVR_HEADER_PREVIEW_TBL"), "0");
  Set_Instance_Id("");
}

TEST_P(GL_JVR_Test, MergingFoldsEqualLinesIntoTheFirst) {
  // Both modes: a credit of 30 nets an earlier debit of 100; a line of 50
  // both ways is dropped; other accounts stay.
  auto v = voucher({{"1101", "100"}, {"2104", "50", "50"}, {"1101", "0", "30"}, {"1102", "0", "70"}});
  ASSERT_EQ(v->OPTIMIZE(), 0);
  EXPECT_EQ(column(*v, "GL_AC_ID"), (std::vector<std::string>{"1101", "1102"}));
  EXPECT_EQ(column(*v, "DEBIT"), (std::vector<std::string>{"70", "0"}));
  EXPECT_EQ(column(*v, "CREDIT"), (std::vector<std::string>{"0", "70"}));

  // Debit mode merges only the lines holding a debit.
  auto d = voucher({{"1101", "100"}, {"1101", "0", "30"}, {"1101", "10"}});
  ASSERT_EQ(d->OPTIMIZE_debit(), 0);
  EXPECT_EQ(column(*d, "DEBIT"), (std::vector<std::string>{"110", "0"}));
  EXPECT_EQ(column(*d, "CREDIT"), (std::vector<std::string>{"0", "30"}));

  // Other cost centres keep lines apart; the currency rate follows the
  // merged amounts.
  auto c = voucher({{"2101", "100", "0", "C1", "", "USD"}, {"2101", "40", "0", "C2"}, {"2101", "0", "30", "C1", "", "USD"}});
  O_Abs_Detail_Class& rows = c->Lines();
  rows.Get_Col("CUR_DEBIT")->Set_AsText(0, "20");
  rows.Get_Col("CUR_CREDIT")->Set_AsText(2, "5");
  ASSERT_EQ(c->OPTIMIZE(), 0);
  EXPECT_EQ(column(*c, "CC_ID"), (std::vector<std::string>{"C1", "C2"}));
  EXPECT_EQ(column(*c, "DEBIT"), (std::vector<std::string>{"70", "40"}));
  EXPECT_EQ(column(*c, "CUR_DEBIT"), (std::vector<std::string>{"15", "0"}));
  EXPECT_EQ(column(*c, "CURR_RATE"), (std::vector<std::string>{"4.666667", "1"}));

  // One line alone.
  auto one = voucher({{"1101", "10"}, {"1102", "5"}, {"1101", "0", "4"}});
  ASSERT_EQ(one->Optimize_Line(2), 0);
  EXPECT_EQ(column(*one, "DEBIT"), (std::vector<std::string>{"6", "5"}));
  EXPECT_EQ(one->Get_Data_Row_No(0, "1102", "", "", ""), 1);
  EXPECT_EQ(one->Get_Data_Row_No(1, "1102", "", "", ""), -1);
}

// A stored voucher merged and saved again: the merged lines' rows go too.
TEST_P(GL_JVR_Test, MergingAStoredVoucherDeletesTheMergedRows) {
  auto v = voucher({{"1101", "100"}, {"1101", "0", "30"}, {"1102", "0", "70"}});
  ASSERT_EQ(save(*v), 0);
  const std::string no = v->get_prop_astext("TRANS_NO");
  ASSERT_EQ(v->OPTIMIZE(), 0);
  ASSERT_EQ(save(*v), 0);
  EXPECT_EQ(lines_of(no, "GL_AC_ID || ' ' || DEBIT || ' ' || CREDIT").size(), 2u);
  EXPECT_EQ(v->Lines().Rows_Count(), 2);
}

// A dictionary distributed into the GL module gives the lines an analysis
// column: lines apart in it are not merged, and its values are stored.
TEST_P(GL_JVR_Test, AnalysisValuesKeepLinesApartAndAreStored) {
  run("INSERT INTO " + map_ + " (S_SERIAL, COMP_ID, DICT_ID, DICT_MODULE_ID, MODULE_ID) VALUES ('X1', :C, 'BRANCH', 'GL', 'GL')",
      {{"C", prefix_}});
  auto v = voucher({{"1101", "10"}, {"1101", "20"}, {"1101", "5"}, {"1102", "0", "35"}});
  ASSERT_NE(v->Lines().Col_By_Fld_Name("DA_BRANCH"), nullptr) << "the analysis column";
  for (int row = 0; row < 3; ++row) {
    O_Flds values;
    values.Add_Text_Fld(row == 1 ? "BRANCH_ID" : "DA_BRANCH", row == 1 ? "0002" : "0001");
    v->Add_Dict_Distr_Flds(values, row);
  }
  ASSERT_EQ(v->OPTIMIZE(), 0);
  EXPECT_EQ(column(*v, "DEBIT"), (std::vector<std::string>{"15", "20", "0"}));
  ASSERT_EQ(save(*v), 0);
  // A line without a branch holds the code format's empty code.
  EXPECT_EQ(lines_of(v->get_prop_astext("TRANS_NO"), "GL_AC_ID || ' ' || DA_BRANCH"),
            (std::vector<std::string>{"1101 0001", "1101 0002", "1102 0000"}));
}

// Consolidation merges, saves and posts in one go.
TEST_P(GL_JVR_Test, ConsolidationMergesSavesAndPosts) {
  auto v = voucher({{"1101", "100"}, {"1101", "0", "30"}, {"1102", "0", "70"}});
  in_transaction([&] { v->Consalidate(); });
  EXPECT_EQ(v->Last_Error, 0);
  const std::string no = v->get_prop_astext("TRANS_NO");
  EXPECT_EQ(lines_of(no, "GL_AC_ID || ' ' || POSTED"), (std::vector<std::string>{"1101 1", "1102 1"}));
  EXPECT_EQ(num(lines_of(no, "DEBIT").front()), "70");
  EXPECT_EQ(num(lines_of(no, "CREDIT").back()), "70");
  EXPECT_EQ(header(no, "POSTED"), "1");
}

TEST_P(GL_JVR_Test, DebitLinesAreSavedFirst) {
  auto v = voucher({{"2101", "0", "10"}, {"2102", "0", "20"}, {"1101", "15"}, {"1102", "15"}});
  ASSERT_EQ(save(*v), 0);
  EXPECT_EQ(lines_of(v->get_prop_astext("TRANS_NO"), "GL_AC_ID"),
            (std::vector<std::string>{"1101", "1102", "2101", "2102"}));
}

TEST_P(GL_JVR_Test, TheTypePutsItsProjectAndRefusesCurrencies) {
  ASSERT_EQ(save_type({"04", "Projects", "Projects", "", "", "", "P9"}), 0);
  auto p = voucher({{"1101", "10", "0", "", "P1"}, {"1102", "0", "10"}}, "04");
  ASSERT_EQ(save(*p), 0);
  EXPECT_EQ(value_of("SELECT COUNT(*) FROM " + physical("TRANSACTION_TBL") + " WHERE JVR_TYPE = '04' AND PRJ_ID = 'P9'"),
            "2");
  EXPECT_EQ(value_of("SELECT MIN(CURR_RATE) FROM " + physical("TRANSACTION_TBL") + " WHERE JVR_TYPE = '04'"), "1");

  // Type 01 takes no currency: refused, or in a preview marked and saved.
  const int lines = rows_of("TRANSACTION_TBL");
  auto refused = voucher({{"2101", "10", "0", "", "", "USD"}, {"1102", "0", "10"}});
  EXPECT_EQ(save(*refused), kErr_Rollback);
  EXPECT_EQ(rows_of("TRANSACTION_TBL"), lines);
  auto marked = voucher({{"2101", "10", "0", "", "", "USD"}, {"1102", "0", "10"}});
  marked->SetPreview(kLogicTrue);
  ASSERT_EQ(save(*marked), 0);
  EXPECT_EQ(header(marked->get_prop_astext("TRANS_NO"), "LNAME", "JVR_HEADER_PREVIEW_TBL"), "%JV Not For Cuur%JV");
}

TEST_P(GL_JVR_Test, IncomeAnalysisKeepsCostCentresOfIncomeAccountsOnly) {
  struct Case {
    const char* analysis;
    std::vector<std::string> cost_centres;  // 2101 (group 2), 2101, 1101 (group 1)
  };
  const Case cases[] = {{"1", {"C1", "C2", ""}}, {"0", {"C1", "C2", "C3"}}};
  for (const Case& c : cases) {
    Get_GL_Params(kSession)->Set_Param_Text("GL_ANALYSIS_FOR_INCOME", c.analysis);
    auto v = voucher({{"2101", "10", "0", "C1"}, {"2101", "20", "0", "C2"}, {"1101", "0", "30", "C3", "P3"}});
    ASSERT_EQ(save(*v), 0) << c.analysis;
    EXPECT_EQ(lines_of(v->get_prop_astext("TRANS_NO"), "CC_ID"), c.cost_centres) << c.analysis;
  }
}

// Lines kept as field lists (a posting's) are stored as the same lines
// built as rows of cells: every column but the row id, the number and the
// clock's, under the same rules and refusals; a refused save keeps them.
TEST_P(GL_JVR_Test, KeptLinesAreStoredAsRowsOfCellsAre) {
  ASSERT_EQ(save_type({"04", "Projects", "Projects", "", "", "C9", "P9"}), 0);
  std::vector<Line> many;  // credits first, past one statement of 50 rows
  for (int i = 0; i < 60; ++i) many.push_back(Line{"2101", "0", "1.25", "C1"});
  for (int i = 0; i < 60; ++i) many.push_back(Line{i % 2 == 0 ? "1101" : "1102", "1.25"});
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::string type;
    const char* analysis;
    int status;
  };
  const std::vector<Case> cases = {
      {"a cent absorbed", {{"1101", "100.00"}, {"1102", "0", "99.99"}}, "01", "0", 0},
      {"three cents refused", {{"1101", "100.00"}, {"1102", "0", "99.97"}}, "01", "0", kErr_Rollback},
      {"debit lines first in batches", many, "01", "0", 0},
      {"the type's cost centre and project", {{"1101", "10", "0", "", "P1"}, {"1102", "0", "10"}}, "04", "0", 0},
      {"a currency the type refuses", {{"2101", "10", "0", "", "", "USD"}, {"1102", "0", "10"}}, "01", "0",
       kErr_Rollback},
      {"income analysis", {{"2101", "10", "0", "C1"}, {"1101", "0", "10.004", "C3", "P3"}}, "01", "1", 0},
  };
  const auto stored = [&](const std::string& type, const std::string& no) {
    Db_Result r = select("SELECT * FROM " + physical("TRANSACTION_TBL") + " WHERE JVR_TYPE = '" + type +
                         "' AND TRANS_NO = '" + no + "' ORDER BY COUNTER");
    std::vector<std::string> out;
    for (r.first(); !r.eof(); r.next()) {
      std::string text;
      for (std::size_t c = 0; c < r.columns().size(); ++c) {
        const std::string& name = r.columns()[c].name;
        if (name == "S_SERIAL" || name == "TRANS_NO" || name == "ADD_TIME" || name == "LAST_DATE" ||
            name == "ADD_DATE")
          continue;
        const auto& v = r.value(static_cast<int>(c));
        text += name + "=" + (v.is_null ? "<null>" : v.text) + " ";
      }
      out.push_back(text);
    }
    return out;
  };
  for (const Case& c : cases) {
    Get_GL_Params(kSession)->Set_Param_Text("GL_ANALYSIS_FOR_INCOME", c.analysis);
    auto cells = voucher(c.lines, c.type);
    auto kept = voucher(c.lines, c.type, true);
    ASSERT_EQ(kept->Kept_Lines_Count(), static_cast<int>(c.lines.size())) << c.name;
    EXPECT_EQ(kept->Lines().Rows_Count(), 0) << c.name;
    const int lines = rows_of("TRANSACTION_TBL");
    EXPECT_EQ(save(*cells), c.status) << c.name;
    EXPECT_EQ(save(*kept), c.status) << c.name;
    EXPECT_EQ(kept->Last_Error, cells->Last_Error) << c.name;
    if (c.status != 0) {
      EXPECT_EQ(rows_of("TRANSACTION_TBL"), lines) << c.name;
      EXPECT_EQ(kept->Kept_Lines_Count(), static_cast<int>(c.lines.size())) << c.name;
      continue;
    }
    EXPECT_EQ(kept->Kept_Lines_Count(), 0) << c.name;
    const std::vector<std::string> expected = stored(c.type, cells->get_prop_astext("TRANS_NO"));
    ASSERT_EQ(expected.size(), c.lines.size()) << c.name;
    EXPECT_EQ(stored(c.type, kept->get_prop_astext("TRANS_NO")), expected) << c.name;
  }

  // A line the database refuses (in the second statement of 50): the save
  // fails with nothing of it written, the number given back, the lines kept.
  const std::string trigger = "T" + prefix_.substr(1) + "_LINE";
  if (GetParam() == Engine::sqlite)
    run("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical("TRANSACTION_TBL") +
        " WHEN NEW.COUNTER = '0070' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  else
    run("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical("TRANSACTION_TBL") +
        " FOR EACH ROW BEGIN IF NEW.COUNTER = '0070' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
        "END IF; END");
  Get_GL_Params(kSession)->Set_Param_Text("GL_ANALYSIS_FOR_INCOME", "0");
  auto refused = voucher(many, "01", true);
  const int headers = rows_of("JVR_HEADER_TBL"), lines = rows_of("TRANSACTION_TBL");
  const std::string unnumbered = refused->get_prop_astext("TRANS_NO");
  EXPECT_NE(save(*refused), 0);
  EXPECT_NE(refused->Last_Error, 0);
  EXPECT_EQ(rows_of("JVR_HEADER_TBL"), headers);
  EXPECT_EQ(rows_of("TRANSACTION_TBL"), lines);
  EXPECT_EQ(refused->get_prop_astext("TRANS_NO"), unnumbered);
  EXPECT_EQ(refused->Kept_Lines_Count(), static_cast<int>(many.size()));
  run("DROP TRIGGER " + trigger);
  ASSERT_EQ(save(*refused), 0);
  EXPECT_EQ(lines_of(refused->get_prop_astext("TRANS_NO"), "DEBIT").size(), many.size());

  // Merging takes kept lines into rows of cells first.
  auto merged = voucher({{"1101", "10"}, {"1101", "5"}, {"1102", "0", "15"}}, "01", true);
  ASSERT_EQ(merged->OPTIMIZE(), 0);
  EXPECT_EQ(merged->Kept_Lines_Count(), 0);
  ASSERT_EQ(save(*merged), 0);
  EXPECT_EQ(lines_of(merged->get_prop_astext("TRANS_NO"), "GL_AC_ID"), (std::vector<std::string>{"1101", "1102"}));
}

TEST_P(GL_JVR_Test, PostMarksHeaderAndLinesOrChangesNothing) {
  auto v = voucher({{"1101", "10"}, {"1102", "0", "10"}});
  ASSERT_EQ(save(*v), 0);
  const std::string no = v->get_prop_astext("TRANS_NO");
  const std::string lines_posted = "SELECT COUNT(*) FROM " + physical("TRANSACTION_TBL") + " WHERE POSTED = '1'";

  // A header save the database refuses stops the posting with its error.
  const std::string header_tbl = physical("JVR_HEADER_TBL");
  if (mariadb())
    run("CREATE TRIGGER " + header_tbl + "_NO BEFORE UPDATE ON " + header_tbl +
        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
  else
    run("CREATE TRIGGER " + header_tbl + "_NO BEFORE UPDATE ON " + header_tbl +
        " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  int rc = 0;
  in_transaction([&] { rc = v->Post(); });
  EXPECT_NE(rc, 0);
  EXPECT_EQ(v->Is_Posted_before(), kLogicFalse);
  EXPECT_EQ(header(no, "POSTED"), "0");
  EXPECT_EQ(count_of(lines_posted), 0);
  run("DROP TRIGGER " + header_tbl + "_NO");

  in_transaction([&] { EXPECT_EQ(v->Post(), 0); });
  EXPECT_EQ(header(no, "POSTED"), "1");
  EXPECT_EQ(count_of(lines_posted), 2);

  // A consolidated voucher stays posted.
  v->SetIS_CONSALIDATED_BEFORE(kLogicTrue);
  in_transaction([&] { v->UnPost(); });
  EXPECT_EQ(header(no, "POSTED"), "1");
  EXPECT_EQ(count_of(lines_posted), 2);
  v->SetIS_CONSALIDATED_BEFORE(kLogicFalse);
  in_transaction([&] { EXPECT_EQ(v->UnPost_Status(), 0); });
  EXPECT_EQ(header(no, "POSTED"), "0");
  EXPECT_EQ(count_of(lines_posted), 0);
}

}  // namespace
}  // namespace vdo
