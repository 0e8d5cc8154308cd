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
// Additional data (forms/additional/additional_data.h): the screen owns
// one sub-form, made with it and freed by it, that takes the screen's
// session and dictionary id and builds its controls at each activation and
// whenever the dictionary id changes. Once it has controls the screen
// embeds it (its controls join the screen's list and are cleared, loaded,
// validated and saved with the record), switches "SYS_BTN_EXTRA_DATA" on
// (the button shows the sub-form; hidden while there is nothing) and
// offers the controls on a last tab "Additional Data" of its first visible
// page control, which switches the button off again; a screen without a
// page control leaves them on the sub-form. A screen may fit them
// elsewhere by replacing `Insert_Extra_Controls2tab`.
//
// Templates (forms/additional/template_form.h): the click of
// "SYS_BTN_TEMPLATE" (a button a screen adds) opens the template dialog
// modally unless Ignore_Template is "1".
//
// The audit dialog and the related-screens pop-up are entry points
// (virtual hooks) that do nothing in this base.
#pragma once

#include <memory>
#include <string>

#include "forms/engine/data_form.h"

namespace vdo {

class O_DEFrmProp;
class TAdditional_Data;
class TO_Template_Form;

class O_DEForm : public O_Form {
 public:
  O_DEForm();
  ~O_DEForm() override;

  void Create(QWidget* owner) override;
  // The engine's activation (its answer), then the sub-form rebuilt for
  // the screen's dictionary id, then the permission buttons.
  int Activate_Form() override;
  // The sub-form follows the screen's session and language.
  void Setsession_id(const std::string& id) override;
  void Set_Lang(T_Language ALang) override;
  // For another id: the engine's writer, then the sub-form takes the id
  // and rebuilds its controls when its own differs.
  void SetDict_ID(const std::string& id) override;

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
  // with a key control): classes "TO_User_Data_sec" and
  // "TDict_Data_User_Security_Form", modal, this screen as their parent
  // form; nothing when the class is not registered.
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

  // ---- Additional data
  TAdditional_Data* Additional_Data_Form() const { return F_Additional_Data_Form.get(); }
  // Called by the sub-form once it has controls: embeds it, switches
  // "SYS_BTN_EXTRA_DATA" on, `Insert_Extra_Controls2tab`, registers the
  // slave controls again and applies the user's control attributes.
  virtual void adjust_additional_form();
  // The first visible page control among the screen's direct children
  // gets a last page "البيانات الإضافية" / "Additional Data" holding the
  // controls, and "SYS_BTN_EXTRA_DATA" goes off; without one nothing.
  virtual void Insert_Extra_Controls2tab();
  // The controls back on the sub-form, the extra page removed and freed.
  void Remove_Extra_Controls_from_tab_page();
  // Each empty sub-form control that is not an external one takes its
  // field(s) of the record, when present, and is validated.
  void Fill_Additional_Data_Ctrls(const O_Flds& Flds);
  // The engine's filling; when it answers 0, the additional controls too.
  int Fill_Related_Controls(O_Control* MCont, const O_Flds* Flds) override;

  // ---- Templates
  // The template dialog for this screen, made and started (the caller
  // shows and frees it); null when it cannot be made.
  std::unique_ptr<TO_Template_Form> Make_Template_Form();
  // The dialog shown modally, then freed.
  virtual void Open_Template_Form();

  // ---- Entry points of later work (nothing here)
  // The record's audit data dialog, for a loaded record
  // (forms/tools/rec_data_form.h).
  virtual void Show_Rec_Data_Form();
  // The related-screens pop-up (click of "SYS_BTN_FORM").
  virtual void Show_Related_Forms(QObject* Sender) { Screens_Button_Click(Sender); }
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

  // The sub-form's window, over the screen.
  void Show_Additional_Data();

  std::string F_PrePrintedName;
  std::unique_ptr<TAdditional_Data> F_Additional_Data_Form;
  T_Logic F_Ignore_Template = kLogicFalse;
  std::string F_level_ctrl_id;
  std::string F_detailed_ctrl_id;
};

}  // namespace vdo
