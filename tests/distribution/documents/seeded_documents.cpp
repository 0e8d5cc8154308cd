/*
 * Fills a database with random but repeatable business documents and keeps, beside them, a plain
 * integer tally of what the database should then hold. Each seeding function starts a generator
 * from the caller's seed, inserts its base rows, then runs the document routines while adding and
 * subtracting the same quantities in local maps and structs. Counts and tallies go back through
 * `out`; a nonzero answer stops the run, with `what` naming the step that failed. The order of the
 * random draws is part of the result: a draw added or removed in the middle changes the documents
 * that follow it for the same seed.
 */
#include "seeded_documents.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/change_inv_save.h"
#include "distribution/documents/compensation.h"
#include "distribution/documents/multi_issue.h"
#include "distribution/documents/ret_receipt.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/documents/sales_order.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sales_types.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/shipments/ship_trans.h"
#include "ledger_oracle.h"

namespace vdo::testing_ledger {

namespace {

// Pads the day to two digits, so within the fixed month text order is also date order. The
// argument is not checked; the callers here keep it between 1 and 31.
std::string day(int d) {
  char text[16];
  std::snprintf(text, sizeof text, "2024-03-%02d", d);
  return text;
}

// Expects an amount that is not negative, since `/` and `%` keep the sign in both parts. 5 becomes
// "0.05" and 12345 becomes "123.45".
std::string cents(long long c) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", c / 100, c % 100);
  return text;
}

// Gives 0 to n - 1 and takes exactly one number from the generator. n must be at least 1, because
// 0 would divide by zero. The plain remainder is fixed by the language, so these draws match under
// any standard library, which the standard does not promise for its distribution classes.
int pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

// One move of one shipment: its day, its place in the shipment's road
// (moves of a shipment go in this order), the step and the driver.
struct Move {
  int day = 1;
  // 0 is the first delivery, 1 its return, 2 the second delivery and 3 the closing collection or
  // return. Later moves may add zero days, so two moves of one shipment can share a day, and this
  // value alone keeps them in order.
  int phase = 0;
  Ship_Step step = Ship_Step::deliver;
  int driver = 0;
  int shipment = 0;
};

std::string driver_id(int d) { return "R" + std::to_string(d + 1); }
std::string shipment_id(int s) { return "S" + std::to_string(s + 1); }
// Key of the expected balances, joining the account and the id with a bar. Both halves must match
// what the driver's row gets in GL_AC_ID and GL_ID_ID: driver 0 gives "2104|IR1".
std::string account_of(int d) { return "2104|I" + driver_id(d); }

}  // namespace

// Draws two days from the caller's generator and swaps them when needed, so the first is never
// after the second. Equal draws give a range of one day.
std::pair<std::string, std::string> Seeded_Range(std::mt19937& rng) {
  int from = 1 + pick(rng, 31), to = 1 + pick(rng, 31);
  if (from > to) std::swap(from, to);
  return {day(from), day(to)};
}

// Works in two passes: first it draws the whole road of every shipment into `moves`, summing what
// the drivers owe, then it sorts the moves and writes them as documents through
// write_shipment_step. Drawing first lets shipments with the same day, step and driver share a
// document. With shipments to seed, size.drivers must be at least 1, since a driver is picked from
// that range.
int Seed_Shipment_Month(const std::string& session_id, std::uint32_t seed, const Seed_Size& size, Seeded_Month& out,
                        std::string& what) {
  std::mt19937 rng(seed);
  for (int d = 0; d < size.drivers; ++d) {
    O_Flds rec;
    rec.Add_Text_Fld("RECEIVER", driver_id(d));
    rec.Add_Text_Fld("ANAME", "A-" + driver_id(d));
    rec.Add_Text_Fld("LNAME", "L-" + driver_id(d));
    rec.Add_Text_Fld("GL_AC_ID", "2104");
    rec.Add_Text_Fld("GL_ID_ID", "I" + driver_id(d));
    if (const int rc = Insert_Table_Rec(session_id, "SA", "DS_SHIPMENT_RECEIVER_TBL", rec); rc != 0) {
      what = "driver " + driver_id(d);
      return rc;
    }
  }
  // Held in whole cents, so the sums in `owed` are exact. The round amounts run from 100 to 2500
  // cents, that is 1.00 to 25.00.
  std::vector<long long> amount(size.shipments);
  // Cents by driver index. A driver who never got a delivery has no entry and is left out of the
  // expected balances, while one whose deliveries were all closed stays in with zero.
  std::map<int, long long> owed;
  std::vector<Move> moves;
  for (int s = 0; s < size.shipments; ++s) {
    // Amounts from 0.01 to 2,500.00, a few of them round.
    amount[s] = pick(rng, 10) == 0 ? 100LL * (1 + pick(rng, 25)) : 1 + pick(rng, 250000);
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", shipment_id(s));
    rec.Add_Text_Fld("SHIPMENT_STATUS", "2");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Num_Fld("SHIPMENT_AMOUNT", Text2Num(cents(amount[s])));
    rec.Add_Num_Fld("PAID_AMOUNT", 0);
    if (const int rc = Insert_Table_Rec(session_id, "SA", "DS_SHIPMENT_TBL", rec); rc != 0) {
      what = "shipment " + shipment_id(s);
      return rc;
    }
    // Its road: delivered (9 in 10), perhaps brought back and delivered
    // again, then collected, brought back or left with the driver.
    if (pick(rng, 10) == 0) continue;
    // The first delivery falls on day 1 to 26, which leaves room for the later steps: at most one
    // day to the return, one to the second delivery and two to the close, so the last possible day
    // is 30 and still in the month.
    int d = 1 + pick(rng, 26), driver = pick(rng, size.drivers);
    moves.push_back({d, 0, Ship_Step::deliver, driver, s});
    // A delivery charges the driver with the full amount, and a return or a collection takes the
    // same amount off again. What is left after the road is the amounts of the shipments still
    // with the driver.
    owed[driver] += amount[s];
    if (pick(rng, 4) == 0) {
      d += pick(rng, 2);
      moves.push_back({d, 1, Ship_Step::return_delivery, driver, s});
      owed[driver] -= amount[s];
      // Half of the returned shipments end here, back from the driver and with nothing owed for
      // them.
      if (pick(rng, 2) == 0) continue;
      d += pick(rng, 2);
      // The second delivery may go to another driver. The first one must be credited before this
      // line, because `driver` is overwritten and the later moves and sums all use the new value.
      driver = pick(rng, size.drivers);
      moves.push_back({d, 2, Ship_Step::deliver, driver, s});
      owed[driver] += amount[s];
    }
    const int end = pick(rng, 10);
    if (end == 0) continue;  // still with the driver
    d += pick(rng, 3);
    // With 0 already gone, 1 closes the road with a return and 2 to 9 with a collection, so eight
    // in ten of the shipments that reach this draw are collected.
    const Ship_Step last = end == 1 ? Ship_Step::return_delivery : Ship_Step::collect;
    moves.push_back({d, 3, last, driver, s});
    owed[driver] -= amount[s];
  }
  // One document per day, road place, step and driver, its shipments in
  // the order drawn; the documents go in the order of their days.
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
    // The phase stands before the step, so a shipment returned and delivered again on one day is
    // written in that order. Equal keys end up next to each other, which the grouping loop below
    // depends on.
    return std::tie(a.day, a.phase, a.step, a.driver) < std::tie(b.day, b.phase, b.step, b.driver);
  });
  // Walks the sorted moves one group at a time; the loop header has no increment because `at`
  // jumps to the end of the group. The inner loop always accepts the move at `at` itself, so each
  // round advances by at least one. A shipment has one move per phase and so cannot appear twice
  // in a document.
  for (std::size_t at = 0; at < moves.size();) {
    const Move& first = moves[at];
    Ship_Step_Doc doc;
    doc.step = first.step;
    doc.date = day(first.day);
    doc.receiver = driver_id(first.driver);
    std::size_t next = at;
    for (; next < moves.size() && moves[next].day == first.day && moves[next].phase == first.phase &&
           moves[next].step == first.step && moves[next].driver == first.driver;
         ++next) {
      const int s = moves[next].shipment;
      // Only a collection states an amount, and it is the whole amount of the shipment, which is
      // why the tally can take off amount[s] in full.
      doc.items.push_back({shipment_id(s), "", "", first.step == Ship_Step::collect ? cents(amount[s]) : ""});
    }
    Ship_Refusal refusal;
    if (const int rc = write_shipment_step(session_id, doc, &refusal); rc != 0) {
      what = std::string(Ship_Step_Of(doc.step).name) + " on " + doc.date + " by " + doc.receiver + " (shipment " +
             refusal.shipment + ")";
      return rc;
    }
    ++out.documents[Ship_Step_Of(doc.step).trans_type];
    at = next;
  }
  // One cent is 10,000 millionths: 12345 cents become 123,450,000 millionths, which is 123.45.
  for (const auto& [d, c] : owed) out.owed[account_of(d)] = Cents_Text(Decimal::From_Millionths(c * 10000));
  return 0;
}

