// Stock transaction types and stock vouchers on both engines, read back
// with raw SQL: the type table; a voucher's header and rows as the save
// computes them; what balances count; the empty voucher; the two
// properties of the LABOR column; a refused row inside the caller's
// transaction; the store's branch; the item-set and package masters.
#include "distribution/core/stock_vouchers.h"

#include <gtest/gtest.h>

#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/stock_masters.h"
#include "distribution/core/stock_types.h"
#include "stock_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Stock_Db_Test;

// Builds stock vouchers, saves them through the class and checks the stored rows with separate
// SQL, so an error shared by save and load would still show. The plain test pins how a code maps
// to kind, movement and sign; the engine tests build on that sign, which each saved row carries as
// VOU_SIGN. The saving tests go from voucher() and row() to Save2Disk, then read back through
// header(), line() or value_of(). Where a store or master must exist first, run_setup inserts it
// before the object looks it up.
TEST(Stock_Types, KindMovementAndSignOfEveryCode) {
  struct Case {
    const char* code;
    int kind;
    int move;  // 0 none, 1 in, 2 out
    int sign;
  };
  // The sign follows the movement: 1 for in, -1 for out, 0 for none. Neither the kind nor the last
  // letter of a code tells whether stock moves: ST_RS_DRI_I has kind 8 and ends in I, yet its
  // movement and sign are 0.
  const Case cases[] = {
      {"ST_RC_STI_I", 1, 1, 1},   {"ST_IS_STO_O", 2, 2, -1},  {"SL_RC_SLI_I", 3, 1, 1},   {"SL_IS_SLO_O", 4, 2, -1},
      {"PU_RC_PUI_I", 5, 1, 1},   {"PU_IS_PUO_O", 6, 2, -1},  {"ST_RS_RSO_O", 7, 0, 0},   {"ST_RS_DRI_I", 8, 0, 0},
      {"ST_DA_DMG_O", 9, 2, -1},  {"ST_DA_RTD_I", 10, 1, 1},  {"ST_DA_RMD_O", 11, 0, 0},  {"ST_AD_INV_I", 12, 1, 1},
      {"ST_AD_ADJ_I", 13, 1, 1},  {"ST_AS_ASM_I", 15, 1, 1},  {"ST_AS_ASM_O", 16, 2, -1}, {"ST_TR_TRI_I", 17, 1, 1},
      {"ST_TR_TRO_O", 18, 2, -1}, {"ST_RECOST", 19, 1, 1},    {"NV", 20, 2, -1},
      // Anything else, compared exactly: no kind, no movement.
      {"", 0, 0, 0},              {"st_rc_sti_i", 0, 0, 0},   {"ST_RC_STI_I ", 0, 0, 0}, {"NV2", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Stock_Trans_Kind_No(c.code), c.kind) << c.code;
    EXPECT_EQ(Stock_Trans_Move(c.code), c.move) << c.code;
    EXPECT_EQ(Stock_Trans_Vou_Sign(c.code), c.sign) << c.code;
  }
  // Kind 14 has no code and moves nothing; kinds outside 1..20 neither.
  for (int kind : {14, 0, 21, -1}) EXPECT_EQ(Stock_Kind_Move(kind), kStock_Move_None) << kind;
  // Kind 20 is the upper end of the range and belongs to NV, so this catches a bound that stops
  // one short.
  EXPECT_EQ(Stock_Kind_Move(20), kStock_Move_Out);
}

class Stock_Voucher_Test : public Stock_Db_Test {};

