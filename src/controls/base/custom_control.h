// `O_CustomControl`: the data-bound control. It knows the dictionary entry
// its value is a code of, the table and fields it is kept in, its code
// format, data type, size and decimals, the screen-level links to other
// controls (master control, main and client control, calculated
// controls), its widths, and its mode (controls/base/control_modes.cpp).
//
// Fallbacks at run time (there is no design time here): a getter whose own
// value is empty answers from the dictionary, the screen or the master
// control, as each comment says; the stored values are the `F_` fields.
//
// Binding to the dictionary (`force_Load_From_Dict`):
//   1. with a dictionary id, the entry of the session and the master
//      company (`Get_Comp_Dict_With_Table`); when found: it is bound; a
//      master table of the control that is another catalogue entry of the
//      same table id in another module becomes the entry's master table; a
//      segmented entry loads its segments; data type, size (the format's
//      length), Must_Has_Father and, for a number, decimals follow it;
//      unless the mode is forced, a displayed mode of the entry becomes
//      the base mode (not over a hidden one) and a hidden mode always
//      does; the caption is shown again; a saved control without field
//      names takes the entry's code fields. Without an id the entry is
//      unbound and the own format applies;
//   2. a master dictionary in a hidden mode hides the control (base and
//      current mode);
//   3. `Set_Format`.
// `Load_From_Dict` runs that only when no entry is bound or the bound one
// has another id.
//
// Modes: see control_modes.cpp's functions below (`SetCtrl_Mode` and its
// family, `Set_User_Attributes`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/base/pre_control.h"
#include "controls/services/search_screen.h"
#include "core/code_format.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"
#include "core/value.h"

class QMenu;

namespace vdo {

class O_Dict;
class O_Table_Info;

class O_CustomControl : public O_PreControl {
 public:
  // The defaults of every field (see the fields below); caption width 100
  // and Save_Empty true.
  explicit O_CustomControl(QWidget* parent = nullptr);
  ~O_CustomControl() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Dictionary
  const std::string& GetDict_ID() const { return F_DictID; }
  // Stored upper-cased unless it equals the current id.
  virtual void SetDict_ID(const std::string& id);
  O_Dict* GetDictionary() const { return F_Dict; }
  void SetDictionary(O_Dict* dict) { F_Dict = dict; }
  virtual void Load_From_Dict();
  virtual void force_Load_From_Dict();
  // The entry's format when one is bound, else the own.
  O_Format& GetFormat();
  // The entry's format type; ftNone without one.
  T_Format_Type Format_Type() const;
  // The entry's automatic numbering; "0" without one.
  T_Logic Auto_Number() const;
  int max_levels();
  // The master dictionary: the master control's entry, else the entry of
  // `GetDict_Id_Master`; null.
  O_Dict* Master_Dictionary();

  // ---- Data description
  T_Data_Type Data_Type() const { return F_Data_Type; }
  // When it differs: the control's, Old_Value's and the own format's type.
  virtual void SetData_Type(T_Data_Type type);
  // The format's code length.
  virtual int GetSizeInChar();
  // A size below the decimals becomes decimals + 1; the format's length.
  virtual void SetSizeInChar(int size);
  virtual int GetDecimals();
  // Decimals at or above the size raise the size to decimals + 1.
  virtual void SetDecimals(int decimals);
  O_Value& Old_Value() { return *F_Old_Value; }
  O_Value* Init_Value() { return F_Init_Value.get(); }
  // `Init_Value` cleared, or made with the data type; a text with a format
  // takes the format's adjustment of it (a padded code's empty code).
  virtual O_Value& Make_Init_Value();
  // The own flag when it is not "0", else the format's no-adjust flag.
  T_Logic GetDont_Adjust_Ctrl_Value();
  void SetDont_Adjust_Ctrl_Value(T_Logic v) { F_Dont_Adjust_Ctrl_Value = v; }

  // ---- Tables
  // The own table; else, unless a master control is named and the value
  // is not saved, the screen's master table.
  virtual O_Table_Info* GetTable_Info();
  void SetTable_Info(O_Table_Info* info) { F_Table_Info = info; }
  // The catalogue entry named `Table_Info_Name`; null for an empty name.
  virtual O_Table_Info* Find_Table_Info();
  // The own master table, else the dictionary's.
  virtual O_Table_Info* GetMaster_Table_Info();
  void SetMaster_Table_Info(O_Table_Info* info) { F_Master_Table_Info = info; }
  virtual std::string GetMaster_Table_Info_name();
  void SetMaster_Table_Info_name(const std::string& name) { F_Master_Table_Info_name = name; }
  // The own name, else the table's (remembered).
  virtual std::string GetTable_Info_Name();
  void SetTable_Info_Name(const std::string& name) { F_Table_Info_name = name; }
  // `GetTable_Info`, `GetMaster_Table_Info` and the dictionary's table,
  // each once, in that order; the entries are the catalogue's.
  virtual std::vector<O_Table_Info*> Tables_Info_List();
  // The physical name of `GetTable_Info` for the session; "".
  std::string TblAlias();

