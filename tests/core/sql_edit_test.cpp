// SQL text editing: table aliases, select columns, WHERE conditions, FROM
// tables and conditions added to every part of a UNION.
#include "core/sql_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

using Lines = TStringList;

// A table counts only when written as a macro with '&', and its name must match whole, though in
// any case. The alias comes back in upper case, so "b" gives "B", and is empty when a comma or the
// line end follows the name.
TEST(SqlEdit, FindSqlTableAlias) {
  struct Row {
    const char* name;
    Lines sql;
    std::string table;
    int found;
    int index;
    std::string alias;
  };
  const std::vector<Row> rows = {
      {"alias after the macro", {"SELECT B.X", "FROM &ITEMS B, &UNITS C"}, "ITEMS", 1, 1, "B"},
      {"name found ignoring case", {"from &items b"}, "Items", 1, 0, "B"},
      {"second table of the line", {"FROM &ITEMS B, &UNITS C"}, "UNITS", 1, 0, "C"},
      {"comma after the name", {"FROM &ITEMS, &UNITS C"}, "ITEMS", 1, 0, ""},
      {"end of line after the name", {"FROM &ITEMS"}, "ITEMS", 1, 0, ""},
      {"As keyword skipped", {"((&ITEMS As A"}, "ITEMS", 1, 0, "A"},
      {"longer table name is another table", {"FROM &ITEMS_X B", "JOIN &ITEMS C"}, "ITEMS", 1, 1, "C"},
      {"arabic alias", {"FROM &ITEMS \xC7\xE1"}, "ITEMS", 1, 0, "\xC7\xE1"},
      {"no macro", {"SELECT X", "FROM ITEMS B"}, "ITEMS", 0, -7, "unset"},
  };
  for (const Row& r : rows) {
    // These values cannot come from a search, so the "no macro" row can show that a failed search
    // leaves both outputs untouched.
    int index = -7;
    std::string alias = "unset";
    EXPECT_EQ(Find_Sql_Table_Alias(r.sql, r.table, index, alias), r.found) << r.name;
    EXPECT_EQ(index, r.index) << r.name;
    EXPECT_EQ(alias, r.alias) << r.name;
  }
}

// The SELECT keyword is moved to a line of its own, each new column follows on its own line with a
// comma, and the rest of the old line comes after them. Since every added column ends in a comma,
// a former column must follow. Blank entries are skipped, because each would otherwise leave a
// stray comma.
TEST(SqlEdit, AddColsToSelectPutsNewColumnsFirst) {
  Lines sql = {"select a.x", "FROM &ITEMS A"};
  Add_Cols2Select_Sql(sql, {"B.X", "  ", "B.Y"});
  EXPECT_EQ(sql, (Lines{" SELECT ", "B.X,", "B.Y,", "a.x", "FROM &ITEMS A"}));

  // The rest of the line keeps its case: a literal stays as written.
  Lines literal = {"SELECT \"abc\" AS LBL"};
  Add_Cols2Select_Sql(literal, {"A.X"});
  EXPECT_EQ(literal, (Lines{" SELECT ", "A.X,", "\"abc\" AS LBL"}));

  // A statement without SELECT is left as it is.
  Lines none = {"UPDATE &T SET X = 1"};
  Add_Cols2Select_Sql(none, {"A.X"});
  EXPECT_EQ(none, (Lines{"UPDATE &T SET X = 1"}));
}

