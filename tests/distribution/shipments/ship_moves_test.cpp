// The status machine through its one library call, on both engines: every
// step against every status code with void, held and receiver variants,
// every undo, an undo after the shipment moved on, a long list with one bad
// shipment in the middle, a failure at each statement of a save, and the
// paid switch. Refusals are compared with raw SQL reads of everything a
// step could have written.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/shipments/shipment_moves.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Moves_Test : public Ship_Trans_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Moves_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

const std::vector<std::string> kStatuses = {"0", "1", "2", "3", "4", "6", "9", "701", "702", "703", "704", "705"};

// What each step must do, written from the road of a shipment (not from the
// machine's table): the statuses it takes ("*" and `but`: any but those),
// the status it gives ("=" unchanged), whose receiver it compares (0 none,
// 1 RECEIVER, 2 BR_RECEIVER), and the flag it needs or sets.
struct Oracle {
  Ship_Step step;
  const char* type;
  std::vector<std::string> takes;
  std::vector<std::string> but;
  std::string gives;
  int receiver;
  const char* needs;  // "HELD" or "VOID" set: the step takes only those (void or held otherwise allowed)
};

const std::vector<Oracle>& oracle() {
  static const std::vector<Oracle> rows = {
      {Ship_Step::prepare, "PREPARE_STATUS_30", {"0"}, {}, "1", 0, ""},
      {Ship_Step::weigh, "DS_SHIP_WEIGHT", {"0", "1", "2", "6"}, {}, "2", 0, ""},
      {Ship_Step::add_packing, "ADD_PACK", {"1", "2", "6"}, {}, "2", 0, ""},
      {Ship_Step::deliver, "DLV", {"2", "6"}, {}, "3", 0, ""},
      {Ship_Step::return_delivery, "RET_DLV", {"3"}, {}, "6", 1, ""},
      {Ship_Step::collect, "DS_SHIPMENT_PAYMENT", {"3"}, {}, "4", 1, ""},
      {Ship_Step::cancel, "DS_SHIPMENT_CANCEL", {"*"}, {"4", "9"}, "9", 0, ""},
      {Ship_Step::branch_receive, "DS_SHIPMENT_BR_RCV", {"3"}, {}, "701", 0, ""},
      {Ship_Step::branch_deliver, "DS_SHIPMENT_BR_DLV", {"701", "704"}, {}, "702", 0, ""},
      {Ship_Step::branch_return, "DS_SHIPMENT_BR_RET", {"702"}, {}, "704", 2, ""},
      {Ship_Step::branch_pay, "DS_SHIPMENT_BR_PAY", {"702", "704"}, {}, "703", 0, ""},
      {Ship_Step::branch_out, "DS_SHIPMENT_BR_OUT", {"704"}, {}, "705", 0, ""},
      {Ship_Step::branch_back, "DS_SHIPMENT_BR_BACK", {"705"}, {}, "6", 2, ""},
      {Ship_Step::hold, "DS_SHIP_HELD", {"*"}, {"3"}, "=", 0, ""},
      {Ship_Step::release, "DS_SHIP_UNHELD", {"*"}, {}, "=", 0, "HELD"},
      {Ship_Step::void_shipment, "DS_SHIP_VOID", {"0", "1", "2", "6"}, {}, "9", 0, ""},
      {Ship_Step::restore, "DS_SHIP_VOID", {"*"}, {}, "=", 0, "VOID"},
  };
  return rows;
}

bool takes(const Oracle& o, const std::string& status) {
  if (o.takes.size() == 1 && o.takes[0] == "*")
    return std::find(o.but.begin(), o.but.end(), status) == o.but.end();
  return std::find(o.takes.begin(), o.takes.end(), status) != o.takes.end();
}

int status_message(const std::string& status) {
  if (status == "1") return 20039;
  if (status == "2") return 20038;
  if (status == "3") return 20037;
  if (status == "4") return 20036;
  return kErr_Rec_Changed;
}

enum class Variant { plain, void_set, held_set, other_receiver };

