// The sales totals of a year, as the sales reports ask for them: SQLite (a
// file) and MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in
// one run, at two sizes (half and full).
//
// A generator writes a year of invoices: per size, D distributors (customer
// accounts) and 4 x D invoices of 2024 (CA 45%, CR 35%, RC 8%, RD 7%, PR 3%,
// DN 2%; one in fifty void; a tenth with TOTAL_VAL 0; currency rates 0, 1
// and 1.5), 1 to 5 lines each (3 on average) over 300 items, one line in a
// hundred of an item that is gone; one prepared multi-row insert, 500 rows a
// statement, one transaction per 100,000 rows. So 500,000 distributors give
// the full year of about 2,000,000 invoices and 6,000,000 lines.
//
// For the year 2024-01-01..2024-12-31 it measures:
//   ours      Calc_Sales_Totals with the monthly pairs (first period 1,
//             quantities counted, net after tax), best of two runs taken
//             in turns with the engine's;
//   per row   the obvious way through the same query layer: the invoices
//             listed, then one statement per invoice for its lines' sums,
//             summed in the program;
//   engine    the same aggregation done wholly inside the engine (each
//             invoice's amounts in a sub-select over the same joins, summed
//             per type), read through the bare API (sqlite3, MariaDB C
//             API), best of two;
// and prints the three times, the ratios (goals: per row / ours at least 10;
// ours / engine at most 1.5), the time per invoice of ours at each size
// (goal: full / half at most 1.2), and whether all three gave the same
// totals (to the cent). It also checks that a range whose end precedes its
// start gives zero totals.
//
// With --per-row-sample N the per-row way reads only the first N invoices
// of the list (one statement each) and its time is scaled to the whole
// list; the output says so.
//
// Output per engine and size:
//   "<engine> <invoices> invoices: ours X s (Y us/invoice), per row Z s, engine W s;
//    per row / ours R1, ours / engine R2; same totals yes|no"
//
// Usage: sales_totals_bench [--distributors 250000,500000] [--engine sqlite|mariadb|both]
//                           [--per-row-sample N] [--keep]
// With --keep the tables stay for the next run (which then measures at
// once when the size is the same).
#include <mysql.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/sales_totals.h"
#include "distribution/invoices/inv_schema.h"
#include "session/periods.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kItems = 300;
constexpr int kRows_Per_Insert = 500;
const char* const kTables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_ITEM_TBL", "AR_AC_TBL", "AP_AC_TBL"};
const char* const kFrom = "2024-01-01";
const char* const kTo = "2024-12-31";

std::string padded(long n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, n);
  return text;
}

// A fixed pseudo-random number of the pair, 0 <= n < 2^32.
std::uint32_t mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 29;
  return static_cast<std::uint32_t>(x);
}

const char* type_of(long i) {
  const std::uint32_t r = mix(i, 1) % 100;
  return r < 45 ? "CA" : r < 80 ? "CR" : r < 88 ? "RC" : r < 95 ? "RD" : r < 98 ? "PR" : "DN";
}
int lines_of(long i) { return 1 + static_cast<int>(mix(i, 2) % 5); }

bool run_batches(Db_Connection& db, long count, const std::function<Sql_Statement(int rows)>& make,
                 const std::function<void(Sql_Statement&, int& p, long row)>& bind, const char* what) {
  for (long start = 0; start < count; start += 100000) {
    if (!db.begin()) return false;
    const long end = std::min(count, start + 100000);
    for (long block = start; block < end; block += kRows_Per_Insert) {
      const int rows = static_cast<int>(std::min<long>(kRows_Per_Insert, end - block));
      Sql_Statement statement = make(rows);
      int p = 0;
      for (long row = block; row < block + rows; ++row) bind(statement, p, row);
      if (!db.execute(statement)) {
        std::fprintf(stderr, "%s: %s\n", what, db.last_error().message.c_str());
        db.rollback();
        return false;
      }
    }
    if (!db.commit()) return false;
  }
  std::fprintf(stderr, "  %ld %s\n", count, what);
  return true;
}

