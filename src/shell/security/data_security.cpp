// The data-security screens (see data_security.h).
#include "shell/security/data_security.h"

#include <memory>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/row_state.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/sys_table_utils.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/data_form.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/companies.h"
#include "session/sys_params.h"
#include "session/user_type.h"
#include "shell/security/security_rows.h"

namespace vdo {

namespace {

// Both the grids made by Make_Access_Grid and the single-row lookup in Mark_Stored_Code use this
// name, so a code found by the lookup is a row the grid can write.
constexpr const char* kAccess_Tbl = "S_USER_ACCESS_TBL";

// The user's or group's row of S_USER_TBL (bound keys): 0, -1108 or the
// read's status.
int read_user_row(const std::string& session_id, const std::string& obj_type, const std::string& id, O_Flds& row) {
  // An id with a control character is refused before any key is built, so it never reaches the
  // read. The callers pass "U" for a user and "G" for a group as the type, and with the type in
  // the key a user's id does not match a group's row.
  if (Id_Has_Control_Char(id)) return kErr_Invalid_Data;
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", obj_type);
  keys.Add_Text_Fld("USER_ID", id);
  return Get_Table_Rec(session_id, "S_USER_TBL", &keys, &row, "");
}

// The grid's name column follows its code column.
void fill_code_names(const std::string& session_id, O_Grid& grid, const std::string& dict_id,
                     const std::string& code_col, const std::string& name_col) {
  // Grid rows count from 1. The two names are declared inside the loop, so a row with an empty
  // code gets blank names instead of those of the row before it.
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    std::string aname, lname;
    const std::string code = Trim_Text(grid.Get_astext(code_col, row));
    if (!code.empty()) Get_Dict_Code_Names(session_id, dict_id, code, aname, lname);
    grid.Set_atext(name_col, row, aname);
    grid.Set_ltext(name_col, row, lname);
  }
}

// Run by the DoIt handlers before they save: one bad cell in the column stops the save of the
// whole grid, so no part of it is written.
bool grid_has_control_char(O_Grid& grid, const std::string& col) {
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (Id_Has_Control_Char(grid.Get_astext(col, row))) return true;
  return false;
}

// The data-entry screen a screen was opened from; null.
O_Form* data_parent(o_preForm* parent) { return dynamic_cast<O_Form*>(parent); }

}  // namespace

// ---------------------------------------------------------------------------
// Shared

void O_Data_Sec_Form::Fill_Comp_List() {
  // Lists the companies and selects the session's own. A missing table or a failed query is not
  // reported; the list then holds just the company added below.
  O_PreComboBox* combo = Combo("COMP_LIST");
  if (combo == nullptr) return;
  combo->clear_Lists();
  const std::string session = Getsession_id();
  O_Query query;
  query.SQL() = {"Select A.COMP_ID,A.ANAME,A.LNAME", "From &S_MASTER_COMP_TBL A", "Order By A.COMP_ID"};
  if (Check_Table_Exist(session, "S_MASTER_COMP_TBL") == 0 && query.Open_Query(session) == 0)
    for (; !query.Eof(); query.Next()) {
      const std::string id = query.AsText_trim("COMP_ID");
      combo->Add_raw_Item(id, id, query.AsText_trim("ANAME"), query.AsText_trim("LNAME"));
    }
  const std::string comp = Get_Session_Comp_Id(session);
  // The session's company must be in the list for Select_Value to find it. When the query did not
  // bring it, it is added with its id standing in for both names.
  if (combo->Get_Value_Index(Get_First_Language(), comp) < 0) combo->Add_raw_Item(comp, comp, comp, comp);
  combo->Refresh_Lists();
  Select_Value("COMP_LIST", comp);
  // With fewer than two items there is nothing to choose. For example, without the company table
  // the list holds one item, the session's company, and the control is locked on it.
  if (combo->Items_Count() < 2) combo->Disable_Ctrl();
}

// Lists the installed modules, or with `only_owner` just the owner module, and selects the owner.
// Callers read the chosen module back through Combo_Value("MODULE_LIST"), so this has to run
// before Fill_Dict_Names.
void O_Data_Sec_Form::Fill_Module_List(bool only_owner) {
  O_PreComboBox* combo = Combo("MODULE_LIST");
  if (combo == nullptr) return;
  combo->clear_Lists();
  const std::string session = Getsession_id();
  const std::string owner = GetOwner_Module_Id();
  if (!only_owner && Check_Table_Exist(session, "S_CONFIG_TBL") == 0) {
    O_Query query;
    query.SQL() = {"Select A.MODULE_ID,A.MODU_ANAME,A.MODU_LNAME", "From &S_CONFIG_TBL A",
                   "Where A.INSTALLED = :MS_INSTALLED", "Order By A.MODULE_ID"};
    query.Params().Set_Text("MS_INSTALLED", "1");
    if (query.Open_Query(session) == 0)
      for (; !query.Eof(); query.Next()) {
        const std::string id = query.AsText_trim("MODULE_ID");
        combo->Add_raw_Item(id, id, query.AsText_trim("MODU_ANAME"), query.AsText_trim("MODU_LNAME"));
      }
  }
  // The owner module is added when the query was skipped, failed or did not return it, so that it
  // can still be selected. A module the module list does not know, or one with a blank name, is
  // shown by its id.
  if (!owner.empty() && combo->Get_Value_Index(Get_First_Language(), owner) < 0) {
    const O_Module* module = Modules_List().Get(session, owner);
    const std::string aname = module != nullptr ? module->Module_Name().AText() : "";
    const std::string lname = module != nullptr ? module->Module_Name().LText() : "";
    combo->Add_raw_Item(owner, owner, aname.empty() ? owner : aname, lname.empty() ? owner : lname);
  }
  combo->Refresh_Lists();
  Select_Value("MODULE_LIST", owner);
  if (combo->Items_Count() < 2) combo->Disable_Ctrl();
}