  // ---- Module and company
  virtual std::string Get_Master_Module_Id();
  // The screen's owner module, else `Get_Master_Module_Id`.
  std::string Module_Id() const override;
  // The company of the master table for the session; the session's
  // company without a master table or when that company is null.
  virtual std::string GetMaster_Comp_Id();
  // The screen's name joined with the control's; "" on no screen.
  std::string Full_Ctrl_Name();

  // ---- Field names (stored upper-cased)
  void SetFld_Name_Arab(const std::string& name);
  void SetFld_Name_Latin(const std::string& name);
  // The first-language name; for a single-value control the second too.
  void SetFld_Name(const std::string& name);
  void SetMaster_FldName_Arab(const std::string& name);
  void SetMaster_FldName_Latin(const std::string& name);
  void SetMaster_FldName(const std::string& name) { SetMaster_FldName_Arab(name); }
  // The own name; an empty one of an external control of type name, level,
  // date or detailed is the master dictionary's field of that type.
  std::string GetFld_Name_Arab();
  std::string GetFld_Name_Latin();
  // The first-language name; an empty one of a saved control with a
  // dictionary is the entry's code field.
  std::string GetFld_Name();
  // The own master field, else the dictionary's code field.
  std::string GetMaster_FldName_Arab();
  std::string GetMaster_FldName() { return GetMaster_FldName_Arab(); }
  std::string GetMaster_FldName_Latin();
  virtual std::string Ctrl_Fld_Name_Arab(int index) { return (void)index, GetFld_Name_Arab(); }
  virtual std::string Ctrl_Fld_Name_Latin(int index) { return (void)index, GetFld_Name_Latin(); }
  // `GetFld_Name`; for a value kept in "S_PARAM", `GetMaster_FldName`.
  virtual std::string Ctrl_Fld_Name();
  // Clears the three field names and Saved2Disk.
  virtual void discard_ctrl();
  // `discard_ctrl`, then `Hide_Org_Ctrl`.
  virtual void discard_hide_ctrl();

  // ---- Master links
  void SetMaster_Ctrl_ID(const std::string& id);
  const std::string& Master_Ctrl_ID() const { return F_Master_ControlID; }
  // The control or grid column of the screen with the id Master_Ctrl_ID.
  O_CustomControl* Find_Master_Control();
  // The own value, else the master control's dictionary id.
  std::string GetDict_Id_Master();
  void SetDict_Id_Master(const std::string& id) { F_Dict_Id_Master = id; }
  // This control's main control; `c` records this control as its client.
  void SetMain_Control(O_CustomControl* c);
  O_CustomControl* Main_Control() const { return F_Main_Control; }
  O_CustomControl* Client_Control() const { return F_Client_Control; }
  void SetClient_Control(O_CustomControl* c) { F_Client_Control = c; }
  // When it changes: stored, and the external type ectFld for true, ectNone
  // for false.
  virtual void SetExternal_Ctrl(bool external);
  bool Is_External_Ctrl() const { return F_External_Ctrl; }
  // A new list: with a dictionary its key fields for the current buffer
  // text; without one one field (the master field, else the field name)
  // holding a copy of the buffer; for "S_PARAM" an empty list.
  std::unique_ptr<O_Flds> Master_Flds();

  // ---- Filters
  // The entry's filter with alias + "." ("" for no alias); "" without one.
  std::string Dict_Filter(const std::string& alias);
  std::string Get_System_Prefix_Filter(const std::string& alias);
  // Clears Valid_Filter, then fires valid_Filter_Event; without one, the
  // entry's search filter event may give it.
  void Do_Filter_Event();
  void Setvalid_Filter_Event(T_Control_Event handler) { F_valid_Filter_Event = std::move(handler); }
  // The filter the last `Do_Filter_Event` gave (the event handler may write it).
  const std::string& Valid_Filter() const { return F_valid_Filter; }
  void SetValid_Filter(const std::string& filter) { F_valid_Filter = filter; }

