// The stock balance every invoice line and every issue asks for, on a year
// of stock movements: SQLite (a file) and MariaDB (the test server of the
// VDO_TEST_MYSQL_* variables), in one run.
//
// A generator writes voucher lines over 20,000 items and 20 stores, ten
// lines per voucher, a tenth of the vouchers reservations for sales orders
// (VOU_SIGN 0, 500 distributors), the rest receipts (+1) and issues (-1),
// with their headers; one prepared multi-row insert, 500 rows a statement,
// in one transaction per 100,000 lines. With --keep the tables stay for the
// next run (which then measures at once); otherwise they and the SQLite
// file are removed at the end.
//
// At each size it measures:
//   - `Get_Item_Store_Qty` for random items and stores (mean per call);
//   - `Get_Items_Stock_And_Reserved` for 300 random items against 300
//     calls of `Get_Item_Store_Qty` and `Get_Item_Reserved_Qty`, whose
//     numbers must agree with the list's item by item.
// Output, per engine and size:
//   size engine=E lines=N balance_us= batch_ms= singles_ms= batch_ratio= round_ratio= agree=yes|no
// (batch_ms and singles_ms: medians of 9 alternating rounds; batch_ratio
// their ratio, round_ratio the median of the rounds' own ratios)
//   where engine=E lines=N empty_call_us= raw_empty_us= raw_balance_us= batch_balance_ms= batch_reserved_ms=
//         singles_balance_ms= singles_reserved_ms= rows_per_item= batch_us_per_row= calls_share_of_singles=
// (where the time goes: a call for an item without lines, the same and the
// balance query through the connection alone, each read apart, the rows
// read per item, and the share of the single calls' time that 600 calls
// cost by themselves);
// and per engine:
//   summary engine=E growth=X (balance time at the largest size over the smallest)
//
// With --against (a smaller set kept by an earlier run: a SQLite file, or a
// MariaDB company, VDO_STOCK_BENCH_COMP naming the company of the measured
// set), the balance on the largest set is also measured against the small
// one in alternating rounds:
//   growth engine=E against=A small_balance_us= large_balance_us= growth=
//
// Usage: stock_qty_bench [--sizes 1000000,5000000] [--engine sqlite|mariadb|both] [--calls 2000] [--keep]
//                        [--against FILE|COMPANY]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "core/number.h"
#include "data/schema.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/stock_qty.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "modules/dll_module.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kItems = 20000;
constexpr int kStores = 20;
constexpr int kDistrs = 500;
constexpr int kLines_Per_Voucher = 10;
constexpr int kRows_Per_Insert = 500;

class Stock_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
};

std::string item_id(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "IT%05d", i);
  return text;
}
std::string store_id(int s) {
  char text[16];
  std::snprintf(text, sizeof text, "S%02d", s + 1);
  return text;
}
std::string distr_id(int d) {
  char text[16];
  std::snprintf(text, sizeof text, "D%04d", d);
  return text;
}

// Voucher v: its type, sign, store and distributor.
struct Voucher {
  const char* type;
  int sign;
  int store;
  int distr;
};
Voucher voucher_of(long v) {
  if (v % 10 == 0) return {kST_Reserve_Trans_Type, 0, static_cast<int>(v % kStores), static_cast<int>(v % kDistrs)};
  if (v % 10 <= 5) return {"ST_RC_PUR", 1, static_cast<int>(v % kStores), -1};
  return {kST_Sales_Issue_Trans_Type, -1, static_cast<int>(v % kStores), static_cast<int>(v % kDistrs)};
}

