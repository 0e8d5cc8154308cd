// The screen life cycle: creation hooks, start, activation, end and close,
// messages in the screen's language, tool-bar and pop-up wrappers,
// permissions and the screen's keys.
#include "forms/base/pre_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <exception>
#include <unordered_set>

#include "controls/base/med_control.h"
#include "controls/base/popup_menu_view.h"
#include "controls/base/pre_control.h"
#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/trace.h"
#include "forms/base/form_prop.h"
#include "forms/base/form_state_scope.h"
#include "grids/grid/custom_grid.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/popup_menu.h"
#include "session/captions.h"
#include "session/message_boxes.h"
#include "session/perms.h"

namespace vdo {

namespace {

// Carries a screen from creation through start to close. The creation hooks build the pop-up menu
// and copy handlers and flags from the form's properties; Start_Form then activates controls and
// grids and calls the start handlers. closeEvent asks Form_Close_Query, lets Form_Close_Step end
// the screen and then hides or frees it. F_Form_Active keeps a running screen from starting twice,
// and the form states mark the phase it is in. Messages, tool-bar and pop-up wrappers consult
// in_hidden_state() so that a hidden screen doesn't put up windows, and KeysHandling turns keys
// into actions and button clicks.
QPointer<o_preForm> g_main_form;

// Silent mode on for a scope: pushed at construction, popped however the
// scope ends.
class Silent_Scope {
 public:
  Silent_Scope() { Push_Silent(kLogicTrue); }
  ~Silent_Scope() { Pop_Silent(); }
  Silent_Scope(const Silent_Scope&) = delete;
  Silent_Scope& operator=(const Silent_Scope&) = delete;
};

// Key preview off for a scope.
class Key_Preview_Off {
 public:
  // The former value is kept and put back, not simply true, so scopes can nest and a screen that
  // had key preview off keeps it off.
  explicit Key_Preview_Off(U_Abs_form& form) : form_(form), before_(form.KeyPreview()) { form_.SetKeyPreview(false); }
  ~Key_Preview_Off() { form_.SetKeyPreview(before_); }
  Key_Preview_Off(const Key_Preview_Off&) = delete;
  Key_Preview_Off& operator=(const Key_Preview_Off&) = delete;

