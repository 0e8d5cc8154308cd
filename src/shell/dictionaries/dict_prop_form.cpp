// The dictionary properties screen (see dict_prop_form.h).
#include "shell/dictionaries/dict_prop_form.h"

#include <memory>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/row_state.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info_entry.h"
#include "forms/editors/editor_kit.h"
#include "grids/grid/table_grid.h"
#include "modules/module_config.h"
#include "session/companies.h"
#include "session/dicts.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

constexpr const char* kModule_Tbl = "S_DICT_MODULE_TBL";
constexpr const char* kAlternate_Column = "S_ALTERNATE_ID";
constexpr int kAlternate_Width = 20;

// Entries of the list the screen offers: shown, visible, basic or voucher.
bool listed(const O_Dict* entry) {
  // A null entry counts as not listed, so callers pass on what `Get_Item` or `get_dict` returns
  // without a test of their own.
  return entry != nullptr && Is_Ctrl_Mode_Hidden(entry->Ctrl_Mode()) != kLogicTrue &&
         entry->Dict_Visible == kLogicTrue && (entry->Status == dtBasic || entry->Status == dtVoucher);
}

}  // namespace

// The three flags are set before the base class builds the form, and the module grid is added
// after it. The other methods test `f_grid` for null, so they can run at a time when there is no
// grid.
void TO_DICT_Prop_Form::Create(QWidget* owner) {
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
  O_Numbering_Form::Create(owner);
  Make_Modules_Grid();
}

const O_Form_Handlers& TO_DICT_Prop_Form::Form_Handlers() const {
  // Built on the first call and shared by all instances of the screen, so it may hold member
  // pointers but nothing that belongs to one form.
  static const O_Form_Handlers table = [] {
    using F = TO_DICT_Prop_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("Dict_Name_Change_Value", &F::Dict_Name_Change_Value);
    t.Add("Save_Id", &F::Save_Id);
    t.Add("Use_For_DistributeChangeValue", &F::Use_For_DistributeChangeValue);
    t.Add("VISIBLE_For_AllChangeValue", &F::VISIBLE_For_AllChangeValue);
    t.Add("USER_WIDTHPreValidate", &F::USER_WIDTHPreValidate);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// The module grid

void TO_DICT_Prop_Form::Make_Modules_Grid() {
  auto* grid = new O_Grid(this);
  grid->SetName("MODULES_GRID");
  grid->SetTable_Info_Name(kModule_Tbl);
  grid->SetRow_Key_Col_Id("DICT_MODULE_ID");
  // The rows are the installed modules: the user only ticks them.
  grid->SetAppend(kLogicFalse);
  // `MODULE_NAME` is given no table column: its text is put in by `DICT_MODULE_IDCellChange` and
  // `Fill_Modules_Grid`. The two hidden id columns are bound to the table, so they travel with the
  // row when it is saved.
  Add_Editor_Columns(grid, {
      {"DICT_MODULE_ID", IS_EDIT, "DICT_MODULE_ID", nullptr, "", "", true, CONTROL_IS_HIDDEN, 60},
      {"MODULE_NAME", IS_TEXT_EDIT, "", nullptr, "البرنامج", "Module", false, CONTROL_IS_DISPLAYED_NON_STOP, 420},
      {"DD_ON", IS_CHECK, "DD_ON", nullptr, "يعمل في النظام", "Visible", true, CONTROL_IS_EDITED, 120},
      {"MODULE_ID", IS_EDIT, "MODULE_ID", nullptr, "", "", true, CONTROL_IS_HIDDEN, 60},
  });
  grid->get_column_by_id("DICT_MODULE_ID")->SetOnCellChange([this](O_Column*, int row) {
    DICT_MODULE_IDCellChange(row);
  });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Modules_GridKey_Flds_Event(flds); });
  // Without a chosen dictionary the key event would supply an empty `DICT_ID`, so the read is
  // refused.
  grid->SetBefore_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    if (F_Dict == nullptr) ok = kLogicFalse;
  });
  Place_Editor_Grid(*this, grid, 12, 280, 696, 220);
  f_grid = grid;
}

// The company and dictionary pair here is the same key that `Has_Module_Rows` reads by and
// `Save_Own_Rows` deletes by. The three must stay alike, or a save would clear other rows than the
// grid shows.
void TO_DICT_Prop_Form::Modules_GridKey_Flds_Event(O_Flds* flds) {
  if (flds == nullptr) return;
  flds->Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  flds->Add_Text_Fld("DICT_ID", F_Dict != nullptr ? F_Dict->Id() : std::string());
}

