// The data-entry screen base: creation, activation, button states, the
// pop-up menu and keys (see forms/screens/de_form.h).
#include "forms/screens/de_form.h"

#include <QMenu>
#include <QTabWidget>

#include "controls/base/popup_menu_view.h"
#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "controls/panels/page_control.h"
#include "forms/additional/additional_data.h"
#include "forms/additional/template_form.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "forms/engine/rec_in_use.h"
#include "modules/popup_menu.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {

namespace {

// A key refused because its record is in use: a silent refusal (the
// check's own message has been shown).
constexpr int kKey_In_Use = -2;

// Tells Set_Button_Status which buttons, besides the record ones, have a pop-up entry that must
// follow their state.
bool is_navigation_id(const std::string& id) {
  return id == "SYS_BTN_FIRST" || id == "SYS_BTN_PREV" || id == "SYS_BTN_NEXT" || id == "SYS_BTN_LAST";
}

}  // namespace

O_DEForm::O_DEForm() = default;

O_DEForm::~O_DEForm() {
  // The codes this screen holds are let go with it.
  Release_Screen_Recs(*this);
  // The sub-form's controls leave this screen before the sub-form goes.
  Remove_Extra_Controls_from_tab_page();
  // Reset explicitly here, while this object is still a complete O_DEForm, because the sub-form
  // holds callbacks that capture this screen. The controls it lent to the tab page have been taken
  // back by now.
  F_Additional_Data_Form.reset();
}

// ---------------------------------------------------------------------------
// Creation

void O_DEForm::Create(QWidget* owner) {
  FAType = READ_WRITE_ACCESS;
  O_Form::Create(owner);
  form_data().Form_Type = ftDE_Form;
  F_PrePrintedName.clear();
  // The tool bar has to exist before the buttons are inserted and before Take_Prop_Settings hangs
  // events on them.
  SetPanel(new O_DEForm_ToolBar(this));
  // Shown only while the additional data has no page of its own.
  if (O_UserBtn* extra = Panel()->Insert_Btn("SYS_BTN_EXTRA_DATA", Utf8_To_Cp1256("البيانات الإضافية"),
                                             "Additional Data", "ADD_DATA_EDIT", "", -1,
                                             [this](QObject*) { Show_Additional_Data(); }))
    extra->SetVisible(false);
  Insert_Screen_Buttons();
  Hide_New_Key_Btn();
  // The sub-form is created without an owner widget, so this unique_ptr alone owns it. It gets the
  // session and the link to this screen before its two callbacks are set.
  F_Additional_Data_Form = std::make_unique<TAdditional_Data>();
  F_Additional_Data_Form->Create(nullptr);
  F_Additional_Data_Form->Setsession_id(Getsession_id());
  F_Additional_Data_Form->SetForm_Parent(this);
  // When the sub-form lets go, its controls leave the tab page first, and only then is it taken
  // off this screen's list of sub-forms.
  F_Additional_Data_Form->SetRelease_Event([this] {
    Remove_Extra_Controls_from_tab_page();
    Remove_Sub_Form(F_Additional_Data_Form.get());
  });
  F_Additional_Data_Form->SetEmbed_Event([this] { adjust_additional_form(); });
  // A screen without a property component keeps the defaults, and its save, delete and navigation
  // events are not set here.
  if (O_DEFrmProp* prop = DE_Prop()) Take_Prop_Settings(*prop);
  if (F_System_Form == kLogicTrue && Panel() != nullptr) Panel()->remove_btn("SYS_BTN_USER_ACCESS");
  // Passing this as the context object ends the connection when the screen is destroyed, so the
  // lambda can't run on a dead screen.
  if (QMenu* menu = Popup_Menu()) QObject::connect(menu, &QMenu::aboutToShow, this, [this] { Popup_Opening(); });
}

// The registered property component comes first, otherwise the first one among the direct
// children; deeper levels are not searched. Null is a valid answer, and callers must check for it.
O_DEFrmProp* O_DEForm::DE_Prop() const {
  if (auto* prop = dynamic_cast<O_DEFrmProp*>(Form_Prop())) return prop;
  for (QObject* child : children())
    if (auto* prop = dynamic_cast<O_DEFrmProp*>(child)) return prop;
  return nullptr;
}

