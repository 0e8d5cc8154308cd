// The form-property components: the invisible header of a screen's
// definition naming the screen, its dictionary and master table, its
// caption in both languages and language, and the handlers of the screen
// the engine calls at each step. One class per kind of screen:
//   O_PREFrmProp   plain dialogs
//   O_IFFrmProp    input dialogs and general screens (every event field)
//   O_DEFrmProp    data-entry screens     O_PFrmProp   process screens
//   O_RQFrmProp    report-query screens   O_ROFrmProp  report-output screens
//   O_SFrmProp     search screens
// `O_IFFrmProp` holds the event fields of every kind; each class publishes
// to definitions those its kind uses (the tables in form_prop.cpp, in the
// order the properties are applied).
//
// Placement: `Set_Parent` onto a screen (`O_Screen_Parts`,
// screen_parts.h) makes the component that screen's `Form_Prop`; onto any
// other widget it links nothing. The
// component stays hidden and 32 pixels high whatever bounds it is given.
//
// Writers: `Id`, `Dict_ID` and `ROForm_Id` store upper-cased. `Language`
// changes nothing when unchanged; else it is stored, the form's window
// caption becomes the caption of that language and every framework
// control of the form takes the language. A change of either caption text
// re-captions the form in the component's language.
#pragma once

#include <memory>
#include <string>

#include "controls/base/control_base.h"
#include "core/enums.h"
#include "core/stream.h"
#include "core/types.h"
#include "core/value.h"
#include "forms/base/form_events.h"

class QWidget;

namespace vdo {

class O_Screen_Parts;
class O_Table_Info;

class O_PREFrmProp : public O_abs_Control {
 public:
  explicit O_PREFrmProp(QWidget* parent = nullptr);
  ~O_PREFrmProp() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  virtual const char* Class_Name() const { return "O_PREFrmProp"; }

  // Sets the parent widget and, for a screen, becomes its Form_Prop.
  void Set_Parent(QWidget* parent);
  // The screen the component sits on; null.
  O_Screen_Parts* Owner_Form() const;

  T_Language Form_Language() const { return F_Lang; }
  void SetForm_Language(T_Language language);
  O_Text& Caption() { return *F_Cap; }
  const std::string& Caption_Id() const { return F_Caption_Id; }
  void SetCaption_Id(const std::string& v) { F_Caption_Id = v; }
  const std::string& Id() const { return F_Id; }
  void SetId(const std::string& v);
  const std::string& Dict_ID() const { return FDict_ID; }
  void SetDict_ID(const std::string& v);
  const std::string& Main_Menu_Id() const { return FMenu_Id; }
  void SetMain_Menu_Id(const std::string& v) { FMenu_Id = v; }
  O_Table_Info* Master_Table_Info() const { return F_Master_Table_Info; }
  // The table and, when it has one, its component name.
  void SetMaster_Table_Info(O_Table_Info* info);
  const std::string& Master_Table_Info_name() const { return F_Master_Table_Info_name; }
  void SetMaster_Table_Info_name(const std::string& v) { F_Master_Table_Info_name = v; }
  bool Confirm_Close() const { return F_Confirm_Close; }
  void SetConfirm_Close(bool v) { F_Confirm_Close = v; }
  const std::string& Key_Group_Id() const { return F_Key_Group_Id; }
  void SetKey_Group_Id(const std::string& v) { F_Key_Group_Id = v; }
  bool Caption_From_Menu() const { return F_Caption_From_Menu; }
  void SetCaption_From_Menu(bool v) { F_Caption_From_Menu = v; }
  bool release_On_Close() const { return F_release_On_Close; }
  void Setrelease_On_Close(bool v) { F_release_On_Close = v; }
  bool Show_In_Area() const { return F_Show_In_Area; }
  void SetShow_In_Area(bool v) { F_Show_In_Area = v; }
  bool Lock_Controls() const { return F_Lock_Controls; }
  void SetLock_Controls(bool v) { F_Lock_Controls = v; }
  const std::string& Bgrnd_ResID() const { return F_Bgrnd_ResID; }
  void SetBgrnd_ResID(const std::string& v) { F_Bgrnd_ResID = v; }

