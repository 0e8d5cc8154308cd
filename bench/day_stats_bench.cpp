// A year of day sales statistics for a national network: SQLite (a file) and
// MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in one run,
// at three sizes.
//
// A seeded generator writes, per size, D distributors (joins: a third spread
// over 2024, the rest in earlier years; a twelve-letter YEAR_STATUS of the
// letters N, C, R, A, I, T and 9, one in twenty without one) and 4 x D
// invoices of 2024 on random days of random distributors, so that about a
// third of the distributors buy each month (CA 57%, CR 38%, RC 3%, RD 2%; one
// in fifty void; whole BP 20 to 219). So 500,000 distributors give about
// 2,000,000 invoices. The minimum recruit BP is 100, the "SA" periods monthly
// from 2024-01-01.
//
// For the 366 days of 2024 it measures, each writing the same rows of
// DS_DAILY_SUMMARY_TBL (switch "1"):
//   ours      Calc_Days_Stats of the year: one read of the distributors,
//             then per month one read of its invoices in date order and one
//             of the joins by day; best of two runs;
//   per day   the obvious statements per day through the same query layer:
//             the grouped sales, the joined count, and per letter (N, I, *)
//             the qualified count at the day and at the day before (net BP
//             signed by VOU_SIGN, the YEAR_STATUS letter of the month before
//             the period), each reading the period so far again; then the
//             day saved by `Save_Day_Stats`;
// and prints both times, the ratio (goal: per day / ours at least 20), the
// time per invoice of ours at each size (goal: within 1.2 across the sizes),
// and whether the rows are the same. It also checks that a reversed range
// and a day outside the periods are refused without writing.
//
// Output per engine and size:
//   "<engine> <invoices> invoices: ours X s (Y us/invoice), per day Z s;
//    per day / ours R; same rows yes|no"
//
// Usage: day_stats_bench [--distributors 100000,250000,500000]
//                        [--engine sqlite|mariadb|both] [--keep]
//                        [--per-day-every K]
// With --per-day-every K the per-day statements run on every K-th day only
// (days 1, 1+K, ...) and their time is scaled to the 366 days; the line says
// so, and the rows compared are those days'. A day's statements cost more
// the later it falls in its period: take a K that is no multiple of a
// month's length nor near one (7 or 13), so that the sample holds early and
// late days of the periods alike.
// With --keep the tables stay for the next run (which then measures at once
// when the counts match): the MariaDB tables, and the SQLite file
// ($TMPDIR/vdo_day_stats_bench.db; a size per TMPDIR keeps each size's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "core/date.h"
#include "core/status.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/sales_stats.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kRows_Per_Insert = 500;
const char* const kTables[] = {"AR_INV_TBL", "DS_DISTR_TBL", "DS_DAILY_SUMMARY_TBL", "S_PARAM_TBL"};
const char* const kFrom = "2024-01-01";
const char* const kTo = "2024-12-31";
const char* const kMin_BP = "100";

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