// Copies the property component's settings and events into the screen. Apart from the pre-printed
// name, which PrePrintedName() compares again on each read, later changes to the copied fields of
// the component do not reach the screen through this method.
void O_DEForm::Take_Prop_Settings(O_DEFrmProp& prop) {
  // Default_Events, the save and delete events, the transaction hooks.
  Take_Cycle_Events(prop);
  // Save and modify run the same Do_Save. The difference lies in the button states:
  // Set_Button_Status allows save only for a new record and modify only for an existing one.
  Set_Btn_Event("SYS_BTN_SAVE", [this](QObject* sender) { Do_Save(sender); });
  Set_Btn_Event("SYS_BTN_MODIFY", [this](QObject* sender) { Do_Save(sender); });
  SetSaved_Flds_Event(prop.F_Saved_Flds_Event);
  Set_Btn_Event("SYS_BTN_DELETE", [this](QObject* sender) { Do_Delete(sender); });
  Set_Btn_Event("SYS_BTN_FORM", [this](QObject* sender) { Show_Related_Forms(sender); });
  Set_Btn_Event("SYS_BTN_TEMPLATE", [this](QObject*) { Template_Click(); });
  Set_Btn_Event("SYS_BTN_CLEAR_FORM", [this](QObject* sender) { Do_Clear_Form(sender); });
  F_Use_Distr = prop.Use_Distr();
  SetOnPrint(prop.F_Prn_Ev);
  Setbefore_Print_event(prop.f_before_print_event);
  Setafter_Print_event(prop.f_after_print_event);
  // A reference, so the assignments below go into the screen's own event set.
  // Assign_Navigation_Events is called once all four are in place.
  O_Record_Action_Events& events = Action_Events();
  events.OnFirst = prop.F_First_Ev;
  events.OnLast = prop.F_Last_Ev;
  events.OnNext = prop.F_Next_Ev;
  events.OnPrev = prop.F_Prev_Ev;
  Assign_Navigation_Events();
  SetDate_Ctrl_Id(prop.F_Date_Ctrl_Id);
  F_level_ctrl_id = prop.F_level_ctrl_id;
  F_detailed_ctrl_id = prop.F_detailed_ctrl_id;
  F_PrePrintedName = prop.F_PrePrintedName;
}

// ---------------------------------------------------------------------------
// Activation

int O_DEForm::Activate_Form() {
  // The system-wide logging parameter overrides the screen's own setting and is applied before the
  // base activation runs. When it is off, the setting stays as it was.
  if (Main_Sys_Params().Form_Trans_Log() == kLogicTrue) SetSave_changes(ctAll);
  Set_Btn_Event("SYS_BTN_CLOSE_LEVEL", [this](QObject* sender) { Save_Approve_Level(sender); });
  Set_Btn_Event("SYS_BTN_APPROVE_LEVEL", [this](QObject* sender) { set_trans_Approve_type(sender); });
  // The result is kept and returned at the end; the sub-form and the buttons are set up whatever
  // it is.
  const int result = O_Form::Activate_Form();
  if (TAdditional_Data* sub = F_Additional_Data_Form.get()) {
    // The dictionary id goes in first, because the extra controls are added for that dictionary.
    sub->SetDict_ID(Dict_ID());
    sub->add_additional_ctrls();
  }
  // These calls go through this class's Set_Button_Status, so the permission is only a request.
  // With no record loaded, save can come on, while modify, delete and print stay off even for a
  // user who holds those permissions.
  Set_Button_Status("SYS_BTN_SAVE", get_perm_item(ptADD_PERM));
  Set_Button_Status("SYS_BTN_MODIFY", get_perm_item(ptUPD_PERM));
  Set_Button_Status("SYS_BTN_DELETE", get_perm_item(ptDEL_PERM));
  Set_Button_Status("SYS_BTN_PRINT", get_perm_item(ptPRN_PERM));
  // No related screens are listed yet.
  Hide_Button("SYS_BTN_FORM");
  // Only switches the button off for users who are not administrators; for an administrator its
  // state is left as the base activation set it.
  if (Current_User().Is_Admin() != kLogicTrue) Set_Button_Status("SYS_BTN_ALARM", kLogicFalse);
  return result;
}

