// A national network's outstanding bonuses, made from a seed, and the
// obvious per-row SQL that pays them and numbers the latest month's payment
// codes: what the late-payment benchmark measures the automatic payment
// (distribution/network/pay_late_voucher.h) and the code numbering
// (pay_codes.h) against, and what the CI test holds them to.
//
// `Write_Late_Pay_Rows` writes, on a connection of the caller's and inside
// one transaction, to the physical tables of the session's company:
//   - five service centres "C01".."C05";
//   - for each of `count` distributors ("L" and eight digits) net-bonus rows
//     of type "1" over the four bonus months April to July 2024 (one to
//     four of them), amounts with up to three decimals from a skewed
//     distribution (most small, a few large); about 5 % held (a reason in
//     ANAME and LNAME); about 20 % of the months that are not held already
//     paid by an earlier voucher (ten digits, one per distributor,
//     DETAILED "N"); an expiry on the 10th of the month after, so that at
//     the reference date 2024-07-25 (windows from month 2, three of them,
//     from day 20) April and May are late inside their windows, June is
//     late outside its window and July is current, with a few expiries
//     moved (June current, July expired, empty ones); about 10 % with a
//     type "2" row too; the earlier months' payment codes in LNAME;
//   - the window and cash-minimum parameters (`Late_Pay_Params`), written
//     by the caller through the parameter store.
// The same count and seed give the same rows on every engine.
//
// `Plain_Late_Pay` pays the list one distributor after another with
// statements prepared once and bound per row, in one transaction: his
// net-bonus rows, his payment rows, the months decided by the same window
// rule, the next voucher number by a MAX query, a look for a payment of
// each payable month and its insert. `Plain_Pay_Codes` numbers the month
// as `Generate_Period_Pay_Codes` does, one UPDATE per row by its key.
// `Late_Paid_Rows` and `Pay_Code_Rows` read back what either wrote, to be
// compared line by line.
//
// Plain C++ on the engine layer: the benchmark and the tests share it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/date_text.h"
#include "core/decimal.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_rules.h"
#include "kit/row_writer.h"

namespace vdo::late_pay_rows {

inline constexpr const char* kRef_Date = "2024-07-25";
inline constexpr const char* kCode_Month = "2024-07-01";
inline constexpr const char* kMonths[4] = {"2024-04-01", "2024-05-01", "2024-06-01", "2024-07-01"};
inline constexpr const char* kShipment = "INV-BENCH";
inline constexpr const char* kCentre = "C01";
inline constexpr const char* kId_Card = "Distr Id  INV-BENCH";
inline constexpr const char* kRemarks = "Payment from Invoice  INV-BENCH";

// The parameters the generator's company pays under.
inline std::vector<std::pair<std::string, std::string>> Late_Pay_Params() {
  return {{"DS_START_LATE_BONUS_MONTHS", "2"}, {"DS_LATE_BONUS_MONTHS", "3"},   {"DS_DAY_NO_FOR_LATE_BONUS", "20"},
          {"DS_MAX_BONUS_AS_ITEMS", "50"},    {"DS_MAX_LATE_BONUS_AS_ITEMS", "100"}, {"DEF_SL_LOC", kCentre},
          {"DS_USE_OTP", "0"}};
}
// The same as rules.
inline T_Pay_Rules Late_Pay_Rules() {
  T_Pay_Rules rules;
  rules.start_late_months = 2;
  rules.late_months = 3;
  rules.late_day_no = 20;
  Text2Dec("50", rules.max_bonus_as_items);
  Text2Dec("100", rules.max_late_bonus_as_items);
  return rules;
}

inline std::string Distr_Id(long i) { return "L" + kit::pad(i + 1, 8); }
inline std::vector<std::string> Distr_Ids(long count) {
  std::vector<std::string> ids;
  ids.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) ids.push_back(Distr_Id(i));
  return ids;
}

inline std::string physical_name(const std::string& session_id, const char* table) {
  return Build_Absolute_Table_Name(session_id, Find_Table_Info_By_Name(table));
}

struct T_Made {
  long net_rows = 0, held = 0, paid_before = 0, type2 = 0;
};

