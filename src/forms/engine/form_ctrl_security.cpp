// A user's control security on a screen (see form_ctrl_security.h).
#include "forms/engine/form_ctrl_security.h"

#include "controls/base/qt_text.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/secured_controls.h"
#include "core/session_info.h"
#include "forms/base/pre_form.h"
#include "forms/engine/data_form.h"
#include "forms/toolbars/tool_bars.h"
#include "session/ctrl_security.h"

namespace vdo {

namespace {

// The framework buttons below the widget, in creation order.
void Add_Buttons_Below(QWidget* widget, std::vector<o_button*>& list) {
  // `findChildren` searches the whole tree below the widget, so buttons nested in panels and pages
  // are reached too. Whether a button joins the list is left to `Add_Secured_Button`.
  if (widget == nullptr) return;
  for (QWidget* child : widget->findChildren<QWidget*>())
    if (auto* button = dynamic_cast<o_button*>(child)) Add_Secured_Button(button, list);
}

}  // namespace

void Get_Form_Secured_Buttons(o_preForm* form, std::vector<o_button*>& list) {
  if (form == nullptr) return;
  Add_Buttons_Below(form->Panel(), list);
  Add_Buttons_Below(form, list);
  // Recursion takes in sub-screens of sub-screens; a sub-screen that is not an `o_preForm` is
  // passed over.
  for (U_Abs_form* sub : form->Sub_Forms_List())
    if (auto* sub_form = dynamic_cast<o_preForm*>(sub)) Get_Form_Secured_Buttons(sub_form, list);
}

void Get_Form_Secured_Menu_Items(o_preForm* form, std::vector<o_popup_menu_item*>& list) {
  if (form != nullptr) Get_Secured_Menu_Items(form->APopupMenu(), list);
}

void set_Form_Secured_pages(const O_Form_Ctrl_Security& security, o_preForm* form) {
  if (form == nullptr) return;
  for (O_PageControl* pages : form->findChildren<O_PageControl*>()) {
    for (int i = 0; i < pages->count(); ++i) {
      // A tab hidden earlier, for instance by a control attribute, needs no lookup.
      if (!pages->isTabVisible(i)) continue;
      const O_Ctrl_Security* control =
          security.Ctrl_Security_List().Get_Ctrl(From_QString(pages->widget(i)->objectName()));
      // A page without a row stays visible, and nothing here shows a tab again. `setTabVisible`
      // keeps the page in the tab widget, so `count()` and the indexes stay valid while the loop
      // runs; removing the page would shift them.
      if (control != nullptr && control->First_Choice() == saOff) pages->setTabVisible(i, false);
    }
  }
}

// The same loaded settings serve all three steps, and each step is matched by component name. The
// lists hold plain pointers that are used within this call and then dropped.
void Set_Form_Security_Data(const O_Form_Ctrl_Security& security, o_preForm* form) {
  set_Form_Secured_pages(security, form);
  std::vector<o_button*> buttons;
  Get_Form_Secured_Buttons(form, buttons);
  Apply_Buttons_Ctrl_Security(security.Ctrl_Security_List(), buttons);
  std::vector<o_popup_menu_item*> items;
  Get_Form_Secured_Menu_Items(form, items);
  Apply_Menu_Ctrl_Security(security.Ctrl_Security_List(), items);
}

// The settings live in a local object, so whatever a control needs from them has to be applied
// before this returns. A change of rights shows on the screen after the next call.
void Set_Form_Ctrl_Security(const std::string& User_Id, o_preForm* form) {
  if (form == nullptr) return;
  O_Form_Ctrl_Security security(form->Getsession_id(), form->Form_Name());
  security.Load_User_Data(User_Id);
  Set_Form_Security_Data(security, form);
}

void O_Form::Apply_Form_Ctrl_Security() { Set_Form_Ctrl_Security(Get_Session_User_Id(Getsession_id()), this); }

}  // namespace vdo
