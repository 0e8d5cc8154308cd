// Search and drill-down screens opened from a control: finding the
// screens, the drill-down, the run of a search screen, and the where lines
// of a search.
#include <memory>

#include "controls/base/control.h"
#include "controls/base/form_base.h"
#include "controls/services/entry_checks.h"
#include "controls/services/process.h"
#include "controls/services/screen.h"
#include "controls/services/search_screen.h"
#include "core/session_info.h"
#include "core/lines.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/statements.h"
#include "session/message_boxes.h"

namespace vdo {

// ---- The registry ---------------------------------------------------------------------

std::unique_ptr<O_Search_Screen> O_Search_Screen_Factory::Create_Query_Search_Form(const std::string& session_id,
                                                                                  const std::string& form_id) {
  (void)session_id, (void)form_id;
  // Null means "not found" and lets the lookup go on to its next step, so a program without a
  // registered factory ends at the message instead of a screen.
  return nullptr;
}

std::unique_ptr<O_Search_Screen> O_Search_Screen_Factory::Build_Default_Search_Form(O_Dict* dict) {
  (void)dict;
  return nullptr;
}

namespace {
// Not owned: whoever registers a factory keeps it alive until another one, or null, is registered.
O_Search_Screen_Factory* g_search_screens = nullptr;
}  // namespace

// The reference is looked up on each call, so a later registration takes effect at the next
// search; with nothing registered the fallback, which finds no screen, answers.
O_Search_Screen_Factory& Search_Screens() {
  static O_Search_Screen_Factory fallback;
  return g_search_screens != nullptr ? *g_search_screens : fallback;
}

// Hands back the previous factory so that a caller can put it back later; null is accepted and
// returns to the fallback.
O_Search_Screen_Factory* Register_Search_Screens(O_Search_Screen_Factory* factory) {
  O_Search_Screen_Factory* before = g_search_screens;
  g_search_screens = factory;
  return before;
}

// ---- Where lines ----------------------------------------------------------------------

void Compose_Search_Where(const T_Search_Where& where, TStringList& lines) {
  // The conditional yields a temporary in both cases, and binding it to the reference keeps it
  // alive to the end of the function.
  const std::string& a = where.alias.empty() ? std::string("A") : where.alias;
  std::string condition = where.dict_condition;
  // A missing or empty DETAILED counts as detailed, so only rows with another value drop out.
  if (where.detailed_only)
    condition = Add_And_Cond(condition, "((" + a + ".DETAILED = \"1\") OR (" + a + ".DETAILED IS NULL) OR (" + a +
                                            ".DETAILED = \"\"))");
  // In SQL a comparison with NULL is not true, so rows whose HELD was never set need the second
  // test to stay in.
  if (where.not_held_only)
    condition = Add_And_Cond(condition, "((" + a + ".HELD < \"1\")OR (" + a + ".HELD is NULL))");
  // The joining word depends on whether lines already holds something, including lines the caller
  // put there. Starting empty, a condition X and an sql_where Y give "X" and "And Y"; without X, Y
  // stands alone with no leading "And".
  if (!condition.empty()) lines.push_back(lines.empty() ? condition : "AND " + condition);
  if (!where.sql_where.empty()) lines.push_back(lines.empty() ? where.sql_where : "And " + where.sql_where);
  if (!where.sql_where_filter.empty()) {
    // The filter may run over several lines, so the joining word gets a line of its own and the
    // filter's lines are copied unchanged.
    if (!lines.empty()) lines.push_back("And");
    lines.insert(lines.end(), where.sql_where_filter.begin(), where.sql_where_filter.end());
  }
}

// ---- Screen ids -------------------------------------------------------------------------

std::string O_CustomControl::GetForm_Id() {
  // An id set on the control wins; the dictionary is asked only when there is none, and without a
  // dictionary the result is empty.
  if (!F_Form_ID.empty() || F_Dict == nullptr) return F_Form_ID;
  return F_Dict->Module_Form_Id(Module_Id());
}

std::string O_CustomControl::GetSearch_Id() {
  if (!F_Search_ID.empty() || F_Dict == nullptr) return F_Search_ID;
  return F_Dict->Module_Search_Form_Id(Module_Id());
}

// ---- Drill-down ---------------------------------------------------------------------------

void O_CustomControl::Fire_Form() {
  const std::string form_id = GetForm_Id();
  // DoPreValidate stands last so that it runs only when there is a form to open and firing is not
  // switched off.
  if (form_id.empty() || F_Dont_Fire_Form == kLogicTrue || DoPreValidate() == kLogicFalse) return;
  // Not the screen the control sits on, and only codes of the session's
  // own company.
  if (o_Abs_form* form = Get_Owner_Abs_Form(this))
    if (form->Form_Name() == Upper_Text(form_id)) return;
  const std::string session = session_id();
  const std::string comp = GetMaster_Comp_Id();
  if (comp != Get_Session_Comp_Id(session)) return;
  O_Value* buffer = GetasValue();
  // key carries the current value into the call. After result 0 whatever it holds is written back,
  // provided the control is editable.
  std::string key = buffer != nullptr ? buffer->AsText() : std::string();
  const int result = Process_Services().Show_Drill_Down_Form(session, GetLanguage(), Owner_Module_Id(), Module_Id(),
                                                             comp, form_id, GetDict_ID(), key);
  // The value is fetched again instead of reusing buffer, so nothing depends on that pointer still
  // being valid after the screen has run.
  if (result == 0 && Is_Editable() == kLogicTrue && GetasValue() != nullptr) GetasValue()->SetAsText(key);
}

// The handler runs first and returns nothing, so it cannot veto the drill-down directly, but
// Fire_Form's checks see any state it has changed.
void O_Control::DblClick() {
  if (F_OnDblClick) F_OnDblClick(this);
  Fire_Form();
}

void O_Control::DoAfter_Select_Search() {
  if (F_After_Select_Search) F_After_Select_Search(this);
}

// ---- Search screens -------------------------------------------------------------------------

namespace {

// The lookup: the control's own Search_ID, the name, the default screen
// of the entry; null after message -1121.
std::unique_ptr<O_Search_Screen> Find_Search_Screen(O_CustomControl& control, const std::string& name) {
  // Each step runs only while screen is still null, so the first hit wins and the message appears
  // only after every step has failed.
  O_Search_Screen_Factory& screens = Search_Screens();
  const std::string session = control.session_id();
  std::unique_ptr<O_Search_Screen> screen;
  if (!control.F_Search_ID.empty()) screen = screens.Create_Query_Search_Form(session, control.F_Search_ID);
  if (screen == nullptr && !name.empty()) screen = screens.Create_Query_Search_Form(session, name);
  if (screen == nullptr && control.GetDictionary() != nullptr)
    screen = screens.Build_Default_Search_Form(control.GetDictionary());
  if (screen == nullptr) Show_Message_No(control.GetLanguage(), kErr_No_Search_Form);
  return screen;
}

}  // namespace

// With Search_ID set, GetSearch_Id returns that same id; the dictionary's search form is therefore
// used as the name only when Search_ID is empty.
void O_CustomControl::Fire_Search_Form(T_Search_Parent_Type parent_type) {
  if (std::unique_ptr<O_Search_Screen> screen = Find_Search_Screen(*this, GetSearch_Id()))
    Run_Search_Form(*screen, parent_type);
}

void O_CustomControl::Fire_Edit_Search_Form(const std::string& name) {
  if (std::unique_ptr<O_Search_Screen> screen = Find_Search_Screen(*this, name)) Run_Search_Form(*screen, spControl);
}

void O_CustomControl::Fire_Column_Search_Form(const std::string& name) {
  if (std::unique_ptr<O_Search_Screen> screen = Find_Search_Screen(*this, name)) Run_Search_Form(*screen, spColumn);
}

// Asks for exactly the named screen: there is no default screen and no message when it is not
// found. The parent type comes from the object's real class, since both kinds of control share
// this method.
void O_CustomControl::Fire_selected_Search_Form(const std::string& name) {
  std::unique_ptr<O_Search_Screen> screen = Search_Screens().Create_Query_Search_Form(session_id(), name);
  if (screen != nullptr) Run_Search_Form(*screen, dynamic_cast<O_Control*>(this) != nullptr ? spControl : spColumn);
}

void O_CustomControl::DoSearch_Filter_Event(O_Flds& flds) {
  if (F_Search_Filter_Event) F_Search_Filter_Event(flds);
}

// Clearing first keeps a condition from an earlier search out of this one; the handler is the
// chance to set it anew before Search_Where reads it.
void O_CustomControl::DoSearch_Query_Filter_Event(O_Flds& flds) {
  F_SQL_Where.clear();
  if (F_Search_Query_Filter_Event) F_Search_Query_Filter_Event(this, flds);
}

// Takes a snapshot of the conditions, so it must run after the filter events. Without a dictionary
// only the alias and the two SQL parts are filled.
T_Search_Where O_CustomControl::Search_Where() {
  T_Search_Where where;
  where.alias = F_Table_Letter.empty() ? "A" : F_Table_Letter;
  if (F_Dict != nullptr) {
    where.dict_condition = F_Dict->Dict_Filter(where.alias + ".", F_Disable_Prefix);
    std::string filter;
    // The dictionary's own filter is joined only when it reports "1"; otherwise the text in filter
    // is ignored.
    if (F_Dict->DoSearch_Filter(where.alias, filter) == kLogicTrue)
      where.dict_condition = Add_And_Cond(where.dict_condition, filter);
    where.detailed_only = F_Search_Where_Detailed == kLogicTrue && GetFormat().Max_levels() > 1;
    where.not_held_only = F_search_not_held == kLogicTrue;
  }
  where.sql_where = F_SQL_Where;
  where.sql_where_filter = F_SQL_Where_Filter;
  return where;
}

// The caller owns the screen and destroys it after this returns. Everything the screen needs is
// set before Show_Form, and the early returns leave it unshown.
void O_CustomControl::Run_Search_Form(O_Search_Screen& screen, T_Search_Parent_Type parent_type) {
  F_SQL_Where_Filter.clear();
  const bool displayed = F_Mode == CONTROL_IS_DISPLAYED || F_Mode == CONTROL_IS_ALWAYS_DISPLAYED;
  // A control that is not editable normally opens no search; the one exception is a displayed
  // control with a segmented format.
  if (Is_Editable() != kLogicTrue && !(displayed && Format_Type() == ftSegmented)) return;
  if (DoPreValidate() == kLogicFalse || !screen.Is_Query_Search_Form()) return;
  screen.Setsession_id(session_id());
  screen.SetLanguage(GetLanguage());
  O_Table_Info* table = GetMaster_Table_Info();
  // The table is taken from the first source that has one: the master table, the dictionary's
  // table, then the control's own. With none, the screen keeps what it had.
  if (table == nullptr && F_Dict != nullptr) table = F_Dict->Table_Info();
  if (table == nullptr) table = GetTable_Info();
  if (table != nullptr) screen.SetMaster_Table_Info(table);
  screen.SetParent_Type(parent_type);
  screen.SetParent_Control(this);
  // Without an owner form this whole block is skipped, filters and column modes included, yet the
  // screen is still shown.
  if (o_Abs_form* form = Get_Owner_Abs_Form(this)) {
    screen.SetParent_Form(form);
    screen.Setsession_id(session_id());
    O_Flds& filter_flds = screen.Ctrl_Filter_Flds();
    filter_flds.clear_data();
    // Both filter events get the same emptied fields, in this order, and both must precede
    // Compose_Search_Where, which reads the SQL text they may set.
    DoSearch_Filter_Event(filter_flds);
    screen.SetCtrl_Filter_Event(F_Search_Logic_Event);
    screen.SetCtrl_SQL_Event(F_Search_SQL_Event);
    DoSearch_Query_Filter_Event(filter_flds);
    Compose_Search_Where(Search_Where(), screen.SQL_Where_Lines());
    bool hidden = false;
    // Hidden names are handled before visible ones, so a column named in both lists ends up
    // edited. With "A;B" and only B on the screen, A is skipped and B is hidden.
    for (const std::string& name : Split_By_Semicolon(F_Search_Hidden_Ctrls))
      if (!name.empty() && screen.Has_Column(name)) {
        screen.SetColumn_Start_Mode(name, CONTROL_IS_HIDDEN);
        hidden = true;
      }
    // One readjustment after the loop covers all the hidden columns.
    if (hidden) screen.Readjust();
    for (const std::string& name : Split_By_Semicolon(F_Search_Visible_Ctrls))
      if (!name.empty() && screen.Has_Column(name)) screen.SetColumn_Start_Mode(name, CONTROL_IS_EDITED);
    screen.Bind_Key_Column(GetDict_ID());
    if (parent_type == spColumn) screen.SetDict_ID(GetDict_ID());
    if (is_Form_Key() == kLogicTrue)
      if (O_Screen_Services* services = Get_Parent_preForm(this))
        services->Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
  }
  screen.Show_Form(kLogicTrue, kLogicTrue);
}

}  // namespace vdo
