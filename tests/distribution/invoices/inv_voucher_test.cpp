// The sales invoice voucher on each engine, read back with the test's own
// SQL: the four types, what every saved invoice gets, the checks that
// refuse a save (and leave nothing of it), the totals compared exactly on
// decimals, and the tax rows written, rewritten and deleted with it.
#include "distribution/invoices/inv_voucher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "invoice_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;
using testing_invoices::Line;
using Rows = std::vector<std::string>;

// The fixture class adds nothing of its own. An invoice made by invoice() points at params_, which
// the fixture owns, so a setting changed later also reaches invoices already made. footprint()
// counts whole tables as headers/lines/tax headers/tax rows, so its figures include every invoice
// the test has saved so far.
class Inv_Voucher_Test : public Invoice_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Voucher_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Each object starts as RD and so with AR_RET_CREDIT. The unknown XX is stored in FLAG_TYPE all
// the same, keeps that dictionary and gets sign 1.
TEST_P(Inv_Voucher_Test, TypesGiveTheirSignAndNumberingDictionary) {
  struct Case {
    const char* type;
    const char* dict;  // "" : unchanged
    int sign;
  };
  // type, dictionary, VOU_SIGN
  const Case cases[] = {
      {"CA", "AR_CASH_INV", 1}, {"CR", "AR_CREDIT_INV", 1}, {"RC", "AR_RET_CASH", -1},
      {"RD", "AR_RET_CREDIT", -1}, {"XX", "", 1},
  };
  for (const Case& c : cases) {
    std::string error;
    auto inv = Create_DS_ABS_INV(kSession, "SA", "RD", error);
    ASSERT_NE(inv, nullptr) << error;
    inv->Set_Inv_Type(c.type);
    EXPECT_EQ(inv->get_prop_astext("FLAG_TYPE"), c.type);
    EXPECT_EQ(inv->Get_Prop("Doc_Id")->Dict_Id(), *c.dict ? c.dict : "AR_RET_CREDIT") << c.type;
    EXPECT_EQ(Inv_Vou_Sign(c.type), c.sign) << c.type;
    EXPECT_EQ(inv->SL_VOUCHER_STATUS(), vsTOTAL_DELIVERY);
  }
}

// The lines come to 30 + 70 = 100, and the fixture's 14 % adds 14 to give 114. Only FEE is an item
// of type 1, so NON_STOCK_TOTAL is its 70.
TEST_P(Inv_Voucher_Test, ASavedInvoiceIsNumberedAndNormalised) {
  add_item("I1", "0");
  add_item("FEE", "1");
  // A pack of 0 units becomes 1, a blank kind 0; DLV_QTY takes ST_QTY on the
  // first save only.
  auto inv = invoice("RC", {{"I1", "2", "30", " ", "2"}, {"FEE", "1", "70", "0", "0"}});
  ASSERT_NE(inv, nullptr);
  inv->Items().Get_Col("P_UNITS_COL")->Set_AsNum(0, 0);
  ASSERT_EQ(save(*inv), 0) << messages_.boxes.size();
  const std::string id = inv->get_prop_astext("Doc_Id");
  EXPECT_EQ(id, "B100000001");
  EXPECT_EQ(rows("SELECT FLAG_TYPE, VOU_SIGN, USER_ID, NON_STOCK_TOTAL, VE_DATE, INV_ADD_TAX, INV_NET_AFTER_TAX FROM " +
                 physical("AR_INV_TBL") + " WHERE DOC_ID = :V",
                 id),
            Rows{"RC|-1|U1|70|2024-03-15|14|114"});
  EXPECT_EQ(rows("SELECT DOC_TYPE, COUNTER, ITEM_ID, PACK_UNITS, GIFT_TYPE, DLV_QTY, DOC_DATE, STORE_ID FROM " +
                 physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = :V ORDER BY COUNTER",
                 id),
            (Rows{"RC|0001|I1|1|0|2|2024-03-15|S1", "RC|0002|FEE|1|0|0|2024-03-15|S1"}));

  // The first save put 2 into DLV_QTY. Copying ST_QTY again on this save would give 1|1 instead of
  // 2|1.
  inv->Items().Get_Col("ST_QTY")->Set_AsNum(0, 1);
  ASSERT_EQ(save(*inv), 0);
  EXPECT_EQ(rows("SELECT DLV_QTY, ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                     " WHERE DOC_ID = :V AND ITEM_ID = 'I1'",
                 id),
            Rows{"2|1"});
}

