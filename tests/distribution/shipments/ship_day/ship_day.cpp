// A large branch's day of shipments (see ship_day.h).
#include "ship_day.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "core/decimal.h"
#include "core/session_info.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/shipments/ship_trans.h"
#include "kit/row_writer.h"

namespace vdo::ship_day {
namespace {

using kit::hash2;
using kit::pad;
using kit::text;

// Generates a repeatable set of shipments, seeds them, and moves them through delivery and
// collection in two ways that can be compared. Seeding and the document list both call gen_ship
// with the same size, so they agree without a database read. Run_Day saves through the library and
// Per_Row_Day through plain SQL. Both expect shipments as seeded, so Reset_Day belongs between two
// runs. Day_Outcome then turns what a run left into sorted text lines. The constants here are
// shared by both ways, because types and remarks are part of the compared lines.
constexpr const char* kDlv = "DLV";
constexpr const char* kPay = "DS_SHIPMENT_PAYMENT";
constexpr const char* kLog = "S_TRANS_LOG_TBL";
constexpr const char* kDeliver_Remarks = "day delivery";
constexpr const char* kCollect_Remarks = "day collection";

std::string physical(const std::string& session, const std::string& table) {
  return Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table));
}

// Takes a non-negative number of cents and pads the fraction to two digits: 12345 gives "123.45"
// and 5 gives "0.05". Amounts from gen_ship stay above zero, see the deduction there.
std::string money(long cents) {
  const long whole = cents / 100, part = cents % 100;
  return std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

// One generated shipment: everything is a function of the seed and its
// number, so the documents can be listed without reading the database.
struct Gen_Ship {
  std::string code, receiver, place, zone, date;
  int packages = 1;
  long weight_tenths = 0;
  std::vector<long> invoices;  // cents
  long returned = 0, deducted = 0;
  // Returns and deductions are stored as positive cents and subtracted here. Invoices of 50000 and
  // 30000 with 12500 returned and 1000 deducted give 66500, which is "665.00".
  long amount() const {
    long sum = -returned - deducted;
    for (const long c : invoices) sum += c;
    return sum;
  }
};

// Day_Documents turns this code back into an index by dropping the first letter, so the prefix
// must stay one character long.
std::string receiver_code(int r) { return "R" + pad(r, 3); }

// Pure function of the seed, the receiver count and i: Seed_Day and Day_Documents call it
// separately and must get the same shipment. Changing one draw changes both sides together. The
// receiver count must be above zero, since it is the divisor for picking the receiver.
Gen_Ship gen_ship(const Day_Size& size, long i) {
  Gen_Ship s;
  const std::uint64_t seed = size.seed;
  const std::uint32_t h = hash2(seed, static_cast<std::uint64_t>(i));
  const int r = static_cast<int>(h % static_cast<std::uint32_t>(size.receivers));
  s.code = "SH" + pad(i, 7);
  s.receiver = receiver_code(r);
  s.zone = "Z" + pad(r, 3);
  // Places, invoice amounts and distributor ids hash with their own seed offsets (1, 2 and 3), so
  // they don't follow from the hash that picks the receiver. The places run from P00 to P39.
  s.place = "P" + pad(static_cast<long>(hash2(seed + 1, static_cast<std::uint64_t>(i)) % 40), 2);
  s.date = (h >> 8) % 2 == 0 ? "2024-03-18" : "2024-03-19";
  s.packages = 1 + static_cast<int>((h >> 12) % 6);
  // Tenths of a unit, from 5 to 404, so a weight lies between 0.5 and 40.4.
  s.weight_tenths = 5 + static_cast<long>((h >> 16) % 400);
  // Two or three invoices. Three is the ceiling that the i * 3 + k numbering relies on: shipment 2
  // owns 6 to 8 and shipment 3 starts at 9. A fourth invoice would share its number, and so its
  // amount and document id, with the next shipment.
  const int invoices = 2 + static_cast<int>((h >> 20) % 2);
  for (int k = 0; k < invoices; ++k)
    s.invoices.push_back(2000 + static_cast<long>(hash2(seed + 2, static_cast<std::uint64_t>(i * 3 + k)) % 98000));
  // A quarter of the first invoice, rounded down to a cent, for shipments whose hash bits give 0
  // out of 8.
  if ((h >> 24) % 8 == 0) s.returned = s.invoices.front() / 4;
  // Between 500 and 1999 cents, for shipments 3, 13, 23 and so on. Invoices are at least 2000
  // cents each, so the smallest possible amount is 2000 + 2000 - 500 - 1999 = 1501 cents, still
  // positive for money().
  if (i % 10 == 3) s.deducted = 500 + static_cast<long>((h >> 4) % 1500);
  return s;
}

bool run(Db_Connection& db, const std::string& sql, std::string& error) {
  if (db.execute(Sql_Statement(sql))) return true;
  error = sql + ": " + db.last_error().message;
  return false;
}

// The steady clock isn't moved by changes to the system time, so a duration can't come out
// negative.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cash count of a receipt of `cents`: 200-pound notes, the rest by card.
Payment_Cash_Count cash_count(long cents) {
  // Example: 123456 cents give 6 notes (120000 cents) and leave 3456, so the card amount is
  // "34.56". Both ways of running the day call this, so their cash rows can be compared.
  Payment_Cash_Count count;
  count.counts[0] = Decimal::Of_Int(cents / 20000);
  Text2Dec(money(cents % 20000), count.visa);
  return count;
}

// The inverse of money(): "123.45" gives 12345. It multiplies as a decimal, not in floating point,
// so totals add up to the exact cent.
long cents_of(const std::string& amount) {
  Decimal d;
  Text2Dec(amount, d);
  Decimal hundred = Decimal::Of_Int(100), out;
  Dec_Mul(d, hundred, 0, out);
  return std::stol(Dec2Text(out));
}

// A number text as a number ("" and null read as 0).
std::string number(const Column_Value& v) {
  Decimal d;
  // A text that doesn't parse also reads as 0, not only an empty or null one.
  if (v.is_null || Text2Dec(v.text, d) != 0) return "0";
  return Dec2Text(d);
}
// Null and the empty text come out the same, so a difference between the two doesn't show in the
// outcome.
std::string plain(const Column_Value& v) { return v.is_null ? std::string() : v.text; }
// Cuts a time part off: "2024-03-20 00:00:00" becomes "2024-03-20". This lets date columns compare
// equal whether or not they are returned with a time.
std::string date(const Column_Value& v) { return v.is_null ? std::string() : v.text.substr(0, 10); }

}  // namespace