// Each TEST_P below runs once on SQLite and once on MariaDB, so expected values must hold for both
// engines.
INSTANTIATE_TEST_SUITE_P(Engines, Stock_Voucher_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The three rows differ in their last argument, the packing units: "0" and a missing value are
// both stored as 1, while 6 stays 6.
TEST_P(Stock_Voucher_Test, AnIssueVoucherWithItsComputedRows) {
  auto issue = voucher("ST_IS_STO_O", "V1");
  row(*issue, "I1", "2", "1.2345", "0");
  row(*issue, "I2", "3", "10", "6");
  row(*issue, "I3", "0.5", "3.3333");
  ASSERT_EQ(issue->Save2Disk(), 0);

  // January is period 1, so a date in March falls in period 3; the rows below must carry the same
  // number as the header.
  EXPECT_EQ(num(header("ST_IS_STO_O", "V1", "PERIOD_NO")), 3) << "2024-03-15 in periods from 2024-01-01";
  EXPECT_EQ(header("ST_IS_STO_O", "V1", "USER_ID"), "U1");
  EXPECT_EQ(header("ST_IS_STO_O", "V1", "POSTED"), "0");
  // 2 x 1.2345 + 3 x 10 + 0.5 x 3.3333, exactly.
  EXPECT_DOUBLE_EQ(num(header("ST_IS_STO_O", "V1", "TOTAL_COST")), 34.13565);

  struct Line {
    const char* counter;
    const char* item;
    double packs;
    double total;     // cost x quantity, packing units left out
    double new_cost;  // the cost rounded to ST_COST's three decimals
  };
  // Rows are numbered 1..n in four digits.
  const Line lines[] = {
      {"0001", "I1", 1, 2.469, 1.235}, {"0002", "I2", 6, 30, 10}, {"0003", "I3", 1, 1.66665, 3.333}};
  // Row totals use the cost as entered, not the rounded NEW_COST: 2 x 1.2345 gives 2.469, where 2
  // x 1.235 would give 2.47. The third row works the same way, 0.5 x 3.3333 = 1.66665, with 3.333
  // stored as its new cost.
  for (const Line& l : lines) {
    EXPECT_EQ(line("V1", l.counter, "ITEM_ID"), l.item) << l.counter;
    EXPECT_EQ(num(line("V1", l.counter, "VOU_SIGN")), -1) << l.counter;
    EXPECT_EQ(line("V1", l.counter, "STORE_ID"), "S1") << l.counter;
    EXPECT_EQ(line("V1", l.counter, "VOU_DATE"), "2024-03-15") << l.counter;
    EXPECT_EQ(num(line("V1", l.counter, "PERIOD_NO")), 3) << l.counter;
    EXPECT_EQ(line("V1", l.counter, "TRANS_TYPE"), "ST_IS_STO_O") << l.counter;
    EXPECT_EQ(num(line("V1", l.counter, "PACK_UNITS")), l.packs) << l.counter;
    EXPECT_DOUBLE_EQ(num(line("V1", l.counter, "TOTAL_COST")), l.total) << l.counter;
    EXPECT_DOUBLE_EQ(num(line("V1", l.counter, "NEW_COST")), l.new_cost) << l.counter;
  }
}

// All three vouchers use the number B1 and differ only in type, so the type has to be part of a
// voucher's key.
TEST_P(Stock_Voucher_Test, BalancesCountReceiptsAndIssuesNotReservations) {
  const struct {
    const char* type;
    const char* qty;
  } moves[] = {{"ST_RC_STI_I", "10"}, {"ST_IS_STO_O", "4"}, {"ST_RS_RSO_O", "3"}};
  for (const auto& m : moves) {
    auto v = voucher(m.type, "B1");
    row(*v, "I1", m.qty, "1");
    ASSERT_EQ(v->Save2Disk(), 0) << m.type;
  }
  // 10 x 1 + 4 x -1 + 3 x 0 = 6. Quantities are stored positive and VOU_SIGN alone gives the
  // direction; a quantity stored as -4 would be counted as a receipt.
  EXPECT_EQ(num(value_of("SELECT SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                         " WHERE ITEM_ID = 'I1'")),
            6);
  // The reservation's row is stored like the others, and its sign of 0 is what keeps it out of the
  // sum.
  EXPECT_EQ(num(value_of("SELECT VOU_SIGN FROM " + physical("ST_TRANS_DETAILS_TBL") +
                         " WHERE TRANS_TYPE = 'ST_RS_RSO_O'")),
            0);
}

TEST_P(Stock_Voucher_Test, AnEmptyVoucherIsWrittenOnlyWhenAllowed) {
  auto empty = voucher("ST_IS_STO_O", "E1");
  // Save2Disk answers 0 here although nothing is written, so a caller cannot tell a skipped save
  // from the return code; the row count shows it.
  EXPECT_EQ(empty->Save2Disk(), 0);
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 0);
  // The same object is saved again, so the flag is the only thing that changed between no header
  // and one header.
  empty->Allow_Save_Empty_details = kLogicTrue;
  EXPECT_EQ(empty->Save2Disk(), 0);
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1);
  EXPECT_EQ(rows_of("ST_TRANS_DETAILS_TBL"), 0);
}

// VOUCHER_WEIGHT and LABOR are one column: whichever is set last is
// written, once, and a load gives both the stored value.
TEST_P(Stock_Voucher_Test, WeightAndLaborWriteOneColumn) {
  struct Case {
    const char* id;
    const char* first;
    const char* second;
    const char* second_value;
    double stored;
  };
  // Both orders are tried, so neither name can win by a fixed preference. The first property gets
  // 9, a value that would show up in the column if the later setting were ignored.
  const Case cases[] = {{"W1", "LABOR", "VOUCHER_WEIGHT", "2.5", 2.5}, {"W2", "VOUCHER_WEIGHT", "LABOR", "1.75", 1.75}};
  for (const Case& c : cases) {
    auto v = voucher("SL_IS_SLO_O", c.id);
    row(*v, "I1", "1", "1");
    v->set_prop_astext(c.first, "9");
    v->set_prop_astext(c.second, c.second_value);
    ASSERT_EQ(v->Save2Disk(), 0) << c.id;
    EXPECT_DOUBLE_EQ(num(header("SL_IS_SLO_O", c.id, "LABOR")), c.stored) << c.id;

    // A second object with the same type and number does the load, so the values come from the
    // database and not from what the first object still holds.
    auto back = voucher("SL_IS_SLO_O", c.id);
    ASSERT_EQ(back->Disk2Class_By_Key(), kLogicTrue) << c.id;
    EXPECT_DOUBLE_EQ(num(back->get_prop_astext("LABOR")), c.stored) << c.id;
    EXPECT_DOUBLE_EQ(num(back->get_prop_astext("VOUCHER_WEIGHT")), c.stored) << c.id;
    EXPECT_EQ(back->Details().Rows_Count(), 1) << c.id;
  }
}

// A row the database refuses inside the caller's transaction: the save
// answers the failure and the caller's rollback leaves nothing of it.
TEST_P(Stock_Voucher_Test, ARefusedRowLeavesNothingAfterTheCallersRollback) {
  auto v = voucher("ST_IS_STO_O", "F1");
  row(*v, "I1", "1", "1");
  row(*v, "I2", "1", "1");
  // Declared outside the callback, which captures it by reference, so the plan outlives the row
  // and can be asked afterwards whether it was hit.
  std::unique_ptr<Db_Fault_Plan> plan;
  // Creating the plan inside the row callback delays the fault until the save reaches row number
  // 1; statements prepared earlier in the save run normally.
  v->Details().On_Save_Row = [&plan](O_Row_Info& info, O_Flds&) {
    if (info.row_no() == 1) plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 1);
  };
  ASSERT_EQ(db_->Start_Transaction(), 0);
  const int rc = v->Save2Disk();
  EXPECT_NE(rc, 0);
  // A null plan would mean the callback never saw that row; the check must come before
  // plan->hit(), which would dereference it.
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->hit());
  EXPECT_EQ(session_.error_no, rc) << "the session's error number rolls the caller's transaction back";
  // No rollback is requested explicitly: the error number left in the session makes this call undo
  // the work instead of committing it.
  db_->end_Transaction();
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 0);
  EXPECT_EQ(rows_of("ST_TRANS_DETAILS_TBL"), 0);
}

