// The formula evaluator: the tree that formulas parse into, the values it
// gives, texts that parse to no tree, and random formulas checked against
// Python's own evaluation (fixtures/expression_formulas.txt, written by
// fixtures/expression_formulas.py).
#include "core/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vdo {
namespace {

// The tree as a fully parenthesised text: "(A+(B*C))"; a node without
// operator shows a blank between its operands.
std::string Shape(const O_Parse_Exp& node) {
  // A subtree takes precedence over the operand text on the same side, since a side holds one or
  // the other.
  auto side = [](const std::unique_ptr<O_Parse_Exp>& exp, const std::string& operand) {
    return exp ? Shape(*exp) : operand;
  };
  const std::string op = node.Op.empty() ? " " : node.Op;
  return "(" + side(node.Exp1, node.Operand1) + op + side(node.Exp2, node.Operand2) + ")";
}

T_Exp_Value_Event Values(std::map<std::string, long double> values) {
  // The map is copied into the lambda, so the event may outlive the argument. The lookup is
  // case-sensitive and the parser upper-cases names, so keys must be upper case; an unknown name
  // gives 0.
  return [values](const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? 0.0L : it->second;
  };
}

TEST(Expression, TreeFollowsPrecedenceAssociationAndParentheses) {
  struct Case { const char* name; const char* text; const char* shape; };
  // Association changes results: with 9, 4 and 3, ((A-B)-C) is 2, while (A-(B-C)) would be 8. In
  // "QTY*2.5" the point is dropped, leaving 2 and 5 side by side, and a node without operator
  // joins them above the product.
  const Case cases[] = {
      {"product before sum", "A+B*C", "(A+(B*C))"},
      {"two products then difference", "A*B-C*D", "((A*B)-(C*D))"},
      {"difference associates left", "A-B-C", "((A-B)-C)"},
      {"quotient then product, left", "A/B*C", "((A/B)*C)"},
      {"remainder and quotient bind tight", "A+B%C-D@E", "((A+(B%C))-(D@E))"},
      {"dollar on the low level", "A$B*C", "(A$(B*C))"},
      {"group first", "(A+B)*C", "((A+B)*C)"},
      {"group on the right", "A-(B-C)", "(A-(B-C))"},
      {"nested groups", "((A+B)*(C-D))/E", "(((A+B)*(C-D))/E)"},
      {"redundant parentheses", "(((A))+((B)))", "(A+B)"},
      {"whole text in parentheses", "((A*B))", "(A*B)"},
      {"blanks ignored, names upper-cased", " qty * price - disc ", "((QTY*PRICE)-DISC)"},
      {"point splits an operand", "QTY*2.5", "((QTY*2) 5)"},
      {"groups side by side", "(A)(B)", "(A B)"},
      {"three operands side by side", "A.B,C", "((A B) C)"},
  };
  for (const Case& c : cases) {
    auto root = Text2Parse_Exp(c.text);
    ASSERT_NE(root, nullptr) << c.name;
    EXPECT_EQ(Shape(*root), c.shape) << c.name;
    // Also holds for texts with redundant outer parentheses, which must not leave a node above the
    // root.
    EXPECT_EQ(root->Parent_Exp, nullptr) << c.name;
  }
}

TEST(Expression, NodesKnowTheirParentAndCarryDistinctIds) {
  auto root = Text2Parse_Exp("(A+B)*(C+D)");
  ASSERT_NE(root, nullptr);
  // Both children are checked first because the lines below dereference them.
  ASSERT_TRUE(root->Exp1 && root->Exp2);
  EXPECT_EQ(root->Exp1->Parent_Exp, root.get());
  EXPECT_EQ(root->Exp2->Parent_Exp, root.get());
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(root->Exp1->Exp_Id.rfind("_EXP_", 0), 0u);
  EXPECT_NE(root->Exp1->Exp_Id, root->Exp2->Exp_Id);
  EXPECT_NE(root->Exp_Id, root->Exp1->Exp_Id);
  // Both sides of the root are groups, so its operand texts stay empty.
  EXPECT_TRUE(root->Operand1.empty() && root->Operand2.empty());
}

TEST(Expression, SingleOperandOrBrokenTextGivesNoTree) {
  struct Case { const char* name; const char* text; };
  // A node needs two sides, so a lone operand gives no tree even in parentheses. Signs are not
  // unary operators, which rules out "-A+B". In "A)+(B" the counts match, but the depth falls to
  // -1 at the first parenthesis.
  const Case cases[] = {
      {"empty", ""},
      {"blanks", "   "},
      {"single name", "A"},
      {"name in parentheses", "(A)"},
      {"number in double parentheses", "((12))"},
      {"only dropped characters", ".,;"},
      {"unclosed group", "(A+B"},
      {"unopened group", "A+B)"},
      {"reversed parentheses", ")A+B("},
      {"balanced count, wrong order", "A)+(B"},
      {"trailing operator", "A+"},
      {"leading operator", "+A"},
      {"leading sign", "-A+B"},
      {"operator after operator", "A+*B"},
      {"operator alone", "*"},
      {"empty parentheses", "()"},
      {"empty group in a sum", "A+()"},
      {"operator in a group", "A(+)B"},
      {"dangling operator in a group", "A*(B+)"},
      {"operator before a group", "(*A)+B"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text2Parse_Exp(c.text), nullptr) << c.name;
}

TEST(Expression, SpecialOperatorsAndDivisionByZero) {
  struct Case { const char* name; const char* text; long double value; };
  // 17 is 3*5+2, so % gives 2 and @ gives 3. Zero divisors yield 0 instead of an error, also when
  // the divisor is a computed group, and so do % and @ with a negative operand. Negatives are
  // written as (0-17) because a leading sign does not parse.
  const Case cases[] = {
      {"remainder", "17%5", 2},
      {"integer quotient", "17@5", 3},
      {"division", "7/2", 3.5L},
      {"division by zero", "7/0", 0},
      {"division by a zero group", "7/(3-3)", 0},
      {"remainder by zero", "5%0", 0},
      {"integer quotient by zero", "5@0", 0},
      {"remainder of a negative", "(0-17)%5", 0},
      {"integer quotient of a negative", "17@(0-5)", 0},
      {"dollar", "4$2", 0},
      {"operands side by side", "QTY*2.5", 0},
      {"whole number operand with exponent", "1E3+1", 1001},
  };
  for (const Case& c : cases) {
    auto root = Text2Parse_Exp(c.text);
    ASSERT_NE(root, nullptr) << c.name;
    EXPECT_EQ(root->Calc_Exp_Value(), c.value) << c.name;
  }
}

TEST(Expression, OperandValuesComeFromSetValuesThenNumbersThenTheEvent) {
  auto root = Text2Parse_Exp("A*B+C");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Calc_Exp_Value(), 0) << "no values and no event";

  // The event is set on the root, but A and B belong to the child node for the product: 2*3+4 is
  // 10.
  root->Set_Exp_Value_Event(Values({{"A", 2}, {"B", 3}, {"C", 4}}));
  EXPECT_EQ(root->Calc_Exp_Value(), 10) << "the event reaches every node";

  // The given 40 replaces the event's 4 for C, so the result is 6+40.
  EXPECT_EQ(root->Set_Operand_Value("c", 40), kLogicTrue) << "names ignore case";
  EXPECT_EQ(root->Calc_Exp_Value(), 46);
  EXPECT_EQ(root->Set_Operand_Value("Z", 1), kLogicFalse);
  // The root's left side is a subtree, so its operand text is empty. Plain name comparison would
  // match it and store a value there.
  EXPECT_EQ(root->Set_Operand_Value("", 1), kLogicFalse) << "an empty name is no operand";
  EXPECT_EQ(root->Calc_Exp_Value(), 46) << "a node's place was not overwritten";

  // Drops the given values but keeps the event, so C is 4 again.
  root->Init_Exp_Values();
  EXPECT_EQ(root->Calc_Exp_Value(), 10);

  // A given value wins over a number text as well.
  auto numbers = Text2Parse_Exp("2*3");
  ASSERT_NE(numbers, nullptr);
  // The operand text "3" serves as a name here, which makes the product 2*10.
  EXPECT_EQ(numbers->Set_Operand_Value("3", 10), kLogicTrue);
  EXPECT_EQ(numbers->Calc_Exp_Value(), 20);
}

TEST(Expression, ValueIsStoredAtTheFirstPlaceOnly) {
  auto root = Text2Parse_Exp("A*A");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Set_Operand_Value("A", 5), kLogicTrue);
  EXPECT_EQ(root->Val1, 5);
  EXPECT_EQ(root->Val2, Exp_Unset_Value);
  EXPECT_EQ(root->Calc_Exp_Value(), 0) << "the second A has no value and there is no event";
  // The first A keeps its given 5 and the second now gets 3 from the event, so the product is 15.
  root->Set_Exp_Value_Event(Values({{"A", 3}}));
  EXPECT_EQ(root->Calc_Exp_Value(), 15);
}

