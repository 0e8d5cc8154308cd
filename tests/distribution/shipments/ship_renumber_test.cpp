// Renumbering shipments, their reference numbers and moving them to another
// place, on both engines: a returned shipment with its documents renumbered
// in every table (found by the test's own search over every column named
// like a shipment), a failure at the eighth table rolling the whole back,
// the refusals as a table, reference numbers of live and void shipments,
// the place list's bounds and statuses, and a place move that writes,
// writes nothing, or fails and keeps the old place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "distribution/shipments/ship_place_move.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_renumber.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Renumber_Test : public Ship_Trans_Test {
 protected:
  // A column of the shipment's row, its number quoted for the raw read.
  std::string ship_val(const std::string& shipment, const char* col) {
    return value_of("SELECT " + std::string(col) + " FROM " + physical("DS_SHIPMENT_TBL") +
                    " WHERE DS_SHIPMENT = " + quoted(shipment));
  }
  static std::string quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }

  // The rows holding `value`, per table and column, over every text column
  // of the company's tables whose name speaks of a shipment, and the print
  // marks' values: the test's own search, independent of the code's list.
  std::map<std::string, int> holders(const std::string& value) {
    std::map<std::string, int> found;
    auto look = [&](const std::string& table, const std::string& column, const std::string& extra) {
      const int n = count_of("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = " + quoted(value) + extra);
      if (n > 0) found[table + "." + column] = n;
    };
    for (const Physical_Table_Schema& t : distr_tables())
      for (const Schema_Column& c : t.columns)
        if (c.type == IS_TEXT && c.name.find("SHIPMENT") != std::string::npos) look(t.name, c.name, "");
    const std::string company = " AND COMP_NO = " + quoted(session_.comp);
    look(physical("S_VALUES_TBL"), "DICT_VAL", company);
    look(physical("S_VALUES_TBL"), "FLD_VAL", company);
    return found;
  }

  void link_row(const char* table, std::vector<std::pair<const char*, std::string>> fields) {
    O_Flds rec;
    for (const auto& [name, value] : fields) rec.Add_Text_Fld(name, value);
    insert(table, rec);
  }

  // A shipment taken along its road to "6" (prepared, weighed, delivered,
  // delivered back), with its cartons, a deduction link to a payment and a
  // bonus deduction, a collection row, a return-invoice link, an expense
  // invoice, a stock voucher, a print mark, a supplement naming it, the
  // distributor registered with it and a sales order.
  void returned_shipment(const std::string& id) {
    ship(id, "0");
    for (Ship_Step step : {Ship_Step::prepare, Ship_Step::weigh, Ship_Step::deliver, Ship_Step::return_delivery}) {
      Ship_Step_Doc doc = doc_of(step, {id}, step == Ship_Step::weigh ? "" : "R1");
      ASSERT_EQ(write_shipment_step(kSession, doc), 0) << Ship_Step_Of(step).name;
    }
    ASSERT_EQ(ship_val(id, "SHIPMENT_STATUS"), "6");
    link_row("DS_SHIPMENT_CARTON_TBL", {{"DS_SHIPMENT", id}, {"COUNTER", "1"}, {"DS_CARTON", "K1"}});
    link_row("DS_SHIPMENT_CARTON_TBL", {{"DS_SHIPMENT", id}, {"COUNTER", "2"}, {"DS_CARTON", "K2"}});
    link_row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", id}, {"DS_PAY_FOR_DISTR", "PAY1"}, {"COUNTER", "1"}});
    link_row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", id}, {"DS_DISTR_DEDUCTION", "BON1"}, {"COUNTER", "2"}});
    link_row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "PAY1"}, {"DS_SHIPMENT", id}});
    link_row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "BON1"}, {"DS_SHIPMENT", id}});
    link_row("DS_SHIPMENT_PAYMENT_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "R1"}, {"COUNTER", "1"}, {"DS_SHIPMENT", id}});
    link_row("DS_SHIPMENT_RET_INV_TBL", {{"DS_SHIPMENT", id}, {"RET_INV_ID", "RI1"}, {"COUNTER", "1"}});
    document({"CR", "INV1", id, 100, 2, 2});
    document({"CA", "EXP1", id, 15, 0, 0});
    stock_line("SL_IS_SLO_O", "V1", id, "I1", 2);
    ASSERT_EQ(Set_Shipment_Printed(kSession, id), 0);
    link_row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id + "-E"}, {"ORG_SHIPMENT", id}, {"SHIPMENT_STATUS", "0"}});
    link_row("DS_DISTR_TBL", {{"DISTR_ID", "D9"}, {"DS_SHIPMENT", id}});
    link_row("SA_SALES_ORDER_HEADER_TBL", {{"DOC_ID", "SO1"}, {"DS_SHIPMENT", id}});
  }

  int renumber(const std::vector<Ship_Renumber_Row>& rows, int* failed = nullptr) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Renumber_Shipments(kSession, rows, failed);
    if (rc != 0) Set_Session_Error_No(kSession, rc);
    const int ended = End_Session_Trans(kSession);
    return rc != 0 ? rc : ended;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Renumber_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Renumber_Test, AReturnedShipmentIsRenumberedInEveryTableThatHoldsItsNumber) {
  const std::string old_no = "OLD'7", new_no = "NEW'7";
  returned_shipment(old_no);
  if (HasFatalFailure()) return;
  const std::map<std::string, int> before = holders(old_no);
  // Every kind of row the road and the links wrote is found by the search.
  for (const char* table : {"DS_SHIPMENT_TBL", "DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "AR_INV_TBL",
                            "ST_TRANS_HEADERS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL", "DS_SHIPMENT_CARTON_TBL",
                            "DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT_PAYMENT_TBL", "DS_SHIPMENT_RET_INV_TBL",
                            "DS_DISTR_TBL", "SA_SALES_ORDER_HEADER_TBL"})
    EXPECT_TRUE(before.count(physical(table) + ".DS_SHIPMENT")) << table;
  EXPECT_EQ(before.at(physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + ".DS_SHIPMENT"), 3);  // weigh, deliver, return
  EXPECT_EQ(before.at(physical("DS_SHIPMENT_TRANS_TBL") + ".DS_SHIPMENT_TRANS"), 1);    // the prepare header
  EXPECT_EQ(before.at(physical("DS_SHIPMENT_TBL") + ".ORG_SHIPMENT"), 1);
  EXPECT_EQ(before.at(physical("S_VALUES_TBL") + ".DICT_VAL"), 1);
  EXPECT_EQ(before.at(physical("S_VALUES_TBL") + ".FLD_VAL"), 1);
  const std::string last_user = ship_val(old_no, "LAST_USER");

  ASSERT_EQ(renumber({{old_no, new_no}}), 0);
  EXPECT_EQ(holders(old_no), (std::map<std::string, int>{}));
  EXPECT_EQ(holders(new_no), before);
  EXPECT_EQ(ship_val(new_no, "SHIPMENT_STATUS"), "6");
  // No audit columns written.
  EXPECT_EQ(ship_val(new_no, "LAST_USER"), last_user);
}