// The expected answer of the step on a shipment in that status and variant.
int expected(const Oracle& o, const std::string& status, Variant v) {
  const bool needs_held = std::string(o.needs) == "HELD", needs_void = std::string(o.needs) == "VOID";
  if (needs_held) return v == Variant::held_set ? 0 : kErr_Invalid_Data;
  if (needs_void) return v == Variant::void_set ? 0 : kErr_Invalid_Data;
  if (v == Variant::void_set) return 20045;
  if (v == Variant::held_set) return kErr_Code_Marked_Held;
  if (v == Variant::other_receiver && o.receiver != 0) return 20040;
  return takes(o, status) ? 0 : status_message(status);
}

TEST_P(Ship_Moves_Test, EveryStepAgainstEveryStatusMovesOrRefusesWritingNothing) {
  int n = 0;
  for (const Oracle& o : oracle()) {
    for (const std::string& status : kStatuses) {
      for (const Variant v : {Variant::plain, Variant::void_set, Variant::held_set, Variant::other_receiver}) {
        if (v == Variant::other_receiver && o.receiver == 0) continue;
        const std::string id = "S" + std::to_string(++n);
        const std::string receiver = v == Variant::other_receiver && o.receiver == 1 ? "RX" : "R1";
        const std::string br_receiver = v == Variant::other_receiver && o.receiver == 2 ? "BX" : "B1";
        ship(id, status, v == Variant::void_set ? "1" : "0", v == Variant::held_set ? "1" : "0", receiver, br_receiver);
        const std::string what = std::string(Ship_Step_Of(o.step).name) + " on " + id + " in \"" + status +
                                 "\" variant " + std::to_string(static_cast<int>(v));
        const std::string before = snapshot({id});
        const int headers_before = headers(o.type), log_before = log_rows();
        Ship_Step_Doc doc = doc_of(o.step, {id}, o.receiver == 2 ? "B1" : o.step == Ship_Step::branch_deliver ? "B9"
                                                 : o.step == Ship_Step::deliver                                ? "R9"
                                                                                                               : "R1");
        doc.items[0].packing = "3";
        doc.items[0].weight = "7.5";
        Ship_Refusal refusal;
        const int rc = write_shipment_step(kSession, doc, &refusal);
        const int want = expected(o, status, v);
        ASSERT_EQ(rc, want) << what;
        EXPECT_EQ(Get_Session_Error_No(kSession), 0) << what;  // the step's own transaction ended
        if (want != 0) {
          EXPECT_EQ(refusal.status, want) << what;
          EXPECT_EQ(refusal.shipment, id) << what;
          EXPECT_EQ(refusal.shipment_status, status) << what;
          EXPECT_EQ(snapshot({id}), before) << what;
          continue;
        }
        EXPECT_EQ(this->status(id), o.gives == "=" ? status : o.gives) << what;
        EXPECT_EQ(headers(o.type), headers_before + 1) << what;
        if (o.step == Ship_Step::prepare) {
          EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL") +
                             " WHERE TRANS_TYPE = 'PREPARE_STATUS_30' AND DS_SHIPMENT_TRANS = '" + id +
                             "' AND RECEIVER = 'R1'"),
                    1)
              << what;
          continue;
        }
        EXPECT_EQ(log_rows(), log_before + 1) << what;
        EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " D JOIN " +
                           physical("DS_SHIPMENT_TRANS_TBL") +
                           " H ON H.TRANS_TYPE = D.TRANS_TYPE AND H.DS_SHIPMENT_TRANS = D.DS_SHIPMENT_TRANS"
                           " WHERE D.DS_SHIPMENT = '" +
                           id + "' AND D.TRANS_TYPE = '" + o.type + "' AND D.COUNTER = '0001' AND H.DS_SHIPMENT_TRANS = '" +
                           doc.doc_no + "'"),
                  1)
            << what;
        // The columns the step writes besides the status.
        switch (o.step) {
          case Ship_Step::deliver:
            EXPECT_EQ(ship_col(id, "RECEIVER"), "R9") << what;
            EXPECT_EQ(ship_col(id, "DLV_DATE").substr(0, 10), "2024-03-20") << what;
            EXPECT_EQ(ship_col(id, "DLV_AREMARKS"), "a-remarks") << what;
            break;
          case Ship_Step::collect:
            EXPECT_EQ(cents(ship_col(id, "PAID_AMOUNT")), 15025) << what;
            break;
          case Ship_Step::weigh:
          case Ship_Step::add_packing:
            EXPECT_EQ(cents(ship_col(id, "NO_OF_PACKING")), 300) << what;
            EXPECT_EQ(cents(ship_col(id, "GUID_WEIGHT")), 750) << what;
            break;
          case Ship_Step::branch_deliver:
            EXPECT_EQ(ship_col(id, "BR_RECEIVER"), "B9") << what;
            EXPECT_EQ(ship_col(id, "BR_DLV_AREMARKS"), "a-remarks") << what;
            break;
          case Ship_Step::hold: EXPECT_EQ(ship_col(id, "HELD"), "1") << what; break;
          case Ship_Step::release: EXPECT_EQ(ship_col(id, "HELD"), "0") << what; break;
          case Ship_Step::void_shipment: EXPECT_EQ(ship_col(id, "VOID"), "1") << what; break;
          case Ship_Step::restore: EXPECT_EQ(ship_col(id, "VOID"), "0") << what; break;
          default: break;
        }
      }
    }
  }
}