  // ---- Search and drill-down screens (controls/base/search.cpp)
  // The own ids; when empty, the bound dictionary's screens for the
  // control's module.
  std::string GetForm_Id();
  std::string GetSearch_Id();
  // The drill-down screen of the code (modal); its key into the buffer of
  // the control's language when it returns 0 and the control is editable.
  virtual void Fire_Form();
  // The search screen of `GetSearch_Id` for the parent type; the named one
  // for a control or a grid column; each through the lookup (own
  // Search_ID, the name, the dictionary's default screen, else message
  // -1121).
  virtual void Fire_Search_Form(T_Search_Parent_Type parent_type);
  void Fire_Edit_Search_Form(const std::string& name);
  void Fire_Column_Search_Form(const std::string& name);
  // The named screen run directly, no lookup fallbacks, no message.
  void Fire_selected_Search_Form(const std::string& name);
  // The fifteen steps of running a search screen for the control.
  void Run_Search_Form(O_Search_Screen& screen, T_Search_Parent_Type parent_type);
  // The search's where condition pieces of the control (the dictionary
  // filter for its alias with the search filter, detailed and held).
  T_Search_Where Search_Where();
  void DoSearch_Filter_Event(O_Flds& flds);
  // SQL_Where cleared, then the handler.
  void DoSearch_Query_Filter_Event(O_Flds& flds);
  // Tree controls search their tree; nothing here.
  virtual void Show_Fire_Tree_Search() {}
  void SetSearch_Filter_Event(T_Ctrl_Search_Filter_Event h) { F_Search_Filter_Event = std::move(h); }
  void SetSearch_Query_Filter_Event(T_Search_Query_Filter_Event h) { F_Search_Query_Filter_Event = std::move(h); }
  void SetSearch_Logic_Event(T_Flds_Logic_Event h) { F_Search_Logic_Event = std::move(h); }
  void SetSearch_SQL_Event(T_Control_SQL_Event h) { F_Search_SQL_Event = std::move(h); }
  TStringList& SQL_Where_Filter() { return F_SQL_Where_Filter; }
  const std::string& SQL_Where() const { return F_SQL_Where; }
  T_Ctrl_Search_Filter_Event F_Search_Filter_Event;
  T_Search_Query_Filter_Event F_Search_Query_Filter_Event;
  T_Flds_Logic_Event F_Search_Logic_Event;
  T_Control_SQL_Event F_Search_SQL_Event;

  // ---- Value tests
  // Several levels, automatic numbering, zero padding, a basic or voucher
  // entry, or an entry with a table.
  bool value_is_code();
  // A code of a padded or levelled format is empty when it holds no
  // letter or digit other than 0; any other text when it is blank (blanks,
  // tabs, CR, LF).
  virtual bool Empty_text(const std::string& text);
  virtual bool not_empty_text(const std::string& text) { return !Empty_text(text); }
  T_Logic Empty_str(const std::string& text) { return Empty_text(text) ? kLogicTrue : kLogicFalse; }

  // ---- Buffers (filled by the value buffers of the controls above)
  virtual O_Value* GetasValue() { return nullptr; }
  virtual void Set_Format() {}
  virtual void Init_Data() {}
  virtual T_Logic Empty_Data() { return kLogicTrue; }
  virtual T_Logic DoValidate() { return kLogicTrue; }
  // "0" when Disable_On_Has_Trans bars entering while the data-entry
  // screen shows an existing record with transactions; else "1"
  // (controls/base/validation.cpp).
  virtual T_Logic DoPreValidate();
  // Old_Value cleared, so the value counts as changed, then `DoValidate`.
  T_Logic Force_DoValidate();
  // Whether the text changed since the record fields were read; false here.
  virtual bool last_validate_text_changed() { return false; }

  // ---- Calculated controls and pop-up menu
  // 0 on no data-entry screen; the negative index when the control feeds
  // none; else the screen's recalculation.
  virtual int Calc_Exp_Ctrls(int row);
  // In a grid the grid's menu; else the screen's.
  virtual void Assign_Popup_Menu();

  // ---- Captions and language
  // The caption; a dictionary that forces its text gives its caption, one
  // that does not fills in a blank caption.
  std::string Ctrl_Caption(T_Language L) override;
  void SetLanguage(T_Language language) override;
  // Repaints here; caption controls show their caption again.
  virtual void Set_Ctrl_Caption() { update(); }
  void Loaded() override;