// An id that `Get_Module` does not find leaves the name cells as they were.
void TO_DICT_Prop_Form::DICT_MODULE_IDCellChange(int row) {
  if (f_grid == nullptr) return;
  const O_Module* module = Get_Module(Getsession_id(), Trim_Text(f_grid->Get_astext("DICT_MODULE_ID", row)));
  if (module == nullptr) return;
  f_grid->Set_atext("MODULE_NAME", row, module->Module_Name().AText());
  f_grid->Set_ltext("MODULE_NAME", row, module->Module_Name().LText());
}

// Works in two passes: the stored rows are read first, then the installed modules are merged in by
// id. With rows stored for 01 and 03 and modules 01, 02 and 03 installed, 01 and 03 keep their
// rows and 02 gets a new one. `DD_ON` is not touched here, so stored ticks survive the merge.
// Without `S_CONFIG_TBL` the stored rows stand alone.
void TO_DICT_Prop_Form::Fill_Modules_Grid() {
  if (f_grid == nullptr) return;
  Fill_Grid(f_grid);
  const std::string session = Getsession_id();
  if (Check_Table_Exist(session, "S_CONFIG_TBL") != 0) return;
  O_Query query;
  query.SQL() = {"Select A.MODULE_ID,A.MODU_ANAME,A.MODU_LNAME", "From &S_CONFIG_TBL A",
                 "Where A.INSTALLED = :DP_INSTALLED", "Order By A.MODULE_ID"};
  query.Params().Set_Text("DP_INSTALLED", "1");
  if (query.Open_Query(session) != 0) return;
  for (; !query.Eof(); query.Next()) {
    const std::string id = query.AsText_trim("MODULE_ID");
    // Grid rows count from 1, so 0 can mean "not found"; it also ends the search at the first
    // match.
    int row = 0;
    for (int r = 1; r <= f_grid->Row_Count() && row == 0; ++r)
      if (Trim_Text(f_grid->Get_astext("DICT_MODULE_ID", r)) == id) row = r;
    if (row == 0) {
      // A last row that is still empty is used before another is added, which avoids a blank line
      // in the middle of the list.
      row = f_grid->Row_Count();
      if (row == 0 || f_grid->Empty_Saved_Row(row) != kLogicTrue) row = f_grid->Add_Empty_Row();
    }
    f_grid->Set_astext("DICT_MODULE_ID", row, id);
    f_grid->Set_atext("MODULE_NAME", row, query.AsText_trim("MODU_ANAME"));
    f_grid->Set_ltext("MODULE_NAME", row, query.AsText_trim("MODU_LNAME"));
  }
}

// Any status other than 0 reads as "no rows", a failed read included.
bool TO_DICT_Prop_Form::Has_Module_Rows(const O_Dict& dict) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  keys.Add_Text_Fld("DICT_ID", dict.Id());
  O_Flds row;
  return Get_Table_Rec(Getsession_id(), kModule_Tbl, &keys, &row, "") == 0;
}

// ---------------------------------------------------------------------------
// Lists and showing

void TO_DICT_Prop_Form::Fill_Dict_List(const std::string&) {
  const std::string session = Getsession_id();
  for (int i = 0; i < Modules_List().count(); ++i) {
    const O_Module* module = Modules_List().get_obj(i);
    if (module == nullptr || module->session_id() != session || module->Module_Id() == "00") continue;
    // The declared list is destroyed at the end of the pass. `Get_Shared` gives the screen's list
    // its own hold on an entry, so the entry outlives it.
    const std::unique_ptr<O_module_Dict_List> declared = Get_Module_Dicts(module->Module_Id());
    for (int d = 0; d < declared->count(); ++d)
      if (listed(declared->Get_Item(d))) Put_In_Dict_List(declared->Get_Shared(d));
  }
  // The company's entries come after the modules' ones and replace them.
  if (std::unique_ptr<O_comp_Dict_List> comp = Get_Session_Comp_Dict_List(session))
    for (int d = 0; d < comp->count(); ++d)
      if (listed(comp->Get_Item(d))) Put_In_Dict_List(comp->Get_Shared(d));
  // These extra ids are held to a narrower rule than the lists above: basic entries are taken,
  // vouchers are not. An id that `get_dict` does not know comes back null and is dropped by
  // `listed`.
  for (const std::string& id : Extra_Dict_Ids()) {
    O_Dict* entry = get_dict(id);
    // The session's list keeps the entry: the screen's list only refers to it.
    if (listed(entry) && entry->Status == dtBasic)
      Put_In_Dict_List(std::shared_ptr<O_Dict>(std::shared_ptr<O_Dict>(), entry));
  }
}

bool TO_DICT_Prop_Form::May_Distribute(const O_Dict& dict) {
  return dict.Data_Type() == IS_TEXT && dict.Master_Table_Info() != nullptr;
}