TEST(SqlEdit, AddColsToSelectReadsTheStatementThroughTheLexer) {
  struct Row {
    const char* name;
    Lines sql;
    Lines expected;
  };
  // Columns must go after DISTINCT and TOP, because SQL expects these directly after SELECT. Text
  // before the keyword stays on the SELECT line, as the block comment shows. With a common table
  // expression, the SELECT in parentheses is passed over and the one on the second line is taken.
  const std::vector<Row> rows = {
      {"a comment line naming SELECT is passed over",
       {"-- SELECT note", "SELECT A.ID", "FROM &T A"},
       {"-- SELECT note", " SELECT ", "B.X,", "A.ID", "FROM &T A"}},
      {"SELECT inside a block comment and a literal is no SELECT",
       {"/* SELECT old */ Select 'SELECT ' AS L, A.ID FROM &T A"},
       {"/* SELECT old */  SELECT ", "B.X,", "'SELECT ' AS L, A.ID FROM &T A"}},
      {"columns go after DISTINCT", {"SELECT DISTINCT A.ID", "FROM &T A"},
       {" SELECT DISTINCT ", "B.X,", "A.ID", "FROM &T A"}},
      {"and after a TOP clause", {"select distinct top (5) A.ID from &T A"},
       {" SELECT distinct top (5) ", "B.X,", "A.ID from &T A"}},
      {"the statement's SELECT, not the one of a common table expression",
       {"WITH X AS (SELECT A.ID FROM &T A)", "SELECT X.ID FROM X"},
       {"WITH X AS (SELECT A.ID FROM &T A)", " SELECT ", "B.X,", "X.ID FROM X"}},
      {"a column named SELECTED is no SELECT", {"UPDATE &T SET SELECTED = 1"}, {"UPDATE &T SET SELECTED = 1"}},
  };
  for (const Row& r : rows) {
    // The editors change the list in place, so each row is worked on as a copy.
    Lines sql = r.sql;
    Add_Cols2Select_Sql(sql, {"B.X"});
    EXPECT_EQ(sql, r.expected) << r.name;
  }
}

TEST(SqlEdit, ClausesWrittenInsideALineAreFound) {
  // The WHERE editor and the UNION editor on statements whose clauses do
  // not begin lines.
  struct Row {
    const char* name;
    Lines sql;
    bool union_editor;
    Lines expected;
  };
  // A clause found inside a line is first split off to begin a line of its own, after which the
  // editing is the same as for statements already written that way. So "GROUP BY A.X HAVING
  // COUNT(*) > 1" becomes two lines. "order  by" with two spaces is still recognized and keeps its
  // spelling. A WHERE in quotes, backquotes, a comment or parentheses does not cause a split.
  const std::vector<Row> rows = {
      {"one-line statement: the condition joins its WHERE",
       {"SELECT A.X FROM &T A WHERE A.Y = 1 OR A.Y = 2"}, false,
       {"SELECT A.X FROM &T A", "Where ", "(", "C=1", ")", " And ( A.Y = 1 OR A.Y = 2", ")"}},
      {"one line with WHERE and ORDER BY",
       {"select A.X from &T A where A.Y = 1 order  by A.X"}, false,
       {"select A.X from &T A", "Where ", "(", "C=1", ")", " And ( A.Y = 1", ")", "order  by A.X"}},
      {"one line without WHERE: before GROUP BY",
       {"SELECT A.X, COUNT(*) FROM &T A GROUP BY A.X HAVING COUNT(*) > 1"}, false,
       {"SELECT A.X, COUNT(*) FROM &T A", "WHERE ", "C=1", "GROUP BY A.X", "HAVING COUNT(*) > 1"}},
      {"keywords in literals, comments, names and sub-selects stay",
       {"SELECT A.X FROM &T A /* WHERE */ JOIN (SELECT Y FROM &U WHERE Z = 1) U ON U.Y = A.X AND 'WHERE' <> `WHERE`"},
       false,
       {"SELECT A.X FROM &T A /* WHERE */ JOIN (SELECT Y FROM &U WHERE Z = 1) U ON U.Y = A.X AND 'WHERE' <> `WHERE`",
        "WHERE ", "C=1"}},
      {"one-line UNION: both parts get the condition",
       {"SELECT A.X FROM &T A WHERE A.Y = 1 UNION ALL SELECT B.X FROM &U B"}, true,
       {"SELECT A.X FROM &T A", "Where ", "(", "C=1", ")", " And ( A.Y = 1", ")", "UNION ALL",
        "SELECT B.X FROM &U B", "WHERE ", "C=1"}},
  };
  for (const Row& r : rows) {
    Lines sql = r.sql;
    // The two editors get the same condition, and only the UNION one is expected to repeat it in
    // every part.
    if (r.union_editor) Add_Conds2Union_Sql(sql, {"C=1"});
    else Add_Conds2Where_Sql(sql, {"C=1"});
    EXPECT_EQ(sql, r.expected) << r.name;
  }
}

