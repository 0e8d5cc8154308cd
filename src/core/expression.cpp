// Arithmetic formulas over named values: tokenising, reduction into a tree of
// nodes, and evaluation.
//
// Reduction works on the token list until one token is left. Each round picks
// a range: the innermost parenthesised group when there is a "(", otherwise
// the first "*", "/", "%" or "@" (else the first "+", "-" or "$") with the
// operand on each side, otherwise two operands side by side. A group loses
// its parentheses (its inside, when longer than one token, is first reduced
// on its own); any other range becomes a node whose id token takes the
// range's place. Every round removes at least one token or stops with a
// failure, so reduction always ends; a range that is not operand-operator-
// operand or two operands side by side is a failure, which makes the text
// parse to no tree.
#include "core/expression.h"

#include <cstddef>
#include <utility>

#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"

namespace vdo {

namespace {

bool is_operator_char(char c) {
  switch (c) {
    case '$': case '%': case '*': case '+': case '-': case '/': case '@':
      return true;
    default:
      return false;
  }
}

bool is_operand_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A token during reduction: either text from the formula or a node built in
// an earlier round. A node is always an operand, whatever a name in the
// formula looks like, so a name such as "_EXP_1" never links to a node.
struct Exp_Token {
  std::string text;
  O_Parse_Exp* node = nullptr;
};

int kind_of(const Exp_Token& token) { return token.node != nullptr ? 4 : Exp_Token_Kind(token.text); }

// Reduction state shared by the rounds of one parse: the node counter and
// the nodes that no parent holds yet (owned here until linked, so a failed
// parse frees every node it made).
class Exp_Builder {
 public:
  // Reduces the tokens until one is left. False when the tokens break the
  // formula language.
  bool Build_Exp_Nodes(std::vector<Exp_Token>& tokens);

  // Takes a node out of the unlinked ones.
  std::unique_ptr<O_Parse_Exp> take(O_Parse_Exp* node);

 private:
  bool Find_Exp_Range(const std::vector<Exp_Token>& tokens, std::size_t& first, std::size_t& last) const;
  // The operator to reduce first: the first of "%*/@", else the first of
  // any kind; -1 when there is none.
  static long Find_Exp_Operator(const std::vector<Exp_Token>& tokens);
  // Links an operand token into a new node: a node becomes the sub-
  // expression, a text the operand.
  void link_sub_exps(O_Parse_Exp& node, const Exp_Token& token, bool first);

  int f_counter = 0;
  std::vector<std::unique_ptr<O_Parse_Exp>> f_unlinked;
};

std::unique_ptr<O_Parse_Exp> Exp_Builder::take(O_Parse_Exp* node) {
  for (auto it = f_unlinked.begin(); it != f_unlinked.end(); ++it) {
    if (it->get() != node) continue;
    std::unique_ptr<O_Parse_Exp> taken = std::move(*it);
    f_unlinked.erase(it);
    return taken;
  }
  return nullptr;
}

long Exp_Builder::Find_Exp_Operator(const std::vector<Exp_Token>& tokens) {
  long any = -1;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (kind_of(tokens[i]) != 3) continue;
    const char c = tokens[i].text[0];
    if (c == '%' || c == '*' || c == '/' || c == '@') return static_cast<long>(i);
    if (any < 0) any = static_cast<long>(i);
  }
  return any;
}

bool Exp_Builder::Find_Exp_Range(const std::vector<Exp_Token>& tokens, std::size_t& first,
                                 std::size_t& last) const {
  std::size_t close = tokens.size();
  bool has_open = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const int k = kind_of(tokens[i]);
    if (k == 1) has_open = true;
    if (k == 2) {
      close = i;
      break;
    }
  }
  if (has_open || close < tokens.size()) {
    if (close == tokens.size()) return false;  // "(" never closed
    for (std::size_t i = close; i-- > 0;) {
      if (kind_of(tokens[i]) != 1) continue;
      first = i;
      last = close;
      return true;
    }
    return false;  // ")" before any "("
  }
  const long op = Find_Exp_Operator(tokens);
  if (op >= 0) {
    const std::size_t at = static_cast<std::size_t>(op);
    if (at == 0 || at + 1 >= tokens.size()) return false;  // dangling operator
    first = at - 1;
    last = at + 1;
    return true;
  }
  // Operands side by side: the first two make a node without operator.
  first = 0;
  last = 1;
  return true;
}

