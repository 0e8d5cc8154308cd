// The BP offer counts of one distributor on a growing history of invoices:
// SQLite (a file) and MariaDB (the test server of the VDO_TEST_MYSQL_*
// variables), in one run.
//
// A generator writes invoices over a year for 1,000 distributors, a tenth
// of them returns, each with a sold line, every third with a gift line of
// the plain offer and every fourth with one of the activation offer; one
// prepared insert per row, in one transaction per size step.
//
// At each size it measures, for random distributors (mean per call):
//   times_us       Distr_Program_Offer_Times of the plain offer
//   deserve_us     Distr_Deserve_Program_Offer_Times of the plain offer
//   activation_us  get_activation_offer_times of the activation offer
//   program_us     get_distr_all_programs of a three-month program (the list
//                  loaded once for the date; per program the month's BP and
//                  the earlier gifts, every fifth invoice carrying one)
// The counts read a distributor's month through the index of the invoices
// by (DISTR_ID, DOC_DATE): their time must not grow with the history.
// Output, per engine and size:
//   size engine=E invoices=N times_us= deserve_us= activation_us= program_us=
// and per engine:
//   summary engine=E growth=X (deserve time at the largest size over the smallest)
//
// Usage: offer_counts_bench [--sizes 5000,50000] [--engine sqlite|mariadb|both] [--calls 300]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "data/schema.h"
#include "data/table_names.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_offer_list.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kDistrs = 1000;
const char* const kTables[] = {"AR_INV_TBL",           "SA_INVOICES_ITEMS_TBL",         "DS_DISTR_TBL",
                               "DS_OFFER_BP_TBL",      "DS_OFFER_BP_PRIZE_TBL",         "ST_ITEM_TBL",
                               "DS_OFFER_BP_ITEM_CLASSIFY_TBL", "DS_PROGRAM_OFFER_TBL",
                               "DS_PROGRAM_OFFER_ITEM_TBL"};

std::string distr_id(int d) {
  char text[16];
  std::snprintf(text, sizeof text, "D%04d", d);
  return text;
}

// Invoice i: its distributor, date (a day of 2024) and type.
std::string invoice_date(long i) {
  char text[16];
  std::snprintf(text, sizeof text, "2024-%02ld-%02ld", 1 + i % 12, 1 + (i * 31) % 28);
  return text;
}

Sql_Statement insert_of(const std::string& table, const std::vector<std::string>& columns) {
  std::string sql = "INSERT INTO " + physical(table) + " (";
  for (std::size_t c = 0; c < columns.size(); ++c) sql += (c > 0 ? ", " : "") + columns[c];
  sql += ") VALUES (";
  for (std::size_t c = 0; c < columns.size(); ++c) sql += (c > 0 ? ", :" : ":") + columns[c];
  return Sql_Statement(sql + ")");
}

bool run(Db_Connection& db, Sql_Statement& statement, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    statement.bind_at(static_cast<int>(i), Param_Value{Param_Value::Type::text, values[i]});
  if (db.execute(statement)) return true;
  std::fprintf(stderr, "insert: %s\n", db.last_error().message.c_str());
  return false;
}