std::vector<Day_Doc> Day_Documents(const Day_Size& size) {
  std::vector<std::vector<Gen_Ship>> by_receiver(static_cast<std::size_t>(size.receivers));
  for (long i = 0; i < size.shipments; ++i) {
    Gen_Ship s = gen_ship(size, i);
    // "R007" goes to list 7. std::move is only a cast, so the receiver is still intact when the
    // index is worked out; the contents move inside push_back.
    by_receiver[static_cast<std::size_t>(std::stoi(s.receiver.substr(1)))].push_back(std::move(s));
  }
  std::vector<Day_Doc> docs;
  for (std::vector<Gen_Ship>& list : by_receiver) {
    if (list.empty()) continue;
    // The codes are zero-padded, so comparing them as text puts them in number order within a
    // place. The position in this list becomes the row counter of the documents.
    std::stable_sort(list.begin(), list.end(), [](const Gen_Ship& a, const Gen_Ship& b) {
      return a.place != b.place ? a.place < b.place : a.code < b.code;
    });
    Day_Doc doc;
    doc.receiver = list.front().receiver;
    for (const Gen_Ship& s : list) {
      // The two lists run in parallel: amounts[i] belongs to shipments[i], and both collections
      // index them together.
      doc.shipments.push_back(s.code);
      doc.amounts.push_back(money(s.amount()));
    }
    docs.push_back(std::move(doc));
  }
  return docs;
}

const std::vector<std::string>& Day_Seeded_Tables() {
  static const std::vector<std::string> tables = {"DS_SHIPMENT_TBL", "DS_SHIPMENT_RECEIVER_TBL", "AR_INV_TBL",
                                                  "DS_DISTR_BONUS_DEDUCT_TBL"};
  return tables;
}

// Reset_Day deletes from each of these tables. The log is the one entry it limits to the session's
// user, recognised by comparing with kLog, so the entry must stay that same constant.
const std::vector<std::string>& Day_Written_Tables() {
  static const std::vector<std::string> tables = {"DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL",
                                                  "DS_PAYMENT_MONEY_TBL", kLog};
  return tables;
}

