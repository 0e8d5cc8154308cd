// The distribution schema on each engine: made on a fresh database and then
// left alone, an older database gaining the secondary indexes with its rows
// kept, stations making it at once, the keys the data may never hold twice,
// the tables two definitions share, and the downline selection on the
// ICODE index.
#include "distribution/core/ds_schema.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "core/field_list.h"
#include "data/statements.h"
#include "distr_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;

class DS_Schema_Test : public Distr_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, DS_Schema_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

std::size_t count_starting(const std::vector<std::string>& ran, const std::string& head) {
  return std::count_if(ran.begin(), ran.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; });
}

TEST_P(DS_Schema_Test, MadeOnAFreshDatabaseThenNothing) {
  use_company("501");
  const std::vector<Physical_Table_Schema> tables = distr_tables();
  std::size_t secondary = 0, unique = 0, unique_keys = 0;
  for (const Physical_Table_Schema& t : tables) {
    secondary += t.indexes.size();
    if (t.unique_key) ++unique_keys;
    unique += std::count_if(t.indexes.begin(), t.indexes.end(), [](const Schema_Index& i) { return i.unique; });
  }
  EXPECT_EQ(secondary, 61u);
  EXPECT_EQ(unique, 18u) << "distributor id, period points, month rows, stock voucher numbers, account and "
                            "analytical-number codes, shipment numbers, the seven shipment masters' codes, "
                            "the item classifications, the shipment documents, the collections' cash counts "
                            "and the payment orders";

  std::vector<std::string> ran;
  ASSERT_EQ(make_schema(&ran), 0) << setup_->last_error().message;
  EXPECT_EQ(count_starting(ran, "CREATE TABLE"), tables.size());
  EXPECT_EQ(unique_keys, 3u) << "the day and period sales summaries and the bonus run's period claims";
  // A new MariaDB table carries its indexes in its CREATE; SQLite makes them apart.
  if (GetParam() == Engine::sqlite) {
    EXPECT_EQ(count_starting(ran, "CREATE UNIQUE INDEX"), unique + unique_keys);
  } else {
    EXPECT_EQ(ran.size(), tables.size()) << "nothing but the CREATEs";
    std::size_t carried = 0;
    for (const std::string& sql : ran)
      for (std::size_t at = sql.find("UNIQUE KEY"); at != std::string::npos; at = sql.find("UNIQUE KEY", at + 1))
        ++carried;
    EXPECT_EQ(carried, unique + unique_keys);
  }
  for (const Physical_Table_Schema& t : tables) {
    const std::vector<std::string> names = index_names(t.name);
    for (const Schema_Index& index : t.indexes)
      EXPECT_TRUE(has_index(names, Schema_Index_Name(t.name, index))) << t.name;
  }

  std::vector<std::string> again;
  ASSERT_EQ(make_schema(&again), 0);
  EXPECT_TRUE(again.empty()) << again.front();
}

// A database made before the secondary indexes existed: the tables gain
// their columns and indexes and keep their rows. Rows that repeat a unique
// index's values keep the table without that index (the call says so) and
// the other indexes are still made.
TEST_P(DS_Schema_Test, AnOlderDatabaseGainsTheIndexesAndKeepsItsRows) {
  use_company("502");
  const std::string distr = physical("DS_DISTR_TBL");
  const std::string month = physical("DS_MONTH_CALC_DISTR_TBL");
  run_setup("CREATE TABLE " + distr + " (S_SERIAL VARCHAR(50), DISTR_ID VARCHAR(20), SPONSOR_ID VARCHAR(20), ICODE VARCHAR(255))");
  run_setup("INSERT INTO " + distr + " VALUES ('1', '00000001', '', '01001'), ('2', '00000002', '00000001', '01001')");
  run_setup("CREATE TABLE " + month + " (S_SERIAL VARCHAR(50), DISTR_ID VARCHAR(20), PERIOD_NO VARCHAR(10))");
  run_setup("INSERT INTO " + month + " VALUES ('1', '00000001', '007'), ('2', '00000001', '007')");

  std::vector<std::string> ran;
  EXPECT_EQ(make_schema(&ran), kErr_Db_Write) << "the month rows repeat their key";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + distr), 2);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + month), 2);
  EXPECT_EQ(value_of("SELECT ICODE FROM " + distr + " WHERE DISTR_ID = '00000002'"), "01001");

  const std::vector<std::string> distr_indexes = index_names(distr);
  for (const char* column : {"SPONSOR_ID", "ICODE", "DISTR_LEVEL"})
    EXPECT_TRUE(has_index(distr_indexes, Schema_Index_Name(distr, {{column}, false}))) << column;
  EXPECT_TRUE(has_index(distr_indexes, Schema_Index_Name(distr, {{"DISTR_ID"}, true})));
  EXPECT_FALSE(has_index(index_names(month), Schema_Index_Name(month, {{"DISTR_ID", "PERIOD_NO"}, true})));
  EXPECT_EQ(value_of("SELECT YEAR_STATUS FROM " + distr + " WHERE DISTR_ID = '00000001'"), "<null>")
      << "the columns the table lacked are there";

  // With the repeated row gone, the next start makes the last index.
  run_setup("DELETE FROM " + month + " WHERE S_SERIAL = '2'");
  ran.clear();
  ASSERT_EQ(make_schema(&ran), 0);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].rfind("CREATE UNIQUE INDEX", 0), 0u) << ran[0];
}