void O_DEForm::Setsession_id(const std::string& id) {
  O_Form::Setsession_id(id);
  // The sub-form exists only after Create has made it, so an earlier call reaches the base class
  // alone. Create then hands over the session id itself.
  if (F_Additional_Data_Form) F_Additional_Data_Form->Setsession_id(id);
}

void O_DEForm::Set_Lang(T_Language ALang) {
  // Push_Silent and Silent_Off form a pair around the language change. A new early return between
  // them would leave the screen in the pushed state.
  Push_Silent(kLogicFalse);
  O_Form::Set_Lang(ALang);
  // The sub-form gets the language the screen now reports, not the argument, so the two stay the
  // same even if the base settled on another one.
  if (F_Additional_Data_Form) F_Additional_Data_Form->Set_Lang(GetLanguage());
  Silent_Off();
}

void O_DEForm::SetDict_ID(const std::string& id) {
  // An unchanged id ends here, so the work below is not repeated. The qualified call reads the
  // O_MedForm value directly and passes by any override of Dict_ID.
  if (id == O_MedForm::Dict_ID()) return;
  O_Form::SetDict_ID(id);
  TAdditional_Data* sub = F_Additional_Data_Form.get();
  // A sub-form that already has this dictionary keeps its controls instead of getting them added
  // again.
  if (sub == nullptr || sub->O_MedForm::Dict_ID() == id) return;
  sub->SetDict_ID(id);
  sub->add_additional_ctrls();
}

// ---------------------------------------------------------------------------
// Additional data

void O_DEForm::adjust_additional_form() {
  // Runs from the sub-form's embed callback. The order counts: the extra-data button is first
  // shown and enabled, then Insert_Extra_Controls2tab disables it again if it finds a page control
  // to hold the data. The control attributes are loaded last, when the extra controls are in
  // place.
  TAdditional_Data* sub = F_Additional_Data_Form.get();
  if (sub == nullptr) return;
  Add_Sub_Form(sub);
  Show_Button("SYS_BTN_EXTRA_DATA");
  Set_Button_Status("SYS_BTN_EXTRA_DATA", kLogicTrue);
  Insert_Extra_Controls2tab();
  Adjust_Slave_Ctrls();
  if (!no_ctrl_attr()) Load_Ctrls_Attr();
}

void O_DEForm::Insert_Extra_Controls2tab() {
  TAdditional_Data* sub = F_Additional_Data_Form.get();
  if (sub == nullptr) return;
  O_PageControl* pages = nullptr;
  // Takes the first page control that is a direct child. isVisibleTo asks whether it would show
  // once the screen does, so this also works before the screen itself is visible, when isVisible
  // would still be false.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* found = dynamic_cast<O_PageControl*>(child); found != nullptr && found->isVisibleTo(this)) {
      pages = found;
      break;
    }
  // Without a page control the button stays enabled, and the data is reached through the
  // sub-form's own window.
  if (pages == nullptr) return;
  Set_Button_Status("SYS_BTN_EXTRA_DATA", kLogicFalse);
  auto* page = new QWidget;
  page->setObjectName("ADDITIONAL_DATA_TAB");
  // A page not shown yet takes the size of the pages beside it.
  if (pages->count() > 0) page->resize(pages->widget(0)->size());
  // addTab takes over the page. The tab starts without a caption because both languages are set
  // through Set_Captions just after.
  const int index = pages->addTab(page, QString());
  pages->Set_Captions(index, Get_First_Language(), Utf8_To_Cp1256("البيانات الإضافية"));
  pages->Set_Captions(index, Get_Second_Language(), "Additional Data");
  // The page control stands in the second language while the sub-form arranges its controls, and
  // goes back to the screen's language afterwards.
  pages->SetLanguage(Get_Second_Language());
  // The page must be known to the sub-form before adjust_tab_controls;
  // Remove_Extra_Controls_from_tab_page later finds it by the same pointer.
  sub->SetAdditional_tab(page);
  sub->adjust_tab_controls();
  pages->SetLanguage(GetLanguage());
}