// The distributors and the two offers.
bool generate_masters(Db_Connection& db) {
  if (!db.begin()) return false;
  Sql_Statement distr = insert_of("DS_DISTR_TBL", {"DISTR_ID", "ICODE"});
  for (int d = 0; d < kDistrs; ++d)
    if (!run(db, distr, {distr_id(d), "00001"})) return false;
  Sql_Statement offer = insert_of("DS_OFFER_BP_TBL", {"DS_OFFER_BP", "FROM_DATE", "TO_DATE", "OFFER_BP",
                                                      "FOR_PROGRAMS", "MAX_BP", "FOR_ALL_INV", "HELD"});
  Sql_Statement prize = insert_of("DS_OFFER_BP_PRIZE_TBL", {"DS_OFFER_BP", "COUNTER", "ITEM_ID", "QTY"});
  if (!run(db, offer, {"OF", "2024-03-01", "2024-03-31", "100", "0", "0", "0", "0"}) ||
      !run(db, offer, {"ACT", "2024-03-01", "2024-03-31", "100", "2", "300", "0", "0"}) ||
      !run(db, prize, {"OF", "0001", "X", "1"}) || !run(db, prize, {"ACT", "0001", "X", "1"}))
    return false;
  // A three-month program of 100/100/300 BP over the first quarter.
  Sql_Statement program = insert_of(
      "DS_PROGRAM_OFFER_TBL",
      {"DS_PROGRAM_OFFER", "HELD", "PROGRAM_KIND", "PROGRAM_FROM_DATE", "PROGRAM_TO_DATE", "C1_MONTH1_FROM_DATE",
       "C1_MONTH1_TO_DATE", "C1_MONTH1_BP", "C1_MONTH2_FROM_DATE", "C1_MONTH2_TO_DATE", "C1_MONTH2_BP",
       "PROGRAM_MONTH_FROM_DATE", "PROGRAM_MONTH_TO_DATE", "PROGRAM_BP", "MONTH3_MAX_TIMES"});
  Sql_Statement program_item =
      insert_of("DS_PROGRAM_OFFER_ITEM_TBL", {"DS_PROGRAM_OFFER", "PROGRAM_CHOICE", "COUNTER", "ITEM_ID", "QTY"});
  if (!run(db, program,
           {"0001", "0", "C1", "2024-01-01", "2024-03-31", "2024-01-01", "2024-01-31", "100", "2024-02-01",
            "2024-02-29", "100", "2024-03-01", "2024-03-31", "300", "0"}) ||
      !run(db, program_item, {"0001", "C11", "0001", "P1", "1"}) ||
      !run(db, program_item, {"0001", "C12", "0001", "P2", "1"}) ||
      !run(db, program_item, {"0001", "C13", "0001", "P3", "1"}))
    return false;
  return db.commit();
}

// Invoices from `from` up to `to`.
bool generate(Db_Connection& db, long from, long to) {
  if (!db.begin()) return false;
  Sql_Statement header = insert_of("AR_INV_TBL", {"FLAG_TYPE", "DOC_ID", "DISTR_ID", "DOC_DATE", "TOTAL_BP",
                                                  "DISC_RATIO", "VOU_SIGN", "VOID", "SL_LOC_ID"});
  Sql_Statement line =
      insert_of("SA_INVOICES_ITEMS_TBL", {"DOC_TYPE", "DOC_ID", "ITEM_ID", "QTY", "GIFT_TYPE", "DS_PRIZE_ROW_ID"});
  for (long i = from; i < to; ++i) {
    const bool ret = i % 10 == 0;
    const std::string type = ret ? "RC" : "CA", id = std::to_string(i);
    if (!run(db, header, {type, id, distr_id(static_cast<int>(i % kDistrs)), invoice_date(i),
                          std::to_string(50 + (i * 37) % 300), "0", ret ? "-1" : "1", "0", "L1"}) ||
        !run(db, line, {type, id, "S" + std::to_string(i % 200), "1", "0", ""}))
      return false;
    if (i % 3 == 0 && !run(db, line, {type, id, "X", "1", "7", "OF"})) return false;
    if (i % 4 == 0 && !run(db, line, {type, id, "X", "1", "11", "ACT"})) return false;
    // Program gifts of the invoice's month.
    static const char* const kGift[][2] = {{"P1", "0001-C111"}, {"P2", "0001-C1221"}, {"P3", "0001-C1331"}};
    const long month = i % 12;
    if (i % 5 == 0 && month < 3 && !run(db, line, {type, id, kGift[month][0], "1", "8", kGift[month][1]}))
      return false;
  }
  return db.commit();
}

struct Figures {
  double times_us = 0, deserve_us = 0, activation_us = 0, program_us = 0;
};

