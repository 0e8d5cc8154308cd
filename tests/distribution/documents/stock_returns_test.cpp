// The returned-sales receipt and the old-items issue rules on both engines:
// the return's stock lines and the check for a stock voucher naming it;
// DLV_QTY of the return lines moved per line (null, empty and "0" gift
// types one; a line that meets nothing refused); the distributor's open
// remainder per item against the store; each item's quantity spread over
// the open rows oldest first and taken back newest first, rows closed
// before never touched, a quantity the rows cannot take refused; and,
// without a database, the fill, its check and the identity card rule.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/decimal.h"
#include "core/number.h"
#include "core/status.h"
#include "distribution/core/item_queries_fixture.h"
#include "distribution/documents/old_items.h"
#include "distribution/documents/ret_receipt.h"
#include "distribution/invoices/inv_schema.h"
#include "kit/station_process.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

using testing_distr::Engine;

Decimal returns_dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// A text as an SQL literal of the test's own queries.
std::string literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

class Stock_Returns_Test : public testing_distr::Item_Queries_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Item_Queries_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    make_tables({"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "ST_ITEM_TBL",
                 "DS_PREV_DISTR_ITEM_TBL"});
  }
  void item(const std::string& id, const std::string& type = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    insert("ST_ITEM_TBL", rec);
  }
  void ret(const std::string& type, const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("DISTR_ID", "D1");
    rec.Add_Text_Fld("AREMARKS", "ar");
    rec.Add_Text_Fld("LREMARKS", "Returned");
    insert("AR_INV_TBL", rec);
  }
  // `gift` "-" leaves GIFT_TYPE null.
  void line(const std::string& type, const std::string& id, const std::string& item_id, const std::string& qty,
            const std::string& gift, int counter) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Text_Fld("COUNTER", std::to_string(counter));
    if (gift != "-") rec.Add_Text_Fld("GIFT_TYPE", gift);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  std::string dlv(const std::string& id) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, COALESCE(DLV_QTY, 0) FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                         " WHERE DOC_ID = " + literal(id) + " ORDER BY COUNTER");
    for (r.first(); !r.eof(); r.next()) {
      Decimal d;
      Text2Dec(r.value(1).text, d);
      out += (out.empty() ? "" : " ") + r.value(0).text + "=" + Dec2Text(d);
    }
    return out;
  }
  void owed(const std::string& serial, const std::string& distr, const std::string& item_id, const std::string& qty,
            const std::string& done) {
    O_Flds rec;
    rec.Add_Text_Fld("S_SERIAL", serial);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("DLV_QTY", Text2Num(done));
    insert("DS_PREV_DISTR_ITEM_TBL", rec);
  }
  std::string old_dlv(const std::string& distr) {
    std::string out;
    Db_Result r = select("SELECT S_SERIAL, COALESCE(DLV_QTY, 0) FROM " + physical("DS_PREV_DISTR_ITEM_TBL") +
                         " WHERE DISTR_ID = " + literal(distr) + " ORDER BY S_SERIAL");
    for (r.first(); !r.eof(); r.next()) {
      Decimal d;
      Text2Dec(r.value(1).text, d);
      out += (out.empty() ? "" : " ") + r.value(0).text + "=" + Dec2Text(d);
    }
    return out;
  }
  void receive(const std::string& item_id, const std::string& qty) {
    static int n = 0;
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
    rec.Add_Text_Fld("VOU_ID", "IN" + std::to_string(++n));
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Text_Fld("STORE_ID", "S1");
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("VOU_SIGN", 1);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Stock_Returns_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Stock_Returns_Test, TheReturnsStockLinesAndItsDlvQty) {
  item("A");
  item("B");
  item("S", "1");
  ret("RC", "R'1");
  line("RC", "R'1", "B", "2", "-", 1);
  line("RC", "R'1", "S", "1", "0", 2);
  line("RC", "R'1", "A", "3", "", 3);
  line("RC", "R'1", "A", "1", "3", 4);
  std::vector<Ret_Inv_Line> lines;
  ASSERT_EQ(Read_Return_Inv_Lines(kSession, "RC", "R'1", lines), 0);
  std::string read;
  for (const Ret_Inv_Line& l : lines)
    read += l.item_id + "/" + std::to_string(l.gift_type) + "=" + Dec2Text(l.qty) + " ";
  EXPECT_EQ(read, "B/0=2 A/0=3 A/3=1 ") << "stock items only, in COUNTER order";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].lremarks, "Returned");
  EXPECT_EQ(Read_Return_Inv_Lines(kSession, "RD", "R'1", lines), 0);
  EXPECT_TRUE(lines.empty()) << "another type is another document";

  // Null, empty and "0" gift types are one; the gift line is apart.
  const std::vector<Receipt_Line> receipt = {{"B", 0, returns_dec("2")}, {"A", 0, returns_dec("2.5")},
                                             {"A", 3, returns_dec("1")}};
  ASSERT_EQ(Update_Ret_Inv_Dlv_Qty(kSession, "RC", "R'1", receipt, 1), 0);
  EXPECT_EQ(dlv("R'1"), "B=-2 S=0 A=-2.5 A=-1");
  ASSERT_EQ(Update_Ret_Inv_Dlv_Qty(kSession, "RC", "R'1", receipt, 0), 0);
  EXPECT_EQ(dlv("R'1"), "B=0 S=0 A=0 A=0");
  // A line that meets no return line: refused at that line.
  EXPECT_EQ(Update_Ret_Inv_Dlv_Qty(kSession, "RC", "R'1", {{"A", 0, returns_dec("1")}, {"A", 5, returns_dec("1")}}, 1),
            kErr_No_Data);

  // Any stock voucher naming the return, whatever its transaction type.
  EXPECT_EQ(Check_Ret_Inv_Voucher(kSession, "RC", "R'1"), 0);
  O_Flds head;
  head.Add_Text_Fld("TRANS_TYPE", "ST_IS_STO_O");
  head.Add_Text_Fld("VOU_ID", "V1");
  head.Add_Text_Fld("TRNSF_TYPE", "RC");
  head.Add_Text_Fld("ORG_VOU", "R'1");
  insert("ST_TRANS_HEADERS_TBL", head);
  EXPECT_EQ(Check_Ret_Inv_Voucher(kSession, "RC", "R'1"), kDS_Inv_Has_Stock_Voucher);
  EXPECT_EQ(Check_Ret_Inv_Voucher(kSession, "RD", "R'1"), 0);
}

