// The item master writes on both engines: prices with fractions and item
// codes holding quotes or Arabic bound as they stand; an unknown item
// named and the run rolled back; a number cell that holds no number; the
// can-deliver flag over more items than one statement binds; alternative
// groups rewritten (a removed member gone, a member taken from another
// group); a store maximum saved twice as one row.
#include "distribution/documents/item_master_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/status.h"
#include "core/text.h"
#include "data/transactions.h"
#include "distribution/shipments/ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

// The literal is UTF-8 source text turned into code page 1256 bytes, so the item is inserted,
// bound and looked up in that encoding throughout.
const std::string kArabic_Item = Utf8_To_Cp1256("صنف");

// Every test starts from the same 1203 items, C1 to C1200 and three codes that are awkward in SQL,
// each with PRICE 1 and CAN_DLV '0'. The expected counts and untouched prices below depend on
// these starting values.
class Item_Master_Writes_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Ship_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function. Without this
    // check the inserts would go on without a working database.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    for (int i = 1; i <= 1200; ++i) add_item("C" + std::to_string(i));
    for (const std::string& id : {std::string("O'Q"), std::string("50%"), kArabic_Item}) add_item(id);
    ASSERT_EQ(End_Session_Trans(kSession), 0);
  }
  void add_item(const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("CAN_DLV", "0");
    rec.Add_Num_Fld("PRICE", 1);
    insert("ST_ITEM_TBL", rec);
  }
  // The run in a session transaction, rolled back on a failure.
  template <class F>
  int in_trans(F write) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = write();
    // An error the session already holds is kept, so rc fills in only when none was recorded. It
    // must be set before End_Session_Trans, which rolls back on it.
    if (rc != 0 && Get_Session_Error_No(kSession) == 0) Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    // The error is cleared so that the next run in the same test does not inherit it.
    Set_Session_Error_No(kSession, 0);
    return rc;
  }
  std::string prices(const std::string& item) {
    // This query is built as text, so the quote in O'Q has to be doubled by hand; a new item code
    // with a quote would need the same.
    Db_Result r = select("SELECT PRICE, WEIGHT, VOLUM FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = '" +
                         (item == "O'Q" ? "O''Q" : item) + "'");
    std::string out;
    for (int c = 0; c < 3; ++c) {
      Decimal d;
      // Numbers pass through Decimal so the result does not depend on how an engine writes them;
      // text that does not parse is shown as it came.
      out += (c > 0 ? "|" : "") + (Text2Dec(r.value(c).text, d) == 0 ? Dec2Text(d) : r.value(c).text);
    }
    return out;
  }
  static Decimal dec(const char* text) {
    Decimal d;
    // ASSERT_EQ needs a void function, so a bad literal is reported here and the test carries on.
    EXPECT_EQ(Text2Dec(text, d), 0);
    return d;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Master_Writes_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Item_Master_Writes_Test, Prices_Written_Or_Refused_Whole) {
  const std::vector<Item_Price_Row> rows = {{"O'Q", dec("12.75"), dec("1.5"), dec("0.25")},
                                            {kArabic_Item, dec("3.125"), dec("4"), dec("5")},
                                            {"50%", dec("7"), dec("0"), dec("1")}};
  std::string failed;
  EXPECT_EQ(in_trans([&] { return Write_Item_Prices(kSession, rows, failed); }), 0);
  // The second and third numbers of a row are read back from WEIGHT and VOLUM.
  EXPECT_EQ(prices("O'Q"), "12.75|1.5|0.25");
  EXPECT_EQ(prices(kArabic_Item), "3.125|4|5");
  EXPECT_EQ(prices("50%"), "7|0|1");
  EXPECT_EQ(prices("C1"), "1|0|0");

  // "5%" is no item: the first row's update is rolled back with the run.
  const std::vector<Item_Price_Row> unknown = {{"C1", dec("9"), dec("9"), dec("9")},
                                               {"5%", dec("1"), dec("1"), dec("1")}};
  // As a LIKE pattern "5%" would match the existing "50%", so this also shows that codes are
  // compared literally.
  EXPECT_EQ(in_trans([&] { return Write_Item_Prices(kSession, unknown, failed); }), kErr_Code_Not_In_Master);
  EXPECT_EQ(failed, "5%");
  EXPECT_EQ(prices("C1"), "1|0|0");
}

