// `O_Form`: the data-entry engine every record-editing screen derives
// from. It holds the record-exists state with the tool-bar states and the
// footer status that follow it, the approval state, the form parameter
// text, and runs creation, activation and start in a fixed order.
//
// Creation: Not_Main_Dict_Form "0", Navigate_with_Posted "1",
// Check_System_Rec "1"; `O_MedForm`'s creation; the initial values; every
// form-property component of the screen gives its master table, Dict_ID
// and print events; slave controls registered; every control loads its
// dictionary settings; the form attributes (not for a system form).
//
// Activation, in this order whatever each step answers: foStart on;
// permissions reloaded when force_load_perm (a failing reload keeps the
// set); the form cleared; the form parameters; per-value dictionaries;
// `O_MedForm`'s activation (its result is the answer); the approval data;
// the edit buttons; main controls made and adjusted; the user's control
// security unless f_no_form_security; foStart off.
//
// Form parameters: "name1;value1;name2;value2", a trailing name without a
// value ignored; each name is a control's first-language field name.
//
// Status text (ftDE_Form screens only): "New Record " / "Exist Record "
// after an optional approval prefix ("On-" / "Off-" + level/max level).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "controls/services/entry_checks.h"
#include "core/status.h"
#include "core/types.h"
#include "forms/base/form_events.h"
#include "forms/engine/med_form.h"
#include "forms/engine/record_action_events.h"
#include "forms/toolbars/tool_bars.h"

class QPrinter;

namespace vdo {

class O_Column;
class O_Ctrl_Concurency;
class O_Custom_Grid;
class O_Dict;
class O_IFFrmProp;
class O_Calc_Pass;
class O_Parse_Exp;
class O_PopupMenu;
class O_PreControl;
class O_Trans_Tables;
class o_ctrl_load_list;

using T_Form_Event = std::function<void(QObject* form)>;
// A set of form operations (the operations that write no log row).
using T_Form_state = std::set<T_Form_Operation>;

// Silent refusals: the focused control is invalid; this screen is saving.
inline constexpr int kSave_Invalid_Control = -2;
inline constexpr int kSave_Already_Running = -3;

class O_Form : public O_MedForm, public O_Entry_Services, public O_Bar_Form_Actions {
 public:
  O_Form();
  ~O_Form() override;

  void Create(QWidget* owner) override;
  // The end of creation: a window becomes sizeable with the system menu
  // only.
  void Loaded();

  // ---- Start and activation
  void Start_Form(QObject* O) override;
  int Activate_Form() override;

  // ---- Master table (the dictionary fills a missing entry)
  O_Table_Info* Master_Table_Info() override;
  O_Table_Info* Find_Master_Table_Info() override;
  // The entry of Dict_ID; without one the key control's entry.
  O_Dict* form_dict() override;
  void SetFire_Mode(T_Form_Fire_Mode mode) override;

  // ---- Key controls
  // The first control, in control order, of that key order; null.
  O_Control* Get_Key_Control(int Cont_Key_Order);
  T_Logic Is_Key_Control(const O_CustomControl* Cont) override;

  // ---- Record state
  T_Logic RecExist() const override { return F_RecExist; }
  T_Logic GetRecExist() override { return F_RecExist; }
  // Stores, then the edit buttons and the status text.
  virtual void SetRecExist(T_Logic v);
  virtual void Edit_Buttons_Status();
  virtual void Status_Text();
  const std::string& Record_Key() const { return F_Record_Key; }
  void SetRecord_Key(const std::string& key) { F_Record_Key = key; }

  // ---- Permissions
  void Perm_Changed() override { Edit_Buttons_Status(); }
  void assign_perm(const O_Perms& p) override;

  // ---- Approval state
  bool has_approve_rule() const { return F_Max_Close_Level > 0; }
  bool is_approved() const;
  void init_approve_data();
  t_approve_status approve_status() const { return f_approve_status; }
  void Setapprove_status(t_approve_status v) { f_approve_status = v; }
  t_dict_approve_type trans_dict_approve_type() const { return f_trans_dict_approve_type; }
  void Settrans_dict_approve_type(t_dict_approve_type v);
  t_dict_approve_type org_dict_approve_type() const { return f_org_dict_approve_type; }
  int Max_Close_Level() const { return F_Max_Close_Level; }
  int User_Close_Level() const { return F_User_Close_Level; }
  int record_Close_Level() const { return F_record_Close_Level; }
  void Setrecord_Close_Level(int v) { F_record_Close_Level = v; }
  t_user_approve_type User_approve_type() const { return F_User_approve_type; }
  // "SYS_BTN_APPROVE_LEVEL" enabled exactly for an existing record under an
  // approval rule of a transfer type, below the first close level.
  void Approve_Level_Btn_Status();
  // ---- Approval fields (approval.cpp)
  // The status read from the record's S_APPROVED under an approval rule;
  // a transfer-type dictionary's type follows it.
  virtual void fill_approve_status_from_flds(const O_Flds& Flds);
  // S_APPROVED and CLOSE_LEVEL added to a saved row under an approval rule.
  void set_approve_flds(O_Flds& flds) override;
  static void add_approve_fld(t_approve_status status, O_Flds& Flds);
  static void add_close_level_fld(int level, O_Flds& Flds);
  // The approval mail of a new record: nothing is sent; 0.
  int Send_Approval_Bareed();
  // The user's close levels are kept by the close-level answers: 0, nothing
  // written.
  int Save_User_Close_Level() { return 0; }
  // The user's level from the close-level answers.
  void Fill_User_Close_Level();

