// The sales stock issue of one invoice on both engines: the open quantity
// of an invoice line against the test's own arithmetic (sold, returned,
// issued, received back), the fill (the smaller of open and store, lines
// without either left out, the bag item never filled, null and "0" gift
// types one line), the check of a filled voucher after another issue, the
// check after the lines are written (an invoice line issued beyond it, two
// gift types of one item together above the store), the owner mark, the
// DLV_QTY refresh by the test's query, the "Get Invoice" walk; and, without
// a database, the bag line and the button rules of a stored voucher.
#include "distribution/documents/sales_issue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/number.h"
#include "core/status.h"
#include "distribution/core/item_queries_fixture.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Parses a literal of the case tables. The check does not stop the test: a text that fails to
// parse is reported with the text itself, and the test goes on with whatever `d` then holds.
Decimal issue_dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

// Joins the rows in vector order, so a comparison checks the order as well as the quantities. A
// sold row of 3 and a gift row of 2 read "G/0=3 G/3=2"; no rows give "", which is how a case says
// that nothing is filled.
std::string rows_text(const std::vector<Issue_Row>& rows) {
  std::string out;
  for (const Issue_Row& r : rows)
    out += (out.empty() ? "" : " ") + r.item_id + "/" + std::to_string(r.gift_type) + "=" + Dec2Text(r.qty);
  return out;
}