namespace {

// Sets `what` to the table and the record's name on failure and leaves it alone on success, so
// callers can pass the code on without building a message of their own.
int insert(const std::string& session_id, const char* table, O_Flds& rec, std::string& what, const std::string& name) {
  const int rc = Insert_Table_Rec(session_id, "SA", table, rec);
  if (rc != 0) what = std::string(table) + " " + name;
  return rc;
}

// Turns a count of whole units into a Decimal by scaling it with Decimal::kOne; `whole` further
// down is the way back.
Decimal units(long long n) { return Decimal::From_Millionths(n * Decimal::kOne); }

// A stock item with one measure (`measure` = `amount`) and its opening
// receipt `vou` of `qty` into S1.
int add_received_item(const std::string& session_id, const std::string& id, const char* measure, long long amount,
                      const std::string& vou, long long qty, std::string& what) {
  O_Flds item;
  item.Add_Text_Fld("ITEM_ID", id);
  item.Add_Text_Fld("ITEM_TYPE", "0");
  item.Add_Num_Fld(measure, static_cast<long double>(amount));
  item.Add_Text_Fld("ANAME", "a-" + id);
  item.Add_Text_Fld("LNAME", "l-" + id);
  // The item goes in before the receipt that names it, then the header before its line. The first
  // failure ends the sequence with the rows before it already inserted.
  if (const int rc = insert(session_id, "ST_ITEM_TBL", item, what, id); rc != 0) return rc;
  O_Flds head;
  head.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
  head.Add_Text_Fld("VOU_ID", vou);
  head.Add_Text_Fld("STORE_ID", "S1");
  head.Add_Date_Fld("VOU_DATE", "2024-03-01");
  if (const int rc = insert(session_id, "ST_TRANS_HEADERS_TBL", head, what, vou); rc != 0) return rc;
  O_Flds line;
  line.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
  line.Add_Text_Fld("VOU_ID", vou);
  line.Add_Text_Fld("COUNTER", "0001");
  line.Add_Text_Fld("ITEM_ID", id);
  line.Add_Text_Fld("STORE_ID", "S1");
  line.Add_Num_Fld("QTY", static_cast<long double>(qty));
  // The sign gives the quantity its direction: receipts carry 1 here, while the issue vouchers
  // written further down carry -1 with a quantity that is itself positive.
  line.Add_Num_Fld("VOU_SIGN", 1);
  line.Add_Num_Fld("RATIO", 0);
  return insert(session_id, "ST_TRANS_DETAILS_TBL", line, what, vou);
}

}  // namespace

// Seeds items with opening stock, then invoices that are not yet delivered, then issues that each
// cover several invoices of one distributor. Every issue follows the same road: read the open
// lines, choose quantities, then re-read, check, write and refresh in one transaction, and only
// after that lower `on_hand`. The item, line and distributor counts must be at least 1 when
// invoices are asked for, as they are the ranges of draws.
int Seed_Issue_Month(const std::string& session_id, std::uint32_t seed, const Stock_Size& size, Seeded_Stock& out,
                     std::string& what, const std::function<void()>& after_each) {
  std::mt19937 rng(seed);
  std::map<std::string, long long> on_hand;
  std::vector<std::string> items;
  for (int i = 0; i < size.items; ++i) {
    const std::string id = "I" + std::to_string(i + 1), vou = "IN" + std::to_string(i + 1);
    items.push_back(id);
    const int weight = 1 + pick(rng, 3);
    on_hand[id] = 20 + pick(rng, 101);
    if (const int rc = add_received_item(session_id, id, "ITEM_WEIGHT", weight, vou, on_hand[id], what); rc != 0)
      return rc;
  }
  for (int n = 0; n < size.invoices; ++n) {
    const std::string id = "INV" + std::to_string(n + 1);
    O_Flds inv;
    inv.Add_Text_Fld("FLAG_TYPE", "CR");
    inv.Add_Text_Fld("DOC_ID", id);
    inv.Add_Text_Fld("DS_SHIPMENT", "SH1");
    inv.Add_Num_Fld("VOU_SIGN", 1);
    inv.Add_Text_Fld("VOID", "0");
    inv.Add_Text_Fld("VOID_PAY", "0");
    // Invoices take days 1 to 20 and the issues below take days 21 to 28, so no issue is dated
    // before an invoice it delivers.
    inv.Add_Date_Fld("DOC_DATE", day(1 + pick(rng, 20)));
    inv.Add_Text_Fld("DISTR_ID", "D" + std::to_string(1 + pick(rng, size.distributors)));
    if (const int rc = insert(session_id, "AR_INV_TBL", inv, what, id); rc != 0) return rc;
    std::vector<std::string> chosen = items;
    std::shuffle(chosen.begin(), chosen.end(), rng);
    chosen.resize(1 + pick(rng, std::min(size.lines, size.items)));
    for (const std::string& item : chosen) {
      O_Flds line;
      line.Add_Text_Fld("DOC_TYPE", "CR");
      line.Add_Text_Fld("DOC_ID", id);
      line.Add_Text_Fld("ITEM_ID", item);
      line.Add_Num_Fld("QTY", 1 + pick(rng, 12));
      line.Add_Num_Fld("ST_QTY", 0);
      line.Add_Num_Fld("PACK_UNITS", 1);
      line.Add_Text_Fld("GIFT_TYPE", "0");
      if (const int rc = insert(session_id, "SA_INVOICES_ITEMS_TBL", line, what, id + "/" + item); rc != 0) return rc;
    }
  }
  // Used twice per issue: once to choose from, and once inside the transaction to check the choice
  // against fresh rows. It clears the list first and does not go on to the second step when
  // loading fails.
  const auto open_lines = [&](const std::string& distr, std::vector<Open_Issue_Line>& lines) {
    lines.clear();
    int rc = Load_Open_Items(session_id, kDS_Multi_Issue_Screen, distr, "", "CR", "BAG", lines);
    if (rc == 0) rc = Remove_Short_Items(session_id, distr, "S1", false, lines);
    return rc;
  };
  for (int k = 0; k < size.issues; ++k) {
    const std::string distr = "D" + std::to_string(1 + pick(rng, size.distributors));
    std::vector<Open_Issue_Line> lines;
    if (const int rc = open_lines(distr, lines); rc != 0) {
      what = "open lines of " + distr;
      return rc;
    }
    Multi_Issue_Doc doc;
    doc.inv_type = "CR";
    doc.distr_id = distr;
    doc.store_id = "S1";
    doc.vou_date = day(21 + pick(rng, 8));
    doc.ds_shipment = "SH1";
    for (const Open_Issue_Line& l : lines) {
      if (pick(rng, 3) == 0) continue;  // left open this time
      const long long rest = l.rest.Millionths() / Decimal::kOne;
      // Half the rows take the full rest and the others a random part: a rest of 5 gives 5, or
      // anything from 1 to 5. The rest must be at least one whole unit, because it is the range of
      // the draw.
      const long long qty = pick(rng, 2) == 0 ? rest : 1 + pick(rng, static_cast<int>(rest));
      // Several rows can come from one invoice, but its id is listed once. The list is what the
      // delivered quantities are refreshed from after the write.
      if (std::find(doc.invoices.begin(), doc.invoices.end(), l.doc_id) == doc.invoices.end())
        doc.invoices.push_back(l.doc_id);
      doc.rows.push_back(Multi_Issue_Row{l.doc_id, l.item_id, l.gift_type, units(qty), Decimal(), l.item_weight,
                                         l.item_bp, ""});
    }
    // A round with nothing to issue writes no document and calls no callback. Its number stays
    // unused, so the numbers of the written issues may have gaps.
    if (doc.rows.empty()) continue;
    std::string short_item;
    int rc = Start_Session_Trans(session_id);
    std::vector<Open_Issue_Line> fresh;
    // The rows chosen above were read before the transaction began. Reading them again here makes
    // Check_Rest_Qty compare the document with what is open now. Each step runs only while rc is
    // still 0, so nothing is written after a failed check.
    if (rc == 0) rc = open_lines(distr, fresh);
    if (rc == 0) rc = Check_Rest_Qty(fresh, doc.rows, "BAG");
    if (rc == 0) rc = Check_Issued_Qty(session_id, doc, "BAG", short_item);
    // Seed 12345 in its first round gives "M345_1". Two seeds with the same last three digits
    // share numbers, so they would collide in one database.
    const std::string number = "M" + std::to_string(seed % 1000) + "_" + std::to_string(k + 1);
    if (rc == 0)
      rc = Write_Multi_Issue(
          session_id, doc,
          [&](std::string& no) {
            // Write_Multi_Issue asks this callback for the voucher number; a fixed answer keeps
            // the number repeatable and lets the failure message name it.
            no = number;
            return 0;
          },
          "BAG", short_item);
    if (rc == 0) rc = Refresh_Invoices_Dlv_Qty(session_id, doc.inv_type, doc.invoices);
    // The error has to be in the session before the transaction is ended, since that is what makes
    // the end a rollback. It is cleared right after, so that the next round does not start with an
    // old error.
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    Set_Session_Error_No(session_id, 0);
    // The first cause wins: the result of ending the transaction counts only when all the steps
    // before it went well.
    if (rc == 0) rc = ended;
    if (rc != 0) {
      what = "issue " + number + " of " + distr + (short_item.empty() ? "" : " short of " + short_item);
      return rc;
    }
    // The tally moves only after the transaction has ended without error, so a failed issue leaves
    // it as it was.
    for (const Multi_Issue_Row& r : doc.rows) on_hand[r.item_id] -= r.qty.Millionths() / Decimal::kOne;
    ++out.documents;
    if (after_each) after_each();
  }
  // Filled at the very end, so a run that stops early returns its document count without any
  // expected stock.
  for (const auto& [item, qty] : on_hand) out.on_hand[item] = Dec2Text(units(qty));
  return 0;
}