  // ---- Form parameters (the screen base holds the text: a menu item gives
  // it through any screen pointer)
  void Assign_Form_Params() override { Assign_Data_From_Text(Form_Param()); }
  void Assign_Data_From_Text(const std::string& Data);
  std::string Get_Value_From_Param(const std::string& Fld_Name) const;
  void Assign_Form_Param(const std::string& Control_Id);

  // ---- Small operations
  std::unique_ptr<O_Flds> Get_Controls_as_Flds(const std::string& Ctrl_Names);
  int Flds_Saved_With_Table(O_Flds& aflds) override;
  O_Control* Get_Date_Ctrl();
  void Init_New_Form_data();
  int Disk2Form() { return Copy_Disk2Form(); }
  virtual int Disk2Form_By_Flds(O_Flds& Flds);
  virtual void DoSaved_Flds_Event(O_Flds& Flds);
  int do_after_template_load();
  O_Ctrl_Concurency* Get_Ctrl_Concurency(const std::string& Ctrl_Id) { return (void)Ctrl_Id, nullptr; }
  void Record_Info2Params(const O_Flds& Flds);
  void Clear_Record_Info();
  std::string Get_DE_Grid_Ini_File_Name();
  O_Flds& Current_Flds() { return *F_Current_Flds; }

  // ---- Pop-up menu, hot keys and identity (form_popup.cpp)
  // The engine's items, in this order: the clear item (a screen with a tool
  // bar whose clear button acts, not a slave screen); the screen-level
  // items; "SEPARATOR_O_02"; "PROPERTY" and, unless f_no_ctrl_attr,
  // "CTRL_ATTRIBUTES"; for an administrator only the security items
  // between "S_SEC_SEP_1" and "S_SEC_SEP_2"; then the menu attributes.
  virtual void Build_Popup_Menu();
  void Add_Popup_Items() override { Build_Popup_Menu(); }
  // The clear item, following its button's visible and enabled states.
  void Add_Clear_Form_Popup_Item();
  // "S_SEC_SEP_1", "FORM_SECURITY", "FORM_MENU_SECURITY", "S_SEC_SEP_2",
  // only for an administrator.
  void Add_Security_Popup_Items();
  // The screen-attributes dialog (class "TFORM_ATTRUBUTES") for this screen,
  // modal, freed after; nothing when the class is not registered.
  virtual void Show_Form_Attributes();
  // The control-security editor (class "TFORM_CTRL_SECURITY") for this
  // screen, modal, freed after; nothing when it is not registered.
  virtual void Show_Form_Security();
  // The screen-menu security editor (class "TForm_Menu_Security") for this
  // screen, modal, freed after; nothing when it is not registered or the
  // screen has no menu item.
  virtual void Show_Form_Menu_Security();
  // Ctrl+Shift+F9 writes the field catalogue, then the screen base's keys.
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  // The module kept in the form data; else the module of the dictionary
  // named by Dict_ID, of the master table, of the screen base; a found id
  // is kept.
  std::string GetModule_Id() override;
  // The master table's company for a table of the data database; else the
  // session's.
  std::string Comp_Id() override;
  // The screen's dictionary id; when empty, the key control's.
  const std::string& Dict_ID() const override;

  // ---- Field catalogue of the dictionary (field_catalogue.cpp)
  // The rows of S_DICT_TABLE_FIELDS_TBL of the screen's dictionary (its
  // master dictionary's when it has one) written anew from the controls and
  // grid columns bound to fields, in screen position order. Nothing (0)
  // without master table or catalogue table; else 0 or the first failure.
  int Save_Dict_Table_Fields();
  // The control's tab order as two digits, each ancestor's below the screen
  // in front followed by "_".
  std::string Position_Path(QWidget* control);