// The helpers write plain fixture rows, and the SQL builders work out the expected figures from
// those same rows without calling the library, so a test can hold one against the other.
class Sales_Issue_Test : public testing_distr::Item_Queries_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Item_Queries_Test::SetUp();
    // A fatal failure or a skip inside the base SetUp returns from that function only. Without
    // this line the tables would be made on an engine that did not come up.
    if (HasFatalFailure() || IsSkipped()) return;
    make_tables({"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "ST_ITEM_TBL"});
  }
  // Type "0" is an ordinary stock item; the tests pass "1" for a service item.
  void item(const std::string& id, const std::string& type = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    insert("ST_ITEM_TBL", rec);
  }
  // An invoice or return header. A return (RC for a CA invoice, RD for a CR one) names its invoice
  // in `org`; for an invoice `org` stays empty and ORG_INV_ID is not written at all.
  void inv(const std::string& type, const std::string& id, const std::string& distr = "D1",
           const std::string& date = "2024-03-10", const std::string& org = "", const std::string& void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Num_Fld("VOU_SIGN", type == "RC" || type == "RD" ? -1 : 1);
    if (!org.empty()) rec.Add_Text_Fld("ORG_INV_ID", org);
    insert("AR_INV_TBL", rec);
  }
  // One invoice or return line. `gift` as nullopt leaves GIFT_TYPE out of the row, which is a
  // different stored state from "0". On a return line `st_qty` is the part of the goods received
  // back.
  void line(const std::string& type, const std::string& id, const std::string& item_id, const std::string& qty,
            std::optional<std::string> gift = "0", const std::string& st_qty = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("ST_QTY", Text2Num(st_qty));
    // With one unit to the pack, PACK_UNITS * ST_QTY in the open quantity query is simply
    // `st_qty`.
    rec.Add_Num_Fld("PACK_UNITS", 1);
    if (gift) rec.Add_Text_Fld("GIFT_TYPE", *gift);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  // A stock voucher of one line: its type, number, the document it serves,
  // the item, quantity, gift type and the store it moves.
  void stock(const std::string& trans, const std::string& vou, const std::string& doc_type,
             const std::string& doc_id, const std::string& item_id, const std::string& qty, int ratio = 0,
             const std::string& store = "S1") {
    // The header is written once per voucher number, so calling again with the same `vou` adds a
    // line to the same voucher. The lookup goes by number alone: a number reused under another
    // `trans` would get no header of its own, and queries joining on type and number would miss
    // its lines.
    if (count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + vou + "'") == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", trans);
      head.Add_Text_Fld("VOU_ID", vou);
      head.Add_Text_Fld("TRNSF_TYPE", doc_type);
      head.Add_Text_Fld("ORG_VOU", doc_id);
      head.Add_Text_Fld("STORE_ID", store);
      insert("ST_TRANS_HEADERS_TBL", head);
    }
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item_id);
    rec.Add_Text_Fld("STORE_ID", store);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    // The voucher line keeps the gift type in RATIO; `issued_sql` matches it there against the
    // GIFT_TYPE of the invoice line.
    rec.Add_Num_Fld("RATIO", ratio);
    // The sales issue takes goods out of the store, the other voucher types used here bring them
    // in. QTY itself stays positive, so a store balance is the sum of QTY * VOU_SIGN.
    rec.Add_Num_Fld("VOU_SIGN", trans == "SL_IS_SLO_O" ? -1 : 1);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
  // Goods received into the store.
  void receive(const std::string& item_id, const std::string& qty) {
    // The counter is static and runs on across tests and engines, so two receipts in one run never
    // share a number, and with it a header.
    static int n = 0;
    stock("ST_RC_STI_I", "IN" + std::to_string(++n), "", "", item_id, qty);
  }
  // The test's own open quantity: sold − returned − (issued − received back).
  std::string open_by_sql(const std::string& type, const std::string& id, const std::string& item_id, int gift) {
    // The ids go into the SQL text as they stand, so a caller doubles a quote first (O''Neil). The
    // gift type narrows the sold and issued parts but not the returned ones; the cases ask for
    // gift type 0 on items with a single invoice line.
    const std::string ret = type == "CA" ? "RC" : "RD";
    const std::string g = std::to_string(gift);
    // Received back is read from ST_QTY of the return lines, not from the stock vouchers. For C3:
    // sold 5, returned 2, issued 5, received back 2, so 5 - 2 - (5 - 2) = 0. For C1, whose return
    // was not received: 5 - 2 - (0 - 0) = 3.
    const std::string sql =
        "SELECT COALESCE((SELECT SUM(QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_TYPE = '" + type +
        "' AND DOC_ID = '" + id + "' AND ITEM_ID = '" + item_id + "' AND COALESCE(GIFT_TYPE, '0') = '" + g +
        "'), 0) - COALESCE((SELECT SUM(L.QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " L, " +
        physical("AR_INV_TBL") + " H WHERE H.FLAG_TYPE = L.DOC_TYPE AND H.DOC_ID = L.DOC_ID AND H.FLAG_TYPE = '" +
        ret + "' AND H.ORG_INV_ID = '" + id + "' AND L.ITEM_ID = '" + item_id + "'), 0) - (" + issued_sql(type, id, item_id, g) +
        " - COALESCE((SELECT SUM(L.PACK_UNITS * L.ST_QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " L, " +
        physical("AR_INV_TBL") + " H WHERE H.FLAG_TYPE = L.DOC_TYPE AND H.DOC_ID = L.DOC_ID AND H.FLAG_TYPE = '" +
        ret + "' AND H.ORG_INV_ID = '" + id + "' AND L.ITEM_ID = '" + item_id + "'), 0))";
    // Parsed and printed again, so that the engine's own way of writing a number does not matter
    // in the comparison.
    return Dec2Text(issue_dec(value_of(sql)));
  }
  // Gives an expression in brackets, not a whole statement, so it can stand inside a larger sum or
  // after a SELECT. An invoice line without vouchers counts as 0 rather than null.
  std::string issued_sql(const std::string& type, const std::string& id, const std::string& item_id,
                         const std::string& gift) {
    return "COALESCE((SELECT SUM(D.QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " +
           physical("ST_TRANS_HEADERS_TBL") +
           " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = 'SL_IS_SLO_O' AND "
           "H.TRNSF_TYPE = '" + type + "' AND H.ORG_VOU = '" + id + "' AND D.ITEM_ID = '" + item_id +
           "' AND D.RATIO = " + gift + "), 0)";
  }
  // What came back into stock of the item for the invoice's returns.
  std::string received_sql(const std::string& type, const std::string& id, const std::string& item_id) {
    // The path goes from the voucher to the return it serves (ORG_VOU) and from the return to its
    // invoice (ORG_INV_ID): QRV serves QR1, which returns Q1. There is no gift type in the filter,
    // so the caller decides which line the sum belongs to.
    const std::string ret = type == "CA" ? "RC" : "RD";
    return "COALESCE((SELECT SUM(D.QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " +
           physical("ST_TRANS_HEADERS_TBL") + " H, " + physical("AR_INV_TBL") +
           " R WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = 'SL_RC_SLI_I' AND "
           "R.FLAG_TYPE = H.TRNSF_TYPE AND R.DOC_ID = H.ORG_VOU AND R.FLAG_TYPE = '" + ret + "' AND R.ORG_INV_ID = '" +
           id + "' AND D.ITEM_ID = '" + item_id + "'), 0)";
  }
  std::string store_of(const std::string& item_id) {
    return Dec2Text(issue_dec(value_of("SELECT COALESCE(SUM(QTY * VOU_SIGN), 0) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                                 " WHERE STORE_ID = 'S1' AND ITEM_ID = '" + item_id + "'")));
  }
  // The two steps behind the fill: read the lines with their open and store quantities, then turn
  // them into rows. The check is an EXPECT because an ASSERT cannot be used in a function that
  // returns a value.
  std::vector<Issue_Row> fill(const std::string& type, const std::string& id, const std::string& bag = "") {
    std::vector<Inv_Issue_Line> lines;
    EXPECT_EQ(Read_Invoice_Open_Lines(kSession, type, id, "S1", bag, lines), 0);
    return Fill_From_Invoice(lines, bag);
  }
};

// Runs each TEST_P below once per engine; the plain TESTs at the end need no engine and run once.
INSTANTIATE_TEST_SUITE_P(Engines, Sales_Issue_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Each case its own invoice and item; the open quantity as the library
// counts it, as the test's SQL counts it, and the fill it gives.
TEST_P(Sales_Issue_Test, TheFillTakesTheSmallerOfOpenAndStore) {
  // `open` comes from the invoice's documents alone, `filled` also from the store. C3 shows the
  // difference: the store holds 10 - 5 + 2 = 7, yet nothing is open, so no row is filled.
  struct Case {
    const char* name;
    const char* inv;
    const char* item;
    const char* store;
    const char* open;
    const char* filled;  // "" for no row
  } const cases[] = {
      {"sold 5, returned 2, none issued", "C1", "I1", "10", "3", "I1/0=3"},
      {"sold 5, 3 issued", "C2", "I2", "10", "2", "I2/0=2"},
      {"sold 5, 5 issued, 2 returned and received back", "C3", "I3", "10", "0", ""},
      {"store 1.5 against open 4", "O'Neil", "I4", "1.5", "4", "I4/0=1.5"},
      {"nothing in store", "C5", "I5", "0", "4", ""},
  };
  for (const char* id : {"I1", "I2", "I3", "I4", "I5"}) item(id);
  item("SVC", "1");  // a service item is never issued
  inv("CA", "C1");
  line("CA", "C1", "I1", "5");
  inv("RC", "R1", "D1", "2024-03-11", "C1");
  // Returned on paper but not received into stock: ST_QTY is 0 and there is no voucher. The open
  // quantity drops by the 2 returned all the same.
  line("RC", "R1", "I1", "2", "0", "0");
  inv("CA", "C2");
  line("CA", "C2", "I2", "5");
  stock("SL_IS_SLO_O", "V2", "CA", "C2", "I2", "3");
  inv("CA", "C3");
  line("CA", "C3", "I3", "5");
  stock("SL_IS_SLO_O", "V3", "CA", "C3", "I3", "5");
  inv("RC", "R3", "D1", "2024-03-11", "C3");
  // The receipt is recorded twice, as the real documents would have it: ST_QTY here is what
  // `open_by_sql` reads, and the voucher V3R puts the goods into the store.
  line("RC", "R3", "I3", "2", "0", "2");
  stock("SL_RC_SLI_I", "V3R", "RC", "R3", "I3", "2");
  inv("CA", "O'Neil");
  line("CA", "O'Neil", "I4", "4");
  line("CA", "O'Neil", "SVC", "4");
  inv("CA", "C5");
  line("CA", "C5", "I5", "4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For "0" no receipt is written, so I5 has no stock lines at all and its store quantity must
    // still come out as nothing.
    if (std::string(c.store) != "0") receive(c.item, c.store);
    const std::string id = c.inv;
    // The library is given the id as it is and must cope with the quote itself; only the test's
    // own SQL text needs it doubled.
    const std::string quoted = id == "O'Neil" ? "O''Neil" : id;
    EXPECT_EQ(Dec2Text(Invoice_Line_Open_Qty(kSession, "CA", id, c.item, 0)), c.open);
    EXPECT_EQ(open_by_sql("CA", quoted, c.item, 0), c.open);
    EXPECT_EQ(rows_text(fill("CA", id)), c.filled);
    // The save's reading of all lines at once gives the same quantities.
    std::vector<Inv_Issue_Line> each, at_once;
    ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", id, "S1", "", each, true), 0);
    ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", id, "S1", "", at_once, false), 0);
    // Checked before the loop, which indexes both vectors by the same `i`. The pairing also
    // requires both readings to return the lines in the same order.
    ASSERT_EQ(each.size(), at_once.size());
    for (std::size_t i = 0; i < each.size(); ++i) {
      EXPECT_EQ(each[i].item_id + Dec2Text(each[i].open) + "/" + Dec2Text(each[i].store),
                at_once[i].item_id + Dec2Text(at_once[i].open) + "/" + Dec2Text(at_once[i].store));
    }
  }
}

TEST_P(Sales_Issue_Test, NullAndZeroGiftTypesAreOneLineAndGiftLinesTheirOwn) {
  item("G");
  item("BAG");
  receive("G", "4");
  receive("BAG", "100");
  inv("CR", "K1");
  // The null line of 1 and the "0" line of 2 must come out as a single row of 3, while gift type 3
  // keeps its own row. The 3 and the 2 are together above the store of 4; the fill accepts that,
  // as it holds each line against the store by itself.
  line("CR", "K1", "G", "1", std::nullopt);
  line("CR", "K1", "G", "2", "0");
  line("CR", "K1", "G", "2", "3");
  line("CR", "K1", "BAG", "1", "9");
  // Each line up to the whole store; the bag item is never filled.
  EXPECT_EQ(rows_text(fill("CR", "K1", "BAG")), "G/0=3 G/3=2");
  // With no bag item named, BAG is a line like the others. It comes first although it was written
  // last, so the expected text also fixes the order by item.
  EXPECT_EQ(rows_text(fill("CR", "K1")), "BAG/9=1 G/0=3 G/3=2");
}

// A partial issue made elsewhere between the fill and the save: the rows
// are above what is open now.
TEST_P(Sales_Issue_Test, AnIssueMadeAfterTheFillRefusesTheSave) {
  item("A");
  receive("A", "10");
  inv("CA", "P1");
  line("CA", "P1", "A", "5");
  const std::vector<Issue_Row> rows = fill("CA", "P1");
  ASSERT_EQ(rows_text(rows), "A/0=5");
  std::vector<Inv_Issue_Line> lines;
  ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", "P1", "S1", "", lines), 0);
  EXPECT_EQ(Check_Invoice_Qty(lines, rows, ""), 0);
  // Open falls to 5 - 1 = 4 while the store still has 9, so it is the invoice that refuses the row
  // of 5. The lines must be read again first: the earlier reading would still pass.
  stock("SL_IS_SLO_O", "OTHER", "CA", "P1", "A", "1");
  ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", "P1", "S1", "", lines), 0);
  EXPECT_EQ(Check_Invoice_Qty(lines, rows, ""), kSA_Ret_Qty_Above_Sold);
  // The store going down between fill and save refuses it too.
  run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = 'OTHER'");
  // With the other issue's line gone, P1 is open for 5 again. This issue serves a different
  // document, so it leaves that 5 alone and lowers the store to 10 - 6 = 4. The row of 5 is
  // refused with the same status as before.
  stock("SL_IS_SLO_O", "ELSE", "CA", "P9", "A", "6");
  ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", "P1", "S1", "", lines), 0);
  EXPECT_EQ(Check_Invoice_Qty(lines, rows, ""), kSA_Ret_Qty_Above_Sold);
}

// The voucher's lines written as the save writes them, then the check.
TEST_P(Sales_Issue_Test, TheCheckAfterTheLinesAreWrittenRefusesWhatWasNotThere) {
  // The check runs with the voucher's own lines already counted. In the second case the store ends
  // at 4 - 5 = -1, though neither row alone is above 4. In the third the store is ample and the
  // line is the limit: 3.5 issued against 3 sold. Both give the same status and name the item.
  struct Case {
    const char* name;
    const char* store;
    std::vector<Issue_Row> rows;  // written as voucher lines before the check
    int status;
    const char* short_item;
  } const cases[] = {
      {"within the line and the store", "10", {{"G", 0, issue_dec("3"), {}}, {"G", 3, issue_dec("2"), {}}}, 0, ""},
      {"sold and gift line together above the store", "4", {{"G", 0, issue_dec("3"), {}}, {"G", 3, issue_dec("2"), {}}},
       kStock_Not_Available, "G"},
      {"a line issued beyond the invoice", "10", {{"G", 0, issue_dec("3.5"), {}}}, kStock_Not_Available, "G"},
      {"the bag row is not an invoice line", "10", {{"G", 0, issue_dec("3"), {}}, {"BAG", 9, issue_dec("7"), {}}}, 0, ""},
  };
  item("G");
  item("BAG");
  receive("BAG", "100");
  inv("CA", "K2");
  line("CA", "K2", "G", "3");
  line("CA", "K2", "G", "2", "3");
  // Gives each case its own receipt and voucher numbers, since the cleanup at the end of the loop
  // removes lines but leaves the headers.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = "GIN" + std::to_string(++n), vou = "GV" + std::to_string(n);
    stock("ST_RC_STI_I", in, "", "", "G", c.store);
    for (const Issue_Row& r : c.rows) stock("SL_IS_SLO_O", vou, "CA", "K2", r.item_id, Dec2Text(r.qty), r.gift_type);
    ASSERT_EQ(Lock_Issue_Invoice(kSession, "CA", "K2", {"G", "BAG"}), 0);
    std::string short_item;
    EXPECT_EQ(Check_Issued_Qty_After_Save(kSession, "S1", "CA", "K2", c.rows, "BAG", short_item), c.status);
    EXPECT_EQ(short_item, c.short_item);
    // Takes back both the receipt and the issue. Otherwise the next case would start with this
    // one's store balance and issued quantities for the same invoice. The bag item's stock was
    // received under another number and stays.
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID IN ('" + in + "', '" + vou + "')");
  }
}

TEST_P(Sales_Issue_Test, OwnerMarkAndDeliveredQuantitiesFromTheVoucherSums) {
  item("A");
  item("B");
  inv("CR", "Q1");
  line("CR", "Q1", "A", "5");
  line("CR", "Q1", "A", "1", "3");
  line("CR", "Q1", "B", "2");
  stock("SL_IS_SLO_O", "QV1", "CR", "Q1", "A", "4");
  stock("SL_IS_SLO_O", "QV1", "CR", "Q1", "A", "1", 3);
  stock("SL_IS_SLO_O", "QV2", "CR", "Q1", "B", "2");
  inv("RD", "QR1", "D1", "2024-03-12", "Q1");
  line("RD", "QR1", "A", "1", "0", "1");
  stock("SL_RC_SLI_I", "QRV", "RD", "QR1", "A", "1");
  EXPECT_EQ(Set_Inv_Owner(kSession, "CR", "Q1"), 0);
  // MariaDB by default reports the rows an update changed, not those it matched. Setting the same
  // mark again changes nothing, and that must not be taken for a missing invoice.
  EXPECT_EQ(Set_Inv_Owner(kSession, "CR", "Q1"), 0) << "marked again: the row still matches";
  EXPECT_EQ(value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'Q1'"), "O");
  EXPECT_EQ(Set_Inv_Owner(kSession, "CA", "Q1"), kErr_No_Data) << "another type is another invoice";
  ASSERT_EQ(Refresh_Invoice_Dlv_Qty(kSession, "CR", "Q1"), 0);
  // DLV_QTY of every line = issued − received back, by the test's query.
  Db_Result r = select("SELECT ITEM_ID, COALESCE(GIFT_TYPE, '0'), DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                       " WHERE DOC_ID = 'Q1'");
  // Counted so that an empty result cannot pass: the comparisons sit inside the loop and would
  // simply not run.
  int lines = 0;
  for (r.first(); !r.eof(); r.next(), ++lines) {
    const std::string it = r.value(0).text, gift = r.value(1).text;
    // What came back is taken off the gift type 0 line only, as `received_sql` sums by item. Taken
    // off the gift line of A as well, it would give 1 - 1 = 0 where 1 is expected.
    const std::string expected = value_of("SELECT " + issued_sql("CR", "Q1", it, gift) + " - " +
                                          (gift == "0" ? received_sql("CR", "Q1", it) : std::string("0")));
    EXPECT_EQ(Dec2Text(issue_dec(r.value(2).text)), Dec2Text(issue_dec(expected))) << it << "/" << gift;
  }
  EXPECT_EQ(lines, 3);
  // A figure worked out by hand, 4 issued less 1 received back, so the library and the test's
  // query cannot agree on a wrong one.
  EXPECT_EQ(Dec2Text(issue_dec(value_of("SELECT DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                                  " WHERE DOC_ID = 'Q1' AND ITEM_ID = 'A' AND GIFT_TYPE = '0'"))),
            "3");
}

// Newest first, invoices with nothing left, void ones, returns and other
// distributors' left out; then empty; then from the newest again.
TEST_P(Sales_Issue_Test, GetInvoiceWalksTheOpenInvoicesNewestFirst) {
  // No stock of A is received in this test, so the walk must offer an invoice for its open
  // quantity, whatever the store holds.
  item("A");
  item("SVC", "1");
  inv("CA", "N1", "D1", "2024-03-01");
  line("CA", "N1", "A", "2");
  inv("CR", "N2", "D1", "2024-03-05");
  // ST_QTY is 1 of the 2 sold, with no voucher behind it; the invoice must still be offered.
  line("CR", "N2", "A", "2", "0", "1");
  inv("CA", "N3", "D1", "2024-03-09");  // fully issued by a voucher
  line("CA", "N3", "A", "2");
  stock("SL_IS_SLO_O", "NV3", "CA", "N3", "A", "2");
  inv("CA", "N4", "D1", "2024-03-10", "", "1");  // void
  line("CA", "N4", "A", "2");
  inv("CA", "N5", "D2", "2024-03-11");  // another distributor
  line("CA", "N5", "A", "2");
  inv("CA", "N6", "D1", "2024-03-12");  // a service item only
  line("CA", "N6", "SVC", "2");
  // Takes back 1 of the 2 sold on N1. The return itself must not be offered, and N1 still has 1
  // open, so it stays in the walk.
  inv("RC", "N7", "D1", "2024-03-13", "N1");
  line("RC", "N7", "A", "1");
  std::vector<Next_Invoice_Row> rows;
  ASSERT_EQ(Read_Next_Invoice_Rows(kSession, "D1", rows), 0);
  // `offered` carries the walk from one press to the next over rows read once. The test never
  // clears it, so the fourth press giving N2 again shows that running out starts the walk over.
  TStringList offered;
  std::string type, id, walk;
  for (int press = 0; press < 4; ++press) {
    walk += Get_Next_Invoice(rows, offered, type, id) ? type + ";" + id + " " : "<empty> ";
  }
  EXPECT_EQ(walk, "CR;N2 CA;N1 <empty> CR;N2 ");
}

// ---------------------------------------------------------------------------
// Without a database

TEST(Sales_Issue_Rules, TheBagLine) {
  // The fourth value of a row is its packing. Bags are the sum of quantity times packing, divided
  // by DS_BAG_BP and rounded up, with 10 standing in for a setting of 0: 3 * 4 = 12 gives 2 bags
  // by 10 and 3 by 5. The bag row goes last with gift type 9, and an old one is dropped without
  // being counted.
  struct Case {
    const char* name;
    std::vector<Issue_Row> rows;
    const char* bag_bp;
    const char* inv_type;
    const char* no_bag_with_shipment;
    const char* rows_after;
  } const cases[] = {
      {"3 units of packing 4, DS_BAG_BP 0: ceil(12 / 10)", {{"A", 0, issue_dec("3"), issue_dec("4")}}, "0", "CA", "0",
       "A/0=3 BAG/9=2"},
      {"20 / 10 is exactly 2", {{"A", 0, issue_dec("20"), issue_dec("1")}}, "10", "CA", "0", "A/0=20 BAG/9=2"},
      {"a millionth above raises", {{"A", 0, issue_dec("20.000001"), issue_dec("1")}}, "10", "CA", "1", "A/0=20.000001 BAG/9=3"},
      {"credit with DS_NO_BAG_WITH_SHIPMENT 1: none", {{"A", 0, issue_dec("3"), issue_dec("4")}}, "0", "CR", "1", "A/0=3"},
      {"credit without it: one", {{"A", 0, issue_dec("3"), issue_dec("4")}}, "0", "CR", "0", "A/0=3 BAG/9=2"},
      {"cash always", {{"A", 0, issue_dec("3"), issue_dec("4")}}, "5", "CA", "1", "A/0=3 BAG/9=3"},
      {"no packing: no bags, no line", {{"A", 0, issue_dec("3"), issue_dec("0")}}, "0", "CA", "0", "A/0=3"},
      {"an old bag row replaced", {{"BAG", 9, issue_dec("8"), issue_dec("0")}, {"A", 0, issue_dec("1"), issue_dec("10")}}, "0", "CA", "0",
       "A/0=1 BAG/9=1"},
  };
  for (const Case& c : cases) {
    // A copy, because `Add_Bag_Line` changes the rows in place and the cases are const.
    std::vector<Issue_Row> rows = c.rows;
    Add_Bag_Line(rows, "BAG", issue_dec(c.bag_bp), c.inv_type, c.no_bag_with_shipment);
    EXPECT_EQ(rows_text(rows), c.rows_after) << c.name;
  }
  // These rows would need 2 bags, so it is the empty bag item alone that keeps the line out.
  std::vector<Issue_Row> rows = {{"A", 0, issue_dec("3"), issue_dec("4")}};
  Add_Bag_Line(rows, "", issue_dec("0"), "CA", "0");
  EXPECT_EQ(rows_text(rows), "A/0=3") << "no bag item";
  // Adds up the gift types of one item, 1.5 + 2, and leaves the 4 of B out.
  EXPECT_EQ(Item_Total_Qty({{"A", 0, issue_dec("1.5"), {}}, {"B", 0, issue_dec("4"), {}}, {"A", 3, issue_dec("2"), {}}}, "A"), issue_dec("3.5"));
}

TEST(Sales_Issue_Rules, FillAndCheckOfTheLines) {
  // Each line holds item, gift type, open and store. Both A lines are cut to the store's 1.5, each
  // by itself. B has nothing open, C has a negative store and D a negative open quantity, so none
  // of them gives a row; a negative figure must not become a negative issue.
  const std::vector<Inv_Issue_Line> lines = {
      {"A", 0, issue_dec("4"), issue_dec("1.5")}, {"A", 3, issue_dec("2"), issue_dec("1.5")}, {"B", 0, issue_dec("0"), issue_dec("9")},
      {"C", 0, issue_dec("2"), issue_dec("-1")},  {"BAG", 9, issue_dec("5"), issue_dec("50")}, {"D", 0, issue_dec("-1"), issue_dec("9")}};
  EXPECT_EQ(rows_text(Fill_From_Invoice(lines, "BAG")), "A/0=1.5 A/3=1.5");
  // The 80 is above both the 5 open and the 50 in store, and passes because the bag item is not
  // checked.
  EXPECT_EQ(Check_Invoice_Qty(lines, {{"A", 0, issue_dec("1.5"), {}}, {"BAG", 9, issue_dec("80"), {}}}, "BAG"), 0);
  // The limit has no tolerance: a millionth above the 1.5 in store is refused, although 2 are
  // open.
  EXPECT_EQ(Check_Invoice_Qty(lines, {{"A", 3, issue_dec("1.500001"), {}}}, "BAG"), kSA_Ret_Qty_Above_Sold);
}

TEST(Sales_Issue_Rules, AStoredVouchersButtons) {
  // `ship_status` is the stored status and `actual` the one worked out from the amounts. They
  // differ in the partly paid case, where "4" with "5" may still be saved while "4" with "4" is
  // closed with a message. A button may also be off without a message, as in the "no modify" case.
  struct Case {
    const char* name;
    bool reservation;
    const char* ship_status;
    const char* actual;
    const char* no_modify;
    bool save, del;
    int message;
  } const cases[] = {
      {"no shipment", false, "", "", "0", true, true, 0},
      {"prepared", false, "1", "1", "0", true, true, 0},
      {"packages counted: printable, not deletable", false, "2", "2", "0", true, false, 0},
      {"delivered", false, "3", "3", "0", false, false, kDS_Shipment_Paid},
      {"paid", false, "4", "4", "0", false, false, kDS_Shipment_Paid},
      {"partly paid", false, "4", "5", "0", true, false, 0},
      {"reservation rule", true, "", "", "0", true, false, 0},
      {"no modify", false, "", "", "1", false, false, 0},
  };
  for (const Case& c : cases) {
    const Stored_Issue_Buttons b = Stored_Issue_Rules(c.reservation, c.ship_status, c.actual, c.no_modify);
    EXPECT_FALSE(b.modify) << c.name;
    EXPECT_EQ(b.save, c.save) << c.name;
    EXPECT_EQ(b.del, c.del) << c.name;
    EXPECT_EQ(b.message, c.message) << c.name;
  }
  // Status "4" turns into "5" while the second amount is below the first, even by 0.01, and stays
  // "4" once they are equal. Status "3" is passed through whatever the amounts are.
  EXPECT_EQ(Actual_Ship_Status("4", issue_dec("100"), issue_dec("99.99")), "5");
  EXPECT_EQ(Actual_Ship_Status("4", issue_dec("100"), issue_dec("100")), "4");
  EXPECT_EQ(Actual_Ship_Status("3", issue_dec("100"), issue_dec("0")), "3");
  // The reservation holds when the first argument is false, the flag is "1" and the two dates are
  // the same. The three lines after it break one condition each.
  EXPECT_TRUE(Issue_Reservation_Holds(false, "1", "2024-05-02", "2024-05-02"));
  EXPECT_FALSE(Issue_Reservation_Holds(false, "1", "2024-05-01", "2024-05-02"));
  EXPECT_FALSE(Issue_Reservation_Holds(true, "1", "2024-05-02", "2024-05-02"));
  EXPECT_FALSE(Issue_Reservation_Holds(false, "0", "2024-05-02", "2024-05-02"));
  // The named printer is returned only if the setting is "1" and the name is in the list. A name
  // no longer listed gives "", the same as the setting switched off.
  EXPECT_EQ(Stock_Voucher_Printer("1", "Store", {"Counter", "Store"}), "Store");
  EXPECT_EQ(Stock_Voucher_Printer("1", "Gone", {"Counter", "Store"}), "");
  EXPECT_EQ(Stock_Voucher_Printer("0", "Store", {"Counter", "Store"}), "");
}

}  // namespace
}  // namespace vdo