// Day 0..365 of 2024 as a date text.
std::string date_of(long day) {
  static const int kMonth_Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (day >= kMonth_Days[month]) day -= kMonth_Days[month++];
  return "2024-" + padded(month + 1, 2) + "-" + padded(day + 1, 2);
}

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
  const std::vector<std::string> distr_columns = {"S_SERIAL", "DISTR_ID", "JOIN_DATE", "YEAR_STATUS"};
  if (!run_batches(
          db, distributors, [&](int rows) { return multi_insert("DS_DISTR_TBL", distr_columns, rows); },
          [](Sql_Statement& s, int& p, long row) {
            static const char kLetters[] = "NCRAIT9";
            const std::uint32_t r = mix(row, 1);
            std::string status;
            for (int m = 0; m < 12; ++m) status += kLetters[mix(row, 20 + m) % 7];
            s.bind_at(p++, text("S" + padded(row, 7)));
            s.bind_at(p++, text(padded(row, 7)));
            s.bind_at(p++, text(r % 3 == 0 ? date_of(mix(row, 2) % 366)
                                           : std::to_string(2015 + r % 9) + "-06-15"));
            s.bind_at(p++, r % 20 == 0 ? Param_Value{} : text(status));
          },
          "distributors"))
    return false;
  const std::vector<std::string> inv_columns = {"S_SERIAL",  "FLAG_TYPE", "DOC_ID",   "DOC_DATE",
                                                "DISTR_ID",  "INV_NET_AFTER_TAX", "NON_STOCK_TOTAL",
                                                "TOTAL_BP",  "TOTAL_BV",  "VOU_SIGN", "VOID"};
  return run_batches(
      db, invoices, [&](int rows) { return multi_insert("AR_INV_TBL", inv_columns, rows); },
      [distributors](Sql_Statement& s, int& p, long i) {
        const std::uint32_t t = mix(i, 3) % 100;
        const char* type = t < 57 ? "CA" : t < 95 ? "CR" : t < 98 ? "RC" : "RD";
        const bool ret = t >= 95;
        const long bp = 20 + mix(i, 4) % 200;
        const long cents = 1000 + mix(i, 5) % 100000;
        s.bind_at(p++, text("H" + padded(i, 8)));
        s.bind_at(p++, text(type));
        s.bind_at(p++, text(padded(i, 9)));
        s.bind_at(p++, text(date_of(mix(i, 6) % 366)));
        s.bind_at(p++, text(padded(mix(i, 7) % distributors, 7)));
        s.bind_at(p++, text(std::to_string(cents / 100) + "." + padded(cents % 100, 2)));
        s.bind_at(p++, text(std::to_string(cents / 1000)));
        s.bind_at(p++, text(std::to_string(bp)));
        s.bind_at(p++, text(std::to_string(bp * 3 / 4)));
        s.bind_at(p++, text(ret ? "-1" : "1"));
        s.bind_at(p++, text(mix(i, 8) % 50 == 0 ? "1" : "0"));
      },
      "invoices");
}

// ---- The per-day statements

// The qualified count of the letter at the day: the distributors whose
// live invoices from the period's first day to the day net the minimum BP.
int qualified_at(const std::string& letter, int month, const std::string& first, const std::string& day,
                 int& count) {
  O_Query query;
  query.SQL() = {"Select Count(DISTR_ID) As DISTR_COUNT",
                 "From (Select A.Distr_Id",
                 "      From &DS_DISTR_TBL A",
                 "           ,&AR_INV_TBL B",
                 "Where A.DISTR_ID = B.DISTR_ID",
                 "AND (B.VOID < \"1\" or B.VOID is NULL)",
                 "  And B.FLAG_TYPE in (\"CA\",\"RC\",\"CR\",\"RD\")"};
  if (letter != "*" && month >= 1) {
    query.SQL().push_back("  And (SubStr(Coalesce(A.YEAR_STATUS,\"\")," + std::to_string(month) +
                          ",1) in (:S,\"9\",\"\"))");
    query.Params().Set_Text("S", letter);
  }
  query.SQL().push_back("  And B.DOC_DATE >= :P");
  query.SQL().push_back("  And B.DOC_DATE <= :D");
  query.SQL().push_back("Group By A.DISTR_ID");
  query.SQL().push_back(std::string("Having Sum(B.TOTAL_BP*B.VOU_SIGN) >= ") + kMin_BP + " ) X");
  query.Params().Set_Text("P", first);
  query.Params().Set_Text("D", day);
  if (const int rc = query.Open_Query(kSession); rc != 0) return rc;
  count = query.Eof() ? 0 : static_cast<int>(query.AsNum("DISTR_COUNT"));
  return 0;
}

// Every day of the range, or with a step above 1 only every step-th day from
// the first (each day's statements stand alone, so a sample is a fair part of
// the whole); `days` counts the days done.
int per_day(const std::string& from, const std::string& to, int step, int& days) {
  const TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  O_Date date(GREGORIAN);
  days = 0;
  int index = 0;
  for (std::string day = from; day <= to; ++index) {
    if (index % step != 0) {
      date.Set_Date_Buffer(day);
      day = date.Add_Days(1);
      continue;
    }
    ++days;
    const int period = periods->Period_Num(day);
    const std::string first = periods->Start_Date_Of_Period(period);
    const int month = Period_Month(period - 1);
    date.Set_Date_Buffer(day);
    const std::string before = date.Add_Days(-1);
    T_Day_Sales_Rec rec;
    Init_Day_Sales_Rec(rec);
    if (const int rc = Day_Sales(kSession, day, Sql_Lines{}, rec); rc != 0) return rc;
    if (const int rc = Count_Joined_Distrs(kSession, day, day, Sql_Lines{}, rec.New_Start_Count); rc != 0) return rc;
    for (const auto& [letter, out] : {std::pair{"N", &rec.New_Recruit_Count}, std::pair{"I", &rec.New_Active_Count},
                                      std::pair{"*", &rec.Active_Count}}) {
      int at = 0, prev = 0;
      if (const int rc = qualified_at(letter, month, first, day, at); rc != 0) return rc;
      if (day > first)
        if (const int rc = qualified_at(letter, month, first, before, prev); rc != 0) return rc;
      *out = at - prev;
    }
    if (const int rc = Save_Day_Stats(kSession, day, rec, kStats_Replace); rc != 0) return rc;
    day = date.Add_Days(1);
  }
  return 0;
}

