// `o_preForm`: the first screen class that behaves like an application
// screen. It takes its identity and start and close handlers from the
// form-property component, runs the start, activation, deactivation and
// close sequences in a fixed order, owns the tool bar and the pop-up
// menu, speaks numbered messages and questions in the screen's language,
// holds the screen's permission set and dispatches the screen's keys.
//
// Start sequence (`Start_Form`), the order every screen relies on:
//   silent mode on (boxes suppressed, questions answered "1"); only when
//   With_Start_Form is "1" and the screen is not active: foClose removed,
//   foStart added; before_Start_Form; On_Activate_Form; Activate_Form;
//   Activate_Grids; After_Activate_Form; Set_Caption_Text; Form_Active
//   "1"; after_Start_Form; OnStartForm; foStart removed. Then always
//   DataChanged "0" and silent mode back as it was. Nothing vetoes the
//   sequence. A handler that throws ends the steps: the error is logged,
//   silent mode and foStart are restored all the same, and the screen
//   stays inactive. `force_Start_Form` clears Form_Active first.
//
// Visiting order of On_Activate_Form / After_Activate_Form: the tool bar;
// then the form and every widget below it, depth first in child order,
// each framework control once; then every registry control not visited
// (the controls of sub-forms).
//
// States: foStart inside the start sequence; foEnd inside End_Form, which
// also removes foShow; foClose inside the close step (and removed at every
// start); foHidden set by background runs: a hidden screen shows no box
// and asks nothing (questions answer "1"), and the tool-bar wrappers skip
// its bar.
//
// Closing (Qt's close event): the close query (the screen's own handler,
// then the data-changed question for a data-entry screen, then the exit
// question when Confirm_Close is "1"), then the close step: ignored while
// a showing change is in progress; else End_Form and, with
// release_On_Close, the close action caFree (the owner of the screen
// frees it).
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/panels/shape_button.h"
#include "core/enums.h"
#include "core/globals.h"
#include "core/types.h"
#include "forms/base/abs_form.h"
#include "forms/base/form_events.h"
#include "forms/base/screen_lists.h"
#include "forms/toolbars/bar_screen.h"

class QCloseEvent;

namespace vdo {

class O_Basic_ToolBar;
class O_Perms;
class O_PopupMenu;
class O_Popup_Menu_View;
class o_popup_menu_item;
class O_UserBtn;

enum T_Close_Action : std::uint8_t { caNone, caHide, caFree, caMinimize };

using T_Close_Query_Event = std::function<void(QObject* Sender, bool& CanClose)>;
using T_Close_Event = std::function<void(QObject* Sender, T_Close_Action& Action)>;

class o_preForm : public O_Init_Form, public O_Bar_Screen {
 public:
  o_preForm();
  ~o_preForm() override;

  // The base's steps, then form type ftPre_Form, the data-changed question
  // on, and the pop-up menu made.
  void Create(QWidget* owner) override;

  // ---- Identity
  // The sub-form parent's, then the helper parent's, then the form data's
  // owner module id, then its module id.
  std::string GetOwner_Module_Id() override;
  // The company of the screen's session.
  virtual std::string Comp_Id();
  const std::string& Menu_Id() const { return FMenu_Id; }
  o_preForm* Form_Parent() const { return F_Form_Parent; }
  void SetForm_Parent(o_preForm* parent) { F_Form_Parent = parent; }

  // ---- Start, activation, end
  void Start_Form(QObject* O) override;
  void force_Start_Form();
  // Hands the form-menu button the pop-up, then Activate_Background and
  // After_Activate_Form; 0.
  virtual int Activate_Form();
  virtual void On_Activate_Form();
  virtual void After_Activate_Form();
  // `Activate_Grid` of every grid in the registry, in registry order.
  virtual void Activate_Grids();
  // OnCloseForm, then Form_Active "0".
  virtual void DeActivate_Form();
  void End_Form();
  // Both title texts from the caption table (caption id,
  // S_USE_CAPTION_TEXT not "0").
  virtual void Set_Caption_Text() { Apply_Caption_Texts(); }
  virtual void InitSpeedBar() {}
  void Do_Clear_Form(QObject* sender) override { (void)sender; }

  // ---- Closing
  virtual void Form_Close_Query(QObject* sender, bool& CanClose);
  // The close step of the header.
  void Form_Close_Step(QObject* sender, T_Close_Action& Action);
  // Closes the window.
  void Form_Close(QObject* O) { (void)O, close(); }
  // The screen's own close-query and close handlers (kept aside; the
  // form's run first).
  void SetOnCloseQuery(T_Close_Query_Event e) { F_Form_Close_Form_Query = std::move(e); }
  void SetOnClose(T_Close_Event e) { F_Form_Close_Form = std::move(e); }
  T_Close_Action Last_Close_Action() const { return f_last_close_action; }