// Each step with an undo: applied, then its document deleted.
TEST_P(Ship_Moves_Test, DeletingADocumentUndoesItsStepToTheFixedStatus) {
  struct Undo {
    Ship_Step step;
    const char* from;
    const char* back;  // status, or "HELD=0" / "HELD=1"
    const char* receiver;
  };
  const Undo cases[] = {
      {Ship_Step::add_packing, "6", "1", ""},      {Ship_Step::deliver, "6", "2", "R1"},
      {Ship_Step::return_delivery, "3", "3", "R1"}, {Ship_Step::collect, "3", "3", "R1"},
      {Ship_Step::cancel, "6", "1", ""},            {Ship_Step::branch_receive, "3", "3", ""},
      {Ship_Step::branch_deliver, "704", "701", "B1"}, {Ship_Step::branch_return, "702", "702", "B1"},
      {Ship_Step::branch_pay, "704", "702", ""},    {Ship_Step::branch_out, "704", "704", ""},
      {Ship_Step::branch_back, "705", "705", "B1"}, {Ship_Step::hold, "4", "HELD=0", ""},
      {Ship_Step::release, "4", "HELD=1", ""},
  };
  int n = 0;
  for (const Undo& c : cases) {
    const std::string id = "U" + std::to_string(++n);
    ship(id, c.from, "0", c.step == Ship_Step::release ? "1" : "0");
    const std::string what = Ship_Step_Of(c.step).name;
    Ship_Step_Doc doc = doc_of(c.step, {id}, c.receiver);
    ASSERT_EQ(write_shipment_step(kSession, doc), 0) << what;
    const int log_before = log_rows();
    ASSERT_EQ(delete_shipment_step(kSession, c.step, doc.doc_no), 0) << what;
    const std::string back = c.back;
    if (back.rfind("HELD=", 0) == 0)
      EXPECT_EQ(ship_col(id, "HELD"), back.substr(5)) << what;
    else
      EXPECT_EQ(status(id), back) << what;
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " WHERE DS_SHIPMENT = '" +
                       id + "'"),
              0)
        << what;
    EXPECT_EQ(headers(Ship_Step_Of(c.step).trans_type), 0) << what;
    EXPECT_EQ(log_rows(), log_before + 1) << what;
    if (c.step == Ship_Step::deliver) {
      EXPECT_EQ(ship_col(id, "DLV_DATE"), "<null>");
      EXPECT_EQ(ship_col(id, "RECEIVER"), "");
    }
    if (c.step == Ship_Step::collect) {
      EXPECT_EQ(cents(ship_col(id, "PAID_AMOUNT")), 0);
    }
  }
  EXPECT_EQ(delete_shipment_step(kSession, Ship_Step::deliver, "NO-SUCH"), kErr_No_Data);
  EXPECT_EQ(delete_shipment_step(kSession, Ship_Step::weigh, "1"), kErr_Rollback);
}

