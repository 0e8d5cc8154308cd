// `O_DEForm`: the base of every data-entry screen (transaction, base-data
// and document screens). On the data-entry engine `O_Form` it adds the
// data-entry tool bar wired to the record cycle, the rules that switch the
// bar's buttons with the record state and the user's permissions, the
// pop-up items of those buttons, and the key of the record's audit data.
//
// Creation: access READ_WRITE_ACCESS; the engine's creation; form type
// ftDE_Form; the data-entry bar (with the screen's optional buttons);
// "SYS_BTN_NEW_KEY" hidden; the first
// `O_DEFrmProp` of the screen gives its settings, events and the clicks
// of save, modify, delete, template, clear and the navigation buttons (a
// screen without one keeps the engine's defaults and unwired buttons);
// a system screen loses "SYS_BTN_USER_ACCESS".
//
// Activation: form logging raises Save_changes to ctAll; the approval
// buttons' clicks; the engine's activation (its answer is the answer);
// save, modify, delete and print from the permissions; "SYS_BTN_FORM"
// hidden without related screens; "SYS_BTN_ALARM" off for a user who is
// not an administrator.
//
// Switching a button (`Set_Button_Status`) first narrows the request:
//   id          new record                           existing record
//   SAVE        modify off first; off without add    off
//   MODIFY      off                                  save off first; off without update
//   DELETE      off                                  off without delete
//   PRINT       off                                  off without print
//   CUSTOMIZE   off without the report-customising permission (both)
//   PROCESS     off without the access permission (both)
// then the screen base applies it (display-only, read-only session, save
// and modify exclusive, the pop-up item alike). Delete, the navigation
// buttons, save of a new record and modify of an existing one pass the
// button's final state to their pop-up item, so that in a read-only session
// the pop-up cannot do what the button may not.
//
// The additional-data sub-form, the template dialog, the audit dialog and
// the related-screens pop-up are entry points (virtual hooks) that do
// nothing in this base.
#pragma once

#include <string>

#include "forms/engine/data_form.h"

namespace vdo {

class O_DEFrmProp;

class O_DEForm : public O_Form {
 public:
  O_DEForm();
  ~O_DEForm() override;

  void Create(QWidget* owner) override;
  int Activate_Form() override;

  // ---- Buttons
  void Set_Button_Status(const std::string& Btn_Id, T_Logic OnOff) override;
  // The engine's delete, save and modify, then print by its permission.
  void Edit_Buttons_Status() override;
  // The engine's writer, then the approval-level button.
  void SetRecExist(T_Logic v) override;
  void Hide_New_Key_Btn() { Hide_Button("SYS_BTN_NEW_KEY"); }
  void Show_New_Key_Btn() { Show_Button("SYS_BTN_NEW_KEY"); }
  void Set_Bareed_Btn() { Hide_Button("BTN_BAREED"); }

  // ---- Pop-up menu
  // The clear item, save / modify / delete for their visible buttons, the
  // attribute, security and data-security items, the screen-level items, a
  // separator and the visible navigation buttons, then the menu attributes;
  // an id already there is not added again.
  void Build_Popup_Menu() override;
  // The data-security dialogs of the key control's dictionary (run only
  // with a key control), through the registered openers.
  virtual void Show_User_Data_Security();
  virtual void Show_Obj_Data_Security();
  // Run as the menu opens: save, modify and delete enabled exactly when
  // their button is and the record is new (save) or exists (the others).
  void Popup_Opening();

  // ---- Key validation: the engine's, then (unless loading a template)
  // the record-in-use check of the key; an answer is shown, then a new
  // record is refused (-2) and an existing one loses delete, save and
  // modify.
  int Valid_Form_Id(O_Control* Sender, const std::string& Filter) override;
  // The record-in-use check of the code under the dictionary (any holder
  // counts): 0 free, or the number of the refusal.
  virtual int Check_Rec_In_Use(const std::string& dict_id, const std::string& code);

  // ---- Keys: Shift+Ctrl+F11 opens the audit data of a loaded record,
  // then the engine's keys.
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;

  // ---- Settings
  // The form-property component's name when it differs (and kept here).
  std::string PrePrintedName();
  void SetPrePrintedName(const std::string& v);
  T_Logic Ignore_Template() const { return F_Ignore_Template; }
  // "1" hides "SYS_BTN_TEMPLATE".
  void SetIgnore_Template(T_Logic v);
  const std::string& level_ctrl_id() const { return F_level_ctrl_id; }
  const std::string& detailed_ctrl_id() const { return F_detailed_ctrl_id; }

  // ---- Approval type (click of "SYS_BTN_APPROVE_LEVEL"): under a
  // transfer-type dictionary the record's type toggles on <-> off.
  void set_trans_Approve_type(QObject* Sender);

  // The data-entry screen that holds the grid; null.
  static O_DEForm* Grid_DE_Form(QWidget* grid);

  // ---- Entry points of later work (nothing here)
  // The template dialog (click of "SYS_BTN_TEMPLATE" unless Ignore_Template).
  virtual void Open_Template_Form() {}
  // The record's audit data dialog, for a loaded record
  // (forms/tools/rec_data_form.h).
  virtual void Show_Rec_Data_Form();
  // The related-screens pop-up (click of "SYS_BTN_FORM").
  virtual void Show_Related_Forms(QObject* Sender) { Screens_Button_Click(Sender); }
  virtual void adjust_additional_form() {}
  virtual void Insert_Extra_Controls2tab() {}
  void Remove_Extra_Controls_from_tab_page() {}
  void Save_Approve_Level(QObject* Sender) { (void)Sender; }
  void Check_close_level_Btn() {}
  int Set_close_level_Btn() { return 0; }
  int save_form_images() { return 0; }
  void Insert_Dict_Distr_Controls() {}
  void Load_Image_From_Disk() {}
  void Copy_Image() {}
  void Fire_Data_Changes_Log_Rep() {}
  void Save_Form_Data_Image() {}
  void Retrieve_Form_Data_Image() {}

 protected:
  // Run once the bar is made, before the clicks are wired: a screen adds
  // the optional buttons it shows ("SYS_BTN_TEMPLATE", "SYS_BTN_FORM"...)
  // with `Insert_Btn`; nothing here.
  virtual void Insert_Screen_Buttons() {}

 private:
  // The first O_DEFrmProp of the screen; null.
  O_DEFrmProp* DE_Prop() const;
  void Take_Prop_Settings(O_DEFrmProp& prop);
  void Template_Click();

  std::string F_PrePrintedName;
  T_Logic F_Ignore_Template = kLogicFalse;
  std::string F_level_ctrl_id;
  std::string F_detailed_ctrl_id;
};

}  // namespace vdo
