/*
 * Fills a database with made-up items, offers and past invoices, then saves new invoices through
 * the real voucher classes and checks the stored rows cell by cell. Seed_Road comes first;
 * Road_Invoices then builds invoices, Run_Road_Offers appends their gift lines using the lists
 * filled by Load_Road_Offers, and Save_Road_Invoice stores each in one transaction. Expected_Rows
 * works out from the invoice alone what should be stored, Saved_Rows reads what is, and
 * Compare_Rows lists the differences. The halves agree because an item's price, points, cost and
 * taxes are computed from its number wherever they are needed. Delete_Saved_Rows takes an invoice
 * out again by the same keys used to read it.
 */
#include "save_road.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/data_table.h"
#include "core/date_text.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/session_trans.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/inv_offers_run.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_tax.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/offer_slice.h"
#include "distribution/invoices/program_offer_list.h"
#include "kit/row_writer.h"
#include "modules/detail_class.h"

namespace vdo::save_road {

using kit::hash2;
using kit::pad;
using kit::text;

namespace {

// The history tags its gift lines with offer numbers taken modulo these counts, so each tag names
// an offer that seed_offers wrote. The whole-invoice offers are the last 5 of the 20 BP offers,
// not 5 more.
constexpr int kBP_Offers = 20, kWhole_Invoice_Offers = 5, kItem_Offers = 10, kSlices = 5, kPrograms = 5;
constexpr const char* kHistory_From = "2023-12-01";
constexpr int kHistory_Days = 110;  // to 2024-03-19

// Tables are named by their logical name throughout; the physical name depends on the session.
std::string phys(const std::string& session, const std::string& table) {
  return Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table));
}