// Works in two ways. With a `dict_id` the list holds that one dictionary and is locked; without
// one it offers the module's visible dictionaries. An unknown `dict_id` leaves the list empty, and
// Chosen_Dict then returns null.
void O_Data_Sec_Form::Fill_Dict_Names(const std::string& module, const std::string& dict_id) {
  O_PreComboBox* names = Combo("DICT_NAME");
  if (names == nullptr) return;
  names->clear_Lists();
  if (!dict_id.empty()) {
    if (O_Dict* dict = get_dict(dict_id))
      names->Add_raw_Item(dict->Id(), dict->Id(), dict->Obj_Name().AText(), dict->Obj_Name().LText());
    names->Refresh_Lists();
    names->Disable_Ctrl();
  } else {
    O_module_Dict_List list;
    // The two status bits are combined into one mask, so both basic and voucher dictionaries are
    // asked for. Entries whose control mode is hidden are dropped in the loop below.
    Fill_Visible_Dicts(Getsession_id(), list, module, "", Dict_Status_Bit(dtBasic) | Dict_Status_Bit(dtVoucher));
    for (int i = 0; i < list.count(); ++i) {
      const O_Dict* entry = list.Get_Item(i);
      if (entry == nullptr || Is_Ctrl_Mode_Hidden(entry->Ctrl_Mode()) == kLogicTrue) continue;
      names->Add_raw_Item(entry->Id(), entry->Id(), entry->Obj_Name().AText(), entry->Obj_Name().LText());
    }
    names->Refresh_Lists();
  }
  // The first entry is selected so that a dictionary is chosen as soon as the list has one.
  // Callers may select another one afterwards.
  if (names->Items_Count() > 0) names->SetSelected_Item(0);
}

// The combo is the one record of the chosen dictionary: key fields, titles and saves all ask here
// again instead of keeping a pointer. Null means nothing is chosen or the id is unknown, and
// callers must check for it.
O_Dict* O_Data_Sec_Form::Chosen_Dict() {
  const std::string id = Combo_Value("DICT_NAME");
  return id.empty() ? nullptr : get_dict(id);
}

// The caller decides through `concerns_user` whether the saved rows touch the logged-in user; no
// login state is looked up here. Only then are that user's secured codes for the chosen dictionary
// refreshed in the session.
void O_Data_Sec_Form::Refresh_If_Logged_In(bool concerns_user) {
  O_Dict* dict = Chosen_Dict();
  if (concerns_user && dict != nullptr) Refresh_User_Secured_Dict(Getsession_id(), dict->Id());
}

// Stores the new grid in `f_grid`, through which the other methods reach it. That gives a screen
// one access grid: a second call would make them work on the later one.
O_Grid* O_Data_Sec_Form::Make_Access_Grid(const std::string& name, int left, int top, int width, int height) {
  auto* grid = new O_Grid(this);
  grid->SetName(name);
  grid->SetBounds(left, top, width, height);
  grid->SetTable_Info_Name(kAccess_Tbl);
  grid->Setshow_title(kLogicTrue);
  f_grid = grid;
  return grid;
}

// `name` is the prefix of the handler names in Form_Handlers, and it may be spelled differently
// from the grid's own name. A handler missing from the table is simply not set. The screens add
// their columns before calling this, because it also runs the grid's Loaded step and registers the
// grid.
void O_Data_Sec_Form::Bind_Grid_Handlers(O_Grid* grid, const std::string& name, const std::string& Key_Ctrl) {
  // The grid's events go to the screen's handlers named after the grid, so
  // a layout that names them finds the same ones.
  const O_Form_Handlers& handlers = Form_Handlers();
  if (auto key = handlers.Find<O_Flds*>(*this, name + "Key_Flds_Event")) grid->SetKey_Flds_Event(key);
  if (auto saved = handlers.Find<O_Flds*>(*this, name + "Saved_Flds_Event")) grid->SetSaved_Flds_Event(saved);
  if (auto before = handlers.Find<O_Custom_Grid*, T_Logic&>(*this, name + "Before_Save")) grid->SetBefore_Save(before);
  if (auto after = handlers.Find<O_Custom_Grid*, T_Logic&>(*this, name + "After_Save")) grid->SetAfter_Save(after);
  if (!Key_Ctrl.empty())
    grid->SetBefore_Retrieve([this, Key_Ctrl](O_Custom_Grid* g, T_Logic& ok) {
      // Rows are read only when both a dictionary and a key value are present. Otherwise the old
      // rows are dropped and the retrieve is refused, so rows of an earlier choice do not stay on
      // view under a blank key.
      if (Chosen_Dict() != nullptr && !Text(Key_Ctrl).empty()) return;
      g->Delete_grid_data();
      ok = kLogicFalse;
    });
  grid->Loaded();
  Register_Control(grid, static_cast<int>(Get_Controls().size()) + 1);
}