// The tables are emptied before db.begin(), so the rollback further down covers the inserts only
// and doesn't bring the earlier rows back. Reset_Day is called here to clear the document tables;
// its update finds no shipments at this point.
int Seed_Day(Db_Connection& db, const std::string& session, const Day_Size& size, std::string& error) {
  for (const std::string& table : Day_Seeded_Tables())
    if (!run(db, "DELETE FROM " + physical(session, table), error)) return 1;
  if (Reset_Day(db, session, error) != 0) return 1;
  if (!db.begin()) {
    error = "begin: " + db.last_error().message;
    return 1;
  }
  kit::Row_Writer receivers(db, physical(session, "DS_SHIPMENT_RECEIVER_TBL"),
                            {"S_SERIAL", "RECEIVER", "ANAME", "LNAME", "DETAILED"});
  for (int r = 0; r < size.receivers; ++r)
    receivers.add({text("DR" + pad(r, 3)), text(receiver_code(r)), text("driver " + pad(r, 3)),
                   text("driver " + pad(r, 3)), text("1")});
  // The receiver is not among these columns: a seeded shipment has none until its delivery writes
  // it, which is why Reset_Day sets it back to null.
  kit::Row_Writer ships(db, physical(session, "DS_SHIPMENT_TBL"),
                        {"S_SERIAL", "DS_SHIPMENT", "DOC_DATE", "DISTR_ID", "SL_LOC_ID", "DS_SHIPMENT_PLACE",
                         "DS_SHIPMENT_COMP", "DS_SHIPMENT_ZONE", "DS_SHIPMENT_TYPE", "SHIPMENT_STATUS", "VOID", "HELD",
                         "SHIP_TOTAL_WEIGHT", "INVOICES_TOTAL", "RETURN_TOTAL", "DEDUCT_TOTAL", "SHIPMENT_AMOUNT",
                         "PAID_AMOUNT", "NO_OF_PACKING", "GUID_WEIGHT"});
  kit::Row_Writer invoices(db, physical(session, "AR_INV_TBL"),
                           {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "DOC_DATE", "DISTR_ID", "DS_SHIPMENT", "VOU_SIGN",
                            "INV_NET_AFTER_TAX", "INV_WEIGHT", "VOID"});
  kit::Row_Writer deductions(db, physical(session, "DS_DISTR_BONUS_DEDUCT_TBL"),
                             {"S_SERIAL", "DS_DISTR_DEDUCTION", "DISTR_ID", "NET_VAL", "DS_SHIPMENT", "VOID"});
  bool ok = true;
  // Once an add fails, ok stops both loops and skips the remaining adds, and control falls through
  // to the single rollback below.
  for (long i = 0; ok && i < size.shipments; ++i) {
    const Gen_Ship s = gen_ship(size, i);
    const std::string distr = "D" + pad(static_cast<long>(hash2(size.seed + 3, static_cast<std::uint64_t>(i)) % 5000), 5);
    // 37 tenths become "3.7".
    const std::string weight = std::to_string(s.weight_tenths / 10) + "." + std::to_string(s.weight_tenths % 10);
    long invoiced = 0;
    for (std::size_t k = 0; ok && k < s.invoices.size(); ++k) {
      invoiced += s.invoices[k];
      // Shipment 2 gets CR00000006 to CR00000008, the same i * 3 + k that drew the amounts, so no
      // two invoices share an id.
      const std::string id = "CR" + pad(i * 3 + static_cast<long>(k), 8);
      ok = invoices.add({text("I" + id), text("CR"), text(id), text(s.date), text(distr), text(s.code), text("1"),
                         text(money(s.invoices[k])), text(weight), text("0")});
    }
    if (ok && s.returned != 0) {
      const std::string id = "RC" + pad(i, 8);
      // A return is a row of the invoice table with its own type and sign -1. Its amount stays
      // positive, and the sign column carries the direction.
      ok = invoices.add({text("I" + id), text("RCR"), text(id), text(s.date), text(distr), text(s.code), text("-1"),
                         text(money(s.returned)), text("0"), text("0")});
    }
    if (ok && s.deducted != 0)
      ok = deductions.add({text("DD" + pad(i, 8)), text("DD" + pad(i, 8)), text(distr), text(money(s.deducted)),
                           text(s.code), text("0")});
    // The shipment's row comes after its invoices because the loop above sums their total. The
    // stored totals must fit together: invoices less returns less deductions is SHIPMENT_AMOUNT,
    // the figure that Day_Documents computes on its own from the same shipment.
    if (ok)
      ok = ships.add({text("S" + s.code), text(s.code), text(s.date), text(distr), text("L1"), text(s.place),
                      text("C1"), text(s.zone), text("T1"), text("2"), text("0"), text("0"), text(weight),
                      text(money(invoiced)), text(money(s.returned)), text(money(s.deducted)),
                      text(money(s.amount())), text("0"), text(std::to_string(s.packages)), text(weight)});
  }
  // The writers insert several rows at a time, so rows can still be waiting when the loop ends.
  // They are flushed before the commit, and the first failure skips the rest.
  ok = ok && receivers.flush() && ships.flush() && invoices.flush() && deductions.flush();
  if (!ok) {
    db.rollback();
    error = "seed: " + db.last_error().message;
    return 1;
  }
  if (!db.commit()) {
    error = "seed commit: " + db.last_error().message;
    return 1;
  }
  return 0;
}