// `F_Dict` is set before anything is shown because the grid's key and retrieve events read it.
// Clearing it first means that an empty or unknown choice leaves no earlier dictionary behind for
// them.
void TO_DICT_Prop_Form::Load_Selected_Dict() {
  F_Dict = nullptr;
  const std::string id = Combo_Value("DICT_NAME");
  if (!Trim_Text(id).empty()) F_Dict = get_dict(id);
  if (F_Dict == nullptr) {
    if (f_grid != nullptr) f_grid->Init_Data();
    return;
  }
  Dict2Form(*F_Dict);
  // The grid follows the shown dictionary from the start: a save rewrites
  // the module rows from it.
  if (On("USE_FOR_DISTRIBUTE")) {
    Fill_Modules_Grid();
    if (f_grid != nullptr) f_grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  } else if (f_grid != nullptr) {
    f_grid->Init_Data();
    f_grid->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  }
}

void TO_DICT_Prop_Form::Dict2Form(O_Dict& dict) {
  Put_Dict_Heading(dict);
  Put("WIDTH", std::to_string(dict.Format().Length()));
  Put_Logic("USE_SYSTEM_PREFIX", dict.Use_System_Prefix == kLogicTrue);
  Put_Logic("USE_USER_IN_PREFIX", dict.user_prefix == dupUser);
  Put("USER_WIDTH", dict.user_prefix == dupUser ? std::to_string(dict.user_prefix_width) : "0");
  Put_Logic("HAS_ALTERNATE", dict.Has_Alternate == kLogicTrue);
  Put_Logic("SAVE2DICT_TRANS", dict.Save_Dict_Trans == kLogicTrue);
  Put_Logic("DISTR_IS_FORCED", dict.Distr_Is_forced == kLogicTrue);
  Put_Logic("DISTR_IS_COLUMN", dict.Distr_Is_column == kLogicTrue);
  // Not a stored setting but a one-time command to tick the rows, so it starts unticked for each
  // dictionary shown.
  Put_Logic("VISIBLE_FOR_ALL", false);
  Select_Value("DATA_SEC_TYPE", std::to_string(dict.User_Secured_Access_Type));
  // The flag is not kept in the dictionary's row: the module rows it was
  // saved with stand for it.
  const bool may = May_Distribute(dict);
  // Example: a dictionary whose flag is off in memory but which has a row in the module table is
  // shown ticked, provided `May_Distribute` allows it.
  Put_Logic("USE_FOR_DISTRIBUTE", may && (dict.Use_For_Distribute == kLogicTrue || Has_Module_Rows(dict)));
  if (O_CustomControl* distribute = Get_Control("USE_FOR_DISTRIBUTE")) {
    if (may) distribute->Enable_Ctrl();
    else distribute->Disable_Ctrl();
  }
}

void TO_DICT_Prop_Form::Form2Dict(O_Dict& dict) {
  // The control is cleared before it is read below, so a tick left in the hidden control cannot
  // reach the dictionary.
  if (Get_Session_Param_Text(Getsession_id(), "S_USE_SITE") == "0") Put_Logic("USE_SYSTEM_PREFIX", false);
  Take_Dict_Heading(dict);
  dict.Format().SetLength(Int("WIDTH"));
  dict.Use_System_Prefix = Bool2Logic(On("USE_SYSTEM_PREFIX"));
  dict.Has_Alternate = Bool2Logic(On("HAS_ALTERNATE"));
  dict.Save_Dict_Trans = Bool2Logic(On("SAVE2DICT_TRANS"));
  const bool user_prefix = On("USE_USER_IN_PREFIX");
  dict.user_prefix = user_prefix ? dupUser : dupNone;
  // The width counts only together with the tick: with 3 typed and `USE_USER_IN_PREFIX` off, 0 is
  // kept, which is also what `Dict2Form` shows.
  dict.user_prefix_width = user_prefix ? Int("USER_WIDTH") : 0;
  // `May_Distribute` is asked about the entry being filled, after `Take_Dict_Heading` has run on
  // it.
  dict.Use_For_Distribute = Bool2Logic(On("USE_FOR_DISTRIBUTE") && May_Distribute(dict));
  dict.Distr_Is_forced = Bool2Logic(On("DISTR_IS_FORCED"));
  dict.Distr_Is_column = Bool2Logic(On("DISTR_IS_COLUMN"));
  dict.User_Secured_Access_Type = Text2Int(Combo_Value("DATA_SEC_TYPE"));
  // A code of several levels or segments has no room for the prefix.
  if (dict.Format().Max_levels() > 1 || dict.Format_Type == ftSegmented) dict.Use_System_Prefix = kLogicFalse;
}