  // ---- Controls by name (control_by_name.cpp); an unknown name does
  // nothing and gives 0
  // The text into the control (with assign_if_empty_only only when it is
  // empty), then the control validated even when unchanged: 0 valid, -1.
  int set_ctrl_value(const std::string& ctrl_name, const std::string& ctrl_value, bool assign_if_empty_only);
  // The same with the text of another control; nothing for an empty one.
  int set_form_ctrl_value(const std::string& form_ctrl_name, O_CustomControl* ctrl, bool assign_if_empty_only);
  void clear_ctrl_by_name(const std::string& form_ctrl_name);
  int valid_ctrl_by_name(const std::string& form_ctrl_name);
  // The related screens: lines "name;first caption;second caption" (an
  // empty caption and its ";" left out).
  void Add_Form2Forms_List(const std::string& Form_Name, const std::string& ACaption, const std::string& LCaption);
  void Clear_Forms_List() { F_Forms_List.clear(); }
  const TStringList& Forms_List() const { return F_Forms_List; }

  // ---- Linked controls, in the order the engine calls them
  // (forms/links/linked_controls.cpp holds the rules)
  // Slave controls registered under their masters (creation).
  virtual void Adjust_Slave_Ctrls();
  // Per-value dictionaries of controls with a master dictionary.
  virtual void Adjust_Dict_By_Master();
  // Client combos and grid main columns (activation).
  virtual void Create_Main_Controls();
  // Formulas registered, main controls and columns adjusted (activation,
  // a new record).
  virtual void Adjust_Main_Controls();
  void Adjust_Slave_Ctrl(O_CustomControl* Ctrl);
  void Remove_Ctrl_From_Slave_Ctrl(O_CustomControl* Master_Ctrl, O_CustomControl* Slave_Ctrl);
  void Load_Dict_From_Main_Dict(const std::string& Main_Dict_Id, O_CustomControl* Key_Ctrl,
                                const std::string& Dict_Post_Fix);
  // This form as the editing form of one grid row of another form.
  void Add_Form2Grid_Columns(O_Custom_Grid* Grid);
  void Form2Grid_Row(O_Custom_Grid* Grid, int Row_No);
  void Grid_Row2Form(O_Custom_Grid* Grid, int Row_No);
  void Fire_Grid_Form(O_Custom_Grid* Grid, int Row_No);
  // Click of "SYS_BTN_FORM": a new pop-up of the related screens.
  void Screens_Button_Click(QObject* Sender);
  O_PopupMenu* Forms_Popup() const { return f_forms_popup.get(); }
  // Fills the related-screens pop-up from the forms list and shows it
  // under the button (forms/menu_links/related_forms.h).
  virtual void Show_Forms_Popup_Menu(O_PopupMenu& popup, QWidget* button);

  // ---- Calculated controls and columns (the rules head calc_controls.cpp)
  const TStringList& Main_Calc_Ctrl_List() const { return F_Main_Calc_Ctrl_List; }
  const TStringList& Calc_Ctrl_List() const { return F_Calc_Ctrl_List; }
  void Set_Ctrl_Parse_Exp(O_CustomControl* Cont) override;
  void Add_Calc_Operand_List(const std::string& Ctrl_Id, const TStringList& Operand_List) override;
  int Ctrl_Affect_Calc_Ctrls(const std::string& Ctrl_Id) override;
  std::string Get_Ctrl_Affected_By_Calc_Ctrls(const std::string& Ctrl_Id, const TStringList& vCalc_Ctrl_List);
  int Calc_Exp_Ctrl(O_CustomControl* Cont, int Row_No) override;
  // One calculated edit or column; 0 (a failure is logged, nothing written).
  virtual int Calculate_Ctrl(O_CustomControl* Main_Ctrl, int Row_No);
  int Calc_Main_Calc_Ctrl(O_CustomControl* Main_Ctrl);
  int Calc_Main_Calc_Col(O_CustomControl* Main_Ctrl, int Row_No);
  // A formula's value over the screen's controls (a field of extra_flds
  // first): -1 when an operand names nothing; 0 for no tree or a text that
  // does not parse.
  long double Calc_num_exp_object(O_Parse_Exp* parse_exp, const O_Flds* extra_flds);
  long double Calc_num_exp_text(const std::string& exp, const O_Flds* extra_flds);
  // The user's control security applied to the screen
  // (form_ctrl_security.cpp).
  virtual void Apply_Form_Ctrl_Security();
  // The control-load rules file read into the load list (start;
  // forms/layout/load_rules.cpp holds the rules).
  virtual void Read_Load_Rules();
  // The rules read by the last start; null while no file was found.
  o_ctrl_load_list* ctrl_load_list() const { return f_ctrl_load_list.get(); }

