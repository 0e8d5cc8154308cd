// Named parameters: which ":NAME" texts are parameters, and binding by name.
#include "data/db/statement.h"

#include <gtest/gtest.h>

#include "core/sql_edit.h"
#include "core/sql_lexer.h"
#include "data/sql_rewrite.h"

namespace vdo {
namespace {

TEST(Sql_Params, FoundOnlyOutsideLiteralsAndComments) {
  struct Case {
    const char* name;
    std::string sql;
    std::string engine_text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"names of letters, digits and _", "SELECT * FROM T WHERE A = :A AND B = :b_2",
       "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "b_2"}},
      {"one name twice, any case", "SELECT :X || :x", "SELECT ? || ?", {"X"}},
      {"single-quoted literals", "SELECT ':A', 'O''Neil :B', '10:30' FROM T",
       "SELECT ':A', 'O''Neil :B', '10:30' FROM T", {}},
      {"double-quoted literal", "SELECT \"x :A\" FROM T WHERE K = :K",
       "SELECT \"x :A\" FROM T WHERE K = ?", {"K"}},
      {"line and block comments", "SELECT 1 -- :A\n/* :B\n */ + :C",
       "SELECT 1 -- :A\n/* :B\n */ + ?", {"C"}},
      {"colon without a name", "SET @v := 1, :9, a::b", "SET @v := 1, :9, a::b", {}},
      {"unterminated literal runs to the end", "SELECT 'abc :A", "SELECT 'abc :A", {}},
      {"Arabic bytes around a parameter", "SELECT '\xC7\xE1:A' || :\xC7 || :P\xC7",
       "SELECT '\xC7\xE1:A' || :\xC7 || ?\xC7", {"P"}},
  };
  for (const Case& c : cases) {
    const Parsed_Sql parsed = parse_sql_params(c.sql);
    EXPECT_EQ(parsed.engine_text, c.engine_text) << c.name;
    EXPECT_EQ(parsed.names, c.names) << c.name;
  }
}

// One table of statements whose names, literals and comments hold the marks
// of other tokens, read by every routine that scans SQL: the parameters the
// database layer binds, the code the dialect rules search, and the clauses
// the WHERE editor finds all come from the same tokens.
TEST(Sql_Params, EveryReaderSeesTheSameTokens) {
  struct Case {
    const char* name;
    std::string sql;
    std::vector<std::string> params;
    std::string code;  // the bytes outside literals, quoted names and comments, upper-cased
  };
  const Case cases[] = {
      {"back-quoted name holding a colon", "SELECT `A:B` FROM T WHERE X = :P", {"P"},
       "SELECT  FROM T WHERE X = :P"},
      {"bracketed name holding a colon and ?", "SELECT [C:D ?] FROM T WHERE X = :Q", {"Q"},
       "SELECT  FROM T WHERE X = :Q"},
      {"literals holding quotes, colons, comment marks and ?",
       "SELECT 'it''s :A -- ?', \"say \"\"/*:B\"\"\" FROM T WHERE Y = :C", {"C"},
       "SELECT ,  FROM T WHERE Y = :C"},
      {"comments holding quotes and parameters", "SELECT X /* 'a :D */ FROM T -- \"b :E\n WHERE Z = :F", {"F"},
       "SELECT X  FROM T \n WHERE Z = :F"},
      {"back quotes doubled inside a name", "SELECT `a``:G` FROM T WHERE X = :H", {"H"},
       "SELECT  FROM T WHERE X = :H"},
  };
  for (const Case& c : cases) {
    const Sql_Statement statement(c.sql);
    EXPECT_EQ(statement.param_names(), c.params) << c.name;
    EXPECT_EQ(statement.refusal(), "") << c.name;
    std::string visible;
    for (const char ch : Sql_Code_Mask(c.sql))
      if (ch != '\x01') visible += ch;
    EXPECT_EQ(visible, c.code) << c.name;
    // The statement's own WHERE is the one the editor joins: it finds no
    // other inside a name, literal or comment.
    TStringList lines = {c.sql};
    Add_Conds2Where_Sql(lines, {"K=1"});
    ASSERT_GE(lines.size(), 4u) << c.name;
    EXPECT_EQ(lines[1], "Where ") << c.name;
  }
}

TEST(Sql_Params, TextsEnginesReadDifferentlyAreRefused) {
  // An unterminated comment would swallow what follows it on one engine.
  const Sql_Statement open_comment("DELETE FROM T WHERE 1=1 /* AND K = :K");
  EXPECT_NE(open_comment.refusal(), "");
  const Sql_Statement executable("SELECT /*! 1, */ X FROM T");
  EXPECT_NE(executable.refusal(), "");
  const Sql_Statement plain("SELECT X FROM T -- done");
  EXPECT_EQ(plain.refusal(), "");
}

TEST(Sql_Statement, BindsByNameWithoutRegardToCase) {
  Sql_Statement st("UPDATE T SET A = :VAL, B = :Other WHERE K = :val");
  EXPECT_EQ(st.param_names(), (std::vector<std::string>{"VAL", "Other"}));
  EXPECT_EQ(st.placeholder_count(), 3);
  EXPECT_FALSE(st.bind_text("MISSING", "x"));
  EXPECT_EQ(st.first_unbound(), "VAL");
  EXPECT_TRUE(st.bind_text("val", std::string("a\0b", 3)));
  EXPECT_EQ(st.first_unbound(), "Other");
  EXPECT_TRUE(st.bind_null("OTHER"));
  EXPECT_EQ(st.first_unbound(), "");
  EXPECT_EQ(st.value_at(0).bytes, std::string("a\0b", 3));
  EXPECT_EQ(st.value_at(1).type, Param_Value::Type::null);
  EXPECT_EQ(st.value_at(2).bytes, std::string("a\0b", 3));

  st.set_sql("SELECT :VAL");
  EXPECT_EQ(st.first_unbound(), "VAL") << "a new text drops the earlier values";
}

TEST(Sql_Statement, CopiesKeepValuesOfTheirOwnAndBindByPosition) {
  // Many names, several of one length, each written twice in other cases.
  std::string sql = "INSERT INTO T VALUES (";
  for (int i = 0; i < 40; ++i) sql += (i ? ", :p" : ":p") + std::to_string(i) + " || :P" + std::to_string(i);
  Sql_Statement original(sql + ")");
  ASSERT_EQ(original.param_names().size(), 40u);
  EXPECT_EQ(original.placeholder_count(), 80);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(original.bind_text("P" + std::to_string(i), std::to_string(i)));
  EXPECT_FALSE(original.bind_text("P40", "x")) << "past the names of a long text";
  EXPECT_FALSE(original.has_param("P")) << "a prefix of names is no name";
  for (int i = 0; i < 40; ++i) EXPECT_EQ(original.value_at(2 * i + 1).bytes, std::to_string(i)) << i;

  Sql_Statement copy = original;
  EXPECT_EQ(copy.first_unbound(), "");
  EXPECT_TRUE(copy.bind_at(39, Param_Value{Param_Value::Type::text, "changed"}));
  EXPECT_FALSE(copy.bind_at(40, Param_Value{})) << "no parameter at that position";
  EXPECT_FALSE(copy.bind_at(-1, Param_Value{}));
  EXPECT_EQ(copy.value_at(79).bytes, "changed");
  EXPECT_EQ(original.value_at(79).bytes, "39") << "the original keeps its value";
  copy.clear_bindings();
  EXPECT_EQ(copy.first_unbound(), "p0");
  EXPECT_EQ(original.first_unbound(), "");
  EXPECT_EQ(copy.engine_text(), original.engine_text());
}

}  // namespace
}  // namespace vdo
