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
#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/types.h"
#include "forms/base/form_events.h"
#include "forms/engine/med_form.h"
#include "forms/engine/record_actions.h"
#include "forms/toolbars/tool_bars.h"

namespace vdo {

class O_Ctrl_Concurency;
class O_Dict;

using T_Form_Event = std::function<void(QObject* form)>;

class O_Form : public O_MedForm, public O_Bar_Form_Actions {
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
  T_Logic Is_Key_Control(const O_CustomControl* Cont);

  // ---- Record state
  T_Logic RecExist() const override { return F_RecExist; }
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

  // ---- Form parameters
  const std::string& Form_Param() const { return F_Form_Param; }
  void SetForm_Param(const std::string& v) { F_Form_Param = v; }
  void Assign_Form_Params() { Assign_Data_From_Text(F_Form_Param); }
  void Assign_Data_From_Text(const std::string& Data);
  std::string Get_Value_From_Param(const std::string& Fld_Name) const;
  void Assign_Form_Param(const std::string& Control_Id);

  // ---- Small operations
  std::unique_ptr<O_Flds> Get_Controls_as_Flds(const std::string& Ctrl_Names);
  int Flds_Saved_With_Table(O_Flds& aflds);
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

  // ---- Hooks of later work, in the order the engine calls them
  // Slave controls registered (creation).
  virtual void Adjust_Slave_Ctrls() {}
  // Per-value dictionaries of controls with a master dictionary.
  virtual void Adjust_Dict_By_Master() {}
  virtual void Create_Main_Controls() {}
  virtual void Adjust_Main_Controls() {}
  // The user's control security applied to the screen.
  virtual void Apply_Form_Ctrl_Security() {}
  // The control-load rules file read into the load list (start).
  virtual void Read_Load_Rules() {}
  // The shown record's master row into the form; 0.
  virtual int Copy_Disk2Form() { return 0; }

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
  const std::string& Date_Ctrl_Id() const { return F_Date_Ctrl_Id; }
  void SetDate_Ctrl_Id(const std::string& v) { F_Date_Ctrl_Id = v; }
  T_Logic Use_Distr() const { return F_Use_Distr; }
  T_Logic Has_Transaction() const { return F_Has_Transaction; }
  T_Logic Not_Main_Dict_Form() const { return F_Not_Main_Dict_Form; }
  void SetNot_Main_Dict_Form(T_Logic v) { F_Not_Main_Dict_Form = v; }
  T_Logic Navigate_with_Posted() const { return F_Navigate_with_Posted; }
  T_Logic edit_with_Posted() const { return F_edit_with_Posted; }
  T_Logic Check_System_Rec() const { return F_Check_System_Rec; }
  T_Logic Disp_Key_On_Save() const { return F_Disp_Key_On_Save; }
  T_Logic Load_From_Template() const { return F_Load_From_Template; }
  int Save_Try_Times() const { return F_Save_Try_Times; }
  int Op_error() const { return F_Op_Error; }
  bool Menu_Active() const { return F_Menu_Active; }
  void SetSaved_Flds_Event(t_Flds_Event e) { F_Saved_Flds_Event = std::move(e); }
  void SetAfter_template_load(T_Form_Event e) { F_After_template_load = std::move(e); }
  const TNotifyEvent& OnPrint() const { return F_Prn_Ev; }
  const t_logic_event& before_Print_event() const { return f_before_print_event; }
  const TNotifyEvent& after_Print_event() const { return f_after_print_event; }

  // ---- INTERIM: steps of the save cycle and the record reader that the
  // actions call; replaced by theirs when those land.
  bool Default_Events() const { return F_Default_Events; }
  void SetDefault_Events(bool v) { F_Default_Events = v; }
  void SetOp_error(int v) { F_Op_Error = v; }
  T_Logic clear_after_process() const { return f_clear_after_process; }
  void Setclear_after_process(T_Logic v) { f_clear_after_process = v; }
  int Check_Module_Close_Date() { return 0; }
  int Write_Trans_Log(T_Form_Operation op) { return (void)op, 0; }
  virtual int Dobefore_db_trans() { return before_db_trans ? (before_db_trans(this), 0) : 0; }
  virtual int DoAfter_db_trans() { return After_db_trans ? (After_db_trans(this), 0) : 0; }
  virtual int DoAfter_Commit(int Err) { return (void)Err, After_Commit ? (After_Commit(this), 0) : 0; }
  int DoAfter_Rollback(int Err) { return (void)Err, After_Rollback ? (After_Rollback(this), 0) : 0; }
  virtual int Del_Master_Rec() { return 0; }
  T_Logic Confirm_Delete();
  int First_Record(const std::string& Extra_Condition = "") { return (void)Extra_Condition, -1225; }
  int Last_Record(const std::string& Extra_Condition = "") { return (void)Extra_Condition, -1225; }
  int Next_Record(const std::string& Extra_Condition = "") { return (void)Extra_Condition, -1103; }
  int Prev_Record(const std::string& Extra_Condition = "") { return (void)Extra_Condition, -1104; }
  TNotifyEvent before_db_trans, After_db_trans, After_Commit, After_Rollback;
  TNotifyEvent OnSave, OnDelete;
  t_logic_event Before_Save, After_Save, Before_Delete, After_Delete;
  bool F_Default_Events = false;
  T_Logic f_clear_after_process = kLogicFalse;

 private:
  std::string F_Record_Key;
  std::string F_Form_Param;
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
  TNotifyEvent F_Prn_Ev;
  t_logic_event f_before_print_event;
  TNotifyEvent f_after_print_event;
  t_Flds_Event F_Saved_Flds_Event;
  T_Form_Event F_After_template_load;
};

}  // namespace vdo