  // ---- Key fields and navigation (record_keys.cpp)
  // A new list of the key fields with their values, in key order: each key
  // control's shown text taken into its value, one field per key order
  // (the first control of a field name wins), gaps closed; a screen whose
  // one key field is a code of its own dictionary gets that dictionary's
  // further key fields (COMP_ID, fixed keys) in front.
  std::unique_ptr<O_Flds> Form_Key_Flds() override;
  // "1" when a key control that is not auto-numbered is empty.
  T_Logic Empty_Key();
  // The neighbouring record of the master table in key order: the form is
  // cleared only after a successful read, the key control takes the key
  // and is validated (which loads the record). First and last answer 0 or
  // the read's status (-1225 on an empty table); next answers -1103 and
  // previous -1104 on any failure, the form left as it was.
  int First_Record(const std::string& Extra_Condition = "");
  int Last_Record(const std::string& Extra_Condition = "");
  int Next_Record(const std::string& Extra_Condition = "");
  int Prev_Record(const std::string& Extra_Condition = "");
  // 0 without moving when the user keeps changed data or there is no key
  // control.
  int Move_Record(T_Move_Direction Direction, const std::string& Extra_Condition);
  // One select of the first (last) row of the table in the order of the
  // key fields, under the condition (neutral SQL text), the key control's
  // dictionary filter and valid filter; next and previous compare only the
  // last key field, its value bound. The row's fields go to Result_Flds.
  // 0; -1225 without a row; -1173 without a table.
  int Move_Record_Query(O_Control* Key_Ctrl, O_Table_Info* Table_Info, const O_Flds& Key_Flds,
                        O_Flds& Result_Flds, T_Move_Direction Direction, const std::string& Condition);
  // "1" when the shown key is used elsewhere: codes below a hierarchical
  // code, or a row of one of the dictionary's transaction tables. The
  // answer goes through `SetHas_Transaction`.
  T_Logic Key_Has_Transaction();
  // Stores the flag; on a change every control with a has-transaction mode
  // takes that mode ("1") or returns to its initial mode ("0").
  virtual void SetHas_Transaction(T_Logic v);
  void Set_Controls_Has_Trans(T_Logic v) override;

  // ---- Key and foreign-key validation (key_validation.cpp, foreign_keys.cpp)
  // The key control's filter event, then `Valid_Form_Id` with its filter.
  int Valid_Id(O_CustomControl* Sender) override;
  // Decides whether the shown key is a new or an existing record and loads
  // an existing one (see key_validation.cpp for the steps); 0 or the
  // refusal's number (-1106, -1110, -1111, -1125, -1163, -1172...).
  virtual int Valid_Form_Id(O_Control* Sender, const std::string& Filter);
  // The record of the current key values (bound) and the condition.
  int Valid_Form_Key(const std::string& Filter);
  // The first master row matching the condition alone.
  int Valid_Form_by_filter(const std::string& Filter);
  int Valid_Foreign_Id(O_CustomControl* Sender, T_Logic Must_Exist, O_Flds* Tbl_Flds) override;
  // A foreign code against its dictionary: -1225 missing, -1109 held (the
  // alternate code validated instead when there is one), -1110 secured,
  // -1212 a summary on a detail-only control, -1105 a summary where only
  // detailed codes are accepted; then the related controls are filled.
  int Valid_Foreign_Key_Id(O_Control* Sender, T_Logic Must_Exist, const std::string& Filter, O_Flds* Tbl_Flds,
                           T_Logic Use_Alternate, T_Logic Include_Summary);
  int Valid_Control_ID(O_Control* Sender, O_Flds& Tbl_Flds);
  int Valid_Rep_Id(O_Control* Sender, T_Logic Must_Exist);
  int Valid_first_Id(O_CustomControl* Sender, T_Logic Must_Exist) override;
  int Valid_last_Id(O_CustomControl* Sender, T_Logic Must_Exist) override;
  int Get_first_Detail(O_Control* Sender, T_Logic Must_Exist);
  int Get_last_Detail(O_Control* Sender, T_Logic Must_Exist);
  // Grid cells; rows count from 1.
  int Valid_Cell_Id(O_CustomControl* Col, int Row_No, T_Logic Must_Exist, O_Flds* Tbl_Flds) override;
  int Valid_Cell_Key_Id(O_Column* Col, int Row_No, T_Logic Must_Exist, const std::string& Filter,
                        O_Flds* Tbl_Flds, T_Logic Use_Alternate, T_Logic Include_Summary);
  // -1140 when the master column's cell is empty and the current one not.
  int Allow_Col_Data(O_Column* Current_Col, const std::string& Master_Column_Id, int Row_No);
  // The slave controls of MCont from the record (re-initialised without
  // one); the last error met, else 0.
  virtual int Fill_Related_Controls(O_Control* MCont, const O_Flds* Flds);
  int Fill_Controls_By_Master_Control(O_Control* MCont);
  int Fill_Slave_Control_By_Master_Control(O_Control* Cont);
  int Fill_Slave_Column(O_Column* Col, int Row_No);
  int Fill_Related_Cells(O_Column* Sender, int Row_No, const O_Flds* Flds);
  // Client controls and columns validate as their main control.
  void Validate_Main_Ctrl(O_PreControl* Sender, T_Logic& Ok);
  void PreValidate_Main_Ctrl(O_PreControl* Sender, T_Logic& Ok);
  void Validate_Main_Column(O_Column* Col, int Row_No, T_Logic& Ok);
  void PreValidate_Main_Column(O_Column* Col, int Row_No, T_Logic& Ok);
  T_Logic Valid_current_Control() override;
  T_Logic force_Valid_current_Control() override;
  T_Logic Validate_Control(const std::string& Control_Id);
  // "0" at the first control that fails, in control order.
  T_Logic Validate_Form();
  T_Logic Validate_Key_Controls();
  virtual T_Logic Valid_Controls_Has_Def_Values();
  // Validates the non-empty controls `Clear_From_Control` would clear.
  T_Logic Valid_Filled_Control(int Control_Order, QWidget* Parent_Page);
  // A "detailed" check box that follows the level of a hierarchical code.
  void Set_Detailed(O_Control* Id_Cont, O_Control* Detailed_Cont);
  std::unique_ptr<O_Flds> Get_Distr_As_Flds();
  virtual void Fill_Distr_Form_Flds(const O_Flds& Rec_Flds) { (void)Rec_Flds; }