// The stored rows, one text each, in date order.
std::vector<std::string> stored_rows(Db_Connection& db) {
  std::string columns = "DAY_DATE";
  for (const char* x : {"CA", "RC", "CR", "RD"})
    for (const std::string& c : {std::string("NON_ST_") + x, std::string(x), std::string(x) + "_BP",
                                 std::string(x) + "_BV", std::string(x) + "_COUNT"})
      columns += ", " + c;
  columns += ", NEW_START_COUNT, NEW_RECRUIT_COUNT, NEW_ACTIVE_COUNT, ACTIVE_COUNT";
  Db_Result result;
  std::vector<std::string> rows;
  if (!db.select(Sql_Statement("SELECT " + columns + " FROM " + physical("DS_DAILY_SUMMARY_TBL") +
                               " ORDER BY DAY_DATE"),
                 result))
    return rows;
  for (int i = 0; i < result.record_count(); ++i, result.next()) {
    std::string row;
    for (std::size_t c = 0; c < result.columns().size(); ++c) {
      Decimal value;
      const std::string& t = result.value(static_cast<int>(c)).text;
      row += (c == 0 || Text2Dec(t, value) != 0 ? t : Dec2Text(Dec_Round(value, 4))) + "|";
    }
    rows.push_back(row);
  }
  return rows;
}

struct Figures {
  long invoices = 0;
  double ours = 0, per_day = 0;
  bool same_rows = false;
};