TEST(Expression, NamesThatLookLikeNumbersOrNodesAreAskedForByName) {
  // E and E1 resemble pieces of a number with exponent, and the _EXP_ names resemble generated
  // node ids; all must still reach the event. In the last case A is not in the map and gives 0, so
  // the result is 5*(0+7).
  const auto event = Values({{"E", 2}, {"E1", 3}, {"_EXP_1", 5}, {"_EXP_2", 7}});
  struct Case { const char* text; long double value; };
  const Case cases[] = {{"E*E1", 6}, {"_EXP_1+_EXP_2", 12}, {"(_EXP_1)*(A+_EXP_2)", 35}};
  for (const Case& c : cases) {
    auto root = Text2Parse_Exp(c.text);
    ASSERT_NE(root, nullptr) << c.text;
    root->Set_Exp_Value_Event(event);
    EXPECT_EQ(root->Calc_Exp_Value(), c.value) << c.text;
  }
}

TEST(Expression, OperandListHoldsEachOperandOnceInOrderMet) {
  auto root = Text2Parse_Exp("qty*PRICE-Qty");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Operand_List(), (TStringList{"QTY", "PRICE"}));
  // The child holds both QTY and PRICE, yet its own list is empty: the names are collected at the
  // root.
  EXPECT_TRUE(root->Exp1->Operand_List().empty());

  auto with_numbers = Text2Parse_Exp("(A+2)*(2-B)");
  ASSERT_NE(with_numbers, nullptr);
  // Numbers are listed as operands too, and the 2 found in both groups appears once.
  EXPECT_EQ(with_numbers->Operand_List(), (TStringList{"A", "2", "B"}));
}