  // ---- Messages, in the screen's language
  T_Logic Execute_Error(int Error_No) override;
  T_Logic execute_text_Error(int error_no, const std::string& atext, const std::string& ltext);
  // The numbered message with a text of the case beside its own in each
  // language (the Arabic in cp1256): what was refused, where to mend it.
  T_Logic execute_extra_Error(int error_no, const std::string& aextra, const std::string& lextra);
  T_Logic confirm_err(int Error_No);
  T_Logic confirm_msg(const std::string& atext, const std::string& ltext);
  // Always "0".
  T_Logic show_message(const std::string& atext, const std::string& ltext);
  T_Logic Confirm_Exit();
  T_Logic Confirm_Form_Data_Changed();

  // ---- Changed data
  T_Logic DataChanged() const override;
  void SetDataChanged(T_Logic value) override;

  // ---- Tool bar (every wrapper skips a hidden screen or a missing bar)
  O_Basic_ToolBar* Panel() const { return FPan; }
  // The concrete bases make the bar; the screen becomes its parent.
  void SetPanel(O_Basic_ToolBar* bar);
  void Show_Button(const std::string& Btn_Id);
  void Hide_Button(const std::string& Btn_Id);
  int Hide_All_Buttons();
  // With Displayed_Only "1" the status becomes "0"; the pop-up item of the
  // same id follows.
  void Set_Button_Status(const std::string& Btn_Id, T_Logic OnOff) override;
  void Set_Button_caption(const std::string& Btn_Id, const std::string& atext, const std::string& ltext);
  // Also on a hidden screen.
  void Set_Btn_Event(const std::string& Btn_Id, T_Btn_Click_Event handler);
  void Set_Btn_Visible(const std::string& Btn_Id, bool on_off);
  void adjust_panel();

  // ---- Pop-up menu
  O_PopupMenu* APopupMenu() const { return FPopupMenu.get(); }
  QMenu* Popup_Menu() override;
  // The existing item of the id unchanged, else a new one (captions from
  // the caption table); null without a pop-up menu.
  o_popup_menu_item* Add_Popup_Menu(const std::string& Menu_Id, const std::string& Menu_Caption_Id,
                                    const std::string& ACaption, const std::string& LCaption, T_Logic Admin_Only,
                                    T_Logic Secured, T_Normal_Event Click_Event);
  o_popup_menu_item* Add_Popup_Menu_secured(const std::string& Menu_Id, const std::string& Menu_Caption_Id,
                                            const std::string& ACaption, const std::string& LCaption,
                                            T_Logic Admin_Only, T_Normal_Event Click_Event);
  void Add_Popup_separator(const std::string& sep_id);
  void Add_Background_Popup_Item();
  // Where the form-menu pop-up opens: the middle of the button's bottom
  // edge, in screen coordinates.
  QPoint Form_Menu_Point() const;

  // ---- Controls
  // For each line naming a control: catSaved / catSaveEmpty set the flag
  // to (on_off = "1"), catEnabled enables or disables, catVisible shows
  // (by re-initialising its mode) or hides.
  void set_action_ctrl_list(const std::vector<std::string>& ctrl_list, t_control_action_type action_type,
                            T_Logic on_off);

  // ---- Permissions
  O_Perms& Perm() { return *FPerm; }
  T_Logic get_perm_item(T_Perm_Type atype) const;
  void set_perm_item(T_Perm_Type atype, T_Logic v);
  virtual void assign_perm(const O_Perms& p);
  virtual void set_full_permission();
  virtual void set_no_permission();
  // Fired by every change of the set; nothing here.
  virtual void Perm_Changed() {}
  std::string perm_astext() const;

  // ---- Keys
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  virtual void Process_Key_Action(int& Key, T_Key_Action Action) { (void)Key, (void)Action; }
  // The button below `control` whose short key is (Key, Shift) clicks;
  // true when one did.
  virtual bool Fire_Button_Short_Cut(QWidget* control, int Key, T_Shift_State Shift);

  // ---- Settings
  T_Logic Displayed_Only() const { return F_Displayed_Only; }
  void SetDisplayed_Only(T_Logic v) { F_Displayed_Only = v; }
  T_Logic Confirm_Close() const { return F_Confirm_Close; }
  void SetConfirm_Close(T_Logic v) { F_Confirm_Close = v; }
  T_Logic Confirm_Flag_Data_Changed() const { return F_Confirm_Flag_Data_Changed; }
  void SetConfirm_Flag_Data_Changed(T_Logic v) { F_Confirm_Flag_Data_Changed = v; }
  bool Caption_From_Menu() const { return F_Caption_from_Menu; }
  bool print_on_change() const { return f_print_on_change; }
  void Setprint_on_change(bool v) { f_print_on_change = v; }
  T_Logic Prn_Add() const { return F_Prn_Add; }
  T_Logic Prn_Mod() const { return F_Prn_Mod; }
  T_Logic Prn_Confirm() const { return F_Prn_Confirm; }
  void SetPrn_Confirm(T_Logic v) { F_Prn_Confirm = v; }
  void SetPrn_Add(T_Logic v) { F_Prn_Add = v; }
  void SetPrn_Mod(T_Logic v) { F_Prn_Mod = v; }
  const std::string& Default_Printer() const { return F_Default_Printer; }
  void SetDefault_Printer(const std::string& v) { F_Default_Printer = v; }
  void SetOnStartForm(TNotifyEvent e) { F_OnStart = std::move(e); }
  void Setbefore_Start_Form(TNotifyEvent e) { F_before_Start = std::move(e); }
  void Setafter_Start_Form(TNotifyEvent e) { F_after_Start = std::move(e); }
  void SetOnCloseForm(TNotifyEvent e) { F_OnClose = std::move(e); }

