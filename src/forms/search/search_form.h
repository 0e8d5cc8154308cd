// `O_Query_Search_Form`: the base of every search screen. A code control
// or a grid column opens it to let the user find records and choose one
// (a control) or several (a column); it holds one search grid
// (grids/search/search_grid.h), the search tool bar with its search edit,
// optional search boxes over the grid's columns and the column filter
// dialog (forms/utilities/col_filter.h).
//
// Life: made by class ("T" + search id) or for a dictionary
// (`Create_Default_Search_Form`), prepared by the opening control, shown
// modally and started: activation loads the grid. The user types (the
// window goes to the first record starting with the text), filters (the
// search boxes and the search edit, or the filter dialog), orders by a
// header or Ctrl+1..9, marks, and chooses (Enter, double click, the choose
// button): a control takes the first marked record's value, a column's
// grid takes every marked record in the rows from its current row on.
// Cancel closes without returning anything. The opener frees the screen.
//
// Filters never paste what the user typed into SQL: a search box's text is
// a bound LIKE pattern (its "%" and "_" taken literally); the filter dialog's
// conditions are written through the one literal routine of the data layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/services/search_screen.h"
#include "core/field_list.h"
#include "core/value.h"
#include "forms/engine/med_form.h"
#include "grids/search/search_grid.h"

namespace vdo {

class O_Column;
class O_ComboBox;
class O_Control;
class O_EDIT;
class O_SForm_ToolBar;
class TQ_Extra_Col_Filter;

class O_Query_Search_Form : public O_MedForm, public O_Search_Grid_Host {
 public:
  O_Query_Search_Form();
  ~O_Query_Search_Form() override;

  // The engine's creation, then the search tool bar, its buttons' clicks
  // and its search edit; form type ftSearch_Form; create_search_ctrls from
  // the screen's O_SFrmProp; the rows fitted to the height.
  void Create(QWidget* owner) override;

  // ---- The grid (the stored one, else the first on the screen)
  O_Query_Search_Grid* Search_grid();
  // Makes the screen's grid when a class builds it in code.
  O_Query_Search_Grid* Make_Search_Grid();
  // A column of that grid with its captions (the first language's in
  // UTF-8) and width.
  O_Column* Add_Search_Column(const std::string& id, T_Control_Type type, const char* atext_utf8, const char* ltext,
                              int width);
  // The code-built grid made as wide as its columns, centred, its rows
  // fitted.
  void Fit_Search_Grid();
  // The table the definition names, when the opening control gave none
  // (a search opened by no control).
  void Take_Definition_Table();

  // ---- What the opening control sets
  T_Search_Parent_Type Parent_Type() const { return F_Parent_Type; }
  void SetParent_Type(T_Search_Parent_Type type) { F_Parent_Type = type; }
  O_CustomControl* Parent_Control() const { return F_Parent_Control; }
  void SetParent_Control(O_CustomControl* control) { F_Parent_Control = control; }
  o_Abs_form* Parent_Form() const { return F_Parent_Form; }
  void SetParent_Form(o_Abs_form* form) { F_Parent_Form = form; }
  O_Flds& Selected_Flds() { return F_Selected_Flds; }
  O_EDIT* Edit_Search() const { return F_Edit_Search; }
  T_Logic create_search_ctrls() const { return f_create_search_ctrls; }
  void Setcreate_search_ctrls(T_Logic v);
  const std::vector<O_Control*>& Search_Ctrls() const { return f_search_ctrl_list; }
  TQ_Extra_Col_Filter* Extra_Filter_Form() const { return F_Extra_Filter_Form.get(); }

  // ---- The grid's host
  O_CustomControl* Search_Parent_Control() const override { return F_Parent_Control; }
  std::unique_ptr<O_Flds> Parent_Form_Flds(T_Language language) override;
  void set_search_edit_dict(const std::string& dict_id) override;
  void adjust_Search_grid_ctrls() override;
  void Choose_Element() override;

  // ---- Activation and language
  int Activate_Form() override;
  void After_Activate_Form() override;
  void Set_Lang(T_Language language) override;