 private:
  U_Abs_form& form_;
  bool before_;
};

}  // namespace

// Null until a main form is set, and null again once it is destroyed, so callers have to test the
// result.
o_preForm* Application_Main_Form() { return g_main_form.data(); }
void Set_Application_Main_Form(o_preForm* form) { g_main_form = form; }

// ---------------------------------------------------------------------------
// Creation

o_preForm::o_preForm() = default;

o_preForm::~o_preForm() {
  // The pop-up view follows the menu: it goes first.
  f_popup_view.reset();
  FPopupMenu.reset();
  // Whatever frees the screen, no list keeps it.
  Forget_Open_Form(this);
  Forget_Screen(this);
  // The QPointer would clear itself only in the base destructors. Clearing it here keeps
  // Application_Main_Form from returning a partly destroyed screen meanwhile.
  if (g_main_form == this) g_main_form = nullptr;
}

void o_preForm::Create(QWidget* owner) {
  O_Init_Form::Create(owner);
  form_data().Form_Type = ftPre_Form;
  F_Confirm_Flag_Data_Changed = kLogicTrue;
  FPopupMenu = std::make_unique<O_PopupMenu>();
  FPopupMenu->Setsession_id(Getsession_id());
  FPopupMenu->SetLanguage(GetLanguage());
  // The view is given the bare pointer to the menu, which is why the menu is built first and why
  // the destructor resets the view before it.
  f_popup_view = std::make_unique<O_Popup_Menu_View>(FPopupMenu.get(), this);
}

void o_preForm::Before_Create_Form() {
  form_data().f_Module_Id.clear();
  form_data().owner_module_id.clear();
  // This state stays on until the last line of After_Create_Form. It spans two hooks, so a
  // Form_State_Scope, which ends with its block, can't hold it.
  Add_Form_State(foCreate);
  O_Init_Form::Before_Create_Form();
}

void o_preForm::After_Create_Form() {
  O_Init_Form::After_Create_Form();
  // Without form properties the screen keeps the handlers and flags it already has; only the steps
  // after this block still run.
  if (O_PREFrmProp* prop = Form_Prop()) {
    F_Id = prop->Id();
    F_OnStart = prop->F_OnStart;
    F_before_Start = prop->F_before_Start_form;
    F_after_Start = prop->F_after_Start_form;
    F_OnClose = prop->F_OnClose;
    // Stored screens hold a lone character 0 when they name no menu.
    FMenu_Id = prop->Main_Menu_Id() == std::string(1, '\0') ? std::string() : prop->Main_Menu_Id();
    F_Caption_from_Menu = true;
    F_Confirm_Close = prop->Confirm_Close() ? kLogicTrue : kLogicFalse;
    F_release_On_Close = prop->release_On_Close();
  }
  F_Displayed_Only = kLogicFalse;
  // The permission methods further down use FPerm directly, so they need this hook to have run.
  // The change handler is attached after the object is made, so its initial rights don't call
  // Perm_Changed.
  FPerm = O_Perms::CreateNormal(FAType);
  FPerm->Setchange_event([this](O_Perms*) { Perm_Changed(); });
  form_data().Data_Changed = kLogicFalse;
  f_print_on_change = true;
  Remove_Form_State(foCreate);
}

// ---------------------------------------------------------------------------
// Identity

std::string o_preForm::GetOwner_Module_Id() {
  // The form parent outranks the sub-form parent, since its answer replaces the first one even
  // when it is empty. The screen's own ids count only if nothing came from a parent: a parent
  // answering A gives A although the screen's own owner module is B.
  std::string id;
  if (auto* parent = dynamic_cast<o_Abs_form*>(Sub_Form_Parent())) id = parent->GetOwner_Module_Id();
  if (F_Form_Parent != nullptr) id = F_Form_Parent->GetOwner_Module_Id();
  if (id.empty()) id = form_data().owner_module_id;
  if (id.empty()) id = form_data().f_Module_Id;
  return id;
}

std::string o_preForm::Comp_Id() { return Get_Session_Comp_Id(Getsession_id()); }

// ---------------------------------------------------------------------------
// Start, activation, end

void o_preForm::Start_Form(QObject*) {
  // Declared first and so ended last: silent mode covers the whole start, including the logging of
  // a failure and the reset of the changed flag.
  Silent_Scope silent;
  // A screen that is already active, or was shown without a start, skips the whole block.
  if (F_With_Start_Form == kLogicTrue && F_Form_Active == kLogicFalse) {
    Remove_Form_State(foClose);
    Form_State_Scope starting(*this, foStart);
    try {
      if (F_before_Start) F_before_Start(this);
      On_Activate_Form();
      Activate_Form();
      Activate_Grids();
      // A second pass over the controls: o_preForm's own Activate_Form made one before the grids
      // were activated. A control's after_activate_form therefore has to bear being called twice
      // in one start.
      After_Activate_Form();
      Set_Caption_Text();
      // Set before the last two handlers, so they already see an active screen. If one of them
      // throws, the error is logged and the screen stays active; an exception before this line
      // leaves it inactive, and a later Start_Form tries again.
      F_Form_Active = kLogicTrue;
      if (F_after_Start) F_after_Start(this);
      if (F_OnStart) F_OnStart(this);
    } catch (const std::exception& error) {
      Write_Err_Log(Getsession_id(), "Start of screen " + Form_Name() + " failed: " + error.what());
    } catch (...) {
      Write_Err_Log(Getsession_id(), "Start of screen " + Form_Name() + " failed");
    }
  }
  // Outside the block on purpose of order: values the handlers put into controls don't count as
  // changes by the user, and the flag is cleared even when the start was skipped or failed.
  SetDataChanged(kLogicFalse);
}

// Clears the active flag so that Start_Form runs its steps again on a running screen.
// F_With_Start_Form must still be on, or nothing but the changed flag is reset.
void o_preForm::force_Start_Form() {
  F_Form_Active = kLogicFalse;
  Start_Form(this);
}

int o_preForm::Activate_Form() {
  // Connects the tool bar's menu button to this screen's pop-up on each activation. A screen
  // without a bar has nothing to connect.
  if (FPan != nullptr) FPan->Set_Button_Event("SYS_BTN_FORM_MENU", [this](QObject*) { Popup_Form_Menu(); });
  Activate_Background();
  After_Activate_Form();
  return 0;
}

void o_preForm::Visit_Controls(bool after) {
  // A control can be reached through the tool bar, the widget tree and Get_Controls. The set makes
  // sure its hook is called once per pass.
  std::unordered_set<QObject*> visited;
  auto visit = [&](QWidget* widget) {
    if (!visited.insert(widget).second) return;
    auto* control = dynamic_cast<O_PreControl*>(widget);
    if (control == nullptr) return;
    if (after) control->after_activate_form();
    else control->on_activate_form();
  };
  // The bar goes first, since it need not be among the screen's child widgets. If it is, the set
  // keeps the tree walk from calling it again.
  if (FPan != nullptr) visit(FPan);
  // Depth first in child order; windows of their own are other screens.
  std::vector<QWidget*> stack{this};
  while (!stack.empty()) {
    QWidget* widget = stack.back();
    stack.pop_back();
    if (widget != this) visit(widget);
    const QObjectList& children = widget->children();
    // The stack gives back last what was pushed first, so children are pushed in reverse: for
    // children A, B the pushes are B, A and A is visited first, with its own children before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->isWidgetType() && !static_cast<QWidget*>(*it)->isWindow()) stack.push_back(static_cast<QWidget*>(*it));
  }
  // Catches registered controls that the tree walk didn't reach. The list is copied because a
  // control's hook may change the screen's list while it is being walked.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) visit(control);
}

void o_preForm::Activate_Grids() {
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) grid->Activate_Grid();
}