int run_size(const std::string& engine, O_DB_Info& db, long distributors, int step, Figures& f) {
  Db_Connection& c = *db.connection();
  const long invoices = 4 * distributors;
  if (count_rows(c, "AR_INV_TBL") != invoices || count_rows(c, "DS_DISTR_TBL") != distributors) {
    for (const char* t : {"AR_INV_TBL", "DS_DISTR_TBL"}) c.execute(Sql_Statement("DELETE FROM " + physical(t)));
    const double took = seconds([&] {
      if (!generate(c, distributors, invoices)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld invoices written in %.1f s\n", engine.c_str(), invoices, took);
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : {"AR_INV_TBL", "DS_DISTR_TBL"}) {
        // The server answers ANALYZE TABLE with rows: read them.
        Db_Result result;
        c.select(Sql_Statement("ANALYZE TABLE " + physical(t)), result);
      }
  }
  f.invoices = invoices;
  c.execute(Sql_Statement("DELETE FROM " + physical("DS_DAILY_SUMMARY_TBL")));

  // Bad ranges are refused and write nothing.
  if (Calc_Days_Stats(kSession, kTo, kFrom, Sql_Lines{}, kStats_Replace) != kErr_Invalid_Date ||
      Calc_Days_Stats(kSession, "2023-12-31", kTo, Sql_Lines{}, kStats_Replace) != kErr_Date_Out_Of_Periods ||
      count_rows(c, "DS_DAILY_SUMMARY_TBL") != 0)
    std::printf("%s: a bad range was not refused as it should be\n", engine.c_str());

  // Ours best of two (the first also pays for the caches the generator
  // left cold); the per-day statements once, being the slow side.
  int rc = 0;
  f.ours = 1e30;
  for (int run = 0; run < 2; ++run) {
    f.ours = std::min(f.ours, seconds([&] { rc = Calc_Days_Stats(kSession, kFrom, kTo, Sql_Lines{}, kStats_Replace); }));
    if (rc != 0) {
      std::fprintf(stderr, "%s: Calc_Days_Stats answered %d\n", engine.c_str(), rc);
      return 1;
    }
  }
  const std::vector<std::string> all_ours = stored_rows(c);
  c.execute(Sql_Statement("DELETE FROM " + physical("DS_DAILY_SUMMARY_TBL")));
  int days = 0;
  const double sampled = seconds([&] { rc = per_day(kFrom, kTo, step, days); });
  if (rc != 0) {
    std::fprintf(stderr, "%s: the per-day statements answered %d\n", engine.c_str(), rc);
    return 1;
  }
  // With a sample, the per-day time is the sample's scaled to the year, and
  // the rows compared are the sample's days.
  f.per_day = sampled * 366 / days;
  std::vector<std::string> ours;
  for (std::size_t i = 0; i < all_ours.size(); ++i)
    if (i % step == 0) ours.push_back(all_ours[i]);
  const std::vector<std::string> theirs = stored_rows(c);
  f.same_rows = all_ours.size() == 366 && ours.size() == static_cast<std::size_t>(days) && ours == theirs;
  if (!f.same_rows)
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
      if (ours[i] != theirs[i]) {
        std::printf("  first difference:\n  ours    %s\n  per day %s\n", ours[i].c_str(), theirs[i].c_str());
        break;
      }
  std::string sample;
  if (step > 1)
    sample = " (scaled: every " + std::to_string(step) + "th day, " + std::to_string(days) + " of 366 days, took " +
             std::to_string(sampled).substr(0, std::to_string(sampled).find('.') + 4) + " s)";
  std::printf("%s %ld invoices: ours %.3f s (%.3f us/invoice), per day %.3f s%s; per day / ours %.1f; same rows %s\n",
              engine.c_str(), invoices, f.ours, f.ours * 1e6 / invoices, f.per_day, sample.c_str(),
              f.per_day / f.ours, f.same_rows ? "yes" : "no");
  std::fflush(stdout);
  return 0;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes, int step, bool keep) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
    return 0;
  }
  // The company's dictionary lists come with the screen benchmarks'
  // session: the parameter object reads its definition through them.
  Engine_Bench_Session session(engine, "vdo_day_stats_bench", "DSB");
  if (session.connection() == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  if (keep) session.file.clear();  // the file stays for the next run
  O_DB_Info& db = session.db;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  // Opened again, so that the connection lists the tables just made.
  db.Close_DB();
  if (session.connection() == nullptr) return 1;
  // The minimum recruit BP, as the parameters screen stores it.
  Db_Connection& c = *db.connection();
  c.execute(Sql_Statement("DELETE FROM " + physical("S_PARAM_TBL") + " WHERE S_SERIAL = 'B1'"));
  Sql_Statement param("INSERT INTO " + physical("S_PARAM_TBL") +
                      " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, MODULE_ID) VALUES ('B1', :C, 'NO', "
                      "'DS_MIN_RECRUIT_BP', :V, 'DS')");
  param.bind_text("C", session.services.Get_Session_Comp_Id(kSession));
  param.bind_text("V", kMin_BP);
  if (!c.execute(param)) {
    std::fprintf(stderr, "%s: %s\n", engine.c_str(), c.last_error().message.c_str());
    return 1;
  }
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start(kFrom);
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  std::vector<Figures> figures(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (run_size(engine, db, sizes[i], step, figures[i]) != 0) return 1;
  for (std::size_t i = 1; i < figures.size(); ++i)
    std::printf("%s time per invoice, %ld against %ld invoices: %.2f\n", engine.c_str(), figures[i].invoices,
                figures[0].invoices,
                (figures[i].ours / figures[i].invoices) / (figures[0].ours / figures[0].invoices));
  // The parameter table may serve others: only the row written goes.
  c.execute(Sql_Statement("DELETE FROM " + physical("S_PARAM_TBL") + " WHERE S_SERIAL = 'B1'"));
  if (!keep)
    for (const char* t : {"AR_INV_TBL", "DS_DISTR_TBL", "DS_DAILY_SUMMARY_TBL"})
      c.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  Free_Session_Periods(kSession);
  Free_SA_Params();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {100000, 250000, 500000};
  std::string engine = "both";
  bool keep = false;
  int step = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0) {
      keep = true;
    } else if (i + 1 < argc && std::strcmp(argv[i], "--distributors") == 0) {
      sizes.clear();
      for (const char* p = argv[++i]; *p != 0;) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (i + 1 < argc && std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[++i];
    } else if (i + 1 < argc && std::strcmp(argv[i], "--per-day-every") == 0) {
      step = std::max(1, std::atoi(argv[++i]));
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Params_Schema();
  DS_Module_Start();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes, step, keep);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes, step, keep);
  DS_Module_End();
  return rc;
}
