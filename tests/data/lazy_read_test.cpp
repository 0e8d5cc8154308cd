// Queries read on demand, on a real SQLite file and on the MariaDB test
// server: cursor walks that must answer as the whole read does, the rows of
// the moment of the open kept across a write and a rollback on the same
// connection, a failed read reported as a status (never as the end), and a
// second connection that writes without waiting for an open cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/status.h"
#include "data/db/faults.h"
#include "data/query.h"
#include "data/transactions.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Builder_Test;
using testing_builders::Engine;

// Four digits: "0007".
std::string key_of(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

class Lazy_Read_Test : public Builder_Test {
 protected:
  // ROWS: K "0000".."<rows - 1>", NAME "name <K>", QTY = K.
  void make_rows(int rows) {
    table_ = make_table("ROWS", {Text_Col("K", 10), Text_Col("NAME", 30), Num_Col("QTY")}, {"K"});
    ASSERT_TRUE(setup_->begin());
    for (int i = 0; i < rows; ++i) insert(*setup_, key_of(i));
    ASSERT_TRUE(setup_->commit());
  }

  void insert(Db_Connection& db, const std::string& key) {
    Sql_Statement insert("INSERT INTO " + physical(table_) + " (S_SERIAL, K, NAME, QTY) VALUES (:S, :K, :N, :Q)");
    insert.bind_text("S", key);
    insert.bind_text("K", key);
    insert.bind_text("N", "name " + key);
    insert.bind_text("Q", std::to_string(std::stoi(key)));
    EXPECT_TRUE(db.execute(insert)) << db.last_error().message;
  }

  // The rows of ROWS by K, read on demand (with a first page of `page`
  // rows when not 0) or whole.
  int open(O_Query& query, bool on_demand, int below = 100000, int page = 0) {
    query.set_read_on_demand(on_demand);
    query.set_first_page_rows(page);
    query.SQL() = {"Select A.K, A.NAME From &" + table_->Name() + " A", "Where A.QTY < :BELOW", "Order By A.K"};
    query.Params().Set_Text("BELOW", std::to_string(below));
    return query.Open_Query(kSession);
  }

  // An insert through the query layer, on the session's connection.
  int insert_through_query(const std::string& key) {
    O_Query query;
    query.SQL() = {"Insert Into &" + table_->Name() + " (S_SERIAL, K, NAME, QTY) Values (:S, :K, :N, 1)"};
    query.Params().Set_Text("S", key);
    query.Params().Set_Text("K", key);
    query.Params().Set_Text("N", "name " + key);
    return query.Exec_Query(kSession);
  }

  // Walks from the current row to the end: the keys met, the current first.
  std::vector<std::string> keys_to_end(O_Query& query) {
    std::vector<std::string> keys;
    while (!query.Eof()) {
      keys.push_back(query.AsText("K"));
      if (query.Next() != 0) break;
    }
    return keys;
  }

  O_Table_Info* table_ = nullptr;
};

// One step of a walk and what the cursor shows after it.
struct Walk_Step {
  Walk_Step(const char* op_, int count_ = 0, const char* key_ = "") : op(op_), count(count_), key(key_) {}
  const char* op;   // first, last, next, prior, mark, goto, locate, partial, count
  int count;        // next, prior: rows to move
  const char* key;  // locate: K; partial: the start of NAME
};

struct Walk {
  const char* name;
  std::vector<Walk_Step> steps;
};

// The cursor after each step: current K, Eof, Bof, the step's own answer.
std::vector<std::string> walk(O_Query& query, const Walk& w) {
  std::vector<std::string> seen;
  std::unique_ptr<O_Rec_Location> mark = std::make_unique<O_Rec_Location>();
  for (const Walk_Step& s : w.steps) {
    const std::string op = s.op;
    std::string answer;
    if (op == "first") answer = std::to_string(query.First());
    else if (op == "last") answer = std::to_string(query.Last());
    else if (op == "next") answer = std::to_string(query.Next(s.count));
    else if (op == "prior") answer = std::to_string(query.Prior(s.count));
    else if (op == "mark") mark = query.GetBookmark();
    else if (op == "goto") answer = query.Bookmarkvalid(*mark) && query.GoToBookMark(*mark) ? "went" : "invalid";
    else if (op == "locate") answer = query.Locate("K", s.key, kLogicFalse) ? "found" : "none";
    else if (op == "partial") answer = query.Locate("NAME", s.key, kLogicTrue) ? "found" : "none";
    else if (op == "count") answer = std::to_string(query.RecordCount());
    else ADD_FAILURE() << "unknown step " << op;
    seen.push_back(op + " " + answer + ": K=" + query.AsText("K") + (query.Eof() ? " eof" : "") +
                   (query.Bof() ? " bof" : "") + " status " + std::to_string(query.Read_Status()));
  }
  return seen;
}

// Walks over 0, 1 and 1,000 rows: read on demand, the cursor shows what the
// whole read shows at every step.
TEST_P(Lazy_Read_Test, WalksAnswerAsTheWholeRead) {
  make_rows(1000);
  const std::vector<Walk> walks = {
      {"forward past the end", {{"next", 1}, {"next", 3}, {"next", 2000}, {"next", 1}, {"prior", 1}, {"prior", 5}}},
      {"the end first", {{"last", 0}, {"prior", 1}, {"next", 1}, {"next", 1}, {"first", 0}, {"prior", 1}}},
      {"bookmarks", {{"next", 10}, {"mark", 0}, {"next", 500}, {"goto", 0}, {"prior", 3}, {"goto", 0}}},
      {"bookmark, then past it",
       {{"mark", 0}, {"next", 998}, {"goto", 0}, {"next", 2000}, {"goto", 0}, {"prior", 2}}},
      {"locate",
       {{"locate", 0, "0500"}, {"next", 1}, {"locate", 0, "zzz"}, {"partial", 0, "name 07"}, {"prior", 1},
        {"locate", 0, "0999"}, {"next", 1}, {"partial", 0, "name 1"}, {"partial", 0, "nobody"}}},
      {"count in the middle", {{"next", 3}, {"count", 0}, {"next", 1}, {"prior", 1}, {"last", 0}}},
  };
  for (const int rows : {0, 1, 1000}) {
    for (const Walk& w : walks) {
      for (const int page : {0, 1, 7}) {
        SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(rows) + " rows, first page " + std::to_string(page));
        O_Query whole, lazy;
        ASSERT_EQ(open(whole, false, rows), 0);
        ASSERT_EQ(open(lazy, true, rows, page), 0);
        EXPECT_EQ(lazy.IsEmpty(), rows == 0);
        EXPECT_EQ(walk(lazy, w), walk(whole, w));
      }
    }
  }
}