// The update has no WHERE and touches the whole shipment table. It must name each column that a
// delivery or collection changes, or a second run would start from traces of the first.
// SHIPMENT_AMOUNT is left alone, since both runs collect it unchanged.
int Reset_Day(Db_Connection& db, const std::string& session, std::string& error) {
  if (!run(db,
           "UPDATE " + physical(session, "DS_SHIPMENT_TBL") +
               " SET SHIPMENT_STATUS = '2', VOID = '0', HELD = '0', PAID_AMOUNT = 0, RECEIVER = NULL, DS_SM = NULL,"
               " DLV_DATE = NULL, DLV_AREMARKS = NULL, DLV_LREMARKS = NULL, LAST_DATE = NULL, LAST_USER = NULL,"
               " SENT = NULL",
           error))
    return 1;
  for (const std::string& table : Day_Written_Tables()) {
    std::string sql = "DELETE FROM " + physical(session, table);
    // The log is the installation's: only this session's user's rows.
    if (table == kLog) sql += " WHERE USER_ID = '" + Get_Session_User_Id(session) + "'";
    if (!run(db, sql, error)) return 1;
  }
  return 0;
}

// The deliveries finish before the first collection starts, because a collection needs shipments
// already delivered to its receiver. Each time is set only when its half went through, so after a
// failure the value for that half is whatever the caller passed in.
int Run_Day(const std::string& session, const std::vector<Day_Doc>& docs, Day_Times& times, Ship_Refusal* refused) {
  auto start = std::chrono::steady_clock::now();
  for (const Day_Doc& d : docs) {
    Ship_Step_Doc doc;
    doc.step = Ship_Step::deliver;
    doc.date = kDay_Date;
    doc.receiver = d.receiver;
    doc.ds_sm = kDay_Sales_Man;
    doc.aremarks = doc.lremarks = kDeliver_Remarks;
    // The "2" is the status the shipments were seeded with; the collection below passes "3", the
    // status this delivery leaves. A delivery carries no balance or amount.
    for (const std::string& s : d.shipments) doc.items.push_back({s, "2", "", ""});
    if (const int rc = write_shipment_step(session, doc, refused); rc != 0) return rc;
  }
  times.deliver = seconds_since(start);

  start = std::chrono::steady_clock::now();
  for (const Day_Doc& d : docs) {
    Ship_Step_Doc doc;
    doc.step = Ship_Step::collect;
    doc.date = kDay_Date;
    doc.receiver = d.receiver;
    doc.ds_sm = kDay_Sales_Man;
    doc.aremarks = doc.lremarks = kCollect_Remarks;
    long total = 0;
    for (std::size_t i = 0; i < d.shipments.size(); ++i) {
      // The balance and the amount collected: the whole shipment.
      doc.items.push_back({d.shipments[i], "3", d.amounts[i], d.amounts[i]});
      total += cents_of(d.amounts[i]);
    }
    // The receipt and its cash count must stand or fall together, so an outer session transaction
    // spans both writes. The delivery is a single call and needs none here.
    int rc = Start_Session_Trans(session);
    if (rc == 0) rc = write_shipment_step(session, doc, refused);
    if (rc == 0) {
      Ship_Payment receipt;
      // The number is filled in by write_shipment_step, so the cash count can only be prepared
      // after that call has succeeded.
      receipt.doc_id = doc.doc_no;
      receipt.date = kDay_Date;
      receipt.receiver = d.receiver;
      receipt.count = cash_count(total);
      rc = Write_Money_Count(session, receipt);
    }
    // The failure is put on the session before the transaction ends, so End_Session_Trans runs
    // with the error already set. It is called on each path, and its own status counts only when
    // nothing failed earlier, so the first error is the one returned.
    if (rc != 0) Set_Session_Error_No(session, rc);
    const int ended = End_Session_Trans(session);
    if (rc == 0) rc = ended;
    if (rc != 0) return rc;
  }
  times.collect = seconds_since(start);
  return 0;
}