void Exp_Builder::link_sub_exps(O_Parse_Exp& node, const Exp_Token& token, bool first) {
  std::unique_ptr<O_Parse_Exp>& place = first ? node.Exp1 : node.Exp2;
  if (token.node == nullptr) {
    (first ? node.Operand1 : node.Operand2) = token.text;
    return;
  }
  place = take(token.node);
  place->Parent_Exp = &node;
}

bool Exp_Builder::Build_Exp_Nodes(std::vector<Exp_Token>& tokens) {
  while (tokens.size() > 1) {
    ++f_counter;
    std::size_t first = 0;
    std::size_t last = 0;
    if (!Find_Exp_Range(tokens, first, last)) return false;
    const std::size_t length = last - first + 1;
    const bool group = kind_of(tokens[first]) == 1 && kind_of(tokens[last]) == 2;

    if (group && first == 0 && last + 1 == tokens.size()) {
      tokens.pop_back();
      tokens.erase(tokens.begin());
      continue;
    }
    if (group && length == 3) {
      if (kind_of(tokens[first + 1]) != 4) return false;  // "(+)"
      tokens.erase(tokens.begin() + static_cast<long>(last));
      tokens.erase(tokens.begin() + static_cast<long>(first));
      continue;
    }
    if (group && length > 3) {
      std::vector<Exp_Token> inner(tokens.begin() + static_cast<long>(first),
                                   tokens.begin() + static_cast<long>(last) + 1);
      if (!Build_Exp_Nodes(inner) || inner.size() != 1 || kind_of(inner[0]) != 4) return false;
      tokens.erase(tokens.begin() + static_cast<long>(first) + 1, tokens.begin() + static_cast<long>(last) + 1);
      tokens[first] = std::move(inner[0]);
      continue;
    }

    // A node: operand operator operand, or two operands side by side.
    std::string op;
    if (length == 3) {
      if (kind_of(tokens[first]) != 4 || kind_of(tokens[first + 1]) != 3 || kind_of(tokens[first + 2]) != 4)
        return false;
      op = tokens[first + 1].text;
    } else if (length != 2 || kind_of(tokens[first]) != 4 || kind_of(tokens[last]) != 4) {
      return false;  // "()" and other stray ranges
    }
    auto node = std::make_unique<O_Parse_Exp>();
    node->Exp_Id = "_EXP_" + std::to_string(f_counter);
    node->Op = op;
    link_sub_exps(*node, tokens[first], true);
    link_sub_exps(*node, tokens[last], false);
    Exp_Token replacement{node->Exp_Id, node.get()};
    f_unlinked.push_back(std::move(node));
    tokens.erase(tokens.begin() + static_cast<long>(first) + 1, tokens.begin() + static_cast<long>(last) + 1);
    tokens[first] = std::move(replacement);
  }
  return true;
}

// Upper-cases the operands of the tree in place and lists each non-empty one
// once in the root's operand list, walking node, Exp1, Exp2.
void Collect_Exp_Operands(O_Parse_Exp& node, TStringList& list) {
  for (std::string* operand : {&node.Operand1, &node.Operand2}) {
    *operand = Upper_Text(*operand);
    if (operand->empty()) continue;
    bool listed = false;
    for (const std::string& known : list) listed = listed || known == *operand;
    if (!listed) list.push_back(*operand);
  }
  if (node.Exp1) Collect_Exp_Operands(*node.Exp1, list);
  if (node.Exp2) Collect_Exp_Operands(*node.Exp2, list);
}

}  // namespace

O_Parse_Exp::O_Parse_Exp() = default;
O_Parse_Exp::~O_Parse_Exp() = default;