// Writes the rows (see above) in one transaction; false with the engine's
// message when a statement fails (everything rolled back).
inline bool Write_Late_Pay_Rows(Db_Connection& db, const std::string& session_id, long count, std::uint64_t seed,
                                T_Made* made = nullptr, std::string* error = nullptr) {
  T_Made m;
  const auto fail = [&](const char* what) {
    if (error != nullptr) *error = std::string(what) + ": " + db.last_error().message;
    if (db.in_transaction()) db.rollback();
    return false;
  };
  if (!db.begin()) return fail("begin");
  kit::Row_Writer centres(db, physical_name(session_id, "SA_SALES_LOCATIONS_TBL"),
                          {"S_SERIAL", "SL_LOC_ID", "ANAME", "LNAME"});
  kit::Row_Writer net(db, physical_name(session_id, "DS_MONTH_DISTR_NET_BONUS_TBL"),
                      {"S_SERIAL", "DISTR_ID", "PERIOD_DATE", "EXP_DATE", "BONUS_TYPE", "TRANS_STATUS", "ANAME",
                       "LNAME", "TRANS_AMOUNT", "BONUS_AMOUNT"});
  kit::Row_Writer paid(db, physical_name(session_id, "DS_PAY_FOR_DISTR_TBL"),
                       {"S_SERIAL", "DS_PAY_FOR_DISTR", "DISTR_ID", "PERIOD_DATE", "BONUS_TYPE", "PAID_AMOUNT",
                        "SL_LOC_ID", "DOC_DATE", "ANAME", "LNAME", "ID_CARD", "COUNTER", "DETAILED"});
  bool ok = true;
  for (int c = 1; ok && c <= 5; ++c)
    ok = centres.add({kit::text("SC" + std::to_string(c)), kit::text("C0" + std::to_string(c)),
                      kit::text("Centre " + std::to_string(c)), kit::text("Service centre " + std::to_string(c))});
  // The earlier months' codes run on from each month's base.
  long codes[4] = {1150 + 4, 1150 + 5, 1150 + 6, 0};
  long serial = 0, voucher = 0;
  const auto serial_of = [&](std::uint32_t h) { return kit::pad(h % 1000000000u, 9) + kit::pad(++serial, 8); };
  for (long i = 0; ok && i < count; ++i) {
    const std::string id = Distr_Id(i);
    const auto h = [&](int k) { return kit::hash2(seed, static_cast<std::uint64_t>(i) * 16 + k); };
    const unsigned mask = 1 + h(0) % 15;  // which of the four months he has: never none
    std::string earlier;                  // his earlier voucher, when one paid a month
    int counter = 0;
    for (int k = 0; ok && k < 4; ++k) {
      if ((mask & (1u << k)) == 0) continue;
      const double u = h(1 + k) / 4294967296.0;
      const long milli = 1000 + static_cast<long>(u * u * u * 3000000.0) + static_cast<long>(h(5 + k) % 1000);
      const std::string amount = std::to_string(milli / 1000) + "." + kit::pad(milli % 1000, 3);
      const std::uint32_t pick = h(9 + k) % 1000;
      const bool held = pick < 50;
      const bool paid_before = !held && pick >= 800;
      // Expiry on the 10th of the next month; a few moved.
      std::string exp = Add_Months_To_Date(kMonths[k], 1).substr(0, 8) + "10";
      const std::uint32_t move = h(13) % 100;
      if (move < 3) exp = "";
      else if (k == 2 && move < 13) exp = "2024-07-31";
      else if (k == 3 && move < 11) exp = "2024-07-20";
      std::string lname = held ? "Under review" : (k < 3 ? kit::pad(codes[k]++, 6) : "");
      ok = net.add({kit::text(serial_of(h(14 + k))), kit::text(id), kit::text(kMonths[k]), kit::text(exp),
                    kit::text("1"), kit::text(held ? "1" : "0"), kit::text(held ? "Held for review" : ""),
                    kit::text(lname), kit::text(amount), kit::text(amount)});
      ++m.net_rows;
      if (held) ++m.held;
      if (ok && paid_before) {
        if (earlier.empty()) earlier = kit::pad(++voucher, 10);
        ok = paid.add({kit::text(serial_of(h(2))), kit::text(earlier), kit::text(id), kit::text(kMonths[k]),
                       kit::text("1"), kit::text(amount), kit::text("C0" + std::to_string(1 + h(3) % 5)),
                       kit::text(Add_Months_To_Date(kMonths[k], 1).substr(0, 8) + "05"), kit::text("Paid earlier"),
                       kit::text(""), kit::text("ID " + id), kit::text(std::to_string(++counter)), kit::text("N")});
        ++m.paid_before;
      }
    }
    if (ok && h(4) % 10 == 0) {
      const int k = static_cast<int>(h(6) % 4);
      const long milli = 5000 + static_cast<long>(h(7) % 500000);
      const std::string amount = std::to_string(milli / 1000) + "." + kit::pad(milli % 1000, 3);
      ok = net.add({kit::text(serial_of(h(8))), kit::text(id), kit::text(kMonths[k]),
                    kit::text(Add_Months_To_Date(kMonths[k], 1).substr(0, 8) + "10"), kit::text("2"), kit::text("0"),
                    kit::text(""), kit::text(k < 3 ? kit::pad(codes[k]++, 6) : ""), kit::text(amount),
                    kit::text(amount)});
      ++m.net_rows;
      ++m.type2;
    }
  }
  ok = ok && centres.flush() && net.flush() && paid.flush();
  if (!ok) return fail("the rows");
  if (!db.commit()) return fail("commit");
  if (made != nullptr) *made = m;
  return true;
}