// With a WHERE present, the new conditions go first in their own parentheses and the former ones
// follow inside " And ( ... )". Without the second pair, C AND A.T=1 OR A.T=2 would let through
// every row with A.T=2, since AND binds tighter than OR.
TEST(SqlEdit, AddCondsToWhere) {
  struct Row {
    const char* name;
    Lines sql;
    // The lines are inserted as given, with nothing put between them, so a second condition has to
    // bring its own "And".
    Lines conditions;
    Lines expected;
  };
  // A clause keyword belongs to the statement only at parenthesis depth zero. In the subquery row,
  // "WHERE A.CODE IN (" raises the depth to 1, so "WHERE B.KIND = 1)" is passed over, and its ")"
  // brings the depth back to 0 in time for ORDER BY. The closing ")" of the former condition goes
  // just before that ORDER BY, or at the end if no clause follows. Parentheses in quotes or
  // comments must not be counted, or the depth would never return to zero.
  const std::vector<Row> rows = {
      {"former condition enclosed",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.Y=1"},
       {"(A.Z=2)"},
       {"SELECT A.X", "FROM &ITEMS A", "Where ", "(", "(A.Z=2)", ")", " And ( A.Y=1", ")"}},
      {"an OR of the former condition stays inside it",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.T=1", "OR A.T=2", "ORDER BY A.X"},
       {"A.Z=2"},
       {"SELECT A.X", "FROM &ITEMS A", "Where ", "(", "A.Z=2", ")", " And ( A.T=1", "OR A.T=2", ")",
        "ORDER BY A.X"}},
      {"GROUP BY inside a nested select does not end the condition",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.X IN (", "SELECT B.X FROM &B B", "GROUP BY B.X", ")",
        "GROUP BY A.X"},
       {"A.Z=2"},
       {"SELECT A.X", "FROM &ITEMS A", "Where ", "(", "A.Z=2", ")", " And ( A.X IN (", "SELECT B.X FROM &B B",
        "GROUP BY B.X", ")", ")", "GROUP BY A.X"}},
      {"a WHERE of a nested select only: the statement gets its own WHERE",
       {"SELECT A.X FROM (SELECT B.X FROM &B B", "WHERE B.Y=1) A"},
       {"C=1"},
       {"SELECT A.X FROM (SELECT B.X FROM &B B", "WHERE B.Y=1) A", "WHERE ", "C=1"}},
      {"the last WHERE line belongs to a subquery: the statement's WHERE takes the filter",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.CODE IN (", "SELECT B.CODE FROM &UNITS B", "WHERE B.KIND = 1)",
        "ORDER BY A.X"},
       {"A.COMP_ID = :F_COMP"},
       {"SELECT A.X", "FROM &ITEMS A", "Where ", "(", "A.COMP_ID = :F_COMP", ")", " And ( A.CODE IN (",
        "SELECT B.CODE FROM &UNITS B", "WHERE B.KIND = 1)", ")", "ORDER BY A.X"}},
      {"only a nested WHERE and nested ORDER BY: WHERE before the statement's ORDER BY",
       {"SELECT A.X", "FROM &ITEMS A JOIN (", "SELECT B.CODE FROM &UNITS B", "WHERE B.KIND = 1",
        "ORDER BY B.CODE", ") U ON U.CODE = A.CODE", "ORDER BY A.X"},
       {"A.COMP_ID = :F_COMP"},
       {"SELECT A.X", "FROM &ITEMS A JOIN (", "SELECT B.CODE FROM &UNITS B", "WHERE B.KIND = 1",
        "ORDER BY B.CODE", ") U ON U.CODE = A.CODE", "WHERE ", "A.COMP_ID = :F_COMP", "ORDER BY A.X"}},
      {"parentheses in quoted texts and comments are not counted",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.NAME <> '(' AND A.KIND <> \"(\" -- (", "/* ( */ ORDER BY A.X"},
       {"C=1"},
       {"SELECT A.X", "FROM &ITEMS A", "Where ", "(", "C=1", ")",
        " And ( A.NAME <> '(' AND A.KIND <> \"(\" -- (", ")", "/* ( */ ORDER BY A.X"}},
      {"a WHERE inside a comment running over lines is no WHERE",
       {"SELECT A.X", "/* no filter:", "WHERE A.Y=1 */", "FROM &ITEMS A"},
       {"C=1"},
       {"SELECT A.X", "/* no filter:", "WHERE A.Y=1 */", "FROM &ITEMS A", "WHERE ", "C=1"}},
      {"WHERE before GROUP BY",
       {"SELECT A.X", "FROM &ITEMS A", "GROUP BY A.X", "ORDER BY A.X"},
       {"A.Z=2"},
       {"SELECT A.X", "FROM &ITEMS A", "WHERE ", "A.Z=2", "GROUP BY A.X", "ORDER BY A.X"}},
      {"WHERE appended",
       {"SELECT A.X", "FROM &ITEMS A"},
       {"A.Z=2", "And A.W=3"},
       {"SELECT A.X", "FROM &ITEMS A", "WHERE ", "A.Z=2", "And A.W=3"}},
      {"no conditions change nothing", {"SELECT A.X", "WHERE A.Y=1"}, {}, {"SELECT A.X", "WHERE A.Y=1"}},
      {"a column named WHERE_CODE is no WHERE",
       {"SELECT A.X,", "WHERE_CODE", "FROM &ITEMS A"},
       {"A.Z=2"},
       {"SELECT A.X,", "WHERE_CODE", "FROM &ITEMS A", "WHERE ", "A.Z=2"}},
  };
  for (const Row& r : rows) {
    Lines sql = r.sql;
    Add_Conds2Where_Sql(sql, r.conditions);
    EXPECT_EQ(sql, r.expected) << r.name;
  }
}