void o_preForm::On_Activate_Form() { Visit_Controls(false); }

void o_preForm::After_Activate_Form() { Visit_Controls(true); }

void o_preForm::DeActivate_Form() {
  // The close handler runs while the screen still counts as active; the flag is cleared only
  // afterwards, which lets the screen be started again.
  if (F_OnClose) F_OnClose(this);
  F_Form_Active = kLogicFalse;
}

void o_preForm::End_Form() {
  {
    // The inner block ends the foEnd state before foShow is taken off, also when the close handler
    // throws.
    Form_State_Scope ending(*this, foEnd);
    DeActivate_Form();
  }
  Remove_Form_State(foShow);
}

// ---------------------------------------------------------------------------
// Closing

void o_preForm::Form_Close_Query(QObject* sender, bool& CanClose) {
  // The screen's own handler is asked first, and its refusal ends the matter without further
  // questions.
  if (F_Form_Close_Form_Query) {
    F_Form_Close_Form_Query(sender, CanClose);
    if (!CanClose) return;
  }
  // Text typed into the focused field and not yet validated is a change
  // too: closing would lose it.
  auto* typing = dynamic_cast<O_MedControl*>(Get_Focused_Custom_Control());
  if (typing != nullptr && typing->Saved2Disk() && typing->Is_Editable() == kLogicTrue &&
      typing->is_Form_Key() != kLogicTrue && typing->Text_Changed() == kLogicTrue)
    SetDataChanged(kLogicTrue);
  // Only screens whose properties are O_DEFrmProp ask about changed data. Agreeing doesn't settle
  // the close: with F_Confirm_Close on, the exit question follows, so the user may have to answer
  // twice.
  if (dynamic_cast<O_DEFrmProp*>(Form_Prop()) != nullptr && Confirm_Form_Data_Changed() == kLogicFalse) {
    CanClose = false;
    return;
  }
  if (F_Confirm_Close == kLogicTrue) CanClose = Confirm_Exit() == kLogicTrue;
}

void o_preForm::Form_Close_Step(QObject* sender, T_Close_Action& Action) {
  if (F_Form_Close_Form) F_Form_Close_Form(sender, Action);
  // Tested before anything is undone: on this path the screen stays on the open-forms list, is not
  // ended and remains shown.
  if (Showing_Change()) {
    Action = caNone;
    return;
  }
  // The main window itself doesn't go through the list, nor does a screen when there is no main
  // window.
  if (o_preForm* main = Application_Main_Form(); main != nullptr && main != this) Leave_Open_Forms_List();
  // foClose is on during End_Form, so the close handler can tell a closing screen by it.
  Add_Unique_Form_State(foClose);
  End_Form();
  Remove_Form_State(foClose);
  // Applied last, so it overrides the action chosen by the handler. Close_All_Open_Forms turns the
  // flag off for this reason while it closes screens.
  if (F_release_On_Close) Action = caFree;
}

