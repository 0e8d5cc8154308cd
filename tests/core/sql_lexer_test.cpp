// The SQL lexer: the tokens of statements whose names, literals and
// comments hold the marks of the other token kinds, the views built on them
// and the check of texts that engines would read differently.
#include "core/sql_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

// The tokens written one per entry as a kind letter and the token's text:
// w word, b blank (written " "), ' " ` [ literal and name kinds, - line
// comment, / block comment, p parameter, q placeholder, . symbol; "!" after
// the kind marks an unterminated token.
std::vector<std::string> render(const std::string& text) {
  std::vector<std::string> out;
  for (const Sql_Token& t : Sql_Tokens(text)) {
    char kind = '.';
    // The kind starts as '.', so a token kind without a case here would be printed like a symbol.
    switch (t.kind) {
      case Sql_Token_Kind::blank: kind = 'b'; break;
      case Sql_Token_Kind::word: kind = 'w'; break;
      case Sql_Token_Kind::text_literal: kind = '\''; break;
      case Sql_Token_Kind::quoted: kind = '"'; break;
      case Sql_Token_Kind::back_name: kind = '`'; break;
      case Sql_Token_Kind::bracket_name: kind = '['; break;
      case Sql_Token_Kind::line_comment: kind = '-'; break;
      case Sql_Token_Kind::block_comment: kind = '/'; break;
      case Sql_Token_Kind::param: kind = 'p'; break;
      case Sql_Token_Kind::placeholder: kind = 'q'; break;
      case Sql_Token_Kind::symbol: kind = '.'; break;
    }
    // A blank run loses its text on purpose: the expected lists say where blanks stand, not how
    // long they are or whether they hold a line break.
    if (t.kind == Sql_Token_Kind::blank) {
      out.push_back("b");
      continue;
    }
    // The text is the source slice with its own delimiters, so the back-quoted name `A:B` is
    // written with two leading back quotes, the first being the kind letter.
    out.push_back(std::string(1, kind) + (t.unterminated ? "!" : "") + text.substr(t.pos, t.len));
  }
  return out;
}

struct Token_Case {
  const char* name;
  std::string sql;
  std::vector<std::string> tokens;
};

// Whole lists are compared, so a missing, extra or differently cut token fails the case. Note the
// cuts around colons: "::" is one symbol, ":=" is two, and ":9" is a symbol followed by a word,
// because a parameter name must not start with a digit.
TEST(Sql_Lexer, Tokens_Of_Statements_With_Hostile_Names_And_Literals) {
  const Token_Case cases[] = {
      {"back-quoted name holding a colon", "SELECT `A:B` FROM T WHERE X = :P",
       {"wSELECT", "b", "``A:B`", "b", "wFROM", "b", "wT", "b", "wWHERE", "b", "wX", "b", ".=", "b", "p:P"}},
      {"bracketed name holding a colon and a dash pair", "[A:B--C] = :Q_1",
       {"[[A:B--C]", "b", ".=", "b", "p:Q_1"}},
      {"literals with doubled quotes, colons, comment marks and ?", "'a''b:C -- /* ?' \"x\"\"y:Z\"",
       {"''a''b:C -- /* ?'", "b", "\"\"x\"\"y:Z\""}},
      {"back quotes doubled inside a name", "`a``:b`.c", {"``a``:b`", "..", "wc"}},
      {"line comment ends at the line break", "A -- :X 'q\n:Y",
       {"wA", "b", "--- :X 'q", "b", "p:Y"}},
      {"block comment over lines, quote inside", "/* it's :X\n */:Y", {"//* it's :X\n */", "p:Y"}},
      {"parameter names are ASCII; digits, :: and := name nothing", ":P\xC7 :9 a::b @v:=1",
       {"p:P", "w\xC7", "b", ".:", "w9", "b", "wa", ".::", "wb", "b", ".@", "wv", ".:", ".=", "w1"}},
      {"placeholder and symbols", "A<>?", {"wA", ".<", ".>", "q?"}},
      {"arabic word", "\xC7\xE1_1 ", {"w\xC7\xE1_1", "b"}},
      {"unterminated literal", "X = 'abc :P", {"wX", "b", ".=", "b", "'!'abc :P"}},
      {"unterminated block comment", "X /* :P", {"wX", "b", "/!/* :P"}},
      {"unterminated bracketed name", "[X :P", {"[![X :P"}},
      {"unterminated double-quoted literal after a doubled quote", "\"a\"\"", {"\"!\"a\"\""}},
  };
  for (const Token_Case& c : cases) EXPECT_EQ(render(c.sql), c.tokens) << c.name;
}

