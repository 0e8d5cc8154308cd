// Changing items' offers on both engines: the replaced offer archived once
// per start date with the values it had, a row without an item left out,
// and an update refused midway leaving every item and the history as they
// were.
#include "distribution/documents/item_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/transactions.h"
#include "distribution/shipments/ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

// Two items start with the same offer, G for 3 from 2024-03-01 to 2024-03-31 with OFFER_INV_BP 5,
// so an untouched item reads back as "G/3/2024-03-01". apply() makes the change, and item() and
// history() read the stored rows afterwards, so the tests compare plain texts.
class Item_Offers_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Ship_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // looked at here before the inserts use the database.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* id : {"X", "Y"}) {
      O_Flds rec;
      rec.Add_Text_Fld("ITEM_ID", id);
      rec.Add_Text_Fld("PRIZE_TYPE", "1");
      rec.Add_Text_Fld("PRIZE_ITEM_ID", "G");
      rec.Add_Num_Fld("OFFER_ITEM_QTY", 3);
      rec.Add_Num_Fld("PRIZE_ITEM_QTY", 1);
      rec.Add_Text_Fld("PRIZE2_TYPE", "0");
      rec.Add_Num_Fld("OFFER_INV_BP", 5);
      rec.Add_Date_Fld("OFFER_FROM_DATE", "2024-03-01");
      rec.Add_Date_Fld("OFFER_TO_DATE", "2024-03-31");
      insert("ST_ITEM_TBL", rec);
    }
  }
  // A grid row: the item and its new offer.
  static std::unique_ptr<O_Flds> offer(const std::string& item, const std::string& prize, long double buy,
                                       const std::string& from) {
    auto row = std::make_unique<O_Flds>();
    row->Add_Text_Fld("ITEM_ID", item);
    row->Add_Text_Fld("PRIZE_TYPE", "1");
    row->Add_Text_Fld("PRIZE_ITEM_ID", prize);
    row->Add_Text_Fld("PRIZE_DS_ITEM_CATEGORY", "");
    row->Add_Num_Fld("OFFER_ITEM_QTY", buy);
    row->Add_Num_Fld("PRIZE_ITEM_QTY", 1);
    row->Add_Text_Fld("PRIZE2_TYPE", "0");
    // OFFER_INV_BP 0 and the end date 2024-12-31 differ from the seeded 5 and 2024-03-31, so a
    // history row shows whether a seeded offer or one made here was archived.
    row->Add_Num_Fld("OFFER_INV_BP", 0);
    row->Add_Date_Fld("OFFER_FROM_DATE", from);
    row->Add_Date_Fld("OFFER_TO_DATE", "2024-12-31");
    return row;
  }
  // Runs one change in a transaction of its own and returns its result. The rows come as separate
  // arguments because they are move-only and could not be copied out of an initializer list.
  template <class... Rows>
  int apply(Rows... rows) {
    // Owns the rows until the call is over; the list below holds bare pointers into it.
    std::vector<std::unique_ptr<O_Flds>> kept;
    (kept.push_back(std::move(rows)), ...);
    std::vector<const O_Flds*> list;
    for (const auto& r : kept) list.push_back(r.get());
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Apply_Item_Offers(kSession, "SA", list);
    // The result must be in the session before the transaction ends, since the refused test counts
    // on a failed change being undone there. It is cleared afterwards so that the next apply()
    // starts without an old error.
    Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  std::string item(const std::string& id) {
    Db_Result r = select("SELECT PRIZE_ITEM_ID, OFFER_ITEM_QTY, OFFER_FROM_DATE FROM " +
                         physical("ST_ITEM_TBL") + " WHERE ITEM_ID = '" + id + "'");
    // Dividing the cents by 100 in whole numbers gives 3 for 300, so the text does not depend on
    // how many decimals an engine prints.
    return Trim_Text(r.value(0).text) + "/" + std::to_string(cents(r.value(1).text) / 100) + "/" +
           r.value(2).text.substr(0, 10);
  }
  std::vector<std::string> history() {
    std::vector<std::string> out;
    // The order by item and start date lets the tests compare the whole vector, on both engines.
    Db_Result r = select("SELECT ITEM_ID, FROM_DATE, TO_DATE, PRIZE_ITEM_ID, OFFER_ITEM_QTY, OFFER_INV_BP FROM " +
                         physical("DS_ITEM_OFFER_TBL") + " ORDER BY ITEM_ID, FROM_DATE");
    for (r.first(); !r.is_empty() && !r.eof(); r.next())
      out.push_back(Trim_Text(r.value(0).text) + " " + r.value(1).text.substr(0, 10) + ".." +
                    r.value(2).text.substr(0, 10) + " " + Trim_Text(r.value(3).text) + " " +
                    std::to_string(cents(r.value(4).text) / 100) + " " + std::to_string(cents(r.value(5).text) / 100));
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Offers_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Item_Offers_Test, TheReplacedOfferIsArchivedOncePerStart) {
  auto empty = std::make_unique<O_Flds>();
  empty->Add_Text_Fld("ITEM_ID", "");
  // The row with the empty ITEM_ID must not fail the call: the result is still 0 and X is changed.
  ASSERT_EQ(apply(offer("X", "H", 4, "2024-03-01"), std::move(empty)), 0);
  EXPECT_EQ(item("X"), "H/4/2024-03-01");
  EXPECT_EQ(history(), std::vector<std::string>{"X 2024-03-01..2024-03-31 G 3 5"});
  // Changed again while it still starts on the 1st: no second row.
  ASSERT_EQ(apply(offer("X", "K", 6, "2024-04-01")), 0);
  EXPECT_EQ(history(), std::vector<std::string>{"X 2024-03-01..2024-03-31 G 3 5"});
  // Its start moved: the April offer is kept when it changes.
  ASSERT_EQ(apply(offer("X", "M", 2, "2024-05-01")), 0);
  EXPECT_EQ(history(), (std::vector<std::string>{"X 2024-03-01..2024-03-31 G 3 5", "X 2024-04-01..2024-12-31 K 6 0"}));
  EXPECT_EQ(item("X"), "M/2/2024-05-01");
  EXPECT_EQ(item("Y"), "G/3/2024-03-01");
}

// X stands before Y in the list and its own update is not refused, so X can only keep G/3 if the
// failure on Y undoes the whole change.
TEST_P(Item_Offers_Test, ARefusedUpdateLeavesEveryItemAndTheHistory) {
  const std::string trigger = "T" + prefix_, table = physical("ST_ITEM_TBL");
  // MariaDB triggers have no WHEN clause, so the test on Y sits in the body there. SQLite's
  // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the earlier
  // work still has to be rolled back by the session.
  if (mariadb())
    run_setup("CREATE TRIGGER " + trigger + " BEFORE UPDATE ON " + table +
              " FOR EACH ROW BEGIN IF NEW.ITEM_ID = 'Y' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
              "END IF; END");
  else
    run_setup("CREATE TRIGGER " + trigger + " BEFORE UPDATE ON " + table +
              " WHEN NEW.ITEM_ID = 'Y' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // EXPECT rather than ASSERT, so that the trigger is dropped below even when a check fails.
  EXPECT_NE(apply(offer("X", "H", 4, "2024-06-01"), offer("Y", "H", 4, "2024-06-01")), 0);
  EXPECT_EQ(item("X"), "G/3/2024-03-01");
  EXPECT_EQ(history(), std::vector<std::string>{});
  run_setup("DROP TRIGGER " + trigger);
}

}  // namespace
}  // namespace vdo