// kLogicTrue means that a line was found, which may be an ORDER BY as well as a WHERE, so a caller
// has to look at the line itself to know which.
TEST(SqlEdit, FindWhereLineResults) {
  int index = -1;
  Lines with_where = {"SELECT X", "WHERE Y=1"};
  EXPECT_EQ(Find_Where_Line(with_where, index), kLogicTrue);
  EXPECT_EQ(index, 1);
  Lines with_order = {"SELECT X", "ORDER BY X"};
  EXPECT_EQ(Find_Where_Line(with_order, index), kLogicTrue);
  EXPECT_EQ(index, 1);
  Lines plain = {"SELECT X"};
  // This search changes the text: with neither clause present it appends "WHERE " and returns
  // kLogicFalse, with index set to the new line. One line before, so the index is 1.
  EXPECT_EQ(Find_Where_Line(plain, index), kLogicFalse);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(plain, (Lines{"SELECT X", "WHERE "}));
}

// The new table goes directly after FROM, followed by a comma, and the former tables move to the
// next line. Putting it first means the text behind FROM needs no parsing, whether it is a table,
// a join or a nested select.
TEST(SqlEdit, AddTableToFrom) {
  struct Row {
    const char* name;
    Lines sql;
    Lines expected;
  };
  // Only a FROM outside parentheses is taken. When several remain, as in a UNION, the last one
  // gets the table and the earlier parts stay unchanged. A FROM that ends its line leaves nothing
  // to move, which is why an empty line appears in that row.
  const std::vector<Row> rows = {
      {"FROM line of its own",
       {"SELECT A.X", "FROM &ITEMS A"},
       {"SELECT A.X", "FROM &UNITS C ,", " &ITEMS A"}},
      {"the FROM of a nested select is passed over",
       {"SELECT A.X", "FROM &ITEMS A", "WHERE A.Y IN (SELECT Y", "FROM &Z Z)"},
       {"SELECT A.X", "FROM &UNITS C ,", " &ITEMS A", "WHERE A.Y IN (SELECT Y", "FROM &Z Z)"}},
      {"the last FROM line of the statement is taken",
       {"SELECT A.X", "FROM &ITEMS A", "UNION", "SELECT B.X", "FROM &Z B"},
       {"SELECT A.X", "FROM &ITEMS A", "UNION", "SELECT B.X", "FROM &UNITS C ,", " &Z B"}},
      {"FROM inside a line", {"SELECT A.X FROM &ITEMS A"}, {"SELECT A.X FROM &UNITS C ,", " &ITEMS A"}},
      {"FROM inside a line after a nested FROM",
       {"SELECT A.X, (SELECT MAX(B.Y) FROM &B B) M FROM &ITEMS A"},
       {"SELECT A.X, (SELECT MAX(B.Y) FROM &B B) M FROM &UNITS C ,", " &ITEMS A"}},
      {"FROM inside a line before a nested FROM",
       {"SELECT A.X FROM (SELECT B.X FROM &B B) A"},
       {"SELECT A.X FROM &UNITS C ,", " (SELECT B.X FROM &B B) A"}},
      {"FROM ending a line", {"SELECT A.X FROM", "&ITEMS A"}, {"SELECT A.X FROM &UNITS C ,", "", "&ITEMS A"}},
      {"a column FROM_DATE is no FROM", {"SELECT A.X,", "FROM_DATE"}, {"SELECT A.X,", "FROM_DATE"}},
  };
  for (const Row& r : rows) {
    Lines sql = r.sql;
    Add_Table2From_Sql(sql, "&UNITS C");
    EXPECT_EQ(sql, r.expected) << r.name;
  }
  int index = -1;
  // With no FROM in the statement the search reports kLogicFalse, and unlike the WHERE search it
  // is not expected to add one.
  Lines none = {"SELECT 1"};
  EXPECT_EQ(Find_From_Line(none, index), kLogicFalse);
}

