// What the tests of the shipment documents and the status machine share:
// the shipment record's test session with the distribution module's
// dictionaries (the documents' numbering), the operation log table, a user
// of the test's own (its log rows are the test's alone), shipments made
// in any status, and raw reads of everything a step may write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dict_load.h"
#include "distribution/core/ds_system.h"
#include "distribution/shipments/ship_trans.h"
#include "session/trans_log.h"
#include "ship_db_fixture.h"

namespace vdo::testing_ship {

class Ship_Trans_Test : public Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Ship_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    Register_Shipment_Trans_Class();
    // The log's rows of this test carry its own user.
    session_.user = "U" + session_.comp;
    Forget_Trans_Log_Session(kSession);
    const Table_Schema* log = Find_Table_Schema("S_TRANS_LOG_TBL");
    ASSERT_NE(log, nullptr);
    log_ = physical("S_TRANS_LOG_TBL");
    ASSERT_EQ(Apply_Table_Schema(*setup_, log_, Table_Schema_Columns(*log), log->key), 0)
        << setup_->last_error().message;
    Find_Table_Info_By_Name("S_TRANS_LOG_TBL")->SetTable_Is_Exist(ltNon);
    db_->force_Read_Db_Tables();
    clear_log();
    ASSERT_NE(Get_Dict_By_Id(kSession, "DS_SHIPMENT_DLV"), nullptr);
  }
  void TearDown() override {
    if (!log_.empty()) clear_log();
    Forget_Trans_Log_Session(kSession);
    Ship_Db_Test::TearDown();
  }
  void clear_log() { run_setup("DELETE FROM " + log_ + " WHERE USER_ID = '" + session_.user + "'"); }

  // A shipment in the status, with the flags and receivers given.
  void ship(const std::string& id, const std::string& status, const std::string& void_flag = "0",
            const std::string& held = "0", const std::string& receiver = "R1", const std::string& br_receiver = "B1",
            const std::string& amount = "150.25") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", id);
    rec.Add_Text_Fld("SHIPMENT_STATUS", status);
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Text_Fld("HELD", held);
    rec.Add_Text_Fld("RECEIVER", receiver);
    rec.Add_Text_Fld("BR_RECEIVER", br_receiver);
    rec.Add_Text_Fld("DISTR_ID", "D1");
    rec.Add_Num_Fld("SHIPMENT_AMOUNT", Text2Num(amount));
    rec.Add_Num_Fld("PAID_AMOUNT", 0);
    insert("DS_SHIPMENT_TBL", rec);
  }

  // Everything a step may write about these shipments, as raw texts: their
  // rows (the columns a move writes), the documents' headers and rows that
  // name them, and the test's log rows.
  std::string snapshot(const std::vector<std::string>& shipments) {
    std::string in;
    for (const std::string& s : shipments) in += (in.empty() ? "'" : ",'") + s + "'";
    std::string text;
    auto dump = [&](const std::string& sql) {
      Db_Result result = select(sql);
      for (result.first(); !result.eof(); result.next()) {
        for (int col = 0; col < static_cast<int>(result.columns().size()); ++col) {
          const auto& v = result.value(col);
          text += (v.is_null ? std::string("<null>") : v.text) + "|";
        }
        text += "\n";
      }
      text += "--\n";
    };
    dump("SELECT DS_SHIPMENT, SHIPMENT_STATUS, VOID, HELD, RECEIVER, BR_RECEIVER, DS_SM, DLV_DATE, DLV_AREMARKS, "
         "DLV_LREMARKS, BR_DLV_AREMARKS, PAID_AMOUNT, NO_OF_PACKING, GUID_WEIGHT FROM " +
         physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT IN (" + in + ") ORDER BY DS_SHIPMENT");
    dump("SELECT TRANS_TYPE, DS_SHIPMENT_TRANS, COUNTER, DS_SHIPMENT FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") +
         " WHERE DS_SHIPMENT IN (" + in + ") ORDER BY TRANS_TYPE, DS_SHIPMENT_TRANS, COUNTER");
    dump("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL"));
    dump("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL"));
    dump("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = '" + session_.user + "'");
    return text;
  }

  // The rows of a select, each its columns joined by "|".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int col = 0; col < static_cast<int>(result.columns().size()); ++col)
        row += (col > 0 ? "|" : "") + (result.value(col).is_null ? std::string("<null>") : result.value(col).text);
      out.push_back(row);
    }
    return out;
  }

  int headers(const std::string& type = "") {
    return count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL") +
                    (type.empty() ? std::string() : " WHERE TRANS_TYPE = '" + type + "'"));
  }
  int details(const std::string& type = "") {
    return count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                    (type.empty() ? std::string() : " WHERE TRANS_TYPE = '" + type + "'"));
  }
  int log_rows() { return count_of("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = '" + session_.user + "'"); }
  std::string status(const std::string& shipment) { return ship_col(shipment, "SHIPMENT_STATUS"); }

  static std::vector<Ship_Move_Item> items(const std::vector<std::string>& shipments, const std::string& seen = "") {
    std::vector<Ship_Move_Item> out;
    for (const std::string& s : shipments) out.push_back({s, seen, "", ""});
    return out;
  }
  // A step's document over the shipments, receiver "R1" (the shipments'
  // default receiver and branch receiver are "R1" and "B1").
  Ship_Step_Doc doc_of(Ship_Step step, const std::vector<std::string>& shipments, const std::string& receiver = "") {
    Ship_Step_Doc doc;
    doc.step = step;
    doc.date = "2024-03-20";
    doc.receiver = receiver;
    doc.aremarks = "a-remarks";
    doc.lremarks = "l-remarks";
    doc.items = items(shipments);
    return doc;
  }

  std::string log_;
};

}  // namespace vdo::testing_ship