// ---------------------------------------------------------------------------
// The per-row SQL

namespace {

// Holds what one plain SQL run needs: the connection, the resolved table names, the last error and
// the row counter. Its steps return false on failure with the reason in error, so they can be
// chained, and document() turns a false into a rollback.
struct Per_Row {
  Db_Connection& db;
  std::string session, user, ships, heads, details, cash, log;
  std::string error;
  // One counter for headers, details, log and cash rows, told apart by the prefixes BH, BD, BL and
  // BM. It isn't reset between documents, so row ids don't repeat within a run.
  long serial = 0;

  // Returns false so that callers can write "return fail(...)". It reads the connection's last
  // error, so it has to come straight after the failed call, before another statement runs.
  bool fail(const std::string& what) {
    error = what + ": " + db.last_error().message;
    return false;
  }
  bool exec(Sql_Statement& s, const std::string& what) { return db.execute(s) || fail(what); }

  // The same remark goes into both name columns, as Run_Day does with aremarks and lremarks;
  // Day_Outcome compares the two.
  bool header(const char* type, const std::string& no, const Day_Doc& d, const char* remarks) {
    Sql_Statement s("INSERT INTO " + heads +
                    " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, TRANS_DATE, ANAME, LNAME, RECEIVER, DS_SM, MODULE_ID,"
                    " USER_ID, LAST_USER, ADD_DATE, LAST_DATE, SENT) VALUES (:S, :T, :N, :D, :A, :L, :R, :M, 'SA', :U, :U,"
                    " :D, :D, '0')");
    s.bind_text("S", "BH" + std::to_string(++serial));
    s.bind_text("T", type);
    s.bind_text("N", no);
    s.bind_text("D", kDay_Date);
    s.bind_text("A", remarks);
    s.bind_text("L", remarks);
    s.bind_text("R", d.receiver);
    s.bind_text("M", kDay_Sales_Man);
    s.bind_text("U", user);
    return exec(s, "per-row header");
  }
  // The packing and weight columns have a second use: a collection stores the balance and the
  // amount in them, while a delivery stores "0" in both.
  bool detail(const char* type, const std::string& no, std::size_t counter, const std::string& shipment,
              const std::string& packing, const std::string& weight, const char* remarks) {
    Sql_Statement s("INSERT INTO " + details +
                    " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, COUNTER, DS_SHIPMENT, TRANS_DATE, ANAME, LNAME,"
                    " NO_OF_PACKING, GUID_WEIGHT, MODULE_ID, USER_ID, LAST_USER, ADD_DATE, LAST_DATE, SENT)"
                    " VALUES (:S, :T, :N, :C, :H, :D, :A, :A, :P, :W, 'SA', :U, :U, :D, :D, '0')");
    s.bind_text("S", "BD" + std::to_string(++serial));
    s.bind_text("T", type);
    s.bind_text("N", no);
    // Row 1 is stored as "0001". The counter is part of the compared lines, so this format has to
    // match the rows the library call writes.
    s.bind_text("C", pad(static_cast<long>(counter), 4));
    s.bind_text("H", shipment);
    s.bind_text("D", kDay_Date);
    s.bind_text("A", remarks);
    s.bind_text("P", packing);
    s.bind_text("W", weight);
    s.bind_text("U", user);
    return exec(s, "per-row detail");
  }
  bool log_row(const char* type, const std::string& no) {
    Sql_Statement s("INSERT INTO " + log +
                    " (S_SERIAL, OP_TYPE, OP_CATEGORY, DICT_ID, DICT_VAL, DICT_VAL_TYPE, MODULE_ID, USER_ID, ADD_DATE)"
                    " VALUES (:S, '10', '0', :I, :N, :T, 'SA', :U, :D)");
    // The log is shared by the whole installation, so the session goes into the row id to keep
    // runs of different sessions apart.
    s.bind_text("S", "BL" + session + std::to_string(++serial));
    s.bind_text("I", type);
    s.bind_text("N", no);
    s.bind_text("T", type);
    s.bind_text("U", user);
    s.bind_text("D", kDay_Date);
    return exec(s, "per-row log");
  }
  // The shipment's stored status, flags and receiver.
  bool read(const std::string& shipment, std::string& status, bool& live, std::string& receiver) {
    Sql_Statement s("SELECT SHIPMENT_STATUS, VOID, HELD, RECEIVER FROM " + ships + " WHERE DS_SHIPMENT = :H");
    s.bind_text("H", shipment);
    Db_Result r;
    if (!db.select(s, r)) return fail("per-row read");
    // A missing shipment is not a database error, so the message is written here instead of taken
    // from the connection.
    if (r.is_empty()) {
      error = "per-row read: no shipment " + shipment;
      return false;
    }
    status = plain(r.value(0));
    // Only the value "1" blocks a shipment; a null flag reads as empty and counts as not set.
    live = plain(r.value(1)) != "1" && plain(r.value(2)) != "1";
    receiver = plain(r.value(3));
    return true;
  }
  // The update's WHERE repeats the status that was just read. If the shipment changed in between,
  // no row matches, the count is 0 instead of 1, and the document fails rather than overwriting
  // the change.
  bool updated(Sql_Statement& s, const std::string& shipment) {
    if (!exec(s, "per-row update")) return false;
    if (db.rows_affected() == 1) return true;
    error = "per-row update: " + shipment + " changed";
    return false;
  }