bool generate(Db_Connection& db, long distributors, long invoices) {
  const std::vector<std::string> account_columns = {"S_SERIAL", "AR_AC_ID", "ANAME", "LNAME"};
  if (!run_batches(
          db, distributors, [&](int rows) { return multi_insert("AR_AC_TBL", account_columns, rows); },
          [](Sql_Statement& s, int& p, long row) {
            s.bind_at(p++, text("A" + padded(row, 7)));
            s.bind_at(p++, text(padded(row, 7)));
            s.bind_at(p++, text("Distributor " + padded(row, 7)));
            s.bind_at(p++, text("Distributor " + padded(row, 7)));
          },
          "distributors"))
    return false;
  const std::vector<std::string> item_columns = {"S_SERIAL", "ITEM_ID", "VENDOR_ID"};
  if (!run_batches(
          db, kItems, [&](int rows) { return multi_insert("ST_ITEM_TBL", item_columns, rows); },
          [](Sql_Statement& s, int& p, long row) {
            s.bind_at(p++, text("I" + padded(row, 4)));
            s.bind_at(p++, text("IT" + padded(row, 4)));
            s.bind_at(p++, text(row % 3 == 0 ? "V1" : "V2"));
          },
          "items"))
    return false;
  const std::vector<std::string> header_columns = {"S_SERIAL",  "FLAG_TYPE", "DOC_ID",    "DOC_DATE",
                                                   "AR_AC_ID",  "DISTR_ID",  "TOTAL_VAL", "NET_VAL",
                                                   "INV_NET_AFTER_TAX", "CURR_RATE", "VOID"};
  if (!run_batches(
          db, invoices, [&](int rows) { return multi_insert("AR_INV_TBL", header_columns, rows); },
          [distributors](Sql_Statement& s, int& p, long i) {
            const std::uint32_t r = mix(i, 3);
            const long day = r % 366;  // 2024 has 366 days
            static const int kMonth_Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            int month = 0;
            long d = day;
            while (d >= kMonth_Days[month]) d -= kMonth_Days[month++];
            const long cents = 1000 + mix(i, 4) % 200000;
            s.bind_at(p++, text("H" + padded(i, 8)));
            s.bind_at(p++, text(type_of(i)));
            s.bind_at(p++, text(padded(i, 9)));
            s.bind_at(p++, text("2024-" + padded(month + 1, 2) + "-" + padded(d + 1, 2)));
            s.bind_at(p++, text(padded(i % distributors, 7)));
            s.bind_at(p++, text(padded(i % distributors, 7)));
            s.bind_at(p++, text(mix(i, 5) % 10 == 0 ? "0" : std::to_string(cents / 100.0)));
            s.bind_at(p++, text(std::to_string(cents * 0.9 / 100)));
            s.bind_at(p++, text(std::to_string(cents * 1.026 / 100)));
            const std::uint32_t rate = mix(i, 6) % 10;
            s.bind_at(p++, text(rate < 6 ? "0" : rate < 9 ? "1" : "1.5"));
            s.bind_at(p++, text(mix(i, 7) % 50 == 0 ? "1" : "0"));
          },
          "invoices"))
    return false;
  // Line k of invoice i: the lines of all invoices numbered one after the
  // other; an index maps each line to its invoice.
  std::vector<std::uint32_t> first_line(static_cast<std::size_t>(invoices) + 1);
  for (long i = 0; i < invoices; ++i) first_line[i + 1] = first_line[i] + lines_of(i);
  const long lines = first_line.back();
  const std::vector<std::string> line_columns = {"S_SERIAL", "DOC_TYPE", "DOC_ID",     "ITEM_ID", "QTY",
                                                 "PRICE",    "NET_TOTAL", "PACK_UNITS", "COST"};
  long invoice = 0;
  return run_batches(
      db, lines, [&](int rows) { return multi_insert("SA_INVOICES_ITEMS_TBL", line_columns, rows); },
      [&](Sql_Statement& s, int& p, long line) {
        while (first_line[invoice + 1] <= line) ++invoice;
        const std::uint32_t r = mix(line, 8);
        const long qty = 1 + r % 12;
        const long price_cents = 100 + mix(line, 9) % 30000;
        s.bind_at(p++, text("L" + padded(line, 9)));
        s.bind_at(p++, text(type_of(invoice)));
        s.bind_at(p++, text(padded(invoice, 9)));
        s.bind_at(p++, text(mix(line, 10) % 100 == 0 ? "GONE" : "IT" + padded(mix(line, 11) % kItems, 4)));
        s.bind_at(p++, text(std::to_string(qty)));
        s.bind_at(p++, text(std::to_string(price_cents / 100.0)));
        s.bind_at(p++, text(std::to_string(qty * price_cents * 0.95 / 100)));
        s.bind_at(p++, text(r % 7 == 0 ? "6" : "1"));
        s.bind_at(p++, text(std::to_string((50 + mix(line, 12) % 20000) / 100.0)));
      },
      "lines");
}