// Supplies the part of the row key that is the same for the whole grid. The user screen passes
// USER_ID here and its rows hold the codes; the dictionary screen passes ID_CODE and its rows hold
// the users.
void O_Data_Sec_Form::Chosen_Dict_Key_Flds(O_Flds* flds, const std::string& Key_Fld, const std::string& Key_Value) {
  if (flds == nullptr) return;
  O_Dict* dict = Chosen_Dict();
  flds->Add_Text_Fld("COMP_ID", Chosen_Comp());
  flds->Add_Text_Fld("DICT_ID", dict != nullptr ? dict->Id() : std::string());
  flds->Add_Text_Fld(Key_Fld, Key_Value);
}

// These values are stored with each row but are not part of its key. The access type is copied
// from the dictionary at the time of saving, with 0 when no dictionary is chosen.
void O_Data_Sec_Form::Chosen_Dict_Saved_Flds(O_Flds* flds) {
  if (flds == nullptr) return;
  O_Dict* dict = Chosen_Dict();
  flds->Add_Text_Fld("MODULE_ID", GetOwner_Module_Id());
  flds->Add_Num_Fld("ACCESS_TYPE", dict != nullptr ? dict->User_Secured_Access_Type : 0);
}

void O_Data_Sec_Form::Mark_Rows_Changed() {
  // Every row is written again: the rows read are marked changed.
  if (f_grid == nullptr) return;
  // Rows the user did not edit must be written too, as the module and access type added by
  // Chosen_Dict_Saved_Flds may differ from what they hold. Rows with nothing to save, such as the
  // blank entry row, are left alone.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (O_Row_Info* info = f_grid->Get_Row_Info(row); info != nullptr && f_grid->Empty_Saved_Row(row) != kLogicTrue)
      info->SetChanged(kLogicTrue);
}

// ---------------------------------------------------------------------------
// TDict_Data_User_Security_Form

void TDict_Data_User_Security_Form::Create(QWidget* owner) {
  // The code column is called ID_CTRL on the screen but is stored in the field ID_CODE, and it
  // refuses the same code twice. The name column is for display only: it has no field and is
  // filled by fill_code_names.
  O_Data_Sec_Form::Create(owner);
  O_Grid* grid = Make_Access_Grid("OBJ_ACCESS_GRID", 12, 158, 616, 280);
  O_Column* code = grid->Add_column("ID_CTRL", IS_EDIT);
  code->SetFld_Name("ID_CODE");
  code->SetSaved(kLogicTrue);
  code->SetNo_Duplication(kLogicTrue);
  code->SetValidate_Foreign(kLogicTrue);
  code->Caption().Assign(Utf8_To_Cp1256("الرقم"), "Code");
  code->SetCol_Width(180);
  O_Column* name = grid->Add_column("OBJ_NAME", IS_TEXT_EDIT);
  name->Caption().Assign(Utf8_To_Cp1256("الإسم"), "Name");
  name->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  name->SetCol_Width(380);
  Bind_Grid_Handlers(grid, "OBJ_ACCESS_GRID", "USER_CTRL");
}

// The table is built once, on the first call, and shared by all instances of the class. Handlers
// are found by these strings, so renaming one means changing the layout or the prefix given to
// Bind_Grid_Handlers as well.
const O_Form_Handlers& TDict_Data_User_Security_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TDict_Data_User_Security_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1Before_Clear_Form", &F::O_PFrmProp1Before_Clear_Form);
    t.Add("Dict_NameChangeValue", &F::Dict_NameChangeValue);
    t.Add("Dict_NameValidate", &F::Dict_NameValidate);
    t.Add("USER_CTRLValidate", &F::USER_CTRLValidate);
    t.Add("SEC_TYPEChangeValue", &F::SEC_TYPEChangeValue);
    t.Add("DICT_NAMEInitData", &F::DICT_NAMEInitData);
    t.Add("OBJ_ACCESS_GRIDKey_Flds_Event", &F::OBJ_ACCESS_GRIDKey_Flds_Event);
    t.Add("OBJ_ACCESS_GRIDSaved_Flds_Event", &F::OBJ_ACCESS_GRIDSaved_Flds_Event);
    t.Add("OBJ_ACCESS_GRIDBefore_Save", &F::OBJ_ACCESS_GRIDBefore_Save);
    t.Add("OBJ_ACCESS_GRIDAfter_Save", &F::OBJ_ACCESS_GRIDAfter_Save);
    return t;
  }();
  return table;
}

// When opened from a data-entry screen, the dictionary and module come from that screen and its
// key control. They are set before the base class starts the form, because the start handler reads
// them. Without such a parent, the values set by the opener stay.
void TDict_Data_User_Security_Form::Start_Form(QObject* O) {
  if (O_Form* parent = data_parent(Form_Parent()))
    if (O_Control* key = parent->Key_Control()) {
      f_current_dict_id = key->GetDict_ID();
      SetOwner_Module_Id(parent->GetModule_Id());
    }
  O_Data_Sec_Form::Start_Form(O);
}