TEST(Expression, TokensAndTheirKinds) {
  EXPECT_EQ(Tokenize_Exp(" QTY * 2.5 "), (std::vector<std::string>{"QTY", "*", "2", "5"}));
  // The byte outside ASCII is dropped but still ends a token, so b and x do not merge. Letters
  // keep their case here; upper-casing shows up in the parsed tree.
  EXPECT_EQ(Tokenize_Exp("a_1+(b\xC7x)"), (std::vector<std::string>{"a_1", "+", "(", "b", "x", ")"}));
  EXPECT_EQ(Tokenize_Exp("$%*+-/@"), (std::vector<std::string>{"$", "%", "*", "+", "-", "/", "@"}));
  EXPECT_TRUE(Tokenize_Exp(" ., ").empty());
  EXPECT_EQ(Exp_Token_Kind("("), 1);
  EXPECT_EQ(Exp_Token_Kind(")"), 2);
  EXPECT_EQ(Exp_Token_Kind("@"), 3);
  // Kind 4 is an operand; 1 and 2 are the opening and closing parenthesis, and 3 is an operator.
  EXPECT_EQ(Exp_Token_Kind("QTY"), 4);
}

// Formulas of + - * / and parentheses over whole numbers and A..D, with the
// value Python computed for each.
TEST(Expression, RandomFormulasMatchPythonEvaluation) {
  std::ifstream in(std::string(VDO_CORE_FIXTURES_DIR) + "/expression_formulas.txt");
  ASSERT_TRUE(in) << "fixture missing";
  const auto event = Values({{"A", 7}, {"B", -3}, {"C", 12}, {"D", 0}});
  int checked = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # carry no formula and are not counted.
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string text = line.substr(0, tab);
    // The expected value follows the tab. stold throws on text that is no number, which fails the
    // test.
    const long double expected = std::stold(line.substr(tab + 1));
    auto root = Text2Parse_Exp(text);
    ASSERT_NE(root, nullptr) << text;
    root->Set_Exp_Value_Event(event);
    const long double value = root->Calc_Exp_Value();
    // The tolerance is relative for large values and absolute below 1: an expected 2000 allows
    // 2e-6, an expected 0.5 allows 1e-9.
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(expected),
                1e-9 * std::max(1.0, std::fabs(static_cast<double>(expected))))
        << text;
    ++checked;
  }
  // Without this count, an empty or shortened fixture would pass with little or nothing compared.
  EXPECT_EQ(checked, 400);
}

// Random texts over the formula alphabet must parse (or not) and evaluate
// without failing; texts with unbalanced parentheses never give a tree.
TEST(Expression, RandomMalformedTextsNeitherFailNorHang) {
  const std::string alphabet = "AB12_()()+-*/%@$ .\xC7";
  // The fixed seed repeats the same texts from run to run with the same standard library; the
  // distributions may map the numbers differently in another one.
  std::mt19937 rng(1162);
  std::uniform_int_distribution<std::size_t> length(0, 24);
  // The bounds are inclusive, so the last index is the size minus 1.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  int trees = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const std::size_t n = length(rng);
    int depth = 0;
    bool balanced = true;
    for (std::size_t k = 0; k < n; ++k) {
      const char c = alphabet[pick(rng)];
      text.push_back(c);
      if (c == '(') ++depth;
      // The depth drops only on a closing parenthesis. Falling below 0 marks the text for good, so
      // ")(" counts as unbalanced although its depth ends at 0.
      if (c == ')' && --depth < 0) balanced = false;
    }
    balanced = balanced && depth == 0;
    auto root = Text2Parse_Exp(text);
    // The check runs one way: a balanced text such as "()" may give no tree, but a tree requires
    // balance.
    if (!root) continue;
    ++trees;
    EXPECT_TRUE(balanced) << text;
    // B is 0 so that divisions by zero occur among the random formulas.
    root->Set_Exp_Value_Event(Values({{"A", 3}, {"B", 0}}));
    // The values do not matter here, only that evaluating, setting and clearing return normally.
    static_cast<void>(root->Calc_Exp_Value());
    static_cast<void>(root->Set_Operand_Value("A", 1));
    root->Init_Exp_Values();
  }
  // Makes sure the loop got past the null check often enough to test evaluation at all.
  EXPECT_GT(trees, 100) << "the alphabet should give some well-formed texts";
}

}  // namespace
}  // namespace vdo
