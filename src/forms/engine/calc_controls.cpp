// Calculated controls and columns of the data-entry engine: a number edit
// or a number column whose value is a formula over other controls and
// columns of the screen ("INV_AMOUNT-AMOUNT", "QTY*PRICE").
//
// Registration (activation, through `Adjust_Main_Controls`): each
// calculated id is kept once, upper-cased, in `Main_Calc_Ctrl_List`; each
// (calculated id, operand) pair once in `Calc_Ctrl_List` as "#ID;OPERAND".
// A formula of one operand and no operator ("QTY") has no parsed tree: it
// is registered and computed as that operand's value.
//
// Recalculation after a change of control C (`Calc_Exp_Ctrl`): a working
// copy W of the entries; while some entry of W contains ";" + C's id (by
// containment: QTY also matches the entries of QTY2, which only recomputes
// values that stay the same), its calculated control D leaves W (every
// "#D;" entry), is computed, and what depends on D is recalculated from D
// with the same W, depth first. Each calculated control is computed once
// per change, so a cycle of formulas ends.
//
// Operand values. For an edit's formula: a number edit's number, or a
// number column's total (a free formula text may bring extra fields, which
// come first). For a
// column's formula, row by row: a number edit's number, a number column's
// cell of the same row, any other control 0. A number text stands for
// itself. Whether an operand has a value is carried apart from the number,
// so every number (-999999 too) computes. An operand that names nothing
// and is not a number leaves the edit's value and the column's cells as
// they were and writes one line to the error log naming the screen, the
// control, its formula and the operand.
//
// While a recalculation runs, the cells and edits it writes start no
// recalculation of their own (it follows the dependents itself); controls
// and column totals are looked up once per recalculation.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "controls/edits/number_edit.h"
#include "core/err_log.h"
#include "core/expression.h"
#include "core/number.h"
#include "core/text.h"
#include "forms/engine/data_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

// One recalculation: the controls its operand names resolve to, with their
// kind, and the column totals it read. A total is read again after the
// recalculation writes that column.
class O_Calc_Pass {
 public:
  // A control and, when it is one, the number edit or number column it is.
  struct Target {
    O_CustomControl* control = nullptr;
    O_Num_EDIT* edit = nullptr;
    O_Num_Column* column = nullptr;
  };

  explicit O_Calc_Pass(O_Form& form) : f_form(form) {}

  // The form control of the id (component name or id), else the first grid
  // column of that id; no control when none.
  const Target& Resolve(const std::string& id) {
    const auto found = f_by_id.find(id);
    if (found != f_by_id.end()) return found->second;
    O_CustomControl* control = f_form.Get_Control(id);
    if (control == nullptr)
      for (O_CustomControl* candidate : f_form.Get_Controls())
        if (auto* grid = dynamic_cast<O_Custom_Grid*>(candidate))
          if ((control = grid->get_column_by_id(id)) != nullptr) break;
    return f_by_id.emplace(id, Of(control)).first->second;
  }

  const Target& Of(O_CustomControl* control) {
    const auto found = f_kinds.find(control);
    if (found != f_kinds.end()) return found->second;
    Target target;
    target.control = control;
    target.edit = dynamic_cast<O_Num_EDIT*>(control);
    if (target.edit == nullptr) target.column = dynamic_cast<O_Num_Column*>(control);
    return f_kinds.emplace(control, target).first->second;
  }

  long double Total(O_Num_Column* column) {
    const auto found = f_totals.find(column);
    if (found != f_totals.end()) return found->second;
    const long double total = column->Summed_Value();
    f_totals.emplace(column, total);
    return total;
  }
  void Column_Written(O_Num_Column* column) { f_totals.erase(column); }

 private:
  O_Form& f_form;
  std::unordered_map<std::string, Target> f_by_id;
  std::unordered_map<O_CustomControl*, Target> f_kinds;
  std::unordered_map<O_Num_Column*, long double> f_totals;
};

namespace {

using Target = O_Calc_Pass::Target;

// Keeps a pass on the form while it lives, unless one runs already.
class Pass_Scope {
 public:
  Pass_Scope(O_Form& form, O_Calc_Pass*& slot) : f_slot(slot) {
    if (f_slot == nullptr) {
      f_own = std::make_unique<O_Calc_Pass>(form);
      f_slot = f_own.get();
    }
  }
  ~Pass_Scope() {
    if (f_own) f_slot = nullptr;
  }
  Pass_Scope(const Pass_Scope&) = delete;
  Pass_Scope& operator=(const Pass_Scope&) = delete;
  O_Calc_Pass& pass() const { return *f_slot; }