// Users and groups share the USER_ID field of the access table. A group's id is therefore
// converted by Group_Access_User_Id first, and reading and saving both go through here so that
// they agree on the key.
std::string TDict_Data_User_Security_Form::Row_User_Id() {
  const std::string id = Text("USER_CTRL");
  return Is_Group() ? Group_Access_User_Id(id) : id;
}

// Brings the grid in line with the chosen dictionary. The code column gets its dictionary first,
// then the rows are read, then their names are looked up, since the names need the codes that were
// read.
void TDict_Data_User_Security_Form::Apply_Chosen_Dict() {
  O_Dict* dict = Chosen_Dict();
  if (f_grid == nullptr) return;
  if (O_Column* code = f_grid->get_column_by_id("ID_CTRL")) code->SetDict_ID(dict != nullptr ? dict->Id() : "");
  // Access type 1 makes the rows a list of allowed codes, any other value a list of denied ones.
  // With rows 10 and 20, type 1 means only those two may be used; otherwise those two are the ones
  // barred.
  if (dict != nullptr && dict->User_Secured_Access_Type == 1)
    f_grid->Caption().Assign(Utf8_To_Cp1256("أكواد مسموح بإستخدمها فقط "), "Codes Can only Accessed");
  else
    f_grid->Caption().Assign(Utf8_To_Cp1256("أكواد غير مسموح بإستخدامها "), "Codes Can not be Accessed");
  f_grid->Apply_Scroll_Bar_Side();  // places the title again
  Fill_Grid(f_grid);
  if (dict != nullptr) fill_code_names(Getsession_id(), *f_grid, dict->Id(), "ID_CTRL", "OBJ_NAME");
  // An empty grid gets one blank row, so there is a place to type the first code.
  if (f_grid->Row_Count() == 0) f_grid->Add_Empty_Row();
}

void TDict_Data_User_Security_Form::O_PFrmProp1StartForm(QObject*) {
  // A dictionary given by the parent or the opener narrows both lists: the module list to its
  // owner and the dictionary list to that single locked entry. The lists are filled in dependency
  // order, and the grid comes last because it reads the selected dictionary.
  const bool one_dict = !f_current_dict_id.empty();
  Fill_Comp_List();
  Fill_Module_List(one_dict);
  Fill_Dict_Names(Combo_Value("MODULE_LIST"), f_current_dict_id);
  DICT_NAMEInitData(Combo("DICT_NAME"));
  Apply_Chosen_Dict();
}

void TDict_Data_User_Security_Form::DICT_NAMEInitData(O_PreControl*) {
  // The dictionary chosen last is chosen again.
  if (!f_last_dict_id.empty()) Select_Value("DICT_NAME", f_last_dict_id);
}

void TDict_Data_User_Security_Form::OBJ_ACCESS_GRIDKey_Flds_Event(O_Flds* Flds) {
  Chosen_Dict_Key_Flds(Flds, "USER_ID", Row_User_Id());
}

void TDict_Data_User_Security_Form::OBJ_ACCESS_GRIDSaved_Flds_Event(O_Flds* Flds) { Chosen_Dict_Saved_Flds(Flds); }

void TDict_Data_User_Security_Form::OBJ_ACCESS_GRIDBefore_Save(O_Custom_Grid*, T_Logic&) { Mark_Rows_Changed(); }

// A group's save does not refresh the session, even if the group's id equals the user's id. A
// user's save does so only when the logged-in user's own codes were edited.
void TDict_Data_User_Security_Form::OBJ_ACCESS_GRIDAfter_Save(O_Custom_Grid*, T_Logic&) {
  Refresh_If_Logged_In(!Is_Group() && Text("USER_CTRL") == Get_Session_User_Id(Getsession_id()));
}

// The code column's dictionary shows what the grid was last set up for. Comparing it without
// regard to case avoids another read, which would lose unsaved rows, when the change event brings
// the same dictionary.
void TDict_Data_User_Security_Form::Dict_NameChangeValue(O_PreControl*) {
  O_Column* code = f_grid != nullptr ? f_grid->get_column_by_id("ID_CTRL") : nullptr;
  if (code != nullptr && Upper_Text(code->GetDict_ID()) != Upper_Text(Combo_Value("DICT_NAME"))) Apply_Chosen_Dict();
}

// `f_last_dict_id` is set here and not in the change handler, so it holds the last dictionary that
// was validated. DICT_NAMEInitData selects it again when the combo is reset.
void TDict_Data_User_Security_Form::Dict_NameValidate(O_PreControl*, T_Logic&) {
  const std::string chosen = Combo_Value("DICT_NAME");
  if (chosen == f_last_dict_id) return;
  f_last_dict_id = chosen;
  Apply_Chosen_Dict();
}

void TDict_Data_User_Security_Form::SEC_TYPEChangeValue(O_PreControl*) {
  O_Control* user = Ctrl("USER_CTRL");
  if (user == nullptr) return;
  const std::string dict = Is_Group() ? "S_GROUP" : "S_USER";
  // The control's present dictionary tells whether the type really changed. Without this test, a
  // repeated event would wipe the id and rows already entered.
  if (Upper_Text(user->GetDict_ID()) == dict) return;
  user->SetDict_ID(dict);
  // An id typed as a user has no meaning as a group, nor the other way round, so the id, its name
  // and the rows are all cleared once the dictionary is switched.
  user->Init_Data();
  if (O_Control* name = Ctrl("USER_CTRL_NAME")) name->Init_Data();
  if (f_grid != nullptr) {
    f_grid->Delete_grid_data();
    f_grid->Add_Empty_Row();
  }
}