  bool deliver(const Day_Doc& d, const std::string& no) {
    if (!header(kDlv, no, d, kDeliver_Remarks)) return false;
    for (std::size_t i = 0; i < d.shipments.size(); ++i) {
      const std::string& shipment = d.shipments[i];
      std::string status, receiver;
      bool live = false;
      if (!read(shipment, status, live, receiver)) return false;
      // A delivery accepts status "2" or "6". The status found is bound as :F below, so a shipment
      // read as "6" is updated only while it is still "6".
      if (!live || (status != "2" && status != "6")) {
        error = "per-row delivery: " + shipment + " in \"" + status + "\"";
        return false;
      }
      Sql_Statement s("UPDATE " + ships +
                      " SET SHIPMENT_STATUS = '3', DLV_DATE = :D, RECEIVER = :R, DS_SM = :M, DLV_AREMARKS = :A,"
                      " DLV_LREMARKS = :A, LAST_DATE = :D, LAST_USER = :U, SENT = '0'"
                      " WHERE DS_SHIPMENT = :H AND SHIPMENT_STATUS = :F");
      s.bind_text("D", kDay_Date);
      s.bind_text("R", d.receiver);
      s.bind_text("M", kDay_Sales_Man);
      s.bind_text("A", kDeliver_Remarks);
      s.bind_text("U", user);
      s.bind_text("H", shipment);
      s.bind_text("F", status);
      // The detail row is written only after the update has hit exactly one row. Counters start at
      // 1, hence i + 1.
      if (!updated(s, shipment) || !detail(kDlv, no, i + 1, shipment, "0", "0", "")) return false;
    }
    return log_row(kDlv, no);
  }