void O_DEForm::Remove_Extra_Controls_from_tab_page() {
  TAdditional_Data* sub = F_Additional_Data_Form.get();
  if (sub == nullptr) return;
  // Comes first because deleting the page also deletes every widget still on it, and the extra
  // controls belong to the sub-form.
  sub->Take_Back_Controls();
  QWidget* page = sub->Additional_tab();
  if (page == nullptr) return;
  // Clearing the pointer makes a second call harmless: the release callback and the destructor can
  // both come here, and the later one stops at the null page.
  sub->SetAdditional_tab(nullptr);
  // removeTab only takes the page out of the tab widget and does not delete it, hence the delete
  // below.
  for (QTabWidget* pages : findChildren<QTabWidget*>())
    if (const int index = pages->indexOf(page); index >= 0) pages->removeTab(index);
  delete page;
}

void O_DEForm::Fill_Additional_Data_Ctrls(const O_Flds& Flds) {
  TAdditional_Data* sub = F_Additional_Data_Form.get();
  if (sub == nullptr) return;
  for (O_Control* control : sub->Extra_Controls()) {
    // Only empty controls are filled, so a value already entered is kept; external controls are
    // left out altogether.
    if (control->Empty_Data() != kLogicTrue || control->Is_External_Ctrl()) continue;
    // Each language is filled on its own. If the record has only the first field, the second text
    // stays as it is, and the control is validated either way.
    if (const O_Fld* first = Flds.Fld_Is_Exist(control->GetFld_Name_Arab())) control->SetAText(first->AsText());
    if (const O_Fld* second = Flds.Fld_Is_Exist(control->GetFld_Name_Latin())) control->SetLText(second->AsText());
    control->DoValidate();
  }
}

int O_DEForm::Fill_Related_Controls(O_Control* MCont, const O_Flds* Flds) {
  const int result = O_Form::Fill_Related_Controls(MCont, Flds);
  // The extra controls follow only when the base filled its own without error and there are fields
  // to read from.
  if (result == 0 && Flds != nullptr) Fill_Additional_Data_Ctrls(*Flds);
  return result;
}

void O_DEForm::Show_Additional_Data() {
  // With no extra controls the window would be empty, so it is not shown.
  if (F_Additional_Data_Form == nullptr || F_Additional_Data_Form->Extra_ControlCount() == 0) return;
  F_Additional_Data_Form->show();
  F_Additional_Data_Form->raise();
}

// ---------------------------------------------------------------------------
// Buttons