// What the per-row payment is asked.
struct T_Plain_Request {
  std::string ref_date = kRef_Date, doc_date = kRef_Date, bonus_type = "1";
  std::string shipment = kShipment, sl_loc_id = kCentre, id_card = kId_Card, remarks = kRemarks, lremarks;
  std::string user = "U1";
};

inline std::string cell(const Db_Result& r, int column) { return r.value(column).is_null ? "" : r.value(column).text; }

// The next voucher number after the greatest stored one made only of
// digits under no prefix: the DS_PAY_FOR_DISTR numbering (ten digits).
inline std::string next_voucher_after(const std::string& greatest) {
  long long n = 0;
  if (Is_Pay_Code(greatest)) n = std::stoll(greatest);
  return kit::pad(static_cast<long>(n + 1), 10);
}

// Pays the list one distributor at a time (see above). The vouchers
// written, or -1 with the engine's message (everything rolled back).
inline long Plain_Late_Pay(Db_Connection& db, const std::string& session_id, const T_Pay_Rules& rules,
                           const std::vector<std::string>& ids, const T_Plain_Request& request,
                           std::string* error = nullptr) {
  const std::string net_table = physical_name(session_id, "DS_MONTH_DISTR_NET_BONUS_TBL");
  const std::string pay_table = physical_name(session_id, "DS_PAY_FOR_DISTR_TBL");
  const std::string centres = physical_name(session_id, "SA_SALES_LOCATIONS_TBL");
  const auto fail = [&](const char* what) -> long {
    if (error != nullptr) *error = std::string(what) + ": " + db.last_error().message;
    if (db.in_transaction()) db.rollback();
    return -1;
  };
  const std::string start = Late_Bonus_Start_Date(rules, request.ref_date);
  Sql_Statement net("SELECT PERIOD_DATE, EXP_DATE, TRANS_AMOUNT FROM " + net_table +
                    " WHERE BONUS_TYPE = :T AND DISTR_ID = :D AND PERIOD_DATE >= :S AND TRANS_STATUS = '0'"
                    " ORDER BY PERIOD_DATE, S_SERIAL");
  Sql_Statement paid("SELECT A.PERIOD_DATE, A.PAID_AMOUNT, A.SL_LOC_ID, SC.ANAME FROM " + pay_table +
                     " A LEFT OUTER JOIN " + centres +
                     " SC ON A.SL_LOC_ID = SC.SL_LOC_ID WHERE A.BONUS_TYPE = :T AND A.DISTR_ID = :D"
                     " AND A.PERIOD_DATE >= :S");
  Sql_Statement greatest("SELECT MAX(DS_PAY_FOR_DISTR) FROM " + pay_table +
                         " WHERE DS_PAY_FOR_DISTR >= '0' AND DS_PAY_FOR_DISTR < ':'");
  Sql_Statement look("SELECT COUNT(*) FROM " + pay_table + " WHERE DISTR_ID = :D AND PERIOD_DATE = :P AND BONUS_TYPE = :T");
  Sql_Statement insert(
      "INSERT INTO " + pay_table +
      " (S_SERIAL, DS_PAY_FOR_DISTR, PAID_AMOUNT, COUNTER, ANAME, MONTH_BONUS, PREV_PAID, PERIOD_DATE, LNAME,"
      " SL_LOC_ID, ID_CARD, DISTR_ID, DOC_DATE, BONUS_TYPE, DS_SHIPMENT, DETAILED, REC_OWNER, LAST_DATE, LAST_USER)"
      " VALUES (:SERIAL, :V, :A, :C, :AN, :MB, :PP, :P, :LN, :L, :I, :D, :DD, :T, :SH, 'L', 'O', :LD, :LU)");
  if (!db.begin()) return fail("begin");
  long vouchers = 0;
  struct Month {
    std::string date;
    Decimal amount;
  };
  std::vector<Month> months;
  std::vector<std::string> paid_months;
  for (const std::string& id : ids) {
    Db_Result r;
    for (Sql_Statement* s : {&net, &paid}) {
      s->bind_text("T", request.bonus_type);
      s->bind_text("D", id);
      s->bind_text("S", start);
    }
    if (!db.select(paid, r)) return fail("payment rows");
    paid_months.clear();
    for (r.first(); !r.eof(); r.next()) paid_months.push_back(Month_First_Date(cell(r, 0).substr(0, 10)));
    if (!db.select(net, r)) return fail("net-bonus rows");
    months.clear();
    for (r.first(); !r.eof(); r.next()) {
      const std::string month = Month_First_Date(cell(r, 0).substr(0, 10));
      if (Check_Late_Bonus_Window(rules, request.bonus_type, request.ref_date, month, cell(r, 1)) != 0) continue;
      bool before = false;
      for (const std::string& p : paid_months) before = before || p == month;
      Decimal amount;
      if (before || Text2Dec(cell(r, 2), amount) != 0 || !(amount > Decimal{})) continue;
      months.push_back({month, amount});
    }
    if (months.empty()) continue;
    if (!db.select(greatest, r)) return fail("the greatest voucher");
    const std::string number = next_voucher_after(r.is_empty() ? "" : cell(r, 0));
    int counter = 0;
    for (const Month& m : months) {
      look.bind_text("D", id);
      look.bind_text("P", m.date);
      look.bind_text("T", request.bonus_type);
      if (!db.select(look, r)) return fail("the look for a payment");
      if (!r.is_empty() && std::atol(cell(r, 0).c_str()) > 0) continue;
      const std::string amount = Dec2Text(m.amount);
      insert.bind_text("SERIAL", New_Unique_Id());
      insert.bind_text("V", number);
      insert.bind_text("A", amount);
      insert.bind_text("C", std::to_string(++counter));
      insert.bind_text("AN", request.remarks);
      insert.bind_text("MB", amount);
      insert.bind_text("PP", "0");
      insert.bind_text("P", m.date);
      insert.bind_text("LN", request.lremarks);
      insert.bind_text("L", request.sl_loc_id);
      insert.bind_text("I", request.id_card);
      insert.bind_text("D", id);
      insert.bind_text("DD", request.doc_date);
      insert.bind_text("T", request.bonus_type);
      insert.bind_text("SH", request.shipment);
      insert.bind_text("LD", request.doc_date);
      insert.bind_text("LU", request.user);
      if (!db.execute(insert)) return fail("a payment row");
    }
    ++vouchers;
  }
  if (!db.commit()) return fail("commit");
  return vouchers;
}

