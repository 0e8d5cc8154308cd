// The invoice save road of the save benchmark, at a small size on each
// engine: a seeded history and offers, invoices saved with their stock
// voucher and tax rows as the screen's save does (some after the offers
// run), and every row they wrote equal to the rows computed apart from
// their contents (the benchmark's baseline), their numbers all distinct.
#include "save_road/save_road.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "distribution/core/stock_db_fixture.h"
#include "invoice_db_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Invoice_Save_Road_Test : public Invoice_Db_Test {
 protected:
  void SetUp() override {
    Invoice_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
    params_->Set_Param_Text("DS_USE_ITEM_CLASSIFY", "0");
    params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "0");
  }
  void TearDown() override {
    Free_Session_Periods(kSession);
    Invoice_Db_Test::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Invoice_Save_Road_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Invoice_Save_Road_Test, SavedRowsEqualTheRowsComputedApart) {
  save_road::Road_Size size;
  size.distributors = 50;
  size.items = 40;
  size.history = 200;
  size.history_lines = 5;
  std::string error;
  ASSERT_EQ(save_road::Seed_Road(*setup_, kSession, size, error), 0) << error;
  save_road::Road_Offers offers;
  ASSERT_EQ(save_road::Load_Road_Offers(kSession, *params_, offers), 0);

  std::vector<save_road::Road_Invoice> invoices = save_road::Road_Invoices(size, 0, 6, 5);
  std::set<std::string> numbers;
  size_t gifts = 0;
  for (std::size_t k = 0; k < invoices.size(); ++k) {
    save_road::Road_Invoice& invoice = invoices[k];
    // Every other invoice after the offers run, as the screen's "Process".
    if (k % 2 == 1) {
      const std::size_t sold = invoice.lines.size();
      ASSERT_EQ(save_road::Run_Road_Offers(kSession, *params_, offers, invoice), 0);
      gifts += invoice.lines.size() - sold;
    }
    save_road::Road_Saved saved;
    ASSERT_EQ(save_road::Save_Road_Invoice(kSession, *params_, invoice, saved), 0) << k;
    ASSERT_FALSE(saved.doc_id.empty());
    ASSERT_FALSE(saved.voucher_id.empty());
    numbers.insert(saved.doc_id);
    const std::vector<save_road::Road_Rows> got = save_road::Saved_Rows(*setup_, kSession, invoice, saved);
    const std::vector<save_road::Road_Rows> want = save_road::Expected_Rows(invoice, saved, Decimal::Of_Int(14));
    EXPECT_EQ(save_road::Row_Count(got), save_road::Row_Count(want)) << k;
    for (const std::string& difference : save_road::Compare_Rows(want, got)) ADD_FAILURE() << k << ": " << difference;
  }
  EXPECT_EQ(numbers.size(), invoices.size());
  EXPECT_GT(gifts, 0u) << "the offers run granted nothing: the seeded offers do not reach the invoices";
}

}  // namespace
}  // namespace vdo