// Makes room for a condition in one part of a UNION. The index is that of the WHERE line, and the
// condition belongs directly after it. kLogicTrue says that a former condition follows, already
// opened with " And (" and closed with ")". kLogicFalse says that the WHERE is new and nothing has
// to be joined.
TEST(SqlEdit, FindUnionWhereLine) {
  struct Row {
    const char* name;
    Lines part;
    T_Logic result;
    int index;
    Lines expected;
  };
  const std::vector<Row> rows = {
      {"existing WHERE", {"SELECT X", "WHERE Y=1"}, kLogicTrue, 1, {"SELECT X", "Where ", " And ( Y=1", ")"}},
      {"first of ORDER BY, GROUP BY, HAVING from the top",
       {"SELECT X", "GROUP BY X", "HAVING COUNT(*) > 1", "ORDER BY X"},
       kLogicFalse,
       1,
       {"SELECT X", "WHERE ", "GROUP BY X", "HAVING COUNT(*) > 1", "ORDER BY X"}},
      {"appended", {"SELECT X"}, kLogicFalse, 1, {"SELECT X", "WHERE "}},
      {"a nested WHERE and ORDER BY are passed over",
       {"SELECT X", "FROM (SELECT Y FROM &T", "WHERE Y=1", "ORDER BY Y) T", "ORDER BY X"},
       kLogicFalse,
       4,
       {"SELECT X", "FROM (SELECT Y FROM &T", "WHERE Y=1", "ORDER BY Y) T", "WHERE ", "ORDER BY X"}},
  };
  for (const Row& r : rows) {
    Lines part = r.part;
    int index = -1;
    // The part is changed along with the search, so both the returned index and the rewritten
    // lines are checked. The second argument is the number of lines in the part.
    EXPECT_EQ(Find_Union_Where_Line(part, static_cast<int>(part.size()), kLogicFalse, index), r.result)
        << r.name;
    EXPECT_EQ(index, r.index) << r.name;
    EXPECT_EQ(part, r.expected) << r.name;
  }
}