  // ---- Loading the record and clearing the form (record_load.cpp)
  virtual int Copy_Flds2Form(const O_Flds& Flds);
  virtual int Copy_Flds2Form_Header(const O_Flds& Flds);
  // Every grid reads its rows for the shown record; the first error stops.
  int Fill_Grids();
  int Fill_Grid(O_Custom_Grid* Grid);
  void get_form_grids(std::vector<O_Custom_Grid*>& grids);
  // The master row of `Record_Key` into the form (an existing record only).
  virtual int Copy_Disk2Form();
  int Copy_Disk2Key_Controls(const O_Flds& Flds);
  // One control from a record by its field names; a basic control then
  // fills its related controls from its own master row. The fill's error,
  // else the related fill's.
  int Fill_Control_From_Flds(O_Control* control, const O_Flds* Flds);
  // The master row of the fields: `RecExist` and `Record_Key` follow it;
  // 0, -1225 without a row, -1173 without master table.
  int Get_Master_Rec_By_Flds(const O_Flds& Flds, O_Flds& Row);
  void Swap_Data();
  void Init_Swap_Data();
  void UnDo_Form();
  // Refused by the Before_Clear_Form event or by the user keeping changed
  // data; the program-wide save flag is never touched here (the save cycle
  // owns it).
  void Do_Clear_Form(QObject* sender) override;
  T_Logic Do_Before_Clear_Form();
  virtual void Clear_Form();
  void Clear_Sub_Forms();
  void Init_Form();
  void Init_Pages();
  // Re-initialises the controls after a position (see record_load.cpp);
  // -1 and no page: every control.
  virtual void Clear_From_Control(int Control_Order, QWidget* Parent_Page);
  // Whether `Clear_From_Control` with these arguments clears the control.
  bool Clears_Control(O_CustomControl* control, int Control_Order, QWidget* Parent_Page);
  void Clear_Control(const std::string& Control_Id);
  void Init_Control(const std::string& Control_Id);
  void Init_Form_Mode();
  virtual void set_Controls_mode(T_Control_Mode ctrl_mode);
  virtual void set_Controls_org_mode(T_Control_Mode ctrl_mode);
  void Hide_Controls() { set_Controls_mode(CONTROL_IS_HIDDEN); }
  void Make_Form_Displayed();
  void Make_Form_Hidden();
  virtual void Init_Extra_Info_Mode() {}
  virtual void Set_Extra_Info_Mode() {}
  void Set_Data_Entry_Buttons(T_Logic OnOff);
  void Set_Edit_Buttons_Status(T_Logic OnOff);
  T_Logic Form_Keys_Empty();
  void Go_TO_Control(QWidget* Control);
  void Go_Control_Id(const std::string& Control_Id);
  // The screen's image on one page of the printer (a new default printer
  // when none is given); 0, or -1 when nothing could be painted.
  int Send_Form2Printer(QPrinter* printer = nullptr);
  // A new list: every basic data control's field and first-language value,
  // and the second-language field of a two-value control.
  std::unique_ptr<O_Flds> Controls2Flds();
  // 0 for a new record; -1176 when the shown record's fields differ from
  // the record as loaded.
  int Check_Current_Record_Header();
  int Check_Current_Record();
  const std::string& Parent_Module_Id() const { return F_Parent_Module_Id; }
  const std::string& Parent_Comp_Id() const { return F_Parent_Comp_Id; }
  // The record's IS_TEMPLATE: read with the record, written with it, "0"
  // for a cleared screen.
  T_Logic Is_Template() const { return F_Is_Template; }
  void SetIs_Template(T_Logic v) { F_Is_Template = v; }