void O_DEForm::Set_Button_Status(const std::string& Btn_Id, T_Logic OnOff) {
  // OnOff is a request that the rules below can only turn down: nothing here raises a kLogicFalse
  // to on. A button stays on only if the record state and the user's permission both allow it.
  // Callers may therefore pass kLogicTrue without checking either.
  if (Panel() == nullptr) return;
  const bool exists = RecExist() == kLogicTrue;
  T_Logic on = OnOff;
  const auto off_without = [&](T_Perm_Type perm) {
    if (get_perm_item(perm) != kLogicTrue) on = kLogicFalse;
  };
  if (Btn_Id == "SYS_BTN_SAVE") {
    if (exists) {
      on = kLogicFalse;
    } else {
      // Save and modify exclude each other. The other button is switched off through the base
      // class, since calling this override would apply the rules again and lead back here.
      O_Form::Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
      off_without(ptADD_PERM);
    }
  } else if (Btn_Id == "SYS_BTN_MODIFY") {
    if (!exists) {
      on = kLogicFalse;
    } else {
      O_Form::Set_Button_Status("SYS_BTN_SAVE", kLogicFalse);
      off_without(ptUPD_PERM);
    }
  } else if (Btn_Id == "SYS_BTN_DELETE") {
    // Delete and print need a loaded record as well as the permission.
    if (!exists) on = kLogicFalse;
    else off_without(ptDEL_PERM);
  } else if (Btn_Id == "SYS_BTN_PRINT") {
    if (!exists) on = kLogicFalse;
    else off_without(ptPRN_PERM);
  } else if (Btn_Id == "SYS_BTN_CUSTOMIZE") {
    off_without(ptCustomize_Report_Perm);
  } else if (Btn_Id == "SYS_BTN_PROCESS") {
    off_without(ptACCESS_PERM);
  }
  O_Form::Set_Button_Status(Btn_Id, on);
  // The save entry follows only while the record is new and the modify entry only while it exists.
  // Print, customize and process are not carried over to the pop-up menu here.
  const bool follows = Btn_Id == "SYS_BTN_DELETE" || is_navigation_id(Btn_Id) ||
                       (Btn_Id == "SYS_BTN_SAVE" && !exists) || (Btn_Id == "SYS_BTN_MODIFY" && exists);
  if (!follows || APopupMenu() == nullptr) return;
  if (o_popup_menu_item* item = APopupMenu()->Get_Menu_By_Name(Btn_Id)) {
    // Asks the button for its state after the base class has set it, so the entry is not enabled
    // when the base kept the button off.
    O_UserBtn* button = Panel()->Button(Btn_Id);
    item->Setmenu_enable(on == kLogicTrue && button != nullptr && button->Enabled());
  }
}

void O_DEForm::Edit_Buttons_Status() {
  O_Form::Edit_Buttons_Status();
  // Asked again after the base has set its states, so that print passes this class's check for a
  // loaded record.
  Set_Button_Status("SYS_BTN_PRINT", get_perm_item(ptPRN_PERM));
}

void O_DEForm::SetRecExist(T_Logic v) {
  O_Form::SetRecExist(v);
  // The approval buttons depend on the record state, so they are updated after the base has stored
  // it.
  Approve_Level_Btn_Status();
}

// ---------------------------------------------------------------------------
// Pop-up menu

void O_DEForm::Build_Popup_Menu() {
  // May be null; the record and navigation entries are then left out, and the rest of the menu is
  // still built.
  O_Basic_ToolBar* bar = Panel();
  Add_Clear_Form_Popup_Item();
  struct Entry {
    const char* id;
    const char* first;
    const char* second;
  };
  static const Entry record_items[] = {{"SYS_BTN_SAVE", "حفظ إضافة", "Save Add"},
                                       {"SYS_BTN_MODIFY", "حفظ تعديل", "Save Modify"},
                                       {"SYS_BTN_DELETE", "حذف", "Delete"}};
  for (const Entry& e : record_items) {
    O_UserBtn* button = bar != nullptr ? bar->Button(e.id) : nullptr;
    // A button that is missing or hidden gets no entry, so removing a button from the tool bar
    // also removes its command from the menu.
    if (button == nullptr || !button->Visible()) continue;
    // The entry clicks the tool bar button instead of calling the action, so both ways run the
    // same event. The lambda keeps its own copy of the id and looks up the panel again at click
    // time.
    o_popup_menu_item* item = Add_Popup_Menu_secured(e.id, "", Utf8_To_Cp1256(e.first), e.second, kLogicFalse,
                                                     [this, id = std::string(e.id)](void*) {
                                                       if (Panel() != nullptr) Panel()->click_btn(id);
                                                     });
    // Only the starting state; Set_Button_Status and Popup_Opening keep it up to date afterwards.
    if (item != nullptr) item->Setmenu_enable(button->Enabled());
  }
  Add_Popup_Menu_secured("PROPERTY", "", Utf8_To_Cp1256("مواصفات"), "Property", kLogicTrue,
                         [this](void*) { Show_Form_Attributes(); });
  if (!no_ctrl_attr()) Add_Ctrl_Attr_Menu();
  Add_Security_Popup_Items();
  // Without a key control there is no dictionary to secure: the items do
  // nothing.
  Add_Popup_Menu_secured("USER_DATA_SEC", "", Utf8_To_Cp1256("سرية بيانات المستخدم"), "User Data Security",
                         kLogicFalse, [this](void*) {
                           if (Key_Control() != nullptr) Show_User_Data_Security();
                         });
  Add_Popup_Menu_secured("OBJ_DATA_SEC", "", Utf8_To_Cp1256("سرية بيانات العناصر للمستخدم"), "Objects Data Security",
                         kLogicFalse, [this](void*) {
                           if (Key_Control() != nullptr) Show_Obj_Data_Security();
                         });
  o_preForm::Add_Popup_Items();
  // The name check keeps a second build from adding the separator twice.
  if (APopupMenu() != nullptr && APopupMenu()->Get_Menu_By_Name("SEPARATOR_DE_04") == nullptr)
    Add_Popup_separator("SEPARATOR_DE_04");
  static const Entry navigation_items[] = {{"SYS_BTN_FIRST", "السجل الأول", "First Record"},
                                           {"SYS_BTN_PREV", "السجل السابق", "Prev. Record"},
                                           {"SYS_BTN_LAST", "آخر سجل", "Last Record"},
                                           {"SYS_BTN_NEXT", "السجل التالي", "Nextt Record"}};
  for (const Entry& e : navigation_items) {
    O_UserBtn* button = bar != nullptr ? bar->Button(e.id) : nullptr;
    if (button == nullptr || !button->Visible()) continue;
    Add_Popup_Menu(e.id, "", Utf8_To_Cp1256(e.first), e.second, kLogicFalse, kLogicFalse,
                   [this, id = std::string(e.id)](void*) {
                     if (Panel() != nullptr) Panel()->click_btn(id);
                   });
  }
  // Language and menu attributes are applied at the end so that they cover all the entries added
  // above.
  if (APopupMenu() != nullptr) APopupMenu()->SetLanguage(GetLanguage());
  Apply_Menu_Attrs();
}

