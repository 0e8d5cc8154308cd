// The search screen as a control sees it: a query-search screen with a
// paged grid of a dictionary's records, from which the user picks a code
// for the control that opened it. The forms engine's search screen
// implements `O_Search_Screen` and registers its factory; until then (and
// in this library's tests, which register fakes) no screen exists.
//
// A control hands the screen its session, language and tables, itself as
// parent, the filter fields and events of the search grid, and the where
// lines that keep the search to the control's records
// (`Compose_Search_Where`). Where lines are neutral SQL made of column
// conditions on constants only: the values a control filters by travel in
// the grid's filter fields, which the grid binds as parameters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

class O_CustomControl;
class O_Dict;
class O_PreControl;
class O_Table_Info;
class o_Abs_form;

// The search grid's filter of a row by its fields: the handler may set ok
// to "0".
using T_Flds_Logic_Event = std::function<void(O_Flds& flds, T_Logic& ok)>;
// The search grid's SQL lines before they run: the handler may change them.
using T_Control_SQL_Event = std::function<void(O_PreControl* sender, TStringList& sql)>;
// A control's search events: the grid's filter fields, and the sender with
// those fields just before the search (it may set SQL_Where and
// SQL_Where_Filter).
using T_Ctrl_Search_Filter_Event = std::function<void(O_Flds& flds)>;
using T_Search_Query_Filter_Event = std::function<void(O_PreControl* sender, O_Flds& flds)>;

class O_Search_Screen {
 public:
  O_Search_Screen() = default;
  O_Search_Screen(const O_Search_Screen&) = delete;
  O_Search_Screen& operator=(const O_Search_Screen&) = delete;
  virtual ~O_Search_Screen() = default;

  // Only query-search screens run for a control.
  virtual bool Is_Query_Search_Form() const { return true; }
  virtual void Setsession_id(const std::string& session_id) = 0;
  virtual void SetLanguage(T_Language language) = 0;
  virtual void SetMaster_Table_Info(O_Table_Info* info) = 0;
  virtual void SetParent_Type(T_Search_Parent_Type type) = 0;
  virtual void SetParent_Control(O_CustomControl* control) = 0;
  virtual void SetParent_Form(o_Abs_form* form) = 0;
  virtual void SetDict_ID(const std::string& dict_id) = 0;

  // ---- The search grid
  virtual O_Flds& Ctrl_Filter_Flds() = 0;
  virtual void SetCtrl_Filter_Event(T_Flds_Logic_Event handler) = 0;
  virtual void SetCtrl_SQL_Event(T_Control_SQL_Event handler) = 0;
  virtual TStringList& SQL_Where_Lines() = 0;
  // Whether the grid has the column; its start mode; the grid laid out
  // again after start modes changed.
  virtual bool Has_Column(const std::string& name) = 0;
  virtual void SetColumn_Start_Mode(const std::string& name, T_Control_Mode mode) = 0;
  virtual void Readjust() {}
  // The key column (the first column without one) takes the dictionary.
  virtual void Bind_Key_Column(const std::string& dict_id) = 0;

  // Shows the screen (modal "1") and starts it (start "1"); a pick puts
  // the chosen code into the parent control and runs its
  // `DoAfter_Select_Search`.
  virtual void Show_Form(T_Logic modal, T_Logic start) = 0;
};

// Makes the search screens; the default makes none.
class O_Search_Screen_Factory {
 public:
  O_Search_Screen_Factory() = default;
  O_Search_Screen_Factory(const O_Search_Screen_Factory&) = delete;
  O_Search_Screen_Factory& operator=(const O_Search_Screen_Factory&) = delete;
  virtual ~O_Search_Screen_Factory() = default;

  // The search screen registered under the id; null when the id names no
  // screen or one that is not a search screen.
  virtual std::unique_ptr<O_Search_Screen> Create_Query_Search_Form(const std::string& session_id,
                                                                   const std::string& form_id);
  // A default search screen of the entry (code, names, date, levels).
  virtual std::unique_ptr<O_Search_Screen> Build_Default_Search_Form(O_Dict* dict);
};

// The registered factory; the default one when none is. Never null.
O_Search_Screen_Factory& Search_Screens();
// Registers `factory` (not owned) and returns the one before (null for the
// default). Null goes back to the default.
O_Search_Screen_Factory* Register_Search_Screens(O_Search_Screen_Factory* factory);

// What the where lines of a control's search are made of.
struct T_Search_Where {
  // The table letter ("A" when empty).
  std::string alias;
  // The dictionary's filter for the alias, with its search filter joined
  // (empty without a dictionary).
  std::string dict_condition;
  // Only detailed (DETAILED "1", empty or null) records.
  bool detailed_only = false;
  // Only records not held (HELD below "1" or null).
  bool not_held_only = false;
  // The control's SQL_Where and SQL_Where_Filter.
  std::string sql_where;
  TStringList sql_where_filter;
};

// Appends the search's where lines: the joined condition (with "AND " in
// front when lines exist), SQL_Where (with "And "), then "And" (when lines
// exist) and the filter lines.
void Compose_Search_Where(const T_Search_Where& where, TStringList& lines);

}  // namespace vdo
