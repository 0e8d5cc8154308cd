// The form-property components: defaults, writers, placement and the
// published tables, in the order definitions apply them.
#include "forms/base/form_prop.h"

#include <QWidget>

#include "controls/base/pre_control.h"
#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/base/screen_parts.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_PREFrmProp

O_PREFrmProp::O_PREFrmProp(QWidget* parent) : O_abs_Control(parent), F_Cap(std::make_unique<O_Text>()) {
  // Keeps the hidden component out of the Tab chain and out of click focus.
  setFocusPolicy(Qt::NoFocus);
  // A fixed height sets both the minimum and the maximum, so Qt clamps bounds given later: a
  // definition asking for a height of 100 still leaves 32.
  setFixedHeight(32);
  // Qt shows children along with their parent unless they were hidden explicitly, so this call
  // keeps the component unseen when its screen opens.
  hide();
  // The handler captures this, which holds because F_Cap is owned here and dies with the
  // component. A parent passed to the constructor is already found by Owner_Form, so the title
  // follows the caption, but only Set_Parent makes the component the screen's Form_Prop.
  F_Cap->OnChange = [this](O_Persistent*) { Caption_Changed(); };
}

// The link is cleared only if the screen still points here, so a component that took over the role
// keeps it. When the screen's own QWidget destructor is deleting its children, the parent is no
// longer an O_Screen_Parts, the cast gives null and the dying screen is not touched.
O_PREFrmProp::~O_PREFrmProp() {
  if (O_Screen_Parts* form = Owner_Form(); form != nullptr && form->Form_Prop() == this) form->Set_Form_Prop(nullptr);
}

void O_PREFrmProp::Set_Parent(QWidget* parent) {
  setParent(parent);
  // Without a parent the widget counts as a window of its own, and on a visible parent it could be
  // shown later; hiding again after the move covers both.
  hide();
  if (auto* form = dynamic_cast<O_Screen_Parts*>(parent)) form->Set_Form_Prop(this);
}

// Looks at the direct parent only: a component placed on a panel inside a screen has no owner
// form, and neither has one without a parent.
O_Screen_Parts* O_PREFrmProp::Owner_Form() const { return dynamic_cast<O_Screen_Parts*>(parentWidget()); }

// The language is stored before the screen is looked up, so a component not yet placed keeps it
// for later caption changes. Placing it afterwards neither re-titles the screen nor passes the
// language to its controls. F_Lang starts as LATIN, so a first call with LATIN returns at once.
// With a screen, the search covers descendants at every depth.
void O_PREFrmProp::SetForm_Language(T_Language language) {
  if (language == F_Lang) return;
  F_Lang = language;
  O_Screen_Parts* form = Owner_Form();
  if (form == nullptr) return;
  form->setWindowTitle(To_QString(F_Cap->Get(F_Lang)));
  // The framework classes carry no meta-object of their own, so the widgets
  // are told apart by their C++ type.
  for (QWidget* widget : form->findChildren<QWidget*>())
    if (auto* control = dynamic_cast<O_PreControl*>(widget)) control->SetLanguage(F_Lang);
}

// Runs on each change F_Cap reports. The title is read in F_Lang, so editing the other language's
// text sets the same title again.
void O_PREFrmProp::Caption_Changed() {
  if (O_Screen_Parts* form = Owner_Form()) form->setWindowTitle(To_QString(F_Cap->Get(F_Lang)));
}

// Readers comparing Id() must use upper case: "inv01" is kept as "INV01".
void O_PREFrmProp::SetId(const std::string& v) { F_Id = Upper_Text(v); }
void O_PREFrmProp::SetDict_ID(const std::string& v) { FDict_ID = Upper_Text(v); }

// Stores the bare pointer: the component does not own the table and leaves
// F_Master_Table_Info_name as it was.
void O_PREFrmProp::SetMaster_Table_Info(O_Table_Info* info) { F_Master_Table_Info = info; }