// The totals per document type: gross, total, net, cost, quantity.
using Type_Totals = std::map<std::string, std::array<double, 5>>;

Type_Totals from_record(const SA_Sales_Info& r) {
  auto d = [](Decimal x) { return static_cast<double>(Dec2Num(x)); };
  return {{"CA", {d(r.Gross_Cash), d(r.Total_Cash), d(r.Net_Cash), d(r.Cash_Sales_Cost), d(r.Cash_Quantity)}},
          {"CR", {d(r.Gross_Credit), d(r.Total_Credit), d(r.Net_Credit), d(r.Credit_Sales_Cost), d(r.Credit_Quantity)}},
          {"RC", {d(r.Gross_Ret_Cash), d(r.Total_Ret_Cash), d(r.Net_Ret_Cash), d(r.Returned_Cash_Sales_Cost),
                  d(r.Cash_Ret_Quantity)}},
          {"RD", {d(r.Gross_Ret_Credit), d(r.Total_Ret_Credit), d(r.Net_Ret_Credit), d(r.Returned_Credit_Sales_Cost),
                  d(r.Credit_Ret_Quantity)}}};
}

// Equal to the cent for the four kinds the totals keep.
bool same(const Type_Totals& a, const Type_Totals& b) {
  for (const char* type : {"CA", "CR", "RC", "RD"}) {
    const auto x = a.find(type), y = b.find(type);
    if (x == a.end() || y == b.end()) return false;
    for (int c = 0; c < 5; ++c)
      if (std::fabs(x->second[c] - y->second[c]) > 0.01) {
        std::fprintf(stderr, "  %s column %d: %.6f against %.6f\n", type, c, x->second[c], y->second[c]);
        return false;
      }
  }
  return true;
}

// ---- The obvious per-row way, through the query layer

Decimal dec_of(long double value) {
  Decimal d;
  Num2Dec(value, d);
  return d;
}

// The invoices the per-row way lists.
long listed_invoices() {
  O_Query count;
  count.SQL() = {"SELECT COUNT(*) AS N FROM &AR_INV_TBL INV",
                 "WHERE INV.DOC_DATE >= :FROM_DATE AND INV.DOC_DATE <= :TO_DATE",
                 "AND (INV.VOID < \"1\" OR INV.VOID IS NULL)"};
  count.Params().Set_Text("FROM_DATE", kFrom);
  count.Params().Set_Text("TO_DATE", kTo);
  return count.Open_Query(kSession) == 0 && !count.Eof() ? count.AsInt("N") : 0;
}

