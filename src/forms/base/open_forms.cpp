// Screens by id, the screens of the open-forms list of the main window's
// work area, screens on tabs, closing by name and menu items applied to
// screens.
#include "forms/base/open_forms.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <algorithm>

#include "controls/base/pre_control.h"
#include "controls/base/qt_text.h"
#include "controls/panels/page_control.h"
#include "controls/services/process.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "core/predicates.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/main_menu.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo {

namespace {

// Finds screens by id among the live ones, makes missing ones from the registered form classes,
// and shows them on their own or as the area form of the main window, on a tab when Forms_To_Tabs
// allows it. Screen ids pass through Key_Of, so case and surrounding blanks don't matter.
// Show_Form_By_Id leads to Show_Form_Mode, which hands a non-modal screen to Assign_Form2Tab and
// then Set_Area_Form. On the way out, Remove_Open_Form picks the next area form and
// Remove_Form_Tab drops the page. The open-forms list, the current area form and the one-based
// page numbers in F_Tag must stay in step.
std::string Key_Of(const std::string& id) { return Upper_Text(Trim_Text(id)); }

// The component name is upper-cased before the test, while Form_Name is compared as it stands and
// only for an o_preForm. Two instances named ITEMS and ITEMS_2 that share the Form_Name ITEMS
// therefore both match the key ITEMS.
bool Matches(U_Abs_form* form, const std::string& key) {
  if (Upper_Text(From_QString(form->objectName())) == key) return true;
  return dynamic_cast<o_preForm*>(form) != nullptr && form->Form_Name() == key;
}

}  // namespace

// ---------------------------------------------------------------------------
// Finding and creating

o_preForm* Create_Form_By_Id(const std::string& id, const std::string& session_id) {
  const std::string key = Key_Of(id);
  if (key.empty()) return nullptr;
  const std::string class_name = "T" + key;
  if (!Form_Class_Exists(class_name)) {
    Debug_Message("Form Name :" + id + " is not exist in register classes method");
    return nullptr;
  }
  QWidget* owner = Application_Main_Form();
  std::unique_ptr<U_Abs_form> made =
      Create_Registered_Form(class_name, owner, session_id.empty() ? Default_Session_Id() : session_id);
  auto* screen = dynamic_cast<o_preForm*>(made.get());
  if (screen == nullptr) return nullptr;
  // Released only after the cast has succeeded: a form that is no o_preForm is still held by the
  // unique_ptr and freed on the return above. From here on the application flag tells the closing
  // code that it has to free the screen.
  made.release();
  screen->SetOwned_By_Application(true);
  // The component name is the id; a further instance carries "_" + n.
  if (screen->objectName().isEmpty()) {
    std::string name = key;
    // The first instance of ITEMS takes the plain key, the next one ITEMS_2, then ITEMS_3. The
    // search is by component name alone, because Form_Name can be the same for several instances.
    for (int n = 2; Find_preForm_By_Component_Name(name) != nullptr; ++n) name = key + "_" + std::to_string(n);
    screen->setObjectName(To_QString(name));
  }
  return screen;
}

o_preForm* Find_Open_Form(const std::string& id) {
  const std::string key = Key_Of(id);
  if (key.empty()) return nullptr;
  for (U_Abs_form* form : Live_Screens())
    if (Matches(form, key)) return dynamic_cast<o_preForm*>(form);
  return nullptr;
}

std::vector<U_Abs_form*> Find_Open_Forms(const std::string& id) {
  std::vector<U_Abs_form*> found;
  const std::string key = Key_Of(id);
  if (key.empty()) return found;
  for (U_Abs_form* form : Live_Screens())
    if (Matches(form, key)) found.push_back(form);
  return found;
}

// Form_Name plays no part here, unlike in Find_Open_Form, and a live form that is no o_preForm is
// passed over instead of ending the search. Create_Form_By_Id relies on a null result to know that
// a name is free.
o_preForm* Find_preForm_By_Component_Name(const std::string& name) {
  const std::string key = Key_Of(name);
  if (key.empty()) return nullptr;
  for (U_Abs_form* form : Live_Screens())
    if (auto* screen = dynamic_cast<o_preForm*>(form);
        screen != nullptr && Key_Of(From_QString(screen->objectName())) == key)
      return screen;
  return nullptr;
}

