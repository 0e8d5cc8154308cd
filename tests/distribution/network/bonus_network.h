// A national network for the monthly bonus run, made from a seed, and the
// run's roll-up worked out again by recursive SQL on the same rows.
//
// `Write_Bonus_Network` writes, on a connection of the caller's and inside
// one transaction, a network of `count` distributors with July 2024's
// purchases (period "007" of monthly "SA" periods from 2024-01-01) and a
// plan, to the physical tables of the session's company, or to those a
// `Table_Names` of the caller's names (the tables must exist). The same
// count and seed give the same rows on every engine.
//   - The tree: one brand root ("0" as sponsor) with count / 20 direct sons
//     and about one in twenty of the later ones, up to the 46,655 sons a
//     code can number (tens of thousands at national size); every later
//     distributor joins at the end of one deep line (a few), under the one who joined just
//     before (a third), under one of the forty before (a quarter), under
//     an active leader of a small pool (wide levels), or under anyone
//     earlier. No chain is deeper than 40:
//     a sponsor at depth 40 hands the newcomer to its own sponsor; no
//     sponsor has more than 46,655 sons: a full one hands the newcomer on
//     to its last son.
//   - Two cash invoices each (about 5 % followed by a return of the first),
//     BP skewed (most small, a few large), BV 60 to 90 % of BP, an
//     activation amount (CARD_AMNT) on about a third; a deduction for about
//     one in a hundred.
//   - The plan: five ladder steps (0, 6, 15, 18 and 21 %, the last one
//     separated), two qualification groups (personal BP, group BP) and
//     three distributor types.
//
// `Recursive_Rollup` is the plain SQL baseline: a WITH RECURSIVE closure
// over SPONSOR_ID joined to the period points and summed per ancestor (the
// total BP and BV), then the group BP and BV by the same recursion not
// descending below distributors whose personal and total BP reach the top
// step. `Compare_Month_Rows` holds it against the month rows a run wrote.
//
// Plain C++ on the engine layer: the benchmark and the tests share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo::bonus_network {

// The period the network buys in and its dates.
inline constexpr const char* kPeriod = "007";
inline constexpr const char* kMonth_First = "2024-07-01";
// The top step of the ladder starts here; distributors whose personal and
// total BP reach it are separated.
inline constexpr long double kTop_Step_BP = 20000;

// The most sons a sponsor's codes can number (distribution/network/icode.h).
inline constexpr int kMax_Sons = 46655;

struct T_Made {
  int distributors = 0;
  int root_sons = 0;
  int max_depth = 0;
  long invoices = 0;
  long returns = 0;
  long activations = 0;
  long deductions = 0;
};