namespace {

// `step` in a session transaction of its own, which its failure rolls back.
int in_transaction(const std::string& session_id, const std::function<int()>& step) {
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) rc = step();
  // Set even when the transaction could not be started; in that case `step` is skipped but the end
  // is still called, and the starting error is returned.
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  Set_Session_Error_No(session_id, 0);
  return rc != 0 ? rc : ended;
}

}  // namespace

namespace {

// One line of a counter invoice as the generator counts it: sold, what
// returns took back (all, and of that what came back to stock), issued,
// and ST_QTY (what left with the invoice, less what compensations took
// back).
struct Counter_Line {
  std::string item;
  int gift = 0;
  long long sold = 0, ret = 0, ret_st = 0, issued = 0, st = 0;
  // What the invoice still has to hand over: net sales less what is out. With 10 sold, 3 returned,
  // 2 of them back in stock, and 6 issued, that is (10 - 3) - (6 - 2) = 3.
  long long open() const { return (sold - ret) - (issued - ret_st); }
  // Goods the customer has now. Returns of handed-over goods, exchanges and compensations are all
  // limited by it.
  long long net_issued() const { return issued - ret_st; }
};

// The generator's own copy of one invoice, which the database is compared with. `bagged` is drawn
// only for type CA and `shipped` only for type CR, so the two are never both set; `shipped` also
// marks the invoices that compensations choose from.
struct Counter_Invoice {
  std::string type, id, distr, date;
  bool bagged = false, shipped = false;
  std::vector<Counter_Line> lines;
};

// Drops any fraction, so 2.5 gives 2. Where a fraction would be an error, the caller also compares
// the Decimal itself.
long long whole(Decimal d) { return d.Millionths() / Decimal::kOne; }

}  // namespace