TEST_P(Ship_Renumber_Test, AFailureAtTheEighthTableRenumbersNothing) {
  returned_shipment("F1");
  if (HasFatalFailure()) return;
  const std::map<std::string, int> before = holders("F1");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  int rc = 0;
  {
    Db_Statement_Trace trace;
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 8);
    rc = Renumber_Shipment(kSession, "F1", "F2");
    EXPECT_TRUE(plan.hit());
    // Seven tables were rewritten before the eighth failed.
    ASSERT_EQ(trace.statements().size(), 7u);
    for (const std::string& sql : trace.statements()) EXPECT_NE(sql.find("Update"), std::string::npos) << sql;
    EXPECT_NE(trace.statements().back().find(physical("DS_SHIPMENT_CARTON_TBL")), std::string::npos) << trace.statements().back();
  }
  EXPECT_NE(rc, 0);
  Set_Session_Error_No(kSession, rc);
  EXPECT_EQ(End_Session_Trans(kSession), rc);
  EXPECT_EQ(holders("F1"), before);
  EXPECT_EQ(holders("F2"), (std::map<std::string, int>{}));
}

TEST_P(Ship_Renumber_Test, RefusalsNameTheirNumberAndWriteNothing) {
  //   id     status  void
  ship("S0", "0");
  ship("S1", "1");
  ship("S2", "2");
  ship("S3", "3");
  ship("S6", "6");
  ship("S701", "701");
  ship("S705", "705");
  ship("SV", "1", "1");
  ship("SE", "");
  struct Case {
    const char* shipment;
    int expected;
  };
  for (const Case& c : {Case{"S0", 0}, Case{"S1", 0}, Case{"S6", 0}, Case{"SE", 0}, Case{"S2", 20037},
                        Case{"S3", 20037}, Case{"S701", 20037}, Case{"S705", 20037}, Case{"SV", 20045},
                        Case{"NONE", 20052}})
    EXPECT_EQ(Check_Renumber_Old(kSession, c.shipment), c.expected) << c.shipment;
  EXPECT_EQ(Check_Renumber_New(kSession, "S2"), kErr_Code_Exists);
  EXPECT_EQ(Check_Renumber_New(kSession, "FREE"), 0);

  struct Grid_Case {
    const char* name;
    std::vector<Ship_Renumber_Row> rows;
    int expected;
    int failed_row;
  };
  const std::vector<Grid_Case> grids = {
      {"delivered", {{"S0", "N0"}, {"S2", "N2"}}, 20037, 1},
      {"void", {{"SV", "N0"}}, 20045, 0},
      {"new number exists", {{"S0", "S6"}}, kErr_Code_Exists, 0},
      {"swap", {{"S0", "S1"}, {"S1", "S0"}}, kErr_Code_Exists, 0},
      {"same new number twice", {{"S0", "N9"}, {"S1", ""}, {"S6", "N9"}}, kErr_Duplicated_Data, 2},
      {"same shipment twice", {{"S0", "N7"}, {"S0", "N8"}}, kErr_Duplicated_Data, 1},
  };
  const std::string before = snapshot({"S0", "S1", "S2", "S6", "SV"});
  for (const Grid_Case& g : grids) {
    int failed = -1;
    EXPECT_EQ(renumber(g.rows, &failed), g.expected) << g.name;
    EXPECT_EQ(failed, g.failed_row) << g.name;
  }
  // A shipment another station moved on after the checks: its row is not
  // renumbered and the renumbering fails.
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Renumber_Shipment(kSession, "S3", "N3"), kErr_Rec_Changed);
  EXPECT_EQ(Renumber_Shipment(kSession, "SV", "N3"), kErr_Rec_Changed);
  Set_Session_Error_No(kSession, kErr_Rec_Changed);
  End_Session_Trans(kSession);
  EXPECT_EQ(status("S3"), "3");
  EXPECT_EQ(snapshot({"S0", "S1", "S2", "S6", "SV"}), before);

  // A row without a new number is skipped; the others are renumbered.
  ASSERT_EQ(renumber({{"S0", "N0"}, {"S1", ""}, {"S6", "N6"}}), 0);
  EXPECT_EQ(status("N0"), "0");
  EXPECT_EQ(status("S1"), "1");
  EXPECT_EQ(status("N6"), "6");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT IN ('S0', 'S6')"), 0);
}

