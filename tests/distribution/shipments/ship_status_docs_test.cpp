// The lists and document moves of the status and hold screens on both
// engines: the status lists with a bound branch receiver (quotes, Arabic,
// the empty text against null), the held list, and a step document saved,
// saved again with rows taken out and added, deleted, and refused whole.
#include "distribution/shipments/ship_status_docs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "ship_trans_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Trans_Test;

class Ship_Status_Docs_Test : public Ship_Trans_Test {
 protected:
  // SHIPMENT_STATUS|BR_RECEIVER|BR_DLV_AREMARKS of the shipment.
  std::string state(const std::string& id) {
    return ship_col(id, "SHIPMENT_STATUS") + "|" + ship_col(id, "BR_RECEIVER") + "|" + ship_col(id, "BR_DLV_AREMARKS");
  }
  static Ship_Move_Request hand_over(const std::string& receiver, const std::string& remarks) {
    Ship_Move_Request request;
    request.step = Ship_Step::branch_deliver;
    request.receiver = receiver;
    request.aremarks = remarks;
    return request;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Status_Docs_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Status_Docs_Test, ListsBindTheirValues) {
  const std::string hostile = "O'B \"x\"; --" + Utf8_To_Cp1256("مستلم");
  ship("L1", "701");
  ship("L2", "704", "0", "0", "R1", hostile);
  ship("L3", "702", "0", "0", "R1", hostile);
  ship("L4", "702", "0", "0", "R1", "");
  ship("L5", "702", "0", "0", "R1", "");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET BR_RECEIVER = NULL WHERE DS_SHIPMENT = 'L5'");
  ship("L6", "702", "1", "1", "R1", "B1");
  ship("L7", "2", "0", "1");
  ship("L8", "2", "1", "1");
  ship("L9", "2", "", "1");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET VOID = NULL WHERE DS_SHIPMENT = 'L9'");
  TStringList codes;
  ASSERT_EQ(Shipments_In_Status(kSession, {"701", "704"}, nullptr, codes), 0);
  EXPECT_EQ(codes, (TStringList{"L1", "L2"}));
  ASSERT_EQ(Shipments_In_Status(kSession, {"702", "704"}, &hostile, codes), 0);
  EXPECT_EQ(codes, (TStringList{"L2", "L3"}));
  // The empty receiver: the empty text only, never null.
  const std::string empty;
  ASSERT_EQ(Shipments_In_Status(kSession, {"702"}, &empty, codes), 0);
  EXPECT_EQ(codes, TStringList{"L4"});
  // Void and held shipments are listed: the screens check them.
  ASSERT_EQ(Shipments_In_Status(kSession, {"702"}, nullptr, codes), 0);
  EXPECT_EQ(codes, (TStringList{"L3", "L4", "L5", "L6"}));
  ASSERT_EQ(Held_Shipments(kSession, codes), 0);
  EXPECT_EQ(codes, (TStringList{"L7", "L9"}));
}

// A hand-over document: saved new, saved again with a row taken out (its
// undo) and one added under another receiver and remarks, then deleted.
TEST_P(Ship_Status_Docs_Test, SaveResaveAndDeleteGoThroughTheMachine) {
  for (const char* id : {"H1", "H2", "H3"}) ship(id, "701", "0", "0", "R1", "");
  ASSERT_EQ(Move_Step_Document(kSession, hand_over("B9", "first"), true, {}, "", items({"H1", "H2"}, "701")), 0);
  EXPECT_EQ(state("H1"), "702|B9|first");
  EXPECT_EQ(state("H2"), "702|B9|first");

  Ship_Refusal refused;
  ASSERT_EQ(Move_Step_Document(kSession, hand_over("B8", "second"), true, {"H1", "H2"}, "B9",
                               {{"H2", "702", "", ""}, {"H3", "701", "", ""}}, &refused),
            0);
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(state("H1"), "701||");
  EXPECT_EQ(state("H2"), "702|B8|second");
  EXPECT_EQ(state("H3"), "702|B8|second");
  EXPECT_EQ(Get_Session_Error_No(kSession), 0);

  ASSERT_EQ(Move_Step_Document(kSession, hand_over("B8", "second"), false, {"H2", "H3"}, "B8", {}), 0);
  EXPECT_EQ(state("H2"), "701||");
  EXPECT_EQ(state("H3"), "701||");
}

// A refusal in either half leaves every shipment as it was, the undo
// before it included.
TEST_P(Ship_Status_Docs_Test, ARefusalWritesNothing) {
  ship("F1", "702", "0", "0", "R1", "B9");
  ship("F2", "702", "0", "0", "R1", "B9");
  ship("F3", "703", "0", "0", "R1", "B9");
  const std::string before = snapshot({"F1", "F2", "F3"});
  struct Case {
    const char* what;
    TStringList stored;
    std::vector<Ship_Move_Item> listed;
    int number;
    const char* shipment;
  } cases[] = {
      // The added shipment moved on since it was listed.
      {"added", {"F1"}, {{"F1", "702", "", ""}, {"F3", "701", "", ""}}, kErr_Rec_Changed, "F3"},
      // A stored shipment moved on: its undo is refused.
      {"stored", {"F1", "F3"}, {{"F1", "702", "", ""}}, kErr_Rec_Changed, "F3"},
  };
  for (const Case& c : cases) {
    Ship_Refusal refused;
    EXPECT_EQ(Move_Step_Document(kSession, hand_over("B9", "x"), true, c.stored, "B9", c.listed, &refused), c.number)
        << c.what;
    EXPECT_EQ(refused.shipment, c.shipment) << c.what;
    EXPECT_EQ(snapshot({"F1", "F2", "F3"}), before) << c.what;
    EXPECT_EQ(Get_Session_Error_No(kSession), 0) << c.what;
  }
  // Another receiver's shipment refuses the delete's undo.
  Ship_Refusal refused;
  EXPECT_EQ(Move_Step_Document(kSession, hand_over("B9", ""), false, {"F1", "F2"}, "B7", {}, &refused),
            kDS_Other_Ship_Receiver);
  EXPECT_EQ(snapshot({"F1", "F2", "F3"}), before);
}

}  // namespace
}  // namespace vdo