TEST(Sql_Lexer, Code_Mask_And_Literal_Positions) {
  const std::string text = "select 'a''b' x, \"c\"\"d\" -- top\n/* isnull( */ `q` [r s] y";
  const std::string mask = Sql_Code_Mask(text);
  // Equal length is what lets a position found in the mask be used in the text. Hidden bytes
  // become \x01 and code is upper-cased; the blanks around hidden parts stay, hence the two blanks
  // between SELECT and X.
  ASSERT_EQ(mask.size(), text.size());
  std::string visible;
  for (char c : mask)
    if (c != '\x01') visible += c;
  EXPECT_EQ(visible, "SELECT  X,  \n   Y");

  // position, expected quote (0: outside every literal)
  const std::string line = "A = 'x~y' || \"p''~\" || `n~` -- 'c~'";
  // The opening quote itself counts as outside. Doubled single quotes inside the double-quoted
  // literal do not end it, and back-quoted names and comments give 0 even when they hold quotes.
  const std::pair<std::size_t, char> at[] = {
      {line.find("x~"), '\''},      {line.find("~y"), '\''},    {line.find("'x"), 0},
      {line.find("~\""), '"'},      {line.find("n~") + 1, 0},   {line.find("c~") + 1, 0},
      {0, 0},
  };
  for (const auto& [pos, quote] : at) EXPECT_EQ(Sql_Literal_Quote_At(line, pos), quote) << pos;
  EXPECT_EQ(Sql_Literal_Quote_At("X = 'open ~", 10), '\'') << "an open literal runs to the end";
}

// Equal counts are not enough: "1=1) OR (1=1" has one of each but closes before it opens, which
// would let a condition escape the parentheses put around it. Marks inside literals, names and
// comments do not count.
TEST(Sql_Lexer, Parentheses_Balance_Outside_Literals_And_Comments) {
  // text, balanced
  const std::pair<const char*, bool> cases[] = {
      {"A.X = 1", true},
      {"(A = 1 OR B = 2) AND C IN (1, 2)", true},
      {"A = ')' AND B = \"(\" -- (\n /* ) */", true},
      {"1=1) OR (1=1", false},
      {"(A = 1", false},
      {"A = 1)", false},
      {"`(` = [)]", true},
      {"X = ':(' || (Y", false},
  };
  for (const auto& [text, balanced] : cases) EXPECT_EQ(Sql_Parens_Balanced(text), balanced) << text;
}

TEST(Sql_Lexer, Texts_Engines_Read_Differently_Are_Refused) {
  // text, accepted
  const std::pair<const char*, bool> cases[] = {
      {"SELECT A FROM T WHERE X = :P -- note", true},
      {"SELECT A -- note\nFROM T", true},
      {"SELECT A --\tnote\nFROM T", true},
      {"SELECT A FROM T --", true},
      {"SELECT 'a#b', \"--x\", `/*!c`, [d e] FROM T /* plain */", true},
      {"SELECT 1 --1 FROM T", false},
      {"SELECT A FROM T --x", false},
      {"SELECT A FROM T # note", false},
      {"SELECT /*! 1, */ A FROM T", false},
      {"SELECT /*M!100000 1, */ A FROM T", false},
      {"SELECT A FROM T WHERE 1=1 /* open", false},
      {"SELECT A FROM T WHERE X = 'open", false},
      {"SELECT A FROM T WHERE X = \"open", false},
      {"SELECT `open FROM T", false},
      {"SELECT [a'b] FROM T", false},
      {"SELECT A FROM T WHERE X = ?", false},
  };
  for (const auto& [text, accepted] : cases) {
    // A fresh string for each row keeps the reason of an earlier refusal from satisfying the check
    // that a reason is given exactly when the text is refused.
    std::string reason;
    EXPECT_EQ(Check_Sql_For_Engines(text, reason), accepted) << text;
    EXPECT_EQ(reason.empty(), accepted) << text;
  }
}

}  // namespace
}  // namespace vdo