TEST_P(Ship_Renumber_Test, ReferenceNumbersAreSavedForLiveShipmentsOnly) {
  ship("R1", "3");
  ship("RV", "1", "1");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(Set_Shipment_Ref_No(kSession, "R1", "REF'1"), 0);
  EXPECT_EQ(Set_Shipment_Ref_No(kSession, "RV", "REF-V"), kDS_Shipment_Void);
  EXPECT_EQ(Set_Shipment_Ref_No(kSession, "NONE", "REF-N"), 20052);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(ship_col("R1", "REF_NO"), "REF'1");
  EXPECT_EQ(ship_col("R1", "LAST_USER"), session_.user);
  EXPECT_EQ(ship_col("RV", "REF_NO"), "<null>");
}

TEST_P(Ship_Renumber_Test, PlaceListTakesLiveShipmentsInPackingStatusesWithinInclusiveBounds) {
  struct Row {
    const char* id;
    const char* status;
    const char* void_flag;
    const char* date;
    const char* zone;
    const char* place;
  };
  //  id     status void  date          zone place
  const Row rows[] = {
      {"P01", "1", "0", "2024-03-01", "Z1", "P1"},  // lowest bounds
      {"P02", "2", "0", "2024-03-31", "Z3", "P3"},  // highest bounds
      {"P03", "6", "0", "2024-03-15", "Z2", "P2"},
      {"P04", "0", "0", "2024-03-15", "Z2", "P2"},  // not prepared
      {"P05", "3", "0", "2024-03-15", "Z2", "P2"},  // delivered
      {"P06", "1", "1", "2024-03-15", "Z2", "P2"},  // void
      {"P07", "1", "0", "2024-04-01", "Z2", "P2"},  // after the dates
      {"P08", "1", "0", "2024-03-15", "Z4", "P2"},  // zone above
      {"P09", "1", "0", "2024-03-15", "Z2", "P0"},  // place below
      {"P10", "704", "0", "2024-03-15", "Z2", "P2"},
  };
  for (const Row& r : rows)
    link_row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", r.id}, {"SHIPMENT_STATUS", r.status}, {"VOID", r.void_flag},
                                 {"DS_SHIPMENT_ZONE", r.zone}, {"DS_SHIPMENT_PLACE", r.place}});
  for (const Row& r : rows) run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET DOC_DATE = '" + r.date +
                                      "' WHERE DS_SHIPMENT = '" + r.id + "'");
  TStringList found;
  ASSERT_EQ(Place_Shipments(kSession, {"2024-03-01", "2024-03-31", "Z1", "Z3", "P1", "P3"}, found), 0);
  EXPECT_EQ(found, (TStringList{"P01", "P02", "P03"}));
  // A hostile bound is bound: it matches nothing and breaks nothing.
  ASSERT_EQ(Place_Shipments(kSession, {"2024-03-01", "2024-03-31", "Z1' OR '1'='1", "Z1' OR '1'='1", "P1", "P3"},
                            found),
            0);
  EXPECT_TRUE(found.empty());
}