TEST_P(Ship_Moves_Test, AnUndoAfterTheShipmentMovedOnIsRefusedAndWritesNothing) {
  ship("M1", "2");
  ship("M2", "2");
  Ship_Step_Doc delivery = doc_of(Ship_Step::deliver, {"M1", "M2"}, "R1");
  ASSERT_EQ(write_shipment_step(kSession, delivery), 0);
  Ship_Step_Doc collection = doc_of(Ship_Step::collect, {"M2"}, "R1");
  ASSERT_EQ(write_shipment_step(kSession, collection), 0);
  ASSERT_EQ(status("M2"), "4");

  // The delivery cannot be taken back while M2 is paid; the collection of
  // another receiver's document neither.
  const std::string before = snapshot({"M1", "M2"});
  Ship_Refusal refusal;
  EXPECT_EQ(delete_shipment_step(kSession, Ship_Step::deliver, delivery.doc_no, &refusal), 20036);
  EXPECT_EQ(refusal.shipment, "M2");
  EXPECT_EQ(refusal.shipment_status, "4");
  EXPECT_EQ(snapshot({"M1", "M2"}), before);
  // A delivery re-saved without M2 must not set the paid M2 back to "2".
  Ship_Step_Doc resave = delivery;
  resave.items = items({"M1"});
  EXPECT_EQ(write_shipment_step(kSession, resave, &refusal), 20036);
  EXPECT_EQ(snapshot({"M1", "M2"}), before);
  // Collected twice: refused.
  Ship_Step_Doc again = doc_of(Ship_Step::collect, {"M2"}, "R1");
  EXPECT_EQ(write_shipment_step(kSession, again), 20036);
  EXPECT_EQ(snapshot({"M1", "M2"}), before);

  // Undone in order, the road goes back.
  ASSERT_EQ(delete_shipment_step(kSession, Ship_Step::collect, collection.doc_no), 0);
  EXPECT_EQ(status("M2"), "3");
  ASSERT_EQ(delete_shipment_step(kSession, Ship_Step::deliver, delivery.doc_no), 0);
  EXPECT_EQ(status("M1"), "2");
  EXPECT_EQ(status("M2"), "2");
}

TEST_P(Ship_Moves_Test, ResavingADocumentMovesOnlyTheRowsAddedAndUndoesTheRowsRemoved) {
  for (const char* id : {"A", "B", "C"}) ship(id, "2");
  Ship_Step_Doc doc = doc_of(Ship_Step::deliver, {"A", "B"}, "R7");
  ASSERT_EQ(write_shipment_step(kSession, doc), 0);
  const std::string number = doc.doc_no;
  ASSERT_FALSE(number.empty());

  doc.items = items({"B", "C"});
  doc.date = "2024-03-21";
  ASSERT_EQ(write_shipment_step(kSession, doc), 0);
  EXPECT_EQ(doc.doc_no, number);
  EXPECT_EQ(status("A"), "2");
  EXPECT_EQ(ship_col("A", "RECEIVER"), "");
  EXPECT_EQ(status("B"), "3");
  // B counted as moved by the first save: its delivery date stays.
  EXPECT_EQ(ship_col("B", "DLV_DATE").substr(0, 10), "2024-03-20");
  EXPECT_EQ(status("C"), "3");
  EXPECT_EQ(ship_col("C", "DLV_DATE").substr(0, 10), "2024-03-21");
  EXPECT_EQ(headers("DLV"), 1);
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") + " WHERE DS_SHIPMENT_TRANS = '" +
                 number + "' ORDER BY DS_SHIPMENT"),
            (std::vector<std::string>{"B", "C"}));
  // Another receiver on a re-save that keeps B is refused: B would stay
  // under the old one.
  doc.receiver = "R8";
  Ship_Refusal refusal;
  EXPECT_EQ(write_shipment_step(kSession, doc, &refusal), 20040);
  EXPECT_EQ(refusal.shipment, "B");
  EXPECT_EQ(ship_col("C", "RECEIVER"), "R7");
  doc.receiver = "R7";
  // A shipment listed twice refuses the save.
  doc.items = items({"B", "B"});
  EXPECT_EQ(write_shipment_step(kSession, doc), kErr_Duplicated_Data);
  Ship_Step_Doc empty = doc_of(Ship_Step::deliver, {});
  EXPECT_EQ(write_shipment_step(kSession, empty), kErr_Grid_Empty);
}