  // Follows the same order as deliver(): header, then update and detail per shipment, then the
  // closing rows. It needs the day's deliveries done first, since it takes only shipments in
  // status "3" held by this receiver.
  bool collect(const Day_Doc& d, const std::string& no) {
    if (!header(kPay, no, d, kCollect_Remarks)) return false;
    long total = 0;
    for (std::size_t i = 0; i < d.shipments.size(); ++i) {
      const std::string& shipment = d.shipments[i];
      std::string status, receiver;
      bool live = false;
      if (!read(shipment, status, live, receiver)) return false;
      if (!live || status != "3" || receiver != d.receiver) {
        error = "per-row collection: " + shipment + " in \"" + status + "\" of " + receiver;
        return false;
      }
      // The paid amount is copied from the row's own SHIPMENT_AMOUNT, while the detail row takes
      // d.amounts. The two agree because seeding and Day_Documents compute the amount from the
      // same generated shipment.
      Sql_Statement s("UPDATE " + ships +
                      " SET SHIPMENT_STATUS = '4', PAID_AMOUNT = SHIPMENT_AMOUNT, LAST_DATE = :D, LAST_USER = :U,"
                      " SENT = '0' WHERE DS_SHIPMENT = :H AND SHIPMENT_STATUS = :F AND RECEIVER = :R");
      s.bind_text("D", kDay_Date);
      s.bind_text("U", user);
      s.bind_text("H", shipment);
      s.bind_text("F", status);
      s.bind_text("R", d.receiver);
      if (!updated(s, shipment) ||
          !detail(kPay, no, i + 1, shipment, d.amounts[i], d.amounts[i], ""))
        return false;
      total += cents_of(d.amounts[i]);
    }
    const Payment_Cash_Count count = cash_count(total);
    // cash_count fills only the 200-pound notes and the card amount, so the other denominations
    // are written as plain zeros.
    Sql_Statement s("INSERT INTO " + cash +
                    " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, TRANS_DATE, VISA_AMOUNT, POUNDS_200, POUNDS_100,"
                    " POUNDS_50, POUNDS_20, POUNDS_10, POUNDS_5, POUNDS_1, POUNDS_HALF, POUNDS_QUARTER, CENTS,"
                    " MODULE_ID, USER_ID, ADD_DATE) VALUES (:S, :T, :N, :D, :V, :C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'SA',"
                    " :U, :D)");
    s.bind_text("S", "BM" + std::to_string(++serial));
    s.bind_text("T", kPay);
    s.bind_text("N", no);
    s.bind_text("D", kDay_Date);
    s.bind_text("V", Dec2Text(count.visa));
    s.bind_text("C", Dec2Text(count.counts[0]));
    s.bind_text("U", user);
    return exec(s, "per-row cash count") && log_row(kPay, no);
  }

  // Runs the body inside one transaction: false from it rolls back, true commits. The rollback's
  // own result isn't looked at, so error keeps the reason the body gave.
  template <typename Body>
  bool document(Body body) {
    if (!db.begin()) return fail("per-row begin");
    if (!body()) {
      db.rollback();
      return false;
    }
    return db.commit() || fail("per-row commit");
  }
};

}  // namespace

int Per_Row_Day(Db_Connection& db, const std::string& session, const std::vector<Day_Doc>& docs, Day_Times& times,
                std::string& error) {
  // The members are filled by position. The table names are all strings, so swapping two would
  // still compile and send rows to the wrong table; keep this list in step with the order in
  // Per_Row.
  Per_Row p{db,
            session,
            Get_Session_User_Id(session),
            physical(session, "DS_SHIPMENT_TBL"),
            physical(session, "DS_SHIPMENT_TRANS_TBL"),
            physical(session, "DS_SHIPMENT_TRANS_DETAIL_TBL"),
            physical(session, "DS_PAYMENT_MONEY_TBL"),
            physical(session, kLog),
            std::string(),
            0};
  auto start = std::chrono::steady_clock::now();
  // The number runs on from deliveries to collections: with 100 documents the deliveries end at
  // BDLV00000100 and the collections start at BPAY00000101. Day_Outcome leaves the numbers out, so
  // they needn't match those of the library run.
  long no = 0;
  for (const Day_Doc& d : docs)
    if (!p.document([&] { return p.deliver(d, "BDLV" + pad(++no, 8)); })) {
      error = p.error;
      return 1;
    }
  times.deliver = seconds_since(start);
  start = std::chrono::steady_clock::now();
  for (const Day_Doc& d : docs)
    if (!p.document([&] { return p.collect(d, "BPAY" + pad(++no, 8)); })) {
      error = p.error;
      return 1;
    }
  times.collect = seconds_since(start);
  return 0;
}

// ---------------------------------------------------------------------------
// The outcome