Figures measure(const TC_SA_Params& params, int calls) {
  std::string error;
  std::unique_ptr<TC_DS_OFFER_BP> plain = Create_DS_OFFER_BP(kSession, &params, error);
  std::unique_ptr<TC_DS_OFFER_BP> activation = Create_DS_OFFER_BP(kSession, &params, error);
  Figures f;
  if (!plain || !activation) {
    std::fprintf(stderr, "offer: %s\n", error.c_str());
    return f;
  }
  plain->set_prop_astext("DS_OFFER_BP", "OF");
  activation->set_prop_astext("DS_OFFER_BP", "ACT");
  if (plain->Disk2Class_By_Key() != kLogicTrue || activation->Disk2Class_By_Key() != kLogicTrue)
    std::fprintf(stderr, "the offers are missing\n");
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(0, kDistrs - 1);
  std::vector<std::string> distrs;
  for (int i = 0; i < calls; ++i) distrs.push_back(distr_id(any(random)));
  long sink = 0;
  f.times_us = seconds([&] {
                 for (const std::string& d : distrs) sink += plain->Distr_Program_Offer_Times(d, kLogicTrue);
               }) *
               1e6 / calls;
  f.deserve_us = seconds([&] {
                   for (const std::string& d : distrs) sink += plain->Distr_Deserve_Program_Offer_Times(d, 0);
                 }) *
                 1e6 / calls;
  f.activation_us = seconds([&] {
                      for (const std::string& d : distrs)
                        sink += activation->get_activation_offer_times("L1", d, "CA", "NEW", "2024-03-15",
                                                                       Decimal::Of_Int(250));
                    }) *
                    1e6 / calls;
  C_DS_Program_Offer_List programs;
  f.program_us = seconds([&] {
                   for (const std::string& d : distrs) {
                     O_Data_Table rows;
                     programs.get_distr_all_programs(kSession, d, "2020-01-01", "2024-03-15", Decimal::Of_Int(250),
                                                     rows);
                     sink += rows.Rows_Count();
                   }
                 }) *
                 1e6 / calls;
  if (programs.count() != 1) std::fprintf(stderr, "the program is missing\n");
  std::fprintf(stderr, "  (checksum %ld)\n", sink);
  return f;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes, int calls) {
  Bench_Services services;
  O_DB_Info db;
  T_DB_Data record;
  if (engine == "sqlite") {
    record.Driver_Name = "SQLITE";
    record.Sql_DB_Name = (std::filesystem::temp_directory_path() / "vdo_offer_counts_bench.db").string();
    std::filesystem::remove(record.Sql_DB_Name);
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
    if (std::find(std::begin(kTables), std::end(kTables), s.table) != std::end(kTables)) wanted.push_back(s);
  for (const char* table : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(table)));
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  // Opened again: the connection keeps the table list it read when it opened.
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  Db_Connection& c = *db.connection();
  if (!generate_masters(c)) return 1;
  std::unique_ptr<TC_SA_Params> params = Create_SA_Params(kSession);
  if (!params) return 1;
  params->Set_Param_Text("DS_USE_ITEM_CLASSIFY", "0");
  params->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "0");
  std::vector<Figures> figures;
  long have = 0;
  for (const long size : sizes) {
    const double took = seconds([&] {
      if (!generate(c, have, size)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld invoices written in %.1f s\n", engine.c_str(), size - have, took);
    have = size;
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL"})
        c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
    const Figures f = measure(*params, calls);
    figures.push_back(f);
    std::printf("size engine=%s invoices=%ld times_us=%.1f deserve_us=%.1f activation_us=%.1f program_us=%.1f\n",
                engine.c_str(), size, f.times_us, f.deserve_us, f.activation_us, f.program_us);
    std::fflush(stdout);
  }
  if (figures.size() > 1)
    std::printf("summary engine=%s growth=%.2f\n", engine.c_str(),
                figures.back().deserve_us / figures.front().deserve_us);
  params.reset();
  for (const char* table : kTables) c.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(table)));
  db.Close_DB();
  if (engine == "sqlite") std::filesystem::remove(record.Sql_DB_Name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sizes_text = "5000,50000", engine = "both";
  int calls = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sizes") == 0) sizes_text = argv[i + 1];
    else if (std::strcmp(argv[i], "--engine") == 0) engine = argv[i + 1];
    else if (std::strcmp(argv[i], "--calls") == 0) calls = std::atoi(argv[i + 1]);
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Invoice_Schema();
  std::vector<long> sizes;
  std::stringstream in(sizes_text);
  for (std::string part; std::getline(in, part, ',');) sizes.push_back(std::atol(part.c_str()));
  std::sort(sizes.begin(), sizes.end());
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes, calls);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes, calls);
  return rc;
}
