// What the database tests of the shipment record share: the stock test
// session (a company of the test's own, the stock module's dictionaries
// and classes, the session keeping its error number) with every
// distribution table made, the shipment record's columns and indexes
// declared, session transactions over the test's connection, S_VALUES_TBL
// for the print marks, the process-wide parameter object freed after each
// test, and rows written through the statement builders (every value
// bound, so hostile numbers go in as they are).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/field_list.h"
#include "core/number.h"
#include "data/schema.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "distribution/core/distr_db_fixture.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/shipments/shipments_schema.h"

namespace vdo::testing_ship {

using testing_distr::Engine;

// Gives every test an emptied shipment database and helpers to fill and read it. SetUp builds on
// the stock set-up, makes the tables and then installs trans_ as the session's transaction state;
// TearDown takes that back before the base class closes down. The row writers go through insert
// and the session, while the readers build plain SQL on physical table names, so a result is
// checked without the code under test. A test seeds rows first, calls the code, then reads single
// columns back.
class Ship_Db_Test : public testing_distr::Stock_Db_Test {
 protected:
  void SetUp() override {
    Stock_Db_Test::SetUp();
    // A fatal assertion inside the base set-up returns from that function only, so it is tested
    // here before setup_ and db_ are used. A skipped test stops here as well.
    if (HasFatalFailure() || IsSkipped()) return;
    // The declarations have to be in place before make_schema creates the tables from them.
    Register_Shipment_Record_Schema();
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
    const Table_Schema* values = Find_Table_Schema("S_VALUES_TBL");
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_VALUES_TBL"), Table_Schema_Columns(*values), values->key), 0)
        << setup_->last_error().message;
    // The table was made directly on setup_, so its existence mark is put back to ltNon and db_
    // reads its list of tables again. Otherwise an earlier answer about the table could still be
    // used.
    Find_Table_Info_By_Name("S_VALUES_TBL")->SetTable_Is_Exist(ltNon);
    db_->force_Read_Db_Tables();
    // Clearing at both ends keeps print marks left by an interrupted test out of this one.
    clear_values();
    trans_.db = db_.get();
    // The session keeps a pointer to trans_, so the former state is saved for TearDown. The flag
    // is set last and tells TearDown that there is something to put back.
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    // After a set-up that stopped early nothing was registered and S_VALUES_TBL may not exist, so
    // both steps are skipped.
    if (registered_trans_) {
      Register_Session_Trans_State(previous_trans_);
      clear_values();
    }
    // This stands outside the condition so that parameters one test set, such as the program
    // items, do not reach the next even when set-up stopped early.
    Free_SA_Params();
    Stock_Db_Test::TearDown();
  }
  // Limited to the session's own company, so rows of others in the table stay. The company goes
  // into the SQL text as it is and must hold no quote.
  void clear_values() { run_setup("DELETE FROM " + physical("S_VALUES_TBL") + " WHERE COMP_NO = '" + session_.comp + "'"); }

  // ---- Rows
  void insert(const char* table, O_Flds& rec) { ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table; }