  void SetOnStartForm(TNotifyEvent e) { F_OnStart = std::move(e); }
  void SetOnCloseForm(TNotifyEvent e) { F_OnClose = std::move(e); }
  void Setafter_Start_Form(TNotifyEvent e) { F_after_Start_form = std::move(e); }
  void Setbefore_Start_form(TNotifyEvent e) { F_before_Start_form = std::move(e); }

  TNotifyEvent F_OnStart;
  TNotifyEvent F_OnClose;
  TNotifyEvent F_after_Start_form;
  TNotifyEvent F_before_Start_form;

 protected:
  // Re-captions the owner form in the component's language.
  void Caption_Changed();

 private:
  T_Language F_Lang = LATIN;
  std::unique_ptr<O_Text> F_Cap;
  std::string F_Caption_Id;
  std::string F_Id;
  std::string FDict_ID;
  std::string FMenu_Id;
  O_Table_Info* F_Master_Table_Info = nullptr;
  std::string F_Master_Table_Info_name;
  bool F_Confirm_Close = false;
  std::string F_Key_Group_Id;
  bool F_Caption_From_Menu = false;
  bool F_release_On_Close = true;
  bool F_Show_In_Area = false;
  bool F_Lock_Controls = false;
  std::string F_Bgrnd_ResID;
};

class O_IFFrmProp : public O_PREFrmProp {
 public:
  // `Use_Distr` starts "0".
  explicit O_IFFrmProp(QWidget* parent = nullptr) : O_PREFrmProp(parent) {}

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_IFFrmProp"; }

  void SetDefault_Events(bool v) { F_Default_Events = v; }
  void SetBefore_Save(t_logic_event e) { F_BSv_Ev = std::move(e); }
  void SetAfter_Save(t_logic_event e) { F_ASv_Ev = std::move(e); }
  void SetBefore_Clear_Form(t_logic_event e) { F_Before_Clear_Form = std::move(e); }
  void Setbefore_db_trans(TNotifyEvent e) { F_before_db_trans = std::move(e); }
  void SetAfter_db_trans(TNotifyEvent e) { F_after_db_trans = std::move(e); }
  void SetAfter_Commit(TNotifyEvent e) { F_After_Commit = std::move(e); }
  void SetAfter_Rollback(TNotifyEvent e) { F_After_Rollback = std::move(e); }
  void SetOnSave(TNotifyEvent e) { F_Sv_Ev = std::move(e); }
  void SetBefore_Delete(t_logic_event e) { F_BDel_Ev = std::move(e); }
  void SetAfter_Delete(t_logic_event e) { F_ADel_Ev = std::move(e); }
  void SetOnDelete(TNotifyEvent e) { F_Del_Ev = std::move(e); }
  void SetOnPrint(TNotifyEvent e) { F_Prn_Ev = std::move(e); }
  void Setbefore_Print_event(t_logic_event e) { f_before_print_event = std::move(e); }
  void Setafter_Print_event(TNotifyEvent e) { f_after_print_event = std::move(e); }
  void SetOnNext(TNotifyEvent e) { F_Next_Ev = std::move(e); }
  void SetOnPrev(TNotifyEvent e) { F_Prev_Ev = std::move(e); }
  void SetOnFirst(TNotifyEvent e) { F_First_Ev = std::move(e); }
  void SetOnLast(TNotifyEvent e) { F_Last_Ev = std::move(e); }
  void SetOnDoIt(TNotifyEvent e) { F_Proc_Ev = std::move(e); }
  void SetOnPrintPreview(TNotifyEvent e) { F_PPrev_Ev = std::move(e); }
  void SetOnSearch(TNotifyEvent e) { F_Search_Ev = std::move(e); }
  void SetOnSplitVertically(TNotifyEvent e) { F_Ver_Ev = std::move(e); }
  void SetOnSplitHorizontally(TNotifyEvent e) { F_Hor_Ev = std::move(e); }
  void SetOnClear(TNotifyEvent e) { F_Clear_Ev = std::move(e); }
  void SetSaved_Flds_Event(t_Flds_Event e) { F_Saved_Flds_Event = std::move(e); }
  void SetUse_Distr(T_Logic v) { F_Use_Distr = v; }
  // Empty counts as "0".
  T_Logic Use_Distr() const { return F_Use_Distr == kLogicTrue ? kLogicTrue : kLogicFalse; }

