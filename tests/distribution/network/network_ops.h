// The network operations (whole rebuild, correction, subtree move) done
// again by plain recursive SQL on the same rows, the seeded damage the
// correction mends, and the checks that hold the stored tree columns
// against the sponsor links. The benchmark of the operations and the
// network tests share them.
//
//   - `Recursive_Rebuild`: the sons of every sponsor ranked by a window
//     function (stored order, then id), the WITH RECURSIVE closure from the
//     tops (distributors whose sponsor is no distributor) with depth and
//     path materialised, and one UPDATE of every reached row from it. The
//     path's blocks are the ranks in five decimal digits: it times the
//     work, its codes are not the system's.
//   - `Recursive_Correct`: the same closure, and one UPDATE of the rows
//     whose stored level or order differ from it.
//   - `Recursive_Move`: the moved distributor's new sponsor and order, the
//     recursive closure of its subtree materialised, and one UPDATE of the
//     subtree's codes (the new prefix over the old suffix) and levels.
//   - `Damage_Network`: about 1 % of the rows damaged from a seed: brothers'
//     orders swapped, wrong levels, codes copied from another distributor,
//     one sponsor cycle that cuts off a subtree of about a thousand, one
//     orphan.
//   - `Closure_Depths`: every distributor the links reach from the tops,
//     with its depth.
//   - `Downline_Mismatches`: for seeded distributors, the `ICODE Like`
//     down-line against the down-line by the links, worked out in C++.
//
// Plain C++ on the engine layer; `table` is the physical name of the
// distributors' table, `scratch` a prefix for the work tables made and
// dropped here.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bonus_network.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"

