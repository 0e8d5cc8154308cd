// The data-bound control: dictionary binding, tables, field names, master
// links, filters, value tests, captions and widths.
#include "controls/base/custom_control.h"

#include <QMenu>

#include "controls/base/form_base.h"
#include "controls/base/published.h"
#include "controls/services/entry_checks.h"
#include "controls/services/screen.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"

namespace vdo {

namespace {

// The fallback value of the S_PARAM field: kept as a sub-parameter.
constexpr const char* kS_Param = "S_PARAM";

// Empty text counts as blank too, since the loop finds no character to reject.
bool blank_of_text(const std::string& text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

// The old value starts as text to match the default of `F_Data_Type`. `SetData_Type` returns early
// on an equal type, so the two have to agree from the start.
O_CustomControl::O_CustomControl(QWidget* parent)
    : O_PreControl(parent), F_Old_Value(std::make_unique<O_Value>(IS_TEXT)), F_Format(std::make_unique<O_Format>()) {
  // These two members are inherited, so they are assigned in the body; an initializer list can
  // only name the class's own members.
  F_Caption_Width = 100;
  F_Save_Empty = true;
}

O_CustomControl::~O_CustomControl() = default;

const O_Published& O_CustomControl::Class_Published() {
  // The table is built once, on the first call, and shared by all instances. It starts from the
  // parent class's table, so inherited properties are found through it as well.
  static const O_Published table = [] {
    using C = O_CustomControl;
    O_Published t(&O_PreControl::Class_Published());
    t.Enumeration("Data_Type", &C::SetData_Type);
    t.Text("Dict_ID", &C::SetDict_ID);
    t.Integer("Size", &C::SetSizeInChar);
    t.Integer("Decimals", &C::SetDecimals);
    t.Text("Fld_Name", &C::SetFld_Name);
    t.Text("Fld_Name_Arab", &C::SetFld_Name_Arab);
    t.Text("Fld_Name_Latin", &C::SetFld_Name_Latin);
    t.Text("Master_FldName_Arab", &C::SetMaster_FldName_Arab);
    t.Text("Master_FldName_Latin", &C::SetMaster_FldName_Latin);
    t.Text("Master_Ctrl_ID", &C::SetMaster_Ctrl_ID);
    t.Text("Dict_Id_Master", &C::SetDict_Id_Master);
    t.Text("Table_Info_Name", &C::SetTable_Info_Name);
    t.Text("Master_Table_Info_name", &C::SetMaster_Table_Info_name);
    t.Boolean("Saved2Disk", &C::SetSaved2Disk);
    t.Integer("Tbl_Key_Order", &C::SetTbl_Key_Order);
    t.Logic("Single_Value", &C::SetSingle_Value);
    t.Boolean("External_Ctrl", &C::SetExternal_Ctrl);
    t.Enumeration("External_Ctrl_Type", &C::SetExternal_Ctrl_Type);
    t.Text("Table_Letter", &C::SetTable_Letter);
    t.Text("SQL_Where", &C::SetSQL_Where);
    t.Text("Search_Hidden_Ctrls", &C::SetSearch_Hidden_Ctrls);
    t.Text("Search_Visible_Ctrls", &C::SetSearch_Visible_Ctrls);
    t.Text("Form_ID", &C::SetForm_ID);
    t.Text("Search_ID", &C::SetSearch_ID);
    t.Integer("Prn_Order", &C::SetPrn_Order);
    t.Integer("Help_ID", &C::SetHelp_ID);
    t.Logic("Dont_Fire_Form", &C::SetDont_Fire_Form);
    t.Logic("Disable_Prefix", &C::SetDisable_Prefix);
    t.Logic("Validate_On_Change_Only", &C::SetValidate_On_Change_Only);
    t.Logic("Search_Where_Detailed", &C::SetSearch_Where_Detailed);
    t.Logic("search_not_held", &C::Setsearch_not_held);
    t.Logic("Summary_Accept_Trans", &C::SetSummary_Accept_Trans);
    t.Logic("detail_only", &C::Setdetail_only);
    t.Logic("Dont_Adjust_Ctrl_Value", &C::SetDont_Adjust_Ctrl_Value);
    t.Boolean("Thousand_Separator", &C::SetThousand_Separator);
    t.Logic("Disable_On_Has_Trans", &C::SetDisable_On_Has_Trans);
    t.Logic("Validate_Foreign", &C::SetValidate_Foreign);
    t.Enumeration("Valid_type", &C::SetValid_type);
    t.Logic("Validate_key", &C::SetValidate_key);
    t.Integer("Edit_Width", &C::SetEdit_Width);
    // A loaded mode goes through `SetCtrl_Mode_Loaded`, which writes the current, initial and base
    // mode directly. `SetCtrl_Mode` would instead consult the dictionary, refuse to leave an
    // always-mode and apply defaults.
    t.Enumeration("Ctrl_Mode", &C::SetCtrl_Mode_Loaded);
    t.Enumeration("develop_Mode", &C::Setdevelop_Mode);
    t.Enumeration("Has_Trans_Mode", &C::SetHas_Trans_Mode);
    t.Event("valid_Filter_Event", &C::Setvalid_Filter_Event);
    return t;
  }();
  return table;
}

// ---- Dictionary

void O_CustomControl::SetDict_ID(const std::string& id) {
  // The comparison is against the stored upper-case id, so "abc" over "ABC" passes the test and
  // stores the same value again. Only the id changes here; the entry stays as bound until
  // `Load_From_Dict` runs.
  if (id == F_DictID) return;
  F_DictID = Upper_Text(id);
}

void O_CustomControl::Load_From_Dict() {
  if (F_Dict != nullptr && F_Dict->Id() == F_DictID) return;
  // The old entry and master table go first because `GetMaster_Comp_Id` derives the company of the
  // lookup from them. With both cleared, the new id is looked up in the session's company instead
  // of the previous table's.
  F_Dict = nullptr;
  F_Master_Table_Info = nullptr;
  F_Master_Table_Info_name.clear();
  force_Load_From_Dict();
}

// Binds the entry named by the id, or unbinds for an empty id, then lets a hidden master
// dictionary hide the control. An id with no entry skips the whole first part and leaves `F_Dict`
// as it was, which is null when the call comes from `Load_From_Dict`.
void O_CustomControl::force_Load_From_Dict() {
  if (!F_DictID.empty()) {
    if (O_Dict* dict = Get_Comp_Dict_With_Table(session_id(), GetMaster_Comp_Id(), F_DictID)) {
      // The entry is bound before anything is copied from it, because from here on `GetFormat`
      // answers with the entry's format and the size and decimals setters below work on that one.
      F_Dict = dict;
      O_Table_Info* own = F_Master_Table_Info;
      O_Table_Info* theirs = dict->Table_Info();
      // This applies when the method is called directly with a master table already set;
      // `Load_From_Dict` clears that table beforehand. The write goes to the entry, not the
      // control, so other users of the same entry see the new master table.
      if (own != nullptr && theirs != nullptr && own != theirs && own->GetTable_Id() == theirs->GetTable_Id() &&
          own->GetModule_Id() != theirs->GetModule_Id())
        dict->SetMaster_Table_Info(own);
      if (dict->Format_Type == ftSegmented) Load_Dict_Segments(*dict);
      SetData_Type(dict->Data_Type());
      // Since `GetFormat` is already the entry's format, this writes its own length back, with the
      // minimum applied: a length of 2 with 4 decimals becomes 5.
      SetSizeInChar(dict->Format().Length());
      F_Must_Has_Father = dict->Must_Has_Father == kLogicTrue;
      // This has to follow `SetData_Type`, which brings `F_Data_Type` up to date. It also catches
      // a length equal to the decimals, which the size setter lets pass: length 3 with 3 decimals
      // becomes 4.
      if (F_Data_Type == IS_NUMBER) SetDecimals(dict->Format().Dec());
      if (F_Mode_is_Forced != kLogicTrue) {
        // Only the base mode is touched here; the current mode follows when `Init_Mode` runs. An
        // entry with an editable mode matches neither test and leaves the base mode alone.
        const T_Control_Mode mode = dict->Ctrl_Mode();
        const bool displayed = mode == CONTROL_IS_DISPLAYED || mode == CONTROL_IS_DISPLAYED_NON_STOP ||
                               mode == CONTROL_IS_ALWAYS_DISPLAYED;
        if (displayed && Is_Ctrl_Mode_Hidden(F_Org_Ctrl_Mode) != kLogicTrue) F_Org_Ctrl_Mode = mode;
        if (Is_Ctrl_Mode_Hidden(mode) == kLogicTrue) F_Org_Ctrl_Mode = mode;
      }
      // `Ctrl_Caption` may now answer with the entry's text, so the caption has to be shown again
      // after binding.
      Set_Ctrl_Caption();
      if (F_Saved2Disk) {
        // Names given to the control beforehand win; the entry fills in only the empty ones, each
        // language on its own.
        if (F_Fld_Name_Arab.empty()) F_Fld_Name_Arab = dict->AFld_Name();
        if (F_Fld_Name_Latin.empty()) F_Fld_Name_Latin = dict->LFld_Name();
      }
    }
  } else {
    F_Dict = nullptr;
    Set_Format();
  }
  // This runs with or without an own entry. The company is worked out afresh, so a newly bound
  // entry's table already counts in it.
  if (O_Dict* master = Get_Comp_Dict_With_Table(session_id(), GetMaster_Comp_Id(), GetDict_Id_Master())) {
    const T_Control_Mode mode = master->Ctrl_Mode();
    if (Is_Ctrl_Mode_Hidden(mode) == kLogicTrue) {
      // The base mode is set first and separately because `SetCtrl_Mode` leaves a control in an
      // always-mode unchanged. The base mode is recorded even then, and a later `Init_Mode` aims
      // for the hidden mode.
      F_Org_Ctrl_Mode = mode;
      SetCtrl_Mode(mode);
    }
  }
  // It comes last because overrides need the final format, data type and size to be settled.
  Set_Format();
}

// The result is a reference to the format in use, not a copy. Setting a length or decimals through
// it on a bound control therefore changes the dictionary entry's format.
O_Format& O_CustomControl::GetFormat() { return F_Dict != nullptr ? F_Dict->Format() : *F_Format; }

T_Format_Type O_CustomControl::Format_Type() const { return F_Dict != nullptr ? F_Dict->Format_Type : ftNone; }

T_Logic O_CustomControl::Auto_Number() const { return F_Dict != nullptr ? F_Dict->Auto_Number() : kLogicFalse; }

int O_CustomControl::max_levels() { return GetFormat().Max_levels(); }

// A master control that exists but has no entry bound yet is not the end of the search:
// `GetDict_Id_Master` still yields its dictionary id, and the entry is looked up by that.
O_Dict* O_CustomControl::Master_Dictionary() {
  if (O_CustomControl* master = Find_Master_Control(); master != nullptr && master->GetDictionary() != nullptr)
    return master->GetDictionary();
  const std::string id = GetDict_Id_Master();
  return id.empty() ? nullptr : Get_Dict_By_Id(session_id(), id);
}

// ---- Data description

void O_CustomControl::SetData_Type(T_Data_Type type) {
  // The own format follows the type even while an entry's format is in use, so it fits the data
  // when the control is unbound again.
  if (type == F_Data_Type) return;
  F_Data_Type = type;
  F_Old_Value->SetData_Type(type);
  F_Format->Setdata_type(type);
}

int O_CustomControl::GetSizeInChar() { return GetFormat().Length(); }

// The size is checked against the decimals already in the format. With 5 decimals a size of 3
// becomes 6, while a size of 5 is kept as given.
void O_CustomControl::SetSizeInChar(int size) {
  const int decimals = GetDecimals();
  if (size < decimals) size = decimals + 1;
  GetFormat().SetLength(size);
}

int O_CustomControl::GetDecimals() { return GetFormat().Dec(); }

// Decimals are stored first, then the length is raised when it leaves no room for them: 5 decimals
// in a length of 5 give a length of 6. A longer length stays, and lowering the decimals never
// shortens it.
void O_CustomControl::SetDecimals(int decimals) {
  GetFormat().SetDec(decimals);
  if (decimals >= GetSizeInChar()) GetFormat().SetLength(decimals + 1);
}

// An existing value is cleared in place rather than replaced, so a pointer obtained earlier from
// `Init_Value` stays valid.
O_Value& O_CustomControl::Make_Init_Value() {
  if (F_Init_Value) {
    F_Init_Value->Clear();
  } else {
    F_Init_Value = std::make_unique<O_Value>(F_Data_Type);
  }
  if (F_Data_Type == IS_TEXT) F_Init_Value->SetAsText(GetFormat().Adjust_Format_Text(F_Init_Value->AsText()));
  return *F_Init_Value;
}

// An own flag of "0" means no opinion, not a refusal: the control can switch adjusting off, but
// cannot switch it back on when the format forbids it.
T_Logic O_CustomControl::GetDont_Adjust_Ctrl_Value() {
  if (F_Dont_Adjust_Ctrl_Value != kLogicFalse) return F_Dont_Adjust_Ctrl_Value;
  return GetFormat().dont_adjust_text() ? kLogicTrue : kLogicFalse;
}

// ---- Tables

O_Table_Info* O_CustomControl::GetTable_Info() {
  if (F_Table_Info != nullptr) return F_Table_Info;
  // A control that names a master control and is not saved has no column in the screen's table, so
  // the screen's table is not offered for it. An unsaved control without a master control still
  // gets it.
  if (!F_Master_ControlID.empty() && !F_Saved2Disk) return nullptr;
  O_Screen_Services* screen = Get_Parent_preForm(this);
  return screen != nullptr ? screen->GetMaster_Table_Info() : nullptr;
}

// The lookup uses the stored name only. While that is empty the result is null, even if
// `GetTable_Info` has a table; a call of `GetTable_Info_Name` fills the name in.
O_Table_Info* O_CustomControl::Find_Table_Info() {
  return F_Table_Info_name.empty() ? nullptr : Get_Table_Info(session_id(), F_Table_Info_name);
}

O_Table_Info* O_CustomControl::GetMaster_Table_Info() {
  if (F_Master_Table_Info != nullptr) return F_Master_Table_Info;
  return F_Dict != nullptr ? F_Dict->Table_Info() : nullptr;
}

std::string O_CustomControl::GetMaster_Table_Info_name() {
  if (!F_Master_Table_Info_name.empty()) return F_Master_Table_Info_name;
  O_Table_Info* info = GetMaster_Table_Info();
  return info != nullptr ? info->Name() : std::string();
}

std::string O_CustomControl::GetTable_Info_Name() {
  if (F_Table_Info_name.empty()) {
    // The name is kept from the first call that finds a table, and a later `SetTable_Info` does
    // not alter it. When no table is found the name stays empty and the next call tries again.
    if (O_Table_Info* info = GetTable_Info()) F_Table_Info_name = info->Name();
  }
  return F_Table_Info_name;
}

std::vector<O_Table_Info*> O_CustomControl::Tables_Info_List() {
  std::vector<O_Table_Info*> list;
  // Without an own master table the second and third candidates are the same entry, hence the
  // duplicate test. It compares pointers, so two catalogue entries of one table id in different
  // modules are both listed.
  for (O_Table_Info* info :
       {GetTable_Info(), GetMaster_Table_Info(), F_Dict != nullptr ? F_Dict->Table_Info() : nullptr}) {
    if (info == nullptr) continue;
    bool listed = false;
    for (O_Table_Info* held : list) listed = listed || held == info;
    if (!listed) list.push_back(info);
  }
  return list;
}

std::string O_CustomControl::TblAlias() {
  O_Table_Info* info = GetTable_Info();
  return info != nullptr ? Absolute_Table_Name(session_id(), info) : std::string();
}

// ---- Module and company

std::string O_CustomControl::Get_Master_Module_Id() {
  O_Table_Info* info = GetMaster_Table_Info();
  return info != nullptr ? info->GetModule_Id() : std::string();
}

std::string O_CustomControl::Module_Id() const {
  // The cast is needed because the screen lookup and the table getters take a non-const control.
  auto* self = const_cast<O_CustomControl*>(this);
  if (Get_Parent_preForm(self) != nullptr) {
    const std::string owner = Owner_Module_Id();
    if (!owner.empty()) return owner;
  }
  return self->Get_Master_Module_Id();
}

// The answer depends on what is bound: before binding it is usually the session's company,
// afterwards that of the entry's table. Dictionary lookups use it, so its value may differ between
// two calls within one load.
std::string O_CustomControl::GetMaster_Comp_Id() {
  O_Table_Info* info = GetMaster_Table_Info();
  if (info == nullptr) return Get_Session_Comp_Id(session_id());
  const std::string comp = Get_Table_Comp_Id(session_id(), info);
  return comp.empty() ? Get_Session_Comp_Id(session_id()) : comp;
}

std::string O_CustomControl::Full_Ctrl_Name() {
  if (Get_Parent_preForm(this) == nullptr) return "";
  o_Abs_form* form = Get_Owner_Abs_Form(this);
  return form != nullptr ? Join_Full_Name(form->Form_Name(), Ctrl_Name()) : std::string();
}

// ---- Field names

void O_CustomControl::SetFld_Name_Arab(const std::string& name) { F_Fld_Name_Arab = Upper_Text(name); }
void O_CustomControl::SetFld_Name_Latin(const std::string& name) { F_Fld_Name_Latin = Upper_Text(name); }
void O_CustomControl::SetFld_Name(const std::string& name) {
  SetFld_Name_Arab(name);
  // The second name is copied according to the flag at the moment of the call. Changing
  // `F_Single_Value` later neither adds nor removes it.
  if (F_Single_Value == kLogicTrue) SetFld_Name_Latin(name);
}
void O_CustomControl::SetMaster_FldName_Arab(const std::string& name) { F_Master_FldName_Arab = Upper_Text(name); }
void O_CustomControl::SetMaster_FldName_Latin(const std::string& name) { F_Master_FldName_Latin = Upper_Text(name); }
void O_CustomControl::SetMaster_Ctrl_ID(const std::string& id) { F_Master_ControlID = Upper_Text(id); }

namespace {

// Only the name field differs by language; level, date and detailed fields give the same answer
// for both. A missing master or another type gives an empty name.
std::string external_field(O_Dict* master, T_External_Ctrl_Type type, bool latin) {
  if (master == nullptr) return "";
  switch (type) {
    case ectName:
      return latin ? master->Name_LFld_Name : master->Name_AFld_Name;
    case ectLevel:
      return master->Level_Fld_name;
    case ectDate:
      return master->Date_Fld_Name;
    case ectDetailed:
      return master->Detailed_Fld_Name;
    default:
      return "";
  }
}

// `ectFld`, the type `SetExternal_Ctrl` assigns by default, is not among these, so such a control
// keeps its own field name even when that is empty.
bool external_by_type(bool external, T_External_Ctrl_Type type) {
  return external && (type == ectName || type == ectLevel || type == ectDate || type == ectDetailed);
}

}  // namespace

std::string O_CustomControl::GetFld_Name_Arab() {
  if (!F_Fld_Name_Arab.empty() || !external_by_type(F_External_Ctrl, F_External_Ctrl_Type)) return F_Fld_Name_Arab;
  return external_field(Master_Dictionary(), F_External_Ctrl_Type, false);
}

std::string O_CustomControl::GetFld_Name_Latin() {
  if (!F_Fld_Name_Latin.empty() || !external_by_type(F_External_Ctrl, F_External_Ctrl_Type)) return F_Fld_Name_Latin;
  return external_field(Master_Dictionary(), F_External_Ctrl_Type, true);
}

std::string O_CustomControl::GetFld_Name() {
  // This reads the stored name, not `GetFld_Name_Arab`, so an external control without an own name
  // does not get its master's field here.
  if (F_Fld_Name_Arab.empty() && F_Saved2Disk && F_Dict != nullptr) return F_Dict->AFld_Name();
  return F_Fld_Name_Arab;
}

std::string O_CustomControl::GetMaster_FldName_Arab() {
  if (!F_Master_FldName_Arab.empty() || F_Dict == nullptr) return F_Master_FldName_Arab;
  return F_Dict->AFld_Name();
}

std::string O_CustomControl::GetMaster_FldName_Latin() {
  if (!F_Master_FldName_Latin.empty() || F_Dict == nullptr) return F_Master_FldName_Latin;
  return F_Dict->LFld_Name();
}

// Several values can share the "S_PARAM" field as sub-parameters, so the master field name is what
// tells this one apart.
std::string O_CustomControl::Ctrl_Fld_Name() {
  const std::string name = GetFld_Name();
  return name == kS_Param ? GetMaster_FldName() : name;
}

void O_CustomControl::discard_ctrl() {
  F_Fld_Name_Arab.clear();
  F_Fld_Name_Latin.clear();
  F_Master_FldName_Arab.clear();
  // Clearing the names alone would not be enough: while the control counts as saved, `GetFld_Name`
  // answers with the entry's code field and a dictionary load fills the names in again.
  F_Saved2Disk = false;
}

void O_CustomControl::discard_hide_ctrl() {
  discard_ctrl();
  Hide_Org_Ctrl();
}

// ---- Master links

O_CustomControl* O_CustomControl::Find_Master_Control() {
  // An empty id stops here, so no control without an id can be taken for the master.
  if (F_Master_ControlID.empty()) return nullptr;
  O_Screen_Services* screen = Get_Parent_preForm(this);
  return screen != nullptr ? screen->Get_CustomControl(F_Master_ControlID) : nullptr;
}

std::string O_CustomControl::GetDict_Id_Master() {
  if (!F_Dict_Id_Master.empty()) return F_Dict_Id_Master;
  O_CustomControl* master = Find_Master_Control();
  return master != nullptr ? master->GetDict_ID() : std::string();
}

void O_CustomControl::SetMain_Control(O_CustomControl* c) {
  F_Main_Control = c;
  if (c != nullptr) c->SetClient_Control(this);
}

void O_CustomControl::SetExternal_Ctrl(bool external) {
  // Repeating the current value keeps a more specific type such as `ectName`. A real change resets
  // the type, so the type has to be set after this call.
  if (external == F_External_Ctrl) return;
  F_External_Ctrl = external;
  F_External_Ctrl_Type = external ? ectFld : ectNone;
}

// A control without a buffer is treated as holding empty text. The dictionary path then builds the
// key fields from that text, and the other path adds a field with an empty value.
std::unique_ptr<O_Flds> O_CustomControl::Master_Flds() {
  O_Value* buffer = GetasValue();
  const std::string text = buffer != nullptr ? buffer->AsText() : std::string();
  if (F_Dict != nullptr) return F_Dict->Key_Flds(text);
  auto flds = std::make_unique<O_Flds>();
  if (GetFld_Name() == kS_Param) return flds;
  std::string name = GetMaster_FldName();
  if (name.empty()) name = GetFld_Name();
  if (buffer != nullptr) {
    flds->add_forced_Fld_Data(name, buffer);
  } else {
    flds->add_forced_text_Fld(name, "");
  }
  return flds;
}

// ---- Filters

std::string O_CustomControl::Dict_Filter(const std::string& alias) {
  if (F_Dict == nullptr) return "";
  // The dot is added only to a real alias: "A" is passed as "A.", while an empty alias stays empty
  // so the filter carries no stray dot.
  return F_Dict->Dict_Filter(alias.empty() ? "" : alias + ".", F_Disable_Prefix);
}

std::string O_CustomControl::Get_System_Prefix_Filter(const std::string& alias) {
  if (F_Dict == nullptr) return "";
  return F_Dict->Get_dict_Prefix_Filter(alias.empty() ? "" : alias + ".");
}

void O_CustomControl::Do_Filter_Event() {
  // Clearing first keeps an old filter from surviving when neither source gives a new one. A
  // handler on the control replaces the dictionary's filter entirely, and reports its own through
  // `SetValid_Filter`.
  F_valid_Filter.clear();
  if (F_valid_Filter_Event) {
    F_valid_Filter_Event(this);
    return;
  }
  if (F_Dict == nullptr) return;
  std::string filter;
  if (F_Dict->DoSearch_Filter(F_Table_Letter, filter) == kLogicTrue && !filter.empty()) F_valid_Filter = filter;
}

// ---- Value tests

bool O_CustomControl::value_is_code() {
  O_Format& format = GetFormat();
  if (format.Max_levels() >= 2 || format.Pad_Zero() == kLogicTrue) return true;
  if (F_Dict == nullptr) return false;
  return F_Dict->Auto_Number() == kLogicTrue || F_Dict->Status == dtBasic || F_Dict->Status == dtVoucher ||
         F_Dict->Table_Info() != nullptr;
}

// In a zero-padded or multi-level format "000" is empty, because padding alone says nothing about
// the code. In an unpadded single-level format, even an automatically numbered one, "0" counts as
// filled.
bool O_CustomControl::Empty_text(const std::string& text) {
  O_Format& format = GetFormat();
  if (value_is_code() && (format.Pad_Zero() == kLogicTrue || format.Max_levels() > 1))
    return Is_Zero_Text(Trim_Text(text));
  return blank_of_text(text);
}

// ---- Calculated controls and pop-up menu

int O_CustomControl::Calc_Exp_Ctrls(int row) {
  O_Entry_Services* form = Get_Parent_O_Form(this);
  if (form == nullptr) return 0;
  const int index = form->Ctrl_Affect_Calc_Ctrls(ID());
  // A negative index is passed on unchanged, so a caller can tell a control that feeds no
  // calculation from one that sits on no data-entry screen, which gives 0.
  if (index < 0) return index;
  return form->Calc_Exp_Ctrl(this, row);
}

void O_CustomControl::Assign_Popup_Menu() {
  if (In_Grid()) {
    setContextMenuPolicy(Qt::DefaultContextMenu);
    return;
  }
  O_Screen_Services* screen = Get_Parent_preForm(this);
  QMenu* menu = screen != nullptr ? screen->Popup_Menu() : nullptr;
  if (menu == nullptr) return;
  setContextMenuPolicy(Qt::CustomContextMenu);
  // `SetLanguage` calls this method again each time, so the earlier connection is dropped first;
  // otherwise one right click would run several handlers. All connections of this signal are
  // removed, including ones made elsewhere.
  disconnect(this, &QWidget::customContextMenuRequested, nullptr, nullptr);
  // With the menu as context object, Qt ends the connection when the menu is destroyed, so the
  // captured pointer is not used after that. The click position is relative to the control and has
  // to be mapped to screen coordinates.
  connect(this, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& at) { menu->popup(mapToGlobal(at)); });
}

// ---- Captions and language

std::string O_CustomControl::Ctrl_Caption(T_Language L) {
  std::string caption = O_PreControl::Ctrl_Caption(L);
  if (F_Dict == nullptr) return caption;
  if (F_Dict->Force_Text == kLogicTrue) return F_Dict->Caption().Get(L);
  if (Trim_Text(caption).empty()) return F_Dict->Caption().Get(L);
  return caption;
}

void O_CustomControl::SetLanguage(T_Language language) {
  // The base class stores the language first, so that the caption shown next is in the new one.
  O_PreControl::SetLanguage(language);
  Set_Ctrl_Caption();
  Assign_Popup_Menu();
}

void O_CustomControl::Loaded() {
  O_PreControl::Loaded();
  if (UseDefaults()) {
    t_font font;
    Text_To_Font(font, "MS Sans Serif,0,8,0000");
    SetFont(font);
  }
  // The current mode overwrites the base mode here. A base mode taken from a dictionary entry
  // before this point is lost, so binding has to follow `Loaded` for it to last.
  F_Initial_Mode = F_Mode;
  F_Org_Ctrl_Mode = F_Mode;
  Refresh_Caption();
}

// ---- Widths

void O_CustomControl::Calc_Edit_Width() { F_Edit_Width = width() - F_Caption_Width - f_name_width; }

// The control's width is shared by caption, edit and name parts. With width 300, caption 100 and
// name 50 the edit part gets 150; a wider name or caption takes its space from the edit part.
void O_CustomControl::Set_Name_Width(int width) {
  f_name_width = width;
  Calc_Edit_Width();
}

void O_CustomControl::Assign_Caption_Width(int width) {
  F_Caption_Width = width;
  Calc_Edit_Width();
}

// Here the edit width is fixed and the caption gives way: in a control 300 wide with a name part
// of 50, an edit width of 180 leaves 70 for the caption.
void O_CustomControl::Assign_Edit_Width(int width) {
  F_Edit_Width = width;
  F_Caption_Width = this->width() - width - f_name_width;
}

void O_CustomControl::SetEdit_Width(int width) {
  Assign_Edit_Width(width < 0 ? 0 : width);
  update();
}

// Unlike the assign methods, this one and `SetEdit_Width` also cut negative widths to 0 and
// request a repaint. The equality test comes before the cut, so a negative width still
// recalculates when the caption is already 0.
void O_CustomControl::SetCaption_Width(int width) {
  if (width == F_Caption_Width) return;
  Assign_Caption_Width(width < 0 ? 0 : width);
  update();
}

}  // namespace vdo