  // ---- Hooks filled by later work
  // The developer view of the screen's controls (forms/tools/ctrl_view.h).
  virtual void Show_Developer_View();
  // The background-picture chooser of the screen, then the background
  // repainted (forms/tools/background_form.h).
  virtual void Choose_Background();
  // Opens a help file; through the desktop's handler.
  void Open_Help_File(const std::string& path) override;
  // The screen leaves the open-forms list (`Remove_Open_Form`,
  // forms/base/open_forms.h).
  virtual void Leave_Open_Forms_List();

  // ---- Showing by id (forms/base/open_forms.cpp)
  // Modeless beside a main window that is another screen: into the work
  // area (`Set_Area_Form`), on a tab when screens go on tabs. Otherwise
  // `Show_Form` ("1", Modal), which starts the screen when With_Start is
  // "1".
  int Show_Form_Mode(T_Logic Modal, T_Logic With_Start);
  int Show_Form_Started(T_Logic Modal) { return Show_Form_Mode(Modal, kLogicTrue); }
  // The screen goes on a new tab of the master page control (when it is on
  // none) and fits its page: larger sizes shrink to the page, the screen is
  // centred; its page becomes the active one.
  void Assign_Form2Tab();
  // A released screen leaves its tab; the tab is freed.
  void Remove_Form_Tab();
  // Every other live screen of the id is closed, and freed when the
  // application owns it; 0.
  int Close_Forms_By_Name(const std::string& id);
  // Made by id: the application owns the screen, a caFree close deletes it.
  bool Owned_By_Application() const { return f_owned_by_application; }
  void SetOwned_By_Application(bool on) { f_owned_by_application = on; }
  int Help_Context() const { return F_Help_Context; }
  void SetHelp_Context(int context) { F_Help_Context = context; }
  const std::string& Form_Param() const { return F_Form_Param; }
  void SetForm_Param(const std::string& param) { F_Form_Param = param; }
  // Copies the form parameter into the controls; nothing here (the
  // data-entry engine fills it).
  virtual void Assign_Form_Params() {}
  void Set_Menus_Language(T_Language language) override;

 protected:
  void Before_Create_Form() override;
  void After_Create_Form() override;
  void closeEvent(QCloseEvent* event) override;

  O_Basic_ToolBar* FPan = nullptr;
  T_Access_Type FAType = NO_ACCESS;

 private:
  // Runs the hook on the bar, the widget tree and the rest of the registry.
  void Visit_Controls(bool after);
  void Popup_Form_Menu();
  // Shows the box of the component name of the focused control's form.
  void Show_Component_Name();
  void Show_Trace_List();
  void Open_Help();

  std::string FMenu_Id;
  bool f_print_on_change = true;
  T_Logic F_Confirm_Close = kLogicFalse;
  bool F_Caption_from_Menu = true;
  TNotifyEvent F_OnStart;
  TNotifyEvent F_before_Start;
  TNotifyEvent F_after_Start;
  TNotifyEvent F_OnClose;
  T_Close_Query_Event F_Form_Close_Form_Query;
  T_Close_Event F_Form_Close_Form;
  T_Logic F_Displayed_Only = kLogicFalse;
  T_Logic F_Prn_Add = kLogicFalse;
  T_Logic F_Prn_Mod = kLogicFalse;
  T_Logic F_Prn_Confirm = kLogicFalse;
  std::string F_Default_Printer;
  T_Logic F_Confirm_Flag_Data_Changed = kLogicTrue;
  o_preForm* F_Form_Parent = nullptr;
  std::unique_ptr<O_PopupMenu> FPopupMenu;
  std::unique_ptr<O_Popup_Menu_View> f_popup_view;
  std::unique_ptr<O_Perms> FPerm;
  T_Close_Action f_last_close_action = caHide;
  bool f_owned_by_application = false;
  int F_Help_Context = 0;
  std::string F_Form_Param;
};

// The program's main window when it is a screen (the shell sets it); null.
o_preForm* Application_Main_Form();
void Set_Application_Main_Form(o_preForm* form);

}  // namespace vdo