// The session matters only when a screen has to be made: one already open under the id is returned
// whatever session it belongs to.
o_preForm* Get_Form_By_Id(const std::string& id, const std::string& session_id) {
  const std::string key = Key_Of(id);
  if (o_preForm* open = Find_Open_Form(key)) return open;
  return Create_Form_By_Id(key, session_id);
}

o_preForm* Show_Form_By_Id(const std::string& id, T_Logic Modal, T_Language Lang, const std::string& session_id) {
  o_preForm* screen = Get_Form_By_Id(id, session_id);
  if (screen == nullptr) return nullptr;
  // The language is set before the screen is shown, so that its start already runs in it.
  screen->Set_Lang(Lang);
  screen->Show_Form_Mode(Modal, kLogicTrue);
  return screen;
}

// ---------------------------------------------------------------------------
// Screens on tabs

bool Forms_To_Tabs(const std::string& session_id) {
  return Master_Page_Control() != nullptr && Text2Logic(Get_Main_Param_Text(session_id, "_ASSIGN_FORM2TAB")) == kLogicTrue;
}

void o_preForm::Assign_Form2Tab() {
  if (!Forms_To_Tabs(Getsession_id())) return;
  O_PageControl* pages = Master_Page_Control();
  // A screen without a sheet gets a new page at the end and moves into it as a plain child widget.
  // F_Tag is the one-based page number: with two pages already there, the new one gives 3. A
  // screen that has its sheet skips this and is only laid out and selected again.
  if (Tab_Sheet() == nullptr) {
    auto* sheet = new QWidget;
    pages->addTab(sheet, windowTitle());
    setParent(sheet, Qt::Widget);
    F_Tag = pages->count();
  }
  QWidget* sheet = Tab_Sheet();
  // F_Tag - 1 is used as a page index below, so a tag outside 1 to count() ends the method here.
  if (sheet == nullptr || F_Tag < 1 || F_Tag > pages->count()) return;
  // The pages' area: the page control's stack, also before a new page was
  // laid out.
  QWidget* page = pages->widget(F_Tag - 1);
  if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) page->setGeometry(stack->contentsRect());
  const QRect client = page->contentsRect();
  // The screen is cut to the page if larger and centred if smaller. In a client area of 1000 by
  // 600, a screen of 800 by 700 becomes 800 by 600 and is placed at (100, 0).
  const int h = std::min(height(), client.height());
  const int w = std::min(width(), client.width());
  setGeometry((client.width() - w) / 2, (client.height() - h) / 2, w, h);
  pages->setCurrentIndex(F_Tag - 1);
  pages->after_activate_form();
  Title_Changed();
}

void o_preForm::Remove_Form_Tab() {
  if (!Forms_To_Tabs(Getsession_id())) return;
  QWidget* sheet = Tab_Sheet();
  if (sheet == nullptr) return;
  O_PageControl* pages = Master_Page_Control();
  hide();
  pages->SelectNextPage(false, false);
  // The screen is a child of the sheet, and Qt deletes children with their parent. It has to move
  // to the main window before the sheet is deleted below, or it would go too.
  Set_Owner_Window(Application_Main_Form());
  // The index is zero-based and the tags one-based, hence the + 1 below. Removing the page at
  // index 1 (tag 2) turns tag 3 into 2 and leaves tag 1 alone.
  const int index = pages->indexOf(sheet);
  pages->removeTab(index);
  delete sheet;
  // The tags of the later screens follow their pages.
  for (U_Abs_form* form : Live_Screens())
    if (form->Tag() > index + 1) form->SetTag(form->Tag() - 1);
  F_Tag = 0;
  if (pages->count() > 0) pages->setCurrentIndex(pages->count() - 1);
}

// ---------------------------------------------------------------------------
// Showing

int o_preForm::Show_Form_Mode(T_Logic Modal, T_Logic With_Start) {
  F_With_Start_Form = With_Start;
  f_is_modal = Modal;
  o_preForm* main = Application_Main_Form();
  // Only a non-modal screen other than the main window goes into the work area, and only when
  // there is a main window. The tab comes first, so that Set_Area_Form shows the screen already in
  // its page. The rest are taken out of the area and shown by Show_Form directly.
  if (Modal == kLogicFalse && main != nullptr && main != this) {
    Assign_Form2Tab();
    Set_Area_Form(main, this);
    return 0;
  }
  SetShow_In_Area(false);
  return Show_Form(kLogicTrue, Modal);
}