void o_preForm::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  Form_Close_Query(this, can_close);
  if (!can_close) {
    event->ignore();
    return;
  }
  // Hiding is the default when neither the handler nor F_release_On_Close says otherwise. The last
  // action is recorded only for closes that got past the query.
  T_Close_Action action = caHide;
  Form_Close_Step(this, action);
  f_last_close_action = action;
  if (action == caNone) {
    event->ignore();
    return;
  }
  event->accept();
  if (action == caFree) {
    // The tab goes first, while the screen is whole and can be moved out of its sheet. Deletion is
    // then left to the event loop, because the screen is still inside its own close event.
    Remove_Form_Tab();
    // Screens of other owners are freed by their owners.
    if (f_owned_by_application) deleteLater();
  }
}

void o_preForm::Set_Menus_Language(T_Language language) {
  if (FPopupMenu != nullptr) FPopupMenu->SetLanguage(language);
}

// ---------------------------------------------------------------------------
// Messages

T_Logic o_preForm::Execute_Error(int Error_No) {
  // Holds until the message box has returned. In the hidden state no box appears and the number
  // alone decides: 0 gives kLogicTrue, 25 gives kLogicFalse.
  Key_Preview_Off no_keys(*this);
  if (in_hidden_state()) return Error_No == 0 ? kLogicTrue : kLogicFalse;
  return Show_Error_No(GetLanguage(), Error_No);
}

T_Logic o_preForm::execute_text_Error(int error_no, const std::string& atext, const std::string& ltext) {
  Key_Preview_Off no_keys(*this);
  if (in_hidden_state()) return error_no == 0 ? kLogicTrue : kLogicFalse;
  return Show_Error_No_Caption(GetLanguage(), error_no, atext, ltext, ltext);
}

T_Logic o_preForm::execute_extra_Error(int error_no, const std::string& aextra, const std::string& lextra) {
  Key_Preview_Off no_keys(*this);
  if (in_hidden_state()) return error_no == 0 ? kLogicTrue : kLogicFalse;
  return Show_Error_No_Extra(GetLanguage(), error_no, aextra, lextra);
}

T_Logic o_preForm::confirm_err(int Error_No) {
  // With nobody to ask, a hidden screen takes the answer as yes, so that work running without a
  // window isn't stopped by a question.
  if (in_hidden_state()) return kLogicTrue;
  return Confirm_Error_No(GetLanguage(), Error_No);
}

T_Logic o_preForm::confirm_msg(const std::string& atext, const std::string& ltext) {
  if (in_hidden_state()) return kLogicTrue;
  return Confirm_Message(GetLanguage(), atext, ltext);
}

T_Logic o_preForm::show_message(const std::string& atext, const std::string& ltext) {
  if (!in_hidden_state()) Show_Message(GetLanguage(), atext, ltext);
  // The result is kLogicFalse whether or not the message was shown, so it must not be read as an
  // answer.
  return kLogicFalse;
}

T_Logic o_preForm::Confirm_Exit() {
  if (in_hidden_state()) return kLogicTrue;
  // The Arabic text is UTF-8 in the source and is converted to code page 1256 before it is passed
  // on; new texts of this kind need the same conversion.
  return Confirm_Caption_Message(GetLanguage(), "S_CONFIRM_EXIST",
                                 Utf8_To_Cp1256("هل أنت متأكد من أنك تريد الخروج      ؟"),
                                 "Are you sure that you want to exit ?");
}

T_Logic o_preForm::Confirm_Form_Data_Changed() {
  // kLogicTrue means that the caller may go on. It is returned without a question when the screen
  // is hidden, when the confirmation is switched off or when nothing has changed.
  if (in_hidden_state() || F_Confirm_Flag_Data_Changed == kLogicFalse || DataChanged() != kLogicTrue) return kLogicTrue;
  return Confirm_Caption_Message(
      GetLanguage(), "S_CONFIRM_FORM_CHAGE",
      Utf8_To_Cp1256("تم تغيير فى البيانات... هل أنت متأكد من أنك تريد الإستمرار      ؟"),
      "Form Data are Changed.. Are you sure that you want to Continue ?");
}

// ---------------------------------------------------------------------------
// Changed data

T_Logic o_preForm::DataChanged() const {
  // form_data() is not const, hence the cast; the value is only read.
  return const_cast<o_preForm*>(this)->form_data().Data_Changed;
}