// The single leading letter matters: Run_Road_Offers and Expected_Rows get the number back by
// reading the digits after the first character. A longer prefix would make them compute the facts
// of the wrong item.
std::string item_id(long k) { return "I" + pad(k, 4); }
std::string distr_id(long d) { return "D" + pad(d, 6); }
// One cent is 10,000 millionths, so 1234 cents become 12,340,000 millionths, the amount 12.34.
std::string money(long cents) { return Dec2Text(Decimal::From_Millionths(cents * 10'000)); }

// The item's price, points, cost, weight and tax percentages: fixed by its
// number, so the measured invoices and the expected rows agree.
struct Item_Facts {
  // Weights go through the same cents conversion as money, so a weight_grams of 250 is stored as
  // 2.5. Seeding, invoices and gift lines all do this, which keeps the weight total of the stock
  // voucher consistent.
  long price_cents, bp, bv_cents, cost_cents, weight_grams;
  int tax_1, tax_2;
};
// Prices run from 5.00 to 204.99, points from 0 to 39 and costs from 2.00 to 91.99. Tax follows
// divisibility: item 9 has 14 and 0 percent, item 14 has 0 and 5, item 21 has both, item 10 none.
// Changing a formula here after seeding makes the stored masters disagree with the expected rows.
Item_Facts item_facts(long k) {
  return {500 + static_cast<long>(hash2(k, 1) % 20000), static_cast<long>(hash2(k, 2) % 40),
          static_cast<long>(hash2(k, 3) % 3000), 200 + static_cast<long>(hash2(k, 4) % 9000),
          50 + static_cast<long>(hash2(k, 5) % 900), k % 3 == 0 ? 14 : 0, k % 7 == 0 ? 5 : 0};
}

// Offset 0 is the first day of the history and 109 the last, 2024-03-19; negative offsets give the
// join dates before it.
std::string day(int offset) { return Add_Days_In_Calendar(GREGORIAN, kHistory_From, offset); }

// Writes items, their opening stock and the distributors, giving up at the first row that fails.
// It neither commits nor rolls back; Seed_Road does that for all the seeding together.
bool seed_masters(Db_Connection& db, const std::string& s, const Road_Size& size) {
  // PRFT_RATIO and ROUND_TO carry the two tax percentages, whatever their names suggest.
  kit::Row_Writer items(db, phys(s, "ST_ITEM_TBL"),
                        {"ITEM_ID", "ANAME", "LNAME", "ITEM_TYPE", "PRICE", "COST", "ITEM_WEIGHT", "PRFT_RATIO",
                         "ROUND_TO", "DS_ITEM_CATEGORY", "CAN_DLV"});
  for (long k = 0; k < size.items; ++k) {
    const Item_Facts f = item_facts(k);
    if (!items.add({text(item_id(k)), text("صنف " + std::to_string(k)), text("Item " + std::to_string(k)), text("0"),
                    text(money(f.price_cents)), text(money(f.cost_cents)), text(money(f.weight_grams)),
                    text(std::to_string(f.tax_1)), text(std::to_string(f.tax_2)), text("C" + std::to_string(k % 10)),
                    text("1")}))
      return false;
  }
  // The opening stock of every item in the road's store.
  kit::Row_Writer heads(db, phys(s, "ST_TRANS_HEADERS_TBL"),
                        {"TRANS_TYPE", "VOU_ID", "VOU_DATE", "STORE_ID", "PERIOD_NO", "NO_MODIFY"});
  // One voucher, OPEN1, holds a line per item with a quantity of 1,000,000, so that the balance
  // recheck in Save_Road_Invoice has ample stock to draw on. Its sign is 1, where the issue lines
  // of an invoice have -1.
  kit::Row_Writer stock(db, phys(s, "ST_TRANS_DETAILS_TBL"),
                        {"TRANS_TYPE", "VOU_ID", "COUNTER", "ITEM_ID", "QTY", "ITEM_COST", "PACK_UNITS", "TOTAL_COST",
                         "VOU_SIGN", "STORE_ID", "VOU_DATE", "PERIOD_NO"});
  if (!heads.add({text("ST_RC_OPN_I"), text("OPEN1"), text("2023-12-01"), text(kRoad_Store), text("1"), text("1")}))
    return false;
  for (long k = 0; k < size.items; ++k) {
    const Item_Facts f = item_facts(k);
    if (!stock.add({text("ST_RC_OPN_I"), text("OPEN1"), text(pad(k + 1, 4)), text(item_id(k)), text("1000000"),
                    text(money(f.cost_cents)), text("1"), text(money(f.cost_cents * 1000000)), text("1"),
                    text(kRoad_Store), text("2023-12-01"), text("1")}))
      return false;
  }
  // Join dates fall 0 to 699 days before the history starts, so no distributor has an invoice
  // dated before joining.
  kit::Row_Writer distrs(db, phys(s, "DS_DISTR_TBL"), {"DISTR_ID", "ICODE", "ANAME", "LNAME", "JOIN_DATE", "HELD"});
  for (long d = 0; d < size.distributors; ++d)
    if (!distrs.add({text(distr_id(d)), text(pad(d + 1, 5)), text("موزع " + std::to_string(d)),
                     text("Distributor " + std::to_string(d)), text(day(-static_cast<int>(hash2(d, 7) % 700))),
                     text("0")}))
      return false;
  // The writers are flushed before success is reported, so a failure on the last rows still counts
  // as a failed seeding.
  return items.flush() && heads.flush() && stock.flush() && distrs.flush();
}

// Writes the four kinds of offer with their prizes. Every period covers March 2024, the month
// whose points and gifts Run_Road_Offers reads.
bool seed_offers(Db_Connection& db, const std::string& s, const Road_Size& size) {
  // The item is picked by hash, so reseeding gives the same prizes. Callers shift k by 1000, 2000,
  // 3000 or 4000 to give each kind of offer its own series. Two prizes of one offer may still fall
  // on the same item, and size.items must not be 0.
  const auto prize_item = [&](long k, int n) { return item_id(hash2(k, 100 + n) % size.items); };
  kit::Row_Writer bp(db, phys(s, "DS_OFFER_BP_TBL"),
                     {"DS_OFFER_BP", "ANAME", "LNAME", "HELD", "FROM_DATE", "TO_DATE", "OFFER_BP", "FOR_PROGRAMS",
                      "FOR_ALL_INV", "IS_CATEGORY", "MAX_BP", "SELECTED_ITEMS_MARK"});
  kit::Row_Writer prizes(db, phys(s, "DS_OFFER_BP_PRIZE_TBL"), {"DS_OFFER_BP", "COUNTER", "ITEM_ID", "QTY"});
  for (long k = 0; k < kBP_Offers; ++k) {
    // Offers B000 to B014 ask 100 + 50 × k points, from 100 to 800. B015 to B019 are for the whole
    // invoice and ask 500 + 100 × k, from 2000 to 2400.
    const bool whole = k >= kBP_Offers - kWhole_Invoice_Offers;
    const std::string code = "B" + pad(k, 3);
    if (!bp.add({text(code), text("عرض " + code), text("Offer " + code), text("0"), text("2024-03-01"),
                 text("2024-03-31"), text(std::to_string(whole ? 500 + 100 * k : 100 + 50 * k)), text("0"),
                 text(whole ? "1" : "0"), text("0"), text("0"), text("0")}))
      return false;
    // Offers with an even number get one prize line, those with an odd number two.
    for (int n = 0; n < 1 + static_cast<int>(k % 2); ++n)
      if (!prizes.add({text(code), text(pad(n + 1, 4)), text(prize_item(k, n)), text("1")})) return false;
  }
  kit::Row_Writer items(db, phys(s, "DS_OFFER_FOR_ITEM_TBL"),
                        {"DS_OFFER_FOR_ITEM", "ANAME", "LNAME", "HELD", "FROM_DATE", "TO_DATE", "CHOOSEN",
                         "QTY_FOR_OFFER"});
  kit::Row_Writer item_rows(db, phys(s, "DS_OFFER_FOR_ITEM_DETAIL_TBL"),
                            {"DS_OFFER_FOR_ITEM", "ITEM_TYPE", "COUNTER", "ITEM_ID", "QTY"});
  // Each item offer has three ITEM rows and one BONUS row. The bonus takes counter 0004,
  // continuing the count of the item rows in the same table.
  for (long k = 0; k < kItem_Offers; ++k) {
    const std::string code = "F" + pad(k, 3);
    if (!items.add({text(code), text("عرض " + code), text("Offer " + code), text("0"), text("2024-03-01"),
                    text("2024-03-31"), text("0"), text("3")}))
      return false;
    for (int n = 0; n < 3; ++n)
      if (!item_rows.add({text(code), text("ITEM"), text(pad(n + 1, 4)), text(prize_item(1000 + k, n)), text("1")}))
        return false;
    if (!item_rows.add({text(code), text("BONUS"), text("0004"), text(prize_item(2000 + k, 0)), text("1")}))
      return false;
  }
  kit::Row_Writer slices(db, phys(s, "DS_OFFER_SLICE_HEADER_TBL"),
                         {"DS_OFFER_SLICE", "ANAME", "LNAME", "HELD", "FROM_DATE", "TO_DATE", "MAX_TIMES",
                          "FOR_PROGRAMS"});
  kit::Row_Writer slice_rows(db, phys(s, "DS_OFFER_SLICE_TBL"), {"DS_OFFER_SLICE", "COUNTER", "ITEM_ID", "QTY",
                                                                 "OFFER_BP"});
  // Slices run from January, so their points are gathered over three months rather than one. The
  // steps rise with the offer: S000 has 1000, 2000 and 3000 points, S004 has 5000, 10000 and
  // 15000.
  for (long k = 0; k < kSlices; ++k) {
    const std::string code = "S" + pad(k, 3);
    if (!slices.add({text(code), text("شريحة " + code), text("Slice " + code), text("0"), text("2024-01-01"),
                     text("2024-03-31"), text("0"), text("0")}))
      return false;
    for (int n = 0; n < 3; ++n)
      if (!slice_rows.add({text(code), text(pad(n + 1, 4)), text(prize_item(3000 + k, n)), text("1"),
                           text(std::to_string(1000 * (n + 1) * (k + 1)))}))
        return false;
  }
  kit::Row_Writer programs(
      db, phys(s, "DS_PROGRAM_OFFER_TBL"),
      {"DS_PROGRAM_OFFER", "ANAME", "LNAME", "HELD", "PROGRAM_KIND", "PROGRAM_FROM_DATE", "PROGRAM_TO_DATE",
       "NO_OF_MONTHS", "C1_MONTH1", "C1_MONTH1_FROM_DATE", "C1_MONTH1_TO_DATE", "C1_MONTH1_BP", "C1_MONTH2",
       "C1_MONTH2_FROM_DATE", "C1_MONTH2_TO_DATE", "C1_MONTH2_BP", "PROGRAM_MONTH", "PROGRAM_MONTH_FROM_DATE",
       "PROGRAM_MONTH_TO_DATE", "PROGRAM_BP", "MONTH3_MAX_TIMES"});
  kit::Row_Writer program_items(db, phys(s, "DS_PROGRAM_OFFER_ITEM_TBL"),
                                {"DS_PROGRAM_OFFER", "PROGRAM_CHOICE", "COUNTER", "ITEM_ID", "QTY"});
  // Each program spans January to March, one stage a month, with the month itself written as its
  // first day. Program 0001 asks 100, 100 and then 300 points; program 0005 asks 300, 300 and 700.
  // Codes start at 1, and the history's program tags add 1 to match.
  for (long k = 0; k < kPrograms; ++k) {
    const std::string code = pad(k + 1, 4);
    if (!programs.add({text(code), text("برنامج " + code), text("Program " + code), text("0"), text("C1"),
                       text("2024-01-01"), text("2024-03-31"), text("3"), text("2024-01-01"), text("2024-01-01"),
                       text("2024-01-31"), text(std::to_string(100 + 50 * k)), text("2024-02-01"),
                       text("2024-02-01"), text("2024-02-29"), text(std::to_string(100 + 50 * k)),
                       text("2024-03-01"), text("2024-03-01"), text("2024-03-31"), text(std::to_string(300 + 100 * k)),
                       text("0")}))
      return false;
    // The last digit of the choice, 1 to 3, also picks the prize, so the choices draw separate
    // items. The counter can stay 0001 because the choice tells the rows apart.
    for (const char* choice : {"C11", "C12", "C13"})
      if (!program_items.add({text(code), text(choice), text("0001"), text(prize_item(4000 + k, choice[2] - '0')),
                              text("1")}))
        return false;
  }
  return bp.flush() && prizes.flush() && items.flush() && item_rows.flush() && slices.flush() &&
         slice_rows.flush() && programs.flush() && program_items.flush();
}

// The history: invoices of 1 to 2×history_lines lines over the months
// before the road's day, one in twenty a return, one in five hundred void;
// among the lines the gifts of every offer kind, tagged with their offer.
bool seed_history(Db_Connection& db, const std::string& s, const Road_Size& size) {
  // Each invoice is derived from the seed and its index alone, so the same Road_Size gives the
  // same history on any engine.
  kit::Row_Writer heads(db, phys(s, "AR_INV_TBL"),
                        {"FLAG_TYPE", "DOC_ID", "DISTR_ID", "DOC_DATE", "SL_LOC_ID", "STORE_ID", "TOTAL_VAL",
                         "NET_VAL", "TOTAL_BP", "TOTAL_BV", "DISC_RATIO", "VOU_SIGN", "VOID", "PERIOD_NO"});
  kit::Row_Writer lines(db, phys(s, "SA_INVOICES_ITEMS_TBL"),
                        {"DOC_TYPE", "DOC_ID", "COUNTER", "ITEM_ID", "QTY", "ST_QTY", "DLV_QTY", "PRICE",
                         "NET_VALUE", "NET_TOTAL", "ITEM_BP", "ITEM_BV", "GIFT_TYPE", "DS_PRIZE_ROW_ID", "DOC_DATE",
                         "STORE_ID", "PACK_UNITS"});
  const std::uint64_t seed = size.seed;
  for (long i = 0; i < size.history; ++i) {
    // One hash settles several traits, which ties them together. Returns are multiples of 20 and
    // so always even, which puts them at kRoad_Loc. Voids leave 1 when divided by 500, so they are
    // odd, belong to L2 and are never returns.
    const std::uint32_t pick = hash2(seed * 1'000'003 + i, 1);
    const bool ret = pick % 20 == 0;
    // A return is RC when the hash also divides by 40, otherwise RD. A sale is CR for one hash in
    // three, otherwise CA.
    const std::string type = ret ? (pick % 40 == 0 ? "RC" : "RD") : (pick % 3 == 0 ? "CR" : "CA");
    const std::string id = "H" + pad(i, 8);
    const std::string date = day(static_cast<int>(hash2(seed, i) % kHistory_Days));
    // With history_lines of 5 this gives 1 to 9 lines, 5 on average. history_lines must be at
    // least 1.
    const int count = 1 + static_cast<int>(hash2(seed + 7, i) % (2 * size.history_lines - 1));
    long total_cents = 0, total_bp = 0, total_bv = 0;
    for (int n = 0; n < count; ++n) {
      // Different bits of one hash choose the item, the quantity, the kind of gift and the offer
      // number. Moving a shift changes the whole seeded history.
      const std::uint32_t h = hash2(seed * 31 + i, 10 + n);
      const long item = h % size.items;
      const Item_Facts f = item_facts(item);
      const long qty = 1 + (h >> 12) % 4;
      int kind = 0;
      std::string tag;
      // Only the first line of a sale can be a gift, and four of the eight cases make it one, so
      // about half the sales carry a gift. Returns carry none. The tag is built like the codes in
      // seed_offers: number 3 gives B003, S003 or F003, while programs count from 0001.
      if (n == 0 && !ret) {
        switch ((h >> 20) % 8) {
          case 0: kind = 7, tag = "B" + pad((h >> 4) % kBP_Offers, 3); break;
          case 1: kind = 8, tag = "S" + pad((h >> 4) % kSlices, 3); break;
          case 2: kind = (h & 1) != 0 ? 151 : 152, tag = "F" + pad((h >> 4) % kItem_Offers, 3); break;
          case 3: kind = 13, tag = pad(1 + (h >> 4) % kPrograms, 4); break;
          default: break;
        }
      }
      // Gifts have no price or points, so the header totals added up below come from the sold
      // lines only.
      const long price = kind == 0 ? f.price_cents : 0;
      const long bp = kind == 0 ? f.bp : 0;
      const long bv = kind == 0 ? f.bv_cents : 0;
      total_cents += price * qty, total_bp += bp * qty, total_bv += bv * qty;
      if (!lines.add({text(type), text(id), text(pad(n + 1, 4)), text(item_id(item)), text(std::to_string(qty)),
                      text(std::to_string(qty)), text(ret ? "0" : std::to_string(qty)), text(money(price)),
                      text(money(price)), text(money(price * qty)), text(std::to_string(bp)), text(money(bv)),
                      text(std::to_string(kind)), text(tag), text(date), text(kRoad_Store), text("1")}))
        return false;
    }
    // The header is written after its lines because its totals are known only then. A return keeps
    // positive totals and is told apart by the sign -1.
    if (!heads.add({text(type), text(id), text(distr_id(hash2(seed + 3, i) % size.distributors)), text(date),
                    text(pick % 2 == 0 ? kRoad_Loc : "L2"), text(kRoad_Store), text(money(total_cents)),
                    text(money(total_cents)), text(std::to_string(total_bp)), text(money(total_bv)), text("0"),
                    text(ret ? "-1" : "1"), text(pick % 500 == 1 ? "1" : "0"), text("1")}))
      return false;
  }
  return heads.flush() && lines.flush();
}

// Same scale as money, but kept as a number: 1234 cents give 12.34.
Decimal cents_dec(long cents) { return Decimal::From_Millionths(cents * 10'000); }

// Text that cannot be read as a number gives a default Decimal instead of an error.
Decimal dec_of(const std::string& text) {
  Decimal d;
  return Text2Dec(text, d) == 0 ? d : Decimal();
}

// Used both to save a line and to predict its row, so the two sides multiply and write the sum in
// the same way. A price of 12.34 and a quantity of 3 give 37.02.
std::string line_total(const Road_Line& line) {
  Decimal total;
  Dec_Mul(line.price, line.qty, 6, total);
  return Dec2Text(total);
}

Column_Value value(const std::string& text) { return Column_Value{text, false}; }

// The audit columns and serials every table may carry.
bool audit_column(const std::string& column) {
  // These values are not derived from the invoice, so Compare_Rows leaves the columns out.
  // Otherwise its rule that an unnamed column must be empty would report each one that had been
  // filled.
  static const std::set<std::string> kAudit = {"S_SERIAL", "MODULE_ID", "COMP_ID",  "LAST_DATE", "USER_ID",
                                               "LAST_USER", "SENT",      "ADD_TIME", "ADD_DATE",  "SITE_ID",
                                               "S_ACC_ID"};
  return kAudit.count(column) != 0;
}

// Null, blank text, the zero date and a number equal to zero all count as empty, so a column left
// at its default matches whether the table stores null, '' or 0.00.
bool empty_like(const Column_Value& v) {
  if (v.is_null || Trim_Text(v.text).empty() || v.text == "0000-00-00") return true;
  return Is_Num_Text(v.text) == kLogicTrue && Text2Num(v.text) == 0;
}

// The order of the tests matters. Two empty values match first, so null equals 0; after that a
// null can only face a real value, and differs.
bool same_value(const Column_Value& a, const Column_Value& b) {
  if (empty_like(a) && empty_like(b)) return true;
  if (a.is_null != b.is_null) return false;
  // Numbers are compared by value, so 10.5 equals 10.50. The search for a minus starts at the
  // second character: -5 is still a number, while a date such as 2024-03-01 is compared as text.
  if (Is_Num_Text(a.text) == kLogicTrue && Is_Num_Text(b.text) == kLogicTrue && a.text.find('-', 1) == std::string::npos)
    return dec_of(a.text) == dec_of(b.text);
  return Trim_Text(a.text) == Trim_Text(b.text);
}

}  // namespace

// Wider than what Seed_Road fills: the two tax tables and DS_OFFER_BP_ITEM_CLASSIFY_TBL get no
// rows from it.
const std::vector<std::string>& Road_Tables() {
  static const std::vector<std::string> kTables = {
      "ST_ITEM_TBL",          "ST_TRANS_HEADERS_TBL",        "ST_TRANS_DETAILS_TBL",  "DS_DISTR_TBL",
      "AR_INV_TBL",           "SA_INVOICES_ITEMS_TBL",       "DS_INV_HEADER_TAX_TBL", "DS_INV_DETAIL_ITEM_TAX_TBL",
      "DS_OFFER_BP_TBL",      "DS_OFFER_BP_PRIZE_TBL",       "DS_OFFER_BP_ITEM_CLASSIFY_TBL",
      "DS_OFFER_FOR_ITEM_TBL", "DS_OFFER_FOR_ITEM_DETAIL_TBL", "DS_OFFER_SLICE_HEADER_TBL", "DS_OFFER_SLICE_TBL",
      "DS_PROGRAM_OFFER_TBL", "DS_PROGRAM_OFFER_ITEM_TBL"};
  return kTables;
}

// Saved_Rows and Delete_Saved_Rows walk this list. A table added here also needs its key in
// invoice_rows_where, which treats unknown names as stock tables, its place in the has_counter
// test, and its rows in Expected_Rows.
const std::vector<std::string>& Road_Written_Tables() {
  static const std::vector<std::string> kTables = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL",
                                                   "ST_TRANS_DETAILS_TBL", "DS_INV_HEADER_TAX_TBL",
                                                   "DS_INV_DETAIL_ITEM_TAX_TBL"};
  return kTables;
}

// All the seeding is one transaction, so a failure at any step leaves no partial data behind.
// Returns 0 on success and 1 on failure.
int Seed_Road(Db_Connection& db, const std::string& session, const Road_Size& size, std::string& error) {
  const bool ok = db.begin() && seed_masters(db, session, size) && seed_offers(db, session, size) &&
                  seed_history(db, session, size) && db.commit();
  if (ok) return 0;
  // The message is taken before the rollback, which is itself a call on the same connection and
  // could replace it.
  error = db.last_error().message;
  db.rollback();
  return 1;
}

// Only the distributor depends on first; items and quantities follow k and the seed. Two batches
// with different values of first therefore hold the same baskets for other distributors.
std::vector<Road_Invoice> Road_Invoices(const Road_Size& size, int first, int count, int lines) {
  std::vector<Road_Invoice> out;
  for (int k = 0; k < count; ++k) {
    Road_Invoice invoice;
    invoice.distr = distr_id((first + k) % size.distributors);
    std::set<long> used;
    for (int n = 0; n < lines; ++n) {
      // A repeated item moves on to the next free number, wrapping at the end: with 100 items, a
      // taken 99 becomes 0. The search ends only while an unused item is left, so lines must not
      // exceed size.items.
      long item = hash2(size.seed * 977 + k, n) % size.items;
      while (used.count(item) != 0) item = (item + 1) % size.items;
      used.insert(item);
      const Item_Facts f = item_facts(item);
      Road_Line line;
      line.item = item_id(item);
      // Quantities run from 1 to 3.
      line.qty = Decimal::Of_Int(1 + static_cast<int>(hash2(k, 500 + n) % 3));
      line.price = cents_dec(f.price_cents);
      line.bp = Decimal::Of_Int(static_cast<int>(f.bp));
      line.bv = cents_dec(f.bv_cents);
      line.cost = cents_dec(f.cost_cents);
      line.weight = cents_dec(f.weight_grams);
      invoice.lines.push_back(line);
    }
    out.push_back(std::move(invoice));
  }
  return out;
}

// The lists start empty. Load_Road_Offers fills four of them; programs is not one of those and is
// asked directly in Run_Road_Offers.
Road_Offers::Road_Offers()
    : bp(std::make_unique<C_DS_Offer_BP_List>()),
      for_item(std::make_unique<C_DS_Offer_for_item_List>()),
      slices(std::make_unique<C_DS_Offer_Slice_List>()),
      program_offers(std::make_unique<C_DS_Offer_BP_List>()),
      programs(std::make_unique<C_DS_Program_Offer_List>()) {}
// Defined here because destroying the unique_ptr members needs the complete list classes.
Road_Offers::~Road_Offers() = default;

// Loads the offers for kRoad_Date, stopping at the first failure and returning its code. The lists
// loaded before that keep their contents.
int Load_Road_Offers(const std::string& session, const TC_SA_Params& params, Road_Offers& offers) {
  // The loaders of the BP and program lists take a non-const pointer, hence the cast.
  TC_SA_Params* p = const_cast<TC_SA_Params*>(&params);
  int rc = Load_Offer_For_Item_List(session, kRoad_Date, *offers.for_item);
  if (rc == 0) rc = Load_Offer_BP_List(session, kRoad_Date, *offers.bp, p);
  if (rc == 0) rc = Load_Offer_Slice_List(session, kRoad_Date, *offers.slices);
  if (rc == 0) rc = Load_Offer_Program_List(session, kRoad_Date, *offers.program_offers, p);
  return rc;
}

// Works out the gifts the invoice earns and appends them to its lines. Call it once for each
// invoice, before saving: on a second call the gifts already added would go in as ordinary input
// lines. The invoice is changed only in the last loop, after every step that can return an error,
// so a failed run leaves it as it was.
int Run_Road_Offers(const std::string& session, const TC_SA_Params& params, Road_Offers& offers,
                    Road_Invoice& invoice) {
  (void)params;
  Offer_Run_Input in;
  Dec_Sum invoice_bp;
  for (const Road_Line& line : invoice.lines) {
    Offer_Run_Line run;
    run.item = line.item;
    run.kind = line.kind;
    run.qty = line.qty;
    Decimal bp;
    // Points count per line: 12 points at a quantity of 3 give 36, both for the line and toward
    // the invoice total.
    if (Dec_Mul(line.bp, line.qty, 6, bp) != 0) return kErr_Invalid_Data;
    run.total_item_bp = bp;
    invoice_bp.Add(bp);
    in.lines.push_back(run);
  }
  if (invoice_bp.Status() != 0) return kErr_Invalid_Data;
  in.invoice_bp = invoice_bp.Total();
  // The BP offers: the month's BP at the centre and the month's gifts.
  const std::string from = "2024-03-01", to = "2024-03-31";
  // Limits the month's points to the road's location. The location is bound as a parameter, and
  // the condition relies on the alias A for the invoice table in the query.
  Sql_Lines at_centre;
  at_centre.lines.push_back("A.SL_LOC_ID = :OFFER_LOC_ID");
  at_centre.params.push_back({"OFFER_LOC_ID", kRoad_Loc, IS_TEXT, false});
  if (const int rc = Get_Distr_Net_BP_Value(session, invoice.distr, from, to, at_centre, in.month_bp); rc != 0)
    return rc;
  const std::string distr = invoice.distr;
  // Looked up item by item while the offers run, counting gifts of kind 7, the kind the history
  // gives to BP-offer gifts. The session is captured by reference, so this function must not
  // outlive the call; it lives in the local input and does not.
  in.month_gift_qty = [&session, distr, from, to](const std::string& item) {
    return Get_Distr_Item_Gift_Qty(session, distr, item, from, to, 7);
  };
  in.bp_offers = Snapshot_BP_Offers(*offers.bp);
  // The slices: each offer's period BP and its grants.
  for (int i = 0; i < offers.slices->Count(); ++i) {
    // Each slice counts points over its own dates and adds this invoice, which is not stored yet:
    // 900 earned before and 150 now are judged as 1050. A failed read of the points ends the run,
    // while a failed sum or grant only passes over that slice.
    TC_DS_OFFER_SLICE& offer = *offers.slices->Get_Item(i);
    Decimal period_bp, total;
    if (const int rc = Get_Distr_Net_BP_Value(session, distr, offer.From_Date(), offer.To_Date(), Sql_Lines{},
                                              period_bp);
        rc != 0)
      return rc;
    if (Dec_Add(period_bp, in.invoice_bp, total) != 0) continue;
    O_Data_Table granted;
    if (offer.get_Distr_Offer_items(distr, total, granted) != 0) continue;
    for (int row = 0; row < granted.Rows_Count(); ++row)
      in.slices.push_back({offer.Code(), granted.Get_Cell_AsText("ITEM_ID", row),
                           dec_of(granted.Get_Cell_AsText("QTY", row)),
                           dec_of(granted.Get_Cell_AsText("STEP_BP", row))});
  }
  in.item_offers = Snapshot_Item_Offers(*offers.for_item);
  // The programs the distributor may choose on this invoice.
  O_Data_Table choices;
  offers.programs->get_distr_all_programs(session, distr, "2020-01-01", kRoad_Date, in.invoice_bp, choices);

  for (const Offer_Gift_Line& gift : Offer_Run_Lines(in)) {
    // An item already on the invoice lends its cost and weight to the gift; otherwise they come
    // from the item's number. The search is repeated for each gift because adding a line can
    // invalidate iterators. Price and points are not set, so a gift adds nothing of its own to
    // them here.
    const auto master = std::find_if(invoice.lines.begin(), invoice.lines.end(),
                                     [&](const Road_Line& l) { return l.item == gift.item; });
    Road_Line line;
    line.item = gift.item;
    line.kind = gift.kind;
    line.tag = gift.tag;
    line.qty = gift.qty;
    const long k = std::atol(gift.item.c_str() + 1);
    const Item_Facts f = item_facts(k);
    line.cost = master != invoice.lines.end() ? master->cost : cents_dec(f.cost_cents);
    line.weight = master != invoice.lines.end() ? master->weight : cents_dec(f.weight_grams);
    invoice.lines.push_back(line);
  }
  return 0;
}

// Fills a voucher as a user's invoice would be, then saves it, issues its stock and updates the
// delivered quantities in one transaction. The result is cleared at the start and set only after
// the transaction has ended well, so a failure leaves no ids in it.
int Save_Road_Invoice(const std::string& session, const TC_SA_Params& params, const Road_Invoice& invoice,
                      Road_Saved& saved) {
  saved = Road_Saved{};
  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> voucher = Create_DS_ABS_INV(session, "SA", invoice.type, error);
  if (!voucher) return kErr_Invalid_Data;
  voucher->Params = &params;
  voucher->set_prop_astext("DISTR_ID", invoice.distr);
  voucher->Get_Prop("Doc_Date")->SetAsDate(kRoad_Date);
  voucher->set_prop_astext("STORE_ID", kRoad_Store);
  voucher->set_prop_astext("LOC_ID", kRoad_Loc);
  Dec_Sum total, bp, bv;
  O_Abs_Detail_Class& items = voucher->Items();
  for (const Road_Line& line : invoice.lines) {
    // Add_Empty_Row returns the new number of rows, so the new row's index is one less.
    const int row = items.Add_Empty_Row() - 1;
    const std::string line_sum = line_total(line);
    items.Get_Col("ITEM_ID")->Set_AsText(row, line.item);
    items.Get_Col("Qty")->Set_AsText(row, Dec2Text(line.qty));
    items.Get_Col("Unit_Price")->Set_AsText(row, Dec2Text(line.price));
    // There is no discount on the road: the net price equals the unit price, and NET_VAL below
    // equals TOTAL_VAL.
    items.Get_Col("Net_Price")->Set_AsText(row, Dec2Text(line.price));
    items.Get_Col("Total_Price")->Set_AsText(row, line_sum);
    items.Get_Col("Item_Cost")->Set_AsText(row, Dec2Text(line.cost));
    items.Get_Col("ITEM_BP")->Set_AsText(row, Dec2Text(line.bp));
    items.Get_Col("ITEM_BV")->Set_AsText(row, Dec2Text(line.bv));
    items.Get_Col("GIFT_TYPE")->Set_AsText(row, std::to_string(line.kind));
    items.Get_Col("DS_PRIZE_ROW_ID")->Set_AsText(row, line.tag);
    items.Get_Col("ST_QTY")->Set_AsText(row, Dec2Text(line.qty));
    total.Add(dec_of(line_sum));
    Decimal points;
    // The same variable serves points first and then BV; each product is added to its sum before
    // the next overwrites it.
    Dec_Mul(line.bp, line.qty, 6, points);
    bp.Add(points);
    Dec_Mul(line.bv, line.qty, 6, points);
    bv.Add(points);
  }
  // Checked before the transaction starts, so this return has nothing to undo.
  if (total.Status() != 0 || bp.Status() != 0 || bv.Status() != 0) return kErr_Invalid_Data;
  voucher->set_prop_astext("TOTAL_VAL", Dec2Text(total.Total()));
  voucher->set_prop_astext("NET_VAL", Dec2Text(total.Total()));
  voucher->set_prop_astext("TOTAL_BP", Dec2Text(bp.Total()));
  voucher->set_prop_astext("TOTAL_BV", Dec2Text(bv.Total()));

  int rc = Start_Session_Trans(session);
  if (rc != 0) return rc;
  rc = voucher->Save2Disk();
  // Read only after the save, since no number was given to the voucher above. The stock voucher
  // and the delivery update both need it.
  const std::string doc_id = voucher->get_prop_astext("Doc_Id");
  Inv_Stock_Source source;
  source.inv_type = invoice.type;
  source.doc_id = doc_id;
  source.doc_date = kRoad_Date;
  source.store_id = kRoad_Store;
  source.distr_id = invoice.distr;
  for (const Road_Line& line : invoice.lines)
    source.lines.push_back({line.item, std::to_string(line.kind), line.qty, Decimal::Of_Int(1), line.cost, line.weight});
  Inv_Stock_Result stock;
  if (rc == 0) rc = Save_Inv_Stock_Voucher(session, source, stock);
  // The balances are checked again after the issue and inside the transaction, so a shortage code
  // still undoes the invoice. Without stock lines there is nothing to check.
  if (rc == 0 && stock.lines_written) {
    TStringList items_issued;
    for (const Inv_Stock_Line& line : source.lines) items_issued.push_back(line.item_id);
    std::vector<std::pair<std::string, Decimal>> shortages;
    rc = Recheck_Store_Balance(session, kRoad_Store, items_issued, shortages);
  }
  if (rc == 0) rc = Update_Inv_Dlv_Qty(session, invoice.type, doc_id);
  // End_Session_Trans receives only the session, so the failure must be recorded there before the
  // call. It is cleared afterwards so that the next invoice does not start with this one's error.
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int ended = End_Session_Trans(session);
  Set_Session_Error_No(session, 0);
  // The first failing step wins; the result of ending the transaction counts only when all steps
  // before it succeeded.
  if (rc == 0) rc = ended;
  if (rc == 0) saved = Road_Saved{doc_id, stock.voucher_id};
  return rc;
}

// Builds the rows from the invoice, the two ids and the tax percentage, without reading the
// database. Values are matched to columns by position, so a column added to a list needs its value
// at the same place in each row. Columns not listed are expected to be empty.
std::vector<Road_Rows> Expected_Rows(const Road_Invoice& invoice, const Road_Saved& saved, Decimal tax_percent) {
  std::vector<Road_Rows> out;
  Road_Rows head{"AR_INV_TBL", {}, {}}, lines{"SA_INVOICES_ITEMS_TBL", {}, {}};
  Road_Rows st_head{"ST_TRANS_HEADERS_TBL", {}, {}}, st_lines{"ST_TRANS_DETAILS_TBL", {}, {}};
  Road_Rows tax_head{"DS_INV_HEADER_TAX_TBL", {}, {}}, tax_lines{"DS_INV_DETAIL_ITEM_TAX_TBL", {}, {}};
  lines.columns = {"DOC_TYPE", "DOC_ID",   "COUNTER",  "ITEM_ID",   "QTY",     "PRICE",  "NET_VALUE",
                   "NET_TOTAL", "COST",    "ST_QTY",   "DLV_QTY",   "ITEM_BP", "ITEM_BV", "GIFT_TYPE",
                   "DS_PRIZE_ROW_ID", "PACK_UNITS", "DOC_DATE", "STORE_ID", "PERIOD_NO"};
  st_lines.columns = {"TRANS_TYPE", "VOU_ID",   "COUNTER",  "ITEM_ID",  "QTY",       "ITEM_COST", "NEW_COST",
                      "PACK_UNITS", "TOTAL_COST", "RATIO",  "VOU_SIGN", "STORE_ID", "VOU_DATE", "PERIOD_NO"};
  tax_lines.columns = {"DOC_TYPE", "DOC_ID", "COUNTER", "ITEM_ID", "STORE_ID", "GIFT_TYPE", "DOC_DATE", "BRANCH_ID",
                       "TAX_1_PERCENT", "TAX_2_PERCENT", "TAX_1_AMOUNT", "TAX_2_AMOUNT", "VOU_SIGN", "QTY",
                       "UNIT_PRICE_BEFORE_TAX", "UNIT_PRICE_AFTER_TAX", "NET_TOTAL_BEFORE_TAX",
                       "NET_TOTAL_AFTER_TAX"};
  const std::string trans_type = Inv_Stock_Trans_Type(invoice.type);
  Dec_Sum total, bp, bv, weight, cost, tax_1, tax_2, before;
  // The tax rows are numbered on their own because some lines have none: for kinds 0, 8, 0 the
  // invoice counters are 0001 to 0003, but the tax counters are 0001 and 0002.
  int counter = 0, taxed = 0;
  for (const Road_Line& line : invoice.lines) {
    ++counter;
    const std::string c = pad(counter, 4), sum = line_total(line);
    total.Add(dec_of(sum));
    Decimal points, line_cost, line_weight;
    Dec_Mul(line.bp, line.qty, 6, points);
    bp.Add(points);
    Dec_Mul(line.bv, line.qty, 6, points);
    bv.Add(points);
    Dec_Mul(line.cost, line.qty, 6, line_cost);
    Dec_Mul(line.qty, line.weight, 6, line_weight);
    cost.Add(line_cost);
    weight.Add(line_weight);
    const std::string qty = Dec2Text(line.qty), kind = std::to_string(line.kind);
    lines.rows.push_back({value(invoice.type), value(saved.doc_id), value(c), value(line.item), value(qty),
                          value(Dec2Text(line.price)), value(Dec2Text(line.price)), value(sum),
                          value(Dec2Text(line.cost)), value(qty), value(qty), value(Dec2Text(line.bp)),
                          value(Dec2Text(line.bv)), value(kind), value(line.tag), value("1"), value(kRoad_Date),
                          value(kRoad_Store), value("003")});
    // The line's kind lands in the RATIO column of the stock table. The sign is -1 because the
    // goods leave the store.
    st_lines.rows.push_back({value(trans_type), value(saved.voucher_id), value(c), value(line.item), value(qty),
                             value(Dec2Text(line.cost)), value(Dec2Text(line.cost)), value("1"),
                             value(Dec2Text(line_cost)), value(kind),
                             value("-1"), value(kRoad_Store), value(kRoad_Date), value("003")});
    // Slice gifts carry no tax row.
    if (line.kind == 8) continue;
    const Item_Facts f = item_facts(std::atol(line.item.c_str() + 1));
    T_Item_Tax split;
    // The line's sum is the amount after tax; the split gives the two taxes and the amount before
    // them. Each line is split separately, and the tax header below adds up the split results.
    Split_Item_Tax(dec_of(sum), line.qty, Decimal::Of_Int(f.tax_1), Decimal::Of_Int(f.tax_2), Decimal(), split);
    tax_1.Add(split.tax_1);
    tax_2.Add(split.tax_2);
    before.Add(split.total_before);
    tax_lines.rows.push_back({value(invoice.type), value(saved.doc_id), value(pad(++taxed, 4)), value(line.item),
                              value(kRoad_Store), value(kind), value(kRoad_Date), value(kRoad_Loc),
                              value(std::to_string(f.tax_1)), value(std::to_string(f.tax_2)),
                              value(Dec2Text(split.tax_1)), value(Dec2Text(split.tax_2)), value("1"), value(qty),
                              value(Dec2Text(split.unit_before)), value(Dec2Text(line.price)),
                              value(Dec2Text(split.total_before)), value(sum)});
  }
  const std::string net = Dec2Text(total.Total());
  // The invoice tax on the whole net, kept at six decimals.
  Decimal add_tax, after_tax;
  Calc_Inv_Add_Tax(total.Total(), tax_percent, add_tax);
  Dec_Add(total.Total(), add_tax, after_tax);
  head.columns = {"FLAG_TYPE", "DOC_ID",   "DISTR_ID",  "DOC_DATE", "SL_LOC_ID",   "STORE_ID",
                  "TOTAL_VAL", "NET_VAL",  "TOTAL_BP",  "TOTAL_BV", "VOU_SIGN",    "VOID",
                  "PERIOD_NO", "VE_DATE",  "INV_ADD_TAX", "INV_NET_AFTER_TAX", "REC_OWNER"};
  head.rows.push_back({value(invoice.type), value(saved.doc_id), value(invoice.distr), value(kRoad_Date),
                       value(kRoad_Loc), value(kRoad_Store), value(net), value(net), value(Dec2Text(bp.Total())),
                       value(Dec2Text(bv.Total())), value("1"), value("0"), value("003"), value(kRoad_Date),
                       value(Dec2Text(add_tax)), value(Dec2Text(after_tax)), value("U")});
  // The stock voucher names the distributor as its customer; V_DISTR_ID
  // keeps the stock module's empty code.
  st_head.columns = {"TRANS_TYPE", "VOU_ID",     "VOU_DATE",  "STORE_ID", "V_DISTR_ID", "CUS_VEN_ID", "ORG_VOU",
                     "TRNSF_TYPE", "NO_MODIFY", "LABOR",     "TOTAL_COST", "PERIOD_NO", "REC_OWNER"};
  // LABOR holds the total weight of the goods, and ORG_VOU and TRNSF_TYPE point back to the
  // invoice's number and type.
  st_head.rows.push_back({value(trans_type), value(saved.voucher_id), value(kRoad_Date), value(kRoad_Store),
                          value("0000000000"), value(invoice.distr), value(saved.doc_id), value(invoice.type),
                          value("1"), value(Dec2Text(weight.Total())), value(Dec2Text(cost.Total())), value("003"),
                          value("U")});
  Decimal after;
  // The after-tax total is rebuilt from the split amounts, so it covers only the lines that have a
  // tax row.
  Dec_Add(before.Total(), tax_1.Total(), after);
  Dec_Add(after, tax_2.Total(), after);
  tax_head.columns = {"FLAG_TYPE", "DOC_ID", "DISTR_ID", "STORE_ID", "SL_LOC_ID", "DOC_DATE", "TOTAL_VAL", "VOU_SIGN",
                      "TAX_1_AMOUNT", "TAX_2_AMOUNT", "INV_NET_BEFORE_TAX", "INV_NET_AFTER_TAX"};
  tax_head.rows.push_back({value(invoice.type), value(saved.doc_id), value(invoice.distr), value(kRoad_Store),
                           value(kRoad_Loc), value(kRoad_Date), value(net), value("1"),
                           value(Dec2Text(tax_1.Total())), value(Dec2Text(tax_2.Total())),
                           value(Dec2Text(before.Total())), value(Dec2Text(after))});
  out.push_back(std::move(head));
  out.push_back(std::move(lines));
  out.push_back(std::move(st_head));
  out.push_back(std::move(st_lines));
  out.push_back(std::move(tax_head));
  out.push_back(std::move(tax_lines));
  return out;
}

namespace {

// The key condition of the invoice's rows in a written table.
std::pair<std::string, std::vector<std::string>> invoice_rows_where(const std::string& table,
                                                                    const Road_Invoice& invoice,
                                                                    const Road_Saved& saved) {
  // The tables name their key columns differently: invoice headers use FLAG_TYPE, invoice lines
  // DOC_TYPE, and the stock tables the transaction type with the voucher's own number.
  if (table == "AR_INV_TBL" || table == "DS_INV_HEADER_TAX_TBL")
    return {"FLAG_TYPE = :A AND DOC_ID = :B", {invoice.type, saved.doc_id}};
  if (table == "SA_INVOICES_ITEMS_TBL" || table == "DS_INV_DETAIL_ITEM_TAX_TBL")
    return {"DOC_TYPE = :A AND DOC_ID = :B", {invoice.type, saved.doc_id}};
  return {"TRANS_TYPE = :A AND VOU_ID = :B", {Inv_Stock_Trans_Type(invoice.type), saved.voucher_id}};
}

// Expects exactly the two values that go with :A and :B, in that order. They are bound rather than
// written into the SQL.
Sql_Statement keyed(const std::string& sql, const std::vector<std::string>& values) {
  Sql_Statement s(sql);
  s.bind_text("A", values[0]);
  s.bind_text("B", values[1]);
  return s;
}

}  // namespace

// Reads every column, not just the expected ones, so that a value stored where none was expected
// shows up too. If one read fails the result is empty, and Compare_Rows then reports each table as
// not read.
std::vector<Road_Rows> Saved_Rows(Db_Connection& db, const std::string& session, const Road_Invoice& invoice,
                                  const Road_Saved& saved) {
  std::vector<Road_Rows> out;
  for (const std::string& table : Road_Written_Tables()) {
    const auto [where, values] = invoice_rows_where(table, invoice, saved);
    // Lines are read in counter order because Compare_Rows pairs rows by position. The three
    // header tables are read without an order.
    const bool has_counter = table != "AR_INV_TBL" && table != "DS_INV_HEADER_TAX_TBL" && table != "ST_TRANS_HEADERS_TBL";
    Db_Result r;
    Road_Rows rows{table, {}, {}};
    if (!db.select(keyed("SELECT * FROM " + phys(session, table) + " WHERE " + where +
                             (has_counter ? " ORDER BY COUNTER" : ""),
                         values),
                   r))
      return {};
    for (const Column_Info& c : r.columns()) rows.columns.push_back(c.name);
    for (r.first(); !r.eof(); r.next()) {
      std::vector<Column_Value> row;
      for (int c = 0; c < static_cast<int>(rows.columns.size()); ++c) row.push_back(r.value(c));
      rows.rows.push_back(std::move(row));
    }
    out.push_back(std::move(rows));
  }
  return out;
}

// Stops at the first failure and opens no transaction of its own, so a caller who needs all or
// nothing must hold one.
bool Delete_Saved_Rows(Db_Connection& db, const std::string& session, const Road_Invoice& invoice,
                       const Road_Saved& saved) {
  for (const std::string& table : Road_Written_Tables()) {
    const auto [where, values] = invoice_rows_where(table, invoice, saved);
    if (!db.execute(keyed("DELETE FROM " + phys(session, table) + " WHERE " + where, values))) return false;
  }
  return true;
}

// Returns one message per difference; an empty list means that everything compared matched. Tables
// are paired by name, so the order of the two lists does not matter.
std::vector<std::string> Compare_Rows(const std::vector<Road_Rows>& expected, const std::vector<Road_Rows>& saved) {
  std::vector<std::string> out;
  for (const Road_Rows& want : expected) {
    const auto got = std::find_if(saved.begin(), saved.end(), [&](const Road_Rows& r) { return r.table == want.table; });
    if (got == saved.end()) {
      out.push_back(want.table + ": not read");
      continue;
    }
    // With different row counts the positions no longer correspond, so only the counts are
    // reported and the cells are left out.
    if (got->rows.size() != want.rows.size()) {
      out.push_back(want.table + ": " + std::to_string(got->rows.size()) + " rows, expected " +
                    std::to_string(want.rows.size()));
      continue;
    }
    for (std::size_t r = 0; r < want.rows.size(); ++r)
      for (std::size_t c = 0; c < got->columns.size(); ++c) {
        const std::string& column = got->columns[c];
        if (audit_column(column)) continue;
        const auto at = std::find_if(want.columns.begin(), want.columns.end(),
                                     [&](const std::string& w) { return compare_no_case(w, column) == 0; });
        // A column that Expected_Rows does not name is expected to be null: a stored 0 or blank
        // passes as empty, while a stored 5 is reported.
        const Column_Value expected_value =
            at == want.columns.end() ? Column_Value{"", true} : want.rows[r][at - want.columns.begin()];
        if (!same_value(expected_value, got->rows[r][c]))
          out.push_back(want.table + " row " + std::to_string(r + 1) + " " + column + ": saved '" +
                        (got->rows[r][c].is_null ? "<null>" : got->rows[r][c].text) + "', expected '" +
                        (expected_value.is_null ? "<null>" : expected_value.text) + "'");
      }
  }
  return out;
}

long Row_Count(const std::vector<Road_Rows>& tables) {
  long n = 0;
  for (const Road_Rows& t : tables) n += static_cast<long>(t.rows.size());
  return n;
}

}  // namespace vdo::save_road