  bool F_Default_Events = false;
  t_logic_event F_BSv_Ev;
  t_logic_event F_ASv_Ev;
  t_logic_event F_Before_Clear_Form;
  TNotifyEvent F_before_db_trans;
  TNotifyEvent F_after_db_trans;
  TNotifyEvent F_After_Commit;
  TNotifyEvent F_After_Rollback;
  TNotifyEvent F_Sv_Ev;
  t_logic_event F_BDel_Ev;
  t_logic_event F_ADel_Ev;
  TNotifyEvent F_Del_Ev;
  TNotifyEvent F_Prn_Ev;
  t_logic_event f_before_print_event;
  TNotifyEvent f_after_print_event;
  TNotifyEvent F_Disp_Ev;
  TNotifyEvent F_Next_Ev;
  TNotifyEvent F_Prev_Ev;
  TNotifyEvent F_First_Ev;
  TNotifyEvent F_Last_Ev;
  TNotifyEvent F_Cust_Ev;
  TNotifyEvent F_Proc_Ev;
  TNotifyEvent F_PPrev_Ev;
  TNotifyEvent F_Search_Ev;
  TNotifyEvent F_Ver_Ev;
  TNotifyEvent F_Hor_Ev;
  TNotifyEvent F_Clear_Ev;
  t_Flds_Event F_Saved_Flds_Event;
  T_Logic F_Use_Distr = kLogicFalse;
};

class O_DEFrmProp : public O_IFFrmProp {
 public:
  // `Added_Menu` and `Added2Dict` made and owned.
  explicit O_DEFrmProp(QWidget* parent = nullptr);
  ~O_DEFrmProp() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_DEFrmProp"; }

  O_Added_Menu& Added_Menu() { return *F_Added_Menu; }
  O_Add2Dict& Added2Dict() { return *F_Added2Dict; }
  void SetAdd2Menu(bool v) { F_Add2Menu = v; }
  void SetMenu_Form_Id_Event(T_Text_Event e) { F_Menu_Form_Id_Event = std::move(e); }
  void SetMenu_Form_Param_Event(T_Text_Event e) { F_Menu_Form_Param_Event = std::move(e); }
  void SetMenu_Exe_Name_Event(T_Text_Event e) { F_Menu_Exe_Name_Event = std::move(e); }
  void SetMenu_Dict_Id_Event(T_Text_Event e) { F_Menu_Dict_Id_Event = std::move(e); }
  void SetMenu_Access_Type_Event(T_Text_Event e) { F_Menu_Access_Type_Event = std::move(e); }
  const std::string& Date_ctrl_Id() const { return F_Date_Ctrl_Id; }
  void SetDate_ctrl_Id(const std::string& v) { F_Date_Ctrl_Id = v; }
  void Setlevel_ctrl_id(const std::string& v) { F_level_ctrl_id = v; }
  void Setdetailed_ctrl_id(const std::string& v) { F_detailed_ctrl_id = v; }
  void SetOnPrePrint(TNotifyEvent e) { F_OnPrint = std::move(e); }
  void SetPrePrintedName(const std::string& v) { F_PrePrintedName = v; }
  void Setafter_approve_event(t_error_event e) { f_after_approve_event = std::move(e); }