// Mixes new invoices, issues, returns with their receipts, compensations and exchanges, and after
// each success makes the same change in the `Counter_Line` records and in `on_hand`. Some requests
// ask too much on purpose; those must be refused with the expected code and leave the tally alone.
// Any other outcome ends the run, so a fault shows at the document that caused it. The helper
// lambdas share the local tallies and counters by reference.
int Seed_Counter_Returns(const std::string& session_id, std::uint32_t seed, const Counter_Size& size,
                         Seeded_Counter& out, std::string& what, const std::function<void()>& after_each) {
  std::mt19937 rng(seed);
  const std::string bag = "BAG";
  const Decimal bag_bp = units(kDefault_Bag_BP);
  std::map<std::string, long long> on_hand, volume;
  std::vector<std::string> items;
  // One pass more than there are items: the last one makes the bag, which gets stock and a volume
  // like the rest but is kept out of `items`, so it is never drawn as goods for sale.
  for (int i = 0; i <= size.items; ++i) {
    const std::string id = i < size.items ? "C" + std::to_string(i + 1) : bag, vou = "CO" + std::to_string(i + 1);
    if (i < size.items) items.push_back(id);
    volume[id] = 1 + pick(rng, 4);
    // Enough for every invoice the documents may sell: the store's refusal
    // is the multi-invoice issues' walk.
    on_hand[id] = 2000 + pick(rng, 100);
    if (const int rc = add_received_item(session_id, id, "VOLUM", volume[id], vou, on_hand[id], what); rc != 0)
      return rc;
  }
  // A sold line's unit price and BP, as its invoice screen would have
  // filled them: what an exchange gives back and weighs against the new
  // items.
  const auto unit_price = [&](const std::string& item) { return Decimal::From_Millionths(volume[item] * 12'500'000); };
  // Price and BP both grow with the volume: volume 3 gives a price of 37.5 and 15 BP. The volume
  // is at least 1, so a unit has at least 5 BP, and the exchange can divide by this value.
  const auto unit_bp = [&](const std::string& item) { return 5 * volume[item]; };
  std::vector<Counter_Invoice> invoices;
  // Issues and receipts take their numbers from the one voucher counter, with the prefixes SI and
  // SR. It also rises for an issue that is then refused, so gaps are normal.
  int vouchers = 0, returns = 0;
  const auto done = [&] {
    if (after_each) after_each();
  };
  // A stock voucher of the invoice or return: header and lines.
  const auto write_voucher = [&](const char* trans_type, int sign, const std::string& vou, const std::string& org_type,
                                 const std::string& org_id, const std::string& distr, const std::string& date,
                                 const std::vector<Issue_Row>& rows) {
    O_Flds head;
    head.Add_Text_Fld("TRANS_TYPE", trans_type);
    head.Add_Text_Fld("VOU_ID", vou);
    head.Add_Text_Fld("STORE_ID", "S1");
    head.Add_Date_Fld("VOU_DATE", date);
    // These two columns tie the voucher to its document: the invoice for an issue, the return
    // document for a receipt.
    head.Add_Text_Fld("TRNSF_TYPE", org_type);
    head.Add_Text_Fld("ORG_VOU", org_id);
    head.Add_Text_Fld("CUS_VEN_ID", distr);
    if (const int rc = insert(session_id, "ST_TRANS_HEADERS_TBL", head, what, vou); rc != 0) return rc;
    int counter = 0;
    for (const Issue_Row& r : rows) {
      char no[8];
      std::snprintf(no, sizeof no, "%04d", ++counter);
      O_Flds line;
      line.Add_Text_Fld("TRANS_TYPE", trans_type);
      line.Add_Text_Fld("VOU_ID", vou);
      line.Add_Text_Fld("COUNTER", no);
      line.Add_Text_Fld("ITEM_ID", r.item_id);
      line.Add_Text_Fld("STORE_ID", "S1");
      line.Add_Text_Fld("QTY", Dec2Text(r.qty));
      line.Add_Num_Fld("VOU_SIGN", sign);
      // The gift type travels in RATIO. An invoice can hold one item both as a sold line and as a
      // gift line, and this value keeps the two apart on the voucher.
      line.Add_Num_Fld("RATIO", r.gift_type);
      if (const int rc = insert(session_id, "ST_TRANS_DETAILS_TBL", line, what, vou); rc != 0) return rc;
    }
    return 0;
  };
  // The issue of `rows` for the invoice, as the sales issue screen saves it.
  const auto save_issue = [&](const Counter_Invoice& inv, const std::string& date, const std::vector<Issue_Row>& rows,
                              std::string& short_item) {
    const std::string vou = "SI" + std::to_string(++vouchers);
    TStringList row_items;
    for (const Issue_Row& r : rows) row_items.push_back(r.item_id);
    return in_transaction(session_id, [&] {
      // The invoice is locked first, and the quantity check comes after the voucher is written, so
      // a refused issue relies on the transaction to take its rows out again. Owner and delivered
      // quantity are updated only once the check has passed.
      int rc = Lock_Issue_Invoice(session_id, inv.type, inv.id, row_items);
      if (rc == 0) rc = write_voucher(kST_Sales_Issue_Trans_Type, -1, vou, inv.type, inv.id, inv.distr, date, rows);
      if (rc == 0) rc = Check_Issued_Qty_After_Save(session_id, "S1", inv.type, inv.id, rows, bag, short_item);
      if (rc == 0) rc = Set_Inv_Owner(session_id, inv.type, inv.id);
      if (rc == 0) rc = Refresh_Invoice_Dlv_Qty(session_id, inv.type, inv.id);
      return rc;
    });
  };
  // To be called only after save_issue answered 0. Rows are matched on item and gift type
  // together; a match on the item alone would count a sold item's issue on its gift line too.
  const auto book_issue = [&](Counter_Invoice& inv, const std::vector<Issue_Row>& rows) {
    for (const Issue_Row& r : rows) {
      on_hand[r.item_id] -= whole(r.qty);
      for (Counter_Line& l : inv.lines)
        if (l.item == r.item_id && l.gift == r.gift_type) l.issued += whole(r.qty);
    }
  };
  // A compensation of a packed credit invoice's item as its screen saves
  // it: part short, part damaged (booked out on the damage voucher). One
  // in five asks one unit more than the line's ST_QTY, which the screen
  // refuses with 1029 before anything is written.
  int compensations = 0;
  // Answers 0 without writing or calling the callback when no invoice or line qualifies. A
  // qualifying line needs both an ST_QTY left and goods still out, because a return's receipt can
  // lower the second while the first stays.
  const auto compensate = [&] {
    std::vector<std::size_t> packed;
    for (std::size_t i = 0; i < invoices.size(); ++i)
      if (invoices[i].shipped) packed.push_back(i);
    if (packed.empty()) return 0;
    Counter_Invoice& inv = invoices[packed[pick(rng, static_cast<int>(packed.size()))]];
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < inv.lines.size(); ++i) {
      const Counter_Line& l = inv.lines[i];
      // An item on one line only: the routine spreads an item over its
      // lines in an order the generator does not keep.
      const auto same = std::count_if(inv.lines.begin(), inv.lines.end(),
                                      [&](const Counter_Line& o) { return o.item == l.item; });
      if (same == 1 && std::min(l.st, l.net_issued()) > 0) candidates.push_back(i);
    }
    if (candidates.empty()) return 0;
    Counter_Line& l = inv.lines[candidates[pick(rng, static_cast<int>(candidates.size()))]];
    const std::string number = "CMP" + std::to_string(++compensations);
    if (pick(rng, 5) == 0) {
      // The screen's check of the quantity against the line's ST_QTY.
      T_Sa_Sales_Inv_Qty_Rec stored;
      if (const int rc = Get_Item_Inv_Qtys(session_id, inv.type, inv.id, l.item, 100, stored); rc != 0) {
        what = "quantities of " + inv.id + "/" + l.item;
        return rc;
      }
      // The stored ST_QTY is first compared with the tally, since the refusal that follows is
      // judged from that stored value. A disagreement between the two has no error code of its
      // own, so it is reported as -1.
      if (stored.St_Qty != units(l.st)) {
        what = inv.id + "/" + l.item + " ST_QTY " + Dec2Text(stored.St_Qty) + ", expected " + std::to_string(l.st);
        return -1;
      }
      if (units(l.st + 1) <= stored.St_Qty) {
        what = "compensation " + number + " above ST_QTY of " + inv.id + " not refused";
        return -1;
      }
      ++out.refused;
      done();
      return 0;
    }
    // Up to ST_QTY, as the screen allows; goods a return's receipt already
    // brought back are not out any more, so the routine takes at most what
    // is (issued less received back) and drops the rest. Such a short
    // compensation has no damaged part.
    const long long q = 1 + pick(rng, static_cast<int>(l.st));
    const long long taken = std::min(q, l.net_issued());
    // With an ST_QTY of 6, 4 units still out and 5 asked, `taken` is 4, `damaged` is 0 and all 5
    // are entered as short. When the request fits, `damaged` is drawn from 0 to q and the
    // remainder is short, so either part may be empty.
    const long long damaged = q > taken ? 0 : pick(rng, static_cast<int>(q) + 1), short_qty = q - damaged;
    // A part of zero gets no row. Both parts carry the same compensation number.
    O_Data_Table rows;
    Init_Compensation_Rows(rows);
    if (short_qty > 0)
      Add_Compensation_Row(rows, kCompensate_Invoice_Doc, inv.id, "", l.item, units(short_qty), kCompensate_Shortage,
                           number);
    if (damaged > 0)
      Add_Compensation_Row(rows, kCompensate_Invoice_Doc, inv.id, "", l.item, units(damaged), kCompensate_Damage,
                           number);
    std::string damage_vou;
    if (const int rc = in_transaction(
            session_id, [&] { return Compensate_Shipment_Items(session_id, "S1", rows, foSave, damage_vou); });
        rc != 0) {
      what = "compensation " + number + " of " + inv.id + "/" + l.item;
      return rc;
    }
    // True in both wrong cases: damaged goods without a voucher number, and a number although
    // nothing was damaged.
    if ((damaged > 0) == damage_vou.empty()) {
      what = "compensation " + number + ": damage voucher '" + damage_vou + "' for " + std::to_string(damaged);
      return -1;
    }
    l.issued -= taken;
    l.st -= taken;
    // Short units go back to stock and damaged ones do not. With 5 taken and 2 of them damaged,
    // the line loses 5 issued and 5 ST_QTY, and the stock gains 3.
    on_hand[l.item] += taken - damaged;
    ++out.compensations;
    if (damaged > 0) ++out.damaged;
    if (q > taken) ++out.beyond_out;
    done();
    return 0;
  };
  // An exchange at the counter, as the exchange screen saves it: part of
  // what a cash invoice handed over given back (its receipt follows in the
  // same save) for another item handed over at once, on a new cash
  // invoice of at least the BP given back. One in six asks one unit more
  // than the invoice still holds, one in two of the lines not all handed
  // over hands back one unit more than is still out (both -1176), one in
  // six takes too few BP (20030):
  // refused before anything is written. Exchanges draw from a
  // stream of their own and their new invoices are kept apart (later
  // exchanges may take them back), so the other documents of a seed stay
  // the documents drawn without them.
  std::mt19937 xrng(seed ^ 0x5eedu);
  std::vector<Counter_Invoice> swapped;
  const auto exchange = [&](const std::string& date) {
    // The sold lines of cash invoices with goods handed over.
    std::vector<std::pair<Counter_Invoice*, std::size_t>> candidates;
    for (auto* list : {&invoices, &swapped})
      for (Counter_Invoice& inv : *list)
        for (std::size_t i = 0; i < inv.lines.size(); ++i) {
          const Counter_Line& l = inv.lines[i];
          if (inv.type == "CA" && l.item != bag && l.gift == 0 && l.net_issued() > 0) candidates.push_back({&inv, i});
        }
    // An exchange needs a second item to hand over, so with fewer than two items there is nothing
    // to do.
    if (candidates.empty() || size.items < 2) return 0;
    const auto [found, li] = candidates[pick(xrng, static_cast<int>(candidates.size()))];
    Counter_Invoice& org = *found;
    // A copy on purpose: the checks after the save compare the database with the figures from
    // before it.
    const Counter_Line old = org.lines[li];
    const std::string org_id = org.id, distr = org.distr, org_date = org.date;
    std::vector<std::string> others;
    for (const std::string& item : items)
      if (item != old.item) others.push_back(item);
    const std::string item = others[pick(xrng, static_cast<int>(others.size()))];
    // 0: more than is left, 1: too few BP, 2: more handed back than is
    // still out (only where part of what is left was never handed over).
    int mode = pick(xrng, 6);
    // A drawn 2 becomes an ordinary exchange, because asking for more than is out is a case of its
    // own only if part of the line was never handed over. The next line tests for that and then
    // replaces whatever mode was drawn half the time. With 8 sold and 5 out, mode 2 asks 6: within
    // the sale, but more than the customer has.
    if (mode == 2) mode = 3;
    if (old.sold - old.ret > old.net_issued() && pick(xrng, 2) == 0) mode = 2;
    const long long q = mode == 0   ? old.sold - old.ret + 1
                        : mode == 2 ? old.net_issued() + 1
                                    : 1 + pick(xrng, static_cast<int>(old.net_issued()));
    // The fewest units of the new item that carry the BP given back.
    const long long need = (q * unit_bp(old.item) + unit_bp(item) - 1) / unit_bp(item);
    // Giving back 2 units of 15 BP for an item of 20 BP needs (30 + 19) / 20 = 2 units, so mode 1
    // offers 1 and falls short with 20 against 30. If one unit is already enough, one fewer would
    // be an empty line, so the exchange goes ahead as an ordinary one.
    if (mode == 1 && need <= 1) mode = 3;
    const long long n = mode == 1 ? need - 1 : need + pick(xrng, 3);
    // Builds the row for either side of the exchange. Price and BP come from the same formulas
    // that filled the original invoice, so both sides are weighed on one scale.
    const auto line_of = [&](const std::string& id, long long qty) {
      Change_Inv_Line l;
      l.item_id = id;
      l.marked = true;
      l.qty = l.st_qty = units(qty);  // handed back (or over) in full
      l.price = l.net_value = unit_price(id);
      if (Dec_Mul(l.price, l.qty, Decimal::kScale, l.net_total) != 0) l.net_total = Decimal();
      l.item_bp = units(unit_bp(id));
      return l;
    };
    Change_Inv_Docs docs;
    docs.params = size.params;
    docs.org_type = "CA";
    docs.org_inv_id = org_id;
    docs.org_ve_date = org_date;
    docs.doc_date = date;
    docs.distr_id = distr;
    docs.store_id = "S1";
    docs.loc_id = "L1";
    std::vector<Change_Stock_Row> ret_stock, new_stock;
    Returned_Rows({line_of(old.item, q)}, "", docs.returned, ret_stock);
    New_Rows({line_of(item, n)}, docs.added, new_stock);
    const std::string number = "exchange " + std::to_string(out.exchanges + out.refused + 1) + " of " + org_id + "/" +
                               old.item + " for " + std::to_string(n) + " " + item;
    Change_Totals given, taken;
    int rc = Calc_Change_Totals(docs.returned, given);
    if (rc == 0) rc = Calc_Change_Totals(docs.added, taken);
    // The screen weighs the sides before its save starts.
    if (rc == 0) rc = Check_Change_BP(given, taken);
    std::string item_text;
    if (rc == 0)
      rc = in_transaction(session_id, [&] {
        // The quantity check runs inside the transaction and ahead of the save, so a refusal
        // leaves nothing to undo. The refresh comes last because it works from the documents just
        // saved.
        int r = Check_Return_Qty(session_id, docs, item_text);
        if (r == 0) r = Save_Change_Docs(session_id, docs);
        if (r == 0) r = Refresh_Change_Inv(session_id, docs);
        return r;
      });
    // Modes 0 and 2 both ask too many units back and share one code, mode 1 fails the BP check,
    // and an ordinary exchange must answer 0.
    const int expected = mode == 0 || mode == 2 ? kErr_Rec_Changed : mode == 1 ? kDS_Negative_Total : 0;
    if (rc != expected) {
      what = number + " (" + std::to_string(q) + " back) answered " + std::to_string(rc) + ", " +
             std::to_string(expected) + " expected";
      // An exchange that succeeds where a refusal was due has rc 0, which the caller would take
      // for success; -1 stands in for it. The other comparisons with an expected code below do the
      // same.
      return rc != 0 ? rc : -1;
    }
    // What the original still holds of the item: less what was given back,
    // or as it was when refused.
    T_Sa_Sales_Qty_Rec held;
    Init_Item_Qty_Rec(held);
    if (const int r = Calc_Inv_Item_Qtys(session_id, "CA", org_id, old.item, "", 0, held); r != 0) {
      what = "quantities of " + org_id + "/" + old.item + " after " + number;
      return r;
    }
    // With 8 sold, 2 returned before and 3 given back now, the original must hold 3 units after an
    // accepted exchange and still 6 after a refused one.
    if (held.Net_Inv_Qty != units(old.sold - old.ret - (rc == 0 ? q : 0))) {
      what = number + " (" + std::to_string(q) + " back, answered " + std::to_string(rc) + "): " + org_id +
             " holds " + Dec2Text(held.Net_Inv_Qty) + " of " + std::to_string(old.sold) + " sold, " +
             std::to_string(old.ret) + " returned before";
      return -1;
    }
    // Too few BP is found before Check_Return_Qty runs, so in mode 1 the item text must still be
    // empty, while in modes 0 and 2 it must be filled.
    if (rc != 0) {
      // Refused: no document number came back, and -1176 names the item.
      if (!(docs.ret_inv_id + docs.ret_st_doc_id + docs.new_inv_id + docs.new_st_doc_id).empty() ||
          (mode != 1) == item_text.empty()) {
        what = number + " refused with " + std::to_string(rc) + " but wrote '" + docs.ret_inv_id + "' '" +
               docs.new_inv_id + "', text '" + item_text + "'";
        return -1;
      }
      ++out.refused;
      if (mode != 1) ++out.over_exchanged;
      done();
      return 0;
    }
    if (docs.ret_inv_id.empty() || docs.ret_st_doc_id.empty() || docs.new_inv_id.empty() || docs.new_st_doc_id.empty()) {
      what = number + " wrote '" + docs.ret_inv_id + "' '" + docs.ret_st_doc_id + "' '" + docs.new_inv_id + "' '" +
             docs.new_st_doc_id + "'";
      return -1;
    }
    // `org` can refer to an element of `swapped`. Its line has to be updated before the push_back
    // below, which may move the elements and leave the reference dangling.
    Counter_Line& back = org.lines[li];
    // Both counters rise together because the receipt is part of the same save: the goods are
    // returned and back in stock at once.
    back.ret += q;
    back.ret_st += q;
    on_hand[old.item] += q;
    on_hand[item] -= n;
    Counter_Invoice added;
    added.type = "CA";
    added.id = docs.new_inv_id;
    added.distr = distr;
    added.date = date;
    // Sold, issued and ST_QTY are all n, so the new invoice has nothing open, and its n units can
    // be given back by a later exchange.
    added.lines.push_back({item, 0, n, 0, 0, n, n});
    swapped.push_back(added);
    ++out.exchanges;
    done();
    return 0;
  };
  for (int k = 0; k < size.documents; ++k) {
    // The dates rise with k and stay between day 1 and day 27, so no document is dated before the
    // invoice it refers to. With 10 documents the first falls on day 1 and the last on 1 + 243 /
    // 10 = 25.
    const std::string date = day(1 + k * 27 / std::max(size.documents, 1));
    // Without parameters no exchange is tried and `xrng` is not touched. An exchange comes on top
    // of the document of this round and does not replace it.
    if (size.params != nullptr && pick(xrng, 6) == 0)
      if (const int rc = exchange(date); rc != 0) return rc;
    // Of twelve values, 0 to 2 make an invoice, 3 to 5 an issue, 6 to 9 a return, and 10 and 11 a
    // compensation. The first document has to be an invoice, as the others need one to refer to;
    // no number is drawn for that choice.
    const int kind = invoices.empty() ? 0 : pick(rng, 12);
    if (kind < 3) {
      // A new invoice.
      Counter_Invoice inv;
      inv.type = pick(rng, 2) == 0 ? "CA" : "CR";
      inv.id = inv.type + std::to_string(invoices.size() + 1);
      inv.distr = "D" + std::to_string(1 + pick(rng, size.distributors));
      inv.date = date;
      std::vector<std::string> chosen = items;
      std::shuffle(chosen.begin(), chosen.end(), rng);
      chosen.resize(1 + pick(rng, std::min(3, size.items)));
      // The fields not named here start at zero: nothing returned, issued or shipped yet.
      for (const std::string& item : chosen) inv.lines.push_back({item, 0, 1 + pick(rng, 8)});
      // The gift may be an item that is also sold on this invoice. That is why lines are matched
      // by item and gift type, and why compensations pass over items found on two lines.
      if (pick(rng, 3) == 0) inv.lines.push_back({items[pick(rng, size.items)], 1, 1 + pick(rng, 3)});
      std::vector<Issue_Row> full;
      for (const Counter_Line& l : inv.lines) full.push_back({l.item, l.gift, units(l.sold), units(volume[l.item])});
      inv.bagged = inv.type == "CA" && pick(rng, 2) == 0;
      if (inv.bagged) {
        Add_Bag_Line(full, bag, bag_bp, inv.type, "0");
        // The bag row is looked for at the end of the list because Add_Bag_Line may leave the list
        // without one. When it is there, it also becomes an invoice line, so the invoice and its
        // issue agree on the bags.
        if (full.back().item_id == bag) inv.lines.push_back({bag, kBag_Gift_Type, whole(full.back().qty)});
      }
      // A credit invoice packed in full when saved: its lines' ST_QTY is
      // what left with it, which a compensation can take back.
      inv.shipped = inv.type == "CR" && pick(rng, 2) == 0;
      if (inv.shipped)
        for (Counter_Line& l : inv.lines) l.st = l.sold;
      // The invoice's rows in one transaction, as its screen saves them.
      if (const int rc = in_transaction(session_id,
                                        [&] {
                                          O_Flds head;
                                          head.Add_Text_Fld("FLAG_TYPE", inv.type);
                                          head.Add_Text_Fld("DOC_ID", inv.id);
                                          head.Add_Num_Fld("VOU_SIGN", 1);
                                          head.Add_Text_Fld("VOID", "0");
                                          head.Add_Text_Fld("VOID_PAY", "0");
                                          head.Add_Date_Fld("DOC_DATE", inv.date);
                                          head.Add_Text_Fld("DISTR_ID", inv.distr);
                                          int r = insert(session_id, "AR_INV_TBL", head, what, inv.id);
                                          for (const Counter_Line& l : inv.lines) {
                                            O_Flds line;
                                            line.Add_Text_Fld("DOC_TYPE", inv.type);
                                            line.Add_Text_Fld("DOC_ID", inv.id);
                                            line.Add_Text_Fld("ITEM_ID", l.item);
                                            line.Add_Num_Fld("QTY", static_cast<long double>(l.sold));
                                            line.Add_Num_Fld("ST_QTY", static_cast<long double>(l.st));
                                            line.Add_Num_Fld("PACK_UNITS", 1);
                                            line.Add_Text_Fld("GIFT_TYPE", std::to_string(l.gift));
                                            // Only sold goods get a price and BP. Gifts and bags
                                            // are stored without them, and the exchange does not
                                            // choose them either.
                                            if (l.gift == 0 && l.item != bag) {
                                              const Decimal price = unit_price(l.item);
                                              Decimal total;
                                              if (Dec_Mul(price, units(l.sold), Decimal::kScale, total) != 0)
                                                return kErr_Invalid_Data;
                                              line.Add_Text_Fld("PRICE", Dec2Text(price));
                                              line.Add_Text_Fld("NET_VALUE", Dec2Text(price));
                                              line.Add_Text_Fld("NET_TOTAL", Dec2Text(total));
                                              line.Add_Num_Fld("ITEM_BP", static_cast<long double>(unit_bp(l.item)));
                                            }
                                            // After a failed insert the remaining lines are still
                                            // built but not stored, and the first error is what
                                            // ends the transaction.
                                            if (r == 0)
                                              r = insert(session_id, "SA_INVOICES_ITEMS_TBL", line, what,
                                                         inv.id + "/" + l.item);
                                          }
                                          return r;
                                        });
          rc != 0)
        return rc;
      ++out.invoices;
      // The list takes a copy. From here on the stored one is used through invoices.back(), since
      // bookings made on the local `inv` would be lost at the end of the round.
      invoices.push_back(inv);
      if (inv.bagged || inv.shipped) {
        // Handed over at the counter in full, with its bags, or packed.
        std::string short_item;
        if (const int rc = save_issue(invoices.back(), date, full, short_item); rc != 0) {
          what = "counter issue of " + inv.id + (short_item.empty() ? "" : " short of " + short_item);
          return rc;
        }
        book_issue(invoices.back(), full);
        ++out.issues;
      }
      done();
      continue;
    }
    if (kind >= 10) {
      if (const int rc = compensate(); rc != 0) return rc;
      continue;
    }
    // The reference stays valid to the end of the round, because only the invoice branch above
    // adds to the list.
    Counter_Invoice& inv = invoices[pick(rng, static_cast<int>(invoices.size()))];
    if (kind < 6) {
      // An issue of what the invoice still has open.
      std::vector<Inv_Issue_Line> lines;
      if (const int rc = Read_Invoice_Open_Lines(session_id, inv.type, inv.id, "S1", bag, lines); rc != 0) {
        what = "open lines of " + inv.id;
        return rc;
      }
      for (const Inv_Issue_Line& l : lines) {
        long long expected = 0;
        for (const Counter_Line& c : inv.lines)
          if (c.item == l.item_id && c.gift == l.gift_type) expected += c.open();
        // Compares the database's open quantity with the tally before anything is issued. The
        // second test also rejects a fraction: 2.5 against an expected 2 passes the first one, as
        // `whole` cuts it to 2.
        if (whole(l.open) != expected || l.open != units(expected)) {
          what = inv.id + "/" + l.item_id + "/" + std::to_string(l.gift_type) + " open " + Dec2Text(l.open) +
                 ", expected " + std::to_string(expected);
          return -1;
        }
      }
      std::vector<Issue_Row> rows = Fill_From_Invoice(lines, bag);
      if (rows.empty()) continue;
      // One issue in eight is meant to fail. It keeps every row at its full open quantity and then
      // raises one of them by a unit, say from 3 to 4, so the excess is certain. Partial
      // quantities could hide it.
      const bool too_much = pick(rng, 8) == 0;
      std::vector<Issue_Row> chosen;
      for (Issue_Row& r : rows) {
        if (!too_much && pick(rng, 3) == 0) continue;
        if (!too_much && pick(rng, 2) == 0) r.qty = units(1 + pick(rng, static_cast<int>(whole(r.qty))));
        chosen.push_back(r);
      }
      if (too_much) {
        Issue_Row& r = chosen[pick(rng, static_cast<int>(chosen.size()))];
        r.qty = units(whole(r.qty) + 1);
      }
      if (chosen.empty()) continue;
      std::string short_item;
      const int rc = save_issue(inv, date, chosen, short_item);
      // A refused issue is counted but not booked, so the next reading of the open lines also
      // shows whether the rollback left the invoice as it was.
      if (too_much) {
        if (rc != kStock_Not_Available) {
          what = "issue above the open quantity of " + inv.id + " answered " + std::to_string(rc);
          return rc != 0 ? rc : -1;
        }
        ++out.refused;
      } else {
        if (rc != 0) {
          what = "issue of " + inv.id + (short_item.empty() ? "" : " short of " + short_item);
          return rc;
        }
        book_issue(inv, chosen);
        ++out.issues;
      }
      done();
      continue;
    }
    // A return: of goods handed over (their receipt follows), or of goods
    // never handed over.
    const bool handed = pick(rng, 3) != 0;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < inv.lines.size(); ++i)
      if (inv.lines[i].item != bag && (handed ? inv.lines[i].net_issued() : inv.lines[i].open()) > 0)
        candidates.push_back(i);
    if (candidates.empty()) continue;
    std::shuffle(candidates.begin(), candidates.end(), rng);
    candidates.resize(1 + pick(rng, static_cast<int>(candidates.size())));
    // Only a return of goods never handed over is made to fail. All its lines then ask one unit
    // above what is open, so the refusal does not hang on which line is checked first.
    const bool too_much = !handed && pick(rng, 5) == 0;
    std::vector<Return_Line> ret_lines;
    for (std::size_t i : candidates) {
      const Counter_Line& l = inv.lines[i];
      const long long most = handed ? l.net_issued() : l.open();
      const long long q = too_much ? most + 1 : 1 + pick(rng, static_cast<int>(most));
      // The last value is the part that comes back to stock: the whole quantity for goods handed
      // over, zero for goods that never left.
      ret_lines.push_back({l.item, l.gift, "", units(q), handed ? units(q) : Decimal()});
    }
    const std::string ret_type = inv.type == "CA" ? "RC" : "RD";
    const std::string ret_id = ret_type + std::to_string(++returns);
    std::string failed_item;
    int rc = in_transaction(session_id, [&] {
      int r = Lock_Return_Source(session_id, inv.type, inv.id);
      O_Flds head;
      head.Add_Text_Fld("FLAG_TYPE", ret_type);
      head.Add_Text_Fld("DOC_ID", ret_id);
      head.Add_Text_Fld("ORG_INV_ID", inv.id);
      head.Add_Num_Fld("VOU_SIGN", -1);
      head.Add_Text_Fld("VOID", "0");
      head.Add_Text_Fld("VOID_PAY", "0");
      head.Add_Date_Fld("DOC_DATE", date);
      head.Add_Text_Fld("DISTR_ID", inv.distr);
      if (r == 0) r = insert(session_id, "AR_INV_TBL", head, what, ret_id);
      for (const Return_Line& l : ret_lines) {
        O_Flds line;
        line.Add_Text_Fld("DOC_TYPE", ret_type);
        line.Add_Text_Fld("DOC_ID", ret_id);
        line.Add_Text_Fld("ITEM_ID", l.item_id);
        line.Add_Text_Fld("QTY", Dec2Text(l.qty));
        line.Add_Text_Fld("ST_QTY", Dec2Text(l.st_qty));
        line.Add_Text_Fld("DLV_QTY", Dec2Text(l.qty));
        line.Add_Num_Fld("PACK_UNITS", 1);
        line.Add_Text_Fld("GIFT_TYPE", std::to_string(l.gift_type));
        if (r == 0) r = insert(session_id, "SA_INVOICES_ITEMS_TBL", line, what, ret_id + "/" + l.item_id);
      }
      // The return's rows are already inserted when the quantities are checked, so a refusal
      // depends on the rollback. The source invoice's returned quantities are changed only after
      // the check has passed.
      if (r == 0) r = Check_Return_Within_Source(session_id, inv.type, inv.id, ret_lines, &failed_item);
      if (r == 0) r = Update_Org_Ret_Qtys(session_id, inv.type, inv.id, ret_lines, 'S');
      if (r == 0) r = Refresh_Source_Qtys(session_id, inv.type, inv.id);
      return r;
    });
    if (too_much) {
      if (rc != kSA_Ret_Qty_Above_Sold) {
        what = "return above the open quantity of " + inv.id + " answered " + std::to_string(rc);
        return rc != 0 ? rc : -1;
      }
      ++out.refused;
      done();
      continue;
    }
    if (rc != 0) {
      what = "return " + ret_id + " of " + inv.id + (failed_item.empty() ? "" : " refused for " + failed_item);
      return rc;
    }
    // `ret_st` rises here with the return document, but `on_hand` only when the receipt below is
    // saved. The invoice's figures and the store's stock change in two separate transactions.
    for (const Return_Line& r : ret_lines)
      for (Counter_Line& l : inv.lines)
        if (l.item == r.item_id && l.gift == r.gift_type) {
          l.ret += whole(r.qty);
          l.ret_st += whole(r.st_qty);
        }
    ++out.returns;
    if (handed) {
      // The returned-sales receipt of the whole return, as its screen
      // fills and saves it.
      const std::string vou = "SR" + std::to_string(++vouchers);
      std::vector<Receipt_Line> taken;
      rc = in_transaction(session_id, [&] {
        int r = Lock_Issue_Invoice(session_id, ret_type, ret_id, {});
        if (r == 0) r = Check_Ret_Inv_Voucher(session_id, ret_type, ret_id);
        std::vector<Ret_Inv_Line> lines;
        // The receipt is filled from the stored return and not from `ret_lines`, so the stock
        // booked afterwards from `taken` is what the database gave back.
        if (r == 0) r = Read_Return_Inv_Lines(session_id, ret_type, ret_id, lines);
        std::vector<Issue_Row> rows;
        for (const Ret_Inv_Line& l : lines) {
          rows.push_back({l.item_id, l.gift_type, l.qty, Decimal()});
          taken.push_back({l.item_id, l.gift_type, l.qty});
        }
        if (r == 0) r = write_voucher(kSA_Ret_Receipt_Type, 1, vou, ret_type, ret_id, inv.distr, date, rows);
        if (r == 0) r = Update_Ret_Inv_Dlv_Qty(session_id, ret_type, ret_id, taken, 1);
        if (r == 0) r = Refresh_Ret_Source_Dlv_Qty(session_id, ret_type, ret_id);
        return r;
      });
      if (rc != 0) {
        what = "receipt " + vou + " of " + ret_id;
        return rc;
      }
      for (const Receipt_Line& l : taken) on_hand[l.item_id] += whole(l.qty);
      ++out.receipts;
    }
    done();
  }
  for (const auto& [item, qty] : on_hand) out.on_hand[item] = Dec2Text(units(qty));
  return 0;
}

