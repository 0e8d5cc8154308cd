// The form base: creation with its definition, the control registry and
// its lookups, values attached to the screen, sub-forms and showing.
#include "forms/base/abs_form.h"

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/base/qt_text.h"
#include "controls/services/modal_runner.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "session/sys_params.h"
#include "forms/base/form_fit.h"
#include "forms/base/form_prop.h"
#include "forms/base/screen_lists.h"
#include "controls/paint/screen_metrics.h"
#include "controls/panels/page_control.h"
#include "forms/definitions/screen_definition.h"
#include "grids/columns/column.h"
#include "grids/columns/column_list.h"
#include "grids/grid/custom_grid.h"
#include "modules/definition.h"

namespace vdo {

// Installs the one application key filter (form_keys.cpp).
void Install_Form_Key_Filter();

// ---------------------------------------------------------------------------
// Creation

U_Abs_form::U_Abs_form() { Add_Live_Screen(this); }

U_Abs_form::~U_Abs_form() {
  // The order matters: leaving the parent first lets Remove_Sub_Form walk this screen's registry
  // and take the same controls out of the parent's. Clearing f_registry earlier would leave the
  // parent holding pointers to destroyed controls.
  Forget_Screen(this);
  if (F_Sub_Form_Parent != nullptr) F_Sub_Form_Parent->Remove_Sub_Form(this);
  // The loop runs over a copy because Remove_Sub_Form erases from f_sub_forms while it works.
  for (U_Abs_form* sub : std::vector<U_Abs_form*>(f_sub_forms)) Remove_Sub_Form(sub);
  // The controls go with the widget tree; none may call back into a
  // registry being torn down.
  for (const registered& entry : f_registry) QObject::disconnect(entry.control, nullptr, this, nullptr);
  f_registry.clear();
  f_controls.clear();
}

// The lists are emptied before the definition is read, because reading it registers the controls.
// Clearing them afterwards would lose every control just created.
void U_Abs_form::Before_Create_Form() {
  o_Abs_form::Before_Create_Form();
  F_Text = std::make_unique<O_Text>();
  F_Text->OnChange = [this](O_Persistent*) { Title_Changed(); };
  f_registry.clear();
  f_controls.clear();
  f_sub_forms.clear();
  Load_Definition();
}

void U_Abs_form::Load_Definition() {
  if (f_definition_name.empty()) return;
  std::string error;
  // A failure is recorded and creation carries on, so a caller has to look at Load_Status to learn
  // of it. An empty name leaves the status unchanged.
  if (int rc = Load_Registered_Definition(*this, f_definition_name, error); rc != 0) Set_Load_Failure(rc, error);
}

void U_Abs_form::Set_Load_Failure(int status, const std::string& error) {
  f_load_status = status;
  f_load_error = error;
}

// This resets the sub-form parent, and Before_Create_Form clears the registry, so a form has to be
// created before it is passed to Add_Sub_Form. Otherwise the link to its parent is lost.
void U_Abs_form::After_Create_Form() {
  o_Abs_form::After_Create_Form();
  F_Fire_Mode = ffmMaster;
  F_Sub_Form_Parent = nullptr;
  FCur_MainArea_Control = nullptr;
  F_Group_Id.clear();
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  FShowingFlag = false;
  F_Controled_Not_Entered = nullptr;
  F_On_Top = kLogicFalse;
  F_Form_Active = kLogicFalse;
  Install_Form_Key_Filter();
  // A screen without a form-property component keeps the empty title made in Before_Create_Form.
  if (O_PREFrmProp* prop = Form_Prop()) {
    F_Text->Assign(prop->Caption().AText(), prop->Caption().LText());
    F_Caption_Id = prop->Caption_Id();
    F_Bgrnd_ResID = prop->Bgrnd_ResID();
  }
  AdjustSysMenu(GetLanguage(), kLogicFalse);
  Sort_Controls();
  F_With_Start_Form = kLogicTrue;
  // Both lists exist only from here on. The extra-value methods and form_param_list dereference
  // them without a test, so they may be used only once creation has reached this point.
  f_form_param_list = std::make_unique<o_param_list>();
  f_extra_values_list = std::make_unique<o_param_list>();
  Scale_To_Display();
}



void U_Abs_form::Resize_Controls(double hor_ratio, double ver_ratio) { Scale_Controls(this, hor_ratio, ver_ratio); }

bool U_Abs_form::Lock_Controls() const { return Form_Prop() != nullptr && Form_Prop()->Lock_Controls(); }

// ---------------------------------------------------------------------------
// Registry

void U_Abs_form::Register_Control(O_CustomControl* control, int tab_order) {
  // A control registered a second time keeps its first tab order; the new one is ignored.
  if (control == nullptr || std::find(f_controls.begin(), f_controls.end(), control) != f_controls.end()) return;
  // The entry goes at the end whatever its tab order, so Sort_Controls has to run before the
  // registry is in tab order.
  f_registry.push_back({control, tab_order, Upper_Text(From_QString(control->objectName()))});
  f_controls.push_back(control);
  // Only the address is compared once the control is going.
  QObject::connect(control, &QObject::destroyed, this, [this, control] { Unregister_Control(control); });
  // Lookups use the upper-cased copy of the name, so it has to follow a rename; otherwise a
  // control named after its registration would be found only by its id.
  QObject::connect(control, &QObject::objectNameChanged, this, [this, control] {
    for (registered& entry : f_registry)
      if (entry.control == control) entry.name = Upper_Text(From_QString(control->objectName()));
  });
}

// Both lists must lose the control together, since lookups use one or the other. A control that is
// not registered changes nothing.
void U_Abs_form::Unregister_Control(const O_CustomControl* control) {
  std::erase_if(f_registry, [control](const registered& entry) { return entry.control == control; });
  std::erase(f_controls, control);
}

// f_controls is rebuilt from the sorted registry so that both keep the same order. For example, A
// with order 2, B with 0 and C with 2 become B, A, C.
void U_Abs_form::Sort_Controls() {
  std::stable_sort(f_registry.begin(), f_registry.end(),
                   [](const registered& a, const registered& b) { return a.tab_order < b.tab_order; });
  f_controls.clear();
  for (const registered& entry : f_registry) f_controls.push_back(entry.control);
}

int U_Abs_form::Tab_Order_Of(const O_CustomControl* control) const {
  for (const registered& entry : f_registry)
    if (entry.control == control) return entry.tab_order;
  return -1;
}

// ---------------------------------------------------------------------------
// Lookups

O_CustomControl* U_Abs_form::Get_Control(const std::string& Control_Id) {
  if (Control_Id.empty()) return nullptr;
  const std::string wanted = Upper_Text(Control_Id);
  // The registry order decides between a name match and an id match: an earlier control whose id
  // fits wins over a later one whose name fits.
  for (const registered& entry : f_registry)
    if (entry.name == wanted || entry.control->ID() == wanted) return entry.control;
  return nullptr;
}

QObject* U_Abs_form::get_component(const std::string& component_name) {
  if (component_name.empty()) return nullptr;
  return Find_Component(component_name);
}

O_CustomControl* U_Abs_form::Get_Control_By_Dict(const std::string& C_Id, const std::string& Dict_Id,
                                                 T_Logic Main_Cont) {
  // Only the dictionary id is upper-cased; C_Id is compared as given, so the caller has to pass it
  // in the letter case the control holds.
  const std::string wanted = Upper_Text(Dict_Id);
  for (O_CustomControl* control : f_controls) {
    if (control->GetDict_ID() != wanted || control->GetMaster_Comp_Id() != C_Id) continue;
    // With Main_Cont set, a control that is not saved to disk is passed over and the search goes
    // on, so a later saved control of the same dictionary can still be found.
    if (Main_Cont == kLogicTrue && !control->F_Saved2Disk) continue;
    return control;
  }
  return nullptr;
}

O_CustomControl* U_Abs_form::Get_Control_By_Fld_Name(T_Language, const std::string& Fld_Name) {
  const std::string wanted = Upper_Text(Fld_Name);
  for (O_CustomControl* control : f_controls) {
    // External controls are skipped even when their field name matches. Either of a control's two
    // field names is enough, whatever the language.
    if (control->F_External_Ctrl) continue;
    if (control->GetFld_Name_Arab() == wanted || control->GetFld_Name_Latin() == wanted) return control;
  }
  return nullptr;
}

O_CustomControl* U_Abs_form::Get_Column(const std::string& Col_Id) {
  if (Col_Id.empty()) return nullptr;
  for (O_CustomControl* control : f_controls)
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      if (O_Column* column = grid->Cols().Get_Col(Col_Id)) return column;
  return nullptr;
}

O_CustomControl* U_Abs_form::Get_CustomControl(const std::string& Ctrl_Id) {
  if (O_CustomControl* control = Get_Control(Ctrl_Id)) return control;
  return Get_Column(Ctrl_Id);
}

void U_Abs_form::fill_custom_controls(std::vector<O_CustomControl*>& list) {
  // Appends to what the caller already has in the list and does not clear it.
  list.insert(list.end(), f_controls.begin(), f_controls.end());
}

std::string U_Abs_form::Get_Control_atext(const std::string& Control_Id) {
  if (O_CustomControl* control = Get_Control(Control_Id)) {
    // A control that exists but has no value object gives "". The form parameters are consulted
    // only when no control has that id.
    const O_Value* value = control->GetasValue();
    return value != nullptr ? value->AsText() : std::string();
  }
  return f_form_param_list->get_param_text(Control_Id);
}

// The text comes from the control's single value object, so Get_Control_astext gives the same
// result in either language.
std::string U_Abs_form::Get_Control_ltext(const std::string& Control_Id) { return Get_Control_atext(Control_Id); }

std::string U_Abs_form::Get_Control_astext(const std::string& Control_Id) {
  return GetLanguage() == Get_First_Language() ? Get_Control_atext(Control_Id) : Get_Control_ltext(Control_Id);
}

// ---------------------------------------------------------------------------
// Values attached to the screen

void U_Abs_form::set_extra_value(const std::string& vname, const std::string& value) {
  f_extra_values_list->set_param(vname, value);
}

std::string U_Abs_form::get_extra_value(const std::string& vname) const {
  return f_extra_values_list->get_param_text(vname);
}

// Numbers share the list with the texts, so the same name used for a text and a number refers to
// one entry.
void U_Abs_form::set_extra_asnum(const std::string& vname, long double value) {
  set_extra_value(vname, Num2Text(value));
}

long double U_Abs_form::get_extra_asnum(const std::string& vname) const {
  const std::string text = Trim_Text(get_extra_value(vname));
  // The text is tested before it is converted, so "abc" gives 0 and not a failed conversion. A
  // caller cannot tell a stored 0 from a missing value.
  return Is_Num_Text(text) == kLogicTrue ? Text2Num(text) : 0;
}

void U_Abs_form::extra_value_clear() { f_extra_values_list->Clear(); }

std::string U_Abs_form::User_no() { return Get_Session_User_Id(Getsession_id()); }

O_Dict* U_Abs_form::get_dict(const std::string& d_id) { return Get_Dict_By_Id(Getsession_id(), d_id); }

// ---------------------------------------------------------------------------
// Sub-forms

void U_Abs_form::Add_Sub_Form(U_Abs_form* F) {
  if (F == nullptr || std::find(f_sub_forms.begin(), f_sub_forms.end(), F) != f_sub_forms.end()) return;
  f_sub_forms.push_back(F);
  F->F_Sub_Form_Parent = this;
  // Shifts the sub-form's controls behind this screen's own: if the last one here has order 7,
  // sub-form orders 0, 1 and 2 become 8, 9 and 10. This relies on the registry being sorted, so
  // that its last entry has the highest order.
  const int next = f_registry.empty() ? 0 : f_registry.back().tab_order + 1;
  for (const registered& entry : F->f_registry) Register_Control(entry.control, next + entry.tab_order);
  // System forms keep their controls as they are; for others the screen's hook may adjust them.
  if (F->F_System_Form != kLogicTrue) F->Adjust_Sub_Form_Controls(F->f_controls);
  F->SetOwner_Module_Id(GetOwner_Module_Id());
  F->SetModule_Id(GetModule_Id());
}

// The reverse of Add_Sub_Form: the controls leave this registry but are not destroyed, and the
// sub-form keeps its own registry. A form that is not in the list is ignored.
void U_Abs_form::Remove_Sub_Form(U_Abs_form* F) {
  const auto at = std::find(f_sub_forms.begin(), f_sub_forms.end(), F);
  if (at == f_sub_forms.end()) return;
  f_sub_forms.erase(at);
  F->F_Sub_Form_Parent = nullptr;
  for (const registered& entry : F->f_registry) {
    // Registration connected this signal to the screen, so it is cut here; adding the sub-form
    // again makes a new connection.
    QObject::disconnect(entry.control, &QObject::destroyed, this, nullptr);
    Unregister_Control(entry.control);
  }
}

// ---------------------------------------------------------------------------
// Showing

int U_Abs_form::Show_Form(T_Logic With_Start, T_Logic Modal) {
  if (in_hidden_state()) return 0;
  f_is_modal = Modal;
  // The start sequence runs before the window is shown, so what it changes is in place at the
  // first display.
  if (With_Start == kLogicTrue) Start_Form(this);
  Add_Form_State(foShow);
  Set_End_Time();
  Title_Changed();
  if (QWidget* sheet = Tab_Sheet()) Master_Page_Control()->setCurrentWidget(sheet);
  if (Has_Resize_Type(frtfit) && GetForm_Type() != ftMain_form) Fit_Form_To_Screen(this);
  // A screen that is already visible does not get a modal run, even when one is asked for: it goes
  // to the plain show below and the answer is 0.
  if (Modal == kLogicTrue && !isVisible()) {
    // The screen runs inside a dialog of its own size for the modal run,
    // then goes back to being a window.
    QDialog host(parentWidget());
    host.setWindowTitle(windowTitle());
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Size and parent are remembered before the screen enters the layout, because adding it there
    // makes the dialog its parent.
    const QSize size = this->size();
    QWidget* owner = parentWidget();
    layout->addWidget(this);
    host.resize(size);
    // Set_Modal_Result ends the run through this pointer, so it has to be set before Run_Modal and
    // is cleared straight afterwards.
    f_modal_host = &host;
    show();
    const int result = Run_Modal(host);
    f_modal_host = nullptr;
    // The dialog is a local object and Qt deletes a widget's children along with it, so the screen
    // has to be out of it before this block ends. Removing it from the layout does not change its
    // parent; handing back the remembered owner does.
    layout->removeWidget(this);
    Set_Owner_Window(owner);
    resize(size);
    return result;
  }
  show();
  return 0;
}

void U_Abs_form::Set_Modal_Result(int result) {
  // Outside a modal run there is no host and the call does nothing.
  if (f_modal_host != nullptr) f_modal_host->done(result);
}

// ---------------------------------------------------------------------------
// Free lookups

void Fit_Form_To_Screen(U_Abs_form* Form) { Fit_Form_To_Display(Form, Screen_Width(), Screen_Height()); }

void Fit_Form_To_Display(U_Abs_form* Form, int Screen_Width, int Screen_Height) {
  // The footer is arranged again only when the fit reports true; a null form is ignored.
  if (Form != nullptr && Fit_To_Display(Form, Screen_Width, Screen_Height)) Form->Arrange_Footer();
}

U_Abs_form* Get_Owner_U_Abs_Form(QObject* control) {
  auto* form = dynamic_cast<U_Abs_form*>(Get_Owner_Abs_Form(control));
  if (form == nullptr) return nullptr;
  // Goes up one level only: for a form embedded in another sub-form the answer is that sub-form,
  // not the outermost screen.
  return form->Sub_Form_Parent() != nullptr ? form->Sub_Form_Parent() : form;
}

// Unlike Get_Owner_U_Abs_Form this does not step up to the sub-form parent. Engine screens are
// recognised by exclusion, so a form type added later counts as one unless it is listed here.
U_Abs_form* Get_Parent_Engine_Form(QObject* control) {
  auto* form = dynamic_cast<U_Abs_form*>(Get_Owner_Abs_Form(control));
  if (form == nullptr) return nullptr;
  switch (form->GetForm_Type()) {
    case ftAbs_Form:
    case ftPre_Form:
    case ftMain_form:
    case ftpassword_form: return nullptr;
    default: return form;
  }
}

}  // namespace vdo