// Adds lines (and their vouchers' headers) from `from` up to `to`. False on
// a refused statement.
bool generate(Db_Connection& db, long from, long to) {
  std::mt19937_64 random(12345 + from);
  Sql_Statement lines = multi_insert("ST_TRANS_DETAILS_TBL",
                                     {"TRANS_TYPE", "VOU_ID", "ITEM_ID", "STORE_ID", "QTY", "VOU_SIGN"},
                                     kRows_Per_Insert);
  Sql_Statement headers = multi_insert("ST_TRANS_HEADERS_TBL", {"TRANS_TYPE", "VOU_ID", "STORE_ID", "V_DISTR_ID"},
                                       kRows_Per_Insert / kLines_Per_Voucher);
  std::uniform_int_distribution<int> any_item(0, kItems - 1), any_qty(1, 20);
  for (long start = from; start < to; start += 100000) {
    if (!db.begin()) return false;
    const long end = std::min(to, start + 100000);
    for (long block = start; block < end; block += kRows_Per_Insert) {
      int lp = 0, hp = 0;
      for (long line = block; line < block + kRows_Per_Insert; ++line) {
        const long v = line / kLines_Per_Voucher;
        const Voucher vou = voucher_of(v);
        const std::string vou_id = std::to_string(v);
        lines.bind_at(lp++, text(vou.type));
        lines.bind_at(lp++, text(vou_id));
        lines.bind_at(lp++, text(item_id(any_item(random))));
        lines.bind_at(lp++, text(store_id(vou.store)));
        lines.bind_at(lp++, text(std::to_string(any_qty(random))));
        lines.bind_at(lp++, text(std::to_string(vou.sign)));
        if (line % kLines_Per_Voucher == 0) {
          headers.bind_at(hp++, text(vou.type));
          headers.bind_at(hp++, text(vou_id));
          headers.bind_at(hp++, text(store_id(vou.store)));
          headers.bind_at(hp++, vou.distr >= 0 ? text(distr_id(vou.distr)) : Param_Value{});
        }
      }
      if (!db.execute(lines) || !db.execute(headers)) {
        std::fprintf(stderr, "insert: %s\n", db.last_error().message.c_str());
        db.rollback();
        return false;
      }
    }
    if (!db.commit()) return false;
    std::fprintf(stderr, "  %ld lines\n", end);
  }
  return true;
}

std::vector<long> parse_sizes(const std::string& text) {
  std::vector<long> sizes;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) sizes.push_back(std::atol(part.c_str()));
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

struct Figures {
  double balance_us = 0;
  double batch_ms = 0;
  double singles_ms = 0;
  bool agree = true;
  // Where the time goes: one balance call for an item without lines (the
  // call's own cost: the query layer, the engine, one index probe); the
  // same balance query through the connection alone (no query layer); the
  // list call's two reads and the single calls' two kinds apart; the rows
  // both sides read per item (balance lines of the store, reservation
  // lines of the item in every store, each one's header).
  double empty_us = 0;
  double raw_us = 0;
  double raw_empty_us = 0;
  double batch_balance_ms = 0;
  double batch_reserved_ms = 0;
  double singles_balance_ms = 0;
  double singles_reserved_ms = 0;
  double rows_per_item = 0;
  double round_ratio = 0;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The rows the 300-item reads visit: balance lines of the store, the
// items' reservation lines (all stores: the store is the header's) and a
// header for each.
long rows_visited(Db_Connection& db, const std::string& store, const TStringList& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) list += (i > 0 ? ", :I" : ":I") + std::to_string(i);
  const auto count = [&](const std::string& sql, bool with_store) {
    Sql_Statement statement(sql);
    for (std::size_t i = 0; i < items.size(); ++i) statement.bind_text("I" + std::to_string(i), items[i]);
    if (with_store) statement.bind_text("S", store);
    Db_Result result;
    if (!db.select(statement, result) || result.is_empty()) return -1L;
    return std::atol(result.value(0).text.c_str());
  };
  const long balance = count("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE ITEM_ID IN (" +
                                 list + ") AND STORE_ID = :S",
                             true);
  const long reserved = count("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE ITEM_ID IN (" +
                                  list + ") AND TRANS_TYPE = '" + kST_Reserve_Trans_Type + "'",
                              false);
  return balance + 2 * reserved;
}