// Runs each time the menu is about to show and works out the three record entries afresh, because
// a button can change without its entry being told. After a save turns a new record into an
// existing one, for example, the save entry goes off and modify and delete follow their buttons.
void O_DEForm::Popup_Opening() {
  if (APopupMenu() == nullptr || Panel() == nullptr) return;
  const bool exists = RecExist() == kLogicTrue;
  for (const char* id : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) {
    o_popup_menu_item* item = APopupMenu()->Get_Menu_By_Name(id);
    if (item == nullptr) continue;
    O_UserBtn* button = Panel()->Button(id);
    const bool state_fits = std::string(id) == "SYS_BTN_SAVE" ? !exists : exists;
    item->Setmenu_enable(button != nullptr && button->Enabled() && state_fits);
  }
  // Comes last so that the view takes over the states just set.
  if (auto* view = dynamic_cast<O_Popup_Menu_View*>(Popup_Menu())) view->Sync();
}

// ---------------------------------------------------------------------------
// Key validation

int O_DEForm::Valid_Form_Id(O_Control* Sender, const std::string& Filter) {
  // The base validation runs first because it settles whether the record exists, which decides
  // below how a key in use is treated. Keys that come from a template skip the in-use check.
  int result = O_Form::Valid_Form_Id(Sender, Filter);
  if (Sender == nullptr || Load_From_Template() == kLogicTrue) return result;
  // The screen's dictionary counts; the control's own is used only when the screen has none.
  const std::string dict = Dict_ID().empty() ? Sender->GetDict_ID() : Dict_ID();
  const int in_use = Check_Rec_In_Use(dict, Sender->GetAsText());
  if (in_use == 0) return result;
  Execute_Error(in_use);
  // A new record is refused with the silent code, since the message has just been shown. An
  // existing record stays on screen with the base result, but can't be saved, modified or deleted.
  if (RecExist() != kLogicTrue) return kKey_In_Use;
  for (const char* id : {"SYS_BTN_DELETE", "SYS_BTN_SAVE", "SYS_BTN_MODIFY"}) Set_Button_Status(id, kLogicFalse);
  return result;
}

int O_DEForm::Check_Rec_In_Use(const std::string& dict_id, const std::string& code) {
  // The prefix picks the free function; without it the member would find only itself by this name.
  return vdo::Check_Rec_In_Use(Getsession_id(), dict_id, code, kLogicFalse);
}