  // ---- Searching
  virtual void Search_Edit_Changed();
  virtual void Filter_Search();
  virtual void Extra_Filter();
  // The condition of one box over its column (empty for an empty box, also
  // one showing only its format's empty value: a zero date, 0, a code's
  // padding zeros): the field Like a bound parameter holding "%" + the
  // escaped text + "%".
  std::string Like_Condition(O_Control* box, O_Column* column);
  // The column at the 1-based position orders the grid.
  void Choose_Column(int order);
  // Fits the grid's rows to the screen's height.
  void Fit_Rows();

  // ---- Returning
  virtual T_Logic Return_To_Control();
  virtual T_Logic Return_To_Column();
  // The field of the marked record that holds the value to return.
  std::string Chosen_Key_Fld();
  // Closes the screen (a modal run ends).
  void Close_Search();

  // ---- Keys
  // Enter chooses; the arrows, pages, Home and End move the grid;
  // Ctrl+1..9 order by a column. True when the key was used.
  bool Search_Key(T_Virtual_Key key);
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  bool Control_Takes_Key(QWidget* control, T_Virtual_Key key) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void Create_Search_Ctrls();
  virtual void Before_Search_Hook() {}

 private:
  O_Query_Search_Grid* F_Search_grid = nullptr;
  T_Search_Parent_Type F_Parent_Type = spNon;
  O_EDIT* F_Edit_Search = nullptr;
  O_ComboBox* F_Choose_Index = nullptr;
  std::string F_Old_Search_Edit_Value;
  O_CustomControl* F_Parent_Control = nullptr;
  o_Abs_form* F_Parent_Form = nullptr;
  O_Flds F_Selected_Flds;
  std::unique_ptr<TQ_Extra_Col_Filter> F_Extra_Filter_Form;
  T_Logic F_Extra_Filter_form_fired = kLogicFalse;
  std::vector<O_Control*> f_search_ctrl_list;
  T_Logic f_create_search_ctrls = kLogicFalse;
  int f_like_params = 0;
};

// The search screen as a control opens it: owns the screen and hands the
// control's settings to it.
class O_Search_Form_Handle : public O_Search_Screen {
 public:
  explicit O_Search_Form_Handle(std::unique_ptr<O_Query_Search_Form> form);
  ~O_Search_Form_Handle() override;
  O_Query_Search_Form& Form() { return *f_form; }

  void Setsession_id(const std::string& session_id) override;
  void SetLanguage(T_Language language) override;
  void SetMaster_Table_Info(O_Table_Info* info) override;
  void SetParent_Type(T_Search_Parent_Type type) override;
  void SetParent_Control(O_CustomControl* control) override;
  void SetParent_Form(o_Abs_form* form) override;
  void SetDict_ID(const std::string& dict_id) override;
  O_Flds& Ctrl_Filter_Flds() override;
  void SetCtrl_Filter_Event(T_Flds_Logic_Event handler) override;
  void SetCtrl_SQL_Event(T_Control_SQL_Event handler) override;
  TStringList& SQL_Where_Lines() override;
  bool Has_Column(const std::string& name) override;
  void SetColumn_Start_Mode(const std::string& name, T_Control_Mode mode) override;
  void Readjust() override;
  void Bind_Key_Column(const std::string& dict_id) override;
  void Show_Form(T_Logic modal, T_Logic start) override;

 private:
  std::unique_ptr<O_Query_Search_Form> f_form;
};

// The search screen registered as "T" + the id (trimmed, upper-cased) when
// it is one; null otherwise.
std::unique_ptr<O_Query_Search_Form> Create_Query_Search_Form(const std::string& session_id,
                                                              const std::string& form_id);

// Registers the search services the controls call (screens by id; a
// dictionary's default search screen comes from
// `Register_Default_Search_Form`, forms/search/default_search.h, which
// takes these services over), the level dialog and the column filter
// dialog. Again: nothing changes.
void Register_Search_Forms();

}  // namespace vdo
