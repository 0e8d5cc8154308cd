// Shipment item lists on both engines: the net list with its return and
// zero rules, the program items of many shipments (one statement for 500),
// and the items of a delivery run.
#include "distribution/shipments/ship_items.h"

#include <gtest/gtest.h>

#include "core/codec.h"
#include "data/db/faults.h"
#include "distribution/shipments/ship_record.h"
#include "ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;
using testing_ship::Ship_Db_Test;

// The table's rows, each "ITEM:QTY:INV_QTY" in row order.
std::string items_of(const O_Data_Table& t) {
  std::string out;
  // The space goes before each row but the first, so an empty table gives an empty text.
  for (int r = 0; r < t.Rows_Count(); ++r)
    out += (r ? " " : "") + t.Get_Cell_AsText("ITEM_ID", r) + ":" + Num2Text(t.Get_Cell_AsNum("QTY", r)) + ":" +
           Num2Text(t.Get_Cell_AsNum("INV_QTY", r));
  return out;
}

class Ship_Items_Test : public Ship_Db_Test {
 protected:
  // Writes to the process-wide parameters, so it has to run before the call that reads them. An
  // empty text leaves that slot without an item.
  void program_items(const char* one, const char* two, const char* three, const char* four) {
    TC_SA_Params* params = Get_SA_Params();
    params->Set_Param_Text("DS_PROGRAM_ITEM", one);
    params->Set_Param_Text("DS_PROGRAM_ITEM2", two);
    params->Set_Param_Text("DS_PROGRAM_ITEM3", three);
    params->Set_Param_Text("DS_PROGRAM_ITEM4", four);
  }
  // Each row "SHIPMENT|ITEM_ID1|QTY1|...|QTY4".
  static std::string counts_of(const O_Data_Table& t) {
    std::string out;
    for (int r = 0; r < t.Rows_Count(); ++r) {
      out += (r ? " " : "") + t.Get_Cell_AsText("DS_SHIPMENT", r);
      // The four slots are printed even when empty, an empty one as "||0", so a count in the wrong
      // slot shows.
      for (int i = 1; i <= 4; ++i)
        out += "|" + t.Get_Cell_AsText("ITEM_ID" + std::to_string(i), r) + "|" +
               Num2Text(t.Get_Cell_AsNum("QTY" + std::to_string(i), r));
    }
    return out;
  }
  // Writes a header and one detail line joined by type and run number. Each call adds a header, so
  // a run number is used once per type here.
  void run(const std::string& id, const std::string& type, const std::string& shipment) {
    O_Flds head, detail;
    head.Add_Text_Fld("TRANS_TYPE", type);
    head.Add_Text_Fld("DS_SHIPMENT_TRANS", id);
    insert("DS_SHIPMENT_TRANS_TBL", head);
    detail.Add_Text_Fld("TRANS_TYPE", type);
    detail.Add_Text_Fld("DS_SHIPMENT_TRANS", id);
    detail.Add_Text_Fld("DS_SHIPMENT", shipment);
    insert("DS_SHIPMENT_TRANS_DETAIL_TBL", detail);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Items_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ship_Items_Test, TheNetListOfAShipment) {
  for (const char* id : {"A", "B", "D", "K"}) item(id, 1);
  item("C", 1, "1");  // not a stock item
  shipment("S", "P1", "C1", "T1", "2024-03-15");
  document({"CR", "I1", "S", 100});
  // Worked through for A: ST_QTY 2 and the 4 issued on V1 give QTY 6, while INV_QTY is the line's
  // own 3. The list shows this as A:6:3.
  inv_line("CR", "I1", "A", 3, 2);
  inv_line("CR", "I1", "B", 1, 1);
  inv_line("CR", "I1", "C", 1, 1);
  inv_line("CR", "I1", "K", 2, 2);
  document({"RD", "R1", "S", 10});  // same day: B nets to 0
  inv_line("RD", "R1", "B", 1, 1);
  // If this return were netted, A would drop to 5:2. It is left out because its date is not the
  // shipment's.
  document({"RD", "R2", "S", 20, 0, 0, "0", "2024-03-16"});  // the day after
  inv_line("RD", "R2", "A", 1, 1);
  document({"RD", "R3", "S", 30, 0, 0, "0", "2024-03-15", "1"});  // payment-voided
  inv_line("RD", "R3", "A", 1, 1);
  document({"CA", "I2", "S", 40});  // a cash invoice is not in the credit list
  inv_line("CA", "I2", "A", 7, 7);
  stock_line("SL_IS_SLO_O", "V1", "S", "A", 4);
  stock_line("SL_IS_SLO_O", "V1", "S", "D", 2);
  // Were the locked voucher counted, A would be listed with 106.
  stock_line("SL_IS_SLO_O", "V2", "S", "A", 100, 0, "1");  // locked

  O_Data_Table t;
  // Here kLogicFalse asks for the credit list, and the kLogicTrue after it keeps items that are
  // not stock items, so C appears.
  ASSERT_EQ(Get_Shipment_Items(kSession, "S", kLogicFalse, kLogicTrue, t), 0);
  EXPECT_EQ(items_of(t), "A:6:3 C:1:1 D:2:0 K:2:2") << "A invoiced and issued once; B nets to 0";
  EXPECT_EQ(t.Get_Cell_AsText("LNAME", 0), "l-A");
  ASSERT_EQ(Get_Shipment_Net_Items(kSession, "S", kLogicFalse, kLogicFalse, t), 0);
  EXPECT_EQ(items_of(t), "A:6:3 D:2:0 K:2:2") << "stock items only";
  // B is invoiced once and returned once on the same day. The other lists drop it at 0, this one
  // shows it as B:0:0.
  ASSERT_EQ(Get_Shipment_Items_All(kSession, "S", kLogicFalse, kLogicTrue, t), 0);
  EXPECT_EQ(items_of(t), "A:6:3 B:0:0 C:1:1 D:2:0 K:2:2") << "keep zero";
  // The cash list takes I2 in place of I1: A is 7 invoiced plus 4 issued, 11 in all. D comes from
  // the voucher and so stands in both lists, while B, C and K are on credit documents only.
  ASSERT_EQ(Get_Shipment_Items(kSession, "S", kLogicTrue, kLogicTrue, t), 0);
  EXPECT_EQ(items_of(t), "A:11:7 D:2:0") << "the cash list";

  // The returns left out of the lists still count in the money.
  ASSERT_EQ(Update_Shipment_Totals(kSession, "S"), 0);
  // The three returns of 10, 20 and 30 make 60.00, including the late one and the payment-voided
  // one.
  EXPECT_EQ(cents(ship_col("S", "RETURN_TOTAL")), 6000);
}

TEST_P(Ship_Items_Test, ProgramItemsPerShipment) {
  // Quotes, a percent sign, comment dashes and an Arabic letter in code page 1256 show whether the
  // number reaches the statement unchanged.
  const std::string x1 = "X'1\"%--" + Utf8_To_Cp1256("ج");
  for (const char* id : {"PA", "PB"}) item(id, 1);
  document({"CR", "I1", x1});
  // Gift type "8" marks a program line on an invoice, as RATIO 8 does on a voucher. The 2 here and
  // the 1 on the return are added up to 3.
  inv_line("CR", "I1", "PA", 2, 2, "8");
  inv_line("CR", "I1", "PB", 9, 9, "0");  // not a program line
  document({"RD", "R1", x1});
  inv_line("RD", "R1", "PA", 1, 1, "8");  // quantities are not signed
  document({"CR", "I2", x1, 0, 0, 0, "1"});  // voided
  inv_line("CR", "I2", "PA", 50, 50, "8");
  stock_line("SL_IS_SLO_O", "V1", x1, "PB", 5, 8);
  stock_line("SL_IS_SLO_O", "V2", "X2", "PA", 1, 8);
  // X3 has a program line but is never asked for, so it must not turn up in the results.
  document({"CR", "I3", "X3"});
  inv_line("CR", "I3", "PA", 4, 4, "8");

  O_Data_Table t;
  program_items("", "", "", "");
  ASSERT_EQ(Get_Program_Item_Counts(kSession, {x1, "X2"}, t), 0);
  EXPECT_EQ(t.Rows_Count(), 0) << "no program items: only the dummy item is asked for";
  // Even without rows the table has its columns, so a caller may look up QTY4.
  EXPECT_GE(t.Get_Col_Index("QTY4"), 0);

  // PA stands in two slots and must be counted in full in both, not shared between them.
  program_items("PA", "PB", "PA", "");
  ASSERT_EQ(Get_Program_Item_Counts(kSession, {x1, "X2"}, t), 0);
  // For the first shipment PA is 2 + 1 = 3, and PB is the 5 from voucher V1; the invoice line of 9
  // has gift type "0" and is left out.
  EXPECT_EQ(counts_of(t), x1 + "|PA|3|PB|5|PA|3||0 X2|PA|1||0|PA|1||0");
  // The table still holds the rows of the call before, so this also shows that an empty list
  // clears it.
  ASSERT_EQ(Get_Program_Item_Counts(kSession, {}, t), 0);
  EXPECT_EQ(t.Rows_Count(), 0);

  // 500 shipments: one statement.
  TStringList many;
  // These 499 numbers have no documents and yield no rows, so X2, added last, is the only row
  // expected.
  for (int i = 0; i < 499; ++i) many.push_back("N" + std::to_string(i));
  many.push_back("X2");
  // The trace starts after the earlier calls, so it counts this one alone.
  Db_Statement_Trace trace;
  ASSERT_EQ(Get_Program_Item_Counts(kSession, many, t), 0);
  EXPECT_EQ(trace.statements().size(), 1u);
  EXPECT_EQ(counts_of(t), "X2|PA|1||0|PA|1||0");
}

TEST_P(Ship_Items_Test, TheItemsOfADeliveryRun) {
  item("A", 1);
  item("N", 1, "1");
  shipment("S1");
  shipment("S2");
  document({"CR", "I1", "S1"});
  inv_line("CR", "I1", "A", 3, 3);
  inv_line("CR", "I1", "N", 1, 1);  // not a stock item
  stock_line("SL_IS_SLO_O", "V1", "S1", "A", 2);
  document({"CR", "I2", "S2"});
  inv_line("CR", "I2", "A", 5, 5);
  run("RUN'1", "DLV", "S1");
  run("RUN2", "RET_DLV", "S2");
  O_Data_Table t;
  // The invoice's 3 and the voucher's 2 of item A stay separate rows. Their sum is checked because
  // the order of the two is not relied on.
  ASSERT_EQ(Get_Dlv_Trans_Items(kSession, "RUN'1", "", t), 0);
  ASSERT_EQ(t.Rows_Count(), 2);
  EXPECT_EQ(t.Get_Cell_AsText("DS_SHIPMENT", 0), "S1");
  EXPECT_EQ(t.Get_Cell_AsText("DISTR_ID", 0), "D1");
  EXPECT_EQ(t.Get_Cell_AsNum("QTY", 0) + t.Get_Cell_AsNum("QTY", 1), 5);
  // S2 does have an invoice line for A, so the empty result comes from the run's type RET_DLV.
  ASSERT_EQ(Get_Dlv_Trans_Items(kSession, "RUN2", "", t), 0);
  EXPECT_EQ(t.Rows_Count(), 0) << "not a delivery run";
  // The condition keeps the invoice row with 3 and drops the voucher row with 2, so it must have
  // reached the voucher part too.
  ASSERT_EQ(Get_Dlv_Trans_Items(kSession, "RUN'1", "A.QTY > 2", t), 0);
  EXPECT_EQ(t.Rows_Count(), 1) << "the caller's condition on both parts";
}

}  // namespace
}  // namespace vdo