// ---------------------------------------------------------------------------
// The open-forms list

void Remove_Open_Form(o_preForm* form) {
  const int position = Take_Off_Open_Forms(form);
  if (position < 0) return;
  const std::vector<o_preForm*>& open = Open_Forms();
  if (!open.empty()) {
    // The position is where the removed screen stood. With A, B, C open, removing B (1) selects C,
    // which moved into its place; removing C (2) is limited to 1 and selects B.
    Set_Current_Area_Form(open[std::min<std::size_t>(position, open.size() - 1)]);
    return;
  }
  if (o_preForm* main = Application_Main_Form(); main != nullptr && main != form) Set_Area_Form(main, nullptr);
  else Set_Current_Area_Form(nullptr);
}

void o_preForm::Leave_Open_Forms_List() { Remove_Open_Form(this); }

void Set_Area_Form(o_preForm* master, o_preForm* form) {
  // Asking for the present area form again does nothing, so it is neither shown nor focused a
  // second time and the buttons are not set again.
  if (form == Get_Area_Form()) return;
  Set_Current_Area_Form(form);
  if (form != nullptr) {
    form->Show_Form(kLogicTrue, form->Is_Modal());
    form->Activate_Cur_MainArea_Control();
    form->Remove_Form_State(foHidden);
  }
  // Refocusing activates the area form's window: the program comes to the
  // front.
  Refocus_Area_Forms();
  Set_Open_Forms_Buttons(master);
}

void Refocus_Area_Forms() {
  o_preForm* form = Get_Area_Form();
  if (form == nullptr || !form->isVisible() || !form->isEnabled()) return;
  // Only the area form is touched: focusing the other screens would take
  // the keyboard to one of them until the activation arrives (F2 saving
  // the wrong screen) and make them forget their own focused control.
  QWidget* window = form->window();
  QWidget* focused = window->focusWidget();
  // The control the screen had (or was just given) keeps the focus; the
  // screen itself takes it only when none of its controls has it.
  if (focused == nullptr || (focused != form && !form->isAncestorOf(focused))) form->setFocus();
  if (!form->isActiveWindow()) window->activateWindow();
}

void Set_Open_Forms_Buttons(o_preForm* master) {
  O_Basic_ToolBar* bar = master != nullptr ? master->Panel() : nullptr;
  if (bar == nullptr) return;
  const std::vector<o_preForm*>& open = Open_Forms();
  if (open.empty()) {
    bar->Status_Btn("SYS_BTN_PREV_FORM", kLogicFalse);
    bar->Status_Btn("SYS_BTN_NEXT_FORM", kLogicFalse);
    bar->Status_Btn("SYS_BTN_COMBO_OPEN_FORMS", kLogicFalse);
    return;
  }
  bar->Status_Btn("SYS_BTN_COMBO_OPEN_FORMS", kLogicTrue);
  // The previous button needs a screen before the area form and the next button one after it. With
  // three screens open and the area form at 0, previous is off and next is on. An area form that
  // is not on the list leaves both as they were.
  const int p = Open_Form_Index(Get_Area_Form());
  if (p < 0) return;
  bar->Status_Btn("SYS_BTN_PREV_FORM", p > 0 ? kLogicTrue : kLogicFalse);
  bar->Status_Btn("SYS_BTN_NEXT_FORM", p + 1 < static_cast<int>(open.size()) ? kLogicTrue : kLogicFalse);
}