TEST_P(DS_Schema_Test, StationsMakingTheSchemaAtOnceAllSucceed) {
  use_company("503");
  constexpr int kStations = 4;
  std::vector<std::unique_ptr<Db_Connection>> stations;
  for (int i = 0; i < kStations; ++i) {
    stations.push_back(make_db_connection(params_));
    ASSERT_TRUE(stations.back()->open()) << stations.back()->last_error().message;
  }
  std::vector<int> status(kStations, -1);
  std::vector<std::string> errors(kStations);
  std::barrier start(kStations);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStations; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      status[i] = make_schema_on(*stations[i], nullptr);
      errors[i] = stations[i]->last_error().message;
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kStations; ++i) EXPECT_EQ(status[i], 0) << "station " << i << ": " << errors[i];

  std::vector<std::string> again;
  ASSERT_EQ(make_schema(&again), 0);
  EXPECT_TRUE(again.empty()) << "every table, column and index is there: " << again.front();
}

TEST_P(DS_Schema_Test, KeysTheDataMayNeverHoldTwice) {
  use_company("504");
  ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;

  // One month row and one period-points row per distributor and period; one
  // row per distributor id; an ICODE that older data holds twice is kept;
  // one cash count per collection receipt.
  struct Case {
    const char* table;
    const char* columns;
    const char* first;
    const char* other;   // another key: stored
    const char* repeat;  // the first key again: refused, unless null
  };
  const Case cases[] = {
      {"DS_MONTH_CALC_DISTR_TBL", "S_SERIAL, DISTR_ID, PERIOD_NO", "'1', '00000001', '007'",
       "'2', '00000001', '008'", "'3', '00000001', '007'"},
      {"DS_DISTR_PERIOD_TBL", "S_SERIAL, DISTR_ID, PERIOD_NO, BP", "'1', '00000001', '007', 10",
       "'2', '00000002', '007', 10", "'3', '00000001', '007', 20"},
      {"DS_DISTR_TBL", "S_SERIAL, DISTR_ID, ICODE", "'1', '00000001', '01001'", "'2', '00000002', '01001'",
       "'3', '00000001', '01002'"},
      // One cash count per collection receipt.
      {"DS_PAYMENT_MONEY_TBL", "S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS", "'1', 'DS_SHIPMENT_PAYMENT', '0000000001'",
       "'2', 'DS_SHIPMENT_PAYMENT', '0000000002'", "'3', 'DS_SHIPMENT_PAYMENT', '0000000001'"},
  };
  for (const Case& c : cases) {
    const std::string insert = "INSERT INTO " + physical(c.table) + " (" + c.columns + ") VALUES (";
    ASSERT_TRUE(setup_->execute(Sql_Statement(insert + c.first + ")"))) << c.table << setup_->last_error().message;
    EXPECT_TRUE(setup_->execute(Sql_Statement(insert + c.other + ")"))) << c.table << setup_->last_error().message;
    EXPECT_FALSE(setup_->execute(Sql_Statement(insert + c.repeat + ")"))) << c.table;
    EXPECT_TRUE(Is_Duplicate_Key_Refusal(*setup_)) << c.table << ": " << setup_->last_error().message;
  }

  // A merchandise-group row and a qualification-unit row live side by side
  // in their shared table, each written and read through its own name.
  O_Flds unit, group, read;
  unit.Add_Text_Fld("QUAL_UNIT_ID", "U1");
  unit.Add_Text_Fld("ANAME", "unit");
  group.Add_Text_Fld("MERSH_GRP_ID", "G1");
  group.Add_Text_Fld("ANAME", "group");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_QUAL_UNIT_TBL", unit), 0);
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MERSH_GRP_TBL", group), 0);
  ASSERT_EQ(Get_Sql_First_Rec(kSession, {"Select A.QUAL_UNIT_ID, A.ANAME From &DS_MERSH_GRP_TBL A",
                                         "Where A.QUAL_UNIT_ID = 'U1'"},
                              nullptr, &read),
            0);
  EXPECT_EQ(read.AsText("ANAME"), "unit");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_QUAL_UNIT_TBL")), 2);
}

// The downline selection "ICODE Like code%" reads the ICODE index.
TEST_P(DS_Schema_Test, TheDownlineSelectionUsesTheICodeIndex) {
  use_company("505");
  ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  const std::string table = physical("DS_DISTR_TBL");
  // A network of 400 distributors: twenty roots with twenty sons each.
  for (int root = 1; root <= 20; ++root) {
    std::string values;
    for (int son = 0; son <= 20; ++son) {
      char row[96];
      std::snprintf(row, sizeof row, "%s('%d-%d', '%08d', '01%03d%s', %d)", values.empty() ? "" : ", ", root, son,
                    root * 100 + son, root, son == 0 ? "" : ("01" + std::to_string(100 + son)).c_str(),
                    son == 0 ? 1 : 2);
      values += row;
    }
    run_setup("INSERT INTO " + table + " (S_SERIAL, DISTR_ID, ICODE, DISTR_LEVEL) VALUES " + values);
  }
  const std::string index = Schema_Index_Name(table, {{"ICODE"}, false});
  const std::string downline = "SELECT DISTR_ID FROM " + table + " WHERE ICODE LIKE '01007%'";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + table + " WHERE ICODE LIKE '01007%'"), 21);

  std::string plan;
  if (mariadb()) {
    run_setup("ANALYZE TABLE " + table);
    Db_Result r = select("EXPLAIN " + downline);
    plan = r.value("key").text;
    EXPECT_EQ(Upper_Text(plan), Upper_Text(index)) << "type " << r.value("type").text;
  } else {
    Db_Result r = select("EXPLAIN QUERY PLAN " + downline);
    for (r.first(); !r.eof(); r.next()) plan += r.value("detail").text + "; ";
    EXPECT_NE(plan.find("INDEX " + index), std::string::npos) << plan;
  }
}

}  // namespace
}  // namespace vdo
