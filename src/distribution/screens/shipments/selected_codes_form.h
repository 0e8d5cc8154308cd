// The code selection list `To_selected_codes` (screen o_selected_codes,
// screen id O_SELECTED_CODES until its opener renames it "SELECT_" + the
// dictionary id): a small dialog in which the user picks any number of
// codes of one dictionary (shipment zones, for example), each checked as an
// existing detail code of that dictionary and shown with its name, and
// which hands the chosen codes back to a list box of the calling screen or
// turns them into an SQL condition. Its process button is hidden and its
// process does nothing: the user closes it.
//
// Grid ID_GRID ("Selected Codes", row key ID_COL): COUNTER, ID_COL (the
// code: an existing detail code of the dictionary, checked when changed; a
// code already in the list is refused with -1130) and ID_NAME (the code's
// name, shown).
//
// `get_codes_filter` hands back SQL text: each code is written as one
// literal of the neutral form (data layer's `Sql_Literal`), so a code
// holding a quote stays one value and cannot widen the condition.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_PreListBox;

class To_selected_codes : public O_PForm {
 public:
  // The engine's creation and the grid ID_GRID.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The dictionary of the codes: the code column takes it with its
  // settings and caption; the name column's caption follows.
  const std::string& codes_dict_id() const { return f_codes_dict_id; }
  void Setcodes_dict_id(const std::string& dict_id);
  // The caller's condition on the codes' search (SQL text; empty: none).
  const std::string& search_condition() const { return f_search_condition; }
  void Setsearch_condition(const std::string& condition) { f_search_condition = condition; }
  // The alias (with its dot, "A.") and field the filter is written for.
  void Settable_alias(const std::string& alias) { f_table_alias = alias; }
  void Setfld_name(const std::string& name) { f_fld_name = name; }

  // "((A.F= "01") OR (A.F= "02"))" over the chosen codes, with the alias
  // set and the field `fld_name` (empty: the field set); "" for none.
  std::string get_codes_filter(const std::string& fld_name);
  // The chosen codes in grid order.
  void fill_codes2text_list(TStringList& sl);
  // The grid cleared, then each code typed into the next row and checked
  // without messages; a refused code leaves no row.
  void fill_codes_from_text_list(const TStringList& sl);
  // The list box emptied, then one item per chosen code: its names as the
  // texts, the code as the stored value of both languages.
  void fill_codes2listbox(O_PreListBox& listbox);
  // `fill_codes_from_text_list` over the list box's stored codes.
  void fill_codes_from_listbox(O_PreListBox& listbox);

  void ID_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The process button hidden.
  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);

  O_Grid* Id_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
  std::string f_codes_dict_id;
  std::string f_search_condition;
  std::string f_table_alias;
  std::string f_fld_name;
};

// Runs the dialog over the list box: its codes shown checked and named,
// the dialog shown modally, the grid written back into the list box however
// the dialog closed. `language` is not used (the application's language
// is). 0; -1 when the list box is missing or the dictionary id is empty
// (nothing happens then).
int Select_Codes_Into_ListBox(T_Language language, const std::string& session_id, const std::string& dict_id,
                              O_PreListBox* listbox, const std::string& search_condition);

}  // namespace vdo
