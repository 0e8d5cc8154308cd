// The driver descriptions: what each product asks of SQL and connections,
// and how a driver name typed by a user finds its description.
#include "core/dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

TEST(Dialect, CapabilitiesPerDriver) {
  // Columns: driver | engine | names in backquotes | row limit | "||" as "+" |
  // LIKE wild card | DDL commits | one column per ALTER | "..." read as literal |
  // empty text bound as a blank | file database | SQL server
  struct Row {
    std::string driver;
    Db_Backend backend;
    bool backquote_names;
    Row_Limit_Form row_limit;
    bool plus_concat;
    char like_wildcard;
    bool ddl_commits;
    bool add_column_per_statement;
    bool double_quoted_literals;
    bool empty_text_as_blank;
    bool file_database;
    bool is_sql;
  };
  using B = Db_Backend;
  using L = Row_Limit_Form;
  const std::vector<Row> rows = {
      {"SQLITE", B::sqlite, true, L::top, false, '%', false, true, false, false, true, true},
      {"MYSQL", B::mariadb, true, L::top, false, '%', true, true, true, false, false, true},
      {"MSSQL", B::none, false, L::top, true, '%', false, false, false, false, false, true},
      {"ORACLE", B::none, false, L::rownum, false, '%', true, true, false, true, false, true},
      {"MSACCESS", B::none, false, L::none, false, '*', false, true, false, false, false, true},
      {"INTRBASE", B::none, false, L::none, false, '%', false, false, false, false, false, true},
      {"DBASE", B::none, false, L::none, false, '%', false, false, false, false, false, false},
      {"BTRIEVE", B::none, false, L::none, false, '%', false, false, false, false, false, false},
      {"DB2", B::none, false, L::none, false, '%', false, false, false, false, false, true},
  };
  for (const Row& r : rows) {
    const Sql_Dialect& d = Dialect_Named(r.driver);
    EXPECT_EQ(d.backend, r.backend) << r.driver;
    EXPECT_EQ(d.backquote_names, r.backquote_names) << r.driver;
    EXPECT_EQ(d.row_limit, r.row_limit) << r.driver;
    EXPECT_EQ(d.plus_concat, r.plus_concat) << r.driver;
    EXPECT_EQ(d.like_wildcard, r.like_wildcard) << r.driver;
    EXPECT_EQ(d.ddl_commits, r.ddl_commits) << r.driver;
    EXPECT_EQ(d.add_column_per_statement, r.add_column_per_statement) << r.driver;
    EXPECT_EQ(d.double_quoted_literals, r.double_quoted_literals) << r.driver;
    EXPECT_EQ(d.empty_text_as_blank, r.empty_text_as_blank) << r.driver;
    EXPECT_EQ(d.file_database, r.file_database) << r.driver;
    EXPECT_EQ(d.is_sql, r.is_sql) << r.driver;
  }
}

TEST(Dialect, TypedNamesFindTheirProductOnlyThroughTheNormalisation) {
  struct Row {
    std::string typed, normalised;
    Db_Product product;
  };
  const std::vector<Row> rows = {
      {"ora", "ORACLE", Db_Product::oracle},
      {" mysql ", "MYSQL", Db_Product::mysql},
      {"Sqlite", "SQLITE", Db_Product::sqlite},
      {"ORACLE", "ORACLE", Db_Product::oracle},
      {"", "", Db_Product::other},
      {"odbc", "ODBC", Db_Product::other},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Norm_Driver_Text(r.typed), r.normalised) << r.typed;
    EXPECT_EQ(Dialect_Of(r.typed).product, r.product) << r.typed;
  }
  // The exact lookup knows the product words as written, nothing else.
  EXPECT_EQ(Dialect_Named("MSSQL").product, Db_Product::mssql);
  EXPECT_EQ(Dialect_Named("mssql").product, Db_Product::other);
  EXPECT_EQ(Dialect_Named("ORA").product, Db_Product::other);
  EXPECT_EQ(Dialect_Named(" SQLITE").backend, Db_Backend::none);
}

}  // namespace
}  // namespace vdo