// A first page over an order with ties, and over rows equal in every value
// read: the page and then the rest give each row once, still in order.
TEST_P(Lazy_Read_Test, AFirstPageAndTheRestGiveEveryRowOnce) {
  make_rows(40);
  ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical(table_) + " SET QTY = 1 WHERE QTY < 30")));
  struct Case {
    const char* what;
    const char* select;
  } const cases[] = {
      {"ties in the order", "Select A.K, A.QTY From &ROWS A Order By A.QTY"},
      {"rows equal in every value", "Select A.QTY As K, A.QTY From &ROWS A Order By A.QTY"},
      {"no order at all", "Select A.K, A.QTY From &ROWS A"},
  };
  for (const Case& c : cases) {
    for (const int page : {1, 5, 29, 30, 31, 40, 41}) {
      SCOPED_TRACE(std::string(c.what) + ", first page " + std::to_string(page));
      std::string select = c.select;
      select.replace(select.find("&ROWS"), 5, "&" + table_->Name());
      O_Query lazy;
      lazy.set_read_on_demand(true);
      lazy.set_first_page_rows(page);
      lazy.SQL() = {select};
      ASSERT_EQ(lazy.Open_Query(kSession), 0);
      std::vector<std::string> keys;
      std::vector<int> qty;
      while (!lazy.Eof()) {
        keys.push_back(lazy.AsText("K"));
        qty.push_back(lazy.AsInt("QTY"));
        if (lazy.Next() != 0) break;
      }
      EXPECT_EQ(lazy.Read_Status(), 0);
      O_Query whole;
      whole.SQL() = {select};
      ASSERT_EQ(whole.Open_Query(kSession), 0);
      std::vector<std::string> all = keys_to_end(whole);
      std::vector<std::string> got = keys;
      std::sort(all.begin(), all.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, all);
      if (std::string(c.select).find("Order By") != std::string::npos) {
        EXPECT_TRUE(std::is_sorted(qty.begin(), qty.end()));
      }
    }
  }
}

// A write on the query's own connection makes the open cursor read its rest
// first: it goes on with the rows of its open, and the connection runs
// other statements meanwhile.
TEST_P(Lazy_Read_Test, WriteOnTheConnectionKeepsTheRowsOfTheOpen) {
  make_rows(100);
  // A first page (read within it or past it) keeps them the same way: the
  // rest is opened before the write.
  int rows = 100;
  for (const int page : {0, 5, 20}) {
    SCOPED_TRACE("first page " + std::to_string(page));
    const std::string added = key_of(rows);
    O_Query lazy;
    ASSERT_EQ(open(lazy, true, 100000, page), 0);
    ASSERT_EQ(lazy.Next(10), 0);
    ASSERT_EQ(insert_through_query(added), 0);
    O_Query whole;
    ASSERT_EQ(open(whole, false), 0);
    EXPECT_EQ(whole.RecordCount(), rows + 1);

    const std::vector<std::string> rest = keys_to_end(lazy);
    ASSERT_EQ(rest.size(), static_cast<std::size_t>(rows - 10));
    EXPECT_EQ(rest.front(), "0010");
    EXPECT_EQ(rest.back(), key_of(rows - 1));
    ++rows;
    EXPECT_EQ(lazy.Read_Status(), 0);
  }
}