void TDict_Data_User_Security_Form::USER_CTRLValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // Leaving the field with its value unchanged must not reload the grid, as that would discard
  // rows edited since the last read.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  const std::string id = Text("USER_CTRL");
  if (!id.empty()) {
    O_Flds row;
    if (const int rc = read_user_row(Getsession_id(), Is_Group() ? "G" : "U", id, row); rc != 0) {
      ok = Execute_Error(rc);
      return;
    }
    Show_Texts(Ctrl("USER_CTRL_NAME"), row.AsText("ANAME"), row.AsText("LNAME"));
  }
  // Also reached with an empty id. The grid's Before_Retrieve then refuses the read and clears the
  // rows, and Apply_Chosen_Dict leaves one blank row.
  Apply_Chosen_Dict();
}

void TDict_Data_User_Security_Form::O_PFrmProp1DoIt(QObject*) {
  // Without a dictionary or a user the row key would be incomplete, so nothing is saved and no
  // error is set.
  if (f_grid == nullptr || Chosen_Dict() == nullptr || Text("USER_CTRL").empty()) return;
  const std::string comp = Chosen_Comp();
  const std::string user = Text("USER_CTRL");
  // The company, the user and every code go into the stored rows, so all of them are checked
  // before the first write. The error is handed to the form through SetOp_error.
  if (Id_Has_Control_Char(comp) || Id_Has_Control_Char(user) || grid_has_control_char(*f_grid, "ID_CTRL")) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  SetOp_error(Save_Grids_Data());
}

void TDict_Data_User_Security_Form::O_PFrmProp1After_Commit(QObject*) {
  if (f_grid == nullptr) return;
  // Only the rows are cleared here; the chosen dictionary and user are not touched by this
  // handler.
  f_grid->Delete_grid_data();
  f_grid->Add_Empty_Row();
}

// ---------------------------------------------------------------------------
// TO_User_Data_sec

void TO_User_Data_sec::Create(QWidget* owner) {
  // Here the dictionary is fixed by `f_dict_id` and the user is typed in USER_CODE. The rows are
  // the codes of that one user, brought in by validating the user or by the Load button.
  O_Data_Sec_Form::Create(owner);
  O_Grid* grid = Make_Access_Grid("DATA_GRID", 12, 118, 496, 300);
  O_Column* code = grid->Add_column("ID_CODE", IS_EDIT);
  code->SetFld_Name("ID_CODE");
  code->SetSaved(kLogicTrue);
  code->SetNo_Duplication(kLogicTrue);
  code->SetValidate_Foreign(kLogicTrue);
  code->Caption().Assign(Utf8_To_Cp1256("الرقم"), "Code");
  code->SetCol_Width(160);
  O_Column* name = grid->Add_column("ID_COL_NAME", IS_TEXT_EDIT);
  name->Caption().Assign(Utf8_To_Cp1256("الإسم"), "Name");
  name->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  name->SetCol_Width(300);
  if (auto valid = Form_Handlers().Find<O_Column*, int, T_Logic&>(*this, "ID_CODE_Valid")) code->SetOn_Valid(valid);
  // The prefix follows the spelling in Form_Handlers, not the grid's name. Only the key-fields
  // handler is listed there, so this grid has no save handlers. The empty control name keeps the
  // shared retrieve check from being set, and the one below takes its place.
  Bind_Grid_Handlers(grid, "Data_GRID", "");
  // The shared check asks Chosen_Dict, which reads a combo. This screen keeps its dictionary in
  // `f_dict_id`, so it needs a check of its own with the same outcome: cleared rows and a refused
  // retrieve.
  grid->SetBefore_Retrieve([this](O_Custom_Grid* g, T_Logic& ok) {
    if (!f_dict_id.empty() && !Text("USER_CODE").empty()) return;
    g->Delete_grid_data();
    ok = kLogicFalse;
  });
  auto* load = new O_UserBtn(this);
  load->SetName("Load_btn");
  load->SetBtn_Id("Load_btn");
  load->Caption().Assign(Utf8_To_Cp1256("تحميل"), "Load");
  load->setGeometry(408, 80, 100, 26);
  if (auto click = Form_Handlers().Find<QObject*>(*this, "Load_btnClick")) load->SetOnClick(click);
  load->SetLanguage(GetLanguage());
}

const O_Form_Handlers& TO_User_Data_sec::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TO_User_Data_sec;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_CODEValidate", &F::USER_CODEValidate);
    t.Add("Load_btnClick", &F::Load_btnClick);
    t.Add("DICT_ID_CTRLInitData", &F::DICT_ID_CTRLInitData);
    t.Add("ID_CODE_Valid", &F::ID_CODE_Valid);
    t.Add("Data_GRIDKey_Flds_Event", &F::Data_GRIDKey_Flds_Event);
    return t;
  }();
  return table;
}

// The dictionary is taken from the parent's key control before the base class starts the form,
// since the start handler depends on it. If there is no such parent, the id set by
// Show_User_Data_Sec is kept.
void TO_User_Data_sec::Start_Form(QObject* O) {
  if (O_Form* parent = data_parent(Form_Parent()))
    if (O_Control* key = parent->Key_Control()) f_dict_id = key->GetDict_ID();
  O_Data_Sec_Form::Start_Form(O);
}