Figures measure(Db_Connection& db, int calls) {
  Figures f;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any_item(0, kItems - 1), any_store(0, kStores - 1);
  // Warmed as a working day warms them: as many calls as are measured, so
  // that a set just written is not measured from the disk.
  for (int i = 0; i < calls; ++i)
    Get_Item_Store_Qty(kSession, store_id(any_store(random)), item_id(any_item(random)));
  f.balance_us = seconds([&] {
                   for (int i = 0; i < calls; ++i)
                     Get_Item_Store_Qty(kSession, store_id(any_store(random)), item_id(any_item(random)));
                 }) *
                 1e6 / calls;
  f.empty_us = seconds([&] {
                 for (int i = 0; i < calls; ++i) Get_Item_Store_Qty(kSession, store_id(any_store(random)), "NO_ITEM");
               }) *
               1e6 / calls;
  Sql_Statement raw("Select Sum(A.QTY * A.VOU_SIGN) As ITEM_QTY FROM " + physical("ST_TRANS_DETAILS_TBL") +
                    " A Where A.VOU_SIGN <> 0 And Not (A.VOU_SIGN IS NULL ) And A.ITEM_ID = :ITEM_ID And A.STORE_ID = "
                    ":STORE_ID");
  f.raw_us = seconds([&] {
               for (int i = 0; i < calls; ++i) {
                 raw.bind_text("ITEM_ID", item_id(any_item(random)));
                 raw.bind_text("STORE_ID", store_id(any_store(random)));
                 Db_Result result;
                 db.select(raw, result);
               }
             }) *
             1e6 / calls;
  f.raw_empty_us = seconds([&] {
                     for (int i = 0; i < calls; ++i) {
                       raw.bind_text("ITEM_ID", "NO_ITEM");
                       raw.bind_text("STORE_ID", store_id(any_store(random)));
                       Db_Result result;
                       db.select(raw, result);
                     }
                   }) *
                   1e6 / calls;

  // Rounds of 300 items, the list call and the single calls alternating
  // (the order swapped every round), so that a busy moment of the machine
  // weighs on both alike: medians of the rounds, and the median of each
  // round's ratio. Each side reads items of its own (as many, from the same
  // store), so that neither reads pages the other has just brought in.
  constexpr int kRounds = 9;
  std::vector<TStringList> lists, other_lists;
  std::vector<std::string> stores;
  const auto pick = [&] {
    std::set<std::string> picked;
    while (picked.size() < 300) picked.insert(item_id(any_item(random)));
    return TStringList(picked.begin(), picked.end());
  };
  for (int r = 0; r < kRounds; ++r) {
    lists.push_back(pick());
    other_lists.push_back(pick());
    stores.push_back(store_id(any_store(random)));
  }
  std::vector<O_Data_Table> tables(kRounds);
  std::vector<std::vector<std::pair<Decimal, Decimal>>> singles(kRounds);
  std::vector<double> batch_times, single_times, ratios;
  for (int r = 0; r < kRounds; ++r) {
    const auto batch = [&] {
      return seconds([&] {
        if (const int rc = Get_Items_Stock_And_Reserved(kSession, "D0001", stores[r], lists[r], tables[r]); rc != 0) {
          std::fprintf(stderr, "stock and reserved: status %d\n", rc);
          f.agree = false;
        }
      });
    };
    const auto single = [&] {
      return seconds([&] {
        for (const std::string& item : other_lists[r]) {
          Get_Item_Store_Qty(kSession, stores[r], item);
          Get_Item_Reserved_Qty(kSession, "D0001", stores[r], item);
        }
      });
    };
    double b = 0, s = 0;
    if (r % 2 == 0) {
      b = batch();
      s = single();
    } else {
      s = single();
      b = batch();
    }
    batch_times.push_back(b * 1e3);
    single_times.push_back(s * 1e3);
    ratios.push_back(s / b);
  }
  // The single answers for the list call's items, to hold them against its
  // rows (not timed).
  for (int r = 0; r < kRounds; ++r)
    for (const std::string& item : lists[r])
      singles[r].emplace_back(Get_Item_Store_Qty(kSession, stores[r], item),
                              Get_Item_Reserved_Qty(kSession, "D0001", stores[r], item));
  f.batch_ms = median(batch_times);
  f.singles_ms = median(single_times);
  f.round_ratio = median(ratios);
  // The same lists again, each kind of read apart.
  f.batch_balance_ms = seconds([&] {
                         for (int r = 0; r < kRounds; ++r) {
                           O_Data_Table table;
                           Get_Items_Store_Qty(kSession, stores[r], lists[r], table);
                         }
                       }) *
                       1e3 / kRounds;
  f.batch_reserved_ms = seconds([&] {
                          for (int r = 0; r < kRounds; ++r) {
                            O_Data_Table table;
                            Get_Items_Reserved_Qty(kSession, "D0001", stores[r], lists[r], table);
                          }
                        }) *
                        1e3 / kRounds;
  f.singles_balance_ms = seconds([&] {
                           for (int r = 0; r < kRounds; ++r)
                             for (const std::string& item : lists[r]) Get_Item_Store_Qty(kSession, stores[r], item);
                         }) *
                         1e3 / kRounds;
  f.singles_reserved_ms = seconds([&] {
                            for (int r = 0; r < kRounds; ++r)
                              for (const std::string& item : lists[r])
                                Get_Item_Reserved_Qty(kSession, "D0001", stores[r], item);
                          }) *
                          1e3 / kRounds;
  long rows = 0;
  for (int r = 0; r < kRounds; ++r) rows += rows_visited(db, stores[r], lists[r]);
  f.rows_per_item = static_cast<double>(rows) / (kRounds * 300.0);
  // The list's rows against the single answers, item by item.
  for (int r = 0; r < kRounds; ++r) {
    int row = 0;
    for (std::size_t i = 0; i < lists[r].size(); ++i) {
      const auto& [balance, reserved] = singles[r][i];
      if (row < tables[r].Rows_Count() && tables[r].Get_Cell_AsText("ITEM_ID", row) == lists[r][i]) {
        if (Num2Text(tables[r].Get_Cell_AsNum("ITEM_QTY", row)) != Dec2Text(balance) ||
            Num2Text(tables[r].Get_Cell_AsNum("RESERVE_QTY", row)) != Dec2Text(reserved))
          f.agree = false;
        ++row;
      } else if (!balance.Is_Zero()) {
        f.agree = false;
      }
    }
  }
  return f;
}