  // ---- Widths
  void SetCaption_Width(int width) override;
  virtual void Calc_Edit_Width();
  virtual void Set_Name_Width(int width);
  virtual void Assign_Caption_Width(int width);
  virtual void Assign_Edit_Width(int width);
  int GetEdit_Width() const { return F_Edit_Width; }
  virtual void SetEdit_Width(int width);
  int Name_Width() const { return f_name_width; }

  // ---- Modes (control_modes.cpp)
  T_Control_Mode GetCtrl_Mode() const { return F_Mode; }
  virtual void SetCtrl_Mode(T_Control_Mode mode);
  // Mode_Is_Forced "1"; current and base mode become the mode.
  virtual void Force_Mode(T_Control_Mode mode);
  // Back to the base mode, with no client control meanwhile.
  virtual void Init_Mode();
  virtual void Disable_Ctrl() { SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP); }
  virtual void Enable_Ctrl() { SetCtrl_Mode(CONTROL_IS_EDITED); }
  virtual void Hide_Ctrl() { SetCtrl_Mode(CONTROL_IS_HIDDEN); }
  virtual void Hide_Org_Ctrl();
  virtual void Always_Hide_Org_Ctrl();
  virtual void Enable_Org_Ctrl();
  virtual void Disable_Org_Ctrl();
  T_Logic Is_Hidden() const;
  T_Logic Is_Editable() const;
  T_Logic Is_tab_Stop() const;
  // "1" for the data-entry screen's key control.
  T_Logic is_Form_Key();
  // Applies a user attribute row in the ten steps of control_modes.cpp.
  virtual void Set_User_Attributes(const O_Flds& flds);
  // The loaded mode becomes current, initial and base mode.
  void SetCtrl_Mode_Loaded(T_Control_Mode mode);
  T_Control_Mode Initial_Mode() const { return F_Initial_Mode; }
  T_Control_Mode Ctrl_Org_Mode() const { return F_Org_Ctrl_Mode; }
  void SetCtrl_Org_Mode(T_Control_Mode mode) { F_Org_Ctrl_Mode = mode; }
  T_Control_Mode Has_Trans_Mode() const { return F_Has_Trans_Mode; }
  void SetHas_Trans_Mode(T_Control_Mode mode) { F_Has_Trans_Mode = mode; }
  void Setdevelop_Mode(T_Control_Mode mode) { F_develop_Mode = mode; }
  T_Logic Mode_Is_Forced() const { return F_Mode_is_Forced; }

  // ---- Plain properties
  void SetSaved2Disk(bool v) { F_Saved2Disk = v; }
  bool Saved2Disk() const { return F_Saved2Disk; }
  void SetTbl_Key_Order(int v) { F_Key_Order = v; }
  int Tbl_Key_Order() const { return F_Key_Order; }
  void SetSingle_Value(T_Logic v) { F_Single_Value = v; }
  void SetSQL_Where(const std::string& v) { F_SQL_Where = v; }
  void SetSearch_Hidden_Ctrls(const std::string& v) { F_Search_Hidden_Ctrls = v; }
  void SetSearch_Visible_Ctrls(const std::string& v) { F_Search_Visible_Ctrls = v; }
  void SetExternal_Ctrl_Type(T_External_Ctrl_Type v) { F_External_Ctrl_Type = v; }
  void SetTable_Letter(const std::string& v) { F_Table_Letter = v; }
  void SetPrn_Order(int v) { FPrn_Order = v; }
  void SetHelp_ID(int v) { F_Help_ID = v; }
  void SetDont_Fire_Form(T_Logic v) { F_Dont_Fire_Form = v; }
  void SetDisable_Prefix(T_Logic v) { F_Disable_Prefix = v; }
  void SetValidate_On_Change_Only(T_Logic v) { F_Validate_On_Change_Only = v; }
  void SetSearch_Where_Detailed(T_Logic v) { F_Search_Where_Detailed = v; }
  void Setsearch_not_held(T_Logic v) { F_search_not_held = v; }
  void SetSummary_Accept_Trans(T_Logic v) { f_Summary_Accept_Trans = v; }
  void Setdetail_only(T_Logic v) { f_detail_only = v; }
  void SetForm_ID(const std::string& v) { F_Form_ID = v; }
  void SetSearch_ID(const std::string& v) { F_Search_ID = v; }
  void SetThousand_Separator(bool v) { F_Thousand_Separator = v; }
  bool Thousand_Separator() const { return F_Thousand_Separator; }
  void SetDisable_On_Has_Trans(T_Logic v) { F_Disable_On_Has_Trans = v; }
  void SetValidate_Foreign(T_Logic v) { F_Validate_Foreign = v; }
  void SetValid_type(T_ctrl_valid_Type v) { f_valid_type = v; }
  void SetValidate_key(T_Logic v) { F_Validate_key = v; }
  void SetSave2Dict_Trans(T_Logic v) { F_Save2Dict_Trans = v; }
  // "1": the control's changes go to the transaction log.
  T_Logic Save_changes() const { return F_Save_changes; }
  void SetSave_changes(T_Logic v) { F_Save_changes = v; }
  void SetForce_Dict_Default(T_Logic v) { F_Force_Dict_Default = v; }
  void SetMust_Has_Father(bool v) { F_Must_Has_Father = v; }

