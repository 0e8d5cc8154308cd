// The compensation of shipped items on both engines, each case on its own
// invoice, voucher and item, read back by the test's own SQL: the issued
// quantities after a save and after the undo (a table of cases), the store
// and DLV_QTY against the test's issued − received-back query, the damage
// voucher (its lines, its number link, the store net of it), a second save
// that undoes the first, a failure at the damage voucher that rolls every
// quantity back, and two stations compensating one line at once.
#include "distribution/documents/compensation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/status.h"
#include "distribution/documents/damage_vou.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"
#include "sales_order_fixture.h"

namespace vdo {
namespace {


class Compensation_Test : public testing_orders::Sales_Order_Db_Test {
 protected:
  void SetUp() override {
    Register_Compensation_Schema();
    Sales_Order_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Damage_Classes();
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }
  void TearDown() override {
    Set_Damage_Voucher_Seam(nullptr);
    Sales_Order_Db_Test::TearDown();
  }

  // A live credit invoice header.
  void invoice(const std::string& id) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") + " (S_SERIAL, FLAG_TYPE, DOC_ID, VOID, VOU_SIGN) VALUES ('H" +
              id + "', 'CR', '" + id + "', '0', 1)");
  }
  // An invoice line: its serial, item, QTY, ST_QTY and gift type.
  void inv_line(const std::string& inv, const std::string& serial, const std::string& item, const std::string& qty,
                const std::string& st_qty, const std::string& gift = "0") {
    run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
              " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, QTY, ST_QTY, PACK_UNITS, GIFT_TYPE) VALUES ('" + serial +
              "', 'CR', '" + inv + "', '" + item + "', " + qty + ", " + st_qty + ", 1, '" + gift + "')");
  }
  // A line of the sales issue voucher `vou` of the invoice (the header made
  // with its first line): serial, counter, item, quantity, gift type.
  void issue(const std::string& vou, const std::string& inv, const std::string& serial, const std::string& counter,
             const std::string& item, const std::string& qty, const std::string& ratio = "0") {
    if (count("ST_TRANS_HEADERS_TBL", "VOU_ID = '" + vou + "'") == 0)
      run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
                " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('H" + vou +
                "', 'SL_IS_SLO_O', '" + vou + "', 'CR', '" + inv + "', 'S1')");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('" + serial +
              "', 'SL_IS_SLO_O', '" + vou + "', '" + counter + "', '" + item + "', 'S1', " + qty + ", -1, " + ratio +
              ")");
  }

  // The item's invoice lines ("serial=ST_QTY") and issue lines
  // ("serial=QTY"), in serial order.
  std::string snapshot(const std::string& item) {
    std::string out;
    for (const std::string& r : rows("SELECT S_SERIAL, ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                                     " WHERE ITEM_ID = :V ORDER BY S_SERIAL",
                                     item))
      out += (out.empty() ? "" : " ") + r;
    out += " /";
    for (const std::string& r : rows("SELECT S_SERIAL, QTY FROM " + physical("ST_TRANS_DETAILS_TBL") +
                                     " WHERE ITEM_ID = :V AND TRANS_TYPE = 'SL_IS_SLO_O' ORDER BY S_SERIAL",
                                     item))
      out += " " + r;
    return out;
  }
  // The store S1's balance of the item.
  std::string store(const std::string& item) {
    const std::vector<std::string> r = rows(
        "SELECT COALESCE(SUM(QTY * VOU_SIGN), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") +
            " WHERE STORE_ID = 'S1' AND ITEM_ID = :V",
        item);
    return r.empty() ? "?" : r[0];
  }
  // Lines of the item whose DLV_QTY differs from issued − received back
  // (no returns here: the issue lines of its gift type), as "serial:dlv≠issued".
  std::string dlv_mismatches(const std::string& item) {
    std::string out;
    for (const std::string& r : rows(
             "SELECT L.S_SERIAL, COALESCE(L.DLV_QTY, 0), COALESCE((SELECT SUM(D.QTY) FROM " +
                 physical("ST_TRANS_DETAILS_TBL") + " D, " + physical("ST_TRANS_HEADERS_TBL") +
                 " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = 'SL_IS_SLO_O'"
                 " AND H.TRNSF_TYPE = L.DOC_TYPE AND H.ORG_VOU = L.DOC_ID AND D.ITEM_ID = L.ITEM_ID"
                 " AND D.RATIO = L.GIFT_TYPE + 0), 0) FROM " +
                 physical("SA_INVOICES_ITEMS_TBL") + " L WHERE L.ITEM_ID = :V ORDER BY L.S_SERIAL",
             item)) {
      const std::size_t a = r.find('|'), b = r.rfind('|');
      if (r.substr(a + 1, b - a - 1) != r.substr(b + 1)) out += r + " ";
    }
    return out;
  }
  // The routine in a session transaction of its own; its status (the
  // transaction's end must agree).
  int run(O_Data_Table& comp, T_Form_Operation op, std::string& damage_id) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Compensate_Shipment_Items(kSession, "S1", comp, op, damage_id);
    EXPECT_EQ(End_Session_Trans(kSession), rc);
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  static O_Data_Table& one_row(O_Data_Table& comp, const std::string& kind, const std::string& doc,
                               const std::string& item, const std::string& qty, int issue = kCompensate_Shortage) {
    Init_Compensation_Rows(comp);
    const bool voucher = kind != "CR";
    Add_Compensation_Row(comp, kind, voucher ? "" : doc, voucher ? doc : "", item, testing_orders::dec(qty), issue, "CMP1");
    return comp;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Compensation_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// One row per case, applied, then undone; the item's lines after each.
TEST_P(Compensation_Test, SaveLowersIssuedQuantitiesAndDeletePutsThemBack) {
  struct Case {
    const char* name;
    const char* kind;  // "CR" or "SL_IS_SLO_O"
    const char* doc;
    const char* item;
    const char* qty;
    const char* after_save;
    const char* after_delete;
  } const cases[] = {
      {"shortage 3 on QTY 5 / ST_QTY 5", "CR", "C1", "I1", "3", "L1|2 / S1|2", "L1|5 / S1|5"},
      {"above the issued quantity: 0 on the first gift line, the rest to the next, then dropped", "CR", "C2", "I2",
       "7", "L2A|0 L2B|0 / S2A|0 S2B|0", "L2A|2 L2B|3 / S2A|2 S2B|3"},
      {"one line issued by two vouchers: voucher order, the store up by the shortage", "CR", "C4", "I4", "4",
       "L4|1 / S4A|0 S4B|1", "L4|5 / S4A|4 S4B|1"},
      {"voucher row: lines in counter order; undo puts the whole back on the first", "SL_IS_SLO_O", "V5", "I5", "4",
       "L5|5 / S5A|0 S5B|1", "L5|5 / S5A|4 S5B|1"},
      {"a row without document number changes nothing", "CR", "0", "I6", "2", "L6|5 / S6|5", "L6|5 / S6|5"},
  };
  for (const char* inv : {"C1", "C2", "C4", "C5", "C6"}) invoice(inv);
  inv_line("C1", "L1", "I1", "5", "5");
  issue("V1", "C1", "S1", "0001", "I1", "5");
  inv_line("C2", "L2A", "I2", "2", "2", "0");
  inv_line("C2", "L2B", "I2", "3", "3", "1");
  issue("V2", "C2", "S2A", "0001", "I2", "2", "0");
  issue("V2", "C2", "S2B", "0002", "I2", "3", "1");
  inv_line("C4", "L4", "I4", "5", "5");
  issue("V4A", "C4", "S4A", "0001", "I4", "2");
  issue("V4B", "C4", "S4B", "0001", "I4", "3");
  inv_line("C5", "L5", "I5", "5", "5");
  issue("V5", "C5", "S5B", "0002", "I5", "3");  // counter order, not insert order
  issue("V5", "C5", "S5A", "0001", "I5", "2");
  inv_line("C6", "L6", "I6", "5", "5");
  issue("V6", "C6", "S6", "0001", "I6", "5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = store(c.item);
    O_Data_Table comp;
    std::string damage;
    ASSERT_EQ(run(one_row(comp, c.kind, c.doc, c.item, c.qty), foSave, damage), 0);
    const bool touched = std::string(c.doc) != "0";  // a skipped row refreshes nothing
    EXPECT_EQ(snapshot(c.item), c.after_save);
    if (touched) {
      EXPECT_EQ(dlv_mismatches(c.item), "");
    }
    EXPECT_EQ(damage, "") << "no damage row, no voucher";
    ASSERT_EQ(run(comp, foDelete, damage), 0);
    EXPECT_EQ(snapshot(c.item), c.after_delete);
    EXPECT_EQ(store(c.item), before) << "the undo gives back what the save took";
    if (touched) {
      EXPECT_EQ(dlv_mismatches(c.item), "");
    }
  }
  EXPECT_EQ(store("I4"), "-5");
}

TEST_P(Compensation_Test, UndoNeverRaisesIssuedAboveInvoiced) {
  invoice("C1");
  inv_line("C1", "L1", "I1", "5", "4");
  issue("V1", "C1", "S1", "0001", "I1", "4");
  O_Data_Table comp;
  std::string damage;
  ASSERT_EQ(run(one_row(comp, "CR", "C1", "I1", "3"), foDelete, damage), 0);
  EXPECT_EQ(snapshot("I1"), "L1|5 / S1|5") << "1 fits, 2 dropped";
  EXPECT_EQ(dlv_mismatches("I1"), "");
}

// Damage and shortage of one item: both lower what was issued, only the
// damage leaves the store on the damage voucher, which names the
// compensation.
TEST_P(Compensation_Test, DamageIsBookedOutOnAVoucherNamingTheCompensation) {
  invoice("C1");
  inv_line("C1", "L1", "I1", "5", "5");
  issue("V1", "C1", "S1", "0001", "I1", "5");
  receive("S1", "I1", "10");
  EXPECT_EQ(store("I1"), "5");
  O_Data_Table comp;
  Init_Compensation_Rows(comp);
  Add_Compensation_Row(comp, "CR", "C1", "", "I1", testing_orders::dec("2"), kCompensate_Damage, "CMP7");
  Add_Compensation_Row(comp, "CR", "C1", "", "I1", testing_orders::dec("1"), kCompensate_Shortage, "CMP7");
  std::string damage;
  ASSERT_EQ(run(comp, foSave, damage), 0);
  ASSERT_FALSE(damage.empty());
  EXPECT_EQ(snapshot("I1"), "L1|2 / S1|2") << "both rows lower the issued quantity";
  EXPECT_EQ(store("I1"), "6") << "3 back in, the 2 damaged out again";
  EXPECT_EQ(rows("SELECT DS_SHIPMENT, STORE_ID FROM " + physical("ST_TRANS_HEADERS_TBL") +
                 " WHERE TRANS_TYPE = 'ST_DA_DMG_O' AND VOU_ID = :V",
                 damage),
            std::vector<std::string>{"CMP7|S1"});
  EXPECT_EQ(rows("SELECT ITEM_ID, QTY, VOU_SIGN FROM " + physical("ST_TRANS_DETAILS_TBL") +
                 " WHERE TRANS_TYPE = 'ST_DA_DMG_O' AND VOU_ID = :V",
                 damage),
            std::vector<std::string>{"I1|2|-1"});
  EXPECT_EQ(dlv_mismatches("I1"), "");

  ASSERT_EQ(run(comp, foDelete, damage), 0);
  EXPECT_EQ(snapshot("I1"), "L1|5 / S1|5");
  EXPECT_EQ(store("I1"), "5");
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "TRANS_TYPE = 'ST_DA_DMG_O'"), 0);
  EXPECT_EQ(count("ST_TRANS_DETAILS_TBL", "TRANS_TYPE = 'ST_DA_DMG_O'"), 0);
}