// The second object is given only its type and number, so what it holds after loading was read
// from the tables.
TEST_P(Inv_Voucher_Test, ASavedInvoiceLoadsBackWithItsLines) {
  add_item("I1", "0");
  auto inv = invoice("CR", {{"I1", "2", "30"}, {"I1", "1", "15"}});
  ASSERT_NE(inv, nullptr);
  ASSERT_EQ(save(*inv), 0);
  std::string error;
  auto back = Create_DS_ABS_INV(kSession, "SA", "CR", error);
  ASSERT_NE(back, nullptr) << error;
  back->Params = params_.get();
  back->set_prop_astext("Doc_Id", inv->get_prop_astext("Doc_Id"));
  ASSERT_EQ(back->Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(back->get_prop_astext("DISTR_ID"), "D1");
  ASSERT_EQ(back->Items().Rows_Count(), 2);
  EXPECT_EQ(back->Items().Get_Col("Total_Price")->Get_AsText(1), "15");
  // Rewritten from what was loaded: still one invoice of two lines.
  back->Items().Get_Col("ST_QTY")->Set_AsNum(0, 2);
  ASSERT_EQ(save(*back), 0) << back->Last_Error;
  EXPECT_EQ(footprint().substr(0, 3), "1/2");
}

TEST_P(Inv_Voucher_Test, RefusedSavesShowTheirMessageAndLeaveNothing) {
  struct Case {
    const char* name;
    int message;
  };
  // what is wrong, message shown
  const Case cases[] = {
      {"no distributor", kErr_Inv_No_Distr},
      {"numbering without system prefix", kErr_Empty_System_Prefix},
      {"lines of 100.001 against 100.00", kDS_Incorrect_Inv_Total},
      {"number outside the station's prefix", kErr_Doc_Prefix_Wrong},
      {"an amount beyond the decimal", kErr_Invalid_Data},
  };
  add_item("I1", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    // The name selects what is spoiled, through the comparisons below. A case renamed without its
    // comparison would leave the invoice valid.
    const std::string name = c.name;
    auto inv = name == "lines of 100.001 against 100.00" ? invoice("CA", {{"I1", "1", "100.001"}}, "100.00")
                                                          : invoice("CA", {{"I1", "1", "100"}});
    ASSERT_NE(inv, nullptr);
    if (name == "no distributor") inv->set_prop_astext("DISTR_ID", "");
    if (name == "numbering without system prefix") inv->Get_Prop("Doc_Id")->Dictionary->Use_System_Prefix = kLogicFalse;
    if (name == "number outside the station's prefix") DS_Globals().Branch_Prefix = "B2";
    if (name == "an amount beyond the decimal") inv->set_prop_astext("NET_VAL", "1E15");
    const int rc = save(*inv);
    // Put back before the checks, because Branch_Prefix is global and the next case must start
    // from settings that work.
    DS_Globals().Branch_Prefix = "B1";
    inv->Get_Prop("Doc_Id")->Dictionary->Use_System_Prefix = kLogicTrue;
    // The status only says that the save was rolled back; the reason is in Last_Error.
    EXPECT_EQ(rc, kErr_Rollback);
    EXPECT_EQ(inv->Last_Error, c.message);
    EXPECT_EQ(messages_.boxes.size(), 1u);
    // No case deletes anything, so the zeros also depend on the earlier cases having left nothing.
    EXPECT_EQ(footprint(), "0/0/0/0");
  }
}

// A good save is counted first, then repeated with a fault near its end. Both invoices need the
// same type and number of lines, because the place of the tax rows is taken from the first one's
// count.
TEST_P(Inv_Voucher_Test, TaxRowRefusedRollsTheWholeSaveBack) {
  add_item("I1", "0", "0", "14");
  // How many statements a good save prepares up to its first tax row.
  auto good = invoice("CA", {{"I1", "1", "114"}, {"I1", "2", "228"}});
  ASSERT_NE(good, nullptr);
  int to_tax_rows = 0;
  {
    // The limit is far above what one save prepares, so this plan only counts. The block ends it
    // before the next query.
    Db_Fault_Plan counting(Db_Fault_Point::prepare, 1000000);
    ASSERT_EQ(save(*good), 0);
    to_tax_rows = counting.seen();
  }
  ASSERT_EQ(count("DS_INV_DETAIL_ITEM_TAX_TBL"), 2);
  // The last statements of the save are the two tax-row inserts (and the
  // commit, which prepares nothing): refuse the first of them.
  auto inv = invoice("CA", {{"I1", "1", "114"}, {"I1", "2", "228"}});
  ASSERT_NE(inv, nullptr);
  // Read before the plan below is armed, so these queries cannot use up its count. The good
  // invoice is still stored, so this is 1/2/1/2 and not zeros.
  const std::string before = footprint();
  {
    // If 40 statements were seen, this is 39, the next to last: the invoice, its lines and the tax
    // header have already been written when the refusal comes.
    Db_Fault_Plan refuse(Db_Fault_Point::prepare, to_tax_rows - 1);
    EXPECT_EQ(save(*inv), kErr_Rollback);
    // Shows that the planned fault, and not some other error, was reached.
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_NE(inv->Last_Error, 0);
  EXPECT_EQ(footprint(), before) << "nothing of the refused invoice stays";
}

// In binary floating point 0.1 + 0.1 + 0.1 is slightly more than 0.3, so comparing doubles would
// refuse the first invoice.
TEST_P(Inv_Voucher_Test, TotalsAreComparedExactlyOnDecimals) {
  add_item("I1", "0");
  // 0.10 three times against a stored 0.30; a 10 % invoice discount: the
  // lines add up to TOTAL_VAL, not to NET_VAL.
  auto cents = invoice("CA", {{"I1", "1", "0.1"}, {"I1", "1", "0.1"}, {"I1", "1", "0.1"}}, "0.30");
  ASSERT_NE(cents, nullptr);
  EXPECT_EQ(save(*cents), 0) << cents->Last_Error;

  auto discounted = invoice("CR", {{"I1", "2", "60"}, {"I1", "1", "40"}});
  ASSERT_NE(discounted, nullptr);
  // invoice() set both totals to 100. NET_VAL drops to 90 while TOTAL_VAL has to stay at 60 + 40.
  // The tax is 14 % of 90, which is 12.6, and 102.6 results.
  discounted->set_prop_astext("Gross_Disc_Ratio", "10");
  discounted->set_prop_astext("DISC_VAL", "10");
  discounted->set_prop_astext("NET_VAL", "90");
  ASSERT_EQ(save(*discounted), 0) << discounted->Last_Error;
  // The tax is taken on NET_VAL and kept at six decimals.
  EXPECT_EQ(rows("SELECT TOTAL_VAL, NET_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX FROM " + physical("AR_INV_TBL") +
                     " WHERE FLAG_TYPE = 'CR' AND DOC_ID = :V",
                 discounted->get_prop_astext("Doc_Id")),
            Rows{"100|90|12.6|102.6"});

  // 12.5 % of 0.07 is 0.00875; a tax rounded to cents would be stored as 0.01.
  params_->Set_Param_Text("DS_INV_TAX_PERCENT", "12.5");
  auto odd = invoice("CA", {{"I1", "1", "0.07"}});
  ASSERT_NE(odd, nullptr);
  ASSERT_EQ(save(*odd), 0);
  EXPECT_EQ(rows("SELECT INV_ADD_TAX FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = :V",
                 odd->get_prop_astext("Doc_Id")),
            Rows{"0.00875"});
  EXPECT_EQ(footprint(), "3/6/3/6");
}

// With the switch left at the fixture's 0, 14 % of 50 would add 7.
TEST_P(Inv_Voucher_Test, NonStockLinesAloneCarryNoTaxUnderTheirSwitch) {
  add_item("FEE", "1");
  params_->Set_Param_Text("DS_NON_STOCK_NO_TAX", "1");
  auto inv = invoice("CA", {{"FEE", "1", "50"}});
  ASSERT_NE(inv, nullptr);
  inv->Items().Get_Col("ITEM_TYPE")->Set_AsText(0, "1");
  ASSERT_EQ(save(*inv), 0) << inv->Last_Error;
  EXPECT_EQ(rows("SELECT INV_ADD_TAX, INV_NET_AFTER_TAX, NON_STOCK_TOTAL FROM " + physical("AR_INV_TBL")),
            Rows{"0|50|50"});
}

TEST_P(Inv_Voucher_Test, TaxRowsFollowTheInvoiceThroughSavesAndDelete) {
  add_item("I1", "5", "5", "10");
  add_item("I2", "0", "0", "12");
  // I3 is missing from the items: written with no tax. Kind 8 gets no row.
  auto inv = invoice("CR", {{"I1", "3", "100"}, {"I2", "1", "112"}, {"I2", "1", "0", "8"}, {"I3", "0", "20"}});
  ASSERT_NE(inv, nullptr);
  ASSERT_EQ(save(*inv), 0) << inv->Last_Error;
  const std::string id = inv->get_prop_astext("Doc_Id");
  // The amounts are sums over the tax rows: tax 2 is 9.09 + 12 = 21.09, and the value before tax
  // is 86.58 + 100 + 20 = 206.58.
  const Rows header{"CR|D1|S1|L1|2024-03-15|232|1|0|0|4.33|21.09|206.58|232"};
  // Line totals include both taxes, and tax 2 is also taken on tax 1. For I1, 100 / (1.05 * 1.10)
  // = 86.58; tax 1 is 5 % of it, 4.33, and tax 2 is 10 % of 86.58 + 4.33, 9.09. The three add up
  // to 100 again.
  const Rows details{
      "0001|I1|L1|5|10|4.33|9.09|3|28.86|100|86.58|100",
      "0002|I2|L1|0|12|0|12|1|100|112|100|112",
      "0003|I3|L1|0|0|0|0|0|0|20|20|20",
  };
  const std::string header_sql =
      "SELECT FLAG_TYPE, DISTR_ID, STORE_ID, SL_LOC_ID, DOC_DATE, TOTAL_VAL, VOU_SIGN, VOID, HELD, TAX_1_AMOUNT, "
      "TAX_2_AMOUNT, INV_NET_BEFORE_TAX, INV_NET_AFTER_TAX FROM " +
      physical("DS_INV_HEADER_TAX_TBL") + " WHERE DOC_ID = :V";
  // COUNTER numbers the tax rows, not the invoice lines: I3 is the fourth line but gets 0003. Its
  // quantity of 0 gives a unit price before tax of 0.
  const std::string detail_sql =
      "SELECT COUNTER, ITEM_ID, BRANCH_ID, TAX_1_PERCENT, TAX_2_PERCENT, TAX_1_AMOUNT, TAX_2_AMOUNT, QTY, "
      "UNIT_PRICE_BEFORE_TAX, UNIT_PRICE_AFTER_TAX, NET_TOTAL_BEFORE_TAX, NET_TOTAL_AFTER_TAX FROM " +
      physical("DS_INV_DETAIL_ITEM_TAX_TBL") + " WHERE DOC_ID = :V ORDER BY COUNTER";
  EXPECT_EQ(rows(header_sql, id), header);
  EXPECT_EQ(rows(detail_sql, id), details);

  ASSERT_EQ(save(*inv), 0);
  EXPECT_EQ(rows(header_sql, id), header) << "one header after the second save";
  EXPECT_EQ(rows(detail_sql, id), details) << "one set of rows after the second save";

  // Its stock voucher goes with it; the tax rows go whatever the switch.
  O_Flds vou;
  // One record serves both tables: the link to the invoice is added after the detail row is
  // stored. Only the header names the invoice, so the detail can be traced to it just through the
  // voucher's key.
  vou.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
  vou.Add_Text_Fld("VOU_ID", "V1");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", vou), 0);
  vou.Add_Text_Fld("ORG_VOU", id);
  vou.Add_Text_Fld("TRNSF_TYPE", "CR");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_HEADERS_TBL", vou), 0);
  params_->Set_Param_Text("DS_GENERATE_TAX_INV", "0");
  ASSERT_EQ(remove(*inv), 0) << inv->Last_Error;
  EXPECT_EQ(footprint(), "0/0/0/0");
  EXPECT_EQ(count("ST_TRANS_HEADERS_TBL") + count("ST_TRANS_DETAILS_TBL"), 0);
}

}  // namespace
}  // namespace vdo