void o_preForm::SetDataChanged(T_Logic value) {
  // Also decides what validation can do. With the flag already on, setting it again returns here
  // and it stays on; with the flag off, a request for on during foValidate is turned into off
  // below and stored as such.
  if (value == DataChanged()) return;
  // Validation never marks the screen as changed.
  if (value == kLogicTrue && Running_State(foValidate) == kLogicTrue) value = kLogicFalse;
  form_data().Data_Changed = value;
}

// ---------------------------------------------------------------------------
// Tool bar

void o_preForm::SetPanel(O_Basic_ToolBar* bar) {
  // Null takes the bar away, after which the tool-bar wrappers below return without doing
  // anything.
  FPan = bar;
  if (bar != nullptr) bar->Set_Parent(this);
}

void o_preForm::Show_Button(const std::string& Btn_Id) {
  if (in_hidden_state() || FPan == nullptr) return;
  FPan->Show_Button(Btn_Id);
  // The pop-up item of the same name follows the button, so the two ways to a command agree.
  // Hide_Button and Set_Button_Status do likewise; a screen without a bar leaves its menu items
  // alone.
  if (o_popup_menu_item* item = FPopupMenu ? FPopupMenu->Get_Menu_By_Name(Btn_Id) : nullptr) item->Setmenu_visible(true);
}

void o_preForm::Hide_Button(const std::string& Btn_Id) {
  if (in_hidden_state() || FPan == nullptr) return;
  FPan->Hide_Button(Btn_Id);
  if (o_popup_menu_item* item = FPopupMenu ? FPopupMenu->Get_Menu_By_Name(Btn_Id) : nullptr)
    item->Setmenu_visible(false);
}

int o_preForm::Hide_All_Buttons() {
  if (in_hidden_state() || FPan == nullptr) return 0;
  return FPan->Hide_All_Buttons();
}

void o_preForm::Set_Button_Status(const std::string& Btn_Id, T_Logic OnOff) {
  if (in_hidden_state() || FPan == nullptr) return;
  // A display-only screen turns every request into off, so callers can't enable a button on it by
  // mistake.
  if (F_Displayed_Only == kLogicTrue) OnOff = kLogicFalse;
  FPan->Status_Btn(Btn_Id, OnOff);
  if (o_popup_menu_item* item = FPopupMenu ? FPopupMenu->Get_Menu_By_Name(Btn_Id) : nullptr)
    item->Setmenu_enable(OnOff == kLogicTrue);
}

void o_preForm::Set_Button_caption(const std::string& Btn_Id, const std::string& atext, const std::string& ltext) {
  if (in_hidden_state() || FPan == nullptr) return;
  FPan->set_Button_caption(Btn_Id, atext, ltext);
}

void o_preForm::Set_Btn_Event(const std::string& Btn_Id, T_Btn_Click_Event handler) {
  // Handlers are attached in the hidden state too, unlike the changes to a button's look, so they
  // are in place if the screen is shown later.
  if (FPan != nullptr) FPan->Set_Button_Event(Btn_Id, std::move(handler));
}

void o_preForm::Set_Btn_Visible(const std::string& Btn_Id, bool on_off) {
  if (in_hidden_state() || FPan == nullptr) return;
  // Affects the bar only. Use Show_Button or Hide_Button when the pop-up item has to follow.
  FPan->set_Button_visible(Btn_Id, on_off);
}

void o_preForm::adjust_panel() {
  if (in_hidden_state() || FPan == nullptr) return;
  FPan->adjust_panel();
}

// ---------------------------------------------------------------------------
// Pop-up menu

QMenu* o_preForm::Popup_Menu() { return f_popup_view.get(); }

QPoint o_preForm::Form_Menu_Point() const {
  O_UserBtn* button = FPan != nullptr ? FPan->Button("SYS_BTN_FORM_MENU") : nullptr;
  if (button == nullptr) return {};
  // The middle of the button's lower edge in global coordinates: for a button 40 wide and 24 high,
  // the local point (20, 24). Without a bar or button the point above is (0, 0).
  return button->mapToGlobal(QPoint(button->width() / 2, button->height()));
}

void o_preForm::Popup_Form_Menu() {
  if (in_hidden_state() || F_no_popup_menu || FPopupMenu == nullptr) return;
  // The language comes before Sync, so that the view is brought up to date from a menu already in
  // the screen's language, and only then opened.
  FPopupMenu->SetLanguage(GetLanguage());
  f_popup_view->Sync();
  f_popup_view->popup(Form_Menu_Point());
}