TEST_P(Ship_Moves_Test, ALongListWithOneBadShipmentInTheMiddleWritesNothing) {
  std::vector<std::string> ids;
  for (int i = 0; i < 1000; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "L%04d", i);
    ids.push_back(id);
  }
  // One statement of rows rather than a thousand inserts.
  std::string values;
  for (const std::string& id : ids)
    values += (values.empty() ? "" : ",") + std::string("('") + id + "','2','" + (id == "L0500" ? "1" : "0") +
              "','0')";
  run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (DS_SHIPMENT, SHIPMENT_STATUS, VOID, HELD) VALUES " + values);
  const std::string before = snapshot(ids);
  Ship_Step_Doc doc = doc_of(Ship_Step::deliver, ids, "R1");
  Ship_Refusal refusal;
  EXPECT_EQ(write_shipment_step(kSession, doc, &refusal), 20045);
  EXPECT_EQ(refusal.shipment, "L0500");
  EXPECT_NE(Ship_Refusal_Text(refusal).find("L0500"), std::string::npos) << Ship_Refusal_Text(refusal);
  EXPECT_EQ(snapshot(ids), before);

  // Without the bad one all 999 move in one document.
  ids.erase(ids.begin() + 500);
  Ship_Step_Doc good = doc_of(Ship_Step::deliver, ids, "R1");
  ASSERT_EQ(write_shipment_step(kSession, good), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TBL") + " WHERE SHIPMENT_STATUS = '3'"), 999);
  EXPECT_EQ(details("DLV"), 999);
  EXPECT_EQ(value_of("SELECT MAX(COUNTER) FROM " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL")), "0999");
}

// The statuses the caller read travel with the list: a shipment read in
// another status than it has now refuses the document by -1176 naming it,
// whether the list was read in one status, in several or only in part,
// and nothing is written; read right, the whole list is delivered.
TEST_P(Ship_Moves_Test, AShipmentReadInAnotherStatusRefusesTheDocument) {
  struct Seen_Case {
    const char* name;
    std::vector<std::string> seen;  // per shipment of S0..S(n-1), "" when not read
    int stale;                      // the shipment whose stored status differs from its read one; -1 none
  };
  auto seen_all = [](std::size_t n, const char* status) { return std::vector<std::string>(n, status); };
  std::vector<std::string> mixed(21, "2");
  for (std::size_t i = 0; i < mixed.size(); i += 3) mixed[i] = "6";
  std::vector<std::string> partial(21, "");
  for (std::size_t i = 0; i < partial.size(); i += 2) partial[i] = i % 3 == 0 ? "6" : "2";
  std::vector<std::string> mixed_stale = mixed;
  mixed_stale[13] = "6";
  const Seen_Case cases[] = {
      {"one status", seen_all(21, "2"), -1},
      {"one status, one stale", seen_all(21, "2"), 9},
      {"statuses apart", mixed, -1},
      {"statuses apart, one stale", mixed_stale, 13},
      {"some not read", partial, -1},
  };
  int round = 0;
  for (const Seen_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored statuses: as read ("6" or "2" where not read); the stale
    // shipment has the other one.
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < c.seen.size(); ++i) {
      ids.push_back("Q" + std::to_string(round) + "_" + std::to_string(i));
      std::string stored = !c.seen[i].empty() ? c.seen[i] : i % 3 == 0 ? "6" : "2";
      if (static_cast<int>(i) == c.stale) stored = stored == "2" ? "6" : "2";
      ship(ids.back(), stored);
    }
    ++round;
    const std::string before = snapshot(ids);
    Ship_Step_Doc doc = doc_of(Ship_Step::deliver, ids, "R1");
    for (std::size_t i = 0; i < ids.size(); ++i) doc.items[i].seen = c.seen[i];
    Ship_Refusal refusal;
    const int rc = write_shipment_step(kSession, doc, &refusal);
    if (c.stale < 0) {
      ASSERT_EQ(rc, 0) << Ship_Refusal_Text(refusal);
      for (const std::string& id : ids) EXPECT_EQ(status(id), "3") << id;
      continue;
    }
    EXPECT_EQ(rc, kErr_Rec_Changed);
    EXPECT_EQ(refusal.status, kErr_Rec_Changed);
    EXPECT_EQ(refusal.shipment, ids[static_cast<std::size_t>(c.stale)]);
    EXPECT_EQ(snapshot(ids), before);
  }
}

// A failure at any statement of a save (the shipments' read and update,
// the numbering, the header, each row, the log row) or at its commit
// leaves nothing of it; a statement whose failure the framework goes past
// (a lock or catalogue read on one engine) leaves the whole save.
TEST_P(Ship_Moves_Test, AFailureAtAnyStatementOfASaveLeavesNothing) {
  ship("F1", "2");
  ship("F2", "6");
  int failed = 0;
  for (const Db_Fault_Point point : {Db_Fault_Point::prepare, Db_Fault_Point::step, Db_Fault_Point::commit}) {
    for (int nth = 1;; ++nth) {
      ASSERT_LT(nth, 80);
      const std::string where = "point " + std::to_string(static_cast<int>(point)) + " call " + std::to_string(nth);
      const std::string before = snapshot({"F1", "F2"});
      auto plan = std::make_unique<Db_Fault_Plan>(point, nth);
      Ship_Step_Doc doc = doc_of(Ship_Step::deliver, {"F1", "F2"}, "R1");
      const int rc = write_shipment_step(kSession, doc);
      const bool hit = plan->hit();
      plan.reset();
      EXPECT_EQ(Get_Session_Error_No(kSession), 0) << where;
      Set_Session_Error_No(kSession, 0);
      if (rc != 0) {
        EXPECT_TRUE(hit) << where;
        ++failed;
        EXPECT_EQ(snapshot({"F1", "F2"}), before) << where;
        continue;
      }
      // The whole save: both delivered under one document of two rows.
      EXPECT_EQ(status("F1"), "3") << where;
      EXPECT_EQ(status("F2"), "3") << where;
      EXPECT_EQ(details("DLV"), 2) << where;
      ASSERT_EQ(delete_shipment_step(kSession, Ship_Step::deliver, doc.doc_no), 0) << where;
      if (!hit) break;  // past the last statement
    }
  }
  EXPECT_GE(failed, 8);  // read, update, numbering, header, two rows, log, commit at least
}

TEST_P(Ship_Moves_Test, PayingNeedsADeliveredShipmentAndUnpayingAPaidOne) {
  ship("P1", "3");
  ship("P2", "2");
  EXPECT_EQ(Set_Shipment_Paid(kSession, "P1", "1"), 0);
  EXPECT_EQ(status("P1"), "4");
  EXPECT_EQ(cents(ship_col("P1", "PAID_AMOUNT")), 15025);
  EXPECT_EQ(Set_Shipment_Paid(kSession, "P1", "1"), 20036);
  EXPECT_EQ(Set_Shipment_Paid(kSession, "P2", "1"), 20038);
  EXPECT_EQ(status("P2"), "2");
  EXPECT_EQ(Set_Shipment_Paid(kSession, "P1", "0"), 0);
  EXPECT_EQ(status("P1"), "3");
  EXPECT_EQ(cents(ship_col("P1", "PAID_AMOUNT")), 0);
  EXPECT_EQ(Set_Shipment_Paid(kSession, "P1", "0"), 20037);
  EXPECT_EQ(Set_Shipment_Paid(kSession, "NOPE", "1"), kErr_No_Data);
  Set_Session_Error_No(kSession, 0);

  for (const auto& [status, message] : {std::pair{1, 20039}, {2, 20038}, {3, 20037}, {4, 20036}, {0, 0}, {6, 0}, {701, 0}})
    EXPECT_EQ(Shipment_Status_Message(status), message) << status;
}

}  // namespace
}  // namespace vdo