namespace vdo::network_ops {

struct T_Dialect {
  bool sqlite = true;
  std::string concat(const std::string& a, const std::string& b) const {
    return sqlite ? "(" + a + " || " + b + ")" : "CONCAT(" + a + ", " + b + ")";
  }
  std::string pad5(const std::string& n) const {
    return sqlite ? "printf('%05d', " + n + ")" : "LPAD(" + n + ", 5, '0')";
  }
  std::string substr_from(const std::string& text, const std::string& from) const {
    return "SUBSTR(" + text + ", " + from + ")";
  }
};

inline bool exec(Db_Connection& db, const std::string& sql, std::string* error) {
  if (db.execute(Sql_Statement(sql))) return true;
  if (error) *error = db.last_error().message + " [" + sql.substr(0, 200) + "]";
  return false;
}

inline void drop(Db_Connection& db, const std::string& table) {
  db.execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
}

// The ranked sons (`scratch`_RK) and the closure (`scratch`_CL: ID, DEPTH,
// PATH, RN) materialised. False with the engine's message.
inline bool Make_Closure(Db_Connection& db, const T_Dialect& d, const std::string& table, const std::string& scratch,
                         std::string* error) {
  const std::string rk = scratch + "_RK", cl = scratch + "_CL";
  drop(db, rk);
  drop(db, cl);
  // Tops: a sponsor that is no distributor. Their sponsor is ranked as ''.
  if (!exec(db,
            "CREATE TABLE " + rk + " AS SELECT T.DISTR_ID AS ID, CASE WHEN S.DISTR_ID IS NULL THEN '' ELSE "
            "T.SPONSOR_ID END AS SPONSOR, ROW_NUMBER() OVER (PARTITION BY CASE WHEN S.DISTR_ID IS NULL THEN '' "
            "ELSE T.SPONSOR_ID END ORDER BY T.DISTR_ORDER, T.DISTR_ID) AS RN FROM " + table + " T LEFT JOIN " +
                table + " S ON S.DISTR_ID = T.SPONSOR_ID",
            error))
    return false;
  if (!exec(db, "CREATE INDEX " + rk + "_S ON " + rk + " (SPONSOR)", error)) return false;
  if (!exec(db,
            "CREATE TABLE " + cl + " (ID VARCHAR(40) NOT NULL PRIMARY KEY, DEPTH INTEGER, PATH VARCHAR(1000), "
            "RN INTEGER)",
            error))
    return false;
  const std::string anchor_path = d.sqlite ? d.pad5("K.RN") : "CAST(" + d.pad5("K.RN") + " AS CHAR(1000))";
  return exec(db,
              "INSERT INTO " + cl + " (ID, DEPTH, PATH, RN) WITH RECURSIVE R(ID, DEPTH, PATH, RN) AS (SELECT K.ID, 1, " +
                  anchor_path + ", K.RN FROM " + rk + " K WHERE K.SPONSOR = '' UNION ALL SELECT K.ID, R.DEPTH + 1, " +
                  d.concat("R.PATH", d.pad5("K.RN")) + ", K.RN FROM R JOIN " + rk +
                  " K ON K.SPONSOR = R.ID) SELECT ID, DEPTH, PATH, RN FROM R",
              error);
}

inline void Drop_Closure(Db_Connection& db, const std::string& scratch) {
  drop(db, scratch + "_RK");
  drop(db, scratch + "_CL");
}

// The update of the distributors from the closure; `only_differing` keeps
// it to rows whose level or order differ.
inline bool Update_From_Closure(Db_Connection& db, const T_Dialect& d, const std::string& table,
                                const std::string& scratch, bool only_differing, std::string* error) {
  const std::string cl = scratch + "_CL";
  const std::string differ =
      " AND (T.DISTR_LEVEL IS NULL OR T.DISTR_ORDER IS NULL OR T.DISTR_LEVEL <> C.DEPTH OR T.DISTR_ORDER <> C.RN)";
  if (d.sqlite)
    return exec(db,
                "UPDATE " + table + " AS T SET ICODE = C.PATH, DISTR_LEVEL = C.DEPTH, DISTR_ORDER = C.RN FROM " + cl +
                    " C WHERE C.ID = T.DISTR_ID" + (only_differing ? differ : ""),
                error);
  return exec(db,
              "UPDATE " + table + " T JOIN " + cl +
                  " C ON C.ID = T.DISTR_ID SET T.ICODE = C.PATH, T.DISTR_LEVEL = C.DEPTH, T.DISTR_ORDER = C.RN" +
                  (only_differing ? " WHERE 1 = 1" + differ : ""),
              error);
}

// The baselines; the closure's time alone in `closure_s` (rebuild).
inline bool begin(Db_Connection& db, std::string* error) {
  if (db.begin()) return true;
  if (error) *error = "begin: " + db.last_error().message;
  return false;
}

inline bool commit(Db_Connection& db, std::string* error) {
  if (db.commit()) return true;
  if (error) *error = "commit: " + db.last_error().message;
  return false;
}

// The scratch tables are made outside any transaction (a server commits
// the open one at each table it makes); the update is one statement.
inline bool Recursive_Rebuild(Db_Connection& db, const T_Dialect& d, const std::string& table,
                              const std::string& scratch, double* closure_s, std::string* error) {
  const auto start = std::chrono::steady_clock::now();
  bool ok = Make_Closure(db, d, table, scratch, error);
  if (closure_s) *closure_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ok = ok && Update_From_Closure(db, d, table, scratch, false, error);
  Drop_Closure(db, scratch);
  return ok;
}

inline bool Recursive_Correct(Db_Connection& db, const T_Dialect& d, const std::string& table,
                              const std::string& scratch, std::string* error) {
  const bool ok = Make_Closure(db, d, table, scratch, error) && Update_From_Closure(db, d, table, scratch, true, error);
  Drop_Closure(db, scratch);
  return ok;
}

inline bool Recursive_Move(Db_Connection& db, const T_Dialect& d, const std::string& table, const std::string& scratch,
                           const std::string& distr, const std::string& sponsor, std::string* error) {
  const std::string mv = scratch + "_MV";
  drop(db, mv);
  if (!exec(db, "CREATE TABLE " + mv + " (ID VARCHAR(40) NOT NULL PRIMARY KEY)", error)) return false;
  const auto fail = [&] {
    if (error && error->empty()) *error = db.last_error().message;
    db.rollback();
    drop(db, mv);
    return false;
  };
  if (!begin(db, error)) {
    drop(db, mv);
    return false;
  }
  Db_Result result;
  Sql_Statement place("SELECT ICODE, DISTR_LEVEL FROM " + table + " WHERE DISTR_ID = :D");
  place.bind_text("D", distr);
  if (!db.select(place, result) || result.is_empty()) return fail();
  const std::string old_code = result.value(0).text;
  const int old_level = std::atoi(result.value(1).text.c_str());
  place.bind_text("D", sponsor);
  if (!db.select(place, result) || result.is_empty()) return fail();
  const std::string sponsor_code = result.value(0).text;
  const int sponsor_level = std::atoi(result.value(1).text.c_str());
  Sql_Statement top("SELECT MAX(DISTR_ORDER) FROM " + table + " WHERE SPONSOR_ID = :S");
  top.bind_text("S", sponsor);
  if (!db.select(top, result)) return fail();
  const int order = (result.is_empty() || result.value(0).is_null ? 0 : std::atoi(result.value(0).text.c_str())) + 1;
  char block[16];
  std::snprintf(block, sizeof block, "%05d", order);
  const std::string new_code = sponsor_code + block;
  Sql_Statement link("UPDATE " + table + " SET SPONSOR_ID = :S, DISTR_ORDER = :O WHERE DISTR_ID = :D");
  link.bind_text("S", sponsor);
  link.bind_text("O", std::to_string(order));
  link.bind_text("D", distr);
  if (!db.execute(link)) return fail();
  Sql_Statement subtree("INSERT INTO " + mv + " (ID) WITH RECURSIVE S(ID) AS (SELECT DISTR_ID FROM " + table +
                        " WHERE DISTR_ID = :D UNION ALL SELECT T.DISTR_ID FROM " + table +
                        " T JOIN S ON T.SPONSOR_ID = S.ID) SELECT ID FROM S");
  subtree.bind_text("D", distr);
  if (!db.execute(subtree)) return fail();
  Sql_Statement update("UPDATE " + table + " SET ICODE = " +
                       d.concat(":P", d.substr_from("ICODE", std::to_string(old_code.size() + 1))) +
                       ", DISTR_LEVEL = DISTR_LEVEL + :L WHERE DISTR_ID IN (SELECT ID FROM " + mv + ")");
  update.bind_text("P", new_code);
  update.bind_text("L", std::to_string(sponsor_level + 1 - old_level));
  if (!db.execute(update)) return fail();
  const bool ok = commit(db, error);
  drop(db, mv);
  return ok;
}

// Every distributor the links reach from the tops, with its depth (a top
// 1). False with the engine's message.
inline bool Closure_Depths(Db_Connection& db, const std::string& table, std::unordered_map<std::string, int>& depths,
                           std::string* error) {
  Db_Result result;
  const std::string sql =
      "WITH RECURSIVE R(ID, DEPTH) AS (SELECT T.DISTR_ID, 1 FROM " + table + " T LEFT JOIN " + table +
      " S ON S.DISTR_ID = T.SPONSOR_ID WHERE S.DISTR_ID IS NULL UNION ALL SELECT T.DISTR_ID, R.DEPTH + 1 FROM R JOIN " +
      table + " T ON T.SPONSOR_ID = R.ID) SELECT ID, DEPTH FROM R";
  if (!db.select(Sql_Statement(sql), result)) {
    if (error) *error = db.last_error().message;
    return false;
  }
  depths.clear();
  for (result.first(); !result.eof(); result.next())
    depths[result.value(0).text] = std::atoi(result.value(1).text.c_str());
  return true;
}

// One stored row of the tree columns.
struct T_Row {
  std::string id, sponsor, code;
  int level = 0, order = 0;
};

inline bool Read_Rows(Db_Connection& db, const std::string& table, std::vector<T_Row>& rows, std::string* error) {
  Db_Result result;
  if (!db.select(Sql_Statement("SELECT DISTR_ID, SPONSOR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER FROM " + table +
                               " ORDER BY DISTR_ID"),
                 result)) {
    if (error) *error = db.last_error().message;
    return false;
  }
  rows.clear();
  for (result.first(); !result.eof(); result.next())
    rows.push_back(T_Row{result.value(0).text, result.value(1).text, result.value(2).text,
                         std::atoi(result.value(3).text.c_str()), std::atoi(result.value(4).text.c_str())});
  return true;
}

// Stored levels against the closure's depths: the rows that differ (the
// first few named in `first`) among those the closure reaches; the rows it
// does not reach in `unreached`.
inline long Level_Mismatches(const std::vector<T_Row>& rows, const std::unordered_map<std::string, int>& depths,
                             long* unreached, std::string* first) {
  long differ = 0, missing = 0;
  for (const T_Row& row : rows) {
    const auto it = depths.find(row.id);
    if (it == depths.end()) {
      ++missing;
      continue;
    }
    if (row.level == it->second) continue;
    if (++differ <= 3 && first)
      *first += row.id + ": level " + std::to_string(row.level) + ", depth " + std::to_string(it->second) + "; ";
  }
  if (unreached) *unreached = missing;
  return differ;
}

// For `sample` distributors picked from `seed` among those the links reach
// from the tops (`depths`), the ids whose code begins with the
// distributor's code against its down-line by the links (itself included):
// the distributors whose two differ (the first few named).
inline long Downline_Mismatches(const std::vector<T_Row>& rows, const std::unordered_map<std::string, int>& depths,
                                int sample, std::uint64_t seed, std::string* first) {
  std::unordered_map<std::string, std::vector<int>> sons;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) sons[rows[static_cast<std::size_t>(i)].sponsor].push_back(i);
  std::vector<std::pair<std::string, int>> by_code;
  by_code.reserve(rows.size());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) by_code.emplace_back(rows[static_cast<std::size_t>(i)].code, i);
  std::sort(by_code.begin(), by_code.end());
  bonus_network::Seeded random(seed);
  long differ = 0;
  for (int k = 0, tries = 0; k < sample && !rows.empty() && tries < 100 * sample; ++tries) {
    const int at = random.below(static_cast<int>(rows.size()));
    if (depths.find(rows[static_cast<std::size_t>(at)].id) == depths.end()) continue;
    ++k;
    std::unordered_set<int> links = {at};
    for (std::vector<int> wave = {at}; !wave.empty();) {
      std::vector<int> next;
      for (const int d : wave)
        if (const auto it = sons.find(rows[static_cast<std::size_t>(d)].id); it != sons.end())
          for (const int son : it->second)
            if (links.insert(son).second) next.push_back(son);
      wave.swap(next);
    }
    const std::string& code = rows[static_cast<std::size_t>(at)].code;
    std::unordered_set<int> like;
    for (auto it = std::lower_bound(by_code.begin(), by_code.end(), std::make_pair(code, -1));
         it != by_code.end() && it->first.compare(0, code.size(), code) == 0; ++it)
      like.insert(it->second);
    if (like == links) continue;
    if (++differ <= 3 && first)
      *first += rows[static_cast<std::size_t>(at)].id + ": " + std::to_string(like.size()) + " by code, " +
                std::to_string(links.size()) + " by links; ";
  }
  return differ;
}