  // Only the number is required. The defaults describe a shipment of status "0" dated 2024-03-15,
  // and the fixed distributor D1 is what the delivery run test reads back.
  void shipment(const std::string& id, const std::string& place = "P1", const std::string& comp = "C1",
                const std::string& type = "T1", const std::string& date = "2024-03-15",
                const std::string& status = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", id);
    rec.Add_Text_Fld("DS_SHIPMENT_PLACE", place);
    rec.Add_Text_Fld("DS_SHIPMENT_COMP", comp);
    rec.Add_Text_Fld("DS_SHIPMENT_TYPE", type);
    rec.Add_Text_Fld("SL_LOC_ID", "L1");
    rec.Add_Text_Fld("DISTR_ID", "D1");
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("SHIPMENT_STATUS", status);
    // The assertion in insert leaves insert alone: a failed write fails the test, but the caller
    // carries on with its next line.
    insert("DS_SHIPMENT_TBL", rec);
  }
  void ship_type(const std::string& id, const std::string& supplement) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT_TYPE", id);
    rec.Add_Text_Fld("IS_SUPPLEMENT", supplement);
    insert("DS_SHIPMENT_TYPE_TBL", rec);
  }
  // Tests fill this by position, so the order of the members matters. {"RD", "R3", "S", 30, 0, 0,
  // "0", "2024-03-15", "1"} sets net 30, no weight or actual amount, not void, the date, and
  // void_pay "1".
  struct Doc {
    std::string type, id, shipment;
    long double net = 0, weight = 0, actual = 0;
    std::string void_flag = "0";
    std::string date = "2024-03-15";
    std::string void_pay = "0";
  };
  void document(const Doc& d) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", d.type);
    rec.Add_Text_Fld("DOC_ID", d.id);
    rec.Add_Text_Fld("DS_SHIPMENT", d.shipment);
    // Amounts are passed positive and the sign is kept apart: "CA" and "CR" store 1, any other
    // type -1. A return "RD" of 10 is stored as 10 with sign -1.
    rec.Add_Num_Fld("VOU_SIGN", d.type == "CA" || d.type == "CR" ? 1 : -1);
    rec.Add_Num_Fld("INV_NET_AFTER_TAX", d.net);
    rec.Add_Num_Fld("INV_WEIGHT", d.weight);
    rec.Add_Num_Fld("INST_AMOUNT", d.actual);
    rec.Add_Text_Fld("VOID", d.void_flag);
    rec.Add_Text_Fld("VOID_PAY", d.void_pay);
    rec.Add_Date_Fld("DOC_DATE", d.date);
    rec.Add_Text_Fld("DISTR_ID", "D1");
    insert("AR_INV_TBL", rec);
  }
  // The two quantities may differ, and the item lists use both: a line with qty 3 and st_qty 2
  // adds 2 to the listed QTY and 3 to INV_QTY.
  void inv_line(const std::string& type, const std::string& doc, const std::string& item, long double qty,
                long double st_qty, const std::string& gift = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", doc);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("ST_QTY", st_qty);
    rec.Add_Text_Fld("GIFT_TYPE", gift);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  // The type "0" makes a stock item and "1" one that is not. Both names are derived from the
  // number, so item A is read back as "a-A" and "l-A".
  void item(const std::string& id, long double weight, const std::string& type = "0", long double cost = 0) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Num_Fld("ITEM_WEIGHT", weight);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    rec.Add_Num_Fld("COST", cost);
    rec.Add_Text_Fld("ANAME", "a-" + id);
    rec.Add_Text_Fld("LNAME", "l-" + id);
    insert("ST_ITEM_TBL", rec);
  }
  // A stock voucher header and one line (VOU_SIGN -1: an issue).
  void stock_line(const std::string& trans_type, const std::string& vou, const std::string& shipment,
                  const std::string& item, long double qty, int ratio = 0, const std::string& no_modify = "0") {
    // Type and voucher number are put into the SQL text unescaped, so they must hold no quote. The
    // shipment and item are bound later and may hold anything.
    const std::string where = " WHERE TRANS_TYPE = '" + trans_type + "' AND VOU_ID = '" + vou + "'";
    // The header is written by the first line of a voucher only. Later calls for the same voucher
    // add a line, and their shipment and no_modify are ignored.
    if (count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + where) == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", trans_type);
      head.Add_Text_Fld("VOU_ID", vou);
      head.Add_Text_Fld("DS_SHIPMENT", shipment);
      head.Add_Text_Fld("NO_MODIFY", no_modify);
      head.Add_Text_Fld("CUS_VEN_ID", "D1");
      insert("ST_TRANS_HEADERS_TBL", head);
    }
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans_type);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("VOU_SIGN", -1);
    rec.Add_Num_Fld("RATIO", ratio);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }

  // ---- Reads through the test's own connection
  std::string column(const char* table, const std::string& key_col, const std::string& key, const char* col) {
    // The key is not escaped here, so a caller has to double any quote in it.
    return value_of("SELECT " + std::string(col) + " FROM " + physical(table) + " WHERE " + key_col + " = '" + key +
                    "'");
  }
  std::string ship_col(const std::string& shipment, const char* col) {
    return column("DS_SHIPMENT_TBL", "DS_SHIPMENT", shipment, col);
  }
  // A stored number in cents (the engines' texts of one double differ).
  static long long cents(const std::string& text) {
    // Missing values become -999999, a figure the tests do not expect as an amount. Rounding makes
    // "60" and "60.0" both 6000.
    return text == "<null>" || text == "<none>" ? -999999 : std::llround(std::stold(text) * 100);
  }

  // Has to stay alive while it is registered, since the session holds its address.
  testing_distr::One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  bool registered_trans_ = false;
};

}  // namespace vdo::testing_ship