// An unknown dictionary ends the start early, leaving the module, the code column and the title as
// they were. Otherwise the title follows the access type: 1 names the users as the only ones
// allowed, any other value as those barred.
void TO_User_Data_sec::O_PFrmProp1StartForm(QObject*) {
  O_Dict* dict = f_dict_id.empty() ? nullptr : get_dict(f_dict_id);
  if (dict == nullptr) return;
  SetOwner_Module_Id(dict->Module_Id);
  if (O_Column* code = f_grid != nullptr ? f_grid->get_column_by_id("ID_CODE") : nullptr) code->SetDict_ID(dict->Id());
  DICT_ID_CTRLInitData(Ctrl("DICT_ID_CTRL"));
  O_PREFrmProp* prop = Form_Prop();
  if (prop == nullptr) return;
  if (dict->User_Secured_Access_Type == 1)
    prop->Caption().Assign(Utf8_To_Cp1256("مستخدمين مسموح لهم فقط بإستخدام البيانات"), "Users Can only Access Data");
  else
    prop->Caption().Assign(Utf8_To_Cp1256("مستخدمين غير مسموح لهم إستخدام البيانات"), "Users Can not Access Data");
  // The window title is set by hand after the caption changes, in the form's current language, so
  // the two show the same text.
  setWindowTitle(To_QString(prop->Caption().Get(GetLanguage())));
}

void TO_User_Data_sec::DICT_ID_CTRLInitData(O_PreControl* sender) {
  O_Dict* dict = f_dict_id.empty() ? nullptr : get_dict(f_dict_id);
  if (dict != nullptr) Show_Texts(dynamic_cast<O_Control*>(sender), dict->Obj_Name().AText(), dict->Obj_Name().LText());
}

void TO_User_Data_sec::Load_btnClick(QObject*) { Load_User_Codes(); }

void TO_User_Data_sec::ID_CODE_Valid(O_Column*, int Row_No, T_Logic&) { Mark_Stored_Code(Row_No); }

// The company comes from the session, not from a combo. Mark_Stored_Code builds the same three
// keys, and the two must be kept alike or a stored code would not be recognised.
void TO_User_Data_sec::Data_GRIDKey_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  Flds->Add_Text_Fld("DICT_ID", f_dict_id);
  Flds->Add_Text_Fld("USER_ID", Text("USER_CODE"));
}

// Replaces whatever the grid holds with the stored rows, so codes typed but not saved are lost.
// The names are filled afterwards because they are not stored with the rows.
void TO_User_Data_sec::Load_User_Codes() {
  if (f_grid == nullptr) return;
  Fill_Grid(f_grid);
  fill_code_names(Getsession_id(), *f_grid, f_dict_id, "ID_CODE", "ID_COL_NAME");
  if (f_grid->Row_Count() == 0) f_grid->Add_Empty_Row();
}

// Called when a code is entered, to tell whether it is already stored for this user. This matters
// when the stored rows were not loaded first: the typed row would otherwise count as new and be
// added a second time.
void TO_User_Data_sec::Mark_Stored_Code(int row) {
  O_Row_Info* info = f_grid != nullptr ? f_grid->Get_Row_Info(row) : nullptr;
  const std::string code = f_grid != nullptr ? Trim_Text(f_grid->Get_astext("ID_CODE", row)) : std::string();
  const std::string user = Text("USER_CODE");
  if (info == nullptr || code.empty() || Id_Has_Control_Char(code) || Id_Has_Control_Char(user)) return;
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  keys.Add_Text_Fld("DICT_ID", f_dict_id);
  keys.Add_Text_Fld("USER_ID", user);
  keys.Add_Text_Fld("ID_CODE", code);
  O_Flds stored;
  // Any status other than 0, including a failed read, leaves the row as it was, so it is still
  // treated as new.
  if (Get_Table_Rec(Getsession_id(), kAccess_Tbl, &keys, &stored, "") != 0) return;
  // Ties the typed row to the stored one. If code 15 is already stored with serial 7, the row is
  // marked as existing with key 7, and saving it updates that record. It is marked changed so that
  // the save does not pass it over.
  info->SetExist(kLogicTrue);
  info->SetRow_Key(Trim_Text(stored.AsText("S_SERIAL")));
  info->SetChanged(kLogicTrue);
}

void TO_User_Data_sec::USER_CODEValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // Only a changed user reloads the codes. After a failed read of the user the old name and rows
  // stay, and the error decides whether the value is accepted.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  const std::string id = Text("USER_CODE");
  if (id.empty()) return;
  O_Flds row;
  if (const int rc = read_user_row(Getsession_id(), "U", id, row); rc != 0) {
    ok = Execute_Error(rc);
    return;
  }
  Show_Texts(Ctrl("USER_NAME"), row.AsText("ANAME"), row.AsText("LNAME"));
  Load_User_Codes();
}

void TO_User_Data_sec::O_PFrmProp1DoIt(QObject*) {
  const std::string user = Text("USER_CODE");
  if (f_grid == nullptr || f_dict_id.empty() || user.empty()) return;
  if (Id_Has_Control_Char(user) || grid_has_control_char(*f_grid, "ID_CODE")) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  // This grid has no After_Save handler, so the refresh is done here, and only after a save that
  // returned 0 for the logged-in user's own codes.
  const int status = Save_Grids_Data();
  SetOp_error(status);
  if (status == 0 && user == Get_Session_User_Id(Getsession_id()))
    Refresh_User_Secured_Dict(Getsession_id(), f_dict_id);
}