o_popup_menu_item* o_preForm::Add_Popup_Menu(const std::string& Menu_Id, const std::string& Menu_Caption_Id,
                                             const std::string& ACaption, const std::string& LCaption,
                                             T_Logic Admin_Only, T_Logic Secured, T_Normal_Event Click_Event) {
  if (F_no_popup_menu || FPopupMenu == nullptr) return nullptr;
  // Adding an id twice is harmless to the menu: the item already there is returned and the new
  // captions and handler are ignored.
  if (o_popup_menu_item* item = FPopupMenu->Get_Menu_By_Name(Menu_Id)) return item;
  std::string first;
  std::string second;
  Get_Caption_Texts(Menu_Caption_Id, first, second, ACaption, LCaption);
  // Admin_Only is tested before Secured, so an item asked for with both becomes an admin item.
  if (Admin_Only == kLogicTrue) return FPopupMenu->Add_Menu_for_admin(Menu_Id, first, second, std::move(Click_Event));
  if (Secured == kLogicTrue) return FPopupMenu->Add_Menu_Secured(Menu_Id, first, second, std::move(Click_Event));
  return FPopupMenu->Add_Menu(Menu_Id, first, second, std::move(Click_Event));
}

o_popup_menu_item* o_preForm::Add_Popup_Menu_secured(const std::string& Menu_Id, const std::string& Menu_Caption_Id,
                                                     const std::string& ACaption, const std::string& LCaption,
                                                     T_Logic Admin_Only, T_Normal_Event Click_Event) {
  return Add_Popup_Menu(Menu_Id, Menu_Caption_Id, ACaption, LCaption, Admin_Only, kLogicTrue, std::move(Click_Event));
}

void o_preForm::Add_Popup_separator(const std::string& sep_id) {
  if (F_no_popup_menu || FPopupMenu == nullptr) return;
  FPopupMenu->Add_Separator(sep_id);
}

void o_preForm::Add_Background_Popup_Item() {
  // Passed with Admin_Only on, so the item is added by Add_Menu_for_admin although the call is the
  // secured one. The result isn't used, since a screen without a pop-up menu gives null.
  Add_Popup_Menu_secured("BACKGROUND_IMAGE", "S_MENU_BACKGROUND_FORM_IMAGE", Utf8_To_Cp1256("صورة الخلفية"),
                         "Background Image", kLogicTrue, [this](void*) { Choose_Background(); });
  if (FPopupMenu != nullptr) FPopupMenu->SetLanguage(GetLanguage());
}

// ---------------------------------------------------------------------------
// Controls