  // ---- Fields (the defaults are those the constructor gives)
  T_Data_Type F_Data_Type = IS_TEXT;
  int F_Help_ID = 0;
  bool F_Saved2Disk = false;
  int F_Key_Order = 0;
  std::string F_Master_ControlID;
  std::string F_Master_FldName_Latin;
  std::string F_Master_FldName_Arab;
  O_CustomControl* F_Master_Ctrl = nullptr;
  std::string F_Dict_Id_Master;
  bool F_Must_Has_Father = false;
  T_Logic F_Single_Value = kLogicTrue;
  std::string F_SQL_Where;
  TStringList F_SQL_Where_Filter;
  std::string F_Search_Hidden_Ctrls;
  std::string F_Search_Visible_Ctrls;
  O_Table_Info* F_Master_Table_Info = nullptr;
  std::string F_Master_Table_Info_name;
  bool F_External_Ctrl = false;
  std::string F_Table_Letter;
  int FPrn_Order = 0;
  O_CustomControl* F_Main_Control = nullptr;
  O_CustomControl* F_Client_Control = nullptr;
  std::string F_valid_Filter;
  T_Control_Event F_valid_Filter_Event;
  T_Logic F_Dont_Fire_Form = kLogicFalse;
  T_Logic F_Disable_Prefix = kLogicFalse;
  T_Logic F_Validate_On_Change_Only = kLogicFalse;
  std::string F_First_Key_Value;
  std::string F_Temp_Buffer;
  T_Logic F_Search_Where_Detailed = kLogicFalse;
  T_Logic F_search_not_held = kLogicFalse;
  T_External_Ctrl_Type F_External_Ctrl_Type = ectNone;
  T_Control_Mode F_Mode = CONTROL_IS_EDITED;
  T_Control_Mode F_develop_Mode = CONTROL_IS_UNKNOWN;
  T_Control_Mode F_Initial_Mode = CONTROL_IS_EDITED;
  T_Control_Mode F_Org_Ctrl_Mode = CONTROL_IS_EDITED;
  T_Control_Mode F_Has_Trans_Mode = CONTROL_IS_UNKNOWN;
  T_Logic f_Summary_Accept_Trans = kLogicFalse;
  T_Logic f_detail_only = kLogicFalse;
  O_Dict* F_Dict = nullptr;
  std::string F_Form_ID;
  std::string F_Search_ID;
  std::string f_last_value;
  int f_name_width = 0;
  int F_Edit_Width = 0;
  O_Flds f_ctrl_flds;
  std::string F_Fld_Name_Arab;
  std::string F_Fld_Name_Latin;
  T_Logic F_Save2Dict_Trans = kLogicFalse;
  T_Logic F_Save2changes = kLogicFalse;
  T_Logic F_Disable_On_Has_Trans = kLogicFalse;
  T_Logic F_Mode_is_Forced = kLogicFalse;
  O_Table_Info* F_Table_Info = nullptr;
  std::string F_Table_Info_name;
  T_Logic F_Dont_Adjust_Ctrl_Value = kLogicFalse;
  bool F_Thousand_Separator = false;
  T_Logic F_Force_Dict_Default = kLogicTrue;
  T_Logic F_Save_changes = kLogicFalse;
  T_Color f_edit_color_forced = kNoColor;
  T_Logic F_Validate_Foreign = kLogicFalse;
  T_ctrl_valid_Type f_valid_type = cvtnone;
  T_Logic F_Validate_key = kLogicFalse;

 protected:
  // Control_Modes steps 1-7 of SetCtrl_Mode; false when nothing happened
  // (so the control shows nothing new).
  bool Set_Mode_Steps(T_Control_Mode mode);

 private:
  std::unique_ptr<O_Value> F_Old_Value;
  std::unique_ptr<O_Value> F_Init_Value;
  std::unique_ptr<O_Format> F_Format;
};

}  // namespace vdo