// ---------------------------------------------------------------------------
// Keys

void O_DEForm::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  // The shift state is compared for equality, so a further modifier held down doesn't match. The
  // key goes on to the base class in either case.
  if (Key.key == key::kF11 && Key.shift == (kShiftCtrl | kShiftShift) && Current_Flds().count() > 0)
    Show_Rec_Data_Form();
  O_Form::KeysHandling(Sender, Key);
}

// ---------------------------------------------------------------------------
// Settings

std::string O_DEForm::PrePrintedName() {
  // The property component's name wins over the stored one whenever they differ, so a change made
  // there is picked up on the next read.
  if (O_DEFrmProp* prop = DE_Prop(); prop != nullptr && prop->F_PrePrintedName != F_PrePrintedName)
    F_PrePrintedName = prop->F_PrePrintedName;
  return F_PrePrintedName;
}

void O_DEForm::SetPrePrintedName(const std::string& v) {
  F_PrePrintedName = v;
  // The name must also go into the property component, or the next PrePrintedName() would bring
  // the old one back.
  if (O_DEFrmProp* prop = DE_Prop(); prop != nullptr && prop->F_PrePrintedName != v) prop->SetPrePrintedName(v);
}

void O_DEForm::SetIgnore_Template(T_Logic v) {
  F_Ignore_Template = v;
  // Only kLogicTrue touches the button; kLogicFalse leaves its visibility as it is.
  if (v == kLogicTrue) Hide_Button("SYS_BTN_TEMPLATE");
}

void O_DEForm::Template_Click() {
  // The flag is checked here as well, so the click does nothing even if the button is still
  // reachable.
  if (F_Ignore_Template != kLogicTrue) Open_Template_Form();
}

// Builds the dialog without showing it and hands ownership to the caller; null means its
// definition did not load. The name is set before Create, and session, parent screen and language
// are in place before Start_Form runs.
std::unique_ptr<TO_Template_Form> O_DEForm::Make_Template_Form() {
  Register_Additional_Screens();
  auto dialog = std::make_unique<TO_Template_Form>();
  dialog->Set_Definition_Name("TO_TEMPLATE_FORM");
  dialog->Create(nullptr);
  if (dialog->Load_Status() != 0) return nullptr;
  dialog->Setsession_id(Getsession_id());
  dialog->SetForm_Parent(this);
  dialog->Set_Lang(GetLanguage());
  dialog->Start_Form(dialog.get());
  return dialog;
}

void O_DEForm::Open_Template_Form() {
  // The dialog lives only inside this statement and is destroyed as soon as Show_Form returns.
  if (std::unique_ptr<TO_Template_Form> dialog = Make_Template_Form())
    dialog->Show_Form(kLogicFalse, kLogicTrue);
}

void O_DEForm::set_trans_Approve_type(QObject* Sender) {
  (void)Sender;
  const t_dict_approve_type own = org_dict_approve_type();
  // The switch works only on screens whose own type is one of the two transfer types. The record
  // then changes from one to the other, and the "else" below matters: with two separate tests, a
  // record just set to datTransOn would be set straight back to datTransOff.
  if (own != datTransOn && own != datTransOff) return;
  // A record of neither transfer type keeps its type.
  if (trans_dict_approve_type() == datTransOff) Settrans_dict_approve_type(datTransOn);
  else if (trans_dict_approve_type() == datTransOn) Settrans_dict_approve_type(datTransOff);
  Status_Text();
}

// Null when the grid sits on a screen that is not a data-entry screen.
O_DEForm* O_DEForm::Grid_DE_Form(QWidget* grid) { return dynamic_cast<O_DEForm*>(Get_Owner_U_Abs_Form(grid)); }

void O_DEForm::Show_User_Data_Security() { Show_Screen_Dialog(this, "TO_User_Data_sec"); }

void O_DEForm::Show_Obj_Data_Security() { Show_Screen_Dialog(this, "TDict_Data_User_Security_Form"); }

}  // namespace vdo