TEST_P(Stock_Returns_Test, OldItemsAreSpreadOldestFirstAndTakenBackNewestFirst) {
  // A: closed before (4 of 4), then open rows of 2 and 3; B: 1 of 3
  // delivered before; C: more than the store holds; another distributor's
  // row of A.
  owed("S0", "D'1", "A", "4", "4");
  owed("S1", "D'1", "A", "2", "0");
  owed("S2", "D'1", "A", "3", "0");
  owed("S3", "D'1", "B", "3", "1");
  owed("S4", "D'1", "C", "5", "0");
  owed("S5", "D2", "A", "7", "0");
  receive("A", "10");
  receive("B", "10");
  receive("C", "3");
  std::vector<Old_Item_Line> lines;
  ASSERT_EQ(Read_Old_Items(kSession, "D'1", "S1", "", lines), 0);
  std::string read;
  for (const Old_Item_Line& l : lines) read += l.item_id + "=" + Dec2Text(l.open) + "/" + Dec2Text(l.store) + " ";
  EXPECT_EQ(read, "A=5/10 B=2/10 C=5/3 ");
  std::vector<Issue_Row> rows = Fill_Old_Items(lines);
  ASSERT_EQ(rows.size(), 2u) << "C is short in the store";

  std::string short_item;
  ASSERT_EQ(Mark_Old_Items_Delivered(kSession, "D'1", rows, "", 1, short_item), 0);
  EXPECT_EQ(old_dlv("D'1"), "S0=4 S1=2 S2=3 S3=3 S4=0");
  EXPECT_EQ(old_dlv("D2"), "S5=0");
  // Nothing open is left to take a further unit of A.
  EXPECT_EQ(Mark_Old_Items_Delivered(kSession, "D'1", {{"A", 0, returns_dec("1"), {}}}, "", 1, short_item),
            kSA_Ret_Qty_Above_Sold);
  EXPECT_EQ(short_item, "A");
  EXPECT_EQ(old_dlv("D'1"), "S0=4 S1=2 S2=3 S3=3 S4=0");
  // Part of A taken back: the newest row first.
  ASSERT_EQ(Mark_Old_Items_Delivered(kSession, "D'1", {{"A", 0, returns_dec("4"), {}}}, "", 0, short_item), 0);
  EXPECT_EQ(old_dlv("D'1"), "S0=4 S1=1 S2=0 S3=3 S4=0");
  // A part spread: the oldest open row first, none above its QTY.
  ASSERT_EQ(Mark_Old_Items_Delivered(kSession, "D'1", {{"A", 0, returns_dec("1.5"), {}}}, "", 1, short_item), 0);
  EXPECT_EQ(old_dlv("D'1"), "S0=4 S1=2 S2=0.5 S3=3 S4=0");
  // The bag item is never written back.
  ASSERT_EQ(Mark_Old_Items_Delivered(kSession, "D'1", {{"C", 9, returns_dec("2"), {}}}, "C", 1, short_item), 0);
  EXPECT_EQ(old_dlv("D'1"), "S0=4 S1=2 S2=0.5 S3=3 S4=0");
}

