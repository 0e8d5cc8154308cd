// Arithmetic formulas over named values, such as the calculated column
// QTY*PRICE-DISC: a formula text is parsed once into a tree of nodes, each
// one operator with two operands; the caller gives values to the operand
// names (directly or through a value event) and asks the root for its value.
//
// The formula language:
//   - operators "*", "/", "%" (remainder) and "@" (integer quotient) bind
//     tighter than "+", "-" and "$"; operators of one level associate to the
//     left; parentheses group;
//   - operands are names or whole numbers made of the letters A-Z and a-z,
//     digits and "_"; names are upper-cased; blanks are ignored, and any other
//     character ends the operand it stands in and is dropped, so "2.5" is the
//     two operands 2 and 5 side by side (a node without operator, worth 0);
//   - every operator needs an operand on each side (there is no leading sign)
//     and parentheses must balance.
// A text that breaks these rules parses to no tree, as does a text holding a
// single operand; callers read a missing tree as a formula that is its
// single operand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// The value of Val1 and Val2 that means "no value given".
constexpr long double Exp_Unset_Value = 999999999999999.0L;

// Supplies the value of an operand name (upper-cased) that holds no value.
using T_Exp_Value_Event = std::function<long double(const std::string& operand)>;

// One node of a formula tree: Operand1 Op Operand2, where a sub-expression
// may take the place of either operand. The root owns the whole tree.
class O_Parse_Exp {
 public:
  // Texts empty, Val1 and Val2 unset, no sub-expressions, no parent, no
  // value event, an empty operand list.
  O_Parse_Exp();
  ~O_Parse_Exp();
  O_Parse_Exp(const O_Parse_Exp&) = delete;
  O_Parse_Exp& operator=(const O_Parse_Exp&) = delete;

  // The node's value. Each side is, in this order: the value given to it
  // (Val1/Val2 when not Exp_Unset_Value); the value of its sub-expression;
  // for an operand text that is a number (it begins with a digit), that
  // number; otherwise the value event's answer for the name, or 0 without an
  // event; an empty operand is 0. Values found so are not stored. The result
  // by Op: + - * as written; "/" is 0 when the second value is 0; "%" is the
  // remainder and "@" the integer quotient of positive values (0 when either
  // is 0 or negative); "$", no operator and any other give 0.
  long double Calc_Exp_Value() const;

  // Stores value at the first place where the name (upper-cased) is an
  // operand: this node's Operand1, then Operand2, then the subtree of Exp1,
  // then that of Exp2. '1' when stored; '0' when the name does not occur
  // (an empty name never occurs). A stored value wins over a number text and
  // over the value event.
  T_Logic Set_Operand_Value(std::string_view name, long double value);

  // Unsets Val1 and Val2 in the whole tree, so the next evaluation asks for
  // every operand again.
  void Init_Exp_Values();

  // Sets the value event on this node and on every node below it.
  void Set_Exp_Value_Event(const T_Exp_Value_Event& event);

  // On the root: every operand of the tree once, upper-cased, in the order
  // met walking node, Exp1, Exp2 (numbers included). Empty on other nodes.
  const TStringList& Operand_List() const { return F_Operand_List; }

  std::string Exp_Id;    // "_EXP_" + a number, unique within one parse
  std::string Op;        // the operator character; empty for two operands side by side
  std::string Operand1;  // upper-cased; empty where Exp1 takes its place
  std::string Operand2;  // upper-cased; empty where Exp2 takes its place
  long double Val1 = Exp_Unset_Value;
  long double Val2 = Exp_Unset_Value;
  std::unique_ptr<O_Parse_Exp> Exp1;
  std::unique_ptr<O_Parse_Exp> Exp2;
  O_Parse_Exp* Parent_Exp = nullptr;  // the node holding this one; nil for the root

 private:
  friend std::unique_ptr<O_Parse_Exp> Text2Parse_Exp(std::string_view text);

  long double side_value(long double val, const O_Parse_Exp* exp, const std::string& operand) const;

  T_Exp_Value_Event F_Exp_Value_Event;
  TStringList F_Operand_List;
};

// Parses a formula into its tree; nil when the text holds fewer than two
// operands joined by an operator ("A", "(A)", "") or breaks the formula
// language (unbalanced parentheses, an operator without an operand on each
// side, empty parentheses). Never reads past the text, loops or fails
// otherwise.
std::unique_ptr<O_Parse_Exp> Text2Parse_Exp(std::string_view text);

// The tokens of a formula: blanks removed, then "(", ")" and each operator
// character "$%*+-/@" a token of its own, runs of A-Z, a-z, 0-9 and "_" an
// operand token, every other byte dropped (ending the operand it stands in).
std::vector<std::string> Tokenize_Exp(std::string_view text);

// Kind of a token: 1 for "(", 2 for ")", 3 for a token beginning with an
// operator character, 4 for anything else (an operand).
int Exp_Token_Kind(std::string_view token);

}  // namespace vdo
