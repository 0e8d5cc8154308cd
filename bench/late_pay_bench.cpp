// Paying a national network's outstanding bonuses: the automatic payment
// (`Pay_Late_Bonuses`, mode fw_from_inv, bonus type "1", the whole list in
// one call and one session transaction, numbered by the DS_PAY_FOR_DISTR
// dictionary) and then the payment-code numbering of the latest month
// (`Generate_Period_Pay_Codes`), against the obvious per-row SQL of
// tests/distribution/network/late_pay_rows.h on the same engine and rows,
// on SQLite (a file) and on MariaDB (the test server of the
// VDO_TEST_MYSQL_* variables).
//
// Each engine and size has a prepared company, generated once by a process
// of its own from the seed (reused while its rows are there), and a work
// company beside it. Each measured run is a fresh process that first copies
// the prepared company's rows into the work company (not timed), so that
// every run starts from the same rows; then the resident memory before the
// run, the run, the peak after it (getrusage). Ours and the per-row SQL run
// in processes of their own; each writes the payment rows and the month's
// codes it left, which are compared line by line.
//
// Output: one line per engine and size, then one summary line per engine:
//   run engine=E n=N pay_s= pay_sql_s= us_per_distr= codes_s= codes_sql_s= bytes_per_distr= paid_rows=
//   summary engine=E linearity=X pay_ratio=X codes_linearity=X codes_ratio=X bytes_per_distr=N agree=yes|no
// linearity: the largest over the smallest time per distributor of the
// automatic payment over the sizes (codes_linearity the same for the
// numbering); pay_ratio: the smallest over the sizes of the per-row SQL's
// time over the automatic payment's (codes_ratio the same for the
// numbering); bytes_per_distr: the largest (peak - resident before) / n.
// The phases of the automatic payment and details go to stderr.
//
// Bad input (an unknown engine, a size that is no positive number) ends
// with a message and status 2; an engine that cannot be reached is named as
// not measured and the program ends with status 1.
//
// Usage: late_pay_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both] [--seed 1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/transactions.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/late_pay_rows.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_late_voucher.h"
#include "distribution/network/pay_once.h"
#include "network_bench.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;
namespace rows = vdo::late_pay_rows;

// The session of one size: its prepared company and its work company, with
// the company's dictionaries (the voucher numbering reads them).
class Late_Services : public Network_Services {
 public:
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>(kSession);
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string&) override { return lists.get(); }
};

struct Late_Session {
  Late_Session(const std::string& engine, int n, unsigned long seed) {
    T_DB_Data record;
    // Two companies per size and seed: the prepared one and the work one.
    const unsigned long prepared = 2 + ((static_cast<unsigned long>(n) * 31 + seed) % 640) * 2;
    prepared_comp = std::to_string(prepared);
    work_comp = std::to_string(prepared + 1);
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = (std::filesystem::temp_directory_path() /
                            ("vdo_late_pay_" + std::to_string(n) + "_" + std::to_string(seed) + ".db"))
                               .string();
      services.path = record.Sql_DB_Name + ".d/";
    } else {
      record = mariadb_record(services);
      services.path = (std::filesystem::temp_directory_path() /
                       ("vdo_late_pay_mariadb_" + std::to_string(n) + "_" + std::to_string(seed) + ".d/"))
                          .string();
    }
    std::filesystem::create_directories(services.path);
    services.comp = work_comp;
    start_network_session(db, services, record);
  }
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }
  void use(const std::string& comp) { services.comp = comp; }
  long scalar(const std::string& sql) {
    Db_Result r;
    Db_Connection* c = connection();
    if (c == nullptr || !c->select(Sql_Statement(sql), r) || r.is_empty()) return -1;
    return std::atol(rows::cell(r, 0).c_str());
  }

  std::string prepared_comp, work_comp;
  Late_Services services;
  O_DB_Info db;
};

constexpr const char* kCopied[] = {"SA_SALES_LOCATIONS_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_PAY_FOR_DISTR_TBL"};