// The generator's random numbers: a 64-bit mixer, the same on every
// platform and compiler.
class Seeded {
 public:
  explicit Seeded(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Percent chance.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

inline std::string physical_name(const std::string& session_id, const std::string& table) {
  return Build_Absolute_Table_Name(session_id, Find_Table_Info_By_Name(table));
}

// The physical name of a table by its catalogue name: the session's
// company's (`Session_Table_Names`), or as a program that made the tables
// names them for a test that has no session.
using Table_Names = std::function<std::string(const std::string& table)>;
inline Table_Names Session_Table_Names(const std::string& session_id) {
  return [session_id](const std::string& table) { return physical_name(session_id, table); };
}

// Rows of one table written many at a statement, values bound.
class Batch_Insert {
 public:
  Batch_Insert(Db_Connection& db, const std::string& table, std::vector<std::string> columns, int rows_per_statement)
      : db_(db), table_(table), columns_(std::move(columns)), per_(rows_per_statement) {}
  // Adds one row (one value per column, an empty text for null); false once
  // a statement failed.
  bool add(std::vector<std::string> row) {
    pending_.push_back(std::move(row));
    return static_cast<int>(pending_.size()) < per_ || flush();
  }
  bool flush() {
    if (pending_.empty()) return ok_;
    if (!ok_) return false;
    const int rows = static_cast<int>(pending_.size());
    Sql_Statement* statement = rows == per_ ? &full_ : &part_;
    if (statement->sql().empty() || (statement == &part_ && part_rows_ != rows)) {
      std::string sql = "INSERT INTO " + table_ + " (";
      for (std::size_t c = 0; c < columns_.size(); ++c) sql += (c ? "," : "") + columns_[c];
      sql += ") VALUES ";
      int n = 0;
      for (int r = 0; r < rows; ++r) {
        sql += r ? ",(" : "(";
        for (std::size_t c = 0; c < columns_.size(); ++c) sql += (c ? ",:V" : ":V") + std::to_string(n++);
        sql += ")";
      }
      statement->set_sql(sql);
      if (statement == &part_) part_rows_ = rows;
    }
    statement->clear_bindings();
    int n = 0;
    for (std::vector<std::string>& row : pending_)
      for (std::string& value : row) {
        Param_Value v;
        if (!value.empty()) {
          v.type = Param_Value::Type::text;
          v.bytes = std::move(value);
        }
        statement->bind_at(n++, std::move(v));
      }
    pending_.clear();
    ok_ = db_.execute(*statement);
    return ok_;
  }

 private:
  Db_Connection& db_;
  std::string table_;
  std::vector<std::string> columns_;
  int per_;
  std::vector<std::vector<std::string>> pending_;
  Sql_Statement full_;
  Sql_Statement part_;
  int part_rows_ = 0;
  bool ok_ = true;
};

inline std::string two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The plan's rows.
inline bool write_plan(Db_Connection& db, const Table_Names& names, long& serial) {
  const auto s = [&] { return "P" + std::to_string(++serial); };
  Batch_Insert ladder(db, names("DS_BP_BONUS_TBL"),
                      {"S_SERIAL", "LEVEL_ID", "FROM_BP", "TO_BP", "BONUS_RATIO", "QUAL_GRP_ID", "EXP_PERCENT",
                       "FIXED_EXP", "TAX_PERCENT", "MIN_PERSONAL_BP", "MIN_NEW_DISTR", "MIN_NEW_DISTR_BP"},
                      10);
  struct Step {
    const char *from, *to, *ratio, *qual, *expense, *tax, *min_personal;
  };
  const Step steps[] = {{"0", "199", "0", "", "0", "0", "0"},
                        {"200", "999", "6", "Q1", "2", "1", "50"},
                        {"1000", "4999", "15", "Q1", "3", "1", "100"},
                        {"5000", "19999", "18", "Q2", "4", "2", "100"},
                        {"20000", "999999999", "21", "Q2", "5", "2", "100"}};
  int level = 0;
  for (const Step& step : steps)
    ladder.add({s(), std::to_string(++level), step.from, step.to, step.ratio, step.qual, step.expense, "0", step.tax,
                step.min_personal, "2", "100"});
  Batch_Insert units(db, names("DS_QUAL_UNIT_TBL"),
                     {"S_SERIAL", "QUAL_UNIT_ID", "HELD", "QUAL_CAT", "AMOUNT", "MIN_BP", "MAX_BP", "GRP_COUNT"}, 10);
  units.add({s(), "U1", "0", "0", "200", "100", "999999", "0"});
  units.add({s(), "U2", "0", "1", "5000", "1000", "999999999", "0"});
  Batch_Insert groups(db, names("DS_QUAL_GRP_TBL"), {"S_SERIAL", "QUAL_GRP_ID", "HELD", "QUAL_CAT"},
                      10);
  groups.add({s(), "Q1", "0", "0"});
  groups.add({s(), "Q2", "0", "0"});
  Batch_Insert members(db, names("DS_QUAL_GRP_UNITS_TBL"),
                       {"S_SERIAL", "QUAL_GRP_ID", "COUNTER", "QUAL_UNIT_ID"}, 10);
  members.add({s(), "Q1", "0001", "U1"});
  members.add({s(), "Q2", "0001", "U1"});
  members.add({s(), "Q2", "0002", "U2"});
  Batch_Insert types(db, names("DS_DISTR_TYPE_TBL"),
                     {"S_SERIAL", "DISTR_TYPE_ID", "HELD", "DISTR_LEVEL", "QUAL_GRP_ID", "DIR_RATIO", "GOLD_RATIO",
                      "SAPHIRE_RATIO", "FIXED_BONUS_AMOUNT"},
                     10);
  types.add({s(), "D", "0", "1", "Q1", "5", "0", "0", "30"});
  types.add({s(), "G", "0", "2", "Q2", "0", "2", "0", "70"});
  types.add({s(), "S", "0", "3", "Q2", "0", "0", "1", "150"});
  Batch_Insert details(db, names("DS_DISTR_TYPE_DETAIL_TBL"),
                       {"S_SERIAL", "DISTR_TYPE_ID", "COUNTER", "FOR_MONTHES", "FROM_MONTHES"}, 10);
  details.add({s(), "D", "0001", "1", "1"});
  details.add({s(), "G", "0001", "2", "3"});
  details.add({s(), "S", "0001", "3", "3"});
  return ladder.flush() && units.flush() && groups.flush() && members.flush() && types.flush() && details.flush();
}

inline std::string distr_id(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "B%07d", i);
  return text;
}

// Writes the network (see the header comment). False, with the engine's
// message, when a statement failed; nothing is then kept.
inline bool Write_Bonus_Network(Db_Connection& db, const Table_Names& names, int count, std::uint64_t seed,
                                T_Made* made, std::string* error) {
  T_Made m;
  Seeded random(seed);
  if (!db.begin()) {
    if (error) *error = db.last_error().message;
    return false;
  }
  long serial = 0;
  bool ok = write_plan(db, names, serial);
  const int per = 200;
  Batch_Insert distrs(db, names("DS_DISTR_TBL"),
                      {"S_SERIAL", "DISTR_ID", "SPONSOR_ID", "SERVICE_CENTER", "DISTR_LEVEL", "ICODE", "HELD",
                       "JOIN_DATE", "LAST_INV_DATE", "YEAR_STATUS", "DISTR_STATUS", "YEAR_DISTR_TYPE"},
                      per);
  Batch_Insert invoices(db, names("AR_INV_TBL"),
                        {"S_SERIAL", "DISTR_ID", "PERIOD_NO", "FLAG_TYPE", "DOC_DATE", "TOTAL_BP", "TOTAL_BV",
                         "VOU_SIGN", "CARD_AMNT", "VOID"},
                        per);
  Batch_Insert deductions(db, names("DS_DISTR_BONUS_DEDUCT_TBL"),
                          {"S_SERIAL", "DISTR_ID", "BONUS_DATE", "NET_VAL", "VOID"}, per);

  const int root_sons = std::max(1, count / 20);
  std::vector<int> sponsor(static_cast<std::size_t>(count), -1);
  std::vector<int> depth(static_cast<std::size_t>(count), 1);
  std::vector<int> sons(static_cast<std::size_t>(count), 0);
  std::vector<int> last_son(static_cast<std::size_t>(count), 0);
  std::vector<std::string> icode(static_cast<std::size_t>(count));
  std::vector<int> leaders;  // active distributors that recruit widely
  int deep_tip = 0;          // the end of the line that goes deepest
  for (int i = 0; i < count && ok; ++i) {
    int s = -1;
    if (i > 0) {
      // A sponsor's sons are numbered in three base-36 digits: past that
      // many, the root recruits no more by chance.
      if (i <= root_sons || (random.chance(5) && sons[0] < kMax_Sons)) {
        s = 0;
      } else {
        const int pick = random.below(100);
        if (pick < 3) s = deep_tip;
        else if (pick < 33) s = i - 1;
        else if (pick < 58) s = i - 1 - random.below(std::min(i - 1, 40));
        else if (pick < 78 && !leaders.empty()) s = leaders[static_cast<std::size_t>(random.below(static_cast<int>(leaders.size())))];
        else s = 1 + random.below(i - 1);
      }
      for (;;) {
        while (depth[static_cast<std::size_t>(s)] >= 40) s = sponsor[static_cast<std::size_t>(s)];
        if (sons[static_cast<std::size_t>(s)] < kMax_Sons) break;
        // Every order of this sponsor's sons is taken (the deep line's last
        // sponsor gathers many): its last son, or anyone earlier.
        const int son = last_son[static_cast<std::size_t>(s)];
        s = depth[static_cast<std::size_t>(son)] < 40 ? son : 1 + random.below(i - 1);
      }
      if (s == deep_tip) deep_tip = i;
      depth[static_cast<std::size_t>(i)] = depth[static_cast<std::size_t>(s)] + 1;
      sponsor[static_cast<std::size_t>(i)] = s;
      last_son[static_cast<std::size_t>(s)] = i;
      const int order = ++sons[static_cast<std::size_t>(s)];
      char part[8];
      std::snprintf(part, sizeof part, "%05d", order % 100000);
      icode[static_cast<std::size_t>(i)] = icode[static_cast<std::size_t>(s)] + part;
      if (s == 0) ++m.root_sons;
    } else {
      icode[0] = "00001";
    }
    m.max_depth = std::max(m.max_depth, depth[static_cast<std::size_t>(i)]);

    // Purchases: most small, a few large.
    const auto points = [&] {
      const int r = random.below(1000);
      return r < 700 ? 20 + random.below(80) : r < 950 ? 100 + random.below(300) : 400 + random.below(1600);
    };
    const int bp1 = points();
    const int bp2 = points();
    const int bv1 = bp1 * (60 + random.below(31)) / 100;
    const int bv2 = bp2 * (60 + random.below(31)) / 100;
    if (bp1 + bp2 >= 300 && leaders.size() < 400 && random.chance(2)) leaders.push_back(i);
    const bool activation = random.below(3) == 0;
    const std::string id = distr_id(i);
    const std::string join = i > count - count / 50 ? "2024-07-0" + std::to_string(1 + random.below(9))
                                                    : std::to_string(2020 + random.below(4)) + "-" + two(1 + random.below(12)) + "-15";
    const std::string day1 = "2024-07-" + two(10 + random.below(10));
    const std::string day2 = "2024-07-" + two(20 + random.below(9));
    ok = distrs.add({"S" + std::to_string(++serial), id, i == 0 ? "0" : distr_id(sponsor[static_cast<std::size_t>(i)]),
                     "01", std::to_string(depth[static_cast<std::size_t>(i)]), icode[static_cast<std::size_t>(i)], "0",
                     join, day2, "AAAAAA999999", "A", "D;D;D;D;D;D;;;;;;;"});
    ok = ok && invoices.add({"S" + std::to_string(++serial), id, kPeriod, "CA", day1, std::to_string(bp1),
                             std::to_string(bv1), "1", activation ? std::to_string(30 + random.below(121)) : "0", "0"});
    ok = ok && invoices.add({"S" + std::to_string(++serial), id, kPeriod, "CA", day2, std::to_string(bp2),
                             std::to_string(bv2), "1", "0", "0"});
    m.invoices += 2;
    if (activation) ++m.activations;
    if (ok && random.chance(5)) {
      ok = invoices.add({"S" + std::to_string(++serial), id, kPeriod, "RC", "2024-07-29", std::to_string(bp1),
                         std::to_string(bv1), "-1", "0", "0"});
      ++m.returns;
    }
    if (ok && random.chance(1)) {
      ok = deductions.add({"S" + std::to_string(++serial), id, "2024-07", std::to_string(5 + random.below(50)), "0"});
      ++m.deductions;
    }
  }
  ok = ok && distrs.flush() && invoices.flush() && deductions.flush();
  if (!ok) {
    if (error) *error = db.last_error().message;
    db.rollback();
    return false;
  }
  if (!db.commit()) {
    if (error) *error = db.last_error().message;
    return false;
  }
  m.distributors = count;
  if (made) *made = m;
  return true;
}

// Empties the tables the generator writes and the bonus run fills from
// them, so that a network is made afresh.
inline void Clear_Bonus_Network(Db_Connection& db, const Table_Names& names) {
  for (const char* table : {"DS_DISTR_TBL", "AR_INV_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "DS_DISTR_PERIOD_TBL",
                            "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                            "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_BP_BONUS_TBL", "DS_QUAL_UNIT_TBL", "DS_QUAL_GRP_TBL",
                            "DS_QUAL_GRP_UNITS_TBL", "DS_DISTR_TYPE_TBL", "DS_DISTR_TYPE_DETAIL_TBL"})
    db.execute(Sql_Statement("DELETE FROM " + names(table)));
}

// What the recursion found for one distributor.
struct T_Rollup {
  long double total_bp = 0, total_bv = 0, grp_bp = 0, grp_bv = 0;
};

inline long double number(const Column_Value& v) { return v.is_null ? 0 : std::strtold(v.text.c_str(), nullptr); }

// The recursive roll-up (see the header comment) of the period's points,
// by distributor; `separated_table` is a table name of the caller's, made
// and dropped here. False with the engine's message when a statement
// failed.
inline bool Recursive_Rollup(Db_Connection& db, const Table_Names& names, const std::string& separated_table,
                             std::unordered_map<std::string, T_Rollup>& out, std::string* error) {
  const auto fail = [&] {
    if (error) *error = db.last_error().message;
    return false;
  };
  const std::string distrs = names("DS_DISTR_TBL");
  const std::string period = names("DS_DISTR_PERIOD_TBL");
  const std::string live = "(T.HELD = '0' OR T.HELD IS NULL)";
  const auto sums = [&](bool stop) {
    std::string sql = "WITH RECURSIVE DOWN_ROWS(ANC, DES) AS (SELECT T.SPONSOR_ID, T.DISTR_ID FROM " + distrs +
                      " T WHERE " + live + " UNION ALL SELECT D.ANC, T.DISTR_ID FROM DOWN_ROWS D";
    if (stop) sql += " LEFT JOIN " + separated_table + " S ON S.DISTR_ID = D.DES";
    sql += " JOIN " + distrs + " T ON T.SPONSOR_ID = D.DES WHERE " + live;
    if (stop) sql += " AND S.DISTR_ID IS NULL";
    sql += ") SELECT D.ANC, SUM(P.BP) AS BP, SUM(P.BV) AS BV FROM DOWN_ROWS D JOIN " + period +
           " P ON P.DISTR_ID = D.DES AND P.PERIOD_NO = :P GROUP BY D.ANC";
    Sql_Statement statement(sql);
    statement.bind_text("P", kPeriod);
    return statement;
  };
  out.clear();
  Db_Result result;
  if (!db.select(sums(false), result)) return fail();
  for (result.first(); !result.eof(); result.next()) {
    T_Rollup& r = out[result.value(0).text];
    r.total_bp = number(result.value(1));
    r.total_bv = number(result.value(2));
  }
  // The separated: personal and total BP in the top step.
  Sql_Statement personal("SELECT P.DISTR_ID, P.BP FROM " + period + " P WHERE P.PERIOD_NO = :P");
  personal.bind_text("P", kPeriod);
  if (!db.select(personal, result)) return fail();
  std::unordered_map<std::string, long double> own;
  for (result.first(); !result.eof(); result.next()) own[result.value(0).text] = number(result.value(1));
  if (!db.execute(Sql_Statement("DROP TABLE IF EXISTS " + separated_table))) return fail();
  if (!db.execute(Sql_Statement("CREATE TABLE " + separated_table + " (DISTR_ID VARCHAR(40) NOT NULL PRIMARY KEY)")))
    return fail();
  {
    Batch_Insert separated(db, separated_table, {"DISTR_ID"}, 500);
    std::vector<std::string> ids;
    for (const auto& [id, r] : out) {
      const auto p = own.find(id);
      if ((p == own.end() ? 0 : p->second) + r.total_bp >= kTop_Step_BP) ids.push_back(id);
    }
    for (const auto& [id, bp] : own)
      if (bp >= kTop_Step_BP && out.find(id) == out.end()) ids.push_back(id);
    for (std::string& id : ids)
      if (!separated.add({std::move(id)})) return fail();
    if (!separated.flush()) return fail();
  }
  if (!db.select(sums(true), result)) return fail();
  for (result.first(); !result.eof(); result.next()) {
    T_Rollup& r = out[result.value(0).text];
    r.grp_bp = number(result.value(1));
    r.grp_bv = number(result.value(2));
  }
  db.execute(Sql_Statement("DROP TABLE IF EXISTS " + separated_table));
  return true;
}

// Holds the period's month rows (TOTAL_BP, TOTAL_BV, GRP_BP, GRP_BV) against
// the recursion, distributor by distributor: the rows compared, and the
// differences (the first few named in `first`). -1 when the rows could not
// be read.
inline long Compare_Month_Rows(Db_Connection& db, const Table_Names& names,
                               const std::unordered_map<std::string, T_Rollup>& expected, long* compared,
                               std::string* first) {
  Sql_Statement rows("SELECT M.DISTR_ID, M.TOTAL_BP, M.TOTAL_BV, M.GRP_BP, M.GRP_BV FROM " +
                     names("DS_MONTH_CALC_DISTR_TBL") + " M WHERE M.PERIOD_NO = :P");
  rows.bind_text("P", kPeriod);
  Db_Result result;
  if (!db.select(rows, result)) return -1;
  long differ = 0;
  long seen = 0;
  const auto same = [](long double a, long double b) {
    return std::fabs(static_cast<double>(a - b)) <= 1e-6 * std::max(1.0, std::fabs(static_cast<double>(b)));
  };
  for (result.first(); !result.eof(); result.next()) {
    ++seen;
    const auto it = expected.find(result.value(0).text);
    const T_Rollup want = it == expected.end() ? T_Rollup{} : it->second;
    const long double got[] = {number(result.value(1)), number(result.value(2)), number(result.value(3)),
                               number(result.value(4))};
    if (same(got[0], want.total_bp) && same(got[1], want.total_bv) && same(got[2], want.grp_bp) &&
        same(got[3], want.grp_bv))
      continue;
    if (++differ <= 3 && first != nullptr) {
      char text[200];
      std::snprintf(text, sizeof text, "%s: run %.2Lf/%.2Lf/%.2Lf/%.2Lf, SQL %.2Lf/%.2Lf/%.2Lf/%.2Lf; ",
                    result.value(0).text.c_str(), got[0], got[1], got[2], got[3], want.total_bp, want.total_bv,
                    want.grp_bp, want.grp_bv);
      *first += text;
    }
  }
  if (compared) *compared = seen;
  return differ;
}

// The same on the session's company's tables.
inline bool Write_Bonus_Network(Db_Connection& db, const std::string& session_id, int count, std::uint64_t seed,
                                T_Made* made, std::string* error) {
  return Write_Bonus_Network(db, Session_Table_Names(session_id), count, seed, made, error);
}
inline bool Recursive_Rollup(Db_Connection& db, const std::string& session_id, const std::string& separated_table,
                             std::unordered_map<std::string, T_Rollup>& out, std::string* error) {
  return Recursive_Rollup(db, Session_Table_Names(session_id), separated_table, out, error);
}
inline long Compare_Month_Rows(Db_Connection& db, const std::string& session_id,
                               const std::unordered_map<std::string, T_Rollup>& expected, long* compared,
                               std::string* first) {
  return Compare_Month_Rows(db, Session_Table_Names(session_id), expected, compared, first);
}

}  // namespace vdo::bonus_network