  bool F_Add2Menu = false;
  T_Text_Event F_Menu_Form_Id_Event;
  T_Text_Event F_Menu_Form_Param_Event;
  T_Text_Event F_Menu_Exe_Name_Event;
  T_Text_Event F_Menu_Dict_Id_Event;
  T_Text_Event F_Menu_Access_Type_Event;
  std::string F_Date_Ctrl_Id;
  std::string F_level_ctrl_id;
  std::string F_detailed_ctrl_id;
  TNotifyEvent F_OnPrint;
  std::string F_PrePrintedName;
  // The screen's distributor button; none until a screen names one.
  QWidget* F_Distr_Btn = nullptr;
  t_error_event f_after_approve_event;

 private:
  std::unique_ptr<O_Added_Menu> F_Added_Menu;
  std::unique_ptr<O_Add2Dict> F_Added2Dict;
};

class O_PFrmProp : public O_IFFrmProp {
 public:
  // The button caption "تشغيل" / "PROCESS".
  explicit O_PFrmProp(QWidget* parent = nullptr);
  ~O_PFrmProp() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_PFrmProp"; }

  O_Text& Button_Caption() { return *F_Button_Caption; }
  const std::string& Button_Caption_Id() const { return F_Button_Caption_Id; }
  void SetButton_Caption_Id(const std::string& v) { F_Button_Caption_Id = v; }
  T_Logic clear_after_process() const { return f_clear_after_process; }
  void Setclear_after_process(T_Logic v) { f_clear_after_process = v; }

 private:
  std::unique_ptr<O_Text> F_Button_Caption;
  std::string F_Button_Caption_Id;
  T_Logic f_clear_after_process = kLogicFalse;
};

class O_RQFrmProp : public O_IFFrmProp {
 public:
  using O_IFFrmProp::O_IFFrmProp;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_RQFrmProp"; }

  const std::string& ROForm_Id() const { return F_ROForm_Id; }
  void SetROForm_Id(const std::string& v);
  void SetBefore_Fire(TNotifyEvent e) { F_Before_Fire = std::move(e); }
  void Setafter_Fire(TNotifyEvent e) { F_after_Fire = std::move(e); }
  T_Rep_Sum_Type Sum_Rep_Columns() const { return F_Sum_Rep_Columns; }
  void SetSum_Rep_Columns(T_Rep_Sum_Type v) { F_Sum_Rep_Columns = v; }

  TNotifyEvent F_Before_Fire;
  TNotifyEvent F_after_Fire;

 private:
  std::string F_ROForm_Id;
  T_Rep_Sum_Type F_Sum_Rep_Columns = rstNone;
};

class O_ROFrmProp : public O_IFFrmProp {
 public:
  using O_IFFrmProp::O_IFFrmProp;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_ROFrmProp"; }

  T_Logic Pass_Obj_SQL() const { return F_Pass_Obj_SQL; }
  void SetPass_Obj_SQL(T_Logic v) { F_Pass_Obj_SQL = v; }
  T_Logic allow_sort_columns() const { return f_allow_sort_columns; }
  void Setallow_sort_columns(T_Logic v) { f_allow_sort_columns = v; }
  T_Logic fixed_width() const { return f_fixed_width; }
  void Setfixed_width(T_Logic v) { f_fixed_width = v; }

 private:
  T_Logic F_Pass_Obj_SQL = kLogicTrue;
  T_Logic f_allow_sort_columns = kLogicFalse;
  T_Logic f_fixed_width = kLogicFalse;
};

class O_SFrmProp : public O_IFFrmProp {
 public:
  using O_IFFrmProp::O_IFFrmProp;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
  const char* Class_Name() const override { return "O_SFrmProp"; }

  T_Logic create_search_ctrls() const { return f_create_search_ctrls; }
  void Setcreate_search_ctrls(T_Logic v) { f_create_search_ctrls = v; }

 private:
  T_Logic f_create_search_ctrls = kLogicTrue;
};

// A new form-property component of the class name; null for a name that
// is none of the seven.
std::unique_ptr<O_PREFrmProp> Create_Form_Prop(const std::string& class_name);

}  // namespace vdo