Type_Totals per_row(long sample, long& read) {
  std::map<std::string, std::array<Decimal, 5>> sums;
  O_Query list;
  list.SQL() = {"SELECT INV.FLAG_TYPE, INV.DOC_ID, INV.INV_NET_AFTER_TAX, INV.TOTAL_VAL, INV.CURR_RATE",
                "FROM &AR_INV_TBL INV", "WHERE INV.DOC_DATE >= :FROM_DATE AND INV.DOC_DATE <= :TO_DATE",
                "AND (INV.VOID < \"1\" OR INV.VOID IS NULL)"};
  list.Params().Set_Text("FROM_DATE", kFrom);
  list.Params().Set_Text("TO_DATE", kTo);
  // Read as the cursor moves: the list of a year does not sit in memory
  // beside the statements run for its invoices.
  list.set_read_on_demand(true);
  if (list.Open_Query(kSession) != 0) return {};
  O_Query lines;
  lines.SQL() = {"SELECT SUM(IT.NET_TOTAL) AS NET, SUM(IT.QTY*IT.PRICE) AS GROSS,",
                 "SUM(IT.PACK_UNITS * IT.QTY) AS QTY, SUM(IT.PACK_UNITS * IT.QTY * IT.COST) AS COST",
                 "FROM &SA_Invoices_Items_Tbl IT, &ST_Item_Tbl S",
                 "WHERE IT.DOC_TYPE = :DOC_TYPE AND IT.DOC_ID = :DOC_ID AND S.ITEM_ID = IT.ITEM_ID"};
  read = 0;
  for (; !list.Eof() && (sample <= 0 || read < sample); list.Next(), ++read) {
    const std::string type = list.AsText("FLAG_TYPE");
    lines.Params().Set_Text("DOC_TYPE", type);
    lines.Params().Set_Text("DOC_ID", list.Stored_Text("DOC_ID"));
    if (lines.Open_Query(kSession) != 0 || lines.Eof()) continue;
    if (type != "CA" && type != "CR" && type != "RC" && type != "RD") continue;
    const Decimal inv_net = dec_of(list.AsNum("INV_NET_AFTER_TAX")), inv_total = dec_of(list.AsNum("TOTAL_VAL"));
    Decimal rate = dec_of(list.AsNum("CURR_RATE"));
    if (rate.Is_Zero()) rate = Decimal::Of_Int(1);
    const Decimal detail_net = dec_of(lines.AsNum("NET"));
    Decimal gross, net = detail_net;
    Dec_Mul(dec_of(lines.AsNum("GROSS")), rate, 6, gross);
    if (inv_total > Decimal()) Dec_Mul_Div(detail_net, inv_net, inv_total, 6, net);
    Dec_Mul(net, rate, 6, net);
    std::array<Decimal, 5>& s = sums[type];
    const Decimal values[] = {gross, detail_net, net, dec_of(lines.AsNum("COST")), dec_of(lines.AsNum("QTY"))};
    for (int c = 0; c < 5; ++c) Dec_Add(s[c], values[c], s[c]);
  }
  Type_Totals out;
  for (const auto& [type, s] : sums)
    for (int c = 0; c < 5; ++c) out[type][c] = static_cast<double>(Dec2Num(s[c]));
  return out;
}

// ---- The same aggregation inside the engine, read through the bare API

std::string engine_sql(const std::string& date_from, const std::string& date_to) {
  const std::string rate = "(CASE WHEN COALESCE(MAX(INV.CURR_RATE), 0) = 0 THEN 1 ELSE MAX(INV.CURR_RATE) END)";
  return "SELECT T, SUM(GROSS), SUM(TOTAL), SUM(NET), SUM(COST), SUM(QTY) FROM ("
         " SELECT INV.FLAG_TYPE AS T, SUM(INV_IT.QTY * INV_IT.PRICE) * " + rate + " AS GROSS,"
         " SUM(INV_IT.NET_TOTAL) AS TOTAL,"
         " SUM(INV_IT.NET_TOTAL) * (CASE WHEN MAX(INV.TOTAL_VAL) > 0"
         "   THEN MAX(INV.INV_NET_AFTER_TAX) / MAX(INV.TOTAL_VAL) ELSE 1 END) * " + rate + " AS NET,"
         " SUM(INV_IT.PACK_UNITS * INV_IT.QTY * INV_IT.COST) AS COST, SUM(INV_IT.PACK_UNITS * INV_IT.QTY) AS QTY"
         " FROM (" + physical("AR_INV_TBL") + " INV LEFT OUTER JOIN " + physical("SA_INVOICES_ITEMS_TBL") +
         " INV_IT ON (INV_IT.DOC_ID = INV.DOC_ID AND INV_IT.DOC_TYPE = INV.FLAG_TYPE))"
         " LEFT OUTER JOIN " + physical("AR_AC_TBL") + " AR_ACC ON (INV.AR_AC_ID = AR_ACC.AR_AC_ID),"
         " (" + physical("ST_ITEM_TBL") + " ST_ITEM LEFT OUTER JOIN " + physical("AP_AC_TBL") +
         " VENDOR ON (VENDOR.AP_AC_ID = ST_ITEM.VENDOR_ID))"
         " WHERE (ST_ITEM.ITEM_ID = INV_IT.ITEM_ID) AND (INV.DOC_DATE >= " + date_from + ") AND (INV.DOC_DATE <= " +
         date_to + ") AND (INV.VOID < '1' OR INV.VOID IS NULL)"
         " GROUP BY INV.FLAG_TYPE, INV.DOC_ID) P GROUP BY T";
}