// What `Damage_Network` did.
struct T_Damage {
  long swapped = 0, levels = 0, copied_codes = 0;
  std::string cycle_head;  // its sponsor now lies in its own down-line
  long cut_off = 0;        // the cycle's subtree
  std::string orphan;
};

// Damages about 1 % of a sound network's rows (see the header comment), in
// one transaction, values bound. False with the engine's message.
inline bool Damage_Network(Db_Connection& db, const std::string& table, std::uint64_t seed, T_Damage* done,
                           std::string* error) {
  std::vector<T_Row> rows;
  if (!Read_Rows(db, table, rows, error)) return false;
  const int n = static_cast<int>(rows.size());
  if (n < 100) return false;
  std::unordered_map<std::string, int> at;
  std::unordered_map<std::string, std::vector<int>> sons;
  for (int i = 0; i < n; ++i) {
    at[rows[static_cast<std::size_t>(i)].id] = i;
    sons[rows[static_cast<std::size_t>(i)].sponsor].push_back(i);
  }
  // Subtree sizes, sons before sponsors: deepest level first.
  std::vector<int> by_level(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) by_level[static_cast<std::size_t>(i)] = i;
  std::sort(by_level.begin(), by_level.end(),
            [&](int a, int b) { return rows[static_cast<std::size_t>(a)].level > rows[static_cast<std::size_t>(b)].level; });
  std::vector<long> size(static_cast<std::size_t>(n), 1);
  std::vector<int> deepest(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) deepest[static_cast<std::size_t>(i)] = i;
  for (const int i : by_level)
    if (const auto s = at.find(rows[static_cast<std::size_t>(i)].sponsor); s != at.end()) {
      size[static_cast<std::size_t>(s->second)] += size[static_cast<std::size_t>(i)];
      if (rows[static_cast<std::size_t>(deepest[static_cast<std::size_t>(i)])].level >
          rows[static_cast<std::size_t>(deepest[static_cast<std::size_t>(s->second)])].level)
        deepest[static_cast<std::size_t>(s->second)] = deepest[static_cast<std::size_t>(i)];
    }

  if (!begin(db, error)) return false;
  const auto fail = [&] {
    if (error) *error = db.last_error().message;
    db.rollback();
    return false;
  };
  Sql_Statement set_order("UPDATE " + table + " SET DISTR_ORDER = :O WHERE DISTR_ID = :D");
  Sql_Statement set_level("UPDATE " + table + " SET DISTR_LEVEL = :L WHERE DISTR_ID = :D");
  Sql_Statement set_code("UPDATE " + table + " SET ICODE = :C WHERE DISTR_ID = :D");
  Sql_Statement set_sponsor("UPDATE " + table + " SET SPONSOR_ID = :S WHERE DISTR_ID = :D");
  const auto run = [&](Sql_Statement& statement, const char* name, const std::string& value, const std::string& id) {
    statement.bind_text(name, value);
    statement.bind_text("D", id);
    return db.execute(statement);
  };
  T_Damage made;
  bonus_network::Seeded random(seed);
  const int quarter = std::max(1, n / 400);  // a quarter of 1 % for each kind
  const auto pick = [&] { return 1 + random.below(n - 1); };  // never the first (a root)
  for (int tries = 0; made.swapped < 2 * quarter && tries < 100 * quarter; ++tries) {
    // Two brothers' orders swapped.
    const T_Row& row = rows[static_cast<std::size_t>(pick())];
    const std::vector<int>& brothers = sons[row.sponsor];
    if (brothers.size() < 2) continue;
    const T_Row& a = rows[static_cast<std::size_t>(brothers[static_cast<std::size_t>(random.below(static_cast<int>(brothers.size())))])];
    const T_Row& b = rows[static_cast<std::size_t>(brothers[static_cast<std::size_t>(random.below(static_cast<int>(brothers.size())))])];
    if (a.id == b.id) continue;
    if (!run(set_order, "O", std::to_string(b.order), a.id) || !run(set_order, "O", std::to_string(a.order), b.id))
      return fail();
    made.swapped += 2;
  }
  for (int k = 0; k < quarter; ++k) {
    const T_Row& row = rows[static_cast<std::size_t>(pick())];
    if (!run(set_level, "L", std::to_string(row.level + 1 + random.below(3)), row.id)) return fail();
    ++made.levels;
  }
  for (int tries = 0; made.copied_codes < quarter && tries < 100 * quarter; ++tries) {
    const T_Row& row = rows[static_cast<std::size_t>(pick())];
    const T_Row& other = rows[static_cast<std::size_t>(pick())];
    if (row.id == other.id) continue;
    if (!run(set_code, "C", other.code, row.id)) return fail();
    ++made.copied_codes;
  }
  // The cycle: the distributor whose subtree is nearest a thousand (at most
  // a twentieth of the network), its sponsor made the deepest one below it.
  const long want = std::min<long>(1000, n / 20);
  int head = -1;
  for (int i = 1; i < n; ++i)
    if (size[static_cast<std::size_t>(i)] > 1 &&
        (head < 0 || std::labs(size[static_cast<std::size_t>(i)] - want) < std::labs(size[static_cast<std::size_t>(head)] - want)))
      head = i;
  if (head >= 0) {
    made.cycle_head = rows[static_cast<std::size_t>(head)].id;
    made.cut_off = size[static_cast<std::size_t>(head)];
    if (!run(set_sponsor, "S", rows[static_cast<std::size_t>(deepest[static_cast<std::size_t>(head)])].id, made.cycle_head))
      return fail();
  }
  // The orphan: a sponsor no distributor is.
  for (int tries = 0; tries < 100 && made.orphan.empty(); ++tries) {
    const T_Row& row = rows[static_cast<std::size_t>(pick())];
    const std::string& head_code = head >= 0 ? rows[static_cast<std::size_t>(head)].code : row.code + "-";
    if (size[static_cast<std::size_t>(at[row.id])] != 1 || row.code.compare(0, head_code.size(), head_code) == 0)
      continue;
    if (!run(set_sponsor, "S", "NO-SUCH-SPONSOR", row.id)) return fail();
    made.orphan = row.id;
  }
  if (!db.commit()) return fail();
  if (done) *done = made;
  return true;
}

}  // namespace vdo::network_ops