 private:
  O_Calc_Pass*& f_slot;
  std::unique_ptr<O_Calc_Pass> f_own;
};

// The formula of a calculated edit or column: its tree, or the one operand
// of a formula without operator; nothing for an empty or broken formula.
struct Formula {
  O_Parse_Exp* tree = nullptr;
  TStringList single;

  const TStringList& operands() const { return tree != nullptr ? tree->Operand_List() : single; }
  bool empty() const { return tree == nullptr && single.empty(); }
};

// The one operand (upper-cased) of a formula made of a single operand
// token; none otherwise.
TStringList Single_Operand(const std::string& text) {
  const std::vector<std::string> tokens = Tokenize_Exp(text);
  if (tokens.size() != 1 || Exp_Token_Kind(tokens[0]) != 4) return {};
  return {Upper_Text(tokens[0])};
}

Formula Formula_Of(const Target& target) {
  Formula formula;
  if (target.edit != nullptr) {
    if (target.edit->Calculated() != kLogicTrue) return formula;
    formula.tree = target.edit->Parse_Exp();
    if (formula.tree == nullptr) formula.single = Single_Operand(target.edit->Calc_Exp());
  } else if (target.column != nullptr) {
    if (target.column->Calculated() != kLogicTrue) return formula;
    formula.tree = target.column->Parse_Exp();
    if (formula.tree == nullptr) formula.single = Single_Operand(target.column->Calc_Exp());
  }
  return formula;
}

// The value at every place of the tree where the name is an operand (a
// name may stand in a formula more than once).
void Give_Operand(O_Parse_Exp& node, const std::string& name, long double value) {
  if (node.Operand1 == name) node.Val1 = value;
  if (node.Operand2 == name) node.Val2 = value;
  if (node.Exp1) Give_Operand(*node.Exp1, name, value);
  if (node.Exp2) Give_Operand(*node.Exp2, name, value);
}

// A formula's value from its operands' values, asked by the operand's
// place in the list: the value, or the first operand that has none and is
// no number text.
struct Evaluation {
  long double value = 0;
  std::string missing;
};

template <typename Value_Of>
Evaluation Evaluate(O_Parse_Exp* tree, const TStringList& operands, Value_Of value_of) {
  Evaluation result;
  for (std::size_t index = 0; index < operands.size(); ++index) {
    const std::string& name = operands[index];
    const std::optional<long double> v = value_of(index);
    if (v) {
      if (tree != nullptr) Give_Operand(*tree, name, *v);
      else result.value = *v;
    } else if (Is_Num_Text(name) == kLogicTrue) {
      if (tree == nullptr) result.value = Text2Num(name);
    } else {
      result.missing = name;
      return result;
    }
  }
  if (tree != nullptr) result.value = tree->Calc_Exp_Value();
  return result;
}

// The id a control is known by in the lists: its id, else its component
// name, upper-cased.
std::string Calc_Id(const O_CustomControl* control) {
  return Upper_Text(control->ID().empty() ? control->Ctrl_Name() : control->ID());
}

void Log_Missing_Operand(O_Form& form, const Target& target, const std::string& operand) {
  const std::string formula = target.edit != nullptr ? target.edit->Calc_Exp() : target.column->Calc_Exp();
  Write_Err_Log(form.Getsession_id(), "Screen " + form.Form_Name() + ": calculated control " +
                                          Calc_Id(target.control) + " = \"" + formula + "\": operand " +
                                          operand + " names no control or column");
}

// "#" + id + ";": the start of every entry of the calculated id.
std::string Entry_Head(const std::string& id) { return "#" + id + ";"; }

int Find_Containing(const TStringList& list, const std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Registration

void O_Form::Set_Ctrl_Parse_Exp(O_CustomControl* Cont) {
  if (auto* edit = dynamic_cast<O_Num_EDIT*>(Cont)) edit->Set_Parse_Exp();
  else if (auto* column = dynamic_cast<O_Num_Column*>(Cont)) column->Set_Parse_Exp();
  else return;
  Pass_Scope scope(*this, f_calc_pass);
  const Formula formula = Formula_Of(scope.pass().Of(Cont));
  if (!formula.empty()) Add_Calc_Operand_List(Calc_Id(Cont), formula.operands());
}

void O_Form::Add_Calc_Operand_List(const std::string& Ctrl_Id, const TStringList& Operand_List) {
  const std::string id = Upper_Text(Ctrl_Id);
  if (std::find(F_Main_Calc_Ctrl_List.begin(), F_Main_Calc_Ctrl_List.end(), id) == F_Main_Calc_Ctrl_List.end())
    F_Main_Calc_Ctrl_List.push_back(id);
  for (const std::string& operand : Operand_List) {
    const std::string entry = Entry_Head(id) + Upper_Text(operand);
    if (std::find(F_Calc_Ctrl_List.begin(), F_Calc_Ctrl_List.end(), entry) == F_Calc_Ctrl_List.end())
      F_Calc_Ctrl_List.push_back(entry);
  }
  f_calc_affect_index.clear();
}

int O_Form::Ctrl_Affect_Calc_Ctrls(const std::string& Ctrl_Id) {
  const std::string id = Upper_Text(Ctrl_Id);
  const auto known = f_calc_affect_index.find(id);
  if (known != f_calc_affect_index.end()) return known->second;
  const int index = Find_Containing(F_Calc_Ctrl_List, ";" + id);
  f_calc_affect_index.emplace(id, index);
  return index;
}

std::string O_Form::Get_Ctrl_Affected_By_Calc_Ctrls(const std::string& Ctrl_Id, const TStringList& vCalc_Ctrl_List) {
  const int index = Find_Containing(vCalc_Ctrl_List, ";" + Upper_Text(Ctrl_Id));
  if (index < 0) return "";
  const std::string& entry = vCalc_Ctrl_List[static_cast<std::size_t>(index)];
  return entry.substr(1, entry.find(';') - 1);
}

// ---------------------------------------------------------------------------
// Recalculation

namespace {

// What depends on the id, from the working list W (see the file's head);
// the last calculation's answer, -1 when none ran.
int Calc_Dependents(O_Form& form, O_Calc_Pass& pass, const std::string& id, TStringList& work, int row) {
  int result = -1;
  for (;;) {
    const std::string dependent = form.Get_Ctrl_Affected_By_Calc_Ctrls(id, work);
    if (dependent.empty()) break;
    const std::string head = Entry_Head(dependent);
    std::erase_if(work, [&head](const std::string& entry) { return entry.compare(0, head.size(), head) == 0; });
    O_CustomControl* control = pass.Resolve(dependent).control;
    if (control == nullptr) break;
    result = form.Calculate_Ctrl(control, row);
    if (result == 0 && Find_Containing(work, ";" + dependent) >= 0)
      Calc_Dependents(form, pass, dependent, work, row);
  }
  return result;
}

}  // namespace

int O_Form::Calc_Exp_Ctrl(O_CustomControl* Cont, int Row_No) {
  // A write of the running recalculation: it follows the dependents itself.
  if (Cont == nullptr || f_calc_pass != nullptr) return 0;
  Pass_Scope scope(*this, f_calc_pass);
  TStringList work = F_Calc_Ctrl_List;
  return Calc_Dependents(*this, scope.pass(), Calc_Id(Cont), work, Row_No);
}

int O_Form::Calculate_Ctrl(O_CustomControl* Main_Ctrl, int Row_No) {
  Pass_Scope scope(*this, f_calc_pass);
  const Target& target = scope.pass().Of(Main_Ctrl);
  if (target.edit != nullptr) Calc_Main_Calc_Ctrl(Main_Ctrl);
  else if (target.column != nullptr) Calc_Main_Calc_Col(Main_Ctrl, Row_No);
  return 0;
}

int O_Form::Calc_Main_Calc_Ctrl(O_CustomControl* Main_Ctrl) {
  Pass_Scope scope(*this, f_calc_pass);
  O_Calc_Pass& pass = scope.pass();
  const Target& target = pass.Of(Main_Ctrl);
  const Formula formula = Formula_Of(target);
  if (target.edit == nullptr || formula.empty()) return -1;
  const TStringList& names = formula.operands();
  const Evaluation result =
      Evaluate(formula.tree, names, [&pass, &names](std::size_t index) -> std::optional<long double> {
        const Target& operand = pass.Resolve(names[index]);
        if (operand.edit != nullptr) return operand.edit->AsNum();
        if (operand.column != nullptr) return pass.Total(operand.column);
        return std::nullopt;
      });
  if (!result.missing.empty()) {
    Log_Missing_Operand(*this, target, result.missing);
    return -1;
  }
  target.edit->SetAsNum(result.value);
  return 0;
}

int O_Form::Calc_Main_Calc_Col(O_CustomControl* Main_Ctrl, int Row_No) {
  Pass_Scope scope(*this, f_calc_pass);
  O_Calc_Pass& pass = scope.pass();
  const Target& target = pass.Of(Main_Ctrl);
  const Formula formula = Formula_Of(target);
  O_Num_Column* column = target.column;
  if (column == nullptr || formula.empty()) return -1;
  // Each operand once, before any row: an unknown one fails before a cell
  // is written; an edit's number is the same on every row.
  struct Operand {
    O_Num_Column* cells = nullptr;
    std::optional<long double> value;
  };
  std::vector<Operand> operands;
  for (const std::string& name : formula.operands()) {
    const Target& found = pass.Resolve(name);
    Operand operand;
    if (found.edit != nullptr) operand.value = found.edit->AsNum();
    else if (found.column != nullptr) operand.cells = found.column;
    else if (found.control != nullptr) operand.value = 0.0L;
    else if (Is_Num_Text(name) != kLogicTrue) {
      Log_Missing_Operand(*this, target, name);
      return -1;
    }
    operands.push_back(operand);
  }
  const int first = Row_No > 0 ? Row_No : 1;
  const int last = Row_No > 0 ? std::min(Row_No, column->Cells_Count()) : column->Cells_Count();
  for (int row = first; row <= last; ++row) {
    const Evaluation result =
        Evaluate(formula.tree, formula.operands(), [&operands, row](std::size_t index) -> std::optional<long double> {
          const Operand& operand = operands[index];
          return operand.cells != nullptr ? operand.cells->Get_AsNum(row) : operand.value;
        });
    column->Set_AsNum(row, result.value);
  }
  pass.Column_Written(column);
  return 0;
}

// ---------------------------------------------------------------------------
// Free formulas

long double O_Form::Calc_num_exp_object(O_Parse_Exp* parse_exp, const O_Flds* extra_flds) {
  if (parse_exp == nullptr) return 0;
  Pass_Scope scope(*this, f_calc_pass);
  O_Calc_Pass& pass = scope.pass();
  const TStringList& operands = parse_exp->Operand_List();
  const Evaluation result = Evaluate(
      parse_exp, operands, [&pass, &operands, extra_flds](std::size_t index) -> std::optional<long double> {
        const std::string& name = operands[index];
        if (extra_flds != nullptr)
          if (O_Fld* field = extra_flds->Fld_Is_Exist(name)) return field->AsNum();
        const Target& operand = pass.Resolve(name);
        if (operand.edit != nullptr) return operand.edit->AsNum();
        if (operand.column != nullptr) return pass.Total(operand.column);
        return std::nullopt;
      });
  return result.missing.empty() ? result.value : -1;
}

long double O_Form::Calc_num_exp_text(const std::string& exp, const O_Flds* extra_flds) {
  const std::unique_ptr<O_Parse_Exp> tree = Text2Parse_Exp(exp);
  return tree ? Calc_num_exp_object(tree.get(), extra_flds) : 0;
}

void O_Form::Refresh_Calc_Ctrls(int Row) {
  Pass_Scope scope(*this, f_calc_pass);
  O_Calc_Pass& pass = scope.pass();
  // Each calculated control once, the calculated operands of its formula
  // before it (a cycle is cut where it closes).
  std::unordered_set<std::string> seen;
  std::function<void(const std::string&)> visit = [&](const std::string& id) {
    if (!seen.insert(id).second) return;
    const std::string head = Entry_Head(id);
    for (const std::string& entry : F_Calc_Ctrl_List)
      if (entry.compare(0, head.size(), head) == 0) {
        const std::string operand = entry.substr(head.size());
        if (std::find(F_Main_Calc_Ctrl_List.begin(), F_Main_Calc_Ctrl_List.end(), operand) !=
            F_Main_Calc_Ctrl_List.end())
          visit(operand);
      }
    if (O_CustomControl* control = pass.Resolve(id).control) Calculate_Ctrl(control, Row);
  };
  for (const std::string& id : TStringList(F_Main_Calc_Ctrl_List)) visit(id);
}

}  // namespace vdo