bool engine_sqlite(const std::string& file, Type_Totals& out) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt* st = nullptr;
  const std::string sql = engine_sql("?1", "?2");
  bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_text(st, 1, kFrom, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kTo, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto& row = out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))];
      for (int c = 0; c < 5; ++c) row[c] = sqlite3_column_double(st, c + 1);
    }
    ok = rc == SQLITE_DONE;
  }
  if (!ok) std::fprintf(stderr, "sqlite engine: %s\n", sqlite3_errmsg(db));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

bool engine_mariadb(const Connect_Params& p, Type_Totals& out) {
  MYSQL* db = mysql_init(nullptr);
  if (mysql_real_connect(db, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port,
                         nullptr, 0) == nullptr) {
    std::fprintf(stderr, "MariaDB: %s\n", mysql_error(db));
    mysql_close(db);
    return false;
  }
  MYSQL_STMT* st = mysql_stmt_init(db);
  const std::string sql = engine_sql("?", "?");
  bool ok = mysql_stmt_prepare(st, sql.c_str(), sql.size()) == 0;
  MYSQL_BIND params[2] = {};
  unsigned long lengths[2] = {std::strlen(kFrom), std::strlen(kTo)};
  const char* dates[2] = {kFrom, kTo};
  for (int i = 0; i < 2; ++i) {
    params[i].buffer_type = MYSQL_TYPE_STRING;
    params[i].buffer = const_cast<char*>(dates[i]);
    params[i].buffer_length = lengths[i];
    params[i].length = &lengths[i];
  }
  char type[16] = {};
  unsigned long type_length = 0;
  double values[5] = {};
  my_bool nulls[6] = {};
  MYSQL_BIND result[6] = {};
  result[0].buffer_type = MYSQL_TYPE_STRING;
  result[0].buffer = type;
  result[0].buffer_length = sizeof type - 1;
  result[0].length = &type_length;
  result[0].is_null = &nulls[0];
  for (int c = 0; c < 5; ++c) {
    result[c + 1].buffer_type = MYSQL_TYPE_DOUBLE;
    result[c + 1].buffer = &values[c];
    result[c + 1].is_null = &nulls[c + 1];
  }
  ok = ok && mysql_stmt_bind_param(st, params) == 0 && mysql_stmt_execute(st) == 0 &&
       mysql_stmt_bind_result(st, result) == 0;
  if (ok) {
    int rc;
    while ((rc = mysql_stmt_fetch(st)) == 0 || rc == MYSQL_DATA_TRUNCATED) {
      auto& row = out[std::string(type, type_length)];
      for (int c = 0; c < 5; ++c) row[c] = nulls[c + 1] ? 0 : values[c];
    }
    ok = rc == MYSQL_NO_DATA;
  }
  if (!ok) std::fprintf(stderr, "MariaDB engine: %s\n", mysql_stmt_error(st));
  mysql_stmt_close(st);
  mysql_close(db);
  return ok;
}

// ---- One engine at one size

struct Figures {
  long invoices = 0;
  double ours = 0, per_row = 0, engine = 0;
  bool same_totals = false;
};

