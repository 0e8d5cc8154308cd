// Dialect rules on plain texts: the per-line rules, the quote turning and
// the statement rules of SQLITE and MYSQL, each with literals that must stay
// untouched.
#include "data/sql_rewrite.h"

#include <gtest/gtest.h>

namespace vdo {
namespace {

// Words a dialect rule searches for, here "top" and "isnull(", sit inside comments, and both kinds
// of literal hold a doubled quote that must not end them early. A scan that stopped at the first
// inner quote would leave b or d visible.
TEST(Sql_Rewrite, Code_Mask_Hides_Literals_And_Comments) {
  const std::string text = "select 'a''b' x, \"c\"\"d\" -- top\n/* isnull( */ `q` y";
  const std::string mask = Sql_Code_Mask(text);
  // The mask is as long as the text, so a position found in the mask is the same position in the
  // original SQL. A shorter mask would shift every later offset, so the test stops here.
  ASSERT_EQ(mask.size(), text.size());
  std::string visible;
  // The byte 1 stands for each hidden byte; dropping it leaves just the code, which the mask holds
  // in upper case.
  for (char c : mask)
    if (c != '\x01') visible += c;
  // Blanks around hidden parts survive, which gives the double spaces. The newline that ends the
  // "--" comment counts as code and stays, while the back-quoted name is hidden like a literal.
  EXPECT_EQ(visible, "SELECT  X,  \n  Y");
}

// One row of the per-line rules: the line goes in as written and the adjusted text comes back as
// the result.
struct Line_Case {
  const char* name;
  // An empty driver means no dialect, so just the rules common to all drivers apply.
  const char* driver;
  const char* line;
  const char* expected;
};

// The "***" wild card becomes "%" inside the literal itself, but just on a line that has LIKE; the
// MYSQL row without LIKE keeps its stars. The Oracle word rules work the other way round and leave
// literals alone. They also match whole words: VARCHAR(10) becomes VARCHAR2(10), while an existing
// VARCHAR2(10) does not grow a second 2. Double quotes stay double here, because turning them is
// the task of Double2Single_Literals.
TEST(Sql_Rewrite, Adjust_Sql_Line_Table) {
  // name, driver, line, expected
  const Line_Case cases[] = {
      {"like wild card on every driver", "SQLITE", "where A.NAME LIKE \"AB***\"", "where A.NAME LIKE \"AB%\""},
      {"like wild card without dialect", "", "A.X like \"***Z\"", "A.X like \"%Z\""},
      {"no like, no wild card change", "MYSQL", "select \"***\" from T", "select \"***\" from T"},
      {"mssql concatenation", "MSSQL", "select A.X || A.Y", "select A.X + A.Y"},
      {"sqlite keeps ||", "SQLITE", "select A.X || A.Y", "select A.X || A.Y"},
      {"oracle varchar", "ORACLE", "X VARCHAR(10), Y VARCHAR2(10)", "X VARCHAR2(10), Y VARCHAR2(10)"},
      {"oracle substring, numeric, outer join", "ORACLE", "substring(A.X,1,2) NUMERIC A.K =* B.K",
       "SUBSTR(A.X,1,2) NUMBER A.K (+)= B.K"},
      {"oracle leaves literals", "ORACLE", "where X = \"VARCHAR =*\"", "where X = \"VARCHAR =*\""},
      {"access substring", "MSACCESS", "Substring(A.X,1,2)", "SUBSTR(A.X,1,2)"},
  };
  for (const Line_Case& c : cases) EXPECT_EQ(Adjust_Sql_Line(c.line, c.driver), c.expected) << c.name;
}

// Changing the delimiter must keep the value, so the escaping changes with it: a single quote
// inside is doubled, as in O'Brien to 'O''Brien', and a doubled double quote shrinks to one. Text
// already in single quotes is copied as it is, including the double quotes it holds.
TEST(Sql_Rewrite, Double2Single_Literals_Keeps_Values) {
  // input, expected
  const std::pair<const char*, const char*> cases[] = {
      {"A.X = \"abc\"", "A.X = 'abc'"},
      {"A.X = \"O'Brien\"", "A.X = 'O''Brien'"},
      {"A.X = \"say \"\"hi\"\"\"", "A.X = 'say \"hi\"'"},
      {"A.X = 'it''s \"q\"' or A.Y = \"z\"", "A.X = 'it''s \"q\"' or A.Y = 'z'"},
      {"A.X = ''\"b\"", "A.X = '''b'"},
      {"no literal", "no literal"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Double2Single_Literals(in), out) << in;
}

// One row for the whole-statement rules, which can refuse a statement as well as rewrite it.
struct Engine_Case {
  const char* name;
  const char* driver;
  const char* sql;
  const char* expected;  // nullptr: refused
};

// Runs each row through Rewrite_Sql_For_Engine under one set of options, so cases that need other
// engine abilities go in a separate call.
void check_engine_cases(const std::vector<Engine_Case>& cases, const Sql_Rewrite_Options& options) {
  for (const Engine_Case& c : cases) {
    // The rewrite edits its argument in place, so each row works on its own copy and c.sql stays
    // available for the comparison after a refusal.
    std::string sql = c.sql;
    std::string message;
    const int rc = Rewrite_Sql_For_Engine(c.driver, sql, message, options);
    // The null check must come first: a refused row has no expected text to compare with.
    if (c.expected == nullptr) {
      EXPECT_EQ(rc, kErr_Sql_Exec) << c.name;
      // A refusal has to give its reason in the message as well as the error code.
      EXPECT_FALSE(message.empty()) << c.name;
      EXPECT_EQ(sql, c.sql) << c.name << ": a refused statement stays as it was";
    } else {
      // The message is printed with a failed status, so an unexpected refusal shows its reason.
      EXPECT_EQ(rc, 0) << c.name << ": " << message;
      EXPECT_EQ(sql, c.expected) << c.name;
    }
  }
}

// TOP n moves to the end of its own select as LIMIT n: an inner limit lands before the closing
// parenthesis, an outer one before a trailing ";". In a union part it is refused, since a LIMIT at
// the end would cut the whole union. With default options SQLite gets UPDATE TOP(3) as a rowid
// sub-select with LIMIT 3, while MariaDB takes LIMIT directly. UPDATE ... FROM finds the real
// target table through its alias; MariaDB then needs SET columns qualified, SQLite unqualified.
// INSERT loses the parentheses around its select just when they enclose all of it.
TEST(Sql_Rewrite, Engine_Rules_Table) {
  // name, driver, statement, expected (nullptr when refused)
  check_engine_cases(
      {
          {"select top", "SQLITE", "select top 1 A.X from T A order by A.X",
           "select A.X from T A order by A.X LIMIT 1"},
          {"select distinct top (n) before ;", "MYSQL", "Select Distinct Top (5) X From T ;",
           "Select Distinct X From T LIMIT 5 ;"},
          {"top as a parameter", "SQLITE", "select top :N X from T", "select X from T LIMIT :N"},
          {"top in a sub-select", "MYSQL", "update T set Q = (select top 1 R from U where U.K = T.K\n) where K = 1",
           "update T set Q = (select R from U where U.K = T.K LIMIT 1\n) where K = 1"},
          {"top of outer and inner", "SQLITE", "select top 2 X, (select top 1 Y from U) from T",
           "select X, (select Y from U LIMIT 1) from T LIMIT 2"},
          {"column named top stays", "SQLITE", "select top from T", "select top from T"},
          {"top word in a literal", "SQLITE", "select 'select top 1' from T", "select 'select top 1' from T"},
          {"top in a union part", "SQLITE", "select top 1 X from T union select Y from U", nullptr},
          {"isnull", "MYSQL", "select isnull(A.X,0) + ISNULL (A.Y, 1) from T A",
           "select IFNULL(A.X,0) + IFNULL (A.Y, 1) from T A"},
          {"isnull in a literal", "SQLITE", "select \"isnull(x)\" from T", "select \"isnull(x)\" from T"},
          {"is null stays", "SQLITE", "where A.X is null", "where A.X is null"},
          {"len on mariadb", "MYSQL", "where LEN(A.X) > 2 and LENGTH(A.Y) > 1",
           "where CHAR_LENGTH(A.X) > 2 and LENGTH(A.Y) > 1"},
          {"len on sqlite", "SQLITE", "where len(A.X) > 2 and A.LEN = 'len(x)'",
           "where LENGTH(A.X) > 2 and A.LEN = 'len(x)'"},
          {"concatenation stays", "MYSQL", "select A.X || '+' || A.Y", "select A.X || '+' || A.Y"},
          {"outer join mark refused", "SQLITE", "where A.K =* B.K", nullptr},
          {"outer join mark refused (left)", "MYSQL", "where A.K *= B.K", nullptr},
          {"outer join mark in a literal", "MYSQL", "where A.K = \"=*\" and count(*)=1",
           "where A.K = \"=*\" and count(*)=1"},
          {"update top on mariadb", "MYSQL", "Update top(1) T set X = 'a' where K = 'top(2)'",
           "Update T set X = 'a' where K = 'top(2)' LIMIT 1"},
          {"update top on sqlite without update limit", "SQLITE", "Update top(3) T set X = 1 where K = 'b'",
           "UPDATE T SET X = 1 WHERE rowid IN (SELECT rowid FROM T WHERE K = 'b' LIMIT 3)"},
          {"update top on sqlite without where", "SQLITE", "Update top (1) T set X = 1",
           "UPDATE T SET X = 1 WHERE rowid IN (SELECT rowid FROM T LIMIT 1)"},
          {"update from on mariadb", "MYSQL",
           "UPDATE SA_TRANS\nSet DLV_QTY = (select sum(Q) from S where S.K = SA_TRANS.K), B.Z = 1\nfrom T1 SA_TRANS\n"
           "     ,T2 SA_HEAD\nWhere SA_TRANS.K = SA_HEAD.K",
           "UPDATE T1 SA_TRANS, T2 SA_HEAD SET SA_TRANS.DLV_QTY = (select sum(Q) from S where S.K = SA_TRANS.K), "
           "B.Z = 1 Where SA_TRANS.K = SA_HEAD.K"},
          {"update from on sqlite", "SQLITE",
           "UPDATE SA_TRANS\nSet SA_TRANS.DLV_QTY = 2, V = 'from x where'\nfrom T1 SA_TRANS\n     ,T2 SA_HEAD\n"
           "Where SA_TRANS.K = SA_HEAD.K",
           "UPDATE T1 AS SA_TRANS SET DLV_QTY = 2, V = 'from x where' FROM T2 SA_HEAD Where SA_TRANS.K = SA_HEAD.K"},
          {"update from, target alone", "SQLITE", "update A set X = 1 from T A where A.K = 2",
           "UPDATE T AS A SET X = 1 where A.K = 2"},
          {"update from with a joined target", "SQLITE", "update A set X = 1 from T A join U B on A.K = B.K",
           nullptr},
          {"update top with from", "MYSQL", "update top(1) A set X = 1 from T A", nullptr},
          {"plain update stays", "SQLITE", "update T set X = 1 where K = 2", "update T set X = 1 where K = 2"},
          {"other drivers untouched", "MSSQL", "select top 1 isnull(X,0) from T",
           "select top 1 isnull(X,0) from T"},
          {"insert select without into", "SQLITE",
           "Insert T (A,B)\n   ( Select A,SUM( B * S )\n     From U\n     GROUP BY A )",
           "Insert INTO T (A,B)\n    Select A,SUM( B * S )\n     From U\n     GROUP BY A "},
          {"insert select, into and no columns", "MYSQL", "insert into T (select X from U) ;",
           "insert into T select X from U ;"},
          {"insert select with top", "SQLITE", "INSERT T(A) (SELECT TOP 1 A FROM U WHERE A <> ')')",
           "INSERT INTO T(A) SELECT A FROM U WHERE A <> ')' LIMIT 1"},
          {"insert values gets into", "MYSQL", "Insert T (A, B) values (:A, '(select')",
           "Insert INTO T (A, B) values (:A, '(select')"},
          {"insert of a union of selects stays", "SQLITE", "insert into T (A) (select A from U) union (select A from V)",
           "insert into T (A) (select A from U) union (select A from V)"},
          {"insert with a modifier stays", "SQLITE", "insert or replace into T (A) values (1)",
           "insert or replace into T (A) values (1)"},
          {"insert into a quoted name", "SQLITE", "insert `my t` (`a`) (select 1)", "insert INTO `my t` (`a`) select 1"},
          {"insert after a comment", "SQLITE", "/* load */ insert T (A) (select 1)",
           "/* load */ insert INTO T (A) select 1"},
          {"insert after blanks", "MYSQL", "\n  INSERT T (A) (select 1)", "\n  INSERT INTO T (A) select 1"},
          {"insert on other drivers untouched", "MSSQL", "Insert T (A) ( Select A From U )",
           "Insert T (A) ( Select A From U )"},
      },
      {});
}

// With the option on, SQLite takes the short form: TOP(2) is cut out and LIMIT 2 goes after the
// WHERE. The same kind of statement under default options becomes the rowid sub-select checked in
// Engine_Rules_Table.
TEST(Sql_Rewrite, Update_Top_With_Update_Limit) {
  check_engine_cases({{"sqlite built with update limit", "SQLITE", "Update top(2) T set X = 1 where K = 3",
                       "Update T set X = 1 where K = 3 LIMIT 2"}},
                     Sql_Rewrite_Options{true});
}

TEST(Sql_Rewrite, Like_Pattern_Values) {
  // LIKE is matched in any letter case but as a whole word, so the column LIKED in the next check
  // does not count.
  EXPECT_TRUE(Is_Like_Line("where A.X like :P"));
  EXPECT_FALSE(Is_Like_Line("where A.LIKED = :P"));
  // Bound values never pass through the line rules as SQL text, so their wild cards are turned
  // separately: each run of three stars becomes one "%".
  EXPECT_EQ(Like_Pattern_Value("AB***C***"), "AB%C%");
  // Two stars are no wild card and stay part of the value.
  EXPECT_EQ(Like_Pattern_Value("a**b"), "a**b");
}

}  // namespace
}  // namespace vdo
