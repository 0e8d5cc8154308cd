// Named parameters: which ":NAME" texts are parameters, and binding by name.
#include "data/db/statement.h"

#include <gtest/gtest.h>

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