  // ---- Hooks of later work called by key validation and loading
  // Slave controls (those with a master control id) re-initialised.
  virtual void Init_slave_controls();
  // Every calculated control recomputed for the row (0: every row).
  virtual void Refresh_Calc_Ctrls(int Row);
  // Client controls and grid main columns take their main controls' data.
  virtual void Copy_Main_Controls_Data();
  // The approval status taken from a loaded record
  // (`fill_approve_status_from_flds`).
  virtual void Record_Approve_Status(const O_Flds& Flds);
  // The close-level rule of an existing record (approval.cpp): 0 passes;
  // -1127 or -1128, shown, with save, modify and delete off, refuses.
  virtual int Check_Record_Close_Level();
  // The module's close date and open periods for the record's date; 0 here.
  virtual int Check_Record_Close_Date() { return 0; }
  virtual int Check_Record_Open_Period() { return 0; }
  // The control-load rules of the control with the record it found (the
  // rules of the nearest screen up the parent chain that has them); 0.
  virtual int Apply_Ctrl_Load_Rules(O_Control* Ctrl, const O_Flds& Flds);

  // ---- Delete, print, process and record navigation (record_actions.cpp)
  void Do_Delete(QObject* Sender) override;
  T_Logic Delete_Form_Data();
  T_Logic Do_Before_Delete();
  virtual T_Logic Do_After_Delete();
  void Do_Print_Form(QObject* Sender) override;
  void Do_Default_Print(QObject* Sender) { (void)Sender; }
  void Do_Process(QObject* Sender);
  void Assign_Navigation_Events();
  void Do_First(QObject* Sender);
  void Do_Prev(QObject* Sender);
  void Do_Next(QObject* Sender);
  void Do_Last(QObject* Sender);
  // The form's own filter; when empty, the navigation filter of the
  // dictionary named by Dict_ID.
  std::string navigation_filter();
  void Setnavigation_filter(const std::string& v) { F_Navigation_Filter = v; }
  int Check_Form_Key_Is_Exist();
  // Ctrl+F2 clears the screen and consumes the key.
  void Process_Key_Action(int& Key, T_Key_Action Action) override;
  O_Record_Action_Events& Action_Events() { return F_Action_Events; }
  void SetOnPrint(TNotifyEvent e) { F_Prn_Ev = std::move(e); }
  void Setbefore_Print_event(t_logic_event e) { f_before_print_event = std::move(e); }
  void Setafter_Print_event(TNotifyEvent e) { f_after_print_event = std::move(e); }

  // ---- Settings and events
  std::string Date_Ctrl_Id() const override { return F_Date_Ctrl_Id; }
  void SetDate_Ctrl_Id(const std::string& v) { F_Date_Ctrl_Id = v; }
  T_Logic Use_Distr() const { return F_Use_Distr; }
  T_Logic Has_Transaction() const override { return F_Has_Transaction; }
  T_Logic Not_Main_Dict_Form() const { return F_Not_Main_Dict_Form; }
  void SetNot_Main_Dict_Form(T_Logic v) { F_Not_Main_Dict_Form = v; }
  T_Logic Navigate_with_Posted() const { return F_Navigate_with_Posted; }
  T_Logic edit_with_Posted() const { return F_edit_with_Posted; }
  T_Logic Check_System_Rec() const { return F_Check_System_Rec; }
  T_Logic Disp_Key_On_Save() const { return F_Disp_Key_On_Save; }
  // "1" while a template is loaded: key validation then skips the checks
  // of existing records.
  T_Logic Load_From_Template() const { return F_Load_From_Template; }
  void SetLoad_From_Template(T_Logic v) { F_Load_From_Template = v; }
  int Save_Try_Times() const { return F_Save_Try_Times; }
  int Op_error() const { return F_Op_Error; }
  // The outcome of the last save, process or print run from the tool bar
  // (`Do_Save`, `Do_Process`, `Do_Print_Form`): 0, or the status that
  // refused or failed it (kSave_Invalid_Control when the focused control
  // was invalid). Background runs read it after pressing a button.
  int Last_Action_Error() const { return f_last_action_error; }
  bool Menu_Active() const { return F_Menu_Active; }
  void SetSaved_Flds_Event(t_Flds_Event e) { F_Saved_Flds_Event = std::move(e); }
  void SetAfter_template_load(T_Form_Event e) { F_After_template_load = std::move(e); }
  const TNotifyEvent& OnPrint() const { return F_Prn_Ev; }
  const t_logic_event& before_Print_event() const { return f_before_print_event; }
  const TNotifyEvent& after_Print_event() const { return f_after_print_event; }