// The voucher dictionary gives the type and numbers the voucher.
TEST_P(Stock_Voucher_Test, TheVoucherDictionaryGivesTypeAndNumber) {
  auto sale = voucher("", "");
  // The voucher starts with no type and no number. The dictionary fills in the type at once, but
  // the number is only checked after the save.
  sale->set_voucher_dict("ST_OUT_SAL_VOU_ID");
  EXPECT_EQ(sale->Dict_Id, "ST_OUT_SAL_VOU_ID");
  EXPECT_EQ(sale->get_prop_astext("Transaction_Type"), "SL_IS_SLO_O");
  sale->set_prop_astext("Voucher_Date", "2024-03-15");
  row(*sale, "I1", "1", "1");
  ASSERT_EQ(sale->Save2Disk(), 0);
  EXPECT_EQ(sale->get_prop_astext("Voucher_Id"), "00000001");
  EXPECT_EQ(num(header("SL_IS_SLO_O", "00000001", "TOTAL_COST")), 1);

  // The sales voucher's own dictionary sets the type when it saves.
  auto sales = voucher<TC_ST_ABS_Stock_Sales_Vou>("ST_IS_STO_O", "");
  // The voucher was created as ST_IS_STO_O, so the type read after the save shows that it was
  // replaced. Its number follows the previous sale's, 00000002 after 00000001, because both draw
  // on the same sequence.
  row(*sales, "I1", "2", "1");
  ASSERT_EQ(sales->Save2Disk(), 0);
  EXPECT_EQ(sales->get_prop_astext("Transaction_Type"), "SL_IS_SLO_O");
  EXPECT_EQ(sales->get_prop_astext("Voucher_Id"), "00000002");
  EXPECT_EQ(num(line("00000002", "0001", "VOU_SIGN")), -1);
}

