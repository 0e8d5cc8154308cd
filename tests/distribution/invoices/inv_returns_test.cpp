// The return rules on both engines, read back with plain SQL: the source's
// returned value moved by one statement that must find its row, the
// quantities checked again after a return's lines are written, and two
// stations (station/return_station.cpp, separate processes) returning the
// same last 2 units of a line at once: one saves, the other is refused
// with 1219 and leaves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number.h"
#include "core/status.h"
#include "distribution/invoices/inv_returns.h"
#include "invoice_db_fixture.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Inv_Returns_Test : public Invoice_Db_Test {
 protected:
  // A cash invoice "C1" of D1 selling `qty` of X at 10, `issued` of them
  // issued; RET_VAL 0.
  void source(const std::string& qty, const std::string& issued) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, VOU_SIGN, VOID, RET_VAL) VALUES "
              "('C1', 'CA', 'C1', '2024-03-15', 'D1', 1, '0', 0)");
    run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
              " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PACK_UNITS, NET_VALUE) VALUES "
              "('C1-1', 'CA', 'C1', 'X', '0', " + qty + ", " + issued + ", 1, 10)");
    run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU) VALUES ('V1', 'SL_IS_SLO_O', 'V1', 'CA', 'C1')");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, QTY, RATIO) VALUES "
              "('V1-1', 'SL_IS_SLO_O', 'V1', '0001', 'X', " + issued + ", 0)");
  }
  // A live return of the source with one line of X.
  void stored_return(const std::string& id, const std::string& qty, const std::string& st_qty) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, ORG_INV_ID, VOU_SIGN, VOID) VALUES ('" + id +
              "', 'RC', '" + id + "', '2024-03-15', 'D1', 'C1', -1, '0')");
    run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
              " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PACK_UNITS) VALUES ('" + id +
              "-1', 'RC', '" + id + "', 'X', '0', " + qty + ", " + st_qty + ", 1)");
  }
  std::string ret_val() { return Dec2Text(dec("SELECT RET_VAL FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'C1'")); }
  Decimal dec(const std::string& sql) {
    Decimal d;
    Text2Dec(value_of(sql), d);
    return d;
  }
  static Decimal d(const char* text) {
    Decimal value;
    Text2Dec(text, value);
    return value;
  }
  Temp_Dir folders_{"vdo_return_stations"};
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Returns_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// RET_VAL moves by the amount, both ways, with the audit columns; a source
// that is not there is an error, not a success.
TEST_P(Inv_Returns_Test, TheReturnedValueMovesInOneStatementThatMustFindItsRow) {
  source("5", "5");
  ASSERT_EQ(Update_Org_Return_Value(kSession, "CA", "C1", d("34.2"), '+'), 0);
  ASSERT_EQ(Update_Org_Return_Value(kSession, "CA", "C1", d("27.93"), '+'), 0);
  EXPECT_EQ(ret_val(), "62.13");
  ASSERT_EQ(Update_Org_Return_Value(kSession, "CA", "C1", d("34.2"), '-'), 0);
  EXPECT_EQ(ret_val(), "27.93");
  EXPECT_FALSE(value_of("SELECT LAST_DATE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'C1'").empty());
  EXPECT_EQ(Update_Org_Return_Value(kSession, "CR", "C1", d("1"), '+'), kErr_No_Data) << "another type";
  EXPECT_EQ(Update_Org_Return_Value(kSession, "CA", "C1' OR '1'='1", d("1"), '+'), kErr_No_Data);
  EXPECT_EQ(ret_val(), "27.93");
}

// After a return's lines are written: what the source has left, this
// return counted, must not go below 0.
TEST_P(Inv_Returns_Test, TheSourceQuantitiesAreCheckedAsTheyNowStand) {
  source("6", "4");  // 2 sold but never issued
  struct Case {
    const char* name;
    const char* qty;
    const char* st_qty;
    int expected;
  };
  const Case cases[] = {
      {"all of it", "6", "4", 0},
      {"the issued part", "4", "4", 0},
      {"the unissued part", "2", "0", 0},
      {"more than sold", "7", "4", kSA_Ret_Qty_Above_Sold},
      {"more than issued", "5", "5", kSA_Ret_Qty_Above_Sold},
      {"more unissued than left", "3", "0", kSA_Ret_Qty_Above_Sold},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "R" + std::to_string(++n);
    stored_return(id, c.qty, c.st_qty);
    std::string item;
    EXPECT_EQ(Check_Return_Within_Source(kSession, "CA", "C1", {{"X", 0, "", d(c.qty), d(c.st_qty)}}, &item),
              c.expected);
    if (c.expected != 0) EXPECT_EQ(item, "X");
    run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '" + id + "'");
    run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + id + "'");
  }
  // Two earlier returns count too.
  stored_return("R8", "3", "2");
  stored_return("R9", "2", "2");
  EXPECT_EQ(Check_Return_Within_Source(kSession, "CA", "C1", {{"X", 0, "", d("1"), d("0")}}), 0);
  stored_return("R10", "2", "0");
  EXPECT_EQ(Check_Return_Within_Source(kSession, "CA", "C1", {{"X", 0, "", d("2"), d("0")}}), kSA_Ret_Qty_Above_Sold);
}

TEST_P(Inv_Returns_Test, TwoStationsReturningTheLastUnitsOneIsRefused) {
  source("5", "5");
  stored_return("R0", "3", "3");
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET RET_VAL = 30 WHERE DOC_ID = 'C1'");
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_RETURN_STATION, {folders_.file("station" + n), record_.Driver_Name,
                                                       record_.Sql_DB_Name, prefix_, n, "C1", "X", "2"}));
  }
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  int saved = 0, refused = 0;
  for (const std::string& output : outputs) {
    if (output.find("status 0\n") != std::string::npos) ++saved;
    if (output.find("status 1219\n") != std::string::npos) ++refused;
  }
  EXPECT_EQ(saved, 1) << outputs[0] << outputs[1];
  EXPECT_EQ(refused, 1) << outputs[0] << outputs[1];
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RC'"), 2);
  EXPECT_EQ(Dec2Text(dec("SELECT RET_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = 'C1'")), "5");
  EXPECT_EQ(ret_val(), "50") << "the stored 30 and the saved station's 20";
}

}  // namespace
}  // namespace vdo