int run_size(const std::string& engine, O_DB_Info& db, const std::string& sqlite_file, long distributors,
             long per_row_sample, Figures& f) {
  Db_Connection& c = *db.connection();
  const long invoices = 4 * distributors;
  if (count_rows(c, "AR_INV_TBL") != invoices || count_rows(c, "AR_AC_TBL") != distributors) {
    for (const char* t : kTables) c.execute(Sql_Statement("DELETE FROM " + physical(t)));
    const double took = seconds([&] {
      if (!generate(c, distributors, invoices)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld invoices written in %.1f s\n", engine.c_str(), invoices, took);
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : kTables) c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
  }
  f.invoices = invoices;

  // A range whose end precedes its start gives zero totals.
  SA_Sales_Info reversed;
  if (Calc_Sales_Totals(reversed, kSession, kTo, kFrom, {}, nullptr, 1, "0", "0") != 0 ||
      !reversed.Net_Sales.Is_Zero() || !reversed.Gross_Cash.Is_Zero())
    std::printf("%s: a reversed range did not give zero totals\n", engine.c_str());

  // Best of two runs each, taken in turns, so that neither pays alone for
  // the caches the other warms.
  SA_Sales_Info rec;
  Type_Totals in_engine;
  f.ours = f.engine = 1e30;
  for (int run = 0; run < 2; ++run) {
    int rc = 0;
    f.ours = std::min(f.ours, seconds([&] { rc = Calc_Sales_Totals(rec, kSession, kFrom, kTo, {}, nullptr, 1, "0", "0"); }));
    if (rc != 0) {
      std::fprintf(stderr, "%s: Calc_Sales_Totals answered %d\n", engine.c_str(), rc);
      return 1;
    }
    bool engine_ok = false;
    in_engine.clear();
    f.engine = std::min(f.engine, seconds([&] {
                          engine_ok = engine == "sqlite" ? engine_sqlite(sqlite_file, in_engine)
                                                         : engine_mariadb(mariadb_params(), in_engine);
                        }));
    if (!engine_ok) return 1;
  }
  const long listed = listed_invoices();
  long read = 0;
  Type_Totals rows;
  f.per_row = seconds([&] { rows = per_row(per_row_sample, read); });
  const bool sampled = read < listed;
  if (sampled && read > 0) f.per_row *= static_cast<double>(listed) / read;
  const Type_Totals ours = from_record(rec);
  f.same_totals = same(ours, in_engine) && (sampled || same(ours, rows));
  // The monthly pairs add up to the net sales.
  Dec_Sum months;
  for (const T_Sa_Sales_Rec* m : {&rec.Period_1_Sales, &rec.Period_2_Sales, &rec.Period_3_Sales, &rec.Period_4_Sales,
                                  &rec.Period_5_Sales, &rec.Period_6_Sales, &rec.Period_7_Sales, &rec.Period_8_Sales,
                                  &rec.Period_9_Sales, &rec.Period_10_Sales, &rec.Period_11_Sales,
                                  &rec.Period_12_Sales})
    months.Add(m->Amount);
  if (months.Total() != rec.Net_Sales) {
    std::printf("%s: the months add up to %s, the net sales are %s\n", engine.c_str(), Dec2Text(months.Total()).c_str(),
                Dec2Text(rec.Net_Sales).c_str());
    f.same_totals = false;
  }
  std::printf("%s %ld invoices: ours %.3f s (%.3f us/invoice), per row %.3f s%s, engine %.3f s; "
              "per row / ours %.1f, ours / engine %.2f; same totals %s\n",
              engine.c_str(), invoices, f.ours, f.ours * 1e6 / invoices, f.per_row,
              sampled ? (" (scaled from " + std::to_string(read) + " of " + std::to_string(listed) + ")").c_str() : "",
              f.engine, f.per_row / f.ours, f.ours / f.engine, f.same_totals ? "yes" : "no");
  std::printf("%s net sales %s, gross sales %s, quantity %s\n", engine.c_str(), Dec2Text(rec.Net_Sales).c_str(),
              Dec2Text(rec.Gross_Sales).c_str(), Dec2Text(rec.Quantity).c_str());
  std::fflush(stdout);
  return 0;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes, long per_row_sample, bool keep) {
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_sales_totals_bench.db").string();
  Bench_Session session(file);
  O_DB_Info mariadb;
  if (engine == "mariadb") {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    use_mariadb(session, mariadb, p);
  }
  O_DB_Info& db = *session.services.db;
  if (db.Open_DB() != 0 || db.connection() == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  Get_Session_Periods(kSession, "SA")->SetYear_Start(kFrom);
  std::vector<Figures> figures(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (run_size(engine, db, file, sizes[i], per_row_sample, figures[i]) != 0) return 1;
  if (figures.size() == 2 && figures[0].invoices > 0)
    std::printf("%s time per invoice, %ld against %ld invoices: %.2f\n", engine.c_str(), figures[1].invoices,
                figures[0].invoices,
                (figures[1].ours / figures[1].invoices) / (figures[0].ours / figures[0].invoices));
  if (!keep)
    for (const char* t : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  db.Close_DB();
  Free_Session_Periods(kSession);
  if (engine == "sqlite" && !keep) std::filesystem::remove(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {250000, 500000};
  std::string engine = "both";
  long per_row_sample = 0;
  bool keep = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--keep") == 0) keep = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--distributors") == 0) {
      sizes.clear();
      for (const char* p = argv[i + 1]; *p != 0;) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    } else if (std::strcmp(argv[i], "--per-row-sample") == 0) {
      per_row_sample = std::atol(argv[i + 1]);
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Invoice_Schema();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes, per_row_sample, keep);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes, per_row_sample, keep);
  return rc;
}