// Two stations (station/old_items_station.cpp, separate processes) deliver
// the same 5 open units of A; the first is held inside its transaction,
// its rows written, until the second has started. On MariaDB the second
// waits for the item's row lock, on one SQLite file for the write lock;
// either way it then finds the rows closed and is refused. No row is
// delivered beyond its QTY.
TEST_P(Stock_Returns_Test, TwoStationsCannotDeliverTheSameOldItemsTwice) {
  item("A");
  owed("S1", "D1", "A", "2", "0");
  owed("S2", "D1", "A", "3", "0");
  Temp_Dir folders("vdo_old_items_stations");
  const std::filesystem::path barrier = folders.file("barrier");
  std::filesystem::create_directories(barrier);
  const auto wait_for = [](const std::filesystem::path& file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file))
      if (std::chrono::steady_clock::now() > give_up) return false;
      else std::this_thread::yield();
    return true;
  };
  Station_Process stations[2];
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    ASSERT_TRUE(stations[i].start(VDO_OLD_ITEMS_STATION, {folders.file("station" + n), record_.Driver_Name,
                                                          record_.Sql_DB_Name, session_.comp, n, barrier.string()}));
  }
  EXPECT_TRUE(wait_for(barrier / "held_1")) << "the first station wrote its rows";
  std::ofstream(barrier / "save_2") << "save";
  EXPECT_TRUE(wait_for(barrier / "ready_2"));
  std::ofstream(barrier / "go") << "go";
  std::vector<std::string> outputs(2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stations[i].finish(outputs[i]), 0) << outputs[i];
  EXPECT_NE(outputs[0].find("status 0\n"), std::string::npos) << outputs[0];
  EXPECT_NE(outputs[1].find("status 1219\n"), std::string::npos) << outputs[1];
  EXPECT_EQ(old_dlv("D1"), "S1=2 S2=3");
}

TEST(Old_Items_Rules, TheFillTheCheckAndTheIdentityCard) {
  const std::vector<Old_Item_Line> lines = {{"A", returns_dec("5"), returns_dec("5")},
                                            {"B", returns_dec("2"), returns_dec("1.5")},
                                            {"C", returns_dec("1"), returns_dec("9")}};
  std::string filled;
  for (const Issue_Row& r : Fill_Old_Items(lines)) filled += r.item_id + "=" + Dec2Text(r.qty) + " ";
  EXPECT_EQ(filled, "A=5 C=1 ") << "an open quantity equal to the store passes";
  EXPECT_EQ(Check_Old_Items_Stock(lines, {{"A", 0, returns_dec("5"), {}}, {"BAG", 9, returns_dec("9"), {}}}, "BAG"),
            0);
  EXPECT_EQ(Check_Old_Items_Stock(lines, {{"B", 0, returns_dec("2"), {}}}, "BAG"), kSA_Ret_Qty_Above_Sold);
  EXPECT_EQ(Check_Old_Items_Stock(lines, {{"X", 0, returns_dec("99"), {}}}, "BAG"), 0) << "not an owed item";

  // id | card             | accepted
  const struct {
    const char* card;
    bool ok;
  } cards[] = {{"12345678901234", true}, {"1234567890123", false}, {"123456789012345", false},
               {"1234567890123A", false}, {" 2345678901234", false}, {"", false}};
  for (const auto& c : cards) EXPECT_EQ(Valid_Id_Card(c.card), c.ok) << "'" << c.card << "'";
}

}  // namespace
}  // namespace vdo