void TO_User_Data_sec::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

// ---------------------------------------------------------------------------
// TDict_Data_Security_Form

void TDict_Data_Security_Form::Create(QWidget* owner) {
  // The reverse of the user screen: one code is chosen in ID_CTRL and the rows are the users. The
  // USER_ID column is tied to S_USER and does not use No_Duplication; User_Id_Valid refuses
  // repeated users instead.
  O_Data_Sec_Form::Create(owner);
  O_Grid* grid = Make_Access_Grid("USER_ACCESS_GRID", 12, 126, 616, 280);
  O_Column* user = grid->Add_column("USER_ID", IS_EDIT);
  user->SetFld_Name("USER_ID");
  user->SetSaved(kLogicTrue);
  user->SetDict_ID("S_USER");
  user->Caption().Assign(Utf8_To_Cp1256("رقم المستخدم"), "User ID");
  user->SetCol_Width(180);
  if (auto valid = Form_Handlers().Find<O_Column*, int, T_Logic&>(*this, "User_Id_Valid")) user->SetOn_Valid(valid);
  O_Column* name = grid->Add_column("USER_NAME", IS_TEXT_EDIT);
  name->Caption().Assign(Utf8_To_Cp1256("إسم المستخدم"), "User name");
  name->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  name->SetCol_Width(380);
  Bind_Grid_Handlers(grid, "User_Access_Grid", "ID_CTRL");
}

const O_Form_Handlers& TDict_Data_Security_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TDict_Data_Security_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1Before_Clear_Form", &F::O_PFrmProp1Before_Clear_Form);
    t.Add("Dict_NameChangeValue", &F::Dict_NameChangeValue);
    t.Add("Dict_NameValidate", &F::Dict_NameValidate);
    t.Add("ID_CTRLValidate", &F::ID_CTRLValidate);
    t.Add("User_Id_Valid", &F::User_Id_Valid);
    t.Add("User_Access_GridKey_Flds_Event", &F::User_Access_GridKey_Flds_Event);
    t.Add("User_Access_GridSaved_Flds_Event", &F::User_Access_GridSaved_Flds_Event);
    t.Add("User_Access_GridBefore_Save", &F::User_Access_GridBefore_Save);
    t.Add("User_Access_GridAfter_Save", &F::User_Access_GridAfter_Save);
    return t;
  }();
  return table;
}

// Returns to the point where no code is entered: the code, its name and the rows go, while the
// chosen dictionary stays.
void TDict_Data_Security_Form::Clear_Code() {
  if (O_Control* code = Ctrl("ID_CTRL")) code->Init_Data();
  if (O_Control* name = Ctrl("ID_CTRL_NAME")) name->Init_Data();
  if (f_grid == nullptr) return;
  f_grid->Delete_grid_data();
  f_grid->Add_Empty_Row();
}

// A code belongs to one dictionary, so switching dictionaries clears it. With ID_CTRL empty, the
// Fill_Grid below is refused by the retrieve check from Bind_Grid_Handlers, and the grid ends up
// with one blank row until a code is entered.
void TDict_Data_Security_Form::Apply_Chosen_Dict() {
  O_Dict* dict = Chosen_Dict();
  if (O_Control* code = Ctrl("ID_CTRL")) {
    code->SetDict_ID(dict != nullptr ? dict->Id() : "");
    code->Init_Data();
  }
  if (O_Control* name = Ctrl("ID_CTRL_NAME")) name->Init_Data();
  if (f_grid == nullptr) return;
  if (dict != nullptr && dict->User_Secured_Access_Type == 1)
    f_grid->Caption().Assign(Utf8_To_Cp1256("مستخدمين مسموح لهم فقط بإستخدام البيانات"), "Users Can only Access Data");
  else
    f_grid->Caption().Assign(Utf8_To_Cp1256("مستخدمين غير مسموح لهم إستخدام البيانات"), "Users Can not Access Data");
  f_grid->Apply_Scroll_Bar_Side();  // places the title again
  Fill_Grid(f_grid);
  if (f_grid->Row_Count() == 0) f_grid->Add_Empty_Row();
}

void TDict_Data_Security_Form::O_PFrmProp1StartForm(QObject*) {
  Fill_Comp_List();
  Fill_Module_List(false);
  Fill_Dict_Names(Combo_Value("MODULE_LIST"), "");
  Apply_Chosen_Dict();
}

// The dictionary set on the code control shows which one was last applied. Repeated events for the
// same dictionary must stop here, because Apply_Chosen_Dict would clear the code being worked on.
void TDict_Data_Security_Form::Dict_NameChangeValue(O_PreControl*) {
  O_Control* code = Ctrl("ID_CTRL");
  if (code != nullptr && Upper_Text(code->GetDict_ID()) != Upper_Text(Combo_Value("DICT_NAME"))) Apply_Chosen_Dict();
}

void TDict_Data_Security_Form::Dict_NameValidate(O_PreControl*, T_Logic&) {
  const std::string chosen = Combo_Value("DICT_NAME");
  if (chosen == f_last_dict_id) return;
  f_last_dict_id = chosen;
  Apply_Chosen_Dict();
}