int Close_All_Open_Forms() {
  const std::vector<o_preForm*>& open = Open_Forms();
  // The list is a live reference that shrinks as screens close, so the walk runs from the end and
  // tests the index again: closing one screen may take others off too.
  for (auto i = static_cast<int>(open.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(open.size())) continue;
    QPointer<o_preForm> form = open[i];
    const bool release = form->F_release_On_Close;
    // With the flag off, Form_Close_Step doesn't turn the action into caFree by itself, and the
    // screen can be deleted directly below rather than later from the event loop. A screen that
    // refuses to close gets its flag back.
    form->F_release_On_Close = false;
    form->close();
    // The QPointer reads null when the screen was destroyed while closing; nothing of it may be
    // touched then.
    if (form == nullptr) continue;
    if (form->isVisible()) {
      form->F_release_On_Close = release;
      continue;
    }
    // Closing took it off the list; the application frees what it owns.
    Remove_Open_Form(form);
    if (form->Owned_By_Application()) delete form.data();
  }
  return open.empty() ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Closing

int o_preForm::Close_Forms_By_Name(const std::string& id) {
  // Matches by component name or Form_Name, so further instances of the id are closed as well. The
  // calling screen is left out even when it matches.
  for (U_Abs_form* found : Find_Open_Forms(id)) {
    if (found == this) continue;
    QPointer<U_Abs_form> form = found;
    form->close();
    auto* screen = dynamic_cast<o_preForm*>(form.data());
    if (screen != nullptr && screen->Owned_By_Application()) delete screen;
  }
  return 0;
}

void Close_Master_Form() {
  Push_Silent(kLogicTrue);
  if (o_preForm* main = Application_Main_Form()) main->close();
}

// ---------------------------------------------------------------------------
// Menu items

void Apply_Menu_Item_To_Form(o_preForm* form, O_Menu_Item* item) {
  if (form == nullptr || item == nullptr) return;
  // A super user of the screen's owner module gets full rights whatever the item grants; others
  // get exactly the item's.
  if (Current_User().Is_Super(form->GetOwner_Module_Id()) == kLogicTrue) form->set_full_permission();
  else form->assign_perm(item->Perm());
  if (item->HelpContext > 0) form->SetHelp_Context(static_cast<int>(item->HelpContext));
  // The item's caption as the menu shows it (a dictionary's item is named by
  // its dictionary), a language without one taking the other's; an item
  // without any leaves the screen its own.
  const std::string first = item->GetACaption();
  const std::string second = item->GetLCaption();
  if (form->Caption_From_Menu() && !Is_Empty_Text(first + second))
    form->Title().Assign(Is_Empty_Text(first) ? second : first, Is_Empty_Text(second) ? first : second);
  if (!item->Form_Param().empty()) {
    // A parameter the screen already has wins over the item's. Assign_Form_Params runs in both
    // cases, but not when the item itself has no parameter.
    if (form->Form_Param().empty()) form->SetForm_Param(item->Form_Param());
    form->Assign_Form_Params();
  }
}

void Apply_Menu_Id_To_Form(o_preForm* form, const std::string& Menu_Id) {
  if (Application_Main_Form() == nullptr) return;
  o_main_menu* menu = Active_Main_Menu();
  if (menu == nullptr) return;
  if (O_Menu_Item* item = menu->Get_Menu_Item(Menu_Id)) Apply_Menu_Item_To_Form(form, item);
}

// ---------------------------------------------------------------------------
// The service the controls ask for

void Show_Screen_Dialog(o_preForm* form, const std::string& class_name) {
  if (form == nullptr) return;
  // Made without an owner, so the unique_ptr alone frees the dialog, once the modal Show_Form has
  // returned. The parent form and the language are set before that call because it doesn't return
  // until the dialog is done.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, form->Getsession_id());
  auto* dialog = dynamic_cast<o_preForm*>(made.get());
  if (dialog == nullptr) return;
  dialog->SetForm_Parent(form);
  dialog->Set_Lang(form->GetLanguage());
  dialog->Show_Form(kLogicTrue, kLogicTrue);
}

// The caller owns the result, so unlike the free function of the same name this one neither marks
// the screen as owned by the application nor gives it a numbered component name. It uses the
// default session.
std::unique_ptr<o_Abs_form> O_Screen_By_Id_Services::Create_Form_By_Id(const std::string& form_id) {
  const std::string key = Key_Of(form_id);
  if (key.empty() || !Form_Class_Exists("T" + key)) return nullptr;
  return Create_Registered_Form("T" + key, Application_Main_Form(), Default_Session_Id());
}

void Register_Screen_By_Id_Service() {
  // Static because the process services are given its address, which must stay valid after this
  // function returns.
  static O_Screen_By_Id_Services services;
  Register_Process_Services(&services);
}

// ---------------------------------------------------------------------------
// Display settings

void Notify_Display_Settings_Changed() {
  // A copy: a control's re-application must not disturb the walk.
  const std::vector<U_Abs_form*> screens = Live_Screens();
  for (U_Abs_form* screen : screens)
    if (screen != nullptr) Send_Defaults_Changed(screen);
}

}  // namespace vdo