// Gives two stores fixed stock, then opens and closes orders that reserve it. No goods move, so
// `received` stays constant and only the list of open orders decides whether a new one must be
// accepted. The expected answer is worked out before the routine is called, and a different one
// ends the run.
int Seed_Orders(const std::string& session_id, std::uint32_t seed, const Order_Size& size, Seeded_Orders& out,
                std::string& what, const std::function<void()>& after_each) {
  std::mt19937 rng(seed);
  const std::vector<std::string> stores = {"S1", "S2"};
  std::map<std::string, long long> received;  // "store|item"
  for (int i = 0; i < size.items; ++i) {
    const std::string id = "A" + std::to_string(i + 1);
    O_Flds item;
    item.Add_Text_Fld("ITEM_ID", id);
    item.Add_Text_Fld("ITEM_TYPE", "0");
    item.Add_Text_Fld("ANAME", "a-" + id);
    item.Add_Text_Fld("LNAME", "l-" + id);
    if (const int rc = insert(session_id, "ST_ITEM_TBL", item, what, id); rc != 0) return rc;
    for (const std::string& store : stores) {
      const long long qty = 5 + pick(rng, 26);
      received[store + "|" + id] = qty;
      O_Flds line;
      line.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
      line.Add_Text_Fld("VOU_ID", "R" + store + id);
      line.Add_Text_Fld("COUNTER", "0001");
      line.Add_Text_Fld("ITEM_ID", id);
      line.Add_Text_Fld("STORE_ID", store);
      line.Add_Num_Fld("QTY", static_cast<long double>(qty));
      line.Add_Num_Fld("VOU_SIGN", 1);
      if (const int rc = insert(session_id, "ST_TRANS_DETAILS_TBL", line, what, id); rc != 0) return rc;
    }
  }
  // An accepted order as the tally keeps it until it is closed. `rsrv_id` is the reservation it
  // got, which closing it needs along with the order number.
  struct Open_Order {
    std::string doc_id, rsrv_id, store, distr;
    std::map<std::string, long long> qty;  // item -> quantity
  };
  std::vector<Open_Order> open;
  // What other distributors' open orders reserve of the item in the store.
  const auto others = [&](const std::string& store, const std::string& item, const std::string& distr) {
    // Orders of the same distributor are left out of the sum. With 10 received and 6 reserved by
    // D1, D2 finds 4 free and is refused 5, while D1 may still ask for all 10.
    long long sum = 0;
    for (const Open_Order& o : open)
      if (o.store == store && o.distr != distr && o.qty.count(item) != 0) sum += o.qty.at(item);
    return sum;
  };
  for (int k = 0; k < size.orders; ++k) {
    // One round in five closes an order if any is open; the rest, and that one too when none is
    // open, make a new order.
    const int action = pick(rng, 5);
    if (action == 0 && !open.empty()) {
      // An open order closed: by its invoice or by hand.
      const std::size_t at = static_cast<std::size_t>(pick(rng, static_cast<int>(open.size())));
      // Copied because the entry is erased from the list below. It is erased only after the
      // closing succeeded, which is when its reservation stops counting in `others`.
      const Open_Order o = open[at];
      const bool by_invoice = pick(rng, 2) == 0;
      const int rc = by_invoice ? in_transaction(session_id,
                                                 [&] {
                                                   return Update_Sales_Order(session_id, o.doc_id, "S",
                                                                             "INV" + o.doc_id, o.rsrv_id);
                                                 })
                                : Close_Order_Reservation(session_id, o.doc_id, o.rsrv_id);
      if (rc != 0) {
        what = std::string(by_invoice ? "invoice of " : "closing ") + o.doc_id;
        return rc;
      }
      ++(by_invoice ? out.invoiced : out.closed);
      open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      Open_Order o;
      o.doc_id = "O" + std::to_string(k + 1);
      o.store = stores[static_cast<std::size_t>(pick(rng, 2))];
      o.distr = "D" + std::to_string(1 + pick(rng, size.distributors));
      const int lines = 1 + pick(rng, 3);
      // The same item can be drawn twice, and its quantities are then added into one line. The
      // right side of an assignment is evaluated first, so the quantity is drawn before the item.
      for (int l = 0; l < lines; ++l) o.qty["A" + std::to_string(1 + pick(rng, size.items))] += 1 + pick(rng, 8);
      Sales_Order_Reservation r;
      r.doc_date = "2024-03-15";
      r.store_id = o.store;
      r.distr_id = o.distr;
      r.so_inv_type = "CA";
      bool short_of_stock = false;
      for (const auto& [item, qty] : o.qty) {
        r.lines.push_back({item, units(qty), "0"});
        // Held at zero because other distributors' orders are counted in full. One short item is
        // enough for the whole order to be refused.
        const long long free = std::max(0LL, received[o.store + "|" + item] - others(o.store, item, o.distr));
        short_of_stock = short_of_stock || qty > free;
      }
      std::string short_item;
      const int rc = in_transaction(session_id, [&] { return Rebuild_Reservation(session_id, "S", r, short_item); });
      // Code 1001 is expected exactly when some item asks for more than is free. Both a wrong
      // refusal and a wrong acceptance end the run.
      if (rc != (short_of_stock ? 1001 : 0)) {
        what = "order " + o.doc_id + " of " + o.distr + " in " + o.store + ": " + std::to_string(rc) +
               (short_of_stock ? ", 1001 expected" : ", 0 expected");
        return rc != 0 ? rc : -1;
      }
      if (rc != 0) {
        ++out.refused;
      } else {
        // Rebuild_Reservation leaves the new reservation's id in `r`. It goes into QUOT_ID of the
        // order header and into the open list, which links the order to its reservation in both
        // places.
        o.rsrv_id = r.rsrv_id;
        O_Flds head;
        head.Add_Text_Fld("DOC_ID", o.doc_id);
        head.Add_Date_Fld("DOC_DATE", "2024-03-15");
        head.Add_Text_Fld("DISTR_ID", o.distr);
        head.Add_Text_Fld("SL_LOC_ID", "L1");
        head.Add_Text_Fld("STORE_ID", o.store);
        head.Add_Text_Fld("CLOSEDFLAG", "0");
        head.Add_Text_Fld("QUOT_ID", o.rsrv_id);
        if (const int w = insert(session_id, kSA_Order_Header_Tbl, head, what, o.doc_id); w != 0) return w;
        int counter = 0;
        for (const auto& [item, qty] : o.qty) {
          O_Flds line;
          line.Add_Text_Fld("DOC_ID", o.doc_id);
          line.Add_Text_Fld("COUNTER", std::to_string(++counter));
          line.Add_Text_Fld("ITEM_ID", item);
          line.Add_Num_Fld("QTY_REQ", static_cast<long double>(qty));
          if (const int w = insert(session_id, kSA_Order_Trans_Tbl, line, what, o.doc_id); w != 0) return w;
        }
        open.push_back(o);
        ++out.reserved;
      }
    }
    if (after_each) after_each();
  }
  return 0;
}