// An unknown code is not refused here: `ok` is left alone and only the names are looked up. With
// no dictionary or an empty code both names stay blank, which clears the old name, and the
// retrieve check then empties the grid.
void TDict_Data_Security_Form::ID_CTRLValidate(O_PreControl* sender, T_Logic&) {
  auto* control = dynamic_cast<O_Control*>(sender);
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  O_Dict* dict = Chosen_Dict();
  const std::string code = Text("ID_CTRL");
  std::string aname, lname;
  if (dict != nullptr && !code.empty()) Get_Dict_Code_Names(Getsession_id(), dict->Id(), code, aname, lname);
  Show_Texts(Ctrl("ID_CTRL_NAME"), aname, lname);
  if (f_grid != nullptr) Fill_Grid(f_grid);
}

void TDict_Data_Security_Form::User_Id_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  const std::string user = Trim_Text(f_grid->Get_astext("USER_ID", Row_No));
  if (user.empty()) return;
  // Compares trimmed ids and skips the row being checked, which would always match itself. If row
  // 1 holds a user and the same id is typed in row 3, row 3 is refused. This runs before the
  // database read, so a repeat costs no query.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (row != Row_No && Trim_Text(f_grid->Get_astext("USER_ID", row)) == user) {
      OK = Execute_Error(kErr_Duplicated_Data);
      return;
    }
  O_Flds found;
  // The type "U" means that a group's id is not accepted in this grid. The names are written to
  // the row only after the user has been found.
  if (const int rc = read_user_row(Getsession_id(), "U", user, found); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Set_atext("USER_NAME", Row_No, found.AsText("ANAME"));
  f_grid->Set_ltext("USER_NAME", Row_No, found.AsText("LNAME"));
}

void TDict_Data_Security_Form::O_PFrmProp1DoIt(QObject*) {
  const std::string code = Text("ID_CTRL");
  if (f_grid == nullptr || Chosen_Dict() == nullptr || code.empty()) return;
  // The chosen company, the code and all user ids form the stored rows, so each is checked before
  // anything is written.
  if (Id_Has_Control_Char(Chosen_Comp()) || Id_Has_Control_Char(code) || grid_has_control_char(*f_grid, "USER_ID")) {
    SetOp_error(kErr_Invalid_Data);
    return;
  }
  SetOp_error(Save_Grids_Data());
}

void TDict_Data_Security_Form::User_Access_GridKey_Flds_Event(O_Flds* Flds) {
  Chosen_Dict_Key_Flds(Flds, "ID_CODE", Text("ID_CTRL"));
}

void TDict_Data_Security_Form::User_Access_GridSaved_Flds_Event(O_Flds* Flds) { Chosen_Dict_Saved_Flds(Flds); }

void TDict_Data_Security_Form::User_Access_GridBefore_Save(O_Custom_Grid*, T_Logic&) { Mark_Rows_Changed(); }

// One save can cover many users, so the rows are searched for the logged-in user. The session's
// codes are refreshed at most once, and only if that user is among the rows.
void TDict_Data_Security_Form::User_Access_GridAfter_Save(O_Custom_Grid*, T_Logic&) {
  if (f_grid == nullptr) return;
  const std::string me = Get_Session_User_Id(Getsession_id());
  bool mine = false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Trim_Text(f_grid->Get_astext("USER_ID", row)) == me) mine = true;
  Refresh_If_Logged_In(mine);
}

// ---------------------------------------------------------------------------
// Openers

namespace {

// The screen of the class on the session, in the language, shown modally
// after `prepare`; freed when it closes.
template <class Screen>
void Show_Data_Sec_Screen(const char* class_name, const std::string& session_id, T_Language language,
                          const std::function<void(Screen&)>& prepare) {
  // The unique_ptr owns the screen and frees it when this function returns, so Show_Form has to be
  // modal. A class name that is not registered as a `Screen` makes the cast null, and nothing is
  // shown.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, session_id);
  auto* screen = dynamic_cast<Screen*>(made.get());
  if (screen == nullptr) return;
  // Must come before Show_Form: the start handlers read the dictionary and module set here to fill
  // the lists and titles.
  prepare(*screen);
  screen->Set_Lang(language);
  screen->Show_Form(kLogicTrue, kLogicTrue);
}

}  // namespace

void Show_User_Data_Sec(const std::string& session_id, const std::string& dict_id, T_Language language) {
  Show_Data_Sec_Screen<TO_User_Data_sec>("TO_User_Data_sec", session_id, language,
                                         [&dict_id](TO_User_Data_sec& screen) { screen.f_dict_id = dict_id; });
}

void Show_Dict_Data_User_Security(const std::string& session_id, const std::string& module_id,
                                  const std::string& dict_id, T_Language language) {
  // The lambda holds references to the arguments. That is sound because `prepare` is called before
  // this function returns.
  Show_Data_Sec_Screen<TDict_Data_User_Security_Form>(
      "TDict_Data_User_Security_Form", session_id, language,
      [&module_id, &dict_id](TDict_Data_User_Security_Form& screen) {
        screen.f_current_dict_id = dict_id;
        screen.SetOwner_Module_Id(module_id);
      });
}

}  // namespace vdo