TEST_P(Item_Master_Writes_Test, Loaded_Table_Read_With_Fractions) {
  O_Data_Table table;
  table.Add_text_Column("ITEM_ID_COL");
  for (const char* id : {"PRICE", "BV", "BP"}) table.Add_num_Column(id);
  auto add = [&](const char* item, const char* price, const char* bv, const char* bp) {
    // The result of Add_Empty_Row less one is the index of the row just added.
    const int r = table.Add_Empty_Row() - 1;
    table.Set_Value_astext(r, 0, item);
    table.Set_Value_astext(r, 1, price);
    table.Set_Value_astext(r, 2, bv);
    table.Set_Value_astext(r, 3, bp);
  };
  add("ITEM_ID_COL", "PRICE", "BV", "BP");
  add("C1", "12.75", "", "0.5");
  add("", "1", "1", "1");
  Drop_Item_Sheet_Heading(table);
  std::vector<Item_Price_Row> rows;
  std::string failed;
  ASSERT_EQ(Read_Item_Price_Rows(table, rows, failed), 0);
  // Of three rows added, the heading is dropped and the row without an item code is skipped, which
  // leaves C1.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Dec2Text(rows[0].price), "12.75");
  EXPECT_EQ(Dec2Text(rows[0].bv), "0");
  EXPECT_EQ(Dec2Text(rows[0].bp), "0.5");
  // A decimal comma is refused rather than read as 12 or 125, and the item code of that row is
  // handed back.
  add("C2", "12,5", "1", "1");
  EXPECT_EQ(Read_Item_Price_Rows(table, rows, failed), kErr_Invalid_Data);
  EXPECT_EQ(failed, "C2");
}

TEST_P(Item_Master_Writes_Test, Can_Deliver_Over_Many_Statements) {
  TStringList items;
  for (int i = 1; i <= 1100; ++i) items.push_back("C" + std::to_string(i));
  items.push_back("O'Q");
  items.push_back(kArabic_Item);
  EXPECT_EQ(in_trans([&] { return Set_Items_Can_Dlv(kSession, items); }), 0);
  // 1100 numbered items plus O'Q and the Arabic one make 1102, so a lost batch or a short last one
  // would show here.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_ITEM_TBL") + " WHERE CAN_DLV = '1'"), 1102);
  // C1101 is the first code past the list; a batch padded or matched too widely would flag one of
  // these.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_ITEM_TBL") +
                     " WHERE CAN_DLV = '1' AND ITEM_ID IN ('C1101', 'C1200', '50%')"),
            0);
  EXPECT_EQ(in_trans([&] { return Clear_All_Items_Can_Dlv(kSession); }), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_ITEM_TBL") + " WHERE CAN_DLV = '1'"), 0);
}

TEST_P(Item_Master_Writes_Test, Alternative_Groups_Rewritten) {
  EXPECT_EQ(in_trans([&] { return Save_Alt_Item_Group(kSession, "C1", "G1", {"C2", "C3"}); }), 0);
  EXPECT_EQ(in_trans([&] { return Save_Alt_Item_Group(kSession, "C4", "G2", {"C5"}); }), 0);
  // C3 leaves G1, C5 moves over from G2.
  EXPECT_EQ(in_trans([&] { return Save_Alt_Item_Group(kSession, "C1", "G1", {"C2", "C5"}); }), 0);
  std::vector<std::string> rows;
  Db_Result r = select("SELECT ITEM_ID, ALT_ID, SENT FROM " + physical("ST_ALT_ITEM_TBL") + " ORDER BY ITEM_ID");
  for (r.first(); !r.eof(); r.next())
    rows.push_back(Trim_Text(r.value(0).text) + "|" + Trim_Text(r.value(1).text) + "|" + r.value(2).text);
  // SENT is O for the item the group was saved under and G for its members. C3 has no row left,
  // and G2 keeps C4 although its only member moved to G1.
  EXPECT_EQ(rows, (std::vector<std::string>{"C1|G1|O", "C2|G1|G", "C4|G2|O", "C5|G1|G"}));
  std::string alt_id;
  std::string role;
  EXPECT_EQ(Read_Alt_Item_Role(kSession, "C5", alt_id, role), 0);
  EXPECT_EQ(alt_id + role, "G1G");
  EXPECT_EQ(Read_Alt_Item_Role(kSession, "C3", alt_id, role), kErr_No_Data);
  TStringList members;
  EXPECT_EQ(Read_Alt_Group_Items(kSession, "G1", members), 0);
  // The group's own item C1 is not among the members read.
  EXPECT_EQ(members, (TStringList{"C2", "C5"}));
}

TEST_P(Item_Master_Writes_Test, Store_Maximum_Saved_Once) {
  std::string serial;
  // The second save meets the row of the first: one row must remain, holding 6 and not 5.5.
  for (const char* qty : {"5.5", "6"})
    EXPECT_EQ(in_trans([&] { return Save_Store_Item_Max_Qty(kSession, "0001", "C1", dec(qty), serial); }), 0);
  EXPECT_FALSE(serial.empty());
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_STORE_ITEM_TBL")), 1);
  Decimal max_qty;
  std::string read_serial;
  EXPECT_EQ(Read_Store_Item_Max_Qty(kSession, "0001", "C1", max_qty, read_serial), 0);
  EXPECT_EQ(Dec2Text(max_qty), "6");
  EXPECT_EQ(read_serial, serial);
  // The maximum belongs to a store and item together, so another store has none for C1.
  EXPECT_EQ(Read_Store_Item_Max_Qty(kSession, "0002", "C1", max_qty, read_serial), kErr_No_Data);
}

}  // namespace
}  // namespace vdo