void o_preForm::set_action_ctrl_list(const std::vector<std::string>& ctrl_list, t_control_action_type action_type,
                                     T_Logic on_off) {
  const bool on = on_off == kLogicTrue;
  for (const std::string& line : ctrl_list) {
    O_CustomControl* control = Get_Control(line);
    // Names with no control on the screen are skipped, so one list can serve screens that have
    // only some of the controls.
    if (control == nullptr) continue;
    switch (action_type) {
      case catSaved: control->SetSaved2Disk(on); break;
      case catSaveEmpty: control->SetSave_Empty(on); break;
      case catEnabled: control->setEnabled(on); break;
      case catVisible:
        // Showing applies the control's current mode again instead of calling show(), which leaves
        // the say to that mode. Hiding is a plain hide().
        if (on) control->SetCtrl_Mode(control->GetCtrl_Mode());
        else control->hide();
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Permissions

T_Logic o_preForm::get_perm_item(T_Perm_Type atype) const { return FPerm->Get_Logic(atype); }
void o_preForm::set_perm_item(T_Perm_Type atype, T_Logic v) { FPerm->Put(atype, v); }
void o_preForm::assign_perm(const O_Perms& p) { FPerm->Assign(p); }
void o_preForm::set_full_permission() { FPerm->Set_Full_Permission(); }

void o_preForm::set_no_permission() { FPerm->Set_no_Permission(); }

std::string o_preForm::perm_astext() const { return FPerm->astext(); }

// ---------------------------------------------------------------------------
// Keys

void o_preForm::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  (void)Sender;
  // An exact comparison: with Alt held as well, none of the Ctrl+Shift keys below apply. These
  // special keys don't clear Key.key, so the same press still goes on to the key action and the
  // button short cuts.
  const bool ctrl_shift = Key.shift == (kShiftCtrl | kShiftShift);
  // Q, or the code 113 of its lower case (which is also F2's key code).
  if (ctrl_shift && (Key.key == key::kQ || Key.key == 113)) Show_Trace_List();
  // F2 is 113, so F1 is 112 and F1 + 11 is 123, the code of F12.
  if (ctrl_shift && Key.key == key::kF1 + 11) Show_Component_Name();
  if (ctrl_shift && Key.key == key::kF10) {
    o_preForm* owner = this;
    // Climbs from the focused widget to the nearest o_preForm around it, so that a sub-screen
    // shows its own view. Without one, the screen handling the key is used.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
      if (auto* form = dynamic_cast<o_preForm*>(w)) {
        owner = form;
        break;
      }
    owner->Show_Developer_View();
  }
  if (Key.shift == kShiftAlt && Key.key == key::kF1) Open_Help();
  const T_Key_Action action = Key2Key_Action(Key.key, Key.shift);
  Process_Key_Action(Key.key, action);
  // A key already set to 0 counts as used and fires no button. One that does fire a button is set
  // to 0 here, which tells the caller it has been dealt with.
  if (Key.key != 0 && Fire_Button_Short_Cut(this, Key.key, Key.shift)) Key.key = 0;
}

void o_preForm::Show_Trace_List() {
  std::string text;
  for (const std::string& line : Get_Trace_Lines()) text += line + "\n";
  // The trace has no translation, so the same text is given for both languages.
  Show_Message(GetLanguage(), text, text);
}

void o_preForm::Show_Component_Name() {
  QWidget* owner = this;
  // The nearest o_Abs_form around the focus is enough here, a wider class than the o_preForm that
  // the developer view looks for.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (dynamic_cast<o_Abs_form*>(w) != nullptr) {
      owner = w;
      break;
    }
  const std::string name = From_QString(owner->objectName());
  Show_Message(GetLanguage(), name, name);
}

void o_preForm::Open_Help() {
  const QDir help(QCoreApplication::applicationDirPath() + "/HELP");
  // Takes files in the HELP folder beside the program with the screen's component name and
  // whatever extension, sorted by name. For ITEMS with both ITEMS.htm and ITEMS.pdf, the first is
  // opened; with no match nothing happens.
  const QStringList found = help.entryList({To_QString(From_QString(objectName())) + ".*"}, QDir::Files, QDir::Name);
  if (found.isEmpty()) return;
  Open_Help_File(From_QString(help.filePath(found.first())));
}

void o_preForm::Open_Help_File(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(To_QString(path)));
}

bool o_preForm::Fire_Button_Short_Cut(QWidget* control, int Key, T_Shift_State Shift) {
  // Hidden controls are skipped with all they contain, so a button on a hidden panel can't fire.
  // The screen the search starts from is searched even while hidden.
  if (control == nullptr || (control != this && control->isHidden())) return false;
  // Children are tried before the control itself and the first button that fires ends the search.
  // Returning at once also matters because a click may change the list of children being walked.
  for (QObject* child : control->children())
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow() &&
        Fire_Button_Short_Cut(static_cast<QWidget*>(child), Key, Shift))
      return true;
  auto* button = dynamic_cast<O_UserBtn*>(control);
  // A key of 0 means that the button has no short cut. Key and shift state must both match
  // exactly, so a button on F5 doesn't answer Ctrl+F5.
  if (button == nullptr || !button->Enabled() || button->Key() == 0) return false;
  if (button->Key() != Key || button->Shift() != Shift) return false;
  o_Abs_form* screen = Find_Owner_Abs_Form(button);
  // A main-window button can share its key with the cancel button of the area screen. The area
  // screen's cancel then wins, so the key acts on the screen being worked in. The main window's
  // own cancel button is left out of this rule.
  if (button->Btn_Id() != "SYS_BTN_CANCEL" && screen != nullptr && screen->F_Is_Master_Form == kLogicTrue) {
    o_preForm* area = Current_Area_Form();
    O_UserBtn* cancel = area != nullptr && area->Panel() != nullptr ? area->Panel()->Button("SYS_BTN_CANCEL") : nullptr;
    if (cancel != nullptr && cancel->Key() == Key && cancel->Shift() == Shift) {
      cancel->Click_Button();
      return true;
    }
  }
  button->Click_Button();
  return true;
}

}  // namespace vdo