// A stored compensation saved again with other rows ends as one save of
// the final rows; with no damage row left the voucher keeps its header.
TEST_P(Compensation_Test, ResaveUndoesTheStoredRowsFirst) {
  auto fixture = [&](const std::string& tag) {
    invoice("C" + tag);
    inv_line("C" + tag, "L" + tag, "I" + tag, "5", "5");
    issue("V" + tag, "C" + tag, "S" + tag, "0001", "I" + tag, "5");
  };
  fixture("1");  // saved twice
  fixture("2");  // saved once with the final rows
  O_Data_Table first, final_1, final_2;
  Init_Compensation_Rows(first);
  Add_Compensation_Row(first, "CR", "C1", "", "I1", testing_orders::dec("3"), kCompensate_Damage, "CMP1");
  Init_Compensation_Rows(final_1);
  Add_Compensation_Row(final_1, "CR", "C1", "", "I1", testing_orders::dec("1"), kCompensate_Shortage, "CMP1");
  Init_Compensation_Rows(final_2);
  Add_Compensation_Row(final_2, "CR", "C2", "", "I2", testing_orders::dec("1"), kCompensate_Shortage, "CMP2");

  std::string damage;
  ASSERT_EQ(run(first, foSave, damage), 0);
  ASSERT_FALSE(damage.empty());
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  const int rc = Recompensate_Shipment_Items(kSession, "S1", first, final_1, damage);
  ASSERT_EQ(End_Session_Trans(kSession), rc);
  ASSERT_EQ(rc, 0);
  std::string none;
  ASSERT_EQ(run(final_2, foSave, none), 0);

  EXPECT_EQ(snapshot("I1"), "L1|4 / S1|4");
  EXPECT_EQ(snapshot("I2"), "L2|4 / S2|4");
  EXPECT_EQ(store("I1"), store("I2"));
  EXPECT_EQ(dlv_mismatches("I1"), "");
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "TRANS_TYPE = 'ST_DA_DMG_O' AND VOU_ID = '" + damage + "'"), 1)
      << "the header stays, its number with the caller";
  EXPECT_EQ(count("ST_TRANS_DETAILS_TBL", "TRANS_TYPE = 'ST_DA_DMG_O'"), 0);
}