// Numbers the month's rows as `Generate_Period_Pay_Codes` does (the same
// order, start, wrap and width), one UPDATE per row by its key. The rows
// numbered, or -1 with the engine's message (everything rolled back).
inline long Plain_Pay_Codes(Db_Connection& db, const std::string& session_id, const std::string& month, int width,
                            std::string* error = nullptr) {
  const std::string table = physical_name(session_id, "DS_MONTH_DISTR_NET_BONUS_TBL");
  const auto fail = [&](const char* what) -> long {
    if (error != nullptr) *error = std::string(what) + ": " + db.last_error().message;
    if (db.in_transaction()) db.rollback();
    return -1;
  };
  if (!db.begin()) return fail("begin");
  Sql_Statement rows_of("SELECT DISTR_ID, BONUS_TYPE, S_SERIAL FROM " + table +
                        " WHERE PERIOD_DATE = :P ORDER BY S_SERIAL, DISTR_ID, BONUS_TYPE");
  rows_of.bind_text("P", month);
  Db_Result rows;
  if (!db.select(rows_of, rows)) return fail("the month's rows");
  Sql_Statement highest("SELECT LNAME FROM " + table +
                        " WHERE PERIOD_DATE < :P AND LNAME >= '0' AND LNAME < ':' ORDER BY LNAME DESC");
  highest.bind_text("P", month);
  Db_Result earlier;
  if (!db.select(highest, earlier)) return fail("the highest code");
  long long top = -1;
  for (earlier.first(); !earlier.eof(); earlier.next())
    if (Is_Pay_Code(cell(earlier, 0))) {
      top = cell(earlier, 0).size() > 9 ? kPay_Code_Limit : std::stoll(cell(earlier, 0));
      break;
    }
  const long long base = Month_Of_Date(month) + 1150;
  long long next = top >= 0 ? top + Month_Of_Date(month) + 10 : base;
  if (next >= kPay_Code_Limit) next = base;
  Sql_Statement update("UPDATE " + table +
                       " SET LNAME = :C, S_SERIAL = :NS WHERE DISTR_ID = :D AND PERIOD_DATE = :P AND BONUS_TYPE = :T"
                       " AND S_SERIAL = :S");
  long numbered = 0;
  for (rows.first(); !rows.eof(); rows.next()) {
    update.bind_text("C", kit::pad(static_cast<long>(next), width));
    update.bind_text("NS", New_Unique_Id());
    update.bind_text("D", cell(rows, 0));
    update.bind_text("P", month);
    update.bind_text("T", cell(rows, 1));
    update.bind_text("S", cell(rows, 2));
    if (!db.execute(update)) return fail("a code");
    ++numbered;
    if (++next >= kPay_Code_Limit) next = base;
  }
  if (!db.commit()) return fail("commit");
  return numbered;
}