// Makes the prepared company's rows unless they are there, and both
// companies' tables and parameters. 0, else 1.
int prepare(const std::string& engine, int n, unsigned long seed) {
  Late_Session session(engine, n, seed);
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  for (const std::string& comp : {session.work_comp, session.prepared_comp}) {
    session.use(comp);
    if (Create_Or_Upgrade_Schema(kSession) != 0) {
      std::fprintf(stderr, "%s company %s: the tables could not be made\n", engine.c_str(), comp.c_str());
      return 1;
    }
    for (const auto& [name, value] : rows::Late_Pay_Params())
      if (Save_Param(kSession, "DS", comp, "NO", name, value) != 0) {
        std::fprintf(stderr, "%s company %s: the parameter %s could not be saved\n", engine.c_str(), comp.c_str(),
                     name.c_str());
        return 1;
      }
  }
  // The prepared company (in use now): kept when whole. The generator
  // writes in one transaction, so rows are there whole or not at all.
  const std::string net = rows::physical_name(kSession, "DS_MONTH_DISTR_NET_BONUS_TBL");
  if (session.scalar("SELECT COUNT(DISTINCT DISTR_ID) FROM " + net) == n) return 0;
  for (const char* table : kCopied) db->execute(Sql_Statement("DELETE FROM " + rows::physical_name(kSession, table)));
  rows::T_Made made;
  std::string error;
  bool ok = false;
  const double took = seconds([&] { ok = rows::Write_Late_Pay_Rows(*db, kSession, n, seed, &made, &error); });
  if (!ok) {
    std::fprintf(stderr, "%s n=%d: the rows were not written: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  if (engine == "sqlite") db->execute(Sql_Statement("ANALYZE"));
  else
    for (const char* table : kCopied) db->execute(Sql_Statement("ANALYZE TABLE " + rows::physical_name(kSession, table)));
  std::fprintf(stderr, "made engine=%s n=%d in %.1f s: %ld net-bonus rows, %ld held, %ld paid before, %ld of type 2\n",
               engine.c_str(), n, took, made.net_rows, made.held, made.paid_before, made.type2);
  return 0;
}

// The work company's rows made the prepared company's again. 0, else 1.
int restore(Late_Session& session, const std::string& engine) {
  Db_Connection* db = session.connection();
  if (db == nullptr) return 1;
  for (const char* table : kCopied) {
    session.use(session.prepared_comp);
    const std::string from = rows::physical_name(kSession, table);
    session.use(session.work_comp);
    const std::string to = rows::physical_name(kSession, table);
    const bool ok = db->execute(Sql_Statement((engine == "sqlite" ? "DELETE FROM " : "TRUNCATE TABLE ") + to)) &&
                    db->execute(Sql_Statement("INSERT INTO " + to + " SELECT * FROM " + from));
    if (!ok) {
      std::fprintf(stderr, "%s: %s could not be copied: %s\n", engine.c_str(), table, db->last_error().message.c_str());
      return 1;
    }
  }
  if (engine == "sqlite") db->execute(Sql_Statement("ANALYZE"));
  else
    for (const char* table : kCopied) db->execute(Sql_Statement("ANALYZE TABLE " + rows::physical_name(kSession, table)));
  // The payment key made unique as the program's start-up makes it.
  if (int rc = Ensure_Pay_Once_Key(kSession); rc != 0) {
    std::fprintf(stderr, "%s: the payment key could not be made unique: %d\n", engine.c_str(), rc);
    return 1;
  }
  std::filesystem::remove(session.services.path + kPay_Late_Log);
  std::filesystem::remove(session.services.path + kPay_Late_Err);
  return 0;
}

// The rules as the company's parameters hold them; false when one is missing.
bool stored_rules(T_Pay_Rules& rules) {
  const auto number = [](const char* name, int& out) {
    const std::string text = Trim_Text(Get_Param_Text_Without_User(kSession, name));
    out = std::atoi(text.c_str());
    return !text.empty();
  };
  const auto amount = [](const char* name, Decimal& out) {
    return Text2Dec(Trim_Text(Get_Param_Text_Without_User(kSession, name)), out) == 0;
  };
  return number("DS_START_LATE_BONUS_MONTHS", rules.start_late_months) &&
         number("DS_LATE_BONUS_MONTHS", rules.late_months) && number("DS_DAY_NO_FOR_LATE_BONUS", rules.late_day_no) &&
         amount("DS_MAX_BONUS_AS_ITEMS", rules.max_bonus_as_items) &&
         amount("DS_MAX_LATE_BONUS_AS_ITEMS", rules.max_late_bonus_as_items);
}

int code_width() {
  const O_Dict* otp = Get_Dict_By_Id(kSession, "DS_OTP");
  return otp != nullptr && otp->Format().Length() > 0 ? otp->Format().Length() : 6;
}

// One measured process: "ours" or "sql" on a fresh copy of the rows; prints
// its part of the line and writes what it left to `out_file`. 0, else 1.
int measure(const std::string& engine, int n, unsigned long seed, const std::string& who,
            const std::string& out_file) {
  Late_Session session(engine, n, seed);
  std::string error;
  if (Register_DS_SYSTEM(false, error) != 0) {
    std::fprintf(stderr, "the distribution module: %s\n", error.c_str());
    return 1;
  }
  Main_Data().Today_Date = rows::kRef_Date;
  if (restore(session, engine) != 0) return 1;
  T_Pay_Rules rules;
  if (!stored_rules(rules)) {
    std::fprintf(stderr, "%s n=%d: the payment parameters are missing\n", engine.c_str(), n);
    return 1;
  }
  Db_Connection* db = session.connection();
  const std::vector<std::string> ids = rows::Distr_Ids(n);
  const int width = code_width();
  long vouchers = 0;
  int rc = 0;
  double pay = 0, codes = 0;
  T_Late_Pay_Phases phases;
  long pay_peak = 0;
  const long before = resident_bytes();
  if (who == "ours") {
    T_Late_Pay_Request request;
    request.shipment = rows::kShipment;
    request.distr_ids = ids;
    request.ref_date = request.doc_date = rows::kRef_Date;
    request.bonus_type = "1";
    request.mode = fw_from_inv;
    request.sl_loc_id = rows::kCentre;
    request.id_card = rows::kId_Card;
    request.remarks = rows::kRemarks;
    request.phases = &phases;
    O_Data_Table result;
    pay = seconds([&] {
      rc = Start_Session_Trans(kSession);
      if (rc == 0)
        rc = Pay_Late_Bonuses(rules, kSession, request,
                              [](int count, std::vector<std::string>& numbers) {
                                return Next_Pay_Voucher_Numbers(kSession, rows::kRef_Date, count, numbers);
                              },
                              result);
      if (rc != 0) Set_Session_Error_No(kSession, rc);
      const int ended = End_Session_Trans(kSession);
      if (rc == 0) rc = ended;
    });
    vouchers = result.Rows_Count();
    pay_peak = peak_bytes();
    if (rc == 0)
      codes = seconds([&] {
        rc = Start_Session_Trans(kSession);
        if (rc == 0) rc = Generate_Period_Pay_Codes(kSession, rows::kCode_Month);
        if (rc != 0) Set_Session_Error_No(kSession, rc);
        const int ended = End_Session_Trans(kSession);
        if (rc == 0) rc = ended;
      });
  } else {
    pay = seconds([&] { vouchers = rows::Plain_Late_Pay(*db, kSession, rules, ids, {}, &error); });
    if (vouchers < 0) rc = 1;
    if (rc == 0)
      codes = seconds([&] {
        if (rows::Plain_Pay_Codes(*db, kSession, rows::kCode_Month, width, &error) < 0) rc = 1;
      });
  }
  const long peak = peak_bytes();
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: %s failed: %d %s\n", engine.c_str(), n, who.c_str(), rc, error.c_str());
    return 1;
  }
  const std::vector<std::string> paid = rows::Late_Paid_Rows(*db, kSession);
  const std::vector<std::string> numbered = rows::Pay_Code_Rows(*db, kSession, rows::kCode_Month);
  {
    std::ofstream out(out_file, std::ios::trunc);
    for (const std::string& line : paid) out << "P|" << line << "\n";
    for (const std::string& line : numbered) out << "C|" << line << "\n";
  }
  std::printf("part pay_s=%.3f codes_s=%.3f bytes_per_distr=%ld paid_rows=%zu vouchers=%ld codes=%zu\n", pay, codes,
              (peak - before) / n, paid.size(), vouchers, numbered.size());
  if (who == "ours") {
    long log_lines = 0;
    std::ifstream log(session.services.path + kPay_Late_Log);
    for (std::string line; std::getline(log, line);) ++log_lines;
    std::fprintf(stderr,
                 "  %s n=%d: the automatic payment's phases: reading %.3f s, deciding %.3f, numbering %.3f, writing "
                 "%.3f (checks under the locks and inserts), logging %.3f, the rest (commit) %.3f; %ld log lines; "
                 "%ld bytes per distributor after the payment\n",
                 engine.c_str(), n, phases.read_s, phases.decide_s, phases.number_s, phases.write_s, phases.log_s,
                 pay - phases.read_s - phases.decide_s - phases.number_s - phases.write_s - phases.log_s, log_lines,
                 (pay_peak - before) / n);
  }
  return 0;
}

// Whether the two files hold the same lines; the first difference told.
bool same_rows(const std::string& ours, const std::string& sql, const std::string& what) {
  std::ifstream a(ours), b(sql);
  std::string x, y;
  long line = 0;
  while (true) {
    const bool more_a = static_cast<bool>(std::getline(a, x));
    const bool more_b = static_cast<bool>(std::getline(b, y));
    ++line;
    if (!more_a && !more_b) return true;
    if (more_a != more_b || x != y) {
      std::fprintf(stderr, "  %s: line %ld differs: ours %s, per-row SQL %s\n", what.c_str(), line,
                   more_a ? x.c_str() : "(none)", more_b ? y.c_str() : "(none)");
      return false;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {50000, 200000, 500000};
  std::string engines = "both";
  unsigned long seed = 1;
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--ping") {
      Late_Session session(next(), 1, 0);
      return session.connection() != nullptr ? 0 : 1;
    }
    if (arg == "--prepare" || arg == "--measure") {
      const std::string engine = next();
      const int n = std::atoi(next().c_str());
      const unsigned long s = std::strtoul(next().c_str(), nullptr, 10);
      if (arg == "--prepare") return prepare(engine, n, s);
      const std::string who = next();
      return measure(engine, n, s, who, next());
    }
    if (arg == "--sizes") {
      sizes = parse_sizes(next());
      if (sizes.empty()) {
        std::fprintf(stderr, "%s: --sizes wants positive numbers separated by commas\n", argv[0]);
        return 2;
      }
    } else if (arg == "--engine") {
      engines = next();
      if (engines != "sqlite" && engines != "mariadb" && engines != "both") {
        std::fprintf(stderr, "%s: unknown engine \"%s\": sqlite, mariadb or both\n", argv[0], engines.c_str());
        return 2;
      }
    } else if (arg == "--seed") {
      const std::string text = next();
      char* end = nullptr;
      seed = std::strtoul(text.c_str(), &end, 10);
      if (text.empty() || *end != 0) {
        std::fprintf(stderr, "%s: --seed wants a number\n", argv[0]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: %s [--sizes a,b,c] [--engine sqlite|mariadb|both] [--seed n]\n", argv[0]);
      return 2;
    }
  }

  const std::string dir = make_temp_dir("late_pay_bench");
  if (dir.empty()) {
    std::fprintf(stderr, "%s: no temporary folder\n", argv[0]);
    return 1;
  }
  std::vector<std::string> summaries;
  int failures = 0;
  for (const std::string engine : {"sqlite", "mariadb"}) {
    if (engines != "both" && engines != engine) continue;
    std::string why;
    if (!reachable(engine, why)) {
      summaries.push_back("summary engine=" + engine + " not measured: " + why);
      ++failures;
      continue;
    }
    double fastest = 0, slowest = 0, codes_fastest = 0, codes_slowest = 0, pay_ratio = 0, codes_ratio = 0;
    long bytes = 0;
    bool agree = true;
    for (const int n : sizes) {
      const std::string size = engine + " " + std::to_string(n) + " " + std::to_string(seed);
      std::string out;
      if (run_child("--prepare " + size, out) != 0) {
        std::fprintf(stderr, "%s n=%d: the rows could not be made\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      const std::string ours_file = dir + "/ours.txt", sql_file = dir + "/sql.txt";
      std::string ours, sql;
      if (run_child("--measure " + size + " ours " + ours_file, ours) != 0 ||
          run_child("--measure " + size + " sql " + sql_file, sql) != 0) {
        std::fprintf(stderr, "%s n=%d: a measured run failed\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      const bool same = same_rows(ours_file, sql_file, engine + " n=" + std::to_string(n)) &&
                        field(ours, "paid_rows") > 0 && field(ours, "vouchers") == field(sql, "vouchers");
      agree = agree && same;
      const double pay = field(ours, "pay_s"), pay_sql = field(sql, "pay_s");
      const double codes = field(ours, "codes_s"), codes_sql = field(sql, "codes_s");
      const long per = static_cast<long>(field(ours, "bytes_per_distr"));
      std::printf("run engine=%s n=%d pay_s=%.3f pay_sql_s=%.3f us_per_distr=%.2f codes_s=%.3f codes_sql_s=%.3f "
                  "bytes_per_distr=%ld paid_rows=%ld\n",
                  engine.c_str(), n, pay, pay_sql, pay * 1e6 / n, codes, codes_sql, per,
                  static_cast<long>(field(ours, "paid_rows")));
      std::fflush(stdout);
      std::fprintf(stderr, "  %s n=%d: %ld vouchers, %ld codes; the per-row SQL's memory %ld bytes per distributor; %s\n",
                   engine.c_str(), n, static_cast<long>(field(ours, "vouchers")), static_cast<long>(field(ours, "codes")),
                   static_cast<long>(field(sql, "bytes_per_distr")), same ? "the same rows" : "the rows differ");
      const double us = pay * 1e6 / n, codes_us = codes * 1e6 / n;
      fastest = fastest == 0 ? us : std::min(fastest, us);
      slowest = std::max(slowest, us);
      codes_fastest = codes_fastest == 0 ? codes_us : std::min(codes_fastest, codes_us);
      codes_slowest = std::max(codes_slowest, codes_us);
      const double ratio = pay > 0 ? pay_sql / pay : 0, cratio = codes > 0 ? codes_sql / codes : 0;
      pay_ratio = pay_ratio == 0 ? ratio : std::min(pay_ratio, ratio);
      codes_ratio = codes_ratio == 0 ? cratio : std::min(codes_ratio, cratio);
      bytes = std::max(bytes, per);
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "summary engine=%s linearity=%.2f pay_ratio=%.1f codes_linearity=%.2f codes_ratio=%.1f "
                  "bytes_per_distr=%ld agree=%s",
                  engine.c_str(), fastest > 0 ? slowest / fastest : 0, pay_ratio,
                  codes_fastest > 0 ? codes_slowest / codes_fastest : 0, codes_ratio, bytes, agree ? "yes" : "no");
    summaries.push_back(line);
  }
  std::filesystem::remove_all(dir);
  for (const std::string& s : summaries) std::printf("%s\n", s.c_str());
  return failures == 0 ? 0 : 1;
}