// A failure at the damage voucher rolls the lowered quantities back too.
TEST_P(Compensation_Test, AFailedDamageVoucherRollsEveryQuantityBack) {
  invoice("C1");
  inv_line("C1", "L1", "I1", "5", "5");
  issue("V1", "C1", "S1", "0001", "I1", "5");
  O_Data_Table empty;
  std::string no_damage;
  ASSERT_EQ(run(empty, foSave, no_damage), 0);  // nothing to do
  const std::string before = snapshot("I1") + " dlv " + rows("SELECT COALESCE(DLV_QTY, -1) FROM " +
                                                             physical("SA_INVOICES_ITEMS_TBL"))[0];
  Set_Damage_Voucher_Seam([] { return kErr_Rollback; });
  O_Data_Table comp;
  std::string damage;
  EXPECT_EQ(run(one_row(comp, "CR", "C1", "I1", "2", kCompensate_Damage), foSave, damage), kErr_Rollback);
  EXPECT_EQ(damage, "");
  EXPECT_EQ(snapshot("I1") + " dlv " + rows("SELECT COALESCE(DLV_QTY, -1) FROM " +
                                            physical("SA_INVOICES_ITEMS_TBL"))[0],
            before);
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL", "TRANS_TYPE = 'ST_DA_DMG_O'"), 0);
}