// The table is built on the first call and shared by all instances. Derived tables keep to the
// same pattern and hand this one's address to their constructor, so it has to be a static that
// outlives the call.
const O_Published& O_PREFrmProp::Class_Published() {
  static const O_Published table = [] {
    using C = O_PREFrmProp;
    O_Published t;
    t.Text("Name", &O_abs_Control::SetName);
    t.Enumeration("Language", &C::SetForm_Language);
    // Bound through the accessor that returns the O_Text itself, so texts written by a definition
    // reach F_Cap and its OnChange handler.
    t.Text_Pair("Caption", &C::Caption);
    t.Text("Caption_Id", &C::SetCaption_Id);
    t.Text("Id", &C::SetId);
    t.Text("Dict_ID", &C::SetDict_ID);
    t.Text("Main_Menu_Id", &C::SetMain_Menu_Id);
    // The master table by its component name; the data base resolves it.
    t.Text("Master_Table_Info", &C::SetMaster_Table_Info_name);
    // Both names end in the same setter; if a definition gives both, this later row is applied
    // last and wins.
    t.Text("Master_Table_Info_name", &C::SetMaster_Table_Info_name);
    t.Boolean("Confirm_Close", &C::SetConfirm_Close);
    t.Event("OnStartForm", &C::SetOnStartForm);
    t.Event("OnCloseForm", &C::SetOnCloseForm);
    t.Event("after_Start_Form", &C::Setafter_Start_Form);
    t.Event("before_Start_form", &C::Setbefore_Start_form);
    t.Text("Key_Group_Id", &C::SetKey_Group_Id);
    t.Boolean("Caption_From_Menu", &C::SetCaption_From_Menu);
    t.Boolean("release_On_Close", &C::Setrelease_On_Close);
    t.Boolean("Show_In_Area", &C::SetShow_In_Area);
    t.Boolean("Lock_Controls", &C::SetLock_Controls);
    t.Text("Bgrnd_ResID", &C::SetBgrnd_ResID);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// O_IFFrmProp and its kinds

const O_Published& O_IFFrmProp::Class_Published() {
  // Publishes only what every derived kind shares. The other event fields sit in this class too,
  // but a definition can set them only where a derived table lists them.
  static const O_Published table = [] {
    using C = O_IFFrmProp;
    O_Published t(&O_PREFrmProp::Class_Published());
    t.Event("OnClear", &C::SetOnClear);
    t.Logic("Use_Distr", &C::SetUse_Distr);
    return t;
  }();
  return table;
}

O_DEFrmProp::O_DEFrmProp(QWidget* parent)
    : O_IFFrmProp(parent), F_Added_Menu(std::make_unique<O_Added_Menu>()),
      F_Added2Dict(std::make_unique<O_Add2Dict>()) {}

O_DEFrmProp::~O_DEFrmProp() = default;

// Added_Menu and Added2Dict have no row here and are reached through their accessors.
const O_Published& O_DEFrmProp::Class_Published() {
  static const O_Published table = [] {
    using C = O_DEFrmProp;
    O_Published t(&O_IFFrmProp::Class_Published());
    t.Boolean("Default_Events", &C::SetDefault_Events);
    // Handlers of the t_logic_event type can refuse the step; TNotifyEvent rows such as OnSave or
    // before_db_trans carry no verdict.
    t.Event("Before_Save", &C::SetBefore_Save);
    t.Event("After_Save", &C::SetAfter_Save);
    t.Event("Before_Clear_Form", &C::SetBefore_Clear_Form);
    t.Event("before_db_trans", &C::Setbefore_db_trans);
    t.Event("After_db_trans", &C::SetAfter_db_trans);
    t.Event("After_Commit", &C::SetAfter_Commit);
    t.Event("After_Rollback", &C::SetAfter_Rollback);
    t.Event("OnSave", &C::SetOnSave);
    t.Event("Before_Delete", &C::SetBefore_Delete);
    t.Event("After_Delete", &C::SetAfter_Delete);
    t.Event("OnDelete", &C::SetOnDelete);
    t.Event("OnPrint", &C::SetOnPrint);
    t.Event("before_Print_event", &C::Setbefore_Print_event);
    t.Event("after_Print_event", &C::Setafter_Print_event);
    t.Event("OnNext", &C::SetOnNext);
    t.Event("OnPrev", &C::SetOnPrev);
    t.Event("OnFirst", &C::SetOnFirst);
    t.Event("OnLast", &C::SetOnLast);
    t.Event("Saved_Flds_Event", &C::SetSaved_Flds_Event);
    t.Boolean("Add2Menu", &C::SetAdd2Menu);
    t.Event("Menu_Form_Id_Event", &C::SetMenu_Form_Id_Event);
    t.Event("Menu_Form_Param_Event", &C::SetMenu_Form_Param_Event);
    t.Event("Menu_Exe_Name_Event", &C::SetMenu_Exe_Name_Event);
    t.Event("Menu_Dict_Id_Event", &C::SetMenu_Dict_Id_Event);
    t.Event("Menu_Access_Type_Event", &C::SetMenu_Access_Type_Event);
    t.Text("Date_ctrl_Id", &C::SetDate_ctrl_Id);
    t.Text("level_ctrl_id", &C::Setlevel_ctrl_id);
    t.Text("detailed_ctrl_id", &C::Setdetailed_ctrl_id);
    // Not the same slot as OnPrint: this one fills F_OnPrint, while OnPrint fills F_Prn_Ev.
    t.Event("OnPrePrint", &C::SetOnPrePrint);
    t.Text("PrePrintedName", &C::SetPrePrintedName);
    // Takes a t_error_event, so the handler receives a status by reference and can change it.
    t.Event("after_approve_event", &C::Setafter_approve_event);
    return t;
  }();
  return table;
}

O_PFrmProp::O_PFrmProp(QWidget* parent) : O_IFFrmProp(parent), F_Button_Caption(std::make_unique<O_Text>()) {
  // The literal is UTF-8 and is converted to code page 1256 before it is stored; the Latin text
  // needs no conversion. No OnChange is hooked up here, so a later change of this caption
  // re-titles nothing.
  F_Button_Caption->Assign(Utf8_To_Cp1256("تشغيل"), "PROCESS");
}

O_PFrmProp::~O_PFrmProp() = default;

const O_Published& O_PFrmProp::Class_Published() {
  static const O_Published table = [] {
    using C = O_PFrmProp;
    O_Published t(&O_IFFrmProp::Class_Published());
    t.Event("Before_Clear_Form", &C::SetBefore_Clear_Form);
    t.Event("before_db_trans", &C::Setbefore_db_trans);
    t.Event("After_db_trans", &C::SetAfter_db_trans);
    t.Event("After_Commit", &C::SetAfter_Commit);
    t.Event("After_Rollback", &C::SetAfter_Rollback);
    // Stored in F_Proc_Ev of the base class.
    t.Event("OnDoIt", &C::SetOnDoIt);
    t.Text_Pair("Button_Caption", &C::Button_Caption);
    t.Text("Button_Caption_Id", &C::SetButton_Caption_Id);
    t.Logic("clear_after_process", &C::Setclear_after_process);
    return t;
  }();
  return table;
}

// Upper-cased like Id, so the two compare equal whatever case each was written in.
void O_RQFrmProp::SetROForm_Id(const std::string& v) { F_ROForm_Id = Upper_Text(v); }

const O_Published& O_RQFrmProp::Class_Published() {
  static const O_Published table = [] {
    using C = O_RQFrmProp;
    O_Published t(&O_IFFrmProp::Class_Published());
    t.Event("Before_Clear_Form", &C::SetBefore_Clear_Form);
    t.Text("ROForm_Id", &C::SetROForm_Id);
    // Both Fire events are plain notifications; of the handlers added here only Before_Clear_Form
    // can refuse.
    t.Event("Before_Fire", &C::SetBefore_Fire);
    t.Event("after_Fire", &C::Setafter_Fire);
    t.Enumeration("Sum_Rep_Columns", &C::SetSum_Rep_Columns);
    return t;
  }();
  return table;
}

const O_Published& O_ROFrmProp::Class_Published() {
  static const O_Published table = [] {
    using C = O_ROFrmProp;
    O_Published t(&O_IFFrmProp::Class_Published());
    t.Event("OnSave", &C::SetOnSave);
    t.Event("OnPrint", &C::SetOnPrint);
    t.Event("before_Print_event", &C::Setbefore_Print_event);
    t.Event("after_Print_event", &C::Setafter_Print_event);
    t.Event("OnPrintPreview", &C::SetOnPrintPreview);
    t.Event("OnSearch", &C::SetOnSearch);
    t.Event("OnSplitVertically", &C::SetOnSplitVertically);
    t.Event("OnSplitHorizontally", &C::SetOnSplitHorizontally);
    // Starts as true, unlike the two flags below, so a definition names it only to switch it off.
    t.Logic("Pass_Obj_SQL", &C::SetPass_Obj_SQL);
    t.Logic("allow_sort_columns", &C::Setallow_sort_columns);
    t.Logic("fixed_width", &C::Setfixed_width);
    return t;
  }();
  return table;
}

const O_Published& O_SFrmProp::Class_Published() {
  static const O_Published table = [] {
    O_Published t(&O_IFFrmProp::Class_Published());
    // Also true unless a definition says otherwise.
    t.Logic("create_search_ctrls", &O_SFrmProp::Setcreate_search_ctrls);
    return t;
  }();
  return table;
}

// Names match exactly, case included, and a new kind needs its line here. The component comes back
// without a parent, so the caller still has to call Set_Parent; from then on Qt deletes it with
// that parent, and the unique_ptr must have released it by then.
std::unique_ptr<O_PREFrmProp> Create_Form_Prop(const std::string& class_name) {
  if (class_name == "O_PREFrmProp") return std::make_unique<O_PREFrmProp>();
  if (class_name == "O_IFFrmProp") return std::make_unique<O_IFFrmProp>();
  if (class_name == "O_DEFrmProp") return std::make_unique<O_DEFrmProp>();
  if (class_name == "O_PFrmProp") return std::make_unique<O_PFrmProp>();
  if (class_name == "O_RQFrmProp") return std::make_unique<O_RQFrmProp>();
  if (class_name == "O_ROFrmProp") return std::make_unique<O_ROFrmProp>();
  if (class_name == "O_SFrmProp") return std::make_unique<O_SFrmProp>();
  return nullptr;
}

}  // namespace vdo