namespace {

// A stock voucher of the type into the store: its header and one line per
// (item, quantity), through the data layer's bound inserts.
int write_voucher(const std::string& session_id, const char* type, const std::string& vou_id, const std::string& store,
                  int sign, const std::vector<std::pair<std::string, long long>>& lines, std::string& what) {
  // Used for opening stock, branch issues and branch receipts alike: quantities are passed as
  // positive numbers and `sign` sets the direction. The line counter starts at "0001" in every
  // voucher.
  O_Flds head;
  head.Add_Text_Fld("TRANS_TYPE", type);
  head.Add_Text_Fld("VOU_ID", vou_id);
  head.Add_Text_Fld("STORE_ID", store);
  head.Add_Date_Fld("VOU_DATE", "2024-03-15");
  if (const int rc = insert(session_id, "ST_TRANS_HEADERS_TBL", head, what, vou_id); rc != 0) return rc;
  int counter = 0;
  for (const auto& [item, qty] : lines) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", ++counter);
    O_Flds line;
    line.Add_Text_Fld("TRANS_TYPE", type);
    line.Add_Text_Fld("VOU_ID", vou_id);
    line.Add_Text_Fld("COUNTER", number);
    line.Add_Text_Fld("ITEM_ID", item);
    line.Add_Text_Fld("STORE_ID", store);
    line.Add_Num_Fld("QTY", static_cast<long double>(qty));
    line.Add_Num_Fld("VOU_SIGN", sign);
    if (const int rc = insert(session_id, "ST_TRANS_DETAILS_TBL", line, what, vou_id + "/" + item); rc != 0) return rc;
  }
  return 0;
}

}  // namespace

