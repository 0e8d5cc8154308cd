// The BP offer counts against an independent model: 300 seeded random
// histories written by fixtures/offer_counts_model.py with the answers it
// worked out from the rows alone (offer_counts_model.txt; ctest checks that
// the script still writes that file). Every history is loaded on the
// engine, then its target offer is asked, on both engines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/session_trans.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Db_Test;
using testing_invoices::Offer_Extra;

// The question of one history and the model's answers.
struct Model_Case {
  // The H line of a history fills all the texts here except `target`, which comes with its later E
  // line, so a case is complete only once both are read.
  std::string history, distr, for_comp, inv_id, inv_date, loc, target;
  int add = 0, inv_bp = 0;
  // In the order of `names` and `got` in the test; the three are compared by index alone and must
  // change together.
  int expected[7] = {};
};

// Reading with >> splits at blanks and can't yield an empty word, so the file writes "-" for an
// empty text.
std::string field(const std::string& text) { return text == "-" ? std::string() : text; }

class Offer_Counts_Model_Test : public Offer_Db_Test {
 protected:
  // Writes every row of the fixture and returns its questions.
  std::vector<Model_Case> load_fixture() {
    // A failed open doesn't stop here: the loop then reads nothing, the list comes back empty and
    // the test's check for 300 cases ends it.
    std::ifstream in(std::string(VDO_INVOICES_FIXTURES_DIR) + "/offer_counts_model.txt");
    EXPECT_TRUE(in) << "offer_counts_model.txt";
    std::vector<Model_Case> cases;
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream row(text);
      std::string kind;
      row >> kind;
      if (kind == "H") {
        Model_Case c;
        row >> c.history >> c.distr >> c.add >> c.for_comp >> c.inv_id >> c.inv_date >> c.inv_bp >> c.loc;
        distributor(c.distr);
        cases.push_back(c);
      } else if (kind == "O") {
        std::string code, from, to, bp, offer_kind;
        Offer_Extra extra;
        row >> code >> from >> to >> bp >> offer_kind >> extra.prev_month >> extra.for_all_inv >> extra.max_bp;
        extra.prev_month = field(extra.prev_month);
        offer(code, from, to, bp, offer_kind, extra);
      } else if (kind == "R") {
        std::string code, counter, item, qty;
        row >> code >> counter >> item >> qty;
        prize(code, counter, item, "", qty);
      } else if (kind == "I") {
        std::string type, id, distr, date, bp, void_flag, loc;
        row >> type >> id >> distr >> date >> bp >> void_flag >> loc;
        inv(type, id, distr, date, bp, void_flag, loc);
      } else if (kind == "L") {
        std::string type, id, item, qty, gift, tag;
        row >> type >> id >> item >> qty >> gift >> tag;
        inv_line(type, id, item, qty, gift, field(tag));
      } else if (kind == "E" && !cases.empty()) {
        // The answers belong to the case opened last, so an E line must come after its own H line
        // and before the next one.
        Model_Case& c = cases.back();
        row >> c.target;
        for (int& value : c.expected) row >> value;
      }
      // The ASSERT in a row helper leaves only that helper, so without this check the loop would
      // go on inserting after a failed row.
      if (HasFatalFailure()) return {};
    }
    return cases;
  }
};

TEST_P(Offer_Counts_Model_Test, Counts_Agree_With_The_Model) {
  // One transaction for the thousands of rows.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  const std::vector<Model_Case> cases = load_fixture();
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  ASSERT_EQ(cases.size(), 300u);

  const char* names[] = {"program_times", "times_this", "times_all", "used", "remaining", "deserve", "activation"};
  int differing = 0;
  for (const Model_Case& c : cases) {
    // The setting differs between histories and `params_` serves them all, so it is set afresh for
    // each case, before its offer is loaded.
    params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", c.for_comp);
    auto offer = load(c.target);
    ASSERT_NE(offer, nullptr);
    const int got[7] = {
        offer->Get_Distr_Program_Times(c.distr, offer->From_Date(), offer->To_Date()),
        offer->Distr_Program_Offer_Times(c.distr, kLogicTrue),
        offer->Distr_Program_Offer_Times(c.distr, kLogicFalse),
        offer->Distr_Used_Offer_BP(c.distr, offer->From_Date(), offer->To_Date()),
        offer->Distr_Remaining_Offer_Times(c.distr, c.add),
        offer->Distr_Deserve_Program_Offer_Times(c.distr, c.add),
        offer->get_activation_offer_times(c.loc, c.distr, "CA", c.inv_id, c.inv_date, Decimal::Of_Int(c.inv_bp)),
    };
    // The && raises the counter only on a mismatch. With 25 mismatches the first 20 are printed,
    // and the check after the loop still reports 25.
    for (int i = 0; i < 7; ++i)
      if (got[i] != c.expected[i] && ++differing <= 20)
        ADD_FAILURE() << "history " << c.history << " offer " << c.target << ": " << names[i] << " " << got[i]
                      << ", the model " << c.expected[i];
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Offer_Counts_Model_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