// The balance on the largest set against the same calls on `against`, a
// smaller set kept by an earlier run (SQLite: its file; MariaDB: its
// company), in rounds that alternate between the two; prints the growth.
void balance_growth(const std::string& engine, Stock_Services& services, O_DB_Info& db, const T_DB_Data& record,
                    const std::string& against, int calls) {
  O_DB_Info small_db;
  const std::string large_comp = services.comp;
  if (engine == "sqlite") {
    T_DB_Data small = record;
    small.Sql_DB_Name = against;
    set_up_db(small_db, small);
    if (small_db.Open_DB() != 0) {
      std::fprintf(stderr, "%s: does not open\n", against.c_str());
      return;
    }
  }
  const auto use = [&](bool small) {
    if (engine == "sqlite") services.db = small ? &small_db : &db;
    else services.comp = small ? against : large_comp;
  };
  std::mt19937 random(11);
  std::uniform_int_distribution<int> any_item(0, kItems - 1), any_store(0, kStores - 1);
  const auto balances = [&](int n) {
    return seconds([&] {
             for (int i = 0; i < n; ++i)
               Get_Item_Store_Qty(kSession, store_id(any_store(random)), item_id(any_item(random)));
           }) *
           1e6 / n;
  };
  for (const bool small : {true, false}) {
    use(small);
    balances(calls);
  }
  constexpr int kRounds = 10;
  std::vector<double> small_us, large_us;
  for (int r = 0; r < kRounds; ++r)
    for (const bool small : r % 2 == 0 ? std::vector<bool>{true, false} : std::vector<bool>{false, true}) {
      use(small);
      (small ? small_us : large_us).push_back(balances(std::max(1, calls / kRounds)));
    }
  use(false);
  std::printf("growth engine=%s against=%s small_balance_us=%.1f large_balance_us=%.1f growth=%.2f\n",
              engine.c_str(), against.c_str(), median(small_us), median(large_us),
              median(large_us) / median(small_us));
  std::fflush(stdout);
  if (engine == "sqlite") small_db.Close_DB();
}