// The statement is cut at each UNION outside parentheses, and every part gets the condition by the
// same rules as a single statement: a new WHERE, or the former condition enclosed. A part left out
// would return unfiltered rows in the combined result.
TEST(SqlEdit, AddCondsToUnion) {
  struct Row {
    const char* name;
    Lines sql;
    Lines expected;
  };
  // Whether ALL follows UNION has to survive the edit, because a plain UNION removes duplicate
  // rows and UNION ALL keeps them. The keyword ends up on its own line in upper case. In the first
  // row, the final ORDER BY stays behind the closing ")" of the last part, so it still sorts the
  // whole result.
  const std::vector<Row> rows = {
      {"both parts filtered, lines trimmed, UNION kept as written",
       {" SELECT A.X ", "FROM &T A", "UNION", "SELECT B.X", "FROM &U B", "WHERE B.Y=1", "ORDER BY 1"},
       {"SELECT A.X", "FROM &T A", "WHERE ", "(C=1)", "UNION", "SELECT B.X", "FROM &U B", "Where ", "(",
        "(C=1)", ")", " And ( B.Y=1", ")", "ORDER BY 1"}},
      {"UNION ALL stays UNION ALL",
       {"SELECT A.X FROM &T A", "union all", "SELECT B.X FROM &U B"},
       {"SELECT A.X FROM &T A", "WHERE ", "(C=1)", "UNION ALL", "SELECT B.X FROM &U B", "WHERE ", "(C=1)"}},
      {"text after UNION on its line begins the next part",
       {"SELECT A.X FROM &T A", "UNION SELECT B.X FROM &U B"},
       {"SELECT A.X FROM &T A", "WHERE ", "(C=1)", "UNION", "SELECT B.X FROM &U B", "WHERE ", "(C=1)"}},
      {"a UNION inside a subquery does not split",
       {"SELECT A.X", "FROM &T A", "WHERE A.X IN (SELECT B.X FROM &U B", "UNION", "SELECT C.X FROM &V C)"},
       {"SELECT A.X", "FROM &T A", "Where ", "(", "(C=1)", ")", " And ( A.X IN (SELECT B.X FROM &U B", "UNION",
        "SELECT C.X FROM &V C)", ")"}},
      {"a part whose only WHERE is nested gets its own",
       {"SELECT A.X FROM &T A", "UNION ALL", "SELECT B.X FROM &U B", "WHERE B.X IN (SELECT D.X FROM &D D",
        "WHERE D.Y=1)", "UNION ALL", "SELECT E.X FROM (SELECT F.X FROM &F F", "WHERE F.Y=1) E"},
       {"SELECT A.X FROM &T A", "WHERE ", "(C=1)", "UNION ALL", "SELECT B.X FROM &U B", "Where ", "(", "(C=1)", ")",
        " And ( B.X IN (SELECT D.X FROM &D D", "WHERE D.Y=1)", ")", "UNION ALL",
        "SELECT E.X FROM (SELECT F.X FROM &F F", "WHERE F.Y=1) E", "WHERE ", "(C=1)"}},
      {"a column named TRADE_UNION does not split",
       {"SELECT A.TRADE_UNION", "FROM &T A"},
       {"SELECT A.TRADE_UNION", "FROM &T A", "WHERE ", "(C=1)"}},
  };
  for (const Row& r : rows) {
    Lines sql = r.sql;
    // The condition brings its own parentheses. Where a WHERE already exists, the editor still
    // adds its pair around the whole list, which gives "(", "(C=1)", ")".
    Add_Conds2Union_Sql(sql, {"(C=1)"});
    EXPECT_EQ(sql, r.expected) << r.name;
  }
}

// Here the conditions are bare, and "AND" is put between them: two conditions need one "AND". The
// joined list then goes in front of the former WHERE condition in the enclosed form.
TEST(SqlEdit, AddAndConds) {
  Lines sql = {"SELECT A.X", "FROM &T A", "WHERE A.Y=1"};
  const Lines conditions = {"X", "Y"};
  Add_And_Conds2Sql(&conditions, sql);
  EXPECT_EQ(sql,
            (Lines{"SELECT A.X", "FROM &T A", "Where ", "(", "X", "AND", "Y", ")", " And ( A.Y=1", ")"}));

  // A null list and an empty list both mean nothing to add. The text then stays exactly as it was,
  // including the outer spaces that the UNION editor would trim.
  Lines untouched = {" SELECT 1 "};
  Add_And_Conds2Sql(nullptr, untouched);
  const Lines empty;
  Add_And_Conds2Sql(&empty, untouched);
  EXPECT_EQ(untouched, (Lines{" SELECT 1 "}));
}

}  // namespace
}  // namespace vdo