// A rollback of the session transaction, with a cursor opened inside it,
// leaves that cursor readable to its end with the rows it opened on.
TEST_P(Lazy_Read_Test, RollbackLeavesTheOpenCursorReadable) {
  make_rows(100);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  for (int i = 100; i < 105; ++i) ASSERT_EQ(insert_through_query(key_of(i)), 0);
  O_Query lazy;
  ASSERT_EQ(open(lazy, true), 0);
  ASSERT_EQ(lazy.Next(3), 0);
  Set_Session_Error_No(kSession, kErr_Sql_Exec);
  EXPECT_EQ(End_Session_Trans(kSession), kErr_Sql_Exec);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table_)), 100);

  const std::vector<std::string> rest = keys_to_end(lazy);
  ASSERT_EQ(rest.size(), 102u);
  EXPECT_EQ(rest.back(), "0104");
  EXPECT_EQ(lazy.Last(), 0);
  EXPECT_EQ(lazy.Read_Status(), 0);
}

// The connection fails (or is dropped) at the 500th row read on demand: the
// Next that needed it answers a failure and leaves the cursor on the row
// before, not at the end; every later read past it fails alike, while the
// rows read stay readable.
TEST_P(Lazy_Read_Test, FailedReadIsAStatusNotTheEnd) {
  make_rows(1000);
  for (const Db_Fault_Effect effect : {Db_Fault_Effect::drop, Db_Fault_Effect::fail}) {
    SCOPED_TRACE(effect == Db_Fault_Effect::drop ? "dropped" : "failed");
    if (!db_->Connected()) {
      ASSERT_EQ(db_->Open_DB(), 0);
    }
    O_Query lazy;
    ASSERT_EQ(open(lazy, true), 0);
    const Db_Fault_Plan plan(Db_Fault_Point::read, 500, effect, db_->connection());
    int rc = 0;
    int moved = 0;
    while (!lazy.Eof() && (rc = lazy.Next()) == 0) ++moved;
    EXPECT_TRUE(plan.hit());
    EXPECT_EQ(rc, kErr_Sql_Exec);
    EXPECT_EQ(moved, 499);
    EXPECT_FALSE(lazy.Eof());
    EXPECT_EQ(lazy.AsText("K"), "0499");
    EXPECT_EQ(lazy.Read_Status(), kErr_Sql_Exec);
    EXPECT_EQ(lazy.Next(), kErr_Sql_Exec);
    EXPECT_EQ(lazy.Last(), kErr_Sql_Exec);
    EXPECT_FALSE(lazy.Locate("K", "0700", kLogicFalse));
    EXPECT_EQ(lazy.AsText("K"), "0499");
    EXPECT_EQ(lazy.Prior(), 0);
    EXPECT_EQ(lazy.AsText("K"), "0498");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Lazy_Read_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_builders::engine_name);

// On a SQLite file in write-ahead-log mode an open cursor holds a read
// snapshot only: another connection writes and commits without waiting for
// it, and the cursor reads on with the rows of its open.
class Lazy_Read_Sqlite_Test : public Lazy_Read_Test {};

TEST_P(Lazy_Read_Sqlite_Test, OtherConnectionWritesWithoutWaiting) {
  make_rows(100);
  O_Query lazy;
  ASSERT_EQ(open(lazy, true), 0);
  ASSERT_EQ(lazy.Next(10), 0);

  const std::unique_ptr<Db_Connection> other = make_db_connection(params_);
  ASSERT_TRUE(other->open());
  const Db_Lock_Wait_Watch watch(nullptr);
  ASSERT_TRUE(other->begin()) << other->last_error().message;
  insert(*other, "0100");
  EXPECT_TRUE(other->commit()) << other->last_error().message;
  EXPECT_EQ(watch.waits(), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(table_)), 101);

  EXPECT_EQ(keys_to_end(lazy).size(), 90u);
  EXPECT_EQ(lazy.Read_Status(), 0);
}

INSTANTIATE_TEST_SUITE_P(SQLite, Lazy_Read_Sqlite_Test, testing::Values(Engine::sqlite), testing_builders::engine_name);

}  // namespace
}  // namespace vdo