std::vector<std::string> Day_Outcome(Db_Connection& db, const std::string& session, std::string& error) {
  std::vector<std::string> lines;
  auto read = [&](const std::string& sql, auto&& line) {
    Db_Result r;
    if (!db.select(Sql_Statement(sql), r)) {
      error = sql + ": " + db.last_error().message;
      return false;
    }
    for (r.first(); !r.eof(); r.next()) lines.push_back(line(r));
    return true;
  };
  const std::string heads = physical(session, "DS_SHIPMENT_TRANS_TBL");
  const bool ok =
      read("SELECT DS_SHIPMENT, SHIPMENT_STATUS, PAID_AMOUNT, RECEIVER, DLV_DATE, DS_SM, VOID, HELD FROM " +
               physical(session, "DS_SHIPMENT_TBL"),
           [](const Db_Result& r) {
             return "S|" + plain(r.value(0)) + "|" + plain(r.value(1)) + "|" + number(r.value(2)) + "|" +
                    plain(r.value(3)) + "|" + date(r.value(4)) + "|" + plain(r.value(5)) + "|" + plain(r.value(6)) +
                    "|" + plain(r.value(7));
           }) &&
      read("SELECT TRANS_TYPE, RECEIVER, TRANS_DATE, DS_SM, ANAME, LNAME FROM " + heads,
           [](const Db_Result& r) {
             return "H|" + plain(r.value(0)) + "|" + plain(r.value(1)) + "|" + date(r.value(2)) + "|" +
                    plain(r.value(3)) + "|" + plain(r.value(4)) + "|" + plain(r.value(5));
           }) &&
      read("SELECT H.TRANS_TYPE, H.RECEIVER, D.COUNTER, D.DS_SHIPMENT, D.NO_OF_PACKING, D.GUID_WEIGHT, D.TRANS_DATE"
           " FROM " + physical(session, "DS_SHIPMENT_TRANS_DETAIL_TBL") + " D LEFT OUTER JOIN " + heads +
               " H ON H.TRANS_TYPE = D.TRANS_TYPE AND H.DS_SHIPMENT_TRANS = D.DS_SHIPMENT_TRANS",
           [](const Db_Result& r) {
             // A document is identified by its header's type and receiver instead of its number,
             // which is enough because a run writes one document of each type per receiver. The
             // outer join keeps a detail row without a header, with those two fields empty, so it
             // shows up as a difference.
             return "D|" + plain(r.value(0)) + "|" + plain(r.value(1)) + "|" + plain(r.value(2)) + "|" +
                    plain(r.value(3)) + "|" + number(r.value(4)) + "|" + number(r.value(5)) + "|" + date(r.value(6));
           }) &&
      read("SELECT H.RECEIVER, M.TRANS_DATE, M.VISA_AMOUNT, M.POUNDS_200, M.POUNDS_100, M.POUNDS_50, M.POUNDS_20,"
           " M.POUNDS_10, M.POUNDS_5, M.POUNDS_1, M.POUNDS_HALF, M.POUNDS_QUARTER, M.CENTS FROM " +
               physical(session, "DS_PAYMENT_MONEY_TBL") + " M LEFT OUTER JOIN " + heads +
               " H ON H.TRANS_TYPE = M.TRANS_TYPE AND H.DS_SHIPMENT_TRANS = M.DS_SHIPMENT_TRANS",
           [](const Db_Result& r) {
             std::string line = "M|" + plain(r.value(0)) + "|" + date(r.value(1));
             // Columns 2 to 12 are the card amount, the nine note and coin counts, and the cents.
             for (int c = 2; c <= 12; ++c) line += "|" + number(r.value(c));
             return line;
           }) &&
      read("SELECT COUNT(*) FROM " + physical(session, kLog) + " WHERE USER_ID = '" + Get_Session_User_Id(session) +
               "'",
           [](const Db_Result& r) { return "L|" + plain(r.value(0)); });
  // Lines gathered before a failed read are dropped, so a partial outcome can't be compared by
  // mistake. A successful outcome has at least the log line, since COUNT(*) returns a row even for
  // an empty table.
  if (!ok) return {};
  // The selects have no ORDER BY, so the database may return rows in whatever order it likes;
  // sorting the finished lines makes two runs comparable position by position.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace vdo::ship_day