TEST_P(Ship_Renumber_Test, PlaceMoveWritesPlaceZoneAndStateOrNothingAndAFailureKeepsTheOldPlace) {
  link_row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", "M1"}, {"SHIPMENT_STATUS", "2"}, {"DS_SHIPMENT_PLACE", "P1"},
                               {"DS_SHIPMENT_ZONE", "Z1"}, {"DS_STATE", "S1"}});
  auto place = [&] {
    return ship_col("M1", "DS_SHIPMENT_PLACE") + "|" + ship_col("M1", "DS_SHIPMENT_ZONE") + "|" +
           ship_col("M1", "DS_STATE");
  };
  // The current place again, or no place: nothing runs.
  {
    Db_Statement_Trace trace;
    EXPECT_EQ(Move_Shipment_Place(kSession, {"M1", "P1", "P1", "Z9", "S9"}), 0);
    EXPECT_EQ(Move_Shipment_Place(kSession, {"M1", "P1", "", "Z9", "S9"}), 0);
    EXPECT_TRUE(trace.statements().empty());
  }
  EXPECT_EQ(place(), "P1|Z1|S1");
  // A failure after the update ran rolls it back.
  {
    Db_Fault_Plan plan(Db_Fault_Point::step, 1);
    EXPECT_NE(Move_Shipment_Place(kSession, {"M1", "P1", "P2", "Z2", "S2"}), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(place(), "P1|Z1|S1");
  EXPECT_EQ(Move_Shipment_Place(kSession, {"M1", "P1", "P2", "Z2", "S2"}), 0);
  EXPECT_EQ(place(), "P2|Z2|S2");
  EXPECT_EQ(ship_col("M1", "LAST_USER"), session_.user);
  // Listed with a place it no longer has (another station moved it).
  EXPECT_EQ(Move_Shipment_Place(kSession, {"M1", "P1", "P3", "Z3", "S3"}), kErr_No_Data);
  EXPECT_EQ(place(), "P2|Z2|S2");
}

}  // namespace
}  // namespace vdo