  // ---- Writing and deleting the record (record_write.cpp)
  // One attempt at the whole write: the required-fields check, header and
  // grids, menu and dictionary registration. A failure leaves its number
  // as the session's error number (-1054 when none was set), so that the
  // transaction rolls back; Op_error takes the result.
  virtual int Save_Master_Rec();
  virtual int Save_Form2Disk();
  // The master row (update by key, by S_SERIAL or insert under a new
  // S_SERIAL with a drawn number), then each extra master table's row.
  virtual int Save_Header_Data();
  // The header fields of one table (null: the master table) into A, the
  // second-language fields into L.
  void Copy_Form2Table_Flds(O_Flds& AFlds, O_Flds& LFlds, O_Table_Info* Tbl_Info);
  // The detailed and level fields of a flat basic dictionary's record.
  void Adjust_Saved_Flds(O_Flds& AFlds);
  // Every grid's rows in control order; the first failure stops.
  int Save_Grids_Data();
  int Save_Grid_Data(O_Custom_Grid* grid);
  // The next number into an empty auto-numbered key control: 0, -1117
  // when none can be drawn or it names a stored record (the key emptied),
  // -1118 when the key is still empty.
  int Fill_Auto_Number_Controls();
  int Draw_Auto_Number(O_Control* C);
  // The lead prefix of a new code of D: the system prefix, then the text
  // of the screen's control of D's prefix dictionary.
  std::string Number_Lead_Prefix(O_Dict* D);
  // "1" when the master table holds a row with the current key fields.
  T_Logic Key_Is_Used();
  virtual int Del_Master_Rec();
  int Delete_From_Disk();
  virtual int Delete_Header_Data();
  int Delete_Grids_Data();
  // The delete question ("1" yes) for an existing record or a screen that
  // is not read-write; "0" without asking otherwise.
  T_Logic Confirm_Delete();
  // Menu and dictionary registration of the saved or deleted record by the
  // last `O_Add_Menu` / `O_Add_Dict` component of the screen; nothing
  // without one (forms/menu_links/menu_links.h).
  virtual void Add_Form_Data2Menu();
  virtual void Add_Form_Data2Dict();
  virtual void Delete_Form_Data_From_Menu();
  virtual void Delete_Form_Data_From_Dict();

  // ---- The save cycle (save_cycle.cpp)
  // The tool-bar save: the save, then a clear (a slave screen closes) on
  // success; a refused or failed save keeps the contents.
  void Do_Save(QObject* Sender);
  // The whole save in one session transaction; 0 on success, else the
  // failure, whose message has been shown once.
  int do_Save_Form_Data();
  // A before- or after-save handler that refused the running save and told
  // the user why (or the user chose to stop it): the save shows no second,
  // generic message for the veto (kErr_Rollback). Lasts until the save ends.
  void Save_Refusal_Shown() { f_failure_shown = true; }
  int Save_Data();
  int Do_Before_Save();
  int Before_Save_process();
  // The required controls and grid cells left empty: -1170 with one
  // dialog listing them; 0.
  int Saved_Data_Empty() override;
  int Check_Open_Period();
  int Check_Date_Serial();
  virtual int Do_Save_master_rec(T_Logic Msg_On_Off);
  virtual int Do_After_Save();
  int Check_Module_Close_Date();
  // The level and detailed controls before a save; 0.
  virtual int Pre_Save_Hook() { return 0; }
  virtual int Dobefore_db_trans();
  virtual int DoAfter_db_trans();
  int DoAfter_Rollback(int Err);
  virtual int DoAfter_Commit(int Err);
  void Show_Key_Value();
  void Clear_Key_Control();
  // The record-cycle events of a form-property component.
  void Take_Cycle_Events(const O_IFFrmProp& prop);

  // ---- Transaction log (form_trans_log.cpp)
  int Write_Trans_Log(T_Form_Operation op);
  int Write_Trans_Log_Flds(T_Form_Operation op, const O_Flds* extra);
  void prevent_trans_log_state(const T_Form_state& form_state);
  const T_Form_state& trans_log_prevent_state() const { return f_trans_log_prevent_state; }

  // ---- Cycle settings and events
  bool Default_Events() const { return F_Default_Events; }
  void SetDefault_Events(bool v) { F_Default_Events = v; }
  void SetSave_Try_Times(int v) { F_Save_Try_Times = v; }
  void SetOp_error(int v) { F_Op_Error = v; }
  T_Logic save_astext() const { return f_save_astext; }
  void Setsave_astext(T_Logic v) { f_save_astext = v; }
  T_Logic clear_after_process() const { return f_clear_after_process; }
  void Setclear_after_process(T_Logic v) { f_clear_after_process = v; }
  void SetDisp_Key_On_Save(T_Logic v) { F_Disp_Key_On_Save = v; }
  // The form's data dump after a save attempt (`Dump_Form_Data`).
  virtual void Save_Form_As_Text();