int run_engine(const std::string& engine, const std::vector<long>& sizes, int calls, bool keep,
               const std::string& against) {
  Stock_Services services;
  O_DB_Info db;
  T_DB_Data record;
  if (engine == "sqlite") {
    record.Driver_Name = "SQLITE";
    const char* file = std::getenv("VDO_STOCK_BENCH_FILE");
    record.Sql_DB_Name =
        file != nullptr ? file : (std::filesystem::temp_directory_path() / "vdo_stock_qty_bench.db").string();
  } else {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    record.Driver_Name = "MYSQL";
    record.Server_Name = p.host + ":" + std::to_string(p.port);
    record.Sql_DB_Name = p.database;
    record.User_Name = p.user;
    record.Password = p.password;
    services.driver = "MYSQL";
    const char* comp = std::getenv("VDO_STOCK_BENCH_COMP");
    services.comp = comp != nullptr ? comp : "977";
  }
  set_up_db(db, record);
  services.db = &db;
  Register_Test_Services(&services);
  Set_Default_Session_Id(kSession);
  if (db.Open_DB() != 0 || db.connection() == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    if (s.table == "ST_TRANS_HEADERS_TBL" || s.table == "ST_TRANS_DETAILS_TBL") wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  // Opened again: the connection keeps the table list it read when it opened.
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  Db_Connection& c = *db.connection();
  std::vector<Figures> figures;
  for (const long size : sizes) {
    long have = count_rows(c, "ST_TRANS_DETAILS_TBL");
    if (have > size) {
      // A larger set from an earlier run: start again.
      c.execute(Sql_Statement("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL")));
      c.execute(Sql_Statement("DELETE FROM " + physical("ST_TRANS_HEADERS_TBL")));
      have = 0;
    }
    if (have < size) {
      const double took = seconds([&] {
        if (!generate(c, have, size)) std::exit(1);
      });
      std::fprintf(stderr, "%s: %ld lines written in %.1f s\n", engine.c_str(), size - have, took);
      // SQLite: the write-ahead log put back into the file, as a quiet
      // moment does, so that the reads do not walk a log of the whole set.
      if (engine == "sqlite") {
        c.execute(Sql_Statement("ANALYZE"));
        Db_Result checkpoint;
        c.select(Sql_Statement("PRAGMA wal_checkpoint(TRUNCATE)"), checkpoint);
      } else {
        for (const char* t : {"ST_TRANS_DETAILS_TBL", "ST_TRANS_HEADERS_TBL"})
          c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
      }
    }
    const Figures f = measure(c, calls);
    figures.push_back(f);
    std::printf(
        "size engine=%s lines=%ld balance_us=%.1f batch_ms=%.2f singles_ms=%.2f batch_ratio=%.1f round_ratio=%.1f "
        "agree=%s\n",
        engine.c_str(), size, f.balance_us, f.batch_ms, f.singles_ms, f.singles_ms / f.batch_ms, f.round_ratio,
        f.agree ? "yes" : "no");
    // Per item of the 300: the rows read, the list's time per row, and
    // what 600 single calls pay beyond the rows (600 calls' own cost).
    const double calls_ms = 600 * f.empty_us / 1e3;
    std::printf("  where engine=%s lines=%ld empty_call_us=%.1f raw_empty_us=%.1f raw_balance_us=%.1f "
                "batch_balance_ms=%.2f batch_reserved_ms=%.2f singles_balance_ms=%.2f singles_reserved_ms=%.2f "
                "rows_per_item=%.1f batch_us_per_row=%.2f calls_share_of_singles=%.2f\n",
                engine.c_str(), size, f.empty_us, f.raw_empty_us, f.raw_us, f.batch_balance_ms, f.batch_reserved_ms,
                f.singles_balance_ms, f.singles_reserved_ms, f.rows_per_item,
                f.batch_ms * 1e3 / (300 * f.rows_per_item), f.singles_ms > 0 ? calls_ms / f.singles_ms : 0);
    std::fflush(stdout);
  }
  if (!against.empty()) balance_growth(engine, services, db, record, against, calls);
  if (figures.size() > 1)
    std::printf("summary engine=%s growth=%.2f\n", engine.c_str(),
                figures.back().balance_us / figures.front().balance_us);
  if (!keep) {
    for (const char* t : {"ST_TRANS_DETAILS_TBL", "ST_TRANS_HEADERS_TBL"})
      c.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  }
  db.Close_DB();
  if (!keep && engine == "sqlite") std::filesystem::remove(record.Sql_DB_Name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sizes_text = "1000000,5000000", engine = "both", against;
  int calls = 2000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--keep") {
      keep = true;
      continue;
    }
    if (arg == "--sizes") sizes_text = value;
    else if (arg == "--engine") engine = value;
    else if (arg == "--calls") calls = std::atoi(value.c_str());
    else if (arg == "--against") against = value;
    ++i;
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Stock_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr ||
      Register_Module_By_Id("ST", false) != 0)
    std::fprintf(stderr, "stock module: %s\n", error.c_str());
  const std::vector<long> sizes = parse_sizes(sizes_text);
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes, calls, keep, against);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes, calls, keep, against);
  return rc;
}