long double O_Parse_Exp::side_value(long double val, const O_Parse_Exp* exp, const std::string& operand) const {
  if (val != Exp_Unset_Value) return val;
  if (exp != nullptr) return exp->Calc_Exp_Value();
  if (operand.empty()) return 0;
  // Only a text beginning with a digit is a number: a name such as E or E1
  // would otherwise pass the number test and read as 0.
  if (operand[0] >= '0' && operand[0] <= '9' && Is_Num_Text(operand) == kLogicTrue) return Text2Num(operand);
  if (F_Exp_Value_Event) return F_Exp_Value_Event(operand);
  return 0;
}

long double O_Parse_Exp::Calc_Exp_Value() const {
  const long double first = side_value(Val1, Exp1.get(), Operand1);
  const long double second = side_value(Val2, Exp2.get(), Operand2);
  switch (Op.empty() ? '\0' : Op[0]) {
    case '+': return first + second;
    case '-': return first - second;
    case '*': return first * second;
    case '/': return Safe_Div(first, second);
    case '%': return Mod_Num(first, second);
    case '@': return Div_Int(first, second);
    default: return 0;
  }
}

T_Logic O_Parse_Exp::Set_Operand_Value(std::string_view name, long double value) {
  const std::string key = Upper_Text(name);
  if (key.empty()) return kLogicFalse;
  if (Operand1 == key) {
    Val1 = value;
    return kLogicTrue;
  }
  if (Operand2 == key) {
    Val2 = value;
    return kLogicTrue;
  }
  if (Exp1 && Exp1->Set_Operand_Value(key, value) == kLogicTrue) return kLogicTrue;
  if (Exp2 && Exp2->Set_Operand_Value(key, value) == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

void O_Parse_Exp::Init_Exp_Values() {
  Val1 = Exp_Unset_Value;
  Val2 = Exp_Unset_Value;
  if (Exp1) Exp1->Init_Exp_Values();
  if (Exp2) Exp2->Init_Exp_Values();
}

void O_Parse_Exp::Set_Exp_Value_Event(const T_Exp_Value_Event& event) {
  F_Exp_Value_Event = event;
  if (Exp1) Exp1->Set_Exp_Value_Event(event);
  if (Exp2) Exp2->Set_Exp_Value_Event(event);
}

std::vector<std::string> Tokenize_Exp(std::string_view text) {
  const std::string compact = Remove_Blanks(text);
  std::vector<std::string> tokens;
  std::string operand;
  auto end_operand = [&] {
    if (!operand.empty()) tokens.push_back(std::move(operand));
    operand.clear();
  };
  for (const char c : compact) {
    if (is_operand_char(c)) {
      operand.push_back(c);
    } else if (c == '(' || c == ')' || is_operator_char(c)) {
      end_operand();
      tokens.emplace_back(1, c);
    } else {
      end_operand();
    }
  }
  end_operand();
  return tokens;
}

int Exp_Token_Kind(std::string_view token) {
  if (token == "(") return 1;
  if (token == ")") return 2;
  if (!token.empty() && is_operator_char(token[0])) return 3;
  return 4;
}

std::unique_ptr<O_Parse_Exp> Text2Parse_Exp(std::string_view text) {
  std::vector<Exp_Token> tokens;
  int depth = 0;
  for (std::string& t : Tokenize_Exp(text)) {
    const int k = Exp_Token_Kind(t);
    if (k == 1) ++depth;
    if (k == 2 && --depth < 0) return nullptr;
    tokens.push_back(Exp_Token{std::move(t), nullptr});
  }
  if (depth != 0) return nullptr;

  Exp_Builder builder;
  if (!builder.Build_Exp_Nodes(tokens)) return nullptr;
  if (tokens.size() != 1 || tokens[0].node == nullptr) return nullptr;  // a single operand, or nothing
  std::unique_ptr<O_Parse_Exp> root = builder.take(tokens[0].node);
  Collect_Exp_Operands(*root, root->F_Operand_List);
  return root;
}

}  // namespace vdo