  // ---- Saved form contents (saved_contents.cpp)
  // The screen's controls, grids and list boxes stored under the save id
  // (asked for when empty; none given: 0, nothing written), replacing what
  // that id held, in one session transaction: 0, or the first failure with
  // the previous set whole.
  int Save_Form_Contents(const std::string& Save_Id);
  // The user chooses a stored id (the argument is not used; none chosen:
  // 0) and the screen is filled from it; 0 or the read's status.
  int Load_Saved_Form_Contents(const std::string& Save_Id);
  TNotifyEvent before_db_trans, After_db_trans, After_Commit, After_Rollback;
  TNotifyEvent OnSave, OnDelete;
  t_logic_event Before_Save, After_Save, Before_Delete, After_Delete;

 protected:
  // The record of the keys (bound) and the condition: the record state, and
  // an existing record loaded.
  int Load_Form_Rec(const O_Flds* Keys, const std::string& Filter);
  // The first or last code (or detailed record) of a range control's table
  // when it is empty and must exist; a filled one as a report control.
  int Range_Id(O_Control* Sender, T_Logic Must_Exist, bool last, bool detail);
  // A basic control's related controls from its own master row.
  int Related_Fill_Of(O_Control* control);

 private:
  std::string F_Record_Key;
  T_Logic F_RecExist = kLogicFalse;
  int F_Op_Error = 0;
  std::string F_Date_Ctrl_Id;
  T_Logic F_Has_Transaction = kLogicFalse;
  T_Logic F_Load_From_Template = kLogicFalse;
  int F_Save_Try_Times = 1;
  T_Logic F_Navigate_with_Posted = kLogicTrue;
  T_Logic F_edit_with_Posted = kLogicFalse;
  T_Logic F_Disp_Key_On_Save = kLogicTrue;
  T_Logic F_Check_System_Rec = kLogicTrue;
  T_Logic F_Not_Main_Dict_Form = kLogicFalse;
  T_Logic F_DB_In_Process = kLogicFalse;
  bool F_Menu_Active = true;
  int F_Max_Close_Level = 0;
  int F_User_Close_Level = 0;
  int F_record_Close_Level = 0;
  t_approve_status f_approve_status = asnone;
  t_dict_approve_type f_trans_dict_approve_type = datNone;
  t_dict_approve_type f_org_dict_approve_type = datNone;
  t_user_approve_type F_User_approve_type = uatNone;
  std::unique_ptr<O_Flds> F_Current_Flds;
  O_Record_Action_Events F_Action_Events;
  std::string F_Navigation_Filter;
  std::unique_ptr<O_Trans_Tables> FTrans_Tables;
  std::string F_Parent_Module_Id;
  std::string F_Parent_Comp_Id;
  T_Logic F_Is_Template = kLogicFalse;
  TNotifyEvent F_Prn_Ev;
  t_logic_event f_before_print_event;
  TNotifyEvent f_after_print_event;
  t_Flds_Event F_Saved_Flds_Event;
  T_Form_Event F_After_template_load;
  bool F_Default_Events = false;
  T_Logic f_save_astext = kLogicFalse;
  T_Logic f_clear_after_process = kLogicFalse;
  int f_last_action_error = 0;
  T_Form_state f_trans_log_prevent_state;
  // The running save's failure was told already: the list of empty fields,
  // or a handler's own refusal (`Save_Refusal_Shown`).
  bool f_failure_shown = false;
  TStringList F_Forms_List;
  mutable std::string f_read_dict_id;
  std::unique_ptr<O_PopupMenu> f_forms_popup;
  std::unique_ptr<o_ctrl_load_list> f_ctrl_load_list;
  // Calculated controls: ids, "#id;OPERAND" entries, and the first entry
  // each id feeds (-1 none), kept until the entries change.
  TStringList F_Main_Calc_Ctrl_List;
  TStringList F_Calc_Ctrl_List;
  std::unordered_map<std::string, int> f_calc_affect_index;
  // Set while a recalculation runs: the cells it writes follow no
  // recalculation of their own.
  O_Calc_Pass* f_calc_pass = nullptr;

  // A number drawn after `taken` (none: the next one) into C.
  int Draw_Number(O_Control* C, const std::string& taken);
  // Inserts a new master row; a drawn key another station stored first is
  // numbered again.
  int Insert_Header_Row(O_Flds& A, O_Control* C, bool drawn);
  static constexpr int kNumbering_Tries = 20;
};

// The open screen of that name when it is a data-entry engine screen; null.
O_Form* Find_Open_O_Form(const std::string& name);

}  // namespace vdo