// The payment rows the run wrote (DETAILED "L"):
// "distributor|month|amount|voucher", by distributor and month.
inline std::vector<std::string> Late_Paid_Rows(Db_Connection& db, const std::string& session_id) {
  std::vector<std::string> rows;
  Db_Result r;
  if (!db.select(Sql_Statement("SELECT DISTR_ID, PERIOD_DATE, PAID_AMOUNT, DS_PAY_FOR_DISTR FROM " +
                               physical_name(session_id, "DS_PAY_FOR_DISTR_TBL") +
                               " WHERE DETAILED = 'L' ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE"),
                 r))
    return {"(the read failed: " + db.last_error().message + ")"};
  for (r.first(); !r.eof(); r.next()) {
    Decimal amount;
    const std::string text = Text2Dec(cell(r, 2), amount) == 0 ? Dec2Text(Dec_Round(amount, 3)) : cell(r, 2);
    rows.push_back(cell(r, 0) + "|" + cell(r, 1).substr(0, 10) + "|" + text + "|" + cell(r, 3));
  }
  return rows;
}

// The month's codes: "distributor|type|code", by distributor and type.
inline std::vector<std::string> Pay_Code_Rows(Db_Connection& db, const std::string& session_id,
                                              const std::string& month) {
  std::vector<std::string> rows;
  Sql_Statement s("SELECT DISTR_ID, BONUS_TYPE, LNAME FROM " + physical_name(session_id, "DS_MONTH_DISTR_NET_BONUS_TBL") +
                  " WHERE PERIOD_DATE = :P ORDER BY DISTR_ID, BONUS_TYPE");
  s.bind_text("P", month);
  Db_Result r;
  if (!db.select(s, r)) return {"(the read failed: " + db.last_error().message + ")"};
  for (r.first(); !r.eof(); r.next()) rows.push_back(cell(r, 0) + "|" + cell(r, 1) + "|" + cell(r, 2));
  return rows;
}

}  // namespace vdo::late_pay_rows