// Moves stock between two stores in two steps, an issue from one and a later receipt in the other.
// After every booked step the stock in both stores plus the goods in transit equals an item's
// opening quantity. Receipts still waiting when the rounds are over are booked at the end, so
// transit finishes at zero.
int Seed_Branch_Transfers(const std::string& session_id, std::uint32_t seed, const Transfer_Size& size,
                          Seeded_Transfers& out, std::string& what, const std::function<void()>& after_each) {
  std::mt19937 rng(seed);
  const std::vector<std::string> stores = {"S1", "S2"};
  std::map<std::string, long long> on_hand, in_transit, opening;
  // Copies the tallies to `out` and has to run before each callback, which would otherwise see the
  // figures of the step before.
  const auto publish = [&] {
    out.on_hand.clear();
    out.in_transit.clear();
    for (const auto& [key, qty] : on_hand) out.on_hand[key] = Dec2Text(units(qty));
    for (const auto& [item, qty] : in_transit) out.in_transit[item] = Dec2Text(units(qty));
    for (const auto& [item, qty] : opening) out.opening[item] = Dec2Text(units(qty));
  };
  std::vector<std::string> items;
  for (int i = 0; i < size.items; ++i) {
    const std::string id = "T" + std::to_string(i + 1);
    items.push_back(id);
    O_Flds item;
    item.Add_Text_Fld("ITEM_ID", id);
    item.Add_Text_Fld("ITEM_TYPE", "0");
    item.Add_Text_Fld("ANAME", "a-" + id);
    item.Add_Text_Fld("LNAME", "l-" + id);
    if (const int rc = insert(session_id, "ST_ITEM_TBL", item, what, id); rc != 0) return rc;
    for (const std::string& store : stores) {
      // One store in eight starts without the item, so that issues from empty stock occur as well.
      // Such a store gets no opening voucher.
      const long long qty = pick(rng, 8) == 0 ? 0 : 1 + pick(rng, 30);
      on_hand[store + "|" + id] = qty;
      opening[id] += qty;
      // Adding zero creates the entry, so an item that is never transferred is still reported as 0
      // in transit.
      in_transit[id] += 0;
      if (qty == 0) continue;
      if (const int rc = write_voucher(session_id, "ST_RC_STI_I", "O" + store + id, store, 1, {{id, qty}}, what); rc != 0)
        return rc;
    }
  }
  // An issue whose goods have left one store and not yet reached the other. The lines are kept
  // because the receipt must book exactly the same quantities.
  struct Pending {
    std::string vou_id, to;
    std::vector<std::pair<std::string, long long>> lines;
  };
  std::vector<Pending> pending;
  const auto receive = [&](std::size_t at) {
    // Copied before the entry is erased, as the voucher number, the target store and the lines are
    // needed afterwards.
    const Pending p = pending[at];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(at));
    const int rc = in_transaction(session_id, [&] {
      return write_voucher(session_id, kST_Branch_Receipt_Type, "R" + p.vou_id, p.to, 1, p.lines, what);
    });
    if (rc != 0) {
      what = "receipt of " + p.vou_id + " in " + p.to + ": " + what;
      return rc;
    }
    // The reverse of what the issue did to transit, booked in the target store only after the
    // receipt's transaction has ended well.
    for (const auto& [item, qty] : p.lines) {
      on_hand[p.to + "|" + item] += qty;
      in_transit[item] -= qty;
    }
    ++out.received;
    publish();
    if (after_each) after_each();
    return 0;
  };
  for (int k = 0; k < size.transfers; ++k) {
    // A waiting receipt comes in now and then.
    if (!pending.empty() && pick(rng, 3) == 0) {
      if (const int rc = receive(static_cast<std::size_t>(pick(rng, static_cast<int>(pending.size())))); rc != 0)
        return rc;
      continue;
    }
    const int from = pick(rng, 2);
    Pending p;
    p.vou_id = "B" + std::to_string(seed % 1000) + "_" + std::to_string(k + 1);
    // With two stores, 1 - from is always the other one, so a transfer never goes back to its own
    // store.
    p.to = stores[static_cast<std::size_t>(1 - from)];
    const std::string& store = stores[static_cast<std::size_t>(from)];
    std::vector<std::string> chosen = items;
    std::shuffle(chosen.begin(), chosen.end(), rng);
    chosen.resize(static_cast<std::size_t>(1 + pick(rng, std::min(3, size.items))));
    bool short_of_stock = false;
    TStringList ids;
    for (const std::string& item : chosen) {
      // Mostly what the store holds; one line in eight asks a little more.
      const long long held = on_hand[store + "|" + item];
      // Holding 7, an ordinary line asks 1 to 7 and a greedy one 8 to 10. Holding nothing, even
      // the ordinary line asks 1, because the range is kept at one or more; that line is short too
      // and the issue must be refused.
      const long long qty = pick(rng, 8) == 0 ? held + 1 + pick(rng, 3) : 1 + pick(rng, static_cast<int>(std::max(1LL, held)));
      short_of_stock = short_of_stock || qty > held;
      p.lines.push_back({item, qty});
      ids.push_back(item);
    }
    std::string short_item;
    const int rc = in_transaction(session_id, [&] {
      // The items are locked before anything is written and the stock is checked after it, with
      // the new voucher in place. A refusal therefore takes the rollback to remove the voucher.
      int r = Lock_Stock_Items(session_id, ids);
      if (r == 0) r = write_voucher(session_id, kST_Branch_Issue_Type, p.vou_id, store, -1, p.lines, what);
      if (r == 0) r = Check_Voucher_Stock(session_id, store, ids, short_item);
      return r;
    });
    if (rc != (short_of_stock ? 1001 : 0)) {
      what = "branch issue " + p.vou_id + " from " + store + ": " + std::to_string(rc) +
             (short_of_stock ? ", 1001 expected" : ", 0 expected") + (short_item.empty() ? "" : " (" + short_item + ")");
      return rc != 0 ? rc : -1;
    }
    if (rc != 0) {
      ++out.refused;
    } else {
      for (const auto& [item, qty] : p.lines) {
        on_hand[store + "|" + item] -= qty;
        in_transit[item] += qty;
      }
      ++out.issued;
      pending.push_back(p);
      // Half the receipts are booked at once.
      if (pick(rng, 2) == 0) {
        // Published between the issue and its receipt, so the callback also sees the moment when
        // the goods are in neither store.
        publish();
        if (after_each) after_each();
        // The voucher just added is the last entry. receive publishes and calls the callback
        // itself, so the round ends here without doing either again.
        if (const int r = receive(pending.size() - 1); r != 0) return r;
        continue;
      }
    }
    publish();
    if (after_each) after_each();
  }
  // Books the waiting receipts oldest first. Each call removes one entry, so the loop comes to an
  // end.
  while (!pending.empty())
    if (const int rc = receive(0); rc != 0) return rc;
  // Needed when there were no transfers at all, as the opening figures would otherwise not reach
  // `out`.
  publish();
  return 0;
}

}  // namespace vdo::testing_ledger