// Two stations (station/compensation_station.cpp, separate processes)
// each compensate a shortage of 3 on one invoice line issued 5. The first
// is held after lowering its quantities until the second has begun: on
// MariaDB the second reads the first's uncommitted 2 and its update waits
// for the row (or, started later, reads the committed 2); on one SQLite
// file it waits for the write lock and reads the committed 2. Either way the second lowers only what is left: nothing goes
// below 0 and ST_QTY stays the sum of its stock lines.
TEST_P(Compensation_Test, TwoStationsCompensatingOneLineNeverGoBelowZero) {
  invoice("C1");
  inv_line("C1", "L1", "I1", "5", "5");
  issue("V1", "C1", "S1", "0001", "I1", "5");
  Temp_Dir folders{"vdo_compensation_stations"};
  const std::filesystem::path barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  const auto wait_for = [](const std::filesystem::path& file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file))
      if (std::chrono::steady_clock::now() > give_up) return false;
      else std::this_thread::yield();
    return true;
  };
  Station_Process stations[2];
  const auto start = [&](int i) {
    const std::string n = std::to_string(i + 1);
    return stations[i].start(VDO_COMPENSATION_STATION, {folders.file("station" + n), record_.Driver_Name,
                                                        record_.Sql_DB_Name, prefix_, n, "C1", "I1", "3",
                                                        barrier.string()});
  };
  ASSERT_TRUE(start(0));
  EXPECT_TRUE(wait_for(barrier / "held_1")) << "the first station lowered its quantities";
  ASSERT_TRUE(start(1));
  EXPECT_TRUE(wait_for(barrier / "ready_2"));
  std::ofstream(barrier / "go") << "go";
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  EXPECT_NE(outputs[0].find("status 0\n"), std::string::npos) << outputs[0];
  EXPECT_NE(outputs[1].find("status 0\n"), std::string::npos) << outputs[1];
  EXPECT_EQ(snapshot("I1"), "L1|0 / S1|0") << "3 by the first, the 2 left by the second";
  EXPECT_EQ(store("I1"), "0");
}

}  // namespace
}  // namespace vdo
