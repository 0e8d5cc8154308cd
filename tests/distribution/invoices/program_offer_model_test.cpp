// The program offer engine against an independent model: 300 seeded random
// programs with a distributor's invoices and earlier gifts, written by
// fixtures/program_offer_model.py with the answers it worked out from the
// rows alone (program_offer_model.txt; ctest checks that the script still
// writes that file). Every history is loaded on the engine, then its program
// is asked for the distributor's choices and the gift rows of each, on both
// engines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/number.h"
#include "data/session_trans.h"
#include "distribution/invoices/program_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Program_Db_Test;

// The question of one history and the model's answers.
struct Program_Model_Case {
  std::string history, distr, date, code;
  int inv_bp = 0;
  std::string expected, expected_gifts;
};

std::string model_field(const std::string& text) { return text == "-" ? std::string() : text; }

// The words left on the line, joined by " ".
std::string words_left(std::istringstream& row) {
  std::string word, out;
  while (row >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

class Program_Model_Test : public Program_Db_Test {
 protected:
  std::vector<Program_Model_Case> load_fixture() {
    std::ifstream in(std::string(VDO_INVOICES_FIXTURES_DIR) + "/program_offer_model.txt");
    EXPECT_TRUE(in) << "program_offer_model.txt";
    std::vector<Program_Model_Case> cases;
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream row(text);
      std::string kind;
      row >> kind;
      if (kind == "H") {
        Program_Model_Case c;
        row >> c.history >> c.distr >> c.date >> c.inv_bp;
        distributor(c.distr);
        cases.push_back(c);
      } else if (kind == "P" && !cases.empty()) {
        testing_invoices::Program_Def def;
        row >> def.code >> def.kind >> def.m1 >> def.m2 >> def.program_bp >> def.max_times;
        def.kind = model_field(def.kind);
        def.program_bp = model_field(def.program_bp);
        program(def);
        cases.back().code = def.code;
      } else if (kind == "T") {
        std::string code, choice, counter, item, qty, bp;
        row >> code >> choice >> counter >> item >> qty >> bp;
        program_item(code, choice, counter, item, qty, model_field(bp));
      } else if (kind == "I") {
        std::string type, id, distr, date, bp;
        row >> type >> id >> distr >> date >> bp;
        inv(type, id, distr, date, bp);
      } else if (kind == "L") {
        std::string type, id, item, qty, tag;
        row >> type >> id >> item >> qty >> tag;
        inv_line(type, id, item, qty, "8", tag);
      } else if (kind == "E" && !cases.empty()) {
        cases.back().expected = words_left(row);
      } else if (kind == "X" && !cases.empty()) {
        cases.back().expected_gifts = words_left(row);
      }
      if (HasFatalFailure()) return {};
    }
    return cases;
  }
};

TEST_P(Program_Model_Test, Choices_Agree_With_The_Model) {
  // One transaction for the thousands of rows.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  const std::vector<Program_Model_Case> cases = load_fixture();
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  ASSERT_EQ(cases.size(), 300u);

  int differing = 0;
  int with_choices = 0;
  for (const Program_Model_Case& c : cases) {
    auto p = load_program(c.code);
    ASSERT_NE(p, nullptr);
    O_Data_Table rows;
    p->get_distr_choices(c.distr, c.date, Decimal::Of_Int(c.inv_bp), rows);
    std::string got = Dec2Text(p->f_distr_total_bp) + " " + Dec2Text(p->f_distr_prev_bp);
    for (int row = 0; row < rows.Rows_Count(); ++row)
      got += " " + rows.Get_Cell_AsText("CHOICE", row) + ":" + Num2Text(rows.Get_Cell_AsNum("BP", row)) + ":" +
             std::to_string(rows.Get_Cell_AsInt("TIMES", row));
    std::string gifts;
    if (rows.Rows_Count() > 0) ++with_choices;
    for (int choice_row = 0; choice_row < rows.Rows_Count(); ++choice_row) {
      O_Data_Table items;
      const std::string choice = rows.Get_Cell_AsText("CHOICE", choice_row);
      p->add_item_choice_items(choice, choice, rows.Get_Cell_AsInt("TIMES", choice_row), items);
      for (int row = 0; row < items.Rows_Count(); ++row)
        gifts += (gifts.empty() ? "" : " ") + items.Get_Cell_AsText("CHOICE", row) + ":" +
                 items.Get_Cell_AsText("ITEM_CHOICE", row) + ":" + items.Get_Cell_AsText("ITEM_ID", row) + ":" +
                 std::to_string(items.Get_Cell_AsInt("TIMES", row));
    }
    if ((got != c.expected || gifts != c.expected_gifts) && ++differing <= 20)
      ADD_FAILURE() << "history " << c.history << " program " << c.code << " on " << c.date << ": engine [" << got
                    << "] [" << gifts << "], the model [" << c.expected << "] [" << c.expected_gifts << "]";
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GE(with_choices, 50) << "the fixture exercises the open choices";
}

INSTANTIATE_TEST_SUITE_P(Engines, Program_Model_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