// ---------------------------------------------------------------------------
// Handlers

void TO_DICT_Prop_Form::O_DEFrmProp1StartForm(QObject*) {
  if (Get_Session_Param_Text(Getsession_id(), "S_USE_SITE") == "0")
    if (O_CustomControl* prefix = Get_Control("USE_SYSTEM_PREFIX")) prefix->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  // Any module id: the list spans them all.
  Fill_Dict_Names("00");
}

void TO_DICT_Prop_Form::Dict_Name_Change_Value(O_PreControl*) { Load_Selected_Dict(); }

void TO_DICT_Prop_Form::Use_For_DistributeChangeValue(O_PreControl*) {
  if (f_grid == nullptr) return;
  // Unticking locks the grid but leaves its rows on view. The stored rows go at the save, where
  // `Save_Own_Rows` deletes them and writes none back.
  if (!On("USE_FOR_DISTRIBUTE")) {
    f_grid->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
    return;
  }
  f_grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  Fill_Modules_Grid();
}

// Works one way: ticking sets `DD_ON` in the filled rows, while unticking returns early and leaves
// the ticks alone.
void TO_DICT_Prop_Form::VISIBLE_For_AllChangeValue(O_PreControl*) {
  if (f_grid == nullptr || !On("VISIBLE_FOR_ALL")) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Empty_Saved_Row(row) != kLogicTrue) f_grid->Set_aslogic("DD_ON", row, kLogicTrue);
}

// The width is accepted only while the user prefix is on; `Form2Dict` would store 0 for it
// otherwise.
void TO_DICT_Prop_Form::USER_WIDTHPreValidate(O_PreControl*, T_Logic& ok) {
  ok = Bool2Logic(On("USE_USER_IN_PREFIX"));
}

// ---------------------------------------------------------------------------
// Saving

int TO_DICT_Prop_Form::Save_Own_Rows(O_Dict& saved) {
  // The rows are replaced as a whole: delete all, write the grid, delete the unticked. With 01
  // ticked and 02 not, both are written and the last step removes 02. If nothing is ticked no row
  // remains, and `Has_Module_Rows` then answers false. The first failing step ends the save with
  // its status.
  const std::string session = Getsession_id();
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session));
  keys.Add_Text_Fld("DICT_ID", saved.Id());
  if (const int status = Delete_Table_Recs(session, kModule_Tbl, &keys, ""); status != 0) return status;
  if (f_grid == nullptr || saved.Use_For_Distribute != kLogicTrue) return 0;
  // Every row is written again: the rows read before were deleted above.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Saved_Row(row) == kLogicTrue) continue;
    // `MODULE_ID` takes the dictionary's own module, while `DICT_MODULE_ID` names the module that
    // the row grants or denies.
    f_grid->Set_astext("MODULE_ID", row, saved.Module_Id);
    if (O_Row_Info* info = f_grid->Get_Row_Info(row)) {
      // Marked as not existing and changed, a row read earlier is inserted again; as an unchanged
      // or existing row it would be skipped or updated against a record that is gone.
      info->SetExist(kLogicFalse);
      info->SetChanged(kLogicTrue);
    }
  }
  // The stored rows are already deleted, so deletions noted by the grid have nothing left to act
  // on.
  f_grid->Clear_Deleted_Buffer();
  if (const int status = Save_Grids_Data(); status != 0) return status;
  // The null test is needed because in SQL `<>` does not match a null, and a box that was never
  // ticked may be stored as one.
  return Delete_Table_Recs(session, kModule_Tbl, &keys, "(DD_ON Is Null Or DD_ON <> \"1\")");
}

int TO_DICT_Prop_Form::After_Saved(O_Dict& live, const O_Dict& saved) {
  // `live` is the entry in use and `saved` the one just written; copying the flags makes them take
  // effect without a reload.
  live.Has_Alternate = saved.Has_Alternate;
  live.Save_Dict_Trans = saved.Save_Dict_Trans;
  live.Use_For_Distribute = saved.Use_For_Distribute;
  live.Distr_Is_forced = saved.Distr_Is_forced;
  live.Distr_Is_column = saved.Distr_Is_column;
  Forget_Dict_Module_Map();
  // The alternate code needs a column in the dictionary's master table. With the flag off or no
  // such table there is nothing to add, and 0 reports success.
  if (live.Has_Alternate != kLogicTrue || live.Master_Table_Info() == nullptr) return 0;
  return Add_Table_Column(Getsession_id(), live.Master_Table_Info(), kAlternate_Column, IS_TEXT, kAlternate_Width);
}

}  // namespace vdo