// Nothing is saved here: setting Store_Id is enough to replace the branch. The order matters,
// since B0 is set first and must give way to the store's B7.
TEST_P(Stock_Voucher_Test, AStoreGivesItsBranch) {
  run_setup("INSERT INTO " + physical("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, BRANCH_ID) VALUES ('1', 'S7', 'B7')");
  auto v = voucher("ST_IS_STO_O", "X1");
  v->set_prop_astext("Branch_Id", "B0");
  v->set_prop_astext("Store_Id", "S7");
  EXPECT_EQ(v->get_prop_astext("Branch_Id"), "B7");
  v->set_prop_astext("Store_Id", "S9");
  EXPECT_EQ(v->get_prop_astext("Branch_Id"), "B7") << "an unknown store leaves the branch";
}

TEST_P(Stock_Voucher_Test, ItemSetsAndPackagesLoadWithTheirRows) {
  run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
            " (S_SERIAL, ITEM_ID, IT_GRP_ID, ITEM_TYPE, MAX_DISC) VALUES ('1', 'K1', 'G1', '2', 5)");
  for (const char* part : {"P1", "P2"})
    run_setup("INSERT INTO " + physical("ST_ITEM_SET_TBL") + " (S_SERIAL, ITEM_ID, REL_IT_ID, ITEM_QTY) VALUES ('" +
              part + "', 'K1', '" + part + "', 2)");
  run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_TBL") +
            " (S_SERIAL, PACKAGE_UNIT_ID, ANAME, LNAME) VALUES ('1', 'PK', 'a', 'Starter')");
  run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_ITEMS_TBL") +
            " (S_SERIAL, PACKAGE_UNIT_ID, ITEM_ID, COUNTER, QTY) VALUES ('1', 'PK', 'I1', '1', 3)");

  std::string error;
  // The object is made from its class name and owned by made; set only borrows it. If creation
  // fails, the cast of a null pointer gives null and the assertion prints the error text.
  std::unique_ptr<O_Abs_Class> made = Create_Class("TC_ST_ITEM_SET", kSession, error);
  auto* set = dynamic_cast<TC_ST_ITEM_SET*>(made.get());
  ASSERT_NE(set, nullptr) << error;
  set->set_prop_astext("ITEM_ID", "K1");
  ASSERT_EQ(set->Disk2Class_By_Key(), kLogicTrue);
  // The property GR_ID takes its value from the column IT_GRP_ID, so the two names differ on
  // purpose in this check.
  EXPECT_EQ(set->get_prop_astext("GR_ID"), "G1");
  EXPECT_EQ(num(set->get_prop_astext("MAX_DISC")), 5);
  ASSERT_NE(set->Detail_By_Id("GRID"), nullptr);
  EXPECT_EQ(set->Detail_By_Id("GRID")->Rows_Count(), 2);

  // Assigning to made destroys the item set, so set and its details must not be used from here on.
  made = Create_Class("TC_DS_Package_Unit", kSession, error);
  auto* package = dynamic_cast<TC_DS_Package_Unit*>(made.get());
  ASSERT_NE(package, nullptr) << error;
  package->set_prop_astext("Package_Unit_ID", "PK");
  ASSERT_EQ(package->Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(package->get_prop_astext("LNAME"), "Starter");
  O_Abs_Detail_Class* items = package->Detail_By_Id("ITEMS_GRID");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Rows_Count(), 1);
  // Rows of a loaded column are counted from 0, unlike the stored voucher counters, which begin at
  // 0001.
  EXPECT_EQ(items->Get_Col("ITEM_ID")->Get_AsText(0), "I1");
  EXPECT_EQ(num(items->Get_Col("QTY")->Get_AsText(0)), 3);
}

}  // namespace
}  // namespace vdo
